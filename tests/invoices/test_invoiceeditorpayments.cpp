// The invoice editor's refunds, credit deduction and Transactions tab on the demo database, with
// the real payment transaction editor, touch-screen messages and deduction dialog driven by their
// control names, and receipts printed into PDF on a test receipt printer. Demo invoices: 500 (id
// 2, addresses 2 and 2, £24.00 paid in full by transaction 1), 501 (id 3, address 4, £25.00 with
// £10.00 paid by transaction 2), 504 (id 6, addresses 3 and 2 of contact 2, £18.00 unpaid) and
// 499 (id 12, the office chairs, item 5, £48.00).
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "invoices/invoicedeductcredit.h"
#include "invoices/invoiceeditor.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "tests/invoices/invoicelines.h"
#include "support/workers.h"
#include "support/pdftext.h"
#include "tests/till/tillfixture.h"
#include "values/currencytext.h"

using namespace tillTest;
using invoicetest::serviceLine;
using testsupport::click;
using testsupport::ModalDriver;

namespace {

// These are InvoiceId and ItemId keys, not the numbers printed on the paper, and the two do not
// run in step: id 12 is invoice 499 while id 2 is invoice 500. loadInvoice and the SQL below take
// the ids; titles and messages show the numbers.
constexpr int kPaidInvoice = 2;      // number 500
constexpr int kPartPaidInvoice = 3;  // number 501
constexpr int kOneContactInvoice = 6;  // number 504
constexpr int kChairsInvoice = 12;   // number 499
constexpr int kChairs = 5;           // item 1003
constexpr int kCrockery = 8;         // item 1006, in stock

void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
int count(const std::string& sql) { return number(sql); }
// Expected label texts are built with the same formatter as the currency amounts elsewhere, so the
// tests do not spell out a currency symbol or its place.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }
Currency money(const std::string& sql) {
  DataSet ds;
  // A query that finds no row gives an amount no test expects. Returning zero here would let a
  // check such as "OutstandingBalance is Currency()" pass for an invoice that does not exist.
  if (!mainDatabase().selectRow(ds, sql)) return Currency(-999999);
  return ds.field(0).asCurrency();
}

using testsupport::pdfText;

void select(TForm_EditInvoice& e, std::initializer_list<int> rows) {
  // The old selection goes first, so that exactly the given rows are highlighted afterwards. Rows
  // count from 0 and must exist, because topLevelItem gives a null pointer for a row out of range
  // and it is used unchecked.
  e.ListView_Lines->clearSelection();
  for (int row : rows) e.ListView_Lines->topLevelItem(row)->setSelected(true);
}

// A new invoice selling the item, saved and paid in cash as the till saves a sale: its id.
int paidSale(int itemId) {
  TForm_EditInvoice sale;
  sale.loadInvoice(-1);
  InvoiceLine line;
  EXPECT_TRUE(line.loadFromItem(itemId));
  // The sale line carries the status its item is to take, here the configured sold status, just as
  // the refund lines later carry the refunded one.
  line.setChangeItemStatus(true);
  line.setNewItemStatusId(remoteOptions.DefaultSoldItemStatusId);
  sale.addLine(line, true);
  // Declared after the sale it is given a pointer to, so it is destroyed before it.
  TForm_TransactionEdit payment;
  payment.editForInvoiceEditor(&sale);
  payment.setPrintReceipt(false);
  payment.StringGrid_PaymentsDblClick(2, 1);
  // Saving the payment also saves the new invoice: nothing else here saves the sale, yet
  // getSavedInvoiceId below has its id. The double click before it enters the balance as cash, so
  // no amount is typed.
  payment.SpeedButton_SaveClick();
  // An EXPECT and not an ASSERT, because ASSERT macros return without a value and this function
  // returns an int. Callers that depend on the id check it themselves.
  EXPECT_TRUE(payment.wasSaved());
  return sale.getSavedInvoiceId();
}

// A line of that gross price with a fixed discount of that amount.
InvoiceLine discountedLine(const std::string& description, const char* price, const char* discount) {
  InvoiceLine line = serviceLine(description, price);
  Discount d;
  d.set(Discount::kAmount, Currency(), Currency::fromDouble(std::stod(discount)), remoteOptions.NoDiscountReasonId);
  line.setDiscount(d);
  // The totals are worked out again once the discount is in place. A price of 20 with a discount
  // of 5 gives a line total of 15.
  line.recalculate();
  return line;
}

class InvoicePaymentsTest : public TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // The options are written to the database first and then read by loadServerOptions, since the
    // program works from the loaded copy. With logout after a sale off, the same operator stays
    // logged in for the steps that follow a payment.
    exec("update options set ShowLogoutAfterSale=0, AutomaticLogoutAfterSale=0");
    exec("update weights set PATEmptyWarning=0");
    ASSERT_TRUE(loadServerOptions());
    // The print defaults are turned off so that completing a sale or refund does not print. The
    // receipt test names its own printer.
    localOptions.EPOS.printInvoicesByDefault = false;
    localOptions.EPOS.printSoldLabelsByDefault = false;
    localOptions.EPOS.printReceiptsByDefault = false;
  }
  void TearDown() override {
    // The test printers are set through a free function and outlive the test that set them. They
    // are cleared here because the temporary folder they print into is already gone when the test
    // body has ended.
    printerchoice::setTestPrinters({}, "");
    TillTest::TearDown();
  }
  std::unique_ptr<TForm_EditInvoice> open(int invoiceId) {
    // The window is handed over by unique_ptr, so a test can replace it with one opened afresh by
    // assigning to the same variable. An id of -1 opens a new invoice.
    auto e = std::make_unique<TForm_EditInvoice>();
    e->loadInvoice(invoiceId);
    return e;
  }
  // A transaction of that number on that day paying each invoice the amount by cash (method 1).
  int addTransaction(int transNumber, const char* when, std::vector<std::pair<int, const char*>> payments) {
    // The rows are written straight into the tables, past the transaction editor, and these
    // statements do not touch the invoice's stored OutstandingBalance. Tests that use this look at
    // what the window works out from the payments it reads.
    exec("insert into transactions (TransNumber, TransDate, TransDescription, fkLocationId, fkAddressId, "
         "TransAddedByOperatorId, TransAddedDate, TransEditedByOperatorId, TransEditedDate) values (" +
         std::to_string(transNumber) + ", '" + when + "', '', 2, 4, 1, '" + when + "', 1, '" + when + "')");
    // The new key is found again by its number, so the caller must pass a TransNumber that no
    // other transaction has.
    const int transId = number("select TransId from transactions where TransNumber=" + std::to_string(transNumber));
    for (const auto& [invoiceId, amount] : payments)
      exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
           std::to_string(invoiceId) + ", 1, " + amount + ", " + std::to_string(transId) + ")");
    return transId;
  }
  std::vector<std::vector<std::string>> transactionRows(const TForm_EditInvoice& e) {
    std::vector<std::vector<std::string>> rows;
    // Reads the four columns as displayed, in display order: date and time, location, amount paid
    // towards this invoice, and payment methods.
    for (int r = 0; r < e.ListView_Transactions->topLevelItemCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < 4; ++c) row.push_back(fromQ(e.ListView_Transactions->topLevelItem(r)->text(c)));
      rows.push_back(row);
    }
    return rows;
  }
  void selectTransaction(TForm_EditInvoice& e, int row) {
    e.ListView_Transactions->setCurrentItem(e.ListView_Transactions->topLevelItem(row));
  }
  // Pays the balance the window offers in cash, without a receipt.
  static void payInCash(QDialog& d) {
    auto* w = dynamic_cast<TForm_TransactionEdit*>(&d);
    // The cast fails for any other kind of dialog, which then fails the test here instead of being
    // used as a payment window. The ASSERT leaves this function only, not the test that queued it.
    ASSERT_NE(w, nullptr);
    w->setPrintReceipt(false);
    w->StringGrid_PaymentsDblClick(2, 1);
    click(d, "SpeedButton_Save");
  }
  // The tab is found by its page, so the tests depend neither on the order of the tabs nor on the
  // caption, which changes with the count.
  int tabIndex(const TForm_EditInvoice& e) const { return e.PageControl1->indexOf(e.TabSheet_Transactions); }
};

// ---- refunds ----

TEST_F(InvoicePaymentsTest, RefundAllNegatesEveryLineOnANewInvoice) {
  // The placeholder stands twice in the template to prove that each occurrence is replaced: "4x
  // Office chair" must come out as "Returned: 4x Office chair (4x Office chair), refunded".
  exec("update options set RefundedInvoiceLineText='Returned: [original_line_text] ([original_line_text]), refunded'");
  struct Case {
    bool invert;
    // The option changes the sign in which the discount is held, not the money: the price of -20
    // goes with a discount of -5.00 in one case and 5.00 in the other, and the line total is -15
    // in both.
    const char* discount;  // the refunded line's fixed discount
  } cases[] = {{false, "-5.00"}, {true, "5.00"}};
  const int chairsStatus = count("select fkItemStatusId from items where ItemId=5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invert);
    exec(std::string("update options set InvertNegativeInvoiceLineDiscounts=") + (c.invert ? "1" : "0"));
    // The option was changed in the database only, so it must be loaded again before the editor is
    // opened.
    ASSERT_TRUE(loadServerOptions());
    // Sets the stored window place to a known spot, against which the refund window's shift is
    // measured further down.
    localOptions.invoiceEditorForm = {40, 60, 1010, 780, 0};
    auto e = open(kChairsInvoice);
    // This line exists only in the open window and is not saved, so its refund below shows that
    // refunds are made from the window's current lines. It also brings in a discount and a line
    // without an item.
    e->addLine(discountedLine("Delivery", "20", "5"), true);
    // A copy of the lines, not a reference, so that it still holds the old values if the refund
    // were to change the originals.
    const std::vector<InvoiceLine> before = e->getLines();
    const int invoices = count("select count(*) from invoices");
    // The dialog has to be queued before the click: it is modal, so the click does not return
    // until the refund window has closed, and the checks in this callback run in between.
    driver.expect("TForm_EditInvoice", [&](QDialog& d) {
      auto& r = static_cast<TForm_EditInvoice&>(d);
      EXPECT_EQ(d.parentWidget(), e.get()) << "owned by the refunded invoice's window";
      EXPECT_EQ(fromQ(d.windowTitle()), "New Invoice");
      EXPECT_FALSE(r.isExistingInvoice());
      // The refund is itself a new, unsaved invoice: it offers the sale buttons to complete it and
      // no refund of its own.
      EXPECT_TRUE(r.GroupBox_Refund->isHidden());
      EXPECT_FALSE(r.Panel_SaleButtons->isHidden());
      EXPECT_EQ(r.Frame_AddressPicker_InvoiceAddress->getAddressId(), 8);
      EXPECT_EQ(r.Frame_AddressPicker_CustomerAddress->getAddressId(), 7);
      ASSERT_EQ(r.getLineCount(), 2);
      const InvoiceLine& chairs = r.getLines()[0];
      EXPECT_EQ(chairs.getDescription(), "Returned: 4x Office chair (4x Office chair), refunded");
      // The price covers all four chairs, the "4x" being part of the description only. A sale line
      // of 40 with a total of 48 therefore becomes -40 and -48.
      EXPECT_EQ(chairs.getPrice(), Currency(-40));
      EXPECT_EQ(chairs.getItemId(), kChairs);
      EXPECT_TRUE(chairs.getChangeItemStatus());
      // The line only carries the status to be set. As this refund is cancelled, the item must
      // still have its old status at the end of the loop.
      EXPECT_EQ(chairs.getNewItemStatusId(), remoteOptions.RefundedItemStatusId);
      EXPECT_EQ(chairs.getLineTotal(), Currency(-48));
      const InvoiceLine& delivery = r.getLines()[1];
      EXPECT_EQ(delivery.getDescription(), "Returned: Delivery (Delivery), refunded");
      EXPECT_EQ(delivery.getPrice(), Currency(-20));
      EXPECT_EQ(delivery.getDiscount().getAmount(), Currency::fromDouble(std::stod(c.discount)));
      EXPECT_EQ(delivery.getLineTotal(), Currency(-15)) << "the refund is less the discount given";
      EXPECT_FALSE(delivery.getChangeItemStatus()) << "a line without an item sets no status";
      // The two line totals added up: -48 for the chairs and -15 for the delivery.
      EXPECT_EQ(fromQ(r.Label_InvoiceTotal->text()), "Invoice Total: " + sign("-63.00"));
      EXPECT_EQ(r.Label_InvoiceTotal->palette().color(QPalette::WindowText), QColor(Qt::red));
      // Its first painting moves it off the first window's place, once.
      d.show();
      // The shift happens on painting, so the window must really be on screen before its position
      // means anything.
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
      d.repaint();
      // Both windows start from the stored place (40, 60), and the first painting moves this one
      // by 52 across and 12 down to (92, 72). The second repaint must leave it there, or the
      // window would creep at each painting.
      EXPECT_EQ(d.pos(), QPoint(92, 72));
      d.repaint();
      EXPECT_EQ(d.pos(), QPoint(92, 72));
      click(d, "Button_CancelSale");
    });
    click(*e, "Button_RefundAll");
    // Shows that the queued callback was used. Without this check a click that opened nothing
    // would skip all the expectations inside it and still pass.
    EXPECT_EQ(driver.pending(), 0u);
    // An ASSERT, because the loop below indexes the window's lines by the size of the earlier
    // copy.
    ASSERT_EQ(e->getLineCount(), 2) << "the refunded window is unchanged";
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(e->getLines()[i].getDescription(), before[i].getDescription());
      EXPECT_EQ(e->getLines()[i].getPrice(), before[i].getPrice());
      EXPECT_EQ(e->getLines()[i].getDiscount().getAmount(), before[i].getDiscount().getAmount());
    }
    // 48 for the chairs plus 15 for the discounted delivery.
    EXPECT_EQ(e->getInvoiceTotal(), Currency(63));
    EXPECT_EQ(count("select count(*) from invoices"), invoices);
    EXPECT_EQ(count("select fkItemStatusId from items where ItemId=5"), chairsStatus) << "the chairs, untouched";
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InvoicePaymentsTest, RefundSelectedTakesTheHighlightedLinesOnly) {
  auto e = open(kPaidInvoice);
  EXPECT_FALSE(e->GroupBox_Refund->isHidden());
  EXPECT_TRUE(e->GroupBox_Refund->isEnabled());
  // The selection is emptied explicitly, so the refusal does not depend on which line the editor
  // highlights after loading.
  e->ListView_Lines->clearSelection();
  click(*e, "Button_RefundSelected");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No lines selected.  Please highlight one or more lines or use \"Refund All\".");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_TRUE(driver.shown().empty());

  // Row 1 is the second line of invoice 500, worth 9.00 of its 24.00, so the refund must hold that
  // line alone and total -9.
  select(*e, {1});
  driver.expect("TForm_EditInvoice", [](QDialog& d) {
    auto& r = static_cast<TForm_EditInvoice&>(d);
    ASSERT_EQ(r.getLineCount(), 1);
    EXPECT_EQ(r.getLines()[0].getDescription(), "Refund for Appliance safety test");
    EXPECT_EQ(r.getInvoiceTotal(), Currency(-9));
  });
  click(*e, "Button_RefundSelected");
  EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(InvoicePaymentsTest, ARefundCompletedWithoutDeliverySavesANegativeInvoiceAndPayment) {
  auto e = open(kPaidInvoice);
  const int invoices = count("select count(*) from invoices");
  // The dialogs are queued in the order they appear: the refund window, then the payment window
  // that its button opens, then the message. All three run inside the single click on
  // Button_RefundAll.
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", payInCash);
  expectEposMessage(driver, "", "Sale completed successfully");
  click(*e, "Button_RefundAll");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(count("select count(*) from invoices"), invoices + 1);
  const int refundId = number("select max(InvoiceId) from invoices");
  EXPECT_EQ(money("select InvoiceTotal from invoices where InvoiceId=" + std::to_string(refundId)), Currency(-24));
  // The payment saved with the refund is negative as well: -24 less -24 leaves nothing
  // outstanding.
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=" + std::to_string(refundId)), Currency());
  EXPECT_EQ(money("select sum(PaymentAmount) from InvoicePayments where fkInvoiceId=" + std::to_string(refundId)),
            Currency(-24)) << "paid out to the penny";
  EXPECT_EQ(count("select count(*) from InvoiceLines where price<0 and fkInvoiceId=" + std::to_string(refundId)), 2);
  EXPECT_EQ(count("select fkInvoiceAddressId from invoices where InvoiceId=" + std::to_string(refundId)), 2);
  // The refunded invoice as it was.
  EXPECT_EQ(money("select InvoiceTotal from invoices where InvoiceId=2"), Currency(24));
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=2"), Currency());
  EXPECT_EQ(count("select count(*) from InvoiceLines where fkInvoiceId=2 and price>0"), 2);
  // The text after << is evaluated only if the expectation fails, so boxes.last() is read only
  // when there is a box.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// The refunds of the item: its lines with a negative total.
int refundLinesOf(int itemId) {
  // Counts over all invoices, whichever sale the refund belongs to. The tests expect exactly 1
  // after one refund, which relies on the item having no refund line in the demo data.
  return count("select count(*) from InvoiceLines where cLineTotal<0 and fkItemId=" + std::to_string(itemId));
}

TEST_F(InvoicePaymentsTest, RefundAllTwiceOnOnePaidSaleRefundsItOnce) {
  const int saleId = paidSale(kCrockery);
  ASSERT_GT(saleId, 0);
  const std::string sale = std::to_string(saleId);
  const Currency price = money("select InvoiceTotal from invoices where InvoiceId=" + sale);
  // The price must be above zero, or the later check that exactly this amount was given back would
  // prove nothing.
  ASSERT_GT(price, Currency());
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=" + sale), Currency()) << "paid";
  const int invoices = count("select count(*) from invoices");
  auto e = open(saleId);
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", payInCash);
  expectEposMessage(driver, "", "Sale completed successfully");
  click(*e, "Button_RefundAll");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(count("select count(*) from invoices"), invoices + 1);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // The refund is the invoice saved last, so the highest number is taken as its number. The
  // refusal message must name it.
  const int refundNumber = count("select max(InvoiceNumber) from invoices");

  // Again, from the same window and from one opened afresh: refused before a refund opens.
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh);
    // The first pass uses the window that was already open before the refund was saved, so the
    // refusal cannot rest on what that window read when it loaded. The second pass opens the sale
    // again.
    if (fresh) e = open(saleId);
    boxes.clear();
    click(*e, "Button_RefundAll");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Refund Item");
    EXPECT_EQ(boxes.last().text,
              "Item 1006 has already been refunded on invoice " + std::to_string(refundNumber) + ".");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  EXPECT_EQ(count("select count(*) from invoices"), invoices + 1);
  EXPECT_EQ(refundLinesOf(kCrockery), 1);
  // The join repeats each payment for every matching line of its invoice. The sum is right only
  // because there is a single refund line for the item, as the check just above establishes.
  EXPECT_EQ(money("select sum(PaymentAmount) from InvoicePayments inner join InvoiceLines on "
                  "InvoiceLines.fkInvoiceId=InvoicePayments.fkInvoiceId where InvoiceLines.cLineTotal<0 and "
                  "InvoiceLines.fkItemId=" + std::to_string(kCrockery)),
            -price)
      << "given back once";

  // A later sale of the item may be refunded: the refund is older than that sale's line.
  const int resaleId = paidSale(kCrockery);
  auto again = open(resaleId);
  // Only the opening of the refund matters here, so it is cancelled at once and saves nothing.
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_CancelSale"); });
  boxes.clear();
  click(*again, "Button_RefundAll");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(InvoicePaymentsTest, ARefundSavedElsewhereMeanwhileIsRefusedInsideTheSave) {
  const int saleId = paidSale(kCrockery);
  auto e = open(saleId);
  // Filled inside the payment callback, after the other workstation's invoice has been inserted,
  // so that this invoice is part of the starting count.
  int invoices = 0;
  // By the time this window opens the first check for an earlier refund has passed. The competing
  // refund arrives after it, so only a second check during the save can catch it.
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", [&invoices](QDialog& d) {
    // Another workstation refunds the sale at this very moment.
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, InvoiceTotal, InvoiceAddedByOperatorId, InvoiceAddedDate, InvoiceEditedByOperatorId, "
         "InvoiceEditedDate) values (9901, '2025-03-07 10:00:00', 1, 1, 1, 1, -1, 1, '2025-03-07 10:00:00', 1, "
         "'2025-03-07 10:00:00')");
    // The negative cLineTotal on the same item is what makes this row count as a refund of it. The
    // amount of -1 differs from the sale's price and still blocks the second refund.
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId, cSubTotal, cLineTotal) "
         "values ((select InvoiceId from invoices where InvoiceNumber=9901), 'Refund', -1, 1, " +
         std::to_string(kCrockery) + ", -1, -1)");
    invoices = count("select count(*) from invoices");
    payInCash(d);
    auto* w = dynamic_cast<TForm_TransactionEdit*>(&d);
    // The save must be refused and the payment window must know it. The pointer is tested first
    // because the cast can give null.
    EXPECT_TRUE(w && !w->wasSaved());
  });
  click(*e, "Button_RefundAll");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Refund Item");
  EXPECT_EQ(boxes.last().text, "Item 1006 has already been refunded on invoice 9901.\n\nNothing of this refund was saved.");
  // Equal to the count taken after the insert, so the refused save left no invoice of its own
  // behind. The one refund line counted next is the other workstation's.
  EXPECT_EQ(count("select count(*) from invoices"), invoices);
  EXPECT_EQ(refundLinesOf(kCrockery), 1);
}

TEST(RefundWorker, RefundTheSale) {
  // The body is meant to run only in a worker process started by the test named here. In an
  // ordinary run it is skipped.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by InvoicePaymentsTest.TwoWorkstationsRefundingOneSaleSaveOneRefund";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  tillTest::openAsWorkstation(module, testsupport::workerSetting("db").toStdString());
  // An ASSERT that fails inside openAsWorkstation leaves only that function, so the failure has to
  // be looked for here before the database is used.
  if (::testing::Test::HasFatalFailure()) return;
  // This test does not use the InvoicePaymentsTest fixture, so the settings its SetUp would make
  // are repeated for the worker's own process.
  mainDatabase().RunExecQuery("update options set ShowLogoutAfterSale=0, AutomaticLogoutAfterSale=0");
  ASSERT_TRUE(loadServerOptions());
  localOptions.EPOS.printInvoicesByDefault = false;
  localOptions.EPOS.printSoldLabelsByDefault = false;
  localOptions.EPOS.printReceiptsByDefault = false;
  testsupport::MessageBoxRecorder boxes;
  // Records whether the refund window got as far as the meeting point. It decides below whether
  // the signal still has to be given.
  bool ready = false;
  int saved = 0;
  // The refund's window is completed as the sale buttons complete it, the payment saved once both
  // workstations have come this far.
  const ModalPresenter previous = setModalPresenter([&ready, &saved](QDialog& d) {
    auto* refund = dynamic_cast<TForm_EditInvoice*>(&d);
    // An unexpected dialog is reported on standard output and rejected, so the worker does not
    // stand waiting for a user.
    if (!refund) {
      std::printf("dialog %s\n", d.objectName().toStdString().c_str());
      return int(QDialog::Rejected);
    }
    const bool valid = refund->validateInvoice();
    TForm_TransactionEdit payment;
    payment.editForInvoiceEditor(refund);
    payment.setPrintReceipt(false);
    payment.StringGrid_PaymentsDblClick(2, 1);
    ready = true;
    // The wait stands after the refund window has opened, when this worker's first check has
    // passed, and before the save. Both workers are thus released with a finished refund in hand,
    // and the save alone decides which one succeeds.
    testsupport::workerReadyWaitForGo();
    if (valid) payment.SpeedButton_SaveClick();
    saved = payment.wasSaved() ? 1 : 0;
    // The presenter has already done the saving itself, so it reports the refund window as
    // rejected whatever the outcome.
    return int(QDialog::Rejected);
  });
  {
    // The inner block destroys the editor before the presenter is restored and the database
    // closed.
    TForm_EditInvoice editor;
    editor.loadInvoice(testsupport::workerSetting("invoice").toInt());
    editor.refundLines(false);
  }
  // If the refund was refused before its window opened, the signal has not been given yet. It is
  // given here so that the run does not wait for this worker in vain.
  if (!ready) testsupport::workerReadyWaitForGo();
  std::printf("saved %d\n", saved);
  // Each box becomes one output line of caption and first line of text, such as "box Cannot Refund
  // Item|Item 1006 has already been refunded on invoice ...". The cut at the newline drops the
  // paragraph that the refusal inside the save adds; a text without one is printed whole.
  for (const MessageBoxRequest& box : boxes.boxes())
    std::printf("box %s|%s\n", box.caption.c_str(), box.text.substr(0, box.text.find('\n')).c_str());
  std::fflush(stdout);
  // The presenter above refers to local variables of this test, so it must not stay installed
  // after they are gone.
  setModalPresenter(previous);
  module.closeDatabase();
}

TEST_F(InvoicePaymentsTest, TwoWorkstationsRefundingOneSaleSaveOneRefund) {
  // The sale is saved before the workers start, and both are given the same database and invoice
  // id.
  const int saleId = paidSale(kCrockery);
  const int invoices = count("select count(*) from invoices");
  const auto runs = testsupport::runWorkers(
      "RefundWorker.RefundTheSale", {"A", "B"},
      {{"db", QString::fromStdString(testsupport::locationText(db.location()))}, {"invoice", QString::number(saleId)}});
  // The expected text stops before the invoice number, since it depends on the refund that was
  // saved. Exactly one save may be reported between the two workers.
  EXPECT_EQ(testsupport::countOneSaveEach(runs, "Cannot Refund Item|Item 1006 has already been refunded on invoice "), 1);
  EXPECT_EQ(refundLinesOf(kCrockery), 1);
  EXPECT_EQ(count("select count(*) from invoices"), invoices + 1);
}

// ---- credit ----

TEST_F(InvoicePaymentsTest, DeductAllChargesTheContactOfBothAddressesWithoutAsking) {
  // The doubled apostrophes are SQL quoting, so the stored text has single ones, together with
  // double quotes. A credit row whose statement did not quote the description properly would fail
  // or store something else.
  exec("update InvoiceLines set LineDescription='Mrs O''Neill''s \"special\" repair' where InvoiceLineId=6");
  const Currency balanceBefore = calcCreditBalance(2);
  auto e = open(kOneContactInvoice);
  // The answer is queued before the click that brings up the question. With No, the row count
  // below must stay at 0.
  boxes.answerNext(MsgNo);
  click(*e, "Button_DeductAll");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Entire invoice will be deducted from contact's credit, continue?");
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(count("select count(*) from CreditTransactions where fkContactId=2"), 0);

  boxes.answerNext(MsgYes);
  click(*e, "Button_DeductAll");
  EXPECT_TRUE(driver.shown().empty()) << "one contact: no question which";
  EXPECT_EQ(boxes.last().text, "Invoice total deducted from contact's credit");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
  DataSet ds;
  ASSERT_TRUE(mainDatabase().selectRow(
      ds, "select TransactionDate, InAmount, OutAmount, TransactionDescription from CreditTransactions where fkContactId=2"));
  EXPECT_EQ(ds.fieldByName("TransactionDescription").asString(), "Mrs O'Neill's \"special\" repair") << "as typed";
  EXPECT_EQ(ds.fieldByName("OutAmount").asCurrency(), Currency(18));
  EXPECT_EQ(ds.fieldByName("InAmount").asCurrency(), Currency());
  EXPECT_EQ(ds.fieldByName("TransactionDate").asDateTime().toQDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)))
      << "today, the date only";
  ds.close();
  const Currency balance = balanceBefore - Currency(18);
  // The balance is checked twice, as calculated from the credit rows and as stored on the contact,
  // because the two must agree after a deduction.
  EXPECT_EQ(calcCreditBalance(2), balance);
  EXPECT_EQ(money("select calc_CreditBalance from contacts where ContactId=2"), balance);
  const std::string shown = " (" + formatCurrency(balance, true) + " credit)";
  // Both pickers show the same contact, so both must display the new balance, not just one of
  // them.
  for (TFrame_AddressPicker* frame : {e->Frame_AddressPicker_InvoiceAddress, e->Frame_AddressPicker_CustomerAddress}) {
    const std::string status = fromQ(frame->Panel_ContactStatus->text());
    EXPECT_NE(status.find(shown), std::string::npos) << status;
  }
  EXPECT_EQ(money("select InvoiceTotal from invoices where InvoiceId=6"), Currency(18)) << "the invoice is unchanged";
  // Deducting from credit is not a payment: the invoice still owes its full 18.00 afterwards.
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=6"), Currency(18));
}

TEST_F(InvoicePaymentsTest, TheContactToCharge) {
  auto e = open(-1);
  e->addLine(serviceLine("Collection", "-10"), false);
  e->addLine(serviceLine("Second line", "4.50"), true);
  click(*e, "Button_DeductAll");
  EXPECT_EQ(boxes.last().text, "No addresses have been selected for this invoice");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  e->ListView_Lines->clearSelection();
  click(*e, "Button_DeductSelected");
  EXPECT_EQ(boxes.last().text,
            "No lines selected.  Please highlight one or more lines or use \"Deduct All from Credit\".");

  // One side empty: the other side's contact.
  e->Frame_AddressPicker_CustomerAddress->setAddressId(4);  // Tom Ashby, contact 3
  // Row 0 is the line of -10, chosen alone so that the effect of a negative amount can be seen.
  select(*e, {0});
  boxes.clear();
  click(*e, "Button_DeductSelected");
  // The first box is the question and the last one the result. No answer is queued here, and the
  // deduction still goes ahead.
  EXPECT_EQ(boxes.boxes()[0].text, "Selected line(s) will be deducted from contact's credit, continue?");
  EXPECT_EQ(boxes.last().text, "Selected line(s) deducted from contact's credit");
  EXPECT_EQ(count("select count(*) from CreditTransactions where fkContactId=3"), 1);
  EXPECT_EQ(money("select OutAmount from CreditTransactions where fkContactId=3"), Currency(-10)) << "a negative line";
  // Taking out -10 raises the credit: 0 less -10 is 10.
  EXPECT_EQ(money("select calc_CreditBalance from contacts where ContactId=3"), Currency(10));

  // Two contacts: the dialog asks; Cancel charges nobody, OK wants a choice.
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(2);  // Ann Hollis, contact 2
  const std::string annFirst = fromQ(QString::fromStdString(
      [] {
        DataSet ds;
        mainDatabase().selectRow(ds, "select calc_NameAndAddress from addresses where AddressId=2");
        return ds.field(0).asString();
      }()));
  // Two dialogs of the same name are queued and used in turn: the first Deduct All meets Cancel,
  // the second meets OK.
  driver.expect("TForm_InvoiceDeductCredit", [&annFirst](QDialog& d) {
    auto& dialog = static_cast<TForm_InvoiceDeductCredit&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "Modify Contact Credit");
    EXPECT_EQ(fromQ(dialog.GroupBox_SelectContact->title()), "Select Contact to Modify Credit");
    EXPECT_EQ(fromQ(dialog.RadioButton_InvoiceAddress->text()), annFirst);
    EXPECT_NE(fromQ(dialog.RadioButton_DeliveryAddress->text()).find("Ashby"), std::string::npos);
    EXPECT_FALSE(dialog.RadioButton_InvoiceAddress->isChecked());
    // Neither address is chosen beforehand, so the operator has to decide who is charged.
    EXPECT_FALSE(dialog.RadioButton_DeliveryAddress->isChecked());
    EXPECT_TRUE(dialog.Label_Summary->text().isEmpty());
    click(d, "Button_Cancel");
  });
  driver.expect("TForm_InvoiceDeductCredit", [this](QDialog& d) {
    auto& dialog = static_cast<TForm_InvoiceDeductCredit&>(d);
    // Pressed without a choice, OK shows the error and leaves the dialog open and unconfirmed, so
    // the same callback can choose a contact and press it again.
    click(d, "Button_OK");
    EXPECT_EQ(boxes.last().text, "Please select a contact");
    EXPECT_EQ(boxes.last().caption, "");
    EXPECT_FALSE(dialog.wasConfirmed());
    dialog.RadioButton_InvoiceAddress->setChecked(true);
    click(d, "Button_OK");
    EXPECT_TRUE(dialog.wasConfirmed());
    EXPECT_EQ(dialog.getSelectedContactId(), 2);
  });
  boxes.clear();
  click(*e, "Button_DeductAll");
  EXPECT_TRUE(boxes.empty()) << "cancelled: not even the question";
  click(*e, "Button_DeductAll");
  EXPECT_EQ(driver.pending(), 0u);
  // One credit row is written for each line, so the two lines give two rows, all for the chosen
  // contact. Contact 3 keeps the single row from before.
  EXPECT_EQ(count("select count(*) from CreditTransactions where fkContactId=2"), 2);
  EXPECT_EQ(count("select count(*) from CreditTransactions where fkContactId=3"), 1);
  // The rows take out -10 and 4.50, which leaves 0 + 10 - 4.50 = 5.50 of credit.
  EXPECT_EQ(money("select calc_CreditBalance from contacts where ContactId=2"), Currency::fromDouble(5.50));
}

TEST_F(InvoicePaymentsTest, ARefusedRowLeavesNoCreditRowAndTheBalanceAsItWas) {
  // Only the row for the second line is refused. The first one gets through, so the test shows
  // whether it is taken back when a later one fails.
  db.refuseStatementsWhen("CreditTransactions", "INSERT", "NEW.\"TransactionDescription\" = 'Second line'");
  const int rows = count("select count(*) from CreditTransactions");
  const Currency stored = money("select calc_CreditBalance from contacts where ContactId=3");
  auto e = open(-1);
  // Only one address is set, so there is one contact to charge and no dialog asking which.
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(4);
  e->addLine(serviceLine("First line", "7"), false);
  e->addLine(serviceLine("Second line", "3"), true);
  click(*e, "Button_DeductAll");
  EXPECT_EQ(boxes.last().caption, "Cannot Deduct from Credit");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The same count as before the click: the row of the first line did not survive the failure of
  // the second.
  EXPECT_EQ(count("select count(*) from CreditTransactions"), rows);
  EXPECT_EQ(money("select calc_CreditBalance from contacts where ContactId=3"), stored);

  // Without the right nothing is asked.
  boxes.clear();
  loginWithout(OperatorRight::AllowEditContactCredit);
  // The denial dialog is closed first and the message follows. The right is checked before the
  // confirmation, which is why no box may be recorded.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  expectEposMessage(driver, "Access Denied",
                    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
                    "Required Permission: Allow Edit Contact Credit");
  click(*e, "Button_DeductAll");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
}

// ---- the Transactions tab ----

TEST_F(InvoicePaymentsTest, TheTabListsWhatEachTransactionPaidTowardsThisInvoice) {
  // A second transaction paying 501 and 503 together.
  addTransaction(771, "2025-03-07 09:15:00", {{kPartPaidInvoice, "5.00"}, {5, "7.00"}});
  auto e = open(kPartPaidInvoice);
  EXPECT_TRUE(e->PageControl1->isTabVisible(tabIndex(*e)));
  EXPECT_FALSE(e->Label_Balance->isHidden());
  EXPECT_EQ(fromQ(e->PageControl1->tabText(tabIndex(*e))), "Transactions (2)");
  const auto rows = transactionRows(*e);
  ASSERT_EQ(rows.size(), 2u);
  DataSet site;
  ASSERT_TRUE(mainDatabase().selectRow(site, "select LocationName from ItemLocations where LocationId=1"));
  // The location's name is read from the database and the amount goes through the formatter, so
  // only the date and the method are fixed text. The row of 3 March comes before the one of 7
  // March.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"03/03/25 14:08", site.field(0).asString(), sign("10.00"), "Cash"}));
  EXPECT_EQ(rows[1][0], "07/03/25 09:15");
  EXPECT_EQ(rows[1][2], sign("5.00")) << "only what it paid towards this invoice";
  // The methods come from the whole transaction, one for each of its two payment rows, while the
  // amount beside them is cut down to this invoice.
  EXPECT_EQ(rows[1][3], "Cash, Cash");
  // 10.00 by transaction 2 and 5.00 by transaction 771, which leaves 10.00 of the 25.00.
  EXPECT_EQ(e->getPaymentsTotal(), Currency(15));
  EXPECT_EQ(e->getBalanceDue(), Currency(10));
  EXPECT_EQ(fromQ(e->Label_Balance->text()), "Paid: " + sign("15.00") + " | Outstanding Balance: " + sign("10.00"));
  EXPECT_EQ(e->getSelectedTransactionId(), -1);
  selectTransaction(*e, 1);
  EXPECT_EQ(e->getSelectedTransactionId(), number("select TransId from transactions where TransNumber=771"));

  // A transaction that cannot be read is listed, and pays nothing.
  db.renameTable("operators", "operators_gone");
  // With the operators table renamed, the list of this invoice's payments can still be read but
  // the details of each transaction cannot. The two rows therefore stay, with an error text in
  // place of their data.
  click(*e, "Button_RefreshTransactions");
  const auto broken = transactionRows(*e);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(broken[0], (std::vector<std::string>{"Error getting data", "-", "-", "-"}));
  // Rows that could not be read add nothing to the paid amount, so the label goes back to the full
  // 25.00 outstanding.
  EXPECT_EQ(e->getPaymentsTotal(), Currency());
  EXPECT_EQ(fromQ(e->Label_Balance->text()), "Paid: " + sign("0.00") + " | Outstanding Balance: " + sign("25.00"));
  // The selection is compared by transaction id, which still works when the row's texts have been
  // replaced by the error.
  EXPECT_EQ(e->getSelectedTransactionId(), number("select TransId from transactions where TransNumber=771"))
      << "Refresh keeps the selection";
  db.renameTable("operators_gone", "operators");

  // A new invoice has no tab.
  auto fresh = open(-1);
  EXPECT_FALSE(fresh->PageControl1->isTabVisible(tabIndex(*fresh)));
  EXPECT_TRUE(fresh->Label_Balance->isHidden());
  EXPECT_EQ(fresh->getBalanceDue(), Currency());
}

// A read of the payments that fails is not "no payments": the database's error in a box, no
// count and no paid amount, and no new payment offered against an unknown balance.
TEST_F(InvoicePaymentsTest, AFailedReadOfThePaymentsIsShownAndNotTakenForNone) {
  db.renameTable("InvoicePayments", "InvoicePayments_gone");
  auto e = open(kPaidInvoice);
  // Loading the invoice reads the payments, so the error appears on opening, without any click on
  // the tab.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Read Transactions");
  const std::string lead = "The payments of this invoice could not be read, so what it has been paid is not known.\n\n";
  // Only the start is compared exactly. The database's own message follows it, and is searched for
  // one phrase.
  EXPECT_EQ(boxes.last().text.substr(0, lead.size()), lead);
  EXPECT_NE(boxes.last().text.find("Failed to execute query"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(e->paymentsWereRead());
  // The caption has no number in brackets. "Transactions (0)" would claim that the payments had
  // been read and that there were none.
  EXPECT_EQ(fromQ(e->PageControl1->tabText(tabIndex(*e))), "Transactions");
  EXPECT_EQ(fromQ(e->Label_Balance->text()),
            "Paid: not known | Outstanding Balance: not known (the payments could not be read)");

  // New Transaction reads the payments again first, and goes no further while they fail.
  boxes.clear();
  click(*e, "Button_NewTransaction");
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Read Transactions");
  EXPECT_TRUE(driver.shown().empty());

  // Once the table is back, a refresh alone must clear the failed state, with no need to open the
  // invoice again.
  db.renameTable("InvoicePayments_gone", "InvoicePayments");
  click(*e, "Button_RefreshTransactions");
  EXPECT_TRUE(e->paymentsWereRead());
  EXPECT_EQ(fromQ(e->PageControl1->tabText(tabIndex(*e))), "Transactions (1)");
  EXPECT_EQ(e->getPaymentsTotal(), Currency(24));
  EXPECT_EQ(fromQ(e->Label_Balance->text()), "Paid: " + sign("24.00") + " | Outstanding Balance: " + sign("0.00"));
  // Still the one box from the New Transaction click, so the successful refresh added none.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(InvoicePaymentsTest, NewAndEditTransactionKeepTheListAndBalanceCurrent) {
  auto e = open(kPartPaidInvoice);
  const int transactions = count("select count(*) from transactions");
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    ASSERT_EQ(w.getInvoices().size(), 2u);
    EXPECT_EQ(w.getInvoices()[0].invoiceId, kPartPaidInvoice);
    // 25.00 less the 10.00 already paid by transaction 2.
    EXPECT_EQ(w.getInvoices()[0].outstandingBalance, Currency(15)) << "the window's balance due";
    payInCash(d);
  });
  click(*e, "Button_NewTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(count("select count(*) from transactions"), transactions + 1);
  // The earlier 10.00 and the new 15.00. The stored balance, the list, the label and the tab's
  // count must all follow without a refresh by hand.
  EXPECT_EQ(money("select sum(PaymentAmount) from InvoicePayments where fkInvoiceId=3"), Currency(25));
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=3"), Currency());
  EXPECT_EQ(transactionRows(*e).size(), 2u);
  EXPECT_EQ(fromQ(e->Label_Balance->text()), "Paid: " + sign("25.00") + " | Outstanding Balance: " + sign("0.00"));
  EXPECT_EQ(fromQ(e->PageControl1->tabText(tabIndex(*e))), "Transactions (2)");
  EXPECT_FALSE(e->wasSaved()) << "the transaction editor does not save an existing invoice";

  // Edit, double click and Enter open the highlighted transaction; cancelled, nothing changes.
  click(*e, "Button_EditTransaction");
  // The one dialog shown so far is the editor opened by New Transaction, so Edit without a
  // selection has added none.
  EXPECT_EQ(driver.shown().size(), 1u) << "nothing highlighted: nothing opens";
  selectTransaction(*e, 0);
  // One expectation is queued for each of the three ways of opening: the button, the double click
  // and the Enter key.
  for (int way = 0; way < 3; ++way) {
    driver.expect("TForm_TransactionEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Editing Payment Transaction 2");
      click(d, "SpeedButton_Cancel");
    });
  }
  click(*e, "Button_EditTransaction");
  // The signal is emitted directly, which runs the window's handler without needing a mouse
  // position in the list.
  emit e->ListView_Transactions->itemDoubleClicked(e->ListView_Transactions->topLevelItem(0), 0);
  QTest::keyClick(e->ListView_Transactions, Qt::Key_Return);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(e->result(), 0) << "Enter reached no button";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InvoicePaymentsTest, DeleteAsksForTheRightAndTheQuestion) {
  auto e = open(kPartPaidInvoice);
  click(*e, "Button_DeleteTransaction");
  EXPECT_TRUE(boxes.empty());
  selectTransaction(*e, 0);
  // Kept in a variable because the row, and with it the selection, is gone once the deletion
  // succeeds.
  const int transId = e->getSelectedTransactionId();

  loginWithout(OperatorRight::AllowDeleteInvoices);
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  // The missing right stops the deletion before the question is asked, so no confirmation box may
  // be recorded.
  expectEposMessage(driver, "Access Denied",
                    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
                    "Required Permission: Allow Delete Invoices and Transactions");
  click(*e, "Button_DeleteTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  // Logs an operator in again, so that the steps below get past the check of the right and reach
  // the question.
  ASSERT_TRUE(currentOperator.login("1234"));

  boxes.answerNext(MsgNo);
  click(*e, "Button_DeleteTransaction");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Deleting this transaction will affect the payment status of this invoice and any other invoices that are "
            "associated with this transaction.  Are you sure that you want to delete this transaction?");
  EXPECT_EQ(count("select count(*) from transactions where TransId=" + std::to_string(transId)), 1);

  // Refused by the database: said so, and the list stays.
  db.refuseStatements("InvoicePayments", "DELETE");
  // The refusal hits the payment rows, and the transaction itself must survive it too. A
  // transaction left without its payments would change what the invoice has been paid.
  expectEposMessage(driver, "Error Deleting Transaction", "The transaction could not be deleted");
  click(*e, "Button_DeleteTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(count("select count(*) from transactions where TransId=" + std::to_string(transId)), 1);
  EXPECT_EQ(transactionRows(*e).size(), 1u);
  // The trigger's name is made up of the table and the statement refused above. It has to go
  // before the deletion can succeed.
  db.dropTrigger("InvoicePayments", "test_refuse_InvoicePayments_DELETE");

  click(*e, "Button_DeleteTransaction");
  EXPECT_EQ(count("select count(*) from transactions where TransId=" + std::to_string(transId)), 0);
  EXPECT_TRUE(transactionRows(*e).empty());
  EXPECT_EQ(fromQ(e->PageControl1->tabText(tabIndex(*e))), "Transactions (0)");
  EXPECT_EQ(fromQ(e->Label_Balance->text()), "Paid: " + sign("0.00") + " | Outstanding Balance: " + sign("25.00"));
  // The stored balance rises from 15.00 to 25.00, because the deleted transaction's 10.00 no
  // longer counts as paid.
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=3"), Currency(25));
}

TEST_F(InvoicePaymentsTest, PrintReceiptPrintsTheHighlightedTransaction) {
  // Dated after transaction 2, so it is listed second and is picked as row 1 further down.
  const int transId = addTransaction(772, "2025-03-07 10:00:00", {{kPartPaidInvoice, "2.50"}});
  auto e = open(kPartPaidInvoice);
  expectEposMessage(driver, "Cannot Print",
                    "Cannot print receipt because no transaction is selected.  Select a transaction in the list and try "
                    "again.");
  click(*e, "SpeedButton_PrintTransReceipt");
  EXPECT_EQ(driver.pending(), 0u);

  QTemporaryDir dir;
  // The printer's name must be the same here and in the receipt setting on the next line. Its
  // output lands in the temporary folder as files whose names begin with "Till-".
  printerchoice::setTestPrinters({"Till"}, fromQ(dir.path()));
  localOptions.EPOS.receiptPrinterName = "Till";
  selectTransaction(*e, 1);
  // Makes sure that the right row is highlighted, because the receipt is later recognised only by
  // this transaction's number.
  ASSERT_EQ(e->getSelectedTransactionId(), transId);
  click(*e, "SpeedButton_PrintTransReceipt");
  const QStringList printed = QDir(dir.path()).entryList({"Till-*.pdf"});
  // Exactly one file: the earlier click without a selection printed nothing, and this one printed
  // a single receipt.
  ASSERT_EQ(printed.size(), 1);
  const std::string text = pdfText(dir.path() + "/" + printed[0]);
  EXPECT_NE(text.find("T772"), std::string::npos) << text;
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
