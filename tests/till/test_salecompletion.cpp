// A sale made once: a completed sale empties the basket through the real window (with and
// without a receipt printer), an item sold elsewhere meanwhile is refused before and inside the
// save, two workstations selling one item at once save one sale; the credit booking refuses an
// unreadable cell; and "onInvoiceEditorSaved" follows the payment's commit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "invoices/invoiceeditor.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/workers.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "tillfixture.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/scripthost.h"

using testsupport::click;

namespace {

// Each item is known here by two keys. The number "1006" is typed into the basket's dialog and
// named in refusals, while the id 8 goes to loadFromItem, addItem and the SQL. The pair must
// change together, as must the ids written out in the price update "in (8, 9)".
constexpr int kCrockery = 8;  // item 1006, in stock
constexpr int kBookcase = 9;  // item 1007, in stock

// A query without a value gives -1, which count(*) cannot return, so a failed read does not pass
// for an empty table. It also reads other single integers, such as an item's status id.
int count(const std::string& sql) {
  return static_cast<int>(mainDatabase().selectInteger(sql).value_or(-1));
}

// Runs the dialog's own modal loop, as the program shows it, with the action started inside
// the loop. False when the loop had not ended by itself 30 seconds after the action (it is
// ended here then): a window closed in a way that leaves its loop running.
bool runOwnModalLoop(QDialog& d, const std::function<void()>& action) {
  bool stuck = false;
  // The zero timer holds the action back until exec() below runs its loop. Called directly, the
  // action would close the window before there was a loop to end.
  QTimer::singleShot(0, &d, action);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &d, [&stuck, &d] {
    stuck = true;
    // Hiding a window that is already hidden does nothing, and in the stuck case the window may be
    // hidden while its loop runs on. It is shown first so that hide() takes effect and exec()
    // returns.
    d.show();
    d.hide();
  });
  guard.start(30000);
  d.exec();
  return !stuck;
}

// A new invoice selling the item, as the basket hands it over.
void addSaleLine(TForm_EditInvoice& editor, int itemId) {
  InvoiceLine line;
  EXPECT_TRUE(line.loadFromItem(itemId));
  // These two settings ask the save to give the item the sold status. The completed-sale test
  // reads that status back from items.
  line.setChangeItemStatus(true);
  line.setNewItemStatusId(remoteOptions.DefaultSoldItemStatusId);
  editor.addLine(line, true);
}

// The item sold on an invoice saved by another window, as another till would: its number.
int sellElsewhere(int itemId) {
  // loadInvoice(-1) starts a new invoice. It is saved straight from the editor, without a payment
  // window, so this can be called while another sale's payment window is open.
  TForm_EditInvoice other;
  other.loadInvoice(-1);
  addSaleLine(other, itemId);
  EXPECT_TRUE(other.saveInvoice());
  return other.getSavedInvoiceNumber();
}

// ---- through the real main window -------------------------------------------------------------

class SaleWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    // The stored options are changed before loadServerOptions reads them into remoteOptions. In
    // the other order the program would go on with the old values.
    mainDatabase().RunExecQuery("update options set ShowLogoutAfterSale=0");
    mainDatabase().RunExecQuery("update weights set PATEmptyWarning=0");
    loadServerOptions();
    // With invoices and sold labels off, the receipt is the one thing a sale prints. The "Cannot
    // Print" message and the count of PDF files below therefore speak of the receipt alone.
    localOptions.EPOS.printInvoicesByDefault = false;
    localOptions.EPOS.printSoldLabelsByDefault = false;
    basket = mainWindowBasket();
    ASSERT_NE(basket, nullptr);
  }
  void TearDown() override {
    // The list of test printers is shared state, so it is emptied here for the tests that follow,
    // including after a test that failed half way.
    printerchoice::setTestPrinters({}, "");
    LoggedInMainWindow::TearDown();
  }
  void addByNumber(const char* number) {
    // The handler has to be in place before the click, because the click shows the dialog modally
    // and does not return until the handler has closed it.
    driver.expect("TForm_EnterItemNumber", [number](QDialog& d) {
      static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText(number);
      click(d, "SpeedButton_OK");
    });
    click(*basket, "SpeedButton_AddItemNumber");
  }
  // Pays the sale's balance in cash, with the receipt asked for, and finishes it.
  static void payInCash(QDialog& d) {
    auto* w = dynamic_cast<TForm_TransactionEdit*>(&d);
    ASSERT_NE(w, nullptr);
    w->setPrintReceipt(true);
    // The arguments are row and column. Rows 0 and 1 are the heading and the paid amount, so row 2
    // is the first payment method, cash. Column 1 is the first invoice, which in a sale is the new
    // one.
    w->StringGrid_PaymentsDblClick(2, 1);
    click(d, "SpeedButton_Save");
  }
  int soldLines(int itemId) { return count("select count(*) from InvoiceLines where fkItemId=" + std::to_string(itemId)); }

  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  TFrame_Basket* basket = nullptr;
};

TEST_F(SaleWindow, ACompletedSaleEmptiesTheBasketWithOrWithoutAReceiptPrinter) {
  QTemporaryDir pdfs;
  struct Case {
    const char* name;
    const char* number;
    int itemId;
    // The order of the cases matters: the first needs the empty printer list, and the second fills
    // it. Each sells its own item, since the first case's item is sold by the time the second
    // runs.
    bool printer;
  } cases[] = {{"no printer installed", "1006", kCrockery, false}, {"a receipt printer", "1007", kBookcase, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.printer) {
      // The test printer writes its jobs as PDF files into the temporary directory, where they are
      // counted at the end.
      printerchoice::setTestPrinters({"Receipts"}, fromQ(pdfs.path()));
      localOptions.EPOS.receiptPrinterName = "Receipts";
    }
    addByNumber(c.number);
    ASSERT_EQ(basket->getLineCount(), 1);
    const int invoices = count("select count(*) from invoices");
    bool loopEnded = false, saved = false;
    // Handlers are registered in the order the dialogs appear. The payment window opens from the
    // "Don't Deliver" click, so it is handled while the invoice window's own loop is still
    // running.
    driver.expect("TForm_EditInvoice", [&](QDialog& d) {
      loopEnded = runOwnModalLoop(d, [&d] { click(d, "Button_DontDeliver"); });
      // The saved flag is read here, while the editor still exists, and kept for the checks after
      // the click.
      auto* editor = dynamic_cast<TForm_EditInvoice*>(&d);
      saved = editor && editor->wasSaved();
    });
    driver.expect("TForm_TransactionEdit", payInCash);
    // No receipt printer named: "Save as PDF" is always there, so the job says no printer was named.
    if (!c.printer) tillTest::expectEposMessage(driver, "Cannot Print", "No printer specified.");
    tillTest::expectEposMessage(driver, "", "Sale completed successfully");
    click(*basket, "SpeedButton_RegisterSale");
    // Nothing pending means that each expected dialog did appear; a sale that skipped one would
    // otherwise go unnoticed.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(loopEnded) << "the sale's window closed but its modal loop went on";
    EXPECT_TRUE(saved);
    EXPECT_EQ(basket->getLineCount(), 0) << "a completed sale empties the basket";
    EXPECT_EQ(count("select count(*) from invoices"), invoices + 1);
    EXPECT_EQ(soldLines(c.itemId), 1);
    EXPECT_EQ(count("select fkItemStatusId from items where ItemId=" + std::to_string(c.itemId)),
              remoteOptions.DefaultSoldItemStatusId);
    // Nothing left to sell a second time.
    tillTest::expectEposMessage(driver, "List Empty", "There are no items in the list.");
    click(*basket, "SpeedButton_RegisterSale");
    EXPECT_EQ(driver.pending(), 0u);
  }
  // Two sales leave one file: the first had no printer to write to, and the second printed its
  // receipt.
  EXPECT_EQ(QDir(pdfs.path()).entryList({"*.pdf"}).size(), 1);
  // The text after << is evaluated when the check fails, so last() is not asked of an empty
  // recorder.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// Sold elsewhere before the sale's checks: refused at "Don't Deliver"; sold elsewhere after
// them, while the payment is taken: refused inside the save. Either way nothing of the sale is
// written and the basket keeps its line.
TEST_F(SaleWindow, AnItemSoldMeanwhileOnAnotherInvoiceIsRefused) {
  addByNumber("1006");
  // The item went into the basket while it was still in stock, so adding it was accepted and the
  // refusal has to come from the sale itself.
  const int first = sellElsewhere(kCrockery);
  // The counts are taken after the other sale, so its invoice is part of the starting figure and
  // "unchanged" means that the refused sale added nothing.
  int invoices = count("select count(*) from invoices");
  int transactions = count("select count(*) from transactions");
  driver.expect("TForm_EditInvoice", [](QDialog& d) {
    EXPECT_TRUE(runOwnModalLoop(d, [&d] {
      click(d, "Button_DontDeliver");
      // The refusal leaves the invoice window open. Without this second click its loop would run
      // until the guard ended it and the expectation would fail.
      click(d, "Button_CancelSale");
    }));
  });
  click(*basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Sell Item");
  EXPECT_EQ(boxes.last().text,
            "Item 1006 has already been sold on invoice " + std::to_string(first) + ".\n\nNothing of this sale was saved.")
      << "the same text as the refusal inside the save";
  EXPECT_EQ(count("select count(*) from invoices"), invoices);
  EXPECT_EQ(count("select count(*) from transactions"), transactions);
  EXPECT_EQ(soldLines(kCrockery), 1);
  EXPECT_EQ(basket->getLineCount(), 1);

  // The refused line is still in the basket and would be refused again, so it is cleared before
  // the second half of the test.
  click(*basket, "SpeedButton_RemoveAll");
  addByNumber("1007");
  int second = 0;
  driver.expect("TForm_EditInvoice", [](QDialog& d) {
    EXPECT_TRUE(runOwnModalLoop(d, [&d] {
      click(d, "Button_DontDeliver");
      click(d, "Button_CancelSale");
    }));
  });
  driver.expect("TForm_TransactionEdit", [&second, &invoices, &transactions](QDialog& d) {
    // The payment window is already open, so the invoice window's checks have passed with the item
    // unsold. The other invoice is saved now, and the counts are read again after it for the same
    // reason as above.
    second = sellElsewhere(kBookcase);  // the other till, at this very moment
    invoices = count("select count(*) from invoices");
    transactions = count("select count(*) from transactions");
    payInCash(d);
    auto* w = dynamic_cast<TForm_TransactionEdit*>(&d);
    EXPECT_TRUE(w && !w->wasSaved());
  });
  // The first refusal is forgotten, so a count of one below means one new message.
  boxes.clear();
  click(*basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Sell Item");
  EXPECT_EQ(boxes.last().text, "Item 1007 has already been sold on invoice " + std::to_string(second) +
                                   ".\n\nNothing of this sale was saved.");
  EXPECT_EQ(count("select count(*) from invoices"), invoices);
  EXPECT_EQ(count("select count(*) from transactions"), transactions);
  EXPECT_EQ(soldLines(kBookcase), 1);
  EXPECT_EQ(basket->getLineCount(), 1);
}

// ---- two workstations at once -----------------------------------------------------------------

TEST(SaleWorker, SellTheCrockery) {
  // The test has two roles. In an ordinary run it skips itself; runWorkers starts it by name as a
  // separate worker, which is given the database through the "db" setting.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by SaleTest.TwoWorkstationsSellingOneItemSaveOneSale";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  tillTest::openAsWorkstation(module, testsupport::workerSetting("db").toStdString());
  // A fatal failure inside a helper returns from the helper alone, so it has to be asked for here
  // before the test goes on without a database.
  if (::testing::Test::HasFatalFailure()) return;
  localOptions.EPOS.printReceiptsByDefault = false;
  testsupport::MessageBoxRecorder boxes;
  // A worker has no driver to answer dialogs. Each one is printed by name and rejected at once, so
  // an unexpected window shows in the output instead of blocking the worker.
  const ModalPresenter previous = setModalPresenter([](QDialog& d) {
    std::printf("dialog %s\n", d.objectName().toStdString().c_str());
    return int(QDialog::Rejected);
  });
  {
    // The inner block ends the life of both windows before the database is closed.
    TForm_EditInvoice editor;
    editor.loadInvoice(-1);
    addSaleLine(editor, kCrockery);
    ASSERT_TRUE(editor.validateInvoice());
    TForm_TransactionEdit payment;
    payment.editForInvoiceEditor(&editor);
    payment.StringGrid_PaymentsDblClick(2, 1);
    // Everything up to here, the validation included, is done before the worker waits. Both
    // workers have thus seen the item unsold, and the saves that follow compete with each other.
    testsupport::workerReadyWaitForGo();
    payment.SpeedButton_SaveClick();
    std::printf("saved %d\n", payment.wasSaved() ? 1 : 0);
    // Each box becomes one line, cut at the first line break, for example "box Cannot Sell
    // Item|Item 1006 has already been sold on invoice 7." The parent test searches for this form,
    // so the two must be changed together.
    for (const MessageBoxRequest& box : boxes.boxes())
      std::printf("box %s|%s\n", box.caption.c_str(), box.text.substr(0, box.text.find('\n')).c_str());
  }
  // Output to a pipe is buffered, so it is flushed for the parent to read.
  std::fflush(stdout);
  setModalPresenter(previous);
  module.closeDatabase();
}

class SaleTest : public tillTest::TransactionWindowTest {};

TEST_F(SaleTest, TwoWorkstationsSellingOneItemSaveOneSale) {
  DataModule_SQLServer->RunExecQuery("update weights set PATEmptyWarning=0");
  const int invoices = count("select count(*) from invoices");
  const int transactions = count("select count(*) from transactions");
  const auto runs = testsupport::runWorkers("SaleWorker.SellTheCrockery", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))}});
  // The expected text stops before the invoice number, because which worker wins, and so the
  // number, is not known beforehand. The result is the number of workers that saved.
  EXPECT_EQ(testsupport::countOneSaveEach(runs, "Cannot Sell Item|Item 1006 has already been sold on invoice "), 1);
  EXPECT_EQ(count("select count(*) from InvoiceLines where fkItemId=" + std::to_string(kCrockery)), 1);
  EXPECT_EQ(count("select count(*) from invoices"), invoices + 1);
  EXPECT_EQ(count("select count(*) from transactions"), transactions + 1);
}

// ---- money the basket cannot hold ---------------------------------------------------------------

TEST_F(SaleTest, TheBasketRefusesALineWhoseTotalMoneyCannotHold) {
  // The money type ends at 922,337,203,685,477.5807. One price of 500,000,000,000,000 fits, but
  // two make 1,000,000,000,000,000 and do not. The 950,000,000,000,000 set below is too large by
  // itself.
  DataModule_SQLServer->RunExecQuery(
      "update items set ItemPrice=500000000000000, ItemPriceVatCalcMethod=1 where ItemId in (8, 9)");
  DataModule_SQLServer->RunExecQuery("update items set ItemPrice=950000000000000 where ItemId=5");
  TFrame_Basket basket;
  basket.initialise(true);
  basket.clearBasket();
  ASSERT_TRUE(basket.addItem(kCrockery));
  const std::string refusal = "Amount too large.  Arithmetic overflow error converting expression to data type money.";
  EXPECT_FALSE(basket.addItem(kBookcase)) << "two lines of 500,000,000,000,000 do not fit in money";
  EXPECT_EQ(basket.getLastError(), refusal);
  EXPECT_FALSE(basket.addItem(5)) << "a stored price money cannot hold";
  EXPECT_EQ(basket.getLastError(), refusal);
  EXPECT_EQ(basket.getLineCount(), 1);
  // The refused lines leave no trace in the total, which is still that of the first line.
  EXPECT_EQ(fromQ(basket.Panel_BasketTotal->text()), "Total: \u00a3500,000,000,000,000.00");
  EXPECT_TRUE(boxes.empty());
  basket.clearBasket();
}

// ---- the credit booking -----------------------------------------------------------------------

TEST_F(SaleTest, AddToCreditRefusesACellThatIsNoAmount) {
  auto w = openNew(2);
  // Sets the text as a paste would, without key presses. The cell is made current before
  // StringGrid_PaymentsKeyUp, which reads the current cell into the amounts.
  auto set = [&w](const char* text) {
    w->StringGrid_Payments->item(2, 1)->setText(text);
    w->StringGrid_Payments->setCurrentCell(2, 1);
    w->StringGrid_PaymentsKeyUp();
  };
  const int contactId = tillTest::number("select fkContactId from addresses where AddressId=2");
  const std::string credits = "select count(*) from CreditTransactions where fkContactId=" + std::to_string(contactId);
  const int before = count(credits);
  set("5");
  w->DBEdit_TransDescription->setText("Spare change");
  set("1.2.3");  // pasted over the 5
  // The current cell is moved away, so the checks below prove that the refusal brings the operator
  // back to the faulty cell.
  w->StringGrid_Payments->setCurrentCell(0, 0);
  tillTest::expectEposMessage(
      driver, "Invalid Amount",
      "The amount entered in the Non-invoiced funds column for Cash is not a valid amount.  Please correct it before "
      "saving.");
  w->Button_AddToCreditClick();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(w->StringGrid_Payments->currentRow(), 2);
  EXPECT_EQ(w->StringGrid_Payments->currentColumn(), 1);
  EXPECT_EQ(w->focusWidget(), w->StringGrid_Payments);
  EXPECT_EQ(count(credits), before) << "no credit booked";

  set("7.25");
  tillTest::expectEposMessage(driver, "Added to Credit", "Non invoiced funds added to credit.");
  w->Button_AddToCreditClick();
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(count(credits), before + 1);
  DataSet row;
  ASSERT_TRUE(mainDatabase().selectRow(
      row, "select InAmount from CreditTransactions where fkContactId=? order by CreditTransactionId desc", {contactId}));
  // Raw currency counts ten-thousandths: 7.25 times 10000 is 72500. The newest row comes first in
  // the query, so this is the booking just made.
  EXPECT_EQ(row.field(0).asCurrency(), Currency::fromRaw(72500));
}

// ---- the script event after the save ----------------------------------------------------------

// Sees the script's "SAVED" lines and, at each, counts the invoices from a connection of its
// own: what another workstation would find at that moment.
class SavedEventWatcher : public OutputSink {
 public:
  // The watcher opens an engine of its own because the program's connection would also see its own
  // uncommitted rows, and the count would then prove nothing about the commit.
  explicit SavedEventWatcher(const std::string& location) : engine_(testsupport::makeTestEngine()) {
    engine_->open(testsupport::testConnection(location));
  }
  void addStyledLine(const std::string& text, const QColor&, bool) override {
    // rfind with position 0 tests for a prefix; other output lines are ignored.
    if (text.rfind("SAVED ", 0) != 0) return;
    const db::ResultPtr r = engine_->run("SELECT count(*) FROM \"invoices\"", {});
    invoicesSeen.push_back(static_cast<int>(r->cell(0, 0).i));
  }
  void clearLines() override {}
  std::vector<int> invoicesSeen;

 private:
  std::unique_ptr<db::Engine> engine_;
};

TEST_F(SaleTest, TheSavedEventFollowsThePaymentsCommitAndNeverARollback) {
  ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  // The script's app.log reaches the output sink, so the watcher's count is made while the event
  // is still being handled.
  ASSERT_TRUE(runScriptText("function onInvoiceEditorSaved(h) app.log('SAVED ' .. h) end"));
  SavedEventWatcher watcher(db.path());
  setOutputSink(&watcher);
  const int invoices = count("select count(*) from invoices");
  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  InvoiceLine line;
  ASSERT_TRUE(line.loadFromItem(kCrockery));
  editor.addLine(line, true);
  // The editor is the parent and is declared first, so this window is destroyed before it and is
  // not deleted a second time.
  TForm_TransactionEdit w(&editor);
  w.editForInvoiceEditor(&editor);
  w.StringGrid_PaymentsDblClick(2, 1);

  // The invoice is written, then its payment is refused: all of it rolls back.
  db.refuseStatements("InvoicePayments", "INSERT");
  // Refusing the insert into InvoicePayments makes the save fail late, after the invoice itself
  // has been written, which is when a premature event would already have been raised.
  w.SpeedButton_SaveClick();
  ASSERT_FALSE(w.wasSaved());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Save Transaction");
  EXPECT_TRUE(watcher.invoicesSeen.empty()) << "no event for a save that rolled back";
  EXPECT_EQ(count("select count(*) from invoices"), invoices);

  db.dropTrigger("InvoicePayments", "test_refuse_InvoicePayments_INSERT");
  // The same window saves again, so this also shows that a rolled-back save leaves the editor and
  // the payment fit for another try.
  w.SpeedButton_SaveClick();
  ASSERT_TRUE(w.wasSaved());
  ASSERT_EQ(watcher.invoicesSeen.size(), 1u) << "one event";
  EXPECT_EQ(watcher.invoicesSeen[0], invoices + 1) << "raised after the commit: another connection finds the invoice";
  setOutputSink(&output);
  closeScripting();
}

}  // namespace
