#pragma once
// The item categories and their item types: "Manage Item Types" (a category chooser with Add,
// Edit and Delete, and the chosen category's types with Add, Edit and Delete) and the category
// dialog. Built-in categories and types are never listed. Openers:
//
//   TForm_ItemCategoryList list(owner);
//   list.loadCategories(false, true);
//   showModal(list);
//
// A category's delete removes its types and then the category in one transaction.
#include <QDialog>

#include <memory>

#include "ui/comboboxdata.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class RecordBinder;
class RecordEditor;

class TForm_ItemCategoryEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemCategoryEdit(QWidget* owner = nullptr);
  ~TForm_ItemCategoryEdit() override;

  // -1: a new category named "New item category"; otherwise the category with that id (false
  // when there is none).
  bool loadCategory(int categoryId);
  bool wasSaved() const { return saved_; }

  void Button_SaveClick();
  void Button_CancelClick();

  QLineEdit* DBEdit_CategoryName = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  // Closing in any way drops what was not posted.
  void done(int result) override;

 private:
  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  bool saved_ = false;
};

class TForm_ItemCategoryList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemCategoryList(QWidget* owner = nullptr);

  // Refills the chooser; keepSelection chooses the category chosen before wherever it now
  // stands (the first when it is gone); refillItemTypes then lists its types.
  void loadCategories(bool keepSelection, bool refillItemTypes);
  // The chosen category's types; keepSelection keeps the highlight and scroll position.
  void loadItemTypes(bool keepSelection);
  int getSelectedCategoryId() const;
  int getSelectedItemTypeId() const;

  void Button_AddCategoryClick();
  void Button_EditCategoryClick();
  void Button_DeleteCategoryClick();
  void Button_AddItemTypeClick();
  void Button_EditItemTypeClick();
  void Button_DeleteItemTypeClick();

  QLabel* Image_Tip = nullptr;
  QLabel* Label_Tip = nullptr;
  QGroupBox* GroupBox_Categories = nullptr;
  QComboBox* ComboBox_Categories = nullptr;
  QPushButton* Button_AddCategory = nullptr;
  QPushButton* Button_EditCategory = nullptr;
  QPushButton* Button_DeleteCategory = nullptr;
  QGroupBox* GroupBox_ItemTypes = nullptr;
  QTreeWidget* ListView_ItemTypes = nullptr;
  QPushButton* Button_AddItemType = nullptr;
  QPushButton* Button_EditItemType = nullptr;
  QPushButton* Button_DeleteItemType = nullptr;
  QPushButton* Button_Close = nullptr;

 private:
  void editCategory(int categoryId);
  void editItemType(int itemTypeId, int categoryId);

  ComboBoxData categories_;
};
