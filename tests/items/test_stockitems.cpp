// The stock items window of one item type: on a database made by the creation code, its gauge,
// its pages, its status counts and available panel, the delivery rule, the status filter, the
// statement it sends, its message and a failed read; on the demo database through the real main
// window, its actions (new item, edit, duplicate, bulk change, the till basket, the item type
// editor) and their selection checks.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "items/items.h"
#include "items/itemsstatuschange.h"
#include "items/itemtypeedit.h"
#include "items/stockitems.h"
#include "platform/qtext.h"
#include "stocklevelsfixture.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "support/waits.h"
#include "till/basket.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"

namespace {

using namespace stockLevelsTest;
using testsupport::ModalDriver;

// Compared exactly with the palette. Green is 0, 128, 0 here, which is Qt's dark green and would
// not equal Qt::green.
const QColor kRed{255, 0, 0};
const QColor kGreen{0, 128, 0};
const QColor kYellow{255, 255, 0};

// The gauges carry their fill colour in the palette's Highlight role, so it can be read without
// painting the window.
QColor fill(const QProgressBar* bar) { return bar->palette().color(QPalette::Highlight); }

// "Status=count" of each status count line.
std::vector<std::string> statusCounts(const TForm_StockItems& w) {
  // Rows are taken top to bottom, so a comparison with a list of expected lines checks their order
  // as well.
  std::vector<std::string> out;
  for (int i = 0; i < w.ListView_StatusCounts->topLevelItemCount(); ++i)
    out.push_back(fromQ(w.ListView_StatusCounts->topLevelItem(i)->text(0) + "=" +
                        w.ListView_StatusCounts->topLevelItem(i)->text(1)));
  return out;
}

// Adds nothing to the fixture and gives these tests a suite name of their own.
class StockItemsWindow : public StockLevelsFixture {};

TEST_F(StockItemsWindow, TheGaugeOfAMonitoredType) {
  addType(70, 20, "Kettle", true, 3, 10);
  // With a trigger of 3 and a target of 10, two items are red, three are exactly at the trigger
  // and yellow, and ten reach the target and are green. Twelve exceed it, so the scale grows to
  // 12.
  struct Case {
    int items;
    QColor colour;
    int maximum;
    const char* caption;
  } const cases[] = {{3, kYellow, 10, "3/10"}, {2, kRed, 10, "2/10"}, {12, kGreen, 12, "12/12"}, {10, kGreen, 10, "10/10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items");
    // The type is shared by all the cases, so the items of the previous one must go first.
    // Otherwise the second case would count 5 items instead of 2.
    exec("delete from items where fkItemTypeId=70");
    addItems(70, 1, c.items);
    // A new window for each case, so that no colour or range is left over from the one before.
    TForm_StockItems w;
    w.setup(70);
    EXPECT_EQ(w.JvPageControl_Info->currentWidget(), w.TabSheet_Monitored);
    EXPECT_EQ(fill(w.JvProgressBar1), c.colour);
    EXPECT_EQ(w.JvProgressBar1->minimum(), 0);
    // The larger of target and count: 2 items give 10, 12 items give 12. A bar can't show a value
    // above its maximum.
    EXPECT_EQ(w.JvProgressBar1->maximum(), c.maximum);
    EXPECT_EQ(w.JvProgressBar1->value(), c.items);
    EXPECT_EQ(fromQ(w.JvProgressBar1->toolTip()), std::to_string(c.items) + " in stock.  Target stock level 10");
    EXPECT_EQ(fill(w.JvProgressBar_Guide), kRed);
    // The guide uses the same maximum as the gauge, so its red part ends where the trigger lies on
    // the gauge's own scale: 3 of 10, or 3 of 12 in the third case.
    EXPECT_EQ(w.JvProgressBar_Guide->maximum(), c.maximum);
    EXPECT_EQ(w.JvProgressBar_Guide->value(), 3);
    EXPECT_EQ(fromQ(w.JvProgressBar_Guide->toolTip()), "Low stock trigger 3");
    // The second number is the scale's maximum and not the target. With 12 items it reads 12/12
    // while the target label still says 10.
    EXPECT_EQ(fromQ(w.Label_BarCaption->text()), c.caption);
    EXPECT_EQ(fromQ(w.Label_CurrentStockValue->text()), std::to_string(c.items));
    EXPECT_EQ(fromQ(w.Label_TargetStockValue->text()), "10");
    EXPECT_EQ(fromQ(w.Label_LowTriggerValue->text()), "3");
    EXPECT_EQ(fromQ(w.windowTitle()), "Kettle - " + std::to_string(c.items) + " item(s)");
    EXPECT_EQ(w.Frame_TopBar1->getCaption(), fromQ(w.windowTitle()));
    EXPECT_EQ(statusCounts(w), (std::vector<std::string>{"In stock=" + std::to_string(c.items)}));
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockItemsWindow, ANotMonitoredTypeStillCountsItsStatuses) {
  // Not being monitored removes the gauge, but the counts, the available panel and the title must
  // still be filled.
  addType(71, 20, "Mixer", false, 0, 1);
  addItems(71, 1, 2);
  addItems(71, 3, 1);
  addItems(71, 10, 1, "2025-03-12");
  TForm_StockItems w;
  w.setup(71);
  EXPECT_EQ(w.JvPageControl_Info->currentWidget(), w.TabSheet_NotMonitored);
  EXPECT_FALSE(w.JvPageControl_Info->isHidden());
  EXPECT_EQ(fromQ(w.Label_NotMonitored->text()), "This item type's stock levels are not being monitored");
  // The lines are in order of name, not of id or count. Each takes in the items of one status.
  EXPECT_EQ(statusCounts(w), (std::vector<std::string>{"In stock=2", "Refunded=1", "Reserved=1"}));
  // Two in stock and one refunded make 3. The reserved item is listed and counted in the title's
  // 4, but is not available.
  EXPECT_EQ(fromQ(w.Panel_AvailableCount->text()), "3 available");
  EXPECT_EQ(w.Panel_AvailableCount->palette().color(QPalette::Window), kGreen);
  EXPECT_EQ(fromQ(w.windowTitle()), "Mixer - 4 item(s)");
}

// The test treats 10 March 2025 as today. The rule leaves out deliveries of past days; a reserved
// item due on 12 March is counted in the test above.
TEST_F(StockItemsWindow, TheDeliveryRuleListsTodaysDeliveriesOnly) {
  addType(72, 20, "Kettle", false, 0, 1);
  // The late hour shows that the day decides. The number returned by addItems is kept because the
  // list's first column is compared with it.
  const int today = addItems(72, 10, 1, "2025-03-10 17:45:00");
  addItems(72, 10, 1, "2025-03-09 09:00:00");  // delivered yesterday: neither listed nor counted
  const int plain = addItems(72, 1, 1);
  const int delivered = addItems(72, 3, 1, "2025-02-01");  // no delivery rule: listed with its day
  TForm_StockItems w;
  w.setup(72);
  // The rows come in order of item number, which here is the order of creation. Yesterday's
  // delivery would have been the second row.
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 0),
            (std::vector<std::string>{std::to_string(today), std::to_string(plain), std::to_string(delivered)}));
  // An item without a delivery date shows a dash. The refunded item's date is long past, but its
  // status has no delivery rule, so it stays and shows its day.
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 4),
            (std::vector<std::string>{"Deliver 10/03/2025", "-", "Deliver 01/02/2025"}));
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 2), (std::vector<std::string>{"Reserved", "In stock", "Refunded"}));
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 3),
            (std::vector<std::string>{"Main site", "Main site", "Main site"}));
  // Reserved is 1 and not 2: the counts leave out the same item as the list does.
  EXPECT_EQ(statusCounts(w), (std::vector<std::string>{"In stock=1", "Refunded=1", "Reserved=1"}));
  EXPECT_EQ(w.getCount(), 3);
  EXPECT_EQ(fromQ(w.windowTitle()), "Kettle - 3 item(s)");
  // One in stock and one refunded. The reserved item is due today but doesn't count as available.
  EXPECT_EQ(fromQ(w.Panel_AvailableCount->text()), "2 available");
}

TEST_F(StockItemsWindow, TheStatusFilterNarrowsEverythingTogether) {
  addType(73, 20, "Toaster", true, 1, 4);
  addItems(73, 1, 3);
  addItems(73, 3, 1);
  TForm_StockItems w;
  w.setup(73);
  std::vector<std::string> entries;
  for (int i = 0; i < w.ComboBox_StatusFilter->count(); ++i) entries.push_back(fromQ(w.ComboBox_StatusFilter->itemText(i)));
  // Reserved is offered although no item of this type has it, so the entries don't depend on the
  // items found.
  EXPECT_EQ(entries, (std::vector<std::string>{"(all)", "In stock", "Refunded", "Reserved"}));
  ASSERT_EQ(w.getCount(), 4);
  // Four items meet the target of 4, so the gauge starts green. The filter below changes the
  // colour without any change to the stock.
  EXPECT_EQ(fill(w.JvProgressBar1), kGreen);

  {
    // Lives in this block only, so the statement sent by setup is not counted.
    testsupport::TraceCounter trace;
    w.ComboBox_StatusFilter->setCurrentIndex(2);
    // Setting the index from code doesn't raise activated, which Qt keeps for the user's own
    // choice. The test raises it itself; without this the window would not react.
    emit w.ComboBox_StatusFilter->activated(2);
    // The chosen status takes the place of the list of all stock statuses in the condition, so the
    // filter works in the database and not by hiding rows.
    EXPECT_EQ(trace.count("fkItemTypeId=73 and fkItemStatusId=3 ORDER BY [ItemNumber]"), 1);
  }
  EXPECT_EQ(w.RzListView_Lines->rowCount(), 1);
  EXPECT_EQ(fromQ(w.windowTitle()), "Toaster - 1 item(s)");
  EXPECT_EQ(w.JvProgressBar1->value(), 1);
  EXPECT_EQ(fill(w.JvProgressBar1), kYellow) << "at its trigger";
  // The count follows the filter but the target doesn't, so one refunded item is shown against 4.
  EXPECT_EQ(fromQ(w.Label_BarCaption->text()), "1/4");
  EXPECT_EQ(statusCounts(w), (std::vector<std::string>{"Refunded=1"}));
  EXPECT_EQ(fromQ(w.Panel_AvailableCount->text()), "1 available");

  w.ComboBox_StatusFilter->setCurrentIndex(3);  // reserved: none of this type
  emit w.ComboBox_StatusFilter->activated(3);
  EXPECT_EQ(w.RzListView_Lines->rowCount(), 0);
  // Nothing is left, which is below the trigger of 1.
  EXPECT_EQ(fill(w.JvProgressBar1), kRed);
  // A status without items gets no line, not a line with 0.
  EXPECT_TRUE(statusCounts(w).empty());
  EXPECT_EQ(fromQ(w.Panel_AvailableCount->text()), "0 available");
  EXPECT_EQ(w.Panel_AvailableCount->palette().color(QPalette::Window), kRed);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockItemsWindow, TheStatementAndItsSorting) {
  addType(74, 20, "Blender", false, 0, 1);
  addItems(74, 1, 2);
  addItems(74, 10, 1, "2025-03-11");
  // Created before the window, so that the statements sent during setup are counted.
  testsupport::TraceCounter trace;
  TForm_StockItems w;
  w.setup(74);
  EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectWeightDesctiption @weightId=74"), 1);
  EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectItemTypeInfo @weightId=74"), 1);
  EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectCountAtStockStatusesList"), 1);
  // The text is compared as sent, spacing included. The ids 1, 3 and 10 are the statuses that
  // count as stock, so an item in another status isn't read at all.
  EXPECT_EQ(trace.count("SELECT [items].[ItemNumber], [items].[ItemId], [items].[fkItemStatusId], [items].[ItemName], "
                        "[items].[deliveryDropId], [items].[deliveryDropDate], [ItemStatus].[ItemStatusName], "
                        "[ItemLocations].[LocationName] FROM [items] INNER JOIN [ItemStatus] ON "
                        "[ItemStatus].[ItemStatusId]=[items].[fkItemStatusId]INNER JOIN [ItemLocations] ON "
                        "[ItemLocations].[LocationId]=[items].[fkLocationId] where fkItemTypeId=74 and "
                        "fkItemStatusId in (1,3,10) ORDER BY [ItemNumber]"),
            1);
  const std::vector<std::string> numbers = testsupport::columnTexts(w.RzListView_Lines, 0);
  // Fatal, since the sorting checks below need all three lines.
  ASSERT_EQ(numbers.size(), 3u);
  // Raised directly in place of a mouse click on the status column. The first click sorts upwards,
  // the second on the same column reverses it.
  emit w.RzListView_Lines->header()->sectionClicked(2);
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 2), (std::vector<std::string>{"In stock", "In stock", "Reserved"}));
  emit w.RzListView_Lines->header()->sectionClicked(2);
  EXPECT_EQ(testsupport::columnTexts(w.RzListView_Lines, 2), (std::vector<std::string>{"Reserved", "In stock", "In stock"}));
  // After the reversal the reserved item is on top. It is the one item with status 10, so the
  // query's first id must be the one behind row 0; a wrong pairing would make the buttons act on
  // another item.
  EXPECT_EQ(w.getItemIdAt(0), DataModule_SQLServer->selectIds("select ItemId from items where fkItemStatusId=10").front())
      << "each line keeps its item";
}

TEST_F(StockItemsWindow, WithoutACountAsStockStatusNothingIsSent) {
  addType(75, 20, "Kettle", true, 1, 3);
  addItems(75, 1, 2);
  // Has no condition, so no status counts as stock any more. The list of ids for the statement
  // would be empty, and an empty "in ()" is not valid SQL.
  exec("update ItemStatus set CountAsStock=0");
  testsupport::TraceCounter trace;
  TForm_StockItems w;
  w.setup(75);
  EXPECT_EQ(trace.count("FROM [items] INNER JOIN"), 0);
  EXPECT_EQ(w.RzListView_Lines->rowCount(), 0);
  EXPECT_EQ(w.getCount(), 0);
  EXPECT_EQ(fromQ(w.windowTitle()), "Kettle - 0 item(s)");
  // Two items exist in the table, but none counts as stock, so the gauge stands at 0, below the
  // trigger of 1.
  EXPECT_EQ(fill(w.JvProgressBar1), kRed);
  EXPECT_EQ(fromQ(w.Label_BarCaption->text()), "0/3");
  // The remaining entry is the one for all statuses.
  EXPECT_EQ(w.ComboBox_StatusFilter->count(), 1);
  EXPECT_TRUE(boxes.empty());
  // An empty list is not exported.
  testsupport::click(w, "ToolButton1");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "There is no data to export");
}

TEST_F(StockItemsWindow, AFailedReadShowsOneBoxAndTheWindowStaysUsable) {
  addType(76, 20, "Kettle", true, 1, 3);
  addItems(76, 1, 2);
  // The statement for the lines joins this table and so fails, while the type's own details can
  // still be read. That is why the title below still has the name.
  db.renameTable("ItemLocations", "ItemLocations_gone");
  TForm_StockItems w;
  w.setup(76);
  // One failure gives one box: the counts and the gauge are emptied without a message of their
  // own.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(w.RzListView_Lines->rowCount(), 0);
  EXPECT_TRUE(statusCounts(w).empty());
  EXPECT_EQ(fromQ(w.windowTitle()), "Kettle - 0 item(s)");
  // The table must be back before the refresh. The same window is used again, which shows that the
  // failure left nothing behind that blocks a later read.
  db.renameTable("ItemLocations_gone", "ItemLocations");
  // Emptied so that the last check speaks of the refresh alone.
  boxes.clear();
  testsupport::click(w, "ToolButton_Refresh");
  EXPECT_EQ(w.RzListView_Lines->rowCount(), 2);
  EXPECT_EQ(statusCounts(w), (std::vector<std::string>{"In stock=2"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockItemsWindow, AMessageStaysAtMostFiveSecondsFromTheFirst) {
  addType(77, 20, "Kettle", false, 0, 1);
  TForm_StockItems w;
  w.setup(77);
  EXPECT_TRUE(w.Label_Message->isHidden());
  EXPECT_EQ(w.Timer_Message->interval(), 5000);
  EXPECT_FALSE(w.Timer_Message->isActive());
  w.showMessage(kGreen, "First");
  EXPECT_FALSE(w.Label_Message->isHidden());
  EXPECT_EQ(fromQ(w.Label_Message->text()), "First");
  ASSERT_TRUE(w.Timer_Message->isActive());
  // Lets at least 100 ms pass first. A restart would set the remaining time back to about 5000,
  // and only with this gap can the check after the second message tell the difference.
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.Timer_Message->remainingTime() < 4900; }, testsupport::kOutsideWaitMs));
  w.showMessage(kRed, "Second");
  EXPECT_EQ(fromQ(w.Label_Message->text()), "Second");
  EXPECT_EQ(w.Label_Message->palette().color(QPalette::WindowText), kRed);
  EXPECT_LT(w.Timer_Message->remainingTime(), 4900) << "the running timer is not restarted";
  // Calls the timer's handler directly instead of waiting five seconds. It must hide the label and
  // also stop the timer, which would otherwise fire again at the next interval.
  w.Timer_MessageTimer();
  EXPECT_TRUE(w.Label_Message->isHidden());
  EXPECT_FALSE(w.Timer_Message->isActive());
}

// ---- the actions, on the demo database through the real main window ----

class StockItemsActions : public testsupport::LoggedInMainWindow {
 protected:
  // The base comes first because the window is built on the main form and the items go into the
  // database it has opened.
  void SetUp() override {
    testsupport::LoggedInMainWindow::SetUp();
    // Three more sofas (type 2, monitored: trigger 2, target 5) beside the demo's one.
    for (int number = 8101; number <= 8103; ++number)
      DataModule_SQLServer->RunExecQuery(
          "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, ItemPrice, "
          "fkItemPriceVatCodeId) values (?, ?, 2, 1, 1, 40, 1)",
          {number, "Sofa " + std::to_string(number)});
    window = std::make_unique<TForm_StockItems>(form.get());
    window->setup(2);
    // One demo sofa and three new ones. The tests address rows 0 to 3, and a fatal failure here
    // keeps their bodies from running.
    ASSERT_EQ(window->getCount(), 4);
  }
  // The window was built on the main form, so it must go while that form still exists.
  void TearDown() override {
    window.reset();
    testsupport::LoggedInMainWindow::TearDown();
  }
  // Replaces the selection. No rows means nothing selected, and the early return is needed since
  // front() may not be called on an empty vector.
  void selectRows(const std::vector<int>& rows) {
    RecordListView* list = window->RzListView_Lines;
    list->clearSelection();
    if (rows.empty()) return;
    // Done before the rows are added, so that a change of selection that comes with the new
    // current row can't drop any of them.
    list->setCurrentRow(rows.front());
    for (int r : rows) list->setRowSelected(r, true);
  }

  // Recording starts before SetUp. The basket test counts its boxes from one without clearing, so
  // it also relies on SetUp raising none.
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<TForm_StockItems> window;
};

TEST_F(StockItemsActions, AddToBasketOneItemAtATime) {
  TFrame_Basket* basket = mainWindowBasket();
  ASSERT_NE(basket, nullptr);
  // Taken as a baseline, so the checks don't depend on what the basket already holds.
  const int lines = basket->getLineCount();
  // Nothing has been selected since setup, so this click meets the first refusal.
  testsupport::click(*window, "ToolButton_AddToBasket");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Item Selected");
  EXPECT_EQ(boxes.last().text,
            "Cannot add item to basket because no item is selected.  Please select an item in the list and try again");

  selectRows({0, 1, 2});
  ASSERT_EQ(window->RzListView_Lines->selectedCount(), 3);
  testsupport::click(*window, "ToolButton_AddToBasket");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Cannot Add Multiple Items");
  EXPECT_EQ(boxes.last().text,
            "Multiple items are selected, only 1 item can be added to basket at a time from here.  Select a single "
            "item from the list and try again.");
  // Checked after both refusals: neither may add a line, not even the first of the three selected
  // items.
  EXPECT_EQ(basket->getLineCount(), lines);
  EXPECT_TRUE(window->Label_Message->isHidden());

  selectRows({1});
  // Read from the row before the click, since the message has to name exactly this item.
  const std::string number = fromQ(window->RzListView_Lines->text(1, 0));
  testsupport::click(*window, "ToolButton_AddToBasket");
  EXPECT_EQ(basket->getLineCount(), lines + 1);
  EXPECT_EQ(fromQ(window->Label_Message->text()), "Item " + number + " added to checkout");
  EXPECT_EQ(window->Label_Message->palette().color(QPalette::WindowText), kGreen);
  EXPECT_FALSE(window->Label_Message->isHidden());
  EXPECT_EQ(window->RzListView_Lines->rowCount(), 4) << "the list is not refreshed";
  // Hides the first message without the wait, so that the label is clear before the second click.
  window->Timer_MessageTimer();
  EXPECT_TRUE(window->Label_Message->isHidden());

  // The list wasn't refreshed, so row 1 is still selected and the same item is offered. This
  // refusal is a red message in the window and not a box, which is why the count of boxes stays at
  // 2.
  testsupport::click(*window, "ToolButton_AddToBasket");  // the same item again
  EXPECT_EQ(basket->getLineCount(), lines + 1);
  EXPECT_EQ(fromQ(window->Label_Message->text()), "Item " + number + " is already in the basket");
  EXPECT_EQ(window->Label_Message->palette().color(QPalette::WindowText), kRed);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(StockItemsActions, EditAndDuplicateCheckTheSelectionAndRefresh) {
  // Both buttons give the same two refusals with the same texts. ToolButton6 is the one that
  // duplicates.
  for (const char* button : {"ToolButton_EditItem", "ToolButton6"}) {
    SCOPED_TRACE(button);
    boxes.clear();
    selectRows({});
    testsupport::click(*window, button);
    selectRows({0, 2});
    testsupport::click(*window, button);
    // First the empty selection, then the two rows. No dialog is expected at this point, so the
    // check must come before any is opened.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].caption, "No Item Selected");
    EXPECT_EQ(boxes.boxes()[0].text, "No item is selected.  Select an item from the list and try again.");
    EXPECT_EQ(boxes.boxes()[1].caption, "Multiple Items Selected");
    EXPECT_EQ(boxes.boxes()[1].text, "Multiple items are selected.  Select exactly one item from the list and try again.");
  }
  boxes.clear();

  // The editor on the row: the sofa sold meanwhile leaves the list when it closes.
  selectRows({3});
  // Read before the editor opens, because the row is gone afterwards.
  const int sold = window->getSelectedItemId();
  {
    ModalDriver dialogs;
    // The sale happens while the editor is open, and the editor itself is cancelled. A count of 3
    // afterwards therefore shows that the list is read again even when nothing was saved.
    dialogs.expect("TForm_EditItem", [sold](QDialog& d) {
      DataModule_SQLServer->RunExecQuery("update items set fkItemStatusId=2 where ItemId=?", {sold});
      testsupport::click(d, "Button_Cancel");
    });
    // Stands in for a double click on the selected row, another way into the editor besides the
    // button.
    emit window->RzListView_Lines->doubleClicked(window->RzListView_Lines->model()->index(3, 0));
  }
  EXPECT_EQ(window->getCount(), 3);
  // The key is looked up instead of the row, since the remaining rows may have moved. -1 means
  // that the item is not listed.
  EXPECT_EQ(window->RzListView_Lines->rowOfKey(sold), -1);
  EXPECT_EQ(fromQ(window->Label_CurrentStockValue->text()), "3");

  // Two copies of the first sofa.
  selectRows({0});
  {
    ModalDriver dialogs;
    dialogs.expect("Form_Item_Duplicate", [](QDialog& d) {
      testsupport::control<QSpinBox>(d, "RzSpinEdit_Count")->setValue(2);
      testsupport::click(d, "Button_OK");
    });
    testsupport::click(*window, "ToolButton6");
  }
  // The recorder was cleared after the refusals, so this is the duplication's own message and the
  // editor raised none.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "2 duplicate item(s) have been created");
  // Three sofas were left after the sale, and two copies make 5.
  EXPECT_EQ(window->getCount(), 5);
  EXPECT_EQ(fromQ(window->windowTitle()), "Sofa - 5 item(s)");
}

TEST_F(StockItemsActions, NewItemAsksForTheSupplierAndOpensTheEditor) {
  ModalDriver dialogs;
  // Rejecting the address search must not end the action: the editor still opens, so an item can
  // be made without a supplier.
  dialogs.expect("Form_AddressPicker", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Search for New Item's Supplier/Donor Address (press Cancel if no address)");
    d.reject();
  });
  dialogs.expect("TForm_EditItem", [](QDialog& d) { testsupport::click(d, "Button_Save"); });
  testsupport::click(*window, "ToolButton_NewItem");
  EXPECT_EQ(window->getCount(), 5);
  const int created = getLastCreatedItemId();
  // Fatal, because the lookups below need a real id.
  ASSERT_NE(created, -1);
  // The type is set nowhere in the dialogs, so 2 has to come from the window the button belongs
  // to.
  EXPECT_EQ(*DataModule_SQLServer->selectInteger("select fkItemTypeId from items where ItemId=?", {created}), 2);
  // The item must be in the list, not just in the table: the window reads its lines again after
  // the save.
  EXPECT_NE(window->RzListView_Lines->rowOfKey(created), -1);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(StockItemsActions, TheBulkChangeTakesTheSelectedItemsAndTheTypeEditorThisType) {
  selectRows({1, 2});
  // Copied before the dialog opens, so the comparison uses the selection as it was at the click.
  // The callback holds it by reference, and it outlives the driver.
  const std::vector<int> chosen = window->RzListView_Lines->selectedKeys();
  {
    ModalDriver dialogs;
    // Looks at the list and applies nothing, so the window must still have its four items
    // afterwards.
    dialogs.expect("Form_ItemsStatusChange", [&chosen](QDialog& d) {
      auto* list = testsupport::control<QTreeWidget>(d, "RzListView_ItemsList");
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->topLevelItemCount(), static_cast<int>(chosen.size()));
    });
    testsupport::click(*window, "ToolButton_ChangeStatus");
  }
  EXPECT_EQ(window->getCount(), 4) << "not applied: nothing changed";
  {
    ModalDriver dialogs;
    // This button ignores the selected rows: the editor has to open on type 2, the type given to
    // setup.
    dialogs.expect("TForm_ItemTypeEdit", [](QDialog& d) {
      EXPECT_EQ(static_cast<TForm_ItemTypeEdit&>(d).getItemTypeId(), 2);
      EXPECT_EQ(fromQ(static_cast<TForm_ItemTypeEdit&>(d).DBEdit_WeightDescription->text()), "Sofa");
    });
    testsupport::click(*window, "ToolButton_EditItemType");
  }
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
