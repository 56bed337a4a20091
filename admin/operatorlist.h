#pragma once
// The operators: the list the administrator maintains them from, and the editor of one operator
// (name, log-in number, notes, user level, the disabled flag, the 36 rights, the invoice-editing
// level and the card code).
//
//   TForm_OperatorList list(panel);
//   list.initialise();
//   showModal(list);
//
// The editor edits one `operators` row through a RecordEditor whose bound controls set only what
// the user changes. The log-in number is a credential: it travels as a bound value only and
// reaches no trace or output line. A new operator's row and its card code are written in one
// transaction.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "ui/recordbinder.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class RecordEditor;

class TForm_Operator_Edit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_Operator_Edit(QWidget* owner = nullptr);
  ~TForm_Operator_Edit() override;

  // Prepares the editor for the operator (-1: a new one, starting from the rights of
  // copyFromId, or from the defaults when that is -1).
  void loadOperator(int operatorId, int copyFromId);
  bool wasSaved() const { return saved; }
  int getEditedOperatorId() const { return editedOperatorId; }
  // "Allow Append Item Names" shows only while "Allow Edit Item Names" is unticked.
  void updateAppendItemNamesVisibility();

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_RegenerateLoginBarcodeClick();

  // The rights in the editor's order: column and caption.
  struct Right {
    const char* column;
    const char* caption;
  };
  static const std::vector<Right>& rights();

  QLineEdit* DBEdit_OperatorName = nullptr;
  QLineEdit* Edit_Password1 = nullptr;
  QPlainTextEdit* DBMemo_OperatorNotes = nullptr;
  QLineEdit* DBEdit_UserLevel = nullptr;
  QCheckBox* DBCheckBox_OperatorDisabled = nullptr;
  QLabel* Label_LoginBarcode = nullptr;
  QLineEdit* DBEdit_LoginBarcode = nullptr;
  QPushButton* Button_RegenerateLoginBarcode = nullptr;
  QLabel* Label_LoginBarcode_Help = nullptr;
  QGroupBox* GroupBox_Permissions = nullptr;
  QComboBox* ComboBox_EditExistingInvoices = nullptr;
  QLabel* Label_PermissionsInfo = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QCheckBox* rightBox(const std::string& column) const;
  std::unique_ptr<RecordEditor> record_;
  RecordBinder binder_;
  int editedOperatorId = -1;
  bool saved = false;
  int loadedEditExistingInvoices_ = -1;
  std::vector<QCheckBox*> rightBoxes_;
};

class TForm_OperatorList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_OperatorList(QWidget* owner = nullptr);

  // The first filter entry, the list, the organisation options read again and the log tick.
  void initialise();
  void loadOperators(bool keepView);
  int getSelectedOperatorId() const;
  void newOperator(int copyFromId);
  void editSelectedOperator();
  void deleteSelectedOperator();
  void ToolButton_DuplicateOperatorClick();
  void ToolButton_PrintLoginBarcodeClick();
  void CheckBox_LogActivityClick();

  QLabel* Label1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_NewOperator = nullptr;
  QToolButton* ToolButton_EditOperator = nullptr;
  QToolButton* ToolButton_DeleteOperator = nullptr;
  QToolButton* ToolButton_PrintLoginBarcode = nullptr;
  QToolButton* ToolButton_DuplicateOperator = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QComboBox* ComboBox_FilterOperators = nullptr;
  QTreeWidget* ListView_Operators = nullptr;
  QCheckBox* CheckBox_LogActivity = nullptr;
};
