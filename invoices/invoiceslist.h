#pragma once
// The Invoices section's frame, the invoices browser: the filter pages and the payment-method
// filter build one call of sp_invoices_selectInvoicesData (invoicessearch.cpp); a load runs it
// and fills the invoice list, the seven totals with their consistency checks, the payment-method
// totals and the payments pie.
//
//   frame.initialise();       // every log-in: columns, settings, filters, a search for today
//   frame.loadInvoices(true); // the tab shown, or "Refresh List": the last search again
//   frame.finalise();         // every log-out: the column choice kept, the list emptied
//
// The tool bar's invoice actions (invoiceslistactions.cpp) create, open, print and delete
// invoices and print or export the lists; the tab rule (RzPageControl_InvoicesListChange)
// enables them on the "Invoices" tab only, the export also on the four analysis lists. The
// analysis tabs (invoicesanalysis.cpp) read the last search again (daily totals), the lines of
// the listed invoices once per load (items, breakdown) and the payment-method totals.
#include <QColor>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "invoices/invoicesbreakdownlist.h"
#include "invoices/paymentssummary.h"
#include "ui/comboboxdata.h"
#include "ui/fieldlist.h"
#include "values/currency.h"
#include "values/sqlbuilders.h"
#include "values/utilities.h"

class QAction;
class QCalendarWidget;
class QChartView;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPieSeries;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class RecordListRows;
class RecordListView;
class TCheckedComboBox;
class TFrame_TopBar;
class ChartView;
class QLineSeries;

// One line of the invoice list: what drawing, printing and the invoice actions read.
struct invoicesListViewEntryData_t {
  int invoiceId = -1;
  int invoiceNumber = 0;
  std::string dateText;  // "dd/mm/yyyy hh:nn"
  std::string nameText;
  std::string postCodeText;
  std::string subTotalText;  // the three amounts with the currency sign
  std::string taxTotalText;
  std::string invoiceTotalText;
  QColor textColour;  // invalid: the list's own
};

// One line of the breakdown list: its entry in the breakdown and the sums the totals label adds.
struct breakdownCategoriesListViewEntryData_t {
  int entryIndex = -1;
  std::string name;
  Currency subTotal;
  Currency taxTotal;
  Currency total;
};

// One invoice line of the items list (the group headers have none).
struct invoicesItemsListViewEntryData_t {
  int itemId = -1;
  Currency subTotal;
  Currency taxTotal;
  Currency lineTotal;
};

class TFrame_InvoicesList : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame_InvoicesList(QWidget* parent = nullptr);
  ~TFrame_InvoicesList() override;

  // The list's field ids, kept in the per-computer settings: never renumber them.
  enum FieldId {
    kFieldNumber = 1,
    kFieldDateAndTime,
    kFieldName,
    kFieldAddress,
    kFieldPostCode,
    kFieldStatus,
    kFieldContactType,
    kFieldDiscNet,
    kFieldDiscGross,
    kFieldSubtotal,
    kFieldTaxTotal,
    kFieldInvoiceTotal,
    kFieldPaidTotal,
    kFieldUnpaidTotal,
    kFieldPaymentMethods,
    kFieldSite,
    kFieldReference,
    kFieldInvoiceIdent,
    kFieldItems
  };

  // ---- life cycle --------------------------------------------------------------------------
  void initialise();
  void finalise();

  // ---- the search (invoicessearch.cpp) -----------------------------------------------------
  // Rebuilds invoicesSearch (and dateRangeText) from the filter controls; runs nothing.
  void buildSearch();
  // Every filter back to its first state with its list read again, then a search for today.
  void loadFilterLists();
  std::string getDateRangeISOString() const { return dateRangeText; }
  void setSearchControlsEnabled(bool enabled);
  // A load that has run this long greys the search controls at its next caption; a shorter one
  // only holds back the input that would reach them during its captions' event runs.
  static constexpr int kGreySearchControlsAfterMs = 100;
  // The EXEC text of the last search built: the list and the daily totals run it.
  const std::string& getSearchText() const { return invoicesSearch.getText(); }

  // ---- the list ----------------------------------------------------------------------------
  // Runs the last search and fills the list, the totals, the payment-method totals and the pie;
  // keepSelection keeps the selected rows and the scroll position.
  void loadInvoices(bool keepSelection);
  // The invoice ids of the selected rows, top to bottom.
  std::vector<int> getSelectedInvoiceIds() const;
  // The first selected row's invoice id; -1 when none is selected.
  int getSelectedInvoiceId() const;
  // The invoice id of the row at that index (the list's present order); -1 for -1 or outside.
  int getInvoiceIdOfRow(int index) const;
  void applyListColumns();
  void clearInvoicesList();
  void refreshPaymentsPie();

  const std::vector<invoicesListViewEntryData_t>& getInvoiceRows() const { return invoiceRows; }
  const IntsList& getInvoiceIds() const { return invoiceIds; }
  const IntsList& getInvoiceNumbers() const { return invoiceNumbers; }
  const std::vector<int>& getUniqueAddressIds() const { return uniqueAddressIds; }
  const PaymentsSummary& getPaymentsSummary() const { return paymentsSummary; }
  const FieldList& getFieldList() const { return fieldList; }
  bool isLoading() const { return loading_; }

  // A tool button whose action works: the tab rule enables it on the "Invoices" tab (and the
  // export button on the four list tabs). "Refresh List" and "Reset List" are in service.
  void setToolButtonInService(QAction* button, bool inService);

  // The analysis tabs' flags: every load of the list clears both.
  bool breakdownLoaded = false;
  bool itemsLoaded = false;

  // ---- the invoice actions (invoiceslistactions.cpp) ---------------------------------------
  void newInvoice();
  void editSelectedInvoice();
  // In one transaction, in list order; the list is reloaded keeping its selection.
  void deleteSelectedInvoices();
  void printSelectedInvoices();
  void printList();
  // The list of the active tab; the graph tabs export nothing.
  void exportActiveList();

  // ---- the analysis tabs (invoicesanalysis.cpp) --------------------------------------------
  void updateItemsSelectionTotals();
  void updateBreakdownSelectionTotals();
  void clearBreakdownList();
  void clearItemsList();
  // Each fill as its tab's showing runs it.
  void fillDailyTotalsList();
  void fillDailyTotalsGraph();
  void fillItemsList();
  void fillBreakdown();
  void fillPaymentMethodsList();
  void fillPaymentMethodsGraph();
  void openSelectedItem();
  void openSelectedBreakdownEntry();
  const InvoicesBreakdownList& getBreakdownList() const { return breakdownList; }
  const std::vector<breakdownCategoriesListViewEntryData_t>& getBreakdownRows() const { return breakdownRows; }
  const std::vector<invoicesItemsListViewEntryData_t>& getItemRows() const { return itemRows; }

  // ---- event handlers ----------------------------------------------------------------------
  void MonthCalendar_InvoiceDateClick();
  void ComboBox_DayLocationClick();
  void Button_Advanced_SearchClick();
  void Button_FindInvoiceNumberClick();
  void Button1Click();
  void CheckBox_ShowAllPaymentMethodsClick();
  void ToolButton_RefreshListClick();
  void ToolButton_ResetListClick();
  void RzPageControl_InvoicesListChange();
  void ListView_PaymentMethodsSummaryClick(QTreeWidgetItem* item);
  void CheckBox_showPaymentsPieClick();
  void CheckBox_SortPaymentsPieDescClick();
  void CheckBox_ShowPaymentsPieLegendClick();
  void TrackBar_PaymentsPie3DPercentageChange();
  void Button2Click();

  // ---- controls ----------------------------------------------------------------------------
  TFrame_TopBar* Frame_TopBar_Invoices = nullptr;
  QToolBar* ToolBar_Top = nullptr;
  QAction* ToolButton_NewInvoice = nullptr;
  QAction* ToolButton_EditInvoice = nullptr;
  QAction* ToolButton_SelectAll = nullptr;
  QAction* ToolButton_PrintInvoice = nullptr;
  QAction* ToolButton_DeleteSelectedInvoices = nullptr;
  QAction* ToolButton_RefreshList = nullptr;
  QAction* ToolButton_ResetList = nullptr;
  QAction* ToolButton_PrintList = nullptr;
  QAction* ToolButton_ExportCSV = nullptr;

  // The filter pages.
  QTabWidget* RzPageControl_Filter = nullptr;
  QWidget* TabSheet_ByDay = nullptr;
  QWidget* TabSheet_Advanced = nullptr;
  QWidget* TabSheet_Number = nullptr;
  QWidget* TabSheet_Settings = nullptr;
  QWidget* TabSheet_Custom = nullptr;  // the scripts' page: hidden at every log-in
  // "By Day".
  QCalendarWidget* MonthCalendar_InvoiceDate = nullptr;
  QComboBox* ComboBox_DayLocation = nullptr;
  // "Advanced".
  QDateEdit* DateTimePicker_StartDate = nullptr;
  QDateEdit* DateTimePicker_EndDate = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Weekdays = nullptr;
  TCheckedComboBox* JvCheckedComboBox_ContactTypes = nullptr;
  QLineEdit* Edit_Address = nullptr;
  QLineEdit* Edit_InvoiceReference = nullptr;
  TCheckedComboBox* JvCheckedComboBox_Locations = nullptr;
  TCheckedComboBox* JvCheckedComboBox_InvoiceStatuses = nullptr;
  QComboBox* ComboBox_InvoiceVATFilter = nullptr;
  QComboBox* ComboBox_PaymentStatus = nullptr;
  QComboBox* ComboBox_InvoiceDiscountFilter = nullptr;
  QComboBox* ComboBox_LineDescription = nullptr;
  TCheckedComboBox* JvCheckedComboBox_ItemCategories = nullptr;
  QPushButton* Button_Advanced_Search = nullptr;
  // "Number".
  QLineEdit* Edit_InvoiceNumber = nullptr;
  QPushButton* Button_FindInvoiceNumber = nullptr;
  // "Settings".
  QCheckBox* CheckBox_showPaymentsPie = nullptr;
  QWidget* Panel_PaymentsPieOptions = nullptr;
  QCheckBox* CheckBox_SortPaymentsPieDesc = nullptr;
  QCheckBox* CheckBox_ShowPaymentsPieLegend = nullptr;
  QSlider* TrackBar_PaymentsPie3DPercentage = nullptr;
  QLabel* Label_PaymentsPie3DPercentageValue = nullptr;
  QPushButton* Button2 = nullptr;
  // Beside the pages.
  QCheckBox* CheckBox_ShowAllPaymentMethods = nullptr;
  QLabel* Label_PaymentMethods = nullptr;
  TCheckedComboBox* JvCheckedComboBox_PaymentMethods = nullptr;
  QPushButton* Button1 = nullptr;

  // The summary: the seven total values in the order of their captions.
  QLabel* Label_InvoicedSubtotal = nullptr;
  QLabel* Label_InvoicedTaxTotal = nullptr;
  QLabel* Label_DiscountNetTotal = nullptr;
  QLabel* Label_DiscountGrossTotal = nullptr;
  QLabel* Label_TotalInvoiced = nullptr;
  QLabel* Label_TotalPaid = nullptr;
  QLabel* Label_TotalOutstanding = nullptr;
  QLabel* Label_UniqueAddresses = nullptr;
  QWidget* Panel_PaymentsOutstandingInfo = nullptr;
  QTreeWidget* ListView_PaymentMethodsSummary = nullptr;
  QChartView* Chart_PaymentMethodsPie = nullptr;

  // The lower page control: the list and the analysis tabs.
  QTabWidget* RzPageControl_InvoicesList = nullptr;
  QWidget* TabSheet_Invoices = nullptr;
  QWidget* TabSheet_DailyTotals = nullptr;
  QWidget* TabSheet_DailyTotalsGraph = nullptr;
  QWidget* TabSheet_InvoicesItems = nullptr;
  QWidget* TabSheet_InvoicesBreakdown = nullptr;
  QWidget* TabSheet_BreakdownGraph = nullptr;
  QWidget* TabSheet_PaymentMethodsBreakdown = nullptr;
  QWidget* TabSheet_PaymentMethodsGraph = nullptr;
  // Each line's key is its invoice id and its payload its index in invoiceRows.
  RecordListView* RzListView_Invoices = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;  // made at the first export

  // "Daily Totals" and its graph.
  RecordListView* RzListView_DailyTotals = nullptr;
  ChartView* Chart_Invoices = nullptr;
  QCheckBox* CheckBox_InvoicesChart3D = nullptr;
  // "Invoices Items": a header line per invoice (payload -1), then its lines (payload: the
  // index in itemRows).
  RecordListView* RzListView_InvoicesItems = nullptr;
  QLabel* Label_InvoicesItemsTotals = nullptr;
  QPushButton* Button_InvoicesItems_SelectAll = nullptr;
  // "Invoices Breakdown" (payload: the index in breakdownRows) and its graph.
  RecordListView* RzListView_BreakdownCategories = nullptr;
  QLabel* Label_BreakdownWorking = nullptr;
  QLabel* Label_BreakdownCategoriesTotals = nullptr;
  QPushButton* Button_BreakdownCategories_SelectAll = nullptr;
  ChartView* Chart_Breakdown = nullptr;
  QLabel* Label_BreakdownChartWorking = nullptr;
  QCheckBox* CheckBox_BreakdownChart3D = nullptr;
  QCheckBox* CheckBox_BreakdownPercentLabels = nullptr;
  QCheckBox* CheckBox_BreakdownLegend = nullptr;
  // "Payment Methods Breakdown" and its graph.
  RecordListView* RzListView_PaymentMethodsBreakdown_List = nullptr;
  ChartView* Chart_PaymentMethods = nullptr;
  QCheckBox* CheckBox_PaymentMethodsChart3D = nullptr;
  QCheckBox* CheckBox_PaymentMethodsValueLabels = nullptr;
  QCheckBox* CheckBox_PaymentMethodsLegend = nullptr;
  QCheckBox* CheckBox_HideZeroValues = nullptr;
  QFileDialog* SaveDialog_SaveBitmap = nullptr;  // made at the first "Save"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildFilterPages();
  QWidget* buildByDayPage();
  QWidget* buildAdvancedPage();
  QWidget* buildNumberPage();
  QWidget* buildSettingsPage();
  QWidget* buildPaymentMethodsFilter();
  QWidget* buildSummary();
  QWidget* buildLowerPages();
  // The settings page from the per-computer options.
  void showPieSettings();
  // The advanced search's refusals; true when every list the search needs has a tick.
  bool advancedListsChecked();
  void showTotals(const Currency totals[7]);
  void fillPaymentMethodsSummary();
  // A caption of the load in the top bar; a load past kGreySearchControlsAfterMs greys the
  // search controls first.
  void showLoadCaption(const std::string& text);
  // Greys the search controls for the rest of the load (before a box, or on a long load).
  void greySearchControls();
  // The pie without slices, and without the record of the slices made.
  void clearPie();
  // A load that could not finish: the list empty, the totals zero, the reason shown.
  void abandonLoad(const std::string& caption, const std::string& reason);
  // The tool bar's actions and the invoice list's double click and Enter.
  void connectActions();
  // The analysis tabs' contents, and the fill a tab's showing asks for.
  void buildAnalysisTabs();
  void analysisTabShown();
  // Enter in the three lists that open a line; true when the key was taken.
  bool listKeyPressed(QObject* watched, QEvent* event);
  void showBreakdownWorking(bool working);
  // A heading click on the items list: the lines of each invoice in that column's order.
  void sortItemsList(int column);
  void saveChart(ChartView* chart);

  // Set up by the filters.
  StoredProc invoicesSearch;
  std::string dateRangeText;
  ComboBoxData dayLocationsData;
  JvCheckedComboBoxData paymentMethodsData;
  JvCheckedComboBoxData locationsData;
  JvCheckedComboBoxData invoiceStatusesData;
  JvCheckedComboBoxData contactTypesData;
  JvCheckedComboBoxData itemCategoriesData;

  // Filled by a load.
  FieldList fieldList;
  std::vector<invoicesListViewEntryData_t> invoiceRows;
  IntsList invoiceIds;
  IntsList invoiceNumbers;
  std::vector<int> uniqueAddressIds;
  PaymentsSummary paymentsSummary;
  InvoicesBreakdownList breakdownList;
  std::vector<breakdownCategoriesListViewEntryData_t> breakdownRows;
  std::vector<invoicesItemsListViewEntryData_t> itemRows;
  QLineSeries* dailyTotalSeries_ = nullptr;
  QLineSeries* dailySubtotalSeries_ = nullptr;
  int itemsSortColumn_ = -1;
  bool itemsSortAscending_ = true;

  QLabel* totalLabels_[7] = {};
  QPieSeries* pieSeries_ = nullptr;
  // The methods and stored colours the pie's slices were made for, in slice order: a pie of the
  // same methods takes the new amounts into its slices.
  std::vector<std::pair<std::string, int32_t>> pieSlicesMade_;
  std::vector<QAction*> toolButtons_;
  std::unordered_set<QAction*> inService_;
  bool loading_ = false;
  QElapsedTimer loadTimer_;
  bool searchControlsGreyed_ = false;
};

// The invoices browser of the main window (null without one): the script library and the daily
// summary read the selection and the date range of the last search from it.
TFrame_InvoicesList* mainWindowInvoicesList();
void setMainWindowInvoicesList(TFrame_InvoicesList* frame);
