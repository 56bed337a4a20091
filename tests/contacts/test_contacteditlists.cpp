// The contact editor's account tabs on the demo database, on a contact planted for each test
// (9000, id 900, addresses 900 and 901 named "Pat Donor, n Test Street"): the credit account with
// its running balance, deletes, print and the registered credit editor; the donations with their
// sale and claim texts, the Gift Aid status change, the donor switch, Create Drop and the editors
// they open; the invoices, payments and drops lists, the payment actions and the CSV exports.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactedit.h"
#include "core/localoptions.h"
#include "drops/dropeditor.h"
#include "giftaid/giftaidtracker.h"
#include "invoices/invoiceeditor.h"
#include "platform/printerchoice.h"
#include "support/listlines.h"
#include "support/tracecounter.h"
#include "till/tillfixture.h"
#include "till/transactionedit.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"

namespace {

using testsupport::click;
using testsupport::columnTexts;
using tillTest::number;

// Plants a contact with raw inserts, opens the contact editor on it and reads back list cells,
// labels, table rows, printed pages and exported files. ContactListsTest holds the editor and the
// shared planting helpers; the printing, donation and account fixtures extend it with what their
// tabs need. Loading already fills the credit list, while the other lists are filled when show()
// brings up their tab, so rows planted later need a refresh or another show(). Dialog handlers and
// box answers are queued before the click that uses them.
constexpr int kContact = 900;  // number 9000
// The same number as the contact, but in another table: in the SQL below fkContactId=900 means the
// contact, and fkSupplierAddressId=900 or fkAddressId=900 this address.
constexpr int kHome = 900;     // its first address
constexpr int kSecond = 901;

std::string text(const QLabel* label) { return fromQ(label->text()); }
QColor colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

std::vector<std::string> rowTexts(const RecordListView* list, int row) {
  std::vector<std::string> out;
  for (int c = 0; c < list->columnCount(); ++c) out.push_back(fromQ(list->text(row, c)));
  return out;
}

// The clearing comes first because setRowSelected adds to what is selected; without it rows from
// an earlier step would be included.
void selectRows(RecordListView* list, std::initializer_list<int> rows) {
  list->clearSelection();
  for (int row : rows) list->setRowSelected(row, true);
}

// The row is made current first, as a real double click would do, because a handler may look at
// the selection and not at the index it is given.
void doubleClick(RecordListView* list, int row) {
  list->setCurrentRow(row);
  emit list->doubleClicked(list->model()->index(row, 0));
}

class ContactListsTest : public tillTest::TillTest {
 protected:
  void TearDown() override {
    editor.reset();
    // The opener is a static setting shared by every editor. Left in place, a lambda from one test
    // would reach the next one while holding references to locals that are gone.
    TForm_ContactEdit::setCreditTransactionEditorOpener({});
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  // The contact with that many addresses, 900 upwards in its order.
  void plantContact(int addresses = 1, const std::string& declared = "1980-01-01") {
    exec("insert into contacts (ContactId, ContactNumber, GiftAidDeclarationDate) values (900, 9000, '" + declared +
         "')");
    for (int i = 0; i < addresses; ++i) {
      // For i = 1 this gives address 901 with SortOrder 2 and '2 Test Street'. The calc_ columns
      // are written by hand, since a raw insert passes by the code that would fill them.
      const std::string n = std::to_string(i + 1);
      exec(
          "insert into addresses (AddressId, fkContactId, SortOrder, FirstName, surname, address, PostCode, "
          "calc_FullName, calc_NameAndAddress) values (" +
          std::to_string(kHome + i) + ", 900, " + n + ", 'Pat', 'Donor', '" + n +
          " Test Street', 'QZ9 9ZZ', 'Pat Donor', 'Pat Donor, " + n + " Test Street')");
    }
  }
  // The amounts are pasted into the SQL unquoted, so they must be plain numbers such as "10.50".
  // Description and date are quoted but not escaped, so they can't contain an apostrophe.
  void credit(int id, const std::string& date, const std::string& in, const std::string& out,
              const std::string& description = "Row") {
    exec(
        "insert into CreditTransactions (CreditTransactionId, fkContactId, TransactionDate, TransactionDescription, "
        "InAmount, OutAmount) values (" +
        std::to_string(id) + ", 900, '" + date + "', '" + description + "', " + in + ", " + out + ")");
  }
  TForm_ContactEdit& open() {
    editor = std::make_unique<TForm_ContactEdit>();
    EXPECT_TRUE(editor->loadContact(kContact));
    return *editor;
  }
  // Shows the tab, which fills its list.
  void show(QWidget* tab) { editor->PageControl1->setCurrentWidget(tab); }
  // Reads the balance column of the contact's row and not a label, so a test can tell a stored
  // balance from a displayed one. Both use the currency format, for example -£13.50, and compare
  // as text.
  std::string storedCredit() {
    DataSet ds;
    EXPECT_TRUE(mainDatabase().selectRow(ds, "select calc_CreditBalance from contacts where ContactId=900"));
    return formatCurrency(ds.field(0).asCurrency(), true);
  }
  // The operator-denied dialog cancelled, and its "Access Denied" message.
  void expectDenied() {
    // Queues two handlers in order: the cancelled dialog, then the message that follows it. It
    // must be called before the click, and once for each click that is refused.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
      click(d, "SpeedButton_OK");
    });
  }

  std::unique_ptr<TForm_ContactEdit> editor;
};

// ---- Credit ----

TEST_F(ContactListsTest, TheCreditListRunsItsBalanceAndTotals) {
  plantContact();
  credit(910, "2024-02-01", "20", "0", "Opening");
  // Two rows of one day, inserted the other way round: they keep their id order.
  credit(905, "2024-03-01", "10.50", "0", "Sofa returned");
  // The balance runs in list order, not in insert order: 20.00, less 4 is 16.00, plus 10.50 is
  // 26.50, unchanged by the note, less 40 is -13.50.
  credit(903, "2024-03-01", "0", "4", "Chair");
  credit(920, "2024-03-05", "0", "0", "Note only");
  credit(915, "2024-04-01", "0", "40", "Wardrobe");
  // A row of contact 3: if the query missed its contact filter, Total In would be 129.50 and not
  // 30.50.
  exec("insert into CreditTransactions (fkContactId, TransactionDate, InAmount) values (3, '2024-01-01', 99)");
  TForm_ContactEdit& e = open();
  const RecordListView* list = e.RzListView_CreditTransactions;
  ASSERT_EQ(list->rowCount(), 5);
  // An amount of zero shows as an empty cell, while the balance column has a value on every line.
  // The last column is the row's id, which also reveals the order of rows from the same day.
  EXPECT_EQ(rowTexts(list, 0), (std::vector<std::string>{"2024-02-01", "Opening", "£20.00", "", "£20.00", "910"}));
  EXPECT_EQ(rowTexts(list, 1), (std::vector<std::string>{"2024-03-01", "Chair", "", "£4.00", "£16.00", "903"}));
  EXPECT_EQ(rowTexts(list, 2),
            (std::vector<std::string>{"2024-03-01", "Sofa returned", "£10.50", "", "£26.50", "905"}));
  EXPECT_EQ(rowTexts(list, 3), (std::vector<std::string>{"2024-03-05", "Note only", "", "", "£26.50", "920"}));
  EXPECT_EQ(rowTexts(list, 4), (std::vector<std::string>{"2024-04-01", "Wardrobe", "", "£40.00", "-£13.50", "915"}));
  EXPECT_EQ(text(e.Label_Credit_TotalIn), "Total In: £30.50");
  EXPECT_EQ(text(e.Label_Credit_TotalOut), "Total Out: £44.00");
  EXPECT_EQ(text(e.Label_Credit_Balance), "Balance: -£13.50");
  EXPECT_EQ(colour(e.Label_Credit_Balance), QColor(Qt::red));
  // The stored balance and the panel follow the rows.
  EXPECT_EQ(storedCredit(), "-£13.50");
  EXPECT_EQ(text(e.Panel_CreditSummary), "Credit Balance: -£13.50");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactListsTest, DeletingACreditRowAsksThenStoresTheNewBalance) {
  plantContact();
  credit(930, "2024-05-01", "5", "0");
  TForm_ContactEdit& e = open();
  ASSERT_EQ(e.RzListView_CreditTransactions->rowCount(), 1);
  // Nothing selected, then No: nothing happens.
  click(e, "ToolButton_DeleteCreditTransaction");
  // With no row selected the click must not even reach the question.
  EXPECT_TRUE(boxes.empty());
  e.RzListView_CreditTransactions->setCurrentRow(0);
  boxes.answerNext(MsgNo);
  click(e, "ToolButton_DeleteCreditTransaction");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this transaction?");
  EXPECT_EQ(number("select count(*) from CreditTransactions where fkContactId=900"), 1);

  // The row is still selected after the No, so this click asks about the same transaction.
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_DeleteCreditTransaction");
  EXPECT_EQ(number("select count(*) from CreditTransactions where fkContactId=900"), 0);
  EXPECT_EQ(e.RzListView_CreditTransactions->rowCount(), 0);
  EXPECT_EQ(text(e.Label_Credit_TotalIn), "Total In: £0.00");
  EXPECT_EQ(text(e.Label_Credit_TotalOut), "Total Out: £0.00");
  // An empty list has to write its zero: were the balance stored only when rows exist, the 5.00 of
  // the deleted row would stay on the contact. The label is black at zero, and red below it.
  EXPECT_EQ(text(e.Label_Credit_Balance), "Balance: £0.00");
  EXPECT_EQ(colour(e.Label_Credit_Balance), QColor(Qt::black));
  EXPECT_EQ(storedCredit(), "£0.00");
  EXPECT_EQ(text(e.Panel_CreditSummary), "Credit Balance: £0.00");
  // Exactly one line is logged, although the button was clicked three times, and it names the
  // contact by number, 9000, not by id.
  EXPECT_EQ(output.boldLines, std::vector<std::string>{"Deleted credit transaction under contact 9000"});
}

TEST_F(ContactListsTest, ARefusedCreditDeleteKeepsTheRowAndTheStoredBalance) {
  plantContact();
  credit(931, "2024-05-01", "5", "0");
  credit(932, "2024-05-02", "2", "0");
  TForm_ContactEdit& e = open();
  ASSERT_EQ(storedCredit(), "£7.00");
  db.refuseStatements("CreditTransactions", "DELETE");
  e.RzListView_CreditTransactions->setCurrentRow(1);
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_DeleteCreditTransaction");
  // Two boxes: the confirmation answered with Yes, then the error from the refused DELETE.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Cannot Delete Credit Transaction");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(number("select count(*) from CreditTransactions where fkContactId=900"), 2);
  EXPECT_EQ(storedCredit(), "£7.00");
  EXPECT_EQ(e.RzListView_CreditTransactions->rowCount(), 2);
  // The log line is expected only for a delete that went through, so a refused one must leave the
  // log empty.
  EXPECT_TRUE(output.boldLines.empty());
}

TEST_F(ContactListsTest, TheRegisteredCreditEditorAddsAndEditsRows) {
  plantContact();
  credit(940, "2024-05-01", "5", "0", "First");
  // Unregistered: New and Edit are disabled and the double click does nothing.
  TForm_ContactEdit::setCreditTransactionEditorOpener({});
  {
    // This form is built while no opener is registered. Deleting needs no editor, so its button
    // stays enabled.
    TForm_ContactEdit& e = open();
    EXPECT_FALSE(e.ToolButton_NewCreditTransaction->isEnabled());
    EXPECT_FALSE(e.ToolButton_EditCreditTransaction->isEnabled());
    EXPECT_TRUE(e.ToolButton_DeleteCreditTransaction->isEnabled());
    doubleClick(e.RzListView_CreditTransactions, 0);
    EXPECT_TRUE(boxes.empty());
  }

  struct Call {
    QWidget* owner;
    int contactId;
    int id;
  };
  std::vector<Call> calls;
  bool save = true;
  // Stands in for the editor window. It is given the contact and a row id, with -1 for a new row,
  // and answers whether something was saved; only true makes the contact editor read its rows
  // again.
  TForm_ContactEdit::setCreditTransactionEditorOpener([&](QWidget* owner, int contactId, int id) {
    calls.push_back({owner, contactId, id});
    // Leaves before any write, as a cancelled window would.
    if (!save) return false;
    if (id == -1)
      exec(
          "insert into CreditTransactions (fkContactId, TransactionDate, TransactionDescription, InAmount) values "
          "(900, '2024-06-01', 'Added', 3)");
    else
      exec("update CreditTransactions set OutAmount=1 where CreditTransactionId=" + std::to_string(id));
    return true;
  });
  // Opened after the registration, so New and Edit are checked on a form that had an opener from
  // the start.
  TForm_ContactEdit& e = open();
  EXPECT_TRUE(e.ToolButton_NewCreditTransaction->isEnabled());
  e.RzListView_CreditTransactions->setCurrentRow(0);
  click(e, "ToolButton_NewCreditTransaction");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].owner, &e);
  EXPECT_EQ(calls[0].contactId, kContact);
  EXPECT_EQ(calls[0].id, -1);
  const RecordListView* list = e.RzListView_CreditTransactions;
  EXPECT_EQ(columnTexts(list, 1), (std::vector<std::string>{"First", "Added"}));
  EXPECT_TRUE(list->isRowSelected(0)) << "the refill keeps the selection";
  // 5.00 from the first row and 3.00 from the added one. The stored balance must follow the
  // opener's true without a refresh click.
  EXPECT_EQ(storedCredit(), "£8.00");
  EXPECT_EQ(text(e.Panel_CreditSummary), "Credit Balance: £8.00");

  doubleClick(e.RzListView_CreditTransactions, 0);
  ASSERT_EQ(calls.size(), 2u);
  // A double click on a row passes that row's id, not -1. The opener then sets its Out amount to
  // 1, which takes the balance from 8.00 to 7.00.
  EXPECT_EQ(calls[1].id, 940);
  EXPECT_EQ(rowTexts(list, 0)[3], "£1.00");
  EXPECT_EQ(text(e.Label_Credit_Balance), "Balance: £7.00");

  // Not saved: nothing is read again.
  save = false;
  // The text is changed behind the form: if the list were read again despite the false answer,
  // "Changed elsewhere" would appear in the row.
  exec("update CreditTransactions set TransactionDescription='Changed elsewhere' where CreditTransactionId=940");
  click(e, "ToolButton_EditCreditTransaction");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(rowTexts(list, 0)[1], "First");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ContactListsTest, EveryCreditActionNeedsTheCreditRight) {
  plantContact();
  credit(950, "2024-05-01", "5", "0");
  int opened = 0;
  // An opener is registered even though it must not be called: without one New and Edit would be
  // disabled, and the clicks would never get as far as the right.
  TForm_ContactEdit::setCreditTransactionEditorOpener([&](QWidget*, int, int) {
    ++opened;
    return true;
  });
  loginWithout(OperatorRight::AllowEditContactCredit);
  TForm_ContactEdit& e = open();
  // A selected row makes sure that Edit and Delete stop at the missing right and not at the
  // missing selection.
  e.RzListView_CreditTransactions->setCurrentRow(0);
  for (const char* button :
       {"ToolButton_NewCreditTransaction", "ToolButton_EditCreditTransaction", "ToolButton_DeleteCreditTransaction"}) {
    SCOPED_TRACE(button);
    expectDenied();
    click(e, button);
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(boxes.empty()) << "no question";
  EXPECT_EQ(number("select count(*) from CreditTransactions where fkContactId=900"), 1);
}

class ContactListsPrinting : public ContactListsTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first, so the printer options below are applied on top of what it
    // prepares.
    ContactListsTest::SetUp();
    // Two test printers that write PDF files into the temporary folder, named after the printer
    // and a running number, as in Office-1.pdf. The file name therefore tells which printer was
    // used.
    printerchoice::setTestPrinters({"Office", "Receipts"}, fromQ(pages.path()));
    localOptions.regularPrinterName = "Office";
    // No asking, or a print dialog that no handler expects would come up in the middle of the
    // click.
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    localOptions.EPOS.receiptPrinterName = "Receipts";
  }
  void TearDown() override {
    // Taken back before the base teardown, so that later tests don't print into a folder that is
    // removed with this fixture.
    printerchoice::setTestPrinters({}, "");
    ContactListsTest::TearDown();
  }
  // pdftotext's words of a printed file: each page's width and its words with their left edges.
  struct Word {
    double left;
    double top;
    std::string text;
  };
  struct Page {
    double width = 0;
    std::vector<Word> words;
    std::string text;
  };
  std::vector<Page> readPages(const QString& file) {
    QProcess p;
    // With -bbox pdftotext writes a page element with its width and a word element with its
    // coordinates for each word; the last "-" sends this to standard output. If the program can't
    // be started, the wait fails the test and the result is empty.
    p.start("pdftotext", {"-bbox", file, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<Page> out;
    static const QRegularExpression page(R"re(<page width="([0-9.]+)")re");
    // Only the left and top edges are captured; [^>]* passes over the other attributes. The text
    // ends at the next "<".
    static const QRegularExpression word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    for (const QString& chunk : html.split("</page>")) {
      const auto head = page.match(chunk);
      // Whatever follows the last closing page tag has no page element and is skipped, so it
      // doesn't count as a page.
      if (!head.hasMatch()) continue;
      Page pg;
      pg.width = head.captured(1).toDouble();
      for (auto it = word.globalMatch(chunk); it.hasNext();) {
        const auto m = it.next();
        pg.words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), fromQ(m.captured(3))});
        // Each word is followed by a space, which lets a search end at a word boundary: "Page 1 "
        // doesn't match "Page 10 ".
        pg.text += fromQ(m.captured(3)) + " ";
      }
      out.push_back(pg);
    }
    return out;
  }
  // Removed with its files when the fixture object is destroyed, which is after TearDown.
  QTemporaryDir pages;
};

TEST_F(ContactListsPrinting, TheCreditListPrintsSixEvenColumnsWithTitleAndPageNumbers) {
  plantContact();
  TForm_ContactEdit& e = open();
  click(e, "ToolButton_PrintCreditTransactionsList");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Nothing to Print");
  EXPECT_EQ(boxes.last().text, "There is no data to print");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // No file may be left by the refused print. It also means that the real print further down is
  // the first one and gets the name Office-1.pdf.
  EXPECT_FALSE(QFile::exists(pages.filePath("Office-1.pdf")));
  boxes.clear();

  // Enough rows for a second page; the first with a cell in every column.
  credit(960, "2024-01-01", "2", "1", "First");
  // The number is joined to "Line" without a space, so each description is a single word in the
  // PDF. The date is later than that of row 960, which keeps 960 at the top of the first page.
  for (int i = 0; i < 110; ++i) credit(1000 + i, "2024-02-01", "1", "0", "Line" + std::to_string(i));
  // The rows were inserted while the form was open, so the list has to be read again before it can
  // print them.
  click(e, "ToolButton_RefreshCreditTransactionsList");
  click(e, "ToolButton_PrintCreditTransactionsList");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  const std::vector<Page> printed = readPages(pages.filePath("Office-1.pdf"));
  ASSERT_GE(printed.size(), 2u);
  for (size_t i = 0; i < printed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(printed[i].text.find("Credit Transactions for Contact 900 "), std::string::npos) << "the id, not 9000";
    EXPECT_NE(printed[i].text.find("Page " + std::to_string(i + 1) + " "), std::string::npos);
  }
  for (const char* heading : {"Date", "Description", "In", "Out", "Balance", "Ident"})
    EXPECT_NE(printed[0].text.find(std::string(" ") + heading + " "), std::string::npos) << heading;
  // The first row's six cells start 16 per cent of the printable width apart.
  double rowTop = -1;
  // Only row 960 has this date, so the word marks its line and no other.
  for (const Word& w : printed[0].words)
    if (w.text == "2024-01-01") rowTop = w.top;
  std::vector<double> lefts;
  // Words whose tops differ by less than one unit count as the same line; small differences
  // between cells don't matter.
  for (const Word& w : printed[0].words)
    if (std::abs(w.top - rowTop) < 1.0) lefts.push_back(w.left);
  std::sort(lefts.begin(), lefts.end());
  // Each cell of this row is one word: date, "First", in, out, balance and id. A description with
  // a space would give seven.
  ASSERT_EQ(lefts.size(), 6u);
  // The columns are measured against 95 per cent of the page width. On a page 600 points wide that
  // is 570, so neighbouring cells start about 91.2 points apart, and the tolerance of 0.004 allows
  // about 2.3 points.
  const double printable = printed[0].width * 0.95;
  for (size_t i = 1; i < lefts.size(); ++i) EXPECT_NEAR((lefts[i] - lefts[i - 1]) / printable, 0.16, 0.004) << i;
}

TEST_F(ContactListsPrinting, AReceiptPrintsOnTheReceiptPrinter) {
  plantContact();
  // The payment is booked on invoice 1, from the demo data; the transaction belongs to the contact
  // only through address 900.
  exec(
      "insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId) values (9901, "
      "'2024-06-01 10:00:00', 2, 900)");
  const int transId = number("select TransId from transactions where TransNumber=9901");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (1, 1, 4, " +
       std::to_string(transId) + ")");
  TForm_ContactEdit& e = open();
  show(e.TabSheet_PaymentTransactions);
  click(e, "ToolButton_PrintTransactionReceipt");  // nothing selected
  // Without a selected row nothing may be printed, and the receipt below must be the first file of
  // its printer.
  EXPECT_FALSE(QFile::exists(pages.filePath("Receipts-1.pdf")));
  e.RzListView_PaymentTransactions->setCurrentRow(0);
  click(e, "ToolButton_PrintTransactionReceipt");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  const std::vector<Page> printed = readPages(pages.filePath("Receipts-1.pdf"));
  // An ASSERT, because the next line reads printed[0].
  ASSERT_FALSE(printed.empty());
  EXPECT_NE(printed[0].text.find("9901"), std::string::npos) << printed[0].text;
  // A receipt must not end up on the regular printer, which is set up and ready in this fixture.
  EXPECT_FALSE(QFile::exists(pages.filePath("Office-1.pdf")));
}

// ---- Donations ----

class DonationsTest : public ContactListsTest {
 protected:
  // An item of the contact's first address, unsold and unclaimed unless told.
  void item(int id, const std::string& added, const std::string& extra = "", const std::string& values = "") {
    // The item number is the id plus 9000, so item 901 has number 9901. Extra columns and their
    // values are pasted in after DateAdded: both strings start with a comma and must list the same
    // number of entries.
    exec(
        "insert into items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
        "fkSupplierAddressId, DateAdded" +
        extra + ") values (" + std::to_string(id) + ", " + std::to_string(id + 9000) + ", 'Donated " +
        std::to_string(id) + "', 1, 1, 1, 900, '" + added + "'" + values + ")");
  }
  int giftAidStatus(int itemId) {
    return number("select fkGiftAidStatusId from items where ItemId=" + std::to_string(itemId));
  }
};

TEST_F(DonationsTest, TheListShowsSalesAndClaimsWithDashesForNone) {
  plantContact();
  exec(
      "insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (50, 7, "
      "'2024-05-01')");
  exec(
      "insert into GiftAidBatchedItems (fkBatchId, fkDonorAddressId, ItemNumber, DateSold) values (50, 900, 9903, "
      "'2024-04-20')");
  // This item of the batch belongs to another contact's address. Its sale on 2 April widens the
  // range in the claim text to 2024-04-02 - 2024-04-20, which shows that the dates cover the whole
  // batch and not just this donor.
  exec(
      "insert into GiftAidBatchedItems (fkBatchId, fkDonorAddressId, ItemNumber, DateSold) values (50, 4, 1000, "
      "'2024-04-02')");
  item(901, "2024-03-01");                                                                         // never sold
  item(902, "2024-03-02", ", FirstInvoiceDate, LastInvoiceDate", ", '2024-05-03', '2024-05-03'");  // sold for £0.00
  // The first and last sale differ in date and price, so swapped columns would be noticed. Batch
  // id 50 has number 7, which keeps the two apart in the checks below.
  item(903, "2024-03-03",
       ", FirstInvoiceDate, FirstInvoiceSalePrice, LastInvoiceDate, LastInvoiceSalePrice, fkGiftAidStatusId, "
       "fkGiftAidBatchId",
       ", '2024-04-01', 12.5, '2024-04-20', 15, 6, 50");
  exec(
      "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId) "
      "values (9990, 'Someone else', 1, 1, 1, 4)");
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Donations);
  const RecordListView* list = e.RzListView_Donations;
  ASSERT_EQ(list->rowCount(), 3);
  // The status names are read from the tables, so the expected rows don't depend on how the demo
  // data words them.
  DataSet names;
  ASSERT_TRUE(mainDatabase().selectRow(names,
                                       "select (select ItemStatusName from ItemStatus where ItemStatusId=1), "
                                       "(select GiftAidStatusDescription from GiftAidStatus where "
                                       "GiftAidStatusId=1)"));
  const std::string itemStatus = names.field(0).asString();
  const std::string notGiftAid = names.field(1).asString();
  // Newest first.
  EXPECT_EQ(rowTexts(list, 0),
            (std::vector<std::string>{"9903", "Donated 903", "2024-03-03", itemStatus, "£12.50", "2024-04-01", "£15.00",
                                      "2024-04-20", "Batch 7 (2024-04-02 - 2024-04-20)", "Claimed",
                                      "Pat Donor, 1 Test Street", "903"}));
  EXPECT_EQ(rowTexts(list, 1),
            (std::vector<std::string>{"9902", "Donated 902", "2024-03-02", itemStatus, "-", "2024-05-03", "-",
                                      "2024-05-03", "-", notGiftAid, "Pat Donor, 1 Test Street", "902"}));
  EXPECT_EQ(rowTexts(list, 2), (std::vector<std::string>{"9901", "Donated 901", "2024-03-01", itemStatus, "-", "-", "-",
                                                         "-", "-", notGiftAid, "Pat Donor, 1 Test Street", "901"}));
  // The payload of a row is the batch number, 7, and not the batch id, 50. An item without a batch
  // carries -1.
  EXPECT_EQ(list->payload(0), 7);
  EXPECT_EQ(list->payload(2), -1);
  EXPECT_EQ(text(e.Label_DonationsCount), "3 donated/supplied item(s)");

  // View Batch: none selected, an unclaimed item, a claimed one.
  e.ViewBatch1->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Item Selected");
  EXPECT_EQ(boxes.last().text, "No item is selected.");
  e.RzListView_Donations->setCurrentRow(2);
  // Row 2 is item 901, which has no batch: being selected isn't enough, the item must also have
  // been claimed.
  e.ViewBatch1->trigger();
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Not Claimed");
  EXPECT_EQ(boxes.last().text, "The selected item has not been claimed.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  e.RzListView_Donations->setCurrentRow(0);
  int batchShown = 0;
  bool onClaims = false;
  driver.expect("Form_GiftAid", [&](QDialog& d) {
    auto& tracker = static_cast<TForm_GiftAid&>(d);
    EXPECT_EQ(d.parentWidget(), &e);
    // Read inside the handler, while the tracker still exists. The window must come up on its
    // claims page with this batch already selected.
    onClaims = tracker.RzPageControl_GiftAid->currentWidget() == tracker.TabSheet_Claims;
    batchShown = tracker.getSelectedBatchId();
  });
  e.ViewBatch1->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(onClaims);
  EXPECT_EQ(batchShown, 50);
  // Still the two boxes from before, so the claimed item raised no message.
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(DonationsTest, AStatusChangeWritesEachSelectedItemOnceAndKeepsTheSelection) {
  plantContact();
  // The dates rise with the ids and the list shows the newest first, so row 0 is item 913 and row
  // 3 is item 910.
  for (int i = 0; i < 4; ++i) item(910 + i, "2024-03-0" + std::to_string(i + 1));
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Donations);
  ASSERT_EQ(e.RzListView_Donations->rowCount(), 4);
  QComboBox* statuses = e.ComboBox_Donations_NewGiftAidStatus;
  EXPECT_EQ(statuses->currentIndex(), 0);
  statuses->setCurrentIndex(statuses->findText("Claimed"));
  selectRows(e.RzListView_Donations, {0, 1, 3});  // items 913, 912 and 910
  {
    // The counter lives only in this block and so sees just the statements of this one click.
    testsupport::TraceCounter trace;
    click(e, "Button_Donations_SetGiftAidStatus");
    // One statement for each selected item; a second write of the same item would make the count
    // higher than 3.
    EXPECT_EQ(trace.count("update items set fkGiftAidStatusId=6 where ItemId="), 3);
  }
  EXPECT_EQ(giftAidStatus(913), 6);
  EXPECT_EQ(giftAidStatus(912), 6);
  // Row 2 was left out of the selection, so its item must keep the status it was planted with.
  EXPECT_EQ(giftAidStatus(911), 1);
  EXPECT_EQ(giftAidStatus(910), 6);
  // The change reads the list again, which would normally drop the selection; the same three rows
  // have to be selected afterwards.
  EXPECT_EQ(e.RzListView_Donations->selectedRows(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(fromQ(e.RzListView_Donations->text(0, 9)), "Claimed");
  EXPECT_TRUE(boxes.empty());

  // A refusal in the middle keeps none of them.
  db.refuseStatementsWhen("items", "UPDATE", "NEW.\"ItemId\" = 912");
  statuses->setCurrentIndex(0);
  // Items 913 and 912, with the trigger set on 912. If 913 is written first, its status must go
  // back to 6 when 912 is refused; both items are checked for that.
  selectRows(e.RzListView_Donations, {0, 1});
  click(e, "Button_Donations_SetGiftAidStatus");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Change Gift Aid Status");
  EXPECT_EQ(giftAidStatus(913), 6);
  EXPECT_EQ(giftAidStatus(912), 6);

  // Without the right nothing is written.
  loginWithout(OperatorRight::AllowChangeItemsGiftAidStatus);
  // Index 0 differs from the stored status, and rows are still selected, so there is something to
  // write and only the missing right prevents it.
  statuses->setCurrentIndex(0);
  expectDenied();
  click(e, "Button_Donations_SetGiftAidStatus");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(giftAidStatus(913), 6);
}

TEST_F(DonationsTest, TheDonorSwitchNeedsTwoAddressesAndRepointsTheSelection) {
  plantContact(1);
  item(920, "2024-03-01");
  {
    TForm_ContactEdit& e = open();
    show(e.TabSheet_Donations);
    EXPECT_EQ(e.ComboBox_Dontations_SwitchDonorAddress->count(), 1);
    // With a single address there is nothing to switch to, so both the list and its button are
    // disabled, though the address is still shown.
    EXPECT_FALSE(e.ComboBox_Dontations_SwitchDonorAddress->isEnabled());
    EXPECT_FALSE(e.Button_Dontations_SwitchDonorAddress->isEnabled());
  }
  exec(
      "insert into addresses (AddressId, fkContactId, SortOrder, calc_NameAndAddress) values (901, 900, 2, "
      "'Pat Donor, 2 Test Street')");
  item(921, "2024-03-02");
  item(922, "2024-03-03");
  // A new form is needed to see the second address, which was inserted after the first form had
  // loaded.
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Donations);
  QComboBox* addresses = e.ComboBox_Dontations_SwitchDonorAddress;
  ASSERT_EQ(addresses->count(), 2);
  EXPECT_EQ(fromQ(addresses->itemText(0)), "Pat Donor, 1 Test Street") << "in the contact's order";
  EXPECT_TRUE(addresses->isEnabled());
  addresses->setCurrentIndex(1);
  // The rows are 922, 921 and 920 from the top. Leaving out the middle one shows that the switch
  // touches selected items only.
  selectRows(e.RzListView_Donations, {0, 2});  // 922 and 920
  click(e, "Button_Dontations_SwitchDonorAddress");
  EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=922"), kSecond);
  EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=921"), kHome);
  EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=920"), kSecond);
  // Column 10 is the donor address; the list must show the new one without a refresh click.
  EXPECT_EQ(
      columnTexts(e.RzListView_Donations, 10),
      (std::vector<std::string>{"Pat Donor, 2 Test Street", "Pat Donor, 1 Test Street", "Pat Donor, 2 Test Street"}));
  EXPECT_EQ(addresses->currentIndex(), 1) << "the choice stays";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DonationsTest, CreateDropAsksTheAddressThenOpensTheDropWithTheItems) {
  // The option is changed in the database and then loaded again, because a form works with the
  // loaded options and not with the table. Both steps come before open().
  exec("update options set UsePostCodeMatching=0");
  ASSERT_TRUE(loadServerOptions());
  plantContact();
  item(930, "2024-03-01");
  item(931, "2024-03-02");
  item(932, "2024-03-03");
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Donations);
  // The demo data has drops of its own, so the test compares with this count and not with a fixed
  // number.
  const int drops = number("select count(*) from drops");
  click(e, "Button_Donations_CreateDrop");  // nothing selected
  EXPECT_EQ(driver.pending(), 0u);

  // Cancelled: no drop, and the list is read again.
  selectRows(e.RzListView_Donations, {0, 2});
  std::string heading;
  driver.expect("Form_AddressPicker", [&](QDialog& d) {
    heading = fromQ(d.windowTitle());
    click(d, "SpeedButton_Cancel");
  });
  // Changed while the form is open, so that the new name can only appear in row 1 if the list is
  // read again, even though the address search is cancelled.
  exec("update items set ItemName='Renamed' where ItemId=931");
  click(e, "Button_Donations_CreateDrop");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(heading, "Search for Drop Address");
  EXPECT_EQ(number("select count(*) from drops"), drops);
  EXPECT_EQ(fromQ(e.RzListView_Donations->text(1, 1)), "Renamed");

  // With an address: the drop editor on the items, delivered, at the options' day, slot and van.
  driver.expect("Form_AddressPicker", [](QDialog& d) {
    testsupport::typeText(d, "Edit_SearchText", "Donor");
    auto& p = dynamic_cast<TForm_AddressPicker&>(d);
    p.SearchButtonClick();
    // Looks through the search results for the planted address, since the surname may match
    // others. A later match would replace an earlier one; here only one address of this contact is
    // planted.
    for (int i = 0; i < p.ListView_Addresses->topLevelItemCount(); ++i)
      if (p.ListView_Addresses->topLevelItem(i)->text(0).contains("Test Street"))
        p.ListView_Addresses->setCurrentItem(p.ListView_Addresses->topLevelItem(i));
    p.pickHighlightedAddress();
  });
  std::vector<int> itemIds;
  std::vector<bool> delivery;
  QDate date;
  int van = 0, slot = 0, address = 0;
  driver.expect("TForm_EditDrop", [&](QDialog& d) {
    // The values are copied out before the save, while the dialog and its record exist.
    auto& drop = dynamic_cast<TForm_EditDrop&>(d);
    for (const auto& row : drop.items) {
      itemIds.push_back(row.itemId);
      delivery.push_back(row.delivery);
    }
    // The field can carry a time as well; its first ten characters are the date.
    date = QDate::fromString(toQ(drop.dropRecord()->asString("DropDate").substr(0, 10)), "yyyy-MM-dd");
    van = static_cast<int>(drop.dropRecord()->asLargeInt("fkVanId"));
    slot = static_cast<int>(drop.dropRecord()->asLargeInt("fkDropSlotId"));
    address = drop.Frame_AddressPicker_DropAddress->getAddressId();
    click(d, "Button_Save");
  });
  click(e, "Button_Donations_CreateDrop");
  EXPECT_EQ(driver.pending(), 0u);
  // The items arrive in list order, newest first: 932 is row 0 and 930 is row 2.
  EXPECT_EQ(itemIds, (std::vector<int>{932, 930}));
  EXPECT_EQ(delivery, (std::vector<bool>{true, true}));
  // Compared with the loaded options, not with fixed values, so the test follows whatever the demo
  // database sets.
  EXPECT_EQ(date, QDate::currentDate().addDays(remoteOptions.DefaultDeliveryGap));
  EXPECT_EQ(slot, remoteOptions.DefaultDeliveryDropSlotId);
  EXPECT_EQ(van, remoteOptions.DefaultDeliveryVanId);
  EXPECT_EQ(address, kHome);
  // One more than at the start: the cancelled attempt left no drop and the saved one made exactly
  // one.
  EXPECT_EQ(number("select count(*) from drops"), drops + 1);
}

TEST_F(DonationsTest, AnItemOpensInTheItemEditorAndTheDeclarationDateShows) {
  plantContact(1, "2024-02-12");
  item(940, "2024-03-01");
  TForm_ContactEdit& e = open();
  // Shown day first, unlike the dates in the lists: 2024-02-12 becomes 12/02/2024.
  EXPECT_EQ(text(e.Label_GADeclarationDate), "Gift Aid Declaration Date: 12/02/2024");
  show(e.TabSheet_Donations);
  std::string title;
  driver.expect("TForm_EditItem", [&](QDialog& d) {
    title = fromQ(d.windowTitle());
    EXPECT_EQ(d.parentWidget(), &e);
  });
  doubleClick(e.RzListView_Donations, 0);
  EXPECT_EQ(driver.pending(), 0u);
  // The title shows the item number, which is the id 940 plus 9000.
  EXPECT_EQ(title, "Editing Item 9940");

  // A contact without a declaration shows none.
  exec("update contacts set GiftAidDeclarationDate='1980-01-01' where ContactId=900");
  // The new form replaces the old one, so e is no longer valid and the check goes through editor.
  open();
  EXPECT_EQ(text(editor->Label_GADeclarationDate), "");
}

// ---- Invoices, payments and drops ----

class AccountsTest : public ContactListsTest {
 protected:
  // The outstanding balance starts equal to the total, and both address columns get the same
  // address. Payments are taken off by transaction(), so an invoice must be planted before the
  // payments that refer to it.
  void invoice(int id, const std::string& date, const std::string& total, int address = kHome) {
    exec(
        "insert into invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
        "fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance, calc_InvoiceItemNumbers) values (" +
        std::to_string(id) + ", " + std::to_string(id + 9000) + ", '" + date + "', " + std::to_string(address) + ", " +
        std::to_string(address) + ", 2, 1, " + total + ", " + total + ", '1000, 1001')");
  }
  // A transaction of the address paying each (invoice, method, amount); its id.
  int transaction(int number, const std::string& when, std::vector<std::tuple<int, int, std::string>> payments,
                  int address = kHome) {
    exec(
        "insert into transactions (TransNumber, TransDate, fkLocationId, fkAddressId, TransAddedByOperatorId) values "
        "(" +
        std::to_string(number) + ", '" + when + "', 2, " + std::to_string(address) + ", 1)");
    // The parameter called number hides the helper of that name, so the helper is called with its
    // namespace.
    const int id = tillTest::number("select TransId from transactions where TransNumber=" + std::to_string(number));
    for (const auto& [invoiceId, method, amount] : payments) {
      exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
           std::to_string(invoiceId) + ", " + std::to_string(method) + ", " + amount + ", " + std::to_string(id) + ")");
      // Keeps planted invoices consistent by hand: 30 with a payment of 10 leaves 20 outstanding.
      // Invoice 1 belongs to the demo data and its balance is left as it is.
      if (invoiceId != 1)
        exec("update invoices set OutstandingBalance=OutstandingBalance-" + amount +
             " where InvoiceId=" + std::to_string(invoiceId));
    }
    return id;
  }
  // Location 2 is the one that invoice() and transaction() write, so its name is what the lists
  // must show.
  std::string location() {
    DataSet ds;
    EXPECT_TRUE(mainDatabase().selectRow(ds, "select LocationName from ItemLocations where LocationId=2"));
    return ds.field(0).asString();
  }
  // Raw inserts don't update the contact's stored total, so this is called after the invoices and
  // payments are planted and before open(), which shows the total in the panel.
  void storeOutstanding() {
    exec(
        "update contacts set calc_TotalOutstanding=(select sum(OutstandingBalance) from invoices where "
        "fkInvoiceAddressId in (900, 901)) where ContactId=900");
  }
};

TEST_F(AccountsTest, TheInvoicesListTotalsTheContactsInvoicesAndOpensOne) {
  plantContact(2);
  {
    TForm_ContactEdit& e = open();
    show(e.TabSheet_Invoices);
    EXPECT_EQ(e.RzListView_Invoices->rowCount(), 0);
    EXPECT_EQ(text(e.Label_InvoicesCount), "0 invoice(s) - Total £0.00");
  }
  invoice(900, "2024-05-01", "30");
  invoice(901, "2024-06-01", "12.5", kSecond);
  invoice(902, "2024-07-01", "99", 4);  // another contact's
  // Pays 10 of the 30, so that the total and outstanding columns of invoice 900 differ and can't
  // be mistaken for each other.
  transaction(9910, "2024-06-02 10:00:00", {{900, 1, "10"}});
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Invoices);
  const RecordListView* list = e.RzListView_Invoices;
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(rowTexts(list, 0),
            (std::vector<std::string>{"9901", "2024-06-01", "£12.50", "£12.50", location(), "1000, 1001", "901"}));
  EXPECT_EQ(rowTexts(list, 1),
            (std::vector<std::string>{"9900", "2024-05-01", "£30.00", "£20.00", location(), "1000, 1001", "900"}));
  // The label adds up the invoice totals, 30.00 and 12.50. The outstanding amounts would give
  // 32.50.
  EXPECT_EQ(text(e.Label_InvoicesCount), "2 invoice(s) - Total £42.50");

  int shown = 0;
  driver.expect("TForm_EditInvoice", [&](QDialog& d) {
    shown = static_cast<TForm_EditInvoice&>(d).getInvoiceId();
    EXPECT_EQ(d.parentWidget(), &e);
  });
  doubleClick(e.RzListView_Invoices, 1);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(shown, 900);
}

TEST_F(AccountsTest, ThePaymentsListSumsEachTransactionsPayments) {
  plantContact(2);
  invoice(900, "2024-05-01", "30");
  // Two payments in one transaction must give one line: 10 and 5 make £15.00, with both methods
  // named.
  const int first = transaction(9920, "2024-06-02 10:15:00", {{900, 1, "10"}, {900, 2, "5"}});
  // Pays a demo invoice from the second address. The line still belongs to this contact, because
  // the list goes by the transaction's address and not by the invoice.
  const int second = transaction(9921, "2024-06-03 11:00:00", {{1, 3, "2.50"}}, kSecond);
  transaction(9922, "2024-06-04 11:00:00", {{1, 1, "7"}}, 4);  // another contact's
  TForm_ContactEdit& e = open();
  show(e.TabSheet_PaymentTransactions);
  const RecordListView* list = e.RzListView_PaymentTransactions;
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(rowTexts(list, 0), (std::vector<std::string>{"2024-06-03 11:00:00", location(), "£2.50", "Cheque"}));
  EXPECT_EQ(rowTexts(list, 1), (std::vector<std::string>{"2024-06-02 10:15:00", location(), "£15.00", "Cash, Card"}));
  // The list has no id column, so the transaction id is kept as the key of the row.
  EXPECT_EQ(list->key(0), second);
  EXPECT_EQ(list->key(1), first);
  EXPECT_EQ(text(e.Label_TransactionsCount), "2 transaction(s) - Total £17.50");

  // Transactions whose data cannot be read keep their lines and add nothing.
  db.renameTable("operators", "operators_gone");
  click(e, "ToolButton_RefreshPaymentTransactionsList");
  ASSERT_EQ(list->rowCount(), 2);
  // The table the query needs is missing, so each line falls back to a placeholder. The key
  // survives, so the line can still be matched to its transaction, and the total counts nothing.
  for (int row : {0, 1})
    EXPECT_EQ(rowTexts(list, row), (std::vector<std::string>{"Error getting data", "-", "-", "-"}));
  EXPECT_EQ(list->key(1), first);
  EXPECT_EQ(text(e.Label_TransactionsCount), "2 transaction(s) - Total £0.00");
  // The table gets its name back, because logins and later steps need the operators.
  db.renameTable("operators_gone", "operators");
}

TEST_F(AccountsTest, DeletingAPaymentAsksTheRightThenConfirmsAndMovesTheBalances) {
  plantContact();
  invoice(900, "2024-05-01", "30");
  transaction(9930, "2024-06-02 10:00:00", {{900, 1, "10"}});
  storeOutstanding();
  TForm_ContactEdit& e = open();
  EXPECT_EQ(text(e.Panel_StandingSummary), "Invoices Outstanding: £20.00");
  show(e.TabSheet_PaymentTransactions);
  ASSERT_EQ(e.RzListView_PaymentTransactions->rowCount(), 1);
  click(e, "ToolButton_DeletePaymentTransaction");  // nothing selected
  e.RzListView_PaymentTransactions->setCurrentRow(0);

  // Without the right: the denied dialog, no question.
  loginWithout(OperatorRight::AllowDeleteInvoices);
  expectDenied();
  click(e, "ToolButton_DeletePaymentTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  // Logs a permitted operator in again, so that the steps after this one get as far as the
  // question.
  ASSERT_TRUE(currentOperator.login("1234"));

  // No, then a delete the database refuses: its message, and no refill.
  boxes.answerNext(MsgNo);
  click(e, "ToolButton_DeletePaymentTransaction");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Deleting this transaction will affect the payment status of associated invoices.  Are you sure that you "
            "want to delete this transaction?");
  db.refuseStatements("transactions", "DELETE");
  // Planted after the list was read: the database now has two transactions and the list one row.
  // The count of 1 below is how the test sees that a failed delete doesn't refill the list.
  transaction(9931, "2024-06-03 10:00:00", {{900, 1, "1"}});
  boxes.answerNext(MsgYes);
  // This error comes as a till message window and not as a message box, so it is queued with the
  // driver.
  tillTest::expectEposMessage(driver, "Error Deleting Transaction", "The transaction could not be deleted");
  click(e, "ToolButton_DeletePaymentTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(e.RzListView_PaymentTransactions->rowCount(), 1) << "not read again";
  EXPECT_EQ(number("select count(*) from transactions where fkAddressId=900"), 2);
}

TEST_F(AccountsTest, ADeletedPaymentMovesTheInvoiceBalanceAndThePanels) {
  plantContact();
  invoice(900, "2024-05-01", "30");
  const int paid = transaction(9940, "2024-06-02 10:00:00", {{900, 1, "10"}});
  storeOutstanding();
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Invoices);
  // The invoices tab is read once before the delete, so the £30.00 at the end must come from a
  // fresh read and not from a first one.
  EXPECT_EQ(rowTexts(e.RzListView_Invoices, 0)[3], "£20.00");
  show(e.TabSheet_PaymentTransactions);
  e.RzListView_PaymentTransactions->setCurrentRow(0);
  boxes.answerNext(MsgYes);
  click(e, "ToolButton_DeletePaymentTransaction");
  EXPECT_EQ(number("select count(*) from transactions where TransId=" + std::to_string(paid)), 0);
  EXPECT_EQ(e.RzListView_PaymentTransactions->rowCount(), 0);
  EXPECT_EQ(text(e.Label_TransactionsCount), "0 transaction(s) - Total £0.00");
  // Deleting the payment gives its 10 back to the invoice: 20.00 outstanding becomes 30.00, and
  // the panel shows it without a reload.
  EXPECT_EQ(text(e.Panel_StandingSummary), "Invoices Outstanding: £30.00") << "the panels follow at once";
  show(e.TabSheet_Invoices);
  EXPECT_EQ(rowTexts(e.RzListView_Invoices, 0)[3], "£30.00");
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(AccountsTest, EditingFromTheButtonResetsTheListAndByDoubleClickKeepsIt) {
  plantContact();
  invoice(900, "2024-05-01", "500");
  // One transaction a minute from 10:00 to 10:59, with the minute padded to two digits. The 60
  // payments of 1 stay well below the invoice total of 500.
  for (int i = 0; i < 60; ++i)
    transaction(9500 + i, "2024-06-02 10:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ":00",
                {{900, 1, "1"}});
  TForm_ContactEdit& e = open();
  // Shown on screen so that the list has a real height and a scroll range.
  e.show();
  show(e.TabSheet_PaymentTransactions);
  RecordListView* list = e.RzListView_PaymentTransactions;
  ASSERT_EQ(list->rowCount(), 60);
  auto saveIt = [this](int expected) {
    // The expected id is captured by copy, since the handler runs later, when the call to saveIt
    // has already returned.
    driver.expect("TForm_TransactionEdit", [expected](QDialog& d) {
      auto& t = static_cast<TForm_TransactionEdit&>(d);
      // Switched off so that saving doesn't print a receipt.
      t.EPOS_Frame_Checkbox_PrintTillReceipt->setChecked(false);
      click(d, "SpeedButton_Save");
      // The same id after the save means that the existing transaction was edited and no new one
      // created.
      EXPECT_EQ(t.getTransactionId(), expected);
    });
  };
  list->setCurrentRow(45);
  // Lets pending layout and scroll work finish, so that the value read next is the settled one.
  QApplication::processEvents();
  ASSERT_GT(list->verticalScrollBar()->value(), 0);
  saveIt(list->key(45));
  click(e, "ToolButton_EditPaymentTransaction");
  EXPECT_EQ(driver.pending(), 0u);
  // After an edit from the button the list starts over: nothing selected and back at the top.
  EXPECT_EQ(list->selectedCount(), 0);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);

  // The button path dropped the selection, so the row is chosen again and its scroll position
  // measured again for the second path.
  list->setCurrentRow(45);
  QApplication::processEvents();
  const int scrolled = list->verticalScrollBar()->value();
  saveIt(list->key(45));
  doubleClick(list, 45);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(list->selectedRows(), std::vector<int>{45});
  EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(AccountsTest, ANewPaymentGoesToTheTopAddressFromEitherButton) {
  // Without addresses nothing opens.
  exec("insert into contacts (ContactId, ContactNumber) values (900, 9000)");
  {
    TForm_ContactEdit& e = open();
    // Without an address there is nothing to book a payment on. No handler is queued, and the
    // driver must not have seen a window.
    click(e, "ToolButton_NewPaymentTransaction");
    EXPECT_TRUE(driver.shown().empty());
  }
  // The second address is the contact's first.
  for (int i = 0; i < 2; ++i)
    exec("insert into addresses (AddressId, fkContactId, SortOrder, calc_NameAndAddress) values (" +
         std::to_string(kHome + i) + ", 900, " + std::to_string(2 - i) + ", 'Pat Donor, " + std::to_string(i + 1) +
         " Test Street')");
  invoice(900, "2024-05-01", "30");
  // Gives the contact an outstanding total before loading, which is what brings up the invoice
  // payment button checked below.
  storeOutstanding();
  TForm_ContactEdit& e = open();
  // The top address is the addresses list's, which comes with the address dialog.
  if (e.getAddressIdAt(0) == -1) GTEST_SKIP() << "the contact editor's addresses list is not built yet";
  show(e.TabSheet_PaymentTransactions);
  // isHidden and not isVisible: the form itself is never shown in this test, so isVisible would be
  // false for the button in any case.
  EXPECT_FALSE(e.Button_MakeInvoicesPayment->isHidden()) << "invoices are outstanding";
  int n = 0;
  for (const char* button : {"ToolButton_NewPaymentTransaction", "Button_MakeInvoicesPayment"}) {
    SCOPED_TRACE(button);
    driver.expect("TForm_TransactionEdit", [&e](QDialog& d) {
      auto& t = static_cast<TForm_TransactionEdit&>(d);
      EXPECT_EQ(d.parentWidget(), &e);
      EXPECT_EQ(t.getContactId(), kContact);
      t.EPOS_Frame_Checkbox_PrintTillReceipt->setChecked(false);
      // Puts 4 into the second column of the third grid row and then calls the key handler
      // directly, because setting the text produces no key event.
      t.StringGrid_Payments->item(2, 1)->setText("4");
      t.StringGrid_Payments->setCurrentCell(2, 1);
      t.StringGrid_PaymentsKeyUp();
      click(d, "SpeedButton_Save");
    });
    click(e, button);
    EXPECT_EQ(driver.pending(), 0u);
    ++n;
    // Address 901 was planted with SortOrder 2 - 1 = 1 and so is at the top, although its id is
    // the higher one. A choice by lowest id would book the payment on 900.
    EXPECT_EQ(number("select count(*) from transactions where fkAddressId=901"), n);
    EXPECT_EQ(number("select count(*) from transactions where fkAddressId=900"), 0);
    EXPECT_EQ(e.RzListView_PaymentTransactions->rowCount(), n) << "read again";
    EXPECT_EQ(e.RzListView_PaymentTransactions->selectedCount(), 0);
  }
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(AccountsTest, TheDropsLabelCountsAndADoubleClickOpensTheDrop) {
  plantContact(2);
  TForm_ContactEdit& e = open();
  show(e.TabSheet_Drops);
  EXPECT_EQ(text(e.Label_DropsCount), "0 drops");
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values ('2024-07-01', 1, 2, 900)");
  click(e, "Button_Drops_Refresh");
  // The singular applies to exactly one; the checks for 0 and 2 around it expect the plural.
  EXPECT_EQ(text(e.Label_DropsCount), "1 drop");
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values ('2024-08-01', 2, 3, 901)");
  // A drop at another contact's address, which must not raise the count to 3.
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values ('2024-08-01', 2, 3, 4)");
  click(e, "Button_Drops_Refresh");
  EXPECT_EQ(text(e.Label_DropsCount), "2 drops");
  const RecordListView* list = e.RzListView_Drops;
  // Address 901 has only this drop, so its id can be looked up by the address.
  const int later = number("select DropId from drops where fkDropAddressId=901");
  EXPECT_EQ(rowTexts(list, 0), (std::vector<std::string>{"2024-08-01", "White van", "Afternoon",
                                                         "Pat Donor, 2 Test Street", std::to_string(later)}));
  EXPECT_EQ(rowTexts(list, 1)[1], "Blue van");

  int shown = 0;
  driver.expect("TForm_EditDrop", [&](QDialog& d) {
    shown = static_cast<TForm_EditDrop&>(d).dropId;
    EXPECT_EQ(d.parentWidget(), &e);
  });
  doubleClick(e.RzListView_Drops, 0);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(shown, later);
}

// ---- the CSV exports ----

TEST_F(AccountsTest, EveryListExportsItsLinesUnderTheExportRight) {
  // Off, so that an export only writes its file and doesn't go on to open it.
  localOptions.openCSV = false;
  plantContact();
  QTemporaryDir dir;
  TForm_ContactEdit& e = open();
  struct Case {
    const char* button;
    QWidget* tab;
    RecordListView* list;
    // Only the start of the header line for most lists; the comparison further down is a prefix
    // test.
    std::string header;
  };
  const std::vector<Case> cases{
      {"ToolButton_ExportCreditTransactionsList", e.TabSheet_Credit, e.RzListView_CreditTransactions,
       "\"Date\",\"Description\",\"In\",\"Out\",\"Balance\",\"Ident\""},
      {"Button_Donations_Export", e.TabSheet_Donations, e.RzListView_Donations, "\"Item Number\",\"Item Name\""},
      {"Button_Invoices_Export", e.TabSheet_Invoices, e.RzListView_Invoices, "\"Invoice Number\",\"Date\""},
      {"ToolButton_ExportPaymentTransactionsList", e.TabSheet_PaymentTransactions, e.RzListView_PaymentTransactions,
       "\"Date/Time\",\"Location\",\"Amount\",\"Methods\""},
      {"Button_Drops_Export", e.TabSheet_Drops, e.RzListView_Drops, "\"Date\",\"Van\""},
  };
  // Empty: the box, no dialog.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    show(c.tab);
    boxes.clear();
    // No dialog handler is queued: an empty list has to stop at the box before a file name is
    // asked for.
    click(e, c.button);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "No Data to Export");
  }
  // Lines in every list.
  credit(970, "2024-05-01", "5", "0");
  exec(
      "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId) "
      "values (9980, 'Lamp', 1, 1, 1, 900)");
  invoice(900, "2024-05-01", "30");
  transaction(9950, "2024-06-02 10:00:00", {{900, 1, "10"}});
  exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values ('2024-07-01', 1, 2, 900)");
  boxes.clear();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    show(c.tab);
    // Showing a tab fills the other lists, but the credit list was filled when the contact loaded,
    // so the row planted since then needs the refresh button.
    if (c.tab == e.TabSheet_Credit) click(e, "ToolButton_RefreshCreditTransactionsList");
    ASSERT_EQ(c.list->rowCount(), 1);
    const QString path = dir.filePath(QString("list%1.csv").arg(++n));
    driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
      // fileNameEdit is the object name Qt gives the name field of its own file dialog; a native
      // system dialog would have no such child to find.
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
    click(e, c.button);
    EXPECT_EQ(driver.pending(), 0u);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Blank lines are dropped and the rest trimmed, so neither a final line break nor carriage
    // returns affect the count.
    const std::vector<std::string> lines = [&] {
      std::vector<std::string> out;
      for (const QByteArray& line : written.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out.push_back(line.trimmed().toStdString());
      return out;
    }();
    // One header line and one line for the single planted row.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(c.header, 0), 0u) << lines[0];
  }
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);

  // Without the right: denied, nothing written.
  loginWithout(OperatorRight::AllowExportData);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    show(c.tab);
    // Queued again for each export, since one refusal uses up both handlers.
    expectDenied();
    click(e, c.button);
    EXPECT_EQ(driver.pending(), 0u);
  }
  // Five files, one from each export that was allowed earlier; the refused round must not have
  // added another to this folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), cases.size());
}

}  // namespace
