/*
 * Checks CSVFile on real files in a temporary folder: saving, loading, parsing single lines,
 * growing the grid, failures and the export of a tree widget. Saved files are compared byte for
 * byte, so the quoting and the CRLF row ends are part of what is fixed. Loads and saves share the
 * object's grid, file name and last error, and a failed one leaves the first two as they were.
 * Opening an export goes through the process-wide QDesktopServices handler, which the last test
 * removes and installs again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <unistd.h>

#include <QDesktopServices>

#include "values/csvfile.h"
#include "platform/qtext.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"

namespace {

// GoogleTest builds a new fixture for each test, so each has its own folder, removed with dir. The
// helpers open files without text mode, so CR and LF bytes pass through unchanged.
class CsvTest : public ::testing::Test {
 protected:
  std::string path(const char* name) const { return fromQ(dir.filePath(name)); }
  void write(const std::string& file, const std::string& bytes) const {
    QFile f(toQ(file));
    // A failed ASSERT here returns from write only; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string read(const std::string& file) const {
    QFile f(toQ(file));
    if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
    return f.readAll().toStdString();
  }
  QTemporaryDir dir;
  CSVFile csv_;
};

TEST_F(CsvTest, SaveWritesTheFixedFormAndLoadsItBack) {
  CSVFile csv;
  csv.getData() = {{"a", "", "x,y"}, {"say \"hi\"", "line1\nline2", "crlf\r\ninside"}, {}, {"\u00a35"}};
  const std::string file = path("out.csv");
  ASSERT_TRUE(csv.save(file, false, false));
  EXPECT_EQ(read(file),
            "\"a\",\"\",\"x,y\"\r\n\"say \"\"hi\"\"\",\"line1\nline2\",\"crlf\r\ninside\"\r\n\r\n\"\u00a35\"\r\n");
  EXPECT_EQ(csv.getFileName(), file);

  CSVFile back;
  ASSERT_TRUE(back.load(file));
  // The row without cells does not survive the round trip: it is saved as a bare line end, which
  // loads as a row with one empty cell.
  const CSVData expected = {{"a", "", "x,y"}, {"say \"hi\"", "line1\nline2", "crlf\r\ninside"}, {""}, {"\u00a35"}};
  EXPECT_EQ(back.getData(), expected);

  // The second argument writes empty cells as a dash. Loading does not turn the dash back into an
  // empty cell.
  ASSERT_TRUE(csv.save(file, true, false));
  EXPECT_EQ(read(file).substr(0, 15), "\"a\",\"-\",\"x,y\"\r\n");
  ASSERT_TRUE(back.load(file));
  EXPECT_EQ(back.getCell(1, 0), "-");
}

TEST_F(CsvTest, LoadReadsEveryLine) {
  // A trailing comma opens one more, empty cell, with or without a line end after it. A bare line
  // end is a row with one empty cell, while a file of no bytes has no rows. A line end inside
  // quotes belongs to the cell.
  const struct { const char* bytes; CSVData rows; } cases[] = {
      {"\"a\",\"b\"\r\n\"c\",\"d\"", {{"a", "b"}, {"c", "d"}}},  // last line without a line end
      {"\"only\"", {{"only"}}},
      {"a,b,\n", {{"a", "b", ""}}},
      {"a,b,", {{"a", "b", ""}}},
      {"\n\n", {{""}, {""}}},
      {"", {}},
      {"ab\"c,d\n", {{"abc", "d"}}},          // a stray quote in a plain cell is dropped
      {"\"a\"\"b\",\"\"\"\"\n", {{"a\"b", "\""}}},
      {"\"open\nstill\",x", {{"open\nstill", "x"}}},
      {"plain\r\n", {{"plain"}}},
  };
  const std::string file = path("in.csv");
  for (const auto& c : cases) {
    write(file, c.bytes);
    CSVFile csv;
    ASSERT_TRUE(csv.load(file));
    EXPECT_EQ(csv.getData(), c.rows) << c.bytes;
  }

  // No line-length limit: a long line stays one row.
  std::string longCell(40000, 'z');
  write(file, "\"" + longCell + "\",\"end\"\r\n");
  CSVFile csv;
  ASSERT_TRUE(csv.load(file));
  ASSERT_EQ(csv.getRowCount(), 1);
  EXPECT_EQ(csv.getCell(0, 0), longCell);
  EXPECT_EQ(csv.getCell(1, 0), "end");
}

TEST_F(CsvTest, ParseLineAndUnquote) {
  EXPECT_EQ(CSVFile::parseLine("a,b,\n"), (CSVDataRow{"a", "b", ""}));
  EXPECT_EQ(CSVFile::parseLine("\n"), (CSVDataRow{""}));
  // A cell counts only once a separator or line end closes it. load still reads an unfinished last
  // line in full, as the cases above show.
  EXPECT_EQ(CSVFile::parseLine("a,b"), (CSVDataRow{"a"})) << "characters after the last separator form no cell";
  EXPECT_EQ(CSVFile::parseLine("\"x,y\",\"\"\n"), (CSVDataRow{"x,y", ""}));
  EXPECT_EQ(CSVFile::unquoteCell("a\"b"), "ab");
  EXPECT_EQ(CSVFile::unquoteCell("\"\"\"\""), "\"\"");
  // Quotes are counted from one: the first and third go, the second and fourth stay. That leaves
  // the closing quote in place, whereas a loaded cell of the same form comes out without it.
  EXPECT_EQ(CSVFile::unquoteCell("\"a\"\"b\""), "a\"b\"") << "odd quotes dropped, even ones kept";
}

TEST_F(CsvTest, CellsGrowTheGrid) {
  CSVFile csv;
  // The column comes before the row. Column 3 and row 5 make six rows, and widening the grid from
  // 0 to 4 columns fills every one of them.
  csv.setCell(3, 5, "v");
  EXPECT_EQ(csv.getRowCount(), 6);
  EXPECT_EQ(csv.getColumnCount(), 4);
  for (const CSVDataRow& r : csv.getData()) EXPECT_EQ(r.size(), 4u);
  EXPECT_EQ(csv.getCell(3, 5), "v");
  // A negative index is ignored without growing the grid or raising an error.
  csv.setCell(-1, 0, "no");
  csv.setCell(0, -1, "no");
  EXPECT_EQ(csv.getRowCount(), 6);

  const std::string file = path("ragged.csv");
  write(file, "a,b,c\nd\n");
  ASSERT_TRUE(csv.load(file));
  EXPECT_EQ(csv.getColumnCount(), 3);
  EXPECT_EQ(csv.getCell(2, 1), "") << "a column that a shorter row lacks";
  EXPECT_EQ(csv.getCell(3, 0), "");
  EXPECT_EQ(csv.getCell(0, 2), "");
  EXPECT_EQ(csv.getCell(0, -1), "");
  // Row 1 grows just as far as the cell needs, to two cells, not to the grid's width of three.
  csv.setCell(1, 1, "e");
  EXPECT_EQ(csv.getData()[1], (CSVDataRow{"d", "e"}));
  // Column 1 lies within the width of 3, so nothing is widened: the target row 3 gets three cells
  // and the skipped row 2 gets none.
  csv.setCell(1, 3, "f");
  EXPECT_EQ(csv.getData()[2].size(), 0u) << "rows skipped over stay without cells";
  EXPECT_EQ(csv.getData()[3], (CSVDataRow{"", "f", ""}));

  // Widening the grid never shortens a row that is longer than the first.
  write(file, "a\nb,c,d,e\n");
  ASSERT_TRUE(csv.load(file));
  csv.setCell(1, 0, "x");
  EXPECT_EQ(csv.getData()[0], (CSVDataRow{"a", "x"}));
  EXPECT_EQ(csv.getData()[1], (CSVDataRow{"b", "c", "d", "e"}));

  csv.clear();
  EXPECT_EQ(csv.getRowCount(), 0);
  EXPECT_EQ(csv.getColumnCount(), 0);
}

TEST_F(CsvTest, FailuresAreReportedAndKeepTheGrid) {
  CSVFile csv;
  const std::string good = path("good.csv");
  write(good, "\"a\"\r\n");
  // Gives the object a grid and a file name, which the failures below must leave alone.
  ASSERT_TRUE(csv.load(good));

  const std::string missing = path("missing.csv");
  EXPECT_FALSE(csv.load(missing));
  EXPECT_EQ(csv.getLastError(), "Unable to open " + missing);
  EXPECT_EQ(csv.getFileName(), good);
  EXPECT_EQ(csv.getData(), (CSVData{{"a"}}));

  EXPECT_FALSE(csv.load(fromQ(dir.path()))) << "a folder is not a file";
  EXPECT_EQ(csv.getData(), (CSVData{{"a"}}));

  // A target whose parent is a regular file cannot be created, even by root.
  const std::string blocked = good + "/out.csv";
  EXPECT_FALSE(csv.save(blocked, false, false));
  EXPECT_EQ(csv.getLastError(), "Unable to create " + blocked + "\n\nThe file may be in use by another application.");
  EXPECT_EQ(csv.getFileName(), good);
  EXPECT_EQ(csv.getData(), (CSVData{{"a"}}));

  // A read-only file (root may write it anyway, so only checked for other users).
  const std::string readOnly = path("readonly.csv");
  write(readOnly, "\"old\"\r\n");
  QFile::setPermissions(toQ(readOnly), QFileDevice::ReadOwner | QFileDevice::ReadUser);
  if (::geteuid() != 0) {
    EXPECT_FALSE(csv.save(readOnly, false, false));
    EXPECT_EQ(csv.getLastError(), "Unable to create " + readOnly + "\n\nThe file may be in use by another application.");
    // The refused save must not have emptied the file either.
    EXPECT_EQ(read(readOnly), "\"old\"\r\n");
  }

  // A device that accepts the open but refuses the bytes.
  if (QFile::exists("/dev/full")) {
    // Opening /dev/full succeeds and writing to it fails for lack of space. Buffered bytes may
    // meet that error only when flushed, so save has to notice failures after the open too.
    EXPECT_FALSE(csv.save("/dev/full", false, false));
    // rfind from position 0 tests for a prefix, so the rest of the message may vary.
    EXPECT_EQ(csv.getLastError().rfind("Unable to write /dev/full", 0), 0u) << csv.getLastError();
  }
}

TEST_F(CsvTest, ExportListView) {
  QTreeWidget view;
  view.setHeaderLabels({"Number", "Name", "Total"});
  // The item belongs to the view passed as its parent, which deletes it.
  new QTreeWidgetItem(&view, QStringList{"1", "Smith, J", "\u00a31.50"});
  new QTreeWidgetItem(&view, QStringList{"2", "", "x\"y"});
  CSVFile csv;
  const std::string file = path("export.csv");
  ASSERT_TRUE(csv.exportListView(file, &view, false));
  // The header labels form the first row, and an export writes empty cells as a dash.
  EXPECT_EQ(read(file),
            "\"Number\",\"Name\",\"Total\"\r\n\"1\",\"Smith, J\",\"\u00a31.50\"\r\n\"2\",\"-\",\"x\"\"y\"\r\n");

  QTreeWidget single;
  single.setHeaderLabels({"Only"});
  new QTreeWidgetItem(&single, QStringList{"v"});
  // Reuses the longer file from above, so the exact match also shows that an export replaces the
  // old contents.
  ASSERT_TRUE(csv.exportListView(file, &single, false));
  EXPECT_EQ(read(file), "\"Only\"\r\n\"v\"\r\n");

  QTreeWidget empty;
  empty.setHeaderLabels({"A"});
  const std::string untouched = path("untouched.csv");
  // Headers alone are not data; the export is refused before any file is created.
  EXPECT_FALSE(csv.exportListView(untouched, &empty, false));
  EXPECT_EQ(csv.getLastError(), "No data to export");
  EXPECT_FALSE(QFile::exists(toQ(untouched)));
}

TEST_F(CsvTest, AnExportNoDesktopProgramOpensIsSaidAndNamed) {
  QTreeWidget view;
  view.setHeaderLabels({"Number"});
  new QTreeWidgetItem(&view, QStringList{"1"});
  testsupport::MessageBoxRecorder boxes;
  const std::string file = path("opened.csv");
  {
    // The inner block ends the recorder's life before the file handler is removed below.
    testsupport::LinkRecorder opened({"file"});
    ASSERT_TRUE(csv_.exportListView(file, &view, true));
    EXPECT_EQ(opened.links.size(), 1u);
  }
  EXPECT_TRUE(boxes.empty()) << "a file the desktop opens needs no word";

  // No desktop program for the file: it stays written, and a box says so and names it.
  QDesktopServices::unsetUrlHandler("file");
  const std::string unopened = path("unopened.csv");
  // EXPECT lets the test run on after a failure. A return at this point would leave later tests
  // without a handler for files.
  EXPECT_TRUE(csv_.exportListView(unopened, &view, true));
  testsupport::installDesktopFileOpener();
  EXPECT_TRUE(QFile::exists(toQ(unopened)));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Unable to Open File");
  EXPECT_NE(boxes.last().text.find(unopened), std::string::npos) << boxes.last().text;

  // With opening off nothing is opened and nothing said.
  boxes.clear();
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_TRUE(csv_.exportListView(path("kept.csv"), &view, false));
  testsupport::installDesktopFileOpener();
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
