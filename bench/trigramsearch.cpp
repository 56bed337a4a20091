// Quick Find's text search (the name and address containing the typed text, at most 200 rows,
// ordered by surname) over 100,000 and 1,000,000 addresses, through the trigram index of the
// addresses against the LIKE scan alone: the median time of a search that one address matches
// and of one that most match, both sizes held open and searched in turns (rounds, a search of
// each size in each). One match is searched twice: by a surname only one address has
// (as real names and post codes are: rare trigrams), and by a house number with its street,
// where every address has a number of its own from 1 to the count of addresses, so that even the
// rarest trigram of a number is held by a share of every table and its rows grow with it (the
// benchmark prints how many, and the time of looking up the rarest trigrams alone). Aims: one
// match below 30 ms at 100,000, and at most 1.5 times that at 1,000,000. Runs on SQLite, and on
// PostgreSQL too when the test cluster is named (QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT,
// QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD).
// Then the stock manager's description search over 200,000 items, one match, through the index
// against the scan. `bench_trigramsearch items` runs that part alone.
#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/benchsupport.h"
#include "database/catalogue.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/trigramsearch.h"

namespace {

// The indexed searches: rounds in which each size is searched once in turn, so that both sizes'
// medians come from the same minutes (on a shared machine, runs minutes apart differ by more
// than these sub-millisecond searches take).
constexpr int kRounds = 31;
// The scans, each of a second or more at 1,000,000: a few, each size in turn.
constexpr int kScans = 3;
// The stock manager's description searches through the index.
constexpr int kItemSearches = 11;
const char* const kSelect =
    "SELECT TOP 200 addresses.AddressId, addresses.fkContactId, addresses.calc_NameAndAddress, "
    "contacts.ContactNumber, contacts.FlagUpContact, ContactTypes.ContactTypeName FROM addresses "
    "LEFT JOIN contacts ON contacts.ContactId = addresses.fkContactId "
    "LEFT JOIN ContactTypes ON ContactTypes.ContactTypeId = contacts.fkContactTypeId "
    "WHERE addresses.system = 0 AND addresses.calc_NameAndAddress LIKE ?";
// The surname only one address has, and the street most addresses are in.
const char* const kSurname = "Wickenden";
const char* const kStreet = "Mill Lane";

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

// One search as Quick Find sends it (the narrowing of the trigram index looked up for it when
// indexed): its time in ms, and that of the look-up alone when asked for.
double searchMs(db::Session& s, const std::string& text, bool indexed, int& rows, double* lookUp = nullptr) {
  QElapsedTimer timer;
  timer.start();
  std::string sql = kSelect;
  const std::string pattern = "%" + text + "%";
  db::Values values{db::Value(pattern)};
  if (indexed) {
    if (const auto c = db::trigramNarrowing(s, "addresses.calc_NameAndAddress", pattern, 2000)) {
      sql += " AND " + c->sql;
      for (const std::string& v : c->values) values.emplace_back(v);
    }
    if (lookUp) *lookUp = static_cast<double>(timer.nsecsElapsed()) / 1e6;
  }
  sql += " ORDER BY addresses.surname, addresses.CompanyName";
  rows = s.run(sql, values)->rowCount();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The rows that hold the rarest trigram of the text's (folded, as the index holds it): on SQLite
// read from the FTS5 table, on PostgreSQL counted through the GIN index of the column.
int64_t rarestTrigramRows(db::Session& s, const std::string& text, bool postgres) {
  const QList<uint> p = QString::fromStdString(db::trigramFold(text)).toUcs4();
  int64_t fewest = -1;
  for (qsizetype i = 0; i + 3 <= p.size(); ++i) {
    const char32_t t[3] = {p[i], p[i + 1], p[i + 2]};
    const std::string trigram = QString::fromUcs4(t, 3).toStdString();
    auto r = postgres ? s.engine().run("SELECT COUNT(*) FROM addresses WHERE tsql_trigram_match(\"calc_NameAndAddress\", $1)",
                                       {db::Value("%" + trigram + "%")})
                      : s.engine().run("SELECT COUNT(*) FROM addresses_trigram WHERE addresses_trigram MATCH ?1",
                                       {db::Value("calc_NameAndAddress : \"" + trigram + "\"")});
    const int64_t n = r->valueOf(r->cell(0, 0)).toInteger();
    if (fewest < 0 || n < fewest) fewest = n;
  }
  return fewest;
}

struct Figures {
  double name = 0, nameScan = 0, one = 0, oneScan = 0, oneLookUp = 0, many = 0, manyScan = 0;
  int nameRows = 0, oneRows = 0, manyRows = 0;
  int64_t rarest = 0;  // the rows of the number's rarest trigram
  // SQLite: the segments of the index as its triggers left them, and the one-match searches once
  // they are merged into one (as quenlow-db add-trigram-index leaves the index it fills).
  int64_t segments = 0;
  double nameMerged = 0, oneMerged = 0;
};

// One size of the addresses, made and held open while both sizes are searched.
struct Size {
  db::DatabaseTarget target;
  int count = 0;
  std::string one;  // the house number with its street that one address has
  std::unique_ptr<db::Session> session;
  Figures f;
};

void make(Size& size, bool postgres) {
  if (postgres) db::dropServerDatabase(size.target);
  QElapsedTimer made;
  made.start();
  db::createMainDatabase(size.target);
  fill(db::openCreationSession(size.target)->engine(), postgres, size.count);
  std::fprintf(stderr, "  %d addresses made in %.1f s\n", size.count, static_cast<double>(made.elapsed()) / 1000);
  size.session =
      std::make_unique<db::Session>(bench::clientEngine(size.target), db::ProcedureCatalogue::mainCatalogue());
  size.one = std::to_string(size.count / 2 + 4321) + " Mill";
}

// Every search of both sizes, each size in turn in every round.
void measure(Size& small, Size& large, bool postgres) {
  Size* const sizes[] = {&small, &large};
  std::vector<double> name[2], one[2], lookUp[2], many[2];
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < 2; ++i) {
      Size& z = *sizes[i];
      double l = 0;
      name[i].push_back(searchMs(*z.session, kSurname, true, z.f.nameRows));
      one[i].push_back(searchMs(*z.session, z.one, true, z.f.oneRows, &l));
      lookUp[i].push_back(l);
      many[i].push_back(searchMs(*z.session, kStreet, true, z.f.manyRows));
    }
  // Each text's scans together: the scan is one statement, which PostgreSQL plans anew for its
  // first five runs on a connection and may then run by a plan made for any pattern.
  std::vector<double> scans[3][2];  // the surname's, the number's, the street's
  for (int text = 0; text < 3; ++text)
    for (int round = 0; round < kScans; ++round)
      for (int i = 0; i < 2; ++i) {
        Size& z = *sizes[i];
        int& rows = text == 0 ? z.f.nameRows : text == 1 ? z.f.oneRows : z.f.manyRows;
        scans[text][i].push_back(searchMs(*z.session, text == 0 ? kSurname : text == 1 ? z.one : kStreet, false, rows));
      }
  for (int i = 0; i < 2; ++i) {
    Figures& f = sizes[i]->f;
    f.name = bench::median(name[i]);
    f.one = bench::median(one[i]);
    f.oneLookUp = bench::median(lookUp[i]);
    f.many = bench::median(many[i]);
    f.nameScan = bench::median(scans[0][i]);
    f.oneScan = bench::median(scans[1][i]);
    f.manyScan = bench::median(scans[2][i]);
  }
  for (Size* z : sizes) z->f.rarest = rarestTrigramRows(*z->session, z->one, postgres);
  if (postgres) return;
  for (Size* z : sizes) {
    auto r = z->session->engine().run("SELECT COUNT(DISTINCT segid) FROM addresses_trigram_idx", {});
    z->f.segments = r->valueOf(r->cell(0, 0)).toInteger();
    z->session->engine().runScript("INSERT INTO addresses_trigram (addresses_trigram) VALUES ('optimize')");
  }
  std::vector<double> nameMerged[2], oneMerged[2];
  int rows = 0;
  for (int round = 0; round < kRounds; ++round)
    for (int i = 0; i < 2; ++i) {
      nameMerged[i].push_back(searchMs(*sizes[i]->session, kSurname, true, rows));
      oneMerged[i].push_back(searchMs(*sizes[i]->session, sizes[i]->one, true, rows));
    }
  for (int i = 0; i < 2; ++i) {
    sizes[i]->f.nameMerged = bench::median(nameMerged[i]);
    sizes[i]->f.oneMerged = bench::median(oneMerged[i]);
  }
}

void close(Size& size, bool postgres) {
  size.session->engine().close();
  size.session.reset();
  if (postgres) db::dropServerDatabase(size.target);
}

void report(const char* engine, const Figures& small, const Figures& large) {
  std::printf("%s, median of %d searches of each size in turns (ms; of %d for the scans): through the index (its\n"
              "look-up of the pattern's rarest trigrams or words included), the scan alone\n",
              engine, kRounds, kScans);
  std::printf("  one match, a surname (%d row):    100k %8.2f %8.2f   1M %8.2f %8.2f   growth %5.2fx\n", large.nameRows,
              small.name, small.nameScan, large.name, large.nameScan, large.name / small.name);
  std::printf("  one match, a number (%d row):     100k %8.2f %8.2f   1M %8.2f %8.2f   growth %5.2fx\n", large.oneRows,
              small.one, small.oneScan, large.one, large.oneScan, large.one / small.one);
  std::printf("    of which the index's look-up:     100k %8.2f            1M %8.2f\n", small.oneLookUp, large.oneLookUp);
  if (small.rarest > 0) {
    std::printf("    the number's rarest trigram is held by %lld rows at 100k and %lld at 1M (%.1f times): its rows\n"
                "    and those of the others it is matched with are read from the index\n",
                static_cast<long long>(small.rarest), static_cast<long long>(large.rarest),
                static_cast<double>(large.rarest) / static_cast<double>(small.rarest));
    if (large.one > 1.5 * small.one)
      std::printf("    aim not met for the number: an index of trigrams finds the rows that hold them all by reading\n"
                  "    each one's list of rows, and here the rarest is held by a share of every table, so its list\n"
                  "    grows with the table; the search stays a look-up of the index (%.2f ms against the scan's\n"
                  "    %.0f ms at 1M)\n",
                  large.one, large.oneScan);
  }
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
  db::Session s(bench::clientEngine(target), db::ProcedureCatalogue::mainCatalogue());
  const std::string text = "item " + std::to_string(count / 2 + 4321);
  auto searched = [&](bool indexed, int searches, int& rows) {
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
    return bench::median(times);
  };
  int rows = 0, scanRows = 0;
  const double indexed = searched(true, kItemSearches, rows);
  const double scanned = searched(false, kScans, scanRows);
  std::printf("%s, the stock manager's description search, one match among %d items (median ms; of %d for the "
              "scan):\n  through the index %8.2f (%d row)   the scan %8.2f (%d row)\n",
              engineName, count, kScans, indexed, rows, scanned, scanRows);
  std::fflush(stdout);
  s.engine().close();
  if (postgres) db::dropServerDatabase(target);
}

// Makes both sizes of the address tables on one engine, searches them in rounds and prints the
// figures.
void runAddresses(db::DatabaseTarget smallTarget, db::DatabaseTarget largeTarget, bool postgres,
                  const char* engineName) {
  Size small, large;
  small.target = std::move(smallTarget);
  large.target = std::move(largeTarget);
  small.count = 100000;
  large.count = 1000000;
  make(small, postgres);
  make(large, postgres);
  measure(small, large, postgres);
  report(engineName, small.f, large.f);
  close(small, postgres);
  close(large, postgres);
  std::fflush(stdout);
}

// A SQLite file of that name in the benchmark's private home.
db::DatabaseTarget sqliteFile(const bench::Application& app, const std::string& name) {
  db::DatabaseTarget t;
  t.path = app.file(name);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // A home folder of its own: the cluster's login is saved there, not in the user's.
  const bench::Application app(argc, argv);
  const bool itemsOnly = argc > 1 && std::string(argv[1]) == "items";
  if (!itemsOnly) {
    runAddresses(sqliteFile(app, "small.db"), sqliteFile(app, "large.db"), false, "SQLite");
    if (const auto small = bench::clusterTarget("bench_trigram_small"))
      runAddresses(*small, *bench::clusterTarget("bench_trigram_large"), true, "PostgreSQL");
    std::printf("aims: one match below 30 ms at 100,000, at most 1.5 times that at 1,000,000\n");
  }
  runItems(sqliteFile(app, "items.db"), false, "SQLite", 200000);
  if (const auto items = bench::clusterTarget("bench_trigram_items")) runItems(*items, true, "PostgreSQL", 200000);
  return 0;
}
