// Procedure calls and statements whose fixed cost the session cuts: conditions and values the
// runner knows without the engine, calls of bodies that only read run without a transaction
// (or in a read one), and statements kept by the engine that fail inside a transaction.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/procedurerunner.h"
#include "database/session.h"
#include "support/testdatabase.h"

namespace {

// Conditions over @a int, @t varchar(20) and @d datetime, each run once as the runner may
// evaluate it and once inside a subquery, which only the engine evaluates.
const char* const kConditions[] = {
    "@a IS NULL",
    "@t IS NOT NULL",
    "NOT @d IS NULL",
    "@a = NULL",
    "@a <> 3",
    "UPPER(@t) = 'VAT'",
    "LOWER(@t) <> 'x' OR @a IS NULL",
    "LEN(@t) BETWEEN 1 AND 9",
    "@t NOT LIKE '%[^0-9]%'",
    "@t LIKE @t",
    "NOT (@a IS NOT NULL AND @t IS NULL)",
    "(@a IS NULL OR @d IS NULL) AND NOT @t IS NULL",
    "@a IS NOT NULL AND LEN(@t) BETWEEN 1 AND 9 AND @t NOT LIKE '%[^0-9]%'",
    "@d > @d OR @a = 5",
    "NOT (@a > 2)",
};

// Values set into variables of several types, as above.
struct Assignment {
  const char* type;
  const char* value;
};
const Assignment kValues[] = {
    {"int", "0"},          {"int", "123456789"},       {"bit", "1"},      {"money", "12"},
    {"varchar(20)", "'abc'"}, {"varchar(20)", "''"}, {"nvarchar(20)", "N'é'"}, {"datetime", "'1753-01-01'"},
    {"datetime", "'2024-02-29 10:11:12'"}, {"int", "NULL"}, {"float", "3"}, {"varchar(5)", "'12 '"},
};

std::string procedures() {
  std::string text;
  int n = 0;
  for (const char* c : kConditions) {
    const std::string params = " @a int = NULL, @t varchar(20) = NULL, @d datetime = NULL AS\n";
    text += "CREATE PROCEDURE sp_test_here" + std::to_string(n) + params + "  IF " + c +
            " SELECT 1 AS r ELSE SELECT 0 AS r\nGO\n";
    text += "CREATE PROCEDURE sp_test_there" + std::to_string(n) + params + "  IF (SELECT CASE WHEN " + c +
            " THEN 1 ELSE 0 END) = 1 SELECT 1 AS r ELSE SELECT 0 AS r\nGO\n";
    ++n;
  }
  n = 0;
  for (const Assignment& v : kValues) {
    const std::string head = std::string(" AS\n  DECLARE @v ") + v.type + "\n";
    text += "CREATE PROCEDURE sp_test_set" + std::to_string(n) + head + "  SET @v = " + v.value + "\n  SELECT @v AS v\nGO\n";
    text += "CREATE PROCEDURE sp_test_setThere" + std::to_string(n) + head + "  SET @v = (SELECT " + v.value +
            ")\n  SELECT @v AS v\nGO\n";
    ++n;
  }
  text += R"(
CREATE PROCEDURE sp_test_readOnce @n int AS
  IF @n IS NULL SELECT count(*) AS n FROM vans
  ELSE SELECT count(*) AS n FROM vans WHERE VanId = 10 / @n
GO
CREATE PROCEDURE sp_test_readTwice @name varchar(50) AS
  DECLARE @id int
  SELECT @id = VanId FROM vans WHERE VanName = @name
  SELECT VanName FROM vans WHERE VanId = @id
GO
CREATE PROCEDURE sp_test_writes @name varchar(50) AS
  IF @name IS NULL SELECT 1 AS r
  ELSE
  BEGIN
    INSERT INTO vans (VanName) VALUES (@name)
    INSERT INTO vans (VanName, MaxItems) VALUES (@name, 'many')
  END
GO
CREATE PROCEDURE sp_test_callsOut AS
  EXEC sp_test_readOnce @n = NULL
GO
CREATE PROCEDURE sp_test_makesATable AS
  SELECT VanId INTO #copy FROM vans
GO
CREATE PROCEDURE sp_test_loops AS
  DECLARE @i int = 0
  WHILE @i < 3 SET @i = @i + 1
  SELECT @i AS i
GO
CREATE PROCEDURE sp_test_loopsOverReads AS
  DECLARE @i int = 0
  WHILE @i < (SELECT count(*) FROM vans) SET @i = @i + 1
  SELECT @i AS i
GO
CREATE PROCEDURE sp_test_declaresARead AS
  DECLARE @n int = (SELECT count(*) FROM vans)
  IF @n > 0 SELECT @n AS n
GO
)";
  return text;
}

class ProcedureCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = testsupport::testEngine() == testsupport::TestEngine::Postgres ? testsupport::newClusterName()
                                                                           : dir.filePath("p.db").toStdString();
    testsupport::makeDatabaseFile(path, false);
    catalogue = std::make_shared<db::ProcedureCatalogue>();
    catalogue->load(procedures(), "test.sql");
    auto engine = testsupport::makeTestEngine();
    engine->open(testsupport::testConnection(path));
    session = std::make_unique<db::Session>(std::move(engine), catalogue);
  }
  void TearDown() override {
    session.reset();
    if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
      db::dropServerDatabase(testsupport::clusterTarget(path));
  }
  // Every row as "a,b;c,d", each value with its kind.
  std::string rows(const std::string& sql, const db::Values& params = {}) {
    db::ResultPtr r = session->run(sql, params);
    std::string out;
    for (int i = 0; i < r->rowCount(); ++i) {
      if (i) out += ";";
      for (int c = 0; c < r->columnCount(); ++c) {
        const db::Value v = r->valueOf(r->cell(i, c));
        out += (c ? "," : "") + (v.isNull() ? std::string("NULL") : v.toText()) + "/" +
               std::to_string(static_cast<int>(r->kinds[static_cast<size_t>(c)]));
      }
    }
    return out;
  }
  int tableReads(const char* name) { return db::ProcedureRunner::tableReads(*catalogue->find(name)); }

  QTemporaryDir dir;
  std::string path;
  std::shared_ptr<db::ProcedureCatalogue> catalogue;
  std::unique_ptr<db::Session> session;
};

TEST_F(ProcedureCallsTest, ConditionsAndValuesKnownWithoutTheEngineAreTheEngines) {
  const char* const arguments[] = {
      "",
      " @a = 3",
      " @t = 'vat'",
      " @t = '123', @a = 5",
      " @t = '12a', @d = '2024-03-01'",
      " @a = 1, @t = 'x', @d = '2023-12-31 23:59:59'",
      " @t = ''",
  };
  for (size_t n = 0; n < std::size(kConditions); ++n) {
    for (const char* args : arguments) {
      SCOPED_TRACE(std::string(kConditions[n]) + " with" + args);
      const std::string k = std::to_string(n);
      EXPECT_EQ(rows("EXEC sp_test_here" + k + args), rows("EXEC sp_test_there" + k + args));
    }
  }
  for (size_t n = 0; n < std::size(kValues); ++n) {
    SCOPED_TRACE(std::string(kValues[n].type) + " = " + kValues[n].value);
    const std::string k = std::to_string(n);
    EXPECT_EQ(rows("EXEC sp_test_set" + k), rows("EXEC sp_test_setThere" + k));
  }
}

TEST_F(ProcedureCallsTest, ABodyRunsWithoutATransactionOnlyWhenItReadsInOneStatement) {
  const struct {
    const char* procedure;
    int reads;  // -1: its own transaction
  } cases[] = {
      {"sp_test_readOnce", 1},      {"sp_test_readTwice", 2},  {"sp_test_writes", -1},
      {"sp_test_callsOut", -1},     {"sp_test_makesATable", -1}, {"sp_test_loops", 0},
      {"sp_test_loopsOverReads", -1}, {"sp_test_declaresARead", 1}, {"sp_test_here0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(tableReads(c.procedure), c.reads) << c.procedure;
  // The look-ups by a number the program makes most.
  auto main = db::ProcedureCatalogue::mainCatalogue();
  EXPECT_EQ(db::ProcedureRunner::tableReads(*main->find("sp_items_selectItemIdForNumber")), 1);
  EXPECT_EQ(db::ProcedureRunner::tableReads(*main->find("sp_stockman_selectItemsList")), 1);
  EXPECT_EQ(db::ProcedureRunner::tableReads(*main->find("sp_invoices_selectInvoicesData")), 1);

  // Inside a transaction a call that reads sees the transaction's own rows; one that fails
  // leaves the transaction as it was, its rows kept.
  const std::string before = rows("EXEC sp_test_readOnce @n = NULL");
  session->begin();
  session->run("INSERT INTO vans (VanName) VALUES ('Kept')");
  EXPECT_EQ(rows("EXEC sp_test_readTwice @name = 'Kept'"), "Kept/" + std::to_string(static_cast<int>(db::ColumnKind::Text)));
  EXPECT_NE(rows("EXEC sp_test_readOnce @n = NULL"), before);
  try {
    session->run("EXEC sp_test_readOnce @n = 0");  // a division by zero where the engine refuses it
  } catch (const DatabaseError&) {
  }
  EXPECT_EQ(session->transactionDepth(), 1);
  session->run("INSERT INTO vans (VanName) VALUES ('Also kept')");
  session->commit();
  EXPECT_EQ(rows("SELECT count(*) FROM vans WHERE VanName IN ('Kept', 'Also kept')").substr(0, 2), "2/");
  // A call that writes and then fails leaves nothing written.
  EXPECT_THROW(session->run("EXEC sp_test_writes @name = 'Half'"), DatabaseError);
  EXPECT_EQ(rows("SELECT count(*) FROM vans WHERE VanName = 'Half'").substr(0, 2), "0/");
}

TEST_F(ProcedureCallsTest, AKeptStatementThatFailsInATransactionIsUndoneAlone) {
  session->run("CREATE TABLE #keys (n int PRIMARY KEY)");
  const std::string insert = "INSERT INTO #keys (n) VALUES (?)";
  const std::string select = "SELECT n FROM #keys WHERE n = ?";
  session->run(insert, {db::Value(1)});  // kept by the engine from here on
  session->run(select, {db::Value(1)});
  session->begin();
  session->run(insert, {db::Value(2)});
  EXPECT_THROW(session->run(insert, {db::Value(2)}), DatabaseError);
  EXPECT_THROW(session->run(insert, {db::Value(1)}), DatabaseError);
  // A text that is no number matches no row, and the transaction goes on.
  EXPECT_EQ(rows(select, {db::Value("2a")}), "");
  session->run(insert, {db::Value(3)});
  session->commit();
  EXPECT_EQ(rows("SELECT n FROM #keys ORDER BY n"), "1/" + std::to_string(static_cast<int>(db::ColumnKind::Integer)) +
                                                         ";2/" + std::to_string(static_cast<int>(db::ColumnKind::Integer)) +
                                                         ";3/" + std::to_string(static_cast<int>(db::ColumnKind::Integer)));
  // A table made again with other columns: its kept select is prepared again, in the
  // transaction too.
  session->run("CREATE TABLE #shape (a int)");
  session->run("INSERT INTO #shape (a) VALUES (1)");
  EXPECT_EQ(rows("SELECT * FROM #shape").substr(0, 2), "1/");
  session->begin();
  session->run("DROP TABLE #shape");
  session->run("CREATE TABLE #shape (a int, b varchar(10))");
  session->run("INSERT INTO #shape (a, b) VALUES (2, 'two')");
  EXPECT_EQ(session->run("SELECT * FROM #shape")->columnCount(), 2);
  session->commit();
  EXPECT_EQ(session->run("SELECT * FROM #shape")->rowCount(), 1);
}

}  // namespace
