// The payment transaction editor on the offscreen platform: its opening in the three ways, the
// grid of invoices by payment methods, the status line, the address panel and the sale's seam,
// on the demo database (invoice 504 of address 3 owes £18.00; 501 of address 4 owes £15.00).
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "invoices/invoiceeditor.h"
#include "invoices/saletransactioneditor.h"
#include "shell/mainwindow.h"
#include "shell/scanrouter.h"
#include "till/tillsection.h"
#include "till/transactionedit.h"
#include "tillfixture.h"
#include "ui/scripthost.h"
#include "ui/sections.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;
using transactions::PaymentStatus;

namespace {

Currency pounds(double value) { return Currency::fromDouble(value); }

TEST(PaymentStatusText, TextsAndColoursFollowTheTotals) {
  // The difference between balance due and invoices paid picks the first part of the message: 30 -
  // 10 gives "UNDERPAID £20.00", and -15 paid against -10 due gives "OVER REFUNDED £5.00". The
  // total picks the last part: above zero the customer pays, below zero the shop refunds. The
  // total includes the non-invoiced funds, as in 20 + 5 = 25.
  struct Case {
    const char* name;
    bool hasInvoices;
    double balanceDue, invoicesPaid, nonInvoiced, total;
    // Tells an empty grid from amounts that cancel out. Plus and minus five total 0 like an empty
    // grid, but the message is "NO FUNDS DUE" and not "GRID IS EMPTY".
    bool anyAmount;
    const char* message;
    PaymentStatus::Colour panel;
    const char* paidText;
  } cases[] = {
      {"match", true, 20, 20, 0, 20, true, "  INVOICE PAYMENTS MATCH BALANCE | CUSTOMER TO PAY £20.00 |",
       PaymentStatus::Colour::Green, " PAID: £20.00"},
      {"underpaid", true, 30, 10, 0, 10, true, "  INVOICES UNDERPAID £20.00 | CUSTOMER TO PAY £10.00 |",
       PaymentStatus::Colour::Red, " PAID: £10.00"},
      {"refund due, nothing entered", true, -10, 0, 0, 0, false,
       "  INVOICES UNDER REFUNDED: £10.00 | GRID IS EMPTY - ENTER PAYMENTS IN GRID ABOVE  |",
       PaymentStatus::Colour::Red, " PAID: £0.00"},
      {"over refunded", true, -10, -15, 0, -15, true, "  INVOICES OVER REFUNDED £5.00 | REFUND £15.00 TO CUSTOMER |",
       PaymentStatus::Colour::Red, " REFUNDED: £15.00"},
      {"overpaid", true, 10, 12, 0, 12, true, "  INVOICES OVERPAID: £2.00 | CUSTOMER TO PAY £12.00 |",
       PaymentStatus::Colour::Red, " PAID: £12.00"},
      {"extra beside a match", true, 20, 20, 5, 25, true,
       "  INVOICE PAYMENTS MATCH BALANCE | EXTRA: £5.00 | CUSTOMER TO PAY £25.00 |", PaymentStatus::Colour::Green,
       " PAID: £25.00"},
      {"plus and minus five", false, 0, 0, 0, 0, true, "   | NO FUNDS DUE  |", PaymentStatus::Colour::Unchanged,
       " PAID: £0.00"},
      {"refund without invoices", false, 0, 0, -7.5, -7.5, true, "   | REFUND £7.50 TO CUSTOMER |",
       PaymentStatus::Colour::Unchanged, " REFUNDED: £7.50"},
      {"empty grid", false, 0, 0, 0, 0, false, "   | GRID IS EMPTY - ENTER PAYMENTS IN GRID ABOVE  |",
       PaymentStatus::Colour::Unchanged, " PAID: £0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaymentStatus s = transactions::describePaymentStatus(c.hasInvoices, pounds(c.balanceDue),
                                                                pounds(c.invoicesPaid), pounds(c.nonInvoiced),
                                                                pounds(c.total), c.anyAmount);
    EXPECT_EQ(s.message, c.message);
    // Without invoices there is nothing to match, so the expected colour is Unchanged, neither
    // green nor red.
    EXPECT_EQ(s.panel, c.panel);
    EXPECT_EQ(s.paidText, c.paidText);
    EXPECT_EQ(s.refunded, c.total < 0);
  }
}

class TransactionEditTest : public TransactionWindowTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // All three print options are on, so a print choice that a window reports as off was turned
    // off by the window and not by the settings.
    localOptions.EPOS.printReceiptsByDefault = true;
    localOptions.EPOS.printInvoicesByDefault = true;
    localOptions.EPOS.printSoldLabelsByDefault = true;
  }
  void TearDown() override {
    // The opener is static and shared by all windows. It is cleared because a test may have set
    // one that refers to its own local variables.
    TForm_TransactionEdit::setContactEditorOpener({});
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }
  // A failed query and one without rows both give an empty string.
  std::string text(const std::string& sql) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return {};
    return ds.field(0).asString();
  }
  // A stored invoice of that address, total and balance; returns its id.
  int addInvoice(int number, int addressId, double total, double balance, const std::string& date = "2025-04-01 10:00:00") {
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" +
         std::to_string(number) + ", '" + date + "', " + std::to_string(addressId) + ", " + std::to_string(addressId) +
         ", 1, 1, " + std::to_string(total) + ", " + std::to_string(balance) + ")");
    return number_("select InvoiceId from invoices where InvoiceNumber=" + std::to_string(number));
  }
  // The one date is stored as the transaction's date and as its added and edited dates, so a
  // transaction made for yesterday is from yesterday in each of them.
  int addTransaction(int number, int addressId, const std::string& date) {
    exec("insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId, TransAddedByOperatorId, "
         "TransAddedDate, TransEditedByOperatorId, TransEditedDate) values (" +
         std::to_string(number) + ", '" + date + "', 1, " + std::to_string(addressId) + ", 1, '" + date + "', 1, '" +
         date + "')");
    return number_("select TransId from transactions where TransNumber=" + std::to_string(number));
  }
  // Writes the payment row alone. The invoice's OutstandingBalance is not touched, so the caller
  // has to pass addInvoice a balance that already fits the payments.
  void addPayment(int transId, int invoiceId, int methodId, double amount) {
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
         std::to_string(invoiceId) + ", " + std::to_string(methodId) + ", " + std::to_string(amount) + ", " +
         std::to_string(transId) + ")");
  }
  // In addInvoice and addTransaction the parameter "number" hides the free function of that name,
  // so they reach it through this one.
  static int number_(const std::string& sql) { return number(sql); }
  static std::string cell(TForm_TransactionEdit& w, int row, int column) {
    QTableWidgetItem* item = w.StringGrid_Payments->item(row, column);
    return item ? fromQ(item->text()) : "<none>";
  }
  static std::string caption(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return fromQ(l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return fromQ(b->text());
    return {};
  }
  // The row here counts payment methods from 0, without the two top rows of the grid: grid row 2
  // is amounts row 0. A row outside the list throws instead of reading past its end.
  static std::string amount(const invoiceData_t& column, int row) {
    return formatCurrencyPlain(column.amounts.at(static_cast<size_t>(row)));
  }
  // Types into a grid cell key by key, as the operator does.
  static void typeIntoCell(TForm_TransactionEdit& w, int row, int column, const QString& keys) {
    w.StringGrid_Payments->setCurrentCell(row, column);
    w.StringGrid_Payments->setFocus();
    auto openEditor = [&w]() -> QLineEdit* {
      // Asks for a visible editor, since one from an earlier cell may still be a hidden child of
      // the grid.
      for (QLineEdit* e : w.StringGrid_Payments->findChildren<QLineEdit*>("InplaceEdit_Payments"))
        if (e->isVisible()) return e;
      return nullptr;
    };
    for (QChar ch : keys) {
      // The editor is looked up again for each key. The first key goes to the grid and opens the
      // editor in the cell; the following keys have to go to that editor.
      QLineEdit* editor = openEditor();
      QTest::keyClick(editor ? static_cast<QWidget*>(editor) : w.StringGrid_Payments, ch.toLatin1());
    }
    // Leaving the cell ends its editing.
    if (QLineEdit* editor = openEditor()) QTest::keyClick(editor, Qt::Key_Return);
  }
};

TEST_F(TransactionEditTest, ANewTransactionWithoutOutstandingInvoicesHasOnlyTheNonInvoicedColumn) {
  auto w = openNew(2);  // its invoice 500 is paid
  EXPECT_EQ(fromQ(w->windowTitle()), "New Payment Transaction");
  EXPECT_EQ(w->size(), QSize(984, 701));
  // The non-invoiced column is an entry of the same list as the invoices, marked by inUse being
  // false and by the id NoInvoiceId. It stays when there is no invoice to show.
  ASSERT_EQ(w->getInvoices().size(), 1u);
  EXPECT_FALSE(w->getInvoices()[0].inUse);
  EXPECT_EQ(w->getInvoices()[0].invoiceId, remoteOptions.NoInvoiceId);
  // Column 0 holds the names of the payment methods, so the grid has one column more than the list
  // has entries. Its two extra rows are the heading and the paid row.
  EXPECT_EQ(w->StringGrid_Payments->columnCount(), 2);
  EXPECT_EQ(w->StringGrid_Payments->rowCount(), getPaymentMethodCount() + 2);
  EXPECT_EQ(w->StringGrid_Payments->rowHeight(0), 32);
  EXPECT_EQ(w->StringGrid_Payments->rowHeight(2), 19);
  EXPECT_EQ(w->StringGrid_Payments->columnWidth(1), 140);
  EXPECT_EQ(cell(*w, 0, 1), "Non-invoiced funds");
  EXPECT_EQ(cell(*w, 2, 0), "Cash");
  EXPECT_EQ(cell(*w, 0, 0), "");
  EXPECT_TRUE(w->Panel_TotalDue->isHidden());
  EXPECT_TRUE(w->EPOS_Frame_Checkbox_PrintInvoice->isHidden());
  EXPECT_TRUE(w->EPOS_Frame_Checkbox_PrintSoldLabels->isHidden());
  // The print options are on in SetUp, yet a payment without a sale has no new invoice or sold
  // labels to print, so both read as off.
  EXPECT_FALSE(w->getPrintInvoice());
  EXPECT_FALSE(w->getPrintSoldLabels());
  EXPECT_TRUE(w->getPrintReceipt());
  EXPECT_EQ(caption(w->Panel_PaidMessage), "   | GRID IS EMPTY - ENTER PAYMENTS IN GRID ABOVE  |");
  EXPECT_EQ(fromQ(w->StatusBar1->currentMessage()), "New Transaction");
  EXPECT_EQ(caption(w->SpeedButton_Save), "Save");
  EXPECT_TRUE(w->Panel_ImportantMessage->isHidden());
  EXPECT_TRUE(w->DBEdit_TransDescription->isHidden());
  EXPECT_EQ(w->DBLookupComboBox_TransLocation->currentData().toInt(), 2);
  EXPECT_EQ(fromQ(w->Memo_PaymentsHelp->toPlainText()),
            "Enter the amounts paid by the customer using each payment method into the grid above.");
  // The fixed captions.
  EXPECT_EQ(caption(w->Label_TransDate), "Transaction Date");
  EXPECT_EQ(caption(w->Label_TransLocation), "Transaction Location");
  EXPECT_EQ(caption(w->Label_PrintTillReceipt), "Print Receipt");
  EXPECT_EQ(caption(w->Label_PrintInvoice), "Print Invoice(s)");
  EXPECT_EQ(caption(w->Label_ChangeAddress), "Change Address...");
  EXPECT_EQ(caption(w->Button_AddToCredit), "Add non-invoiced funds to credit");
  EXPECT_EQ(fromQ(w->SpeedButton_ViewContact->toolTip()), "View Contact");
}

TEST_F(TransactionEditTest, OutstandingInvoicesOfTheAddressComeNewestFirstAndArePaidAutomatically) {
  // Total 40 but balance 30: the sums below then show that the open balance is asked for and not
  // the invoice total, 30 + 18 = 48.
  addInvoice(510, 3, 40, 30);
  auto w = openNew(3);
  // Two invoices and the non-invoiced column after them.
  ASSERT_EQ(w->getInvoices().size(), 3u);
  EXPECT_EQ(w->getInvoices()[0].invoiceNumber, 510);
  EXPECT_EQ(w->getInvoices()[1].invoiceNumber, 504);
  EXPECT_EQ(cell(*w, 0, 1), "Inv 510 01/04/2025");
  EXPECT_EQ(caption(w->Panel_ImportantMessage), "This contact has outstanding invoices which have been added to the total due.");
  EXPECT_FALSE(w->Panel_ImportantMessage->isHidden());
  EXPECT_EQ(caption(w->Panel_TotalDue), " Balance Due: £48.00");
  // The default method (cash, the first row) takes each balance.
  EXPECT_EQ(amount(w->getInvoices()[0], 0), "30.00");
  EXPECT_EQ(amount(w->getInvoices()[1], 0), "18.00");
  EXPECT_EQ(cell(*w, 2, 1), "30.00");
  // Row 1 shows what is paid on each invoice, above the rows of the payment methods.
  EXPECT_EQ(cell(*w, 1, 2), "Paid: £18.00");
  EXPECT_EQ(caption(w->Panel_PaidMessage), "  INVOICE PAYMENTS MATCH BALANCE | CUSTOMER TO PAY £48.00 |");
  // The pixel is taken near the corner, where the caption's text does not cover the background.
  EXPECT_EQ(w->Panel_PaidMessage->grab().toImage().pixelColor(2, 2), QColor(0, 128, 0));
  EXPECT_EQ(w->cellBackground(1, 1), QColor(0, 128, 0));
  EXPECT_EQ(caption(w->Panel_TotalPaid), " PAID: £48.00");
  ASSERT_EQ(w->ListView_PaymentMethodsSummary->topLevelItemCount(), 1);
  EXPECT_EQ(fromQ(w->ListView_PaymentMethodsSummary->topLevelItem(0)->text(1)), "£48.00");
  EXPECT_TRUE(w->EPOS_Frame_Checkbox_PrintInvoice->isHidden());

  // With the default method not loaded, the first row takes them.
  remoteOptions.DefaultPaymentMethodId = 99;
  // Moves the second method to the front by copying it there and erasing the original, which the
  // insertion has pushed to index 2: Cash, Card becomes Card, Cash, Card and then Card, Cash.
  remoteOptions.paymentMethods.insert(remoteOptions.paymentMethods.begin(), remoteOptions.paymentMethods[1]);
  remoteOptions.paymentMethods.erase(remoteOptions.paymentMethods.begin() + 2);
  auto card = openNew(3);
  EXPECT_EQ(cell(*card, 2, 0), "Card");
  EXPECT_EQ(amount(card->getInvoices()[1], 0), "18.00");
}

TEST_F(TransactionEditTest, AnExistingTransactionShowsTheBalanceBeforeItAndItsOwnSplit) {
  // A £20.00 invoice paid in full: £15.00 cash, £5.00 card, and the zero link row of method -1.
  const int invoiceId = addInvoice(520, 4, 20, 0);
  const int transId = addTransaction(900, 4, "2025-04-02 09:15:00");
  addPayment(transId, invoiceId, 1, 15);
  addPayment(transId, invoiceId, 2, 5);
  // The row of method -1 has no row in the grid. It must neither disturb the split nor change the
  // sums.
  addPayment(transId, invoiceId, -1, 0);
  // A payment on NoInvoiceId is money without an invoice. It belongs in the last column, at index
  // 2 for method 3, and counts as the extra of £2.50 in the message.
  addPayment(transId, remoteOptions.NoInvoiceId, 3, 2.5);
  auto w = openExisting(transId);
  EXPECT_EQ(fromQ(w->windowTitle()), "Editing Payment Transaction 900");
  EXPECT_EQ(w->DateTimePicker_TransDate->date(), QDate(2025, 4, 2));
  // An existing transaction lists the invoices it paid, not the open ones of its address as a new
  // transaction does.
  ASSERT_EQ(w->getInvoices().size(), 2u);  // 501 of the same address is not part of it
  const invoiceData_t& invoice = w->getInvoices()[0];
  EXPECT_EQ(formatCurrency(invoice.outstandingBalance, true), "£20.00");
  // Automatic payments leave the stored split alone.
  EXPECT_EQ(amount(invoice, 0), "15.00");
  EXPECT_EQ(amount(invoice, 1), "5.00");
  EXPECT_EQ(amount(w->getInvoices()[1], 2), "2.50");
  EXPECT_EQ(caption(w->Panel_PaidMessage),
            "  INVOICE PAYMENTS MATCH BALANCE | EXTRA: £2.50 | CUSTOMER TO PAY £22.50 |");
  EXPECT_EQ(caption(w->SpeedButton_Save), "Save");
  EXPECT_NE(fromQ(w->StatusBar1->currentMessage()), "New Transaction");
  EXPECT_FALSE(w->DBEdit_TransDescription->isHidden());
  EXPECT_FALSE(w->Button_AddToCredit->isHidden());
  EXPECT_TRUE(w->Panel_ImportantMessage->isHidden());
}

TEST_F(TransactionEditTest, AnOperatorAllowedOnlyTodaysTransactionsSeesYesterdaysReadOnly) {
  const std::string yesterday = fromQ(QDateTime::currentDateTime().addDays(-1).toString("yyyy-MM-dd HH:mm:ss"));
  const int transId = addTransaction(901, 6, yesterday);
  // A non-invoiced payment gives the window funds that could be booked as credit, so the hidden
  // button checked below is due to the read-only state and not to an empty column.
  addPayment(transId, remoteOptions.NoInvoiceId, 1, 4);
  exec("insert into operators (OperatorName, OperatorPassword, UserLevel, EditExistingInvoices) values "
       "('Today only', '7201', 5, 2)");
  // The rule depends on the current operator, so the login has to come before the window is
  // opened.
  ASSERT_TRUE(currentOperator.login("7201"));
  auto w = openExisting(transId);
  EXPECT_EQ(caption(w->Panel_ImportantMessage),
            "This transaction is read only because it cannot be edited by the current operator.  Changes cannot be "
            "saved.");
  EXPECT_TRUE(w->SpeedButton_Save->isHidden());
  EXPECT_EQ(caption(w->SpeedButton_Cancel), "Close");
  EXPECT_TRUE(w->EPOS_Frame_Checkbox_PrintTillReceipt->isHidden());
  EXPECT_FALSE(w->StringGrid_Payments->isEnabled());
  EXPECT_FALSE(w->DBEdit_TransDescription->isEnabled());
  // The funds show, but cannot be booked as credit.
  EXPECT_FALSE(w->DBEdit_TransDescription->isHidden());
  EXPECT_TRUE(w->Button_AddToCredit->isHidden());

  // Today's transaction is editable for the same operator.
  const int today = addTransaction(902, 6, fromQ(QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")));
  auto editable = openExisting(today);
  EXPECT_FALSE(editable->SpeedButton_Save->isHidden());
  EXPECT_EQ(caption(editable->SpeedButton_Cancel), "Cancel");
}

TEST_F(TransactionEditTest, AnInvoicedTransactionWithoutAnAddressMustBePaidInFull) {
  remoteOptions.RequirePaymentForInvoicedTransactionsWithNoAddress = true;
  const int transId = addTransaction(903, remoteOptions.NoAddressId, "2025-04-03 12:00:00");
  // The payment on an invoice is what makes this an invoiced transaction; the rule asks for that
  // together with the missing address.
  addPayment(transId, 5, 1, 4);
  auto w = openExisting(transId);
  EXPECT_EQ(caption(w->Panel_ImportantMessage),
            "No contact is linked to this invoiced transaction.  Payment must be made in full.");
  EXPECT_EQ(caption(w->Label_Contact), " No contact has been specified for this transaction");
  EXPECT_TRUE(w->SpeedButton_ViewContact->isHidden());
}

TEST_F(TransactionEditTest, TypingReadsTheCellAndANonAmountMarksIt) {
  auto w = openNew(2);
  const int nonInvoiced = 1;
  typeIntoCell(*w, 2, nonInvoiced, ".50");
  EXPECT_EQ(amount(w->getInvoices()[0], 0), "0.50");
  EXPECT_EQ(caption(w->Panel_PaidMessage), "   | CUSTOMER TO PAY £0.50 |");
  EXPECT_TRUE(boxes.empty());
  // The description was hidden in the empty window; entering non-invoiced funds brings it up.
  EXPECT_FALSE(w->DBEdit_TransDescription->isHidden());

  // Letters are discarded.
  typeIntoCell(*w, 3, nonInvoiced, "2x5");
  EXPECT_EQ(amount(w->getInvoices()[0], 1), "25.00");

  // What reads and what does not, cell texts as pasted.
  struct Case {
    const char* text;
    const char* amount;
    // True where the text cannot be read as an amount. The cell is then marked and the last amount
    // that could be read stays in force. A lone "-", a lone "." and an empty cell are no error and
    // count as 0.00, so an amount that is just being started is not marked.
    bool marked;
  } cases[] = {{"1,234.50", "1234.50", false}, {"£1,234.50", "1234.50", false}, {"-", "0.00", false},
               {".", "0.00", false},            {"", "0.00", false},           {"1.2.3", "7.00", true},
               {"12-3", "7.00", true},          {"-4", "-4.00", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Every case starts from a readable 7. A result of 7.00 for "1.2.3" then shows that the
    // earlier amount was kept, while 0.00 for "-" shows that it was replaced.
    w->StringGrid_Payments->item(4, nonInvoiced)->setText("7");
    w->StringGrid_Payments->setCurrentCell(4, nonInvoiced);
    w->StringGrid_PaymentsKeyUp();
    w->StringGrid_Payments->item(4, nonInvoiced)->setText(c.text);
    w->StringGrid_PaymentsKeyUp();
    EXPECT_EQ(amount(w->getInvoices()[0], 2), c.amount);
    // Marked cells are named as column and row, the reverse of item(row, column); cellBackground
    // takes its arguments in the same order.
    EXPECT_EQ(w->markedCells().count({nonInvoiced, 4}) == 1, c.marked);
    EXPECT_EQ(w->cellBackground(nonInvoiced, 4) != QColor(255, 255, 225), c.marked);
  }
  // The total did not move for the marked text: 0.50 + 25.00 + 7.00.
  w->StringGrid_Payments->item(4, nonInvoiced)->setText("7");
  w->StringGrid_PaymentsKeyUp();
  w->StringGrid_Payments->item(4, nonInvoiced)->setText("1.2.3");
  w->StringGrid_PaymentsKeyUp();
  EXPECT_EQ(caption(w->Panel_TotalPaid), " PAID: £32.50");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TransactionEditTest, DoubleClickPaysTheBalanceByTheClickedMethodOnlyOnInvoiceColumns) {
  auto w = openNew(3);  // 504 owes £18.00, put in the cash row automatically
  // The arguments are row and column. The whole balance goes to the clicked method and the other
  // method of that invoice is emptied: its amount becomes 0.00 and its cell blank.
  w->StringGrid_PaymentsDblClick(3, 1);  // card
  EXPECT_EQ(amount(w->getInvoices()[0], 0), "0.00");
  EXPECT_EQ(amount(w->getInvoices()[0], 1), "18.00");
  EXPECT_EQ(cell(*w, 2, 1), "");
  EXPECT_EQ(cell(*w, 3, 1), "18.00");

  // Column 2 is the non-invoiced one here, after invoice 504 in column 1. Its £5.00 leaves the
  // invoice matched and shows as extra: 18 + 5 = 23.
  typeIntoCell(*w, 2, 2, "5");
  const std::string before = caption(w->Panel_PaidMessage);
  EXPECT_EQ(before, "  INVOICE PAYMENTS MATCH BALANCE | EXTRA: £5.00 | CUSTOMER TO PAY £23.00 |");
  expectEposMessage(driver, "Cannot Automatically Set Amount",
                    "Payment amounts cannot be set by double-clicking in this column because it is not invoiced.  As "
                    "there is no invoice, the amount paid is determined by the values entered.");
  // The double-click is refused with a message, because without an invoice there is no balance to
  // fill in. The unchanged status line shows that no amount moved.
  w->StringGrid_PaymentsDblClick(3, 2);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(caption(w->Panel_PaidMessage), before);

  // Underpaid by card: the paid row says so on red.
  w->StringGrid_Payments->item(3, 1)->setText("10");
  w->StringGrid_Payments->setCurrentCell(3, 1);
  w->StringGrid_PaymentsKeyUp();
  EXPECT_EQ(w->cellBackground(1, 1), QColor(255, 0, 0));
  EXPECT_EQ(caption(w->Panel_PaidMessage), "  INVOICES UNDERPAID £8.00 | EXTRA: £5.00 | CUSTOMER TO PAY £15.00 |");
  // The grid draws it: the paid row of the invoice column is red, and so is the message.
  const QImage image = w->StringGrid_Payments->viewport()->grab().toImage();
  // The checks on cellBackground cover the colour that was chosen; this covers what is painted.
  // The sample is taken from the cell's top right corner to keep clear of the text.
  const QRect paidCell = w->StringGrid_Payments->visualRect(w->StringGrid_Payments->model()->index(1, 1));
  EXPECT_EQ(image.pixelColor(paidCell.right() - 2, paidCell.top() + 2), QColor(255, 0, 0));
  const QImage message = w->Panel_PaidMessage->grab().toImage();
  EXPECT_EQ(message.pixelColor(2, 2), QColor(255, 0, 0));
}

TEST_F(TransactionEditTest, EachRowKeepsItsMethodWhenTheOptionsAreReloadedInAnotherOrder) {
  auto w = openNew(3);
  w->StringGrid_PaymentsDblClick(3, 1);  // £18.00 by card
  // Moves cash back in the sort order while the window is open, as a change made at another
  // workstation would.
  exec("update PaymentMethods set SortOrder=10 where PaymentMethodId=1");
  ASSERT_TRUE(loadServerOptions());
  // Makes sure that the order really changed; otherwise the checks below would pass without
  // testing anything.
  ASSERT_NE(remoteOptions.paymentMethods[0].PaymentMethodId, 1);
  // The window keeps the methods it was opened with. If it looked its rows up in the reloaded
  // options, the £18.00 entered for card could end up with another method.
  EXPECT_EQ(w->getRowMethods()[0].PaymentMethodId, 1);
  EXPECT_EQ(w->getRowMethods()[1].PaymentMethodName, "Card");
  // Typed after the reload: grid row 2 is still cash, so the amount goes to index 0 of the
  // non-invoiced column.
  typeIntoCell(*w, 2, 2, "3");
  EXPECT_EQ(amount(w->getInvoices()[1], 0), "3.00");
  ASSERT_EQ(w->ListView_PaymentMethodsSummary->topLevelItemCount(), 2);
  EXPECT_EQ(fromQ(w->ListView_PaymentMethodsSummary->topLevelItem(0)->text(0)), "Cash");
  EXPECT_EQ(fromQ(w->ListView_PaymentMethodsSummary->topLevelItem(1)->text(0)), "Card");
  EXPECT_EQ(fromQ(w->ListView_PaymentMethodsSummary->topLevelItem(1)->text(1)), "£18.00");
}

TEST_F(TransactionEditTest, TheAddressPanel) {
  // The expected texts are read from the database, so the test follows the demo data instead of
  // repeating it.
  const std::string nameAndAddress = text("select calc_NameAndAddress from addresses where AddressId=4");
  const std::string contactNumber = text("select ContactNumber from contacts where ContactId in (select fkContactId "
                                         "from addresses where AddressId=4)");
  TForm_TransactionEdit::setContactEditorOpener({});  // the program registers the contact editor
  auto w = openNew(4);
  // rfind with position 0 checks how the caption begins; what follows the contact number is left
  // open.
  EXPECT_EQ(caption(w->Label_Contact).rfind(" " + nameAndAddress + " (" + contactNumber + " ", 0), 0u)
      << caption(w->Label_Contact);
  EXPECT_FALSE(w->SpeedButton_ViewContact->isHidden());
  EXPECT_FALSE(w->SpeedButton_ViewContact->isEnabled());  // no contact editor registered
  // Blue with an address, grey without.
  EXPECT_EQ(w->Panel_Address->grab().toImage().pixelColor(w->Panel_Address->width() - 2, 1), QColor(0, 0, 255));

  // No address has this id. The window still opens and says so in place of the address.
  auto missing = openNew(987);
  EXPECT_EQ(caption(missing->Label_Contact), " Error retreiving address details.");

  // View Contact through its opener; an address whose contact has gone is refused.
  std::vector<int> opened;
  // The opener receives the contact's id, not the address id that the window was opened with. The
  // vector outlives the windows' use of it in this test.
  TForm_TransactionEdit::setContactEditorOpener([&opened](QWidget*, int contactId) { opened.push_back(contactId); });
  auto viewed = openNew(4);
  EXPECT_TRUE(viewed->SpeedButton_ViewContact->isEnabled());
  viewed->SpeedButton_ViewContact->click();
  EXPECT_EQ(opened, (std::vector<int>{number("select fkContactId from addresses where AddressId=4")}));
  expectEposMessage(driver, "Contact Not Found", "The contact was not found in the database");
  // The handler is called directly, so the check does not depend on whether the button is enabled
  // in this window, which was opened before the opener was set.
  missing->SpeedButton_ViewContactClick();
  EXPECT_EQ(driver.pending(), 0u);

  // Change Address through the real Quick Find dialog, on a transaction without an address.
  auto none = openNew(remoteOptions.NoAddressId);
  EXPECT_EQ(caption(none->Label_Contact), " No contact has been specified for this transaction");
  EXPECT_EQ(none->Panel_Address->grab().toImage().pixelColor(1, 1), QColor(128, 128, 128));
  driver.expect("Form_AddressPicker", [&](QDialog& d) {
    auto& picker = static_cast<TForm_AddressPicker&>(d);
    EXPECT_EQ(fromQ(picker.windowTitle()), "Search for Select Transaction Address");
    picker.Edit_ContactNumber->setText(toQ(contactNumber));
    picker.FindContactNumberClick();
    ASSERT_GT(picker.ListView_Addresses->topLevelItemCount(), 0);
    picker.ListView_Addresses->setCurrentItem(picker.ListView_Addresses->topLevelItem(0));
    picker.pickHighlightedAddress();
  });
  // The caption is the control here: clicking it opens the picker, whose handler had to be
  // registered first.
  click(*none, "Label_ChangeAddress");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(caption(none->Label_Contact).rfind(" " + nameAndAddress, 0), 0u);
  EXPECT_FALSE(none->SpeedButton_ViewContact->isHidden());
  EXPECT_EQ(none->getContactId(), number("select fkContactId from addresses where AddressId=4"));
  // Address 4 owes on invoice 501, which a window opened for it would list. Changing the address
  // later leaves the single non-invoiced column, so amounts already entered are not lost.
  EXPECT_EQ(none->getInvoices().size(), 1u);  // the grid is not reloaded
}

TEST_F(TransactionEditTest, TheLoadedEventCarriesTheWindowHandle) {
  ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  // The script stores what it was given in globals, which readLoads returns as one string.
  // math.type tells an integer handle from a float, and the counter shows that the event came
  // once.
  ASSERT_TRUE(runScriptText(R"(
    loads = 0
    function onTransactionEditorLoaded(h)
      loads = loads + 1
      handle = h
      kind = math.type(h)
    end
    function readLoads() return tostring(loads) .. " " .. kind .. " " .. tostring(handle) end)"));
  auto w = openNew(2);
  std::string value;
  ASSERT_TRUE(callScriptEventString("readLoads", value));
  EXPECT_EQ(value, "1 integer " + std::to_string(getScriptWindowHandle(w.get())));
  // The handle has to lead back to the same window, otherwise a script could not use it.
  EXPECT_EQ(findControlByHandle(getScriptWindowHandle(w.get())), w.get());
  closeScripting();
}

TEST_F(TransactionEditTest, EscapeClosesTheWindowFromAnyControl) {
  auto w = openNew(2);
  w->DBEdit_TransDescription->setFocus();
  // The description field has the focus, while the key is sent to the grid, a control that handles
  // keys of its own and still has to let Escape through.
  QTest::keyClick(w->StringGrid_Payments, Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Rejected);
}

// The sale: the real invoice editor opens this window through the registered factory.
TEST_F(TransactionEditTest, ASaleOpensTheWindowOnTheNewInvoiceWithFinishSale) {
  // The invoice editor does not create the payment window itself but asks the registered factory,
  // so the registration comes before the click on "Don't Deliver".
  transactions::registerSaleTransactionEditor();
  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  InvoiceLine line;
  line.assign("Dining table", 1.0f, Currency(30), 1, 0, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  editor.addLine(line, false);
  editor.refreshLinesAndTotals(false);
  // The two addresses differ on purpose, and the option below prefers the customer's for the
  // transaction. The open invoices still come from the invoice address: 504 belongs to address 3.
  editor.Frame_AddressPicker_InvoiceAddress->setAddressId(3);
  editor.Frame_AddressPicker_CustomerAddress->setAddressId(1);
  remoteOptions.PreferCustomerAddressForTransactions = true;
  EXPECT_TRUE(editor.findChild<QPushButton*>("Button_DontDeliver")->isEnabled());
  driver.expect("TForm_TransactionEdit", [&](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    EXPECT_EQ(fromQ(w.SpeedButton_Save->text()), "Finish Sale");
    EXPECT_TRUE(w.SpeedButton_Save->isEnabled());
    ASSERT_EQ(w.getInvoices().size(), 3u);  // the new invoice, 504 of the invoice address, non-invoiced
    // The sale is not stored yet, so it carries the id -1, and its heading reads "New" with the
    // date in place of a number.
    EXPECT_EQ(w.getInvoices()[0].invoiceId, -1);
    EXPECT_EQ(cell(w, 0, 1), "New " + fromQ(editor.DateTimePicker_InvoiceDate->date().toString("dd/MM/yyyy")));
    EXPECT_EQ(w.getInvoices()[1].invoiceNumber, 504);
    // The balance due adds the open £18.00 of invoice 504 to the sale's own balance.
    EXPECT_EQ(caption(w.Panel_TotalDue), " Balance Due: " + formatCurrency(editor.getBalanceDue() + Currency(18), true));
    // Unlike a plain payment, a sale has a new invoice that can be printed, so the choice is shown
    // and follows the option set in SetUp.
    EXPECT_FALSE(w.EPOS_Frame_Checkbox_PrintInvoice->isHidden());
    EXPECT_TRUE(w.getPrintInvoice());
    // Cancelling ends the modal window, and control returns to the click that opened it.
    click(d, "SpeedButton_Cancel");
  });
  click(editor, "Button_DontDeliver");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(editor.getInvoiceId(), -1);  // not paid, not saved
}

// Through the real main window's Scan Barcode section.
TEST_F(TransactionEditTest, ATransactionBarcodeOpensTheTransaction) {
  TForm_Main form;
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Editing Payment Transaction 2");
    // One invoice and the non-invoiced column.
    EXPECT_EQ(static_cast<TForm_TransactionEdit&>(d).getInvoices().size(), 2u);
    click(d, "SpeedButton_Cancel");
  });
  routeScannedCode("TR-2", form.scanTargets);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(form.StatusBar1->panelText(3), "Opening transaction ID 2...");
  // There is no transaction with this number. The status line says so and no editor opens, which
  // the count of one shown dialog confirms for both scans together.
  routeScannedCode("TR-4711", form.scanTargets);
  EXPECT_EQ(form.StatusBar1->panelText(3), "Transaction not found");
  EXPECT_EQ(driver.shown().size(), 1u);
}

}  // namespace
