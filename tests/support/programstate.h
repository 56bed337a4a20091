#pragma once
// Saves the program-wide objects that tests change and puts them back when it goes, however the
// test ends: the per-computer options with the label printers, the organisation options, the
// current and override operators, the support mode, the three data module pointers, and the
// seams the program entry connects that tests replace or take away (the status line, the rights
// checks' prompts, the log-out prompt's action, the step after each options load, the printer
// chooser, the sale's payment editor, and the item hooks). Declare it first in a fixture, so
// that it is restored after everything the fixture made.
//
//   class LoginTest : public ::testing::Test {
//     testsupport::ProgramState state;
//     testsupport::TestDatabase db;
//     ...
//   };
#include <memory>

namespace testsupport {

class ProgramState {
 public:
  ProgramState();
  ~ProgramState();
  ProgramState(const ProgramState&) = delete;
  ProgramState& operator=(const ProgramState&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace testsupport
