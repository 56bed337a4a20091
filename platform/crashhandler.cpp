/*
 * Adds a report to a text file when an exception leaves an event handler, when std::terminate is
 * called or when a fatal signal arrives. TApplication::notify hands exceptions to reportException,
 * which also shows a box and lets the program go on; the other two cases end it. Registered
 * providers can add fields of their own. The signal path relies on a path and header that
 * installCrashHandlers prepares, so that must run first, and an identity set later does not reach
 * the signal header.
 */
#include "platform/crashhandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <vector>

#include "platform/qtext.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

namespace crashHandler {
namespace {

ProgramIdentity& identity() {
  static ProgramIdentity id;
  return id;
}

// Ordered by id, so the fields appear in a report in the order in which their providers were
// registered.
std::map<int, ReportFieldProvider>& providers() {
  static std::map<int, ReportFieldProvider> p;
  return p;
}
int nextProviderId = 1;

// The path and fixed header of a signal report, prepared beforehand so that the signal
// handler only needs open, write and close.
char signalReportPath[4096] = {0};
char signalReportHeader[512] = {0};

// write may take less than it was given: if 60 of 100 bytes go out, the loop continues at byte 60
// with 40 left. An error or 0 gives up on the rest.
void writeAll(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0) return;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Formats by hand because printf and its kin may not be called in a signal handler. The digits
// fill the buffer from its end: 11 takes the last two bytes, and writing starts at the first of
// them.
void writeNumber(int fd, int value) {
  char buf[16];
  int i = sizeof buf;
  const bool negative = value < 0;
  // Adding 1 before the sign change and again afterwards avoids overflow at the lowest int:
  // -2147483648 becomes 2147483647, then 2147483648 as unsigned.
  unsigned int v = negative ? static_cast<unsigned int>(-(value + 1)) + 1u : static_cast<unsigned int>(value);
  do {
    buf[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) buf[--i] = '-';
  writeAll(fd, buf + i, sizeof buf - static_cast<std::size_t>(i));
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (segmentation fault)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGBUS: return "SIGBUS (bus error)";
    default: return "fatal signal";
  }
}

// The extra fields of the registered providers (the script host's state). Building them is not
// safe inside a signal handler, so they come after the lines that are, and an alarm ends the
// program should they hang.
void writeProviderFields(int fd) {
  // The default action of SIGALRM ends the process, whatever handler was set before. Lines already
  // written stay in the file, since they went out through write without a buffer.
  std::signal(SIGALRM, SIG_DFL);
  ::alarm(2);
  try {
    for (const auto& [id, provider] : providers())
      for (const auto& [name, value] : provider()) {
        writeText(fd, name.c_str());
        writeText(fd, ": ");
        writeText(fd, value.c_str());
        writeText(fd, "\n");
      }
  } catch (...) {
  }
  ::alarm(0);
}

volatile std::sig_atomic_t inFatalSignal = 0;

extern "C" void fatalSignalHandler(int sig) {
  // A provider may itself cause another fatal signal, which enters this handler again inside the
  // first call. first is then false and the providers are skipped, so the reports cannot go round
  // in a loop.
  const bool first = inFatalSignal == 0;
  inFatalSignal = 1;
  // O_APPEND keeps the earlier reports; 0600 lets only the owner read and write a file created
  // here.
  const int fd = ::open(signalReportPath, O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (fd >= 0) {
    writeText(fd, signalReportHeader);
    writeText(fd, "Kind: ");
    writeText(fd, signalName(sig));
    writeText(fd, "\nSignal: ");
    writeNumber(fd, sig);
    writeText(fd, "\n");
    if (first) writeProviderFields(fd);
    writeText(fd, "\n");
    ::close(fd);
  }
  // With the default action back, the raised signal ends the program as the original would have,
  // so the system sees the true cause. It is blocked while its own handler runs and takes effect
  // when this returns.
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

[[noreturn]] void terminateHandler() {
  std::string message = "std::terminate called";
  // Empty when std::terminate was called without an exception in flight; the first message then
  // stands.
  if (auto current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      message = std::string("Uncaught exception: ") + e.what();
    } catch (...) {
      message = "Uncaught exception of unknown type";
    }
  }
  appendCrashReport("terminate", message);
  // Without this, abort would enter fatalSignalHandler and add a second report for the same
  // failure.
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

// An empty result, for a missing key or a value that cannot be read, makes reportException leave
// out the line about sending the file.
std::string supportAddress() {
  // The support address offered in the error box is a setting of the installation.
  RegistryKey key;
  if (!key.openKey("\\software\\Ardmere IT\\Quenlow 5", false)) return {};
  try {
    return key.readString("supportEmailAddress");
  } catch (const RegistryError&) {
    return {};
  }
}

}  // namespace

// Ids count up from 1 and are not given out twice. The provider is called whenever a report is
// written, possibly inside a signal handler, so unregister it before anything it refers to is
// destroyed.
int registerReportFields(ReportFieldProvider provider) {
  const int id = nextProviderId++;
  providers()[id] = std::move(provider);
  return id;
}

void unregisterReportFields(int id) { providers().erase(id); }

std::string bugReportPath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Ardmere IT/Quenlow 5");
  return fromQ(folder + QStringLiteral("/bugreport.txt"));
}

void appendCrashReport(const std::string& kind, const std::string& message) {
  std::string report;
  report += "==== " + fromQ(QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss")) + "\n";
  report += "Program: " + identity().title + " " + identity().version + " (build: " + identity().buildTime + ")\n";
  report += "Kind: " + kind + "\n";
  report += "Message: " + message + "\n";
  for (const auto& [id, provider] : providers()) {
    // Each provider has its own try, so one that throws costs only its remaining fields; the lines
    // it had already given and the other providers' fields stay in the report.
    try {
      for (const auto& [name, value] : provider()) report += name + ": " + value + "\n";
    } catch (...) {
      report += "(a report field provider failed)\n";
    }
  }
  report += "\n";
  const QString path = toQ(bugReportPath());
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
    file.write(report.data(), static_cast<qint64>(report.size()));
}

// Rethrowing is the way to get at the type and text behind the pointer. error must not be null, as
// std::rethrow_exception does not allow it.
void reportException(std::exception_ptr error) {
  std::string message;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown exception";
  }
  try {
    // The report is written before the box opens, so it does not depend on the box being shown or
    // closed.
    appendCrashReport("exception", message);
    std::string text = message + "\n\nA report has been added to " + bugReportPath() + ".";
    const std::string address = supportAddress();
    if (!address.empty()) text += "\nPlease send that file to " + address + ".";
    showMessageBox(identity().title, text, MsgIcon::Error);
  } catch (...) {
    // Reporting must never throw out of the event loop.
  }
}

void setProgramIdentity(ProgramIdentity newIdentity) { identity() = std::move(newIdentity); }

void installCrashHandlers(ProgramIdentity programIdentity) {
  // Must come before the header is built below, which reads the identity.
  setProgramIdentity(std::move(programIdentity));
  const std::string path = bugReportPath();
  QDir().mkpath(QFileInfo(toQ(path)).absolutePath());
  // Copies at most 4095 characters into an array that starts zeroed, so the last byte stays 0 and
  // ends the string. The header below is cut at 511 in the same way.
  std::strncpy(signalReportPath, path.c_str(), sizeof signalReportPath - 1);
  const std::string header = "==== " +
                             fromQ(QDateTime::currentDateTime().toString("dd/MM/yyyy HH:mm:ss")) +
                             " (program start)\nProgram: " + identity().title + " " + identity().version +
                             " (build: " + identity().buildTime + ")\n";
  std::strncpy(signalReportHeader, header.c_str(), sizeof signalReportHeader - 1);
  std::set_terminate(terminateHandler);
  // The handlers run on a stack of their own, so that a stack overflow is reported too.
  static std::vector<char> alternateStack(256 * 1024);
  stack_t stack{};
  // The memory is static because the system goes on using it after this function returns. An
  // alternate stack belongs to the thread that sets it, here the one calling this function.
  stack.ss_sp = alternateStack.data();
  stack.ss_size = alternateStack.size();
  ::sigaltstack(&stack, nullptr);
  struct sigaction action{};
  action.sa_handler = fatalSignalHandler;
  action.sa_flags = SA_ONSTACK;
  // An empty mask blocks only the signal being handled, so a different fatal signal raised by a
  // provider still reaches the handler.
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS}) ::sigaction(sig, &action, nullptr);
  // A peer that closes while the program writes to it (a server refusing an upload) makes the
  // write fail with EPIPE, shown as an error; the signal would end the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace crashHandler

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Qt delivers events through notify, so the catch here stops an exception from a slot or event
// handler before it reaches the event loop. false reports the event as not handled, and the
// program carries on with the next one.
bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    crashHandler::reportException(std::current_exception());
    return false;
  }
}
