// The invoices browser's tool bar: new and edit through the invoice editor, selecting every
// invoice, printing the selected invoices, deleting them with their payments, printing the list,
// and exporting the list of the active tab.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <string>
#include <vector>

#include "contacts/contactbalances.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropsdata.h"
#include "invoices/breakdowninvoiceslist.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoiceprint.h"
#include "invoices/invoicerecords.h"
#include "invoices/invoiceslist.h"
#include "items/itembookkeeping.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "ui/eposwidgets.h"
#include "ui/recordlist.h"
#include "ui/validate.h"

// Needs the tool buttons and the invoice list to exist already, since it connects to them. A table
// row both connects an action to its handler and puts its button in service, so the tab rule can
// enable it.
void TFrame_InvoicesList::connectActions() {
  const struct {
    QAction* action;
    void (TFrame_InvoicesList::*handler)();
  } actions[] = {
      {ToolButton_NewInvoice, &TFrame_InvoicesList::newInvoice},
      {ToolButton_EditInvoice, &TFrame_InvoicesList::editSelectedInvoice},
      {ToolButton_PrintInvoice, &TFrame_InvoicesList::printSelectedInvoices},
      {ToolButton_DeleteSelectedInvoices, &TFrame_InvoicesList::deleteSelectedInvoices},
      {ToolButton_PrintList, &TFrame_InvoicesList::printList},
      {ToolButton_ExportCSV, &TFrame_InvoicesList::exportActiveList},
  };
  for (const auto& [action, handler] : actions) {
    // The handler is copied into the lambda because the table is local and gone by the time a
    // button is pressed. The lambda takes no argument, so the checked flag of triggered is
    // dropped.
    connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    setToolButtonInService(action, true);
  }
  connect(ToolButton_SelectAll, &QAction::triggered, this, [this] { RzListView_Invoices->selectAll(); });
  setToolButtonInService(ToolButton_SelectAll, true);
  connect(RzListView_Invoices, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
    // The index clicked serves only to ignore a double click outside the rows; the invoice opened
    // is the selected one.
    if (RzListView_Invoices->rowOf(at) >= 0) editSelectedInvoice();
  });
  // Lets this frame see the list's key presses before the list does, which Enter depends on.
  RzListView_Invoices->installEventFilter(this);
}

// The event type is tested first because only a key event may be cast to QKeyEvent. True tells the
// event filter that the key was used up; any other key or widget gives false and keeps its normal
// handling.
bool TFrame_InvoicesList::listKeyPressed(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || keyEventChar(static_cast<QKeyEvent*>(event)) != 13) return false;
  if (watched == RzListView_Invoices) {
    editSelectedInvoice();
    return true;
  }
  if (watched == RzListView_InvoicesItems) {
    openSelectedItem();
    return true;
  }
  if (watched == RzListView_BreakdownCategories) {
    openSelectedBreakdownEntry();
    return true;
  }
  return false;
}

// ---- new and edit ------------------------------------------------------------------------------

void TFrame_InvoicesList::newInvoice() {
  TForm_EditInvoice editor(window());
  // The id -1 stands for no existing invoice, as it does in getSelectedInvoiceId.
  editor.loadInvoice(-1);
  showModal(editor);
  // The editor is a local object, so its result is read here, after the modal run and before it is
  // destroyed. The reload runs the last search again, so a new invoice outside the present filters
  // does not appear in the list.
  if (editor.wasSaved()) loadInvoices(true);
}

void TFrame_InvoicesList::editSelectedInvoice() {
  // Tested before the id is fetched: getSelectedInvoiceId returns the first of several, so with
  // three rows selected the top one would open without a word.
  if (RzListView_Invoices->selectedCount() >= 2) {
    showMessageBox("Multiple Invoices Selected",
                   "Multiple invoices are selected.  Only one invoice may be edited at a time.  Please select exactly "
                   "one invoice and try again.",
                   MsgIcon::Error);
    return;
  }
  const int invoiceId = getSelectedInvoiceId();
  // Enter with nothing selected ends here quietly.
  if (invoiceId == -1) return;
  TForm_EditInvoice editor(window());
  editor.loadInvoice(invoiceId);
  showModal(editor);
  if (editor.wasSaved()) loadInvoices(true);
}

// ---- printing ----------------------------------------------------------------------------------

void TFrame_InvoicesList::printSelectedInvoices() {
  const std::vector<int> ids = getSelectedInvoiceIds();
  if (ids.empty()) {
    showEposMessage(
        "Cannot print because no invoices have been selected in the list.  Select one or more invoices and try again.",
        "No Invoices Selelected", MB_ICONERROR);
    return;
  }
  PrintJobClass job;
  // One job object serves all the selected invoices, passed in list order.
  invoices::printInvoices(ids, job, "");
}

void TFrame_InvoicesList::printList() {
  const int count = RzListView_Invoices->rowCount();
  if (count == 0) {
    showMessageBox("Nothing to Print", "There are no entries in the list", MsgIcon::Error);
    return;
  }
  PrintJobClass job;
  // Nothing has been printed when this fails, so the method returns without endJob; the reason is
  // read from the same job object.
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk, "Invoices List", true, true,
                    localOptions.regularPrinterLandscape)) {
    showMessageBox("Cannot Print", job.getLastError(), MsgIcon::Error);
    return;
  }
  // The order of these calls fixes the column numbers 0 to 6 used by printCell below, so a column
  // inserted here shifts the ones after it. The seven widths add up to 100.
  job.addColumn("Number", 11);
  job.addColumn("Date", 17);
  job.addColumn("Client Name", 24);
  job.addColumn("Post Code", 12);
  job.addColumn("Subtotal", 12);
  job.addColumn("Tax Total", 12);
  job.addColumn("Invoice Total", 12);
  job.printColumnHeadings();
  // The cells come from the row records, in the list's present order, whatever it shows.
  for (int line = 0; line < count; ++line) {
    const std::int64_t at = RzListView_Invoices->payload(line);
    // The range is checked while the value is still signed; a line without a valid record is
    // skipped.
    if (at < 0 || at >= static_cast<std::int64_t>(invoiceRows.size())) continue;
    const invoicesListViewEntryData_t& row = invoiceRows[static_cast<size_t>(at)];
    job.printCell(0, std::to_string(row.invoiceNumber));
    job.printCell(1, row.dateText);
    job.printCell(2, row.nameText);
    job.printCell(3, row.postCodeText);
    job.printCell(4, row.subTotalText);
    job.printCell(5, row.taxTotalText);
    job.printCell(6, row.invoiceTotalText);
  }
  job.endJob();
}

// ---- deleting ----------------------------------------------------------------------------------

void TFrame_InvoicesList::deleteSelectedInvoices() {
  const std::vector<int> ids = getSelectedInvoiceIds();
  if (ids.empty()) return;
  if (!currentOperator.checkAllowDeleteInvoices(true)) return;
  const std::string question = ids.size() == 1 ? "Are you sure that you want to delete this invoice?"
                                               : "Are you sure that you want to delete all of the selected invoices?";
  // Any answer other than Yes leaves the invoices alone.
  if (showMessageBox("Confirm", question, MsgIcon::Question, MsgYes | MsgNo) != MsgYes) return;

  // All the invoices or none: a failure part-way keeps every one, and each is logged only once
  // its deletion is kept.
  TDataModule_SQLServer& db = mainDatabase();
  try {
    // Declared inside the try block so that an exception destroys it before the handler runs: the
    // error box then waits for the user with no transaction open.
    TransactionGuard guard(db);
    for (int invoiceId : ids) {
      const std::string id = std::to_string(invoiceId);
      // The number, contact and item ids are read while the invoice still exists, because the
      // steps after its deletion use them.
      const int number = invoices::getInvoiceNumber(invoiceId);
      const int contactId = invoices::getInvoiceContactId(invoiceId);
      const std::vector<int> itemIds = db.selectIds("EXEC sp_invoices_selectInvoiceItemIds @invoiceId=" + id);
      for (int itemId : itemIds) updateItemSaleInfo(itemId, invoiceId);
      db.RunExecQuery("EXEC sp_items_updateFirstInvoiceIdInstances @oldInvoiceId=" + id +
                      ",@newInvoiceId=" + std::to_string(remoteOptions.NoInvoiceId));
      // The payments refer to the invoice: they go first.
      db.RunExecQuery("EXEC sp_InvoicePayments_deletePaymentsForInvoice @invoiceId=" + id);
      db.RunExecQuery("EXEC sp_invoices_deleteInvoice @invoiceId=" + id);
      // A drop's revenue is its items' last sale prices.
      for (int itemId : itemIds) recalculateItemDropsTotals(itemId);
      // Comes after the payments and the invoice are gone, so the balance is worked out without
      // them. Two invoices of one contact update it twice, the second time without either.
      if (contactId != remoteOptions.NoContactId) updateTotalOutstanding(contactId);
      // The number is captured by value because the callback outlives this pass of the loop. Three
      // deleted invoices leave three log entries, and a rollback leaves none.
      db.runAfterCommit([number] { currentOperator.logActivity("Deleted invoice " + std::to_string(number)); });
    }
    guard.commit();
  } catch (const DatabaseError& e) {
    showMessageBox("Error", e.what(), MsgIcon::Error);
  }
  // Runs after a failure too, so the list shows what the database really holds.
  loadInvoices(true);
}

// ---- export ------------------------------------------------------------------------------------

void TFrame_InvoicesList::exportActiveList() {
  QWidget* tab = RzPageControl_InvoicesList->currentWidget();
  const RecordListView* list = tab == TabSheet_Invoices                 ? RzListView_Invoices
                               : tab == TabSheet_DailyTotals            ? RzListView_DailyTotals
                               : tab == TabSheet_InvoicesItems          ? RzListView_InvoicesItems
                               : tab == TabSheet_InvoicesBreakdown      ? RzListView_BreakdownCategories
                               : tab == TabSheet_PaymentMethodsBreakdown ? RzListView_PaymentMethodsBreakdown_List
                                                                        : nullptr;
  if (list == nullptr) return;
  // The items list writes its invoice lines, never the invoices' header lines.
  bool (*invoiceLinesOnly)(const QTreeView*, int) = [](const QTreeView* items, int row) {
    // Header lines carry payload -1, so an invoice with three lines takes four rows in the list
    // and writes three. The cast holds because this test is passed on only with the items list.
    return static_cast<const RecordListView*>(items)->payload(row) >= 0;
  };
  // The other lists pass a null test, so their payloads play no part in choosing the rows.
  invoices::exportListToCSV(this, SaveDialog_ExportCSV, list,
                            list == RzListView_InvoicesItems ? invoiceLinesOnly : nullptr);
}
