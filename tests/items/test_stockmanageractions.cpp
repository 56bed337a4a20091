// The stock manager's item actions in a real main window: the toolbar, the pop-up menu, double
// click and Enter, the selection rule, and what each action hands to the dialogs and services it
// opens: the item editor, the duplicate and bulk change dialogs, deletion, labels into an
// in-memory spool, the till basket, the new drop flow, the page job into PDF read back with
// pdftotext, and the CSV file read back.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QComboBox>
#include <QCheckBox>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "core/barcodeprinters.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "items/itemduplicate.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "items/itemtypepicker.h"
#include "operators/operator.h"
#include "platform/memoryspool.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/selectprinter.h"
#include "stockmanagerwindow.h"
#include "till/basket.h"
#include "ui/fieldchooser.h"
#include "ui/messageslist.h"
#include "ui/scanitems.h"
#include "ui/topbar.h"
#include "values/currencytext.h"

namespace {

using stockTest::exec;
using stockTest::itemIdOf;
using stockTest::number;
using testsupport::click;

// Both texts are compared whole with the box's text, so the two spaces between the sentences are
// part of what the tests pin down.
const char* const kNoneText = "No item is selected.  Select an item from the list and try again.";
const char* const kManyText = "Multiple items are selected.  Select exactly one item from the list and try again.";

// The fixture adds two helpers to the stock manager window and holds no state of its own. The
// tests lean on what it inherits: `frame` and `list` are what they act on, `driver` answers the
// modal dialogs, `boxes` records message boxes and `statusLines` the status texts. `select()` and
// `rowOf()` take item numbers, while the SQL checks mostly go by ItemId.
class StockActions : public stockTest::StockManagerWindow {
 protected:
  // The messages list's lines, and its title.
  struct Messages {
    std::string title;
    // Filled by appending, so a Messages object serves one dialog; the tests declare a new one for
    // each list they expect.
    std::vector<std::string> lines;
  };
  // Builds the handler that reads the messages dialog and then presses its OK button. It keeps a
  // reference to `into`, so the caller's object must still exist when the dialog opens, which
  // holds as long as the action is triggered in the same scope. The cast inside is unchecked, so
  // register it for "Form_MessagesList" and no other dialog.
  static testsupport::ModalDriver::Handler readMessages(Messages& into) {
    return [&into](QDialog& d) {
      auto& m = static_cast<TForm_MessagesList&>(d);
      into.title = m.Frame_TopBar1->getCaption();
      // Splitting with SkipEmptyParts drops blank lines and the empty piece after a final line
      // break, so one message gives one entry. Repeated messages stay separate entries.
      for (const QString& line : m.Memo_Messages->toPlainText().split('\n', Qt::SkipEmptyParts))
        into.lines.push_back(fromQ(line));
      click(d, "SpeedButton_OK");
    };
  }
  // Counts the whole table; tests compare the value before and after an action, so they need not
  // know how many items the test data has.
  int items() { return number("select count(*) from items"); }
};

// ---- the triggers ----------------------------------------------------------------------------

TEST_F(StockActions, TheToolbarAndThePopUpMenuInTheFormsOrder) {
  std::vector<std::string> names;
  for (QAction* a : frame->ToolBar_Stock->actions()) {
    names.push_back(fromQ(a->objectName()));
    // Streams the name just pushed, so a failure says which button was disabled.
    EXPECT_TRUE(a->isEnabled()) << names.back();
  }
  // Comparing the whole vector catches a button that is moved, added or dropped, not just one that
  // is absent.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "ToolButton_NewItem", "ToolButton_EditItem", "ToolButton_ViewLastAddedItem",
                       "ToolButton_SelectAll", "ToolButton6", "ToolButton_CreateDropFromItems",
                       "ToolButton_ChangeStatus", "ToolButton_DuplicateItem", "ToolButton_ItemFileAttachments",
                       "ToolButton_PrintBarcodeLabels", "ToolButton_DeleteItem", "ToolButton9",
                       "ToolButton_RefreshList", "ToolButton_ResetList", "ToolButton_PrintList", "ToolButton_ExportCSV",
                       "ToolButton2", "ToolButton_ViewItemsBatch", "ToolButton_CreateNewBatchFromItems",
                       "ToolButton_AddItemsToExistingBatch", "ToolButton_AddToSellList"}));
  std::vector<std::string> entries;
  // Separators have no text to compare, so they are written as "-" and their places in the menu
  // count too.
  for (QAction* a : frame->PopupMenu_Stock->actions()) entries.push_back(a->isSeparator() ? "-" : fromQ(a->text()));
  EXPECT_EQ(entries, (std::vector<std::string>{"Edit Item", "Add to Sell List", "Item Attachments", "-",
                                               "Duplicate Item", "-", "Refresh List", "-", "Cancel"}));
  EXPECT_TRUE(frame->Menu_ItemAttachments1->isEnabled());
  EXPECT_TRUE(frame->Button_Items_QuickScan->isEnabled());
  // With this policy Qt emits customContextMenuRequested instead of handling the right click
  // itself, and it is up to the window to show its menu.
  EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
}

// Table-driven: a row selects zero, one or two items, triggers an action and expects either an
// error box or a dialog. The bulk change and the Images page follow separately because their rules
// differ: the first accepts an empty selection, the second takes its item from another widget.
TEST_F(StockActions, EachActionFollowsTheSelectionRule) {
  const std::vector<int> none, one{1006}, many{1006, 1007};
  // Makes a handler that closes a dialog by its cancel button. The name is captured as a pointer,
  // which is fine for the string literals in the table but would dangle for a temporary string.
  auto cancel = [](const char* button) { return [button](QDialog& d) { click(d, button); }; };
  // In a row either `caption` and `text` are set or `dialog` and `button` are, and the other pair
  // is null. The loop branches on that, so a new row has to keep to it.
  const struct {
    const char* what;
    QAction* action;
    std::vector<int> selected;
    const char* caption;  // the box shown, or none
    const char* text;
    const char* dialog;  // the dialog opened instead, cancelled by its button
    const char* button;
  } cases[] = {
      {"edit, none", frame->ToolButton_EditItem, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"edit, many", frame->ToolButton_EditItem, many, "Multiple Items Selected", kManyText, nullptr, nullptr},
      {"edit, one", frame->ToolButton_EditItem, one, nullptr, nullptr, "TForm_EditItem", "Button_Cancel"},
      {"menu edit, many", frame->Menu_EditItem1, many, "Multiple Items Selected", kManyText, nullptr, nullptr},
      {"duplicate, none", frame->ToolButton_DuplicateItem, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"duplicate, many", frame->ToolButton_DuplicateItem, many, "Multiple Items Selected",
       "Multiple items are selected, duplicates may only be created from a one source item at a time.  Select "
       "exactly one item and try again.",
       nullptr, nullptr},
      {"duplicate, one", frame->Menu_DuplicateItem1, one, nullptr, nullptr, "Form_Item_Duplicate", "Button_Cancel"},
      {"delete, none", frame->ToolButton_DeleteItem, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"labels, none", frame->ToolButton_PrintBarcodeLabels, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"basket, none", frame->ToolButton_AddToSellList, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"menu basket, none", frame->AddtoSellList1, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"drop, none", frame->ToolButton_CreateDropFromItems, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"drop, many", frame->ToolButton_CreateDropFromItems, many, nullptr, nullptr, "Form_AddressPicker",
       "SpeedButton_Cancel"},
      {"item's batch, none", frame->ToolButton_ViewItemsBatch, none, "No Item Selected", kNoneText, nullptr, nullptr},
      {"item's batch, many", frame->ToolButton_ViewItemsBatch, many, "Multiple Items Selected", kManyText, nullptr,
       nullptr},
      {"new batch from items, none", frame->ToolButton_CreateNewBatchFromItems, none, "No Item Selected", kNoneText,
       nullptr, nullptr},
      {"to existing batch, none", frame->ToolButton_AddItemsToExistingBatch, none, "No Item Selected", kNoneText,
       nullptr, nullptr},
      {"to existing batch, many", frame->ToolButton_AddItemsToExistingBatch, many, nullptr, nullptr,
       "TForm_EnterBatchNumber", "Button_Cancel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    select(c.selected);
    // Forget the boxes of earlier rows, so that the count of one below belongs to this action.
    boxes.clear();
    // The handler must be queued before the trigger: a modal dialog runs inside trigger(), which
    // does not return until the dialog is closed. Zero pending handlers afterwards shows that the
    // dialog did open.
    if (c.dialog) driver.expect(c.dialog, cancel(c.button));
    c.action->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    if (c.caption) {
      // Fatal, because the next lines read the last box and there must be one. It also ends the
      // test, so the remaining rows are not run after such a failure.
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, c.caption);
      EXPECT_EQ(boxes.last().text, c.text);
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    } else {
      // The streamed message is evaluated only if the check fails, so last() is not called on an
      // empty record. The same pattern closes many of the tests below.
      EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    }
  }

  // The bulk change takes the selected rows, none as well.
  for (const std::vector<int>& selected : {none, many}) {
    select(selected);
    // Starts at a number that neither selection can give (0 or 2 rows). If the dialog did not
    // open, `listed` would stay 99 and the empty selection could not pass by accident.
    size_t listed = 99;
    driver.expect("Form_ItemsStatusChange", [&listed](QDialog& d) {
      listed = static_cast<size_t>(static_cast<TForm_ItemsStatusChange&>(d).RzListView_ItemsList->topLevelItemCount());
      click(d, "Button_Cancel");
    });
    frame->ToolButton_ChangeStatus->trigger();
    EXPECT_EQ(listed, selected.size());
  }

  // On the Images page a one-item action takes the current tile, but counts the list's selected
  // rows: a current tile alone is no selection.
  localOptions.enableDevFeatures = true;
  frame->setup();
  listAll();
  frame->RzPageControl_Items->setCurrentWidget(frame->TabSheet_Images);
  // The state under test is a list with no selected row while a tile is current. The edit must
  // then be refused, although the tile would name an item.
  list->clearSelection();
  frame->ListBox_ItemTiles->setCurrentIndex(frame->ListBox_ItemTiles->model()->index(3, 0));
  boxes.clear();
  frame->ToolButton_EditItem->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Item Selected");
  // With a row selected, the tile's item is the one edited.
  select({1006});
  // The tile model's row 3 and getRows()[3] are the same item. It must differ from the selected
  // 1006, or the editor's title could not tell whether the item came from the tile or from the
  // list. The selected row is needed only to make the count one.
  const int tile = frame->getRows()[3].ItemNumber;
  ASSERT_NE(tile, 1006);
  std::string title;
  driver.expect("TForm_EditItem", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    click(d, "Button_Cancel");
  });
  frame->ListBox_ItemTilesDblClick();
  EXPECT_EQ(title, "Editing Item " + std::to_string(tile));
}

TEST_F(StockActions, ADoubleClickEnterAndTheMenuEditTheItemOfTheirRow) {
  // Sorted by name, the lines no longer stand in the order of the frame's rows.
  list->sortByColumn(4, Qt::DescendingOrder);
  // A position in the sorted view, not an index into getRows(). It is -1 for an item that is not
  // listed, hence the check before it is used as an index.
  const int row = rowOf(1007);
  ASSERT_GE(row, 0);
  // payload() leads from a view row to its entry in getRows(). This makes sure the sort really
  // moved the row: if both orders agreed, code that used the view row directly as an index would
  // pass the test unnoticed.
  ASSERT_NE(frame->getRows()[static_cast<size_t>(list->payload(row))].ItemNumber, frame->getRows()[row].ItemNumber);
  std::vector<std::string> titles;
  // Makes a handler that notes the editor's title, types a new name and saves. The title proves
  // which item was opened and the new name proves that the list was read again after the save.
  auto rename = [&titles](const char* name) {
    return [&titles, name](QDialog& d) {
      titles.push_back(fromQ(d.windowTitle()));
      testsupport::typeText(d, "DBEdit_ItemName", name);
      click(d, "Button_Save");
    };
  };
  // visualRect() works in viewport coordinates, so a row that is scrolled out of sight would give
  // a point outside the viewport and the clicks would miss it.
  list->scrollTo(list->recordModel()->index(row, 0));
  const QPoint at = list->visualRect(list->recordModel()->index(row, 0)).center();
  driver.expect("TForm_EditItem", rename("Bookcase, double-clicked"));
  // What a double click delivers: press and release, then the double click and its release.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // The event carries the position twice, local to the viewport and global, and the second is
  // mapped from the first so that they agree. sendEvent() delivers it at once, so the editor has
  // been opened and saved by the time the release is sent.
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), list->viewport()->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &twice);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(driver.pending(), 0u);
  // Saved: the list is read again.
  EXPECT_EQ(fromQ(list->text(rowOf(1007), 4)), "Bookcase, double-clicked");

  select({1006});
  list->setFocus();
  // A reload restores the selection by position: choose again before each action.
  driver.expect("TForm_EditItem", rename("Crockery, by Enter"));
  QTest::keyClick(list, Qt::Key_Return);
  select({1006});
  driver.expect("TForm_EditItem", [&titles](QDialog& d) {
    titles.push_back(fromQ(d.windowTitle()));
    click(d, "Button_Cancel");
  });
  frame->Menu_EditItem1->trigger();
  // The openings in order: double click on 1007, Enter on 1006, then the menu on 1006. The last
  // one is cancelled, so the name given at Enter must still stand in the list.
  EXPECT_EQ(titles, (std::vector<std::string>{"Editing Item 1007", "Editing Item 1006", "Editing Item 1006"}));
  EXPECT_EQ(fromQ(list->text(rowOf(1006), 4)), "Crockery, by Enter");
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockActions, ScanItemBarcodeOpensTheScannedItem) {
  frame->RzPageControl_StockFilterMode->setCurrentWidget(frame->TabSheet_Number);
  std::string title;
  // The handler presses no button: adding the code has to be enough to end the scan dialog and go
  // on to the editor, whose handler is queued next.
  driver.expect("TEPOS_Form_ScanItems", [](QDialog& d) { static_cast<TEPOS_Form_ScanItems&>(d).addScannedCode("1005"); });
  driver.expect("TForm_EditItem", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    click(d, "Button_Cancel");
  });
  click(*frame, "Button_Items_QuickScan");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(title, "Editing Item 1005");
  // Cancelled: nothing opens.
  driver.expect("TEPOS_Form_ScanItems", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(*frame, "Button_Items_QuickScan");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- creating, viewing, duplicating, changing ----------------------------------------------

TEST_F(StockActions, NewItemAsksForTheSupplierThenTheTypeThenOpensTheEditor) {
  {
    // Cancelling the supplier question means "no address", not "stop": the flow goes on to the
    // type picker, and the saved item carries the NoAddressId of the options.
    SCOPED_TRACE("a cancelled supplier question still creates an item, without a supplier");
    const int before = items();
    driver.expect("Form_AddressPicker", [](QDialog& d) {
      EXPECT_EQ(static_cast<TForm_AddressPicker&>(d).Frame_TopBar1->getCaption(),
                "Search for New Item's Supplier/Donor Address (press Cancel if no address)");
      click(d, "SpeedButton_Cancel");
    });
    driver.expect("TForm_ItemTypePicker", pickBookcase);
    driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
    frame->ToolButton_NewItem->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(items(), before + 1);
    const int created = getLastCreatedItemId();
    // Checked first because the id goes into the query and the row lookup below; without a created
    // item both would fail in a less telling way.
    ASSERT_GT(created, 0);
    EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=" + std::to_string(created)),
              remoteOptions.NoAddressId);
    // rowOfKey() takes the ItemId that was just created, unlike rowOf(), which takes an item
    // number.
    EXPECT_GE(list->rowOfKey(created), 0) << "the list was read again";
  }
  {
    SCOPED_TRACE("a chosen supplier becomes the item's supplier address");
    // Written by the handler while the address picker is open. It starts at -1, so the check for a
    // positive id after the trigger shows that an address was really picked before it is compared
    // with the database.
    int chosen = -1;
    driver.expect("Form_AddressPicker", pickHollis(&chosen));
    driver.expect("TForm_ItemTypePicker", pickBookcase);
    driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
    frame->ToolButton_NewItem->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    ASSERT_GT(chosen, 0);
    EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=" + std::to_string(getLastCreatedItemId())),
              chosen);
  }
  {
    SCOPED_TRACE("a cancelled type picker creates nothing");
    const int before = items();
    // Kept from the item created in the block before. An abandoned creation must not disturb it,
    // since View Last Added Item opens the item behind this id.
    const int last = getLastCreatedItemId();
    driver.expect("Form_AddressPicker", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    // This is the cancel that stops the flow. No editor handler is queued, as the editor must not
    // be reached.
    driver.expect("TForm_ItemTypePicker", [](QDialog& d) { click(d, "Button_Cancel"); });
    frame->ToolButton_NewItem->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(items(), before);
    EXPECT_EQ(getLastCreatedItemId(), last);
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockActions, ViewLastAddedItemOpensTheItemCreatedAtThisWorkstation) {
  // Right after the log-in.
  frame->ToolButton_ViewLastAddedItem->trigger();
  // The box recorded here stays in the count until the end of the test; the record is not cleared
  // in between.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Item");
  EXPECT_EQ(boxes.last().text,
            "The last created item does not exist or no items have been created during this session");

  driver.expect("Form_AddressPicker", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TForm_ItemTypePicker", pickBookcase);
  driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
  frame->ToolButton_NewItem->trigger();
  const int created = getLastCreatedItemId();
  ASSERT_GT(created, 0);
  std::string title;
  driver.expect("TForm_EditItem", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    click(d, "Button_Cancel");
  });
  frame->ToolButton_ViewLastAddedItem->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // The editor's title shows the item number, while `created` is the ItemId, hence the conversion.
  EXPECT_EQ(title, "Editing Item " + std::to_string(getItemNumber(created)));
  // Still the one box from the first attempt, so the second attempt opened the item without a
  // message.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(StockActions, DuplicateMakesTenCopiesAndTheListShowsThem) {
  select({1006});
  const int before = list->rowCount();
  driver.expect("Form_Item_Duplicate", [](QDialog& d) {
    auto& dup = static_cast<TForm_Item_Duplicate&>(d);
    EXPECT_FALSE(dup.CheckBox_DuplicateDrops->isHidden()) << "the drops option is offered";
    // Entered as text in the line edit inside the count field, the way a typed number arrives, and
    // not through the field's value. The OK handler then has to get 10 from that text.
    dup.RzSpinEdit_Count->findChild<QLineEdit*>()->setText("10");
    dup.Button_OKClick();
  });
  frame->ToolButton_DuplicateItem->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // The source item plus its ten copies, which keep its name: 1 + 10 = 11. The list grows by the
  // ten copies alone.
  EXPECT_EQ(number("select count(*) from items where ItemName='Box of crockery'"), 11);
  EXPECT_EQ(list->rowCount(), before + 10);
  // The selection stays where it was.
  EXPECT_EQ(list->selectedRows(), std::vector<int>{rowOf(1006)});
}

TEST_F(StockActions, ChangePropertiesWorksOnTheSelectedItemsAndReloadsWhenApplied) {
  select({1000, 1005, 1006});
  driver.expect("Form_ItemsStatusChange", [](QDialog& d) {
    auto& change = static_cast<TForm_ItemsStatusChange&>(d);
    change.CheckBox_ChangeName->setChecked(true);
    change.Edit_ItemName->setText("Renamed together");
    change.Button_OKClick();
  });
  frame->ToolButton_ChangeStatus->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // The list must show the new name on the three rows, and the count in the database must be
  // exactly three, so an item outside the selection was not renamed with them.
  for (int n : {1000, 1005, 1006}) EXPECT_EQ(fromQ(list->text(rowOf(n), 4)), "Renamed together") << n;
  EXPECT_EQ(number("select count(*) from items where ItemName='Renamed together'"), 3);

  // Without the right the dialog does not open.
  currentOperator.setRight(OperatorRight::AllowBulkEditItemProperties, false);
  // A refused right brings two dialogs in turn: the denial, which offers a way out by its cancel
  // button, and then a message to confirm. The bulk change dialog has no handler queued here
  // because it must not appear.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  frame->ToolButton_ChangeStatus->trigger();
  EXPECT_EQ(driver.pending(), 0u);
}

// ---- deleting -------------------------------------------------------------------------------

TEST_F(StockActions, DeleteAsksOnceAndDeletesEverySelectedItem) {
  {
    SCOPED_TRACE("one row");
    select({1005});
    // The position is taken before the deletion, because afterwards the item has no row. The
    // reload selects by position, so the same row number then belongs to whichever item moved up
    // into it.
    const int row = rowOf(1005);
    // The answer is queued first, since the box is asked and answered inside trigger().
    boxes.answerNext(MsgYes);
    frame->ToolButton_DeleteItem->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm");
    EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this item and all associated attachments?");
    // -1 from itemIdOf() means the item is gone from the database, and -1 from rowOf() that it is
    // gone from the list. Both are checked, because a deletion without a reload would leave the
    // row standing.
    EXPECT_EQ(itemIdOf(1005), -1);
    EXPECT_EQ(rowOf(1005), -1);
    EXPECT_EQ(list->selectedRows(), std::vector<int>{row}) << "the reload keeps the selected position";
  }
  {
    SCOPED_TRACE("three rows, answered No");
    select({1006, 1007, 1008});
    boxes.clear();
    boxes.answerNext(MsgNo);
    frame->ToolButton_DeleteItem->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm Multiple Delete");
    EXPECT_EQ(boxes.last().text,
              "Are you sure that you want to delete all of the selected items and their associated attachments?");
    for (int n : {1006, 1007, 1008}) EXPECT_NE(itemIdOf(n), -1) << n;
  }
  {
    SCOPED_TRACE("three rows, answered Yes");
    boxes.clear();
    // There is no new select() here: the three rows are still selected from the block before. This
    // holds only because answering No leaves the list and its selection untouched.
    boxes.answerNext(MsgYes);
    frame->ToolButton_DeleteItem->trigger();
    EXPECT_EQ(boxes.count(), 1u);
    for (int n : {1006, 1007, 1008}) {
      EXPECT_EQ(itemIdOf(n), -1) << n;
      EXPECT_EQ(rowOf(n), -1) << n;
    }
  }
  {
    SCOPED_TRACE("a refused right deletes nothing and asks nothing");
    currentOperator.setRight(OperatorRight::AllowDeleteItems, false);
    select({1002, 1004});
    boxes.clear();
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
    frame->ToolButton_DeleteItem->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    // The right is checked before the question: no confirmation box may be recorded. The refusal
    // itself is a dialog answered by the driver, so it does not count in `boxes`.
    EXPECT_TRUE(boxes.empty()) << boxes.last().caption;
    EXPECT_NE(itemIdOf(1002), -1);
    EXPECT_NE(itemIdOf(1004), -1);
  }
}

// ---- labels and the basket ------------------------------------------------------------------

TEST_F(StockActions, LabelFailuresAreGatheredOneLineEach) {
  // One spool serves the whole test and its jobs add up across the blocks: 0 without a printer, 3
  // after the good run, 5 at the end. The blocks therefore depend on their order, and on the
  // selection made in the first.
  rawspool::MemorySpool spool({"Labels"});
  {
    SCOPED_TRACE("no label printer: every label fails");
    select({1000, 1005, 1006});
    Messages shown;
    driver.expect("Form_MessagesList", readMessages(shown));
    frame->ToolButton_PrintBarcodeLabels->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(shown.title, "Label Printing Error");
    const std::string noPrinter =
        "No barcode printer is configured for this type of label.  Please select a label printer in the Client "
        "Options.";
    // The same text three times: a failure gives one line per label, and equal lines are not
    // merged.
    EXPECT_EQ(shown.lines, (std::vector<std::string>{noPrinter, noPrinter, noPrinter}));
    EXPECT_TRUE(spool.jobs().empty());
  }
  setDefaultBarcodePrinterName("Labels");
  {
    SCOPED_TRACE("every label printed: no list");
    frame->ToolButton_PrintBarcodeLabels->trigger();
    ASSERT_EQ(spool.jobs().size(), 3u);
    for (const auto& job : spool.jobs()) EXPECT_TRUE(job.finished);
    // The labels follow the list from 1000 to 1006, so the first job must contain the first number
    // and the third job the last.
    EXPECT_NE(spool.jobs()[0].bytes.find("1000"), std::string::npos) << "in list order";
    EXPECT_NE(spool.jobs()[2].bytes.find("1006"), std::string::npos);
  }
  {
    SCOPED_TRACE("an item gone since the list was read");
    // Deleted past the frame, so the list still holds a row for 1005 and the label action meets an
    // item that no longer exists.
    ASSERT_TRUE(deleteItem(itemIdOf(1005), false, false));
    Messages shown;
    driver.expect("Form_MessagesList", readMessages(shown));
    frame->ToolButton_PrintBarcodeLabels->trigger();
    EXPECT_EQ(shown.lines, std::vector<std::string>{"Cannot print item label because the specified item was not found "
                                                    "in the database."});
    // 3 jobs from the block before plus 2 now: 1000 and 1006 are printed although 1005 between
    // them failed. A failure must not stop the rest of the run.
    EXPECT_EQ(spool.jobs().size(), 5u);
    EXPECT_GE(rowOf(1000), 0);
    EXPECT_EQ(list->rowCount(), static_cast<int>(frame->getRows().size())) << "not reloaded";
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(StockActions, TheBasketTakesTheSelectedItemsAndListsItsRefusals) {
  TFrame_Basket* basket = mainWindowBasket();
  ASSERT_NE(basket, nullptr);
  // Put in the basket beforehand, so that the next action meets one item it must refuse (1006) and
  // one it can take (1003).
  ASSERT_TRUE(basket->addItem(itemIdOf(1006))) << basket->getLastError();
  select({1006, 1003});
  Messages shown;
  driver.expect("Form_MessagesList", readMessages(shown));
  frame->AddtoSellList1->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(shown.title, "One or more items were not added.");
  EXPECT_EQ(shown.lines, std::vector<std::string>{"Item 1006 is already in the basket"});
  // Compared whole, so the refused 1006 must not leave a status line of its own.
  EXPECT_EQ(statusLines, std::vector<std::string>{"Added item 1003 to basket"});
  EXPECT_EQ(form->StatusBar1->panelText(3), "Added item 1003 to basket");
  ASSERT_EQ(basket->getLineCount(), 2);
  EXPECT_EQ(basket->getLine(1)->getItemId(), itemIdOf(1003));

  // Nothing refused: no list.
  basket->clearBasket();
  // Status lines pile up, so they are dropped before the second run. The selection of 1003 and
  // 1006 is kept, and with the basket emptied both are accepted, in list order.
  statusLines.clear();
  frame->ToolButton_AddToSellList->trigger();
  EXPECT_EQ(statusLines, (std::vector<std::string>{"Added item 1003 to basket", "Added item 1006 to basket"}));
  EXPECT_EQ(basket->getLineCount(), 2);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- a drop ---------------------------------------------------------------------------------

TEST_F(StockActions, CreateDropBooksTheSelectionAsDeliveriesAtTheDefaults) {
  // The database is changed first and the options are loaded from it afterwards; without the load
  // the program would go on with the old values. Slot and van are set to 2, so the 0 that the
  // variables below start with cannot pass for a default.
  exec("update options set DefaultDeliveryGap=3, DefaultDeliveryDropSlotId=2, DefaultDeliveryVanId=2, "
       "UsePostCodeMatching=0");
  ASSERT_TRUE(loadServerOptions());
  // The cancelled round comes first and must leave the number of drops unchanged; the saved round
  // adds one. In both rounds the list must be read again, which the name changed directly in the
  // database shows.
  for (bool save : {false, true}) {
    SCOPED_TRACE(save ? "saved" : "cancelled");
    listAll();
    // Named out of list order on purpose for the check below: the drop must receive 1000 before
    // 1006.
    select({1006, 1000});
    // Changed behind the list: a reload shows it.
    exec(std::string("update items set ItemName='") + (save ? "Saved" : "Cancelled") + "' where ItemNumber=1002");
    driver.expect("Form_AddressPicker", pickHollis());
    std::vector<int> itemIds;
    std::vector<bool> delivery;
    QDate date;
    int slot = 0, van = 0;
    // The rows and the record are copied out while the editor is open, because they belong to the
    // dialog. The checks then run on the copies after it has closed.
    driver.expect("TForm_EditDrop", [&, save](QDialog& d) {
      // A dynamic_cast to a reference throws std::bad_cast if the dialog is of another type, where
      // the static_casts in the other handlers would go unchecked.
      auto& e = dynamic_cast<TForm_EditDrop&>(d);
      for (const auto& row : e.items) {
        itemIds.push_back(row.itemId);
        delivery.push_back(row.delivery);
      }
      // The first ten characters are the date part: from a text like "2024-05-01 10:00:00" this
      // leaves "2024-05-01", which the format can parse. With the time still attached the parse
      // would give an invalid date.
      date = QDate::fromString(toQ(e.dropRecord()->asString("DropDate").substr(0, 10)), "yyyy-MM-dd");
      van = static_cast<int>(e.dropRecord()->asLargeInt("fkVanId"));
      slot = static_cast<int>(e.dropRecord()->asLargeInt("fkDropSlotId"));
      click(d, save ? "Button_Save" : "Button_Cancel");
    });
    const int drops = number("select count(*) from drops");
    frame->ToolButton_CreateDropFromItems->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    // In list order, delivered.
    EXPECT_EQ(itemIds, (std::vector<int>{itemIdOf(1000), itemIdOf(1006)}));
    EXPECT_EQ(delivery, (std::vector<bool>{true, true}));
    EXPECT_EQ(date, QDate::currentDate().addDays(3));
    EXPECT_EQ(slot, 2);
    EXPECT_EQ(van, 2);
    EXPECT_EQ(number("select count(*) from drops"), drops + (save ? 1 : 0));
    EXPECT_EQ(fromQ(list->text(rowOf(1002), 4)), save ? "Saved" : "Cancelled");
  }
}

// ---- printing and exporting the list --------------------------------------------------------

class StockListOutput : public StockActions {
 protected:
  void SetUp() override {
    StockActions::SetUp();
    // A fatal failure in the base SetUp() ends that function but not this one, so it has to be
    // asked for here before going on.
    if (HasFatalFailure()) return;
    // Two printers that write PDF files into `dir`, named by printer and job number, such as
    // "Office-1.pdf". The tests tell by the files which printer was used, or that none was.
    printerchoice::setTestPrinters({"Office", "Back Office"}, fromQ(dir.path()));
    localOptions.regularPrinterName = "Office";
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    localOptions.openCSV = false;
  }
  void TearDown() override {
    // Removes the test printers again, so that they do not reach into later tests. googletest
    // calls TearDown() after a failed SetUp() as well, in which case there may be none to remove.
    printerchoice::setTestPrinters({}, "");
    StockActions::TearDown();
  }
  // The text of the printer's n-th job, page by page, each line trimmed, empty lines left out.
  std::vector<std::vector<std::string>> pages(const char* printer, int n) {
    // For "Back Office" and job 1 this is "Back Office-1.pdf" in the temporary folder.
    const QString pdf = dir.filePath(QString(printer) + "-" + QString::number(n) + ".pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << fromQ(pdf);
    QProcess p;
    // "-raw" keeps the text in the order in which it was drawn, and the final "-" sends it to
    // standard output. If the tool cannot be started, the wait below fails and the result is
    // empty.
    p.start("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::vector<std::string>> out;
    // pdftotext ends a page with a form feed, so the split leaves an empty piece after the last
    // page. It has no lines and is dropped further down.
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split('\f')) {
      std::vector<std::string> lines;
      for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) lines.push_back(fromQ(line.simplified()));
      if (!lines.empty()) out.push_back(lines);
    }
    return out;
  }
  // Holds the PDF and CSV files of one test and is deleted with the fixture object, so a test
  // starts with an empty folder and can check that nothing was written.
  QTemporaryDir dir;
};

TEST_F(StockListOutput, PrintListPrintsTheSixColumnsWhateverTheListShows) {
  // Enough items for three pages.
  for (int i = 0; i < 130; ++i)
    DataModule_SQLServer->RunExecQuery(
        "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded, ItemPrice) "
        "values (?, ?, 9, 1, 1, '2024-05-01 10:00:00', 5)",
        {5000 + i, "Paperback " + std::to_string(i)});
  // Category, status and location hidden, the name first.
  driver.expect("Form_FieldChooser", [](QDialog& d) {
    auto& chooser = static_cast<TForm_FieldChooser&>(d);
    for (const char* caption : {"Category", "Status", "Location"}) {
      const auto found = chooser.ListBox_ShowFields->findItems(caption, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << caption;
      // The old selection is cleared first, so that the button acts on this caption alone.
      chooser.ListBox_ShowFields->clearSelection();
      chooser.ListBox_ShowFields->setCurrentItem(found.front());
      chooser.Button_RemoveClick();
    }
    const auto name = chooser.ListBox_ShowFields->findItems("Name", Qt::MatchExactly);
    ASSERT_EQ(name.size(), 1);
    chooser.ListBox_ShowFields->clearSelection();
    chooser.ListBox_ShowFields->setCurrentItem(name.front());
    // Name is column 4 of the default list. With Category, Status and Location taken out, three
    // moves are enough to bring it to the top, which the caption check after the dialog confirms.
    for (int i = 0; i < 3; ++i) chooser.Button_MoveUpClick();
    chooser.Button_OKClick();
  });
  click(*frame, "Button_Settings_FieldChooser");
  ASSERT_EQ(fromQ(list->columnCaption(0)), "Name");
  ASSERT_EQ(list->columnCount(), 12);

  // Asked for the printer first.
  localOptions.regularPrinterAsk = true;
  driver.expect("Form_SelectPrinter", [](QDialog& d) {
    auto& s = static_cast<TForm_SelectPrinter&>(d);
    s.ComboBox_PrinterNames->setCurrentIndex(s.ComboBox_PrinterNames->findText("Back Office"));
    click(d, "Button_OK");
  });
  frame->ToolButton_PrintList->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // "Office" is the configured printer, so the lack of its file shows that the choice made in the
  // dialog took precedence.
  EXPECT_FALSE(QFile::exists(dir.filePath("Office-1.pdf")));
  const auto printed = pages("Back Office", 1);
  // The page headers are worth checking only if the list really runs over several pages; the 130
  // added items see to that.
  ASSERT_GE(printed.size(), 3u);
  // The body of every page, as one text: a long cell may run onto a line of its own.
  std::string body;
  for (size_t p = 0; p < printed.size(); ++p) {
    // "Page N" and the title head every page.
    EXPECT_EQ(printed[p][0], "Page " + std::to_string(p + 1) + " Stock List") << p;
    // Starts at 1 to leave out the page header. The lines are joined by single spaces, so it makes
    // no difference where a line or a page broke. The column headings are expected once, at the
    // start of the whole text.
    for (size_t l = 1; l < printed[p].size(); ++l) body += (body.empty() ? "" : " ") + printed[p][l];
  }
  // The headings, then one row per listed item in list order, with the cells of its own row.
  std::string expected = "Number Category Name Price Status Location";
  for (int row = 0; row < list->rowCount(); ++row) {
    // Goes through payload() again, so the expected text follows the order on screen but takes its
    // cells from the item's own row.
    const itemData_t& item = frame->getRows()[static_cast<size_t>(list->payload(row))];
    expected += " " + std::to_string(item.ItemNumber);
    // Category, status and location are expected although the list hides them, and the number
    // comes first although the list starts with the name. An empty cell adds nothing, as it leaves
    // no text in the PDF.
    for (const std::string& cell : {std::string(item.CategoryName), std::string(item.ItemName),
                                    formatCurrency(item.priceGross, true), std::string(item.ItemStatusName),
                                    std::string(item.LocationName)})
      if (!cell.empty()) expected += " " + cell;
  }
  EXPECT_EQ(body, expected);
}

TEST_F(StockListOutput, PrintListRefusals) {
  localOptions.regularPrinterName = "Nowhere";
  frame->ToolButton_PrintList->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print");
  EXPECT_EQ(boxes.last().text, "The specified printer was not found, please check the printer is operational.");

  frame->ToolButton_ResetListClick();
  ASSERT_EQ(list->rowCount(), 0);
  // The printer is still "Nowhere", yet the message is about the empty list: the entries are
  // checked before the printer.
  frame->ToolButton_PrintList->trigger();
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Nothing to Print");
  EXPECT_EQ(boxes.last().text, "There are no entries in the list");
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

TEST_F(StockListOutput, ExportWritesTheShownCaptionsAndEveryCellQuoted) {
  // An empty name gives the export a blank cell in a known row; the last check looks for its
  // placeholder.
  exec("update items set ItemName='' where ItemNumber=1004");
  listAll();
  const QString path = dir.filePath("stock.csv");
  driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    auto& save = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(save.windowTitle()), "Export List to CSV");
    EXPECT_EQ(fromQ(save.defaultSuffix()), "csv");
    EXPECT_EQ(fromQ(save.nameFilters().join(";;")), "CSV Files (*.csv);;All Files (*.*)");
    // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A native dialog
    // has no such child, so the lookup would give null there.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    d.accept();
  });
  // Taken before the export, because a file dialog may change the process's working folder.
  const QString folder = QDir::currentPath();
  frame->ToolButton_ExportCSV->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(QDir::currentPath(), folder) << "the working folder is left as it was";
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;

  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The file uses CR LF line ends; skipping empty parts removes the piece after the last one.
  const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
  // One line per listed row plus the caption line. It is fatal because the loop below reads
  // lines[row + 1].
  ASSERT_EQ(lines.size(), list->rowCount() + 1);
  QStringList captions;
  for (int c = 0; c < list->columnCount(); ++c) captions << "\"" + list->columnCaption(c) + "\"";
  EXPECT_EQ(lines[0], captions.join(","));
  for (int row = 0; row < list->rowCount(); ++row) {
    QStringList cells;
    // Cells are read from the list itself, so the file must match what is shown, in the shown
    // column order. An empty cell is written as a quoted "-".
    for (int c = 0; c < list->columnCount(); ++c)
      cells << "\"" + (list->text(row, c).isEmpty() ? QString("-") : list->text(row, c)) + "\"";
    EXPECT_EQ(lines[row + 1], cells.join(",")) << row;
  }
  // One is added for the caption line. The commas on both sides make sure that a whole cell is
  // matched and not a dash inside some other text.
  EXPECT_TRUE(lines[rowOf(1004) + 1].contains(",\"-\",")) << "the empty name";
}

TEST_F(StockListOutput, ExportRefusesAnEmptyListAndAMissingRight) {
  frame->ToolButton_ResetListClick();
  frame->ToolButton_ExportCSV->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");

  // The list is filled again, so the second refusal can come only from the right and not from the
  // empty list.
  listAll();
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  frame->ToolButton_ExportCSV->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // Covers both attempts: neither may leave a file behind.
  EXPECT_TRUE(QDir(dir.path()).entryList({"*.csv"}, QDir::Files).isEmpty());
}

}  // namespace
