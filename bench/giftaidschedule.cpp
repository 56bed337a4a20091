// The donations schedule of a Gift Aid claim on a database made by the creation code: a claim
// of 500 and one of 5,000 donor addresses, four frozen rows each, worked out and filled into the
// tracker's schedule list. Beside the 5,000 it reads the claim's frozen rows with their addresses
// in one select through DataSet alone. Printed at the end: both sizes side by side and the ratio
// of the 5,000 schedule to that select (aim: at most 10).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTreeWidget>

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
#include "values/currency.h"

namespace {

constexpr int kRowsPerDonor = 4;

std::map<int, std::unique_ptr<bench::Database>> databases;

void useDatabase(int donors) {
  auto& slot = databases[donors];
  if (!slot) {
    slot = bench::Database::sqlite("schedule.db", false);
    const std::string n = std::to_string(donors);
    const std::string numbers = "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < ";
    // Claim 1 of the donors' rows, beside a second claim of as many rows that the schedule
    // does not read.
    slot->run(
        numbers + n + ") INSERT INTO contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId) SELECT x + 10, x + 10, 3 "
        "FROM n;" + numbers + n + ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, title, FirstName, "
        "surname, address, PostCode, calc_FullName, calc_NameAndAddress) SELECT x + 10, x + 10, 1, 'Ms', 'Donor', "
        "'Number ' || x, x || ' High Street' || char(13) || char(10) || 'Kestlebury', 'QX1 1AA', 'Ms Donor ' || x, "
        "'Ms Donor ' || x || ', ' || x || ' High Street, Kestlebury, QX1 1AA' FROM n;"
        "INSERT INTO GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) VALUES (2, 1, '2024-08-01');"
        "INSERT INTO GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) VALUES (3, 2, '2024-09-01');" +
        numbers + std::to_string(donors * kRowsPerDonor * 2) +
        ") INSERT INTO GiftAidBatchedItems (fkBatchId, fkDonorAddressId, DonorName, DonorNameAndAddress, ItemNumber, "
        "ItemName, SaleSubTotal, SaleTaxTotal, SaleTotal, DateDonated, DateSold) SELECT 2 + (x % 2), ((x / 2) % " + n +
        ") + 11, 'Ms Donor ' || (((x / 2) % " + n + ") + 1), 'Ms Donor, frozen', x + 1000, 'Donated item ' || x, "
        "8.33, 1.67, 10, '2024-02-01', date('2024-04-06', '+' || (x % 300) || ' days') FROM n;"
        "PRAGMA wal_checkpoint(TRUNCATE)");
  }
  DataModule_SQLServer = &slot->module();
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    std::exit(1);
  }
}

// The tracker with claim 1 current, as a click on it leaves it.
void chooseClaim(TForm_GiftAid& tracker) {
  tracker.open(-1, -1);
  tracker.refreshClaims(false);
  QTreeWidget* claims = tracker.RzListView_Claims_ClaimList;
  for (int row = 0; row < claims->topLevelItemCount(); ++row)
    if (claims->topLevelItem(row)->text(2) == "2") claims->setCurrentItem(claims->topLevelItem(row));
}

void BM_DonationsSchedule(benchmark::State& state) {
  const int donors = static_cast<int>(state.range(0));
  useDatabase(donors);
  TForm_GiftAid tracker;
  chooseClaim(tracker);
  tracker.showDonationsSchedule();  // the file read once before the measured runs
  for (auto _ : state) {
    tracker.showDonationsSchedule();
    state.PauseTiming();
    if (tracker.RzListView_ClaimSchedule->rowCount() != donors) state.SkipWithError("rows are missing");
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * donors);
}

// The claim's frozen rows with their addresses in one select, each field read once.
void BM_FrozenRowsThroughDataSet(benchmark::State& state) {
  const int donors = static_cast<int>(state.range(0));
  useDatabase(donors);
  for (auto _ : state) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(
            ds, "select GiftAidBatchedItems.fkDonorAddressId, GiftAidBatchedItems.DonorName, "
                "GiftAidBatchedItems.ItemNumber, GiftAidBatchedItems.SaleSubTotal, GiftAidBatchedItems.DateSold, "
                "addresses.title, addresses.FirstName, addresses.surname, addresses.address, addresses.PostCode, "
                "addresses.fkContactId from GiftAidBatchedItems inner join addresses on "
                "addresses.AddressId=GiftAidBatchedItems.fkDonorAddressId where GiftAidBatchedItems.fkBatchId=2")) {
      state.SkipWithError("the select failed");
      break;
    }
    Currency total;
    std::size_t bytes = 0;
    int read = 0;
    for (; !ds.eof(); ds.next(), ++read) {
      bytes += ds.field(1).asString().size() + ds.field(5).asString().size() + ds.field(6).asString().size() +
               ds.field(7).asString().size() + ds.field(8).asString().size() + ds.field(9).asString().size();
      total += ds.field(3).asCurrency();
      benchmark::DoNotOptimize(ds.field(0).asInteger() + ds.field(2).asInteger() + ds.field(10).asInteger());
      benchmark::DoNotOptimize(ds.field(4).asDateTime());
    }
    benchmark::DoNotOptimize(bytes);
    benchmark::DoNotOptimize(total);
    if (read != donors * kRowsPerDonor) state.SkipWithError("rows are missing");
  }
}

BENCHMARK(BM_DonationsSchedule)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FrozenRowsThroughDataSet)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  // A box or a window would mean a failed read: say so and go on.
  bench::sayBoxesAndWindows();
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  auto schedules = times.byArguments("BM_DonationsSchedule");
  const double small = schedules["500"], large = schedules["5000"];
  const double select = times.byArguments("BM_FrozenRowsThroughDataSet")["5000"];
  std::printf("\n%-34s %12s %12s\n", "schedule (ms)", "500 donors", "5,000 donors");
  std::printf("%-34s %12.2f %12.2f\n", "query and fill", small, large);
  std::printf("%-34s %12s %12.2f\n", "frozen rows through DataSet", "", select);
  std::printf("%-34s %12s %12.1f   (aim: at most 10)\n", "ratio, schedule / select", "",
              select > 0 ? large / select : 0.0);
  DataModule_SQLServer = nullptr;
  databases.clear();
  benchmark::Shutdown();
  return 0;
}
