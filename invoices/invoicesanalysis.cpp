// The invoices browser's analysis tabs: the daily totals of the last search as a list and a line
// graph, the lines of the listed invoices grouped by invoice, their breakdown by item category
// or line description as a list and a bar graph, and the payment-method totals as a list and a
// bar graph.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/breakdowninvoiceslist.h"
#include "invoices/chartview.h"
#include "invoices/invoiceslist.h"
#include "items/itemeditor.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/colourcombo.h"
#include "values/currencytext.h"
#include "values/texthelpers.h"

namespace {

const char* const kGraphHelp = "Right mouse to move - Draw left->right box to zoom in - Draw right->left box to zoom out";
const char* const kSelectionHelp = "Use CTRL+click or lasso to add up multiple lines.";

// Fixed English names for the weekdays, whatever language the computer is set to. Built on the
// first call and shared afterwards.
const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  return locale;
}

// The sums of one calendar day: net adds up the invoices' SubTotal, gross their InvoiceTotal.
struct dayTotals_t {
  QDate day;
  Currency net;
  Currency gross;
};

// The days of the search's invoices, from consecutive rows (the search lists them by date).
bool readDailyTotals(const std::string& search, std::vector<dayTotals_t>& days) {
  days.clear();
  // An empty search text gives no days and counts as success, without touching the database.
  if (search.empty()) return true;
  TDataModule_SQLServer& db = mainDatabase();
  DataSet ds;
  if (!db.RunSelectQuery(ds, search)) {
    showMessageBox("Error", db.getLastError(), MsgIcon::Error);
    return false;
  }
  // The columns are looked up once, before the loop, and then read by position for each row.
  const int cDate = ds.findField("InvoiceDate"), cNet = ds.findField("SubTotal"), cGross = ds.findField("InvoiceTotal");
  try {
    for (; !ds.eof(); ds.next()) {
      const QDate day = ds.field(cDate).asDateTime().toQDate();
      // A new entry starts when the date differs from the last entry's. Rows dated Monday, Monday,
      // Tuesday give two entries; the same rows in the order Monday, Tuesday, Monday would give
      // three, so the search has to keep its date order.
      if (days.empty() || days.back().day != day) days.push_back({day, Currency(), Currency()});
      days.back().net += ds.field(cNet).asCurrency();
      days.back().gross += ds.field(cGross).asCurrency();
    }
  } catch (const std::exception& e) {
    // The days added so far are dropped, so that the callers show an empty list or graph and not
    // totals that stop part-way.
    days.clear();
    showMessageBox("Amount too large", e.what(), MsgIcon::Error);
    return false;
  }
  return true;
}

// Common set-up of the analysis lists. Extended selection lets several rows be marked, which the
// selection totals of the items and breakdown tabs depend on.
RecordListView* makeAnalysisList(QWidget* page, const char* name, const QStringList& captions,
                                 const std::vector<int>& widths) {
  auto* list = makeControl<RecordListView>(page, name);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setColumns(captions);
  // A width of 0 leaves that column at its default width; the widths are matched to the captions
  // by position.
  for (size_t c = 0; c < widths.size(); ++c)
    if (widths[c] > 0) list->setColumnWidth(static_cast<int>(c), widths[c]);
  return list;
}

QCheckBox* makeCheck(QWidget* page, const char* name, const char* caption, bool ticked) {
  auto* box = makeControl<QCheckBox>(page, name, caption);
  box->setChecked(ticked);
  return box;
}

// A graph tab: the help text, its check boxes, "Copy" and "Save" above the chart.
ChartView* makeGraphTab(QWidget* page, const char* chartName, const char* title, QHBoxLayout*& controls) {
  // Giving the page to the layout's constructor makes it the page's layout, which fillable tabs
  // can reach later through layout().
  auto* column = new QVBoxLayout(page);
  // Handed back through the reference so that the caller can append its check boxes and buttons
  // after the help text; the row already belongs to the column, which owns it.
  controls = new QHBoxLayout;
  controls->addWidget(makeControl<QLabel>(page, (std::string(chartName) + "Help").c_str(), kGraphHelp), 1);
  column->addLayout(controls);
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setBackgroundRoundness(0);
  // The chart is handed to its view here; later code reaches it through the view's chart().
  auto* view = new ChartView(chart, page);
  view->setObjectName(chartName);
  column->addWidget(view, 1);
  return view;
}

}  // namespace

// ---- the tabs ----------------------------------------------------------------------------------

void TFrame_InvoicesList::buildAnalysisTabs() {
  // "Daily Totals".
  {
    auto* column = new QVBoxLayout(TabSheet_DailyTotals);
    column->setContentsMargins(0, 0, 0, 0);
    RzListView_DailyTotals = makeAnalysisList(TabSheet_DailyTotals, "RzListView_DailyTotals",
                                              {"Date", "Day of Week", "Net Total", "Gross Total"}, {100, 120, 100, 761});
    RzListView_DailyTotals->setSortByHeadingClicks(true);
    column->addWidget(RzListView_DailyTotals);
  }
  // Appends the two buttons to a graph tab's row of controls. It is called after the tab's check
  // boxes have been added, which puts the buttons at the right-hand end.
  auto addCopySave = [this](QWidget* page, QHBoxLayout* controls, ChartView* chart, const char* copyName,
                            const char* saveName) {
    auto* copy = makeControl<QPushButton>(page, copyName, "Copy");
    // The chart pointer is captured by value, because the parameters of this lambda are gone by
    // the time the button is clicked.
    connect(copy, &QPushButton::clicked, this, [chart] { chart->copyToClipboard(); });
    auto* save = makeControl<QPushButton>(page, saveName, "Save");
    connect(save, &QPushButton::clicked, this, [this, chart] { saveChart(chart); });
    controls->addWidget(copy);
    controls->addWidget(save);
  };
  // "Daily Totals Graph": the days' totals in red, their subtotals in green.
  {
    QHBoxLayout* controls = nullptr;
    Chart_Invoices = makeGraphTab(TabSheet_DailyTotalsGraph, "Chart_Invoices", "Invoices by Day", controls);
    // Qt Charts draws flat: the box is kept for the choice.
    CheckBox_InvoicesChart3D = makeCheck(TabSheet_DailyTotalsGraph, "CheckBox_InvoicesChart3D", "3D", false);
    controls->addWidget(CheckBox_InvoicesChart3D);
    addCopySave(TabSheet_DailyTotalsGraph, controls, Chart_Invoices, "Button_InvoicesChartCopy",
                "Button_InvoicesChartSave");
  }
  // "Invoices Items".
  {
    auto* column = new QVBoxLayout(TabSheet_InvoicesItems);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(makeControl<QLabel>(TabSheet_InvoicesItems, "Label_InvoicesItemsHelp", kSelectionHelp));
    Label_InvoicesItemsTotals = makeControl<QLabel>(TabSheet_InvoicesItems, "Label_InvoicesItemsTotals");
    top->addWidget(Label_InvoicesItemsTotals, 1);
    Button_InvoicesItems_SelectAll =
        makeControl<QPushButton>(TabSheet_InvoicesItems, "Button_InvoicesItems_SelectAll", "Select All");
    top->addWidget(Button_InvoicesItems_SelectAll);
    column->addLayout(top);
    // The order of these 17 captions is the order in which fillItemsList() adds its cells; a
    // column added or moved here must be changed there too.
    RzListView_InvoicesItems = makeAnalysisList(
        TabSheet_InvoicesItems, "RzListView_InvoicesItems",
        {"Invoice Number", "Invoice Date", "Item Number", "Reference", "Line Descrption", "Client Type", "Client Name",
         "Address", "Post Code", "Item Category", "Item Type Code", "Item Type", "Disc Net", "Disc Gross", "Subtotal",
         "Tax Total", "Line Total"},
        {60, 70, 120, 120, 120, 120, 120, 200, 70, 120, 120, 120, 70, 70, 70, 70, 70});
    // Sorted within each invoice's group, by a heading click.
    RzListView_InvoicesItems->header()->setSectionsClickable(true);
    // The list's own heading sort is not switched on here as it is for the other lists: it would
    // mix the bold invoice lines with the item lines. sortItemsList() orders each group
    // separately.
    connect(RzListView_InvoicesItems->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { sortItemsList(c); });
    column->addWidget(RzListView_InvoicesItems, 1);
    connect(Button_InvoicesItems_SelectAll, &QPushButton::clicked, this, [this] {
      RzListView_InvoicesItems->selectAll();
      updateItemsSelectionTotals();
    });
    // The connection belongs to this selection model. Setting another model on the view would
    // create a new selection model without it, and the totals label would stop following the
    // selection.
    connect(RzListView_InvoicesItems->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateItemsSelectionTotals(); });
    connect(RzListView_InvoicesItems, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
      // A double click that maps to no row is ignored.
      if (RzListView_InvoicesItems->rowOf(at) >= 0) openSelectedItem();
    });
    RzListView_InvoicesItems->installEventFilter(this);
  }
  // "Invoices Breakdown".
  {
    auto* column = new QVBoxLayout(TabSheet_InvoicesBreakdown);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    top->addWidget(makeControl<QLabel>(TabSheet_InvoicesBreakdown, "Label_BreakdownCategoriesHelp", kSelectionHelp));
    Label_BreakdownCategoriesTotals =
        makeControl<QLabel>(TabSheet_InvoicesBreakdown, "Label_BreakdownCategoriesTotals");
    top->addWidget(Label_BreakdownCategoriesTotals, 1);
    Button_BreakdownCategories_SelectAll =
        makeControl<QPushButton>(TabSheet_InvoicesBreakdown, "Button_BreakdownCategories_SelectAll", "Select All");
    top->addWidget(Button_BreakdownCategories_SelectAll);
    column->addLayout(top);
    // The captions match the cells added in fillBreakdown(). The zero widths leave the amount
    // columns at their default size until the columns are fitted to the data.
    RzListView_BreakdownCategories = makeAnalysisList(
        TabSheet_InvoicesBreakdown, "RzListView_BreakdownCategories",
        {"Category or Line Name", "Items Count", "Subtotal", "Tax Total", "Avg Tax Perc", "Grand Total",
         "Invoice Numbers"},
        {60, 80, 0, 0, 0, 0, 741});
    RzListView_BreakdownCategories->setSortByHeadingClicks(true);
    column->addWidget(RzListView_BreakdownCategories, 1);
    // Takes the place of the list while fillBreakdown() runs; showBreakdownWorking() shows one of
    // the two and hides the other.
    Label_BreakdownWorking = makeControl<QLabel>(TabSheet_InvoicesBreakdown, "Label_BreakdownWorking", "Working...");
    Label_BreakdownWorking->setAlignment(Qt::AlignCenter);
    Label_BreakdownWorking->setVisible(false);
    column->addWidget(Label_BreakdownWorking, 1);
    connect(Button_BreakdownCategories_SelectAll, &QPushButton::clicked, this, [this] {
      RzListView_BreakdownCategories->selectAll();
      updateBreakdownSelectionTotals();
    });
    connect(RzListView_BreakdownCategories->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateBreakdownSelectionTotals(); });
    connect(RzListView_BreakdownCategories, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
      if (RzListView_BreakdownCategories->rowOf(at) >= 0) openSelectedBreakdownEntry();
    });
    RzListView_BreakdownCategories->installEventFilter(this);
  }
  // "Breakdown Graph".
  {
    QHBoxLayout* controls = nullptr;
    Chart_Breakdown = makeGraphTab(TabSheet_BreakdownGraph, "Chart_Breakdown", "Lines Breakdown Graph", controls);
    CheckBox_BreakdownChart3D = makeCheck(TabSheet_BreakdownGraph, "CheckBox_BreakdownChart3D", "3D", true);
    CheckBox_BreakdownPercentLabels =
        makeCheck(TabSheet_BreakdownGraph, "CheckBox_BreakdownPercentLabels", "Percent Labels", true);
    CheckBox_BreakdownLegend = makeCheck(TabSheet_BreakdownGraph, "CheckBox_BreakdownLegend", "Legend", true);
    for (QCheckBox* box : {CheckBox_BreakdownChart3D, CheckBox_BreakdownPercentLabels, CheckBox_BreakdownLegend})
      controls->addWidget(box);
    addCopySave(TabSheet_BreakdownGraph, controls, Chart_Breakdown, "Button_BreakdownChartCopy",
                "Button_BreakdownChartSave");
    // The clicked signal comes from the user's click and not from setChecked(), so fillBreakdown()
    // applies the state of this box and the legend box itself after drawing new bars.
    connect(CheckBox_BreakdownPercentLabels, &QCheckBox::clicked, this,
            [this](bool on) { Chart_Breakdown->setMarksVisible(on); });
    connect(CheckBox_BreakdownLegend, &QCheckBox::clicked, this,
            [this](bool on) { Chart_Breakdown->chart()->legend()->setVisible(on); });
    Label_BreakdownChartWorking =
        makeControl<QLabel>(TabSheet_BreakdownGraph, "Label_BreakdownChartWorking", "Working...");
    Label_BreakdownChartWorking->setAlignment(Qt::AlignCenter);
    Label_BreakdownChartWorking->setVisible(false);
    // Joins the column that makeGraphTab() set as the page's layout, below the chart, and is
    // visible only while the chart is hidden.
    TabSheet_BreakdownGraph->layout()->addWidget(Label_BreakdownChartWorking);
  }
  // "Payment Methods Breakdown".
  {
    auto* column = new QVBoxLayout(TabSheet_PaymentMethodsBreakdown);
    column->setContentsMargins(0, 0, 0, 0);
    RzListView_PaymentMethodsBreakdown_List =
        makeAnalysisList(TabSheet_PaymentMethodsBreakdown, "RzListView_PaymentMethodsBreakdown_List",
                         {"Payment Method", "Total"}, {200, 881});
    RzListView_PaymentMethodsBreakdown_List->setSortByHeadingClicks(true);
    column->addWidget(RzListView_PaymentMethodsBreakdown_List);
  }
  // "Payment Methods Graph".
  {
    QHBoxLayout* controls = nullptr;
    Chart_PaymentMethods =
        makeGraphTab(TabSheet_PaymentMethodsGraph, "Chart_PaymentMethods", "Payment Methods Breakdown", controls);
    CheckBox_PaymentMethodsChart3D = makeCheck(TabSheet_PaymentMethodsGraph, "CheckBox_PaymentMethodsChart3D", "3D", true);
    CheckBox_PaymentMethodsValueLabels =
        makeCheck(TabSheet_PaymentMethodsGraph, "CheckBox_PaymentMethodsValueLabels", "Value Labels", true);
    CheckBox_PaymentMethodsLegend = makeCheck(TabSheet_PaymentMethodsGraph, "CheckBox_PaymentMethodsLegend", "Legend", true);
    CheckBox_HideZeroValues = makeCheck(TabSheet_PaymentMethodsGraph, "CheckBox_HideZeroValues", "Hide Zero Values", true);
    for (QCheckBox* box : {CheckBox_PaymentMethodsChart3D, CheckBox_PaymentMethodsValueLabels,
                           CheckBox_PaymentMethodsLegend, CheckBox_HideZeroValues})
      controls->addWidget(box);
    addCopySave(TabSheet_PaymentMethodsGraph, controls, Chart_PaymentMethods, "Button_PaymentMethodsChartCopy",
                "Button_PaymentMethodsChartSave");
    connect(CheckBox_PaymentMethodsValueLabels, &QCheckBox::clicked, this,
            [this](bool on) { Chart_PaymentMethods->setMarksVisible(on); });
    connect(CheckBox_PaymentMethodsLegend, &QCheckBox::clicked, this,
            [this](bool on) { Chart_PaymentMethods->chart()->legend()->setVisible(on); });
    // The label and legend boxes just show or hide parts of the chart, but this one changes which
    // bars exist, so the graph is built again.
    connect(CheckBox_HideZeroValues, &QCheckBox::clicked, this, [this] { fillPaymentMethodsGraph(); });
  }
  // The daily graph's two series stay; their points change.
  dailyTotalSeries_ = new QLineSeries;
  dailyTotalSeries_->setName("Daily Total");
  dailyTotalSeries_->setPen(QPen(Qt::red, 2));
  dailySubtotalSeries_ = new QLineSeries;
  dailySubtotalSeries_->setName("Daily Subtotal");
  dailySubtotalSeries_->setPen(QPen(Qt::green, 2));
  // Qt Charts needs both the series and the axes added to the chart before attachAxis() is called,
  // so the order of these steps matters.
  Chart_Invoices->chart()->addSeries(dailyTotalSeries_);
  Chart_Invoices->chart()->addSeries(dailySubtotalSeries_);
  // Added once and reused: fillDailyTotalsGraph() finds the two axes by their orientation and
  // changes their ranges. It takes the first axis of each direction and casts it to these types,
  // so neither may be preceded by an axis of another type.
  auto* days = new QDateTimeAxis;
  days->setFormat("ddd dd/MM/yyyy");
  Chart_Invoices->chart()->addAxis(days, Qt::AlignBottom);
  auto* amounts = new QValueAxis;
  Chart_Invoices->chart()->addAxis(amounts, Qt::AlignLeft);
  for (QLineSeries* series : {dailyTotalSeries_, dailySubtotalSeries_}) {
    series->attachAxis(days);
    series->attachAxis(amounts);
  }
  // Gives both labels their text for an empty selection, beginning with "0 of 0 lines selected" on
  // the items tab.
  updateItemsSelectionTotals();
  updateBreakdownSelectionTotals();
}

// Fills a tab when it is shown. The daily and payment tabs are filled each time; the items and the
// breakdown need their own query over the listed invoices and are kept until their loaded flag is
// false again. The breakdown's list and graph come from one fill and share one flag.
void TFrame_InvoicesList::analysisTabShown() {
  // Nothing is filled while loading_ is set or before the page control exists.
  if (loading_ || !RzPageControl_InvoicesList) return;
  QWidget* tab = RzPageControl_InvoicesList->currentWidget();
  if (tab == TabSheet_DailyTotals)
    fillDailyTotalsList();
  else if (tab == TabSheet_DailyTotalsGraph)
    fillDailyTotalsGraph();
  else if (tab == TabSheet_InvoicesItems && !itemsLoaded)
    fillItemsList();
  else if ((tab == TabSheet_InvoicesBreakdown || tab == TabSheet_BreakdownGraph) && !breakdownLoaded)
    fillBreakdown();
  else if (tab == TabSheet_PaymentMethodsBreakdown)
    fillPaymentMethodsList();
  else if (tab == TabSheet_PaymentMethodsGraph)
    fillPaymentMethodsGraph();
}

void TFrame_InvoicesList::saveChart(ChartView* chart) { saveChartAsBitmap(this, SaveDialog_SaveBitmap, chart); }

// ---- daily totals ------------------------------------------------------------------------------

void TFrame_InvoicesList::fillDailyTotalsList() {
  RzListView_DailyTotals->clear();
  std::vector<dayTotals_t> days;
  // The result needs no check: a failure has already shown its message and left no days, which
  // gives an empty list.
  readDailyTotals(getSearchText(), days);
  RecordListRows lines;
  lines.reserve(days.size(), 4);
  for (size_t i = 0; i < days.size(); ++i) {
    lines.addRow(static_cast<int>(i), static_cast<std::int64_t>(i));
    lines.addCell(days[i].day.toString("dd/MM/yyyy"));
    // The weekday comes from the fixed English locale, while the date beside it is purely numeric.
    lines.addCell(english().toString(days[i].day, "dddd"));
    lines.addCell(formatCurrency(days[i].net, true));
    lines.addCell(formatCurrency(days[i].gross, true));
  }
  RzListView_DailyTotals->setRows(std::move(lines));
}

void TFrame_InvoicesList::fillDailyTotalsGraph() {
  // The old points go before the query runs, so a failed read cannot leave an earlier search's
  // lines in the graph.
  dailyTotalSeries_->clear();
  dailySubtotalSeries_->clear();
  std::vector<dayTotals_t> days;
  readDailyTotals(getSearchText(), days);
  QList<QPointF> totals, subtotals;
  // Both start at zero, so the zero line stays inside the amount range even when all totals lie on
  // one side of it.
  double high = 0, low = 0;
  for (const dayTotals_t& day : days) {
    // The date axis works in milliseconds since the epoch; each day is placed at its local
    // midnight.
    const auto at = static_cast<qreal>(QDateTime(day.day, QTime(0, 0)).toMSecsSinceEpoch());
    totals.append(QPointF(at, day.gross.toDouble()));
    subtotals.append(QPointF(at, day.net.toDouble()));
    high = std::max({high, day.gross.toDouble(), day.net.toDouble()});
    low = std::min({low, day.gross.toDouble(), day.net.toDouble()});
  }
  dailyTotalSeries_->replace(totals);
  dailySubtotalSeries_->replace(subtotals);
  QChart* chart = Chart_Invoices->chart();
  // Any zoom the user has drawn is undone before the new ranges are set, so that it does not carry
  // over to the new data.
  chart->zoomReset();
  auto* axis = static_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).front());
  // Half a day either side, so that a single day is a point inside the chart.
  const QDate first = days.empty() ? QDate::currentDate() : days.front().day;
  // The first and last entries bound the axis, which relies on the days being in ascending order.
  // A single day runs from noon of the day before to noon of the day itself, with its midnight in
  // the middle; without days, today takes that place.
  const QDate last = days.empty() ? first : days.back().day;
  axis->setRange(QDateTime(first, QTime(0, 0)).addSecs(-12 * 3600), QDateTime(last, QTime(0, 0)).addSecs(12 * 3600));
  // One tick more than there are days, held between 2 and 8: one day gives 2, five days give 6,
  // thirty give 8.
  axis->setTickCount(static_cast<int>(std::clamp<size_t>(days.size() + 1, 2, 8)));
  // A tenth of headroom beyond the extremes: a highest total of 200 gives 0 to 220, and a lowest
  // of -50 moves the bottom to -55. Without a positive amount the top is 1, so the range is not
  // empty.
  static_cast<QValueAxis*>(chart->axes(Qt::Vertical).front())->setRange(low < 0 ? low * 1.1 : 0, high > 0 ? high * 1.1 : 1);
}

// ---- invoices items ----------------------------------------------------------------------------

void TFrame_InvoicesList::clearItemsList() {
  // The list and itemRows are emptied together, because the payload of each item line is an index
  // into itemRows.
  RzListView_InvoicesItems->clear();
  itemRows.clear();
}

// Loads the lines of the listed invoices and shows them below one bold header line per invoice.
// The rows are read twice, first for the invoice sums and then for the cells, and both passes
// start a group wherever the invoice number changes, so an invoice's rows must follow each other.
void TFrame_InvoicesList::fillItemsList() {
  Label_InvoicesItemsTotals->setText("Loading items data...");
  // Drawn at once: the query below blocks the event loop, so an ordinary update would not appear
  // until the loading was over.
  Label_InvoicesItemsTotals->repaint();
  TDataModule_SQLServer& db = mainDatabase();
  DataSet ds;
  const bool read = db.RunSelectQuery(
      ds, "EXEC sp_InvoiceLines_selectInvoicesItemsData @invoiceIds='" + invoiceIds.toCommaText() + "'");
  clearItemsList();
  // Forgets the heading sort of the previous data, so that the next heading click starts ascending
  // on any column.
  itemsSortColumn_ = -1;
  RzListView_InvoicesItems->header()->setSortIndicatorShown(false);
  if (!read) {
    updateItemsSelectionTotals();
    showMessageBox("Error", db.getLastError(), MsgIcon::Error);
    return;
  }
  const int cItemId = ds.findField("ItemId"), cSubTotal = ds.findField("cSubTotal"),
            cTaxTotal = ds.findField("cTaxTotal"), cLineTotal = ds.findField("cLineTotal"),
            cDiscNet = ds.findField("cDiscountNetTotal"), cDiscGross = ds.findField("cDiscountGrossTotal"),
            cNumber = ds.findField("InvoiceNumber"), cDate = ds.findField("InvoiceDate"),
            cItemNumber = ds.findField("ItemNumber"), cReference = ds.findField("InvoiceReference"),
            cDescription = ds.findField("LineDescription"), cContactType = ds.findField("ContactTypeName"),
            cName = ds.findField("calc_FullName"), cAddress = ds.findField("address"),
            cPostCode = ds.findField("PostCode"), cCategory = ds.findField("CategoryName"),
            cTypeCode = ds.findField("TypeCode"), cItemName = ds.findField("ItemName");
  const int noItem = remoteOptions.NoItemId;
  RecordListRows lines;
  try {
    // The groups' sums first: a header line shows its invoice's sum above the invoice's lines.
    std::vector<Currency> groupSums;
    int previous = 0;
    for (bool first = true; !ds.eof(); ds.next(), first = false) {
      const int number = ds.field(cNumber).asInteger();
      // The first flag is needed because previous starts at 0, which does not prove that the first
      // row continues a group.
      if (first || number != previous) groupSums.emplace_back();
      previous = number;
      groupSums.back() += ds.field(cLineTotal).asCurrency();
    }
    DataSet rows;
    // A second data set over the result already read gives the second pass its own position,
    // without running the query again.
    rows.assign(ds.result());
    const auto count = static_cast<size_t>(rows.recordCount());
    lines.reserve(count + groupSums.size(), 17);
    itemRows.reserve(count);
    size_t group = 0;
    for (bool first = true; !rows.eof(); rows.next(), first = false) {
      const int number = rows.field(cNumber).asInteger();
      if (first || number != previous) {
        // Counts groups exactly as the first pass did. Rows for invoices 7, 7 and 9 with totals
        // 10, 20 and 5 give the sums 30 and 5: the first header takes entry 0, and the change to 9
        // moves on to entry 1.
        const Currency sum = groupSums[first ? 0 : ++group];
        // The payload -1 marks a header line. The sort uses it to find the group borders, and the
        // totals and the item editor skip such lines.
        lines.addRow(-1, -1);
        lines.addCell("Invoice " + std::to_string(number) + " (" + formatCurrency(sum, true) + ")");
        lines.setBold(true);
      }
      previous = number;
      invoicesItemsListViewEntryData_t record;
      record.itemId = rows.field(cItemId).asInteger();
      record.subTotal = rows.field(cSubTotal).asCurrency();
      record.taxTotal = rows.field(cTaxTotal).asCurrency();
      record.lineTotal = rows.field(cLineTotal).asCurrency();
      const bool item = record.itemId != noItem;
      // A column that the result does not have, shown by a negative position, gives an empty cell.
      auto text = [&rows](int column) { return column < 0 ? std::string() : rows.field(column).asString(); };
      // The payload is the index this record will get in itemRows, so the line must be added
      // before the push_back at the end of the loop.
      lines.addRow(record.itemId, static_cast<std::int64_t>(itemRows.size()));
      lines.addCell(std::to_string(number));
      lines.addCell(rows.field(cDate).asDateTime().toQDate().toString("dd/MM/yyyy"));
      // Lines with the "no item" placeholder show a dash in the four item columns here and below,
      // in place of whatever the query returned for them.
      lines.addCell(item ? text(cItemNumber) : std::string("-"));
      lines.addCell(text(cReference));
      lines.addCell(text(cDescription));
      lines.addCell(text(cContactType));
      lines.addCell(text(cName));
      lines.addCell(addressToSingleLine(text(cAddress)));
      lines.addCell(text(cPostCode));
      lines.addCell(item ? text(cCategory) : std::string("-"));
      lines.addCell(item ? text(cTypeCode) : std::string("-"));
      lines.addCell(item ? text(cItemName) : std::string("-"));
      lines.addCell(formatCurrency(rows.field(cDiscNet).asCurrency(), true));
      lines.addCell(formatCurrency(rows.field(cDiscGross).asCurrency(), true));
      lines.addCell(formatCurrency(record.subTotal, true));
      lines.addCell(formatCurrency(record.taxTotal, true));
      lines.addCell(formatCurrency(record.lineTotal, true));
      itemRows.push_back(record);
    }
  } catch (const std::exception& e) {
    // Records collected before the failure are dropped along with the unfinished lines.
    // itemsLoaded is not set on this path, so showing the tab again repeats the load.
    clearItemsList();
    updateItemsSelectionTotals();
    showMessageBox("Error", e.what(), MsgIcon::Error);
    return;
  }
  RzListView_InvoicesItems->setRows(std::move(lines));
  autoSizeListViewColumns(RzListView_InvoicesItems, 1.0f, -1);
  // Set once the rows are in the list, so that a failed load is not taken for a finished one.
  itemsLoaded = true;
  updateItemsSelectionTotals();
}

// Adds up the selected lines from the amounts kept in itemRows, not from the formatted cell text.
// Runs on each change of selection and after each fill or sort.
void TFrame_InvoicesList::updateItemsSelectionTotals() {
  int count = 0;
  Currency subTotal, taxTotal, lineTotal;
  for (int row : RzListView_InvoicesItems->selectedRows()) {
    const std::int64_t at = RzListView_InvoicesItems->payload(row);
    // Header lines carry -1 and are neither counted nor added, so selecting a whole group does not
    // count its sum twice.
    if (at < 0 || at >= static_cast<std::int64_t>(itemRows.size())) continue;
    const invoicesItemsListViewEntryData_t& record = itemRows[static_cast<size_t>(at)];
    ++count;
    subTotal += record.subTotal;
    taxTotal += record.taxTotal;
    lineTotal += record.lineTotal;
  }
  Label_InvoicesItemsTotals->setText(toQ(std::to_string(count) + " of " + std::to_string(itemRows.size()) +
                                         " lines selected        Totals | Subtotal " + formatCurrency(subTotal, true) +
                                         " | Tax Total " + formatCurrency(taxTotal, true) + " | Line Total " +
                                         formatCurrency(lineTotal, true) + " |"));
}

// Orders the lines within each invoice by one column and leaves the header lines where they are.
// It sorts a list of row numbers first, then builds new rows in that order and restores the
// selection.
void TFrame_InvoicesList::sortItemsList(int column) {
  RecordListModel* model = RzListView_InvoicesItems->recordModel();
  const int rows = model->rowCount(), columns = model->columnCount();
  if (column < 0 || column >= columns) return;
  // A second click on the same heading turns the direction round; another heading starts
  // ascending.
  itemsSortAscending_ = column == itemsSortColumn_ ? !itemsSortAscending_ : true;
  itemsSortColumn_ = column;
  std::vector<int> order(static_cast<size_t>(rows));
  // Starts as 0, 1, 2 and so on: position r of the new list takes old row order[r]. Header
  // positions are not part of any sorted range and so keep their own number.
  std::iota(order.begin(), order.end(), 0);
  const bool ascending = itemsSortAscending_;
  auto sortGroup = [&](int from, int to) {
    // Descending swaps the operands and does not negate the result: equal cells must compare false
    // both ways for a valid ordering, and the stable sort then keeps them in their present order.
    std::stable_sort(order.begin() + from, order.begin() + to, [&](int a, int b) {
      return ascending ? model->utf8Text(a, column) < model->utf8Text(b, column)
                       : model->utf8Text(b, column) < model->utf8Text(a, column);
    });
  };
  // The header lines stay where they are; the lines below each one are ordered.
  int from = 0;
  // Runs one step past the last row to close the last group; that test comes first, so no payload
  // is read beyond the end. With payloads -1, 0, 1, -1, 2 the sorted ranges are empty, rows 1 to
  // 2, and row 4.
  for (int r = 0; r <= rows; ++r)
    if (r == rows || model->payload(r) < 0) {
      sortGroup(from, r);
      from = r + 1;
    }
  std::vector<std::int64_t> selected;
  // Remembered by payload, since row numbers change with the sort while a payload stays with its
  // record.
  for (int row : RzListView_InvoicesItems->selectedRows()) selected.push_back(model->payload(row));
  RecordListRows sorted;
  sorted.reserve(static_cast<size_t>(rows), static_cast<size_t>(columns));
  for (int r : order) {
    // Key and payload move with the line, so itemRows itself needs no reordering.
    sorted.addRow(model->key(r), model->payload(r));
    for (int c = 0; c < columns; ++c) sorted.addCell(model->utf8Text(r, c));
    if (model->payload(r) < 0) sorted.setBold(true);
  }
  {
    // Without this each restored row would trigger the totals again; they are computed once at the
    // end instead.
    const QSignalBlocker quiet(RzListView_InvoicesItems->selectionModel());
    RzListView_InvoicesItems->setRows(std::move(sorted));
    for (int r = 0; r < rows; ++r)
      if (model->payload(r) >= 0 && std::find(selected.begin(), selected.end(), model->payload(r)) != selected.end())
        RzListView_InvoicesItems->setRowSelected(r, true);
  }
  RzListView_InvoicesItems->header()->setSortIndicatorShown(true);
  RzListView_InvoicesItems->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  updateItemsSelectionTotals();
}

void TFrame_InvoicesList::openSelectedItem() {
  const std::vector<int> selected = RzListView_InvoicesItems->selectedRows();
  if (selected.size() >= 2) {
    showMessageBox("Multiple Items Selected", "Multiple items are selected.  Select a single item and try again",
                   MsgIcon::Error);
    return;
  }
  if (selected.empty()) return;
  const std::int64_t at = RzListView_InvoicesItems->payload(selected.front());
  // A selected header line has no item to open and is passed over without a message.
  if (at < 0 || at >= static_cast<std::int64_t>(itemRows.size())) return;
  const int itemId = itemRows[static_cast<size_t>(at)].itemId;
  if (itemId == remoteOptions.NoItemId) {
    showMessageBox("No Item", "The selected row is not an item.", MsgIcon::Error);
    return;
  }
  TForm_EditItem editor(window());
  // The editor is shown only when the item could be loaded.
  if (editor.loadItem(itemId, false)) showModal(editor);
}

// ---- the breakdown -----------------------------------------------------------------------------

void TFrame_InvoicesList::clearBreakdownList() {
  // Emptied together, because the list's payloads are indexes into breakdownRows.
  RzListView_BreakdownCategories->clear();
  breakdownRows.clear();
}

// Switches both breakdown tabs between their content and the "Working..." label, as one fill
// serves both. Each call with true needs a later call with false, or the list and the chart stay
// hidden.
void TFrame_InvoicesList::showBreakdownWorking(bool working) {
  RzListView_BreakdownCategories->setVisible(!working);
  Label_BreakdownWorking->setVisible(working);
  Chart_Breakdown->setVisible(!working);
  Label_BreakdownChartWorking->setVisible(working);
  if (working) {
    Label_BreakdownCategoriesTotals->setText("Gathering data...");
    // Painted immediately, because the query and the grouping that follow keep the event loop from
    // running.
    repaint();
  }
}

// Groups the lines of the listed invoices in breakdownList and shows the entries as a list and as
// bars. Failures of the query and of the grouping are both gathered in one text, so a single path
// below clears up and reports them.
void TFrame_InvoicesList::fillBreakdown() {
  showBreakdownWorking(true);
  clearBreakdownList();
  Chart_Breakdown->emptyChart();
  TDataModule_SQLServer& db = mainDatabase();
  DataSet ds;
  breakdownList.clear();
  std::string failure;
  if (!db.RunSelectQuery(ds, "EXEC sp_InvoiceLines_selectInvoicesBreakdownData @invoiceIds='" +
                                 invoiceIds.toCommaText() + "'")) {
    failure = db.getLastError();
  } else {
    const int cInvoiceId = ds.findField("fkInvoiceId"), cNumber = ds.findField("InvoiceNumber"),
              cItemId = ds.findField("fkItemId"), cDescription = ds.findField("LineDescription"),
              cSubTotal = ds.findField("cSubTotal"), cTaxTotal = ds.findField("cTaxTotal"),
              cLineTotal = ds.findField("cLineTotal"), cCategory = ds.findField("fkCategoryId");
    try {
      for (; !ds.eof(); ds.next()) {
        const int itemId = ds.field(cItemId).asInteger();
        // The query has read the item's category already: the breakdown need not ask again.
        if (cCategory >= 0 && !ds.field(cCategory).isNull())
          breakdownList.rememberItemCategory(itemId, ds.field(cCategory).asInteger());
        // Any remembered category has to be in place before this call, which is what spares the
        // separate lookup for the item.
        breakdownList.addLine(ds.field(cInvoiceId).asInteger(), ds.field(cNumber).asInteger(), itemId,
                              ds.field(cDescription).asString(), ds.field(cSubTotal).asCurrency(),
                              ds.field(cTaxTotal).asCurrency(), ds.field(cLineTotal).asCurrency());
      }
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) {
    // Lines grouped before the failure are dropped; breakdownLoaded is not set, so showing either
    // breakdown tab again starts over.
    breakdownList.clear();
    showBreakdownWorking(false);
    updateBreakdownSelectionTotals();
    showMessageBox("Error", failure, MsgIcon::Error);
    return;
  }

  const int count = breakdownList.getCount();
  Currency grandTotal;
  // The sum over all entries is needed before the main loop, because each bar's mark is a share of
  // it.
  for (int i = 0; i < count; ++i) grandTotal += breakdownList.getTotal(i);
  RecordListRows lines;
  lines.reserve(static_cast<size_t>(count), 7);
  QStringList names, marks;
  std::vector<double> values;
  for (int i = 0; i < count; ++i) {
    breakdownCategoriesListViewEntryData_t record;
    record.entryIndex = i;
    record.name = breakdownList.getName(i);
    record.subTotal = breakdownList.getSubTotal(i);
    record.taxTotal = breakdownList.getTaxTotal(i);
    record.total = breakdownList.getTotal(i);
    // Tax of 40.00 on a subtotal of 200.00 shows as "20.0%". A zero subtotal gives 0.0 and avoids
    // the division.
    const double taxPercent =
        record.subTotal.isZero() ? 0.0 : record.taxTotal.toDouble() / record.subTotal.toDouble() * 100.0;
    // The payload is the index of the record added at the end of this pass. It stays with the line
    // when a heading click reorders the list.
    lines.addRow(i, static_cast<std::int64_t>(breakdownRows.size()));
    lines.addCell(record.name);
    // An entry of lines without an item counts no items.
    lines.addCell(breakdownList.getCategoryId(i) == -1 ? std::string("-")
                                                       : std::to_string(breakdownList.getItemsCount(i)));
    lines.addCell(formatCurrency(record.subTotal, true));
    lines.addCell(formatCurrency(record.taxTotal, true));
    lines.addCell(QString::number(taxPercent, 'f', 1) + "%");
    lines.addCell(formatCurrency(record.total, true));
    lines.addCell(breakdownList.getInvoiceNumbers(i));
    names << toQ(record.name);
    values.push_back(record.total.toDouble());
    // An entry of 50.00 in a grand total of 200.00 is marked "25.0%"; a grand total of zero marks
    // each bar "0.0%".
    const double share = grandTotal.isZero() ? 0.0 : record.total.toDouble() / grandTotal.toDouble() * 100.0;
    marks << QString::number(share, 'f', 1) + "%";
    breakdownRows.push_back(std::move(record));
  }
  RzListView_BreakdownCategories->setRows(std::move(lines));
  // Sorts the list by name. The bars use the names and values collected above and stay in the
  // order of breakdownList.
  RzListView_BreakdownCategories->recordModel()->sort(0, Qt::AscendingOrder);
  RzListView_BreakdownCategories->header()->setSortIndicator(0, Qt::AscendingOrder);
  // One default-constructed colour is passed for each bar, as no entry has a colour of its own.
  Chart_Breakdown->showBars("Grand Total", names, values, std::vector<QColor>(values.size()), marks);
  // The two boxes may have been changed since the last drawing, so their state is applied to the
  // new bars.
  Chart_Breakdown->setMarksVisible(CheckBox_BreakdownPercentLabels->isChecked());
  Chart_Breakdown->chart()->legend()->setVisible(CheckBox_BreakdownLegend->isChecked());
  showBreakdownWorking(false);
  autoSizeListViewColumns(RzListView_BreakdownCategories, 1.0f, -1);
  updateBreakdownSelectionTotals();
  // Last, after both tabs have their data; it also lets openSelectedBreakdownEntry() work on the
  // rows.
  breakdownLoaded = true;
}

void TFrame_InvoicesList::updateBreakdownSelectionTotals() {
  Currency subTotal, taxTotal, total;
  for (int row : RzListView_BreakdownCategories->selectedRows()) {
    const std::int64_t at = RzListView_BreakdownCategories->payload(row);
    // A payload outside breakdownRows is skipped, so the label stays correct for an empty or just
    // cleared list.
    if (at < 0 || at >= static_cast<std::int64_t>(breakdownRows.size())) continue;
    const breakdownCategoriesListViewEntryData_t& record = breakdownRows[static_cast<size_t>(at)];
    subTotal += record.subTotal;
    taxTotal += record.taxTotal;
    total += record.total;
  }
  Label_BreakdownCategoriesTotals->setText(toQ("Selected Totals | Subtotal " + formatCurrency(subTotal, true) +
                                               " | Tax Total " + formatCurrency(taxTotal, true) + " | Grand Total " +
                                               formatCurrency(total, true) + " |"));
}

// Shows the invoices behind one selected entry in a window of their own. Without a finished
// breakdown, or without a selection, it does nothing; two or more selected entries give a message.
void TFrame_InvoicesList::openSelectedBreakdownEntry() {
  if (!breakdownLoaded) return;
  const std::vector<int> selected = RzListView_BreakdownCategories->selectedRows();
  if (selected.empty()) return;
  if (selected.size() >= 2) {
    showMessageBox("Multiple Categories Selected",
                   "Multiple categories are selected.  Select a single category and try again", MsgIcon::Error);
    return;
  }
  const std::int64_t at = RzListView_BreakdownCategories->payload(selected.front());
  if (at < 0 || at >= static_cast<std::int64_t>(breakdownRows.size())) return;
  const breakdownCategoriesListViewEntryData_t& record = breakdownRows[static_cast<size_t>(at)];
  // The local variable hides the member function of the same name, hence the explicit this-> for
  // the parent window.
  TForm_BreakdownInvoicesList window(this->window());
  // entryIndex is the position in breakdownList, not the row in the sorted list, so breakdownList
  // has to stay unchanged for as long as its rows are shown.
  window.loadInvoices(record.name, breakdownList.getInvoiceIds(record.entryIndex));
  showModal(window);
}

// ---- payment methods ---------------------------------------------------------------------------

void TFrame_InvoicesList::fillPaymentMethodsList() {
  // The amounts come from paymentsSummary, already held in memory, so no query runs and refilling
  // at each showing costs little.
  RzListView_PaymentMethodsBreakdown_List->clear();
  RecordListRows lines;
  for (int i = 0; i < paymentsSummary.getCount(); ++i) {
    lines.addRow(i, i);
    lines.addCell(paymentsSummary.getMethodName(i));
    lines.addCell(formatCurrency(paymentsSummary.getAmount(i), true));
  }
  RzListView_PaymentMethodsBreakdown_List->setRows(std::move(lines));
  autoSizeListViewColumns(RzListView_PaymentMethodsBreakdown_List, 1.0f, -1);
}

// Draws one bar per payment method from the same summary as the list. Called when the tab is shown
// and when "Hide Zero Values" is clicked.
void TFrame_InvoicesList::fillPaymentMethodsGraph() {
  QStringList names, marks;
  std::vector<double> values;
  std::vector<QColor> colours;
  const bool hideZero = CheckBox_HideZeroValues->isChecked();
  for (int i = 0; i < paymentsSummary.getCount(); ++i) {
    const Currency amount = paymentsSummary.getAmount(i);
    // Skipped before anything is appended, which keeps names, values, marks and colours the same
    // length with one entry per bar. Negative amounts are not zero and keep their bar.
    if (hideZero && amount.isZero()) continue;
    names << toQ(paymentsSummary.getMethodName(i));
    values.push_back(amount.toDouble());
    // A plain number with two decimals, such as 12.50, not the currency format used in the list.
    marks << QString::number(amount.toDouble(), 'f', 2);
    const int32_t colour = paymentsSummary.getBackColour(i);
    // A stored colour of 0 counts as no choice and passes an invalid QColor; other values are
    // converted, with the widget's palette at hand for the conversion.
    colours.push_back(colour == 0 ? QColor() : toolkitColour(static_cast<std::uint32_t>(colour), palette()));
  }
  Chart_PaymentMethods->showBars("Grand Total", names, values, colours, marks);
  // Applied after each drawing, since the refill from "Hide Zero Values" must respect the other
  // two boxes as well.
  Chart_PaymentMethods->setMarksVisible(CheckBox_PaymentMethodsValueLabels->isChecked());
  Chart_PaymentMethods->chart()->legend()->setVisible(CheckBox_PaymentMethodsLegend->isChecked());
}
