// The label template manager and editor on the label fixture, with a private CUPS whose raw
// queues stand for the label printers: the lists with their defaults, new, delete and set
// default; the editor of each kind (caption, bound columns, test tab and subjects), the test
// print from the code on screen to the printer chosen for the test, Save and Cancel, the window
// place, the test numbers, the editors of the test subjects, and the administration panel's
// button that opens the manager.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "admin/panelwindows.h"
#include "app/programentry.h"
#include "database/postgresengine.h"
#include "database/session.h"
#include "labelfixture.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "printing/labelprint.h"
#include "printing/labeltemplateedit.h"
#include "printing/labeltemplatelist.h"
#include "support/cupsserver.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/workstation.h"
#include "ui/eposwidgets.h"
#include "ui/entrydialogs.h"

namespace {

using namespace labelfixture;
using testsupport::click;

// Each queue has its own listener, so a test can tell which printer a label reached, and not only
// that it was printed.
const char* const kTestQueue = "TestLabels";
const char* const kSoldQueue = "SoldLabels";
const char* const kContactQueue = "ContactLabels";

std::vector<std::string> captions(const QTreeWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(fromQ(list->topLevelItem(i)->text(0)));
  return out;
}
// Compares the whole caption, so the default template is found only with its " (default)" ending.
// A caption that isn't there gives -1; Qt has no item at that index, and selectRow would then
// leave no current row.
int row(const QTreeWidget* list, const std::string& caption) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (fromQ(list->topLevelItem(i)->text(0)) == caption) return i;
  return -1;
}
void selectRow(QTreeWidget* list, int index) { list->setCurrentItem(list->topLevelItem(index)); }
// Returns the first integer of any query, not only of a count. A query without a value gives -1,
// which is also what the tests expect for a default template that is no longer set.
int countOf(const std::string& sql) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1));
}

class LabelTemplates : public LabelDatabase {
 protected:
  static void SetUpTestSuite() {
    testListener = new testsupport::RawListener;
    soldListener = new testsupport::RawListener;
    contactListener = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue(kTestQueue, testListener->port());
    cups->addRawQueue(kSoldQueue, soldListener->port());
    cups->addRawQueue(kContactQueue, contactListener->port());
  }
  static void TearDownTestSuite() {
    // The server is removed before the listeners that its queues send to.
    delete cups;
    delete contactListener;
    delete soldListener;
    delete testListener;
  }
  void SetUp() override {
    LabelDatabase::SetUp();
    // The fixture's templates were inserted with their ids: new ones take the ids after them.
    if (auto* server = dynamic_cast<db::PostgresEngine*>(&DataModule_SQLServer->openSession().engine()))
      server->advanceIdentities();
    // The sold and the remote printer are the same, so the locations have no say in where a sold
    // label goes.
    localBarcodePrinters.soldLabelPrinterName = kSoldQueue;
    localBarcodePrinters.remoteSoldLabelPrinterName = kSoldQueue;
    localBarcodePrinters.contactLabelPrinterName = kContactQueue;
    localOptions.confirmPrintingRemoteLabels = false;
    // The listeners live as long as the suite, so their counts are noted at the start of each
    // test. The indexes are those that received() takes: 0 test, 1 sold, 2 contact.
    before[0] = testListener->received().size();
    before[1] = soldListener->received().size();
    before[2] = contactListener->received().size();
  }
  // The labels the queue's printer received in this test, once count of them arrived.
  std::vector<std::string> received(int queue, size_t count) {
    testsupport::RawListener* listener = queue == 0 ? testListener : queue == 1 ? soldListener : contactListener;
    const auto all = listener->waitForJobs(before[queue] + count);
    // Copies only what came after the noted count. The min keeps the start within the list, even
    // if waiting ended with fewer labels than were counted before.
    return {all.begin() + static_cast<long>(std::min(before[queue], all.size())), all.end()};
  }
  size_t jobs(const char* queue) const { return cups->jobs(queue).size(); }

  static inline testsupport::RawListener* testListener = nullptr;
  static inline testsupport::RawListener* soldListener = nullptr;
  static inline testsupport::RawListener* contactListener = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
  size_t before[3] = {0, 0, 0};
  // Both exist for the whole test. Message boxes are recorded, and modal dialogs are handled by
  // steps that the test registers beforehand; either one would otherwise hold the test up inside a
  // click.
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

bool holds(const std::string& bytes, const std::string& part) { return bytes.find(part) != std::string::npos; }

// ---- the manager ----

TEST_F(LabelTemplates, SetDefaultMarksOneRowAndKeepsTheSelectionAndScroll) {
  // The leading zero makes the order by name the same as the order by number. The 40 rows fall
  // between "One per part" and "Standard item label", and they make the list long enough to
  // scroll.
  for (int i = 0; i < 40; ++i)
    DataModule_SQLServer->RunExecQuery("insert into ItemLabelTemplates (ItemLabelTemplateName, ItemLabelTemplateCode) "
                                       "values (?, '')",
                                       {db::Value("Shelf " + std::string(i < 10 ? "0" : "") + std::to_string(i))});
  TForm_LabelTemplateList manager;
  manager.refreshLists();
  EXPECT_TRUE(boxes.empty());
  manager.show();
  QTreeWidget* list = manager.ListView_ItemLabelTemplates;
  EXPECT_EQ(captions(list).front(), "One per part");
  EXPECT_EQ(captions(list).back(), "Standard item label (default)");
  const int target = row(list, "Shelf 33");
  selectRow(list, target);
  list->scrollToItem(list->topLevelItem(target), QAbstractItemView::PositionAtTop);
  const int scroll = list->verticalScrollBar()->value();
  // If the list were not scrolled, the later check that its position is unchanged would prove
  // nothing.
  ASSERT_GT(scroll, 0);
  click(manager, "ToolButton_SetDefaultItemLabelTemplate");
  // Counts the marks over the whole list: the old default must lose its mark when the new one gets
  // it. The mark doesn't change the order, so the row is still found at the same index.
  int marked = 0;
  for (const std::string& c : captions(list)) marked += c.find(" (default)") != std::string::npos;
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(captions(list)[static_cast<size_t>(target)], "Shelf 33 (default)");
  EXPECT_EQ(manager.getSelectedItemTemplateId(), countOf("select ItemLabelTemplateId from ItemLabelTemplates where "
                                                         "ItemLabelTemplateName='Shelf 33'"));
  EXPECT_EQ(list->verticalScrollBar()->value(), scroll);
  EXPECT_EQ(countOf("select DefaultItemLabelTemplateId from options"), manager.getSelectedItemTemplateId());
  EXPECT_TRUE(boxes.empty());
  // Nothing selected: nothing set.
  list->clearSelection();
  click(manager, "ToolButton_SetDefaultItemLabelTemplate");
  EXPECT_EQ(manager.getSelectedItemTemplateId(), -1);
}

TEST_F(LabelTemplates, AMissingDefaultIsReportedForItsListOnly) {
  // A database whose default sold template row was deleted behind the options' back.
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres) {
    // The options row refers to this template, and both engines guard that reference, here by key
    // checks and in the other branch by a trigger. The guard has to be put aside first, so that
    // the options go on naming a row that no longer exists.
    db.withoutKeyChecks("delete from SoldLabelTemplates where SoldLabelTemplateId=1");
  } else {
    db.dropTrigger("SoldLabelTemplates", "SoldLabelTemplates_options_DefaultSoldLabelTemplateId_ref_bd");
    DataModule_SQLServer->RunExecQuery("delete from SoldLabelTemplates where SoldLabelTemplateId=1");
  }
  TForm_LabelTemplateList manager;
  manager.refreshLists();
  // Both lists were refilled, but only the sold list lacks its default, so there is exactly one
  // box.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Default Set");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text,
            "No default sold label template is set, this may prevent clients from printing sold labels.\n\nHighlight "
            "a template in the list and press the \"Set Default\" toolbar button.");
  EXPECT_EQ(captions(manager.ListView_SoldLabelTemplates), std::vector<std::string>{"One per part"});
  EXPECT_EQ(captions(manager.ListView_ItemLabelTemplates),
            (std::vector<std::string>{"One per part", "Standard item label (default)"}));
}

TEST_F(LabelTemplates, DeletingRefusesTheOnlyTemplateAndAsksFirst) {
  TForm_LabelTemplateList manager;
  manager.refreshLists();
  // One sold template left: refused.
  DataModule_SQLServer->RunExecQuery("delete from SoldLabelTemplates where SoldLabelTemplateId=2");
  // The row was deleted behind the window's back, so the list has to be read again before its one
  // remaining row is selected.
  manager.refreshSoldTemplates(false);
  selectRow(manager.ListView_SoldLabelTemplates, 0);
  click(manager, "ToolButton_DeleteSoldLabelTemplate");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Delete");
  EXPECT_EQ(boxes.last().text,
            "This sold label template cannot be deleted because at least one template must exist.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(countOf("select count(*) from SoldLabelTemplates"), 1);

  // One of two: "Confirm" first; No keeps it, Yes deletes it.
  QTreeWidget* items = manager.ListView_ItemLabelTemplates;
  selectRow(items, row(items, "One per part"));
  // The answer is set before the click, since the question appears and is answered while the click
  // is still being handled.
  boxes.answerNext(MsgNo);
  click(manager, "ToolButton_DeleteItemLabelTemplate");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this template?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(countOf("select count(*) from ItemLabelTemplates"), 2);
  boxes.answerNext(MsgYes);
  click(manager, "ToolButton_DeleteItemLabelTemplate");
  EXPECT_EQ(countOf("select count(*) from ItemLabelTemplates where ItemLabelTemplateId=2"), 0);
  EXPECT_EQ(captions(items), std::vector<std::string>{"Standard item label (default)"});

  // The default may go too: the refill then says that none is set, for that list.
  DataModule_SQLServer->RunExecQuery(
      "insert into ItemLabelTemplates (ItemLabelTemplateName, ItemLabelTemplateCode) values ('Spare', '')");
  manager.refreshItemTemplates(true);
  selectRow(items, row(items, "Standard item label (default)"));
  // Starts the count afresh, so that the 2 below means the question and then the message about the
  // default that is gone. A second template was added first; as the only one, the default would
  // have been refused.
  boxes.clear();
  boxes.answerNext(MsgYes);
  click(manager, "ToolButton_DeleteItemLabelTemplate");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "No Default Set");
  EXPECT_EQ(boxes.last().text.substr(0, 40), "No default item label template is set, t");
  EXPECT_EQ(captions(items), std::vector<std::string>{"Spare"});
  EXPECT_EQ(countOf("select DefaultItemLabelTemplateId from options"), -1);
}

TEST_F(LabelTemplates, TheAdministrationPanelOpensTheManager) {
  // The window is modal, so everything done with it happens in the callback, and the callback must
  // press Exit or the panel would never get control back. The captions are copied out while the
  // window still exists.
  testsupport::PanelWindows panel;
  std::vector<std::string> listed;
  panel.open<TForm_LabelTemplateList>("Button_LabelTemplates", [&listed](TForm_LabelTemplateList& manager) {
    listed = captions(manager.ListView_SoldLabelTemplates);
    click(manager, "ToolButton_Sold_Exit");
  });
  EXPECT_EQ(listed, (std::vector<std::string>{"One per part", "Standard sold label (default)"}));
}

// ---- the editor ----

TEST_F(LabelTemplates, EachKindShowsItsColumnsTabAndTestSubjects) {
  struct Case {
    int kind;
    // For item and sold labels this is a template's key, and -1 would start a new one. The other
    // kinds have a single template each and no list, so there -1 opens the existing one for
    // editing.
    int templateId;
    const char* caption;
    const char* tab;
    const char* code;
    const char* printer;
  };
  const Case cases[] = {
      {LabelKindItem, 2, "Edit Item Label Template", "Item Number", kItemTemplate, kItemPrinter},
      {LabelKindSold, 1, "Edit Sold Label Template", "Item Number", kSoldTemplate, kSoldQueue},
      {LabelKindElectricalTest, -1, "Edit Electrical Test Label Template", "Item Number", kPatTemplate, kTestPrinter},
      {LabelKindService, -1, "Edit Service Label Template", "Service", kServiceTemplate, kServicePrinter},
      {LabelKindContact, -1, "Edit Contact Label Template", "Contact Number", kContactTemplate, kContactQueue},
      {LabelKindOperator, -1, "Edit Operator Label Template", "Operator", kOperatorTemplate, kOperatorPrinter},
  };
  const std::string highestItem =
      std::to_string(countOf("select max(ItemNumber) from items"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    TForm_LabelTemplateEdit editor;
    ASSERT_TRUE(editor.setup(c.kind, c.templateId));
    // In Qt isVisible is true only for a control whose window is shown, so without this call the
    // checks of the name and check box below would fail for item and sold templates.
    editor.show();
    EXPECT_EQ(fromQ(editor.windowTitle()), c.caption);
    EXPECT_EQ(fromQ(editor.DBMemo_TemplateCode->toPlainText()), c.code);
    // Relies on the item and sold kinds having the lowest LabelKind values; a new kind placed
    // among them would be taken for one with a name and a flag.
    const bool named = c.kind <= LabelKindSold;
    EXPECT_EQ(editor.DBEdit_ItemLabelTemplateName->isVisible(), named);
    EXPECT_EQ(editor.DBCheckBox_PrintOneLabelPerPart->isVisible(), named);
    if (named) {
      EXPECT_EQ(fromQ(editor.DBEdit_ItemLabelTemplateName->text()), c.kind == LabelKindItem ? "One per part"
                                                                                             : "Standard sold label");
      EXPECT_EQ(editor.DBCheckBox_PrintOneLabelPerPart->isChecked(), c.kind == LabelKindItem);
    }
    // Counts the tabs, because a check of the right one alone wouldn't notice a second tab left
    // visible. The visible one must also be the current page.
    int visible = 0;
    for (int i = 0; i < editor.JvPageControl_Numbers->count(); ++i)
      if (editor.JvPageControl_Numbers->isTabVisible(i)) {
        ++visible;
        EXPECT_EQ(fromQ(editor.JvPageControl_Numbers->tabText(i)), c.tab);
        EXPECT_EQ(editor.JvPageControl_Numbers->currentIndex(), i);
      }
    EXPECT_EQ(visible, 1);
    if (std::string(c.tab) == "Item Number") {
      EXPECT_EQ(fromQ(editor.Edit_TestItemNumber->text()), highestItem);
    }
    if (c.kind == LabelKindService) {
      EXPECT_EQ(fromQ(editor.ComboBox_Services->currentText()), "Sofa \"deep\" clean");
    }
    if (c.kind == LabelKindContact) {
      EXPECT_EQ(fromQ(editor.Edit_TestContactNumber->text()),
                std::to_string(countOf("select max(ContactNumber) from contacts")));
    }
    if (c.kind == LabelKindOperator) {
      EXPECT_EQ(fromQ(editor.ComboBox_Operators->itemText(0)), "Alex Morgan");
      EXPECT_EQ(fromQ(editor.ComboBox_Operators->currentText()), "Alex Morgan");
    }
    EXPECT_EQ(fromQ(editor.Edit_TestPrinter->text()), c.printer);
    EXPECT_NE(editor.RichEdit_TagsReference->toPlainText().indexOf("[item_name_line1_18]"), -1);
    editor.reject();
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LabelTemplates, ATestPrintOfANewTemplateSendsTheCodeOnScreenToTheTestPrinter) {
  const int templates = countOf("select count(*) from ItemLabelTemplates");
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindItem, -1));
  EXPECT_EQ(fromQ(editor.windowTitle()), "New Item Label Template");
  EXPECT_EQ(fromQ(editor.DBEdit_ItemLabelTemplateName->text()), "New Item Label Template");
  EXPECT_TRUE(editor.DBCheckBox_PrintOneLabelPerPart->isChecked());
  EXPECT_TRUE(editor.DBMemo_TemplateCode->toPlainText().isEmpty());
  editor.show();
  // The printer is chosen for the test only.
  modals.expect("Form_SelectPrinter", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Select Label Printer");
    auto* names = testsupport::control<QComboBox>(d, "ComboBox_PrinterNames");
    EXPECT_EQ(names->findText("Save as PDF"), -1) << "a label printer is a queue";
    names->setCurrentIndex(names->findText(kTestQueue));
    click(d, "Button_OK");
  });
  click(editor, "Button_ChangeTestPrinter");
  EXPECT_EQ(fromQ(editor.Edit_TestPrinter->text()), kTestQueue);
  // The chosen queue appears only in the editor's own field. The workstation's setting stays
  // empty, so real item labels keep using the default printer.
  EXPECT_EQ(localBarcodePrinters.itemLabelPrinterName, "");
  modals.expect("TForm_EnterItemNumber", [](QDialog& d) {
    static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1002");
    click(d, "SpeedButton_OK");
  });
  click(editor, "Button_ChangeTestItemNumber");
  EXPECT_EQ(fromQ(editor.Edit_TestItemNumber->text()), "1002");
  // The template was never saved, so this text can only reach the printer from the screen.
  editor.DBMemo_TemplateCode->setPlainText("N\nTEST [item_number] of [company_name]\nP1");
  click(editor, "Button_PrintTestLabel");
  const auto labels = received(0, 1);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_TRUE(holds(labels[0], "TEST 1002 of Riverside Service Point")) << labels[0];
  EXPECT_TRUE(boxes.empty());
  click(editor, "Button_Cancel");
  EXPECT_FALSE(editor.wasSaved());
  // The test print and Cancel together must leave no row behind, so the count is the one taken at
  // the start.
  EXPECT_EQ(countOf("select count(*) from ItemLabelTemplates"), templates);
}

TEST_F(LabelTemplates, TheSoldTestLabelGoesThroughTheBatchToTheLocationsPrinter) {
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindSold, 1));
  // Put there to show that it is ignored: the label must come out on the sold queue in spite of
  // it.
  editor.Edit_TestPrinter->setText(kTestQueue);  // not for sold labels
  editor.Edit_TestItemNumber->setText("1001");
  editor.DBMemo_TemplateCode->setPlainText("N\nSOLD [item_number] to [customer_surname]\nP1");
  const size_t testJobs = jobs(kTestQueue);
  click(editor, "Button_PrintTestLabel");
  const auto labels = received(1, 1);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_TRUE(holds(labels[0], "SOLD 1001 to Hollis")) << labels[0];
  // A label that doesn't come can't be waited for, so its absence is checked by the number of jobs
  // CUPS has for the test queue. The label on the sold queue has arrived by then, so the print is
  // over.
  EXPECT_EQ(jobs(kTestQueue), testJobs);
  EXPECT_TRUE(boxes.empty());
  // The stored template is as it was.
  DataSet ds;
  DataModule_SQLServer->RunSelectQuery(ds, "select SoldLabelTemplateCode from SoldLabelTemplates where SoldLabelTemplateId=1");
  EXPECT_EQ(ds.field(0).asString(), kSoldTemplate);
}

TEST_F(LabelTemplates, TestNumbersMustBeWholeNumbersOfExistingContacts) {
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindContact, -1));
  editor.Edit_TestPrinter->setText(kTestQueue);
  const size_t testJobs = jobs(kTestQueue);
  // Both buttons must check the number in two steps: "12a" is not a number at all, while 999 is
  // one but belongs to no contact. Only the second message names the action in its caption. The
  // boxes are cleared for each button, so the counts are 1 and then 2.
  for (const char* button : {"Button_PrintTestLabel", "Button_EditContact"}) {
    SCOPED_TRACE(button);
    boxes.clear();
    editor.Edit_TestContactNumber->setText("12a");
    click(editor, button);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "'12a' is not a valid whole number.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    editor.Edit_TestContactNumber->setText("999");
    click(editor, button);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().caption,
              std::string(button) == "Button_PrintTestLabel" ? "Cannot Print Contact Label" : "Cannot Edit Contact");
    EXPECT_EQ(boxes.last().text, "The specified contact does not exist");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  EXPECT_EQ(jobs(kTestQueue), testJobs);
  // Edit Contact must stop at its message as well and not open the editor for a contact that
  // doesn't exist.
  EXPECT_TRUE(modals.shown().empty());
  // The item number too.
  TForm_LabelTemplateEdit items;
  ASSERT_TRUE(items.setup(LabelKindItem, 1));
  boxes.clear();
  items.Edit_TestItemNumber->setText("12a");
  click(items, "Button_PrintTestLabel");
  click(items, "Button_EditItem");
  // One box from each of the two buttons; neither prints or opens anything for "12a".
  EXPECT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "'12a' is not a valid whole number.");
  EXPECT_EQ(jobs(kTestQueue), testJobs);
}

TEST_F(LabelTemplates, ASavedContactTemplateServesTheNextContactLabel) {
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindContact, -1));
  editor.DBMemo_TemplateCode->setPlainText("N\nMEMBER CARD C-[contact_number]\nP1");
  click(editor, "Button_Save");
  EXPECT_TRUE(editor.wasSaved());
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  // Saving also updates the options in memory. The label object made next reads its template from
  // there, so the new card is printed without a restart or a reload.
  EXPECT_EQ(remoteOptions.ContactLabelTemplate, "N\nMEMBER CARD C-[contact_number]\nP1");
  LabelClass label;
  ASSERT_TRUE(label.printContactLabel(kMember)) << label.getLastError();
  const auto labels = received(2, 1);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_TRUE(holds(labels[0], "MEMBER CARD C-42")) << labels[0];
}

TEST_F(LabelTemplates, SavingANewTemplateGivesItsIdentity) {
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindSold, -1));
  testsupport::typeText(editor, "DBEdit_ItemLabelTemplateName", "Collection sticker");
  editor.DBMemo_TemplateCode->setPlainText("N\nP1");
  // A new template starts with the box ticked, so one click turns it off, and the stored flag is
  // expected to be 0.
  editor.DBCheckBox_PrintOneLabelPerPart->click();
  click(editor, "Button_Save");
  ASSERT_TRUE(editor.wasSaved());
  // The editor was set up with -1. After the save it must hold the key the database gave the row,
  // so that the caller can find the new template.
  EXPECT_EQ(editor.getTemplateId(),
            countOf("select SoldLabelTemplateId from SoldLabelTemplates where SoldLabelTemplateName='Collection sticker'"));
  EXPECT_EQ(countOf("select PrintOneLabelPerPart from SoldLabelTemplates where SoldLabelTemplateName='Collection "
                    "sticker'"),
            0);
  // The manager lists it after the save.
  TForm_LabelTemplateList manager;
  manager.refreshLists();
  // Handles the editor that the New button opens. The list is filled again once that editor
  // closes, which is why "Another" shows up in its place in the alphabet without a call to
  // refreshLists.
  modals.expect("Form_LabelTemplateEdit", [](QDialog& d) {
    testsupport::typeText(d, "DBEdit_ItemLabelTemplateName", "Another");
    click(d, "Button_Save");
  });
  click(manager, "ToolButton_NewSoldLabelTemplate");
  EXPECT_EQ(captions(manager.ListView_SoldLabelTemplates),
            (std::vector<std::string>{"Another", "Collection sticker", "One per part", "Standard sold label (default)"}));
}

TEST_F(LabelTemplates, TheEditorReopensWhereItWasClosed) {
  // Clears the remembered place, so that the values checked below can only come from this test.
  localOptions.labelTemplateEditForm = windowPosition_t();
  {
    TForm_LabelTemplateEdit editor;
    ASSERT_TRUE(editor.setup(LabelKindOperator, -1));
    editor.show();
    editor.move(120, 90);
    editor.resize(700, 500);
    click(editor, "Button_Cancel");
  }
  EXPECT_EQ(localOptions.labelTemplateEditForm.left, 120);
  EXPECT_EQ(localOptions.labelTemplateEditForm.width, 700);
  // A different kind of template opens at the place where the operator editor was cancelled: the
  // position is shared by all kinds and is stored even when nothing is saved.
  TForm_LabelTemplateEdit editor;
  ASSERT_TRUE(editor.setup(LabelKindService, -1));
  editor.show();
  EXPECT_EQ(editor.pos(), QPoint(120, 90));
  EXPECT_EQ(editor.size(), QSize(700, 500));
  // A control can hold the focus only in an active window, and not every display makes a test's
  // window active, so the focus is checked only where it can exist.
  EXPECT_TRUE(editor.DBMemo_TemplateCode->hasFocus() || !editor.isActiveWindow());
}

TEST_F(LabelTemplates, TheGuideLinkOpensTheInstallationsAddress) {
  testsupport::setInstallationSetting(TForm_LabelTemplateEdit::eplGuideSetting, "");
  {
    TForm_LabelTemplateEdit editor;
    EXPECT_FALSE(editor.Label_EPLManualLink->isEnabled());
    EXPECT_EQ(fromQ(editor.Label_EPLManualLink->toolTip()), "No guide address is set");
  }
  // Only a web address is handed to the desktop: any other scheme leaves the link disabled and
  // opens nothing.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "smb://server/share/guide.pdf",
                              "/usr/share/doc/guide.pdf", "http://"}) {
    SCOPED_TRACE(address);
    testsupport::setInstallationSetting(TForm_LabelTemplateEdit::eplGuideSetting, address);
    TForm_LabelTemplateEdit editor;
    EXPECT_FALSE(editor.Label_EPLManualLink->isEnabled());
    EXPECT_EQ(fromQ(editor.Label_EPLManualLink->toolTip()),
              std::string("The guide address is not a web address: ") + address);
    // The recorder also listens for file, javascript and smb, so an attempt to open one of these
    // would be noticed. The signal is sent directly because the disabled label wouldn't react to a
    // click.
    testsupport::LinkRecorder links({"http", "https", "file", "javascript", "smb"});
    emit editor.Label_EPLManualLink->linkActivated("guide");
    EXPECT_TRUE(links.links.empty());
  }
  testsupport::setInstallationSetting(TForm_LabelTemplateEdit::eplGuideSetting, "https://example.org/epl2-guide.pdf");
  TForm_LabelTemplateEdit editor;
  EXPECT_TRUE(editor.Label_EPLManualLink->isEnabled());
  EXPECT_EQ(fromQ(editor.Label_EPLManualLink->text()),
            "<a href=\"guide\">Link to Zebra Printers EPL Programmer's Guide</a>");
  testsupport::LinkRecorder links;
  // The link itself says only "guide"; the address that is opened comes from the setting.
  emit editor.Label_EPLManualLink->linkActivated("guide");
  EXPECT_EQ(links.links, std::vector<std::string>{"https://example.org/epl2-guide.pdf"});
  EXPECT_EQ(fromQ(editor.Label_EPLManualLink->toolTip()), "https://example.org/epl2-guide.pdf");
  // Empties the setting again, so that later tests start without an address.
  testsupport::setInstallationSetting(TForm_LabelTemplateEdit::eplGuideSetting, "");
}

TEST_F(LabelTemplates, TheTestSubjectsOpenInTheirEditors) {
  TForm_LabelTemplateEdit items;
  ASSERT_TRUE(items.setup(LabelKindItem, 1));
  items.Edit_TestItemNumber->setText("1001");
  std::string itemCaption;
  modals.expect("TForm_EditItem", [&itemCaption](QDialog& d) {
    itemCaption = fromQ(testsupport::control<QLineEdit>(d, "DBEdit_ItemName")->text());
  });
  click(items, "Button_EditItem");
  EXPECT_EQ(itemCaption, "Large oak table");
  // A number of no item does nothing.
  items.Edit_TestItemNumber->setText("5555");
  // No dialog is registered for this click and none may open. That nothing was reported either is
  // seen in the empty list of boxes further down.
  click(items, "Button_EditItem");

  TForm_LabelTemplateEdit contacts;
  ASSERT_TRUE(contacts.setup(LabelKindContact, -1));
  contacts.Edit_TestContactNumber->setText("42");
  bool contactOpened = false;
  modals.expect("TForm_ContactEdit", [&contactOpened](QDialog&) { contactOpened = true; });
  click(contacts, "Button_EditContact");
  EXPECT_TRUE(contactOpened);

  TForm_LabelTemplateEdit operators;
  ASSERT_TRUE(operators.setup(LabelKindOperator, -1));
  operators.ComboBox_Operators->setCurrentIndex(operators.ComboBox_Operators->findText("Sam Patel"));
  std::string operatorName;
  modals.expect("TForm_Operator_Edit", [&operatorName](QDialog& d) {
    operatorName = fromQ(testsupport::control<QLineEdit>(d, "DBEdit_OperatorName")->text());
  });
  click(operators, "Button_EditOperator");
  EXPECT_EQ(operatorName, "Sam Patel");

  TForm_LabelTemplateEdit services;
  ASSERT_TRUE(services.setup(LabelKindService, -1));
  std::string serviceName;
  modals.expect("TForm_ServiceEdit", [&serviceName](QDialog& d) {
    serviceName = fromQ(testsupport::control<QLineEdit>(d, "DBEdit_ServiceName")->text());
  });
  click(services, "Button_EditService");
  EXPECT_EQ(serviceName, "Sofa \"deep\" clean");
  // Every registered dialog must have opened; a button that did nothing would leave its step
  // pending.
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;

  // Without a registered operator editor, Edit Operator is disabled.
  TForm_LabelTemplateEdit::setOperatorEditorOpener({});
  TForm_LabelTemplateEdit without;
  ASSERT_TRUE(without.setup(LabelKindOperator, -1));
  EXPECT_FALSE(without.Button_EditOperator->isEnabled());
  connectSeams();
}

}  // namespace
