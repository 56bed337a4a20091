/*
 * Loads and saves the two support-code settings in an INI file under the store root. Both
 * directions use the same path, group and key names, so these must change together.
 */
#include "core/supportcodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/credentials.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"

std::string supportCodesFilePath() {
  return RegistryKey::storeRoot() + "/Ardmere IT/private/Quenlow 5 support codes.ini";
}

SupportCodeSettings loadSupportCodeSettings() {
  SupportCodeSettings out;
  const QString path = toQ(supportCodesFilePath());
  if (!QFileInfo::exists(path)) return out;
  QSettings s(path, QSettings::IniFormat);
  s.beginGroup("SupportCodes");
  out.masterCodeHash = fromQ(s.value("MasterCodeHash").toString());
  bool ok = false;
  // Read as text first, so that a value that is not a whole number, or does not fit, leaves the
  // constant unset instead of 0.
  const long long constant = s.value("DailyCodeConstant").toString().trimmed().toLongLong(&ok);
  if (ok) out.dailyConstant = constant;
  return out;
}

bool saveSupportCodeSettings(const SupportCodeSettings& settings) {
  const std::string path = supportCodesFilePath();
  if (!preparePrivateFile(path)) return false;
  QSettings s(toQ(path), QSettings::IniFormat);
  s.beginGroup("SupportCodes");
  if (settings.masterCodeHash.empty())
    s.remove("MasterCodeHash");
  else
    s.setValue("MasterCodeHash", toQ(settings.masterCodeHash));
  if (settings.dailyConstant)
    s.setValue("DailyCodeConstant", QString::number(*settings.dailyConstant));
  else
    s.remove("DailyCodeConstant");
  s.endGroup();
  // Written out now, so that the chmod meets the file just written and status() below can report a
  // failed write.
  s.sync();
  // QSettings may replace the file: keep it owner-only.
  ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  return s.status() == QSettings::NoError;
}
