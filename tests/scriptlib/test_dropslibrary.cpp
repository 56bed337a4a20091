// The drops table on the demo database: the lookups of a drop, its options in their sort order,
// its items as floats and as the drop editor's rows, and an item's drops oldest first.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "scriptfixture.h"
#include "scriptgrids.h"
#include "support/testdatabase.h"

namespace {

class DropsTable : public scriptTest::ScriptLibraryTest {
 protected:
  // gridText is a Lua function that has to be defined in the script state before grid() can call
  // it.
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    ASSERT_TRUE(runScriptText(scriptTest::gridTextFunction));
  }
  // Changes the data straight through the module, so a test's preparation does not depend on the
  // script functions it tests.
  void exec(const std::string& sql) { db.module().RunExecQuery(sql); }
  // -1 means that the query gave no value.
  int number(const std::string& sql) { return static_cast<int>(db.module().selectInteger(sql).value_or(-1)); }
  std::string grid(const std::string& expression) { return eval("gridText(" + expression + ")"); }

  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

// Demo drop 101: address 2, van 1 in the Morning slot, "Side gate, ring first".
TEST_F(DropsTable, LookupsOfADropAndOfNone) {
  // The contact is looked up, not written in as a number, so the expected value follows the demo
  // data.
  const std::string contact = std::to_string(number("select fkContactId from addresses where AddressId=2"));
  // Demo dates move with the calendar: this drop lies four days before today.
  const std::string date = fromQ(QDate::currentDate().addDays(-4).toString("yyyy-MM-dd"));
  struct Case {
    const char* call;
    std::string found;
    const char* none;
  } cases[] = {
      {"getDropAddressID", "integer:2", "integer:-1"},
      {"getDropContactID", "integer:" + contact, "integer:-1"},
      {"getDropDate", "string:" + date, "string:1980-01-01"},
      {"getDropVanID", "integer:1", "integer:-1"},
      {"getDropVanName", "string:Blue van", "string:"},
      {"getDropTimeSlotID", "integer:2", "integer:-1"},
      {"getDropTimeSlotName", "string:Morning", "string:"},
      {"getDropInstructions", "string:Side gate, ring first", "string:"},
  };
  // Each function is asked for a drop that exists and for one that does not. The missing one gives
  // -1 or an empty text, and for the date 1980-01-01, so callers never get nil.
  for (const Case& c : cases) {
    EXPECT_EQ(eval(std::string("drops.") + c.call + "(101)"), c.found) << c.call;
    EXPECT_EQ(eval(std::string("drops.") + c.call + "(9999)"), c.none) << c.call;
  }
  // The list functions return an empty table for an unknown id; taking # of a nil would give an
  // error instead of 0.
  for (const char* list : {"getDropOptions", "getDropItemIDs", "getDropItemsData", "getItemDropIDs"})
    EXPECT_EQ(eval(std::string("#drops.") + list + "(9999)"), "integer:0") << list;
  EXPECT_TRUE(raisesArgumentError("drops.getDropDate('x')", "#1 to 'getDropDate'"));
}

TEST_F(DropsTable, OptionsComeInTheirSortOrder) {
  // Sort order 0 puts Call ahead first; by name it would be first too, so Stairs is moved last.
  exec("update DropOptions set SortOrder = 0 where DropOptionId = 3");
  // With option 3 at 0 and option 2 at 9, option 1 falls between them, so the expected order is 3,
  // 1, 2.
  exec("update DropOptions set SortOrder = 9 where DropOptionId = 2");
  // Links from the demo data would add to the list, so they go first.
  exec("delete from DropOptionsLinks where fkDropId = 104");
  // The links are inserted as 2, 3, 1, which is neither the sort order nor the id order, so the
  // right answer cannot come about by chance.
  for (int option : {2, 3, 1}) exec("insert into DropOptionsLinks (fkDropId, fkDropOptionId) values (104, " + std::to_string(option) + ")");
  // There are three options, not four: the comma in "Stairs, no lift" belongs to its name.
  EXPECT_EQ(grid("drops.getDropOptions(104)"), "string:Call ahead,Two-person lift,Stairs, no lift");
  EXPECT_EQ(grid("drops.getDropOptions(105)"), "string:");
}

TEST_F(DropsTable, ItemsAsFloatIdsAndAsRows) {
  // Lua writes a float with its decimal part, so the ids show as 4.0 and 8.0.
  EXPECT_EQ(grid("drops.getDropItemIDs(104)"), "string:4.0,8.0");
  EXPECT_EQ(eval("math.type(drops.getDropItemIDs(104)[1])"), "string:float");
  // A float id is taken as an integer by another function.
  EXPECT_EQ(grid("drops.getItemDropIDs(drops.getDropItemIDs(101)[1])"), "string:101.0,103.0");
  EXPECT_EQ(eval("drops.getDropVanID(drops.getItemDropIDs(7)[2])"), "integer:1");

  // Kept only to print the whole grid when one of the checks below fails.
  const std::string rows = grid("drops.getDropItemsData(104)");
  EXPECT_EQ(eval("#drops.getDropItemsData(104)"), "integer:2");
  for (int row : {1, 2})
    EXPECT_EQ(eval("#drops.getDropItemsData(104)[" + std::to_string(row) + "]"), "integer:12") << rows;
  // delivery, ItemId, then the item's number and name; bits as True and False.
  EXPECT_EQ(eval("drops.getDropItemsData(104)[1][1]"), "string:True") << rows;
  EXPECT_EQ(eval("drops.getDropItemsData(104)[1][2]"), "string:4") << rows;
  EXPECT_EQ(eval("drops.getDropItemsData(104)[2][2]"), "string:8") << rows;
  // The item number is read from the database, so the check follows the demo data.
  EXPECT_EQ(eval("drops.getDropItemsData(104)[2][3]"),
            "string:" + std::to_string(number("select ItemNumber from items where ItemId=8")));
  // The values of these two flags are left open; only their form as True or False is checked.
  for (int cell : {11, 12}) {
    const std::string flag = eval("drops.getDropItemsData(104)[1][" + std::to_string(cell) + "]");
    EXPECT_TRUE(flag == "string:True" || flag == "string:False") << cell << ": " << flag;
  }
  EXPECT_EQ(grid("drops.getDropItemsData(105)"), "string:");
}

TEST_F(DropsTable, AnItemsDropsOldestFirst) {
  // The later day is inserted first and so gets the lower DropId. Sorting by id would then give
  // the wrong order, which is what separates it from sorting by date.
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions) values "
       "('2024-05-02', 1, 2, 2, 'later day'), ('2024-05-01', 1, 2, 2, 'earlier day')");
  const int later = number("select DropId from drops where DropInstructions = 'later day'");
  const int earlier = number("select DropId from drops where DropInstructions = 'earlier day'");
  // Makes sure that the ids really run against the dates; otherwise the last check would prove
  // nothing.
  ASSERT_LT(later, earlier);
  // One link is a delivery and the other is not, and both must be listed.
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (" + std::to_string(later) + ", 5, 0), (" +
       std::to_string(earlier) + ", 5, 1)");
  EXPECT_EQ(grid("drops.getItemDropIDs(5)"), "string:" + std::to_string(earlier) + ".0," + std::to_string(later) + ".0");
}

}  // namespace
