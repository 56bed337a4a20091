/*
 * Gathers typed characters into a buffer and turns each completed code into a database lookup and
 * a list row. Keys pass through eventFilter() to FormKeyPress(); Enter or the timer hands the
 * buffer to addScannedCode(), which refuses the code, raises a quantity or appends a row. The
 * visible rows and the lines vector belong together: each row stores the index of its entry, and
 * lineOf() follows it. Run setup() before each showing, since it resets the list, the capture and
 * the confirmed flag.
 */
#include "ui/scanitems.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <charconv>
#include <optional>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/scannersettings.h"
#include "ui/validate.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"

namespace {

QFont tahomaPixels(int pixels) {
  QFont f("Tahoma");
  f.setPixelSize(pixels);
  return f;
}

QPushButton* touchButton(QWidget* parent, const char* name, const char* caption) {
  auto* b = makeControl<QPushButton>(parent, name, caption);
  b->setFixedHeight(60);
  // An auto-default button in a dialog would be pressed by Enter, which here ends a code.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::NoFocus);  // the list keeps the focus, so scanned keys reach the capture
  return b;
}

// The number part of a code: a whole number within the range of an int, nothing otherwise
// (such a code cannot match a row, so it is not looked up).
std::optional<int> wholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  // The whole text must be used up: "012" gives 12, while "12a", "+5" and a number too large for
  // an int give nothing.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Every occurrence of the prefix, in any letter case, removed.
std::string withoutPrefix(const std::string& code, const std::string& prefix) {
  const QString p = toQ(prefix);
  QString c = toQ(code);
  c.remove(p, Qt::CaseInsensitive);
  return fromQ(c);
}

// A code shorter than count is returned whole, so "S" compared with "S-" is simply no match.
std::string upperFirst(const std::string& code, int count) { return fromQ(toQ(code).left(count).toUpper()); }

}  // namespace

TEPOS_Form_ScanItems::TEPOS_Form_ScanItems(QWidget* owner) : QDialog(owner) {
  setObjectName("EPOS_Form_ScanItems");
  setWindowTitle("Scan List");
  // Only the title bar is asked for, without a close button; the dialog is left by its buttons, by
  // Enter or Escape, or by a scan in single-item mode.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(905, 559);
  setFont(tahomaPixels(19));

  Label_Status = makeControl<QLabel>(this, "Label_Status");
  Label_TotalPrice = makeControl<QLabel>(this, "Label_TotalPrice");
  Label_TotalPrice->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  ListView_Items = makeControl<QTreeWidget>(this, "ListView_Items");
  ListView_Items->setRootIsDecorated(false);
  ListView_Items->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Items->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Items->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_Items->setHeaderLabels({"Code", "Name", "Qty", "Price", "Total", "Ident"});
  QHeaderView* header = ListView_Items->header();
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(50);
  // The name column takes the width the others leave; those are set to 470 pixels together.
  header->setSectionResizeMode(ColName, QHeaderView::Stretch);
  ListView_Items->setColumnWidth(ColCode, 120);
  ListView_Items->setColumnWidth(ColName, 200);
  ListView_Items->setColumnWidth(ColQty, 50);
  ListView_Items->setColumnWidth(ColPrice, 100);
  ListView_Items->setColumnWidth(ColTotal, 100);
  ListView_Items->setColumnWidth(ColIdent, 100);

  SpeedButton_OK = touchButton(this, "SpeedButton_OK", "OK");
  SpeedButton_Cancel = touchButton(this, "SpeedButton_Cancel", "Cancel");
  SpeedButton_RemoveItem = touchButton(this, "SpeedButton_RemoveItem", "Remove Line");
  SpeedButton_RemoveAllItems = touchButton(this, "SpeedButton_RemoveAllItems", "Remove All");
  SpeedButton1 = touchButton(this, "SpeedButton1", "...");
  SpeedButton1->setToolTip("Barcode Scanner Settings");
  SpeedButton1->setFixedWidth(60);

  Timer1 = makeControl<QTimer>(this, "Timer1");
  Timer1->setSingleShot(true);

  auto* top = new QHBoxLayout;
  top->addWidget(Label_Status, 1);
  top->addWidget(Label_TotalPrice);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(SpeedButton_OK);
  bottom->addWidget(SpeedButton_Cancel);
  bottom->addWidget(SpeedButton_RemoveItem);
  bottom->addWidget(SpeedButton_RemoveAllItems);
  bottom->addStretch(1);
  bottom->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ListView_Items, 1);
  layout->addLayout(bottom);

  connect(SpeedButton_OK, &QPushButton::clicked, this, [this] { SpeedButton_OKClick(); });
  connect(SpeedButton_Cancel, &QPushButton::clicked, this, [this] { SpeedButton_CancelClick(); });
  connect(SpeedButton_RemoveItem, &QPushButton::clicked, this, [this] { removeSelectedLine(); });
  connect(SpeedButton_RemoveAllItems, &QPushButton::clicked, this, [this] { removeAllLines(); });
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  // Key preview: every key of the dialog and of its controls comes here first.
  installEventFilter(this);
  // Has to follow the creation of all controls: only widgets that exist now get the filter. The
  // search is recursive, so inner parts such as the list's viewport are covered too.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  centreOverOwner(this, owner);
}

void TEPOS_Form_ScanItems::setup(bool singleItem) {
  singleItemMode = singleItem;
  Label_Status->setText(singleItemMode ? "Scan item or service" : "Scan first item or service");
  Label_TotalPrice->clear();
  // Stopped along with emptying the buffer, so that a pending timeout from an earlier showing
  // cannot submit a code to the new list.
  Timer1->stop();
  captureBuffer.clear();
  clearList();
  confirmed = false;
}

void TEPOS_Form_ScanItems::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The buttons refuse the focus, so the list is where keys should arrive from the start.
  ListView_Items->setFocus();
}

// ---- capture ----

bool TEPOS_Form_ScanItems::FormKeyPress(char key) {
  if (key == 13) {
    // Enter has two meanings: with characters waiting it completes the code at once, with none
    // waiting it acts as the OK button.
    if (captureBuffer.empty())
      SpeedButton_OKClick();
    else
      Timer1Timer();
    return true;
  }
  // Printable ASCII without the space. Anything else, apart from Enter and Escape, returns false
  // and gets its normal handling, and the buffer is unchanged.
  if (key >= 33 && key <= 126) {
    ListView_Items->setFocus();
    captureBuffer += key;
    // A delay of 0: only Enter completes a code (a timer of 0 would fire after every key).
    Timer1->stop();
    // Each key restarts the full delay, in milliseconds: with 100, a code is completed 100 ms
    // after its last character, not its first.
    if (localOptions.scanIntervalDelay > 0) Timer1->start(localOptions.scanIntervalDelay);
    return true;
  }
  if (key == 27) {
    // Without this, a half-typed code could still be looked up after the dialog has closed.
    Timer1->stop();
    reject();
    return true;
  }
  return false;
}

bool TEPOS_Form_ScanItems::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress)
    if (FormKeyPress(keyEventChar(static_cast<QKeyEvent*>(event)))) return true;
  return QDialog::eventFilter(watched, event);
}

void TEPOS_Form_ScanItems::Timer1Timer() {
  // Enter calls this directly, so the timer may still be running; left alone, it would fire again
  // for a code already handled.
  Timer1->stop();
  std::string code;
  // The swap empties the buffer before the lookup, so the next code starts afresh whatever becomes
  // of this one.
  code.swap(captureBuffer);
  addScannedCode(code);
}

// ---- lookups ----

bool TEPOS_Form_ScanItems::lookupBarcode(const std::string& code, barcodeInfo_t& info) {
  // Clears what a reused struct held before. After a failed lookup the kind is BARCODE_UNKNOWN and
  // the id -1, with only barcode and description filled in.
  info = barcodeInfo_t{};
  info.barcode = code;
  if (code.empty()) {
    info.description = "no barcode";
    return false;
  }
  struct Lookup {
    int kind;
    const char* sql;
    const char* notFound;
  };
  // All three queries return id, name and price in that order, because the fields are read by
  // position below. A changed or added query must keep to it.
  static const Lookup service{BARCODE_SERVICE,
                              "SELECT ServiceId, ServiceName, ServicePrice FROM services "
                              "WHERE ServiceNumber = ? AND disabled = 0",
                              "unknown service"};
  static const Lookup itemType{BARCODE_ITEMTYPE,
                               "SELECT WeightId, WeightDescription, DefaultPrice FROM weights WHERE WeightId = ?",
                               "unknown item type"};
  static const Lookup item{BARCODE_ITEM,
                           "SELECT ItemId, ItemName, ItemPrice FROM items WHERE ItemNumber = ? AND system = 0",
                           "unknown item"};
  const Lookup* lookup = &item;
  // The prefix picks the table, in any letter case: "s-15" searches services for number 15,
  // "ITID-7" searches weights for id 7, and a plain "15" searches items.
  if (upperFirst(code, 2) == "S-") {
    lookup = &service;
    info.barcode = withoutPrefix(code, "S-");
  } else if (upperFirst(code, 5) == "ITID-") {
    lookup = &itemType;
    info.barcode = withoutPrefix(code, "ITID-");
  }
  // Set before either way of failing, so both report the right reason; a row that is found
  // overwrites it.
  info.description = lookup->notFound;
  const std::optional<int> number = wholeNumber(info.barcode);
  if (!number) return false;
  DataSet ds;
  if (!mainDatabase().selectRow(ds, lookup->sql, {*number})) return false;
  info.kind = lookup->kind;
  info.id = ds.field(0).asInteger();
  info.description = ds.field(1).asString();
  info.price = ds.field(2).asCurrency();
  return true;
}

void TEPOS_Form_ScanItems::addScannedCode(const std::string& code) {
  if (!mainDatabaseIsOpen()) {
    // The code is shown too, so that a scanner test without a database still shows what came.
    Label_Status->setText(toQ("Database is not open (" + code + ")"));
    return;
  }
  barcodeInfo_t info;
  bool found = false;
  // A failed read is reported in a message box and changes no line; a code that is merely unknown
  // goes to the status line instead.
  try {
    found = lookupBarcode(code, info);
  } catch (const DatabaseError& e) {
    showMessageBox("", e.what(), MsgIcon::Error, MsgOk);
    return;
  }
  if (!found) {
    Label_Status->setText(toQ("Unknown barcode (" + code + "), please rescan"));
    return;
  }
  // An item is never listed twice, however its number was typed ("12", "012").
  if (info.kind == BARCODE_ITEM && (findLine(code) >= 0 || findLineOf(BARCODE_ITEM, info.id) >= 0)) {
    Label_Status->setText(toQ("Item " + code + " already in list"));
    return;
  }
  if (info.kind == BARCODE_ITEMTYPE) {
    // A repeated item type raises the quantity of its row. Services skip this step and the
    // duplicate check above, so every service scan gets a row of its own.
    const int row = findLineOf(BARCODE_ITEMTYPE, info.id);
    if (row >= 0) {
      // Third scan of a type priced 1.50: the quantity goes from 2 to 3, and the status shows x3
      // with the amount 4.50.
      const int quantity = getLineQuantity(row) + 1;
      setLineQuantity(row, quantity);
      updateTotals();
      Label_Status->setText(toQ(info.description + " x" + std::to_string(quantity) + " " +
                                formatCurrency(Currency(quantity) * getLinePrice(row), true)));
      return;
    }
  }

  const char* identPrefix = info.kind == BARCODE_ITEM ? "I-" : info.kind == BARCODE_SERVICE ? "S-" : "IT-";
  auto* rowItem = new QTreeWidgetItem;
  rowItem->setText(ColCode, toQ(code));
  rowItem->setText(ColName, toQ(info.description));
  rowItem->setText(ColIdent, toQ(identPrefix + std::to_string(info.id)));
  // The size before push_back is the index the new entry is about to get, so this must stay ahead
  // of it.
  rowItem->setData(0, Qt::UserRole, static_cast<int>(lines.size()));
  scannedBarcodeListViewItem_t line;
  line.kind = info.kind;
  line.description = info.description;
  line.barcode = info.barcode;
  line.id = info.id;
  lines.push_back(line);
  ListView_Items->addTopLevelItem(rowItem);
  // The setters below work by row index, so the row must already be in the list and its entry in
  // lines; otherwise lineOf() gives null and they change nothing.
  const int row = ListView_Items->indexOfTopLevelItem(rowItem);
  setLinePrice(row, info.price);
  setLineQuantity(row, 1);
  Label_Status->setText(toQ(info.description + " " + formatCurrency(info.price, true)));

  // Comes after price and quantity, from which it works out the row's total cell.
  updateTotals();
  ListView_Items->setCurrentItem(rowItem);
  ListView_Items->scrollToItem(rowItem);
  if (singleItemMode) {
    confirmed = true;
    accept();
  }
}

int TEPOS_Form_ScanItems::findLine(const std::string& code) const {
  // An exact, case-sensitive comparison with the code as scanned, prefix included: "s-5" does not
  // find a row showing "S-5".
  const QString c = toQ(code);
  for (int row = 0; row < ListView_Items->topLevelItemCount(); ++row)
    if (ListView_Items->topLevelItem(row)->text(ColCode) == c) return row;
  return -1;
}

int TEPOS_Form_ScanItems::findLineOf(int kind, int id) const {
  for (int row = 0; row < ListView_Items->topLevelItemCount(); ++row) {
    const scannedBarcodeListViewItem_t* line = lineOf(row);
    // The kind is compared too, because ids come from three tables: item 5 and service 5 are
    // different lines.
    if (line && line->kind == kind && line->id == id) return row;
  }
  return -1;
}

// ---- lines ----

const scannedBarcodeListViewItem_t* TEPOS_Form_ScanItems::lineOf(int row) const {
  if (row < 0 || row >= ListView_Items->topLevelItemCount()) return nullptr;
  // Row and index drift apart once a row is removed: with rows holding 0, 1 and 2, deleting the
  // first leaves row 0 pointing at entry 1.
  const int index = ListView_Items->topLevelItem(row)->data(0, Qt::UserRole).toInt();
  if (index < 0 || index >= static_cast<int>(lines.size())) return nullptr;
  // The pointer goes into the vector, so it must not be kept across a push_back or clearList().
  return &lines[static_cast<size_t>(index)];
}

scannedBarcodeListViewItem_t* TEPOS_Form_ScanItems::lineOf(int row) {
  return const_cast<scannedBarcodeListViewItem_t*>(static_cast<const TEPOS_Form_ScanItems*>(this)->lineOf(row));
}

int TEPOS_Form_ScanItems::getLineCount() const { return ListView_Items->topLevelItemCount(); }

int TEPOS_Form_ScanItems::getLineQuantity(int row) const {
  const scannedBarcodeListViewItem_t* line = lineOf(row);
  return line ? line->quantity : 0;
}

// A bad index and a line of another kind both give -1, so a caller can try the three public
// getters in turn.
int TEPOS_Form_ScanItems::idOfKind(int row, int kind) const {
  const scannedBarcodeListViewItem_t* line = lineOf(row);
  return line && line->kind == kind ? line->id : -1;
}

int TEPOS_Form_ScanItems::getItemId(int row) const { return idOfKind(row, BARCODE_ITEM); }
int TEPOS_Form_ScanItems::getServiceId(int row) const { return idOfKind(row, BARCODE_SERVICE); }
int TEPOS_Form_ScanItems::getItemTypeId(int row) const { return idOfKind(row, BARCODE_ITEMTYPE); }

Currency TEPOS_Form_ScanItems::getLinePrice(int row) const {
  const scannedBarcodeListViewItem_t* line = lineOf(row);
  return line ? line->price : Currency();
}

// Changes the stored entry and its cell together, but neither the line total nor the sum; call
// updateTotals() afterwards. The same goes for setLineQuantity().
bool TEPOS_Form_ScanItems::setLinePrice(int row, Currency price) {
  scannedBarcodeListViewItem_t* line = lineOf(row);
  if (!line) return false;
  line->price = price;
  ListView_Items->topLevelItem(row)->setText(ColPrice, toQ(formatCurrency(price, false)));
  return true;
}

bool TEPOS_Form_ScanItems::setLineQuantity(int row, int quantity) {
  scannedBarcodeListViewItem_t* line = lineOf(row);
  if (!line) return false;
  line->quantity = quantity;
  ListView_Items->topLevelItem(row)->setText(ColQty, QString::number(quantity));
  return true;
}

bool TEPOS_Form_ScanItems::setLineTotal(int row, Currency total) {
  scannedBarcodeListViewItem_t* line = lineOf(row);
  if (!line) return false;
  line->total = total;
  ListView_Items->topLevelItem(row)->setText(ColTotal, toQ(formatCurrency(total, false)));
  return true;
}

// Recalculates everything from quantity and price instead of adjusting an old sum: two at 3.00 and
// one at 4.50 give line totals of 6.00 and 4.50, and 10.50 overall. An empty list gives a zero
// total.
void TEPOS_Form_ScanItems::updateTotals() {
  Currency sum;
  for (int row = 0; row < getLineCount(); ++row) {
    const Currency total = Currency(getLineQuantity(row)) * getLinePrice(row);
    setLineTotal(row, total);
    sum += total;
  }
  Label_TotalPrice->setText(toQ("Total " + formatCurrency(sum, true)));
}

// Rows and entries must go together, as the rows' stored indexes refer to the entries. The total
// label is left to the caller.
void TEPOS_Form_ScanItems::clearList() {
  ListView_Items->clear();
  lines.clear();
}

// ---- buttons ----

void TEPOS_Form_ScanItems::SpeedButton_OKClick() {
  if (getLineCount() == 0) {
    showMessageBox("No Items in List", "There are no items in the list.", MsgIcon::Error, MsgOk);
    return;
  }
  // Together with the single-item path in addScannedCode(), this is the only place that sets the
  // flag.
  confirmed = true;
  accept();
}

// The lines stay in place after a cancel, so callers must ask wasConfirmed() before reading them.
void TEPOS_Form_ScanItems::SpeedButton_CancelClick() { reject(); }

void TEPOS_Form_ScanItems::removeSelectedLine() {
  const QList<QTreeWidgetItem*> selected = ListView_Items->selectedItems();
  if (selected.isEmpty()) {
    showMessageBox("No Item Selected", "No item selected", MsgIcon::Error, MsgOk);
    return;
  }
  const int row = ListView_Items->indexOfTopLevelItem(selected.first());
  const int quantity = getLineQuantity(row);
  // Takes off one unit at a time: a row with quantity 3 needs three presses to vanish. The taken
  // item belongs to the caller and is deleted here, while its entry stays in lines until
  // clearList(), since erasing it would shift the indexes stored in later rows.
  if (quantity < 2)
    delete ListView_Items->takeTopLevelItem(row);
  else
    setLineQuantity(row, quantity - 1);
  updateTotals();
  Label_Status->setText("Barcode removed");
}

void TEPOS_Form_ScanItems::removeAllLines() {
  if (getLineCount() == 0) {
    showMessageBox("No Items", "List is already empty", MsgIcon::Error, MsgOk);
    return;
  }
  if (showMessageBox("Confirm", "Are you sure that you want to clear the entire list?", MsgIcon::Question,
                     MsgYes | MsgNo) != MsgYes)
    return;
  clearList();
  // With no rows left, this resets the total label, which clearList() does not touch.
  updateTotals();
  Label_Status->setText("List Cleared");
}

void TEPOS_Form_ScanItems::SpeedButton1Click() {
  // Created after the constructor installed the key filter, so its controls are not covered and
  // text typed there stays out of the capture buffer.
  TForm_ScannerSettings form(this);
  form.setup();
  showModal(form);
}
