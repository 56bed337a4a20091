/*
 * Writes a T-SQL CAST or CONVERT as SQL text by the name of the target type. Both entry points
 * split a type such as "VARCHAR(50)" into its name and its arguments. convert() handles a text
 * type with a style itself and hands the rest to cast(), which picks a tsql_* function or one of
 * the two conversions the derived dialect spells. Nothing is run here: the results are expressions
 * to be placed in a larger statement.
 */
#include "database/sqldialect.h"

#include "database/databaseerror.h"

namespace db {

namespace {

// "VARCHAR(50)" -> "VARCHAR".
std::string typeBase(const std::string& t) {
  const size_t p = t.find('(');
  return p == std::string::npos ? t : t.substr(0, p);
}

// The first or second argument of a type: "DECIMAL(10,2)" -> "10" or "2".
std::string typeArg(const std::string& t, int index) {
  const size_t p = t.find('(');
  if (p == std::string::npos) return {};
  // The 2 taken off stands for both parentheses: in "DECIMAL(10,2)" p is 7 and the size 13, so
  // four characters from position 8 remain, "10,2".
  std::string inner = t.substr(p + 1, t.size() - p - 2);
  const size_t comma = inner.find(',');
  if (index == 0) return inner.substr(0, comma);
  return comma == std::string::npos ? std::string() : inner.substr(comma + 1);
}

bool isTextType(const std::string& base) {
  return base == "VARCHAR" || base == "NVARCHAR" || base == "CHAR" || base == "NCHAR";
}

}  // namespace

std::string SqlDialect::cast(const std::string& expr, const std::string& type) const {
  const std::string base = typeBase(type);
  if (base == "INT" || base == "INTEGER" || base == "BIGINT" || base == "SMALLINT" || base == "TINYINT")
    return "tsql_int(" + expr + ")";
  if (isTextType(base) || base == "TEXT" || base == "NTEXT" || base == "UNIQUEIDENTIFIER") {
    const std::string len = typeArg(type, 0);
    // A length cuts the text, as VARCHAR(50) gives substr(tsql_text(x), 1, 50); MAX or no length
    // leaves it whole.
    if (!len.empty() && len != "MAX") return "substr(tsql_text(" + expr + "), 1, " + len + ")";
    return "tsql_text(" + expr + ")";
  }
  if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATETIME2") return "tsql_datetime(" + expr + ")";
  if (base == "DATE") return castToDate(expr);
  if (base == "MONEY" || base == "SMALLMONEY") return "tsql_money(" + expr + ")";
  if (base == "DECIMAL" || base == "NUMERIC") {
    const std::string scale = typeArg(type, 1);
    // DECIMAL and DECIMAL(10) name no scale and round to whole numbers.
    return castToDecimal(expr, scale.empty() ? "0" : scale);
  }
  if (base == "FLOAT" || base == "REAL") return "tsql_float(" + expr + ")";
  if (base == "BIT") return "tsql_bit(" + expr + ")";
  throw DatabaseError("Type " + type + " is not supported in CAST or CONVERT");
}

std::string SqlDialect::convert(const std::string& type, const std::string& expr, const std::string& style) const {
  if (isTextType(typeBase(type)) && !style.empty()) {
    const std::string len = typeArg(type, 0);
    const std::string conv = "tsql_convert_text(" + expr + ", " + style + ")";
    if (!len.empty() && len != "MAX") return "substr(" + conv + ", 1, " + len + ")";
    return conv;
  }
  return cast(expr, type);
}

}  // namespace db
