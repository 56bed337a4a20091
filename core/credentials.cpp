#include "core/credentials.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qtext.h"
#include "platform/settingsstore.h"

namespace {

QString group(DatabaseLoginKind kind) { return kind == DatabaseLoginKind::Main ? "Main" : "Postcode"; }
const char* defaultLogin(DatabaseLoginKind kind) { return kind == DatabaseLoginKind::Main ? "QVX" : "PAF"; }

}  // namespace

// The file sits in a folder of its own with mode 0700, so that the store's temporary files
// are never readable by others either.
std::string credentialsFilePath() { return RegistryKey::storeRoot() + "/Ardmere IT/private/Quenlow 5 credentials.ini"; }

bool preparePrivateFile(const std::string& path) {
  const QString folder = QFileInfo(toQ(path)).absolutePath();
  QDir().mkpath(folder);
  if (::chmod(folder.toLocal8Bit().constData(), S_IRWXU) != 0) return false;
  // Create the file owner-only before anything is written into it.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  const bool modeOk = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  ::close(fd);
  return modeOk;
}

DatabaseLogin loadDatabaseLogin(DatabaseLoginKind kind) {
  DatabaseLogin l;
  l.login = defaultLogin(kind);
  const QString path = toQ(credentialsFilePath());
  if (!QFileInfo::exists(path)) return l;
  QSettings s(path, QSettings::IniFormat);
  s.beginGroup(group(kind));
  l.login = fromQ(s.value("Login", QString::fromLatin1(defaultLogin(kind))).toString());
  l.password = fromQ(s.value("Password").toString());
  return l;
}

bool saveDatabaseLogin(DatabaseLoginKind kind, const DatabaseLogin& login) {
  const std::string path = credentialsFilePath();
  if (!preparePrivateFile(path)) return false;
  QSettings s(toQ(path), QSettings::IniFormat);
  s.beginGroup(group(kind));
  s.setValue("Login", toQ(login.login));
  s.setValue("Password", toQ(login.password));
  s.endGroup();
  s.sync();
  // QSettings may replace the file: keep it owner-only.
  ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  return s.status() == QSettings::NoError;
}
