#pragma once
// A workstation logged in through the real main window: a new computer (no stored per-computer
// options), a server on loopback serving a demo database, and the demo operator (card "1234")
// logged in on the working page. Fixtures derive from it and add what they watch (message box
// recorders, section registrations, the output window) as members of their own; those exist
// before SetUp makes the window.
#include <gtest/gtest.h>

#include <memory>

#include "core/datamodule_datasnap.h"
#include "shell/mainwindow.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

namespace testsupport {

class LoggedInMainWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ProgramState state;
  TestDatabase db{TestDatabase::WithDemo};
  TestServer server;
  TDataModule_DataSnap dataSnap;
  std::unique_ptr<TForm_Main> form;
};

}  // namespace testsupport
