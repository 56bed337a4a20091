/*
 * Checks crash reporting along two paths. Exceptions handed to the handler within this process are
 * judged by the message boxes a recorder catches and by the report file. Endings that kill the
 * process (std::terminate, a raised SIGSEGV, an exhausted stack) happen in a child started from
 * this same test program, and the parent then reads the report left behind. An environment
 * variable tells the child which ending to take, and a "report " line on its standard output tells
 * the parent which file to open.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <sys/resource.h>

#include "platform/crashhandler.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"
#include "values/identity.h"
#include "support/messageboxrecorder.h"

namespace {

// Gives an empty string when the file cannot be opened, so a missing report shows as failed
// searches.
std::string readReport() {
  QFile f(QString::fromStdString(crashHandler::bugReportPath()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

TEST(CrashHandler, CaughtExceptionIsReportedAndAppended) {
  // Reports are appended, so text left by an earlier run could satisfy the searches below.
  QFile::remove(QString::fromStdString(crashHandler::bugReportPath()));
  const int id = crashHandler::registerReportFields([] {
    return crashHandler::ReportFields{{"lua initialised", "False"}, {"lua stack size", "0"}};
  });
  testsupport::MessageBoxRecorder boxes;
  crashHandler::reportException(std::make_exception_ptr(std::runtime_error("List index out of bounds (3)")));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find("List index out of bounds (3)"), std::string::npos);
  EXPECT_EQ(boxes.last().text.find("Please send"), std::string::npos) << "no support address configured";

  {
    // This key object is gone before the next report, which has to find the address in the store
    // itself.
    RegistryKey key;
    ASSERT_TRUE(key.openKey("\\software\\Ardmere IT\\Quenlow 5", true));
    key.writeString("supportEmailAddress", "help@example.org");
  }
  // An int is no std::exception and has no what() to quote, hence the fixed text.
  crashHandler::reportException(std::make_exception_ptr(42));
  EXPECT_NE(boxes.last().text.find("Unknown exception"), std::string::npos);
  EXPECT_NE(boxes.last().text.find("help@example.org"), std::string::npos);
  crashHandler::unregisterReportFields(id);

  const std::string report = readReport();
  EXPECT_NE(report.find("Message: List index out of bounds (3)"), std::string::npos) << report;
  EXPECT_NE(report.find("Message: Unknown exception"), std::string::npos) << "appended, not replaced";
  // Fields come out as "name: value" lines in the order they were given.
  EXPECT_NE(report.find("lua initialised: False\nlua stack size: 0\n"), std::string::npos);
  EXPECT_NE(report.find("Program: Quenlow 5 1.02"), std::string::npos);
  // Takes the support address away again; the first box above is expected to show none.
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 5.ini"));
}

// A program that ends by std::terminate or a fatal signal: run as a child process of the test
// below, it prints where its report goes and then ends as asked.
constexpr const char* crashChildVariable = "QUENLOW_CRASH_CHILD";

// Recurses until the stack is exhausted (the depth never reaches zero).
[[gnu::noinline]] int endlessRecursion(int depth) {
  // The volatile write before the call and the read after it keep each level's 256 bytes in use,
  // so the recursion cannot be turned into a loop that would run without using up the stack.
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == 0) return frame[0];
  return endlessRecursion(depth + 1) + frame[0];
}

TEST(CrashHandlerChild, EndsAsAsked) {
  const char* how = std::getenv(crashChildVariable);
  if (how == nullptr) GTEST_SKIP() << "run by CrashHandler.TerminateAndFatalSignalsAppendAReport";
  // A core size limit of 0 keeps the deliberate crashes from leaving core files.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  crashHandler::registerReportFields([] {
    return crashHandler::ReportFields{{"lua initialised", "False"}, {"lua stack size", "0"}, {"lua stack", ""}};
  });
  crashHandler::installCrashHandlers({appTitle, appVersion, getBuildTimestamp()});
  std::printf("report %s\n", crashHandler::bugReportPath().c_str());
  // Standard output is a pipe here and so is buffered; a process ended by a signal or abort need
  // not flush it, and the parent would then find no path.
  std::fflush(stdout);
  if (std::string(how) == "signal") std::raise(SIGSEGV);
  // A handler cannot run on the stack that has just run out, so this case gets its report only if
  // the handler has a stack of its own.
  if (std::string(how) == "overflow") std::printf("%d\n", endlessRecursion(1));
  // Reached for "terminate". Calling std::terminate inside the catch block leaves the exception
  // current, so its message can still be read for the report.
  try {
    throw std::runtime_error("List index out of bounds (5)");
  } catch (...) {
    std::terminate();
  }
}

TEST(CrashHandler, TerminateAndFatalSignalsAppendAReport) {
  const struct {
    const char* how;
    const char* kind;
    const char* message;
  } cases[] = {
      {"terminate", "Kind: terminate\n", "Message: Uncaught exception: List index out of bounds (5)\n"},
      {"signal", "Kind: SIGSEGV (segmentation fault)\n", "Signal: 11\n"},
      {"overflow", "Kind: SIGSEGV (segmentation fault)\n", "Signal: 11\n"},
  };
  for (const auto& c : cases) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(crashChildVariable, c.how);
    env.insert("QUENLOW_KEEP_TEST_HOME", "1");  // its folders would go with it otherwise
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CrashHandlerChild.EndsAsAsked"});
    ASSERT_TRUE(child.waitForFinished(60000)) << c.how;
    // CrashExit means ended by a signal, the abort after std::terminate included; a child that
    // skipped its test would exit normally and fail here.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << c.how;
    // The test framework prints to the same stream, so only the marked line counts; "report " is 7
    // characters, and mid(7) leaves the path.
    QString path;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n'))
      if (line.startsWith("report ")) path = line.mid(7).trimmed();
    ASSERT_FALSE(path.isEmpty()) << c.how;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const std::string report = f.readAll().toStdString();
    f.close();
    EXPECT_NE(report.find(c.kind), std::string::npos) << report;
    EXPECT_NE(report.find(c.message), std::string::npos) << report;
    EXPECT_NE(report.find("Program: Quenlow 5 1.02"), std::string::npos) << report;
    // A field with an empty value still gets its line, with the space after the colon.
    EXPECT_NE(report.find("lua initialised: False\nlua stack size: 0\nlua stack: \n"), std::string::npos) << report;
    // The child's per-user folder: <home>/data/Ardmere IT/Quenlow 5/bugreport.txt.
    QDir home = QFileInfo(path).dir();
    // Three steps up: from "Quenlow 5" to "Ardmere IT", to "data", to the home folder.
    for (int up = 0; up < 3; ++up) home.cdUp();
    // The recursive delete is limited to folders below the temporary path, so a report written
    // elsewhere never costs a real folder.
    if (home.absolutePath().startsWith(QDir::tempPath() + "/")) home.removeRecursively();
  }
}

}  // namespace
