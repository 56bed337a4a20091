// Duplicating an item on the demo database: demo item 1000 (id 2, "Sofa, green velvet", status
// 1 "In stock") is the source. Drops 5, 9 and 12 are made here.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <set>

#include "database/recordeditor.h"
#include "items/itemduplicate.h"
#include "itemsfixture.h"
#include "support/modaldriver.h"

using namespace itemsTest;

namespace {

// Columns the ten-copies test leaves out when it compares a copy with its source. A column missing
// from this set must be equal in both rows, so a new column in items counts as copied until it is
// added here.
const std::set<std::string> kResetColumns = {
    "ItemId", "ItemNumber", "DateCollected", "deliveryDropId", "deliveryDropDate", "TransferPrice", "TransferCode",
    "ElecTestDate", "PATNumber", "ElecTestedBy", "ElecTestResult", "ElecRetestDate", "SerialNumber", "DateAdded",
    "ItemAddedByOperatorId", "ItemEditedByOperatorId", "ItemAddedDate", "ItemEditedDate", "FirstInvoiceId",
    "LastInvoiceId", "FirstInvoiceDate", "LastInvoiceDate", "FirstInvoiceSalePrice", "LastInvoiceSalePrice",
    "InvoiceNumbers"};

// Fixture that duplicates item 2 through the real dialog. SetUp gives the source values in the
// columns that should be reset, so a copy that took them over would show. duplicate() drives the
// dialog, recordTotals() captures the drops whose totals are asked for, and items holds the row
// count before any copy.
class ItemDuplicateTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // The drops need rows of their own before a test can link items to them; van, slot and address
    // reuse existing ids.
    for (int drop : {5, 9, 12})
      exec("insert into drops (DropId, fkVanId, fkDropSlotId, fkDropAddressId) values (" + std::to_string(drop) +
           ", 1, 1, 2)");
    // Columns a copy must not take over, set on the source.
    exec("update items set TransferPrice=3, TransferCode='T1', PATNumber='P1', ElecTestedBy='Kim', ElecTestResult=2, "
         "ElecTestDate='2024-06-04', ElecRetestDate='2025-06-04', SerialNumber='SN1', DateCollected='2024-06-02', "
         "deliveryDropId=9, deliveryDropDate='2024-06-20', FirstInvoiceSalePrice=5, LastInvoiceSalePrice=5, "
         "InvoiceNumbers='77', ItemNotes='Scuffed' where ItemId=2");
    // Baseline for the row counts: a refused or failed run must leave exactly this many items, an
    // accepted one this many plus its copies.
    items = count("items", "1=1");
  }
  // LogActivity is a global that two tests switch on. Clearing it here also covers a test that an
  // ASSERT ended early.
  void TearDown() override {
    remoteOptions.LogActivity = false;
    ItemsTest::TearDown();
  }
  // Duplicates item 2 as the OK button does; the dialog's answer.
  bool duplicate(TForm_Item_Duplicate& d, const std::string& count, bool offer, bool tick) {
    d.setup(2, offer);
    // The text goes straight into the spin box's line edit. QSpinBox::setValue would clamp a
    // number to the box's range, and counts such as 0 or 101 might then never reach the OK
    // handler.
    d.RzSpinEdit_Count->findChild<QLineEdit*>()->setText(QString::fromStdString(count));
    // The box is ticked even when the option was not offered, which lets the "not offered" case
    // prove that a tick alone links nothing.
    if (tick) d.CheckBox_DuplicateDrops->setChecked(true);
    d.Button_OKClick();
    return d.result() == QDialog::Accepted;
  }
  // Drop ids in the order the hook received them, repeats included, so a test can check how often
  // a drop's totals were asked for as well as which drops.
  std::vector<int> recalculated;
  void recordTotals() {
    setDropTotalsRecalculator([this](int drop) { recalculated.push_back(drop); });
  }
  int items = 0;
};

TEST_F(ItemDuplicateTest, CountsOutsideOneToAHundredAreRefused) {
  const struct {
    const char* count;
    bool accepted;
  } cases[] = {{"0", false}, {"101", false}, {"1", true}, {"100", true}};
  // Copies of accepted cases stay in the table. After "1" the expected total is items + 1, and
  // after "100" it is items + 101.
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    boxes->clear();
    TForm_Item_Duplicate d;
    EXPECT_EQ(duplicate(d, c.count, false, false), c.accepted);
    if (c.accepted) made += std::stoi(c.count);
    EXPECT_EQ(count("items", "1=1"), items + made);
    EXPECT_EQ(boxes->sawText("Invalid number of duplicates"), !c.accepted);
    // The dialog is new in each case, so its created count covers this run alone and is 0 after a
    // refusal.
    EXPECT_EQ(d.getCreatedCount(), c.accepted ? std::stoi(c.count) : 0);
  }
}

TEST_F(ItemDuplicateTest, TenCopiesTakeEveryColumnButTheResetOnes) {
  remoteOptions.LogActivity = true;
  TForm_Item_Duplicate d;
  ASSERT_TRUE(duplicate(d, "10", false, false));
  EXPECT_TRUE(boxes->sawText("10 duplicate item(s) have been created"));
  ASSERT_EQ(d.getCreatedCount(), 10);

  RecordEditor source(DataModule_SQLServer->openSession(), "items", "ItemId");
  ASSERT_TRUE(source.open(2));
  // The ten copies should hold the ten highest item numbers. If the highest is 1014, the first
  // copy has 1005 and copy i has 1005 + i.
  const int first = number("select max(ItemNumber) from items") - 9;
  std::vector<std::string> expectedLines;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const int id = d.getCreatedItemId(i);
    // Created ids are reported in creation order, which is why copy i can be matched with item
    // number first + i below.
    if (i > 0) {
      EXPECT_GT(id, d.getCreatedItemId(i - 1));
    }
    RecordEditor copy(DataModule_SQLServer->openSession(), "items", "ItemId");
    ASSERT_TRUE(copy.open(id));
    // Walking the source's own field list compares every column outside the reset set, including
    // those no line here names.
    for (const std::string& column : source.fieldNames())
      if (!kResetColumns.count(column)) {
        EXPECT_EQ(copy.value(column), source.value(column)) << column;
      }
    // From here the reset columns are checked by value. SetUp gave the source other values, such
    // as test result 2 against the 1 expected here, so a plain copy would fail.
    EXPECT_EQ(copy.asLargeInt("ItemNumber"), first + i);
    EXPECT_EQ(copy.asString("TransferCode"), "");
    EXPECT_EQ(copy.asString("SerialNumber"), "");
    EXPECT_EQ(copy.asString("PATNumber"), "");
    EXPECT_EQ(copy.asLargeInt("ElecTestResult"), 1);
    EXPECT_EQ(copy.asLargeInt("deliveryDropId"), -1);
    // 1980-01-01 is the stored form of "no date"; the item editor shows it as None.
    EXPECT_EQ(copy.asString("DateCollected").substr(0, 10), "1980-01-01");
    EXPECT_EQ(copy.asString("ElecRetestDate").substr(0, 10), "1980-01-01");
    EXPECT_EQ(copy.asLargeInt("FirstInvoiceId"), remoteOptions.NoInvoiceId);
    EXPECT_EQ(number("select FirstInvoiceSalePrice from items where ItemId=" + std::to_string(id)), 0);
    EXPECT_EQ(copy.asString("InvoiceNumbers"), "");
    EXPECT_EQ(copy.asLargeInt("ItemAddedByOperatorId"), currentOperator.getOperatorId());
    EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId=" + std::to_string(id) + " and fkItemStatusId=1"), 1);
    EXPECT_EQ(count("ItemDropLinks", "fkItemId=" + std::to_string(id)), 0);
    // The line names the source by its item number, 1000, and not by its id, 2.
    expectedLines.push_back("Duplicated item from 1000 to " + std::to_string(first + i) + " (Sofa, green velvet)");
    expectedLines.push_back("Item " + std::to_string(first + i) + " status set to In stock");
  }
  // Two lines per copy make twenty. Whole vectors are compared, so the order has to match, and an
  // extra or missing line fails too.
  std::sort(expectedLines.begin(), expectedLines.end());
  EXPECT_EQ(activityLines(), expectedLines);
}

TEST_F(ItemDuplicateTest, DropsOptionLinksTheCopiesAndAsksTheTotals) {
  recordTotals();
  // Totals are listed for two copies. Drops 5 and 9 give 5, 9, 5, 9, while one drop on both sides
  // is asked for once per copy, giving 5, 5 and not four calls.
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> sourceLinks;  // drop, delivery
    bool offer, tick;
    std::vector<std::pair<int, int>> copyLinks;
    std::vector<int> totals;
  } cases[] = {
      {"not ticked", {{5, 0}, {9, 1}}, true, false, {}, {}},
      {"not offered", {{5, 0}, {9, 1}}, false, true, {}, {}},
      {"collection 5 and delivery 9", {{5, 0}, {9, 1}}, true, true, {{5, 0}, {9, 1}}, {5, 9, 5, 9}},
      {"one drop on both sides", {{5, 0}, {5, 1}}, true, true, {{5, 0}, {5, 1}}, {5, 5}},
  };
  // deliveryDropId of the source is 9 from SetUp throughout. A copy made with the option therefore
  // keeps 9 even where its links name drop 5 alone; without links it gets -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the links of the previous case's copies as well as the source's, so each case starts
    // with none.
    exec("delete from ItemDropLinks");
    for (const auto& [drop, delivery] : c.sourceLinks)
      exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (" + std::to_string(drop) + ", 2, " +
           std::to_string(delivery) + ")");
    recalculated.clear();
    TForm_Item_Duplicate d;
    ASSERT_TRUE(duplicate(d, "2", c.offer, c.tick));
    EXPECT_EQ(recalculated, c.totals);
    for (int i = 0; i < 2; ++i) {
      const std::string id = std::to_string(d.getCreatedItemId(i));
      std::vector<std::pair<int, int>> links;
      DataSet ds;
      // Ordering by delivery puts the collection link (0) before the delivery link (1), the order
      // in which copyLinks is written.
      ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
          ds, "select fkDropId, delivery from ItemDropLinks where fkItemId=" + id + " order by delivery"));
      for (; !ds.eof(); ds.next()) links.emplace_back(ds.field(0).asInteger(), ds.field(1).asInteger());
      EXPECT_EQ(links, c.copyLinks);
      // Within drops the copy keeps the source's drop columns.
      EXPECT_EQ(number("select deliveryDropId from items where ItemId=" + id), c.copyLinks.empty() ? -1 : 9);
    }
  }
}

TEST_F(ItemDuplicateTest, TwoCollectionDropsGiveTheFirstReturned) {
  recordTotals();
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (12, 2, 0)");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (5, 2, 0)");
  // SQL promises no row order without an order by, so the expected drop is read with a query and
  // not assumed to be 12, the one inserted first.
  const int firstReturned = number("select fkDropId from ItemDropLinks where fkItemId=2 and delivery=0");
  TForm_Item_Duplicate d;
  ASSERT_TRUE(duplicate(d, "1", true, true));
  const std::string id = std::to_string(d.getCreatedItemId(0));
  EXPECT_EQ(count("ItemDropLinks", "fkItemId=" + id), 1);
  EXPECT_EQ(number("select fkDropId from ItemDropLinks where fkItemId=" + id), firstReturned);
  EXPECT_EQ(recalculated, std::vector<int>{firstReturned});
}

TEST_F(ItemDuplicateTest, WithoutTheTotalsHookTheDropsOptionStaysHidden) {
  setDropTotalsRecalculator({});  // the program entry installs the drops' one
  TForm_Item_Duplicate d;
  d.setup(2, true);
  EXPECT_TRUE(d.CheckBox_DuplicateDrops->isHidden());
  // The same dialog is set up again after the hook is installed, which shows that setup() decides
  // the visibility. isHidden() is used because a child of a dialog that was never shown is not
  // visible in either case.
  recordTotals();
  d.setup(2, true);
  EXPECT_FALSE(d.CheckBox_DuplicateDrops->isHidden());
  EXPECT_FALSE(d.CheckBox_DuplicateDrops->isChecked());
}

TEST_F(ItemDuplicateTest, RefusalsCreateNothing) {
  {
    SCOPED_TRACE("user level below the type's");
    exec("update items set fkItemTypeId=11 where ItemId=2");  // visible from level 3
    // Level 2 is below the type's level 3. The second argument lists the rights to withhold, so
    // here the level alone causes the refusal.
    loginAs(2, {});
    TForm_Item_Duplicate d;
    EXPECT_FALSE(duplicate(d, "3", false, false));
    ASSERT_FALSE(boxes->empty());
    EXPECT_EQ(boxes->last().caption, "Access Denied");
    EXPECT_EQ(count("items", "1=1"), items);
  }
  {
    SCOPED_TRACE("a discarded status without the discard right, the override cancelled");
    // The type goes back to 2 so that the level check of the block above does not refuse first;
    // status 2 is the one that needs the discard right.
    exec("update items set fkItemTypeId=2, fkItemStatusId=2 where ItemId=2");
    loginAs(5, {OperatorRight::AllowDiscardItems});
    testsupport::ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& dialog) { testsupport::click(dialog, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& dialog) { testsupport::click(dialog, "SpeedButton_OK"); });
    TForm_Item_Duplicate d;
    EXPECT_FALSE(duplicate(d, "3", false, false));
    // Zero pending shows that both dialogs came up: the override request and then the denial
    // message.
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(count("items", "1=1"), items);
    EXPECT_EQ(d.getCreatedCount(), 0);
  }
}

TEST_F(ItemDuplicateTest, AFailureAtTheFourthCopyLeavesNoCopy) {
  remoteOptions.LogActivity = true;
  recordTotals();
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (5, 2, 0)");
  const int history = count("LOG_ItemStatusHistory", "1=1");
  // Inserts are refused once the table holds items + 3 rows, so three copies go in and the fourth
  // fails. The checks below require those three to be gone again.
  db->refuseStatementsWhen("items", "INSERT", "(SELECT count(*) FROM items) >= " + std::to_string(items + 3));
  TForm_Item_Duplicate d;
  EXPECT_FALSE(duplicate(d, "6", true, true));
  EXPECT_EQ(count("items", "1=1"), items);
  EXPECT_EQ(count("LOG_ItemStatusHistory", "1=1"), history);
  // The one link left is the source's own, inserted above.
  EXPECT_EQ(count("ItemDropLinks", "fkDropId=5"), 1) << "no copy is linked to the drop";
  EXPECT_TRUE(activityLines().empty());
  EXPECT_EQ(d.getCreatedCount(), 0);
  ASSERT_FALSE(boxes->empty());
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos);
  EXPECT_FALSE(boxes->sawText("6 duplicate item(s) have been created"));
  // OK has to be usable again so that the user can retry after the failure.
  EXPECT_TRUE(d.Button_OK->isEnabled());
}

}  // namespace
