// The stock manager's batch mode in a real main window: entering and leaving it with the Batch
// page, the toolbar saved and restored, the page's seven buttons and the toolbar's three batch
// actions. Demo batch 2 (number 1) holds items 1000 and 1001, batch 3 (number 2) item 1003; the
// other items are in the placeholder batch.
#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/remoteoptions.h"
#include "items/batches.h"
#include "items/items.h"
#include "items/itemtypepicker.h"
#include "platform/qtext.h"
#include "stockmanagerwindow.h"
#include "till/basket.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"

namespace {

using stockTest::exec;
using stockTest::itemIdOf;
using stockTest::number;
using testsupport::click;

// Drives the frame through its own controls: the page control switches batch mode on and off, and
// the buttons and toolbar actions do the rest. A dialog's answer is queued with driver.expect, and
// a box's with boxes.answerNext, before the click that opens it; driver.pending() back at 0 shows
// that the dialog did open. Keep batch numbers and batch ids apart: selectBatch takes the number a
// user types, addItemToBatch and batchOf work with BatchId. Batch number 1 has id 2, so
// addItemToBatch(2, ...) followed by selectBatch(1) concerns one and the same batch.
class StockBatch : public stockTest::StockManagerWindow {
 protected:
  void enterBatchPage() { frame->RzPageControl_StockFilterMode->setCurrentWidget(frame->TabSheet_Batch); }
  void leaveBatchPage() { frame->RzPageControl_StockFilterMode->setCurrentWidget(frame->TabSheet_List); }

  // Select Batch with that number.
  void selectBatch(int batchNumber) {
    // The number is captured by value and typed into the dialog's edit, so the test takes the
    // user's path from number to batch instead of setting an id on the frame.
    driver.expect("TForm_EnterBatchNumber", [batchNumber](QDialog& d) {
      static_cast<TForm_EnterBatchNumber&>(d).Edit_BatchNumber->setText(QString::number(batchNumber));
      click(d, "Button_OK");
    });
    click(*frame, "BitBtn_Batch_SelectBatch");
    EXPECT_EQ(driver.pending(), 0u);
  }
  // A batch of that number holding the items; its id.
  int addBatch(int batchNumber, const std::vector<int>& itemNumbers) {
    // The id is read back by its number, so the number must not be in use yet; the tests take 7
    // and 8, clear of the demo batches 1 and 2.
    exec("insert into batches (BatchNumber, system, BatchNotes) values (" + std::to_string(batchNumber) + ", 0, '')");
    const int id = number("select BatchId from batches where BatchNumber=" + std::to_string(batchNumber));
    for (int n : itemNumbers) addItemToBatch(id, itemIdOf(n));
    return id;
  }
  // Gives the BatchId, not the number: an item in batch number 1 gives 2, and an item in no real
  // batch gives remoteOptions.NoBatchId.
  int batchOf(int itemNumber) {
    return number("select fkBatchId from items where ItemNumber=" + std::to_string(itemNumber));
  }

  // The toolbar actions (separators included) that are enabled.
  std::vector<std::string> enabledActions() const {
    // Names are collected in toolbar order. allActionsBut walks the same toolbar in the same way,
    // so the two vectors can be compared directly, separators included.
    std::vector<std::string> out;
    for (QAction* a : frame->ToolBar_Stock->actions())
      if (a->isEnabled()) out.push_back(fromQ(a->objectName()));
    return out;
  }
  // The expected counterpart of enabledActions: the names of the toolbar's actions without those
  // in left. A name in left that matches no action is passed over silently.
  std::vector<std::string> allActionsBut(std::initializer_list<const char*> left) const {
    std::vector<std::string> out;
    for (QAction* a : frame->ToolBar_Stock->actions()) {
      const std::string name = fromQ(a->objectName());
      bool skip = false;
      for (const char* l : left) skip = skip || name == l;
      if (!skip) out.push_back(name);
    }
    return out;
  }
  // The five buttons that work on the current batch, enabled or not; Select and New always are.
  void expectBatchButtons(bool enabled) {
    EXPECT_TRUE(frame->BitBtn_Batch_SelectBatch->isEnabled());
    EXPECT_TRUE(frame->BitBtn_Batch_NewBatch->isEnabled());
    for (QPushButton* b : {frame->BitBtn_Batch_EditBatch, frame->BitBtn_Batch_AddExistingItem,
                           frame->BitBtn_Batch_AddToCheckout, frame->BitBtn_Batch_DeleteBatch,
                           frame->BitBtn_Batch_RemoveItem})
      EXPECT_EQ(b->isEnabled(), enabled) << fromQ(b->objectName());
  }
  // No batch chosen: the list hidden and the whole toolbar disabled.
  void expectNoBatch() {
    EXPECT_EQ(frame->getBatchId(), -1);
    // isVisibleTo asks whether the list would show if the frame did, so the answer doesn't depend
    // on the frame itself being on screen.
    EXPECT_FALSE(list->isVisibleTo(frame));
    // The message is evaluated only when the check fails, which is when the vector has an element,
    // so front() is never called on an empty one. The boxes.last() messages after boxes.empty()
    // rely on the same rule.
    EXPECT_TRUE(enabledActions().empty()) << enabledActions().front();
    expectBatchButtons(false);
  }
};

// The steps share one frame and build on each other: the batch chosen in the second is the one
// remembered in the fourth and forgotten in the last. They can't be reordered or run alone.
TEST_F(StockBatch, TheBatchPageListsOneBatchAndKeepsTheToolbarAsItWas) {
  const size_t listed = frame->getRows().size();
  // The full list must be longer than batch 1 with its two items, or the later change to two rows
  // would prove nothing.
  ASSERT_GT(listed, 2u);
  {
    SCOPED_TRACE("the first visit after the log-in");
    enterBatchPage();
    EXPECT_TRUE(frame->isBatchMode());
    expectNoBatch();
    EXPECT_EQ(frame->getRows().size(), listed) << "the list keeps its rows";
  }
  {
    SCOPED_TRACE("Select Batch");
    selectBatch(1);
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1000, 1001}));
    EXPECT_EQ(caption(), "Stock Items - Batch 1 - 2 items");
    EXPECT_TRUE(list->isVisibleTo(frame));
    // With a batch shown, two actions stay off: the one that resets the list and the one that
    // would open the batch of an item.
    EXPECT_EQ(enabledActions(),
              allActionsBut({"ToolButton_ResetList", "ToolButton_ViewItemsBatch"}));
    expectBatchButtons(true);
  }
  {
    SCOPED_TRACE("leaving");
    leaveBatchPage();
    EXPECT_FALSE(frame->isBatchMode());
    EXPECT_EQ(enabledActions(), allActionsBut({}));
    EXPECT_TRUE(list->isVisibleTo(frame));
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1000, 1001})) << "until the next load";
  }
  {
    SCOPED_TRACE("returning lists the remembered batch again at once, with the toolbar as it was");
    // Id 2 is batch number 1. The item is added behind the frame's back, so a third row on
    // returning shows that the batch was read from the database again and not redrawn from the
    // rows kept.
    addItemToBatch(2, itemIdOf(1006));
    // Switched off while the list page is shown. It must still be off on the batch page, where
    // entering may not enable it, yet leaving switches it on again: the state from before this
    // entry is not what comes back.
    frame->ToolButton_PrintList->setEnabled(false);
    enterBatchPage();
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1000, 1001, 1006}));
    EXPECT_EQ(caption(), "Stock Items - Batch 1 - 3 items");
    EXPECT_EQ(enabledActions(), allActionsBut({"ToolButton_ResetList", "ToolButton_ViewItemsBatch",
                                               "ToolButton_PrintList"}));
    leaveBatchPage();
    EXPECT_TRUE(frame->ToolButton_PrintList->isEnabled());
  }
  {
    SCOPED_TRACE("the next log-in forgets the batch");
    enterBatchPage();
    // Closed while the batch page is open, so close and setup between them have to end batch mode,
    // return to the list page and enable the toolbar.
    frame->close();
    frame->setup();
    EXPECT_FALSE(frame->isBatchMode());
    EXPECT_EQ(frame->RzPageControl_StockFilterMode->currentWidget(), frame->TabSheet_List);
    EXPECT_EQ(enabledActions(), allActionsBut({}));
    enterBatchPage();
    expectNoBatch();
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// No batch has been selected here, so the batch shown can come only from the selected item. One
// item of two is selected, and both are listed: the action opens the whole batch.
TEST_F(StockBatch, ViewItemsBatchShowsTheBatchOfTheItem) {
  addBatch(7, {1005, 1006});
  listAll();
  select({1006});
  frame->ToolButton_ViewItemsBatch->trigger();
  EXPECT_EQ(frame->RzPageControl_StockFilterMode->currentWidget(), frame->TabSheet_Batch);
  EXPECT_TRUE(frame->isBatchMode());
  EXPECT_EQ(listedNumbers(), (std::vector<int>{1005, 1006}));
  EXPECT_EQ(caption(), "Stock Items - Batch 7 - 2 items");
  EXPECT_FALSE(frame->ToolButton_ViewItemsBatch->isEnabled());

  // An item in no batch: nothing happens.
  leaveBatchPage();
  // Leaving the page keeps the batch's rows in the list, so everything has to be listed again
  // before 1007 can be selected.
  listAll();
  select({1007});
  frame->ToolButton_ViewItemsBatch->trigger();
  EXPECT_EQ(frame->RzPageControl_StockFilterMode->currentWidget(), frame->TabSheet_List);
  EXPECT_FALSE(frame->isBatchMode());
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockBatch, ADeletedBatchLeavesThePageWithoutABatch) {
  const int seven = addBatch(7, {1005, 1006});
  enterBatchPage();
  selectBatch(7);
  ASSERT_EQ(listedNumbers(), (std::vector<int>{1005, 1006}));
  {
    SCOPED_TRACE("Delete Batch, answered No");
    // The answer must be queued before the click, as the question is asked while the click is
    // being handled.
    boxes.answerNext(MsgNo);
    click(*frame, "BitBtn_Batch_DeleteBatch");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Delete Batch");
    EXPECT_EQ(frame->getBatchId(), seven);
    EXPECT_EQ(list->rowCount(), 2);
  }
  {
    SCOPED_TRACE("Delete Batch, answered Yes: the batch goes with its items");
    boxes.answerNext(MsgYes);
    click(*frame, "BitBtn_Batch_DeleteBatch");
    // Lookups give -1 for what no longer exists, for a batch number as for an item id, so these
    // three checks show that the rows are really gone from the database.
    EXPECT_EQ(getBatchNumber(seven), -1);
    EXPECT_EQ(itemIdOf(1005), -1);
    EXPECT_EQ(itemIdOf(1006), -1);
    expectNoBatch();
    EXPECT_EQ(list->rowCount(), 0);
  }
  {
    SCOPED_TRACE("a batch deleted elsewhere is found missing at the next update");
    const int eight = addBatch(8, {1007});
    selectBatch(8);
    ASSERT_EQ(listedNumbers(), std::vector<int>{1007});
    // The page is left before the batch is deleted, so that entering it again is the moment when
    // the remembered id is looked up and found missing.
    leaveBatchPage();
    // The item is taken out first, so that it doesn't keep pointing at a batch row that the next
    // statement deletes.
    removeItemFromBatch(itemIdOf(1007));
    exec("delete from batches where BatchId=" + std::to_string(eight));
    enterBatchPage();
    expectNoBatch();
  }
}

TEST_F(StockBatch, AddToCheckoutTakesEveryListedItem) {
  // Id 3 is batch number 2, which then lists its own 1003 and the added 1006.
  addItemToBatch(3, itemIdOf(1006));
  enterBatchPage();
  selectBatch(2);
  ASSERT_EQ(listedNumbers(), (std::vector<int>{1003, 1006}));
  // With nothing selected, two basket lines can come only from the listed rows. Their order and
  // that of the status lines follow the list.
  list->clearSelection();
  click(*frame, "BitBtn_Batch_AddToCheckout");
  TFrame_Basket* basket = mainWindowBasket();
  ASSERT_EQ(basket->getLineCount(), 2);
  EXPECT_EQ(basket->getLine(0)->getItemId(), itemIdOf(1003));
  EXPECT_EQ(basket->getLine(1)->getItemId(), itemIdOf(1006));
  EXPECT_EQ(statusLines, (std::vector<std::string>{"Added item 1003 to basket", "Added item 1006 to basket"}));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // Outside batch mode it adds nothing.
  basket->clearBasket();
  leaveBatchPage();
  // Called directly, without the page's button. The list still holds 1003 and 1006 after leaving,
  // so an empty basket shows that the mode is checked, not that there was nothing to add.
  frame->addListedItemsToBasket();
  EXPECT_EQ(basket->getLineCount(), 0);
}

TEST_F(StockBatch, RemoveItemAsksOnlyWithASelection) {
  addItemToBatch(2, itemIdOf(1006));
  enterBatchPage();
  selectBatch(1);
  list->clearSelection();
  click(*frame, "BitBtn_Batch_RemoveItem");
  EXPECT_TRUE(boxes.empty()) << "nothing selected: nothing asked";
  EXPECT_EQ(list->rowCount(), 3);

  // Selected once for both answers: after No the selection must survive, because the second click
  // asks about the same two rows without selecting them again.
  select({1001, 1006});
  boxes.answerNext(MsgNo);
  click(*frame, "BitBtn_Batch_RemoveItem");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Are you sure that you want to remove the selected items from this batch (the items will not be deleted)?");
  EXPECT_EQ(list->rowCount(), 3);

  boxes.answerNext(MsgYes);
  click(*frame, "BitBtn_Batch_RemoveItem");
  EXPECT_EQ(listedNumbers(), std::vector<int>{1000});
  // A removed item goes back to the placeholder batch; fkBatchId is not left at the old batch.
  EXPECT_EQ(batchOf(1001), remoteOptions.NoBatchId);
  EXPECT_EQ(batchOf(1006), remoteOptions.NoBatchId);
  EXPECT_NE(itemIdOf(1006), -1) << "removed, not deleted";
  EXPECT_EQ(caption(), "Stock Items - Batch 1 - 1 item");
}

TEST_F(StockBatch, AddExistingItemReloadsAlsoWhenCancelled) {
  enterBatchPage();
  selectBatch(1);
  // Renamed by SQL, so the list can learn the new name only by loading again. Finding it in column
  // 4 after a cancelled dialog shows that the reload doesn't depend on an item being added.
  exec("update items set ItemName='Sofa, renamed elsewhere' where ItemNumber=1000");
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(*frame, "BitBtn_Batch_AddExistingItem");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(fromQ(list->text(rowOf(1000), 4)), "Sofa, renamed elsewhere");
  EXPECT_EQ(list->rowCount(), 2);

  driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
    static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1007");
    click(d, "SpeedButton_OK");
  });
  click(*frame, "BitBtn_Batch_AddExistingItem");
  EXPECT_EQ(listedNumbers(), (std::vector<int>{1000, 1001, 1007}));
  // Id 2, the batch with number 1 that was selected above.
  EXPECT_EQ(batchOf(1007), 2);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockBatch, NewBatchEditBatchAndANewItemInIt) {
  enterBatchPage();
  {
    SCOPED_TRACE("New Batch, cancelled in its editor");
    // Counted before the click and compared after it, so a batch row left behind by the cancelled
    // editor would show up as one too many.
    const int batches = number("select count(*) from batches");
    driver.expect("TForm_BatchEdit", [](QDialog& d) { click(d, "Button_Cancel"); });
    click(*frame, "BitBtn_Batch_NewBatch");
    EXPECT_EQ(number("select count(*) from batches"), batches);
    expectNoBatch();
  }
  int id = -1;
  {
    SCOPED_TRACE("New Batch, saved");
    driver.expect("TForm_BatchEdit", [](QDialog& d) {
      static_cast<TForm_BatchEdit&>(d).DBMemo1->setPlainText("Shop fit-out, Quay Street");
      click(d, "Button_Save");
    });
    click(*frame, "BitBtn_Batch_NewBatch");
    // Saving makes the new batch the current one without Select Batch: the id goes from -1 to that
    // of the new row, and the empty list is shown under its number.
    id = frame->getBatchId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(caption(), "Stock Items - Batch " + std::to_string(getBatchNumber(id)) + " - 0 items");
    EXPECT_TRUE(list->isVisibleTo(frame));
    expectBatchButtons(true);
  }
  {
    SCOPED_TRACE("a new item joins the batch shown");
    // One trigger leads through three dialogs, all queued beforehand. Cancelling the address
    // picker doesn't end the creation: the type is still picked and the item saved.
    driver.expect("Form_AddressPicker", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TForm_ItemTypePicker", pickBookcase);
    driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
    frame->ToolButton_NewItem->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    const int created = getLastCreatedItemId();
    ASSERT_GT(created, 0);
    EXPECT_EQ(number("select fkBatchId from items where ItemId=" + std::to_string(created)), id);
    ASSERT_EQ(list->rowCount(), 1);
    // A row's key is the ItemId, not the ItemNumber, so it compares directly with the created id.
    EXPECT_EQ(list->key(0), created);
  }
  {
    SCOPED_TRACE("Edit Batch");
    // Filled inside the dialog handler and checked after the click has returned, which shows that
    // the editor opened with the notes saved in the earlier step.
    std::string shown;
    driver.expect("TForm_BatchEdit", [&shown](QDialog& d) {
      auto& e = static_cast<TForm_BatchEdit&>(d);
      shown = fromQ(e.DBMemo1->toPlainText());
      e.DBMemo1->setPlainText("Shop fit-out, Quay Street; two vans");
      click(d, "Button_Save");
    });
    click(*frame, "BitBtn_Batch_EditBatch");
    EXPECT_EQ(shown, "Shop fit-out, Quay Street");
    DataSet ds;
    ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select BatchNotes from batches where BatchId=?", {id}));
    EXPECT_EQ(ds.field(0).asString(), "Shop fit-out, Quay Street; two vans");
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockBatch, TheToolbarsBatchActionsFromTheListPage) {
  {
    SCOPED_TRACE("Create New Batch from Selected Items");
    select({1006, 1007});
    driver.expect("TForm_BatchEdit", [](QDialog& d) { click(d, "Button_Save"); });
    frame->ToolButton_CreateNewBatchFromItems->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    const int id = batchOf(1006);
    // Needed before the next check: if nothing had moved, both items would still share the
    // placeholder batch and comparing them with each other would pass.
    EXPECT_NE(id, remoteOptions.NoBatchId);
    EXPECT_EQ(batchOf(1007), id);
    // Reloaded with the selection kept: the Batch column shows the new number.
    const std::string shown = std::to_string(getBatchNumber(id));
    EXPECT_EQ(fromQ(list->text(rowOf(1006), 1)), shown);
    // The rows are looked up again by item number, since a reload may put the items in other rows
    // than before.
    EXPECT_EQ(list->selectedRows(), (std::vector<int>{rowOf(1006), rowOf(1007)}));
    // Cancelled in the editor: nothing moves.
    select({1002});
    driver.expect("TForm_BatchEdit", [](QDialog& d) { click(d, "Button_Cancel"); });
    frame->ToolButton_CreateNewBatchFromItems->trigger();
    EXPECT_EQ(batchOf(1002), remoteOptions.NoBatchId);
  }
  {
    SCOPED_TRACE("Add Items to Existing Batch, outside batch mode: no reload");
    select({1002, 1004});
    driver.expect("TForm_EnterBatchNumber", [](QDialog& d) {
      static_cast<TForm_EnterBatchNumber&>(d).Edit_BatchNumber->setText("1");
      click(d, "Button_OK");
    });
    frame->ToolButton_AddItemsToExistingBatch->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    // The dialog was given number 1; the items now hold that batch's id, 2.
    EXPECT_EQ(batchOf(1002), 2);
    EXPECT_EQ(batchOf(1004), 2);
    EXPECT_EQ(fromQ(list->text(rowOf(1002), 1)), "-") << "the old number until the next load";
  }
  {
    SCOPED_TRACE("Add Items to Existing Batch, in batch mode: the shown batch is read again");
    enterBatchPage();
    selectBatch(1);
    // 1002 and 1004 joined in the step before, and selecting the batch loads them. Moving 1002 on
    // to number 2, id 3, must then take it out of the rows at once.
    ASSERT_EQ(listedNumbers(), (std::vector<int>{1000, 1001, 1002, 1004}));
    select({1002});
    driver.expect("TForm_EnterBatchNumber", [](QDialog& d) {
      static_cast<TForm_EnterBatchNumber&>(d).Edit_BatchNumber->setText("2");
      click(d, "Button_OK");
    });
    frame->ToolButton_AddItemsToExistingBatch->trigger();
    EXPECT_EQ(listedNumbers(), (std::vector<int>{1000, 1001, 1004}));
    EXPECT_EQ(batchOf(1002), 3);
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

}  // namespace
