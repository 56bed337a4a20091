// Statements whose meaning a server engine would give differently if left to itself: bound texts
// meeting text columns, LIKE, texts meeting numbers, date arithmetic, joined updates, empty
// lists, bits, money and the names of columns. Each engine must give the same rows.
#include <gtest/gtest.h>

#include "core/datamodule_sqlserver.h"
#include "support/testdatabase.h"

namespace {

// Two contacts with an address each, four items of contact 7 and 8, a disabled van.
class EnginesAgreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = db.module();
    for (const char* sql : {
             "insert into contacts (ContactId, ContactNumber) values (7, 501)",
             "insert into contacts (ContactId, ContactNumber) values (8, 502)",
             "insert into addresses (AddressId, fkContactId, surname) values (70, 7, 'Smith')",
             "insert into addresses (AddressId, fkContactId, surname) values (80, 8, N'élan')",
             "insert into vans (VanId, VanName, disabled) values (5, 'Off', 1)",
         })
      m.RunExecQuery(sql);
    // number, status (2 is discarded), address, date added, price
    const char* const items[] = {"101, 1001, 1, 70, '2023-06-01', 0.0001", "102, 1002, 2, 70, '2023-06-01', 12.5",
                                 "103, 1003, 1, 80, '2023-06-01', 0", "104, 1004, 1, 70, '2022-12-31', 0"};
    for (const char* values : items)
      m.RunExecQuery(std::string("insert into items (ItemId, ItemNumber, fkItemStatusId, fkSupplierAddressId, DateAdded, ItemPrice, "
                                 "fkItemTypeId, fkLocationId) values (") + values + ", 1, 1)");
  }
  // The rows as "a,b;c,d", or the failure.
  std::string rows(const std::string& sql, const db::Values& values = {}) {
    DataSet ds;
    if (!db.module().RunSelectQuery(ds, sql, values)) return "<failed: " + db.module().getLastError() + ">";
    std::string r;
    for (; !ds.eof(); ds.next()) {
      if (!r.empty()) r += ";";
      for (int c = 0; c < ds.fieldCount(); ++c) r += (c ? "," : "") + ds.field(c).asString();
    }
    return r;
  }
  testsupport::TestDatabase db;
};

TEST_F(EnginesAgreeTest, StatementsGiveTheSameRows) {
  struct Case {
    const char* sql;
    db::Values values;
    const char* expected;
  };
  const Case cases[] = {
      // texts: letter case ignored in every alphabet, bound or written
      {"select surname from addresses where surname = ?", {db::Value("SMITH")}, "Smith"},
      {"select surname from addresses where surname = N'ÉLAN'", {}, "élan"},
      {"select surname from addresses where surname = ?", {db::Value("ÉLAN ")}, "élan"},
      {"select surname from addresses where surname = N'elan'", {}, ""},
      // LIKE with %, _ and classes
      {"select surname from addresses where surname like 'SM%'", {}, "Smith"},
      {"select surname from addresses where surname like '_LAN'", {}, "élan"},
      {"select surname from addresses where surname like '[rs]mit[gh]'", {}, "Smith"},
      {"select surname from addresses where surname like '[^s]%' and AddressId > 1", {}, "élan"},
      {"select ContactNumber from contacts where contacts.ContactNumber LIKE ? order by 1", {db::Value("50%")}, "501;502"},
      // a text that is no number meets a column of numbers: no row, no error
      {"select ContactId from contacts where ContactNumber = '12a'", {}, ""},
      {"select ContactId from contacts where ContactNumber = ?", {db::Value("12a")}, ""},
      {"select ContactId from contacts where ContactNumber = '501'", {}, "7"},
      // dates: a day added to a date constant
      {"select CONVERT(datetime, '2024-05-01')+1", {}, "2024-05-02 00:00:00"},
      {"select ItemNumber from items where DateAdded >= CONVERT(datetime, '2023-06-01') and "
       "DateAdded < CONVERT(datetime, '2023-06-01')+1 order by 1", {}, "1001;1002;1003"},
      // TOP in a sub-query, empty lists
      {"select surname from addresses where AddressId = (select top 1 AddressId from addresses order by AddressId desc)", {}, "élan"},
      {"select count(*) from addresses where AddressId in ()", {}, "0"},
      {"select count(*) from addresses where AddressId not in ()", {}, "3"},
      // bits: = 0 and = 1, read as the toolkit reads them
      {"select VanName, disabled from vans where disabled=1", {}, "Off,True"},
      {"select VanName, disabled from vans where disabled=0", {}, "Van 1,False"},
      // money, exact and in its short form
      {"select ItemPrice from items where ItemNumber in (1001, 1002, 1003) order by ItemNumber", {}, "0.0001;12.5;0"},
      {"select SUM(ItemPrice) from items where ItemNumber > 1000", {}, "12.5001"},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.sql, c.values), c.expected) << c.sql;
}

TEST_F(EnginesAgreeTest, ANullTextStaysNullInConcatenationAndLike) {
  db.module().RunExecQuery("update addresses set CompanyName = NULL, title = NULL where AddressId = 80");
  db.module().RunExecQuery("update addresses set title = 'Dr ' where AddressId = 70");
  struct Case {
    const char* sql;
    db::Values values;
    const char* expected;
  };
  const Case cases[] = {
      {"select ISNULL(CompanyName + ' ', 'none') from addresses where AddressId = 80", {}, "none"},
      {"select ISNULL(title + ' ', '') + surname from addresses where AddressId = 80", {}, "élan"},
      {"select count(*) from addresses where AddressId = 80 and CompanyName like '%'", {}, "0"},
      {"select count(*) from addresses where AddressId = 80 and CompanyName like ?", {db::Value("%")}, "0"},
      {"select count(*) from addresses where AddressId = 80 and CompanyName not like 'x%'", {}, "0"},
      // a text's trailing blanks kept as concatenation reads them
      {"select '[' + title + ']' from addresses where AddressId = 70", {}, "[Dr ]"},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.sql, c.values), c.expected) << c.sql;
}

TEST_F(EnginesAgreeTest, ATextThatIsNoNumberLeavesATransactionUsable) {
  auto& m = db.module();
  m.beginTransaction();
  EXPECT_EQ(rows("select ContactId from contacts where ContactNumber = '12a'"), "");
  EXPECT_EQ(rows("select ContactId from contacts where ContactNumber = ?", {db::Value("12a")}), "");
  EXPECT_EQ(m.RunExecQuery("update contacts set ContactNumber = 503 where ContactId = 8"), 1);
  m.commitTransaction();
  EXPECT_EQ(rows("select ContactNumber from contacts where ContactId = 8"), "503");
}

TEST_F(EnginesAgreeTest, AJoinedUpdateChangesOnlyTheJoinedRows) {
  // Marking a donor's earlier items once a Gift Aid declaration is dated (1 is the placeholder
  // invoice): item 1002 is discarded and never invoiced, 1003 is another donor's, 1004 too old.
  EXPECT_EQ(db.module().RunExecQuery(
                "UPDATE items SET fkGiftAidStatusId=2 FROM items INNER JOIN ItemStatus ON ItemStatus.ItemStatusId=items.fkItemStatusId "
                "WHERE items.fkSupplierAddressId IN (select AddressId from addresses where fkContactId=7) AND "
                "(ItemStatus.discarded=0 OR (items.FirstInvoiceId>=0 AND items.FirstInvoiceId<>1)) AND "
                "items.DateAdded>=CONVERT(datetime, '2023-01-01') AND items.fkGiftAidStatusId=1"),
            1);
  EXPECT_EQ(rows("select ItemNumber, fkGiftAidStatusId from items order by ItemNumber"), "0,1;1001,2;1002,1;1003,1;1004,1");
}

TEST_F(EnginesAgreeTest, ExactSumsOfManyRows) {
  auto& m = db.module();
  m.RunExecQuery("create table #ten (n int)");
  m.RunExecQuery("create table #amounts (amount money)");
  for (int n = 0; n < 10; ++n) m.RunExecQuery("insert into #ten (n) values (" + std::to_string(n) + ")");
  m.RunExecQuery("insert into #amounts (amount) select 0.0001 from #ten a, #ten b, #ten c, #ten d");
  EXPECT_EQ(rows("select SUM(amount), count(*), CASE WHEN SUM(amount) = 1 THEN 'exact' ELSE 'not' END from #amounts"), "1,10000,exact");
}

TEST_F(EnginesAgreeTest, FloatsAndMoneyReadAsTheNearestDouble) {
  auto& m = db.module();
  m.RunExecQuery("create table #reals (n int, value float, amount money)");
  struct Case {
    const char* value;
    double expected;
  };
  const Case cases[] = {
      {"0.1", 0.1},
      {"-2.5e-7", -2.5e-7},
      {"1e20", 1e20},
      {"123456.789", 123456.789},
      {"1.7976931348623157e308", 1.7976931348623157e308},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},  // the smallest above nought
      {"2.2250738585072014e-308", 2.2250738585072014e-308},
  };
  int n = 0;
  for (const Case& c : cases)
    m.RunExecQuery("insert into #reals (n, value, amount) values (" + std::to_string(++n) + ", " + c.value +
                   ", 12345.6789)");
  DataSet ds;
  ASSERT_TRUE(m.RunSelectQuery(ds, "select value, amount from #reals order by n"));
  for (const Case& c : cases) {
    ASSERT_FALSE(ds.eof());
    EXPECT_EQ(ds.field(0).asFloat(), c.expected) << c.value;
    EXPECT_EQ(ds.field(1).asFloat(), 12345.6789) << c.value;
    ds.next();
  }
}

TEST_F(EnginesAgreeTest, ColumnNamesKeepTheirLetterCase) {
  DataSet ds;
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select VanName AS TheVanName, count(*) AS NumberOfVans from vans group by VanName"));
  ASSERT_EQ(ds.fieldCount(), 2);
  EXPECT_EQ(ds.fieldName(0), "TheVanName");
  EXPECT_EQ(ds.fieldName(1), "NumberOfVans");
  // An empty result of every column, as the schema spells them.
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select * from operators where OperatorId=-1"));
  EXPECT_TRUE(ds.isEmpty());
  EXPECT_EQ(ds.fieldName(0), "OperatorId");
  for (const char* name : {"OperatorName", "OperatorPassword", "LoginBarcode", "OperatorDisabled", "AllowGiftAid"}) {
    EXPECT_TRUE(ds.hasField(name)) << name;
  }
  bool spelt = false;
  for (int c = 0; c < ds.fieldCount(); ++c) spelt |= ds.fieldName(c) == "AllowChangeItemsGiftAidStatus";
  EXPECT_TRUE(spelt);
}

}  // namespace
