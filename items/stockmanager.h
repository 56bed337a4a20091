#pragma once
// The Stock Items section's frame: the items the filter pages choose, listed with their prices
// split into net, tax and gross, nine totals, a tile view, the filter and search pages, and the
// selection the item actions work on.
//
//   frame.setup();            // every log-in: columns, lookups, the default filter
//   frame.Button_ListItemsClick();
//   frame.loadItems(true);    // again, keeping the selection and scroll position
//   frame.close();            // every log-out: the column choice kept, the list emptied
//
// The item actions (stockmanageractions.cpp) work on the current row for one item and on the
// list's selected rows, in list order, for several; the Batch page (stockmanagerbatch.cpp) lists
// one batch and works on it.
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "ui/comboboxdata.h"
#include "ui/fieldlist.h"
#include "ui/textstore.h"
#include "values/currency.h"
#include "values/datetime.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QMenu;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTabWidget;
class QToolBar;
class RecordListRows;
class RecordListView;
class TCheckedComboBox;
class TFrame_TopBar;
class StockItemTilesModel;

// A listed row. Its texts are views into the frame's row texts, valid until the next load.
struct itemData_t {
  int ItemId = -1;
  int ItemNumber = 0;
  std::string_view TypeCode;
  std::string_view CategoryName;
  std::string_view ItemName;
  std::string_view ItemStatusName;
  DateTime DateAdded;
  std::string_view calc_NameAndAddress;
  std::string_view LocationName;
  float ItemWeight = 0.0f;
  int BatchId = -1;
  std::string BatchNumberText;  // "-" for none
  Currency priceNet, priceTax, priceGross;
  Currency price2Net, price2Tax, price2Gross;
  Currency costPriceNet, costPriceTax, costPriceGross;
};

class TFrame_StockManager : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame_StockManager(QWidget* parent = nullptr);
  ~TFrame_StockManager() override;

  // The column ids, kept in the per-computer settings: never renumber them.
  enum ColumnId {
    kColItem = 1,
    kColBatch,
    kColTypeCode,
    kColCategory,
    kColName,
    kColPrice,
    kColPrice2,
    kColStatus,
    kColDateAdded,
    kColSupplier,
    kColLocation,
    kColCostPriceNet,
    kColCostPriceTax,
    kColCostPriceGross,
    kColWeight
  };

  void setup();
  void adjustLayout();
  void close();
  void loadItems(bool keepState);
  void clearItemsList();
  void applyColumns();
  int getItemIdAt(int index) const;
  int getSelectedItemId() const;
  int getSelectedBatchId() const;
  void showNoItemSelected();
  void showMultipleItemsSelected();
  // The item ids of the list's selected rows, top to bottom; rows without an item are left out.
  std::vector<int> getSelectedItemIds() const;

  // The item actions.
  void newItem();
  void editSelectedItem();
  void duplicateSelectedItem();
  void deleteSelectedItems();
  void printSelectedItemLabels();
  void addSelectedItemsToBasket();
  // "Item File Attachments": the documents of the one selected item.
  void openSelectedItemAttachments();
  void printList();

  // Batch mode: on exactly while the Batch page is the active filter page.
  void enterBatchMode();
  void leaveBatchMode();
  void updateBatchView(bool reload);
  void showBatch(int batchId);
  void viewSelectedItemsBatch();
  void addListedItemsToBasket();
  bool isBatchMode() const { return batchMode; }
  int getBatchId() const { return batchId; }

  // The filters.
  void loadFilterLists();
  void loadItemTypes();
  void loadSnapshotItemTypes();
  bool buildListQuery();
  bool buildNumberQuery();
  bool buildSnapshotQuery();
  void resetFilters();

  // The section's tab was shown: the Number page puts the caret in its edit.
  void focusNumberSearchIfShown();

  const std::string& getListQuery() const { return listQuery; }
  void setListQuery(const std::string& statement) { listQuery = statement; }
  const std::vector<itemData_t>& getRows() const { return rows; }
  const FieldList& getColumns() const { return columns; }
  bool isLoading() const { return loading_; }

  // Event handlers.
  void ToolButton_NewItemClick() { newItem(); }
  void ToolButton_EditItemClick() { editSelectedItem(); }
  void ToolButton_ViewLastAddedItemClick();
  void ToolButton_SelectAllClick();
  void ToolButton_CreateDropFromItemsClick();
  void ToolButton_ChangeStatusClick();
  void ToolButton_DuplicateItemClick() { duplicateSelectedItem(); }
  void ToolButton_PrintBarcodeLabelsClick() { printSelectedItemLabels(); }
  void ToolButton_DeleteItemClick() { deleteSelectedItems(); }
  void ToolButton_PrintListClick() { printList(); }
  void ToolButton_ExportCSVClick();
  void ToolButton_AddToSellListClick() { addSelectedItemsToBasket(); }
  void ToolButton_ViewItemsBatchClick() { viewSelectedItemsBatch(); }
  void ToolButton_CreateNewBatchFromItemsClick();
  void ToolButton_AddItemsToExistingBatchClick();
  void Menu_RefreshList1Click() { loadItems(true); }
  void RzListView_StockItemsDblClick() { editSelectedItem(); }
  void RzListView_StockItemsKeyPress(char key);
  void ListBox_ItemTilesDblClick() { editSelectedItem(); }
  void Button_Items_QuickScanClick();
  void RzPageControl_StockFilterModeChange();
  void BitBtn_Batch_SelectBatchClick();
  void BitBtn_Batch_NewBatchClick();
  void BitBtn_Batch_EditBatchClick();
  void BitBtn_Batch_AddExistingItemClick();
  void BitBtn_Batch_AddToCheckoutClick() { addListedItemsToBasket(); }
  void BitBtn_Batch_DeleteBatchClick();
  void BitBtn_Batch_RemoveItemClick();
  void ToolButton_RefreshListClick();
  void ToolButton_ResetListClick();
  void Button_Settings_FieldChooserClick();
  void RzPageControl_ItemsChange();
  void Button_ListItemsClick();
  void ComboBox_CategoriesChange();
  void ComboBox_Snapshot_CategoryChange();
  void CheckBox_DateAddedClick();
  void CheckBox_DateDiscardedClick();
  void Button_QuickPickItemStatusClick();
  void Button_FindCategoryAndTypeClick();
  void Button_Items_NumberSearchClick();
  void Button_Snapshot_ListItemsClick();

  TFrame_TopBar* Frame_TopBar_Stock = nullptr;
  QToolBar* ToolBar_Stock = nullptr;
  QAction* ToolButton_NewItem = nullptr;
  QAction* ToolButton_EditItem = nullptr;
  QAction* ToolButton_ViewLastAddedItem = nullptr;
  QAction* ToolButton_SelectAll = nullptr;
  QAction* ToolButton_CreateDropFromItems = nullptr;
  QAction* ToolButton_ChangeStatus = nullptr;
  QAction* ToolButton_DuplicateItem = nullptr;
  QAction* ToolButton_ItemFileAttachments = nullptr;
  QAction* ToolButton_PrintBarcodeLabels = nullptr;
  QAction* ToolButton_DeleteItem = nullptr;
  QAction* ToolButton_RefreshList = nullptr;
  QAction* ToolButton_ResetList = nullptr;
  QAction* ToolButton_PrintList = nullptr;
  QAction* ToolButton_ExportCSV = nullptr;
  QAction* ToolButton_ViewItemsBatch = nullptr;
  QAction* ToolButton_CreateNewBatchFromItems = nullptr;
  QAction* ToolButton_AddItemsToExistingBatch = nullptr;
  QAction* ToolButton_AddToSellList = nullptr;

  QTabWidget* RzPageControl_StockFilterMode = nullptr;
  QWidget* TabSheet_List = nullptr;
  QWidget* TabSheet_Number = nullptr;
  QWidget* TabSheet_Batch = nullptr;
  QWidget* TabSheet_Snapshot = nullptr;
  QWidget* TabSheet_Settings = nullptr;

  // "Batch" page.
  QPushButton* BitBtn_Batch_SelectBatch = nullptr;
  QPushButton* BitBtn_Batch_NewBatch = nullptr;
  QPushButton* BitBtn_Batch_EditBatch = nullptr;
  QPushButton* BitBtn_Batch_AddExistingItem = nullptr;
  QPushButton* BitBtn_Batch_AddToCheckout = nullptr;
  QPushButton* BitBtn_Batch_DeleteBatch = nullptr;
  QPushButton* BitBtn_Batch_RemoveItem = nullptr;

  // The list's pop-up menu.
  QMenu* PopupMenu_Stock = nullptr;
  QAction* Menu_EditItem1 = nullptr;
  QAction* AddtoSellList1 = nullptr;
  QAction* Menu_ItemAttachments1 = nullptr;
  QAction* Menu_DuplicateItem1 = nullptr;
  QAction* Menu_RefreshList1 = nullptr;
  QAction* Menu_Cancel1 = nullptr;

  // Export List to Excel CSV asks for the file here; it leaves the working folder as it is.
  // Made at the first export (exportDialog).
  QFileDialog* SaveDialog_ExportCSV = nullptr;

  // "List" page.
  TCheckedComboBox* JvCheckedComboBox_Locations = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Statuses = nullptr;
  QPushButton* Button_QuickPickItemStatus = nullptr;
  QComboBox* ComboBox_Categories = nullptr;
  QPushButton* Button_FindCategoryAndType = nullptr;
  QLabel* Label_ItemTypes = nullptr;
  TCheckedComboBox* JvCheckedComboBox_ItemTypes = nullptr;
  QComboBox* ComboBox_GiftAidStatus = nullptr;
  QLineEdit* Edit_TextSearch = nullptr;
  QCheckBox* CheckBox_DateAdded = nullptr;
  QDateTimeEdit* DateTimePicker_DateAdded_Start = nullptr;
  QLabel* Label_DateAddedTo = nullptr;
  QDateTimeEdit* DateTimePicker_DateAdded_End = nullptr;
  QCheckBox* CheckBox_DateDiscarded = nullptr;
  QDateTimeEdit* DateTimePicker_DateDiscarded_Start = nullptr;
  QLabel* Label_DateDiscardedTo = nullptr;
  QDateTimeEdit* DateTimePicker_DateDiscarded_End = nullptr;
  QLabel* Label_DiscardedNote = nullptr;
  QPushButton* Button_ListItems = nullptr;

  // "Number" page.
  QLineEdit* Edit_NumberSearch = nullptr;
  QPushButton* Button_Items_NumberSearch = nullptr;
  QPushButton* Button_Items_QuickScan = nullptr;

  // "Snapshot" page.
  QDateTimeEdit* DateTimePicker_Snapshot_Date = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Snapshot_Locations = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Snapshot_Statuses = nullptr;
  QComboBox* ComboBox_Snapshot_Category = nullptr;
  QLabel* Label_Snapshot_ItemTypes = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Snapshot_ItemTypes = nullptr;
  QPushButton* Button_Snapshot_ListItems = nullptr;

  // "Settings" page.
  QPushButton* Button_Settings_FieldChooser = nullptr;

  // The items area.
  QTabWidget* RzPageControl_Items = nullptr;
  QWidget* TabSheet_ItemsList = nullptr;
  QWidget* TabSheet_Images = nullptr;
  // Each line's key is its item id and its payload its index in rows.
  RecordListView* RzListView_StockItems = nullptr;
  QListView* ListBox_ItemTiles = nullptr;

  // The totals: the value labels, in the order of the amounts, and their captions.
  QLabel* Label_Price1NetTotal = nullptr;
  QLabel* Label_Price1TaxTotal = nullptr;
  QLabel* Label_Price1GrossTotal = nullptr;
  QLabel* Label_Price2NetTotal = nullptr;
  QLabel* Label_Price2TaxTotal = nullptr;
  QLabel* Label_Price2GrossTotal = nullptr;
  QLabel* Label_CostPriceNetTotal = nullptr;
  QLabel* Label_CostPriceTaxTotal = nullptr;
  QLabel* Label_CostPriceGrossTotal = nullptr;
  QLabel* Label_Price2NetCaption = nullptr;
  QLabel* Label_Price2TaxCaption = nullptr;
  QLabel* Label_Price2GrossCaption = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildListPage();
  QWidget* buildNumberPage();
  QWidget* buildSnapshotPage();
  QWidget* buildSettingsPage();
  QWidget* buildBatchPage();
  void buildPopupMenu();
  void connectActions();
  // SaveDialog_ExportCSV, made on first use.
  QFileDialog* exportDialog();
  // Enables a toolbar action, unless it waits for a window this program does not have yet.
  void setToolbarActionEnabled(QAction* action, bool enabled);
  // Shows the list, or hides it while no batch is chosen in batch mode.
  void setItemsShown(bool shown);
  // The editor on an existing item; true when it was saved.
  bool editItem(int itemId);
  // Adds each item to the till basket, gathering the refusals; the status line tells each added.
  void addItemsToBasket(const std::vector<int>& itemIds);
  // The item ids of every listed row, in list order.
  std::vector<int> getListedItemIds() const;
  bool hasCurrentBatch() const;
  // False, after saying why, unless exactly one row is selected.
  bool checkOneRowSelected();
  QWidget* buildTotals();
  void setTotals(const Currency sums[9]);
  void tickDefaultStatus(TCheckedComboBox& box, const ComboBoxData& list);
  void fillItemTypes(JvCheckedComboBoxData& list, TCheckedComboBox& box, QLabel& caption, int categoryId);
  void emptyRows();

  FieldList columns;
  std::vector<itemData_t> rows;
  TextStore rowTexts_;  // the rows' texts
  StockItemTilesModel* tiles_ = nullptr;
  QLabel* totalLabels_[9] = {};

  JvCheckedComboBoxData locationsList, statusesList, itemTypesList;
  ComboBoxData categoriesList, giftAidStatusesList;
  JvCheckedComboBoxData snapshotLocationsList, snapshotStatusesList, snapshotItemTypesList;
  ComboBoxData snapshotCategoriesList;

  std::string listQuery;
  // The description search of listQuery when buildListQuery made it, and that statement.
  std::string listSearch_, listSearchQuery_;
  // The statement with the candidates of the description search's index, looked up now.
  std::string withSearchCandidates(const std::string& statement) const;
  bool batchMode = false;
  int batchId = -1;
  // The enabled state of each toolbar action (separators included) at the entry to batch mode.
  std::vector<bool> savedToolbarStates;
  bool imagesPageShown = false;
  bool loading_ = false;
};
