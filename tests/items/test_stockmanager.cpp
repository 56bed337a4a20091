// The stock manager on the demo database with items of its own: the statements its filter pages
// build, the procedures that answer them, the list it fills, its totals and its refusals.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/catalogue.h"
#include "database/tsqltokenizer.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "items/itemstatuspicker.h"
#include "itemsfixture.h"
#include "items/stockmanager.h"
#include "platform/outputsink.h"
#include "platform/settingsstore.h"
#include "platform/qtext.h"
#include "platform/statusline.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/checkedcombobox.h"
#include "ui/fieldchooser.h"
#include "ui/fieldlist.h"
#include "ui/recordlist.h"
#include "ui/sections.h"
#include "ui/topbar.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

using Frame = TFrame_StockManager;

// Tests the procedures directly and through a frame, which exists only once a test calls
// setUpFrame(), so that options and data can be changed before it loads. The demo items left over
// and the five added here are what the expected numbers count on.
class StockManager : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(loadServerOptions());
    vatHelpers::getDefaultVatCodeId();
    // The demo's Gift Aid tracker items (numbers 1100 to 1109) and the items of its day of shop
    // sales (1050 to 1055) are not listed here.
    for (const char* numbers : {"1100 and 1109", "1050 and 1055"}) {
      // The lines go before their items: the subquery finds them through the item numbers, so with
      // the items already gone it would match nothing and the lines would stay.
      exec(std::string("delete from InvoiceLines where fkItemId in (select ItemId from items where ItemNumber between ") +
           numbers + ")");
      exec(std::string("delete from items where ItemNumber between ") + numbers);
    }
    // Nor are the demo's past collections (numbers 1201 to 1299).
    exec("delete from ItemDropLinks where fkItemId in (select ItemId from items where ItemNumber between 1201 and 1299)");
    // Comes after the links for the same reason as above.
    exec("delete from items where ItemNumber between 1201 and 1299");
    // Every test starts without a stored column choice.
    RegistryKey key;
    // A key that does not open holds no stored choice, so there is nothing to remove. A choice
    // left from another test would change the columns that the list tests count.
    if (key.openKey(fieldListKeyPath(fieldListSets::stockManagerItems), false)) {
      for (const std::string& name : key.valueNames()) key.deleteValue(name);
      key.flush();
    }
    // Dates spread over two months before today, locations, statuses, a discarded item, a
    // name holding quotes, an item in no batch and one in batch 1.
    const QDate today = QDate::currentDate();
    // Gives ten in the morning, that many days before today. The dates move with the clock because
    // the default filter is the last 30 days, counted from today.
    auto day = [&](int back) { return fromQ(today.addDays(-back).toString("yyyy-MM-dd")) + " 10:00:00"; };
    // The values are bound as parameters, so both pairs of apostrophes are stored as written and
    // the name really holds two in a row.
    item(12, "Oak ''farmhouse'' table", 7, 1, 1, day(2), 1, "30", "24");
    item(13, "Lamp, brass", 9, 1, 2, day(10), 2, "8", "6");
    item(14, "Dresser O'Neill", 11, 5, 3, day(40), 1, "120", "100");
    item(15, "Broken toaster", 8, 7, 1, day(20), 1, "0", "0");
    // Number 13 gets the date too but keeps status 1. It shows that the date alone does not make
    // an item discarded: the discarded range finds only 15.
    exec("update items set DateDiscarded = '" + day(5) + "' where ItemNumber in (13, 15)");
    item(16, "Rug", 8, 1, 4, day(55), 1, "12.5", "10", "serial ABC-99");
    exec("update items set fkGiftAidStatusId = 2 where ItemNumber = 16");
  }

  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

  // Fills what the tests have in common: VAT code 1, VAT method 0 for the price and 1 for price 2,
  // a cost of 10 and a weight of 2.5. The expected cells, such as £12.00 for the cost with tax,
  // rest on these.
  void item(int number, const std::string& name, int typeId, int statusId, int locationId, const std::string& added,
            int batchId, const std::string& price, const std::string& price2, const std::string& serial = "") {
    DataModule_SQLServer->RunExecQuery(
        "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, DateAdded, "
        "ItemPrice, ItemPrice2, fkItemPriceVatCodeId, ItemPriceVatCalcMethod, ItemPrice2VatCalcMethod, CostPrice, "
        "fkCostPriceVatCodeId, SerialNumber, ItemWeight) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 1, 10, 1, ?, 2.5)",
        {number, name, typeId, statusId, locationId, batchId, added, price, price2, serial});
  }

  // The item numbers of the rows the statement lists, in order.
  std::vector<int> numbers(const std::string& statement) {
    DataSet ds;
    // A statement that fails is reported with its text and then yields what the data set holds, so
    // the test goes on to its own comparison.
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, statement)) << statement;
    std::vector<int> out;
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("ItemNumber").asInteger());
    return out;
  }
  std::vector<int> listed(const std::string& parameters) {
    // The parameters are appended as they are, so they must start with a space; an empty string
    // lists without filters.
    return numbers("EXEC sp_stockman_selectItemsList" + parameters);
  }

  // Without an argument it reads the fixture's frame, which must exist by then. Tests that build a
  // frame of their own pass it in.
  std::vector<int> frameNumbers(const Frame* of = nullptr) {
    std::vector<int> out;
    for (const itemData_t& r : (of ? of : frame.get())->getRows()) out.push_back(r.ItemNumber);
    return out;
  }

  void setUpFrame() {
    // A second call builds a new frame and then destroys the old one, so references to the old
    // frame must no longer be used.
    frame = std::make_unique<Frame>();
    frame->setup();
  }

  static void tickOnly(TCheckedComboBox* box, const std::vector<int>& lines) {
    // Clears first, so the result does not depend on earlier ticks. The numbers are lines of the
    // drop-down, not database ids; an empty list leaves nothing ticked.
    box->setAllChecked(false);
    for (int l : lines) box->setChecked(l, true);
  }
  // Gives -1 when no line has that text.
  static int lineOf(QComboBox* box, const std::string& text) { return box->findText(toQ(text)); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  // Declared last and so destroyed first, while the database and the box recorder still exist.
  std::unique_ptr<Frame> frame;
};

// ---- the procedures --------------------------------------------------------------------------

TEST_F(StockManager, ProceduresFilterAloneAndTogether) {
  const std::string today = fromQ(QDate::currentDate().toString("yyyy-MM-dd"));
  // Both days are the edges of a range below. Number 14 was added 40 days ago and 13 ten days ago
  // at 10:00, and both are found, so each edge counts as a whole day.
  const std::string d10 = fromQ(QDate::currentDate().addDays(-10).toString("yyyy-MM-dd"));
  const std::string d40 = fromQ(QDate::currentDate().addDays(-40).toString("yyyy-MM-dd"));
  // Filters of different kinds narrow one another, while text and number widen: 'lamp' with number
  // 12 finds both 13 and 12. An empty list of ids matches nothing, which is not the same as
  // leaving the parameter out.
  const struct {
    std::string parameters;
    std::vector<int> expected;
  } cases[] = {
      {" @locationIds='2,4'", {1001, 1005, 13, 16}},
      {" @itemStatusIds='5,7'", {14, 15, 1005, 1004}},
      {" @itemTypeIds='8'", {15, 16, 1006}},
      {" @giftAidStatusId=2", {16, 1000, 1001}},
      {" @dateAddedStart='" + d40 + "',  @dateAddedEnd='" + d10 + "'", {13, 14, 15}},
      // The end day is included; the date-discarded range lists discarded items only.
      {" @dateAddedStart='" + today + "',  @dateAddedEnd='" + today + "'", {}},
      {" @dateDiscardedStart='" + d10 + "',  @dateDiscardedEnd='" + today + "'", {15}},
      {" @searchText='''neill'", {14}},
      {" @searchText='''''farmhouse'''''", {12}},
      {" @searchText='abc-99'", {16}},
      {" @searchText='50%'", {}},
      {" @itemNumber='012'", {12}},
      {" @itemNumber='12-34'", {}},
      {" @itemNumber='12.5'", {}},
      {" @itemNumber='-'", {}},
      {" @itemNumber='1234567890'", {}},  // past a whole number
      {" @searchText='16',  @itemNumber='16'", {16}},
      {" @searchText='lamp',  @itemNumber='12'", {12, 13}},
      {" @locationIds='1,2,3,4',  @itemStatusIds='1',  @itemTypeIds='8,9'", {13, 16, 1006}},
      {" @locationIds=''", {}},
      {" @batchId=2", {1000, 1001, 13}},
  };
  for (const auto& c : cases) {
    std::vector<int> got = listed(c.parameters);
    std::vector<int> want = c.expected;
    // Both sides are sorted because only the set of items matters here. The order of the list is
    // checked through the frame.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.parameters;
  }
  // The built-in item is never listed, whatever the filters.
  for (int n : listed("")) EXPECT_NE(n, 0);
  // The five items added in SetUp and nine that remain of the demo. The list tests meet the same
  // 14 when every status is ticked and no date is set.
  EXPECT_EQ(listed("").size(), 14u);
}

TEST_F(StockManager, SnapshotGivesTheStatusOfThePastDayWithTheCurrentLocation) {
  const QDate today = QDate::currentDate();
  // Nine o'clock on the given day, so each entry belongs to one calendar day.
  auto at = [&](int back) { return fromQ(today.addDays(-back).toString("yyyy-MM-dd")) + " 09:00:00"; };
  // Item 12 was "Reserved" (5) until yesterday, when it became "In stock" (1); item 13 has no
  // history and counts with its current status.
  const int id12 = static_cast<int>(*DataModule_SQLServer->selectInteger("select ItemId from items where ItemNumber = 12"));
  exec("insert into LOG_ItemStatusHistory (EntryDateTime, fkItemId, fkItemStatusId) values ('" + at(2) + "', " +
       std::to_string(id12) + ", 5)");
  exec("insert into LOG_ItemStatusHistory (EntryDateTime, fkItemId, fkItemStatusId) values ('" + at(1) + "', " +
       std::to_string(id12) + ", 1)");
  // Moved after both entries were written, with no record of the earlier place. A snapshot of any
  // day therefore shows the new location.
  exec("update items set fkLocationId = 3 where ItemId = " + std::to_string(id12));
  const std::string twoDaysAgo = fromQ(today.addDays(-2).toString("yyyy-MM-dd"));
  // Ends in a comma and two spaces, so each use only has to add its remaining parameters.
  const std::string call = "EXEC sp_stockman_selectItemsSnapshotData @snapShotDate='" + twoDaysAgo + "',  ";

  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, call + "@itemStatusIds='5',  @itemLocationIds='3',  @itemCategoryId=-1"));
  std::set<int> reserved;
  for (; !ds.eof(); ds.next()) {
    reserved.insert(ds.fieldByName("ItemNumber").asInteger());
    if (ds.fieldByName("ItemNumber").asInteger() == 12) {
      EXPECT_EQ(ds.fieldByName("ItemStatusName").asString(), "Reserved");
      EXPECT_EQ(ds.fieldByName("LocationName").asString(), "Thornby Warehouse");
    }
  }
  // Number 12 is found through its history and 14 through its current status, since it has no
  // history. Both are at location 3 now.
  EXPECT_EQ(reserved, (std::set<int>{12, 14}));
  // Yesterday's change is later than the day asked for; today it is in stock.
  EXPECT_EQ(numbers(call + "@itemStatusIds='1',  @itemLocationIds='3',  @itemTypeIds='7'"), std::vector<int>{});
  // The same filter for today: the later entry now counts, so number 12 has status 1 and is found.
  EXPECT_EQ(numbers("EXEC sp_stockman_selectItemsSnapshotData @snapShotDate='" +
                    fromQ(today.toString("yyyy-MM-dd")) + "',  @itemStatusIds='1',  @itemLocationIds='3',  @itemTypeIds='7'"),
            std::vector<int>{12});
  // Items added after the day are not listed; the category filter uses the current type.
  EXPECT_EQ(numbers(call + "@itemStatusIds='1',  @itemLocationIds='2',  @itemCategoryId=-1"), (std::vector<int>{13}));
}

// ---- the statements the filter pages build -----------------------------------------------------

TEST_F(StockManager, ListStatementsAsTheFiltersChooseThem) {
  setUpFrame();
  Frame& f = *frame;
  const auto& catalogue = db::ProcedureCatalogue::mainCatalogue();
  // setup() ticks the date filter. It is switched off so that the dates appear only in the case
  // that asks for them.
  f.CheckBox_DateAdded->setChecked(false);
  const int furniture = lineOf(f.ComboBox_Categories, "Furniture");
  ASSERT_GT(furniture, 0);

  // The cases build on one another: each changes a few controls and keeps the rest. Their order
  // matters, and a new one in the middle changes the text expected from those after it.
  const struct {
    const char* what;
    std::function<void()> choose;
    std::string text;
    std::vector<std::string> parameters;
  } cases[] = {
      {"all locations, all statuses",
       [&] { f.JvCheckedComboBox_Statuses->setAllChecked(true); },
       "EXEC sp_stockman_selectItemsList @locationIds='4,1,2,3',  @itemStatusIds='1,2,3,4,5,6,7,8'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS"}},
      {"a category with two types",
       [&] {
         f.ComboBox_Categories->setCurrentIndex(furniture);
         // The handler is called directly, so that the item types fit the new category before
         // their lines are ticked.
         f.ComboBox_CategoriesChange();
         // The ids come in the order of the lines: the first two types of this category are 11 and
         // 3. In the same way the locations go as 4,1,2,3.
         tickOnly(f.JvCheckedComboBox_ItemTypes, {0, 1});
         tickOnly(f.JvCheckedComboBox_Statuses, {0});
       },
       "EXEC sp_stockman_selectItemsList @locationIds='4,1,2,3',  @itemTypeIds='11,3',  @itemStatusIds='1'",
       {"@LOCATIONIDS", "@ITEMTYPEIDS", "@ITEMSTATUSIDS"}},
      {"the (all) category sends no types, a Gift Aid status",
       [&] {
         f.ComboBox_Categories->setCurrentIndex(0);
         f.ComboBox_CategoriesChange();
         // The third line is location 2. This tick stays for all later cases, which is why each of
         // them starts with @locationIds='2'.
         tickOnly(f.JvCheckedComboBox_Locations, {2});
         f.ComboBox_GiftAidStatus->setCurrentIndex(2);
       },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  @giftAidStatusId=2",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@GIFTAIDSTATUSID"}},
      {"both date ranges",
       [&] {
         f.ComboBox_GiftAidStatus->setCurrentIndex(0);
         f.CheckBox_DateAdded->setChecked(true);
         // The start is four hours later than the end but on the same day. Only the dates are sent
         // and compared, so the range is accepted and covers that one day.
         f.DateTimePicker_DateAdded_Start->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(13, 5)));
         f.DateTimePicker_DateAdded_End->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
         f.CheckBox_DateDiscarded->setChecked(true);
         f.DateTimePicker_DateDiscarded_Start->setDateTime(QDateTime(QDate(2024, 4, 2), QTime(0, 0)));
         f.DateTimePicker_DateDiscarded_End->setDateTime(QDateTime(QDate(2024, 6, 30), QTime(23, 0)));
       },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  @dateAddedStart='2024-05-01',  "
       "@dateAddedEnd='2024-05-01',  @dateDiscardedStart='2024-04-02',  @dateDiscardedEnd='2024-06-30'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@DATEADDEDSTART", "@DATEADDEDEND", "@DATEDISCARDEDSTART",
        "@DATEDISCARDEDEND"}},
      {"eight digits go as text and as number",
       [&] {
         // Both ranges go off again, so the search cases show only what the text adds.
         f.CheckBox_DateAdded->setChecked(false);
         f.CheckBox_DateDiscarded->setChecked(false);
         f.Edit_TextSearch->setText("12345678");
       },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  @searchText='12345678',  "
       "@itemNumber='12345678'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@SEARCHTEXT", "@ITEMNUMBER"}},
      {"nine digits only as text", [&] { f.Edit_TextSearch->setText("123456789"); },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  @searchText='123456789'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@SEARCHTEXT"}},
      {"digits with a dash as both", [&] { f.Edit_TextSearch->setText("12-34"); },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  @searchText='12-34',  "
       "@itemNumber='12-34'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@SEARCHTEXT", "@ITEMNUMBER"}},
      {"a quote stays inside the text value", [&] { f.Edit_TextSearch->setText("x'); DROP TABLE items; --"); },
       "EXEC sp_stockman_selectItemsList @locationIds='2',  @itemStatusIds='1',  "
       "@searchText='x''); DROP TABLE items; --'",
       {"@LOCATIONIDS", "@ITEMSTATUSIDS", "@SEARCHTEXT"}},
  };
  // Each statement is checked twice, as text and as the parser reads it with the catalogue. Text
  // that looks right but could not be called as a procedure would fail the second check.
  for (const auto& c : cases) {
    c.choose();
    ASSERT_TRUE(f.buildListQuery()) << c.what;
    EXPECT_EQ(f.getListQuery(), c.text) << c.what;
    db::ProcedureCall call;
    ASSERT_TRUE(db::parseProcedureCall(db::tokenize(f.getListQuery()), call, catalogue.get())) << c.what;
    EXPECT_EQ(call.name, "sp_stockman_selectItemsList");
    // The parser gives parameter names in capitals, so the expected ones are written that way.
    std::vector<std::string> names;
    for (const auto& a : call.args) names.push_back(a.name);
    EXPECT_EQ(names, c.parameters) << c.what;
  }
  // The quote reached the procedure as the text typed.
  db::ProcedureCall call;
  ASSERT_TRUE(db::parseProcedureCall(db::tokenize(f.getListQuery()), call, catalogue.get()));
  // The doubled quote of the statement is single again once parsed, so the whole input is one
  // value and the part after the quote is not a statement of its own.
  EXPECT_EQ(call.args.back().value.toText(), "x'); DROP TABLE items; --");
  // Case 7 is the last of the table; the loop leaves its statement in the frame.
  EXPECT_EQ(f.getListQuery(), cases[7].text);
  EXPECT_TRUE(boxes.empty());

  // The Number page and the Snapshot page.
  f.Edit_NumberSearch->setText("0012");
  // The Number page ignores the filters still set on the List page and sends the number as typed,
  // with its leading noughts.
  ASSERT_TRUE(f.buildNumberQuery());
  EXPECT_EQ(f.getListQuery(), "EXEC sp_stockman_selectItemsList @itemNumber='0012'");

  f.DateTimePicker_Snapshot_Date->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(17, 30)));
  tickOnly(f.JvCheckedComboBox_Snapshot_Statuses, {0, 4});
  tickOnly(f.JvCheckedComboBox_Snapshot_Locations, {0});
  ASSERT_TRUE(f.buildSnapshotQuery());
  EXPECT_EQ(f.getListQuery(), "EXEC sp_stockman_selectItemsSnapshotData @snapShotDate='2024-03-09',  "
                              "@itemStatusIds='1,5',  @itemLocationIds='4',  @itemCategoryId=-1");
  f.ComboBox_Snapshot_Category->setCurrentIndex(lineOf(f.ComboBox_Snapshot_Category, "Furniture"));
  f.ComboBox_Snapshot_CategoryChange();
  // The item types appear only once a category is chosen. isHidden() asks for the widget's own
  // flag, so it works although the frame is not on screen.
  EXPECT_FALSE(f.JvCheckedComboBox_Snapshot_ItemTypes->isHidden());
  // With a type ticked, the types replace the category parameter; the statement never holds both
  // here.
  tickOnly(f.JvCheckedComboBox_Snapshot_ItemTypes, {1});
  ASSERT_TRUE(f.buildSnapshotQuery());
  EXPECT_EQ(f.getListQuery(), "EXEC sp_stockman_selectItemsSnapshotData @snapShotDate='2024-03-09',  "
                              "@itemStatusIds='1,5',  @itemLocationIds='4',  @itemTypeIds='3'");
  // A category with no type ticked goes as the category.
  tickOnly(f.JvCheckedComboBox_Snapshot_ItemTypes, {});
  ASSERT_TRUE(f.buildSnapshotQuery());
  // The id is read from the database because only the name is fixed in this test.
  const std::string categoryId = std::to_string(*DataModule_SQLServer->selectInteger(
      "select CategoryId from ItemCategories where CategoryName = 'Furniture'"));
  EXPECT_EQ(f.getListQuery(), "EXEC sp_stockman_selectItemsSnapshotData @snapShotDate='2024-03-09',  "
                              "@itemStatusIds='1,5',  @itemLocationIds='4',  @itemCategoryId=" + categoryId);
  for (const std::string& text : {f.getListQuery()}) {
    db::ProcedureCall snap;
    EXPECT_TRUE(db::parseProcedureCall(db::tokenize(text), snap, catalogue.get()));
  }
}

TEST_F(StockManager, RefusalsLeaveTheStatementAndTheList) {
  setUpFrame();
  Frame& f = *frame;
  f.CheckBox_DateAdded->setChecked(false);
  // Lists once, so there is a statement and a set of rows that a refusal could damage.
  f.Button_ListItemsClick();
  const std::string before = f.getListQuery();
  const size_t rowsBefore = f.getRows().size();
  ASSERT_FALSE(before.empty());
  ASSERT_GT(rowsBefore, 0u);

  const QDateTime day(QDate(2024, 5, 2), QTime(8, 0));
  // choose sets up one mistake and click presses the button of the page it belongs to. Caption and
  // text are what the single message must show.
  const struct {
    const char* what;
    std::function<void()> choose;
    std::function<void()> click;
    std::string caption;
    std::string text;
  } cases[] = {
      {"no location", [&] { tickOnly(f.JvCheckedComboBox_Locations, {}); }, [&] { f.Button_ListItemsClick(); },
       "No Locations Selected",
       "No locations are selected, please select one or more locations from the Locations options."},
      {"no status", [&] { tickOnly(f.JvCheckedComboBox_Statuses, {}); }, [&] { f.Button_ListItemsClick(); },
       "No Statuses Selected", "No statuses are selected, please select one or more statuses from the Statuses options."},
      {"a category and no type",
       [&] {
         // A category other than "(all)" is needed first; under "(all)" no type has to be ticked,
         // so there would be no refusal.
         f.ComboBox_Categories->setCurrentIndex(1);
         f.ComboBox_CategoriesChange();
         tickOnly(f.JvCheckedComboBox_ItemTypes, {});
       },
       [&] { f.Button_ListItemsClick(); }, "No Item Types Selected",
       "No item types are selected, please select one or more item types from the Item Types options or pick All "
       "from the Category options."},
      {"a start day after its end",
       [&] {
         f.CheckBox_DateAdded->setChecked(true);
         // The start is 3 May at 00:00 and the end 2 May at 23:00. They are one hour apart, but
         // the start falls on a later day, and that is what counts.
         f.DateTimePicker_DateAdded_Start->setDateTime(day.addDays(1).addSecs(-3600 * 8));
         f.DateTimePicker_DateAdded_End->setDateTime(day.addSecs(3600 * 15));
       },
       [&] { f.Button_ListItemsClick(); }, "Invalid Date Added Dates", "Start Date Added must be less than end Date Added"},
      {"a discarded start after its end",
       [&] {
         f.CheckBox_DateDiscarded->setChecked(true);
         f.DateTimePicker_DateDiscarded_Start->setDateTime(day.addDays(1));
         f.DateTimePicker_DateDiscarded_End->setDateTime(day);
       },
       [&] { f.Button_ListItemsClick(); }, "Invalid Date Discarded Dates",
       "Start Date Discarded must be less than end Date Discarded"},
      {"an empty number", [&] { f.Edit_NumberSearch->clear(); }, [&] { f.Button_Items_NumberSearchClick(); },
       "No Item Number", "No item number entered"},
      {"a pasted number with letters", [&] { f.Edit_NumberSearch->setText("12a"); },
       [&] { f.Button_Items_NumberSearchClick(); }, "Invalid Item Number", "Item number is invalid"},
      {"no snapshot location", [&] { tickOnly(f.JvCheckedComboBox_Snapshot_Locations, {}); },
       [&] { f.Button_Snapshot_ListItemsClick(); }, "No Locations Selected",
       "No locations are selected, please select one or more locations from the Locations drop down."},
  };
  for (const auto& c : cases) {
    // Takes back the mistake of the previous case. The statement and the rows are then restored as
    // well, so each case starts from the same list.
    f.resetFilters();
    f.setListQuery(before);
    f.loadItems(false);
    boxes.clear();
    c.choose();
    c.click();
    // Exactly one message: the checks stop at the first fault instead of reporting several.
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last().caption, c.caption) << c.what;
    EXPECT_EQ(boxes.last().text, c.text) << c.what;
    // The statement is replaced only when all checks have passed, so a later refresh would still
    // show the list the user sees.
    EXPECT_EQ(f.getListQuery(), before) << c.what;
    EXPECT_EQ(f.getRows().size(), rowsBefore) << c.what;
  }

  // Equal days pass, whatever the time of day.
  boxes.clear();
  f.resetFilters();
  // 18:00 is after the end at 08:00 on the same day, and the range is still valid.
  f.DateTimePicker_DateAdded_Start->setDateTime(day.addSecs(3600 * 10));
  f.DateTimePicker_DateAdded_End->setDateTime(day);
  EXPECT_TRUE(f.buildListQuery());
  EXPECT_TRUE(boxes.empty());
}

// ---- the list ---------------------------------------------------------------------------------

TEST_F(StockManager, RowsCellsAndTotals) {
  setUpFrame();
  Frame& f = *frame;
  // The default filter lists the last 30 days' items in the default status.
  f.Button_ListItemsClick();
  // Number 12 is 2 days old and 13 is 10. Numbers 14 and 16 are too old at 40 and 55 days, and 15
  // has another status.
  EXPECT_EQ(frameNumbers(), (std::vector<int>{12, 13}));
  EXPECT_EQ(f.Frame_TopBar_Stock->getCaption(), "Stock Items - 2 items");

  f.Edit_TextSearch->setText("oak ''farm");  // the row holds two apostrophes, typed as they are
  f.Button_ListItemsClick();
  ASSERT_EQ(f.getRows().size(), 1u);
  EXPECT_EQ(f.Frame_TopBar_Stock->getCaption(), "Stock Items - 1 item");
  const itemData_t& row = f.getRows()[0];
  // Price 2 splits with the item's one VAT code and its own method.
  InvoiceLine two;
  // The two lines differ only in the fifth argument, the VAT method: 1 as stored for price 2, and
  // 0 as stored for the first price.
  two.assign("", 1.0f, Currency(24), 1, 1, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
  InvoiceLine wrong;
  wrong.assign("", 1.0f, Currency(24), 1, 0, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
  // Proves that the method matters for this price. If both gave the same total, the comparisons
  // below could not tell which one the row had used.
  ASSERT_NE(two.getLineTotal(), wrong.getLineTotal());
  EXPECT_EQ(row.price2Net, two.getSubTotal());
  EXPECT_EQ(row.price2Tax, two.getTaxTotal());
  EXPECT_EQ(row.price2Gross, two.getLineTotal());
  EXPECT_EQ(row.priceGross, Currency(36));  // 30 plus 20 %

  const RecordListView* list = f.RzListView_StockItems;
  const QDate added = QDate::currentDate().addDays(-2);
  const std::vector<std::string> cells = {"12", "-", "TAB", "Furniture", "Oak ''farmhouse'' table", "£36.00",
                                          formatCurrency(row.price2Gross, true),
                                          "In stock", fromQ(added.toString("yyyy-MM-dd")), "", "Riverside Centre",
                                          "£10.00", "£2.00", "£12.00", "2.50"};
  // Asserted before the loop, which reads a fixed 15 cells of the row.
  ASSERT_EQ(f.RzListView_StockItems->columnCount(), 15);
  for (int c = 0; c < 15; ++c) {
    if (c == 9) continue;  // the placeholder address's own line
    EXPECT_EQ(fromQ(list->text(0, c)), cells[static_cast<size_t>(c)]) << c;
  }

  // Everything in stock: totals are the sums of the rows, "0 items" when nothing matches.
  f.Edit_TextSearch->clear();
  f.CheckBox_DateAdded->setChecked(false);
  f.JvCheckedComboBox_Statuses->setAllChecked(true);
  f.Button_ListItemsClick();
  ASSERT_EQ(f.getRows().size(), 14u);
  // Adds the rows up independently. The nine amounts stand in the same order as the labels below,
  // so the index ties each sum to its label.
  Currency sums[9];
  for (const itemData_t& r : f.getRows()) {
    const Currency a[9] = {r.priceNet,   r.priceTax,     r.priceGross,   r.price2Net,     r.price2Tax,
                           r.price2Gross, r.costPriceNet, r.costPriceTax, r.costPriceGross};
    for (int i = 0; i < 9; ++i) sums[i] += a[i];
  }
  const QLabel* labels[9] = {f.Label_Price1NetTotal,   f.Label_Price1TaxTotal,   f.Label_Price1GrossTotal,
                             f.Label_Price2NetTotal,   f.Label_Price2TaxTotal,   f.Label_Price2GrossTotal,
                             f.Label_CostPriceNetTotal, f.Label_CostPriceTaxTotal, f.Label_CostPriceGrossTotal};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(fromQ(labels[i]->text()), formatCurrency(sums[i], true)) << i;
  // Makes sure that a real total was compared and not nought with nought.
  EXPECT_NE(sums[2], Currency());

  f.Edit_TextSearch->setText("no such thing");
  f.Button_ListItemsClick();
  EXPECT_EQ(f.RzListView_StockItems->rowCount(), 0);
  EXPECT_EQ(f.Frame_TopBar_Stock->getCaption(), "Stock Items - 0 items");
  // With no rows the totals go back to nought instead of keeping those of the list before.
  EXPECT_EQ(fromQ(f.Label_Price1GrossTotal->text()), "£0.00");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockManager, WeightsAsTheEnglishLocaleWritesThem) {
  setUpFrame();
  Frame& f = *frame;
  // Only number 12 has this word, so the weight under test is always in row 0.
  f.Edit_TextSearch->setText("farmhouse");
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  // Exact halves (odd eighths) round away from zero; thousands are grouped.
  for (const char* weight : {"0", "2.5", "1.125", "92.125", "0.375", "1234.5", "1234567.875", "0.004", "-0.004",
                             "-1.125", "999.995"}) {
    exec(std::string("update items set ItemWeight = ") + weight + " where ItemNumber = 12");
    f.Button_ListItemsClick();
    ASSERT_EQ(f.RzListView_StockItems->rowCount(), 1);
    // Worked out from the value the row holds and not from the number written in the table, so a
    // loss of precision in storing affects both sides alike and only the formatting is compared.
    const QString expected = english.toString(static_cast<double>(f.getRows()[0].ItemWeight), 'f', 2);
    EXPECT_EQ(f.RzListView_StockItems->text(0, 14), expected) << weight;
  }
  exec("update items set ItemWeight = 1234.5 where ItemNumber = 12");
  f.Button_ListItemsClick();
  // A written-out result beside the computed ones, with the comma for thousands and two decimals.
  EXPECT_EQ(f.RzListView_StockItems->text(0, 14), "1,234.50");
}

// The description search reads the candidates of the trigram index at every load: a refresh
// lists an item edited since to match, and drops one edited not to.
TEST_F(StockManager, TheDescriptionSearchOnTheIndexFollowsEditsAtARefresh) {
  // Without the index the search would have to take another way, and this test would say nothing
  // about it.
  ASSERT_TRUE(DataModule_SQLServer->hasTrigramIndex());
  setUpFrame();
  Frame& f = *frame;
  // Typed in capitals while the name is in small letters: the search ignores case.
  f.Edit_TextSearch->setText("FARMHOUSE");
  f.Button_ListItemsClick();
  EXPECT_EQ(frameNumbers(), (std::vector<int>{12}));
  // The word is put in the notes, not the name, so the search has to cover both. The index must
  // follow this edit for the refresh to find number 13.
  exec("update items set ItemNotes = 'a farmhouse chair' where ItemNumber = 13");
  // Runs the stored statement again; the search box is not read anew.
  f.loadItems(true);
  EXPECT_EQ(frameNumbers(), (std::vector<int>{12, 13}));
  exec("update items set ItemName = 'Oak table' where ItemNumber = 12");
  f.loadItems(true);
  EXPECT_EQ(frameNumbers(), (std::vector<int>{13}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockManager, AReloadKeepsTheSelectedPositions) {
  setUpFrame();
  Frame& f = *frame;
  f.CheckBox_DateAdded->setChecked(false);
  f.JvCheckedComboBox_Statuses->setAllChecked(true);
  f.Button_ListItemsClick();
  const int count = f.RzListView_StockItems->rowCount();
  ASSERT_EQ(count, 14);
  // Two separate rows, with the one to be removed between them. With several selected,
  // getSelectedItemId() gives the first.
  f.RzListView_StockItems->setRowSelected(3, true);
  f.RzListView_StockItems->setRowSelected(5, true);
  EXPECT_EQ(f.getSelectedItemId(), f.getItemIdAt(3));
  // A middle row disappears: the same positions are selected again.
  exec("update items set system = 1 where ItemId = " + std::to_string(f.getItemIdAt(4)));
  f.ToolButton_RefreshListClick();
  ASSERT_EQ(f.RzListView_StockItems->rowCount(), count - 1);
  // Positions are kept, not items: row 5 now holds what was in row 6.
  EXPECT_EQ(f.RzListView_StockItems->selectedRows(), (std::vector<int>{3, 5}));

  // An index past the new end selects the last row.
  f.RzListView_StockItems->clearSelection();
  // 13 rows are left, so count - 2 = 12 is the last index. The next statement removes rows 11 and
  // 12, which leaves 0 to 10.
  f.RzListView_StockItems->setCurrentRow(count - 2);
  exec("update items set system = 1 where ItemId in (" + std::to_string(f.getItemIdAt(count - 2)) + ", " +
       std::to_string(f.getItemIdAt(count - 3)) + ")");
  f.ToolButton_RefreshListClick();
  ASSERT_EQ(f.RzListView_StockItems->rowCount(), count - 3);
  // count - 4 = 10 is the last row after the refresh, since the remembered index 12 no longer
  // exists.
  EXPECT_EQ(f.getSelectedItemId(), f.getItemIdAt(count - 4));
  EXPECT_EQ(f.getSelectedBatchId(), f.getRows().back().BatchId);
}

TEST_F(StockManager, ANewListStartsAtItsTopARefreshKeepsItsScroll) {
  const std::string added = fromQ(QDate::currentDate().addDays(-1).toString("yyyy-MM-dd")) + " 10:00:00";
  // Enough rows to overflow a frame 500 high; with the 14 others there are 94. Without a scroll
  // range both checks at the end would compare nought with nought.
  for (int n = 0; n < 80; ++n) item(2000 + n, "Chair " + std::to_string(n), 7, 1, 1, added, 1, "5", "4");
  setUpFrame();
  Frame& f = *frame;
  f.resize(1000, 500);
  f.show();
  f.adjustLayout();
  f.CheckBox_DateAdded->setChecked(false);
  f.JvCheckedComboBox_Statuses->setAllChecked(true);
  f.Button_ListItemsClick();
  QScrollBar* bar = f.RzListView_StockItems->verticalScrollBar();
  ASSERT_GT(f.RzListView_StockItems->rowCount(), 80);
  // Lets the view finish its pending layout, so that maximum() has its real value before it is
  // used.
  QApplication::processEvents();
  bar->setValue(bar->maximum());
  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);
  // A refresh is the same list read again, so the place is kept. The List button below stands for
  // a new question and starts at the top, even with the same filters.
  f.ToolButton_RefreshListClick();
  EXPECT_EQ(bar->value(), scrolled);
  f.Button_ListItemsClick();
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(StockManager, ASortedListReadsBackTheItemShownUnderTheCursor) {
  setUpFrame();
  Frame& f = *frame;
  f.resize(1200, 800);
  f.show();
  f.CheckBox_DateAdded->setChecked(false);
  f.JvCheckedComboBox_Statuses->setAllChecked(true);
  f.Button_ListItemsClick();
  RecordListView* list = f.RzListView_StockItems;
  ASSERT_EQ(list->rowCount(), 14);
  // A copy of the records in the query's order. Sorting the view does not reorder the frame's own
  // rows, so a row number of the view must not be used as an index here.
  const std::vector<itemData_t> rows = f.getRows();
  // By name, then by name the other way round: the rows no longer stand in the order of rows.
  for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    list->sortByColumn(4, order);  // "Name"
    QApplication::processEvents();
    std::vector<std::string> names;
    for (int row = 0; row < list->rowCount(); ++row) names.push_back(fromQ(list->text(row, 4)));
    std::vector<std::string> sorted = names;
    // The expected order is worked out from the names shown, so the test does not fix the names of
    // the demo items.
    std::sort(sorted.begin(), sorted.end());
    if (order == Qt::DescendingOrder) std::reverse(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    // The first, one in the middle and the last of the 14 rows.
    for (int row : {0, 5, 13}) {
      // The row has to be inside the view first, or the point taken from its rectangle would not
      // be one the cursor could reach.
      list->scrollTo(list->recordModel()->index(row, 0));
      const QRect shown = list->visualRect(list->recordModel()->index(row, 0));
      const int under = list->rowAt(shown.center());
      ASSERT_EQ(under, row);
      list->setCurrentRow(under);
      const int number = list->text(under, 0).toInt();
      // Finds the record by the number displayed in the row. That is independent of the list's own
      // mapping, which is the thing under test.
      const auto item = std::find_if(rows.begin(), rows.end(), [&](const itemData_t& r) { return r.ItemNumber == number; });
      ASSERT_NE(item, rows.end());
      EXPECT_EQ(f.getSelectedItemId(), item->ItemId) << "row " << row;
      EXPECT_EQ(f.getItemIdAt(under), item->ItemId);
      EXPECT_EQ(f.getSelectedBatchId(), item->BatchId);
      EXPECT_EQ(fromQ(list->text(under, 4)), item->ItemName);
    }
  }
  // A refill shows the query's order again.
  f.ToolButton_RefreshListClick();
  // After the refill the view's row and the index in the records are the same again, so the
  // sorting of the user has been dropped.
  for (int row = 0; row < list->rowCount(); ++row) EXPECT_EQ(f.getItemIdAt(row), f.getRows()[static_cast<size_t>(row)].ItemId);
}

TEST_F(StockManager, ChosenColumnsAndTheImagesPage) {
  {
    setUpFrame();
    // The inner block ends this reference before the second setUpFrame() destroys the frame it
    // names.
    Frame& f = *frame;
    f.Button_ListItemsClick();
    testsupport::ModalDriver modal;
    // Removes the first field and confirms. That leaves 14 of the 15 columns with "Batch" in
    // front.
    modal.expect("Form_FieldChooser", [](QDialog& d) {
      auto& chooser = static_cast<TForm_FieldChooser&>(d);
      chooser.ListBox_ShowFields->setCurrentRow(0);  // "Item"
      chooser.Button_RemoveClick();
      chooser.Button_OKClick();
    });
    f.Button_Settings_FieldChooserClick();
    // Shows that the chooser really opened; without it the columns below would be the only
    // evidence.
    EXPECT_EQ(modal.pending(), 0u);
    ASSERT_EQ(f.RzListView_StockItems->columnCount(), 14);
    EXPECT_EQ(f.RzListView_StockItems->columnCaption(0), "Batch");
    EXPECT_EQ(f.RzListView_StockItems->text(0, 0), "-");
    f.close();  // the log-out
    EXPECT_EQ(f.RzListView_StockItems->rowCount(), 0);
  }
  // The next log-in, in a new window, shows the choice.
  setUpFrame();
  Frame& f = *frame;
  EXPECT_FALSE(f.getColumns().isFieldShown(Frame::kColItem));
  EXPECT_EQ(f.RzListView_StockItems->columnCount(), 14);

  // The Images page appears only with the developer features, and skips the column sizing.
  EXPECT_FALSE(f.RzPageControl_Items->isTabVisible(1));
  localOptions.enableDevFeatures = true;
  // The switch is read in setup(), so changing the option alone would not bring the page up.
  f.setup();
  EXPECT_TRUE(f.RzPageControl_Items->isTabVisible(1));
  f.RzPageControl_Items->setCurrentWidget(f.TabSheet_Images);
  // A width that serves as a mark. Loading while the Images page is in front leaves it alone, and
  // loading with the list in front at the end sizes the columns and removes it.
  f.RzListView_StockItems->setColumnWidth(3, 333);
  f.Button_ListItemsClick();
  EXPECT_EQ(f.RzListView_StockItems->columnWidth(3), 333);
  EXPECT_EQ(f.ListBox_ItemTiles->model()->rowCount(), 2);
  f.ListBox_ItemTiles->setCurrentIndex(f.ListBox_ItemTiles->model()->index(1, 0));
  // On the Images page the selected item comes from the tiles, while getItemIdAt() still counts
  // through the rows.
  EXPECT_EQ(f.getSelectedItemId(), f.getRows()[1].ItemId);
  EXPECT_EQ(f.getItemIdAt(0), f.getRows()[0].ItemId);
  f.RzPageControl_Items->setCurrentWidget(f.TabSheet_ItemsList);
  f.Button_ListItemsClick();
  EXPECT_NE(f.RzListView_StockItems->columnWidth(3), 333);
}

TEST_F(StockManager, AClickOnATotalCopiesIt) {
  setUpFrame();
  Frame& f = *frame;
  std::string status;
  // The sink found is kept and put back below. The one set here refers to a local variable, so it
  // must not stay in place after the test.
  const StatusLineSink found = statusLineSink();
  setStatusLineSink([&status](const std::string& text) {
    status = text;
    return true;
  });
  // The label copies its own text, so no list has to be loaded.
  f.Label_Price1GrossTotal->setText("£1,234.50");
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  // Press and release are sent as a pair at the same point, which makes up one click.
  QApplication::sendEvent(f.Label_Price1GrossTotal, &press);
  QApplication::sendEvent(f.Label_Price1GrossTotal, &release);
  setStatusLineSink(found);
  EXPECT_EQ(QApplication::clipboard()->text(), "£1,234.50");
  EXPECT_EQ(status, "\"£1,234.50\" copied to clipboard");
}

TEST_F(StockManager, AFailedQueryLeavesAnEmptyUsableList) {
  setUpFrame();
  Frame& f = *frame;
  f.Button_ListItemsClick();
  ASSERT_EQ(f.getRows().size(), 2u);
  // Kept so that the same frame can be tried with a working statement afterwards.
  const std::string good = f.getListQuery();
  f.setListQuery("EXEC sp_stockman_selectItemsList @noSuchParameter=1");
  f.ToolButton_RefreshListClick();
  ASSERT_EQ(boxes.count(), 1u);
  // rfind with position 0 asks whether the text starts this way. The next check asks for something
  // after that line, without fixing the database's wording.
  EXPECT_EQ(boxes.last().text.rfind("Failed to execute query\n", 0), 0u) << boxes.last().text;
  EXPECT_GT(boxes.last().text.size(), std::string("Failed to execute query\n").size()) << "the database's reason";
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(f.RzListView_StockItems->rowCount(), 0);
  EXPECT_TRUE(f.getRows().empty());
  EXPECT_EQ(f.Frame_TopBar_Stock->getCaption(), "Stock Items");
  // The loading flag has to be cleared on the failure path too; otherwise the frame would still
  // count as busy at the refresh below.
  EXPECT_FALSE(f.isLoading());
  f.setListQuery(good);
  f.ToolButton_RefreshListClick();
  EXPECT_EQ(f.getRows().size(), 2u);
  // Still the one box from the failure, so the good refresh showed none.
  EXPECT_EQ(boxes.count(), 1u);
}

// ---- the reset --------------------------------------------------------------------------------

TEST_F(StockManager, ResetTicksTheDefaultStatusAndTheLastThirtyDays) {
  // Set before setUpFrame(), because the frame reads the options when its filters are reset during
  // setup().
  remoteOptions.DefaultItemStatusId = 5;
  remoteOptions.UseDualPricing = false;
  setUpFrame();
  Frame& f = *frame;
  TCheckedComboBox* statuses = f.JvCheckedComboBox_Statuses;
  for (int i = 0; i < statuses->count(); ++i)
    EXPECT_EQ(statuses->isChecked(i), statuses->itemText(i) == "Reserved") << i;
  EXPECT_TRUE(f.CheckBox_DateAdded->isChecked());
  EXPECT_EQ(f.DateTimePicker_DateAdded_Start->date(), QDate::currentDate().addDays(-30));
  EXPECT_EQ(f.DateTimePicker_DateAdded_End->date(), QDate::currentDate());
  EXPECT_FALSE(f.CheckBox_DateDiscarded->isChecked());
  // The date controls and the note of the discarded range go with its tick box, which a reset
  // leaves empty.
  EXPECT_FALSE(f.DateTimePicker_DateDiscarded_Start->isVisibleTo(&f));
  EXPECT_FALSE(f.Label_DiscardedNote->isVisibleTo(&f));
  EXPECT_TRUE(f.getListQuery().empty());
  EXPECT_FALSE(f.Label_Price2GrossTotal->isVisibleTo(&f));
  EXPECT_FALSE(f.Label_Price2NetCaption->isVisibleTo(&f));
  EXPECT_TRUE(f.Label_Price1GrossTotal->isVisibleTo(&f));
  EXPECT_TRUE(f.JvCheckedComboBox_ItemTypes->isHidden());  // "(all)"
  EXPECT_TRUE(f.Label_ItemTypes->isHidden());
  f.Button_ListItemsClick();
  // The only reserved item added here, number 14, is 40 days old, so the default status and the
  // last 30 days together find nothing.
  EXPECT_EQ(frameNumbers(), std::vector<int>{});

  // A default status that is not listed ticks every status; dual pricing shows price 2.
  remoteOptions.DefaultItemStatusId = 999;
  remoteOptions.UseDualPricing = true;
  // The button reads the options again, so both changes take effect without a new frame.
  f.ToolButton_ResetListClick();
  for (int i = 0; i < statuses->count(); ++i) EXPECT_TRUE(statuses->isChecked(i)) << i;
  EXPECT_TRUE(f.Label_Price2GrossTotal->isVisibleTo(&f));
  EXPECT_TRUE(f.getRows().empty());

  // The checked combos' own menu.
  statuses->InvertAll1->trigger();
  // Every line was ticked before, so turning them round leaves none.
  EXPECT_EQ(statuses->checkedText(), "");
  statuses->SelectAll1->trigger();
  statuses->DeselectAll1->trigger();
  EXPECT_FALSE(statuses->isChecked(0));
  EXPECT_EQ(statuses->toolTip(), "Right click drop down list for options.");
}

// ---- the section -------------------------------------------------------------------------------

class OutputLines : public OutputSink {
 public:
  void addStyledLine(const std::string& text, const QColor&, bool) override { lines.push_back(text); }
  void clearLines() override { lines.clear(); }
  std::vector<std::string> lines;
};

TEST_F(StockManager, TheSectionSetsUpAtLogInAndClosesAtLogOut) {
  OutputLines output;
  // Put in by hand, since this recorder does not register itself. It is taken out again straight
  // after setUp(), so only the lines of the log-in are compared.
  setOutputSink(&output);
  // The test main registers every section, as the program entry does; this is the one on the
  // Stock Items tab.
  std::vector<std::unique_ptr<Section>> sections = makeRegisteredSections();
  // Searched by tab name, because the position depends on which other sections are registered.
  const auto items = std::find_if(sections.begin(), sections.end(),
                                  [](const std::unique_ptr<Section>& s) { return s->tabName() == "TabSheet_Items"; });
  ASSERT_NE(items, sections.end());
  Section& section = **items;
  ASSERT_EQ(section.tabName(), "TabSheet_Items");
  QWidget tab;
  section.build(&tab);
  auto* f = tab.findChild<TFrame_StockManager*>("Frame_StockManager1");
  ASSERT_NE(f, nullptr);

  section.setUp();
  setOutputSink(nullptr);
  EXPECT_EQ(output.lines, std::vector<std::string>{"Initialising Stock Items section..."});
  EXPECT_EQ(f->Frame_TopBar_Stock->getCaption(), "Stock Items");
  EXPECT_EQ(f->RzListView_StockItems->columnCount(), 15);
  f->Button_ListItemsClick();
  EXPECT_EQ(f->getRows().size(), 2u);

  // On the Number page the tab puts the caret in the number edit; keys a number cannot hold are
  // dropped, Enter finds.
  tab.show();
  // A widget has the focus only in the active window, so without this the check on the number edit
  // would fail.
  QApplication::setActiveWindow(&tab);
  f->RzPageControl_StockFilterMode->setCurrentWidget(f->TabSheet_Number);
  section.tabShown();
  EXPECT_TRUE(f->Edit_NumberSearch->hasFocus());
  // Each key is sent as an event and passes the edit's key handling. setText would skip that and
  // let the letter in.
  for (const QString& key : {QString("1"), QString("x"), QString("3")}) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QApplication::sendEvent(f->Edit_NumberSearch, &press);
  }
  EXPECT_EQ(f->Edit_NumberSearch->text(), "13");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(f->Edit_NumberSearch, &enter);
  // The section made this frame, so it is passed in; the fixture's own was never built in this
  // test.
  EXPECT_EQ(frameNumbers(f), std::vector<int>{13});
  EXPECT_TRUE(boxes.empty());

  // The log-out empties the list; the next log-in starts on the List page.
  section.close();
  EXPECT_EQ(f->RzListView_StockItems->rowCount(), 0);
  section.setUp();
  // setUp() on the same frame goes back to the List page, although the Number page was in front at
  // the log-out.
  EXPECT_EQ(f->RzPageControl_StockFilterMode->currentWidget(), f->TabSheet_List);
}

}  // namespace

// ---- the pickers, with an operator logged in ----------------------------------------------------

namespace {

// Uses the items fixture instead of the class above, because the status picker needs an operator
// who is logged in.
class StockManagerPickers : public itemsTest::ItemsTest {};

TEST_F(StockManagerPickers, AQuickPickedStatusIsTheOnlyOneTicked) {
  ASSERT_TRUE(loadServerOptions());
  TFrame_StockManager f;
  f.setup();
  testsupport::ModalDriver driver;
  driver.expect("TForm_ItemStatusPicker", [](QDialog& d) {
    auto& p = static_cast<TForm_ItemStatusPicker&>(d);
    // Goes to the tab with all statuses, so that the one wanted is in the list whatever the picker
    // shows first.
    p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::ShowAllTab);
    for (int i = 0; i < p.ListView_Statuses->topLevelItemCount(); ++i)
      if (p.ListView_Statuses->topLevelItem(i)->text(0) == "Reserved")
        p.ListView_Statuses->setCurrentItem(p.ListView_Statuses->topLevelItem(i));
    testsupport::click(p, "Button_Select");
  });
  // All are ticked first, so a single tick afterwards shows that the picked status replaced them
  // and was not just added.
  f.JvCheckedComboBox_Statuses->setAllChecked(true);
  // Does not return until the picker is closed, which is why the answer had to be registered
  // above.
  f.Button_QuickPickItemStatusClick();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(f.JvCheckedComboBox_Statuses->checkedText(), "Reserved");

  // Cancelled: the ticks stay.
  driver.expect("TForm_ItemStatusPicker", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
  // The earlier pick has to survive a cancelled picker; clearing the ticks before the answer is
  // known would lose it.
  f.Button_QuickPickItemStatusClick();
  EXPECT_EQ(f.JvCheckedComboBox_Statuses->checkedText(), "Reserved");
}

}  // namespace
