// One search of the drop creator (the drops to the address and those nearby, from today on)
// against 100,000 drops on 100,000 addresses in a SQLite database made by the creation code:
// first with most drops in the past, then with every drop in the future, where the nearby
// search walks the most rows. Before timing it prints the query plans of both searches as the
// database runs them and fails when a search scans drops or addresses or misses its index.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "drops/dropcreate.h"
#include "values/datetime.h"

namespace {

constexpr int kRows = 100000;
constexpr int kAddressId = 54322;  // address x + 1 belongs to contact x + 1
const std::string kDistrict = "QX21 ";

// Contact, address and drop x + 1 belong together (row 1 of contacts and addresses is the
// placeholder). Post codes spread over 500 districts; drop x is dated days before or after today.
void fill(TDataModule_SQLServer& module) {
  const std::string upTo = std::to_string(kRows);
  module.session()->engine().runScript(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + upTo +
      ") INSERT INTO contacts (ContactId, ContactNumber) SELECT x + 1, x FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + upTo +
      ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, address, PostCode, calc_FullName) "
      "SELECT x + 1, x + 1, 1, 'Surname' || (x % 997), x || ' Mill Lane', 'QX' || (x % 500) || ' ' || (x % 9) || 'AB', "
      "'Mr Surname' || (x % 997) FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + upTo +
      ") INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) "
      "SELECT date('now', '-' || (x % 3000) || ' days') || ' 00:00:00', 1, 1, x + 1 FROM n;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
}

// Every drop from today on: the nearby search's walk of the date index is at its longest.
void moveAllIntoTheFuture(TDataModule_SQLServer& module) {
  module.session()->engine().runScript(
      "UPDATE drops SET DropDate = date('now', '+' || (DropId % 3000) || ' days') || ' 00:00:00'");
}

// The plan of the translated text; false when it scans drops or addresses or misses the index.
bool showPlan(TDataModule_SQLServer& module, const char* name, const std::string& tsql, const std::string& index) {
  db::Session& session = *module.session();
  const db::TranslatedStatement st = session.translator().translate(tsql);
  const db::ResultPtr plan = session.engine().run("EXPLAIN QUERY PLAN " + st.sql, {});
  std::printf("%s:\n", name);
  bool usesIndex = false, scans = false;
  for (int r = 0; r < plan->rowCount(); ++r) {
    const std::string detail(plan->textOf(plan->cell(r, plan->columnCount() - 1)));
    std::printf("  %s\n", detail.c_str());
    if (detail.find(index) != std::string::npos) usesIndex = true;
    if (detail.rfind("SCAN drops", 0) == 0 || detail.rfind("SCAN addresses", 0) == 0) scans = true;
  }
  const bool ok = usesIndex && !scans;
  std::printf("  %s\n", ok ? "index searches only" : "NOT AS EXPECTED: a scan, or the index is not used");
  return ok;
}

TDataModule_SQLServer* module = nullptr;

void search() {
  const DateTime today = DateTime::now();
  DataSet same, nearby;
  module->RunSelectQuery(same, TForm_DropCreate::sameAddressQuery(kAddressId, -1, today));
  module->RunSelectQuery(nearby, TForm_DropCreate::nearbyQuery(kDistrict, kAddressId, -1, today));
  benchmark::DoNotOptimize(same.recordCount() + nearby.recordCount());
}

void BM_MatchingSearch_MostDropsPast(benchmark::State& state) {
  for (auto _ : state) search();
}

void BM_MatchingSearch_EveryDropFuture(benchmark::State& state) {
  static bool moved = false;
  if (!moved) {
    moveAllIntoTheFuture(*module);
    moved = true;
  }
  for (auto _ : state) search();
}

BENCHMARK(BM_MatchingSearch_MostDropsPast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchingSearch_EveryDropFuture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("drops.db", false);
  TDataModule_SQLServer& m = database->module();
  module = &m;
  fill(m);

  const DateTime today = DateTime::now();
  bool ok = showPlan(m, "same address", TForm_DropCreate::sameAddressQuery(kAddressId, -1, today),
                     "IX_drops_fkDropAddressId_DropDate");
  ok = showPlan(m, "nearby", TForm_DropCreate::nearbyQuery(kDistrict, kAddressId, -1, today),
                "IX_drops_DropDate_fkVanId_fkDropSlotId") && ok;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DataModule_SQLServer = nullptr;
  return ok ? 0 : 1;
}
