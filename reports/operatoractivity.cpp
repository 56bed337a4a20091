/*
 * Counts the invoices added within a date range, for one operator or for all, and draws them as a
 * line by day and a single bar for the total. A search goes through buildQuery, which turns the
 * inputs into SQL text, then runQuery, which groups the rows into dayTotals, then fillCharts,
 * which draws from dayTotals. The queryReady flag links these steps: runQuery does nothing until
 * buildQuery has set it. Refresh runs the stored query again without rebuilding it. The operator
 * list is empty until initialise() loads it, so that call comes after construction and before the
 * dialog is shown.
 */
#include "reports/operatoractivity.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <map>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "values/datetimetext.h"

namespace {

// The view takes ownership of the chart and the parent owns the view, so neither is deleted by
// hand. The object name is set so that the widget can be looked up by it.
QChartView* makeChart(QWidget* parent, const char* name, const char* title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->hide();
  auto* view = new QChartView(chart, parent);
  view->setObjectName(name);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

QToolButton* toolButton(QToolBar* bar, const char* name, const char* text) {
  auto* b = new QToolButton(bar);
  b->setObjectName(name);
  b->setText(text);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  bar->addWidget(b);
  return b;
}

// A distinct colour for each bar of the totals.
QColor barColour(int index) {
  // Static, so the colours are built once, on the first call.
  static const QColor colours[] = {QColor(0x41, 0x69, 0xe1), QColor(0xdc, 0x14, 0x3c), QColor(0x2e, 0x8b, 0x57),
                                   QColor(0xff, 0x8c, 0x00), QColor(0x8a, 0x2b, 0xe2), QColor(0x00, 0x8b, 0x8b)};
  // The index wraps round after the sixth colour: 7 gives colours[1]. It must not be negative, as
  // the remainder would then be negative too.
  return colours[index % 6];
}

}  // namespace

TForm_OperatorActivity::TForm_OperatorActivity(QWidget* parent) : QDialog(parent) {
  setObjectName("Form_OperatorActivity");
  setWindowTitle("Operator Activity");
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar1");
  ToolButton_RefreshList = toolButton(bar, "ToolButton_RefreshList", "Refresh List");
  ToolButton_ResetSearch = toolButton(bar, "ToolButton_ResetSearch", "Reset Search");
  ToolButton_ExportCSV = toolButton(bar, "ToolButton_ExportCSV", "Export CSV");
  ToolButton_Exit = toolButton(bar, "ToolButton_Exit", "Exit");
  layout->addWidget(bar);

  auto* filters = new QGridLayout;
  auto addLabel = [this, filters](const char* text, int column) {
    filters->addWidget(new QLabel(text, this), 0, column);
  };
  addLabel("Activity Type", 0);
  addLabel("Operator Name", 1);
  addLabel("Start Date", 2);
  addLabel("End Date", 3);
  ComboBox_ActivityType = new QComboBox(this);
  ComboBox_ActivityType->setObjectName("ComboBox_ActivityType");
  ComboBox_ActivityType->addItems({"Invoices Created", "Drops Created", "Items Created"});
  ComboBox_Operators = new QComboBox(this);
  ComboBox_Operators->setObjectName("ComboBox_Operators");
  DateTimePicker_StartDate = new QDateEdit(this);
  DateTimePicker_StartDate->setObjectName("DateTimePicker_StartDate");
  DateTimePicker_EndDate = new QDateEdit(this);
  DateTimePicker_EndDate->setObjectName("DateTimePicker_EndDate");
  for (QDateEdit* d : {DateTimePicker_StartDate, DateTimePicker_EndDate}) d->setCalendarPopup(true);
  Button_Search = new QPushButton("Search", this);
  Button_Search->setObjectName("Button_Search");
  // As the default button of the dialog, Search also answers the Enter key.
  Button_Search->setDefault(true);
  filters->addWidget(ComboBox_ActivityType, 1, 0);
  filters->addWidget(ComboBox_Operators, 1, 1);
  filters->addWidget(DateTimePicker_StartDate, 1, 2);
  filters->addWidget(DateTimePicker_EndDate, 1, 3);
  filters->addWidget(Button_Search, 1, 4);
  layout->addLayout(filters);

  PageControl_Graph = new QTabWidget(this);
  PageControl_Graph->setObjectName("PageControl_Graph");
  Chart_Invoices = makeChart(PageControl_Graph, "Chart_Invoices", "Activity By Date");
  Chart_PaymentMethods = makeChart(PageControl_Graph, "Chart_PaymentMethods", "Activity Totals");
  PageControl_Graph->addTab(Chart_Invoices, "Activity By Date");
  PageControl_Graph->addTab(Chart_PaymentMethods, "Activity Totals");
  // The stretch of 1 gives the spare height to the charts, so the toolbar and filters keep their
  // natural height when the window grows.
  layout->addWidget(PageControl_Graph, 1);

  connect(Button_Search, &QPushButton::clicked, this, [this] { Button_SearchClick(); });
  connect(ToolButton_RefreshList, &QToolButton::clicked, this, [this] { ToolButton_RefreshListClick(); });
  connect(ToolButton_ResetSearch, &QToolButton::clicked, this, [this] { ToolButton_ResetSearchClick(); });
  connect(ToolButton_Exit, &QToolButton::clicked, this, [this] { ToolButton_ExitClick(); });
  resize(800, 560);
}

TForm_OperatorActivity::~TForm_OperatorActivity() = default;

// The field names and the query are set first because loadFromQuery works from them. A
// DatabaseError is reported here and goes no further, so the dialog still opens.
void TForm_OperatorActivity::initialise() {
  operatorsComboData.setIdFieldName("OperatorId");
  operatorsComboData.setTextFieldName("OperatorName");
  operatorsComboData.setQuery("select OperatorId, OperatorName from operators order by OperatorName");
  try {
    operatorsComboData.loadFromQuery(mainDatabase(), true, *ComboBox_Operators, false);
  } catch (const DatabaseError& e) {
    showMessageBox("Operator Activity", e.what(), MsgIcon::Error);
  }
  // Runs after a failed load as well, so the dates are set in either case.
  resetSearch();
}

void TForm_OperatorActivity::resetSearch() {
  // Refresh does nothing from here until a search has built a query again. The charts and
  // dayTotals are not touched.
  queryReady = false;
  ComboBox_ActivityType->setCurrentIndex(0);
  ComboBox_Operators->setCurrentIndex(ComboBox_Operators->count() > 0 ? 0 : -1);
  const QDate today = DateTime::now().toQDate();
  // Thirty days back from today: on 31 May the range starts on 1 May.
  DateTimePicker_StartDate->setDate(today.addDays(-30));
  DateTimePicker_EndDate->setDate(today);
}

// Reads the inputs once and keeps what a later run needs: the SQL text, the operator's id and
// name, and whether there is a query at all.
void TForm_OperatorActivity::buildQuery() {
  activityType = ComboBox_ActivityType->currentIndex();
  const int operatorId = operatorsComboData.getSelectedId(*ComboBox_Operators);
  activityQuery.clear();
  if (activityType != 0) {
    // No query exists for drops or items created.
    queryReady = false;
    return;
  }
  activityQuery.append("select InvoiceId, InvoiceDate from invoices");
  // An id of -1 means no particular operator, so the condition is left out and everyone's invoices
  // are counted.
  if (operatorId != -1) activityQuery.addCondition("InvoiceAddedByOperatorId=" + std::to_string(operatorId), true);
  activityQuery.addCondition(
      "InvoiceAddedDate>=" + dateToSqlConvert(DateTime::fromQDate(DateTimePicker_StartDate->date())), true);
  activityQuery.addCondition(
      "InvoiceAddedDate<=" + dateToSqlConvert(DateTime::fromQDate(DateTimePicker_EndDate->date())), true);
  activityQuery.addOrderBy("InvoiceAddedDate");
  // The operator is stored with the query, so a Refresh after the combo box has moved still labels
  // the charts with the operator whose rows were counted.
  runOperatorId_ = operatorId;
  const int index = ComboBox_Operators->currentIndex();
  // The name is looked up only for a real id and a valid line; the test on index keeps -1 from
  // reaching getText.
  runOperatorName_ = operatorId == -1 || index < 0 ? "(all)" : operatorsComboData.getText(index);
  queryReady = true;
}

void TForm_OperatorActivity::clearDayTotals() { dayTotals.clear(); }

void TForm_OperatorActivity::runQuery() {
  if (!queryReady) return;
  DataSet ds;
  // On failure the method returns before dayTotals is cleared, so the last totals and charts stay
  // as they were.
  if (!mainDatabase().RunSelectQuery(ds, activityQuery.getText())) return;
  clearDayTotals();
  // Counted by the day of the invoice date; the rows come in the order they were added, so the
  // days are gathered first and then listed in date order.
  std::map<double, int32_t> perDay;
  while (!ds.eof()) {
    // date() drops the time of day, so invoices of one day share a key. Rows dated 3 March, 1
    // March and 3 March give 1 March a count of 1 and 3 March a count of 2.
    ++perDay[ds.fieldByName("InvoiceDate").asDateTime().date().value()];
    ds.next();
  }
  ds.close();
  // The map walks its keys in ascending order, which puts the line's points in date order. Days
  // without invoices get no entry.
  for (const auto& [day, count] : perDay)
    dayTotals.push_back({DateTime::fromValue(day), {{static_cast<int32_t>(runOperatorId_), count}}});
  fillCharts();
}

void TForm_OperatorActivity::clearCharts() {
  for (QChartView* view : {Chart_Invoices, Chart_PaymentMethods}) {
    QChart* chart = view->chart();
    chart->removeAllSeries();
    // removeAllSeries deletes the series, but removeAxis hands the axis back to the caller, so it
    // is deleted here. Without this each search would add another pair of axes. axes() returns a
    // list of its own, which the removal does not disturb.
    for (QAbstractAxis* axis : chart->axes()) {
      chart->removeAxis(axis);
      delete axis;
    }
  }
}

// With days of 2, 5 and 1 invoices, the line has three points, its count axis runs to 5, and the
// bar stands at 8.
void TForm_OperatorActivity::fillCharts() {
  clearCharts();
  auto* line = new QLineSeries;
  line->setName(toQ(runOperatorName_));
  int64_t total = 0;
  int32_t highest = 0;
  for (const singleDayTotals_t& day : dayTotals)
    for (const auto& [operatorId, count] : day.entries) {
      // QDateTimeAxis places points by milliseconds since the epoch, so the day is converted to
      // that unit.
      line->append(static_cast<qreal>(day.day.toQDateTime().toMSecsSinceEpoch()), count);
      total += count;
      highest = std::max(highest, count);
    }
  QChart* byDate = Chart_Invoices->chart();
  // The series and the axis must both belong to the chart before attachAxis can link them, which
  // fixes the order of these calls.
  byDate->addSeries(line);
  auto* dates = new QDateTimeAxis;
  dates->setFormat("dd/MM/yyyy");
  dates->setRange(DateTimePicker_StartDate->date().startOfDay(), DateTimePicker_EndDate->date().startOfDay());
  byDate->addAxis(dates, Qt::AlignBottom);
  line->attachAxis(dates);
  auto* counts = new QValueAxis;
  counts->setLabelFormat("%d");
  // At least 1, so that a run without rows still has an axis with some height.
  counts->setRange(0, std::max(1, highest));
  byDate->addAxis(counts, Qt::AlignLeft);
  line->attachAxis(counts);

  // One bar per total, each its own colour, its value written on it.
  auto* bars = new QBarSeries;
  auto* set = new QBarSet(toQ(runOperatorName_));
  set->append(static_cast<qreal>(total));
  set->setColor(barColour(0));
  bars->append(set);
  bars->setLabelsVisible(true);
  bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
  QChart* totals = Chart_PaymentMethods->chart();
  totals->addSeries(bars);
  auto* names = new QBarCategoryAxis;
  names->append(toQ(runOperatorName_));
  totals->addAxis(names, Qt::AlignBottom);
  bars->attachAxis(names);
  auto* values = new QValueAxis;
  values->setLabelFormat("%d");
  // The type is spelled out because total is 64-bit and the literal 1 is an int, from which
  // std::max could not deduce one type.
  values->setRange(0, std::max<int64_t>(1, total));
  totals->addAxis(values, Qt::AlignLeft);
  bars->attachAxis(values);
}

void TForm_OperatorActivity::Button_SearchClick() {
  buildQuery();
  if (!queryReady) {
    // Nothing to count for this kind of activity: the charts are left empty.
    clearDayTotals();
    clearCharts();
    return;
  }
  runQuery();
}

void TForm_OperatorActivity::ToolButton_RefreshListClick() { runQuery(); }

void TForm_OperatorActivity::ToolButton_ResetSearchClick() { resetSearch(); }

void TForm_OperatorActivity::ToolButton_ExitClick() { reject(); }
