// The contact summary and the outstanding invoices statement, printed on the tests' printers
// into PDF files and read back with pdftotext; the statement also after a payment saved in the
// real payment editor, as the program registers it. Demo contact 9 (number 8, Dr Imran Qureshi)
// has addresses 11, 12 and 13.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "contacts/contactprints.h"
#include "platform/printerchoice.h"
#include "till/tillfixture.h"
#include "till/transactionedit.h"

namespace {

using tillTest::number;

// Prepares rows in the demo database, calls a print function and reads the resulting PDF back as
// lines of text to compare. Summaries go to the regular printer and statements to the receipt
// printer. Each job becomes a file named after its printer and job number, so a file name shows
// both where a job went and its place in the order. The ContactPrints fixture owns the output
// folder and the readers; Statements builds on it with a contact of its own, whose invoices each
// test adds before printing. The printers and options have to be set before the print call, and
// expected dialogs queued before it too.
const char* const kRegular = "Office";
const char* const kReceipts = "Receipts";

class ContactPrints : public tillTest::TransactionWindowTest {
 protected:
  // The base fixture comes first, then the two test printers are pointed at the temporary folder
  // and chosen in the options. With regularPrinterAsk off, a summary prints without a printer
  // dialog.
  void SetUp() override {
    TransactionWindowTest::SetUp();
    printerchoice::setTestPrinters({kRegular, kReceipts}, fromQ(dir.path()));
    localOptions.regularPrinterName = kRegular;
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    localOptions.EPOS.receiptPrinterName = kReceipts;
    localOptions.EPOS.receiptWidth = 0;
  }
  // The test printers are a setting outside the fixture, so they are cleared here, before the
  // temporary folder they write to is deleted with the fixture.
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    TransactionWindowTest::TearDown();
  }
  void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }
  QStringList pdfs() const { return QDir(dir.path()).entryList({"*.pdf"}, QDir::Files, QDir::Name); }
  // The non-empty lines of the printer's n-th job, trimmed; with layout, each line as laid out.
  std::vector<std::string> lines(const char* printer, int n, bool layout = false) {
    // Job numbers count from 1, so the second job on the receipt printer is read from
    // "Receipts-2.pdf".
    const QString pdf = dir.filePath(QString(printer) + "-" + QString::number(n) + ".pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << fromQ(pdf);
    QProcess p;
    QStringList arguments;
    // Without -layout pdftotext may put the cells of a table on separate lines; with it a table
    // row stays on one line.
    if (layout) arguments << "-layout";
    p.start("pdftotext", arguments << pdf << "-");
    EXPECT_TRUE(p.waitForFinished(30000));
    std::vector<std::string> out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
      // simplified() shrinks the padding between columns to single spaces, so a laid out row
      // compares as "9001 10/02/2025 £100.00 £40.00" however wide the columns are.
      const QString t = line.trimmed().remove(QChar('\f')).simplified();
      if (!t.isEmpty()) out.push_back(fromQ(t));
    }
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Gives the position of the first equal line, or -1 when there is none, so that tests can
  // compare the order of lines and their distance from each other.
  static long at(const std::vector<std::string>& lines, const std::string& line) {
    const auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
  }

  // Each test gets a new folder, so pdfs() lists just the jobs of the running test.
  QTemporaryDir dir;
};

// ---- The summary ----

TEST_F(ContactPrints, TheSummaryListsThePrimaryAddressFirst) {
  // Address 13 first, 12 second, 11 last.
  exec("update addresses set SortOrder=4-SortOrder where fkContactId=9");
  // Membership and notes are cleared so that the checks for absent lines below don't depend on
  // what the demo contact holds.
  exec("update contacts set IsMember=0, notes='' where ContactId=9");
  // The argument is the ContactId, 9, while the printed heading and the document title show the
  // ContactNumber, 8.
  ASSERT_TRUE(printContactSummary(9)) << getContactsError();
  ASSERT_EQ(pdfs(), QStringList{QString(kRegular) + "-1.pdf"});
  const auto got = lines(kRegular, 1);
  // Stops the test before the fixed positions and the iterator range below could run past the end
  // of a short print.
  ASSERT_GE(got.size(), 20u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[0], "Summary for Contact 8");
  EXPECT_EQ(got[1], "Contact Type: Individual") << ::testing::PrintToString(got);
  EXPECT_EQ(at(got, "Primary Address:"), 3);
  // The range is half open: positions 3 to 8, which are the heading, the name and four address
  // lines.
  EXPECT_EQ(std::vector<std::string>(got.begin() + 3, got.begin() + 9),
            (std::vector<std::string>{"Primary Address:", "Dr Imran Qureshi", "Flat 1", "3 Harbour View", "Portwick",
                                      "QX9 8LM"}));
  EXPECT_EQ(std::count(got.begin(), got.end(), "Other Address:"), 2);
  EXPECT_LT(at(got, "The Surgery"), at(got, "9 Beech Avenue")) << "12 before 11";
  for (const char* line : {"Phone: 01632 960208", "Mobile: 07700 900208", "Alt Phone: 01632 960308",
                           "Email: dr.qureshi@example.com", "Member: False", "Contact Added: 2024-07-01",
                           "Contact Last Updated: 2024-07-01"})
    EXPECT_TRUE(has(got, line)) << line << "\n" << ::testing::PrintToString(got);
  EXPECT_LT(at(got, "Phone: 01632 960208"), at(got, "Contact Added: 2024-07-01"));
  // rfind with position 0 can match at the start of the line alone, so this is a test for a
  // prefix.
  for (const std::string& line : got) {
    EXPECT_EQ(line.rfind("Member Number", 0), std::string::npos) << "not a member";
    EXPECT_EQ(line.rfind("Membership valid", 0), std::string::npos);
    EXPECT_NE(line, "Notes:") << "no notes";
  }
  EXPECT_TRUE(boxes.empty());
  QProcess info;
  info.start("pdfinfo", {dir.filePath(QString(kRegular) + "-1.pdf")});
  ASSERT_TRUE(info.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title:\\s+Contact Summary 8")));
}

// On a computer with no print queue the regular printer is "Save as PDF": the summary goes into
// the file named in the save dialog.
TEST_F(ContactPrints, ASummarySavedAsPdfOnAComputerWithoutAQueue) {
  // Undoes the printers from SetUp, so that the names now come from the computer itself; if it has
  // a queue the test is skipped.
  printerchoice::setTestPrinters({}, "");
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  localOptions.regularPrinterName = printerchoice::currentPrinterName();
  EXPECT_EQ(localOptions.regularPrinterName, "Save as PDF");
  const QString path = dir.filePath("contact.pdf");
  // The dialog is modal and printContactSummary doesn't return until it closes, so the answer has
  // to be queued before the call. The proposed name is checked before it is overwritten with the
  // path in the temporary folder.
  driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(fromQ(edit->text()), "Contact Summary 8.pdf");
    edit->setText(path);
    d.accept();
  });
  ASSERT_TRUE(printContactSummary(9)) << getContactsError();
  // Nothing pending means the save dialog did open; otherwise its checks would have been passed
  // over silently.
  EXPECT_EQ(driver.pending(), 0u);
  QProcess p;
  p.start("pdftotext", {path, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains("Summary for Contact 8")) << fromQ(text);
  EXPECT_TRUE(text.contains("Dr Imran Qureshi")) << fromQ(text);
}

TEST_F(ContactPrints, AMembersSummaryHasItsMembershipAndNotes) {
  exec("update contacts set IsMember=1, MemberNum='M-77', ValidFrom='2024-04-01', ValidTo='2025-03-31', "
       "GiftAidDeclarationScanned=1, notes='Prefers morning calls.' where ContactId=9");
  ASSERT_TRUE(printContactSummary(9)) << getContactsError();
  const auto got = lines(kRegular, 1);
  const long member = at(got, "Member: True");
  ASSERT_GE(member, 0) << ::testing::PrintToString(got);
  // The following positions are relative to the "Member: True" line, so lines added further up
  // don't disturb them. The hear source takes member + 1, which puts the member number at member +
  // 2.
  EXPECT_EQ(at(got, "Gift Aid Declaration Scanned: True"), member - 1);
  EXPECT_EQ(at(got, "Member Number: M-77"), member + 2) << "after the hear source";
  EXPECT_EQ(at(got, "Membership valid from 2024-04-01 to 2025-03-31"), member + 3);
  EXPECT_EQ(at(got, "Contact Added: 2024-07-01"), member + 4);
  EXPECT_EQ(at(got, "Notes:"), member + 6);
  EXPECT_EQ(got.back(), "Prefers morning calls.");
}

TEST_F(ContactPrints, ASummaryThatCannotBePrintedSaysWhy) {
  // A hear source that is not there: the summary's inner join finds no contact.
  db.withoutKeyChecks("UPDATE contacts SET fkHearSourceId=999 WHERE ContactId=9");
  EXPECT_FALSE(printContactSummary(9));
  EXPECT_EQ(getContactsError(), "The specificed contact was not found in the database");
  EXPECT_FALSE(printContactSummary(999999));
  EXPECT_EQ(getContactsError(), "The specificed contact was not found in the database");
  localOptions.regularPrinterName = "Nowhere";
  // Contact 10 is used because contact 9 can no longer be found, which leaves the unknown printer
  // as the reason for this failure.
  EXPECT_FALSE(printContactSummary(10));
  EXPECT_EQ(getContactsError(), "The specified printer was not found, please check the printer is operational.");
  // A failed summary reports through its return value and getContactsError(): it leaves no file
  // and shows no message box.
  EXPECT_TRUE(pdfs().isEmpty());
  EXPECT_TRUE(boxes.empty());
}

// ---- The statement ----

// Contact 900 (number 900) with addresses 901 and 902; its invoices are added by each test.
class Statements : public ContactPrints {
 protected:
  void SetUp() override {
    ContactPrints::SetUp();
    // The id and the number are both 900, and the number is what the statement prints in "Ms Tate
    // (900)" and "C-900".
    exec("insert into contacts (ContactId, ContactNumber) values (900, 900)");
    exec("insert into addresses (AddressId, fkContactId, SortOrder, title, surname, calc_FullName) "
         "values (901, 900, 1, 'Ms', 'Tate', 'Ms Tate')");
    exec("insert into addresses (AddressId, fkContactId, SortOrder, surname) values (902, 900, 2, 'Tate')");
  }
  // The amounts are put into the SQL unquoted, so "-5" arrives as a negative number, while the
  // date is quoted. Location and status are fixed at 1. Inside this method the parameter hides
  // tillTest::number.
  void addInvoice(int number, const char* date, int invoiceAddress, int customerAddress, const char* total,
                  const char* outstanding) {
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (" + std::to_string(number) + ", '" + date +
         "', " + std::to_string(invoiceAddress) + ", " + std::to_string(customerAddress) + ", 1, 1, " + total + ", " +
         outstanding + ")");
  }
  // The statement's lines laid out, with the printed stamp checked and left off.
  std::vector<std::string> statement(int n = 1) {
    std::vector<std::string> out;
    // The time of printing differs on each run, so the stamp is checked for its shape and dropped
    // before the lines are compared.
    static const QRegularExpression stamp(R"(^Printed \d\d/\d\d/\d{4} \d\d:\d\d$)");
    for (const std::string& line : lines(kReceipts, n, true)) {
      if (line.rfind("Printed ", 0) == 0) {
        EXPECT_TRUE(stamp.match(toQ(line)).hasMatch()) << line;
        continue;
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(Statements, TheOutstandingInvoicesWithTheirTotals) {
  addInvoice(9001, "2025-02-10", 901, 901, "100", "40");
  // Invoice 9002 has nothing outstanding, so it is neither listed nor counted: the total below is
  // £100.00 and not £150.00, and paid is 100 - 40 = £60.00.
  addInvoice(9002, "2025-01-05", 902, 902, "50", "0");
  ASSERT_TRUE(printOutstandingInvoicesStatement(900));
  ASSERT_EQ(pdfs(), QStringList{QString(kReceipts) + "-1.pdf"});
  EXPECT_EQ(statement(), (std::vector<std::string>{"Riverside Reuse Project", "Outstanding Invoices Summary",
                                                   "Ms Tate (900)", "Invoice Date Total Outstanding",
                                                   "9001 10/02/2025 £100.00 £40.00", "Invoices Total £100.00",
                                                   "Total Paid £60.00", "Total Outstanding £40.00", "C-900"}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(Statements, CreditsCountOnlyInvoiceAddressesCountAndNothingOwedSaysSo) {
  // Only the customer address is the contact's; the invoice belongs to demo address 4.
  addInvoice(9003, "2025-03-01", 4, 902, "30", "30");
  ASSERT_TRUE(printOutstandingInvoicesStatement(900));
  EXPECT_EQ(statement(1), (std::vector<std::string>{"Riverside Reuse Project", "Outstanding Invoices Summary",
                                                    "Ms Tate (900)", "No outstanding invoices.", "C-900"}));
  // A credit note lowers what is owed, oldest first.
  addInvoice(9004, "2025-03-02", 902, 902, "20", "15");
  // The credit note is added after 9004 and has a higher number but an earlier date, so its place
  // at the top shows that the date decides the order.
  addInvoice(9005, "2025-03-01", 901, 901, "-5", "-5");
  ASSERT_TRUE(printOutstandingInvoicesStatement(900));
  const auto got = statement(2);
  ASSERT_EQ(got.size(), 10u) << ::testing::PrintToString(got);
  EXPECT_EQ(got[4], "9005 01/03/2025 -£5.00 -£5.00");
  EXPECT_EQ(got[5], "9004 02/03/2025 £20.00 £15.00");
  // The total is 20 - 5 = 15 and the outstanding sum 15 - 5 = 10, so paid is 15 - 10 = 5. Invoice
  // 9003 stays out although its customer address is one of the contact's.
  EXPECT_EQ(got[6], "Invoices Total £15.00");
  EXPECT_EQ(got[7], "Total Paid £5.00");
  EXPECT_EQ(got[8], "Total Outstanding £10.00");
}

TEST_F(Statements, NoReceiptPrinterIsToldOnTheTouchScreen) {
  localOptions.EPOS.receiptPrinterName = "";
  tillTest::expectEposMessage(driver, "Cannot Print", "No printer specified.");
  EXPECT_FALSE(printOutstandingInvoicesStatement(900));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(pdfs().isEmpty());
}

// A payment saved with "Print Receipt" in the payment editor, with the statement printer the
// program registers at start: the statement follows the receipt while the contact still owes.
TEST_F(Statements, APaymentForAContactWhoStillOwesPrintsTheStatementAfterTheReceipt) {
  localOptions.EPOS.printReceiptsByDefault = true;
  remoteOptions.AutomaticPaymentMethod = false;
  // Lets £10.00 be saved against an invoice that owes £18.00.
  remoteOptions.AllowTransactionUnderPayments = true;
  // A failed ASSERT inside the lambda leaves the lambda and not the test, so the counts of PDFs
  // afterwards also show whether both payments went through.
  auto pay = [this](int addressId, const char* amount) {
    auto w = openNew(addressId);
    ASSERT_TRUE(w->getPrintReceipt());
    w->StringGrid_Payments->item(2, 1)->setText(amount);
    w->StringGrid_Payments->setCurrentCell(2, 1);
    // Setting the cell's text from code raises no key event, so the handler that takes in a typed
    // amount is called by hand, with the payment cell as the current one.
    w->StringGrid_PaymentsKeyUp();
    w->SpeedButton_SaveClick();
    ASSERT_TRUE(w->wasSaved()) << (boxes.empty() ? "" : boxes.last().text);
  };
  pay(3, "10");  // demo invoice 504 owed £18.00: £8.00 still owed
  ASSERT_EQ(pdfs().size(), 2) << pdfs().join(", ").toStdString();
  EXPECT_FALSE(has(lines(kReceipts, 1), "Outstanding Invoices Summary")) << "the receipt first";
  const auto second = lines(kReceipts, 2);
  EXPECT_TRUE(has(second, "Outstanding Invoices Summary"));
  const int contactNumber = number("select ContactNumber from contacts inner join addresses on "
                                   "addresses.fkContactId=contacts.ContactId where AddressId=3");
  EXPECT_TRUE(has(second, "C-" + std::to_string(contactNumber))) << ::testing::PrintToString(second);
  pay(3, "8");  // paid in full: no statement
  // Two files from the first payment and one receipt from this one: with 18 - 10 - 8 = 0 owed, no
  // statement follows.
  EXPECT_EQ(pdfs().size(), 3);
  EXPECT_FALSE(has(lines(kReceipts, 3), "Outstanding Invoices Summary"));
}

}  // namespace
