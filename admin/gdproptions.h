#pragma once
// The GDPR and data anonymisation options: the one row of `GDPROptions` (id 1), which steers
// what the contacts anonymiser removes and how old scanned drop sheets must be before the
// deletion tool offers them. The controls are bound to the row; Save checks the two day ages
// and posts the row, Cancel and closing leave it as it was.
//
//   TForm_GDPROptions options(panel);
//   options.initialise();
//   showModal(options);
//
// A post the database refuses is not caught here: it leaves the handler for the application's
// error report and the dialog stays open as typed.
#include <QDialog>

#include <memory>
#include <string>

#include "ui/comboboxdata.h"
#include "ui/recordbinder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RecordEditor;

class TForm_GDPROptions : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_GDPROptions(QWidget* owner = nullptr);
  ~TForm_GDPROptions() override;

  // Reads the statuses and the options row into the controls.
  void initialise();
  // The two day ages as typed; false with the message kept as the error text.
  bool validate();
  const std::string& getErrorText() const { return errorText; }
  // The status drop-down shows exactly while "Change contact's GDPR Status..." is ticked.
  void updateNewStatusVisibility();

  void Button_SaveClick();
  void Button_CancelClick();
  void DBCheckBox_ChangeContactGDPRStatusClick();
  void DBCheckBox_DontAnonymiseGiftAidDonorsClick();

  QPlainTextEdit* Memo_Explanation = nullptr;
  QCheckBox* CheckBox_RemoveNamePhoneEmail = nullptr;  // always ticked, bound to nothing
  QCheckBox* DBCheckBox_RemoveName = nullptr;           // the address, as the column says
  QCheckBox* DBCheckBox_RemovePostCode = nullptr;
  QCheckBox* DBCheckBox_RemoveCompanyName = nullptr;
  QCheckBox* DBCheckBox_RemoveRestrictedData = nullptr;
  QCheckBox* DBCheckBox_RemoveContactNotes = nullptr;
  QCheckBox* DBCheckBox_DeleteContactAttachments = nullptr;
  QCheckBox* DBCheckBox_DontAnonymiseCompanies = nullptr;
  QCheckBox* DBCheckBox_DontAnonymiseGiftAidDonors = nullptr;
  QCheckBox* DBCheckBox_ChangeContactGDPRStatus = nullptr;
  QComboBox* DBLookupComboBox_NewContactGDPRStatusId = nullptr;
  QLineEdit* DBEdit_DefaultContactsInteractionAgeDays = nullptr;
  QLineEdit* DBEdit_DefaultDropSheetsAgeDays = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

  // Closing in any way: the closing flag first, then the row is let go unposted.
  void done(int result) override;

 private:
  void FormClose();

  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  ComboBoxData statuses_;
  std::string errorText;
  bool closing_ = false;
};
