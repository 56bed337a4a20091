// The data table on a database made by the creation code: the script's own queries into grids
// and statements, quoting, the table test, CSV files, and grid cells set, read, counted and
// printed.
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scriptfixture.h"
#include "scriptgrids.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"

namespace {

using scriptTest::Line;

class DataTable : public scriptTest::ScriptLibraryTest {
 protected:
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    db.changeSchema("CREATE TABLE script_rows (RowId int IDENTITY(1,1) PRIMARY KEY, flag bit NULL, price money NULL, "
                    "note varchar(20) NULL)");
    ASSERT_TRUE(runScriptText(scriptTest::gridTextFunction));
  }
  std::string grid(const std::string& expression) { return eval("gridText(" + expression + ")"); }

  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(DataTable, SelectQueriesGiveGridsOfTexts) {
  ASSERT_TRUE(runScriptText(
      "n = data.runExecQuery(\"insert into script_rows (flag, price, note) values (1, 12.5, 'a'), (0, -3.25, null), "
      "(null, 0, 'c')\")"));
  EXPECT_EQ(eval("n"), "integer:3");
  struct Case {
    const char* call;
    const char* grid;
  } cases[] = {
      {"data.runSelectQuery(\"select 1 as a, 'x' as b\", true)", "string:[a|b][1|x]"},
      {"data.runSelectQuery(\"select 1 as a, 'x' as b\")", "string:[1|x]"},
      {"data.runSelectQuery(\"select 1 as a, 'x' as b\", false)", "string:[1|x]"},
      // a header with no rows
      {"data.runSelectQuery('select RowId, note from script_rows where RowId < 0', true)", "string:[RowId|note]"},
      // bits as True and False, money without a sign, null as the empty text
      {"data.runSelectQuery('select flag, price, note from script_rows order by RowId')",
       "string:[True|12.5|a][False|-3.25|][|0|c]"},
      // not SQL, and a statement with no result set: an empty grid
      {"data.runSelectQuery('selec nothing from', true)", "string:"},
      {"data.runSelectQuery(\"update script_rows set note = 'z' where RowId < 0\", true)", "string:"},
  };
  for (const Case& c : cases) EXPECT_EQ(grid(c.call), c.grid) << c.call;
  EXPECT_EQ(eval("#data.runSelectQuery('select RowId from script_rows where RowId < 0', true)"), "integer:1");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(raisesArgumentError("data.runSelectQuery()", "#1 to 'runSelectQuery'"));
}

// The script's statement runs as it stands: the rows it changed, or the database's refusal,
// which ends the chunk; the next chunk runs.
TEST_F(DataTable, ExecQueriesCountTheirRowsAndRefusalsEndTheChunk) {
  ASSERT_TRUE(runScriptText(
      "data.runExecQuery(\"insert into script_rows (note) values ('a'), ('b'), ('c'), ('d')\")\n"
      "n = data.runExecQuery(\"update script_rows set flag = 1 where note <> 'd'\")"));
  EXPECT_EQ(eval("n"), "integer:3");
  for (const char* refused : {"update no_such_table set x = 1", "insert into script_rows (no_such_column) values (1)",
                              "MERGE script_rows USING other ON 1 = 1 WHEN MATCHED THEN DELETE;"}) {
    EXPECT_FALSE(runScriptText(std::string("after = nil; data.runExecQuery('") + refused + "'); after = 1")) << refused;
    EXPECT_EQ(eval("after"), "nil:nil") << refused;
    const std::string error = eval(std::string("data.runExecQuery('") + refused + "')");
    EXPECT_EQ(error.rfind("error:", 0), 0u) << refused << ": " << error;
    EXPECT_EQ(grid(std::string("data.runSelectQuery('") + refused + "', true)"), "string:") << refused;
  }
  EXPECT_TRUE(runScriptText("after = 2"));
  EXPECT_EQ(eval("after"), "integer:2");
  EXPECT_EQ(eval("data.runExecQuery('delete from script_rows')"), "integer:4");
}

TEST_F(DataTable, QuotingAndTheTableTest) {
  EXPECT_EQ(eval("data.sqlSafe(\"O'Brien\")"), "string:O''Brien");
  EXPECT_EQ(eval("data.sqlSafe('say \"hi')"), "string:say ''''hi");
  // The quoted text is a literal: it comes back from the database as it was written.
  EXPECT_EQ(grid("data.runSelectQuery(\"select '\" .. data.sqlSafe(\"O'Brien; drop table items --\") .. \"' as n\")"),
            "string:[O'Brien; drop table items --]");
  struct Case {
    const char* name;
    const char* exists;
  } cases[] = {{"items", "boolean:true"},  {"ITEMS", "boolean:true"},        {"script_rows", "boolean:true"},
               {"no_such", "boolean:false"}, {"it's", "boolean:false"}, {"items' or '1'='1", "boolean:false"}};
  for (const Case& c : cases)
    EXPECT_EQ(eval(std::string("data.databaseTableExists(\"") + c.name + "\")"), c.exists) << c.name;
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DataTable, AClosedDatabaseShowsTheModulesBoxes) {
  db.module().closeDatabase();
  EXPECT_EQ(grid("data.runSelectQuery('select 1 as a', true)"), "string:");
  EXPECT_EQ(eval("data.runExecQuery('delete from items')"), "integer:0");
  EXPECT_EQ(eval("data.databaseTableExists('items')"), "boolean:false");
  std::vector<std::string> texts;
  for (const MessageBoxRequest& box : boxes.boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"RunSelectQuery: Database is not open", "RunExecQuery: Database is not open",
                                             "tableExists: Database is not open: items"}));
}

// setCell grows the script's own table; cells outside what it grows are not set.
TEST_F(DataTable, SetCellGrowsTheScriptsTable) {
  struct Case {
    const char* start;
    const char* call;
    const char* grid;
  } cases[] = {
      {"{}", "2, 3, 'x'", "string:[|][|][|x]"},
      {"{{'a'}}", "2, 2, 'y'", "string:[a|][|y]"},
      {"{{'a', 'b'}}", "1, 1, 'z'", "string:[z|b]"},
      // a second row shorter than the first gets no cell beyond its end
      {"{{'a', 'b', 'c'}, {'d'}}", "3, 2, 'x'", "string:[a|b|c][d]"},
      // a row longer than the first keeps its own cells when the grid widens
      {"{{'a'}, {'b', 'c'}}", "2, 1, 'x'", "string:[a|x][b|c]"},
      // column or row 0 sets nothing
      {"{{'a'}}", "0, 1, 'x'", "string:[a]"},
      {"{{'a'}}", "1, 0, 'x'", "string:[a]"},
      {"{{'a'}}", "1, 1, 12", "string:[12]"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(runScriptText(std::string("g = ") + c.start + "; r = select('#', data.setCell(g, " + c.call + "))"))
        << c.call;
    EXPECT_EQ(grid("g"), c.grid) << c.start << " " << c.call;
    EXPECT_EQ(eval("r"), "integer:0") << "returns nothing";
  }
  // [|][|][|x] above is three rows of two cells: the second cell of the third row set
  ASSERT_TRUE(runScriptText("g = {}; data.setCell(g, 2, 3, 'x')"));
  EXPECT_EQ(eval("#g == 3 and #g[1] == 2 and #g[2] == 2 and #g[3] == 2 and g[3][2] == 'x'"), "boolean:true");
  EXPECT_TRUE(runScriptText("data.setCell('not a grid', 1, 1, 'x')"));
  EXPECT_TRUE(raisesArgumentError("data.setCell({}, 1, 1)", "#4 to 'setCell'"));
}

TEST_F(DataTable, CellsCountsAndPrintedGrids) {
  struct Case {
    const char* expression;
    const char* result;
  } cases[] = {
      {"data.getCell({{'a', 'b'}, {'c', 'd'}}, 2, 1)", "string:b"},
      {"data.getCell({{'a', 'b'}, {'c', 'd'}}, 1, 2)", "string:c"},
      {"data.getCell({{'a', 'b'}}, 5, 1)", "string:"},
      {"data.getCell({{'a', 'b'}}, 1, 9)", "string:"},
      {"data.getCell({{'a', 'b'}}, 0, 1)", "string:"},
      {"data.getCell('text', 1, 1)", "string:"},
      {"data.getGridRowsCount(data.createGrid())", "integer:0"},
      {"data.getGridRowsCount(data.clearGrid({{'a'}}))", "integer:0"},
      {"data.getGridRowsCount({{'a'}, {'b'}})", "integer:2"},
      {"data.getGridRowsCount('abc')", "integer:3"},
      {"data.getGridRowsCount(7)", "integer:0"},
      {"data.getGridColsCount({{'a', 'b', 'c', 'd'}, {'e'}})", "integer:4"},
      {"data.getGridColsCount({})", "integer:0"},
      {"data.getGridColsCount('abc')", "integer:0"},
      {"data.getGridColsCount({'abc'})", "integer:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.result) << c.expression;

  output.clearLines();
  EXPECT_EQ(eval("data.printCell({{'50%', 'b'}}, 1, 1)"), "string:50%");
  ASSERT_TRUE(runScriptText("data.printGrid({{'', 'b', 'c'}, {'a', '', 'c'}, {'', '', ''}, {'x'}})"));
  EXPECT_EQ(texts(), (std::vector<std::string>{"50%", "b,c", "a,,c", "", "x,,"}));
}

TEST_F(DataTable, CsvFilesLoadIntoGrids) {
  QTemporaryDir folder;
  const std::string path = fromQ(folder.path()) + "/stock.csv";
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\"Name\",\"Qty\"\r\n\"Chair, oak\",\"2\"\r\n");
  file.close();
  EXPECT_EQ(grid("data.loadCsvFile('" + path + "')"), "string:[Name|Qty][Chair, oak|2]");

  output.clearLines();
  EXPECT_EQ(eval("select('#', data.loadCsvFile('/nonexistent/50%.csv'))"), "integer:0");
  EXPECT_EQ(lines(), (std::vector<Line>{{"Unable to open /nonexistent/50%.csv", true}}));
}

}  // namespace
