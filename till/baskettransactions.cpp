// The right half of the Checkout section: the payment transactions taken at the till, chosen on
// the filter pages By Day, Advanced and Number, listed from sp_checkout_transactionsList with
// their takings per payment method, and the tools that take a payment without a sale, edit,
// delete, reprint and export them.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "till/basket.h"
#include "till/receipt.h"
#include "till/transactionedit.h"
#include "till/transactionrecords.h"
#include "till/transactionsbrowser.h"
#include "ui/checkedcombobox.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/themes.h"
#include "ui/validate.h"
#include "values/csvfile.h"
#include "values/currencytext.h"

namespace {

// One opener is shared by all frames. As a static inside the function it exists from the first
// call, so the opener can be set before a basket has been created.
TFrame_Basket::DailySummaryOpener& dailySummaryOpener() {
  static TFrame_Basket::DailySummaryOpener opener;
  return opener;
}

// Fills both the By Day combo and the ticked list on Advanced, so the two offer the same sites in
// the same order.
const char* const kSiteLocationsQuery =
    "select * from ItemLocations where system=0 and disabled=0 order by LocationName";

// "dd/mm/yy hh:nn" without going through a formatter for each of many lines.
std::string listTime(DateTime when) {
  // 7 March 2024 at 09:05 becomes "07/03/24 09:05". That is 14 characters, well inside the buffer,
  // and snprintf would cut a longer text instead of writing past the end.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
  when.decode(year, month, day, hour, minute, second, msec);
  char text[24];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d", day, month, year % 100, hour, minute);
  return text;
}

// The ids of the ticked lines, in list order.
std::vector<int32_t> checkedIds(const JvCheckedComboBoxData& data, const TCheckedComboBox& combo) {
  // Line i of the combo is taken to be entry i of data, so both must come from the same load, with
  // no extra line put in front of the combo. The loop stops at the shorter of the two.
  std::vector<int32_t> ids;
  for (int i = 0; i < data.count() && i < combo.count(); ++i)
    if (combo.isChecked(i)) ids.push_back(data.getId(i));
  return ids;
}

// Lets the Advanced search refuse a list without a tick before any query is built.
bool anyChecked(const TCheckedComboBox& combo) {
  for (int i = 0; i < combo.count(); ++i)
    if (combo.isChecked(i)) return true;
  return false;
}

// The desktop theme's icon is preferred; the style's standard icon is used where the theme has
// none by that name.
QIcon toolIcon(QWidget* owner, const char* themeName, QStyle::StandardPixmap fallback) {
  return QIcon::fromTheme(themeName, standardStyleIcon(owner, fallback));
}

}  // namespace

// The opener may arrive before or after the basket. With no basket yet it is just stored; with
// one, its Print Summary button is brought up to date at once.
void TFrame_Basket::setDailySummaryOpener(DailySummaryOpener opener) {
  dailySummaryOpener() = std::move(opener);
  if (TFrame_Basket* basket = mainWindowBasket()) basket->enableTransactionTools();
}

// Returns a copy, so a caller that keeps it does not see a later setDailySummaryOpener.
TFrame_Basket::DailySummaryOpener TFrame_Basket::getDailySummaryOpener() { return dailySummaryOpener(); }

// ---- the panel -----------------------------------------------------------------------------

void TFrame_Basket::buildTransactionsPanel() {
  // Creates the widgets first and connects their signals last. Adding the first tab already emits
  // currentChanged, which would otherwise start a query before the list and the totals exist. The
  // location, method and contact type lists stay empty here; resetTransactionFilters fills them.
  Panel_Transactions = makeControl<QFrame>(this, "Panel_Transactions");
  auto* layout = new QVBoxLayout(Panel_Transactions);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);

  Panel_TransactionsTitlebar = makeControl<QLabel>(Panel_Transactions, "Panel_TransactionsTitlebar",
                                                   "Payment Transactions");
  // Without this the label would not paint the Window colour set below, and the white caption
  // would stand on the panel's own background.
  Panel_TransactionsTitlebar->setAutoFillBackground(true);
  Panel_TransactionsTitlebar->setContentsMargins(6, 3, 6, 3);
  QPalette titlePalette = Panel_TransactionsTitlebar->palette();
  titlePalette.setColor(QPalette::Window, QColor(1, 24, 2));
  titlePalette.setColor(QPalette::WindowText, Qt::white);
  Panel_TransactionsTitlebar->setPalette(titlePalette);
  QFont titleFont = Panel_TransactionsTitlebar->font();
  titleFont.setBold(true);
  Panel_TransactionsTitlebar->setFont(titleFont);
  layout->addWidget(Panel_TransactionsTitlebar);

  ToolBar_Transactions = makeControl<QToolBar>(Panel_Transactions, "ToolBar_Transactions");
  ToolBar_Transactions->setIconSize(QSize(32, 32));
  ToolBar_Transactions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Buttons join the toolbar in the order of these calls. The fallback icon is given twice: once
  // to makeToolButton, and once to toolIcon, whose result replaces it when the theme has a better
  // one.
  auto tool = [this](const char* name, const char* hint, const char* iconName, QStyle::StandardPixmap fallback) {
    QToolButton* b = makeToolButton(ToolBar_Transactions, this, name, "", hint, fallback);
    b->setIcon(toolIcon(this, iconName, fallback));
    b->setIconSize(QSize(32, 32));
    return b;
  };
  ToolButton_NewTransaction = tool("ToolButton_NewTransaction", "New Payment Transaction  (without sale)",
                                   "document-new", QStyle::SP_FileIcon);
  ToolButton_EditTransaction =
      tool("ToolButton_EditTransaction", "Edit Payment Transaction", "document-properties",
           QStyle::SP_FileDialogDetailedView);
  ToolButton_PrintReceipt = tool("ToolButton_PrintReceipt", "Print Payment Transaction Receipt", "document-print",
                                 QStyle::SP_FileDialogContentsView);
  ToolButton_DeleteTransaction =
      tool("ToolButton_DeleteTransaction", "Delete Payment Transaction", "edit-delete", QStyle::SP_TrashIcon);
  ToolBar_Transactions->addSeparator();
  ToolButton_RefreshTransactionsList =
      tool("ToolButton_RefreshTransactionsList", "Refresh List", "view-refresh", QStyle::SP_BrowserReload);
  ToolButton_ResetTransactionsList =
      tool("ToolButton_ResetTransactionsList", "Reset List", "edit-clear", QStyle::SP_DialogResetButton);
  // Made by hand because it shows words instead of an icon. enableTransactionTools decides whether
  // it can be pressed.
  ToolButton_PrintSummary = makeControl<QToolButton>(this, "ToolButton_PrintSummary");
  ToolButton_PrintSummary->setText("Print Summary");
  ToolButton_PrintSummary->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolBar_Transactions->addWidget(ToolButton_PrintSummary);
  ToolButton_ExportCSV =
      tool("ToolButton_ExportCSV", "Export to Excel CSV", "document-save-as", QStyle::SP_DialogSaveButton);
  layout->addWidget(ToolBar_Transactions);

  RzPageControl_TransactionsFilters = makeControl<QTabWidget>(Panel_Transactions, "RzPageControl_TransactionsFilters");
  TabSheet_TransactionsByDay = makeControl<QWidget>(RzPageControl_TransactionsFilters, "TabSheet_TransactionsByDay");
  TabSheet_TransactionsAdvanced =
      makeControl<QWidget>(RzPageControl_TransactionsFilters, "TabSheet_TransactionsAdvanced");
  TabSheet_TransactionsNumber = makeControl<QWidget>(RzPageControl_TransactionsFilters, "TabSheet_TransactionsNumber");
  // By Day has to stay the first tab, since resetTransactionFilters selects it by index 0. The
  // other code compares the page widgets themselves and does not depend on the order.
  RzPageControl_TransactionsFilters->addTab(TabSheet_TransactionsByDay, "By Day");
  RzPageControl_TransactionsFilters->addTab(TabSheet_TransactionsAdvanced, "Advanced");
  RzPageControl_TransactionsFilters->addTab(TabSheet_TransactionsNumber, "Number");

  // By Day: the calendar, and the site beside it.
  auto* byDay = new QHBoxLayout(TabSheet_TransactionsByDay);
  MonthCalendar_DayDate = makeControl<QCalendarWidget>(TabSheet_TransactionsByDay, "MonthCalendar_DayDate");
  MonthCalendar_DayDate->setGridVisible(false);
  MonthCalendar_DayDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  MonthCalendar_DayDate->setFirstDayOfWeek(Qt::Monday);
  byDay->addWidget(MonthCalendar_DayDate);
  auto* dayColumn = new QVBoxLayout;
  Label_DayLocation = makeControl<QLabel>(TabSheet_TransactionsByDay, "Label_DayLocation", "Location");
  ComboBox_DayLocation = makeControl<QComboBox>(TabSheet_TransactionsByDay, "ComboBox_DayLocation");
  ComboBox_DayLocation->setMinimumContentsLength(12);
  // The width comes from the minimum length above and not from the longest entry, so a long
  // location name cannot push the panel wider.
  ComboBox_DayLocation->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Label_DayLocation->setBuddy(ComboBox_DayLocation);
  dayColumn->addWidget(Label_DayLocation);
  dayColumn->addWidget(ComboBox_DayLocation);
  dayColumn->addStretch(1);
  byDay->addLayout(dayColumn, 1);

  // Advanced: the date range and the three lists.
  auto* advanced = new QGridLayout(TabSheet_TransactionsAdvanced);
  Label_AdvancedDateRange = makeControl<QLabel>(TabSheet_TransactionsAdvanced, "Label_AdvancedDateRange", "Date Range");
  DateTimePicker_AdvancedStartDate =
      makeControl<QDateEdit>(TabSheet_TransactionsAdvanced, "DateTimePicker_AdvancedStartDate");
  Label_AdvancedDateTo = makeControl<QLabel>(TabSheet_TransactionsAdvanced, "Label_AdvancedDateTo", "to");
  DateTimePicker_AdvancedEndDate = makeControl<QDateEdit>(TabSheet_TransactionsAdvanced, "DateTimePicker_AdvancedEndDate");
  for (QDateEdit* picker : {DateTimePicker_AdvancedStartDate, DateTimePicker_AdvancedEndDate}) {
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("dd/MM/yyyy");
  }
  auto* range = new QHBoxLayout;
  range->addWidget(DateTimePicker_AdvancedStartDate);
  range->addWidget(Label_AdvancedDateTo);
  range->addWidget(DateTimePicker_AdvancedEndDate);
  range->addStretch(1);
  advanced->addWidget(Label_AdvancedDateRange, 0, 0);
  advanced->addLayout(range, 0, 1);
  // Adds one labelled row of ticks to the grid and returns both widgets, so that std::tie can
  // store them in their two members in one step. Row 0 holds the date range and row 4 the search
  // button, which leaves rows 1 to 3 for these calls.
  auto checked = [this, advanced](int row, const char* labelName, const char* caption, const char* name) {
    auto* label = makeControl<QLabel>(TabSheet_TransactionsAdvanced, labelName, caption);
    auto* combo = makeControl<TCheckedComboBox>(TabSheet_TransactionsAdvanced, name);
    combo->setMinimumContentsLength(16);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(combo);
    advanced->addWidget(label, row, 0);
    advanced->addWidget(combo, row, 1);
    return std::pair{label, combo};
  };
  std::tie(Label_AdvancedLocations, JvCheckedComboBox_AdvancedLocations) =
      checked(1, "Label_AdvancedLocations", "Locations", "JvCheckedComboBox_AdvancedLocations");
  std::tie(Label_AdvancedPaymentMethods, JvCheckedComboBox_AdvancedPaymentMethods) =
      checked(2, "Label_AdvancedPaymentMethods", "Include Methods:", "JvCheckedComboBox_AdvancedPaymentMethods");
  std::tie(Label_AdvancedContactTypes, JvCheckedComboBox_AdvancedContactTypes) =
      checked(3, "Label_AdvancedContactTypes", "Contact Types", "JvCheckedComboBox_AdvancedContactTypes");
  Button_AdvancedSearch = makeControl<QPushButton>(TabSheet_TransactionsAdvanced, "Button_AdvancedSearch", "Search");
  advanced->addWidget(Button_AdvancedSearch, 4, 1, Qt::AlignLeft);
  // The empty row 5 takes the spare height, which keeps the controls together at the top of the
  // page.
  advanced->setRowStretch(5, 1);
  advanced->setColumnStretch(1, 1);

  // Number.
  auto* number = new QGridLayout(TabSheet_TransactionsNumber);
  Label_TransactionNumber =
      makeControl<QLabel>(TabSheet_TransactionsNumber, "Label_TransactionNumber", "Transaction Number");
  Edit_TransactionNumber = makeControl<QLineEdit>(TabSheet_TransactionsNumber, "Edit_TransactionNumber");
  Label_TransactionNumber->setBuddy(Edit_TransactionNumber);
  Button_FindTransactionNumber =
      makeControl<QPushButton>(TabSheet_TransactionsNumber, "Button_FindTransactionNumber", "Find Transaction");
  number->addWidget(Label_TransactionNumber, 0, 0);
  number->addWidget(Edit_TransactionNumber, 1, 0);
  number->addWidget(Button_FindTransactionNumber, 1, 1);
  number->setRowStretch(2, 1);
  number->setColumnStretch(2, 1);
  // Sends the edit's key presses through eventFilter before the edit handles them, so that Enter
  // can start the search and unwanted characters can be dropped.
  Edit_TransactionNumber->installEventFilter(this);
  layout->addWidget(RzPageControl_TransactionsFilters);

  // The list stretches down to the totals, which stand just above the grand total.
  RzListView_TransactionsList = makeControl<RecordListView>(Panel_Transactions, "RzListView_TransactionsList");
  // These five columns must match the addCell calls in loadPaymentTransactions, in number and
  // order, as well as the 5 reserved for the rows there.
  RzListView_TransactionsList->setColumns({"Time", "Amount", "Location", "Methods", "Contact Type"});
  installGridLineDelegate(RzListView_TransactionsList);
  RzListView_TransactionsList->setMinimumHeight(90);
  layout->addWidget(RzListView_TransactionsList, 1);

  RzListView_TransactionsTotals = makeControl<QTreeWidget>(Panel_Transactions, "RzListView_TransactionsTotals");
  RzListView_TransactionsTotals->setHeaderLabels({"Method", "In", "Out", "Total"});
  setReportListStyle(RzListView_TransactionsTotals);
  RzListView_TransactionsTotals->setUniformRowHeights(true);
  // The totals are only for reading, so neither their lines nor their headers react to clicks.
  RzListView_TransactionsTotals->setSelectionMode(QAbstractItemView::NoSelection);
  RzListView_TransactionsTotals->header()->setSectionsClickable(false);
  installGridLineDelegate(RzListView_TransactionsTotals);
  RzListView_TransactionsTotals->setFixedHeight(100);
  layout->addWidget(RzListView_TransactionsTotals);

  Label_TransactionsGrandTotal = makeControl<QLabel>(Panel_Transactions, "Label_TransactionsGrandTotal");
  QFont totalFont = Label_TransactionsGrandTotal->font();
  totalFont.setPixelSize(19);
  Label_TransactionsGrandTotal->setFont(totalFont);
  layout->addWidget(Label_TransactionsGrandTotal);

  // One dialog, owned by the frame, serves each export, so its settings are made once here.
  SaveDialog_ExportCSV = makeControl<QFileDialog>(this, "SaveDialog_ExportCSV");
  SaveDialog_ExportCSV->setWindowTitle("Export List to CSV");
  SaveDialog_ExportCSV->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog_ExportCSV->setNameFilters({"CSV Files (*.csv)", "All Files (*.*)"});
  // A name typed without an extension gets this one: "june" is saved as "june.csv".
  SaveDialog_ExportCSV->setDefaultSuffix("csv");
  // Writing over a chosen file is what the operator asked for; the working folder stays.
  SaveDialog_ExportCSV->setOption(QFileDialog::DontConfirmOverwrite, true);
  SaveDialog_ExportCSV->setOption(QFileDialog::DontUseNativeDialog, true);

  connect(ToolButton_NewTransaction, &QToolButton::clicked, this, [this] { newPaymentTransaction(); });
  connect(ToolButton_EditTransaction, &QToolButton::clicked, this, [this] { editSelectedTransaction(); });
  connect(ToolButton_PrintReceipt, &QToolButton::clicked, this, [this] { printSelectedTransactionReceipt(); });
  connect(ToolButton_DeleteTransaction, &QToolButton::clicked, this, [this] { deleteSelectedTransaction(); });
  // Refresh runs the query built last and does not read the filters again. Ticks or dates changed
  // on Advanced take effect when a new query is built, for example by Search.
  connect(ToolButton_RefreshTransactionsList, &QToolButton::clicked, this, [this] { loadPaymentTransactions(true); });
  connect(ToolButton_ResetTransactionsList, &QToolButton::clicked, this, [this] { resetTransactionFilters(); });
  connect(ToolButton_PrintSummary, &QToolButton::clicked, this, [this] { printDailySummary(); });
  connect(ToolButton_ExportCSV, &QToolButton::clicked, this, [this] { exportTransactionsList(); });
  connect(RzListView_TransactionsList, &QAbstractItemView::doubleClicked, this,
          [this] { RzListView_TransactionsDblClick(); });
  connect(MonthCalendar_DayDate, &QCalendarWidget::selectionChanged, this, [this] {
    dayChangedByClick_ = true;
    MonthCalendar_DayDateClick();
  });
  connect(MonthCalendar_DayDate, &QCalendarWidget::clicked, this, [this] {
    // A click on another day has loaded it through the change of day already.
    if (dayChangedByClick_) {
      dayChangedByClick_ = false;
      return;
    }
    MonthCalendar_DayDateClick();
  });
  // currentIndexChanged also fires when code sets the index, which is why resetTransactionFilters
  // and showTransactionsForDay block the combo's signals while they change it.
  connect(ComboBox_DayLocation, &QComboBox::currentIndexChanged, this, [this] { ComboBox_DayLocationChange(); });
  connect(RzPageControl_TransactionsFilters, &QTabWidget::currentChanged, this,
          [this] { RzPageControl_TransactionsFiltersChange(); });
  connect(Button_AdvancedSearch, &QPushButton::clicked, this, [this] { Button_AdvancedSearchClick(); });
  connect(Button_FindTransactionNumber, &QPushButton::clicked, this, [this] { Button_FindTransactionNumberClick(); });
}

// The button is tested for null because setDailySummaryOpener can get here before the panel has
// been built. Without an opener there is nothing to show, so the button is disabled.
void TFrame_Basket::enableTransactionTools() {
  if (ToolButton_PrintSummary) ToolButton_PrintSummary->setEnabled(static_cast<bool>(dailySummaryOpener()));
}

// Returning true swallows the key, so the edit never receives it. Keys for which keyEventChar
// gives 0 go on to the edit as usual, as do other events and other widgets.
bool TFrame_Basket::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit_TransactionNumber && event->type() == QEvent::KeyPress) {
    const char key = keyEventChar(static_cast<QKeyEvent*>(event));
    if (key != 0 && Edit_TransactionNumberKeyPress(key)) return true;
  }
  return QFrame::eventFilter(watched, event);
}

// Set again on each paint, so that a change of theme shows at the next repaint without a separate
// notification.
void TFrame_Basket::paintEvent(QPaintEvent* event) {
  // Grid lines with a light theme only, as the other lists draw them.
  const bool lines = !themes::isCurrentThemeDark();
  setListGridLines(RzListView_TransactionsList, lines);
  setListGridLines(RzListView_TransactionsTotals, lines);
  QFrame::paintEvent(event);
}

// ---- filters and the query -----------------------------------------------------------------

void TFrame_Basket::resetTransactionFilters() {
  // Puts the filters back to today, the current location and everything ticked, on the By Day
  // page, and reads the lists afresh from the database. The signals of the day, the location and
  // the page are blocked meanwhile, so the list is loaded once at the end and not once for each
  // change.
  const QDate today = QDate::currentDate();
  {
    // The blocker lasts to the end of its braces, after which the calendar reacts to the operator
    // again.
    const QSignalBlocker calendar(MonthCalendar_DayDate);
    MonthCalendar_DayDate->setSelectedDate(today);
  }
  // The two date fields need no blocker, as no handler is connected to them: their values are read
  // when a query is built.
  DateTimePicker_AdvancedStartDate->setDate(today);
  DateTimePicker_AdvancedEndDate->setDate(today);

  {
    const QSignalBlocker combo(ComboBox_DayLocation);
    // The field names and the query have to be in place before the load that uses them.
    dayLocations.setIdFieldName("LocationId");
    dayLocations.setTextFieldName("LocationName");
    dayLocations.setQuery(kSiteLocationsQuery);
    dayLocations.loadFromQuery(mainDatabase(), true, *ComboBox_DayLocation, false);
    // A negative index would leave the combo without a choice, which buildTransactionsQuery treats
    // as no location filter.
    ComboBox_DayLocation->setCurrentIndex(dayLocations.indexOfId(getCurrentLocationId()));
  }
  advancedLocations.setIdFieldName("LocationId");
  advancedLocations.setTextFieldName("LocationName");
  advancedLocations.setQuery(kSiteLocationsQuery);
  // This list has a second use: loadPaymentTransactions takes the names for its Location column
  // from it. It therefore has to be loaded before the list of transactions is.
  advancedLocations.loadFromQueryWithoutAllEntry(mainDatabase(), *JvCheckedComboBox_AdvancedLocations);
  // Ticks are set after the load, when the lines exist, so that a search straight after a reset
  // covers each listed location.
  JvCheckedComboBox_AdvancedLocations->setAllChecked(true);

  // Serves the filter only. The totals below the list take their methods from remoteOptions
  // instead.
  advancedPaymentMethods.setIdFieldName("PaymentMethodId");
  advancedPaymentMethods.setTextFieldName("PaymentMethodName");
  advancedPaymentMethods.setQuery("select * from PaymentMethods where system=0 and disabled=0 order by PaymentMethodName");
  advancedPaymentMethods.loadFromQueryWithoutAllEntry(mainDatabase(), *JvCheckedComboBox_AdvancedPaymentMethods);
  JvCheckedComboBox_AdvancedPaymentMethods->setAllChecked(true);

  advancedContactTypes.setIdFieldName("ContactTypeId");
  advancedContactTypes.setTextFieldName("ContactTypeName");
  advancedContactTypes.setQuery("EXEC sp_ContactTypes_selectContactTypeNames");
  advancedContactTypes.loadFromQueryWithoutAllEntry(mainDatabase(), *JvCheckedComboBox_AdvancedContactTypes);
  JvCheckedComboBox_AdvancedContactTypes->setAllChecked(true);

  {
    // Leaving another page would otherwise run RzPageControl_TransactionsFiltersChange and load
    // the list an extra time.
    const QSignalBlocker pages(RzPageControl_TransactionsFilters);
    RzPageControl_TransactionsFilters->setCurrentIndex(0);
  }
  // Has to follow the changes above, because it reads the page, the day and the location from the
  // widgets.
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

void TFrame_Basket::buildTransactionsQuery() {
  // Turns the visible filter page into the parameters of the procedure and keeps the result in
  // transactionsQuery. Nothing is run here: callers follow with loadPaymentTransactions, and a
  // later refresh uses the same query again.
  transactionsQuery.setProcedure("sp_checkout_transactionsList");
  transactionsQueryValid = true;
  QWidget* page = RzPageControl_TransactionsFilters->currentWidget();
  if (page == TabSheet_TransactionsByDay) {
    // By Day sends a start date alone; an end date is sent from Advanced only.
    transactionsQuery.addDate("startDate", DateTime::fromQDate(MonthCalendar_DayDate->selectedDate()));
    const int index = ComboBox_DayLocation->currentIndex();
    // The index is -1 when nothing is chosen, so it is checked before it is used. An id of -1
    // means no particular location, and then the locationId parameter is left out altogether.
    const int id = index < 0 || index >= dayLocations.count() ? -1 : dayLocations.getId(index);
    if (id != -1) transactionsQuery.addInteger("locationId", id);
  } else if (page == TabSheet_TransactionsAdvanced) {
    transactionsQuery.addDate("startDate", DateTime::fromQDate(DateTimePicker_AdvancedStartDate->date()));
    transactionsQuery.addDate("endDate", DateTime::fromQDate(DateTimePicker_AdvancedEndDate->date()));
    // The ids of the ticked lines are sent even when all are ticked, so a full selection is a full
    // list of ids and not a missing parameter.
    transactionsQuery.addIntegerList("locationIdsList",
                                     checkedIds(advancedLocations, *JvCheckedComboBox_AdvancedLocations));
    transactionsQuery.addIntegerList("paymentMethodIdsList",
                                     checkedIds(advancedPaymentMethods, *JvCheckedComboBox_AdvancedPaymentMethods));
    transactionsQuery.addIntegerList("contactTypeIdsList",
                                     checkedIds(advancedContactTypes, *JvCheckedComboBox_AdvancedContactTypes));
  } else {
    // The number goes to the procedure as text, just as it was typed.
    const std::string typed = fromQ(Edit_TransactionNumber->text());
    if (!typed.empty()) {
      transactionsQuery.addString("transactionNumber", typed);
    } else {
      // With no number there is nothing to look for. The flag makes loadPaymentTransactions skip
      // the database and show an empty list, which is what the operator sees on opening the Number
      // page with the field empty.
      transactionsQueryValid = false;
      transactionsQuery.addInteger("transactionNumber", -1);
    }
  }
}

// ---- the list ------------------------------------------------------------------------------

void TFrame_Basket::clearTransactionsList() {
  // The two are cleared together because each row's payload is an index into transactionEntries.
  // Emptying one alone would leave rows without their entries.
  RzListView_TransactionsList->clear();
  transactionEntries.clear();
}

void TFrame_Basket::loadPaymentTransactions(bool keepState) {
  // Runs the stored query and rebuilds the list, the totals per method, the grand total and the
  // count in the title. A query that is skipped or fails ends in an empty list and zero totals,
  // not in the old figures. The takings have one slot for each payment method, in the order of
  // remoteOptions.paymentMethods.
  const size_t methods = static_cast<size_t>(getPaymentMethodCount());
  TransactionTakings takings(methods);

  // The state has to be saved before the rows are cleared and restored once the new ones are in.
  // keepState is for reloading the same query; after a change of filter the callers pass false.
  ListViewState state(RzListView_TransactionsList);
  if (keepState) state.save();

  DataSet ds;
  // The && keeps an invalid query from reaching the database at all.
  const bool ran = transactionsQueryValid && mainDatabase().RunSelectQuery(ds, transactionsQuery.getText());

  // Done after the query, so the old rows stay in place while it runs, and done whether or not it
  // succeeded.
  clearTransactionsList();
  RzListView_TransactionsList->setUpdatesEnabled(false);
  RecordListRows rows;
  if (ran) {
    const QColor normal = RzListView_TransactionsList->palette().color(QPalette::Text);
    const QColor red(255, 0, 0);
    // Columns are looked up by name once, not for each record. A negative index means that the
    // result lacks the column; the reads below then fall back to an id of -1, a blank text, a zero
    // amount or a default time.
    const int cTransId = ds.findField("TransId"), cTransDate = ds.findField("TransDate"),
              cTransTotal = ds.findField("TransTotal"), cLocation = ds.findField("LocationID"),
              cNames = ds.findField("PaymentMethodNames"), cContactType = ds.findField("ContactTypeName"),
              cIds = ds.findField("PaymentMethodIDs"), cAmounts = ds.findField("PaymentMethodAmounts"),
              cDiffers = ds.findField("InvoiceDateDiffers");
    auto text = [&ds](int column) { return column < 0 ? std::string() : ds.field(column).asString(); };
    const size_t count = static_cast<size_t>(ds.recordCount());
    rows.reserve(count, 5);
    transactionEntries.reserve(count);
    for (; !ds.eof(); ds.next()) {
      transactionsListViewEntryData_t entry;
      // An id of -1 is what the edit, delete and print tools take for no selection, so a record
      // without an id cannot be acted on.
      entry.transId = cTransId < 0 ? -1 : ds.field(cTransId).asInteger();
      const bool differs = cDiffers >= 0 && ds.field(cDiffers).asInteger() == 1;
      entry.textColour = differs ? red : normal;

      // The payload is the index this entry will have after the push_back at the end of the pass:
      // 0 for the first record, 1 for the second. addRow and push_back must stay paired, with
      // nothing skipping one of them between, or rows would lead to the wrong transaction.
      rows.addRow(entry.transId, static_cast<std::int64_t>(transactionEntries.size()));
      rows.addCell(listTime(cTransDate < 0 ? DateTime() : ds.field(cTransDate).asDateTime()));
      rows.addCell(formatCurrency(cTransTotal < 0 ? Currency() : ds.field(cTransTotal).asCurrency(), true));
      // The name comes from the filter's own list, which leaves out system and disabled locations.
      // A transaction taken at one of those is still listed, with a blank Location cell.
      const int location = cLocation < 0 ? -1 : advancedLocations.indexOfId(ds.field(cLocation).asInteger());
      rows.addCell(location < 0 ? std::string() : advancedLocations.getText(location));
      rows.addCell(text(cNames));
      rows.addCell(text(cContactType));
      // Normal lines keep the list's own colour, so that they follow a change of theme.
      if (differs) rows.setTextColour(red);

      // The totals are summed from the very records that fill the list, so they cover the same
      // filter and need no second query.
      takings.add(text(cIds), text(cAmounts));
      transactionEntries.push_back(entry);
    }
  }
  ds.close();
  // rows is moved from here and must not be used afterwards.
  RzListView_TransactionsList->setRows(std::move(rows));
  autoSizeListViewColumns(RzListView_TransactionsList, 1.0f, -1);
  RzListView_TransactionsList->setUpdatesEnabled(true);
  if (keepState) state.restore();

  // The takings per method: a method without any has no line.
  Currency grandTotal;
  RzListView_TransactionsTotals->setUpdatesEnabled(false);
  RzListView_TransactionsTotals->clear();
  QList<QTreeWidgetItem*> totals;
  for (size_t i = 0; i < methods; ++i) {
    // A method is left out only when both sides are zero. One with 50 taken and 50 refunded still
    // gets its line, although the two may cancel out.
    if (takings.paid[i] == Currency() && takings.refunded[i] == Currency()) continue;
    auto* line = new QTreeWidgetItem;
    line->setText(0, toQ(remoteOptions.paymentMethods[i].PaymentMethodName));
    line->setText(1, toQ(formatCurrencyOrBlank(takings.paid[i], true)));
    line->setText(2, toQ(formatCurrencyOrBlank(takings.refunded[i], true)));
    line->setText(3, toQ(formatCurrencyOrBlank(takings.net[i], true)));
    totals.push_back(line);
    // Adds the net figures of the lines shown: nets of 100 and 50 make a grand total of 150.
    grandTotal += takings.net[i];
  }
  // The tree takes ownership of the items made above, and its clear() at the next load deletes
  // them.
  RzListView_TransactionsTotals->addTopLevelItems(totals);
  RzListView_TransactionsTotals->setUpdatesEnabled(true);

  Label_TransactionsGrandTotal->setText(toQ("Total Taken: " + formatCurrency(grandTotal, true)));
  Panel_TransactionsTitlebar->setText(toQ("Payment Transactions (" + std::to_string(transactionEntries.size()) + ")"));
}

int TFrame_Basket::getTransactionIdAt(int row) const {
  // Goes from the row to its payload and from there to the entry, instead of using the row as the
  // index, so the result does not depend on the order in which the rows stand. A row or payload
  // out of range gives -1.
  if (row < 0 || row >= RzListView_TransactionsList->rowCount()) return -1;
  const std::int64_t entry = RzListView_TransactionsList->payload(row);
  if (entry < 0 || entry >= static_cast<std::int64_t>(transactionEntries.size())) return -1;
  return transactionEntries[static_cast<size_t>(entry)].transId;
}

int TFrame_Basket::getSelectedTransactionId() const {
  // With several rows selected, the first one reported counts. With none the result is -1, which
  // each caller must check before using it.
  const std::vector<int> selected = RzListView_TransactionsList->selectedRows();
  return selected.empty() ? -1 : getTransactionIdAt(selected.front());
}

void TFrame_Basket::showTransactionsForDay(DateTime day, int locationId) {
  {
    // Moves the filters to the given day and location from code. Each widget is blocked while it
    // is set, since its handler would load the list for a half-changed filter; the one load comes
    // at the end.
    const QSignalBlocker pages(RzPageControl_TransactionsFilters);
    RzPageControl_TransactionsFilters->setCurrentWidget(TabSheet_TransactionsByDay);
  }
  {
    const QSignalBlocker calendar(MonthCalendar_DayDate);
    MonthCalendar_DayDate->setSelectedDate(day.toQDate());
  }
  {
    const QSignalBlocker combo(ComboBox_DayLocation);
    // As after a reset, a negative index leaves no choice in the combo, and the day is then listed
    // without a location filter.
    ComboBox_DayLocation->setCurrentIndex(dayLocations.indexOfId(locationId));
  }
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

// ---- filter events -------------------------------------------------------------------------

void TFrame_Basket::MonthCalendar_DayDateClick() {
  // A new day gives a different set of transactions, so the old selection and position are not
  // kept.
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

void TFrame_Basket::ComboBox_DayLocationChange() {
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

void TFrame_Basket::RzPageControl_TransactionsFiltersChange() {
  // Changing the page loads the list at once from what that page holds, so Advanced shows the
  // result of its present dates and ticks without a press of Search.
  buildTransactionsQuery();
  loadPaymentTransactions(false);
  // The operator can type the number straight away, without clicking the field first.
  if (RzPageControl_TransactionsFilters->currentWidget() == TabSheet_TransactionsNumber)
    Edit_TransactionNumber->setFocus();
}

void TFrame_Basket::Button_AdvancedSearchClick() {
  // The three lists are checked in turn and the first without a tick ends the search with its own
  // message. The query and the list then stay as they were.
  if (!anyChecked(*JvCheckedComboBox_AdvancedLocations)) {
    showEposMessage("Please select one or more locations", "No Locations Selected", MB_ICONERROR);
    return;
  }
  if (!anyChecked(*JvCheckedComboBox_AdvancedContactTypes)) {
    showEposMessage("Please select one or more contact types", "No Contact Types Selected", MB_ICONERROR);
    return;
  }
  if (!anyChecked(*JvCheckedComboBox_AdvancedPaymentMethods)) {
    showEposMessage("Please select one or more payment methods", "No Payment Methods Selected", MB_ICONERROR);
    return;
  }
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

void TFrame_Basket::Button_FindTransactionNumberClick() {
  // Without this check an empty field would make the query invalid and clear the list. As it is,
  // pressing Find or Enter by mistake leaves the list alone.
  if (Edit_TransactionNumber->text().isEmpty()) return;
  buildTransactionsQuery();
  loadPaymentTransactions(false);
}

bool TFrame_Basket::Edit_TransactionNumberKeyPress(char key) {
  // '\r' is the Enter key. It starts the search and is reported as handled, so the edit does not
  // see it.
  if (key == '\r') {
    Button_FindTransactionNumberClick();
    return true;
  }
  // True means that the key is to be dropped, hence the negation: keys accepted by
  // isNumericEntryKey go on to the edit.
  return !isNumericEntryKey(key);
}

// ---- the tools -----------------------------------------------------------------------------

void TFrame_Basket::newPaymentTransaction() {
  // Uses the address already chosen in the basket, if there is one; otherwise the operator is
  // asked for it before the editor opens.
  int addressId = Frame_AddressPicker1->getAddressId();
  if (addressId == remoteOptions.NoAddressId || addressId == -1) {
    // Disabled while the picker is open, so that the button cannot start a second transaction.
    ToolButton_NewTransaction->setEnabled(false);
    {
      // The inner braces end the picker's life before the editor is shown, so the chosen id has to
      // be copied out within them.
      TForm_AddressPicker picker(this);
      picker.initialise("Select Address/Contact for Transaction");
      showModal(picker);
      addressId = picker.getSelectedAddressId();
    }
    ToolButton_NewTransaction->setEnabled(true);
    // Leaving the picker without a choice does not call the transaction off: it goes on under
    // NoAddressId.
    if (addressId == -1) addressId = remoteOptions.NoAddressId;
  }
  TForm_TransactionEdit editor(this);
  editor.newForAddress(addressId);
  showModal(editor);
  // The list is read again only when something was saved, and the operator's place in it is kept.
  // The new transaction appears only if it matches the present filter.
  if (editor.wasSaved()) loadPaymentTransactions(true);
}

void TFrame_Basket::editTransaction(int transId) {
  // Takes an id and not a row, so it does not depend on what is selected. An editor closed without
  // saving leaves the list untouched.
  TForm_TransactionEdit editor(this);
  editor.editTransaction(transId);
  showModal(editor);
  if (editor.wasSaved()) loadPaymentTransactions(true);
}

void TFrame_Basket::editSelectedTransaction() {
  // With nothing selected this does nothing and shows no message, for the button and for a double
  // click alike.
  const int transId = getSelectedTransactionId();
  if (transId != -1) editTransaction(transId);
}

void TFrame_Basket::RzListView_TransactionsDblClick() { editSelectedTransaction(); }

void TFrame_Basket::deleteSelectedTransaction() {
  // The steps run from cheap to final: a selection, the operator's permission, the confirmation
  // and then the deletion. Any of the first three can end it with nothing changed.
  const int transId = getSelectedTransactionId();
  if (transId == -1) return;
  // Deleting a payment comes under the same permission as deleting an invoice.
  if (!currentOperator.checkAllowDeleteInvoices(true)) return;
  // Only an explicit Yes goes on; any other result of the box keeps the transaction.
  if (showMessageBox(this, "Confirm",
                     "Deleting this transaction will affect the payment status of associated invoices.  Are you sure "
                     "that you want to delete this transaction?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  // After a deletion the list is read again, which also brings the totals and the count up to
  // date. After a failure it is left as it is.
  if (transactions::deleteTransaction(transId))
    loadPaymentTransactions(true);
  else
    showEposMessage("The transaction could not be deleted", "Error Deleting Transaction", MB_ICONERROR);
}

void TFrame_Basket::printSelectedTransactionReceipt() {
  // Unlike editing and deleting, printing tells the operator when no transaction is selected.
  const int transId = getSelectedTransactionId();
  if (transId == -1) {
    showEposMessage("Cannot print receipt because no transaction is selected", "No Transaction Selected",
                    MB_ICONERROR);
    return;
  }
  transactions::printReceipt(transId, "", -1);
}

void TFrame_Basket::printDailySummary() {
  // The button is disabled without an opener, but calling an empty one would fail, so it is
  // checked here as well.
  if (!dailySummaryOpener()) return;
  // The location and the day come from the By Day page whichever page is visible, so a summary
  // asked for from Advanced ignores the date range there.
  const int index = ComboBox_DayLocation->currentIndex();
  int locationId = index < 0 || index >= dayLocations.count() ? -1 : dayLocations.getId(index);
  // The summary is for one location. When the combo names none in particular, the till's current
  // location stands in.
  if (locationId == -1) locationId = getCurrentLocationId();
  dailySummaryOpener()(this, locationId, DateTime::fromQDate(MonthCalendar_DayDate->selectedDate()));
}

void TFrame_Basket::exportTransactionsList() {
  // Permission is asked for first, so an operator without it never gets as far as choosing a file.
  if (!currentOperator.checkAllowExportData(true)) return;
  // Cancelling the dialog ends the export without a message.
  if (showModal(*SaveDialog_ExportCSV) != QDialog::Accepted || SaveDialog_ExportCSV->selectedFiles().isEmpty()) return;
  CSVFile csv;
  // The rows are taken from the list control and not from a new query, so the file follows what is
  // on the screen. On failure the reason comes from the CSVFile object, which must therefore
  // outlive the call.
  if (!csv.exportListView(fromQ(SaveDialog_ExportCSV->selectedFiles().front()), RzListView_TransactionsList,
                          localOptions.openCSV))
    showMessageBox(this, "", csv.getLastError(), MsgIcon::Error);
}
