#pragma once
// The operator activity report: what operators created over a date range, counted per day and
// in total, with a line chart by date and a bar chart of the totals.
#include <QDialog>

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/comboboxdata.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// One day on which rows fall: the day and its entries, each the operator chosen for the run
// (-1 for every operator) and the number of rows of that day.
struct singleDayTotals_t {
  DateTime day;
  std::vector<std::pair<int32_t, int32_t>> entries;
};

class TForm_OperatorActivity : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_OperatorActivity(QWidget* parent = nullptr);
  ~TForm_OperatorActivity() override;

  void initialise();
  void resetSearch();
  void buildQuery();
  void runQuery();
  void clearDayTotals();

  const Query& getActivityQuery() const { return activityQuery; }
  bool isQueryReady() const { return queryReady; }
  const std::vector<singleDayTotals_t>& getDayTotals() const { return dayTotals; }

  QComboBox* ComboBox_ActivityType = nullptr;
  QComboBox* ComboBox_Operators = nullptr;
  QDateEdit* DateTimePicker_StartDate = nullptr;
  QDateEdit* DateTimePicker_EndDate = nullptr;
  QPushButton* Button_Search = nullptr;
  QToolButton* ToolButton_RefreshList = nullptr;
  QToolButton* ToolButton_ResetSearch = nullptr;
  QToolButton* ToolButton_ExportCSV = nullptr;
  QToolButton* ToolButton_Exit = nullptr;
  QTabWidget* PageControl_Graph = nullptr;
  QChartView* Chart_Invoices = nullptr;
  QChartView* Chart_PaymentMethods = nullptr;

  void Button_SearchClick();
  void ToolButton_RefreshListClick();
  void ToolButton_ResetSearchClick();
  void ToolButton_ExitClick();

 private:
  // The charts from dayTotals: one line point per day, one bar for the run's total.
  void fillCharts();
  void clearCharts();

  ComboBoxData operatorsComboData;
  Query activityQuery;
  bool queryReady = false;
  int activityType = 0;
  std::vector<singleDayTotals_t> dayTotals;
  int runOperatorId_ = -1;          // the operator of the query built
  std::string runOperatorName_;     // its name, or "(all)"
};
