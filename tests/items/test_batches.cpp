// Batches on the demo database (batch 1 is the default batch, demo batches 2 and 3 hold the
// numbers 1 and 2): creation with the notes editor, deletion with its refusals, moving items.
#include <QPlainTextEdit>

#include "items/batches.h"
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/sections.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

// Runs the batch functions directly against the demo database and judges them by the rows left
// behind, the message boxes and the activity log. Dialogs open inside the calls under test, so
// each test queues its ModalDriver handlers first, in the order the dialogs will appear. Batch ids
// and batch numbers differ throughout: the functions take ids, while the titles and log lines show
// numbers.
class BatchesTest : public ItemsTest {};

TEST_F(BatchesTest, NumbersAndLookups) {
  EXPECT_EQ(formatBatchNumber(0), "-");
  EXPECT_EQ(formatBatchNumber(12), "12");
  EXPECT_EQ(getBatchNumber(3), 2);
  // An id with no batch gives -1 rather than an error.
  EXPECT_EQ(getBatchNumber(99), -1);
}

TEST_F(BatchesTest, CreatingWithTheEditor) {
  // Taken before the cancelled creation, which must leave the table with as many batches as it
  // had, although the editor already showed number 3.
  const int batches = count("batches", "1=1");
  {
    ModalDriver driver;
    driver.expect("TForm_BatchEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Batch Number 3");
      testsupport::click(d, "Button_Cancel");
    });
    EXPECT_EQ(createBatch(true), -1);
  }
  EXPECT_EQ(count("batches", "1=1"), batches);
  EXPECT_TRUE(activityLines().empty());

  // Another workstation's batch took number 3 meanwhile; the new one is still found by its id.
  exec("insert into batches (BatchNumber, system, BatchNotes) values (3, 0, 'elsewhere')");
  int id = -1;
  {
    ModalDriver driver;
    driver.expect("TForm_BatchEdit", [](QDialog& d) {
      auto* memo = testsupport::control<QPlainTextEdit>(d, "DBMemo1");
      memo->setPlainText("Shed clearance");
      testsupport::click(d, "Button_Save");
    });
    id = createBatch(true);
  }
  ASSERT_GT(id, 3);
  // Numbers 1 to 3 are in use once the other batch is inserted, so this one gets 4.
  EXPECT_EQ(getBatchNumber(id), 4);
  EXPECT_EQ(number("select count(*) from batches where BatchId=" + std::to_string(id) +
                   " and BatchNotes='Shed clearance'"),
            1);
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Created batch 4"});

  // Without the editor: made, not logged.
  const int plain = createBatch(false);
  EXPECT_EQ(getBatchNumber(plain), 5);
  // Still the one line from the batch made with the editor.
  EXPECT_EQ(activityLines().size(), 1u);
}

TEST_F(BatchesTest, NotesTypedAndCancelledAreNotStored) {
  TForm_BatchEdit editor;
  editor.loadBatch(2);
  EXPECT_EQ(fromQ(editor.windowTitle()), "Batch Number 1");
  EXPECT_EQ(fromQ(editor.DBMemo1->toPlainText()), "House clearance, Mill Lane");
  editor.DBMemo1->setPlainText("Changed my mind");
  testsupport::click(editor, "Button_Cancel");
  EXPECT_FALSE(editor.wasSaved());
  EXPECT_EQ(count("batches", "BatchId=2 and BatchNotes='House clearance, Mill Lane'"), 1);
}

TEST_F(BatchesTest, ARefusedSaveSaysWhyAndKeepsTheEditorOpen) {
  // Makes the update behind Save fail, so that the editor has to report it and the old notes have
  // to survive.
  db->refuseStatements("batches", "UPDATE");
  TForm_BatchEdit editor;
  editor.loadBatch(2);
  editor.DBMemo1->setPlainText("Refused notes");
  testsupport::click(editor, "Button_Save");
  EXPECT_FALSE(editor.wasSaved());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Save Batch");
  // rfind from position 0 tests only how the text begins; whatever follows the blank line is left
  // open.
  EXPECT_EQ(boxes->last().text.rfind("The batch notes could not be saved.\n\n", 0), 0u) << boxes->last().text;
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(count("batches", "BatchId=2 and BatchNotes='House clearance, Mill Lane'"), 1);
}

TEST_F(BatchesTest, TheDefaultAndSystemBatchesAreRefused) {
  // Answers the confirmation that the second argument asks for. The refusal comes after that
  // question, hence two boxes, the question first.
  boxes->answerNext(MsgYes);
  EXPECT_FALSE(deleteBatch(1, true, true));
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[0].caption, "Delete Batch");
  EXPECT_EQ(boxes->boxes()[1].caption, "Cannot Delete Default Batch");
  EXPECT_EQ(boxes->boxes()[1].icon, MsgIcon::Error);

  exec("update batches set system=1 where BatchId=3");
  boxes->clear();
  // With no confirmation asked for, the refusal is the only box.
  EXPECT_FALSE(deleteBatch(3, false, false));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete System Batch");
  EXPECT_EQ(count("batches", "BatchId=3"), 1);
  // The refusal must come before any item is touched, so the batch still has its item.
  EXPECT_EQ(count("items", "fkBatchId=3"), 1);
  EXPECT_TRUE(activityLines().empty());
}

TEST_F(BatchesTest, AnOverrideRefusedAtTheSecondItemStopsTheBatch) {
  // Batch 2 (number 1) holds demo items 2 and 3; a third joins it.
  addItemToBatch(2, 4);
  ASSERT_EQ(count("items", "fkBatchId=2"), 3);
  const std::string manager = addOperator("8100", 5);
  // The operator lacks only the right to delete items, so each deletion needs the manager's number
  // as an override.
  loginAs(1, {OperatorRight::AllowDeleteItems});
  auto overrideBy = [](const std::string& number) {
    // The number is captured by value because the handler runs later, when the dialog opens.
    return [number](QDialog& d) {
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText(number);
      testsupport::click(d, "SpeedButton_Login");
    };
  };
  {
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", overrideBy(manager));  // the batch
    driver.expect("TForm_OperatorDenied", overrideBy(manager));  // its first item
    // An override covers one deletion only, so the second item asks again; cancelling brings up
    // the denial message and ends the run.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
    EXPECT_FALSE(deleteBatch(2, false, true));
    EXPECT_EQ(driver.pending(), 0u);
  }
  // What was deleted before the refusal stays deleted: one of the three items is gone, two remain,
  // and the batch is kept to hold them.
  EXPECT_FALSE(itemIdExists(2));
  EXPECT_EQ(count("items", "fkBatchId=2"), 2);
  EXPECT_EQ(count("batches", "BatchId=2"), 1);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Batch");
  EXPECT_EQ(activityLines(), std::vector<std::string>{"Deleted item number 1000"});

  // With the right held, the rest goes, then the batch.
  ASSERT_TRUE(currentOperator.login(manager));
  EXPECT_TRUE(deleteBatch(2, false, true));
  EXPECT_EQ(count("items", "fkBatchId=2"), 0);
  EXPECT_EQ(count("batches", "BatchId=2"), 0);
  // activityLines() sorts its lines, so the batch comes first here although it was deleted last.
  // Item 1000 is from the earlier, stopped run.
  EXPECT_EQ(activityLines(), (std::vector<std::string>{"Deleted batch number 1", "Deleted item number 1000",
                                                       "Deleted item number 1001", "Deleted item number 1002"}));
}

TEST_F(BatchesTest, MovingItemsInAndOut) {
  addItemToBatch(3, remoteOptions.NoItemId);
  EXPECT_EQ(number("select fkBatchId from items where ItemId=1"), 1) << "the placeholder item stays put";
  addItemToBatch(3, 8);
  EXPECT_EQ(number("select fkBatchId from items where ItemId=8"), 3);
  removeItemFromBatch(8);
  // Taking an item out does not clear the field but points it at the organisation's "no batch"
  // row.
  EXPECT_EQ(number("select fkBatchId from items where ItemId=8"), remoteOptions.NoBatchId);
}

}  // namespace

namespace {

TEST(ItemsSection, EveryLogInForgetsTheItemLastCreated) {
  // The program entry registers the sections (the test main connects its seams).
  setLastCreatedItemId(1234);
  // Without this flag the test would pass over the loop unnoticed if no items section were
  // registered.
  bool found = false;
  for (const auto& section : makeRegisteredSections()) {
    if (section->tabName() != "TabSheet_Items") continue;
    found = true;
    section->clearLastCreated();
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(getLastCreatedItemId(), -1);
}

}  // namespace
