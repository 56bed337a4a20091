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
// The tool bar's invoice actions and the lower page control's analysis tabs come later: their
// buttons stay disabled and their tabs empty until they are put in service
// (setToolButtonInService), and the tab rule (RzPageControl_InvoicesListChange) then enables
// them with "Refresh List" and "Reset List".
#include <QColor>
#include <QWidget>
#include <string>
#include <unordered_set>
#include <vector>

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
  // A load that could not finish: the list empty, the totals zero, the reason shown.
  void abandonLoad(const std::string& caption, const std::string& reason);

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

  QLabel* totalLabels_[7] = {};
  QPieSeries* pieSeries_ = nullptr;
  std::vector<QAction*> toolButtons_;
  std::unordered_set<QAction*> inService_;
  bool loading_ = false;
};

// The invoices browser of the main window (null without one): the script library and the daily
// summary read the selection and the date range of the last search from it.
TFrame_InvoicesList* mainWindowInvoicesList();
void setMainWindowInvoicesList(TFrame_InvoicesList* frame);
