/*
 * Prepares stored options and a server so that a test can begin as a fresh workstation. In
 * serveAsWorkstation the order matters: the server starts before the profile is filled, because
 * its port is unknown until then, and the options are saved before they are cleared in memory.
 */
#include "workstation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include "core/localoptions.h"
#include "platform/settingsstore.h"

namespace testsupport {

void removeStoredOptions() {
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 5.ini"));
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 4.ini"));
}

void setInstallationSetting(const std::string& name, const std::string& value) {
  RegistryKey key;
  // A failed ASSERT_TRUE returns from this helper alone; the calling test carries on with the
  // failure recorded.
  ASSERT_TRUE(key.openKey(localOptionsKeyPath, true)) << "the options key cannot be written";
  if (value.empty())
    key.deleteValue(name);
  else
    key.writeString(name, value);
}

void serveAsWorkstation(TestDatabase& db, TestServer& server, int locationId) {
  db.module().closeDatabase();  // the log-in opens it
  server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
  server.setPostcodeDatabase(false, "", "", "");
  server.start();
  localOptions = localOptions_t{};
  databaseConnection_t profile;
  profile.friendlyName = "Riverside";
  profile.serverName = server.host();
  profile.serverPort = server.port();
  profile.locationId = locationId;
  localOptions.databaseConnections = {profile};
  saveLocalOptions();
  localOptions = localOptions_t{};
}

}  // namespace testsupport
