// The attachments manager on the demo database with a real quenlow-server: opening in the three
// modes (captions, the calendar, the scanner box), the documents list (count, first row,
// keeping the selection), new, edited, deleted and merged documents with what fails meanwhile,
// the QuickPick templates kept per computer, the rights check at showing, Escape, and the
// openers of the item editor, the stock manager, the drop editor and the Gift Aid tracker.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <optional>

#include "attachments/attachmentdialogs.h"
#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsmanager.h"
#include "attachmentsfixture.h"
#include "core/localoptions.h"
#include "giftaid/giftaiddeclarations.h"
#include "giftaid/giftaidtracker.h"
#include "items/itemeditor.h"
#include "items/stockmanager.h"
#include "drops/dropeditor.h"
#include "platform/modal.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "ui/messageslist.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"

namespace attachmentsTest {
namespace {

using testsupport::click;
using testsupport::control;
using testsupport::ModalDriver;

constexpr int kWashingMachine = 4;  // item 1002
constexpr int kSofa = 2;            // item 1000
constexpr int kDonor = 6;           // contact number 5, a Gift Aid donor
const DateTime kTuesday(2025, 6, 3);

std::string title(const QWidget& w) { return fromQ(w.windowTitle()); }
std::string text(const QLabel* label) { return fromQ(label->text()); }

class ManagerTest : public AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    savedContactTemplates = localOptions.contactAttachmentDocumentTemplates;
    savedDropSheetTemplates = localOptions.dropSheetAttachmentDocumentTemplates;
    savedPlace = localOptions.attachmentsForm;
    localOptions.contactAttachmentDocumentTemplates = {"Letter", "Photo", "Receipt"};
    localOptions.dropSheetAttachmentDocumentTemplates = {"Drop sheet"};
    // The demo's own documents are seen in the viewer's tests; these start without any.
    exec("delete from AttachmentFiles");
    exec("delete from attachments");
  }
  void TearDown() override {
    localOptions.contactAttachmentDocumentTemplates = savedContactTemplates;
    localOptions.dropSheetAttachmentDocumentTemplates = savedDropSheetTemplates;
    localOptions.attachmentsForm = savedPlace;
    AttachmentsTest::TearDown();
  }

  // A document dated that day (DocDate), of the item, the contact or the drop-sheet day.
  int addDocument(const std::string& description, int itemId, int contactId, bool dropSheet = false,
                  DateTime day = DateTime::emptyDate(), const std::string& docDate = "2025-01-01") {
    const int id = createAttachment(description, itemId, contactId, dropSheet, day);
    EXPECT_GT(id, 0);
    exec("update attachments set DocDate='" + docDate + "' where AttachmentId=" + std::to_string(id));
    return id;
  }
  // A file of the document, stored and cached; its id.
  int addFile(int document, const std::string& title) {
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    store(relative, QByteArray::fromStdString(title));
    cache(relative, QByteArray::fromStdString(title));
    return createAttachmentFile(document, name, title, "");
  }
  std::vector<int> fileIds(int document) {
    std::vector<int> out;
    DataSet ds;
    DataModule_SQLServer->RunSelectQuery(ds, "select FileId from AttachmentFiles where fkAttachmentId=" +
                                                 std::to_string(document) + " order by FileSortOrder");
    for (; !ds.eof(); ds.next()) out.push_back(ds.field(0).asInteger());
    return out;
  }
  std::string declarationDate(int contactId) { return dateToSqlText(giftaid::getDeclarationDate(contactId)); }

  // The texts of a column of the documents list, top to bottom.
  static std::vector<std::string> column(const TForm_AttachmentsManager& m, int c) {
    return testsupport::columnTexts(m.RzListView_Docs, c);
  }
  static std::vector<std::string> templateTexts(const TForm_AttachmentsManager& m) {
    std::vector<std::string> out;
    for (int i = 0; i < m.ListBox_QuickPickTemplates->count(); ++i)
      out.push_back(fromQ(m.ListBox_QuickPickTemplates->item(i)->text()));
    return out;
  }
  // Selects the rows as ctrl-clicks would, the first of them current.
  static void selectRows_(RecordListView* list, std::initializer_list<int> rows) {
    list->setCurrentRow(*rows.begin());
    for (int row : rows) list->setRowSelected(row, true);
  }
  static void selectRows(TForm_AttachmentsManager& m, std::initializer_list<int> rows) {
    selectRows_(m.RzListView_Docs, rows);
  }
  int scannerBoxes() const {
    int n = 0;
    for (const MessageBoxRequest& r : boxes->boxes())
      if (r.text ==
          "Adding new scans is not available because a Twain scanner or camera was not found attached to this "
          "computer")
        ++n;
    return n;
  }
  // Shows the manager modally; the handler works it while it is shown.
  void show(TForm_AttachmentsManager& m, const std::function<void(QDialog&)>& handler) {
    dialogs.expect("Form_AttachmentsManager", handler);
    showModal(m);
  }

  ModalDriver dialogs;
  std::vector<std::string> savedContactTemplates;
  std::vector<std::string> savedDropSheetTemplates;
  windowPosition_t savedPlace;
};

// ---- opening ----

TEST_F(ManagerTest, EachModeHasItsCaptionFolderAndTemplates) {
  addDocument("Sofa photo", kSofa, -1);
  addDocument("Donor letter", -1, kDonor);
  addDocument("Van 1 sheet", -1, -1, true, kTuesday);
  addDocument("Wednesday sheet", -1, -1, true, DateTime(2025, 6, 4, 15, 30));
  struct Case {
    int item;
    int contact;
    bool dropSheet;
    std::string caption;
    std::string document;
    std::string templatesTitle;
    std::vector<std::string> templates;
  };
  const std::vector<std::string> shared{"Letter", "Photo", "Receipt"};
  const Case cases[] = {
      {kSofa, -1, false, "Attachments for item 1000 (Sofa, green velvet)", "Sofa photo", "Document templates", shared},
      {-1, kDonor, false, "Contact Attachments", "Donor letter", "Document templates", shared},
      {-1, -1, true, "Drop Sheet Attachments for Tuesday 3 June 2025", "Van 1 sheet", "Drop sheet document templates",
       {"Drop sheet"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    boxes->clear();
    TForm_AttachmentsManager m;
    EXPECT_EQ(title(m), "Attachments Manager");
    EXPECT_TRUE(m.open(c.item, c.contact, c.dropSheet, c.dropSheet ? kTuesday : DateTime::emptyDate()));
    EXPECT_EQ(title(m), c.caption);
    EXPECT_EQ(column(m, 0), std::vector<std::string>{c.document});
    EXPECT_EQ(fromQ(m.GroupBox_QuickPickTemplates->title()), c.templatesTitle);
    EXPECT_EQ(templateTexts(m), c.templates);
    EXPECT_EQ(m.MonthCalendar_DropSheetDate->isHidden(), !c.dropSheet);
    EXPECT_EQ(scannerBoxes(), 1) << "the scanner is not loaded: said once per opening";
    EXPECT_EQ(boxes->boxes().front().caption, "");
    EXPECT_EQ(boxes->boxes().front().icon, MsgIcon::Error);
  }
  // openForItemOrContact is open without the drop-sheet flag.
  TForm_AttachmentsManager m;
  EXPECT_TRUE(m.openForItemOrContact(-1, kDonor));
  EXPECT_EQ(title(m), "Contact Attachments");
  EXPECT_EQ(column(m, 0), std::vector<std::string>{"Donor letter"});
}

TEST_F(ManagerTest, AnItemThatDoesNotExistGivesFalseAndNothingToActOn) {
  TForm_AttachmentsManager m;
  EXPECT_FALSE(m.openForItemOrContact(987654, -1));
  EXPECT_EQ(title(m), "Attachments Manager");
  EXPECT_EQ(m.RzListView_Docs->rowCount(), 0);
  EXPECT_EQ(m.ListBox_QuickPickTemplates->count(), 0);
  EXPECT_EQ(scannerBoxes(), 0);
  EXPECT_FALSE(m.ToolButton_NewAttachment->isEnabled()) << "no document may be made for an item that is not there";
  EXPECT_FALSE(m.GroupBox_QuickPickTemplates->isEnabled());
  EXPECT_TRUE(m.ToolButton_Exit->isEnabled());
  EXPECT_EQ(count("attachments", "ItemId=987654"), 0);
  // Opened again on an item that is there, everything works again.
  EXPECT_TRUE(m.openForItemOrContact(kSofa, -1));
  EXPECT_TRUE(m.ToolButton_NewAttachment->isEnabled());
  EXPECT_TRUE(m.GroupBox_QuickPickTemplates->isEnabled());
  EXPECT_FALSE(m.openForItemOrContact(987654, -1));
  EXPECT_EQ(title(m), "Attachments Manager") << "not the caption of the item before";
}

TEST_F(ManagerTest, ANewDayInTheCalendarRecaptionsAndRefills) {
  addDocument("Tuesday sheet", -1, -1, true, kTuesday);
  addDocument("Wednesday early", -1, -1, true, DateTime(2025, 6, 4));
  addDocument("Wednesday late", -1, -1, true, DateTime(2025, 6, 4, 23, 59));
  addDocument("Thursday sheet", -1, -1, true, DateTime(2025, 6, 5));
  TForm_AttachmentsManager m;
  m.open(-1, -1, true, kTuesday);
  EXPECT_EQ(m.MonthCalendar_DropSheetDate->selectedDate(), QDate(2025, 6, 3));
  EXPECT_EQ(column(m, 0), std::vector<std::string>{"Tuesday sheet"});
  m.MonthCalendar_DropSheetDate->setSelectedDate(QDate(2025, 6, 4));
  EXPECT_EQ(title(m), "Drop Sheet Attachments for Wednesday 4 June 2025");
  EXPECT_EQ(column(m, 0), (std::vector<std::string>{"Wednesday early", "Wednesday late"})) << "matched by day";
  EXPECT_EQ(fromQ(m.GroupBox_Documents->title()), "Documents (2)");
  EXPECT_TRUE(m.RzListView_Docs->isRowSelected(0));
}

// ---- the documents list ----

TEST_F(ManagerTest, NoDocumentsSayNoneIsSelected) {
  TForm_AttachmentsManager m;
  m.openForItemOrContact(kWashingMachine, -1);
  EXPECT_EQ(fromQ(m.GroupBox_Documents->title()), "Documents (0)");
  EXPECT_TRUE(m.GroupBox_Files->isHidden());
  EXPECT_FALSE(m.Label_NoDocSelected->isHidden());
  EXPECT_EQ(text(m.Label_NoDocSelected),
            "No document selected.  Select or create a document to view or attach files.");
  EXPECT_EQ(text(m.Panel_DocName), "No document selected");
  EXPECT_EQ(m.getSelectedDocumentId(), -1);
  EXPECT_EQ(m.getDocumentIdAt(-1), -1);
}

TEST_F(ManagerTest, TheFirstRowIsCurrentAndSelectedInTheProceduresOrder) {
  const int later = addDocument("Receipt", -1, kDonor, false, DateTime::emptyDate(), "2025-03-01 10:00:00");
  const int first = addDocument("Letter", -1, kDonor, false, DateTime::emptyDate(), "2024-11-20");
  const int sameDay = addDocument("Photo", -1, kDonor, false, DateTime::emptyDate(), "2025-03-01 10:00:00");
  addDocument("Another contact's", -1, 7);
  addDocument("An item's", kSofa, -1);
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  EXPECT_EQ(column(m, 0), (std::vector<std::string>{"Letter", "Receipt", "Photo"})) << "by date, then as made";
  EXPECT_EQ(column(m, 1), (std::vector<std::string>{"2024-11-20", "2025-03-01", "2025-03-01"}));
  EXPECT_EQ(column(m, 2),
            (std::vector<std::string>{std::to_string(first), std::to_string(later), std::to_string(sameDay)}));
  EXPECT_EQ(fromQ(m.GroupBox_Documents->title()), "Documents (3)");
  EXPECT_EQ(m.RzListView_Docs->currentRow(), 0);
  EXPECT_EQ(m.RzListView_Docs->selectedRows(), std::vector<int>{0});
  EXPECT_EQ(m.getSelectedDocumentId(), first);
  EXPECT_EQ(m.getSelectedDocumentName(), "Letter");
  EXPECT_FALSE(m.GroupBox_Files->isHidden());
  EXPECT_EQ(text(m.Panel_DocName), "Letter");

  // Two selected: the files area says so.
  m.RzListView_Docs->setRowSelected(2, true);
  EXPECT_TRUE(m.GroupBox_Files->isHidden());
  EXPECT_EQ(text(m.Label_NoDocSelected), "Multiple documents selected.");
  // A heading click sorts by its text; the ids follow their rows.
  m.RzListView_Docs->header()->sectionClicked(0);
  EXPECT_EQ(column(m, 0), (std::vector<std::string>{"Letter", "Photo", "Receipt"}));
  EXPECT_EQ(m.getDocumentIdAt(1), sameDay);
}

TEST_F(ManagerTest, RefreshAllKeepsTheSelectionAndTheScrollPosition) {
  for (int i = 0; i < 80; ++i) addDocument("Page " + std::to_string(100 + i), -1, kDonor);
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  show(m, [&](QDialog&) {
    QScrollBar* bar = m.RzListView_Docs->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 30) << "the list scrolls";
    selectRows(m, {40, 44});
    bar->setValue(30);
    const int ids[] = {m.getDocumentIdAt(40), m.getDocumentIdAt(44)};
    addDocument("Made meanwhile", -1, kDonor, false, DateTime::emptyDate(), "2030-01-01");
    click(m, "ToolButton_Refresh");
    EXPECT_EQ(m.RzListView_Docs->rowCount(), 81);
    EXPECT_EQ(m.RzListView_Docs->selectedRows(), (std::vector<int>{40, 44}));
    EXPECT_EQ(m.getDocumentIdAt(40), ids[0]);
    EXPECT_EQ(m.getDocumentIdAt(44), ids[1]);
    EXPECT_EQ(bar->value(), 30);
    m.close();
  });
}

// ---- new, edited, deleted and merged documents ----

TEST_F(ManagerTest, NewEditedAndQuickPickDocumentsAreSelectedAfterwards) {
  const int old = addDocument("Old letter", -1, kDonor, false, DateTime::emptyDate(), "2020-01-01");
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  dialogs.expect("Form_AttachmentEdit", [](QDialog& d) {
    control<QComboBox>(d, "DBComboBox_AttachmentDescription")->setEditText("Council letter");
    click(d, "Button_Save");
  });
  click(m, "ToolButton_NewAttachment");
  const int made = number("select max(AttachmentId) from attachments");
  EXPECT_EQ(count("attachments", "ContactId=" + std::to_string(kDonor) + " and ItemId=-1"), 2);
  EXPECT_EQ(m.getSelectedDocumentId(), made);
  EXPECT_EQ(m.RzListView_Docs->selectedCount(), 1);

  // Edited: the same row, still selected.
  m.selectDocument(old, true);
  ASSERT_EQ(m.getSelectedDocumentId(), old);
  dialogs.expect("Form_AttachmentEdit", [](QDialog& d) {
    control<QComboBox>(d, "DBComboBox_AttachmentDescription")->setEditText("Older letter");
    click(d, "Button_Save");
  });
  click(m, "ToolButton_EditDocumentProperties");
  EXPECT_EQ(m.getSelectedDocumentId(), old);
  EXPECT_EQ(m.getSelectedDocumentName(), "Older letter");

  // From a QuickPick template: its text is the description.
  m.ListBox_QuickPickTemplates->setCurrentRow(1);
  dialogs.expect("Form_AttachmentEdit", [](QDialog& d) {
    EXPECT_EQ(fromQ(control<QComboBox>(d, "DBComboBox_AttachmentDescription")->currentText()), "Photo");
    click(d, "Button_Save");
  });
  click(m, "ToolButton_CreateDocumentFromQuickPickTemplate");
  EXPECT_EQ(m.getSelectedDocumentName(), "Photo");
  EXPECT_EQ(m.RzListView_Docs->rowCount(), 3);

  // Two selected cannot be edited; a cancelled dialog changes nothing.
  selectRows(m, {0, 1});
  click(m, "ToolButton_EditDocumentProperties");
  EXPECT_EQ(boxes->last().caption, "Multiple Documents Selected");
  EXPECT_EQ(boxes->last().text,
            "Multiple documents are selected.\n\nPlease highlight exactly one document to edit that document's "
            "properties.");
  m.ListBox_QuickPickTemplates->clearSelection();
  m.ListBox_QuickPickTemplates->setCurrentRow(-1);
  click(m, "ToolButton_CreateDocumentFromQuickPickTemplate");
  EXPECT_EQ(boxes->last().caption, "No Document Template Selected");
  EXPECT_EQ(boxes->last().text, "Cannot create a new document because no document template is selected");
  EXPECT_EQ(m.RzListView_Docs->rowCount(), 3);
}

TEST_F(ManagerTest, DeletingAContactsDocumentsMovesItsDeclarationDate) {
  const int early = addDocument("Gift Aid Donor Declaration", -1, kDonor, false, DateTime::emptyDate(), "2020-01-05");
  addDocument("Gift Aid Donor Declaration", -1, kDonor, false, DateTime::emptyDate(), "2021-03-02");
  const int letter = addDocument("Letter", -1, kDonor, false, DateTime::emptyDate(), "2022-01-01");
  addFile(early, "Page 1");
  giftaid::updateDeclarationDate(kDonor);
  ASSERT_EQ(declarationDate(kDonor), "2020-01-05");
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  ASSERT_EQ(m.getSelectedDocumentId(), early);
  selectRows(m, {0, 2});
  boxes->answerNext(MsgNo);
  click(m, "ToolButton_DeleteSelectedDocuments");
  EXPECT_EQ(boxes->last().caption, "Delete Multiple Documents");
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to delete the selected documents?");
  EXPECT_EQ(m.RzListView_Docs->rowCount(), 3) << "No deletes nothing";

  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteSelectedDocuments");
  EXPECT_EQ(count("attachments", "AttachmentId in (" + std::to_string(early) + "," + std::to_string(letter) + ")"), 0);
  EXPECT_EQ(column(m, 0), std::vector<std::string>{"Gift Aid Donor Declaration"});
  EXPECT_EQ(declarationDate(kDonor), "2021-03-02");

  // One document: its own question.
  m.RzListView_Docs->setCurrentRow(0);
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteSelectedDocuments");
  EXPECT_EQ(boxes->last().caption, "Delete Document");
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to delete this document?");
  EXPECT_EQ(fromQ(m.GroupBox_Documents->title()), "Documents (0)");
  EXPECT_EQ(declarationDate(kDonor), "1980-01-01");
}

TEST_F(ManagerTest, DeletingAnItemsDocumentsChangesNoContact) {
  // The sofa's supplier is contact 6's address; its stored declaration date is left alone. The
  // date stored is one that no recompute from its documents gives, so a recompute shows.
  addDocument("Gift Aid Donor Declaration", kSofa, -1);
  exec("update contacts set GiftAidDeclarationDate='2019-07-07' where ContactId=" + std::to_string(kDonor));
  giftaid::updateDeclarationDate(kDonor);
  ASSERT_NE(declarationDate(kDonor), "2019-07-07") << "a recompute moves the date planted";
  exec("update contacts set GiftAidDeclarationDate='2019-07-07' where ContactId=" + std::to_string(kDonor));
  const std::string before = declarationDate(kDonor);
  ASSERT_EQ(before, "2019-07-07");
  TForm_AttachmentsManager m;
  m.openForItemOrContact(kSofa, -1);
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteSelectedDocuments");
  EXPECT_EQ(count("attachments", "ItemId=" + std::to_string(kSofa)), 0);
  EXPECT_EQ(declarationDate(kDonor), before);
}

TEST_F(ManagerTest, ADocumentRemovedMeanwhileFailsItsDeleteAndTheMessagesListSaysSo) {
  const int kept = addDocument("Letter", -1, kDonor);
  const int gone = addDocument("Receipt", -1, kDonor);
  const int other = addDocument("Photo", -1, kDonor);
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  selectRows(m, {1, 2});
  // Another workstation removes one of them while the list shows it.
  db->changeSchema("DELETE FROM attachments WHERE AttachmentId = " + std::to_string(gone));
  std::string shown;
  dialogs.expect("Form_MessagesList", [&](QDialog& d) {
    EXPECT_TRUE(m.RzListView_Docs->rowCount() == 1) << "shown after the list was refilled";
    shown = fromQ(static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText());
    click(d, "SpeedButton_OK");
  });
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_DeleteSelectedDocuments");
  EXPECT_NE(shown.find("Unable to remove document ID " + std::to_string(gone) + " entry from database"),
            std::string::npos)
      << shown;
  EXPECT_EQ(count("attachments", "AttachmentId=" + std::to_string(other)), 0) << "the others still go";
  EXPECT_EQ(column(m, 2), std::vector<std::string>{std::to_string(kept)});
}

TEST_F(ManagerTest, MergingThreeLeavesTheFirstHoldingEveryFileAndSelected) {
  const int a = addDocument("Sheet A", -1, -1, true, kTuesday, "2025-06-03 09:00:00");
  const int b = addDocument("Sheet B", -1, -1, true, kTuesday, "2025-06-03 10:00:00");
  const int unselected = addDocument("Sheet C", -1, -1, true, kTuesday, "2025-06-03 11:00:00");
  const int d = addDocument("Sheet D", -1, -1, true, kTuesday, "2025-06-03 12:00:00");
  const int a1 = addFile(a, "A1"), b1 = addFile(b, "B1"), b2 = addFile(b, "B2"), d1 = addFile(d, "D1");
  addFile(unselected, "C1");
  TForm_AttachmentsManager m;
  m.open(-1, -1, true, kTuesday);
  // Fewer than two: refused.
  click(m, "ToolButton_MergeDocuments");
  EXPECT_EQ(boxes->last().caption, "No Enough Documents Selected");
  EXPECT_EQ(boxes->last().text,
            "Not enough documents are selected.\n\nPlease highlight at least 2 documents and try again.");
  selectRows(m, {3, 0, 1});
  boxes->answerNext(MsgNo);
  click(m, "ToolButton_MergeDocuments");
  EXPECT_EQ(boxes->last().caption, "Merge Documents");
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to merge this documents?");
  EXPECT_EQ(m.RzListView_Docs->rowCount(), 4);

  selectRows(m, {3, 0, 1});
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_MergeDocuments");
  EXPECT_EQ(column(m, 0), (std::vector<std::string>{"Sheet A", "Sheet C"}));
  EXPECT_EQ(fileIds(a), (std::vector<int>{a1, b1, b2, d1})) << "the first in list order holds every file, in order";
  EXPECT_EQ(number("select FilesCount from attachments where AttachmentId=" + std::to_string(a)), 4);
  EXPECT_EQ(count("attachments", "AttachmentId in (" + std::to_string(b) + "," + std::to_string(d) + ")"), 0);
  EXPECT_EQ(m.getSelectedDocumentId(), a);
  EXPECT_EQ(m.RzListView_Docs->selectedCount(), 1);
  EXPECT_EQ(text(m.Panel_DocName), "Sheet A");
}

TEST_F(ManagerTest, AMergeThatFailsMeanwhileIsListedAndTheRestMerged) {
  const int a = addDocument("Letter A", -1, kDonor, false, DateTime::emptyDate(), "2025-01-01");
  const int gone = addDocument("Letter B", -1, kDonor, false, DateTime::emptyDate(), "2025-01-02");
  const int c = addDocument("Letter C", -1, kDonor, false, DateTime::emptyDate(), "2025-01-03");
  addFile(c, "C1");
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  selectRows(m, {0, 1, 2});
  db->changeSchema("DELETE FROM attachments WHERE AttachmentId = " + std::to_string(gone));
  std::string shown;
  dialogs.expect("Form_MessagesList", [&](QDialog& d) {
    shown = fromQ(static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText());
    click(d, "SpeedButton_OK");
  });
  boxes->answerNext(MsgYes);
  click(m, "ToolButton_MergeDocuments");
  EXPECT_NE(shown.find("Document ID " + std::to_string(gone) + " was not merged"), std::string::npos) << shown;
  EXPECT_EQ(fileIds(a).size(), 1u);
  EXPECT_EQ(column(m, 0), std::vector<std::string>{"Letter A"});
}

// ---- QuickPick templates ----

TEST_F(ManagerTest, TemplatesAreAddedEditedAndDeletedAfterConfirm) {
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  auto answer = [this](const std::optional<std::string>& typed, const std::string& expectShown = "") {
    dialogs.expect("Form_AttachmentDocTemplateEdit", [=](QDialog& d) {
      auto* box = control<QComboBox>(d, "ComboBox_docTempateText");
      EXPECT_EQ(fromQ(box->currentText()), expectShown);
      if (!typed) return click(d, "Button_Cancel");
      box->setEditText(toQ(*typed));
      click(d, "Button_Save");
    });
  };
  answer("Council tax letter");
  click(m, "ToolButton_AddQuickPickTemplate");
  answer("");
  click(m, "ToolButton_AddQuickPickTemplate");
  answer(std::nullopt);
  click(m, "ToolButton_AddQuickPickTemplate");
  EXPECT_EQ(templateTexts(m), (std::vector<std::string>{"Letter", "Photo", "Receipt", "Council tax letter", ""}));
  EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates, templateTexts(m)) << "saved at once";

  m.ListBox_QuickPickTemplates->setCurrentRow(1);
  answer("Photograph", "Photo");
  click(m, "ToolButton_EditQuickPickTemplate");
  EXPECT_EQ(templateTexts(m)[1], "Photograph");
  EXPECT_EQ(m.ListBox_QuickPickTemplates->currentRow(), 1) << "the index is kept";

  boxes->answerNext(MsgNo);
  click(m, "ToolButton11");
  EXPECT_EQ(boxes->last().caption, "Confirm");
  EXPECT_EQ(boxes->last().text, "Delete Photograph?");
  EXPECT_EQ(templateTexts(m).size(), 5u);
  boxes->answerNext(MsgYes);
  click(m, "ToolButton11");
  EXPECT_EQ(templateTexts(m), (std::vector<std::string>{"Letter", "Receipt", "Council tax letter", ""}));
  EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates, templateTexts(m));

  // Without a selection each says why.
  m.ListBox_QuickPickTemplates->clearSelection();
  m.ListBox_QuickPickTemplates->setCurrentRow(-1);
  click(m, "ToolButton_EditQuickPickTemplate");
  EXPECT_EQ(boxes->last().caption, "No Document Template Selected");
  EXPECT_EQ(boxes->last().text, "Cannot edit because no document template is selected");
  click(m, "ToolButton11");
  EXPECT_EQ(boxes->last().text, "Cannot delete because no document template is selected");
}

TEST_F(ManagerTest, TemplatesMoveUpAndDownOnlyWhereThereIsRoom) {
  struct Case {
    std::vector<std::string> list;
    int selected;
    bool up;
    std::vector<std::string> after;
    int selectedAfter;
  };
  const std::vector<std::string> abc{"A", "B", "C"};
  const Case cases[] = {
      {abc, 1, true, {"B", "A", "C"}, 0},  {abc, 1, false, {"A", "C", "B"}, 2}, {abc, 0, true, abc, 0},
      {abc, 2, false, abc, 2},             {abc, -1, true, abc, -1},            {abc, -1, false, abc, -1},
      {{"A"}, 0, true, {"A"}, 0},          {{"A"}, 0, false, {"A"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + (c.up ? " up" : " down") + " of " + std::to_string(c.list.size()));
    localOptions.contactAttachmentDocumentTemplates = c.list;
    TForm_AttachmentsManager m;
    m.openForItemOrContact(kSofa, -1);
    m.ListBox_QuickPickTemplates->setCurrentRow(c.selected);
    click(m, c.up ? "ToolButton_MoveQuickPickTemplateUp" : "ToolButton_MoveQuickPickTemplateDown");
    EXPECT_EQ(templateTexts(m), c.after);
    EXPECT_EQ(m.ListBox_QuickPickTemplates->currentRow(), c.selectedAfter);
    EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates, c.after);
  }
}

TEST_F(ManagerTest, AChangeIsStoredAtClosingAndInTheNextWindow) {
  {
    TForm_AttachmentsManager m;
    m.open(-1, -1, true, kTuesday);
    show(m, [&](QDialog&) {
      dialogs.expect("Form_AttachmentDocTemplateEdit", [](QDialog& d) {
        control<QComboBox>(d, "ComboBox_docTempateText")->setEditText("Van 2 - AM");
        click(d, "Button_Save");
      });
      click(m, "ToolButton_AddQuickPickTemplate");
      m.close();
    });
  }
  // What this computer stores, read back from its settings.
  localOptions = localOptions_t{};
  loadLocalOptions();
  EXPECT_EQ(localOptions.dropSheetAttachmentDocumentTemplates, (std::vector<std::string>{"Drop sheet", "Van 2 - AM"}));
  EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates, (std::vector<std::string>{"Letter", "Photo", "Receipt"}))
      << "the shared list is another";
  TForm_AttachmentsManager next;
  next.open(-1, -1, true, DateTime(2025, 7, 1));
  EXPECT_EQ(templateTexts(next), (std::vector<std::string>{"Drop sheet", "Van 2 - AM"}));
}

// ---- showing, the right and closing ----

TEST_F(ManagerTest, TheRightRefusedAtTheOverrideClosesTheWindowAtOnceAndThePlaceIsStored) {
  loginAs(1, {OperatorRight::AllowFileAttachments});
  int asked = 0;
  std::vector<std::string> errors;
  OperatorPrompts prompts;
  prompts.askOverride = [&](const std::string& caption) {
    ++asked;
    EXPECT_EQ(caption, "Allow File Attachments");
    return std::optional<std::string>();
  };
  prompts.showError = [&](const std::string& text, const std::string&) { errors.push_back(text); };
  setOperatorPrompts(prompts);
  localOptions.attachmentsForm = windowPosition_t{};
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  show(m, [&](QDialog& d) {
    EXPECT_FALSE(d.isVisible()) << "closed as soon as it appeared";
    EXPECT_FALSE(d.acceptDrops());
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(localOptions.attachmentsForm.isStored());
  localOptions = localOptions_t{};
  loadLocalOptions();
  EXPECT_TRUE(localOptions.attachmentsForm.isStored()) << "written with the per-computer options";
}

TEST_F(ManagerTest, ThePlaceIsRestoredDropsAreTakenAndEscapeCloses) {
  localOptions.attachmentsForm = windowPosition_t{};
  {
    TForm_AttachmentsManager m;
    m.openForItemOrContact(-1, kDonor);
    show(m, [&](QDialog& d) {
      EXPECT_TRUE(d.isVisible());
      EXPECT_TRUE(d.acceptDrops()) << "files dropped on the window are taken";
      d.setGeometry(60, 70, 1000, 650);
      QTest::keyClick(m.ListBox_QuickPickTemplates, Qt::Key_Escape);
      EXPECT_FALSE(d.isVisible()) << "Escape closes, wherever the focus is";
    });
    EXPECT_FALSE(m.acceptDrops());
  }
  ASSERT_TRUE(localOptions.attachmentsForm.isStored());
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  show(m, [&](QDialog& d) {
    EXPECT_EQ(d.geometry(), QRect(60, 70, 1000, 650));
    click(m, "ToolButton_Exit");
    EXPECT_FALSE(d.isVisible());
  });
}

TEST_F(ManagerTest, TheFileControlsAreThereWithTheirHints) {
  addDocument("Letter", -1, kDonor);
  TForm_AttachmentsManager m;
  m.openForItemOrContact(-1, kDonor);
  const std::pair<const char*, const char*> controls[] = {
      {"ToolButton_AttachFile", "Attach File"},        {"ToolButton_ScanFile", "Scan File"},
      {"ToolButton_RefreshFile", "Reload File"},       {"ToolButton_ViewFile", "Open"},
      {"ToolButton_DownloadFile", "Download file"},    {"ToolButton_PrintFile", "Print file"},
      {"ToolButton_EditFile", "Edit file details"},    {"ToolButton_DeleteFile", "Delete file"},
      {"Button_MoveFileUp", "Move Left"},              {"Button_MoveFileDown", "Move Right"},
      {"Button_FixFileTitles", "Automatically name all files in this document"}};
  for (const auto& [name, hint] : controls) {
    auto* w = control<QWidget>(m, name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isEnabled()) << name;
    EXPECT_EQ(fromQ(w->toolTip()), hint) << name;
  }
  EXPECT_EQ(m.getCurrentFileId(), -1) << "the document has no files";
  // Settings opens the attachment settings.
  dialogs.expect("Form_AttachmentSettings", [](QDialog& d) { d.reject(); });
  click(m, "ToolButton_Settings");
}

// ---- where the manager is opened ----

TEST_F(ManagerTest, TheItemEditorsFileAttachmentsOpensTheManagerOnTheItem) {
  addDocument("Rating plate", kWashingMachine, -1);
  TForm_EditItem editor;
  ASSERT_TRUE(editor.loadItem(kWashingMachine, false));
  EXPECT_TRUE(editor.Button_Attachments->isEnabled());
  dialogs.expect("Form_AttachmentsManager", [](QDialog& d) {
    EXPECT_EQ(title(d), "Attachments for item 1002 (Washing machine)");
    EXPECT_EQ(testsupport::columnTexts(static_cast<TForm_AttachmentsManager&>(d).RzListView_Docs, 0),
              std::vector<std::string>{"Rating plate"});
    click(d, "ToolButton_Exit");
  });
  click(editor, "Button_Attachments");
  EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(ManagerTest, TheDropEditorOpensTheDaysDropSheets) {
  const int dropId = number("select min(DropId) from drops where DropId > 1");
  ASSERT_GT(dropId, 0);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select DropDate from drops where DropId=" + std::to_string(dropId)));
  const DateTime day = ds.field(0).asDateTime().date();
  addDocument("Round sheet", -1, -1, true, day);
  TForm_EditDrop editor;
  editor.loadDrop(dropId, -1, false);
  EXPECT_TRUE(editor.ToolButton_ViewDayAttachments->isEnabled());
  const std::string caption = "Drop Sheet Attachments for " +
                              fromQ(QLocale(QLocale::English).toString(day.toQDate(), "dddd d MMMM yyyy"));
  dialogs.expect("Form_AttachmentsManager", [&](QDialog& d) {
    EXPECT_EQ(title(d), caption);
    EXPECT_EQ(column(static_cast<TForm_AttachmentsManager&>(d), 0), std::vector<std::string>{"Round sheet"});
    d.close();
  });
  click(editor, "ToolButton_ViewDayAttachments");
}

TEST_F(ManagerTest, TheStockManagerOpensTheOneSelectedItem) {
  TFrame_StockManager stock;
  stock.setup();
  stock.Button_ListItemsClick();
  ASSERT_GE(stock.RzListView_StockItems->rowCount(), 2);
  QAction* action = stock.ToolButton_ItemFileAttachments;
  EXPECT_TRUE(action->isEnabled());
  stock.RzListView_StockItems->setCurrentRow(-1);
  action->trigger();
  EXPECT_EQ(boxes->last().caption, "No Item Selected");
  selectRows_(stock.RzListView_StockItems, {0, 1});
  action->trigger();
  EXPECT_EQ(boxes->last().caption, "Multiple Items Selected");

  stock.RzListView_StockItems->setCurrentRow(1);
  const int itemId = stock.getSelectedItemId();
  addDocument("Label photo", itemId, -1);
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(
      ds, "select ItemNumber, ItemName from items where ItemId=" + std::to_string(itemId)));
  const std::string caption =
      "Attachments for item " + ds.field(0).asString() + " (" + ds.field(1).asString() + ")";
  for (QAction* opener : {action, stock.Menu_ItemAttachments1}) {
    SCOPED_TRACE(fromQ(opener->objectName()));
    dialogs.expect("Form_AttachmentsManager", [&](QDialog& d) {
      EXPECT_EQ(title(d), caption);
      EXPECT_EQ(column(static_cast<TForm_AttachmentsManager&>(d), 0), std::vector<std::string>{"Label photo"});
      d.close();
    });
    opener->trigger();
  }
}

TEST_F(ManagerTest, TheGiftAidTrackerOpensTheCurrentDonorsDocuments) {
  TForm_GiftAid tracker;
  ASSERT_TRUE(tracker.open(-1, -1));
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_ActiveDonors);
  ASSERT_GE(tracker.RzListView_ActiveDonors->rowCount(), 1) << "the demo has active donors";
  QAction* view = tracker.findChild<QAction*>("ToolButton29");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isEnabled());
  tracker.RzListView_ActiveDonors->setCurrentRow(-1);
  view->trigger();
  EXPECT_EQ(boxes->last().caption, "No Contact Selected");
  EXPECT_EQ(boxes->last().text, "No contact is selected");

  tracker.RzListView_ActiveDonors->setCurrentRow(0);
  const int contactId = tracker.getSelectedDonorContactId();
  addDocument("Donor letter", -1, contactId);
  dialogs.expect("Form_AttachmentsManager", [](QDialog& d) {
    EXPECT_EQ(title(d), "Contact Attachments");
    EXPECT_EQ(column(static_cast<TForm_AttachmentsManager&>(d), 0), std::vector<std::string>{"Donor letter"});
    d.close();
  });
  view->trigger();
}

}  // namespace
}  // namespace attachmentsTest
