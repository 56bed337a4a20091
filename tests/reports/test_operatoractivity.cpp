// The operator activity report on a created database with two operators and invoices added on
// chosen days: the query texts, the counts per day and in total read back from the charts, and
// the searches that run nothing.
#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QToolButton>

#include <string>
#include <utility>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "reports/operatoractivity.h"
#include "shell/mainwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"

namespace {

// The id is read back by name and dereferenced at once, so each call needs a name that no other
// operator row has.
int addOperator(const std::string& name, const std::string& number) {
  DataModule_SQLServer->RunExecQuery("insert into operators (OperatorName, OperatorPassword) values (?, ?)",
                                     {db::Value(name), db::Value(number)});
  return static_cast<int>(
      *DataModule_SQLServer->selectInteger("select OperatorId from operators where OperatorName=?", {db::Value(name)}));
}

// One text fills both InvoiceDate and InvoiceAddedDate; the report's condition and its order go by
// the latter.
void addInvoice(int number, int operatorId, const std::string& added) {
  DataModule_SQLServer->RunExecQuery(
      "insert into invoices (InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceDate, InvoiceAddedByOperatorId, "
      "InvoiceAddedDate) values (" + std::to_string(number) + ", 1, 1, '" + added + "', " + std::to_string(operatorId) +
      ", '" + added + "')");
}

// The line's points as (day, count) and the bar's label and value.
std::vector<std::pair<std::string, int>> linePoints(TForm_OperatorActivity& form) {
  std::vector<std::pair<std::string, int>> out;
  const QList<QAbstractSeries*> series = form.Chart_Invoices->chart()->series();
  // A chart with no series reads as an empty vector, which is how the tests see that a chart was
  // cleared. Two series left side by side would read as empty too, and so fail the comparison with
  // the expected points.
  if (series.size() != 1) return out;
  // The x values are milliseconds since the epoch and are turned back into a local date. The cast
  // is not checked at run time, so the chart's single series has to be a QLineSeries.
  for (const QPointF& p : static_cast<QLineSeries*>(series.front())->points())
    out.emplace_back(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(p.x())).date().toString(Qt::ISODate).toStdString(),
                     static_cast<int>(p.y()));
  return out;
}

// Flattens each value of each set of each series into one pair, so an expected vector with a
// single pair also proves that the chart holds exactly one bar.
std::vector<std::pair<std::string, int>> bars(TForm_OperatorActivity& form) {
  std::vector<std::pair<std::string, int>> out;
  for (QAbstractSeries* s : form.Chart_PaymentMethods->chart()->series())
    for (QBarSet* set : static_cast<QBarSeries*>(s)->barSets())
      for (int i = 0; i < set->count(); ++i) out.emplace_back(set->label().toStdString(), static_cast<int>(set->at(i)));
  return out;
}

class OperatorActivity : public ::testing::Test {
 protected:
  // The operators come first because the invoices store their ids. For 1 to 5 March five of the
  // seven invoices count: 9001, 9002 and 9005 for Pat, 9003 and 9004 for Alex.
  void SetUp() override {
    pat = addOperator("Pat", "5150");
    alex = addOperator("Alex", "5151");
    addInvoice(9001, pat, "2026-03-01 00:00:00");   // the start day at midnight: counted
    addInvoice(9002, pat, "2026-03-02 14:00:00");
    addInvoice(9003, alex, "2026-03-02 09:00:00");
    addInvoice(9004, alex, "2026-03-04 08:00:00");
    addInvoice(9005, pat, "2026-03-05 00:00:00");   // the end day at midnight: counted
    addInvoice(9006, pat, "2026-03-05 10:00:00");   // later on the end day: left out, as the form compares
    addInvoice(9007, alex, "2026-02-28 23:59:00");  // before the range
  }
  // Sets the controls and leaves the search to the caller. A name that is not in the list makes
  // findText return -1, which clears the operator choice instead of failing here.
  void choose(TForm_OperatorActivity& form, int activity, const std::string& operatorName) {
    form.ComboBox_ActivityType->setCurrentIndex(activity);
    form.ComboBox_Operators->setCurrentIndex(form.ComboBox_Operators->findText(toQ(operatorName)));
    form.DateTimePicker_StartDate->setDate(QDate(2026, 3, 1));
    form.DateTimePicker_EndDate->setDate(QDate(2026, 3, 5));
  }

  // Members are constructed in this order and destroyed in reverse, so the program state is set up
  // before the database and outlives it. SetUp runs after all of them exist.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  int pat = 0, alex = 0;
};

TEST_F(OperatorActivity, TheOperatorsListAndTheResetSearch) {
  TForm_OperatorActivity form;
  form.initialise();
  ASSERT_GE(form.ComboBox_Operators->count(), 3);
  EXPECT_EQ(form.ComboBox_Operators->itemText(0), "(all)");
  // Pat was inserted before Alex, so this order shows that the list is sorted by name and not by
  // id.
  EXPECT_EQ(form.ComboBox_Operators->itemText(1), "Alex");
  EXPECT_EQ(form.ComboBox_Operators->itemText(2), "Pat");
  EXPECT_EQ(form.ComboBox_ActivityType->currentText(), "Invoices Created");
  EXPECT_EQ(form.ComboBox_Operators->currentIndex(), 0);
  EXPECT_EQ(form.DateTimePicker_EndDate->date(), QDate::currentDate());
  EXPECT_EQ(form.DateTimePicker_StartDate->date(), QDate::currentDate().addDays(-30));
  EXPECT_FALSE(form.isQueryReady());
}

TEST_F(OperatorActivity, QueryTexts) {
  TForm_OperatorActivity form;
  form.initialise();
  choose(form, 0, "(all)");
  form.buildQuery();
  EXPECT_EQ(form.getActivityQuery().getText(),
            "select InvoiceId, InvoiceDate from invoices where InvoiceAddedDate>=CONVERT(datetime, '2026-03-01') "
            "and InvoiceAddedDate<=CONVERT(datetime, '2026-03-05') order by InvoiceAddedDate");
  // Choosing an operator puts its id ahead of the date bounds. The id comes from the database, so
  // the expected text is built from it.
  choose(form, 0, "Pat");
  form.buildQuery();
  EXPECT_EQ(form.getActivityQuery().getText(),
            "select InvoiceId, InvoiceDate from invoices where InvoiceAddedByOperatorId=" + std::to_string(pat) +
                " and InvoiceAddedDate>=CONVERT(datetime, '2026-03-01') and InvoiceAddedDate<=CONVERT(datetime, "
                "'2026-03-05') order by InvoiceAddedDate");
  EXPECT_TRUE(form.isQueryReady());
}

TEST_F(OperatorActivity, CountsPerDayAndInTotal) {
  TForm_OperatorActivity form;
  form.initialise();
  struct Case {
    std::string operatorName;
    int operatorId;
    std::vector<std::pair<std::string, int>> points;
    int total;
  };
  // A day without invoices gets no point: 3 March is missing from each case. For "(all)" the
  // points add up to 1 + 2 + 1 + 1 = 5, the value of the bar, and the entries carry -1 in place of
  // an operator id.
  const Case cases[] = {
      {"(all)", -1, {{"2026-03-01", 1}, {"2026-03-02", 2}, {"2026-03-04", 1}, {"2026-03-05", 1}}, 5},
      {"Pat", pat, {{"2026-03-01", 1}, {"2026-03-02", 1}, {"2026-03-05", 1}}, 3},
      {"Alex", alex, {{"2026-03-02", 1}, {"2026-03-04", 1}}, 2},
  };
  // The same form serves all three cases, so each search has to replace the series of the one
  // before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operatorName);
    choose(form, 0, c.operatorName);
    form.Button_Search->click();
    EXPECT_EQ(linePoints(form), c.points);
    EXPECT_EQ(bars(form), (std::vector<std::pair<std::string, int>>{{c.operatorName, c.total}}));
    ASSERT_EQ(form.getDayTotals().size(), c.points.size());
    for (const singleDayTotals_t& day : form.getDayTotals()) {
      // On 2 March both operators added an invoice, yet "(all)" still gives one entry for the day,
      // because the two are counted together under -1.
      ASSERT_EQ(day.entries.size(), 1u);
      EXPECT_EQ(day.entries.front().first, c.operatorId);
    }
  }
  EXPECT_EQ(form.Chart_Invoices->chart()->title(), "Activity By Date");
  EXPECT_EQ(form.Chart_PaymentMethods->chart()->title(), "Activity Totals");
  EXPECT_TRUE(static_cast<QBarSeries*>(form.Chart_PaymentMethods->chart()->series().front())->isLabelsVisible());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OperatorActivity, SearchesThatRunNothing) {
  TForm_OperatorActivity form;
  form.initialise();
  testsupport::TraceCounter trace;
  for (int activity : {1, 2}) {
    SCOPED_TRACE(activity);
    choose(form, 0, "(all)");
    form.Button_Search->click();
    // A drawn chart is needed first; without it the checks for empty charts below would pass even
    // if the second search cleared nothing.
    ASSERT_FALSE(linePoints(form).empty());
    trace.lines.clear();
    choose(form, activity, "(all)");
    form.Button_Search->click();
    EXPECT_TRUE(trace.lines.empty());
    EXPECT_FALSE(form.isQueryReady());
    EXPECT_TRUE(form.Chart_Invoices->chart()->series().isEmpty());
    EXPECT_TRUE(form.Chart_PaymentMethods->chart()->series().isEmpty());
  }
  // Reset Search leaves nothing for Refresh List until the next Search.
  choose(form, 0, "Pat");
  form.Button_Search->click();
  form.ToolButton_ResetSearch->click();
  // Cleared after the reset, so that just the statements run by Refresh List are looked at.
  trace.lines.clear();
  form.ToolButton_RefreshList->click();
  EXPECT_TRUE(trace.lines.empty());
  // Refresh List after a Search runs the query built.
  choose(form, 0, "Pat");
  form.Button_Search->click();
  trace.lines.clear();
  form.ToolButton_RefreshList->click();
  EXPECT_EQ(trace.count("select InvoiceId, InvoiceDate from invoices"), 1);
}

TEST_F(OperatorActivity, TheHiddenDataButtonOpensIt) {
  // The program's sections are registered at the test program's start, as at the program's.
  TForm_Main main;
  // isHidden reads the button's own flag. The main window is not shown in this test, so isVisible
  // would be false for any of its buttons and prove nothing.
  EXPECT_TRUE(main.BitBtn_ActivityByOperator->isHidden());
  EXPECT_TRUE(main.BitBtn_ActivityByOperator->isEnabled());
  testsupport::ModalDriver modals;
  std::vector<std::pair<std::string, int>> totals;
  // The handler is registered before the click that opens the dialog, since it has to drive the
  // dialog while that click is still being handled. The bars are copied to a local while the form
  // is open and compared after it has closed.
  modals.expect("Form_OperatorActivity", [&](QDialog& d) {
    auto& form = static_cast<TForm_OperatorActivity&>(d);
    choose(form, 0, "(all)");
    testsupport::click(d, "Button_Search");
    totals = bars(form);
    testsupport::click(d, "ToolButton_Exit");
  });
  main.BitBtn_ActivityByOperator->click();
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_EQ(totals, (std::vector<std::pair<std::string, int>>{{"(all)", 5}}));
}

}  // namespace
