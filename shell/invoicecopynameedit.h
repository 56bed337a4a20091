#pragma once
// Asks for one invoice copy name: a copy of each invoice is printed under each name. Any text but
// an empty one is accepted.
#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

class TForm_InvoiceCopyNameEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_InvoiceCopyNameEdit(QWidget* owner = nullptr);

  void setup(const std::string& name, bool editing);
  std::string getCopyName() const;
  bool wasConfirmed() const { return confirmed; }

  void Button1Click();
  void Button_CancelClick();

  QLineEdit* Edit_InvoiceCopyName = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool confirmed = false;
};
