// The collections statistics and their item breakdown list on a created database: collection
// drops on chosen days at addresses of several post code areas, items of categories and item
// types, a delivery link and a built-in category; the select's bounds and bound patterns, the
// aggregation and the lists' totals, the charts, the drill-down and the exports; then the real
// main window's Data section on the demo collections.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "invoices/chartview.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "reports/breakdownitemslist.h"
#include "reports/collectionsstatistics.h"
#include "shell/mainwindow.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"

namespace {

using testsupport::columnTexts;
using Texts = std::vector<std::string>;

// Inserts one row and returns its id. The values are bound, one mark for each, so three values
// give "?, ?, ?" and must match the columns in number and order. Table and column names are pasted
// into the statement as they are, so callers pass literals.
int addRow(const std::string& table, const std::string& idColumn, const std::string& columns, const db::Values& values) {
  std::string marks;
  for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
  DataModule_SQLServer->RunExecQuery("insert into " + table + " (" + columns + ") values (" + marks + ")", values);
  // The new id is read back as the highest one, which holds as long as ids grow and nothing else
  // inserts in between. The row just added guarantees a maximum, so the result can be
  // dereferenced.
  return static_cast<int>(*DataModule_SQLServer->selectInteger("select max(" + idColumn + ") from " + table));
}

// Builds the smallest data the select needs: addresses, categories and item types are made once
// per test in SetUp, while each test adds its own items and drops through the helpers.
class CollectionsStatistics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The export test takes this right away for a moment to see the refusal.
    currentOperator.setRight(OperatorRight::AllowExportData, true);
    const int contact = addRow("contacts", "ContactId", "ContactNumber, fkContactTypeId", {501, 1});
    // NW1 and NW10 share their first letters, one code starts with a blank, and one holds an
    // apostrophe and a percent sign; the post code test depends on each of these. The map is keyed
    // by the exact text, leading blank included.
    for (const char* postCode : {"NW1 2AB", "NW10 1AA", "NW2 5EF", " NW3 1AA", "O'B% 1AA"})
      address[postCode] = addRow("addresses", "AddressId", "fkContactId, SortOrder, PostCode, calc_FullName, calc_NameAndAddress",
                                 {contact, static_cast<int>(address.size()) + 1, postCode, "", ""});
    toys = addRow("ItemCategories", "CategoryId", "CategoryName, system", {"Toys", 0});
    books = addRow("ItemCategories", "CategoryId", "CategoryName, system", {"Books", 0});
    // The flag of 1 keeps this category out of the chooser, though its items still count in the
    // category list.
    builtIn = addRow("ItemCategories", "CategoryId", "CategoryName, system", {"Zz built in", 1});
    const char* weightColumns = "WeightDescription, fkCategoryId, TypeCode";
    // Item types are rows of the weights table, and each one's fkCategoryId decides the category
    // its items are counted under.
    teddy = addRow("weights", "WeightId", weightColumns, {"Teddy", toys, "TED"});
    train = addRow("weights", "WeightId", weightColumns, {"Train set", toys, "TRN"});
    novel = addRow("weights", "WeightId", weightColumns, {"Novel", books, "NOV"});
    scrap = addRow("weights", "WeightId", weightColumns, {"Scrap", builtIn, "SCR"});
  }
  int drop(const std::string& when, const std::string& postCode = "NW1 2AB") {
    // at() throws on a post code SetUp did not add, so a misspelt one stops the test instead of
    // linking to a wrong address.
    return addRow("drops", "DropId", "DropDate, fkVanId, fkDropSlotId, fkDropAddressId", {when, 1, 1, address.at(postCode)});
  }
  // The item alone is not a collection; it shows up in the statistics only after link() ties it to
  // a drop. The weight is passed as text, so decimals such as 0.126 reach the database as written.
  int item(int number, int type, const std::string& weight = "1") {
    return addRow("items", "ItemId",
                  "ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, ItemWeight",
                  {number, "Item " + std::to_string(number), type, 1, 1, 1, weight});
  }
  // With delivery left at 0 the link is a collection, and the select counts it; 1 marks a
  // delivery, which it leaves out.
  static void link(int dropId, int itemId, int delivery = 0) {
    DataModule_SQLServer->RunExecQuery("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (?, ?, ?)",
                                       {dropId, itemId, delivery});
  }
  // One item of the type collected on a new drop at that moment and post code.
  int collect(int number, int type, const std::string& when, const std::string& postCode = "NW1 2AB",
              const std::string& weight = "1") {
    // Returns the item's id, so that a test can link the same item to further drops.
    const int id = item(number, type, weight);
    link(drop(when, postCode), id);
    return id;
  }
  // Works through the form's own fields and button, as an operator would. Empty areas mean no post
  // code condition.
  static void range(TForm_CollectionsStatistics& f, QDate start, QDate end, const std::string& areas = "") {
    f.DateTimePicker_StartDate->setDate(start);
    f.DateTimePicker_EndDate->setDate(end);
    f.Edit_PostCodeAreas->setText(toQ(areas));
    f.Button_Search->click();
  }
  // The item numbers the last query collected, in the order met.
  static Texts numbers(const TForm_CollectionsStatistics& f) {
    Texts out;
    for (const collectionStatsItemType_t& type : f.getItemTypes())
      for (const collectionStatsSingleItem_t& i : type.collectedItems) out.push_back(std::to_string(i.itemNumber));
    // Sorted as text, so checks don't depend on how the form groups its item types. Duplicates
    // stay, which lets a test see an item that was counted twice.
    std::sort(out.begin(), out.end());
    return out;
  }
  static QStackedBarSeries* bars(ChartView* view) {
    const QList<QAbstractSeries*> series = view->chart()->series();
    // Null unless the chart holds exactly one series. The cast is unchecked and relies on these
    // charts holding stacked bars.
    return series.size() == 1 ? static_cast<QStackedBarSeries*>(series.front()) : nullptr;
  }

  // Members are built in this order and destroyed in reverse, so the program state is there before
  // the database and outlives it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  std::map<std::string, int> address;
  int toys = 0, books = 0, builtIn = 0, teddy = 0, train = 0, novel = 0, scrap = 0;
};

// A fixed end date, so that all tests but the one about the opening range are independent of the
// day they run on.
const QDate kEnd(2026, 3, 10);

TEST_F(CollectionsStatistics, OpensOnTheLastThirtyDaysOfEveryArea) {
  const QDate today = QDate::currentDate();
  // The first instant of the range. Item 3 lies one minute before it and must be missing, while
  // item 2, at 18:00 today, counts even if the test runs in the morning, because the range reaches
  // to the next midnight.
  collect(1, teddy, fromQ(today.addDays(-30).toString("yyyy-MM-dd")) + " 00:00:00");
  collect(2, teddy, fromQ(today.toString("yyyy-MM-dd")) + " 18:00:00");
  collect(3, teddy, fromQ(today.addDays(-31).toString("yyyy-MM-dd")) + " 23:59:00");
  TForm_CollectionsStatistics f;
  // initialise() also runs the first query; the numbers below are there without a click on Search.
  f.initialise();
  EXPECT_EQ(f.windowTitle(), "Collections Statistics");
  EXPECT_TRUE(f.Button_Search->isDefault());
  EXPECT_EQ(f.DateTimePicker_StartDate->date(), today.addDays(-30));
  EXPECT_EQ(f.DateTimePicker_EndDate->date(), today);
  EXPECT_EQ(f.Label_PostCodeInfo->text(), "Showing all post code areas");
  EXPECT_EQ(numbers(f), (Texts{"1", "2"}));
  EXPECT_EQ(f.RzPageControl_ItemsList->currentIndex(), 0);
  const QStringList tabs = {"Items by Category", "Items by Category Graph", "Items By Type", "Items by Type Graph"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.RzPageControl_ItemsList->tabText(i), tabs[i]);
  // The chooser: the categories that are not built in, by name, every one without scrolling.
  EXPECT_EQ(f.ComboBox_ItemCategories->count(), 3);
  // SetUp adds two categories that are not built in; the one between them comes with the created
  // database.
  EXPECT_EQ(f.ComboBox_ItemCategories->itemText(0), "Books");
  EXPECT_EQ(f.ComboBox_ItemCategories->itemText(2), "Toys");
  EXPECT_EQ(f.ComboBox_ItemCategories->maxVisibleItems(), 3);
}

TEST_F(CollectionsStatistics, TheRangeEndsAtMidnightAfterTheEndDateAndCountsCollectionLinks) {
  // The four edges: the first instant of the start date, the last minute of the end date, the
  // midnight after it and the second before the start. The first two are in, the others out.
  collect(1, teddy, "2026-03-01 00:00:00");
  collect(2, teddy, "2026-03-10 23:59:00");
  collect(3, teddy, "2026-03-11 00:00:00");
  collect(4, teddy, "2026-02-28 23:59:59");
  // An item on two collection drops counts twice; its delivery does not count.
  const int twice = collect(5, novel, "2026-03-02 09:00:00");
  link(drop("2026-03-05 09:00:00"), twice);
  link(drop("2026-03-06 09:00:00"), twice, 1);
  // Linked by a delivery alone, so it must not appear at all.
  const int delivered = item(6, novel);
  link(drop("2026-03-07 09:00:00"), delivered, 1);
  TForm_CollectionsStatistics f;
  f.initialise();
  range(f, QDate(2026, 3, 1), kEnd);
  EXPECT_EQ(numbers(f), (Texts{"1", "2", "5", "5"}));
  // The end is written as the date plus one day with "<", so any time on the end date counts,
  // 23:59 included, without spelling out a last moment.
  EXPECT_NE(f.getSelectText().find("drops.DropDate>=CONVERT(datetime, '2026-03-01') and drops.DropDate<CONVERT(datetime, "
                                    "'2026-03-10')+1 and ItemDropLinks.delivery=0 order by DropDate"),
            std::string::npos)
      << f.getSelectText();
  ASSERT_EQ(f.getCategories().size(), 2u);
  // Toys was met first, on 1 March, and Books second, on 2 March. Its count of 2 is the one novel
  // on its two collection drops.
  EXPECT_EQ(f.getCategories()[1].categoryName, "Books");
  EXPECT_EQ(f.getCategories()[1].itemsCount, 2);
  // The start is 11 March and the exclusive end is midnight on that same day, so even item 3,
  // collected at exactly that moment, falls outside.
  range(f, QDate(2026, 3, 11), kEnd);
  EXPECT_TRUE(numbers(f).empty()) << "a start after the end";
  EXPECT_EQ(f.RzListView_BreakdownCategories->rowCount(), 0);
  EXPECT_EQ(f.Label_AllCategoriesTotals->text(), "Totals | Items Count: 0 | Weight (KG): 0.0");
}

TEST_F(CollectionsStatistics, PostCodeAreasAreBoundPatternsOfTheirPiecesAsTyped) {
  // All five share one moment inside the range, so the post code alone decides what is found.
  collect(1, teddy, "2026-03-02 10:00:00", "NW1 2AB");
  collect(2, teddy, "2026-03-02 10:00:00", "NW10 1AA");
  collect(3, teddy, "2026-03-02 10:00:00", "NW2 5EF");
  collect(4, teddy, "2026-03-02 10:00:00", " NW3 1AA");
  collect(5, teddy, "2026-03-02 10:00:00", "O'B% 1AA");
  TForm_CollectionsStatistics f;
  f.initialise();
  // The text is cut at the commas and each piece gets a blank and a "%". "NW1" becomes "NW1 %",
  // which finds "NW1 2AB" but not "NW10 1AA". An empty piece at the end is dropped, but one in the
  // middle stays as " %" and finds the code with the leading blank. Blanks after a comma are kept
  // too. The label shows capitals while the pattern keeps the typed case, and the comparison
  // ignores case.
  const struct {
    const char* typed;
    const char* info;
    std::vector<std::string> patterns;
    Texts found;
  } cases[] = {
      {"", "Showing all post code areas", {}, {"1", "2", "3", "4", "5"}},
      {"NW1,", "Showing all post code areas starting with: \"NW1 \"", {"NW1 %"}, {"1"}},
      {"NW1,,NW2", "Showing all post code areas starting with: \"NW1 \" \" \" \"NW2 \"", {"NW1 %", " %", "NW2 %"},
       {"1", "3", "4"}},
      {"NW1, NW3", "Showing all post code areas starting with: \"NW1 \" \" NW3 \"", {"NW1 %", " NW3 %"}, {"1", "4"}},
      {"nw1,nw2", "Showing all post code areas starting with: \"NW1 \" \"NW2 \"", {"nw1 %", "nw2 %"}, {"1", "3"}},
  };
  for (const auto& c : cases) {
    // The same form serves all the cases, so each search must also replace the patterns of the one
    // before.
    range(f, QDate(2026, 3, 1), kEnd, c.typed);
    EXPECT_EQ(fromQ(f.Label_PostCodeInfo->text()), c.info) << c.typed;
    std::vector<std::string> patterns;
    for (const db::Value& v : f.getSelectValues()) patterns.push_back(v.text());
    EXPECT_EQ(patterns, c.patterns) << c.typed;
    EXPECT_EQ(numbers(f), c.found) << c.typed;
  }
  range(f, QDate(2026, 3, 1), kEnd, "NW1,NW2");
  // Kept for comparison: any two pieces must give this same statement, whatever they contain.
  const std::string twoAreas = f.getSelectText();
  EXPECT_NE(twoAreas.find("and (addresses.PostCode like ? or addresses.PostCode like ?) order by DropDate"),
            std::string::npos)
      << twoAreas;
  // An apostrophe or a "%" is part of the pattern, never of the statement.
  testsupport::TraceCounter trace;
  // Two pieces again, bound as "O'B% %" and "X %". Only the values differ from the search before,
  // so the statement text must be identical.
  range(f, QDate(2026, 3, 1), kEnd, "O'B%,X");
  EXPECT_EQ(f.getSelectText(), twoAreas);
  // No traced statement holds the typed text.
  EXPECT_EQ(trace.count("O'B"), 0);
  EXPECT_EQ(numbers(f), (Texts{"5"}));
}

TEST_F(CollectionsStatistics, ListsInFirstMetOrderWithTotalsOfTheShownCells) {
  // The dates set the order of the lists and the weights are chosen to round: 0.26 shows as 0.3,
  // and Toys adds up to 2.76, shown as 2.8.
  collect(1, novel, "2026-03-02 10:00:00", "NW1 2AB", "0.26");
  collect(2, teddy, "2026-03-03 10:00:00", "NW1 2AB", "0.26");
  collect(3, scrap, "2026-03-04 10:00:00");
  collect(4, train, "2026-03-05 10:00:00", "NW1 2AB", "2.5");
  collect(5, teddy, "2026-03-06 10:00:00", "NW1 2AB", "0");
  TForm_CollectionsStatistics f;
  f.initialise();
  range(f, QDate(2026, 3, 1), kEnd);
  // By their earliest drop, while the chooser lists them by name.
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownCategories, 0), (Texts{"Books", "Toys", "Zz built in"}));
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownCategories, 1), (Texts{"1", "3", "1"}));
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownCategories, 2), (Texts{"0.3", "2.8", "1.0"}));
  // A row's key is its category id, so the form can tell which category a line stands for without
  // its name.
  EXPECT_EQ(f.RzListView_BreakdownCategories->key(1), toys);
  // The sum of the cells 0.3, 2.8 and 1.0. The stored weights add up to 4.02 and would show 4.0,
  // so this value tells the two ways of adding apart.
  EXPECT_EQ(f.Label_AllCategoriesTotals->text(), "Totals | Items Count: 5 | Weight (KG): 4.1");
  EXPECT_EQ(f.Label_SelectedCategoriesTotals->text(), "Selected Totals | Items Count: 0 | Weight (KG): 0.0");
  // The chooser goes by name, so its first entry need not be the first line of the category list;
  // here both happen to be Books.
  EXPECT_EQ(f.ComboBox_ItemCategories->currentText(), "Books");
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownTypes, 0), (Texts{"Novel"}));

  // The totals add the one-decimal cells: two of 0.26 show 0.3 each and 0.6 together.
  f.RzListView_BreakdownCategories->setRowSelected(0, true);
  EXPECT_EQ(f.Label_SelectedCategoriesTotals->text(), "Selected Totals | Items Count: 1 | Weight (KG): 0.3");
  f.ComboBox_ItemCategories->setCurrentIndex(f.ComboBox_ItemCategories->findText("Toys"));
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownTypes, 0), (Texts{"Teddy", "Train set"}));
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownTypes, 2), (Texts{"0.3", "2.5"}));
  testsupport::click(f, "Button_TypesSelectAll");
  EXPECT_EQ(f.Label_SelectedTypesTotals->text(), "Selected Totals | Items Count: 3 | Weight (KG): 2.8");
  // Brings the train set down from 2.5 to 0.26, so that both Toys lines show 0.3. Their total is
  // then 0.6, where the exact 0.52 would give 0.5. The form shows the new weight after a refresh.
  DataModule_SQLServer->RunExecQuery("update items set ItemWeight=0.26 where ItemNumber=4");
  f.ToolButton_RefreshList->click();
  EXPECT_EQ(f.ComboBox_ItemCategories->currentText(), "Books") << "every query shows the chooser's first";
  f.ComboBox_ItemCategories->setCurrentIndex(f.ComboBox_ItemCategories->findText("Toys"));
  EXPECT_EQ(f.Label_AllTypesTotals->text(), "Totals | Items Count: 3 | Weight (KG): 0.6");

  // A double click on a category chooses it on the item type tab.
  f.RzListView_BreakdownCategories->setCurrentRow(0);
  f.RzListView_BreakdownCategoriesDblClick();
  EXPECT_EQ(f.RzPageControl_ItemsList->currentWidget(), f.TabSheet_ItemsByType);
  EXPECT_EQ(f.ComboBox_ItemCategories->currentText(), "Books");
  EXPECT_EQ(columnTexts(f.RzListView_BreakdownTypes, 0), (Texts{"Novel"}));
  // A built-in category is not in the chooser: nothing chosen, and no item types.
  f.RzListView_BreakdownCategories->setCurrentRow(2);
  f.RzListView_BreakdownCategoriesDblClick();
  // The name is not found in the chooser, and index -1 must empty the type list instead of leaving
  // the Novel line of the choice before.
  EXPECT_EQ(f.ComboBox_ItemCategories->currentIndex(), -1);
  EXPECT_EQ(f.RzListView_BreakdownTypes->rowCount(), 0);
  // The emptied chart keeps its series with no bars in it; the check for null comes first because
  // the next line dereferences the result.
  ASSERT_NE(bars(f.Chart_ItemTypes), nullptr);
  EXPECT_EQ(bars(f.Chart_ItemTypes)->count(), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CollectionsStatistics, ASelectThatFailsShowsTheErrorAndNoFigures) {
  collect(1, teddy, "2026-03-02 10:00:00");
  TForm_CollectionsStatistics f;
  f.initialise();
  range(f, QDate(2026, 3, 1), kEnd);
  // There must be a line to lose, or the zero rows after the failure would prove nothing.
  ASSERT_EQ(f.RzListView_BreakdownCategories->rowCount(), 1);
  // Takes away a table the select joins, which makes the next query fail in the database itself.
  db.renameTable("weights", "weights_gone");
  f.ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Error");
  // The module's text, then the database's reason, which names the table.
  EXPECT_EQ(boxes.last().text.rfind("Failed to execute query\n", 0), 0u) << boxes.last().text;
  EXPECT_NE(boxes.last().text.find("weights"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(f.RzListView_BreakdownCategories->rowCount(), 0);
  EXPECT_EQ(f.RzListView_BreakdownTypes->rowCount(), 0);
  EXPECT_TRUE(f.getCategories().empty());
  // Put back so that whatever still uses this database finds the table under its name.
  db.renameTable("weights_gone", "weights");
}

TEST_F(CollectionsStatistics, ChartsHoldABarPerRowAndCopyAndSave) {
  // Three toys and one novel, each of weight 1. The toys come first by date, so the bars are Toys
  // and then Books.
  collect(1, teddy, "2026-03-02 10:00:00");
  collect(2, teddy, "2026-03-02 11:00:00");
  collect(3, novel, "2026-03-03 10:00:00");
  collect(4, train, "2026-03-04 10:00:00");
  TForm_CollectionsStatistics f;
  f.initialise();
  range(f, QDate(2026, 3, 1), kEnd);
  QStackedBarSeries* series = bars(f.Chart_ItemCategories);
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->name(), "Items Count");
  EXPECT_EQ(f.Chart_ItemCategories->chart()->title(), "Items by Category");
  const QList<QBarSet*> sets = series->barSets();
  ASSERT_EQ(sets.size(), 2);
  EXPECT_EQ(sets[0]->label(), "Toys");
  // Each row has a bar set of its own, with its value at the row's own position: set 0 at 0, set 1
  // at 1. That gives every bar its own colour and its own legend entry.
  EXPECT_EQ(sets[0]->at(0), 3.0) << "the count, not the weight";
  EXPECT_EQ(sets[1]->label(), "Books");
  EXPECT_EQ(sets[1]->at(1), 1.0);
  EXPECT_NE(sets[0]->color(), sets[1]->color());
  EXPECT_EQ(f.Chart_ItemCategories->markTexts(), (QStringList{"3", "1"}));
  f.ComboBox_ItemCategories->setCurrentIndex(f.ComboBox_ItemCategories->findText("Toys"));
  // These pointers belong to the series, so they are read straight away, before anything can
  // refill the chart.
  const QList<QBarSet*> types = bars(f.Chart_ItemTypes)->barSets();
  ASSERT_EQ(types.size(), 2);
  EXPECT_EQ(types[0]->label(), "Teddy");
  EXPECT_EQ(types[0]->at(0), 2.0);
  EXPECT_EQ(types[1]->label(), "Train set");
  EXPECT_EQ(f.Chart_ItemTypes->chart()->title(), "Items by Type");

  // At start: value marks on, legend off, flat; the boxes change them.
  EXPECT_TRUE(f.categoriesChart.valueLabels->isChecked());
  EXPECT_FALSE(f.categoriesChart.legend->isChecked());
  EXPECT_FALSE(f.categoriesChart.chart3D->isChecked());
  EXPECT_FALSE(f.Chart_ItemCategories->chart()->legend()->isVisible());
  EXPECT_TRUE(f.Chart_ItemCategories->marksVisible());
  EXPECT_TRUE(f.Chart_ItemCategories->chart()->animationOptions().testFlag(QChart::GridAxisAnimations));
  // Each click flips its box, so the marks go off and the legend comes on, the reverse of the
  // state checked above.
  f.categoriesChart.valueLabels->click();
  f.categoriesChart.legend->click();
  EXPECT_FALSE(f.Chart_ItemCategories->marksVisible());
  EXPECT_TRUE(f.Chart_ItemCategories->chart()->legend()->isVisible());

  f.RzPageControl_ItemsList->setCurrentWidget(f.TabSheet_ItemsByCategoryGraph);
  // The graph's tab is in front and its window on the screen before copying and saving, so the
  // chart has its laid-out size when its picture is taken.
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  // Emptied first, so an image found afterwards came from the button.
  QApplication::clipboard()->clear();
  testsupport::click(f, "Button_CategoriesChartCopy");
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  QTemporaryDir dir;
  testsupport::ModalDriver driver;
  driver.expect("SaveDialog_SaveBitmap", [&dir](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Save Bitmap Image");
    // The name is typed without an ending, and the file is looked for as "chart.bmp", so saving
    // must add it.
    d.findChild<QLineEdit*>("fileNameEdit")->setText(dir.filePath("chart"));
    d.accept();
  });
  testsupport::click(f, "Button_CategoriesChartSave");
  EXPECT_EQ(driver.pending(), 0u);
  const QImage saved(dir.filePath("chart.bmp"), "BMP");
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), f.Chart_ItemCategories->size());
}

TEST_F(CollectionsStatistics, AnItemTypeOpensItsItemsAndEachListExports) {
  // The first weight is large enough to need a thousands separator, the second needs rounding to
  // two decimals, and the novel must stay out of a list of teddies.
  collect(1, teddy, "2026-03-02 10:00:00", "NW1 2AB", "1234.5");
  collect(2, teddy, "2026-03-03 10:00:00", "NW2 5EF", "0.126");
  collect(3, novel, "2026-03-04 10:00:00");
  testsupport::ModalDriver driver;
  TForm_CollectionsStatistics f;
  f.initialise();
  range(f, QDate(2026, 3, 1), kEnd);
  f.ComboBox_ItemCategories->setCurrentIndex(f.ComboBox_ItemCategories->findText("Toys"));
  f.RzListView_BreakdownTypesDblClick();  // no line selected: nothing
  EXPECT_TRUE(driver.shown().empty());
  f.RzListView_BreakdownTypes->setCurrentRow(0);
  Texts numbers, weights, postCodes;
  std::string count, total;
  // The handler runs while the list is open, so it copies the texts into locals for the checks
  // after the list has closed.
  driver.expect("TForm_BreakdownItemsList", [&](QDialog& d) {
    auto& list = static_cast<TForm_BreakdownItemsList&>(d);
    EXPECT_EQ(d.parentWidget(), &f);
    EXPECT_EQ(d.windowTitle(), "Breakdown Items");
    numbers = columnTexts(list.RzListView_Items, 0);
    weights = columnTexts(list.RzListView_Items, 2);
    postCodes = columnTexts(list.RzListView_Items, 3);
    count = fromQ(list.Label_ItemsCount->text());
    total = fromQ(list.Label_TotalWeight->text());
  });
  f.RzListView_BreakdownTypesDblClick();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(numbers, (Texts{"1", "2"}));
  EXPECT_EQ(weights, (Texts{"1,234.50", "0.13"}));
  EXPECT_EQ(postCodes, (Texts{"NW1 2AB", "NW2 5EF"}));
  EXPECT_EQ(count, "2 item(s)");
  // 1234.5 and 0.126 make 1234.626, shown as 1,234.63.
  EXPECT_EQ(total, "1,234.63");

  // The exports: refused without the right, then the captions and the cells as shown.
  QTemporaryDir dir;
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Two dialogs follow one another here: the offer to let another operator approve is cancelled,
  // and then a message has to be closed. Both must have come up, hence the check that none is
  // pending.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  testsupport::click(f, "Button_ItemCategoriesExportCSV");
  EXPECT_EQ(driver.pending(), 0u);
  currentOperator.setRight(OperatorRight::AllowExportData, true);
  // Queues the answer to the save dialog, presses the button and returns what was written. A file
  // that cannot be opened gives an empty string, so a failed export reads as "".
  auto exportTo = [&driver](QWidget& window, const char* button, const QString& path) {
    driver.expect("SaveDialog_ExportCSV", [path](QDialog& d) {
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
    testsupport::click(window, button);
    EXPECT_EQ(driver.pending(), 0u);
    QFile written(path);
    return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
  };
  // Here the cells have one decimal and no thousands separator, 1234.6, unlike the breakdown
  // list's 1,234.50 below. Every cell is quoted and each line ends in CR LF.
  EXPECT_EQ(exportTo(f, "Button_ItemCategoriesExportCSV", dir.filePath("categories.csv")),
            "\"Category Name\",\"Items Count\",\"Weight (KG)\"\r\n\"Toys\",\"2\",\"1234.6\"\r\n"
            "\"Books\",\"1\",\"1.0\"\r\n");
  // Holds the Teddy line alone, because the chooser still stands on Toys and the novel belongs to
  // Books.
  EXPECT_EQ(exportTo(f, "Button_ItemTypesExportCSV", dir.filePath("types.csv")),
            "\"Item Type Name\",\"Items Count\",\"Weight (KG)\"\r\n\"Teddy\",\"2\",\"1234.6\"\r\n");
  EXPECT_TRUE(boxes.empty());
  // The folders don't exist, so the file cannot be created, and the operator must be told the full
  // path.
  const QString nowhere = dir.filePath("missing/folder/types.csv");
  EXPECT_EQ(exportTo(f, "Button_ItemTypesExportCSV", nowhere), "");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().text, "Unable to create " + fromQ(nowhere) + "\n\nThe file may be in use by another application.");

  // The breakdown list exports its cells with their thousands separators.
  TForm_BreakdownItemsList list(&f);
  // The list can be filled by hand: addItem collects the rows and showItems puts them on the
  // screen with the totals.
  list.addItem(7, 1, "Item 1", Currency::fromDouble(1234.5), "NW1 2AB");
  list.showItems();
  EXPECT_EQ(exportTo(list, "Button_ExportCSV", dir.filePath("items.csv")),
            "\"Number\",\"Item Name\",\"Weight\",\"Collection Post Code\"\r\n\"1\",\"Item 1\",\"1,234.50\",\"NW1 2AB\"\r\n");
  // An empty list: the right, the file, then the writer's "No data to export".
  boxes.clear();
  // The range with its start after its end finds nothing, so the type list has no lines to export.
  range(f, QDate(2026, 3, 11), kEnd);
  exportTo(f, "Button_ItemTypesExportCSV", dir.filePath("empty.csv"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().text, "No data to export");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
}

// Uses the list on its own, without the statistics form or a test database, since addItem supplies
// all it shows.
TEST(BreakdownItemsList, TheExactTotalAndTheCount) {
  testsupport::ProgramState state;
  testsupport::ModalDriver driver;
  TForm_BreakdownItemsList empty;
  empty.clear();
  empty.showItems();
  EXPECT_EQ(empty.RzListView_Items->rowCount(), 0);
  EXPECT_EQ(empty.Label_ItemsCount->text(), "0 item(s)");
  EXPECT_EQ(empty.Label_TotalWeight->text(), "0.00");
  EXPECT_EQ(empty.getSelectedItemId(), -1);
  // An invalid index, as for a double click beside the lines; with nothing selected the id is -1
  // and no editor may open.
  emit empty.RzListView_Items->doubleClicked(QModelIndex());
  EXPECT_TRUE(driver.shown().empty()) << "no line, no item editor";

  const struct {
    std::vector<double> weights;
    Texts cells;
    const char* total;
  } cases[] = {{{1234.5}, {"1,234.50"}, "1,234.50"}, {{0.126, 0.126}, {"0.13", "0.13"}, "0.25"}};
  // The total adds the exact weights, not the cells: twice 0.126 is 0.252 and shows 0.25, while
  // the cells 0.13 and 0.13 would give 0.26. The category and type lists work the other way and
  // add what they show.
  for (const auto& c : cases) {
    TForm_BreakdownItemsList list;
    int id = 40;
    for (double w : c.weights) {
      // Raised before use, so the first item has id 41. The item number is 1000 higher, so
      // returning the number in place of the id would be noticed.
      ++id;
      list.addItem(id, id + 1000, "Item", Currency::fromDouble(w), "NW1 2AB");
    }
    list.showItems();
    EXPECT_EQ(columnTexts(list.RzListView_Items, 2), c.cells);
    EXPECT_EQ(fromQ(list.Label_TotalWeight->text()), c.total);
    EXPECT_EQ(fromQ(list.Label_ItemsCount->text()), std::to_string(c.weights.size()) + " item(s)");
    list.RzListView_Items->setCurrentRow(0);
    EXPECT_EQ(list.getSelectedItemId(), 41);
  }
}

// ---- through the real main window, on the demo collections ----

class CollectionsStatisticsWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(CollectionsStatisticsWindow, TheDataSectionOpensItOnTheDemoCollections) {
  // A click on a disabled button does nothing, so the test stops here if the button is not
  // available.
  ASSERT_TRUE(form->BitBtn_CollectionsStatistics->isEnabled());
  EXPECT_TRUE(form->BitBtn_HistoricalStockLevels->isEnabled());
  Texts categories;
  int bars = 0;
  std::string opened, firstNumber;
  // The dialogs open inside one another, so their handlers are nested as well: each is registered
  // just before the step that opens its dialog, and runs while the outer ones are still open.
  modals.expect("TForm_CollectionsStatistics", [&](QDialog& d) {
    auto& f = static_cast<TForm_CollectionsStatistics&>(d);
    EXPECT_EQ(d.parentWidget(), form.get()) << "owned by the main window";
    categories = columnTexts(f.RzListView_BreakdownCategories, 0);
    bars = static_cast<int>(static_cast<QStackedBarSeries*>(f.Chart_ItemCategories->chart()->series().front())->count());
    // Into the electrical goods, their first item type, and its first item.
    testsupport::selectLineNamed(f.RzListView_BreakdownCategories, "Electrical");
    f.RzListView_BreakdownCategoriesDblClick();
    EXPECT_EQ(f.ComboBox_ItemCategories->currentText(), "Electrical");
    // Inside a handler a failed ASSERT leaves only that handler; the test itself goes on to the
    // checks after the click.
    ASSERT_GT(f.RzListView_BreakdownTypes->rowCount(), 0);
    f.RzListView_BreakdownTypes->setCurrentRow(0);
    modals.expect("TForm_BreakdownItemsList", [&](QDialog& list) {
      auto& items = static_cast<TForm_BreakdownItemsList&>(list);
      ASSERT_GT(items.RzListView_Items->rowCount(), 0);
      items.RzListView_Items->setCurrentRow(0);
      firstNumber = fromQ(items.RzListView_Items->text(0, 0));
      modals.expect("TForm_EditItem", [&](QDialog& editor) {
        opened = fromQ(editor.windowTitle());
        // Cancel leaves the demo item as it was.
        testsupport::click(editor, "Button_Cancel");
      });
      // The signal is sent by hand, with an index on the current row, to stand for a double click
      // on that line.
      emit items.RzListView_Items->doubleClicked(items.RzListView_Items->model()->index(0, 1));
      testsupport::click(list, "Button_Close");
    });
    f.RzListView_BreakdownTypesDblClick();
    testsupport::click(d, "ToolButton_Exit");
  });
  // Returns once the statistics form has closed, and with it everything opened from it, so the
  // captured values are complete from here on.
  form->BitBtn_CollectionsStatistics->click();
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_GE(categories.size(), 4u) << "the demo collections of several categories";
  EXPECT_EQ(bars, static_cast<int>(categories.size()));
  // The title carries the number read from the list, so the editor opened on the chosen item. Had
  // the chain broken off earlier, opened would still be empty.
  EXPECT_EQ(opened, "Editing Item " + firstNumber);
}

}  // namespace
