// Quick Find's text search (the name and address containing the typed text, at most 200 rows,
// ordered by surname) over 100,000 and 1,000,000 addresses, through the trigram index of the
// addresses against the LIKE scan alone: the median time of a search that one address matches
// and of one that most match. One match is searched twice: by a surname only one address has
// (as real names and post codes are: rare trigrams), and by a house number with its street,
// where every address has a number of its own from 1 to the count of addresses, so that even the
// rarest trigram of a number is held by a share of every table and its rows grow with it (the
// benchmark prints how many, and the time of looking up the rarest trigrams alone). Aims: one
// match below 30 ms at 100,000, and at most 1.5 times that at 1,000,000. Runs on SQLite, and on PostgreSQL too when the test cluster is named
// (QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD).
// Then the stock manager's description search over 200,000 items, one match, through the index
// against the scan. `bench_trigramsearch items` runs that part alone.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "database/catalogue.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/trigramsearch.h"

namespace {

constexpr int kSearches = 11;
const char* const kSelect =
    "SELECT TOP 200 addresses.AddressId, addresses.fkContactId, addresses.calc_NameAndAddress, "
    "contacts.ContactNumber, contacts.FlagUpContact, ContactTypes.ContactTypeName FROM addresses "
    "LEFT JOIN contacts ON contacts.ContactId = addresses.fkContactId "
    "LEFT JOIN ContactTypes ON ContactTypes.ContactTypeId = contacts.fkContactTypeId "
    "WHERE addresses.system = 0 AND addresses.calc_NameAndAddress LIKE ?";

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Contact and address x + 1 belong together (row 1 of each is the placeholder).
void fill(db::Engine& e, bool postgres, int count) {
  const std::string n = std::to_string(count);
  const std::string rows = postgres ? " FROM generate_series(1, " + n + ") AS n(x)" : " FROM n";
  const std::string with = postgres ? "" : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ") ";
  const std::string t = postgres ? "CAST(x AS text)" : "x";
  const std::string m = postgres ? "CAST(x % 997 AS text)" : "(x % 997)";
  e.runScript(with + "INSERT INTO \"contacts\" (\"ContactId\", \"ContactNumber\") SELECT x + 1, x" + rows);
  e.runScript(with + "INSERT INTO \"addresses\" (\"AddressId\", \"fkContactId\", \"SortOrder\", \"surname\", \"address\", "
              "\"PostCode\", \"calc_FullName\", \"calc_NameAndAddress\") SELECT x + 1, x + 1, 1, 'Surname' || " + m +
              ", " + t + " || ' Mill Lane', 'QX1 1AA', 'Mr Surname' || " + m + ", 'Mr Surname' || " + m + " || ', ' || " +
              t + " || ' Mill Lane, Kestlebury, QX1 1AA'" + rows);
  // One address of a surname of its own (its contact is the placeholder contact).
  e.runScript("INSERT INTO \"addresses\" (\"AddressId\", \"fkContactId\", \"SortOrder\", \"surname\", \"address\", "
              "\"PostCode\", \"calc_FullName\", \"calc_NameAndAddress\") VALUES (" + std::to_string(count + 2) +
              ", 1, 1, 'Wickenden', '14 Mill Lane', 'QX1 1AA', 'Mrs Wickenden', 'Mrs Wickenden, 14 Mill Lane, Kestlebury, "
              "QX1 1AA')");
  // On PostgreSQL as autovacuum leaves the tables: the statistics made, the GIN indexes' lists of
  // new entries (read whole by every search until then) merged.
  e.runScript(postgres ? "VACUUM ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)");
}

// The search as Quick Find sends it (the narrowing of the trigram index looked up for each).
// lookUp: the median of the look-up of the index alone (the narrowing), when given.
double medianMs(db::Session& s, const std::string& text, bool indexed, int& rows, int searches = kSearches,
                double* lookUp = nullptr) {
  const std::string pattern = "%" + text + "%";
  std::vector<double> times, lookUps;
  for (int i = 0; i < searches; ++i) {
    QElapsedTimer timer;
    timer.start();
    std::string sql = kSelect;
    db::Values values{db::Value(pattern)};
    if (indexed) {
      if (const auto c = db::trigramNarrowing(s, "addresses.calc_NameAndAddress", pattern, 2000)) {
        sql += " AND " + c->sql;
        for (const std::string& v : c->values) values.emplace_back(v);
      }
      lookUps.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    sql += " ORDER BY addresses.surname, addresses.CompanyName";
    rows = s.run(sql, values)->rowCount();
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  std::sort(lookUps.begin(), lookUps.end());
  if (lookUp && !lookUps.empty()) *lookUp = lookUps[lookUps.size() / 2];
  return times[times.size() / 2];
}

// The rows that hold the rarest trigram of the text's (folded, as the index holds it), read
// from the index of a SQLite database.
int64_t rarestTrigramRows(db::Session& s, const std::string& text) {
  const QList<uint> p = QString::fromStdString(db::trigramFold(text)).toUcs4();
  int64_t fewest = -1;
  for (qsizetype i = 0; i + 3 <= p.size(); ++i) {
    const char32_t t[3] = {p[i], p[i + 1], p[i + 2]};
    auto r = s.engine().run("SELECT COUNT(*) FROM addresses_trigram WHERE addresses_trigram MATCH ?1",
                            {db::Value("calc_NameAndAddress : \"" + QString::fromUcs4(t, 3).toStdString() + "\"")});
    const int64_t n = r->valueOf(r->cell(0, 0)).toInteger();
    if (fewest < 0 || n < fewest) fewest = n;
  }
  return fewest;
}

struct Figures {
  double name = 0, nameScan = 0, one = 0, oneScan = 0, oneLookUp = 0, many = 0, manyScan = 0;
  int nameRows = 0, oneRows = 0, manyRows = 0;
  int64_t rarest = 0;  // the rows of the number's rarest trigram (SQLite)
  // SQLite: the segments of the index as its triggers left them, and the one-match searches once
  // they are merged into one (as quenlow-db add-trigram-index leaves the index it fills).
  int64_t segments = 0;
  double nameMerged = 0, oneMerged = 0;
};

// A client's connection to the database, which may not change the schema.
std::unique_ptr<db::Engine> clientEngine(const db::DatabaseTarget& target) {
  std::unique_ptr<db::Engine> engine = db::makeEngine(target.instance());
  db::ConnectionParams p;
  p.server = target.host;
  p.database = target.file() ? target.path : target.name;
  p.login = target.login;
  p.password = target.password;
  engine->open(p);
  return engine;
}

Figures run(const db::DatabaseTarget& target, bool postgres, int count) {
  if (postgres) db::dropServerDatabase(target);
  QElapsedTimer made;
  made.start();
  db::createMainDatabase(target);
  fill(db::openCreationSession(target)->engine(), postgres, count);
  std::fprintf(stderr, "  %d addresses made in %.1f s\n", count, static_cast<double>(made.elapsed()) / 1000);
  db::Session s(clientEngine(target), db::ProcedureCatalogue::mainCatalogue());
  Figures f;
  f.name = medianMs(s, "Wickenden", true, f.nameRows);
  f.nameScan = medianMs(s, "Wickenden", false, f.nameRows, 3);
  const std::string one = std::to_string(count / 2 + 4321) + " Mill";
  f.one = medianMs(s, one, true, f.oneRows, kSearches, &f.oneLookUp);
  f.oneScan = medianMs(s, one, false, f.oneRows, 3);
  if (!postgres) {
    f.rarest = rarestTrigramRows(s, one);
    auto r = s.engine().run("SELECT COUNT(DISTINCT segid) FROM addresses_trigram_idx", {});
    f.segments = r->valueOf(r->cell(0, 0)).toInteger();
  }
  f.many = medianMs(s, "Mill Lane", true, f.manyRows);
  f.manyScan = medianMs(s, "Mill Lane", false, f.manyRows);
  if (!postgres) {
    s.engine().runScript("INSERT INTO addresses_trigram (addresses_trigram) VALUES ('optimize')");
    int rows = 0;
    f.nameMerged = medianMs(s, "Wickenden", true, rows);
    f.oneMerged = medianMs(s, one, true, rows);
  }
  s.engine().close();
  if (postgres) db::dropServerDatabase(target);
  return f;
}

void report(const char* engine, const Figures& small, const Figures& large) {
  std::printf("%s, median of %d searches (ms; of 3 for the scans of one match): through the index (its look-up of\n"
              "the pattern's rarest trigrams or words included), the scan alone\n", engine, kSearches);
  std::printf("  one match, a surname (%d row):    100k %8.2f %8.2f   1M %8.2f %8.2f   growth %5.2fx\n", large.nameRows,
              small.name, small.nameScan, large.name, large.nameScan, large.name / small.name);
  std::printf("  one match, a number (%d row):     100k %8.2f %8.2f   1M %8.2f %8.2f   growth %5.2fx\n", large.oneRows,
              small.one, small.oneScan, large.one, large.oneScan, large.one / small.one);
  std::printf("    of which the index's look-up:     100k %8.2f            1M %8.2f\n", small.oneLookUp, large.oneLookUp);
  if (small.rarest > 0)
    std::printf("    the number's rarest trigram is held by %lld rows at 100k and %lld at 1M: its rows and the\n"
                "    others' it is matched with are read, and grow with the table as the numbers do\n",
                static_cast<long long>(small.rarest), static_cast<long long>(large.rarest));
  std::printf("  most match (%d rows):            100k %8.2f %8.2f   1M %8.2f %8.2f\n", large.manyRows, small.many,
              small.manyScan, large.many, large.manyScan);
  if (small.segments > 0) {
    std::printf("  the index's segments, as its triggers left them: %lld at 100k, %lld at 1M (each trigram looked up\n"
                "  is sought in every one); merged into one (as quenlow-db add-trigram-index leaves it):\n",
                static_cast<long long>(small.segments), static_cast<long long>(large.segments));
    std::printf("    one match, a surname:             100k %8.2f            1M %8.2f   growth %5.2fx\n", small.nameMerged,
                large.nameMerged, large.nameMerged / small.nameMerged);
    std::printf("    one match, a number:              100k %8.2f            1M %8.2f   growth %5.2fx\n", small.oneMerged,
                large.oneMerged, large.oneMerged / small.oneMerged);
  }
}

// The stock manager's description search over `count` items: the procedure as the stock manager
// calls it, with the candidates of the index looked up for each search, against the scan.
void runItems(const db::DatabaseTarget& target, bool postgres, const char* engineName, int count) {
  if (postgres) db::dropServerDatabase(target);
  QElapsedTimer made;
  made.start();
  db::createMainDatabase(target);
  {
    auto c = db::openCreationSession(target);
    db::Engine& e = c->engine();
    const std::string n = std::to_string(count);
    const std::string rows = postgres ? " FROM generate_series(1, " + n + ") AS n(x)" : " FROM n";
    const std::string with =
        postgres ? "" : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + n + ") ";
    const std::string t = postgres ? "CAST(x AS text)" : "x";
    const std::string m = postgres ? "CAST(x % 997 AS text)" : "(x % 997)";
    e.runScript(with +
                "INSERT INTO \"items\" (\"ItemNumber\", \"fkItemTypeId\", \"fkItemStatusId\", \"fkLocationId\", "
                "\"ItemName\", \"ItemNotes\", \"ModelNumber\", \"system\") SELECT x + 1000, "
                "(SELECT MIN(\"WeightId\") FROM \"weights\"), (SELECT MIN(\"ItemStatusId\") FROM \"ItemStatus\"), "
                "(SELECT MIN(\"LocationId\") FROM \"ItemLocations\"), 'Oak table ' || " + m +
                ", 'Donated item ' || " + t + ", 'MD-' || " + m + ", 0" + rows);
    // As autovacuum leaves the tables (above).
    e.runScript(postgres ? "VACUUM ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)");
  }
  std::fprintf(stderr, "  %d items made in %.1f s\n", count, static_cast<double>(made.elapsed()) / 1000);
  db::Session s(clientEngine(target), db::ProcedureCatalogue::mainCatalogue());
  const std::string text = "item " + std::to_string(count / 2 + 4321);
  auto median = [&](bool indexed, int searches, int& rows) {
    std::vector<double> times;
    for (int i = 0; i < searches; ++i) {
      QElapsedTimer timer;
      timer.start();
      std::string call = "EXEC sp_stockman_selectItemsList @searchText='" + text + "'";
      if (indexed) {
        if (const auto ids = db::itemSearchCandidates(s, text, 2000)) {
          call += ", @searchItemIds='0";
          for (int64_t id : *ids) call += "," + std::to_string(id);
          call += "'";
        }
      }
      rows = s.run(call, {})->rowCount();
      times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  int rows = 0, scanRows = 0;
  const double indexed = median(true, kSearches, rows);
  const double scanned = median(false, 3, scanRows);
  std::printf("%s, the stock manager's description search, one match among %d items (median ms; of 3 for the "
              "scan):\n  through the index %8.2f (%d row)   the scan %8.2f (%d row)\n",
              engineName, count, indexed, rows, scanned, scanRows);
  std::fflush(stdout);
  s.engine().close();
  if (postgres) db::dropServerDatabase(target);
}

db::DatabaseTarget serverTarget(const char* name) {
  db::DatabaseTarget t;
  t.host = env("QUENLOW_TEST_PGHOST");
  t.port = std::atoi(env("QUENLOW_TEST_PGPORT").c_str());
  t.login = env("QUENLOW_TEST_PGLOGIN");
  t.password = env("QUENLOW_TEST_PGPASSWORD");
  t.name = name;
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const bool itemsOnly = argc > 1 && std::string(argv[1]) == "items";
  if (!itemsOnly) {
    db::DatabaseTarget small, large;
    small.path = dir.filePath("small.db").toStdString();
    large.path = dir.filePath("large.db").toStdString();
    const Figures first = run(small, false, 100000);
    report("SQLite", first, run(large, false, 1000000));
    std::fflush(stdout);
  }
  if (!itemsOnly && !env("QUENLOW_TEST_PGHOST").empty()) {
    auto target = [](const char* name) {
      db::DatabaseTarget t;
      t.host = env("QUENLOW_TEST_PGHOST");
      t.port = std::atoi(env("QUENLOW_TEST_PGPORT").c_str());
      t.login = env("QUENLOW_TEST_PGLOGIN");
      t.password = env("QUENLOW_TEST_PGPASSWORD");
      t.name = name;
      return t;
    };
    const Figures first = run(target("bench_trigram_small"), true, 100000);
    report("PostgreSQL", first, run(target("bench_trigram_large"), true, 1000000));
  }
  if (!itemsOnly) std::printf("aims: one match below 30 ms at 100,000, at most 1.5 times that at 1,000,000\n");
  {
    db::DatabaseTarget items;
    items.path = dir.filePath("items.db").toStdString();
    runItems(items, false, "SQLite", 200000);
  }
  if (!env("QUENLOW_TEST_PGHOST").empty()) runItems(serverTarget("bench_trigram_items"), true, "PostgreSQL", 200000);
  return 0;
}
