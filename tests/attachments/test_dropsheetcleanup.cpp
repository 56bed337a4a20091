// The drop-sheet clean-up on the demo database with a real quenlow-server: the default cut-off
// from the GDPR options, the review of the documents dated before the cut-off (order, the
// boundary days, item and contact documents left out, the counts), the deletion confirmed with
// the operator's own number (the questions, another operator's number, a document another
// workstation removed, a row selected while the deletion runs) and the day opened in the
// attachments manager.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "attachments/attachmentsdata.h"
#include "attachments/dropsheetcleanup.h"
#include "attachmentsfixture.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/messageslist.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"

namespace attachmentsTest {
namespace {

using testsupport::click;
using testsupport::ModalDriver;

std::string text(const QLabel* label) { return fromQ(label->text()); }
// The form in which days go into SQL text; the next helper gives the same day as the form displays
// it.
std::string sqlDay(const QDate& d) { return fromQ(d.toString("yyyy-MM-dd")); }
std::string shown(const QDate& d) { return fromQ(d.toString("dd/MM/yyyy")); }
// The wording stays plural whatever the count, so one document reads "Showing 1 attachments".
std::string resultLine(int count, const QDate& cutOff) {
  return "Showing " + std::to_string(count) + " attachments dated prior to " + shown(cutOff) +
         ".  Double click an attachment to view attachments for that day, use Ctrl + left click to "
         "select/deselect individual attachments.";
}

// Starts each test with no attachments at all, so that the lists and counts depend only on what
// the test adds. The usual path is addSheet, then addFile, review, select and a click on the
// delete button.
class CleanUpTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    // The file rows refer to their documents, so they are removed before them.
    exec("delete from AttachmentFiles");
    exec("delete from attachments");
    today = QDate::currentDate();
  }

  // A drop-sheet document of the day at that time ("hh:mm:ss").
  int addSheet(const std::string& description, const QDate& day, const std::string& time = "00:00:00") {
    // An item and a contact of -1 together with true make the document a drop sheet, tied to a day
    // and to nothing else.
    const int id = createAttachment(description, -1, -1, true, DateTime::fromQDate(day));
    EXPECT_GT(id, 0);
    // The creation call is given just a day, so the time is written afterwards; the tests of the
    // boundary need sheets at midnight and at 23:59.
    exec("update attachments set DropSheetDate='" + sqlDay(day) + " " + time + "' where AttachmentId=" +
         std::to_string(id));
    return id;
  }
  // A file of the document with its stored copy; the copy's relative name.
  std::string addFile(int document, const std::string& title) {
    // The name is made for the document and joined to its folder. The stored copy and the database
    // row must use this same name, or the deletion could not find the file through the row.
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    // The title doubles as the content of the copy, as nothing here reads it as a picture.
    store(relative, QByteArray::fromStdString(title));
    EXPECT_GT(createAttachmentFile(document, name, title, ""), 0);
    return relative;
  }
  bool exists(int document) { return count("attachments", "AttachmentId=" + std::to_string(document)) == 1; }

  // The form set up, with the cut-off of yesterday reviewed.
  void review(TForm_DeleteScannedDropSheetAttachments& form, const QDate& cutOff) {
    // setup puts the default cut-off into the date control, so the wanted date has to be set after
    // it and before the click.
    form.setup();
    form.DateTimePicker_DeleteBeforeDate->setDate(cutOff);
    click(form, "Button_ReviewDropSheetAttachments");
  }
  // One line per row, made of the description, the day and the number of files, so that a single
  // comparison covers order and content.
  static std::vector<std::string> captions(const TForm_DeleteScannedDropSheetAttachments& form) {
    std::vector<std::string> out;
    for (int r = 0; r < form.ListView1->rowCount(); ++r)
      out.push_back(fromQ(form.ListView1->text(r, 0) + " | " + form.ListView1->text(r, 1) + " | " +
                          form.ListView1->text(r, 2)));
    return out;
  }
  static void select(TForm_DeleteScannedDropSheetAttachments& form, std::initializer_list<int> rows) {
    // Cleared first, so the rows given are the whole selection and an empty list selects nothing.
    form.ListView1->clearSelection();
    for (int r : rows) form.ListView1->setRowSelected(r, true);
  }
  // The operator number dialog answered with that number.
  static void enterNumber(ModalDriver& modals, const std::string& number) {
    // This has to be called before the click that opens the dialog, because the click does not
    // return until the modal dialog has closed.
    modals.expect("TForm_OperatorDenied", [number](QDialog& d) {
      // The cast relies on the class name expected in the line above.
      auto& dialog = static_cast<TForm_OperatorDenied&>(d);
      EXPECT_EQ(fromQ(dialog.Label_RequiredPermission->text()),
                "Required Permission: Enter your operator number to confirm attachments deletion.");
      dialog.EPOS_Frame_NumberEdit1->Edit_Value->setText(toQ(number));
      click(d, "SpeedButton_Login");
    });
  }

  QDate today;
};

TEST_F(CleanUpTest, TheCutOffIsTodayLessTheOrganisationsAge) {
  struct Case {
    const char* name;
    // Zero is a valid age of its own, so the absence of the row needs a value outside the range.
    int days;        // -1: no options row
    int expectedAge;
  };
  // The case without a row comes last, since after it there is no row left for an update to
  // change.
  for (const Case& c : {Case{"365", 365, 365}, Case{"0", 0, 0}, Case{"no row", -1, 0}}) {
    SCOPED_TRACE(c.name);
    if (c.days >= 0) {
      exec("update GDPROptions set DefaultDropSheetsAgeDays=" + std::to_string(c.days));
    } else {
      // The trigger guards the single options row against deletion, so it has to go before the row
      // can.
      db->dropTrigger("GDPROptions", "GDPROptions_single_row_bd");
      exec("delete from GDPROptions");
    }
    TForm_DeleteScannedDropSheetAttachments form;
    form.setup();
    // An age of 365 gives the day 365 days ago; a missing row counts as an age of 0, which is
    // today.
    EXPECT_EQ(form.DateTimePicker_DeleteBeforeDate->date(), today.addDays(-c.expectedAge));
    EXPECT_EQ(text(form.Label_ResultInfo), "Select a date above and press \"Review Drop Sheet Attachments\"");
    EXPECT_EQ(text(form.Label_SelectedCount), "");
    EXPECT_EQ(text(form.Label_Progress), "");
    // With an age of 0 the default cut-off is today itself, and the review refuses that too, in
    // the same words as for a later day.
    if (c.expectedAge == 0) {
      boxes->clear();
      click(form, "Button_ReviewDropSheetAttachments");
      ASSERT_EQ(boxes->count(), 1u);
      EXPECT_EQ(boxes->last().caption, "Invalid Date Specified");
      EXPECT_EQ(boxes->last().text, "Cut off date is after today.");
      EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
      // The hint is still there, which shows that no review was run.
      EXPECT_EQ(text(form.Label_ResultInfo), "Select a date above and press \"Review Drop Sheet Attachments\"");
    }
  }
  // A later day is refused as well.
  TForm_DeleteScannedDropSheetAttachments form;
  boxes->clear();
  review(form, today.addDays(3));
  EXPECT_TRUE(boxes->sawText("Cut off date is after today."));
}

TEST_F(CleanUpTest, TheReviewListsTheSheetsBeforeTheCutOffOldestFirst) {
  // The cut-off will be yesterday, so the sheets of the two earlier days belong in the list and
  // those of yesterday and today do not.
  const QDate yesterday = today.addDays(-1), before = today.addDays(-2), older = today.addDays(-9);
  // Added in neither date nor name order, so the order of the list cannot simply be that of
  // creation.
  addSheet("Van 2 sheet", before, "23:59:00");
  addSheet("Van 1 sheet", before, "23:59:00");
  addSheet("Goods note", before, "00:00:00");
  addSheet("Old sheet", older, "12:00:00");
  // Midnight at the start of the cut-off day is the first moment left out; 23:59 on the day before
  // is still in.
  addSheet("Yesterday midnight", yesterday, "00:00:00");
  addSheet("Yesterday late", yesterday, "23:59:00");
  addSheet("Today", today);
  // Documents of an item and of a contact, however old, are never drop sheets.
  const int item = createAttachment("Item photo", number("select min(ItemId) from items"), -1, false, DateTime::emptyDate());
  const int contact =
      createAttachment("Contact letter", -1, number("select min(ContactId) from contacts where ContactId > 0"), false,
                       DateTime::emptyDate());
  ASSERT_GT(item, 0);
  ASSERT_GT(contact, 0);
  // The identifier is looked up by description, which is unique among the sheets added above.
  const int withFiles = number("select AttachmentId from attachments where AttachmentDescription='Van 1 sheet'");
  addFile(withFiles, "Page 1");
  addFile(withFiles, "Page 2");

  TForm_DeleteScannedDropSheetAttachments form;
  review(form, yesterday);
  EXPECT_TRUE(boxes->empty());
  // The day and time decide first, then the description: both van sheets are at 23:59, and Van 1
  // comes before Van 2 although it was added later.
  EXPECT_EQ(captions(form), (std::vector<std::string>{"Old sheet | " + shown(older) + " | 0",
                                                      "Goods note | " + shown(before) + " | 0",
                                                      "Van 1 sheet | " + shown(before) + " | 2",
                                                      "Van 2 sheet | " + shown(before) + " | 0"}));
  // Fatal, because the next line reads the third entry.
  ASSERT_EQ(form.rows().size(), 4u);
  // The entries behind the form must stand in the same order as the visible rows, since a selected
  // row number is what leads to the document.
  EXPECT_EQ(form.rows()[2].attachmentId, withFiles);
  EXPECT_EQ(text(form.Label_ResultInfo), resultLine(4, yesterday));

  // The selection count follows every change.
  EXPECT_EQ(text(form.Label_SelectedCount), "No attachments selected");
  select(form, {1});
  EXPECT_EQ(text(form.Label_SelectedCount), "1 attachment selected");
  select(form, {0, 3});
  EXPECT_EQ(text(form.Label_SelectedCount), "2 attachments selected");
  click(form, "Button_SelectAll");
  EXPECT_EQ(text(form.Label_SelectedCount), "4 attachments selected");

  // No sheet before the cut-off.
  review(form, older);
  // The oldest sheet is of the cut-off day itself, at noon, so the list is empty.
  EXPECT_TRUE(captions(form).empty());
  EXPECT_EQ(text(form.Label_ResultInfo), resultLine(0, older));
  // Four rows were selected before this review; the new list must not carry that count over.
  EXPECT_EQ(text(form.Label_SelectedCount), "No attachments selected");
}

TEST_F(CleanUpTest, NothingIsDeletedWithoutTheQuestionAndTheOperatorsOwnNumber) {
  const int a = addSheet("A sheet", today.addDays(-5));
  const int b = addSheet("B sheet", today.addDays(-4));
  // A valid number of a different operator, so the refusal below is about whose number it is and
  // not about an unknown one.
  const std::string other = addOperator("7777", 3);
  TForm_DeleteScannedDropSheetAttachments form;
  review(form, today.addDays(-1));
  ModalDriver modals;

  // Nothing is selected yet, so an error box takes the place of the question.
  click(form, "Button_DeleteSelectedAttachments");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Attachments Selected");
  EXPECT_EQ(boxes->last().text, "Cannot delete because no attachments are selected");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  // The question names one or n; No stops.
  select(form, {0});
  // The answer is queued before the click, because the box is raised and answered within it.
  boxes->answerNext(MsgNo);
  click(form, "Button_DeleteSelectedAttachments");
  EXPECT_EQ(boxes->last().caption, "Confirm Delete");
  EXPECT_EQ(boxes->last().text, "Delete the selected attachment (you will be prompted for your login number)?");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().buttons, unsigned(MsgYes | MsgNo));
  select(form, {0, 1});
  boxes->answerNext(MsgNo);
  click(form, "Button_DeleteSelectedAttachments");
  EXPECT_EQ(boxes->last().text,
            "2 attachments are selected, are you sure that you want to delete the selected attachments (you will be "
            "prompted for your login number)?");
  // After two answers of No, the number dialog must never have come up.
  EXPECT_TRUE(modals.shown().empty());

  // The number dialog closed without a number: nothing, and nothing said.
  boxes->clear();
  boxes->answerNext(MsgYes);
  modals.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(form, "Button_DeleteSelectedAttachments");
  // The one box is the question itself, so closing the number dialog adds no message.
  EXPECT_EQ(boxes->count(), 1u);

  // Another operator's valid number does not confirm.
  boxes->answerNext(MsgYes);
  enterNumber(modals, other);
  click(form, "Button_DeleteSelectedAttachments");
  EXPECT_EQ(boxes->last().caption, "Denied");
  EXPECT_EQ(boxes->last().text, "Incorrect operator number");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // Checked in the database and then in the list, after every way of not confirming has been
  // tried.
  EXPECT_TRUE(exists(a));
  EXPECT_TRUE(exists(b));
  EXPECT_EQ(form.ListView1->rowCount(), 2);
  EXPECT_EQ(modals.pending(), 0u);
}

TEST_F(CleanUpTest, TheConfirmedDocumentsGoWithTheirFilesAndOneRemovedMeanwhileIsReported) {
  // The days rise from A to D, so the oldest-first list puts them in rows 0 to 3 and the row
  // numbers below can be relied on.
  const int a = addSheet("A sheet", today.addDays(-6));
  const int b = addSheet("B sheet", today.addDays(-5));
  const int c = addSheet("C sheet", today.addDays(-4));
  const int kept = addSheet("D sheet", today.addDays(-3));
  // A has two files, C has one and B none, so the loop over the copies covers a document with
  // several files.
  const std::vector<std::string> copies = {addFile(a, "Page 1"), addFile(a, "Page 2"), addFile(c, "Page 1")};
  const std::string keptCopy = addFile(kept, "Page 1");

  TForm_DeleteScannedDropSheetAttachments form;
  review(form, today.addDays(-1));
  select(form, {0, 1, 2});
  // Another workstation removes B after the list was made.
  {
    // A data module with a connection of its own, so the form keeps its list and knows nothing of
    // the removal.
    TDataModule_SQLServer otherWorkstation;
    ASSERT_TRUE(testsupport::openLocation(otherWorkstation, testsupport::locationText(db->location())));
    otherWorkstation.RunExecQuery("delete from attachments where AttachmentId=" + std::to_string(b));
    otherWorkstation.closeDatabase();
  }
  ModalDriver modals;
  boxes->answerNext(MsgYes);
  // The number of the operator who is logged in, unlike the 7777 of the test before.
  enterNumber(modals, "1234");
  // A row selected while the deletion runs is not deleted; the list takes no clicks meanwhile.
  bool listDisabledDuringRun = false;
  // An interval of 0 fires whenever events are processed, so the handler gets its turn only if the
  // deletion lets events through while it runs.
  QTimer during;
  during.setInterval(0);
  QObject::connect(&during, &QTimer::timeout, [&] {
    // While the list is still enabled, as when the number dialog is open, the run has not begun
    // and the timer goes on.
    if (form.ListView1->isEnabled()) return;
    listDisabledDuringRun = !form.Button_DeleteSelectedAttachments->isEnabled();
    // Row 3 is the D sheet, outside the confirmed selection. Its survival shows that the rows to
    // delete were fixed before the loop began.
    form.ListView1->setRowSelected(3, true);
    during.stop();
  });
  during.start();
  std::vector<std::string> messages;
  // The failures are gathered and shown in one dialog at the end, so a document that cannot be
  // removed does not stop those after it.
  modals.expect("Form_MessagesList", [&messages](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Some attachments could not be removed.");
    const QString all = static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText();
    for (const QString& line : all.split('\n', Qt::SkipEmptyParts)) messages.push_back(fromQ(line));
  });
  lines();
  click(form, "Button_DeleteSelectedAttachments");
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_TRUE(listDisabledDuringRun);

  // Just B is reported; A before it and C after it are both deleted.
  EXPECT_EQ(messages, std::vector<std::string>{"Unable to remove document ID " + std::to_string(b) +
                                               " entry from database"});
  EXPECT_FALSE(exists(a));
  EXPECT_FALSE(exists(c));
  EXPECT_TRUE(exists(kept));
  // The stored copies must go as well as the rows, or they would remain with nothing that refers
  // to them.
  for (const std::string& copy : copies) EXPECT_FALSE(QFileInfo::exists(stored(copy))) << copy;
  EXPECT_TRUE(QFileInfo::exists(stored(keptCopy)));
  const std::vector<std::string> activity = lines();
  EXPECT_TRUE(has(activity, "Deleted document ID " + std::to_string(a)));
  EXPECT_TRUE(has(activity, "Deleted document ID " + std::to_string(c)));

  // The review ran again: only the kept sheet, the tools back.
  EXPECT_EQ(captions(form), (std::vector<std::string>{"D sheet | " + shown(today.addDays(-3)) + " | 1"}));
  // The label keeps its final word after the list has been filled again, while the bar returns to
  // 0.
  EXPECT_EQ(text(form.Label_Progress), "Done");
  EXPECT_EQ(form.ProgressBar1->value(), 0);
  EXPECT_TRUE(form.ListView1->isEnabled());
  EXPECT_TRUE(form.Button_DeleteSelectedAttachments->isEnabled());
}

TEST_F(CleanUpTest, ADoubleClickOpensTheDayOfOneRow) {
  addSheet("A sheet", today.addDays(-8));
  addSheet("B sheet", today.addDays(-7));
  TForm_DeleteScannedDropSheetAttachments form;
  review(form, today.addDays(-1));
  // The form has to be visible for the rows to have a real position and to receive mouse events.
  form.show();
  ModalDriver modals;

  select(form, {0, 1});
  // Called directly for the two refusals, since a real double click would itself change the
  // selection to the row under the mouse.
  form.ListView1DblClick();
  EXPECT_EQ(boxes->last().caption, "Multiple Attachments Selected");
  EXPECT_EQ(boxes->last().text, "Multiple attachments are selected, select extactly one attachment and try again.");
  select(form, {});
  form.ListView1DblClick();
  EXPECT_EQ(boxes->last().caption, "No Attachment Selected");
  EXPECT_EQ(boxes->last().text, "No attachment is selected, select an attachment and try again.");

  std::string title;
  modals.expect("Form_AttachmentsManager", [&title](QDialog& d) { title = fromQ(d.windowTitle()); });
  const QRect second = form.ListView1->visualRect(form.ListView1->model()->index(1, 0));
  // The single click comes first because Qt's item views accept a double click only on the row
  // that was pressed just before; it also makes that row the selection.
  QTest::mouseClick(form.ListView1->viewport(), Qt::LeftButton, {}, second.center());
  QTest::mouseDClick(form.ListView1->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(modals.pending(), 0u);
  // The title uses English names for the day and month on every machine, in the form "Tuesday 3
  // June 2025".
  const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  // Row 1 is the B sheet of seven days ago, the later of the two, because the oldest comes first.
  EXPECT_EQ(title, "Drop Sheet Attachments for " + fromQ(english.toString(today.addDays(-7), "dddd d MMMM yyyy")));
  EXPECT_EQ(form.ListView1->rowCount(), 2) << "not refreshed";
}

}  // namespace
}  // namespace attachmentsTest
