#pragma once
// The item statuses: the list window "Edit Item Statuses" with the statuses' order, the
// organisation's switch Enforce Status Sequencing, and the status editor. The administration
// panel and the stock levels tab open the list the same way:
//
//   TForm_StatusList list(owner);
//   list.loadStatuses();
//   showModal(list);
//
// The list keeps SortOrder at 1..n: a move renumbers first and then swaps the row with its
// neighbour, in one transaction.
#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class QToolButton;
class QTreeWidget;
class RecordBinder;
class RecordEditor;

class TForm_Status_Edit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_Status_Edit(QWidget* owner = nullptr);
  ~TForm_Status_Edit() override;

  // -1: a new status with the defaults; otherwise the status with that id (false when there is
  // none).
  bool loadStatus(int statusId);
  bool wasSaved() const { return saved_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QLineEdit* DBEdit_ItemStatusName = nullptr;
  QLineEdit* DBEdit_SequenceValue = nullptr;
  QLineEdit* DBEdit_UserLevel = nullptr;
  QCheckBox* DBCheckBox_discarded = nullptr;
  QCheckBox* DBCheckBox_CountAsStock = nullptr;
  QCheckBox* DBCheckBox_NotStockAfterDelivery = nullptr;
  QCheckBox* DBCheckBox_AvailableStock = nullptr;
  QCheckBox* DBCheckBox_QuickPickList = nullptr;
  QCheckBox* DBCheckBox_IsScrap = nullptr;
  QCheckBox* DBCheckBox_IsView = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not posted.
  void done(int result) override;

 private:
  void applyStockVisibility();

  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  int statusId_ = -1;
  bool saved_ = false;
};

class TForm_StatusList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_StatusList(QWidget* owner = nullptr);

  // The first fill, without keeping the list's state.
  void loadStatuses();
  void fillStatuses(bool keepState);
  // The id in the selected row's "Ident" cell; -1 when none is selected.
  int getSelectedStatusId() const;
  // SortOrder 1, 2, 3 ... in the list's order.
  void renumberSortOrders();

  void newStatus();
  void editSelectedStatus();
  void deleteSelectedStatus();
  void moveSelectedUp();
  void moveSelectedDown();
  void ToolButton_SortByNameClick();
  void CheckBox_EnforceStatusSequencingClick();

  QPlainTextEdit* Memo_Info = nullptr;
  QCheckBox* CheckBox_EnforceStatusSequencing = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_NewType = nullptr;
  QToolButton* ToolButton_EditStatusType = nullptr;
  QToolButton* ToolButton_DeleteStatusType = nullptr;
  QToolButton* ToolButton_MoveUp = nullptr;
  QToolButton* ToolButton_MoveDown = nullptr;
  QToolButton* ToolButton_SortByName = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QTreeWidget* ListView_Status = nullptr;
  QLabel* Label_Tip = nullptr;

 private:
  void openEditor(int statusId);
  // Renumbers, then gives the selected status the place step rows away (-1 up, +1 down) and
  // its neighbour the selected one's, in one transaction; the selection follows.
  void moveSelected(int step);
};
