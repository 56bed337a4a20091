// The administration's data tools on a database made by the creation code: the missing
// addresses report over 100,000 addresses, items, invoices and drops (every reference present),
// and the duplicate ID finder over the 100,000 supplier addresses of the items (each value held
// by two rows: 100,000 entries, the most the list shows). Each is measured against reading the
// same selects through DataSet alone; the ratios are printed at the end (aim: at most 2).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "admin/duplicateidfinder.h"
#include "admin/missingaddresses.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"

namespace {

constexpr int rows = 100000;

struct Database {
  QTemporaryDir dir;
  std::unique_ptr<TDataModule_SQLServer> module;
};
std::unique_ptr<Database> database;
std::map<std::string, double> millisecondsPerRun;

void useDatabase() {
  if (database) return;
  database = std::make_unique<Database>();
  const std::string path = database->dir.filePath("admintools.db").toStdString();
  db::createMainDatabase(path);
  database->module = std::make_unique<TDataModule_SQLServer>();
  if (!database->module->openDatabase("localhost", "SQLITE", path)) {
    std::fprintf(stderr, "the database did not open: %s\n", database->module->getLastError().c_str());
    std::exit(1);
  }
  const std::string n = std::to_string(rows);
  const std::string numbers = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ") ";
  database->module->session()->engine().runScript(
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
  DataModule_SQLServer = database->module.get();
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

class Collect : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) millisecondsPerRun[run.run_name.function_name] = run.GetAdjustedRealTime();
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Collect reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto at = [](const char* name) { return millisecondsPerRun.count(name) ? millisecondsPerRun.at(name) : 0.0; };
  std::printf("\n%-22s %12s %12s %8s\n", "tool (ms per run)", "DataSet", "tool", "ratio");
  const std::pair<const char*, std::pair<const char*, const char*>> tools[] = {
      {"missing addresses", {"BM_MissingAddresses_DataSet", "BM_MissingAddresses_Report"}},
      {"duplicate ID finder", {"BM_DuplicateIds_DataSet", "BM_DuplicateIds_Finder"}}};
  for (const auto& [tool, names] : tools) {
    const double base = at(names.first), measured = at(names.second);
    std::printf("%-22s %12.1f %12.1f %8.2f\n", tool, base, measured, base > 0 ? measured / base : 0.0);
  }
  DataModule_SQLServer = nullptr;
  database.reset();
  benchmark::Shutdown();
  return 0;
}
