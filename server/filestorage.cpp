#include "server/filestorage.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace qvxserver {
namespace {

[[noreturn]] void refuse(const std::string& name) {
  throw StorageError("Refused file name: " + name);
}

// True when path is root itself or lies below it (both canonical, without a trailing slash).
bool isWithin(const QString& path, const QString& root) {
  return path == root || path.startsWith(root + QLatin1Char('/'));
}

// The canonical form of the deepest part of path that exists, with the rest appended as is;
// so a link anywhere on the way is followed before the confinement check.
QString canonicalOfExisting(const QString& path) {
  QString existing = path;
  QString rest;
  while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
    const int slash = existing.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) return {};
    rest = existing.mid(slash) + rest;
    existing = existing.left(slash);
  }
  const QString canonical = QFileInfo(existing).canonicalFilePath();
  return canonical.isEmpty() ? QString() : canonical + rest;
}

QString absoluteFolder(const std::string& folder) {
  QDir().mkpath(QString::fromStdString(folder));
  const QString canonical = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
  if (canonical.isEmpty()) throw StorageError("Cannot use the folder " + folder);
  return canonical;
}

std::string md5Hex(const QByteArray& bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}

}  // namespace

FileStorage::FileStorage(const std::string& storageFolder, const std::string& scriptsFolder)
    : storage_(absoluteFolder(storageFolder).toStdString()),
      scripts_(absoluteFolder(scriptsFolder).toStdString()) {}

FileStorage::Resolved FileStorage::resolve(const std::string& name) const {
  if (name.empty()) refuse(name);
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == ':') refuse(name);  // control characters, drive letters, streams
  if (name.front() == '/' || name.front() == '\\') refuse(name);  // absolute and network paths

  // Both kinds of separator split parts, so backslash names cannot hide a "..".
  QStringList parts = QString::fromStdString(name).split(QRegularExpression(QStringLiteral("[/\\\\]")));
  for (const QString& p : parts)
    if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..")) refuse(name);

  Resolved r;
  QString root = QString::fromStdString(storage_);
  if (parts.front().compare(QLatin1String("Scripts"), Qt::CaseInsensitive) == 0) {
    parts.pop_front();
    if (parts.isEmpty()) refuse(name);
    root = QString::fromStdString(scripts_);
    r.inScripts = true;
  }
  const QString candidate = root + QLatin1Char('/') + parts.join(QLatin1Char('/'));
  const QString real = canonicalOfExisting(candidate);
  if (real.isEmpty() || !isWithin(real, root) || real == root) refuse(name);
  // A storage name may still reach the scripts folder when that folder lies inside storage.
  if (isWithin(real, QString::fromStdString(scripts_))) r.inScripts = true;
  r.path = real.toStdString();
  return r;
}

std::optional<QByteArray> FileStorage::read(const std::string& name) const {
  const Resolved r = resolve(name);
  QFile f(QString::fromStdString(r.path));
  if (!QFileInfo(f).isFile()) return std::nullopt;
  if (!f.open(QIODevice::ReadOnly)) throw StorageError("Cannot read " + name);
  return f.readAll();
}

bool FileStorage::write(const std::string& name, const QByteArray& bytes, const std::string& md5) {
  const Resolved r = resolve(name);
  if (r.inScripts) throw StorageError("The scripts folder cannot be written: " + name);
  if (!md5.empty() && QString::fromStdString(md5).compare(QString::fromStdString(md5Hex(bytes)),
                                                          Qt::CaseInsensitive) != 0)
    return false;
  const QString path = QString::fromStdString(r.path);
  if (QFileInfo(path).isDir()) throw StorageError("A folder has that name: " + name);
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) throw StorageError("Cannot make the folder for " + name);
  // The folders just made must not have let the name out (a link raced in meanwhile).
  if (resolve(name).path != r.path) refuse(name);
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
    throw StorageError("Cannot store " + name);
  return true;
}

void FileStorage::remove(const std::string& name) {
  const Resolved r = resolve(name);
  if (r.inScripts) throw StorageError("The scripts folder cannot be written: " + name);
  const QFileInfo info(QString::fromStdString(r.path));
  if (!info.exists() && !info.isSymLink()) return;
  if (!info.isFile()) throw StorageError("Not a stored file: " + name);
  if (!QFile::remove(info.absoluteFilePath())) throw StorageError("Cannot delete " + name);
}

std::string FileStorage::md5(const std::string& name) const {
  const Resolved r = resolve(name);
  QFile f(QString::fromStdString(r.path));
  if (!QFileInfo(f).isFile()) return {};
  if (!f.open(QIODevice::ReadOnly)) throw StorageError("Cannot read " + name);
  QCryptographicHash h(QCryptographicHash::Md5);
  h.addData(&f);
  return h.result().toHex().toStdString();
}

std::int32_t FileStorage::dosDateTime(const std::string& name) const {
  const Resolved r = resolve(name);
  const QFileInfo info(QString::fromStdString(r.path));
  if (!info.isFile()) return -1;
  const QDateTime t = info.lastModified().toLocalTime();
  const QDate d = t.date();
  const QTime tm = t.time();
  if (d.year() < 1980 || d.year() > 2107) return -1;
  const std::uint32_t v = (static_cast<std::uint32_t>(d.year() - 1980) << 25) |
                          (static_cast<std::uint32_t>(d.month()) << 21) |
                          (static_cast<std::uint32_t>(d.day()) << 16) |
                          (static_cast<std::uint32_t>(tm.hour()) << 11) |
                          (static_cast<std::uint32_t>(tm.minute()) << 5) |
                          static_cast<std::uint32_t>(tm.second() / 2);
  return static_cast<std::int32_t>(v);
}

std::vector<std::string> FileStorage::scriptNames() const {
  std::vector<std::string> out;
  const QDir dir(QString::fromStdString(scripts_));
  for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    const QString n = f.fileName();
    if (n.contains(QLatin1Char(','))) continue;  // could not be told apart in the comma list
    if (!isWithin(f.canonicalFilePath(), QString::fromStdString(scripts_))) continue;
    out.push_back(n.toStdString());
  }
  return out;
}

}  // namespace qvxserver
