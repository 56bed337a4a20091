#include "database/trigramsearch.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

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

// The FTS5 table of a table's folded columns and the triggers that keep it in step, filled from
// the rows there are.
std::string sqliteIndexScript(const std::string& fts, const std::string& table, const std::string& key,
                              const std::string& columns, const std::string& folded, const std::string& newFolded) {
  const std::string inserted =
      "INSERT INTO " + fts + " (rowid, " + columns + ") VALUES (NEW.\"" + key + "\", " + newFolded + ");";
  const std::string removed = "DELETE FROM " + fts + " WHERE rowid = OLD.\"" + key + "\";";
  return "CREATE VIRTUAL TABLE " + fts + " USING fts5(" + columns + ", tokenize = 'trigram case_sensitive 1');\n"
         // Two segments of a level are merged into one of the next: a table that grows by one row
         // at a time keeps a few segments however large it grows (with four, their number grows
         // with the table), and a search looks each trigram up in every segment.
         "INSERT INTO " + fts + " (" + fts + ", rank) VALUES ('automerge', 2);\n"
         "CREATE TRIGGER " + fts + "_insert AFTER INSERT ON \"" + table + "\" BEGIN " + inserted + " END;\n"
         "CREATE TRIGGER " + fts + "_update AFTER UPDATE OF \"" + key + "\", " + columns + " ON \"" + table +
         "\" BEGIN " + removed + " " + inserted + " END;\n"
         "CREATE TRIGGER " + fts + "_delete AFTER DELETE ON \"" + table + "\" BEGIN " + removed + " END;\n"
         "INSERT INTO " + fts + " (rowid, " + columns + ") SELECT \"" + key + "\", " + folded + " FROM \"" + table +
         "\";\n"
         // The rows there are in one segment: a search looks each trigram up in every segment.
         "INSERT INTO " + fts + " (" + fts + ") VALUES ('optimize');\n";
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

// A text as an FTS5 string: one phrase of its trigrams.
std::string quoted(const std::string& text) {
  std::string r = "\"";
  for (char ch : text) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return r + "\"";
}

std::string phrase(const std::string& column, const std::string& text) { return column + " : " + quoted(text); }

// The runs in order, as a LIKE of the folded texts that the PostgreSQL index serves.
std::string runsAsLike(const std::vector<std::string>& runs) {
  std::string like = "%";
  for (const std::string& run : runs) {
    for (char ch : run) {
      if (ch == '%' || ch == '_' || ch == '\\') like += '\\';
      like += ch;
    }
    like += '%';
  }
  return like;
}

}  // namespace

std::optional<TrigramCondition> trigramCondition(bool postgres, const std::string& column, const std::string& pattern) {
  const std::string name = trigramColumn(column);
  if (name.empty()) return std::nullopt;
  const std::vector<std::string> runs = likeLiteralRuns(pattern);
  if (runs.empty()) return std::nullopt;
  TrigramCondition r;
  if (postgres) {
    r.sql = "tsql_trigram_match(addresses." + name + ", ?)";
    r.values.push_back(runsAsLike(runs));
    return r;
  }
  // Each run as a quoted phrase of the column, folded as the table holds the texts.
  std::string match;
  for (const std::string& run : runs) match += (match.empty() ? "" : " AND ") + phrase(name, trigramFold(run));
  r.sql = "addresses.AddressId IN (SELECT rowid FROM " + std::string(kTable) + " WHERE " + kTable + " MATCH ?)";
  r.values.push_back(match);
  return r;
}

namespace {

// The most trigrams of a pattern that are weighed: a long pattern is narrowed enough by some of
// them, spread over its runs.
constexpr size_t kMostWeighed = 24;
// The most of the rarest trigrams a search matches: each further one narrows little more.
constexpr size_t kMostMatched = 4;
// How many times `most` rows the rarest trigram of a pattern may be in for the rarest to be
// matched on SQLite.
constexpr int64_t kCommon = 8;
// The rows of each trigram read to weigh it.
constexpr int64_t kWeighed = 200;
// The share of the rows below which a word of a pattern is rare in PostgreSQL's statistics.
constexpr double kRareShare = 0.02;

// The distinct trigrams of the runs, folded as the index holds the texts, at most kMostWeighed
// of them taken evenly over the whole.
std::vector<std::string> runTrigrams(const std::vector<std::string>& runs) {
  std::vector<std::string> all;
  for (const std::string& run : runs) {
    const QList<uint> p = QString::fromStdString(trigramFold(run)).toUcs4();
    for (qsizetype i = 0; i + 3 <= p.size(); ++i) {
      const char32_t t[3] = {p[i], p[i + 1], p[i + 2]};
      std::string trigram = QString::fromUcs4(t, 3).toStdString();
      if (std::find(all.begin(), all.end(), trigram) == all.end()) all.push_back(std::move(trigram));
    }
  }
  if (all.size() <= kMostWeighed) return all;
  std::vector<std::string> some;
  for (size_t i = 0; i < kMostWeighed; ++i) some.push_back(all[i * all.size() / kMostWeighed]);
  return some;
}

// The rarest trigrams of the runs in the FTS5 table (in any column), at most kMostMatched of
// them, rarest first. Each trigram's rows are read no further than kWeighed of them, in the
// order of their rowids: one that more rows hold is weighed by how far into the table they
// reach. (A vocabulary table would count each exactly, but by reading the whole list of every
// common trigram.)
struct RareTrigrams {
  std::vector<std::string> trigrams;
  double rows = 0;  // the rows that hold the rarest, as weighed
};
RareTrigrams rarestTrigrams(Session& session, const char* fts, const std::vector<std::string>& runs) {
  const std::vector<std::string> trigrams = runTrigrams(runs);
  if (trigrams.empty()) return {};
  const std::string table(fts);
  std::string sql = "SELECT -1 AS i, COUNT(*) AS n, MAX(rowid) AS last FROM (SELECT TOP 1 rowid FROM " + table + " ORDER BY rowid DESC) t";
  Values values;
  for (size_t i = 0; i < trigrams.size(); ++i) {
    sql += " UNION ALL SELECT " + std::to_string(i) + ", COUNT(*), MAX(rowid) FROM (SELECT TOP " + std::to_string(kWeighed) +
           " rowid FROM " + table + " WHERE " + table + " MATCH ?) x" + std::to_string(i);
    values.emplace_back(quoted(trigrams[i]));
  }
  auto r = session.run(sql, values);
  double top = 0;
  std::vector<std::pair<double, size_t>> weighed;
  for (int row = 0; row < r->rowCount(); ++row) {
    const int64_t i = r->valueOf(r->cell(row, 0)).toInteger(), n = r->valueOf(r->cell(row, 1)).toInteger();
    const Value last = r->valueOf(r->cell(row, 2));
    if (i < 0) {
      top = last.isNull() ? 0 : static_cast<double>(last.toInteger());
      continue;
    }
    double rows = static_cast<double>(n);
    if (n >= kWeighed && last.toInteger() > 0) rows = std::max(rows, rows * top / static_cast<double>(last.toInteger()));
    weighed.emplace_back(rows, static_cast<size_t>(i));
  }
  std::sort(weighed.begin(), weighed.end());
  RareTrigrams chosen;
  if (!weighed.empty()) chosen.rows = weighed.front().first;
  for (size_t k = 0; k < weighed.size() && k < kMostMatched; ++k) chosen.trigrams.push_back(trigrams[weighed[k].second]);
  return chosen;
}

// The words of the runs (of letters and digits, between other characters) of at least three
// characters, all of them ASCII letters or digits, folded and each once: pieces of the runs
// whose trigrams pg_trgm takes alike under any locale.
std::vector<std::string> runWords(const std::vector<std::string>& runs) {
  std::vector<std::string> words;
  for (const std::string& run : runs) {
    std::string word;
    bool ascii = true;
    auto end = [&] {
      if (word.size() >= 3 && ascii && std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
      word.clear();
      ascii = true;
    };
    for (const QChar ch : QString::fromStdString(trigramFold(run))) {
      if (!ch.isLetterOrNumber()) {
        end();
        continue;
      }
      if (ch.unicode() >= 0x80) ascii = false;
      else word += static_cast<char>(ch.unicode());
    }
    end();
  }
  return words;
}

// The words of the runs that few rows of a table hold, by the statistics of one of its columns
// (its most common values with their shares, and a histogram of the others: those of the table,
// which the client's login may read, unlike those of an index): at most kMostMatched of them,
// rarest first. None when the statistics are not there (before the first ANALYZE) or every word
// is common: the whole runs then narrow the search. A common word's trigrams have lists of
// nearly every row, which the GIN index reads whole. (The words are of ASCII letters and digits,
// which lower() folds as the index does.)
std::vector<std::string> rareWords(Session& session, const std::string& table, const std::string& column,
                                   const std::vector<std::string>& runs) {
  const std::vector<std::string> words = runWords(runs);
  if (words.empty()) return {};
  std::string array = "{";
  for (const std::string& w : words) array += (array.size() > 1 ? ",\"" : "\"") + w + "\"";
  array += "}";
  auto r = session.engine().run(
      "SELECT w.word, COALESCE((SELECT SUM(m.f) FROM unnest(s.most_common_vals::text::text[], s.most_common_freqs) AS m(v, f) "
      "WHERE strpos(lower(m.v), w.word) > 0), 0) + (1 - COALESCE((SELECT SUM(f) FROM unnest(s.most_common_freqs) AS f), 0) - "
      "s.null_frac) * COALESCE((SELECT COUNT(*) FILTER (WHERE strpos(lower(h), w.word) > 0)::float8 / NULLIF(COUNT(*), 0) "
      "FROM unnest(s.histogram_bounds::text::text[]) AS h), 0) AS share FROM pg_stats s, unnest($1::text[]) AS w(word) "
      "WHERE s.schemaname = current_schema() AND s.tablename = $2 AND s.attname = $3",
      {Value(array), Value(table), Value(column)});
  std::vector<std::pair<double, std::string>> rare;
  for (int row = 0; row < r->rowCount(); ++row) {
    const double share = r->valueOf(r->cell(row, 1)).toReal();
    if (share < kRareShare) rare.emplace_back(share, r->valueOf(r->cell(row, 0)).toText());
  }
  std::sort(rare.begin(), rare.end());
  std::vector<std::string> chosen;
  for (size_t k = 0; k < rare.size() && k < kMostMatched; ++k) chosen.push_back(rare[k].second);
  return chosen;
}

}  // namespace

std::optional<TrigramCondition> trigramNarrowing(Session& session, const std::string& column, const std::string& pattern,
                                                 int64_t most) {
  const bool postgres = dynamic_cast<PostgresEngine*>(&session.engine()) != nullptr;
  std::optional<TrigramCondition> c = trigramCondition(postgres, column, pattern);
  if (!c) return std::nullopt;
  if (!postgres) {
    // Matching every run reads each of its trigrams' whole lists, of every row for a common one:
    // the rarest few narrow alike, as every row that matches holds each trigram of the runs.
    // The condition stays a match of the index (a list refreshed later finds the rows of then);
    // when fewer than kWeighed rows hold the rarest it needs no count. When even the rarest is
    // in many times `most` rows, the whole runs are counted instead (below).
    const RareTrigrams rare = rarestTrigrams(session, kTable, likeLiteralRuns(pattern));
    if (!rare.trigrams.empty() && rare.rows <= static_cast<double>(kCommon * most)) {
      const std::string name = trigramColumn(column);
      std::string match;
      for (const std::string& t : rare.trigrams) match += (match.empty() ? "" : " AND ") + phrase(name, t);
      if (rare.rows < static_cast<double>(std::min(kWeighed, most + 1))) {
        c->values = {match};
        return c;
      }
      auto r = session.run("SELECT COUNT(*) AS n FROM (SELECT TOP " + std::to_string(most + 1) + " rowid FROM " + kTable +
                               " WHERE " + kTable + " MATCH ?) x",
                           {Value(match)});
      if (r->rowCount() == 1 && r->valueOf(r->cell(0, 0)).toInteger() <= most) {
        c->values = {match};
        return c;
      }
    }
  } else {
    // The rare words alone, each as a LIKE of the folded texts: every row that matches holds
    // each word of the runs.
    const std::vector<std::string> words = rareWords(session, "addresses", trigramColumn(column), likeLiteralRuns(pattern));
    if (!words.empty()) {
      c->sql.clear();
      c->values.clear();
      for (const std::string& w : words) {
        c->sql += (c->sql.empty() ? "" : " AND ") + std::string("tsql_trigram_match(addresses.") + trigramColumn(column) + ", ?)";
        c->values.push_back("%" + w + "%");
      }
    }
  }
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
  ResultPtr r;
  if (postgres) {
    const std::string like = runsAsLike(runs);
    // Each column by its rare words alone when its statistics tell them, else by the whole runs.
    sql += "ItemId FROM items WHERE ";
    for (size_t i = 0; i < itemTrigramColumns().size(); ++i) {
      const std::string& c = itemTrigramColumns()[i];
      const std::vector<std::string> words = rareWords(session, "items", c, runs);
      std::string all;
      for (const std::string& w : words) {
        all += (all.empty() ? "" : " AND ") + std::string("tsql_trigram_match(items.") + c + ", ?)";
        values.emplace_back("%" + w + "%");
      }
      if (words.empty()) {
        all = "tsql_trigram_match(items." + c + ", ?)";
        values.emplace_back(like);
      }
      sql += (i ? " OR (" : "(") + all + ")";
    }
    r = session.run(sql, values);
  } else {
    // The rarest trigrams of the runs in one column, for any of the columns, as the LIKE of each
    // column is or-ed (every trigram of a run is in each item column it matches); when more
    // items than `most` hold them, every run in one column.
    const RareTrigrams rare = rarestTrigrams(session, kItemsTable, runs);
    auto match = [&](bool whole) {
      if (rare.trigrams.empty()) whole = true;
      std::string m;
      for (const std::string& c : itemTrigramColumns()) {
        std::string all;
        for (const std::string& t : whole ? runs : rare.trigrams)
          all += (all.empty() ? "" : " AND ") + phrase(c, whole ? trigramFold(t) : t);
        m += (m.empty() ? "(" : " OR (") + all + ")";
      }
      return m;
    };
    sql += "rowid AS ItemId FROM " + std::string(kItemsTable) + " WHERE " + kItemsTable + " MATCH ?";
    r = session.run(sql, {Value(match(false))});
    if (r->rowCount() > most) r = session.run(sql, {Value(match(true))});
  }
  if (r->rowCount() > most) return std::nullopt;
  std::vector<int64_t> ids;
  ids.reserve(static_cast<size_t>(r->rowCount()));
  for (int i = 0; i < r->rowCount(); ++i) ids.push_back(r->valueOf(r->cell(i, 0)).toInteger());
  return ids;
}

}  // namespace db
