// The collections statistics on a database made by the creation code: 100,000 items collected on
// 1,000 collection drops of the last thirty days, in 30 categories of 10 item types each. The
// window's query (the statement, the aggregation by category and item type and the lists' fill)
// is measured against reading the same statement through DataSet alone, the fields the window
// reads of every row; the ratio is printed at the end (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "reports/collectionsstatistics.h"
#include "ui/recordlist.h"
#include "values/currency.h"

namespace {

constexpr int items = 100000;
constexpr int categories = 30;
constexpr int types = 300;

std::unique_ptr<bench::Database> database;

void useDatabase() {
  if (database) return;
  database = bench::Database::sqlite("collections.db", false);
  const auto numbers = bench::numbers;
  // Drops on the days of the last four weeks (midday, whatever the hour of the run), at 100
  // addresses of two post code areas.
  database->run(
      numbers(categories) +
      "INSERT INTO ItemCategories (CategoryId, CategoryName, system) SELECT x + 10, 'Category ' || x, 0 FROM n;" +
      numbers(types) +
      "INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, TypeCode) SELECT x + 10, 'Item type ' || x, "
      "(x % " + std::to_string(categories) + ") + 11, 'T' || x FROM n;" +
      numbers(100) + "INSERT INTO contacts (ContactId, ContactNumber, fkContactTypeId) SELECT x + 10, x, 1 FROM n;" +
      numbers(100) +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, calc_FullName, PostCode, calc_NameAndAddress) "
      "SELECT x + 10, x + 10, 1, 'Donor ' || x, CASE WHEN x % 2 = 0 THEN 'QX1 ' ELSE 'QX2 ' END || x || 'AB', "
      "'Donor ' || x FROM n;" +
      numbers(1000) +
      "INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) SELECT x + 10, "
      "datetime(date('now', 'localtime', '-' || (x % 28) || ' days'), '+12 hours'), 1, 1, (x % 100) + 11 FROM n;" +
      numbers(items) +
      "INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
      "fkSupplierAddressId, ItemWeight) SELECT x + 10, x + 1000, 'Donated item ' || x, ((x * 7) % " +
      std::to_string(types) + ") + 11, 1, 1, 1, 0.25 + (x % 40) FROM n;" + numbers(items) +
      "INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) SELECT (x % 1000) + 11, x + 10, 0 FROM n; "
      "PRAGMA wal_checkpoint(TRUNCATE)");
}

// The window's statement read through DataSet: every field its aggregation reads.
void BM_CollectionsStatistics_DataSet(benchmark::State& state) {
  useDatabase();
  TForm_CollectionsStatistics f;
  f.initialise();
  const std::string sql = f.getSelectText();
  const db::Values values = f.getSelectValues();
  for (auto _ : state) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql, values)) state.SkipWithError("the select failed");
    if (ds.recordCount() != items) state.SkipWithError("not every item matched");
    const Field weight = ds.fieldByName("ItemWeight");
    const Field category = ds.fieldByName("CategoryId");
    const Field categoryName = ds.fieldByName("CategoryName");
    const Field type = ds.fieldByName("WeightId");
    const Field typeName = ds.fieldByName("WeightDescription");
    const Field itemId = ds.fieldByName("ItemId");
    const Field number = ds.fieldByName("ItemNumber");
    const Field name = ds.fieldByName("ItemName");
    const Field postCode = ds.fieldByName("PostCode");
    int64_t sum = 0;
    Currency total;
    for (; !ds.eof(); ds.next()) {
      total += weight.asCurrency();
      sum += category.asInteger() + type.asInteger() + itemId.asInteger() + number.asInteger();
      sum += static_cast<int64_t>(categoryName.asString().size() + typeName.asString().size() +
                                  name.asString().size() + postCode.asString().size());
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(total);
  }
}

void BM_CollectionsStatistics_Window(benchmark::State& state) {
  useDatabase();
  TForm_CollectionsStatistics f;
  f.initialise();
  for (auto _ : state) {
    f.runQuery();
    if (f.RzListView_BreakdownCategories->rowCount() != categories ||
        static_cast<int>(f.getItemTypes().size()) != types)
      state.SkipWithError("the lists are not the expected ones");
  }
}

BENCHMARK(BM_CollectionsStatistics_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CollectionsStatistics_Window)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  bench::printRatios(
      "collections statistics", "DataSet", "window",
      {{"ms per run", times.at("BM_CollectionsStatistics_DataSet"), times.at("BM_CollectionsStatistics_Window")}}, 30);
  database.reset();
  benchmark::Shutdown();
  return 0;
}
