#pragma once
// The server's file storage: files under relative names below one folder, and the read-only
// scripts folder that "Scripts\" names refer to. Every name a client sends is checked here
// before any file is touched: absolute paths, drive letters, "..", empty or "." parts are
// refused. Names are then walked one part at a time from an open handle of the folder, never
// through the path as text: a link on the way is followed only while its target stays inside
// the folder, a link in the last part is never written through, and nothing below the scripts
// folder is ever written, however the name reaches it.
#include <QByteArray>
#include <QCryptographicHash>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qvxserver {

// A refused file name or a failed file operation; the text goes back to the client.
class StorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file descriptor owned by one object.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int f = fd_;
    fd_ = -1;
    return f;
  }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Bytes being received for storing: written to a hidden file in the storage folder as they
// arrive, with their count and MD5 kept on the way. The file goes when the spool does, unless
// FileStorage::store has moved it into place.
class Spool {
 public:
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  // Throws StorageError when the disk refuses the bytes.
  void append(const char* data, std::size_t size);
  std::int64_t size() const { return size_; }
  // 32 lower-case hexadecimal digits of everything appended.
  std::string md5Hex() const;

 private:
  friend class FileStorage;
  Spool(int folderFd, std::string name, UniqueFd fd);
  int folderFd_;
  std::string name_;
  UniqueFd fd_;
  std::int64_t size_ = 0;
  QCryptographicHash md5_{QCryptographicHash::Md5};
  bool stored_ = false;
};

// A stored file opened for reading.
struct OpenFile {
  UniqueFd fd;
  std::int64_t size = 0;
};

class FileStorage {
 public:
  // Creates both folders when they are missing and removes spool files a stopped server left.
  FileStorage(const std::string& storageFolder, const std::string& scriptsFolder);
  ~FileStorage();
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  // True for a name of the "Scripts\..." form; throws StorageError for a refused name.
  bool isScriptName(const std::string& name) const;

  // The stored file, open; nullopt when no such file is stored.
  std::optional<OpenFile> open(const std::string& name) const;
  // The stored bytes; nullopt when no such file is stored.
  std::optional<QByteArray> read(const std::string& name) const;
  // A new empty spool; store() moves it into place.
  std::unique_ptr<Spool> newSpool();
  // Stores the spooled bytes under the name (replacing the file whole, never half-written; a
  // link in the last part is replaced, not followed). When md5 is not empty it must be the
  // digest of the bytes, else nothing is stored and the result is false.
  bool store(const std::string& name, Spool& spool, const std::string& md5);
  // The same for bytes held in memory.
  bool write(const std::string& name, const QByteArray& bytes, const std::string& md5);
  // Removes the stored file; a missing file is no error.
  void remove(const std::string& name);
  // 32 lower-case hexadecimal digits; empty when the file is missing.
  std::string md5(const std::string& name) const;
  // The modification time as a DOS date-time; -1 when the file is missing or its date cannot be
  // written that way (before 1980 or after 2107).
  std::int32_t dosDateTime(const std::string& name) const;

  // The names of the regular files in the scripts folder, sorted.
  std::vector<std::string> scriptNames() const;

  const std::string& storageFolder() const { return storage_.path; }
  const std::string& scriptsFolder() const { return scripts_.path; }

 private:
  struct Root {
    std::string path;  // canonical, without a trailing slash
    UniqueFd fd;       // the folder itself, opened once
    dev_t dev = 0;
    ino_t ino = 0;
  };
  // Where a name leads: the folder holding its last part, and that part.
  struct Location {
    UniqueFd folder;
    std::string leaf;
    bool missing = false;    // a folder on the way does not exist
    bool inScripts = false;  // the folder is the scripts folder or lies below it
  };
  struct Name {
    std::vector<std::string> parts;
    bool scripts = false;
  };
  Name parse(const std::string& name) const;
  Location locate(const std::string& name, bool followLast, bool makeFolders) const;
  Location locate(const std::string& name, const Name& n, bool followLast, bool makeFolders) const;
  bool isScriptsFolder(int fd) const;

  Root storage_;
  Root scripts_;
};

}  // namespace qvxserver
