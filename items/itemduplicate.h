#pragma once
// Makes from 1 to 100 copies of one item in one action. A copy takes every column of the
// source but its id, then gets a new number, fresh audit columns and empty sale, test, transfer
// and serial columns; with "Also Duplicate Within Drops" it keeps the source's collection and
// delivery drops and joins them. All the copies are written in one transaction: a refusal
// leaves none. The activity lines follow the commit.
//
//   TForm_Item_Duplicate dialog(this);
//   if (dialog.setup(itemId, true) && showModal(dialog) == QDialog::Accepted)
//     for (int i = 0; i < dialog.getCreatedCount(); ++i) use(dialog.getCreatedItemId(i));
#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

class TForm_Item_Duplicate : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_Item_Duplicate(QWidget* owner = nullptr);

  // Prepares the dialog for the source item; always true. The drops option shows only when the
  // caller offers it and the drops' totals can be recalculated.
  bool setup(int sourceItemId, bool offerDrops);
  int getCreatedCount() const;
  int getCreatedItemId(int index) const;  // -1 for a bad index
  // Makes count copies; the ItemId of the last copy, or -1 when none was made (the reason has
  // been shown).
  int duplicateItem(int sourceItemId, int count, bool withinDrops);

  void Button_OKClick();
  void Button_CancelClick();

  QLabel* Label_DuplicateCount = nullptr;
  QLabel* Label_DuplicateInfo = nullptr;
  QSpinBox* RzSpinEdit_Count = nullptr;
  QCheckBox* CheckBox_DuplicateDrops = nullptr;
  QListWidget* ListBox_CreatedDuplicates = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  int sourceItemId_ = -1;
  bool busy_ = false;
};
