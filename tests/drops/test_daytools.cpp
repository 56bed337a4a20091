// The day tools of the drops diary's Drops by Day page: the day note and its dialog, the day
// options in both forms, and the count and manager of the day's scanned drop sheets.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "attachments/attachmentsmanager.h"
#include "core/remoteoptions.h"
#include "drops/daynoteedit.h"
#include "drops/dropslistfixture.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"

namespace {

using dropsTest::count;
using dropsTest::DropsListTest;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;
using testsupport::ModalDriver;

// Plants day notes, option links and drop sheets on days counted from today, drives the diary
// frame through its buttons, and checks the widgets, the tables, the message boxes and the
// activity log against each other. Rows and the logged-in operator are put in place before
// setUpOn, which fills the frame from them. A dialog is answered by a handler queued on a
// ModalDriver before the click that opens it, because the click returns only when the dialog has
// closed. Permission prompts are replaced through overrideWith, and its refusals collect in
// denied.
class DayToolsTest : public DropsListTest {
 protected:
  // noteLines compares lines of the activity log, so logging is switched on here for the whole
  // fixture, after the base has built the frame and before a test sets it up on a day.
  void SetUp() override {
    DropsListTest::SetUp();
    remoteOptions.LogActivity = true;
  }
  // The prompts installed by overrideWith hold a pointer to this test object. They are replaced by
  // empty ones first, so that no later prompt writes into a denied list that is gone.
  void TearDown() override {
    setOperatorPrompts({});
    DropsListTest::TearDown();
  }
  // Rows are planted with this bare date, while linkedOptions and the note counts look for the
  // same text with 00:00:00 behind it. Both forms have to mean midnight of that day.
  static std::string sqlDay(int days) { return fromQ(day(days).toString("yyyy-MM-dd")); }
  // Returns the highest id in the table, which is the new row's as long as ids rise with each
  // insert.
  static int addNote(int days, const std::string& text) {
    exec("insert into DayNotes (DayNoteDate, DayNoteText) values ('" + sqlDay(days) + "', '" + text + "')");
    return number("select max(DayNoteId) from DayNotes");
  }
  // Types the text into the note dialog and presses Save (or Cancel).
  static ModalDriver::Handler writeNote(const std::string& text, bool save = true) {
    // The text and the flag are captured by value because the handler runs later, when the dialog
    // opens and the arguments of writeNote no longer exist.
    return [text, save](QDialog& d) {
      auto* memo = testsupport::control<QPlainTextEdit>(d, "DBMemo_DayNoteText");
      EXPECT_TRUE(memo->hasFocus());
      // Selecting everything makes the typed text replace the note that the dialog loaded. Without
      // it an edit would mix the old and the new text.
      memo->selectAll();
      memo->insertPlainText(toQ(text));
      click(d, save ? "Button_Save" : "Button_Cancel");
    };
  }
  // Keeps the order in which activityLines returns the log, so an expected list has to follow that
  // order too.
  std::vector<std::string> noteLines() {
    std::vector<std::string> out;
    for (const std::string& line : activityLines())
      if (line.find("day note") != std::string::npos) out.push_back(line);
    return out;
  }
  // The override asked for a missing right answers with that operator number (nothing: cancel).
  void overrideWith(std::optional<std::string> number) {
    // Each call replaces the prompts of the one before, so a test can be refused first and granted
    // later. Inside this method number is the parameter, which hides the query helper of the same
    // name.
    OperatorPrompts prompts;
    prompts.askOverride = [number](const std::string&) { return number; };
    prompts.showError = [this](const std::string& text, const std::string& caption) {
      denied.push_back(caption + ": " + text);
    };
    setOperatorPrompts(prompts);
  }
  // With ticked set, unticked rows are skipped; the plain name list is read without it.
  static std::vector<std::string> texts(const QListWidget* list, bool ticked = false) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
      if (!ticked || list->item(i)->checkState() == Qt::Checked) out.push_back(fromQ(list->item(i)->text()));
    return out;
  }
  // Sorted by option id, so the order in which a test ticks the boxes does not matter: ticking
  // option 2 and then option 1 still gives 1, 2.
  std::vector<int> linkedOptions(int days) {
    std::vector<int> ids = DataModule_SQLServer->selectIds(
        "select fkDayOptionId from DayOptionsLinks where DayOptionDate=? order by fkDayOptionId",
        {db::Value(sqlDay(days) + " 00:00:00")});
    return ids;
  }
  // Grows over the whole test; a second overrideWith does not empty it.
  std::vector<std::string> denied;
};

// ---- the day note ----

TEST_F(DayToolsTest, ANoteIsAddedEditedAndDeletedWithItsLogLines) {
  setUpOn(30);
  // An id of -1 stands for no note shown. The checks use isHidden, which reads the widget's own
  // flag, because isVisible would also be false for a child of a frame that is not on screen.
  EXPECT_EQ(frame->getDayNoteId(), -1);
  EXPECT_TRUE(frame->Panel_DayNote->isHidden());
  EXPECT_FALSE(frame->Button_AddDayNote->isHidden());
  EXPECT_TRUE(frame->Button_DeleteDayNote->isHidden());

  {  // cancelled: no row, no line
    ModalDriver modal;
    modal.expect("TForm_DayNoteEdit", writeNote("never", false));
    click(*frame, "Button_AddDayNote");
  }
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 0);

  {  // an empty text is refused and the dialog stays; a two-line note is saved on the day
    ModalDriver modal;
    modal.expect("TForm_DayNoteEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "New Date Note");
      click(d, "Button_Save");
      EXPECT_TRUE(d.isVisible());
      // The handler from writeNote is called at once on the same dialog. Its focus check therefore
      // also proves that the memo has the focus after the refused Save.
      writeNote("Back gate locked\r\nUse the side door")(d);
    });
    click(*frame, "Button_AddDayNote");
  }
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Text");
  EXPECT_EQ(boxes->last().text, "No text has been entered");
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 1);
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 1);
  EXPECT_FALSE(frame->Panel_DayNote->isHidden());
  EXPECT_TRUE(frame->Button_AddDayNote->isHidden());
  EXPECT_FALSE(frame->Button_DeleteDayNote->isHidden());
  // The carriage return typed with the line break is not kept: the memo gives back a single
  // newline.
  EXPECT_EQ(fromQ(frame->Memo_DayNoteText->toPlainText()), "Back gate locked\nUse the side door");

  {  // a single blank is a text; the edit keeps the note's own date
    ModalDriver modal;
    modal.expect("TForm_DayNoteEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Edit Day Note");
      writeNote(" ")(d);
    });
    click(*frame, "Button_EditDayNote");
  }
  EXPECT_EQ(fromQ(frame->Memo_DayNoteText->toPlainText()), " ");
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 1);

  // Emptied so that the count of 2 below covers just the two delete questions, the one answered No
  // and the one answered Yes.
  boxes->clear();
  boxes->answerNext(MsgNo);
  click(*frame, "Button_DeleteDayNote");
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 1);
  boxes->answerNext(MsgYes);
  click(*frame, "Button_DeleteDayNote");
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->last().caption, "Delete Day Note");
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to delete this day note?");
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 0);
  EXPECT_TRUE(frame->Panel_DayNote->isHidden());
  EXPECT_FALSE(frame->Button_AddDayNote->isHidden());

  const std::string date = fromQ(day(30).toString("dd/MM/yyyy"));
  // The expected order is alphabetical, not that of the events, since the edit came before the
  // delete. A line break in the note is logged as a backslash and an n, which keeps the entry on
  // one line. The edited line ends in two blanks: the separator and the note, itself a single
  // blank.
  EXPECT_EQ(noteLines(), (std::vector<std::string>{"Added day note " + date + " Back gate locked\\nUse the side door",
                                                   "Deleted day note " + date, "Edited day note " + date + "  "}));
}

TEST_F(DayToolsTest, EachFillShowsTheNoteOfTheCalendarsDay) {
  addNote(31, "Van 2 in for service");
  setUpOn(30);
  EXPECT_TRUE(frame->Panel_DayNote->isHidden());
  // Moves the calendar from day 30 to day 31, where the planted note is, and the frame fills
  // itself again.
  frame->SpeedButton_DayNextClick();
  EXPECT_FALSE(frame->Panel_DayNote->isHidden());
  EXPECT_EQ(fromQ(frame->Memo_DayNoteText->toPlainText()), "Van 2 in for service");
  // Changed elsewhere: Refresh Day Note reads it again.
  exec("update DayNotes set DayNoteText='Van 2 back' where DayNoteDate='" + sqlDay(31) + "'");
  click(*frame, "Button_RefreshDayNote");
  EXPECT_EQ(fromQ(frame->Memo_DayNoteText->toPlainText()), "Van 2 back");
  // A double click on the memo edits.
  ModalDriver modal;
  modal.expect("TForm_DayNoteEdit", writeNote("x", false));
  // A text edit receives its mouse events on the viewport, so the double click is sent there and
  // not to the memo itself.
  QTest::mouseDClick(frame->Memo_DayNoteText->viewport(), Qt::LeftButton);
  // Nothing pending means that the dialog did open; without this check a double click that does
  // nothing would pass.
  EXPECT_EQ(modal.pending(), 0u);
}

TEST_F(DayToolsTest, WithoutTheRightOnlyTheOverrideLetsANoteBeWritten) {
  const int note = addNote(30, "Keep");
  // The rights passed here are the ones operator 5 lacks, as the prompts that follow show.
  loginAs(5, {OperatorRight::AllowAddEditDayNotes});
  setUpOn(30);
  overrideWith(std::nullopt);  // cancelled
  click(*frame, "Button_EditDayNote");
  // Yes is queued so that, if the delete question did come up, its answer would not be what saves
  // the note.
  boxes->answerNext(MsgYes);
  click(*frame, "Button_DeleteDayNote");
  EXPECT_EQ(number("select count(*) from DayNotes where DayNoteText='Keep'"), 1);
  // One refusal for the edit and one for the delete; neither touched the note or wrote a log line.
  EXPECT_EQ(denied.size(), 2u);
  EXPECT_TRUE(noteLines().empty());

  overrideWith(std::string("1234"));  // granted by the demo manager
  ModalDriver modal;
  modal.expect("TForm_DayNoteEdit", writeNote("Changed"));
  click(*frame, "Button_EditDayNote");
  EXPECT_EQ(modal.pending(), 0u);
  // Text and id are matched together, so the edit must have changed the existing row and not added
  // another.
  EXPECT_EQ(number("select count(*) from DayNotes where DayNoteText='Changed' and DayNoteId=" + std::to_string(note)), 1);
}

TEST_F(DayToolsTest, ANoteDeletedMeanwhileIsNotWrittenAgain) {
  const int note = addNote(30, "Old");
  setUpOn(30);
  ModalDriver modal;
  // The row disappears while the dialog is open, so the save finds nothing to update. The dialog
  // stays open after the message, and the handler has to cancel it or the click would never
  // return.
  modal.expect("TForm_DayNoteEdit", [note](QDialog& d) {
    exec("delete from DayNotes where DayNoteId=" + std::to_string(note));
    writeNote("New")(d);
    EXPECT_TRUE(d.isVisible());
    click(d, "Button_Cancel");
  });
  click(*frame, "Button_EditDayNote");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Edit Day Note");
  EXPECT_EQ(boxes->last().text, "This day note no longer exists");
  EXPECT_EQ(count("DayNotes", "DayNoteDate='" + sqlDay(30) + " 00:00:00'"), 0);
  EXPECT_TRUE(noteLines().empty());
}

TEST_F(DayToolsTest, ANoteThatCannotBeReadOffersNoSecondNote) {
  addNote(30, "Back gate locked");
  setUpOn(30);
  ASSERT_FALSE(frame->Panel_DayNote->isHidden());
  // Renaming the table makes the next read fail while the planted row survives for the second half
  // of the test.
  db->renameTable("DayNotes", "DayNotes_gone");
  click(*frame, "Button_RefreshDayNote");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Error");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // A match at position 0 means that the message starts with this text; the database's own reason
  // follows it.
  EXPECT_EQ(boxes->last().text.rfind("Failed to execute query\n", 0), 0u) << boxes->last().text;
  EXPECT_NE(boxes->last().text.find("DayNotes"), std::string::npos) << "the database's reason";
  EXPECT_TRUE(frame->Button_AddDayNote->isHidden()) << "the day has a note";
  EXPECT_TRUE(frame->Button_DeleteDayNote->isHidden());
  EXPECT_FALSE(frame->Button_EditDayNote->isEnabled());
  EXPECT_TRUE(frame->Memo_DayNoteText->toPlainText().isEmpty());
  // The id is -1 as on a day without a note, yet Add stays hidden. A failed read is a state of its
  // own, neither a note nor the lack of one.
  EXPECT_EQ(frame->getDayNoteId(), -1);
  // Refresh is still there: once the table reads again, the note is back.
  db->renameTable("DayNotes_gone", "DayNotes");
  click(*frame, "Button_RefreshDayNote");
  EXPECT_EQ(boxes->count(), 1u);
  EXPECT_EQ(fromQ(frame->Memo_DayNoteText->toPlainText()), "Back gate locked");
  EXPECT_TRUE(frame->Button_EditDayNote->isEnabled());
  EXPECT_TRUE(noteLines().empty());
}

// ---- the day options ----

TEST_F(DayToolsTest, OptionsThatCannotBeReadAreShownAsAnErrorAndCannotBeTicked) {
  exec("insert into DayOptionsLinks (fkDayOptionId, DayOptionDate) values (2, '" + sqlDay(30) + "')");
  for (const char* table : {"DayOptions", "DayOptionsLinks"}) {
    SCOPED_TRACE(table);
    // Set up again in each pass, because the pass before left both lists empty after its failed
    // read.
    setUpOn(30);
    ASSERT_EQ(texts(frame->CheckListBox_DayOptions, true), std::vector<std::string>{"Warehouse closed"});
    boxes->clear();
    db->renameTable(table, std::string(table) + "_gone");
    click(*frame, "Button_RefreshDayOptions");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, "Error");
    EXPECT_EQ(boxes->last().text.rfind("Failed to execute query\n", 0), 0u) << boxes->last().text;
    EXPECT_NE(boxes->last().text.find(table), std::string::npos) << "the database's reason";
    // Nothing left to tick: a tick would rewrite the day's links from a list not read.
    EXPECT_EQ(frame->CheckListBox_DayOptions->count(), 0);
    EXPECT_EQ(frame->ListBox_DayOptions->count(), 0);
    // The name is restored before the links are checked, as linkedOptions reads one of the two
    // tables and the next pass needs both.
    db->renameTable(std::string(table) + "_gone", table);
    EXPECT_EQ(linkedOptions(30), std::vector<int>{2});
  }
}

TEST_F(DayToolsTest, TicksAreStoredUnderTheirDateOnly) {
  setUpOn(30);
  QListWidget* list = frame->CheckListBox_DayOptions;
  EXPECT_FALSE(list->isHidden());
  EXPECT_TRUE(frame->ListBox_DayOptions->isHidden());
  EXPECT_EQ(texts(list), (std::vector<std::string>{"Short of drivers", "Warehouse closed"}));
  // Looks up the row by option id, not by name: option 2 is in row 1, and an unknown id gives -1.
  EXPECT_EQ(frame->indexOfDayOption(2), 1);
  EXPECT_EQ(frame->indexOfDayOption(99), -1);
  // Changing the check state is all it takes; the frame stores the link at once, without a save
  // button.
  list->item(1)->setCheckState(Qt::Checked);
  list->item(0)->setCheckState(Qt::Checked);
  EXPECT_EQ(linkedOptions(30), (std::vector<int>{1, 2}));

  frame->SpeedButton_DayNextClick();
  EXPECT_TRUE(texts(list, true).empty());
  list->item(0)->setCheckState(Qt::Checked);
  frame->SpeedButton_DayPrevClick();
  // Filling the list for another day sets its boxes too. Those changes must not be stored as
  // ticks, or day 30 would have lost its options by now.
  EXPECT_EQ(texts(list, true), (std::vector<std::string>{"Short of drivers", "Warehouse closed"}));
  list->item(0)->setCheckState(Qt::Unchecked);
  list->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(linkedOptions(30).empty());
  EXPECT_EQ(linkedOptions(31), std::vector<int>{1});
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DayToolsTest, WithoutTheRightOnlyTheDaysNamesAreListed) {
  exec("insert into DayOptionsLinks (fkDayOptionId, DayOptionDate) values (2, '" + sqlDay(31) + "')");
  loginAs(5, {OperatorRight::AllowSetDayOptions});
  setUpOn(30);
  EXPECT_TRUE(frame->CheckListBox_DayOptions->isHidden());
  EXPECT_FALSE(frame->ListBox_DayOptions->isHidden());
  EXPECT_TRUE(texts(frame->ListBox_DayOptions).empty());
  frame->SpeedButton_DayNextClick();
  EXPECT_EQ(texts(frame->ListBox_DayOptions), std::vector<std::string>{"Warehouse closed"});
  // A disabled option is left out.
  exec("update DayOptions set disabled=1 where DayOptionId=2");
  click(*frame, "Button_RefreshDayOptions");
  EXPECT_TRUE(texts(frame->ListBox_DayOptions).empty());
}

TEST_F(DayToolsTest, ARefusedInsertKeepsTheDaysOptions) {
  exec("insert into DayOptionsLinks (fkDayOptionId, DayOptionDate) values (1, '" + sqlDay(30) + "')");
  setUpOn(30);
  // A tick rewrites all the links of the day, so a refused insert of option 2 could take option 1
  // with it. The old link has to survive, and the box just ticked has to go back to unticked.
  db->refuseStatementsWhen("DayOptionsLinks", "INSERT", "NEW.\"fkDayOptionId\" = 2");
  frame->CheckListBox_DayOptions->item(1)->setCheckState(Qt::Checked);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  EXPECT_EQ(linkedOptions(30), std::vector<int>{1});
  EXPECT_EQ(texts(frame->CheckListBox_DayOptions, true), std::vector<std::string>{"Short of drivers"});
}

// ---- the day's drop sheets ----

TEST_F(DayToolsTest, AttShowsTheDaysDropSheetsAndCountsAgainAfterTheManager) {
  // The sheet carries a time of day, so the count must go by the date and not by an exact match
  // with midnight.
  exec("insert into attachments (AttachmentDescription, IsDropSheet, DropSheetDate) values ('Sheet', 1, '" +
       sqlDay(30) + " 09:30:00')");
  setUpOn(30);
  EXPECT_EQ(fromQ(frame->Button_Att->text()), "1");
  ModalDriver modal;
  modal.expect("Form_AttachmentsManager", [](QDialog& d) {
    // The second sheet is added while the manager is open, so the caption can change from 1 to 2
    // only if the frame counts again after the close.
    exec("insert into attachments (AttachmentDescription, IsDropSheet, DropSheetDate) values ('Sheet 2', 1, '" +
         sqlDay(30) + " 10:00:00')");
    d.close();
  });
  click(*frame, "Button_Att");
  EXPECT_EQ(modal.pending(), 0u);
  EXPECT_EQ(fromQ(frame->Button_Att->text()), "2");
  frame->SpeedButton_DayNextClick();
  EXPECT_EQ(fromQ(frame->Button_Att->text()), "0");
}

}  // namespace
