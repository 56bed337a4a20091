// The reuse credits calculator and the items date discarded checker on a database made by the
// creation code: the calculator over 100,000 matching sold items (its select, the list fill and
// the totals), and the checker over 100,000 discarded items against 50,000 invoices (every tenth
// item a day off its invoice: 10,000 listed). Each is measured against reading the same
// statements through DataSet alone, the fields the window reads of every row; the ratios are
// printed at the end (aim: at most 3).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "admin/datediscardedchecker.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "reports/reusecredits.h"
#include "ui/recordlist.h"
#include "values/currency.h"
#include "values/datetime.h"

namespace {

constexpr int items = 100000;
constexpr int invoices = 50000;

std::unique_ptr<bench::Database> database;

void useDatabase() {
  if (database) return;
  database = bench::Database::sqlite("reusecredits.db", false);
  const auto numbers = bench::numbers;
  // 1,000 donors and buyers in two regions, 50,000 invoices on 50 days, 100,000 sold items of a
  // type of 0.1 kg, each on one invoice and discarded on its day (every tenth a day later).
  database->run(
      "INSERT INTO regions (RegionId, RegionName, system) VALUES (2, 'North', 0), (3, 'South', 0);"
      "INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, TypeCode, weight, IncludeInReuseCredits) "
      "VALUES (2, 'Fridge', 1, 'FRG', 0.1, 1);" +
      numbers(1000) + "INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId) SELECT x + 10, x, 1 FROM n;" +
      numbers(1000) +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, calc_FullName, CompanyName, address, PostCode, "
      "fkRegionId, calc_NameAndAddress) SELECT x + 10, x + 10, 1, 'Donor ' || x, 'Company ' || x, "
      "'1 High Street' || char(13) || char(10) || 'Kestlebury', 'QX1 1AA', 2 + (x % 2), 'Donor ' || x FROM n;" +
      numbers(invoices) +
      "INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
      "fkLocationId, fkInvoiceStatusId) SELECT x + 10, x + 1000, datetime('2026-01-01 10:30:00', '+' || (x % 50) || "
      "' days'), (x % 1000) + 11, (x % 1000) + 11, 1, 1 FROM n;" +
      numbers(items) +
      "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
      "FirstInvoiceId, FirstInvoiceSalePrice, InvoiceNumbers, DateCollected, DateDiscarded) SELECT x + 1000, "
      "'Donated item ' || x, 2, 2, 1, ((x * 7) % 1000) + 11, (x % " + std::to_string(invoices) + ") + 11, 12.5, "
      "CAST((x % " + std::to_string(invoices) + ") + 1001 AS TEXT), '2025-12-01', "
      "datetime('2026-01-01', '+' || (((x % " + std::to_string(invoices) + ") + 1) % 50 + (CASE WHEN x % 10 = 0 THEN 1 "
      "ELSE 0 END)) || ' days') FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  remoteOptions.DefaultSoldItemStatusId = 2;
  remoteOptions.NoInvoiceId = 1;
}

void searchEverySoldItem(TForm_ReuseCredits& f) {
  f.DateTimePicker_StartDate->setDate(QDate(2025, 12, 1));
  f.DateTimePicker_EndDate->setDate(QDate(2026, 3, 31));
  f.ComboBox_UseDate->setCurrentIndex(0);
  f.buildQuery();
}

// The calculator's select read through DataSet: every field the list shows, as it reads them.
void BM_ReuseCredits_DataSet(benchmark::State& state) {
  useDatabase();
  TForm_ReuseCredits f;
  f.initialise();
  searchEverySoldItem(f);
  const std::string sql = f.getSearchQuery().getText();
  const db::Values values = f.getSearchValues();
  for (auto _ : state) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql, values)) state.SkipWithError("the select failed");
    if (ds.recordCount() != items) state.SkipWithError("not every item matched");
    const int columns = ds.fieldCount();
    int64_t sum = 0;
    double weight = 0;
    Currency sales;
    const Field w = ds.fieldByName("weight");
    const Field price = ds.fieldByName("FirstInvoiceSalePrice");
    for (; !ds.eof(); ds.next()) {
      for (int c = 0; c < columns; ++c) sum += static_cast<int64_t>(ds.field(c).asString().size());
      weight += w.asFloat();
      sales += price.asCurrency();
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(weight);
    benchmark::DoNotOptimize(sales);
  }
}

void BM_ReuseCredits_Window(benchmark::State& state) {
  useDatabase();
  TForm_ReuseCredits f;
  f.initialise();
  for (auto _ : state) {
    searchEverySoldItem(f);
    f.runQuery(false);
    if (f.RzListView_Items->rowCount() != items || f.Label_TotalWeight->text() != "10000")
      state.SkipWithError("the list is not the expected one");
  }
}

// The checker's two selects read through DataSet.
void BM_DateDiscarded_DataSet(benchmark::State& state) {
  useDatabase();
  for (auto _ : state) {
    int64_t sum = 0;
    {
      DataSet ds;
      if (!DataModule_SQLServer->RunSelectQuery(
              ds, "SELECT InvoiceNumber, InvoiceDate FROM invoices WHERE system=0 ORDER BY InvoiceNumber"))
        state.SkipWithError("a select failed");
      const Field number = ds.fieldByName("InvoiceNumber");
      const Field date = ds.fieldByName("InvoiceDate");
      for (; !ds.eof(); ds.next()) sum += number.asInteger() + static_cast<int64_t>(date.asDateTime().value());
    }
    {
      DataSet ds;
      if (!DataModule_SQLServer->RunSelectQuery(
              ds, "SELECT * FROM (items inner join ItemStatus on ItemStatus.ItemStatusId=items.fkItemStatusId) WHERE "
                  "items.system=0 AND ItemStatus.discarded=1 ORDER BY items.ItemNumber"))
        state.SkipWithError("a select failed");
      // What the check reads of every row; the names only of the rows it lists.
      const Field id = ds.fieldByName("ItemId");
      const Field discarded = ds.fieldByName("DateDiscarded");
      const Field numbers = ds.fieldByName("InvoiceNumbers");
      for (; !ds.eof(); ds.next())
        sum += id.asInteger() + static_cast<int64_t>(discarded.asDateTime().value()) +
               static_cast<int64_t>(numbers.asString().size());
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_DateDiscarded_Checker(benchmark::State& state) {
  useDatabase();
  TForm_DateDiscardedChecker f;
  f.initialise();
  for (auto _ : state) {
    f.ToolButton_CheckAndRefreshItemsListClick();
    if (f.RzListView_Items->rowCount() != items / 10 || static_cast<int>(f.getInvoices().size()) != invoices)
      state.SkipWithError("the list is not the expected one");
  }
}

BENCHMARK(BM_ReuseCredits_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReuseCredits_Window)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DateDiscarded_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DateDiscarded_Checker)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  bench::printRatios(
      "tool (ms per run)", "DataSet", "tool",
      {{"reuse credits calculator", times.at("BM_ReuseCredits_DataSet"), times.at("BM_ReuseCredits_Window")},
       {"date discarded checker", times.at("BM_DateDiscarded_DataSet"), times.at("BM_DateDiscarded_Checker")}},
      30);
  database.reset();
  benchmark::Shutdown();
  return 0;
}
