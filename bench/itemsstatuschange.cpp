// The bulk change of item properties listing the stock manager's selected items, 10,000 and then
// 40,000 of them, in a SQLite database made by the creation code with the demo data: each item is
// looked up and listed as the stock manager hands it over, and a repeat is found among the rows
// already listed. Prints the time of each list (processor time, best of three runs), each item's
// share and the growth from the one to the other, which is 4 where the list grows linearly.
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/engine.h"
#include "database/session.h"
#include "items/itemsstatuschange.h"

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 40000;
constexpr int kRuns = 3;

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("items.db", true, true);
  TDataModule_SQLServer& module = database->module();
  // Copies of the demo's item 1000 (ItemId 2), numbered from 500,001.
  module.session()->engine().runScript(
      bench::numbers(kLarge) +
      "INSERT INTO items (ItemNumber, ItemName, fkItemStatusId, fkLocationId, fkItemTypeId, fkBatchId, "
      "fkSupplierAddressId, DateAdded) SELECT 500000 + x, 'Listed item ' || x, 1, 1, i.fkItemTypeId, i.fkBatchId, "
      "i.fkSupplierAddressId, i.DateAdded FROM items i, n WHERE i.ItemId = 2;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
  DataSet ds;
  if (!module.RunSelectQuery(ds, "select ItemId from items where ItemNumber > 500000 order by ItemId")) return 1;
  std::vector<int> ids;
  for (; !ds.eof(); ds.next()) ids.push_back(static_cast<int>(ds.field(0).asInteger()));
  ds.close();
  if (ids.size() != static_cast<size_t>(kLarge)) return 1;

  TForm_ItemsStatusChange dialog;
  auto list = [&](int count) {
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
      dialog.reset();
      best = std::min(best, bench::milliseconds(true, [&] {
                        for (int k = 0; k < count; ++k) dialog.addItem(ids[static_cast<size_t>(k)]);
                      }));
      if (dialog.RzListView_ItemsList->topLevelItemCount() != count) {
        std::fprintf(stderr, "%d rows listed, not %d\n", dialog.RzListView_ItemsList->topLevelItemCount(), count);
        std::exit(1);
      }
    }
    return best;
  };
  const double small = list(kSmall), large = list(kLarge);
  std::printf("Change Properties for Multiple Items, the selected items listed (processor time, best of %d runs):\n",
              kRuns);
  std::printf("  %6d items %9.1f ms  (%.3f ms an item)\n", kSmall, small, small / kSmall);
  std::printf("  %6d items %9.1f ms  (%.3f ms an item)\n", kLarge, large, large / kLarge);
  std::printf("  growth %.2f for %d times the items (linear: %d)\n", large / small, kLarge / kSmall, kLarge / kSmall);
  DataModule_SQLServer = nullptr;
  return 0;
}
