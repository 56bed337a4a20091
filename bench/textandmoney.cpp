// Sorting 100,000 texts by the text collation against SQLite's BINARY order, and summing
// 100,000 money values exactly against SQLite's plain SUM, in one run; prints both ratios.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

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
void sortBy(benchmark::State& state, const std::string& collation) {
  db::SqliteEngine& e = engine();
  const std::string sql = "SELECT name FROM texts ORDER BY name COLLATE " + collation + " LIMIT 1 OFFSET " + std::to_string(kRows - 1);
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

void BM_Sum_Plain(benchmark::State& state) { sumWith(state, "SELECT SUM(amount) FROM texts"); }
void BM_Sum_Money(benchmark::State& state) {
  sumWith(state, "SELECT " + engine().dialect().moneyAggregate("SUM", "amount") + " FROM texts");
}

BENCHMARK(BM_Sort_Binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort_TextCollation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sum_Plain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sum_Money)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  double ratio(const char* a, const char* b) const {
    const auto x = times.find(a), y = times.find(b);
    return x == times.end() || y == times.end() || y->second <= 0 ? 0 : x->second / y->second;
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("Sort by the text collation / by BINARY time ratio: %.2f (aim: at most 3) for %d rows\n",
              reporter.ratio("BM_Sort_TextCollation", "BM_Sort_Binary"), kRows);
  std::printf("Exact money SUM / plain SUM time ratio: %.2f (aim: at most 1.5) for %d rows\n",
              reporter.ratio("BM_Sum_Money", "BM_Sum_Plain"), kRows);
  benchmark::Shutdown();
  return 0;
}
