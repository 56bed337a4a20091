#pragma once
// Pieces of the SQL text sent to the main database: the quoting routine for text values, the
// boolean text, and builders for stored-procedure calls, filter-and-sort tails of SELECTs and
// INSERT statements. The texts they produce are exact: stored procedures receive their
// parameters by name in this form.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

// Every apostrophe is doubled and nothing else changes, so the text reaches the database as it
// was typed. The caller writes the result between apostrophes.
std::string escapeSqlText(const std::string& text);
// "1" for true, "0" for false.
std::string boolToSqlText(bool value);

// "EXEC name @a=1,  @b='x'": one blank before the first at sign, a comma and two blanks before
// every later one, nothing after the last value.
class StoredProc {
 public:
  void setProcedure(const std::string& procedureName);
  void addString(const std::string& name, const std::string& value);
  void addString(const std::string& name, const char* value);
  void addInteger(const std::string& name, int32_t value);
  void addBoolean(const std::string& name, bool value);
  void addIntegerList(const std::string& name, const std::vector<int32_t>& values);
  void addDate(const std::string& name, DateTime date);
  const std::string& getText() const { return text; }

 private:
  void addRaw(const std::string& name, const std::string& literal);

  std::string text;
  bool hasParameters = false;
};

// The filter and sort tail of a SELECT (where, and, or, bracketed groups, like conditions,
// order by) behind a head that the caller appends. A like condition is written "column like ?"
// and its pattern ("%" + value + "%") kept beside the text, in the order of the placeholders,
// to be bound when the statement runs: typed text never becomes statement text. A narrowing,
// when set, may add to a like condition one that every row matching it meets and that an index
// serves (the rows stay those of the like condition).
struct LikeCandidates {
  std::string condition;            // with "?" placeholders
  std::vector<std::string> values;  // bound to them, in order
};
using LikeNarrowing = std::function<std::optional<LikeCandidates>(const std::string& column, const std::string& pattern)>;

class Query {
 public:
  Query() { clear(); }
  void clear();
  void append(const std::string& piece);
  void addCondition(const std::string& condition, bool useAnd);
  void openGroup(bool useAnd);
  void closeGroup();
  void addLikeCondition(const std::string& column, const std::string& value, bool useAnd);
  // Kept by clear(); an empty one adds nothing.
  void setLikeNarrowing(LikeNarrowing narrowing) { narrowing_ = std::move(narrowing); }
  void addOrderBy(const std::string& columns);
  const std::string& getText() const { return text; }
  // The patterns of the like conditions, one per "?" of the text, in order.
  const std::vector<std::string>& getLikeValues() const { return likeValues; }
  bool hasText() const { return !text.empty(); }
  bool isWhereAdded() const { return whereAdded; }
  bool isLikeAdded() const { return likeAdded; }
  bool isGroupOpen() const { return groupOpen; }

 private:
  std::string text;
  std::vector<std::string> likeValues;
  bool whereAdded = false;
  bool likeAdded = false;
  bool groupOpen = false;
  LikeNarrowing narrowing_;
};

struct execQueryField_t {
  std::string column;
  int32_t type = 1;  // 0 text, 1 integer, 2 number or boolean, 4 date, 5 date and time
  std::string literal = "0";
};

// An INSERT statement built from columns and their values, in the order of first addition.
class ExecQuery {
 public:
  ExecQuery() = default;
  void addString(const std::string& column, const std::string& value);
  void addInteger(const std::string& column, int32_t value);
  void addCurrency(const std::string& column, Currency value);
  void addBoolean(const std::string& column, bool value);
  void addDate(const std::string& column, DateTime value);
  void addDateTime(const std::string& column, DateTime value);
  // Quotes as escapeSqlText does; square brackets and double quotes stay.
  static std::string escapeValue(const std::string& text);
  // The index of the column (letter case ignored); appended when missing and addWhenMissing
  // is set, else -1.
  int findOrAddField(const std::string& column, bool addWhenMissing);
  std::string getInsertText(const std::string& tableName) const;
  const std::vector<execQueryField_t>& fields() const { return fields_; }

 private:
  void set(const std::string& column, int32_t type, const std::string& literal);

  std::vector<execQueryField_t> fields_;
};
