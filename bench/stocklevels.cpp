// The Stock Levels tab and the stock items window on a database made by the creation code with
// 200,000 items, every one a candidate (in a count-as-stock status), of 1,000 item types in five
// categories; one type holds 20,000 of them. refreshLevels is timed whole and by its steps (the
// two procedure calls, the bucketing of the items, the fill of the counts, rows and list), beside
// the two procedures' SELECTs read raw through the sqlite3 C API; the stock items window's
// refreshItems of the big type beside its SELECT read raw. Each figure is the best of five runs.
// Aims: the two calls within 1.5 times their raw reads, the whole refresh within 3 times; the
// window within 10 times its raw read.
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "items/stockitems.h"
#include "items/stocklevels.h"
#include "items/stocklevelsdata.h"
#include "ui/recordlist.h"

namespace {

constexpr int kItems = 200000;
constexpr int kTypes = 1000;
constexpr int kFirstType = 100;
constexpr int kBigTypeItems = 20000;
constexpr int kRuns = 5;

double bestMilliseconds(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return best;
}

// Steps through every row of the statement reading each column as the client reads it (numbers
// as numbers, texts and dates as text); returns the rows.
long long readRaw(sqlite3* raw, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(raw, sql, -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "the raw select did not prepare: %s\n", sqlite3_errmsg(raw));
    std::exit(1);
  }
  long long rows = 0;
  const int columns = sqlite3_column_count(statement);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_TEXT) {
        if (sqlite3_column_text(statement, c) == nullptr) std::exit(1);
      } else {
        rows += sqlite3_column_int64(statement, c) == -999999 ? 1 : 0;
      }
    }
  }
  sqlite3_finalize(statement);
  return rows;
}

// The text columns' collation for the raw connection: letter case ignored, as SQLite's own
// NOCASE compares (the program's own also folds letters beyond ASCII).
int rawNoCase(void*, int leftLength, const void* left, int rightLength, const void* right) {
  const int common = std::min(leftLength, rightLength);
  const int compared = sqlite3_strnicmp(static_cast<const char*>(left), static_cast<const char*>(right), common);
  return compared != 0 ? compared : leftLength - rightLength;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("stocklevels.db", false);
  TDataModule_SQLServer& module = database->module();
  const std::string& path = database->path();
  // Statuses 1 and 3 of a new database count as stock; 10 counts until the delivery day. Of the
  // items, six in eight are in stock, one reserved for a delivery next year and one refunded.
  // The first type holds 20,000 items, the others 180 each; every type is monitored.
  const std::string big = std::to_string(kBigTypeItems);
  const std::string others = std::to_string(kTypes - 1);
  module.session()->engine().runScript(
      "INSERT INTO ItemStatus (ItemStatusId, ItemStatusName, CountAsStock, AvailableStock, NotStockAfterDelivery, "
      "SortOrder) VALUES (10, 'Reserved', 1, 0, 1, 4);"
      "INSERT INTO ItemCategories (CategoryId, CategoryName, system) VALUES (2, 'Furniture', 0), (3, 'Electrical', 0), "
      "(4, 'Household', 0), (5, 'Books', 0);"
      "WITH RECURSIVE t(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM t WHERE x < " + std::to_string(kTypes - 1) +
      ") INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, MonitorStockLevel, LowStockTrigger, "
      "StockTarget) SELECT x + " + std::to_string(kFirstType) + ", 'Item type ' || x, (x % 5) + 1, 1, 10, 200 FROM t;"
      "WITH RECURSIVE i(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM i WHERE x < " + std::to_string(kItems - 1) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, deliveryDropId, "
      "deliveryDropDate) SELECT x + 1000, 'Stock item number ' || x, CASE WHEN x < " + big + " THEN " +
      std::to_string(kFirstType) + " ELSE ((x - " + big + ") % " + others + ") + " + std::to_string(kFirstType + 1) +
      " END, CASE x % 8 WHEN 6 THEN 10 WHEN 7 THEN 3 ELSE 1 END, 1, CASE x % 8 WHEN 6 THEN 77 ELSE -1 END, "
      "CASE x % 8 WHEN 6 THEN '2099-06-01 00:00:00' ELSE '1980-01-01 00:00:00' END FROM i; "
      "PRAGMA wal_checkpoint(TRUNCATE)");
  DataModule_SQLServer = &module;

  // ---- the Stock Levels tab ----
  TFrame_StockLevels frame;
  frame.resize(1280, 800);
  frame.show();
  frame.setup();
  stockLevelsRefreshTimes_t steps{1e300, 1e300, 1e300, 1e300};
  const double refresh = bestMilliseconds([&] {
    frame.refreshLevels(false);
    if (frame.RzListView_Lines->rowCount() != kTypes) {
      std::fprintf(stderr, "the list holds %d types, not %d\n", frame.RzListView_Lines->rowCount(), kTypes);
      std::exit(1);
    }
    const stockLevelsRefreshTimes_t& t = frame.getLastRefreshTimes();
    steps.itemsCall = std::min(steps.itemsCall, t.itemsCall);
    steps.bucketing = std::min(steps.bucketing, t.bucketing);
    steps.typesCall = std::min(steps.typesCall, t.typesCall);
    steps.fill = std::min(steps.fill, t.fill);
  });

  sqlite3* raw = nullptr;
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_create_collation(raw, "TSQL_NOCASE", SQLITE_UTF8, nullptr, rawNoCase);
  long long itemRows = 0, typeRows = 0, windowRows = 0;
  const double itemsRaw = bestMilliseconds([&] {
    itemRows = readRaw(raw,
                       "SELECT fkItemTypeId AS weightId, deliveryDropDate, deliveryDropId, fkItemStatusId, ItemId "
                       "FROM items WHERE system = 0 AND fkItemStatusId IN (1, 3, 10) ORDER BY fkItemTypeId");
  });
  const double typesRaw = bestMilliseconds([&] {
    typeRows = readRaw(raw,
                       "SELECT w.WeightId, c.CategoryName, w.WeightDescription, w.MonitorStockLevel, w.StockTarget, "
                       "w.LowStockTrigger FROM weights w LEFT JOIN ItemCategories c ON c.CategoryId = w.fkCategoryId "
                       "WHERE w.system = 0 ORDER BY c.CategoryName, w.WeightDescription, w.WeightId");
  });

  // ---- the stock items window of the big type ----
  TForm_StockItems window;
  window.resize(1000, 700);
  window.show();
  window.setup(kFirstType);
  const double items = bestMilliseconds([&] {
    window.refreshItems(false);
    if (window.getCount() != kBigTypeItems) {
      std::fprintf(stderr, "the window lists %d items, not %d\n", window.getCount(), kBigTypeItems);
      std::exit(1);
    }
  });
  const std::string windowSql =
      "SELECT items.ItemNumber, items.ItemId, items.fkItemStatusId, items.ItemName, items.deliveryDropId, "
      "items.deliveryDropDate, ItemStatus.ItemStatusName, ItemLocations.LocationName FROM items INNER JOIN ItemStatus "
      "ON ItemStatus.ItemStatusId = items.fkItemStatusId INNER JOIN ItemLocations ON ItemLocations.LocationId = "
      "items.fkLocationId WHERE fkItemTypeId = " + std::to_string(kFirstType) +
      " AND fkItemStatusId IN (1, 3, 10) ORDER BY ItemNumber";
  const double windowRaw = bestMilliseconds([&] { windowRows = readRaw(raw, windowSql.c_str()); });
  sqlite3_close(raw);

  const double calls = steps.itemsCall + steps.typesCall;
  const double rawReads = itemsRaw + typesRaw;
  std::printf("Stock levels over %d items (all candidates) of %d item types (best of %d runs):\n", kItems, kTypes, kRuns);
  std::printf("  items procedure call:        %8.1f ms   raw SELECT %8.1f ms (%lld rows)\n", steps.itemsCall, itemsRaw,
              itemRows);
  std::printf("  item types procedure call:   %8.1f ms   raw SELECT %8.1f ms (%lld rows)\n", steps.typesCall, typesRaw,
              typeRows);
  std::printf("  bucketing:                   %8.1f ms\n", steps.bucketing);
  std::printf("  fill (counts, rows, list):   %8.1f ms\n", steps.fill);
  std::printf("  whole refreshLevels:         %8.1f ms\n", refresh);
  std::printf("  the two calls / raw reads:   %8.2f (aim: at most 1.5)\n", calls / rawReads);
  std::printf("  whole refresh / raw reads:   %8.2f (aim: at most 3)\n", refresh / rawReads);
  std::printf("Stock items window of one type holding %d items:\n", kBigTypeItems);
  std::printf("  whole refreshItems:          %8.1f ms   raw SELECT %8.1f ms (%lld rows)\n", items, windowRaw, windowRows);
  std::printf("  refreshItems / raw read:     %8.2f (aim: at most 10)\n", items / windowRaw);
  DataModule_SQLServer = nullptr;
  return 0;
}
