// The stock manager's selection actions on 200,000 listed items, on a database made by the
// creation code and filled as bench_stockmanager fills it: Select All followed by what every
// selection action does before its work (the selected-row count, then the selected items' ids
// in list order), and Export List to Excel CSV of all 15 columns into a temporary folder, each
// beside the list's own query (the SELECT of sp_stockman_selectItemsList, every column of every
// row) read raw through the sqlite3 C API. Each time is the best of seven runs of processor
// time, taken in turns; each ratio is the median of the runs' own ratios. The aim: the
// gathering below a tenth of the raw read (it touches no database), the export within five
// times it.
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "bench/stockdatabase.h"
#include "bench/support/benchsupport.h"
#include "core/localoptions.h"
#include "items/stockmanager.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/recordlist.h"

namespace {

constexpr int kItems = 200000;
constexpr int kRuns = 7;
const char* const kStatement = kStockStatement;
// The procedure's SELECT with those two filters, as SQLite reads it.
const char* const kRawSelect =
    "SELECT i.ItemId, i.ItemNumber, w.TypeCode, c.CategoryName, i.ItemName, s.ItemStatusName, i.DateAdded, "
    "a.calc_NameAndAddress, l.LocationName, i.ItemWeight, b.BatchId, b.BatchNumber, i.ItemPrice, "
    "i.fkItemPriceVatCodeId, i.ItemPriceVatCalcMethod, i.ItemPrice2, i.ItemPrice2VatCalcMethod, i.CostPrice, "
    "i.fkCostPriceVatCodeId, i.CostPriceVatCalcMethod "
    "FROM items i JOIN weights w ON w.WeightId = i.fkItemTypeId "
    "LEFT JOIN ItemCategories c ON c.CategoryId = w.fkCategoryId "
    "JOIN ItemStatus s ON s.ItemStatusId = i.fkItemStatusId "
    "JOIN ItemLocations l ON l.LocationId = i.fkLocationId "
    "JOIN batches b ON b.BatchId = i.fkBatchId "
    "JOIN addresses a ON a.AddressId = i.fkSupplierAddressId "
    "WHERE i.system = 0 AND i.fkLocationId IN (1) AND i.fkItemStatusId IN (1) "
    "ORDER BY i.ItemNumber, i.ItemId";

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  const std::unique_ptr<bench::Database> database = makeStockDatabase(kItems);
  if (!database) return 1;
  localOptions.openCSV = false;
  currentOperator.setRight(OperatorRight::AllowExportData, true);
  // A box would mean a refusal: the figures would not be the export's.
  setMessageBoxPresenter([](const MessageBoxRequest& r) {
    std::fprintf(stderr, "unexpected box: %s: %s\n", r.caption.c_str(), r.text.c_str());
    std::exit(1);
    return MsgOk;
  });
  const QString csvPath = QString::fromStdString(app.file("stock.csv"));
  setModalPresenter([&csvPath](QDialog& d) {
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    if (!name) std::exit(1);
    name->setText(csvPath);
    d.accept();
    return static_cast<int>(QDialog::Accepted);
  });

  TFrame_StockManager frame;
  frame.resize(1280, 800);
  frame.show();
  frame.setup();
  frame.adjustLayout();
  frame.setListQuery(kStatement);
  frame.loadItems(false);
  if (frame.RzListView_StockItems->rowCount() != kItems || frame.RzListView_StockItems->columnCount() != 15) {
    std::fprintf(stderr, "the list holds %d lines of %d columns\n", frame.RzListView_StockItems->rowCount(),
                 frame.RzListView_StockItems->columnCount());
    return 1;
  }

  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(database->path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
  auto rawRead = [raw] {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(raw, kRawSelect, -1, &st, nullptr) != SQLITE_OK) std::exit(1);
    long rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < 20; ++c) {
        switch (sqlite3_column_type(st, c)) {
          case SQLITE_INTEGER: bytes += static_cast<size_t>(sqlite3_column_int64(st, c) & 1); break;
          case SQLITE_FLOAT: bytes += sqlite3_column_double(st, c) > 0 ? 1 : 0; break;
          case SQLITE_TEXT: bytes += static_cast<size_t>(sqlite3_column_bytes(st, c)); break;
          default: break;
        }
      }
      ++rows;
    }
    sqlite3_finalize(st);
    if (rows != kItems || bytes == 0) std::exit(1);
  };
  auto gather = [&frame] {
    frame.ToolButton_SelectAllClick();
    if (frame.RzListView_StockItems->selectedCount() != kItems) std::exit(1);
    if (frame.getSelectedItemIds().size() != static_cast<size_t>(kItems)) std::exit(1);
    frame.RzListView_StockItems->clearSelection();
  };
  auto exportCsv = [&frame, &csvPath] {
    QFile::remove(csvPath);
    frame.ToolButton_ExportCSVClick();
    if (QFile(csvPath).size() < kItems * 100) std::exit(1);
  };

  double rawTime = 1e300, gatherTime = 1e300, exportTime = 1e300;
  std::vector<double> gatherRatios, exportRatios;
  for (int run = 0; run < kRuns; ++run) {
    const double r = processorMilliseconds(rawRead);
    const double g = processorMilliseconds(gather);
    const double e = processorMilliseconds(exportCsv);
    rawTime = std::min(rawTime, r);
    gatherTime = std::min(gatherTime, g);
    exportTime = std::min(exportTime, e);
    gatherRatios.push_back(g / r);
    exportRatios.push_back(e / r);
  }
  std::printf("The stock manager with %d items listed (processor time, best of %d runs):\n", kItems, kRuns);
  std::printf("  the list's query read raw (sqlite3):             %9.1f ms\n", rawTime);
  std::printf("  Select All, the count and the selected item ids: %9.1f ms  ratio %.3f (aim: below 0.1)\n",
              gatherTime, bench::median(gatherRatios));
  std::printf("  Export as CSV, all 15 columns:                   %9.1f ms  ratio %.2f (aim: at most 5)\n",
              exportTime, bench::median(exportRatios));
  sqlite3_close(raw);
  setModalPresenter({});
  setMessageBoxPresenter({});
  return 0;
}
