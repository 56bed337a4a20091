// Van availability of a day and the van and slot procedures it reads, on real databases made by
// the creation code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "drops/vansdayinfo.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// Vans are in use unless the last argument says otherwise. The returned id is that of the insert
// just made.
int addVan(const std::string& name, bool byDefault, bool disabled = false) {
  mainDatabase().RunExecQuery("insert into vans (VanName, AvailableByDefault, disabled) values (?, ?, ?)",
                              {db::Value(name), db::Value(byDefault), db::Value(disabled)});
  return static_cast<int>(mainDatabase().lastInsertId());
}

class VansDayInfoTest : public ::testing::Test {
 protected:
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  const DateTime day{2025, 6, 12};
};

// Each case adds one van and checks it for 12 June. An override for that day beats the default in
// both directions, while a row for 13 June must have no effect: a default of true with override 0
// on the 13th still gives true.
TEST_F(VansDayInfoTest, DefaultAndTheDaysOverride) {
  enum Row { None, OnDay, OtherDay };
  struct Case {
    bool byDefault;
    Row row;
    bool overrideValue;
    bool expected;
  };
  // The override value has no meaning in the cases with no row.
  const std::vector<Case> cases = {
      {true, None, false, true},      {false, None, false, false},   {true, OnDay, false, false},
      {true, OnDay, true, true},      {false, OnDay, true, true},    {false, OnDay, false, false},
      {true, OtherDay, false, true},  {false, OtherDay, true, false},
  };
  // With a single van in use, allVansAvailable must give the same answer as isVanAvailable for
  // that van.
  exec("update vans set disabled=1");  // only the case's van is in use
  for (const Case& c : cases) {
    const int van = addVan("Case van", c.byDefault);
    if (c.row != None)
      exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('" +
           std::string(c.row == OnDay ? "2025-06-12" : "2025-06-13") + "'," + std::to_string(van) + "," +
           (c.overrideValue ? "1" : "0") + ")");
    VansDayInfo info;
    info.load(day);
    SCOPED_TRACE("default " + std::to_string(c.byDefault) + ", row " + std::to_string(c.row) + ", override " +
                 std::to_string(c.overrideValue));
    EXPECT_EQ(info.isVanAvailable(van), c.expected);
    EXPECT_EQ(info.allVansAvailable(), c.expected);
    // Clears up for the next case. If this case's van stayed in use, it would count in the next
    // allVansAvailable and could turn an expected true into false.
    exec("delete from AvailableVans");
    exec("update vans set disabled=1");
  }
}

TEST_F(VansDayInfoTest, DisabledAndUnknownVansAreNotAvailable) {
  const int disabled = addVan("Old van", true, true);
  // The override says available, so a false answer for this van can only come from its being
  // disabled.
  exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('2025-06-12'," +
       std::to_string(disabled) + ",1)");
  VansDayInfo info;
  info.load(day);
  EXPECT_TRUE(info.isVanAvailable(1));
  EXPECT_FALSE(info.isVanAvailable(disabled));
  EXPECT_FALSE(info.isVanAvailable(999));
  // The id -1 is treated like any other unknown id here, not as a request for all vans.
  EXPECT_FALSE(info.isVanAvailable(-1));
  EXPECT_TRUE(info.allVansAvailable());  // the disabled van's row does not count
  ASSERT_EQ(info.vans().size(), 1u);
}

TEST_F(VansDayInfoTest, NoVansInUse) {
  exec("update vans set disabled=1");
  VansDayInfo info;
  info.load(day);
  // With no vans in the list none is unavailable, so the answer is true even though every single
  // van is refused below. A true result therefore does not prove that there is a van to use.
  EXPECT_TRUE(info.allVansAvailable());
  for (int id : {-1, 0, 1, 2})
    EXPECT_FALSE(info.isVanAvailable(id)) << id;
}

TEST_F(VansDayInfoTest, VanAndSlotProcedures) {
  const int zed = addVan("Zed van", true);
  // Added last but first by name, so the lists below show that the procedure sorts by name and not
  // by id.
  const int old = addVan("Alpha old", false, true);
  exec("update vans set MaxItems=7, VanNotes='Tail lift' where VanId=" + std::to_string(old));
  exec("insert into DropSlots (DropSlotName, disabled, SortOrder) values ('Morning', 0, 2)");
  exec("insert into DropSlots (DropSlotName, disabled, SortOrder) values ('Evening', 1, 3)");

  // Collects the van names in the order the procedure returns them, since the order is part of
  // what is checked.
  auto names = [](const std::string& sql) {
    std::vector<std::string> out;
    DataSet ds;
    EXPECT_TRUE(mainDatabase().RunSelectQuery(ds, sql));
    for (; !ds.eof(); ds.next()) out.push_back(ds.fieldByName("VanName").asString());
    return out;
  };
  EXPECT_EQ(names("EXEC sp_vans_selectVans @excludeDisabled=1"), (std::vector<std::string>{"Van 1", "Zed van"}));
  EXPECT_EQ(names("EXEC sp_vans_selectVans @excludeDisabled=0"),
            (std::vector<std::string>{"Alpha old", "Van 1", "Zed van"}));

  DataSet ds;
  // This van is disabled, so the row is asked for with excludeDisabled=0.
  ASSERT_TRUE(mainDatabase().selectRow(
      ds, "EXEC sp_vans_selectVans @excludeDisabled=0, @vanId=" + std::to_string(old)));
  // Looks each column up by name, so a column that is renamed or dropped from the procedure fails
  // here with its name in the message.
  for (const char* column : {"VanId", "VanName", "disabled", "AvailableByDefault", "MaxItems", "MaxWeight",
                             "MaxDrops", "VanNotes"})
    EXPECT_NO_THROW(ds.fieldByName(column)) << column;
  EXPECT_TRUE(ds.fieldByName("disabled").asBoolean());
  EXPECT_EQ(ds.fieldByName("VanNotes").asString(), "Tail lift");
  ds.close();

  // The one-van row is posted back by an editor.
  RecordEditor editor(mainDatabase().openSession(), "vans", "VanId");
  // The row comes from a procedure, so the editor relies on the table and key column it was given
  // to know where to post the change.
  ASSERT_TRUE(editor.openQuery("EXEC sp_vans_selectVans @excludeDisabled=0,  @vanId=" + std::to_string(zed)));
  editor.setValue("MaxDrops", db::Value(9));
  editor.post();
  // Reads the table with a separate query, so the check does not depend on values held by the
  // editor.
  EXPECT_EQ(mainDatabase().selectInteger("select MaxDrops from vans where VanId=?", {db::Value(zed)}), 9);

  ASSERT_TRUE(mainDatabase().selectRow(ds, "EXEC sp_DropSlots_selectDropSlotName @dropSlotId=1"));
  EXPECT_EQ(ds.fieldByName("DropSlotName").asString(), "All day");
  ds.close();
  // For an unknown slot selectRow returns false, which is how a missing name is told from a found
  // one.
  EXPECT_FALSE(mainDatabase().selectRow(ds, "EXEC sp_DropSlots_selectDropSlotName @dropSlotId=99"));
  ds.close();
  ASSERT_TRUE(mainDatabase().selectRow(ds, "EXEC sp_DropSlots_selectDropSlotsCount"));
  // "All day" and "Morning" are counted, the disabled "Evening" is not.
  EXPECT_EQ(ds.fieldByName("DropSlotsCount").asInteger(), 2);
}

}  // namespace
