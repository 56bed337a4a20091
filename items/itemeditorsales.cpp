// The item editor's Drops and Invoices tabs and the collection and delivery panels at its foot:
// what happened to the item outside the editor, read from the drops, the invoices and the
// copies the item row keeps of them. Nothing here writes.
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>
#include <string>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "drops/dropeditor.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoicerecords.h"
#include "items/itemeditor.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// showPanel writes white text over these, so a replacement colour has to be dark enough to read it
// on.
const QColor kPanelGreen(0, 128, 0);
const QColor kPanelBlue(0, 0, 255);
const QColor kPanelGrey(128, 128, 128);

// Holds the replacement clock in a function-local static and hands out a reference, so that
// setTodayForPanels can assign to it. It starts empty, and an empty std::function tests false.
std::function<DateTime()>& panelsToday() {
  static std::function<DateTime()> today;
  return today;
}

// The function is called afresh each time, so a test can move the day between two refreshes. While
// none is set, the system clock answers.
DateTime today() { return panelsToday() ? panelsToday()() : DateTime::now(); }

// Day, month, year with leading zeros, whatever the locale: the 5th of March gives 05/03 and the
// year. MM must stay in capitals, since mm means minutes to Qt. The time of day is dropped.
std::string shownDate(DateTime d) { return fromQ(d.toQDate().toString("dd/MM/yyyy")); }

// Builds the list for both tabs. The last heading passed in must be the id column, because
// selectedIdent reads the id from there.
QTreeWidget* makeReportList(QWidget* parent, const char* name, const QStringList& columns) {
  auto* list = makeControl<QTreeWidget>(parent, name);
  list->setHeaderLabels(columns);
  setReportListStyle(list);
  return list;
}

// A one-line panel of white bold text on its colour.
QLabel* makeStatusPanel(QWidget* parent, const char* name) {
  auto* panel = makeControl<QLabel>(parent, name);
  // A QLabel leaves its background to its parent unless told to fill it; without this the colour
  // set by showPanel would not appear and the white text would stand on the form's own background.
  panel->setAutoFillBackground(true);
  panel->setAlignment(Qt::AlignCenter);
  panel->setMargin(3);
  QFont bold = panel->font();
  bold.setBold(true);
  panel->setFont(bold);
  // Hidden until showPanel has given it a colour and a text.
  panel->hide();
  return panel;
}

// Works on a copy of the panel's palette and changes two roles, leaving the others as they were.
// The Window colour set here is read back by refreshCollectionDeliveryPanels for the extended
// panel.
void showPanel(QLabel* panel, const QColor& colour, const std::string& text) {
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(p);
  panel->setText(toQ(text));
  panel->show();
}

// The panel for a day against today: green on the day, blue before it, grey after it.
void showDayPanel(QLabel* panel, DateTime day, const char* onTheDay, const char* toCome, const char* past) {
  // Times are cut off on both sides, so a collection at 16:00 counts as today when the form is
  // opened at 09:00, and still does at 18:00. With today the 10th, the 11th gives blue and the 9th
  // grey; the day itself is written out in those two cases but not in the green one.
  const DateTime now = today().date();
  const DateTime d = day.date();
  if (d == now)
    showPanel(panel, kPanelGreen, onTheDay);
  else if (now < d)
    showPanel(panel, kPanelBlue, toCome + shownDate(day));
  else
    showPanel(panel, kPanelGrey, past + shownDate(day));
}

// How the delivery stands to the collection: by calendar day, and in whole days of the
// difference of the two date-times, cut toward zero.
std::string deliveryRelation(DateTime collected, DateTime delivered) {
  // Tested before the subtraction, so 09:00 and 17:00 of one day are the same day whichever of the
  // two comes first.
  if (delivered.date() == collected.date()) return "same day as collection";
  // The values count in days with the time as a fraction. Collected on the 3rd at 09:00 and
  // delivered on the 5th at 15:00 gives 2.25, cut to 2: "2 days after collection".
  const long long days = static_cast<long long>(std::trunc(delivered.value() - collected.value()));
  // The difference is not positive here, so the sign is taken off for the text: -2.25 is cut to -2
  // and reads "2 days before collection". One day has its own wording to avoid "1 days".
  if (delivered.date() < collected.date())
    return days == -1 ? "1 day before collection" : std::to_string(std::llabs(days)) + " days before collection";
  return days == 1 ? "1 day after collection" : std::to_string(days) + " days after collection";
}

// The id kept as text in the line's last column ("Ident"); -1 when no line is selected.
int selectedIdent(const QTreeWidget* list) {
  const int index = listViewItemIndex(list);
  if (index < 0) return -1;
  bool ok = false;
  // Counting from the end lets one function serve both lists: column 3 of the four in the drops
  // list, column 6 of the seven in the invoices list. Adding a column after "Ident" would break
  // both getSelected methods.
  const int id = list->topLevelItem(index)->text(list->columnCount() - 1).toInt(&ok);
  // Text that is not a number counts as no selection, so callers need to test for -1 alone.
  return ok ? id : -1;
}

QLabel* makeValueLabel(QWidget* parent, const char* name) {
  auto* label = makeControl<QLabel>(parent, name);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  // Keeps Qt from guessing the format, so a value is shown exactly as it was written.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The parameter hides the today() function above. Passing an empty function brings the system
// clock back. The setting is static, so it holds for all open editors until it is replaced.
void TForm_EditItem::setTodayForPanels(std::function<DateTime()> today) { panelsToday() = std::move(today); }

// Needs TabSheet_Drops to exist. The list is left empty here; loadDropsList fills it later.
void TForm_EditItem::buildDropsTab() {
  QWidget* t = TabSheet_Drops;
  Label_Drops_Count = makeControl<QLabel>(t, "Label_Drops_Count", "-");
  Button_Drops_Refresh = makeControl<QPushButton>(t, "Button_Drops_Refresh", "Refresh");
  // In a dialog a push button is auto-default unless told otherwise, and Enter could then press
  // Refresh while the operator is typing elsewhere.
  Button_Drops_Refresh->setAutoDefault(false);
  RzListView_Drops = makeReportList(t, "RzListView_Drops", {"Date", "Type", "Address", "Ident"});
  auto* top = new QHBoxLayout;
  top->addWidget(Label_Drops_Count);
  top->addStretch(1);
  top->addWidget(Button_Drops_Refresh);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(top);
  layout->addWidget(RzListView_Drops, 1);

  connect(Button_Drops_Refresh, &QPushButton::clicked, this, &TForm_EditItem::Button_Drops_RefreshClick);
  // The lambda drops the item and column that the signal carries; the handler goes by the list's
  // selection instead.
  connect(RzListView_Drops, &QTreeWidget::itemDoubleClicked, this, [this] { RzListView_DropsDblClick(); });
}

// Needs TabSheet_Invoices and PageControl1 to exist, as it also connects the page change for both
// tabs.
void TForm_EditItem::buildInvoicesTab() {
  QWidget* t = TabSheet_Invoices;
  Label_Invoices_Count = makeControl<QLabel>(t, "Label_Invoices_Count", "-");
  Button_Invoices_Refresh = makeControl<QPushButton>(t, "Button_Invoices_Refresh", "Refresh");
  Button_Invoices_Refresh->setAutoDefault(false);
  Label_FirstSaleDateCaption = makeControl<QLabel>(t, "Label_FirstSaleDateCaption", "First sale date");
  Label_FirstSaleInvoiceCaption = makeControl<QLabel>(t, "Label_FirstSaleInvoiceCaption", "First invoice");
  Label_FirstSalePriceCaption = makeControl<QLabel>(t, "Label_FirstSalePriceCaption", "First gross sale price");
  Label_LastSaleDateCaption = makeControl<QLabel>(t, "Label_LastSaleDateCaption", "Last sale date");
  Label_LastSaleInvoiceCaption = makeControl<QLabel>(t, "Label_LastSaleInvoiceCaption", "Last invoice");
  Label_LastSalePriceCaption = makeControl<QLabel>(t, "Label_LastSalePriceCaption", "Last gross sale price");
  Label_FirstSaleDate = makeValueLabel(t, "Label_FirstSaleDate");
  Label_FirstSaleInvoice = makeValueLabel(t, "Label_FirstSaleInvoice");
  Label_FirstSalePrice = makeValueLabel(t, "Label_FirstSalePrice");
  Label_LastSaleDate = makeValueLabel(t, "Label_LastSaleDate");
  Label_LastSaleInvoice = makeValueLabel(t, "Label_LastSaleInvoice");
  Label_LastSalePrice = makeValueLabel(t, "Label_LastSalePrice");
  RzListView_Invoices = makeReportList(
      t, "RzListView_Invoices", {"Invoice Number", "Date", "Invoice Address", "Total", "Location", "Items", "Ident"});

  auto* summary = new QGridLayout;
  // Each pair is a caption and its value. Row r of the grid takes one pair from each array: first
  // sale in columns 0 and 1, last sale in columns 2 and 3, so the two arrays must keep the same
  // order for date, invoice and price to line up.
  const std::pair<QLabel*, QLabel*> first[] = {{Label_FirstSaleDateCaption, Label_FirstSaleDate},
                                               {Label_FirstSaleInvoiceCaption, Label_FirstSaleInvoice},
                                               {Label_FirstSalePriceCaption, Label_FirstSalePrice}};
  const std::pair<QLabel*, QLabel*> last[] = {{Label_LastSaleDateCaption, Label_LastSaleDate},
                                              {Label_LastSaleInvoiceCaption, Label_LastSaleInvoice},
                                              {Label_LastSalePriceCaption, Label_LastSalePrice}};
  for (int r = 0; r < 3; ++r) {
    summary->addWidget(first[r].first, r, 0);
    summary->addWidget(first[r].second, r, 1);
    summary->addWidget(last[r].first, r, 2);
    summary->addWidget(last[r].second, r, 3);
  }
  // Spare width goes to the value columns, so the captions stay close to their values.
  summary->setColumnStretch(1, 1);
  summary->setColumnStretch(3, 1);
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(Label_Invoices_Count);
  countRow->addStretch(1);
  countRow->addWidget(Button_Invoices_Refresh);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(summary);
  layout->addLayout(countRow);
  layout->addWidget(RzListView_Invoices, 1);

  connect(Button_Invoices_Refresh, &QPushButton::clicked, this, &TForm_EditItem::Button_Invoices_RefreshClick);
  connect(RzListView_Invoices, &QTreeWidget::itemDoubleClicked, this, [this] { RzListView_InvoicesDblClick(); });
  // Turning to a tab reads its list again, so changes made elsewhere show up without Refresh. This
  // one connection serves the Drops tab too. Other pages do nothing here.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    QWidget* page = PageControl1->widget(index);
    if (page == TabSheet_Drops) TabSheet_DropsShow();
    else if (page == TabSheet_Invoices) TabSheet_InvoicesShow();
  });
}

void TForm_EditItem::buildStatusPanels() {
  Panel_CollectionStatus = makeStatusPanel(this, "Panel_CollectionStatus");
  Panel_DeliveryStatus = makeStatusPanel(this, "Panel_DeliveryStatus");
  Panel_DeliveryStatusExtended = makeStatusPanel(this, "Panel_DeliveryStatusExtended");
}

void TForm_EditItem::clearDropsAndSales() {
  RzListView_Drops->clear();
  RzListView_Invoices->clear();
  // A dash stands for a list not read yet, as when the tab is built; a load that puts in no lines
  // writes "0 drop(s)" instead.
  Label_Drops_Count->setText("-");
  Label_Invoices_Count->setText("-");
  for (QLabel* label : {Label_FirstSaleDate, Label_FirstSaleInvoice, Label_FirstSalePrice}) label->clear();
}

// Reads the stored row by itemId_, not the row being edited, so the panels follow what a drop
// editor has saved. All three are hidden first: a failed read or a missing row leaves none
// showing, rather than those of an earlier state.
void TForm_EditItem::refreshCollectionDeliveryPanels() {
  Panel_CollectionStatus->hide();
  Panel_DeliveryStatus->hide();
  Panel_DeliveryStatusExtended->hide();
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select DateCollected,deliveryDropId,deliveryDropDate from items where ItemId=" + std::to_string(itemId_)) ||
      ds.eof())
    return;
  const DateTime collected = ds.fieldByName("DateCollected").asDateTime();
  const DateTime delivered = ds.fieldByName("deliveryDropDate").asDateTime();
  // The two facts are marked differently in the row: no collection is an empty date, no delivery
  // is a drop id of -1. The delivery date is therefore used only once the id has been checked.
  const bool isCollected = collected.date() != DateTime::emptyDate();
  const bool isDelivered = ds.fieldByName("deliveryDropId").asInteger() != -1;
  if (isCollected)
    showDayPanel(Panel_CollectionStatus, collected, "Item being collected today", "Item will be collected on ",
                 "Item was collected on ");
  if (isDelivered)
    showDayPanel(Panel_DeliveryStatus, delivered, "Item being delivered today", "Item will be delivered on ",
                 "Item was delivered on ");
  // Must come after the delivery panel has been coloured, since its colour is copied to make the
  // two read as one. The text is then, for instance, " (2 days after collection)".
  if (isCollected && isDelivered)
    showPanel(Panel_DeliveryStatusExtended, Panel_DeliveryStatus->palette().color(QPalette::Window),
              " (" + deliveryRelation(collected, delivered) + ")");
}

void TForm_EditItem::loadDropsList(bool keepState) {
  // The state has to be saved before clear() empties the list and restored after the lines are
  // back.
  ListViewState state(RzListView_Drops);
  if (keepState) state.save();
  // Painting is held back while the lines are replaced and must be switched on again on every
  // path, which is why a failed query does not return early. It leaves an empty list and a count
  // of 0.
  RzListView_Drops->setUpdatesEnabled(false);
  RzListView_Drops->clear();
  DataSet ds;
  // Both links of a drop that collects and delivers the item come collection first.
  if (DataModule_SQLServer->RunSelectQuery(
          ds, "select * from (ItemDropLinks inner join drops on drops.DropId=ItemDropLinks.fkDropId) inner join "
              "addresses on addresses.AddressId=drops.fkDropAddressId where ItemDropLinks.fkItemId=" +
                  std::to_string(itemId_) + " order by ItemDropLinks.fkDropId, ItemDropLinks.delivery")) {
    for (; !ds.eof(); ds.next()) {
      auto* line = new QTreeWidgetItem(RzListView_Drops);
      // The texts go in the order of the headings given in buildDropsTab, with DropId last for
      // getSelectedDropId. The inner joins leave out a link whose drop or address row does not
      // exist.
      addListItemText(line, dateToSqlText(ds.fieldByName("DropDate").asDateTime()), false);
      addListItemText(line, ds.fieldByName("delivery").asBoolean() ? "Delivery" : "Collection", true);
      addListItemText(line, ds.fieldByName("calc_NameAndAddress").asString(), true);
      addListItemText(line, std::to_string(ds.fieldByName("DropId").asInteger()), true);
    }
  }
  RzListView_Drops->setUpdatesEnabled(true);
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_Drops, 1.0f, -1);
  Label_Drops_Count->setText(QString::number(RzListView_Drops->topLevelItemCount()) + " drop(s)");
}

int TForm_EditItem::getSelectedDropId() const { return selectedIdent(RzListView_Drops); }

// The editor lives on the stack and is shown modally, so wasSaved can still be asked after it
// closes. A save may have moved the drop's date, so the panels are read again along with the list.
void TForm_EditItem::openSelectedDrop() {
  const int dropId = getSelectedDropId();
  if (dropId == -1) return;
  TForm_EditDrop editor(this);
  editor.loadDrop(dropId, -1, true);
  showModal(editor);
  if (!editor.wasSaved()) return;
  loadDropsList(true);
  refreshCollectionDeliveryPanels();
}

void TForm_EditItem::loadInvoicesList(bool keepState) {
  ListViewState state(RzListView_Invoices);
  if (keepState) state.save();
  RzListView_Invoices->setUpdatesEnabled(false);
  RzListView_Invoices->clear();
  const bool customer = remoteOptions.ShowCustomerAddressInInvoicesList;
  // The option picks which set of address columns is read from the result: with it on,
  // "Customer_PostCode", with it off, "PostCode". The procedure must return the chosen set under
  // exactly these names.
  const std::string prefix = customer ? "Customer_" : "";
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds,
                                           "EXEC sp_itemEditor_selectItemInvoices @itemId=" + std::to_string(itemId_))) {
    for (; !ds.eof(); ds.next()) {
      auto* line = new QTreeWidgetItem(RzListView_Invoices);
      // The operator sees the invoice number first, but the key for opening the invoice is
      // InvoiceId, which must stay in the last column for getSelectedInvoiceId.
      addListItemText(line, std::to_string(ds.fieldByName("InvoiceNumber").asInteger()), false);
      addListItemText(line, dateToSqlText(ds.fieldByName("InvoiceDate").asDateTime()), true);
      addListItemText(line,
                      composeNameAndAddress(ds.fieldByName(prefix + "calc_FullName").asString(),
                                            ds.fieldByName(prefix + "CompanyName").asString(),
                                            ds.fieldByName(prefix + "address").asString(),
                                            ds.fieldByName(prefix + "PostCode").asString()),
                      true);
      addListItemText(line, formatCurrency(ds.fieldByName("InvoiceTotal").asCurrency(), true), true);
      addListItemText(line, ds.fieldByName("LocationName").asString(), true);
      addListItemText(line, ds.fieldByName("calc_InvoiceItemNumbers").asString(), true);
      addListItemText(line, std::to_string(ds.fieldByName("InvoiceId").asInteger()), true);
    }
  }
  RzListView_Invoices->setUpdatesEnabled(true);
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_Invoices, 1.0f, -1);
  Label_Invoices_Count->setText(QString::number(RzListView_Invoices->topLevelItemCount()) + " invoice(s)");
  // The summary is read with the list, so each reload, including the one after an invoice is
  // saved, brings both up to date.
  refreshSaleSummary();
}

void TForm_EditItem::refreshSaleSummary() {
  // Without a real item there is no row to ask about, and the labels are left alone.
  if (itemId_ == -1 || itemId_ == remoteOptions.NoItemId) return;
  const QList<QLabel*> values = {Label_FirstSaleDate, Label_LastSaleDate, Label_FirstSaleInvoice,
                                 Label_LastSaleInvoice, Label_FirstSalePrice, Label_LastSalePrice};
  DataSet ds;
  // A failed read leaves the summary as it was rather than calling the item unsold.
  if (!DataModule_SQLServer->RunSelectQuery(ds,
                                            "select FirstInvoiceId, FirstInvoiceDate, FirstInvoiceSalePrice, "
                                            "LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice from items where "
                                            "ItemId=" + std::to_string(itemId_)))
    return;
  if (!ds.eof()) {
    const int firstId = ds.fieldByName("FirstInvoiceId").asInteger();
    // An unsold item points at the placeholder invoice, whose number is 0 like many a value of
    // NoInvoiceId: the id decides, and the invoice must still exist.
    const int firstNumber = firstId == remoteOptions.NoInvoiceId ? -1 : invoices::getInvoiceNumber(firstId);
    // A number of -1 stands for no sale, whether from the placeholder or from an invoice that was
    // not found. That case, like a missing item row, falls through to "(unsold)" on all six
    // labels.
    if (firstNumber != -1) {
      Label_FirstSaleDate->setText(toQ(shownDate(ds.fieldByName("FirstInvoiceDate").asDateTime())));
      Label_LastSaleDate->setText(toQ(shownDate(ds.fieldByName("LastInvoiceDate").asDateTime())));
      Label_FirstSaleInvoice->setText(QString::number(firstNumber));
      Label_LastSaleInvoice->setText(
          QString::number(invoices::getInvoiceNumber(ds.fieldByName("LastInvoiceId").asInteger())));
      Label_FirstSalePrice->setText(toQ(formatCurrency(ds.fieldByName("FirstInvoiceSalePrice").asCurrency(), true)));
      Label_LastSalePrice->setText(toQ(formatCurrency(ds.fieldByName("LastInvoiceSalePrice").asCurrency(), true)));
      return;
    }
  }
  for (QLabel* label : values) label->setText("(unsold)");
}

int TForm_EditItem::getSelectedInvoiceId() const { return selectedIdent(RzListView_Invoices); }

// Reloading the list also refreshes the sale summary through loadInvoicesList, so a changed price
// or date shows in both.
void TForm_EditItem::openSelectedInvoice() {
  const int invoiceId = getSelectedInvoiceId();
  if (invoiceId == -1) return;
  TForm_EditInvoice editor(this);
  editor.loadInvoice(invoiceId);
  showModal(editor);
  if (editor.wasSaved()) loadInvoicesList(true);
}

// All four reloads keep the state, so coming back to a tab or pressing Refresh does not lose the
// operator's place.
void TForm_EditItem::TabSheet_DropsShow() { loadDropsList(true); }
void TForm_EditItem::TabSheet_InvoicesShow() { loadInvoicesList(true); }
void TForm_EditItem::Button_Drops_RefreshClick() { loadDropsList(true); }
void TForm_EditItem::Button_Invoices_RefreshClick() { loadInvoicesList(true); }
void TForm_EditItem::RzListView_DropsDblClick() { openSelectedDrop(); }
void TForm_EditItem::RzListView_InvoicesDblClick() { openSelectedInvoice(); }
