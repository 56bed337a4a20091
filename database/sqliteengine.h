#pragma once
// The embedded engine: one SQLite file through the sqlite3 C API, in WAL mode with foreign keys
// on and a busy timeout, with the functions T-SQL has and SQLite lacks registered on the handle.
#include <list>
#include <string>
#include <unordered_map>

#include "database/engine.h"
#include "database/sqldialect.h"

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteDialect : public SqlDialect {
 public:
  std::string quoteIdentifier(std::string_view name) const override;
  std::string identifier(std::string_view bare) const override;
  std::string parameter(int n) const override;
  std::string limit(const std::string& count) const override;
  std::string function(const std::string& upperName, const std::vector<std::string>& args) const override;
  std::string castToDate(const std::string& expr) const override;
  std::string castToDecimal(const std::string& expr, const std::string& scale) const override;
  std::string add(const std::string& a, const std::string& b) const override;
  std::string subtract(const std::string& a, const std::string& b) const override;
  std::string concat(const std::string& a, const std::string& b) const override;
  std::string moneyAggregate(const std::string& upperName, const std::string& arg) const override;
  std::string textCollation(const std::string& expr) const override;
  std::string lastIdentity() const override;
  std::string catalogueView(const std::string& upperName) const override;
  std::string rowIdentity(const std::string& tableOrAlias) const override;
  std::string emptyList() const override;
  std::string dateLiteral(const std::string& stored) const override;
  std::string like(const std::string& text, const std::string& pattern, const std::string& escape,
                   bool negated, bool fixedPattern) const override;
  std::string returning() const override { return "RETURNING"; }
  std::string temporaryTable() const override { return "TEMP TABLE"; }
};

class SqliteEngine : public Engine {
 public:
  SqliteEngine();
  ~SqliteEngine() override;

  void open(const ConnectionParams& params) override;
  void close() override;
  bool isOpen() const override { return db_ != nullptr; }
  const SqlDialect& dialect() const override { return dialect_; }
  ResultPtr run(const std::string& nativeSql, const Values& params) override;
  void runInBlocks(const std::string& nativeSql, const Values& params, int blockRows, const BlockSink& sink) override;
  void runScript(const std::string& nativeSql) override;
  int64_t lastInsertId() const override;
  void begin() override;
  void beginRead() override;
  void commit() override;
  void rollback() override;
  void savepoint(const std::string& name) override;
  void releaseSavepoint(const std::string& name) override;
  void rollbackToSavepoint(const std::string& name) override;
  std::vector<std::string> tableNames() override;
  std::vector<std::string> columnNames(const std::string& table) override;
  std::vector<SchemaColumnType> schemaColumns() override;

  sqlite3* handle() const { return db_; }

 private:
  void control(const std::string& sql);
  struct Prepared {
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
    size_t cellsHint = 0, bytesHint = 0;  // the size of its latest result, to reserve room
  };
  Prepared& prepared(const std::string& sql);
  void clearCache();
  [[noreturn]] void fail(const std::string& context) const;
  void reorderTextIndexes();
  void bindParameters(sqlite3_stmt* s, const Values& params) const;
  [[noreturn]] void failStatement(const std::string& sql, const Values& params) const;
  static int authorize(void* self, int action, const char* a, const char* b, const char* database, const char* trigger);

  std::string databaseName_;  // the file's base name, as the refusals name the database
  std::string refusal_;       // the text of the latest schema change the authorizer refused

  sqlite3* db_ = nullptr;
  SqliteDialect dialect_;
  // Prepared statements by text, most recently used first.
  std::list<Prepared> lru_;
  std::unordered_map<std::string, std::list<Prepared>::iterator> cache_;
};

// The collations of text columns, registered with the functions: letter case and trailing
// blanks ignored; and letter case ignored, trailing blanks counted.
inline constexpr const char* kTextCollation = "TSQL_NOCASE";
inline constexpr const char* kBlankKeepingTextCollation = "TSQL_NOCASE_BLANKS";

// The file's user_version from which its text indexes are in the text collation's present
// order (accented letters beside their base letters); older files are reindexed at opening.
inline constexpr int kTextOrderVersion = 1;

// Registers the T-SQL functions and the text collation on a handle (also used by tools that
// open a file directly).
void registerTsqlFunctions(sqlite3* db);

}  // namespace db
