/*
 * Sets up what benchmarks run on and turns their timings into figures. An Application prepares the
 * process and a temporary folder, a Database creates, opens and finally removes one SQLite or
 * PostgreSQL database, and onEachEngine hands a measurement one of each kind. EngineStatement
 * lifts a stored procedure's select out of the catalogue so that it can be run on the engine by
 * itself. Times collects Google Benchmark results by name for later ratios. An open Database also
 * shares its module through the global DataModule_SQLServer, so the one opened last is the one
 * that pointer names.
 */
#include "bench/support/benchsupport.h"

#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "core/credentials.h"
#include "core/remoteoptions.h"
#include "database/catalogue.h"
#include "database/dataset.h"
#include "database/engine.h"
#include "database/tsqltokenizer.h"
#include "database/tsqltranslator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"

namespace bench {

// An unset variable and an empty one both come back as "", since a std::string must not be built
// from a null pointer.
std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A common table expression to put before a SELECT, hence the trailing space. For n = 3 it yields
// x = 1, 2, 3; the first row precedes the test, so n = 0 still yields 1.
std::string numbers(int n) {
  return "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(n) + ") ";
}

// The FROM clause alone, to follow a select list. Both forms name the column x, so the same select
// list works on either engine.
std::string series(bool postgres, int n) {
  const std::string to = std::to_string(n);
  return postgres ? " FROM generate_series(1, " + to + ") x"
                  : " FROM (WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + to +
                        ") SELECT x FROM n)";
}

// PostgreSQL folds unquoted names to lower case, so mixed-case names need the quotes there; SQLite
// compares names without regard to case.
std::string quoted(bool postgres, const std::string& name) { return postgres ? "\"" + name + "\"" : name; }

// QApplication keeps the reference to argc, so the caller's variable must outlive this object.
Application::Application(int& argc, char** argv, bool privateHome) {
  // Each line as it is printed, also into a pipe or a file: a benchmark's parts take minutes.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The environment has to be complete before QApplication is constructed, which is when Qt picks
  // its platform plugin. A platform the user has already set is kept; otherwise no display is
  // needed.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (privateHome) {
    qputenv("HOME", home_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home_.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home_.path() + "/data").toUtf8());
  }
  app_ = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName("Quenlow 5");
}

Application::~Application() = default;

// The path lies in the temporary folder even when the process kept the user's own home.
std::string Application::file(const std::string& name) const {
  return home_.filePath(QString::fromStdString(name)).toStdString();
}

// Boxes and windows are answered at once with OK or Accepted and only logged to stderr, so an
// unattended run does not wait for a click.
void sayBoxesAndWindows() {
  setMessageBoxPresenter([](const MessageBoxRequest& r) {
    std::fprintf(stderr, "box: %s\n", r.text.c_str());
    return MsgOk;
  });
  setModalPresenter([](QDialog& d) {
    std::fprintf(stderr, "window: %s\n", d.windowTitle().toStdString().c_str());
    return int(QDialog::Accepted);
  });
}

void openModule(TDataModule_SQLServer& module, const std::string& server, const std::string& instance,
                const std::string& database, bool loadOptions) {
  if (!module.openDatabase(server, instance, database))
    throw std::runtime_error("the database did not open: " + module.getLastError());
  // The global is set only after a successful open, and before loadServerOptions, which is given
  // no module. If the options then fail, the pointer stays set while the exception leaves; a
  // Database clears it in its destructor.
  DataModule_SQLServer = &module;
  if (loadOptions && !loadServerOptions())
    throw std::runtime_error("the options did not load: " + getServerOptionsError());
}

// An empty host means no cluster, and nullopt tells the caller to leave PostgreSQL out. An unset
// port becomes 0.
std::optional<db::DatabaseTarget> clusterTarget(const std::string& prefix) {
  if (variable("QUENLOW_TEST_PGHOST").empty()) return std::nullopt;
  db::DatabaseTarget t;
  t.host = variable("QUENLOW_TEST_PGHOST");
  t.port = std::atoi(variable("QUENLOW_TEST_PGPORT").c_str());
  t.login = variable("QUENLOW_TEST_PGLOGIN");
  t.password = variable("QUENLOW_TEST_PGPASSWORD");
  // The process id keeps two benchmarks running at the same time from dropping each other's
  // database.
  t.name = prefix + "_" + std::to_string(getpid());
  // openModule passes on no login, so the credentials are stored here besides being returned in
  // the target.
  saveDatabaseLogin(DatabaseLoginKind::Main, {t.login, t.password});
  return t;
}

void sayNoCluster() {
  std::printf(
      "PostgreSQL: no cluster given (set QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN "
      "and QUENLOW_TEST_PGPASSWORD, as for the tests); not measured.\n");
}

// An engine connected directly, without the data module. A file target is named by its path, a
// server target by its database name.
std::unique_ptr<db::Engine> clientEngine(const db::DatabaseTarget& target) {
  std::unique_ptr<db::Engine> engine = db::makeEngine(target.instance());
  db::ConnectionParams p;
  p.server = target.host;
  p.database = target.file() ? target.path : target.name;
  p.login = target.login;
  p.password = target.password;
  engine->open(p);
  return engine;
}

PGconn* connectLibpq(const db::DatabaseTarget& target, const std::string& database) {
  // Kept in a named string because the values array holds only pointers, which must stay valid
  // through the connect call.
  const std::string port = std::to_string(target.port);
  const char* keys[] = {"host", "port", "user", "password", "dbname", nullptr};
  const char* values[] = {target.host.c_str(), port.c_str(), target.login.c_str(), target.password.c_str(),
                          database.c_str(), nullptr};
  PGconn* c = PQconnectdbParams(keys, values, 0);
  if (PQstatus(c) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before PQfinish; libpq requires
    // PQfinish after a failed connect too. On success the caller owns the connection.
    const std::string error = PQerrorMessage(c);
    PQfinish(c);
    throw std::runtime_error("cannot connect to the cluster: " + error);
  }
  return c;
}

// Takes ownership of the result and clears it on success and failure alike, which is why status
// and message are copied out first.
void checkLibpq(PGresult* result, const std::string& what) {
  const ExecStatusType status = PQresultStatus(result);
  const std::string error = PQresultErrorMessage(result);
  PQclear(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) throw std::runtime_error(what + ": " + error);
}

std::unique_ptr<Database> Database::sqlite(const std::string& fileName, bool loadOptions, bool demo) {
  std::unique_ptr<Database> d(new Database);
  d->dir_ = std::make_unique<QTemporaryDir>();
  d->target_.path = d->dir_->filePath(QString::fromStdString(fileName)).toStdString();
  if (demo)
    db::loadDemoData(d->target_.path);  // made first
  else
    db::createMainDatabase(d->target_.path);
  d->open(loadOptions);
  return d;
}

std::unique_ptr<Database> Database::postgres(const db::DatabaseTarget& target, bool loadOptions, bool demo) {
  std::unique_ptr<Database> d(new Database);
  d->target_ = target;
  // Removes whatever an earlier run left under this name, so the target must name a database that
  // may be lost.
  db::dropServerDatabase(target);
  if (demo)
    db::loadDemoData(target);  // made first
  else
    db::createMainDatabase(target);
  d->open(loadOptions);
  return d;
}

void Database::open(bool loadOptions) {
  module_ = std::make_unique<TDataModule_SQLServer>();
  if (postgres())
    openModule(*module_, target_.host, target_.instance(), target_.name, loadOptions);
  else
    openModule(*module_, "localhost", "SQLITE", target_.path, loadOptions);
}

Database::~Database() {
  // Cleared only if it still points at this module, so that another Database opened since keeps
  // its own.
  if (DataModule_SQLServer == module_.get()) DataModule_SQLServer = nullptr;
  module_->closeDatabase();
  module_.reset();
  // Comes after the module is closed, because PostgreSQL refuses to drop a database that still has
  // connections. A failure is only reported, since an exception leaving a destructor would end the
  // program. The SQLite file goes with its temporary folder.
  if (postgres()) {
    try {
      db::dropServerDatabase(target_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the benchmark's database was not dropped: %s\n", e.what());
    }
  }
}

void Database::run(const std::string& script) { session().engine().runScript(script); }

// Run after bulk changes: ANALYZE refreshes the PostgreSQL planner's statistics, and the
// checkpoint moves SQLite's write-ahead log into the database file and empties it, so later reads
// do not go through the log.
void Database::settle() { run(postgres() ? "ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)"); }

int onEachEngine(const std::string& name, const std::function<void(Database&)>& measure, bool loadOptions) {
  try {
    // The temporary Database lives to the end of this statement, so SQLite is closed and removed
    // before PostgreSQL is measured. An exception here skips PostgreSQL as well; a missing cluster
    // still counts as success.
    measure(*Database::sqlite(name + ".db", loadOptions));
    if (const auto target = clusterTarget(name))
      measure(*Database::postgres(*target, loadOptions));
    else
      sayNoCluster();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}

double milliseconds(bool processorTime, const std::function<void()>& run) {
  if (processorTime) return processorMilliseconds(run);
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The minimum is used because other work on the machine can only add time. With runs at 0 the
// result is the starting 1e300.
double bestOf(int runs, bool processorTime, const std::function<void()>& run) {
  double ms = 1e300;
  for (int r = 0; r < runs; ++r) ms = std::min(ms, milliseconds(processorTime, run));
  return ms;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper middle value: 1,
// 2, 3, 4 has index 2, which is 3.
double median(std::vector<double> times) {
  if (times.empty()) return 0;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Reads and converts ten columns of each row, looking each up by name, so that lookup is part of
// the measured cost. The returned sum gives the reads a visible use, so they cannot be optimised
// away.
size_t readTenColumnRows(db::Session& session, const std::string& select) {
  size_t sink = 0;
  DataSet ds;
  ds.assign(session.run(select));
  while (!ds.eof()) {
    sink += static_cast<size_t>(ds.fieldByName("id").asLargeInt() + ds.fieldByName("number").asLargeInt());
    for (const char* c : {"name", "town", "added", "notes", "code"}) sink += ds.fieldByName(c).asString().size();
    sink += static_cast<size_t>(ds.fieldByName("price").asFloat() + ds.fieldByName("weight").asFloat()) +
            static_cast<size_t>(ds.fieldByName("flag").asBoolean());
    ds.next();
  }
  ds.close();
  return sink;
}

namespace {

// The body's last select, where a procedure reads what it returns.
const db::BodyStatement* lastSelect(const db::BodyStatement& st) {
  const db::BodyStatement* found = nullptr;
  if (st.kind == db::BodyStatement::Sql && !st.tokens.empty() && st.tokens.front().upper == "SELECT") found = &st;
  // Later children overwrite earlier finds and the search goes into nested blocks, so of an IF and
  // ELSE with a select each, the one in the later branch wins.
  for (const db::BodyStatement& child : st.children)
    if (const db::BodyStatement* inner = lastSelect(child)) found = inner;
  return found;
}

}  // namespace

EngineStatement::EngineStatement(db::Session& session, const std::string& call, const Locals& locals)
    : session_(session) {
  db::ProcedureCall parsed;
  db::parseProcedureCall(db::tokenize(call), parsed, &session.catalogue());
  const db::Procedure* procedure = session.catalogue().find(parsed.name);
  if (!procedure) throw std::runtime_error("no procedure in " + call);
  const db::BodyStatement* select = lastSelect(procedure->body);
  if (!select) throw std::runtime_error("no select in " + parsed.name);
  std::map<std::string, db::Value> vars;
  // Values are layered: parameter defaults, then the call's arguments, then locals, which stands
  // in for what the procedure's body would compute before its select. Each later layer overwrites
  // the earlier one.
  for (const db::ProcedureParam& p : procedure->params) vars[p.name] = p.defaultValue;
  for (const db::CallArgument& a : parsed.args) vars[a.name] = a.value;
  if (locals) locals(vars);
  statement_ = session.bodyStatement(select, select->tokens);
  // Values are bound once, in the order of the statement's parameters, so run() repeats only the
  // engine's work. A parameter with no value stops here instead of running with a wrong one.
  for (const db::ParamRef& p : statement_->params) {
    const auto v = vars.find(p.name);
    if (v == vars.end()) throw std::runtime_error("no value for " + p.name + " in " + call);
    values_.push_back(db::bindValue(p, v->second));
  }
}

namespace {

// "yyyy-mm-dd" plus days, at midnight.
std::string dayStart(const std::string& day, int days) {
  // Only the first ten characters count, so a time of day is dropped: "2024-02-28 13:45:00" plus 1
  // day gives "2024-02-29 00:00:00".
  return QDate::fromString(QString::fromStdString(day.substr(0, 10)), "yyyy-MM-dd")
      .addDays(days)
      .toString("yyyy-MM-dd 00:00:00")
      .toStdString();
}

}  // namespace

void invoicesSearchLocals(std::map<std::string, db::Value>& vars) {
  for (const char* v : {"@NUMBER", "@VAT", "@PAID", "@DISCOUNTED", "@ADDRESSPATTERN", "@REFERENCEPATTERN", "@LINEPATTERN"})
    vars[v] = db::Value();
  const db::Value start = vars["@STARTDATE"], end = vars["@ENDDATE"];
  vars["@FROM"] = start.isNull() ? std::string("1753-01-01 00:00:00") : dayStart(start.toText(), 0);
  // The upper bound is the midnight that ends the last day. A start of 2024-03-05 without an end
  // gives 2024-03-06 00:00:00, a range of one day; with neither date the range runs from 1753 to
  // 9999.
  vars["@TO"] = !end.isNull()     ? dayStart(end.toText(), 1)
                : !start.isNull() ? dayStart(start.toText(), 1)
                                  : std::string("9999-12-31 00:00:00");
}

int EngineStatement::run() const { return session_.engine().run(statement_->sql, values_)->rowCount(); }

const std::string& EngineStatement::sql() const { return statement_->sql; }

void Times::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& r : runs) {
    // Aggregates such as mean or median rows are skipped, so they cannot overwrite a measured run.
    if (r.run_type != Run::RT_Iteration) continue;
    // The adjusted times are in the unit each benchmark was registered with, so these are
    // milliseconds only for benchmarks that use that unit.
    const double ms = r.GetAdjustedRealTime();
    // Keyed by function alone, so the last run wins when a benchmark has several arguments;
    // byArguments_ keeps those apart.
    byFunction_[r.run_name.function_name] = ms;
    processorByFunction_[r.run_name.function_name] = r.GetAdjustedCPUTime();
    byName_[r.benchmark_name()] = ms;
    byArguments_[r.run_name.function_name][r.run_name.args] = ms;
  }
}

// Tries the bare function name first, then the full name with its arguments. An unknown name, such
// as one filtered out on the command line, gives 0.
double Times::at(const std::string& name) const {
  if (const auto f = byFunction_.find(name); f != byFunction_.end()) return f->second;
  if (const auto n = byName_.find(name); n != byName_.end()) return n->second;
  return 0;
}

double Times::processorAt(const std::string& name) const {
  const auto f = processorByFunction_.find(name);
  return f == processorByFunction_.end() ? 0 : f->second;
}

std::map<std::string, double> Times::byArguments(const std::string& function) const {
  const auto f = byArguments_.find(function);
  return f == byArguments_.end() ? std::map<std::string, double>{} : f->second;
}

// Initialize takes the library's own flags out of argc and argv, leaving the rest to the caller.
void runBenchmarks(int& argc, char** argv, Times& times) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&times);
}

void printRatios(const std::string& heading, const std::string& baseHeading, const std::string& measuredHeading,
                 const std::vector<Ratio>& rows, int labelWidth, int decimals) {
  std::printf("\n%-*s %12s %12s %8s\n", labelWidth, heading.c_str(), baseHeading.c_str(), measuredHeading.c_str(),
              "ratio");
  // A base of 0, as Times gives for a benchmark that did not run, prints a ratio of 0 instead of
  // dividing by it.
  for (const Ratio& r : rows)
    std::printf("%-*s %12.1f %12.1f %8.*f\n", labelWidth, r.label.c_str(), r.base, r.measured, decimals,
                r.base > 0 ? r.measured / r.base : 0.0);
}

// Returns the port the server reports, or 0 on failure. The caller owns the process and has to
// stop it.
int startServer(QProcess& server, const QString& program, const QString& folder, const std::string& serverLines) {
  const QString ini = QDir(folder).filePath("server.ini");
  {
    // The inner block closes the file, and so flushes it, before the server starts and reads it.
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "the server's settings were not written\n");
      return 0;
    }
    f.write(("[Server]\nPort=0\nStorageFolder=storage\n" + serverLines +
             "[MainDatabase]\nServer=localhost\nInstance=SQLITE\nDatabase=/none.sqlite\n")
                .c_str());
  }
  server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  server.start(program, {"--config", ini});
  if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "the server did not start\n");
    return 0;
  }
  // The settings ask for port 0, so the real one is taken from the first colon followed by digits
  // in the server's output: ":40123" gives 40123. Output without such a match gives 0, the same as
  // the failures above.
  return QRegularExpression(":(\\d+)").match(QString::fromUtf8(server.readAllStandardOutput())).captured(1).toInt();
}

}  // namespace bench
