// The contact editor's Invoices, Payments and Drops tabs: the invoices made out to the contact's
// addresses, its payment transactions and the drops at its addresses, each opening the editor of
// its own subsystem on a line. Payments are also taken, deleted and their receipts printed here;
// the invoices and payments refills bring the panels under the tabs up to date.
#include <QLabel>
#include <QScrollBar>
#include <string>
#include <vector>

#include "contacts/contactedit.h"
#include "contacts/contacteditlisthelpers.h"
#include "core/datamodule_sqlserver.h"
#include "drops/dropeditor.h"
#include "invoices/invoiceeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "till/receipt.h"
#include "till/transactionedit.h"
#include "till/transactionrecords.h"
#include "ui/eposwidgets.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// Zero-based position of the InvoiceId cell, which loadInvoicesList adds as the seventh and last
// of each row. openSelectedInvoice finds the invoice through it, so adding, removing or reordering
// cells there means changing this number too.
constexpr int kInvoiceIdentColumn = 6;
// Likewise the DropId cell, added fifth by loadDropsList and used by openSelectedDrop.
constexpr int kDropIdentColumn = 4;

// The key of the selected line (the payments list keeps the transaction id there); -1 for none.
int selectedKey(const RecordListView* list) {
  // With several lines selected only the first one returned counts, so edit, delete and receipt
  // each act on a single transaction.
  const std::vector<int> rows = list->selectedRows();
  return rows.empty() ? -1 : list->key(rows.front());
}

}  // namespace

// ---- Invoices ----

void TForm_ContactEdit::loadInvoicesList(bool keepState) {
  // The state object is made, and saved when asked for, while the old rows are still in the list;
  // after setRows there would be no old selection or scroll position left to keep.
  ListViewState state(RzListView_Invoices);
  if (keepState) state.save();
  // Rows and total are gathered in locals and reach the controls only after the try block, so a
  // failure halfway through the records cannot leave a half-filled list or a count that disagrees
  // with it.
  RecordListRows rows;
  Currency total;
  try {
    DataSet ds;
    // When selectRow returns false the loop is skipped without an error: the list is then replaced
    // by an empty one and the label reads "0 invoice(s)" with a zero total.
    if (mainDatabase().selectRow(ds, "EXEC sp_contacts_getContactInvoices @contactId=" + std::to_string(contactId_))) {
      // Seven is the number of cells added per row below; keep the two in step.
      rows.reserve(static_cast<size_t>(ds.recordCount()), 7);
      for (; !ds.eof(); ds.next()) {
        const Currency invoiceTotal = ds.fieldByName("InvoiceTotal").asCurrency();
        // The label's total sums the invoiced amounts, not what is still owed: invoices of 30.00
        // with 10.00 outstanding and 20.00 fully paid give 50.00.
        total += invoiceTotal;
        rows.addRow(ds.fieldByName("InvoiceId").asInteger());
        rows.addCell(ds.fieldByName("InvoiceNumber").asString());
        rows.addCell(dateToSqlText(ds.fieldByName("InvoiceDate").asDateTime()));
        rows.addCell(formatCurrency(invoiceTotal, true));
        rows.addCell(formatCurrency(ds.fieldByName("OutstandingBalance").asCurrency(), true));
        rows.addCell(ds.fieldByName("LocationName").asString());
        rows.addCell(ds.fieldByName("calc_InvoiceItemNumbers").asString());
        rows.addCell(ds.fieldByName("InvoiceId").asString());
      }
    }
  } catch (const std::exception& e) {
    // An unreadable list, or a total beyond what money holds: the list stays as it was.
    showMessageBox(this, "Cannot Load Invoices", e.what(), MsgIcon::Error);
    return;
  }
  RzListView_Invoices->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_Invoices, 1.0f, -1);
  Label_InvoicesCount->setText(
      toQ(std::to_string(RzListView_Invoices->rowCount()) + " invoice(s) - Total " + formatCurrency(total, true)));
  // Restored last, once the new rows and column widths are in place.
  if (keepState) state.restore();
  updateSummaryPanels();
}

void TForm_ContactEdit::openSelectedInvoice() {
  // -1 means there is no invoice to open, so the editor is never constructed.
  const int invoiceId = contactedit::selectedIdent(RzListView_Invoices, kInvoiceIdentColumn);
  if (invoiceId == -1) return;
  TForm_EditInvoice editor(this);
  editor.loadInvoice(invoiceId);
  showModal(editor);
  // The flag is read after the modal editor has closed; a cancelled edit costs no query and leaves
  // the list untouched.
  if (editor.wasSaved()) loadInvoicesList(true);
}

// ---- Payments ----

void TForm_ContactEdit::loadPaymentTransactionsList(bool keepState) {
  ListViewState state(RzListView_PaymentTransactions);
  if (keepState) state.save();
  RecordListRows rows;
  Currency total;
  try {
    DataSet ds;
    if (mainDatabase().selectRow(ds,
                                 "EXEC sp_contacts_getContactTransactions @contactId=" + std::to_string(contactId_))) {
      rows.reserve(static_cast<size_t>(ds.recordCount()), 4);
      // One buffer is reused for all rows. It is read only after a successful load in the same
      // pass, so one transaction's figures never show on another's line.
      transactions::transactionData_t data;
      for (; !ds.eof(); ds.next()) {
        const int transId = ds.fieldByName("TransId").asInteger();
        // The id is stored as the row's key because none of the four visible cells holds it;
        // selectedKey reads it back. Adding the row before the load gives an unreadable
        // transaction its key as well.
        rows.addRow(transId);
        // A transaction that cannot be read keeps its line, so that it can still be opened or
        // deleted, and adds nothing to the total.
        if (!transactions::loadTransactionData(data, transId, true)) {
          // Four cells, as many as a readable row gets, so the columns stay aligned.
          for (const char* cell : {"Error getting data", "-", "-", "-"}) rows.addCell(cell);
          continue;
        }
        total += data.paymentsTotal;
        rows.addCell(dateTimeToSqlText(ds.fieldByName("TransDate").asDateTime()));
        rows.addCell(ds.fieldByName("LocationName").asString());
        rows.addCell(formatCurrency(data.paymentsTotal, true));
        rows.addCell(data.paymentMethodsText);
      }
    }
  } catch (const std::exception& e) {
    showMessageBox(this, "Cannot Load Payment Transactions", e.what(), MsgIcon::Error);
    return;
  }
  RzListView_PaymentTransactions->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_PaymentTransactions, 1.0f, -1);
  // The count includes unreadable lines while the total does not: payments of 10.00 and 5.00 plus
  // one unreadable line show 3 transactions and a total of 15.00.
  Label_TransactionsCount->setText(toQ(std::to_string(RzListView_PaymentTransactions->rowCount()) +
                                       " transaction(s) - Total " + formatCurrency(total, true)));
  // Without keepState the list is explicitly scrolled to its first line, which the invoices and
  // drops refills do not do.
  if (keepState)
    state.restore();
  else
    RzListView_PaymentTransactions->scrollToTop();
  updateSummaryPanels();
}

void TForm_ContactEdit::newPaymentTransaction() {
  // The top address of the addresses list: the contact's primary address.
  const int addressId = getAddressIdAt(0);
  // With an empty addresses list there is no address to take the payment for, and nothing opens.
  // The addresses must therefore be loaded before this is called.
  if (addressId == -1) return;
  TForm_TransactionEdit editor(this);
  editor.newForAddress(addressId);
  showModal(editor);
  if (editor.wasSaved()) loadPaymentTransactionsList(false);
}

void TForm_ContactEdit::editSelectedPaymentTransaction(bool keepState) {
  const int transId = selectedKey(RzListView_PaymentTransactions);
  if (transId == -1) return;
  TForm_TransactionEdit editor(this);
  editor.editTransaction(transId);
  showModal(editor);
  // keepState matters only for this refill; it has no influence on the editing itself.
  if (editor.wasSaved()) loadPaymentTransactionsList(keepState);
}

void TForm_ContactEdit::deleteSelectedPaymentTransaction() {
  const int transId = selectedKey(RzListView_PaymentTransactions);
  if (transId == -1) return;
  // The right to delete invoices also governs deleting payments. It is checked before the
  // question, so an operator without it is never asked to confirm.
  if (!currentOperator.checkAllowDeleteInvoices(true)) return;
  // Any answer other than Yes leaves the transaction alone.
  if (showMessageBox(this, "Confirm",
                     "Deleting this transaction will affect the payment status of associated invoices.  Are you sure "
                     "that you want to delete this transaction?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // A successful delete refills the list, which also brings the summary panels up to date, as the
  // invoices' payment status may have changed. After a failure the list keeps its lines.
  if (transactions::deleteTransaction(transId))
    loadPaymentTransactionsList(true);
  else
    showEposMessage("The transaction could not be deleted", "Error Deleting Transaction", MB_ICONERROR);
}

void TForm_ContactEdit::printSelectedTransactionReceipt() {
  const int transId = selectedKey(RzListView_PaymentTransactions);
  if (transId == -1) return;
  transactions::printReceipt(transId, "", -1);
}

// ---- Drops ----

void TForm_ContactEdit::loadDropsList(bool keepState) {
  ListViewState state(RzListView_Drops);
  if (keepState) state.save();
  RecordListRows rows;
  try {
    DataSet ds;
    // As with invoices, a false result empties the list rather than reporting an error.
    if (mainDatabase().selectRow(ds,
                                 "EXEC sp_contactEditor_selectContactDrops @contactId=" + std::to_string(contactId_))) {
      rows.reserve(static_cast<size_t>(ds.recordCount()), 5);
      for (; !ds.eof(); ds.next()) {
        rows.addRow(ds.fieldByName("DropId").asInteger());
        rows.addCell(dateToSqlText(ds.fieldByName("DropDate").asDateTime()));
        rows.addCell(ds.fieldByName("VanName").asString());
        rows.addCell(ds.fieldByName("DropSlotName").asString());
        rows.addCell(ds.fieldByName("calc_NameAndAddress").asString());
        rows.addCell(ds.fieldByName("DropId").asString());
      }
    }
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Load Drops", e.what(), MsgIcon::Error);
    return;
  }
  RzListView_Drops->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_Drops, 1.0f, -1);
  const int count = RzListView_Drops->rowCount();
  // Only exactly one takes the singular: "0 drops", "1 drop", "2 drops".
  Label_DropsCount->setText(count == 1 ? QString("1 drop") : toQ(std::to_string(count) + " drops"));
  // Unlike the other two refills this one ends without updateSummaryPanels, since the panels show
  // credit and invoices, not drops.
  if (keepState) state.restore();
}

void TForm_ContactEdit::openSelectedDrop() {
  const int dropId = contactedit::selectedIdent(RzListView_Drops, kDropIdentColumn);
  if (dropId == -1) return;
  TForm_EditDrop editor(this);
  editor.loadDrop(dropId, -1, true);
  showModal(editor);
  if (editor.wasSaved()) loadDropsList(true);
}
