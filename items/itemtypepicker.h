#pragma once
// The dialog in which an operator chooses an item type, by walking a category and its types or
// by typing part of a type's name or code; opened for a new item it also asks for the item's
// status and a quantity. Create, setup, show modally, read the getters, free.
#include <string>

#include "items/itemhooks.h"
#include "items/quickfinditemtype.h"
#include "ui/comboboxdata.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFrame_TopBar;

class TForm_ItemTypePicker : public ItemTypePickerDialog {
  Q_OBJECT
 public:
  // The most items one pick may ask for.
  static constexpr int maxQuantity = 50;

  explicit TForm_ItemTypePicker(QWidget* owner = nullptr);
  ~TForm_ItemTypePicker() override;

  // preselectedTypeId -1: the operator searches; otherwise only that type is shown.
  void setup(int preselectedTypeId, bool showStatus, bool showQuantity, bool limitToUserLevel) override;

  bool wasPicked() const { return picked_; }
  int getItemTypeId() const override { return itemTypeId_; }  // -1 when cancelled
  int getCategoryId() const { return categoryId_; }           // -1 when cancelled or preselected
  std::string getItemTypeName() const { return itemTypeName_; }
  float getWeight() const { return weight_; }
  // -1 when the status panel was hidden, nothing or "(all)" was chosen: the default status.
  int getStatusId() const override { return statusId_; }
  // The quantity box as a whole number; 0 when it holds none.
  int getQuantity() const override;

  // Pages of the outer page control and sheets of the Categories page.
  enum Page { CategoriesPage = 0, QuickFindPage = 1 };
  enum Sheet { TopCategoriesSheet = 0, ItemCategoriesSheet = 1 };
  void showPage(Page page);
  void showSheet(Sheet sheet);

  void Button_OKClick();
  void Button_CancelClick();
  void Button_RefreshClick();
  void Button_BackClick();
  void Button_DefaultClick();
  void SpeedButton_QtyAddClick();
  void SpeedButton_QtySubtractClick();
  // Moves the list's highlight by one page, as the Page Up (up) or Page Down key does.
  void pageList(QTreeWidget* list, bool up);

  QToolButton* TabButton_Categories = nullptr;
  QToolButton* TabButton_QuickFind = nullptr;
  QStackedWidget* PageControl_Main = nullptr;
  QStackedWidget* PageControl_Categories = nullptr;
  TFrame_TopBar* Frame_TopBarCategories = nullptr;
  TFrame_TopBar* Frame_TopBarItemTypes = nullptr;
  QPushButton* Button_Refresh = nullptr;
  QPushButton* Button_Back = nullptr;
  QTreeWidget* ListView_Categories = nullptr;
  QTreeWidget* ListView_ItemTypes = nullptr;
  QPushButton* SpeedButton_CategoriesPriorPage = nullptr;
  QPushButton* SpeedButton_CategoriesNextPage = nullptr;
  QPushButton* SpeedButton_ItemTypesPriorPage = nullptr;
  QPushButton* SpeedButton_ItemTypesNextPage = nullptr;
  QLineEdit* Edit_QuickFind = nullptr;
  QTreeWidget* ListView_QuickFind = nullptr;
  QLabel* Label_Preselected = nullptr;
  QFrame* Panel_Status = nullptr;
  QPushButton* Button_Default = nullptr;
  QComboBox* ComboBox_Status = nullptr;
  QCheckBox* CheckBox_Remember = nullptr;
  QFrame* Panel_Quantity = nullptr;
  QLineEdit* Edit_Quantity = nullptr;
  QPushButton* SpeedButton_QtySubtract = nullptr;
  QPushButton* SpeedButton_QtyAdd = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Only OK and Cancel end the dialog.
  void closeEvent(QCloseEvent* event) override;

 private:
  void fillCategories();
  void fillItemTypes();
  void openCategory(QTreeWidgetItem* row);
  void fillQuickFind(const QString& text);
  // The quantity box as a whole number; false (after a box saying so) when it is not one.
  bool readQuantity(int& quantity);
  void showQuantityLimit();

  bool showStatus_ = false;
  bool limitToUserLevel_ = false;
  int preselectedTypeId_ = -1;
  int selectedCategoryId_ = -1;
  std::string selectedCategoryName_;
  QuickFindItemTypeClass quickFind_;
  ComboBoxData statuses_;

  bool picked_ = false;
  int categoryId_ = -1;
  int itemTypeId_ = -1;
  std::string itemTypeName_;
  float weight_ = 0;
  int statusId_ = -1;
};
