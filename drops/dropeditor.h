#pragma once
// The drop editor: the one form in which every collection and delivery is booked or changed.
// It edits one drops row (its address, day, van, time slot, instructions, notes, flag and
// options) and the list of items the van collects there or delivers there. Every opener does
// the same:
//
//   TForm_EditDrop editor(owner);
//   editor.loadDrop(dropId, addressId, true);       // -1: a new drop at that address
//   editor.setDropDate(day); editor.addItem(...);   // optional
//   showModal(editor);
//   if (editor.wasSaved()) use(editor.getDropId());
//
// The list changes only the editor's rows until the drop is saved; creating, editing,
// duplicating and deleting items act on the items at once.
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "ui/fieldlist.h"
#include "values/currency.h"
#include "values/datetime.h"

class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class RecordBinder;
class RecordEditor;
class TFrame_AddressPicker;

// One row of the items list.
struct dropEditorItemEntry_t {
  int itemId = 0;
  bool delivery = false;  // true: delivered to the address; false: collected from it
  bool isScrap = false;
  bool isView = false;
  int itemNumber = 0;
  int batchNumber = 0;  // 0: in no batch
  std::string typeCode;
  std::string itemName;
  std::string itemStatusName;
  std::string locationName;
  Currency lastInvoiceSalePrice;
  std::string modelNumber;
  std::string serialNumber;
  bool soldLabelChanged = false;  // an edit here left the item's sold label out of date
  std::string supplierAddress;    // one line; empty for rows added while the editor is open
};

class TForm_EditDrop : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_EditDrop(QWidget* owner = nullptr);
  ~TForm_EditDrop() override;

  // Fills the editor, once, before it is shown: dropId -1 starts a new drop at addressId (-1
  // for none); any other id opens that drop and ignores addressId.
  void loadDrop(int dropId, int addressId, bool offerSoldLabelReprint);

  // Places a new drop; -1 leaves the slot or van as it is. Each runs the van verdict.
  void setDropDate(DateTime date);
  void setDropSlotId(int slotId);
  void setVanId(int vanId);
  // Adds one item's row; refused (with a message) when the item is listed already the same way
  // or no longer exists.
  void addItem(int itemId, bool delivery, bool soldLabelChanged, bool refresh);

  bool wasSaved() const { return saved; }
  int getDropId() const { return savedDropId; }

  // Writes the drop, its links, the items' dates, the options text, the totals and the history
  // in one transaction, then logs it, may offer to reprint sold labels and raises
  // "onDropMoved" for a drop that moved. False, with nothing written, without an address or
  // when the database refuses a statement (the reason is shown; the editor stays as it was).
  bool saveDrop();
  void Button_SaveClick();
  void Button_SavePrintSummaryClick();

  void refreshItemsList(bool keepSelection);
  void updateSummaryLabels();
  void applyItemColumns();
  int indexOfDropOption(int dropOptionId) const;  // position in optionIds, -1 when absent
  // Decides from the bound row's day and van whether the drop may be saved, and shows it.
  void updateVanAvailability();

  void newItem(bool delivery);
  void editSelectedItem();
  void duplicateSelectedItem();
  void toggleDeliveryOfSelectedItems();
  void removeSelectedItemsFromDrop();
  void deleteSelectedItems();
  int itemIdAt(int index) const;  // -1 for -1 or an index past the end
  int selectedItemId() const;     // of the focused row; -1 when none
  bool isItemListed(int itemId) const;

  // Handlers of the tool buttons and menu entries.
  void ListView_ItemsDblClick();
  void ToolButton_NewCollectionItemClick();
  void ToolButton_NewDeliveryItemClick();
  void ToolButton_EditItemClick();
  void ToolButton_AddExistingItemClick();
  void ToolButton_ToggleDeliveryClick();
  void ToolButton_RemoveItemFromDropClick();
  void ToolButton_ViewDayAttachmentsClick();
  void ToolButton_DuplicateItemClick();
  void ToolButton_DeleteItemClick();
  void Button_CancelClick();

  // The job picker and the item tools (drops/dropeditortools.cpp).
  void ToolButton_ChangeJobClick();
  void ToolButton_ChangeStatusClick();
  void ToolButton_CreateBatchFromItemsClick();
  void ToolButton_AddItemsToExistingBatchClick();
  void ToolButton_RemoveItemsFromBatchClick();
  void ToolButton_PrintBarcodeLabelClick();
  void ToolButton_PrintSoldLabelsClick();
  void ToolButton_SelectAllClick();
  void ToolButton_ExportCSVClick();
  void ToolButton_FieldChooserClick();
  void ToolButton_BulkCreateItemsClick();
  void ToolButton_DropHistoryClick();

  // The model of the drop and its items.
  std::vector<dropEditorItemEntry_t> items;
  FieldList itemColumns;
  std::vector<int> optionIds;  // DropOptionId of each entry of CheckListBox_DropOptions
  int dropId = 0;
  bool isExistingDrop = false;
  bool offerSoldLabelReprint = false;
  int addressId = 0;
  DateTime loadedDropDate;
  int loadedVanId = 0;
  int loadedSlotId = 0;
  int initialAddressId = 0;
  DateTime initialDropDate;
  int initialVanId = 0;
  int initialSlotId = 0;
  std::string initialInstructions;
  std::vector<int> initialItemIds;
  std::vector<bool> initialOptionTicks;
  bool vanAvailable = false;
  bool saved = false;
  int savedDropId = 0;

  // The bound drops row (open after loadDrop) and its binder.
  RecordEditor* dropRecord() const { return record_.get(); }
  RecordBinder* binder() const { return binder_; }

  QMenuBar* MainMenu1 = nullptr;
  QMenu* Add1 = nullptr;
  QMenu* Item1 = nullptr;
  QAction* NewCollectionItem1 = nullptr;
  QAction* NewDeliveryItem1 = nullptr;
  QAction* AddExistingitem1 = nullptr;
  QAction* EditItem1 = nullptr;
  QAction* ToggleCollectionDelivery1 = nullptr;
  QAction* DuplicateItem1 = nullptr;
  QAction* PrintItemLabel1 = nullptr;
  QAction* PrintSoldLabel1 = nullptr;
  QAction* SelectAll1 = nullptr;

  QToolBar* ToolBar1 = nullptr;
  QToolButton* ToolButton_NewCollectionItem = nullptr;
  QToolButton* ToolButton_NewDeliveryItem = nullptr;
  QToolButton* ToolButton_BulkCreateItems = nullptr;
  QToolButton* ToolButton_ToggleDelivery = nullptr;
  QToolButton* ToolButton_EditItem = nullptr;
  QToolButton* ToolButton_ChangeStatus = nullptr;
  QToolButton* ToolButton_DuplicateItem = nullptr;
  QToolButton* ToolButton_PrintBarcodeLabel = nullptr;
  QToolButton* ToolButton_PrintSoldLabels = nullptr;
  QToolButton* ToolButton_SelectAll = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_DeleteItem = nullptr;
  QToolButton* ToolButton_DropHistory = nullptr;
  QToolButton* ToolButton_AddExistingItem = nullptr;
  QToolButton* ToolButton_RemoveItemFromDrop = nullptr;
  QToolButton* ToolButton_CreateBatchFromItems = nullptr;
  QToolButton* ToolButton_AddItemsToExistingBatch = nullptr;
  QToolButton* ToolButton_RemoveItemsFromBatch = nullptr;
  QToolButton* ToolButton_ViewDayAttachments = nullptr;
  QToolButton* ToolButton_FieldChooser = nullptr;

  QTreeWidget* ListView_Items = nullptr;
  QLabel* Label_DropsCount = nullptr;
  QLabel* Label_DropRevenue = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker_DropAddress = nullptr;
  QLabel* Panel_JobSummaryTop = nullptr;
  QWidget* Panel_JobSummary = nullptr;
  QLabel* Label_Date = nullptr;
  QLabel* Label_Van = nullptr;
  QLabel* Label_DropSlot = nullptr;
  QLabel* Label_VanNotAvailable = nullptr;
  QPushButton* ToolButton_ChangeJob = nullptr;
  QWidget* Panel_SaveStatus = nullptr;
  QLabel* Label_SaveStatus = nullptr;
  QLabel* Panel_DropOptions = nullptr;
  QListWidget* CheckListBox_DropOptions = nullptr;
  QLabel* Label_Instructions = nullptr;
  QPlainTextEdit* DBMemo_Instructions = nullptr;
  QLabel* Label_Notes = nullptr;
  QPlainTextEdit* DBMemo_DropNotes = nullptr;
  QCheckBox* DBCheckBox_FlagUpDrop = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_SavePrintSummary = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the list's first export

 protected:
  void showEvent(QShowEvent* event) override;        // the stored window place
  void keyPressEvent(QKeyEvent* event) override;     // Esc acts as Cancel
  void closeEvent(QCloseEvent* event) override;      // the discard question
  void done(int result) override;                    // the row dropped, columns and place stored

 private:
  void buildToolBar();
  void buildMenu();
  // Connects the job picker's button and the item tools with their menu entries.
  void connectItemTools();
  // Puts the selected rows' items into the batch (removeFromBatch: back into no batch) in one
  // transaction, then shows the batch number on the rows; a refusal changes no item or row.
  void batchSelectedItems(int batchId, int batchNumber, bool removeFromBatch);
  void loadOptions(const std::vector<int>& linkedOptionIds);
  // The focused row (the list's current line), -1 when none; the selected rows in list order.
  int focusedRow() const;
  std::vector<int> selectedRows() const;
  // The bound row's fields as the editor reads them.
  DateTime rowDate(const char* field) const;
  int rowInteger(const char* field) const;

  // The steps of a save that follow its commit.
  void afterSave();

  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  bool finished_ = false;
};

// Shows the editor modally on an existing drop, owned by the owner, and frees it.
void openDropEditor(QWidget* owner, int dropId);
