// Test main: Qt on the offscreen platform, the per-user folders in a fresh temporary folder,
// and message boxes and modal dialogs answered by the recorders (never a real modal loop).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/programentry.h"
#include "platform/crashhandler.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "values/identity.h"
#include "support/modaldriver.h"

int main(int argc, char** argv) {
  // An offscreen screen of 1920×1080, as on a usual desktop (windows are fitted to their screen);
  // a test program may name its own screen file (offscreen:configfile=...).
  if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:"))
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUENLOW_SOURCE_DIR "/tests/support/screen-1920x1080.json");
  QTemporaryDir home;
  home.setAutoRemove(std::getenv("QUENLOW_KEEP_TEST_HOME") == nullptr);
  const QByteArray root = home.path().toUtf8();
  qputenv("HOME", root);
  qputenv("XDG_CONFIG_HOME", root + "/config");
  qputenv("XDG_DATA_HOME", root + "/data");
  qputenv("XDG_CACHE_HOME", root + "/cache");
  qputenv("XDG_RUNTIME_DIR", root + "/runtime");
  QDir().mkpath(home.path() + "/runtime");
  QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ExeOwner);
  // The program's own application object: what an event handler throws is reported as in the client.
  TApplication app(argc, argv);
  QApplication::setApplicationName("Quenlow 5");
  ::testing::InitGoogleTest(&argc, argv);
  testsupport::installDefaultSeams();
  testsupport::installDesktopFileOpener();
  // The program entry's connections, as the client makes them at start.
  connectSeams();
  crashHandler::setProgramIdentity({appTitle, appVersion, getBuildTimestamp()});
  return RUN_ALL_TESTS();
}
