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
#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "invoices/invoiceline.h"
#include "values/currency.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class TFrame_AddressPicker;

class TFrame_Basket : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_Basket(QWidget* owner = nullptr);
  ~TFrame_Basket() override;

  // After a log-in: empties the error and total, the post code edit, and shows the address
  // frame (on the "no address" placeholder) or hides it. Lines and address stay: clearBasket
  // follows.
  void initialise(bool showAddress);
  // At log-out, with the other sections; the basket lines are not touched.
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

 private:
  void buildControls();
  void enableOpenerButtons();
  void sendKeyToList(int key);

  std::string lastError;
  bool showAddress = false;
  std::vector<InvoiceLine> lines;
  Currency basketTotal;
};

// The basket the Checkout section of the main window shows; null while there is none.
TFrame_Basket* mainWindowBasket();
void setMainWindowBasket(TFrame_Basket* basket);
