#pragma once
// A disk that loses its cache when the power goes: a SQLite file layer, registered as SQLite's
// default one while it lives, under which the files of one database (the file itself, its WAL
// and its rollback journal) keep in memory, per file, what was written to them since that
// file's last sync. Reads see those writes, as they would see the system's cache; a sync writes
// them to the real file. A power cut, asked for by the test or coming right after the Nth write,
// throws away every write not yet synced, and from then on every read, write, sync and opening
// of those files fails, as on a machine that is off. Every other file passes straight through.
//
// A test opens the database after making the disk (connections opened before it bypass it),
// runs the save, closes every connection to the file and lets the disk go; the file then holds
// exactly what had been synced, and the ordinary engine opens it as the machine coming back
// would. A disk that goes without a cut writes what it still holds, as the system would.
//
//   auto disk = std::make_unique<testsupport::PowerLossDisk>(db.path());
//   ASSERT_TRUE(db.reopen());
//   disk->cutAfterWrite(disk->writes() + 40);
//   ... the save ...
//   DataModule_SQLServer->closeDatabase();
//   disk.reset();
//   ASSERT_TRUE(db.reopen());  // what survived
#include <cstdint>
#include <string>

namespace testsupport {

class PowerLossDisk {
 public:
  // databasePath: the database file's absolute path; one disk at a time.
  explicit PowerLossDisk(const std::string& databasePath);
  // Fails the test when a file of the database is still open through the layer.
  ~PowerLossDisk();
  PowerLossDisk(const PowerLossDisk&) = delete;
  PowerLossDisk& operator=(const PowerLossDisk&) = delete;

  // The power goes off right after write number n (counted from the disk's making, see
  // writes()); 0 or less: never.
  void cutAfterWrite(int64_t n);
  // The power goes off now.
  void cut();
  bool isCut() const;
  // The writes and syncs of the database's files so far.
  int64_t writes() const;
  int64_t syncs() const;
  // The database's files open through the layer now.
  int openFiles() const;
};

}  // namespace testsupport
