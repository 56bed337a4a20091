// The GDPR and data anonymisation options, opened from the administration panel's GDPR tab on a
// created database: every control saving its column, the checks of the two ages, the Gift Aid
// question, the status drop-down's visibility, Cancel, and a post the database refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <map>

#include "admin/gdproptions.h"
#include "core/datamodule_sqlserver.h"
#include "platform/crashhandler.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "panelwindows.h"

namespace {

// The columns that storedRow reads and the tests compare. A column added to the table has to be
// named here as well, or a change to it goes unnoticed.
const char* const columns[] = {"RemoveContactAddress",        "RemoveContactPostCode",      "RemoveContactCompanyName",
                               "RemoveContactRestrictedData", "RemoveContactNotes",         "DeleteContactAttachments",
                               "DontAnonymiseCompanies",      "DontAnonymiseGiftAidDonors", "ChangeContactGDPRStatus",
                               "fkNewContactGDPRStatusId",    "DefaultContactsInteractionAgeDays",
                               "DefaultDropSheetsAgeDays"};

// The stored row, bits as 0 and 1.
std::map<std::string, int64_t> storedRow() {
  DataSet ds;
  // The options are kept in a single row with id 1. EXPECT_TRUE makes the test fail when that row
  // can not be read, rather than comparing two empty results.
  EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from GDPROptions where ContactGDPROptionsId=1"));
  std::map<std::string, int64_t> row;
  for (const char* c : columns) {
    const Field f = ds.fieldByName(c);
    // Bits and whole numbers go into one map of integers, so that a single comparison covers the
    // ticks, the status and the ages.
    row[c] = f.kind() == db::ColumnKind::Bit ? (f.asBoolean() ? 1 : 0) : f.asLargeInt();
  }
  return row;
}

// A real mouse click, so that what the handler throws passes through the application's notify.
void realClick(QWidget& parent, const std::string& name) {
  auto* b = testsupport::control<QAbstractButton>(parent, name);
  // ASSERT_NE leaves this helper but not the test that called it; it keeps a missing button from
  // being clicked through a null pointer.
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
  QApplication::processEvents();
}

class GDPROptions : public ::testing::Test {
 protected:
  // Opens the options through the panel's own button, so that button is tested along with the
  // window. The work gets the window while it is open.
  void open(const std::function<void(TForm_GDPROptions&)>& work) {
    panel.open<TForm_GDPROptions>("Button_GDPROptions", work);
  }
  static QCheckBox* box(TForm_GDPROptions& d, const std::string& name) { return testsupport::control<QCheckBox>(d, name); }

  // The tests rely on the demo rows for their starting state, for instance the Gift Aid box being
  // ticked. Declared first, the database outlives the panel and its windows.
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;
};

TEST_F(GDPROptions, ShowsTheRowAndSavesEveryControlToItsColumn) {
  // Starts from a mixture of ticked and unticked boxes, so a click has to turn some on and others
  // off. Gift Aid starts at 0 because unticking it asks a question, while ticking it does not.
  DataModule_SQLServer->RunExecQuery("update GDPROptions set RemoveContactAddress=0, RemoveContactRestrictedData=0, "
                                     "RemoveContactNotes=0, DontAnonymiseGiftAidDonors=0, RemoveContactPostCode=1, "
                                     "DeleteContactAttachments=1, ChangeContactGDPRStatus=1, fkNewContactGDPRStatusId=2, "
                                     "DefaultContactsInteractionAgeDays=1000, DefaultDropSheetsAgeDays=200");
  // The name of status 2 is read from the table, so the test does not depend on its wording.
  const std::string secondByName = [] {
    DataSet ds;
    DataModule_SQLServer->selectRow(ds, "select ContactGDPRStatusName from ContactGDPRStatus where ContactGDPRStatusId=2");
    return ds.field(0).asString();
  }();
  const int statuses = static_cast<int>(DataModule_SQLServer->selectInteger("select count(*) from ContactGDPRStatus").value_or(0));
  open([&](TForm_GDPROptions& d) {
    EXPECT_EQ(d.windowTitle(), "GDPR and Data Anonymisation Options");
    // This box is ticked and disabled: it informs the user of something that can not be changed,
    // and the compared row has no column for it.
    EXPECT_TRUE(d.CheckBox_RemoveNamePhoneEmail->isChecked());
    EXPECT_FALSE(d.CheckBox_RemoveNamePhoneEmail->isEnabled());
    EXPECT_EQ(d.DBCheckBox_RemovePostCode->text(), "Remove  post code");
    EXPECT_TRUE(d.DBCheckBox_RemovePostCode->isChecked());
    EXPECT_TRUE(d.DBCheckBox_DeleteContactAttachments->isChecked());
    EXPECT_FALSE(d.DBCheckBox_RemoveName->isChecked());
    EXPECT_EQ(d.DBEdit_DefaultContactsInteractionAgeDays->text(), "1000");
    EXPECT_EQ(d.DBEdit_DefaultDropSheetsAgeDays->text(), "200");
    QComboBox* status = d.DBLookupComboBox_NewContactGDPRStatusId;
    EXPECT_EQ(status->currentText().toStdString(), secondByName);
    EXPECT_EQ(status->count(), statuses);
    EXPECT_EQ(status->maxVisibleItems(), statuses) << "the whole list shows without scrolling";
    EXPECT_TRUE(status->isVisible());

    // Every control changed, then saved.
    for (const char* name : {"DBCheckBox_RemoveName", "DBCheckBox_RemovePostCode", "DBCheckBox_RemoveCompanyName",
                             "DBCheckBox_RemoveRestrictedData", "DBCheckBox_RemoveContactNotes",
                             "DBCheckBox_DeleteContactAttachments", "DBCheckBox_DontAnonymiseCompanies",
                             "DBCheckBox_DontAnonymiseGiftAidDonors"})
      box(d, name)->click();
    // DBCheckBox_ChangeContactGDPRStatus is not among the boxes clicked above; it stays ticked, so
    // the drop-down is still shown. findData looks the status up by its id, not by its place in
    // the list.
    status->setCurrentIndex(status->findData(1));
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the test sends it
    // itself to stand for the user choosing.
    emit status->activated(status->currentIndex());
    // Zero is the lowest age that is accepted.
    testsupport::typeText(d, "DBEdit_DefaultContactsInteractionAgeDays", "0");
    testsupport::typeText(d, "DBEdit_DefaultDropSheetsAgeDays", "0");
    EXPECT_TRUE(boxes.empty()) << "ticking asks nothing";
    testsupport::click(d, "Button_Save");
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_TRUE(boxes.empty()) << "closing asks nothing";
  // The row after the clicks: the post code and attachments go from 1 to 0, the status from 2 to
  // 1, the ages from 1000 and 200 to 0, and the other clicked boxes end at 1.
  const std::map<std::string, int64_t> expected = {
      {"RemoveContactAddress", 1},       {"RemoveContactPostCode", 0},      {"RemoveContactCompanyName", 1},
      {"RemoveContactRestrictedData", 1}, {"RemoveContactNotes", 1},         {"DeleteContactAttachments", 0},
      {"DontAnonymiseCompanies", 1},     {"DontAnonymiseGiftAidDonors", 1}, {"ChangeContactGDPRStatus", 1},
      {"fkNewContactGDPRStatusId", 1},   {"DefaultContactsInteractionAgeDays", 0}, {"DefaultDropSheetsAgeDays", 0}};
  EXPECT_EQ(storedRow(), expected);
}

// The interaction age is checked completely before the drop sheet age is looked at. With -1 and no
// second age the message is about the invalid first one, and the missing second one comes up when
// the first is 30.
TEST_F(GDPROptions, ValidateChecksTheAgesInOrder) {
  struct Case {
    const char* interaction;
    const char* dropSheets;
    const char* message;  // "" when accepted
  } cases[] = {
      {"", "", "Please enter a contact last interaction date age"},
      {"", "-4", "Please enter a contact last interaction date age"},
      {"-1", "-1", "Contact last interaction date age is invalid"},
      {"-1", "", "Contact last interaction date age is invalid"},
      {"30", "", "Please enter a drop/day sheet date age"},
      {"30", "-7", "Drop/day sheet  date age is invalid"},
      {"-", "30", "'-' is not a valid integer value"},
      {"30", "12x", "'12x' is not a valid integer value"},
      {"0", "0", ""},
      {"1460", "365", ""},
  };
  open([&](TForm_GDPROptions& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.interaction) + " / " + c.dropSheets);
      // One window serves all the cases and nothing is saved, so a result must not depend on the
      // pair tried before it.
      testsupport::typeText(d, "DBEdit_DefaultContactsInteractionAgeDays", c.interaction);
      testsupport::typeText(d, "DBEdit_DefaultDropSheetsAgeDays", c.dropSheets);
      // The first character is zero just when the expected message is empty, which marks a pair
      // that validate accepts.
      EXPECT_EQ(d.validate(), *c.message == 0);
      // The accepted pairs come after refused ones, so validate also has to clear the text of an
      // earlier refusal.
      EXPECT_EQ(d.getErrorText(), c.message);
    }
  });
}

TEST_F(GDPROptions, AnAgeThatIsNoWholeNumberIsRefusedAndNothingIsSaved) {
  const auto before = storedRow();
  open([&](TForm_GDPROptions& d) {
    // This age is valid and changed too. The unchanged row at the end shows that one bad age holds
    // back the whole save, not just its own column.
    testsupport::typeText(d, "DBEdit_DefaultDropSheetsAgeDays", "90");
    testsupport::typeText(d, "DBEdit_DefaultContactsInteractionAgeDays", "-");
    testsupport::click(d, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "'-' is not a valid integer value");
    EXPECT_EQ(boxes.last().caption, "");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // The dialog stays open with the typed text in place, so the user can correct it.
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.DBEdit_DefaultContactsInteractionAgeDays->text(), "-");
  });
  EXPECT_EQ(storedRow(), before);
}

TEST_F(GDPROptions, UntickingGiftAidDonorsAsksFirst) {
  open([&](TForm_GDPROptions& d) {
    QCheckBox* giftAid = d.DBCheckBox_DontAnonymiseGiftAidDonors;
    EXPECT_EQ(giftAid->text(), "Don't anonymise Gift Aid donor contacts (recommended)");
    // The rest of the test needs a ticked box to start from; with an unticked one the first click
    // would ask nothing.
    ASSERT_TRUE(giftAid->isChecked());
    // The answer is set before the click because the question is asked and answered inside it.
    boxes.answerNext(MsgNo);
    giftAid->click();
    // One box in all: ticking the box again after No does not bring up a further question.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm");
    EXPECT_EQ(boxes.last().text,
              "Unticking this option will allow the anonymiser tool to destroy Gift Aid records.  Are you sure that "
              "you want to do this?");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
    EXPECT_TRUE(giftAid->isChecked()) << "No ticks it again";

    boxes.answerNext(MsgYes);
    giftAid->click();
    // The recorder is not cleared in this part, so the counts run on: 1 after No, 2 after Yes,
    // still 2 after ticking, 3 after the last unticking.
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_FALSE(giftAid->isChecked());
    giftAid->click();  // ticking asks nothing
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(giftAid->isChecked());
    boxes.answerNext(MsgYes);
    giftAid->click();
    EXPECT_EQ(boxes.count(), 3u);
    EXPECT_FALSE(giftAid->isChecked());
    testsupport::click(d, "Button_Save");
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  EXPECT_EQ(storedRow().at("DontAnonymiseGiftAidDonors"), 0);
  EXPECT_EQ(storedRow().at("RemoveContactNotes"), 1) << "the rest of the row as it was";

  // Opening with the box unticked and closing with it unticked ask nothing.
  boxes.clear();
  // Loading a stored 0 into the box must not be taken for the user unticking it. The window is
  // left once by Cancel and once by closing it, since both ways have to stay silent.
  open([&](TForm_GDPROptions& d) {
    EXPECT_FALSE(d.DBCheckBox_DontAnonymiseGiftAidDonors->isChecked());
    testsupport::click(d, "Button_Cancel");
  });
  open([&](TForm_GDPROptions& d) { d.close(); });
  EXPECT_TRUE(boxes.empty());
}

TEST_F(GDPROptions, UntickingChangeStatusHidesTheDropDownAndKeepsTheStoredStatus) {
  // Sets a ticked box and status 2, so the visibility and the kept status do not depend on the
  // demo values.
  DataModule_SQLServer->RunExecQuery("update GDPROptions set ChangeContactGDPRStatus=1, fkNewContactGDPRStatusId=2");
  open([&](TForm_GDPROptions& d) {
    EXPECT_TRUE(d.DBLookupComboBox_NewContactGDPRStatusId->isVisible());
    d.DBCheckBox_ChangeContactGDPRStatus->click();
    EXPECT_FALSE(d.DBLookupComboBox_NewContactGDPRStatusId->isVisible()) << "hidden at once";
    testsupport::click(d, "Button_Save");
  });
  EXPECT_EQ(storedRow().at("ChangeContactGDPRStatus"), 0);
  // The hidden drop-down still has its value, so saving neither empties the status nor resets it.
  EXPECT_EQ(storedRow().at("fkNewContactGDPRStatusId"), 2);
  open([&](TForm_GDPROptions& d) {
    EXPECT_FALSE(d.DBLookupComboBox_NewContactGDPRStatusId->isVisible()) << "hidden when opened unticked";
    d.DBCheckBox_ChangeContactGDPRStatus->click();
    EXPECT_TRUE(d.DBLookupComboBox_NewContactGDPRStatusId->isVisible());
    // The item data is the status id. Ticking the box again brings back the stored choice, 2,
    // instead of the first line of the list.
    EXPECT_EQ(d.DBLookupComboBox_NewContactGDPRStatusId->currentData().toInt(), 2);
  });
}

TEST_F(GDPROptions, CancelAndARefusedPostLeaveTheRow) {
  const auto before = storedRow();
  open([&](TForm_GDPROptions& d) {
    d.DBCheckBox_RemoveName->click();
    // A plain box, the box that hides the drop-down and an age are changed, so Cancel has to drop
    // different kinds of edits.
    d.DBCheckBox_ChangeContactGDPRStatus->click();
    testsupport::typeText(d, "DBEdit_DefaultContactsInteractionAgeDays", "12");
    testsupport::click(d, "Button_Cancel");
    EXPECT_EQ(d.result(), QDialog::Rejected);
  });
  EXPECT_EQ(storedRow(), before);

  // From here on the database refuses updates of this table, so the next Save passes the checks of
  // the dialog and fails at the post.
  db.refuseStatements("GDPROptions", "UPDATE");
  open([&](TForm_GDPROptions& d) {
    testsupport::typeText(d, "DBEdit_DefaultContactsInteractionAgeDays", "30");
    // The handler lets the database error out, so the click has to go through the application's
    // notify, which reports it. The messages of validate are shown by the dialog and do not need
    // this.
    realClick(d, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
    // A refused post closes nothing and loses nothing: the window is still open, not accepted, and
    // shows the typed 30.
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.DBEdit_DefaultContactsInteractionAgeDays->text(), "30");
    // The window is still open after the failed save and has to be closed by hand.
    testsupport::click(d, "Button_Cancel");
  });
  EXPECT_EQ(storedRow(), before);
}

}  // namespace
