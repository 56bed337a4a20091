/*
 * Finds discarded items whose discard day differs from the day of their highest-numbered invoice,
 * and on request writes the invoice's date to them. A check loads the invoices into a vector
 * sorted by number, looks up each item's highest invoice there by binary search, and records the
 * differences in a second vector with an index by ItemId. The list is filled from that vector with
 * the ItemId as row key. A fix goes back from selected row to key to mismatch for its date, so it
 * depends on an earlier check.
 */
#include "admin/datediscardedchecker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QItemSelection>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "core/datamodule_sqlserver.h"
#include "items/itemeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/converterror.h"
#include "values/datetimetext.h"

namespace {

// System invoices are left out here, so an item whose highest number belongs to one finds no match
// in the lookup and is skipped.
const char* const kInvoicesSelect = "SELECT InvoiceNumber, InvoiceDate FROM invoices WHERE system=0 ORDER BY InvoiceNumber";
// The star returns the columns of both tables, so that one pass can read the status name beside
// the item's own fields.
const char* const kItemsSelect =
    "SELECT * FROM (items inner join ItemStatus on ItemStatus.ItemStatusId=items.fkItemStatusId) WHERE "
    "items.system=0 AND ItemStatus.discarded=1 ORDER BY items.ItemNumber";

// A whole number of the 32-bit range: an optional sign and digits, nothing else.
int wholeNumber(const std::string& piece) {
  size_t i = 0;
  bool negative = false;
  // The sign is consumed here, so a lone "+" or "-" reaches the next test with nothing left and is
  // refused, just as an empty piece is.
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  if (i == piece.size()) throw ConvertError("'" + piece + "' is not a valid integer value");
  int64_t value = 0;
  for (; i < piece.size(); ++i) {
    const char c = piece[i];
    if (c < '0' || c > '9') throw ConvertError("'" + piece + "' is not a valid integer value");
    value = value * 10 + (c - '0');
    // The bound is 2147483648, one above the positive maximum, because the sign is not applied yet
    // and -2147483648 must pass. Testing after each digit also keeps value far from overflowing 64
    // bits, however long the piece is.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1)
      throw ConvertError("'" + piece + "' is not a valid integer value");
  }
  if (negative) value = -value;
  // Refuses 2147483648 without a minus, the one magnitude that passes the loop but does not fit.
  // With a minus it has become -2147483648 and is accepted.
  if (value > std::numeric_limits<int32_t>::max()) throw ConvertError("'" + piece + "' is not a valid integer value");
  return static_cast<int>(value);
}

// Enables the button again however the work ends.
class EnableAgain {
 public:
  explicit EnableAgain(QToolButton* button) : button_(button) { button_->setEnabled(false); }
  ~EnableAgain() { button_->setEnabled(true); }
  // A copy would enable the button when it ended, while the first object's work was still going
  // on.
  EnableAgain(const EnableAgain&) = delete;
  EnableAgain& operator=(const EnableAgain&) = delete;

 private:
  // Not owned. The button must outlive this object, because the destructor still uses it.
  QToolButton* button_;
};

}  // namespace

// Builds the controls and connects them, but runs no query: the list stays without data until the
// refresh button is pressed.
TForm_DateDiscardedChecker::TForm_DateDiscardedChecker(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_DateDiscardedChecker");
  setWindowTitle("Items Date Discarded vs Invoice Date Checker");
  auto* layout = new QVBoxLayout(this);

  auto* bar = makeControl<QToolBar>(this, "ToolBar1");
  bar->setIconSize(QSize(32, 32));
  ToolButton_CheckAndRefreshItemsList = makeToolButton(bar, this, "ToolButton_CheckAndRefreshItemsList", "Refresh List",
                                                       {}, QStyle::SP_BrowserReload);
  ToolButton_EditItem =
      makeToolButton(bar, this, "ToolButton_EditItem", "Edit Selected Item", {}, QStyle::SP_FileDialogDetailedView);
  ToolButton_ExportCSV =
      makeToolButton(bar, this, "ToolButton_ExportCSV", {}, "Export grid to Excel CSV", QStyle::SP_DialogSaveButton);
  ToolButton_SelectAllItems =
      makeToolButton(bar, this, "ToolButton_SelectAllItems", {}, "Select All", QStyle::SP_DialogYesButton);
  ToolButton_FixSelectedItemDiscardedDates =
      makeToolButton(bar, this, "ToolButton_FixSelectedItemDiscardedDates",
                     "Set Selected Item Discarded Dates to Invoice Dates", {}, QStyle::SP_DialogApplyButton);
  ToolButton_Exit = makeToolButton(bar, this, "ToolButton_Exit", {}, "Exit", QStyle::SP_DialogCloseButton);
  for (QToolButton* b : {ToolButton_CheckAndRefreshItemsList, ToolButton_EditItem, ToolButton_FixSelectedItemDiscardedDates})
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  layout->addWidget(bar);

  auto* help = new QHBoxLayout;
  auto* picture = makeControl<QLabel>(this, "Image1");
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  help->addWidget(picture, 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  Label_Help1 = makeControl<QLabel>(
      this, "Label_Help1",
      "This tool checks each item's stored discarded date against it's first invoice date.  Altering invoice dates "
      "or manually setting \"discarded\" item statues (e.g. \"sold\") before selling them can cause these dates to "
      "mismatch.");
  Label_Help1->setWordWrap(true);
  Label_Help2 = makeControl<QLabel>(
      this, "Label_Help2",
      "Date mismatches can affect data results, use this tool to find and correct (if required) affected items.");
  Label_Help2->setWordWrap(true);
  lines->addWidget(Label_Help1);
  lines->addWidget(Label_Help2);
  help->addLayout(lines, 1);
  layout->addLayout(help);

  Label_PressRefresh = makeControl<QLabel>(this, "Label_PressRefresh", "Press Refresh List above to check item discarded dates.");
  QFont bold = Label_PressRefresh->font();
  bold.setBold(true);
  Label_PressRefresh->setFont(bold);
  layout->addWidget(Label_PressRefresh);

  RzListView_Items = makeControl<RecordListView>(this, "RzListView_Items");
  setReportListStyle(RzListView_Items);  // the selection stays as visible without the focus
  // Several rows can be selected, and the date fix works on all of them.
  RzListView_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Items->setSortByHeadingClicks(true);
  // check() adds seven cells to each row in exactly this order, so headings and cells have to be
  // changed together.
  RzListView_Items->setColumns(
      {"Item Number", "Item Name", "Item Status", "Date Discarded", "Invoice Number", "Invoice Date", "All Invoices"});
  layout->addWidget(RzListView_Items, 1);
  Label_Results = makeControl<QLabel>(this, "Label_Results", "");
  layout->addWidget(Label_Results);
  resize(900, 560);

  connect(ToolButton_CheckAndRefreshItemsList, &QToolButton::clicked, this,
          [this] { ToolButton_CheckAndRefreshItemsListClick(); });
  connect(ToolButton_EditItem, &QToolButton::clicked, this, [this] { ToolButton_EditItemClick(); });
  connect(ToolButton_ExportCSV, &QToolButton::clicked, this, [this] { ToolButton_ExportCSVClick(); });
  connect(ToolButton_SelectAllItems, &QToolButton::clicked, this, [this] { ToolButton_SelectAllItemsClick(); });
  connect(ToolButton_FixSelectedItemDiscardedDates, &QToolButton::clicked, this,
          [this] { ToolButton_FixSelectedItemDiscardedDatesClick(); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { ToolButton_ExitClick(); });
  connect(RzListView_Items, &QAbstractItemView::doubleClicked, this, [this] { editSelectedItem(); });
  centreOverOwner(this, owner);
}

TForm_DateDiscardedChecker::~TForm_DateDiscardedChecker() = default;

void TForm_DateDiscardedChecker::initialise() {
  RzListView_Items->clear();
  RzListView_Items->hide();
  Label_Results->hide();
}

// Cuts the text at each single blank and keeps the maximum: "12 7 30" gives 30. Two blanks in a
// row, or one at the start, make an empty piece, which wholeNumber refuses. The search starts from
// -1, so a number below that never becomes the result.
int TForm_DateDiscardedChecker::highestInvoiceNumber(const std::string& text) {
  int highest = -1;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    highest = std::max(highest, wholeNumber(text.substr(start, end - start)));
    start = end + 1;  // a final blank leaves no piece after it
  }
  return highest;
}

int TForm_DateDiscardedChecker::findInvoiceIndex(int invoiceNumber) const {
  // The invoices are ordered by number.
  const auto at = std::lower_bound(invoices.begin(), invoices.end(), invoiceNumber,
                                   [](const invoiceEntry_t& e, int n) { return e.invoiceNumber < n; });
  // The search stops at the first number not below the wanted one, which may be a greater one.
  // Among 3, 5 and 9 a search for 6 stops at 9, and the comparison turns that into -1.
  if (at == invoices.end() || at->invoiceNumber != invoiceNumber) return -1;
  return static_cast<int>(at - invoices.begin());
}

int TForm_DateDiscardedChecker::findMismatchIndex(int itemId) const {
  const auto at = mismatchOfItem_.find(itemId);
  return at == mismatchOfItem_.end() ? -1 : static_cast<int>(at->second);
}

// Goes through the row's key rather than its position, because a click on a heading can reorder
// the rows.
int TForm_DateDiscardedChecker::getSelectedItemId() const {
  const int row = listViewItemIndex(RzListView_Items);
  return row < 0 ? -1 : RzListView_Items->key(row);
}

void TForm_DateDiscardedChecker::ToolButton_CheckAndRefreshItemsListClick() {
  Label_PressRefresh->hide();
  // Declared outside the try block, so the button stays disabled until the catch block has
  // finished clearing as well.
  EnableAgain enable(ToolButton_CheckAndRefreshItemsList);
  try {
    check();
  } catch (...) {
    // Nothing half-checked stays on show; the error goes on to the application's handler.
    invoices.clear();
    mismatches.clear();
    mismatchOfItem_.clear();
    RzListView_Items->clear();
    Label_Results->hide();
    // Passes on the same exception with its own type; leaving the function this way also runs the
    // guard's destructor.
    throw;
  }
}

// Reads everything before it touches the list. It does no cleaning up of its own on an error: the
// click handler catches it and empties what was half filled, so a new caller would have to do the
// same.
void TForm_DateDiscardedChecker::check() {
  invoices.clear();
  mismatches.clear();
  mismatchOfItem_.clear();
  TDataModule_SQLServer& database = mainDatabase();
  {
    DataSet ds;
    // A failed select is reported by the return value. Turning it into an exception stops the
    // check, where going on would compare the items with an empty invoice list.
    if (!database.RunSelectQuery(ds, kInvoicesSelect)) throw DatabaseError(database.getLastError());
    invoices.reserve(static_cast<size_t>(ds.recordCount()));
    // The fields are looked up by name once, before the loop, and then read the current row on
    // each pass.
    const Field number = ds.fieldByName("InvoiceNumber");
    const Field date = ds.fieldByName("InvoiceDate");
    for (; !ds.eof(); ds.next()) invoices.push_back({number.asInteger(), date.asDateTime()});
    ds.close();
  }
  // Ordered by the select; the lookup relies on it, so make sure.
  const auto byNumber = [](const invoiceEntry_t& a, const invoiceEntry_t& b) { return a.invoiceNumber < b.invoiceNumber; };
  // The sort runs only if the order is wrong. Being stable, it leaves invoices with the same
  // number in the order they arrived, and the lookup returns the first of them.
  if (!std::is_sorted(invoices.begin(), invoices.end(), byNumber))
    std::stable_sort(invoices.begin(), invoices.end(), byNumber);

  {
    DataSet ds;
    if (!database.RunSelectQuery(ds, kItemsSelect)) throw DatabaseError(database.getLastError());
    const Field itemId = ds.fieldByName("ItemId");
    const Field itemNumber = ds.fieldByName("ItemNumber");
    const Field itemName = ds.fieldByName("ItemName");
    const Field statusName = ds.fieldByName("ItemStatusName");
    const Field dateDiscarded = ds.fieldByName("DateDiscarded");
    const Field invoiceNumbers = ds.fieldByName("InvoiceNumbers");
    for (; !ds.eof(); ds.next()) {
      const std::string numbers = invoiceNumbers.asString();
      // Without an invoice number there is no date to compare with, so the item is not reported,
      // whatever its discard date.
      if (numbers.empty()) continue;
      // A piece that is not a number throws here and ends the whole check, not just this item.
      const int highest = highestInvoiceNumber(numbers);
      const int at = findInvoiceIndex(highest);
      if (at < 0) continue;  // a system invoice, or none
      // An item discarded at 17:30 agrees with an invoice stored at 09:00 of the same day, while
      // 23:59 and 00:01 of the next day count as a mismatch.
      const DateTime discarded = dateDiscarded.asDateTime();
      const DateTime invoiceDate = invoices[static_cast<size_t>(at)].invoiceDate;
      // The calendar days; the time of day does not count.
      if (discarded.date() == invoiceDate.date()) continue;
      badItemEntry_t bad;
      bad.itemId = itemId.asInteger();
      bad.itemNumber = itemNumber.asInteger();
      bad.itemName = itemName.asString();
      bad.itemStatusName = statusName.asString();
      bad.dateDiscarded = discarded;
      bad.invoiceNumber = highest;
      bad.invoiceDate = invoiceDate;
      bad.invoiceNumbers = numbers;
      // The size is read before push_back, so it is the position this entry is about to get.
      // emplace leaves an existing key alone, so for an item that comes back twice the index keeps
      // the first mismatch. Positions stay valid when the vector grows, as pointers would not.
      mismatchOfItem_.emplace(bad.itemId, mismatches.size());
      mismatches.push_back(std::move(bad));
    }
    ds.close();
  }

  // initialise() hides the list, and it returns only here, once both selects and all the
  // comparisons have succeeded.
  RzListView_Items->show();
  RecordListRows rows;
  rows.reserve(mismatches.size(), 7);
  for (const badItemEntry_t& bad : mismatches) {
    // The ItemId becomes the row's key, which is how the edit and the fix find the item again
    // after the rows have been sorted.
    rows.addRow(bad.itemId);
    rows.addCell(std::to_string(bad.itemNumber));
    rows.addCell(bad.itemName);
    rows.addCell(bad.itemStatusName);
    rows.addCell(dateToSqlText(bad.dateDiscarded));
    rows.addCell(std::to_string(bad.invoiceNumber));
    rows.addCell(dateToSqlText(bad.invoiceDate));
    rows.addCell(bad.invoiceNumbers);
  }
  RzListView_Items->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_Items, 1.0f, -1);
  Label_Results->setText(toQ("Checked all items against " + std::to_string(invoices.size()) + " invoices and found " +
                             std::to_string(mismatches.size()) + " date mismatches"));
  Label_Results->show();
}

// Writes the invoice dates that the last check stored in mismatches; nothing is read again here.
// The operator's permission is asked for before the question, and the question before the first
// update.
void TForm_DateDiscardedChecker::fixSelectedDates() {
  const std::vector<int> selected = RzListView_Items->selectedRows();
  if (selected.empty()) return;
  if (!currentOperator.checkAllowEditItemHistory(true)) return;
  // A single selected row is fixed without a question; two or more need a Yes.
  if (selected.size() >= 2 &&
      showMessageBox(this, "Confirm Multiple Delete",
                     "Are you sure that you want to set each item's discarded date to each item's last invoice date "
                     "for all of the selected items?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;

  TDataModule_SQLServer& database = mainDatabase();
  // Collected instead of removed at once: taking a row out during the loop would shift the row
  // numbers in selected, and after a rollback the list must still show every row.
  std::vector<int> fixed;
  {
    // All of them or none: a refused update rolls back the ones before it.
    TransactionGuard transaction(database);
    for (int row : selected) {
      const int id = RzListView_Items->key(row);
      if (id == -1) continue;
      const int at = findMismatchIndex(id);
      if (at < 0) continue;
      const badItemEntry_t& bad = mismatches[static_cast<size_t>(at)];
      const int changed = database.RunExecQuery("update items set DateDiscarded='" + dateToSqlText(bad.invoiceDate) +
                                                "' where ItemId=" + std::to_string(id));
      // An update that changed no row leaves its row in the list.
      if (changed >= 1) fixed.push_back(id);
    }
    transaction.commit();
  }
  removeRows(fixed);
}

// Rebuilds the list from the rows that remain and translates the current row, the top row and the
// selection from old row numbers to new ones. These have to be read before setRows replaces the
// rows.
void TForm_DateDiscardedChecker::removeRows(const std::vector<int>& ids) {
  if (ids.empty()) return;
  const std::unordered_set<int> gone(ids.begin(), ids.end());
  RecordListView* list = RzListView_Items;
  const int columns = list->columnCount();
  const int current = list->currentRow();
  const int top = list->rowAt(QPoint(1, 1));  // the first line on screen, -1 when none
  RecordListRows rows;
  rows.reserve(static_cast<size_t>(list->rowCount()), static_cast<size_t>(columns));
  std::vector<int> keepSelected;
  int newCurrent = -1;
  int newTop = -1;
  // Counts the rows kept so far, which is the new number of the row being copied. If rows 1 and 3
  // of five go, rows 0, 2 and 4 become 0, 1 and 2, so a selected row 4 is noted as 2.
  int kept = 0;
  for (int row = 0; row < list->rowCount(); ++row) {
    const int key = list->key(row);
    if (gone.count(key)) continue;
    rows.addRow(key, list->payload(row));
    for (int c = 0; c < columns; ++c) rows.addCell(list->recordModel()->utf8Text(row, c));
    if (list->isRowSelected(row)) keepSelected.push_back(kept);
    if (row == current) newCurrent = kept;
    // If the top row itself is removed, the first kept row below it takes its place. If none
    // follows, newTop stays -1 and the list is not scrolled.
    if (newTop < 0 && row >= top) newTop = kept;
    ++kept;
  }
  list->setRows(std::move(rows));
  // One range per run of selected lines.
  QItemSelection selection;
  const int last = columns > 0 ? columns - 1 : 0;
  // Selected rows 0, 1, 2 and 5 become two ranges, 0 to 2 and 5 to 5. After "Select All" one range
  // is enough, however long the list is.
  for (size_t i = 0; i < keepSelected.size();) {
    size_t j = i + 1;
    while (j < keepSelected.size() && keepSelected[j] == keepSelected[j - 1] + 1) ++j;
    selection.select(list->model()->index(keepSelected[i], 0), list->model()->index(keepSelected[j - 1], last));
    i = j;
  }
  // NoUpdate moves the current row without changing the selection, which the next statement then
  // replaces as a whole. If the current row was removed, none is set.
  if (newCurrent >= 0)
    list->selectionModel()->setCurrentIndex(list->model()->index(newCurrent, 0), QItemSelectionModel::NoUpdate);
  list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // The line that was at the top, or the first after it, stays at the top.
  if (top >= 0 && newTop >= 0) list->scrollTo(list->model()->index(newTop, 0), QAbstractItemView::PositionAtTop);
}

void TForm_DateDiscardedChecker::editSelectedItem() {
  const int id = getSelectedItemId();
  if (id != -1) openItemEditor(this, id);
}

void TForm_DateDiscardedChecker::ToolButton_ExportCSVClick() {
  exportListAsCSV(this, SaveDialog_ExportCSV, RzListView_Items);
}

// Followed by the fix button, this corrects the whole list in one transaction.
void TForm_DateDiscardedChecker::ToolButton_SelectAllItemsClick() { RzListView_Items->selectAll(); }

void TForm_DateDiscardedChecker::ToolButton_ExitClick() { reject(); }
