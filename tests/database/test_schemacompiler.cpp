// The schema compiler on a small portable schema of its own: what the generated tables,
// triggers and views accept and refuse.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/databaseerror.h"
#include "database/databasecreation.h"
#include "database/dataset.h"
#include "database/schemacompiler.h"
#include "database/session.h"
#include "database/sqliteengine.h"
#include "support/testdatabase.h"

namespace {

// Builds a small database from the script below and checks which statements its constraints take
// or refuse, and how the dates written are stored. The fixture makes a new database for each of
// its tests, on the engine testEngine() picks, so keys and rows never carry over from one test to
// another. Within a test the statements share one session and run in order, and later ones count
// on rows left by earlier ones. The seeded colour 1 is needed because fkColourId defaults to 1, so
// an insert that omits it would otherwise name a missing parent. The last test opens no database
// and hands bad scripts straight to the compiler.
const char* const schema = R"(
-- parents and children
CREATE TABLE [colours] (
  [ColourId] int IDENTITY(1,1) PRIMARY KEY,
  [ColourName] nvarchar(20) NOT NULL DEFAULT '' UNIQUE
);
CREATE TABLE [things] (
  [ThingId] int IDENTITY(1,1) PRIMARY KEY,
  [fkColourId] int NOT NULL DEFAULT 1 REFERENCES [colours]([ColourId]),
  [fkSoftColourId] int NOT NULL DEFAULT -1 REFERENCES [colours]([ColourId]) ALLOW -1,
  [Made] datetime NOT NULL DEFAULT '1980-01-01',
  [Day] date NULL,
  [Stamp] datetime NOT NULL DEFAULT (GETDATE()),
  [Price] money NOT NULL DEFAULT 0,
  [Flag] bit NOT NULL DEFAULT 0,
  [Weight] decimal(10,2) NULL CHECK ([Weight] >= 0),
  [Code] varchar(10) NULL
);
CREATE TABLE [settings] (
  [SettingsId] int IDENTITY(1,1) PRIMARY KEY,
  [Name] varchar(20) NULL DEFAULT ''
) WITH SINGLE_ROW;
CREATE TABLE [pairs] (
  [a] int NOT NULL,
  [b] int NOT NULL,
  PRIMARY KEY ([a], [b]),
  FOREIGN KEY ([a]) REFERENCES [colours]([ColourId])
);
CREATE INDEX [IX_things_Made] ON [things] ([Made]);
CREATE VIEW [vw_things_latest] AS SELECT TOP 1 [ThingId], ISNULL([Code], 'none') AS Code FROM [things] ORDER BY [ThingId] DESC;
INSERT INTO [colours] ([ColourId], [ColourName]) VALUES (1, 'Red');
INSERT INTO [settings] ([SettingsId]) VALUES (1);
)";

class SchemaCompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // For Postgres the path is a name for a server database; otherwise it is a file inside the
    // temporary directory.
    path = testsupport::testEngine() == testsupport::TestEngine::Postgres ? testsupport::newClusterName()
                                                                           : dir.filePath("s.db").toStdString();
    db::createDatabase(testsupport::testTarget(path), {{"test.sql", schema}});
    auto engine = testsupport::makeTestEngine();
    engine->open(testsupport::testConnection(path));
    s = std::make_unique<db::Session>(std::move(engine), nullptr);
  }
  // The session goes first, because Postgres will not drop a database that still has a connection
  // open. A file database needs no drop, as it disappears with its directory.
  void TearDown() override {
    s.reset();
    if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
      db::dropServerDatabase(testsupport::testTarget(path));
  }
  // Only a DatabaseError counts as a refusal; any other exception escapes and fails the test. A
  // statement that matches no row still counts as accepted, so a case expecting a refusal must
  // have a row to work on.
  bool accepted(const std::string& sql) {
    try {
      s->run(sql);
      return true;
    } catch (const DatabaseError&) {
      return false;
    }
  }
  std::string value(const std::string& sql) {
    DataSet ds;
    ds.assign(s->run(sql));
    return ds.eof() ? "<none>" : ds.field(0).asString();
  }
  QTemporaryDir dir;
  std::string path;
  std::unique_ptr<db::Session> s;
};

TEST_F(SchemaCompilerTest, ReferencesSoftReferencesAndSingleRows) {
  struct Case {
    const char* sql;
    bool accepted;
  };
  // Order matters here. The update of ThingId 2 needs the rows inserted before it, since with no
  // match it would be accepted. The delete of colour 1 is refused because those rows name it,
  // while Blue can go because nothing does. The second (1, 1) pair breaks the two-column key, and
  // (3, 1) names a colour that does not exist.
  const Case cases[] = {
      {"insert into things (fkColourId) values (2)", false},      // declared key, no such colour
      {"insert into things (fkSoftColourId) values (-1)", true},  // soft: -1 passes
      {"insert into things (fkSoftColourId) values (7)", false},  // soft: a missing row does not
      {"insert into things (fkSoftColourId) values (1)", true},
      {"update things set fkSoftColourId = 9 where ThingId = 2", false},
      {"delete from colours where ColourId = 1", false},          // in use (hard and soft)
      {"update colours set ColourId = 5 where ColourId = 1", false},
      {"insert into colours (ColourName) values ('RED')", false}, // UNIQUE ignores letter case
      {"insert into colours (ColourName) values ('Blue')", true},
      {"delete from colours where ColourName = 'blue'", true},    // unused
      {"insert into settings (Name) values ('second')", false},   // one row only
      {"delete from settings", false},
      {"update settings set Name = 'x'", true},
      {"insert into pairs (a, b) values (1, 1)", true},
      {"insert into pairs (a, b) values (1, 1)", false},
      {"insert into pairs (a, b) values (3, 1)", false},
      {"insert into things (Price) values ('cheap')", false},     // typed columns refuse other texts
      {"insert into things (Price) values ('12.50')", true},
      {"insert into things (Flag) values (2)", false},
      {"insert into things (Weight) values (-1)", false},
      {"insert into things (Made) values ('31/12/2024')", false},
  };
  for (const Case& c : cases) EXPECT_EQ(accepted(c.sql), c.accepted) << c.sql;
}

TEST_F(SchemaCompilerTest, DatesDefaultsAndViews) {
  // Day is a date column, so the 13:14:15 is dropped and it compares equal to midnight. Made gets
  // midnight because its text has no time.
  s->run("insert into things (Made, Day, Code) values ('2024-05-01', '2024-05-01 13:14:15', 'abc')");
  EXPECT_EQ(value("select Made from things"), "01/05/2024");
  EXPECT_EQ(value("select count(*) from things where Made = '2024-05-01 00:00:00' and Day = '2024-05-01 00:00:00'"), "1");
  // The T separator and the .123 fraction are not kept: the stored value equals '2024-05-02
  // 08:09:10'.
  s->run("update things set Made = '2024-05-02T08:09:10.123'");
  EXPECT_EQ(value("select count(*) from things where Made = '2024-05-02 08:09:10'"), "1");
  // Stamp takes the time of the insert, so only a lower bound can be checked.
  EXPECT_EQ(value("select count(*) from things where Stamp > '2000-01-01' and Price = 0 and Flag = 0"), "1");
  s->run("insert into things (Made) values (DEFAULT)");
  EXPECT_EQ(value("select Made from things where ThingId = 2"), "01/01/1980");
  // The view shows the highest ThingId, row 2, whose Code is null and so reads 'none'; row 1 would
  // have given 'abc'.
  EXPECT_EQ(value("select Code from vw_things_latest"), "none");
  // Identities are never reused.
  s->run("delete from things where ThingId = 2");
  // Row 1 is the only one left, so a key taken as the highest plus one would be 2 again; 3 shows
  // that the deleted key stays used.
  s->run("insert into things (Code) values ('n')");
  EXPECT_EQ(value("select max(ThingId) from things"), "3");
}

// An update checks and mends the dates it writes, one or several, and leaves the others alone;
// a text that is no date is refused, with the row as it was.
TEST_F(SchemaCompilerTest, UpdatesCheckAndMendTheDatesTheyWrite) {
  s->run("insert into things (Made, Day) values ('2024-05-01 08:00:00', '2024-05-01')");
  // Reads both dates of row 1 as one text, to compare the row before and after a refused update.
  auto row = [this] {
    return value("select Made from things where ThingId = 1") + " " + value("select Day from things where ThingId = 1");
  };
  // Only Day is written: its time is cut to midnight, while Made must keep its 08:00:00.
  s->run("update things set Day = '2024-05-03T10:11:12' where ThingId = 1");
  EXPECT_EQ(value("select count(*) from things where Made = '2024-05-01 08:00:00' and Day = '2024-05-03 00:00:00'"),
            "1");
  s->run("update things set Made = '2024-05-04', Day = '2024-05-05 23:59:59', Code = 'x' where ThingId = 1");
  EXPECT_EQ(value("select count(*) from things where Made = '2024-05-04 00:00:00' and Day = '2024-05-05 00:00:00'"),
            "1");
  const std::string before = row();
  // The last statement mixes a valid Day with a bad Made. The whole update must fail, so Day stays
  // at 5 May and does not move to 6 May.
  for (const char* bad : {"update things set Made = '31/12/2024' where ThingId = 1",
                          "update things set Day = 'soon' where ThingId = 1",
                          "update things set Code = 'y', Day = '2024-05-06', Made = 'x' where ThingId = 1"}) {
    EXPECT_FALSE(accepted(bad)) << bad;
    EXPECT_EQ(row(), before) << bad;
  }
  // Day is nullable, so the date check has to let NULL through.
  EXPECT_TRUE(accepted("update things set Day = NULL where ThingId = 1"));
  EXPECT_EQ(value("select count(*) from things where Day is null and Made = '2024-05-04 00:00:00'"), "1");
}

TEST(SchemaCompilerErrors, NameTheFileAndThePlace) {
  db::SqliteDialect dialect;
  db::TsqlTranslator tr(dialect);
  for (const char* bad : {"CREATE TABLE [t] ([a] geography);", "CREATE TABLE [t] ([a] int DEFAULT (NEWID()));",
                          "CREATE TABLE [t] ([a] int REFERENCES [u]([b]) ALLOW -2);",
                          "CREATE TABLE [t] ([a] int) WITH SINGLE_ROW;", "CREATE TABLE [t] ([a] int COLLATE KEEP_BLANKS);",
                          "CREATE TABLE [t] ([a] varchar(5) COLLATE Latin1_General_CS_AS);"}) {
    // A new compiler for each script keeps one refused table from affecting the next case.
    db::SchemaCompiler c(tr);
    try {
      // The refusal may come while the script is read or when the DDL is generated, so both calls
      // sit inside the try.
      c.add(bad, "bad.sql");
      c.ddl();
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const DatabaseError& e) {
      // rfind from position 0 can match only at the start, so the message has to begin with the
      // name given to add().
      EXPECT_EQ(std::string(e.what()).rfind("bad.sql: ", 0), 0u) << e.what();
    }
  }
}

}  // namespace
