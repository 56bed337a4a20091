// Translating a typical client statement of about 300 characters from T-SQL to the engine's
// SQL (the layer caches translations; this is the cost of a first sight).
#include <benchmark/benchmark.h>

#include <string>

#include "database/sqliteengine.h"
#include "database/tsqltranslator.h"

namespace {

const std::string kStatement =
    "SELECT TOP 50 drops.DropId, drops.DropDate, [vans].[VanName], ISNULL(addresses.PostCode, '') AS PostCode "
    "FROM (drops INNER JOIN vans ON vans.VanId=drops.fkVanId) LEFT JOIN addresses ON addresses.AddressId=drops.fkDropAddressId "
    "WHERE drops.DropDate>=CONVERT(datetime, '2024-05-01') AND addresses.PostCode LIKE 'QX1 %' ORDER BY DropDate";

void BM_TranslateStatement(benchmark::State& state) {
  db::SqliteDialect dialect;
  db::TsqlTranslator translator(dialect);
  size_t sink = 0;
  for (auto _ : state) sink += translator.translate(kStatement).sql.size();
  benchmark::DoNotOptimize(sink);
  state.SetLabel(std::to_string(kStatement.size()) + " characters");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TranslateStatement)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
