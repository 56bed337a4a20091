#pragma once
// Changes one set of properties (status, location, item type with its cost price, name,
// weight, prices, a text added to the notes) on a list of existing items. OK checks every
// input and the rights for the target status once for the whole list, then writes every item
// in one transaction: a refusal leaves all of them as they were. For each item processed it
// remembers whether what its sold label shows (status, location, type, name) changed.
//
//   TForm_ItemsStatusChange dialog(this);
//   dialog.reset();
//   for (int id : ids) dialog.addItem(id);
//   showModal(dialog);
//   if (dialog.wasApplied()) ... dialog.soldLabelNeedsUpdating(id) ...
#include <QDialog>

#include <unordered_set>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TFrame_LocationPicker;
class TFrame_StatusPicker;

// One listed item, with its status and that status's sequence value when it was listed.
struct itemStatusChangeListViewEntryData_t {
  int ItemId = -1;
  int ItemStatusId = -1;
  int SequenceValue = 0;
};

// One item OK processed, and whether its sold label shows something that changed.
struct itemSoldLabelsNeedUpdating_t {
  int ItemId = -1;
  bool needsUpdate = false;
};

class TForm_ItemsStatusChange : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemsStatusChange(QWidget* owner = nullptr);

  // Empties the list and the sold-label records, re-reads the organisation options and puts
  // every change back to unticked with the defaults loaded. Needs the main database open.
  void reset();
  // Lists the item; an id of no item is ignored, one already listed shows a passing message.
  void addItem(int itemId);
  bool wasApplied() const { return applied_; }
  // Whether OK changed what the item's sold label shows; false for an item it did not process.
  bool soldLabelNeedsUpdating(int itemId) const;
  int getItemTypeId() const { return itemTypeId_; }

  void loadItemTypeDefaults();
  void Button_AddExistingItemClick();
  void Button_ScanExistingItemsClick();
  void Button_RemoveItemsClick();
  void RzListView_ItemsListDblClick();
  void Button_ChangeItemTypeClick();
  void Button_OKClick();
  void Timer1Timer();

  QTreeWidget* RzListView_ItemsList = nullptr;
  QLabel* Label_Message = nullptr;
  QTimer* Timer1 = nullptr;
  QPushButton* Button_AddExistingItem = nullptr;
  QPushButton* Button_ScanExistingItems = nullptr;
  QPushButton* Button_RemoveItems = nullptr;
  QGroupBox* GroupBox_Status = nullptr;
  QCheckBox* CheckBox_ChangeStatus = nullptr;
  TFrame_StatusPicker* Frame_StatusPicker1 = nullptr;
  QGroupBox* GroupBox_Location = nullptr;
  QCheckBox* CheckBox_ChangeLocation = nullptr;
  TFrame_LocationPicker* Frame_LocationPicker1 = nullptr;
  QGroupBox* GroupBox_ItemType = nullptr;
  QCheckBox* CheckBox_ChangeItemType = nullptr;
  QLabel* Label_ItemType = nullptr;
  QLineEdit* Edit_ItemTypeName = nullptr;
  QPushButton* Button_ChangeItemType = nullptr;
  QCheckBox* CheckBox_ChangeName = nullptr;
  QLabel* Label_ItemName = nullptr;
  QLineEdit* Edit_ItemName = nullptr;
  QCheckBox* CheckBox_ChangeWeight = nullptr;
  QLabel* Label_ItemWeight = nullptr;
  QLineEdit* Edit_ItemWeight = nullptr;
  QCheckBox* CheckBox_ChangePrice = nullptr;
  QLabel* Label_ItemPrice = nullptr;
  QLineEdit* Edit_ItemPrice = nullptr;
  QCheckBox* CheckBox_ChangePrice2 = nullptr;
  QLabel* Label_ItemPrice2 = nullptr;
  QLineEdit* Edit_ItemPrice2 = nullptr;
  QGroupBox* GroupBox_AddNote = nullptr;
  QPlainTextEdit* Memo_AddNote = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 public:
  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showPassingMessage(const std::string& text);
  void showTicked();
  bool rowListed(int itemId) const;
  // Writes every listed item; false (everything rolled back, the reason shown) on a refusal.
  bool applyChanges(int targetStatus, int targetLocation, const std::string& name, double weight, double price,
                    double price2, const std::string& note);

  int itemTypeId_ = -1;
  bool applied_ = false;
  std::vector<itemStatusChangeListViewEntryData_t> entries_;
  // The ItemIds of the rows, kept in step with them, so that a long list finds a repeat at once.
  std::unordered_set<int> listedIds_;
  std::vector<itemSoldLabelsNeedUpdating_t> soldLabels_;
};
