/*
 * Builds a dialog with two lists, fills them for one donor and opens it from the tracker. The
 * constructor makes empty widgets; loadDonor must then run before the dialog is shown, and its
 * result decides whether it is shown at all. The load goes from the address to its contact and
 * from the contact to the items of all its addresses. One pass over those items fills the upper
 * list and feeds the sales to a TaxYearBreakdown, whose finished years become the lines of the
 * lower list.
 */
#include "giftaid/donorclaimdetails.h"

#include <QDate>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaidtracker.h"
#include "giftaid/taxyearbreakdown.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"

namespace {

// A read-only report list with grid lines, whole-line and multiple selection, the selection
// drawn alike with and without the focus.
QTreeWidget* makeList(QWidget* parent, const char* name, const QStringList& captions, const std::vector<int>& widths) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  setReportListStyle(list);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setStyleSheet("QTreeView::item { border-right: 1px solid palette(mid); border-bottom: 1px solid palette(mid); }");
  list->setColumnCount(static_cast<int>(captions.size()));
  list->setHeaderLabels(captions);
  // The loop runs over the widths, not the captions, so a caller must not pass more widths than
  // captions; a column without a width would keep the default one.
  for (size_t c = 0; c < widths.size(); ++c) list->setColumnWidth(static_cast<int>(c), widths[c]);
  return list;
}

bool runSelect(DataSet& ds, const std::string& sql) {
  // The null test comes first, so without a data module this returns false and ds stays untouched.
  // Callers treat that the same as a query that could not run.
  return DataModule_SQLServer && DataModule_SQLServer->RunSelectQuery(ds, sql);
}

std::string dayText(DateTime d) { return fromQ(d.toQDate().toString("dd/MM/yyyy")); }

}  // namespace

TForm_DonorClaimDetails::TForm_DonorClaimDetails(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_DonorClaimDetails");
  setWindowTitle("Donor Claim Details");
  resize(813, 480);
  auto* layout = new QVBoxLayout(this);

  Label_Top = makeControl<QLabel>(this, "Label_Top");
  QFont heading = Label_Top->font();
  heading.setBold(true);
  heading.setPointSizeF(heading.pointSizeF() * 1.4);
  Label_Top->setFont(heading);
  layout->addWidget(Label_Top);

  Label1 = makeControl<QLabel>(this, "Label1", "All Donated Items");
  layout->addWidget(Label1);
  ListView_Donations = makeList(this, "ListView_Donations",
                                {"Item Number", "Item Name", "Item Status", "Date Sold", "Sale Price", "Gift Aid Status"},
                                {100, 250, 120, 100, 80, 100});
  // The stretch of 1 gives this list the spare height when the dialog grows; the tax year list
  // below is fixed at 120 pixels.
  layout->addWidget(ListView_Donations, 1);

  Label_TaxYearBreakdown = makeControl<QLabel>(this, "Label_TaxYearBreakdown",
                                               "Claimed Items by Tax Year Breakdown (6 April to 5 April)");
  layout->addWidget(Label_TaxYearBreakdown);
  ListView_TaxYearBreakdown =
      makeList(this, "ListView_TaxYearBreakdown", {"Tax Year", "Proceeds", "Claim"}, {250, 100, 100});
  ListView_TaxYearBreakdown->setFixedHeight(120);
  layout->addWidget(ListView_TaxYearBreakdown);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed in a list
  // would then close the dialog.
  Button_Close->setAutoDefault(false);
  buttons->addWidget(Button_Close);
  layout->addLayout(buttons);
  // Esc rejects the dialog, which closes it as Close does.
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
}

void TForm_DonorClaimDetails::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on the main window: the top of the chain of owners.
  QWidget* top = parentWidget() ? parentWidget()->window() : nullptr;
  while (top && top->parentWidget()) top = top->parentWidget()->window();
  // top is null when the dialog has no owner. The placing is done at each showing, after the base
  // class has handled the event.
  centreOverOwner(this, top);
}

bool TForm_DonorClaimDetails::loadDonor(int addressId) {
  ListView_Donations->clear();
  ListView_TaxYearBreakdown->clear();
  int contactId = -1;
  {
    DataSet ds;
    // eof is asked only when the query ran. The inner join gives no row for an unknown address or
    // for one without a contact, so both end here as "not found".
    if (!runSelect(ds,
                   "select contacts.ContactId, contacts.ContactNumber, addresses.calc_FullName from addresses inner join "
                   "contacts on contacts.ContactId=addresses.fkContactId where addresses.AddressId=" +
                       std::to_string(addressId)) ||
        ds.eof())
      return false;
    contactId = ds.fieldByName("ContactId").asInteger();
    Label_Top->setText(toQ("Donations from Donor/Contact " + std::to_string(ds.fieldByName("ContactNumber").asInteger()) +
                           ": " + ds.fieldByName("calc_FullName").asString()));
  }

  TaxYearBreakdown breakdown;
  {
    DataSet ds;
    // The subselect widens the search from the address passed in to all addresses of its contact.
    // Both joins are inner, so an item whose status or Gift Aid status id has no matching row is
    // not listed.
    if (!runSelect(ds,
                   "select items.ItemId, items.ItemNumber, items.ItemName, ItemStatus.ItemStatusName, "
                   "GiftAidStatus.GiftAidStatusDescription, items.FirstInvoiceId, items.FirstInvoiceDate, "
                   "items.FirstInvoiceSalePrice, items.LastInvoiceId, items.LastInvoiceDate, items.LastInvoiceSalePrice "
                   "from items inner join GiftAidStatus on items.fkGiftAidStatusId=GiftAidStatus.GiftAidStatusId "
                   "inner join ItemStatus on items.fkItemStatusId=ItemStatus.ItemStatusId where items.fkSupplierAddressId "
                   "in (select AddressId from addresses where fkContactId=" + std::to_string(contactId) +
                       ") and items.system=0 order by items.DateAdded, items.ItemNumber"))
      return false;
    // One option picks the id, the date and the price together, so that a line never mixes two
    // invoices. When it is true the columns are FirstInvoiceId, FirstInvoiceDate and
    // FirstInvoiceSalePrice.
    const bool useFirst = remoteOptions.GiftAidUseFirstInvoice;
    // The column positions are looked up once, before the loop, so that each row is read by index
    // and not by name.
    const int cId = ds.findField("ItemId"), cNumber = ds.findField("ItemNumber"), cName = ds.findField("ItemName"),
              cStatus = ds.findField("ItemStatusName"), cGiftAid = ds.findField("GiftAidStatusDescription"),
              cInvoiceId = ds.findField(useFirst ? "FirstInvoiceId" : "LastInvoiceId"),
              cInvoiceDate = ds.findField(useFirst ? "FirstInvoiceDate" : "LastInvoiceDate"),
              cPrice = ds.findField(useFirst ? "FirstInvoiceSalePrice" : "LastInvoiceSalePrice");
    QList<QTreeWidgetItem*> lines;
    for (; !ds.eof(); ds.next()) {
      const int itemId = ds.field(cId).asInteger();
      const int itemNumber = ds.field(cNumber).asInteger();
      const int invoiceId = ds.field(cInvoiceId).asInteger();
      const DateTime invoiceDate = ds.field(cInvoiceDate).asDateTime();
      const Currency price = ds.field(cPrice).asCurrency();
      auto* line = new QTreeWidgetItem;
      // The item's database id travels unseen with the line; the number shown in the same column
      // is ItemNumber.
      line->setData(0, Qt::UserRole, itemId);
      line->setText(0, QString::number(itemNumber));
      line->setText(1, toQ(ds.field(cName).asString()));
      line->setText(2, toQ(ds.field(cStatus).asString()));
      // Two values mean "not sold": -1 and the configured NoInvoiceId. Such an item is still
      // listed but stays out of the breakdown, because its date and price belong to no sale.
      if (invoiceId == -1 || invoiceId == remoteOptions.NoInvoiceId) {
        line->setText(3, "No invoice");
        line->setText(4, "-");
      } else {
        breakdown.addTransaction(itemId, itemNumber, invoiceId, invoiceDate, price);
        line->setText(3, toQ(dayText(invoiceDate)));
        line->setText(4, toQ(formatCurrency(price, true)));
      }
      line->setText(5, toQ(ds.field(cGiftAid).asString()));
      lines.append(line);
    }
    // The lines are added in one call, and the tree owns them from here on.
    ListView_Donations->addTopLevelItems(lines);
  }
  autoSizeListViewColumns(ListView_Donations, 1.0f, -1);

  // The years are read only after build, and build runs only after the last transaction has been
  // added.
  breakdown.build(false);
  ListView_TaxYearBreakdown->setUpdatesEnabled(false);
  ListView_TaxYearBreakdown->clear();
  for (int i = 0; i < breakdown.getTaxYearCount(); ++i) {
    const taxYear_t year = breakdown.getTaxYear(i);
    // Giving the list as parent appends the line at once, so the lines stand in the breakdown's
    // order.
    auto* line = new QTreeWidgetItem(ListView_TaxYearBreakdown);
    line->setText(0, toQ(year.label));
    line->setText(1, toQ(formatCurrency(year.total, true)));
    // The claim is worked out on the year's total and not added up from the claims on single
    // items, so rounding can differ from such a sum.
    line->setText(2, toQ(formatCurrency(giftAidClaimOn(year.total), true)));
  }
  ListView_TaxYearBreakdown->setUpdatesEnabled(true);
  return true;
}

void TForm_DonorClaimDetails::Button_CloseClick() { close(); }

// ---- the tracker's opener -----------------------------------------------------------------------

void TForm_GiftAid::viewDonorClaimDetails() {
  // The address is read before the check on the contact but used only once that check has passed.
  const int addressId = getSelectedDonorAddressId();
  if (getSelectedDonorContactId() == -1) {
    showMessageBox(this, "No Contact Selected", "No contact is selected", MsgIcon::Error);
    return;
  }
  TForm_DonorClaimDetails dialog(this);
  // The dialog is filled before it is shown; on false it is dropped without appearing.
  if (dialog.loadDonor(addressId)) showModal(dialog);
}
