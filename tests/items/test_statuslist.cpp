// The item status list and editor on the demo database: the list's columns, moves with their
// renumbering, deletion and its checks, sorting by name, the sequencing switch, and the editor's
// defaults, rules and refusals.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "items/itemstatus.h"
#include "items/statuslist.h"
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/operatordenied.h"

namespace {

using namespace itemsTest;
using testsupport::ModalDriver;

// The statuses' ids in their stored order.
std::vector<int> storedOrder() {
  // Equal SortOrder values are told apart by id, so the result is the same on each run even when
  // two statuses share a number.
  return DataModule_SQLServer->selectIds("select ItemStatusId from ItemStatus order by SortOrder, ItemStatusId");
}

// Uses the same ordering as storedOrder, so the same index in both results means the same status.
// Comparing the two tells a change of order from a change of numbering.
std::vector<int> sortOrders() {
  return DataModule_SQLServer->selectIds("select SortOrder from ItemStatus order by SortOrder, ItemStatusId");
}

// The list window is a member, so it is constructed before SetUp runs. Its rows come later, when a
// test calls loadStatuses, which lets a test change the database first.
class StatusListTest : public ItemsTest {
 protected:
  // The sequencing test switches this flag on by clicking the box. Clearing it here also covers a
  // test that stops between its two clicks, so later tests don't start with sequencing enforced.
  void TearDown() override {
    remoteOptions.EnforceStatusSequencing = false;
    ItemsTest::TearDown();
  }
  // The ids in the list's "Ident" column, top to bottom.
  std::vector<int> listed() const {
    std::vector<int> ids;
    // Reads what the window shows, not the table, so that a comparison with storedOrder proves the
    // list was refilled after a change.
    for (int i = 0; i < list.ListView_Status->topLevelItemCount(); ++i)
      ids.push_back(list.ListView_Status->topLevelItem(i)->text(8).toInt());
    return ids;
  }
  // Rows count from 0, so on the untouched demo data row n holds status n + 1. A row past the end
  // gives a null item, which leaves nothing current.
  void select(int row) { list.ListView_Status->setCurrentItem(list.ListView_Status->topLevelItem(row)); }
  // Fills three columns and leaves the rest to the table. The sort order decides the row at which
  // the status appears once the list is loaded.
  void addStatus(int id, const std::string& name, int sortOrder) {
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, SortOrder) values (" + std::to_string(id) + ", '" + name +
         "', " + std::to_string(sortOrder) + ")");
  }

  TForm_StatusList list;
};

TEST_F(StatusListTest, TheMemoTheColumnsAndTheSequencingBox) {
  // The option is set in the table before loading and the flag in memory is left alone, so a
  // ticked box shows that loadStatuses took the stored value.
  exec("update options set EnforceStatusSequencing=1");
  list.loadStatuses();
  EXPECT_EQ(fromQ(list.windowTitle()), "Edit Item Statuses");
  EXPECT_TRUE(list.CheckBox_EnforceStatusSequencing->isChecked());
  const QStringList memo = list.Memo_Info->toPlainText().split('\n');
  // Splitting keeps empty parts, so the blank line at index 7 counts towards the nine. The check
  // must be fatal because the lines below index into the result.
  ASSERT_EQ(memo.size(), 9);
  // The two spaces at the end belong to the expected text.
  EXPECT_EQ(memo[3], "the new status' sequence number is the same or greater than that of the item's current status "
                     "(they cannot  ");
  EXPECT_EQ(memo[7], "");
  EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  const QTreeWidgetItem* scrapped = list.ListView_Status->topLevelItem(6);
  QStringList cells;
  for (int c = 0; c < 9; ++c) cells << scrapped->text(c);
  // The first cell is the name, the fourth the sequence value and the last the id. Row 6 therefore
  // ends in 7.
  EXPECT_EQ(cells.join("|"), "Scrapped|Yes|-|90|-|Yes|-|3|7");
  // Status 8 has a negative sequence value, which must be listed with its sign.
  EXPECT_EQ(list.ListView_Status->topLevelItem(7)->text(3), "-5");
  // Loading selects nothing, and -1 stands for no selection.
  EXPECT_EQ(list.getSelectedStatusId(), -1);
  select(4);
  EXPECT_EQ(list.getSelectedStatusId(), 5);
}

TEST_F(StatusListTest, MovesRenumberFirstAndStopAtTheEnds) {
  list.loadStatuses();
  // The first row can't go up and the last can't go down. Both calls must leave the order as it
  // is.
  select(0);
  list.moveSelectedUp();
  select(7);
  list.moveSelectedDown();
  EXPECT_EQ(storedOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The numbers run from 1 to 8 without a gap even though neither move had a neighbour to swap
  // with.
  EXPECT_EQ(sortOrders(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(list.getSelectedStatusId(), 8) << "the last row stays selected";

  // Gaps and repeats: the list is renumbered 1..n in its order before the swap.
  exec("update ItemStatus set SortOrder=SortOrder*10");
  // The numbers are now 10, 20, 30, 30, 50 and so on. The tie goes to the lower id, so status 3 is
  // at row 2 and status 4 at row 3.
  exec("update ItemStatus set SortOrder=30 where ItemStatusId=4");  // 3 and 4 both at 30
  // The rows were changed behind the window's back, so the list has to be read again before a row
  // is picked.
  list.fillStatuses(false);
  select(3);  // status 4
  // Swapping 30 with 30 would change nothing. After renumbering, status 3 has 3 and status 4 has
  // 4, and the swap gives status 4 the lower number.
  list.moveSelectedUp();
  EXPECT_EQ(storedOrder(), (std::vector<int>{1, 2, 4, 3, 5, 6, 7, 8}));
  EXPECT_EQ(sortOrders(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(listed(), storedOrder());
  EXPECT_EQ(list.getSelectedStatusId(), 4) << "the selection follows the row";

  // The first move takes status 4 past status 3, the second past status 5. This works without a
  // new select because the selection stays on status 4 rather than on its old row.
  list.moveSelectedDown();
  list.moveSelectedDown();
  EXPECT_EQ(storedOrder(), (std::vector<int>{1, 2, 3, 5, 4, 6, 7, 8}));
  EXPECT_EQ(list.getSelectedStatusId(), 4);

  // Qt keeps the current item apart from the selection, so clearing one leaves the other. Both go
  // here to leave the list with no chosen row at all.
  list.ListView_Status->clearSelection();
  list.ListView_Status->setCurrentItem(nullptr);
  list.moveSelectedUp();  // nothing selected: nothing at all
  EXPECT_EQ(storedOrder(), (std::vector<int>{1, 2, 3, 5, 4, 6, 7, 8}));
  EXPECT_TRUE(boxes->empty());
}

// The added statuses have sort orders 9 to 12 and so land at rows 8 to 11, after the eight of the
// demo data. The cases below address them by these rows.
TEST_F(StatusListTest, DeletingAStatusThatIsStillUsed) {
  addStatus(20, "Quarantined", 9);
  // Three items hold status 20, which is the number the first refusal has to quote.
  for (int i = 0; i < 3; ++i)
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (" +
         std::to_string(7100 + i) + ", 'Held', 2, 20, 1)");
  addStatus(21, "Old status", 10);
  // No item is given status 21, so its deletion gets past the check on items and is stopped by the
  // one on the history.
  exec("insert into LOG_ItemStatusHistory (EntryDateTime, fkItemId, fkItemStatusId) values ('2024-06-01', 2, 21)");
  addStatus(22, "Placeholder only", 11);
  // The check on items doesn't count these rows: the case for status 22 gets as far as the
  // question, and is refused after it.
  exec("update items set fkItemStatusId=22 where system=1");
  addStatus(23, "Unused", 12);
  list.loadStatuses();
  const int statuses = list.ListView_Status->topLevelItemCount();

  // A null text means that the message is searched for "still in use" instead of being compared
  // whole. The asked flag tells whether the confirmation comes before the refusal.
  struct Case {
    int row;
    const char* caption;
    const char* text;
    bool asked;
  } const cases[] = {
      {8, "Status in Use",
       "This status type cannot be deleted because it is being used by 3 existing items\n\n.The status of these items "
       "will need to changed before this status type can be removed",
       false},
      {9, "Status in Use",
       "This status type cannot be deleted because it is being used by 1 status history entries.\n\nIt is recommended "
       "that this status type is disabled (instead of deleted) to preserve historical data.",
       false},
      // The built-in items still hold it, and the organisation's refund status is named in the
      // options: the database refuses and the status stays.
      {10, "Status in Use", nullptr, true},
      {2, "Status in Use", nullptr, true},
  };
  // All four deletions are refused, so no row disappears and the row numbers stay valid from one
  // case to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    boxes->clear();
    select(c.row);
    // Taken before the deletion, so that the check at the end of the loop doesn't depend on what
    // is selected afterwards.
    const int id = list.getSelectedStatusId();
    list.deleteSelectedStatus();
    // A refusal found beforehand shows one box. Otherwise the question comes first and the error
    // second. No answer is queued here, so the recorder's default answer has to let the deletion
    // go ahead.
    ASSERT_EQ(boxes->count(), c.asked ? 2u : 1u);
    if (c.asked) {
      EXPECT_EQ(boxes->boxes()[0].text, "Are you sure that you want to delete this status type?");
    }
    EXPECT_EQ(boxes->last().caption, c.caption);
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    if (c.text) {
      EXPECT_EQ(boxes->last().text, c.text);
    } else {
      EXPECT_NE(boxes->last().text.find("still in use"), std::string::npos) << boxes->last().text;
    }
    EXPECT_EQ(count("ItemStatus", "ItemStatusId=" + std::to_string(id)), 1);
  }

  boxes->clear();
  // Row 11 is status 23, which nothing refers to. The answer must be queued before the call,
  // because the question is answered while deleteSelectedStatus runs.
  select(11);
  boxes->answerNext(MsgNo);
  list.deleteSelectedStatus();
  EXPECT_EQ(count("ItemStatus", "ItemStatusId=23"), 1);
  // No new select is needed: after the answer No the row is still there and still selected.
  boxes->answerNext(MsgYes);
  list.deleteSelectedStatus();
  EXPECT_EQ(count("ItemStatus", "ItemStatusId=23"), 0);
  EXPECT_EQ(list.ListView_Status->topLevelItemCount(), statuses - 1);
}

TEST_F(StatusListTest, SortByName) {
  list.loadStatuses();
  // Answering No must leave the stored order alone, which is checked before the same button is
  // used again with Yes.
  boxes->answerNext(MsgNo);
  list.ToolButton_SortByNameClick();
  EXPECT_EQ(boxes->last().text, "Sort all by name (current sort order will be lost)?");
  EXPECT_EQ(boxes->last().caption, "Confirm");
  EXPECT_EQ(storedOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  boxes->answerNext(MsgYes);
  list.ToolButton_SortByNameClick();
  // Awaiting electrical test, In stock, On view, Refunded, Reserved, Returned for repair,
  // Scrapped, Sold.
  EXPECT_EQ(storedOrder(), (std::vector<int>{4, 1, 6, 3, 5, 8, 7, 2}));
  // Sorting writes new numbers instead of just showing another order: status 4 comes first and
  // gets 1, status 1 gets 2, and status 2 comes last with 8.
  EXPECT_EQ(sortOrders(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(listed(), storedOrder());
}

TEST_F(StatusListTest, TheSequencingBoxChangesTheStatusRulesAtOnce) {
  // The right is granted so that the refusal further down means something: with sequencing
  // enforced, it doesn't cover a drop from 10 to -5.
  loginAs(1, {OperatorRight::AllowMoveUpStatusSequence});
  list.loadStatuses();
  ASSERT_FALSE(list.CheckBox_EnforceStatusSequencing->isChecked());
  EXPECT_TRUE(canChangeItemStatus(1, 8)) << "sequence 10 to -5, not enforced";

  // A click toggles the box and raises its signals as a user would. The flag in memory and the
  // options row must both follow, since canChangeItemStatus is asked next without any reload.
  list.CheckBox_EnforceStatusSequencing->click();
  EXPECT_TRUE(remoteOptions.EnforceStatusSequencing);
  EXPECT_EQ(count("options", "EnforceStatusSequencing=1"), 1);
  {
    // The dialogs are modal, so canChangeItemStatus doesn't return until they are closed. The
    // driver has to be told beforehand how to answer them: cancel the first, then confirm the
    // message.
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
    EXPECT_FALSE(canChangeItemStatus(1, 8));
    // Zero pending proves that both dialogs really opened. Without it, a plain false would pass
    // too.
    EXPECT_EQ(driver.pending(), 0u);
  }
  list.CheckBox_EnforceStatusSequencing->click();
  EXPECT_FALSE(remoteOptions.EnforceStatusSequencing);
  EXPECT_EQ(count("options", "EnforceStatusSequencing=0"), 1);
  EXPECT_TRUE(canChangeItemStatus(1, 8));
}

TEST_F(StatusListTest, ANewStatusItsDefaultsAndItsPlace) {
  list.loadStatuses();
  {
    ModalDriver driver;
    // The callback runs while newStatus is waiting for the editor, so the defaults are checked
    // before anything is typed. The cast relies on the expected class name being the dialog's real
    // type.
    driver.expect("TForm_Status_Edit", [](QDialog& d) {
      auto& editor = static_cast<TForm_Status_Edit&>(d);
      EXPECT_EQ(fromQ(d.windowTitle()), "New Item Status Type");
      EXPECT_EQ(fromQ(editor.DBEdit_ItemStatusName->text()), "New status type");
      EXPECT_EQ(fromQ(editor.DBEdit_UserLevel->text()), "1");
      EXPECT_TRUE(editor.DBCheckBox_AvailableStock->isChecked());
      EXPECT_FALSE(editor.DBCheckBox_CountAsStock->isChecked());
      EXPECT_TRUE(editor.DBCheckBox_AvailableStock->isHidden()) << "shown only for a count-as-stock status";
      EXPECT_TRUE(editor.DBCheckBox_NotStockAfterDelivery->isHidden());
      testsupport::typeText(d, "DBEdit_ItemStatusName", "Awaiting collection");
      // The sequence value is left blank on purpose. It must not stop the save, and reads back as
      // 0 below.
      testsupport::typeText(d, "DBEdit_SequenceValue", "");
      testsupport::click(d, "Button_Save");
    });
    list.newStatus();
    EXPECT_EQ(driver.pending(), 0u);
  }
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(
      ds, "select * from ItemStatus where ItemStatusName='Awaiting collection'"));
  EXPECT_EQ(ds.fieldByName("SequenceValue").asInteger(), 0);
  EXPECT_EQ(ds.fieldByName("UserLevel").asInteger(), 1);
  // The eight demo statuses take 1 to 8, so the new one gets 9 and comes last.
  EXPECT_EQ(ds.fieldByName("SortOrder").asInteger(), 9);
  EXPECT_FALSE(ds.fieldByName("QuickPickList").asBoolean());
  // The box was hidden while the status was saved, yet its ticked default is stored.
  EXPECT_TRUE(ds.fieldByName("AvailableStock").asBoolean());
  EXPECT_FALSE(ds.fieldByName("discarded").asBoolean());
  const int id = ds.fieldByName("ItemStatusId").asInteger();
  EXPECT_EQ(listed().back(), id) << "a new status lists last";
  EXPECT_EQ(storedOrder().back(), id);

  // Cancel stores nothing.
  {
    ModalDriver driver;
    // A name is typed before cancelling, so that there is something that could have been stored by
    // mistake.
    driver.expect("TForm_Status_Edit", [](QDialog& d) {
      testsupport::typeText(d, "DBEdit_ItemStatusName", "Never kept");
      testsupport::click(d, "Button_Cancel");
    });
    list.newStatus();
  }
  EXPECT_EQ(count("ItemStatus", "ItemStatusName='Never kept'"), 0);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(StatusListTest, TheEditorsRulesAndRefusals) {
  list.loadStatuses();
  select(4);  // Reserved: counted as stock, not after delivery, not available
  // The driver holds a callback that captures the fixture, because the refusals are read from its
  // message recorder while the editor is still open.
  ModalDriver driver;
  driver.expect("TForm_Status_Edit", [this](QDialog& d) {
    auto& editor = static_cast<TForm_Status_Edit&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Item Status Type");
    EXPECT_FALSE(editor.DBCheckBox_NotStockAfterDelivery->isHidden());
    // Unticking count-as-stock hides the two boxes and keeps their values.
    editor.DBCheckBox_CountAsStock->click();
    EXPECT_TRUE(editor.DBCheckBox_NotStockAfterDelivery->isHidden());
    EXPECT_TRUE(editor.DBCheckBox_AvailableStock->isHidden());
    EXPECT_TRUE(editor.DBCheckBox_NotStockAfterDelivery->isChecked());
    // Scrap and View exclude each other.
    editor.DBCheckBox_IsScrap->click();
    // Ticking View clears Scrap, and the next click on Scrap clears View again. The editor is left
    // with Scrap on and View off, the pair checked in the stored row.
    editor.DBCheckBox_IsView->click();
    EXPECT_FALSE(editor.DBCheckBox_IsScrap->isChecked());
    editor.DBCheckBox_IsScrap->click();
    EXPECT_FALSE(editor.DBCheckBox_IsView->isChecked());
    // Refusals leave the editor open.
    testsupport::typeText(d, "DBEdit_ItemStatusName", "  ");
    // Two spaces count as no name, so the check can't be passed with blanks.
    testsupport::click(d, "Button_Save");
    EXPECT_EQ(boxes->last().caption, "Missing Status Type Name");
    EXPECT_EQ(boxes->last().text, "Please enter a name for this status type");
    testsupport::typeText(d, "DBEdit_ItemStatusName", "Reserved for delivery");
    testsupport::typeText(d, "DBEdit_UserLevel", "two");
    testsupport::click(d, "Button_Save");
    // The name is valid by now, so this refusal comes from the user level alone.
    EXPECT_EQ(boxes->last().text, "Please enter a valid number for User Level");
    EXPECT_FALSE(editor.wasSaved());
    // The row still has its old name after two attempts, so a refused save doesn't write the
    // fields that were valid.
    EXPECT_EQ(count("ItemStatus", "ItemStatusName='Reserved'"), 1) << "nothing stored yet";
    testsupport::typeText(d, "DBEdit_UserLevel", "2");
    testsupport::click(d, "Button_Save");
    EXPECT_TRUE(editor.wasSaved());
  });
  list.editSelectedStatus();
  EXPECT_EQ(driver.pending(), 0u);
  // The two boxes are the two refusals. The save that succeeds shows none.
  EXPECT_EQ(boxes->count(), 2u);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from ItemStatus where ItemStatusId=5"));
  EXPECT_EQ(ds.fieldByName("ItemStatusName").asString(), "Reserved for delivery");
  EXPECT_FALSE(ds.fieldByName("CountAsStock").asBoolean());
  EXPECT_TRUE(ds.fieldByName("NotStockAfterDelivery").asBoolean()) << "kept while hidden";
  EXPECT_TRUE(ds.fieldByName("IsScrap").asBoolean());
  EXPECT_FALSE(ds.fieldByName("IsView").asBoolean());
  EXPECT_EQ(ds.fieldByName("UserLevel").asInteger(), 2);
  // The name isn't part of the order, so the renamed status stays at row 4.
  EXPECT_EQ(list.ListView_Status->topLevelItem(4)->text(0), "Reserved for delivery") << "the list refilled";
}

}  // namespace
