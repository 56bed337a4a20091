#pragma once
// The stock manager benchmarks' database: a SQLite file made by the creation code, opened by its
// data module (which becomes the main one) with its options and VAT codes loaded, and filled
// with that many items in stock at location 1: prices that split with VAT added and with VAT
// included (of 200, 150 and 40 amounts), names of a usual length. None after saying why when it
// cannot be made.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "bench/support/benchsupport.h"
#include "invoices/vathelpers.h"

// The list statement both benchmarks load: every item of that location and status.
inline const char* const kStockStatement = "EXEC sp_stockman_selectItemsList @locationIds='1',  @itemStatusIds='1'";

inline std::unique_ptr<bench::Database> makeStockDatabase(int items) {
  try {
    std::unique_ptr<bench::Database> database = bench::Database::sqlite("stock.db");
    database->run(bench::numbers(items) +
                  "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded, "
                  "ItemPrice, ItemPrice2, ItemPrice2VatCalcMethod, CostPrice, ItemWeight) "
                  "SELECT x, 'Stock item number ' || x, 1, 1, 1, '2024-05-01 10:00:00', (x % 200) + 0.99, "
                  "(x % 150) + 0.5, 1, (x % 40) + 0.25, 1.5 FROM n");
    database->settle();
    vatHelpers::getDefaultVatCodeId();
    return database;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return nullptr;
  }
}
