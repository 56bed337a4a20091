/*
 * Client names are parsed into parts, walked from an open root folder by locate(), and then used
 * only as a folder handle plus a last part. Reading goes through open(), which the digest, date
 * and script list also use. Writing goes through a Spool: newSpool() makes a hidden file, append()
 * fills it, and store() checks the digest and renames it into place. The two roots are opened once
 * and hold no changing state afterwards; a Spool borrows the storage root's descriptor, so it must
 * be destroyed before the FileStorage.
 */
#include "server/filestorage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

namespace qvxserver {
namespace {

// Spool files carry this prefix in the storage folder; client names may not use it.
constexpr const char* kSpoolPrefix = ".quenlow-upload-";
// Ends the walk when links point at each other in a circle.
constexpr int kMaxLinks = 40;
constexpr std::size_t kChunk = 64 * 1024;

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// locate().
[[noreturn]] void refuse(const std::string& name) { throw StorageError("Refused file name: " + name); }

// Empty pieces are kept and the result has at least one entry: "/b" gives "" and "b". locate()
// skips the empty ones.
std::vector<std::string> splitOn(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string readLink(int dirFd, const std::string& leaf) {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlinkat(dirFd, leaf.c_str(), buf.data(), buf.size());
    if (n < 0) return {};
    // readlinkat() cuts a long target without saying so. A result that fills the buffer may be
    // cut, so it is read again into one twice the size; only a shorter one is known to be whole.
    if (static_cast<std::size_t>(n) < buf.size()) return buf.substr(0, static_cast<std::size_t>(n));
    if (buf.size() > 65536) return {};
    buf.resize(buf.size() * 2);
  }
}

std::string canonicalFolder(const std::string& folder) {
  // The result of mkpath() needs no check: a folder that is not there afterwards has an empty
  // canonical path. Links are resolved here because locate() compares absolute link targets with
  // this text.
  QDir().mkpath(QString::fromStdString(folder));
  const QString canonical = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
  if (canonical.isEmpty()) throw StorageError("Cannot use the folder " + folder);
  return canonical.toStdString();
}

void writeAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped. A signal
    // that interrupts it is no failure.
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) throw StorageError("Cannot write the received file");
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Only the given digest is lowered; the actual one must already be in lower case, as md5Hex()
// delivers it.
bool sameMd5(const std::string& given, const std::string& actual) {
  return given.size() == actual.size() &&
         std::equal(given.begin(), given.end(), actual.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  // Without this test, assigning an object to itself would close its descriptor and then keep the
  // closed number.
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.release();
  }
  return *this;
}

// ---- Spool ----

Spool::Spool(int folderFd, std::string name, UniqueFd fd) : folderFd_(folderFd), name_(std::move(name)), fd_(std::move(fd)) {}

Spool::~Spool() {
  // Covers a failed upload, a digest mismatch and an exception alike: whatever was not stored
  // disappears with the object.
  if (!stored_) ::unlinkat(folderFd_, name_.c_str(), 0);
}

void Spool::append(const char* data, std::size_t size) {
  // Written first, so that after a failed write the count and digest do not include the block,
  // even if part of it reached the disk.
  writeAll(fd_.get(), data, size);
  md5_.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
  size_ += static_cast<std::int64_t>(size);
}

// Reading the result does not reset the hash, so more bytes may be appended afterwards.
std::string Spool::md5Hex() const { return md5_.result().toHex().toStdString(); }

// ---- FileStorage ----

FileStorage::FileStorage(const std::string& storageFolder, const std::string& scriptsFolder) {
  for (auto [root, folder] : {std::pair{&storage_, &storageFolder}, std::pair{&scripts_, &scriptsFolder}}) {
    root->path = canonicalFolder(*folder);
    // An O_PATH handle serves as the starting point of the *at() calls but cannot be listed, which
    // is why listing a folder opens "." anew through it.
    root->fd = UniqueFd(::open(root->path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!root->fd || ::fstat(root->fd.get(), &st) != 0) throw StorageError("Cannot use the folder " + *folder);
    // Device and inode identify the folder whatever path or link leads to it; isScriptsFolder()
    // relies on that.
    root->dev = st.st_dev;
    root->ino = st.st_ino;
  }
  // Spool files of a server that stopped while receiving.
  if (DIR* d = ::fdopendir(::openat(storage_.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
    // The names are gathered first and removed after the listing, so the folder does not change
    // while it is being read.
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name).rfind(kSpoolPrefix, 0) == 0) stale.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& s : stale) ::unlinkat(storage_.fd.get(), s.c_str(), 0);
  }
}

FileStorage::~FileStorage() = default;

FileStorage::Name FileStorage::parse(const std::string& name) const {
  if (name.empty()) refuse(name);
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == ':') refuse(name);  // control characters, drive letters, streams
  if (name.front() == '/' || name.front() == '\\') refuse(name);  // absolute and network paths
  // Both kinds of separator split parts, so backslash names cannot hide a "..".
  Name n;
  std::string cur;
  // The added separator makes the loop finish the last part too. A name that itself ends in a
  // separator therefore yields an empty part and is refused: "a\b/c" gives a, b and c, while "a/"
  // fails.
  for (char c : name + '/') {
    if (c != '/' && c != '\\') {
      cur += c;
      continue;
    }
    if (cur.empty() || cur == "." || cur == ".." || cur.rfind(kSpoolPrefix, 0) == 0) refuse(name);
    n.parts.push_back(cur);
    cur.clear();
  }
  // The first part only chooses the root and is dropped, in any letter case: "scripts\x.txt"
  // becomes the single part x.txt below the scripts folder. "Scripts" alone names no file and is
  // refused.
  if (QString::fromStdString(n.parts.front()).compare(QLatin1String("Scripts"), Qt::CaseInsensitive) == 0) {
    n.parts.erase(n.parts.begin());
    if (n.parts.empty()) refuse(name);
    n.scripts = true;
  }
  return n;
}

bool FileStorage::isScriptName(const std::string& name) const { return parse(name).scripts; }

bool FileStorage::isScriptsFolder(int fd) const {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_dev == scripts_.dev && st.st_ino == scripts_.ino;
}

FileStorage::Location FileStorage::locate(const std::string& name, bool followLast, bool makeFolders) const {
  return locate(name, parse(name), followLast, makeFolders);
}

// The walk keeps the folders it has entered as open handles, so a ".." in a link's target steps
// back to the handle it came from and can never climb above the root. Each part is opened
// without following links; a link is read and its target spliced into the parts still to walk.
FileStorage::Location FileStorage::locate(const std::string& name, const Name& n, bool followLast,
                                          bool makeFolders) const {
  const Root& root = n.scripts ? scripts_ : storage_;
  std::deque<std::string> todo(n.parts.begin(), n.parts.end());
  std::vector<UniqueFd> entered;
  // The folder the walk stands in: the last one entered, or the root when there is none.
  auto current = [&] { return entered.empty() ? root.fd.get() : entered.back().get(); };
  auto result = [&](std::string leaf, bool missing) {
    Location loc;
    // A duplicate, because the handles in entered are closed when the walk returns.
    loc.folder = UniqueFd(::fcntl(current(), F_DUPFD_CLOEXEC, 0));
    if (!loc.folder) throw StorageError("Cannot open the folder of " + name);
    loc.leaf = std::move(leaf);
    loc.missing = missing;
    loc.inScripts = n.scripts || isScriptsFolder(root.fd.get());
    // Every folder on the way is compared, so a place deep below the scripts folder counts as
    // well, even when the walk began at the storage root.
    for (const UniqueFd& f : entered) loc.inScripts = loc.inScripts || isScriptsFolder(f.get());
    return loc;
  };
  int links = 0;
  int steps = 0;
  while (!todo.empty()) {
    // Bounds the whole walk, including the rounds that look at a part again because the folder
    // changed meanwhile.
    if (++steps > 4096) refuse(name);
    const std::string part = todo.front();
    todo.pop_front();
    if (part.empty() || part == ".") {
      if (todo.empty()) refuse(name);  // a link's target that names a folder, not a file
      continue;
    }
    if (part == "..") {
      // parse() refuses "..", so one found here came from a link's target. It may not climb above
      // the root nor be the last part, where it would name a folder.
      if (entered.empty() || todo.empty()) refuse(name);
      entered.pop_back();
      continue;
    }
    const bool last = todo.empty();
    struct stat st {};
    if (::fstatat(current(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) throw StorageError("Cannot look up " + name);
      // A last part that does not exist is a normal result with missing false, since store() is
      // about to create it. Only an absent folder on the way sets missing.
      if (last || !makeFolders) return result(part, !last);
      if (::mkdirat(current(), part.c_str(), 0755) != 0 && errno != EEXIST)
        throw StorageError("Cannot make the folder for " + name);
      todo.push_front(part);  // look again at what is there now
      continue;
    }
    // A link in the last part is followed for reading, but handed back as it is when the caller
    // means to replace or remove the entry.
    if (S_ISLNK(st.st_mode) && (!last || followLast)) {
      const std::string target = readLink(current(), part);
      if (target.empty() || ++links > kMaxLinks) refuse(name);
      std::vector<std::string> more;
      if (target.front() == '/') {
        // An absolute target is followed only when it names a place inside the root.
        if (target != root.path && target.rfind(root.path + "/", 0) != 0) refuse(name);
        // The walk starts again at the root with what follows the root's path. With the root
        // /srv/q, the target /srv/q/b leaves "/b", which splits into "" and "b". The slash in the
        // test above keeps /srv/qq from passing as inside.
        entered.clear();
        more = splitOn(target.substr(root.path.size()), '/');
      } else {
        more = splitOn(target, '/');
      }
      // The target's parts go before those still to walk. If l in folder a points to "../b", then
      // a/l/f continues with "..", "b", "f" and ends at b/f.
      todo.insert(todo.begin(), more.begin(), more.end());
      if (todo.empty()) refuse(name);
      continue;
    }
    if (last) return result(part, false);
    // A plain file where a folder is needed means, for a reader, that nothing is stored under the
    // name; for a writer it is an error.
    if (!S_ISDIR(st.st_mode)) {
      if (makeFolders) throw StorageError("A file has the name of a folder in " + name);
      return result(part, true);
    }
    UniqueFd next(::openat(current(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      if (errno == ELOOP || errno == ENOTDIR || errno == ENOENT) {
        todo.push_front(part);  // changed since it was looked at: look again
        continue;
      }
      throw StorageError("Cannot open the folder of " + name);
    }
    entered.push_back(std::move(next));
  }
  refuse(name);
}

std::optional<OpenFile> FileStorage::open(const std::string& name) const {
  const Location loc = locate(name, true, false);
  if (loc.missing) return std::nullopt;
  // O_NONBLOCK keeps the open from waiting on a named pipe; the regular-file test below then turns
  // such an entry away.
  UniqueFd fd(::openat(loc.folder.get(), loc.leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return std::nullopt;
    if (errno == ELOOP) refuse(name);  // a link put in its place since the walk
    throw StorageError("Cannot read " + name);
  }
  struct stat st {};
  // Asked of the open descriptor rather than the name, so type and size belong to the very file
  // that will be read.
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return OpenFile{std::move(fd), static_cast<std::int64_t>(st.st_size)};
}

std::optional<QByteArray> FileStorage::read(const std::string& name) const {
  auto f = open(name);
  if (!f) return std::nullopt;
  QByteArray bytes;
  bytes.resize(static_cast<qsizetype>(f->size));
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t r = ::read(f->fd.get(), bytes.data() + done, static_cast<std::size_t>(bytes.size() - done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw StorageError("Cannot read " + name);
    // The file became shorter since its size was taken. The buffer is cut to what was read; bytes
    // added to the file meanwhile are not read.
    if (r == 0) break;
    done += r;
  }
  bytes.truncate(done);
  return bytes;
}

std::unique_ptr<Spool> FileStorage::newSpool() {
  for (int attempt = 0; attempt < 16; ++attempt) {
    // The spool lies in the storage folder because a rename works only within one file system.
    const std::string name = kSpoolPrefix + QString::number(QRandomGenerator::system()->generate64(), 36).toStdString();
    UniqueFd fd(::openat(storage_.fd.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd) return std::unique_ptr<Spool>(new Spool(storage_.fd.get(), name, std::move(fd)));
    // O_EXCL makes a name already in use fail with EEXIST, and only then is another random name
    // worth trying.
    if (errno != EEXIST) break;
  }
  throw StorageError("Cannot make a file in the storage folder");
}

bool FileStorage::store(const std::string& name, Spool& spool, const std::string& md5) {
  const Name n = parse(name);
  if (n.scripts) throw StorageError("The scripts folder cannot be written: " + name);
  // Tested before the walk, so a wrong digest leaves no newly made folders behind. The spool stays
  // unstored and its destructor removes it.
  if (!md5.empty() && !sameMd5(md5, spool.md5Hex())) return false;
  const Location loc = locate(name, n, false, true);
  if (loc.inScripts) throw StorageError("The scripts folder cannot be written: " + name);
  struct stat st {};
  if (::fstatat(loc.folder.get(), loc.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(st.st_mode)) {
      // inScripts speaks of the folders passed through, not of the last part, so a name that ends
      // at the scripts folder itself is recognised here.
      if (st.st_dev == scripts_.dev && st.st_ino == scripts_.ino)
        throw StorageError("The scripts folder cannot be written: " + name);
      throw StorageError("A folder has that name: " + name);
    }
  }
  // The bytes must be on the disk before the name points to them; otherwise a crash after the
  // rename could leave an incomplete file under the name.
  if (::fdatasync(spool.fd_.get()) != 0) throw StorageError("Cannot store " + name);
  // The rename replaces whatever entry has the name, a link included, and never writes through it.
  if (::renameat(storage_.fd.get(), spool.name_.c_str(), loc.folder.get(), loc.leaf.c_str()) != 0)
    throw StorageError("Cannot store " + name);
  // From here the destructor leaves the file alone. The spool's descriptor is still open on the
  // stored file, so nothing may be appended any more.
  spool.stored_ = true;
  return true;
}

bool FileStorage::write(const std::string& name, const QByteArray& bytes, const std::string& md5) {
  // Called only for its refusal, so that a bad name fails before a spool is created and filled.
  parse(name);
  auto spool = newSpool();
  spool->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return store(name, *spool, md5);
}

void FileStorage::remove(const std::string& name) {
  const Name n = parse(name);
  if (n.scripts) throw StorageError("The scripts folder cannot be written: " + name);
  const Location loc = locate(name, n, false, false);
  if (loc.inScripts) throw StorageError("The scripts folder cannot be written: " + name);
  if (loc.missing) return;
  struct stat st {};
  // An entry that cannot be looked up is treated as already gone.
  if (::fstatat(loc.folder.get(), loc.leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(st.st_mode)) {
    // A link is removed itself, and only when it leads to a place a name may reach.
    const Location target = locate(name, n, true, false);
    if (target.inScripts) throw StorageError("The scripts folder cannot be written: " + name);
  } else if (!S_ISREG(st.st_mode)) {
    throw StorageError("Not a stored file: " + name);
  }
  if (::unlinkat(loc.folder.get(), loc.leaf.c_str(), 0) != 0 && errno != ENOENT)
    throw StorageError("Cannot delete " + name);
}

std::string FileStorage::md5(const std::string& name) const {
  auto f = open(name);
  if (!f) return {};
  QCryptographicHash h(QCryptographicHash::Md5);
  // Read in pieces, so memory use does not grow with the file.
  std::vector<char> buf(kChunk);
  for (;;) {
    const ssize_t r = ::read(f->fd.get(), buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw StorageError("Cannot read " + name);
    if (r == 0) break;
    h.addData(QByteArrayView(buf.data(), r));
  }
  return h.result().toHex().toStdString();
}

std::int32_t FileStorage::dosDateTime(const std::string& name) const {
  auto f = open(name);
  if (!f) return -1;
  struct stat st {};
  if (::fstat(f->fd.get(), &st) != 0) return -1;
  // DOS times are local times without a zone, hence the conversion.
  const QDateTime t = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toLocalTime();
  const QDate d = t.date();
  const QTime tm = t.time();
  if (d.year() < 1980 || d.year() > 2107) return -1;
  // From the top bit down: 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6 of
  // minute and 5 of seconds halved. 2024-03-05 14:30:10 packs 44, 3, 5, 14, 30 and 5 into
  // 0x586573C5. An odd second is rounded down.
  const std::uint32_t v = (static_cast<std::uint32_t>(d.year() - 1980) << 25) |
                          (static_cast<std::uint32_t>(d.month()) << 21) |
                          (static_cast<std::uint32_t>(d.day()) << 16) |
                          (static_cast<std::uint32_t>(tm.hour()) << 11) |
                          (static_cast<std::uint32_t>(tm.minute()) << 5) |
                          static_cast<std::uint32_t>(tm.second() / 2);
  // Dates from 2044 on set the top bit and come out negative. They cannot be mistaken for the -1
  // of a failure, which would need a month of 15.
  return static_cast<std::int32_t>(v);
}

std::vector<std::string> FileStorage::scriptNames() const {
  std::vector<std::string> names;
  // fdopendir() takes over the descriptor, so closing the listing closes it too.
  if (DIR* d = ::fdopendir(::openat(scripts_.fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))) {
    while (dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      // Hidden files are not scripts; a name with a comma could not be told apart in the list.
      if (n.empty() || n.front() == '.' || n.find(',') != std::string::npos) continue;
      names.push_back(n);
    }
    ::closedir(d);
  }
  std::vector<std::string> out;
  for (const std::string& n : names) {
    // A name that open() refuses or cannot read is left out, so one bad entry does not spoil the
    // whole list. Subfolders drop out as well, since open() gives nothing for them.
    try {
      // Only what a client can then fetch: a regular file, through links that stay inside.
      if (open("Scripts/" + n)) out.push_back(n);
    } catch (const StorageError&) {
    }
  }
  // The listing comes in no particular order. This one goes by byte values, so capital letters
  // come before small ones.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace qvxserver
