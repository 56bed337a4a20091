// Listing 100,000 items in the stock manager through loadItems, on a database made by the
// creation code: the whole load on the Items List page, and its phases: the query and reading
// its rows, the three price splits of every row, the list fill, and the column sizing (the
// difference between a load on the Items List page and one on the Images page, which does not
// size the columns). Each figure is the best of three runs. The goal is under 5 s in all.
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "items/stockmanager.h"

namespace {

constexpr int kItems = 100000;
const char* const kStatement = "EXEC sp_stockman_selectItemsList @locationIds='1',  @itemStatusIds='1'";

double bestMilliseconds(const std::function<void()>& run) {
  double best = 1e300;
  for (int i = 0; i < 3; ++i) {
    QElapsedTimer timer;
    timer.start();
    run();
    best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const std::string path = dir.filePath("stock.db").toStdString();
  db::createMainDatabase(path);
  TDataModule_SQLServer module;
  if (!module.openDatabase("localhost", "SQLITE", path)) {
    std::fprintf(stderr, "the database did not open: %s\n", module.getLastError().c_str());
    return 1;
  }
  // Prices that split with VAT added and with VAT included, names of a usual length.
  module.session()->engine().runScript(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kItems) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded, ItemPrice, "
      "ItemPrice2, ItemPrice2VatCalcMethod, CostPrice, ItemWeight) "
      "SELECT x, 'Stock item number ' || x, 1, 1, 1, '2024-05-01 10:00:00', (x % 200) + 0.99, (x % 150) + 0.5, 1, "
      "(x % 40) + 0.25, 1.5 FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  DataModule_SQLServer = &module;
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return 1;
  }
  vatHelpers::getDefaultVatCodeId();
  localOptions.enableDevFeatures = true;

  TFrame_StockManager frame;
  frame.setup();
  frame.setListQuery(kStatement);
  size_t listed = 0;
  const double whole = bestMilliseconds([&] {
    frame.loadItems(false);
    listed = frame.getRows().size();
  });
  if (listed != static_cast<size_t>(kItems) ||
      frame.RzListView_StockItems->topLevelItemCount() != kItems) {
    std::fprintf(stderr, "the list holds %zu rows, not %d\n", listed, kItems);
    return 1;
  }
  frame.RzPageControl_Items->setCurrentWidget(frame.TabSheet_Images);
  const double unsized = bestMilliseconds([&] { frame.loadItems(false); });
  frame.RzPageControl_Items->setCurrentWidget(frame.TabSheet_ItemsList);

  const double query = bestMilliseconds([&] {
    DataSet ds;
    if (!module.RunSelectQuery(ds, kStatement)) std::exit(1);
    int sum = 0;
    for (; !ds.eof(); ds.next()) sum += ds.fieldByName("ItemNumber").asInteger();
    if (sum == 0) std::exit(1);
  });
  DataSet rows;
  module.RunSelectQuery(rows, kStatement);
  const double splits = bestMilliseconds([&] {
    Currency total;
    for (int r = 0; r < kItems; ++r) {
      for (int price = 0; price < 3; ++price) {
        InvoiceLine line;
        line.assign("", 1.0f, Currency::fromDouble(19.99), 1, price == 1 ? 1 : 0, Discount::kNone, Currency(), Currency(),
                    remoteOptions.NoDiscountReasonId, remoteOptions.NoItemId, -2, "", "", false, 0);
        total += line.getLineTotal();
      }
    }
    if (total == Currency()) std::exit(1);
  });

  std::printf("loadItems of %d items (best of three runs):\n", kItems);
  std::printf("  the whole load:             %9.1f ms (goal: under 5000)\n", whole);
  std::printf("  the query and its rows:     %9.1f ms\n", query);
  std::printf("  three price splits per row: %9.1f ms\n", splits);
  std::printf("  the list fill (the rest):   %9.1f ms\n", std::max(0.0, unsized - query - splits));
  std::printf("  the column sizing:          %9.1f ms\n", std::max(0.0, whole - unsized));
  DataModule_SQLServer = nullptr;
  return 0;
}
