// quenlow-db as support staff run it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "core/credentials.h"
#include "database/engine.h"
#include "support/testdatabase.h"

namespace {

// Runs the built quenlow-db program as a separate process and checks its exit code, its quoted
// comma-separated output and its error text. Each test passes its arguments through one helper,
// which waits for the program to end and hands back all three results. State carries from one run
// to the next in database files under a temporary directory, so the order of runs within a test
// matters. The server test also swaps the saved logins, which the program is expected to read for
// itself.
struct ToolRun {
  int code = -1;
  std::string out, err;
};

ToolRun tool(const QStringList& args) {
  QProcess p;
  p.start(QString(QUENLOW_BINARY_DIR) + "/quenlow-db", args);
  ToolRun r;
  // waitForFinished is also false when the program could not be started, so code stays -1 and both
  // texts stay empty in that case as well as after 60 seconds.
  if (!p.waitForFinished(60000)) return r;
  r.code = p.exitCode();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

TEST(QuenlowDb, CreatesAndAnswersAsTheClient) {
  QTemporaryDir dir;
  const QString file = dir.filePath("main.db");
  EXPECT_EQ(tool({"create", file}).code, 0);
  ToolRun info = tool({"query", file, "EXEC sp_info_selectDatabaseInfo"});
  EXPECT_EQ(info.code, 0) << info.err;
  EXPECT_EQ(info.out, "\"id\",\"version\"\n\"Quenlow Database\",\"506\"\n");
  ToolRun quoted = tool({"query", file, "select 'say \"hi\"' as [a \"b\"], NULL as n, 'x''y' as t"});
  // A quote inside a name or value is doubled, so say "hi" prints as "say ""hi""". NULL prints as
  // "", just as an empty text would.
  EXPECT_EQ(quoted.out, "\"a \"\"b\"\"\",\"n\",\"t\"\n\"say \"\"hi\"\"\",\"\",\"x'y\"\n");
  // A second create never touches the file; demo adds to it.
  ToolRun again = tool({"create", file});
  EXPECT_NE(again.code, 0);
  EXPECT_NE(again.err.find("already exists"), std::string::npos);
  EXPECT_EQ(tool({"demo", file}).code, 0);
  EXPECT_NE(tool({"query", file, "select count(*) as n from operators"}).out, "\"n\"\n\"0\"\n");
  ToolRun bad = tool({"query", file, "select nothing from nowhere"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("Invalid object name 'nowhere'"), std::string::npos) << bad.err;
}

TEST(QuenlowDb, QueryRunsAsTheClientAndCannotChangeTheSchema) {
  QTemporaryDir dir;
  const QString file = dir.filePath("main.db");
  ASSERT_EQ(tool({"demo", file}).code, 0);
  const ToolRun drop = tool({"query", file, "SELECT 1 AS x; DROP TABLE options"});
  EXPECT_EQ(drop.code, 1);
  EXPECT_NE(drop.err.find("Cannot drop the table 'options'"), std::string::npos) << drop.err;
  EXPECT_EQ(tool({"query", file, "select count(*) as n from options"}).out, "\"n\"\n\"1\"\n");
  // A money total reads back as money (over the item types of the first demo file).
  EXPECT_EQ(tool({"query", file,
                  "select SUM(DefaultPrice * 3) AS t, SUM(DefaultPrice2) - 0.5 AS u from weights where WeightId <= 8"})
                .out,
            "\"t\",\"u\"\n\"960\",\"264.5\"\n");
}

TEST(QuenlowDb, DemoOnAMissingFileCreatesItAndPafAnswers) {
  QTemporaryDir dir;
  EXPECT_EQ(tool({"demo", dir.filePath("new.db")}).code, 0);
  EXPECT_EQ(tool({"query", dir.filePath("new.db"), "EXEC sp_info_selectDatabaseInfo"}).code, 0);
  EXPECT_EQ(tool({"create-paf", dir.filePath("paf.db")}).code, 0);
  ToolRun paf = tool({"query", dir.filePath("paf.db"), "EXEC sp_paf_selectByPostcode @postCode='QX1 1AA'"});
  // rfind from position 0 can match only at the start, so this checks the header's first two
  // columns and no row values.
  EXPECT_EQ(paf.out.rfind("\"PostCode\",\"PostTown\"", 0), 0u) << paf.err;
}

TEST(QuenlowDb, HelpAndUsage) {
  const ToolRun help = tool({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"create DATABASE", "demo DATABASE", "create-paf DATABASE", "query DATABASE",
                              "postgres://HOST[:PORT]/NAME", "credentials.ini", "never taken from the command line"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  // Exit code 2 marks wrong usage, here a missing argument or an unknown command; 1 marks a
  // well-formed command that failed.
  EXPECT_EQ(tool({"query"}).code, 2);
  EXPECT_EQ(tool({"drop", "x.db"}).code, 2);
  QTemporaryDir dir;
  EXPECT_EQ(tool({"query", dir.filePath("none.db"), "select 1"}).code, 1);
}

// On a server the postcode database is read with the postcode login, as the client reads it,
// even when the main login is refused.
TEST(QuenlowDbOnAServer, QueryReadsAPostcodeDatabaseWithThePostcodeLogin) {
  if (testsupport::testEngine() != testsupport::TestEngine::Postgres)
    GTEST_SKIP() << "a server database: runs on the test run's PostgreSQL cluster";
  // Called for its side effect: the two logins loaded next are the ones put back at the end.
  testsupport::clusterTarget("postgres");  // the cluster's login written first
  const DatabaseLogin main = loadDatabaseLogin(DatabaseLoginKind::Main);
  const DatabaseLogin postcode = loadDatabaseLogin(DatabaseLoginKind::Postcode);
  // Roles belong to the whole cluster, not to one database, so the name has to be new there.
  const std::string role = "paf_" + testsupport::newClusterName();
  auto admin = testsupport::makeTestEngine();
  admin->open(testsupport::testConnection("postgres", true));
  admin->runScript("CREATE ROLE \"" + role + "\" LOGIN PASSWORD 'Postcode%Only'");
  {
    testsupport::TestPafDatabase paf;
    auto owner = testsupport::makeTestEngine();
    // GRANT reaches only tables of the connected database, so the admin connection to "postgres"
    // cannot be used for it.
    owner->open(testsupport::testConnection(paf.path(), true));
    owner->runScript("GRANT SELECT ON ALL TABLES IN SCHEMA public TO \"" + role + "\"");
    owner->close();
    saveDatabaseLogin(DatabaseLoginKind::Main, {"nobody", "refused"});
    saveDatabaseLogin(DatabaseLoginKind::Postcode, {role, "Postcode%Only"});
    const db::DatabaseTarget at = testsupport::clusterTarget(paf.path());
    const ToolRun r = tool({"query", QString::fromStdString("postgres://" + at.host + ":" + std::to_string(at.port) + "/" + at.name),
                            "EXEC sp_paf_selectByPostcode @postCode='qx1 1aa'"});
    // Restored before the checks; tool() has already waited for the program, so it no longer needs
    // the swapped logins.
    saveDatabaseLogin(DatabaseLoginKind::Main, main);
    saveDatabaseLogin(DatabaseLoginKind::Postcode, postcode);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.rfind("\"PostCode\"", 0), 0u) << r.out;
  }
  // Placed after the block so that paf is gone first: PostgreSQL refuses to drop a role that still
  // holds privileges.
  admin->runScript("DROP ROLE \"" + role + "\"");
}

}  // namespace
