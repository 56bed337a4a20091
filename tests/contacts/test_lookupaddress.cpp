// The postcode lookup against the postcode database made by the creation code, reached through a
// real application server and the connect sequence: the records of a post code however it is
// typed, nothing while the server has the postcode database off, the Lookup Address dialog with
// its messages and choice, and Add Contact's "Lookup Address" through the Quick Find dialog.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/contactadd.h"
#include "contacts/lookupaddress.h"
#include "contacts/paf.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

namespace {

// Takes the text of column 0 from the top-level items in list order, so the tests can compare a
// whole list, its order included, with one vector.
std::vector<std::string> lines(const QTreeWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->topLevelItemCount(); ++i) texts.push_back(fromQ(list->topLevelItem(i)->text(0)));
  return texts;
}

// Reduces a record to its building number, or to its building name when the number is empty. That
// is how "The Old Granary" can stand at the end of a row of house numbers.
std::vector<std::string> numbers(const std::vector<paf::PAFRecord_t>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.BuildingNumber.empty() ? r.BuildingName : r.BuildingNumber);
  return out;
}

// The members are destroyed in reverse order of declaration, so the two databases outlast the
// server that serves them. The server is started by connect() and not by its construction, because
// a test may want it with other settings.
class LookupTest : public ::testing::Test {
 protected:
  void SetUp() override { connect(true); }
  void TearDown() override {
    // The opener is set by a static call and so outlives the dialogs of a test. It is emptied here
    // whether or not the test registered one, so the next test starts without it.
    TForm_ContactAdd::setAddressLookupOpener({});
    disconnectFromDatabases();
    server.stop();
  }
  // Can be called again in the middle of a test: it drops the old connection and stops the server
  // first, then starts it with the new setting. A failed ASSERT in here only leaves this helper;
  // within SetUp that keeps the test body from running, but a later call returns to a test that
  // goes on.
  void connect(bool postcodesOn) {
    disconnectFromDatabases();
    server.stop();
    DataModule_DataSnap = &dataSnap;
    server.setMainDatabase(mainDb.location().server, mainDb.location().instance, mainDb.location().database);
    if (postcodesOn)
      server.setPostcodeDatabase(true, pafDb.location().server, pafDb.location().instance,
                                 pafDb.location().database);
    else
      server.setPostcodeDatabase(false, "", "", "");
    // The server is started only after both databases have been set, and the client connects only
    // once it runs.
    server.start();
    ASSERT_TRUE(connectToDatabases(server.host(), server.port())) << getConnectionError();
    // The client's own flag has to follow what the server was told, otherwise the tests below
    // would be searching under the wrong setting.
    ASSERT_EQ(isPAFEnabled(), postcodesOn);
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase mainDb;
  testsupport::TestPafDatabase pafDb;
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
};

TEST_F(LookupTest, TheRecordsOfAPostCodeHoweverItIsTyped) {
  const std::vector<std::string> mill{"1", "2", "3", "4", "5", "6", "7", "8", "The Old Granary"};
  // Lower case with a space and upper case without one have to give the same nine records in the
  // same order.
  EXPECT_EQ(numbers(lookupPostcode("qx1 1aa")), mill);
  EXPECT_EQ(numbers(lookupPostcode("QX11AA")), mill);
  EXPECT_TRUE(lookupPostcode("").empty());
  // Were the quote to end an SQL literal, the condition would read 'QX1 1AA' or ''='' and hold for
  // all rows. An empty result shows that the whole text was compared as one post code.
  EXPECT_TRUE(lookupPostcode("QX1 1AA' or ''='").empty()) << "a quote is part of the post code";
  EXPECT_TRUE(lookupPostcode("QX9 9ZZ").empty());

  const std::vector<paf::PAFRecord_t> trading = lookupPostcode("QX2 7HT");
  // An ASSERT, because records 1 and 2 are read by index below and a shorter result would be read
  // past its end.
  ASSERT_EQ(trading.size(), 3u);
  const paf::PAFRecord_t& accounts = trading[1];
  EXPECT_EQ(accounts.PostCode, "QX2 7HT");
  EXPECT_EQ(accounts.PostTown, "Kestlebury");
  EXPECT_EQ(accounts.DependantLocality, "Thornby");
  EXPECT_EQ(accounts.DoubleDependentLocality, "Thornby Green");
  EXPECT_EQ(accounts.ThoroughfareDescriptor, "Riverside Trading Estate");
  EXPECT_EQ(accounts.BuildingName, "Unit 5");
  EXPECT_EQ(accounts.DepartmentName, "Accounts");
  EXPECT_EQ(accounts.OrganisationName, "Greenway Removals");
  EXPECT_EQ(trading[2].POBox, "PO Box 42");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LookupTest, NothingIsFoundWhileTheServerHasThePostcodeDatabaseOffOrItIsClosed) {
  // Here the server still offers the postcode database and only the client's side is closed. The
  // call to connect(false) then covers the other case, where the server has it off.
  DataModule_PAF->closeDatabase();
  EXPECT_TRUE(lookupPostcode("QX1 1AA").empty());
  connect(false);
  EXPECT_TRUE(lookupPostcode("QX1 1AA").empty());
  TForm_LookupAddress dialog;
  // Given a post code, initialise() runs the search itself, so the message comes without a click
  // on Search.
  dialog.initialise("QX1 1AA");
  EXPECT_TRUE(lines(dialog.ListView_Addresses).empty());
  // The recorder has not been cleared, so a count of one also shows that the two plain lookups
  // above put up no box.
  ASSERT_EQ(boxes.count(), 1u) << "no box but the dialog's own";
  EXPECT_EQ(boxes.last().caption, "No Addresses Found");
  EXPECT_EQ(boxes.last().text, "No addresses found with postcode QX1 1AA");
}

TEST_F(LookupTest, TheDialogSearchesListsAndHandsBackTheChosenRecord) {
  TForm_LookupAddress dialog;
  dialog.initialise("");
  EXPECT_EQ(dialog.windowTitle(), "Lookup Address");
  EXPECT_TRUE(lines(dialog.ListView_Addresses).empty());
  EXPECT_TRUE(boxes.empty()) << "an empty post code runs no search";

  // The same empty post code that initialise() passed over in silence gets a message once the user
  // asks for a search.
  dialog.Button_SearchClick();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Postcode");
  EXPECT_EQ(boxes.last().text, "No postcode entered.");

  dialog.Edit_Postcode->setText("qx2 7ht");
  dialog.Button_SearchClick();
  // A line joins the parts of a record that are filled, from department and organisation down to
  // the post code, which appears as stored and not as typed. The third record's PO Box is not part
  // of its line.
  EXPECT_EQ(lines(dialog.ListView_Addresses),
            (std::vector<std::string>{
                "Thornby Joinery Ltd, Unit 3, Riverside Trading Estate, Thornby, Thornby Green, Kestlebury, QX2 7HT",
                "Accounts, Greenway Removals, Unit 5, Riverside Trading Estate, Thornby, Thornby Green, Kestlebury, "
                "QX2 7HT",
                "Kestlebury Community Trust, Thornby, Thornby Green, Kestlebury, QX2 7HT"}));
  const QFontMetrics metrics(dialog.ListView_Addresses->font());
  EXPECT_GE(dialog.ListView_Addresses->columnWidth(0), metrics.horizontalAdvance(toQ(lines(dialog.ListView_Addresses)[1])))
      << "the column is sized to its longest line";

  boxes.clear();
  // OK with no row selected must leave the dialog without a choice, which wasSelected() then
  // confirms.
  dialog.Button_OKClick();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Address Selected");
  EXPECT_EQ(boxes.last().text, "No is address selected");
  EXPECT_FALSE(dialog.wasSelected());

  dialog.ListView_Addresses->topLevelItem(1)->setSelected(true);
  dialog.Button_OKClick();
  EXPECT_TRUE(dialog.wasSelected());
  EXPECT_TRUE(dialog.wasAddressSelected());
  const paf::PAFRecord_t chosen = dialog.getSelectedAddress();
  EXPECT_EQ(chosen.DepartmentName, "Accounts");
  EXPECT_EQ(chosen.OrganisationName, "Greenway Removals");
  EXPECT_EQ(chosen.BuildingName, "Unit 5");
  EXPECT_EQ(chosen.DoubleDependentLocality, "Thornby Green");
  EXPECT_EQ(chosen.PostCode, "QX2 7HT");

  // Opened again: the choice and the list are cleared.
  dialog.initialise("");
  // The same dialog object is used again, so a choice left over from the earlier search would
  // otherwise be reported as the new one.
  EXPECT_FALSE(dialog.wasSelected());
  EXPECT_TRUE(lines(dialog.ListView_Addresses).empty());
}

// AddContactClick() leads to Add Contact, which opens the lookup while it is itself opening. The
// lookup is therefore expected first, and Add Contact is examined once the chosen address has been
// filled in.
TEST_F(LookupTest, QuickFindsAddContactLooksUpAndFillsTheChosenAddress) {
  TForm_LookupAddress::registerWithAddressDialogs();
  TForm_AddressPicker picker;
  picker.initialise("Drop Address");
  picker.Edit_SearchText->setText("QX2 7HT");
  // A valid post code is looked up as the dialog opens.
  dialogs.expect("Form_LookupAddress", [](QDialog& l) {
    auto& dialog = static_cast<TForm_LookupAddress&>(l);
    EXPECT_EQ(fromQ(dialog.Edit_Postcode->text()), "QX2 7HT");
    EXPECT_EQ(dialog.ListView_Addresses->topLevelItemCount(), 3);
    dialog.ListView_Addresses->topLevelItem(1)->setSelected(true);
    // Emitting the signal does not select the row as a real double click would, so the row is
    // selected first.
    emit dialog.ListView_Addresses->itemDoubleClicked(dialog.ListView_Addresses->topLevelItem(1), 0);
  });
  dialogs.expect("Form_ContactAdd", [](QDialog& d) {
    EXPECT_TRUE(testsupport::control<QPushButton>(d, "Button_LookUpAddress")->isEnabled());
    EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_CompanyName")->text()), "Greenway Removals");
    // The organisation goes to the company name and the post code to its own field, so the memo
    // starts with the department and ends with the town.
    EXPECT_EQ(fromQ(testsupport::control<QPlainTextEdit>(d, "Memo_Address")->toPlainText()),
              "Accounts\nUnit 5\nRiverside Trading Estate\nThornby\nThornby Green\nKestlebury");
    EXPECT_EQ(fromQ(testsupport::control<QLineEdit>(d, "Edit_PostCode")->text()), "QX2 7HT");
  });
  picker.AddContactClick();
  // The checks inside the handlers count only if the handlers ran; nothing pending means that both
  // dialogs appeared.
  EXPECT_EQ(dialogs.pending(), 0u);
}

}  // namespace
