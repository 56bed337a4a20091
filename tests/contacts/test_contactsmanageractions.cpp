// The contacts manager's actions on the demo database: the tool bar in its order, the selection
// rules and their messages, the rights with their one-action override, the dialogs each action
// opens (worked through the modal driver) and what the list does afterwards, the label through the
// private CUPS scheduler, the map and directions links through the link recorder, and the CSV
// export into a temporary folder. Demo contact 9 (number 8, Dr Imran Qureshi) has the addresses
// 11, 12 and 13; "Beech Avenue" lists his first address and the addresses 24 (contact 19, Mrs
// Sunita Rao) and 35 (contact 34).
#include <QAction>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "contacts/contactadd.h"
#include "contacts/contactedit.h"
#include "contacts/contactsanonymiser.h"
#include "contacts/contactsdata.h"
#include "contacts/contactscan.h"
#include "contacts/contactsmanager.h"
#include "contacts/interactiondates.h"
#include "contacts/mergecontacts.h"
#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "support/cupsserver.h"
#include "support/linkrecorder.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/eposwidgets.h"
#include "ui/fieldchooser.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"

namespace {

using Frame = TFrame_ContactsManager;
using testsupport::click;
using testsupport::ModalDriver;

// A query that yields no value comes back as -1, so a missing row can't pass for a count of 0 or
// for a real id. The cast to int suits the small ids and counts used here.
int number(const std::string& sql) { return static_cast<int>(mainDatabase().selectInteger(sql).value_or(-1)); }
// Writes straight to the database, behind the frame's back: cells already listed keep their old
// text until something reloads the list, which several tests use to prove that a reload took
// place.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// Both texts are compared whole, so the double space between their sentences counts.
const std::string kMultiple = "Multiple addresses are selected.  Select exactly one address from the list and try again.";
const std::string kNone = "No address is selected.  Select an address from the list and try again.";

// The Add Contact dialog, empty, filled with a new contact on Beech Avenue and saved.
void addNadiaBrook(QDialog& d) {
  // The cast isn't checked at run time. It holds because this handler is registered under
  // Form_ContactAdd in both places that use it.
  auto& add = static_cast<TForm_ContactAdd&>(d);
  EXPECT_EQ(fromQ(add.Edit_Surname->text()), "") << "an empty contact";
  add.Edit_FirstName->setText("Nadia");
  add.Edit_Surname->setText("Brook");
  // The street matters: the tests list "Beech Avenue", so the saved contact turns up as one more
  // line after the reload. The post code below is looked for later in the map links.
  add.Memo_Address->setPlainText("40 Beech Avenue\nKestlebury");
  add.Edit_PostCode->setText("QX1 4BB");
  click(d, "Button_Save");
}

// A private CUPS scheduler with a raw queue "Labels" that a loopback listener takes the jobs of.
struct LabelQueue {
  LabelQueue() { cups.addRawQueue("Labels", printer.port()); }
  // Members are built in the order they are declared and destroyed in reverse. The listener
  // therefore has its port before the queue is added, and it outlives the scheduler that sends
  // jobs to it.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
};

// The test framework builds a new object of this class for each test, so the frame, the demo
// database and the recorded boxes start afresh each time. Tests drive the frame's real controls
// and then compare the list, the boxes and the database.
class ContactsManagerActions : public ::testing::Test {
 protected:
  // The three rights are granted before the frame is built, so that the ordinary tests never meet
  // the override dialog. The test of refused rights takes them away again itself.
  void SetUp() override {
    for (OperatorRight right :
         {OperatorRight::AllowDeleteContacts, OperatorRight::AllowAnonymiseContacts, OperatorRight::AllowExportData})
      currentOperator.setRight(right, true);
    frame = std::make_unique<Frame>();
    frame->initialise();
  }

  // The basic search on names, addresses and post codes.
  void search(const std::string& text) {
    // The search scope is put back to its first entry for each search, so the result doesn't
    // depend on what was chosen before.
    frame->ComboBox_Basic_SearchWithin->setCurrentIndex(0);
    frame->Edit_Basic_SearchText->setText(toQ(text));
    frame->Button_Basic_Search->click();
  }
  // Takes the number the operator sees, not the ContactId: 8 lists the addresses of ContactId 9.
  // Checks in the database after this call have to use the ContactId.
  void listContactNumber(int contactNumber) {
    frame->Edit_Basic_ContactNumber->setText(QString::number(contactNumber));
    frame->Button_Basic_FindContactNumber->click();
  }
  RecordListView* list() const { return frame->RzListView_Contacts; }
  // The list is keyed by address id, not contact id. An address that isn't listed gives -1, and
  // the delete test relies on that. Rows can move at a reload, so ask again afterwards instead of
  // keeping the number.
  int rowOfAddress(int addressId) const { return list()->rowOfKey(addressId); }
  // Replaces the selection rather than adding to it, so an empty vector leaves nothing selected.
  void select(const std::vector<int>& rows) {
    list()->clearSelection();
    for (int row : rows) list()->setRowSelected(row, true);
  }
  // Ids are turned into rows at the time of the call, which keeps this usable after a reload. Each
  // id must be listed, since otherwise -1 would be handed on as a row.
  void selectAddresses(const std::vector<int>& addressIds) {
    std::vector<int> rows;
    for (int id : addressIds) rows.push_back(rowOfAddress(id));
    select(rows);
  }
  // Gives the address ids in the order shown, so comparing it checks the sort order as well as the
  // content.
  std::vector<int> listedAddresses() const {
    std::vector<int> out;
    for (int r = 0; r < list()->rowCount(); ++r) out.push_back(list()->key(r));
    return out;
  }
  // A refused right: the override dialog cancelled, then its access-denied message.
  static void refuseOverride(ModalDriver& driver) {
    // Both handlers have to be registered before the action is triggered, because the dialogs are
    // modal and are worked while trigger() is still running.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  }
  // The right granted for this one action by the demo manager's number.
  static void grantOverride(ModalDriver& driver) {
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      // The digits must be in the number field before Login is pressed. Each call covers a single
      // override, so an action that needs another right needs another call.
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
      click(d, "SpeedButton_Login");
    });
  }

  // The order of these members matters: they are destroyed from the bottom up, so the frame goes
  // first, while the box recorder, the database and the program state still exist.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<Frame> frame;
};

// ---- the controls -------------------------------------------------------------------------------

TEST_F(ContactsManagerActions, TheToolBarInItsOrderWithItsSeparators) {
  // Separators are recorded as "|" among the object names, so one comparison checks the order and
  // the grouping of the buttons together.
  std::vector<std::string> names;
  for (QAction* a : frame->ToolBar_Contacts->actions()) {
    names.push_back(a->isSeparator() ? "|" : fromQ(a->objectName()));
    if (!a->isSeparator()) {
      EXPECT_TRUE(a->isEnabled()) << fromQ(a->objectName());
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "ToolButton_NewContact", "ToolButton_EditContact", "ToolButton_ViewLastCreatedContact",
                       "ToolButton_DeleteContact", "|", "ToolButton_PrintBarcodeLabel",
                       "ToolButton_FindContactByBarcode", "ToolButton_CheckMemberBarcode", "|",
                       "ToolButton_SelectAll", "ToolButton_UpdateLastInteractionDates", "ToolButton_AnonymiseContact",
                       "ToolButton_Merge", "ToolButton_DuplicateContact", "|", "ToolButton_CreateDrop",
                       "ToolButton_ViewAddress", "ToolButton_ViewDirections", "|", "ToolButton_Refresh",
                       "ToolButton_ResetList", "ToolButton_ExportCSV"}));
  EXPECT_EQ(fromQ(frame->ToolButton_ViewLastCreatedContact->toolTip()), "View The Last Contact Added From This Workstation");
  EXPECT_EQ(fromQ(frame->ToolButton_ExportCSV->text()), "Export Contacts to Excel CSV File");
  EXPECT_TRUE(frame->Button_UpdateInteractionDates->isEnabled());
  EXPECT_TRUE(frame->Button_Settings_FieldChooser->isEnabled());

  search("Beech Avenue");
  frame->ToolButton_SelectAll->trigger();
  EXPECT_EQ(list()->selectedCount(), list()->rowCount());
  // On an empty list the comparison above would hold as 0 == 0. Asking for at least three lines
  // rules that out.
  EXPECT_GE(list()->rowCount(), 3);
}

// Each one-line action refuses two lines (even of one contact) before it refuses none.
TEST_F(ContactsManagerActions, TheSelectionRulesComeBeforeAnyDialog) {
  listContactNumber(8);
  ASSERT_EQ(listedAddresses(), (std::vector<int>{11, 12, 13}));
  // The table pairs each action with the message for an empty selection. The message for several
  // lines is the same for all of them, so it is checked in the loop and isn't part of the table.
  const struct {
    QAction* action;
    std::string noneCaption, noneText;
  } cases[] = {
      {frame->ToolButton_EditContact, "No Address Selected", kNone},
      {frame->ToolButton_DuplicateContact, "No Address Selected", kNone},
      {frame->ToolButton_DeleteContact, "No Address Selected", kNone},
      {frame->ToolButton_CreateDrop, "No Address Selected", kNone},
      {frame->ToolButton_ViewAddress, "No Address Selected", kNone},
      {frame->ToolButton_ViewDirections, "No Address Selected", kNone},
      {frame->ToolButton_PrintBarcodeLabel, "Cannot Print Barcode Label",
       "Cannot print barcode label because no contact is selected.  Select an address/contact from the list and try "
       "again."},
  };
  // Created before the loop because two of the actions open links. It must still be empty at the
  // end, which shows that neither opened a link on a wrong selection.
  testsupport::LinkRecorder links;
  for (const auto& c : cases) {
    SCOPED_TRACE(fromQ(c.action->objectName()));
    // Rows 0 and 2 are addresses 11 and 13 of the same contact, so the rule counts lines, not
    // contacts.
    select({0, 2});
    // Cleared once a round and not between the two triggers: the refusal of two lines must be box
    // 1 and the refusal of none box 2. An action that went on to ask something would break the
    // count.
    boxes.clear();
    c.action->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Multiple Addresses Selected");
    EXPECT_EQ(boxes.last().text, kMultiple);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    select({});
    c.action->trigger();
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().caption, c.noneCaption);
    EXPECT_EQ(boxes.last().text, c.noneText);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  // A double click below the lines opens nothing.
  emit list()->doubleClicked(QModelIndex());
  // The last round left two boxes, so a box raised by the double click would make it three. The
  // invalid index is how a click outside the lines is simulated.
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_TRUE(links.links.empty());
  // Deleting was among the actions tried, so the contact of the three listed lines must still
  // exist.
  EXPECT_EQ(number("select count(*) from contacts where ContactId=9"), 1);
}

TEST_F(ContactsManagerActions, MapAndDirectionsOfTheOneSelectedAddress) {
  // The angle-bracket names are placeholders that the actions replace: one post code for the map,
  // the site's own and the address's for the directions.
  remoteOptions.MapURL = "https://maps.example/?q=<POST_CODE>";
  remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>";
  sitePostcode = "QX1 1AA";
  // Changed before the list is loaded, so the list and the database agree on the code. Address 12
  // is the middle line, so a link made from the first line would show.
  exec("update addresses set PostCode='QX9 8YZ' where AddressId=12");
  listContactNumber(8);
  testsupport::LinkRecorder links;
  selectAddresses({12});
  frame->ToolButton_ViewAddress->trigger();
  frame->ToolButton_ViewDirections->trigger();
  // Links are recorded in the order they were opened. The space in each post code has to arrive
  // encoded, so QX9 8YZ becomes QX9%208YZ.
  EXPECT_EQ(links.links, (std::vector<std::string>{"https://maps.example/?q=QX9%208YZ",
                                                   "https://maps.example/dir/QX1%201AA/QX9%208YZ"}));
  // The streamed text is evaluated only when the expectation fails, so last() isn't asked of an
  // empty recorder. The same form is used throughout.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- opening, adding, duplicating -----------------------------------------------------------------

TEST_F(ContactsManagerActions, EditOpensTheLinesContactAndReloadsKeepingTheSelection) {
  search("Beech Avenue");
  const int raoRow = rowOfAddress(24);
  ASSERT_GE(raoRow, 0);
  int round = 0;
  // One round for each way to open the editor: select the line, register the dialog, open, then
  // check the list. The counter rises inside the dialog, so the rounds write Rao-1, Rao-2 and
  // Rao-3, and a list that wasn't reloaded would still show the text of the round before.
  auto openings = [&](const std::string& how, const std::function<void()>& open) {
    SCOPED_TRACE(how);
    select({raoRow});
    ModalDriver driver;
    driver.expect("TForm_ContactEdit", [&](QDialog& d) {
      // The line's key is address 24, but the editor has to be opened on the contact that owns it,
      // which is 19.
      EXPECT_EQ(static_cast<TForm_ContactEdit&>(d).getContactId(), 19);
      // Written meanwhile (as the editor's tabs do at once): the reloaded list shows it.
      exec("update addresses set surname='Rao-" + std::to_string(++round) + "' where AddressId=24");
      // The editor is left without saving, and the list must be reloaded all the same, since the
      // change was already in the database.
      d.reject();
    });
    open();
    EXPECT_EQ(driver.pending(), 0u);
    // Looked up anew instead of reusing raoRow, so the selection is checked against the address
    // and not against a remembered position.
    const int row = rowOfAddress(24);
    EXPECT_EQ(list()->selectedRows(), std::vector<int>{row});
    // The list takes the position among the shown columns, not the field's own constant, so the
    // one has to be turned into the other first.
    const int surname = frame->getColumns().indexOfShownField(Frame::kColSurname);
    EXPECT_EQ(fromQ(list()->text(row, surname)), "Rao-" + std::to_string(round));
  };
  openings("button", [&] { frame->ToolButton_EditContact->trigger(); });
  openings("double click", [&] { emit list()->doubleClicked(list()->model()->index(raoRow, 0)); });
  openings("Enter", [&] {
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Return);
  });
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManagerActions, ViewLastCreatedOpensTheContactAddedLast) {
  // The last added id is kept outside the frame, so it is set to -1 here to put the program into
  // the state where no contact has been added.
  setLastAddedContactId(-1);
  frame->ToolButton_ViewLastCreatedContact->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Contact");
  EXPECT_EQ(boxes.last().text,
            "The last created contact does not exist or no contacts have been created during this session");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  // This 35 is a contact id. It has nothing to do with address 35, which belongs to contact 34.
  setLastAddedContactId(35);
  ModalDriver driver;
  int opened = -1;
  driver.expect("TForm_ContactEdit", [&](QDialog& d) {
    opened = static_cast<TForm_ContactEdit&>(d).getContactId();
    d.reject();
  });
  frame->ToolButton_ViewLastCreatedContact->trigger();
  EXPECT_EQ(opened, 35);
  // Still the one box from the first half: opening the editor raised no message.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ContactsManagerActions, NewAndDuplicateContactGoThroughTheAddDialog) {
  search("Beech Avenue");
  // Later row counts are measured from this list: one more after the new contact, two more after
  // its duplicate.
  const std::vector<int> before = listedAddresses();
  const int contactsBefore = number("select count(*) from contacts");
  ModalDriver driver;
  // Cancelled: nothing is reloaded or written.
  driver.expect("Form_ContactAdd", [](QDialog& d) { click(d, "Button_Cancel"); });
  frame->ToolButton_NewContact->trigger();
  EXPECT_EQ(number("select count(*) from contacts"), contactsBefore);

  driver.expect("Form_ContactAdd", addNadiaBrook);
  frame->ToolButton_NewContact->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(number("select count(*) from contacts"), contactsBefore + 1);
  // Kept so that the duplicate's id can be told apart from it: both contacts are added through the
  // same dialog and both update the last added id.
  const int nadia = getLastAddedContactId();
  EXPECT_EQ(list()->rowCount(), static_cast<int>(before.size()) + 1) << "reloaded with the last search";

  // The duplicate starts from the line's contact, and the new contact opens in the editor.
  selectAddresses({24});
  // Starts at -1, which no contact has, so the comparison below can't succeed if the editor never
  // opened.
  int edited = -1;
  driver.expect("Form_ContactAdd", [](QDialog& d) {
    auto& add = static_cast<TForm_ContactAdd&>(d);
    // The fields are checked before anything is typed, so they can only come from contact 19.
    // Saving them unchanged puts the copy on Beech Avenue too, hence one more line in the list.
    EXPECT_EQ(fromQ(add.Edit_Surname->text()), "Rao");
    EXPECT_EQ(fromQ(add.Memo_Address->toPlainText()), "63 Beech Avenue\nKestlebury");
    click(d, "Button_Save");
  });
  // Expected after the add dialog, since the id it opens on doesn't exist until that dialog has
  // saved.
  driver.expect("TForm_ContactEdit", [&](QDialog& d) {
    edited = static_cast<TForm_ContactEdit&>(d).getContactId();
    d.reject();
  });
  frame->ToolButton_DuplicateContact->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(number("select count(*) from contacts"), contactsBefore + 2);
  EXPECT_EQ(edited, getLastAddedContactId());
  EXPECT_NE(edited, nadia);
  EXPECT_EQ(list()->rowCount(), static_cast<int>(before.size()) + 2);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- deleting, rights ---------------------------------------------------------------------------

TEST_F(ContactsManagerActions, DeleteAsksThenDeletesOrReportsTheFailure) {
  search("Beech Avenue");
  const int rows = list()->rowCount();
  selectAddresses({35});
  // The answer must be queued before the trigger, because the question is put and answered inside
  // it.
  boxes.answerNext(MsgNo);
  frame->ToolButton_DeleteContact->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Delete Contact");
  EXPECT_EQ(boxes.last().text,
            "Any records (including items, invoices and drops) linked to this contact will have their addresses "
            "references cleared. All addresses and attachments for this contact will be deleted.\n\nAre you sure "
            "that you want to delete this contact?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(number("select count(*) from contacts where ContactId=34"), 1);

  boxes.clear();
  boxes.answerNext(MsgYes);
  frame->ToolButton_DeleteContact->trigger();
  // Just the question: a delete that works says nothing more, whereas the failing one below ends
  // with two boxes.
  EXPECT_EQ(boxes.count(), 1u) << boxes.last().text;
  EXPECT_EQ(number("select count(*) from contacts where ContactId=34"), 0);
  // Contact 34 has one line in this search, address 35, so deleting the contact takes exactly one
  // line away.
  EXPECT_EQ(list()->rowCount(), rows - 1) << "reloaded";
  EXPECT_EQ(rowOfAddress(35), -1);

  // Refused by deleteContact, which lists why (the address has items and a drop): then the
  // manager's own message.
  selectAddresses({24});
  // Cleared so that the two boxes counted below are the question and the manager's own error. The
  // list of reasons is a dialog, which the driver handles and the recorder doesn't count.
  boxes.clear();
  boxes.answerNext(MsgYes);
  ModalDriver driver;
  std::string listed;
  driver.expect("Form_MessagesList", [&listed](QDialog& d) {
    listed = fromQ(static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText());
    d.reject();
  });
  frame->ToolButton_DeleteContact->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_NE(listed.find("Mrs Sunita Rao, 63 Beech Avenue"), std::string::npos) << listed;
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Error");
  EXPECT_EQ(boxes.last().text, "An error occured while deleting the contact.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(number("select count(*) from contacts where ContactId=19"), 1);
  // The one line fewer is contact 34's from the first half. The refused delete must not remove
  // another.
  EXPECT_EQ(list()->rowCount(), rows - 1);
}

TEST_F(ContactsManagerActions, ARefusedRightEndsTheActionAndAnOverrideLetsItGoOn) {
  search("Beech Avenue");
  // One line is selected on purpose. With it, Merge would ask for two or more contacts and Delete
  // would put its question, so the absence of any box later proves that the right is checked
  // before either.
  selectAddresses({24});
  for (OperatorRight right :
       {OperatorRight::AllowDeleteContacts, OperatorRight::AllowAnonymiseContacts, OperatorRight::AllowExportData})
    currentOperator.setRight(right, false);
  for (QAction* action : {frame->ToolButton_DeleteContact, frame->ToolButton_Merge, frame->ToolButton_AnonymiseContact,
                          frame->ToolButton_ExportCSV}) {
    SCOPED_TRACE(fromQ(action->objectName()));
    // A new driver for each action, so that shown() holds just this action's two dialogs and can
    // be compared whole.
    ModalDriver driver;
    refuseOverride(driver);
    action->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(driver.shown(), (std::vector<std::string>{"TForm_OperatorDenied", "TEPOS_Form_Message"}));
  }
  EXPECT_TRUE(boxes.empty()) << "neither the selection nor the question was reached";

  ModalDriver driver;
  grantOverride(driver);
  // Reaching this question shows that the override let the action go on. Answering No keeps
  // contact 19, so the export afterwards still works on the same list.
  boxes.answerNext(MsgNo);
  frame->ToolButton_DeleteContact->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Delete Contact");
  // Export is a right of its own, so the override given for deleting doesn't cover it and the
  // manager's number is entered again.
  grantOverride(driver);
  driver.expect("SaveDialog_ExportCSV", [](QDialog& d) { d.reject(); });
  frame->ToolButton_ExportCSV->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(currentOperator.checkAllowDeleteContacts(false)) << "granted for that one action only";
}

// ---- labels, scans, drops -------------------------------------------------------------------------

class ContactsManagerLabels : public ContactsManagerActions {
 protected:
  // The scheduler and its listener are started once and shared by the tests of the class, not
  // started for each. The jobs received therefore add up, and a test has to count from where it
  // began.
  static void SetUpTestSuite() { labels = std::make_unique<LabelQueue>(); }
  static void TearDownTestSuite() { labels.reset(); }
  static inline std::unique_ptr<LabelQueue> labels;
};

TEST_F(ContactsManagerLabels, TheLinesContactLabelIsPrintedOrItsFailureShown) {
  // All printer settings are set back to their defaults before the one queue is named, so that no
  // other setting can decide where the label goes.
  localBarcodePrinters = localBarcodePrinters_t();
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  search("Beech Avenue");
  selectAddresses({24});
  const size_t before = labels->printer.received().size();
  frame->ToolButton_PrintBarcodeLabel->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // The job travels through the scheduler and can arrive after trigger() has returned, so the test
  // waits for it. With 0 jobs before, it waits for 1 and then expects exactly 1.
  const auto jobs = labels->printer.waitForJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1);
  EXPECT_NE(jobs.back().find("Mrs Sunita Rao"), std::string::npos) << jobs.back();

  // The printer settings are emptied while address 24 stays selected, so the failure can only be
  // about the printer and not the selection.
  localBarcodePrinters = localBarcodePrinters_t();
  frame->ToolButton_PrintBarcodeLabel->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Print Contact Label");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find("No barcode printer is configured"), std::string::npos) << boxes.last().text;
}

TEST_F(ContactsManagerActions, TheScanButtonsOpenTheScanDialogInTheirModes) {
  search("Beech Avenue");
  ModalDriver driver;
  std::vector<std::string> titles;
  // Both buttons open the same dialog, so the same handler is registered twice. The window titles,
  // collected in the order of the clicks, tell the two modes apart.
  for (int i = 0; i < 2; ++i)
    driver.expect("Form_ContactScan", [&titles](QDialog& d) {
      titles.push_back(fromQ(d.windowTitle()));
      click(d, "Button_Close");
    });
  frame->ToolButton_FindContactByBarcode->trigger();
  frame->ToolButton_CheckMemberBarcode->trigger();
  EXPECT_EQ(titles, (std::vector<std::string>{"Goto Contact By Barcode", "Check Membership By Barcode"}));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

TEST_F(ContactsManagerActions, CreateDropOpensTheDropEditorOnTheLinesAddress) {
  // Matching by post code is switched off so that the drop editor opens directly. With it on, a
  // Form_DropCreate dialog comes first, which the test in the main window allows for.
  exec("update options set UsePostCodeMatching=0, DefaultDeliveryGap=3, DefaultDeliveryVanId=2, "
       "DefaultDeliveryDropSlotId=2");
  // Without this reload the program would go on using the option values it read earlier, and the
  // delivery defaults checked below wouldn't apply.
  loadServerOptions();
  search("Beech Avenue");
  // A fresh search leaves no line selected, which is the case tested here.
  frame->ToolButton_CreateDrop->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, kNone) << "no editor opens without an address";

  selectAddresses({24});
  ModalDriver driver;
  driver.expect("TForm_EditDrop", [](QDialog& d) {
    auto& e = static_cast<TForm_EditDrop&>(d);
    EXPECT_EQ(e.Frame_AddressPicker_DropAddress->getAddressId(), 24);
    // The first ten characters are the date without its time. The gap of 3 is in calendar days, so
    // a test run on 30 January expects 2 February.
    EXPECT_EQ(e.dropRecord()->asString("DropDate").substr(0, 10),
              fromQ(QDate::currentDate().addDays(3).toString("yyyy-MM-dd")));
    EXPECT_EQ(e.dropRecord()->asLargeInt("fkVanId"), 2);
    EXPECT_EQ(e.dropRecord()->asLargeInt("fkDropSlotId"), 2);
    EXPECT_TRUE(e.items.empty());
    EXPECT_TRUE(e.offerSoldLabelReprint);
    d.reject();
  });
  frame->ToolButton_CreateDrop->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(list()->selectedRows(), std::vector<int>{rowOfAddress(24)});
}

// ---- export, columns --------------------------------------------------------------------------------

TEST_F(ContactsManagerActions, ExportWritesTheShownListOrRefusesAnEmptyOne) {
  localOptions.openCSV = false;
  // The folder and the file in it are removed when this goes out of scope, so the file has to be
  // read before the test ends.
  QTemporaryDir dir;
  const QString path = dir.filePath("contacts.csv");
  ModalDriver driver;
  // Used for both exports. It types the path into the file dialog's own name field, and keeps a
  // reference to the path, which lives as long as the test.
  auto saveAs = [&path](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Export List to CSV");
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  };
  // Nothing has been searched yet, so the list is empty. The file name is asked for first and the
  // refusal comes after it, so the dialog must be expected even though no file is written.
  driver.expect("SaveDialog_ExportCSV", saveAs);
  frame->ToolButton_ExportCSV->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().text, "No data to export");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(QFile::exists(path));

  // Works on a copy, which takes effect when it is handed back with setColumns. The order of the
  // showField calls is the order of the columns in the file.
  FieldList chosen = frame->getColumns();
  chosen.hideAllFields();
  chosen.showField(Frame::kColContactNumber);
  chosen.showField(Frame::kColSurname);
  chosen.showField(Frame::kColCompanyName);
  frame->setColumns(chosen);
  listContactNumber(8);
  driver.expect("SaveDialog_ExportCSV", saveAs);
  frame->ToolButton_ExportCSV->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // The one box is the refusal from before, so the second export raised none.
  EXPECT_EQ(boxes.count(), 1u) << boxes.last().text;
  // Contact number 8 has three addresses, so the file has a heading and three lines. Each value is
  // quoted, each line ends in CR LF, the last one too, and a line without a company name shows
  // "-".
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(fromQ(QString::fromUtf8(written.readAll())),
            "\"Contact/Donor Num\",\"Surname\",\"Company Name\"\r\n"
            "\"8\",\"Qureshi\",\"-\"\r\n"
            "\"8\",\"Qureshi\",\"Millbrook Surgery\"\r\n"
            "\"8\",\"Qureshi\",\"-\"\r\n");
}

TEST_F(ContactsManagerActions, TheFieldChooserReplacesTheColumnsAndReloads) {
  listContactNumber(8);
  selectAddresses({12});
  ModalDriver driver;
  driver.expect("Form_FieldChooser", [](QDialog& d) { click(d, "Button_Cancel"); });
  frame->Button_Settings_FieldChooser->click();
  // Cancelling must leave the full set of 19 columns as it was.
  EXPECT_EQ(list()->columnCount(), 19);

  driver.expect("Form_FieldChooser", [](QDialog& d) {
    auto& chooser = static_cast<TForm_FieldChooser&>(d);
    // Starts from no shown fields, so the two added below are the whole result and their order is
    // the order of adding.
    chooser.Button_RemoveAllClick();
    for (const char* caption : {"Add Ident", "Surname"}) {
      const auto found = chooser.ListBox_AvailableFields->findItems(caption, Qt::MatchExactly);
      // A failed ASSERT in here leaves the handler, not the test. The exact match matters because
      // a caption may be part of a longer one.
      ASSERT_EQ(found.size(), 1) << caption;
      // Clearing first makes sure that Add moves the one field just found and not an earlier pick
      // along with it.
      chooser.ListBox_AvailableFields->clearSelection();
      chooser.ListBox_AvailableFields->setCurrentItem(found.front());
      chooser.Button_AddClick();
    }
    chooser.Button_OKClick();
  });
  frame->Button_Settings_FieldChooser->click();
  EXPECT_EQ(driver.pending(), 0u);
  // An ASSERT, because the cells read below need the second column to exist.
  ASSERT_EQ(list()->columnCount(), 2);
  EXPECT_EQ(fromQ(list()->columnCaption(0)), "Add Ident");
  EXPECT_EQ(fromQ(list()->text(0, 0)), "11") << "the new cells read from the database";
  EXPECT_EQ(fromQ(list()->text(1, 1)), "Qureshi");
  EXPECT_EQ(frame->getColumns().getShownFields().size(), 2u);
  // Row 1 is address 12, selected before the chooser was opened: contact number 8 lists 11, 12 and
  // 13.
  EXPECT_EQ(list()->selectedRows(), std::vector<int>{1}) << "the selection kept";
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- merging, the dates tool, anonymising -----------------------------------------------------------

TEST_F(ContactsManagerActions, MergeNeedsTwoDifferentContactsAndKeepsTheFirstSelectedPosition) {
  // Qureshi's second address on the avenue too: two lines of one contact.
  exec("update addresses set calc_NameAndAddress='Dr Imran Qureshi, 1 Beech Avenue' where AddressId=12");
  // Searched after the update above, so that address 12 is listed beside 11. Both belong to
  // contact 9, which the duplicate check below needs.
  search("Beech Avenue");
  selectAddresses({24});
  frame->ToolButton_Merge->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Merge");
  EXPECT_EQ(boxes.last().text, "Please highlight 2 or more contacts");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // Three lines but two contacts: 11 and 12 are both contact 9. The check is on the contacts
  // behind the lines, so it refuses although more than one contact is selected.
  selectAddresses({11, 12, 24});
  frame->ToolButton_Merge->trigger();
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Cannot Merge");
  EXPECT_EQ(boxes.last().text,
            "Duplicate contacts are selected, ensure that the contact numbers to be merged are all unique.\n\nThe same "
            "contact will appear more than once in the contacts list when they have more than one address.  The "
            "addresses can be merged by editing the contact and using the \"Merge Address\" feature.");

  // Cancelled: nothing changes.
  selectAddresses({24, 35});
  const std::vector<int> rows = list()->selectedRows();
  // A position in the list, not an address. It is what must remain selected after the merge,
  // whichever line ends up there.
  const int first = rows.front();
  ModalDriver driver;
  driver.expect("Form_MergeContacts", [](QDialog& d) { click(d, "Button_Cancel"); });
  frame->ToolButton_Merge->trigger();
  EXPECT_EQ(list()->selectedRows(), rows);

  // Rao (contact 19) into contact 34: the first selected position is the one still selected.
  std::vector<int> handed;
  driver.expect("Form_MergeContacts", [&](QDialog& d) {
    auto& merge = static_cast<TForm_MergeContacts&>(d);
    handed = merge.getContactIds();
    // The dialog's list is keyed by contact id, unlike the manager's, which is keyed by address
    // id. The current row is the contact that stays.
    merge.RzListView_Contacts->setCurrentRow(merge.RzListView_Contacts->rowOfKey(34));
    // Queued inside the dialog and before the click, since a question raised by the button is
    // answered while click() runs.
    boxes.answerNext(MsgYes);
    click(d, "Button_MergeContactsOnly");
  });
  frame->ToolButton_Merge->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(handed.size(), 2u);
  EXPECT_EQ(number("select count(*) from contacts where ContactId=19"), 0);
  // Merging the contacts only deletes contact 19 but keeps its address, which now belongs to 34.
  // Both lines therefore stay in the list.
  EXPECT_EQ(number("select fkContactId from addresses where AddressId=24"), 34);
  EXPECT_EQ(list()->selectedRows(), std::vector<int>{first});
  // Read from the list's own row, not the database, so it proves the reload and not just the
  // merge.
  EXPECT_EQ(frame->getRowAt(rowOfAddress(24))->contactId, 34) << "reloaded";
}

TEST_F(ContactsManagerActions, AnonymiseOffersTheDatesRunWhenTheyAreOverAWeekOld) {
  search("Beech Avenue");
  // Nothing is selected, and the selection is checked before the question about the dates.
  frame->ToolButton_AnonymiseContact->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, kNone);

  // Sets the last run back by whole days from now, so the test doesn't depend on the day it is
  // run. Eight days is over the week and six is under it.
  auto lastRun = [](int daysAgo) {
    exec("update options set LastUpdatedContactInteractionDates='" +
         fromQ(QDateTime::currentDateTime().addDays(-daysAgo).toString("yyyy-MM-dd hh:mm:ss")) + "'");
  };
  lastRun(8);
  selectAddresses({24, 35});
  ModalDriver driver;
  boxes.clear();
  boxes.answerNext(MsgYes);
  driver.expect("Form_UpdateContactInteractionDates", [](QDialog& d) { click(d, "Button_Close"); });
  frame->ToolButton_AnonymiseContact->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // After a Yes the action ends with the dates tool. The anonymiser needs another click, which the
  // rounds below make.
  EXPECT_EQ(driver.shown(), std::vector<std::string>{"Form_UpdateContactInteractionDates"}) << "no anonymiser";
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "Contacts last interaction dates where last updated over a week ago.  Would you like to update them now?");
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);

  // No goes on to the anonymiser, with the selected lines in list order; six days is recent
  // enough to ask nothing.
  for (int daysAgo : {8, 6}) {
    SCOPED_TRACE(daysAgo);
    // Written again in each round, since closing the dates tool and the round before may not leave
    // the age this round needs.
    lastRun(daysAgo);
    boxes.clear();
    if (daysAgo == 8) boxes.answerNext(MsgNo);
    std::vector<int> offered;
    int donorsLeftOut = -1;
    driver.expect("TForm_ContactsAnonymiser", [&](QDialog& d) {
      auto& anonymiser = static_cast<TForm_ContactsAnonymiser&>(d);
      for (const auto& record : anonymiser.getRecords()) offered.push_back(record.contactId);
      donorsLeftOut = anonymiser.getSkippedGiftAidDonorRows();
      d.reject();
    });
    frame->ToolButton_AnonymiseContact->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    // Two lines were selected. Contact 19 is left out as a donor, so 34 is offered and one row is
    // counted as skipped: 1 + 1 = 2.
    EXPECT_EQ(offered, std::vector<int>{34});
    EXPECT_EQ(donorsLeftOut, 1) << "Rao is a Gift Aid donor";
    // The anonymiser's own warnings box says what it left out.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.last().caption, "Warnings");
    // At eight days there are two boxes, Confirm and then Warnings; at six days Warnings is the
    // only one, so it is both first and last.
    EXPECT_EQ(boxes.count(), daysAgo == 8 ? 2u : 1u);
    EXPECT_EQ(boxes.boxes().front().caption, daysAgo == 8 ? "Confirm" : "Warnings");
  }
}

// ---- the last run of the dates tool ------------------------------------------------------------------

TEST_F(ContactsManagerActions, TheDatesToolsLastRunIsReadFromTheOptionsRow) {
  // The lambda returns a value, so ASSERT can't be used in it. EXPECT lets it run on, hence the
  // second test of eof() before the field is read.
  auto lastRun = [] {
    DataSet ds;
    EXPECT_TRUE(mainDatabase().RunSelectQuery(ds, "EXEC sp_GDPROptions_lastUpdatedContactInteractionDates"));
    EXPECT_FALSE(ds.eof());
    return ds.eof() ? DateTime() : ds.fieldByName("LastUpdatedContactInteractionDates").asDateTime();
  };
  EXPECT_EQ(lastRun(), DateTime(1980, 1, 1)) << "never run";
  exec("update options set LastUpdatedContactInteractionDates='2026-03-04 05:06:07'");
  // The time has to come back to the second, not just the date.
  EXPECT_EQ(lastRun(), DateTime(2026, 3, 4, 5, 6, 7));
}

// ---- in the running program -------------------------------------------------------------------------

// The demo operator in the real main window's Contacts tab, through each action in turn.
class ContactsManagerInTheProgram : public testsupport::LoggedInMainWindow {
 protected:
  static void SetUpTestSuite() { labels = std::make_unique<LabelQueue>(); }
  static void TearDownTestSuite() { labels.reset(); }
  void SetUp() override {
    // As the program registers them at start (tests of the dialogs that open the editor take
    // them away).
    registerContactEditorOpeners();
    // The base class's SetUp isn't called by itself once it is overridden. It has to run before
    // the form is used in the lines below.
    LoggedInMainWindow::SetUp();
    form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Contacts);
    frame = form->findChild<Frame*>("Frame_ContactsManager1");
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(frame, nullptr);
  }
  RecordListView* list() const { return frame->RzListView_Contacts; }
  void search(const std::string& text) {
    frame->Edit_Basic_SearchText->setText(toQ(text));
    frame->Button_Basic_Search->click();
  }
  void selectAddress(int addressId) {
    list()->clearSelection();
    list()->setRowSelected(list()->rowOfKey(addressId), true);
  }
  // The contact editor is opened on a contact and closed.
  ModalDriver::Handler editorOn(int& contactId) {
    // The handler keeps a reference to the caller's variable, so that variable has to live until
    // the dialog has been worked.
    return [&contactId](QDialog& d) {
      contactId = static_cast<TForm_ContactEdit&>(d).getContactId();
      d.reject();
    };
  }

  static inline std::unique_ptr<LabelQueue> labels;
  testsupport::MessageBoxRecorder boxes;
  // Found in the main window by its object name and owned by it, so it is a plain pointer here and
  // isn't deleted by the test.
  Frame* frame = nullptr;
};

TEST_F(ContactsManagerInTheProgram, TheOperatorWorksTheListedContacts) {
  search("Beech Avenue");
  // The number every later count is measured from: one more after adding, two more after
  // duplicating, one more after the delete, none after Nadia is merged away, and two fewer once
  // contact 34's two addresses are anonymised.
  const int rows = list()->rowCount();
  ASSERT_GE(rows, 3);
  ModalDriver driver;

  // Add, edit, duplicate, view the last added, delete.
  driver.expect("Form_ContactAdd", addNadiaBrook);
  frame->ToolButton_NewContact->trigger();
  const int nadia = getLastAddedContactId();
  ASSERT_GT(nadia, 0);
  ASSERT_EQ(list()->rowCount(), rows + 1);
  // Lines are selected by address id, while adding reports a contact id, so the address has to be
  // looked up. The contact is new and has just this one.
  const int nadiasAddress = number("select AddressId from addresses where fkContactId=" + std::to_string(nadia));
  selectAddress(nadiasAddress);
  driver.expect("TForm_ContactEdit", [](QDialog& d) {
    auto& editor = static_cast<TForm_ContactEdit&>(d);
    editor.DBEdit_Phone->setText("01632 960440");
    click(d, "Button_Save");
  });
  frame->ToolButton_EditContact->trigger();
  {
    DataSet ds;
    ASSERT_TRUE(mainDatabase().selectRow(ds, "select phone from contacts where ContactId=?", {db::Value(nadia)}));
    EXPECT_EQ(ds.fieldByName("phone").asString(), "01632 960440");
  }
  int opened = -1;
  driver.expect("Form_ContactAdd", [](QDialog& d) { click(d, "Button_Save"); });
  driver.expect("TForm_ContactEdit", editorOn(opened));
  frame->ToolButton_DuplicateContact->trigger();
  const int copy = getLastAddedContactId();
  EXPECT_NE(copy, nadia);
  EXPECT_EQ(opened, copy);
  EXPECT_EQ(list()->rowCount(), rows + 2);
  // The variable already holds the copy's id from the opening before. That the editor opened a
  // second time is shown by pending() being 0 at the end of this part.
  driver.expect("TForm_ContactEdit", editorOn(opened));
  frame->ToolButton_ViewLastCreatedContact->trigger();
  EXPECT_EQ(opened, copy);
  selectAddress(number("select AddressId from addresses where fkContactId=" + std::to_string(copy)));
  boxes.answerNext(MsgYes);
  frame->ToolButton_DeleteContact->trigger();
  EXPECT_EQ(number("select count(*) from contacts where ContactId=" + std::to_string(copy)), 0);
  EXPECT_EQ(list()->rowCount(), rows + 1);
  EXPECT_EQ(driver.pending(), 0u);

  // The label, a drop for the address, the map and directions.
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  selectAddress(nadiasAddress);
  // Counted before printing, because the listener keeps its jobs for the whole class.
  const size_t jobs = labels->printer.received().size();
  frame->ToolButton_PrintBarcodeLabel->trigger();
  const auto printed = labels->printer.waitForJobs(jobs + 1);
  ASSERT_EQ(printed.size(), jobs + 1);
  EXPECT_NE(printed.back().find("Nadia Brook"), std::string::npos) << printed.back();
  const int drops = number("select count(*) from drops");
  // The matching dialog comes first only when the option is on. Expecting it regardless would
  // leave it pending with the option off, and the check below would fail.
  if (remoteOptions.UsePostCodeMatching)
    driver.expect("Form_DropCreate", [](QDialog& d) { click(d, "Button_SkipMatching"); });
  driver.expect("TForm_EditDrop", [](QDialog& d) { click(d, "Button_Save"); });
  frame->ToolButton_CreateDrop->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(number("select count(*) from drops"), drops + 1);
  // The address was made in this test, so it can't have earlier drops. The exact 1 ties the new
  // drop to it, which the total alone wouldn't.
  EXPECT_EQ(number("select count(*) from drops where fkDropAddressId=" + std::to_string(nadiasAddress)), 1);
  {
    testsupport::LinkRecorder links;
    frame->ToolButton_ViewAddress->trigger();
    frame->ToolButton_ViewDirections->trigger();
    ASSERT_EQ(links.links.size(), 2u);
    // Only the encoded post code is looked for, as the rest of the link comes from the options in
    // the database and isn't set here.
    EXPECT_NE(links.links[0].find("QX1%204BB"), std::string::npos) << links.links[0];
    EXPECT_NE(links.links[1].find("QX1%204BB"), std::string::npos) << links.links[1];
  }

  // The list to a CSV file.
  localOptions.openCSV = false;
  QTemporaryDir dir;
  const QString path = dir.filePath("beech.csv");
  driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  frame->ToolButton_ExportCSV->trigger();
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The list has rows + 1 lines and the file a heading above them, hence rows + 2. The empty piece
  // after the last line end is skipped so that it isn't counted.
  EXPECT_EQ(QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts).size(), rows + 2);

  // A contact opened, and a member's card checked, by barcode.
  driver.expect("Form_ContactScan", [](QDialog& d) { static_cast<TForm_ContactScan&>(d).lookupCode("C-8"); });
  driver.expect("TForm_ContactEdit", editorOn(opened));
  frame->ToolButton_FindContactByBarcode->trigger();
  // The code C-8 carries the contact number 8, which belongs to ContactId 9.
  EXPECT_EQ(opened, 9);
  driver.expect("Form_ContactScan", [](QDialog& d) {
    auto& scan = static_cast<TForm_ContactScan&>(d);
    scan.lookupCode("C-22");
    EXPECT_EQ(scan.JvPageControl1->currentWidget(), scan.TabSheet_MembershipValid);
    click(d, "Button_Close");
  });
  frame->ToolButton_CheckMemberBarcode->trigger();

  // Rao (contact 19) merged into contact 34 without the addresses, then Nadia into Dr Qureshi
  // (contact 9) with them; after each reload the first selected position is still selected.
  boxes.defaultAnswer = MsgYes;
  // The destination and the button are copied into the handler, since it runs later, inside
  // trigger(). The selection has to be made before calling this.
  auto mergeInto = [&](int destination, const char* button) {
    driver.expect("Form_MergeContacts", [destination, button](QDialog& d) {
      auto& merge = static_cast<TForm_MergeContacts&>(d);
      merge.RzListView_Contacts->setCurrentRow(merge.RzListView_Contacts->rowOfKey(destination));
      click(d, button);
    });
    frame->ToolButton_Merge->trigger();
  };
  list()->clearSelection();
  for (int addressId : {24, 35}) list()->setRowSelected(list()->rowOfKey(addressId), true);
  const int firstPosition = list()->selectedRows().front();
  mergeInto(34, "Button_MergeContactsOnly");
  EXPECT_EQ(number("select count(*) from contacts where ContactId=19"), 0);
  EXPECT_EQ(number("select fkContactId from addresses where AddressId=24"), 34);
  EXPECT_EQ(list()->selectedRows(), std::vector<int>{firstPosition});
  EXPECT_EQ(frame->getRowAt(list()->rowOfKey(24))->contactId, 34);

  // Noted before the merge, because afterwards the address it is found by is gone.
  const int nadiasDrop = number("select max(DropId) from drops where fkDropAddressId=" + std::to_string(nadiasAddress));
  list()->clearSelection();
  for (int addressId : {nadiasAddress, 11}) list()->setRowSelected(list()->rowOfKey(addressId), true);
  const int nadiasPosition = list()->selectedRows().front();
  mergeInto(9, "Button_MergeContactsAndAddresses");
  EXPECT_EQ(number("select count(*) from contacts where ContactId=" + std::to_string(nadia)), 0);
  EXPECT_EQ(number("select count(*) from addresses where AddressId=" + std::to_string(nadiasAddress)), 0);
  // Merging the addresses too deletes Nadia's and moves what pointed to it: her drop now goes to
  // address 11, Dr Qureshi's.
  EXPECT_EQ(number("select fkDropAddressId from drops where DropId=" + std::to_string(nadiasDrop)), 11);
  EXPECT_EQ(list()->rowCount(), rows);
  EXPECT_EQ(list()->selectedRows(), std::vector<int>{nadiasPosition});

  // The last interaction dates brought up to date: the cached column changes; then contact 34
  // anonymised (asked nothing first, the dates being fresh).
  auto lastInteracted = [this](int addressId) {
    return fromQ(list()->text(list()->rowOfKey(addressId),
                              frame->getColumns().indexOfShownField(Frame::kColLastInteracted)));
  };
  const std::string before = lastInteracted(35);
  driver.expect("Form_UpdateContactInteractionDates", [](QDialog& d) {
    click(d, "Button_Start");
    // Checked straight after the click, so the run has to be finished when the Start button's
    // click returns.
    EXPECT_TRUE(static_cast<TForm_UpdateContactInteractionDates&>(d).wasRun());
    click(d, "Button_Close");
  });
  frame->ToolButton_UpdateLastInteractionDates->trigger();
  EXPECT_NE(lastInteracted(35), before);
  // After the merge both addresses belong to contact 34, so both lines must show the same date.
  EXPECT_EQ(lastInteracted(24), lastInteracted(35)) << "one contact, one date";

  list()->clearSelection();
  list()->setRowSelected(list()->rowOfKey(35), true);
  driver.expect("TForm_ContactsAnonymiser", [&driver](QDialog& d) {
    auto& anonymiser = static_cast<TForm_ContactsAnonymiser&>(d);
    ASSERT_EQ(anonymiser.getRecords().size(), 1u);
    EXPECT_EQ(anonymiser.getRecords().front().contactId, 34);
    click(d, "Button_SelectAll");
    // Registered from inside the outer dialog's handler: the override opens on top of the
    // anonymiser, during the click below, so it must be expected before that click.
    driver.expect("TForm_OperatorDenied", [](QDialog& o) {
      static_cast<TForm_OperatorDenied&>(o).EPOS_Frame_NumberEdit1->appendText("1234");
      click(o, "SpeedButton_Login");
    });
    click(d, "Button_AnonymiseSelectedContacts");
    EXPECT_TRUE(anonymiser.wasAnonymised());
    click(d, "Button_Close");
  });
  frame->ToolButton_AnonymiseContact->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  // The demo's options remove the address too: the search finds the two no more.
  for (int addressId : {24, 35}) {
    // Only address 35's line was selected, yet 24 must be blank as well: anonymising works on the
    // contact, and both addresses are contact 34's.
    DataSet ds;
    ASSERT_TRUE(mainDatabase().selectRow(ds, "select surname, address from addresses where AddressId=?",
                                         {db::Value(addressId)}));
    EXPECT_EQ(ds.fieldByName("surname").asString(), "") << addressId;
    EXPECT_EQ(ds.fieldByName("address").asString(), "") << addressId;
  }
  EXPECT_EQ(list()->rowCount(), rows - 2) << "reloaded afresh";
  EXPECT_TRUE(list()->selectedRows().empty());
  boxes.defaultAnswer = MsgOk;

  // The columns chosen on the Settings page.
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Settings);
  driver.expect("Form_FieldChooser", [](QDialog& d) {
    auto& chooser = static_cast<TForm_FieldChooser&>(d);
    chooser.ListBox_ShowFields->setCurrentRow(0);
    chooser.Button_RemoveClick();
    chooser.Button_OKClick();
  });
  // Taken before the chooser opens. Its handler removes one shown field, so one column goes while
  // the lines stay the same.
  const int columns = list()->columnCount();
  frame->Button_Settings_FieldChooser->click();
  EXPECT_EQ(list()->columnCount(), columns - 1);
  EXPECT_EQ(list()->rowCount(), rows - 2);
  // The recorder isn't cleared anywhere in this test, so the loop below covers the boxes of every
  // step from the first.
  EXPECT_EQ(driver.pending(), 0u);
  // Only the questions and the anonymiser's warnings: no action failed.
  for (const MessageBoxRequest& box : boxes.boxes())
    EXPECT_NE(box.icon, MsgIcon::Error) << box.caption << ": " << box.text;
}

}  // namespace
