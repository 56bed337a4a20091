// Sorting 100,000 texts by the text collation against SQLite's BINARY order, and summing
// 100,000 money values exactly against SQLite's plain SUM, in one run; prints both ratios, each
// the median of rounds that run both statements once in turns (processor time).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "database/sqliteengine.h"

namespace {

constexpr int kRows = 100000;

db::SqliteEngine& engine() {
  static QTemporaryDir dir;
  static std::unique_ptr<db::SqliteEngine> e;
  if (e) return *e;
  e = std::make_unique<db::SqliteEngine>();
  db::ConnectionParams p;
  p.database = dir.filePath("bench.db").toStdString();
  p.create = true;
  p.schemaChanges = true;
  e->open(p);
  e->runScript(std::string("CREATE TABLE texts (name VARCHAR(50) COLLATE ") + db::kTextCollation +
               ", amount MONEY); BEGIN;");
  // Names as a charity's lists hold them: mostly plain letters in mixed case, some accented.
  static const char* const first[] = {"Anne", "bob", "Émile", "CLAIRE", "Zoë", "dominic", "Ölger", "Petra"};
  static const char* const last[] = {"Smith", "école", "Jones", "ÅBERG", "mcintyre", "Thornby", "Núñez", "Brown"};
  for (int i = 0; i < kRows; ++i) {
    char sql[160];
    std::snprintf(sql, sizeof sql, "INSERT INTO texts VALUES ('%s %s %d', %d.%04d)", first[(i * 7) % 8], last[(i * 13) % 8],
                  (i * 7919) % kRows, i % 500, (i * 37) % 10000);
    e->run(sql, {});
  }
  e->runScript("COMMIT;");
  return *e;
}

// The whole sort happens for the one row at its end.
std::string sortSql(const std::string& collation) {
  return "SELECT name FROM texts ORDER BY name COLLATE " + collation + " LIMIT 1 OFFSET " + std::to_string(kRows - 1);
}
std::string moneySumSql() { return "SELECT " + engine().dialect().moneyAggregate("SUM", "amount") + " FROM texts"; }
const char* const kPlainSum = "SELECT SUM(amount) FROM texts";

void sortBy(benchmark::State& state, const std::string& collation) {
  db::SqliteEngine& e = engine();
  const std::string sql = sortSql(collation);
  for (auto _ : state) benchmark::DoNotOptimize(e.run(sql, {}));
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sort_Binary(benchmark::State& state) { sortBy(state, "BINARY"); }
void BM_Sort_TextCollation(benchmark::State& state) { sortBy(state, db::kTextCollation); }

void sumWith(benchmark::State& state, const std::string& sql) {
  db::SqliteEngine& e = engine();
  for (auto _ : state) benchmark::DoNotOptimize(e.run(sql, {}));
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Sum_Plain(benchmark::State& state) { sumWith(state, kPlainSum); }
void BM_Sum_Money(benchmark::State& state) { sumWith(state, moneySumSql()); }

BENCHMARK(BM_Sort_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_TextCollation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sum_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sum_Money)->Unit(benchmark::kMillisecond);

// The median of the ratios of rounds, each running the measured statement and its base once,
// in turns (the first of them alternating): a spell of the machine's speed or slowness falls on
// both sides of a round alike.
double ratioInRounds(const std::string& measured, const std::string& base) {
  db::SqliteEngine& e = engine();
  constexpr int kRounds = 21;
  std::vector<double> ratios;
  for (int r = 0; r < kRounds; ++r) {
    double m = 0, b = 0;
    const auto runMeasured = [&] { m = bench::milliseconds(true, [&] { benchmark::DoNotOptimize(e.run(measured, {})); }); };
    const auto runBase = [&] { b = bench::milliseconds(true, [&] { benchmark::DoNotOptimize(e.run(base, {})); }); };
    if (r % 2 == 0) runMeasured(), runBase();
    else runBase(), runMeasured();
    ratios.push_back(m / b);
  }
  return bench::median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("Sort by the text collation / by BINARY time ratio: %.2f (aim: at most 3) for %d rows\n",
              ratioInRounds(sortSql(db::kTextCollation), sortSql("BINARY")), kRows);
  std::printf("Exact money SUM / plain SUM time ratio: %.2f (aim: at most 1.5) for %d rows\n",
              ratioInRounds(moneySumSql(), kPlainSum), kRows);
  benchmark::Shutdown();
  return 0;
}
