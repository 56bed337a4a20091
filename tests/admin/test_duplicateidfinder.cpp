// The duplicate ID finder, opened from the administration panel's hidden support page on tables
// planted by a test: the entries of duplicated values, empty values, names in other letter case,
// names the catalogue does not hold refused before any statement runs, a column that is no
// whole number, and one value held by 50,000 rows listed within bounds.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/duplicateidfinder.h"
#include "core/datamodule_sqlserver.h"
#include "platform/crashhandler.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "panelwindows.h"

namespace {

// Copies the list out through lineCount and line, so that a test compares it whole and a failure
// prints both vectors.
std::vector<std::string> lines(const TForm_DuplicateIdFinder& f) {
  std::vector<std::string> out;
  for (int i = 0; i < f.lineCount(); ++i) out.push_back(f.line(i));
  return out;
}

// The members are built before SetUp runs, so the database is open when the table is planted. They
// go in reverse order: the panel's windows first, the database last.
class DuplicateIdFinder : public ::testing::Test {
 protected:
  void SetUp() override {
    // CodeId holds no value twice. Code has 5 twice and 7 three times, Spare has two NULLs and no
    // zero, Mixed has two NULLs beside a real zero, and Label holds text.
    db.changeSchema("create table [codes] ([CodeId] int, [Code] int, [Spare] int, [Mixed] int, [Label] varchar(10))");
    for (const char* row : {"1, 7, NULL, NULL, 'a'", "2, 5, NULL, 0, 'b'", "3, 7, 4, 4, 'c'", "4, 5, 9, NULL, 'd'",
                            "5, 7, 10, 10, 'e'"})
      DataModule_SQLServer->RunExecQuery(std::string("insert into codes (CodeId, Code, Spare, Mixed, Label) values (") +
                                         row + ")");
  }
  // Types the names and presses Find Duplicate IDs with the mouse, so that what the handler
  // throws passes through the application's notify.
  static void find(TForm_DuplicateIdFinder& f, const std::string& table, const std::string& field) {
    // The names are typed before the press because the handler reads the edits at that moment.
    // processEvents then lets pending events run before the caller looks at the list.
    testsupport::typeText(f, "Edit_TableName", table);
    testsupport::typeText(f, "Edit_FieldName", field);
    QTest::mouseClick(f.Button_FindDuplicates, Qt::LeftButton);
    QApplication::processEvents();
  }
  void open(const std::function<void(TForm_DuplicateIdFinder&)>& work) {
    panel.open<TForm_DuplicateIdFinder>("Button_DuplicateIdFinder", work);
  }

  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;
};

// A value held by n rows gives n × (n - 1) lines, one for each row paired with each other row
// holding it. Code gives 2 × 1 = 2 lines of 5 and 3 × 2 = 6 lines of 7, eight together. NULL
// counts as 0, so Mixed has three zeros and gives six lines.
TEST_F(DuplicateIdFinder, ListsEveryEntryOfTheDuplicatedValues) {
  struct Case {
    const char* table;
    const char* field;
    std::vector<std::string> lines;
  } cases[] = {
      {"codes", "Code", {"5", "5", "7", "7", "7", "7", "7", "7"}},  // 5, 5, 7, 7, 7
      {"CODES", "code", {"5", "5", "7", "7", "7", "7", "7", "7"}},  // other letter case
      {"codes", "CodeId", {}},
      {"codes", "Spare", {"0", "0"}},                      // two empty values
      {"codes", "Mixed", {"0", "0", "0", "0", "0", "0"}},  // empty values with a zero, however they sort
  };
  testsupport::TraceCounter trace;
  open([&](TForm_DuplicateIdFinder& f) {
    EXPECT_EQ(f.windowTitle(), "Duplicate ID Finder");
    EXPECT_TRUE(f.Button_FindDuplicates->isDefault());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.table) + "." + c.field);
      // Emptied for each case, so the count of one below belongs to this press. Looking the names
      // up in the catalogue adds no statement to the trace.
      trace.lines.clear();
      find(f, c.table, c.field);
      EXPECT_EQ(lines(f), c.lines);
      EXPECT_EQ(f.Label_Duplicates->text().toStdString(), std::to_string(c.lines.size()) + " duplicate(s)");
      // The names as the catalogue gives them, bracketed.
      ASSERT_EQ(trace.lines.size(), 1u);
      // CODES typed in capitals still gives [codes] here. The order by brings equal values back
      // next to each other, and the entries are made from runs of neighbours.
      EXPECT_NE(trace.lines[0].find(" from [codes] order by ["), std::string::npos) << trace.lines[0];
    }
  });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DuplicateIdFinder, NamesTheCatalogueDoesNotHoldAreRefusedBeforeAnyStatement) {
  testsupport::TraceCounter trace;
  open([&](TForm_DuplicateIdFinder& f) {
    EXPECT_TRUE(f.Edit_TableName->text().isEmpty());
    EXPECT_TRUE(f.Edit_FieldName->text().isEmpty());
    // A search that succeeds comes first, so that there are eight lines and a label for the
    // refusals to leave untouched.
    find(f, "codes", "Code");
    ASSERT_EQ(f.lineCount(), 8);
    // The whole typed text is looked up as one name: a trailing space is not trimmed and Cod does
    // not match Code as a beginning. The message about a missing table repeats what was typed,
    // while the one about a missing field gives the table in the catalogue's spelling, codes for a
    // typed Codes.
    struct Case {
      const char* table;
      const char* field;
      const char* caption;
      const char* text;
    } cases[] = {
        {"", "Code", "No Table Name", "Please enter a table name"},
        {"codes", "", "No Field Name", "Please enter a field name"},
        {"nonesuch", "Code", "Table Not Found", "The table \"nonesuch\" does not exist in the database"},
        {"codes]; delete from items; --", "Code", "Table Not Found",
         "The table \"codes]; delete from items; --\" does not exist in the database"},
        {"codes ", "Code", "Table Not Found", "The table \"codes \" does not exist in the database"},
        {"Codes", "Cod", "Field Not Found", "The field \"Cod\" does not exist in the table \"codes\""},
        {"codes", "Code] from items --", "Field Not Found",
         "The field \"Code] from items --\" does not exist in the table \"codes\""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.table) + "." + c.field);
      // Both recorders start empty for each case, because one box and no statement are claims
      // about this press alone.
      trace.lines.clear();
      boxes.clear();
      find(f, c.table, c.field);
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().caption, c.caption);
      EXPECT_EQ(boxes.last().text, c.text);
      EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
      EXPECT_TRUE(trace.lines.empty()) << "no statement ran";
      EXPECT_EQ(f.lineCount(), 8) << "the list keeps what it showed";
      EXPECT_EQ(f.Label_Duplicates->text(), "8 duplicate(s)");
    }

    // A column whose values are no whole numbers: the application's handler reports it; the
    // list was emptied and the label keeps its text.
    boxes.clear();
    find(f, "codes", "Label");
    ASSERT_EQ(boxes.count(), 1u);
    // The bug report path in the text shows that the error left the click handler and was reported
    // by the application, unlike the refusals above, which have captions and texts of their own.
    EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
    EXPECT_EQ(f.lineCount(), 0);
    EXPECT_EQ(f.Label_Duplicates->text(), "8 duplicate(s)");
  });
  // The one item of a newly created database is still there, so the delete typed as part of a
  // table name did not run.
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from items").value_or(0), 1);
}

TEST_F(DuplicateIdFinder, OneValueOfFiftyThousandRowsIsCountedWholeAndListedWithinBounds) {
  db.changeSchema("create table [digits] ([d] int)");
  db.changeSchema("create table [bulk] ([BulkId] int, [v] int)");
  for (int d = 0; d < 10; ++d) DataModule_SQLServer->RunExecQuery("insert into digits (d) values (" + std::to_string(d) + ")");
  // Five copies of the ten digits, the last cut to 0 to 4, give 10 × 10 × 10 × 10 × 5 = 50,000
  // rows in one statement. BulkId runs from 0 to 49,999 without repeats and v is 42 throughout.
  DataModule_SQLServer->RunExecQuery(
      "insert into bulk (BulkId, v) select a.d + 10 * b.d + 100 * c.d + 1000 * e.d + 10000 * g.d, 42 "
      "from digits a, digits b, digits c, digits e, digits g where g.d < 5");
  ASSERT_EQ(DataModule_SQLServer->selectInteger("select count(*) from bulk").value_or(0), 50000);
  open([&](TForm_DuplicateIdFinder& f) {
    find(f, "bulk", "v");
    // The count is above 2,147,483,647, so it would overflow a signed 32-bit integer.
    EXPECT_EQ(f.Label_Duplicates->text(), "2499950000 duplicate(s)");  // 50,000 × 49,999
    // The limit includes the closing line: 2,499,950,000 - 2,499,850,001 = 99,999 values are
    // listed, and the line telling how many were left out makes 100,000.
    ASSERT_EQ(static_cast<size_t>(f.lineCount()), TForm_DuplicateIdFinder::maxListedLines);
    EXPECT_EQ(f.line(0), "42");
    EXPECT_EQ(f.line(f.lineCount() - 2), "42");
    EXPECT_EQ(f.line(f.lineCount() - 1), "... and 2499850001 more not listed");
    // A column without duplicates after the cut list shows that the closing line and the large
    // count do not linger.
    find(f, "bulk", "BulkId");
    EXPECT_EQ(f.Label_Duplicates->text(), "0 duplicate(s)");
    EXPECT_EQ(f.lineCount(), 0);
  });
}

// Tests the counting without a window or database. The values come in sorted order, as the select
// gives them; -2 and 4 stand alone and add nothing.
TEST(DuplicateEntries, RunsOfEqualValuesAndTheLimit) {
  const std::vector<int32_t> values = {-2, 3, 3, 4, 6, 6, 6, 9, 9};
  duplicateIds::Entries all = duplicateIds::entries(values, 100);
  EXPECT_EQ(all.count, 10u);  // 2 + 6 + 2
  EXPECT_EQ(all.first, (std::vector<int32_t>{3, 3, 6, 6, 6, 6, 6, 6, 9, 9}));
  duplicateIds::Entries cut = duplicateIds::entries(values, 4);
  // The limit cuts what is listed, here inside the run of sixes, but not the count, which stays
  // 10.
  EXPECT_EQ(cut.count, 10u);
  EXPECT_EQ(cut.first, (std::vector<int32_t>{3, 3, 6, 6}));
  EXPECT_EQ(duplicateIds::entries({}, 10).count, 0u);
}

}  // namespace
