// Claiming every item of the Gift Aid tracker's Ready list into a new batch, on a database of
// 1,000 and one of 10,000 ready items made by the creation code: the checks, the batch, the
// item updates and the frozen rows in one transaction, then the Ready list refilled. Between
// runs the items are put back unclaimed. The two sizes are printed side by side at the end with
// their ratio, which should stay near ten (linear in the items).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "giftaid/giftaidtracker.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/recordlist.h"

namespace {

std::map<int, std::unique_ptr<bench::Database>> databases;

void useDatabase(int items) {
  auto& slot = databases[items];
  if (!slot) {
    slot = bench::Database::sqlite("claim.db", false);
    const std::string donors = std::to_string(items / 5);
    const std::string count = std::to_string(items);
    // Ready items: sold (status 2 is discarded), the letter 30 days old on the last sale.
    slot->run(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + donors +
        ") INSERT INTO contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId) SELECT x + 10, x + 10, 3 FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + donors +
        ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, calc_FullName, calc_NameAndAddress) "
        "SELECT x + 10, x + 10, 1, 'Donor ' || x, 'Donor ' || x || ', 1 High Street, Kestlebury' FROM n;"
        "INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
        "fkLocationId, fkInvoiceStatusId) VALUES (2, 1, '2024-03-01 10:00:00', 1, 1, 1, 1);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + count +
        ") INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
        "fkSupplierAddressId, DateAdded, fkGiftAidStatusId, FirstInvoiceId, FirstInvoiceDate, FirstInvoiceSalePrice, "
        "LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice, GiftAidPostSaleLetterSent, GiftAidPostLetterDate, "
        "GiftAidLetterSalePrice, GiftAidLetterSaleInvoiceID) SELECT x + 10, x + 1000, 'Donated item ' || x, 1, 2, 1, "
        "(x % " + donors + ") + 11, '2024-02-01 10:00:00', 3, 2, '2024-03-01 10:00:00', 10, 2, '2024-03-01 10:00:00', "
        "10, 1, '2024-03-05 00:00:00', 10, 2 FROM n;"
        "INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId, cSubTotal, cTaxTotal, cLineTotal) "
        "SELECT 2, ItemName, 10, 1, ItemId, 8.33, 1.67, 10 FROM items WHERE ItemId > 10;"
        "PRAGMA wal_checkpoint(TRUNCATE)");
  }
  DataModule_SQLServer = &slot->module();
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    std::exit(1);
  }
}

void putBackUnclaimed() {
  TDataModule_SQLServer& module = *DataModule_SQLServer;
  module.RunExecQuery("delete from GiftAidBatchedItems");
  module.RunExecQuery("update items set fkGiftAidBatchId=1, fkGiftAidStatusId=3 where ItemId > 10");
  module.RunExecQuery("delete from GiftAidBatches where GiftAidBatchId<>1");
}

void BM_ClaimReadyItems(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  useDatabase(items);
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  for (auto _ : state) {
    state.PauseTiming();
    putBackUnclaimed();
    tracker.refreshReadyList(false);
    tracker.RzListView_Ready_Items->selectAll();
    state.ResumeTiming();
    tracker.claimSelectedItems(TForm_GiftAid::kReady);
    state.PauseTiming();
    if (tracker.RzListView_Ready_Items->rowCount() != 0) state.SkipWithError("items were left unclaimed");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * items);
}

BENCHMARK(BM_ClaimReadyItems)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  // A box or the messages window would mean a refused claim: say so and go on.
  bench::sayBoxesAndWindows();
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  auto claims = times.byArguments("BM_ClaimReadyItems");
  const double small = claims["1000"], large = claims["10000"];
  std::printf("\n%-18s %14s %14s %8s\n", "claim (ms)", "1,000 items", "10,000 items", "ratio");
  std::printf("%-18s %14.1f %14.1f %8.1f\n", "all Ready items", small, large, small > 0 ? large / small : 0.0);
  DataModule_SQLServer = nullptr;
  databases.clear();
  benchmark::Shutdown();
  return 0;
}
