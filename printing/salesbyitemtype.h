#pragma once
// The Sales by Item Type form: the parameters of a sales report by item type (a category, a
// set of site locations and a date range). It produces no report yet: "Run Report" does
// nothing and nothing fills the locations list.
//
//   TForm_SalesByItemType form(owner);
//   form.loadCategories();
//   showModal(form);
#include <QDialog>

#include "ui/comboboxdata.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class TCheckedComboBox;

class TForm_SalesByItemType : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SalesByItemType(QWidget* owner = nullptr);

  // The organisation's own categories by name after "(all)", which is selected.
  void loadCategories();

  void Button_CloseClick();

  QLabel* Label_Category = nullptr;
  QComboBox* ComboBox_Category = nullptr;
  QLabel* Label_Locations = nullptr;
  TCheckedComboBox* JvCheckedComboBox1 = nullptr;
  QLabel* Label_StartDate = nullptr;
  QDateEdit* DateTimePicker_Stock_DateAdded_Start = nullptr;
  QLabel* Label_EndDate = nullptr;
  QDateEdit* DateTimePicker_Stock_DateAdded_End = nullptr;
  QPushButton* BitBtn_RunReport = nullptr;
  QPushButton* Button_Close = nullptr;

  const ComboBoxData& categories() const { return categories_; }

 private:
  ComboBoxData categories_;
};
