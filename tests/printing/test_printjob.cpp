// Page jobs on a recording canvas with fixed font metrics: the geometry, the cells, the wrap
// rules, Code 39 and the ways beginJob refuses.
#include <QComboBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "printing/selectprinter.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/recordingprintdevice.h"

namespace {

using Op = testsupport::RecordingPrintDevice::Op;

// Fixture for the tests that need known printers: two names are in place before the body runs, and
// googletest builds a new fixture object for each test, so the temporary folder isn't shared
// between them.
class PrintJobTest : public ::testing::Test {
 protected:
  // The order of the names matters: the dialog test picks index 1 and expects "Labels".
  void SetUp() override {
    printerchoice::setTestPrinters({"Office Laser", "Labels"}, fromQ(dir.path()));
  }
  // The printer list lives outside the fixture, so it has to be reset here or the two names would
  // still be set when the next test starts.
  void TearDown() override { printerchoice::setTestPrinters({}, ""); }
  QTemporaryDir dir;
};

// The expected numbers follow from the paper size. For 5000 by 7200 the side margins are 2.5 %
// (125) and the top and bottom ones a sixtieth of the height (120). A unit is a hundredth of what
// remains: 4750 / 100 = 47.5 across and 6960 / 100 = 69.6 down. Cell spacing is 0.4 of unitX (19),
// and a line is the text height plus spacing above and below: 36 + 2 * 19 = 74. Scaled bar widths
// lose their fraction: 5 * 1.5 = 7.5 gives 7 and 15 * 2.5 = 37.5 gives 37.
TEST_F(PrintJobTest, GeometryOverPageSizesAndBarScales) {
  struct Case {
    int width, height;
    float narrowScale, wideScale;
    float left, right, top, bottom, unitX, unitY, spacing, line;
    int narrow, wide;
  } cases[] = {
      {5000, 7200, 1.0f, 1.0f, 125, 4875, 120, 7080, 47.5f, 69.6f, 19, 74, 5, 15},
      {5000, 7200, 1.5f, 2.5f, 125, 4875, 120, 7080, 47.5f, 69.6f, 19, 74, 7, 37},
      {2500, 3600, 1.0f, 1.0f, 62.5f, 2437.5f, 60, 3540, 23.75f, 34.8f, 9.5f, 55, 2, 6},
      {2500, 3600, 1.5f, 2.5f, 62.5f, 2437.5f, 60, 3540, 23.75f, 34.8f, 9.5f, 55, 3, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " wide, scales " + std::to_string(c.narrowScale));
    testsupport::RecordingPrintDevice canvas(c.width, c.height);
    canvas.setFont({"Sans", 20, true});  // left by an earlier job: changes nothing
    PrintJobClass job;
    job.setBarcodeScale(c.narrowScale, c.wideScale);
    // The flags of beginJob, as these tests exercise them: the second argument asks for the
    // printer in a dialog, the fourth prints the title, the fifth puts the page number on the
    // first page, and the last selects landscape.
    ASSERT_TRUE(job.beginJob("Office Laser", false, "List", false, true, false)) << job.getLastError();
    EXPECT_FLOAT_EQ(job.leftMargin, c.left);
    EXPECT_FLOAT_EQ(job.rightEdge, c.right);
    EXPECT_FLOAT_EQ(job.topMargin, c.top);
    EXPECT_FLOAT_EQ(job.bottomEdge, c.bottom);
    EXPECT_FLOAT_EQ(job.unitX, c.unitX);
    EXPECT_FLOAT_EQ(job.getUnitY(), c.unitY);
    EXPECT_FLOAT_EQ(job.getCellSpacing(), c.spacing);
    EXPECT_FLOAT_EQ(job.lineHeight, c.line);  // "0" in Arial 9 is 36 high here
    EXPECT_FLOAT_EQ(job.rowHeight, c.line);
    EXPECT_EQ(job.barHeight, 36);
    EXPECT_EQ(job.getNarrowBarWidth(), c.narrow);
    EXPECT_EQ(job.getWideBarWidth(), c.wide);
    // The page number takes the first line and a blank one follows, so the body starts two lines
    // below the top margin.
    EXPECT_FLOAT_EQ(job.y, c.top + 2 * c.line);
    const Op* head = canvas.findText("Page 1");
    ASSERT_NE(head, nullptr);
    // Drawing positions are whole pixels while the margins are floats, so the narrow paper's 62.5
    // becomes 62.
    EXPECT_EQ(head->x, static_cast<int>(c.left));
    EXPECT_EQ(head->y, static_cast<int>(c.top));
    EXPECT_EQ(head->font, (PrintFont{"Arial", 9, false}));
    EXPECT_EQ(canvas.font(), (PrintFont{"Arial", 9, false}));
    job.endJob();
    EXPECT_FALSE(canvas.inDocument());
  }
}

// The printable area is 4750 by 6960 here, and the rectangle starts at its top left corner. For
// 4:3 the full width gives a height of 4750 * 3 / 4 = 3562, so the bottom is 120 + 3562 = 3682.
// For 1:2 the full height gives a width of 3480, so the right edge is 125 + 3480 = 3605.
TEST_F(PrintJobTest, FitRectToPage) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Image", false, false, false));
  struct Case {
    int a, b;
    PrintRect expected;
  } cases[] = {
      {4, 3, {125, 120, 4875, 3682}},  // wider than high: the full width
      {1, 2, {125, 120, 3605, 7080}},  // higher than wide: the full height
      {1, 1, {125, 120, 4875, 4870}},  // too wide at full height: the full width
      {0, 0, {125, 120, 4875, 4870}},  // as 1:1
  };
  for (const Case& c : cases) {
    PrintRect r;
    job.fitRectToPage(r, c.a, c.b);
    EXPECT_EQ(r, c.expected) << c.a << ":" << c.b;
  }
  job.endJob();
  // Wider than high, too high at full width: a page-width override wider than the paper.
  PrintJobClass wide;
  // The override must be set before beginJob, which derives the margins from it: 2.5 % of 20000 is
  // 500, leaving 19000 across. At 2:1 the full width would need a height of 9500, more than the
  // 6960 there is, so the height decides: 2 * 6960 = 13920 wide, ending at 14420.
  wide.setPageWidth(20000);
  ASSERT_TRUE(wide.beginJob("Office Laser", false, "Image", false, false, false));
  PrintRect r;
  wide.fitRectToPage(r, 2, 1);
  EXPECT_EQ(r, (PrintRect{500, 120, 14420, 7080}));
  wide.endJob();
}

TEST_F(PrintJobTest, CellLinesOutlinesAndRowAdvance) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Cells", false, false, false));
  // Column widths are in hundredths of the printable width: 20 * 47.5 = 950 pixels. Each column
  // starts where the one before ended, so the order of these calls fixes the layout, and the
  // indent shifts the next column added.
  job.addColumn("A", 20);
  job.indentNextColumn(2);
  job.addColumn("B", 30);
  job.addAlignedColumn("C", 20, 2);
  const auto& cols = job.getColumns();
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].left, 125);
  EXPECT_EQ(cols[0].width, 950);
  EXPECT_EQ(cols[1].left, 125 + 950 + 95);  // indented by 2 % of the width
  EXPECT_EQ(cols[1].width, 1425);
  EXPECT_EQ(cols[2].left, 1170 + 1425);
  EXPECT_EQ(cols[2].alignment, 2);

  const float top = job.y;
  canvas.clear();
  job.printCell(0, "a\n\nb");
  job.printCell(1, "abc\n");
  EXPECT_FLOAT_EQ(job.y, top) << "only the last column ends the row";
  // An empty text draws nothing, yet the call still ends the row because column 2 is the last one.
  // The row moves on by a single rowHeight although cell 0 held three lines: explicit line feeds
  // in printCell don't make the row taller.
  job.printCell(2, "");
  EXPECT_FLOAT_EQ(job.y, top + job.rowHeight);

  const auto texts = canvas.ops(Op::ClippedText);
  ASSERT_EQ(texts.size(), 4u);
  const int t = static_cast<int>(top);
  // The cell rectangle is one pixel taller than the row, 75 for a row height of 74. Each further
  // line of a cell gets a rectangle of the same height, starting 37 pixels lower.
  const int rowBottom = static_cast<int>(job.rowHeight + 1);
  const std::string expected[] = {"a", "", "b", "abc"};
  const int tops[] = {t, t + 37, t + 74, t};  // "0" is 36 high, one pixel between lines
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(texts[k].text, expected[k]);
    EXPECT_EQ(texts[k].rect.top, tops[k]);
    EXPECT_EQ(texts[k].rect.bottom, tops[k] + rowBottom);
    EXPECT_EQ(texts[k].y, tops[k] + 19);
  }
  EXPECT_EQ(texts[0].rect.left, 125);
  EXPECT_EQ(texts[0].rect.right, 125 + 950);
  EXPECT_EQ(texts[0].x, 125 + 19);
  // One outline per cell with text, round its first line; none for the empty text.
  const auto frames = canvas.ops(Op::Frame);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0].rect, texts[0].rect);
  EXPECT_EQ(frames[1].rect, texts[3].rect);

  job.setCellBorders(0);
  canvas.clear();
  job.printCell(2, "x");
  EXPECT_TRUE(canvas.ops(Op::Frame).empty());
  // Outside the columns nothing is placed (debug builds assert instead).
#ifdef NDEBUG
  canvas.clear();
  const float before = job.y;
  job.printCell(3, "x");
  job.printCell(-1, "x");
  job.printWrappedCell(5, true);
  job.clearColumns();
  job.printCell(0, "x");
  EXPECT_TRUE(canvas.ops().empty());
  EXPECT_FLOAT_EQ(job.y, before);
#endif
  job.endJob();
}

TEST_F(PrintJobTest, HeadingsAndWrappedCellsOnANewPage) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Headings", false, false, false));
  job.addAlignedColumn("Left", 20, 1);
  job.addAlignedColumn("Right", 20, 2);
  job.addColumn("Mid", 20);
  // Half a line is left on the page, too little for the heading row, so printing the headings has
  // to start page 2 first.
  job.y = job.bottomEdge - job.lineHeight / 2;
  canvas.clear();
  job.printColumnHeadings();
  EXPECT_EQ(canvas.pages(), 2);
  const Op* head = canvas.findText("Page 2");
  ASSERT_NE(head, nullptr) << "every page the table starts carries its number";
  // On the new page the band lies below the page number and a blank line: 120 + 2 * 74 = 268, and
  // it ends at 342.
  const int band = static_cast<int>(job.topMargin + 2 * job.lineHeight);
  const auto fills = canvas.ops(Op::Fill);
  ASSERT_EQ(fills.size(), 3u);
  for (const Op& f : fills) {
    EXPECT_EQ(f.page, 2);
    EXPECT_EQ(f.rect.top, band);
    EXPECT_EQ(f.rect.bottom, static_cast<int>(band + job.lineHeight));
    EXPECT_EQ(f.rgb, 0xC0C0C0u);
  }
  // Headings in bold: left, right and centred within the cell spacing.
  const Op* left = canvas.findText("Left");
  const Op* right = canvas.findText("Right");
  const Op* mid = canvas.findText("Mid");
  ASSERT_TRUE(left && right && mid);
  EXPECT_TRUE(left->font.bold);
  EXPECT_EQ(left->x, 125 + 19);
  // Text may use the cell width less the spacing on both sides, 950 - 38 = 912. "Right" is 5 * 18
  // = 90 wide and is pushed to the end of that; "Mid", added without an alignment, is centred in
  // it. Cell text in such a column starts at the left instead, as the cell test shows.
  EXPECT_EQ(right->x, 1075 + 19 + (950 - 38 - 90));
  EXPECT_EQ(mid->x, 2025 + 19 + (950 - 38 - 54) / 2);
  EXPECT_EQ(left->y, band + 19);
  // The bold font applies to the headings alone; if it stayed set, the cells after them would be
  // measured and printed in bold.
  EXPECT_FALSE(canvas.font().bold);
  EXPECT_FLOAT_EQ(job.y, band + job.lineHeight);

  // A wrapped cell grows the row to its lines; shaded it is filled and bold, not outlined.
  job.beginWrappedText(0, 1000);
  job.addWrappedText("one\ntwo\nthree");
  canvas.clear();
  const float top = job.y;
  job.printWrappedCell(0, true);
  // Three lines of 36 with the spacing of 19 above and below give 146. The lines inside a wrapped
  // cell follow each other directly, without the extra pixel that printCell leaves.
  EXPECT_FLOAT_EQ(job.rowHeight, 3 * 36 + 38);
  ASSERT_EQ(canvas.ops(Op::Fill).size(), 1u);
  EXPECT_TRUE(canvas.ops(Op::Frame).empty());
  EXPECT_TRUE(canvas.findText("two")->font.bold);
  EXPECT_EQ(canvas.findText("two")->y, static_cast<int>(top + 19 + 36));
  // Column 2 is the last, so this call ends the row: y moves by the grown height of 146 and
  // rowHeight falls back to one line. Without that reset the next row would inherit the tall
  // height. The wrapped text is still in the buffer and is printed a second time.
  job.printWrappedCell(2, false);
  EXPECT_EQ(canvas.ops(Op::Frame).size(), 1u);
  EXPECT_FLOAT_EQ(job.y, top + 3 * 36 + 38);
  EXPECT_FLOAT_EQ(job.rowHeight, job.lineHeight);
  job.endJob();
}

// A line breaks after the last blank within the ten characters that fit, and that blank stays on
// the line. In "aaa bbb ccc ddd" the tenth character falls inside "ccc", so the first line is "aaa
// bbb ". If there is no blank within the width, the rest of the paragraph stays whole, even past a
// later blank: that is why "bbbbbbbbbbbbb cc" isn't split.
TEST_F(PrintJobTest, WrapRules) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Wrap", false, false, false));
  // 18 pixels a character: ten characters fit in 180.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"abcdefghijklmnop", {"abcdefghijklmnop"}},         // one word too wide stays whole
      {"aaa bbb ccc ddd", {"aaa bbb ", "ccc ddd"}},         // after the last blank that fits
      {"aaa    bbbbbbbbb", {"aaa    ", "bbbbbbbbb"}},       // the rest without leading blanks
      {"aaa bbbbbbbbbbbbb cc", {"aaa ", "bbbbbbbbbbbbb cc"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb\n", {"a", "b"}},                            // a final line feed gives none
      {"\n", {""}},                                        // a lone line feed: one empty line
      {"", {}},
  };
  for (const Case& c : cases) {
    // The arguments are the left and right edge, so the usable width is 280 - 100 = 180. Beginning
    // again empties the buffer; otherwise the lines of the previous case would be counted too.
    job.beginWrappedText(100, 280);
    job.addWrappedText(c.text);
    std::vector<std::string> got;
    for (int i = 0; i < job.getWrappedLineCount(); ++i) got.push_back(job.getWrappedLine(i));
    EXPECT_EQ(got, c.lines) << c.text;
  }
  // An index past the end gives an empty string, which can't be told from an empty line; callers
  // need getWrappedLineCount for that.
  EXPECT_EQ(job.getWrappedLine(99), "");

  // Printed centred in the buffer, one line height apart.
  job.beginWrappedText(100, 280);
  job.addWrappedText("ab\nabcd");
  canvas.clear();
  const float top = job.y;
  job.printWrappedText(false, true);
  const auto lines = canvas.ops(Op::Text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x, 100 + (180 - 36) / 2);
  EXPECT_EQ(lines[1].x, 100 + (180 - 72) / 2);
  EXPECT_EQ(lines[1].y, static_cast<int>(top + 36));
  // Kept together: a block that does not fit starts a new page.
  job.y = job.bottomEdge - 50;
  job.printWrappedText(true, false);
  EXPECT_EQ(canvas.pages(), 2);
  // The copy printed on page 1 is still recorded, so the page is read from the last text drawn.
  EXPECT_EQ(canvas.findText("abcd") ? canvas.ops(Op::Text).back().page : 0, 2);
  job.endJob();
}

// Centring uses the overridden width of 3000, not the 5000 of the canvas: nine characters of 18
// pixels start at (3000 - 162) / 2 = 1419.
TEST_F(PrintJobTest, TitleCentredOnThePageWidthOverride) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  job.setPageWidth(3000);
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Statement", true, false, false));
  EXPECT_EQ(canvas.documentTitle(), "Statement");
  const Op* title = canvas.findText("Statement");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, (3000 - 9 * 18) / 2);
  EXPECT_FLOAT_EQ(job.leftMargin, 75);
  // An x of -1 asks for centring on the page. The return value is the y just below the text, ready
  // for the next line.
  EXPECT_FLOAT_EQ(job.printText(-1, 500, "ab"), 500 + 36);
  EXPECT_EQ(canvas.ops().back().x, (3000 - 36) / 2);
  // Here x is the right edge: three characters take 54 pixels, so the text starts at 946.
  job.printTextRight(1000, 600, "abc");
  EXPECT_EQ(canvas.ops().back().x, 1000 - 54);
  job.endJob();
}

// The elements of a drawn barcode, read back from its lines: "b"/"B" bars, "w"/"W" spaces,
// one text per character.
std::vector<std::string> readBarcode(const std::vector<Op>& lines, int narrow, int wide) {
  std::set<int> xs;
  for (const Op& l : lines) xs.insert(l.rect.left);
  std::vector<std::string> chars(1);
  int runStart = *xs.begin();
  int x = runStart;
  while (x <= *xs.rbegin()) {
    int n = 0;
    while (xs.count(x)) ++x, ++n;
    chars.back() += n == narrow ? "b" : n == wide ? "B" : "?";
    // Past the last bar no further position exists, so the search for the end of the gap would not
    // stop.
    if (x > *xs.rbegin()) break;
    int gap = 0;
    while (!xs.count(x)) ++x, ++gap;
    if (gap == narrow)
      chars.emplace_back();  // between characters
    else
      chars.back() += gap == 3 * narrow ? "w" : gap == 2 * narrow + wide ? "W" : "?";
  }
  return chars;
}

// Code 39 has 43 data characters, and the asterisk that marks start and stop makes 44. Every
// pattern has nine elements, five bars and four spaces in turn, three of them wide, which is what
// makes all characters equally broad.
TEST_F(PrintJobTest, Code39) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  PrintJobClass job;
  const auto& table = job.getBarcodeChars();
  ASSERT_EQ(table.size(), 44u);
  std::map<char, std::string> pattern;
  for (const TBarcodeChar& c : table) {
    pattern[c.character] = c.pattern;
    int wideElements = 0;
    for (int i = 0; i < 9; ++i) wideElements += (c.pattern[i] == 'B' || c.pattern[i] == 'W');
    EXPECT_EQ(wideElements, 3) << c.character;
  }
  EXPECT_EQ(pattern['*'], "bWbwBwBwb");
  EXPECT_EQ(pattern['A'], "BwbwbWbwB");
  EXPECT_EQ(pattern['0'], "bwbWBwBwb");

  job.setBarcodeScale(1.0f, 1.0f);
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Labels", false, false, false));
  job.setBarcodeScale(3.0f, 3.0f);  // after beginJob: not for this job
  EXPECT_EQ(job.getNarrowBarWidth(), 5);
  EXPECT_EQ(job.getWideBarWidth(), 15);

  canvas.clear();
  job.drawBarcode(1000, 2000, "ab-1", true);
  const auto lines = canvas.ops(Op::Line);
  ASSERT_FALSE(lines.empty());
  // A bar is drawn as neighbouring vertical lines one pixel wide, so left and right are equal.
  // They begin one cell spacing below the given y and end just above y + barHeight, where the text
  // is placed.
  for (const Op& l : lines) {
    EXPECT_EQ(l.rect.top, 2000 + 19);
    EXPECT_EQ(l.rect.bottom, 2000 + 36 - 1);
    EXPECT_EQ(l.rect.right, l.rect.left);
  }
  EXPECT_EQ(lines.front().rect.left, 1000 + 19);
  const auto chars = readBarcode(lines, 5, 15);
  // Small letters are encoded as capitals, and the start and stop asterisks are added to the bars
  // but not to the text underneath.
  const std::vector<std::string> expected = {pattern['*'], pattern['A'], pattern['B'],
                                             pattern['-'], pattern['1'], pattern['*']};
  EXPECT_EQ(chars, expected);
  // Each character takes 3 wide and 15 narrow widths: the last bar ends one narrow gap before.
  EXPECT_EQ(lines.back().rect.left + 1, 1000 + 19 + 6 * (3 * 15 + 15 * 5) - 5);
  const Op* text = canvas.findText("AB-1");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x, 1000);
  EXPECT_EQ(text->y, 2000 + 36);

  // A character outside Code 39 is skipped.
  canvas.clear();
  job.printBarcode(1000, 2000, "a_b");
  const auto skipped = canvas.ops(Op::Line);
  canvas.clear();
  job.printBarcode(1000, 2000, "ab");
  const auto plain = canvas.ops(Op::Line);
  // The sizes must match before the loop, which indexes both lists by the length of one. Equal
  // positions prove that the underscore leaves no blank space behind.
  ASSERT_EQ(skipped.size(), plain.size());
  for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(skipped[i].rect, plain[i].rect);
  EXPECT_TRUE(canvas.texts().empty());
  job.endJob();
}

// Each refusal returns false and leaves its reason in getLastError without showing a message box.
// The same job object is tried again after each one, so a refused start must not block the next.
TEST_F(PrintJobTest, RefusalsAndTheRememberedPrinter) {
  testsupport::RecordingPrintDevice canvas(5000, 7200);
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modal;
  {
    PrintJobClass job;
    EXPECT_FALSE(job.beginJob("", false, "T", false, false, false));
    EXPECT_EQ(job.getLastError(), "No printer specified.");
    EXPECT_FALSE(job.beginJob("Front Desk", false, "T", false, false, false));
    EXPECT_EQ(job.getLastError(), "The specified printer was not found, please check the printer is operational.");
    modal.expect("TForm_SelectPrinter", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Select Printer");
      // The name passed to beginJob is preselected in the dialog.
      EXPECT_EQ(fromQ(testsupport::control<QComboBox>(d, "ComboBox_PrinterNames")->currentText()), "Labels");
      testsupport::click(d, "Button_Cancel");
    });
    EXPECT_FALSE(job.beginJob("Labels", true, "T", false, false, false));
    EXPECT_EQ(job.getLastError(), "No printer was selected");
    // The mend: a document that cannot start is refused, with the printer's reason.
    canvas.failNextBegin("out of paper");
    EXPECT_FALSE(job.beginJob("Labels", false, "T", false, false, false));
    EXPECT_EQ(job.getLastError(), "Unable to start the print job: out of paper");
    // The refused start must not count as a document.
    EXPECT_EQ(canvas.documents(), 0);
  }
  EXPECT_TRUE(boxes.empty());

  PrintJobClass job;
  modal.expect("TForm_SelectPrinter", [](QDialog& d) {
    testsupport::control<QComboBox>(d, "ComboBox_PrinterNames")->setCurrentIndex(1);
    testsupport::click(d, "Button_OK");
  });
  ASSERT_TRUE(job.beginJob("Office Laser", true, "First", false, false, false));
  EXPECT_EQ(canvas.printer(), "Labels");
  job.endJob();
  // Clearing the canvas's printer makes the next check meaningful: "Labels" can come back only if
  // beginJob selects it again.
  canvas.selectPrinter("");
  // The dialog flag is set and "Office Laser" is named, yet the earlier choice wins over both for
  // this job object.
  ASSERT_TRUE(job.beginJob("Office Laser", true, "Second", false, false, true));
  EXPECT_EQ(canvas.printer(), "Labels") << "the printer chosen before, without asking";
  EXPECT_TRUE(canvas.landscape());
  job.endJob();
  // The two dialogs are the cancelled one and the accepted one; the second print added none.
  EXPECT_EQ(modal.shown().size(), 2u);
}

// Without a print queue a page job is still offered "Save as PDF"; a queue it names is not found.
TEST(PrintJobNoPrinters, OnlySaveAsPdfIsOffered) {
  printerchoice::setTestPrinters({}, "");
  // An empty test list doesn't hide real print queues, so the test can't run on a computer that
  // has some.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  testsupport::ModalDriver driver;
  driver.expect("Form_SelectPrinter", [](QDialog& d) {
    // The cast is unchecked and relies on the dialog that opens being of this type.
    auto& dialog = static_cast<TForm_SelectPrinter&>(d);
    EXPECT_EQ(dialog.ComboBox_PrinterNames->count(), 1);
    EXPECT_EQ(fromQ(dialog.ComboBox_PrinterNames->currentText()), "Save as PDF");
    d.reject();
  });
  PrintJobClass job;
  EXPECT_FALSE(job.beginJob("Office Laser", true, "T", false, false, false));
  EXPECT_EQ(job.getLastError(), "No printer was selected");
  // Shows that the dialog really opened; otherwise the checks inside the handler would have been
  // passed over silently.
  EXPECT_EQ(driver.pending(), 0u);
  PrintJobClass named;
  // Without the dialog there is no fallback to PDF: the named queue is looked up and refused.
  EXPECT_FALSE(named.beginJob("Office Laser", false, "T", false, false, false));
  EXPECT_EQ(named.getLastError(), "The specified printer was not found, please check the printer is operational.");
}

}  // namespace
