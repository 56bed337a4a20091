#include "database/postgresengine.h"

#include <libpq-fe.h>

#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <system_error>
#include <vector>

#include "database/databaseerror.h"
#include "database/tsqltokenizer.h"
#include "database/tsqltranslator.h"

namespace db {

// ---------------------------------------------------------------------------------------------
// Dialect

namespace {

std::string quoted(std::string_view name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

// One quoted literal and nothing else: 'it''s' is one, 'a' || $1 is not.
bool isStringLiteral(std::string_view s) {
  if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
  for (size_t i = 1; i + 1 < s.size(); ++i)
    if (s[i] == '\'' && s[++i] != '\'') return false;
  return true;
}

}  // namespace

void PostgresDialect::setNames(const std::vector<std::string>& names) {
  names_.clear();
  for (const std::string& n : names) names_.emplace(asciiLower(n), n);
}

std::string PostgresDialect::quoteIdentifier(std::string_view name) const {
  auto it = names_.find(asciiLower(name));
  return quoted(it == names_.end() ? name : std::string_view(it->second));
}

// Words of PostgreSQL's grammar that T-SQL statements use as syntax stay bare; every other name
// is quoted (in the schema's spelling when the schema knows it).
std::string PostgresDialect::identifier(std::string_view bare) const {
  if (!bare.empty() && bare[0] == '#') return quoted(bare);
  if (names_.count(asciiLower(bare))) return quoteIdentifier(bare);
  static const char* const syntax[] = {"ROW",   "ROWS",  "RANGE",     "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT",
                                       "FIRST", "LAST",  "NULLS",     "TEMP",      "TEMPORARY", "RECURSIVE", "FILTER",
                                       "WINDOW", "PARTITION", "TRUE", "FALSE",     "INTERVAL",  "ONLY",      "NEXT"};
  const std::string upper = asciiUpper(bare);
  for (const char* w : syntax)
    if (upper == w) return std::string(bare);
  return quoted(bare);
}

std::string PostgresDialect::parameter(int n) const { return "$" + std::to_string(n); }
std::string PostgresDialect::limit(const std::string& count) const { return " LIMIT " + count; }

std::string PostgresDialect::function(const std::string& name, const std::vector<std::string>& a) const {
  auto call = [&](const char* f) {
    std::string r = std::string(f) + "(";
    for (size_t i = 0; i < a.size(); ++i) r += (i ? ", " : "") + a[i];
    return r + ")";
  };
  auto need = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi) throw DatabaseError("Wrong number of arguments to " + name);
  };
  auto text = [](const std::string& e) { return "tsql_text(" + e + ")"; };
  if (name == "GETDATE" || name == "SYSDATETIME") return need(0, 0), "LOCALTIMESTAMP(0)";
  if (name == "GETUTCDATE") return need(0, 0), "CAST(now() AT TIME ZONE 'UTC' AS timestamp(0))";
  if (name == "DATEADD") return need(3, 3), call("tsql_dateadd");
  if (name == "DATEDIFF" || name == "DATEDIFF_BIG") return need(3, 3), call("tsql_datediff");
  if (name == "DATEPART") return need(2, 2), call("tsql_datepart");
  if (name == "DATENAME") return need(2, 2), call("tsql_datename");
  if (name == "ISNULL") return need(2, 2), call("COALESCE");
  if (name == "LEN") return need(1, 1), "length(rtrim(" + text(a[0]) + "))";
  if (name == "DATALENGTH") return need(1, 1), "octet_length(" + text(a[0]) + ")";
  if (name == "CHARINDEX") {
    need(2, 3);
    return "tsql_charindex(" + text(a[0]) + ", " + text(a[1]) + (a.size() == 3 ? ", " + a[2] : std::string()) + ")";
  }
  if (name == "SUBSTRING") return need(3, 3), "substr(" + text(a[0]) + ", " + a[1] + ", " + a[2] + ")";
  // The code point of the first character; NULL for an empty text, as T-SQL gives.
  if (name == "UNICODE") return need(1, 1), "ascii(NULLIF(" + text(a[0]) + ", ''))";
  if (name == "LEFT") return need(2, 2), "left(" + text(a[0]) + ", " + a[1] + ")";
  if (name == "RIGHT") return need(2, 2), "right(" + text(a[0]) + ", " + a[1] + ")";
  if (name == "LTRIM" || name == "RTRIM") return need(1, 1), asciiLower(name) + "(" + text(a[0]) + ")";
  if (name == "UPPER" || name == "LOWER") return need(1, 1), "tsql_" + asciiLower(name) + "(" + text(a[0]) + ")";
  if (name == "REPLACE") return need(3, 3), "tsql_replace(" + text(a[0]) + ", " + text(a[1]) + ", " + text(a[2]) + ")";
  if (name == "CHAR" || name == "NCHAR") return need(1, 1), "chr(CAST(" + a[0] + " AS integer))";
  if (name == "SCHEMA_NAME") return need(0, 1), "'dbo'";
  if (name == "SCOPE_IDENTITY" || name == "IDENT_CURRENT") return lastIdentity();
  if (name == "NEWID") return need(0, 0), "upper(CAST(gen_random_uuid() AS text))";
  if (name == "ISNUMERIC") return need(1, 1), "tsql_isnumeric(" + text(a[0]) + ")";
  if (name == "CEILING") return need(1, 1), call("ceil");
  if (name == "FLOOR") return need(1, 1), call("floor");
  if (name == "ROUND") {
    need(2, 3);
    return "round(CAST(" + a[0] + " AS numeric), CAST(" + a[1] + " AS integer))";
  }
  if (name == "IIF") return need(3, 3), "CASE WHEN " + a[0] + " THEN " + a[1] + " ELSE " + a[2] + " END";
  if (name == "SPACE") return need(1, 1), "repeat(' ', CAST(" + a[0] + " AS integer))";
  if (name == "REPLICATE") return need(2, 2), "repeat(" + text(a[0]) + ", CAST(" + a[1] + " AS integer))";
  if (name == "STRING_AGG") return need(2, 2), "string_agg(" + text(a[0]) + ", " + text(a[1]) + ")";
  if (name == "@@ROWCOUNT") return "CAST(NULLIF(current_setting('quenlow.rowcount', true), '') AS bigint)";
  // A list of numbers as rows of one column value (T-SQL's STRING_SPLIT on id lists).
  if (name == "STRING_SPLIT") return need(2, 2), "tsql_string_split(" + text(a[0]) + ", " + text(a[1]) + ")";
  if (name == "CONCAT") {
    std::string r = "concat(";
    for (size_t i = 0; i < a.size(); ++i) r += (i ? ", " : "") + text(a[i]);
    return r + ")";
  }
  return {};
}

std::string PostgresDialect::castToDate(const std::string& expr) const { return "CAST(date_trunc('day', tsql_datetime(" + expr + ")) AS timestamp(0))"; }

std::string PostgresDialect::castToDecimal(const std::string& expr, const std::string& scale) const {
  return "round(tsql_number(tsql_text(" + expr + ")), " + scale + ")";
}

std::string PostgresDialect::add(const std::string& a, const std::string& b) const { return "tsql_add(" + a + ", " + b + ")"; }
std::string PostgresDialect::subtract(const std::string& a, const std::string& b) const {
  return "tsql_sub(" + a + ", " + b + ")";
}
std::string PostgresDialect::concat(const std::string& a, const std::string& b) const {
  return "(tsql_text(" + a + ") || tsql_text(" + b + "))";
}
// numeric sums are exact; averages are rounded to the ten-thousandth as money keeps them.
std::string PostgresDialect::moneyAggregate(const std::string& name, const std::string& arg) const {
  if (name == "AVG") return "round(avg(" + arg + "), 4)";
  return asciiLower(name) + "(" + arg + ")";
}
std::string PostgresDialect::textCollation(const std::string& expr) const {
  return "CAST(" + expr + " AS bpchar) COLLATE " + kPostgresTextCollation;
}
// The identity the engine read back from the latest insert (set on the connection on demand).
std::string PostgresDialect::lastIdentity() const {
  return "CAST(NULLIF(current_setting('quenlow.identity', true), '') AS bigint)";
}

std::string PostgresDialect::catalogueView(const std::string& n) const {
  const std::string name = std::string("CAST(c.relname AS bpchar) COLLATE ") + kPostgresTextCollation;
  const std::string from = " FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace WHERE ns.nspname = current_schema()";
  if (n == "SYS.TABLES")
    return "(SELECT CAST(c.oid AS bigint) AS object_id, " + name + " AS name, 1 AS schema_id, 'U' AS type" + from +
           " AND c.relkind IN ('r', 'p'))";
  if (n == "SYS.VIEWS")
    return "(SELECT CAST(c.oid AS bigint) AS object_id, " + name + " AS name, 1 AS schema_id, 'V' AS type" + from +
           " AND c.relkind = 'v')";
  if (n == "SYS.OBJECTS")
    return "(SELECT CAST(c.oid AS bigint) AS object_id, " + name + " AS name, 1 AS schema_id, CASE c.relkind WHEN 'v' THEN 'V' "
           "ELSE 'U' END AS type" + from + " AND c.relkind IN ('r', 'p', 'v'))";
  const std::string columns = " FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace JOIN pg_attribute a ON "
                              "a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped WHERE ns.nspname = current_schema()";
  const std::string column = std::string("CAST(a.attname AS bpchar) COLLATE ") + kPostgresTextCollation;
  if (n == "SYS.COLUMNS")
    return "(SELECT CAST(c.oid AS bigint) AS object_id, " + column + " AS name, CAST(a.attnum AS integer) AS column_id" +
           columns + " AND c.relkind IN ('r', 'p'))";
  if (n == "INFORMATION_SCHEMA.TABLES")
    return "(SELECT 'dbo' AS \"TABLE_SCHEMA\", " + name + " AS \"TABLE_NAME\", CASE c.relkind WHEN 'v' THEN 'VIEW' ELSE "
           "'BASE TABLE' END AS \"TABLE_TYPE\"" + from + " AND c.relkind IN ('r', 'p', 'v'))";
  if (n == "INFORMATION_SCHEMA.COLUMNS")
    return "(SELECT 'dbo' AS \"TABLE_SCHEMA\", " + name + " AS \"TABLE_NAME\", " + column +
           " AS \"COLUMN_NAME\", CAST(a.attnum AS integer) AS \"ORDINAL_POSITION\"" + columns + " AND c.relkind IN ('r', 'p'))";
  return {};
}

std::string PostgresDialect::rowIdentity(const std::string& t) const { return t + ".ctid"; }
std::string PostgresDialect::emptyList() const { return "SELECT NULL WHERE false"; }
std::string PostgresDialect::dateLiteral(const std::string& stored) const {
  return "CAST(" + quoteLiteral(stored) + " AS timestamp(0))";
}

// PostgreSQL has no LIKE under a collation that ignores letter case: the pattern becomes a
// case-insensitive regular expression (which lets the text's trailing blanks go unmatched),
// matched under a deterministic collation. A pattern that is the same for every row and no
// literal (a parameter, an expression of parameters) is made into its expression once per run,
// in a sub-query: a plan made for any value of the parameter, as PostgreSQL may use from a
// prepared statement's sixth run on, would otherwise make it anew for every row it reads.
std::string PostgresDialect::like(const std::string& text, const std::string& pattern, const std::string& escape,
                                  bool negated, bool fixedPattern) const {
  std::string regex =
      "tsql_like_regex(tsql_text(" + pattern + ")" + (escape.empty() ? std::string() : ", tsql_text(" + escape + ")") + ")";
  if (fixedPattern && !isStringLiteral(pattern)) regex = "(SELECT " + regex + ")";
  const std::string value = "(tsql_text(" + text + ") COLLATE \"und-x-icu\")";
  return std::string(negated ? "NOT " : "") + "(" + value + " ~* " + regex + ")";
}

// ---------------------------------------------------------------------------------------------
// Engine

namespace {

constexpr unsigned kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042,
                   kVarchar = 1043, kDate = 1082, kTimestamp = 1114, kNumeric = 1700, kBool = 16, kBytea = 17;

// Writers are serialised as one database file serialises them: every transaction holds this
// transaction-level advisory lock from its start.
constexpr const char* kWriterLock = "SELECT pg_advisory_xact_lock(5150001)";

struct Result {
  PGresult* r;
  explicit Result(PGresult* p) : r(p) {}
  ~Result() { PQclear(r); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
};

bool ok(PGresult* r) {
  const auto s = PQresultStatus(r);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

std::string sqlState(PGresult* r) {
  const char* s = PQresultErrorField(r, PG_DIAG_SQLSTATE);
  return s ? s : "";
}

std::string field(PGresult* r, int code) {
  const char* s = PQresultErrorField(r, code);
  return s ? s : "";
}

ColumnKind kindOf(unsigned type) {
  switch (type) {
    case kInt2:
    case kBool:
      return ColumnKind::Bit;
    case kInt4:
    case kInt8:
      return ColumnKind::Integer;
    case kFloat4:
    case kFloat8:
      return ColumnKind::Float;
    case kNumeric:
      return ColumnKind::Money;
    case kTimestamp:
    case kDate:
      return ColumnKind::DateTime;
    case kText:
    case kBpchar:
    case kVarchar:
      return ColumnKind::Text;
    case kBytea:
      return ColumnKind::Binary;
    default:
      return ColumnKind::Other;
  }
}

// A column of date-times that no table gives (an expression) reads back as its text, as a
// database file gives it.
ColumnKind kindOf(PGresult* r, int c) {
  const unsigned type = PQftype(r, c);
  if ((type == kTimestamp || type == kDate) && PQftable(r, c) == 0) return ColumnKind::Other;
  return kindOf(type);
}

// The statement with every text literal whose content is value written as a text, so that it
// meets a number as a text does: no row rather than an error.
std::string literalAsText(const std::string& sql, const std::string& value) {
  std::string out;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    if (c != '\'' && c != '"') {
      out += c;
      ++i;
      continue;
    }
    size_t j = i + 1;
    std::string content;
    while (j < sql.size()) {
      if (sql[j] == c && j + 1 < sql.size() && sql[j + 1] == c) {
        content += c;
        j += 2;
      } else if (sql[j] == c) {
        break;
      } else {
        content += sql[j++];
      }
    }
    const size_t end = std::min(j + 1, sql.size());
    if (c == '\'' && content == value) out += "CAST(" + sql.substr(i, end - i) + " AS bpchar)";
    else out.append(sql, i, end - i);
    i = end;
  }
  return out;
}

bool startsWithWord(const std::string& sql, const char* word) {
  size_t i = 0;
  while (i < sql.size() && (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(')) ++i;
  const size_t n = std::strlen(word);
  return sql.size() >= i + n && iequals(std::string_view(sql).substr(i, n), word) &&
         (sql.size() == i + n || !std::isalnum(static_cast<unsigned char>(sql[i + n])));
}

// The local time zone's name, as the workstation's GETDATE() reads its clock.
std::string localZone() {
  const QByteArray id = QTimeZone::systemTimeZoneId();
  if (!id.isEmpty()) return id.toStdString();
  return "UTC";
}

}  // namespace

PostgresEngine::PostgresEngine(int port) : port_(port) {}

PostgresEngine::~PostgresEngine() { close(); }

void PostgresEngine::open(const ConnectionParams& p) {
  close();
  if (p.database.empty()) throw DatabaseError("No database named");
  const std::string port = std::to_string(port_);
  const std::string timeout = std::to_string(p.connectTimeoutS > 0 ? p.connectTimeoutS : 240);
  // Keywords and values, each its own: a name or password cannot change the others.
  std::vector<const char*> keys = {"host", "port", "dbname", "connect_timeout", "client_encoding", "application_name"};
  std::vector<const char*> values = {p.server.c_str(), port.c_str(), p.database.c_str(), timeout.c_str(), "UTF8",
                                     "quenlow"};
  if (!p.login.empty()) keys.push_back("user"), values.push_back(p.login.c_str());
  if (!p.password.empty()) keys.push_back("password"), values.push_back(p.password.c_str());
  if (!p.sslMode.empty()) keys.push_back("sslmode"), values.push_back(p.sslMode.c_str());
  keys.push_back(nullptr);
  values.push_back(nullptr);
  PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
  if (!c || PQstatus(c) != CONNECTION_OK) {
    std::string msg = c ? PQerrorMessage(c) : "out of memory";
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    PQfinish(c);
    throw DatabaseError("Cannot connect to " + p.database + " on " + p.server + ": " + msg);
  }
  conn_ = c;
  databaseName_ = p.database;
  schemaChanges_ = p.schemaChanges;
  try {
    exec("SET client_min_messages = warning; SET DateStyle = ISO, YMD; SET IntervalStyle = postgres; "
         "SET statement_timeout = " + std::to_string(p.statementTimeoutMs > 0 ? p.statementTimeoutMs : 0) +
         "; SET TimeZone = " + quoteLiteral(localZone()) + "; SET search_path = public");
  } catch (...) {
    close();
    throw;
  }
  schemaColumns();  // the schema's spelling of names
}

void PostgresEngine::close() {
  if (!conn_) return;
  PQfinish(conn_);
  conn_ = nullptr;
  lru_.clear();
  cache_.clear();
  checked_.clear();  // the verdicts hold for this connection's settings only
  identities_.clear();
  lastId_ = lastChanges_ = 0;
  identityKnown_ = changesKnown_ = true;
}

bool PostgresEngine::inTransaction() const {
  const auto s = PQtransactionStatus(conn_);
  return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
}

void PostgresEngine::exec(const std::string& sql) {
  if (!conn_) throw DatabaseError("The database is not open");
  Result r(PQexec(conn_, sql.c_str()));
  if (!ok(r.r)) {
    std::string msg = PQresultErrorMessage(r.r);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    if (msg.rfind("ERROR:  ", 0) == 0) msg = msg.substr(8);
    throw DatabaseError(msg.empty() ? PQerrorMessage(conn_) : msg);
  }
}

void PostgresEngine::runScript(const std::string& sql) { exec(sql); }

void PostgresEngine::begin() {
  // Sent together: the transaction and the writers' lock in one round trip.
  try {
    exec(std::string("BEGIN; ") + kWriterLock);
  } catch (...) {
    if (conn_ && inTransaction()) exec("ROLLBACK");
    throw;
  }
}
// A snapshot for every statement of the transaction, as the writers' lock gives a writer.
void PostgresEngine::beginRead() { exec("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"); }
void PostgresEngine::commit() { exec("COMMIT"); }
void PostgresEngine::rollback() {
  if (conn_ && inTransaction()) exec("ROLLBACK");
}
void PostgresEngine::savepoint(const std::string& name) { exec("SAVEPOINT " + quoted(name)); }
void PostgresEngine::releaseSavepoint(const std::string& name) { exec("RELEASE SAVEPOINT " + quoted(name)); }
void PostgresEngine::rollbackToSavepoint(const std::string& name) { exec("ROLLBACK TO SAVEPOINT " + quoted(name)); }

namespace {

// The token after the parenthesised list that opens at k.
size_t afterParentheses(const Tokens& t, size_t k) {
  int depth = 0;
  do {
    if (t[k].sym("(")) ++depth;
    else if (t[k].sym(")")) --depth;
    ++k;
  } while (depth > 0 && t[k].kind != Token::End);
  return k;
}

// The first token of the statement that runs: past EXPLAIN and its options (with ANALYZE the
// statement explained runs) and past PREPARE name [(types)] AS.
size_t statementRun(const Tokens& t) {
  size_t k = 0;
  for (;;) {
    if (t[k].is("EXPLAIN")) {
      ++k;
      if (t[k].sym("(")) k = afterParentheses(t, k);
      while (t[k].is("ANALYZE") || t[k].is("ANALYSE") || t[k].is("VERBOSE")) ++k;
    } else if (t[k].is("PREPARE") && t[k + 1].kind != Token::End) {
      k += 2;
      if (t[k].sym("(")) k = afterParentheses(t, k);
      if (t[k].is("AS")) ++k;
    } else {
      return k;
    }
  }
}

}  // namespace

// The client's connections may not change the permanent schema, in SQL Server's words. The
// statement is read whole with the engine's own tokens, so that neither a literal nor a comment
// hides a word from the check, and a text that cannot be read is refused. SELECT ... INTO a
// #name makes a temporary table of this connection, as in T-SQL: runAs is then the statement
// that says so (left empty when the statement runs as it is).
void PostgresEngine::refuseSchemaChange(const std::string& sql, std::string& runAs) const {
  if (schemaChanges_) return;
  const Tokens t = tokenizePostgres(sql);
  auto tok = [&t](size_t i) -> const Token& { return t[std::min(i, t.size() - 1)]; };
  auto denied = [this](const char* statement) {
    return DatabaseError(std::string(statement) + " permission denied in database '" + databaseName_ + "'.");
  };

  // SELECT ... INTO (also after WITH, EXPLAIN or PREPARE): only into a temporary table.
  std::vector<size_t> temporaryAt;  // where TEMP goes in, before a #name
  for (size_t i = 0; i < t.size(); ++i) {
    if (!t[i].is("INTO") || (i > 0 && (t[i - 1].is("INSERT") || t[i - 1].is("MERGE")))) continue;
    size_t n = i + 1;
    if ((tok(n).is("LOCAL") || tok(n).is("GLOBAL")) && (tok(n + 1).is("TEMP") || tok(n + 1).is("TEMPORARY"))) ++n;
    if (tok(n).is("TEMP") || tok(n).is("TEMPORARY")) continue;
    const size_t name = tok(n).is("TABLE") ? n + 1 : n;
    const Token& target = tok(name);
    const bool hashName = (target.kind == Token::Name || target.kind == Token::Word) && !target.text.empty() &&
                          target.text[0] == '#' && !tok(name + 1).sym(".");
    if (!hashName) throw denied("CREATE TABLE");
    temporaryAt.push_back(tok(i + 1).pos);
  }

  const size_t k = statementRun(t);
  // An anonymous code block may do anything.
  if (tok(k).is("DO")) throw denied("ALTER");
  const bool create = tok(k).is("CREATE"), drop = tok(k).is("DROP"), alter = tok(k).is("ALTER");
  if (!create && !drop && !alter) {
    if (tok(k).is("TRUNCATE") || tok(k).is("GRANT") || tok(k).is("REVOKE") || tok(k).is("COMMENT"))
      throw denied("ALTER");
    if (!temporaryAt.empty()) {
      runAs = sql;
      for (auto at = temporaryAt.rbegin(); at != temporaryAt.rend(); ++at) runAs.insert(*at, "TEMP ");
    }
    return;
  }
  size_t w = k + 1;
  if (create && (tok(w).is("UNIQUE") || tok(w).is("OR"))) w += tok(w).is("OR") ? 2 : 1;
  if (create && (tok(w).is("TEMP") || tok(w).is("TEMPORARY"))) return;
  const std::string what = tok(w).upper;
  size_t at = w + 1;
  if (tok(at).is("IF")) at += tok(at + 1).is("NOT") ? 3 : 2;
  const std::string name = tok(at).text;
  if (!name.empty() && name[0] == '#') return;  // a temporary table of this connection
  if (create && what == "TABLE") throw denied("CREATE TABLE");
  if (create && what == "VIEW") throw denied("CREATE VIEW");
  if (create && (what == "INDEX" || what == "TRIGGER")) {
    size_t on = at;
    while (tok(on).kind != Token::End && !tok(on).is("ON")) ++on;
    const std::string table = tok(on).kind == Token::End ? name : tok(on + 1).text;
    if (!table.empty() && table[0] == '#') return;
    throw DatabaseError("Cannot find the object \"" + table + "\" because it does not exist or you do not have permissions.");
  }
  if (create) throw denied(("CREATE " + what).c_str());
  std::string lower = asciiLower(what);
  throw DatabaseError(std::string("Cannot ") + (drop ? "drop" : "alter") + " the " + lower + " '" + name +
                      "', because it does not exist or you do not have permission.");
}

void PostgresEngine::loadIdentities() {
  identities_.clear();
  Result r(PQexec(conn_,
                  "SELECT c.relname, a.attname FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n "
                  "ON n.oid = c.relnamespace WHERE a.attidentity <> '' AND a.attnum > 0 AND n.nspname = current_schema()"));
  if (!ok(r.r)) return;
  for (int i = 0; i < PQntuples(r.r); ++i) identities_[asciiLower(PQgetvalue(r.r, i, 0))] = PQgetvalue(r.r, i, 1);
}

PostgresEngine::Prepared& PostgresEngine::prepared(const std::string& sql, const Values& params,
                                                   const std::function<void()>& beforeNew) {
  // Numbers travel as numbers; texts and NULLs untyped, so that each takes the type of the
  // column it meets (a text compared with a text column keeps that column's rules).
  std::vector<unsigned> types(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].isInteger()) types[i] = kInt8;
    else if (params[i].isReal()) types[i] = kFloat8;
    else if (params[i].isBlob()) types[i] = kBytea;
  }
  std::string key = sql;
  key += '\0';
  for (size_t i = 0; i < params.size(); ++i) key += params[i].isNull() ? 'n' : static_cast<char>('a' + (types[i] % 26));
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    lru_.splice(lru_.begin(), lru_, it->second);
    return *it->second;
  }
  if (beforeNew) beforeNew();
  Prepared p;
  p.key = key;
  p.name = "q" + std::to_string(++nextStatement_);
  p.readOnly = startsWithWord(sql, "SELECT") || startsWithWord(sql, "WITH");
  std::string text = sql;
  // An insert into a table with an identity hands the new key back, as the engine's identity.
  if (startsWithWord(sql, "INSERT")) {
    // INSERT INTO "table" ...: the dialect quotes every table name.
    const size_t open = sql.find('"');
    const size_t close = open == std::string::npos ? open : sql.find('"', open + 1);
    if (close != std::string::npos && startsWithWord(sql.substr(6), "INTO") && sql.find('(') > close) {
      if (identities_.empty()) loadIdentities();
      auto id = identities_.find(asciiLower(sql.substr(open + 1, close - open - 1)));
      if (id != identities_.end()) {
        // With OUTPUT the rows it names come back, the identity behind them.
        p.identityColumn = id->second;
        p.identityAfterOutput = sql.find(" RETURNING ") != std::string::npos;
        text += (p.identityAfterOutput ? ", " : " RETURNING ") + quoted(id->second);
      }
    }
  }
  // A parameter whose type nothing in the statement tells (@x IS NULL before @x = col), or that
  // meets only functions taking several types (a NULL text tested by LEN or LIKE), is given one:
  // its value's, else in turn a number, a text of the text columns' kind, a date-time, a text.
  std::vector<size_t> tried(params.size(), 0);
  int guessed = -1;
  for (int attempt = 0;; ++attempt) {
    const bool tx = inTransaction();
    if (tx) exec("SAVEPOINT quenlow_prepare");
    Result r(PQprepare(conn_, p.name.c_str(), text.c_str(), static_cast<int>(types.size()),
                       types.empty() ? nullptr : types.data()));
    if (ok(r.r)) {
      if (tx) exec("RELEASE SAVEPOINT quenlow_prepare");
      break;
    }
    if (tx) exec("ROLLBACK TO SAVEPOINT quenlow_prepare; RELEASE SAVEPOINT quenlow_prepare");
    const std::string state = sqlState(r.r);
    // A literal text that is no number, compared with a column of numbers in a select.
    if (state == "22P02" && p.readOnly && attempt <= 40) {
      const std::string msg = field(r.r, PG_DIAG_MESSAGE_PRIMARY);
      const size_t open = msg.find(": \"");
      const bool number = msg.find("type integer") != std::string::npos || msg.find("type bigint") != std::string::npos ||
                          msg.find("type smallint") != std::string::npos;
      if (number && open != std::string::npos && msg.size() > open + 3 && msg.back() == '"') {
        const std::string rewritten = literalAsText(text, msg.substr(open + 3, msg.size() - open - 4));
        if (rewritten != text) {
          text = rewritten;
          continue;
        }
      }
    }
    static const unsigned ladder[] = {kInt8, kBpchar, kTimestamp, kText};
    int param = -1;
    if (state == "42P18" || state == "42P08") {
      const std::string msg = field(r.r, PG_DIAG_MESSAGE_PRIMARY);
      const size_t dollar = msg.find('$');
      if (dollar != std::string::npos) param = std::atoi(msg.c_str() + dollar + 1) - 1;
    } else if ((state == "42883" || state == "42804") && guessed >= 0) {
      param = guessed;
    }
    if (param < 0 || param >= static_cast<int>(types.size()) || tried[static_cast<size_t>(param)] >= 4 || attempt > 40)
      failResult(r.r, sql, params);
    size_t& step = tried[static_cast<size_t>(param)];
    if (step == 0 && params[static_cast<size_t>(param)].isText()) step = 1;  // a text: not a number first
    types[static_cast<size_t>(param)] = ladder[step++];
    guessed = param;
  }
  p.types = types;
  lru_.push_front(std::move(p));
  cache_[lru_.front().key] = lru_.begin();
  if (lru_.size() > 256) {
    exec("DEALLOCATE " + lru_.back().name);
    cache_.erase(lru_.back().key);
    lru_.pop_back();
  }
  return lru_.front();
}

// A refused statement in SQL Server's words where PostgreSQL names what it was.
void PostgresEngine::failResult(PGresult* r, const std::string& sql, const Values&) {
  const std::string state = sqlState(r);
  std::string message = field(r, PG_DIAG_MESSAGE_PRIMARY);
  if (message.empty()) message = PQerrorMessage(conn_);
  const std::string detail = field(r, PG_DIAG_MESSAGE_DETAIL);
  auto quotedValue = [&]() {
    const size_t a = message.find('"');
    const size_t b = a == std::string::npos ? a : message.rfind('"');
    return a == std::string::npos || b <= a ? std::string() : message.substr(a + 1, b - a - 1);
  };
  if (state == "22P02") {
    const std::string value = quotedValue();
    if (message.find("numeric") != std::string::npos)
      throw DatabaseError("Cannot convert a char value to money. The char value has incorrect syntax.");
    const char* type = message.find("boolean") != std::string::npos ? "bit" : "int";
    throw DatabaseError("Conversion failed when converting the varchar value '" + value + "' to data type " + type + ".");
  }
  if (state == "22003" && message.find("numeric") != std::string::npos)
    throw DatabaseError("Arithmetic overflow error converting expression to data type money.");
  if (state == "42P01") {
    // relation "x" does not exist
    const size_t a = message.find('"'), b = message.rfind('"');
    if (a != std::string::npos && b > a) throw DatabaseError("Invalid object name '" + message.substr(a + 1, b - a - 1) + "'.");
  }
  if (state == "22007" || state == "22008")
    throw DatabaseError("Conversion failed when converting date and/or time from character string.");
  if (state == "23505") {
    // Key (a, b)=(1, x) already exists.
    const std::string table = field(r, PG_DIAG_TABLE_NAME);
    std::string index = field(r, PG_DIAG_CONSTRAINT_NAME);
    std::string values;
    const size_t eq = detail.find(")=(");
    if (eq != std::string::npos) {
      const size_t end = detail.rfind(')');
      values = detail.substr(eq + 3, end > eq + 3 ? end - eq - 3 : 0);
    }
    throw DatabaseError("Cannot insert duplicate key row in object 'dbo." + table + "' with unique index '" + index + "'." +
                        (values.empty() ? std::string() : " The duplicate key value is (" + values + ")."));
  }
  if (state == "23503") {
    if (!detail.empty() || message.find("conflicted") == std::string::npos) {
      const std::string table = field(r, PG_DIAG_TABLE_NAME);
      if (startsWithWord(sql, "DELETE") || startsWithWord(sql, "UPDATE")) {
        // Key (id)=(1) is still referenced from table "child".
        const size_t from = detail.find("from table \"");
        if (from != std::string::npos && detail.find("still referenced") != std::string::npos) {
          const std::string child = detail.substr(from + 12, detail.find('"', from + 12) - from - 12);
          std::string column = field(r, PG_DIAG_CONSTRAINT_NAME);
          if (column.rfind(child + "_", 0) == 0) column = column.substr(child.size() + 1);
          if (column.size() > 5 && column.substr(column.size() - 5) == "_fkey") column.resize(column.size() - 5);
          const char* verb = startsWithWord(sql, "DELETE") ? "DELETE" : "UPDATE";
          throw DatabaseError(std::string("The ") + verb + " statement conflicted with the REFERENCE constraint \"" + child +
                              "_" + column + "\". The conflict occurred in database \"" + databaseName_ + "\", table \"dbo." +
                              child + "\", column '" + column + "'.");
        }
      }
      const char* verb = startsWithWord(sql, "UPDATE") ? "UPDATE" : "INSERT";
      throw DatabaseError(std::string("The ") + verb + " statement conflicted with the FOREIGN KEY constraint. The "
                          "conflict occurred in database \"" + databaseName_ + "\".");
    }
  }
  throw DatabaseError(message);
}

namespace {

// CREATE TABLE written by a client or a procedure (temporary tables, the tests' own tables)
// names T-SQL's types; they become the schema's types on this server.
std::string serverTypes(const std::string& sql) {
  std::string out;
  size_t i = 0;
  while (i < sql.size()) {
    const char c = sql[i];
    // A type word may come quoted (the dialect quotes names it does not know) after its column.
    size_t last = out.find_last_not_of(' ');
    const bool afterName = last != std::string::npos && out[last] == '"';
    if (c == '\'' || (c == '"' && !afterName)) {
      const size_t end = sql.find(c, i + 1);
      const size_t stop = end == std::string::npos ? sql.size() : end + 1;
      out.append(sql, i, stop - i);
      i = stop;
      continue;
    }
    if (c != '"' && !std::isalpha(static_cast<unsigned char>(c))) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    std::string w;
    if (c == '"') {
      const size_t end = sql.find('"', i + 1);
      j = end == std::string::npos ? sql.size() : end + 1;
      w = asciiUpper(std::string_view(sql).substr(i + 1, j - i - 2));
    } else {
      while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
      w = asciiUpper(std::string_view(sql).substr(i, j - i));
    }
    // A length in parentheses after a text type is dropped with it.
    auto skipLength = [&] {
      size_t k = j;
      while (k < sql.size() && sql[k] == ' ') ++k;
      if (k < sql.size() && sql[k] == '(') {
        const size_t close = sql.find(')', k);
        if (close != std::string::npos) j = close + 1;
      }
    };
    if (w == "INT" || w == "TINYINT") out += "integer";
    else if (w == "BIT") out += "smallint";
    else if (w == "MONEY" || w == "SMALLMONEY") out += "numeric(19,4)";
    else if (w == "DATETIME" || w == "SMALLDATETIME" || w == "DATETIME2") out += "timestamp(0)";
    else if (w == "FLOAT") out += "double precision";
    else if (w == "VARCHAR" || w == "NVARCHAR" || w == "NCHAR" || w == "NTEXT" || w == "UNIQUEIDENTIFIER")
      skipLength(), out += std::string("bpchar COLLATE ") + kPostgresTextCollation;
    else if (w == "IDENTITY") skipLength(), out += "GENERATED BY DEFAULT AS IDENTITY";
    else if (w == "BIGINT" || w == "SMALLINT" || w == "REAL" || w == "TEXT" || w == "DATE") out += asciiLower(w);
    else out.append(sql, i, j - i);
    i = j;
  }
  return out;
}

// An integer as the server writes it ("-" and digits); anything else as atoll reads it.
int64_t serverInteger(const char* v, size_t n) {
  const bool negative = n > 0 && v[0] == '-';
  if (n == 0 || n > 19 || (negative && n == 1)) return std::atoll(v);
  uint64_t x = 0;
  for (size_t k = negative ? 1 : 0; k < n; ++k) {
    const unsigned d = static_cast<unsigned char>(v[k]) - '0';
    if (d > 9) return std::atoll(v);
    x = x * 10 + d;
  }
  return negative ? static_cast<int64_t>(0 - x) : static_cast<int64_t>(x);
}

// A number as the server writes it ("Infinity" and "NaN" too), read alike in every locale and
// faster than strtod; anything else as strtod reads it.
double serverReal(const char* v, size_t n) {
  double d = 0;
  const auto [end, error] = std::from_chars(v, v + n, d);
  if (error == std::errc() && end == v + n) return d;
  return std::strtod(v, nullptr);
}

// Room in the result's text buffer for the texts of its rows, so that it seldom grows rather than
// copying itself at each doubling.
void reserveTexts(ResultData& r, PGresult* raw, const std::vector<unsigned>& types, int rows, int cols) {
  int texts[64];
  int count = 0;
  size_t bytes = 0;
  for (int c = 0; c < cols; ++c) {
    const unsigned t = types[static_cast<size_t>(c)];
    if (t == kInt2 || t == kInt4 || t == kInt8 || t == kBool || t == kFloat4 || t == kFloat8 || t == kNumeric) continue;
    if (t == kDate) bytes += 9 * static_cast<size_t>(rows);
    if (count == 64) return;  // so wide a result grows as it must
    texts[count++] = c;
  }
  // Measured on the first rows and taken for all with an eighth to spare: reserved room that is
  // never written takes no memory.
  constexpr int kSample = 64;
  const int sampled = std::min(rows, kSample);
  size_t sample = 0;
  for (int i = 0; i < sampled; ++i)
    for (int k = 0; k < count; ++k) sample += static_cast<size_t>(PQgetlength(raw, i, texts[k]));
  bytes += rows <= kSample ? sample : sample / kSample * static_cast<size_t>(rows) / 8 * 9;
  const size_t need = r.buffer.size() + bytes;
  if (need > r.buffer.capacity()) r.buffer.reserve(std::max(need, r.buffer.capacity() * 2));
}

// Every row of a result, each value converted by its column's type, appended to r.
void appendRows(ResultData& r, PGresult* raw, const std::vector<unsigned>& types, int cols) {
  const int rows = PQntuples(raw);
  reserveTexts(r, raw, types, rows, cols);
  for (int i = 0; i < rows; ++i) {
    for (int c = 0; c < cols; ++c) {
      // An empty value is NULL or an empty text.
      const size_t n = static_cast<size_t>(PQgetlength(raw, i, c));
      if (n == 0 && PQgetisnull(raw, i, c)) {
        r.appendNull();
        continue;
      }
      const char* v = PQgetvalue(raw, i, c);
      switch (types[static_cast<size_t>(c)]) {
        case kInt2:
        case kInt4:
        case kInt8:
          r.appendInteger(serverInteger(v, n));
          break;
        case kBool:
          r.appendInteger(v[0] == 't' ? 1 : 0);
          break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
          r.appendReal(serverReal(v, n));
          break;
        case kTimestamp:
          r.appendText(v, std::min<size_t>(n, 19));
          break;
        case kDate: {
          const std::string t = std::string(v, n) + " 00:00:00";
          r.appendText(t.data(), t.size());
          break;
        }
        case kBytea: {
          size_t len = 0;
          unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
          r.appendText(reinterpret_cast<const char*>(bytes), len, Cell::Blob);
          PQfreemem(bytes);
          break;
        }
        default:
          r.appendText(v, n);
      }
    }
  }
}

// A statement's parameters as libpq takes them: texts, blobs as binary.
struct WireParams {
  std::vector<std::string> texts;
  std::vector<const char*> values;
  std::vector<int> lengths, formats;
};

}  // namespace

// Runs a prepared statement with the values as its parameters; the caller frees the result.
// With inSavepoint (inside a transaction) the statement runs between SAVEPOINT
// quenlow_statement and its RELEASE, the three sent at once: the release runs only when the
// statement succeeded, and after a failure the savepoint is left for the caller to roll back to.
PGresult* PostgresEngine::execute(const Prepared& prep, const Values& params, bool inSavepoint) {
  WireParams w;
  w.texts.resize(params.size());
  w.values.assign(params.size(), nullptr);
  w.lengths.assign(params.size(), 0);
  w.formats.assign(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i) {
    const Value& v = params[i];
    if (v.isNull()) continue;
    if (v.isBlob()) {
      w.texts[i].assign(v.blob().bytes.begin(), v.blob().bytes.end());
      w.formats[i] = 1;
    } else if (v.isReal() && prep.types[i] == kFloat8) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", v.real());
      w.texts[i] = buf;
    } else {
      w.texts[i] = v.toText();
    }
    w.values[i] = w.texts[i].data();
    w.lengths[i] = static_cast<int>(w.texts[i].size());
  }
  const int n = static_cast<int>(params.size());
  const char* const* values = params.empty() ? nullptr : w.values.data();
  // The statement between its savepoint and the release, each a round trip of its own.
  auto apart = [&](const std::function<PGresult*()>& statement) {
    if (!inSavepoint) return statement();
    exec("SAVEPOINT quenlow_statement");
    PGresult* r = statement();
    if (ok(r)) {
      try {
        exec("RELEASE SAVEPOINT quenlow_statement");
      } catch (...) {
        PQclear(r);
        throw;
      }
    }
    return r;
  };
  // Rows one by one cannot share a pipeline.
  if (streaming_) return apart([&] { return executeInRows(prep.name, n, values, w.lengths.data(), w.formats.data()); });
  if (!inSavepoint || !PQenterPipelineMode(conn_))
    return apart([&] { return PQexecPrepared(conn_, prep.name.c_str(), n, values, w.lengths.data(), w.formats.data(), 0); });
  const bool sent =
      PQsendQueryParams(conn_, "SAVEPOINT quenlow_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
      PQsendQueryPrepared(conn_, prep.name.c_str(), n, values, w.lengths.data(), w.formats.data(), 0) &&
      PQsendQueryParams(conn_, "RELEASE SAVEPOINT quenlow_statement", 0, nullptr, nullptr, nullptr, nullptr, 0) &&
      PQpipelineSync(conn_);
  // One result per statement sent, in order, then the sync's.
  std::vector<PGresult*> results;
  bool synced = false;
  // Between two statements' results comes one null; more in a row mean the connection failed.
  for (int empty = 0; sent && !synced;) {
    PGresult* r = PQgetResult(conn_);
    if (!r) {
      if (++empty > 4 || PQstatus(conn_) == CONNECTION_BAD) break;
      continue;
    }
    empty = 0;
    if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) synced = true, PQclear(r);
    else results.push_back(r);
  }
  PQexitPipelineMode(conn_);
  auto clearAll = [&](size_t keep) {
    for (size_t i = 0; i < results.size(); ++i)
      if (i != keep) PQclear(results[i]);
  };
  auto message = [&](PGresult* r) {
    std::string m = r ? PQresultErrorMessage(r) : "";
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    if (m.rfind("ERROR:  ", 0) == 0) m = m.substr(8);
    return m.empty() ? std::string(PQerrorMessage(conn_)) : m;
  };
  if (!sent || !synced || results.size() != 3 || !ok(results[0])) {
    const std::string m = message(results.empty() ? nullptr : results[0]);
    clearAll(results.size());
    throw DatabaseError(m);
  }
  if (ok(results[1]) && !ok(results[2])) {
    const std::string m = message(results[2]);
    clearAll(results.size());
    throw DatabaseError(m);
  }
  clearAll(1);
  return results[1];
}

// A block read under way: the rows taken so far and what became of them.
struct PostgresEngine::Streaming {
  size_t blockRows = 1;
  const BlockSink* sink = nullptr;
  ResultData block;
  std::vector<unsigned> types;
  bool described = false;
  bool handed = false;             // a block was handed over
  std::exception_ptr sinkFailure;  // what the sink threw; the rest of the rows is passed over
  std::string failure;             // the server's error after blocks were handed over
};

// Sends the statement and takes its rows one by one (single-row mode) into blocks, handing each
// full block over; the rows are read to their end whatever happens, so that the connection stays
// usable. Returns the result that ends them (no rows, or the error) for run() to read.
PGresult* PostgresEngine::executeInRows(const std::string& name, int count, const char* const* values,
                                        const int* lengths, const int* formats) {
  Streaming& st = *streaming_;
  if (!PQsendQueryPrepared(conn_, name.c_str(), count, values, lengths, formats, 0))
    return PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
  PQsetSingleRowMode(conn_);
  PGresult* last = nullptr;
  while (PGresult* r = PQgetResult(conn_)) {
    if (PQresultStatus(r) != PGRES_SINGLE_TUPLE) {
      if (last) PQclear(last);
      last = r;
      continue;
    }
    Result row(r);
    if (st.sinkFailure) continue;
    const int cols = PQnfields(r);
    if (!st.described) {
      st.described = true;
      st.types.resize(static_cast<size_t>(cols));
      for (int c = 0; c < cols; ++c) {
        st.types[static_cast<size_t>(c)] = PQftype(r, c);
        st.block.addColumn(PQfname(r, c), kindOf(r, c));
      }
      st.block.cells.reserve(st.blockRows * static_cast<size_t>(cols));
    }
    appendRows(st.block, r, st.types, cols);
    if (static_cast<size_t>(st.block.rowCount()) < st.blockRows) continue;
    try {
      (*st.sink)(st.block);
    } catch (...) {
      st.sinkFailure = std::current_exception();
    }
    st.handed = true;
    st.block.cells.clear();
    st.block.buffer.clear();
  }
  if (!last) return PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
  if (!ok(last)) {
    // The rows before the error are no result.
    st.block.cells.clear();
    st.block.buffer.clear();
    if (st.handed) {
      // In the words run() would give it.
      try {
        failResult(last, std::string(), {});
      } catch (const DatabaseError& e) {
        st.failure = e.what();
      }
    }
  }
  return last;
}

void PostgresEngine::runInBlocks(const std::string& nativeSql, const Values& params, int blockRows,
                                 const BlockSink& sink) {
  // Only a select streams: a statement that changes rows hands back what run() reads of it.
  if (!conn_ || !(startsWithWord(nativeSql, "SELECT") || startsWithWord(nativeSql, "WITH"))) {
    Engine::runInBlocks(nativeSql, params, blockRows, sink);
    return;
  }
  Streaming st;
  st.blockRows = static_cast<size_t>(std::max(1, blockRows));
  st.sink = &sink;
  streaming_ = &st;
  ResultPtr end;
  try {
    end = run(nativeSql, params);
  } catch (...) {
    streaming_ = nullptr;
    throw;
  }
  streaming_ = nullptr;
  if (st.sinkFailure) std::rethrow_exception(st.sinkFailure);
  // An error after rows were handed over is never an empty result.
  if (!st.failure.empty()) throw DatabaseError(st.failure);
  if (st.block.rowCount() > 0) {
    sink(st.block);
  } else if (!st.handed) {
    ResultData whole(*end);  // no row came one by one: the columns, or the rows of one result
    sink(whole);
  }
}

// Drops a kept statement, on the server and here.
void PostgresEngine::forget(const std::string& key) {
  auto it = cache_.find(key);
  if (it == cache_.end()) return;
  const std::string name = it->second->name;
  lru_.erase(it->second);
  cache_.erase(it);
  exec("DEALLOCATE " + name);
}

ResultPtr PostgresEngine::run(const std::string& nativeSql, const Values& params) {
  if (!conn_) throw DatabaseError("The database is not open");
  std::string rewritten;
  if (auto seen = checked_.find(nativeSql); seen != checked_.end()) {
    rewritten = seen->second;
  } else if (!schemaChanges_) {
    refuseSchemaChange(nativeSql, rewritten);
    if (checked_.size() >= 4000) checked_.clear();
    checked_.emplace(nativeSql, rewritten);
  }
  const std::string& native = rewritten.empty() ? nativeSql : rewritten;
  const bool createTable = startsWithWord(native, "CREATE") &&
                           (startsWithWord(native.substr(6), "TABLE") || startsWithWord(native.substr(6), "TEMP"));
  const std::string& sql = createTable ? serverTypes(native) : native;
  // The identity and row count the statement may read, on the connection.
  if (!identityKnown_ && sql.find("quenlow.identity") != std::string::npos) {
    exec("SELECT set_config('quenlow.identity', '" + std::to_string(lastId_) + "', false)");
    identityKnown_ = true;
  }
  if (!changesKnown_ && sql.find("quenlow.rowcount") != std::string::npos) {
    exec("SELECT set_config('quenlow.rowcount', '" + std::to_string(lastChanges_) + "', false)");
    changesKnown_ = true;
  }
  // Inside a transaction a failed statement is undone alone, and the transaction stays usable:
  // it runs in a savepoint of its own, taken before the statement is prepared when it is new,
  // else sent with it.
  const bool tx = inTransaction();
  bool open = false;  // the savepoint was taken apart
  auto undo = [&] {
    if (tx) exec("ROLLBACK TO SAVEPOINT quenlow_statement; RELEASE SAVEPOINT quenlow_statement");
  };
  Prepared* prep = nullptr;
  PGresult* raw = nullptr;
  // A table dropped and made again with other columns leaves a kept plan that the server
  // refuses to run; that plan is dropped and the statement prepared and run once more.
  for (int round = 0;; ++round) {
    open = false;
    try {
      prep = &prepared(sql, params, [&] {
        if (tx) exec("SAVEPOINT quenlow_statement"), open = true;
      });
    } catch (...) {
      if (open) undo();
      throw;
    }
    raw = execute(*prep, params, tx && !open);
    if (round > 0 || ok(raw) || sqlState(raw) != "0A000" ||
        field(raw, PG_DIAG_MESSAGE_PRIMARY).find("cached plan") == std::string::npos)
      break;
    PQclear(raw);
    raw = nullptr;
    undo();
    forget(prep->key);
  }
  Result res(raw);
  if (!ok(raw)) {
    const std::string state = sqlState(raw);
    // A text that is no number, compared with a column of numbers, matches no row (as in a
    // database file) rather than failing the select.
    if (prep->readOnly && state == "22P02") {
      undo();
      Result d(PQdescribePrepared(conn_, prep->name.c_str()));
      auto empty = std::make_shared<ResultData>();
      for (int c = 0; ok(d.r) && c < PQnfields(d.r); ++c) empty->addColumn(PQfname(d.r, c), kindOf(d.r, c));
      return empty;
    }
    try {
      failResult(raw, sql, params);
    } catch (...) {
      try {
        undo();
      } catch (const DatabaseError&) {
      }
      throw;
    }
  }
  if (open) exec("RELEASE SAVEPOINT quenlow_statement");
  if (createTable) identities_.clear();  // read again at the next insert
  auto r = std::make_shared<ResultData>();
  const int rows = PQntuples(raw);
  const char* changed = PQcmdTuples(raw);
  const int64_t affected = changed && *changed ? std::atoll(changed) : 0;
  if (!prep->readOnly) {
    r->rowsAffected = affected;
    lastChanges_ = affected;
    changesKnown_ = false;
  }
  if (!prep->identityColumn.empty()) {
    const int at = prep->identityAfterOutput ? PQnfields(raw) - 1 : 0;
    if (rows > 0) {
      lastId_ = std::atoll(PQgetvalue(raw, rows - 1, at));
      identityKnown_ = false;
    }
    if (!prep->identityAfterOutput) return r;
  }
  const int cols = PQnfields(raw) - (prep->identityAfterOutput ? 1 : 0);
  std::vector<unsigned> types(static_cast<size_t>(cols));
  for (int c = 0; c < cols; ++c) {
    types[static_cast<size_t>(c)] = PQftype(raw, c);
    r->addColumn(PQfname(raw, c), kindOf(raw, c));
  }
  r->cells.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols));
  appendRows(*r, raw, types, cols);
  return r;
}

std::vector<std::string> PostgresEngine::tableNames() {
  std::vector<std::string> names;
  auto r = run("SELECT CAST(c.relname AS text) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
               "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') ORDER BY 1",
               {});
  for (int i = 0; i < r->rowCount(); ++i) names.emplace_back(r->textOf(r->cell(i, 0)));
  return names;
}

std::vector<std::string> PostgresEngine::columnNames(const std::string& table) {
  std::vector<std::string> names;
  auto r = run("SELECT CAST(a.attname AS text) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n "
               "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND lower(c.relname) = lower($1) AND a.attnum > 0 "
               "AND NOT a.attisdropped ORDER BY a.attnum",
               {Value(table)});
  for (int i = 0; i < r->rowCount(); ++i) names.emplace_back(r->textOf(r->cell(i, 0)));
  return names;
}

// The declared types in T-SQL's words, as the schema wrote them.
std::vector<SchemaColumnType> PostgresEngine::schemaColumns() {
  std::vector<SchemaColumnType> out;
  auto r = run("SELECT CAST(c.relname AS text), CAST(a.attname AS text), format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
               "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
               "current_schema() AND c.relkind IN ('r', 'p', 'v') AND a.attnum > 0 AND NOT a.attisdropped",
               {});
  std::vector<std::string> names;
  for (int i = 0; i < r->rowCount(); ++i) {
    const std::string table(r->textOf(r->cell(i, 0))), column(r->textOf(r->cell(i, 1))), type(r->textOf(r->cell(i, 2)));
    std::string declared = "VARCHAR";
    if (type == "integer") declared = "INT";
    else if (type == "bigint") declared = "BIGINT";
    else if (type == "smallint" || type == "boolean") declared = "BIT";
    else if (type == "numeric(19,4)") declared = "MONEY";
    else if (type.rfind("numeric", 0) == 0) declared = "DECIMAL" + type.substr(7);
    else if (type == "double precision") declared = "FLOAT";
    else if (type == "real") declared = "REAL";
    else if (type.rfind("timestamp", 0) == 0 || type == "date") declared = "DATETIME";
    else if (type == "bytea") declared = "VARBINARY";
    out.push_back({table, column, declared});
    names.push_back(table);
    names.push_back(column);
  }
  dialect_.setNames(names);
  identities_.clear();
  loadIdentities();
  return out;
}

void PostgresEngine::advanceIdentities() {
  loadIdentities();
  for (const auto& [table, column] : identities_) {
    const std::string t = dialect_.quoteIdentifier(table), c = quoted(column);
    exec("SELECT setval(pg_get_serial_sequence(" + quoteLiteral(t) + ", " + quoteLiteral(column) + "), coalesce(max(" + c +
         "), 0) + 1, false) FROM " + t);
  }
}

}  // namespace db
