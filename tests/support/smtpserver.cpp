/*
 * Runs the SMTP server script as a child process and follows it through its standard output: a
 * line "ready" ends the constructor's wait, and a line "stored PATH" names a message file to read.
 * The certificate and the envelopes lie in one temporary folder that lives as long as the object.
 * A separate function runs another script to read a spreadsheet back as lines of text.
 */
#include "support/smtpserver.h"

#include <QFile>

#include <signal.h>
#include <sys/prctl.h>

#include <chrono>
#include <stdexcept>

#include "platform/qtext.h"
#include "support/certificate.h"
#include "support/loopback.h"

namespace testsupport {

namespace {

// Debian's interpreter by its path: the python3 first on a path may lack Debian's modules.
const char* const kPython = "/usr/bin/python3";

QString supportScript(const char* name) { return QStringLiteral(QUENLOW_SOURCE_DIR "/tests/support/") + name; }

// A file that can't be opened reads as empty, so envelope() gives an empty string when message n
// has no envelope file.
std::string readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

}  // namespace

SmtpServer::SmtpServer(const std::string& user, const std::string& password) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder for the SMTP server");
  makeCertificate(certificateFile(), fromQ(dir_.path()) + "/key.pem");
  port_ = freeLoopbackPort();
  process_.setProgram(kPython);
  process_.setArguments({supportScript("smtpserver.py"), QString::number(port_), dir_.path(), toQ(certificateFile()),
                         dir_.path() + "/key.pem", toQ(user), toQ(password)});
  // Standard error stays apart, so that it can't mix with the lines read below and is kept for the
  // exception.
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  // Runs in the child before the script starts: the kernel sends it SIGTERM when the thread that
  // started it dies, even if no destructor runs.
  process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  process_.start();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOutsideWaitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    // Buffered lines are used up before the state is looked at, so a line written just before the
    // process ended is still seen.
    if (process_.canReadLine()) {
      if (process_.readLine().trimmed() == "ready") return;
      continue;
    }
    if (process_.state() == QProcess::NotRunning) break;
    process_.waitForReadyRead(200);
  }
  const std::string errors = process_.readAllStandardError().toStdString();
  process_.kill();
  process_.waitForFinished(5000);
  throw std::runtime_error("the SMTP server did not start: " + errors);
}

SmtpServer::~SmtpServer() {
  process_.closeWriteChannel();
  if (!process_.waitForFinished(10000)) {
    process_.kill();
    process_.waitForFinished(5000);
  }
}

std::string SmtpServer::certificateFile() const { return fromQ(dir_.path()) + "/cert.pem"; }

std::vector<std::string> SmtpServer::waitForMessages(size_t count, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // stored_ grows over the calls, so count is a total since the start: after waitForMessages(1), a
  // call with 2 waits for one more.
  while (stored_.size() < count && std::chrono::steady_clock::now() < deadline) {
    if (process_.canReadLine()) {
      const QByteArray line = process_.readLine().trimmed();
      if (line.startsWith("stored ")) stored_.push_back(readFile(QString::fromUtf8(line.mid(7))));
      continue;
    }
    if (process_.state() == QProcess::NotRunning) break;
    process_.waitForReadyRead(200);
  }
  return stored_;
}

std::string SmtpServer::envelope(size_t n) const {
  return readFile(dir_.path() + "/message" + QString::number(n) + ".envelope");
}

std::vector<std::string> readXlsxIndependently(const std::string& file) {
  QProcess reader;
  reader.start(kPython, {supportScript("xlsxdump.py"), toQ(file)});
  // A failed start, a timeout, a crash and a nonzero exit code all end in the single error line.
  if (!reader.waitForFinished(120000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0)
    return {"error: " + reader.readAllStandardError().toStdString()};
  std::vector<std::string> lines;
  for (const QByteArray& line : reader.readAllStandardOutput().split('\n'))
    if (!line.isEmpty()) lines.push_back(line.toStdString());
  return lines;
}

}  // namespace testsupport
