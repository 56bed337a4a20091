#pragma once
// The Stock Levels section's frame: one row per item type with the number of its items that
// count as stock and, for a type whose stock level is monitored, its low-stock trigger, its
// target and the items required to reach it, red at or below the trigger and green at or above
// the target. The level filters, the category filter and "Hide zero stock" choose the types;
// the summary adds them up. From a row the stock items window of that type opens.
//
//   frame.setup();               // every log-in and Reset List: filters back, list empty
//   frame.refreshLevels(true);   // keeping the selection and scroll position
//   frame.clear();               // every log-out
#include <QColor>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "ui/comboboxdata.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class RecordListView;
class TFrame_TopBar;

// One list row: its item type and its text colour (invalid: the list's own).
struct linesListViewEntryData_t {
  int WeightId = -1;
  QColor colour;
};

// How long the steps of the last refresh took, in milliseconds.
struct stockLevelsRefreshTimes_t {
  double itemsCall = 0;   // the items procedure, run and read into its data set
  double bucketing = 0;   // its rows put into their item types' buckets
  double typesCall = 0;   // the item types procedure
  double fill = 0;        // counting, the rows, the list and its columns
};

class TFrame_StockLevels : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame_StockLevels(QWidget* parent = nullptr);
  ~TFrame_StockLevels() override;

  // The level filter's entries, in ComboBox_StockLevels's order.
  enum LevelFilter { kAllTypes = 0, kMonitored = 1, kReorderRequired = 2, kLowStock = 3 };

  void setup();
  void clear();
  // Rebuilds the list; a failed read shows one box and leaves the list empty.
  void refreshLevels(bool keepState);
  // The item type of the list's current row; -1 when none.
  int getSelectedItemTypeId() const;

  const std::vector<linesListViewEntryData_t>& getRowData() const { return rowData; }
  const stockLevelsRefreshTimes_t& getLastRefreshTimes() const { return times_; }

  void ToolButton_ViewItemsClick();
  void RzListView_LinesDblClick();
  void ToolButton_RefreshClick();
  void Button_ListLevelsClick();
  void ToolButton_ResetListClick();
  void ToolButton1Click();
  void ToolButton_EditItemTypesClick();
  void ToolButton_EditStatusesClick();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_ViewItems = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton_ResetList = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton_EditItemTypes = nullptr;
  QToolButton* ToolButton_EditStatuses = nullptr;
  QComboBox* ComboBox_StockLevels = nullptr;
  QComboBox* ComboBox_Category = nullptr;
  QCheckBox* CheckBox_HideZeroStock = nullptr;
  QPushButton* Button_ListLevels = nullptr;
  // Each line's key is its item type and its payload its index in the row data.
  RecordListView* RzListView_Lines = nullptr;
  QGroupBox* GroupBox_Summary = nullptr;
  QLabel* Label_Summary_ItemTypes = nullptr;
  QLabel* Label_Summary_LowItemTypes = nullptr;
  QLabel* Label_Summary_InStock = nullptr;
  QLabel* Label_Summary_Required = nullptr;
  QLabel* Image_InvoiceFooter_Tip = nullptr;
  QLabel* Label1 = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 private:
  // One box with the reason, the list emptied, the summary hidden and the caption back.
  void refreshFailed(const std::string& reason);

  ComboBoxData categoriesList;
  std::vector<linesListViewEntryData_t> rowData;
  stockLevelsRefreshTimes_t times_;
  bool refreshing_ = false;
};
