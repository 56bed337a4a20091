#include <gtest/gtest.h>

#include <QFile>

#include <stdexcept>
#include <string>

#include "platform/crashhandler.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "support/messageboxrecorder.h"

namespace {

std::string readReport() {
  QFile f(QString::fromStdString(crashhandler::bugReportPath()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

TEST(CrashHandler, CaughtExceptionIsReportedAndAppended) {
  QFile::remove(QString::fromStdString(crashhandler::bugReportPath()));
  const int id = crashhandler::registerReportFields([] {
    return crashhandler::ReportFields{{"lua initialised", "False"}, {"lua stack size", "0"}};
  });
  testsupport::MessageBoxRecorder boxes;
  crashhandler::reportException(std::make_exception_ptr(std::runtime_error("List index out of bounds (3)")));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find("List index out of bounds (3)"), std::string::npos);
  EXPECT_EQ(boxes.last().text.find("Please send"), std::string::npos) << "no support address configured";

  {
    RegistryKey key;
    ASSERT_TRUE(key.openKey("\\software\\Ardmere IT\\Quenlow 5", true));
    key.writeString("supportEmailAddress", "help@example.org");
  }
  crashhandler::reportException(std::make_exception_ptr(42));
  EXPECT_NE(boxes.last().text.find("Unknown exception"), std::string::npos);
  EXPECT_NE(boxes.last().text.find("help@example.org"), std::string::npos);
  crashhandler::unregisterReportFields(id);

  const std::string report = readReport();
  EXPECT_NE(report.find("Message: List index out of bounds (3)"), std::string::npos) << report;
  EXPECT_NE(report.find("Message: Unknown exception"), std::string::npos) << "appended, not replaced";
  EXPECT_NE(report.find("lua initialised: False\nlua stack size: 0\n"), std::string::npos);
  EXPECT_NE(report.find("Program: Quenlow 5 1.02"), std::string::npos);
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 5.ini"));
}

}  // namespace
