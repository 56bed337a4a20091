// The attachment dialogs against a real database: the description choices, new and edited
// documents with the Gift Aid rule of a contact's declaration document, the file title, the
// QuickPick template editor and the attachment settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSlider>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentsdata.h"
#include "core/localoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidfixture.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "values/datetimetext.h"

namespace {

using namespace giftAidTest;
using testsupport::ModalDriver;

// Keeps the box's own order, so a comparison with an expected list checks the sorting as well as
// the contents.
std::vector<std::string> entries(const QComboBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.count(); ++i) out.push_back(fromQ(box.itemText(i)));
  return out;
}

// A failed query is reported but does not stop the test. A missing row gives "(no row)", so it
// cannot pass for a row that holds an empty text.
std::string text(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.eof() ? std::string("(no row)") : ds.field(0).asString();
}

// Gives the full "yyyy-MM-dd hh:mm:ss" form, so an expected value has to state the time too, and a
// date without a time ends in " 00:00:00".
std::string dateText(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.eof() ? std::string("(no row)") : dateTimeToSqlText(ds.field(0).asDateTime());
}

// Has the same form as the first ten characters of dateText's result, so tests either append "
// 00:00:00" or cut that result with substr(0, 10).
std::string today() { return fromQ(QDate::currentDate().toString("yyyy-MM-dd")); }

// ---- the description choices ----

// Vans A and B and slots AM and PM, each list with a disabled entry, and the descriptions in an
// order of their own.
class DescriptionChoices : public ::testing::Test {
 protected:
  // The rows are planted so that identity order gives the wrong answer: van 1 becomes B before A
  // is added, and slot 1 becomes PM, which sorts after the later AM. The disabled slot has the
  // lowest SortOrder and would come first if it were not left out. "Letter" gets 0 and leads the
  // descriptions.
  void SetUp() override {
    exec("update vans set VanName='B' where VanId=1");
    exec("insert into vans (VanName) values ('A')");
    exec("insert into vans (VanName, disabled) values ('Old van', 1)");
    exec("update DropSlots set DropSlotName='PM', SortOrder=3 where DropSlotId=1");
    exec("insert into DropSlots (DropSlotName, SortOrder) values ('AM', 2)");
    exec("insert into DropSlots (DropSlotName, SortOrder, disabled) values ('Night', 1, 1)");
    exec("insert into AttachmentDescriptions (AttachmentDescription, SortOrder) values ('Letter', 0)");
  }

  const std::vector<std::string> descriptions{"Letter", "Gift Aid Donor Declaration", "Gift Aid Post-sale letter copy"};
  // The descriptions come first, then one group for the whole day and one for each enabled slot,
  // each with a heading and the two enabled vans: 3 + 3 * 3 = 12 entries. Only the slot groups add
  // the slot's name to the van.
  const std::vector<std::string> dropSheet{"Letter",
                                           "Gift Aid Donor Declaration",
                                           "Gift Aid Post-sale letter copy",
                                           "-------------- All Day --------------",
                                           "A",
                                           "B",
                                           "-------------- AM --------------",
                                           "A - AM",
                                           "B - AM",
                                           "-------------- PM --------------",
                                           "A - PM",
                                           "B - PM"};

  // Members are destroyed in reverse order, so the database goes while the program state declared
  // before it still exists.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(DescriptionChoices, DropSheetModeAddsTheDayAndEachSlotWithItsVans) {
  TForm_AttachmentEdit edit;
  // The three numbers are the attachment, the item and the contact, with -1 for none. All three
  // are -1 for a new drop sheet document, which the flag and the date describe instead.
  edit.setup(-1, -1, -1, true, DateTime(2024, 3, 5));
  EXPECT_EQ(entries(*edit.DBComboBox_AttachmentDescription), dropSheet);
  EXPECT_EQ(edit.DBComboBox_AttachmentDescription->maxVisibleItems(), 12) << "every entry shows at once";
  // "New document" is not among the entries, so the box has to be editable to show it.
  EXPECT_EQ(fromQ(edit.DBComboBox_AttachmentDescription->currentText()), "New document");

  TForm_AttachmentDocTemplateEdit quickPick;
  quickPick.setup("Collection sheet", true);
  EXPECT_EQ(entries(*quickPick.ComboBox_docTempateText), dropSheet);
  EXPECT_EQ(quickPick.getTemplateText(), "Collection sheet");
}

TEST_F(DescriptionChoices, OtherDocumentsGetTheDescriptionsOnly) {
  TForm_AttachmentEdit edit;
  edit.setup(-1, -1, -1, false, DateTime::emptyDate());
  EXPECT_EQ(entries(*edit.DBComboBox_AttachmentDescription), descriptions);
  // The visible count follows the length of the list: 3 here against 12 with the drop sheet
  // groups, so it cannot be a fixed number.
  EXPECT_EQ(edit.DBComboBox_AttachmentDescription->maxVisibleItems(), 3);

  TForm_AttachmentDocTemplateEdit quickPick;
  quickPick.setup("", false);
  EXPECT_EQ(entries(*quickPick.ComboBox_docTempateText), descriptions);
}

TEST_F(DescriptionChoices, TheTemplateEditorTakesAnyTypedText) {
  ModalDriver dialogs;
  TForm_AttachmentDocTemplateEdit quickPick;
  quickPick.setup("Letter", false);
  // The handler is registered before showModal because that call blocks until the dialog closes;
  // the driver runs the handler while the dialog is open.
  dialogs.expect("Form_AttachmentDocTemplateEdit", [&](QDialog& d) {
    quickPick.ComboBox_docTempateText->setEditText("Van B keys, returned");
    testsupport::click(d, "Button_Save");
  });
  EXPECT_EQ(showModal(quickPick), QDialog::Accepted);
  EXPECT_TRUE(quickPick.wasSaved());
  EXPECT_EQ(quickPick.getTemplateText(), "Van B keys, returned");

  // The same object is used again. wasSaved was true after the first round, so false after Cancel
  // also shows that the earlier result is not carried over.
  quickPick.setup("Letter", false);
  dialogs.expect("Form_AttachmentDocTemplateEdit", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
  showModal(quickPick);
  EXPECT_FALSE(quickPick.wasSaved());
}

// ---- the document dialog ----

class DocumentDialog : public GiftAidTest {
 protected:
  // The options are loaded after the update so that the program works with the 28 days just
  // written. The contact is placed at address 10, where addItemBefore puts its items, which is how
  // the items and the donor come together.
  void SetUp() override {
    GiftAidTest::SetUp();
    exec("update options set GiftAidItemsBeforeDeclarationDays=28");
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    addContact(10, 101, 10);  // a Gift Aid donor (type 3)
  }

  // Shows the dialog as the manager does; the description typed (when one is given) and the
  // date (when valid) go in, then Save is pressed. Whether it saved.
  bool save(TForm_AttachmentEdit& dialog, std::optional<std::string> typed = std::nullopt, QDate date = {}) {
    dialogs.expect("Form_AttachmentEdit", [&](QDialog& d) {
      // An empty optional leaves the text as setup made it, whereas an optional holding "" clears
      // the box. The two cases save different descriptions.
      if (typed) dialog.DBComboBox_AttachmentDescription->setEditText(toQ(*typed));
      if (date.isValid()) dialog.DateTimePicker_DocDate->setDate(date);
      testsupport::click(d, "Button_Save");
      // Without this click a refused save would leave showModal waiting for good. After it
      // wasSaved is false, which is how the callers see the refusal.
      if (d.isVisible()) testsupport::click(d, "Button_Cancel");  // a refused save leaves it open
    });
    showModal(dialog);
    return dialog.wasSaved();
  }
  // Edits the document's description in the dialog.
  bool rename(int attachmentId, const std::string& description) {
    TForm_AttachmentEdit dialog;
    // No contact is passed, yet the rename tests expect contact 10's declaration date to change:
    // for an existing document the contact comes from its stored row.
    dialog.setup(attachmentId, -1, -1, false, DateTime::emptyDate());
    return save(dialog, description);
  }
  // Plants the row by SQL, past the dialog and its Gift Aid rule, so the contact's declaration
  // date stays as it was. The description goes into the statement as it is and must not contain an
  // apostrophe. The new row has the highest identity, so max finds it.
  int document(int contactId, const std::string& description, const std::string& date) {
    exec("insert into attachments (ContactId, AttachmentDescription, DocDate, DocGUID) values (" +
         std::to_string(contactId) + ", '" + description + "', '" + date + "', '{planted}')");
    return number("select max(AttachmentId) from attachments");
  }
  // A status 1 item of address 10, added that many days before the day.
  void addItemBefore(int id, const std::string& day, int days) {
    PlantedItem item(id, id + 1000);
    item.at(10).status(1);
    addItem(item);
    // The date is set once the item exists, counting back from the given day: 10 days before
    // 2024-05-10 is 2024-04-30.
    exec("update items set DateAdded=DATEADD(day, -" + std::to_string(days) + ", '" + day + "') where ItemId=" +
         std::to_string(id));
  }
  // A contact without a declaration holds 1980-01-01 and not null, so tests compare with
  // "1980-01-01 00:00:00" to see that no date is set.
  std::string declarationDate(int contactId = 10) {
    return dateText("select GiftAidDeclarationDate from contacts where ContactId=" + std::to_string(contactId));
  }
  // In these tests a planted item starts at 1 and becomes 2 when a declaration covers it.
  int giftAidStatus(int itemId) {
    return number("select fkGiftAidStatusId from items where ItemId=" + std::to_string(itemId));
  }
  std::string column(int attachmentId, const std::string& name) {
    return text("select " + name + " from attachments where AttachmentId=" + std::to_string(attachmentId));
  }

  ModalDriver dialogs;
};

TEST_F(DocumentDialog, ANewContactDocument) {
  SqlTrace trace;
  TForm_AttachmentEdit dialog;
  dialog.setup(-1, -1, 10, false, DateTime(2020, 1, 1));
  EXPECT_EQ(fromQ(dialog.windowTitle()), "New Document");
  EXPECT_EQ(fromQ(dialog.DBComboBox_AttachmentDescription->currentText()), "New document");
  EXPECT_EQ(dialog.DateTimePicker_DocDate->date(), QDate::currentDate());
  // The identity stays -1 until a save has made the row, so a caller can tell a new document that
  // was never saved.
  EXPECT_EQ(dialog.getAttachmentId(), -1);
  ASSERT_TRUE(save(dialog));

  const int id = dialog.getAttachmentId();
  ASSERT_GT(id, 0);
  EXPECT_EQ(id, number("select max(AttachmentId) from attachments"));
  const std::string key = "AttachmentId=" + std::to_string(id);
  EXPECT_EQ(column(id, "AttachmentDescription"), "New document");
  EXPECT_EQ(number("select ContactId from attachments where " + key), 10);
  // A document without an item stores -1 in ItemId, not null.
  EXPECT_EQ(number("select ItemId from attachments where " + key), -1);
  EXPECT_EQ(number("select IsDropSheet from attachments where " + key), 0);
  EXPECT_EQ(number("select FilesCount from attachments where " + key), 0);
  EXPECT_EQ(dateText("select DropSheetDate from attachments where " + key), today() + " 00:00:00")
      << "a contact's document is dated today, not by the date given";
  EXPECT_EQ(dateText("select DocDate from attachments where " + key), today() + " 00:00:00");
  EXPECT_EQ(dateText("select DateAdded from attachments where " + key).substr(0, 10), today());
  EXPECT_EQ(dateText("select DateEdited from attachments where " + key).substr(0, 10), today());
  // The GUID is stored with its braces and in upper-case hex digits; a lower-case one would fail
  // the match.
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                  .match(toQ(column(id, "DocGUID")))
                  .hasMatch())
      << column(id, "DocGUID");
  EXPECT_EQ(trace.count("Added document ID " + std::to_string(id) + " (New document)"), 1);
  EXPECT_EQ(trace.count("update contacts"), 0) << "no declaration involved";
  EXPECT_TRUE(boxes.empty());
}

// The log line carries the description the dialog was opened with, or the one setDescription put
// in, and not what was typed later. In the fourth case the row gets "Collection sheet, signed"
// while the log says "Collection sheet".
TEST_F(DocumentDialog, TheDescriptionSavedAndTheOneLogged) {
  struct Case {
    const char* quickPick;  // set by setDescription, or none
    const char* typed;      // typed before Save; null: nothing typed
    const char* stored;
    const char* logged;
  };
  const Case cases[] = {{"", nullptr, "New document", "New document"},
                        {"Collection sheet", nullptr, "Collection sheet", "Collection sheet"},
                        {"", "Receipt for the sofa", "Receipt for the sofa", "New document"},
                        {"Collection sheet", "Collection sheet, signed", "Collection sheet, signed", "Collection sheet"},
                        {"", "", "", "New document"}};  // nothing is validated: an empty one too
  for (const Case& c : cases) {
    SqlTrace trace;
    TForm_AttachmentEdit dialog;
    dialog.setup(-1, -1, 10, false, DateTime::emptyDate());
    // Called after setup, whose "New document" it replaces. An empty quick pick skips the call and
    // leaves that text in place.
    if (*c.quickPick) {
      dialog.setDescription(c.quickPick);
      EXPECT_EQ(fromQ(dialog.DBComboBox_AttachmentDescription->currentText()), c.quickPick);
    }
    const std::string name = std::string(c.quickPick) + "/" + (c.typed ? c.typed : "(nothing typed)");
    // Null has to become nullopt here, because a std::string cannot be built from a null pointer.
    // The last case passes "" and so really clears the box.
    ASSERT_TRUE(save(dialog, c.typed ? std::optional<std::string>(c.typed) : std::nullopt)) << name;
    const int id = dialog.getAttachmentId();
    EXPECT_EQ(column(id, "AttachmentDescription"), c.stored) << name;
    EXPECT_EQ(trace.count("Added document ID " + std::to_string(id) + " (" + c.logged + ")"), 1) << name;
  }
}

TEST_F(DocumentDialog, AnExistingDocumentIsEditedInItsRow) {
  const int id = createAttachment("Letter", -1, 10, false, DateTime::emptyDate());
  ASSERT_GT(id, 0);
  const std::string guid = column(id, "DocGUID");
  // A file the stored count does not know of yet.
  exec("insert into AttachmentFiles (fkAttachmentId, FileName, FileTitle, FileSortOrder) values (" +
       std::to_string(id) + ", 'Contact_10_x.jpg', 'Page 1', 1)");
  // Counted after the document was made, so an equal count later means the edit changed its row
  // and did not insert a second one.
  const int before = number("select count(*) from attachments");

  SqlTrace trace;
  TForm_AttachmentEdit dialog;
  dialog.setup(id, -1, -1, false, DateTime::emptyDate());
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Edit Document Properties");
  EXPECT_EQ(fromQ(dialog.DBComboBox_AttachmentDescription->currentText()), "Letter");
  EXPECT_EQ(dialog.DateTimePicker_DocDate->date(), QDate::currentDate());
  ASSERT_TRUE(save(dialog, "Letter of thanks", QDate(2023, 4, 5)));

  EXPECT_EQ(dialog.getAttachmentId(), id);
  EXPECT_EQ(number("select count(*) from attachments"), before) << "no row is added";
  EXPECT_EQ(column(id, "AttachmentDescription"), "Letter of thanks");
  EXPECT_EQ(dateText("select DocDate from attachments where AttachmentId=" + std::to_string(id)), "2023-04-05 00:00:00");
  // The file was added by SQL and left the stored count alone, so the 1 shows that saving the
  // properties counts the files again.
  EXPECT_EQ(number("select FilesCount from attachments where AttachmentId=" + std::to_string(id)), 1);
  EXPECT_EQ(column(id, "DocGUID"), guid) << "the GUID is written once, when the row is made";
  // The log names the document by its old description, although the row already holds "Letter of
  // thanks".
  EXPECT_EQ(trace.count("Edited document ID " + std::to_string(id) + " (Letter)"), 1);

  // Cancel writes nothing.
  TForm_AttachmentEdit again;
  again.setup(id, -1, -1, false, DateTime::emptyDate());
  dialogs.expect("Form_AttachmentEdit", [&](QDialog& d) {
    again.DBComboBox_AttachmentDescription->setEditText("Changed my mind");
    testsupport::click(d, "Button_Cancel");
  });
  showModal(again);
  EXPECT_FALSE(again.wasSaved());
  // Although setup was given an existing identity, getAttachmentId reports one only after a save;
  // a cancelled edit leaves -1.
  EXPECT_EQ(again.getAttachmentId(), -1);
  EXPECT_EQ(column(id, "AttachmentDescription"), "Letter of thanks");
}

// The identity given is 100 above the last one made, so no such row exists. setup accepts it
// without a message, and the refusal comes at Save with one message box and no insert.
TEST_F(DocumentDialog, ADocumentRemovedMeanwhileIsNotMadeAgain) {
  const int id = createAttachment("Letter", -1, 10, false, DateTime::emptyDate());
  TForm_AttachmentEdit dialog;
  dialog.setup(id + 100, -1, -1, false, DateTime::emptyDate());
  const int before = number("select count(*) from attachments");
  EXPECT_FALSE(save(dialog, "Letter"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Save Document");
  EXPECT_EQ(number("select count(*) from attachments"), before);
}

TEST_F(DocumentDialog, ANewDocumentIsFoundByItsOwnIdentity) {
  // Another program adds a row with the same GUID right after the insert (on the count's update).
  db.runAfterStatements("attachments", "UPDATE",
                        "INSERT INTO \"attachments\" (\"AttachmentDescription\", \"DocGUID\") SELECT 'Intruder', "
                        "\"DocGUID\" FROM \"attachments\" WHERE \"AttachmentId\" = (SELECT MAX(\"AttachmentId\") FROM "
                        "\"attachments\") AND NOT EXISTS (SELECT 1 FROM \"attachments\" WHERE "
                        "\"AttachmentDescription\" = 'Intruder')");
  TForm_AttachmentEdit dialog;
  dialog.setup(-1, -1, 10, false, DateTime::emptyDate());
  ASSERT_TRUE(save(dialog, "Photo"));
  const int intruder = number("select AttachmentId from attachments where AttachmentDescription='Intruder'");
  ASSERT_GT(intruder, 0) << "the other row was not made";
  // The equal GUIDs prove that the trap was set: a lookup by GUID would match both rows, and one
  // by the highest identity would return the intruder. The dialog still has to report the lower
  // identity, that of its own "Photo" row.
  EXPECT_EQ(column(intruder, "DocGUID"), column(dialog.getAttachmentId(), "DocGUID"));
  EXPECT_LT(dialog.getAttachmentId(), intruder);
  EXPECT_EQ(column(dialog.getAttachmentId(), "AttachmentDescription"), "Photo");
}

// ---- the Gift Aid rule ----

TEST_F(DocumentDialog, ADocumentRenamedToTheDeclarationDatesItAndMarksTheItemsBefore) {
  // The 28 days reach back from 2024-05-10 to 2024-04-12. Item 110 was added on 2024-04-30 and is
  // marked, item 111 on 2024-03-31 and keeps status 1. The document's 15:20 is there to show that
  // the declaration date drops the time.
  const int letter = document(10, "Letter", "2024-05-10 15:20:00");
  addItemBefore(110, "2024-05-10", 10);  // within the 28 days
  addItemBefore(111, "2024-05-10", 40);  // before them
  SqlTrace trace;
  ASSERT_TRUE(rename(letter, "Gift Aid Donor Declaration"));
  EXPECT_EQ(declarationDate(), "2024-05-10 00:00:00");
  EXPECT_EQ(giftAidStatus(110), 2);
  EXPECT_EQ(giftAidStatus(111), 1);
  EXPECT_EQ(trace.count("update contacts set GiftAidDeclarationDate"), 1);
}

TEST_F(DocumentDialog, RenamedAwayTheDateFallsBackToTheRemainingDeclaration) {
  const int first = document(10, "Gift Aid Donor Declaration", "2022-01-01 00:00:00");
  const int second = document(10, "Gift Aid Donor Declaration", "2023-06-01 09:00:00");
  // The planted documents did not run the rule, so the date is worked out here once. With two
  // declarations the earlier one counts, 2022-01-01 and not 2023-06-01.
  giftaid::updateDeclarationDate(10);
  ASSERT_EQ(declarationDate(), "2022-01-01 00:00:00");
  // Renaming the earlier document leaves one declaration, so the date moves forward to 2023-06-01,
  // again without its 09:00. The date is worked out anew from the documents left and is not simply
  // cleared.
  ASSERT_TRUE(rename(first, "Letter"));
  EXPECT_EQ(declarationDate(), "2023-06-01 00:00:00");
  ASSERT_TRUE(rename(second, "Photo"));
  EXPECT_EQ(declarationDate(), "1980-01-01 00:00:00") << "no declaration is left";
}

// The declaration's description is compared with its letter case, both when a document is edited
// and when a new one is made. Item 110 is only 3 days old and would become 2 if either text
// matched, so its status 1 carries weight.
TEST_F(DocumentDialog, TheDescriptionInOtherLetterCaseChangesNothing) {
  addItemBefore(110, today(), 3);
  const int letter = document(10, "Letter", today() + " 00:00:00");
  SqlTrace trace;
  ASSERT_TRUE(rename(letter, "GIFT AID DONOR DECLARATION"));
  TForm_AttachmentEdit dialog;
  dialog.setup(-1, -1, 10, false, DateTime::emptyDate());
  ASSERT_TRUE(save(dialog, "gift aid donor declaration"));
  EXPECT_EQ(trace.count("update contacts"), 0);
  EXPECT_EQ(declarationDate(), "1980-01-01 00:00:00");
  EXPECT_EQ(giftAidStatus(110), 1);
}

TEST_F(DocumentDialog, ItemAndDropSheetDocumentsNeverTouchGiftAid) {
  addItemBefore(110, today(), 3);
  SqlTrace trace;
  TForm_AttachmentEdit item;
  item.setup(-1, 110, -1, false, DateTime::emptyDate());
  ASSERT_TRUE(save(item, "Gift Aid Donor Declaration"));
  EXPECT_EQ(number("select ItemId from attachments where AttachmentId=" + std::to_string(item.getAttachmentId())), 110);
  TForm_AttachmentEdit sheet;
  sheet.setup(-1, -1, -1, true, DateTime(2024, 3, 5, 14, 0));
  ASSERT_TRUE(save(sheet, "Gift Aid Donor Declaration"));
  // A drop sheet keeps the date it was given, including 14:00, unlike a contact's document, which
  // is dated today.
  EXPECT_EQ(dateText("select DropSheetDate from attachments where AttachmentId=" + std::to_string(sheet.getAttachmentId())),
            "2024-03-05 14:00:00");
  // Covers the way out of the declaration's description as well. rename passes false for the drop
  // sheet flag, so the stored row, which has no contact, has to keep the rule from running.
  ASSERT_TRUE(rename(sheet.getAttachmentId(), "Van A - AM"));
  EXPECT_EQ(trace.count("update contacts"), 0);
  EXPECT_EQ(giftAidStatus(110), 1);
}

TEST_F(DocumentDialog, AGiftAidUpdateTheDatabaseRefusesLeavesTheDocumentUnsaved) {
  const int letter = document(10, "Letter", "2024-05-10 00:00:00");
  // From here the database rejects each update of contacts, which is the step that stores the
  // declaration date. The attachment itself could still be written, so the test sees whether both
  // are undone together.
  db.refuseStatements("contacts", "UPDATE");
  const int before = number("select count(*) from attachments");

  TForm_AttachmentEdit dialog;
  dialog.setup(-1, -1, 10, false, DateTime::emptyDate());
  EXPECT_FALSE(save(dialog, "Gift Aid Donor Declaration"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Save Document");
  EXPECT_NE(boxes.last().text.find("refused by the test"), std::string::npos) << boxes.last().text;
  // The insert and the contact's update stand or fall together. The same holds for an edit: the
  // rename below is refused and the row still says "Letter".
  EXPECT_EQ(number("select count(*) from attachments"), before) << "the new row went with the refusal";
  EXPECT_EQ(dialog.getAttachmentId(), -1);
  EXPECT_FALSE(rename(letter, "Gift Aid Donor Declaration"));
  EXPECT_EQ(column(letter, "AttachmentDescription"), "Letter");

  // Once the database takes it, the same dialog saves its row once.
  db.dropTrigger("contacts", "test_refuse_contacts_UPDATE");
  TForm_AttachmentEdit retry;
  retry.setup(-1, -1, 10, false, DateTime::emptyDate());
  // Written out and not done through save, because save would cancel after the first refusal. Here
  // the dialog has to stay open and take a second Save once the trigger is gone.
  dialogs.expect("Form_AttachmentEdit", [&](QDialog& d) {
    retry.DBComboBox_AttachmentDescription->setEditText("Gift Aid Donor Declaration");
    db.refuseStatements("contacts", "UPDATE");
    testsupport::click(d, "Button_Save");
    EXPECT_TRUE(d.isVisible()) << "a refused save keeps the dialog open";
    db.dropTrigger("contacts", "test_refuse_contacts_UPDATE");
    testsupport::click(d, "Button_Save");
  });
  showModal(retry);
  EXPECT_TRUE(retry.wasSaved());
  // Exactly one more than at the start: neither the first dialog's refused save nor the refused
  // first click here left a row behind, and the second click did not insert twice.
  EXPECT_EQ(number("select count(*) from attachments"), before + 1);
  EXPECT_EQ(declarationDate(), today() + " 00:00:00");
}

// ---- the file title ----

TEST_F(DocumentDialog, TheFileTitle) {
  const int id = createAttachment("Letter", -1, 10, false, DateTime::emptyDate());
  exec("insert into AttachmentFiles (fkAttachmentId, FileName, FileTitle, FileSortOrder) values (" +
       std::to_string(id) + ", 'Contact_10_x.jpg', 'Page 1', 1)");
  const int fileId = number("select max(FileId) from AttachmentFiles");
  // Runs the query at each call, so the same check works before and after each save.
  auto title = [&] { return text("select FileTitle from AttachmentFiles where FileId=" + std::to_string(fileId)); };

  TForm_AttachmentFileEdit dialog;
  dialog.setup(fileId);
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Edit File");
  EXPECT_EQ(fromQ(dialog.DBEdit_AttachmentDescription->text()), "Page 1");
  dialogs.expect("Form_AttachmentFileEdit", [](QDialog& d) {
    testsupport::typeText(d, "DBEdit_AttachmentDescription", "Signed page");
    testsupport::click(d, "Button_Cancel");
  });
  showModal(dialog);
  EXPECT_FALSE(dialog.wasSaved());
  EXPECT_EQ(title(), "Page 1");

  // setup is called again to load the stored title afresh after the cancelled round, whose typed
  // text must not reach the table.
  dialog.setup(fileId);
  dialogs.expect("Form_AttachmentFileEdit", [](QDialog& d) {
    testsupport::typeText(d, "DBEdit_AttachmentDescription", "Signed page");
    testsupport::click(d, "Button_Save");
  });
  showModal(dialog);
  EXPECT_TRUE(dialog.wasSaved());
  EXPECT_EQ(title(), "Signed page");

  // A file removed meanwhile is not made again.
  const int files = number("select count(*) from AttachmentFiles");
  dialog.setup(fileId + 100);
  // The first click is refused because the file does not exist, and the dialog stays open; the
  // second one closes it so that showModal returns. The title was saved just before, so wasSaved
  // also has to fall back to false.
  dialogs.expect("Form_AttachmentFileEdit", [](QDialog& d) {
    testsupport::click(d, "Button_Save");
    testsupport::click(d, "Button_Cancel");
  });
  showModal(dialog);
  EXPECT_FALSE(dialog.wasSaved());
  // Counts the boxes of the whole test, so the earlier Cancel and Save must have shown none.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(number("select count(*) from AttachmentFiles"), files);
}

// ---- the settings ----

class AttachmentSettings : public ::testing::Test {
 protected:
  // The dialog works on the global localOptions, so each test starts from known values. 80 differs
  // from the button's 50 and 2 from the first entry, so a change to either can be seen.
  void SetUp() override {
    localOptions.jpegSaveQuality = 80;
    localOptions.jpegDecodeSize = 2;
  }
  testsupport::ProgramState state;
  ModalDriver dialogs;
  TForm_AttachmentSettings dialog;
};

TEST_F(AttachmentSettings, TheControls) {
  EXPECT_EQ(fromQ(dialog.windowTitle()), "Attachment Settings");
  EXPECT_EQ(dialog.TrackBar_JpegSaveQuality->minimum(), 1);
  EXPECT_EQ(dialog.TrackBar_JpegSaveQuality->maximum(), 99);
  EXPECT_EQ(entries(*dialog.ComboBox_jpegDecodeSize),
            (std::vector<std::string>{"Automatically adjust for canvas size (default)", "Full size (slowest)",
                                      "Half size", "Quarter size", "Eighth size (fastest)"}));
  // loadSettings brings the stored values into the controls. The decode size is stored as the
  // index in the list, so 2 selects "Half size".
  dialog.loadSettings();
  EXPECT_EQ(dialog.TrackBar_JpegSaveQuality->value(), 80);
  EXPECT_EQ(dialog.ComboBox_jpegDecodeSize->currentIndex(), 2);
}

TEST_F(AttachmentSettings, DefaultThenTheCloseBoxKeeps50) {
  dialog.loadSettings();
  dialogs.expect("Form_AttachmentSettings", [&](QDialog& d) {
    testsupport::click(d, "Button_DefaultJpegSaveQuality");
    EXPECT_EQ(localOptions.jpegSaveQuality, 50) << "at once";
    EXPECT_EQ(dialog.TrackBar_JpegSaveQuality->value(), 50);
    // These two changes are made only to be lost: closing the window stores neither the 70 nor
    // index 4. The button has written its 50 already, so closing does not bring back 80.
    dialog.TrackBar_JpegSaveQuality->setValue(70);
    dialog.ComboBox_jpegDecodeSize->setCurrentIndex(4);
    d.close();
  });
  EXPECT_EQ(showModal(dialog), QDialog::Rejected);
  EXPECT_EQ(localOptions.jpegSaveQuality, 50);
  EXPECT_EQ(localOptions.jpegDecodeSize, 2);
}

// The counterpart of the close box: both controls are written when OK is pressed, 73 as it stands
// and "Quarter size" as index 3.
TEST_F(AttachmentSettings, OkStoresTheTrackBarAndTheDecodeSize) {
  dialog.loadSettings();
  dialogs.expect("Form_AttachmentSettings", [&](QDialog& d) {
    dialog.TrackBar_JpegSaveQuality->setValue(73);
    dialog.ComboBox_jpegDecodeSize->setCurrentIndex(3);
    testsupport::click(d, "Button_OK");
  });
  EXPECT_EQ(showModal(dialog), QDialog::Accepted);
  EXPECT_EQ(localOptions.jpegSaveQuality, 73);
  EXPECT_EQ(localOptions.jpegDecodeSize, 3);
}

TEST_F(AttachmentSettings, AStoredSizeOutsideTheListSelectsTheFirstEntry) {
  // The list has indexes 0 to 4. Both ends select themselves, while 7 and -1 lie outside it and
  // fall back to 0, the automatic size.
  for (const auto& [stored, shown] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {4, 4}, {7, 0}, {-1, 0}}) {
    localOptions.jpegDecodeSize = stored;
    dialog.loadSettings();
    EXPECT_EQ(dialog.ComboBox_jpegDecodeSize->currentIndex(), shown) << stored;
  }
  // loadSettings only shows the first entry for a stored 7. Pressing OK writes the shown index, so
  // the option becomes 0 even though nobody touched the list.
  localOptions.jpegDecodeSize = 7;
  dialog.loadSettings();
  dialogs.expect("Form_AttachmentSettings", [](QDialog& d) { testsupport::click(d, "Button_OK"); });
  showModal(dialog);
  EXPECT_EQ(localOptions.jpegDecodeSize, 0);
}

}  // namespace
