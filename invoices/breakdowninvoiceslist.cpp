/*
 * Fills and runs a window that lists a given set of invoices, and holds the CSV export that other
 * invoice screens can call as well. The ids handed in are kept as a comma-separated text, which
 * goes into the query at each load; one pass over the result builds the lines and adds up the sums
 * shown below the list. A double click edits an invoice and, after a save, runs the same load
 * again. Query and read errors are shown in a message box, and the list is then set to whatever
 * was read.
 */
#include "invoices/breakdowninvoiceslist.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "invoices/invoiceeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/csvfile.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

// Day first, with the seconds cut off and not rounded: 5 January 2024 09:07:45 becomes "05/01/2024
// 09:07".
std::string dateTimeText(DateTime when) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  when.decode(y, mo, d, h, mi, s, ms);
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", d, mo, y, h, mi);
  return text;
}

}  // namespace

bool invoices::exportListToCSV(QWidget* owner, QFileDialog*& dialog, const QTreeView* list,
                               bool (*keepLine)(const QTreeView* list, int row)) {
  // The right is checked before the dialog is made, so an operator without it never gets to choose
  // a file. False also stands for a cancelled dialog, so a caller can't take it as a write error.
  if (!currentOperator.checkAllowExportData(true)) return false;
  // The pointer is the caller's, taken by reference: the dialog made here is stored there and used
  // again at the next export.
  if (!dialog) dialog = makeExportCSVDialog(owner);
  if (showModal(*dialog) != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
  const std::string name = fromQ(dialog->selectedFiles().front());
  CSVFile csv;
  // The writer's row filter takes only the row, so the lambda adds the list that keepLine also
  // needs. Without keepLine no filter is passed.
  const bool written = keepLine ? csv.exportListView(name, list, localOptions.openCSV,
                                                     [list, keepLine](int row) { return keepLine(list, row); })
                                : csv.exportListView(name, list, localOptions.openCSV);
  if (!written) showMessageBox(owner, "", csv.getLastError(), MsgIcon::Error);
  return written;
}

TForm_BreakdownInvoicesList::TForm_BreakdownInvoicesList(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_BreakdownInvoicesList");
  setSizeGripEnabled(true);
  resize(900, 520);
  auto* column = new QVBoxLayout(this);

  RzListView_Invoices = makeControl<RecordListView>(this, "RzListView_Invoices");
  RzListView_Invoices->setColumns(
      {"Number", "Date and Time", "Invoice Name", "Post Code", "Subtotal", "Tax Total", "Invoice Total"});
  RzListView_Invoices->setColumnWidth(0, 60);
  column->addWidget(RzListView_Invoices, 1);
  // The index is turned into a row first; a double click that belongs to no row is ignored.
  connect(RzListView_Invoices, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    if (RzListView_Invoices->rowOf(at) >= 0) RzListView_InvoicesDblClick();
  });

  auto* bottom = new QHBoxLayout;
  auto* totals = new QGridLayout;
  // Each entry pairs a label member with its object name and caption. The loop stores the new
  // label through the pointer, so loadList can set its text later; until then it shows a formatted
  // zero.
  const struct {
    QLabel** value;
    const char* name;
    const char* caption;
  } labels[] = {
      {&Label_InvoicesSubtotal, "Label_InvoicesSubtotal", "Invoices Subtotal"},
      {&Label_InvoicesTaxTotal, "Label_InvoicesTaxTotal", "Invoices Tax Total"},
      {&Label_InvoicesTotal, "Label_InvoicesTotal", "Invoices Total"},
  };
  int row = 0;
  for (const auto& l : labels) {
    totals->addWidget(makeControl<QLabel>(this, (std::string(l.name) + "Caption").c_str(), l.caption), row, 0);
    *l.value = makeControl<QLabel>(this, l.name, toQ(formatCurrency(Currency(), true)));
    (*l.value)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(*l.value, row++, 1);
  }
  Label_InvoicesCount = makeControl<QLabel>(this, "Label_InvoicesCount", "0 invoice(s)");
  totals->addWidget(Label_InvoicesCount, row, 0, 1, 2);
  bottom->addLayout(totals);
  bottom->addStretch(1);
  Button_ExportCSV = makeControl<QPushButton>(this, "Button_ExportCSV", "Export CSV");
  // In a dialog, push buttons are auto-default, and Enter could press this one. Turned off here,
  // that leaves Enter to the Close button.
  Button_ExportCSV->setAutoDefault(false);
  connect(Button_ExportCSV, &QPushButton::clicked, this, [this] { Button_ExportCSVClick(); });
  bottom->addWidget(Button_ExportCSV, 0, Qt::AlignBottom);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(Button_Close, 0, Qt::AlignBottom);
  column->addLayout(bottom);
}

TForm_BreakdownInvoicesList::~TForm_BreakdownInvoicesList() = default;

void TForm_BreakdownInvoicesList::loadInvoices(const std::string& title, const std::vector<int>& ids) {
  titleText = title;
  invoiceIds = ids;
  // Built afresh, so a second call replaces the earlier set. The ids 12, 15 and 40 become
  // "12,15,40", with no comma at either end.
  invoiceIdsText.clear();
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) invoiceIdsText += ',';
    invoiceIdsText += std::to_string(ids[i]);
  }
  setWindowTitle(toQ(title + " Invoices Breakdown"));
  loadList(false);
}

// The order matters: the state is saved before the list is cleared and restored only after the new
// lines are in and the columns sized. The sums start again from zero, so a reload doesn't add to
// the previous ones.
void TForm_BreakdownInvoicesList::loadList(bool keepState) {
  ListViewState state(RzListView_Invoices);
  if (keepState) state.save();
  RzListView_Invoices->clear();
  subTotalSum_ = taxTotalSum_ = totalSum_ = Currency();
  // Counts the lines read, not the ids asked for: an id given twice yields one line, and an id
  // with no matching invoice and address yields none.
  int count = 0;
  RecordListRows lines;
  // An empty id text would make "in ()", which SQL Server rejects.
  if (!invoiceIds.empty()) {
    DataSet ds;
    TDataModule_SQLServer& db = mainDatabase();
    // The ids are numbers the program made: the text holds digits and commas only. In date order,
    // the same on every engine, so that a refill finds the selected invoice where it was.
    if (!db.RunSelectQuery(ds,
                           "select invoices.InvoiceId, invoices.InvoiceNumber, invoices.InvoiceDate, "
                           "addresses.calc_FullName, addresses.PostCode, invoices.SubTotal, invoices.TaxTotal, "
                           "invoices.InvoiceTotal from invoices inner join addresses on "
                           "invoices.fkInvoiceAddressId=addresses.AddressId where invoices.InvoiceId in (" +
                               invoiceIdsText + ") order by invoices.InvoiceDate, invoices.InvoiceId")) {
      showMessageBox(this, "Error", db.getLastError(), MsgIcon::Error);
    } else {
      lines.reserve(static_cast<size_t>(ds.recordCount()), 7);
      try {
        for (; !ds.eof(); ds.next()) {
          // The amounts are read before the line is begun, so a failure here adds no line.
          const Currency subTotal = ds.field(5).asCurrency(), taxTotal = ds.field(6).asCurrency(),
                         total = ds.field(7).asCurrency();
          // Field 0 becomes the line's key and not a cell; the seven cells after it must keep the
          // order of the column captions set in the constructor.
          lines.addRow(ds.field(0).asInteger());
          lines.addCell(std::to_string(ds.field(1).asInteger()));
          lines.addCell(dateTimeText(ds.field(2).asDateTime()));
          lines.addCell(ds.field(3).asString());
          lines.addCell(ds.field(4).asString());
          lines.addCell(formatCurrency(subTotal, true));
          lines.addCell(formatCurrency(taxTotal, true));
          lines.addCell(formatCurrency(total, true));
          // Added only once the line has all its cells, so after an exception the sums and the
          // count cover just the completed lines.
          subTotalSum_ += subTotal;
          taxTotalSum_ += taxTotal;
          totalSum_ += total;
          ++count;
        }
      } catch (const std::exception& e) {
        showMessageBox(this, "Error", e.what(), MsgIcon::Error);
      }
    }
  }
  // Reached after an error too, so the list, the sums and the count are all refreshed from this
  // load and none keeps older figures.
  RzListView_Invoices->setRows(std::move(lines));
  autoSizeListViewColumns(RzListView_Invoices, 1.0f, -1);
  if (keepState) state.restore();
  Label_InvoicesSubtotal->setText(toQ(formatCurrency(subTotalSum_, true)));
  Label_InvoicesTaxTotal->setText(toQ(formatCurrency(taxTotalSum_, true)));
  Label_InvoicesTotal->setText(toQ(formatCurrency(totalSum_, true)));
  Label_InvoicesCount->setText(QString::number(count) + " invoice(s)");
}

void TForm_BreakdownInvoicesList::RzListView_InvoicesDblClick() {
  const int row = listViewItemIndex(RzListView_Invoices);
  if (row < 0) return;
  TForm_EditInvoice editor(this);
  editor.loadInvoice(RzListView_Invoices->key(row));
  showModal(editor);
  // The reload asks for the same ids, so an edited invoice stays listed even if its new contents
  // would no longer put it under this breakdown entry.
  if (editor.wasSaved()) loadList(true);
}

void TForm_BreakdownInvoicesList::Button_ExportCSVClick() {
  // The result can be dropped, since a failed write has already been shown. No keepLine is given,
  // so no line is filtered out.
  invoices::exportListToCSV(this, SaveDialog_ExportCSV, RzListView_Invoices);
}
