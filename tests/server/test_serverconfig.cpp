// Reading the server's INI configuration.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include "server/serverconfig.h"

namespace {

// The file has one fixed name, so each call in the same folder replaces the last text, and
// Truncate keeps no rest of a longer one. The file is closed when the function returns, before the
// path is used.
std::string writeIni(const QTemporaryDir& dir, const std::string& text) {
  const QString path = dir.path() + "/server.ini";
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.c_str());
  return path.toStdString();
}

TEST(ServerConfig, ReadsValuesAndResolvesRelativePaths) {
  QTemporaryDir dir;
  const auto c = qvxserver::loadServerConfig(writeIni(dir,
                                                      "[Server]\n"
                                                      "Port=21400   ; demo\n"
                                                      "StorageFolder=files\n"
                                                      "ScriptsFolder=/abs/scripts,old\n"  // a comma is no list separator here
                                                      "ClientKeySHA256=9F86D081884C7D659A2FEAA0C55AD015"
                                                      "A3BF4F1B2B0B822CD15D6C15B0F00A08\n"
                                                      "HeaderTimeout=3\nMaxConnectionsPerAddress=8\nMaxRequestMB=10\n"
                                                      "[MainDatabase]\nServer=localhost\nInstance=SQLITE\n"
                                                      "Database=/d/main.sqlite\n"
                                                      "[PostcodeDatabase]\nEnabled=true\nDatabase=/d/paf.sqlite\n"));
  // No listen address is given in the text, so this is the default, which accepts connections from
  // the same computer only.
  EXPECT_EQ(c.listenAddress, "127.0.0.1");
  EXPECT_EQ(c.port, 21400);
  // A relative folder is resolved against the folder of the INI file, not the working directory of
  // the process.
  EXPECT_EQ(c.storageFolder, QDir::cleanPath(dir.path() + "/files").toStdString());
  EXPECT_EQ(c.scriptsFolder, "/abs/scripts,old");
  // Without a setting of its own the activity log lies beside the storage folder:
  // files/../activity.sqlite becomes activity.sqlite next to server.ini.
  EXPECT_EQ(c.activityLogFile, QDir::cleanPath(QString::fromStdString(c.storageFolder) + "/../activity.sqlite").toStdString());
  // The digest was written in upper case and comes back in lower case, so later comparisons can
  // rely on one form.
  EXPECT_EQ(c.clientKeyDigest, "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
  EXPECT_EQ(c.mainDatabase.database, "/d/main.sqlite");
  EXPECT_TRUE(c.postcodeEnabled);
  EXPECT_EQ(c.postcodeDatabase.database, "/d/paf.sqlite");
  EXPECT_TRUE(c.tlsCertificateFile.empty());
  EXPECT_EQ(c.headerTimeoutSeconds, 3);
  EXPECT_EQ(c.maxConnectionsPerAddress, 8);
  // The setting counts in units of 1024 * 1024 bytes, so 10 becomes 10485760.
  EXPECT_EQ(c.maxRequestBytes, 10 << 20);
  // The limits not given keep their defaults.
  const qvxserver::ServerConfig defaults;
  EXPECT_EQ(c.bodyTimeoutSeconds, defaults.bodyTimeoutSeconds);
  EXPECT_EQ(c.maxConnections, defaults.maxConnections);
  EXPECT_EQ(c.maxBodiesInFlightBytes, defaults.maxBodiesInFlightBytes);
}

TEST(ServerConfig, RefusesBadConfigurations) {
  QTemporaryDir dir;
  // Each row breaks one rule, named beside it, so that no second error can hide a check that has
  // stopped working. A bad value has to stop the loading and must not fall back to the default.
  const char* bad[] = {
      "[Server]\nPort=214\n",                                             // no storage folder
      "[Server]\nPort=70000\nStorageFolder=s\n",                          // port out of range
      "[Server]\nPort=abc\nStorageFolder=s\n",                            // not a number
      "[Server]\nStorageFolder=s\nTLSCertificate=c.pem\n",                // key missing
      "[Server]\nStorageFolder=s\n[PostcodeDatabase]\nEnabled=perhaps\n", // not a switch
      "[Server]\nStorageFolder=s\nClientKey=plain\n",                   // a key in the clear
      "[Server]\nStorageFolder=s\nClientKeySHA256=abc\n",               // not a digest
      "[Server]\nStorageFolder=s\nHeaderTimeout=0\n",                   // no time at all
      "[Server]\nStorageFolder=s\nMaxRequestMB=lots\n",                 // not a number
      "[Server]\nStorageFolder=s\nMaxConnectionsPerAddress=-1\n",       // below one
  };
  for (const char* text : bad) EXPECT_THROW(qvxserver::loadServerConfig(writeIni(dir, text)), std::runtime_error) << text;
  // A missing file is an error too and does not give a configuration made of defaults.
  EXPECT_THROW(qvxserver::loadServerConfig(dir.path().toStdString() + "/missing.ini"), std::runtime_error);
}

}  // namespace
