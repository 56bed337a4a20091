/*
 * Builds the checkout widgets and runs the basket behind them. The lines vector is the source of
 * truth: a change to it is followed by updateBasketTotal, which sums the lines, refills the list
 * box row for row and stores the total. Button clicks lead to methods that gather input from a
 * dialog or an opener and hand a finished line to appendLine, which takes it back out when the
 * total overflows. A refused add leaves its reason in lastError for the caller to show. Openers
 * are shared by the whole process, while lines, total and error belong to one basket.
 */
#include "till/basket.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>
#include <utility>

#include "contacts/addressmap.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceeditor.h"
#include "invoices/vathelpers.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "till/basketlinedelegate.h"
#include "till/cashdrawer.h"
#include "ui/controls.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/scanitems.h"
#include "values/currencytext.h"

namespace {

// The four opener holders work alike: a function-local static is created on first use, so an
// opener can be registered at any point of start-up, even before a basket exists. Returning a
// reference lets the setters assign into the same object that the buttons later call. An opener
// nobody registered is an empty std::function, which tests false and must not be called.
TFrame_Basket::ServicePickerOpener& servicePickerOpener() {
  static TFrame_Basket::ServicePickerOpener opener;
  return opener;
}
TFrame_Basket::LineEditorOpener& lineEditorOpener() {
  static TFrame_Basket::LineEditorOpener opener;
  return opener;
}
TFrame_Basket::ContactScanOpener& contactScanOpener() {
  static TFrame_Basket::ContactScanOpener opener;
  return opener;
}
TFrame_Basket::NewTransactionOpener& newTransactionOpener() {
  static TFrame_Basket::NewTransactionOpener opener;
  return opener;
}

// A plain pointer that owns nothing. The destructor of the basket it points to sets it back to
// null, so callers of mainWindowBasket must expect null.
TFrame_Basket*& theMainWindowBasket() {
  static TFrame_Basket* basket = nullptr;
  return basket;
}

// A large touch button of the basket.
QPushButton* touchButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = makeControl<QPushButton>(parent, name, QString::fromUtf8(caption));
  button->setMinimumHeight(52);
  // Without a focus policy a tap leaves the keyboard focus where it was, for instance in the post
  // code edit or on the list.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// A small button that shows only a hint.
QPushButton* hintButton(QWidget* parent, const char* name, const char* arrow, const char* hint) {
  auto* button = makeControl<QPushButton>(parent, name, QString::fromUtf8(arrow));
  button->setToolTip(QString::fromUtf8(hint));
  button->setMinimumSize(52, 52);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

TFrame_Basket* mainWindowBasket() { return theMainWindowBasket(); }
void setMainWindowBasket(TFrame_Basket* basket) { theMainWindowBasket() = basket; }

// Registering an opener does not touch baskets that already exist. Their buttons follow at the
// next enableOpenerButtons, which runs in the constructor and in initialise.
void TFrame_Basket::setServicePickerOpener(ServicePickerOpener opener) { servicePickerOpener() = std::move(opener); }
void TFrame_Basket::setLineEditorOpener(LineEditorOpener opener) { lineEditorOpener() = std::move(opener); }
void TFrame_Basket::setContactScanOpener(ContactScanOpener opener) { contactScanOpener() = std::move(opener); }
void TFrame_Basket::setNewTransactionOpener(NewTransactionOpener opener) {
  newTransactionOpener() = std::move(opener);
}

TFrame_Basket::TFrame_Basket(QWidget* owner) : QFrame(owner) {
  setObjectName("TFrame_Basket");
  // Has to come first: the calls after it use the widget pointers, which are null until the
  // controls are built.
  buildControls();
  enableOpenerButtons();
  enableTransactionTools();
  updateBasketTotal(false);
}

// The lines go with the frame; their items stay.
TFrame_Basket::~TFrame_Basket() {
  // Only the registered basket clears the registration, so destroying a second basket leaves the
  // main window's pointer intact.
  if (theMainWindowBasket() == this) theMainWindowBasket() = nullptr;
}

void TFrame_Basket::buildControls() {
  auto* frameLayout = new QHBoxLayout(this);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  Panel_CheckoutArea = makeControl<QFrame>(this, "Panel_CheckoutArea");
  frameLayout->addWidget(Panel_CheckoutArea, 1);
  buildTransactionsPanel();
  frameLayout->addWidget(Panel_Transactions, 1);
  QFrame* area = Panel_CheckoutArea;
  auto* layout = new QVBoxLayout(area);

  Frame_AddressPicker1 = new TFrame_AddressPicker(area);
  Frame_AddressPicker1->setObjectName("Frame_AddressPicker1");
  layout->addWidget(Frame_AddressPicker1);

  auto* postCodeRow = new QHBoxLayout;
  SpeedButton_CheckMemberBarcode = makeControl<QToolButton>(area, "SpeedButton_CheckMemberBarcode");
  SpeedButton_CheckMemberBarcode->setAutoRaise(true);
  SpeedButton_CheckMemberBarcode->setText("Member");
  SpeedButton_CheckMemberBarcode->setToolTip("Check Member Barcode");
  postCodeRow->addWidget(SpeedButton_CheckMemberBarcode);
  postCodeRow->addStretch(1);
  Label_PostCode = makeControl<QLabel>(area, "Label_PostCode", "Get Distance to Post Code");
  Edit_PostCode = makeControl<QLineEdit>(area, "Edit_PostCode");
  Edit_PostCode->setMaxLength(64);
  Label_PostCode->setBuddy(Edit_PostCode);
  postCodeRow->addWidget(Label_PostCode);
  postCodeRow->addWidget(Edit_PostCode);
  layout->addLayout(postCodeRow);

  Panel_BasketTotal = makeControl<QLabel>(area, "Panel_BasketTotal");
  // A label does not paint its palette's Window colour by itself; without this the dark green
  // background set below would not show.
  Panel_BasketTotal->setAutoFillBackground(true);
  Panel_BasketTotal->setAlignment(Qt::AlignCenter);
  Panel_BasketTotal->setMinimumHeight(44);
  QFont totalFont = Panel_BasketTotal->font();
  totalFont.setPixelSize(27);
  Panel_BasketTotal->setFont(totalFont);
  QPalette totalPalette = Panel_BasketTotal->palette();
  totalPalette.setColor(QPalette::Window, QColor(0, 36, 0));
  Panel_BasketTotal->setPalette(totalPalette);
  layout->addWidget(Panel_BasketTotal);

  auto* listRow = new QHBoxLayout;
  ListBox1 = makeControl<QListWidget>(area, "ListBox1");
  // The view measures one item and uses that size for the others, so the delegate has to give rows
  // of equal height.
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  // The delegate is handed a row number and fetches the line through getLine, so list rows and the
  // lines vector must stay in the same order. While the two differ in length, a row past the end
  // yields null rather than a stray reference.
  ListBox1->setItemDelegate(new BasketLineDelegate([this](int row) { return getLine(row); }, ListBox1));
  listRow->addWidget(ListBox1, 1);
  // The arrows in pairs, up at the top and down at the bottom, so that the list row is no taller
  // than two touch buttons need and the whole basket fits the window at 1024x768.
  auto* arrows = new QGridLayout;
  SpeedButton_ScrollUp = hintButton(area, "SpeedButton_ScrollUp", "\u21DE", "Prior Page");
  SpeedButton_MoveItemUp = hintButton(area, "SpeedButton_MoveItemUp", "\u25B2", "Move Item Up");
  SpeedButton_MoveItemDown = hintButton(area, "SpeedButton_MoveItemDown", "\u25BC", "Move Item Down");
  SpeedButton_ScrollDown = hintButton(area, "SpeedButton_ScrollDown", "\u21DF", "Next Page");
  arrows->addWidget(SpeedButton_MoveItemUp, 0, 0);
  arrows->addWidget(SpeedButton_ScrollUp, 0, 1);
  arrows->setRowStretch(1, 1);
  arrows->addWidget(SpeedButton_MoveItemDown, 2, 0);
  arrows->addWidget(SpeedButton_ScrollDown, 2, 1);
  listRow->addLayout(arrows);
  layout->addLayout(listRow, 1);

  auto* buttons = new QGridLayout;
  SpeedButton_AddItemNumber = touchButton(area, "SpeedButton_AddItemNumber", "Add Item");
  SpeedButton_ScanBarcodes = touchButton(area, "SpeedButton_ScanBarcodes", "Scan Barcodes");
  SpeedButton_QuickCreateItem = touchButton(area, "SpeedButton_QuickCreateItem", "Quick Create Item");
  SpeedButton_AddService = touchButton(area, "SpeedButton_AddService", "Add Service");
  SpeedButton_Basket_AddOther = touchButton(area, "SpeedButton_Basket_AddOther", "Add Other");
  SpeedButton_EditSelected = touchButton(area, "SpeedButton_EditSelected", "Edit Selected");
  SpeedButton_RemoveSelected = touchButton(area, "SpeedButton_RemoveSelected", "Remove Selected");
  SpeedButton_RemoveAll = touchButton(area, "SpeedButton_RemoveAll", "Clear Basket");
  SpeedButton_OpenCashDrawer = touchButton(area, "SpeedButton_OpenCashDrawer", "Open Cash Drawer");
  SpeedButton_RegisterTransaction =
      touchButton(area, "SpeedButton_RegisterTransaction", "Register Transaction (without sale)");
  SpeedButton_RegisterSale = touchButton(area, "SpeedButton_RegisterSale", "Register Sale");
  QFont saleFont = SpeedButton_RegisterSale->font();
  saleFont.setBold(true);
  SpeedButton_RegisterSale->setFont(saleFont);
  buttons->addWidget(SpeedButton_AddItemNumber, 0, 0);
  buttons->addWidget(SpeedButton_ScanBarcodes, 0, 1);
  buttons->addWidget(SpeedButton_QuickCreateItem, 0, 2);
  buttons->addWidget(SpeedButton_AddService, 1, 0);
  buttons->addWidget(SpeedButton_Basket_AddOther, 1, 1);
  buttons->addWidget(SpeedButton_EditSelected, 1, 2);
  buttons->addWidget(SpeedButton_RemoveSelected, 2, 0);
  buttons->addWidget(SpeedButton_RemoveAll, 2, 1);
  buttons->addWidget(SpeedButton_OpenCashDrawer, 2, 2);
  buttons->addWidget(SpeedButton_RegisterTransaction, 3, 0, 1, 2);
  buttons->addWidget(SpeedButton_RegisterSale, 3, 2);
  layout->addLayout(buttons);

  // The two actions run the same methods as the Register Sale and Register Transaction buttons;
  // the second is enabled and disabled together with its button.
  PopupMenu_RegisterSale = new QMenu(this);
  PopupMenu_RegisterSale->setObjectName("PopupMenu_RegisterSale");
  Reg1 = PopupMenu_RegisterSale->addAction("Register regular invoiced sale using items in the Basket");
  Reg1->setObjectName("Reg1");
  PopupMenu_RegisterSale->setDefaultAction(Reg1);
  RegisterTransactionWithoutInvoice1 =
      PopupMenu_RegisterSale->addAction("Register a transaction without an invoice ignoring items in the Basket");
  RegisterTransactionWithoutInvoice1->setObjectName("RegisterTransactionWithoutInvoice1");

  connect(SpeedButton_AddItemNumber, &QPushButton::clicked, this, [this] { addItemByNumber(); });
  connect(SpeedButton_ScanBarcodes, &QPushButton::clicked, this, [this] { scanBarcodes(); });
  connect(SpeedButton_QuickCreateItem, &QPushButton::clicked, this, [this] { quickCreateItem(); });
  connect(SpeedButton_AddService, &QPushButton::clicked, this, [this] { addService(); });
  connect(SpeedButton_Basket_AddOther, &QPushButton::clicked, this, [this] { addOtherLine(); });
  connect(SpeedButton_EditSelected, &QPushButton::clicked, this, [this] { editSelectedLine(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] {
    if (lineEditorOpener()) editSelectedLine();
  });
  connect(SpeedButton_RemoveSelected, &QPushButton::clicked, this, [this] { removeSelectedLine(); });
  connect(SpeedButton_RemoveAll, &QPushButton::clicked, this, [this] { clearBasket(); });
  connect(SpeedButton_OpenCashDrawer, &QPushButton::clicked, this, [this] { openCashDrawer(); });
  connect(SpeedButton_RegisterTransaction, &QPushButton::clicked, this, [this] { registerTransaction(); });
  connect(SpeedButton_RegisterSale, &QPushButton::clicked, this, [this] { registerSale(); });
  connect(SpeedButton_MoveItemUp, &QPushButton::clicked, this, [this] { moveSelectedLineUp(); });
  connect(SpeedButton_MoveItemDown, &QPushButton::clicked, this, [this] { moveSelectedLineDown(); });
  connect(SpeedButton_ScrollUp, &QPushButton::clicked, this, [this] { pageUp(); });
  connect(SpeedButton_ScrollDown, &QPushButton::clicked, this, [this] { pageDown(); });
  connect(SpeedButton_CheckMemberBarcode, &QToolButton::clicked, this, [this] { checkMemberBarcode(); });
  // returnPressed carries no key, so the handler is given the one character it reacts to.
  connect(Edit_PostCode, &QLineEdit::returnPressed, this, [this] { Edit_PostCodeKeyPress('\r'); });
  connect(Reg1, &QAction::triggered, this, [this] { registerSale(); });
  connect(RegisterTransactionWithoutInvoice1, &QAction::triggered, this, [this] { registerTransaction(); });
}

// Turns each button on or off by whether its opener is registered. The methods behind the buttons
// test the opener again, because they are public and can be called without a click.
void TFrame_Basket::enableOpenerButtons() {
  SpeedButton_AddService->setEnabled(static_cast<bool>(servicePickerOpener()));
  SpeedButton_Basket_AddOther->setEnabled(static_cast<bool>(lineEditorOpener()));
  SpeedButton_EditSelected->setEnabled(static_cast<bool>(lineEditorOpener()));
  SpeedButton_CheckMemberBarcode->setEnabled(static_cast<bool>(contactScanOpener()));
  SpeedButton_RegisterTransaction->setEnabled(static_cast<bool>(newTransactionOpener()));
  RegisterTransactionWithoutInvoice1->setEnabled(static_cast<bool>(newTransactionOpener()));
}

namespace {

// The refusal of a line or total that money cannot hold.
std::string amountTooLarge(const MoneyOverflowError& e) { return std::string("Amount too large.  ") + e.what(); }

}  // namespace

// ---- the section's steps -------------------------------------------------------------------

void TFrame_Basket::initialise(bool show) {
  clearTransactionsList();
  RzListView_TransactionsTotals->clear();
  lastError.clear();
  // Resets the stored total only. The lines, the list box and the total label are not refreshed
  // here, which is why clearBasket has to follow to bring them back in step.
  basketTotal = Currency();
  showAddress = show;
  Edit_PostCode->clear();
  Edit_TransactionNumber->clear();
  if (showAddress) {
    Frame_AddressPicker1->show();
    Frame_AddressPicker1->initialise(remoteOptions.NoAddressId, "Invoice Address");
  } else {
    Frame_AddressPicker1->hide();
  }
  // Repeated from the constructor, since openers may have been registered between the building of
  // the frame and this log-in.
  enableOpenerButtons();
  enableTransactionTools();
  // Today at this workstation's site; the panel lays itself out (the list down to the totals,
  // the totals just above the grand total).
  resetTransactionFilters();
  ToolButton_NewTransaction->setEnabled(true);
}

// The basket lines stay; the totals and labels keep their last content until the next log-in.
void TFrame_Basket::finalise() { clearTransactionsList(); }

void TFrame_Basket::clearBasket() {
  // Worked out on each clearing, so the button follows the operator who is current at that moment.
  // Both conditions must hold: with a drawer connected but the right missing, the button is
  // hidden.
  SpeedButton_OpenCashDrawer->setVisible(localOptions.EPOS.cashDrawerConnected &&
                                         currentOperator.checkAllowOpenCashDrawerOnDemand(false));
  // Runs before the lines are emptied because the item ids are known only from them. After a saved
  // sale registerSale has already taken the quick-created mark off, so this loop then deletes
  // nothing.
  for (const InvoiceLine& line : lines)
    if (line.isQuickCreated()) deleteItem(line.getItemId(), false, false);
  lines.clear();
  updateBasketTotal(false);
  Frame_AddressPicker1->setAddressId(remoteOptions.NoAddressId);
}

// ---- adding --------------------------------------------------------------------------------

bool TFrame_Basket::addItem(int itemId) { return addItemToBasket(itemId, false); }

// Vets the item, looks for a duplicate, loads the line and appends it; the first step that fails
// sets lastError and returns false with the basket unchanged. A quick-created item skips the
// vetting but not the duplicate check. lastError is not emptied on success, so it means something
// only straight after a false result.
bool TFrame_Basket::addItemToBasket(int itemId, bool quickCreated) {
  if (!quickCreated && !canSellItem(itemId)) {
    lastError = getCanSellItemError();
    return false;
  }
  // An item can be in the basket once. With lines for items 10 and 11, adding 11 again is refused,
  // and the message shows its item number rather than its id. The id -1 is exempt from the
  // comparison.
  if (itemId != -1) {
    for (const InvoiceLine& line : lines) {
      if (line.getItemId() == itemId) {
        lastError = "Item " + std::to_string(getItemNumber(itemId)) + " is already in the basket";
        return false;
      }
    }
  }
  InvoiceLine line;
  try {
    if (!line.loadFromItem(itemId)) {
      // The item went after it was vetted: the text the line showed, not an earlier refusal.
      lastError = "Item does not exist";
      return false;
    }
  } catch (const MoneyOverflowError& e) {
    lastError = amountTooLarge(e);
    return false;
  }
  // An item made at the till was already given DefaultSoldItemStatusId when createItemFromType
  // made it, so its line does not ask for a status change; a stock item's line does.
  line.setChangeItemStatus(!quickCreated);
  line.setNewItemStatusId(remoteOptions.DefaultSoldItemStatusId);
  line.setQuickCreated(quickCreated);
  return appendLine(line);
}

// Reads the service's name, price and VAT settings from the database at the moment of adding and
// copies them into a line with a quantity of 1. The line carries NoItemId instead of a real item,
// and there is no duplicate check, so the same service can be added twice and gives two lines.
bool TFrame_Basket::addServiceToBasket(int serviceId) {
  if (serviceId == -1) {
    lastError = "Cannont add service because no service ID has been specified.";
    return false;
  }
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select * from services where ServiceId=?", {db::Value(serviceId)})) {
    lastError = "Unable to get service data from database.  The service may have been removed by an administrator.";
    return false;
  }
  InvoiceLine line;
  try {
    line.assign(ds.fieldByName("ServiceName").asString(), 1.0f, ds.fieldByName("ServicePrice").asCurrency(),
                ds.fieldByName("fkPriceVatCodeId").asInteger(), ds.fieldByName("PriceVatCalcMethod").asInteger(),
                Discount::kNone, Currency(), Currency(), remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2,
                "", "", false, 0);
  } catch (const MoneyOverflowError& e) {
    lastError = amountTooLarge(e);
    return false;
  }
  ds.close();
  line.setChangeItemStatus(false);
  return appendLine(line);
}

// The line is added first and the sum tried afterwards. When the sum overflows, updateBasketTotal
// throws before it has touched the list or the stored total, so taking the last line off again is
// enough to restore the contents. On success the new line ends up selected through scrollToEnd if
// the list is showing.
bool TFrame_Basket::appendLine(const InvoiceLine& line) {
  lines.push_back(line);
  try {
    updateBasketTotal(false);
  } catch (const MoneyOverflowError& e) {
    // A total money cannot hold: the line is refused and the basket stays as it was.
    lines.pop_back();
    updateBasketTotal(false);
    lastError = amountTooLarge(e);
    return false;
  }
  scrollToEnd();
  return true;
}

// The pointer leads into the vector: adding, removing or clearing lines can invalidate it, and a
// move puts another line's content behind it. Fetch it again after such a change. Index -1, the
// result of getSelectedIndex without a selection, gives null.
InvoiceLine* TFrame_Basket::getLine(int index) {
  if (index < 0 || index >= getLineCount()) return nullptr;
  return &lines[static_cast<size_t>(index)];
}

// ---- selection and lines -------------------------------------------------------------------

int TFrame_Basket::getSelectedIndex() const {
  const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
  return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TFrame_Basket::setSelectedIndex(int index) {
  // An index outside the list means no selection. The current row is reset as well, so that a
  // later key press does not start from the old row.
  if (index < 0 || index >= ListBox1->count()) {
    ListBox1->clearSelection();
    ListBox1->setCurrentRow(-1);
    return;
  }
  ListBox1->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
}

void TFrame_Basket::removeLine(int index) {
  if (index < 0 || index >= getLineCount()) return;
  const InvoiceLine& line = lines[static_cast<size_t>(index)];
  // The item is deleted while its line still exists, since the erase below ends the life of the
  // reference.
  if (line.isQuickCreated()) deleteItem(line.getItemId(), false, false);
  lines.erase(lines.begin() + index);
  updateBasketTotal(false);
  // Keeps the selection at the same place, so repeated taps remove successive lines. Of four
  // lines, removing index 1 leaves three and selects index 1, the line that moved up. Removing
  // index 3 leaves index 2 as the last line, which scrollToEnd reaches with the End key.
  if (index < getLineCount() - 1)
    setSelectedIndex(index);
  else
    scrollToEnd();
}

void TFrame_Basket::removeSelectedLine() { removeLine(getSelectedIndex()); }

void TFrame_Basket::moveSelectedLineUp() {
  const int row = getSelectedIndex();
  // A row of 0 has nothing above it and -1 means no selection; both end here. Otherwise lines A,
  // B, C with C selected become A, C, B.
  if (getLineCount() < 2 || row <= 0) return;
  std::swap(lines[static_cast<size_t>(row)], lines[static_cast<size_t>(row - 1)]);
  updateBasketTotal(false);
  // Refilling the list dropped the selection. Selecting the row the line moved to lets the next
  // tap move the same line on.
  setSelectedIndex(row - 1);
}

void TFrame_Basket::moveSelectedLineDown() {
  const int row = getSelectedIndex();
  // The last row that can move down is the one before the end: row 1 of three lines.
  if (getLineCount() < 2 || row < 0 || row >= getLineCount() - 1) return;
  std::swap(lines[static_cast<size_t>(row)], lines[static_cast<size_t>(row + 1)]);
  updateBasketTotal(false);
  setSelectedIndex(row + 1);
}

// The sum comes before any change to the widgets or to basketTotal, so a MoneyOverflowError leaves
// the display as it was. Callers that catch it rely on this when they undo their change. With
// keepSelection false the list is left without a selection, and the caller chooses the next one.
void TFrame_Basket::updateBasketTotal(bool keepSelection) {
  Currency total;
  for (const InvoiceLine& line : lines) total += line.getLineTotal();
  // Has to be read before the list is cleared, which would lose it.
  const int selected = keepSelection ? getSelectedIndex() : -1;
  ListBox1->clear();
  for (const InvoiceLine& line : lines) ListBox1->addItem(toQ(line.getDescription()));
  basketTotal = total;
  Panel_BasketTotal->setText(toQ("Total: " + formatCurrency(basketTotal, true)));
  QPalette palette = Panel_BasketTotal->palette();
  // Red is for a negative total only; zero is shown in green.
  palette.setColor(QPalette::WindowText, basketTotal < Currency() ? QColor(255, 0, 0) : QColor(0, 255, 0));
  Panel_BasketTotal->setPalette(palette);
  if (keepSelection) setSelectedIndex(selected);
}

// ---- scrolling -----------------------------------------------------------------------------

bool TFrame_Basket::isBasketListShowing() const {
  const QWidget* control = ListBox1;
  for (int steps = 0; steps <= 50; ++steps) {
    if (control->isHidden()) return false;
    if (!control->parentWidget()) return true;
    control = control->parentWidget();
  }
  return false;
}

// Lets the list box do its own paging and selecting by sending it a key press and release. Nothing
// happens while the list is not showing, so code that runs then cannot count on a selection
// afterwards.
void TFrame_Basket::sendKeyToList(int key) {
  if (!isBasketListShowing()) return;
  ListBox1->setFocus();
  // Keys move from the current row; with none a list box moves from its first.
  if (!ListBox1->currentIndex().isValid() && ListBox1->count() > 0)
    ListBox1->selectionModel()->setCurrentIndex(ListBox1->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  // sendEvent handles the event before it returns, so the event can live on the stack and the new
  // selection is in place when this method ends. Posting it instead would need a heap object.
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(ListBox1, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(ListBox1, &up);
}

void TFrame_Basket::scrollToEnd() { sendKeyToList(Qt::Key_End); }
void TFrame_Basket::pageUp() { sendKeyToList(Qt::Key_PageUp); }
void TFrame_Basket::pageDown() { sendKeyToList(Qt::Key_PageDown); }

// ---- the buttons ---------------------------------------------------------------------------

void TFrame_Basket::addItemByNumber() {
  TForm_EnterItemNumber dialog(this);
  dialog.setup();
  showModal(dialog);
  // A cancelled dialog stops at the first condition, so no item is tried and no message appears.
  if (dialog.wasConfirmed() && !addItem(dialog.getItemId()))
    showMessageBox("Cannot Add Item", lastError, MsgIcon::Error);
}

// Works through the scanned rows and collects refusals in one report instead of stopping at the
// first. If item 10 is scanned on two rows, the first is added, the second puts its "already in
// the basket" text in the report, and the rows after it are still handled. The inner block closes
// the scan form before the report is shown.
void TFrame_Basket::scanBarcodes() {
  std::string report = "One or more lines were not added to the basket.\r\n";
  bool failed = false;
  {
    TEPOS_Form_ScanItems form(this);
    form.setup(false);
    showModal(form);
    if (form.wasConfirmed()) {
      for (int row = 0; row < form.getLineCount(); ++row) {
        // Item and service lines add one unit each, whatever their scanned quantity.
        if (const int itemId = form.getItemId(row); itemId != -1) {
          if (!addItem(itemId)) {
            report += lastError + "\r\n";
            failed = true;
          }
        } else if (const int serviceId = form.getServiceId(row); serviceId != -1) {
          if (!addServiceToBasket(serviceId)) {
            report += lastError + "\r\n";
            failed = true;
          }
        } else if (const int itemTypeId = form.getItemTypeId(row); itemTypeId != -1) {
          // Here the scanned quantity does count: it goes into the making of the item, while the
          // basket still gets a single line.
          const int newItemId = createItemFromType(false, itemTypeId, "", form.getLineQuantity(row),
                                                   remoteOptions.NoAddressId, remoteOptions.DefaultSoldItemStatusId,
                                                   false);
          // Either value means that no item was made, so there is nothing to add.
          if (newItemId == remoteOptions.NoItemId || newItemId == -1) {
            report += "Unable to QuickCreate item\r\n";
            failed = true;
          } else {
            addItemToBasket(newItemId, true);
          }
        } else {
          report += "Unknown barcode type";
          failed = true;
        }
      }
    }
  }
  if (failed) showEposMessage(report, "", MB_ICONERROR);
}

void TFrame_Basket::quickCreateItem() {
  const int newItemId = createItemFromType(false, -1, "", 0, remoteOptions.NoAddressId,
                                           remoteOptions.DefaultSoldItemStatusId, false);
  // When no item was made the method ends without a message. Otherwise the line is marked
  // quick-created, which ties the new item to it: removing the line deletes the item.
  if (newItemId != remoteOptions.NoItemId && newItemId != -1) addItemToBasket(newItemId, true);
}

void TFrame_Basket::addService() {
  if (!servicePickerOpener()) return;
  const std::optional<int> serviceId = servicePickerOpener()(this);
  // An empty result means nothing was picked and is not an error. Only a refused add shows a
  // message.
  if (serviceId && !addServiceToBasket(*serviceId)) showEposMessage(lastError, "", MB_ICONERROR);
}

void TFrame_Basket::addOtherLine() {
  if (!lineEditorOpener()) return;
  if (!currentOperator.checkAllowEditInvoiceLineDescriptions(true)) return;
  // The line is a local draft with a quantity of 1, a zero price and no item. It joins the basket
  // only when the editor returns true, so cancelling leaves nothing to undo.
  InvoiceLine line;
  line.assign("", 1.0f, Currency(), vatHelpers::defaultVatCodeId, 0, Discount::kNone, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2, "", "", false, 0);
  if (lineEditorOpener()(this, line, true) && !appendLine(line)) showEposMessage(lastError, "", MB_ICONERROR);
}

void TFrame_Basket::editSelectedLine() {
  if (!lineEditorOpener()) return;
  InvoiceLine* line = getLine(getSelectedIndex());
  if (!line) return;
  // The editor writes straight into the basket's line, so this copy is the only way back if the
  // new total overflows.
  const InvoiceLine before = *line;
  if (!lineEditorOpener()(this, *line, false)) return;
  try {
    updateBasketTotal(true);
  } catch (const MoneyOverflowError& e) {
    // A total money cannot hold: the line goes back to what it was.
    *line = before;
    updateBasketTotal(true);
    showEposMessage(amountTooLarge(e), "", MB_ICONERROR);
  }
}

void TFrame_Basket::registerTransaction() {
  if (newTransactionOpener()) newTransactionOpener()(*this);
}

void TFrame_Basket::openCashDrawer() { transactions::openCashDrawer(false); }

void TFrame_Basket::checkMemberBarcode() {
  if (!contactScanOpener()) return;
  const int contactId = contactScanOpener()(this);
  // With the address frame switched off at log-in a scanned contact changes nothing in the basket.
  if (contactId != -1 && showAddress) Frame_AddressPicker1->setAddressId(getPrimaryAddressId(contactId));
}

void TFrame_Basket::Frame_AddressPicker1ToolButton_ChangeAddressClick() {
  Frame_AddressPicker1->ToolButton_ChangeAddressClick();
}

void TFrame_Basket::Edit_PostCodeKeyPress(char key) {
  if (key == '\r') openPostCodeDirections(fromQ(Edit_PostCode->text()));
}

void TFrame_Basket::registerSale() {
  if (lines.empty()) {
    showEposMessage("There are no items in the list.", "List Empty", MB_ICONERROR);
    return;
  }
  // The invoice editor makes the sale (delivery, payment, printing); the basket only takes its
  // outcome.
  auto editor = std::make_unique<TForm_EditInvoice>(this);
  editor->loadInvoice(-1);
  for (const InvoiceLine& line : lines) editor->addLine(line, false);
  try {
    // Totals are worked out before the window opens. On overflow the method returns with the
    // basket untouched and the editor is never shown.
    editor->refreshLinesAndTotals(false);
  } catch (const MoneyOverflowError& e) {
    showEposMessage(amountTooLarge(e), "Amount too large", MB_ICONERROR);
    return;
  }
  int addressId = Frame_AddressPicker1->getAddressId();
  // The picker's -1 is replaced by the placeholder address id, so the comparison and setAddressId
  // below work with an id the options define.
  if (addressId == -1) addressId = remoteOptions.NoAddressId;
  // A new invoice's pickers were read a moment ago: only an address of the basket's own is read.
  for (TFrame_AddressPicker* picker :
       {editor->Frame_AddressPicker_InvoiceAddress, editor->Frame_AddressPicker_CustomerAddress})
    if (picker->getAddressId() != addressId) picker->setAddressId(addressId);
  editor->applyDefaultInvoiceReference();
  editor->notifyAddressChanged();
  showModal(*editor);

  if (editor->wasSaved()) {
    editor.reset();
    // Reads the transactions list again so that payments taken with the sale can appear, keeping
    // its selection and scroll position.
    loadPaymentTransactions(true);
    // The items made for the sale belong to it now.
    for (InvoiceLine& line : lines) line.setQuickCreated(false);
    clearBasket();
    return;
  }
  // Not saved: the basket stays for another attempt, but a quick-created line whose item has
  // gone meanwhile goes with it.
  for (int i = getLineCount() - 1; i >= 0; --i) {
    InvoiceLine& line = lines[static_cast<size_t>(i)];
    if (line.isQuickCreated() && !itemIdExists(line.getItemId())) {
      // The mark comes off first because removeLine would otherwise try to delete an item that no
      // longer exists.
      line.setQuickCreated(false);
      removeLine(i);
    }
  }
}
