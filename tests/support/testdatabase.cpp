/*
 * Gives each test a database of its own by copying a template that the creation code made once, as
 * a file on SQLite or as a database on a PostgreSQL cluster. testEngine() picks the branch, so a
 * location is a path on one engine and a database name on the other. The fixtures copy the
 * template and then open the global data module on the copy; their destructors close the module
 * before the copy goes. Helpers that plant triggers or change the schema work over a separate
 * creation connection.
 */
#include "support/testdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/credentials.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/postgresengine.h"
#include "database/session.h"
#include "database/sqliteengine.h"

namespace testsupport {

namespace {

// The one folder that holds the made-once files of this test program.
QTemporaryDir& templateFolder() {
  // Made on first use and removed with its files when the program ends, so the template paths hold
  // for the whole run.
  static QTemporaryDir dir;
  return dir;
}

std::string templateFile(const std::string& kind) {
  static std::mutex m;
  static std::map<std::string, std::string> made;
  // Held while the template is made, so a second thread asking for the same kind waits and gets
  // the finished file.
  std::lock_guard lock(m);
  auto it = made.find(kind);
  if (it != made.end()) return it->second;
  const std::string path = templateFolder().filePath(QString::fromStdString(kind + ".db")).toStdString();
  if (kind == "main") db::createMainDatabase(path);
  else if (kind == "demo") db::loadDemoData(path);  // creates the main database first
  else db::createPafDatabase(path);
  // Noted only after the creation code has returned: if it throws, the map gets no entry and the
  // next call runs it again.
  made[kind] = path;
  return path;
}

void copyFile(const std::string& from, const std::string& to) {
  // QFile::copy refuses to overwrite, so an older file at the target goes first.
  QFile::remove(QString::fromStdString(to));
  if (!QFile::copy(QString::fromStdString(from), QString::fromStdString(to)))
    throw std::runtime_error("cannot copy the test database to " + to);
  QFile::setPermissions(QString::fromStdString(to), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

TestEngine testEngine() {
  const char* e = std::getenv("QUENLOW_TEST_ENGINE");
  // Only the exact word postgres selects the cluster; an unset variable or another spelling such
  // as Postgres means SQLite.
  return e && std::string(e) == "postgres" ? TestEngine::Postgres : TestEngine::Sqlite;
}

namespace {

struct Cluster {
  std::string host, login, password;
  int port = 0;
};

std::string variable(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The cluster of this run, read once: the one the variables name, else the one the test run's
// fixture started; its login written where the client reads its logins.
const Cluster& cluster() {
  // If the lambda throws, the static stays unset and the next call tries again, so a later test
  // reports the cause too.
  static const Cluster c = [] {
    if (!variable("QUENLOW_TEST_PGHOST").empty()) {
      Cluster r;
      r.host = variable("QUENLOW_TEST_PGHOST");
      // An unset port or one that isn't a number becomes 0 here and is refused below; an empty
      // password is let through.
      r.port = std::atoi(variable("QUENLOW_TEST_PGPORT").c_str());
      r.login = variable("QUENLOW_TEST_PGLOGIN");
      r.password = variable("QUENLOW_TEST_PGPASSWORD");
      if (r.port <= 0 || r.login.empty())
        throw std::runtime_error("QUENLOW_TEST_PGHOST is set but QUENLOW_TEST_PGPORT or QUENLOW_TEST_PGLOGIN is not");
      saveDatabaseLogin(DatabaseLoginKind::Main, {r.login, r.password});
      saveDatabaseLogin(DatabaseLoginKind::Postcode, {r.login, r.password});
      return r;
    }
    const QString info = QStringLiteral(QUENLOW_BINARY_DIR "/pgcluster.info");
    if (!QFileInfo::exists(info))
      throw std::runtime_error("no PostgreSQL cluster for the tests (" + info.toStdString() +
                               " is missing): run them through ctest, or start one with tests/support/pgcluster.sh "
                               "start " + info.toStdString());
    QSettings s(info, QSettings::IniFormat);
    Cluster r;
    r.host = s.value("host").toString().toStdString();
    r.port = s.value("port").toInt();
    r.login = s.value("login").toString().toStdString();
    r.password = s.value("password").toString().toStdString();
    if (r.host.empty() || r.port <= 0) throw std::runtime_error("the PostgreSQL cluster's file " + info.toStdString() + " is incomplete");
    saveDatabaseLogin(DatabaseLoginKind::Main, {r.login, r.password});
    saveDatabaseLogin(DatabaseLoginKind::Postcode, {r.login, r.password});
    return r;
  }();
  return c;
}

// Port 5433 gives POSTGRES:5433; openLocation() recognises the cluster by the first word.
std::string instanceWord() { return "POSTGRES:" + std::to_string(cluster().port); }

// The cluster's login written again for each database made on it: a test may have stored other
// logins since the first.
void writeClusterLogins() {
  const Cluster& c = cluster();
  saveDatabaseLogin(DatabaseLoginKind::Main, {c.login, c.password});
  saveDatabaseLogin(DatabaseLoginKind::Postcode, {c.login, c.password});
}

// A short digest of the creation scripts built into the program: a cluster that outlives a run
// (one named by the variables) never hands a later run a template of an older schema.
std::string scriptsStamp() {
  static const std::string stamp = [] {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(QStringLiteral(":/database"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    // The iterator promises no order, and the digest depends on the order of the data.
    files.sort();
    for (const QString& f : files) {
      QFile file(f);
      // The path is hashed with the content, so renaming a script changes the stamp too.
      if (file.open(QIODevice::ReadOnly)) hash.addData(f.toUtf8() + file.readAll());
    }
    return hash.result().toHex().left(10).toStdString();
  }();
  return stamp;
}

// A database made once per test run on the cluster (by the creation code), copied for each test.
std::string clusterTemplate(const std::string& kind) {
  static std::mutex m;
  static std::map<std::string, std::string> made;
  std::lock_guard lock(m);
  auto it = made.find(kind);
  if (it != made.end()) return it->second;
  // For example template_main_0123456789: the kind, then the ten digits of the stamp, so changed
  // scripts lead to a new name.
  const std::string name = "template_" + kind + "_" + scriptsStamp();
  db::DatabaseTarget admin = clusterTarget("postgres");
  // One test process makes it; the others wait for it under the same lock.
  db::PostgresEngine engine(admin.port);
  engine.open(testConnection("postgres", true));
  // PostgreSQL keeps advisory locks per database, so this one works between processes only because
  // each takes it while connected to postgres. It belongs to the session and not to a transaction,
  // hence the unlock on both ways out.
  engine.run("SELECT pg_advisory_lock(5150002)", {});
  try {
    const db::DatabaseTarget t = clusterTarget(name);
    // Looked up only under the lock: a process that had to wait finds the database the other one
    // made and skips the creation.
    if (!db::databaseExists(t)) {
      if (kind == "main") db::createMainDatabase(t);
      else if (kind == "demo") db::loadDemoData(t);
      else db::createPafDatabase(t);
    }
  } catch (...) {
    engine.run("SELECT pg_advisory_unlock(5150002)", {});
    throw;
  }
  engine.run("SELECT pg_advisory_unlock(5150002)", {});
  made[kind] = name;
  return name;
}

void copyClusterDatabase(const std::string& kind, const std::string& name) {
  // Fetched before this function takes its own lock, so the two advisory locks are not held
  // together here.
  const std::string from = clusterTemplate(kind);
  db::PostgresEngine engine(cluster().port);
  engine.open(testConnection("postgres", true));
  // FORCE ends connections left on an old database of this name, which would otherwise block the
  // drop.
  engine.runScript("DROP DATABASE IF EXISTS \"" + name + "\" WITH (FORCE)");
  // A template may have no other connection while it is copied: copies are made one at a time.
  engine.run("SELECT pg_advisory_lock(5150003)", {});
  try {
    engine.runScript("CREATE DATABASE \"" + name + "\" TEMPLATE \"" + from + "\"");
  } catch (...) {
    engine.run("SELECT pg_advisory_unlock(5150003)", {});
    throw;
  }
  engine.run("SELECT pg_advisory_unlock(5150003)", {});
}

// Called from destructors, where an escaping exception would end the program, so the error becomes
// a test failure instead.
void dropClusterDatabase(const std::string& name) {
  try {
    db::dropServerDatabase(clusterTarget(name));
  } catch (const std::exception& e) {
    ADD_FAILURE() << "the test database " << name << " was not dropped: " << e.what();
  }
}

}  // namespace

db::DatabaseTarget clusterTarget(const std::string& name) {
  const Cluster& c = cluster();
  db::DatabaseTarget t;
  t.host = c.host;
  t.port = c.port;
  t.name = name;
  t.login = c.login;
  t.password = c.password;
  return t;
}

std::unique_ptr<db::Engine> makeTestEngine() {
  if (testEngine() == TestEngine::Postgres) return std::make_unique<db::PostgresEngine>(cluster().port);
  return std::make_unique<db::SqliteEngine>();
}

db::DatabaseTarget testTarget(const std::string& location) {
  if (testEngine() == TestEngine::Postgres) return clusterTarget(location);
  db::DatabaseTarget t;
  t.path = location;
  return t;
}

db::ConnectionParams testConnection(const std::string& location, bool schemaChanges) {
  db::ConnectionParams p;
  p.database = location;
  p.schemaChanges = schemaChanges;
  if (testEngine() == TestEngine::Postgres) {
    p.server = cluster().host;
    p.login = cluster().login;
    p.password = cluster().password;
  }
  return p;
}

std::string newClusterName() {
  static int counter = 0;
  // The process number keeps parallel test programs apart, and the counter the databases within
  // one: process 4711 gets test_4711_1, then test_4711_2.
  return "test_" + std::to_string(QCoreApplication::applicationPid()) + "_" + std::to_string(++counter);
}

void makeDatabaseFile(const std::string& path, bool withDemo) {
  if (testEngine() == TestEngine::Postgres) return copyClusterDatabase(withDemo ? "demo" : "main", path);
  copyFile(templateFile(withDemo ? "demo" : "main"), path);
}

std::string locationText(const DatabaseLocation& location) {
  return location.server + "|" + location.instance + "|" + location.database;
}

bool openLocation(TDataModule_SQLServer& module, const std::string& text) {
  // Reverses locationText(): "localhost|SQLITE|/tmp/a.db" gives three parts. Empty parts count as
  // well, while a bar inside a name makes a fourth part and is refused.
  const QStringList parts = QString::fromStdString(text).split('|');
  if (parts.size() != 3) throw std::runtime_error("not a database location: " + text);
  // Called for its effect, saving the cluster's login on first use; the result isn't needed.
  if (parts[1].startsWith("POSTGRES")) cluster();
  return module.openDatabase(parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString());
}

TestDatabase::TestDatabase(bool withDemo) {
  if (testEngine() == TestEngine::Postgres) {
    writeClusterLogins();
    path_ = newClusterName();
    location_ = {cluster().host, instanceWord(), path_};
  } else {
    path_ = dir_.filePath("quenlow.db").toStdString();
    location_ = {"localhost", "SQLITE", path_};
  }
  // The copy has to exist before reopen() opens the module on it.
  makeDatabaseFile(path_, withDemo);
  // A module that already exists is reused and left to its owner; only one made here goes into
  // owned_.
  if (!DataModule_SQLServer) {
    owned_ = std::make_unique<TDataModule_SQLServer>();
    DataModule_SQLServer = owned_.get();
  }
  // A constructor has no result to return, so the failure is recorded and the test body still
  // runs.
  if (!reopen()) ADD_FAILURE() << "the test database did not open: " << DataModule_SQLServer->getLastError();
}

std::string TestDatabase::name() const {
  if (testEngine() == TestEngine::Postgres) return path_;
  return QFileInfo(QString::fromStdString(path_)).completeBaseName().toStdString();
}

// Opened as the connect sequence opens it: the database, then its organisation options.
bool TestDatabase::reopen() {
  if (!DataModule_SQLServer->openDatabase(location_.server, location_.instance, location_.database)) return false;
  if (loadServerOptions()) return true;
  // Closed again, so that a false result doesn't leave the database open with its options unread.
  DataModule_SQLServer->closeDatabase();
  return false;
}

std::unique_ptr<db::Session> TestDatabase::creationSession() const {
  if (testEngine() == TestEngine::Postgres) return db::openCreationSession(clusterTarget(path_));
  return db::openCreationSession(path_);
}

// The temporary session lives until the end of the statement. Its run() takes T-SQL, while the
// helpers that call engine().runScript() pass SQL written for the engine itself.
void TestDatabase::changeSchema(const std::string& tsql) { creationSession()->run(tsql); }

void TestDatabase::refuseStatements(const std::string& table, const std::string& kind) {
  // The trigger works by row, so a statement that touches no row still succeeds. The name is fixed
  // by table and kind: a second call for the same pair fails, and dropTrigger("items",
  // "test_refuse_items_INSERT") lifts the refusal.
  const std::string name = "test_refuse_" + table + "_" + kind;
  if (testEngine() == TestEngine::Postgres) {
    creationSession()->engine().runScript(
        "CREATE OR REPLACE FUNCTION \"" + name + "\"() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'refused by the test'; END $$;\n"
        "CREATE TRIGGER \"" + name + "\" BEFORE " + kind + " ON \"" + table + "\" FOR EACH ROW EXECUTE FUNCTION \"" +
        name + "\"()");
    return;
  }
  creationSession()->engine().runScript("CREATE TRIGGER \"" + name + "\" BEFORE " + kind + " ON \"" + table +
                                        "\" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
}

void TestDatabase::withoutKeyChecks(const std::string& tsql) {
  // One session serves all three steps, because both settings belong to the connection; with a
  // session for each step the rows would be written with the checks on.
  auto session = creationSession();
  const bool postgres = testEngine() == TestEngine::Postgres;
  // The session's replication role skips the triggers that check the keys on PostgreSQL.
  session->engine().runScript(postgres ? "SET session_replication_role = replica" : "PRAGMA foreign_keys=OFF");
  session->run(tsql);
  session->engine().runScript(postgres ? "SET session_replication_role = DEFAULT" : "PRAGMA foreign_keys=ON");
}

void TestDatabase::dropTrigger(const std::string& table, const std::string& trigger) {
  // PostgreSQL names triggers per table and needs the ON clause; SQLite names them per database
  // and accepts none.
  const std::string on = testEngine() == TestEngine::Postgres ? " ON \"" + table + "\"" : "";
  creationSession()->engine().runScript("DROP TRIGGER \"" + trigger + "\"" + on);
}

void TestDatabase::renameTable(const std::string& from, const std::string& to) {
  creationSession()->engine().runScript("ALTER TABLE \"" + from + "\" RENAME TO \"" + to + "\"");
}

void TestDatabase::dropIndex(const std::string& index) {
  creationSession()->engine().runScript("DROP INDEX \"" + index + "\"");
}

void TestDatabase::refuseStatementsWhen(const std::string& table, const std::string& kind,
                                        const std::string& condition) {
  const std::string name = "\"test_refuse_when_" + table + "_" + kind + "\"";
  if (testEngine() == TestEngine::Postgres) {
    // COALESCE lets the row through when the condition fails: a BEFORE trigger that returns NULL
    // skips its row, and NEW is null on DELETE. With the condition (SELECT count(*) FROM items) >=
    // 12 and ten rows present, two inserts pass and the third is refused.
    db::openCreationSession(clusterTarget(path_))
        ->engine()
        .runScript("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF " + condition +
                   " THEN RAISE EXCEPTION 'refused by the test'; END IF; RETURN COALESCE(NEW, OLD); END $$; "
                   "CREATE TRIGGER " + name + " BEFORE " + kind + " ON \"" + table +
                   "\" FOR EACH ROW EXECUTE FUNCTION " + name + "()");
    return;
  }
  db::openCreationSession(path_)->engine().runScript("CREATE TRIGGER " + name + " BEFORE " + kind + " ON \"" + table +
                                                     "\" WHEN " + condition +
                                                     " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
}

void TestDatabase::runAfterStatements(const std::string& table, const std::string& kind,
                                      const std::string& statement) {
  const std::string name = "\"test_after_" + table + "_" + kind + "\"";
  if (testEngine() == TestEngine::Postgres) {
    // PostgreSQL ignores the result of an AFTER trigger, so NULL will do. The semicolon after the
    // statement is added here, for both engines.
    db::openCreationSession(clusterTarget(path_))
        ->engine()
        .runScript("CREATE FUNCTION " + name + "() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN " + statement +
                   "; RETURN NULL; END $$; CREATE TRIGGER " + name + " AFTER " + kind + " ON \"" + table +
                   "\" FOR EACH STATEMENT EXECUTE FUNCTION " + name + "()");
    return;
  }
  db::openCreationSession(path_)->engine().runScript("CREATE TRIGGER " + name + " AFTER " + kind + " ON \"" + table +
                                                     "\" BEGIN " + statement + "; END");
}

TestDatabase::~TestDatabase() {
  // Closed before the drop below, so that the module holds no connection to the database. The
  // pointer is tested because a test may have cleared it.
  if (DataModule_SQLServer) DataModule_SQLServer->closeDatabase();
  // Cleared only if it still points at the module made here, before owned_ frees that module. dir_
  // is declared first and so destroyed last: the folder goes after the module.
  if (owned_ && DataModule_SQLServer == owned_.get()) DataModule_SQLServer = nullptr;
  if (testEngine() == TestEngine::Postgres) dropClusterDatabase(path_);
}

// Follows the steps of TestDatabase with the global postcode module and the "paf" template, except
// that no options are loaded after the opening.
TestPafDatabase::TestPafDatabase() {
  if (testEngine() == TestEngine::Postgres) {
    writeClusterLogins();
    path_ = newClusterName();
    location_ = {cluster().host, instanceWord(), path_};
    copyClusterDatabase("paf", path_);
  } else {
    path_ = dir_.filePath("paf.db").toStdString();
    location_ = {"localhost", "SQLITE", path_};
    copyFile(templateFile("paf"), path_);
  }
  if (!DataModule_PAF) {
    owned_ = std::make_unique<TDataModule_PAF>();
    DataModule_PAF = owned_.get();
  }
  if (!DataModule_PAF->openDatabase(location_.server, location_.instance, location_.database))
    ADD_FAILURE() << "the test postcode database did not open: " << DataModule_PAF->getLastError();
}

TestPafDatabase::~TestPafDatabase() {
  // The order matters as in TestDatabase: close, clear the global pointer if it is this fixture's,
  // then drop the database.
  if (DataModule_PAF) DataModule_PAF->closeDatabase();
  if (owned_ && DataModule_PAF == owned_.get()) DataModule_PAF = nullptr;
  if (testEngine() == TestEngine::Postgres) dropClusterDatabase(path_);
}

}  // namespace testsupport
