#include "database/databasecreation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "database/databaseerror.h"
#include "database/schemacompiler.h"
#include "database/session.h"
#include "database/sqliteengine.h"

namespace db {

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

namespace {

void removeDatabaseFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(QString::fromStdString(path + suffix));
}

std::unique_ptr<Session> openSession(const std::string& path, bool create,
                                     std::shared_ptr<const ProcedureCatalogue> catalogue) {
  auto engine = std::make_unique<SqliteEngine>();
  ConnectionParams p;
  p.database = path;
  p.create = create;
  p.schemaChanges = true;
  engine->open(p);
  return std::make_unique<Session>(std::move(engine), std::move(catalogue));
}

// Runs the plain statements of seed files (T-SQL, through the translator).
void runSeed(Session& s, const ScriptFile& f) {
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
  SchemaCompiler compiler(s.translator());
  std::vector<std::pair<std::string, std::string>> later;  // (file, statement)
  for (const ScriptFile& f : files) {
    if (progress) progress("schema " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
    for (std::string& st : compiler.add(f.text, f.name)) later.emplace_back(f.name, std::move(st));
  }
  for (const std::string& ddl : compiler.ddl()) {
    try {
      s.engine().runScript(ddl);
    } catch (const DatabaseError& e) {
      throw DatabaseError(std::string(e.what()) + "\n  in: " + ddl.substr(0, 200));
    }
  }
  s.engine().runScript(std::string("PRAGMA user_version = ") + std::to_string(kTextOrderVersion));
  s.schemaChanged();
  for (const auto& [file, st] : later) runSeed(s, {file, st});
}

template <typename F>
void create(const std::string& path, std::shared_ptr<const ProcedureCatalogue> catalogue, F build) {
  if (QFileInfo::exists(QString::fromStdString(path)))
    throw DatabaseError("The file " + path + " already exists; a database is only made as a new file");
  try {
    auto s = openSession(path, true, std::move(catalogue));
    s->begin();
    build(*s);
    s->commit();
    s->engine().runScript("PRAGMA wal_checkpoint(TRUNCATE)");
    s->engine().close();
  } catch (...) {
    removeDatabaseFiles(path);
    throw;
  }
}

}  // namespace

void createMainDatabase(const std::string& path, const Progress& progress) {
  auto catalogue = ProcedureCatalogue::mainCatalogue();  // a broken procedure file fails here
  create(path, catalogue, [&](Session& s) {
    buildSchema(s, scriptFiles(":/database/schema"), progress);
    for (const ScriptFile& f : scriptFiles(":/database/seed", "reference*.sql")) {
      if (progress) progress("rows " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
      runSeed(s, f);
    }
  });
}

void loadDemoData(const std::string& path, const Progress& progress) {
  if (!QFileInfo::exists(QString::fromStdString(path))) createMainDatabase(path, progress);
  auto s = openSession(path, false, ProcedureCatalogue::mainCatalogue());
  s->begin();
  try {
    for (const ScriptFile& f : scriptFiles(":/database/seed", "demo*.sql")) {
      if (progress) progress("demo rows " + QFileInfo(QString::fromStdString(f.name)).fileName().toStdString());
      runSeed(*s, f);
    }
    s->commit();
  } catch (...) {
    s->rollback();
    throw;
  }
  s->engine().runScript("PRAGMA wal_checkpoint(TRUNCATE)");
}

std::unique_ptr<Session> openCreationSession(const std::string& path) {
  if (!QFileInfo::exists(QString::fromStdString(path))) throw DatabaseError("No database file " + path);
  return openSession(path, false, ProcedureCatalogue::mainCatalogue());
}

void createPafDatabase(const std::string& path, const Progress& progress) {
  create(path, ProcedureCatalogue::pafCatalogue(),
         [&](Session& s) { buildSchema(s, scriptFiles(":/database/paf"), progress); });
}

}  // namespace db
