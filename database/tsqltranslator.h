#pragma once
// The T-SQL translator: turns the T-SQL that the client and the procedure bodies write into the
// engine's SQL, token by token. Parameters (@name in bodies, ? in client texts) become the
// engine's positional parameters; the caller binds their values in the order given.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/tsqltokenizer.h"

namespace db {

class SqlDialect;

struct ParamRef {
  bool named = false;
  std::string name;  // @name in capitals
  int position = 0;  // ? placeholders: 0-based order in the text
  // Compared with something (=, <, BETWEEN ...): a date text bound here takes the stored
  // form, as a date literal in the same place does.
  bool compared = false;
};

// The T-SQL type family of an expression, as far as the translator can tell.
enum class SqlKind : unsigned char { Unknown, Text, Bit, Integer, Money, Decimal, Float, DateTime };

// The declared kinds of the schema's columns, by table (or view) and column; names ignore
// letter case.
class SchemaTypes {
 public:
  void add(std::string_view table, std::string_view column, SqlKind kind);
  // Unknown for a table or column not known.
  SqlKind column(std::string_view table, std::string_view column) const;
  bool hasTable(std::string_view table) const;
  // The kind of a declared type as the engine keeps it ("MONEY", "VARCHAR(50)", "INT").
  static SqlKind ofDeclared(std::string_view declared);

 private:
  std::unordered_map<std::string, std::unordered_map<std::string, SqlKind>> tables_;
};

struct TranslatedStatement {
  std::string sql;
  std::vector<ParamRef> params;  // engine parameter n is params[n-1]
  // A select's first columns, up to the first * (Unknown where the translator cannot tell).
  std::vector<SqlKind> columns;
};

class Value;
// The value to bind for a parameter: a date text in a comparison in its stored form.
Value bindValue(const ParamRef& p, const Value& v);

class TsqlTranslator {
 public:
  // types: the schema the statements run on, for + by operand types and exact money
  // aggregates; without it those follow the values' types when the statement runs.
  explicit TsqlTranslator(const SqlDialect& dialect, const SchemaTypes* types = nullptr)
      : dialect_(dialect), types_(types) {}

  // One statement (a trailing ";" is allowed). Throws DatabaseError for what it cannot carry.
  TranslatedStatement translate(std::string_view sql) const;
  TranslatedStatement translate(const Token* begin, const Token* end) const;
  // Several statements separated by ";" at the top level.
  std::vector<TranslatedStatement> translateBatch(std::string_view sql) const;

  const SqlDialect& dialect() const { return dialect_; }

 private:
  const SqlDialect& dialect_;
  const SchemaTypes* types_;
};

// The stored form of a T-SQL date or date-time literal ('2024-05-01' -> '2024-05-01 00:00:00');
// false when the text is not one.
bool normaliseDateText(std::string_view text, std::string& stored);
// The same into a buffer of the stored form's size ("yyyy-mm-dd hh:nn:ss"), without allocating.
inline constexpr size_t kStoredDateSize = 19;
bool normaliseDateText(std::string_view text, char (&stored)[kStoredDateSize]);

// The date part word of DATEADD / DATEDIFF / DATEPART in its canonical lower-case form
// ("dd" -> "day"); empty for an unknown word.
std::string canonicalDatePart(std::string_view word);

// Writes a text literal for SQL: apostrophes doubled, between apostrophes.
std::string quoteLiteral(std::string_view text);

}  // namespace db
