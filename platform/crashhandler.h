#pragma once
// The crash reporter. Exceptions that escape an event handler are caught in the application's
// notify, reported in an error box and appended to the bug report file; the window stays open.
// std::terminate and fatal signals append a report too before the program ends.
//
// The report file is "bugreport.txt" in the user's data folder
// ($XDG_DATA_HOME/Ardmere IT/Quenlow 5, usually ~/.local/share/Ardmere IT/Quenlow 5).
#include <QApplication>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace crashHandler {

// The program's name, version and build time, written at the head of every report and used as
// the error box's caption.
struct ProgramIdentity {
  std::string title;
  std::string version;
  std::string buildTime;
};
// Sets the identity without installing the handlers (reports made before the installation).
void setProgramIdentity(ProgramIdentity identity);

using ReportFields = std::vector<std::pair<std::string, std::string>>;
using ReportFieldProvider = std::function<ReportFields()>;

// Adds a provider of extra "name: value" lines to every report; returns its id.
int registerReportFields(ReportFieldProvider provider);
void unregisterReportFields(int id);

std::string bugReportPath();

// Appends one report (time, program, version, build, the kind and message, extra fields).
void appendCrashReport(const std::string& kind, const std::string& message);

// Reports an exception caught at the top of an event handler: appends the report and shows the
// error box. Never throws.
void reportException(std::exception_ptr error);

// Takes the program's identity and installs the terminate handler and the fatal-signal
// handlers, and ignores SIGPIPE (a write to a closed connection fails instead). Call once,
// after the application object exists.
void installCrashHandlers(ProgramIdentity identity);

}  // namespace crashHandler

// The application object: QApplication whose notify reports what an event handler throws.
class TApplication : public QApplication {
  Q_OBJECT
 public:
  TApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
