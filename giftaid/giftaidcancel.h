#pragma once
// "Cancel Gift Aid Items": the operator picks one of the cancellation statuses (4, 5 or 7, with
// their wording from the database) for the selected items; the caller writes it.
//
//   TForm_GiftAidCancel dialog(owner);
//   dialog.initialise(5);                 // the status proposed
//   showModal(dialog);
//   if (dialog.wasConfirmed()) ...write dialog.getSelectedStatusId()...
#include <QDialog>

#include "ui/comboboxdata.h"

class QComboBox;
class QLabel;
class QPushButton;

class TForm_GiftAidCancel : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_GiftAidCancel(QWidget* owner = nullptr);

  // Fills the reasons and proposes the status when it is one of them (else none is chosen).
  void initialise(int statusId);
  bool wasConfirmed() const { return confirmed; }
  int getSelectedStatusId() const { return selectedStatusId; }

  void Button_OKClick();
  void Button2Click();

  QLabel* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button2 = nullptr;

 private:
  // "Cancel Items" only while a reason is chosen: without one no status would be written.
  void updateButtons();

  ComboBoxData comboData;
  int selectedStatusId = -1;
  bool confirmed = false;
};
