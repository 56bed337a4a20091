// The contact editor's Credit tab: the contact's credit account listed with a running balance
// and its totals, rows added and edited in the credit transaction editor (registered by its
// subsystem), deleted, printed and exported. Every refill stores the contact's credit balance
// from the rows and refreshes the panels under the tabs, so the "Credit Balance" panel always
// matches the list.
#include <QLabel>
#include <QToolButton>
#include <string>

#include "contacts/contactbalances.h"
#include "contacts/contactedit.h"
#include "contacts/contacteditlisthelpers.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

// Index of the "Ident" column, the sixth set up in buildCreditTab and the last cell added in
// loadCreditTransactionsList. Change all three together, or edit and delete would read their id
// from another column.
constexpr int kCreditIdentColumn = 5;

// Hands out the shared opener by reference, so the setter can assign through it and the handlers
// below see the same object that buildCreditTab tests.
TForm_ContactEdit::CreditTransactionEditorOpener& creditEditorOpener() {
  return contactedit::creditTransactionEditorOpener();
}

}  // namespace

// Replaces the opener for all contact editors, present and future. buildCreditTab reads it once to
// enable the New and Edit buttons, so an opener set after that tab is built leaves its buttons as
// they were.
void TForm_ContactEdit::setCreditTransactionEditorOpener(CreditTransactionEditorOpener opener) {
  creditEditorOpener() = std::move(opener);
}

// Collects rows and totals first and touches the controls only when the whole account has been
// read. The balance column is cumulative: In 50, then Out 20, then In 5 gives 50, 30 and 35, and
// the last row equals the balance label.
void TForm_ContactEdit::loadCreditTransactionsList(bool keepState) {
  ListViewState state(RzListView_CreditTransactions);
  if (keepState) state.save();
  RecordListRows rows;
  Currency totalIn;
  Currency totalOut;
  try {
    DataSet ds;
    // The id breaks ties between transactions of the same date, which keeps their order, and so
    // each row's running balance, the same from one load to the next.
    if (mainDatabase().selectRow(ds,
                                 "select * from CreditTransactions where fkContactId=" + std::to_string(contactId_) +
                                     " order by TransactionDate, CreditTransactionId")) {
      for (; !ds.eof(); ds.next()) {
        const int id = ds.fieldByName("CreditTransactionId").asInteger();
        const Currency in = ds.fieldByName("InAmount").asCurrency();
        const Currency out = ds.fieldByName("OutAmount").asCurrency();
        if (!in.isZero()) totalIn += in;
        if (!out.isZero()) totalOut += out;
        rows.addRow(id);
        rows.addCell(dateToSqlText(ds.fieldByName("TransactionDate").asDateTime()));
        rows.addCell(ds.fieldByName("TransactionDescription").asString());
        rows.addCell(formatCurrencyOrBlank(in, true));
        rows.addCell(formatCurrencyOrBlank(out, true));
        // The totals already include this row here, so this is the balance after the transaction.
        rows.addCell(formatCurrency(totalIn - totalOut, true));
        rows.addCell(std::to_string(id));
      }
    }
  } catch (const std::exception& e) {
    // An unreadable account, or totals beyond what money holds: the list stays as it was.
    showMessageBox(this, "Cannot Load Credit Transactions", e.what(), MsgIcon::Error);
    // Leaving here also skips storing the balance, so a half-read account never overwrites the
    // stored figure.
    return;
  }
  RzListView_CreditTransactions->setRows(std::move(rows));
  const Currency balance = totalIn - totalOut;
  Label_Credit_TotalIn->setText(toQ("Total In: " + formatCurrency(totalIn, true)));
  Label_Credit_TotalOut->setText(toQ("Total Out: " + formatCurrency(totalOut, true)));
  Label_Credit_Balance->setText(toQ("Balance: " + formatCurrency(balance, true)));
  // Only a balance below zero is red; exactly zero stays black.
  contactedit::setTextColour(Label_Credit_Balance, balance < Currency() ? Qt::red : Qt::black);
  if (keepState) state.restore();
  // The list is already on screen at this point. If storing fails, the user is told and the panels
  // are still refreshed.
  try {
    updateCreditBalance(contactId_);
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Store Credit Balance", e.what(), MsgIcon::Error);
  }
  updateSummaryPanels();
}

void TForm_ContactEdit::newCreditTransaction() {
  if (!currentOperator.checkAllowEditContactCredit(true)) return;
  if (!creditEditorOpener()) return;
  // The id -1 stands for a transaction that does not exist yet. The list is reloaded only when the
  // opener returns true.
  if (creditEditorOpener()(this, contactId_, -1)) loadCreditTransactionsList(true);
}

void TForm_ContactEdit::editSelectedCreditTransaction() {
  // A double-click on the list comes here directly, past the disabled Edit button, so the empty
  // opener has to be caught here too.
  if (!creditEditorOpener()) return;
  if (!currentOperator.checkAllowEditContactCredit(true)) return;
  const int id = contactedit::selectedIdent(RzListView_CreditTransactions, kCreditIdentColumn);
  if (id == -1) return;
  if (creditEditorOpener()(this, contactId_, id)) loadCreditTransactionsList(true);
}

void TForm_ContactEdit::deleteSelectedCreditTransaction() {
  if (!currentOperator.checkAllowEditContactCredit(true)) return;
  const int id = contactedit::selectedIdent(RzListView_CreditTransactions, kCreditIdentColumn);
  if (id == -1) return;
  if (showMessageBox(this, "Confirm", "Are you sure that you want to delete this transaction?", MsgIcon::None,
                     MsgYes | MsgNo) != MsgYes)
    return;
  // The row and the stored balance it changes go together or not at all.
  try {
    TDataModule_SQLServer& dm = mainDatabase();
    TransactionGuard transaction(dm);
    // The delete comes before the balance update, so that the balance is worked out without the
    // row. An exception from either leaves before the commit.
    dm.RunExecQuery("delete from CreditTransactions where CreditTransactionId=" + std::to_string(id));
    updateCreditBalance(contactId_);
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Delete Credit Transaction", e.what(), MsgIcon::Error);
    return;
  }
  // Logged only after the commit, so a refused delete leaves no entry.
  currentOperator.logActivity("Deleted credit transaction under contact " + std::to_string(contactNumber_));
  loadCreditTransactionsList(true);
}

// Prints the cells as the list shows them, without reading the database again; changes made since
// the last load are not on the paper.
void TForm_ContactEdit::printCreditTransactionsList() {
  RecordListView* list = RzListView_CreditTransactions;
  if (list->rowCount() == 0) {
    showMessageBox(this, "Nothing to Print", "There is no data to print", MsgIcon::Error);
    return;
  }
  PrintJobClass job;
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk,
                    "Credit Transactions for Contact " + std::to_string(contactId_), true, true,
                    localOptions.regularPrinterLandscape)) {
    showMessageBox(this, "Cannot Print", job.getLastError(), MsgIcon::Error);
    return;
  }
  job.clearColumns();
  const int columns = list->columnCount();
  // Integer division: the six columns get 16 each, 96 together.
  for (int c = 0; c < columns; ++c) job.addColumn(fromQ(list->columnCaption(c)), static_cast<float>(100 / columns));
  job.printColumnHeadings();
  for (int row = 0; row < list->rowCount(); ++row)
    for (int c = 0; c < columns; ++c) job.printCell(c, fromQ(list->text(row, c)));
  job.endJob();
}

void TForm_ContactEdit::exportCreditTransactionsList() { exportListToCsv(RzListView_CreditTransactions); }
