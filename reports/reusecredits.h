#pragma once
// The reuse credits calculator: the items whose item type counts towards reuse credits, chosen
// by the donor's contact type, name or address and region, by the item's status and by a range
// of one of their dates (sold, collected, added), with their count, total weight (of their
// types, in kilograms) and total sale price. Opened from the Data section:
//
//   TForm_ReuseCredits form(mainWindow);
//   form.initialise();
//   showModal(form);
//
// "Search" builds the select from the filters; "Refresh List" runs that same select, with the
// same bound values, again (keeping the selection and scroll position) until the next "Search"
// or "Reset Search". The name-or-address pattern is always a bound value.
#include <QDialog>

#include <string>

#include "database/value.h"
#include "ui/comboboxdata.h"
#include "values/sqlbuilders.h"

class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class RecordListView;

class TForm_ReuseCredits : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ReuseCredits(QWidget* owner = nullptr);
  ~TForm_ReuseCredits() override;

  // Loads the three filter lists (each with "(all)" first) and resets the search.
  void initialise();
  // No search defined, an empty list, totals "-", the filters back to their defaults (the last
  // thirty days by date sold, the organisation's default sold status).
  void resetSearch();
  // The select of the filters as they stand; defines the search.
  void buildQuery();
  // Runs the defined select into the list and totals; keepState keeps the selection and the
  // scroll position across the refill.
  void runQuery(bool keepState);
  // The ItemId of the first selected line, -1 when none.
  int getSelectedItemId() const;

  const Query& getSearchQuery() const { return searchQuery; }
  // The select's bound values: the name-or-address pattern when one is typed.
  db::Values getSearchValues() const;
  bool isSearchDefined() const { return searchDefined; }

  void Button1Click();
  void ToolButton_RefreshListClick();
  void ToolButton_ResetSearchClick();
  void ToolButton_ExportCSVClick();
  void ToolButton_ExitClick();
  // Opens the selected item in the item editor.
  void editSelectedItem();

  QToolButton* ToolButton_RefreshList = nullptr;
  QToolButton* ToolButton_ResetSearch = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QComboBox* ComboBox_SupplierContactType = nullptr;
  QLineEdit* Edit_SupplierAddress = nullptr;
  QComboBox* ComboBox_SupplierRegion = nullptr;
  QComboBox* ComboBox_ItemStatus = nullptr;
  QDateEdit* DateTimePicker_StartDate = nullptr;
  QDateEdit* DateTimePicker_EndDate = nullptr;
  QComboBox* ComboBox_UseDate = nullptr;
  QPushButton* Button1 = nullptr;
  RecordListView* RzListView_Items = nullptr;
  QLabel* Label_ItemsCount = nullptr;
  QLabel* Label_TotalWeight = nullptr;
  QLabel* Label_TotalSales = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

  // The weight text of the list and the total: rounded to pence, the shortest decimal text.
  static std::string weightText(double kilograms);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setTotalsText(const std::string& text);

  Query searchQuery;
  ComboBoxData contactTypesComboData;
  ComboBoxData regionsComboData;
  ComboBoxData itemStatusComboData;
  bool searchDefined = false;
};
