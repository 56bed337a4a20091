/*
 * Spells T-SQL constructs in SQLite's SQL and runs statements on one SQLite handle. run() and
 * runInBlocks() take a kept statement from prepared(), bind the values, step it and gather the
 * rows in a ResultData, while transaction control steps statements from the same cache. A step
 * that fails while rows are read goes to failStatement(), which puts constraint failures in SQL
 * Server's words. open() has to come before any statement; it also registers the functions for
 * T-SQL on the handle. close() finalizes the kept statements before it lets the handle go.
 */
#include "database/sqliteengine.h"

#include <sqlite3.h>

#include <algorithm>

#include "database/databaseerror.h"
#include "database/postgresengine.h"
#include "database/tsqltokenizer.h"
#include "database/tsqltranslator.h"

namespace db {

// ---------------------------------------------------------------------------------------------
// Dialect

std::string SqliteDialect::quoteIdentifier(std::string_view name) const {
  // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

// A T-SQL name that is a word of SQLite's grammar (nothing, action, plan, query ...) is quoted;
// the few such words that T-SQL statements use as syntax stay bare.
std::string SqliteDialect::identifier(std::string_view bare) const {
  if (!bare.empty() && bare[0] == '#') return quoteIdentifier(bare);  // a temporary table
  // Zero means that the name is no keyword of the linked SQLite, in any letter case, and can stand
  // bare.
  if (!sqlite3_keyword_check(bare.data(), static_cast<int>(bare.size()))) return std::string(bare);
  // Quoted, these words would turn into column names and lose their part in the statement: ROWS in
  // a window frame or NULLS before LAST, for instance.
  static const char* const syntax[] = {"ROW", "ROWS", "RANGE", "UNBOUNDED", "PRECEDING", "FOLLOWING", "CURRENT",
                                       "FIRST", "LAST", "NULLS", "TRANSACTION", "ISNULL", "NOTNULL", "GLOB", "REGEXP",
                                       "MATCH", "TEMP", "TEMPORARY", "RECURSIVE", "MATERIALIZED", "GROUPS", "EXCLUDE",
                                       "OTHERS", "FILTER", "WINDOW", "DO"};
  const std::string upper = asciiUpper(bare);
  for (const char* w : syntax)
    if (upper == w) return std::string(bare);
  return quoteIdentifier(bare);
}

// Numbered parameters may stand in any order and be used more than once. writtenValue() relies on
// this spelling, a question mark followed directly by its number, to find the value again.
std::string SqliteDialect::parameter(int n) const { return "?" + std::to_string(n); }

std::string SqliteDialect::limit(const std::string& count) const { return " LIMIT " + count; }

std::string SqliteDialect::function(const std::string& name, const std::vector<std::string>& a) const {
  // Joins the translated arguments behind the function's name: "tsql_left" with x and 3 gives
  // tsql_left(x, 3).
  auto call = [&](const char* f) {
    std::string r = std::string(f) + "(";
    for (size_t i = 0; i < a.size(); ++i) r += (i ? ", " : "") + a[i];
    return r + ")";
  };
  // Checks the number of arguments before a spelling is built. The returns below use it on the
  // left of a comma operator, so it throws before call() runs or a[0] is read.
  auto need = [&](size_t lo, size_t hi) {
    if (a.size() < lo || a.size() > hi) throw DatabaseError("Wrong number of arguments to " + name);
  };
  if (name == "GETDATE" || name == "SYSDATETIME" || name == "GETUTCDATE") {
    need(0, 0);
    return name == "GETUTCDATE" ? "tsql_getutcdate()" : "tsql_getdate()";
  }
  if (name == "DATEADD") return need(3, 3), call("tsql_dateadd");
  if (name == "DATEDIFF" || name == "DATEDIFF_BIG") return need(3, 3), call("tsql_datediff");
  if (name == "DATEPART") return need(2, 2), call("tsql_datepart");
  if (name == "DATENAME") return need(2, 2), call("tsql_datename");
  if (name == "ISNULL") return need(2, 2), call("ifnull");
  if (name == "LEN") return need(1, 1), call("tsql_len");
  if (name == "DATALENGTH") return need(1, 1), "length(CAST(" + a[0] + " AS BLOB))";
  if (name == "CHARINDEX") return need(2, 3), call("tsql_charindex");
  if (name == "SUBSTRING") return need(3, 3), call("substr");
  if (name == "LEFT") return need(2, 2), call("tsql_left");
  if (name == "RIGHT") return need(2, 2), call("tsql_right");
  if (name == "SCHEMA_NAME") return need(0, 1), call("tsql_schema_name");
  if (name == "SCOPE_IDENTITY" || name == "IDENT_CURRENT") return "last_insert_rowid()";
  if (name == "NEWID") return need(0, 0), "tsql_newid()";
  if (name == "ISNUMERIC") return need(1, 1), call("tsql_isnumeric");
  if (name == "CEILING") return need(1, 1), call("tsql_ceiling");
  if (name == "FLOOR") return need(1, 1), call("tsql_floor");
  if (name == "SPACE") return need(1, 1), call("tsql_space");
  if (name == "REPLICATE") return need(2, 2), call("tsql_replicate");
  if (name == "STRING_AGG") return need(2, 2), call("group_concat");
  if (name == "@@ROWCOUNT") return "changes()";
  // A list of numbers as rows of one column value (T-SQL's STRING_SPLIT on id lists).
  if (name == "STRING_SPLIT")
    return need(2, 2), "(SELECT value FROM json_each('[' || replace(" + a[0] + ", " + a[1] + ", ',') || ']'))";
  if (name == "CONCAT") {
    // In T-SQL's CONCAT a NULL counts as an empty text, while || with a NULL gives NULL; so each
    // argument is wrapped: (ifnull(a, '') || ifnull(b, '')).
    std::string r = "(";
    for (size_t i = 0; i < a.size(); ++i) r += (i ? " || " : "") + std::string("ifnull(") + a[i] + ", '')";
    return r + ")";
  }
  return {};
}


std::string SqliteDialect::castToDate(const std::string& expr) const { return "tsql_date(" + expr + ")"; }

std::string SqliteDialect::castToDecimal(const std::string& expr, const std::string& scale) const {
  return "round(CAST(" + expr + " AS REAL), " + scale + ")";
}

std::string SqliteDialect::add(const std::string& a, const std::string& b) const { return "tsql_add(" + a + ", " + b + ")"; }
std::string SqliteDialect::subtract(const std::string& a, const std::string& b) const { return "tsql_sub(" + a + ", " + b + ")"; }
// Money totals accumulate whole ten-thousandths (registered aggregates); MIN and MAX pick a
// stored value, rounded as money reads.
std::string SqliteDialect::moneyAggregate(const std::string& name, const std::string& arg) const {
  if (name == "SUM") return "tsql_money_sum(" + arg + ")";
  if (name == "AVG") return "tsql_money_avg(" + arg + ")";
  // MIN of x becomes tsql_money(min(x)): the rounding is applied once, to the value picked, not to
  // each row.
  return "tsql_money(" + asciiLower(name) + "(" + arg + "))";
}

std::string SqliteDialect::textCollation(const std::string& expr) const {
  return expr + " COLLATE " + kTextCollation;
}

std::string SqliteDialect::concat(const std::string& a, const std::string& b) const { return "(" + a + " || " + b + ")"; }
std::string SqliteDialect::lastIdentity() const { return "last_insert_rowid()"; }

std::string SqliteDialect::catalogueView(const std::string& n) const {
  // Names beginning with sqlite_ belong to SQLite's own tables and are left out. In the views
  // below object_id is the rowid in sqlite_master, so SYS.COLUMNS joins to SYS.TABLES on it, and
  // NOCASE lets names be compared without regard to ASCII letter case.
  static const std::string user = "type = 'table' AND substr(name, 1, 7) <> 'sqlite_'";
  if (n == "SYS.TABLES")
    return "(SELECT rowid AS object_id, name COLLATE NOCASE AS name, 1 AS schema_id, 'U' AS type FROM sqlite_master WHERE " +
           user + ")";
  if (n == "SYS.VIEWS")
    return "(SELECT rowid AS object_id, name COLLATE NOCASE AS name, 1 AS schema_id, 'V' AS type FROM sqlite_master WHERE type = 'view')";
  if (n == "SYS.OBJECTS")
    return "(SELECT rowid AS object_id, name COLLATE NOCASE AS name, 1 AS schema_id, CASE type WHEN 'view' THEN 'V' ELSE 'U' END AS type "
           "FROM sqlite_master WHERE (" + user + ") OR type = 'view')";
  if (n == "SYS.COLUMNS")
    return "(SELECT m.rowid AS object_id, p.name COLLATE NOCASE AS name, p.cid + 1 AS column_id FROM sqlite_master m, "
           "pragma_table_info(m.name) p WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_')";
  if (n == "INFORMATION_SCHEMA.TABLES")
    return "(SELECT 'dbo' AS TABLE_SCHEMA, name COLLATE NOCASE AS TABLE_NAME, CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END "
           "AS TABLE_TYPE FROM sqlite_master WHERE (" + user + ") OR type = 'view')";
  if (n == "INFORMATION_SCHEMA.COLUMNS")
    return "(SELECT 'dbo' AS TABLE_SCHEMA, m.name COLLATE NOCASE AS TABLE_NAME, p.name COLLATE NOCASE AS COLUMN_NAME, p.cid + 1 AS "
           "ORDINAL_POSITION FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' AND substr(m.name, 1, 7) <> 'sqlite_')";
  // An empty text tells the caller that the name is not one of these views.
  return {};
}

std::string SqliteDialect::rowIdentity(const std::string& t) const { return t + ".rowid"; }
// One column and no rows: x IN (...) is then false and x NOT IN (...) true, even where x is NULL.
std::string SqliteDialect::emptyList() const { return "SELECT NULL WHERE 0"; }
// Date-times are stored as texts in that form.
std::string SqliteDialect::dateLiteral(const std::string& stored) const { return quoteLiteral(stored); }

// The handle's like() is replaced by one with T-SQL's meaning, so LIKE keeps its spelling.
std::string SqliteDialect::like(const std::string& text, const std::string& pattern, const std::string& escape,
                                bool negated, bool /*fixedPattern*/) const {
  return text + (negated ? " NOT LIKE " : " LIKE ") + pattern + (escape.empty() ? std::string() : " ESCAPE " + escape);
}

// ---------------------------------------------------------------------------------------------
// Engine

SqliteEngine::SqliteEngine() = default;

SqliteEngine::~SqliteEngine() { close(); }

void SqliteEngine::fail(const std::string& context) const {
  // The message is copied before anything else touches the handle. A denial from authorize() comes
  // first, as refusal_ then holds the full sentence and SQLite's own text says less. The prefix
  // "no such table: " is 15 characters long, so what follows it is the table's name; other
  // messages get the context in front when there is one.
  std::string msg = db_ ? sqlite3_errmsg(db_) : "database is not open";
  if (db_ && sqlite3_errcode(db_) == SQLITE_AUTH && !refusal_.empty()) throw DatabaseError(refusal_);
  // A table that is not there, in SQL Server's words.
  if (msg.rfind("no such table: ", 0) == 0) throw DatabaseError("Invalid object name '" + msg.substr(15) + "'.");
  throw DatabaseError(context.empty() ? msg : context + ": " + msg);
}

void SqliteEngine::open(const ConnectionParams& p) {
  // An engine can be opened again: the earlier handle and its kept statements go first, even if
  // the new opening then fails.
  close();
  if (p.database.empty()) throw DatabaseError("No database file named");
  // The database is a file named by its absolute path, never one relative to where the program
  // happens to run.
  if (p.database[0] != '/') throw DatabaseError("not an absolute path: " + p.database);
  // Without the create flag a missing file is an error and no empty database is made. NOMUTEX
  // leaves out SQLite's own locking of the handle, so two threads must not use this engine at the
  // same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (p.create) flags |= SQLITE_OPEN_CREATE;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(p.database.c_str(), &h, flags, nullptr) != SQLITE_OK) {
    // SQLite usually gives a handle even when opening fails; it carries the message and still has
    // to be closed. It is null only when there was no memory for it, and closing null does
    // nothing.
    std::string msg = h ? sqlite3_errmsg(h) : "out of memory";
    sqlite3_close(h);
    throw DatabaseError("Cannot open " + p.database + ": " + msg);
  }
  // The member is set before the set-up below because runScript() works on db_. From here on a
  // failure has to go through close().
  db_ = h;
  // SQLite has no logins: the login and password settings are accepted and not used.
  sqlite3_busy_timeout(db_, p.busyTimeoutMs);
  sqlite3_extended_result_codes(db_, 1);
  // Foreign keys are switched on per connection, not stored in the file, so this runs at each
  // opening, outside a transaction, where the setting takes effect.
  try {
    // WAL with every commit synced (FULL): a sale, a payment or a claim confirmed to the operator
    // survives a power cut, not only a program that is killed.
    runScript("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    // Reading the schema proves the file is a database.
    runScript("SELECT count(*) FROM sqlite_master;");
  } catch (...) {
    // Leaves db_ null again, so that later calls report a database that is not open instead of
    // using one half set up.
    close();
    throw;
  }
  registerTsqlFunctions(db_);
  reorderTextIndexes();
  const size_t slash = p.database.find_last_of('/');
  // The name shown in error messages is the file's name without its folder and last extension:
  // "/data/shop.db" gives "shop" and "/data/shop.v2.db" gives "shop.v2". A dot in first place is
  // kept, so ".shop" does not become empty.
  databaseName_ = p.database.substr(slash == std::string::npos ? 0 : slash + 1);
  if (const size_t dot = databaseName_.find_last_of('.'); dot != std::string::npos && dot > 0) databaseName_.resize(dot);
  // Set last, after the engine's own set-up work. SQLite keeps the pointer to this object, so the
  // object must stay at its address while the handle is open.
  if (!p.schemaChanges) sqlite3_set_authorizer(db_, &SqliteEngine::authorize, this);
}

// A file made before the text collation sorted accented letters beside their base letters
// keeps its text indexes in the old order; they are rebuilt once (equal texts stay equal, so
// no unique key changes). A file that cannot be written now is rebuilt at a later opening.
void SqliteEngine::reorderTextIndexes() {
  // user_version is a number in the file's header that SQLite leaves to the application; here it
  // tells which text order the indexes were built with.
  auto version = run("PRAGMA user_version", {});
  if (version->rowCount() == 0 || version->cell(0, 0).i >= kTextOrderVersion) return;
  auto tables = run("SELECT count(*) FROM sqlite_master WHERE type = 'table'", {});
  if (tables->cell(0, 0).i == 0) return;  // a new file: the creation code sets the version
  try {
    // The version is written in the same transaction as the rebuilt indexes: either both reach the
    // file or neither does, and a rebuild cut short is tried again at the next opening.
    runScript(std::string("BEGIN IMMEDIATE; REINDEX ") + kTextCollation + "; REINDEX " + kBlankKeepingTextCollation +
              "; PRAGMA user_version = " + std::to_string(kTextOrderVersion) + "; COMMIT;");
  } catch (const DatabaseError&) {
    // The script may stop before or after its BEGIN took effect. Autocommit being off means that a
    // transaction is still open, and it must be ended before the engine is used. The error itself
    // is dropped, since the database opens with its old index order.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

namespace {

// The value a write gave a column, as text, when the statement names it plainly:
// INSERT INTO t (a, b) VALUES (x, y) or UPDATE t SET a = x; x a literal or a parameter.
bool writtenValue(const std::string& sql, const Values& params, std::string_view column, std::string& out) {
  // Works on the tokens of the SQL that was run and answers false whenever the value cannot be
  // read plainly, so that the caller can word its message without it. Text that cannot be
  // tokenized counts as such a case.
  Tokens t;
  try {
    t = tokenize(sql);
  } catch (const DatabaseError&) {
    return false;
  }
  // Reads the value that starts at token i: a literal's text, or the parameter whose number
  // follows the question mark without a blank. Parameters count from 1, so ?2 is params[1]; a
  // number outside the list or a NULL gives no value.
  auto valueAt = [&](size_t i) {
    if (t[i].kind == Token::String || t[i].kind == Token::Number) {
      out = t[i].text;
      return true;
    }
    if (t[i].kind == Token::Param && t[i + 1].kind == Token::Number && !t[i + 1].spaceBefore) {
      const size_t n = static_cast<size_t>(std::stoul(t[i + 1].text));
      if (n == 0 || n > params.size() || params[n - 1].isNull()) return false;
      out = params[n - 1].toText();
      return true;
    }
    return false;
  };
  auto named = [&](size_t i) { return (t[i].kind == Token::Name || t[i].kind == Token::Word) && iequals(t[i].text, column); };
  if (t[0].is("INSERT")) {
    size_t i = 1;
    while (t[i].kind != Token::End && !t[i].sym("(")) ++i;
    // Positions of the tokens inside the first parentheses, the column list. Without such a list
    // the first parenthesis is that of VALUES itself, and the test for VALUES after the closing
    // one then ends the search.
    std::vector<size_t> cols;
    for (++i; t[i].kind != Token::End && !t[i].sym(")"); ++i)
      if (!t[i].sym(",")) cols.push_back(i);
    if (!t[i + 1].is("VALUES") || !t[i + 2].sym("(")) return false;
    // v walks over the values in step with the columns. For INSERT INTO t (a, b) VALUES (f(1, 2),
    // ?1) and column b, the whole of f(1, 2) is passed over as the value of a, and v then stands
    // at ?1.
    size_t v = i + 3;
    for (size_t c = 0; c < cols.size(); ++c) {
      // A plain value is one token (a literal) or two (a question mark and its number), so a comma
      // or closing parenthesis must come one or two tokens later. A longer expression is not
      // reported as a value.
      if (named(cols[c])) return (t[v + 1].sym(",") || t[v + 1].sym(")") || t[v + 2].sym(",") || t[v + 2].sym(")")) && valueAt(v);
      int depth = 0;  // past this value
      // Commas inside parentheses belong to the value being passed. A closing parenthesis at depth
      // 0 ends the row before the column was reached.
      while (t[v].kind != Token::End && !(depth == 0 && t[v].sym(","))) {
        if (t[v].sym("(")) ++depth;
        else if (t[v].sym(")") && --depth < 0) return false;
        ++v;
      }
      ++v;
    }
    return false;
  }
  if (t[0].is("UPDATE")) {
    // The search stops at WHERE, so that a column merely compared there is not taken for one being
    // set.
    for (size_t i = 1; t[i].kind != Token::End && !t[i].is("WHERE"); ++i)
      if (named(i) && t[i + 1].sym("=") && (t[i - 1].is("SET") || t[i - 1].sym(","))) return valueAt(i + 2);
  }
  return false;
}

}  // namespace

// A refused write in SQL Server's words where the refusal names what it was: a text given to
// a column of numbers, a unique key already held, a row still referred to.
void SqliteEngine::failStatement(const std::string& sql, const Values& params) const {
  // Code and message are read first, because the look-ups further down prepare statements on the
  // same handle and would replace its last error.
  const int code = sqlite3_extended_errcode(db_);
  const std::string message = sqlite3_errmsg(db_);
  // Only the leading words are needed, so a long statement is cut at 200 characters. The cut may
  // fall inside a literal and make the tokenizer throw; four blank tokens then keep head[0] to
  // head[2] valid and match no keyword.
  const Tokens head = [&] {
    try {
      return tokenize(sql.substr(0, 200));
    } catch (const DatabaseError&) {
      return Tokens(4);
    }
  }();
  if (code == SQLITE_CONSTRAINT_CHECK) {
    // CHECK constraint failed: typeof("col") IN (...) / "col" IN (0, 1)
    const size_t open = message.find('"');
    // The column is the first quoted name in the message: typeof("price") IN (...) gives price.
    const size_t close = open == std::string::npos ? open : message.find('"', open + 1);
    std::string value;
    if (close != std::string::npos && writtenValue(sql, params, message.substr(open + 1, close - open - 1), value)) {
      char* end = nullptr;
      std::strtod(value.c_str(), &end);
      // The value is a number only if strtod reads it to its end: "12.5" is one, "12a" stops at
      // the a. A number that broke the check did so for another reason and keeps SQLite's own
      // message at the end of this method.
      const bool isNumber = !value.empty() && end && *end == '\0';
      if (!isNumber) {
        // The target type is told from the check's text: one that admits 'real' is reported as
        // money, one with IN (0, 1) as bit, and the rest as int.
        if (message.find("'real'") != std::string::npos)
          throw DatabaseError("Cannot convert a char value to money. The char value has incorrect syntax.");
        const char* type = message.find("IN (0, 1)") != std::string::npos ? "bit" : "int";
        throw DatabaseError("Conversion failed when converting the varchar value '" + value + "' to data type " + type + ".");
      }
    }
  }
  if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) {
    // UNIQUE constraint failed: table.a, table.b
    const size_t colon = message.find(": ");
    const std::string list = colon == std::string::npos ? std::string() : message.substr(colon + 2);
    std::vector<std::string> columns;
    std::string table;
    // Takes the list apart at each comma and blank: "t.a, t.b" gives table t and the columns a and
    // b. After the last item the position lies beyond the end of the list, which ends the loop.
    for (size_t at = 0; at < list.size();) {
      const size_t comma = std::min(list.find(", ", at), list.size());
      const std::string item = list.substr(at, comma - at);
      const size_t dot = item.find('.');
      table = item.substr(0, dot);
      columns.push_back(dot == std::string::npos ? item : item.substr(dot + 1));
      at = comma + 2;
    }
    if (!table.empty()) {
      std::string index, values;
      bool known = true;
      for (const std::string& c : columns) {
        std::string v;
        // Once one column's value cannot be read, known stays false and the message leaves out the
        // sentence with the key's values rather than show part of them.
        known = known && writtenValue(sql, params, c, v);
        values += (values.empty() ? "" : ", ") + v;
      }
      // The columns joined as group_concat joins them in the query below, so the two lists can be
      // compared as texts.
      std::string wanted;
      for (const std::string& c : columns) wanted += (wanted.empty() ? "" : ", ") + c;
      // The index: a named unique index of exactly these columns, else the key's own name.
      sqlite3_stmt* st = nullptr;
      const std::string q = "SELECT il.name, group_concat(ii.name, ', ') FROM pragma_index_list(?1) il, "
                            "pragma_index_info(il.name) ii WHERE il.\"unique\" GROUP BY il.name";
      if (sqlite3_prepare_v2(db_, q.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
          const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          const char* cols = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          // Indexes that SQLite made itself for a key have names beginning with sqlite_, which
          // would tell the user nothing; they are passed over and a name is composed below.
          if (cols && iequals(cols, wanted) && name.rfind("sqlite_", 0) != 0) index = name;
        }
        sqlite3_finalize(st);
      }
      if (index.empty()) {
        // For columns a and b of table t this gives UQ_t_a_b, or PK_t_a_b when the primary key was
        // hit.
        index = (code == SQLITE_CONSTRAINT_PRIMARYKEY ? "PK_" : "UQ_") + table;
        for (const std::string& c : columns) index += "_" + c;
      }
      throw DatabaseError("Cannot insert duplicate key row in object 'dbo." + table + "' with unique index '" + index +
                          "'." + (known ? " The duplicate key value is (" + values + ")." : std::string()));
    }
  }
  if (code == SQLITE_CONSTRAINT_FOREIGNKEY) {
    if (head[0].is("DELETE")) {
      // The table the rows were deleted from, and the one table that refers to it, if one.
      const std::string parent = head[1].is("FROM") ? head[2].text : head[1].text;
      std::string child, column;
      int children = 0;
      sqlite3_stmt* st = nullptr;
      // The foreign key list has one row per column of a key, and the name is compared without
      // letter case because a reference may spell the table differently from the DELETE.
      const char* q = "SELECT m.name, f.\"from\" FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                      "WHERE m.type = 'table' AND f.\"table\" = ?1 COLLATE NOCASE";
      if (sqlite3_prepare_v2(db_, q, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, parent.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
          child = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
          column = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          ++children;
        }
        sqlite3_finalize(st);
      }
      // Exactly one row means one reference of one column, which can be named for certain. With
      // several references, or one of several columns, the general message names just the table
      // deleted from.
      if (children == 1)
        throw DatabaseError("The DELETE statement conflicted with the REFERENCE constraint \"" + child + "_" + column +
                            "\". The conflict occurred in database \"" + databaseName_ + "\", table \"dbo." + child +
                            "\", column '" + column + "'.");
      throw DatabaseError("The DELETE statement conflicted with the REFERENCE constraint. The conflict occurred in "
                          "database \"" + databaseName_ + "\", table \"dbo." + parent + "\".");
    }
    const std::string verb = head[0].is("UPDATE") ? "UPDATE" : "INSERT";
    throw DatabaseError("The " + verb + " statement conflicted with the FOREIGN KEY constraint. The conflict occurred in "
                        "database \"" + databaseName_ + "\".");
  }
  // Errors not reworded above keep SQLite's text, so this method throws on every path and its
  // callers need no code after it.
  throw DatabaseError(message);
}

// Refuses changes to the permanent schema in the words SQL Server uses for a login without
// the right; temporary tables, their indexes and triggers pass.
int SqliteEngine::authorize(void* self, int action, const char* a, const char* b, const char*, const char*) {
  // SQLite calls this while it compiles a statement, with the engine that open() passed as self.
  // SQLITE_DENY makes the compilation fail with SQLITE_AUTH; the sentence left in refusal_ is then
  // what fail() throws. The three helpers below each write that sentence and return the denial.
  auto* engine = static_cast<SqliteEngine*>(self);
  const std::string name = a ? a : "";
  auto cannot = [&](const char* verb, const char* what, const std::string& object) {
    engine->refusal_ = std::string("Cannot ") + verb + " the " + what + " '" + object +
                       "', because it does not exist or you do not have permission.";
    return SQLITE_DENY;
  };
  auto denied = [&](const char* statement) {
    engine->refusal_ = std::string(statement) + " permission denied in database '" + engine->databaseName_ + "'.";
    return SQLITE_DENY;
  };
  auto noObject = [&](const std::string& object) {
    engine->refusal_ = "Cannot find the object \"" + object + "\" because it does not exist or you do not have permissions.";
    return SQLITE_DENY;
  };
  switch (action) {
    case SQLITE_CREATE_TABLE:
      return denied("CREATE TABLE");
    case SQLITE_CREATE_VIEW:
      return denied("CREATE VIEW");
    case SQLITE_CREATE_INDEX:   // a: the index, b: its table
    case SQLITE_CREATE_TRIGGER:  // a: the trigger, b: its table
      return noObject(b ? b : name);
    case SQLITE_CREATE_VTABLE:
      return denied("CREATE TABLE");
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_VTABLE:
      return cannot("drop", "table", name);
    case SQLITE_DROP_VIEW:
      return cannot("drop", "view", name);
    case SQLITE_DROP_INDEX:
      return cannot("drop", "index", name);
    case SQLITE_DROP_TRIGGER:
      return cannot("drop", "trigger", name);
    case SQLITE_ALTER_TABLE:  // a: the database, b: the table
      return cannot("alter", "table", b ? b : name);
    case SQLITE_PRAGMA:
      if (iequals(name, "writable_schema")) return denied("ALTER");
      return SQLITE_OK;
    // Creating or dropping a temporary table, view, index or trigger has action codes of its own
    // and so passes here, as reading and writing rows do.
    default:
      return SQLITE_OK;
  }
}

void SqliteEngine::clearCache() {
  // cache_ holds iterators into lru_, so the two are emptied together. References handed out by
  // prepared() are no longer valid after this.
  for (auto& p : lru_) sqlite3_finalize(p.stmt);
  lru_.clear();
  cache_.clear();
}

void SqliteEngine::close() {
  // Calling it on a closed engine does nothing, which lets open() and the destructor call it
  // without a check.
  if (!db_) return;
  // The statements go first: sqlite3_close_v2 would otherwise keep the connection alive in the
  // background until the last of them is finalized.
  clearCache();
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

SqliteEngine::Prepared& SqliteEngine::prepared(const std::string& sql) {
  // Statements are kept by their exact text, the most recently used at the front of lru_. The
  // reference returned holds until the entry is pushed out by newer ones or the cache is cleared.
  auto it = cache_.find(sql);
  if (it != cache_.end()) {
    // Splicing moves the entry without copying it, so the iterator stored in cache_ stays valid.
    lru_.splice(lru_.begin(), lru_, it->second);
    return *it->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail) !=
      SQLITE_OK)
    fail("");
  // Text of blanks or comments alone compiles without an error but gives no statement.
  if (!stmt) throw DatabaseError("Empty SQL statement");
  // SQLite compiles the first statement and points tail at the rest. Blanks and semicolons may
  // follow; anything else is refused, as it would otherwise be dropped silently.
  for (const char* p = tail; p && *p; ++p) {
    if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') {
      sqlite3_finalize(stmt);
      throw DatabaseError("Only one statement can be run at a time");
    }
  }
  lru_.push_front(Prepared{sql, stmt, 0, 0});
  cache_[sql] = lru_.begin();
  // The entry at the back was used longest ago and is never the one just put in front. Its key is
  // removed from cache_ first, while the text in the entry still exists.
  if (lru_.size() > 256) {
    cache_.erase(lru_.back().sql);
    sqlite3_finalize(lru_.back().stmt);
    lru_.pop_back();
  }
  return lru_.front();
}

namespace {

ColumnKind kindOf(const char* decl) {
  // A result column that is an expression rather than a table's column has no declared type.
  if (!decl) return ColumnKind::Other;
  const std::string d = asciiUpper(decl);
  // The name is looked for anywhere in the declaration, so SMALLMONEY and DECIMAL(10,2) are both
  // found. The first match decides, which makes the order of these tests part of the result.
  if (d.find("MONEY") != std::string::npos || d.find("DECIMAL") != std::string::npos ||
      d.find("NUMERIC") != std::string::npos)
    return ColumnKind::Money;
  if (d == "BIT") return ColumnKind::Bit;
  if (d.find("DATE") != std::string::npos) return ColumnKind::DateTime;
  if (d.find("INT") != std::string::npos) return ColumnKind::Integer;
  if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos || d.find("DOUB") != std::string::npos)
    return ColumnKind::Float;
  if (d.find("CHAR") != std::string::npos || d.find("TEXT") != std::string::npos || d.find("CLOB") != std::string::npos ||
      d.find("UNIQUEIDENTIFIER") != std::string::npos)
    return ColumnKind::Text;
  if (d.find("BLOB") != std::string::npos || d.find("BINARY") != std::string::npos) return ColumnKind::Binary;
  return ColumnKind::Other;
}

// Resets the statement on every way out, exceptions included. A kept statement left in the middle
// of its rows would hold its read of the database open, and old bindings would keep copies of
// large values and could show up in a later run.
struct ResetGuard {
  sqlite3_stmt* s;
  ~ResetGuard() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

// The current row of the statement, appended to the result.
inline void appendRow(ResultData& r, sqlite3_stmt* s, int cols) {
  for (int c = 0; c < cols; ++c) {
    // Read through the column's value: the connection has no mutex, so the value may be read
    // directly, without the per-call checks of the sqlite3_column_* functions.
    sqlite3_value* v = sqlite3_column_value(s, c);
    // The type is that of the value in this row, not of the column: SQLite may hold an integer in
    // one row and a text in the next.
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER:
        r.appendInteger(sqlite3_value_int64(v));
        break;
      case SQLITE_FLOAT:
        r.appendReal(sqlite3_value_double(v));
        break;
      case SQLITE_TEXT: {
        // The text is fetched before its length, because fetching may convert the value and change
        // the number of bytes.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        r.appendText(p, static_cast<size_t>(sqlite3_value_bytes(v)));
        break;
      }
      case SQLITE_BLOB: {
        const char* p = static_cast<const char*>(sqlite3_value_blob(v));
        // SQLite gives a null pointer for a blob of no bytes; an empty text stands in for it, so
        // that the cell is an empty blob and not NULL.
        r.appendText(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)), Cell::Blob);
        break;
      }
      default:
        r.appendNull();
    }
  }
}

// The statement's columns, added to the result; their count.
int describeColumns(ResultData& r, sqlite3_stmt* s) {
  // Zero for a statement that returns no rows, such as an UPDATE without a returning clause.
  const int cols = sqlite3_column_count(s);
  for (int c = 0; c < cols; ++c) {
    const char* name = sqlite3_column_name(s, c);
    r.addColumn(name ? name : "", kindOf(sqlite3_column_decltype(s, c)));
  }
  return cols;
}

// Rows the statement itself changed (not those of triggers), given the connection's total
// changes before it ran; nothing for other statements.
int rowsChanged(sqlite3* db, sqlite3_stmt* s, int totalBefore) {
  // sqlite3_changes keeps the count of the last write until another one replaces it. After an
  // UPDATE of 5 rows, a statement that writes none would report 5 again; the unchanged total shows
  // that it wrote nothing.
  return sqlite3_stmt_readonly(s) || sqlite3_total_changes(db) == totalBefore ? 0 : sqlite3_changes(db);
}

}  // namespace

void SqliteEngine::bindParameters(sqlite3_stmt* s, const Values& params) const {
  // This is the highest parameter number in the statement, so ?1 and ?3 alone ask for three
  // values. Surplus values are ignored.
  const int wanted = sqlite3_bind_parameter_count(s);
  if (static_cast<int>(params.size()) < wanted)
    throw DatabaseError("The statement needs " + std::to_string(wanted) + " parameters, " +
                        std::to_string(params.size()) + " given");
  for (int i = 0; i < wanted; ++i) {
    const Value& v = params[static_cast<size_t>(i)];
    int rc;
    // Parameters count from 1 and params from 0. Texts and blobs are bound as SQLITE_TRANSIENT, so
    // SQLite takes its own copy and the caller's values need not outlive the call.
    if (v.isNull()) rc = sqlite3_bind_null(s, i + 1);
    else if (v.isInteger()) rc = sqlite3_bind_int64(s, i + 1, v.integer());
    else if (v.isReal()) rc = sqlite3_bind_double(s, i + 1, v.real());
    else if (v.isText()) rc = sqlite3_bind_text(s, i + 1, v.text().data(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
    else rc = sqlite3_bind_blob(s, i + 1, v.blob().bytes.data(), static_cast<int>(v.blob().bytes.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail("");
  }
}

ResultPtr SqliteEngine::run(const std::string& sql, const Values& params) {
  if (!db_) throw DatabaseError("The database is not open");
  Prepared& prep = prepared(sql);
  sqlite3_stmt* s = prep.stmt;
  // Declared before the binding, so that a value that fails to bind does not leave the earlier
  // ones on the kept statement.
  ResetGuard guard{s};
  bindParameters(s, params);
  auto r = std::make_shared<ResultData>();
  // Taken before the first step, since a write does its work in that step.
  const int before = sqlite3_total_changes(db_);
  // The columns are read after the first step: a kept statement whose tables were made again
  // is prepared again by that step, and may then have other columns.
  int rc = sqlite3_step(s);
  const int cols = describeColumns(*r, s);
  // The sizes reached by this statement's previous run; a query repeated with a similar result
  // then fills its memory without growing it in steps. They are 0 on the first run.
  r->cells.reserve(prep.cellsHint);
  r->buffer.reserve(prep.bytesHint);
  for (; rc != SQLITE_DONE; rc = sqlite3_step(s)) {
    // failStatement() throws, so a failed statement gives no partial result.
    if (rc != SQLITE_ROW) failStatement(sql, params);
    appendRow(*r, s, cols);
  }
  prep.cellsHint = r->cells.size();
  prep.bytesHint = r->buffer.size();
  r->rowsAffected = rowsChanged(db_, s, before);
  return r;
}

// The rows a block at a time: the statement is stepped while each full block is handed over.
void SqliteEngine::runInBlocks(const std::string& sql, const Values& params, int blockRows, const BlockSink& sink) {
  if (!db_) throw DatabaseError("The database is not open");
  Prepared& prep = prepared(sql);
  sqlite3_stmt* s = prep.stmt;
  ResetGuard guard{s};
  bindParameters(s, params);
  ResultData block;
  const int before = sqlite3_total_changes(db_);
  // The columns after the first step, as run() reads them.
  int rc = sqlite3_step(s);
  const int cols = describeColumns(block, s);
  // A block size of zero or less counts as one row.
  const size_t rows = static_cast<size_t>(std::max(1, blockRows));
  block.cells.reserve(rows * static_cast<size_t>(cols));
  bool handed = false;
  for (; rc != SQLITE_DONE; rc = sqlite3_step(s)) {
    if (rc != SQLITE_ROW) failStatement(sql, params);
    appendRow(block, s, cols);
    // A block is full by its cells: 100 rows of 3 columns are 300. Without columns the limit would
    // be 0 and met at once, hence the test of cols.
    if (cols > 0 && block.cells.size() >= rows * static_cast<size_t>(cols)) {
      sink(block);
      handed = true;
      // The block is used again: its cells and text bytes go, the column descriptions stay. The
      // sink must therefore copy what it wants to keep after it returns.
      block.cells.clear();
      block.buffer.clear();
    }
  }
  // With blocks of 100, 250 rows arrive as 100, 100 and 50, and 200 rows as two blocks with no
  // empty one after them. A result without rows still gives one empty block, so that the sink
  // learns the columns and rowsAffected.
  if (handed && block.cells.empty()) return;
  block.rowsAffected = rowsChanged(db_, s, before);
  sink(block);
}

void SqliteEngine::runScript(const std::string& sql) {
  if (!db_) throw DatabaseError("The database is not open");
  char* err = nullptr;
  // Runs a text of several statements in order, without parameters and outside the cache, and
  // stops at the first that fails; what ran before it stays done unless a transaction covers it.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    // The message is SQLite's memory: it is copied before it is freed, and freed before the throw.
    std::string msg = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw DatabaseError(msg);
  }
}

int64_t SqliteEngine::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// BEGIN, COMMIT, ROLLBACK and the savepoints as kept statements, prepared once.
void SqliteEngine::control(const std::string& sql) {
  if (!db_) throw DatabaseError("The database is not open");
  sqlite3_stmt* s = prepared(sql).stmt;
  const int rc = sqlite3_step(s);
  // The message is copied before the reset, and the error is thrown after it, so that a refused
  // BEGIN or COMMIT leaves the kept statement ready for its next use.
  const std::string msg = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(s);
  if (rc != SQLITE_DONE) throw DatabaseError(msg);
}

// Takes the writers' lock at the start, so the wait for another writer happens here, before work
// is done. A plain BEGIN that first reads and later writes can be refused halfway because another
// connection wrote in between.
void SqliteEngine::begin() { control("BEGIN IMMEDIATE"); }
// Deferred: the snapshot is taken by the first read, and no writer's lock is taken.
void SqliteEngine::beginRead() { control("BEGIN"); }
void SqliteEngine::commit() { control("COMMIT"); }
void SqliteEngine::rollback() {
  // SQLite ends the transaction by itself after some errors, a full disk for instance. A ROLLBACK
  // would then fail and hide the first error, so it is sent only while a transaction is open.
  if (db_ && !sqlite3_get_autocommit(db_)) control("ROLLBACK");
}
void SqliteEngine::savepoint(const std::string& name) { control("SAVEPOINT " + dialect_.quoteIdentifier(name)); }
void SqliteEngine::releaseSavepoint(const std::string& name) { control("RELEASE " + dialect_.quoteIdentifier(name)); }
void SqliteEngine::rollbackToSavepoint(const std::string& name) {
  // ROLLBACK TO undoes the work but leaves the savepoint open, which is why Session::rollback()
  // releases it afterwards.
  control("ROLLBACK TO " + dialect_.quoteIdentifier(name));
}

std::vector<std::string> SqliteEngine::tableNames() {
  std::vector<std::string> names;
  auto r = run("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' ORDER BY name", {});
  for (int i = 0; i < r->rowCount(); ++i) names.emplace_back(r->textOf(r->cell(i, 0)));
  return names;
}

std::vector<std::string> SqliteEngine::columnNames(const std::string& table) {
  std::vector<std::string> names;
  // A table that does not exist gives an empty list, not an error.
  auto r = run("SELECT name FROM pragma_table_info(?1) ORDER BY cid", {Value(table)});
  for (int i = 0; i < r->rowCount(); ++i) names.emplace_back(r->textOf(r->cell(i, 0)));
  return names;
}

std::vector<SchemaColumnType> SqliteEngine::schemaColumns() {
  std::vector<SchemaColumnType> out;
  // Views are included, so that Session::schemaChanged() learns the types of their columns as well
  // as those of tables.
  auto r = run("SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
               "WHERE m.type IN ('table', 'view') AND substr(m.name, 1, 7) <> 'sqlite_'",
               {});
  for (int i = 0; i < r->rowCount(); ++i)
    out.push_back({std::string(r->textOf(r->cell(i, 0))), std::string(r->textOf(r->cell(i, 1))),
                   std::string(r->textOf(r->cell(i, 2)))});
  return out;
}

std::unique_ptr<Engine> makeEngine(const std::string& instance) {
  if (iequals(instance, "SQLITE")) return std::make_unique<SqliteEngine>();
  // POSTGRES or POSTGRES:port: the server is the host, the database its name.
  if (iequals(instance.substr(0, 8), "POSTGRES")) {
    if (instance.size() == 8) return std::make_unique<PostgresEngine>();
    // "POSTGRES:5433" gives 5433. The checks run from left to right: at most five characters, all
    // digits, so stoi can neither fail nor overflow, and then a value from 1 to 65535. Other
    // endings fall through to the error below.
    const std::string port = instance.substr(9);
    if (instance[8] == ':' && !port.empty() && port.size() <= 5 &&
        port.find_first_not_of("0123456789") == std::string::npos && std::stoi(port) > 0 && std::stoi(port) < 65536)
      return std::make_unique<PostgresEngine>(std::stoi(port));
  }
  throw DatabaseError("The database engine \"" + instance + "\" is not available");
}

}  // namespace db
