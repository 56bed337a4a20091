// The searches of the addresses by part of a text on the trigram index: the rows are those of
// the LIKE scan for any text and pattern; new databases have the index, an older one answers by
// the scan until quenlow-db adds it; adding, editing and deleting addresses keeps it in step.
#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "contacts/addresssearch.h"
#include "core/datamodule_sqlserver.h"
#include "database/catalogue.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/trigramsearch.h"
#include "support/randomtexts.h"
#include "support/trigramindex.h"
#include "support/testdatabase.h"

namespace {

using testsupport::TestEngine;

const std::vector<std::string> kColumns = {"addresses.calc_NameAndAddress", "addresses.calc_FullName",
                                           "addresses.CompanyName", "addresses.address", "addresses.PostCode"};

class AddressSearchTest : public ::testing::Test {
 protected:
  TDataModule_SQLServer& dm() { return db.module(); }

  // The address ids, in order, of a select on addresses with its values.
  std::string ids(const std::string& where, const db::Values& values) {
    DataSet ds;
    if (!dm().RunSelectQuery(ds, "select AddressId from addresses where system = 0 and " + where + " order by AddressId", values))
      return "<failed: " + dm().getLastError() + ">";
    std::string r;
    for (; !ds.eof(); ds.next()) r += std::to_string(ds.fieldByName("AddressId").asInteger()) + " ";
    return r;
  }
  // The rows of today's scan, and of the scan narrowed by the index when it narrows.
  std::string scanned(const std::string& column, const std::string& pattern) {
    return ids(column + " like ?", {db::Value(pattern)});
  }
  std::string narrowed(const std::string& column, const std::string& pattern, bool* used = nullptr) {
    const auto c = addressSearchCandidates(column, pattern);
    if (used) *used = c.has_value();
    if (!c) return scanned(column, pattern);
    db::Values values{db::Value(pattern)};
    for (const std::string& v : c->values) values.emplace_back(v);
    return ids(column + " like ? and " + c->condition, values);
  }
  // The candidates alone: the rows the index holds the pattern's runs for.
  std::string candidates(const std::string& column, const std::string& pattern) {
    const auto c = addressSearchCandidates(column, pattern);
    if (!c) return "<no index>";
    db::Values values;
    for (const std::string& v : c->values) values.emplace_back(v);
    return ids(c->condition, values);
  }
  void addAddress(int id, const std::string& surname, const std::string& address, const std::string& postCode) {
    ASSERT_TRUE(dm().RunExecQuery("insert into addresses (AddressId, fkContactId, surname, CompanyName, address, PostCode, "
                                  "calc_FullName, calc_NameAndAddress) values (?, 1, ?, ?, ?, ?, ?, ?)",
                                  {db::Value(id), db::Value(surname), db::Value(surname + " Ltd"), db::Value(address),
                                   db::Value(postCode), db::Value("Mr " + surname),
                                   db::Value("Mr " + surname + ", " + address + ", " + postCode)}))
        << dm().getLastError();
  }
  db::DatabaseTarget target() { return testsupport::testTarget(db.path()); }

  testsupport::TestDatabase db;
};

// Random texts of letters in several alphabets and cases, digits, blanks and the pattern
// characters themselves; patterns cut from them (so that they match some), their letters in
// other cases, with wildcards, classes and stray brackets put in.
TEST_F(AddressSearchTest, RowsAreThoseOfTheScanForRandomTextsAndPatterns) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  testsupport::RandomTexts random(20260102);
  auto pick = [&](size_t n) { return random.pick(n); };
  auto text = [&](size_t length) { return random.text(length); };
  std::vector<std::vector<std::string>> texts;
  for (int id = 100; id < 260; ++id) {
    const std::vector<std::string> t = text(pick(3) == 0 ? pick(4) : 3 + pick(24));
    texts.push_back(t);
    auto joined = [&](size_t from, size_t to) { return testsupport::RandomTexts::joined(t, from, to); };
    addAddress(id, joined(0, t.size()), joined(0, t.size() / 2), joined(t.size() > 6 ? t.size() - 6 : 0, t.size()));
  }
  // PostgreSQL's statistics of the index: the search narrows by the patterns' rare words.
  if (testsupport::testEngine() == TestEngine::Postgres) db::openCreationSession(target())->engine().runScript("ANALYZE addresses");
  const auto otherCase = &testsupport::RandomTexts::otherCase;
  int used = 0;
  for (int round = 0; round < 400; ++round) {
    const std::vector<std::string>& from = texts[pick(texts.size())];
    std::vector<std::string> piece;
    if (!from.empty()) {
      const size_t start = pick(from.size()), length = 1 + pick(std::min<size_t>(from.size() - start, 12));
      piece.assign(from.begin() + static_cast<long>(start), from.begin() + static_cast<long>(start + length));
    }
    if (pick(4) == 0) piece = text(1 + pick(8));
    std::string pattern = pick(5) == 0 ? "" : "%";
    for (const std::string& c : piece) {
      const size_t change = pick(12);
      if (change == 0) pattern += "_";
      else if (change == 1) pattern += "%";
      else if (change == 2) pattern += "[a-c]";
      else if (change == 3) pattern += otherCase(c);
      else pattern += c;
    }
    if (pick(5) != 0) pattern += "%";
    const std::string& column = kColumns[pick(kColumns.size())];
    bool narrowedByIndex = false;
    const std::string expected = scanned(column, pattern);
    EXPECT_EQ(narrowed(column, pattern, &narrowedByIndex), expected) << column << " LIKE " << pattern;
    used += narrowedByIndex;
  }
  EXPECT_GT(used, 60);
}

TEST_F(AddressSearchTest, LiteralRunsOfAPattern) {
  struct Case {
    const char* pattern;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {"%Mill Lane%", {"Mill Lane"}},
      {"%ab%", {}},
      {"%abc_def%gh%", {"abc", "def"}},
      {"%ab[c-e]fgh%", {"fgh"}},
      {"%[^x]yzw%", {"yzw"}},
      {"%x[yzw%", {"yzw"}},      // a '[' that opens no class ends a run
      {"%Straße 12%", {"Stra", "e 12"}},
      {"%ΟΔΟΣ Σ%", {"ΟΔΟΣ Σ"}},
      {"%[%]50[_]%", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(db::likeLiteralRuns(c.pattern), c.runs) << c.pattern;
}

TEST_F(AddressSearchTest, AddingEditingAndDeletingAnAddressKeepsTheIndexInStep) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  addAddress(50, "Zebrawood", "7 Quince Row", "QX9 4ZZ");
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%zebrawood%"), "50 ");
  EXPECT_EQ(narrowed("addresses.PostCode", "%qx9 4%"), "50 ");
  ASSERT_TRUE(dm().RunExecQuery("update addresses set surname = 'Kingfisher', calc_NameAndAddress = "
                                "'Mr Kingfisher, 7 Quince Row, QX9 4ZZ', PostCode = 'QX8 1AB' where AddressId = 50"));
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%zebrawood%"), "");
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%KINGFISHER%"), "50 ");
  EXPECT_EQ(candidates("addresses.PostCode", "%qx9%"), "");
  EXPECT_EQ(narrowed("addresses.PostCode", "%qx8 1ab%"), "50 ");
  ASSERT_TRUE(dm().RunExecQuery("delete from addresses where AddressId = 50"));
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%kingfisher%"), "");
  EXPECT_EQ(narrowed("addresses.calc_NameAndAddress", "%kingfisher%"), "");
}

// Many addresses of one street, where most trigrams of a pattern are in every row, with a few
// of their own: the search narrows by the rarest trigrams (SQLite) or words (PostgreSQL, by
// its statistics) and its rows stay those of the scan, for texts every row holds, texts held by
// none, trigrams repeated in a pattern, patterns longer than the trigrams weighed and runs cut
// short by wildcards and classes.
TEST_F(AddressSearchTest, ManyAddressesOfOneStreetNarrowByTheirRarestPieces) {
  ASSERT_TRUE(dm().hasTrigramIndex());
  const bool postgres = testsupport::testEngine() == TestEngine::Postgres;
  {
    auto s = db::openCreationSession(target());
    const std::string rows = postgres ? " FROM generate_series(1, 2100) AS n(x)" : " FROM n";
    const std::string with = postgres ? "" : "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2100) ";
    const std::string t = postgres ? "CAST(x AS text)" : "x";
    const std::string m = postgres ? "CAST(x % 7 AS text)" : "(x % 7)";
    s->engine().runScript(with + "INSERT INTO \"addresses\" (\"AddressId\", \"fkContactId\", \"SortOrder\", \"surname\", "
                          "\"address\", \"PostCode\", \"calc_FullName\", \"calc_NameAndAddress\") SELECT 1000 + x, 1, 1, "
                          "'Surname' || " + m + ", " + t + " || ' Mill Lane', 'QX1 1AA', 'Mr Surname' || " + m +
                          ", 'Mr Surname' || " + m + " || ', ' || " + t + " || ' Mill Lane, Kestlebury, QX1 1AA'" + rows);
  }
  addAddress(50, "Zebrawood", "7 Mill Lane", "QX9 4ZZ");
  addAddress(51, "Aaaaron", "12 Ωmega Close", "QX9 4ZY");
  if (postgres) db::openCreationSession(target())->engine().runScript("ANALYZE addresses");
  const char* const patterns[] = {
      "%Zebrawood, 7 Mill%", "%zebrawood%",   "%Mill Lane%",       "%1 Mill Lane%",    "%Lane, Kestlebury, QX1 1AA%",
      "%aaaa%",              "%aaaaron%",     "%qqqzzz%",          "%Mill Lane, QX9%", "%17 Mill%",
      "%[0-9]17 Mill%",      "%1_7 Mill%",    "%2%0 Mi%ll La%",    "%Ωmega%",          "%surname3, 1003 mill lane, kestlebury, qx1 1aa%",
      "Mr Surname%, 2099 %", "%Mill Lane, Kestlebury, QX1 1AB%",
  };
  for (const char* pattern : patterns)
    for (const char* column : {"addresses.calc_NameAndAddress", "addresses.address", "addresses.PostCode"})
      EXPECT_EQ(narrowed(column, pattern), scanned(column, pattern)) << column << " LIKE " << pattern;
  // The rare pieces alone narrow: the street's own trigrams are left out.
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%Zebrawood, 7 Mill%"), "50 ");
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%2099 Mill%"), "3099 ");
  if (postgres) {
    const auto c = addressSearchCandidates("addresses.calc_NameAndAddress", "%Zebrawood, 7 Mill%");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->values, std::vector<std::string>{"%zebrawood%"});
    // The same through a login that owns nothing and may only read the table, as the client's.
    const std::string role = "reader_" + testsupport::newClusterName();
    auto admin = testsupport::makeTestEngine();
    admin->open(testsupport::testConnection("postgres", true));
    admin->runScript("CREATE ROLE \"" + role + "\" LOGIN PASSWORD 'Reader%Only'");
    db::openCreationSession(target())->engine().runScript("GRANT SELECT ON addresses TO \"" + role + "\"");
    {
      db::ConnectionParams p = testsupport::testConnection(db.path());
      p.login = role;
      p.password = "Reader%Only";
      auto engine = testsupport::makeTestEngine();
      engine->open(p);
      db::Session reader(std::move(engine), db::ProcedureCatalogue::mainCatalogue());
      const auto r = db::trigramNarrowing(reader, "addresses.calc_NameAndAddress", "%Zebrawood, 7 Mill%", 2000);
      ASSERT_TRUE(r.has_value());
      EXPECT_EQ(r->values, std::vector<std::string>{"%zebrawood%"});
    }
    db::openCreationSession(target())->engine().runScript("REVOKE SELECT ON addresses FROM \"" + role + "\"");
    admin->runScript("DROP ROLE \"" + role + "\"");
  }
  // A condition made before an address is added (a list refreshed later) finds it too.
  const auto earlier = addressSearchCandidates("addresses.calc_NameAndAddress", "%Zebrawood, 7 Mill%");
  ASSERT_TRUE(earlier.has_value());
  addAddress(52, "Zebrawood", "7 Mill Lane", "QX9 4ZX");
  db::Values values{db::Value("%Zebrawood, 7 Mill%")};
  for (const std::string& v : earlier->values) values.emplace_back(v);
  EXPECT_EQ(ids("addresses.calc_NameAndAddress like ? and " + earlier->condition, values), "50 52 ");
}

TEST_F(AddressSearchTest, AnOlderDatabaseScansUntilQuenlowDbAddsTheIndex) {
  addAddress(60, "Halloran", "3 Orchard Way", "QX2 7HH");
  EXPECT_NE(candidates("addresses.calc_NameAndAddress", "%halloran%"), "<no index>");
  // A database made before the index: its schema without it.
  testsupport::dropTrigramIndex(db.path(), "addresses", db::trigramColumns());
  ASSERT_TRUE(db.reopen());
  EXPECT_FALSE(dm().hasTrigramIndex());
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%halloran%"), "<no index>");
  EXPECT_EQ(narrowed("addresses.calc_NameAndAddress", "%halloran%"), "60 ");
  addAddress(61, "Halloran", "5 Orchard Way", "QX2 7HJ");

  dm().closeDatabase();
  ASSERT_EQ(testsupport::addTrigramIndexByTool(db.path()), 0);
  ASSERT_TRUE(db.reopen());
  EXPECT_TRUE(dm().hasTrigramIndex());
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%halloran%"), "60 61 ");
  EXPECT_EQ(narrowed("addresses.calc_NameAndAddress", "%orchard way, qx2 7hj%"), "61 ");
  // Two segments of a level are merged, as in a new database.
  if (testsupport::testEngine() == TestEngine::Sqlite) {
    EXPECT_EQ(testsupport::sqliteAutomerge(db.path(), "addresses_trigram"), 2);
  }
  // A second run finds it there.
  dm().closeDatabase();
  EXPECT_EQ(testsupport::addTrigramIndexByTool(db.path()), 0);
  ASSERT_TRUE(db.reopen());
  addAddress(62, "Halloran", "9 Orchard Way", "QX2 7HK");
  EXPECT_EQ(candidates("addresses.calc_NameAndAddress", "%halloran%"), "60 61 62 ");
}

TEST_F(AddressSearchTest, ANewDatabaseHasTheIndex) {
  EXPECT_TRUE(dm().hasTrigramIndex());
  auto s = db::openCreationSession(target());
  EXPECT_TRUE(db::hasTrigramIndex(s->engine()));
  // Its FTS5 tables merge two segments of a level into one, so that a table growing by one row
  // at a time keeps a few segments however large it grows.
  if (testsupport::testEngine() == TestEngine::Sqlite) {
    for (const char* fts : {"addresses_trigram", "items_trigram"}) {
      EXPECT_EQ(testsupport::sqliteAutomerge(db.path(), fts), 2) << fts;
    }
  }
  // Columns the index does not hold, and patterns without a run of three, scan.
  EXPECT_FALSE(addressSearchCandidates("contacts.email", "%example%").has_value());
  EXPECT_FALSE(addressSearchCandidates("addresses.PostCode", "%QX%").has_value());
  EXPECT_TRUE(addressSearchCandidates("addresses.PostCode", "%QX1%").has_value());
}

}  // namespace
