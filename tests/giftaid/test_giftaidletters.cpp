// Post-sale letters on fixture donors, with a real quenlow-server on loopback keeping the
// copies and named test printers writing PDF files: the layout against golden paragraphs, every
// check's text, a failure part-way through a donor, the marks of a year all or none, a good run
// through the tracker, the warnings of a failed print and of a stopped server, the stored copy
// read back, and the tracker's letter buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>
#include <optional>

#include "attachments/localcache.h"
#include "core/datamodule_datasnap.h"
#include "core/localoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidletters.h"
#include "giftaid/giftaidtracker.h"
#include "giftaid/taxyearbreakdown.h"
#include "giftaidfixture.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "support/modaldriver.h"
#include "support/testserver.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "ui/rtfgenerator.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

using namespace giftAidTest;
using Texts = std::vector<std::string>;

// Runs a program to its end, for up to 60 seconds, and returns its standard output alone. A
// program that is not installed fails the expectation with its name and gives an empty string, so
// the tests here need pdftotext and pdfinfo on the path.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
  return p.readAllStandardOutput().toStdString();
}

// A paragraph reduced to what the layout tests compare; the defaulted equality lets whole vectors
// of them be compared in one expectation.
struct Para {
  std::string text;
  bool centred;
  bool operator==(const Para&) const = default;
};

// GoogleTest prints the paragraphs of a failed comparison through this operator, "^" for centred
// and "<" for the rest. It is found by argument lookup, so it must stay in the same namespace as
// Para.
std::ostream& operator<<(std::ostream& os, const Para& p) { return os << (p.centred ? "^" : "<") << '"' << p.text << '"'; }

std::vector<Para> paragraphs(const QTextDocument& doc) {
  std::vector<Para> out;
  // The alignment flags can hold a vertical part as well, so the horizontal bits are masked out
  // before the comparison. Text that ends in a line break has one more, empty block, which is why
  // the expected lists end with an empty paragraph.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    out.push_back({fromQ(b.text()), (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter});
  return out;
}

// The locale is named so that the month does not depend on the computer's language: the fifth of
// April 2024 reads "05 April 2024".
std::string today() { return fromQ(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(QDate::currentDate(), "dd MMMM yyyy")); }

// The organisation's heading and this computer's layout as the letters read them, and the
// shared rich-text window.
class LetterLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remoteOptions.InvoiceCompanyName = "Riverside Reuse Project";
    // The line break at the end gives no paragraph of its own: the expected heading goes straight
    // from Kestlebury to the post code.
    remoteOptions.InvoiceAddress = "The Old Granary\r\nMill Lane\r\nKestlebury\r\n";
    remoteOptions.InvoicePostCode = "QX1 1AA";
    remoteOptions.InvoicePhone = "01632 960100";
    localOptions.giftAidLetterDisplayCharityAddress = true;
    // The first number is the spaces put before each address line, the second the empty lines
    // above the address block.
    localOptions.printedGiftAidLetterAddressOffsets = {4, 1};
    // The letter is written into the shared window, so laidOut reads the right document only while
    // the global pointer is this fixture's window. Constructing the member has set it before SetUp
    // runs.
    ASSERT_EQ(Form_RTFGenerator, &window);
  }
  std::vector<Para> laidOut() const { return paragraphs(*window.JvRichEdit1->document()); }

  // Declared ahead of the window and therefore destroyed after it.
  testsupport::ProgramState state;
  TForm_RTFGenerator window;
};

// The paragraphs of a letter from its address block on, for an address of those lines.
std::vector<Para> addressBlock(const Texts& lines, int indent) {
  // The block is nine paragraphs whatever the address: five lines with an indent of 4 give five
  // indented paragraphs and four empty ones, which have no indent. Lines after the ninth are left
  // out.
  std::vector<Para> out;
  for (size_t i = 0; i < 9; ++i)
    out.push_back({i < lines.size() ? std::string(static_cast<size_t>(indent), ' ') + lines[i] : "", false});
  return out;
}

TEST_F(LetterLayoutTest, TheTestLetterWithItsHeadingOffsetsAndTags) {
  // The four prices 160, 90, 250 and 140 make 640.00; a quarter is 160.00, and both together are
  // 800.00. The bullets tag ends its last line itself, so "Yours" starts a new paragraph although
  // the template has no break there. A tag that is not known stays as typed.
  giftaid::mergeLetter(giftaid::makeTestLetter(),
                       "Dear [donor_name], [total] + [extra_total] = [items_plus_extra_total]\n[items_bullets_detailed]"
                       "Yours, [unknown]");
  std::vector<Para> want = {{"", false}, {"", false}, {"", false},  // the two line feeds
                            {"Riverside Reuse Project", true}, {"The Old Granary", true}, {"Mill Lane", true},
                            {"Kestlebury", true}, {"QX1 1AA", true}, {"Tel: 01632 960100", true},
                            {"", false}};  // the top offset
  for (const Para& p : addressBlock({"Mr John Doe", "10 Some Road", "Sometown", "Somecounty", "AB99 1AB"}, 4))
    want.push_back(p);
  for (const Para& p : std::vector<Para>{{"Donor Ref: 0", false},
                                         {"", false},
                                         {today(), false},
                                         {"", false},
                                         {"Dear Mr John Doe, 640.00 + 160.00 = 800.00", false},
                                         {"  - Dining table and 6 chairs (item 5000) sold for £160.00.", false},
                                         {"  - LCD TV (item 5001) sold for £90.00.", false},
                                         {"  - Leather sofa and armchairs (item 5002) sold for £250.00.", false},
                                         {"  - Double and single wardrobe set (item 5003) sold for £140.00.", false},
                                         {"Yours, [unknown]", false},
                                         {"", false}})
    want.push_back(p);
  EXPECT_EQ(laidOut(), want);
}

TEST_F(LetterLayoutTest, WithoutTheHeadingAndOtherOffsetsTheAddressFollowsTheLineFeeds) {
  localOptions.giftAidLetterDisplayCharityAddress = false;
  localOptions.printedGiftAidLetterAddressOffsets = {0, 3};
  // The made-up letter serves as a base: the number and address below are replaced, and the rest
  // is kept.
  giftaid::giftAidLetterData_t letter = giftaid::makeTestLetter();
  letter.contactNumber = 4711;
  letter.donorAddress = "Ms Ann Hollis\r\n3 Quay Street\r\nQX2 7HT";
  giftaid::mergeLetter(letter, "Hello");
  std::vector<Para> want(6, Para{"", false});  // the line feeds, then three empty lines
  for (const Para& p : addressBlock({"Ms Ann Hollis", "3 Quay Street", "QX2 7HT"}, 0)) want.push_back(p);
  for (const Para& p : std::vector<Para>{{"Donor Ref: 4711", false}, {"", false}, {today(), false}, {"", false},
                                         {"Hello", false}, {"", false}})
    want.push_back(p);
  EXPECT_EQ(laidOut(), want);
}

TEST_F(LetterLayoutTest, AnAddressOfTwelveLinesPrintsItsFirstNine) {
  giftaid::giftAidLetterData_t letter = giftaid::makeTestLetter();
  Texts twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("Line " + std::to_string(i));
  letter.donorAddress.clear();
  // Each line, the last included, ends in a line break, as in the stored heading address.
  for (const std::string& l : twelve) letter.donorAddress += l + "\r\n";
  giftaid::mergeLetter(letter, "");
  const std::vector<Para> got = laidOut();
  ASSERT_GE(got.size(), 19u);
  // Ten paragraphs come before the address: three line feeds, six heading lines and one empty line
  // for the top offset. The address therefore fills indexes 10 to 18, and the donor reference is
  // at 19.
  const std::vector<Para> block(got.begin() + 10, got.begin() + 19);
  EXPECT_EQ(block, addressBlock(Texts(twelve.begin(), twelve.begin() + 9), 4));
  EXPECT_EQ(got[19].text, "Donor Ref: 0") << "lines 10 to 12 are not printed";
}

TEST_F(LetterLayoutTest, EveryTagIsReplacedOnceInItsPlace) {
  giftaid::giftAidLetterData_t letter = giftaid::makeTestLetter();
  // The name contains a tag of its own. It must come out as typed, which it would not if the
  // replaced text were searched again for later tags.
  letter.donorName = "Mr [total] O'Brien";  // a value is inserted as it stands
  letter.items[1].salePrice = parseCurrency("1090.00");
  // Changing an item's price does not change the totals, so they are set here as well: 160 + 1,090
  // + 250 + 140 = 1,640, a quarter of it is 410, and both together are 2,050.
  letter.totalProceeds = parseCurrency("1640.00");
  letter.totalClaimed = giftAidClaimOn(letter.totalProceeds);
  giftaid::mergeLetter(letter,
                       "[donor_name]|[total_proceeds]|[total_claimed]|[total_claimed_cumulative]|[tax_year_end_date]|"
                       "[tax_year_end_year]|[tax_year_end_month]|[tax_year_end_day]|[total]|[items_total]|"
                       "[extra_total]|[items_plus_extra_total]|[Total]\n[items_bullets][items_bullets_detailed]end");
  const std::vector<Para> got = laidOut();
  ASSERT_GE(got.size(), 33u);
  // The last eleven paragraphs are the line of tags, four short bullets, four detailed ones, "end"
  // and the empty one. The day and month tags have no leading zeros, and "[Total]" is left alone
  // because tags are matched by letter case.
  const std::vector<Para> tail(got.end() - 11, got.end());
  const std::vector<Para> want = {
      {"Mr [total] O'Brien|1,640.00|410.00|410.00|05/04/2017|2017|4|5|1,640.00|1,640.00|410.00|2,050.00|[Total]", false},
      {"  - Dining table and 6 chairs.", false},
      {"  - LCD TV.", false},
      {"  - Leather sofa and armchairs.", false},
      {"  - Double and single wardrobe set.", false},
      {"  - Dining table and 6 chairs (item 5000) sold for £160.00.", false},
      {"  - LCD TV (item 5001) sold for £1,090.00.", false},
      {"  - Leather sofa and armchairs (item 5002) sold for £250.00.", false},
      {"  - Double and single wardrobe set (item 5003) sold for £140.00.", false},
      {"end", false},
      {"", false}};
  EXPECT_EQ(tail, want);
}

TEST(TestLetter, HoldsTheMadeUpDonorItemsAndTotals) {
  const giftaid::giftAidLetterData_t letter = giftaid::makeTestLetter();
  // Number 0 is what the test letter prints as "Donor Ref: 0".
  EXPECT_EQ(letter.contactNumber, 0);
  EXPECT_EQ(dateToSqlText(letter.taxYearEndDate), "2017-04-05");
  ASSERT_EQ(letter.items.size(), 4u);
  EXPECT_EQ(letter.items[3].itemNumber, 5003);
  // With false as the second argument the amount comes without a pound sign, as the letter's total
  // tags show it.
  EXPECT_EQ(formatCurrency(letter.totalProceeds, false), "640.00");
  EXPECT_EQ(formatCurrency(letter.totalClaimed, false), "160.00");
}

// ---- letters on a database --------------------------------------------------------------------

// What a letter needs beside the database: a server keeping the copies, printers writing PDF
// files, an empty local cache, the organisation's heading and wording, and the rich-text window.
struct LetterRig {
  LetterRig() {
    EXPECT_TRUE(pdfs.isValid());
    // The server has to be running before the connection below, which asks it for its host and
    // port.
    server.start();
    DataModule_DataSnap = &snap;
    EXPECT_TRUE(snap.connectToServer(server.host(), server.port()));
    // Emptied at both ends of the rig's life, so a copy found in the cache was put there by the
    // test that looks for it.
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfs.path()));
    // Takes the place of the Select Printer dialog. An empty chosenPrinter accepts the printer
    // offered; a name chooses that one. The lambda is called during printing, so a test may change
    // chosenPrinter after the rig is built.
    setPrinterChooser([this](QWidget*, const std::string&, const std::string& preselected) -> std::optional<std::string> {
      return chosenPrinter.empty() ? preselected : chosenPrinter;
    });
    localOptions.regularPrinterName = "Office Laser";
    localOptions.giftAidLetterDisplayCharityAddress = true;
    localOptions.printedGiftAidLetterAddressOffsets = {4, 1};
    EXPECT_EQ(Form_RTFGenerator, &window);
  }
  ~LetterRig() {
    // The chooser holds a pointer to this rig, so it has to be taken off before the rig is gone.
    setPrinterChooser({});
    printerchoice::setTestPrinters({}, "");
    snap.disconnectFromServer();
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
  }
  // Reads the print jobs back as text, in the order printed. The files are numbered from 1 and the
  // search ends at the first number missing. Letters saved under a chosen PDF name, or sent to a
  // printer of another name, are not counted.
  std::vector<std::string> printed() const {
    std::vector<std::string> texts;
    for (int job = 1;; ++job) {
      const QString pdf = QDir(pdfs.path()).filePath(QString("Office Laser-%1.pdf").arg(job));
      if (!QFile::exists(pdf)) break;
      texts.push_back(run("pdftotext", {"-layout", pdf, "-"}));
    }
    return texts;
  }
  QString storedPath(const std::string& fileName) const {
    return toQ(server.storagePath()) + "/Attachments/Contacts/" + toQ(fileName);
  }

  // Members are destroyed in reverse order, so the server, being first, outlives the connection
  // that uses it.
  testsupport::TestServer server;
  TDataModule_DataSnap snap;
  QTemporaryDir pdfs;
  std::string chosenPrinter;  // empty: the printer offered
  TForm_RTFGenerator window;
};

// The stored files of the contact's letter copies, oldest first: each one's storage name.
std::vector<std::string> copyFiles(int contactId) {
  std::vector<std::string> names;
  DataSet ds;
  // The inner join leaves out a copy that has no file row, so the size of the result also tells
  // whether the file was recorded.
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select f.FileName from attachments a inner join AttachmentFiles f on f.fkAttachmentId=a.AttachmentId "
          "where a.ContactId=" + std::to_string(contactId) +
          " and a.AttachmentDescription='Gift Aid Post-sale letter copy' order by a.AttachmentId"));
  for (; !ds.eof(); ds.next()) names.push_back(ds.fieldByName("FileName").asString());
  return names;
}

// An item counts only with both its stage and its sent flag set, so a half-written mark is not
// taken for a sent letter.
int markedCount() { return number("select count(*) from items where fkGiftAidStatusId=3 and GiftAidPostSaleLetterSent=1"); }
// Counts the copies of all contacts together, from the attachment rows, whether or not they have a
// file.
int copyCount() { return number("select count(*) from attachments where AttachmentDescription='Gift Aid Post-sale letter copy'"); }

// Donor 101 (contact 10, address 10) and donor 202 (contact 20, address 20), both Gift Aid
// donors with a full address.
class LetterTest : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    // Built after the base fixture is set up; TearDown drops it while the base fixture's members
    // still exist.
    rig = std::make_unique<LetterRig>();
    remoteOptions.InvoiceCompanyName = "Riverside Reuse Project";
    remoteOptions.InvoiceAddress = "Mill Lane\nKestlebury";
    remoteOptions.InvoicePostCode = "QX1 1AA";
    remoteOptions.InvoicePhone = "01632 960100";
    // There is no line break between the bullets tag and "Proceeds", since the bullets bring their
    // own.
    remoteOptions.GiftAidLetterText =
        "Dear [donor_name],\n[items_bullets_detailed]Proceeds [total], claim [total_claimed], year ending "
        "[tax_year_end_date].";
    addContact(10, 101, 10);
    addContact(20, 202, 20);
  }
  void TearDown() override { rig.reset(); }

  // A Gift Aid item sold on an invoice of that date with one invoice line of that total, the
  // same as both its first and its last sale.
  void addSoldItem(int itemId, int itemNumber, int addressId, int invoiceId, const std::string& date,
                   const std::string& price) {
    // Items may share an invoice: the first call makes it, and later calls with the same id only
    // add their item and line. The date carries its own SQL quotes because it is pasted into
    // statements as it is.
    if (number("select count(*) from invoices where InvoiceId=" + std::to_string(invoiceId)) == 0)
      addInvoice(invoiceId, date);
    const Sale sale{invoiceId, date, price};
    addItem(PlantedItem(itemId, itemNumber).at(addressId).firstSale(sale).lastSale(sale));
    // The letter takes its price from the invoice line. Without this row the item counts as sold
    // without an invoice, which the failure cases bring about by deleting it.
    addLine(itemId, invoiceId, price);
  }
  void addLine(int itemId, int invoiceId, const std::string& total) {
    // Quantity 1 and no tax, so price, subtotal and line total are the same amount.
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId, cSubTotal, cTaxTotal, "
         "cLineTotal) values (" + std::to_string(invoiceId) + ", 'sale', " + total + ", 1, " + std::to_string(itemId) +
         ", " + total + ", 0, " + total + ")");
  }

  // The breakdown generateLetters builds for these items of the donor, from their last sale.
  std::unique_ptr<TaxYearBreakdown> breakdownOf(const std::vector<int>& itemIds) {
    // The items are added in the order of the ids given, which lets a test hand them over out of
    // date order. The amounts come from the item rows, not from the invoice lines.
    auto breakdown = std::make_unique<TaxYearBreakdown>();
    for (int id : itemIds) {
      DataSet ds;
      EXPECT_TRUE(DataModule_SQLServer->selectRow(
          ds, "select ItemNumber, LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice from items where ItemId=" +
                  std::to_string(id)));
      breakdown->addTransaction(id, ds.fieldByName("ItemNumber").asInteger(), ds.fieldByName("LastInvoiceId").asInteger(),
                                ds.fieldByName("LastInvoiceDate").asDateTime(),
                                ds.fieldByName("LastInvoiceSalePrice").asCurrency());
    }
    // The years are put together from the transactions added so far, so this comes after the last
    // of them.
    breakdown->build(false);
    return breakdown;
  }

  std::vector<std::string> printed() const { return rig->printed(); }
  QString storedPath(const std::string& fileName) const { return rig->storedPath(fileName); }

  std::unique_ptr<LetterRig> rig;
};

// Items 100 and 101 (numbers 500 and 501) of donor 101 sold in one tax year, item 102 (502)
// too; item 200 (600) of donor 202.
struct FailureCase {
  // One way of stopping a donor's letter, with the whole error text expected for it.
  const char* name;
  // SQL statements separated by semicolons, so a text value in them may not contain one; empty
  // when the planted data already fails.
  const char* spoil;
  // A contact id, while most of the texts name the contact number: id 10 is reported as 101. Id 77
  // has no contact to take a number from, so its text gives the id.
  int donorContactId;
  std::vector<int> itemIds;
  const char* text;
};

class LetterChecks : public LetterTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LetterChecks, StopTheDonorWithTheirTextAndNothingWritten) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  addSoldItem(101, 501, 10, 2, "'2023-06-01 10:00:00'", "8.00");
  addSoldItem(102, 502, 10, 3, "'2023-07-01 10:00:00'", "5.00");
  addSoldItem(200, 600, 20, 3, "'2023-07-01 10:00:00'", "7.00");
  // The batch is there for the case that puts item 101 into it; the other cases do not use it.
  exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber) values (7, 7)");
  // An empty spoil text gives no statement at all, because empty parts are skipped.
  for (const QString& statement : QString(GetParam().spoil).split(';', Qt::SkipEmptyParts)) exec(fromQ(statement));
  // Made after the spoiling, so that it is built from the changed rows.
  const auto breakdown = breakdownOf(GetParam().itemIds);
  TForm_MessagesList messages;
  EXPECT_FALSE(giftaid::createPostSaleLetter(*breakdown, GetParam().donorContactId, &messages));
  EXPECT_EQ(giftaid::getLastError(), GetParam().text);
  EXPECT_EQ(messages.getMessageCount(), 0) << "the reason is the caller's to list";
  EXPECT_EQ(markedCount(), 0);
  EXPECT_EQ(copyCount(), 0);
  EXPECT_TRUE(printed().empty());
}

// In several cases the bad item comes after good ones: 501 is already claimed while 500 is fine,
// or the third of three has no invoice line. The good ones must stay unmarked too. The address
// rules are not stopped at the first one broken; their texts are joined, each ending in two
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Texts, LetterChecks,
    ::testing::Values(
        FailureCase{"NotADonor", "update contacts set fkGiftAidDonorTypeId=1 where ContactId=10", 10, {100},
                    "Donor/Contact: 101 - Contact is not a gift aid donor - change 'Gift Aid Type' in contact's "
                    "properties."},
        FailureCase{"AnItemOfAnotherDonor", "", 10, {100, 200},
                    "Donor/Contact: 101 - Items are not from the same donor or DonorContactId was passed incorrectly.  "
                    "Expected contact ID 10, actual contact ID 20"},
        FailureCase{"AnItemInBatch7", "update items set fkGiftAidBatchId=7 where ItemId=101", 10, {100, 101},
                    "Donor/Contact: 101 - Item 501 has already been claimed."},
        FailureCase{"TheThirdItemWithoutAnInvoiceLine", "delete from InvoiceLines where fkItemId=102", 10,
                    {100, 101, 102},
                    "Donor/Contact: 101 - Item 502 has been sold without an invoice (sale amount cannot be "
                    "determined). Either create an invoice or cancel gift aid for this item."},
        FailureCase{"ALineTotalOfNothing", "update InvoiceLines set cLineTotal=0 where fkItemId=101", 10, {100, 101},
                    "Donor/Contact: 101 - Item 501 invoice sale price is less than or equal to 0.  Either correct the "
                    "invoice or cancel gift aid for this item."},
        FailureCase{"ACompanyNameWithoutATitle",
                    "update addresses set title='', CompanyName='Hollis Removals' where AddressId=10", 10, {100, 101},
                    "Contact Number 101 primary address does not meet gift aid requirements: TITLE, Title is "
                    "required.  COMPANY NAME, Company name is NOT allowed (must be tax paying individual's home "
                    "address).  "},
        FailureCase{"EveryAddressRule",
                    "update addresses set title='', FirstName='', surname='', address='', PostCode='' where "
                    "AddressId=10",
                    10, {100},
                    "Contact Number 101 primary address does not meet gift aid requirements: TITLE, Title is "
                    "required.  FIRST NAME, First name (or initial) is required.  SURNAME, Surname is required.  "
                    "ADDRESS, Address is required (a house number + post code is the minimum requirement).  POST "
                    "CODE, Post code IS required for gift aid donors.  "},
        FailureCase{"ADonorThatNoLongerExists", "", 77, {100}, "Donor/Contact id 77 not found"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(LetterTest, AFailureInTheSecondYearKeepsTheFirstYearsLetter) {
  addSoldItem(100, 500, 10, 2, "'2023-03-01 10:00:00'", "12.00");  // 2022/23
  addSoldItem(101, 501, 10, 3, "'2023-06-01 10:00:00'", "8.00");   // 2023/24
  exec("delete from InvoiceLines where fkItemId=101");
  // The items are handed over with the later year first, yet the year ending April 2023 is dealt
  // with before the one ending April 2024. Its letter is finished by the time item 501 fails, so
  // it stays printed, marked and copied. The messages window may be null.
  EXPECT_FALSE(giftaid::createPostSaleLetter(*breakdownOf({101, 100}), 10, nullptr));
  EXPECT_NE(giftaid::getLastError().find("Item 501 has been sold without an invoice"), std::string::npos);
  EXPECT_EQ(itemNumbers("select ItemNumber from items where GiftAidPostSaleLetterSent=1"), (std::vector<int>{500}));
  EXPECT_EQ(copyFiles(10).size(), 1u);
  ASSERT_EQ(printed().size(), 1u);
  EXPECT_NE(printed()[0].find("Item 500"), std::string::npos);
}

TEST_F(LetterTest, ARefusedMarkLeavesNoneOfThatYearsItemsMarked) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  addSoldItem(101, 501, 10, 2, "'2023-06-01 10:00:00'", "8.00");
  addSoldItem(102, 502, 10, 2, "'2023-06-01 10:00:00'", "5.00");
  // Item 102 is the last of the three, so the test can tell whether marks made before the refusal
  // are taken back.
  db.refuseStatementsWhen("items", "UPDATE", "NEW.\"ItemId\" = 102");
  EXPECT_FALSE(giftaid::createPostSaleLetter(*breakdownOf({100, 101, 102}), 10, nullptr));
  // The refused statement's own failure, not some other text.
  EXPECT_NE(giftaid::getLastError().find("refused by the test"), std::string::npos) << giftaid::getLastError();
  EXPECT_EQ(markedCount(), 0) << "the items before the refused one are not marked either";
  EXPECT_EQ(copyCount(), 0);
  // A transaction left open would take in whatever the program writes next, so the depth has to be
  // back at zero.
  EXPECT_TRUE(DataModule_SQLServer->transactionDepth() == 0);
}

// The columns a letter sets on its items, as they stand.
std::vector<std::string> letterColumns() {
  std::vector<std::string> rows;
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ItemId, fkGiftAidStatusId, GiftAidPostSaleLetterSent, GiftAidPostLetterDate, GiftAidLetterSalePrice, "
          "GiftAidLetterSaleInvoiceID from items order by ItemId"));
  for (; !ds.eof(); ds.next()) {
    std::string row;
    // The bound is the number of columns selected above and must change with them. The bar keeps
    // neighbouring values apart, so that 1 and 23 do not read the same as 12 and 3.
    for (int f = 0; f < 6; ++f) row += ds.field(f).asString() + "|";
    rows.push_back(row);
  }
  return rows;
}

// A letter that was not printed (no such printer, the printer choice cancelled, the PDF file's
// name not given) is not counted as sent: its items keep their stage and letter columns, no
// copy is kept, and the messages say so.
TEST_F(LetterTest, ALetterNotPrintedLeavesItsItemsAsTheyWereAndKeepsNoCopy) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  // Taken before the first attempt; each case must leave the rows exactly like this, so the cases
  // can follow one another on the same item.
  const std::vector<std::string> before = letterColumns();
  struct Case {
    const char* name;
    std::optional<std::string> choice;  // nothing: the Select Printer dialog cancelled
    const char* reason;
  };
  const Case cases[] = {
      {"no such printer", "Printer Not Installed", "Cannot print RTF file because the specified printer was not found"},
      {"the choice cancelled", std::nullopt, "Cannot print RTF file because no printer was selected"},
      {"the PDF file not named", "Save as PDF", "Cannot print RTF file because no file name was chosen for the PDF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A rich-text window that has not remembered a printer yet.
    TForm_RTFGenerator* const kept = Form_RTFGenerator;
    TForm_RTFGenerator window;
    // The letter code prints through the global pointer, so it is turned to the new window for
    // this round.
    Form_RTFGenerator = &window;
    setPrinterChooser([&c](QWidget*, const std::string&, const std::string&) { return c.choice; });
    testsupport::ModalDriver driver;
    // Only the PDF choice opens a file name dialog. The check that nothing is pending proves that
    // it did open.
    if (c.choice && *c.choice == "Save as PDF")
      driver.expect("SaveDialog_SaveAsPDF", [](QDialog& d) { d.reject(); });
    TForm_MessagesList messages;
    // A letter that was not printed is not an error of the donor: the call still returns true, and
    // the reason goes to the messages window.
    EXPECT_TRUE(giftaid::createPostSaleLetter(*breakdownOf({100}), 10, &messages));
    // Put back before the local window is destroyed at the end of the round, or the global would
    // point at a window that is gone.
    Form_RTFGenerator = kept;
    EXPECT_EQ(fromQ(messages.Memo_Messages->toPlainText()),
              std::string("Contact Number 101: the letter was not printed (") + c.reason +
                  "); its items were left as they were");
    EXPECT_EQ(messages.getMessageCount(), 1);
    EXPECT_EQ(letterColumns(), before);
    EXPECT_EQ(copyCount(), 0);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(driver.pending(), 0u);
  }
}

// Saved as PDF: one file per letter, its name asked for each; the file holds the letter and the
// letter's items are marked. A second year whose file is not named stays for another try.
TEST_F(LetterTest, ALetterSavedAsPdfHoldsTheLetterAndMarksItsItems) {
  addSoldItem(100, 500, 10, 2, "'2023-03-01 10:00:00'", "12.00");  // 2022/23
  addSoldItem(101, 501, 10, 3, "'2023-06-01 10:00:00'", "8.00");   // 2023/24
  rig->chosenPrinter = "Save as PDF";
  testsupport::ModalDriver driver;
  const QString first = QDir(rig->pdfs.path()).filePath("letter-2023.pdf");
  // The answers are used in order: this one is for the year ending April 2023, the one after it
  // for the year ending April 2024. The suggested name carries the donor's number, and the dialog
  // is accepted only after the test's own path is entered.
  driver.expect("SaveDialog_SaveAsPDF", [first](QDialog& d) {
    auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
    EXPECT_EQ(fromQ(edit->text()), "Gift Aid Post-sale letter for donor 101.pdf");
    edit->setText(first);
    d.accept();
  });
  driver.expect("SaveDialog_SaveAsPDF", [](QDialog& d) { d.reject(); });
  TForm_MessagesList messages;
  // The file name refused for the second year does not undo the first: the call returns true with
  // item 500 marked and item 501 left for later.
  EXPECT_TRUE(giftaid::createPostSaleLetter(*breakdownOf({100, 101}), 10, &messages));
  EXPECT_EQ(driver.pending(), 0u);
  // Read by its own path, because printed() looks only for the numbered files of the test printer.
  const std::string text = run("pdftotext", {"-layout", first, "-"});
  EXPECT_NE(text.find("Item 500"), std::string::npos) << text;
  EXPECT_NE(text.find("Riverside Reuse Project"), std::string::npos) << text;
  EXPECT_EQ(text.find("Item 501"), std::string::npos) << text;
  EXPECT_EQ(itemNumbers("select ItemNumber from items where GiftAidPostSaleLetterSent=1"), (std::vector<int>{500}));
  EXPECT_EQ(copyFiles(10).size(), 1u);
  EXPECT_EQ(fromQ(messages.Memo_Messages->toPlainText()),
            "Contact Number 101: the letter was not printed (Cannot print RTF file because no file name was chosen "
            "for the PDF file); its items were left as they were");

  // Tried again, the second year's letter goes into a file of its own.
  const QString second = QDir(rig->pdfs.path()).filePath("letter-2024.pdf");
  driver.expect("SaveDialog_SaveAsPDF", [second](QDialog& d) {
    d.findChild<QLineEdit*>("fileNameEdit")->setText(second);
    d.accept();
  });
  // Only the item left over is handed in, so one more letter is made.
  EXPECT_TRUE(giftaid::createPostSaleLetter(*breakdownOf({101}), 10, nullptr)) << giftaid::getLastError();
  EXPECT_NE(run("pdftotext", {"-layout", second, "-"}).find("Item 501"), std::string::npos);
  EXPECT_EQ(markedCount(), 2);
  EXPECT_EQ(copyFiles(10).size(), 2u);
  EXPECT_TRUE(QFile::exists(first)) << "each letter has its own file";
}

TEST_F(LetterTest, AStoppedServerGivesTheUploadWarningAndTheFileRowIsStillRecorded) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  // Stopped after the rig has connected, so it is the upload of the copy that fails while the
  // letter itself can still be printed.
  rig->server.stop();
  TForm_MessagesList messages;
  EXPECT_TRUE(giftaid::createPostSaleLetter(*breakdownOf({100}), 10, &messages));
  const auto files = copyFiles(10);
  ASSERT_EQ(files.size(), 1u) << "the file row is recorded";
  // The name recorded in the file row is also the name in the cache folder, so the copy can be
  // found there.
  const std::string cached = getContactAttachmentsCacheFolder() + files[0];
  // A result of 0 means that the message starts with this text; whatever follows it is left open.
  EXPECT_EQ(fromQ(messages.Memo_Messages->toPlainText()).find("WARNING: Contact Number 101 - Unable to upload letter copy image to " +
                                                              cached + " COPY NOT SAVED!"),
            0u)
      << fromQ(messages.Memo_Messages->toPlainText());
  EXPECT_EQ(messages.getMessageCount(), 1);
  EXPECT_TRUE(QFileInfo(toQ(cached)).isFile()) << "the copy stays in the cache";
  // The letter went out on paper, so its item counts as sent even though the copy did not reach
  // the server.
  EXPECT_EQ(markedCount(), 1);
  EXPECT_EQ(printed().size(), 1u);
}

TEST_F(LetterTest, TheStoredCopyReadsBackWithItsParagraphsCentringAndCharacters) {
  // Braces and backslashes are control characters in RTF, and the accent and pound sign lie
  // outside ASCII, so each needs care in both directions. The literal is split before the 5
  // because a hex escape would take that digit as part of itself.
  const std::string name = "Mr Andr\xc3\xa9 {Back\\slash} \xc2\xa3" "5";
  // The name is passed as a parameter and so needs no quoting. Both stored texts are changed,
  // since the greeting uses the name and the address block the combined one.
  DataModule_SQLServer->RunExecQuery("update addresses set calc_FullName=?, calc_NameAndAddress=? where AddressId=10",
                                     {db::Value(name), db::Value(name + ", 1 High Street, QX1 1AA")});
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  ASSERT_TRUE(giftaid::createPostSaleLetter(*breakdownOf({100}), 10, nullptr)) << giftaid::getLastError();
  const auto files = copyFiles(10);
  ASSERT_EQ(files.size(), 1u);
  QFile stored(storedPath(files[0]));
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  QTextDocument doc;
  std::string error;
  ASSERT_TRUE(richText::fromRtf(stored.readAll().toStdString(), doc, &error)) << error;
  const std::vector<Para> got = paragraphs(doc);
  // The window still holds the letter last merged, so the stored file can be compared with it
  // paragraph by paragraph.
  EXPECT_EQ(got, paragraphs(*rig->window.JvRichEdit1->document())) << "the copy is the letter";
  ASSERT_GE(got.size(), 26u);
  // This heading has two address lines, so it takes indexes 3 to 7, and after the top offset the
  // address fills 9 to 17. Reference, date and the empty paragraphs between them are 18 to 21, and
  // the greeting is at 22.
  EXPECT_EQ(got[3], (Para{"Riverside Reuse Project", true}));
  EXPECT_EQ(got[7], (Para{"Tel: 01632 960100", true}));
  EXPECT_EQ(got[9], (Para{"    " + name, false}));
  // The stored address is one line with commas; in the letter each part stands on its own line.
  EXPECT_EQ(got[10], (Para{"    1 High Street", false}));
  EXPECT_EQ(got[22], (Para{"Dear " + name + ",", false}));
  EXPECT_EQ(got[23], (Para{"  - Item 500 (item 500) sold for £12.00.", false}));
  // A quarter of 12.00 is 3.00, and a sale in June 2023 belongs to the tax year that ends on 5
  // April 2024.
  EXPECT_EQ(got[24], (Para{"Proceeds 12.00, claim 3.00, year ending 05/04/2024.", false}));
}

TEST_F(LetterTest, TheSupplierAddressProcedureGivesTheAddressOrThePlaceholder) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  exec("update addresses set CompanyName='Hollis Ltd' where AddressId=10");
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "EXEC sp_giftAid_getItemSupplierAddress @itemId=100"));
  EXPECT_EQ(ds.recordCount(), 1);
  EXPECT_EQ(ds.fieldByName("AddressId").asInteger(), 10);
  EXPECT_EQ(ds.fieldByName("ContactId").asInteger(), 10);
  EXPECT_EQ(ds.fieldByName("ContactNumber").asInteger(), 101);
  EXPECT_EQ(ds.fieldByName("title").asString(), "Ms");
  EXPECT_EQ(ds.fieldByName("FirstName").asString(), "Donor");
  EXPECT_EQ(ds.fieldByName("surname").asString(), "Number 101");
  EXPECT_EQ(ds.fieldByName("CompanyName").asString(), "Hollis Ltd");
  EXPECT_EQ(ds.fieldByName("address").asString(), "Line one\nLine two");
  EXPECT_EQ(ds.fieldByName("PostCode").asString(), "QX1 1AA");
  // The two combined texts are returned as stored and not put together from the parts: the surname
  // "Number 101" does not appear in them.
  EXPECT_EQ(ds.fieldByName("calc_FullName").asString(), "Ms Donor");
  EXPECT_EQ(ds.fieldByName("calc_NameAndAddress").asString(), "Ms Donor 101, address 10");
  // No such item, and an item whose supplier address is gone: the placeholder address.
  db.withoutKeyChecks("INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
                      "fkSupplierAddressId) VALUES (101, 501, 'Orphan', 1, 1, 1, 55)");
  // Item 999 does not exist, and item 101 was planted without key checks because address 55 does
  // not exist either. Both must still give exactly one row, so a caller need not deal with an
  // empty result.
  for (const char* item : {"999", "101"}) {
    ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, std::string("EXEC sp_giftAid_getItemSupplierAddress @itemId=") + item))
        << item;
    EXPECT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.fieldByName("AddressId").asInteger(), remoteOptions.NoAddressId) << item;
    EXPECT_EQ(ds.fieldByName("calc_NameAndAddress").asString(), "(no address)");
  }
}

TEST_F(LetterTest, TheTestLetterPrintsAndAFailedPrintIsShown) {
  giftaid::printTestLetter("Dear [donor_name], [total] + [extra_total] = [items_plus_extra_total]");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(printed().size(), 1u);
  EXPECT_NE(printed()[0].find("Dear Mr John Doe, 640.00 + 160.00 = 800.00"), std::string::npos) << printed()[0];
  // The name of the print job becomes the title of the PDF, which pdfinfo reports.
  EXPECT_NE(run("pdfinfo", {QDir(rig->pdfs.path()).filePath("Office Laser-1.pdf")}).find("Test Gift Aid Post-sale letter"),
            std::string::npos);
  EXPECT_EQ(copyCount(), 0);

  // The computer's regular printer is still "Office Laser", which is now no longer among the
  // printers.
  printerchoice::setTestPrinters({"Front Desk"}, fromQ(rig->pdfs.path()));
  giftaid::printTestLetter("Dear [donor_name]");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Unable to Print Test Letter");
  EXPECT_EQ(boxes.last().text, "Cannot print RTF file because the specified printer was not found");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().parent, nullptr);
}

// ---- the tracker's letter buttons ---------------------------------------------------------------

class TrackerLetterTest : public LetterTest {
 protected:
  // Opens the tracker and turns to the page. Called again in the same test, it also shows items
  // planted since the last time.
  void openOn(QWidget* page) {
    tracker.open(-1, -1);
    tracker.RzPageControl_GiftAid->setCurrentWidget(page);
  }
  // Presses the page's letter button, collecting the messages window's lines when it shows.
  Texts press(const char* button, bool expectMessages) {
    Texts lines;
    testsupport::ModalDriver dialogs;
    // The answer is registered only when the window is expected; afterwards nothing may be
    // pending, so a window that failed to appear is noticed.
    if (expectMessages)
      dialogs.expect("Form_MessagesList", [&lines](QDialog& d) {
        // The lines are read while the window is still open, before it is accepted.
        lines = messagesWindowLines(d);
        d.accept();
      });
    QAction* action = tracker.findChild<QAction*>(button);
    EXPECT_TRUE(action && action->isEnabled()) << button;
    // A button that is missing has already failed the expectation above; this check keeps the test
    // from using a null pointer.
    if (action) action->trigger();
    EXPECT_EQ(dialogs.pending(), 0u);
    return lines;
  }
  // The item numbers in the order of the rows, so the comparison covers the sorting of the list
  // too.
  std::vector<int> listed(const RecordListView* list) {
    std::vector<int> out;
    for (int row = 0; row < list->rowCount(); ++row) out.push_back(tracker.getRowData(list, row).itemNumber);
    return out;
  }

  TForm_GiftAid tracker;
};

TEST_F(TrackerLetterTest, AnEmptyListOrNoSelectionIsRefused) {
  openOn(tracker.TabSheet_NoLetter);
  // On an empty page nothing can be selected either, so this shows that the empty list is reported
  // ahead of the missing selection.
  EXPECT_TRUE(press("ToolButton_NoLetter_GenerateLetters", false).empty());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Empty List");
  EXPECT_EQ(boxes.last().text, "There are no items in the list");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().parent, static_cast<QWidget*>(&tracker));

  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  openOn(tracker.TabSheet_NoLetter);
  // One row is listed but not selected, which separates this refusal from the one for an empty
  // list.
  ASSERT_EQ(tracker.RzListView_NoLetter_Items->rowCount(), 1);
  press("ToolButton_NoLetter_GenerateLetters", false);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Nothing Selected");
  EXPECT_EQ(boxes.last().text,
            "No items in the list have been selected, select some or all of the items in the list and try again.");
  EXPECT_EQ(markedCount(), 0);
}

TEST_F(TrackerLetterTest, ALetterPerDonorAndTaxYearMovesTheItemsOn) {
  addSoldItem(100, 500, 10, 2, "'2023-03-01 10:00:00'", "12.00");  // 2022/23
  addSoldItem(101, 501, 10, 3, "'2023-06-01 10:00:00'", "20.00");  // 2023/24, sold again below
  addSoldItem(102, 502, 10, 4, "'2023-07-01 10:00:00'", "5.50");   // 2023/24
  addSoldItem(200, 600, 20, 4, "'2023-07-01 10:00:00'", "7.00");
  addInvoice(5, "'2023-06-20 10:00:00'");
  addLine(101, 5, "25.00");
  // Three amounts tell the sources apart: the first sale was 20.00, the later invoice's line is
  // 25.00 and the item row says 24.00. The letter must print 25.00, while the mark must store
  // 24.00 and invoice 5.
  exec("update items set LastInvoiceId=5, LastInvoiceDate='2023-06-20 10:00:00', LastInvoiceSalePrice=24.00 where "
       "ItemId=101");
  openOn(tracker.TabSheet_NoLetter);
  tracker.RzListView_NoLetter_Items->selectAll();
  EXPECT_TRUE(press("ToolButton_NoLetter_GenerateLetters", false).empty());

  // Three letters: donor 101's two years oldest first, then donor 202.
  const Texts letters = printed();
  // The letters come out in the order of the jobs, so the index also checks the order of donors
  // and years.
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_NE(letters[0].find("Item 500 (item 500) sold for £12.00."), std::string::npos) << letters[0];
  EXPECT_EQ(letters[0].find("Item 501"), std::string::npos);
  EXPECT_NE(letters[0].find("Proceeds 12.00, claim 3.00, year ending 05/04/2023."), std::string::npos);
  EXPECT_NE(letters[0].find("Donor Ref: 101"), std::string::npos);
  EXPECT_NE(letters[1].find("Item 501 (item 501) sold for £25.00."), std::string::npos) << "the later invoice's line";
  EXPECT_NE(letters[1].find("Item 502 (item 502) sold for £5.50."), std::string::npos);
  // 25.00 + 5.50 = 30.50, and a quarter of it is 7.625. The letter gives 7.62: the half penny does
  // not go up here, unlike in the B1 line of the claim summary.
  EXPECT_NE(letters[1].find("Proceeds 30.50, claim 7.62, year ending 05/04/2024."), std::string::npos) << letters[1];
  EXPECT_NE(letters[2].find("Donor Ref: 202"), std::string::npos);
  EXPECT_NE(letters[2].find("Riverside Reuse Project"), std::string::npos);
  EXPECT_NE(run("pdfinfo", {QDir(rig->pdfs.path()).filePath("Office Laser-1.pdf")}).find("Gift Aid Post-sale letter for donor 101"),
            std::string::npos);

  // Each item marked with today's date and its row's sale.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ItemNumber, fkGiftAidStatusId, GiftAidPostSaleLetterSent, GiftAidPostLetterDate, "
          "GiftAidLetterSalePrice, GiftAidLetterSaleInvoiceID from items where system=0 order by ItemNumber"));
  // Item number, price and invoice as the mark should store them. Both come from the item's last
  // sale, so 501 has invoice 5 and not the 3 of its first sale.
  const std::vector<std::tuple<int, std::string, int>> want = {{500, "12.00", 2}, {501, "24.00", 5}, {502, "5.50", 4},
                                                               {600, "7.00", 4}};
  for (const auto& [itemNumber, price, invoiceId] : want) {
    ASSERT_FALSE(ds.eof());
    EXPECT_EQ(ds.fieldByName("ItemNumber").asInteger(), itemNumber);
    EXPECT_EQ(ds.fieldByName("fkGiftAidStatusId").asInteger(), 3) << itemNumber;
    EXPECT_TRUE(ds.fieldByName("GiftAidPostSaleLetterSent").asBoolean()) << itemNumber;
    // Only the day of the letter is stored, with midnight as its time.
    EXPECT_EQ(dateTimeToSqlText(ds.fieldByName("GiftAidPostLetterDate").asDateTime()),
              dateToSqlText(DateTime::now()) + " 00:00:00");
    EXPECT_EQ(formatCurrency(ds.fieldByName("GiftAidLetterSalePrice").asCurrency(), false), price) << itemNumber;
    EXPECT_EQ(ds.fieldByName("GiftAidLetterSaleInvoiceID").asInteger(), invoiceId) << itemNumber;
    ds.next();
  }

  // One copy per letter, a document of its donor with one file in the server's storage.
  const auto files = copyFiles(10);
  // Contact 10 has one copy for each of its two tax years and contact 20 has one, which makes the
  // three documents counted below.
  ASSERT_EQ(files.size(), 2u);
  for (const std::string& file : files) {
    EXPECT_TRUE(file.starts_with("Contact_10_") && file.ends_with(".rtf")) << file;
    EXPECT_TRUE(QFile::exists(storedPath(file))) << file;
  }
  EXPECT_EQ(copyFiles(20).size(), 1u);
  DataSet docs;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      docs, "select a.ItemId, a.IsDropSheet, a.DropSheetDate, a.DocDate, a.FilesCount, f.FileTitle, f.SourceFilename, "
            "f.FileSortOrder from attachments a inner join AttachmentFiles f on f.fkAttachmentId=a.AttachmentId"));
  EXPECT_EQ(docs.recordCount(), 3);
  for (; !docs.eof(); docs.next()) {
    // The copy belongs to the contact and not to an item, so the item id is -1; the drop sheet
    // date is likewise just the 1980 placeholder.
    EXPECT_EQ(docs.fieldByName("ItemId").asInteger(), -1);
    EXPECT_FALSE(docs.fieldByName("IsDropSheet").asBoolean());
    EXPECT_EQ(dateToSqlText(docs.fieldByName("DropSheetDate").asDateTime()), "1980-01-01");
    EXPECT_EQ(dateToSqlText(docs.fieldByName("DocDate").asDateTime()), dateToSqlText(DateTime::now()));
    EXPECT_EQ(docs.fieldByName("FilesCount").asInteger(), 1);
    EXPECT_EQ(docs.fieldByName("FileTitle").asString(), "Page 1");
    EXPECT_EQ(docs.fieldByName("SourceFilename").asString(), "");
    EXPECT_EQ(docs.fieldByName("FileSortOrder").asInteger(), 1);
  }

  // The list was reloaded: the items moved on to the next stage.
  EXPECT_EQ(tracker.RzListView_NoLetter_Items->rowCount(), 0);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Waiting);
  EXPECT_EQ(listed(tracker.RzListView_Waiting_Items), (std::vector<int>{500, 501, 502, 600}));
}

TEST_F(TrackerLetterTest, AFailingDonorIsListedAndTheNextDonorIsStillServed) {
  addSoldItem(100, 500, 10, 2, "'2023-06-01 10:00:00'", "12.00");
  addSoldItem(200, 600, 20, 2, "'2023-06-01 10:00:00'", "7.00");
  // Only donor 101 loses the post code; donor 202 keeps a full address and comes later in the run.
  exec("update addresses set PostCode='' where AddressId=10");
  openOn(tracker.TabSheet_NoLetter);
  tracker.RzListView_NoLetter_Items->selectAll();
  // The window starts with a general line, followed by the reason the letter code left behind. The
  // two spaces that end the reason in the error text do not appear in the line read here.
  EXPECT_EQ(press("ToolButton_NoLetter_GenerateLetters", true),
            (Texts{"One or more letters could not be created...",
                   "Contact Number 101 primary address does not meet gift aid requirements: POST CODE, Post code IS "
                   "required for gift aid donors."}));
  EXPECT_EQ(itemNumbers("select ItemNumber from items where GiftAidPostSaleLetterSent=1"), (std::vector<int>{600}));
  EXPECT_EQ(printed().size(), 1u);
  // The list is read again even though one donor failed, so item 600 is gone and 500 remains for
  // another try.
  EXPECT_EQ(listed(tracker.RzListView_NoLetter_Items), (std::vector<int>{500}));
  EXPECT_EQ(tracker.RzListView_NoLetter_Items->selectedCount(), 0) << "reloaded without its selection";
}

TEST_F(TrackerLetterTest, AReplacementLetterDatesTheItemsAnew) {
  const Sale sale{2, "'2023-06-01 10:00:00'", "12.00"};
  addInvoice(2, sale.date);
  // The two letters have different ages, so the dates read back below cannot be taken for one
  // another.
  addItem(PlantedItem(100, 500).status(3).firstSale(sale).lastSale(sale).letter(daysAgo(5)));
  addItem(PlantedItem(101, 501).status(3).firstSale(sale).lastSale(sale).letter(daysAgo(6)));
  addLine(100, 2, "12.00");
  addLine(101, 2, "12.00");
  openOn(tracker.TabSheet_Waiting);
  ASSERT_EQ(tracker.RzListView_Waiting_Items->rowCount(), 2);
  // The row is looked up by the item's id, so the test does not depend on the order of the list.
  tracker.RzListView_Waiting_Items->setRowSelected(tracker.RzListView_Waiting_Items->rowOfKey(100), true);
  EXPECT_TRUE(press("ToolButton_Waiting_GenerateReplacementLetters", false).empty());
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select GiftAidPostLetterDate from items where system=0 order by ItemNumber"));
  EXPECT_EQ(dateToSqlText(ds.fieldByName("GiftAidPostLetterDate").asDateTime()), dateToSqlText(DateTime::now()));
  ds.next();
  EXPECT_EQ(dateToSqlText(ds.fieldByName("GiftAidPostLetterDate").asDateTime()),
            dateToSqlText(DateTime::fromQDate(QDate::currentDate().addDays(-6))))
      << "the item not selected keeps its letter";
  EXPECT_EQ(printed().size(), 1u);
  EXPECT_EQ(copyFiles(10).size(), 1u);
  // A replacement changes the letter's date but not the stage, so both items remain on the Waiting
  // page.
  EXPECT_EQ(tracker.RzListView_Waiting_Items->rowCount(), 2);
}

}  // namespace

namespace {

// The demo organisation's Letter Not Sent page: its wording and its donors make letters
// without a problem.
TEST(DemoLetters, TheDemoItemsWithoutALetterGetTheirLetters) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  testsupport::MessageBoxRecorder boxes;
  // The wording of the letters comes from the demo database's options, so they have to be loaded
  // before a letter is made.
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  LetterRig rig;
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_NoLetter);
  // Counted before the button is pressed, because the demo already has items waiting; the check
  // below expects exactly the listed items on top of these.
  const int waiting = number("select count(*) from items where fkGiftAidStatusId=3 and fkGiftAidBatchId=1");
  const int items = tracker.RzListView_NoLetter_Items->rowCount();
  ASSERT_GT(items, 0);
  tracker.RzListView_NoLetter_Items->selectAll();
  testsupport::ModalDriver dialogs;  // a messages window would fail the test
  tracker.findChild<QAction*>("ToolButton_NoLetter_GenerateLetters")->trigger();
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(tracker.RzListView_NoLetter_Items->rowCount(), 0);
  EXPECT_EQ(number("select count(*) from items where fkGiftAidStatusId=3 and fkGiftAidBatchId=1"), waiting + items);
  const Texts letters = rig.printed();
  ASSERT_FALSE(letters.empty());
  for (const std::string& letter : letters) {
    EXPECT_NE(letter.find("Riverside Reuse Project"), std::string::npos) << letter;
    EXPECT_NE(letter.find("Total proceeds: £"), std::string::npos) << letter;
    // The look for a single bracket covers any tag the demo wording may use, without naming them
    // here.
    EXPECT_EQ(letter.find("["), std::string::npos) << "every tag replaced: " << letter;
  }
  // One copy for each letter printed, over all donors.
  EXPECT_EQ(copyCount(), static_cast<int>(letters.size()));
}

}  // namespace
