// Page jobs on the program's printer, written as PDF by a test printer and read back with
// poppler's pdftotext and pdffonts.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "support/messageboxrecorder.h"

namespace {

// Blocks until the program ends, for at most 30 seconds. A program that cannot start or runs too
// long only records a failure under its name, and the caller still gets whatever standard output
// there was, perhaps none. The exit code is not looked at.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  return p.readAllStandardOutput().toStdString();
}

// Positions are in points, 72 to the inch, measured from the top left corner of the page, so a
// larger yMin lies lower on the paper.
struct Word {
  int page;
  double xMin, yMin, xMax;
  std::string text;
};

// The pattern matches either a page's opening tag or a whole word element, so one pass in document
// order is enough to tell which page each word is on.
std::vector<Word> words(const QString& pdf) {
  const QString boxes = toQ(run("pdftotext", {"-bbox", pdf, "-"}));
  std::vector<Word> out;
  int page = 0;
  static const QRegularExpression token(
      R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
  for (auto it = token.globalMatch(boxes); it.hasNext();) {
    const auto m = it.next();
    if (m.captured(0).startsWith("<page")) {
      // Counted before the page's words are read, so the first page is 1 and 0 stays free to mean
      // any page in find().
      ++page;
      continue;
    }
    out.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                   fromQ(m.captured(4))});
  }
  return out;
}

// Compares whole words: "row4" does not find "row41". The result points into ws, so the vector
// must outlive it; null means no match.
const Word* find(const std::vector<Word>& ws, const std::string& text, int page = 0) {
  for (const Word& w : ws)
    if (w.text == text && (page == 0 || w.page == page)) return &w;
  return nullptr;
}

class PdfJobTest : public ::testing::Test {
 protected:
  void SetUp() override { printerchoice::setTestPrinters({"Office Laser"}, fromQ(dir.path())); }
  // The printer list outlives the fixture, so it is emptied before the folder it names is deleted
  // with dir.
  void TearDown() override { printerchoice::setTestPrinters({}, ""); }
  QString pdf(int n = 1) const { return dir.filePath("Office Laser-" + QString::number(n) + ".pdf"); }
  QTemporaryDir dir;
};

TEST_F(PdfJobTest, CellsInLiberationSans) {
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Cells", false, true, false)) << job.getLastError();
  job.addColumn("First", 20);
  job.addColumn("Second", 20);
  job.addColumn("Third", 20);
  job.printColumnHeadings();
  // The blank middle line puts "b" two text lines under "a", which gives the line height measured
  // below.
  job.printCell(0, "a\n\nb");
  job.printCell(1, "abc\n");
  job.printCell(2, "");
  // Going back to column 0 is what begins the second row.
  job.printCell(0, "next");
  job.printCell(2, "row");
  job.endJob();
  ASSERT_TRUE(QFile::exists(pdf()));

  EXPECT_NE(run("pdffonts", {pdf()}).find("LiberationSans"), std::string::npos) << "Arial is Liberation Sans";
  const auto ws = words(pdf());
  const Word* page = find(ws, "Page");
  const Word* a = find(ws, "a");
  const Word* b = find(ws, "b");
  const Word* abc = find(ws, "abc");
  const Word* next = find(ws, "next");
  ASSERT_TRUE(page && a && b && abc && next && find(ws, "First") && find(ws, "Third"));
  EXPECT_NEAR(abc->yMin, a->yMin, 0.5);
  EXPECT_GT(abc->xMin, a->xMin);
  // With "a" at 100 and "b" at 124 the line is 12, and "next" has to start between 100 and 124: a
  // cell of three lines does not push the next row down.
  const double line = (b->yMin - a->yMin) / 2;  // "b" is two lines below "a"
  EXPECT_GT(line, 5.0);
  // The row advances by one row height: the second row starts below "a", above "b".
  EXPECT_GT(next->yMin, a->yMin);
  EXPECT_LT(next->yMin, b->yMin);
  EXPECT_NEAR(next->xMin, a->xMin, 0.5);
}

TEST_F(PdfJobTest, ARowThatDoesNotFitStartsPageTwoWithItsNumber) {
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Rows", false, false, false));
  job.addColumn("Item", 50);
  // The loop stops once a cell has moved the job to page 2, so row is then the number of the row
  // that did not fit. The limit of 1000 ends the loop if no page break ever comes.
  int row = 0;
  while (job.getPageNumber() == 1 && row < 1000) job.printCell(0, "row" + std::to_string(++row));
  // A heading row at the foot of page 2 moves, band and all, to page 3.
  job.y = job.bottomEdge - job.lineHeight / 2;
  job.printColumnHeadings();
  job.printCell(0, "after");
  job.endJob();
  ASSERT_GT(row, 10);
  const auto ws = words(pdf());
  EXPECT_EQ(find(ws, "1", 1), nullptr) << "no number on the first page";
  const Word* page2 = find(ws, "2", 2);
  ASSERT_NE(page2, nullptr);
  EXPECT_NE(find(ws, "Page", 2), nullptr);
  const Word* moved = find(ws, "row" + std::to_string(row));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->page, 2);
  EXPECT_GT(moved->yMin, page2->yMin);
  const Word* heading = find(ws, "Item", 3);
  const Word* after = find(ws, "after", 3);
  ASSERT_TRUE(heading && after);
  EXPECT_NE(find(ws, "3", 3), nullptr);
  EXPECT_LT(heading->yMin, after->yMin);
  EXPECT_LT(heading->yMin, 100.0) << "at the top of the new page";
}

TEST_F(PdfJobTest, TitleCentredOnThePageWidthOverride) {
  PrintJobClass job;
  // Set before beginJob, so that the title it prints is centred on this width.
  job.setPageWidth(4800);  // four inches at the test printer's 1200 dots per inch
  ASSERT_TRUE(job.beginJob("Office Laser", false, "Statement", true, true, false));
  job.endJob();
  const auto ws = words(pdf());
  const Word* title = find(ws, "Statement");
  const Word* page = find(ws, "Page");
  ASSERT_TRUE(title && page);
  // "Page" starts at the left margin, 1/40 of the width; the title's middle is at half of it.
  const double margin = 4800.0 / 40 / 1200 * 72;
  // The middle is 144 points and the margin 7.2, so the title's centre is expected 136.8 points
  // right of "Page". Measuring from "Page" cancels any offset of the printed area from the paper's
  // edge.
  const double middle = 4800.0 / 2 / 1200 * 72;
  EXPECT_NEAR((title->xMin + title->xMax) / 2 - page->xMin, middle - margin, 1.5);
  EXPECT_NE(run("pdfinfo", {pdf()}).find("Statement"), std::string::npos);
}

TEST_F(PdfJobTest, APrinterThatCannotStartTheDocumentIsRefused) {
  // The folder is never created inside dir, so the PDF cannot be opened for writing.
  printerchoice::setTestPrinters({"Office Laser"}, fromQ(dir.filePath("missing/folder")));
  testsupport::MessageBoxRecorder boxes;
  PrintJobClass job;
  EXPECT_FALSE(job.beginJob("Office Laser", false, "T", false, false, false));
  // rfind with position 0 tests only the start of the text; the reason after the prefix may vary.
  EXPECT_EQ(job.getLastError().rfind("Unable to start the print job: ", 0), 0u) << job.getLastError();
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
