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
  // Written beside the key file and renamed over it once synced, so that a power cut leaves the
  // old key or the new one, never an empty or half-written file. Owner-only from its creation,
  // and never through a link planted in its place (the rename replaces a link, not its target).
  const std::string written = path + ".new";
  ::unlink(written.c_str());  // one that a cut left half-written
  const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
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
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(written.c_str(), path.c_str()) != 0) {
    ::unlink(written.c_str());
    return false;
  }
  // The rename reaches the disk with the folder's own sync.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return true;
  ::fsync(dir);
  ::close(dir);
  return true;
}
