// The operator activity report's "Search" against 100,000 invoices, 20,000 of them added in the
// last 30 days (the form's default range), in a SQLite database made by the creation code: from
// the click to both charts filled. Prints the points and the total of the last run.
#include <benchmark/benchmark.h>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPushButton>

#include <cstdio>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "reports/operatoractivity.h"

namespace {

constexpr int kRows = 100000;
constexpr int kInRange = 20000;

// Invoice x + 1 (row 1 is the placeholder): the first 20,000 added 1 to 30 days ago, the rest
// 31 days ago and earlier, by operators 1 to 20.
void fill(TDataModule_SQLServer& module) {
  module.session()->engine().runScript(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kRows) +
      ") INSERT INTO invoices (InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceDate, InvoiceAddedDate, "
      "InvoiceAddedByOperatorId) SELECT x, 1, 1, d, d, x % 20 + 1 FROM (SELECT x, CASE WHEN x <= " +
      std::to_string(kInRange) +
      " THEN datetime('now', 'start of day', '-' || (x % 30 + 1) || ' days', '+' || (x % 600) || ' minutes') "
      "ELSE datetime('now', 'start of day', '-' || (31 + x % 3000) || ' days') END AS d FROM n);"
      "PRAGMA wal_checkpoint(TRUNCATE)");
}

TForm_OperatorActivity* form = nullptr;

void BM_ActivitySearch(benchmark::State& state) {
  for (auto _ : state) {
    form->Button_Search->click();
    benchmark::DoNotOptimize(form->Chart_Invoices->chart()->series().size());
  }
}

BENCHMARK(BM_ActivitySearch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("invoices.db", false);
  TDataModule_SQLServer& m = database->module();
  fill(m);
  TForm_OperatorActivity f;
  f.initialise();
  form = &f;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto* line = static_cast<QLineSeries*>(f.Chart_Invoices->chart()->series().front());
  const auto* bars = static_cast<QBarSeries*>(f.Chart_PaymentMethods->chart()->series().front());
  const double total = bars->barSets().front()->at(0);
  std::printf("last search: %d days charted, %.0f invoices counted (%d expected)\n",
              static_cast<int>(line->count()), total, kInRange);
  form = nullptr;
  DataModule_SQLServer = nullptr;
  return total == kInRange ? 0 : 1;
}
