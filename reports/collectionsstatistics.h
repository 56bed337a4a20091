#pragma once
// "Collections Statistics": the items that collection drops brought in over a range of drop
// dates, optionally only from some post code areas, counted and weighed by item category and by
// item type, each as a list with its totals and as a bar chart. An item type opens the list of
// its items; either list exports to CSV. Opened from the Data section:
//
//   TForm_CollectionsStatistics form(mainWindow);
//   form.initialise();
//   showModal(form);
//
// One collection link of an item is one item collected: an item on two collection drops of the
// range counts twice. The post code areas reach the select as bound patterns, never as text.
#include <QDialog>

#include <string>
#include <unordered_map>
#include <vector>

#include <QStringList>

#include "database/value.h"
#include "ui/comboboxdata.h"
#include "ui/recordlist.h"
#include "values/currency.h"

class ChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

struct collectionStatsItemCategory_t {
  int categoryId = -1;
  std::string categoryName;
  int itemsCount = 0;
  Currency totalWeight;
};

struct collectionStatsSingleItem_t {
  int itemId = -1;
  int itemNumber = 0;
  Currency itemWeight;
  std::string itemName;
  std::string postCode;  // of the collection drop's address
};

struct collectionStatsItemType_t {
  int itemTypeId = -1;  // WeightId
  int categoryId = -1;
  std::string itemTypeName;
  int itemsCount = 0;
  Currency totalWeight;
  std::vector<collectionStatsSingleItem_t> collectedItems;
};

// One chart tab's controls.
struct collectionStatsChartControls_t {
  ChartView* chart = nullptr;
  QCheckBox* chart3D = nullptr;
  QCheckBox* valueLabels = nullptr;
  QCheckBox* legend = nullptr;
  QPushButton* copy = nullptr;
  QPushButton* save = nullptr;
};

// The lines of one list and the bars of its chart: id, name, count and weight (one decimal).
struct CountLines {
  void add(int id, const std::string& name, int count, Currency weight);
  RecordListRows rows;
  QStringList names;
  std::vector<int> counts;
};

class TForm_CollectionsStatistics : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_CollectionsStatistics(QWidget* owner = nullptr);
  ~TForm_CollectionsStatistics() override;

  // Loads the category chooser (the categories that are not built in, by name) and resets the
  // search.
  void initialise();
  // The first tab, the last thirty days, no post code areas, and the query.
  void resetSearch();
  // Runs the select of the dates and areas as they stand into both lists and charts. A select
  // that fails shows the database's error and leaves both empty.
  void runQuery();
  void addToCategory(int categoryId, const std::string& categoryName, Currency weight);
  void addToItemType(int itemTypeId, int categoryId, const std::string& itemTypeName, int itemId, int itemNumber,
                     const std::string& itemName, Currency weight, const std::string& postCode);
  // The index in the item types of the one with that id; -1 when none.
  int findItemTypeIndex(int itemTypeId) const;
  // The item types of the category chosen in the chooser into their list and chart.
  void fillItemTypesList();
  void updateCategoryTotals();
  void updateItemTypeTotals();

  const std::vector<collectionStatsItemCategory_t>& getCategories() const { return categories; }
  const std::vector<collectionStatsItemType_t>& getItemTypes() const { return itemTypes; }
  // The last select run and its bound values (one pattern per post code area).
  const std::string& getSelectText() const { return selectText_; }
  const db::Values& getSelectValues() const { return selectValues_; }

  void RzListView_BreakdownCategoriesDblClick();
  void RzListView_BreakdownTypesDblClick();

  QToolButton* ToolButton_RefreshList = nullptr;
  QToolButton* ToolButton_ResetSearch = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QDateEdit* DateTimePicker_StartDate = nullptr;
  QDateEdit* DateTimePicker_EndDate = nullptr;
  QLineEdit* Edit_PostCodeAreas = nullptr;
  QLabel* Label_PostCodeInfo = nullptr;
  QPushButton* Button_Search = nullptr;
  QTabWidget* RzPageControl_ItemsList = nullptr;
  QWidget* TabSheet_ItemsByCategory = nullptr;
  QWidget* TabSheet_ItemsByCategoryGraph = nullptr;
  QWidget* TabSheet_ItemsByType = nullptr;
  QWidget* TabSheet_ItemsByTypeGraph = nullptr;
  // Each line's key is its category id.
  RecordListView* RzListView_BreakdownCategories = nullptr;
  QLabel* Label_AllCategoriesTotals = nullptr;
  QLabel* Label_SelectedCategoriesTotals = nullptr;
  QPushButton* Button_CategoriesSelectAll = nullptr;
  QPushButton* Button_ItemCategoriesExportCSV = nullptr;
  QComboBox* ComboBox_ItemCategories = nullptr;
  // Each line's key is its item type id.
  RecordListView* RzListView_BreakdownTypes = nullptr;
  QLabel* Label_AllTypesTotals = nullptr;
  QLabel* Label_SelectedTypesTotals = nullptr;
  QPushButton* Button_TypesSelectAll = nullptr;
  QPushButton* Button_ItemTypesExportCSV = nullptr;
  collectionStatsChartControls_t categoriesChart;
  collectionStatsChartControls_t typesChart;
  ChartView* Chart_ItemCategories = nullptr;
  ChartView* Chart_ItemTypes = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;   // made at the first export
  QFileDialog* SaveDialog_SaveBitmap = nullptr;  // made at the first "Save"

 private:
  QWidget* makeListTab(QWidget* page, const char* listName, const char* firstCaption, RecordListView*& list,
                       QLabel*& allTotals, QLabel*& selectedTotals, QPushButton*& selectAll, const char* selectAllName,
                       QPushButton*& exportCSV, const char* exportName);
  ChartView* makeGraphTab(QWidget* page, const char* chartName, const char* title, const char* prefix,
                          collectionStatsChartControls_t& controls);
  // The bars of a list's rows: name and count, each bar its own colour of our palette.
  void showBars(collectionStatsChartControls_t& controls, const QStringList& names, const std::vector<int>& counts);
  // The lines into the list (sized to their texts) and their bars into the chart.
  void showCounts(RecordListView* list, collectionStatsChartControls_t& chart, CountLines& lines);
  void updateTotals(const RecordListView* list, QLabel* allTotals, QLabel* selectedTotals);
  void emptyResults();

  std::vector<collectionStatsItemCategory_t> categories;
  std::vector<collectionStatsItemType_t> itemTypes;
  ComboBoxData categoriesComboData;
  // Where each id stands in its vector, so that a row finds its entry without a search.
  std::unordered_map<int, size_t> categoryIndex_;
  std::unordered_map<int, size_t> itemTypeIndex_;
  std::string selectText_;
  db::Values selectValues_;
};
