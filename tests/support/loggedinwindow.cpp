/*
 * Starts from empty options, sets up the server, and only then makes the window and logs in by
 * typing.
 */
#include "loggedinwindow.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include "core/connectsequence.h"
#include "core/localoptions.h"
#include "support/workstation.h"
#include "ui/eposwidgets.h"

namespace testsupport {

void LoggedInMainWindow::SetUp() {
  removeStoredOptions();
  localOptions = localOptions_t{};
  DataModule_DataSnap = &dataSnap;
  serveAsWorkstation(db, server);
  form = std::make_unique<TForm_Main>();
  form->show();
  // The "\r" at the end stands for the Return key that submits the number.
  QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
}

void LoggedInMainWindow::TearDown() {
  // Null when SetUp stopped before making the window.
  if (form) form->close();
  form.reset();
  disconnectFromDatabases();
  removeStoredOptions();
}

}  // namespace testsupport
