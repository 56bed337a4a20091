#pragma once
// Small shared routines: path texts, special folders, the file manager, the read-only mark,
// the MD5 digest of a file, registry reads with defaults, tests on typed characters, and
// lists of integers and texts.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RegistryKey;

// ---- Files and paths ----
// Windows paths use "\", this platform's paths "/"; the path functions accept both.

// The path with a separator added when it does not already end with "\" or "/"; an empty path
// stays empty. The separator added is "\" for a path written with backslashes only, else "/".
std::string addTrailingBackslash(const std::string& path);
// The name part: what follows the last "\", "/" or drive colon.
std::string getFileName(const std::string& path);
// Every "/" made "\", then the folder part up to and including the last "\" or drive colon;
// with forwardSlashes every "\" of that result made "/".
std::string getFileFolder(const std::string& path, bool forwardSlashes);
// The size in bytes of the first entry matching the path ("*" and "?" allowed in the name
// part); 0 when nothing matches or the entry is a folder; sizes beyond 32 bits give INT32_MAX.
int32_t getFileSize(const std::string& path);

// Special-folder numbers that callers pass to getSpecialFolderPath.
constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_PERSONAL = 0x0005;  // the documents folder
constexpr int CSIDL_MYDOCUMENTS = CSIDL_PERSONAL;
constexpr int CSIDL_MYMUSIC = 0x000d;
constexpr int CSIDL_MYVIDEO = 0x000e;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_INTERNET_CACHE = 0x0020;
constexpr int CSIDL_MYPICTURES = 0x0027;
constexpr int CSIDL_PROFILE = 0x0028;
// The folder's path with a trailing separator; empty for a number this platform has no folder for.
std::string getSpecialFolderPath(int csidl);
// Shows the file selected in the desktop's file manager (org.freedesktop.FileManager1 on the
// session bus), else opens its folder; false when the file does not exist or neither works.
bool showFileInExplorer(const std::string& path);
// Read-only set: every write permission is taken away. Clear: the owner may write again; the
// other permissions are kept.
void setFileReadOnly(const std::string& path, bool readOnly);

// Raised when a file that exists cannot be opened.
class FileOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// 32 lower-case hexadecimal digits; empty when the file does not exist. Throws FileOpenError
// when the file exists but cannot be opened.
std::string calculateFileMD5(const std::string& path);

// ---- Registry reads with defaults ----

// The default when the value is missing, empty or "0"; a value of another type raises
// RegistryError.
std::string readRegistryString(const RegistryKey& key, const std::string& name, const std::string& defaultValue);
int readRegistryInteger(const RegistryKey& key, const std::string& name, int defaultValue);
float readRegistryFloat(const RegistryKey& key, const std::string& name, float defaultValue);
bool readRegistryBool(const RegistryKey& key, const std::string& name, bool defaultValue);

// ---- Characters of typed numbers ----

// Every occurrence of `from` replaced by `to`, left to right; replacements are not looked at again.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);

bool isNumberChar(char c);  // 0-9, "." or "-"
bool isNumberText(const std::string& text);  // every character passes isNumberChar; true when empty
bool isDigitOrSpace(char c);
bool isDigitsAndSpaces(const std::string& text);  // true when empty
bool isLetter(char c);  // ASCII letters only

// ---- Lists ----

class IntsList {
 public:
  void clear() { values.clear(); }
  void add(int32_t value) { values.push_back(value); }
  int count() const { return static_cast<int>(values.size()); }
  int32_t operator[](int index) const { return values[static_cast<size_t>(index)]; }
  // "1,2,3"; empty for an empty list.
  std::string toCommaText() const;

  std::vector<int32_t> values;
};

struct stringListEntry_t {
  std::string text;
};

class StringList {
 public:
  StringList() = default;
  ~StringList() = default;
  void clear() { entries.clear(); }
  void add(const std::string& text) { entries.push_back({text}); }
  int count() const { return static_cast<int>(entries.size()); }
  // Empty for an index outside the list.
  std::string get(int index) const;
  // An index outside the list changes nothing.
  void set(int index, const std::string& text);
  // Removes the entry when the index lies inside the list; returns the index given.
  int remove(int index);
  // True when the character (one UTF-8 character) is one of the delimiter characters.
  static bool isDelimiter(std::string_view character, const std::string& delimiters);
  static bool isDelimiter(char character, const std::string& delimiters);
  // Appends the pieces between delimiters; a final delimiter gives no empty last piece.
  void split(const std::string& text, const std::string& delimiters);
  // Appends the lines (carriage returns removed); a final line feed gives no empty last line.
  void splitLines(const std::string& text);

 private:
  std::vector<stringListEntry_t> entries;
};

bool vectorContains(const std::vector<int32_t>& list, int32_t value);
void addUnique(std::vector<int32_t>& list, int32_t value);
// "1,2,3"; "0" for an empty list (it stands inside the brackets of an SQL IN list).
std::string intsToCommaText(const std::vector<int32_t>& list);

// ---- Diagnostics ----

// A hook for tracing while developing: it does nothing.
void debugTrace(const std::string& text);
