#include "platform/shellopen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <iterator>

#include "platform/qtext.h"

namespace {

// Types that a desktop or a double-click may run rather than show: Windows and DOS programs and
// scripts, installers, Unix scripts and launchers, Java and packaged applications, shortcuts.
const char* const kRunnableSuffixes[] = {
    "exe", "com",  "bat",   "cmd",      "ps1",     "psm1",  "vbs",  "vbe",     "js",   "jse",     "wsf",
    "wsh", "hta",  "scr",   "pif",      "msi",     "msp",   "cpl",  "reg",     "inf",  "lnk",     "url",
    "sh",  "bash", "zsh",   "csh",      "ksh",     "fish",  "run",  "bin",     "command", "desktop",
    "jar", "jnlp", "appimage", "flatpakref", "snap", "deb", "rpm", "py",      "pyw",  "pl",      "rb",
    "php", "lua",  "elf",   "so",       "dll",     "ocx",   "app",  "apk",
};

}  // namespace

namespace shellOpen {

bool canRunCode(const std::string& path) {
  const QFileInfo info(toQ(path));
  const QString suffix = info.suffix().toLower();
  if (!suffix.isEmpty() && std::any_of(std::begin(kRunnableSuffixes), std::end(kRunnableSuffixes),
                                       [&](const char* s) { return suffix == QLatin1String(s); }))
    return true;
  constexpr QFileDevice::Permissions execute =
      QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  return info.exists() && (info.permissions() & execute);
}

bool openDocument(const std::string& path) {
  if (canRunCode(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(toQ(path)).absoluteFilePath()));
}

}  // namespace shellOpen
