// The drops of a list and their totals, read from real data sets of drops stored in a database
// made by the creation code.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "drops/droprecords.h"
#include "drops/jobinfo.h"
#include "drops/vanavailability.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/topbar.h"
#include "values/currencytext.h"

namespace {

using testsupport::control;

// Goes through DataModule_SQLServer, while selectDrop and the address insert use mainDatabase();
// the tests need both to reach the same database, since a drop written here is read back there.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The columns of the diary's drops query for one drop.
void selectDrop(DataSet& ds, int dropId) {
  // A drop comes back only if its van, slot, address and contact rows exist, because those are
  // inner joins; the contact type is a left join, so a contact without one still gives a row.
  // ASSERT_TRUE leaves this helper alone, and the calling test runs on.
  ASSERT_TRUE(mainDatabase().selectRow(
      ds,
      "select d.DropId, d.DropDate, s.DropSlotName, a.calc_FullName, a.CompanyName, a.address, a.PostCode, "
      "t.ContactTypeName, d.DropOptionsText, v.VanName, d.calc_dropRevenue, d.calc_deliveryCount, "
      "d.calc_deliveryWeight, d.calc_collectionCount, d.calc_collectionWeight, d.DropFlagged "
      "from drops d inner join vans v on v.VanId=d.fkVanId inner join DropSlots s on s.DropSlotId=d.fkDropSlotId "
      "inner join addresses a on a.AddressId=d.fkDropAddressId inner join contacts c on c.ContactId=a.fkContactId "
      "left join ContactTypes t on t.ContactTypeId=c.fkContactTypeId where d.DropId=?",
      {db::Value(dropId)}));
}

// GoogleTest builds a new fixture object for each test, so every test gets its own TestDatabase
// and can use fixed drop ids such as 7, 3 and 9.
class DropRecordsTest : public ::testing::Test {
 protected:
  // Revenue and weights are passed as text and pasted into the SQL, so "0.10" reaches the database
  // as written and never goes through a double. Collection figures come before delivery figures
  // here, the reverse of selectDrop's column order.
  void addDrop(int id, const std::string& name, const std::string& company, const std::string& revenue,
               int colCount, const std::string& colWeight, int delCount, const std::string& delWeight, bool flagged) {
    mainDatabase().RunExecQuery(
        "insert into addresses (fkContactId, calc_FullName, CompanyName, address, PostCode) values (1, ?, ?, ?, ?)",
        {db::Value(name), db::Value(company), db::Value("1 High St\r\nThornby\r\n"), db::Value("QX1 1AA")});
    // Has to be read before the drop is inserted, while the address is still the latest insert.
    const int address = static_cast<int>(mainDatabase().lastInsertId());
    exec("insert into drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropOptionsText, "
         "calc_dropRevenue, calc_collectionCount, calc_collectionWeight, calc_deliveryCount, calc_deliveryWeight, "
         "DropFlagged) values (" +
         std::to_string(id) + ", '2025-06-12', 1, 1, " + std::to_string(address) + ", 'Call ahead', " + revenue +
         ", " + std::to_string(colCount) + ", " + colWeight + ", " + std::to_string(delCount) + ", " + delWeight +
         ", " + (flagged ? "1" : "0") + ")");
  }
  // Declared before db, so it is constructed first and destroyed last.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
};

TEST_F(DropRecordsTest, AnEmptyList) {
  DropRecords records;
  EXPECT_EQ(records.count(), 0);
  // With no records the text is "0", which still makes a valid SQL "in (...)" list where an empty
  // text would not.
  EXPECT_EQ(records.getIdsText(), "0");
  EXPECT_EQ(records.findDropIndex(7), -1);
  EXPECT_EQ(records.getCollectionItemsTotal() + records.getDeliveryItemsTotal(), 0);
  EXPECT_TRUE(records.getCollectionWeightTotal().isZero());
  EXPECT_TRUE(records.getDeliveryWeightTotal().isZero());
  EXPECT_TRUE(records.getRevenueTotal().isZero());
}

TEST_F(DropRecordsTest, RecordsAndExactTotalsFromTheRows) {
  addDrop(7, "Ann Lee", "Lee Ltd", "0.10", 2, "12.25", 1, "3.5", true);
  addDrop(3, "Ann Lee", "", "0.20", 1, "0.75", 0, "0", false);
  addDrop(9, "", "Lee Ltd", "0", 0, "0", 4, "1", false);
  DropRecords records;
  // Drop 7 is added twice on purpose: the list keeps duplicates in the order added, and the totals
  // below count them twice.
  for (int id : {7, 3, 7}) {
    DataSet ds;
    selectDrop(ds, id);
    records.addFromDataSet(ds);
  }
  EXPECT_EQ(records.count(), 3);
  EXPECT_EQ(records.getIdsText(), "7,3,7");
  // Drop 7 sits at positions 0 and 2, and the first one is returned.
  EXPECT_EQ(records.findDropIndex(7), 0);
  EXPECT_EQ(records.findDropIndex(3), 1);
  EXPECT_EQ(records.findDropIndex(9), -1);

  const dropRecord_t& first = records.getRecord(0);
  EXPECT_EQ(first.displayName, "Ann Lee (Lee Ltd)");
  // The stored address has CR LF line ends and a trailing one; the lines are joined with ", " and
  // the empty last line adds nothing.
  EXPECT_EQ(first.addressLine, "1 High St, Thornby");
  EXPECT_EQ(first.postCode, "QX1 1AA");
  EXPECT_EQ(first.dropSlotName, "All day");
  EXPECT_EQ(first.vanName, "Van 1");
  EXPECT_EQ(first.dropOptionsText, "Call ahead");
  EXPECT_EQ(first.dropDate, DateTime(2025, 6, 12));
  EXPECT_TRUE(first.dropFlagged);
  // Raw values count ten-thousandths, so 12.25 is 122500.
  EXPECT_EQ(first.collectionWeight, Currency::fromRaw(122500));
  EXPECT_EQ(records.getRecord(1).displayName, "Ann Lee");
  EXPECT_FALSE(records.getRecord(1).dropFlagged);

  // 0.10 + 0.20 + 0.10 exactly.
  EXPECT_EQ(records.getRevenueTotal(), Currency::fromRaw(4000));
  // Collected items are 2 + 1 + 2 and delivered items 1 + 0 + 1.
  EXPECT_EQ(records.getCollectionItemsTotal(), 5);
  EXPECT_EQ(records.getDeliveryItemsTotal(), 2);
  // 12.25 + 0.75 + 12.25 = 25.25, and for deliveries 3.5 + 0 + 3.5 = 7.
  EXPECT_EQ(records.getCollectionWeightTotal(), Currency::fromRaw(252500));
  EXPECT_EQ(records.getDeliveryWeightTotal(), Currency::fromRaw(70000));

  DropRecords two;
  for (int id : {7, 3}) {
    DataSet ds;
    selectDrop(ds, id);
    two.addFromDataSet(ds);
  }
  EXPECT_EQ(formatCurrencyPlain(two.getRevenueTotal()), "0.30");
  // 0.10 + 0.20 in binary doubles is slightly more than 0.30; the raw comparison would show such a
  // leftover even where the two-decimal text hides it.
  EXPECT_EQ(two.getRevenueTotal(), Currency::fromRaw(3000));

  DataSet ds;
  selectDrop(ds, 9);
  DropRecords company;
  company.addFromDataSet(ds);
  // With no full name the company stands alone, without brackets.
  EXPECT_EQ(company.getRecord(0).displayName, "Lee Ltd");
}

}  // namespace
