// quenlow-db as support staff run it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <string>

namespace {

struct ToolRun {
  int code = -1;
  std::string out, err;
};

ToolRun tool(const QStringList& args) {
  QProcess p;
  p.start(QString(QUENLOW_BINARY_DIR) + "/quenlow-db", args);
  ToolRun r;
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
  EXPECT_EQ(paf.out.rfind("\"PostCode\",\"PostTown\"", 0), 0u) << paf.err;
}

TEST(QuenlowDb, HelpAndUsage) {
  const ToolRun help = tool({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"create DATABASE", "demo DATABASE", "create-paf DATABASE", "query DATABASE",
                              "postgres://HOST[:PORT]/NAME", "credentials.ini", "never taken from the command line"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  EXPECT_EQ(tool({"query"}).code, 2);
  EXPECT_EQ(tool({"drop", "x.db"}).code, 2);
  QTemporaryDir dir;
  EXPECT_EQ(tool({"query", dir.filePath("none.db"), "select 1"}).code, 1);
}

}  // namespace
