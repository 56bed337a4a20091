/*
 * Lists the items that count towards reuse credits and match the donor, status and date filters,
 * then shows their number, total weight and total sales. initialise() loads the three combo boxes
 * and resets the filters, and has to run before the dialog is shown. Search calls buildQuery,
 * which stores the statement in searchQuery, and then runQuery, which fills the list and the
 * totals. Refresh calls runQuery alone, so changed filters take effect only with the next Search.
 * searchDefined guards that path: it is set by buildQuery and cleared by resetSearch. Each list
 * row carries its ItemId as key, which is how an item is opened from the list.
 */
#include "reports/reusecredits.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "items/itemeditor.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/clipboard.h"
#include "ui/controls.h"
#include "ui/listexport.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/windowplace.h"
#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/datetimetext.h"

namespace {

// The select of every search; the conditions follow it. The buyer's columns repeat the donor's
// names and are read as address_1, CompanyName_1, PostCode_1, calc_FullName_1 and RegionName_1.
const char* const kSelect =
    "SELECT items.ItemId, items.ItemNumber, items.ItemName, items.DateCollected, items.DateDiscarded, "
    "items.FirstInvoiceSalePrice, FirstInvoiceId, ItemCategories.CategoryName, ItemStatus.ItemStatusName, "
    "ContactTypes.ContactTypeName, addresses.address, addresses.calc_FullName, addresses.CompanyName, "
    "addresses.PostCode, weights.weight, weights.TypeCode, regions.RegionName, InvoiceAddresses.address, "
    "InvoiceAddresses.CompanyName, InvoiceAddresses.PostCode, InvoiceAddresses.calc_FullName, "
    "InvoiceRegions.RegionName FROM ((((((((((((items INNER JOIN weights ON weights.WeightId=items.fkItemTypeId) "
    "INNER JOIN ItemCategories ON ItemCategories.CategoryId=weights.fkCategoryId) INNER JOIN ItemStatus ON "
    "ItemStatus.ItemStatusId=items.fkItemStatusId) INNER JOIN addresses ON "
    "addresses.AddressId=items.fkSupplierAddressId) INNER JOIN contacts ON contacts.ContactId=addresses.fkContactId) "
    "INNER JOIN ContactTypes ON ContactTypes.ContactTypeId=contacts.fkContactTypeId) INNER JOIN regions ON "
    "regions.RegionId=addresses.fkRegionId) LEFT JOIN invoices ON invoices.InvoiceId=items.FirstInvoiceId) LEFT "
    "JOIN addresses AS InvoiceAddresses ON InvoiceAddresses.AddressId=invoices.fkInvoiceAddressId) LEFT JOIN "
    "contacts AS InvoiceContacts ON InvoiceContacts.ContactId=InvoiceAddresses.fkContactId) LEFT JOIN "
    "ContactTypes AS InvoiceContactTypes ON InvoiceContactTypes.ContactTypeId=InvoiceContacts.fkContactTypeId) "
    "LEFT JOIN regions AS InvoiceRegions ON InvoiceRegions.RegionId=InvoiceAddresses.fkRegionId)";

// The two arrays run in parallel: the line chosen in ComboBox_UseDate is the index into both. A
// new entry needs a place in each, and the bound of 3 in buildQuery has to grow with them. "Date
// Sold" filters on items.DateDiscarded, the same field that fills the "Date Sold" column.
const char* const kUseDates[] = {"Date Sold", "Date Collected", "Date Added"};
const char* const kDateColumns[] = {"items.DateDiscarded", "items.DateCollected", "items.DateAdded"};

// The order here is the order in which runQuery adds its cells: fifteen for the item and its
// donor, then five for the buyer. A column added, removed or moved here needs the same change
// there, in both the buyer branch and the branch that writes dashes.
const QStringList kColumns = {"Item",          "Name",           "Category",        "Type Code",    "Status",
                              "Weight",        "Date Collected", "Donor Type",      "Donor Name",   "Donor Company",
                              "Donor Address", "Donor Post Code", "Donor Region",   "Date Sold",    "Sale Price",
                              "Buyer Name",    "Buyer Company",  "Buyer Address",   "Buyer Post Code",
                              "Buyer Region"};

// An address's lines on one line: every carriage return becomes ", "; line feeds stay.
void appendAddress(std::string& out, const std::string& address) {
  // The caller passes the same string for every address, so the last one is emptied first. "1 High
  // St\rLeeds" becomes "1 High St, Leeds".
  out.clear();
  for (char c : address) {
    if (c == '\r')
      out += ", ";
    else
      out += c;
  }
}

// The shortest decimal text of a money value: no thousands separator, no trailing zeros.
std::string shortMoneyText(Currency value) {
  // Works on the scaled integer instead of a floating-point value, so no digit is lost. With a
  // scale of 10,000, a raw value of -125000 splits into 12 and 5000 and gives "-12.5".
  const int64_t raw = value.raw();
  // The magnitude as unsigned, so that the lowest value does not overflow.
  const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  std::string text = raw < 0 ? "-" : "";
  text += std::to_string(magnitude / Currency::kScale);
  uint64_t fraction = magnitude % Currency::kScale;
  // A whole amount gets no decimal point at all: 3 gives "3", not "3." or "3.0".
  if (fraction != 0) {
    char digits[5] = {};
    // Filled from the right over all four places, which keeps leading zeros: a fraction of 500
    // becomes "0500" and, once trimmed, "05", so the amount reads 12.05 and not 12.5. Four places
    // match a scale of 10,000; a larger scale would need more.
    for (int i = 3; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    // Takes exactly the four digits. Since the fraction was not zero, the trimming that follows
    // leaves at least one of them.
    std::string f(digits, 4);
    while (!f.empty() && f.back() == '0') f.pop_back();
    text += '.';
    text += f;
  }
  return text;
}

QLabel* boldLabel(QWidget* parent, const char* name, const char* text) {
  QLabel* l = makeControl<QLabel>(parent, name, text);
  // font() gives read access only, so a copy is changed and set back; the label keeps its family
  // and size.
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

// Weights borrow the money type for their rounding and text: 12.5 gives "12.5" and 3 gives "3".
// Both the Weight column and the weight total go through here, so they read alike.
std::string TForm_ReuseCredits::weightText(double kilograms) {
  return shortMoneyText(roundToPence(Currency::fromDouble(kilograms)));
}

// Builds the controls and connects them, but reads nothing from the database: the donor and status
// combo boxes stay empty until initialise() is called. Child widgets belong to their Qt parents,
// so the pointers kept in the members are never deleted here.
TForm_ReuseCredits::TForm_ReuseCredits(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ReuseCredits");
  setWindowTitle("Reuse Credits Calculator");
  auto* layout = new QVBoxLayout(this);

  auto* bar = makeControl<QToolBar>(this, "ToolBar1");
  ToolButton_RefreshList = makeToolButton(bar, this, "ToolButton_RefreshList", "Refresh List", {}, QStyle::SP_BrowserReload);
  ToolButton_ResetSearch =
      makeToolButton(bar, this, "ToolButton_ResetSearch", "Reset Search", {}, QStyle::SP_DialogResetButton);
  bar->addSeparator();
  ToolButton_ExportCSV = makeToolButton(bar, this, "ToolButton_ExportCSV", "Export CSV", {}, QStyle::SP_DialogSaveButton);
  bar->addSeparator();
  ToolButton_Exit = makeToolButton(bar, this, "ToolButton_Exit", "Exit", {}, QStyle::SP_DialogCloseButton);
  layout->addWidget(bar);

  auto* filters = new QHBoxLayout;
  auto* donor = makeControl<QGroupBox>(this, "GroupBox_DonorOptions", "Donor Options");
  {
    auto* grid = new QGridLayout(donor);
    ComboBox_SupplierContactType = makeControl<QComboBox>(donor, "ComboBox_SupplierContactType");
    Edit_SupplierAddress = makeControl<QLineEdit>(donor, "Edit_SupplierAddress");
    ComboBox_SupplierRegion = makeControl<QComboBox>(donor, "ComboBox_SupplierRegion");
    grid->addWidget(makeControl<QLabel>(donor, "Label_SupplierContactType", "Contact Type"), 0, 0);
    grid->addWidget(ComboBox_SupplierContactType, 1, 0);
    grid->addWidget(makeControl<QLabel>(donor, "Label_SupplierAddress", "Search Name/Address"), 0, 1);
    grid->addWidget(Edit_SupplierAddress, 1, 1);
    grid->addWidget(makeControl<QLabel>(donor, "Label_SupplierRegion", "Region"), 0, 2);
    grid->addWidget(ComboBox_SupplierRegion, 1, 2);
  }
  auto* status = makeControl<QGroupBox>(this, "GroupBox_ItemsStatus", "Items Status");
  {
    auto* grid = new QGridLayout(status);
    ComboBox_ItemStatus = makeControl<QComboBox>(status, "ComboBox_ItemStatus");
    grid->addWidget(makeControl<QLabel>(status, "Label_ItemStatus", "Status"), 0, 0);
    grid->addWidget(ComboBox_ItemStatus, 1, 0);
  }
  auto* dates = makeControl<QGroupBox>(this, "GroupBox_DateRange", "Date Range");
  {
    auto* grid = new QGridLayout(dates);
    DateTimePicker_StartDate = makeControl<QDateEdit>(dates, "DateTimePicker_StartDate");
    DateTimePicker_EndDate = makeControl<QDateEdit>(dates, "DateTimePicker_EndDate");
    for (QDateEdit* d : {DateTimePicker_StartDate, DateTimePicker_EndDate}) d->setCalendarPopup(true);
    ComboBox_UseDate = makeControl<QComboBox>(dates, "ComboBox_UseDate");
    // Added in array order, because buildQuery uses the line's index to pick the date column.
    for (const char* use : kUseDates) ComboBox_UseDate->addItem(use);
    grid->addWidget(makeControl<QLabel>(dates, "Label_StartDate", "Start Date"), 0, 0);
    grid->addWidget(DateTimePicker_StartDate, 1, 0);
    grid->addWidget(makeControl<QLabel>(dates, "Label_EndDate", "End Date"), 0, 1);
    grid->addWidget(DateTimePicker_EndDate, 1, 1);
    grid->addWidget(makeControl<QLabel>(dates, "Label_UseDate", "Use"), 0, 2);
    grid->addWidget(ComboBox_UseDate, 1, 2);
  }
  Button1 = makeControl<QPushButton>(this, "Button1", "Search");
  // Enter in the dialog presses Search, which is why the list needs its own handling of that key
  // in eventFilter.
  Button1->setDefault(true);
  // The donor box gets three parts of the width, the dates two and the status one; the button
  // keeps its own size and sits level with the inputs.
  filters->addWidget(donor, 3);
  filters->addWidget(status, 1);
  filters->addWidget(dates, 2);
  filters->addWidget(Button1, 0, Qt::AlignBottom);
  layout->addLayout(filters);

  RzListView_Items = makeControl<RecordListView>(this, "RzListView_Items");
  setReportListStyle(RzListView_Items);  // the selection stays as visible without the focus
  RzListView_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
  RzListView_Items->setSortByHeadingClicks(true);
  RzListView_Items->setColumns(kColumns);
  // Lets eventFilter see the list's key presses before the list and the dialog do.
  RzListView_Items->installEventFilter(this);
  layout->addWidget(RzListView_Items, 1);

  auto* totals = new QGridLayout;
  Label_ItemsCount = makeControl<QLabel>(this, "Label_ItemsCount", "-");
  Label_TotalWeight = makeControl<QLabel>(this, "Label_TotalWeight", "-");
  Label_TotalSales = makeControl<QLabel>(this, "Label_TotalSales", "-");
  const std::pair<const char*, const char*> captions[] = {
      {"Label_ItemsCountCaption", "Items Count"},
      {"Label_TotalWeightCaption", "Total Weight (KG)"},
      {"Label_TotalSalesCaption", "Total Sales"}};
  // In the same order as the captions above, since one index pairs each caption with its value.
  QLabel* values[] = {Label_ItemsCount, Label_TotalWeight, Label_TotalSales};
  for (int i = 0; i < 3; ++i) {
    totals->addWidget(boldLabel(this, captions[i].first, captions[i].second), 0, i);
    totals->addWidget(values[i], 1, i);
    values[i]->setCursor(Qt::PointingHandCursor);
    values[i]->setToolTip("Click to copy value to clipboard");
    // A QLabel has no clicked signal, so the clicks are caught in eventFilter.
    values[i]->installEventFilter(this);
  }
  layout->addLayout(totals);
  resize(1000, 600);

  connect(ToolButton_RefreshList, &QToolButton::clicked, this, [this] { ToolButton_RefreshListClick(); });
  connect(ToolButton_ResetSearch, &QToolButton::clicked, this, [this] { ToolButton_ResetSearchClick(); });
  connect(ToolButton_ExportCSV, &QToolButton::clicked, this, [this] { ToolButton_ExportCSVClick(); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { ToolButton_ExitClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // The clicked index is not used: the double click selects the row first, and editSelectedItem
  // reads the selection.
  connect(RzListView_Items, &QAbstractItemView::doubleClicked, this, [this] { editSelectedItem(); });
  centreOverOwner(this, owner);
}

TForm_ReuseCredits::~TForm_ReuseCredits() = default;

// Returning true ends the handling of an event; whatever is not dealt with here must reach the
// base class at the end.
bool TForm_ReuseCredits::eventFilter(QObject* watched, QEvent* event) {
  // A click on a total copies its text.
  if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    for (QLabel* label : {Label_ItemsCount, Label_TotalWeight, Label_TotalSales})
      if (watched == label) {
        // Copies the text as displayed, so a total that has not been counted yet copies as "-".
        copyToClipboard(fromQ(label->text()));
        return true;
      }
  }
  // Enter in the list opens the item, and goes no further (it would run the search).
  if (watched == RzListView_Items && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main Enter key and Key_Enter the one on the numeric keypad; both open the
    // item.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      editSelectedItem();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TForm_ReuseCredits::initialise() {
  TDataModule_SQLServer& database = mainDatabase();
  contactTypesComboData.setIdFieldName("ContactTypeId");
  contactTypesComboData.setTextFieldName("ContactTypeName");
  contactTypesComboData.setQuery("EXEC sp_ContactTypes_selectContactTypeNames");
  contactTypesComboData.loadFromQuery(database, true, *ComboBox_SupplierContactType, false);
  regionsComboData.setIdFieldName("RegionId");
  regionsComboData.setTextFieldName("RegionName");
  regionsComboData.setQuery("select * from regions order by RegionName");
  regionsComboData.loadFromQuery(database, true, *ComboBox_SupplierRegion, false);
  itemStatusComboData.setIdFieldName("ItemStatusId");
  itemStatusComboData.setTextFieldName("ItemStatusName");
  itemStatusComboData.setQuery("select * from ItemStatus order by SortOrder");
  itemStatusComboData.loadFromQuery(database, true, *ComboBox_ItemStatus, false);
  // Must come after the loads: it picks lines in the combo boxes and looks up the default status
  // among the loaded ones.
  resetSearch();
}

// Called with "-" when there is no result to show, which differs from a search that ran and found
// nothing: that one shows a count of 0.
void TForm_ReuseCredits::setTotalsText(const std::string& text) {
  for (QLabel* label : {Label_ItemsCount, Label_TotalWeight, Label_TotalSales}) label->setText(toQ(text));
}

void TForm_ReuseCredits::resetSearch() {
  // From here until the next Search, Refresh only reports that no search is defined. The old
  // statement stays in searchQuery, but runQuery checks this flag first.
  searchDefined = false;
  setTotalsText("-");
  RzListView_Items->clear();
  ComboBox_UseDate->setCurrentIndex(0);
  const QDate today = DateTime::now().toQDate();
  // Thirty days back from today: on 31 March the range starts on 1 March.
  DateTimePicker_StartDate->setDate(today.addDays(-30));
  DateTimePicker_EndDate->setDate(today);
  ComboBox_SupplierContactType->setCurrentIndex(ComboBox_SupplierContactType->count() > 0 ? 0 : -1);
  ComboBox_SupplierRegion->setCurrentIndex(ComboBox_SupplierRegion->count() > 0 ? 0 : -1);
  Edit_SupplierAddress->clear();
  // No line is chosen when no status has that id: the search then has no status condition.
  ComboBox_ItemStatus->setCurrentIndex(itemStatusComboData.indexOfId(remoteOptions.DefaultSoldItemStatusId));
}

// Turns the filters into one statement, each condition narrowing the result further. A combo box
// whose selected id is -1 adds no condition, so that filter lets everything through.
void TForm_ReuseCredits::buildQuery() {
  searchQuery.clear();
  // The invoice and buyer tables are joined with LEFT JOIN, so an item without a matching invoice
  // still yields a row, with nulls for the buyer. The conditions below name only the item, weight
  // and donor tables; one on a buyer column would drop those rows.
  searchQuery.append(kSelect);
  searchQuery.addCondition("weights.IncludeInReuseCredits=1", true);
  searchQuery.addCondition("items.system=0", true);
  // With no line chosen the index is -1, which is raised to 0 and so falls back to the first date
  // column.
  const int use = std::max(0, ComboBox_UseDate->currentIndex());
  // The column name comes from the fixed array, never from the combo box text: index 1 gives
  // "items.DateCollected". An index past the end falls back to the first.
  const std::string column = kDateColumns[use < 3 ? use : 0];
  // The end bound is midnight at the start of the end day.
  searchQuery.addCondition(
      column + ">=" + dateToSqlConvert(DateTime::fromQDate(DateTimePicker_StartDate->date())), true);
  searchQuery.addCondition(column + "<=" + dateToSqlConvert(DateTime::fromQDate(DateTimePicker_EndDate->date())),
                           true);
  // This is the donor's contact type. The buyer's contacts are joined under another alias and are
  // not filtered.
  const int contactType = contactTypesComboData.getSelectedId(*ComboBox_SupplierContactType);
  if (contactType != -1) searchQuery.addCondition("contacts.fkContactTypeId=" + std::to_string(contactType), true);
  const std::string typed = fromQ(Edit_SupplierAddress->text());
  // The pattern is bound as a value, never written into the statement.
  if (!typed.empty()) searchQuery.addLikeCondition("addresses.calc_NameAndAddress", typed, true);
  const int region = regionsComboData.getSelectedId(*ComboBox_SupplierRegion);
  if (region != -1) searchQuery.addCondition("addresses.fkRegionId=" + std::to_string(region), true);
  const int status = itemStatusComboData.getSelectedId(*ComboBox_ItemStatus);
  if (status != -1) searchQuery.addCondition("items.fkItemStatusId=" + std::to_string(status), true);
  // Set last, once the statement is complete, which lets runQuery use it.
  searchDefined = true;
}

// The values for the LIKE placeholders, in the order in which searchQuery holds them. They must be
// passed along with the text of that same query. Dates and ids are already written into the text
// and have no entry here.
db::Values TForm_ReuseCredits::getSearchValues() const {
  db::Values values;
  for (const std::string& pattern : searchQuery.getLikeValues()) values.emplace_back(pattern);
  return values;
}

// Runs the stored statement and replaces the list and the totals. keepState is true for a refresh,
// where the user expects to stay at the same place, and false for a new search, where the old
// place means nothing.
void TForm_ReuseCredits::runQuery(bool keepState) {
  if (!searchDefined) {
    showMessageBox(this, "No Search Defined", "No search defined (press Search first)", MsgIcon::Error);
    return;
  }
  ListViewState state(RzListView_Items);
  // Saved before the list is cleared, since afterwards there would be no state left to save.
  if (keepState) state.save();
  // Cleared before the query runs, so a failed run leaves an empty list and not the rows of an
  // earlier one.
  RzListView_Items->clear();

  TDataModule_SQLServer& database = mainDatabase();
  DataSet ds;
  if (!database.RunSelectQuery(ds, searchQuery.getText(), getSearchValues())) {
    // What the database said, not "nothing found": the totals count nothing.
    setTotalsText("-");
    showMessageBox(this, "Error", database.getLastError(), MsgIcon::Error);
    return;
  }
  // The fields are looked up by name once, before the loop; each then reads the current row as
  // ds.next() moves on, which spares a lookup by name for every cell.
  const Field itemId = ds.fieldByName("ItemId");
  const Field itemNumber = ds.fieldByName("ItemNumber");
  const Field itemName = ds.fieldByName("ItemName");
  const Field dateCollected = ds.fieldByName("DateCollected");
  const Field dateDiscarded = ds.fieldByName("DateDiscarded");
  const Field salePrice = ds.fieldByName("FirstInvoiceSalePrice");
  const Field invoiceId = ds.fieldByName("FirstInvoiceId");
  const Field category = ds.fieldByName("CategoryName");
  const Field statusName = ds.fieldByName("ItemStatusName");
  const Field contactType = ds.fieldByName("ContactTypeName");
  const Field address = ds.fieldByName("address");
  const Field fullName = ds.fieldByName("calc_FullName");
  const Field company = ds.fieldByName("CompanyName");
  const Field postCode = ds.fieldByName("PostCode");
  const Field weight = ds.fieldByName("weight");
  const Field typeCode = ds.fieldByName("TypeCode");
  const Field region = ds.fieldByName("RegionName");
  // Several buyer columns share their names with donor columns, and the suffix _1 picks the second
  // one. The order in kSelect therefore matters: with the buyer's columns placed first, donor and
  // buyer would change places.
  const Field buyerAddress = ds.fieldByName("address_1");
  const Field buyerCompany = ds.fieldByName("CompanyName_1");
  const Field buyerPostCode = ds.fieldByName("PostCode_1");
  const Field buyerName = ds.fieldByName("calc_FullName_1");
  const Field buyerRegion = ds.fieldByName("RegionName_1");

  const int noInvoiceId = remoteOptions.NoInvoiceId;
  RecordListRows rows;
  // Space for all the cells is set aside up front, so a long result does not keep growing the
  // storage.
  rows.reserve(static_cast<size_t>(ds.recordCount()), static_cast<size_t>(kColumns.size()));
  int count = 0;
  // Summed in double precision: a single-precision sum of 100,000 weights of 0.1 kg is off by
  // more than a kilogram.
  double totalWeight = 0;
  Currency totalSales;
  std::string text;
  for (; !ds.eof(); ds.next()) {
    // An invoice id equal to the configured NoInvoiceId marks an item that has not been invoiced,
    // so it has no buyer to show.
    const bool hasBuyer = invoiceId.asInteger() != noInvoiceId;
    const double kilograms = weight.asFloat();
    const Currency price = salePrice.asCurrency();
    // The key is the ItemId, not the ItemNumber shown in the first cell. getSelectedItemId reads
    // it back to open the right item, even after the list has been sorted.
    rows.addRow(itemId.asInteger());
    rows.addCell(std::to_string(itemNumber.asInteger()));
    rows.addCell(itemName.asString());
    rows.addCell(category.asString());
    rows.addCell(typeCode.asString());
    rows.addCell(statusName.asString());
    rows.addCell(weightText(kilograms));
    rows.addCell(dateToSqlText(dateCollected.asDateTime()));
    rows.addCell(contactType.asString());
    rows.addCell(fullName.asString());
    rows.addCell(company.asString());
    appendAddress(text, address.asString());
    rows.addCell(text);
    rows.addCell(postCode.asString());
    rows.addCell(region.asString());
    rows.addCell(dateToSqlText(dateDiscarded.asDateTime()));
    rows.addCell(formatCurrency(price, true));
    if (hasBuyer) {
      rows.addCell(buyerName.asString());
      rows.addCell(buyerCompany.asString());
      appendAddress(text, buyerAddress.asString());
      rows.addCell(text);
      rows.addCell(buyerPostCode.asString());
      rows.addCell(buyerRegion.asString());
    } else {
      // Five dashes stand in for the five buyer cells, so each row has as many cells as there are
      // columns and the next row starts in the right place.
      for (int i = 0; i < 5; ++i) rows.addCell("-");
    }
    ++count;
    // Adds the unrounded weight, so rounding happens once, on the sum: two items of 0.124 each
    // show 0.12, but their total is 0.248 and shows 0.25.
    totalWeight += kilograms;
    totalSales += price;  // exact; a total money cannot hold throws rather than wraps
  }
  ds.close();

  Label_ItemsCount->setText(QString::number(count));
  Label_TotalWeight->setText(toQ(weightText(totalWeight)));
  Label_TotalSales->setText(toQ(formatCurrency(totalSales, true)));
  // The rows are handed over in one go by move, so rows must not be used after this line; the
  // totals come from their own counters.
  RzListView_Items->setRows(std::move(rows));
  // Only possible once the new rows are in place, as there is nothing to select or scroll to
  // before that.
  if (keepState) state.restore();
  autoSizeListViewColumns(RzListView_Items, 1.0f, -1);
  if (count == 0)
    showMessageBox(this, "No Items", "No items where found using the specified criteria.", MsgIcon::Information);
}

// Gives -1 when no row is selected; otherwise the ItemId that runQuery stored as the row's key.
int TForm_ReuseCredits::getSelectedItemId() const {
  const int row = listViewItemIndex(RzListView_Items);
  return row < 0 ? -1 : RzListView_Items->key(row);
}

// Does nothing without a selection, so Enter in an empty list is harmless. The list is not
// reloaded here after the editor has been opened; Refresh does that.
void TForm_ReuseCredits::editSelectedItem() {
  const int id = getSelectedItemId();
  if (id != -1) openItemEditor(this, id);
}

void TForm_ReuseCredits::Button1Click() {
  buildQuery();
  runQuery(false);
}

// Leaves the filters unread and runs the last built statement, keeping the list's state.
void TForm_ReuseCredits::ToolButton_RefreshListClick() { runQuery(true); }

void TForm_ReuseCredits::ToolButton_ResetSearchClick() { resetSearch(); }

// Works from the list as it stands and runs no query, so filters changed since the last Search
// have no effect on the export.
void TForm_ReuseCredits::ToolButton_ExportCSVClick() {
  exportListAsCSV(this, SaveDialog_ExportCSV, RzListView_Items);
}

// Closes the dialog with the rejected result, the same as pressing Escape.
void TForm_ReuseCredits::ToolButton_ExitClick() { reject(); }
