/*
 * Maps registry-style key paths onto INI files and groups through QSettings. Opening a key
 * resolves its path with locate(), then keeps one QSettings object positioned inside the group;
 * the value methods work relative to that position, so a key must be open before values are found
 * or written. Values are stored as strings with a type tag in front, which readRaw() splits off
 * and the typed reads check. Writes may stay pending in QSettings until flush() or closeKey()
 * syncs them.
 */
#include "platform/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstdio>

#include "platform/qtext.h"

namespace {

// Marker that makes an empty key exist; never listed as a value.
const QString kKeyMarker = QStringLiteral(".key");

struct Location {
  QString file;
  QString group;  // "" for the file's top level
};

// Drops empty parts and a leading "software" in any letter case, so "\Software\A\B\C\D" yields the
// file "<root>/A/B.ini" and the group "C/D". A path with one part left names "<root>/A.ini"; a
// path with none throws.
Location locate(const std::string& keyPath) {
  QStringList parts = toQ(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (!parts.isEmpty() && parts.front().compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
    parts.pop_front();
  if (parts.isEmpty()) throw RegistryError("Invalid registry key: " + keyPath);
  QString file = toQ(RegistryKey::storeRoot());
  QStringList fileParts = parts.mid(0, 2);
  for (int i = 0; i < fileParts.size(); ++i)
    file += QLatin1Char('/') + fileParts[i];
  file += QLatin1String(".ini");
  return {file, parts.mid(2).join(QLatin1Char('/'))};
}

// QSettings keeps no empty groups, so a group exists only while it holds a key or a subgroup. The
// file's top level counts as existing once the file does.
bool groupHasContent(QSettings& s, const QString& group) {
  if (group.isEmpty()) return QFileInfo::exists(s.fileName());
  s.beginGroup(group);
  const bool any = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
  s.endGroup();
  return any;
}

}  // namespace

RegistryKey::RegistryKey() = default;
RegistryKey::~RegistryKey() { closeKey(); }

std::string RegistryKey::storeRoot() {
  return fromQ(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

bool RegistryKey::keyExists(const std::string& keyPath) {
  const Location loc = locate(keyPath);
  if (!QFileInfo::exists(loc.file)) return false;
  QSettings s(loc.file, QSettings::IniFormat);
  return groupHasContent(s, loc.group);
}

bool RegistryKey::openKey(const std::string& keyPath, bool canCreate) {
  // A key that is already open is synced and closed first, even when this call then returns false.
  closeKey();
  const Location loc = locate(keyPath);
  const bool exists = keyExists(keyPath);
  if (!exists && !canCreate) return false;
  QDir().mkpath(QFileInfo(loc.file).absolutePath());
  settings_ = std::make_unique<QSettings>(loc.file, QSettings::IniFormat);
  if (!loc.group.isEmpty()) settings_->beginGroup(loc.group);
  path_ = keyPath;
  if (!exists) {
    // Without the marker a newly created key would hold nothing, and keyExists() would report its
    // group as missing.
    settings_->setValue(kKeyMarker, QString());
    flush();
  }
  return true;
}

void RegistryKey::closeKey() {
  // No status check here, since the destructor comes through too and must not throw; call flush()
  // first to learn of a refused write.
  if (settings_) settings_->sync();
  settings_.reset();
  path_.clear();
}

// An exact match wins; otherwise the stored spelling of a name differing in letter case is
// returned, so writing "width" over a stored "Width" updates that value instead of adding a
// second. An unknown name comes back unchanged.
std::string RegistryKey::actualName(const std::string& name) const {
  if (!settings_) return name;
  const QString q = toQ(name);
  if (settings_->contains(q)) return name;
  // Value names compare without regard to letter case, as the registry's do.
  for (const QString& k : settings_->childKeys())
    if (k.compare(q, Qt::CaseInsensitive) == 0) return fromQ(k);
  return name;
}

bool RegistryKey::valueExists(const std::string& name) const {
  return settings_ && name != fromQ(kKeyMarker) && settings_->contains(toQ(actualName(name)));
}

std::vector<std::string> RegistryKey::valueNames() const {
  std::vector<std::string> out;
  if (!settings_) return out;
  for (const QString& k : settings_->childKeys())
    if (k != kKeyMarker) out.push_back(fromQ(k));
  return out;
}

bool RegistryKey::deleteValue(const std::string& name) {
  if (!valueExists(name)) return false;
  settings_->remove(toQ(actualName(name)));
  return true;
}

RegistryKey::Raw RegistryKey::readRaw(const std::string& name) const {
  Raw raw;
  if (!valueExists(name)) return raw;
  const std::string stored = fromQ(settings_->value(toQ(actualName(name))).toString());
  // Splits at the first colon alone, so "sz:a:b" keeps "a:b" as its text. Text without a known tag
  // becomes Kind::Other, which the typed reads refuse.
  const auto colon = stored.find(':');
  const std::string tag = colon == std::string::npos ? std::string() : stored.substr(0, colon);
  raw.text = colon == std::string::npos ? stored : stored.substr(colon + 1);
  if (tag == "dword") raw.kind = Kind::Integer;
  else if (tag == "sz") raw.kind = Kind::String;
  else if (tag == "double") raw.kind = Kind::Float;
  else raw.kind = Kind::Other;
  return raw;
}

int RegistryKey::readInteger(const std::string& name) const {
  const Raw raw = readRaw(name);
  if (raw.kind != Kind::Integer) throw RegistryError("Invalid data type for '" + name + "'");
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(raw.text.c_str(), &end, 10);
  if (errno != 0 || end == raw.text.c_str() || *end != '\0')
    throw RegistryError("Invalid data type for '" + name + "'");
  // Keeps the low 32 bits, so "dword:4294967295" reads as -1, the same as "dword:-1".
  return static_cast<int>(static_cast<unsigned int>(v));
}

bool RegistryKey::readBool(const std::string& name) const { return readInteger(name) != 0; }

std::string RegistryKey::readString(const std::string& name) const {
  const Raw raw = readRaw(name);
  if (raw.kind != Kind::String) throw RegistryError("Invalid data type for '" + name + "'");
  return raw.text;
}

double RegistryKey::readFloat(const std::string& name) const {
  const Raw raw = readRaw(name);
  if (raw.kind != Kind::Float) throw RegistryError("Invalid data type for '" + name + "'");
  char* end = nullptr;
  const double v = std::strtod(raw.text.c_str(), &end);
  if (end == raw.text.c_str() || *end != '\0') throw RegistryError("Invalid data type for '" + name + "'");
  return v;
}

void RegistryKey::writeRaw(const std::string& name, const std::string& encoded) {
  if (!settings_) throw RegistryError("Failed to set data for '" + name + "': the key is not open");
  if (name.empty()) throw RegistryError("Failed to set data: empty value name");
  const std::string actual = actualName(name);
  settings_->setValue(toQ(actual), toQ(encoded));
}

void RegistryKey::writeInteger(const std::string& name, int value) {
  writeRaw(name, "dword:" + std::to_string(value));
}
void RegistryKey::writeBool(const std::string& name, bool value) { writeInteger(name, value ? 1 : 0); }
void RegistryKey::writeString(const std::string& name, const std::string& value) {
  writeRaw(name, "sz:" + value);
}
void RegistryKey::writeFloat(const std::string& name, double value) {
  char buf[64];
  // Seventeen significant digits are enough for readFloat() to get back the identical double.
  std::snprintf(buf, sizeof buf, "%.17g", value);
  writeRaw(name, std::string("double:") + buf);
}

void RegistryKey::flush() {
  if (!settings_) return;
  settings_->sync();
  if (settings_->status() != QSettings::NoError)
    throw RegistryError("Failed to write registry key " + path_);
}
