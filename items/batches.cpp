/*
 * Creates, deletes and fills batches with direct SQL, and edits a batch's notes through a
 * RecordEditor. createBatch writes the row first and then opens the editor on it, so giving up the
 * editor means deleting the row again. deleteBatch makes its refusals before it touches anything,
 * then deletes the items and lastly the batch row. An item belongs to a batch through its
 * fkBatchId, so leaving a batch is an update to the default batch's id. The editor holds its
 * record from loadBatch until done.
 */
#include "items/batches.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <vector>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/dataset.h"
#include "database/recordeditor.h"
#include "items/items.h"
#include "items/itemsdb.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace {

// Removes a batch that was just made and never used; a refusal is shown.
void removeNewBatch(int batchId) {
  // The error is caught here so that createBatch still returns -1; the unused batch row then stays
  // in the table.
  try {
    DataModule_SQLServer->RunExecQuery("DELETE FROM batches WHERE BatchId=" + std::to_string(batchId));
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Delete Batch", std::string("The new batch could not be removed again.\n\n") + e.what(),
                   MsgIcon::Error);
  }
}

}  // namespace

std::string formatBatchNumber(int batchNumber) { return batchNumber == 0 ? "-" : std::to_string(batchNumber); }

int getBatchNumber(int batchId) {
  return itemsDb::readInteger("SELECT BatchNumber FROM batches WHERE BatchId=" + std::to_string(batchId),
                              "BatchNumber", -1);
}

int createBatch(bool openEditor) {
  int64_t newId = -1;
  int number = -1;
  try {
    number = insertWithNextNumber(recordNumberKind_t::Batch, [&](int n) {
      DataModule_SQLServer->RunExecQuery("INSERT INTO batches (BatchNumber,system,BatchNotes) VALUES (" +
                                         std::to_string(n) + ",0,'')");
      // Read inside the callback, straight after the insert, so that no later insert can come
      // between the row and its id.
      newId = DataModule_SQLServer->lastInsertId();
    });
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Create Batch", std::string("The batch could not be created.\n\n") + e.what(),
                   MsgIcon::Error);
    return -1;
  }
  // Both values start at -1, so an insert that never ran is caught here as well as one that gave
  // no usable id.
  if (number < 0 || newId < 1) {
    showMessageBox("Cannot Create Batch",
                   "The batch could not be created: no batch number could be allocated.\n\n" + itemsDb::lastError(),
                   MsgIcon::Error);
    return -1;
  }
  const int id = static_cast<int>(newId);
  if (openEditor) {
    // The inner block destroys the editor, with any record it still holds, before the row may be
    // deleted below; the result has to be copied out first.
    bool saved = false;
    {
      TForm_BatchEdit editor(QApplication::activeWindow());
      editor.loadBatch(id);
      showModal(editor);
      saved = editor.wasSaved();
    }
    // Covers Cancel, closing the window and a batch that could not be loaded, since Save is
    // disabled in that last case.
    if (!saved) {
      removeNewBatch(id);
      return -1;
    }
    currentOperator.logActivity("Created batch " + std::to_string(number));
  }
  return id;
}

bool deleteBatch(int batchId, bool confirm, bool checkRight) {
  if (checkRight && !currentOperator.checkAllowDeleteItems(true)) return false;
  if (confirm &&
      showMessageBox("Delete Batch",
                     "Warning: This batch and ALL items within it will be totally deleted from the system this "
                     "includes all items and their drops, attachments and history associated with this item.\n\nThis "
                     "cannot be undone.\n\nAre you sure that you want to delete this batch?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return false;
  // Items taken out of other batches are moved to this batch, so its row has to remain for them to
  // point to.
  if (batchId == remoteOptions.NoBatchId) {
    showMessageBox("Cannot Delete Default Batch",
                   "This default batch cannot be deleted.  Contact Ardmere IT for support.", MsgIcon::Error);
    return false;
  }
  const std::string id = std::to_string(batchId);
  // createBatch writes system as 0, so batches made there are not stopped by this test.
  if (itemsDb::readBoolean("SELECT system FROM batches WHERE BatchId=" + id, "system")) {
    showMessageBox("Cannot Delete System Batch",
                   "Cannot delete this batch because the batch is marked as \"system\" in the database.  Contact "
                   "Ardmere IT for support.",
                   MsgIcon::Error);
    return false;
  }
  // The ids are copied out and the DataSet goes out of scope first, so no select is left open on
  // items while deleteItem changes that table.
  std::vector<int> items;
  {
    DataSet ds;
    if (!itemsDb::select(ds, "select ItemId from items where fkBatchId=" + id)) {
      showMessageBox("Cannot Delete Batch", "The batch's items could not be read.\n\n" + itemsDb::lastError(),
                     MsgIcon::Error);
      return false;
    }
    for (; !ds.eof(); ds.next()) items.push_back(ds.fieldByName("ItemId").asInteger());
  }
  // Each item goes in its own transaction; those deleted before a refusal stay deleted.
  for (int item : items) {
    // The caller's checkRight is handed on to each item. After a refusal a new call reads the item
    // list again and so carries on with those that are left.
    if (!deleteItem(item, false, checkRight)) {
      showMessageBox("Cannot Delete Batch",
                     "One or more items in the batch cannot be deleted, the item(s) may be being edited elsewhere.  "
                     "Please check the items are not in use and try again.",
                     MsgIcon::Error);
      return false;
    }
  }
  // Read before the delete, because the log line below needs the number and the row is gone by
  // then.
  const int number = getBatchNumber(batchId);
  try {
    // No affected row is treated as a missing batch, so the log line is written only when a row
    // was really deleted.
    if (DataModule_SQLServer->RunExecQuery("DELETE FROM batches WHERE BatchId=" + id) == 0) {
      showMessageBox("Cannot Delete Batch", "Batch ID " + id + " does not exist.", MsgIcon::Error);
      return false;
    }
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Delete Batch", std::string("The batch could not be deleted.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }
  currentOperator.logActivity("Deleted batch number " + std::to_string(number));
  return true;
}

void addItemToBatch(int batchId, int itemId) {
  // The placeholder item is left in the batch it is in. A DatabaseError from the update is not
  // caught here or in removeItemFromBatch; it reaches the caller.
  if (itemId == remoteOptions.NoItemId) return;
  DataModule_SQLServer->RunExecQuery("UPDATE items SET fkBatchId=" + std::to_string(batchId) +
                                     " WHERE ItemId=" + std::to_string(itemId));
}

void removeItemFromBatch(int itemId) {
  DataModule_SQLServer->RunExecQuery("UPDATE items SET fkBatchId=" + std::to_string(remoteOptions.NoBatchId) +
                                     " WHERE ItemId=" + std::to_string(itemId));
}

// ---- the notes editor ----

TForm_BatchEdit::TForm_BatchEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_BatchEdit");
  setWindowTitle("Batch");
  Label_BatchNotes = new QLabel("Batch Notes", this);
  Label_BatchNotes->setObjectName("Label_BatchNotes");
  DBMemo1 = new QPlainTextEdit(this);
  DBMemo1->setObjectName("DBMemo1");
  Label_BatchNotes->setBuddy(DBMemo1);
  Button_Save = new QPushButton("Save", this);
  Button_Save->setObjectName("Button_Save");
  // Enter still starts a new line inside the notes, as the text edit takes the key itself; Save
  // answers it from elsewhere in the dialog.
  Button_Save->setDefault(true);
  Button_Cancel = new QPushButton("Cancel", this);
  Button_Cancel->setObjectName("Button_Cancel");
  Button_Cancel->setAutoDefault(false);
  connect(Button_Save, &QPushButton::clicked, this, &TForm_BatchEdit::Button_SaveClick);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_BatchEdit::Button_CancelClick);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_BatchNotes);
  layout->addWidget(DBMemo1, 1);
  layout->addLayout(buttons);
  resize(420, 300);
}

// Defined here because the header only forward-declares RecordEditor, and unique_ptr needs the
// complete type to delete it.
TForm_BatchEdit::~TForm_BatchEdit() = default;

void TForm_BatchEdit::loadBatch(int id) {
  batchId_ = id;
  saved_ = false;
  // Stays false both when the row is missing and when opening throws, so the two cases share the
  // clean-up below.
  bool found = false;
  try {
    record_ = std::make_unique<RecordEditor>(DataModule_SQLServer->openSession(), "batches", "BatchId");
    found = record_->openQuery("select * from batches where BatchId=" + std::to_string(id));
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Open Batch", std::string("The batch could not be read.\n\n") + e.what(), MsgIcon::Error);
  }
  if (!found) {
    // openQuery may have failed after the editor object was made. Dropping it keeps a null record_
    // as the one sign that nothing is loaded, which Button_SaveClick and done test.
    record_.reset();
    DBMemo1->clear();
    Button_Save->setEnabled(false);
    setWindowTitle("Batch Number ");
    return;
  }
  // Needed when the dialog is loaded again after a failed load, which had disabled the button.
  Button_Save->setEnabled(true);
  setWindowTitle(toQ("Batch Number " + record_->asString("BatchNumber")));
  DBMemo1->setPlainText(toQ(record_->asString("BatchNotes")));
}

void TForm_BatchEdit::Button_SaveClick() {
  if (!record_) return;
  try {
    record_->setValue("BatchNotes", fromQ(DBMemo1->toPlainText()));
    record_->post();
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Save Batch", std::string("The batch notes could not be saved.\n\n") + e.what(),
                   MsgIcon::Error);
    // The dialog stays open with the record and the typed text, so the user can try again or
    // cancel.
    return;
  }
  // Set only after post has succeeded. done does not reset it, so wasSaved still answers correctly
  // once the dialog has closed.
  saved_ = true;
  accept();
}

void TForm_BatchEdit::Button_CancelClick() { reject(); }

// accept, reject and the window's close button all end here, so the record is released on each
// path. After a save the notes are already posted when cancel runs. The dialog needs a new
// loadBatch before it can save again.
void TForm_BatchEdit::done(int result) {
  // Closing in any way drops what was typed and not saved_.
  if (record_) record_->cancel();
  record_.reset();
  QDialog::done(result);
}
