// An Advanced search of the Checkout section's payment transactions returning 10,000 and
// 100,000 transactions, on a database made by the creation code: the whole load through
// loadPaymentTransactions beside the procedure with its rows read through DataSet alone, and,
// each on its own, the takings per method over the rows' lists and the column sizing; the list
// fill is what the load spends beyond those. Each time is the best of seven runs of processor
// time, taken in turns; the ratio is the median of the runs' own ratios of the whole load to the
// procedure with its rows. The aim: at most 4. Each load's "Total Taken" is checked against the
// stored payments' sum, to the penny. The frame is shown, as on the main window.
#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "platform/qtext.h"
#include "till/basket.h"
#include "till/transactionsbrowser.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kRuns = 7;

struct Figures {
  double whole = 1e300, procedure = 1e300, takings = 1e300, sizing = 1e300, ratio = 0;
};

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("till.db", false);
  TDataModule_SQLServer& module = database->module();
  // 10,000 transactions in 2023 and 100,000 in 2024, at two sites; each paid in cash, every
  // third with some card money given back.
  const std::string all = std::to_string(kSmall + kLarge), small = std::to_string(kSmall);
  module.session()->engine().runScript(
      "INSERT INTO PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) VALUES (2, 'Card', 2);"
      "INSERT INTO ItemLocations (LocationId, LocationName) VALUES (2, 'Second site');"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + all + ") "
      "INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
      "SELECT x, x, datetime(CASE WHEN x <= " + small + " THEN '2023-01-01' ELSE '2024-01-01' END, "
      "'+' || (x % 300) || ' days', '+' || (x % 600) || ' minutes'), 1 + x % 2, 1 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + all + ") "
      "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
      "SELECT 1, 1, (x % 50) + 0.35, x FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + all + ") "
      "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
      "SELECT 1, 2, -((x % 7) + 0.15), x FROM n WHERE x % 3 = 0;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
  DataModule_SQLServer = &module;
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return 1;
  }

  TFrame_Basket frame;
  frame.resize(1280, 800);
  frame.show();
  frame.initialise(true);
  frame.RzPageControl_TransactionsFilters->setCurrentWidget(frame.TabSheet_TransactionsAdvanced);

  auto measure = [&](int expected, QDate from, QDate to) {
    frame.DateTimePicker_AdvancedStartDate->setDate(from);
    frame.DateTimePicker_AdvancedEndDate->setDate(to);
    frame.buildTransactionsQuery();
    const std::string call = frame.getTransactionsQueryText();
    // The stored payments of those transactions, summed by the database.
    DataSet sum;
    if (!module.RunSelectQuery(sum, "select sum(PaymentAmount) from InvoicePayments p join transactions t on "
                                    "t.TransId = p.fkTransId where t.TransDate >= '" +
                                        fromQ(from.toString("yyyy-MM-dd")) + "' and t.TransDate < '" +
                                        fromQ(to.addDays(1).toString("yyyy-MM-dd")) + "'"))
      std::exit(1);
    const std::string stored = "Total Taken: " + formatCurrency(sum.field(0).asCurrency(), true);
    sum.close();

    std::vector<std::pair<std::string, std::string>> lists;
    auto procedure = [&] {
      lists.clear();
      DataSet ds;
      if (!module.RunSelectQuery(ds, call)) std::exit(1);
      const int cId = ds.findField("TransId"), cDate = ds.findField("TransDate"), cTotal = ds.findField("TransTotal"),
                cLocation = ds.findField("LocationID"), cNames = ds.findField("PaymentMethodNames"),
                cType = ds.findField("ContactTypeName"), cIds = ds.findField("PaymentMethodIDs"),
                cAmounts = ds.findField("PaymentMethodAmounts"), cDiffers = ds.findField("InvoiceDateDiffers");
      long long check = 0;
      lists.reserve(static_cast<size_t>(ds.recordCount()));
      for (; !ds.eof(); ds.next()) {
        check += ds.field(cId).asInteger() + ds.field(cLocation).asInteger() + ds.field(cDiffers).asInteger();
        check += static_cast<long long>(ds.field(cDate).asDateTime().value());
        check += ds.field(cTotal).asCurrency() < Currency() ? 1 : 0;
        check += static_cast<long long>(ds.field(cNames).asString().size() + ds.field(cType).asString().size());
        lists.emplace_back(ds.field(cIds).asString(), ds.field(cAmounts).asString());
      }
      if (check == 0 || static_cast<int>(lists.size()) != expected) std::exit(1);
    };
    auto load = [&] {
      frame.loadPaymentTransactions(false);
      if (frame.RzListView_TransactionsList->rowCount() != expected) {
        std::fprintf(stderr, "the list holds %d lines, not %d\n", frame.RzListView_TransactionsList->rowCount(),
                     expected);
        std::exit(1);
      }
      if (fromQ(frame.Label_TransactionsGrandTotal->text()) != stored) {
        std::fprintf(stderr, "%s against the stored %s\n", fromQ(frame.Label_TransactionsGrandTotal->text()).c_str(),
                     stored.c_str());
        std::exit(1);
      }
    };
    auto takings = [&] {
      TransactionTakings t(static_cast<size_t>(getPaymentMethodCount()));
      for (const auto& [ids, amounts] : lists) t.add(ids, amounts);
      if (t.net.empty() || t.net[0] == Currency()) std::exit(1);
    };
    auto sizing = [&] { autoSizeListViewColumns(frame.RzListView_TransactionsList, 1.0f, -1); };

    Figures f;
    std::vector<double> ratios;
    for (int run = 0; run < kRuns; ++run) {
      const double p = processorMilliseconds(procedure);
      const double w = processorMilliseconds(load);
      f.takings = std::min(f.takings, processorMilliseconds(takings));
      f.sizing = std::min(f.sizing, processorMilliseconds(sizing));
      ratios.push_back(w / p);
      f.procedure = std::min(f.procedure, p);
      f.whole = std::min(f.whole, w);
    }
    std::sort(ratios.begin(), ratios.end());
    f.ratio = ratios[ratios.size() / 2];
    return f;
  };

  const Figures a = measure(kSmall, QDate(2023, 1, 1), QDate(2023, 12, 31));
  const Figures b = measure(kLarge, QDate(2024, 1, 1), QDate(2025, 12, 31));
  std::printf("Advanced search of the payment transactions (processor time, best of %d runs):\n", kRuns);
  std::printf("                                        %10d %10d  transactions\n", kSmall, kLarge);
  auto line = [](const char* what, double x, double y) {
    std::printf("  %-36s %8.1f ms %7.1f ms  (x%.1f)\n", what, x, y, x > 0 ? y / x : 0.0);
  };
  line("the procedure, its rows read", a.procedure, b.procedure);
  line("the list fill", std::max(0.0, a.whole - a.procedure - a.takings - a.sizing),
       std::max(0.0, b.whole - b.procedure - b.takings - b.sizing));
  line("the column sizing", a.sizing, b.sizing);
  line("the totals per method", a.takings, b.takings);
  line("the whole load", a.whole, b.whole);
  std::printf("  ratio of the whole load to the procedure with its rows: %.2f and %.2f (aim: at most 4; the median "
              "of the runs' own ratios)\n",
              a.ratio, b.ratio);

  // The By Day page's list of one day, as the till lists it again after every sale: read through
  // the date's index, it costs the day's rows, not the table's.
  frame.RzPageControl_TransactionsFilters->setCurrentWidget(frame.TabSheet_TransactionsByDay);
  frame.MonthCalendar_DayDate->setSelectedDate(QDate(2024, 3, 1));
  frame.buildTransactionsQuery();
  const std::string dayCall = frame.getTransactionsQueryText();
  const std::string site = dayCall.find("@locationId=") == std::string::npos
                               ? std::string()
                               : " and fkLocationId = " + dayCall.substr(dayCall.find("@locationId=") + 12);
  DataSet counted;
  if (!module.RunSelectQuery(counted, "select count(*) from transactions where TransDate >= '2024-03-01' and "
                                      "TransDate < '2024-03-02'" + site))
    return 1;
  const int dayRows = static_cast<int>(counted.field(0).asInteger());
  counted.close();
  double dayProcedure = 1e300, dayLoad = 1e300;
  for (int run = 0; run < kRuns; ++run) {
    dayProcedure = std::min(dayProcedure, processorMilliseconds([&] {
                              DataSet ds;
                              if (!module.RunSelectQuery(ds, dayCall) || ds.recordCount() != dayRows) std::exit(1);
                            }));
    dayLoad = std::min(dayLoad, processorMilliseconds([&] {
                         frame.loadPaymentTransactions(false);
                         if (frame.RzListView_TransactionsList->rowCount() != dayRows) std::exit(1);
                       }));
  }
  std::printf("By Day, one day of %d transactions among %d, as listed again after every sale:\n", dayRows,
              kSmall + kLarge);
  std::printf("  the procedure, its rows read %8.2f ms\n", dayProcedure);
  std::printf("  the whole load               %8.2f ms\n", dayLoad);
  DataModule_SQLServer = nullptr;
  return 0;
}
