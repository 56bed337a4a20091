#pragma once
// "Gift Aid Options": the organisation's Gift Aid columns of the options row (the letter
// wording, the accounting year end, the days before a declaration, which invoice gives an
// item's sale price, the drop-sheet reminders) and this computer's letter layout, with a test
// letter printed from what the dialog shows, saved or not.
//
//   TForm_GiftAidOptions options(owner);
//   options.initialise();
//   showModal(options);
//
// Save posts only the columns that were changed, so a column written meanwhile at another
// workstation keeps its value; a value the database refuses is reported and the dialog stays
// open as typed.
#include <QDialog>

#include <memory>

#include "ui/recordbinder.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class RecordEditor;

class TForm_GiftAidOptions : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_GiftAidOptions(QWidget* owner = nullptr);
  ~TForm_GiftAidOptions() override;

  // Reads the options row and this computer's settings into the controls.
  void initialise();

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_GiftAid_PrintTestLetterClick();
  void FormClose();

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPlainTextEdit* DBMemo_GiftAidLetterText = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QComboBox* DBComboBox_YearEndDay = nullptr;
  QComboBox* DBComboBox_YearEndMonth = nullptr;
  QLineEdit* DBEdit_GiftAidItemsBeforeDeclarationDays = nullptr;
  QComboBox* ComboBox_UseFirstInvoice = nullptr;
  QCheckBox* DBCheckBox5 = nullptr;
  QGroupBox* GroupBox_PrintedGiftAidLetterAddressOffsets = nullptr;
  QSpinBox* JvSpinEdit_PrintedGiftAidLetterAddressOffX = nullptr;
  QSpinBox* JvSpinEdit_PrintedGiftAidLetterAddressOffY = nullptr;
  QCheckBox* CheckBox_GiftAidLetterDisplayCharityAddress = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QPushButton* Button_GiftAid_PrintTestLetter = nullptr;

 protected:
  void done(int result) override;

 private:
  void buildGlobalTab();
  void buildClientTab();
  // The controls' per-computer values into the options in memory.
  void storeClientOptions();

  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  bool loadedUseFirstInvoice_ = false;
};
