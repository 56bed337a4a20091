#pragma once
// The stock items of one item type: the items of the type that count as stock (optionally of one
// count-as-stock status), a gauge of the stock against the type's target and low-stock trigger
// when the type is monitored, the listed items counted per status and the available ones, and
// the item actions: new item, edit, duplicate, bulk change, add to the till basket, export, and
// the item type editor. The stock levels frame opens it:
//
//   TForm_StockItems window(this);
//   window.setup(itemTypeId);
//   showModal(window);
#include <QColor>
#include <QDialog>

#include <cstdint>
#include <string>

#include "items/stockstatusinfo.h"
#include "ui/comboboxdata.h"

class DataSet;
class QComboBox;
class QFileDialog;
class QLabel;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class RecordListView;
class TFrame_TopBar;

class TForm_StockItems : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_StockItems(QWidget* owner = nullptr);
  ~TForm_StockItems() override;

  // Prepares and fills the window for the item type.
  void setup(int itemTypeId);
  // Rebuilds the items list, then the gauge and the counts; a failed read shows one box and
  // leaves the list empty.
  void refreshItems(bool keepState);
  void updateStockInfo();
  // The item of the list's current row; -1 when none. getItemIdAt: the same for a row.
  int getSelectedItemId() const;
  int getItemIdAt(int index) const;
  // The text in the colour under the list, hidden again by Timer_Message (which a message
  // shown while it runs does not restart).
  void showMessage(const QColor& colour, const std::string& text);
  void showNoItemSelected();
  void showMultipleItemsSelected();

  int getCount() const { return count; }
  const StockStatusInfo& getStatuses() const { return statuses; }

  void ToolButton_NewItemClick();
  void ToolButton_EditItemClick();
  void RzListView_LinesDblClick();
  void ToolButton6Click();
  void ToolButton_ChangeStatusClick();
  void ToolButton_AddToBasketClick();
  void ToolButton_EditItemTypeClick();
  void ComboBox_StatusFilterClick();
  void ToolButton_RefreshClick();
  void ToolButton1Click();
  void ToolButton2Click();
  void Timer_MessageTimer();

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_NewItem = nullptr;
  QToolButton* ToolButton_EditItem = nullptr;
  QToolButton* ToolButton_ChangeStatus = nullptr;
  QToolButton* ToolButton6 = nullptr;
  QToolButton* ToolButton_AddToBasket = nullptr;
  QToolButton* ToolButton_Refresh = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton_EditItemType = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QComboBox* ComboBox_StatusFilter = nullptr;
  // Each line's key is its item's id.
  RecordListView* RzListView_Lines = nullptr;
  QTabWidget* JvPageControl_Info = nullptr;
  QWidget* TabSheet_Monitored = nullptr;
  QWidget* TabSheet_NotMonitored = nullptr;
  QProgressBar* JvProgressBar1 = nullptr;
  QProgressBar* JvProgressBar_Guide = nullptr;
  QLabel* Label_BarCaption = nullptr;
  QLabel* Label_CurrentStockValue = nullptr;
  QLabel* Label_TargetStockValue = nullptr;
  QLabel* Label_LowTriggerValue = nullptr;
  QLabel* Label_NotMonitored = nullptr;
  QTreeWidget* ListView_StatusCounts = nullptr;
  QLabel* Panel_AvailableCount = nullptr;
  QLabel* Label_Message = nullptr;
  QTimer* Timer_Message = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

 private:
  // The statement of the items list; empty when it would name no status at all.
  std::string itemsSelect() const;
  // The selection checks of edit and duplicate: false after their box.
  bool checkSingleSelection(const std::string& noCurrentText);
  // A read that failed: one box per refresh (or set-up), the reason in it.
  void readFailed(const std::string& reason);
  bool select(DataSet& ds, const std::string& sql);
  void setCaptions(const std::string& caption);
  void emptyList();

  ComboBoxData statusFilterList;
  StockStatusInfo statuses;
  int itemTypeId = -1;
  int statusFilterId = -1;
  std::string description;
  bool monitored = false;
  int64_t trigger = 0;
  int64_t target = 0;
  int count = 0;
  bool readErrorShown = false;
  bool settingUp = false;
};
