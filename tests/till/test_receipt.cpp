// The till receipt written into PDF files and read back as text with poppler's pdftotext, on
// the demo database at location 2, with a footer script in the Lua host.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QTemporaryDir>

#include <regex>

#include "platform/printerchoice.h"
#include "support/cupsserver.h"
#include "support/pdftext.h"
#include "till/receipt.h"
#include "tillfixture.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"

using namespace tillTest;

namespace {

using testsupport::pdfText;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ReceiptScale, IsAtLeastOne) {
  struct Case {
    int width, option, scale;
  } cases[] = {{-1, 0, 1}, {0, 576, 1}, {5000, 576, 8}, {300, 576, 1}, {1500, 0, 3}, {400, 0, 1}};
  for (const Case& c : cases) EXPECT_EQ(transactions::receiptScale(c.width, c.option), c.scale) << c.width << "/" << c.option;
}

class ReceiptTest : public TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    exec("update ItemLocations set ReceiptHeader='Riverside Shop\nServed by [operator name]', "
         "ReceiptFooter='Thank you, [operator name]! [Operator Name] stays.', CentreReceiptHeader=1, "
         "CentreReceiptFooter=0 where LocationId=2");
    remoteOptions.ReceiptsPrintBarcodes = true;
    remoteOptions.ShowFullPricesOnReceipts = false;
  }
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }
  // The receipt of that transaction as text.
  std::string receipt(int transId) {
    const QString file = dir.path() + "/r" + QString::number(++files) + ".pdf";
    EXPECT_TRUE(transactions::printReceiptToPdf(transId, fromQ(file), "Any PDF Printer", -1));
    return pdfText(file);
  }
  int addTransaction(int number, const std::string& date = "2025-04-07 14:05:00") {
    exec("insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId, TransAddedByOperatorId) values (" +
         std::to_string(number) + ", '" + date + "', 1, 5, 2)");
    return tillTest::number("select TransId from transactions where TransNumber=" + std::to_string(number));
  }
  void pay(int transId, int invoiceId, int method, const std::string& amount) {
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
         std::to_string(invoiceId) + ", " + std::to_string(method) + ", " + amount + ", " + std::to_string(transId) + ")");
  }
  // Invoice 540 with three lines: three of item 1000 at the standard rate, a discounted service
  // at the reduced rate, and a line whose VAT code is not in the cache.
  int addLinesInvoice() {
    exec("insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
         "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (40, 540, '2025-04-07 14:00:00', 5, "
         "5, 1, 1, 99, 0)");
    const std::string columns = "insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, "
                                "fkItemId, cSubTotal, cTaxTotal, cDiscountGrossTotal, cLineTotal) values ";
    exec(columns + "(40, 'Oak wardrobe', 30, 3, 1, 2, 75, 15, 0, 90)");
    exec(columns + "(40, 'Local delivery', 10, 1, 3, 1, 7.62, 0.38, 2, 8)");
    // A code added after the cache was loaded.
    exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate, VatCodeDefault) values (99, 'Later', 'L', 1, 0)");
    exec(columns + "(40, 'Mystery line', 1, 1, 99, 1, 1, 0, 0, 1)");
    return 40;
  }

  QTemporaryDir dir;
  int files = 0;
};

TEST_F(ReceiptTest, LinesTotalsVatCodesNumberAndBarcodes) {
  const int invoiceId = addLinesInvoice();
  const int transId = addTransaction(960);
  pay(transId, invoiceId, 1, "99.00");
  const std::string text = receipt(transId);
  EXPECT_TRUE(contains(text, "Riverside Shop")) << text;
  EXPECT_TRUE(contains(text, "1000")) << text;
  EXPECT_TRUE(contains(text, "3x £90.00")) << text;
  EXPECT_TRUE(contains(text, "Local delivery")) << text;
  EXPECT_TRUE(contains(text, "£8.00")) << text;
  EXPECT_TRUE(contains(text, "ERROR")) << text;
  EXPECT_TRUE(contains(text, "Includes gross discount of £2.00")) << text;
  EXPECT_FALSE(contains(text, "Full Price")) << text;
  // The VAT codes in order of first use, the uncached one left out.
  const size_t codes = text.find("VAT Codes");
  ASSERT_NE(codes, std::string::npos) << text;
  const size_t standard = text.find("Standard rate", codes);
  const size_t reduced = text.find("Reduced rate", codes);
  ASSERT_NE(standard, std::string::npos);
  ASSERT_NE(reduced, std::string::npos);
  EXPECT_LT(standard, reduced);
  EXPECT_TRUE(contains(text, "20.0%"));
  EXPECT_TRUE(contains(text, "5.0%"));
  // pdftotext gives the three blanks between date and time as one or more.
  EXPECT_TRUE(std::regex_search(text, std::regex("07/04/2025 +14:05"))) << text;
  EXPECT_TRUE(contains(text, "T960")) << text;
  EXPECT_TRUE(contains(text, "TR-960")) << text;
  EXPECT_TRUE(contains(text, "IN-540")) << text;
  EXPECT_TRUE(contains(text, "Total Paid")) << text;
  EXPECT_FALSE(contains(text, "Total Outstanding")) << text;

  // With full prices the discount is in the price and in two rows of its own.
  remoteOptions.ShowFullPricesOnReceipts = true;
  const std::string full = receipt(transId);
  EXPECT_TRUE(contains(full, "Full Price")) << full;
  EXPECT_TRUE(contains(full, "£10.00")) << full;
  EXPECT_FALSE(contains(full, "Includes gross discount")) << full;
  EXPECT_FALSE(contains(text, "Later")) << text;
}

TEST_F(ReceiptTest, OperatorNameFooterScriptAndMissingLocation) {
  const int transId = addTransaction(961);
  pay(transId, remoteOptions.NoInvoiceId, 1, "20.00");
  const std::string name = [] {
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select OperatorName from operators where OperatorId=2");
    return ds.field(0).asString();
  }();
  const std::string text = receipt(transId);
  EXPECT_TRUE(contains(text, "Served by " + name)) << text;
  EXPECT_TRUE(contains(text, "Thank you, " + name + "!")) << text;
  EXPECT_TRUE(contains(text, "[Operator Name] stays.")) << text;
  // Non-invoiced funds only: no lines, no VAT codes.
  EXPECT_TRUE(contains(text, "Not Invoiced")) << text;
  EXPECT_FALSE(contains(text, "VAT Codes")) << text;
  EXPECT_FALSE(contains(text, "IN-")) << text;

  // A footer script gets the footer and the id as values, and its text is printed as it is.
  ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  ASSERT_TRUE(runScriptText(R"(
    function onPrintReceiptFooter(footer, id)
      return 'He said "hi" ]] and ' .. math.type(id) .. ' ' .. id .. '\nline two ' .. #footer
    end)"));
  const std::string scripted = receipt(transId);
  const std::string footer = "Thank you, " + name + "! [Operator Name] stays.";
  EXPECT_TRUE(contains(scripted, "He said \"hi\" ]] and integer " + std::to_string(transId))) << scripted;
  EXPECT_TRUE(contains(scripted, "line two " + std::to_string(footer.size()))) << scripted;
  closeScripting();

  // No row for this workstation's location: the message, and neither header nor footer.
  localOptions.databaseConnections[0].locationId = 77;
  expectEposMessage(driver, "", "Unable to get header and footer data");
  const std::string bare = receipt(transId);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(contains(bare, "Riverside Shop")) << bare;
  EXPECT_TRUE(contains(bare, "T961")) << bare;
}

TEST_F(ReceiptTest, PreviousPaymentsAndRefunds) {
  // 501 (id 3, £25.00) was part-paid £10.00 by transaction 2; this one pays £5.00 more.
  const int transId = addTransaction(962);
  pay(transId, 3, 2, "5.00");
  const std::string text = receipt(transId);
  EXPECT_TRUE(contains(text, "Previous Payments")) << text;
  EXPECT_TRUE(contains(text, "£10.00")) << text;
  EXPECT_TRUE(contains(text, "Card")) << text;
  EXPECT_TRUE(contains(text, "Total Outstanding")) << text;
  const size_t outstanding = text.find("Total Outstanding");
  EXPECT_TRUE(contains(text.substr(outstanding, 80), "£10.00")) << text;

  // A refund of non-invoiced funds prints negative amounts.
  const int refund = addTransaction(963);
  pay(refund, remoteOptions.NoInvoiceId, 1, "-7.50");
  const std::string back = receipt(refund);
  EXPECT_TRUE(contains(back, "-£7.50")) << back;
  EXPECT_FALSE(contains(back, "Total Outstanding")) << back;
}

TEST_F(ReceiptTest, PdfAndPrinterFailures) {
  const int transId = addTransaction(964);
  pay(transId, remoteOptions.NoInvoiceId, 1, "1.00");
  // An unwritable path: false and the reason.
  driver.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Cannot Print");
    d.accept();
  });
  EXPECT_FALSE(transactions::printReceiptToPdf(transId, "/proc/no/such/receipt.pdf", "", -1));
  EXPECT_EQ(driver.pending(), 0u);
  // A missing transaction: its message, nothing written.
  expectEposMessage(driver, "Cannot Print",
                    "Unable to get transaction data.  The transaction may have been removed by another user.");
  const QString file = dir.path() + "/missing.pdf";
  EXPECT_FALSE(transactions::printReceiptToPdf(4711, fromQ(file), "", -1));
  EXPECT_FALSE(QFileInfo::exists(file));

  // On a test printer, with its width and the receipt printer named by this computer.
  printerchoice::setTestPrinters({"Till"}, fromQ(dir.path()));
  localOptions.EPOS.receiptPrinterName = "Till";
  EXPECT_TRUE(transactions::printReceipt(transId, "", -1));
  const QStringList printed = QDir(dir.path()).entryList({"Till-*.pdf"});
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(contains(pdfText(dir.path() + "/" + printed[0]), "T964"));
  expectEposMessage(driver, "Cannot Print", "The specified printer was not found, please check the printer is operational.");
  EXPECT_FALSE(transactions::printReceipt(transId, "Nowhere", -1));
  printerchoice::setTestPrinters({}, "");
  EXPECT_EQ(driver.pending(), 0u);
}

// On a computer with no print queue the receipt printer can be "Save as PDF": each receipt asks
// for its own file, and one whose file is not chosen is not printed.
TEST_F(ReceiptTest, AReceiptPrinterSetToSaveAsPdfAsksAtEachReceipt) {
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  const int transId = addTransaction(966);
  pay(transId, remoteOptions.NoInvoiceId, 1, "4.00");
  localOptions.EPOS.receiptPrinterName = "Save as PDF";
  for (const char* name : {"first.pdf", "second.pdf"}) {
    const QString path = dir.filePath(name);
    driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
      auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(edit, nullptr);
      EXPECT_EQ(fromQ(edit->text()), "Receipt.pdf");
      edit->setText(path);
      d.accept();
    });
    ASSERT_TRUE(transactions::printReceipt(transId, "", -1)) << (boxes.empty() ? "" : boxes.last().text);
    EXPECT_EQ(driver.pending(), 0u);
    const std::string text = pdfText(path);
    EXPECT_TRUE(contains(text, "T966")) << text;
    EXPECT_TRUE(contains(text, "Riverside Shop")) << text;
  }
  driver.expect("SaveDialog_SaveAsPDF", [](QDialog& d) { d.reject(); });
  expectEposMessage(driver, "Cannot Print", "Unable to start the print job: no file name was chosen for the PDF file");
  EXPECT_FALSE(transactions::printReceipt(transId, "", -1));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// The paper path: a private CUPS with a raw queue whose device is a loopback listener; the
// listener receives the PDF the page job hands to CUPS.
TEST_F(ReceiptTest, AReceiptOnTheCupsQueueReachesThePrinter) {
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Receipts", printer.port());
  const int transId = addTransaction(965);
  pay(transId, remoteOptions.NoInvoiceId, 1, "3.00");
  localOptions.EPOS.receiptPrinterName = "Receipts";
  ASSERT_TRUE(transactions::printReceipt(transId, "", -1)) << (boxes.empty() ? "" : boxes.last().text);
  const std::vector<std::string> jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  const QString file = dir.path() + "/paper.pdf";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(jobs[0].data(), static_cast<qint64>(jobs[0].size()));
  out.close();
  EXPECT_TRUE(contains(pdfText(file), "T965"));
}

}  // namespace
