// The daily summary: printed on named test printers (each job a PDF file) and read back with
// poppler's pdftotext, its geometry on the recording canvas, the dialog through the modal seam,
// the paper path through the private CUPS scheduler, and "Print Summary" in the main window.
// The fixture day is Wednesday 1 May 2024 at the Station Road Shop (location 2) of the demo
// database, with rows of the same day at Riverside Centre (1) and of the days around it.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <sstream>

#include "platform/printerchoice.h"
#include "shell/scanrouter.h"
#include "support/cupsserver.h"
#include "support/loggedinwindow.h"
#include "printing/printjob.h"
#include "printing/selectprinter.h"
#include "support/recordingprintdevice.h"
#include "support/pdftext.h"
#include "till/basket.h"
#include "till/dailysummary.h"
#include "tillfixture.h"
#include "ui/pickers.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;
using Op = testsupport::RecordingPrintDevice::Op;

namespace {

// Prints a day's takings and invoices for one location and compares the outcome with a known set
// of rows. DailySummaryTest inserts those rows in SetUp; most tests then call print(), which
// empties the folder, prints, and returns the PDF's text as tidied lines to be matched whole.
// Tests that need positions create a recording canvas before printing, and those that need a real
// queue or the save dialog first clear the list of test printers. A dialog's answer is queued on
// the driver ahead of the call that opens it, because that call does not return until the dialog
// closes.
const DateTime kDay(2024, 5, 1);

using testsupport::pdfText;

// The text's lines, each trimmed and with every run of blanks made one blank; empty lines left
// out.
std::vector<std::string> summaryLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::string tidy;
    // Works byte by byte: the two bytes of a pound sign in UTF-8 pass through untouched, since the
    // blanks looked for are all ASCII. A line such as "  Cash    £50.00 " becomes "Cash £50.00".
    for (const char c : line) {
      // pdftotext marks a page's end with a form feed, which would otherwise stick to the first
      // word of the line after it.
      const bool blank = c == ' ' || c == '\f' || c == '\t' || c == '\r';
      if (blank) {
        // Blanks at the start are dropped because tidy is still empty; later ones are added once
        // per run.
        if (!tidy.empty() && tidy.back() != ' ') tidy += ' ';
      } else {
        tidy += c;
      }
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    if (!tidy.empty()) lines.push_back(tidy);
  }
  return lines;
}

// The index of the first line equal to the text at or after from; -1 when there is none.
int lineIndex(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  // A negative start counts as 0, so the -1 of an earlier failed search can be passed straight in.
  for (int i = std::max(0, from); i < static_cast<int>(lines.size()); ++i)
    if (lines[static_cast<size_t>(i)] == text) return i;
  return -1;
}

bool hasLine(const std::vector<std::string>& lines, const std::string& text) { return lineIndex(lines, text) >= 0; }

std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += l + "\n";
  return all;
}

class DailySummaryTest : public TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // A fatal failure in the base only returns from the base's SetUp. Without this check the rows
    // would be added on top of a set-up that did not finish.
    if (HasFatalFailure()) return;
    // "Till" and "till" differ in case alone, which the page width test needs to show that the
    // receipt printer's name is compared exactly.
    printerchoice::setTestPrinters({"Office Laser", "Till", "till"}, fromQ(dir.path()));
    localOptions.EPOS.receiptPrinterName = "Till";
    // Zero leaves the receipt printer at the full page width; the width test sets its own values.
    localOptions.EPOS.receiptWidth = 0;
    setOptions(true, true, true);
    addFixtureDay();
  }
  void TearDown() override {
    // The printer list outlives the test while dir is deleted with the fixture, so it is cleared
    // to keep later jobs from being sent to a folder that is gone.
    printerchoice::setTestPrinters({}, "");
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }
  void setOptions(bool methods, bool unused, bool breakdown) {
    remoteOptions.DailySummaryShowPaymentMethods = methods;
    remoteOptions.DailySummaryShowUnusedPaymentMethods = unused;
    remoteOptions.DailySummaryShowInvoicesBreakdown = breakdown;
  }
  void addInvoice(int id, const std::string& date, int location) {
    // InvoiceTotal and the balance are stored as zero on purpose of the checks: the invoiced total
    // expected is £115.00, which can then come from the invoice lines alone.
    exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
         "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" +
         std::to_string(id) + ", " + std::to_string(id + 8000) + ", '" + date + "', 5, 5, " +
         std::to_string(location) + ", 3, 0, 0)");
  }
  // Amounts are passed as text and pasted into the statement, so no binary rounding touches the
  // pennies. The description goes between single quotes as it stands, so it must not contain one
  // itself. Quantity is 1, which makes the price equal to the gross.
  void addLine(int invoiceId, int itemId, const std::string& description, const std::string& net,
               const std::string& vat, const std::string& gross) {
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, fkItemId, cSubTotal, "
         "cTaxTotal, cDiscountGrossTotal, cLineTotal) values (" +
         std::to_string(invoiceId) + ", '" + description + "', " + gross + ", 1, 1, " + std::to_string(itemId) + ", " +
         net + ", " + vat + ", 0, " + gross + ")");
  }
  // One transaction may pay several invoices or use several methods; a tuple holds the invoice,
  // the payment method and the amount, in that order. Every payment takes its day and location
  // from the transaction, not from the invoice it pays.
  void addTransaction(int id, const std::string& date, int location,
                      const std::vector<std::tuple<int, int, std::string>>& payments) {
    exec("insert into transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId, TransAddedByOperatorId) "
         "values (" + std::to_string(id) + ", " + std::to_string(id + 7000) + ", '" + date + "', " +
         std::to_string(location) + ", 5, 2)");
    for (const auto& [invoiceId, method, amount] : payments)
      exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
           std::to_string(invoiceId) + ", " + std::to_string(method) + ", " + amount + ", " + std::to_string(id) + ")");
  }
  // At the Station Road Shop on 1 May 2024: invoice 901 (a sofa, crockery and a delivery) and
  // 902 (a bookcase and another delivery, in other letter case), paid by cash and card; a
  // cheque for 900, invoiced the day before; a gift voucher (a method since disabled) given
  // back. Around them: the same day at Riverside Centre, and the minutes either side of the day.
  void addFixtureDay() {
    addInvoice(900, "2024-04-30 16:00:00", 2);
    addLine(900, 7, "Kitchen table", "33.33", "6.67", "40.00");
    // Invoices 901 and 902 sit on the first and last second of the day and must both count, while
    // 904, at the next midnight, must not.
    addInvoice(901, "2024-05-01 00:00:00", 2);
    // Items 2 and 9 both come out under Furniture: 50.00 + 16.67 net, 10.00 + 3.33 VAT and 60.00 +
    // 20.00 gross give the row of £66.67, £13.33 and £80.00.
    addLine(901, 2, "Sofa, green velvet", "50.00", "10.00", "60.00");
    addLine(901, 8, "Box of crockery", "5.00", "0.00", "5.00");
    // A line with NoItemId has no category and is grouped by its description. The two deliveries
    // differ in letter case but must merge into one row: twice 12.50, 2.50 and 15.00, giving
    // £25.00, £5.00 and £30.00.
    addLine(901, remoteOptions.NoItemId, "Local delivery", "12.50", "2.50", "15.00");
    addInvoice(902, "2024-05-01 23:59:59", 2);
    addLine(902, 9, "Bookcase, oak veneer", "16.67", "3.33", "20.00");
    addLine(902, remoteOptions.NoItemId, "local DELIVERY", "12.50", "2.50", "15.00");
    addInvoice(903, "2024-05-01 12:00:00", 1);
    addLine(903, 5, "4x Office chair", "82.50", "16.50", "99.00");
    addInvoice(904, "2024-05-02 00:00:00", 2);
    addLine(904, 2, "Sofa, green velvet", "50.00", "10.00", "60.00");

    // Cash is 50.00, card 30.00 + 35.00, cheque 40.00 and the voucher -7.50, which makes the
    // £147.50 taken.
    addTransaction(9601, "2024-05-01 00:00:00", 2, {{901, 1, "50.00"}, {901, 2, "30.00"}});
    addTransaction(9602, "2024-05-01 10:15:00", 2, {{902, 2, "35.00"}});
    addTransaction(9603, "2024-05-01 11:30:00", 2, {{900, 3, "40.00"}});
    // The refund belongs to no invoice, so a summary that reached payments through the day's
    // invoices would miss it.
    addTransaction(9604, "2024-05-01 23:59:59", 2, {{remoteOptions.NoInvoiceId, 4, "-7.50"}});
    addTransaction(9605, "2024-05-01 12:00:00", 1, {{903, 1, "99.00"}});
    // One second before the day, and in the next call the midnight after it: neither amount may
    // enter the total.
    addTransaction(9606, "2024-04-30 23:59:59", 2, {{900, 1, "1.00"}});
    addTransaction(9607, "2024-05-02 00:00:00", 2, {{904, 1, "60.00"}});
  }
  // The PDF file the last job on a test printer wrote.
  std::string lastPdf() {
    // QDir::Time sorts the newest file first, so front() is the last one written.
    QStringList files = QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Time);
    EXPECT_FALSE(files.isEmpty());
    return files.isEmpty() ? std::string() : pdfText(dir.filePath(files.front()));
  }
  std::vector<std::string> print(DateTime day, int location, const std::string& printer = "Office Laser") {
    // Files of earlier prints are removed, so that a print which writes nothing cannot be mistaken
    // for success and two files with the same time cannot be mixed up.
    for (const QString& f : QDir(dir.path()).entryList({"*.pdf"}, QDir::Files)) QDir(dir.path()).remove(f);
    // The text of the last message box, if there was one, is added to the failure, as it usually
    // names the cause.
    EXPECT_TRUE(transactions::printDailySummary(day, location, printer)) << (boxes.empty() ? "" : boxes.last().text);
    return summaryLines(lastPdf());
  }
  // Formats the database's own sum with formatCurrency, so the result can be put behind a label
  // and compared with a printed line as it is.
  std::string sum(const std::string& sql) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql));
    return formatCurrency(ds.field(0).asCurrency(), true);
  }

  QTemporaryDir dir;
};

TEST_F(DailySummaryTest, TheDayAtTheSiteReadBack) {
  const std::vector<std::string> lines = print(kDay, 2);
  const std::string all = joined(lines);
  // Column headings that stand apart on the page run together once blanks are collapsed: "Subtotal
  // VAT Total Grand Total" is three of them.
  for (const char* heading : {"Daily Summary", "Wednesday 01 May 2024", "Station Road Shop", "Payment Methods Breakdown",
                              "Payments Total", "Total Taken £147.50", "Invoices Breakdown",
                              "Subtotal VAT Total Grand Total", "Invoices Totals"})
    EXPECT_TRUE(hasLine(lines, heading)) << heading << "\n" << all;
  // Every method in display order, the disabled gift voucher's refund negative, a method that
  // took nothing at zero; the same day at Riverside Centre and the days around left out.
  const int methods = lineIndex(lines, "Payment Methods Breakdown");
  // Each row must lie below the one before it. The search restarts from the section's heading each
  // time, so a row out of order is still found and fails on its position.
  int at = methods;
  for (const char* row : {"Cash £50.00", "Card £65.00", "Cheque £40.00", "Gift voucher -£7.50", "Contact credit £0.00"}) {
    const int found = lineIndex(lines, row, methods);
    EXPECT_GT(found, at) << row << "\n" << all;
    at = found;
  }
  // The categories and descriptions, largest total first; the invoice of the day before, paid
  // today, counts among the payments only.
  const int breakdown = lineIndex(lines, "Invoices Breakdown");
  // The order is by gross total, 80.00, 30.00, 5.00. Names in brackets are categories; the one
  // without is a line description.
  const std::pair<const char*, const char*> entries[] = {
      {"[Furniture]", "£66.67 £13.33 £80.00"}, {"Local delivery", "£25.00 £5.00 £30.00"}, {"[Household]", "£5.00 £0.00 £5.00"}};
  at = breakdown;
  for (const auto& [name, amounts] : entries) {
    const int found = lineIndex(lines, name, breakdown);
    // This has to be fatal: with found at -1 the next check would compare the amounts with the
    // first line of the page.
    ASSERT_GT(found, at) << name << "\n" << all;
    EXPECT_EQ(lines[static_cast<size_t>(found) + 1], amounts) << name;
    at = found;
  }
  EXPECT_EQ(lineIndex(lines, "Kitchen table"), -1) << all;
  const int totals = lineIndex(lines, "Invoices Totals");
  // Net 50.00 + 5.00 + 12.50 + 16.67 + 12.50 is 96.67, VAT 10.00 + 2.50 + 3.33 + 2.50 is 18.33,
  // and together they make 115.00. Searching from the totals heading keeps matches higher up the
  // page out of it.
  EXPECT_GT(lineIndex(lines, "Subtotal £96.67", totals), totals) << all;
  EXPECT_GT(lineIndex(lines, "Tax Total £18.33", totals), totals) << all;
  EXPECT_GT(lineIndex(lines, "Total Invoiced £115.00", totals), totals) << all;
  ASSERT_FALSE(lines.empty());
  // rfind with position 0 can match only at the start, which makes it a test for the prefix.
  EXPECT_EQ(lines.back().rfind("Printed ", 0), 0u) << all;

  // The totals are the stored rows' sums to the penny.
  const std::string day = " between '2024-05-01 00:00:00' and '2024-05-01 23:59:59'";
  // A second check that does not rest on the figures typed above: the expected text is computed
  // from the stored rows. BETWEEN includes both ends, so the payments at the first and the last
  // second are in the sum.
  EXPECT_TRUE(hasLine(lines, "Total Taken " + sum("select sum(p.PaymentAmount) from InvoicePayments p join transactions t "
                                                  "on t.TransId=p.fkTransId where t.fkLocationId=2 and t.TransDate" + day)));
  const std::string invoiceLines = " from InvoiceLines l join invoices i on i.InvoiceId=l.fkInvoiceId "
                                   "where i.fkLocationId=2 and i.InvoiceDate" + day;
  EXPECT_TRUE(hasLine(lines, "Subtotal " + sum("select sum(l.cSubTotal)" + invoiceLines)));
  EXPECT_TRUE(hasLine(lines, "Tax Total " + sum("select sum(l.cTaxTotal)" + invoiceLines)));
  EXPECT_TRUE(hasLine(lines, "Total Invoiced " + sum("select sum(l.cLineTotal)" + invoiceLines)));
}

TEST_F(DailySummaryTest, TheOptionsLeaveOutTheirSections) {
  struct Case {
    // Each case turns one option off and keeps the other two on. Without unused methods the
    // negative voucher row stays, because it was used; without the breakdown the invoice totals
    // stay.
    bool methods, unused, breakdown;
    std::vector<std::string> present, absent;
  } cases[] = {
      {false, true, true,
       {"Invoices Breakdown", "[Furniture]", "Invoices Totals", "Total Invoiced £115.00"},
       {"Payment Methods Breakdown", "Payments Total", "Total Taken £147.50", "Cash £50.00"}},
      {true, false, true,
       {"Cash £50.00", "Gift voucher -£7.50", "Total Taken £147.50"},
       {"Contact credit £0.00"}},
      {true, true, false,
       {"Total Taken £147.50", "Invoices Totals", "Subtotal £96.67", "Total Invoiced £115.00"},
       {"Invoices Breakdown", "[Furniture]", "Local delivery", "Subtotal VAT Total Grand Total"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.methods) + std::to_string(c.unused) + std::to_string(c.breakdown));
    setOptions(c.methods, c.unused, c.breakdown);
    const std::vector<std::string> lines = print(kDay, 2);
    for (const std::string& l : c.present) EXPECT_TRUE(hasLine(lines, l)) << l << "\n" << joined(lines);
    for (const std::string& l : c.absent) EXPECT_FALSE(hasLine(lines, l)) << l << "\n" << joined(lines);
  }
}

// A day with nothing, and a location without a row: the headings, every method at zero, zero
// totals and the printing time.
TEST_F(DailySummaryTest, AnEmptyDayAndAnUnknownLocation) {
  // The two cases are empty for different reasons: 1 June has no rows at location 2, while
  // location 77 is printed for the fixture day itself, so rows of other sites must not leak in.
  for (const auto& [location, name] : {std::pair<int, std::string>{2, "Station Road Shop"}, {77, "(unknown)"}}) {
    SCOPED_TRACE(location);
    // Taken before the print and compared again with the date after it, so a run across midnight
    // passes with either day.
    const QDate today = QDate::currentDate();
    const std::vector<std::string> lines = print(location == 2 ? DateTime(2024, 6, 1) : kDay, location);
    const std::string all = joined(lines);
    EXPECT_TRUE(hasLine(lines, location == 2 ? "Saturday 01 June 2024" : "Wednesday 01 May 2024")) << all;
    EXPECT_TRUE(hasLine(lines, name)) << all;
    for (const char* row : {"Cash £0.00", "Card £0.00", "Cheque £0.00", "Gift voucher £0.00", "Contact credit £0.00",
                            "Total Taken £0.00", "Invoices Breakdown", "Subtotal £0.00", "Tax Total £0.00",
                            "Total Invoiced £0.00"})
      EXPECT_TRUE(hasLine(lines, row)) << row << "\n" << all;
    // The totals heading follows the column headings directly, so no entry was printed. If both
    // were missing the sides would be 0 and -1, and the check would still fail.
    EXPECT_EQ(lineIndex(lines, "Subtotal VAT Total Grand Total") + 1, lineIndex(lines, "Invoices Totals")) << all;
    ASSERT_FALSE(lines.empty());
    // The printing time, whichever side of midnight the print fell.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    bool printedToday = false;
    for (const QDate& day : {today, QDate::currentDate()})
      printedToday |= lines.back().rfind("Printed " + fromQ(english.toString(day, "dddd dd/MM/yyyy ")), 0) == 0;
    EXPECT_TRUE(printedToday) << all;
  }
}

// The demo's Saturday of shop sales: categories and descriptions at each shop.
TEST_F(DailySummaryTest, TheDemoSaturdayShowsItsCategories) {
  // Takings and invoiced amounts are counted separately and need not agree: the second shop took
  // 75.00 + 9.00 + 6.20 = 90.20 but invoiced 84.00.
  const std::pair<int, std::vector<std::string>> shops[] = {
      {1, {"[Electrical]", "£66.67 £13.33 £80.00", "[Furniture]", "Local delivery", "[Household]", "Cash £69.00",
           "Card £60.00", "Total Taken £129.00", "Total Invoiced £129.00"}},
      {2, {"[Electrical]", "[Furniture]", "Appliance safety test", "Card £75.00", "Cheque £9.00", "Cash £6.20",
           "Total Taken £90.20", "Total Invoiced £84.00"}}};
  for (const auto& [location, expected] : shops) {
    const std::vector<std::string> lines = print(DateTime(2025, 3, 8), location);
    int at = -1;
    for (const std::string& l : expected) {
      const int found = lineIndex(lines, l);
      EXPECT_GE(found, 0) << l << "\n" << joined(lines);
      // The order is checked for the bracketed categories alone; other entries need only be
      // present somewhere on the page.
      if (l[0] == '[') {
        EXPECT_GT(found, at) << "largest first: " << l;
        at = found;
      }
    }
  }
}

TEST(DailySummaryBarcode, RunsTheDateAndLocationTogetherAndScansBack) {
  // The time of day is dropped and the location follows the date without a separator or padding.
  // The date always fills eight digits, so what comes after them is the location: 2025123112 is 31
  // December 2025 at location 12.
  const std::string text = transactions::dailySummaryBarcodeText(DateTime(2024, 5, 1, 15, 30), 3);
  EXPECT_EQ(text, "DS-202405013");
  EXPECT_EQ(transactions::dailySummaryBarcodeText(DateTime(2025, 12, 31), 12), "DS-2025123112");
  std::vector<std::pair<QDate, int>> shown;
  ScanTargets targets;
  targets.showStatus = [](const std::string&) {};
  targets.showTransactionsForDay = [&shown](const QDate& day, int locationId) { shown.emplace_back(day, locationId); };
  routeScannedCode(text, targets);
  // Comparing the whole list also proves that the scan was routed exactly once.
  EXPECT_EQ(shown, (std::vector<std::pair<QDate, int>>{{QDate(2024, 5, 1), 3}}));
}

// The page width on the recording canvas: the receipt width only on the printer named exactly
// as the receipt printer.
TEST_F(DailySummaryTest, TheReceiptWidthOnlyOnTheReceiptPrinter) {
  // While the canvas exists it receives the print in place of a PDF file, and records the texts
  // and lines with their positions.
  testsupport::RecordingPrintDevice canvas(4000, 6000);
  localOptions.EPOS.receiptWidth = 800;
  struct Case {
    std::string printer;
    int receiptWidth;
    // The receipt width applies when the name matches exactly and the width is above zero; "till"
    // in lower case and a width of 0 both give the full 4000.
    int pageWidth;
  } cases[] = {{"Till", 800, 800}, {"Office Laser", 800, 4000}, {"till", 800, 4000}, {"Till", 0, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printer + " " + std::to_string(c.receiptWidth));
    localOptions.EPOS.receiptWidth = c.receiptWidth;
    // The canvas keeps what was drawn, so without this the searches could find the previous case's
    // print.
    canvas.clear();
    ASSERT_TRUE(transactions::printDailySummary(kDay, 2, c.printer));
    EXPECT_EQ(canvas.printer(), c.printer);
    EXPECT_EQ(canvas.documentTitle(), "Daily Summary");
    EXPECT_FALSE(canvas.landscape());
    EXPECT_FALSE(canvas.inDocument());
    // The margin is a fortieth of the page: 100 on a width of 4000 and 20 on 800.
    const int margin = static_cast<int>(static_cast<float>(c.pageWidth) / 40.0f);
    for (const char* centred : {"Daily Summary", "Wednesday 01 May 2024", "Station Road Shop"}) {
      const Op* op = canvas.findText(centred);
      ASSERT_NE(op, nullptr) << centred;
      // A character is 20 units wide on this canvas at size 10. "Daily Summary" has 13, so it
      // takes 260 and starts at 1870 on the wide page and at 270 on the receipt.
      EXPECT_EQ(op->x, (c.pageWidth - 2 * 10 * static_cast<int>(std::string(centred).size())) / 2) << centred;
      EXPECT_EQ(op->font.size, 10);
      EXPECT_TRUE(op->font.bold == (std::string(centred) != "Wednesday 01 May 2024")) << centred;
    }
    for (const char* left : {"Payment Methods Breakdown", "Invoices Totals"}) {
      const Op* op = canvas.findText(left);
      ASSERT_NE(op, nullptr) << left;
      EXPECT_EQ(op->x, margin) << left;
    }
    // No page number, no title on the page but the summary's own heading.
    EXPECT_EQ(canvas.findText("Page 1"), nullptr);
    // The barcode's bars read back, narrow or wide, as Code 39 of the summary's text.
    const int printedAt = canvas.findText(canvas.texts().back())->y;
    const int totalsAt = canvas.findText("Total Invoiced")->y;
    std::vector<int> xs;
    // A bar is drawn as neighbouring vertical lines one unit apart. Those between the last total
    // and the printing time belong to the barcode; rules elsewhere on the page are left out.
    for (const Op& line : canvas.ops(Op::Line))
      if (line.rect.top > totalsAt && line.rect.top < printedAt) xs.push_back(line.rect.left);
    std::sort(xs.begin(), xs.end());
    // The narrow bar is a thousandth of the page but at least one unit: 4 lines at a width of
    // 4000, and 1 at 800, where the division gives 0.
    const int narrow = std::max(1, c.pageWidth / 1000);
    std::string bars;
    for (size_t i = 0; i < xs.size();) {
      // Collects one run of adjacent positions. On the wide page 10, 11, 12, 13 is a run of four
      // and so a narrow bar, b; a run of another length counts as wide, B.
      size_t end = i + 1;
      while (end < xs.size() && xs[end] == xs[end - 1] + 1) ++end;
      bars += static_cast<int>(end - i) == narrow ? 'b' : 'B';
      i = end;
    }
    // Code 39 puts an asterisk at both ends as its start and stop sign. The spaces in each
    // character's pattern are skipped, because only drawn bars can be read back from the canvas.
    std::string expected;
    PrintJobClass reference;
    for (const char ch : std::string("*DS-202405012*"))
      for (const TBarcodeChar& code : reference.getBarcodeChars())
        if (code.character == ch)
          for (const char e : std::string(code.pattern))
            if (e == 'b' || e == 'B') expected += e;
    EXPECT_EQ(bars, expected);
  }
}

// A breakdown look-up that cannot run: the job is abandoned, the error shown, the result false.
TEST_F(DailySummaryTest, ABreakdownLookupThatFailsAbandonsTheJob) {
  testsupport::RecordingPrintDevice canvas(4000, 6000);
  // With the table renamed the category look-up fails, but the headings and payments before it can
  // still be read and drawn.
  db.renameTable("weights", "weights_gone");
  expectEposMessage(driver, "Cannot Print", "Failed to execute query\nInvalid object name 'weights'.");
  EXPECT_FALSE(transactions::printDailySummary(kDay, 2, "Office Laser"));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(canvas.documents(), 1);
  EXPECT_EQ(canvas.abortedDocuments(), 1);
  EXPECT_FALSE(canvas.inDocument());
  EXPECT_NE(canvas.findText("Daily Summary"), nullptr) << "the read failed after the job began";
  EXPECT_EQ(canvas.findText("Invoices Totals"), nullptr);
  // The checks above are the non-fatal kind, so the table gets its name back even when one of them
  // fails.
  db.renameTable("weights_gone", "weights");
}

// The same failure with the program's own printer: the headings and payments already drawn go
// nowhere, neither to the queue nor into the PDF file chosen.
TEST_F(DailySummaryTest, AReadFailingAfterTheJobBeganPutsNoJobInTheQueueAndNoFile) {
  // With no test printers set, names are looked up among the real queues and "Save as PDF" opens
  // its dialog.
  printerchoice::setTestPrinters({}, "");
  // Declared before the scheduler, so it is destroyed after it and is there for as long as the
  // queue may send.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("ShopReceipts", printer.port());
  db.renameTable("weights", "weights_gone");
  expectEposMessage(driver, "Cannot Print", "Failed to execute query\nInvalid object name 'weights'.");
  EXPECT_FALSE(transactions::printDailySummary(kDay, 2, "ShopReceipts"));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(cups.jobs("ShopReceipts").empty());

  const QString path = dir.filePath("summary.pdf");
  driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  expectEposMessage(driver, "Cannot Print", "Failed to execute query\nInvalid object name 'weights'.");
  EXPECT_FALSE(transactions::printDailySummary(kDay, 2, "Save as PDF"));
  EXPECT_EQ(driver.pending(), 0u);
  // Hidden files are listed too, so a temporary file left beside the chosen path would also be
  // noticed.
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  db.renameTable("weights_gone", "weights");

  // The same summary whole reaches the queue.
  ASSERT_TRUE(transactions::printDailySummary(kDay, 2, "ShopReceipts")) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_EQ(printer.waitForJobs(1).size(), 1u);
  EXPECT_EQ(cups.jobs("ShopReceipts").size(), 1u);
}

// On a computer without a print queue the summary is saved as a PDF file, named after the job.
TEST_F(DailySummaryTest, ASummarySavedAsPdfOnAComputerWithoutAQueue) {
  printerchoice::setTestPrinters({}, "");
  // The case needs a computer without queues; where printers are installed it cannot be set up, so
  // it is skipped, not failed.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  localOptions.EPOS.receiptPrinterName = "";
  const QString path = dir.filePath("day.pdf");
  driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    // The suggested name is the job's title, "Daily Summary", with the extension added.
    EXPECT_EQ(fromQ(edit->text()), "Daily Summary.pdf");
    edit->setText(path);
    d.accept();
  });
  ASSERT_TRUE(transactions::printDailySummary(kDay, 2, "Save as PDF")) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_EQ(driver.pending(), 0u);
  const std::vector<std::string> lines = summaryLines(pdfText(path));
  EXPECT_TRUE(hasLine(lines, "Daily Summary")) << joined(lines);
  EXPECT_TRUE(hasLine(lines, "Station Road Shop")) << joined(lines);
  EXPECT_TRUE(hasLine(lines, "Total Taken £147.50")) << joined(lines);
}

TEST_F(DailySummaryTest, AJobThatDoesNotBeginSaysWhy) {
  expectEposMessage(driver, "Cannot Print", "The specified printer was not found, please check the printer is operational.");
  EXPECT_FALSE(transactions::printDailySummary(kDay, 2, "Nowhere"));
  // An empty name is told apart from an unknown one and gets a message of its own.
  expectEposMessage(driver, "Cannot Print", "No printer specified.");
  EXPECT_FALSE(transactions::printDailySummary(kDay, 2, ""));
  EXPECT_EQ(driver.pending(), 0u);
}

// ---- the dialog -------------------------------------------------------------------------------

TEST_F(DailySummaryTest, TheDialogFillsItsPrinterAndLocation) {
  localOptions.regularPrinterName = "Office Laser";
  // The receipt printer is preferred; when its name is empty the dialog falls back on the regular
  // printer. A new dialog is made for each round, since initialise is what fills the name.
  for (const std::string receipt : {"Till", ""}) {
    localOptions.EPOS.receiptPrinterName = receipt;
    TForm_PrintDailySummary dialog;
    dialog.initialise(3, kDay);
    EXPECT_EQ(fromQ(dialog.windowTitle()), "Print Daily Summary");
    EXPECT_EQ(fromQ(dialog.Edit_PrinterName->text()), receipt.empty() ? "Office Laser" : receipt);
    EXPECT_EQ(dialog.Frame_LocationPicker1->getSelectedLocationId(), 3);
    EXPECT_EQ(dialog.Frame_LocationPicker1->ComboBox_Location->itemText(0), "(use current location)");
    EXPECT_EQ(dialog.MonthCalendar1->selectedDate(), QDate(2024, 5, 1));
    EXPECT_EQ(fromQ(dialog.Label2->text()), "Printer");
    EXPECT_EQ(fromQ(dialog.Button_SetRegularPrinter->text()), "Change");
    EXPECT_EQ(fromQ(dialog.Button_Print->text()), "Print");
    EXPECT_EQ(fromQ(dialog.Button_Cancel->text()), "Cancel");
  }
}

TEST_F(DailySummaryTest, ChangeChoosesThePrinter) {
  TForm_PrintDailySummary dialog;
  dialog.initialise(2, kDay);
  dialog.Edit_PrinterName->setText("Till");
  // Cancelled: the name stays.
  driver.expect("TForm_SelectPrinter", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Select Printer");
    EXPECT_EQ(fromQ(static_cast<TForm_SelectPrinter&>(d).ComboBox_PrinterNames->currentText()), "Till");
    click(d, "Button_Cancel");
  });
  click(dialog, "Button_SetRegularPrinter");
  EXPECT_EQ(fromQ(dialog.Edit_PrinterName->text()), "Till");
  // Chosen.
  driver.expect("TForm_SelectPrinter", [](QDialog& d) {
    static_cast<TForm_SelectPrinter&>(d).ComboBox_PrinterNames->setCurrentText("Office Laser");
    click(d, "Button_OK");
  });
  click(dialog, "Button_SetRegularPrinter");
  EXPECT_EQ(fromQ(dialog.Edit_PrinterName->text()), "Office Laser");
  EXPECT_EQ(driver.pending(), 0u);

  // No printer installed: "Save as PDF" is offered, and chosen.
  printerchoice::setTestPrinters({}, "");
  // The cancel and choose parts above have already been checked by now; the skip cuts off only
  // what needs a computer without printers.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  driver.expect("TForm_SelectPrinter", [](QDialog& d) {
    QComboBox* names = static_cast<TForm_SelectPrinter&>(d).ComboBox_PrinterNames;
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(fromQ(names->currentText()), "Save as PDF");
    click(d, "Button_OK");
  });
  click(dialog, "Button_SetRegularPrinter");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(fromQ(dialog.Edit_PrinterName->text()), "Save as PDF");
  EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(DailySummaryTest, PrintClosesOnlyWhenThePrintWent) {
  TForm_PrintDailySummary dialog;
  dialog.initialise(2, kDay);
  // Shown without being run modally, so the test can click and go on, and isVisible tells whether
  // the button closed it.
  dialog.show();
  dialog.Edit_PrinterName->setText("Nowhere");
  expectEposMessage(driver, "Cannot Print", "The specified printer was not found, please check the printer is operational.");
  click(dialog, "Button_Print");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(dialog.isVisible()) << "open for another printer";

  // "(use current location)": this workstation's site, the Station Road Shop.
  dialog.Frame_LocationPicker1->ComboBox_Location->setCurrentIndex(0);
  // Index 0, chosen above, is the current-location entry. The name is replaced because the refused
  // one was left in the dialog.
  dialog.Edit_PrinterName->setText("Office Laser");
  click(dialog, "Button_Print");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The first attempt wrote no file and the folder is new for each test, so the newest PDF is the
  // one from this click.
  const std::vector<std::string> lines = summaryLines(lastPdf());
  EXPECT_TRUE(hasLine(lines, "Station Road Shop")) << joined(lines);
  EXPECT_TRUE(hasLine(lines, "Total Taken £147.50")) << joined(lines);

  // Cancel closes without printing.
  TForm_PrintDailySummary other;
  other.initialise(2, kDay);
  other.show();
  click(other, "Button_Cancel");
  EXPECT_FALSE(other.isVisible());
  EXPECT_EQ(other.result(), QDialog::Rejected);
}

// The paper path: a private CUPS with a raw queue whose device is a loopback listener.
TEST_F(DailySummaryTest, ASummaryOnTheCupsQueueReachesThePrinter) {
  printerchoice::setTestPrinters({}, "");
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("ShopReceipts", printer.port());
  localOptions.EPOS.receiptPrinterName = "ShopReceipts";
  ASSERT_TRUE(transactions::printDailySummary(kDay, 2, "ShopReceipts")) << (boxes.empty() ? "" : boxes.last().text);
  const std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  const QString file = dir.filePath("paper.pdf");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // A raw queue passes the document on unchanged, so the bytes received are the PDF itself. Their
  // length is given because a PDF may contain zero bytes.
  out.write(jobs[0].data(), static_cast<qint64>(jobs[0].size()));
  // Closing flushes the file before pdftotext, a separate program, opens it.
  out.close();
  const std::vector<std::string> lines = summaryLines(pdfText(file));
  EXPECT_TRUE(hasLine(lines, "Total Taken £147.50")) << joined(lines);
}

// ---- in the main window -------------------------------------------------------------------------

class DailySummaryWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
};

TEST_F(DailySummaryWindow, PrintSummaryOpensTheDialogOnTheByDaySiteAndDay) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Checkout);
  TFrame_Basket* basket = mainWindowBasket();
  ASSERT_NE(basket, nullptr);
  ASSERT_TRUE(basket->ToolButton_PrintSummary->isEnabled());
  // Location 3 and a day in the past are set on the basket, so a dialog that opened on today's
  // date would fail the checks below.
  basket->showTransactionsForDay(kDay, 3);
  driver.expect("TForm_PrintDailySummary", [](QDialog& d) {
    auto& dialog = static_cast<TForm_PrintDailySummary&>(d);
    EXPECT_EQ(d.parentWidget(), mainWindowBasket());
    EXPECT_EQ(dialog.Frame_LocationPicker1->getSelectedLocationId(), 3);
    EXPECT_EQ(fromQ(dialog.Frame_LocationPicker1->ComboBox_Location->currentText()), "Thornby Warehouse");
    EXPECT_EQ(dialog.MonthCalendar1->selectedDate(), QDate(2024, 5, 1));
    // Cancelled, because the test is about what the dialog opens with; nothing is printed.
    click(d, "Button_Cancel");
  });
  click(*basket, "ToolButton_PrintSummary");
  EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
