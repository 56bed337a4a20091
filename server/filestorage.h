#pragma once
// The server's file storage: files under relative names below one folder, and the read-only
// scripts folder that "Scripts\" names refer to. Every name a client sends is checked here
// before any file is touched: absolute paths, drive letters, "..", empty or "." parts and
// anything that resolves (through links) outside its folder are refused.
#include <QByteArray>

#include <cstdint>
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

class FileStorage {
 public:
  // Creates both folders when they are missing.
  FileStorage(const std::string& storageFolder, const std::string& scriptsFolder);

  struct Resolved {
    std::string path;       // absolute path of the file
    bool inScripts = false; // below the scripts folder
  };
  // The file a client name stands for; throws StorageError("Refused file name: ...").
  Resolved resolve(const std::string& name) const;

  // The stored bytes; nullopt when no such file is stored.
  std::optional<QByteArray> read(const std::string& name) const;
  // Stores the bytes (replacing the file whole, never half-written). When md5 is not empty it
  // must be the digest of the bytes, else nothing is stored and the result is false.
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

  const std::string& storageFolder() const { return storage_; }
  const std::string& scriptsFolder() const { return scripts_; }

 private:
  std::string storage_;
  std::string scripts_;
};

}  // namespace qvxserver
