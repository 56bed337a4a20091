#pragma once
// The T-SQL translator: turns the T-SQL that the client and the procedure bodies write into the
// engine's SQL, token by token. Parameters (@name in bodies, ? in client texts) become the
// engine's positional parameters; the caller binds their values in the order given.
#include <string>
#include <string_view>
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

struct TranslatedStatement {
  std::string sql;
  std::vector<ParamRef> params;  // engine parameter n is params[n-1]
};

class Value;
// The value to bind for a parameter: a date text in a comparison in its stored form.
Value bindValue(const ParamRef& p, const Value& v);

class TsqlTranslator {
 public:
  explicit TsqlTranslator(const SqlDialect& dialect) : dialect_(dialect) {}

  // One statement (a trailing ";" is allowed). Throws DatabaseError for what it cannot carry.
  TranslatedStatement translate(std::string_view sql) const;
  TranslatedStatement translate(const Token* begin, const Token* end) const;
  // Several statements separated by ";" at the top level.
  std::vector<TranslatedStatement> translateBatch(std::string_view sql) const;

  const SqlDialect& dialect() const { return dialect_; }

 private:
  const SqlDialect& dialect_;
};

// The stored form of a T-SQL date or date-time literal ('2024-05-01' -> '2024-05-01 00:00:00');
// false when the text is not one.
bool normaliseDateText(std::string_view text, std::string& stored);

// The date part word of DATEADD / DATEDIFF / DATEPART in its canonical lower-case form
// ("dd" -> "day"); empty for an unknown word.
std::string canonicalDatePart(std::string_view word);

// Writes a text literal for SQL: apostrophes doubled, between apostrophes.
std::string quoteLiteral(std::string_view text);

}  // namespace db
