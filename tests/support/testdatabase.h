#pragma once
// A fresh main database for one test: a file in a temporary folder made by the same code as
// `quenlow-db create` (optionally with the demo rows of `quenlow-db demo`), with
// DataModule_SQLServer open on it. Closes the module afterwards (and frees it when the fixture
// made it).
//
//   testsupport::TestDatabase db;              // or TestDatabase db(true) for the demo rows
//   DataSet ds;
//   ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select * from vans"));
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"
#include "database/engine.h"

namespace testsupport {

// The engine the databases of this test program are made on: SQLite unless the program runs
// with QUENLOW_TEST_ENGINE=postgres (then on the test run's private cluster, whose login the
// fixture writes into the program's credentials file).
enum class TestEngine { Sqlite, Postgres };
TestEngine testEngine();
// The cluster the test run started (tests/support/pgcluster.sh); throws naming the cause when
// there is none. name: the database.
db::DatabaseTarget clusterTarget(const std::string& name);
// A new engine of the kind under test, not yet open, and the parameters that open location
// (a file path on SQLite, a database name on the cluster) with schema changes allowed or not.
std::unique_ptr<db::Engine> makeTestEngine();
// Where the creation code makes a database at location (a file path, or a name on the cluster).
db::DatabaseTarget testTarget(const std::string& location);
db::ConnectionParams testConnection(const std::string& location, bool schemaChanges = false);

// Where a server names a database: server, instance and database.
struct DatabaseLocation {
  std::string server;
  std::string instance;
  std::string database;
};

// A location as one text, for a worker process ("server|instance|database"), and the main
// module opened on such a text (the cluster's login saved first when it names the cluster).
std::string locationText(const DatabaseLocation& location);
bool openLocation(TDataModule_SQLServer& module, const std::string& text);

class TestDatabase {
 public:
  enum Rows { ReferenceRows, WithDemo };
  explicit TestDatabase(Rows rows = ReferenceRows) : TestDatabase(rows == WithDemo) {}
  explicit TestDatabase(bool withDemo);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& path() const { return path_; }  // the file's absolute path; the name on a cluster
  const DatabaseLocation& location() const { return location_; }
  // The name the database's refusals give it: the file's base name, or the server database's.
  std::string name() const;
  std::string folder() const { return dir_.path().toStdString(); }
  TDataModule_SQLServer& module() { return *DataModule_SQLServer; }
  // Opens the module on the file again (after a test closed it); false with the module's error.
  bool reopen();
  // Runs T-SQL through a connection of the creation code, which may change the schema (the
  // client's may not): tables and triggers planted by a test go through here.
  void changeSchema(const std::string& tsql);
  // Makes every statement of that kind ("INSERT", "UPDATE" or "DELETE") on the table fail with a
  // database error, by a trigger that raises: a failure injected in the middle of an operation.
  void refuseStatements(const std::string& table, const std::string& kind);
  // The same only for the rows where the condition holds: an SQL expression both engines read,
  // with quoted column names, e.g. NEW."ItemId" = 3 or (SELECT count(*) FROM items) >= 12.
  void refuseStatementsWhen(const std::string& table, const std::string& kind, const std::string& condition);
  // After each statement of that kind on the table, runs the statement (SQL both engines read,
  // with quoted names, e.g. UPDATE "items" SET "fkGiftAidBatchId" = 2 WHERE "ItemId" = 7): what
  // another program writes at that very moment.
  void runAfterStatements(const std::string& table, const std::string& kind, const std::string& statement);
  // Runs T-SQL through a connection of the creation code with the database's key checks off:
  // the rows of a damaged database, which the keys would refuse.
  void withoutKeyChecks(const std::string& tsql);
  // Drops a trigger of the schema on table.
  void dropTrigger(const std::string& table, const std::string& trigger);
  // Renames a table through the creation connection: the reads of the old name fail.
  void renameTable(const std::string& from, const std::string& to);
  // Drops an index of the schema (a unique one, so that a test can plant rows it would refuse).
  void dropIndex(const std::string& index);

 private:
  std::unique_ptr<db::Session> creationSession() const;
  QTemporaryDir dir_;
  std::string path_;
  DatabaseLocation location_;
  std::unique_ptr<TDataModule_SQLServer> owned_;
};

// A fresh postcode database file (as `quenlow-db create-paf` makes it), with DataModule_PAF
// open on it.
class TestPafDatabase {
 public:
  TestPafDatabase();
  ~TestPafDatabase();
  TestPafDatabase(const TestPafDatabase&) = delete;
  TestPafDatabase& operator=(const TestPafDatabase&) = delete;
  const std::string& path() const { return path_; }
  const DatabaseLocation& location() const { return location_; }
  // DataModule_PAF->RunSelectQuery.
  bool select(DataSet& ds, const std::string& sql) { return DataModule_PAF->RunSelectQuery(ds, sql); }

 private:
  QTemporaryDir dir_;
  std::string path_;
  DatabaseLocation location_;
  std::unique_ptr<TDataModule_PAF> owned_;
};

// Makes a database file at path by the creation code (the demo rows too when asked); faster
// than making it anew each time: every kind is made once per test program and copied. On the
// cluster path is the new database's name, copied from a database made once per test run.
void makeDatabaseFile(const std::string& path, bool withDemo);
// A fresh database name on the cluster for this process.
std::string newClusterName();

}  // namespace testsupport
