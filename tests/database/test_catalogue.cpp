// The stored-procedure catalogue: EXEC texts as the client writes them, values bound as
// parameters, and the body subset, on a database made by the creation code.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/session.h"
#include "database/sqliteengine.h"
#include "support/testdatabase.h"

namespace {

// These procedure texts, separated by GO, are loaded into a catalogue that a database session
// shares. Each test then hands the session an EXEC text, and the procedure body runs on whichever
// engine the test run uses. Results are compared as the first row joined with commas, failures as
// the text of the DatabaseError. The bodies cover default values, early RETURN, IF and ELSE, a
// WHILE loop, the new row's identity, a split list and a call that fails after its first insert.
// Each test gets a new database whose vans table starts with one row.
const char* const procedures = R"(
-- echoes its arguments
CREATE PROCEDURE sp_test_echo @a int, @b varchar(50) = 'none', @c datetime = NULL AS
  SELECT @a AS a, @b AS b, @c AS c
GO
CREATE PROCEDURE sp_paymentMehods_selectTest AS SELECT 1 AS spelt
GO
CREATE PROCEDURE sp_test_addVan (@name varchar(10), @maxItems int = 3)
AS
BEGIN
  SET NOCOUNT ON
  DECLARE @id int, @existing int = 0
  SELECT @existing = VanId FROM vans WHERE VanName = @name
  IF @existing > 0
  BEGIN
    SELECT @existing AS VanId, 'old' AS how
    RETURN
  END
  INSERT INTO vans (VanName, MaxItems) VALUES (@name, @maxItems)
  SET @id = SCOPE_IDENTITY()
  IF NOT EXISTS (SELECT 1 FROM vans WHERE VanId = @id) SELECT -1 AS VanId, 'lost' AS how
  ELSE SELECT @id AS VanId, 'new' AS how
END
GO
CREATE PROCEDURE sp_test_addTwoVans @first varchar(50), @second varchar(50) AS
  INSERT INTO vans (VanName) VALUES (@first)
  INSERT INTO vans (VanName, MaxItems) VALUES (@second, 'many')
GO
CREATE PROCEDURE sp_test_countTo @n int AS
  DECLARE @i int = 0, @text varchar(100) = ''
  WHILE @i < @n
  BEGIN
    SET @i = @i + 1
    SET @text = @text + CAST(@i AS varchar(3)) + ','
  END
  SELECT @text AS counted, (SELECT count(*) FROM vans WHERE VanName LIKE @text) AS matches
GO
CREATE PROCEDURE sp_test_vansIn @vanIdsList varchar(max) = '' AS
  SELECT count(*) AS n FROM vans WHERE VanId IN (SELECT value FROM STRING_SPLIT(@vanIdsList, ','))
GO
CREATE PROCEDURE sp_test_renameVans @from varchar(50), @to varchar(50) AS
  UPDATE vans SET VanName = @to WHERE VanName = @from
GO
)";

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A server engine needs a database name of its own, while the other engine takes a file in the
    // temporary directory.
    path = testsupport::testEngine() == testsupport::TestEngine::Postgres ? testsupport::newClusterName()
                                                                           : dir.filePath("c.db").toStdString();
    testsupport::makeDatabaseFile(path, false);
    auto cat = std::make_shared<db::ProcedureCatalogue>();
    cat->load(procedures, "test.sql");
    auto engine = testsupport::makeTestEngine();
    engine->open(testsupport::testConnection(path));
    // The session takes over the opened engine but only shares the catalogue, so the engine must
    // be opened before it is moved.
    session = std::make_unique<db::Session>(std::move(engine), cat);
  }
  // The first row as "a,b,c".
  std::string row(const std::string& sql) {
    // Only the first row is read. NULL reads as an empty text, so a row ending in NULL ends with a
    // comma, as in "1,x,"; a result without rows gives "".
    DataSet ds;
    ds.assign(session->run(sql));
    std::string r;
    for (int c = 0; !ds.eof() && c < ds.fieldCount(); ++c) r += (c ? "," : "") + ds.field(c).asString();
    return r;
  }
  // Returns a marker when nothing was thrown, so a test can demand a failure without fixing its
  // wording. Exceptions of other types pass through and fail the test.
  std::string error(const std::string& sql) {
    try {
      session->run(sql);
    } catch (const DatabaseError& e) {
      return e.what();
    }
    return "<no error>";
  }
  void TearDown() override {
    // The session's connection must be gone first, as PostgreSQL refuses to drop a database that
    // is still in use.
    session.reset();
    if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
      db::dropServerDatabase(testsupport::clusterTarget(path));
  }
  QTemporaryDir dir;
  std::string path;
  std::unique_ptr<db::Session> session;
};

TEST_F(CatalogueTest, CallsAsTheClientWritesThem) {
  struct Case {
    const char* sql;
    const char* expected;
  };
  // Quotes follow SQL rules: a doubled quote inside a text stands for one, so four in a row give
  // two. The long text has 50 digits and then XYZ; varchar(50) cuts it to the digits without an
  // error. A quoted '8' is converted to the int parameter, and a date alone gains a midnight time.
  const Case cases[] = {
      {"EXEC sp_test_echo @a=1,  @b='x'", "1,x,"},  // the builder's two blanks
      {"EXEC sp_test_echo @b='x', @a=2", "2,x,"},   // any order
      {"EXEC sp_test_echo @b='x',@a=3", "3,x,"},    // no blank
      {"EXEC sp_test_echo @a=4", "4,none,"},        // optional ones left out
      {"EXEC sp_test_echo 5", "5,none,"},           // by position
      {"exec SP_TEST_ECHO @A=6", "6,none,"},        // letter case of names
      {"sp_test_echo @a=7", "7,none,"},             // without EXEC
      {"EXEC sp_test_echo @a='8', @c='2024-05-01'", "8,none,2024-05-01 00:00:00"},
      {"EXEC sp_test_echo @a=-9, @b=NULL", "-9,,"},
      {"EXEC sp_test_echo @a=1, @b='O''Brien'", "1,O'Brien,"},
      {"EXEC sp_test_echo @a=1, @b='O''''Brien'", "1,O''Brien,"},
      {"EXEC sp_test_echo @a=1, @b=N'x''); DROP TABLE vans; --'", "1,x'); DROP TABLE vans; --,"},
      {"EXEC sp_test_echo @a=1, @b='12345678901234567890123456789012345678901234567890XYZ'",
       "1,12345678901234567890123456789012345678901234567890,"},
      {"EXEC sp_paymentMehods_selectTest", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(row(c.sql), c.expected) << c.sql;
  // The table still exists with its one row, so the DROP TABLE inside a quoted argument was only
  // echoed as text.
  EXPECT_EQ(row("select count(*) from vans"), "1");
}

TEST_F(CatalogueTest, BadCallsFailClearly) {
  EXPECT_EQ(error("EXEC sp_test_nothing @a=1"), "Could not find stored procedure 'sp_test_nothing'.");
  // The catalogue holds the name spelt "Mehods", and names are matched as they are spelt apart
  // from letter case, so this spelling is not found.
  EXPECT_EQ(error("EXEC sp_paymentMethods_selectTest"), "Could not find stored procedure 'sp_paymentMethods_selectTest'.");
  EXPECT_EQ(error("sp_test_nothing @itemId=5"), "Could not find stored procedure 'sp_test_nothing'.");
  EXPECT_EQ(error("EXEC sp_test_echo @b='x'"),
            "Procedure or function 'sp_test_echo' expects parameter '@a', which was not supplied.");
  EXPECT_EQ(error("EXEC sp_test_echo @a=1, @z=2"), "@Z is not a parameter for procedure sp_test_echo.");
  // The first 37 characters end at "to"; the name of the target type that follows is left open.
  EXPECT_EQ(error("EXEC sp_test_echo @a='12a'").substr(0, 37), "Error converting data type varchar to");
  EXPECT_EQ(error("EXEC sp_test_echo @a=1, @a=2"), "Procedure or function sp_test_echo has @A specified more than once.");
  EXPECT_NE(error("EXEC sp_test_echo @a=(select 1)"), "<no error>");
  // A file that does not parse names itself.
  db::ProcedureCatalogue bad;
  try {
    // The IF has no statement after its condition, so the body fails to parse at load time, before
    // any call is made.
    bad.load("CREATE PROCEDURE sp_x @a int AS\n  IF @a = 1\nGO\n", "broken.sql");
    ADD_FAILURE() << "loaded";
  } catch (const DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("broken.sql: procedure sp_x"), std::string::npos) << e.what();
  }
}

// The lines build on each other: the first call creates van 2, which the following lines find,
// count and finally rename.
TEST_F(CatalogueTest, BodySubset) {
  EXPECT_EQ(row("EXEC sp_test_addVan @name='Blue'"), "2,new");
  EXPECT_EQ(row("EXEC sp_test_addVan @name='blue', @maxItems=9"), "2,old");  // names compare without case
  // Still the parameter's default of 3: the second call found the existing van and returned before
  // its insert, so its 9 was never stored.
  EXPECT_EQ(row("select MaxItems from vans where VanId=2"), "3");
  // The counted text is "1,2,3," with its own trailing comma; row() adds another comma before the
  // 0 matches.
  EXPECT_EQ(row("EXEC sp_test_countTo @n=3"), "1,2,3,,0");
  // Vans 1 and 2 exist and 9 does not, so two are counted.
  EXPECT_EQ(row("EXEC sp_test_vansIn @vanIdsList='1,2,9'"), "2");
  EXPECT_EQ(row("EXEC sp_test_vansIn @vanIdsList=''"), "0");
  EXPECT_NE(error("EXEC sp_test_vansIn @vanIdsList='1) or (1=1'"), "<no error>");  // a value, never SQL
  EXPECT_EQ(session->run("EXEC sp_test_renameVans @from='Blue', @to='Green'")->rowsAffected, 1);
}

// The first insert works, and the second fails because 'many' is no number for MaxItems. The van
// 'One' must disappear with it.
TEST_F(CatalogueTest, ACallThatFailsHalfWayLeavesNothingWritten) {
  EXPECT_NE(error("EXEC sp_test_addTwoVans @first='One', @second='Two'"), "<no error>");
  EXPECT_EQ(row("select count(*) from vans"), "1");
  // Inside an open transaction the call rolls back only its own part.
  session->begin();
  session->run("insert into vans (VanName) values ('Kept')");
  EXPECT_NE(error("EXEC sp_test_addTwoVans @first='One', @second='Two'"), "<no error>");
  session->commit();
  // The original van and 'Kept' make two; a leftover 'One' would make three.
  EXPECT_EQ(row("select count(*) from vans"), "2");
}

}  // namespace
