#include "values/utilities.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <limits>

#include "platform/qtext.h"
#include "platform/settingsstore.h"

namespace {

std::string joinInts(const std::vector<int32_t>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(list[i]);
  }
  return out;
}

// The length of the UTF-8 character that starts with byte c (1 for a stray byte).
size_t utf8Length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

std::string_view charAt(const std::string& text, size_t pos) {
  size_t len = std::min(utf8Length(static_cast<unsigned char>(text[pos])), text.size() - pos);
  return std::string_view(text).substr(pos, len);
}

}  // namespace

// ---- Files and paths ----

std::string addTrailingBackslash(const std::string& path) {
  if (path.empty()) return path;
  char last = path.back();
  if (last == '\\' || last == '/') return path;
  bool windowsForm = path.find('\\') != std::string::npos && path.find('/') == std::string::npos;
  return path + (windowsForm ? "\\" : "/");
}

std::string getFileName(const std::string& path) {
  size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string getFileFolder(const std::string& path, bool forwardSlashes) {
  std::string p = path;
  for (char& c : p)
    if (c == '/') c = '\\';
  size_t cut = p.find_last_of("\\:");
  std::string folder = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
  if (forwardSlashes)
    for (char& c : folder)
      if (c == '\\') c = '/';
  return folder;
}

int32_t getFileSize(const std::string& path) {
  const QString qpath = toQ(path);
  QFileInfo info(qpath);
  const QString name = info.fileName();
  if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))) {
    QDir dir = info.dir();
    const QFileInfoList hits = dir.entryInfoList(QStringList{name},
                                                 QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Name);
    if (hits.isEmpty()) return 0;
    info = hits.front();
  }
  if (!info.exists() || info.isDir()) return 0;
  const qint64 size = info.size();
  return size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                     : static_cast<int32_t>(size);
}

std::string getSpecialFolderPath(int csidl) {
  QStandardPaths::StandardLocation location;
  switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: location = QStandardPaths::DesktopLocation; break;
    case CSIDL_PERSONAL: location = QStandardPaths::DocumentsLocation; break;
    case CSIDL_MYMUSIC: location = QStandardPaths::MusicLocation; break;
    case CSIDL_MYVIDEO: location = QStandardPaths::MoviesLocation; break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: location = QStandardPaths::GenericDataLocation; break;
    case CSIDL_INTERNET_CACHE: location = QStandardPaths::GenericCacheLocation; break;
    case CSIDL_MYPICTURES: location = QStandardPaths::PicturesLocation; break;
    case CSIDL_PROFILE: location = QStandardPaths::HomeLocation; break;
    default: return std::string();
  }
  const QString path = QStandardPaths::writableLocation(location);
  if (path.isEmpty()) return std::string();
  return addTrailingBackslash(fromQ(QDir::cleanPath(path)));
}

bool showFileInExplorer(const std::string& path) {
  QFileInfo info(toQ(path));
  if (path.empty() || !info.exists()) return false;
  // The desktop's file manager, asked over the session bus to show the file selected; without
  // a bus, or with none that answers, its folder opens as any folder would.
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    const int timeoutMs = 5000;
    if (bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage) return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
}

void setFileReadOnly(const std::string& path, bool readOnly) {
  QFile file(toQ(path));
  QFileDevice::Permissions perms = file.permissions();
  const QFileDevice::Permissions writeBits =
      QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (readOnly) {
    if (perms & writeBits) file.setPermissions(perms & ~writeBits);
  } else if (!(perms & QFileDevice::WriteOwner)) {
    file.setPermissions(perms | QFileDevice::WriteOwner | QFileDevice::WriteUser);
  }
}

std::string calculateFileMD5(const std::string& path) {
  QFileInfo info(toQ(path));
  if (!info.exists() || info.isDir()) return std::string();
  QFile file(toQ(path));
  if (!file.open(QIODevice::ReadOnly))
    throw FileOpenError("Cannot open file \"" + path + "\". " + fromQ(file.errorString()));
  QCryptographicHash hash(QCryptographicHash::Md5);
  char block[4096];
  for (;;) {
    const qint64 got = file.read(block, sizeof block);
    if (got < 0) throw FileOpenError("Cannot read file \"" + path + "\". " + fromQ(file.errorString()));
    if (got == 0) break;
    hash.addData(QByteArrayView(block, got));
  }
  return hash.result().toHex().toStdString();
}

// ---- Registry reads with defaults ----

std::string readRegistryString(const RegistryKey& key, const std::string& name, const std::string& defaultValue) {
  if (!key.valueExists(name)) return defaultValue;
  std::string value = key.readString(name);
  if (value.empty() || value == "0") return defaultValue;
  return value;
}

int readRegistryInteger(const RegistryKey& key, const std::string& name, int defaultValue) {
  try {
    return key.readInteger(name);
  } catch (const RegistryError&) {
    return defaultValue;
  }
}

float readRegistryFloat(const RegistryKey& key, const std::string& name, float defaultValue) {
  try {
    return static_cast<float>(key.readFloat(name));
  } catch (const RegistryError&) {
    return defaultValue;
  }
}

bool readRegistryBool(const RegistryKey& key, const std::string& name, bool defaultValue) {
  try {
    return key.readBool(name);
  } catch (const RegistryError&) {
    return defaultValue;
  }
}

// ---- Characters of typed numbers ----

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

bool isNumberText(const std::string& text) {
  for (char c : text)
    if (!isNumberChar(c)) return false;
  return true;
}

bool isDigitOrSpace(char c) { return (c >= '0' && c <= '9') || c == ' '; }

bool isDigitsAndSpaces(const std::string& text) {
  for (char c : text)
    if (!isDigitOrSpace(c)) return false;
  return true;
}

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ---- Lists ----

std::string IntsList::toCommaText() const { return joinInts(values); }

std::string StringList::get(int index) const {
  if (index < 0 || index >= count()) return std::string();
  return entries[static_cast<size_t>(index)].text;
}

void StringList::set(int index, const std::string& text) {
  if (index < 0 || index >= count()) return;
  entries[static_cast<size_t>(index)].text = text;
}

int StringList::remove(int index) {
  if (index >= 0 && index < count()) entries.erase(entries.begin() + index);
  return index;
}

bool StringList::isDelimiter(std::string_view character, const std::string& delimiters) {
  if (character.empty()) return false;
  for (size_t pos = 0; pos < delimiters.size();) {
    std::string_view d = charAt(delimiters, pos);
    if (d == character) return true;
    pos += d.size();
  }
  return false;
}

bool StringList::isDelimiter(char character, const std::string& delimiters) {
  return isDelimiter(std::string_view(&character, 1), delimiters);
}

void StringList::split(const std::string& text, const std::string& delimiters) {
  size_t start = 0;
  for (size_t pos = 0; pos < text.size();) {
    std::string_view c = charAt(text, pos);
    if (isDelimiter(c, delimiters)) {
      add(text.substr(start, pos - start));
      start = pos + c.size();
    }
    pos += c.size();
  }
  if (start < text.size()) add(text.substr(start));
}

void StringList::splitLines(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text)
    if (c != '\r') s += c;
  size_t start = 0;
  for (size_t pos = 0; pos < s.size(); ++pos) {
    if (s[pos] == '\n') {
      add(s.substr(start, pos - start));
      start = pos + 1;
    }
  }
  if (start < s.size()) add(s.substr(start));
}

bool vectorContains(const std::vector<int32_t>& list, int32_t value) {
  for (int32_t v : list)
    if (v == value) return true;
  return false;
}

void addUnique(std::vector<int32_t>& list, int32_t value) {
  if (!vectorContains(list, value)) list.push_back(value);
}

std::string intsToCommaText(const std::vector<int32_t>& list) {
  if (list.empty()) return "0";
  return joinInts(list);
}

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(text, pos, std::string::npos);
  return out;
}

void debugTrace(const std::string&) {}
