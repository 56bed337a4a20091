// Reading 100,000 rows of 10 columns through DataSet on PostgreSQL against the same SQL through
// libpq directly, in the same run; prints the ratio of the two (aim: at most 1.5), the median of
// rounds that read once through each in turns. The server sends every value as text, which both
// sides convert to its type; the data set keeps the converted cells and makes each field's text
// again from them, the second pass libpq's side does not make: about 1.3 on a busy machine. Both
// times are elapsed, the server's share in each. The cluster is the one the tests name:
// QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD. The
// benchmark makes a database of its own there and drops it at the end.
#include <benchmark/benchmark.h>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "database/session.h"

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "SELECT id, number, name, town, price, weight, flag, added, notes, code FROM bench_rows";

// The benchmark's database on the tests' cluster; none when no cluster is named.
const std::optional<db::DatabaseTarget>& target() {
  static const std::optional<db::DatabaseTarget> t = bench::clusterTarget("bench_dataset");
  return t;
}

const std::string& databaseName() { return target()->name; }

PGconn* connect(const std::string& database) { return bench::connectLibpq(*target(), database); }

void run(PGconn* c, const std::string& sql) { bench::checkLibpq(PQexec(c, sql.c_str()), sql); }

void makeDatabase() {
  PGconn* admin = connect("postgres");
  run(admin, "DROP DATABASE IF EXISTS " + databaseName());
  run(admin, "CREATE DATABASE " + databaseName() + " ENCODING 'UTF8' TEMPLATE template0");
  PQfinish(admin);
  PGconn* c = connect(databaseName());
  run(c,
      "CREATE TABLE bench_rows (id integer PRIMARY KEY, number integer, name varchar(50), town varchar(50), "
      "price numeric(19,4), weight double precision, flag boolean, added timestamp, notes text, code varchar(10))");
  run(c,
      "INSERT INTO bench_rows SELECT i, 100000 + i, 'Contact number ' || i, "
      "CASE WHEN i % 2 = 1 THEN 'Kestlebury' ELSE 'Millbrook' END, (i % 1000) / 4.0, i * 0.01, i % 2 = 1, "
      "make_timestamp(2024, i % 12 + 1, i % 28 + 1, 10, i % 60, 0), "
      "'Collected from the back door, call ahead ' || i, 'C' || lpad(i::text, 6, '0') "
      "FROM generate_series(1, " + std::to_string(kRows) + ") AS i");
  run(c, "ANALYZE bench_rows");
  PQfinish(c);
}

void dropDatabase() {
  PGconn* admin = connect("postgres");
  run(admin, "DROP DATABASE IF EXISTS " + databaseName() + " WITH (FORCE)");
  PQfinish(admin);
}

// libpq: every column converted from its text to its type, texts copied into strings.
size_t readLibpq(PGconn* c) {
  size_t sink = 0;
  PGresult* r = PQexec(c, kSelect);
  const int rows = PQntuples(r);
  for (int i = 0; i < rows; ++i) {
    sink += static_cast<size_t>(std::strtoll(PQgetvalue(r, i, 0), nullptr, 10) +
                                std::strtoll(PQgetvalue(r, i, 1), nullptr, 10));
    for (int col : {2, 3, 7, 8, 9}) {
      std::string text(PQgetvalue(r, i, col), static_cast<size_t>(PQgetlength(r, i, col)));
      sink += text.size();
    }
    sink += static_cast<size_t>(std::strtod(PQgetvalue(r, i, 4), nullptr) + std::strtod(PQgetvalue(r, i, 5), nullptr)) +
            static_cast<size_t>(PQgetvalue(r, i, 6)[0] == 't');
  }
  PQclear(r);
  return sink;
}

// The same through the layer, as the client reads.
size_t readDataSet(db::Session& session) { return bench::readTenColumnRows(session, kSelect); }

std::unique_ptr<db::Session> openSession() {
  return std::make_unique<db::Session>(bench::clientEngine(*target()), nullptr);
}

void BM_ReadRows_Libpq(benchmark::State& state) {
  PGconn* c = connect(databaseName());
  size_t sink = 0;
  for (auto _ : state) sink += readLibpq(c);
  benchmark::DoNotOptimize(sink);
  PQfinish(c);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadRows_DataSet(benchmark::State& state) {
  const std::unique_ptr<db::Session> session = openSession();
  size_t sink = 0;
  for (auto _ : state) sink += readDataSet(*session);
  benchmark::DoNotOptimize(sink);
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The ratio in rounds, each reading once through both in turns (the first of them alternating),
// its median: the server's and the machine's spells of speed or slowness then fall on both
// sides of a round alike, where two runs one after the other each meet their own.
struct Rounds {
  double ratio = 0, libpqMs = 0, dataSetMs = 0;
};

Rounds inRounds(int rounds) {
  PGconn* c = connect(databaseName());
  const std::unique_ptr<db::Session> session = openSession();
  std::vector<double> ratios, libpq, dataSet;
  size_t sink = readLibpq(c) + readDataSet(*session);  // both warm before the first round
  for (int r = 0; r < rounds; ++r) {
    double l = 0, d = 0;
    const auto timeLibpq = [&] { l = bench::milliseconds(false, [&] { sink += readLibpq(c); }); };
    const auto timeDataSet = [&] { d = bench::milliseconds(false, [&] { sink += readDataSet(*session); }); };
    if (r % 2 == 0) timeLibpq(), timeDataSet();
    else timeDataSet(), timeLibpq();
    ratios.push_back(d / l);
    libpq.push_back(l);
    dataSet.push_back(d);
  }
  benchmark::DoNotOptimize(sink);
  PQfinish(c);
  return {bench::median(ratios), bench::median(libpq), bench::median(dataSet)};
}

BENCHMARK(BM_ReadRows_Libpq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRows_DataSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  if (!target()) {
    bench::sayNoCluster();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  try {
    makeDatabase();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  bench::Times times;
  benchmark::RunSpecifiedBenchmarks(&times);
  constexpr int kRounds = 15;
  const Rounds r = inRounds(kRounds);
  std::printf("DataSet / libpq time ratio: %.2f (the median of %d rounds, each through both in turns; their medians "
              "DataSet %.1f ms, libpq %.1f ms for %d rows; aim: at most 1.5)\n",
              r.ratio, kRounds, r.dataSetMs, r.libpqMs, kRows);
  benchmark::Shutdown();
  try {
    dropDatabase();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 0;
}
