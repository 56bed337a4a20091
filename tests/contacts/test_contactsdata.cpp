// Contacts and addresses data on a real database made by the creation code: the composed texts,
// the demo rows, creating contacts and addresses (also by two processes at once on one file),
// and the field readers and writers.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contacts/contactsdata.h"
#include "contacts/contactssection.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/value.h"
#include "shell/scanrouter.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/waits.h"
#include "support/workers.h"
#include "ui/output.h"
#include "ui/sections.h"

namespace {

// Gives the first column of the first row, or -1 when there is no row. A statement that fails is
// reported with its SQL, but the test goes on, so the caller's own comparison may fail as well.
int queryInt(const std::string& sql, const db::Values& params = {}) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql, params)) << sql;
  return ds.eof() ? -1 : ds.field(0).asInteger();
}

// A missing row gives "<no row>", so that it cannot be mistaken for a column holding empty text.
std::string queryText(const std::string& sql, const db::Values& params = {}) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql, params)) << sql;
  return ds.eof() ? std::string("<no row>") : ds.field(0).asString();
}

std::string outputText(const TForm_Output& output) { return output.RichEdit1->toPlainText().toStdString(); }

// Expects the touch-screen message with this caption and text, and closes it.
void expectEposMessage(testsupport::ModalDriver& dialogs, const std::string& caption, const std::string& text) {
  // Caption and text are captured by value: the handler runs later, when the dialog opens, and by
  // then the strings this function was given by reference may be gone.
  dialogs.expect("TEPOS_Form_Message", [caption, text](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), caption);
    EXPECT_EQ(d.findChild<QPlainTextEdit*>("Memo_Message")->toPlainText().toStdString(), text);
    d.accept();
  });
}

TEST(ContactTexts, ComposedFromTheParts) {
  struct Case {
    const char* what;
    std::string got;
    std::string expected;
  };
  // The helpers differ in how they treat blanks: composeFullName trims its parts, while
  // composeNameAndAddress joins them as they are. getHouseNameOrNumber takes the first line that
  // begins with a digit, up to the blank: "Rose Cottage", "12 Lane" gives "12". If no line does,
  // it gives the whole first line, so "Flat 3A" and " 4 Lane" come back unchanged, leading blank
  // included.
  const Case cases[] = {
      {"title and surname", composeFullName("Mr", "", "Smith"), "Mr Smith"},
      {"first name and surname", composeFullName("", "Ann", "Lee"), "Ann Lee"},
      {"title alone", composeFullName("Dr", "", ""), "Dr"},
      {"no name", composeFullName("", "", ""), ""},
      {"blanks round the parts", composeFullName(" Mr", "Tom ", ""), "Mr Tom"},
      {"no parts", composeNameAndAddress("", "", "", ""), ""},
      {"CR LF address", composeNameAndAddress("Ann Lee", "", "1 High St\r\nTown", "AB1 2CD"),
       "Ann Lee, 1 High St, Town, AB1 2CD"},
      {"LF address", composeNameAndAddress("Ann Lee", "", "1 High St\nTown", "AB1 2CD"),
       "Ann Lee, 1 High St, Town, AB1 2CD"},
      {"address ending in a line break", composeNameAndAddress("Ann Lee", "Acme", "1 High St\r\n", "AB1 2CD"),
       "Ann Lee, Acme, 1 High St, AB1 2CD"},
      {"company alone", composeNameAndAddress("", "Acme", "", ""), "Acme"},
      {"parts not trimmed", composeNameAndAddress(" Ann", "", "", "AB1 2CD "), " Ann, AB1 2CD "},
      {"split", splitAddressIntoLines("Ann Lee, 1 High St,Town"), "Ann Lee\r\n1 High St\r\nTown"},
      {"company only", composeNameWithCompany("", "Acme"), "Acme"},
      {"name and company", composeNameWithCompany("Ann", "Acme"), "Ann (Acme)"},
      {"name only", composeNameWithCompany("Ann", ""), "Ann"},
      {"number on the second line", getHouseNameOrNumber("Rose Cottage\r\n12 Lane"), "12"},
      {"no number anywhere", getHouseNameOrNumber("Flat 3A"), "Flat 3A"},
      {"range of numbers", getHouseNameOrNumber("10-12 High Street"), "10-12"},
      {"empty address", getHouseNameOrNumber(""), ""},
      {"house name ending in a line break", getHouseNameOrNumber("Rose Cottage\n"), "Rose Cottage"},
      {"line starting with a blank", getHouseNameOrNumber(" 4 Lane\nTown"), " 4 Lane"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  // The array index is the code. Codes 1 to 7 have names, and 0 and 8 are the values just outside,
  // both "Unknown"; the check after the loop adds a negative code.
  const char* const names[] = {"Unknown",       "F", "Drop", "Invoice", "Financial transaction", "Supplied item added",
                               "Credit tab transaction", "Attachment", "Unknown"};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(interactionTypeName(code), names[code]) << code;
  EXPECT_EQ(interactionTypeName(-1), "Unknown");
}

// Composes both texts again from the stored parts and compares them with the calc_ columns, so
// demo rows written with a hand-made text that differs from the helpers are caught. The final
// query looks for gaps in the address order: orders 1 and 3 have a maximum of 3 but a count of 2,
// so that contact would be listed.
TEST(ContactDemoRows, EveryAddressHoldsItsComposedTexts) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  EXPECT_GE(queryInt("select count(*) from contacts where system=0"), 20);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select AddressId, title, FirstName, surname, CompanyName, address, PostCode, calc_FullName, "
          "calc_NameAndAddress from addresses where system=0 order by AddressId"));
  int addresses = 0;
  for (; !ds.eof(); ds.next(), ++addresses) {
    // The name is composed first because it is needed twice: for its own column, and as the first
    // part of the name and address.
    const std::string fullName = composeFullName(ds.fieldByName("title").asString(),
                                                 ds.fieldByName("FirstName").asString(),
                                                 ds.fieldByName("surname").asString());
    SCOPED_TRACE("address " + ds.fieldByName("AddressId").asString());
    EXPECT_EQ(ds.fieldByName("calc_FullName").asString(), fullName);
    EXPECT_EQ(ds.fieldByName("calc_NameAndAddress").asString(),
              composeNameAndAddress(fullName, ds.fieldByName("CompanyName").asString(),
                                    ds.fieldByName("address").asString(), ds.fieldByName("PostCode").asString()));
  }
  // The lower bound keeps the test from passing on an empty result, where the loop would check
  // nothing.
  EXPECT_GE(addresses, 25);
  // Every demo contact has its addresses in order 1..n.
  EXPECT_EQ(queryInt("select count(*) from (select fkContactId from addresses group by fkContactId "
                     "having min(SortOrder)<>1 or max(SortOrder)<>count(*)) x"),
            0);
}

// Each test gets its own database with reference rows only, a dialog driver for the messages that
// a refusal shows, and an output form whose text holds the activity lines.
class ContactCreation : public ::testing::Test {
 protected:
  // The last added id is kept outside the fixture, so it is reset here. A test can then tell from
  // -1 that no creation recorded itself.
  void SetUp() override { setLastAddedContactId(-1); }
  int contactCount() { return queryInt("select count(*) from contacts"); }

  // Declared first and so destroyed last, after the database, the driver and the output form have
  // gone.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
};

// The contact gets number 1, the next after the placeholder's 0. Number and id are separate
// values: the id comes back through the argument, while the activity line names the number.
TEST_F(ContactCreation, StoresTheContactAndItsFirstAddressTogether) {
  int contactId = 0;
  int addressId = 0;
  ASSERT_TRUE(createContact("01632 960999", "07700 900999", "", "ann@example.com", "First visit", 1, 1, 1, 1, 1, "AL-1",
                            "Ms", "Ann", "Lee", "", "1 High St\r\nTown", "AB1 2CD", 1, contactId, addressId));
  // The reference rows hold only the placeholder contact, number 0.
  EXPECT_EQ(queryInt("select ContactId from contacts where ContactNumber=1"), contactId);
  EXPECT_EQ(queryInt("select fkContactId from addresses where AddressId=?", {db::Value(addressId)}), contactId);
  EXPECT_EQ(queryInt("select SortOrder from addresses where AddressId=?", {db::Value(addressId)}), 1);
  EXPECT_EQ(queryText("select calc_FullName from addresses where AddressId=?", {db::Value(addressId)}), "Ms Ann Lee");
  EXPECT_EQ(queryText("select calc_NameAndAddress from addresses where AddressId=?", {db::Value(addressId)}),
            "Ms Ann Lee, 1 High St, Town, AB1 2CD");
  EXPECT_EQ(queryText("select DefaultInvoiceRef from contacts where ContactId=?", {db::Value(contactId)}), "AL-1");
  // A successful creation also records the id as the last added one, which the refused creations
  // in the next test must not do.
  EXPECT_EQ(getLastAddedContactId(), contactId);
  EXPECT_NE(outputText(output).find("Added contact 1"), std::string::npos) << outputText(output);
}

TEST_F(ContactCreation, AnAddressTheDatabaseRefusesLeavesNoContact) {
  const int before = contactCount();
  int contactId = 0;
  int addressId = 0;
  // The driver has to know of the message before the call, since createContact shows it and waits
  // for it to be closed.
  expectEposMessage(dialogs, "Cannot Add Address", "Could not add new address to database");
  // No region 999: the address row is refused.
  EXPECT_FALSE(createContact("", "", "", "", "", 1, 1, 1, 1, 1, "", "Mr", "Tom", "Ashby", "", "7 Mill Lane", "QX1 1AA",
                             999, contactId, addressId));
  EXPECT_EQ(dialogs.pending(), 0u);
  // The contact row was acceptable by itself, but it goes when its address is refused. The id is
  // set to -1, so the caller is not left holding the id of a row that no longer exists.
  EXPECT_EQ(contactId, -1);
  EXPECT_EQ(contactCount(), before);
  EXPECT_EQ(queryInt("select count(*) from addresses where surname='Ashby'"), 0);
  // No contact type 999: the contact row itself is refused, and so is its address.
  expectEposMessage(dialogs, "Cannot Add Address", "Cannot add address because no contact is specified");
  EXPECT_FALSE(createContact("", "", "", "", "", 999, 1, 1, 1, 1, "", "Mr", "Tom", "Ashby", "", "7 Mill Lane",
                             "QX1 1AA", 1, contactId, addressId));
  // This time the contact insert is the one to fail. The address step still runs, without a
  // contact, which is why the message speaks of the contact and not of the database.
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(contactId, -1);
  EXPECT_EQ(contactCount(), before);
  EXPECT_EQ(queryInt("select count(*) from addresses where surname='Ashby'"), 0);
  EXPECT_EQ(getLastAddedContactId(), -1);
  // "Added " would match the line of a contact as well as that of an address, so neither may have
  // been reported.
  EXPECT_EQ(outputText(output).find("Added "), std::string::npos);
}

TEST_F(ContactCreation, AGiftAidDonorMustMeetTheAddressRules) {
  const int before = contactCount();
  // Both ids start at 7, a value that is neither -1 nor a likely result, so that an untouched
  // argument can be told from one set to -1 by a failed insert.
  int contactId = 7;
  int addressId = 7;
  // The address breaks two rules at once, a company name and no post code. Both are listed in one
  // dialog, one to a line, instead of stopping at the first.
  dialogs.expect("Form_MessagesList", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Gift Aid donor address requirements not met");
    EXPECT_EQ(d.findChild<QPlainTextEdit*>("Memo_Messages")->toPlainText().toStdString(),
              "Gift aid donors may not have a company name\nGift aid donors must have a post code");
    d.accept();
  });
  // The 3, last of the five numbers, makes this contact a gift aid donor. The call below passes 1
  // there with the same name and address, and succeeds.
  EXPECT_FALSE(createContact("", "", "", "", "", 1, 1, 1, 1, 3, "", "Mrs", "Ann", "Hollis", "Hollis Antiques",
                             "3 Mill Lane", "", 1, contactId, addressId));
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(contactCount(), before);
  EXPECT_EQ(contactId, 7);  // refused before anything was written

  ASSERT_TRUE(createContact("", "", "", "", "", 1, 1, 1, 1, 1, "", "Mrs", "Ann", "Hollis", "Hollis Antiques",
                            "3 Mill Lane", "", 1, contactId, addressId));
  // The count rises by exactly one over both calls, which shows again that the refused donor left
  // no row.
  EXPECT_EQ(contactCount(), before + 1);
  EXPECT_EQ(queryText("select calc_NameAndAddress from addresses where AddressId=?", {db::Value(addressId)}),
            "Mrs Ann Hollis, Hollis Antiques, 3 Mill Lane");
}

// Each new address takes order 1 and pushes the others down: after three additions the third is 1,
// the second 2 and the first 3. The primary address is the one at order 1, so adding an address
// also changes which one is primary.
TEST_F(ContactCreation, ANewAddressGoesFirstAndTheOthersMoveDown) {
  int contactId = -1;
  int first = -1;
  ASSERT_TRUE(createContact("", "", "", "", "", 1, 1, 1, 1, 1, "", "", "Bea", "Lind", "", "1 Canal St", "QX1 6NP", 1,
                            contactId, first));
  int second = -1;
  remoteOptions.LogActivity = true;  // the line of an added address is written only then
  ASSERT_TRUE(saveAddress(contactId, second, "", "Bea", "Lind", "", "2 Canal St", "QX1 6NP", 1));
  // The line names the contact by its number, so it is looked up from the id.
  EXPECT_NE(outputText(output).find("Added address for contact " + std::to_string(readContactNumber(contactId))),
            std::string::npos);
  int third = -1;
  ASSERT_TRUE(saveAddress(contactId, third, "", "Bea", "Lind", "Lind & Co", "3 Canal St", "", 1));
  EXPECT_EQ(queryInt("select SortOrder from addresses where AddressId=?", {db::Value(third)}), 1);
  EXPECT_EQ(queryInt("select SortOrder from addresses where AddressId=?", {db::Value(second)}), 2);
  EXPECT_EQ(queryInt("select SortOrder from addresses where AddressId=?", {db::Value(first)}), 3);
  EXPECT_EQ(getPrimaryAddressId(contactId), third);
  EXPECT_EQ(queryText("select calc_NameAndAddress from addresses where AddressId=?", {db::Value(third)}),
            "Bea Lind, Lind & Co, 3 Canal St");

  // A refused address moves nothing.
  int refused = 55;
  // The insert is refused for region 999, and any shift made for it must not remain, or the
  // contact would have no address at order 1.
  expectEposMessage(dialogs, "Cannot Add Address", "Could not add new address to database");
  EXPECT_FALSE(saveAddress(contactId, refused, "", "Bea", "Lind", "", "4 Canal St", "", 999));
  // The 55 passed in is neither used nor changed: the refusal is worded as an add, and the
  // caller's variable keeps its value. This differs from createContact, which sets the contact id
  // to -1 on a refused insert.
  EXPECT_EQ(refused, 55);
  EXPECT_EQ(queryInt("select SortOrder from addresses where AddressId=?", {db::Value(third)}), 1);
  expectEposMessage(dialogs, "Cannot Add Address", "Cannot add address because no contact is specified");
  // An id of -1 means no contact and gets its own message, as when createContact could not store
  // its contact row.
  EXPECT_FALSE(saveAddress(-1, refused, "", "Bea", "Lind", "", "4 Canal St", "", 1));
  EXPECT_EQ(dialogs.pending(), 0u);
}

// ---- two processes creating contacts on one database ----

constexpr int contactsPerWorker = 50;

// Runs inside the processes started by the test below and is skipped in an ordinary run. It opens
// the parent's database, creates its contacts in step with the other worker, and prints one
// "created" line for each, which the parent reads back.
TEST(ContactCreationWorker, CreateContacts) {
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by ContactCreation.TwoProcessesKeepTheirOwnNumbersAndAddresses";
  TDataModule_SQLServer module(nullptr);
  TDataModule_SQLServer* previous = DataModule_SQLServer;
  // The contact functions work through this global pointer, so it must be set to the worker's own
  // module before the first creation. It is put back at the end because the module is a local
  // object.
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  const std::string name = testsupport::workerName();
  TForm_Output output;
  // Comes after the database is open and the output form is built, so neither falls into the time
  // when both workers create.
  testsupport::workerReadyWaitForGo();
  // The two workers keep in step: each makes its next contact only once the other has made as
  // many, so that their creations meet however busy the machine is.
  const std::string other = name == "A" ? "B" : "A";
  // Counts the other worker's contacts by surname: worker A looks for "B%". A failed read counts
  // as -1, which is below every i, so the wait simply tries again.
  const auto madeByOther = [&] {
    return module.selectInteger("select count(*) from addresses where FirstName='Worker' and surname like ?",
                                {db::Value(other + "%")}).value_or(-1);
  };
  for (int i = 0; i < contactsPerWorker; ++i) {
    // At i = 0 the wait ends at once, and at i = 3 it lasts until the other has made at least 3.
    // So neither gets more than one contact ahead, and the two cannot block each other, because
    // the one behind has nothing to wait for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return madeByOther() >= i; }))
        << "worker " << other << " made no contact " << i << " within " << testsupport::kOutsideWaitText;
    int contactId = -1;
    int addressId = -1;
    // Surnames are the worker's letter and a counter, such as "A0" or "B17". The letter lets each
    // worker count the other's rows, and lets the parent see who made which.
    const std::string surname = name + std::to_string(i);
    ASSERT_TRUE(createContact("", "", "", "", "", 1, 1, 1, 1, 1, "", "", "Worker", surname, "", "1 Test Street",
                              "", 1, contactId, addressId));
    // The number the operator is told is the one the activity line gives.
    const QStringList lines = output.RichEdit1->toPlainText().split('\n');
    // The activity line just written is the last one, so the number is read from there;
    // createContact hands back ids only.
    const QString told = lines.isEmpty() ? QString() : lines.last();
    ASSERT_TRUE(told.startsWith("Added contact ")) << told.toStdString();
    // "Added contact " is 14 characters long, so mid(14) leaves the number. The parent expects
    // exactly these five words in this order, the surname having no blank in it.
    std::printf("created %d %d %d %s\n", contactId, addressId, told.mid(14).toInt(), surname.c_str());
  }
  std::fflush(stdout);
  module.closeDatabase();
  DataModule_SQLServer = previous;
}

TEST_F(ContactCreation, TwoProcessesKeepTheirOwnNumbersAndAddresses) {
  // Both workers get the location of this fixture's own database, so the rows they write can be
  // read here afterwards.
  const auto runs = testsupport::runWorkers("ContactCreationWorker.CreateContacts", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))}});
  struct Created {
    int addressId;
    int number;
    std::string surname;
  };
  std::map<int, Created> created;  // contact id -> what its worker was handed
  std::set<int> numbers;
  for (const auto& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QStringList& words : testsupport::workerLines(run, "created")) {
      // A line without exactly five words is passed over. A lost contact is still noticed, since
      // the totals below would then fall short.
      if (words.size() != 5) continue;
      // Keyed by contact id, so two workers handed the same id would leave one entry and fail the
      // size check. The set does the same for contact numbers.
      created[words[1].toInt()] = {words[2].toInt(), words[3].toInt(), words[4].toStdString()};
      numbers.insert(words[3].toInt());
    }
  }
  // 2 x 50 = 100 entries are required, in the map for unique ids and in the set for unique
  // numbers.
  ASSERT_EQ(created.size(), static_cast<size_t>(2 * contactsPerWorker));
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * contactsPerWorker));

  // Every contact holds the number its worker was handed and exactly one address, the one
  // handed back, with its own name; and the two really ran at once.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select c.ContactId, c.ContactNumber, a.AddressId, a.surname, a.SortOrder, a.calc_FullName from contacts c "
          "inner join addresses a on a.fkContactId=c.ContactId where c.system=0 order by c.ContactNumber"));
  // The join gives a row for each address, so a contact with two addresses would add a row and one
  // without any would drop out. The address id check in the loop catches the case where the two
  // cancel out.
  EXPECT_EQ(ds.recordCount(), 2 * contactsPerWorker);
  int changes = 0;
  char previous = 0;
  for (; !ds.eof(); ds.next()) {
    const int id = ds.fieldByName("ContactId").asInteger();
    // An id that no worker reported gets a new entry of zeros and an empty name here, so the
    // comparisons below fail for it.
    const Created& c = created[id];
    SCOPED_TRACE("contact id " + std::to_string(id));
    EXPECT_EQ(ds.fieldByName("ContactNumber").asInteger(), c.number);
    EXPECT_EQ(ds.fieldByName("AddressId").asInteger(), c.addressId);
    EXPECT_EQ(ds.fieldByName("surname").asString(), c.surname);
    EXPECT_EQ(ds.fieldByName("calc_FullName").asString(), "Worker " + c.surname);
    EXPECT_EQ(ds.fieldByName("SortOrder").asInteger(), 1);
    const char worker = c.surname.empty() ? 0 : c.surname[0];
    // Counts how often the worker changes along the order of contact numbers. A0, B0, B1, A1 has
    // two changes; one worker running wholly after the other would give only one, so more than
    // five shows that the runs were mixed.
    if (previous != 0 && worker != previous) ++changes;
    previous = worker;
  }
  EXPECT_GT(changes, 5);
}

// ---- readers and writers ----

class ContactFields : public ::testing::Test {
 protected:
  // Makes the data module write its last statement to a file in this test's own directory.
  // lastStatement reads that file back, which is how a test can see whether a call reached the
  // database.
  void SetUp() override {
    localOptions.logLastQuery = true;
    localOptions.lastQueryLogFilename = dir.filePath("LastQuery.log").toStdString();
  }

  // The statement the data module ran last.
  std::string lastStatement() const {
    QFile f(QString::fromStdString(localOptions.lastQueryLogFilename));
    // A log that cannot be opened reads as empty text, which does not equal the marker, so the
    // comparisons with the marker then fail.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // Runs a marker statement, so that a later call that runs none leaves it last.
  void mark() { queryInt("select 12345"); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  QTemporaryDir dir;
};

TEST_F(ContactFields, PlaceholderIdsAndBlankTextsRunNoStatement) {
  // The cases below use a literal 1 for "no contact" and "no address". They would test the wrong
  // thing if the options named other ids, so the test stops here in that case.
  ASSERT_EQ(remoteOptions.NoContactId, 1);
  ASSERT_EQ(remoteOptions.NoAddressId, 1);
  struct Case {
    const char* what;
    std::function<bool()> givesNotFound;
  };
  // The readers do not agree on what counts as no id: the post code reader refuses 0 and negative
  // ids without a query, while the address's contact reader does look for 0, as shown after the
  // loop. An invoice reference of nothing but blanks, tabs and line breaks counts as empty.
  const Case cases[] = {
      {"post code of 0", [] { return readAddressPostCode(0).empty(); }},
      {"post code of -3", [] { return readAddressPostCode(-3).empty(); }},
      {"post code of no address", [] { return readAddressPostCode(1).empty(); }},
      {"contact of -1", [] { return readAddressContactId(-1) == -1; }},
      {"contact of no address", [] { return readAddressContactId(1) == -1; }},
      {"contact type of address -1", [] { return readAddressContactTypeId(-1) == -1; }},
      {"contact type of no address", [] { return readAddressContactTypeId(1) == -1; }},
      {"contact type of -1", [] { return readContactTypeId(-1) == -1; }},
      {"contact type of no contact", [] { return readContactTypeId(1) == -1; }},
      {"invoice reference of -1", [] { return readContactDefaultInvoiceRef(-1).empty(); }},
      {"invoice reference of no contact", [] { return readContactDefaultInvoiceRef(1).empty(); }},
      {"notes of -1", [] { return readContactNotes(-1).empty(); }},
      {"notes of no contact", [] { return readContactNotes(1).empty(); }},
      {"blank invoice reference", [] { return findContactIdByInvoiceRef(" \t \r\n") == -1; }},
      {"empty invoice reference", [] { return findContactIdByInvoiceRef("") == -1; }},
  };
  for (const Case& c : cases) {
    // The marker is run again for every case, in the order marker, call, log. If the call ran a
    // statement, the log would hold that one instead.
    mark();
    EXPECT_TRUE(c.givesNotFound()) << c.what;
    EXPECT_EQ(lastStatement(), "select 12345") << c.what;
  }
  // Address 0 is no placeholder: it is looked for, and not found.
  mark();
  EXPECT_EQ(readAddressContactId(0), -1);
  EXPECT_NE(lastStatement(), "select 12345");
}

TEST_F(ContactFields, AClosedDatabaseIsAnErrorNotANotFound) {
  db.module().closeDatabase();
  // The error must come out as an exception: the usual -1 or empty text would tell the caller that
  // the contact does not exist, when in fact nobody could look.
  EXPECT_THROW(readContactNumber(2), DatabaseError);
  EXPECT_THROW(readContactNotes(2), DatabaseError);
  EXPECT_THROW(writeContactFlagged(2, true), DatabaseError);
  EXPECT_EQ(readContactNotes(1), "");  // the placeholder needs no database
  // The fixture ends as it began, with the database open.
  ASSERT_TRUE(db.reopen());
}

TEST_F(ContactFields, ReadTheDemoContacts) {
  // Contact 2 (number 1): Mrs Ann Hollis, addresses 2 (first) and 3.
  EXPECT_EQ(readContactName(2), "Mrs Ann Hollis");
  EXPECT_EQ(readAddressName(5), "Dana Whitlow");
  EXPECT_EQ(readAddressSurname(4), "Ashby");
  EXPECT_EQ(readAddressPostCode(3), "QX1 2BD");
  EXPECT_EQ(readAddressContactId(3), 2);
  EXPECT_EQ(readAddressContactTypeId(5), 2);
  EXPECT_EQ(readContactTypeId(5), 3);
  // Takes the id of a contact type, not of a contact: type 2 is "Organisation", and an unknown
  // type gives empty text.
  EXPECT_EQ(readContactTypeName(2), "Organisation");
  EXPECT_EQ(readContactTypeName(99), "");
  // Ids and numbers are different here: number 3 belongs to contact 4, and the reader below goes
  // the other way. Mixing them up would find another contact, not fail.
  EXPECT_EQ(findContactIdByNumber(3), 4);
  EXPECT_EQ(findContactIdByNumber(9999), -1);
  EXPECT_EQ(readContactNumber(4), 3);
  EXPECT_EQ(readContactNumber(9999), -1);
  EXPECT_EQ(readContactStatusId(2), 1);
  // The status is found by its whole name, so "Deliver" does not find "do not deliver".
  EXPECT_EQ(findContactStatusId("do not deliver"), 2);
  EXPECT_EQ(findContactStatusId("Deliver"), -1);
  EXPECT_TRUE(readContactFlagged(5));
  EXPECT_FALSE(readContactFlagged(2));
  // A contact that does not exist reads as not flagged, so false alone does not prove that there
  // is such a contact.
  EXPECT_FALSE(readContactFlagged(9999));
  EXPECT_EQ(getPrimaryAddressId(2), 2);
  // Unlike the readers that give -1, this falls back to the placeholder address id, so a caller
  // cannot test for -1 to see that there is none.
  EXPECT_EQ(getPrimaryAddressId(9999), remoteOptions.NoAddressId);
  EXPECT_EQ(readContactName(9999), "");
  EXPECT_EQ(readAddressName(9999), "");
}

TEST_F(ContactFields, WritersChangeOneRowOrSayNo) {
  EXPECT_TRUE(writeContactStatusId(2, 2, true));
  EXPECT_EQ(readContactStatusId(2), 2);
  // The database holds no status 77, so the writer returns false and the earlier status 2 stays in
  // the row.
  EXPECT_FALSE(writeContactStatusId(2, 77, true));  // no such status
  EXPECT_EQ(readContactStatusId(2), 2);
  // A statement that matches no row counts as a failure, so callers can take true to mean that the
  // contact exists and was written.
  EXPECT_FALSE(writeContactStatusId(9999, 1, false));
  EXPECT_TRUE(writeContactFlagged(2, true));
  EXPECT_TRUE(readContactFlagged(2));
  EXPECT_FALSE(writeContactFlagged(9999, true));
  // The quote and the percent sign must come back exactly as given, which a value pasted into the
  // SQL text would not survive.
  EXPECT_TRUE(writeContactDefaultInvoiceRef(3, "O'Brien 50%"));
  EXPECT_EQ(readContactDefaultInvoiceRef(3), "O'Brien 50%");
  EXPECT_FALSE(writeContactDefaultInvoiceRef(9999, "X"));
  EXPECT_FALSE(writeContactNotes(9999, "X"));
}

TEST_F(ContactFields, InvoiceReferencesMatchTrimmed) {
  // The trailing blank is stored on purpose for the search below: "\tHOLLIS-7" finds it only if
  // both the stored and the given reference are trimmed.
  ASSERT_TRUE(writeContactDefaultInvoiceRef(3, "HOLLIS-7 "));
  EXPECT_EQ(findContactIdByInvoiceRef("\tHOLLIS-7"), 3);
  EXPECT_EQ(findContactIdByInvoiceRef("hollis-7"), 3);
  EXPECT_EQ(findContactIdByInvoiceRef("HOLLIS"), -1);  // a part is not the reference
  EXPECT_EQ(findContactIdByInvoiceRef("TJ-ORDERS"), 4);
  // Wildcard characters are only characters.
  EXPECT_EQ(findContactIdByInvoiceRef("TJ_ORDERS"), -1);
  // As a pattern, "%" would match any reference and "_" any single character, so "TJ_ORDERS" would
  // have found "TJ-ORDERS". The bracketed reference saved next must be found as literal text too.
  EXPECT_EQ(findContactIdByInvoiceRef("%"), -1);
  ASSERT_TRUE(writeContactDefaultInvoiceRef(5, "[50%]_A"));
  EXPECT_EQ(findContactIdByInvoiceRef(" [50%]_A\n"), 5);
}

TEST_F(ContactFields, AppendedNotesStartOnANewLine) {
  // The notes are emptied first so that the whole result can be compared. Even on empty notes the
  // appended text starts with a line break.
  ASSERT_TRUE(writeContactNotes(3, ""));
  appendToContactNotes(3, "Called about a sofa", false);
  EXPECT_EQ(readContactNotes(3), "\nCalled about a sofa");
  // With true, the line gets a stamp of date and time in front, as in "01/02/2024 09:30: Booked".
  // The pattern checks only its form, since the time differs on every run.
  appendToContactNotes(3, "Booked", true);
  const std::string notes = readContactNotes(3);
  EXPECT_TRUE(QRegularExpression("^\\nCalled about a sofa\\n\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d: Booked$")
                  .match(QString::fromStdString(notes))
                  .hasMatch())
      << notes;
  appendToContactNotes(9999, "Nobody", false);  // no contact: nothing is written
  // The call above returns nothing, so the whole table is searched to show that the text was not
  // written to some other contact.
  EXPECT_EQ(queryInt("select count(*) from contacts where notes like '%Nobody%'"), 0);
}

// The contacts section looks scanned "C-" codes up by contact number; until the contact editor
// opens them, the route says so.
TEST_F(ContactFields, TheSectionLooksUpScannedContactNumbers) {
  const SectionRegistration registration = registerContactsSection();
  std::vector<std::unique_ptr<Section>> sections = makeRegisteredSections();
  ASSERT_FALSE(sections.empty());
  Section& contacts = *sections.back();  // the registration above, the latest
  ASSERT_EQ(contacts.tabName(), "TabSheet_Contacts");
  ScanTargets scan;
  std::vector<std::string> statuses;
  // The scan targets start without handlers, so the test supplies the two display ones itself, and
  // addOpeners then adds the lookup and the opener.
  scan.showStatus = [&](const std::string& text) { statuses.push_back(text); };
  scan.showScanPanel = [](bool) {};
  SectionOpeners openers{scan, {}};
  contacts.addOpeners(openers);
  ASSERT_TRUE(scan.contactIdForNumber);
  // The lookup takes the scanned number and gives the contact id, 3 to 4 here, with -1 for a
  // number not in use.
  EXPECT_EQ(scan.contactIdForNumber(3), 4);
  EXPECT_EQ(scan.contactIdForNumber(999), -1);
  // The code opens the contact editor (the openers' own tests show it); one without a contact
  // says so.
  EXPECT_TRUE(scan.openContact);
  routeScannedCode("C-999", scan);
  // Stops the test if nothing was reported, because back() on an empty vector is undefined.
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "Contact not found");

  // A value other than -1 is set first, so that the check shows clearLastCreated really resetting
  // it.
  setLastAddedContactId(9);
  contacts.clearLastCreated();
  EXPECT_EQ(getLastAddedContactId(), -1);
}

}  // namespace
