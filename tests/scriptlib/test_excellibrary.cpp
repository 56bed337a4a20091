// The excel table: handles, cells by worksheet, column and row, files read back by an
// independent reader, missing handles, and workbooks shown in the desktop's program.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "scriptfixture.h"
#include "support/smtpserver.h"
#include "support/linkrecorder.h"
#include "support/workers.h"

namespace {

using scriptTest::ScriptLibraryTest;

// A text as a Lua literal.
std::string lua(const std::string& text) { return "[==[" + text + "]==]"; }

// Compares whole lines, so part of a line does not count as a match.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ExcelTable : public ScriptLibraryTest {
 protected:
  std::string path(const std::string& name) const { return fromQ(dir.path()) + "/" + name; }
  // A new workbook's handle, > 0.
  std::string create() {
    const std::string got = eval("excel.create()");
    // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions that
    // return void.
    EXPECT_EQ(got.rfind("integer:", 0), 0u) << got;
    // The handle stays a text without its "integer:" prefix, ready to be joined into the next
    // script call.
    return got.substr(8);
  }
  // The folder and the files saved in it are deleted with the fixture, so each test starts with an
  // empty one.
  QTemporaryDir dir;
};

// Run by HandlesStartAtOneInAFreshProgram in a copy of this program of its own.
TEST_F(ExcelTable, FreshProgramWorker) {
  // In an ordinary run this test is skipped. It does its work only when the program has been
  // started as a worker.
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by ExcelTable.HandlesStartAtOneInAFreshProgram";
  testsupport::workerReadyWaitForGo();
  // The word "handles" marks the line for the parent test to pick out of the worker's output. The
  // two new workbooks get 1 and 2, and the failed load returns 0 but still uses up number 3, so
  // the last create gives 4.
  std::printf("handles %s\n",
              eval("(function() local a, b = excel.create(), excel.create(); local c = excel.load('/no/such.xlsx');"
                   " return a .. ' ' .. b .. ' ' .. c .. ' ' .. excel.create() end)()")
                  .c_str());
}

TEST_F(ExcelTable, HandlesStartAtOneInAFreshProgram) {
  // A process of its own is needed because handles are counted for the whole program, and other
  // tests may already have taken some.
  const auto runs = testsupport::runWorkers("ExcelTable.FreshProgramWorker", {"A"});
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].exitCode, 0) << runs[0].output.toStdString();
  const auto lines = testsupport::workerLines(runs[0], "handles");
  ASSERT_EQ(lines.size(), 1u) << runs[0].output.toStdString();
  // The "string:" is there because the worker prints what eval gave it, type prefix included.
  EXPECT_EQ(lines[0].join(' ').toStdString(), "handles string:1 2 0 4");
}

TEST_F(ExcelTable, HandlesAreNeverReused) {
  // Other tests in the same process may have created workbooks, so the numbers are checked
  // relative to this one.
  const int first = std::stoi(create());
  EXPECT_EQ(eval("excel.create()"), "integer:" + std::to_string(first + 1));
  EXPECT_EQ(eval("excel.load(" + lua(path("missing.xlsx")) + ")"), "integer:0");
  EXPECT_EQ(eval("excel.duplicate(" + lua(path("missing.xlsx")) + ")"), "integer:0");
  ASSERT_TRUE(runScriptText("excel.close(" + std::to_string(first) + ")"));
  // first + 1 went to the second workbook, first + 2 to the failed load and first + 3 to the
  // failed duplicate, so the next is first + 4. The closed handle is not given out again.
  EXPECT_EQ(eval("excel.create()"), "integer:" + std::to_string(first + 4));
  // The failed ones left nothing under their numbers.
  EXPECT_EQ(eval("excel.getExcelVisible(" + std::to_string(first + 2) + ")"), "boolean:false");
  // setCell answers true for a handle with no workbook, so true alone does not prove that a cell
  // was written.
  EXPECT_EQ(eval("excel.setCell(" + std::to_string(first + 2) + ", 1, 1, 1, 'x')"), "boolean:true");
  EXPECT_TRUE(raisesArgumentError("excel.load()", "#1 to 'load'"));
}

TEST_F(ExcelTable, CellsGoByColumnThenRow) {
  const std::string h = create();
  // After the handle come the worksheet, the column and the row, all counted from 1, so 1, 2, 3 is
  // cell B3 of the first sheet.
  EXPECT_EQ(eval("excel.setCell(" + h + ", 1, 2, 3, 'in B3')"), "boolean:true");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 2, 3)"), "string:in B3");
  // The same numbers swapped mean C2, which is empty. This would fail if both functions mixed up
  // column and row in the same way as each other.
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 3, 2)"), "string:");
  EXPECT_EQ(eval("excel.setCell(" + h + ", 2, 1, 1, 'x')"), "boolean:false") << "no second worksheet";
  EXPECT_EQ(eval("excel.saveAs(" + h + ", " + lua(path("b3.xlsx")) + ")"), "boolean:true");
  EXPECT_EQ(eval("excel.getFilename(" + h + ")"), "string:" + path("b3.xlsx"));
  // Reading the file with other code shows that the cell is really B3 in the file, not just
  // consistent between this library's own reading and writing.
  const std::vector<std::string> read = testsupport::readXlsxIndependently(path("b3.xlsx"));
  EXPECT_EQ(read, (std::vector<std::string>{"sheet Sheet1", "B3\tstr\tin B3"}));

  const std::string again = eval("excel.load(" + lua(path("b3.xlsx")) + ")").substr(8);
  EXPECT_EQ(eval("excel.getCell(" + again + ", 1, 2, 3)"), "string:in B3");
}

TEST_F(ExcelTable, FilesOfAnotherWriterKeepTheirSheetsAndFormulas) {
  const std::string fixture = path("fixture.xlsx");
  lxw_workbook* workbook = workbook_new(fixture.c_str());
  lxw_worksheet* totals = workbook_add_worksheet(workbook, "Totals");
  lxw_worksheet* second = workbook_add_worksheet(workbook, "Second");
  // This writer counts from 0 and takes the row before the column, the reverse of the excel table:
  // 0, 2 here is C1, which the script reads as column 3, row 1.
  worksheet_write_number(totals, 0, 0, 42, nullptr);
  worksheet_write_boolean(totals, 0, 1, 1, nullptr);
  // The writer stores the given 84 as the formula's result without calculating it, and that stored
  // result is what getCell returns below.
  worksheet_write_formula_num(totals, 0, 2, "=A1*2", nullptr, 84);
  worksheet_write_string(second, 1, 0, "on the second sheet", nullptr);
  // The file is written only when the workbook is closed, so this has to come before the load.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);

  const std::string h = eval("excel.load(" + lua(fixture) + ")").substr(8);
  ASSERT_NE(h, "0");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 1, 1)"), "string:42");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 2, 1)"), "string:True");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 3, 1)"), "string:84");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 2, 1, 2)"), "string:on the second sheet");
  EXPECT_EQ(eval("excel.getWorksheetIndex(" + h + ", 'Second')"), "integer:2");
  // Worksheets count from 1, which leaves 0 free to mean that there is no such name.
  EXPECT_EQ(eval("excel.getWorksheetIndex(" + h + ", 'Third')"), "integer:0");

  ASSERT_EQ(eval("excel.saveAs(" + h + ", " + lua(path("copy.xlsx")) + ")"), "boolean:true");
  const std::vector<std::string> read = testsupport::readXlsxIndependently(path("copy.xlsx"));
  // C1 has both its value and its formula after the copy, so saving does not turn the formula into
  // a plain number.
  EXPECT_EQ(read, (std::vector<std::string>{"sheet Totals", "A1\tint\t42", "B1\tbool\tTrue", "C1\tint\t84\t=A1*2",
                                            "sheet Second", "A2\tstr\ton the second sheet"}));
}

TEST_F(ExcelTable, ClosedAndMissingHandlesGiveTheirValues) {
  const std::string h = create();
  // Saving first gives the workbook a file name. The save after the close would otherwise be false
  // merely for want of one.
  ASSERT_EQ(eval("excel.saveAs(" + h + ", " + lua(path("closed.xlsx")) + ")"), "boolean:true");
  ASSERT_TRUE(runScriptText("excel.close(" + h + ")"));
  EXPECT_EQ(eval("excel.save(" + h + ")"), "boolean:false");
  EXPECT_EQ(eval("select('#', excel.close(" + h + "))"), "integer:0") << "a second close does nothing";

  // 999999 is far above any handle these tests reach. setCell is the exception among the answers:
  // it reports true although nothing is there to write to.
  const std::pair<const char*, const char*> missing[] = {
      {"excel.setCell(999999, 1, 2, 3, 'x')", "boolean:true"},
      {"excel.getCell(999999, 1, 2, 3)", "string:"},
      {"excel.getWorksheetIndex(999999, 'Sheet1')", "integer:0"},
      {"excel.save(999999)", "boolean:false"},
      {"excel.saveAs(999999, 'x.xlsx')", "boolean:false"},
      {"excel.getFilename(999999)", "string:"},
      {"excel.getExcelVisible(999999)", "boolean:false"},
      {"select('#', excel.setExcelVisible(999999, true))", "integer:0"},
  };
  for (const auto& [expression, result] : missing) EXPECT_EQ(eval(expression), result) << expression;
  // Every argument is read before the handle is looked up.
  EXPECT_TRUE(raisesArgumentError("excel.setCell(999999, 1, 2, 3)", "#5 to 'setCell'"));
  // Index 0 would be the answer for a missing handle, so the error shows that the argument check
  // comes first.
  EXPECT_TRUE(raisesArgumentError("excel.getWorksheetIndex(999999)", "#2 to 'getWorksheetIndex'"));
}

// The block functions check their arguments but do no work: getCells returns an empty table even
// over a filled cell, and setCells returns true while the cell keeps its text.
TEST_F(ExcelTable, BlocksOfCellsAreNeitherReadNorWritten) {
  const std::string h = create();
  ASSERT_EQ(eval("excel.setCell(" + h + ", 1, 1, 1, 'kept')"), "boolean:true");
  EXPECT_EQ(eval("(function() local t = excel.getCells(" + h + ", 1, 1, 1, 2, 2); return #t == 0 and next(t) == nil end)()"),
            "boolean:true");
  EXPECT_TRUE(raisesArgumentError("excel.getCells(" + h + ", 1, 1, 1, 2)", "#6 to 'getCells'"));
  EXPECT_EQ(eval("excel.setCells(" + h + ", 1, 1, 1, {{'x'}})"), "boolean:true");
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 1, 1)"), "string:kept");
  EXPECT_TRUE(raisesArgumentError("excel.setCells(" + h + ", 1, 1)", "#4 to 'setCells'"));
}

TEST_F(ExcelTable, HandlesOutliveAScriptReload) {
  const std::string h = create();
  ASSERT_EQ(eval("excel.setCell(" + h + ", 1, 1, 1, 'before the reload')"), "boolean:true");
  // The handle is kept on the C++ side, so it can be used after scripting has been set up again.
  // The workbook must still be found under the same number, with its cells unsaved but intact.
  ASSERT_TRUE(initialiseScripting());
  EXPECT_EQ(eval("excel.getCell(" + h + ", 1, 1, 1)"), "string:before the reload");
}

TEST_F(ExcelTable, ADuplicateHasNoFileUntilSavedAs) {
  const std::string source = create();
  ASSERT_EQ(eval("excel.setCell(" + source + ", 1, 1, 1, 'template')"), "boolean:true");
  ASSERT_EQ(eval("excel.saveAs(" + source + ", " + lua(path("template.xlsx")) + ")"), "boolean:true");
  const std::string copy = eval("excel.duplicate(" + lua(path("template.xlsx")) + ")").substr(8);
  ASSERT_NE(copy, "0");
  EXPECT_EQ(eval("excel.getCell(" + copy + ", 1, 1, 1)"), "string:template");
  // The copy does not take over the template's path. A plain save therefore has nowhere to write
  // and returns false, and the template cannot be overwritten by accident.
  EXPECT_EQ(eval("excel.getFilename(" + copy + ")"), "string:");
  EXPECT_EQ(eval("excel.save(" + copy + ")"), "boolean:false");
  EXPECT_EQ(eval("excel.saveAs(" + copy + ", " + lua(path("filled.xlsx")) + ")"), "boolean:true");
  EXPECT_TRUE(contains(testsupport::readXlsxIndependently(path("filled.xlsx")), "A1\tstr\ttemplate"));
}

TEST_F(ExcelTable, AShownWorkbookOpensInTheDesktopsProgram) {
  // The recorder has to exist before the workbook is shown, so that the file link is noted in its
  // list.
  testsupport::LinkRecorder opened({"file"});
  const std::string h = create();
  ASSERT_EQ(eval("excel.setCell(" + h + ", 1, 1, 2, 'shown')"), "boolean:true");
  EXPECT_EQ(eval("excel.getExcelVisible(" + h + ")"), "boolean:false");
  ASSERT_TRUE(runScriptText("excel.setExcelVisible(" + h + ", true)"));
  EXPECT_EQ(eval("excel.getExcelVisible(" + h + ")"), "boolean:true");
  ASSERT_TRUE(runScriptText("excel.setExcelVisible(" + h + ", false)"));
  EXPECT_EQ(eval("excel.getExcelVisible(" + h + ")"), "boolean:false");
  // Showing opened one link, and setting the workbook hidden again only changes the flag.
  ASSERT_EQ(opened.links.size(), 1u) << "hiding opens nothing";
  // The link is an encoded URL and has to be turned back into a local path before the file can be
  // read.
  const std::string shown = fromQ(QUrl::fromEncoded(QByteArray::fromStdString(opened.links[0])).toLocalFile());
  EXPECT_EQ(testsupport::readXlsxIndependently(shown), (std::vector<std::string>{"sheet Sheet1", "A2\tstr\tshown"}));
  // The test never saved this workbook, so the shown file was written by the library at a place of
  // its own choosing and is removed here by name.
  QFile::remove(toQ(shown));
}

}  // namespace
