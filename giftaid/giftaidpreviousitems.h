#pragma once
// "Gift Aid Donor Items Before Declaration Date": applies each chosen donor's declaration to the
// items the donor gave up to a typed number of days before it. The count is used once; the
// organisation's stored count is only the dialog's starting value.
//
//   TForm_GiftAidPreviousItems dialog(owner);
//   dialog.initialise(contactIds);
//   showModal(dialog);
//   if (dialog.wasConfirmed()) ...reload the donors...
#include <QDialog>

#include <vector>

class QPushButton;
class QSpinBox;

class TForm_GiftAidPreviousItems : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_GiftAidPreviousItems(QWidget* owner = nullptr);

  void initialise(const std::vector<int>& contactIds);
  bool wasConfirmed() const { return confirmed; }

  void FormShow();
  // Marks the items of every donor with a declaration, in one transaction, then closes.
  void Button_OKClick();
  void Button_CancelClick();

  QSpinBox* JvSpinEdit_PreviousDays = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::vector<int> contactIds;
  bool confirmed = false;
};
