#pragma once
// "Modify Contact Credit": when an invoice's two addresses belong to different contacts, the
// invoice editor's credit deduction asks which of them pays from their credit.
//
//   TForm_InvoiceDeductCredit dialog(owner);
//   dialog.initialise(invoiceContactId, customerContactId);
//   showModal(dialog);
//   if (dialog.wasConfirmed()) charge(dialog.getSelectedContactId());
#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TForm_InvoiceDeductCredit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_InvoiceDeductCredit(QWidget* owner = nullptr);

  // Captions each choice with its contact's first name and address; neither is checked.
  void initialise(int invoiceContactId, int customerContactId);
  bool wasConfirmed() const { return confirmed_; }
  // -1 until OK.
  int getSelectedContactId() const { return selectedContactId_; }

  // "Please select a contact" while neither is checked.
  void Button_OKClick();
  void Button_CancelClick();

  QGroupBox* GroupBox_SelectContact = nullptr;
  QRadioButton* RadioButton_InvoiceAddress = nullptr;
  QRadioButton* RadioButton_DeliveryAddress = nullptr;
  QLabel* Label_Summary = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  int invoiceContactId_ = -1;
  int customerContactId_ = -1;
  int selectedContactId_ = -1;
  bool confirmed_ = false;
};
