/*
 * Puts a simulated write cache between SQLite and the real file system. SQLite calls the layer
 * functions through a registered VFS; layerOpen wraps the watched files and hands others to the
 * real VFS. Writes and truncations queue up in a Content shared by the handles of one file,
 * layerRead lays them over the real bytes, and layerSync replays them onto the real file. powerOff
 * drops the queues and marks the contents lost, which makes later reads, writes and syncs on those
 * handles fail. The shared data sits in one static State with a mutex.
 */
#include "support/powerlossdisk.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

// A write or a truncation not yet synced, in the order the program made them.
struct Change {
  int64_t offset;                    // the write's offset, or the truncation's new size
  std::vector<unsigned char> bytes;  // empty for a truncation
  bool truncation = false;
};

// What the system's cache holds of one file: its unsynced changes and its size as the program
// sees it. Shared by every handle of the file, and kept when they close.
struct Content {
  std::vector<Change> unsynced;
  int64_t size = 0;
  bool lost = false;  // the power went off while this was the file's content
};

struct Handle {
  std::shared_ptr<Content> content;
  sqlite3_file* real = nullptr;  // the file of the layer below, right after ours
};

// Our file object: SQLite's header, then the real file's object.
struct LayerFile {
  sqlite3_file base;
  Handle* handle;
};
// Where the real file object starts behind ours, rounded up to a multiple of 8 to keep it aligned:
// a 16-byte LayerFile gives 16, a 20-byte one would give 24.
constexpr int kHeader = (sizeof(LayerFile) + 7) & ~7;

struct State {
  std::mutex m;
  sqlite3_vfs* real = nullptr;
  sqlite3_vfs vfs{};
  bool registered = false;
  std::set<std::string> watched;  // the database's file names as SQLite spells them
  std::map<std::string, std::shared_ptr<Content>> contents;
  int64_t writes = 0, syncs = 0, cutAfter = 0;
  bool off = false;
  int open = 0;
};

State& state() {
  static State s;
  return s;
}

Handle& handleOf(sqlite3_file* f) { return *reinterpret_cast<LayerFile*>(f)->handle; }

// Everything unsynced is gone, and the files open now stay dead.
void powerOff(State& s) {
  // Marking the contents is what reaches the handles already open; clearing the map alone would
  // leave them working through their own shared pointers.
  for (auto& [name, content] : s.contents) {
    content->unsynced.clear();
    content->lost = true;
  }
  s.contents.clear();
  s.off = true;
}

// Replays the changes onto the real file. It is not synced in its turn: the layer is the disk,
// and the test's machine keeps its power.
int writeOut(sqlite3_file* real, Content& c) {
  // On a failure the whole list stays, so the next sync starts again from the first change;
  // replaying writes at fixed offsets in the same order ends in the same bytes.
  for (const Change& ch : c.unsynced) {
    const int rc = ch.truncation ? real->pMethods->xTruncate(real, ch.offset)
                                 : real->pMethods->xWrite(real, ch.bytes.data(), static_cast<int>(ch.bytes.size()), ch.offset);
    if (rc != SQLITE_OK) return rc;
  }
  c.unsynced.clear();
  return SQLITE_OK;
}

int layerClose(sqlite3_file* f) {
  State& s = state();
  Handle* h = &handleOf(f);
  const int rc = h->real->pMethods ? h->real->pMethods->xClose(h->real) : SQLITE_OK;
  std::lock_guard lock(s.m);
  --s.open;
  delete h;
  return rc;
}

int layerRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  State& s = state();
  Handle& h = handleOf(f);
  std::lock_guard lock(s.m);
  if (h.content->lost) return SQLITE_IOERR_READ;
  int rc = h.real->pMethods->xRead(h.real, buffer, amount, offset);
  // A short read is expected here: the real file can be shorter than the cached one until the next
  // sync, and SQLite's layers fill the missing part of the buffer with zeros.
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
  // What the real file holds, then the cached changes over it in their order.
  auto* out = static_cast<unsigned char*>(buffer);
  const int64_t end = offset + amount;
  for (const Change& ch : h.content->unsynced) {
    if (ch.truncation) {
      // Bytes from the new size on become zero, so old data cannot show through if the file grows
      // again. Reading 4096 bytes at 4096 after a truncation to 6000 clears the buffer from index
      // 1904 on.
      if (ch.offset < end) std::memset(out + std::max<int64_t>(ch.offset - offset, 0), 0, static_cast<size_t>(end - std::max<int64_t>(ch.offset, offset)));
      continue;
    }
    // Copies only the overlap of the write and the read. A write of 200 bytes at 4000 against a
    // read at 4096 gives from 4096 and to 4200: 104 bytes, taken from index 96 of the write.
    const int64_t from = std::max<int64_t>(ch.offset, offset);
    const int64_t to = std::min<int64_t>(ch.offset + static_cast<int64_t>(ch.bytes.size()), end);
    if (from < to) std::memcpy(out + (from - offset), ch.bytes.data() + (from - ch.offset), static_cast<size_t>(to - from));
  }
  if (end <= h.content->size) return SQLITE_OK;
  // The read passes the end of the file as the program sees it. With a size of 5000, a read of
  // 4096 bytes at 4096 has 904 valid ones; the other 3192 are zeroed, as SQLite requires with a
  // short read, even where the real file still holds old data.
  const int64_t valid = std::max<int64_t>(h.content->size - offset, 0);
  std::memset(out + valid, 0, static_cast<size_t>(amount - valid));
  return SQLITE_IOERR_SHORT_READ;
}

int layerWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  State& s = state();
  Handle& h = handleOf(f);
  std::lock_guard lock(s.m);
  if (h.content->lost) return SQLITE_IOERR_WRITE;
  const auto* in = static_cast<const unsigned char*>(buffer);
  // Copied, because the buffer is SQLite's and may be reused after the call.
  h.content->unsynced.push_back({offset, std::vector<unsigned char>(in, in + amount)});
  h.content->size = std::max<int64_t>(h.content->size, offset + amount);
  // The write that reaches the count still reports success, although it is thrown away with the
  // rest; the failures start with later calls.
  if (++s.writes == s.cutAfter) powerOff(s);
  return SQLITE_OK;
}

int layerTruncate(sqlite3_file* f, sqlite3_int64 size) {
  State& s = state();
  Handle& h = handleOf(f);
  std::lock_guard lock(s.m);
  if (h.content->lost) return SQLITE_IOERR_TRUNCATE;
  // Queued in order with the writes, but not counted in writes, so a truncation never sets off a
  // cut.
  h.content->unsynced.push_back({size, {}, true});
  h.content->size = size;
  return SQLITE_OK;
}

int layerSync(sqlite3_file* f, int) {
  State& s = state();
  Handle& h = handleOf(f);
  std::lock_guard lock(s.m);
  if (h.content->lost) return SQLITE_IOERR_FSYNC;
  ++s.syncs;
  // Only this file's changes go out; the other watched files keep theirs until their own sync, so
  // what a cut leaves depends on the order of SQLite's syncs.
  return writeOut(h.real, *h.content);
}

int layerFileSize(sqlite3_file* f, sqlite3_int64* size) {
  State& s = state();
  Handle& h = handleOf(f);
  std::lock_guard lock(s.m);
  if (h.content->lost) return SQLITE_IOERR_FSTAT;
  *size = h.content->size;
  return SQLITE_OK;
}

// Locks and the WAL index (shared memory, lost with the machine in any case, and rebuilt from
// the WAL by the first connection after it) belong to the layer below.
int layerLock(sqlite3_file* f, int level) { return handleOf(f).real->pMethods->xLock(handleOf(f).real, level); }
int layerUnlock(sqlite3_file* f, int level) { return handleOf(f).real->pMethods->xUnlock(handleOf(f).real, level); }
int layerCheckReservedLock(sqlite3_file* f, int* out) {
  return handleOf(f).real->pMethods->xCheckReservedLock(handleOf(f).real, out);
}
int layerFileControl(sqlite3_file* f, int op, void* arg) {
  // Size hints would grow the real file behind the cache's back; they are only hints.
  if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
  return handleOf(f).real->pMethods->xFileControl(handleOf(f).real, op, arg);
}
int layerSectorSize(sqlite3_file* f) { return handleOf(f).real->pMethods->xSectorSize(handleOf(f).real); }
int layerDeviceCharacteristics(sqlite3_file* f) {
  return handleOf(f).real->pMethods->xDeviceCharacteristics(handleOf(f).real);
}
int layerShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return handleOf(f).real->pMethods->xShmMap(handleOf(f).real, page, size, extend, out);
}
int layerShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return handleOf(f).real->pMethods->xShmLock(handleOf(f).real, offset, n, flags);
}
void layerShmBarrier(sqlite3_file* f) { handleOf(f).real->pMethods->xShmBarrier(handleOf(f).real); }
int layerShmUnmap(sqlite3_file* f, int deleteFlag) {
  return handleOf(f).real->pMethods->xShmUnmap(handleOf(f).real, deleteFlag);
}

// Version 2: no memory-mapped reads, which would pass the cache by.
const sqlite3_io_methods kMethods = {
    2, layerClose, layerRead, layerWrite, layerTruncate, layerSync, layerFileSize, layerLock, layerUnlock,
    layerCheckReservedLock, layerFileControl, layerSectorSize, layerDeviceCharacteristics, layerShmMap, layerShmLock,
    layerShmBarrier, layerShmUnmap, nullptr, nullptr};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  State& s = state();
  std::unique_lock lock(s.m);
  // SQLite passes a null name for temporary files. The real object of an unwatched file is built
  // directly in f, which is large enough because szOsFile covers the header and the real object.
  if (!name || !s.watched.count(name)) {
    lock.unlock();
    return s.real->xOpen(s.real, name, f, flags, outFlags);  // in place: SQLite talks to the real file
  }
  // SQLite calls xClose after a failed open unless pMethods is null, so it stays null until the
  // handle exists.
  f->pMethods = nullptr;
  if (s.off) return SQLITE_CANTOPEN;
  auto* real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kHeader);
  const int rc = s.real->xOpen(s.real, name, real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // The real layer may have set its methods despite the error; SQLite never sees this object, so
    // it is closed here.
    if (real->pMethods) real->pMethods->xClose(real);
    return rc;
  }
  // A second open shares the content and so sees the unsynced changes; only the first takes the
  // size from the real file, which may lag behind the cache afterwards.
  std::shared_ptr<Content>& content = s.contents[name];
  if (!content) {
    content = std::make_shared<Content>();
    sqlite3_int64 size = 0;
    real->pMethods->xFileSize(real, &size);
    content->size = size;
  }
  reinterpret_cast<LayerFile*>(f)->handle = new Handle{content, real};
  f->pMethods = &kMethods;
  ++s.open;
  return SQLITE_OK;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncDir) {
  State& s = state();
  {
    std::lock_guard lock(s.m);
    if (s.watched.count(name)) {
      if (s.off) return SQLITE_IOERR_DELETE;
      // Forgets the cached changes, so that they are not laid over a new file of that name. The
      // deletion itself is not cached: it goes to the real layer at once.
      s.contents.erase(name);
    }
  }
  return s.real->xDelete(s.real, name, syncDir);
}

int layerAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return state().real->xAccess(state().real, name, flags, out); }
int layerFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return state().real->xFullPathname(state().real, name, n, out);
}
void* layerDlOpen(sqlite3_vfs*, const char* name) { return state().real->xDlOpen(state().real, name); }
void layerDlError(sqlite3_vfs*, int n, char* out) { state().real->xDlError(state().real, n, out); }
void (*layerDlSym(sqlite3_vfs*, void* lib, const char* symbol))(void) { return state().real->xDlSym(state().real, lib, symbol); }
void layerDlClose(sqlite3_vfs*, void* lib) { state().real->xDlClose(state().real, lib); }
int layerRandomness(sqlite3_vfs*, int n, char* out) { return state().real->xRandomness(state().real, n, out); }
int layerSleep(sqlite3_vfs*, int us) { return state().real->xSleep(state().real, us); }
int layerCurrentTime(sqlite3_vfs*, double* out) { return state().real->xCurrentTime(state().real, out); }
int layerGetLastError(sqlite3_vfs*, int n, char* out) { return state().real->xGetLastError(state().real, n, out); }
int layerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return state().real->xCurrentTimeInt64(state().real, out);
}

// The file's name as SQLite hands it to the layer.
std::string fullName(sqlite3_vfs* real, const std::string& path) {
  std::vector<char> out(static_cast<size_t>(real->mxPathname) + 1);
  if (real->xFullPathname(real, path.c_str(), static_cast<int>(out.size()), out.data()) != SQLITE_OK)
    throw std::runtime_error("no full path name for " + path);
  return out.data();
}

}  // namespace

PowerLossDisk::PowerLossDisk(const std::string& databasePath) {
  State& s = state();
  std::lock_guard lock(s.m);
  if (s.registered) throw std::logic_error("one power-loss disk at a time");
  // Looked up before ours becomes the default, and kept for later disks, so the layer never wraps
  // itself.
  if (!s.real) s.real = sqlite3_vfs_find(nullptr);
  const std::string name = fullName(s.real, databasePath);
  // SQLite appends these suffixes to the full name: /tmp/a.db gives /tmp/a.db-wal and
  // /tmp/a.db-journal.
  s.watched = {name, name + "-wal", name + "-journal"};
  s.contents.clear();
  s.writes = s.syncs = s.cutAfter = 0;
  s.off = false;
  s.open = 0;
  s.vfs = sqlite3_vfs{};
  s.vfs.iVersion = 2;
  s.vfs.szOsFile = kHeader + s.real->szOsFile;
  s.vfs.mxPathname = s.real->mxPathname;
  s.vfs.zName = "powerloss";
  s.vfs.xOpen = layerOpen;
  s.vfs.xDelete = layerDelete;
  s.vfs.xAccess = layerAccess;
  s.vfs.xFullPathname = layerFullPathname;
  s.vfs.xDlOpen = layerDlOpen;
  s.vfs.xDlError = layerDlError;
  s.vfs.xDlSym = layerDlSym;
  s.vfs.xDlClose = layerDlClose;
  s.vfs.xRandomness = layerRandomness;
  s.vfs.xSleep = layerSleep;
  s.vfs.xCurrentTime = layerCurrentTime;
  s.vfs.xGetLastError = layerGetLastError;
  s.vfs.xCurrentTimeInt64 = layerCurrentTimeInt64;
  // The 1 makes it the default VFS, so connections that name none go through it.
  if (sqlite3_vfs_register(&s.vfs, 1) != SQLITE_OK) throw std::runtime_error("the power-loss file layer did not register");
  s.registered = true;
}

PowerLossDisk::~PowerLossDisk() {
  State& s = state();
  std::lock_guard lock(s.m);
  sqlite3_vfs_unregister(&s.vfs);
  s.registered = false;
  EXPECT_EQ(s.open, 0) << "a file of the database is still open through the power-loss layer";
  // Still powered: the system writes out what it holds.
  if (!s.off)
    for (auto& [name, content] : s.contents) {
      if (content->unsynced.empty()) continue;
      // Storage for the real file object, aligned for the basic types and rounded up: 120 bytes
      // with 16-byte units make 8 units, 128 bytes.
      std::vector<std::max_align_t> space(static_cast<size_t>(s.real->szOsFile) / sizeof(std::max_align_t) + 1);
      auto* real = reinterpret_cast<sqlite3_file*>(space.data());
      int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                  (name.ends_with("-wal") ? SQLITE_OPEN_WAL : name.ends_with("-journal") ? SQLITE_OPEN_MAIN_JOURNAL : SQLITE_OPEN_MAIN_DB);
      if (s.real->xOpen(s.real, name.c_str(), real, flags, nullptr) == SQLITE_OK)
        EXPECT_EQ(writeOut(real, *content), SQLITE_OK) << "the cached writes of " << name << " were not written out";
      else
        ADD_FAILURE() << "the cached writes of " << name << " were not written out";
      if (real->pMethods) real->pMethods->xClose(real);
    }
  s.contents.clear();
  s.watched.clear();
}

void PowerLossDisk::cutAfterWrite(int64_t n) {
  State& s = state();
  std::lock_guard lock(s.m);
  s.cutAfter = n;
  // A count already reached cuts at once. With 40 writes done, 40 cuts now and 45 cuts during the
  // fifth write from here.
  if (n > 0 && n <= s.writes) powerOff(s);
}

void PowerLossDisk::cut() {
  State& s = state();
  std::lock_guard lock(s.m);
  powerOff(s);
}

bool PowerLossDisk::isCut() const {
  std::lock_guard lock(state().m);
  return state().off;
}

int64_t PowerLossDisk::writes() const {
  std::lock_guard lock(state().m);
  return state().writes;
}

int64_t PowerLossDisk::syncs() const {
  std::lock_guard lock(state().m);
  return state().syncs;
}

int PowerLossDisk::openFiles() const {
  std::lock_guard lock(state().m);
  return state().open;
}

}  // namespace testsupport
