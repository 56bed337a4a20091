// The drops diary frame on its own, on the demo database and on drops planted far from the demo
// drops: the drops query each page prepares (its exact text, caption and day code), what the
// procedures return for each criterion, set-up in both modes, the day page's stepping, Reset
// List, showDay, Find and List Drops.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "contacts/contactsdata.h"
#include "database/recordeditor.h"
#include "drops/dropslistfixture.h"
#include "drops/vanavailability.h"
#include "drops/jobinfo.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/checkedcombobox.h"
#include "ui/topbar.h"

namespace {

using dropsTest::count;
using dropsTest::DropsListTest;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;

// Writes the day with the program's own conversion, so the expected queries follow its date
// format.
std::string sqlDay(const QDate& d) { return dateToSqlText(DateTime::fromQDate(d)); }

// ---- the prepared query --------------------------------------------------------------------

struct QueryCase {
  // Names the case in the test's output.
  const char* name;
  // Makes the choices on a frame that was just set up; what it does not touch keeps its default.
  std::function<void(TFrame_DropsList&)> set;
  // Which page the query is for: 0 the day page, 1 the search, 3 the drops by items, 4 the ident.
  int kind;
  std::string text;     // after "EXEC sp_drops_selectDropsData"
  std::string caption;  // empty: not checked
  bool dayList;
  // Empty for the cases that are not a day list, since only a day, van and slot can be put into a
  // code.
  std::string code;
};

TEST_F(DropsListTest, EachPagePreparesItsQueryCaptionAndDayCode) {
  const QDate d = day(40), end = day(70);
  const std::string D = sqlDay(d), E = sqlDay(end);
  // The part shared by the day cases; van and slot follow it, each after a slash.
  const std::string code = "DL-" + fromQ(d.toString("yyyyMMdd"));
  // The two date helpers capture copies of the dates. The cases below refer to the helpers by
  // reference, which works because they run while this test's variables still exist.
  auto searchDates = [d, end](TFrame_DropsList& f) {
    f.DateTimePicker_Search_StartDate->setDate(d);
    f.DateTimePicker_Search_EndDate->setDate(end);
  };
  auto itemDates = [d, end](TFrame_DropsList& f) {
    f.DateTimePicker_Items_StartDate->setDate(d);
    f.DateTimePicker_Items_EndDate->setDate(end);
  };
  // A selector left on (all) adds no parameter, and the parameters come in a fixed order, as the
  // text is compared character by character.
  const std::vector<QueryCase> cases = {
      {"a day for every van, slot and option", [](TFrame_DropsList&) {}, 0, " @startDate='" + D + "'",
       "Drops for " + longDay(d) + " - All vans", true, code + "/-1/-1"},
      {"a day with van, slot and option",
       [](TFrame_DropsList& f) {
         // The van and the option appear in the caption, but the slot does not. The code ends in
         // /2/3 for van 2 and slot 3 and leaves the option out.
         select(f.ComboBox_Vans, "White van");
         select(f.ComboBox_DropSlots, "Afternoon");
         select(f.ComboBox_DropOptions, "Call ahead");
       },
       0, " @startDate='" + D + "',  @dropSlotId=3,  @vanId=2,  @dropOptionId=3",
       "Drops for " + longDay(d) + " - White van with Call ahead option", true, code + "/2/3"},
      {"a search without text", searchDates, 1, " @startDate='" + D + "',  @endDate='" + E + "'", "Search results",
       false, ""},
      {"a search in all fields, with the selectors",
       [&](TFrame_DropsList& f) {
         searchDates(f);
         // A quote in the typed text has to be doubled inside the SQL string, or it would end the
         // string early: O'Neill becomes O''Neill.
         f.Edit_Search_SearchFor->setText("O'Neill");
         select(f.ComboBox_Search_Vans, "Blue van");
         select(f.ComboBox_Search_DropSlots, "Morning");
         select(f.ComboBox_Search_DropOptions, "Two-person lift");
       },
       1,
       " @searchMode='all',  @searchText='O''Neill',  @dropSlotId=2,  @vanId=1,  @dropOptionId=1,  @startDate='" + D +
           "',  @endDate='" + E + "'",
       "Search results", false, ""},
      {"a search by name and address",
       [&](TFrame_DropsList& f) {
         searchDates(f);
         // The mode is passed only along with a text; the search without text above has neither.
         f.Edit_Search_SearchFor->setText("Mill");
         select(f.ComboBox_Search_SearchWithin, "Name and Address");
       },
       1, " @searchMode='nameAndAddress',  @searchText='Mill',  @startDate='" + D + "',  @endDate='" + E + "'", "",
       false, ""},
      {"a search by phone",
       [&](TFrame_DropsList& f) {
         searchDates(f);
         // The label in the box and the mode in the query are different words, so each label gets
         // its own case.
         f.Edit_Search_SearchFor->setText("0123");
         select(f.ComboBox_Search_SearchWithin, "Phone Numbers");
       },
       1, " @searchMode='phone',  @searchText='0123',  @startDate='" + D + "',  @endDate='" + E + "'", "", false, ""},
      {"a search in the instructions",
       [&](TFrame_DropsList& f) {
         searchDates(f);
         // The wording in the box is Instructions, while the mode passed is dropInstructions.
         f.Edit_Search_SearchFor->setText("gate");
         select(f.ComboBox_Search_SearchWithin, "Instructions");
       },
       1, " @searchMode='dropInstructions',  @searchText='gate',  @startDate='" + D + "',  @endDate='" + E + "'", "",
       false, ""},
      {"an ident", [](TFrame_DropsList& f) { f.Edit_DropIdentSearch->setText("104"); }, 4, " @dropId=104",
       "Find Drop Ident Results", false, ""},
      {"drops by items, every category", itemDates, 3,
       " @startDate='" + D + "',  @endDate='" + E + "',  @itemAction='both'", "Drops by items", false, ""},
      {"drops by items, ticked types, a name, collecting",
       [&](TFrame_DropsList& f) {
         itemDates(f);
         // The category is chosen first, because the choice fills the types box and the ticks
         // below are positions in it.
         select(f.ComboBox_Items_Categories, "Furniture");
         // Antique dresser, Armchair, Bookcase, Kitchen table, Office chair, Sofa, Wardrobe.
         f.JvCheckedComboBox_Items_ItemTypes->setAllChecked(false);
         // Ticks Armchair and Sofa. The ids are passed in the order of the box, which sorts by
         // name, and so the list reads 3,2.
         f.JvCheckedComboBox_Items_ItemTypes->setChecked(1, true);
         f.JvCheckedComboBox_Items_ItemTypes->setChecked(5, true);
         // The quotes are doubled for SQL, while the percent sign is passed on as typed.
         f.Edit_Items_ItemName->setText("50% 'off'");
         select(f.ComboBox_Items_Action, "Collecting");
       },
       3,
       " @itemCategoryId=2,  @itemTypeIdsList='3,2',  @itemNameSearchText='50% ''off''',  @startDate='" + D +
           "',  @endDate='" + E + "',  @itemAction='collecting'",
       "Drops by items", false, ""},
      {"drops by items, delivering",
       [&](TFrame_DropsList& f) {
         itemDates(f);
         // No tick is changed: choosing a category ticks its types, and the single type of this
         // one, 8, is passed.
         select(f.ComboBox_Items_Categories, "Household");
         select(f.ComboBox_Items_Action, "Delivering");
       },
       3, " @itemCategoryId=4,  @itemTypeIdsList='8',  @startDate='" + D + "',  @endDate='" + E +
              "',  @itemAction='delivering'",
       "Drops by items", false, ""},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up again for each case, so the choices of one do not reach the next.
    setUpOn(40);
    c.set(*frame);
    // Only prepares the query, whose text can then be read back; the frame's search buttons are
    // not involved.
    frame->prepareDropsQuery(c.kind);
    EXPECT_EQ(frame->getDropsQuery().getText(), "EXEC sp_drops_selectDropsData" + c.text);
    // The three narrower searches leave the caption empty, as it is the same as in the cases
    // before them.
    if (!c.caption.empty()) {
      EXPECT_EQ(frame->Frame_TopBar1->getCaption(), c.caption);
    }
    EXPECT_EQ(frame->getIsDayList(), c.dayList);
    EXPECT_EQ(frame->getDayListCode(), c.code);
  }

  // The picker's own caption.
  setUpOn(40, true);
  // The picker has no (all) entry for van and slot, so even without a choice its query carries the
  // first of each.
  frame->prepareDropsQuery(0);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Change Date, Van and Time Slot Combination");
  EXPECT_EQ(frame->getDropsQuery().getText(), "EXEC sp_drops_selectDropsData @startDate='" + D +
                                                  "',  @dropSlotId=1,  @vanId=1");
  // Van 1 and slot 1 here, where the diary's default gives -1 for both.
  EXPECT_EQ(frame->getDayListCode(), code + "/1/1");
}

// ---- the procedures ------------------------------------------------------------------------

class DropsProcedureTest : public DropsListTest {
 protected:
  // Runs a call and returns the drop idents in the order of the rows, so the comparisons check the
  // sorting as well. A call that fails is reported by EXPECT and gives an empty list.
  static std::vector<int> ids(const std::string& call) {
    std::vector<int> out;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, call)) << call;
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("DropId").asInteger());
    return out;
  }
  // The day in quotes, ready to stand in a call as a parameter's value.
  static std::string at(int days) { return "'" + sqlDay(day(days)) + "'"; }
};

TEST_F(DropsProcedureTest, DaysRangesSelectorsIdentsAndIdLists) {
  const int a = addAddress("QX9 1AA", "Mr Alpha");
  const int b = addAddress("QX9 2BB", "Ms Beta");
  // After the address and the day come the van and the slot. Slot 3 is the afternoon and slot 2
  // the morning, so the first drop made is the later one of its day.
  const int first = addDrop(a, 300, 1, 3);
  const int second = addDrop(b, 300, 2, 2);
  const int third = addDrop(a, 301, 1, 2);
  const int fourth = addDrop(b, 302, 2, 1);
  // Only the third drop gets the option, so the filter by option has a single right answer among
  // four drops.
  exec("insert into DropOptionsLinks (fkDropId, fkDropOptionId) values (" + std::to_string(third) + ", 3)");
  const std::string call = "EXEC sp_drops_selectDropsData ";

  // One day, ordered by the slots' order (Morning before Afternoon).
  EXPECT_EQ(ids(call + "@startDate=" + at(300)), (std::vector<int>{second, first}));
  // Both ends of a range included.
  EXPECT_EQ(ids(call + "@startDate=" + at(300) + ", @endDate=" + at(301)), (std::vector<int>{second, first, third}));
  EXPECT_EQ(ids(call + "@startDate=" + at(301) + ", @endDate=" + at(302)), (std::vector<int>{third, fourth}));
  // Each filter is tried on the day with two drops, where it must keep one and leave the other
  // out.
  EXPECT_EQ(ids(call + "@startDate=" + at(300) + ", @vanId=1"), std::vector<int>{first});
  EXPECT_EQ(ids(call + "@startDate=" + at(300) + ", @dropSlotId=2"), std::vector<int>{second});
  // The range spans the days of all four drops, so only the option can account for the single
  // result.
  EXPECT_EQ(ids(call + "@startDate=" + at(299) + ", @endDate=" + at(303) + ", @dropOptionId=3"),
            std::vector<int>{third});
  // An ident needs no date beside it.
  EXPECT_EQ(ids(call + "@dropId=" + std::to_string(fourth)), std::vector<int>{fourth});
  // An unknown ident gives no rows and no error.
  EXPECT_EQ(ids(call + "@dropId=999999"), std::vector<int>{});
  // The list names the fourth drop first, but the answer is in order of date: the list only
  // narrows.
  EXPECT_EQ(ids(call + "@dropIdsList='" + std::to_string(fourth) + "," + std::to_string(first) + "'"),
            (std::vector<int>{first, fourth}));
  // The drop sheets add the list to the day's query: both narrow.
  EXPECT_EQ(ids(call + "@startDate=" + at(300) + ", @dropIdsList='" + std::to_string(first) + "," +
                std::to_string(fourth) + "'"),
            std::vector<int>{first});

  // The columns the diary, the drop sheets and the labels read.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, call + "@dropId=" + std::to_string(first)));
  // The readers ask for these columns by name, so renaming one in the procedure would break them;
  // a column that is absent has an index below 0.
  for (const char* c : {"DropId", "DropDate", "DropSlotName", "calc_FullName", "CompanyName", "address", "PostCode",
                        "ContactTypeName", "DropOptionsText", "VanName", "calc_dropRevenue", "calc_deliveryCount",
                        "calc_deliveryWeight", "calc_collectionCount", "calc_collectionWeight", "DropFlagged", "VanId",
                        "ContactId", "DropInstructions"})
    EXPECT_GE(ds.findField(c), 0) << c;
  EXPECT_EQ(ds.fieldByName("VanId").asInteger(), 1);
  EXPECT_EQ(ds.fieldByName("ContactId").asInteger(), readAddressContactId(a));
}

TEST_F(DropsProcedureTest, SearchTextsAreFoundAsTypedInTheFieldsOfEachMode) {
  // Each mode's field holds the typed text on one drop and a text its wildcards would match on
  // another.
  const std::string typed = "a%b_c'd", lookalike = "aXbYc'd";
  // As a pattern the typed text would also match the other name: % takes in the X and _ the Y.
  // Finding only the first shows that both signs are taken literally.
  const int nameAddress = addAddress("QX9 1AA", "Ms " + typed);
  const int nameDecoy = addAddress("QX9 1AB", "Ms " + lookalike);
  const int plain = addAddress("QX9 1AC", "Mr Plain");
  // A second contact of the same name, so that only the phone numbers tell the two apart.
  const int plainToo = addAddress("QX9 1AD", "Mr Plain");
  const int byName = addDrop(nameAddress, 310);
  const int nameLookalike = addDrop(nameDecoy, 310);
  const int byPhone = addDrop(plain, 310);
  const int phoneLookalike = addDrop(plainToo, 310);
  const int byInstructions = addDrop(plain, 311);
  const int instructionsLookalike = addDrop(plain, 311);
  // The values are bound as parameters, so the quote in them needs no doubling here.
  DataModule_SQLServer->RunExecQuery("update contacts set phone=? where ContactId=?",
                                     {db::Value("01 " + typed), db::Value(readAddressContactId(plain))});
  // The lookalike goes into the mobile number, so this field is covered by the same search as the
  // phone.
  DataModule_SQLServer->RunExecQuery("update contacts set mobile=? where ContactId=?",
                                     {db::Value(lookalike), db::Value(readAddressContactId(plainToo))});
  // The phone drop's address shares the contact with the instructions drops: move those to an
  // address of their own contact.
  const int quiet = addAddress("QX9 1AE", "Mr Quiet");
  exec("update drops set fkDropAddressId=" + std::to_string(quiet) + " where DropId in (" +
       std::to_string(byInstructions) + "," + std::to_string(instructionsLookalike) + ")");
  DataModule_SQLServer->RunExecQuery("update drops set DropInstructions=? where DropId=?",
                                     {db::Value("Side " + typed + " gate"), db::Value(byInstructions)});
  DataModule_SQLServer->RunExecQuery("update drops set DropInstructions=? where DropId=?",
                                     {db::Value(lookalike), db::Value(instructionsLookalike)});
  (void)nameLookalike;
  (void)phoneLookalike;

  // Starts with a comma so that it can follow other parameters. The last call below, which has
  // none before it, cuts the comma off with substr(1).
  const std::string range = ", @startDate=" + at(309) + ", @endDate=" + at(312);
  auto search = [&](const std::string& mode) {
    // The quote is doubled for the SQL text; the procedure receives a%b_c'd.
    return ids("EXEC sp_drops_selectDropsData @searchMode='" + mode + "', @searchText='a%b_c''d'" + range);
  };
  // Each mode finds its own field's drop and not those that hold the text in the other fields.
  EXPECT_EQ(search("nameAndAddress"), std::vector<int>{byName});
  EXPECT_EQ(search("phone"), std::vector<int>{byPhone});
  EXPECT_EQ(search("dropInstructions"), std::vector<int>{byInstructions});
  // The three finds together, ordered by day: the instructions drop is on the later one.
  EXPECT_EQ(search("all"), (std::vector<int>{byName, byPhone, byInstructions}));
  // The post code and the company are name-and-address fields; letter case does not count.
  EXPECT_EQ(ids("EXEC sp_drops_selectDropsData @searchMode='nameAndAddress', @searchText='qx9 1aa'" + range),
            std::vector<int>{byName});
  // No text, no narrowing: every drop of the range.
  EXPECT_EQ(ids("EXEC sp_drops_selectDropsData" + range.substr(1)).size(), 6u);
}

// One set of criteria and the drops it must find, given as positions in the test's list because
// the idents are not known until the drops exist.
struct ItemsCriteria {
  const char* name;
  std::string parameters;
  std::vector<int> expected;  // 0 collects and delivers, 1 delivers only, 2 carries nothing
};

TEST_F(DropsProcedureTest, DropsByItemsNarrowByEachCriterionUnderEachAction) {
  const int address = addAddress("QX9 3CC");
  // 0: collects the sofa (Furniture, type 2) and delivers the washing machine (Electrical, 5);
  // 1: delivers the box of crockery (Household, 8); 2: no items; 3: another day.
  const std::vector<int> drops = {addDrop(address, 320), addDrop(address, 320), addDrop(address, 320),
                                  addDrop(address, 340)};
  // Items of three categories: drop 0 carries one collected and one delivered, so its two items
  // can be told apart by the action.
  link(drops[0], 2, false);
  link(drops[0], 4, true);
  link(drops[1], 8, true);
  // The same sofa on a day outside the range: if the dates were ignored, this drop would turn up
  // in the cases for the sofa.
  link(drops[3], 2, false);
  // Two days, from 320 to 321, which leaves out the drop on day 340.
  const std::string days = "@startDate=" + at(320) + ", @endDate=" + at(321);
  // The action and the other criterion must hold for the same item. Drop 0 has a Furniture item
  // and also delivers something, yet Furniture under delivering finds nothing, because the sofa is
  // collected.
  const std::vector<ItemsCriteria> cases = {
      {"any item, both", "@itemAction='both'", {0, 1}},
      {"any item, collecting", "@itemAction='collecting'", {0}},
      {"any item, delivering", "@itemAction='delivering'", {0, 1}},
      {"a category collected", "@itemCategoryId=2, @itemAction='collecting'", {0}},
      {"a category not delivered", "@itemCategoryId=2, @itemAction='delivering'", {}},
      {"a delivered category", "@itemCategoryId=3, @itemAction='delivering'", {0}},
      {"a category under both", "@itemCategoryId=4, @itemAction='both'", {1}},
      {"types", "@itemTypeIdsList='5,8', @itemAction='both'", {0, 1}},
      {"a type collected", "@itemTypeIdsList='8', @itemAction='collecting'", {}},
      {"a name", "@itemNameSearchText='MACHINE', @itemAction='both'", {0}},
      {"a name not delivered", "@itemNameSearchText='sofa', @itemAction='delivering'", {}},
      {"a name with a wildcard", "@itemNameSearchText='so_a', @itemAction='both'", {}},
  };
  for (const ItemsCriteria& c : cases) {
    // Turns the positions into idents. Drop 2 is expected nowhere, as a drop without items is left
    // out even when any item would do.
    std::vector<int> expected;
    for (int i : c.expected) expected.push_back(drops[static_cast<size_t>(i)]);
    EXPECT_EQ(ids("EXEC sp_drops_selectDropsData " + days + ", " + c.parameters), expected) << c.name;
  }
}

TEST_F(DropsProcedureTest, ItemLinesOfTheListedDropsInTheirOrder) {
  const int address = addAddress("QX9 4DD");
  // The later drop is made first, so it has the lower ident. An order by ident would therefore
  // differ from the order by day checked below.
  const int late = addDrop(address, 331, 1, 2);
  const int early = addDrop(address, 330, 1, 3);
  link(late, 3, false);
  // The delivery is linked before the collection, and the lines must keep this order within the
  // drop.
  link(early, 4, true);
  link(early, 2, false);
  // Returns the rows as pairs in the order they arrive, so one comparison covers both the choice
  // of lines and their sorting.
  auto lines = [](const std::string& call) {
    std::vector<std::pair<int, int>> out;  // (drop, item)
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, call));
    for (; !ds.eof(); ds.next())
      out.emplace_back(ds.fieldByName("fkDropId").asInteger(), ds.fieldByName("ItemId").asInteger());
    return out;
  };
  // Names the later drop first, against the order expected in the answer.
  const std::string list = "'" + std::to_string(late) + "," + std::to_string(early) + "'";
  using L = std::vector<std::pair<int, int>>;
  EXPECT_EQ(lines("EXEC sp_drops_selectDropsItemsData @dropIds=" + list + ", @showCollectionItems=1, "
                  "@showDeliveryItems=1"),
            (L{{early, 4}, {early, 2}, {late, 3}}));
  EXPECT_EQ(lines("EXEC sp_drops_selectDropsItemsData @dropIds=" + list + ", @showCollectionItems=1, "
                  "@showDeliveryItems=0"),
            (L{{early, 2}, {late, 3}}));
  EXPECT_EQ(lines("EXEC sp_drops_selectDropsItemsData @dropIds=" + list + ", @showCollectionItems=0, "
                  "@showDeliveryItems=1"),
            (L{{early, 4}}));
  // No drop has ident 0, so the answer is empty and not an error.
  EXPECT_EQ(lines("EXEC sp_drops_selectDropsItemsData @dropIds='0', @showCollectionItems=1, @showDeliveryItems=1"),
            L{});
  DataSet ds;
  // Both flags are left out here, and the collected item must still come back for its columns to
  // be read.
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "EXEC sp_drops_selectDropsItemsData @dropIds='" +
                                                      std::to_string(late) + "'"));
  for (const char* c : {"fkDropId", "ItemId", "delivery", "IsScrap", "IsView", "ItemNumber", "BatchNumber", "TypeCode",
                        "ItemName", "ItemStatusName", "LocationName", "ModelNumber", "SerialNumber",
                        "LastInvoiceSalePrice"})
    EXPECT_GE(ds.findField(c), 0) << c;
}

TEST_F(DropsProcedureTest, TimeSlotsInTheirOrderAndOneSlotForItsEditor) {
  // Returns the names in the order of the rows.
  auto names = [](const std::string& call) {
    std::vector<std::string> out;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, call));
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("DropSlotName").asString());
    return out;
  };
  // Sends Morning to the end, which neither the idents nor the demo order would do.
  exec("update DropSlots set SortOrder=9 where DropSlotId=2");
  EXPECT_EQ(names("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=1"),
            (std::vector<std::string>{"All day", "Afternoon", "Morning"}));
  // With the disabled slots included, Evening appears in its place among the others instead of at
  // the end.
  EXPECT_EQ(names("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=0"),
            (std::vector<std::string>{"All day", "Afternoon", "Evening", "Morning"}));
  // The editor works on a session of its own, and the lists before and after it are read through
  // the data module.
  RecordEditor editor(DataModule_SQLServer->openSession(), "DropSlots", "DropSlotId");
  // Slot 4 is the disabled Evening, which its editor can still open because the disabled slots are
  // not excluded.
  ASSERT_TRUE(editor.openQuery("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=0, @dropSlotId=4"));
  EXPECT_TRUE(editor.hasField("SortOrder"));
  editor.setValue("DropSlotName", db::Value("Late"));
  // The new name is written by post(), and the list read next must show it.
  editor.post();
  EXPECT_EQ(names("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=0"),
            (std::vector<std::string>{"All day", "Afternoon", "Late", "Morning"}));
}

TEST_F(DropsProcedureTest, AtMostTenThousandDrops) {
  // 100 drops on a spare day, paired with themselves onto the tested day: 10,000, then one more.
  const int address = addAddress("QX9 5EE");
  // One transaction around the inserts saves a commit for each of the many rows.
  TransactionGuard guard(*DataModule_SQLServer);
  for (int i = 0; i < 100; ++i) addDrop(address, 399);
  // The two copies of the table are limited to the spare day separately, which pairs 100 rows with
  // 100 and gives 10,000 drops. The spare day keeps its own drops and is not part of the day
  // tested.
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) select " + at(400) +
       ", 1, 1, a.fkDropAddressId from drops a, drops b where a.DropDate=" + at(399) + " and b.DropDate=" + at(399));
  // Ends the transaction before the one further drop is added and the rows are counted.
  guard.commit();
  addDrop(address, 400);
  // Confirms that the table really holds one more than the limit, so the 10,000 returned below is
  // the procedure's doing.
  EXPECT_EQ(count("drops", "DropDate=" + at(400)), 10001);
  EXPECT_EQ(ids("EXEC sp_drops_selectDropsData @startDate=" + at(400)).size(), 10000u);
}

// ---- set-up and the pages ------------------------------------------------------------------

TEST_F(DropsListTest, SetUpInNormalAndInPickerMode) {
  // The arguments are the day counted from today, the picker mode, the van and the slot, with -1
  // for no choice.
  setUpOn(0, false, 2, -1);
  // The vans are sorted by name after the (all) entry, not by ident: the White van is van 2 but
  // comes last.
  EXPECT_EQ(entries(frame->ComboBox_Vans), (std::vector<std::string>{"(all)", "Blue van", "Hire van", "White van"}));
  // Evening is disabled and so not offered, and the slots keep their own order instead of the
  // alphabet's.
  EXPECT_EQ(entries(frame->ComboBox_DropSlots), (std::vector<std::string>{"(all)", "All day", "Morning", "Afternoon"}));
  EXPECT_EQ(frame->ComboBox_Vans->currentText(), "White van");
  EXPECT_EQ(frame->ComboBox_DropSlots->currentText(), "(all)");
  EXPECT_EQ(frame->ComboBox_DropOptions->currentText(), "(all)");
  // The drop-down is as long as its four entries, so it opens without a scroll bar.
  EXPECT_EQ(frame->ComboBox_Vans->maxVisibleItems(), 4);
  EXPECT_EQ(frame->ComboBox_Search_Vans->maxVisibleItems(), 4);
  // isHidden tells of the widget's own state. The frame has not been shown here, so isVisible
  // would be false for its widgets in either mode.
  EXPECT_FALSE(frame->Frame_TopBar1->isHidden());
  EXPECT_TRUE(frame->Panel_PickerTop->isHidden());
  EXPECT_TRUE(frame->RzPageControl1->isTabVisible(frame->RzPageControl1->indexOf(frame->TabSheet_Search)));
  EXPECT_TRUE(frame->RzPageControl1->isTabVisible(frame->RzPageControl1->indexOf(frame->TabSheet_ItemsSearch)));
  EXPECT_EQ(frame->RzPageControl1->currentWidget(), frame->TabSheet_Slots);
  // Van 2 and no slot, as handed to the set-up.
  EXPECT_EQ(frame->getDayListCode(), "DL-" + fromQ(day(0).toString("yyyyMMdd")) + "/2/-1");
  // The operator has the mass delete right; the tool bar holds what later work builds, disabled.
  EXPECT_TRUE(frame->ToolButton_MassDeleteDropSheets->isVisible());
  EXPECT_TRUE(frame->ToolButton_MoveSelectedDrops->isEnabled());
  EXPECT_TRUE(frame->ToolButton_NewDrop->isEnabled());
  EXPECT_TRUE(frame->ToolButton_RefreshList->isEnabled());
  EXPECT_TRUE(frame->ToolButton_ResetList->isEnabled());
  EXPECT_TRUE(frame->Button_AddDayNote->isEnabled());
  // The item types box stands only for a chosen category.
  EXPECT_TRUE(frame->JvCheckedComboBox_Items_ItemTypes->isHidden());
  // Choosing a category makes the types box appear with its types ticked, so a search by category
  // needs no further choice.
  select(frame->ComboBox_Items_Categories, "Electrical");
  EXPECT_FALSE(frame->JvCheckedComboBox_Items_ItemTypes->isHidden());
  EXPECT_EQ(fromQ(frame->JvCheckedComboBox_Items_ItemTypes->checkedText()), "Fridge freezer, Washing machine");

  // The tool bar is hidden before the picker is set up, and the set-up must not bring it back.
  frame->hideToolbar();
  setUpOn(0, true, 2, 3);
  EXPECT_TRUE(frame->ToolBar_Drops->isHidden());
  // The picker has to end with one van and one slot, so neither box offers (all).
  EXPECT_EQ(entries(frame->ComboBox_Vans), (std::vector<std::string>{"Blue van", "Hire van", "White van"}));
  EXPECT_EQ(entries(frame->ComboBox_DropSlots), (std::vector<std::string>{"All day", "Morning", "Afternoon"}));
  // The options only narrow what is listed, so this box keeps its (all) entry in the picker too.
  EXPECT_EQ(frame->ComboBox_DropOptions->itemText(0), "(all)");
  EXPECT_EQ(frame->getSelectedVanId(), 2);
  EXPECT_EQ(frame->getSelectedSlotId(), 3);
  EXPECT_EQ(frame->getDisplayedDate(), DateTime::now().date());
  EXPECT_TRUE(frame->Frame_TopBar1->isHidden());
  EXPECT_FALSE(frame->Panel_PickerTop->isHidden());
  EXPECT_EQ(frame->Panel_PickerTop->text(), " Select Drop Slot (date/van/time)");
  // Searching has no place in the picker, so just the tabs are hidden; the pages themselves remain
  // in the control.
  EXPECT_FALSE(frame->RzPageControl1->isTabVisible(frame->RzPageControl1->indexOf(frame->TabSheet_Search)));
  EXPECT_FALSE(frame->RzPageControl1->isTabVisible(frame->RzPageControl1->indexOf(frame->TabSheet_ItemsSearch)));
  EXPECT_EQ(frame->Frame_JobInfo1->Panel_Info->palette().color(QPalette::Window), QColor(192, 220, 192));
  // The availability of the vans is loaded for the day shown as part of the set-up.
  EXPECT_EQ(frame->getVansDayInfo().getDate(), DateTime::now().date());
}

TEST_F(DropsListTest, SlotSteppingWrapsBothWaysOverAll) {
  setUpOn(1);  // drop 103: Blue van, Morning
  auto slot = [this] { return frame->ComboBox_DropSlots->currentText().toStdString(); };
  // Starts from (all). The fourth click returns there and the fifth shows that the round begins
  // again.
  const std::vector<std::string> forward = {"All day", "Morning", "Afternoon", "(all)", "All day"};
  for (const std::string& s : forward) {
    frame->SpeedButton2->click();
    EXPECT_EQ(slot(), s);
  }
  // Goes on from All day, so the first step back already has to wrap from the first slot through
  // (all) to the last.
  const std::vector<std::string> back = {"(all)", "Afternoon", "Morning"};
  for (const std::string& s : back) {
    frame->SpeedButton1->click();
    EXPECT_EQ(slot(), s);
  }
  // Each step lists the slot: drop 103 is the day's morning drop.
  EXPECT_EQ(listedDrops(), std::vector<int>{103});
  // The code follows the stepping: no van is chosen, and slot 2 is the morning.
  EXPECT_EQ(frame->getDayListCode(), "DL-" + fromQ(day(1).toString("yyyyMMdd")) + "/-1/2");
  // Changing the day leaves the slot on Morning, which is why the next day's list comes out empty.
  frame->SpeedButton_DayNext->click();
  EXPECT_EQ(frame->getDisplayedDate().toQDate(), day(2));
  EXPECT_EQ(listedDrops(), std::vector<int>{});  // drop 104 is all day
  // Two steps back from day 2 pass day 1 and end on today.
  frame->SpeedButton_DayPrev->click();
  frame->SpeedButton_DayPrev->click();
  EXPECT_EQ(frame->getDisplayedDate().toQDate(), day(0));
}

TEST_F(DropsListTest, ResetListKeepsTheSearchOptionAndReturnsToTheStart) {
  // This day and this van are the start that Reset List must come back to.
  setUpOn(2, false, 2, -1);
  EXPECT_EQ(listedDrops(), std::vector<int>{104});
  // From here on the fields of the pages, the day, the van and the display mode are moved away
  // from the start, so a field that Reset List forgot would show.
  select(frame->ComboBox_Search_DropOptions, "Call ahead");
  select(frame->ComboBox_Search_Vans, "Blue van");
  frame->Edit_Search_SearchFor->setText("Mill");
  frame->Edit_DropIdentSearch->setText("7");
  select(frame->ComboBox_Search_SearchWithin, "Phone Numbers");
  select(frame->ComboBox_Items_Action, "Delivering");
  select(frame->ComboBox_Vans, "(all)");
  frame->MonthCalendar_DisplayDate->setSelectedDate(day(5));
  frame->TabSet_DisplayMode->setCurrentIndex(1);

  frame->ToolButton_ResetList->trigger();
  // The one search choice that survives; the van beside it goes back to (all).
  EXPECT_EQ(frame->ComboBox_Search_DropOptions->currentText(), "Call ahead");
  EXPECT_EQ(frame->ComboBox_Search_Vans->currentText(), "(all)");
  EXPECT_EQ(frame->ComboBox_Search_SearchWithin->currentText(), "All Fields");
  EXPECT_EQ(frame->ComboBox_Search_SearchWithin->maxVisibleItems(), 4);
  EXPECT_TRUE(frame->Edit_Search_SearchFor->text().isEmpty());
  EXPECT_TRUE(frame->Edit_DropIdentSearch->text().isEmpty());
  EXPECT_EQ(frame->ComboBox_Items_Action->currentText(), "Both");
  // The search range ends 30 days from today, not from the day that was shown.
  EXPECT_EQ(frame->DateTimePicker_Search_EndDate->date(), QDate::currentDate().addDays(30));
  // On the day page the van returns to the one of the set-up, not to (all).
  EXPECT_EQ(frame->ComboBox_Vans->currentText(), "White van");
  EXPECT_EQ(frame->getDisplayedDate().toQDate(), day(2));
  EXPECT_EQ(frame->getDisplayMode(), 0);
  // The list is filled again as well: the drop of the start day is back without a further command.
  EXPECT_EQ(listedDrops(), std::vector<int>{104});

  // A start without van keeps the van chosen since.
  setUpOn(2);
  select(frame->ComboBox_Vans, "Blue van");
  // The frame was set up without a van, so there is none to return to and the box is left alone.
  frame->resetList();
  EXPECT_EQ(frame->ComboBox_Vans->currentText(), "Blue van");
}

TEST_F(DropsListTest, ShowDayWithAVanNoLongerListedListsTheDayForAllVans) {
  setUpOn(0, false, 1, -1);
  // One above the highest ident, so no van can have it.
  const int gone = number("select max(VanId) from vans") + 1;
  // Leaves the day page first, so that showDay has to bring it back.
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Search);
  frame->showDay(DateTime::now().date().addDays(2), gone, 1);
  EXPECT_EQ(frame->RzPageControl1->currentWidget(), frame->TabSheet_Slots);
  // The box shows no entry at all, not even (all). The van read from it is still -1, and so the
  // query, the caption and the code treat it as all vans.
  EXPECT_EQ(frame->ComboBox_Vans->currentIndex(), -1);
  EXPECT_EQ(frame->getSelectedVanId(), -1);
  EXPECT_EQ(frame->ComboBox_DropSlots->currentText(), "All day");
  EXPECT_EQ(listedDrops(), std::vector<int>{104});
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Drops for " + longDay(day(2)) + " - All vans");
  EXPECT_EQ(frame->getDayListCode(), "DL-" + fromQ(day(2).toString("yyyyMMdd")) + "/-1/1");
}

// A text typed as an ident, with either the box it must raise or the drops it must list.
struct FindCase {
  const char* typed;
  const char* caption;  // of the box; empty: none, the ident is looked for
  std::vector<int> listed;
};

TEST_F(DropsListTest, FindTakesOnlyAWholeIdentAboveZero) {
  setUpOn(0);
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_DropIdent);
  // The long number does not fit a 32-bit integer, whose limit is 2147483647, and must be refused
  // instead of wrapping round to another ident. 12 is a good ident that no drop has: it gives an
  // empty list and no box.
  const std::vector<FindCase> cases = {{"", "No Drop Ident", {}},
                                       {"1.5", "Invalid Drop Ident", {}},
                                       {"-", "Invalid Drop Ident", {}},
                                       {"0", "Invalid Drop Ident", {}},
                                       {"12a", "Invalid Drop Ident", {}},
                                       {"99999999999", "Invalid Drop Ident", {}},
                                       {"12", "", {}},
                                       {"105", "", {105}}};
  for (const FindCase& c : cases) {
    boxes->clear();
    // setText bypasses what the edit accepts from the keyboard, so even 12a can be put to the
    // button.
    frame->Edit_DropIdentSearch->setText(c.typed);
    // Taken before the click, to show that a refused ident leaves the former query in place.
    const std::string before = frame->getDropsQuery().getText();
    click(*frame, "Button_Find");
    // An empty caption marks the idents that are looked for.
    if (*c.caption) {
      ASSERT_EQ(boxes->count(), 1u) << c.typed;
      EXPECT_EQ(boxes->last().caption, c.caption);
      EXPECT_EQ(boxes->last().text,
                std::string(c.caption) == "No Drop Ident" ? "No drop ident entered" : "Entered drop ident is invalid");
      EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
      EXPECT_EQ(frame->getDropsQuery().getText(), before) << "nothing queried";
    } else {
      EXPECT_TRUE(boxes->empty()) << c.typed;
      // The ident goes into the query as a number, without quotes.
      EXPECT_EQ(frame->getDropsQuery().getText(), std::string("EXEC sp_drops_selectDropsData @dropId=") + c.typed);
      EXPECT_EQ(listedDrops(), c.listed) << c.typed;
      EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Find Drop Ident Results");
    }
  }
  // The edit takes digits, "." and "-" only; Enter finds.
  frame->Edit_DropIdentSearch->clear();
  frame->Edit_DropIdentSearch->setFocus();
  // Of the six keys typed, the letters and the blank are refused, which leaves 102, the ident of a
  // demo drop.
  QTest::keyClicks(frame->Edit_DropIdentSearch, "1a0 x2");
  EXPECT_EQ(frame->Edit_DropIdentSearch->text(), "102");
  // No click on the button here: the key alone must run the search.
  QTest::keyClick(frame->Edit_DropIdentSearch, Qt::Key_Return);
  EXPECT_EQ(listedDrops(), std::vector<int>{102});
}

TEST_F(DropsListTest, ListDropsRefusesNoTickedTypeAndListsByItems) {
  setUpOn(0);
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_ItemsSearch);
  // The range reaches ten days to either side of today, which takes in the demo drops listed
  // below.
  frame->DateTimePicker_Items_StartDate->setDate(day(-10));
  frame->DateTimePicker_Items_EndDate->setDate(day(10));
  // Every category: no box to tick, nothing to refuse; drops carrying items, by day.
  click(*frame, "Button_ListDrops");
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(listedDrops(), (std::vector<int>{101, 102, 103, 104, 106}));
  EXPECT_EQ(frame->Panel_Items_DropsSummary->text(), "  Drops: 5");
  // A list by items is not a day list, although the frame was set up on a day.
  EXPECT_FALSE(frame->getIsDayList());

  select(frame->ComboBox_Items_Categories, "Furniture");
  // Choosing the category ticked its types, so the refusal only comes once they are cleared.
  frame->JvCheckedComboBox_Items_ItemTypes->setAllChecked(false);
  const std::string before = frame->getDropsQuery().getText();
  click(*frame, "Button_ListDrops");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Types Selected");
  EXPECT_EQ(boxes->last().text,
            "No item types are selected, please select one or more item types from the Item Types drop down.");
  // The unchanged query shows that the check comes before anything is prepared.
  EXPECT_EQ(frame->getDropsQuery().getText(), before);

  // The bookcase: collected on 101, delivered on 106.
  frame->JvCheckedComboBox_Items_ItemTypes->setChecked(2, true);
  // The bookcase is on two drops, and the action picks the one that delivers it.
  select(frame->ComboBox_Items_Action, "Delivering");
  click(*frame, "Button_ListDrops");
  EXPECT_EQ(listedDrops(), std::vector<int>{106});
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Drops by items");
}

TEST_F(DropsListTest, EnterOnTheSearchPageSearchesAndShowingAPageFocusesItsEdit) {
  setUpOn(0);
  // A widget can have the focus only in an active window, so the frame is shown and made active
  // before the pages are changed.
  frame->show();
  QApplication::setActiveWindow(frame.get());
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Search);
  // Turning to the page is enough for the edit to take the focus, so the keys typed next need no
  // click.
  EXPECT_TRUE(frame->Edit_Search_SearchFor->hasFocus());
  frame->DateTimePicker_Search_StartDate->setDate(day(-10));
  frame->DateTimePicker_Search_EndDate->setDate(day(9));  // drop 107 at 3 Mill Lane is a day later
  // Typed in lower case, though the address is written Mill Lane.
  QTest::keyClicks(frame->Edit_Search_SearchFor, "mill lane");
  QTest::keyClick(frame->Edit_Search_SearchFor, Qt::Key_Return);
  EXPECT_EQ(listedDrops(), (std::vector<int>{101, 103}));
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), "Search results");
  // The other two pages have an edit of their own that takes the focus in the same way.
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_DropIdent);
  EXPECT_TRUE(frame->Edit_DropIdentSearch->hasFocus());
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_ItemsSearch);
  EXPECT_TRUE(frame->Edit_Items_ItemName->hasFocus());
}

TEST_F(DropsListTest, VanAvailabilityOpensOnTheShownDayAndTheDayFollows) {
  // The White van is off three days from now (the demo's day of changed availability).
  setUpOn(3);
  // The notice and the data behind it are checked separately, so a failure tells which of the two
  // is wrong.
  EXPECT_FALSE(frame->Panel_NotAllVansAvailable->isHidden());
  EXPECT_FALSE(frame->getVansDayInfo().isVanAvailable(2));
  testsupport::ModalDriver modal;
  // The answer is prepared before the click, because the click does not return until the dialog
  // has closed.
  modal.expect("TForm_VanAvailability", [](QDialog& d) {
    auto& dialog = static_cast<TForm_VanAvailability&>(d);
    // The dialog has to open on the day shown in the frame, not on today.
    EXPECT_EQ(dialog.getDate(), DateTime::now().date().addDays(3));
    QListWidget* list = testsupport::control<QListWidget>(d, "JvCheckListBox1");
    // Ticking each van in the list makes them all work on that day.
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
    click(d, "Button_Done");
  });
  click(*frame, "Button_VanAvailability");
  EXPECT_EQ(modal.pending(), 0u);
  // The frame must have read the availability again after the dialog, as its earlier data had van
  // 2 off.
  EXPECT_TRUE(frame->getVansDayInfo().allVansAvailable());
  EXPECT_TRUE(frame->Panel_NotAllVansAvailable->isHidden());
}

TEST_F(DropsListTest, TheVanFlagOfAllVansIsWhetherEveryVanWorks) {
  // Four days from now every van works (the Hire van on the day of its drop); today it does not.
  setUpOn(4);
  EXPECT_TRUE(frame->getVansDayInfo().allVansAvailable());
  EXPECT_TRUE(frame->Frame_JobInfo1->Label_VanNotAvailable->isHidden());
  EXPECT_EQ(fromQ(frame->Frame_JobInfo1->Label_Drops->text()), "Drops: 1");
  EXPECT_NE(frame->Frame_JobInfo1->getTitle().find(" All Day"), std::string::npos);
  // Picking a day in the calendar loads that day's availability; the frame is not set up again.
  frame->MonthCalendar_DisplayDate->setSelectedDate(day(0));
  EXPECT_FALSE(frame->getVansDayInfo().allVansAvailable());
  EXPECT_FALSE(frame->Panel_NotAllVansAvailable->isHidden());
  // No single van is chosen, so one van that is off is enough to show the label.
  EXPECT_FALSE(frame->Frame_JobInfo1->Label_VanNotAvailable->isHidden());
  // One van that works that day.
  select(frame->ComboBox_Vans, "Blue van");
  // With a van chosen, its own availability counts and the others' no longer do.
  EXPECT_TRUE(frame->Frame_JobInfo1->Label_VanNotAvailable->isHidden());
}

}  // namespace
