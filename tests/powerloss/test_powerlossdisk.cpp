// The power-loss file layer itself: what was synced is on the disk after a cut, what was not is
// gone, and the files open at the cut fail from then on; through SQLite, a commit that was not
// synced is lost and one that was is kept.
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "database/databaseerror.h"
#include "database/sqliteengine.h"
#include "support/powerlossdisk.h"
#include "support/testdatabase.h"

namespace {

using testsupport::PowerLossDisk;

// The layer stands for the disk under a SQLite file; the PostgreSQL run has nothing for it.
class PowerLossLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
      GTEST_SKIP() << "the power-loss layer is a SQLite file layer; on PostgreSQL what survives a power cut is the "
                      "server's own fsync and synchronous_commit";
  }
};

// A file opened through the default layer as SQLite opens a database file.
class LayerFile {
 public:
  explicit LayerFile(const std::string& path) : vfs_(sqlite3_vfs_find(nullptr)), space_(vfs_->szOsFile / 8 + 1) {
    rc = vfs_->xOpen(vfs_, path.c_str(), file(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MAIN_DB, nullptr);
  }
  ~LayerFile() {
    if (file()->pMethods) file()->pMethods->xClose(file());
  }
  sqlite3_file* file() { return reinterpret_cast<sqlite3_file*>(space_.data()); }
  int write(const std::string& text, int64_t offset) {
    return file()->pMethods->xWrite(file(), text.data(), static_cast<int>(text.size()), offset);
  }
  int read(std::string& text, int64_t offset) { return file()->pMethods->xRead(file(), text.data(), static_cast<int>(text.size()), offset); }
  int sync() { return file()->pMethods->xSync(file(), SQLITE_SYNC_FULL); }
  int64_t size() {
    sqlite3_int64 n = -1;
    return file()->pMethods->xFileSize(file(), &n) == SQLITE_OK ? n : -1;
  }
  int rc;

 private:
  sqlite3_vfs* vfs_;
  std::vector<int64_t> space_;
};

QByteArray onDisk(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

TEST_F(PowerLossLayer, AWriteNotSyncedIsGoneAfterACutAndASyncedOneIsKept) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("disk.db").toStdString();
  auto disk = std::make_unique<PowerLossDisk>(path);
  {
    LayerFile a(path);
    ASSERT_EQ(a.rc, SQLITE_OK);
    ASSERT_EQ(a.write("kept", 0), SQLITE_OK);
    ASSERT_EQ(a.sync(), SQLITE_OK);
    ASSERT_EQ(a.write("lost", 8), SQLITE_OK);
    EXPECT_EQ(onDisk(path), "kept") << "an unsynced write is held in the cache";
    // Another handle of the file sees the cache, as it would the system's.
    LayerFile b(path);
    std::string text(12, '?');
    ASSERT_EQ(b.read(text, 0), SQLITE_OK);
    EXPECT_EQ(text, std::string("kept\0\0\0\0lost", 12));
    EXPECT_EQ(b.size(), 12);
    EXPECT_EQ(disk->writes(), 2);
    EXPECT_EQ(disk->syncs(), 1);

    disk->cutAfterWrite(3);
    ASSERT_EQ(b.write("gone", 12), SQLITE_OK) << "the third write is taken, then the power goes";
    EXPECT_TRUE(disk->isCut());
    EXPECT_EQ(a.read(text, 0), SQLITE_IOERR_READ);
    EXPECT_EQ(a.write("more", 0), SQLITE_IOERR_WRITE);
    EXPECT_EQ(b.sync(), SQLITE_IOERR_FSYNC);
    EXPECT_EQ(b.size(), -1);
    LayerFile c(path);
    EXPECT_EQ(c.rc, SQLITE_CANTOPEN) << "nothing opens while the power is off";
    EXPECT_EQ(disk->openFiles(), 2);
  }
  disk.reset();
  EXPECT_EQ(onDisk(path), "kept");
}

TEST_F(PowerLossLayer, WithoutACutTheCacheIsWrittenOutWhenTheDiskGoes) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("disk.db").toStdString();
  auto disk = std::make_unique<PowerLossDisk>(path);
  {
    LayerFile a(path);
    ASSERT_EQ(a.write("abcdefgh", 0), SQLITE_OK);
    ASSERT_EQ(a.file()->pMethods->xTruncate(a.file(), 3), SQLITE_OK);
    ASSERT_EQ(a.write("XY", 4), SQLITE_OK);
    std::string text(6, '?');
    EXPECT_EQ(a.read(text, 0), SQLITE_OK);
    EXPECT_EQ(text, std::string("abc\0XY", 6)) << "the truncation's gap reads as zeros";
    EXPECT_EQ(a.read(text, 2), SQLITE_IOERR_SHORT_READ);
    EXPECT_EQ(text, std::string("c\0XY\0\0", 6));
  }
  disk.reset();
  EXPECT_EQ(onDisk(path), QByteArray("abc\0XY", 6));
}

// The engine as the program opens a file: WAL, every commit synced; then the same connection
// committing without syncs.
TEST_F(PowerLossLayer, ACommitThatWasNotSyncedIsLostAndOneThatWasIsKept) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("disk.db").toStdString();
  db::ConnectionParams p;
  p.database = path;
  p.create = true;
  p.schemaChanges = true;
  {
    db::SqliteEngine made;
    made.open(p);
    made.runScript("CREATE TABLE t (v TEXT)");
  }
  auto disk = std::make_unique<PowerLossDisk>(path);
  {
    db::SqliteEngine engine;
    engine.open(p);
    engine.runScript("INSERT INTO t VALUES ('synced')");
    engine.runScript("PRAGMA synchronous = OFF; INSERT INTO t VALUES ('not synced')");
    EXPECT_EQ(engine.run("SELECT count(*) FROM t", {})->cell(0, 0).i, 2);
    const int64_t writes = disk->writes();
    disk->cutAfterWrite(writes + 1);
    EXPECT_THROW(engine.runScript("INSERT INTO t VALUES ('cut')"), DatabaseError);
    EXPECT_EQ(disk->writes(), writes + 1);
    EXPECT_THROW(engine.runScript("INSERT INTO t VALUES ('after the cut')"), DatabaseError);
  }
  disk.reset();
  db::SqliteEngine after;
  after.open(p);
  const db::ResultPtr check = after.run("PRAGMA integrity_check", {});
  EXPECT_EQ(check->textOf(check->cell(0, 0)), "ok");
  const db::ResultPtr rows = after.run("SELECT v FROM t", {});
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->textOf(rows->cell(0, 0)), "synced");
}

}  // namespace
