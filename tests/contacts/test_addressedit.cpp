// The address dialog on the demo database: typing under the case modes, the save's trimming,
// checks, composed texts and audit columns, the prefill from the primary address, the edit
// warning's link, the postcode lookup behind a real server, and the address reference frame's
// Edit Address in a real main window.
// Demo contacts: 9 (number 8, type 1 without minimums, addresses 11, 12 and 13 in that order), 6
// (number 5, addresses 7 and 8), 13 (number 12, type 3 "Referred client": title and first name
// 1, surname 2, address and post code 5); address 4 is Mr Tom Ashby's, of contact 3.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contacts/addressedit.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactadd.h"
#include "contacts/contactedit.h"
#include "contacts/lookupaddress.h"
#include "core/audittext.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "support/loggedinwindow.h"
#include "support/testserver.h"
#include "till/basket.h"
#include "till/tillfixture.h"
#include "ui/topbar.h"
#include "ui/validate.h"

namespace {

using tillTest::number;

// These are contact ids, not contact numbers. The two differ by one here, so an activity line
// about id 9 reads "contact 8".
constexpr int kQureshi = 9;       // number 8, addresses 11, 12, 13
constexpr int kPennington = 6;    // number 5, addresses 7, 8
constexpr int kReferred = 13;     // number 12, contact type 3

// Reads the row straight from the database, so a test compares what was stored and not what the
// dialog shows. Every column comes back as text under its own name. A row that is not there gives
// an empty map, on which the tests' at() calls throw and fail the test.
std::map<std::string, std::string> addressRow(int addressId) {
  std::map<std::string, std::string> row;
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select * from addresses where AddressId=?", {db::Value(addressId)})) return row;
  for (int i = 0; i < ds.fieldCount(); ++i) row[ds.fieldName(i)] = ds.field(i).asString();
  return row;
}

// The columns whose values differ between two readings of a row.
std::vector<std::string> changedColumns(const std::map<std::string, std::string>& before,
                                        const std::map<std::string, std::string>& after) {
  // The names come out in the map's key order, which is byte order with capitals before small
  // letters: "AddressEditedDate" precedes "calc_FullName", and "surname" comes last. An expected
  // list has to be written in that order. A column present only in the first reading is not
  // reported.
  std::vector<std::string> changed;
  for (const auto& [name, value] : after)
    if (before.count(name) == 0 || before.at(name) != value) changed.push_back(name);
  return changed;
}

std::string text(const QLineEdit* e) { return fromQ(e->text()); }
// A multi-line text comes back with "\n" between its lines, while the address column is stored
// with "\r\n". Expectations on the memo and on the row therefore differ in their line breaks.
std::string text(const QPlainTextEdit* e) { return fromQ(e->toPlainText()); }

class AddressEditTest : public tillTest::TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // Mode 1 leaves letters as typed, so tests that are not about case can compare texts exactly.
    // The options are global, so a test that needs another mode sets it after this.
    remoteOptions.ContactNamesCase = 1;
    remoteOptions.AddressesCase = 1;
    remoteOptions.PostCodesCase = 1;
    // The activity lines are off by default. A test that checks output.boldLines turns them on
    // before it saves.
    remoteOptions.LogActivity = false;
  }
  void TearDown() override {
    TForm_LookupAddress::registerWithAddressDialogs();  // as the program registers it at start
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  // A new address for a contact that already has one opens with names copied from the primary
  // address. Tests that need a blank form, or that type into a field and compare the whole text,
  // call this after loadAddress, because the load would fill the fields again. The region is left
  // as loaded.
  void clearFields(TForm_AddressEdit& d) {
    for (QLineEdit* e : {d.DBEdit_Title, d.DBEdit_FirstName, d.DBEdit_Surname, d.DBEdit_CompanyName, d.DBEdit_PostCode})
      e->clear();
    d.DBMemo_Address->clear();
  }
  int addressCount(int contactId) {
    return number("select count(*) from addresses where fkContactId=" + std::to_string(contactId));
  }
};

// ---- typing ----

TEST_F(AddressEditTest, TypedLettersFollowTheirFieldsCaseMode) {
  // One row for each mode, with the same keys typed in each. Mode 2 raises the first letter of
  // each word: "7 mill lane" becomes "7 Mill Lane", but "qx1 1aa" becomes "Qx1 1aa", because the
  // letters after a digit do not start a word.
  struct Case {
    int names, addresses, postCodes;
    const char* firstName;
    const char* address;
    const char* postCode;
  } cases[] = {
      {1, 1, 1, "mary ann", "7 mill lane\nkestlebury", "qx1 1aa"},
      {2, 2, 2, "Mary Ann", "7 Mill Lane\nKestlebury", "Qx1 1aa"},
      {3, 3, 3, "MARY ANN", "7 MILL LANE\nKESTLEBURY", "QX1 1AA"},
  };
  for (const auto& c : cases) {
    remoteOptions.ContactNamesCase = c.names;
    remoteOptions.AddressesCase = c.addresses;
    remoteOptions.PostCodesCase = c.postCodes;
    // A fresh dialog for each row, made after the options are set, so that no text or mode carries
    // over from the row before.
    TForm_AddressEdit d;
    ASSERT_TRUE(d.loadAddress(-1, kQureshi));
    clearFields(d);
    // The text goes in as single key events, since the case modes act on typing. Elsewhere setText
    // is used to put a text in place without keys.
    QTest::keyClicks(d.DBEdit_FirstName, "mary ann");
    QTest::keyClicks(d.DBMemo_Address, "7 mill lane");
    // The line break is its own key press. Under mode 2 the "k" that follows must become "K", so a
    // new line counts as the start of a word.
    QTest::keyClick(d.DBMemo_Address, Qt::Key_Return);
    QTest::keyClicks(d.DBMemo_Address, "kestlebury");
    QTest::keyClicks(d.DBEdit_PostCode, "qx1 1aa");
    EXPECT_EQ(text(d.DBEdit_FirstName), c.firstName) << "names " << c.names;
    EXPECT_EQ(text(d.DBMemo_Address), c.address) << "addresses " << c.addresses;
    EXPECT_EQ(text(d.DBEdit_PostCode), c.postCode) << "post codes " << c.postCodes;
  }

  // Under Caps Case a letter typed inside a word stays as typed.
  remoteOptions.ContactNamesCase = 2;
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(-1, kQureshi));
  d.DBEdit_Surname->setText("Mary");
  // The cursor stands between "Ma" and "ry", so the typed "x" follows a letter and is not raised.
  // The result "Maxry" also shows that the letters around it are not recased.
  d.DBEdit_Surname->setCursorPosition(2);
  QTest::keyClicks(d.DBEdit_Surname, "x");
  EXPECT_EQ(text(d.DBEdit_Surname), "Maxry");
}

// ---- saving ----

TEST_F(AddressEditTest, ANewAddressIsTrimmedComposedAndStoredFirstByItsIdentity) {
  remoteOptions.LogActivity = true;
  TForm_AddressEdit d;
  // An address id of -1 asks for a new address under the given contact. The id stays -1 until a
  // save gives the row its identity.
  ASSERT_TRUE(d.loadAddress(-1, kQureshi));
  EXPECT_EQ(d.getAddressId(), -1);
  EXPECT_FALSE(d.isEditing());
  // Each field carries a different kind of surplus: blanks, a tab, line breaks, or nothing but
  // blanks. In the memo the outer breaks and blanks must go while the break between the two
  // address lines stays.
  d.DBEdit_Title->setText(" Dr ");
  d.DBEdit_FirstName->setText("\tImran  ");
  d.DBEdit_Surname->setText("Qureshi\n");
  d.DBEdit_CompanyName->setText("  ");
  d.DBMemo_Address->setPlainText("\n  9 Beech Avenue\nKestlebury \n\n");
  d.DBEdit_PostCode->setText(" QX1 2BD ");
  const int before = addressCount(kQureshi);
  testsupport::click(d, "Button_Save");
  // If the save was refused, the text of the last message box is printed as the reason.
  ASSERT_TRUE(d.wasSaved()) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(addressCount(kQureshi), before + 1);
  EXPECT_EQ(text(d.DBEdit_FirstName), "Imran") << "the trimmed text is put back";

  const int id = d.getAddressId();
  // The new row has the highest id in the table, so this ties the id the dialog reports to the row
  // that was just inserted.
  ASSERT_EQ(id, number("select max(AddressId) from addresses"));
  const auto row = addressRow(id);
  EXPECT_EQ(row.at("fkContactId"), std::to_string(kQureshi));
  EXPECT_EQ(row.at("title"), "Dr");
  EXPECT_EQ(row.at("FirstName"), "Imran");
  EXPECT_EQ(row.at("surname"), "Qureshi");
  EXPECT_EQ(row.at("CompanyName"), "");
  EXPECT_EQ(row.at("address"), "9 Beech Avenue\r\nKestlebury");
  EXPECT_EQ(row.at("PostCode"), "QX1 2BD");
  EXPECT_EQ(row.at("calc_FullName"), "Dr Imran Qureshi");
  // The composed text joins the full name, each address line and the post code with ", ". The
  // company is empty and adds no separator of its own.
  EXPECT_EQ(row.at("calc_NameAndAddress"), "Dr Imran Qureshi, 9 Beech Avenue, Kestlebury, QX1 2BD");
  EXPECT_EQ(row.at("SortOrder"), "0") << "no SortOrder written: it comes before the others";
  // An insert fills both audit pairs, added and edited, with the current operator and the same
  // moment. An edit later touches the edited pair alone.
  EXPECT_EQ(row.at("AddressAddedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
  EXPECT_EQ(row.at("AddressEditedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
  EXPECT_EQ(row.at("AddressAddedDate"), row.at("AddressEditedDate"));
  EXPECT_NE(row.at("AddressAddedDate").substr(0, 4), "1980");
  EXPECT_EQ(output.boldLines, std::vector<std::string>{"Added address for contact 8"});

  // The same text a second time is a second row, known by its own id.
  TForm_AddressEdit again;
  ASSERT_TRUE(again.loadAddress(-1, kQureshi));
  // The names are not set here: the prefill supplies them, and the comparison of the composed
  // texts below depends on that. With two rows of equal text, an id looked up by content could be
  // the wrong one, so the dialog has to take it from its own insert.
  again.DBMemo_Address->setPlainText("9 Beech Avenue\nKestlebury");
  again.DBEdit_PostCode->setText("QX1 2BD");
  testsupport::click(again, "Button_Save");
  ASSERT_TRUE(again.wasSaved());
  EXPECT_NE(again.getAddressId(), id);
  EXPECT_EQ(addressRow(again.getAddressId()).at("calc_NameAndAddress"), row.at("calc_NameAndAddress"));
}

TEST_F(AddressEditTest, EmptyFieldsAreRefusedAndNothingIsStored) {
  // Type 1 asks for nothing: a post code alone is an address.
  {
    TForm_AddressEdit d;
    ASSERT_TRUE(d.loadAddress(-1, kQureshi));
    clearFields(d);
    d.DBEdit_PostCode->setText("QX1 1AA");
    testsupport::click(d, "Button_Save");
    ASSERT_TRUE(d.wasSaved());
    EXPECT_EQ(addressRow(d.getAddressId()).at("calc_NameAndAddress"), "QX1 1AA");
  }
  // Everything empty (blanks and line breaks only) is no name or address.
  const int before = addressCount(kQureshi);
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(-1, kQureshi));
  clearFields(d);
  // The fields are not empty strings but hold only white space, so the check has to look at the
  // trimmed texts. The count above was read after the first save, so that row is already included.
  d.DBEdit_Surname->setText("   ");
  d.DBMemo_Address->setPlainText("\n\n");
  testsupport::click(d, "Button_Save");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Name or Address");
  EXPECT_EQ(boxes.last().text, "No names or addresses entered, please enter either a name or address.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(d.wasSaved());
  EXPECT_EQ(addressCount(kQureshi), before);

  // The contact type's minimums, in the order of the fields.
  boxes.clear();
  TForm_AddressEdit referred;
  // Each field below its minimum adds one line, and all of them come in a single box. " R " is
  // three characters as entered but one after trimming, so it misses the minimum of 2. The company
  // is filled in and gets no line.
  ASSERT_TRUE(referred.loadAddress(-1, kReferred));
  clearFields(referred);
  referred.DBEdit_CompanyName->setText("Anything");
  referred.DBEdit_Surname->setText(" R ");
  const int referredBefore = addressCount(kReferred);
  testsupport::click(referred, "Button_Save");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Validation Failed");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text,
            "Title requires at least 1 character.\r\n"
            "First Name requires at least 1 character.\r\n"
            "Surname requires at least 2 characters.\r\n"
            "Address requires at least 5 characters.\r\n"
            "Post Code requires at least 5 characters.\r\n")
      << "the surname is judged once trimmed";
  EXPECT_FALSE(referred.wasSaved());
  EXPECT_EQ(addressCount(kReferred), referredBefore);
}

TEST_F(AddressEditTest, AnEditWritesOnlyItsFieldsAndTheEditedAuditPair) {
  remoteOptions.LogActivity = true;
  // The audit columns are given known values of another operator, so that whatever the save writes
  // there shows up as a difference.
  exec("update addresses set AddressAddedByOperatorId=2, AddressAddedDate='2024-07-01 11:00:00', "
       "AddressEditedByOperatorId=2, AddressEditedDate='2024-07-02 12:00:00' where AddressId=11");
  // Read after the update and before any dialog opens. It serves both as the state the cancel must
  // leave and as the base for the list of changed columns.
  const auto before = addressRow(11);
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(11, kQureshi));
  EXPECT_TRUE(d.isEditing());
  EXPECT_EQ(fromQ(d.windowTitle()), "Edit Address");
  EXPECT_EQ(d.Frame_TopBar1->getCaption(), "Edit Address");
  EXPECT_FALSE(d.Panel_EditWarning->isHidden());
  EXPECT_TRUE(d.Label_PrimaryNameMessage->isHidden());
  // The expected text is built with makeAuditText from the values stored above, so the test
  // follows the format without spelling it out.
  EXPECT_EQ(fromQ(d.StatusBar1_Panel1->text()),
            makeAuditText(2, DateTime(2024, 7, 1, 11, 0, 0), 2, DateTime(2024, 7, 2, 12, 0, 0)));
  EXPECT_EQ(text(d.DBEdit_Surname), "Qureshi");

  // Cancel after typing leaves the row as stored.
  d.DBEdit_Surname->setText("Changed");
  testsupport::click(d, "Button_Cancel");
  EXPECT_FALSE(d.wasSaved());
  EXPECT_EQ(addressRow(11), before);

  // The cancelled dialog is finished with, so the real edit starts from a new one that reads the
  // row again.
  TForm_AddressEdit edit;
  ASSERT_TRUE(edit.loadAddress(11, kQureshi));
  edit.DBEdit_Surname->setText("Qureshi-Hale");
  testsupport::click(edit, "Button_Save");
  ASSERT_TRUE(edit.wasSaved());
  EXPECT_EQ(edit.getAddressId(), 11);
  const auto after = addressRow(11);
  // The list is compared whole: one more column with a different value fails the test. The surname
  // is the one field changed, the two composed texts are rebuilt from it, and the added pair stays
  // with operator 2.
  EXPECT_EQ(changedColumns(before, after),
            (std::vector<std::string>{"AddressEditedByOperatorId", "AddressEditedDate", "calc_FullName",
                                      "calc_NameAndAddress", "surname"}));
  EXPECT_EQ(after.at("calc_FullName"), "Dr Imran Qureshi-Hale");
  EXPECT_EQ(after.at("AddressEditedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
  // One line for two dialogs: the cancelled one must not have logged anything.
  EXPECT_EQ(output.boldLines, std::vector<std::string>{"Edited address for contact 8"});
}

// ---- prefill and the edit warning ----

TEST_F(AddressEditTest, ANewAddressTakesTheNamesOfThePrimaryAddress) {
  // The order is turned round so that address 8 is primary although 7 has the lower id. The
  // primary address is thus told by SortOrder, and the first name, company and region set on 8
  // show which row was copied.
  exec("update addresses set SortOrder=2 where AddressId=7");
  exec("update addresses set SortOrder=1, FirstName='Georgina', CompanyName='Pennington Ltd', fkRegionId=3 "
       "where AddressId=8");
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(-1, kPennington));
  EXPECT_EQ(fromQ(d.windowTitle()), "New Address");
  EXPECT_EQ(d.Frame_TopBar1->getCaption(), "New Address");
  EXPECT_EQ(fromQ(d.StatusBar1_Panel1->text()), "New Address");
  EXPECT_TRUE(d.Panel_EditWarning->isHidden());
  EXPECT_FALSE(d.Label_PrimaryNameMessage->isHidden());
  EXPECT_EQ(text(d.DBEdit_Title), "Mr");
  EXPECT_EQ(text(d.DBEdit_FirstName), "Georgina");
  EXPECT_EQ(text(d.DBEdit_Surname), "Pennington");
  EXPECT_EQ(text(d.DBEdit_CompanyName), "Pennington Ltd");
  // The address and post code stay blank, since the prefill copies who lives there and the region,
  // not the place itself.
  EXPECT_EQ(text(d.DBMemo_Address), "");
  EXPECT_EQ(text(d.DBEdit_PostCode), "");
  EXPECT_EQ(fromQ(d.DBLookupComboBox_Region->currentText()), "Thornby and villages");

  // A contact without addresses: empty names and the organisation's default region.
  exec("insert into contacts (ContactNumber, fkContactTypeId) values (990, 1)");
  // The insert leaves the id to the database, so it is read back through the contact number.
  const int bare = number("select ContactId from contacts where ContactNumber=990");
  remoteOptions.DefaultRegionId = 5;
  TForm_AddressEdit empty;
  ASSERT_TRUE(empty.loadAddress(-1, bare));
  EXPECT_TRUE(empty.Label_PrimaryNameMessage->isHidden());
  for (QLineEdit* e : {empty.DBEdit_Title, empty.DBEdit_FirstName, empty.DBEdit_Surname, empty.DBEdit_CompanyName})
    EXPECT_EQ(text(e), "") << fromQ(e->objectName());
  EXPECT_EQ(fromQ(empty.DBLookupComboBox_Region->currentText()), "Upper Kestlebury");
  // Type 1 has no minimums, so an address without a name is enough to save. The default region
  // that was merely shown must then be stored as well.
  empty.DBMemo_Address->setPlainText("1 New Street");
  testsupport::click(empty, "Button_Save");
  ASSERT_TRUE(empty.wasSaved());
  EXPECT_EQ(addressRow(empty.getAddressId()).at("fkRegionId"), "5");
}

TEST_F(AddressEditTest, TheEditWarningLinkMakesANewAddressForTheSameContact) {
  const auto before = addressRow(12);
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(12, kQureshi));
  // This text is typed but not saved. It must neither reach address 12 nor carry over into the new
  // address.
  d.DBMemo_Address->setPlainText("Typed over the old surgery");
  // The signal is emitted directly, in place of a click on the link. The same dialog then turns
  // from edit to new: the address id falls back to -1 while the contact id is kept, so the next
  // save inserts a row under that contact and does not update address 12.
  emit d.Label_EditWarningLink->linkActivated("new");
  EXPECT_FALSE(d.isEditing());
  EXPECT_EQ(d.getAddressId(), -1);
  EXPECT_EQ(d.getContactId(), kQureshi);
  EXPECT_EQ(fromQ(d.windowTitle()), "New Address");
  EXPECT_TRUE(d.Panel_EditWarning->isHidden());
  EXPECT_FALSE(d.Label_PrimaryNameMessage->isHidden());
  EXPECT_EQ(text(d.DBEdit_Surname), "Qureshi") << "prefilled from the primary address, 11";
  EXPECT_EQ(text(d.DBEdit_CompanyName), "");
  EXPECT_EQ(text(d.DBMemo_Address), "");
  d.DBMemo_Address->setPlainText("2 Elm Row");
  testsupport::click(d, "Button_Save");
  ASSERT_TRUE(d.wasSaved());
  EXPECT_NE(d.getAddressId(), 12);
  EXPECT_EQ(addressRow(d.getAddressId()).at("address"), "2 Elm Row");
  EXPECT_EQ(addressRow(12), before) << "the old address is as it was";
}

TEST_F(AddressEditTest, AnAddressThatIsNotThereIsReportedAndTheDialogClosesAtOnce) {
  TForm_AddressEdit d;
  EXPECT_FALSE(d.loadAddress(9999, kQureshi));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Address Not Found");
  // Save is pressed even though the load failed, to show that the dialog neither inserts a row nor
  // makes one with the missing id.
  testsupport::click(d, "Button_Save");
  EXPECT_FALSE(d.wasSaved());
  EXPECT_EQ(number("select count(*) from addresses where AddressId=9999"), 0);
}

// ---- the postcode lookup ----

TEST(AddressEditLookup, TheLookupFillsCompanyAddressAndPostCode) {
  // These objects replace the fixture and are destroyed in reverse order, so the program state
  // declared first outlasts the databases, the server and the recorder.
  testsupport::ProgramState state;
  testsupport::TestDatabase mainDb(testsupport::TestDatabase::WithDemo);
  testsupport::TestPafDatabase pafDb;
  testsupport::TestServer server;
  testsupport::MessageBoxRecorder boxes;
  TDataModule_DataSnap dataSnap;
  DataModule_DataSnap = &dataSnap;
  // The opener is a static setting shared by all address dialogs. With an empty one the lookup
  // button has to be disabled.
  TForm_AddressEdit::setAddressLookupOpener({});
  {
    // The block ends this dialog before the databases it was loaded from are closed.
    TForm_AddressEdit d;
    ASSERT_TRUE(d.loadAddress(-1, kQureshi));
    EXPECT_FALSE(d.Button_LookUpAddress->isEnabled()) << "no lookup registered";
  }

  // The direct connections are closed first, so that what follows goes through the server, which
  // is told where both test databases are.
  DataModule_SQLServer->closeDatabase();
  DataModule_PAF->closeDatabase();
  server.setMainDatabase(mainDb.location().server, mainDb.location().instance, mainDb.location().database);
  server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance, pafDb.location().database);
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  ASSERT_TRUE(isPAFEnabled());
  std::vector<std::string> lookedUp;
  // This stands in for the lookup dialog: it notes the post code it was given and returns one
  // fixed record without showing anything. It holds lookedUp by reference, so it has to be
  // unregistered before that vector goes out of scope.
  TForm_AddressEdit::setAddressLookupOpener([&lookedUp](QWidget*, const std::string& postCode) {
    lookedUp.push_back(postCode);
    paf::PAFRecord_t r;
    r.OrganisationName = "Thornby Joinery";
    r.BuildingNumber = "3";
    r.ThoroughfareDescriptor = "Station Road";
    r.PostTown = "THORNBY";
    r.PostCode = "QX3 7DD";
    return std::optional<paf::PAFRecord_t>(r);
  });
  remoteOptions.ContactNamesCase = 1;
  // Only the address mode is upper case, so the result shows which mode applies to which field:
  // "Station Road" becomes "STATION ROAD" while "Thornby Joinery" stays as it is.
  remoteOptions.AddressesCase = 3;
  remoteOptions.PostCodesCase = 1;
  TForm_AddressEdit d;
  ASSERT_TRUE(d.loadAddress(11, kQureshi));
  ASSERT_TRUE(d.Button_LookUpAddress->isEnabled());
  const auto before = addressRow(11);
  // The lookup gets the post code as it stands in the field, here in small letters. The field is
  // then overwritten with the record's own spelling.
  d.DBEdit_PostCode->setText("qx3 7dd");
  testsupport::click(d, "Button_LookUpAddress");
  EXPECT_EQ(lookedUp, std::vector<std::string>{"qx3 7dd"});
  EXPECT_EQ(text(d.DBEdit_CompanyName), "Thornby Joinery") << "as the postcode database holds it";
  // The building number and the street share the first line, and the town has its own.
  EXPECT_EQ(text(d.DBMemo_Address), "3 STATION ROAD\nTHORNBY");
  EXPECT_EQ(text(d.DBEdit_PostCode), "QX3 7DD");
  EXPECT_EQ(addressRow(11), before) << "nothing is stored until Save";
  TForm_AddressEdit::setAddressLookupOpener({});
  disconnectFromDatabases();
  // The global pointer refers to a local object, so it is reset before that object is destroyed
  // and later tests do not find it dangling.
  DataModule_DataSnap = nullptr;
}

// ---- the address reference frame, in a real main window ----

class AddressEditWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    // As the program registers it at start (other tests replace it).
    TForm_AddressEdit::registerWithAddressFrame();
    LoggedInMainWindow::SetUp();
  }
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(AddressEditWindow, TheBasketsEditAddressEditsTheCustomersAddress) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Checkout);
  auto* basket = form->TabSheet_Checkout->findChild<TFrame_Basket*>("Frame_Basket1");
  ASSERT_NE(basket, nullptr);
  TFrame_AddressPicker* frame = basket->Frame_AddressPicker1;
  // Address 4 belongs to contact 3. The test gives the frame the address id alone, so the contact
  // id checked in the dialog has to be found from the address.
  frame->setAddressId(4);
  ASSERT_TRUE(frame->ToolButton_EditAddress->isEnabled());
  testsupport::ModalDriver dialogs;
  // The expectation is set before the click, because the click does not return until the modal
  // dialog has closed. The cast below relies on that form name belonging to TForm_AddressEdit.
  dialogs.expect("Form_AddressEdit", [](QDialog& d) {
    auto& edit = static_cast<TForm_AddressEdit&>(d);
    EXPECT_TRUE(edit.isEditing());
    EXPECT_EQ(edit.getAddressId(), 4);
    EXPECT_EQ(edit.getContactId(), 3);
    edit.DBEdit_Surname->setText("Ashby-Clarke");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(*frame, "ToolButton_EditAddress");
  // If the dialog had not appeared, the checks inside the callback would not have run at all. No
  // pending expectation means that they did.
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(frame->getAddressId(), 4);
  // The frame keeps its address id, yet its text must be read again after the save to show the new
  // surname.
  EXPECT_NE(fromQ(frame->Memo_Address->toPlainText()).find("Ashby-Clarke"), std::string::npos)
      << fromQ(frame->Memo_Address->toPlainText());
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
