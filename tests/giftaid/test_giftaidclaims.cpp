// Claiming Ready items into a numbered batch, on the tracker's Ready page: the checks, the
// frozen rows, a failure part-way, two processes claiming at once; and the Claims page's lists
// and export.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeWidget>

#include <set>

#include "core/localoptions.h"
#include "giftaid/giftaidtracker.h"
#include "giftaidfixture.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "support/workers.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

using namespace giftAidTest;

// Each test plants donors, sales and items through the fixture, drives the real tracker window,
// then compares the message lines, the recorded boxes and the database rows with what it expects.
// For claims the order matters: items are planted, openReady loads and selects them, and changes
// made after that reach the database but not the list already on screen, which is how the tests
// get past the list and hit the later checks. Batch 1 is a placeholder meaning "not claimed", so
// an untouched database counts one batch. The two-process test runs a worker test of this same
// program twice against one database.
std::string text(const QLabel* label) { return fromQ(label->text()); }

// A donor, O'Neill "Dee" at address 10, a second donor at address 20, and a first
// sale (invoice 2) and a last sale (invoice 3) of every ready item.
class ClaimTest : public GiftAidTest {
 protected:
  // The base set-up goes first because the statements after it need its database. In the SQL the
  // doubled quote stores a single one, so the donor's name holds both kinds of quote. Both
  // invoices are planted here because the items added later refer to them by number.
  void SetUp() override {
    GiftAidTest::SetUp();
    addContact(10, 101, 10);
    exec("update addresses set calc_FullName='Ms O''Neill \"Dee\"' where AddressId=10");
    addContact(20, 202, 20);
    addInvoice(2, "'2024-03-01 10:00:00'");
    addInvoice(3, "'2024-04-02 11:00:00'");
  }

  // A Ready item that passes every check: letter 30 days old on its last sale of 10.00.
  void addReadyItem(int id, int addressId = 10, bool withLines = true) {
    // The item number is the id plus 700, so ItemId 101 is shown in messages and frozen rows as
    // item 801.
    PlantedItem item(id, id + 700);
    // The two sales differ in invoice, date and price (2 at 6.00, 3 at 10.00), so a frozen row
    // shows which of them it was taken from.
    item.at(addressId).status(3).firstSale(Sale{2, "'2024-03-01 10:00:00'", "6.00"}).lastSale(Sale{3, "'2024-04-02 11:00:00'", "10.00"}).letter(daysAgo(30));
    item.itemStatus = 2;
    addItem(item);
    // The letter's price and invoice must agree with the last sale, here 10.00 on invoice 3, or
    // the checks refuse the item. A test spoils one of these columns to provoke one particular
    // message.
    exec("update items set GiftAidLetterSalePrice=10.00, GiftAidLetterSaleInvoiceID=3, DateAdded='2024-02-20' where ItemId=" +
         std::to_string(id));
    // Without invoice lines the item still passes the first checks, which are satisfied by the
    // item's own columns. It drops out later, when the amounts to freeze are looked for.
    if (!withLines) return;
    // Net and tax add up to the line total on both lines: 5.00 + 1.00 = 6.00 on the first sale,
    // and 8.33 + 1.67 = 10.00 on the last.
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId, cSubTotal, cTaxTotal, cLineTotal) "
         "values (2, 'first', 6.00, 1, " + std::to_string(id) + ", 5.00, 1.00, 6.00)");
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId, cSubTotal, cTaxTotal, cLineTotal) "
         "values (3, 'last', 10.00, 1, " + std::to_string(id) + ", 8.33, 1.67, 10.00)");
  }

  // The tracker on its Ready page with every row selected.
  void openReady(bool selectAll = true) {
    // Opening with -1 for both the claim and the item asks for neither. Calling this again picks
    // up items planted since the last time.
    tracker.open(-1, -1);
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Ready);
    if (selectAll) tracker.RzListView_Ready_Items->selectAll();
  }

  // Claims the selection, answering the messages window when it shows; its lines.
  std::vector<std::string> claim(bool expectMessages) {
    // With expectMessages false no answer is queued and the result is empty whatever happens, so
    // such callers must also look at the boxes and the counts to learn how the claim ended.
    std::vector<std::string> lines;
    testsupport::ModalDriver dialogs;
    if (expectMessages)
      dialogs.expect("Form_MessagesList", [&lines](QDialog& d) {
        lines = messagesWindowLines(d);
        d.accept();
      });
    // The driver has to be primed before this, since the messages window opens and is answered
    // while the trigger is still running. The lines are therefore filled by the time it returns.
    tracker.findChild<QAction*>("ToolButton_Ready_BatchItems")->trigger();  // "Claim Selected Items"
    return lines;
  }

  // Either half of a claim counts, the status 6 or a batch other than the placeholder, so a claim
  // undone in one column but not the other would still show up.
  int claimedCount() { return number("select count(*) from items where fkGiftAidStatusId=6 or fkGiftAidBatchId<>1"); }
  int batchCount() { return number("select count(*) from GiftAidBatches"); }

  // The window is built with the fixture, before SetUp has planted anything, so its lists depend
  // on a later call to open.
  TForm_GiftAid tracker;
};

// One way to make a selected item invalid, with the message it must cause. The name becomes the
// suffix of the test's name, so it must be a valid identifier and unique among the cases.
struct CheckCase {
  const char* name;
  const char* spoil;  // run after the list is filled; {id} is item 801
  const char* line;
};

class ClaimChecks : public ClaimTest, public ::testing::WithParamInterface<CheckCase> {};

// Three good items are listed, then the middle one is spoiled behind the list's back. The claim
// must report that one item and leave the other two alone, rather than claim what it can.
TEST_P(ClaimChecks, OneInvalidItemStopsTheWholeClaim) {
  addReadyItem(100);
  addReadyItem(101);
  addReadyItem(102);
  openReady();
  ASSERT_EQ(tracker.RzListView_Ready_Items->rowCount(), 3);
  // The statements are split at each semicolon, so a spoil text cannot hold one inside a quoted
  // value or end with one.
  for (const QString& statement : QString(GetParam().spoil).split(';')) exec(fromQ(statement));
  // The counts are taken after spoiling because a case may change them itself: AlreadyClaimed adds
  // batch 2 and moves item 801 into it, so both start one higher there.
  const int batches = batchCount(), claimed = claimedCount();
  EXPECT_EQ(claim(true), (std::vector<std::string>{"List contains invalid items", GetParam().line}));
  EXPECT_EQ(batchCount(), batches) << "no batch";
  EXPECT_EQ(claimedCount(), claimed) << "the valid items wait too";
}

// Each case expects a single line for its item even where two rules are broken: a sale price of 0
// also differs from the letter price of 10.00, yet just the first fault is listed. NotFound
// reports item -1 because the row that held the number is gone; its invoice lines are deleted
// first as they refer to the item. AlreadyClaimed leaves the item's status as it was, so the batch
// alone must be enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClaimChecks,
    ::testing::Values(
        CheckCase{"NotFound", "delete from InvoiceLines where fkItemId=101; delete from items where ItemId=101",
                  "Item -1: Item not found"},
        CheckCase{"AlreadyClaimed",
                  "insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber) values (2, 9); "
                  "update items set fkGiftAidBatchId=2 where ItemId=101",
                  "Item 801: Has already been claimed"},
        CheckCase{"SalePriceZero", "update items set LastInvoiceSalePrice=0 where ItemId=101",
                  "Item 801: Sale price is negative or zero"},
        CheckCase{"LetterPriceNegative", "update items set GiftAidLetterSalePrice=-1 where ItemId=101",
                  "Item 801: Letter sale price is negative or zero"},
        CheckCase{"NoLetter", "update items set GiftAidPostSaleLetterSent=0 where ItemId=101",
                  "Item 801: No post-sale letter sent"},
        CheckCase{"OtherInvoice", "update items set GiftAidLetterSaleInvoiceID=2 where ItemId=101",
                  "Item 801: Last invoice does not match letter invoice"},
        CheckCase{"OtherPrice", "update items set GiftAidLetterSalePrice=9.99 where ItemId=101",
                  "Item 801: Last sale price does not match letter sale price"},
        CheckCase{"InStock", "update items set fkItemStatusId=1 where ItemId=101",
                  "Item 801: Item is not sold or discarded"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(ClaimTest, AnEmptyListOrNoSelectionIsRefused) {
  openReady();
  tracker.claimSelectedItems(TForm_GiftAid::kReady);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "There are no items in the list");
  EXPECT_EQ(boxes.last().caption, "");
  // The page is opened again so that the new item is listed. That separates a list with nothing
  // selected from an empty one, and each has its own message.
  addReadyItem(100);
  openReady(false);
  tracker.claimSelectedItems(TForm_GiftAid::kReady);
  EXPECT_EQ(boxes.last().text, "No items are selected in the list");
  EXPECT_EQ(batchCount(), 1);
}

// Unlike an item that fails the first checks, one that fails while being batched is left out and
// the rest are still claimed. Items 800 and 801 go into the new batch, and 802 stays in the
// placeholder.
TEST_F(ClaimTest, AGoodClaimFreezesTheLastSaleIntoANewBatch) {
  addReadyItem(100);
  addReadyItem(101, 20);
  addReadyItem(102, 10, false);  // no invoice line
  openReady();
  EXPECT_EQ(claim(true), (std::vector<std::string>{
                             "Some items could not be batched",
                             "Item 802: Item has no invoice (sale price and date cannot be determined)"}));
  DataSet batch;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(
      batch, "select GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate, GiftAidBatchNotes, system from GiftAidBatches "
             "where GiftAidBatchId<>1"));
  const int batchId = batch.fieldByName("GiftAidBatchId").asInteger();
  // With no claim before it, the first batch gets number 1. The id is read from the row instead,
  // since the database assigns it.
  EXPECT_EQ(batch.fieldByName("GiftAidBatchNumber").asInteger(), 1);
  EXPECT_EQ(dateToSqlText(batch.fieldByName("GiftAidBatchDate").asDateTime()), dateToSqlText(DateTime::now()));
  EXPECT_EQ(batch.fieldByName("GiftAidBatchNotes").asString(), "");
  EXPECT_FALSE(batch.fieldByName("system").asBoolean());
  EXPECT_EQ(number("select count(*) from items where fkGiftAidStatusId=6 and fkGiftAidBatchId=" + std::to_string(batchId)), 2);
  EXPECT_EQ(number("select fkGiftAidBatchId from items where ItemId=102"), 1) << "left out";

  DataSet rows;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(rows, "select * from GiftAidBatchedItems order by ItemNumber"));
  ASSERT_EQ(rows.recordCount(), 2);
  // The rows are ordered by item number, so the fields below belong to item 800, whose donor is at
  // address 10.
  EXPECT_EQ(rows.fieldByName("fkBatchId").asInteger(), batchId);
  EXPECT_EQ(rows.fieldByName("fkDonorAddressId").asInteger(), 10);
  // The name comes from the address's calc_FullName, which SetUp changed. The name with address,
  // checked next, does not follow that change, so the two texts have separate sources.
  EXPECT_EQ(rows.fieldByName("DonorName").asString(), "Ms O'Neill \"Dee\"") << "frozen exactly as stored";
  EXPECT_EQ(rows.fieldByName("DonorNameAndAddress").asString(), "Ms Donor 101, address 10");
  EXPECT_EQ(rows.fieldByName("ItemNumber").asInteger(), 800);
  EXPECT_EQ(rows.fieldByName("ItemName").asString(), "Item 800");
  EXPECT_EQ(formatCurrency(rows.fieldByName("SaleSubTotal").asCurrency(), false), "8.33");
  EXPECT_EQ(formatCurrency(rows.fieldByName("SaleTaxTotal").asCurrency(), false), "1.67");
  EXPECT_EQ(formatCurrency(rows.fieldByName("SaleTotal").asCurrency(), false), "10.00");
  EXPECT_EQ(dateTimeToSqlText(rows.fieldByName("DateDonated").asDateTime()), "2024-02-20 00:00:00");
  // The last sale was at 11:00, but its date is frozen without the time.
  EXPECT_EQ(dateTimeToSqlText(rows.fieldByName("DateSold").asDateTime()), "2024-04-02 00:00:00");
  // Item 802, which could not be batched, is the row that remains.
  EXPECT_EQ(tracker.RzListView_Ready_Items->rowCount(), 1) << "the claimed items left the list";
}

TEST_F(ClaimTest, WithTheFirstSaleChosenTheChecksStillUseTheLast) {
  exec("update options set GiftAidUseFirstInvoice=1");
  // The statement above changes the table alone; the running program sees the option after this
  // reload.
  ASSERT_TRUE(loadServerOptions());
  addReadyItem(100);
  openReady();
  // The letter columns match invoice 3 at 10.00. If the checks compared them with the first sale,
  // invoice 2 at 6.00, the item would be refused here. The frozen row below nevertheless takes its
  // amounts and date from that first sale.
  EXPECT_TRUE(claim(false).empty());
  DataSet row;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(row, "select * from GiftAidBatchedItems"));
  EXPECT_EQ(formatCurrency(row.fieldByName("SaleTotal").asCurrency(), false), "6.00");
  EXPECT_EQ(formatCurrency(row.fieldByName("SaleSubTotal").asCurrency(), false), "5.00");
  EXPECT_EQ(dateToSqlText(row.fieldByName("DateSold").asDateTime()), "2024-03-01");
}

TEST_F(ClaimTest, AFailurePartWayLeavesNoBatchAndNoClaimedItem) {
  for (int id = 100; id < 104; ++id) addReadyItem(id);
  // The database refuses the frozen row of item 802, one of the four numbered 800 to 803. The
  // batch and whatever was written before the refusal must be undone together.
  db.refuseStatementsWhen("GiftAidBatchedItems", "INSERT", "NEW.\"ItemNumber\" = 802");
  openReady();
  EXPECT_TRUE(claim(false).empty());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().text.find("refused by the test"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(batchCount(), 1);
  EXPECT_EQ(claimedCount(), 0);
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems"), 0);
}

TEST_F(ClaimTest, ABatchNumberThatCannotBeReadStopsTheClaim) {
  addReadyItem(100);
  openReady();
  // The table is renamed after the page has loaded, so the failure falls on the claim and not on
  // opening the window.
  db.renameTable("GiftAidBatches", "GiftAidBatchesGone");
  EXPECT_TRUE(claim(false).empty());
  ASSERT_EQ(boxes.count(), 1u);
  // A result of 0 from rfind with start 0 means the text begins with this sentence; what follows
  // it is left open.
  EXPECT_EQ(boxes.last().text.rfind("The next claim batch number cannot be read.", 0), 0u) << boxes.last().text;
  // The name must be put back before the batches can be counted.
  db.renameTable("GiftAidBatchesGone", "GiftAidBatches");
  EXPECT_EQ(batchCount(), 1) << "no batch";
  EXPECT_EQ(claimedCount(), 0);
}

// Every item drops out at the claim step: no numbered batch is kept for nothing.
TEST_F(ClaimTest, AClaimThatClaimsNothingKeepsNoBatch) {
  addReadyItem(100, 10, false);
  addReadyItem(101, 20, false);
  openReady();
  EXPECT_EQ(claim(true), (std::vector<std::string>{
                             "Some items could not be batched",
                             "Item 800: Item has no invoice (sale price and date cannot be determined)",
                             "Item 801: Item has no invoice (sale price and date cannot be determined)"}));
  // The box comes in addition to the messages window: the window says why each item dropped out,
  // the box that no batch came of it.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Nothing to Claim");
  EXPECT_EQ(batchCount(), 1);
  EXPECT_EQ(claimedCount(), 0);
}

// A fault that is no database error (a stored amount money cannot hold) is shown like one:
// nothing kept, and the window goes on working.
TEST_F(ClaimTest, AFaultOfAnyKindLeavesNoBatchAndAUsableWindow) {
  addReadyItem(100);
  addReadyItem(101);
  openReady();
  // The money type ends at about 922,337,203,685,477.58, so 950,000,000,000,000 does not fit. The
  // last sale's line is the one changed because its amounts are the ones frozen.
  exec("update InvoiceLines set cSubTotal=950000000000000 where fkInvoiceId=3 and fkItemId=101");
  EXPECT_TRUE(claim(false).empty());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Arithmetic overflow error converting expression to data type money.");
  EXPECT_EQ(batchCount(), 1);
  EXPECT_EQ(claimedCount(), 0);
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems"), 0);
  exec("update InvoiceLines set cSubTotal=8.33 where fkInvoiceId=3 and fkItemId=101");
  // The same window is used for a second claim once the amount is repaired. The box count staying
  // at 1 shows that this claim raised no new box, and both items are then claimed.
  tracker.RzListView_Ready_Items->selectAll();
  EXPECT_TRUE(claim(false).empty());
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(claimedCount(), 2);
}

TEST_F(ClaimTest, AnItemWhoseSupplierAddressIsGoneIsListedAndLeftUnclaimed) {
  addReadyItem(100);
  addReadyItem(101);
  openReady();
  // No address 999 exists, so the key checks must be off for the update to be accepted.
  db.withoutKeyChecks("update items set fkSupplierAddressId=999 where ItemId=101");
  EXPECT_EQ(claim(true),
            (std::vector<std::string>{"Some items could not be batched", "Item 801: Supplier address not found"}));
  EXPECT_EQ(number("select fkGiftAidBatchId from items where ItemId=101"), 1);
  EXPECT_EQ(number("select fkGiftAidStatusId from items where ItemId=100"), 6);
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems"), 1);
}

TEST_F(ClaimTest, AnItemClaimedElsewhereSinceTheChecksIsNotClaimedAgain) {
  addReadyItem(100);
  addReadyItem(101);
  // The other batch is inserted before the hook below is set, so the hook fires on this claim's
  // own batch insert and not on this one.
  exec("insert into GiftAidBatches (GiftAidBatchNumber, GiftAidBatchDate) values (9, '2024-05-01')");
  const std::string other = std::to_string(number("select GiftAidBatchId from GiftAidBatches where GiftAidBatchNumber=9"));
  openReady();
  // Another workstation claims item 801 into its batch while this claim makes its own.
  db.runAfterStatements("GiftAidBatches", "INSERT",
                        "UPDATE \"items\" SET \"fkGiftAidBatchId\" = " + other +
                            ", \"fkGiftAidStatusId\" = 6 WHERE \"ItemId\" = 101");
  // Item 801 was still free when the checks ran, so this message comes from the claim step, which
  // must look at the item again before taking it. No box is expected because item 800 was still
  // claimed.
  EXPECT_EQ(claim(true), (std::vector<std::string>{"Some items could not be batched", "Item 801: Has already been claimed"}));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_EQ(std::to_string(number("select fkGiftAidBatchId from items where ItemId=101")), other)
      << "left in the other batch";
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems where ItemNumber=801"), 0) << "no second frozen row";
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems where ItemNumber=800"), 1);
}

// ---- two workstations -------------------------------------------------------------------------

TEST(GiftAidClaimWorker, ClaimEveryReadyItem) {
  // In an ordinary run this test skips itself. Its body is meant for the child processes that the
  // two-process test starts.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by ClaimTest.TwoProcessesClaimingAtOnceClaimEachItemOnce";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  // The program reaches its database through this global pointer, so it is set before the options
  // are loaded or the tracker is built.
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  ASSERT_TRUE(loadServerOptions());
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  testsupport::MessageBoxRecorder boxes;
  // Modal windows are accepted at once and their titles printed, so a messages window cannot hold
  // the process up waiting for a person.
  const ModalPresenter previous = setModalPresenter([](QDialog& d) {
    std::printf("%s\n", d.windowTitle().toStdString().c_str());
    return int(QDialog::Accepted);
  });
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Ready);
  tracker.RzListView_Ready_Items->selectAll();
  std::printf("listed %d\n", tracker.RzListView_Ready_Items->rowCount());
  // Both workers stop here with their lists loaded and selected, so each holds a view of the items
  // from before the other's claim. Without the wait one could finish before the other had even
  // listed them.
  testsupport::workerReadyWaitForGo();
  tracker.claimSelectedItems(TForm_GiftAid::kReady);
  for (const MessageBoxRequest& box : boxes.boxes()) std::printf("box %s\n", box.text.c_str());
  setModalPresenter(previous);
  // Output to a pipe is buffered, and the parent test reads these lines.
  std::fflush(stdout);
  // The window is closed while the database it uses is still open.
  tracker.close();
  module.closeDatabase();
}

TEST_F(ClaimTest, TwoProcessesClaimingAtOnceClaimEachItemOnce) {
  constexpr int kItems = 40;
  // Even steps go to address 20 and odd ones to address 10, giving each donor 20 of the 40 items.
  for (int i = 0; i < kItems; ++i) addReadyItem(100 + i, i % 2 ? 10 : 20);
  const auto runs = testsupport::runWorkers("GiftAidClaimWorker.ClaimEveryReadyItem", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))}});
  for (const auto& run : runs) {
    const std::string output = run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << output;
    EXPECT_NE(output.find("listed 40"), std::string::npos) << "both saw every item ready: " << output;
    // The one that came second found every item claimed: at its checks (the invalid items
    // listed), or in its own transaction (nothing left to claim, and no batch kept).
    const size_t box = output.find("box ");
    if (box != std::string::npos) {
      // The text is cut at the end of its line. If no newline follows, the length is larger than
      // what is left and substr stops at the end of the output.
      EXPECT_EQ(output.substr(box, output.find('\n', box) - box),
                "box There was nothing left to claim: every selected item was claimed meanwhile or could not be "
                "batched, so no claim batch was made.");
    }
  }
  // Both halves of a claim are required here, unlike in claimedCount, where one is enough.
  EXPECT_EQ(number("select count(*) from items where fkGiftAidStatusId=6 and fkGiftAidBatchId<>1"), kItems);
  EXPECT_EQ(number("select count(*) from GiftAidBatchedItems"), kItems) << "one frozen row per item";
  // Together with the row count above, 40 distinct numbers in 40 rows rule out both a doubled item
  // and a missing one.
  EXPECT_EQ(number("select count(distinct ItemNumber) from GiftAidBatchedItems"), kItems);
  EXPECT_EQ(number("select count(*) from items i where fkGiftAidBatchId<>1 and not exists (select 1 from "
                   "GiftAidBatchedItems b where b.ItemNumber=i.ItemNumber and b.fkBatchId=i.fkGiftAidBatchId)"),
            0) << "each item's frozen row is in the item's batch";
  // Equal counts mean that no two batches share a number, even when both processes ask for the
  // next one together.
  EXPECT_EQ(number("select count(distinct GiftAidBatchNumber) from GiftAidBatches"), batchCount());
  // One batch with every item beside the placeholder: no empty, numbered batch.
  EXPECT_EQ(batchCount(), 2);
  EXPECT_EQ(number("select count(*) from GiftAidBatches b where GiftAidBatchId<>1 and not exists (select 1 from items "
                   "i where i.fkGiftAidBatchId=b.GiftAidBatchId)"),
            0);
}

// ---- the Claims page --------------------------------------------------------------------------

class ClaimsPage : public ClaimTest {
 protected:
  // Ids and numbers differ on purpose: claim 5 has id 3 and claim 3 has id 2, so code that mixes
  // them up picks the wrong claim. The batches are also planted out of number order, which makes
  // the sorting of the list visible.
  void SetUp() override {
    ClaimTest::SetUp();
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (2, 3, '2024-05-01')");
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (3, 5, '2024-07-15')");
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (4, 4, '2024-06-02')");
    frozen(3, 10, 1002, "Oak \"table\"", "8.33", "1.67", "10.00");
    frozen(3, 20, 1001, "Lamp", "2.50", "0", "2.50");
    frozen(3, 10, 1003, "Chair, pine", "5.00", "1.00", "6.00");
  }
  // The row is written directly, without going through a claim. The amounts go into the statement
  // as bare SQL text, and the name sits between single quotes, so it must not contain one.
  void frozen(int batchId, int addressId, int itemNumber, const std::string& name, const char* sub, const char* tax,
              const char* total) {
    exec("insert into GiftAidBatchedItems (fkBatchId, fkDonorAddressId, DonorName, DonorNameAndAddress, ItemNumber, "
         "ItemName, SaleSubTotal, SaleTaxTotal, SaleTotal, DateDonated, DateSold) values (" + std::to_string(batchId) +
         ", " + std::to_string(addressId) + ", 'Donor " + std::to_string(addressId) + "', 'Donor " +
         std::to_string(addressId) + ", 1 High Street', " + std::to_string(itemNumber) + ", '" + name + "', " + sub +
         ", " + tax + ", " + total + ", '2024-05-01', '2024-06-20')");
  }
  void chooseClaim(int row) {
    // Setting the current row in code is not a mouse click, so the click handler is called by hand
    // afterwards. Row 0 is the placeholder and claim 5 is row 1.
    tracker.RzListView_Claims_ClaimList->setCurrentItem(tracker.RzListView_Claims_ClaimList->topLevelItem(row));
    tracker.RzListView_Claims_ClaimListClick();
  }
};

TEST_F(ClaimsPage, TheClaimsAndTheItemsOfTheChosenOne) {
  tracker.open(-1, -1);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Claims);
  const QTreeWidget* claims = tracker.RzListView_Claims_ClaimList;
  ASSERT_EQ(claims->topLevelItemCount(), 4);
  std::vector<std::string> rows;
  for (int i = 0; i < 4; ++i)
    rows.push_back(fromQ(claims->topLevelItem(i)->text(0) + "|" + claims->topLevelItem(i)->text(1) + "|" +
                         claims->topLevelItem(i)->text(2)));
  // The placeholder comes first with no date, then the claims from the highest number down. The
  // third column holds the batch id.
  EXPECT_EQ(rows, (std::vector<std::string>{"(no claim)||1", "5|15/07/2024|3", "4|02/06/2024|4", "3|01/05/2024|2"}));
  EXPECT_EQ(text(tracker.Panel_ClaimItemsTitle), "No claim selected");
  EXPECT_EQ(tracker.RzListView_ClaimItems->topLevelItemCount(), 0);

  chooseClaim(1);
  EXPECT_EQ(text(tracker.Panel_ClaimItemsTitle), "Claim Items");
  const QTreeWidget* items = tracker.RzListView_ClaimItems;
  ASSERT_EQ(items->topLevelItemCount(), 3);
  // Item 1001 was planted second but is listed first, in item number order.
  EXPECT_EQ(fromQ(items->topLevelItem(0)->text(0)), "1001");
  // The net amounts of the three items are added: 8.33 + 2.50 + 5.00 = 15.83.
  EXPECT_EQ(text(tracker.Label_ClaimItemsSummary), "Items: 3 | Donations: £15.83") << "net";
  tracker.RzListView_ClaimItems->setCurrentItem(tracker.RzListView_ClaimItems->topLevelItem(2));
  // Row 2 is item 1003 and its donor also gave 1002, so the sales totals make 10.00 + 6.00 =
  // 16.00. Choosing 1002 next must give the same text, as the figures belong to the donor and not
  // to the row.
  EXPECT_EQ(text(tracker.Label_ClaimItemInfo), "Donor 10 | Items: 2 | Sales total: £16.00") << "gross";
  tracker.RzListView_ClaimItems->setCurrentItem(tracker.RzListView_ClaimItems->topLevelItem(1));
  EXPECT_EQ(text(tracker.Label_ClaimItemInfo), "Donor 10 | Items: 2 | Sales total: £16.00");

  tracker.showClaimItems(999);
  EXPECT_EQ(tracker.RzListView_ClaimItems->currentItem(), nullptr) << "an item not in the claim selects none";
  EXPECT_EQ(text(tracker.Label_ClaimItemInfo), "");

  // Claim 5 is still the chosen one, and it is refused with a box. The placeholder, tried
  // afterwards, is passed over in silence.
  testsupport::click(tracker, "BitBtn_DeleteBatch");
  EXPECT_EQ(boxes.last().text, "This batch cannot be deleted");
  EXPECT_EQ(number("select count(*) from GiftAidBatches"), 4);
  chooseClaim(0);
  boxes.clear();
  testsupport::click(tracker, "BitBtn_DeleteBatch");
  EXPECT_TRUE(boxes.empty()) << "the placeholder: nothing happens";
}

TEST_F(ClaimsPage, OpeningOnAClaimShowsItWithTheItemCurrent) {
  // The first argument is the claim number and not the batch id: 5 here selects the batch whose id
  // is 3.
  ASSERT_TRUE(tracker.open(5, 1003));
  EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Claims);
  EXPECT_EQ(tracker.getSelectedBatchId(), 3);
  EXPECT_EQ(tracker.RzPageControl_Claim->currentWidget(), tracker.TabSheet_ClaimItems);
  ASSERT_NE(tracker.RzListView_ClaimItems->currentItem(), nullptr);
  EXPECT_EQ(fromQ(tracker.RzListView_ClaimItems->currentItem()->text(0)), "1003");
  EXPECT_EQ(text(tracker.Label_ClaimItemInfo), "Donor 10 | Items: 2 | Sales total: £16.00");

  TForm_GiftAid other;
  // Opening still succeeds and shows the Claims page when the number is unknown; just the
  // selection stays empty, reported as -1.
  ASSERT_TRUE(other.open(77, 1003));
  EXPECT_EQ(other.RzPageControl_GiftAid->currentWidget(), other.TabSheet_Claims);
  EXPECT_EQ(other.getSelectedBatchId(), -1) << "a number not in the list: no claim selected";
}

TEST_F(ClaimsPage, TheExportWritesTheListAsShown) {
  localOptions.openCSV = false;
  currentOperator.setRight(OperatorRight::AllowExportData, true);
  tracker.open(5, -1);
  QTemporaryDir dir;
  const QString path = dir.filePath("claim.csv");
  // The temporary file object closes at the end of the statement, leaving an empty file in place.
  QFile(path).open(QIODevice::WriteOnly);  // an existing file is written over without a question
  testsupport::ModalDriver dialogs;
  dialogs.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    auto& save = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(save.windowTitle()), "Export List to CSV");
    EXPECT_EQ(fromQ(save.defaultSuffix()), "csv");
    EXPECT_EQ(fromQ(save.nameFilters().join(";;")), "CSV Files (*.csv);;All Files (*.*)");
    // The field is found by the object name that Qt's own file dialog gives it. A failed assertion
    // here leaves the handler and not the whole test.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    d.accept();
  });
  // A file dialog may change the process's current folder, so it is noted beforehand and compared
  // after the export.
  const QString folder = QDir::currentPath();
  testsupport::click(tracker, "BitBtn_ExportBatchItems");
  EXPECT_EQ(QDir::currentPath(), folder) << "the current folder is left as it was";
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QFile golden(QString(QUENLOW_SOURCE_DIR) + "/tests/giftaid/claimitems.csv");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // Both files are read without text conversion, so line endings and quoting must match byte for
  // byte. The planted names include a double quote and a comma, the characters that CSV has to
  // quote.
  EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

}  // namespace
