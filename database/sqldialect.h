#pragma once
// How the translator writes what differs between engines. The translator decides what a T-SQL
// construct means; the dialect only spells the result in the engine's SQL.
#include <string>
#include <string_view>
#include <vector>

namespace db {

class SqlDialect {
 public:
  virtual ~SqlDialect() = default;

  virtual std::string quoteIdentifier(std::string_view name) const = 0;
  // A name written without brackets (the engine may fold or quote it).
  virtual std::string identifier(std::string_view bare) const = 0;
  // Positional parameter n (1-based).
  virtual std::string parameter(int n) const = 0;
  // Appended to a select that had TOP n.
  virtual std::string limit(const std::string& count) const = 0;
  // A function call of T-SQL (name in capitals) with translated arguments; for the date
  // functions the first argument is the date part as a quoted lower-case word ('day').
  // Returns an empty text for a name the dialect passes through unchanged.
  virtual std::string function(const std::string& upperName, const std::vector<std::string>& args) const = 0;
  // CAST(expr AS type) and CONVERT(type, expr [, style]); type in capitals without blanks,
  // e.g. "VARCHAR(50)", "DATETIME". Both go through the tsql_* conversions that each engine
  // provides; a text converts only when it is wholly such a value (blanks at the ends allowed).
  std::string cast(const std::string& expr, const std::string& upperType) const;
  std::string convert(const std::string& upperType, const std::string& expr, const std::string& style) const;
  // The two conversions the engines spell differently: to a date (midnight) and to a decimal
  // of the given scale.
  virtual std::string castToDate(const std::string& expr) const = 0;
  virtual std::string castToDecimal(const std::string& expr, const std::string& scale) const = 0;
  // Binary + and - whose operand types are only known when the statement runs.
  virtual std::string add(const std::string& a, const std::string& b) const = 0;
  virtual std::string subtract(const std::string& a, const std::string& b) const = 0;
  // SUM, AVG, MIN or MAX (name in capitals) of a money expression, exact to the
  // ten-thousandth.
  virtual std::string moneyAggregate(const std::string& upperName, const std::string& arg) const = 0;
  // An expression of one collation compared or ordered where no column gives it one (two
  // literals, an expression of texts): letter case and trailing blanks ignored.
  virtual std::string textCollation(const std::string& expr) const = 0;
  // + with a text literal on one side: concatenation.
  virtual std::string concat(const std::string& a, const std::string& b) const = 0;
  // @@IDENTITY and SCOPE_IDENTITY().
  virtual std::string lastIdentity() const = 0;
  // A table expression standing for sys.tables / sys.columns / sys.objects (with alias).
  virtual std::string catalogueView(const std::string& upperName) const = 0;
  // The engine's row identity of a table, for UPDATE ... FROM rewrites.
  virtual std::string rowIdentity(const std::string& tableOrAlias) const = 0;
  // The clause that hands back columns of the rows a write changed (T-SQL's OUTPUT).
  virtual std::string returning() const = 0;
  // A date-time constant, given in the stored form 'yyyy-mm-dd hh:nn:ss' (CONVERT(datetime, '...')
  // and date texts compared with something).
  virtual std::string dateLiteral(const std::string& stored) const = 0;
  // What follows CREATE for a T-SQL #table: a table of this connection only.
  virtual std::string temporaryTable() const = 0;
  // What an empty IN () list becomes: a sub-query with no rows.
  virtual std::string emptyList() const = 0;
  // text [NOT] LIKE pattern [ESCAPE escape] with T-SQL's meaning: letter case ignored in every
  // alphabet, [abc] and [^abc] classes. escape is empty when the statement gives none;
  // fixedPattern says that the pattern and escape hold no column, so they are the same for
  // every row.
  virtual std::string like(const std::string& text, const std::string& pattern, const std::string& escape,
                           bool negated, bool fixedPattern) const = 0;
};

}  // namespace db
