// Reading 100,000 rows of 10 columns through DataSet against the same SQL through the sqlite3
// C API, in the same run; prints the ratio of the two, elapsed and in processor time (aim: at
// most 1.3 in processor time). The data set reads each row twice, the engine's copy into the
// result and each field's text from it, where the C API reads it once: about 1.1 to 1.25. The
// elapsed ratio swings with other load on the machine (1.1 to 1.9 within minutes on a busy one).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "bench/support/benchsupport.h"
#include "database/session.h"

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "SELECT id, number, name, town, price, weight, flag, added, notes, code FROM bench_rows";

const std::string& databasePath() {
  static QTemporaryDir dir;
  static std::string path;
  if (!path.empty()) return path;
  path = dir.filePath("bench.db").toStdString();
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE bench_rows (id INTEGER PRIMARY KEY, number INT, name VARCHAR(50) COLLATE NOCASE, town "
               "VARCHAR(50), price MONEY, weight FLOAT, flag BIT, added DATETIME, notes TEXT, code VARCHAR(10));"
               "BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO bench_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1, &ins, nullptr);
  for (int i = 1; i <= kRows; ++i) {
    char name[64], date[32], notes[96], code[16];
    std::snprintf(name, sizeof name, "Contact number %d", i);
    std::snprintf(date, sizeof date, "2024-%02d-%02d 10:%02d:00", i % 12 + 1, i % 28 + 1, i % 60);
    std::snprintf(notes, sizeof notes, "Collected from the back door, call ahead %d", i);
    std::snprintf(code, sizeof code, "C%06d", i);
    sqlite3_bind_int(ins, 1, i);
    sqlite3_bind_int(ins, 2, 100000 + i);
    sqlite3_bind_text(ins, 3, name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 4, i % 2 ? "Kestlebury" : "Millbrook", -1, SQLITE_STATIC);
    sqlite3_bind_double(ins, 5, (i % 1000) / 4.0);
    sqlite3_bind_double(ins, 6, i * 0.01);
    sqlite3_bind_int(ins, 7, i % 2);
    sqlite3_bind_text(ins, 8, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 9, notes, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(ins, 10, code, -1, SQLITE_TRANSIENT);
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return path;
}

// The C API: every column read in its type, texts copied into strings.
void BM_ReadRows_SqliteCApi(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  size_t sink = 0;
  for (auto _ : state) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) {
      sink += static_cast<size_t>(sqlite3_column_int64(s, 0) + sqlite3_column_int64(s, 1));
      for (int c : {2, 3, 7, 8, 9}) {
        std::string text(reinterpret_cast<const char*>(sqlite3_column_text(s, c)), static_cast<size_t>(sqlite3_column_bytes(s, c)));
        sink += text.size();
      }
      sink += static_cast<size_t>(sqlite3_column_double(s, 4) + sqlite3_column_double(s, 5)) + static_cast<size_t>(sqlite3_column_int(s, 6));
    }
    sqlite3_finalize(s);
  }
  benchmark::DoNotOptimize(sink);
  sqlite3_close(db);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The same through the layer: open the data set, then each field by name on every row, as
// the client reads.
void BM_ReadRows_DataSet(benchmark::State& state) {
  db::DatabaseTarget target;
  target.path = databasePath();
  db::Session session(bench::clientEngine(target), nullptr);
  size_t sink = 0;
  for (auto _ : state) sink += bench::readTenColumnRows(session, kSelect);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_ReadRows_SqliteCApi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRows_DataSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Times times;
  bench::runBenchmarks(argc, argv, times);
  const double c = times.at("BM_ReadRows_SqliteCApi"), d = times.at("BM_ReadRows_DataSet");
  if (c > 0 && d > 0)
    std::printf("DataSet / C API time ratio: %.2f (DataSet %.1f ms, C API %.1f ms for %d rows)\n", d / c, d, c, kRows);
  const double cp = times.processorAt("BM_ReadRows_SqliteCApi"), dp = times.processorAt("BM_ReadRows_DataSet");
  if (cp > 0 && dp > 0)
    std::printf("DataSet / C API processor time ratio: %.2f (DataSet %.1f ms, C API %.1f ms; aim: at most 1.3)\n",
                dp / cp, dp, cp);
  benchmark::Shutdown();
  return 0;
}
