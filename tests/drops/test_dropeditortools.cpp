// The drop editor's item tools on the demo database, through the real item dialogs: the status
// change, the three batch tools (one transaction, none while a dialog is open), item labels
// through the private CUPS scheduler and failing ones on the in-memory spool, sold labels in
// list order, select all, the column chooser, bulk creation, the history refusal and the menu
// short cuts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropeditor.h"
#include "drops/drophistory.h"
#include "drops/dropsfixture.h"
#include "items/bulkcreateitems.h"
#include "items/itemsstatuschange.h"
#include "ui/pickers.h"
#include "platform/memoryspool.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "ui/fieldchooser.h"
#include "ui/fieldlist.h"
#include "ui/messageslist.h"

namespace {

using dropsTest::count;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;
using testsupport::ModalDriver;
using testsupport::typeText;
using Texts = std::vector<std::string>;

// Fixture for the tools on the editor's item list. A test selects rows, clicks a tool button and
// lets a ModalDriver operate the dialogs that follow, then compares the list on screen, the
// editor's items and the database, which must agree.
class DropToolsTest : public dropsTest::DropsUiTest {
 protected:
  // The editor is destroyed while what the base class set up still exists.
  void TearDown() override {
    editor.reset();
    DropsUiTest::TearDown();
  }
  // The reprint offer is off, so no question about sold labels can come between a tool and its
  // dialog.
  TForm_EditDrop& open(int dropId, int addressId = -1) {
    editor = std::make_unique<TForm_EditDrop>();
    editor->loadDrop(dropId, addressId, false);
    return *editor;
  }
  // Drop 107 collecting five items, numbers 1000 to 1004 (ids 2 to 6).
  TForm_EditDrop& fiveItemDrop() {
    // The links must be in the database before the editor loads the drop. Row r then shows item r
    // + 2 with number 1000 + r: row 3 is item 5, number 1003.
    for (int item = 2; item <= 6; ++item)
      exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (107, " + std::to_string(item) + ", 0)");
    return open(107);
  }
  // Replaces the selection. The order of the given rows carries no meaning, and each of them must
  // exist.
  void select(std::initializer_list<int> rows) {
    editor->ListView_Items->clearSelection();
    for (int r : rows) editor->ListView_Items->topLevelItem(r)->setSelected(true);
  }
  // Looks the column up by its caption because the column chooser can change which columns are
  // shown and so their positions. An unknown caption fails the test and gives an empty list.
  Texts column(const std::string& caption) const {
    QTreeWidget* list = editor->ListView_Items;
    for (int c = 0; c < list->columnCount(); ++c)
      if (fromQ(list->headerItem()->text(c)) == caption) return testsupport::columnTexts(list, c);
    ADD_FAILURE() << "no column " << caption;
    return {};
  }
  Texts headers() const {
    Texts out;
    for (int c = 0; c < editor->ListView_Items->columnCount(); ++c)
      out.push_back(fromQ(editor->ListView_Items->headerItem()->text(c)));
    return out;
  }
  // The sold label marks in list order, taken from the editor's items because they are not read
  // from a column.
  std::vector<bool> marks() const {
    std::vector<bool> out;
    for (const dropEditorItemEntry_t& e : editor->items) out.push_back(e.soldLabelChanged);
    return out;
  }
  // The id that links item and batch, for comparing items with each other or with NoBatchId. The
  // list shows the batch's number instead, which batchNumberOf() gives.
  static int batchOf(int itemId) {
    return number("select fkBatchId from items where ItemId=" + std::to_string(itemId));
  }
  static std::string batchNumberOf(int itemId) {
    return std::to_string(
        number("select BatchNumber from batches where BatchId=(select fkBatchId from items where ItemId=" +
               std::to_string(itemId) + ")"));
  }
  std::unique_ptr<TForm_EditDrop> editor;
};

// ---- status and properties ----

TEST_F(DropToolsTest, TheStatusChangeMarksOnlyTheRowsWhoseLabelShowsTheChange) {
  exec("update items set fkItemStatusId=3 where ItemId in (3, 4)");
  fiveItemDrop();
  // A mark set before the tool runs, on a row that won't be selected: the tool must leave it
  // standing.
  editor->items[4].soldLabelChanged = true;

  // Without a selection it is refused.
  editor->ListView_Items->clearSelection();
  // Without a selection the tool answers with an error box and opens no dialog; none is expected
  // here.
  click(*editor, "ToolButton_ChangeStatus");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Selected");
  EXPECT_EQ(boxes->last().text,
            "Cannot change status because no items are selected.  Please select one or more items in the list and "
            "try again");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  // Items 2 (already in stock) and 3 to "In stock".
  boxes->clear();
  // Row 0 already has the status about to be chosen, row 1 has another, so one tool run covers
  // both outcomes.
  select({0, 1});
  {
    ModalDriver driver;
    driver.expect("TForm_ItemsStatusChange", [](QDialog& d) {
      auto& dialog = static_cast<TForm_ItemsStatusChange&>(d);
      EXPECT_EQ(dialog.RzListView_ItemsList->topLevelItemCount(), 2);
      dialog.CheckBox_ChangeStatus->setChecked(true);
      QComboBox* box = dialog.Frame_StatusPicker1->ComboBox_Status;
      // Steps through the box until the picker reports status 1, which avoids relying on its
      // position. The count ends the loop if no entry matches.
      for (int i = 0; i < box->count() && dialog.Frame_StatusPicker1->getSelectedStatusId() != 1; ++i)
        box->setCurrentIndex(i);
      click(d, "Button_OK");
    });
    click(*editor, "ToolButton_ChangeStatus");
  }
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  EXPECT_EQ(count("items", "ItemId in (2, 3) and fkItemStatusId=1"), 2);
  // Row 0 was selected but its status stayed the same, so it gets no mark; row 1 went from 3 to 1
  // and does. Row 4 keeps its earlier mark.
  EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false, true}));
  EXPECT_EQ(column("Item Status")[1], "In stock");
  EXPECT_EQ(column("Item Status")[2], "Refunded") << "not selected, not changed";
}

TEST_F(DropToolsTest, TheStatusChangeNeedsTheBulkEditRight) {
  loginAs(5, {OperatorRight::AllowBulkEditItemProperties});
  fiveItemDrop();
  select({0});
  ModalDriver driver;
  // Two dialogs come in this order: the denial, which is cancelled, and then a message. The status
  // dialog is not among them, so the tool goes no further.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  click(*editor, "ToolButton_ChangeStatus");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes->empty());
}

// ---- batches ----

TEST_F(DropToolsTest, BatchesAreWrittenAfterTheirDialogInOneTransaction) {
  fiveItemDrop();
  select({0, 1});
  // Starts at -1 so that a dialog that never appears cannot pass for a depth of 0.
  int depthInDialog = -1;
  {
    ModalDriver driver;
    driver.expect("TForm_BatchEdit", [&](QDialog& d) {
      depthInDialog = DataModule_SQLServer->transactionDepth();
      click(d, "Button_Save");
    });
    click(*editor, "ToolButton_CreateBatchFromItems");
  }
  EXPECT_EQ(depthInDialog, 0) << "no transaction is open while the dialog is shown";
  // The number comes from the database, as saving the dialog created the batch. The list must show
  // the same one in both selected rows.
  const std::string batch = batchNumberOf(2);
  EXPECT_EQ(batchOf(2), batchOf(3));
  // Item 1003 is in the demo batch 2.
  EXPECT_EQ(column("Batch"), (Texts{batch, batch, "-", "2", "-"}));

  // The number dialog cancelled, or a number of no batch: nothing changes.
  select({2});
  {
    ModalDriver driver;
    // The two expectations are used up in turn, one for each click below.
    driver.expect("TForm_EnterBatchNumber", [](QDialog& d) { click(d, "Button_Cancel"); });
    driver.expect("TForm_EnterBatchNumber", [this](QDialog& d) {
      typeText(d, "Edit_BatchNumber", "987654");
      // The message box appears while OK is being handled, so its answer is set first. The dialog
      // stays open after it and has to be cancelled separately.
      boxes->defaultAnswer = MsgOk;
      click(d, "Button_OK");
      EXPECT_EQ(boxes->last().caption, "Batch Number Not Found");
      click(d, "Button_Cancel");
    });
    click(*editor, "ToolButton_AddItemsToExistingBatch");
    click(*editor, "ToolButton_AddItemsToExistingBatch");
  }
  EXPECT_EQ(batchOf(4), remoteOptions.NoBatchId);
  EXPECT_EQ(column("Batch")[2], "-");

  // A statement refused at the second item: neither item nor row changes.
  boxes->clear();
  select({2, 4});
  // Rows 2 and 4 are items 4 and 6, so the refusal comes at the second item, when the first has
  // already been updated.
  db->refuseStatementsWhen("items", "UPDATE", "OLD.\"ItemId\" = 6");
  {
    ModalDriver driver;
    driver.expect("TForm_EnterBatchNumber", [&](QDialog& d) {
      typeText(d, "Edit_BatchNumber", batch);
      click(d, "Button_OK");
    });
    click(*editor, "ToolButton_AddItemsToExistingBatch");
  }
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Change Batch");
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  // The update of item 4 went through by itself and was undone together with the refused one. The
  // rows below still show the old batches, so the list is not ahead of the database.
  EXPECT_EQ(batchOf(4), remoteOptions.NoBatchId);
  EXPECT_EQ(column("Batch"), (Texts{batch, batch, "-", "2", "-"}));
  // With the trigger gone, the same rows and the same number succeed, which shows that the refusal
  // alone stood in the way.
  db->dropTrigger("items", "test_refuse_when_items_UPDATE");

  {
    ModalDriver driver;
    driver.expect("TForm_EnterBatchNumber", [&](QDialog& d) {
      typeText(d, "Edit_BatchNumber", batch);
      click(d, "Button_OK");
    });
    click(*editor, "ToolButton_AddItemsToExistingBatch");
  }
  EXPECT_EQ(batchOf(6), batchOf(2));
  EXPECT_EQ(column("Batch"), (Texts{batch, batch, batch, "2", batch}));

  // Out of the batch: "-".
  select({0, 3});
  // The two rows belong to different batches, the new one and the demo batch 2, and one click
  // takes both items out. Items 3 and 4 keep their shared batch.
  click(*editor, "ToolButton_RemoveItemsFromBatch");
  EXPECT_EQ(column("Batch"), (Texts{"-", batch, batch, "-", batch}));
  EXPECT_EQ(batchOf(2), remoteOptions.NoBatchId);
  EXPECT_EQ(batchOf(5), remoteOptions.NoBatchId);
  EXPECT_EQ(batchOf(3), batchOf(4));

  // Without a selection the batch tools do nothing.
  editor->ListView_Items->clearSelection();
  for (const char* tool : {"ToolButton_CreateBatchFromItems", "ToolButton_AddItemsToExistingBatch",
                           "ToolButton_RemoveItemsFromBatch"})
    click(*editor, tool);
  EXPECT_EQ(column("Batch"), (Texts{"-", batch, batch, "-", batch}));
}

// ---- labels ----

class DropEditorLabelsTest : public DropToolsTest {
 protected:
  void SetUp() override {
    DropToolsTest::SetUp();
    // Starts from a default object, so printer names set by other tests don't reach these.
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.defaultBarcodePrinterName = "Labels";
    localBarcodePrinters.soldLabelPrinterName = "Labels";
    localBarcodePrinters.remoteSoldLabelPrinterName = "Labels";
    exec("update ItemLocations set localSoldLabels=1");
  }
};

TEST_F(DropEditorLabelsTest, ItemAndSoldLabelsPrintForTheSelectedRowsInListOrder) {
  // The listener is created first because the queue needs its port. Jobs take the real way through
  // CUPS and end up here as raw bytes.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Labels", printer.port());
  fiveItemDrop();
  // Selected from the bottom up, yet 1001 prints before 1003: the list's order counts, not the
  // order of selection.
  select({3, 1});
  click(*editor, "ToolButton_PrintBarcodeLabel");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  // CUPS delivers in the background, so the test waits for the jobs. The figure is a total since
  // the listener began, which is why the second wait asks for 4 and looks at jobs 2 and 3.
  auto jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[0].find("1001"), std::string::npos);
  EXPECT_NE(jobs[1].find("1003"), std::string::npos);

  // Sold labels of the invoiced deliveries of drop 104, in list order.
  exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 4, 80)");
  exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 8, 5)");
  open(104);
  // The expected order is taken from the list itself, so the check doesn't assume how drop 104
  // sorts its two items.
  const Texts numbers = column("Item");
  ASSERT_EQ(numbers.size(), 2u);
  select({0, 1});
  click(*editor, "ToolButton_PrintSoldLabels");
  jobs = printer.waitForJobs(4);
  ASSERT_EQ(jobs.size(), 4u);
  EXPECT_NE(jobs[2].find(numbers[0]), std::string::npos);
  EXPECT_NE(jobs[3].find(numbers[1]), std::string::npos);

  // Without a selection nothing prints.
  editor->ListView_Items->clearSelection();
  click(*editor, "ToolButton_PrintSoldLabels");
  click(*editor, "ToolButton_PrintBarcodeLabel");
  EXPECT_EQ(printer.received().size(), 4u);
}

TEST_F(DropEditorLabelsTest, FailedItemLabelsAreListedTogether) {
  rawspool::MemorySpool spool{{"Labels"}};
  // The queue exists but refuses what is sent to it, so the failure comes at printing and not from
  // an unknown printer name.
  spool.rejectJobs("Labels");
  fiveItemDrop();
  select({0, 2, 4});
  std::string title, text;
  ModalDriver driver;
  driver.expect("TForm_MessagesList", [&](QDialog& d) {
    auto& list = static_cast<TForm_MessagesList&>(d);
    title = fromQ(d.windowTitle());
    text = fromQ(list.Memo_Messages->toPlainText());
    // One message per selected row: a failed label doesn't stop the next, and the errors are shown
    // together in one dialog instead of a box for each.
    EXPECT_EQ(list.getMessageCount(), 3);
    click(d, "SpeedButton_OK");
  });
  click(*editor, "ToolButton_PrintBarcodeLabel");
  EXPECT_EQ(title, "Label Printing Error");
  EXPECT_FALSE(text.empty());
  EXPECT_TRUE(boxes->empty());
}

// ---- the list ----

TEST_F(DropToolsTest, SelectAllAndTheColumnChooser) {
  fiveItemDrop();
  select({1});
  click(*editor, "ToolButton_SelectAll");
  EXPECT_EQ(editor->ListView_Items->selectedItems().size(), 5);

  ModalDriver driver;
  driver.expect("TForm_FieldChooser", [](QDialog& d) {
    auto& chooser = static_cast<TForm_FieldChooser&>(d);
    // With the first shown field taken away, "Item" moves to the front, which is what the header
    // check looks for.
    chooser.ListBox_ShowFields->setCurrentRow(0);  // "Action"
    click(d, "Button_Remove");
    click(d, "Button_OK");
  });
  click(*editor, "ToolButton_FieldChooser");
  const Texts shown = headers();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "Item") << "applied at once";
  EXPECT_EQ(column("Item").size(), 5u);

  // The choice reaches the settings when the editor closes.
  editor->reject();
  // A copy keeps the editor's settings key but is then loaded from the store, so the check sees
  // what was written and not what the editor holds in memory.
  FieldList stored = editor->itemColumns;
  stored.loadFromRegistry();
  EXPECT_EQ(stored.getShownFields().front().fieldId, 2);
  // The defaults again, for the other tests.
  FieldList defaults;
  defaults.setRegistryKey(fieldListKeyPath(fieldListSets::dropEditorItems));
  // The settings outlast this test, so twelve fields are written back in the order of their ids.
  // Field 11 alone gets false.
  for (int id = 1; id <= 12; ++id) defaults.addField("f", id != 11, 10, id);
  defaults.saveToRegistry();
}

// ---- bulk creation ----

TEST_F(DropToolsTest, BulkCreationMakesOneItemPerUnitAndStopsAtTheFirstFailure) {
  // A new drop without an address: nothing opens, nothing is said.
  open(-1, -1);
  // No dialog is expected, so one opening here would not be answered by a driver.
  click(*editor, "ToolButton_BulkCreateItems");
  EXPECT_TRUE(boxes->empty());
  EXPECT_TRUE(editor->items.empty());

  open(104);
  const int itemsBefore = count("items", "1=1");
  // Each click on the add button stands for one unit, so units is also the number of items to be
  // created.
  auto fill = [](QDialog& d, int units) {
    auto& dialog = static_cast<TForm_BulkCreateItems&>(d);
    dialog.ComboBox_Categories->setCurrentIndex(dialog.ComboBox_Categories->findText("Electrical"));
    testsupport::selectLineNamed(dialog.ListView_ItemTypes, "Washing machine");
    for (int i = 0; i < units; ++i) click(d, "Button_AddItemToList");
    click(d, "Button_CreateItems");
  };
  {
    ModalDriver driver;
    driver.expect("TForm_BulkCreateItems", [&](QDialog& d) { fill(d, 3); });
    click(*editor, "ToolButton_BulkCreateItems");
  }
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  EXPECT_EQ(count("items", "1=1"), itemsBefore + 3);
  ASSERT_EQ(editor->items.size(), 5u);
  // The new rows are appended after the two the drop already had. They come in as collections
  // without a label mark.
  for (size_t i = 2; i < 5; ++i) {
    const dropEditorItemEntry_t& e = editor->items[i];
    EXPECT_EQ(e.itemName, "Washing machine");
    EXPECT_FALSE(e.delivery);
    EXPECT_FALSE(e.soldLabelChanged);
    // One unit each: the type's own weight, no "3x " in the name.
    EXPECT_EQ(number("select ItemWeight from items where ItemId=" + std::to_string(e.itemId)),
              number("select weight from weights where WeightDescription='Washing machine'"));
    EXPECT_EQ(number("select fkSupplierAddressId from items where ItemId=" + std::to_string(e.itemId)), 6);
  }
  EXPECT_EQ(fromQ(editor->Label_DropsCount->text()), "5 item(s) in drop");
  EXPECT_TRUE(editor->ListView_Items->topLevelItem(4)->isSelected()) << "the last row selected";

  // The second of three refused: the first stays, in the database and in the list.
  const int next = number("select max(ItemNumber) from items") + 2;
  db->refuseStatementsWhen("items", "INSERT", "NEW.\"ItemNumber\" = " + std::to_string(next));
  boxes->defaultAnswer = MsgOk;
  {
    ModalDriver driver;
    driver.expect("TForm_BulkCreateItems", [&](QDialog& d) { fill(d, 3); });
    click(*editor, "ToolButton_BulkCreateItems");
  }
  // Three items from the first run and one from the second. Each item stands by itself: the
  // refusal doesn't undo the one before it, and the third is not created.
  EXPECT_EQ(count("items", "1=1"), itemsBefore + 4);
  EXPECT_EQ(editor->items.size(), 6u);
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->objectName() == "Form_Progress" && w->isVisible()) << "the progress window is gone";
}

// ---- history ----

TEST_F(DropToolsTest, TheHistoryOfASavedDropOpensAndOfANewDropIsRefused) {
  // Has an address but was never saved, so there is no drop id to show a history for.
  open(-1, 6);
  click(*editor, "ToolButton_DropHistory");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No History");
  EXPECT_EQ(boxes->last().text, "Cannot view history for unsaved new drop");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  // Puts at least one row into the history of drop 104, whatever the demo data holds, so the count
  // checked in the dialog cannot be 0.
  exec("insert into Log_DropHistory (fkDropId, EventType, EventData, EditedDate) values (104, 'Changed drop van', "
       "'Changed drop van to White van', '2025-01-01')");
  open(104);
  ModalDriver driver;
  driver.expect("Form_DropHistory", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "History for drop ident 104");
    EXPECT_GE(static_cast<TForm_DropHistory&>(d).ListView_History->topLevelItemCount(), 1);
    d.reject();
  });
  click(*editor, "ToolButton_DropHistory");
}

TEST_F(DropToolsTest, TheListExportWritesTheRowsAsShown) {
  localOptions.openCSV = false;
  QTemporaryDir dir;
  const QString path = dir.filePath("items.csv");
  open(104);
  ModalDriver driver;
  driver.expect("SaveDialog_ExportCSV", [path](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Export List to CSV");
    // This is the object name of the line edit inside Qt's own file dialog, so the lookup depends
    // on that dialog being used rather than the platform's.
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  click(*editor, "ToolButton_ExportCSV");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The line break at the end of the file would give an empty last piece, which is skipped. Three
  // lines remain: the header and the two items of drop 104.
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].startsWith("\"Action\",\"Item\",\"Batch\"")) << fromQ(lines[0]);
  const Texts numbers = column("Item");
  EXPECT_TRUE(lines[1].startsWith(toQ("\"Delivery\",\"" + numbers[0] + "\""))) << fromQ(lines[1]);
  EXPECT_TRUE(lines[2].startsWith(toQ("\"Delivery\",\"" + numbers[1] + "\""))) << fromQ(lines[2]);
}

// ---- the menu ----

TEST_F(DropToolsTest, TheMenuShortCutsDoWhatTheirButtonsDo) {
  fiveItemDrop();
  editor->show();
  // Key sequences are tried against shortcuts in the active window, so the editor must be shown
  // and active first. The ASSERT leaves just the lambda, not the whole test.
  auto activate = [this] {
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
  };
  activate();
  editor->ListView_Items->setFocus();
  select({0});
  // NoUpdate moves the current row without touching the selection made in the line before.
  editor->ListView_Items->setCurrentItem(editor->ListView_Items->topLevelItem(0), 0,
                                         QItemSelectionModel::NoUpdate);

  struct Key {
    QKeySequence keys;
    const char* dialog;  // the dialog the key opens, null for none
  };
  const Key keys[] = {
      {QKeySequence(Qt::Key_F2), "TForm_ItemTypePicker"},
      {QKeySequence(Qt::Key_F3), "TForm_ItemTypePicker"},
      {QKeySequence(Qt::Key_F4), "TForm_EnterItemNumber"},
      {QKeySequence(Qt::CTRL | Qt::Key_E), "TForm_EditItem"},
      {QKeySequence(Qt::CTRL | Qt::Key_D), "TForm_Item_Duplicate"},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.keys.toString().toStdString());
    // Again for each key, because the dialog opened by the previous one took the activation away
    // from the editor.
    activate();
    ModalDriver driver;
    driver.expect(k.dialog, [](QDialog& d) { d.reject(); });
    QTest::keySequence(editor.get(), k.keys);
    EXPECT_EQ(driver.pending(), 0u);
  }

  activate();
  // Row 0 was a collection and becomes a delivery, the state in which its sold label is printed
  // further down.
  QTest::keySequence(editor.get(), QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_TRUE(editor->items[0].delivery);

  QTest::keySequence(editor.get(), QKeySequence(Qt::CTRL | Qt::Key_A));
  EXPECT_EQ(editor->ListView_Items->selectedItems().size(), 5);

  // Ctrl+P and Ctrl+S print, on the in-memory spool.
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  localBarcodePrinters.soldLabelPrinterName = "Labels";
  exec("update ItemLocations set localSoldLabels=1");
  // The sold label needs an invoiced item: item 2 is row 0, the one toggled to a delivery above.
  exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 2, 80)");
  rawspool::MemorySpool spool{{"Labels"}};
  // Ctrl+A has left all five rows selected; with one row the job counts below are exact.
  select({0});
  QTest::keySequence(editor.get(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(spool.jobs().size(), 1u);
  QTest::keySequence(editor.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
  // The spool keeps its jobs, so this is the item label from before plus one sold label.
  EXPECT_EQ(spool.jobs().size(), 2u);
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  for (QAction* a : {editor->PrintItemLabel1, editor->PrintSoldLabel1, editor->SelectAll1}) EXPECT_TRUE(a->isEnabled());
  editor->hide();
}

}  // namespace
