#pragma once
// The Item Data Exporter: the window in which the user sets up an item data query, chooses and
// orders its output columns, runs it, exports the list to a CSV file, prints it or opens an item
// from it, and saves and loads the query as a query file. Opened from the Data section:
//
//   TForm_ItemDataExporter form(mainWindow);
//   form.initialise();   // the columns stored, the lookup lists, a new query
//   showModal(form);     // the column choice is stored when it closes
#include <QDialog>

#include <string>

#include "reports/itemdataquery.h"
#include "ui/comboboxdata.h"
#include "ui/fieldlist.h"

class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class RecordListView;

class TForm_ItemDataExporter : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ItemDataExporter(QWidget* owner = nullptr);
  ~TForm_ItemDataExporter() override;

  void initialise();
  void applyOutputColumns();
  void fillItemTypes();
  // The WeightId of the item-type row, -1 for row -1; the row of an id, -1 when none holds it.
  int getItemTypeIdAt(int row) const;
  int indexOfItemType(int id) const;

  // Running the query.
  void executeQuery();
  // The kind of the active query page; -1 when none is active.
  int getQueryType() const;
  void setResultsCount(int count);

  // The query files.
  void newQuery();
  void resetQuery();
  void loadQueryFile();
  void saveQueryFile(bool saveAs);
  void setQueryFileName(const std::string& name);
  const std::string& getQueryFileName() const { return queryFileName; }

  // The settings as the controls hold them, and the controls set from settings (combo entries
  // and item types looked up by id: an id no longer listed selects "(all)" or is skipped).
  ItemDataQuery getSettings() const;
  void applySettings(const ItemDataQuery& settings);

  void exportCsv();
  void printGrid();
  void openSelectedItem();
  void chooseFields();

  const FieldList& getColumns() const { return columns; }

  // Tool bar.
  QToolButton* ToolButton_NewQuery = nullptr;
  QToolButton* ToolButton_LoadQuery = nullptr;
  QToolButton* ToolButton_SaveQuery = nullptr;
  QToolButton* ToolButton_SaveQueryAs = nullptr;
  QToolButton* ToolButton_ExecuteQuery = nullptr;
  QToolButton* ToolButton_FieldChooser = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_PrintGrid = nullptr;
  QToolButton* ToolButton_Exit = nullptr;

  QLineEdit* Edit_QueryTitle = nullptr;
  QComboBox* ComboBox_Categories = nullptr;
  QTreeWidget* ListView_ItemTypes = nullptr;
  QPushButton* Button_SelectAllItemTypes = nullptr;
  QPushButton* Button_ExecuteQuery = nullptr;
  QLabel* Label_ResultsCount = nullptr;

  QTabWidget* RzPageControl_Queries = nullptr;
  QWidget* TabSheet_NewItems = nullptr;
  QWidget* TabSheet_DiscardedItems = nullptr;
  QWidget* TabSheet_Snapshot = nullptr;

  // "New Items Query".
  QDateEdit* DateTimePicker_NewItems_StartDate = nullptr;
  QDateEdit* DateTimePicker_NewItems_EndDate = nullptr;
  QComboBox* ComboBox_NewItems_UseDate = nullptr;
  QComboBox* ComboBox_NewItems_ItemStatus = nullptr;
  QComboBox* ComboBox_NewItems_StatusBehaviour = nullptr;
  QComboBox* ComboBox_NewItems_ContactType = nullptr;
  QLineEdit* Edit_NewItems_SupplierAddress = nullptr;
  QComboBox* ComboBox_NewItems_Region = nullptr;

  // "Discarded Items Query".
  QDateEdit* DateTimePicker_DiscardedItems_StartDate = nullptr;
  QDateEdit* DateTimePicker_DiscardedItems_EndDate = nullptr;
  QComboBox* ComboBox_DiscardedItems_DiscardedStatus = nullptr;
  QComboBox* ComboBox_DiscardedItems_StatusBehaviour = nullptr;
  QComboBox* ComboBox_DiscardedItems_ContactType = nullptr;
  QLineEdit* Edit_DiscardedItems_DeliveryAddress = nullptr;
  QComboBox* ComboBox_DiscardedItems_Region = nullptr;

  // "Snapshot".
  QComboBox* ComboBox_Snapshot_Status = nullptr;
  QCalendarWidget* MonthCalendar_Snapshot_Date = nullptr;

  // Each line's key is its item's number.
  RecordListView* RzListView_Output = nullptr;

  QFileDialog* SaveDialog_ExportCSV = nullptr;
  QFileDialog* OpenDialog_LoadQuery = nullptr;
  QFileDialog* SaveDialog_SaveQuery = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Every way of closing: the column choice is stored.
  void done(int result) override;

 private:
  QWidget* buildNewItemsPage();
  QWidget* buildDiscardedItemsPage();
  QWidget* buildSnapshotPage();
  // The grid lines, unless the theme is dark.
  void updateGridLines();
  void selectById(QComboBox& combo, const ComboBoxData& list, int id);

  FieldList columns;
  std::string queryFileName;
  ComboBoxData newItemsStatusesList, discardedStatusesList, snapshotStatusesList, categoriesList;
  ComboBoxData newItemsContactTypesList, discardedContactTypesList, newItemsRegionsList, discardedRegionsList;
};
