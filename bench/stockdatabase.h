#pragma once
// The stock manager benchmarks' database: a SQLite file made by the creation code in the folder,
// opened by the data module (which becomes the main one) with its options and VAT codes loaded,
// and filled with that many items in stock at location 1: prices that split with VAT added and
// with VAT included (of 200, 150 and 40 amounts), names of a usual length. False after saying
// why when it cannot be made.
#include <cstdio>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "invoices/vathelpers.h"

// The list statement both benchmarks load: every item of that location and status.
inline const char* const kStockStatement = "EXEC sp_stockman_selectItemsList @locationIds='1',  @itemStatusIds='1'";

inline bool makeStockDatabase(TDataModule_SQLServer& module, const std::string& path, int items) {
  db::createMainDatabase(path);
  if (!module.openDatabase("localhost", "SQLITE", path)) {
    std::fprintf(stderr, "the database did not open: %s\n", module.getLastError().c_str());
    return false;
  }
  module.session()->engine().runScript(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(items) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded, ItemPrice, "
      "ItemPrice2, ItemPrice2VatCalcMethod, CostPrice, ItemWeight) "
      "SELECT x, 'Stock item number ' || x, 1, 1, 1, '2024-05-01 10:00:00', (x % 200) + 0.99, (x % 150) + 0.5, 1, "
      "(x % 40) + 0.25, 1.5 FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  DataModule_SQLServer = &module;
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return false;
  }
  vatHelpers::getDefaultVatCodeId();
  return true;
}
