#include "support/testdatabase.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/session.h"

namespace testsupport {

namespace {

// The one folder that holds the made-once files of this test program.
QTemporaryDir& templateFolder() {
  static QTemporaryDir dir;
  return dir;
}

std::string templateFile(const std::string& kind) {
  static std::mutex m;
  static std::map<std::string, std::string> made;
  std::lock_guard lock(m);
  auto it = made.find(kind);
  if (it != made.end()) return it->second;
  const std::string path = templateFolder().filePath(QString::fromStdString(kind + ".db")).toStdString();
  if (kind == "main") db::createMainDatabase(path);
  else if (kind == "demo") db::loadDemoData(path);  // creates the main database first
  else db::createPafDatabase(path);
  made[kind] = path;
  return path;
}

void copyFile(const std::string& from, const std::string& to) {
  QFile::remove(QString::fromStdString(to));
  if (!QFile::copy(QString::fromStdString(from), QString::fromStdString(to)))
    throw std::runtime_error("cannot copy the test database to " + to);
  QFile::setPermissions(QString::fromStdString(to), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

void makeDatabaseFile(const std::string& path, bool withDemo) { copyFile(templateFile(withDemo ? "demo" : "main"), path); }

TestDatabase::TestDatabase(bool withDemo) {
  path_ = dir_.filePath("quenlow.db").toStdString();
  makeDatabaseFile(path_, withDemo);
  if (!DataModule_SQLServer) {
    owned_ = std::make_unique<TDataModule_SQLServer>();
    DataModule_SQLServer = owned_.get();
  }
  if (!reopen()) ADD_FAILURE() << "the test database did not open: " << DataModule_SQLServer->getLastError();
}

// Opened as the connect sequence opens it: the database, then its organisation options.
bool TestDatabase::reopen() {
  if (!DataModule_SQLServer->openDatabase("localhost", "SQLITE", path_)) return false;
  if (loadServerOptions()) return true;
  DataModule_SQLServer->closeDatabase();
  return false;
}

void TestDatabase::changeSchema(const std::string& tsql) { db::openCreationSession(path_)->run(tsql); }

void TestDatabase::refuseStatements(const std::string& table, const std::string& kind) {
  const std::string trigger = "CREATE TRIGGER \"test_refuse_" + table + "_" + kind + "\" BEFORE " + kind + " ON \"" +
                              table + "\" BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
  db::openCreationSession(path_)->engine().runScript(trigger);
}

TestDatabase::~TestDatabase() {
  if (DataModule_SQLServer) DataModule_SQLServer->closeDatabase();
  if (owned_ && DataModule_SQLServer == owned_.get()) DataModule_SQLServer = nullptr;
}

TestPafDatabase::TestPafDatabase() {
  path_ = dir_.filePath("paf.db").toStdString();
  copyFile(templateFile("paf"), path_);
  if (!DataModule_PAF) {
    owned_ = std::make_unique<TDataModule_PAF>();
    DataModule_PAF = owned_.get();
  }
  if (!DataModule_PAF->openDatabase("localhost", "SQLITE", path_))
    ADD_FAILURE() << "the test postcode database did not open: " << DataModule_PAF->getLastError();
}

TestPafDatabase::~TestPafDatabase() {
  if (DataModule_PAF) DataModule_PAF->closeDatabase();
  if (owned_ && DataModule_PAF == owned_.get()) DataModule_PAF = nullptr;
}

}  // namespace testsupport
