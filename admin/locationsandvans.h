#pragma once
// The site locations (table `ItemLocations`: where stock is kept and sold, with the receipt
// texts the location's tills print) and the vans (table `vans`: their capacities and whether
// they are available by default), each with a list window and an edit dialog. A location that
// items other than built-in ones are at is not deleted; vans are read and deleted through their
// procedures, and the database refuses a van or location still referred to.
//
//   TForm_Van_List list(panel);
//   list.fillList(false);
//   showModal(list);
#include "admin/tableforms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TForm_Location_Edit : public TableEditForm {
  Q_OBJECT
 public:
  explicit TForm_Location_Edit(QWidget* owner = nullptr);

  // -1 prepares a new, visible location with a centred empty header and a left-aligned empty
  // footer; any other id loads that row.
  void load(int id);

  QLineEdit* DBEdit_LocationName = nullptr;
  QLineEdit* DBEdit_LocationPostCode = nullptr;
  QCheckBox* DBCheckBox_Disabled = nullptr;
  QPlainTextEdit* DBMemo_ReceiptHeader = nullptr;
  QCheckBox* DBCheckBox_CentreReceiptHeader = nullptr;
  QPlainTextEdit* DBMemo_ReceiptFooter = nullptr;
  QCheckBox* DBCheckBox_CentreReceiptFooter = nullptr;
  QCheckBox* DBCheckBox1 = nullptr;
};

class TForm_Locations_List : public TableListForm {
  Q_OBJECT
 public:
  explicit TForm_Locations_List(QWidget* owner = nullptr);

  void newRecord();
  void editSelected();
  // Refused while items other than built-in ones are at the location; asks first.
  void deleteSelected();

  QTreeWidget* ListView_Locations = nullptr;
  QToolButton* ToolButton_NewLocation = nullptr;
  QToolButton* ToolButton_EditLocation = nullptr;
  QToolButton* ToolButton_DeleteLocation = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QLabel* Label_Tip = nullptr;

 protected:
  void fillRows() override;
  void sizeColumns() override;
};

class TForm_Van_Edit : public TableEditForm {
  Q_OBJECT
 public:
  explicit TForm_Van_Edit(QWidget* owner = nullptr);

  // -1 prepares a new van, visible and available by default; any other id loads that van's row
  // as its procedure returns it.
  void load(int id);

  QLineEdit* DBEdit_VanName = nullptr;
  QCheckBox* DBCheckBox_disabled = nullptr;
  QLineEdit* DBEdit_MaxItems = nullptr;
  QLineEdit* DBEdit_MaxWeight = nullptr;
  QLineEdit* DBEdit_MaxDrops = nullptr;
  QCheckBox* DBCheckBox_AvailableByDefault = nullptr;
  QPlainTextEdit* DBMemo_VanNotes = nullptr;
};

class TForm_Van_List : public TableListForm {
  Q_OBJECT
 public:
  explicit TForm_Van_List(QWidget* owner = nullptr);

  void newRecord();
  void editSelected();
  // Asks first; the database refuses a van still referred to.
  void deleteSelected();

  QTreeWidget* ListView_Vans = nullptr;
  QToolButton* ToolButton_NewVan = nullptr;
  QToolButton* ToolButton_EditVan = nullptr;
  QToolButton* ToolButton_DeleteVan = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

 protected:
  void fillRows() override;
};
