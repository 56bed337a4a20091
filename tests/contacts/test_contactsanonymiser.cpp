// The contacts anonymiser against the demo database and a real quenlow-server, on contacts of its
// own: one row per contact from the manager's address rows, the company and Gift Aid donor rules
// with their counters, the recent rows, the warnings, the options and their defaults without an
// options row, the statements' effects under the options, the confirmation with the operator's
// number, and the contacts that could not be done.
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsfixture.h"
#include "contacts/contactedit.h"
#include "contacts/contactsanonymiser.h"
#include "contacts/contactsdata.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"
#include "values/texthelpers.h"

namespace {

using attachmentsTest::count;
using attachmentsTest::exec;
using attachmentsTest::number;
using testsupport::click;

// Plants contacts, offers their address rows to the anonymiser form as the contacts manager would,
// and drives its buttons. Results are read from the form's list and from whole database rows
// compared before and after a run. The fixture shares the single GDPROptions row, a fixed clock,
// the queue of expected dialogs and the recorded message boxes with its tests. Options have to be
// set before the first row is offered, prepareList() called after the last one, and answers to
// dialogs queued before the click that opens them. With the clock held at this moment, the age
// limit of 1460 days falls on the same day in every run.
const DateTime kNow(2026, 6, 1, 12, 0, 0);

// Filled by position in braces, so the order of the fields matters to the planted values. A line
// break inside address separates its lines.
struct Address {
  std::string title, first, surname, company, address, postCode;
};

// Also filled by position. The default interaction date in 2015 is more than 1460 days before
// kNow, so a contact counts as recent just where a test gives it a later date.
struct Contact {
  int id = 0;
  int donorType = 1;
  DateTime lastInteraction = DateTime(2015, 1, 1);
  std::vector<Address> addresses;
};

// The two sample addresses carry an apostrophe, double quotation marks and line breaks, so text
// that needs care in SQL passes through the statements. A company name is on the second one alone,
// which makes kWork the address that triggers the company rule.
const Address kHome{"Mrs", "Ann", "Lee", "", "1 O'Neil Road\nKestlebury", "QX1 1AA"};
const Address kWork{"Ms", "Ann", "Lee", "Lee \"Removals\"", "Unit 4\nMill Lane", "QX2 7HT"};

std::string text(const QLabel* label) { return fromQ(label->text()); }

// Every column of the row as text.
std::map<std::string, std::string> row(const std::string& table, const std::string& where) {
  std::map<std::string, std::string> out;
  DataSet ds;
  // A failed query or a missing row gives an empty map. The condition should match one row, since
  // no further row is read.
  if (!DataModule_SQLServer->RunSelectQuery(ds, "select * from " + table + " where " + where) || ds.eof()) return out;
  for (int i = 0; i < ds.fieldCount(); ++i) {
    const Field f = ds.field(i);
    // Dates and bits get one fixed spelling, so that expected values can be written as "1980-01-01
    // 00:00:00" and "0".
    switch (f.kind()) {
      case db::ColumnKind::DateTime: out[ds.fieldName(i)] = dateTimeToSqlText(f.asDateTime()); break;
      case db::ColumnKind::Bit: out[ds.fieldName(i)] = f.asBoolean() ? "1" : "0"; break;
      default: out[ds.fieldName(i)] = f.asString(); break;
    }
  }
  return out;
}

// Holds the form under test and the helpers around it. A typical test calls plant(), open(),
// select() and anonymiseSelected() in that order and then reads back with row(), lines() or
// surname().
class AnonymiserTest : public attachmentsTest::AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    TForm_ContactsAnonymiser::setClock([] { return kNow; });
    // Donor types 6 and 7 are added so that contacts can be planted with them; the donor rule
    // leaves out contacts of types 3, 6 and 7.
    exec("insert into GiftAidDonorTypes (GiftAidDonorTypeId, GiftAidDonorTypeName, SortOrder) values (6, 'Donor six', 6)");
    exec("insert into GiftAidDonorTypes (GiftAidDonorTypeId, GiftAidDonorTypeName, SortOrder) values (7, 'Donor seven', 7)");
    // The lookup rows get id 90 because anonymising restricted data sets these references to 1: a
    // planted 90 makes the change visible, where a planted 1 would look the same before and after.
    exec("insert into benefits (BenefitId, BenefitName, disabled, system) values (90, 'Planted', 0, 0)");
    exec("insert into countries (CountryId, CountryName, disabled, system) values (90, 'Planted', 0, 0)");
    exec("insert into agencies (AgencyId, AgencyName, disabled) values (90, 'Planted', 0)");
    exec("insert into ethnicities (EthnicityId, EthnicityName, disabled, system) values (90, 'Planted', 0, 0)");
    // The starting point of each test: all removals and both exclusion rules off, so a test
    // switches on just what it is about.
    setOptions("RemoveContactAddress=0, RemoveContactPostCode=0, RemoveContactCompanyName=0, "
               "RemoveContactRestrictedData=0, RemoveContactNotes=0, DeleteContactAttachments=0, "
               "DontAnonymiseCompanies=0, DontAnonymiseGiftAidDonors=0, ChangeContactGDPRStatus=0, "
               "fkNewContactGDPRStatusId=3, DefaultContactsInteractionAgeDays=1460");
  }
  void TearDown() override {
    // The form goes first, while the database and the fixed clock are still there. The clock is
    // static to the form's class, so it has to be handed back for whatever runs next.
    form.reset();
    TForm_ContactsAnonymiser::setClock({});
    AttachmentsTest::TearDown();
  }

  // There is a single options row, so no condition is needed. Columns that aren't named keep their
  // values, which lets a test add to the settings made in SetUp.
  void setOptions(const std::string& assignments) { exec("update GDPROptions set " + assignments); }

  // A contact with every personal field filled, its addresses in order; ids from 9000 up.
  void plant(const Contact& c) {
    // Each personal field gets a value unlike the one anonymising leaves behind, for example
    // status 2 where the new status is 3, so a skipped column can't pass unnoticed.
    DataModule_SQLServer->RunExecQuery("insert into contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId, fkContactGDPRStatusId, phone, mobile, "
         "AlternatePhone, email, notes, RestrictedNotes, NiNumber, gender, MaritalStatus, NoOfDependants, "
         "AsylumSeeker, refugee, fkBenefitId, fkBenefit2Id, fkBenefit3Id, ReferredByContactName, ReferredByPhone, "
         "fkReferredByAgencyId, fkCountryOfOriginId, fkEthnicityId, DOB, DateReferred, LastInteractionDate, "
         "LastInteractionType) values (" +
         std::to_string(c.id) + ", " + std::to_string(c.id) + ", " + std::to_string(c.donorType) +
         ", 2, '01632 960001', '07700 900001', '01632 960999', 'ann@example.com', 'Likes oak', 'Pays cash', "
         "'AB123456C', 'F', 'Married', 2, 1, 1, 90, 90, 90, 'Jo Bloggs', '01632 960555', 90, 90, 90, "
         "'1975-06-01 00:00:00', '2023-01-02 00:00:00', ?, 2)",
         {dateTimeToSqlText(c.lastInteraction)});
    int order = 0;
    for (const Address& a : c.addresses) {
      ++order;
      const std::string fullName = composeFullName(a.title, a.first, a.surname);
      // Address ids are the contact id times ten plus the position: the second address of 9002 is
      // 90022. Tests use these numbers directly.
      DataModule_SQLServer->RunExecQuery(
          "insert into addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, CompanyName, address, "
          "PostCode, calc_FullName, calc_NameAndAddress) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
          {c.id * 10 + order, c.id, order, a.title, a.first, a.surname, a.company, a.address, a.postCode, fullName,
           composeNameAndAddress(fullName, a.company, a.address, a.postCode)});
    }
  }

  // A document of the contact with one file, stored on the server and cached; its relative name.
  std::string addDocument(int contactId) {
    const int document = createAttachment("Letter", -1, contactId, false, DateTime::emptyDate());
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    // The server's copy and the cached copy are separate files, so that deleting a document can be
    // checked in both places.
    store(relative, "letter");
    cache(relative, "letter");
    EXPECT_GT(createAttachmentFile(document, name, "Page 1", ""), 0);
    return relative;
  }

  // Hands the anonymiser the contact's address rows as the contacts manager lists them (all of
  // them, or only the first `rows`).
  void offer(TForm_ContactsAnonymiser& anonymiser, int contactId, int rows = 99) {
    DataSet ds;
    // Rows come in SortOrder, and the form joins names and addresses in the order it receives
    // them. A failed ASSERT here leaves this helper and not the calling test.
    ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds,
        "select contacts.ContactNumber, contacts.LastInteractionDate, contacts.LastInteractionType, "
        "contacts.fkGiftAidDonorTypeId, ContactTypes.ContactTypeName, addresses.title, addresses.FirstName, "
        "addresses.surname, addresses.CompanyName, addresses.address, addresses.PostCode from addresses "
        "join contacts on contacts.ContactId=addresses.fkContactId "
        "join ContactTypes on ContactTypes.ContactTypeId=contacts.fkContactTypeId "
        "where addresses.fkContactId=? order by addresses.SortOrder",
        {db::Value(contactId)}));
    // With rows = 1 the loop ends after the first address, which lets a test offer a contact
    // without the address that holds its company name.
    for (int n = 0; !ds.eof() && n < rows; ds.next(), ++n)
      anonymiser.addContactRow(
          contactId, ds.fieldByName("ContactNumber").asInteger(), ds.fieldByName("LastInteractionDate").asDateTime(),
          ds.fieldByName("LastInteractionType").asInteger(),
          composeFullName(ds.fieldByName("title").asString(), ds.fieldByName("FirstName").asString(),
                          ds.fieldByName("surname").asString()),
          ds.fieldByName("CompanyName").asString(), addressToSingleLine(ds.fieldByName("address").asString()),
          ds.fieldByName("PostCode").asString(), ds.fieldByName("ContactTypeName").asString(),
          ds.fieldByName("fkGiftAidDonorTypeId").asInteger());
  }

  // Replaces any earlier form, offers all rows of each contact in turn and fills the list once at
  // the end. The options aren't touched here, so the caller must have set them.
  TForm_ContactsAnonymiser& open(const std::vector<int>& contactIds) {
    form = std::make_unique<TForm_ContactsAnonymiser>();
    for (int id : contactIds) offer(*form, id);
    form->prepareList();
    return *form;
  }

  // The list's texts, one line per row.
  std::vector<std::vector<std::string>> lines() {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < form->ListView1->rowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < form->ListView1->columnCount(); ++c) cells.push_back(fromQ(form->ListView1->text(r, c)));
      out.push_back(cells);
    }
    return out;
  }
  // Adds to the selection and leaves rows already selected as they are. The list's keys are
  // contact ids, so a row is found wherever it stands.
  void select(std::initializer_list<int> contactIds) {
    for (int id : contactIds) form->ListView1->setRowSelected(form->ListView1->rowOfKey(id), true);
  }
  // Clicks "Anonymise Selected Contacts", answers Yes and confirms with that operator number
  // (during which `meanwhile` runs).
  // `expectAfter` queues the dialogs expected after the confirmation.
  void anonymiseSelected(const std::string& operatorNumber, const std::function<void()>& meanwhile = {},
                         const std::function<void()>& expectAfter = {}) {
    // The click at the end doesn't return until the run is over, so the answer to the question and
    // the dialogs must be queued first, in the order they will appear.
    boxes->answerNext(MsgYes);
    // Capturing by reference works because the handler runs inside the click below, while this
    // method's arguments still exist.
    modals.expect("TForm_OperatorDenied", [&](QDialog& d) {
      if (meanwhile) meanwhile();
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText(toQ(operatorNumber));
      click(d, "SpeedButton_Login");
    });
    if (expectAfter) expectAfter();
    click(*form, "Button_AnonymiseSelectedContacts");
  }
  std::string surname(int addressId) {
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select surname from addresses where AddressId=" + std::to_string(addressId));
    // "(none)" tells a missing address row from one whose surname was blanked.
    return ds.eof() ? "(none)" : ds.field(0).asString();
  }

  testsupport::ModalDriver modals;
  std::unique_ptr<TForm_ContactsAnonymiser> form;
};

// ---- Rows and counters ----

TEST_F(AnonymiserTest, RowsOfOneContactJoinAndTheRulesCountWhatTheyLeaveOut) {
  setOptions("DontAnonymiseCompanies=1, DontAnonymiseGiftAidDonors=1");
  plant({9001, 1, DateTime(2020, 2, 3, 10, 30), {kHome, {"Mr", "Bob", "Lee", "", "", "QX1 2BD"}}});
  plant({9002, 1, DateTime(2015, 1, 1), {kHome, kWork}});  // a company on its second address only
  plant({9003, 3, DateTime(2015, 1, 1), {kHome}});
  plant({9004, 6, DateTime(2015, 1, 1), {kHome}});
  plant({9005, 7, DateTime(2015, 1, 1), {kHome, kHome}});
  plant({9006, 1, kNow.addDays(-10), {kHome}});     // recent
  plant({9007, 1, kNow.addDays(-1460), {kHome}});   // exactly the age limit ago: not recent

  form = std::make_unique<TForm_ContactsAnonymiser>();
  offer(*form, 9001);
  offer(*form, 9002, 1);  // only the row without the company name
  offer(*form, 9002);     // and then both rows again
  for (int id : {9003, 9004, 9005, 9006, 9007}) offer(*form, id);
  form->prepareList();

  // All three rows offered for 9002 count, one from the first call and two from the second,
  // although a single one of them has a company name. A row taken in before the company was seen
  // is therefore counted afterwards too.
  EXPECT_EQ(form->getSkippedCompanyRows(), 3);
  // 9003 and 9004 add one row each and 9005 adds two, so 1 + 1 + 2 = 4.
  EXPECT_EQ(form->getSkippedGiftAidDonorRows(), 4) << "rows, not contacts";
  EXPECT_EQ(form->getRecentContactCount(), 1);
  // Empty parts are joined as well: two addresses without a company give ", ", and the second
  // address of 9001, being blank, leaves a separator at the end of the joined addresses.
  const std::vector<std::vector<std::string>> expected{
      {"9001", "03/02/2020", "Drop", "Individual", "Mrs Ann Lee, Mr Bob Lee", ", ",
       "1 O'Neil Road, Kestlebury, ", "QX1 1AA, QX1 2BD", "False"},
      {"9006", fromQ(kNow.addDays(-10).toQDate().toString("dd/MM/yyyy")), "Drop", "Individual", "Mrs Ann Lee", "",
       "1 O'Neil Road, Kestlebury", "QX1 1AA", "False"},
      {"9007", fromQ(kNow.addDays(-1460).toQDate().toString("dd/MM/yyyy")), "Drop", "Individual", "Mrs Ann Lee", "", "1 O'Neil Road, Kestlebury", "QX1 1AA", "False"}};
  EXPECT_EQ(lines(), expected);
  // Asks the model for the row's text colour. A row without a colour of its own gives an invalid
  // QColor, which is how the tests tell an ordinary row from a red one.
  auto colour = [&](int r) {
    const QVariant v = form->ListView1->recordModel()->data(form->ListView1->recordModel()->index(r, 0), Qt::ForegroundRole);
    return v.isValid() ? v.value<QBrush>().color() : QColor();
  };
  EXPECT_EQ(colour(1), QColor(255, 0, 0));
  EXPECT_FALSE(colour(2).isValid()) << "the list's own colour";
  EXPECT_FALSE(colour(0).isValid());
  EXPECT_EQ(text(form->Label_ResultsInfo),
            "Showing 3 contacts.  Double click a contact to edit the contact, use Ctrl + left click to select/deselect "
            "individual contacts.");
  EXPECT_EQ(text(form->Label_SelectedCount), "No contacts selected");
  EXPECT_EQ(text(form->Label_SkipCompanies), "Companies are not included in the list and won't be affected.");
  EXPECT_EQ(text(form->Label_NewGDPRStatus), "Each contact's \"GDPR Status\" will remain unchanged.");

  // The warnings at the first showing only, in their order.
  boxes->clear();
  // One answer for each of the two showings; the second is used up by the later showModal call.
  modals.expect("TForm_ContactsAnonymiser", [](QDialog& d) { d.reject(); });
  modals.expect("TForm_ContactsAnonymiser", [](QDialog& d) { d.reject(); });
  showModal(*form);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Warnings");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Information);
  // The figures 4, 3 and 1 are the same as the three counters checked above, and a blank line
  // follows each paragraph, the last one included.
  EXPECT_EQ(boxes->last().text,
            "4 Gift Aid donor contact(s) where found and excluded from the list.\n\n"
            "3 contact(s) containing company names where found and excluded from the list.\n\n"
            "1 contact(s) in the list last interacted less than 1460 days ago.  These are shown in red.  You can "
            "change the default number of days in the Administration Area.\n\n");
  showModal(*form);
  // The count still stands at 1 after the second showing, so the warnings weren't repeated.
  EXPECT_EQ(boxes->count(), 1u);
  EXPECT_EQ(form->ListView1->rowCount(), 0) << "closing clears the list";

  // Selecting counts.
  form->prepareList();
  // prepareList() filled the list again from the rows the form had kept, so they needn't be
  // offered a second time after closing.
  select({9001});
  EXPECT_EQ(text(form->Label_SelectedCount), "1 contact selected");
  click(*form, "Button_SelectAll");
  EXPECT_EQ(text(form->Label_SelectedCount), "3 contacts selected");
}

TEST_F(AnonymiserTest, WithTheRulesClearCompaniesAndDonorsAreListed) {
  setOptions("ChangeContactGDPRStatus=1");
  plant({9002, 1, DateTime(2015, 1, 1), {kHome, kWork}});
  plant({9003, 3, DateTime(2015, 1, 1), {kHome}});
  plant({9004, 6, DateTime(2015, 1, 1), {kHome}});
  plant({9005, 7, DateTime(2015, 1, 1), {kHome}});
  open({9002, 9003, 9004, 9005});
  std::vector<std::string> donor;
  for (const auto& line : lines()) donor.push_back(line[0] + " " + line[8]);
  // The last column says True for donor type 3 alone, although types 6 and 7 are also left out
  // when the donor rule is on.
  EXPECT_EQ(donor, (std::vector<std::string>{"9002 False", "9003 True", "9004 False", "9005 False"}));
  // The first address has no company, so the joined text begins with the separator.
  EXPECT_EQ(lines()[0][5], ", Lee \"Removals\"");
  EXPECT_EQ(text(form->Label_SkipCompanies), "Companies are included and will be anonymised.");
  EXPECT_EQ(text(form->Label_SkipGiftAidDonors),
            "Gift Aid donors are included and will be anonymised (not recommended).");
  EXPECT_EQ(text(form->Label_NewGDPRStatus), "Each contact's \"GDPR Status\" will be set to \"Anonymised\"");
  EXPECT_TRUE(boxes->empty());
}

// ---- Without an options row ----

TEST_F(AnonymiserTest, WithoutAnOptionsRowTheDefaultsBlankOnlyNamesAndNumbers) {
  // What the options row would have asked for, had it been read.
  setOptions("RemoveContactAddress=1, RemoveContactNotes=1, RemoveContactRestrictedData=1, ChangeContactGDPRStatus=1");
  // The trigger guards the single options row against deletion, so it has to go before the row can
  // be deleted.
  db->dropTrigger("GDPROptions", "GDPROptions_single_row_bd");
  exec("delete from GDPROptions");
  plant({9001, 1, DateTime(2015, 1, 1), {kHome}});
  plant({9002, 1, DateTime(2015, 1, 1), {kHome, kWork}});
  plant({9003, 3, DateTime(2015, 1, 1), {kHome}});
  // The rows are read before the run and later altered just in the columns that should change, so
  // a change to any other column makes the comparison fail.
  const auto contactBefore = row("contacts", "ContactId=9001");
  const auto addressBefore = row("addresses", "AddressId=90011");

  open({9001, 9002, 9003});
  ASSERT_EQ(boxes->count(), 1u) << "one box, at the first row";
  EXPECT_EQ(boxes->last().caption, "Error");
  EXPECT_EQ(boxes->last().text, "Could not load GDPR options, please contact Ardmere IT support.");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // Without options both exclusion rules apply: 9002 is left out with its two rows and 9003 with
  // its one, so 9001 remains.
  EXPECT_EQ(lines().size(), 1u);
  EXPECT_EQ(form->getSkippedCompanyRows(), 2);
  EXPECT_EQ(form->getSkippedGiftAidDonorRows(), 1);
  for (QLabel* label : {form->Label_RemoveContactAddresses, form->Label_RemoveContactPostCodes,
                        form->Label_RemoveContactCompanyNames, form->Label_RemoveContactRestrictedData,
                        form->Label_RemoveContactNotes, form->LabelDeleteContactAttachments})
    EXPECT_EQ(text(label), "Leave alone");
  EXPECT_EQ(text(form->Label_RemoveContactNames), "Yes");

  select({9001});
  anonymiseSelected("1234");
  auto contactExpected = contactBefore;
  contactExpected["phone"] = contactExpected["mobile"] = contactExpected["AlternatePhone"] = contactExpected["email"] = "";
  EXPECT_EQ(row("contacts", "ContactId=9001"), contactExpected);
  auto addressExpected = addressBefore;
  addressExpected["title"] = addressExpected["FirstName"] = addressExpected["surname"] = "";
  addressExpected["calc_FullName"] = "";
  // With the name gone, the combined text is built again from what is kept: the address on one
  // line and the postcode.
  addressExpected["calc_NameAndAddress"] = "1 O'Neil Road, Kestlebury, QX1 1AA";
  EXPECT_EQ(row("addresses", "AddressId=90011"), addressExpected);
}

// ---- The statements under the options ----

struct OptionsCase {
  const char* name;
  // Assignments for setOptions(), applied on top of the settings from SetUp; a case without any
  // runs on those settings as they are.
  const char* options;
  // The three maps list just the columns that change, with their new values. The test lays them
  // over the row read before the run, so a column that isn't listed has to stay as it was.
  std::map<std::string, std::string> contactChanges;
  std::map<std::string, std::string> homeChanges;  // of the first address
  std::map<std::string, std::string> workChanges;  // of the second
  // True when the contact's document should be gone from the database, the server and the cache
  // alike.
  bool documentsGo;
};

// Texts become empty, flags and the number of dependants 0, both dates 1980-01-01 and the lookup
// references 1. Each of these differs from what plant() writes.
const std::map<std::string, std::string> kRestricted{
    {"NiNumber", ""}, {"DOB", "1980-01-01 00:00:00"}, {"gender", ""}, {"MaritalStatus", ""},
    {"NoOfDependants", "0"}, {"AsylumSeeker", "0"}, {"refugee", "0"}, {"fkBenefitId", "1"},
    {"fkBenefit2Id", "1"}, {"fkBenefit3Id", "1"}, {"ReferredByContactName", ""}, {"ReferredByPhone", ""},
    {"DateReferred", "1980-01-01 00:00:00"}, {"fkCountryOfOriginId", "1"}, {"fkReferredByAgencyId", "1"},
    {"fkEthnicityId", "1"}};

// Takes the first map by value, so the caller's copy stays unchanged. On a shared key the second
// map wins; a key found just in the second is added, so a misspelt column name makes the
// comparison with the real row fail.
std::map<std::string, std::string> merged(std::map<std::string, std::string> a,
                                          const std::map<std::string, std::string>& b) {
  for (const auto& [k, v] : b) a[k] = v;
  return a;
}

// Names and contact numbers are blanked whatever the options say, so each case starts from these
// maps. They have to stand above the table of cases, because merged() reads them while that table
// is being initialised in order of definition.
const std::map<std::string, std::string> kNames{{"title", ""}, {"FirstName", ""}, {"surname", ""}, {"calc_FullName", ""}};
const std::map<std::string, std::string> kNumbers{{"phone", ""}, {"mobile", ""}, {"AlternatePhone", ""}, {"email", ""}};

// calc_NameAndAddress is spelled out in each case because it depends on which parts remain. With
// the postcode alone removed, the home address becomes "1 O'Neil Road, Kestlebury"; with address,
// postcode and company all removed, nothing is left of it.
const OptionsCase kOptionsCases[] = {
    {"None", "", kNumbers,
     merged(kNames, {{"calc_NameAndAddress", "1 O'Neil Road, Kestlebury, QX1 1AA"}}),
     // Apostrophes and double quotation marks are stored as they stand.
     merged(kNames, {{"calc_NameAndAddress", "Lee \"Removals\", Unit 4, Mill Lane, QX2 7HT"}}), false},
    {"AllThreeAddressParts", "RemoveContactAddress=1, RemoveContactPostCode=1, RemoveContactCompanyName=1", kNumbers,
     merged(kNames, {{"address", ""}, {"PostCode", ""}, {"calc_NameAndAddress", ""}}),
     merged(kNames, {{"address", ""}, {"PostCode", ""}, {"CompanyName", ""}, {"calc_NameAndAddress", ""}}), false},
    {"PostCodesOnly", "RemoveContactPostCode=1", kNumbers,
     merged(kNames, {{"PostCode", ""}, {"calc_NameAndAddress", "1 O'Neil Road, Kestlebury"}}),
     merged(kNames, {{"PostCode", ""}, {"calc_NameAndAddress", "Lee \"Removals\", Unit 4, Mill Lane"}}), false},
    {"RestrictedData", "RemoveContactRestrictedData=1", merged(kNumbers, kRestricted),
     merged(kNames, {{"calc_NameAndAddress", "1 O'Neil Road, Kestlebury, QX1 1AA"}}),
     merged(kNames, {{"calc_NameAndAddress", "Lee \"Removals\", Unit 4, Mill Lane, QX2 7HT"}}), false},
    {"NotesAndStatus", "RemoveContactNotes=1, ChangeContactGDPRStatus=1",
     merged(kNumbers, {{"notes", ""}, {"RestrictedNotes", ""}, {"fkContactGDPRStatusId", "3"}}),
     merged(kNames, {{"calc_NameAndAddress", "1 O'Neil Road, Kestlebury, QX1 1AA"}}),
     merged(kNames, {{"calc_NameAndAddress", "Lee \"Removals\", Unit 4, Mill Lane, QX2 7HT"}}), false},
    {"Everything",
     "RemoveContactAddress=1, RemoveContactPostCode=1, RemoveContactCompanyName=1, RemoveContactRestrictedData=1, "
     "RemoveContactNotes=1, DeleteContactAttachments=1, ChangeContactGDPRStatus=1",
     merged(merged(kNumbers, kRestricted), {{"notes", ""}, {"RestrictedNotes", ""}, {"fkContactGDPRStatusId", "3"}}),
     merged(kNames, {{"address", ""}, {"PostCode", ""}, {"calc_NameAndAddress", ""}}),
     merged(kNames, {{"address", ""}, {"PostCode", ""}, {"CompanyName", ""}, {"calc_NameAndAddress", ""}}), true},
};

TEST_F(AnonymiserTest, TheStatementsChangeWhatTheOptionsSayAndNothingElse) {
  int id = 9100;
  for (const OptionsCase& c : kOptionsCases) {
    SCOPED_TRACE(c.name);
    // Rows of earlier cases stay in the database, so each case takes new ids: the first uses
    // contact 9101 with addresses 91011 and 91012, and bystander 9601.
    ++id;
    if (*c.options) setOptions(c.options);
    plant({id, 1, DateTime(2015, 1, 1), {kHome, kWork}});
    plant({id + 500, 1, DateTime(2015, 1, 1), {kHome}});  // a bystander
    const std::string document = addDocument(id);
    const std::string other = addDocument(id + 500);
    const std::string contactWhere = "ContactId=" + std::to_string(id);
    const std::string homeWhere = "AddressId=" + std::to_string(id * 10 + 1);
    const std::string workWhere = "AddressId=" + std::to_string(id * 10 + 2);
    // Read after the documents were added, so that the comparison covers the run and nothing from
    // the preparation.
    const auto contactBefore = row("contacts", contactWhere);
    const auto homeBefore = row("addresses", homeWhere);
    const auto workBefore = row("addresses", workWhere);
    const auto bystander = row("contacts", "ContactId=" + std::to_string(id + 500));

    // The bystander is in the list but not selected, so its unchanged row, its document and its
    // place in the list show that the run kept to the selection.
    open({id, id + 500});
    select({id});
    anonymiseSelected("1234");
    EXPECT_TRUE(form->wasAnonymised());
    EXPECT_EQ(row("contacts", contactWhere), merged(contactBefore, c.contactChanges));
    // Under every option no phone number or e-mail address is left.
    for (const char* column : {"phone", "mobile", "AlternatePhone", "email"})
      EXPECT_EQ(row("contacts", contactWhere)[column], "") << column;
    EXPECT_EQ(row("addresses", homeWhere), merged(homeBefore, c.homeChanges));
    EXPECT_EQ(row("addresses", workWhere), merged(workBefore, c.workChanges));
    EXPECT_EQ(row("contacts", "ContactId=" + std::to_string(id + 500)), bystander);
    // The condition on ContactId fits the attachments table too, as it has a column of the same
    // name.
    EXPECT_EQ(count("attachments", contactWhere), c.documentsGo ? 0 : 1);
    EXPECT_EQ(QFileInfo::exists(stored(document)), !c.documentsGo);
    EXPECT_EQ(QFileInfo::exists(cached(document)), !c.documentsGo);
    EXPECT_TRUE(QFileInfo::exists(stored(other)));
    EXPECT_EQ(lines().size(), 1u);
    // setOptions() leaves unnamed columns alone, so this case's options would carry over into the
    // next one. The two exclusion rules are missing here because no case changes them.
    setOptions("RemoveContactAddress=0, RemoveContactPostCode=0, RemoveContactCompanyName=0, "
               "RemoveContactRestrictedData=0, RemoveContactNotes=0, DeleteContactAttachments=0, "
               "ChangeContactGDPRStatus=0");
  }
  EXPECT_EQ(modals.pending(), 0u);
}

// ---- Confirmation and failures ----

TEST_F(AnonymiserTest, AnotherOperatorsNumberWritesNothing) {
  // The number belongs to an existing operator, so the refusal is about whose number it is and not
  // about an unknown one.
  addOperator("5555", 5);
  plant({9001, 1, DateTime(2015, 1, 1), {kHome}});
  const auto before = row("contacts", "ContactId=9001");
  open({9001});
  select({9001});
  anonymiseSelected("5555");
  // The first box is the question, the second the refusal.
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[0].caption, "Confirm Anonymise");
  EXPECT_EQ(boxes->boxes()[0].text, "Anonymise the selected contact (you will be prompted for your login number)?");
  EXPECT_EQ(boxes->boxes()[0].icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().caption, "Denied");
  EXPECT_EQ(boxes->last().text, "Incorrect operator number");
  EXPECT_EQ(row("contacts", "ContactId=9001"), before);
  EXPECT_EQ(surname(90011), "Lee");
  EXPECT_FALSE(form->wasAnonymised());
  EXPECT_EQ(lines().size(), 1u);

  // Nothing selected; and No at the question.
  form->ListView1->clearSelection();
  // Earlier boxes are dropped before the click with nothing selected, so the box read next comes
  // from that click.
  boxes->clear();
  click(*form, "Button_AnonymiseSelectedContacts");
  EXPECT_EQ(boxes->last().caption, "No Contacts Selected");
  EXPECT_EQ(boxes->last().text, "Cannot anonymise because no contacts are selected");
  select({9001});
  boxes->answerNext(MsgNo);
  click(*form, "Button_AnonymiseSelectedContacts");
  EXPECT_EQ(row("contacts", "ContactId=9001"), before);
  EXPECT_FALSE(form->wasAnonymised());
}

TEST_F(AnonymiserTest, OnlyTheRowsSelectedAtTheQuestionAreAnonymised) {
  for (int id : {9001, 9002, 9003}) plant({id, 1, DateTime(2015, 1, 1), {kHome}});
  open({9001, 9002, 9003});
  select({9001, 9003});
  // While the run pumps messages: the list is disabled and a row selected then is left alone.
  bool sawRun = false, listEnabledDuringRun = true;
  QTimer watch;
  // An interval of 0 fires whenever the event loop gets a turn, so the timer also runs while the
  // form pumps messages during its work.
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Waits until the progress text shows that the run has begun, then acts a single time.
    if (sawRun || text(form->Label_Progress) != "Anonymising contacts...") return;
    sawRun = true;
    listEnabledDuringRun = form->ListView1->isEnabled();
    // Selecting from code works on the disabled list as well, so this checks that the run holds to
    // the contacts it began with.
    form->ListView1->setRowSelected(form->ListView1->rowOfKey(9002), true);
  });
  watch.start();
  // 9002 is selected a first time here, while the operator dialog is open: after the question was
  // answered but before the run starts.
  anonymiseSelected("1234", [&] { select({9002}); });
  watch.stop();
  EXPECT_TRUE(sawRun);
  EXPECT_FALSE(listEnabledDuringRun);
  EXPECT_EQ(boxes->boxes()[0].text,
            "2 contacts are selected, are you sure that you want to anonymise the selected contacts (you will be "
            "prompted for your login number)?");
  EXPECT_EQ(surname(90011), "");
  EXPECT_EQ(surname(90031), "");
  // Neither selection of 9002 counted: the set of contacts was fixed when the question named two
  // of them.
  EXPECT_EQ(surname(90021), "Lee") << "selected after the question";
  EXPECT_TRUE(form->wasAnonymised());
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0][0], "9002");
  EXPECT_EQ(text(form->Label_Progress), "Done");
  EXPECT_EQ(form->ProgressBar1->value(), 0);
  EXPECT_TRUE(form->Button_AnonymiseSelectedContacts->isEnabled());
  EXPECT_TRUE(form->ListView1->isEnabled());

  // A run over every row leaves the list empty.
  click(*form, "Button_SelectAll");
  anonymiseSelected("1234");
  EXPECT_EQ(surname(90021), "");
  EXPECT_EQ(form->ListView1->rowCount(), 0);
  EXPECT_EQ(text(form->Label_ResultsInfo),
            "Showing 0 contacts.  Double click a contact to edit the contact, use Ctrl + left click to select/deselect "
            "individual contacts.");
  EXPECT_EQ(text(form->Label_SelectedCount), "No contacts selected");
}

TEST_F(AnonymiserTest, AContactThatCannotBeDoneIsListedAndKeepsItsData) {
  setOptions("DeleteContactAttachments=1");
  // Two addresses each, so that a failure at the contact row comes after several address updates
  // that have to be undone.
  for (int id : {9001, 9002, 9003, 9004}) plant({id, 1, DateTime(2015, 1, 1), {kHome, kWork}});
  std::map<int, std::string> documents;
  for (int id : {9001, 9002, 9003, 9004}) documents[id] = addDocument(id);
  // 9002's contact row refuses its update (after its addresses were written); 9004's document
  // refuses to go.
  db->refuseStatementsWhen("contacts", "UPDATE", "NEW.\"ContactId\" = 9002");
  // Refusing the deletion in the database lets the test check that the files stay when their row
  // can't go.
  db->refuseStatementsWhen("attachments", "DELETE", "OLD.\"ContactId\" = 9004");
  const auto before2 = row("contacts", "ContactId=9002");
  const auto before4 = row("contacts", "ContactId=9004");
  const auto address2 = row("addresses", "AddressId=90021");
  const auto address4 = row("addresses", "AddressId=90041");

  open({9001, 9002, 9003, 9004});
  click(*form, "Button_SelectAll");
  std::string listed;
  anonymiseSelected("1234", {}, [&] {
    // Queued through expectAfter, so it stands behind the operator dialog in the queue. The text
    // is copied out because the dialog doesn't outlive the run.
    modals.expect("Form_MessagesList", [&](QDialog& d) {
      listed = fromQ(static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText());
      d.accept();
    });
  });
  EXPECT_EQ(modals.pending(), 0u) << "the messages list was shown";
  EXPECT_NE(listed.find("Contact number 9002: "), std::string::npos) << listed;
  EXPECT_NE(listed.find("Contact number 9004: "), std::string::npos) << listed;
  EXPECT_EQ(listed.find("9001"), std::string::npos) << listed;

  // 9003 comes after the failing 9002 and is still done: a failure ends the work on that contact
  // and not the whole run.
  for (int id : {9001, 9003}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(surname(id * 10 + 1), "");
    EXPECT_EQ(count("attachments", "ContactId=" + std::to_string(id)), 0);
    EXPECT_FALSE(QFileInfo::exists(stored(documents[id])));
    EXPECT_FALSE(QFileInfo::exists(cached(documents[id])));
  }
  // The whole row equals the one read before the run, so nothing of the failed contact was kept
  // halfway.
  EXPECT_EQ(row("contacts", "ContactId=9002"), before2);
  EXPECT_EQ(row("addresses", "AddressId=90021"), address2) << "its address updates went back with it";
  EXPECT_EQ(row("contacts", "ContactId=9004"), before4);
  EXPECT_EQ(row("addresses", "AddressId=90041"), address4);
  EXPECT_EQ(count("attachments", "ContactId=9004"), 1);
  EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId in (select AttachmentId from attachments where ContactId=9004)"), 1);
  // Both copies of the file remain along with the attachment and its file row, so the document of
  // 9004 can still be opened.
  EXPECT_TRUE(QFileInfo::exists(stored(documents[9004])));
  EXPECT_TRUE(QFileInfo::exists(cached(documents[9004])));
  // A depth of 0 means that each transaction was closed, including those of the two contacts that
  // failed.
  EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);

  std::vector<std::string> left;
  for (const auto& line : lines()) left.push_back(line[0]);
  // Contacts that were done leave the list, and the failed ones stay in it for another attempt.
  EXPECT_EQ(left, (std::vector<std::string>{"9002", "9004"}));
  // True although two of the four failed.
  EXPECT_TRUE(form->wasAnonymised());
}

TEST_F(AnonymiserTest, ADoubleClickOpensTheContactEditor) {
  plant({9001, 1, DateTime(2015, 1, 1), {kHome}});
  plant({9002, 1, DateTime(2015, 1, 1), {kHome}});
  open({9001, 9002});
  // Calls the handler directly, first with no row selected and then with two, as the editor opens
  // for exactly one.
  form->ListView1DblClick();
  EXPECT_EQ(boxes->last().caption, "No Contact Selected");
  EXPECT_EQ(boxes->last().text, "No contact is selected, select an contact and try again.");
  click(*form, "Button_SelectAll");
  form->ListView1DblClick();
  EXPECT_EQ(boxes->last().caption, "Multiple Contact Selected");
  EXPECT_EQ(boxes->last().text, "Multiple contacts are selected, select extactly one contact and try again.");

  form->ListView1->clearSelection();
  select({9002});
  int shown = -1;
  // The handler notes which contact the editor was opened for and then cancels it; shown starts at
  // -1, so an editor that doesn't open would be noticed.
  modals.expect("TForm_ContactEdit", [&](QDialog& d) {
    shown = static_cast<TForm_ContactEdit&>(d).getContactId();
    d.reject();
  });
  form->ListView1DblClick();
  EXPECT_EQ(shown, 9002);
  EXPECT_EQ(lines().size(), 2u);
  // The list is filled again once the editor closes, even after a cancel, and this drops the
  // selection.
  EXPECT_EQ(text(form->Label_SelectedCount), "No contacts selected") << "the list was filled again";
}

}  // namespace
