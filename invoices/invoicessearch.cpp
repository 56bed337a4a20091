// The invoices browser's filter area: the filter pages, the payment-method filter beside them,
// the search they build and the reset that fills their lists again.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/datamodule_sqlserver.h"
#include "invoices/invoiceslist.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/checkedcombobox.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "values/datetime.h"
#include "values/datetimetext.h"

namespace {

// The weekdays' lines in their order and the database's number of each (Sunday is 1).
struct weekday_t {
  const char* text;
  // Kept as text because buildSearch joins these numbers into one comma-separated string and does
  // no arithmetic on them.
  const char* number;
};
// A line's place in this table is also its index in the weekday box, since buildAdvancedPage adds
// the lines from here and buildSearch looks the numbers up by box index. Index 6 is "Sun" and
// yields "1", so the index itself must not be sent as the day number.
constexpr weekday_t kWeekdays[] = {{"Mon", "2"}, {"Tues", "3"}, {"Wed", "4"}, {"Thurs", "5"},
                                   {"Fri", "6"}, {"Sat", "7"},  {"Sun", "1"}};

// The ids of the ticked lines, in list order.
std::vector<int32_t> checkedIds(const TCheckedComboBox& box, const ComboBoxData& list) {
  // Box and list are matched by position: line i of the box must be entry i of the list. A box
  // with an extra or missing line would return the ids of its neighbours.
  std::vector<int32_t> ids;
  for (int i = 0; i < list.count(); ++i)
    if (box.isChecked(i)) ids.push_back(list.getId(i));
  return ids;
}

// A list parameter: the ticked ids, left out when none is ticked.
void addCheckedIds(StoredProc& call, const char* name, const TCheckedComboBox& box, const ComboBoxData& list) {
  // With nothing ticked the search carries no such parameter at all, rather than an empty list.
  // For item categories this can happen on an ordinary search, since advancedListsChecked does not
  // ask for a tick there.
  const std::vector<int32_t> ids = checkedIds(box, list);
  if (!ids.empty()) call.addIntegerList(name, ids);
}

DateTime dateOf(const QDate& date) { return DateTime::fromQDate(date); }

QDateEdit* makeDatePicker(QWidget* parent, const char* name) {
  auto* picker = makeControl<QDateEdit>(parent, name);
  // The format affects the display only; buildSearch reads the picker's date value, not its text.
  picker->setDisplayFormat("dd/MM/yyyy");
  picker->setCalendarPopup(true);
  return picker;
}

// buildSearch decides by the index of the chosen line, not by its text. Rewording an item is
// harmless, but moving one changes what is searched for.
QComboBox* makeChoiceList(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = makeControl<QComboBox>(parent, name);
  box->addItems(items);
  return box;
}

}  // namespace

// ---- the pages ---------------------------------------------------------------------------------

QWidget* TFrame_InvoicesList::buildFilterPages() {
  // Made before the pages because the page builders use it as the parent of their widgets.
  RzPageControl_Filter = makeControl<QTabWidget>(this, "RzPageControl_Filter");
  TabSheet_ByDay = buildByDayPage();
  TabSheet_Advanced = buildAdvancedPage();
  TabSheet_Number = buildNumberPage();
  TabSheet_Settings = buildSettingsPage();
  TabSheet_Custom = makeControl<QWidget>(RzPageControl_Filter, "TabSheet_Custom");
  // buildSearch recognises a page by its widget pointer, not its tab index, so the order of these
  // tabs can change without touching the search.
  RzPageControl_Filter->addTab(TabSheet_ByDay, "By Day");
  RzPageControl_Filter->addTab(TabSheet_Advanced, "Advanced");
  RzPageControl_Filter->addTab(TabSheet_Number, "Number");
  RzPageControl_Filter->addTab(TabSheet_Settings, "Settings");
  RzPageControl_Filter->addTab(TabSheet_Custom, "Custom");
  return RzPageControl_Filter;
}

QWidget* TFrame_InvoicesList::buildByDayPage() {
  auto* page = makeControl<QWidget>(RzPageControl_Filter, "TabSheet_ByDay");
  auto* row = new QHBoxLayout(page);
  MonthCalendar_InvoiceDate = makeControl<QCalendarWidget>(page, "MonthCalendar_InvoiceDate");
  MonthCalendar_InvoiceDate->setGridVisible(true);
  MonthCalendar_InvoiceDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // QCalendarWidget emits clicked for the mouse, not for setSelectedDate, so loadFilterLists can
  // put the calendar back on today without starting a search of its own.
  connect(MonthCalendar_InvoiceDate, &QCalendarWidget::clicked, this, [this] { MonthCalendar_InvoiceDateClick(); });
  row->addWidget(MonthCalendar_InvoiceDate);
  auto* column = new QVBoxLayout;
  column->addWidget(makeControl<QLabel>(page, "Label_DayLocation", "Site Location"));
  ComboBox_DayLocation = makeControl<QComboBox>(page, "ComboBox_DayLocation");
  // The activated signal comes from the user's choice and not from setCurrentIndex, so filling or
  // resetting the box in loadFilterLists does not search. It also comes when the same line is
  // chosen again, which repeats the search.
  connect(ComboBox_DayLocation, &QComboBox::activated, this, [this] { ComboBox_DayLocationClick(); });
  column->addWidget(ComboBox_DayLocation);
  column->addStretch(1);
  row->addLayout(column);
  row->addStretch(1);
  return page;
}

QWidget* TFrame_InvoicesList::buildAdvancedPage() {
  auto* page = makeControl<QWidget>(RzPageControl_Filter, "TabSheet_Advanced");
  auto* grid = new QGridLayout(page);
  // Puts a caption into the grid. Columns 0 and 2 hold captions, and the control for each goes
  // into the same row one column to the right.
  auto label = [page, grid](const char* name, const char* text, int row, int column) {
    grid->addWidget(makeControl<QLabel>(page, name, text), row, column);
  };

  label("Label_DateRange", "Date Range", 0, 0);
  auto* dates = new QHBoxLayout;
  DateTimePicker_StartDate = makeDatePicker(page, "DateTimePicker_StartDate");
  DateTimePicker_EndDate = makeDatePicker(page, "DateTimePicker_EndDate");
  dates->addWidget(DateTimePicker_StartDate);
  dates->addWidget(makeControl<QLabel>(page, "Label_DateRangeTo", "to"));
  dates->addWidget(DateTimePicker_EndDate);
  grid->addLayout(dates, 0, 1);

  label("Label_Weekdays", "Include Days", 1, 0);
  JvCheckedComboBox_Weekdays = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Weekdays");
  // Added once here and never reloaded, as the weekdays do not come from the database; a reset
  // just ticks them again.
  for (const weekday_t& day : kWeekdays) JvCheckedComboBox_Weekdays->addItem(day.text);
  grid->addWidget(JvCheckedComboBox_Weekdays, 1, 1);

  label("Label_ContactTypes", "Contact Types", 2, 0);
  JvCheckedComboBox_ContactTypes = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_ContactTypes");
  grid->addWidget(JvCheckedComboBox_ContactTypes, 2, 1);

  label("Label_Address", "Address", 3, 0);
  Edit_Address = makeControl<QLineEdit>(page, "Edit_Address");
  // Enter takes the same path as the Search button, so the check for unticked lists applies to it
  // too.
  connect(Edit_Address, &QLineEdit::returnPressed, this, [this] { Button_Advanced_SearchClick(); });
  grid->addWidget(Edit_Address, 3, 1);

  label("Label_InvoiceReference", "Reference", 4, 0);
  Edit_InvoiceReference = makeControl<QLineEdit>(page, "Edit_InvoiceReference");
  connect(Edit_InvoiceReference, &QLineEdit::returnPressed, this, [this] { Button_Advanced_SearchClick(); });
  grid->addWidget(Edit_InvoiceReference, 4, 1);

  label("Label_Locations", "Site Locations", 5, 0);
  JvCheckedComboBox_Locations = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_Locations");
  grid->addWidget(JvCheckedComboBox_Locations, 5, 1);

  label("Label_InvoiceStatuses", "Invoice Statuses", 0, 2);
  JvCheckedComboBox_InvoiceStatuses = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_InvoiceStatuses");
  grid->addWidget(JvCheckedComboBox_InvoiceStatuses, 0, 3);

  label("Label_InvoiceVATFilter", "VAT", 1, 2);
  ComboBox_InvoiceVATFilter =
      makeChoiceList(page, "ComboBox_InvoiceVATFilter", {"Show All", "Invoices with VAT", "Invoices without VAT"});
  grid->addWidget(ComboBox_InvoiceVATFilter, 1, 3);

  label("Label_PaymentStatus", "Payment Status", 2, 2);
  ComboBox_PaymentStatus = makeChoiceList(
      page, "ComboBox_PaymentStatus", {"Show Paid and Unpaid", "Show Paid Only", "Show Unpaid/Partially Paid Only"});
  grid->addWidget(ComboBox_PaymentStatus, 2, 3);

  label("Label_InvoiceDiscountFilter", "Discount", 3, 2);
  ComboBox_InvoiceDiscountFilter = makeChoiceList(page, "ComboBox_InvoiceDiscountFilter",
                                                  {"Show All", "Invoices with discount", "Invoices without discount"});
  grid->addWidget(ComboBox_InvoiceDiscountFilter, 3, 3);

  label("Label_LineDescription", "Line Description", 4, 2);
  ComboBox_LineDescription = makeControl<QComboBox>(page, "ComboBox_LineDescription");
  // Must come before the lineEdit() call below, because a QComboBox that is not editable has no
  // line edit and returns null.
  ComboBox_LineDescription->setEditable(true);
  // Enter searches (the frame's key filter takes it, so that the box does not pass it back to its
  // edit a second time); the typed text is not added to the suggestions.
  ComboBox_LineDescription->setInsertPolicy(QComboBox::NoInsert);
  ComboBox_LineDescription->lineEdit()->installEventFilter(this);
  grid->addWidget(ComboBox_LineDescription, 4, 3);

  label("Label_ItemCategories", "Item Categories", 5, 2);
  JvCheckedComboBox_ItemCategories = makeControl<TCheckedComboBox>(page, "JvCheckedComboBox_ItemCategories");
  JvCheckedComboBox_ItemCategories->setToolTip(QString());
  grid->addWidget(JvCheckedComboBox_ItemCategories, 5, 3);

  Button_Advanced_Search = makeControl<QPushButton>(page, "Button_Advanced_Search", "Search");
  connect(Button_Advanced_Search, &QPushButton::clicked, this, [this] { Button_Advanced_SearchClick(); });
  grid->addWidget(Button_Advanced_Search, 6, 3, Qt::AlignRight);
  // The two control columns share the spare width equally, while the caption columns keep the
  // width of their text.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return page;
}

QWidget* TFrame_InvoicesList::buildNumberPage() {
  auto* page = makeControl<QWidget>(RzPageControl_Filter, "TabSheet_Number");
  auto* column = new QVBoxLayout(page);
  auto* row = new QHBoxLayout;
  row->addWidget(makeControl<QLabel>(page, "Label_InvoiceNumber", "Invoice Number"));
  Edit_InvoiceNumber = makeControl<QLineEdit>(page, "Edit_InvoiceNumber");
  Edit_InvoiceNumber->installEventFilter(this);
  row->addWidget(Edit_InvoiceNumber);
  Button_FindInvoiceNumber = makeControl<QPushButton>(page, "Button_FindInvoiceNumber", "Find Invoice");
  connect(Button_FindInvoiceNumber, &QPushButton::clicked, this, [this] { Button_FindInvoiceNumberClick(); });
  row->addWidget(Button_FindInvoiceNumber);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  return page;
}

// This panel stands outside the tab pages because its filter applies whichever page is in front:
// buildSearch adds it after the page's own parameters. Ticking methods does not search by itself;
// the Update button does.
QWidget* TFrame_InvoicesList::buildPaymentMethodsFilter() {
  auto* panel = makeControl<QWidget>(this, "Panel_PaymentMethodsFilter");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  CheckBox_ShowAllPaymentMethods =
      makeControl<QCheckBox>(panel, "CheckBox_ShowAllPaymentMethods", "Show All Payment Methods");
  // The clicked signal is not emitted by setChecked, which is why loadFilterLists calls the
  // handler itself after ticking the box.
  connect(CheckBox_ShowAllPaymentMethods, &QCheckBox::clicked, this, [this] { CheckBox_ShowAllPaymentMethodsClick(); });
  column->addWidget(CheckBox_ShowAllPaymentMethods);
  Label_PaymentMethods =
      makeControl<QLabel>(panel, "Label_PaymentMethods", "Only show invoices containing payments using:");
  column->addWidget(Label_PaymentMethods);
  JvCheckedComboBox_PaymentMethods = makeControl<TCheckedComboBox>(panel, "JvCheckedComboBox_PaymentMethods");
  column->addWidget(JvCheckedComboBox_PaymentMethods);
  Button1 = makeControl<QPushButton>(panel, "Button1", "Update");
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  column->addWidget(Button1, 0, Qt::AlignLeft);
  column->addStretch(1);
  return panel;
}

// ---- the search --------------------------------------------------------------------------------

void TFrame_InvoicesList::buildSearch() {
  // Only prepares invoicesSearch and dateRangeText; the callers follow it with loadInvoices. The
  // page in front decides which controls are read, so values left on another page have no effect
  // on the search.
  invoicesSearch.setProcedure("sp_invoices_selectInvoicesData");
  QWidget* page = RzPageControl_Filter->currentWidget();
  if (page == TabSheet_ByDay) {
    const DateTime day = dateOf(MonthCalendar_InvoiceDate->selectedDate());
    dateRangeText = dateToIsoText(day);
    // A day search sends a start date and no end date, unlike the Advanced page, which sends both.
    invoicesSearch.addDate("startDate", day);
    // An id of -1 stands for no particular location, and the parameter is then left out.
    const int locationId = dayLocationsData.getSelectedId(*ComboBox_DayLocation);
    if (locationId != -1) invoicesSearch.addInteger("locationId", locationId);
  } else if (page == TabSheet_Advanced) {
    const DateTime start = dateOf(DateTimePicker_StartDate->date());
    const DateTime end = dateOf(DateTimePicker_EndDate->date());
    dateRangeText = dateToIsoText(start) + " to " + dateToIsoText(end);
    // Both ends are sent even when they are the same day, as they are after a reset, when both
    // pickers stand on today.
    invoicesSearch.addDate("startDate", start);
    invoicesSearch.addDate("endDate", end);
    // Joins the numbers of the ticked weekdays. With Mon, Wed and Sun ticked the loop gives
    // "2,4,1," and removing the last comma leaves "2,4,1".
    std::string days;
    for (int i = 0; i < static_cast<int>(std::size(kWeekdays)); ++i)
      if (JvCheckedComboBox_Weekdays->isChecked(i)) days += std::string(kWeekdays[i].number) + ",";
    // The test is needed because pop_back on an empty string is undefined behaviour.
    if (!days.empty()) days.pop_back();
    // Added whatever the ticks are, unlike the id lists, which are left out when they are empty.
    invoicesSearch.addString("daysOfWeek", days);
    addCheckedIds(invoicesSearch, "contactTypeIdsList", *JvCheckedComboBox_ContactTypes, contactTypesData);
    // The text is taken as typed, without trimming, so a lone space counts as search text. The
    // same goes for the reference and the line description below.
    const std::string address = fromQ(Edit_Address->text());
    if (!address.empty()) invoicesSearch.addString("addressSearchText", address);
    const std::string reference = fromQ(Edit_InvoiceReference->text());
    if (!reference.empty()) invoicesSearch.addString("referenceSearchText", reference);
    addCheckedIds(invoicesSearch, "locationIdsList", *JvCheckedComboBox_Locations, locationsData);
    addCheckedIds(invoicesSearch, "invoiceStatusIdsList", *JvCheckedComboBox_InvoiceStatuses, invoiceStatusesData);
    if (ComboBox_InvoiceVATFilter->currentIndex() == 1) invoicesSearch.addString("vatType", "vat");
    if (ComboBox_InvoiceVATFilter->currentIndex() == 2) invoicesSearch.addString("vatType", "noVat");
    if (ComboBox_PaymentStatus->currentIndex() == 1) invoicesSearch.addString("paymentStatus", "paid");
    if (ComboBox_PaymentStatus->currentIndex() == 2) invoicesSearch.addString("paymentStatus", "unpaid");
    if (ComboBox_InvoiceDiscountFilter->currentIndex() == 1) invoicesSearch.addString("discountFilter", "discounted");
    if (ComboBox_InvoiceDiscountFilter->currentIndex() == 2)
      invoicesSearch.addString("discountFilter", "not-discounted");
    // Reads the edit's text rather than the chosen line, so a description that is not among the
    // suggestions can be searched for as well.
    const std::string line = fromQ(ComboBox_LineDescription->currentText());
    if (!line.empty()) invoicesSearch.addString("lineDescriptionSearch", line);
    addCheckedIds(invoicesSearch, "categoryIdsList", *JvCheckedComboBox_ItemCategories, itemCategoriesData);
  } else if (page == TabSheet_Number) {
    // A search by number has no dates, so the range of the previous search must not stay behind as
    // its description.
    dateRangeText.clear();
    invoicesSearch.addString("invoiceNumber", fromQ(Edit_InvoiceNumber->text()));
  }
  // The Settings and Custom pages add nothing and keep the last date range.
  if (!CheckBox_ShowAllPaymentMethods->isChecked())
    addCheckedIds(invoicesSearch, "paymentMethodIdsList", *JvCheckedComboBox_PaymentMethods, paymentMethodsData);
}

// Enabling is separate from showing: the payment-method box can be enabled here and still be
// hidden by its check box. Disabling a control leaves its date or ticks as they were.
void TFrame_InvoicesList::setSearchControlsEnabled(bool enabled) {
  MonthCalendar_InvoiceDate->setEnabled(enabled);
  Button_Advanced_Search->setEnabled(enabled);
  Button_FindInvoiceNumber->setEnabled(enabled);
  JvCheckedComboBox_PaymentMethods->setEnabled(enabled);
}

// Puts the filters back to their starting state, reloads the lists from the database and ends by
// running the search for today. It can run repeatedly, so what an earlier run or the user left in
// the controls has to be overwritten or cleared.
void TFrame_InvoicesList::loadFilterLists() {
  TDataModule_SQLServer& db = mainDatabase();
  dateRangeText.clear();
  const QDate today = QDate::currentDate();
  // Set from one reading of the clock, so that the calendar and both pickers agree even if
  // midnight passes meanwhile.
  MonthCalendar_InvoiceDate->setSelectedDate(today);
  DateTimePicker_StartDate->setDate(today);
  DateTimePicker_EndDate->setDate(today);
  Label_UniqueAddresses->setVisible(false);

  // A list whose query fails is left empty with its reason shown; the others still load.
  auto load = [](ComboBoxData& list, QComboBox& box, const std::function<void()>& fill) {
    try {
      fill();
    } catch (const std::exception& e) {
      // The list and its box are emptied together, as the query may have failed after part of the
      // lines were in. checkedIds matches the two by position, so neither may keep lines the other
      // lacks.
      list.clear();
      box.clear();
      showMessageBox("Error", e.what(), MsgIcon::Error);
    }
  };
  dayLocationsData.setIdFieldName("LocationId");
  dayLocationsData.setTextFieldName("LocationName");
  dayLocationsData.setQuery("EXEC sp_itemLocations_selectLocationNames");
  load(dayLocationsData, *ComboBox_DayLocation,
       [&] { dayLocationsData.loadFromQuery(db, true, *ComboBox_DayLocation, false); });
  // Chooses the first line, or none when the list came back empty or its query failed.
  ComboBox_DayLocation->setCurrentIndex(dayLocationsData.count() > 0 ? 0 : -1);

  paymentMethodsData.setIdFieldName("PaymentMethodId");
  paymentMethodsData.setTextFieldName("PaymentMethodName");
  paymentMethodsData.setQuery("EXEC sp_paymentMehods_selectMethodNames");
  load(paymentMethodsData, *JvCheckedComboBox_PaymentMethods,
       [&] { paymentMethodsData.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_PaymentMethods); });
  // Ticking has to follow the load, because it applies to the lines the box holds at that moment.
  // The same order is kept for the lists below.
  JvCheckedComboBox_PaymentMethods->setAllChecked(true);
  CheckBox_ShowAllPaymentMethods->setChecked(true);
  // Called directly because setChecked does not emit clicked; without it the label and list would
  // stay visible after a reset made while the filter was open.
  CheckBox_ShowAllPaymentMethodsClick();

  // Runs the same procedure as the By Day location list but keeps its own data, because that box
  // gives one choice and this one takes several ticks.
  locationsData.setIdFieldName("LocationId");
  locationsData.setTextFieldName("LocationName");
  locationsData.setQuery("EXEC sp_itemLocations_selectLocationNames");
  load(locationsData, *JvCheckedComboBox_Locations,
       [&] { locationsData.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_Locations); });
  JvCheckedComboBox_Locations->setAllChecked(true);

  invoiceStatusesData.setIdFieldName("InvoiceStatusId");
  invoiceStatusesData.setTextFieldName("InvoiceStatusName");
  invoiceStatusesData.setQuery("EXEC sp_itemLocations_selectInvoiceStatuses");
  load(invoiceStatusesData, *JvCheckedComboBox_InvoiceStatuses,
       [&] { invoiceStatusesData.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_InvoiceStatuses); });
  JvCheckedComboBox_InvoiceStatuses->setAllChecked(true);

  contactTypesData.setIdFieldName("ContactTypeId");
  contactTypesData.setTextFieldName("ContactTypeName");
  contactTypesData.setQuery("EXEC sp_ContactTypes_selectContactTypeNames");
  load(contactTypesData, *JvCheckedComboBox_ContactTypes,
       [&] { contactTypesData.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_ContactTypes); });
  JvCheckedComboBox_ContactTypes->setAllChecked(true);
  // Lets the drop-down show its lines without scrolling. The lower bound of 1 covers a list that
  // is empty or failed to load.
  JvCheckedComboBox_ContactTypes->setMaxVisibleItems(std::max(1, contactTypesData.count()));

  itemCategoriesData.setIdFieldName("CategoryId");
  itemCategoriesData.setTextFieldName("CategoryName");
  itemCategoriesData.setQuery("EXEC sp_ItemCategories_selectCategories");
  load(itemCategoriesData, *JvCheckedComboBox_ItemCategories,
       [&] { itemCategoriesData.loadFromQueryWithoutAllEntry(db, *JvCheckedComboBox_ItemCategories); });
  JvCheckedComboBox_ItemCategories->setAllChecked(true);
  JvCheckedComboBox_ItemCategories->setMaxVisibleItems(std::max(1, itemCategoriesData.count()));

  Edit_Address->clear();
  Edit_InvoiceReference->clear();
  ComboBox_LineDescription->clearEditText();
  ComboBox_InvoiceVATFilter->setCurrentIndex(0);
  ComboBox_PaymentStatus->setCurrentIndex(0);
  ComboBox_InvoiceDiscountFilter->setCurrentIndex(0);

  // The suggestions: the services, then the item types.
  QStringList suggestions;
  // The services come first because their query runs first. A query that returns false is skipped
  // without a message, and the suggestions of the other are still offered.
  for (const char* sql :
       {"select ServiceName from services where disabled=0 order by fkServiceCategoryId, SortOrder",
        "select WeightDescription from weights where system=0 order by fkCategoryId, WeightDescription"}) {
    DataSet ds;
    if (!db.RunSelectQuery(ds, sql)) continue;
    for (; !ds.eof(); ds.next()) suggestions << toQ(ds.field(0).asString());
  }
  // The old suggestions must go first, or each reset would append the same lines again.
  ComboBox_LineDescription->clear();
  ComboBox_LineDescription->addItems(suggestions);
  // Qt makes the first line current when lines are added to an empty box, which would put the
  // first service into the edit. buildSearch would then take it for a typed description, so both
  // the choice and the text are cleared.
  ComboBox_LineDescription->setCurrentIndex(-1);
  ComboBox_LineDescription->clearEditText();
  ComboBox_LineDescription->setMaxVisibleItems(30);

  JvCheckedComboBox_Weekdays->setAllChecked(true);
  Edit_InvoiceNumber->clear();
  // Must come before buildSearch, which reads the page in front. The search after a reset is thus
  // the By Day one, for today and the first location line.
  RzPageControl_Filter->setCurrentWidget(TabSheet_ByDay);

  buildSearch();
  loadInvoices(false);
}

bool TFrame_InvoicesList::advancedListsChecked() {
  // The lists the Advanced search insists on, with the message for each. Item categories are not
  // among them, so a search with no category ticked is allowed.
  const struct {
    const TCheckedComboBox* box;
    const char* caption;
    const char* text;
  } lists[] = {
      {JvCheckedComboBox_ContactTypes, "No Contact Types Selected", "Please select one or more contact types"},
      {JvCheckedComboBox_Locations, "No Locations Selected", "Please select one or more locations"},
      {JvCheckedComboBox_InvoiceStatuses, "No Invoice Statuses Selected", "Please select one or more invoice statuses"},
      {JvCheckedComboBox_Weekdays, "No Weekdays Selected", "Please select one or more weekdays"},
      {JvCheckedComboBox_PaymentMethods, "No Payment Methods Selected", "Please select one or more payment methods"},
  };
  // Stops at the first list without a tick, so the user gets one message at a time, in the order
  // of the table.
  for (const auto& list : lists) {
    bool any = false;
    // Ends at the first ticked line. A box with no lines never sets the flag and is refused like
    // one with nothing ticked.
    for (int i = 0; i < list.box->count() && !any; ++i) any = list.box->isChecked(i);
    if (!any) {
      showEposMessage(list.text, list.caption, MB_ICONERROR);
      return false;
    }
  }
  return true;
}

// ---- events ------------------------------------------------------------------------------------

void TFrame_InvoicesList::MonthCalendar_InvoiceDateClick() {
  buildSearch();
  loadInvoices(false);
}

void TFrame_InvoicesList::ComboBox_DayLocationClick() {
  buildSearch();
  loadInvoices(false);
}

void TFrame_InvoicesList::Button_Advanced_SearchClick() {
  // The check comes before buildSearch, so a refused search leaves the previous one in
  // invoicesSearch, ready for a refresh.
  if (!advancedListsChecked()) return;
  buildSearch();
  loadInvoices(false);
}

void TFrame_InvoicesList::Button_FindInvoiceNumberClick() {
  // An empty number is refused before anything is built, so the invoices shown and the stored
  // search stay as they were.
  if (Edit_InvoiceNumber->text().isEmpty()) {
    showMessageBox("No Invoice Number Specified", "Please enter an invoice number", MsgIcon::Error);
    return;
  }
  buildSearch();
  loadInvoices(false);
}

void TFrame_InvoicesList::Button1Click() {
  // Rebuilds the whole search from the page in front, not just its payment part, so other filters
  // changed since the last search take effect too.
  buildSearch();
  loadInvoices(false);
}

void TFrame_InvoicesList::CheckBox_ShowAllPaymentMethodsClick() {
  // Hiding the list keeps its ticks, and they apply again when the box is unticked. Nothing is
  // searched here; buildSearch looks at the check box the next time it runs.
  const bool filter = !CheckBox_ShowAllPaymentMethods->isChecked();
  Label_PaymentMethods->setVisible(filter);
  JvCheckedComboBox_PaymentMethods->setVisible(filter);
}

void TFrame_InvoicesList::ToolButton_ResetListClick() { loadFilterLists(); }

// Does not call buildSearch, so filters changed since the last search are not picked up:
// invoicesSearch stays as it was last built.
void TFrame_InvoicesList::ToolButton_RefreshListClick() { loadInvoices(true); }
