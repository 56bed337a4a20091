// A contact's stored balances and the contacts clean-up on a real database made by the creation
// code: contact 2 owns addresses 2 and 3, contact 3 address 4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <string>
#include <vector>

#include "admin/adminpanel.h"
#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/passwordhash.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "values/currencytext.h"

namespace {

// Goes through the global data module, so the calling test needs a TestDatabase that is still
// alive.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// Reads the stored column, not a fresh sum, so a test sees whether the update really wrote the
// contact's row.
Currency totalOutstanding(int contactId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(contactId)));
  return ds.field(0).asCurrency();
}

// The invoice number is the id plus 500, so id 2 gets number 502. The balance is pasted into the
// statement as SQL text, which lets a caller pass NULL as well as a number.
void addInvoice(int id, int invoiceAddress, int customerAddress, const char* balance) {
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
       "fkInvoiceStatusId, OutstandingBalance) values (" + std::to_string(id) + ", " + std::to_string(id + 500) + ", " +
       std::to_string(invoiceAddress) + ", " + std::to_string(customerAddress) + ", 1, 1, " + balance + ")");
}

// An invoice counts for the contact that owns its invoice address; the customer address plays no
// part.
TEST(ContactBalances, TheTotalOutstandingSumsTheInvoicesAddressedToTheContact) {
  testsupport::TestDatabase db;
  exec("insert into contacts (ContactId, ContactNumber) values (2, 1)");
  exec("insert into contacts (ContactId, ContactNumber) values (3, 2)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (2, 2, 1)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (3, 2, 2)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (4, 3, 1)");
  addInvoice(2, 2, 2, "12.5");
  // Invoice address 3 is contact 2's second address, so the sum has to cover all addresses of a
  // contact. The customer address belongs to contact 3, whose total must not include it.
  addInvoice(3, 3, 4, "7.25");
  addInvoice(4, 2, 2, "-5");    // a credit lowers the total
  addInvoice(5, 4, 2, "100");   // only the customer address is contact 2's
  addInvoice(6, 2, 2, "NULL");  // an invalid invoice
  // A wrong value in every row, so a correct total afterwards can only come from the update.
  exec("update contacts set calc_TotalOutstanding=999");
  updateTotalOutstanding(2);
  updateTotalOutstanding(3);
  // 12.5 + 7.25 - 5 = 14.75: the NULL balance adds nothing and does not turn the sum into NULL.
  EXPECT_EQ(totalOutstanding(2), parseCurrency("14.75"));
  EXPECT_EQ(totalOutstanding(3), Currency(100));
  // Contact 1 was not updated and keeps the 999, so an update touches just the contact it was
  // given.
  EXPECT_EQ(totalOutstanding(1), Currency(999));
}

TEST(ContactBalances, NoContactRunsNoStatement) {
  testsupport::TestDatabase db;
  // With the database closed, even a harmless select would be noticed through its message box.
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;  // any statement would show "Database is not open"
  // Both values that stand for no contact must return before any statement: -1 and the configured
  // NoContactId.
  updateTotalOutstanding(-1);
  updateTotalOutstanding(remoteOptions.NoContactId);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

// ---- Credit balances ----

namespace balances {

// Reads the stored balance. The clean-up tests below use it too.
Currency creditBalance(int contactId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select calc_CreditBalance from contacts where ContactId=" + std::to_string(contactId)));
  return ds.field(0).asCurrency();
}

TEST(CreditBalances, TheCreditAccountGivesTheBalanceAndAContactWithoutOneHasNone) {
  testsupport::TestDatabase db;
  // Both contacts start with a wrong balance of 99, so a skipped write would show.
  exec("insert into contacts (ContactId, ContactNumber, calc_CreditBalance) values (2, 1, 99)");
  exec("insert into contacts (ContactId, ContactNumber, calc_CreditBalance) values (3, 2, 99)");
  // The balance is the sum of InAmount minus OutAmount over the contact's rows: 10 - 2.5 + (1 - 1)
  // = 7.5.
  exec("insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (2, 10, 0)");
  exec("insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (2, 0, 2.5)");
  exec("insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (2, 1, 1)");
  EXPECT_EQ(calcCreditBalance(2), parseCurrency("7.50"));
  updateCreditBalance(2);
  updateCreditBalance(3);
  EXPECT_EQ(creditBalance(2), parseCurrency("7.50"));
  // The 99 became 0: a contact without credit rows is written as zero, not skipped and not set to
  // NULL.
  EXPECT_EQ(creditBalance(3), Currency(0)) << "no credit rows";
  EXPECT_EQ(formatCurrencyPlain(creditBalance(3)), "0.00");
  // The stored total of a contact that is not there is 0.
  exec("update contacts set calc_TotalOutstanding=12.5 where ContactId=2");
  EXPECT_EQ(readContactTotalOutstanding(2), parseCurrency("12.50"));
  EXPECT_EQ(readContactTotalOutstanding(999), Currency(0));
}

}  // namespace balances

// ---- The contacts clean-up ----

namespace cleanUp {

// Every column of every row of the table, in key order, as one text per row.
std::vector<std::string> rows(const std::string& table, const std::string& key) {
  // The table text is pasted between "from" and "order by", so callers may add a where clause to
  // it, as in "contacts where ContactId=1". The fixed order lets two results be compared directly.
  std::vector<std::string> out;
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select * from " + table + " order by " + key));
  for (; !ds.eof(); ds.next()) {
    std::string row;
    for (int i = 0; i < ds.fieldCount(); ++i) row += ds.field(i).asString() + "|";
    out.push_back(row);
  }
  return out;
}

// Gives the first column of the first row. "none" marks a missing row, so it cannot be mistaken
// for a column that is empty.
std::string text(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql));
  return ds.eof() ? "none" : ds.field(0).asString();
}

class ContactsCleanUp : public ::testing::Test {
 protected:
  void SetUp() override {
    // Contact 2 with padded texts and a stale credit balance; its address as the clean-up's
    // example has it; the system rows padded too.
    exec("insert into contacts (ContactId, ContactNumber, phone, mobile, email, AlternatePhone, calc_CreditBalance) "
         "values (2, 1, ' 01632 960100 ', '07700 900100\t', '\tann@example.com\r\n', ' 01632 960300 ', 50)");
    // 10 - 2.5 gives a balance of 7.5, against the stale 50 stored above.
    exec("insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (2, 10, 2.5)");
    // Passed as parameters, so the tabs and line breaks reach the columns exactly as written.
    DataModule_SQLServer->RunExecQuery(
        "insert into addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
        "PostCode, calc_FullName, calc_NameAndAddress) values (2, 2, 1, ?, ?, ?, ?, ?, ?, ?, ?)",
        {db::Value("  Mr  "), db::Value("Ann\t"), db::Value("Lee"), db::Value(" "), db::Value("\r\n1 Mill Lane\r\nKestlebury \r\n"),
         db::Value("QX1 1AA "), db::Value("stale"), db::Value("stale")});
    // Contact 1 and address 1 are system rows. They get blanks and stale values so that a clean-up
    // which did not skip them would change them.
    exec("update contacts set phone=' 999 ', calc_CreditBalance=5 where ContactId=1");
    exec("update addresses set title=' Dr ', calc_FullName='x' where AddressId=1");
  }

  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

// The clean-up trims the texts first and composes from the trimmed parts, so the composed columns
// show no stray blanks.
TEST_F(ContactsCleanUp, TextsAreTrimmedAndTheComposedColumnsAndBalanceWrittenAgain) {
  // Taken after SetUp has padded the system rows and before the run, to compare every column of
  // them afterwards.
  const std::vector<std::string> systemContact = rows("contacts where ContactId=1", "ContactId");
  const std::vector<std::string> systemAddress = rows("addresses where AddressId=1", "AddressId");
  cleanUpContacts();
  EXPECT_EQ(text("select phone from contacts where ContactId=2"), "01632 960100");
  EXPECT_EQ(text("select mobile from contacts where ContactId=2"), "07700 900100");
  EXPECT_EQ(text("select email from contacts where ContactId=2"), "ann@example.com");
  EXPECT_EQ(text("select AlternatePhone from contacts where ContactId=2"), " 01632 960300 ") << "not cleaned";
  EXPECT_EQ(balances::creditBalance(2), parseCurrency("7.50"));
  EXPECT_EQ(text("select title from addresses where AddressId=2"), "Mr");
  EXPECT_EQ(text("select FirstName from addresses where AddressId=2"), "Ann");
  // A company name of one blank becomes empty, and so leaves no empty part in the composed address
  // below.
  EXPECT_EQ(text("select CompanyName from addresses where AddressId=2"), "");
  EXPECT_EQ(text("select address from addresses where AddressId=2"), "1 Mill Lane\r\nKestlebury");
  EXPECT_EQ(text("select calc_FullName from addresses where AddressId=2"), "Mr Ann Lee");
  EXPECT_EQ(text("select PostCode from addresses where AddressId=2"), "QX1 1AA ") << "used trimmed, kept as it was";
  // Name, address lines and post code are joined with ", ". The line break between "1 Mill Lane"
  // and "Kestlebury" becomes such a separator too.
  EXPECT_EQ(text("select calc_NameAndAddress from addresses where AddressId=2"), "Mr Ann Lee, 1 Mill Lane, Kestlebury, QX1 1AA");
  // System rows exactly as they were.
  EXPECT_EQ(rows("contacts where ContactId=1", "ContactId"), systemContact);
  EXPECT_EQ(rows("addresses where AddressId=1", "AddressId"), systemAddress);
  EXPECT_TRUE(boxes.empty());
  // The progress windows belong to the clean-up and not to the test, so they are looked for by
  // name among all top-level windows.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->objectName() == "Form_Progress" && w->isVisible()) << "the progress windows are hidden";
}

// The run is one transaction: a failure at the very end must also undo the rows that were already
// written.
TEST_F(ContactsCleanUp, ARefusedUpdateLeavesEveryRowAsItWas) {
  exec("insert into contacts (ContactId, ContactNumber, phone) values (3, 2, ' 2 ')");
  exec("insert into addresses (AddressId, fkContactId, SortOrder, surname) values (3, 3, 1, ' Last ')");
  const std::vector<std::string> contacts = rows("contacts", "ContactId");
  const std::vector<std::string> addresses = rows("addresses", "AddressId");
  // The last address of the run, after every contact and the first address have been written.
  db.refuseStatementsWhen("addresses", "UPDATE", "NEW.\"AddressId\" = 3");
  // The error reaches the caller instead of being shown; the administration panel turns it into
  // its own message.
  EXPECT_THROW(cleanUpContacts(), DatabaseError);
  // Depth 0 means that the failed run left no transaction open, in which later statements would be
  // caught.
  EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
  EXPECT_EQ(rows("contacts", "ContactId"), contacts);
  EXPECT_EQ(rows("addresses", "AddressId"), addresses);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->objectName() == "Form_Progress" && w->isVisible());
}

// The texts of contacts and addresses that are not system rows and have blanks or control
// characters at either end.
int untidyTexts() {
  // Counts texts rather than rows, so one contact can add up to three. AlternatePhone and PostCode
  // are left out because the clean-up keeps them as stored, and counting them would keep the
  // result above 0.
  int untidy = 0;
  for (const char* sql : {"select phone, mobile, email from contacts where system=0",
                          "select title, FirstName, surname, CompanyName, address from addresses where system=0"}) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql));
    for (; !ds.eof(); ds.next())
      for (int i = 0; i < ds.fieldCount(); ++i)
        if (trimBlanks(ds.field(i).asString()) != ds.field(i).asString()) ++untidy;
  }
  return untidy;
}

// The administration panel's button, as the program entry registers the clean-up: enabled, and
// after its question it tidies the demo contacts; a refused run is reported, not completed.
TEST(ContactsCleanUpInThePanel, CleanUpContactsTidiesTheDemoContacts) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  testsupport::MessageBoxRecorder boxes;
  // The panel's login compares against a hash, so the user is inserted with a hashed password.
  DataModule_SQLServer->RunExecQuery("insert into users (username, [password], admin) values (?, ?, 1)",
                                     {db::Value("boss"), db::Value(adminPassword::hashPassword("Secret1", 1000))});
  TForm_AdminPanel panel;
  panel.initialise("Shop");
  testsupport::typeText(panel, "Edit_Admin_Username", "boss");
  testsupport::typeText(panel, "Edit_Admin_Password", "Secret1");
  testsupport::click(panel, "Button_Admin_Login");
  ASSERT_TRUE(panel.user().isLoggedIn());
  ASSERT_TRUE(panel.Button_CleanUpContacts->isEnabled());

  // Without untidy texts at the start, the 0 expected after the run would prove nothing.
  ASSERT_GT(untidyTexts(), 0) << "the demo has untidy contacts";
  // The answer has to be queued before the click, because the question is asked inside it.
  boxes.answerNext(MsgNo);
  testsupport::click(panel, "Button_CleanUpContacts");
  EXPECT_GT(untidyTexts(), 0) << "No runs nothing";

  boxes.answerNext(MsgYes);
  testsupport::click(panel, "Button_CleanUpContacts");
  EXPECT_EQ(untidyTexts(), 0);
  EXPECT_EQ(boxes.last().caption, "Clean up Complete");

  // The contacts are tidy by now, but the run still updates them, as the failure below shows, so
  // the refusal is met.
  db.refuseStatements("contacts", "UPDATE");
  boxes.answerNext(MsgYes);
  testsupport::click(panel, "Button_CleanUpContacts");
  EXPECT_EQ(boxes.last().caption, "Clean up Failed");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find("nothing was changed"), std::string::npos);
}

}  // namespace cleanUp
