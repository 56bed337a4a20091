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

namespace testsupport {

class TestDatabase {
 public:
  enum Rows { ReferenceRows, WithDemo };
  explicit TestDatabase(Rows rows = ReferenceRows) : TestDatabase(rows == WithDemo) {}
  explicit TestDatabase(bool withDemo);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  const std::string& path() const { return path_; }  // absolute path of the file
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

 private:
  QTemporaryDir dir_;
  std::string path_;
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
  // DataModule_PAF->RunSelectQuery.
  bool select(DataSet& ds, const std::string& sql) { return DataModule_PAF->RunSelectQuery(ds, sql); }

 private:
  QTemporaryDir dir_;
  std::string path_;
  std::unique_ptr<TDataModule_PAF> owned_;
};

// Makes a database file at path by the creation code (the demo rows too when asked); faster
// than making it anew each time: every kind is made once per test program and copied.
void makeDatabaseFile(const std::string& path, bool withDemo);

}  // namespace testsupport
