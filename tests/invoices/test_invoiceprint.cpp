// Printed invoices from the demo database: pages on the recording canvas where the geometry
// counts, jobs of a test printer written as PDF and read back with poppler's tools, PDF files
// written directly, banners fetched from a real server's storage through the local cache, and
// a footer script in the Lua host.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "attachments/localcache.h"
#include "invoicelines.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoiceprint.h"
#include "items/itemsfixture.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "support/recordingprintdevice.h"
#include "ui/scripthost.h"

namespace {

using itemsTest::exec;
using Op = testsupport::RecordingPrintDevice::Op;

std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
  return p.readAllStandardOutput().toStdString();
}

std::string pdfText(const QString& file) { return run("pdftotext", {"-layout", file, "-"}); }

std::string pdfTitle(const QString& file) {
  const std::string info = run("pdfinfo", {file});
  const size_t at = info.find("Title:");
  if (at == std::string::npos) return {};
  size_t b = info.find_first_not_of(' ', at + 6);
  return info.substr(b, info.find('\n', b) - b);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Demo invoices: 500 (id 2, two lines at the standard rate, one following the default code,
// paid by two methods), 502 (id 4, reference "TJ-ORDERS"), 504 (id 6, zero-rated).
constexpr int kInvoice500 = 2;
constexpr int kInvoice502 = 4;
constexpr int kInvoice504 = 6;
// Made by the fixture: 620, with two sold items, a line of quantity 0 and a long description.
constexpr int kInvoice620 = 20;

const char* const kInvoice620Rows = R"SQL(
INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId,
    InvoiceReference, SubTotal, TaxTotal, DiscountGrossTotal, InvoiceTotal, OutstandingBalance)
  VALUES (20, 620, '2025-04-07 10:00:00', 2, 2, 1, 1, '', 75, 15, 5, 90, 90);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, fkItemId, cSubTotal, cTaxTotal, cDiscountGrossTotal, cLineTotal)
  VALUES (20, 'Sofa, green velvet', 55, 1, 1, 2, 50, 10, 5, 60);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, fkItemId, cSubTotal, cTaxTotal, cDiscountGrossTotal, cLineTotal)
  VALUES (20, 'Armchair', 30, 2, 1, 3, 25, 5, 0, 30);
INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, fkItemId, cSubTotal, cTaxTotal, cDiscountGrossTotal, cLineTotal)
  VALUES (20, 'Delivery booked, no charge', 0, 0, 2, 1, 0, 0, 0, 0);
)SQL";

class InvoicePrint : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    exec(kInvoice620Rows);
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfDir.path()));
    localOptions.regularPrinterName = "Office Laser";
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    localOptions.invoiceCopyNames = {"Invoice"};
    localOptions.printedInvoiceAddressOffsets = {10, 1};
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    createLocalCacheFolders();
  }
  void TearDown() override {
    closeScripting();
    printerchoice::setTestPrinters({}, "");
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    ItemsTest::TearDown();
  }

  QString pdf(int job) const { return pdfDir.filePath("Office Laser-" + QString::number(job) + ".pdf"); }
  std::vector<std::string> printedLines() {
    std::vector<std::string> out;
    for (const std::string& l : activityLines())
      if (l.rfind("Printed invoice ", 0) == 0) out.push_back(l);
    return out;
  }
  void storeBanner(const std::string& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(toQ(server->storagePath() + "/" + name), "BMP"));
  }

  QTemporaryDir pdfDir;
};

// The canvas of the geometry tests: 4000 x 6000 pixels, so the margins are 100 pixels, the
// right edge 3900, a width unit 38 pixels; texts are 4 pixels high per point and 2 wide per
// point and byte.
class InvoicePage : public InvoicePrint {
 protected:
  bool print(const std::vector<int>& ids) {
    PrintJobClass job;
    return invoices::printInvoices(ids, job, "");
  }
  std::vector<Op> texts(int page = 0) const {
    std::vector<Op> out;
    for (const Op& o : canvas.ops())
      if ((o.kind == Op::Text || o.kind == Op::ClippedText) && (page == 0 || o.page == page)) out.push_back(o);
    return out;
  }
  const Op* text(const std::string& t) const { return canvas.findText(t); }
  int count(const std::string& t) const {
    int n = 0;
    for (const Op& o : texts())
      if (o.text == t) ++n;
    return n;
  }

  testsupport::RecordingPrintDevice canvas{4000, 6000};
};

TEST_F(InvoicePrint, EachCopyNameIsAJobOfItsOwnTitledAndHeadedWithItsName) {
  localOptions.invoiceCopyNames = {"Customer Copy", "Office Copy"};
  PrintJobClass job;
  ASSERT_TRUE(invoices::printInvoices({kInvoice500, kInvoice504}, job, ""));
  ASSERT_TRUE(QFile::exists(pdf(1)) && QFile::exists(pdf(2)));
  EXPECT_FALSE(QFile::exists(pdf(3)));
  const std::string names[] = {"Customer Copy", "Office Copy"};
  for (int i = 0; i < 2; ++i) {
    const std::string text = pdfText(pdf(i + 1));
    EXPECT_EQ(pdfTitle(pdf(i + 1)), names[i]);
    EXPECT_TRUE(contains(text, names[i])) << text;
    EXPECT_FALSE(contains(text, names[1 - i]));
    for (const char* part : {"Local delivery", "Appliance safety test", "Repair of four dining chairs", "£24.00",
                             "£18.00", "Riverside Reuse Project", "03 March 2025", "05 March 2025"})
      EXPECT_TRUE(contains(text, part)) << part << "\n" << text;
  }
  EXPECT_EQ(printedLines(), (std::vector<std::string>{"Printed invoice 500", "Printed invoice 500",
                                                      "Printed invoice 504", "Printed invoice 504"}));
}

TEST_F(InvoicePrint, NoCopyNamesPrintNothing) {
  localOptions.invoiceCopyNames.clear();
  PrintJobClass job;
  EXPECT_TRUE(invoices::printInvoice(kInvoice500, job, ""));
  EXPECT_TRUE(QDir(pdfDir.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(printedLines().empty());
}

TEST_F(InvoicePrint, APdfFileHoldsOneCopyTitledWithTheFirstCopyName) {
  printerchoice::setTestPrinters({}, "");  // no printer is looked up for a PDF
  struct Case {
    std::vector<std::string> copies;
    std::string title;
  } cases[] = {{{"Customer Copy", "Office Copy"}, "Customer Copy"}, {{}, "Invoice"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    localOptions.invoiceCopyNames = c.copies;
    const QString file = pdfDir.filePath("invoice" + QString::number(++n) + ".pdf");
    ASSERT_TRUE(invoices::printInvoiceToPdf(kInvoice500, fromQ(file), "Any PDF Printer"));
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(pdfTitle(file), c.title);
    const std::string text = pdfText(file);
    for (const char* part : {"500", "Local delivery", "Appliance safety test", "£20.00", "£4.00", "£24.00"})
      EXPECT_TRUE(contains(text, part)) << part << "\n" << text;
    EXPECT_TRUE(contains(text, c.title));
    EXPECT_FALSE(contains(text, "Office Copy"));
  }
  EXPECT_EQ(printedLines(), (std::vector<std::string>{"Printed invoice 500", "Printed invoice 500"}));
  EXPECT_TRUE(boxes->empty());
  // Nothing else was written beside the files.
  EXPECT_EQ(QDir(pdfDir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(InvoicePrint, APdfFileThatCannotBeWrittenIsReported) {
  const std::string file = fromQ(pdfDir.filePath("missing folder/invoice.pdf"));
  EXPECT_FALSE(invoices::printInvoiceToPdf(kInvoice500, file, ""));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Print");
  EXPECT_TRUE(contains(boxes->last().text, file)) << boxes->last().text;
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_TRUE(printedLines().empty());
}

TEST_F(InvoicePage, AnIdWithoutARowPrintsNothingOfAnyInvoice) {
  localOptions.invoiceCopyNames = {"Customer Copy", "Office Copy"};
  EXPECT_FALSE(print({kInvoice500, 999}));
  EXPECT_EQ(canvas.documents(), 0);
  EXPECT_TRUE(printedLines().empty());
  EXPECT_TRUE(boxes->empty());
}

TEST_F(InvoicePage, AJobThatCannotBeginIsReportedAndStopsEveryCopy) {
  localOptions.invoiceCopyNames = {"Customer Copy", "Office Copy"};
  localOptions.regularPrinterName = "Back Office";
  EXPECT_FALSE(print({kInvoice500}));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Print");
  EXPECT_EQ(boxes->last().text, "The specified printer was not found, please check the printer is operational.");
  EXPECT_EQ(canvas.documents(), 0);
  // A printer named by the caller is taken without the per-computer one.
  boxes->clear();
  PrintJobClass job;
  EXPECT_TRUE(invoices::printInvoices({kInvoice500}, job, "Office Laser"));
  EXPECT_EQ(canvas.printer(), "Office Laser");
  EXPECT_EQ(canvas.documents(), 2);
}

TEST_F(InvoicePage, TheHeadOfThePage) {
  exec("update options set InvoiceFax='0', InvoiceWeb='0'");
  localOptions.invoiceCopyNames = {"Customer Copy"};
  ASSERT_TRUE(print({kInvoice502}));
  EXPECT_EQ(canvas.documentTitle(), "Customer Copy");

  const Op* reference = text("Reference: TJ-ORDERS");
  const Op* dateLabel = text("Invoice Date:");
  const Op* date = text("04 March 2025");
  const Op* numberLabel = text("Invoice Number:");
  const Op* number = text("502");
  ASSERT_TRUE(reference && dateLabel && date && numberLabel && number);
  EXPECT_EQ(reference->x, static_cast<int>(0.6f * 3900));
  EXPECT_TRUE(dateLabel->font.bold);
  EXPECT_FALSE(date->font.bold);
  EXPECT_EQ(dateLabel->x, 100);
  EXPECT_EQ(date->y - dateLabel->y, 36);
  EXPECT_EQ(numberLabel->y - dateLabel->y, 3 * 36);
  EXPECT_EQ(reference->y, dateLabel->y + 2 * 36);

  // The organisation block ends at the right edge plus the offset, moved down by the offset.
  const Op* company = text("Riverside Reuse Project");
  const Op* postCode = text("QX1 1AA");
  ASSERT_TRUE(company && postCode);
  EXPECT_EQ(company->x + 2 * 9 * 23, 3900 + 10);
  EXPECT_EQ(company->y, numberLabel->y + 2 * 36 + 36 + 1);
  // Phone and e-mail with their labels; the "0" fax and web print nothing.
  EXPECT_NE(text("Tel:"), nullptr);
  EXPECT_NE(text("Email:"), nullptr);
  EXPECT_EQ(text("Fax:"), nullptr);
  EXPECT_EQ(text("0"), nullptr);
  const Op* email = text("info@riverside-reuse.example");
  ASSERT_NE(email, nullptr);
  EXPECT_EQ(email->x + email->text.size() * 18, 3900u);
  EXPECT_EQ(text("Email:")->x, 3900 - static_cast<int>(email->text.size()) * 18 - 8 * 18);

  // The copy name, centred in 20-point bold.
  const Op* heading = text("Customer Copy");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->font.size, 20);
  EXPECT_TRUE(heading->font.bold);
  EXPECT_EQ(heading->x, (4000 - 13 * 40) / 2);

  // The two addresses, indented by ten blanks, headed in 10-point bold.
  const std::string indent(10, ' ');
  const Op* invoiceHeading = text(indent + "Invoice Address");
  const Op* deliveryHeading = text(indent + "Delivery Address");
  ASSERT_TRUE(invoiceHeading && deliveryHeading);
  EXPECT_EQ(invoiceHeading->font.size, 10);
  EXPECT_TRUE(invoiceHeading->font.bold);
  EXPECT_EQ(invoiceHeading->y, numberLabel->y + 2 * 36 + 36);
  EXPECT_LT(invoiceHeading->y, deliveryHeading->y);
  // Demo address 5 stands on both.
  EXPECT_EQ(count(indent + "QX2 7HT"), 2) << "the post code under each heading";
}

TEST_F(InvoicePage, LinesTableWithAndWithoutTheDiscountColumns) {
  struct Case {
    int discounts;
    std::vector<std::string> headings;
    float descriptionWidth;
  } cases[] = {
      {1, {"Description", "Qty", "Full Price", "Discount", "Net Price", "Net Total", "VAT", "Rate", "VAT Net", "Total"}, 30},
      {0, {"Description", "Qty", "Net Price", "Net Total", "VAT", "Rate", "VAT Net", "Total"}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discounts);
    exec("update options set showDiscountOnInvoices=" + std::to_string(c.discounts));
    canvas.clear();
    ASSERT_TRUE(print({kInvoice620}));
    const std::vector<Op> fills = canvas.ops(Op::Fill);
    ASSERT_EQ(fills.size(), c.headings.size());
    EXPECT_EQ(fills[0].rect.right - fills[0].rect.left, static_cast<int>(38 * c.descriptionWidth));
    for (const std::string& h : c.headings) EXPECT_NE(text(h), nullptr) << h;
    // Full price is the gross total with its discount put back; the quantity-0 line has no price.
    EXPECT_EQ(text("£65.00") != nullptr, c.discounts == 1);
    EXPECT_EQ(text("-") != nullptr, true);
    EXPECT_NE(text("£12.50"), nullptr) << "net price: the net total over the quantity of 2";
    const Op* total = text("£60.00");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold);
    EXPECT_NE(text("20.00"), nullptr) << "the rate of the line's code, without a sign";
  }
}

TEST_F(InvoicePage, TheVatSummaryHasOneRowPerCodeAndNoneAtRateZero) {
  exec("update options set ShowPaymentsOnInvoices=1");
  ASSERT_TRUE(print({kInvoice500, kInvoice504}));
  // 500: one line follows the default code (the standard rate), one names it.
  std::vector<std::string> vatRows;
  for (const Op& o : texts())
    if (o.text.rfind("VAT (", 0) == 0) vatRows.push_back(o.text);
  EXPECT_EQ(vatRows, std::vector<std::string>{"VAT (S) at 20.00%"});
  const Op* vat = text("VAT (S) at 20.00%");
  ASSERT_NE(vat, nullptr);
  EXPECT_EQ(vat->page, 1);
  bool tax = false;
  for (const Op& o : texts(1)) tax = tax || (o.text == "£4.00" && o.y == vat->y);
  EXPECT_TRUE(tax) << "the sum of both lines' VAT beside it";
  // The payments of 500 under the totals, by method.
  for (const char* t : {"Subtotal", "Total", "£20.00", "£10.00", "£14.00"}) EXPECT_NE(text(t), nullptr) << t;
}

TEST_F(InvoicePage, SeveralInvoicesStartEachOnANewPageInNinePoints) {
  ASSERT_TRUE(print({kInvoice500, kInvoice502, kInvoice504}));
  EXPECT_EQ(canvas.documents(), 1);
  std::vector<int> pages;
  for (const Op& o : texts())
    if (o.text == "Invoice Date:") {
      pages.push_back(o.page);
      EXPECT_EQ(o.font.size, 9);
      EXPECT_EQ(o.y, 100 + 2 * 66) << "below the page's first two rows";
    }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(printedLines(), (std::vector<std::string>{"Printed invoice 500", "Printed invoice 502", "Printed invoice 504"}));
}

TEST_F(InvoicePage, TheBarcodeOfTheInvoiceNumberWhenSwitchedOn) {
  localOptions.barcodeThinWidthMultiplier = 2.0;
  for (const int on : {1, 0}) {
    SCOPED_TRACE(on);
    exec("update options set InvoicesPrintBarcodes=" + std::to_string(on));
    canvas.clear();
    ASSERT_TRUE(print({kInvoice500}));
    const std::vector<Op> lines = canvas.ops(Op::Line);
    if (!on) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    // The same bars as the job draws for "IN-500" with the same scales at 0.7 of the right edge.
    std::vector<Op> expected;
    {
      testsupport::RecordingPrintDevice reference(4000, 6000);
      PrintJobClass job;
      job.setBarcodeScale(2.0f, 1.0f);
      ASSERT_TRUE(job.beginJob("Office Laser", false, "", false, false, false));
      job.printBarcode(static_cast<int>(0.7f * job.rightEdge), static_cast<int>(job.y), "IN-500");
      job.endJob();
      expected = reference.ops(Op::Line);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rect, expected[i].rect) << i;
  }
}

TEST_F(InvoicePage, BannersSpanThePrintableWidthWhenTheServerHoldsThem) {
  // Without them on the server both are left out without a word.
  ASSERT_TRUE(print({kInvoice500}));
  EXPECT_TRUE(canvas.ops(Op::Image).empty());
  EXPECT_TRUE(boxes->empty());

  storeBanner("banner.bmp", 400, 50);
  storeBanner("banner_bottom.bmp", 200, 40);
  canvas.clear();
  ASSERT_TRUE(print({kInvoice500}));
  const std::vector<Op> images = canvas.ops(Op::Image);
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].rect, (PrintRect{100, 100, 3900, 100 + 50 * 3800 / 400}));
  EXPECT_EQ(images[0].imageWidth, 400);
  // The page starts below the top banner.
  EXPECT_EQ(text("Invoice Date:")->y, 100 + 475 + 36);
  // The bottom one under the footer, in proportion, and still above the bottom edge.
  const Op& bottom = images[1];
  EXPECT_EQ(bottom.imageWidth, 200);
  EXPECT_EQ(bottom.rect.left, 100);
  EXPECT_EQ(bottom.rect.right, 3900);
  EXPECT_EQ(bottom.rect.bottom - bottom.rect.top, 40 * 3800 / 200);
  EXPECT_LE(bottom.rect.bottom, 5900);
  const Op* footer = text("Thank you for supporting the Riverside Reuse Project.");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(bottom.rect.top, footer->y + 40 + 40);
  EXPECT_EQ(bottom.page, footer->page);

  // Without a footer there is no bottom banner.
  exec("update options set InvoiceFooter=''");
  canvas.clear();
  ASSERT_TRUE(print({kInvoice500}));
  EXPECT_EQ(canvas.ops(Op::Image).size(), 1u);
}

// The footer stands at the foot of the page. It may share the height of the totals table when
// none of its lines beside the table is wider than 72 hundredths of the printable width; when
// it cannot, and the space below the table is too small, it goes to a new page.
TEST_F(InvoicePage, FooterBesideTheTotalsBelowThemOrOnANewPage) {
  const std::string wide(140, 'w');  // 2800 pixels at 10 points: wider than 72 x 38
  struct Case {
    const char* name;
    int payments;  // rows of 0.01 added to the invoice's two payments
    std::string footer;
    int page;
    bool beside;
  } cases[] = {
      {"short lines beside a long table", 62, "Short one\nShort two\nShort three", 1, true},
      {"one wide line beside the table", 62, "Short one\n" + wide + "\nShort three", 2, false},
      {"a wide line only below the table's bottom", 60, "a\nb\nc\nd\ne\nf\ng\nh\n" + wide, 1, true},
      {"room enough below a short table", 0, wide + "\n" + wide, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("delete from InvoicePayments where fkInvoiceId=2 and PaymentAmount=0.01");
    for (int i = 0; i < c.payments; ++i)
      exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 1, 0.01, 1)");
    DataModule_SQLServer->RunExecQuery("update options set InvoiceFooter=?", {c.footer});
    canvas.clear();
    ASSERT_TRUE(print({kInvoice500}));
    const Op* total = text("Total");
    int tableBottom = total->y;
    for (const Op& o : texts())
      if (o.text == "£0.01") tableBottom = std::max(tableBottom, o.y);
    const std::string first = c.footer.substr(0, c.footer.find('\n'));
    const Op* footer = text(first);
    ASSERT_TRUE(total && footer);
    EXPECT_EQ(total->page, 1);
    EXPECT_EQ(footer->page, c.page);
    EXPECT_EQ(footer->x, 100);
    EXPECT_EQ(footer->font.size, 10);
    if (c.page == 1) {
      EXPECT_EQ(footer->y < tableBottom, c.beside) << footer->y << " " << tableBottom;
    } else {
      EXPECT_NE(canvas.findText("Page 2"), nullptr);
    }
    // Bottom-aligned: its last line ends two rows above the bottom edge.
    const int lines = static_cast<int>(std::count(c.footer.begin(), c.footer.end(), '\n')) + 1;
    EXPECT_EQ(footer->y, 5900 - (lines + 2) * 40);
  }
}

TEST_F(InvoicePage, AFooterScriptAnswersForOneInvoiceWithItsItems) {
  ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  ASSERT_TRUE(runScriptText(R"(
    seen = {}
    function onPrintInvoiceFooter(footer, ids)
      seen[#seen + 1] = table.concat(ids, ",")
      if ids[1] ~= 0 then return "Items " .. table.concat(ids, ",") .. " - " .. footer end
    end)"));
  ASSERT_TRUE(print({kInvoice620, kInvoice500}));
  const std::string footer = "Thank you for supporting the Riverside Reuse Project.";
  const Op* answered = text("Items 2,3 - " + footer);
  const Op* plain = text(footer);
  ASSERT_TRUE(answered && plain);
  EXPECT_EQ(answered->page, 1);
  EXPECT_EQ(plain->page, 2);
  // The items of each invoice once, the placeholder item left out; {0} when there are none.
  ASSERT_TRUE(runScriptText("assert(#seen == 2 and seen[1] == '2,3' and seen[2] == '0', table.concat(seen, ';'))"));
}

// A quantity is stored and printed as the plain decimal it was typed as, never the digits of
// its single-precision value ("0.100000001490116").
TEST_F(InvoicePage, QuantitiesAreStoredAndPrintedAsTheirPlainTexts) {
  const std::vector<std::pair<float, std::string>> quantities = {
      {0.1f, "0.1"}, {2.5f, "2.5"}, {3.0f, "3"}, {1e-4f, "0.0001"}, {12345.678f, "12345.678"}};
  resetSystemPlaceholderIds();
  ASSERT_TRUE(loadServerOptions());
  TForm_EditInvoice editor;
  editor.loadInvoice(-1);
  for (const auto& [quantity, text] : quantities) {
    InvoiceLine line = invoicetest::serviceLine("Quantity " + text, "1");
    line.setQuantity(quantity);
    editor.addLine(line, false);
  }
  editor.refreshLinesAndTotals(false);
  ASSERT_TRUE(editor.saveInvoice());
  const int invoiceId = editor.getSavedInvoiceId();
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select qty from InvoiceLines where fkInvoiceId=" + std::to_string(invoiceId) + " order by InvoiceLineId"));
  for (const auto& [quantity, text] : quantities) {
    ASSERT_FALSE(ds.eof());
    EXPECT_EQ(ds.fieldByName("qty").asString(), text);
    ds.next();
  }
  ds.close();
  ASSERT_TRUE(print({invoiceId}));
  for (const auto& [quantity, text] : quantities) EXPECT_GE(count(text), 1) << text;
  EXPECT_EQ(count("0.100000001490116"), 0);
  // The editor's lines list shows the same texts.
  for (size_t i = 0; i < quantities.size(); ++i)
    EXPECT_EQ(fromQ(editor.ListView_Lines->topLevelItem(static_cast<int>(i))->text(4)), quantities[i].second);
}

}  // namespace
