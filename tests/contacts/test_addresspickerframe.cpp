// The address reference frame in a small host window against the demo contacts. Address 2 is
// Mrs Ann Hollis (contact number 1, a Gift Aid donor owing 18.00), address 5 Thornby Joinery
// (an organisation, number 3, nothing owed, no credit), address 6 Rita Okafor (a referred
// client, number 4, flagged, owing 10.00, in credit 50.00) and address 9 Holly Brandt
// (number 6, nothing owed, credit -12.50).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "contacts/addressedit.h"
#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactedit.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "database/session.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

const char* const kDenied =
    "Access denied to current operator, please contact your network administrator or supervisor.";

// Goes straight to the data module, past the frame, so the memo and status line show a change only
// after the frame has read the address again.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The defaulted comparison lets one expectation check background and text together, so a panel
// with only one of the two restored fails.
struct Colours {
  QColor back;
  QColor text;
  bool operator==(const Colours&) const = default;
};
Colours statusColours(const TFrame_AddressPicker& f) {
  return {f.Panel_ContactStatus->palette().color(QPalette::Window),
          f.Panel_ContactStatus->palette().color(QPalette::WindowText)};
}
// A text edit paints with the Base and Text roles, unlike the status panel, which is read through
// Window and WindowText.
Colours memoColours(const TFrame_AddressPicker& f) {
  return {f.Memo_Address->palette().color(QPalette::Base), f.Memo_Address->palette().color(QPalette::Text)};
}
std::string memoText(const TFrame_AddressPicker& f) { return fromQ(f.Memo_Address->toPlainText()); }
std::string statusText(const TFrame_AddressPicker& f) { return fromQ(f.Panel_ContactStatus->text()); }

class AddressFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program registers the Quick Find dialog, the address dialog and the contact editor at
    // start; these tests register their own.
    TFrame_AddressPicker::setAddressPickerOpener({});
    TFrame_AddressPicker::setAddressEditorOpener({});
    TFrame_AddressPicker::setContactEditorOpener({});
    // Edit Address checks this right first; the test of the refusal takes it away again.
    currentOperator.setRight(OperatorRight::AllowEditAddresses, true);
    frame = new TFrame_AddressPicker(&host);
    // Both pairs are read before any address is shown, because showing one that owes or is flagged
    // turns them red and the designed colours could no longer be learnt from the frame.
    designedStatus = statusColours(*frame);
    designedMemo = memoColours(*frame);
  }
  void TearDown() override {
    // As the program registered them.
    TForm_AddressPicker::registerWithAddressFrame();
    TForm_AddressEdit::registerWithAddressFrame();
    registerContactEditorOpeners();
  }
  // Registers stand-ins for the three dialogs the tool bar opens, recording their calls.
  void registerOpeners(int pickedAddress, std::optional<int> savedAddress) {
    // The picker answers with a plain address id, where -1 means that nothing was chosen; the
    // purpose text is kept so that a test can check what the frame asked for.
    TFrame_AddressPicker::setAddressPickerOpener([this, pickedAddress](QWidget*, const std::string& purpose) {
      pickerCalls.push_back(purpose);
      return pickedAddress;
    });
    // Records the address id first and the contact id second, the order in which editorCalls is
    // compared.
    TFrame_AddressPicker::setAddressEditorOpener([this, savedAddress](QWidget*, int addressId, int contactId) {
      editorCalls.push_back({addressId, contactId});
      return savedAddress;
    });
    // Answers that nothing was saved. It is here mainly so that the View Contact button has a
    // dialog and is enabled.
    TFrame_AddressPicker::setContactEditorOpener([](QWidget*, int) { return false; });
    // The frame is built anew with the openers in place. The new one has no caption or address
    // yet, so callers must initialise it, and pointers to the old frame's widgets are no longer
    // valid.
    delete frame;
    frame = new TFrame_AddressPicker(&host);
  }

  // Members are destroyed in reverse order, so the host window and the frame in it go first, while
  // the recorder, the database and the program state still exist.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  QWidget host;
  // Belongs to the host window as its child, so the fixture needs no delete at the end; deleting
  // it earlier is fine because a Qt child removes itself from its parent.
  TFrame_AddressPicker* frame = nullptr;
  Colours designedStatus;
  Colours designedMemo;
  std::vector<std::string> pickerCalls;
  std::vector<std::pair<int, int>> editorCalls;
};

// Here initialise takes -1 to mean no address and stores NoAddressId without a word, whereas
// setAddressId(-1), in the next test, is treated as a link to a missing address and reported.
TEST_F(AddressFrameTest, MinusOneIsThePlaceholderWithoutStatusOrMessage) {
  frame->initialise(-1, "Supplier");
  EXPECT_EQ(frame->getAddressId(), remoteOptions.NoAddressId);
  EXPECT_EQ(fromQ(frame->Panel_Top->text()), "Supplier");
  EXPECT_EQ(memoText(*frame), "(no address)");
  EXPECT_EQ(statusText(*frame), "");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(frame->ToolBar1->isEnabled());
  EXPECT_TRUE(frame->getChangeAllowed());
  // The handler is called directly, so the test doesn't depend on where the mouse is. The tool tip
  // is expected on the top panel, not on the status panel that was entered.
  frame->Panel_ContactStatusMouseEnter();
  EXPECT_EQ(fromQ(frame->Panel_Top->toolTip()), "Address Ident " + std::to_string(remoteOptions.NoAddressId));
}

TEST_F(AddressFrameTest, AnAddressThatDoesNotExistIsReportedOnceAndTheLinkRemoved) {
  // Starting from an address that exists, with no box so far, ties the single message to the
  // setAddressId call and gives it a link to remove.
  frame->initialise(2, "Supplier");
  ASSERT_TRUE(boxes.empty());
  frame->setAddressId(-1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Address Does Not Exist");
  EXPECT_EQ(boxes.last().text,
            "Supplier: The specified address no longer exists in the database.\n\nThe link to the address will be "
            "removed, select or add another address.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(frame->getAddressId(), remoteOptions.NoAddressId);
  EXPECT_EQ(memoText(*frame), "(no address)");
  EXPECT_EQ(statusText(*frame), "");
}

// The changes are not undone between cases, so the order of the table matters: the last case
// expects no debt only because the one before it set the total of contact 2 to 0.
struct StatusCase {
  const char* what;
  int addressId;
  const char* change;  // run before the refresh
  const char* status;
  bool owes;
};

// Credit is the contact's InAmount less OutAmount, and is left out when it comes to zero, as with
// 10 - 10. In the last case 1234.5 - 0.005 = 1234.495, shown as £1,234.50. The panel turns red
// only for a total above zero: 0.01 does it, -3 does not.
TEST_F(AddressFrameTest, TheStatusLineAndThePanelColour) {
  const StatusCase cases[] = {
      {"no credit, nothing owed", 5, "", "Organisation - 3", false},
      {"credits that sum to zero", 5,
       "insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (4, 10, 0), (4, 0, 10)",
       "Organisation - 3", false},
      {"a credit below zero", 9, "", "Individual - 6 (-£12.50 credit)", false},
      {"in credit and owing", 6, "", "Referred client - 4 (£50.00 credit)", true},
      {"owing a penny", 9, "update contacts set calc_TotalOutstanding=0.01 where ContactId=7",
       "Individual - 6 (-£12.50 credit)", true},
      {"a negative total outstanding", 9, "update contacts set calc_TotalOutstanding=-3 where ContactId=7",
       "Individual - 6 (-£12.50 credit)", false},
      {"a Gift Aid donor", 2, "", "Individual - 1 - Gift Aid Donor", true},
      {"a Gift Aid donor owing nothing", 2, "update contacts set calc_TotalOutstanding=0 where ContactId=2",
       "Individual - 1 - Gift Aid Donor", false},
      {"credit rounded to pence with the sign", 2,
       "insert into CreditTransactions (fkContactId, InAmount, OutAmount) values (2, 1234.5, 0.005)",
       "Individual - 1 - Gift Aid Donor (£1,234.50 credit)", false},
  };
  frame->initialise(-1, "Address");
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.change) exec(c.change);
    // Neighbouring cases reuse an address, so setting the id already held must read the data
    // again: address 9 goes from red at 0.01 to the designed colours at -3.
    frame->setAddressId(c.addressId);
    EXPECT_EQ(statusText(*frame), c.status);
    const Colours red{Qt::red, Qt::white};
    EXPECT_EQ(statusColours(*frame), c.owes ? red : designedStatus);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressFrameTest, AFlaggedContactIsWarnedOfAndTheNextRefreshRestoresTheDesignedColours) {
  frame->initialise(6, "Customer");
  EXPECT_EQ(memoText(*frame),
            "* CONTACT FLAGGED SEE NOTES *\nMs Rita Okafor\nFlat 4\nWeaver House\n14 Station Road\nKestlebury\nQX1 2BD");
  // The warning is both a first line put before the address and a change of the memo's colours.
  EXPECT_EQ(memoColours(*frame), (Colours{Qt::red, Qt::white}));
  frame->setAddressId(9);
  EXPECT_EQ(memoText(*frame), "Miss Holly Brandt\n5 Weaver Close\nKestlebury\nQX1 3EF");
  // The background returns to the designed one, but the text is set to plain black, not to the
  // designed text colour; the status panel gets both of its designed colours back.
  EXPECT_EQ(memoColours(*frame), (Colours{designedMemo.back, Qt::black}));
  EXPECT_EQ(statusColours(*frame), designedStatus);
}

TEST_F(AddressFrameTest, WithChangesNotAllowedOnlyEditAddressStillWorks) {
  // The picker would give 2, so an id still at 9 after the refused clicks shows that no choice got
  // through.
  registerOpeners(2, 9);
  frame->initialise(9, "Supplier");
  frame->setChangeAllowed(false);
  testsupport::click(*frame, "ToolButton_ChangeAddress");
  testsupport::click(*frame, "ToolButton_ClearAddress");
  // A text edit receives its mouse events on the viewport, so the double click is sent there and
  // not to the memo itself.
  QTest::mouseDClick(frame->Memo_Address->viewport(), Qt::LeftButton);
  ASSERT_EQ(boxes.count(), 3u);
  for (const MessageBoxRequest& b : boxes.boxes()) {
    EXPECT_EQ(b.text, kDenied);
    EXPECT_EQ(b.caption, "");
    EXPECT_EQ(b.icon, MsgIcon::Error);
  }
  EXPECT_TRUE(pickerCalls.empty());
  EXPECT_EQ(frame->getAddressId(), 9);

  boxes.clear();
  testsupport::click(*frame, "ToolButton_EditAddress");
  EXPECT_TRUE(boxes.empty());
  // The editor is handed the contact's id, 7, not the contact number 6 that the status line shows.
  EXPECT_EQ(editorCalls, (std::vector<std::pair<int, int>>{{9, 7}}));
  EXPECT_EQ(frame->getAddressId(), 9);

  // Read-only disables the tool bar; the memo still follows the change flag.
  frame->setReadOnly(true);
  frame->setChangeAllowed(true);
  EXPECT_FALSE(frame->ToolBar1->isEnabled());
  // The double click opens the picker even though the tool bar is disabled, and the address goes
  // from 9 to 2.
  QTest::mouseDClick(frame->Memo_Address->viewport(), Qt::LeftButton);
  EXPECT_EQ(pickerCalls, std::vector<std::string>{"New Address"});
  EXPECT_EQ(frame->getAddressId(), 2);
}

TEST_F(AddressFrameTest, EditAddressChecksTheRightThenTheAddressThenItsContact) {
  registerOpeners(-1, std::nullopt);
  frame->initialise(-1, "Supplier");
  testsupport::click(*frame, "ToolButton_EditAddress");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Edit");
  EXPECT_EQ(boxes.last().text,
            "Cannot edit address because no address is specified.\n\nUse the Change button to find or add an "
            "address first.");

  // The address is shown while it exists and deleted afterwards, so the frame still holds id 100
  // when Edit looks for its contact and finds none. Setting the id after the delete would bring up
  // the missing address message instead.
  exec("insert into addresses (AddressId, fkContactId, SortOrder, calc_NameAndAddress) values (100, 7, 5, 'X')");
  frame->setAddressId(100);
  exec("delete from addresses where AddressId=100");
  testsupport::click(*frame, "ToolButton_EditAddress");
  EXPECT_EQ(boxes.last().text,
            "Cannot edit address because no contact was found for this address, this may have been removed by "
            "another user.");
  EXPECT_TRUE(editorCalls.empty());

  // Without the right, a cancelled override ends the action before anything is looked at.
  currentOperator.setRight(OperatorRight::AllowEditAddresses, false);
  boxes.clear();
  // Both dialogs are modal and hold up the click until they close, so their answers are queued
  // beforehand. Nothing left pending proves that the denial and then the message really appeared.
  testsupport::ModalDriver driver;
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  testsupport::click(*frame, "ToolButton_EditAddress");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(editorCalls.empty());
}

TEST_F(AddressFrameTest, ChangeAddressStoresOnlyAChosenAddress) {
  registerOpeners(-1, std::nullopt);
  frame->initialise(9, "Supplier");
  const std::string shown = memoText(*frame);
  testsupport::click(*frame, "ToolButton_ChangeAddress");
  // The picker was opened and answered -1, so the unchanged address comes from the answer and not
  // from a click that did nothing.
  EXPECT_EQ(pickerCalls, std::vector<std::string>{"New Address"});
  EXPECT_EQ(frame->getAddressId(), 9);
  EXPECT_EQ(memoText(*frame), shown);
  EXPECT_TRUE(frame->ToolButton_ChangeAddress->isEnabled());

  registerOpeners(5, std::nullopt);
  frame->initialise(9, "Supplier");
  testsupport::click(*frame, "ToolButton_ChangeAddress");
  EXPECT_EQ(frame->getAddressId(), 5);
  EXPECT_EQ(statusText(*frame), "Organisation - 3");
  EXPECT_TRUE(frame->ToolButton_ChangeAddress->isEnabled());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressFrameTest, TheGettersOfALiveAndOfADeletedAddress) {
  frame->initialise(9, "Supplier");
  EXPECT_EQ(frame->getContactId(), 7);
  EXPECT_EQ(frame->getContactNumber(), 6);
  EXPECT_EQ(frame->getPostCode(), "QX1 3EF");
  EXPECT_EQ(frame->getNameAndAddress(), "Miss Holly Brandt, 5 Weaver Close, Kestlebury, QX1 3EF");

  // Only the address goes; its contact 7 stays. The getters still answer with empty text and -1,
  // and without a message, because they look the address up again instead of repeating what was
  // shown.
  exec("insert into addresses (AddressId, fkContactId, SortOrder, PostCode, calc_NameAndAddress) "
       "values (100, 7, 5, 'QX1 9ZZ', 'Miss H Brandt, QX1 9ZZ')");
  frame->setAddressId(100);
  exec("delete from addresses where AddressId=100");
  EXPECT_EQ(frame->getNameAndAddress(), "");
  EXPECT_EQ(frame->getPostCode(), "");
  EXPECT_EQ(frame->getContactNumber(), -1);
  EXPECT_EQ(frame->getContactId(), -1);
  EXPECT_TRUE(boxes.empty());

  // The placeholder has a text of its own but no post code and no contact number.
  frame->initialise(-1, "Supplier");
  EXPECT_EQ(frame->getNameAndAddress(), "(no address)") << "the placeholder answers too";
  EXPECT_EQ(frame->getPostCode(), "");
  EXPECT_EQ(frame->getContactNumber(), -1);
}

// Address 6 is used because it is both flagged and owing, so memo and panel start red. Afterwards
// only the memo has lost its red, which shows that refresh resets the memo's colours before it
// finds the database closed and leaves the rest alone.
TEST_F(AddressFrameTest, WithTheDatabaseClosedOnlyTheMemoColoursChange) {
  frame->initialise(6, "Customer");
  const std::string memo = memoText(*frame);
  const std::string status = statusText(*frame);
  DataModule_SQLServer->closeDatabase();
  frame->refresh();
  EXPECT_EQ(memoColours(*frame), (Colours{designedMemo.back, Qt::black}));
  EXPECT_EQ(memoText(*frame), memo);
  EXPECT_EQ(statusText(*frame), status);
  EXPECT_EQ(statusColours(*frame), (Colours{Qt::red, Qt::white}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AddressFrameTest, AReadThatFailsIsShownAndKeepsTheReference) {
  frame->initialise(9, "Supplier");
  // With the table renamed the query itself fails, which must not be taken for an address that is
  // gone: the link would then be removed over a passing fault.
  db.renameTable("addresses", "addresses_gone");
  frame->refresh();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().caption, "Address Does Not Exist");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(frame->getAddressId(), 9);
}

TEST_F(AddressFrameTest, ClearAsksFirstAndOnlyYesClears) {
  frame->initialise(9, "Supplier");
  // The answer is queued before the click, since the question is asked and answered within it.
  boxes.answerNext(MsgNo);
  testsupport::click(*frame, "ToolButton_ClearAddress");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure you want to clear this contact address reference?");
  EXPECT_EQ(boxes.last().buttons, unsigned{MsgYes | MsgNo});
  EXPECT_EQ(frame->getAddressId(), 9);

  boxes.answerNext(MsgYes);
  testsupport::click(*frame, "ToolButton_ClearAddress");
  EXPECT_EQ(frame->getAddressId(), remoteOptions.NoAddressId);
  EXPECT_EQ(memoText(*frame), "(no address)");
  EXPECT_EQ(statusText(*frame), "");
}

TEST_F(AddressFrameTest, AButtonWhoseDialogIsNotRegisteredIsDisabled) {
  frame->initialise(9, "Supplier");
  // SetUp cleared the openers, so the three buttons that need a dialog are disabled, while clear,
  // map and refresh need none.
  EXPECT_FALSE(frame->ToolButton_ChangeAddress->isEnabled());
  EXPECT_FALSE(frame->ToolButton_EditAddress->isEnabled());
  EXPECT_FALSE(frame->ToolButton_ViewContact->isEnabled());
  for (QToolButton* b : {frame->ToolButton_ClearAddress, frame->ToolButton_ViewMap, frame->ToolButton_RefreshAddress})
    EXPECT_TRUE(b->isEnabled()) << fromQ(b->objectName());

  registerOpeners(-1, std::nullopt);
  frame->initialise(9, "Supplier");
  for (QToolButton* b : {frame->ToolButton_ChangeAddress, frame->ToolButton_EditAddress, frame->ToolButton_ViewContact})
    EXPECT_TRUE(b->isEnabled()) << fromQ(b->objectName());
}

TEST_F(AddressFrameTest, ViewContactOpensTheContactAndRefreshesOnlyWhenSaved) {
  std::vector<int> opened;
  bool saves = false;
  // The lambda refers to the test's locals, so switching saves later changes what the next click
  // does without registering again.
  TFrame_AddressPicker::setContactEditorOpener([&](QWidget*, int contactId) {
    opened.push_back(contactId);
    if (saves) exec("update contacts set ContactNumber=60 where ContactId=7");
    return saves;
  });
  // The frame from SetUp was built without a contact editor, so it is replaced now that one is
  // registered.
  delete frame;
  frame = new TFrame_AddressPicker(&host);
  frame->initialise(-1, "Supplier");
  testsupport::click(*frame, "ToolButton_ViewContact");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot View Contact");

  frame->setAddressId(9);
  testsupport::click(*frame, "ToolButton_ViewContact");
  EXPECT_EQ(statusText(*frame), "Individual - 6 (-£12.50 credit)");
  saves = true;
  testsupport::click(*frame, "ToolButton_ViewContact");
  // The number went from 6 to 60 in the database during the click, so the new status line shows
  // that the frame read the contact again after the save.
  EXPECT_EQ(statusText(*frame), "Individual - 60 (-£12.50 credit)");
  // Two entries for three clicks: the first, with no address, ended in the message and never
  // reached the editor.
  EXPECT_EQ(opened, (std::vector<int>{7, 7}));
  EXPECT_EQ(boxes.count(), 1u);
}

}  // namespace
