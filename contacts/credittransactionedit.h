#pragma once
// The credit transaction editor: one row of a contact's credit account, funds added, deducted or
// both. Openers:
//
//   TForm_CreditTransactionEdit editor(owner);
//   editor.loadTransaction(creditTransactionId, contactId);   // -1: a new row for the contact
//   showModal(editor);
//   if (editor.wasSaved()) reloadCredit();
//
// The row is edited in memory; Save checks that both amounts read as money and posts it, Cancel
// or closing drops it (a new row exists only after Save).
#include <QDialog>

#include <QDate>
#include <QString>

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class RecordBinder;
class RecordEditor;
class TFrame_TopBar;

class TForm_CreditTransactionEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_CreditTransactionEdit(QWidget* owner = nullptr);
  ~TForm_CreditTransactionEdit() override;

  // -1: a new row of the contact, dated today with both amounts 0; otherwise the row with that id
  // (the contact id is not used). False, after a box, when the row cannot be read.
  bool loadTransaction(int creditTransactionId, int contactId);
  bool loadCreditTransaction(int creditTransactionId, int contactId) {
    return loadTransaction(creditTransactionId, contactId);
  }
  bool wasSaved() const { return saved_; }

  // Registers the editor as the contact editor's credit transaction editor.
  static void registerWithContactEditor();

  void FormShow();
  void Button_SaveClick();
  void Button_CancelClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Label_Date = nullptr;
  QDateEdit* DateTimePicker_Date = nullptr;
  QLabel* Label_Description = nullptr;
  QLineEdit* DBEdit_CreditTransactionDescription = nullptr;
  QTabWidget* JvPageControl_Amount = nullptr;
  QWidget* TabSheet_InAmount = nullptr;
  QLabel* Label_Amount = nullptr;
  QLineEdit* DBEdit_InAmount = nullptr;
  QLabel* Image_InIcon = nullptr;
  QWidget* TabSheet_OutAmount = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* DBEdit_OutAmount = nullptr;
  QLabel* Image_OutIcon = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not posted.
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  int transactionId_ = -1;
  bool editingExisting_ = false;
  bool saved_ = false;
  // What the boxes showed when the row was loaded: Save writes an amount or the date only when
  // the operator changed it, so that a stored amount of more than two decimals, or a stored
  // time of day, is kept by an untouched Save.
  QString loadedInText_;
  QString loadedOutText_;
  QDate loadedDate_;
};
