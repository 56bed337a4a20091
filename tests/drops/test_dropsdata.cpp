// Drop lookups, stored totals, the drops of items and the drop history, on real databases made
// by the creation code; and the item editor's save and item deletion keeping the totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "drops/dropsdata.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsfixture.h"
#include "operators/operator.h"
#include "platform/outputsink.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/identity.h"

namespace {

// Setup statements go through DataModule_SQLServer and the checks mostly through mainDatabase();
// both must reach the database that the fixture made.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

using testsupport::TraceCounter;

// Money and weights are held as two-decimal text, so a comparison checks the figures as they are
// displayed and a failure is easy to read.
struct Totals {
  std::string revenue;
  int collectionCount;
  std::string collectionWeight;
  int deliveryCount;
  std::string deliveryWeight;
  bool operator==(const Totals&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup and prints both sides of a failed
// comparison with it, so it must stay in the same namespace as Totals.
std::ostream& operator<<(std::ostream& out, const Totals& t) {
  return out << t.revenue << " / " << t.collectionCount << " " << t.collectionWeight << " / " << t.deliveryCount << " "
             << t.deliveryWeight;
}

Totals totals(int dropId) {
  DataSet ds;
  EXPECT_TRUE(mainDatabase().selectRow(ds,
                                       "select calc_dropRevenue, calc_collectionCount, calc_collectionWeight, "
                                       "calc_deliveryCount, calc_deliveryWeight from drops where DropId=?",
                                       {db::Value(dropId)}));
  // EXPECT_TRUE does not stop the helper, so a missing drop returns values that no real drop has,
  // and the caller's comparison fails without a field being read from an empty set.
  if (ds.eof()) return {"none", -1, "", -1, ""};
  return {formatCurrencyPlain(ds.field(0).asCurrency()), ds.field(1).asInteger(),
          formatCurrencyPlain(ds.field(2).asCurrency()), ds.field(3).asInteger(),
          formatCurrencyPlain(ds.field(4).asCurrency())};
}

// Reference rows: van 1, slot 1 and the placeholder address 1 (contact 1).
class DropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, because the number() calls below query this database.
    db = std::make_unique<testsupport::TestDatabase>();
    // Leaves no operator logged in; the history test relies on this when it expects operator id
    // -1.
    currentOperator.reset();
    // The ids are looked up, so addItem refers to rows that exist whatever their numbers are.
    type = number("select min(WeightId) from weights");
    status = number("select min(ItemStatusId) from ItemStatus");
    location = number("select min(LocationId) from ItemLocations");
  }
  void TearDown() override { db.reset(); }

  // Returns -1 both for a failed query and for one without rows, so a test cannot tell these apart
  // from a stored -1.
  static int number(const std::string& sql) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return -1;
    return ds.field(0).asInteger();
  }

  // The instructions are bound as a parameter, so a text with an apostrophe needs no quoting. The
  // stored totals are not set here.
  int addDrop(const std::string& instructions = "") {
    mainDatabase().RunExecQuery(
        "insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions) values "
        "('2025-03-14', 1, 1, 1, ?)",
        {db::Value(instructions)});
    return static_cast<int>(mainDatabase().lastInsertId());
  }

  // The counter is raised before use, so numbers run 90001, 90002 and so on, and no two items of a
  // test share one. Weight and price are pasted in as SQL literals.
  int addItem(const std::string& weight, const std::string& price) {
    exec("insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId, ItemWeight, LastInvoiceSalePrice) "
         "values (" + std::to_string(90000 + ++items) + ", " + std::to_string(type) + ", " + std::to_string(status) +
         ", " + std::to_string(location) + ", " + weight + ", " + price + ")");
    return static_cast<int>(mainDatabase().lastInsertId());
  }

  // Links through the stored procedure with bound values. Tests then call the recalculation
  // themselves before they read the totals.
  static void link(int dropId, int itemId, bool delivery) {
    mainDatabase().RunExecQuery("EXEC sp_drops_addItemToDrop @itemId=?,  @dropId=?,  @delivery=?",
                                {db::Value(itemId), db::Value(dropId), db::Value(delivery)});
  }

  std::unique_ptr<testsupport::TestDatabase> db;
  int type = 0, status = 0, location = 0, items = 0;
};

TEST_F(DropsTest, TotalsCountLinksWeightsAndRevenue) {
  const int drop = addDrop();
  const int both = addItem("10.5", "25");      // collected and delivered on the same drop
  const int collected = addItem("1.004", "7.5");  // its sale price counts too
  const int another = addItem("1.004", "0");
  link(drop, both, false);
  link(drop, both, true);
  link(drop, collected, false);
  link(drop, another, false);
  // The item linked both ways brings in its price twice: 25 + 25 + 7.5 + 0 = 57.50. Collected
  // weight is 10.5 + 1.004 + 1.004 = 12.508, stored as 12.51; rounding each item first would give
  // 12.50.
  recalculateDropTotals(drop);
  // The weights are summed, then written with two decimals: 1.004 + 1.004 + 10.5 gives 12.51.
  EXPECT_EQ(totals(drop), (Totals{"57.50", 3, "12.51", 1, "10.50"}));

  // A drop with no links gets zeros; an id that names no drop writes nothing.
  const int empty = addDrop();
  // Plants wrong figures, so the zeros expected below must have been written and cannot just be
  // the initial values.
  exec("update drops set calc_dropRevenue=9, calc_collectionCount=9, calc_deliveryWeight=9 where DropId=" +
       std::to_string(empty));
  recalculateDropTotals(empty);
  EXPECT_EQ(totals(empty), (Totals{"0.00", 0, "0.00", 0, "0.00"}));
  recalculateDropTotals(9999);
  // Still the two drops added above: the unknown id created no row.
  EXPECT_EQ(number("select count(*) from drops"), 2);
}

TEST_F(DropsTest, TwoItemsOfAKiloAndFourGramsStoreTwoPointZeroOne) {
  const int drop = addDrop();
  link(drop, addItem("1.004", "0"), true);
  link(drop, addItem("1.004", "0"), true);
  // 1.004 + 1.004 = 2.008, which rounds to 2.01; rounding each weight first would give 2.00.
  recalculateDropTotals(drop);
  EXPECT_EQ(totals(drop), (Totals{"0.00", 0, "0.00", 2, "2.01"}));
}

TEST_F(DropsTest, AnItemOnTwoDropsRecomputesBoth) {
  const int first = addDrop(), second = addDrop(), other = addDrop();
  const int item = addItem("4", "12");
  link(first, item, false);
  link(second, item, true);
  link(other, addItem("3", "1"), false);
  // The other drop has one collected item, so 7 is a wrong count that any recalculation would
  // replace. Finding it unchanged shows that the drop was not touched.
  exec("update drops set calc_collectionCount=7 where DropId=" + std::to_string(other));
  recalculateItemDropsTotals(item);
  // The item's price counts in full on both drops, on the collecting one as well as on the
  // delivering one.
  EXPECT_EQ(totals(first), (Totals{"12.00", 1, "4.00", 0, "0.00"}));
  EXPECT_EQ(totals(second), (Totals{"12.00", 0, "0.00", 1, "4.00"}));
  EXPECT_EQ(totals(other).collectionCount, 7) << "a drop without the item is left alone";
}

TEST_F(DropsTest, LookupsWithADropAndWithout) {
  // Sets the slot's name here, so the lookup below does not depend on the name the creation code
  // gave it.
  exec("update DropSlots set DropSlotName='All day' where DropSlotId=1");
  const int drop = addDrop("Ring the bell twice; it's round the back");
  EXPECT_EQ(lookupDropAddressId(drop), 1);
  EXPECT_EQ(lookupDropContactId(drop), 1);
  EXPECT_EQ(dateToIsoText(lookupDropDate(drop)), "2025-03-14");
  EXPECT_EQ(lookupDropVanId(drop), 1);
  EXPECT_EQ(lookupDropVanName(drop), "Van 1");
  EXPECT_EQ(lookupDropTimeSlotId(drop), 1);
  EXPECT_EQ(lookupDropTimeSlotName(drop), "All day");
  EXPECT_EQ(lookupDropInstructions(drop), "Ring the bell twice; it's round the back");

  // No drop has this id. Number lookups then answer -1, text lookups an empty text and the date
  // lookup the empty date; callers have to test for these, as no error is raised.
  const int missing = drop + 100;
  EXPECT_EQ(lookupDropAddressId(missing), -1);
  EXPECT_EQ(lookupDropContactId(missing), -1);
  EXPECT_EQ(lookupDropDate(missing), DateTime::emptyDate());
  EXPECT_EQ(lookupDropVanId(missing), -1);
  EXPECT_EQ(lookupDropVanName(missing), "");
  EXPECT_EQ(lookupDropTimeSlotId(missing), -1);
  EXPECT_EQ(lookupDropTimeSlotName(missing), "");
  EXPECT_EQ(lookupDropInstructions(missing), "");
}

TEST_F(DropsTest, DropIdsForItemsGivesEachDropOnce) {
  const int first = addDrop(), second = addDrop();
  // A drop without items, which must not turn up in the result.
  addDrop();
  // Item a is on the first drop, b on both and c on none. The first drop is therefore reached
  // twice but may be listed once.
  const int a = addItem("1", "1"), b = addItem("1", "1"), c = addItem("1", "1");
  link(first, a, false);
  link(first, b, true);
  link(second, b, false);
  IntsList items, drops;
  // A leftover value: the function must clear the output list, even when there are no items to
  // look up.
  drops.add(77);
  {
    TraceCounter trace;
    getDropIdsForItems(drops, items);
    EXPECT_EQ(drops.count(), 0);
    EXPECT_EQ(trace.count("ItemDropLinks"), 0) << "no item, no statement";
  }
  items.add(a);
  items.add(b);
  items.add(c);
  getDropIdsForItems(drops, items);
  std::vector<int32_t> found = drops.values;
  // Sorted before comparing, so the test does not depend on the order in which the ids are
  // returned.
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<int32_t>{first, second}));
}

TEST_F(DropsTest, HistoryReadsBackAsWrittenInOrder) {
  const int drop = addDrop();
  // Mixes double quotes, apostrophes, a bare LF and a CR LF, so any loss in quoting or line-end
  // conversion shows when the text is read back.
  const std::string data = "Checked \"Two-man lift\"\nIt's heavy\r\nand 'awkward'";
  addDropHistory(drop, "Created drop", "");
  addDropHistory(drop, "Set drop option", data);
  addDropHistory(drop, "Edited drop", "");
  EXPECT_EQ(number("select count(*) from Log_DropHistory where fkEditedByOperatorId=-1"), 3);
  // Events stamped in one instant still come back in the order they were written.
  exec("update Log_DropHistory set EditedDate='2025-03-14 10:00:00'");
  DataSet ds;
  ASSERT_TRUE(mainDatabase().RunSelectQuery(ds, "EXEC sp_DropHistory_getDropHistory @dropId=" + std::to_string(drop)));
  std::vector<std::string> types;
  for (; !ds.eof(); ds.next()) {
    types.push_back(ds.fieldByName("EventType").asString());
    // No operator row belongs to id -1, yet the events are still listed, with an empty name.
    EXPECT_EQ(ds.fieldByName("OperatorName").asString(), "");
    if (types.back() == "Set drop option") {
      EXPECT_EQ(ds.fieldByName("EventData").asString(), data);
    }
  }
  EXPECT_EQ(types, (std::vector<std::string>{"Created drop", "Set drop option", "Edited drop"}));
}

TEST_F(DropsTest, OptionLinksAndTheNewDropsTag) {
  const int drop = addDrop();
  exec("update drops set DropGUID='{5A0C7E52-1B3D-4F60-9A2E-7C1D2B3E4F50}' where DropId=" + std::to_string(drop));
  DataSet ds;
  ASSERT_TRUE(mainDatabase().RunSelectQuery(
      ds, "EXEC sp_drops_selectDropIdForGUID @dropGUID='{5A0C7E52-1B3D-4F60-9A2E-7C1D2B3E4F50}'"));
  ASSERT_FALSE(ds.eof());
  EXPECT_EQ(ds.field(0).asInteger(), drop);
  // An unknown tag is not an error: the query succeeds and returns no row.
  ASSERT_TRUE(mainDatabase().RunSelectQuery(ds, "EXEC sp_drops_selectDropIdForGUID @dropGUID='{none}'"));
  EXPECT_TRUE(ds.eof());

  exec("insert into DropOptions (DropOptionName) values ('Call ahead')");
  // Read directly after the insert, while the option is still the latest row added.
  const std::string option = std::to_string(mainDatabase().lastInsertId());
  // The editor sends the option id as a quoted text.
  exec("EXEC sp_drops_addDropOptionLink @dropOptionId='" + option + "',  @dropId=" + std::to_string(drop));
  EXPECT_EQ(number("select fkDropOptionId from DropOptionsLinks where fkDropId=" + std::to_string(drop)),
            std::stoi(option));
}

// ---- the items' hook ----

class DropTotalsWiringTest : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, as the statements below need its database and demo item.
    ItemsTest::SetUp();
    installDropTotalsHook();
    // Demo item 1000 (id 2) collected on one drop and delivered on another.
    itemsTest::exec("insert into drops (DropId, fkVanId, fkDropSlotId, fkDropAddressId) values (60, 1, 1, 2)");
    itemsTest::exec("insert into drops (DropId, fkVanId, fkDropSlotId, fkDropAddressId) values (61, 1, 1, 2)");
    itemsTest::exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (60, 2, 0)");
    itemsTest::exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (61, 2, 1)");
    itemsTest::exec("update items set ItemWeight=20 where ItemId=2");
    // The links and the weight were written by plain SQL, so the totals are brought up to date by
    // hand to give the tests a correct starting point.
    recalculateDropTotals(60);
    recalculateDropTotals(61);
  }
};

TEST_F(DropTotalsWiringTest, SavingANewWeightUpdatesBothDrops) {
  // Checks the starting weight, so that the 35.00 below is known to be a change made by the save.
  ASSERT_EQ(totals(60).collectionWeight, "20.00");
  TForm_EditItem editor;
  ASSERT_TRUE(editor.loadItem(2, false));
  testsupport::typeText(editor, "DBEdit_ItemWeight", "35");
  ASSERT_TRUE(editor.saveItem());
  // One item feeds two drops and two different columns: collected weight on drop 60 and delivered
  // weight on drop 61.
  EXPECT_EQ(totals(60).collectionWeight, "35.00");
  EXPECT_EQ(totals(61).deliveryWeight, "35.00");
}

TEST_F(DropTotalsWiringTest, DeletingAnItemTakesItOutOfTheDrops) {
  ASSERT_EQ(totals(61).deliveryCount, 1);
  EXPECT_TRUE(deleteItem(2, false, true));
  // Each drop had this one item, so after the deletion all five figures fall to zero.
  EXPECT_EQ(totals(60), (Totals{"0.00", 0, "0.00", 0, "0.00"}));
  EXPECT_EQ(totals(61), (Totals{"0.00", 0, "0.00", 0, "0.00"}));
}

}  // namespace

namespace {

// Joins every column of a row into one text. The fixed order by DropId lets two snapshots be
// compared row by row.
std::vector<std::string> dropRows() {
  std::vector<std::string> rows;
  DataSet ds;
  EXPECT_TRUE(mainDatabase().RunSelectQuery(ds, "select * from drops order by DropId"));
  for (; !ds.eof(); ds.next()) {
    std::string row;
    for (int i = 0; i < ds.fieldCount(); ++i) row += ds.field(i).asString() + "|";
    rows.push_back(row);
  }
  return rows;
}

TEST(DemoDrops, StoredTotalsAgreeWithTheLinks) {
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  const std::vector<std::string> before = dropRows();
  // Makes sure that there are rows to compare; two empty snapshots would be equal and prove
  // nothing.
  ASSERT_GE(before.size(), 7u);
  for (int id : mainDatabase().selectIds("select DropId from drops")) recalculateDropTotals(id);
  // Recalculating must give back what the demo data already holds. The snapshot covers whole rows,
  // so a change to any other column of a drop would fail here too.
  EXPECT_EQ(dropRows(), before);
  EXPECT_EQ(totals(101), (Totals{"0.00", 2, "43.00", 0, "0.00"}));
  EXPECT_EQ(totals(104), (Totals{"0.00", 0, "0.00", 2, "73.50"}));
  // The drops lie around the day the database was made, most of them after it.
  EXPECT_EQ(mainDatabase().selectInteger("select count(*) from drops where DropDate > GETDATE()").value_or(0), 5);
}

}  // namespace
