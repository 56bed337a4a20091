/*
 * Turns schema scripts written in T-SQL into the CREATE statements of the engine in use, SQLite or
 * PostgreSQL. add() parses tables into records, turns indexes and views straight into SQL, and
 * hands back the statements it does not handle. ddl() then writes out what was collected: tables,
 * indexes, triggers, views, in that order. Checks and views pass through the translator while
 * parsing, so its dialect must be that of the engine the statements run on. Rules that plain
 * constraints cannot express, such as references allowing -1, become triggers.
 */
#include "database/schemacompiler.h"

#include "database/databaseerror.h"
#include "database/postgresengine.h"
#include "database/sqldialect.h"
#include "database/sqliteengine.h"
#include "database/tsqltranslator.h"

namespace db {

namespace {

// A cursor over the tokens of one statement. It keeps a reference, so the tokens must outlive it,
// and the list must not be empty: peek() and take() stay on the last token, End, instead of
// running off the list.
class Reader {
 public:
  explicit Reader(const Tokens& t) : t_(t) {}
  const Token& peek(size_t ahead = 0) const { return t_[std::min(i_ + ahead, t_.size() - 1)]; }
  const Token& take() {
    const Token& t = peek();
    if (i_ < t_.size() - 1) ++i_;
    return t;
  }
  bool accept(std::string_view word) {
    if (peek().is(word) || peek().sym(word)) {
      take();
      return true;
    }
    return false;
  }
  void expect(std::string_view word) {
    if (!accept(word)) fail("'" + std::string(word) + "' expected");
  }
  std::string name() {
    const Token& t = peek();
    if (t.kind != Token::Word && t.kind != Token::Name) fail("name expected");
    take();
    // Drops the schema prefix: dbo.Vans reads as Vans. A dbo with no dot after it is itself the
    // name.
    if (t.upper == "DBO" && peek().sym(".")) {
      take();
      return name();
    }
    return t.text;
  }
  std::vector<std::string> nameList() {
    expect("(");
    std::vector<std::string> r;
    for (;;) {
      r.push_back(name());
      if (peek().is("ASC") || peek().is("DESC")) take();
      if (accept(",")) continue;
      expect(")");
      return r;
    }
  }
  // Tokens of a parenthesised expression, without the parentheses, ended by End.
  Tokens group() {
    if (!peek().sym("(")) fail("'(' expected");
    int depth = 0;
    Tokens r;
    for (;;) {
      const Token& t = take();
      if (t.kind == Token::End) fail("')' expected");
      // Only the outermost pair is dropped: ((1)) yields the three tokens ( 1 ). This test counts
      // each opening parenthesis, and the next one ends the group when the count is back at 0.
      if (t.sym("(") && depth++ == 0) continue;
      if (t.sym(")") && --depth == 0) break;
      r.push_back(t);
    }
    Token end;
    end.kind = Token::End;
    // The End tokens stop a scan of the group and keep a short look ahead within the list, even
    // for an empty group.
    for (int k = 0; k < 4; ++k) r.push_back(end);
    return r;
  }
  bool atEnd() const { return peek().kind == Token::End || peek().sym(";"); }
  [[noreturn]] void fail(const std::string& what) const {
    const Token& t = peek();
    throw DatabaseError("near '" + (t.kind == Token::End ? std::string("end of statement") : t.text) + "': " + what);
  }

 private:
  const Tokens& t_;
  size_t i_ = 0;
};

bool isDate(const SqlType& t) { return t.base == "DATETIME" || t.base == "DATE" || t.base == "SMALLDATETIME" || t.base == "DATETIME2"; }

// Text columns compare as SQL Server compares them: letter case and trailing blanks ignored;
// a column declared COLLATE KEEP_BLANKS (log-in numbers and card codes) counts trailing blanks.
std::string engineType(const SqlType& t, bool keepBlanks = false) {
  // Builds the SQLite type. Text with a length below 0, as readType() sets it for MAX, becomes
  // TEXT. addTable() calls this for each column whatever the dialect, so the throw at the end is
  // also the check that a type is portable.
  const std::string& b = t.base;
  const std::string collation = keepBlanks ? kBlankKeepingTextCollation : kTextCollation;
  if (b == "INT" || b == "BIGINT" || b == "SMALLINT" || b == "TINYINT" || b == "BIT" || b == "MONEY" ||
      b == "SMALLMONEY" || b == "FLOAT" || b == "REAL" || b == "DATETIME" || b == "DATE" || b == "SMALLDATETIME")
    return b == "SMALLMONEY" ? "MONEY" : b == "SMALLDATETIME" ? "DATETIME" : b;
  if (b == "DATETIME2") return "DATETIME";
  if (b == "DECIMAL" || b == "NUMERIC") return t.text();
  if (b == "VARCHAR" || b == "NVARCHAR" || b == "CHAR" || b == "NCHAR")
    return (t.length >= 0 ? t.text() : std::string("TEXT")) + " COLLATE " + collation;
  if (b == "TEXT" || b == "NTEXT") return "TEXT COLLATE " + collation;
  if (b == "UNIQUEIDENTIFIER") return "UNIQUEIDENTIFIER COLLATE " + collation;
  if (b == "VARBINARY" || b == "BINARY" || b == "IMAGE") return "BLOB";
  throw DatabaseError("the type " + t.text() + " is not one of the portable types");
}

// Reads a type with its optional size: DECIMAL(10,2) gives length 10 and scale 2, VARCHAR(MAX)
// gives length -1. Parts not written keep the defaults of SqlType.
SqlType readType(Reader& r) {
  SqlType t;
  const Token& w = r.take();
  if (w.kind != Token::Word) r.fail("type expected");
  t.base = w.upper;
  if (r.accept("(")) {
    if (r.accept("MAX")) {
      t.length = -1;
    } else {
      const Token& n = r.take();
      if (n.kind != Token::Number) r.fail("length expected");
      t.length = std::stoi(n.text);
      if (r.accept(",")) {
        const Token& s = r.take();
        if (s.kind != Token::Number) r.fail("scale expected");
        t.scale = std::stoi(s.text);
      }
    }
    r.expect(")");
  }
  return t;
}

// An SQLite expression for the column in its stored date form. strftime yields NULL for text it
// cannot read as a date, which is how the triggers detect a bad value.
std::string stored(const std::string& fmt, const std::string& col) {
  return "strftime('" + fmt + "', " + col + ")";
}

}  // namespace

SchemaCompiler::SchemaCompiler(const TsqlTranslator& translator) : tr_(translator), d_(translator.dialect()) {}

std::string SchemaCompiler::q(std::string_view name) const { return d_.quoteIdentifier(name); }

// Definitions pile up over several calls until ddl() writes them out. An error is rethrown with
// the source name in front, and what was collected before it stays collected.
std::vector<std::string> SchemaCompiler::add(std::string_view text, const std::string& source) {
  std::vector<std::string> other;
  for (const ScriptSection& sec : splitScript(text)) {
    if (sec.procedure) continue;  // procedures live in the catalogue
    const Tokens t = tokenize(sec.text);
    if (t[0].kind == Token::End) continue;
    try {
      if (t[0].is("CREATE") && t[1].is("TABLE")) addTable(t, source);
      else if (t[0].is("CREATE") && (t[1].is("INDEX") || (t[1].is("UNIQUE") && t[2].is("INDEX")))) addIndex(t);
      else if (t[0].is("CREATE") && t[1].is("VIEW")) addView(t, sec.text);
      else other.push_back(sec.text);
    } catch (const std::exception& e) {
      throw DatabaseError(source + ": " + e.what());
    }
  }
  return other;
}

void SchemaCompiler::addTable(const Tokens& tokens, const std::string& source) {
  Reader r(tokens);
  r.expect("CREATE");
  r.expect("TABLE");
  SchemaTable tab;
  tab.name = r.name();
  tab.source = source;
  r.expect("(");
  for (;;) {
    // An item starting with one of these words is a table constraint; anything else is read as a
    // column. The name after CONSTRAINT is read past and not kept.
    if (r.peek().is("PRIMARY") || r.peek().is("UNIQUE") || r.peek().is("FOREIGN") || r.peek().is("CHECK") ||
        r.peek().is("CONSTRAINT")) {
      if (r.accept("CONSTRAINT")) r.name();
      if (r.accept("PRIMARY")) {
        r.expect("KEY");
        tab.primaryKey = r.nameList();
      } else if (r.accept("UNIQUE")) {
        tab.uniques.push_back(r.nameList());
      } else if (r.accept("FOREIGN")) {
        r.expect("KEY");
        SchemaReference ref;
        ref.columns = r.nameList();
        r.expect("REFERENCES");
        ref.table = r.name();
        ref.refColumns = r.nameList();
        if (r.accept("ALLOW")) {
          r.expect("-");
          if (r.take().text != "1") r.fail("ALLOW -1 expected");
          ref.allowMinusOne = true;
        }
        if (ref.columns.size() != ref.refColumns.size()) r.fail("the key and the referenced columns differ in number");
        tab.references.push_back(ref);
      } else {
        r.expect("CHECK");
        const Tokens g = r.group();
        // Translated here, so the stored check is already in the engine's SQL. It lacks the outer
        // parentheses, which tableConstraints() puts back.
        tab.checks.push_back(tr_.translate(g.data(), g.data() + g.size()).sql);
      }
    } else {
      SchemaColumn c;
      c.name = r.name();
      c.type = readType(r);
      // Column options may come in any order. The first word that is no option ends the loop and
      // is reported by the test for a comma or parenthesis below: VARCHAR(20) FOO fails with ')'
      // expected near FOO.
      for (;;) {
        if (r.accept("IDENTITY")) {
          if (r.peek().sym("(")) r.group();
          c.identity = true;
        } else if (r.accept("PRIMARY")) {
          r.expect("KEY");
          c.primaryKey = true;
        } else if (r.accept("NOT")) {
          r.expect("NULL");
          c.notNull = true;
        } else if (r.accept("NULL")) {
          c.notNull = false;
        } else if (r.accept("UNIQUE")) {
          c.unique = true;
        } else if (r.accept("COLLATE")) {
          if (!r.accept("KEEP_BLANKS")) r.fail("COLLATE KEEP_BLANKS expected");
          c.keepBlanks = true;
        } else if (r.accept("DEFAULT")) {
          bool negative = false;
          // Declared outside the branches because lit may point into it until the default is
          // written.
          Tokens g;
          const Token* lit;
          if (r.peek().sym("(")) {
            g = r.group();
            // Counts the tokens before End: (5) gives 1, (-5) gives 2, (GETDATE()) gives 3. A
            // doubled pair such as ((0)) also gives 3 but does not start with GETDATE, so it ends
            // in the error below.
            size_t n = 0;
            while (g[n].kind != Token::End) ++n;
            if (n == 3 && g[0].is("GETDATE") && g[1].sym("(") && g[2].sym(")")) {
              // SQLite takes an expression as a default only inside parentheses. Both forms give
              // local time in whole seconds, the precision of the date-time columns.
              c.defaultSql = dynamic_cast<const PostgresDialect*>(&d_)
                                 ? "LOCALTIMESTAMP(0)"
                                 : "(strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))";
              continue;
            }
            if (n == 2 && g[0].sym("-")) {
              negative = true;
              lit = &g[1];
            } else if (n == 1) {
              lit = &g[0];
            } else {
              r.fail("DEFAULT takes a number, a text or (GETDATE())");
            }
          } else {
            if (r.accept("-")) negative = true;
            lit = &r.take();
          }
          if (lit->kind == Token::Number) {
            c.defaultSql = (negative ? "-" : "") + lit->text;
          } else if (lit->kind == Token::String && !negative) {
            std::string text = lit->text;
            std::string s;
            // A date default is brought to the stored form here; a DATE keeps the ten characters
            // of the day and gets midnight. This works because the type is read before the
            // options.
            if (isDate(c.type)) {
              if (!normaliseDateText(text, s)) r.fail("not a date: '" + text + "'");
              text = c.type.base == "DATE" ? s.substr(0, 10) + " 00:00:00" : s;
            }
            c.defaultSql = quoteLiteral(text);
          } else if (lit->is("NULL") && !negative) {
            c.defaultSql = "NULL";
          } else {
            r.fail("DEFAULT takes a number, a text or (GETDATE())");
          }
        } else if (r.accept("REFERENCES")) {
          // A reference written on a column joins the same list as those written for the table, so
          // later code treats both alike.
          SchemaReference ref;
          ref.columns = {c.name};
          ref.table = r.name();
          ref.refColumns = r.nameList();
          if (ref.refColumns.size() != 1) r.fail("one referenced column expected");
          if (r.accept("ALLOW")) {
            r.expect("-");
            if (r.take().text != "1") r.fail("ALLOW -1 expected");
            ref.allowMinusOne = true;
          }
          tab.references.push_back(ref);
        } else if (r.accept("CHECK")) {
          const Tokens g = r.group();
          c.checkSql = tr_.translate(g.data(), g.data() + g.size()).sql;
        } else {
          break;
        }
      }
      // Refuses a type outside the portable set, and a collation on a column without text.
      if (engineType(c.type).find(" COLLATE ") == std::string::npos && c.keepBlanks) r.fail("COLLATE on a column that holds no text");
      tab.columns.push_back(std::move(c));
    }
    if (r.accept(",")) continue;
    r.expect(")");
    break;
  }
  if (r.accept("WITH")) {
    if (!r.peek().is("SINGLE_ROW")) r.fail("SINGLE_ROW expected");
    r.take();
    tab.singleRow = true;
  }
  if (!r.atEnd()) r.fail("end of CREATE TABLE expected");
  for (const SchemaTable& other : tables_)
    if (iequals(other.name, tab.name)) throw DatabaseError("table " + tab.name + " is defined twice");
  // ddl() keeps the order in which tables were added. PostgreSQL wants a referenced table to exist
  // already, so scripts must define it before another table whose plain REFERENCES names it.
  tables_.push_back(std::move(tab));
}

// Indexes become finished SQL at once. Neither the table nor its columns are looked up, so a
// misspelt name shows only when the engine runs the statement.
void SchemaCompiler::addIndex(const Tokens& tokens) {
  Reader r(tokens);
  r.expect("CREATE");
  const bool unique = r.accept("UNIQUE");
  r.expect("INDEX");
  const std::string name = r.name();
  r.expect("ON");
  const std::string table = r.name();
  const std::vector<std::string> cols = r.nameList();
  if (!r.atEnd()) r.fail("end of CREATE INDEX expected");
  std::string sql = std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + q(name) + " ON " + q(table) + " (";
  for (size_t i = 0; i < cols.size(); ++i) sql += (i ? ", " : "") + q(cols[i]);
  indexes_.push_back(sql + ")");
}

void SchemaCompiler::addView(const Tokens& tokens, const std::string&) {
  Reader r(tokens);
  r.expect("CREATE");
  r.expect("VIEW");
  const std::string name = r.name();
  r.expect("AS");
  // The reader does not give out its position, so the AS is searched for again. It was matched
  // above, so the search ends, and an AS inside the select comes after it.
  size_t start = 0;
  while (!tokens[start].is("AS")) ++start;
  const TranslatedStatement st = tr_.translate(tokens.data() + start + 1, tokens.data() + tokens.size());
  if (!st.params.empty()) throw DatabaseError("a view cannot use parameters");
  views_.push_back("CREATE VIEW " + q(name) + " AS " + st.sql);
}

// The table-level constraints both engines write alike: a composite or non-identity primary key,
// the unique sets, the foreign keys over several columns (one-column keys go on their column),
// the checks, and the single-row guard's check. keyColumn becomes the one-column primary key.
std::string SchemaCompiler::tableConstraints(const SchemaTable& t, std::string& keyColumn) const {
  // keyColumn comes in as the column whose definition already says PRIMARY KEY, or empty. A
  // table-level key on that same column is left out, since a table can have only one: Id INT
  // IDENTITY with PRIMARY KEY (Id) adds nothing here.
  std::string sql;
  const auto columnList = [this](const std::vector<std::string>& columns) {
    std::string list;
    for (size_t i = 0; i < columns.size(); ++i) list += (i ? ", " : "") + q(columns[i]);
    return list;
  };
  if (!t.primaryKey.empty() && !(t.primaryKey.size() == 1 && iequals(t.primaryKey[0], keyColumn))) {
    sql += ",\n  PRIMARY KEY (" + columnList(t.primaryKey) + ")";
    if (t.primaryKey.size() == 1) keyColumn = t.primaryKey[0];
  }
  for (const auto& u : t.uniques) sql += ",\n  UNIQUE (" + columnList(u) + ")";
  for (const SchemaReference& ref : t.references) {
    // References allowing -1 are enforced by triggers, because a real foreign key would refuse -1
    // when no such row exists.
    if (ref.allowMinusOne || ref.columns.size() == 1) continue;
    sql += ",\n  FOREIGN KEY (" + columnList(ref.columns) + ") REFERENCES " + q(ref.table) + " (" +
           columnList(ref.refColumns) + ")";
  }
  for (const std::string& c : t.checks) sql += ",\n  CHECK (" + c + ")";
  if (t.singleRow) {
    // The key is unique and must equal 1, so a second row cannot be inserted. A composite key on
    // its own leaves keyColumn empty, and there is no single column to pin.
    if (keyColumn.empty()) throw DatabaseError(t.source + ": " + t.name + " WITH SINGLE_ROW needs an identity key");
    sql += ",\n  CHECK (" + q(keyColumn) + " = 1)";
  }
  return sql;
}

// Writes the schema for SQLite unless the dialect is PostgreSQL. Triggers are gathered aside
// because a soft reference also puts triggers on the referenced table, which may be created after
// the current one.
std::vector<std::string> SchemaCompiler::ddl() const {
  if (dynamic_cast<const PostgresDialect*>(&d_)) return postgresDdl();
  std::vector<std::string> out;
  std::vector<std::string> triggers;
  for (const SchemaTable& t : tables_) {
    std::string sql = "CREATE TABLE " + q(t.name) + " (\n";
    std::string keyColumn;
    std::vector<std::string> dateCols, dayCols;
    bool first = true;
    for (const SchemaColumn& c : t.columns) {
      sql += first ? "  " : ",\n  ";
      first = false;
      if (c.identity) {
        // SQLite numbers rows by itself only for a column typed exactly INTEGER PRIMARY KEY, so
        // the declared type is not used. AUTOINCREMENT keeps it from reusing the keys of deleted
        // rows.
        sql += q(c.name) + " INTEGER PRIMARY KEY AUTOINCREMENT";
        keyColumn = c.name;
      } else {
        sql += q(c.name) + " " + engineType(c.type, c.keepBlanks);
        if (c.primaryKey) {
          sql += " PRIMARY KEY";
          keyColumn = c.name;
        }
        if (c.notNull) sql += " NOT NULL";
        if (c.unique) sql += " UNIQUE";
      }
      if (!c.defaultSql.empty()) sql += " DEFAULT " + c.defaultSql;
      if (!c.checkSql.empty()) sql += " CHECK (" + c.checkSql + ")";
      // SQLite keeps a value it cannot convert; SQL Server refuses it, and so do we.
      const std::string& b = c.type.base;
      // Column affinity turns '12' into 12 in an INT column but leaves 'abc' and 1.5 as they are,
      // and the typeof test then refuses them. NULL passes: typeof gives 'null', and the BIT check
      // evaluates to NULL, which does not fail. An identity column needs no test, since SQLite
      // itself keeps it to integers.
      if (b == "BIT") sql += " CHECK (" + q(c.name) + " IN (0, 1))";
      else if (!c.identity && (b == "INT" || b == "BIGINT" || b == "SMALLINT" || b == "TINYINT"))
        sql += " CHECK (typeof(" + q(c.name) + ") IN ('integer', 'null'))";
      else if (b == "MONEY" || b == "SMALLMONEY" || b == "DECIMAL" || b == "NUMERIC" || b == "FLOAT" || b == "REAL")
        sql += " CHECK (typeof(" + q(c.name) + ") IN ('integer', 'real', 'null'))";
      for (const SchemaReference& ref : t.references)
        if (!ref.allowMinusOne && ref.columns.size() == 1 && iequals(ref.columns[0], c.name) && ref.refColumns.size() == 1)
          sql += " REFERENCES " + q(ref.table) + " (" + q(ref.refColumns[0]) + ")";
      if (isDate(c.type)) (c.type.base == "DATE" ? dayCols : dateCols).push_back(c.name);
    }
    sql += tableConstraints(t, keyColumn);
    if (t.singleRow) {
      triggers.push_back("CREATE TRIGGER " + q(t.name + "_single_row_bd") + " BEFORE DELETE ON " + q(t.name) +
                         " BEGIN SELECT RAISE(ABORT, 'The single row of " + t.name + " cannot be deleted.'); END");
    }
    out.push_back(sql + "\n)");

    // Date-times always hold 'yyyy-mm-dd hh:nn:ss' (dates at midnight); other texts are refused.
    if (!dateCols.empty() || !dayCols.empty()) {
      const std::string conversion =
          "SELECT RAISE(ABORT, 'Conversion failed when converting date and/or time from character string.')";
      std::string sets, differs, invalid;
      // An update checks and mends only the columns it writes, each in triggers of its own whose
      // WHEN runs no statement for a value already stored right (one writing a single date of a
      // row of nine pays for one).
      std::vector<std::string> updateTriggers;
      // Adds one column's terms to the insert triggers, which handle the whole row, and makes its
      // two update triggers. The comparisons use IS NOT rather than <>, so NULL counts as equal to
      // NULL and an empty date is left alone.
      auto addCol = [&](const std::string& c, const char* fmt) {
        const std::string n = "NEW." + q(c);
        if (!sets.empty()) {
          sets += ", ";
          differs += " OR ";
          invalid += " OR ";
        }
        sets += q(c) + " = " + stored(fmt, q(c));
        differs += q(c) + " IS NOT " + stored(fmt, q(c));
        const std::string wrong = n + " IS NOT NULL AND " + stored(fmt, n) + " IS NULL";
        invalid += "(" + wrong + ")";
        // The BEFORE trigger aborts on unreadable text; the AFTER trigger rewrites readable text
        // in another form, such as '2024-05-01' into '2024-05-01 00:00:00'. Mending waits until
        // after the write because an SQLite trigger cannot assign to NEW. The mended value makes
        // the WHEN false, so the trigger does not repeat even with recursive triggers on.
        updateTriggers.push_back("CREATE TRIGGER " + q(t.name + "_" + c + "_date_bu") + " BEFORE UPDATE OF " + q(c) +
                                 " ON " + q(t.name) + " WHEN " + wrong + " BEGIN " + conversion + "; END");
        updateTriggers.push_back("CREATE TRIGGER " + q(t.name + "_" + c + "_date_au") + " AFTER UPDATE OF " + q(c) +
                                 " ON " + q(t.name) + " WHEN " + n + " IS NOT " + stored(fmt, n) + " BEGIN UPDATE " +
                                 q(t.name) + " SET " + q(c) + " = " + stored(fmt, q(c)) + " WHERE rowid = NEW.rowid; END");
      };
      for (const std::string& c : dateCols) addCol(c, "%Y-%m-%d %H:%M:%S");
      // The fixed 00:00:00 cuts the time off: '2024-05-01 13:45:00' is stored as '2024-05-01
      // 00:00:00'.
      for (const std::string& c : dayCols) addCol(c, "%Y-%m-%d 00:00:00");
      // The SELECT yields a row, and so raises the error, only if one of the columns is invalid.
      const std::string refuse = conversion + " WHERE " + invalid + "; ";
      const std::string fix = "UPDATE " + q(t.name) + " SET " + sets + " WHERE rowid = NEW.rowid AND (" + differs + "); ";
      triggers.push_back("CREATE TRIGGER " + q(t.name + "_dates_bi") + " BEFORE INSERT ON " + q(t.name) + " BEGIN " + refuse + "END");
      triggers.push_back("CREATE TRIGGER " + q(t.name + "_dates_ai") + " AFTER INSERT ON " + q(t.name) + " BEGIN " + fix + "END");
      triggers.insert(triggers.end(), updateTriggers.begin(), updateTriggers.end());
    }

    // Soft references: NULL and -1 pass, any other value must name a row; a referenced row
    // still in use cannot be deleted or given another key.
    for (const SchemaReference& ref : t.references) {
      if (!ref.allowMinusOne) continue;
      if (ref.columns.size() != 1) throw DatabaseError(t.source + ": ALLOW -1 takes one column");
      const std::string& col = ref.columns[0];
      const std::string& pcol = ref.refColumns[0];
      const std::string tag = t.name + "_" + col;
      // With the value 7 and no row 7 this is true and the write is aborted; NULL and -1 each fail
      // one of the first two tests, so they pass.
      const std::string missing = "NEW." + q(col) + " IS NOT NULL AND NEW." + q(col) + " <> -1 AND NOT EXISTS (SELECT 1 FROM " +
                                  q(ref.table) + " WHERE " + q(pcol) + " = NEW." + q(col) + ")";
      const std::string conflict = "The INSERT statement conflicted with the FOREIGN KEY constraint \"" + tag + "\".";
      triggers.push_back("CREATE TRIGGER " + q(tag + "_ref_bi") + " BEFORE INSERT ON " + q(t.name) + " BEGIN SELECT RAISE(ABORT, " +
                         quoteLiteral(conflict) + ") WHERE " + missing + "; END");
      triggers.push_back("CREATE TRIGGER " + q(tag + "_ref_bu") + " BEFORE UPDATE OF " + q(col) + " ON " + q(t.name) +
                         " BEGIN SELECT RAISE(ABORT, " +
                         quoteLiteral("The UPDATE statement conflicted with the FOREIGN KEY constraint \"" + tag + "\".") +
                         ") WHERE " + missing + "; END");
      const std::string inUse = "EXISTS (SELECT 1 FROM " + q(t.name) + " WHERE " + q(col) + " = OLD." + q(pcol) + ")";
      // A row whose key is -1 may go, since -1 in the referencing column means no reference. The
      // trigger's name holds both tables, so several tables can refer to one without a clash.
      triggers.push_back("CREATE TRIGGER " + q(ref.table + "_" + tag + "_ref_bd") + " BEFORE DELETE ON " + q(ref.table) +
                         " BEGIN SELECT RAISE(ABORT, " +
                         quoteLiteral("The DELETE statement conflicted with the REFERENCE constraint \"" + tag + "\".") +
                         ") WHERE OLD." + q(pcol) + " <> -1 AND " + inUse + "; END");
      // Runs for an update that names the key column; IS NOT lets one through that writes the same
      // key again.
      triggers.push_back("CREATE TRIGGER " + q(ref.table + "_" + tag + "_ref_bu") + " BEFORE UPDATE OF " + q(pcol) + " ON " +
                         q(ref.table) + " BEGIN SELECT RAISE(ABORT, " +
                         quoteLiteral("The UPDATE statement conflicted with the REFERENCE constraint \"" + tag + "\".") +
                         ") WHERE OLD." + q(pcol) + " IS NOT NEW." + q(pcol) + " AND " + inUse + "; END");
    }
  }
  out.insert(out.end(), indexes_.begin(), indexes_.end());
  out.insert(out.end(), triggers.begin(), triggers.end());
  out.insert(out.end(), views_.begin(), views_.end());
  return out;
}

namespace {

// The server's types: text columns ignore letter case and trailing blanks (bpchar under the
// text collation), or letter case only (COLLATE KEEP_BLANKS: texts compared folded to lower
// case, every other character counted); bits are 0 or 1.
std::string serverType(const SqlType& t, bool keepBlanks) {
  const std::string& b = t.base;
  if (b == "INT" || b == "SMALLINT" || b == "TINYINT") return "integer";
  if (b == "BIGINT") return "bigint";
  if (b == "BIT") return "smallint";
  if (b == "MONEY" || b == "SMALLMONEY") return "numeric(19,4)";
  if (b == "FLOAT") return "double precision";
  if (b == "REAL") return "real";
  if (b == "DATE") return "date";  // a day: its time is dropped as it is stored
  // Must come after the DATE test, since isDate() is true for DATE as well.
  if (isDate(t)) return "timestamp(0)";
  if (b == "DECIMAL" || b == "NUMERIC")
    return "numeric(" + std::to_string(t.length >= 0 ? t.length : 18) + "," + std::to_string(t.scale >= 0 ? t.scale : 0) + ")";
  // Text lengths are not carried over: VARCHAR(20) and VARCHAR(MAX) both become bpchar, which has
  // no limit when written without a length. KEEP_BLANKS columns need the citext extension and a
  // server built with ICU.
  if (b == "VARCHAR" || b == "NVARCHAR" || b == "CHAR" || b == "NCHAR" || b == "TEXT" || b == "NTEXT" ||
      b == "UNIQUEIDENTIFIER")
    return keepBlanks ? std::string("citext COLLATE \"und-x-icu\"") : std::string("bpchar COLLATE ") + kPostgresTextCollation;
  if (b == "VARBINARY" || b == "BINARY" || b == "IMAGE") return "bytea";
  throw DatabaseError("the type " + t.text() + " is not one of the portable types");
}

}  // namespace

// Writes no typeof checks and no date triggers, because the server's column types convert or
// refuse values themselves. The functions tsql_refuse, tsql_soft_reference and
// tsql_soft_referenced must exist before the triggers that name them are created.
std::vector<std::string> SchemaCompiler::postgresDdl() const {
  std::vector<std::string> out;
  std::vector<std::string> triggers;
  for (const SchemaTable& t : tables_) {
    std::string sql = "CREATE TABLE " + q(t.name) + " (\n";
    std::string keyColumn;
    bool first = true;
    for (const SchemaColumn& c : t.columns) {
      sql += first ? "  " : ",\n  ";
      first = false;
      if (c.identity) {
        // BY DEFAULT lets an insert supply its own key. Such a key does not move the generator on,
        // so a later generated key can collide with it.
        sql += q(c.name) + " integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
        keyColumn = c.name;
      } else {
        sql += q(c.name) + " " + serverType(c.type, c.keepBlanks);
        if (c.primaryKey) {
          sql += " PRIMARY KEY";
          keyColumn = c.name;
        }
        if (c.notNull) sql += " NOT NULL";
        if (c.unique) sql += " UNIQUE";
      }
      if (!c.defaultSql.empty()) sql += " DEFAULT " + c.defaultSql;
      if (!c.checkSql.empty()) sql += " CHECK (" + c.checkSql + ")";
      // BIT is stored as smallint, which alone would admit other numbers.
      if (c.type.base == "BIT") sql += " CHECK (" + q(c.name) + " IN (0, 1))";
      for (const SchemaReference& ref : t.references)
        if (!ref.allowMinusOne && ref.columns.size() == 1 && iequals(ref.columns[0], c.name) && ref.refColumns.size() == 1)
          sql += " REFERENCES " + q(ref.table) + " (" + q(ref.refColumns[0]) + ")";
    }
    sql += tableConstraints(t, keyColumn);
    if (t.singleRow) {
      triggers.push_back("CREATE TRIGGER " + q(t.name + "_single_row_bd") + " BEFORE DELETE ON " + q(t.name) +
                         " FOR EACH ROW EXECUTE FUNCTION tsql_refuse(" +
                         quoteLiteral("The single row of " + t.name + " cannot be deleted.") + ")");
    }
    out.push_back(sql + "\n)");

    // Soft references: NULL and -1 pass, any other value must name a row; a referenced row
    // still in use cannot be deleted or given another key.
    for (const SchemaReference& ref : t.references) {
      if (!ref.allowMinusOne) continue;
      if (ref.columns.size() != 1) throw DatabaseError(t.source + ": ALLOW -1 takes one column");
      const std::string& col = ref.columns[0];
      const std::string& pcol = ref.refColumns[0];
      const std::string tag = t.name + "_" + col;
      // Trigger arguments are passed as text literals. spelt() quotes a name as the dialect does
      // and cuts off the first and last character, so the functions get the spelling used in the
      // tables even where quoting changes it.
      auto args = [&](const std::string& a, const std::string& b, const std::string& c) {
        // The names as the tables spell them (the functions quote them again).
        auto spelt = [&](const std::string& n) {
          const std::string quotedName = q(n);
          return quoteLiteral(quotedName.substr(1, quotedName.size() - 2));
        };
        return "(" + spelt(a) + ", " + spelt(b) + ", " + spelt(c) + ", " + quoteLiteral(tag) + ")";
      };
      // The two triggers take mirrored arguments: here the referencing column, then the other
      // table and its key; below the key, then the referencing table and its column. PostgreSQL
      // allows several events in one trigger, so two do the work of SQLite's four.
      triggers.push_back("CREATE TRIGGER " + q(tag + "_ref") + " BEFORE INSERT OR UPDATE ON " + q(t.name) +
                         " FOR EACH ROW EXECUTE FUNCTION tsql_soft_reference" + args(col, ref.table, pcol));
      triggers.push_back("CREATE TRIGGER " + q(ref.table + "_" + tag + "_ref") + " BEFORE DELETE OR UPDATE ON " +
                         q(ref.table) + " FOR EACH ROW EXECUTE FUNCTION tsql_soft_referenced" + args(pcol, t.name, col));
    }
  }
  // PostgreSQL checks a trigger's table and whatever a view selects from when they are created, so
  // tables come first and views last. A view that uses another view must be added after it.
  out.insert(out.end(), indexes_.begin(), indexes_.end());
  out.insert(out.end(), triggers.begin(), triggers.end());
  out.insert(out.end(), views_.begin(), views_.end());
  return out;
}

}  // namespace db
