// The status history viewer on the demo items: item 1000 (id 2) has one history row, item 1001
// (id 3, now "On view") two: "In stock" (entry 2) and "On view" (entry 3).
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "items/itemhistory.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/operatordenied.h"
#include "ui/eposwidgets.h"

namespace {

const char* const kQuestion = "Are you sure that you want to remove this status history entry from this item?";

// A query that yields no value gives -1, so it cannot pass for a count of 0.
int number(const std::string& sql) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1));
}

class ItemHistoryTest : public ::testing::Test {
 protected:
  // With the right held, a click on the remove button goes straight on to the checks of the
  // selection and the entries; the last test takes the right away.
  void SetUp() override { currentOperator.setRight(OperatorRight::AllowEditItemHistory, true); }

  // The list as "date | status | ident" lines.
  std::vector<std::string> lines() {
    // Read from the widgets from top to bottom, so one comparison covers the order, the date
    // format and the entry's key.
    std::vector<std::string> out;
    for (int i = 0; i < history.ListView_History->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = history.ListView_History->topLevelItem(i);
      out.push_back(fromQ(row->text(0) + " | " + row->text(1) + " | " + row->text(2)));
    }
    return out;
  }
  // Replaces the selection with these rows, which must exist. Call it after initialise, which
  // fills the list.
  void select(std::initializer_list<int> rows) {
    history.ListView_History->clearSelection();
    for (int r : rows) history.ListView_History->topLevelItem(r)->setSelected(true);
  }

  // Members are destroyed in reverse order, so the form goes first, while the message recorder,
  // the database and the program state still exist.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  TForm_ItemHistory history;
};

TEST_F(ItemHistoryTest, TheCaptionAndTheHistoryNewestFirst) {
  // Recorded before initialise so that it is among the rows read: item 3, status 5, shown as
  // "Reserved". It gets key 13, after the 12 demo rows.
  recordItemStatusChange(DateTime(2024, 7, 1, 8, 5, 9), 3, 5);
  history.initialise(3);
  EXPECT_EQ(fromQ(history.windowTitle()), "History for item 1001");
  EXPECT_EQ(lines(), (std::vector<std::string>{"01/07/2024 08:05:09 | Reserved | 13",
                                               "10/06/2024 09:00:00 | On view | 3",
                                               "03/06/2024 10:25:00 | In stock | 2"}));
  EXPECT_FALSE(history.ListView_History->isHidden());
  EXPECT_TRUE(history.Label_NoHistory->isHidden());
  EXPECT_EQ(history.getSelectedEntryId(), -1);
}

TEST_F(ItemHistoryTest, AnItemWithoutHistoryShowsOnlyTheNote) {
  DataModule_SQLServer->RunExecQuery("delete from LOG_ItemStatusHistory where fkItemId=2");
  history.initialise(2);
  // The note and the list take each other's place; the first test checks the opposite state.
  EXPECT_FALSE(history.Label_NoHistory->isHidden());
  EXPECT_TRUE(history.ListView_History->isHidden());
  EXPECT_EQ(fromQ(history.Label_NoHistory->text()),
            "No history has been recorded for this item.  If this is a new item then save the item before viewing "
            "the item's history.");
  // With no rows there is neither a selection nor an entry to spare; the message about the
  // selection is the one given.
  testsupport::click(history, "Button_RemoveEntry");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No entry selected");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
}

TEST_F(ItemHistoryTest, TheOnlyEntryCannotBeRemoved) {
  history.initialise(2);
  select({0});
  testsupport::click(history, "Button_RemoveEntry");
  // A single box means that the refusal came without the question being asked first.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Remove");
  EXPECT_EQ(boxes.last().text, "This entry cannot be removed because at least one entry is required for each item.");
  EXPECT_EQ(number("select count(*) from LOG_ItemStatusHistory where fkItemId=2"), 1);
}

TEST_F(ItemHistoryTest, OfSeveralSelectedRowsOnlyTheFirstIsRemovedAfterTheQuestion) {
  recordItemStatusChange(DateTime(2024, 7, 1, 8, 0, 0), 3, 5);
  history.initialise(3);
  // Rows 1 and 2 are entries 3 and 2; only the upper one, entry 3, is to go.
  select({1, 2});
  // Queued before the click, because the box is answered while the click is being handled.
  boxes.answerNext(MsgNo);
  testsupport::click(history, "Button_RemoveEntry");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, kQuestion);
  EXPECT_EQ(lines().size(), 3u) << "No removes nothing";

  // Nothing is selected anew: after No, the earlier selection still stands and the second click
  // works on it.
  boxes.answerNext(MsgYes);
  testsupport::click(history, "Button_RemoveEntry");
  EXPECT_EQ(lines(), (std::vector<std::string>{"01/07/2024 08:00:00 | Reserved | 13",
                                               "03/06/2024 10:25:00 | In stock | 2"}));
  EXPECT_EQ(number("select count(*) from LOG_ItemStatusHistory where EntryId=3"), 0);
  EXPECT_EQ(number("select count(*) from LOG_ItemStatusHistory"), 12) << "12 demo rows, one added, one removed";
}

TEST_F(ItemHistoryTest, RemovingTheNewestEntryLeavesTheItemsStatus) {
  history.initialise(3);
  select({0});
  boxes.answerNext(MsgYes);
  testsupport::click(history, "Button_RemoveEntry");
  EXPECT_EQ(lines(), std::vector<std::string>{"03/06/2024 10:25:00 | In stock | 2"});
  // The item keeps its status in its own row, so removing the "On view" entry does not turn it
  // back to "In stock".
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=3"), 6);
}

TEST_F(ItemHistoryTest, ARefusedOverrideStopsBeforeAnythingElseIsChecked) {
  currentOperator.setRight(OperatorRight::AllowEditItemHistory, false);
  history.initialise(3);
  testsupport::ModalDriver driver;
  // The expected sequence is the denial dialog, cancelled, and then a message to acknowledge. Both
  // are registered before the click, as they open while it is being handled.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  testsupport::click(history, "Button_RemoveEntry");
  EXPECT_EQ(driver.pending(), 0u);
  // Nothing is selected at this point, so an earlier look at the selection would have produced "No
  // entry selected"; the right is therefore checked first.
  EXPECT_TRUE(boxes.empty()) << "no selection was looked at";

  // Granted for this one action by an operator who holds the right: the removal goes ahead.
  select({0});
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
    testsupport::click(d, "SpeedButton_Login");
  });
  boxes.answerNext(MsgYes);
  testsupport::click(history, "Button_RemoveEntry");
  // Only the confirmation question; with the right granted, the usual path is followed from there
  // on.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(lines(), std::vector<std::string>{"03/06/2024 10:25:00 | In stock | 2"});
}

}  // namespace
