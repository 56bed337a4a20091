#pragma once
// The item editor: the one form in which an operator views and changes a stock item (one row
// of items), prints its labels and opens its status history. Every opener does the same:
//
//   TForm_EditItem editor(owner);
//   if (editor.loadItem(itemId, false)) showModal(editor);
//   if (editor.wasSaved()) refresh(editor.getSavedItemId());
//
// The row is edited in memory; only saveItem posts it, in one transaction with its status
// history row and the totals of the drops it is linked to.
#include <functional>
#include <memory>
#include <string>

#include "items/itemhooks.h"
#include "values/datetime.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTreeWidget;
class QWidget;
class RecordBinder;
class RecordEditor;
class TFrame_AddressPicker;
class TFrame_PriceBox;
class TFrame_TopBar;
class TFrame_VatCode;
struct SectionOpeners;

class TForm_EditItem : public ItemEditorDialog {
  Q_OBJECT
 public:
  explicit TForm_EditItem(QWidget* owner = nullptr);
  ~TForm_EditItem() override;

  // Loads the item; false (after "Invalid item", the form closed) for -1 or an id without a row.
  // isNewItem: the caller has just created it, so its first status is written to the history.
  bool loadItem(int itemId, bool isNewItem) override;
  bool wasSaved() const override { return saved_; }
  int getSavedItemId() const { return savedItemId_; }
  int getSavedItemNumber() const { return savedItemNumber_; }

  // Checks, copies the controls into the row and posts it with its history row; false with the
  // reason shown, nothing written and the edits kept.
  bool saveItem();

  void Button_SaveClick();
  void Button_CancelClick();
  void Button_ChangeItemTypeClick();
  void Button_SelectStatusClick();
  void Button_ViewItemHistoryClick();
  void Button_PrintLabelClick();
  void Button_PrintElectricalTestLabelClick();
  void Button_PrintSoldLabelClick();
  void Button_AttachmentsClick();
  void Button_ChangeBatchNumberClick();
  void Button_RemoveFromBatchClick();
  void Button_AppendItemNameClick();
  void Button_AutoRetestDateClick();
  void Button_ClearRetestDateClick();
  void Button_ClearValidFromDateClick();
  void DBEdit_ItemNameChange();

  // The drops and sales the item has had, and the panels at the foot of the form; all of them
  // read what the drop and invoice editors keep, and write nothing. keepState keeps the list's
  // selection and scroll position across the refill.
  void refreshCollectionDeliveryPanels();
  void loadDropsList(bool keepState);
  int getSelectedDropId() const;  // -1 when no line is selected
  // Opens the selected drop in the drop editor; a save there refreshes the list and the panels.
  void openSelectedDrop();
  void loadInvoicesList(bool keepState);
  int getSelectedInvoiceId() const;  // -1 when no line is selected
  // Opens the selected invoice in the invoice editor; a save there refreshes the list.
  void openSelectedInvoice();
  void TabSheet_DropsShow();
  void TabSheet_InvoicesShow();
  void Button_Drops_RefreshClick();
  void Button_Invoices_RefreshClick();
  void RzListView_DropsDblClick();
  void RzListView_InvoicesDblClick();
  // The day the panels compare with; unset, today. For tests.
  static void setTodayForPanels(std::function<DateTime()> today);

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_Basic = nullptr;
  QWidget* TabSheet_Specifics = nullptr;
  QWidget* TabSheet_Supplier = nullptr;
  QWidget* TabSheet_Drops = nullptr;
  QWidget* TabSheet_Invoices = nullptr;

  // Basic Information
  QPlainTextEdit* DBMemo_Notes = nullptr;
  QLineEdit* Edit_ItemTypeName = nullptr;
  QPushButton* Button_ChangeItemType = nullptr;
  QLineEdit* DBEdit_ItemName = nullptr;
  QLabel* Label_ItemNameLength = nullptr;
  QLabel* Panel_ItemNameTooLong = nullptr;
  QPushButton* Button_AppendItemName = nullptr;
  QLineEdit* DBEdit_ItemWeight = nullptr;
  QComboBox* DBLookupComboBox_Location = nullptr;
  QComboBox* DBLookupComboBox_ItemStatus = nullptr;
  QPushButton* Button_SelectStatus = nullptr;
  QPushButton* Button_ViewItemHistory = nullptr;
  TFrame_VatCode* Frame_VatCode_ItemPrice = nullptr;
  TFrame_PriceBox* Frame_PriceBox_ItemPrice = nullptr;
  TFrame_PriceBox* Frame_PriceBox_ItemPrice2 = nullptr;

  // Specifics and Testing
  QLineEdit* DBEdit_PartsCount = nullptr;
  QLineEdit* DBEdit_ModelNumber = nullptr;
  QLineEdit* DBEdit_SerialNumber = nullptr;
  QDateTimeEdit* DateTimePicker_DateAdded = nullptr;
  QDateTimeEdit* DateTimePicker_DateDiscarded = nullptr;
  QLabel* Label_DateDiscarded = nullptr;
  QCheckBox* DBCheckBox_NumberMarked = nullptr;
  QLineEdit* Edit_BatchNumber = nullptr;
  QPushButton* Button_ChangeBatchNumber = nullptr;
  QPushButton* Button_RemoveFromBatch = nullptr;
  QLineEdit* DBEdit_TransferPrice = nullptr;
  QLineEdit* DBEdit_TransferCode = nullptr;
  QLineEdit* DBEdit_QualityChecked = nullptr;
  QLineEdit* DBEdit_PATNumber = nullptr;
  QDateEdit* JvDateTimePicker_ElecTestDate = nullptr;
  QPushButton* Button_ClearValidFromDate = nullptr;
  QTabWidget* JvPageControl_ElectricalTestResult = nullptr;
  QWidget* TabSheet_ElecUntested = nullptr;
  QWidget* TabSheet_ElecPassed = nullptr;
  QWidget* TabSheet_ElecFailed = nullptr;
  QDateEdit* JvDateTimePicker_ElecRetestDate = nullptr;
  QPushButton* Button_ClearRetestDate = nullptr;
  QPushButton* Button_AutoRetestDate = nullptr;
  QLineEdit* DBEdit_ElecTestedBy = nullptr;

  // Supplier/Gift Aid
  QComboBox* DBLookupComboBox_GiftAidStatus = nullptr;
  QLabel* Panel_GiftAidAddressInfo = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker_SupplierAddress = nullptr;
  TFrame_PriceBox* Frame_PriceBox_CostPrice = nullptr;
  TFrame_VatCode* Frame_VatCode_CostPrice = nullptr;

  // Drops
  QLabel* Label_Drops_Count = nullptr;
  QTreeWidget* RzListView_Drops = nullptr;
  QPushButton* Button_Drops_Refresh = nullptr;

  // Invoices
  QLabel* Label_Invoices_Count = nullptr;
  QLabel* Label_FirstSaleDateCaption = nullptr;
  QLabel* Label_FirstSaleInvoiceCaption = nullptr;
  QLabel* Label_FirstSalePriceCaption = nullptr;
  QLabel* Label_LastSaleDateCaption = nullptr;
  QLabel* Label_LastSaleInvoiceCaption = nullptr;
  QLabel* Label_LastSalePriceCaption = nullptr;
  QLabel* Label_FirstSaleDate = nullptr;
  QLabel* Label_FirstSaleInvoice = nullptr;
  QLabel* Label_FirstSalePrice = nullptr;
  QLabel* Label_LastSaleDate = nullptr;
  QLabel* Label_LastSaleInvoice = nullptr;
  QLabel* Label_LastSalePrice = nullptr;
  QPushButton* Button_Invoices_Refresh = nullptr;
  QTreeWidget* RzListView_Invoices = nullptr;

  QPushButton* Button_PrintLabel = nullptr;
  QPushButton* Button_PrintElectricalTestLabel = nullptr;
  QPushButton* Button_Attachments = nullptr;
  QPushButton* Button_PrintSoldLabel = nullptr;
  QPushButton* Button_Save = nullptr;
  QPushButton* Button_Cancel = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Panel_CollectionStatus = nullptr;
  QLabel* Panel_DeliveryStatus = nullptr;
  QLabel* Panel_DeliveryStatusExtended = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildBasicTab();
  void buildSpecificsTab();
  void buildSupplierTab();
  void buildDropsTab();
  void buildInvoicesTab();
  void buildStatusPanels();
  void clearDropsAndSales();
  void refreshSaleSummary();
  void fillList(QComboBox* list, const std::string& sql, const char* key, const char* shown);

  void showVatCodes();
  void showPrices();
  void refreshItemTypeText();
  void changeItemType();
  void refreshDiscardedDate();
  void refreshBatch();
  void refreshGiftAidRights();
  // Asks whether the row's status may replace the last accepted one; a refusal puts the last
  // accepted status back. True when the row's status stands.
  bool vetStatus();
  void printLabel(bool electricalTest);
  int rowInteger(const char* field) const;

  std::unique_ptr<RecordEditor> record_;
  RecordBinder* binder_ = nullptr;
  int itemId_ = -1;
  bool newItem_ = false;
  int statusAtLoad_ = -1;
  int lastAcceptedStatus_ = -1;
  bool saved_ = false;
  int savedItemNumber_ = -1;
  int savedItemId_ = -1;
  bool loading_ = false;
};

// Shows the editor modally on an existing item, owned by the owner, and frees it.
void openItemEditor(QWidget* owner, int itemId);
// The item-number code of the Scan Barcode page and the item number dialog's View Item.
void addItemEditorOpeners(SectionOpeners& openers);
