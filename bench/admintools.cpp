// The administration's data tools on a database made by the creation code: the missing
// addresses report over 100,000 addresses, items, invoices and drops (every reference present),
// and the duplicate ID finder over the 100,000 supplier addresses of the items (each value held
// by two rows: 100,000 entries, the most the list shows). Each is measured against reading the
// same selects through DataSet alone; the ratios are printed at the end (aim: at most 2).
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <memory>
#include <string>

#include "admin/duplicateidfinder.h"
#include "admin/missingaddresses.h"
#include "bench/support/benchsupport.h"

namespace {

constexpr int rows = 100000;

std::unique_ptr<bench::Database> database;

void useDatabase() {
  if (database) return;
  database = bench::Database::sqlite("admintools.db", false);
  const std::string n = std::to_string(rows);
  const std::string numbers = bench::numbers(rows);
  database->run(
      numbers +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, FirstName, surname, address, PostCode) "
      "SELECT x + 10, 1, x + 1, 'First', 'Surname ' || x, '1 High Street', 'QX1 1AA' FROM n;" +
      numbers +
      "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
      "DateAdded) SELECT x + 1000, 'Donated item ' || x, 1, 1, 1, (x % " + std::to_string(rows / 2) +
      ") + 11, '2024-02-01 10:00:00' FROM n;" +
      numbers +
      "INSERT INTO invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
      "fkInvoiceStatusId) SELECT x + 1000, '2024-03-01 10:00:00', (x % " + n + ") + 11, ((x * 7) % " + n +
      ") + 11, 1, 1 FROM n;" +
      numbers +
      "INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) SELECT '2024-03-04 00:00:00', 1, 1, "
      "((x * 13) % " + n + ") + 11 FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  // One report first, so that the first measured run does not pay for reading the file.
  TForm_MissingAddresses::report(*DataModule_SQLServer);
}

// The six selects of the report, read through DataSet: each row's reference as a whole number.
void BM_MissingAddresses_DataSet(benchmark::State& state) {
  useDatabase();
  const std::pair<const char*, const char*> selects[] = {
      {"select * from addresses order by AddressId", "AddressId"},
      {"select TransId, TransNumber, TransDate, fkAddressId from transactions order by fkAddressId", "fkAddressId"},
      {"select InvoiceId, InvoiceNumber, fkInvoiceAddressId from invoices order by fkInvoiceAddressId",
       "fkInvoiceAddressId"},
      {"select InvoiceId, InvoiceNumber, fkCustomerAddressId from invoices order by fkCustomerAddressId",
       "fkCustomerAddressId"},
      {"select ItemId, ItemNumber, fkSupplierAddressId from items order by fkSupplierAddressId", "fkSupplierAddressId"},
      {"select DropId, DropDate, fkDropAddressId from drops order by fkDropAddressId", "fkDropAddressId"}};
  for (auto _ : state) {
    int64_t sum = 0;
    for (const auto& [sql, column] : selects) {
      DataSet ds;
      if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) state.SkipWithError("a select failed");
      const Field f = ds.fieldByName(column);
      for (; !ds.eof(); ds.next()) sum += f.asInteger();
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_MissingAddresses_Report(benchmark::State& state) {
  useDatabase();
  TForm_MissingAddresses finder;
  finder.initialise();
  for (auto _ : state) {
    finder.Button_SearchClick();
    if (!finder.Memo1->toPlainText().contains("0 drops have missing drop addresses"))
      state.SkipWithError("the report is not the expected one");
  }
}

// The finder's select, read through DataSet.
void BM_DuplicateIds_DataSet(benchmark::State& state) {
  useDatabase();
  for (auto _ : state) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(
            ds, "select [fkSupplierAddressId] from [items] order by [fkSupplierAddressId]"))
      state.SkipWithError("the select failed");
    int64_t sum = 0;
    const Field f = ds.field(0);
    for (; !ds.eof(); ds.next()) sum += f.asInteger();
    benchmark::DoNotOptimize(sum);
  }
}

void BM_DuplicateIds_Finder(benchmark::State& state) {
  useDatabase();
  TForm_DuplicateIdFinder finder;
  finder.initialise();
  finder.Edit_TableName->setText("items");
  finder.Edit_FieldName->setText("fkSupplierAddressId");
  for (auto _ : state) {
    finder.Button_FindDuplicatesClick();
    if (finder.Label_Duplicates->text() != "100000 duplicate(s)") state.SkipWithError("unexpected count");
  }
}

BENCHMARK(BM_MissingAddresses_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MissingAddresses_Report)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DuplicateIds_DataSet)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DuplicateIds_Finder)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  bench::printRatios("tool (ms per run)", "DataSet", "tool",
                     {{"missing addresses", times.at("BM_MissingAddresses_DataSet"), times.at("BM_MissingAddresses_Report")},
                      {"duplicate ID finder", times.at("BM_DuplicateIds_DataSet"), times.at("BM_DuplicateIds_Finder")}});
  database.reset();
  benchmark::Shutdown();
  return 0;
}
