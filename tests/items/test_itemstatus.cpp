// Item status rules, the status history and the sale test on the demo database. Statuses used:
// 1 "In stock" (sequence 10), 2 "Sold" (discarded, the sold status), 5 "Reserved" (20), 4
// "Awaiting electrical test" (5), 7 "Scrapped" (discarded, user level 3, 90), 8 "Returned for
// repair" (-5), and 30 and 31 made here with sequence 1 and 5.
#include "database/session.h"
#include "items/itemstatus.h"
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

class ItemStatusTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, SequenceValue, UserLevel) values (30, 'Seq one', 1, 1)");
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, SequenceValue, UserLevel) values (31, 'Seq five', 5, 1)");
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, SequenceValue, UserLevel) values (32, 'Also five', 5, 1)");
    manager = addOperator("8200", 5);
  }
  void TearDown() override {
    remoteOptions.EnforceStatusSequencing = false;
    remoteOptions.SellSoldItems = false;
    ItemsTest::TearDown();
  }
  std::string manager;
};

// How a case's operator-denied dialogs are answered, in order: 'G' an override operator who
// holds everything logs in, 'R' one who holds nothing does (refused), 'C' cancel.
struct StatusCase {
  const char* what;
  bool sequencing;
  int from;
  int to;
  const char* answers;
  bool allowed;
};

TEST_F(ItemStatusTest, WhoMayMoveAnItemWhere) {
  const std::string nobody = addOperator("8300", 1, {OperatorRight::AllowDiscardItems,
                                                      OperatorRight::AllowMoveUpStatusSequence});
  // The operator: user level 1, without the discard and move-up rights.
  loginAs(1, {OperatorRight::AllowDiscardItems, OperatorRight::AllowMoveUpStatusSequence});
  const StatusCase cases[] = {
      {"sequencing off, 5 to 1", false, 31, 30, "", true},
      {"sequencing on, 5 to 1, cancelled", true, 31, 30, "C", false},
      {"sequencing on, 5 to 1, granted", true, 31, 30, "G", true},
      {"sequencing on, 5 to 1, refused", true, 31, 30, "R", false},
      {"sequencing on, 1 to 5", true, 30, 31, "", true},
      {"sequencing on, equal values", true, 31, 32, "", true},
      {"sequencing on, to a negative value", true, 30, 8, "C", false},
      {"sequencing off, to a negative value", false, 30, 8, "", true},
      {"a discarded target, the current status", false, 2, 2, "C", false},
      {"a discarded target granted", false, 1, 2, "G", true},
      {"the user level of another status, refused", false, 1, 7, "GR", false},
      {"the user level of another status, granted", false, 1, 7, "GG", true},
      {"a status without a row: not discarded, sequence 0, level 0", true, 31, 99, "C", false},
      {"from a status without a row", true, 99, 30, "", true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    remoteOptions.EnforceStatusSequencing = c.sequencing;
    ModalDriver driver;
    for (const char* a = c.answers; *a; ++a) {
      const char answer = *a;
      driver.expect("TForm_OperatorDenied", [this, answer, nobody](QDialog& d) {
        if (answer == 'C') return testsupport::click(d, "SpeedButton_Cancel");
        static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText(answer == 'G' ? manager : nobody);
        testsupport::click(d, "SpeedButton_Login");
      });
      if (answer != 'G')
        driver.expect("TEPOS_Form_Message", [](QDialog& d) {
          EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
          testsupport::click(d, "SpeedButton_OK");
        });
    }
    EXPECT_EQ(canChangeItemStatus(c.from, c.to), c.allowed);
    EXPECT_EQ(driver.pending(), 0u);
  }
}

TEST_F(ItemStatusTest, KeepingTheSameStatusNeverAsksForItsLevel) {
  loginAs(1, {});
  EXPECT_TRUE(canChangeItemStatus(7, 7)) << "the discard right is held, the level is not asked";
}

TEST_F(ItemStatusTest, TheHistoryRowAndTheActivityLine) {
  // Demo item 1002 (id 4); the demo options have LogActivity on.
  ASSERT_TRUE(remoteOptions.LogActivity);
  recordItemStatusChange(DateTime(2024, 7, 2, 9, 30, 0), 4, 5);
  EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId=4 and fkItemStatusId=5 and EntryDateTime='2024-07-02 09:30:00'"), 1);
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Item 1002 status set to Reserved"});

  remoteOptions.LogActivity = false;
  const DateTime before = DateTime::now();
  recordItemStatusChangeNow(4, 1);
  EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId=4 and fkItemStatusId=1"), 1);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select EntryDateTime from LOG_ItemStatusHistory where fkItemId=4 and fkItemStatusId=1"));
  EXPECT_GE(ds.field(0).asDateTime().value(), before.value() - 1.0 / 86400);
  EXPECT_EQ(activityLines().size(), 1u) << "nothing more reaches the log";
}

TEST_F(ItemStatusTest, WhetherAnItemMaySell) {
  // Demo items: 1000 (id 2) in stock, 1004 (id 6) scrapped.
  exec("update items set fkItemStatusId=2 where ItemId=3");                          // sold
  exec("update ItemStatus set discarded=0 where ItemStatusId=2");                  // even when not discarded
  exec("insert into ItemStatus (ItemStatusId, ItemStatusName) values (40, 'Gone soon')");
  exec("update items set fkItemStatusId=40 where ItemId=7");
  struct {
    int itemId;
    bool allowed;
    const char* error;
  } const cases[] = {
      {2, true, ""},
      {999, false, "Item does not exist"},
      {3, false, "Item 1001 has already been sold"},
      {6, false, "Item 1004 has already been discarded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.itemId);
    EXPECT_EQ(canSellItem(c.itemId), c.allowed);
    if (!c.allowed) {
      EXPECT_EQ(getCanSellItemError(), c.error);
    }
  }
  // A status row gone from under the item, as only a damaged database has it: the keys refuse it.
  db->withoutKeyChecks("UPDATE ItemStatus SET ItemStatusId=41 WHERE ItemStatusId=40");
  EXPECT_FALSE(canSellItem(7));
  EXPECT_EQ(getCanSellItemError(), "Item status does not exist");

  remoteOptions.SellSoldItems = true;
  EXPECT_TRUE(canSellItem(3));
  EXPECT_TRUE(canSellItem(6));
  EXPECT_EQ(getCanSellItemError(), "Item status does not exist") << "left as it was";
}

TEST_F(ItemStatusTest, DiscardedItems) {
  EXPECT_TRUE(isItemDiscarded(6));
  EXPECT_FALSE(isItemDiscarded(2));
  EXPECT_FALSE(isItemDiscarded(999));
}

}  // namespace
