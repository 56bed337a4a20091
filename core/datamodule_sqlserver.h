#pragma once
// The main database's data module: opening with the identity and version check, the select and
// exec calls every subsystem sends its T-SQL through, the row-exists checks, the SQL trace,
// transactions and the record editor's connection.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/value.h"

namespace db {
class Session;
class ProcedureCatalogue;
}
enum class DatabaseLoginKind;

class TDataModule_SQLServer : public QObject {
  Q_OBJECT
 public:
  explicit TDataModule_SQLServer(QObject* owner = nullptr);
  ~TDataModule_SQLServer() override;

  // instance "SQLITE": database is the database file's absolute path.
  bool openDatabase(const std::string& server, const std::string& instance, const std::string& database);
  void closeDatabase();
  bool isOpen() const { return open_; }
  std::string getLastError() const { return lastError_; }
  static int getRequiredDatabaseVersion() { return 506; }

  // Opens ds on the SQL; false when it fails, with "Failed to execute query" in the last error and
  // the database's reason on the line below it.
  // warnAbove > 0: more rows than that ask the operator first.
  bool RunSelectQuery(DataSet& ds, const std::string& sql, int warnAbove = 0);
  // The same with values for the ? placeholders of the SQL, bound as parameters.
  bool RunSelectQuery(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove = 0);
  // Runs the select and hands its rows to onBlock a block of at most blockRows rows at a time,
  // each a data set standing on its first row and valid during the call only, so that the whole
  // result is never held at once. False when it fails, with the last error as RunSelectQuery
  // gives it; a failure after blocks were handed over (or an exception of onBlock) is a failure
  // too, and what onBlock took is then no whole result. onBlock must not use the module.
  bool RunSelectInBlocks(const std::string& sql, const db::Values& params,
                         const std::function<void(DataSet& block)>& onBlock, int blockRows = 1024);
  // Runs one statement and returns the rows it affected; a database error throws DatabaseError.
  int RunExecQuery(const std::string& sql);
  int RunExecQuery(const std::string& sql, const db::Values& params);

  // Small reads with values for the ? placeholders, through RunSelectQuery (its trace and its
  // boxes); a read that fails throws DatabaseError with the module's last error.
  // The first column of the first row; nothing when there is no row (NULL reads 0).
  std::optional<int64_t> selectInteger(const std::string& sql, const db::Values& params = {});
  // Opens ds on the select; true when it holds a row (ds stands on the first).
  bool selectRow(DataSet& ds, const std::string& sql, const db::Values& params = {});
  // The first column of every row, in order (NULL reads 0).
  std::vector<int> selectIds(const std::string& sql, const db::Values& params = {});

  bool tableExists(const std::string& tableName);
  void setSkipNextQueryLog(bool value) { skipNextQueryLog_ = value; }
  void logQuery(const std::string& sql, bool toOutputWindow);

  bool dropExists(int dropId);
  bool contactExists(int contactId);
  bool itemExists(int itemId);
  bool invoiceExists(int invoiceId);
  bool transactionExists(int transId);

  // The identity of the row the latest INSERT made on this connection.
  int64_t lastInsertId();

  // Transactions nest: the outermost begins a transaction, inner ones are savepoints.
  // Throw DatabaseError when the database is not open.
  void beginTransaction();
  void commitTransaction();
  void rollbackTransaction();
  int transactionDepth() const;
  // A number of its own for each outermost transaction begun (on any module of the program); 0
  // while none is open on this one.
  uint64_t openTransactionSerial() const { return transactionDepth() > 0 ? transactionSerial_ : 0; }
  // A step that must wait until the work of the open transaction is kept: given inside a
  // transaction it runs once the outermost one commits and is dropped when the transaction it
  // was given in rolls back; given outside one it runs at once. A step that throws writes a
  // red line to the output window; the steps after it still run.
  void runAfterCommit(std::function<void()> step);

  // The session under the module (record editor, tools); null while closed.
  db::Session* session() { return session_.get(); }
  // Whether the database has the trigram index of the addresses (read when it was opened) and
  // whether it is a server database.
  bool hasTrigramIndex() const { return open_ && trigramIndex_; }
  bool isServerDatabase() const;
  // The same while the database is open; throws DatabaseError "Database is not open" when not.
  db::Session& openSession();

 private:
  bool runSelect(DataSet& ds, const std::string& sql, const db::Values& params, int warnAbove);
  void selectOrThrow(DataSet& ds, const std::string& sql, const db::Values& params);
  int runExec(const std::string& sql, const db::Values& params);
  void trace(const std::string& sql);
  bool rowExists(const std::string& sql);

  struct PendingStep {
    int depth;  // the transaction depth it was given at
    std::function<void()> run;
  };
  static void runSteps(std::vector<PendingStep> steps);

  std::unique_ptr<db::Session> session_;
  std::vector<PendingStep> afterCommit_;
  std::string lastError_;
  bool open_ = false;
  bool trigramIndex_ = false;
  bool skipNextQueryLog_ = false;
  uint64_t transactionSerial_ = 0;
};

extern TDataModule_SQLServer* DataModule_SQLServer;

// The main data module with its database open; throws DatabaseError "Database is not open"
// when there is no module or its database is closed.
TDataModule_SQLServer& mainDatabase();
// Whether there is a main data module with its database open.
bool mainDatabaseIsOpen();

// An error text of several lines (the data module's "Failed to execute query" and its reason)
// on one line, for a log line or a list entry: each line break becomes ": ".
std::string oneLineError(const std::string& text);

// Opens a session on a database the application server names, for both data modules: the
// location is checked in the modules' order ("No server specified", "No instance specified",
// "No database specified"), the login of that kind is handed to the engine, and any failure of
// the engine becomes "Could not connect to server\instance\database". Null with the text in
// lastError on failure.
std::unique_ptr<db::Session> openDatabaseSession(const std::string& server, const std::string& instance,
                                                 const std::string& database, DatabaseLoginKind login,
                                                 int busyTimeoutMs,
                                                 std::shared_ptr<const db::ProcedureCatalogue> catalogue,
                                                 std::string& lastError);

// Opens ds on the statement run in the session, for both data modules: false with
// "Failed to execute query" and, on the line below, the database's reason in lastError when it
// fails or gives no result set; with warnAbove > 0
// and more rows than that, the operator is asked first ("Confirm") and No gives false.
bool selectIntoDataSet(db::Session& session, DataSet& ds, const std::string& sql, const db::Values& params,
                       int warnAbove, std::string& lastError);

// Hands the select's rows, run in the session, to onBlock in blocks (see RunSelectInBlocks);
// false with the last error as selectIntoDataSet gives it.
bool selectInBlocks(db::Session& session, const std::string& sql, const db::Values& params, int blockRows,
                    const std::function<void(DataSet& block)>& onBlock, std::string& lastError);

// Begins a transaction (a savepoint when one is open) and rolls it back when it goes out of
// scope without commit(), e.g. when a statement threw.
class TransactionGuard {
 public:
  explicit TransactionGuard(TDataModule_SQLServer& module);
  ~TransactionGuard();
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;
  void commit();

 private:
  TDataModule_SQLServer& module_;
  bool done_ = false;
};

#include "database/recordeditor.h"
