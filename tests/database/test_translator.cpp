// The T-SQL the client sends, run through the translator against a database made by the
// creation code, each checked by the rows it gives.
#include <gtest/gtest.h>

#include "core/datamodule_sqlserver.h"
#include "database/session.h"
#include "database/sqliteengine.h"
#include "database/tsqltranslator.h"
#include "support/testdatabase.h"

namespace {

// The rows of a select as "a,b;c,d".
std::string rows(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) return "<failed: " + DataModule_SQLServer->getLastError() + ">";
  std::string r;
  while (!ds.eof()) {
    if (!r.empty()) r += ";";
    for (int c = 0; c < ds.fieldCount(); ++c) r += (c ? "," : "") + ds.field(c).asString();
    ds.next();
  }
  return r;
}

class TranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = db.module();
    // Transactions either side of midnight, vans with names that need care.
    m.RunExecQuery("insert into transactions (TransNumber, TransDate, fkLocationId) values (1, '2024-05-01', 1)");
    m.RunExecQuery("insert into transactions (TransNumber, TransDate, fkLocationId) values (2, '2024-05-01 23:59:59', 1)");
    m.RunExecQuery("insert into transactions (TransNumber, TransDate, fkLocationId) values (3, CONVERT(datetime, '2024-05-02'), 1)");
    m.RunExecQuery("insert into transactions (TransNumber, TransDate, fkLocationId) values (4, '2024-04-30T23:59:59', 1)");
    m.RunExecQuery("insert into vans (VanName, MaxItems) values ('Van 2', 5)");
    m.RunExecQuery("insert into vans (VanName, MaxItems) values ('van_3', 5)");
    m.RunExecQuery("insert into vans (VanName, MaxItems) values (N'Über van', 5)");
    m.RunExecQuery("insert into vans (VanName, MaxItems) values ('50% van', 5)");
    // Names that are words of the engine's grammar but not of T-SQL's.
    db.changeSchema("create table [plain] ([nothing] int, [action] varchar(10), [plan] int, [query] int, [key] int)");
    m.RunExecQuery("insert into plain (nothing, action, plan, query) values (1, 'a', 2, 3)");
  }
  testsupport::TestDatabase db;
};

TEST_F(TranslatorTest, StatementsGiveSqlServersRows) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  const Case cases[] = {
      // TOP, also inside a sub-query
      {"select top 2 VanName from vans order by VanId desc", "50% van;Über van"},
      {"select VanName from vans where VanId = (select top 1 VanId from vans where VanName like 'van%' order by VanId desc)", "van_3"},
      {"select top (1) VanId from vans order by VanId", "1"},
      // dates: stored at midnight, compared with date-only literals, the next day by +1
      {"select TransNumber from transactions where TransDate>=CONVERT(datetime, '2024-05-01') and "
       "TransDate<CONVERT(datetime, '2024-05-01')+1 and fkLocationId=1 order by TransDate,TransNumber", "1;2"},
      {"select TransNumber from transactions where TransDate <= '2024-05-01' order by TransNumber", "1;4"},
      {"select TransNumber from transactions where '2024-05-02' = TransDate", "3"},
      {"select TransNumber from transactions where TransDate between '2024-05-01' and '2024-05-02' order by 1", "1;2;3"},
      {"select TransNumber from transactions where TransDate < DATEADD(day, 1, CONVERT(datetime, '2024-04-30')) order by 1", "4"},
      {"select TransDate from transactions where TransNumber=4", "30/04/2024 23:59:59"},
      {"select DATEADD(month, 1, '2024-01-31'), DATEDIFF(day, '2024-04-01', TransDate), DATEPART(weekday, TransDate), "
       "YEAR(TransDate), MONTH(TransDate), DAY(TransDate), DATEDIFF(month, '2023-12-31', TransDate) from transactions where TransNumber=1",
       "2024-02-29 00:00:00,30,4,2024,5,1,5"},
      // brackets around reserved words and names, no blanks around them
      {"SELECT [VanName]FROM [vans] WHERE [disabled]=0 AND [VanId]=1", "Van 1"},
      {"SELECT [StatusDescription]FROM [ContactStatus] WHERE [ContactStatus].[ContactStatusId] = 1", "Active"},
      {"select VanName from dbo.vans where VanId=1", "Van 1"},
      // LIKE: case ignored in every alphabet, % and _, classes, escapes, literal text kept
      {"select VanName from vans where VanName like 'VAN _' order by VanId", "Van 1;Van 2"},
      {"select VanName from vans where VanName like 'über%'", "Über van"},
      {"select VanName from vans where VanName like '[uü]%'", "Über van"},
      {"select VanName from vans where VanName like 'van[_]3'", "van_3"},
      {"select VanName from vans where VanName like '%!%%' escape '!'", "50% van"},
      {"select VanName from vans where VanName like '[^v]%' order by VanId", "Über van;50% van"},
      {"select VanName from vans where VanName = 'VAN 1'", "Van 1"},
      {"select count(*) from vans where VanName like '[]%' or VanName like '%[' or VanName like '[^'", "0"},
      {"select VanName from vans where VanName='[!abcdefghijklmnopqrstuvwxyz]' or VanName=''", ""},
      // functions
      {"SELECT TransNumber, ISNULL(operators.operatorName, '') AS operatorName FROM transactions LEFT JOIN operators ON "
       "transactions.TransAddedByOperatorId = operators.operatorID WHERE transactions.TransNumber=1", "1,"},
      {"select LEN('ab  '), CHARINDEX('B', 'abc'), SUBSTRING('hello', 2, 3), N'x' + 'y', LEFT('abc', 2), RIGHT('abc', 2)",
       "2,2,ell,xy,ab,bc"},
      {"select VanName + ' (' + CAST(VanId AS varchar(10)) + ')' from vans where VanId=1", "Van 1 (1)"},
      {"select MaxItems + 1, MaxItems - 1, 2 * MaxItems + 1, MaxItems * -1, -MaxItems - -2, (MaxItems + 1) * 2 from vans where VanId=2",
       "6,4,11,-5,-3,12"},
      {"select replace(VanName, ' ', '') from vans where VanId=2", "Van2"},
      {"SELECT max(TransNumber) as MaxTransNumber from transactions where TransNumber > 100", ""},
      {"SELECT MaxItems, Count(*) AS n FROM vans GROUP BY MaxItems ORDER BY Count(*) desc", "5,4;20,1"},
      // implicit conversions: a text that is not a number matches nothing and raises nothing
      {"select VanId from vans where VanId = '2'", "2"},
      {"select VanId from vans where VanId = '12a'", ""},
      {"select VanName from vans where VanId like '2'", "Van 2"},
      // lists, empty ones included
      {"select VanId from vans where VanId in (1,2) order by VanId", "1;2"},
      {"select VanId from vans where VanId in ()", ""},
      {"select count(*) from vans where VanId not in ()", "5"},
      // parenthesised join trees without blanks, aliases
      {"select VanName from ((vans inner join DropSlots on DropSlots.DropSlotId=vans.VanId))where vans.VanId=1", "Van 1"},
      {"select v.VanName from vans AS v inner join vans w on w.VanId = v.VanId where w.VanId = 2", "Van 2"},
      {"select nothing, action, plan + query from plain where plain.action = 'a'", "1,a,5"},
      // the catalogue
      {"SELECT count(*) FROM sys.tables WHERE name = 'VANS' AND SCHEMA_NAME(schema_id) = 'dbo'", "1"},
      {"SELECT sys.tables.name FROM sys.tables WHERE sys.tables.name = 'vans'", "vans"},
      {"SELECT c.name FROM sys.columns c INNER JOIN sys.tables t ON t.object_id = c.object_id WHERE t.name = 'vans' "
       "AND c.name = 'vanname'", "VanName"},
      // bits and money read as the toolkit reads them
      {"select disabled, VatRate from VatCodes, vans where VanId = 1 order by VatRate", "False,0;False,20"},
  };
  for (const Case& c : cases) EXPECT_EQ(rows(c.sql), c.expected) << c.sql;
}

TEST_F(TranslatorTest, RepeatedAndEmptyResultsKeepTheirColumns) {
  DataSet ds;
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select * from vans a inner join vans b on a.VanId=b.VanId where a.VanId=1"));
  EXPECT_EQ(ds.fieldByName("vanname_1").asString(), "Van 1");
  EXPECT_TRUE(ds.hasField("disabled_1"));
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select * from vans where VanId=-1"));
  EXPECT_TRUE(ds.isEmpty());
  EXPECT_TRUE(ds.hasField("MaxDrops"));
}

TEST_F(TranslatorTest, BoundValuesAreComparedAsTheirLiteralsWouldBe) {
  DataSet ds;
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select TransNumber from transactions where TransDate <= ? and TransNumber <> ? order by 1",
                                         {db::Value("2024-05-01"), db::Value(99)}));
  EXPECT_EQ(ds.recordCount(), 2);
  ASSERT_TRUE(db.module().RunSelectQuery(ds, "select VanName from vans where VanName like ?", {db::Value("%' or 1=1 --")}));
  EXPECT_TRUE(ds.isEmpty());
}

TEST_F(TranslatorTest, WritesWithJoinsAndDates) {
  auto& m = db.module();
  EXPECT_EQ(m.RunExecQuery("UPDATE vans SET vans.MaxItems=7 FROM vans INNER JOIN DropSlots ON DropSlots.DropSlotId=vans.VanId "
                           "WHERE DropSlots.DropSlotId=1"),
            1);
  EXPECT_EQ(rows("select VanId from vans where MaxItems=7"), "1");
  EXPECT_EQ(m.RunExecQuery("DELETE v FROM vans v INNER JOIN vans w ON w.VanId = v.VanId WHERE w.VanName = 'van_3'"), 1);
  // A date written without a time is stored at midnight; one that is no date is refused.
  m.RunExecQuery("update transactions set TransDate='2024-06-01' where TransNumber=1");
  EXPECT_EQ(rows("select TransNumber from transactions where TransDate = '2024-06-01 00:00:00'"), "1");
  EXPECT_THROW(m.RunExecQuery("update transactions set TransDate='someday' where TransNumber=1"), DatabaseError);
  // OUTPUT hands back the written row.
  EXPECT_EQ(rows("insert into vans (VanName) output inserted.VanId, INSERTED.[VanName] values ('Out')"), "6,Out");
  EXPECT_EQ(m.lastInsertId(), 6);
  EXPECT_EQ(rows("select SCOPE_IDENTITY()"), "6");
  EXPECT_EQ(rows("delete from vans output deleted.VanName where VanId = 6"), "Out");
  // Only a date column turns a date text into the stored form.
  m.RunExecQuery("update vans set VanNotes = '2024-06-01' where VanId = 1");
  EXPECT_EQ(rows("select VanNotes from vans where VanId = 1"), "2024-06-01");
  // A value typed by a user stays a literal.
  m.RunExecQuery("insert into vans (VanName) values ('x''); delete from vans; --')");
  EXPECT_EQ(rows("select count(*) from vans"), "5");
}

TEST_F(TranslatorTest, WhatItCannotCarryFailsAsADatabaseError) {
  for (const char* sql : {"select top 10 percent VanId from vans", "select 'unclosed from vans", "select VanId from vans where (",
                          "select CONVERT(datetime, 'not a date')", "select DATEADD(fortnight, 1, '2024-01-01')"}) {
    DataSet ds;
    EXPECT_FALSE(db.module().RunSelectQuery(ds, sql)) << sql;
    // The module's text, then the database's reason below it.
    const std::string error = db.module().getLastError();
    EXPECT_EQ(error.rfind("Failed to execute query\n", 0), 0u) << error;
    EXPECT_GT(error.size(), std::string("Failed to execute query\n").size()) << sql;
  }
}

// Items 1001 to 1004 (besides the placeholder item) with money columns, two item types with
// prices, and many rows of small sums, on a database made by the creation code.
class SqlServerSemanticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& m = db.module();
    m.RunExecQuery("insert into weights (WeightId, WeightDescription, DefaultPrice, DefaultPrice2) values (2, 'Sofa', 60, 45.5)");
    m.RunExecQuery("insert into weights (WeightId, WeightDescription, DefaultPrice, DefaultPrice2) values (3, 'Chair', 25, 20.1)");
    const char* const items[] = {"(1001, 1, 0.1, 0.3, 3)", "(1002, 2, 0.2, 0.1, 1)", "(1003, 3, 0.3, 0.2, 2)", "(1004, 2, 12.5, 0, 7)"};
    for (const char* values : items)
      m.RunExecQuery(std::string("insert into items (ItemNumber, fkItemTypeId, ItemPrice, CostPrice, PartsCount, "
                                 "fkItemStatusId, fkLocationId) values ") + std::string(values).insert(std::string(values).size() - 1, ", 1, 1"));
    // Tables of many small sums, made as the creation code makes tables.
    db.changeSchema("create table [ten] ([n] int)");
    db.changeSchema("create table [amounts] ([amount] money, [qty] int)");
    db.changeSchema("create table [many] ([amount] money)");
    for (int n = 0; n < 10; ++n) m.RunExecQuery("insert into ten (n) values (" + std::to_string(n) + ")");
    m.RunExecQuery("insert into amounts (amount, qty) select 0.0001, 3 from ten a, ten b, ten c, ten d");
    m.RunExecQuery("insert into many (amount) select 0.01 from ten a, ten b, ten c, ten d, ten e");
    for (const char* name : {"École", "ecole", "Thornby and villages", "eagle", "Zebra", "Ébène", "ZEBRA"})
      m.RunExecQuery(std::string("insert into regions (RegionName) values (N'") + name + "')");
    // The client's connection learns the new tables' types as it opens.
    m.closeDatabase();
    ASSERT_TRUE(db.reopen());
  }
  // The error a statement raises, empty when it runs.
  static std::string error(const std::string& sql) {
    try {
      DataModule_SQLServer->session()->run(sql);
    } catch (const DatabaseError& e) {
      return e.what();
    }
    return {};
  }
  testsupport::TestDatabase db;
};

TEST_F(SqlServerSemanticsTest, StatementsGiveSqlServersRows) {
  struct Case {
    const char* sql;  // a write runs first; then check gives the rows
    const char* check;
    const char* expected;
  };
  const Case cases[] = {
      // money totals exact to the ten-thousandth, read back as money
      {"", "select SUM(amount), AVG(amount), MIN(amount), MAX(amount), count(*) from amounts", "1,0.0001,0.0001,0.0001,10000"},
      {"", "select CASE WHEN SUM(amount)=1 THEN 'yes' ELSE 'no' END, CASE WHEN AVG(amount)=0.0001 THEN 'yes' ELSE 'no' END from amounts",
       "yes,yes"},
      {"", "select SUM(amount), SUM(amount * qty), SUM(qty * amount) - 3 from amounts", "1,3,0"},
      {"", "select SUM(amount), count(*) from many", "1000,100000"},
      {"", "select SUM(ItemPrice), SUM(ItemPrice * PartsCount), SUM(ItemPrice - CostPrice), AVG(ItemPrice), "
           "MAX(ItemPrice * 3) from items where ItemNumber between 1001 and 1003", "0.6,1.1,0,0.2,0.9"},
      {"", "select SUM(CASE WHEN fkItemTypeId = 2 THEN ItemPrice ELSE 0 END) from items", "12.7"},
      {"", "select ItemPrice * PartsCount from items where ItemNumber = 1003", "0.6"},
      // UPDATE ... FROM ... JOIN: the joined table's columns, only the joined rows
      {"UPDATE items SET ItemPrice=weights.DefaultPrice FROM items INNER JOIN weights ON weights.WeightId=items.fkItemTypeId "
       "WHERE items.ItemNumber=1004",
       "select ItemNumber, ItemPrice from items where ItemNumber > 1000 order by ItemNumber", "1001,0.1;1002,0.2;1003,0.3;1004,60"},
      {"UPDATE i SET i.ItemPrice = w.DefaultPrice2 FROM items i INNER JOIN weights w ON w.WeightId = i.fkItemTypeId WHERE w.WeightId > 1",
       "select ItemNumber, ItemPrice from items where ItemNumber > 1000 order by ItemNumber", "1001,0.1;1002,45.5;1003,20.1;1004,45.5"},
      {"UPDATE items SET CostPrice = DefaultPrice FROM items JOIN weights ON WeightId = fkItemTypeId WHERE ItemNumber = 1003",
       "select ItemNumber, CostPrice from items where ItemNumber > 1000 order by ItemNumber", "1001,0.3;1002,0.1;1003,25;1004,0"},
      {"DELETE items FROM items INNER JOIN weights ON weights.WeightId = items.fkItemTypeId WHERE weights.WeightDescription = 'Chair'",
       "select ItemNumber from items where ItemNumber > 1000 order by ItemNumber", "1001;1002;1004"},
      // + by the operands' types; CAST of a text only when it is wholly a number
      {"", "select ItemNumber + '1', 1 + '2', '1' + '2', ItemPrice + '0.25', N'a' + 'b' from items where ItemNumber = 1001",
       "1002,3,12,0.35,ab"},
      {"", "select CAST(' 12 ' AS int), CAST('-7' AS int), CAST('1.50' AS money), CAST(3.7 AS int), CAST(' 2024-05-01 ' AS datetime)",
       "12,-7,1.5,3,2024-05-01 00:00:00"},
      // letters of every alphabet
      {"", "select UPPER(N'élan'), LOWER(N'ÉCOLE'), UPPER(N'αβγ ßx'), LOWER(N'ΣΟΦΙΑ Ω')", "ÉLAN,école,ΑΒΓ ßX,σοφια ω"},
      {"", "select RegionName from regions where RegionId > 1 order by RegionName, RegionId",
       "eagle;Ébène;ecole;École;Thornby and villages;Zebra;ZEBRA"},
      {"", "select count(DISTINCT RegionName) from regions where RegionName like 'z%'", "1"},
      {"", "select RegionName from regions where RegionName = N'ÉCOLE ' order by RegionId", "École"},
      // texts compared without a column: case ignored, accents counted, trailing blanks ignored
      {"", "select CASE WHEN N'É'=N'é' THEN 1 ELSE 0 END, CASE WHEN 'abc'='abc   ' THEN 1 ELSE 0 END, "
           "CASE WHEN N'É'=N'E' THEN 1 ELSE 0 END, CASE WHEN N'É' < N'F' THEN 1 ELSE 0 END, "
           "CASE WHEN UPPER('a') + 'b' = 'AB ' THEN 1 ELSE 0 END",
       "1,1,0,1,1"},
  };
  auto& m = db.module();
  for (const Case& c : cases) {
    if (*c.sql) {
      EXPECT_NO_THROW(m.RunExecQuery(c.sql)) << c.sql;
    }
    EXPECT_EQ(rows(c.check), c.expected) << (*c.sql ? c.sql : c.check);
  }
}

TEST_F(SqlServerSemanticsTest, ConversionsAndRefusalsInSqlServersWords) {
  const std::pair<const char*, std::string> cases[] = {
      {"select 'abc' + ItemNumber from items", "Conversion failed when converting the varchar value 'abc' to data type int."},
      {"select ItemNumber + 'abc' from items", "Conversion failed when converting the varchar value 'abc' to data type int."},
      {"select CAST('12-34' AS int)", "Conversion failed when converting the varchar value '12-34' to data type int."},
      {"select CAST('1.5' AS int)", "Conversion failed when converting the varchar value '1.5' to data type int."},
      {"select CAST('12a' AS money)", "Cannot convert a char value to money. The char value has incorrect syntax."},
      {"select CAST('2024-05-01x' AS datetime)", "Conversion failed when converting date and/or time from character string."},
      // the three refusals of writes
      {"update items set PartsCount='12a' where ItemNumber=1001",
       "Conversion failed when converting the varchar value '12a' to data type int."},
      {"delete from weights where WeightId = 3",
       "The DELETE statement conflicted with the REFERENCE constraint \"items_fkItemTypeId\". The conflict occurred in "
       "database \"" + db.name() + "\", table \"dbo.items\", column 'fkItemTypeId'."},
      {"insert into operators (OperatorName, OperatorPassword) values ('A', '1234')", ""},
      {"insert into operators (OperatorName, OperatorPassword) values ('B', '1234')",
       "Cannot insert duplicate key row in object 'dbo.operators' with unique index 'UX_operators_OperatorPassword'. "
       "The duplicate key value is (1234)."},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(error(sql), expected) << sql;
  // A bound value is named as a literal would be.
  try {
    DataModule_SQLServer->session()->run("update items set PartsCount=? where ItemNumber=1001", {db::Value("7x")});
    ADD_FAILURE() << "a text was stored in a column of numbers";
  } catch (const DatabaseError& e) {
    EXPECT_STREQ(e.what(), "Conversion failed when converting the varchar value '7x' to data type int.");
  }
}

TEST_F(SqlServerSemanticsTest, TheClientMayNotChangeTheSchemaButMayUseTemporaryTables) {
  const std::pair<const char*, std::string> refused[] = {
      {"DROP TABLE options", "Cannot drop the table 'options', because it does not exist or you do not have permission."},
      {"SELECT 1 AS x; DROP TABLE options", "Cannot drop the table 'options', because it does not exist or you do not have permission."},
      {"create table t (a int)", "CREATE TABLE permission denied in database '" + db.name() + "'."},
      {"create view v as select 1 as a", "CREATE VIEW permission denied in database '" + db.name() + "'."},
      {"create index ix on items (ItemPrice)", "Cannot find the object \"items\" because it does not exist or you do not have permissions."},
      {"drop index UX_drops_DropGUID", "Cannot drop the index 'UX_drops_DropGUID', because it does not exist or you do not have permission."},
      {"alter table items add x int", "Cannot alter the table 'items', because it does not exist or you do not have permission."},
      {"drop trigger options_single_row_bd", "Cannot drop the trigger 'options_single_row_bd', because it does not exist or you do not have permission."},
  };
  // Refused each time, not only the first.
  for (int round = 0; round < 2; ++round)
    for (const auto& [sql, expected] : refused) EXPECT_EQ(error(sql), expected) << sql;
  EXPECT_EQ(rows("select count(*) from options"), "1");
  auto& m = db.module();
  EXPECT_THROW(m.RunExecQuery("create table t (a int)"), DatabaseError);
  EXPECT_FALSE(m.tableExists("t"));
  // A temporary table: made, filled and read back, then dropped.
  m.RunExecQuery("create table #picked (ItemId int, Price money)");
  m.RunExecQuery("insert into #picked (ItemId, Price) select ItemId, ItemPrice from items where ItemNumber > 1002");
  EXPECT_EQ(rows("select count(*), SUM(Price) from #picked"), "2,12.8");
  m.RunExecQuery("drop table #picked");
  EXPECT_EQ(error("select * from #picked"), "Invalid object name '#picked'.");
  // The creation code's own connection still may.
  db.changeSchema("create table [planted] ([a] int)");
  EXPECT_TRUE(m.tableExists("planted"));
}

// SELECT ... INTO makes a table: only a temporary one. On PostgreSQL the engine refuses, before
// the statement runs, SELECT INTO a permanent table (after a WITH too), every DO block, and
// EXPLAIN ANALYZE (or PREPARE) of a refused statement, however literals and comments are
// placed; SELECT INTO #name and INTO TEMP make temporary tables, and no permanent object is left
// behind. SQLite, which has no SELECT INTO, refuses them all as before.
TEST_F(SqlServerSemanticsTest, SelectIntoDoAndExplainMakeNoPermanentObject) {
  auto& m = db.module();
  const std::string denied = "CREATE TABLE permission denied in database '" + db.name() + "'.";
  const char* const refusedTsql[] = {
      "select * into probe_si from vans",
      "select VanId, MaxItems into [probe_bracket] from vans where VanId = 1",
      "with v as (select * from vans) select * into probe_with from v",
      "select 'into #fine' as a into probe_literal from vans",
      "select * into probe_union from vans union select * from vans",
  };
  const bool postgres = testsupport::testEngine() == testsupport::TestEngine::Postgres;
  for (const char* sql : refusedTsql) {
    SCOPED_TRACE(sql);
    const std::string reason = error(sql);
    if (postgres) EXPECT_EQ(reason, denied);
    else EXPECT_NE(reason, "");
  }
  for (const char* table : {"probe_si", "probe_bracket", "probe_with", "probe_literal", "probe_union"})
    EXPECT_FALSE(m.tableExists(table)) << table;
  if (!postgres) {
    EXPECT_NE(error("select * into #probe_temp from vans"), "") << "SQLite has no SELECT INTO";
    return;
  }

  // A temporary table, as scripts and the SQL console make them; "into" in a literal or a
  // quoted name is no SELECT INTO.
  EXPECT_EQ(error("select VanId, MaxItems into #probe_temp from vans"), "");
  EXPECT_EQ(rows("select count(*) from #probe_temp"), rows("select count(*) from vans"));
  // Made again by the same statement: a temporary table again (the catalogue below says so).
  EXPECT_EQ(error("drop table #probe_temp"), "");
  EXPECT_EQ(error("select VanId, MaxItems into #probe_temp from vans"), "");
  EXPECT_EQ(rows("select count(*) from #probe_temp"), rows("select count(*) from vans"));
  EXPECT_EQ(rows("select 'select 1 into x' as [into]"), "select 1 into x");

  // Statements in the engine's own text, as another caller of the engine could send them.
  db::Engine& engine = m.session()->engine();
  auto native = [&engine](const std::string& sql) -> std::string {
    try {
      engine.run(sql, {});
    } catch (const DatabaseError& e) {
      return e.what();
    }
    return {};
  };
  const std::string alter = "ALTER permission denied in database '" + db.name() + "'.";
  const std::pair<const char*, std::string> refusedNative[] = {
      {"DO $$BEGIN CREATE TABLE probe_do (a int); END$$", alter},
      {"do $body$ BEGIN EXECUTE 'CREATE TABLE probe_do2 (a int)'; END $body$", alter},
      {"DO LANGUAGE plpgsql 'BEGIN CREATE TABLE probe_do3 (a int); END'", alter},
      {"EXPLAIN ANALYZE SELECT * INTO probe_explain FROM vans", denied},
      {"EXPLAIN (ANALYZE, COSTS OFF) SELECT * INTO probe_explain2 FROM vans", denied},
      {"EXPLAIN ANALYZE WITH v AS (SELECT 1 AS a) SELECT * INTO probe_explain3 FROM v", denied},
      {"EXPLAIN (ANALYZE) CREATE TABLE probe_explain4 AS SELECT 1 AS a", denied},
      {"explain analyse verbose create table probe_explain5 as select 1 as a", denied},
      {"PREPARE probe_prepared AS SELECT * INTO probe_prepared FROM vans", denied},
      {"SELECT * INTO UNLOGGED probe_unlogged FROM vans", denied},
      {"SELECT * INTO public.\"#probe_schema\" FROM vans", denied},
      // Nothing hides the INTO from the check: an escaped quote, nested comments, a CR ending a
      // line comment, a parameter.
      {"SELECT E'\\'' AS a, 1 AS b INTO probe_escaped FROM vans --'", denied},
      {"SELECT 1 AS a /* /* */ ' */ INTO probe_nested FROM vans --'", denied},
      {"SELECT 1 AS a -- comment\r INTO probe_cr FROM vans", denied},
      {"SELECT $1::int AS a INTO probe_param", denied},
      {"SELECT \"VanId\"#1 AS a INTO probe_operator FROM vans", denied},
      {"SELECT 'unclosed INTO probe_unclosed", "Unclosed quotation mark in SQL text"},
  };
  for (const auto& [sql, expected] : refusedNative) EXPECT_EQ(native(sql), expected) << sql;
  EXPECT_EQ(native("EXPLAIN SELECT * FROM vans"), "");
  EXPECT_EQ(native("EXPLAIN ANALYZE SELECT * FROM vans"), "");
  EXPECT_EQ(native("SELECT * INTO TEMP probe_temp2 FROM vans"), "");
  EXPECT_EQ(native("SELECT * INTO LOCAL TEMPORARY TABLE probe_temp3 FROM vans"), "");
  EXPECT_EQ(native("SELECT * INTO TABLE \"#probe_temp4\" FROM vans"), "");

  // What the catalogue holds: the temporary tables of this connection, no permanent one.
  const db::ResultPtr made = engine.run(
      "SELECT relname, relpersistence FROM pg_class WHERE relname LIKE 'probe%' OR relname LIKE '#probe%' ORDER BY relname",
      {});
  std::string listed;
  for (int r = 0; r < made->rowCount(); ++r)
    listed += std::string(made->textOf(made->cell(r, 0))) + ":" + std::string(made->textOf(made->cell(r, 1))) + " ";
  EXPECT_EQ(listed, "#probe_temp:t #probe_temp4:t probe_temp2:t probe_temp3:t ");
}

TEST(TranslatorText, LikeAndDateConstantsAreSpeltByTheEngine) {
  // An engine whose LIKE and date-times differ from SQLite's gets every form of them, operands whole.
  struct Dialect : db::SqliteDialect {
    std::string dateLiteral(const std::string& stored) const override { return "TIMESTAMP '" + stored + "'"; }
    std::string like(const std::string& text, const std::string& pattern, const std::string& escape, bool negated,
                     bool fixedPattern) const override {
      return std::string(negated ? "NOT " : "") + (fixedPattern ? "t_like(" : "t_like_rows(") + text + ", " + pattern +
             (escape.empty() ? "" : ", " + escape) + ")";
    }
  } dialect;
  db::TsqlTranslator tr(dialect);
  const std::pair<const char*, const char*> cases[] = {
      {"select a from t where b like 'x%' and c not like ?", "SELECT a FROM t WHERE t_like(b, 'x%') AND NOT t_like(c, ?1)"},
      {"select a from t where replace(t.b, ' ', '') LIKE '%' + @s + '%' escape '!'",
       "SELECT a FROM t WHERE t_like(replace(t.b, ' ', ''), (('%' || ?1) || '%'), '!')"},
      {"select a from t where not (b like 'y')", "SELECT a FROM t WHERE NOT (t_like(b, 'y'))"},
      // a pattern that holds a column differs from row to row
      {"select a from t where b like t.c + '%'", "SELECT a FROM t WHERE t_like_rows(b, (t.c || '%'))"},
      // date constants too
      {"select a from t where d >= CONVERT(datetime, '2024-05-01') and '2024-05-02 10:30' > d and e = '2024-05-03'",
       "SELECT a FROM t WHERE d >= TIMESTAMP '2024-05-01 00:00:00' AND TIMESTAMP '2024-05-02 10:30:00' > d AND e = "
       "TIMESTAMP '2024-05-03 00:00:00'"},
  };
  for (const auto& [sql, expected] : cases) EXPECT_EQ(tr.translate(sql).sql, expected) << sql;
}

TEST(TranslatorText, LiteralsAreNeverRewritten) {
  // Text inside quotes that looks like T-SQL keeps its exact content; only a date literal in a
  // comparison takes the stored form.
  db::SqliteDialect dialect;
  db::TsqlTranslator tr(dialect);
  EXPECT_EQ(tr.translate("select 'top 1 [x] + GETDATE() -- ''2024-05-01''' from t where a = '2024-05-01'").sql,
            "SELECT 'top 1 [x] + GETDATE() -- ''2024-05-01''' FROM t WHERE a = '2024-05-01 00:00:00'");
  EXPECT_EQ(tr.translate("insert into t (a) values ('2024-05-01')").sql, "INSERT INTO t (a) VALUES ('2024-05-01')");
}

}  // namespace
