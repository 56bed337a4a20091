#pragma once
// The schema compiler: reads the portable schema form (CREATE TABLE with T-SQL types,
// IDENTITY, DEFAULT, REFERENCES [t]([c]) [ALLOW -1], CHECK, WITH SINGLE_ROW; CREATE [UNIQUE]
// INDEX; CREATE VIEW) and writes the engine's DDL: tables, then indexes, then the triggers
// (date-time form, soft references, single rows), then views.
#include <string>
#include <string_view>
#include <vector>

#include "database/catalogue.h"

namespace db {

class SqlDialect;
class TsqlTranslator;

struct SchemaColumn {
  std::string name;
  SqlType type;
  bool identity = false;
  bool primaryKey = false;
  bool notNull = false;
  bool unique = false;
  bool keepBlanks = false;  // COLLATE KEEP_BLANKS: trailing blanks count in comparisons
  std::string defaultSql;  // engine SQL, empty when none
  std::string checkSql;
};

struct SchemaReference {
  std::vector<std::string> columns;
  std::string table;
  std::vector<std::string> refColumns;
  bool allowMinusOne = false;
};

struct SchemaTable {
  std::string name;
  std::vector<SchemaColumn> columns;
  std::vector<std::string> primaryKey;  // table-level
  std::vector<std::vector<std::string>> uniques;
  std::vector<SchemaReference> references;
  std::vector<std::string> checks;  // engine SQL
  bool singleRow = false;
  std::string source;
};

class SchemaCompiler {
 public:
  explicit SchemaCompiler(const TsqlTranslator& translator);

  // Adds the DDL statements of one file; other statements (seed rows) are returned in order
  // for the caller to run after the schema. Throws DatabaseError naming the file.
  std::vector<std::string> add(std::string_view text, const std::string& source);
  // The engine DDL of everything added, in the order it must run.
  std::vector<std::string> ddl() const;
  const std::vector<SchemaTable>& tables() const { return tables_; }

 private:
  void addTable(const Tokens& t, const std::string& source);
  void addIndex(const Tokens& t);
  void addView(const Tokens& t, const std::string& text);
  std::string q(std::string_view name) const;
  std::string tableConstraints(const SchemaTable& t, std::string& keyColumn) const;
  std::vector<std::string> postgresDdl() const;

  const TsqlTranslator& tr_;
  const SqlDialect& d_;
  std::vector<SchemaTable> tables_;
  std::vector<std::string> indexes_;
  std::vector<std::string> views_;
};

}  // namespace db
