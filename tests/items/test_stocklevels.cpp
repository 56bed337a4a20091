// The stock levels frame on a database made by the creation code: the rows with their counts,
// requirements and colours, the summary, the level, category and zero-stock filters, sorting,
// export, View Items, the two editor buttons, a failed read, and the agreement of the frame, the
// low-stock indicator and the stock items window on one fixture.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/localoptions.h"
#include "items/stockitems.h"
#include "items/stocklevels.h"
#include "items/stocklevelssection.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "stocklevelsfixture.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"

namespace {

using namespace stockLevelsTest;
using testsupport::ModalDriver;

// A row is red when its count is at or under its trigger and green when it is above. A type that
// is not monitored has no colour of its own, which colour() gives as an invalid QColor.
const QColor kRed{255, 0, 0};
const QColor kGreen{0, 128, 0};

// Drives one frame through its controls and reads the results back as text. The frame is never
// shown here, so visibility is asked with isVisibleTo(&frame); isVisible() would be false for each
// child whatever the frame had done with it.
class StockLevelsFrame : public StockLevelsFixture {
 protected:
  void SetUp() override {
    // gtest runs only the most derived SetUp, so the base one has to be called by hand before a
    // test uses the database.
    StockLevelsFixture::SetUp();
    localOptions.openCSV = false;
  }

  // Lists the levels with the filters as given (the category by its combo text).
  void list(int level, bool hideZero = false, const char* category = "(all)") {
    // Setting the controls lists nothing by itself; the frame reads them at the click below. The
    // defaults of hideZero and category put back what an earlier call changed, so calls do not
    // build on one another.
    frame.ComboBox_StockLevels->setCurrentIndex(level);
    frame.CheckBox_HideZeroStock->setChecked(hideZero);
    frame.ComboBox_Category->setCurrentIndex(frame.ComboBox_Category->findText(category));
    // findText gives -1 for an unknown category, which would leave the combo with no entry. ASSERT
    // ends only this helper: the click is skipped, but the calling test runs on with the old list.
    ASSERT_GE(frame.ComboBox_Category->currentIndex(), 0) << category;
    testsupport::click(frame, "Button_ListLevels");
  }
  // The names in the order shown, so a comparison with a vector checks the sorting and the
  // filtering at once.
  std::vector<std::string> names() const { return testsupport::columnTexts(frame.RzListView_Lines, 1); }
  // Gives the first row with that name, or -1 when none has it. The row changes with each sort or
  // refill, so look it up again after either instead of keeping it.
  int rowNamed(const std::string& name) const {
    const std::vector<std::string> all = names();
    for (size_t r = 0; r < all.size(); ++r)
      if (all[r] == name) return static_cast<int>(r);
    return -1;
  }
  // Stock level, trigger, target and required of the row, joined by "|".
  std::string figures(int row) const {
    // Columns 2 to 5 are joined as displayed, so a type that is not monitored gives "2|-|-|-" and
    // a required figure held at nought reads "0".
    std::string out;
    for (int c = 2; c < 6; ++c) out += (c > 2 ? "|" : "") + fromQ(frame.RzListView_Lines->text(row, c));
    return out;
  }
  QColor colour(int row) const {
    // Reads the brush the model holds for the first column. Without one the result is QColor(),
    // which equals the QColor() expected for rows that are not monitored.
    const QVariant brush = frame.RzListView_Lines->model()->index(row, 0).data(Qt::ForegroundRole);
    return brush.isValid() ? brush.value<QBrush>().color() : QColor();
  }
  // Item types, low item types, in stock and required, in that order. These are the frame's own
  // totals, and they can differ from the sum of the cells, as the required figure does for a type
  // above its target.
  std::string summary() const {
    return fromQ(frame.Label_Summary_ItemTypes->text() + "|" + frame.Label_Summary_LowItemTypes->text() + "|" +
                 frame.Label_Summary_InStock->text() + "|" + frame.Label_Summary_Required->text());
  }
  std::string caption() const { return frame.Frame_TopBar1->getCaption(); }

  // Built with the test object, before SetUp has run, so it has no data until a test calls
  // setup(). As a member of the derived class it is destroyed before the members of the base
  // fixture.
  TFrame_StockLevels frame;
};

TEST_F(StockLevelsFrame, TheRowsTheirColoursAndTheSummary) {
  // The arguments after the name are the monitored flag, the trigger and the target. Three items
  // against a trigger of 3 make the kettle low, since a count equal to the trigger is enough.
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  addType(31, 20, "Toaster", true, 3, 10);
  // 8 + 1 + 1 = 10 of the eleven toasters count, exactly the target, so nothing is required. The
  // one delivered yesterday would make it 11.
  addItems(31, 1, 8);
  addItems(31, 3, 1);
  addItems(31, 10, 1, "2025-03-10 18:00:00");  // delivered today: still stock
  addItems(31, 10, 1, "2025-03-09");           // delivered yesterday: not stock
  addType(32, 20, "Blender", true, 3, 10);
  addItems(32, 1, 12);
  // The mixer counts its two items in the stock total but adds nothing to the required one. Its 1
  // - 2 = -1 would turn the expected 5 into 4.
  addType(33, 20, "Mixer", false, 0, 1);
  addItems(33, 1, 2);
  addItems(33, 2, 1);  // sold: not a candidate
  // Trigger and target are told apart here: 4 is under the trigger of 5, so the row is red, but
  // not under the target of 4, so the low types in the summary leave it out.
  addType(34, 20, "Grater", true, 5, 4);  // at its trigger and at its target
  addItems(34, 1, 4);

  // The types go in first so that setup() and the list see the same data. setup() loads the
  // filters only; the rows wait for the button.
  frame.setup();
  EXPECT_EQ(frame.RzListView_Lines->rowCount(), 0) << "the list is filled only on request";
  EXPECT_FALSE(frame.GroupBox_Summary->isVisibleTo(&frame));
  list(TFrame_StockLevels::kAllTypes);

  struct Case {
    const char* name;
    const char* figures;
    QColor colour;
  } const cases[] = {
      {"Kettle", "3|3|10|7", kRed},     {"Toaster", "10|3|10|0", kGreen}, {"Blender", "12|3|10|0", kGreen},
      {"Mixer", "2|-|-|-", QColor()},  {"Grater", "4|5|4|0", kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int row = rowNamed(c.name);
    // Asserted first because rowNamed() gives -1 for a missing type, and the cells read below need
    // a real row.
    ASSERT_GE(row, 0);
    EXPECT_EQ(fromQ(frame.RzListView_Lines->text(row, 0)), "Kitchen");
    EXPECT_EQ(figures(row), c.figures);
    EXPECT_EQ(colour(row), c.colour);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Blender", "Grater", "Kettle", "Mixer", "Toaster"}))
      << "by category, then description";
  // Types: 5; below target: the kettle only; in stock 3+10+12+2+4; required 7, the blender's -2.
  EXPECT_EQ(summary(), "5|1|31|5");
  EXPECT_TRUE(frame.GroupBox_Summary->isVisibleTo(&frame));
  EXPECT_EQ(caption(), "Stock Levels by Item Type - 5 item types found");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, TheLevelFiltersAndHideZeroStock) {
  // A count of 1 is under the trigger of 2 and the target of 5, so the kettle passes each level
  // filter and, being above nought, hiding zero stock as well.
  addType(40, 20, "Kettle", true, 2, 5);
  addItems(40, 1, 1);
  // Three is above the trigger of 2 and under the target of 5: to be reordered but not low. The
  // blender's 6 is above both, so it drops out at the reorder level.
  addType(41, 20, "Toaster", true, 2, 5);
  addItems(41, 1, 3);
  addType(42, 20, "Blender", true, 2, 5);
  addItems(42, 1, 6);
  addType(43, 20, "Mixer", false, 0, 1);
  addItems(43, 1, 1);
  addType(44, 20, "Fan", true, 0, 2);  // candidates that all fail the delivery rule: count 0
  addItems(44, 10, 2, "2025-03-09 23:00:00");
  addType(45, 20, "Heater", true, 0, 2);  // no candidate items at all (all sold): count 0
  addItems(45, 2, 2);
  addType(47, 20, "Grill", false, 0, 1);  // not monitored, no candidate items: never listed
  addItems(47, 2, 1);
  addType(46, 20, "Peeler", true, 0, 3);  // trigger 0 with one item: not low
  addItems(46, 1, 1);
  frame.setup();

  // The names are in list order. Each step of the filter takes types away: monitoring drops the
  // mixer, reordering the blender, and low stock the peeler (1 against a trigger of 0) and the
  // toaster.
  struct Case {
    int level;
    bool hideZero;
    std::vector<std::string> names;
  } const cases[] = {
      {TFrame_StockLevels::kAllTypes, false, {"Blender", "Fan", "Heater", "Kettle", "Mixer", "Peeler", "Toaster"}},
      {TFrame_StockLevels::kMonitored, false, {"Blender", "Fan", "Heater", "Kettle", "Peeler", "Toaster"}},
      {TFrame_StockLevels::kReorderRequired, false, {"Fan", "Heater", "Kettle", "Peeler", "Toaster"}},
      {TFrame_StockLevels::kLowStock, false, {"Fan", "Heater", "Kettle"}},
      {TFrame_StockLevels::kAllTypes, true, {"Blender", "Kettle", "Mixer", "Peeler", "Toaster"}},
      {TFrame_StockLevels::kLowStock, true, {"Kettle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.hideZero ? ", zero stock hidden" : ""));
    // Each call sets all three filters, so the cases do not depend on their order, except that the
    // last one leaves just the kettle for the check after the loop.
    list(c.level, c.hideZero);
    EXPECT_EQ(names(), c.names);
  }
  // A filter changed does nothing until the list is asked for again.
  frame.ComboBox_StockLevels->setCurrentIndex(TFrame_StockLevels::kAllTypes);
  // The combo already says all types, yet the list still holds the one row of the last case, low
  // stock with zero stock hidden.
  EXPECT_EQ(names(), (std::vector<std::string>{"Kettle"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, TheCategoryFilterTheCallsAndTheFoundTexts) {
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  addType(50, 21, "Spade", false, 0, 1);
  // Items of status 3 count as stock just as status 1 does, which gives the 2 in the summary
  // further down.
  addItems(50, 3, 2);
  frame.setup();
  std::vector<std::string> categories;
  // "(all)" comes first and the categories follow by name. General is there although no test adds
  // a type to it, so the combo does not depend on what holds stock.
  for (int i = 0; i < frame.ComboBox_Category->count(); ++i)
    categories.push_back(fromQ(frame.ComboBox_Category->itemText(i)));
  EXPECT_EQ(categories, (std::vector<std::string>{"(all)", "Garden", "General", "Kitchen"}));

  {
    // The counter is scoped to one listing. The second listing has its own, so the counts of 1 and
    // of 0 refer to a single click.
    testsupport::TraceCounter trace;
    list(TFrame_StockLevels::kAllTypes, false, "Garden");
    // The item read takes the category but not the level. The text is compared as sent, down to
    // the two spaces after the comma.
    EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectStockLevelsItemsData @statusIds='1,3,10',  @categoryId=21"), 1);
    EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectStockLevelsWeightsData @categoryId=21"), 1);
    EXPECT_EQ(trace.count("monitorStockLevel"), 0) << "every type under the first level filter";
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Spade"}));
  EXPECT_EQ(caption(), "Stock Levels by Item Type - 1 item type found");
  // The spade is not monitored, so its two items count as stock while the low and required figures
  // stay 0.
  EXPECT_EQ(summary(), "1|0|2|0");
  EXPECT_TRUE(frame.GroupBox_Summary->isVisibleTo(&frame));

  {
    testsupport::TraceCounter trace;
    list(TFrame_StockLevels::kLowStock, false, "(all)");
    EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectStockLevelsItemsData @statusIds='1,3,10'"), 1);
    // "(all)" sends no category parameter at all, to either procedure, rather than some value that
    // means all.
    EXPECT_EQ(trace.count("categoryId"), 0);
    // Low stock is not a parameter of its own: the database only narrows the types to the
    // monitored ones. The frame compares the count with the trigger afterwards.
    EXPECT_EQ(trace.count("EXEC sp_stocklevels_selectStockLevelsWeightsData @monitorStockLevel=1"), 1);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"Kettle"}));

  list(TFrame_StockLevels::kAllTypes, false, "General");  // its one type holds no items
  EXPECT_EQ(frame.RzListView_Lines->rowCount(), 0);
  EXPECT_EQ(caption(), "Stock Levels by Item Type - No item types found");
  EXPECT_FALSE(frame.GroupBox_Summary->isVisibleTo(&frame));

  // Reset List: the filters back to their first entries, the list empty.
  list(TFrame_StockLevels::kLowStock, true, "Kitchen");
  // Makes sure there is a row to clear and that all three filters are away from their first
  // entries, or the checks after the reset would pass without it.
  ASSERT_EQ(frame.RzListView_Lines->rowCount(), 1);
  testsupport::click(frame, "ToolButton_ResetList");
  EXPECT_EQ(frame.ComboBox_StockLevels->currentIndex(), 0);
  EXPECT_EQ(fromQ(frame.ComboBox_Category->currentText()), "(all)");
  EXPECT_FALSE(frame.CheckBox_HideZeroStock->isChecked());
  EXPECT_EQ(frame.RzListView_Lines->rowCount(), 0);
  // The row data has to go with the visible rows, since each row's payload is an index into it.
  EXPECT_TRUE(frame.getRowData().empty());
  EXPECT_FALSE(frame.GroupBox_Summary->isVisibleTo(&frame));
  EXPECT_EQ(caption(), "Stock Levels by Item Type");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, AHeadingClickSortsAndASecondReverses) {
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  addType(31, 20, "Toaster", false, 0, 1);
  addItems(31, 1, 1);
  addType(50, 21, "Spade", false, 0, 1);
  addItems(50, 1, 2);
  frame.setup();
  list(TFrame_StockLevels::kAllTypes);
  // Garden sorts before Kitchen, so the spade leads although its name comes last but one. That
  // differs from each of the orders asked for below.
  ASSERT_EQ(names(), (std::vector<std::string>{"Spade", "Kettle", "Toaster"}));

  // The header's signal is emitted directly in place of a mouse click. The first one on a column
  // sorts it upwards, the next one on the same column turns it round.
  emit frame.RzListView_Lines->header()->sectionClicked(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Kettle", "Spade", "Toaster"}));
  emit frame.RzListView_Lines->header()->sectionClicked(1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Toaster", "Spade", "Kettle"}));
  emit frame.RzListView_Lines->header()->sectionClicked(2);
  // A new column starts upwards again even though the last one was left reversed. The rows are now
  // toaster (1), spade (2), kettle (3).
  EXPECT_EQ(testsupport::columnTexts(frame.RzListView_Lines, 2), (std::vector<std::string>{"1", "2", "3"}));

  // The rows stay linked to their types and colours, whatever the order.
  testsupport::selectLineNamed(frame.RzListView_Lines, "Kitchen");
  EXPECT_EQ(frame.getSelectedItemTypeId(), 31) << "the first Kitchen line is now the toaster";
  const int kettle = rowNamed("Kettle");
  EXPECT_EQ(colour(kettle), kRed);
  // The payload travels with its row when sorted and gives the index in getRowData(), which keeps
  // its own order. Using the visible row number there would reach another type.
  EXPECT_EQ(frame.getRowData()[static_cast<size_t>(frame.RzListView_Lines->payload(kettle))].WeightId, 30);
}

TEST_F(StockLevelsFrame, ExportIsRefusedForAnEmptyListAndWritesTheList) {
  frame.setup();
  {
    testsupport::click(frame, "ToolButton1");  // no save dialog: the driver would fail on it
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "No Data to Export");
    EXPECT_EQ(boxes.last().text, "There is no data to export");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  boxes.clear();
  // These types are added after setup() and still appear, because the listing reads the database
  // at each request.
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  addType(33, 20, "Mixer", false, 0, 1);
  addItems(33, 1, 2);
  list(TFrame_StockLevels::kAllTypes);
  QTemporaryDir dir;
  const QString path = dir.filePath("levels.csv");
  {
    ModalDriver dialogs;
    // The answer is registered before the click, since the click does not return until the modal
    // dialog is closed.
    dialogs.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Export List to CSV");
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
    testsupport::click(frame, "ToolButton1");
  }
  EXPECT_TRUE(boxes.empty());
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Each field is quoted, numbers included, lines end in CR LF, and the dashes of a type that is
  // not monitored are written as shown.
  EXPECT_EQ(written.readAll().toStdString(),
            "\"Category\",\"Name\",\"Stock Level\",\"Low Trigger\",\"Target Stock Level\",\"Required\"\r\n"
            "\"Kitchen\",\"Kettle\",\"3\",\"3\",\"10\",\"7\"\r\n"
            "\"Kitchen\",\"Mixer\",\"2\",\"-\",\"-\",\"-\"\r\n");

  // Without the export right (and no override), nothing more happens.
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Two dialogs are expected in turn, the request for another operator, which is cancelled, and
  // then the message. That message is a form of its own, so the box recorder stays empty.
  ModalDriver denied;
  denied.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  denied.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  testsupport::click(frame, "ToolButton1");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, ViewItemsOpensTheTypesItemsAndRefreshesKeepingTheRow) {
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  addType(31, 20, "Toaster", false, 0, 1);
  addItems(31, 1, 1);
  frame.setup();
  list(TFrame_StockLevels::kAllTypes);
  {
    // With nothing registered, a dialog that opened would not be expected by this driver.
    ModalDriver none;
    testsupport::click(frame, "ToolButton_ViewItems");  // no current row: nothing opens
  }
  frame.RzListView_Lines->setCurrentRow(rowNamed("Toaster"));
  {
    ModalDriver dialogs;
    dialogs.expect("TForm_StockItems", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Toaster - 1 item(s)");
      // Added while the window is open, so only a read made after it closes can show 1 + 2 = 3
      // toasters.
      addItems(31, 1, 2);  // two more toasters meanwhile
      testsupport::click(d, "ToolButton2");
    });
    // The list's double-click opens the same window as the button. The index is taken from the
    // model at this moment, for the row the toaster has now.
    emit frame.RzListView_Lines->doubleClicked(frame.RzListView_Lines->model()->index(rowNamed("Toaster"), 0));
  }
  EXPECT_EQ(frame.getSelectedItemTypeId(), 31) << "the row kept";
  EXPECT_EQ(figures(rowNamed("Toaster")), "3|-|-|-") << "the list refreshed";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, TheEditorButtonsAskTheirRights) {
  frame.setup();
  {
    ModalDriver dialogs;
    dialogs.expect("TForm_ItemCategoryList", [](QDialog& d) {
      auto* categories = d.findChild<QComboBox*>("ComboBox_Categories");
      ASSERT_NE(categories, nullptr);
      // Garden, General and Kitchen; unlike the frame's own combo this one has no "(all)" entry.
      EXPECT_EQ(categories->count(), 3) << "the categories loaded";
    });
    testsupport::click(frame, "ToolButton_EditItemTypes");
    // Registered only after the first editor has been dealt with, so the same driver answers one
    // dialog for each button.
    dialogs.expect("TForm_StatusList", [](QDialog& d) {
      auto* statuses = d.findChild<QTreeWidget*>("ListView_Status");
      ASSERT_NE(statuses, nullptr);
      EXPECT_EQ(statuses->topLevelItemCount(), 4);
    });
    testsupport::click(frame, "ToolButton_EditStatuses");
  }
  for (const auto& [right, button] : {std::pair{OperatorRight::AllowEditItemTypes, "ToolButton_EditItemTypes"},
                                      std::pair{OperatorRight::AllowEditItemStatuses, "ToolButton_EditStatuses"}}) {
    SCOPED_TRACE(button);
    // The right is not given back after its pass. The next pass uses another button with another
    // right, so it does not notice.
    currentOperator.setRight(right, false);
    ModalDriver denied;
    denied.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    denied.expect("TEPOS_Form_Message", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
      testsupport::click(d, "SpeedButton_OK");
    });
    testsupport::click(frame, button);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockLevelsFrame, AFailedReadShowsOneBoxAndLeavesTheListEmpty) {
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  frame.setup();
  list(TFrame_StockLevels::kAllTypes);
  ASSERT_EQ(frame.RzListView_Lines->rowCount(), 1);
  // The listing needs all three tables. Taking them away one at a time makes a different part of
  // the read fail in each pass.
  for (const char* table : {"weights", "items", "ItemStatus"}) {
    SCOPED_TRACE(table);
    boxes.clear();
    db.renameTable(table, std::string(table) + "_gone");
    testsupport::click(frame, "ToolButton_Refresh");
    // These are EXPECTs, so a failed check still reaches the rename below and the next table
    // starts from a whole database.
    EXPECT_EQ(boxes.count(), 1u);
    // The old row goes as well: a failed refresh must not leave figures on show that no longer
    // come from a completed read.
    EXPECT_EQ(frame.RzListView_Lines->rowCount(), 0);
    EXPECT_TRUE(frame.getRowData().empty());
    EXPECT_FALSE(frame.GroupBox_Summary->isVisibleTo(&frame));
    EXPECT_EQ(caption(), "Stock Levels by Item Type");
    db.renameTable(std::string(table) + "_gone", table);
    // Forgets the expected box, so that the check at the end of the pass speaks only of the second
    // refresh.
    boxes.clear();
    testsupport::click(frame, "ToolButton_Refresh");  // usable again
    EXPECT_EQ(frame.RzListView_Lines->rowCount(), 1);
    EXPECT_TRUE(boxes.empty());
  }
}

// For each type alone monitored: the low-stock indicator, the "- Low Stock" filter and the
// status counts of the type's stock items window tell the same, a type with no candidate items
// (every item sold) included: it is listed with 0, in red.
TEST_F(StockLevelsFrame, TheIndicatorTheLowStockFilterAndTheWindowAgree) {
  // low is worked out by hand as count <= trigger, for example 2 <= 2 for type 60 and 2 + 1 = 3 >
  // 2 for type 61.
  struct Type {
    int id;
    int trigger;
    bool low;
  } const types[] = {{60, 2, true}, {61, 2, false}, {62, 0, true}, {63, 0, false}, {64, 1, true}, {65, 3, true}};
  for (const Type& t : types) addType(t.id, 20, "Type " + std::to_string(t.id), true, t.trigger, 5);
  addItems(60, 1, 2);                           // at its trigger
  addItems(61, 1, 2);                           // one above it, with a reservation for tomorrow
  addItems(61, 10, 1, "2025-03-11");
  addItems(62, 10, 3, "2025-03-09");            // all delivered yesterday: count 0
  addItems(63, 10, 1, "2025-03-10 08:00:00");   // delivered today: count 1
  addItems(64, 3, 1);                           // refunded: counts
  addItems(64, 2, 4);                           // sold: do not
  addItems(65, 2, 1);                           // no candidate items at all
  frame.setup();
  for (const Type& t : types) {
    SCOPED_TRACE("type " + std::to_string(t.id));
    // Switches monitoring on for one type and off for all the others. The indicator gives one
    // answer for the whole database, so it speaks for this type only while no other is monitored.
    exec("update weights set MonitorStockLevel = case when WeightId = " + std::to_string(t.id) + " then 1 else 0 end");
    StockStatusInfo statuses;
    statuses.load();
    EXPECT_EQ(statuses.hasLowStock(), t.low) << "the indicator";
    list(TFrame_StockLevels::kLowStock);
    // With one monitored type the list holds one row or none, so the row count alone says whether
    // the type is low.
    const bool listed = frame.RzListView_Lines->rowCount() == 1;
    EXPECT_EQ(listed, t.low) << "the filter";
    if (t.id == 65 && listed) {
      // Nothing in stock and a target of 5 leave all 5 required. The row exists only because the
      // type is monitored, as it has no candidate item to bring it in.
      EXPECT_EQ(figures(0), "0|3|5|5");
      EXPECT_EQ(colour(0), kRed);
      EXPECT_EQ(summary(), "1|1|0|5");
      list(TFrame_StockLevels::kLowStock, true);
      EXPECT_EQ(frame.RzListView_Lines->rowCount(), 0) << "Hide zero stock hides it";
    }

    TForm_StockItems window;
    window.setup(t.id);
    int counted = 0;
    // Adds up the second column of the status counts, which must come to the window's own count
    // and fall on the same side of the trigger as the other two answers.
    for (int i = 0; i < window.ListView_StatusCounts->topLevelItemCount(); ++i)
      counted += window.ListView_StatusCounts->topLevelItem(i)->text(1).toInt();
    EXPECT_EQ(counted, window.getCount());
    EXPECT_EQ(counted <= t.trigger, t.low) << "the window's counts";
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

namespace {

using namespace stockLevelsTest;

// Records the output window's lines.
struct OutputLines : OutputSink {
  // Lives as long as the lines are wanted: it makes itself the sink when built and leaves none
  // when destroyed, so no pointer to a dead object stays behind.
  OutputLines() { setOutputSink(this); }
  ~OutputLines() override { setOutputSink(nullptr); }
  void addStyledLine(const std::string& text, const QColor&, bool) override { lines.push_back(text); }
  void clearLines() override {}
  std::vector<std::string> lines;
};

// Has no frame of its own, unlike the class above, because the section builds one in its tab.
class StockLevelsSectionSteps : public StockLevelsFixture {};

TEST_F(StockLevelsSectionSteps, SetUpAtLogInAndEmptiedAtLogOut) {
  addType(30, 20, "Kettle", true, 3, 10);
  addItems(30, 1, 3);
  const SectionRegistration registration = registerStockLevelsSection();
  std::vector<std::unique_ptr<Section>> sections = makeRegisteredSections();
  ASSERT_FALSE(sections.empty());
  Section& section = *sections.back();  // ours is the last made
  ASSERT_EQ(section.tabName(), "TabSheet_StockLevels");
  QTabWidget tabs;
  // addTab makes the tab widget the owner of this page, and of the frame that build() puts in it,
  // so neither is deleted here.
  auto* tab = new QWidget;
  tabs.addTab(new QWidget, "Other");
  tabs.addTab(tab, "Stock Levels");
  section.build(tab);
  auto* frame = tab->findChild<TFrame_StockLevels*>();
  ASSERT_NE(frame, nullptr);
  {
    // The inner scope ends the recording straight after setUp(), so lines from the later steps are
    // not collected.
    OutputLines output;
    section.setUp();
    EXPECT_EQ(output.lines, std::vector<std::string>{"Initalising Stock Levels section..."});
  }
  // "(all)" and the three categories: setUp() has loaded the filters, while the list is still
  // empty.
  EXPECT_EQ(frame->ComboBox_Category->count(), 4);
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), 0);

  for (const SectionCommand& command : section.menuCommands()) {
    SCOPED_TRACE(command.name);
    // Goes back to the other tab before each command, so that the command itself has to bring the
    // Stock Levels tab to the front.
    tabs.setCurrentIndex(0);
    command.run();
    EXPECT_EQ(tabs.currentWidget(), tab);
    EXPECT_EQ(frame->RzListView_Lines->rowCount(), 1);
  }
  section.close();
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
