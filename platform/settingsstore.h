#pragma once
// The per-user hierarchical settings store that stands in for the registry of the current user.
//
// A key path is written as the registry writes it: "\software\Ardmere IT\Quenlow 5\Sub Key".
// The organisation and application parts name one INI file under the user's configuration
// folder ("<config>/Ardmere IT/Quenlow 5.ini"); deeper parts are groups inside it. Values are
// typed (integer, text, floating point); a read of a missing value or of another type fails.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class QSettings;

class RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegistryKey {
 public:
  RegistryKey();
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // True when the key has been created (by an open with create, or a write).
  static bool keyExists(const std::string& keyPath);
  // Opens the key; a missing key is created only when canCreate is true (otherwise false).
  bool openKey(const std::string& keyPath, bool canCreate);
  void closeKey();
  bool isOpen() const { return settings_ != nullptr; }
  const std::string& currentPath() const { return path_; }

  bool valueExists(const std::string& name) const;
  std::vector<std::string> valueNames() const;
  bool deleteValue(const std::string& name);

  // Typed reads: throw RegistryError when the value is missing or holds another type.
  int readInteger(const std::string& name) const;
  bool readBool(const std::string& name) const;  // an integer, true when not zero
  std::string readString(const std::string& name) const;
  double readFloat(const std::string& name) const;

  // Typed writes: throw RegistryError when the key is not open or the store refuses.
  void writeInteger(const std::string& name, int value);
  void writeBool(const std::string& name, bool value);  // written as 0 or 1
  void writeString(const std::string& name, const std::string& value);
  void writeFloat(const std::string& name, double value);

  // Writes what is pending to disk; reports a refusal of the store by throwing RegistryError.
  void flush();

  // The folder that holds the store's files (the user's configuration folder).
  static std::string storeRoot();

 private:
  enum class Kind { Missing, Integer, String, Float, Other };
  struct Raw {
    Kind kind = Kind::Missing;
    std::string text;
  };
  Raw readRaw(const std::string& name) const;
  void writeRaw(const std::string& name, const std::string& encoded);
  std::string actualName(const std::string& name) const;

  std::unique_ptr<QSettings> settings_;
  std::string path_;
};
