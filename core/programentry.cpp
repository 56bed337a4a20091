#include "core/programentry.h"

#include <QCoreApplication>

#include <exception>
#include <string>

#include "core/application.h"
#include "core/qtext.h"
#include "platform/crashhandler.h"
#include "platform/messagebox.h"
#include "shell/appnotification.h"
#include "shell/mainwindow.h"
#include "shell/output.h"

ProgramObjects::~ProgramObjects() {
  while (!objects_.empty()) objects_.pop_back();
}

void ProgramObjects::create() {
  // The main window comes first: its construction touches no database, and its first showing,
  // which uses the windows after it, happens only once the message loop runs.
  objects_.emplace_back(new TForm_Main);
  objects_.emplace_back(new TForm_Output);
  objects_.emplace_back(new TForm_AppNotification);
}

std::vector<QObject*> ProgramObjects::objects() const {
  std::vector<QObject*> out;
  for (const auto& o : objects_) out.push_back(o.get());
  return out;
}

int runProgram(int argc, char** argv) {
  TApplication app(argc, argv);
  crashhandler::installCrashHandlers();
  QCoreApplication::setApplicationName(toQ(appTitle));
  ProgramObjects objects;
  try {
    objects.create();
    Form_Main->show();
    TApplication::exec();
  } catch (const std::exception& e) {
    showMessageBox(appTitle, e.what(), MsgIcon::Error);
  } catch (...) {
    showMessageBox(appTitle, "", MsgIcon::Error);
  }
  return 0;
}
