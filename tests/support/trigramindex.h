// The trigram index of a table taken out, as a database made before it has none, and put back by
// quenlow-db as an administrator does.
#pragma once

#include <QProcess>
#include <QString>

#include <cstdint>

#include <string>
#include <vector>

#include "database/databasecreation.h"
#include "database/engine.h"
#include "support/testdatabase.h"

namespace testsupport {

// The index of table ("addresses", "items") over its columns dropped with its triggers.
inline void dropTrigramIndex(const std::string& databasePath, const std::string& table,
                             const std::vector<std::string>& columns) {
  auto s = db::openCreationSession(testTarget(databasePath));
  if (testEngine() == TestEngine::Postgres) {
    for (const std::string& c : columns) s->engine().runScript("DROP INDEX \"IX_" + table + "_trigram_" + c + "\"");
  } else {
    s->engine().runScript("DROP TRIGGER " + table + "_trigram_insert; DROP TRIGGER " + table + "_trigram_update; " +
                          "DROP TRIGGER " + table + "_trigram_delete; DROP TABLE " + table + "_trigram");
  }
}

// On SQLite, the segments of a level of the FTS5 table ("addresses_trigram") that are merged
// into one; -1 when the table keeps FTS5's default.
inline int64_t sqliteAutomerge(const std::string& databasePath, const std::string& fts) {
  auto s = db::openCreationSession(testTarget(databasePath));
  auto r = s->engine().run("SELECT v FROM " + fts + "_config WHERE k = 'automerge'", {});
  return r->rowCount() == 1 ? r->valueOf(r->cell(0, 0)).toInteger() : -1;
}

// quenlow-db add-trigram-index on the database; its exit code, -1 when it did not finish.
inline int addTrigramIndexByTool(const std::string& databasePath) {
  const db::DatabaseTarget t = testTarget(databasePath);
  const std::string database = testEngine() == TestEngine::Postgres
                                   ? "postgres://" + t.host + ":" + std::to_string(t.port) + "/" + databasePath
                                   : databasePath;
  QProcess p;
  p.start(QString(QUENLOW_BINARY_DIR) + "/quenlow-db", {"add-trigram-index", QString::fromStdString(database)});
  if (!p.waitForFinished(120000)) return -1;
  return p.exitCode();
}

}  // namespace testsupport
