// The workbook engine: values typed as text, .xlsx written and read back (and read by an
// independent reader), and the parts of other writers' files that the reader must take.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/qtext.h"
#include "platform/spreadsheet.h"
#include "support/smtpserver.h"

namespace {

using spreadsheet::Book;
using spreadsheet::Cell;
using spreadsheet::CellKind;
using spreadsheet::Sheet;

// A value outside the enumeration falls past the switch and gives "?".
const char* kindName(CellKind kind) {
  switch (kind) {
    case CellKind::Empty: return "empty";
    case CellKind::Text: return "text";
    case CellKind::Number: return "number";
    case CellKind::Boolean: return "boolean";
    case CellKind::Date: return "date";
    case CellKind::Error: return "error";
  }
  return "?";
}

// "kind:text", and "=formula" behind it for a formula cell.
std::string describe(const Sheet& sheet, int column, int row) {
  // "none" means that no cell is stored there. A cell that holds only a formula is stored, and
  // reads as "empty:" followed by the formula.
  const Cell* cell = sheet.cell(column, row);
  if (!cell) return "none";
  std::string out = std::string(kindName(cell->kind)) + ":" + spreadsheet::cellText(*cell);
  // The cell has just a flag; the formula's text is asked of the sheet by position. A 25 from B1*2
  // reads "number:25 =B1*2".
  if (cell->hasFormula) out += " =" + sheet.formula(column, row);
  return out;
}

// Compares whole lines, so a longer line that merely contains the text is no match.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string fileBytes(const std::string& path) {
  QFile f(toQ(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

TEST(Spreadsheet, TextIsTypedAsItWouldBeIntoACell) {
  // Each text stands beside what describe() must give for it. Numbers stop at 15 digits, about
  // what a double holds exactly: 123456789012345 is a number, while the 16 digits of
  // 1234567890123456 stay text. A day that does not exist, such as 2024-02-30, stays text too.
  const std::pair<const char*, const char*> cases[] = {
      {"42", "number:42"},
      {"1.50", "number:1.5"},
      {"-0.25", "number:-0.25"},
      {"0", "number:0"},
      {"123456789012345", "number:123456789012345"},
      // codes and telephone numbers keep their digits
      {"007", "text:007"},
      {"01234567890", "text:01234567890"},
      {"+441234567890", "text:+441234567890"},
      {"1234567890123456", "text:1234567890123456"},
      {"1e5", "text:1e5"},
      {" 42", "text: 42"},
      {"TRUE", "boolean:True"},
      {"false", "boolean:False"},
      {"2024-02-29", "date:2024-02-29"},
      {"2024-01-05 13:45:00", "date:2024-01-05 13:45:00"},
      {"2024-02-30", "text:2024-02-30"},
      {"1900-01-01", "date:1900-01-01"},
      {"1900-03-01", "date:1900-03-01"},
      // a script never makes a formula
      {"=SUM(A1:A2)", "text:=SUM(A1:A2)"},
      {"", "none"},
  };
  // Each case gets a new sheet, so the "none" for an empty text shows that setting such a cell
  // stores nothing.
  for (const auto& [text, expected] : cases) {
    Sheet sheet("S");
    sheet.set(1, 1, spreadsheet::typedCell(text));
    EXPECT_EQ(describe(sheet, 1, 1), expected) << text;
  }
  // The serial day numbers of the 1900 date system, its 29 February 1900 included.
  EXPECT_EQ(spreadsheet::typedCell("1900-01-01").number, 1);
  // January has 31 days and February 28, so 1 March would be day 31 + 28 + 1 = 60; the counted 29
  // February makes it 61.
  EXPECT_EQ(spreadsheet::typedCell("1900-03-01").number, 61);
  // 124 years of 365 days are 45260, the leap days from 1904 to 2020 add 30, counting from 1 adds
  // one and the extra 29 February another: 45292.
  EXPECT_EQ(spreadsheet::typedCell("2024-01-01").number, 45292);
  EXPECT_EQ(spreadsheet::cellReference(2, 3), "B3");
  // The last cell an .xlsx sheet can have. X, F and D are 24, 6 and 4: 24 * 676 + 6 * 26 + 4 =
  // 16384.
  EXPECT_EQ(spreadsheet::cellReference(16384, 1048576), "XFD1048576");
  // Column letters have no zero: after Z (26) comes AA, 1 * 26 + 1 = 27.
  EXPECT_EQ(spreadsheet::columnName(27), "AA");
}

TEST(Spreadsheet, ClearingCellsShrinksTheUsedRange) {
  Sheet sheet("S");
  // The column comes first, then the row: this is cell C5.
  sheet.set(3, 5, spreadsheet::typedCell("x"));
  sheet.set(1, 1, spreadsheet::typedCell("y"));
  EXPECT_EQ(sheet.lastRow(), 5);
  EXPECT_EQ(sheet.lastColumn(), 3);
  // Setting an empty cell removes what is there, and the used range falls back to the cells that
  // remain, here A1 alone.
  sheet.set(3, 5, Cell{});
  EXPECT_EQ(sheet.lastRow(), 1);
  EXPECT_EQ(sheet.lastColumn(), 1);
  EXPECT_EQ(describe(sheet, 3, 5), "none");
  sheet.set(9, 9, Cell{});  // nothing there to clear
  EXPECT_EQ(sheet.lastRow(), 1);
}

// Every kind of value and formula in three sheets, written and read back by our reader and by
// the independent one.
TEST(Spreadsheet, WrittenWorkbooksReadBackWhole) {
  QTemporaryDir dir;
  const std::string path = fromQ(dir.path()) + "/round trip.xlsx";
  Book book;
  book.sheets.emplace_back("Returns");
  book.sheets.emplace_back("Zweite Übersicht");
  book.sheets.emplace_back("Empty");
  // Taken after the last emplace_back: a vector that grows may move its sheets, which would leave
  // this reference dangling.
  Sheet& first = book.sheets[0];
  first.set(1, 1, spreadsheet::typedCell("Shop"));
  first.set(2, 1, spreadsheet::typedCell("12.5"));
  first.set(3, 1, spreadsheet::typedCell("TRUE"));
  first.set(4, 1, spreadsheet::typedCell("2024-03-01"));
  first.set(5, 1, spreadsheet::typedCell("2024-03-01 09:30:15"));
  first.set(6, 1, spreadsheet::typedCell("line one\nline two\ttab & <tag> \"quoted\""));
  Cell total;
  // The result is supplied along with the formula: B1 holds 12.5, so B1*2 is given as 25, and both
  // readers must return that number.
  total.kind = CellKind::Number;
  total.number = 25;
  first.set(2, 2, total, "B1*2");
  Cell label;
  label.kind = CellKind::Text;
  label.text = "ShopShop";
  first.set(1, 2, label, "A1&A1");
  Cell error;
  error.kind = CellKind::Error;
  error.text = "#DIV/0!";
  first.set(3, 2, error, "1/0");
  // The far corner of the sheet, to show that the limits themselves can be used.
  first.set(16384, 1048576, spreadsheet::typedCell("far"));
  book.sheets[1].set(2, 3, spreadsheet::typedCell("B3 text, ünïcödé"));

  // The underscore keeps this apart from the Cell called error above.
  std::string error_;
  ASSERT_TRUE(book.writeXlsx(path, error_)) << error_;
  // Hidden files are listed as well, since a temporary file may have a name that starts with a
  // dot.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "no temporary file left";

  // Read into a new book, so nothing left from the written one can pass for a value read.
  Book back;
  ASSERT_TRUE(back.readXlsx(path, error_)) << error_;
  ASSERT_EQ(back.sheets.size(), 3u);
  EXPECT_EQ(back.sheets[0].name(), "Returns");
  EXPECT_EQ(back.sheets[1].name(), "Zweite Übersicht");
  EXPECT_EQ(back.sheets[2].name(), "Empty");
  const Sheet& r = back.sheets[0];
  EXPECT_EQ(describe(r, 1, 1), "text:Shop");
  EXPECT_EQ(describe(r, 2, 1), "number:12.5");
  EXPECT_EQ(describe(r, 3, 1), "boolean:True");
  EXPECT_EQ(describe(r, 4, 1), "date:2024-03-01");
  EXPECT_EQ(describe(r, 5, 1), "date:2024-03-01 09:30:15");
  EXPECT_EQ(describe(r, 6, 1), "text:line one\nline two\ttab & <tag> \"quoted\"");
  EXPECT_EQ(describe(r, 2, 2), "number:25 =B1*2");
  EXPECT_EQ(describe(r, 1, 2), "text:ShopShop =A1&A1");
  // An error result of a formula comes back as text with its formula after the round trip. The
  // kind Error is read from cells marked t="e", as in ReaderTakesOtherWritersForms.
  EXPECT_EQ(describe(r, 3, 2), "text:#DIV/0! =1/0");
  EXPECT_EQ(describe(r, 16384, 1048576), "text:far");
  EXPECT_EQ(describe(back.sheets[1], 2, 3), "text:B3 text, ünïcödé");
  // A sheet without cells keeps its place in the book and has 0 as its last row.
  EXPECT_EQ(back.sheets[2].lastRow(), 0);
  // Sheet indexes count from 1, with 0 for a name not found, so sheets[1] has index 2. Letter case
  // is ignored, beyond ASCII too: "ü" finds "Ü".
  EXPECT_EQ(back.sheetIndex("zweite übersicht"), 2);
  EXPECT_EQ(back.sheetIndex("Missing"), 0);

  // The independent reader gives one line per sheet and per cell, with reference, type, value and
  // any formula parted by tabs. It has types of its own: 25 is an int there, and a date without a
  // time shows midnight.
  const std::vector<std::string> read = testsupport::readXlsxIndependently(path);
  for (const char* line : {"sheet Returns", "sheet Zweite Übersicht", "sheet Empty", "A1\tstr\tShop", "B1\tfloat\t12.5",
                           "C1\tbool\tTrue", "D1\tdatetime\t2024-03-01 00:00:00", "E1\tdatetime\t2024-03-01 09:30:15",
                           "B2\tint\t25\t=B1*2", "A2\tstr\tShopShop\t=A1&A1", "XFD1048576\tstr\tfar",
                           "B3\tstr\tB3 text, ünïcödé"})
    EXPECT_TRUE(contains(read, line)) << line << " in:\n" << ::testing::PrintToString(read);
}

TEST(Spreadsheet, FailedReadsAndWritesKeepWhatWasThere) {
  QTemporaryDir dir;
  const std::string folder = fromQ(dir.path());
  Book book;
  // This sheet is the witness: both failed reads below must leave it in the book, alone and with
  // its name.
  book.sheets.emplace_back("Kept");
  std::string error;

  EXPECT_FALSE(book.readXlsx(folder + "/missing.xlsx", error));
  EXPECT_NE(error.find("missing.xlsx"), std::string::npos) << error;
  QFile text(dir.path() + "/plain.xlsx");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a workbook");
  text.close();
  EXPECT_FALSE(book.readXlsx(folder + "/plain.xlsx", error));
  // The file exists but is no zip package, which has a message of its own, compared here in full.
  EXPECT_EQ(error, folder + "/plain.xlsx is not an .xlsx workbook");
  ASSERT_EQ(book.sheets.size(), 1u);
  EXPECT_EQ(book.sheets[0].name(), "Kept");

  // A missing folder makes the write fail.
  EXPECT_FALSE(book.writeXlsx(folder + "/no such folder/x.xlsx", error));

  // A workbook that cannot be written leaves the file that was there as it was.
  const std::string saved = folder + "/saved.xlsx";
  book.sheets[0].set(1, 1, spreadsheet::typedCell("first"));
  ASSERT_TRUE(book.writeXlsx(saved, error)) << error;
  // The exact bytes are kept for comparison, so even a rewrite with equal cells but other bytes
  // would be noticed.
  const std::string before = fileBytes(saved);
  Book bad;
  // Sheet names may not contain a slash or a colon, so writing this book has to fail.
  bad.sheets.emplace_back("a/b:c");
  EXPECT_FALSE(bad.writeXlsx(saved, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(fileBytes(saved), before);
  // The pattern starts with a dot, and such files are listed only with QDir::Hidden.
  EXPECT_EQ(QDir(dir.path()).entryList({".saved*"}, QDir::Files | QDir::Hidden).size(), 0);
}

// A package written entry by entry, for the parts of other writers' files that libxlsxwriter
// never writes.
void writePackage(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // ASSERT_* returns from the function it stands in, which therefore has to be void. After a
  // failure here the calling test runs on, with a package that is incomplete.
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  for (const auto& [name, text] : entries) {
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_DEFAULT_COMPRESSION, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, text.data(), static_cast<unsigned>(text.size())), ZIP_OK);
    zipCloseFileInZip(zip);
  }
  // Closing writes the zip's central directory; until then the file cannot be read as a package.
  zipClose(zip, nullptr);
}

TEST(Spreadsheet, ReaderTakesOtherWritersForms) {
  QTemporaryDir dir;
  const std::string path = fromQ(dir.path()) + "/other.xlsx";
  // Begins with a space because it is put straight behind an element's name, as in "<workbook".
  const std::string ns = R"( xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
                         R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")";
  // The common start of the relationship types; each use adds the last word, such as worksheet or
  // styles.
  const std::string relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  // The main part lies in "book", so it can be found only through the relationships, whose targets
  // are partly absolute ("/book/sheets/two.xml") and partly relative to the main part's folder
  // ("sheets/one.xml"). In sheet One the first row's cells have no references and the second row
  // no number, so their places follow from their order: A1, B1, C1, then row 2, where the cell
  // after A2 is B2.
  writePackage(
      path,
      {{"_rels/.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type=")" + relType + R"(officeDocument" Target="/book/main.xml"/></Relationships>)"},
       {"book/_rels/main.xml.rels",
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="s1" Type=")" + relType + R"(worksheet" Target="sheets/one.xml"/>)"
        R"(<Relationship Id="c1" Type=")" + relType + R"(chartsheet" Target="sheets/chart.xml"/>)"
        R"(<Relationship Id="s2" Type=")" + relType + R"(worksheet" Target="/book/sheets/two.xml"/>)"
        R"(<Relationship Id="st" Type=")" + relType + R"(styles" Target="styles.xml"/>)"
        R"(<Relationship Id="ss" Type=")" + relType + R"(sharedStrings" Target="strings.xml"/></Relationships>)"},
       {"book/main.xml", "<workbook" + ns + R"(><workbookPr date1904="1"/><sheets>)"
                         R"(<sheet name="One" sheetId="1" r:id="s1"/><sheet name="A chart" sheetId="2" r:id="c1"/>)"
                         R"(<sheet name="Two" sheetId="3" r:id="s2"/></sheets></workbook>)"},
       {"book/styles.xml", "<styleSheet" + ns + R"(><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy"/>)"
                           R"(<numFmt numFmtId="165" formatCode="#,##0.00 &quot;days&quot;"/></numFmts>)"
                           R"(<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>)"
                           R"(<cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="165"/>)"
                           R"(<xf numFmtId="14"/></cellXfs></styleSheet>)"},
       {"book/strings.xml",
        "<sst" + ns + R"(><si><t>plain</t></si><si><r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r>)"
                      R"(<rPh><t>phonetic</t></rPh></si><si><t xml:space="preserve"> two_x000D_lines </t></si></sst>)"},
       {"book/sheets/one.xml",
        "<worksheet" + ns + R"(><sheetData><row r="1"><c t="s"><v>0</v></c><c t="s"><v>1</v></c>)"
                            R"(<c t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r></is></c></row>)"
                            R"(<row><c r="A2" s="1"><v>0</v></c><c s="2"><v>3</v></c><c r="C2" t="d"><v>2024-05-06T07:08:09</v></c>)"
                            R"(<c r="D2" t="e"><v>#N/A</v></c><c r="E2" t="s"><v>2</v></c></row>)"
                            R"(<row r="5"><c r="C5"><f t="shared" ref="C5:D6" si="0">A5*2+$B$1+SUM(A$1:B5)+LOG10(A5)&amp;"A5"&amp;'My Sheet'!A5</f><v>1</v></c>)"
                            R"(<c r="D5"><f t="shared" si="0"/><v>2</v></c></row>)"
                            R"(<row r="6"><c r="D6"><f t="shared" si="0"/><v>3</v></c><c r="E6"><f t="shared" si="0"/></c></row>)"
                            R"(<row r="7"><c r="A7"><f t="shared" ref="A7:A8" si="1">A1</f><v>1</v></c></row>)"
                            R"(<row r="8"><c r="A8"><f t="shared" si="1"/><v>2</v></c></row></sheetData></worksheet>)"},
       {"book/sheets/two.xml",
        "<worksheet" + ns + R"(><sheetData><row r="2"><c r="B2" t="b"><v>1</v></c><c r="C2" s="3"><v>45292</v></c>)"
                            R"(</row></sheetData></worksheet>)"}});

  Book book;
  std::string error;
  ASSERT_TRUE(book.readXlsx(path, error)) << error;
  // The workbook lists three sheets; "A chart" is told apart by the type of its relationship.
  ASSERT_EQ(book.sheets.size(), 2u) << "the chart sheet holds no cells";
  EXPECT_EQ(book.sheets[0].name(), "One");
  EXPECT_EQ(book.sheets[1].name(), "Two");
  const Sheet& one = book.sheets[0];
  EXPECT_EQ(describe(one, 1, 1), "text:plain");
  // The runs "rich " and "text" are joined, while the phonetic reading beside them is left out.
  EXPECT_EQ(describe(one, 2, 1), "text:rich text");
  EXPECT_EQ(describe(one, 3, 1), "text:inline");
  // date1904: day 0 is 1 January 1904; the date style is the file's own
  EXPECT_EQ(describe(one, 1, 2), "date:1904-01-01");
  // s="2" counts from 0 within cellXfs, which gives format 165. The xf under cellStyleXfs must not
  // be counted, or each style would shift by one. The d and y of "days" stand in quotes and so are
  // no date codes.
  EXPECT_EQ(describe(one, 2, 2), "number:3") << "a format with quoted text is no date";
  // A cell of type "d" holds the date as ISO text, so the 1904 start does not move it.
  EXPECT_EQ(describe(one, 3, 2), "date:2024-05-06 07:08:09");
  EXPECT_EQ(describe(one, 4, 2), "error:#N/A");
  // _x000D_ is the escape for character 13, the carriage return. The spaces at both ends belong to
  // the text.
  EXPECT_EQ(describe(one, 5, 2), "text: two\rlines ");
  // a shared formula moves its own references, not fixed ones, texts, function names or
  // references that would leave the sheet
  EXPECT_EQ(describe(one, 3, 5), "number:1 =A5*2+$B$1+SUM(A$1:B5)+LOG10(A5)&\"A5\"&'My Sheet'!A5");
  // D5 is one column right of C5, where the formula is written out: A5 becomes B5 and A$1 becomes
  // B$1, while $B$1 stays. LOG10 looks like a cell reference, but the bracket behind it makes it a
  // function.
  EXPECT_EQ(describe(one, 4, 5), "number:2 =B5*2+$B$1+SUM(B$1:C5)+LOG10(B5)&\"A5\"&'My Sheet'!B5");
  // D6 is one column right and one row down, so A5 becomes B6 and B5 becomes C6; the row in A$1 is
  // fixed, which gives B$1.
  EXPECT_EQ(describe(one, 4, 6), "number:3 =B6*2+$B$1+SUM(B$1:C6)+LOG10(B6)&\"A5\"&'My Sheet'!B6");
  // Two columns right and one row down. This cell has no stored value, so its kind is Empty, yet
  // the formula keeps it in the sheet.
  EXPECT_EQ(describe(one, 5, 6), "empty: =C6*2+$B$1+SUM(C$1:D6)+LOG10(C6)&\"A5\"&'My Sheet'!C6");
  // A second shared group, told apart by si="1": one row below A7, A1 becomes A2.
  EXPECT_EQ(describe(one, 1, 8), "number:2 =A2");
  EXPECT_EQ(describe(book.sheets[1], 2, 2), "boolean:True");
  // In the 1900 system the same number is 2024-01-01. The 1904 dates lie 1462 days later: four
  // years with one leap day are 1461 days, to 2028-01-01, and one more gives 2 January. Style 3
  // uses the built-in format 14, a date that numFmts does not list.
  EXPECT_EQ(describe(book.sheets[1], 3, 2), "date:2028-01-02") << "45292 days after 1904-01-01";
}

}  // namespace
