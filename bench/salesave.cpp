// A sale's save through the real path, on a SQLite file and on PostgreSQL: an item added to the
// till's basket, "Register Sale", "Don't Deliver" on the invoice, the balance paid in cash and
// saved in the payment's window (invoice, its line, the item sold, the payment transaction),
// as operator 1234 at site location 2 of the demo database, on a screen of 1920 by 1080. It prints
//   - sales per second from one workstation (one sale after another) and from 8 at once (8
//     copies of this program, each with its own connection, started together as the tests'
//     workers are), every sale of its own item;
//   - the time of one sale against its statements run straight on the engine: every statement
//     the sale sent, recorded as it ran (SQLite's statement trace with its bound values; on
//     PostgreSQL libpq's calls), run again in the same order, transactions and all, on a twin
//     of the database that has had every earlier sale run the same way (aim: at most 1.5);
//   - where the sale's time goes: in the engine's own calls (SQLite's prepare, step and exec;
//     libpq's calls, each a round trip), in its three windows alone (made, laid out for the
//     screen and freed, without a read), and the rest (the windows filled with the sale, the
//     till's lists refilled, the client's statement path: session, translation, procedure
//     runner, data sets; and the sale's own logic);
//   - on SQLite, the file syncs per sale, counted by a file layer under SQLite: with
//     synchronous = FULL each commit waits for one, which bounds the sales per second of a disk.
// Times are elapsed (a sale waits for its syncs); medians of the recorded sales. PostgreSQL is
// the cluster the tests name (QUENLOW_TEST_PGHOST, _PGPORT, _PGLOGIN, _PGPASSWORD). With
// BENCH_SALESAVE_SHOW=1 each statement the engine refused straight is printed; with
// BENCH_SALESAVE_STATEMENTS=1 the statements of the last recorded sale are.
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/programentry.h"
#include "bench/support/benchsupport.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "database/sqliteengine.h"
#include "invoices/invoiceeditor.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"

namespace {

constexpr int kWorkstations = 8;
constexpr int kSalesAlone = 60;         // from one workstation
constexpr int kSalesEach = 25;          // from each of the 8
constexpr int kRecorded = 20;           // sales set against their statements
constexpr int kFirstItemNumber = 500000;

// ---- SQLite's file syncs, counted under it ----

std::atomic<long> fileSyncs{0};
sqlite3_vfs countingVfs;
sqlite3_vfs* realVfs = nullptr;
struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;
};
sqlite3_io_methods countingMethods;
const sqlite3_io_methods* realMethods = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

int countingOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* c = reinterpret_cast<CountingFile*>(file);
  c->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(c) + sizeof(CountingFile));
  const int rc = realVfs->xOpen(realVfs, name, c->real, flags, outFlags);
  if (rc != SQLITE_OK || !c->real->pMethods) {
    c->base.pMethods = nullptr;
    return rc;
  }
  if (!realMethods) {
    realMethods = c->real->pMethods;
    countingMethods = *realMethods;
    countingMethods.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
    countingMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
      return real(f)->pMethods->xRead(real(f), b, n, o);
    };
    countingMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
      return real(f)->pMethods->xWrite(real(f), b, n, o);
    };
    countingMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
    countingMethods.xSync = [](sqlite3_file* f, int flags) {
      ++fileSyncs;
      return real(f)->pMethods->xSync(real(f), flags);
    };
    countingMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
    countingMethods.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    countingMethods.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
    countingMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return real(f)->pMethods->xCheckReservedLock(real(f), r);
    };
    countingMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
      return real(f)->pMethods->xFileControl(real(f), op, a);
    };
    countingMethods.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    countingMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    countingMethods.xShmMap = [](sqlite3_file* f, int p, int s, int e, void volatile** m) {
      return real(f)->pMethods->xShmMap(real(f), p, s, e, m);
    };
    countingMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
      return real(f)->pMethods->xShmLock(real(f), o, n, fl);
    };
    countingMethods.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    countingMethods.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
    countingMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
      return real(f)->pMethods->xFetch(real(f), o, n, p);
    };
    countingMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return real(f)->pMethods->xUnfetch(real(f), o, p);
    };
  }
  c->base.pMethods = &countingMethods;
  return SQLITE_OK;
}

// Every file SQLite opens from here on goes through the counting layer.
void countFileSyncs() {
  realVfs = sqlite3_vfs_find(nullptr);
  countingVfs = *realVfs;
  countingVfs.zName = "bench-counting";
  countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
  countingVfs.xOpen = countingOpen;
  sqlite3_vfs_register(&countingVfs, 1);
}

// ---- The statements a sale sends, recorded ----

struct Statement {
  // PipelineStart and PipelineSync bound statements the engine sent together in one round trip.
  enum Kind { Text, Prepare, Prepared, PipelineStart, PipelineSync } kind = Text;
  std::string name, sql;
  std::vector<Oid> types;
  std::vector<std::optional<std::string>> values;
  std::vector<int> formats;
  int resultFormat = 0;
};
bool recording = false;
std::vector<Statement> recorded;

// The time the recorded sale spent in the engine's own calls (SQLite's prepare, step and exec;
// libpq's calls, each a round trip to the server), the outermost call of each counted once.
double engineMs = 0;
int engineDepth = 0;
int preparedInSale = 0;  // statements the engine prepared (parsed and planned) during it
struct EngineCall {
  bool timed;
  std::chrono::steady_clock::time_point start;
  EngineCall() : timed(recording && engineDepth == 0) {
    ++engineDepth;
    if (timed) start = std::chrono::steady_clock::now();
  }
  ~EngineCall() {
    --engineDepth;
    if (timed) engineMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;
};

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
std::map<std::string, Statement> preparedStatements;  // by name, as the engine prepared them

void record(Statement::Kind kind, const std::string& name, const std::string& sql) {
  Statement s;
  s.kind = kind;
  s.name = name;
  s.sql = sql;
  recorded.push_back(std::move(s));
}

int traceStatement(unsigned, void*, void* p, void* x) {
  if (!recording) return 0;
  // The start of each trigger's program is reported too, with the statement that fired it and
  // its own name as a comment: the engine runs those again by itself.
  const char* text = static_cast<const char*>(x);
  if (text && std::strncmp(text, "--", 2) == 0) return 0;
  char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
  if (sql) record(Statement::Text, "", sql);
  sqlite3_free(sql);
  return 0;
}

}  // namespace

// libpq's calls, recorded on their way to the library while a sale is recorded.
extern "C" PGresult* PQexec(PGconn* conn, const char* query) {
  static auto next = reinterpret_cast<PGresult* (*)(PGconn*, const char*)>(dlsym(RTLD_NEXT, "PQexec"));
  if (recording) record(Statement::Text, "", query);
  EngineCall timed;
  return next(conn, query);
}

extern "C" PGresult* PQdescribePrepared(PGconn* conn, const char* name) {
  static auto next = reinterpret_cast<PGresult* (*)(PGconn*, const char*)>(dlsym(RTLD_NEXT, "PQdescribePrepared"));
  EngineCall timed;
  return next(conn, name);
}

// SQLite's calls, timed while a sale is recorded.
extern "C" int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** st, const char** tail) {
  static auto real = next<int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**)>("sqlite3_prepare_v2");
  EngineCall timed;
  if (timed.timed) ++preparedInSale;
  return real(db, sql, bytes, st, tail);
}

extern "C" int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned flags, sqlite3_stmt** st,
                                  const char** tail) {
  static auto real =
      next<int (*)(sqlite3*, const char*, int, unsigned, sqlite3_stmt**, const char**)>("sqlite3_prepare_v3");
  EngineCall timed;
  if (timed.timed) ++preparedInSale;
  return real(db, sql, bytes, flags, st, tail);
}

extern "C" int sqlite3_step(sqlite3_stmt* st) {
  static auto real = next<int (*)(sqlite3_stmt*)>("sqlite3_step");
  EngineCall timed;
  return real(st);
}

extern "C" int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg,
                            char** error) {
  static auto real = next<int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**)>(
      "sqlite3_exec");
  EngineCall timed;
  return real(db, sql, callback, arg, error);
}

extern "C" PGresult* PQprepare(PGconn* conn, const char* name, const char* query, int nParams, const Oid* types) {
  static auto next = reinterpret_cast<PGresult* (*)(PGconn*, const char*, const char*, int, const Oid*)>(
      dlsym(RTLD_NEXT, "PQprepare"));
  if (recording) record(Statement::Prepare, name, query);
  PGresult* r = nullptr;
  {
    EngineCall timed;
    if (timed.timed) ++preparedInSale;
    r = next(conn, name, query, nParams, types);
  }
  // Statements prepared before the recording (at log-in, by earlier sales) are run by name.
  if (PQresultStatus(r) == PGRES_COMMAND_OK) {
    Statement& known = preparedStatements[name];
    known.sql = query;
    known.types.assign(types ? types : nullptr, types ? types + nParams : nullptr);
  }
  return r;
}

namespace {

void recordPrepared(const char* name, int nParams, const char* const* values, const int* lengths, const int* formats,
                    int resultFormat) {
  Statement s;
  s.kind = Statement::Prepared;
  s.name = name;
  for (int i = 0; i < nParams; ++i) {
    const bool binary = formats && formats[i] == 1;
    s.formats.push_back(binary ? 1 : 0);
    if (!values[i])
      s.values.emplace_back();
    else if (binary)
      s.values.emplace_back(std::string(values[i], static_cast<size_t>(lengths[i])));
    else
      s.values.emplace_back(std::string(values[i]));
  }
  s.resultFormat = resultFormat;
  recorded.push_back(std::move(s));
}

}  // namespace

extern "C" PGresult* PQexecPrepared(PGconn* conn, const char* name, int nParams, const char* const* values,
                                    const int* lengths, const int* formats, int resultFormat) {
  static auto next =
      reinterpret_cast<PGresult* (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
          dlsym(RTLD_NEXT, "PQexecPrepared"));
  if (recording) recordPrepared(name, nParams, values, lengths, formats, resultFormat);
  EngineCall timed;
  return next(conn, name, nParams, values, lengths, formats, resultFormat);
}

// The engine sends a statement with its savepoint in one round trip (libpq's pipeline): each
// statement sent is recorded, and where the group begins and ends, so that the straight run
// sends the group as one round trip too; the waits for its results are the engine's time.
extern "C" int PQenterPipelineMode(PGconn* conn) {
  static auto next = reinterpret_cast<int (*)(PGconn*)>(dlsym(RTLD_NEXT, "PQenterPipelineMode"));
  EngineCall timed;
  const int entered = next(conn);
  if (recording && entered && engineDepth == 1) record(Statement::PipelineStart, "", "");
  return entered;
}

extern "C" int PQpipelineSync(PGconn* conn) {
  static auto next = reinterpret_cast<int (*)(PGconn*)>(dlsym(RTLD_NEXT, "PQpipelineSync"));
  if (recording && engineDepth == 0) record(Statement::PipelineSync, "", "");
  EngineCall timed;
  return next(conn);
}

extern "C" int PQexitPipelineMode(PGconn* conn) {
  static auto next = reinterpret_cast<int (*)(PGconn*)>(dlsym(RTLD_NEXT, "PQexitPipelineMode"));
  EngineCall timed;
  return next(conn);
}

extern "C" int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* types,
                                 const char* const* values, const int* lengths, const int* formats, int resultFormat) {
  static auto next = reinterpret_cast<int (*)(PGconn*, const char*, int, const Oid*, const char* const*, const int*,
                                              const int*, int)>(dlsym(RTLD_NEXT, "PQsendQueryParams"));
  // The engine sends only texts without values this way (its savepoints); libpq's own calls
  // send through here too, already recorded.
  if (recording && engineDepth == 0) record(Statement::Text, "", command);
  EngineCall timed;
  return next(conn, command, nParams, types, values, lengths, formats, resultFormat);
}

extern "C" int PQsendQueryPrepared(PGconn* conn, const char* name, int nParams, const char* const* values,
                                   const int* lengths, const int* formats, int resultFormat) {
  static auto next =
      reinterpret_cast<int (*)(PGconn*, const char*, int, const char* const*, const int*, const int*, int)>(
          dlsym(RTLD_NEXT, "PQsendQueryPrepared"));
  if (recording && engineDepth == 0) recordPrepared(name, nParams, values, lengths, formats, resultFormat);
  EngineCall timed;
  return next(conn, name, nParams, values, lengths, formats, resultFormat);
}

extern "C" PGresult* PQgetResult(PGconn* conn) {
  static auto next = reinterpret_cast<PGresult* (*)(PGconn*)>(dlsym(RTLD_NEXT, "PQgetResult"));
  EngineCall timed;
  return next(conn);
}

namespace {

// ---- Straight on the engine: the recorded statements on the twin ----

class Straight {
 public:
  virtual ~Straight() = default;
  int refused = 0;  // statements the engine refused, as it refused them in the sale
  // Readies what the statements need untimed (a warm workstation has its statements prepared).
  virtual void ready(const std::vector<Statement>& statements) = 0;
  virtual void run(const std::vector<Statement>& statements) = 0;
};

class StraightSqlite : public Straight {
 public:
  explicit StraightSqlite(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      throw std::runtime_error("the twin did not open");
    sqlite3_busy_timeout(db_, 60000);
    db::registerTsqlFunctions(db_);
    exec("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
  }
  ~StraightSqlite() override {
    clear();
    sqlite3_close(db_);
  }
  void ready(const std::vector<Statement>& statements) override {
    clear();
    for (const Statement& s : statements) {
      sqlite3_stmt* st = nullptr;
      // A statement on a temporary table made earlier in the sale is prepared when it runs.
      if (sqlite3_prepare_v2(db_, s.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) st = nullptr;
      prepared_.push_back(st);
    }
  }
  void run(const std::vector<Statement>& statements) override {
    for (size_t i = 0; i < statements.size(); ++i) {
      sqlite3_stmt* st = prepared_[i];
      if (!st && sqlite3_prepare_v2(db_, statements[i].sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("straight: ") + sqlite3_errmsg(db_) + ": " + statements[i].sql);
      prepared_[i] = st;
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) sink_ += static_cast<size_t>(sqlite3_column_bytes(st, c));
      }
      // A refused statement was refused in the sale too (the twin is in the same state), which
      // went on past it: a number taken meanwhile is tried again with the next.
      if (rc != SQLITE_DONE) {
        ++refused;
        if (std::getenv("BENCH_SALESAVE_SHOW")) std::fprintf(stderr, "refused: %s: %s\n", sqlite3_errmsg(db_), statements[i].sql.c_str());
      }
    }
  }

 private:
  void clear() {
    for (sqlite3_stmt* st : prepared_) sqlite3_finalize(st);
    prepared_.clear();
  }
  void exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> prepared_;
  size_t sink_ = 0;
};

PGconn* connectTo(const db::DatabaseTarget& t, const std::string& database) { return bench::connectLibpq(t, database); }
void check(PGresult* r, const std::string& what) { bench::checkLibpq(r, what); }

std::string unquoted(std::string name) {
  while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name;
}

class StraightPostgres : public Straight {
 public:
  StraightPostgres(const db::DatabaseTarget& t, const std::string& database) : conn_(connectTo(t, database)) {}
  ~StraightPostgres() override { PQfinish(conn_); }
  void ready(const std::vector<Statement>& statements) override {
    // Each statement run by name is prepared as the engine prepared it.
    for (const Statement& s : statements) {
      if (s.kind != Statement::Prepared || prepared_.count(s.name)) continue;
      const auto known = preparedStatements.find(s.name);
      if (known == preparedStatements.end()) throw std::runtime_error("no statement prepared as " + s.name);
      const Statement& p = known->second;
      check(PQprepare(conn_, s.name.c_str(), p.sql.c_str(), static_cast<int>(p.types.size()),
                      p.types.empty() ? nullptr : p.types.data()),
            p.sql);
      prepared_.insert(s.name);
    }
  }
  void run(const std::vector<Statement>& statements) override {
    bool pipelined = false;
    for (const Statement& s : statements) {
      if (s.kind == Statement::Prepare) continue;  // readied
      if (s.kind == Statement::PipelineStart) {
        pipelined = PQenterPipelineMode(conn_) == 1;
        continue;
      }
      if (s.kind == Statement::PipelineSync) {
        if (pipelined) endPipeline();
        pipelined = false;
        continue;
      }
      if (pipelined) {
        sendInPipeline(s);
        continue;
      }
      if (s.kind == Statement::Text) {
        // The engine drops a statement it prepared before the recording: here it never was.
        if (s.sql.rfind("DEALLOCATE ", 0) == 0 && prepared_.erase(unquoted(s.sql.substr(11))) == 0) continue;
        PGresult* r = PQexec(conn_, s.sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
          ++refused;
          if (std::getenv("BENCH_SALESAVE_SHOW"))
            std::fprintf(stderr, "refused: %s: %s\n", PQresultErrorMessage(r), s.sql.c_str());
        }
        PQclear(r);
        continue;
      }
      if (!prepared_.count(s.name)) ready({s});  // dropped and prepared again by the engine too
      std::vector<const char*> values;
      std::vector<int> lengths;
      for (const auto& v : s.values) {
        values.push_back(v ? v->data() : nullptr);
        lengths.push_back(v ? static_cast<int>(v->size()) : 0);
      }
      PGresult* r = PQexecPrepared(conn_, s.name.c_str(), static_cast<int>(values.size()), values.data(),
                                   lengths.data(), s.formats.data(), s.resultFormat);
      const ExecStatusType status = PQresultStatus(r);
      if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ++refused;
        if (std::getenv("BENCH_SALESAVE_SHOW"))
          std::fprintf(stderr, "refused: %s: %s\n", PQresultErrorMessage(r), preparedStatements[s.name].sql.c_str());
      }
      PQclear(r);
    }
  }

 private:
  void sendInPipeline(const Statement& s) {
    sent_.push_back(&s);
    if (s.kind == Statement::Text) {
      PQsendQueryParams(conn_, s.sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0);
      return;
    }
    if (!prepared_.count(s.name)) throw std::runtime_error("a statement run in a round trip was not prepared: " + s.name);
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& v : s.values) {
      values.push_back(v ? v->data() : nullptr);
      lengths.push_back(v ? static_cast<int>(v->size()) : 0);
    }
    PQsendQueryPrepared(conn_, s.name.c_str(), static_cast<int>(values.size()), values.data(), lengths.data(),
                        s.formats.data(), s.resultFormat);
  }
  // The round trip's results, to its sync; a statement the server refused counts as refused.
  void endPipeline() {
    PQpipelineSync(conn_);
    size_t at = 0;
    for (int empty = 0; empty < 8;) {
      PGresult* r = PQgetResult(conn_);
      if (!r) {
        ++empty;
        continue;
      }
      empty = 0;
      const ExecStatusType status = PQresultStatus(r);
      if (status != PGRES_PIPELINE_SYNC && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        ++refused;
        if (std::getenv("BENCH_SALESAVE_SHOW")) {
          const Statement* st = at < sent_.size() ? sent_[at] : nullptr;
          std::fprintf(stderr, "refused in a round trip: %s: %s\n", PQresultErrorMessage(r),
                       !st ? "" : st->kind == Statement::Text ? st->sql.c_str() : preparedStatements[st->name].sql.c_str());
        }
      }
      ++at;
      PQclear(r);
      if (status == PGRES_PIPELINE_SYNC) break;
    }
    PQexitPipelineMode(conn_);
    sent_.clear();
  }

  std::vector<const Statement*> sent_;  // in the round trip under way
  PGconn* conn_;
  std::set<std::string> prepared_;
};

// ---- One workstation's sales through the till ----

class Till {
 public:
  Till() {
    localOptions.EPOS.printInvoicesByDefault = false;
    localOptions.EPOS.printReceiptsByDefault = false;
    localOptions.EPOS.printSoldLabelsByDefault = false;
    databaseConnection_t profile;
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    resetSystemPlaceholderIds();
    if (!loadServerOptions()) throw std::runtime_error("the options did not load: " + getServerOptionsError());
    vatHelpers::getDefaultVatCodeId();
    currentOperator.reset();
    if (!currentOperator.login("1234")) throw std::runtime_error("operator 1234 did not log in");
    setMessageBoxPresenter([this](const MessageBoxRequest& r) {
      fault_ = "[" + r.caption + "] " + r.text;
      return MsgOk;
    });
    // The sale's windows answered as the operator would: "Don't Deliver", the balance in cash
    // and "Save", the closing message.
    setModalPresenter([this](QDialog& d) {
      const std::string name = d.objectName().toStdString();
      if (name == "TForm_EditInvoice") {
        if (auto* b = d.findChild<QPushButton*>("Button_DontDeliver")) b->click();
        return d.result();
      }
      if (auto* w = dynamic_cast<TForm_TransactionEdit*>(&d)) {
        w->StringGrid_PaymentsDblClick(2, 1);
        w->SpeedButton_SaveClick();
        return d.result();
      }
      if (auto* m = dynamic_cast<TEPOS_Form_Message*>(&d)) {
        const std::string text = m->Memo_Message->toPlainText().toStdString();
        if (text != "Sale completed successfully") fault_ = "[" + d.windowTitle().toStdString() + "] " + text;
        return int(QDialog::Accepted);
      }
      fault_ = "an unexpected window: " + name;
      return int(QDialog::Rejected);
    });
    basket_.initialise(true);
  }
  ~Till() {
    setModalPresenter({});
    setMessageBoxPresenter({});
    basket_.clearBasket();
    currentOperator.reset();
  }
  // Sells the item; the time it took in milliseconds. Throws when it was not sold.
  double sell(int itemId) {
    fault_.clear();
    const auto start = std::chrono::steady_clock::now();
    if (!basket_.addItem(itemId)) throw std::runtime_error("the basket refused item " + std::to_string(itemId));
    basket_.registerSale();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!fault_.empty() || basket_.getLineCount() != 0)
      throw std::runtime_error("item " + std::to_string(itemId) + " was not sold: " + fault_);
    return ms;
  }

 private:
  TFrame_Basket basket_;
  std::string fault_;
};

// The sale's three windows alone, without a database read: the invoice editor, the payment
// window over it and the closing message, each made, laid out for the screen as showModal does
// and freed. Milliseconds, the median of 15.
double windowsAlone() {
  std::vector<double> times;
  for (int i = 0; i < 15; ++i)
    times.push_back(bench::milliseconds(false, [] {
      auto editor = std::make_unique<TForm_EditInvoice>(nullptr);
      fitToAvailableScreen(*editor);
      {
        TForm_TransactionEdit payment(editor.get());
        fitToAvailableScreen(payment);
      }
      TEPOS_Form_Message message(editor.get());
      message.setMessage("Sale completed successfully", "", MB_ICONINFORMATION);
      fitToAvailableScreen(message);
    }));
  return bench::median(times);
}

// The first item of the sales (ItemId); items from it on are in stock, one per sale.
int firstItemId(TDataModule_SQLServer& module) {
  return static_cast<int>(
      module.selectInteger("select min(ItemId) from items where ItemNumber >= " + std::to_string(kFirstItemNumber))
          .value_or(-1));
}

// Items to sell, copies of the demo's crockery (item 1006) at the workstation's site.
std::string saleItems(bool postgres, int count) {
  auto q = [postgres](const std::string& n) { return bench::quoted(postgres, n); };
  const std::string columns[] = {"fkItemTypeId", "fkBatchId", "fkSupplierAddressId", "ItemWeight", "PartsCount",
                                 "ItemPrice", "fkItemPriceVatCodeId", "ItemPrice2", "CostPrice",
                                 "fkCostPriceVatCodeId", "DateAdded", "fkGiftAidStatusId", "ItemAddedByOperatorId",
                                 "ItemAddedDate"};
  std::string into = q("ItemNumber") + ", " + q("ItemName") + ", " + q("fkItemStatusId") + ", " + q("fkLocationId");
  std::string from = std::to_string(kFirstItemNumber) + " + x, 'Sale item ' || x, 1, 2";
  for (const std::string& c : columns) {
    into += ", " + q(c);
    from += ", i." + q(c);
  }
  const std::string where = " WHERE i." + q("ItemId") + " = 8";
  if (postgres)
    return "INSERT INTO " + q("items") + " (" + into + ") SELECT " + from + " FROM " + q("items") +
           " i, generate_series(1, " + std::to_string(count) + ") x" + where;
  return bench::numbers(count) + "INSERT INTO items (" + into + ") SELECT " + from + " FROM items i, n" + where;
}

// ---- 8 at once: copies of this program ----

// In a copy: sells count items from the first, after all are ready; prints "sold N MS SYNCS".
int workstation(char** argv) {
  const std::string server = argv[2], instance = argv[3], database = argv[4], go = argv[7];
  const int first = std::atoi(argv[5]), count = std::atoi(argv[6]);
  try {
    TDataModule_SQLServer module;
    bench::openModule(module, server, instance, database, false);
    {
      Till till;
      std::printf("ready\n");
      std::fflush(stdout);
      while (!QFile::exists(QString::fromStdString(go))) QThread::usleep(200);
      const long syncs = fileSyncs;
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) till.sell(first + i);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("sold %d %.3f %ld\n", count, ms, fileSyncs - syncs);
    }
    DataModule_SQLServer = nullptr;
    module.closeDatabase();
  } catch (const std::exception& e) {
    std::printf("failed %s\n", e.what());
    return 1;
  }
  std::fflush(stdout);
  return 0;
}

// Starts the 8 copies on the database, lets them go together; sales per second of all.
double together(const std::string& server, const std::string& instance, const std::string& database, int first,
                const std::string& go, long& syncs) {
  std::vector<std::unique_ptr<QProcess>> copies;
  for (int w = 0; w < kWorkstations; ++w) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {"--workstation", QString::fromStdString(server), QString::fromStdString(instance),
              QString::fromStdString(database), QString::number(first + w * kSalesEach), QString::number(kSalesEach),
              QString::fromStdString(go)});
    copies.push_back(std::move(p));
  }
  std::vector<QByteArray> output(copies.size());
  for (size_t w = 0; w < copies.size(); ++w) {
    while (!output[w].contains("ready\n")) {
      if (!copies[w]->waitForReadyRead(240000)) throw std::runtime_error("a workstation did not start: " + output[w].toStdString());
      output[w] += copies[w]->readAll();
    }
  }
  QFile(QString::fromStdString(go)).open(QIODevice::WriteOnly);
  double slowest = 0;
  int sold = 0;
  syncs = 0;
  for (size_t w = 0; w < copies.size(); ++w) {
    copies[w]->waitForFinished(600000);
    output[w] += copies[w]->readAll();
    const int at = output[w].indexOf("sold ");
    if (copies[w]->exitCode() != 0 || at < 0)
      throw std::runtime_error("a workstation failed: " + output[w].toStdString());
    int n = 0;
    double ms = 0;
    long s = 0;
    std::sscanf(output[w].constData() + at, "sold %d %lf %ld", &n, &ms, &s);
    sold += n;
    syncs += s;
    slowest = std::max(slowest, ms);
  }
  QFile::remove(QString::fromStdString(go));
  return slowest > 0 ? sold * 1000.0 / slowest : 0;
}

// ---- Measuring ----

void measure(bench::Database& database, const std::string& goFile) {
  const bool postgres = database.postgres();
  const int items = 1 + kRecorded + kSalesAlone + kWorkstations * kSalesEach;
  database.run(saleItems(postgres, items));
  database.run("UPDATE " + bench::quoted(postgres, "options") + " SET " + bench::quoted(postgres, "ShowLogoutAfterSale") +
               " = 0; UPDATE " + bench::quoted(postgres, "weights") + " SET " + bench::quoted(postgres, "PATEmptyWarning") +
               " = 0");
  database.settle();
  int next = firstItemId(database.module());

  // The twin, on which the recorded statements run: a copy made before any sale.
  std::unique_ptr<Straight> straight;
  std::string twinName;
  if (postgres) {
    db::DatabaseTarget twin = database.target();
    twinName = twin.name + "_twin";
    database.module().closeDatabase();
    PGconn* admin = connectTo(twin, "postgres");
    check(PQexec(admin, ("DROP DATABASE IF EXISTS " + twinName).c_str()), "drop twin");
    check(PQexec(admin, ("CREATE DATABASE " + twinName + " TEMPLATE " + twin.name).c_str()), "create twin");
    PQfinish(admin);
    bench::openModule(database.module(), twin.host, twin.instance(), twin.name, true);
    straight = std::make_unique<StraightPostgres>(twin, twinName);
  } else {
    const std::string twin = database.path() + ".twin";
    QFile::remove(QString::fromStdString(twin));
    if (!QFile::copy(QString::fromStdString(database.path()), QString::fromStdString(twin)))
      throw std::runtime_error("the twin was not copied");
    straight = std::make_unique<StraightSqlite>(twin);
    sqlite3_trace_v2(static_cast<db::SqliteEngine&>(database.session().engine()).handle(), SQLITE_TRACE_STMT,
                     traceStatement, nullptr);
  }

  std::vector<double> ours, theirs, statementCounts, inEngine, preparedCounts, framingCounts;
  long ourSyncs = 0, theirSyncs = 0;
  {
    Till till;
    // The first sale readies the workstation (its statements prepared, its caches filled): run
    // on both, measured on neither.
    for (int r = 0; r <= kRecorded; ++r) {
      recorded.clear();
      engineMs = 0;
      preparedInSale = 0;
      recording = true;
      long syncs = fileSyncs;
      const double ms = till.sell(next++);
      recording = false;
      const long saleSyncs = fileSyncs - syncs;
      straight->ready(recorded);
      syncs = fileSyncs;
      const double straightMs = bench::milliseconds(false, [&] { straight->run(recorded); });
      if (r == kRecorded && std::getenv("BENCH_SALESAVE_STATEMENTS")) {
        for (const Statement& s : recorded)
          if (s.kind != Statement::Prepared) std::fprintf(stderr, "%s\n", s.sql.c_str());
          else std::fprintf(stderr, "run %s\n", s.name.c_str());
      }
      if (r == 0) continue;
      ours.push_back(ms);
      theirs.push_back(straightMs);
      inEngine.push_back(engineMs);
      preparedCounts.push_back(preparedInSale);
      ourSyncs += saleSyncs;
      theirSyncs += fileSyncs - syncs;
      int statements = 0, framing = 0;
      for (const Statement& s : recorded) {
        if (s.kind == Statement::PipelineStart || s.kind == Statement::PipelineSync) continue;
        statements += s.kind != Statement::Prepare;
        // The engine layer's own: transactions, savepoints and the procedures' locks.
        const std::string& text = s.kind == Statement::Prepared ? preparedStatements[s.name].sql : s.sql;
        for (const char* word : {"BEGIN", "COMMIT", "SAVEPOINT", "RELEASE", "ROLLBACK", "SELECT pg_advisory_xact_lock"})
          if (s.kind != Statement::Prepare && text.rfind(word, 0) == 0) {
            ++framing;
            break;
          }
      }
      statementCounts.push_back(statements);
      framingCounts.push_back(framing);
    }
    if (!postgres)
      sqlite3_trace_v2(static_cast<db::SqliteEngine&>(database.session().engine()).handle(), 0, nullptr, nullptr);

    const long before = fileSyncs;
    const double alone = bench::milliseconds(false, [&] {
      for (int s = 0; s < kSalesAlone; ++s) till.sell(next++);
    });
    const double perSecondAlone = kSalesAlone * 1000.0 / alone;
    const double syncsAlone = static_cast<double>(fileSyncs - before) / kSalesAlone;

    std::printf("%s, the demo database, a sale of one item paid in cash:\n", database.engineName());
    const double sale = bench::median(ours), direct = bench::median(theirs), engine = bench::median(inEngine);
    const double windows = windowsAlone();
    std::printf("  %-58s %8.2f ms\n", "one sale through the till (median)", sale);
    std::printf("  %-58s %8.2f ms  (%.0f statements, %.0f of them transactions, savepoints, locks)\n",
                "its statements straight on the engine (median)", direct, bench::median(statementCounts),
                bench::median(framingCounts));
    std::printf("  %-58s %8.2f x  (aim: at most 1.5)\n", "ratio", direct > 0 ? sale / direct : 0.0);
    std::printf("  %-58s %8.2f ms  (%.0f statements prepared in it)\n",
                postgres ? "of the sale: in libpq's calls (round trips)" : "of the sale: in SQLite's calls (prepare, step, exec)",
                engine, bench::median(preparedCounts));
    std::printf("  %-58s %8.2f ms\n", "the sale's windows alone, made, laid out and freed", windows);
    std::printf("  %-58s %8.2f ms\n", "the rest: windows filled, till's lists, statement path",
                std::max(0.0, sale - engine - windows));
    if (direct > 0 && sale > 1.5 * direct) {
      std::printf("  (aim not met: the sale's windows alone take %.1f times the straight statements; the rest\n"
                  "   is mostly filling them and the till's lists (the basket, the day's transactions), then\n"
                  "   the client's statement path (session, translation, procedure runner, data sets);\n"
                  "   without the windows a sale would be %.2f times its statements)\n",
                  windows / direct, (sale - windows) / direct);
      if (postgres)
        std::printf("  (libpq's calls take %.2f ms of the sale against %.2f straight: the same round trips, the\n"
                    "   server's process waking for each after the client's work between them)\n",
                    engine, direct);
      else
        std::printf("  (SQLite's calls take %.2f ms of the sale against %.2f straight: the same statements, all\n"
                    "   kept prepared in both, transactions and savepoints too; the sale's calls also read each\n"
                    "   result's column names and declared types, and run between the client's own work)\n",
                    engine, direct);
    }
    if (straight->refused > 0)
      std::printf("  (%d statements refused straight, as they were in the sales)\n", straight->refused);
    std::printf("  %-58s %8.1f\n", "sales per second, one workstation", perSecondAlone);
    if (!postgres) {
      std::printf("  %-58s %8.1f  (straight: %.1f)\n", "file syncs per sale (synchronous = FULL)",
                  static_cast<double>(ourSyncs) / kRecorded, static_cast<double>(theirSyncs) / kRecorded);
      std::printf("  %-58s %8.1f\n", "file syncs per sale, one workstation's run", syncsAlone);
    }
    std::fflush(stdout);
  }
  straight.reset();

  const db::DatabaseTarget& t = database.target();
  long syncs = 0;
  const double perSecond =
      postgres ? together(t.host, t.instance(), t.name, next, goFile, syncs)
               : together("localhost", "SQLITE", t.path, next, goFile, syncs);
  std::printf("  %-58s %8.1f\n", "sales per second, 8 workstations at once", perSecond);
  if (!postgres)
    std::printf("  %-58s %8.1f\n", "file syncs per sale, 8 at once",
                static_cast<double>(syncs) / (kWorkstations * kSalesEach));
  std::fflush(stdout);

  if (postgres) {
    database.module().closeDatabase();
    PGconn* admin = connectTo(t, "postgres");
    check(PQexec(admin, ("DROP DATABASE IF EXISTS " + twinName + " WITH (FORCE)").c_str()), "drop twin");
    PQfinish(admin);
    bench::openModule(database.module(), t.host, t.instance(), t.name, false);
  }
}

}  // namespace

int main(int argc, char** argv) {
  countFileSyncs();
  // A till's screen, the tests' 1920 by 1080: on the offscreen platform's own 800 by 600 the
  // invoice window is larger than the screen and is made again inside a scroll area.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty() || qgetenv("QT_QPA_PLATFORM") == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUENLOW_SOURCE_DIR "/tests/support/screen-1920x1080.json");
  const bool copy = argc == 8 && std::string(argv[1]) == "--workstation";
  // A copy shares the first program's home, where the database login is saved.
  bench::Application app(argc, argv, !copy);
  connectSeams();
  if (copy) return workstation(argv);
  const std::string go = app.file("go");
  try {
    // BENCH_SALESAVE_ENGINE=sqlite or postgres measures that engine alone (to profile one).
    const char* only = std::getenv("BENCH_SALESAVE_ENGINE");
    if (!only || std::string(only) != "postgres") {
      auto sqlite = bench::Database::sqlite("salesave.db", true, true);
      measure(*sqlite, go);
    }
    if (only && std::string(only) == "sqlite") return 0;
    if (const auto target = bench::clusterTarget("bench_salesave")) {
      auto postgres = bench::Database::postgres(*target, true, true);
      measure(*postgres, go);
    } else {
      bench::sayNoCluster();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
