#pragma once
// The engine interface: what the T-SQL layer needs of a database engine. SqliteEngine is the
// embedded default; the engine's own SQL (its dialect) is produced by the translator through
// the engine's SqlDialect.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "database/resultdata.h"
#include "database/value.h"

namespace db {

class SqlDialect;

// Takes one block of a result's rows (see Engine::runInBlocks); may adjust its column kinds.
using BlockSink = std::function<void(ResultData& block)>;

// One column of a table or view with its declared type as the engine keeps it.
struct SchemaColumnType {
  std::string table;
  std::string column;
  std::string declared;
};

struct ConnectionParams {
  std::string server;    // PostgreSQL: the host
  std::string database;  // SQLite: the file's absolute path; PostgreSQL: the database's name
  std::string login;
  std::string password;  // handed to the driver only; never traced
  bool create = false;   // SQLite: create the file when missing
  // Whether statements may create, alter or drop permanent tables, views, indexes and
  // triggers: only the tools that make databases may; the client's connections may not, as a
  // database login without schema rights could not. Temporary tables are always allowed.
  bool schemaChanges = false;
  int busyTimeoutMs = 240000;
  int connectTimeoutS = 240;       // PostgreSQL: how long connecting may take
  int statementTimeoutMs = 240000; // PostgreSQL: how long one statement may run
  std::string sslMode;             // PostgreSQL: libpq's sslmode; empty keeps libpq's default
};

class Engine {
 public:
  virtual ~Engine() = default;

  virtual void open(const ConnectionParams& params) = 0;  // throws DatabaseError
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual const SqlDialect& dialect() const = 0;

  // Runs one statement in the engine's own SQL with positional parameters 1..n and returns
  // its rows (possibly none) and the rows it changed. Throws DatabaseError.
  virtual ResultPtr run(const std::string& nativeSql, const Values& params) = 0;
  // Runs one statement as run() does but hands its rows over a block at a time, each block at
  // most blockRows rows in one result that the next block reuses (the same names and kinds in
  // each); a result without rows is handed over as one empty block. Nothing else may run on the
  // engine while the rows come. Throws DatabaseError, also after blocks were handed over: the
  // rows handed over are then no whole result. This one reads the whole result first; the
  // engines read a block at a time.
  virtual void runInBlocks(const std::string& nativeSql, const Values& params, int blockRows, const BlockSink& sink);
  // Runs a script of engine statements without parameters (schema creation).
  virtual void runScript(const std::string& nativeSql) = 0;
  virtual int64_t lastInsertId() const = 0;

  // Transactions; savepoints carry the nesting.
  virtual void begin() = 0;
  // A transaction that will only read: its statements see one state of the database, and it
  // need not wait for writers.
  virtual void beginRead() { begin(); }
  virtual void commit() = 0;
  virtual void rollback() = 0;
  virtual void savepoint(const std::string& name) = 0;
  virtual void releaseSavepoint(const std::string& name) = 0;
  virtual void rollbackToSavepoint(const std::string& name) = 0;

  // Catalogue: table names as stored, and a table's column names in order.
  virtual std::vector<std::string> tableNames() = 0;
  virtual std::vector<std::string> columnNames(const std::string& table) = 0;
  // Every column of the permanent tables and views.
  virtual std::vector<SchemaColumnType> schemaColumns() = 0;
};

// Hands a whole result over in blocks of at most blockRows rows (one empty block when it has
// no rows).
void handInBlocks(const ResultData& whole, int blockRows, const BlockSink& sink);

// Makes the engine named by an instance word: "SQLITE", "POSTGRES" or "POSTGRES:port"; throws
// DatabaseError for others.
std::unique_ptr<Engine> makeEngine(const std::string& instance);

}  // namespace db
