/*
 * Carries the main database's connection from login to close, and the statements and transactions
 * run on it. Selects pass through runSelect and other statements through runExec; both trace the
 * SQL first and then need open_ to be true. Failed selects end as false with a text in lastError_,
 * which selectOrThrow turns into an exception, while runExec lets database errors through. Steps
 * given to runAfterCommit are kept with their transaction depth and follow its commits and
 * rollbacks. The free functions that open a session and fill a data set hold no module state, so
 * the postcode module can share them.
 */
#include "core/datamodule_sqlserver.h"

#include "database/trigramsearch.h"

#include <QDir>
#include <QFile>

#include <cctype>
#include <utility>

#include "core/credentials.h"
#include "platform/qtext.h"
#include "database/engine.h"
#include "database/postgresengine.h"
#include "database/session.h"
#include "database/trigramsearch.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "platform/outputsink.h"

#include "core/localoptions.h"
#include "values/identity.h"

TDataModule_SQLServer* DataModule_SQLServer = nullptr;

namespace {

// The maker's web address that ends the "too old" text: a setting of the client.
std::string makerWebAddress() {
  // A missing key, a missing value and a registry error all give an empty text, so that the
  // version message can still be built.
  RegistryKey key;
  try {
    if (key.openKey("\\software\\Ardmere IT\\Quenlow 5", false) && key.valueExists("MakerWebAddress"))
      return key.readString("MakerWebAddress");
  } catch (const RegistryError&) {
  }
  return {};
}

void errorBox(const std::string& text) { showMessageBox("", text, MsgIcon::Error, MsgOk); }

}  // namespace

TDataModule_SQLServer::TDataModule_SQLServer(QObject* owner) : QObject(owner) {
  setObjectName("DataModule_SQLServer");
}

TDataModule_SQLServer::~TDataModule_SQLServer() {
  closeDatabase();
  // The global is cleared only when it points at this object, so destroying another instance
  // leaves it alone.
  if (DataModule_SQLServer == this) DataModule_SQLServer = nullptr;
}

std::unique_ptr<db::Session> openDatabaseSession(const std::string& server, const std::string& instance,
                                                 const std::string& database, DatabaseLoginKind kind,
                                                 int busyTimeoutMs,
                                                 std::shared_ptr<const db::ProcedureCatalogue> catalogue,
                                                 std::string& lastError) {
  // The three checks run in this order and stop at the first empty part, so with both server and
  // database empty the text is about the server.
  if (server.empty()) {
    lastError = "No server specified";
    return nullptr;
  }
  if (instance.empty()) {
    lastError = "No instance specified";
    return nullptr;
  }
  if (database.empty()) {
    lastError = "No database specified";
    return nullptr;
  }
  const DatabaseLogin login = loadDatabaseLogin(kind);
  try {
    auto engine = db::makeEngine(instance);
    db::ConnectionParams p;
    p.server = server;
    p.database = database;
    p.login = login.login;
    p.password = login.password;
    p.busyTimeoutMs = busyTimeoutMs;
    // A server database: the main one may wait as long as the client waits for a file; the
    // postcode lookup gives up sooner.
    const bool main = kind == DatabaseLoginKind::Main;
    // This timeout is in seconds and the next in milliseconds: the main database gets 240 s and
    // 240000 ms, four minutes each, and the postcode one 10 s and 60000 ms.
    p.connectTimeoutS = main ? 240 : 10;
    p.statementTimeoutMs = main ? 240000 : 60000;
    {
      // The SSL mode is optional: without the value, or when the registry cannot be read,
      // p.sslMode keeps its default and the opening goes on.
      RegistryKey key;
      try {
        if (key.openKey("\\software\\Ardmere IT\\Quenlow 5\\Server", false) && key.valueExists("databaseSslMode"))
          p.sslMode = key.readString("databaseSslMode");
      } catch (const RegistryError&) {
      }
    }
    engine->open(p);
    // The session takes over the engine, so from here the engine lives and ends with it.
    return std::make_unique<db::Session>(std::move(engine), std::move(catalogue));
  } catch (const std::exception& e) {
    // The provider's own error is neither shown nor kept; developers see it on the console.
    qWarning("openDatabase: %s", e.what());
    lastError = "Could not connect to " + server + "\\" + instance + "\\" + database;
    return nullptr;
  }
}

bool selectIntoDataSet(db::Session& session, DataSet& ds, const std::string& sql, const db::Values& params,
                       int warnAbove, std::string& lastError) {
  // Closed before the statement runs, so a failed query cannot leave the rows of an earlier one in
  // ds.
  ds.close();
  try {
    db::ResultPtr r = session.run(sql, params);
    // Thrown inside the try, so a statement without columns, such as an UPDATE, is reported like
    // any other failure. It has already run by then.
    if (r->columnCount() == 0) throw DatabaseError("The statement returned no result set");
    ds.assign(std::move(r));
  } catch (const std::exception& e) {
    // The engine's reason goes on a line of its own, so that a box can show why.
    std::string reason = e.what();
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    // Trailing white space was stripped from the reason, so a blank reason leaves the first line
    // alone, without an empty second one.
    lastError = reason.empty() ? std::string("Failed to execute query") : "Failed to execute query\n" + reason;
    return false;
  }
  // The limit itself passes: with warnAbove 500, 500 rows return at once and 501 bring up the
  // question. 0 turns the question off.
  if (warnAbove == 0 || ds.recordCount() <= warnAbove) return true;
  const std::string q = "This will return " + std::to_string(ds.recordCount()) +
                        " records which may take some time.  Are you sure that you want to continue?";
  if (showMessageBox("Confirm", q, MsgIcon::None, MsgYes | MsgNo) == MsgYes) return true;
  // A No also gives false, but lastError is not written, since nothing failed.
  ds.close();
  return false;
}

bool selectInBlocks(db::Session& session, const std::string& sql, const db::Values& params, int blockRows,
                    const std::function<void(DataSet& block)>& onBlock, std::string& lastError) {
  try {
    // An exception thrown in the lambda, whether for missing columns or by onBlock itself, ends in
    // the catch below if runInBlocks passes it on.
    session.runInBlocks(sql, params, blockRows, [&onBlock](db::ResultData& block) {
      if (block.columnCount() == 0) throw DatabaseError("The statement returned no result set");
      DataSet ds;
      // The pointer is built on an empty owner, so it refers to the block without owning it and ds
      // does not free it. A DataSet kept beyond the callback would point at rows that are gone.
      ds.assign(db::ResultPtr(db::ResultPtr(), &block));  // the block stays the engine's
      onBlock(ds);
    });
  } catch (const std::exception& e) {
    std::string reason = e.what();
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back()))) reason.pop_back();
    lastError = reason.empty() ? std::string("Failed to execute query") : "Failed to execute query\n" + reason;
    return false;
  }
  return true;
}

bool TDataModule_SQLServer::openDatabase(const std::string& server, const std::string& instance,
                                         const std::string& database) {
  if (open_) closeDatabase();
  lastError_.clear();
  session_ = openDatabaseSession(server, instance, database, DatabaseLoginKind::Main, 240000,
                                 db::ProcedureCatalogue::mainCatalogue(), lastError_);
  if (!session_) return false;
  // Set before the identity checks because tableExists and RunSelectQuery refuse to work while it
  // is false, and closeDatabase would return without closing anything.
  open_ = true;

  if (!tableExists("_info")) {
    lastError_ = "The specified database is not a valid Quenlow database or the file is damaged.";
    // closeDatabase leaves lastError_ alone, so the text set just before it survives for the
    // caller; the other refusals below rely on this too.
    closeDatabase();
    return false;
  }
  std::string id;
  int version = 0;
  {
    DataSet ds;
    bool ok = RunSelectQuery(ds, "EXEC sp_info_selectDatabaseInfo");
    // A failed query, an empty result and a missing column are all treated alike, as is a value
    // that cannot be converted, caught below.
    if (ok && !ds.isEmpty() && ds.hasField("id") && ds.hasField("version")) {
      try {
        id = ds.fieldByName("id").asString();
        version = ds.fieldByName("version").asInteger();
      } catch (const DatabaseError&) {
        ok = false;
      }
    } else {
      ok = false;
    }
    ds.close();
    if (!ok) {
      // A database whose identity cannot be read is not one of ours.
      lastError_ = "The specified database is not a valid Quenlow database.";
      closeDatabase();
      return false;
    }
  }
  if (id != "Quenlow Database") {
    lastError_ = "The specified database is not a valid Quenlow database.";
    closeDatabase();
    return false;
  }
  // Only an exact match opens: with 506 required, 505 is refused here as too old and 507 below as
  // too advanced.
  if (version < getRequiredDatabaseVersion()) {
    lastError_ =
        "The specified database is too old for this client.\n\nPlease ensure that the database is converted using the "
        "Ardmere Migration Tool available from " +
        makerWebAddress() + ".";
    closeDatabase();
    return false;
  }
  if (version > getRequiredDatabaseVersion()) {
    lastError_ =
        "The specified database is too advanced for this client.\n\nPlease update the version of this software on this "
        "computer to open this database.";
    closeDatabase();
    return false;
  }
  // Found once per connection: a database made before the trigram index searches by scanning.
  try {
    trigramIndex_ = db::hasTrigramIndex(session_->engine());
  } catch (const DatabaseError&) {
    // A failed check counts as no index and does not stop the opening.
    trigramIndex_ = false;
  }
  return true;
}

bool TDataModule_SQLServer::isServerDatabase() const {
  // The engine's type decides this, not the instance name; while closed the answer is false.
  return session_ && dynamic_cast<db::PostgresEngine*>(&session_->engine()) != nullptr;
}

db::Session& TDataModule_SQLServer::openSession() {
  if (!open_ || !session_) throw DatabaseError("Database is not open");
  return *session_;
}

void TDataModule_SQLServer::closeDatabase() {
  if (!open_) return;
  // Cleared first, so that a second call returns at once.
  open_ = false;
  if (session_) {
    // Open transactions are rolled back level by level, and the steps waiting for their commit are
    // dropped with them. An error here is swallowed so that the engine is still closed.
    try {
      while (session_->transactionDepth() > 0) session_->rollback();
      afterCommit_.clear();
    } catch (const std::exception&) {
    }
    session_->engine().close();
  }
  session_.reset();
}

void TDataModule_SQLServer::logQuery(const std::string& sql, bool toOutputWindow) {
  // Reading and clearing the flag is one step, so a skip covers a single statement. trace uses the
  // flag up before it calls here, so this test matters to direct callers.
  if (std::exchange(skipNextQueryLog_, false)) return;
  if (toOutputWindow) {
    std::string doubled;
    doubled.reserve(sql.size());
    // Every percent sign goes out twice: LIKE 'a%' is written as LIKE 'a%%'.
    for (char c : sql) {
      doubled += c;
      if (c == '%') doubled += '%';
    }
    writeOutput(doubled);
    return;
  }
  const std::string& name = localOptions.lastQueryLogFilename;
  if (name.empty()) return;
  QFile f(toQ(name));
  // Truncating means the file holds just the latest statement. A file that cannot be opened is
  // passed over, so logging never stops a query.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(sql.data(), static_cast<qint64>(sql.size()));
  f.close();
}

// Both traces of one statement. A skip set by setSkipNextQueryLog keeps exactly this statement
// out of every trace, whichever are on.
void TDataModule_SQLServer::trace(const std::string& sql) {
  // The flag is used up even when both traces are off, so it cannot linger and hide a later
  // statement.
  if (std::exchange(skipNextQueryLog_, false)) return;
  if (localOptions.logLastQuery) logQuery(sql, false);
  if (supportModeEnabled) logQuery(sql, true);
}

bool TDataModule_SQLServer::RunSelectQuery(DataSet& ds, const std::string& sql, int warnAbove) {
  return runSelect(ds, sql, {}, warnAbove);
}

bool TDataModule_SQLServer::RunSelectQuery(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove) {
  return runSelect(ds, sql, params, warnAbove);
}

bool TDataModule_SQLServer::runSelect(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove) {
  // Traced before the open check, so a statement refused because the database is closed still
  // shows in the trace.
  trace(sql);
  if (!open_) {
    errorBox("RunSelectQuery: Database is not open");
    return false;
  }
  return selectIntoDataSet(*session_, ds, sql, params, warnAbove, lastError_);
}

bool TDataModule_SQLServer::RunSelectInBlocks(const std::string& sql, const db::Values& params,
                                              const std::function<void(DataSet& block)>& onBlock, int blockRows) {
  trace(sql);
  if (!open_) {
    errorBox("RunSelectQuery: Database is not open");
    return false;
  }
  return selectInBlocks(*session_, sql, params, blockRows, onBlock, lastError_);
}

void TDataModule_SQLServer::selectOrThrow(DataSet& ds, const std::string& sql, const db::Values& params) {
  // The limit of 0 rules out the operator's question, so false can only mean a closed database or
  // a failed read.
  if (runSelect(ds, sql, params, 0)) return;
  if (!open_) throw DatabaseError("Database is not open");
  throw DatabaseError(lastError_.empty() ? std::string("Failed to execute query") : lastError_);
}

std::optional<int64_t> TDataModule_SQLServer::selectInteger(const std::string& sql, const db::Values& params) {
  DataSet ds;
  selectOrThrow(ds, sql, params);
  if (ds.eof()) return std::nullopt;
  // A new result stands on its first row, so no positioning is needed before reading.
  return ds.field(0).asLargeInt();
}

bool TDataModule_SQLServer::selectRow(DataSet& ds, const std::string& sql, const db::Values& params) {
  selectOrThrow(ds, sql, params);
  return !ds.eof();
}

std::vector<int> TDataModule_SQLServer::selectIds(const std::string& sql, const db::Values& params) {
  DataSet ds;
  selectOrThrow(ds, sql, params);
  std::vector<int> ids;
  ids.reserve(static_cast<std::size_t>(ds.recordCount()));
  for (; !ds.eof(); ds.next()) ids.push_back(ds.field(0).asInteger());
  return ids;
}

int TDataModule_SQLServer::RunExecQuery(const std::string& sql) { return runExec(sql, {}); }

int TDataModule_SQLServer::RunExecQuery(const std::string& sql, const db::Values& params) { return runExec(sql, params); }

int TDataModule_SQLServer::runExec(const std::string& sql, const db::Values& params) {
  trace(sql);
  if (!open_) {
    errorBox("RunExecQuery: Database is not open");
    // With the database closed the caller gets 0 after the box, the same number as for a statement
    // that touched no rows. Database errors leave as exceptions instead.
    return 0;
  }
  return static_cast<int>(session_->run(sql, params)->rowsAffected);
}

bool TDataModule_SQLServer::tableExists(const std::string& tableName) {
  if (!open_) {
    errorBox("tableExists: Database is not open: " + tableName);
    return false;
  }
  try {
    // The name is bound as a value and only the dbo schema counts. A query that fails answers
    // false, like a missing table.
    auto r = session_->run("SELECT object_id FROM sys.tables WHERE name = ? AND SCHEMA_NAME(schema_id) = 'dbo'",
                           {db::Value(tableName)});
    return r->rowCount() > 0;
  } catch (const std::exception&) {
    return false;
  }
}

bool TDataModule_SQLServer::rowExists(const std::string& sql) {
  DataSet ds;
  // False covers both no row and a failed read; the reason for a failure is then in lastError_.
  const bool found = RunSelectQuery(ds, sql) && !ds.isEmpty();
  ds.close();
  return found;
}

// The id is an int, so its text is just digits with perhaps a minus sign and needs no quoting. The
// four checks below build their SQL the same way.
bool TDataModule_SQLServer::dropExists(int id) { return rowExists("select DropId from drops where DropId=" + std::to_string(id)); }
bool TDataModule_SQLServer::contactExists(int id) {
  return rowExists("select ContactId from contacts where ContactId=" + std::to_string(id));
}
bool TDataModule_SQLServer::itemExists(int id) { return rowExists("select ItemId from items where ItemId=" + std::to_string(id)); }
bool TDataModule_SQLServer::invoiceExists(int id) {
  return rowExists("select InvoiceId from invoices where InvoiceId=" + std::to_string(id));
}
bool TDataModule_SQLServer::transactionExists(int id) {
  return rowExists("select TransId from transactions where TransId=" + std::to_string(id));
}

int64_t TDataModule_SQLServer::lastInsertId() { return session_ ? session_->lastInsertId() : 0; }

void TDataModule_SQLServer::beginTransaction() {
  if (!session_) throw DatabaseError("beginTransaction: Database is not open");
  // Read before begin(), which raises the depth.
  const bool outermost = session_->transactionDepth() == 0;
  session_->begin();
  // The counter is shared by all instances, so two outermost transactions do not get the same
  // number. A savepoint keeps the number of the transaction around it.
  static uint64_t lastSerial = 0;
  if (outermost) transactionSerial_ = ++lastSerial;
}

void TDataModule_SQLServer::commitTransaction() {
  if (!session_) throw DatabaseError("commitTransaction: Database is not open");
  // Taken before the commit lowers it: 1 is the outermost transaction, 2 or more a savepoint.
  // Committing at depth 2 relabels steps of depth 2 as 1, so a later rollback of the outer
  // transaction still drops them.
  const int depth = session_->transactionDepth();
  try {
    session_->commit();
  } catch (...) {
    // Nothing of the transaction was kept: the steps waiting for it go with it.
    if (depth <= 1) afterCommit_.clear();
    throw;
  }
  if (depth <= 1) {
    // The list is emptied before the steps run, so a step that opens a transaction and adds steps
    // of its own starts with a fresh list.
    runSteps(std::exchange(afterCommit_, {}));
    return;
  }
  // A savepoint released: its steps now wait for the transaction around it.
  for (PendingStep& step : afterCommit_)
    if (step.depth >= depth) step.depth = depth - 1;
}

void TDataModule_SQLServer::rollbackTransaction() {
  if (!session_) throw DatabaseError("rollbackTransaction: Database is not open");
  const int depth = session_->transactionDepth();
  session_->rollback();
  // Rolling back at depth 2 removes the steps given at depth 2, including those moved up from
  // released savepoints, and keeps those of depth 1.
  std::erase_if(afterCommit_, [depth](const PendingStep& step) { return step.depth >= depth; });
}

void TDataModule_SQLServer::runAfterCommit(std::function<void()> step) {
  if (!step) return;
  const int depth = transactionDepth();
  if (depth == 0) {
    // Run through runSteps here as well, so an exception becomes a red line and does not reach the
    // caller.
    runSteps({{0, std::move(step)}});
    return;
  }
  afterCommit_.push_back({depth, std::move(step)});
}

void TDataModule_SQLServer::runSteps(std::vector<PendingStep> steps) {
  // Each step has its own try because the data is already committed: a failing step can undo
  // nothing and must not hold back the next.
  for (PendingStep& step : steps) {
    try {
      step.run();
    } catch (const std::exception& e) {
      writeOutputColoured(std::string("A step after the commit failed: ") + e.what(), clRed);
    } catch (...) {
      writeOutputColoured("A step after the commit failed", clRed);
    }
  }
}

int TDataModule_SQLServer::transactionDepth() const { return session_ ? session_->transactionDepth() : 0; }

std::string oneLineError(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A run of breaks and the white space around it becomes one separator: "Failed\r\n  no such
    // table" gives "Failed: no such table".
    if (text[i] != '\n' && text[i] != '\r') {
      out += text[i];
      continue;
    }
    while (i + 1 < text.size() && std::isspace(static_cast<unsigned char>(text[i + 1]))) ++i;
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    // No separator is added at the start or end of the text, so a trailing line break simply
    // disappears.
    if (!out.empty() && i + 1 < text.size()) out += ": ";
  }
  return out;
}

TDataModule_SQLServer& mainDatabase() {
  if (!mainDatabaseIsOpen()) throw DatabaseError("Database is not open");
  return *DataModule_SQLServer;
}

bool mainDatabaseIsOpen() { return DataModule_SQLServer != nullptr && DataModule_SQLServer->isOpen(); }

// ---------------------------------------------------------------------------------------------

TransactionGuard::TransactionGuard(TDataModule_SQLServer& module) : module_(module) { module_.beginTransaction(); }

TransactionGuard::~TransactionGuard() {
  if (done_) return;
  try {
    // The database may have been closed within the guard's scope, which already rolled everything
    // back. Exceptions are swallowed because the destructor may be running while another one is
    // unwinding the stack.
    if (module_.isOpen() && module_.transactionDepth() > 0) module_.rollbackTransaction();
  } catch (const std::exception&) {
  }
}

void TransactionGuard::commit() {
  if (done_) return;
  module_.commitTransaction();
  // Set only after the commit succeeded: if it throws, the destructor still rolls back whatever is
  // open.
  done_ = true;
}
