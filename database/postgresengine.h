#pragma once
// The server engine: a PostgreSQL database through libpq, for several workstations sharing one
// database. Statements are prepared once per connection; values travel as parameters. The
// functions and the text collation the dialect calls are made in the database by the creation
// code (database/postgres/functions.pgsql).
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/engine.h"
#include "database/sqldialect.h"

struct pg_conn;
struct pg_result;

namespace db {

class PostgresDialect : public SqlDialect {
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

  // The spelling of the schema's tables and columns: PostgreSQL tells quoted names by letter
  // case, T-SQL does not, so every name the schema knows is written as the schema spells it.
  void setNames(const std::vector<std::string>& names);

 private:
  std::unordered_map<std::string, std::string> names_;  // lower case -> spelling
};

// The collation of text columns (letter case and, for bpchar, trailing blanks ignored).
inline constexpr const char* kPostgresTextCollation = "tsql_nocase";

class PostgresEngine : public Engine {
 public:
  explicit PostgresEngine(int port = 5432);
  ~PostgresEngine() override;

  void open(const ConnectionParams& params) override;
  void close() override;
  bool isOpen() const override { return conn_ != nullptr; }
  const SqlDialect& dialect() const override { return dialect_; }
  ResultPtr run(const std::string& nativeSql, const Values& params) override;
  void runInBlocks(const std::string& nativeSql, const Values& params, int blockRows, const BlockSink& sink) override;
  void runScript(const std::string& nativeSql) override;
  int64_t lastInsertId() const override { return lastId_; }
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

  PostgresDialect& names() { return dialect_; }
  // Moves every identity sequence past the largest key its table holds, so that rows inserted
  // with explicit ids never meet a later generated one.
  void advanceIdentities();

 private:
  struct Prepared {
    std::string key;
    std::string name;
    std::string identityColumn;  // INSERT: the identity it hands back
    bool identityAfterOutput = false;  // ... as the last column, after those OUTPUT names
    std::vector<unsigned> types;
    bool readOnly = false;
  };
  // The kept statement of sql for values of these types, prepared when new (beforeNew first).
  Prepared& prepared(const std::string& sql, const Values& params, const std::function<void()>& beforeNew = {});
  pg_result* execute(const Prepared& prep, const Values& params, bool inSavepoint);
  pg_result* executeInRows(const std::string& name, int count, const char* const* values, const int* lengths,
                           const int* formats);
  void forget(const std::string& key);
  bool inTransaction() const;
  void exec(const std::string& sql);
  [[noreturn]] void failResult(pg_result* r, const std::string& sql, const Values& params);
  void refuseSchemaChange(const std::string& sql, std::string& runAs) const;
  void loadIdentities();

  int port_;
  pg_conn* conn_ = nullptr;
  PostgresDialect dialect_;
  bool schemaChanges_ = false;
  std::string databaseName_;
  int64_t lastId_ = 0;
  int64_t lastChanges_ = 0;
  bool identityKnown_ = true;  // the server's copy of lastId_ is current
  bool changesKnown_ = true;
  int nextStatement_ = 0;
  std::map<std::string, std::string> identities_;  // lower-case table -> identity column
  std::list<Prepared> lru_;
  std::unordered_map<std::string, std::list<Prepared>::iterator> cache_;
  // Statements the schema check let through, each with the text it runs as (empty: itself): the
  // check's verdict is the text's alone, and the same statements come again and again.
  std::unordered_map<std::string, std::string> checked_;
  struct Streaming;
  Streaming* streaming_ = nullptr;  // a block read under way: execute() takes its rows one by one
};

}  // namespace db
