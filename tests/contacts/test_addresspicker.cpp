// The Quick Find or Add Address dialog against a fixture of addresses made by createContact,
// with the SQL trace of support mode counting the searches.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactadd.h"
#include "contacts/contactedit.h"
#include "contacts/contactscan.h"
#include "contacts/contactsdata.h"
#include "contacts/lookupaddress.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/waits.h"
#include "values/identity.h"

namespace {

// The statements of the SQL trace that search addresses.
class SearchTrace : public OutputSink {
 public:
  // The object makes itself the output sink for as long as it lives and leaves no sink behind, so
  // no line can reach it after its destruction.
  SearchTrace() { setOutputSink(this); }
  ~SearchTrace() override { setOutputSink(nullptr); }
  void addStyledLine(const std::string& text, const QColor&, bool) override {
    // The count rests on this exact piece of the search statement. If its wording changes,
    // searches stays at 0 and the tests that expect a search fail.
    if (text.find("FROM addresses LEFT JOIN contacts") != std::string::npos) ++searches;
  }
  void clearLines() override {}
  int searches = 0;
};

// Both ids stay at -1 unless createContact fills them in.
struct Added {
  int contactId = -1;
  int addressId = -1;
};

// A failed creation fails the test but does not stop it, since EXPECT_TRUE lets the helper go on
// and return the ids it has.
Added addContact(const std::string& firstName, const std::string& surname, const std::string& address,
                 const std::string& postCode, const std::string& invoiceRef = "", const std::string& notes = "") {
  Added a;
  EXPECT_TRUE(createContact("", "", "", "", notes, 1, 1, 1, 1, 1, invoiceRef, "", firstName, surname, "", address,
                            postCode, 1, a.contactId, a.addressId));
  return a;
}

// Returns one column's texts from top to bottom, so a comparison checks the rows, their number and
// their order together. The tests find the address id in column 3 and the contact type in column
// 1.
std::vector<std::string> column(const QTreeWidget* list, int c) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(fromQ(list->topLevelItem(i)->text(c)));
  return texts;
}

class AddressPickerTest : public ::testing::Test {
 protected:
  // Settings and contacts are put in place before the picker is made, because initialise reads the
  // saved search settings. Support mode is on from the start so that the trace sees every search.
  void SetUp() override {
    supportModeEnabled = true;
    // Searching while typing is off and three characters are the minimum, so a search runs when a
    // test asks for it.
    localOptions.contactSearch = {false, 3};
    localOptions.addressPickerSortField = 0;
    // The program registers the contact editor at start; these tests register their own.
    TForm_AddressPicker::setContactEditorOpener({});
    TForm_AddressPicker::setContactScanOpener({});
    TForm_ContactAdd::setAddressLookupOpener({});
    // The contacts overlap on purpose. "Holl" finds Hollis by surname and Brandt by street, while
    // "Kestlebury" finds Hollis and O'Neill.
    hollis = addContact("Ann", "Hollis", "2 Mill Lane\r\nKestlebury", "QX1 1AA", "AL-1", "Prefers mornings");
    oneill = addContact("Sean", "O'Neill", "9 Quay Street\r\nKestlebury", "QX2 4BB");
    brandt = addContact("Holly", "Brandt", "14 Hollins Road\r\nThornby", "QX3 9CC");
    picker = std::make_unique<TForm_AddressPicker>();
    picker->initialise("New Address");
  }
  void TearDown() override {
    // The picker goes first, while the database, the trace and the settings it works with still
    // exist.
    picker.reset();
    // Put back what the program registers at start, for the tests that follow.
    registerContactEditorOpeners();
    TForm_ContactScan::registerWithAddressPicker();
    TForm_LookupAddress::registerWithAddressDialogs();
  }
  // The handler is called directly instead of through a mouse click, and the rows and result line
  // are ready when it returns.
  void searchFor(const std::string& text) {
    picker->Edit_SearchText->setText(toQ(text));
    picker->SearchButtonClick();
  }
  void findNumber(const std::string& text) {
    picker->Edit_ContactNumber->setText(toQ(text));
    picker->FindContactNumberClick();
  }
  std::string result() const { return fromQ(picker->Label_ResultsInfo->text()); }
  QColor resultColour() const { return picker->Label_ResultsInfo->palette().color(QPalette::WindowText); }
  // Selecting the row in code is not a click, so ListClick is called as well to run what a user's
  // click would. A search must have filled the list first.
  void highlight(int row) {
    picker->ListView_Addresses->setCurrentItem(picker->ListView_Addresses->topLevelItem(row));
    picker->ListClick();
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  // Declared after the database and before the picker, so the trace is still listening while the
  // picker is destroyed.
  SearchTrace trace;
  Added hollis;
  Added oneill;
  Added brandt;
  // A pointer rather than a plain member, so that SetUp can create the dialog after the settings
  // and contacts, and TearDown can destroy it before the openers are put back.
  std::unique_ptr<TForm_AddressPicker> picker;
};

TEST_F(AddressPickerTest, OpensWithTheSavedSettingsHeldWithinTwoToSeven) {
  EXPECT_EQ(fromQ(picker->windowTitle()), "Search for New Address");
  EXPECT_EQ(fromQ(picker->Label_searchMinTypedCharacters->text()),
            "Minimum number of characters permitted. Valid range is from 2 to 7.");
  EXPECT_EQ(picker->getSelectedAddressId(), -1);
  // A saved 5 is kept, 1 is raised to 2 and 9 is lowered to 7.
  const struct {
    bool asYouType;
    int saved;
    int shown;
  } cases[] = {{true, 5, 5}, {false, 5, 5}, {true, 1, 2}, {false, 9, 7}};
  for (const auto& c : cases) {
    localOptions.contactSearch = {c.asYouType, c.saved};
    // Each case needs a new dialog, since the one from SetUp has already read its settings.
    TForm_AddressPicker p;
    p.initialise("Drop Address");
    EXPECT_EQ(p.SpinEdit_searchMinTypedCharacters->value(), c.shown) << c.saved;
    // The corrected number is also written back to the settings, not just shown in the box.
    EXPECT_EQ(localOptions.contactSearch.minTypedCharacters, c.shown) << c.saved;
    EXPECT_EQ(p.CheckBox_SearchAsYouType->isChecked(), c.asYouType);
    EXPECT_EQ(p.Button_Search->isHidden(), c.asYouType);
  }
}

TEST_F(AddressPickerTest, ATextShorterThanTheMinimumRunsNoQuery) {
  // The first search puts a row in the list, so the check after "Ho" proves that a text that is
  // too short also removes the old rows.
  searchFor("Hollis");
  ASSERT_EQ(trace.searches, 1);
  searchFor("Ho");
  EXPECT_EQ(trace.searches, 1);
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 0);
  EXPECT_TRUE(picker->ListView_Addresses->isHidden());
  EXPECT_EQ(result(),
            "Enter at least 3 character(s) to search (you can configure this setting in the \"Search Settings\" tab).");
  EXPECT_EQ(resultColour(), QColor(Qt::black));
}

TEST_F(AddressPickerTest, TypingWaitsForAQuarterSecondOfQuietAndShowsOnlyTheNewestSearch) {
  // A click, unlike setting the state in code, also runs a handler tied to clicking; the next line
  // checks that the choice reached the settings at once.
  picker->CheckBox_SearchAsYouType->click();
  ASSERT_TRUE(localOptions.contactSearch.searchAsYouType);
  // The three texts are set without returning to the event loop, so no timer can fire between them
  // and the count must still be 0.
  for (const char* text : {"Hol", "Holl", "Hollis"}) picker->Edit_SearchText->setText(text);
  EXPECT_EQ(trace.searches, 0);
  EXPECT_TRUE(QTest::qWaitFor([this] { return trace.searches > 0; }, testsupport::kOutsideWaitMs))
      << "no search ran within " << testsupport::kOutsideWaitText;
  // One more quiet period plus 50 ms gives a late search for "Hol" or "Holl" the time to run and
  // be counted.
  QTest::qWait(TForm_AddressPicker::kTypingQuietMs + 50);
  EXPECT_EQ(trace.searches, 1);
  EXPECT_EQ(column(picker->ListView_Addresses, 3), std::vector<std::string>{std::to_string(hollis.addressId)});
  EXPECT_EQ(result(), "Showing 1 result for \"Hollis\"");

  // A change made after the search began leaves only the newer search's rows.
  picker->Edit_SearchText->setText("Brandt");
  EXPECT_TRUE(QTest::qWaitFor([this] { return trace.searches > 1; }, testsupport::kOutsideWaitMs))
      << "the second search did not run within " << testsupport::kOutsideWaitText;
  // The count rises from 1 to 2, so the new text caused one search and the old one was not
  // repeated.
  EXPECT_EQ(trace.searches, 2);
  EXPECT_EQ(column(picker->ListView_Addresses, 3), std::vector<std::string>{std::to_string(brandt.addressId)});
}

TEST_F(AddressPickerTest, TheResultLineForManyFewAndNoRows) {
  // Rows 0 to 198 are Alder and the other 51 are Birch, all in Long Row. "Long Row" therefore
  // matches 250, above the limit of 200, and "Alder" matches 199, just below it.
  for (int i = 0; i < 250; ++i)
    addContact("", i < 199 ? "Alder" : "Birch", std::to_string(i + 1) + " Long Row\r\nKestlebury", "QX9 9ZZ");
  searchFor("Long Row");
  // The list is cut at 200 rows although 250 match, and the red result line tells the user so.
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 200);
  EXPECT_EQ(result(), "More than 200 addresses were found.  Showing the first found 200 results.");
  EXPECT_EQ(resultColour(), QColor(Qt::red));
  searchFor("Alder");
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 199);
  EXPECT_EQ(result(), "Showing all 199 results for \"Alder\"");
  EXPECT_EQ(resultColour(), QColor(0, 128, 0));
  EXPECT_FALSE(picker->ListView_Addresses->isHidden());
  searchFor("Nobody here");
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 0);
  EXPECT_EQ(result(), "No results for \"Nobody here\"");
  EXPECT_EQ(resultColour(), QColor(Qt::black));
}

TEST_F(AddressPickerTest, TheTypedTextIsAValueNeverStatementText) {
  // Pasted into the statement, the apostrophe would end the literal early and cause an error. One
  // row and no box show that it travels as a value.
  searchFor("O'Neill");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(column(picker->ListView_Addresses, 3), std::vector<std::string>{std::to_string(oneill.addressId)});
  // As statement text this would close the literal and add a condition that is true for every row.
  // As a value it matches nothing.
  searchFor("x' OR '1'='1");
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 0);
}

TEST_F(AddressPickerTest, ContactNumberSearches) {
  findNumber("");
  EXPECT_EQ(result(), "Cannot search contact number because no number has been entered.");
  EXPECT_EQ(resultColour(), QColor(Qt::red));
  // The texts cover a fraction, a lone minus, a minus between digits and a number of twenty nines,
  // which does not fit in 64 bits. Setting them in code sends no key events, so the key filter
  // does not get in the way.
  for (const char* text : {"1.5", "-", "1-2", "99999999999999999999"}) {
    findNumber(text);
    EXPECT_EQ(result(), "Cannot search contact number because the number entered is not numeric.") << text;
    EXPECT_EQ(resultColour(), QColor(Qt::red));
  }
  // Empty and malformed numbers are refused before a statement is sent.
  EXPECT_EQ(trace.searches, 0);
  // This one is well formed and does run a search, so the message names the missing number instead
  // of calling it non-numeric.
  findNumber("999");
  EXPECT_EQ(result(), "No such Contact Number 999");
  // The number is read back from the database, so the test does not depend on how new contacts are
  // numbered.
  const int number = readContactNumber(oneill.contactId);
  findNumber(std::to_string(number));
  EXPECT_EQ(column(picker->ListView_Addresses, 3), std::vector<std::string>{std::to_string(oneill.addressId)});
  EXPECT_EQ(column(picker->ListView_Addresses, 1), std::vector<std::string>{"Individual"});
  EXPECT_EQ(result(), "Showing 1 result for \"" + std::to_string(number) + "\"");

  // The key filter drops letters in the number box.
  picker->Edit_ContactNumber->clear();
  // Real key events are sent here, because the filter acts on typing: of "1a2" only "12" may
  // remain.
  QTest::keyClicks(picker->Edit_ContactNumber, "1a2");
  EXPECT_EQ(fromQ(picker->Edit_ContactNumber->text()), "12");
}

TEST_F(AddressPickerTest, SystemAddressesAreNeverListedAndFlaggedContactsAreRed) {
  DataSet ds;
  // The search text is taken from a system row itself, so an empty list can only mean that the row
  // was left out, not that the text failed to match.
  ASSERT_TRUE(mainDatabase().selectRow(ds, "select calc_NameAndAddress from addresses where system = 1"));
  const std::string placeholder = ds.field(0).asString();
  ds.close();
  // An empty text would be below the minimum length and give no rows for the wrong reason, so the
  // test stops here.
  ASSERT_FALSE(placeholder.empty());
  searchFor(placeholder);
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 0);

  ASSERT_TRUE(writeContactFlagged(brandt.contactId, true));
  searchFor("Holl");  // Hollis, and Brandt of Hollins Road
  ASSERT_EQ(picker->ListView_Addresses->topLevelItemCount(), 2);
  // Brandt sorts before Hollis, so row 0 is the flagged contact and row 1 gives the ordinary
  // colour to compare with.
  const QColor normal = picker->ListView_Addresses->topLevelItem(1)->foreground(0).color();
  EXPECT_EQ(column(picker->ListView_Addresses, 3),
            (std::vector<std::string>{std::to_string(brandt.addressId), std::to_string(hollis.addressId)}));
  EXPECT_EQ(picker->ListView_Addresses->topLevelItem(0)->foreground(0).color(), QColor(Qt::red));
  EXPECT_NE(normal, QColor(Qt::red));
}

TEST_F(AddressPickerTest, BothSortOrdersAndTheChoiceKeptOnClosing) {
  searchFor("Kestlebury");
  EXPECT_EQ(column(picker->ListView_Addresses, 3),
            (std::vector<std::string>{std::to_string(hollis.addressId), std::to_string(oneill.addressId)}));
  // The new order is seen on the next search below; the first search used sort field 0 from SetUp.
  picker->ComboBox_SortBy->setCurrentIndex(1);
  writeContactFlagged(hollis.contactId, false);
  // Hollis gets a number behind O'Neill's, so ordering by contact number must reverse the order
  // seen before.
  DataModule_SQLServer->RunExecQuery("update contacts set ContactNumber = 500 where ContactId = ?",
                                     {db::Value(hollis.contactId)});
  searchFor("Kestlebury");
  EXPECT_EQ(column(picker->ListView_Addresses, 3),
            (std::vector<std::string>{std::to_string(oneill.addressId), std::to_string(hollis.addressId)}));
  QTest::keyClick(picker->ListView_Addresses, Qt::Key_Escape);  // Escape anywhere is Cancel
  EXPECT_EQ(picker->result(), QDialog::Rejected);
  // Cancel gives up the selection but still saves the sort order, which is 1 here instead of the 0
  // set at the start.
  EXPECT_EQ(localOptions.addressPickerSortField, 1);
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 0);
  EXPECT_EQ(picker->getSelectedAddressId(), -1);
}

TEST_F(AddressPickerTest, PickingAnAddressAnotherWorkstationDeletedKeepsTheDialogOpen) {
  searchFor("Hollis");
  // The search has filled the list, but a listed row is not a highlighted one, so picking must
  // still be refused.
  picker->pickHighlightedAddress();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Address Selected");

  highlight(0);
  EXPECT_EQ(fromQ(picker->Memo_ContactNotes->toPlainText()), "Prefers mornings");
  // A second connection to the same database plays the other workstation: the picker is not told
  // of the delete and goes on showing the row.
  TDataModule_SQLServer other;
  const testsupport::DatabaseLocation& at = db.location();
  ASSERT_TRUE(other.openDatabase(at.server, at.instance, at.database)) << other.getLastError();
  other.RunExecQuery("delete from addresses where AddressId = ?", {db::Value(hollis.addressId)});
  // The row is still highlighted, so the deletion can only be noticed by asking the database again
  // at the moment of picking.
  picker->pickHighlightedAddress();
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Address No Longer Exists");
  EXPECT_EQ(boxes.last().text,
            "The selected address no longer exists in the database (this may have been removed by another user).  "
            "Please refresh the quick find data and try again or add another address.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->getSelectedAddressId(), -1);

  // The refused pick must leave the dialog usable: a new search and pick in the same dialog
  // succeed.
  searchFor("Brandt");
  highlight(0);
  picker->pickHighlightedAddress();
  EXPECT_EQ(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->getSelectedAddressId(), brandt.addressId);
}

TEST_F(AddressPickerTest, AddContactCancelledKeepsThePickerAndSavedClosesItWithTheNewAddress) {
  searchFor("QX1 1AA");
  // The handler is registered before the click, because the click opens a modal dialog and does
  // not return until that dialog is closed.
  dialogs.expect("Form_ContactAdd", [](QDialog& d) {
    // Without the postcode database the dialog opens empty.
    EXPECT_TRUE(testsupport::control<QLineEdit>(d, "Edit_PostCode")->text().isEmpty());
    testsupport::click(d, "Button_Cancel");
  });
  picker->AddContactClick();
  EXPECT_NE(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->getSelectedAddressId(), -1);
  // The row found before the cancelled dialog is still listed, so the user can carry on from the
  // same results.
  EXPECT_EQ(picker->ListView_Addresses->topLevelItemCount(), 1);

  int created = -1;
  dialogs.expect("Form_ContactAdd", [&created](QDialog& d) {
    testsupport::control<QLineEdit>(d, "Edit_Surname")->setText("Ashby");
    testsupport::click(d, "Button_Save");
    // The id is read inside the handler, while the dialog still exists, and kept for the
    // comparison after the click returns.
    created = static_cast<TForm_ContactAdd&>(d).getAddressId();
  });
  picker->AddContactClick();
  ASSERT_NE(created, -1);
  EXPECT_EQ(picker->result(), QDialog::Accepted);
  EXPECT_EQ(picker->getSelectedAddressId(), created);
  EXPECT_TRUE(boxes.empty());
}

// Two ways to start a new contact from a highlighted row: the first takes over the address and
// post code only, the second also copies the name details.
TEST_F(AddressPickerTest, AddAtSameAddressAndDuplicateContact) {
  picker->AddAtSameAddressClick();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Address Selected");

  searchFor("O'Neill");
  highlight(0);
  dialogs.expect("Form_ContactAdd", [](QDialog& d) {
    // The address was stored with \r\n, but the text box gives its lines back separated by \n
    // alone.
    EXPECT_EQ(fromQ(testsupport::control<QPlainTextEdit>(d, "Memo_Address")->toPlainText()),
              "9 Quay Street\nKestlebury");
    EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_PostCode")->text()), "QX2 4BB");
    EXPECT_TRUE(testsupport::control<QLineEdit>(d, "Edit_Surname")->text().isEmpty());
    EXPECT_TRUE(testsupport::control<QLabel>(d, "Label_TemplateWarning")->isHidden());
  });
  picker->AddAtSameAddressClick();

  // Hollis gets a second address, first in order; the duplicate copies that one.
  int second = -1;
  ASSERT_TRUE(saveAddress(hollis.contactId, second, "Mrs", "Ann", "Hollis", "", "5 New Street\r\nThornby", "QX5 5EE", 1));
  // The search goes by the old address on purpose: the highlighted row is 2 Mill Lane, yet the
  // dialog must show 5 New Street.
  searchFor("2 Mill Lane");
  highlight(0);
  dialogs.expect("Form_ContactAdd", [](QDialog& d) {
    EXPECT_EQ(fromQ(testsupport::control<QPlainTextEdit>(d, "Memo_Address")->toPlainText()), "5 New Street\nThornby");
    EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_PostCode")->text()), "QX5 5EE");
    // "Mrs" was given only with the second address, so it shows that the name comes from that
    // address too.
    EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_Title")->text()), "Mrs");
    // Hollis has the note "Prefers mornings" and the invoice reference AL-1, so the two empty
    // boxes prove that a duplicate does not take them over.
    EXPECT_TRUE(testsupport::control<QPlainTextEdit>(d, "Memo_Contact_Notes")->toPlainText().isEmpty());
    EXPECT_TRUE(testsupport::control<QLineEdit>(d, "Edit_DefaultInvoiceRef")->text().isEmpty());
    EXPECT_FALSE(testsupport::control<QLabel>(d, "Label_TemplateWarning")->isHidden());
  });
  picker->DuplicateContactClick();
  EXPECT_EQ(picker->getSelectedAddressId(), -1);
  // The only box is the one from the start of the test; neither dialog caused another.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(AddressPickerTest, ScanAndViewContactWaitForTheirDialogs) {
  searchFor("Hollis");
  highlight(0);
  // SetUp registered empty openers for scanning and for the contact editor. The button for the
  // first is hidden and that for the second disabled, while the two that open the add dialog can
  // be used.
  EXPECT_TRUE(picker->SpeedButton_ScanContact->isHidden());
  EXPECT_FALSE(picker->SpeedButton_ViewContact->isEnabled());
  EXPECT_TRUE(picker->SpeedButton_DuplicateContact->isEnabled());
  EXPECT_TRUE(picker->SpeedButton_AddContact_SelectedAddress->isEnabled());
}

TEST_F(AddressPickerTest, ChangeAddressOfTheAddressFrameOpensThisDialog) {
  // The frame opens its own picker through this registration, so the handler works on the dialog
  // it is given and not on the fixture's picker.
  TForm_AddressPicker::registerWithAddressFrame();
  QWidget host;
  TFrame_AddressPicker frame(&host);
  frame.initialise(-1, "Supplier");
  ASSERT_TRUE(frame.ToolButton_ChangeAddress->isEnabled());
  dialogs.expect("Form_AddressPicker", [this](QDialog& d) {
    auto& p = static_cast<TForm_AddressPicker&>(d);
    EXPECT_EQ(fromQ(p.windowTitle()), "Search for New Address");
    p.Edit_SearchText->setText("Brandt");
    p.SearchButtonClick();
    p.ListView_Addresses->setCurrentItem(p.ListView_Addresses->topLevelItem(0));
    p.pickHighlightedAddress();
    (void)this;
  });
  frame.ToolButton_ChangeAddressClick();
  // Accepting the picker hands its selected address to the frame, which had started with -1.
  EXPECT_EQ(frame.getAddressId(), brandt.addressId);
}

// The lookup runs at once on a valid post code while the server has the postcode database on.
TEST(AddressPickerLookup, AddContactLooksUpTheTypedPostCode) {
  testsupport::ProgramState state;
  testsupport::TestDatabase mainDb;
  testsupport::TestPafDatabase pafDb;
  testsupport::TestServer server;
  testsupport::ModalDriver dialogs;
  TDataModule_DataSnap dataSnap;
  // The global points at a local object, so the connection has to be closed before this function
  // ends.
  DataModule_DataSnap = &dataSnap;
  // Both test databases are closed again so that connectToDatabases has to open them itself, from
  // the locations the server gives out.
  DataModule_SQLServer->closeDatabase();
  DataModule_PAF->closeDatabase();
  server.setMainDatabase(mainDb.location().server, mainDb.location().instance, mainDb.location().database);
  server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance, pafDb.location().database);
  server.start();
  ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
  // Without the postcode database the dialog would open empty and the checks below would say
  // nothing about the lookup.
  ASSERT_TRUE(isPAFEnabled());

  std::vector<std::string> lookedUp;
  // The replacement opener records each post code and returns a fixed record at once, so no lookup
  // dialog appears. It holds a reference to lookedUp and must be removed before that list goes out
  // of scope.
  TForm_ContactAdd::setAddressLookupOpener([&lookedUp](QWidget*, const std::string& postCode) {
    lookedUp.push_back(postCode);
    paf::PAFRecord_t r;
    r.OrganisationName = "Thornby Joinery";
    r.BuildingNumber = "3";
    r.ThoroughfareDescriptor = "Station Road";
    r.PostTown = "THORNBY";
    r.PostCode = "QX3 7DD";
    return std::optional<paf::PAFRecord_t>(r);
  });
  {
    // The inner block destroys the picker before the opener is removed and the databases are
    // disconnected.
    TForm_AddressPicker picker;
    picker.initialise("Drop Address");
    // No search is run: the text in the search box alone decides whether a post code is passed on.
    picker.Edit_SearchText->setText("QX3 7DD");
    dialogs.expect("Form_ContactAdd", [](QDialog& d) {
      EXPECT_TRUE(testsupport::control<QPushButton>(d, "Button_LookUpAddress")->isEnabled());
      EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_CompanyName")->text()), "Thornby Joinery");
      // Number 3 and Station Road are joined into one line with the town below. The organisation
      // goes to the company name and is not repeated in the address.
      EXPECT_EQ(fromQ(testsupport::control<QPlainTextEdit>(d, "Memo_Address")->toPlainText()),
                "3 Station Road\nTHORNBY");
    });
    picker.AddContactClick();
    EXPECT_EQ(lookedUp, std::vector<std::string>{"QX3 7DD"});

    // Not a post code: the dialog opens empty and nothing is looked up.
    picker.Edit_SearchText->setText("Station Road");
    dialogs.expect("Form_ContactAdd", [](QDialog& d) {
      EXPECT_TRUE(testsupport::control<QLineEdit>(d, "Edit_PostCode")->text().isEmpty());
    });
    picker.AddContactClick();
    // The size is still 1 from the first click, so the second one did not call the opener.
    EXPECT_EQ(lookedUp.size(), 1u);
  }
  TForm_ContactAdd::setAddressLookupOpener({});
  disconnectFromDatabases();
}

}  // namespace
