/*
 * Assembles SQL text piece by piece. StoredProc writes a procedure call, Query a filter and sort
 * tail whose like patterns are kept for binding, and ExecQuery an INSERT from a list of columns.
 * StoredProc and Query append as they are called, so call order is clause order: setProcedure
 * first, addOrderBy after the conditions. Values become literals before they reach addRaw or set,
 * which take them as given.
 */
#include "values/sqlbuilders.h"
#include "values/utilities.h"

#include <QString>

#include "values/datetimetext.h"
#include "values/currencytext.h"
#include "platform/qtext.h"

namespace {

std::string joinInts(const std::vector<int32_t>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

}  // namespace

std::string escapeSqlText(const std::string& text) { return replaceAll(text, "'", "''"); }

std::string boolToSqlText(bool value) { return value ? "1" : "0"; }

// ---- StoredProc ----

void StoredProc::setProcedure(const std::string& procedureName) {
  // Starts over: earlier parameters are dropped and the next one is written without a comma.
  text = "EXEC " + procedureName;
  hasParameters = false;
}

void StoredProc::addRaw(const std::string& name, const std::string& literal) {
  if (hasParameters) text += ", ";
  text += " @";
  text += name;
  text += '=';
  text += literal;
  hasParameters = true;
}

void StoredProc::addString(const std::string& name, const std::string& value) {
  addRaw(name, "'" + escapeSqlText(value) + "'");
}

void StoredProc::addString(const std::string& name, const char* value) {
  // Building a std::string from a null pointer is undefined, so null is passed on as empty text.
  addString(name, std::string(value ? value : ""));
}

void StoredProc::addInteger(const std::string& name, int32_t value) { addRaw(name, std::to_string(value)); }

void StoredProc::addBoolean(const std::string& name, bool value) { addRaw(name, boolToSqlText(value)); }

void StoredProc::addIntegerList(const std::string& name, const std::vector<int32_t>& values) {
  // The whole list travels as one quoted text: 1, 2 and 3 become '1,2,3'.
  addString(name, joinInts(values));
}

void StoredProc::addDate(const std::string& name, DateTime date) { addString(name, dateToSqlText(date)); }

// ---- Query ----

void Query::clear() {
  text.clear();
  likeValues.clear();
  whereAdded = false;
  likeAdded = false;
  groupOpen = false;
}

void Query::append(const std::string& piece) {
  if (!text.empty()) text += ' ';
  text += piece;
}

void Query::addCondition(const std::string& condition, bool useAnd) {
  // The first condition and one right after an opening bracket take no connector, and useAnd is
  // ignored there. Adding a=1, opening a group with and, adding b=2, adding c=3 with or, then
  // closing gives " where a=1 and (b=2 or c=3 )".
  if (!whereAdded) {
    text += " where ";
    whereAdded = true;
  } else if (!groupOpen) {
    text += useAnd ? " and " : " or ";
  }
  text += condition;
  groupOpen = false;
}

void Query::openGroup(bool useAnd) {
  if (!whereAdded) {
    text += " where ";
    whereAdded = true;
  } else {
    text += useAnd ? " and " : " or ";
  }
  text += '(';
  groupOpen = true;
}

void Query::closeGroup() { append(")"); }

void Query::addLikeCondition(const std::string& column, const std::string& value, bool useAnd) {
  const std::string pattern = "%" + value + "%";
  // Calling an empty std::function throws, so it is tested first.
  const std::optional<LikeCandidates> candidates = narrowing_ ? narrowing_(column, pattern) : std::nullopt;
  if (candidates) {
    addCondition("(" + column + " like ? and " + candidates->condition + ")", useAnd);
    // The pattern is stored before the candidates' values because its placeholder stands first in
    // the text.
    likeValues.push_back(pattern);
    likeValues.insert(likeValues.end(), candidates->values.begin(), candidates->values.end());
  } else {
    addCondition(column + " like ?", useAnd);
    likeValues.push_back(pattern);
  }
  likeAdded = true;
}

void Query::addOrderBy(const std::string& columns) {
  text += " order by ";
  text += columns;
}

// ---- ExecQuery ----

std::string ExecQuery::escapeValue(const std::string& text) { return escapeSqlText(text); }

int ExecQuery::findOrAddField(const std::string& column, bool addWhenMissing) {
  const QString wanted = toQ(column);
  for (size_t i = 0; i < fields_.size(); ++i)
    if (QString::compare(toQ(fields_[i].column), wanted, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  if (!addWhenMissing) return -1;
  // Until set gives it a value, a column added here keeps the struct's defaults, an integer 0.
  execQueryField_t f;
  f.column = column;
  fields_.push_back(f);
  return static_cast<int>(fields_.size() - 1);
}

void ExecQuery::set(const std::string& column, int32_t type, const std::string& literal) {
  // Giving a column again replaces its value but keeps its position and first spelling, so the
  // INSERT names it once.
  execQueryField_t& f = fields_[static_cast<size_t>(findOrAddField(column, true))];
  f.type = type;
  f.literal = literal;
}

void ExecQuery::addString(const std::string& column, const std::string& value) {
  set(column, 0, "'" + escapeValue(value) + "'");
}

void ExecQuery::addInteger(const std::string& column, int32_t value) { set(column, 1, std::to_string(value)); }

// The text carries two decimals, so 1.2345 is written as 1.23.
void ExecQuery::addCurrency(const std::string& column, Currency value) { set(column, 2, formatCurrencyPlain(value)); }

void ExecQuery::addBoolean(const std::string& column, bool value) { set(column, 2, boolToSqlText(value)); }

void ExecQuery::addDate(const std::string& column, DateTime value) { set(column, 4, "'" + dateToSqlText(value) + "'"); }

void ExecQuery::addDateTime(const std::string& column, DateTime value) {
  set(column, 5, "'" + dateTimeToSqlText(value) + "'");
}

std::string ExecQuery::getInsertText(const std::string& tableName) const {
  std::string columns, values;
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i) {
      columns += ',';
      values += ',';
    }
    // Both lists grow in the same pass, which keeps each value at the position of its column.
    columns += fields_[i].column;
    values += fields_[i].literal;
  }
  return "INSERT INTO " + tableName + " (" + columns + ") VALUES(" + values + ") ";
}
