// Saving a payment transaction and booking its non-invoiced funds as credit, on the demo
// database: the refusals, the rows written, a failure in the middle, the sale through the real
// basket and invoice editor, and the receipt printed on a test printer.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>
#include <set>

#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "contacts/contactprints.h"
#include "invoices/invoiceeditor.h"
#include "invoices/saletransactioneditor.h"
#include "platform/printerchoice.h"
#include "support/tracecounter.h"
#include "support/workers.h"
#include "support/pdftext.h"
#include "till/receipt.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "tillfixture.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;

namespace {

Currency pounds(double value) { return Currency::fromDouble(value); }

using testsupport::pdfText;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Fixture for tests that drive the payment window through its grid and then read the database
// back. Column 1 is the contact's first invoice, or the non-invoiced funds when there is no
// invoice to pay; with one invoice, the non-invoiced funds move to column 2. Row 2 is cash and row
// 3 is the second payment method, so setCell(w, 3, 1, "5") puts 5.00 by that method on the first
// invoice.
class TransactionSaveTest : public TransactionWindowTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // Only the receipts are printed here; the statement that follows them has tests of its own.
    TForm_TransactionEdit::setStatementPrinter({});
    // Receipts are off and all four Allow options are on, so a test that expects a refusal or a
    // printout has to switch on that one condition itself. The options are globals that the window
    // reads, which is why they are set before any window is opened.
    localOptions.EPOS.printReceiptsByDefault = false;
    remoteOptions.AutomaticPaymentMethod = false;
    remoteOptions.AllowTransactionOverPayments = true;
    remoteOptions.AllowTransactionUnderPayments = true;
    remoteOptions.AllowTransactionOverRefunding = true;
    remoteOptions.AllowTransactionUnderRefunding = true;
  }
  // The test printers and the statement printer are set through static or free functions and would
  // outlive the test object, so both are put back here, including after a test that stopped early
  // at a failed ASSERT.
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    TForm_TransactionEdit::setStatementPrinter([](int contactId) { printOutstandingInvoicesStatement(contactId); });
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }
  // Types an amount as the window would see it. Setting an item's text raises no key event, so the
  // key-up handler is called by hand, and the cell is made current first because that handler
  // takes no row or column. The cell's item must already exist, as it is dereferenced unchecked.
  static void setCell(TForm_TransactionEdit& w, int row, int column, const std::string& text) {
    w.StringGrid_Payments->item(row, column)->setText(toQ(text));
    w.StringGrid_Payments->setCurrentCell(row, column);
    w.StringGrid_PaymentsKeyUp();
  }
  // The payment rows of a transaction as "method:invoice:amount", in id order.
  std::vector<std::string> payments(int transId) {
    std::vector<std::string> out;
    DataSet ds;
    // The order by clause makes the result comparable with a literal list, since the rows come
    // back in the order they were inserted. Money not tied to an invoice is stored against invoice
    // 1, so "2:1:2.50" reads as 2.50 of non-invoiced funds paid by method 2.
    DataModule_SQLServer->RunSelectQuery(ds, "select fkPaymentMethodId, fkInvoiceId, PaymentAmount from InvoicePayments "
                                             "where fkTransId=" + std::to_string(transId) + " order by InvoicePaymentId");
    for (; !ds.eof(); ds.next())
      out.push_back(std::to_string(ds.field(0).asInteger()) + ":" + std::to_string(ds.field(1).asInteger()) + ":" +
                    formatCurrencyPlain(ds.field(2).asCurrency()));
    return out;
  }
  // Returns the first column of the first row as plain money text. A failed query or an empty
  // result gives "none", which cannot equal an amount, so a wrong where clause fails the
  // comparison and is not mistaken for 0.00.
  std::string balance(const std::string& sql) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "none";
    return formatCurrencyPlain(ds.field(0).asCurrency());
  }
  int count(const std::string& table) { return number("select count(*) from " + table); }
};

// Each case: the grid and options that give one refusal (or none), shown before anything is written.
TEST_F(TransactionSaveTest, RefusalsInTheirOrder) {
  struct Case {
    const char* name;
    int addressId;
    // Runs on the freshly opened window, after the loop has reset the options. It may change
    // global options as well as cells, because the rules are applied when Save is pressed.
    std::function<void(TForm_TransactionEdit&)> arrange;
    const char* caption;  // empty: no refusal
    const char* text;
  } cases[] = {
      {"no invoice, nothing entered", 2, [](TForm_TransactionEdit&) {}, "No Payments",
       "No payments have been entered for this transaction."},
      {"a marked cell comes before everything", 2,
       [](TForm_TransactionEdit& w) { setCell(w, 2, 1, "1.2.3"); }, "Invalid Amount",
       "The amount entered in the Non-invoiced funds column for Cash is not a valid amount.  Please correct it before "
       "saving."},
      {"description required", 2,
       [](TForm_TransactionEdit& w) {
         remoteOptions.RequireDescriptionForTransactionsWithNoInvoices = true;
         // Address 2 has no invoice to pay, so column 1 is the non-invoiced column here and the 5
         // is a non-invoiced payment with no description beside it.
         setCell(w, 2, 1, "5");
       },
       "Description Required",
       "A description is required for this transaction because it contains one or more non-invoiced payments.  "
       "Please enter a description before commiting this transaction."},
      {"underpaid disallowed", 4,
       [](TForm_TransactionEdit& w) {
         remoteOptions.AllowTransactionUnderPayments = false;
         // Address 4 owes 15.00 on its invoice, so 10 leaves 5.00 unpaid. The overpaid case below
         // uses 16, which is 1.00 too much.
         setCell(w, 2, 1, "10");
       },
       "Not Allowed",
       "Cannot continue because this transaction contains underpaid positive invoices which have been disallowed.  "
       "Consult your server administrator to allow this option."},
      {"overpaid disallowed", 4,
       [](TForm_TransactionEdit& w) {
         remoteOptions.AllowTransactionOverPayments = false;
         setCell(w, 2, 1, "16");
       },
       "Not Allowed",
       "Cannot continue because this transaction contains overpaid positive invoices which have been disallowed.  "
       "Consult your server administrator to allow this option."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one test body, so SetUp does not run between them. Without this reset, the
    // description rule or a disallowed underpayment from one case would still be in force in the
    // next and could raise the wrong refusal.
    remoteOptions.RequireDescriptionForTransactionsWithNoInvoices = false;
    remoteOptions.AllowTransactionUnderPayments = remoteOptions.AllowTransactionOverPayments = true;
    auto w = openNew(c.addressId);
    c.arrange(*w);
    const int before = count("transactions");
    // The expected box is registered before Save is pressed, because the click returns only after
    // the box has been answered. A pending count of zero afterwards proves that it appeared.
    expectEposMessage(driver, c.caption, c.text);
    w->SpeedButton_SaveClick();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(count("transactions"), before);
    EXPECT_FALSE(w->wasSaved());
    // Save has to be usable again after a refusal, so that the operator can correct the entry in
    // the same window.
    EXPECT_TRUE(w->SpeedButton_Save->isEnabled());
  }
}

TEST_F(TransactionSaveTest, RefundAndPaymentInFullRules) {
  remoteOptions.AllowTransactionOverRefunding = false;
  const int invoiceId = number("select max(InvoiceId) from invoices") + 1;
  // A negative total and balance make this an invoice on which 10.00 is due back to the customer.
  // As the one invoice to settle for address 2 it takes column 1, which moves the non-invoiced
  // funds to column 2.
  exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" +
       std::to_string(invoiceId) + ", 530, '2025-04-01 10:00:00', 2, 2, 1, 1, -10, -10)");
  auto w = openNew(2);
  // Refunding 15.00 where 10.00 is due goes 5.00 too far, and over-refunding was switched off
  // above.
  setCell(*w, 2, 1, "-15");
  expectEposMessage(driver, "Not Allowed",
                    "Cannot continue because this transaction contains over refunded invoices which have been "
                    "disallowed.  Consult your server administrator to allow this option.");
  w->SpeedButton_SaveClick();
  EXPECT_EQ(driver.pending(), 0u);

  // A description of one space passes; exactly refunded passes every rule.
  remoteOptions.RequireDescriptionForTransactionsWithNoInvoices = true;
  // The refused window is used again: -10 matches the balance exactly, while the 3 in column 2 is
  // a non-invoiced payment and so brings the description rule into play.
  setCell(*w, 2, 1, "-10");
  setCell(*w, 2, 2, "3");
  w->DBEdit_TransDescription->setText(" ");
  w->SpeedButton_SaveClick();
  EXPECT_TRUE(w->wasSaved());
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(TransactionSaveTest, UnderRefundingPaymentInFullAndAZeroBalance) {
  // An invoice with no address on record: its transaction must pay it exactly.
  remoteOptions.RequirePaymentForInvoicedTransactionsWithNoAddress = true;
  // The id is chosen here and not left to the database, because the payment row below has to refer
  // to it.
  const int transId = number("select max(TransId) from transactions") + 100;
  exec("insert into transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) values (" +
       std::to_string(transId) + ", 970, '2025-04-01 10:00:00', 1, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (5, 1, 4, " +
       std::to_string(transId) + ")");
  auto w = openExisting(transId);  // 503 owed £14.00 before it
  // Paying 10 of the 14.00 leaves 4.00 open, so the exact payment rule refuses it, and the 99
  // beside it does not make up the difference. Changing the cell to 14 is enough for the second
  // save to pass.
  setCell(*w, 2, 1, "10");
  setCell(*w, 2, 2, "99");  // the non-invoiced column may hold anything
  expectEposMessage(driver, "Not Allowed",
                    "Cannot continue because this transaction requries payment in full for each invoice (this does not "
                    "apply payments in the non-invoiced column).");
  w->SpeedButton_SaveClick();
  EXPECT_EQ(driver.pending(), 0u);
  setCell(*w, 2, 1, "14");
  w->SpeedButton_SaveClick();
  EXPECT_TRUE(w->wasSaved());

  // A refund due of £10.00 refunded only £4.00.
  remoteOptions.AllowTransactionUnderRefunding = false;
  const int invoiceId = number("select max(InvoiceId) from invoices") + 1;
  exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" +
       std::to_string(invoiceId) + ", 532, '2025-04-01 10:00:00', 2, 2, 1, 1, -10, -10)");
  auto refund = openNew(2);
  // Only 4.00 of the 10.00 goes back, which leaves a balance of -6.00 and breaks the
  // under-refunding rule.
  setCell(*refund, 2, 1, "-4");
  expectEposMessage(driver, "Not Allowed",
                    "Cannot continue because this transaction contains under refunded invoices which have been "
                    "disallowed.  Consult your server administrator to allow this option.");
  refund->SpeedButton_SaveClick();
  EXPECT_EQ(driver.pending(), 0u);

  // With every Allow option off, a balance of exactly £0.00 paid nothing passes every rule.
  remoteOptions.AllowTransactionOverPayments = remoteOptions.AllowTransactionUnderPayments = false;
  remoteOptions.AllowTransactionOverRefunding = false;
  // The invoice from the refund case is turned into a zero-value one, so no further invoice is
  // needed. The refused save above wrote nothing that refers to it.
  exec("update invoices set InvoiceTotal=0, OutstandingBalance=0 where InvoiceId=" + std::to_string(invoiceId));
  exec("insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId) values (971, '2025-04-01 10:00:00', 1, 2)");
  const int zeroId = number("select TransId from transactions where TransNumber=971");
  // A row with method -1 and amount 0 ties the invoice to the transaction without paying anything.
  // With no balance outstanding, this link is what brings the invoice into the window when the
  // transaction is opened.
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
       std::to_string(invoiceId) + ", -1, 0, " + std::to_string(zeroId) + ")");
  auto zero = openExisting(zeroId);
  zero->SpeedButton_SaveClick();
  EXPECT_TRUE(zero->wasSaved());
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(TransactionSaveTest, TheStatementFollowsTheReceiptWhileTheContactOwes) {
  QTemporaryDir pdfs;
  printerchoice::setTestPrinters({"Receipts"}, fromQ(pdfs.path()));
  localOptions.EPOS.receiptPrinterName = "Receipts";
  localOptions.EPOS.printReceiptsByDefault = true;
  std::vector<int> statements;
  // The replacement printer only records which contact it was called for. It holds a reference to
  // a local vector, so it must not be called once this test has returned; the last line removes
  // it, and TearDown replaces it if an ASSERT leaves early.
  TForm_TransactionEdit::setStatementPrinter([&statements](int contactId) { statements.push_back(contactId); });
  const int contactId = number("select fkContactId from addresses where AddressId=3");
  auto part = openNew(3);  // 504 owes £18.00
  // Paying 10 of 18.00 leaves 8.00 owing, so this save prints a receipt and asks for a statement.
  // The second transaction pays the remaining 8, so it prints a receipt alone: two PDF files, but
  // still one entry in the list.
  setCell(*part, 2, 1, "10");
  part->SpeedButton_SaveClick();
  ASSERT_TRUE(part->wasSaved());
  EXPECT_EQ(statements, std::vector<int>{contactId});
  auto rest = openNew(3);
  setCell(*rest, 2, 1, "8");
  rest->SpeedButton_SaveClick();
  ASSERT_TRUE(rest->wasSaved());
  EXPECT_EQ(statements, std::vector<int>{contactId});  // owes nothing now
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 2);
  TForm_TransactionEdit::setStatementPrinter({});
}

TEST_F(TransactionSaveTest, ANewTransactionIsWrittenWithItsNumberPaymentsAndBalances) {
  auto w = openNew(4);  // 501 owes £15.00
  // Cash 10 and card 5 together clear the 15.00 invoice, and the 2.50 in column 2 is non-invoiced
  // money on top. One save therefore covers two methods on one invoice and one method used in two
  // columns.
  setCell(*w, 2, 1, "10");
  setCell(*w, 3, 1, "5");
  setCell(*w, 3, 2, "2.50");
  w->DBEdit_TransDescription->setText("Tip for the drivers");
  // Read before saving, because afterwards the highest number is the new transaction's own and the
  // check would prove nothing.
  const int expectedNumber = number("select max(TransNumber) from transactions") + 1;
  // Counting starts only now, so that statements run while opening the window and preparing the
  // test are left out.
  testsupport::TraceCounter trace;
  w->SpeedButton_SaveClick();
  ASSERT_TRUE(w->wasSaved());
  EXPECT_FALSE(w->isVisible());
  const int transId = w->getTransactionId();
  EXPECT_EQ(number("select max(TransId) from transactions"), transId);
  EXPECT_EQ(number("select TransNumber from transactions where TransId=" + std::to_string(transId)), expectedNumber);
  EXPECT_EQ(w->getSavedTransNumber(), expectedNumber);
  EXPECT_EQ(number("select fkAddressId from transactions where TransId=" + std::to_string(transId)), 4);
  EXPECT_EQ(number("select TransAddedByOperatorId from transactions where TransId=" + std::to_string(transId)),
            currentOperator.getOperatorId());
  // The rows are written column by column: both methods for invoice 3 first, then the non-invoiced
  // funds under invoice 1.
  EXPECT_EQ(payments(transId), (std::vector<std::string>{"1:3:10.00", "2:3:5.00", "2:1:2.50"}));
  // One insert a payment, its values bound.
  EXPECT_EQ(trace.count("insert into InvoicePayments(fkPaymentMethodId,fkInvoiceId,PaymentAmount,fkTransId) values(?,?,?,?)"),
            3);
  EXPECT_EQ(balance("select OutstandingBalance from invoices where InvoiceId=3"), "0.00");
  // The contact's stored total ends at exactly 0.00, so the extra 2.50 was not taken off what the
  // contact owes.
  EXPECT_EQ(balance("select calc_TotalOutstanding from contacts where ContactId in (select fkContactId from addresses "
                    "where AddressId=4)"),
            "0.00");

  // Opened again: each invoice's balance as before; a cell set to zero leaves no row.
  auto again = openExisting(transId);
  // The stored balance is 0.00 by now, yet the window shows 15.00, because a transaction's own
  // payments are added back while it is being edited. Without that, entering the same amounts
  // again would look like an overpayment.
  EXPECT_EQ(formatCurrencyPlain(again->getInvoices()[0].outstandingBalance), "15.00");
  // Moves the whole 15.00 to cash by emptying the card cell. The saved rows must then lose
  // "2:3:5.00" but keep the untouched 2.50, and the transaction keeps its number instead of being
  // stored a second time.
  setCell(*again, 3, 1, "");
  setCell(*again, 2, 1, "15");
  again->SpeedButton_SaveClick();
  ASSERT_TRUE(again->wasSaved());
  EXPECT_EQ(payments(transId), (std::vector<std::string>{"1:3:15.00", "2:1:2.50"}));
  EXPECT_EQ(number("select count(*) from transactions where TransNumber=" + std::to_string(expectedNumber)), 1);
}

TEST_F(TransactionSaveTest, AZeroValueInvoiceGetsOneLinkRowAndMethodsKeepTheirRows) {
  const int invoiceId = number("select max(InvoiceId) from invoices") + 1;
  exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" +
       std::to_string(invoiceId) + ", 531, '2025-04-01 10:00:00', 2, 2, 1, 1, 0, 0)");
  // The database assigns the TransId here, so the row is found again by its number, 950.
  exec("insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId) values (950, '2025-04-01 10:00:00', 1, 2)");
  const int transId = number("select TransId from transactions where TransNumber=950");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
       std::to_string(invoiceId) + ", -1, 0, " + std::to_string(transId) + ")");
  auto w = openExisting(transId);
  ASSERT_EQ(w->getInvoices().size(), 2u);
  // Nothing has been typed, and a new transaction in that state is refused with "No Payments".
  // This one is accepted because it carries the zero-value invoice, and saving it must leave
  // exactly one link row, neither dropping nor doubling it.
  w->SpeedButton_SaveClick();
  ASSERT_TRUE(w->wasSaved());
  EXPECT_EQ(payments(transId), (std::vector<std::string>{"-1:" + std::to_string(invoiceId) + ":0.00"}));

  // The options reloaded in another order while the window is open: cash no longer comes first,
  // and the card amount still goes to card.
  auto card = openNew(4);
  // The amount goes into row 3 while the methods are still in their first order. The steps below
  // change that order behind the open window.
  setCell(*card, 3, 1, "15");
  exec("update PaymentMethods set SortOrder=10 where PaymentMethodId=1");
  ASSERT_TRUE(loadServerOptions());
  // Makes sure that the reload really moved the methods. Method 2 now comes first, so a save that
  // looked up row 3 by position in the reloaded list would book the 15.00 under a different
  // method.
  ASSERT_EQ(remoteOptions.paymentMethods[0].PaymentMethodId, 2);
  card->SpeedButton_SaveClick();
  ASSERT_TRUE(card->wasSaved());
  EXPECT_EQ(payments(card->getTransactionId()), (std::vector<std::string>{"2:3:15.00"}));
}

TEST_F(TransactionSaveTest, AFailureInTheMiddleWritesNothingAndASecondSaveSucceeds) {
  const int transactionsBefore = count("transactions");
  const int paymentsBefore = count("InvoicePayments");
  // The condition counts the payments already stored for the same transaction. The first insert
  // finds none and passes; the second finds one and is refused. The save therefore fails after it
  // has begun writing, which is the case where a partial result could be left behind.
  db.refuseStatementsWhen("InvoicePayments", "INSERT",
                          "(SELECT count(*) FROM \"InvoicePayments\" WHERE \"fkTransId\" = NEW.\"fkTransId\") >= 1");
  auto w = openNew(4);
  setCell(*w, 2, 1, "10");
  setCell(*w, 3, 1, "5");
  w->SpeedButton_SaveClick();
  EXPECT_FALSE(w->wasSaved());
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.last().caption, "Cannot Save Transaction");
  // The transaction row, the first payment and the invoice balance must all be back as they were,
  // which shows that they belong to one database transaction.
  EXPECT_EQ(count("transactions"), transactionsBefore);
  EXPECT_EQ(count("InvoicePayments"), paymentsBefore);
  EXPECT_EQ(balance("select OutstandingBalance from invoices where InvoiceId=3"), "15.00");
  EXPECT_TRUE(w->SpeedButton_Save->isEnabled());
  // The typed amounts stay in the grid, so the operator can press Save again without entering them
  // a second time.
  EXPECT_EQ(fromQ(w->StringGrid_Payments->item(3, 1)->text()), "5");

  // The trigger is dropped by the name refuseStatementsWhen gave it, which is built from the table
  // and the statement kind, so both must match the call above.
  db.dropTrigger("InvoicePayments", "test_refuse_when_InvoicePayments_INSERT");
  w->SpeedButton_SaveClick();
  ASSERT_TRUE(w->wasSaved());
  EXPECT_EQ(payments(w->getTransactionId()), (std::vector<std::string>{"1:3:10.00", "2:3:5.00"}));
}

// The same with the sale's new invoice, which is saved first inside the same transaction: the
// failure leaves no invoice and no receipt, and the next save writes the invoice once.
TEST_F(TransactionSaveTest, AFailedSaleWritesNoInvoiceAndTheNextSaveWritesItOnce) {
  QTemporaryDir pdfs;
  printerchoice::setTestPrinters({"Receipts"}, fromQ(pdfs.path()));
  localOptions.EPOS.receiptPrinterName = "Receipts";
  localOptions.EPOS.printReceiptsByDefault = true;
  // The editor is declared before the payment window, so it is destroyed after it. The window is
  // given a pointer to the editor and saves its invoice, so that order has to be kept.
  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  InvoiceLine line;
  line.assign("Dining table", 1.0f, Currency(30), 1, 0, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  editor.addLine(line, false);
  // The totals are brought up to date before the balance due is read further down; that balance
  // decides the amounts typed into the grid.
  editor.refreshLinesAndTotals(false);
  editor.Frame_AddressPicker_InvoiceAddress->setAddressId(2);
  editor.Frame_AddressPicker_CustomerAddress->setAddressId(2);
  TForm_TransactionEdit w;
  w.editForInvoiceEditor(&editor);
  w.show();
  const Currency due = editor.getBalanceDue();
  // The payment is split because the trigger lets the first row through and refuses the second. If
  // 30.00 were due, 29.00 would go to cash and 1.00 to card; a single payment would never reach
  // the refusal.
  setCell(w, 2, 1, formatCurrencyPlain(due - Currency(1)));
  setCell(w, 3, 1, "1");
  const int invoicesBefore = count("invoices");
  const int linesBefore = count("InvoiceLines");
  db.refuseStatementsWhen("InvoicePayments", "INSERT",
                          "(SELECT count(*) FROM \"InvoicePayments\" WHERE \"fkTransId\" = NEW.\"fkTransId\") >= 1");
  w.SpeedButton_SaveClick();
  EXPECT_FALSE(w.wasSaved());
  EXPECT_EQ(count("invoices"), invoicesBefore);
  EXPECT_EQ(count("InvoiceLines"), linesBefore);
  // The editor must also forget the id it was given during the failed save. If it kept one, the
  // next save would take the invoice as already stored, although its row was rolled back.
  EXPECT_EQ(editor.getSavedInvoiceId(), -1);
  EXPECT_TRUE(QDir(pdfs.path()).entryList({"*.pdf"}).isEmpty());

  db.dropTrigger("InvoicePayments", "test_refuse_when_InvoicePayments_INSERT");
  w.SpeedButton_SaveClick();
  ASSERT_TRUE(w.wasSaved());
  EXPECT_EQ(count("invoices"), invoicesBefore + 1);
  const int invoiceId = editor.getSavedInvoiceId();
  EXPECT_EQ(number("select max(InvoiceId) from invoices"), invoiceId);
  EXPECT_EQ(payments(w.getTransactionId()),
            (std::vector<std::string>{"1:" + std::to_string(invoiceId) + ":" + formatCurrencyPlain(due - Currency(1)),
                                      "2:" + std::to_string(invoiceId) + ":1.00"}));
  // One receipt in total: the failed attempt printed nothing, and the successful one printed once.
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 1);
}

TEST_F(TransactionSaveTest, AddingToCredit) {
  const int creditRowsBefore = count("CreditTransactions");
  // Refusals in order.
  auto none = openNew(remoteOptions.NoAddressId);
  setCell(*none, 2, 1, "5");
  expectEposMessage(driver, "No Contact", "Cannot add to credit because no contact is associated with this transaction.");
  none->Button_AddToCreditClick();
  // This window stays open through the later steps. It is refused here for its missing description
  // and is used again below, once a description has been entered.
  auto w = openNew(2);
  setCell(*w, 2, 1, "5");
  expectEposMessage(driver, "Description Required",
                    "Cannot add to credit because no transaction description is entered.  Enter a description and try "
                    "again.");
  w->Button_AddToCreditClick();
  // No contact can be found for address id 987, so the description is filled in to get past the
  // earlier check and reach the lookup of the contact.
  auto gone = openNew(987);
  setCell(*gone, 2, 1, "5");
  gone->DBEdit_TransDescription->setText("x");
  expectEposMessage(driver, "Cannot Add to Credit",
                    "Unable to locate contact record.  The contact may have been removed by another user.");
  gone->Button_AddToCreditClick();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(count("CreditTransactions"), creditRowsBefore) << "a refusal writes no credit";

  // Two presses, two rows of 5.00 each, dated today; the description stored as typed.
  const int contactId = number("select fkContactId from addresses where AddressId=2");
  const std::string contact = std::to_string(contactId);
  // coalesce turns the null that max gives on an empty table into 0, so the later query for newer
  // rows works whether or not credit rows existed before.
  const int lastRowBefore = number("select coalesce(max(CreditTransactionId), 0) from CreditTransactions");
  const Currency balanceBefore = calcCreditBalance(contactId);
  // The apostrophe would end an SQL text literal early if the description were pasted into the
  // statement as it is. Reading back the identical text shows that both kinds of quote survive.
  const std::string description = "O'Brien's \"spare\" change";
  w->DBEdit_TransDescription->setText(toQ(description));
  expectEposMessage(driver, "Added to Credit", "Non invoiced funds added to credit.");
  expectEposMessage(driver, "Added to Credit", "Non invoiced funds added to credit.");
  // The date is taken before and after the presses, so a run that passes midnight still finds each
  // row dated on one of the two days.
  const DateTime dayBefore = DateTime::now().date();
  w->Button_AddToCreditClick();
  // The first press leaves the amount in the grid, so a second press books the same 5.00 again as
  // a row of its own.
  w->Button_AddToCreditClick();
  const DateTime dayAfter = DateTime::now().date();
  EXPECT_EQ(driver.pending(), 0u);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select fkContactId, InAmount, OutAmount, TransactionDate, TransactionDescription from CreditTransactions "
          "where CreditTransactionId>" + std::to_string(lastRowBefore) + " order by CreditTransactionId"));
  int rows = 0;
  for (; !ds.eof(); ds.next(), ++rows) {
    EXPECT_EQ(ds.field(0).asInteger(), contactId);
    EXPECT_EQ(formatCurrencyPlain(ds.field(1).asCurrency()), "5.00");
    EXPECT_EQ(formatCurrencyPlain(ds.field(2).asCurrency()), "0.00");
    const DateTime day = ds.field(3).asDateTime();
    EXPECT_TRUE(day == dayBefore || day == dayAfter) << day << " is not today (" << dayBefore << ")";
    EXPECT_EQ(ds.field(4).asString(), description);
  }
  // Counting the rows keeps the loop from passing on an empty result, and shows that neither press
  // was lost or booked twice.
  EXPECT_EQ(rows, 2);
  // The contact's balance, computed and stored, rose by exactly 10.00.
  EXPECT_EQ(formatCurrencyPlain(calcCreditBalance(contactId)), formatCurrencyPlain(balanceBefore + pounds(10)));
  EXPECT_EQ(balance("select calc_CreditBalance from contacts where ContactId=" + contact),
            formatCurrencyPlain(balanceBefore + pounds(10)));
  EXPECT_FALSE(w->wasSaved());  // the window stays open
}

// A whole sale through the real screens: the basket, the invoice editor, this window.
TEST_F(TransactionSaveTest, ATillSaleIsPaidAndStoredTogether) {
  QTemporaryDir pdfs;
  printerchoice::setTestPrinters({"Receipts"}, fromQ(pdfs.path()));
  localOptions.EPOS.receiptPrinterName = "Receipts";
  localOptions.EPOS.printReceiptsByDefault = true;
  localOptions.EPOS.printInvoicesByDefault = false;
  localOptions.EPOS.printSoldLabelsByDefault = false;
  exec("update options set ShowLogoutAfterSale=0");
  TFrame_Basket basket;
  basket.initialise(true);
  basket.clearBasket();
  basket.show();
  ASSERT_TRUE(basket.addItem(2));
  const int invoicesBefore = count("invoices");
  int transId = -1;
  // Registering the sale opens the invoice editor and the payment window one after the other
  // inside a single click, so the answers to both, and to the closing message, have to be queued
  // before that click.
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", [&transId](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    EXPECT_EQ(fromQ(w.SpeedButton_Save->text()), "Finish Sale");
    w.StringGrid_PaymentsDblClick(2, 1);  // the balance in cash
    click(d, "SpeedButton_Save");
    EXPECT_TRUE(w.wasSaved());
    // The id is copied out while the payment window still exists. It starts at -1, so the check
    // that it is above 0 also fails if this step never ran.
    transId = w.getTransactionId();
  });
  expectEposMessage(driver, "", "Sale completed successfully");
  click(basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_GT(transId, 0);
  EXPECT_EQ(count("invoices"), invoicesBefore + 1);
  const int invoiceId = number("select max(InvoiceId) from invoices");
  const std::vector<std::string> rows = payments(transId);
  ASSERT_EQ(rows.size(), 1u);
  // rfind with position 0 tests whether the row starts with cash and the new invoice's id. The
  // amount is left open here; the zero balance checked next shows that it was the right one.
  EXPECT_EQ(rows[0].rfind("1:" + std::to_string(invoiceId) + ":", 0), 0u);
  EXPECT_EQ(balance("select OutstandingBalance from invoices where InvoiceId=" + std::to_string(invoiceId)), "0.00");
  EXPECT_EQ(basket.getLineCount(), 0);
  const QStringList printed = QDir(pdfs.path()).entryList({"*.pdf"});
  ASSERT_EQ(printed.size(), 1);
  const std::string text = pdfText(pdfs.path() + "/" + printed[0]);
  // The receipt must carry the number stored with the transaction, printed with a T in front, and
  // not the internal TransId.
  EXPECT_TRUE(contains(text, "T" + std::to_string(number("select TransNumber from transactions where TransId=" +
                                                          std::to_string(transId)))))
      << text;
}

TEST_F(TransactionSaveTest, BothContactsTotalsFollowUnderPreferCustomerAddress) {
  // 504 (id 6) is addressed to address 3 and its customer is at address 2.
  remoteOptions.PreferCustomerAddressForTransactions = true;
  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  editor.Frame_AddressPicker_InvoiceAddress->setAddressId(3);
  editor.Frame_AddressPicker_CustomerAddress->setAddressId(2);
  TForm_TransactionEdit w;
  w.editForInvoiceEditor(&editor);
  // With the option on, the window takes the contact of the customer's address, 2, and not that of
  // the invoice address, 3.
  ASSERT_EQ(w.getContactId(), number("select fkContactId from addresses where AddressId=2"));
  // The customer's address lists no invoice of 504's: pay 504 by an existing transaction instead.
  auto other = openNew(3);
  setCell(*other, 2, 1, "18");
  other->SpeedButton_SaveClick();
  ASSERT_TRUE(other->wasSaved());
  EXPECT_EQ(balance("select calc_TotalOutstanding from contacts where ContactId in (select fkContactId from addresses "
                    "where AddressId=3)"),
            "0.00");

  // A transaction of the customer's address paying 504: both contacts are brought up to date.
  exec("update invoices set OutstandingBalance=18 where InvoiceId=6");
  // A total of 99 is deliberately wrong for both contacts. A contact that the save fails to
  // recalculate keeps the 99 and is caught by the comparison at the end.
  exec("update contacts set calc_TotalOutstanding=99 where ContactId in (select fkContactId from addresses where "
       "AddressId in (2, 3))");
  // The saved transaction is rebuilt as one that belongs to address 2 but is linked to invoice 6
  // of address 3, with nothing paid yet. Opening it then puts that invoice in column 1, and paying
  // it affects two contacts.
  exec("delete from InvoicePayments where fkTransId=" + std::to_string(other->getTransactionId()));
  exec("update transactions set fkAddressId=2 where TransId=" + std::to_string(other->getTransactionId()));
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (6, -1, 0, " +
       std::to_string(other->getTransactionId()) + ")");
  auto again = openExisting(other->getTransactionId());
  setCell(*again, 2, 1, "18");
  again->SpeedButton_SaveClick();
  ASSERT_TRUE(again->wasSaved());
  EXPECT_EQ(balance("select OutstandingBalance from invoices where InvoiceId=6"), "0.00");
  for (const int addressId : {2, 3}) {
    const int contactId = number("select fkContactId from addresses where AddressId=" + std::to_string(addressId));
    SCOPED_TRACE(addressId);
    // The stored total is compared with a fresh sum over the invoices addressed to the contact, so
    // the test does not depend on what else the demo data holds for either of them.
    EXPECT_EQ(balance("select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(contactId)),
              balance("select sum(OutstandingBalance) from invoices where fkInvoiceAddressId in (select AddressId from "
                      "addresses where fkContactId=" + std::to_string(contactId) + ")"));
  }
}

// Two workstations saving new transactions at once.
TEST(TransactionSaveWorker, SaveTransactions) {
  // This body is meant for the processes started by the test below. In an ordinary run of the
  // whole program it skips itself.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by TransactionSaveTest.TwoProcessesSaveWithTwoNumbers";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()));
  databaseConnection_t profile;
  profile.locationId = 2;
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;
  resetSystemPlaceholderIds();
  ASSERT_TRUE(loadServerOptions());
  vatHelpers::getDefaultVatCodeId();
  ASSERT_TRUE(currentOperator.login("1234"));
  remoteOptions.AutomaticPaymentMethod = false;
  const std::string name = testsupport::workerName();
  // Each worker prints to a printer named after itself, so the two can share one folder without
  // overwriting each other's files, and the parent can tell whose receipt is whose.
  printerchoice::setTestPrinters({"R" + name}, testsupport::workerSetting("pdfs").toStdString());
  localOptions.EPOS.receiptPrinterName = "R" + name;
  localOptions.EPOS.printReceiptsByDefault = true;
  TForm_TransactionEdit::setStatementPrinter({});  // one receipt per save, no statement
  // Both workers finish their slow preparation first and then wait for the signal, so that their
  // saves overlap as far as possible.
  testsupport::workerReadyWaitForGo();
  for (int i = 0; i < 5; ++i) {
    TForm_TransactionEdit w;
    w.newForAddress(2);
    w.StringGrid_Payments->item(2, 1)->setText("1");
    w.StringGrid_Payments->setCurrentCell(2, 1);
    w.StringGrid_PaymentsKeyUp();
    w.SpeedButton_SaveClick();
    ASSERT_TRUE(w.wasSaved());
    // The parent reads these lines back, so the order of the fields matters: the word "saved",
    // then the transaction id, then its number.
    std::printf("saved %d %d\n", w.getTransactionId(), w.getSavedTransNumber());
  }
  std::fflush(stdout);
  printerchoice::setTestPrinters({}, "");
  module.closeDatabase();
}

TEST_F(TransactionSaveTest, TwoProcessesSaveWithTwoNumbers) {
  QTemporaryDir pdfs;
  const auto runs = testsupport::runWorkers("TransactionSaveWorker.SaveTransactions", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))},
                                             {"pdfs", pdfs.path()}});
  // A set keeps equal numbers once, so a number handed out to both workers shows up as a count
  // below 10 at the end.
  std::set<int> numbers;
  for (const auto& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const auto lines = testsupport::workerLines(run, "saved");
    ASSERT_EQ(lines.size(), 5u) << run.output.toStdString();
    int job = 0;
    for (const QStringList& words : lines) {
      const int transId = words[1].toInt();
      const int saved = words[2].toInt();
      numbers.insert(saved);
      EXPECT_EQ(number("select TransNumber from transactions where TransId=" + std::to_string(transId)), saved);
      // Each receipt shows its own transaction's number.
      const QString file = pdfs.path() + "/R" + toQ(run.name) + "-" + QString::number(++job) + ".pdf";
      // The character after the number is part of the search, because a bare "T12" would also be
      // found in "T123".
      EXPECT_TRUE(contains(pdfText(file), "T" + std::to_string(saved) + "\n") ||
                  contains(pdfText(file), "T" + std::to_string(saved) + " "))
          << fromQ(file);
    }
  }
  // Two workers with five saves each must give ten different numbers.
  EXPECT_EQ(numbers.size(), 10u);
}

}  // namespace
