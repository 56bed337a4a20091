/*
 * Drives the main window through its tabs, menu commands and timer handlers, and checks what the
 * operator would see. JvPageControl_Login chooses between the login, locked and working pages,
 * while JvPageControl_Main chooses the section inside the working page, so many tests set the
 * first before the second. The fixture starts each test with no stored options and default
 * localOptions; a test that needs other settings makes them before building its window. Timer
 * handlers are mostly called directly, and only the status message test lets real time pass.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QImage>

#include "values/identity.h"
#include "core/localoptions.h"
#include "platform/settingsstore.h"
#include "ui/eposwidgets.h"
#include "operators/operator.h"
#include "shell/mainwindow.h"
#include "ui/output.h"
#include "ui/scripthost.h"
#include "platform/crashhandler.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/programstate.h"
#include "support/workstation.h"

namespace {

// Keeps the event loop turning for the given time, since a plain sleep would deliver no timer
// events. Each pass is limited to about 5 ms, so the wait overshoots only a little.
void runEventsFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Stored options are removed both before and after a test, because some tests save them and the
// next window would otherwise pick them up.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::removeStoredOptions();
    // The options in memory are global and outlive a window, so removing the stored ones is not
    // enough.
    localOptions = localOptions_t{};
  }
  void TearDown() override { testsupport::removeStoredOptions(); }
  testsupport::ProgramState state;
};

TEST_F(MainWindow, OpensOnTheLoginPage) {
  localOptions.databaseConnections = {databaseConnection_t{}, databaseConnection_t{}};
  localOptions.databaseConnections[0].friendlyName = "Shop";
  localOptions.databaseConnections[1].friendlyName = "Office";
  // The index counts from 0, so 1 must show "Office". Choosing the second entry proves that the
  // index is used, which the first entry would not.
  localOptions.currentConnectionIndex = 1;
  saveLocalOptions();
  TForm_Main form;
  form.show();
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Login);
  EXPECT_EQ(form.Label_Login_Version->text().toStdString(),
            "Client version 1.02 (build: " + getBuildTimestamp() + ")");
  EXPECT_EQ(form.ComboBox_Database->count(), 2);
  EXPECT_EQ(form.ComboBox_Database->currentText(), "Office");
  EXPECT_EQ(form.EPOS_Frame_NumberEdit_Login->Edit_Value->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form.EPOS_Frame_NumberEdit_Login->Edit_Value->maxLength(), 16);
  EXPECT_EQ(form.Label_LoginStatus->text(), " Ready.  Enter operator code or scan operator card to login.");
  EXPECT_FALSE(form.MenuItem_LowStock->isVisible());
  EXPECT_FALSE(form.MenuItem_StockOK->isVisible());
  form.hide();
}

// The logo and the panel are centred across the page, and the panel sits a quarter of the way down
// the space left under the logo. With a page 700 high, a logo ending at 200 and a panel 300 high,
// 200 is left over and the panel starts at 200 + 50 = 250.
TEST_F(MainWindow, LoginPageCentresTheLogoAndPanel) {
  TForm_Main form;
  form.show();
  for (const QSize size : {QSize(1024, 740), QSize(1400, 1000), QSize(640, 480)}) {
    form.resize(size);
    // Lets the resize events through before any geometry is read.
    QCoreApplication::processEvents();
    const QWidget* page = form.TabSheet_Login;
    const QWidget* panel = form.Panel_LoginCentre;
    const QRect logo = form.Image_Logo->geometry();
    // One pixel of slack covers the rounding when an odd width is halved.
    EXPECT_LE(std::abs(logo.center().x() - page->width() / 2), 1) << size.width();
    EXPECT_LE(std::abs(panel->geometry().center().x() - page->width() / 2), 1) << size.width();
    // Not QRect::bottom(), which is one less than y plus height.
    const int below = logo.y() + logo.height();
    EXPECT_EQ(panel->y(), below + (page->height() - below - panel->height()) / 4) << size.height();
  }
  form.hide();
}

// Lock and Logout are commands in the shape of tabs: selecting one carries out its action and puts
// the section shown before back in place.
TEST_F(MainWindow, LockAndLogoutTabsReturnToTheTabBefore) {
  TForm_Main form;
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  for (QWidget* pseudo : {form.TabSheet_Lock, form.TabSheet_Logout}) {
    // The pass before has left the working page, so it is selected again.
    form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
    // Two sections are visited so that returning to the latest one, Contacts, can be told from
    // returning to an earlier one.
    form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Drops);
    form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Contacts);
    // The change handler runs inside this call, so the section is already back when it returns.
    form.JvPageControl_Main->setCurrentWidget(pseudo);
    EXPECT_EQ(form.JvPageControl_Main->currentWidget(), form.TabSheet_Contacts) << pseudo->objectName().toStdString();
    EXPECT_EQ(form.previousTabIndex, form.JvPageControl_Main->indexOf(form.TabSheet_Contacts));
    // Selecting the tab before again is no change: the returned-to tab took no change event.
    form.JvPageControl_Main->setCurrentWidget(form.TabSheet_StockLevels);
    EXPECT_EQ(form.previousTabIndex, form.JvPageControl_Main->indexOf(form.TabSheet_Contacts));
  }
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  // The two commands differ in where they lead: Lock to the Locked page, Logout to the login page.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Lock);
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Locked);
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Logout);
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Login);
}

// Sections are guarded by the current operator's rights. The rights are set straight on a reset
// operator, so no database or login is needed.
TEST_F(MainWindow, RefusedRightStaysOnTheTabBefore) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Main form;
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  currentOperator.reset();
  currentOperator.setRight(OperatorRight::AllowInvoices, true);
  currentOperator.setRight(OperatorRight::AllowReports, false);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Contacts);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Invoices);
  EXPECT_EQ(form.JvPageControl_Main->currentWidget(), form.TabSheet_Invoices) << "granted";

  // Both dialogs open one after the other inside the single tab change below, so both answers are
  // queued first, in the order they appear.
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { d.reject(); });  // nobody logs in for it
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { d.accept(); });   // "Access Denied"
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Data);
  EXPECT_EQ(dialogs.pending(), 0u);
  // Back to Invoices, the last section that was granted, and not to Contacts before it.
  EXPECT_EQ(form.JvPageControl_Main->currentWidget(), form.TabSheet_Invoices) << "refused: back where it was";
}

// The timer runs from the first message and a second one does not restart it. With 400 ms set and
// the second message at 250 ms, both are gone by 550 ms; a restarted timer would have kept the
// second until 650 ms.
TEST_F(MainWindow, SecondStatusMessageReplacesTheFirstAndClearsWithIt) {
  TForm_Output output;
  TForm_Main form;
  form.Timer_Message->setInterval(400);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_ScanBarcode);
  form.showStatusMessage("first");
  EXPECT_EQ(form.StatusBar1->panelText(3), "first");
  EXPECT_EQ(form.Label_ScanBarcodeStatus->text(), "first");
  runEventsFor(250);
  form.showStatusMessage("second");
  EXPECT_EQ(form.StatusBar1->panelText(3), "second");
  EXPECT_EQ(form.Label_ScanBarcodeStatus->text(), "second");
  // About 150 ms should be left here, whereas a restart would show nearly 400.
  EXPECT_LT(form.Timer_Message->remainingTime(), 200) << "the timer was not restarted";
  runEventsFor(300);  // 550 ms after the first message
  EXPECT_EQ(form.StatusBar1->panelText(3), "");
  EXPECT_EQ(form.Label_ScanBarcodeStatus->text(), "");
  EXPECT_FALSE(form.Timer_Message->isActive());

  // The output window keeps every message as a block of its own, even after the status bar has
  // been cleared.
  const QTextDocument* doc = output.RichEdit1->document();
  // Fatal, because the lines below read the second block.
  ASSERT_EQ(doc->blockCount(), 2);
  EXPECT_EQ(doc->findBlockByNumber(1).text(), "second");
  // Compared with "at least" so that a heavier font weight than bold passes too.
  EXPECT_GE(doc->findBlockByNumber(1).begin().fragment().charFormat().fontWeight(), QFont::Bold);

  // Away from the Scan Barcode section its label is left alone.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Drops);
  // Copying reports itself through the same status message, which makes it a handy second source
  // for this check.
  form.copyToClipboard("C-1042");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "C-1042");
  EXPECT_EQ(form.StatusBar1->panelText(3), "\"C-1042\" copied to clipboard");
  EXPECT_EQ(form.Label_ScanBarcodeStatus->text(), "");
}

// The flash timer runs only while the section is showing, and each tick swaps the text between
// black and red.
TEST_F(MainWindow, ScanPanelFlashesWhileItsSectionShows) {
  TForm_Main form;
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_ScanBarcode);
  EXPECT_TRUE(form.Timer_ScanTextFlash->isActive());
  EXPECT_EQ(form.Timer_ScanTextFlash->interval(), 500);
  // Reads the palette afresh on each call, so it gives the colour after the latest tick.
  auto colour = [&] { return form.Panel_Scan->palette().color(QPalette::WindowText); };
  EXPECT_EQ(colour(), QColor(Qt::black));
  // Ticks are made by hand; no events are processed between them, so the running timer cannot add
  // a swap of its own.
  form.Timer_ScanTextFlashTimer();
  EXPECT_EQ(colour(), QColor(Qt::red));
  form.Timer_ScanTextFlashTimer();
  EXPECT_EQ(colour(), QColor(Qt::black));
  EXPECT_EQ(form.Panel_Scan->text(), "SCAN BARCODE NOW");
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Drops);
  EXPECT_FALSE(form.Timer_ScanTextFlash->isActive());
}

TEST_F(MainWindow, CaptionWithoutADatabase) {
  TForm_Main form;
  form.updateCaption();
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in |");
  // The caption is put together in updateCaption, so the flag is followed by another call.
  supportModeEnabled = true;
  form.updateCaption();
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in | [Support mode enabled]");
}

TEST_F(MainWindow, CaptionWithAnOpenDatabase) {
  testsupport::TestDatabase db;
  TForm_Main form;
  form.updateCaption();
  // With a database open the "Not logged in" part and its bars go but the space after the name
  // stays, which is why two spaces stand before the support mode text below.
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 ");
  supportModeEnabled = true;
  form.updateCaption();
  EXPECT_EQ(form.windowTitle(), "Quenlow 5  [Support mode enabled]");
}

// Two rounds: the first window finds nothing stored, is moved, resized and closed; the second must
// come up as the first was left.
TEST_F(MainWindow, WindowPlacesRestoredOnlyWhenStored) {
  {
    TForm_Output output;
    TForm_Main form;
    // Taken before show(), so the comparison proves that showing the window without stored places
    // does not alter its size.
    const QSize designed = form.size();
    form.show();
    EXPECT_EQ(form.size(), designed);
    EXPECT_FALSE(output.isVisible()) << "the output window stays hidden when not stored visible";
    form.move(30, 40);
    form.resize(900, 650);
    output.show();
    output.resize(600, 200);
    form.close();  // nobody logged in: the log-out runs and the places are stored
  }
  RegistryKey key;
  // Fatal, because the values read below mean nothing without the key.
  ASSERT_TRUE(key.openKey("\\software\\Ardmere IT\\Quenlow 5", false));
  EXPECT_EQ(key.readInteger("mainForm.windowState"), 0);
  EXPECT_EQ(key.readInteger("mainForm.width"), 900);
  EXPECT_TRUE(key.readBool("outputForm.visible"));
  EXPECT_EQ(key.readInteger("outputForm.width"), 600);
  key.closeKey();

  // Forgets what the first round left in memory, so the sizes below can only come from the store.
  localOptions = localOptions_t{};
  TForm_Output output;
  TForm_Main form;
  form.show();
  EXPECT_EQ(form.size(), QSize(900, 650));
  // Nothing here shows the output window directly; showing the main window brings it back.
  EXPECT_TRUE(output.isVisible());
  EXPECT_EQ(output.size(), QSize(600, 200));
  output.hide();
  form.hide();
}

// The tick count stops at 31 and does not run on: 40 calls still leave 31.
TEST_F(MainWindow, MinuteTimerWaitsThirtyOneTicks) {
  TForm_Main form;
  for (int i = 0; i < 40; ++i) form.Timer_OncePerMinTimer();
  EXPECT_EQ(form.minuteTicks, 31);
  EXPECT_FALSE(form.MenuItem_LowStock->isVisible()) << "no database: both hidden";
  EXPECT_FALSE(form.MenuItem_StockOK->isVisible());
  EXPECT_EQ(form.Timer_OncePerMin->interval(), 60000);
  EXPECT_TRUE(form.Timer_OncePerMin->isActive());
  EXPECT_FALSE(form.Timer_LogoutTimer->isActive());
  // The log-out timer is separate from the minute timer and stays off until it is switched on.
  form.setLogoutTimerEnabled(true);
  EXPECT_TRUE(form.Timer_LogoutTimer->isActive());
  form.setLogoutTimerEnabled(false);
  EXPECT_FALSE(form.Timer_LogoutTimer->isActive());
}

// Values left on the Lua stack turn the status panel red and are written into the crash report.
// One failing script supplies the leftover value for both checks.
TEST_F(MainWindow, ScriptStackPanelAndCrashFields) {
  testsupport::MessageBoxRecorder boxes;
  TForm_Main form;
  form.resize(900, 600);
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  form.show();
  // Draws the status bar into an image and picks a pixel just inside the panel's lower right
  // corner, where the short text should not reach. The window must be showing at a reasonable
  // width for this to work.
  auto panelColour = [&] {
    const QImage image = form.StatusBar1->grab().toImage();
    const QRect r = form.StatusBar1->panelRect(2);
    return image.pixelColor(r.right() - 3, r.bottom() - 2);
  };
  ASSERT_TRUE(isScriptingInitialised());
  // The panel is refreshed by this handler, so it is called after each script before the panel is
  // read.
  form.Timer_LuaStatusTimer();
  EXPECT_EQ(form.StatusBar1->panelText(2), "");
  EXPECT_NE(panelColour(), QColor(Qt::red));

  EXPECT_FALSE(runScriptText("error('boom')"));  // the error value stays on the stack
  form.Timer_LuaStatusTimer();
  EXPECT_EQ(form.StatusBar1->panelText(2), "Lua Stack: 1");
  EXPECT_EQ(panelColour(), QColor(Qt::red));

  // Reports are added to the end of the file, so an older one could satisfy the search below.
  QFile::remove(QString::fromStdString(crashHandler::bugReportPath()));
  crashHandler::appendCrashReport("exception", "test");
  QFile report(QString::fromStdString(crashHandler::bugReportPath()));
  ASSERT_TRUE(report.open(QIODevice::ReadOnly));
  const std::string text = report.readAll().toStdString();
  // The size line and the heading of the stack listing must agree on the one leftover value.
  EXPECT_NE(text.find("lua initialised: True\nlua stack size: 1\nlua stack: Lua Stack (1):"), std::string::npos)
      << text;

  // A script that succeeds also clears what the failed one left, so the count falls from 1 to 0.
  EXPECT_TRUE(runScriptText("x = 1"));
  form.Timer_LuaStatusTimer();
  EXPECT_EQ(form.StatusBar1->panelText(2), "");
  form.hide();
}

TEST_F(MainWindow, MenuCommands) {
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
  TForm_Main form;
  // Makes sure the file is missing, so that the command takes its "not found" path.
  QFile::remove("QVX5_Client_ChangeLog.htm");
  form.MenuItem_ViewChangelog->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "File Not Found");
  EXPECT_EQ(boxes.last().text, "Cannot open QVX5_Client_ChangeLog.htm");

  // One command both shows and hides the window, hence the two triggers.
  form.MenuItem_OutputWindow->trigger();
  EXPECT_TRUE(output.isVisible());
  form.MenuItem_OutputWindow->trigger();
  EXPECT_FALSE(output.isVisible());
  EXPECT_EQ(form.MenuItem_OutputWindow->shortcut(), QKeySequence(Qt::Key_F12));
  EXPECT_TRUE(form.MenuItem_About->isEnabled());

  // Without a session the commands that reach past the lock are disabled.
  for (QWidget* page : {form.TabSheet_Login, form.TabSheet_Locked}) {
    form.JvPageControl_Login->setCurrentWidget(page);
    for (QAction* a : {form.MenuItem_ThemePicker, form.MenuItem_ReloadScripts, form.MenuItem_ViewLuaStack,
                       form.MenuItem_ScriptConsole, form.MenuItem_LogViewer})
      EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString() << " on " << page->objectName().toStdString();
    EXPECT_TRUE(form.MenuItem_Logout->isEnabled());
    EXPECT_TRUE(form.MenuItem_OutputWindow->isEnabled());
  }
  boxes.clear();
  // Triggering a disabled action does nothing. The Locked page is still current from the loop, so
  // neither a message nor the picker may open.
  form.MenuItem_ThemePicker->trigger();
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::ModalDriver dialogs;
  bool filled = false;
  // The list is looked for while the picker is open and the answer kept in a bool, since the
  // dialog may be gone once trigger() returns.
  dialogs.expect("Form_ThemePicker", [&](QDialog& d) { filled = d.findChild<QWidget*>("ListBox_Themes") != nullptr; });
  // Moving to the working page is what enables the commands again.
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  form.MenuItem_ThemePicker->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(filled);
  EXPECT_TRUE(form.MenuItem_ReloadScripts->isEnabled());
  EXPECT_TRUE(form.MenuItem_ViewLuaStack->isEnabled());
}

}  // namespace
