// The Gift Aid tracker's Ready list and its Active Donors list on a database of 10,000 and one
// of 100,000 ready items from a fifth as many donors, made by the creation code: each refill
// is the query, the fill, the column sizing and the summary line. The two sizes are printed
// side by side at the end with their ratio, which should stay near ten (linear in the rows).
// Then the refill of the Ready list of 100,000 items beside its own query and the reading of
// every field the list shows: processor time, seven runs taken in turns, the median of their
// ratios (goal: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "giftaid/giftaidtracker.h"
#include "operators/operator.h"
#include "ui/recordlist.h"
#include "values/currency.h"
#include "values/datetime.h"

namespace {

// One database per size, made on first use and kept for the run.
std::map<int, std::unique_ptr<bench::Database>> databases;

void useDatabase(int items) {
  auto& slot = databases[items];
  if (!slot) {
    slot = bench::Database::sqlite("giftaid.db", false);
    const std::string donors = std::to_string(items / 5);
    slot->run(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + donors +
        ") INSERT INTO contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId, email) "
        "SELECT x + 10, x + 10, 3, 'donor' || x || '@example.com' FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + donors +
        ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, FirstName, surname, address, PostCode, "
        "calc_NameAndAddress) SELECT x + 10, x + 10, 1, 'Donor', 'Number ' || x, '1 High Street' || char(10) || "
        "'Kestlebury', 'QX1 1AA', 'Donor Number ' || x || ', 1 High Street, Kestlebury, QX1 1AA' FROM n;"
        "INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
        "fkLocationId, fkInvoiceStatusId) VALUES (2, 1, '2024-03-01 10:00:00', 1, 1, 1, 1);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(items) +
        ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
        "DateAdded, ItemPrice, fkGiftAidStatusId, FirstInvoiceId, FirstInvoiceDate, FirstInvoiceSalePrice, "
        "LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice, GiftAidPostSaleLetterSent, GiftAidPostLetterDate) "
        "SELECT x + 1000, 'Donated item number ' || x, 1, 1, 1, (x % " + donors + ") + 11, '2024-02-01 10:00:00', "
        "(x % 90) + 0.99, 3, 2, '2024-03-01 10:00:00', (x % 90) + 0.5, 2, '2024-03-01 10:00:00', (x % 90) + 0.5, 1, "
        "'2024-03-05 00:00:00' FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  }
  DataModule_SQLServer = &slot->module();
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    std::exit(1);
  }
}

void BM_ReadyList(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  useDatabase(items);
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  for (auto _ : state) {
    tracker.refreshReadyList(false);
    if (tracker.RzListView_Ready_Items->rowCount() != items) state.SkipWithError("not every item was listed");
  }
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_ActiveDonors(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  useDatabase(items);
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  for (auto _ : state) {
    tracker.refreshActiveDonors(false);
    if (tracker.RzListView_ActiveDonors->rowCount() != items / 5)
      state.SkipWithError("not every donor was listed");
  }
  state.SetItemsProcessed(state.iterations() * items);
}

BENCHMARK(BM_ReadyList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ActiveDonors)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The Ready list's own query, and every field of every row read as the list reads it.
void readReadyRows(int items) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_giftAId_selectReadyItems")) std::exit(1);
  const char* const texts[] = {"TypeCode",      "CategoryName",        "ItemName",     "ItemStatusName",
                               "calc_NameAndAddress", "email",        "LocationName"};
  const char* const integers[] = {"ItemId", "ItemNumber", "ContactId", "LastInvoiceId", "ContactNumber"};
  std::vector<int> textColumns, integerColumns;
  for (const char* name : texts) textColumns.push_back(ds.findField(name));
  for (const char* name : integers) integerColumns.push_back(ds.findField(name));
  const int price = ds.findField("ItemPrice"), sale = ds.findField("LastInvoiceSalePrice"),
            saleDate = ds.findField("LastInvoiceDate"), added = ds.findField("DateAdded"),
            scanned = ds.findField("GiftAidDeclarationScanned");
  size_t bytes = 0;
  Currency total;
  int rows = 0;
  for (; !ds.eof(); ds.next(), ++rows) {
    for (int c : textColumns) bytes += ds.field(c).asString().size();
    for (int c : integerColumns) bytes += static_cast<size_t>(ds.field(c).asInteger() & 1);
    total += ds.field(price).asCurrency() + ds.field(sale).asCurrency();
    bytes += static_cast<size_t>(ds.field(saleDate).asDateTime().year() + ds.field(added).asDateTime().year());
    bytes += ds.field(scanned).asBoolean() ? 1 : 0;
  }
  if (rows != items || bytes == 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  // The two sizes side by side, of each list that ran.
  std::printf("\n%-18s %14s %14s %8s\n", "list (ms/refill)", "10,000 items", "100,000 items", "ratio");
  for (const char* name : {"BM_ActiveDonors", "BM_ReadyList"}) {
    const std::map<std::string, double> sizes = times.byArguments(name);
    if (sizes.empty()) continue;
    const double small = sizes.count("10000") ? sizes.at("10000") : 0;
    const double large = sizes.count("100000") ? sizes.at("100000") : 0;
    std::printf("%-18s %14.1f %14.1f %8.1f\n", name, small, large, small > 0 ? large / small : 0.0);
  }

  constexpr int kReady = 100000;
  useDatabase(kReady);
  {
    TForm_GiftAid tracker;
    tracker.open(-1, -1);
    std::vector<double> ratios;
    double refill = 1e300, reads = 1e300;
    for (int run = 0; run < 7; ++run) {
      const double r = processorMilliseconds([&] { readReadyRows(kReady); });
      const double f = processorMilliseconds([&] { tracker.refreshReadyList(false); });
      if (tracker.RzListView_Ready_Items->rowCount() != kReady) std::exit(1);
      ratios.push_back(f / r);
      refill = std::min(refill, f);
      reads = std::min(reads, r);
    }
    std::printf("\nReady list of %d items (processor time, best of 7 runs):\n", kReady);
    std::printf("  the refill:                       %9.1f ms\n", refill);
    std::printf("  its query and reading its rows:   %9.1f ms\n", reads);
    std::printf("  ratio of the refill to its query and row reads: %.2f (goal: at most 2; the median of the runs'"
                " own ratios)\n",
                bench::median(ratios));
  }
  DataModule_SQLServer = nullptr;
  databases.clear();
  benchmark::Shutdown();
  return 0;
}
