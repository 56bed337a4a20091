#pragma once
// The Checkout section: the till basket, an ordered list of sale lines (invoice lines held by
// value) with a running total, the customer's address, and the touch buttons that add items by
// number or scan list, create an item on the spot, add services and free lines, edit, move and
// remove lines, open the cash drawer and register the sale in the invoice editor.
//
// Items created at the till ("quick-created") are real rows from the moment their line is
// added; the basket deletes them again when their line is removed or the basket is cleared,
// and keeps them only once a sale that holds them was saved.
//
//   TFrame_Basket basket(tab);
//   basket.initialise(true);   // at log-in, then
//   basket.clearBasket();
//   if (!basket.addItem(itemId)) show(basket.getLastError());
//
// Its right half is the browser of the payment transactions taken at the till
// (till/baskettransactions.cpp): the filter pages By Day, Advanced and Number, the list the
// procedure sp_checkout_transactionsList fills, the takings per payment method and the tools to
// take a payment without a sale, edit, delete, reprint and export.
#include <QColor>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "invoices/invoiceline.h"
#include "ui/comboboxdata.h"
#include "values/currency.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

class QAction;
class QCalendarWidget;
class QComboBox;
class QDateEdit;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class RecordListView;
class TCheckedComboBox;
class TFrame_AddressPicker;

// One line of the payment transactions list; a line's payload is its entry's index.
struct transactionsListViewEntryData_t {
  int transId = -1;
  QColor textColour;
};

class TFrame_Basket : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_Basket(QWidget* owner = nullptr);
  ~TFrame_Basket() override;

  // After a log-in: empties the error and total, the post code edit, and shows the address
  // frame (on the "no address" placeholder) or hides it; resets the transactions browser to
  // today at this workstation's site and lists them. Lines and address stay: clearBasket
  // follows.
  void initialise(bool showAddress);
  // At log-out, with the other sections: empties the transactions list; the basket lines are
  // not touched.
  void finalise();
  // Deletes the quick-created items, empties the lines, resets the address and shows the Open
  // Cash Drawer button only with a drawer connected and the on-demand right held.
  void clearBasket();

  // Adds a line of one unit of the item (its refusal in getLastError on false).
  bool addItem(int itemId);
  std::string getLastError() const { return lastError; }
  // Adds a line of the service (the reason in getLastError on false).
  bool addServiceToBasket(int serviceId);
  // quickCreated: the item was made for this line and is not vetted for sale.
  bool addItemToBasket(int itemId, bool quickCreated);
  // Appends a copy; always true.
  bool appendLine(const InvoiceLine& line);
  // Null for an index outside the lines.
  InvoiceLine* getLine(int index);
  int getLineCount() const { return static_cast<int>(lines.size()); }
  Currency getBasketTotal() const { return basketTotal; }
  int getSelectedIndex() const;
  void setSelectedIndex(int index);
  void removeLine(int index);
  void removeSelectedLine();
  void moveSelectedLineUp();
  void moveSelectedLineDown();
  // Fills the list again from the lines and shows their total.
  void updateBasketTotal(bool keepSelection);

  bool isBasketListShowing() const;
  void scrollToEnd();
  void pageUp();
  void pageDown();

  // The buttons.
  void addItemByNumber();
  void scanBarcodes();
  void quickCreateItem();
  void addService();
  void addOtherLine();
  void editSelectedLine();
  void registerSale();
  void registerTransaction();
  void openCashDrawer();
  void checkMemberBarcode();
  void Frame_AddressPicker1ToolButton_ChangeAddressClick();
  void Edit_PostCodeKeyPress(char key);

  // The windows the basket opens that their own code provides. Each registers its opener; a
  // button whose opener is missing is disabled.
  // The service picker: the picked service's id, nothing when none was picked.
  using ServicePickerOpener = std::function<std::optional<int>(QWidget* owner)>;
  // The invoice line editor on the caller's line, which it writes back when saved: true then.
  using LineEditorOpener = std::function<bool(QWidget* owner, InvoiceLine& line, bool isNew)>;
  // The contact scan dialog checking membership: the scanned contact's id, -1 when none.
  using ContactScanOpener = std::function<int(QWidget* owner)>;
  // A payment transaction without a sale, taken at the till.
  using NewTransactionOpener = std::function<void(TFrame_Basket& basket)>;
  static void setServicePickerOpener(ServicePickerOpener opener);
  static void setLineEditorOpener(LineEditorOpener opener);
  static void setContactScanOpener(ContactScanOpener opener);
  static void setNewTransactionOpener(NewTransactionOpener opener);
  // The daily summary of a site location (-1 never: the browser passes a site) and a day.
  using DailySummaryOpener = std::function<void(QWidget* owner, int locationId, DateTime day)>;
  static void setDailySummaryOpener(DailySummaryOpener opener);
  // The opener registered now (tests keep it aside while they register their own).
  static DailySummaryOpener getDailySummaryOpener();

  // ---- the payment transactions browser ----
  // The By Day page on that day at that site location (every location when it is not listed),
  // listed afresh.
  void showTransactionsForDay(DateTime day, int locationId);
  // Today on every page, the filter lists read again, the By Day page in front and listed.
  void resetTransactionFilters();
  // The procedure call of the page in front; invalid on the Number page without a number.
  void buildTransactionsQuery();
  const std::string& getTransactionsQueryText() const { return transactionsQuery.getText(); }
  bool isTransactionsQueryValid() const { return transactionsQueryValid; }
  // Runs the query (when valid) and fills the list and the totals per payment method; with
  // keepState the selection and scroll position survive.
  void loadPaymentTransactions(bool keepState);
  void clearTransactionsList();
  // The transaction of the selected line, -1 when none is selected; of the line at row (in the
  // list's order), -1 outside the list.
  int getSelectedTransactionId() const;
  int getTransactionIdAt(int row) const;
  int getTransactionsCount() const { return static_cast<int>(transactionEntries.size()); }

  // The tools.
  void newPaymentTransaction();
  void editSelectedTransaction();
  void deleteSelectedTransaction();
  void printSelectedTransactionReceipt();
  void printDailySummary();
  void exportTransactionsList();
  void RzListView_TransactionsDblClick();
  // The filter events.
  void MonthCalendar_DayDateClick();
  void ComboBox_DayLocationChange();
  void RzPageControl_TransactionsFiltersChange();
  void Button_AdvancedSearchClick();
  void Button_FindTransactionNumberClick();
  // True when the key is taken (Enter finds) or discarded (no number key).
  bool Edit_TransactionNumberKeyPress(char key);

  QFrame* Panel_CheckoutArea = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker1 = nullptr;
  QLabel* Panel_BasketTotal = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton* SpeedButton_AddItemNumber = nullptr;
  QPushButton* SpeedButton_ScanBarcodes = nullptr;
  QPushButton* SpeedButton_AddService = nullptr;
  QPushButton* SpeedButton_EditSelected = nullptr;
  QPushButton* SpeedButton_QuickCreateItem = nullptr;
  QPushButton* SpeedButton_Basket_AddOther = nullptr;
  QPushButton* SpeedButton_RegisterSale = nullptr;
  QPushButton* SpeedButton_RegisterTransaction = nullptr;
  QPushButton* SpeedButton_OpenCashDrawer = nullptr;
  QPushButton* SpeedButton_RemoveSelected = nullptr;
  QPushButton* SpeedButton_RemoveAll = nullptr;
  QPushButton* SpeedButton_MoveItemUp = nullptr;
  QPushButton* SpeedButton_MoveItemDown = nullptr;
  QPushButton* SpeedButton_ScrollUp = nullptr;
  QPushButton* SpeedButton_ScrollDown = nullptr;
  QToolButton* SpeedButton_CheckMemberBarcode = nullptr;
  QLabel* Label_PostCode = nullptr;
  QLineEdit* Edit_PostCode = nullptr;
  // Attached to no control.
  QMenu* PopupMenu_RegisterSale = nullptr;
  QAction* Reg1 = nullptr;
  QAction* RegisterTransactionWithoutInvoice1 = nullptr;

  // The transactions browser, right of the basket.
  QFrame* Panel_Transactions = nullptr;
  QLabel* Panel_TransactionsTitlebar = nullptr;
  QToolBar* ToolBar_Transactions = nullptr;
  QToolButton* ToolButton_NewTransaction = nullptr;
  QToolButton* ToolButton_EditTransaction = nullptr;
  QToolButton* ToolButton_PrintReceipt = nullptr;
  QToolButton* ToolButton_DeleteTransaction = nullptr;
  QToolButton* ToolButton_RefreshTransactionsList = nullptr;
  QToolButton* ToolButton_ResetTransactionsList = nullptr;
  QToolButton* ToolButton_PrintSummary = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QTabWidget* RzPageControl_TransactionsFilters = nullptr;
  QWidget* TabSheet_TransactionsByDay = nullptr;
  QWidget* TabSheet_TransactionsAdvanced = nullptr;
  QWidget* TabSheet_TransactionsNumber = nullptr;
  QCalendarWidget* MonthCalendar_DayDate = nullptr;
  QLabel* Label_DayLocation = nullptr;
  QComboBox* ComboBox_DayLocation = nullptr;
  QLabel* Label_AdvancedDateRange = nullptr;
  QDateEdit* DateTimePicker_AdvancedStartDate = nullptr;
  QLabel* Label_AdvancedDateTo = nullptr;
  QDateEdit* DateTimePicker_AdvancedEndDate = nullptr;
  QLabel* Label_AdvancedLocations = nullptr;
  TCheckedComboBox* JvCheckedComboBox_AdvancedLocations = nullptr;
  QLabel* Label_AdvancedPaymentMethods = nullptr;
  TCheckedComboBox* JvCheckedComboBox_AdvancedPaymentMethods = nullptr;
  QLabel* Label_AdvancedContactTypes = nullptr;
  TCheckedComboBox* JvCheckedComboBox_AdvancedContactTypes = nullptr;
  QPushButton* Button_AdvancedSearch = nullptr;
  QLabel* Label_TransactionNumber = nullptr;
  QLineEdit* Edit_TransactionNumber = nullptr;
  QPushButton* Button_FindTransactionNumber = nullptr;
  RecordListView* RzListView_TransactionsList = nullptr;
  QTreeWidget* RzListView_TransactionsTotals = nullptr;
  QLabel* Label_TransactionsGrandTotal = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void buildControls();
  void buildTransactionsPanel();
  void enableTransactionTools();
  void editTransaction(int transId);
  void enableOpenerButtons();
  void sendKeyToList(int key);

  std::string lastError;
  bool showAddress = false;
  std::vector<InvoiceLine> lines;
  Currency basketTotal;

  StoredProc transactionsQuery;
  bool transactionsQueryValid = false;
  ComboBoxData dayLocations;
  JvCheckedComboBoxData advancedLocations;
  JvCheckedComboBoxData advancedPaymentMethods;
  JvCheckedComboBoxData advancedContactTypes;
  std::vector<transactionsListViewEntryData_t> transactionEntries;
  // The calendar's change of day has loaded the list: the click that made it loads nothing more.
  bool dayChangedByClick_ = false;
};

// The basket the Checkout section of the main window shows; null while there is none.
TFrame_Basket* mainWindowBasket();
void setMainWindowBasket(TFrame_Basket* basket);
