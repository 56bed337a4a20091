#pragma once
// What the benchmarks share, so that each is its measurement alone: the program's setting (Qt on
// the offscreen platform, a private home), a database of the creation code filled with rows on
// SQLite or on the tests' PostgreSQL cluster, rows of numbers in either engine's SQL, a
// procedure's select straight on the engine, times (processor or elapsed, best of some runs),
// Google Benchmark's runs kept for a table of ratios at the end.
//
//   int main(int argc, char** argv) {
//     bench::Application app(argc, argv);
//     return bench::onEachEngine("bench_thing", [](bench::Database& db) {
//       db.run(rows(db.postgres()));
//       ... measure through db.module() and straight on the engine ...
//     });
//   }
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/session.h"

class QApplication;

namespace bench {

// An environment variable's text, empty when it is not set.
std::string variable(const char* name);

// SQLite's numbers 1 .. n as a table n(x), to stand before an INSERT ... SELECT ... FROM n.
std::string numbers(int n);
// A FROM clause of the numbers 1 .. n as a column x, in the engine's SQL.
std::string series(bool postgres, int n);
// A name as the engine's SQL writes it: quoted on PostgreSQL, where names keep their case.
std::string quoted(bool postgres, const std::string& name);

// The benchmark's process: Qt on the offscreen platform unless another is named, its output
// written line by line (into a file too), and, unless asked not to, a home folder of its own
// (settings and saved logins go there, not into the user's).
class Application {
 public:
  Application(int& argc, char** argv, bool privateHome = true);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  // A file's path in the private home (or in a temporary folder of its own without one).
  std::string file(const std::string& name) const;

 private:
  QTemporaryDir home_;
  std::unique_ptr<QApplication> app_;
};

// Message boxes and modal windows said on the error output and answered OK and Accepted, as a
// benchmark that drives no window goes on past one (which means a run that was refused).
void sayBoxesAndWindows();

// Opens a database with the data module, which becomes the main one, and loads the server's
// options when asked. Throws std::runtime_error with the module's words when it cannot.
void openModule(TDataModule_SQLServer& module, const std::string& server, const std::string& instance,
                const std::string& database, bool loadOptions = true);

// The tests' PostgreSQL cluster (QUENLOW_TEST_PGHOST, _PGPORT, _PGLOGIN, _PGPASSWORD): a target
// there named prefix_<process id>, its login saved for the data module; none when no cluster is
// named.
std::optional<db::DatabaseTarget> clusterTarget(const std::string& prefix);
// What a benchmark prints when no cluster is named.
void sayNoCluster();
// A client's connection to the target's database, as the program opens it (which may not change
// the schema); throws as the engine does when it cannot.
std::unique_ptr<db::Engine> clientEngine(const db::DatabaseTarget& target);
// A libpq connection of the benchmark's own to that database on the target's cluster (the
// caller finishes it); throws std::runtime_error with libpq's words.
PGconn* connectLibpq(const db::DatabaseTarget& target, const std::string& database);
// Clears a libpq result; throws std::runtime_error naming what failed when it is an error.
void checkLibpq(PGresult* result, const std::string& what);

// A main database made by the creation code, opened by its own data module, which becomes the
// main one: a SQLite file in a temporary folder, or a database on the cluster dropped at the end.
class Database {
 public:
  // SQLite: fileName in a temporary folder of its own. With demo, the demo rows are added.
  static std::unique_ptr<Database> sqlite(const std::string& fileName, bool loadOptions = true, bool demo = false);
  // PostgreSQL: the target of clusterTarget, made anew.
  static std::unique_ptr<Database> postgres(const db::DatabaseTarget& target, bool loadOptions = true,
                                            bool demo = false);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool postgres() const { return !target_.file(); }
  const char* engineName() const { return postgres() ? "PostgreSQL" : "SQLite"; }
  TDataModule_SQLServer& module() { return *module_; }
  db::Session& session() { return *module_->session(); }
  // Where it is: the file, or the server database with its login.
  const db::DatabaseTarget& target() const { return target_; }
  const std::string& path() const { return target_.path; }
  // Runs a script on the engine, as the rows are planted.
  void run(const std::string& script);
  // Rows planted by run: written out of SQLite's log into the file, or analysed on PostgreSQL.
  void settle();

 private:
  Database() = default;
  void open(bool loadOptions);
  std::unique_ptr<QTemporaryDir> dir_;
  db::DatabaseTarget target_;
  std::unique_ptr<TDataModule_SQLServer> module_;
};

// Runs measure on a SQLite database of that file name, then on the cluster's when one is named
// (saying so when none is). Returns the program's exit code: 1 after printing what a run threw.
int onEachEngine(const std::string& name, const std::function<void(Database&)>& measure, bool loadOptions = true);

// The time a run takes in milliseconds: the calling thread's processor time (SQLite runs in this
// process) or the time elapsed (PostgreSQL runs in the server's).
double milliseconds(bool processorTime, const std::function<void()>& run);
// The best of that many runs.
double bestOf(int runs, bool processorTime, const std::function<void()>& run);
// The middle of some times.
double median(std::vector<double> times);

// The data set benchmarks' rows (id, number, name, town, price, weight, flag, added, notes,
// code) read by the select through a data set, each field by name on every row as the client
// reads; returns a sum of what was read, for the optimiser to keep.
size_t readTenColumnRows(db::Session& session, const std::string& select);

// A procedure's select straight on the engine, as the translator makes it, bound with the values
// its body would bind: the parameters' defaults, the call's arguments, then what locals sets of
// the body's own variables (named in upper case, "@FROM").
class EngineStatement {
 public:
  using Locals = std::function<void(std::map<std::string, db::Value>&)>;
  EngineStatement(db::Session& session, const std::string& call, const Locals& locals = {});
  // Runs it and returns its row count.
  int run() const;
  const std::string& sql() const;
  const db::Values& values() const { return values_; }

 private:
  db::Session& session_;
  std::shared_ptr<const db::TranslatedStatement> statement_;
  db::Values values_;
};

// The variables the invoices browser's search (sp_invoices_selectInvoicesData) works out from a
// call's arguments, for an EngineStatement of its select: the date bounds, no number, no texts.
void invoicesSearchLocals(std::map<std::string, db::Value>& vars);

// Google Benchmark's console output, keeping each run's time per iteration (milliseconds in the
// benchmark's unit of milliseconds) by its function's name and by its whole name.
class Times : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  // The last run of that function, or that whole name ("BM_Read/1000"); 0 when none ran.
  double at(const std::string& name) const;
  // Each run of that function by its arguments ("1000").
  std::map<std::string, double> byArguments(const std::string& function) const;
  // The processor time per iteration of the benchmark's thread, by function name; 0 when none ran.
  double processorAt(const std::string& name) const;

 private:
  std::map<std::string, double> byFunction_, byName_, processorByFunction_;
  std::map<std::string, std::map<std::string, double>> byArguments_;
};

// Initialises Google Benchmark with the command line and runs the benchmarks it registered.
void runBenchmarks(int& argc, char** argv, Times& times);

// Starts the server program on a port of its own, with a settings file in folder whose [Server]
// section also holds serverLines ("MaxRequestMB=1024\n") and whose main database is none; the
// port it listens on, 0 when it did not start (said on standard error).
int startServer(QProcess& server, const QString& program, const QString& folder, const std::string& serverLines = {});

// A table of what was measured against what it is measured by, and their ratio, after a blank
// line: a heading row, then one row of each.
struct Ratio {
  std::string label;
  double base = 0, measured = 0;
};
void printRatios(const std::string& heading, const std::string& baseHeading, const std::string& measuredHeading,
                 const std::vector<Ratio>& rows, int labelWidth = 22, int decimals = 2);

}  // namespace bench
