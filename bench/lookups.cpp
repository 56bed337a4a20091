// The look-ups by a number that a user types or scans, at 10,000 and at 200,000 items, contacts,
// invoices and transactions, each as the program sends it (through the session: procedure or
// translated text) against its keyed select alone (the engine statement that reads the rows,
// as the session hands it on) run straight on the engine. Each number is looked up once first,
// so that both timed runs (in turns first) find the row's pages read; the two databases are
// looked up in turns, number by number. Prints the median time of each at both sizes, the growth
// from the small database to the large one, the ratio to the keyed select, and of one call the
// engine statements it runs, the time of those beside the keyed select and the session's own
// time; a look-up that misses its ratio is named with those figures.
// Aims: flat (at most 1.5 times from 10,000 to 200,000) and at most 2 times the keyed select.
// Runs on SQLite, and on PostgreSQL too when the test cluster is named (QUENLOW_TEST_PGHOST,
// QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD).
#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "database/catalogue.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"

namespace {

constexpr int kRuns = 301;

struct Lookup {
  const char* name;
  std::string tsql;  // as the program sends it; the number looked up written for {n}, or bound to ?
};

std::vector<Lookup> lookups() {
  return {
      {"stock manager's Number page", "EXEC sp_stockman_selectItemsList @itemNumber='{n}'"},
      {"item number (till, label, scan)", "EXEC sp_items_selectItemIdForNumber @itemNumber={n}"},
      {"contact number", "select ContactId from contacts where ContactNumber=? order by ContactId"},
      {"invoice number", "EXEC sp_invoices_selectInvoiceIdForNumber @invoiceNumber={n}"},
      {"invoices browser's Number page", "EXEC sp_invoices_selectInvoicesData @invoiceNumber='{n}'"},
      {"transaction number", "select TransId from transactions where TransNumber=?"},
  };
}

// An engine that keeps the last select with a FROM it is given, and hands every statement on.
// With timing on it also counts the statements of a call (transaction ones included) and the
// time spent in the engine, that of the kept select apart.
class RecordingEngine : public db::Engine {
 public:
  explicit RecordingEngine(std::unique_ptr<db::Engine> inner) : inner_(std::move(inner)) {}
  void open(const db::ConnectionParams& p) override { inner_->open(p); }
  void close() override { inner_->close(); }
  bool isOpen() const override { return inner_->isOpen(); }
  const db::SqlDialect& dialect() const override { return inner_->dialect(); }
  db::ResultPtr run(const std::string& sql, const db::Values& params) override {
    const bool keyed = sql.rfind("SELECT", 0) == 0 && sql.find(" FROM ") != std::string::npos;
    if (keyed) lastSql = sql, lastParams = params;
    if (!timing) return inner_->run(sql, params);
    QElapsedTimer t;
    t.start();
    db::ResultPtr r = inner_->run(sql, params);
    const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    ++statements;
    engineMs += ms;
    if (keyed) keyedMs = ms;
    return r;
  }
  void runScript(const std::string& sql) override { inner_->runScript(sql); }
  int64_t lastInsertId() const override { return inner_->lastInsertId(); }
  void begin() override { timed([&] { inner_->begin(); }); }
  void beginRead() override { timed([&] { inner_->beginRead(); }); }
  void commit() override { timed([&] { inner_->commit(); }); }
  void rollback() override { timed([&] { inner_->rollback(); }); }
  void savepoint(const std::string& n) override { timed([&] { inner_->savepoint(n); }); }
  void releaseSavepoint(const std::string& n) override { timed([&] { inner_->releaseSavepoint(n); }); }
  void rollbackToSavepoint(const std::string& n) override { timed([&] { inner_->rollbackToSavepoint(n); }); }
  std::vector<std::string> tableNames() override { return inner_->tableNames(); }
  std::vector<std::string> columnNames(const std::string& t) override { return inner_->columnNames(t); }
  std::vector<db::SchemaColumnType> schemaColumns() override { return inner_->schemaColumns(); }
  db::Engine& inner() { return *inner_; }

  std::string lastSql;
  db::Values lastParams;
  bool timing = false;
  int statements = 0;
  double engineMs = 0, keyedMs = 0;

 private:
  template <class F>
  void timed(F f) {
    if (!timing) return f();
    QElapsedTimer t;
    t.start();
    f();
    ++statements;
    engineMs += static_cast<double>(t.nsecsElapsed()) / 1e6;
  }
  std::unique_ptr<db::Engine> inner_;
};

std::string replaced(std::string text, const std::string& number) {
  const size_t at = text.find("{n}");
  if (at != std::string::npos) text.replace(at, 3, number);
  return text;
}

// count rows of every table the look-ups read, numbered 1..count.
void fill(db::Engine& e, bool postgres, int count) {
  const std::string n = std::to_string(count);
  const std::string rows = postgres ? " FROM generate_series(1, " + n + ") AS n(x)" : " FROM n";
  const std::string with = postgres ? "" : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ") ";
  const std::string day = postgres ? "TIMESTAMP '2024-01-01 10:00:00' + (x % 365) * INTERVAL '1 day'"
                                   : "datetime('2024-01-01 10:00:00', '+' || (x % 365) || ' days')";
  const std::string text = postgres ? "CAST(x AS text)" : "x";
  e.runScript(with + "INSERT INTO \"items\" (\"ItemNumber\", \"ItemName\", \"fkItemTypeId\", \"fkItemStatusId\", "
              "\"fkLocationId\", \"DateAdded\") SELECT x, 'Stock item number ' || " + text + ", 1, 1, 1, '2024-05-01 10:00:00'" + rows);
  e.runScript(with + "INSERT INTO \"contacts\" (\"ContactNumber\") SELECT x" + rows);
  e.runScript(with + "INSERT INTO \"invoices\" (\"InvoiceNumber\", \"InvoiceDate\", \"fkLocationId\", \"fkInvoiceStatusId\") "
              "SELECT x, " + day + ", 1, 1" + rows);
  e.runScript(with + "INSERT INTO \"transactions\" (\"TransNumber\", \"TransDate\", \"fkLocationId\") SELECT x, " + day + ", 1" + rows);
  e.runScript(postgres ? "ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)");
}

using bench::median;

struct Figures {
  std::vector<double> program, keyed;
  // Of one call (medians): engine statements, time in the engine's other statements, and
  // the session's own time (the call's less all its time in the engine).
  std::vector<double> statements, others, session;
};

// One database of the benchmark, with a client's session on it.
struct Database {
  db::DatabaseTarget target;
  bool postgres = false;
  int count = 0;
  std::unique_ptr<db::Session> session;
  RecordingEngine* engine = nullptr;
};

void open(Database& d) {
  if (d.postgres) db::dropServerDatabase(d.target);
  db::createMainDatabase(d.target);
  fill(db::openCreationSession(d.target)->engine(), d.postgres, d.count);
  auto recording = std::make_unique<RecordingEngine>(bench::clientEngine(d.target));
  d.engine = recording.get();
  d.session = std::make_unique<db::Session>(std::move(recording), db::ProcedureCatalogue::mainCatalogue());
}

void close(Database& d) {
  d.session.reset();
  if (d.postgres) db::dropServerDatabase(d.target);
}

struct Samples {
  std::vector<double> program, keyed, statements, others, session;
};

// One look-up of one number on one database.
void sample(Database& d, const Lookup& l, int i, Samples& out) {
  RecordingEngine& engine = *d.engine;
  const int number = 1 + static_cast<int>((static_cast<long long>(i) * 7919) % d.count);
  auto call = [&] {
    if (l.tsql.find('?') != std::string::npos) d.session->run(l.tsql, {db::Value(number)});
    else d.session->run(replaced(l.tsql, std::to_string(number)));
  };
  // A first call reads the row's pages and names the keyed select; the two timed runs then find
  // them alike, in turns first and second, so that the ratio is what the call adds.
  call();
  const std::string sql = engine.lastSql;
  const db::Values params = engine.lastParams;
  QElapsedTimer t;
  auto timeProgram = [&] {
    t.start();
    call();
    out.program.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  };
  auto timeKeyed = [&] {
    t.start();
    engine.inner().run(sql, params);
    out.keyed.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  };
  if (i % 2) timeProgram(), timeKeyed();
  else timeKeyed(), timeProgram();
  engine.timing = true;
  engine.statements = 0;
  engine.engineMs = engine.keyedMs = 0;
  t.start();
  call();
  const double whole = static_cast<double>(t.nsecsElapsed()) / 1e6;
  engine.timing = false;
  out.statements.push_back(engine.statements);
  out.others.push_back(engine.engineMs - engine.keyedMs);
  out.session.push_back(whole - engine.engineMs);
}

// Both databases in turns, number by number, so that a change of the machine's load meets both
// alike and the growth is the look-up's.
std::pair<Figures, Figures> measure(Database& small, Database& large) {
  std::pair<Figures, Figures> f;
  for (const Lookup& l : lookups()) {
    Samples a, b;
    for (int i = 0; i < kRuns; ++i) {
      sample(small, l, i, a);
      sample(large, l, i, b);
    }
    for (auto [samples, figures] : {std::pair{&a, &f.first}, std::pair{&b, &f.second}}) {
      figures->program.push_back(median(samples->program));
      figures->keyed.push_back(median(samples->keyed));
      figures->statements.push_back(median(samples->statements));
      figures->others.push_back(median(samples->others));
      figures->session.push_back(median(samples->session));
    }
  }
  return f;
}

std::pair<Figures, Figures> run(Database small, Database large) {
  open(small);
  open(large);
  auto f = measure(small, large);
  close(small);
  close(large);
  return f;
}

// Why a look-up misses its ratio, in its measured figures.
std::vector<std::string> missed;

void report(const char* engine, const Figures& small, const Figures& large) {
  std::printf("%s, median of %d look-ups (ms): program at 10k / 200k, growth; keyed select at 200k, ratio;\n"
              "  of one call at 200k: engine statements, ms in the other statements, ms in the session\n",
              engine, kRuns);
  const auto list = lookups();
  for (size_t i = 0; i < list.size(); ++i) {
    const double ratio = large.program[i] / large.keyed[i];
    std::printf("  %-34s %7.3f %7.3f  %5.2fx   %7.3f  %5.2fx   %3.0f  %7.4f  %7.4f\n", list[i].name, small.program[i],
                large.program[i], large.program[i] / small.program[i], large.keyed[i], ratio, large.statements[i],
                large.others[i], large.session[i]);
    if (ratio <= 2) continue;
    char line[400];
    std::snprintf(line, sizeof line,
                  "%s, %s: ratio %.2f, aim not met: a call runs %.0f engine statements; the %.0f beside the keyed "
                  "select take %.4f ms (%.2f times the keyed select's %.4f ms), the session %.4f ms.",
                  engine, list[i].name, ratio, large.statements[i], large.statements[i] - 1, large.others[i],
                  large.others[i] / large.keyed[i], large.keyed[i], large.session[i]);
    missed.emplace_back(line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  {
    Database small, large;
    small.target.path = app.file("small.db");
    large.target.path = app.file("large.db");
    small.count = 10000;
    large.count = 200000;
    const auto f = run(std::move(small), std::move(large));
    report("SQLite", f.first, f.second);
  }
  if (const auto cluster = bench::clusterTarget("bench_lookups")) {
    auto database = [&cluster](const char* size, int count) {
      Database d;
      d.target = *cluster;
      d.target.name += size;
      d.postgres = true;
      d.count = count;
      return d;
    };
    const auto f = run(database("_small", 10000), database("_large", 200000));
    report("PostgreSQL", f.first, f.second);
  } else {
    bench::sayNoCluster();
  }
  std::printf("aims: growth at most 1.5x, ratio to the keyed select at most 2x\n");
  std::printf("The growth is the look-up's; the ratio is what a call costs beside its keyed select: the\n"
              "engine's other statements of the call (conditions and values the runner cannot know alone, other\n"
              "reads, a transaction's BEGIN and COMMIT) and the session's own work, both measured above.\n");
  for (const std::string& line : missed) std::printf("%s\n", line.c_str());
  return 0;
}
