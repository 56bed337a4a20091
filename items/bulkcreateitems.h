#pragma once
// The dialog in which an operator lists, for one drop, many new items of several item types at
// once (one line per item type, with a name and a quantity), the status the new items get and
// whether the drop collects or delivers them. It writes nothing: the caller creates the items.
//
//   TForm_BulkCreateItems dialog(this);
//   dialog.reset();
//   showModal(dialog);
//   if (dialog.wasConfirmed())
//     for (const additemListEntry_t& line : dialog.getItemsToCreate()) ... line.quantity items ...
//
// TForm_BulkItemNameEdit edits the name and quantity of one line; only this dialog uses it.
#include <QColor>
#include <QDialog>

#include <string>
#include <vector>

#include "ui/comboboxdata.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// One line to create: `quantity` items of the item type `WeightId`, each named `name`.
struct additemListEntry_t {
  std::string name;  // starts as the type's description
  int WeightId = -1;
  int quantity = 1;
  int weight = 0;  // the type's weight in whole kilograms, cut toward zero; shown only
};

// One line of the item-type list.
struct itemTypesListViewEntry_t {
  int WeightId = -1;
  std::string WeightDescription;
  int weight = 0;  // whole kilograms, cut toward zero
};

// The colour one line of the lines list is drawn in.
struct additemListViewEntry_t {
  QColor fontColour;
};

class TForm_BulkItemNameEdit : public QDialog {
  Q_OBJECT
 public:
  static constexpr int minQuantity = 1;
  static constexpr int maxQuantity = 500;

  explicit TForm_BulkItemNameEdit(QWidget* owner = nullptr);

  // Clears the confirmation and shows the name and the quantity (held to 1..500).
  void setup(const std::string& name, int quantity);
  bool wasConfirmed() const { return confirmed; }
  std::string getItemName() const;
  // The quantity box's value; a text that is not a whole number reads as 1.
  int getQuantity() const;

  void Edit_ItemNameChange();
  void Button_OKClick();
  void Button_CancelClick();

  QLineEdit* Edit_ItemName = nullptr;
  QSpinBox* SpinEdit_Qty = nullptr;
  QLabel* Panel_ItemNameTooLong = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool confirmed = false;
};

class TForm_BulkCreateItems : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_BulkCreateItems(QWidget* owner = nullptr);

  // Fills the lists and chooses "Collection" and the remembered status; called once, before the
  // dialog is shown.
  void reset();
  bool wasConfirmed() const { return confirmed; }
  // The lines in list order; the dialog owns them and keeps them after it closed.
  const std::vector<additemListEntry_t>& getItemsToCreate() const { return lines; }
  bool isForDelivery() const;
  // The status chosen at Create Items; -1 for the organisation's default status.
  int getStatusId() const { return statusId; }

  void loadLists();
  void loadItemTypes();
  // Refills the lines list from the lines; keepView keeps its selection and scroll position.
  void refreshLines(bool keepView);
  // The first line of that item type; -1 when none.
  int findLineForItemType(int weightId) const;

  void Button_AddItemToListClick();
  void Button_RemoveItemFromListClick();
  void Button_RemoveItemsLineClick();
  void Button_RemoveAllClick();
  void ListView_AddItemsDblClick();
  void Button_SetDefaultStatusClick();
  void Button_CreateItemsClick();
  void Button_CancelClick();

  QComboBox* ComboBox_Categories = nullptr;
  QTreeWidget* ListView_ItemTypes = nullptr;
  QTreeWidget* ListView_AddItems = nullptr;
  QLabel* Label_ListSummary = nullptr;
  QPushButton* Button_AddItemToList = nullptr;
  QPushButton* Button_RemoveItemFromList = nullptr;
  QPushButton* Button_RemoveItemsLine = nullptr;
  QPushButton* Button_RemoveAll = nullptr;
  QPushButton* Button_CreateItems = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QFrame* Panel_Status = nullptr;
  QLabel* Label_Status = nullptr;
  QComboBox* ComboBox_Status = nullptr;
  QPushButton* Button_SetDefaultStatus = nullptr;
  QCheckBox* CheckBox_RememberStatus = nullptr;
  QLabel* Label2 = nullptr;
  QComboBox* ComboBox_DeliveryCollections = nullptr;
  QFrame* Panel_ItemNameTooLong = nullptr;
  QLabel* Label1 = nullptr;

 private:
  // The line of the selected row of the lines list; -1 when none is selected.
  int selectedLine() const;
  void clearListsOnClose();

  bool namesTooLong = false;
  bool confirmed = false;
  int statusId = -1;
  ComboBoxData categories;
  ComboBoxData statuses;
  std::vector<additemListEntry_t> lines;
  std::vector<itemTypesListViewEntry_t> itemTypes;
  std::vector<additemListViewEntry_t> lineColours;
};
