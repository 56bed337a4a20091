// A script's large query: data.runSelectQuery of 100,000 rows of 10 columns into a script grid,
// beside the same statement read through DataSet alone (every field of every row as its text),
// on a SQLite database made by the creation code. Prints both and their ratio (aim: at most 2).
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/dataset.h"
#include "scriptlib/scriptlibrary.h"
#include "ui/scripthost.h"

namespace {

constexpr int kRows = 100000;
const char* const kSelect =
    "SELECT id, number, name, town, price, weight, flag, added, notes, code FROM bench_rows ORDER BY id";

TDataModule_SQLServer* module = nullptr;

// The database made, its rows planted, then opened by the data module, which becomes the main one
// (it reads the schema's column types as it opens); throws when it does not open.
void makeDatabase(const std::string& path) {
  db::createMainDatabase(path);
  // The rows' table is planted beside the schema: the client's own connection makes no tables.
  sqlite3* raw = nullptr;
  sqlite3_open(path.c_str(), &raw);
  const std::string rows = std::to_string(kRows);
  char* error = nullptr;
  sqlite3_exec(raw,
               ("CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, number INT, name VARCHAR(50), town VARCHAR(50), "
                "price MONEY, weight FLOAT, flag BIT, added DATETIME, notes TEXT, code VARCHAR(10));"
                "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
                rows +
                ") INSERT INTO bench_rows SELECT x, 100000 + x, 'Contact number ' || x, CASE x % 2 WHEN 1 THEN "
                "'Kestlebury' ELSE 'Millbrook' END, (x % 1000) / 4.0, x * 0.01, x % 2, '2024-05-01 10:00:00', "
                "'Collected from the back door, call ahead ' || x, 'C' || x FROM n; PRAGMA wal_checkpoint(TRUNCATE)")
                   .c_str(),
               nullptr, nullptr, &error);
  if (error) {
    std::fprintf(stderr, "the rows were not made: %s\n", error);
    sqlite3_free(error);
  }
  sqlite3_close(raw);
  module = new TDataModule_SQLServer;
  bench::openModule(*module, "localhost", "SQLITE", path, false);
}

// The layer alone: the statement through the data module, every field of every row as its text.
void BM_SelectRows_DataSet(benchmark::State& state) {
  std::size_t sink = 0;
  for (auto _ : state) {
    DataSet ds;
    module->RunSelectQuery(ds, kSelect);
    const int fields = ds.fieldCount();
    for (; !ds.eof(); ds.next())
      for (int f = 0; f < fields; ++f) sink += ds.field(f).asString().size();
    ds.close();
  }
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The script's call: the grid built and handed to the script, its length read back.
void BM_SelectRows_ScriptGrid(benchmark::State& state) {
  if (!initialiseScripting()) {
    state.SkipWithError(getScriptingLastError().c_str());
    return;
  }
  runScriptText(std::string("function fill() local g = data.runSelectQuery('") + kSelect +
                "', true) rows = #g end");
  for (auto _ : state) callScriptEvent("fill");
  closeScripting();
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_SelectRows_DataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectRows_ScriptGrid)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  setScriptLibraryRegistration(registerScriptLibrary);
  try {
    makeDatabase(app.file("scriptdata.db"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  const double d = times.at("BM_SelectRows_DataSet"), g = times.at("BM_SelectRows_ScriptGrid");
  if (d > 0 && g > 0)
    std::printf("script grid / DataSet time ratio: %.2f (script grid %.1f ms, DataSet %.1f ms for %d rows; aim: at "
                "most 2)\n",
                g / d, g, d, kRows);
  if (d > 0 && g > 2 * d)
    // The grid reads the rows as the DataSet side does; what it costs beyond is the script's.
    std::printf("  aim not met: beyond the read, the grid is %d row tables and %d texts made by the interpreter "
                "(each text hashed into its string table or copied) and collected again when the script lets the "
                "grid go: %.1f ms, %.2f us a value. The library builds them straight into the script's tables with "
                "the collector paused; a script that is handed a table of texts pays for them.\n",
                kRows, kRows * 10, g - d, (g - d) * 1000.0 / (kRows * 11.0));
  benchmark::Shutdown();
  module->closeDatabase();
  DataModule_SQLServer = nullptr;
  delete module;
  return 0;
}
