#include "core/serverkey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/qtext.h"
#include "platform/settingsstore.h"

std::string serverKeyFilePath() { return RegistryKey::storeRoot() + "/Ardmere IT/private/Quenlow 5 server key"; }

std::string loadServerClientKey() {
  QFile f(toQ(serverKeyFilePath()));
  if (!f.open(QIODevice::ReadOnly)) return std::string();
  std::string key = f.readLine(4096).toStdString();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
  return key;
}

bool saveServerClientKey(const std::string& key) {
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f) return false;
  const std::string path = serverKeyFilePath();
  if (key.empty()) return !QFileInfo::exists(toQ(path)) || QFile::remove(toQ(path));

  const std::string folder = fromQ(QFileInfo(toQ(path)).absolutePath());
  QDir().mkpath(toQ(folder));
  if (::chmod(folder.c_str(), S_IRWXU) != 0) return false;
  // Owner-only from its creation, and never through a link planted in its place.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
  const std::string line = key + "\n";
  for (size_t done = 0; ok && done < line.size();) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  return ::close(fd) == 0 && ok;
}
