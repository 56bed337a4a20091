// The cash drawer through a real CUPS scheduler: a raw queue whose device is a socket on a
// loopback listener standing for the receipt printer that the drawer hangs on.
#include <QLabel>
#include <QPushButton>

#include <memory>

#include "platform/memoryspool.h"
#include "support/cupsserver.h"
#include "till/basket.h"
#include "till/cashdrawer.h"
#include "tillfixture.h"
#include "ui/operatordenied.h"

using namespace tillTest;
using testsupport::click;

namespace {

// Drives transactions::openCashDrawer, directly and through the basket's button, and checks three
// results together: the return value, the bytes that reach the printer and the activity lines in
// output.boldLines. The argument chooses the case: true for a sale, false for on demand, and with
// it the right that is needed and the line that is recorded. Dialogs are modal, so a test queues
// its answer on the driver before the call that raises the dialog, and a pending count of zero
// afterwards proves that it appeared. Listener and scheduler live as long as the suite.
const std::string kPulse("\x1B\x70\x00\x19\xFA\x00", 6);
const char* const kOpenedOnDemand = "Cash drawer opened on demand.";
const char* const kOpenedDuringSale = "Cash drawer opened during sale.";

class CashDrawerTest : public TillTest {
 protected:
  static void SetUpTestSuite() {
    // The listener comes first, because the queue is created with the port it listens on.
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("Receipts", printer->port());
  }
  static void TearDownTestSuite() {
    // The scheduler goes before the listener, so its queue never points at a closed port while it
    // runs.
    delete cups;
    delete printer;
    cups = nullptr;
    printer = nullptr;
  }
  void SetUp() override {
    TillTest::SetUp();
    localOptions.EPOS.cashDrawerConnected = true;
    localOptions.EPOS.receiptPrinterName = "Receipts";
  }
  static testsupport::RawListener* printer;
  static testsupport::CupsServer* cups;
};
testsupport::RawListener* CashDrawerTest::printer = nullptr;
testsupport::CupsServer* CashDrawerTest::cups = nullptr;

TEST_F(CashDrawerTest, ThePulseReachesThePrinterUnchanged) {
  // The listener is shared, so jobs of earlier tests may already be there. With two before, the
  // test waits for four and reads indexes 2 and 3.
  const size_t before = printer->received().size();
  const size_t jobsBefore = cups->jobs("Receipts").size();
  // From the basket's button, on demand.
  TFrame_Basket basket;
  basket.initialise(true);
  basket.clearBasket();
  ASSERT_FALSE(basket.SpeedButton_OpenCashDrawer->isHidden());
  click(basket, "SpeedButton_OpenCashDrawer");
  EXPECT_TRUE(transactions::openCashDrawer(true));
  // Delivery goes on in the scheduler after openCashDrawer has returned, so the test waits for the
  // jobs and does not count at once.
  const auto all = printer->waitForJobs(before + 2);
  ASSERT_EQ(all.size(), before + 2);
  EXPECT_EQ(all[before], kPulse);
  EXPECT_EQ(all[before + 1], kPulse);
  const auto jobs = cups->jobs("Receipts");
  ASSERT_EQ(jobs.size(), jobsBefore + 2);
  EXPECT_EQ(jobs.back().title, "Open Drawer");
  EXPECT_EQ(output.boldLines, (std::vector<std::string>{kOpenedOnDemand, kOpenedDuringSale}));
}

TEST_F(CashDrawerTest, NoDrawerConnected) {
  localOptions.EPOS.cashDrawerConnected = false;
  // Neither right is held, and neither is asked.
  loginWithout(OperatorRight::AllowOpenCashDrawerOnDemand);
  // With both rights off, a rights check made first would raise the operator dialog in place of
  // the message expected below.
  currentOperator.setRight(OperatorRight::AllowOpenCashDrawerOnSale, false);
  for (bool duringSale : {false, true}) {
    expectEposMessage(driver, "Cannot Open Drawer",
                      "Cannot open cash drawer because no cash drawer is connected (refer to Client Options)");
    EXPECT_FALSE(transactions::openCashDrawer(duringSale));
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_TRUE(output.boldLines.empty());
}

TEST_F(CashDrawerTest, DuringASaleTheOnSaleRightIsAsked) {
  loginWithout(OperatorRight::AllowOpenCashDrawerOnSale);
  std::string asked;
  // The handler runs inside openCashDrawer below, while asked is still in scope, so capturing it
  // by reference holds.
  driver.expect("TForm_OperatorDenied", [&asked](QDialog& d) {
    asked = fromQ(static_cast<TForm_OperatorDenied&>(d).Label_RequiredPermission->text());
    click(d, "SpeedButton_Cancel");
  });
  expectEposMessage(driver, "Access Denied",
                    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
                    "Required Permission: Allow Open Cash Drawer On Sale");
  EXPECT_FALSE(transactions::openCashDrawer(true));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_NE(asked.find("Allow Open Cash Drawer On Sale"), std::string::npos) << asked;
  EXPECT_TRUE(output.boldLines.empty());

  // The same operator may open it on demand; an override by the manager opens it during a sale.
  const size_t before = printer->received().size();
  // No dialog is queued for this call: the missing right concerns sales alone.
  EXPECT_TRUE(transactions::openCashDrawer(false));
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1234");
    click(d, "SpeedButton_Login");
  });
  EXPECT_TRUE(transactions::openCashDrawer(true));
  EXPECT_EQ(printer->waitForJobs(before + 2).size(), before + 2);
  EXPECT_EQ(output.boldLines, (std::vector<std::string>{kOpenedOnDemand, kOpenedDuringSale}));
}

TEST_F(CashDrawerTest, APrinterThatFailsStillLeavesTheActivityLine) {
  localOptions.EPOS.receiptPrinterName = "No Such Printer";
  expectEposMessage(driver, "Cannot Open Drawer", "Unable to open specified printer");
  EXPECT_FALSE(transactions::openCashDrawer(false));
  EXPECT_EQ(driver.pending(), 0u);
  // The line is there although no printer was opened, so it does not depend on the pulse going
  // out.
  EXPECT_EQ(output.boldLines, std::vector<std::string>{kOpenedOnDemand});

  // A write the printer refuses shows its own text, not the raw job's.
  rawspool::MemorySpool spool({"Till"});
  // While spool exists, its printer "Till" takes the job in memory, where failures can be set and
  // the job inspected.
  localOptions.EPOS.receiptPrinterName = "Till";
  spool.failWrites(1030);
  expectEposMessage(driver, "Cannot Open Drawer", "Failed to write to printer.");
  EXPECT_FALSE(transactions::openCashDrawer(true));
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(spool.jobs().size(), 1u);
  EXPECT_EQ(spool.jobs()[0].documentName, "Open Drawer");
  EXPECT_TRUE(spool.jobs()[0].finished) << "the job is closed on every path";
  EXPECT_EQ(output.boldLines, (std::vector<std::string>{kOpenedOnDemand, kOpenedDuringSale}));

  // A job the spooler refuses at its end kicked nothing: the drawer is not reported open.
  spool.failWrites(0);
  // The zero above switches the write failure off, so this job gets past its data and fails at the
  // end.
  spool.failFinishing("Job #12 does not exist.");
  expectEposMessage(driver, "Cannot Open Drawer", "Unable to end print job: Job #12 does not exist.");
  EXPECT_FALSE(transactions::openCashDrawer(false));
  EXPECT_EQ(driver.pending(), 0u);
  // The spool still holds the job from the failed write, so the new one is at index 1.
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_FALSE(spool.jobs()[1].finished);
}

TEST_F(CashDrawerTest, TheBasketShowsTheButtonOnlyWhenItCanBeUsed) {
  TFrame_Basket basket;
  basket.initialise(true);
  struct Case {
    bool connected;
    bool right;
    // Expected visibility is connected and right together; one of them alone keeps the button
    // hidden.
    bool shown;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.connected) + std::to_string(c.right));
    localOptions.EPOS.cashDrawerConnected = c.connected;
    currentOperator.setRight(OperatorRight::AllowOpenCashDrawerOnDemand, c.right);
    // Visibility is worked out afresh here, so the option and the right have to be set before this
    // call.
    basket.clearBasket();
    EXPECT_EQ(!basket.SpeedButton_OpenCashDrawer->isHidden(), c.shown);
  }
  // Nobody logged in: no override is offered, the button hides.
  localOptions.EPOS.cashDrawerConnected = true;
  // The last case left both settings off. With both on again and the button seen to show, the
  // logout alone accounts for its hiding.
  currentOperator.setRight(OperatorRight::AllowOpenCashDrawerOnDemand, true);
  basket.clearBasket();
  ASSERT_FALSE(basket.SpeedButton_OpenCashDrawer->isHidden());
  currentOperator.logout();
  basket.clearBasket();
  EXPECT_TRUE(basket.SpeedButton_OpenCashDrawer->isHidden());
}

}  // namespace
