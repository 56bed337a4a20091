/*
 * Makes new databases, as SQLite files or on a PostgreSQL server, from schema and seed scripts,
 * and opens existing ones for further loading. The public functions take a DatabaseTarget or a
 * path that becomes one. Those that make a database pass a build step to create(), which refuses
 * an existing target, opens a session, runs the step in one transaction and removes the new
 * database if anything fails. buildSchema compiles and runs the schema before the rows that depend
 * on it. Demo data goes in through a separate session and transaction.
 */
#include "database/databasecreation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/databaseerror.h"
#include "database/schemacompiler.h"
#include "database/session.h"
#include "database/postgresengine.h"
#include "database/sqliteengine.h"
#include "database/trigramsearch.h"

namespace db {

// The files come back in name order, and callers apply them in that order, so a file's name
// decides when it runs.
std::vector<ScriptFile> scriptFiles(const std::string& folder, const std::string& nameFilter) {
  QDir dir(QString::fromStdString(folder));
  std::vector<ScriptFile> out;
  for (const QString& f : dir.entryList({QString::fromStdString(nameFilter)}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(f));
    if (!file.open(QIODevice::ReadOnly)) throw DatabaseError("Cannot read " + dir.filePath(f).toStdString());
    const QByteArray text = file.readAll();
    out.push_back({dir.filePath(f).toStdString(), std::string(text.constData(), static_cast<size_t>(text.size()))});
  }
  return out;
}

std::string DatabaseTarget::instance() const {
  // The default port is left out: 5432 gives "POSTGRES" and 5433 gives "POSTGRES:5433".
  return file() ? "SQLITE" : port == 5432 ? "POSTGRES" : "POSTGRES:" + std::to_string(port);
}

bool isServerAddress(const std::string& text) { return text.rfind("postgres://", 0) == 0 || text.rfind("postgresql://", 0) == 0; }

DatabaseTarget parseDatabaseTarget(const std::string& text) {
  DatabaseTarget t;
  if (!isServerAddress(text)) {
    t.path = QFileInfo(QString::fromStdString(text)).absoluteFilePath().toStdString();
    return t;
  }
  const std::string rest = text.substr(text.find("//") + 2);
  const size_t slash = rest.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 >= rest.size())
    throw DatabaseError("A server database is named postgres://HOST[:PORT]/NAME, not " + text);
  std::string host = rest.substr(0, slash);
  t.name = rest.substr(slash + 1);
  if (t.name.find_first_of("/?@") != std::string::npos || host.find('@') != std::string::npos)
    throw DatabaseError("A server database is named postgres://HOST[:PORT]/NAME (the login is not part of it)");
  const size_t colon = host.rfind(':');
  if (colon != std::string::npos && host.find(']') == std::string::npos) {
    const std::string port = host.substr(colon + 1);
    // The tests for length and digits come first, so that stoi receives at most five digits and
    // cannot throw.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(port) <= 0 || std::stoi(port) > 65535)
      throw DatabaseError("Not a port number: " + port);
    t.port = std::stoi(port);
    host.resize(colon);
  }
  t.host = host;
  return t;
}

namespace {

void removeDatabaseFiles(const std::string& path) {
  // The suffixes are those of SQLite's write-ahead log, shared memory and rollback journal. One
  // left behind could be taken for part of a later database of the same name.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(QString::fromStdString(path + suffix));
}

// For a server, a non-empty database name replaces the target's own; that is how the "postgres"
// database is reached when the target does not exist yet or is to be dropped. For a file the name
// is ignored.
std::unique_ptr<Engine> connect(const DatabaseTarget& t, const std::string& database, bool create, bool schemaChanges) {
  std::unique_ptr<Engine> engine;
  ConnectionParams p;
  if (t.file()) {
    engine = std::make_unique<SqliteEngine>();
    p.database = t.path;
  } else {
    engine = std::make_unique<PostgresEngine>(t.port);
    p.server = t.host;
    p.database = database.empty() ? t.name : database;
    p.login = t.login;
    p.password = t.password;
    p.connectTimeoutS = 30;
    p.statementTimeoutMs = 0;
  }
  p.create = create;
  p.schemaChanges = schemaChanges;
  engine->open(p);
  return engine;
}

std::unique_ptr<Session> openSession(const DatabaseTarget& t, bool create,
                                     std::shared_ptr<const ProcedureCatalogue> catalogue) {
  return std::make_unique<Session>(connect(t, {}, create, true), std::move(catalogue));
}

// Runs the plain statements of seed files (T-SQL, through the translator).
void runSeed(Session& s, const ScriptFile& f) {
  // Runs the sections one by one without a transaction of its own; its callers have already begun
  // one. An error gains the file name and the first 160 bytes of the statement.
  for (const ScriptSection& sec : splitScript(f.text)) {
    if (sec.procedure) throw DatabaseError(f.name + ": procedures belong in database/procedures");
    try {
      s.run(sec.text);
    } catch (const DatabaseError& e) {
      std::string head = sec.text.substr(0, 160);
      throw DatabaseError(f.name + ": " + e.what() + "\n  in: " + head);
    }
  }
}

void buildSchema(Session& s, const std::vector<ScriptFile>& files, const Progress& progress) {
  auto* server = dynamic_cast<PostgresEngine*>(&s.engine());
  if (server) {
    // The schema's spelling of every name, before any statement of the schema is written.
    SchemaCompiler names(s.translator());
    // This pass compiles the files for their table and column names alone. The statements that
    // will run come from the second compiler below, made after the engine knows the names.
    for (const ScriptFile& f : files) names.add(f.text, f.name);
    std::vector<std::string> spelt;
    for (const SchemaTable& t : names.tables()) {
      spelt.push_back(t.name);
      for (const SchemaColumn& c : t.columns) spelt.push_back(c.name);
    }
    server->names().setNames(spelt);
  }
  SchemaCompiler compiler(s.translator());
  std::vector<std::pair<std::string, std::string>> later;  // (file, statement)
  for (const ScriptFile& f : files) {
    if (progress) progress("schema " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
    // The statements that add() returns wait until the tables of all files exist, so they may
    // refer to tables from a later file.
    for (std::string& st : compiler.add(f.text, f.name)) later.emplace_back(f.name, std::move(st));
  }
  for (const std::string& ddl : compiler.ddl()) {
    try {
      s.engine().runScript(ddl);
    } catch (const DatabaseError& e) {
      throw DatabaseError(std::string(e.what()) + "\n  in: " + ddl.substr(0, 200));
    }
  }
  // SQLite keeps user_version in the file itself, which lets the text-order version be read back
  // from it.
  if (!server) s.engine().runScript(std::string("PRAGMA user_version = ") + std::to_string(kTextOrderVersion));
  // Comes after the DDL and before the waiting statements, which run through this session against
  // the new tables.
  s.schemaChanged();
  for (const auto& [file, st] : later) runSeed(s, {file, st});
  // In PostgreSQL, rows inserted with explicit ids do not move the identity sequence; without this
  // step the next generated id could repeat one already used.
  if (server) server->advanceIdentities();
}

std::string serverFunctions() {
  const auto files = scriptFiles(":/database/postgres", "*.pgsql");
  std::string all;
  for (const ScriptFile& f : files) all += f.text + "\n";
  return all;
}

// Doubles any quote within the name, so a"b becomes "a""b". CREATE DATABASE and DROP DATABASE take
// no bound parameters, so the name has to be written into the statement.
std::string quotedName(const std::string& name) {
  std::string r = "\"";
  for (char c : name) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

template <typename F>
void create(const DatabaseTarget& target, std::shared_ptr<const ProcedureCatalogue> catalogue, F build) {
  if (databaseExists(target)) {
    if (target.file())
      throw DatabaseError("The file " + target.path + " already exists; a database is only made as a new file");
    throw DatabaseError("The database " + target.name + " already exists on " + target.host +
                        "; a database is only made anew");
  }
  // PostgreSQL needs a connection to another database, outside a transaction, to create one.
  if (!target.file()) {
    // UTF-8, letter case of every alphabet from ICU, the functions the dialect calls.
    auto admin = connect(target, "postgres", false, true);
    admin->runScript("CREATE DATABASE " + quotedName(target.name) +
                     " WITH TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'und' LC_COLLATE 'C' "
                     "LC_CTYPE 'C'");
  }
  // The cleanup starts after CREATE DATABASE. If that statement fails, for instance because
  // another client has just made the same database, nothing is dropped.
  try {
    auto s = openSession(target, true, std::move(catalogue));
    // Installed before the build, whose translated statements may call these functions.
    if (!target.file()) s->engine().runScript(serverFunctions());
    s->begin();
    build(*s);
    s->commit();
    // Must follow the commit, since a checkpoint cannot run inside the transaction. It moves the
    // write-ahead log into the database file and empties the log.
    if (target.file()) s->engine().runScript("PRAGMA wal_checkpoint(TRUNCATE)");
    s->engine().close();
  } catch (...) {
    // The session has been destroyed by the time this runs, so its connection no longer holds the
    // files or the database.
    if (target.file()) {
      removeDatabaseFiles(target.path);
    } else {
      // A failing drop is swallowed so that the caller gets the error that stopped the build.
      try {
        dropServerDatabase(target);
      } catch (const DatabaseError&) {
      }
    }
    throw;
  }
}

DatabaseTarget fileTarget(const std::string& path) {
  DatabaseTarget t;
  t.path = path;
  return t;
}

}  // namespace

bool databaseExists(const DatabaseTarget& target) {
  if (target.file()) return QFileInfo::exists(QString::fromStdString(target.path));
  auto admin = connect(target, "postgres", false, false);
  // The comparison is exact, letter case included, which matches the quoted name used to create
  // the database.
  auto r = admin->run("SELECT 1 FROM pg_database WHERE datname = $1", {Value(target.name)});
  return r->rowCount() > 0;
}

void dropServerDatabase(const DatabaseTarget& target) {
  if (target.file()) return;
  auto admin = connect(target, "postgres", false, true);
  // FORCE ends other sessions on the database, which would otherwise block the drop; a database
  // that is not there is no error.
  admin->runScript("DROP DATABASE IF EXISTS " + quotedName(target.name) + " WITH (FORCE)");
}

void createMainDatabase(const std::string& path, const Progress& progress) { createMainDatabase(fileTarget(path), progress); }

void createMainDatabase(const DatabaseTarget& target, const Progress& progress) {
  auto catalogue = ProcedureCatalogue::mainCatalogue();  // a broken procedure file fails here
  create(target, catalogue, [&](Session& s) {
    buildSchema(s, scriptFiles(":/database/schema"), progress);
    // Made on the empty tables, the index leaves PostgreSQL's planner to size them as it would
    // without it, rather than as the few rows every database starts with.
    if (progress) progress("trigram index of the addresses and the items");
    addTrigramIndex(s.engine());
    for (const ScriptFile& f : scriptFiles(":/database/seed", "reference*.sql")) {
      if (progress) progress("rows " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
      runSeed(s, f);
    }
    // buildSchema advanced the identities before these reference rows went in, so it is done
    // again.
    if (auto* server = dynamic_cast<PostgresEngine*>(&s.engine())) server->advanceIdentities();
  });
}

void loadDemoData(const std::string& path, const Progress& progress) { loadDemoData(fileTarget(path), progress); }

void loadDemoData(const DatabaseTarget& target, const Progress& progress) {
  // A missing database is made and committed first. If the demo rows then fail, the rollback below
  // leaves a complete database without them.
  if (!databaseExists(target)) createMainDatabase(target, progress);
  auto s = openSession(target, false, ProcedureCatalogue::mainCatalogue());
  s->begin();
  try {
    for (const ScriptFile& f : scriptFiles(":/database/seed", "demo*.sql")) {
      if (progress) progress("demo rows " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
      runSeed(*s, f);
    }
    if (auto* server = dynamic_cast<PostgresEngine*>(&s->engine())) server->advanceIdentities();
    s->commit();
  } catch (...) {
    s->rollback();
    throw;
  }
  if (target.file()) s->engine().runScript("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::unique_ptr<Session> openCreationSession(const std::string& path) {
  // Checked first so that a mistyped path gives a clear error.
  if (!QFileInfo::exists(QString::fromStdString(path))) throw DatabaseError("No database file " + path);
  return openSession(fileTarget(path), false, ProcedureCatalogue::mainCatalogue());
}

std::unique_ptr<Session> openCreationSession(const DatabaseTarget& target) {
  if (target.file()) return openCreationSession(target.path);
  return openSession(target, false, ProcedureCatalogue::mainCatalogue());
}

void createDatabase(const DatabaseTarget& target, const std::vector<ScriptFile>& schema) {
  // No procedures and no progress callback: the catalogue is null, and buildSchema tests the empty
  // callback before each use.
  create(target, nullptr, [&](Session& s) { buildSchema(s, schema, {}); });
}

void createPafDatabase(const std::string& path, const Progress& progress) { createPafDatabase(fileTarget(path), progress); }

void createPafDatabase(const DatabaseTarget& target, const Progress& progress) {
  create(target, ProcedureCatalogue::pafCatalogue(),
         [&](Session& s) { buildSchema(s, scriptFiles(":/database/paf"), progress); });
}

}  // namespace db
