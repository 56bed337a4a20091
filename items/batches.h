#pragma once
// Batches: items grouped under a number of their own, with free notes. An item in no real
// batch is in the placeholder batch NoBatchId, the default batch. The batch functions and the
// batch notes editor.
#include <QDialog>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class RecordEditor;

// "-" for 0, else the number.
std::string formatBatchNumber(int batchNumber);
// -1 when there is no such batch.
int getBatchNumber(int batchId);
// Makes a batch under the next batch number (allocated, written and repaired in one write
// transaction). With openEditor the notes editor opens on it: not saved, the batch is removed
// again and -1 returned; saved, "Created batch N" is logged. Without the editor nothing is
// logged.
int createBatch(bool openEditor);
// Deletes the batch and every item in it, each item in its own transaction, stopping at the
// first item that cannot be deleted (the items already deleted stay deleted, the batch stays).
// The default batch and system batches are refused.
bool deleteBatch(int batchId, bool confirm, bool checkRight);
// Nothing for the item id NoItemId.
void addItemToBatch(int batchId, int itemId);
// Puts the item back into the default batch.
void removeItemFromBatch(int itemId);

// The notes editor of one batch, on the batches row.
class TForm_BatchEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_BatchEdit(QWidget* owner = nullptr);
  ~TForm_BatchEdit() override;

  // Opens the row; the caption becomes "Batch Number " and its number.
  void loadBatch(int batchId);
  bool wasSaved() const { return saved_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QLabel* Label_BatchNotes = nullptr;
  QPlainTextEdit* DBMemo1 = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void done(int result) override;

 private:
  int batchId_ = -1;
  bool saved_ = false;
  std::unique_ptr<RecordEditor> record_;
};
