#pragma once
// The two dialogs in which the user keys the number of an existing batch or item, and the
// lookups of a batch or item by its number.
#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TEPOS_Frame_NumberEdit;

// The BatchId of the batch with that number, -1 when there is none.
int getBatchIdForNumber(int batchNumber);
// The ItemId of the item with that number, -1 when there is none.
int getItemIdForNumber(int itemNumber);

class TForm_EnterBatchNumber : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_EnterBatchNumber(QWidget* owner = nullptr);

  // Empties the edit, clears the results and puts the focus in the edit.
  void reset();
  bool wasConfirmed() const { return confirmed; }
  int getBatchNumber() const { return batchNumber; }
  int getBatchId() const { return batchId; }

  void Button_OKClick();
  void Button_CancelClick();

  QLabel* Label_EnterBatchNumber = nullptr;
  QLineEdit* Edit_BatchNumber = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool confirmed = false;
  int batchNumber = -1;
  int batchId = -1;
};

class TForm_EnterItemNumber : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_EnterItemNumber(QWidget* owner = nullptr);

  // Empties the keypad, clears the results and puts the focus in the keypad's edit.
  void setup();
  bool wasConfirmed() const { return confirmed; }
  int getItemNumber() const { return itemNumber; }
  int getItemId() const { return itemId; }
  // The id of the keyed item without accepting it; -1 after telling the user why.
  int findEnteredItemId();

  void SpeedButton_OKClick();
  void SpeedButton_CancelClick();
  void SpeedButton_ViewItemClick();

  // Shows the item editor modally on an existing item, owned by the given window. The item
  // editor registers it; until then View Item is disabled.
  using ItemEditorOpener = std::function<void(QWidget* owner, int itemId)>;
  static void setItemEditorOpener(ItemEditorOpener opener);

  QLabel* Label_EnterItemNumber = nullptr;
  TEPOS_Frame_NumberEdit* EPOS_Frame_NumberEdit1 = nullptr;
  QPushButton* SpeedButton_ViewItem = nullptr;
  QPushButton* SpeedButton_OK = nullptr;
  QPushButton* SpeedButton_Cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Enter runs OK, Esc Cancel, other keys the number filter refuses are dropped; true when
  // the key was used up.
  bool FormKeyPress(char key);

  bool confirmed = false;
  int itemNumber = -1;
  int itemId = -1;
};
