#pragma once
// The contact types list and edit dialog (table `ContactTypes`): each type's name and the
// fewest characters that the contact forms ask of a contact of that type in its title, first
// name, surname, company name, address and post code (0 asks for nothing). The list also copies
// the selected type's six minimums, as stored at that moment, to every other type.
//
//   TForm_ContactType_List list(panel);
//   list.fillList(false);
//   showModal(list);
#include "admin/tableforms.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TForm_ContactType_Edit : public TableEditForm {
  Q_OBJECT
 public:
  explicit TForm_ContactType_Edit(QWidget* owner = nullptr);

  // -1 prepares a new type ("New contact type", every minimum 0), any other id loads that type.
  void load(int id);

  QLineEdit* DBEdit_ContactTypeName = nullptr;
  QSpinBox* JvDBSpinEdit_MinTitleLen = nullptr;
  QSpinBox* JvDBSpinEdit_MinFirstNameLen = nullptr;
  QSpinBox* JvDBSpinEdit_MinSurnameLen = nullptr;
  QSpinBox* JvDBSpinEdit_MinCompanyNameLen = nullptr;
  QSpinBox* JvDBSpinEdit_MinAddressLen = nullptr;
  QSpinBox* JvDBSpinEdit_MinPostCodeLen = nullptr;
};

class TForm_ContactType_List : public TableListForm {
  Q_OBJECT
 public:
  explicit TForm_ContactType_List(QWidget* owner = nullptr);

  void newRecord();
  void editSelected();
  void deleteSelected();
  // Copies the selected type's minimums to every other type, after a question.
  void ToolButton_PropagateValidationClick();

  QTreeWidget* ListView_ContactTypes = nullptr;
  QLabel* Label_Count = nullptr;
  QToolButton* ToolButton_NewContactType = nullptr;
  QToolButton* ToolButton_EditContactType = nullptr;
  QToolButton* ToolButton_DeleteContactType = nullptr;
  QToolButton* ToolButton_PropagateValidation = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

 protected:
  void fillRows() override;
};
