#include "database/trigramsearch.h"

#include <QChar>
#include <QList>
#include <QString>


#include "database/engine.h"
#include "database/postgresengine.h"
#include "database/session.h"

namespace db {

namespace {

const char* const kTable = "addresses_trigram";

char32_t foldChar(char32_t c) { return QChar::toLower(QChar::toUpper(c)); }

// A character whose letter cases all fold alike, each a single character: it may stand in a run
// looked up in the index. Others (ß, İ, ligatures ...) have case forms of several characters
// that either engine's rule may let match differently; they end a run, as a wildcard does.
bool foldsAlike(char32_t c) {
  const QString s = QString::fromUcs4(&c, 1);
  const QList<uint> upper = s.toUpper().toUcs4(), lower = s.toLower().toUcs4();
  if (upper.size() != 1 || lower.size() != 1) return false;
  const char32_t f = foldChar(c);
  return foldChar(upper[0]) == f && foldChar(lower[0]) == f && foldChar(QChar::toCaseFolded(c)) == f;
}

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

std::string columnList(const std::string& prefix = {}, const std::string& wrap = {}) {
  std::string r;
  for (const std::string& c : trigramColumns()) {
    if (!r.empty()) r += ", ";
    r += wrap.empty() ? prefix + quotedName(c) : wrap + "(" + prefix + quotedName(c) + ")";
  }
  return r;
}

std::string postgresIndex(const std::string& column) { return "IX_addresses_trigram_" + column; }

}  // namespace

const std::vector<std::string>& trigramColumns() {
  static const std::vector<std::string> columns = {"calc_NameAndAddress", "calc_FullName", "CompanyName", "address",
                                                   "PostCode"};
  return columns;
}

std::string trigramFold(const std::string& text) {
  const QList<uint> points = QString::fromStdString(text).toUcs4();
  std::u32string folded;
  folded.reserve(static_cast<size_t>(points.size()));
  for (uint c : points) folded += foldChar(c);
  return QString::fromUcs4(folded.data(), static_cast<qsizetype>(folded.size())).toStdString();
}

namespace {

const char* const kItemsTable = "items_trigram";

std::string itemColumnList(const std::string& prefix = {}, const std::string& wrap = {}) {
  std::string r;
  for (const std::string& c : itemTrigramColumns()) {
    if (!r.empty()) r += ", ";
    r += wrap.empty() ? prefix + quotedName(c) : wrap + "(" + prefix + quotedName(c) + ")";
  }
  return r;
}

int64_t postgresIndexCount(Engine& engine, const std::string& prefix) {
  // The prefix is one of this file's constant names.
  auto r = engine.run("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname LIKE '" + prefix +
                          "%'",
                      {});
  return r->rowCount() == 1 ? r->valueOf(r->cell(0, 0)).toInteger() : 0;
}

bool sqliteHasTable(Engine& engine, const char* name) {
  auto r = engine.run("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", {Value(name)});
  return r->rowCount() > 0;
}

// The FTS5 table of a table's folded columns and the triggers that keep it in step.
std::string sqliteIndexScript(const std::string& fts, const std::string& table, const std::string& key,
                              const std::string& columns, const std::string& folded, const std::string& newFolded) {
  const std::string inserted =
      "INSERT INTO " + fts + " (rowid, " + columns + ") VALUES (NEW.\"" + key + "\", " + newFolded + ");";
  const std::string removed = "DELETE FROM " + fts + " WHERE rowid = OLD.\"" + key + "\";";
  return "CREATE VIRTUAL TABLE " + fts + " USING fts5(" + columns + ", tokenize = 'trigram case_sensitive 1');\n"
         "CREATE TRIGGER " + fts + "_insert AFTER INSERT ON \"" + table + "\" BEGIN " + inserted + " END;\n"
         "CREATE TRIGGER " + fts + "_update AFTER UPDATE OF \"" + key + "\", " + columns + " ON \"" + table +
         "\" BEGIN " + removed + " " + inserted + " END;\n"
         "CREATE TRIGGER " + fts + "_delete AFTER DELETE ON \"" + table + "\" BEGIN " + removed + " END;\n"
         "INSERT INTO " + fts + " (rowid, " + columns + ") SELECT \"" + key + "\", " + folded + " FROM \"" + table +
         "\";\n";
}

}  // namespace

const std::vector<std::string>& itemTrigramColumns() {
  static const std::vector<std::string> columns = {"ItemName", "ItemNotes", "ModelNumber", "SerialNumber"};
  return columns;
}

bool hasTrigramIndex(Engine& engine) {
  if (dynamic_cast<PostgresEngine*>(&engine))
    return postgresIndexCount(engine, "IX\\_addresses\\_trigram\\_") == static_cast<int64_t>(trigramColumns().size()) &&
           postgresIndexCount(engine, "IX\\_items\\_trigram\\_") == static_cast<int64_t>(itemTrigramColumns().size());
  return sqliteHasTable(engine, kTable) && sqliteHasTable(engine, kItemsTable);
}

void addTrigramIndex(Engine& engine) {
  if (hasTrigramIndex(engine)) return;
  if (dynamic_cast<PostgresEngine*>(&engine)) {
    // The fold works on the whole text (upper and lower case of ICU's root locale); the only
    // rule of that locale that looks at a letter's neighbours gives a final sigma, made a
    // sigma again so that the fold stays one of single characters.
    std::string script =
        "CREATE EXTENSION IF NOT EXISTS pg_trgm;\n"
        "CREATE OR REPLACE FUNCTION tsql_trigram_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$\n"
        "  SELECT translate(lower(upper(t COLLATE \"und-x-icu\")), 'ς', 'σ') COLLATE \"C\" $$;\n"
        "CREATE OR REPLACE FUNCTION tsql_trigram_match(t text, p text) RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL "
        "SAFE AS $$\n"
        "  SELECT tsql_trigram_fold(t) COLLATE \"C\" LIKE tsql_trigram_fold(p) COLLATE \"C\" $$;\n";
    for (const std::string& c : trigramColumns())
      script += "CREATE INDEX IF NOT EXISTS " + quotedName(postgresIndex(c)) + " ON \"addresses\" USING gin ((tsql_trigram_fold(" +
                quotedName(c) + ") COLLATE \"C\") gin_trgm_ops);\n";
    for (const std::string& c : itemTrigramColumns())
      script += "CREATE INDEX IF NOT EXISTS " + quotedName("IX_items_trigram_" + c) +
                " ON \"items\" USING gin ((tsql_trigram_fold(" + quotedName(c) + ") COLLATE \"C\") gin_trgm_ops);\n";
    script += "ANALYZE \"addresses\"";
    engine.runScript(script);
    return;
  }
  std::string script;
  if (!sqliteHasTable(engine, kTable))
    script += sqliteIndexScript(kTable, "addresses", "AddressId", columnList(), columnList("", "tsql_trigram_fold"),
                                columnList("NEW.", "tsql_trigram_fold"));
  if (!sqliteHasTable(engine, kItemsTable))
    script += sqliteIndexScript(kItemsTable, "items", "ItemId", itemColumnList(), itemColumnList("", "tsql_trigram_fold"),
                                itemColumnList("NEW.", "tsql_trigram_fold"));
  engine.runScript(script);
}

std::vector<std::string> likeLiteralRuns(const std::string& pattern) {
  const QList<uint> p = QString::fromStdString(pattern).toUcs4();
  std::vector<std::string> runs;
  std::u32string run;
  auto end = [&] {
    if (run.size() >= 3) runs.push_back(QString::fromUcs4(run.data(), static_cast<qsizetype>(run.size())).toStdString());
    run.clear();
  };
  for (qsizetype i = 0; i < p.size(); ++i) {
    const char32_t c = p[i];
    if (c == '%' || c == '_') {
      end();
    } else if (c == '[') {
      // A class, as the engine's LIKE reads one: up to the next ']' after at least one member.
      end();
      const qsizetype first = i + 1 + (i + 1 < p.size() && p[i + 1] == '^' ? 1 : 0);
      if (i + 2 < p.size()) {
        for (qsizetype k = first + 1; k < p.size(); ++k)
          if (p[k] == ']') {
            i = k;
            break;
          }
      }
    } else if (!foldsAlike(c)) {
      end();
    } else {
      run += c;
    }
  }
  end();
  return runs;
}

std::string trigramColumn(const std::string& column) {
  const std::string prefix = "addresses.";
  if (QString::fromStdString(column.substr(0, prefix.size())).compare(QString::fromStdString(prefix), Qt::CaseInsensitive) != 0)
    return {};
  for (const std::string& c : trigramColumns())
    if (QString::fromStdString(c).compare(QString::fromStdString(column.substr(prefix.size())), Qt::CaseInsensitive) == 0) return c;
  return {};
}

namespace {

std::string phrase(const std::string& column, const std::string& text) {
  std::string r = column + " : \"";
  for (char ch : text) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return r + "\"";
}

}  // namespace

std::optional<TrigramCondition> trigramCondition(bool postgres, const std::string& column, const std::string& pattern) {
  const std::string name = trigramColumn(column);
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> runs = likeLiteralRuns(pattern);
  if (runs.empty()) return std::nullopt;
  TrigramCondition r;
  if (postgres) {
    // The runs in order, as a LIKE of the folded texts that the index serves.
    std::string like = "%";
    for (const std::string& run : runs) {
      for (char ch : run) {
        if (ch == '%' || ch == '_' || ch == '\\') like += '\\';
        like += ch;
      }
      like += '%';
    }
    r.sql = "tsql_trigram_match(addresses." + name + ", ?)";
    r.values.push_back(like);
    return r;
  }
  // Each run as a quoted phrase of the column, folded as the table holds the texts.
  std::string match;
  for (const std::string& run : runs) match += (match.empty() ? "" : " AND ") + phrase(name, trigramFold(run));
  r.sql = "addresses.AddressId IN (SELECT rowid FROM " + std::string(kTable) + " WHERE " + kTable + " MATCH ?)";
  r.values.push_back(match);
  return r;
}

std::optional<TrigramCondition> trigramNarrowing(Session& session, const std::string& column, const std::string& pattern,
                                                 int64_t most) {
  const bool postgres = dynamic_cast<PostgresEngine*>(&session.engine()) != nullptr;
  std::optional<TrigramCondition> c = trigramCondition(postgres, column, pattern);
  if (!c) return std::nullopt;
  // The candidates counted no further than the limit: the index reads them lazily on SQLite.
  Values values;
  for (const std::string& v : c->values) values.emplace_back(v);
  const std::string count =
      postgres ? "SELECT COUNT(*) AS n FROM (SELECT TOP " + std::to_string(most + 1) + " AddressId FROM addresses WHERE " +
                     c->sql + ") x"
               : "SELECT COUNT(*) AS n FROM (SELECT TOP " + std::to_string(most + 1) + " rowid FROM " + kTable + " WHERE " +
                     kTable + " MATCH ?) x";
  auto r = session.run(count, values);
  if (r->rowCount() != 1 || r->valueOf(r->cell(0, 0)).toInteger() > most) return std::nullopt;
  return c;
}

std::string itemSearchPattern(const std::string& text) {
  std::string r = "%";
  for (char ch : text) {
    if (ch == '[') r += "[[]";
    else if (ch == '%') r += "[%]";
    else if (ch == '_') r += "[_]";
    else r += ch;
  }
  return r + "%";
}

std::optional<std::vector<int64_t>> itemSearchCandidates(Session& session, const std::string& text, int64_t most) {
  const std::vector<std::string> runs = likeLiteralRuns(itemSearchPattern(text));
  if (runs.empty()) return std::nullopt;
  const bool postgres = dynamic_cast<PostgresEngine*>(&session.engine()) != nullptr;
  std::string sql = "SELECT TOP " + std::to_string(most + 1) + " ";
  Values values;
  if (postgres) {
    std::string like = "%";
    for (const std::string& run : runs) {
      for (char ch : run) {
        if (ch == '%' || ch == '_' || ch == '\\') like += '\\';
        like += ch;
      }
      like += '%';
    }
    sql += "ItemId FROM items WHERE ";
    for (size_t i = 0; i < itemTrigramColumns().size(); ++i) {
      sql += (i ? " OR " : "") + std::string("tsql_trigram_match(items.") + itemTrigramColumns()[i] + ", ?)";
      values.emplace_back(like);
    }
  } else {
    // Every run in one column, for any of the columns, as the LIKE of each column is or-ed.
    std::string match;
    for (const std::string& c : itemTrigramColumns()) {
      std::string all;
      for (const std::string& run : runs) all += (all.empty() ? "" : " AND ") + phrase(c, trigramFold(run));
      match += (match.empty() ? "(" : " OR (") + all + ")";
    }
    sql += "rowid AS ItemId FROM " + std::string(kItemsTable) + " WHERE " + kItemsTable + " MATCH ?";
    values.emplace_back(match);
  }
  auto r = session.run(sql, values);
  if (r->rowCount() > most) return std::nullopt;
  std::vector<int64_t> ids;
  ids.reserve(static_cast<size_t>(r->rowCount()));
  for (int i = 0; i < r->rowCount(); ++i) ids.push_back(r->valueOf(r->cell(i, 0)).toInteger());
  return ids;
}

}  // namespace db
