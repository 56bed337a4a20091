// The low-stock test of the main window's minute timer in its worst case: 200,000 items of 500
// monitored item types, none of them low, so that every type is read (one query each). One run
// of StockStatusInfo::load and hasLowStock is timed against the same 500 per-type SELECTs (the
// body of sp_stocklevels_selectLowStockItems) read raw through the sqlite3 C API, prepared once.
// Each figure is the best of five runs. Aim: within 2 times the raw reads, and under 200 ms, since
// the test runs on the GUI thread.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/benchsupport.h"
#include "items/stockstatusinfo.h"

namespace {

constexpr int kItems = 200000;
constexpr int kTypes = 500;
constexpr int kFirstType = 100;
constexpr int kRuns = 5;  // each figure the best of them, in elapsed time

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("lowstock.db", false);
  const std::string& path = database->path();
  // Statuses 1 and 3 of a new database count as stock; 10 counts until the delivery day. Of the
  // 400 items of each type, 300 are in stock, 50 reserved for a delivery next year and 50 sold;
  // every trigger is 10.
  const std::string n = std::to_string(kItems);
  database->run(
      "INSERT INTO ItemStatus (ItemStatusId, ItemStatusName, CountAsStock, AvailableStock, NotStockAfterDelivery, "
      "SortOrder) VALUES (10, 'Reserved', 1, 0, 1, 4);"
      "WITH RECURSIVE t(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM t WHERE x < " + std::to_string(kTypes - 1) +
      ") INSERT INTO weights (WeightId, WeightDescription, fkCategoryId, MonitorStockLevel, LowStockTrigger) "
      "SELECT x + " + std::to_string(kFirstType) + ", 'Type ' || x, 1, 1, 10 FROM t;"
      "WITH RECURSIVE i(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM i WHERE x < " + std::to_string(kItems - 1) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, deliveryDropId, "
      "deliveryDropDate) SELECT x + 1000, 'Item ' || x, (x % " + std::to_string(kTypes) + ") + " +
      std::to_string(kFirstType) + ", CASE (x / " + std::to_string(kTypes) + ") % 8 WHEN 6 THEN 10 WHEN 7 THEN 2 "
      "ELSE 1 END, 1, CASE (x / " + std::to_string(kTypes) + ") % 8 WHEN 6 THEN 77 ELSE -1 END, "
      "CASE (x / " + std::to_string(kTypes) + ") % 8 WHEN 6 THEN '2099-06-01 00:00:00' ELSE '1980-01-01 00:00:00' END "
      "FROM i");
  database->settle();

  bool low = true;
  int statuses = 0;
  const double test = bench::bestOf(kRuns, false, [&] {
    StockStatusInfo info;
    info.load();
    low = info.hasLowStock();
    statuses = info.getEntryCount();
  });
  if (low || statuses != 3) {
    std::fprintf(stderr, "the test found a low type (%d statuses)\n", statuses);
    return 1;
  }

  sqlite3* raw = nullptr;
  sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(raw,
                         "SELECT fkItemStatusId, deliveryDropId, deliveryDropDate FROM items WHERE fkItemTypeId = ?1 "
                         "AND system = 0 AND fkItemStatusId IN (1, 3, 10)",
                         -1, &select, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "the raw select did not prepare: %s\n", sqlite3_errmsg(raw));
    return 1;
  }
  long long rows = 0;
  const double reads = bench::bestOf(kRuns, false, [&] {
    rows = 0;
    for (int type = kFirstType; type < kFirstType + kTypes; ++type) {
      sqlite3_bind_int(select, 1, type);
      while (sqlite3_step(select) == SQLITE_ROW) {
        rows += sqlite3_column_int(select, 0) + sqlite3_column_int(select, 1) > -100 ? 1 : 0;
        if (sqlite3_column_text(select, 2) == nullptr) std::exit(1);
      }
      sqlite3_reset(select);
    }
  });
  sqlite3_finalize(select);
  sqlite3_close(raw);

  std::printf("hasLowStock over %d items of %d monitored types, none low (best of five runs):\n", kItems, kTypes);
  std::printf("  load and hasLowStock:        %8.1f ms (aim: under 200)\n", test);
  std::printf("  the %d SELECTs read raw:    %8.1f ms (%lld rows)\n", kTypes, reads, rows);
  std::printf("  ratio:                       %8.2f (aim: at most 2)\n", test / reads);
  return 0;
}
