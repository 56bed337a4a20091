#pragma once
// The real main window logged in on the demo database, with the scripts that a test serves
// from the application server (addScript before SetUp) loaded at the log-in; the output window
// whose lines a test reads, the message boxes recorded and the modal dialogs driven.
#include <string>
#include <vector>

#include "scriptfixture.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

namespace scriptTest {

class LoggedInScripts : public testsupport::LoggedInMainWindow {
 protected:
  std::string eval(const std::string& expression) { return evalScript(expression); }
  bool raisesArgumentError(const std::string& expression, const std::string& argument) {
    return raisesArgumentErrorIn(expression, argument);
  }
  std::vector<Line> lines() const { return outputLines(output); }
  std::vector<Line> redLines() const {
    std::vector<Line> red;
    for (const Line& line : lines())
      if (line.red) red.push_back(line);
    return red;
  }

  TForm_Output output;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
};

}  // namespace scriptTest
