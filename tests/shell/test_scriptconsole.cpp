// The script console: its gate, running typed text, its menu and its place; and the scripts of
// the application server at work through the real main window.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "shell/scriptconsole.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/workstation.h"
#include "till/basket.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/output.h"
#include "ui/scripthost.h"

namespace {

// Defines a small script function whose body names the global, then calls it and takes its string.
// tostring turns a global never assigned into "nil", so "unset", the starting value, can't be
// mistaken for it. The name is pasted into script source, and readGlobal stays behind as a global
// in the state.
std::string globalText(const std::string& name) {
  std::string text = "unset";
  runScriptText("function readGlobal() return tostring(" + name + ") end");
  callScriptEventString("readGlobal", text);
  return text;
}

// Gives each test a console on the demo database, with scripting started directly and no main
// window. Members are destroyed in reverse order, so the console goes before the output window,
// the recorders and the database it may use.
class ScriptConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here skips the test body, though TearDown still runs. The operators and
    // options below are globals shared by the tests in this program, so they are put back to
    // nobody and nothing stored.
    ASSERT_TRUE(initialiseScripting());
    currentOperator.reset();
    overrideOperator.reset();
    localOptions.scriptConsoleForm = windowPosition_t{};
  }
  void TearDown() override {
    // Hiding a shown console writes its place into localOptions, which the next SetUp clears
    // again. Scripting is closed last, after the console and both operators are done with.
    console.hide();
    currentOperator.reset();
    overrideOperator.reset();
    closeScripting();
  }
  // Types the text into the console and clicks Exec.
  void exec(const std::string& text) {
    // setPlainText replaces whatever an earlier call typed, and click() runs the handler before it
    // returns, so results can be checked straight after exec.
    console.RichEdit_Script->setPlainText(toQ(text));
    console.Button_Exec->click();
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  TForm_ScriptConsole console;
};

TEST_F(ScriptConsole, GateAskLogInAndTheRight) {
  EXPECT_EQ(Form_ScriptConsole, &console);
  exec("ran = true");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Not Logged In");
  EXPECT_EQ(boxes.last().text, "Must be logged in to execute scripts via the Script Console.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The box alone would not prove the refusal: "nil" shows that the assignment never ran.
  EXPECT_EQ(globalText("ran"), "nil");

  // An operator without the right: refused, then granted once by another operator.
  db.module().RunExecQuery("update operators set AllowScriptConsole=0 where OperatorId=3");
  ASSERT_TRUE(currentOperator.login("3333"));
  // Asked with false while no dialog is expected yet, so the check has to answer by itself,
  // without offering the override.
  EXPECT_FALSE(console.checkAccess(false));
  // Both handlers are queued before exec because the dialogs open inside the click, which doesn't
  // return until they are closed. Cancelling the denied dialog leads to the "Access Denied"
  // message.
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
    testsupport::click(d, "SpeedButton_OK");
  });
  exec("ran = true");
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(globalText("ran"), "nil");
  // Now another operator's number is entered in the same dialog, which lets this one run through
  // while operator 3 stays logged in.
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) {
    auto& dialog = static_cast<TForm_OperatorDenied&>(d);
    dialog.EPOS_Frame_NumberEdit1->appendText("1234");
    testsupport::click(dialog, "SpeedButton_Login");
  });
  // The menu item takes the same path as the button and runs the text still in the editor from the
  // last exec, so ran changes from "nil" to "true".
  console.ExecuteScript1->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(globalText("ran"), "true");
  // Still the single box from the attempt with nobody logged in: the later refusal came through
  // dialogs instead.
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ScriptConsole, ExecRunsTheTypedTextInTheOneState) {
  ASSERT_TRUE(currentOperator.login("1234"));
  // Emptied so that the checks below can compare the whole output and not search in it.
  output.clearLines();
  exec("");
  EXPECT_EQ(getScriptStackSize(), 0);
  EXPECT_TRUE(output.RichEdit1->document()->isEmpty()) << "an empty chunk runs and succeeds";
  // The first line logs "Monday", the weekday of 1 January 2024. The second starts from nil, so
  // (nil or 0) + 1 gives 1. The line break and the tab between them must survive the editor.
  exec("app.log(date.getDayOfWeek(\"2024-01-01\"))\n\tcounter = (counter or 0) + 1");
  EXPECT_EQ(fromQ(output.RichEdit1->toPlainText()), "Monday");
  exec("error('stop')");
  EXPECT_EQ(getScriptStackSize(), 1) << "a failed run leaves its error value";
  // The value set by the earlier chunk is still 1 after a later chunk failed: the state was
  // neither rebuilt nor was the first text run twice. The call works even with the error value
  // left on the stack.
  EXPECT_EQ(globalText("counter"), "1");
  EXPECT_TRUE(boxes.empty());
}

void setWebRedirectAddress(const std::string& address) {
  testsupport::setInstallationSetting("webRedirectAddress", address);
}

// The stored redirect address may or may not end in "?" or "&"; the query is joined as it needs.
TEST_F(ScriptConsole, TheScriptingReferenceJoinsTheRedirectAddressAsItNeeds) {
  const std::string query = "goto=qvx5_scripting";
  // Each address shows one ending. "?" or "&" at the end takes the query directly, an address
  // without "?" gets one, and "?site=4" already carries a query, so "&" goes between:
  // "?site=4&goto=qvx5_scripting".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"https://ardmere.example/redir/?", "https://ardmere.example/redir/?goto=qvx5_scripting"},
      {"https://ardmere.example/redir/", "https://ardmere.example/redir/?goto=qvx5_scripting"},
      {"https://ardmere.example/redir", "https://ardmere.example/redir?goto=qvx5_scripting"},
      {"https://ardmere.example/redir/?site=4", "https://ardmere.example/redir/?site=4&goto=qvx5_scripting"},
      {"https://ardmere.example/redir/?site=4&", "https://ardmere.example/redir/?site=4&goto=qvx5_scripting"},
  };
  testsupport::LinkRecorder recorder;
  for (const auto& [address, expected] : cases) {
    EXPECT_EQ(webRedirectUrl(address, query), expected) << address;
    setWebRedirectAddress(address);
    // A new console is built for each address after the setting is stored, so its menu item starts
    // out from that address and not from the previous one.
    TForm_ScriptConsole reference;
    ASSERT_TRUE(reference.ScriptingReference1->isEnabled()) << "the setting enables the item";
    // The recorder outlives the loop's passes. Clearing it lets the comparison below demand
    // exactly one link for this trigger.
    recorder.links.clear();
    reference.ScriptingReference1->trigger();
    EXPECT_EQ(recorder.links, std::vector<std::string>{expected}) << address;
  }
  setWebRedirectAddress("");
  // An empty address gives an empty URL and not a bare "?goto=...", and a console built then has
  // its item disabled.
  EXPECT_EQ(webRedirectUrl("", query), "");
  TForm_ScriptConsole unset;
  EXPECT_FALSE(unset.ScriptingReference1->isEnabled());
}

TEST_F(ScriptConsole, MenuAndPlace) {
  EXPECT_EQ(console.windowTitle(), "Script Console");
  EXPECT_EQ(console.ExecuteScript1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_EQ(console.ReloadScriptsfromServer1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
  EXPECT_EQ(console.ScriptingReference1->shortcut(), QKeySequence(Qt::Key_F1));
  // Compared with the setting itself, since the demo database decides whether an address is
  // stored.
  EXPECT_EQ(console.ScriptingReference1->isEnabled(), !getWebRedirectAddress().empty());
  EXPECT_TRUE(console.RichEdit_Script->toPlainText().isEmpty());

  // Nothing stored: the designed place stays.
  const QSize designed = console.size();
  console.show();
  EXPECT_EQ(console.size(), designed);
  console.Close1->trigger();
  EXPECT_FALSE(console.isVisible());
  EXPECT_TRUE(localOptions.scriptConsoleForm.isStored()) << "hiding stores the place";

  // The third and fourth values are width and height. Showing applies 500 by 300, and hiding after
  // the resize writes 520 by 310 back.
  localOptions.scriptConsoleForm = windowPosition_t{40, 30, 500, 300, 0};
  console.show();
  EXPECT_EQ(console.size(), QSize(500, 300));
  console.resize(520, 310);
  console.hide();
  EXPECT_EQ(localOptions.scriptConsoleForm.width, 520);
  EXPECT_EQ(localOptions.scriptConsoleForm.height, 310);
}

// The main window's first showing restores the console's place; its closing stores the place of
// a console that shows, and stores none for one never shown.
TEST(ScriptConsolePlace, KeptAcrossTheMainWindow) {
  testsupport::ProgramState state;
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
  TForm_ScriptConsole console;
  // Both the stored options and the copy in memory are cleared, so a place found later can only
  // come from this test.
  testsupport::removeStoredOptions();
  localOptions = localOptions_t{};
  {
    // The inner block destroys this main window before the second one is built. The console was
    // never shown, so closing must leave its place unstored.
    TForm_Main form;
    form.show();
    form.close();
  }
  EXPECT_FALSE(localOptions.scriptConsoleForm.isStored());

  localOptions.scriptConsoleForm = windowPosition_t{40, 30, 500, 300, 0};
  saveLocalOptions();
  // Wiping the copy in memory after saving means the second main window must bring 500 by 300 back
  // from storage.
  localOptions = localOptions_t{};
  {
    TForm_Main form;
    form.show();
    EXPECT_EQ(console.size(), QSize(500, 300));
    console.show();
    console.resize(520, 310);
    // The console is still showing here, so it is the main window's closing that stores 520 by
    // 310, not a hide.
    form.close();
  }
  EXPECT_EQ(localOptions.scriptConsoleForm.width, 520);
  EXPECT_EQ(localOptions.scriptConsoleForm.height, 310);
  // Hidden before the stored options are removed, because hiding stores the place again.
  console.hide();
  testsupport::removeStoredOptions();
}

// A script served by the application server runs at log-in, writes to the output window, shows
// a message box and places a button on the checkout area whose click it answers; the console
// opened from the main menu runs typed text.
const char* const loginScript = R"(
app.log("Good morning from the server script")
ui.messageBox("Welcome, " .. operators.getCurrentOperatorName())
local made, number = pcall(ui.createButton, ui.getHandle(HANDLE_CHECKOUT_AREA), "btnGreet", 8, 8, 120, 32, "Greet")
buttonNumber = made and number or "already there"
function onButtonClick(name) app.log("clicked " .. name) end
)";

// Runs the real main window as a workstation against a test server that serves the script above.
// Tests log in through the window's own controls, and it is the log-in that fetches and runs the
// script.
class ScriptsAtWork : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::removeStoredOptions();
    localOptions = localOptions_t{};
    // The global must point at this fixture's module, and the script must be on the server, before
    // the workstation is set up and anybody logs in.
    DataModule_DataSnap = &dataSnap;
    server.addScript("greeting.lua", loginScript);
    testsupport::serveAsWorkstation(db, server);
    form.show();
  }
  void TearDown() override {
    // The windows are hidden while the databases are still connected, and the stored options go
    // last so that nothing saved on the way survives.
    console.hide();
    form.hide();
    disconnectFromDatabases();
    testsupport::removeStoredOptions();
  }
  std::string outputText() const { return fromQ(output.RichEdit1->document()->toPlainText()); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  TForm_Main form;
  TForm_ScriptConsole console;
};

TEST_F(ScriptsAtWork, ServerScriptAndConsoleThroughTheMainWindow) {
  // Before the log-in the console's item is there but leads nowhere past the Login page.
  EXPECT_FALSE(form.MenuItem_ScriptConsole->isEnabled());
  EXPECT_EQ(form.MenuItem_ScriptConsole->shortcut(), QKeySequence(Qt::Key_F11));

  QTest::keyClicks(form.EPOS_Frame_NumberEdit_Login->Edit_Value, "1234");
  QTest::keyClick(form.EPOS_Frame_NumberEdit_Login->Edit_Value, Qt::Key_Return);
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  EXPECT_NE(outputText().find("Good morning from the server script"), std::string::npos) << outputText();
  // Exactly one box also means that the script ran once at log-in.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Message");
  EXPECT_EQ(boxes.last().text, "Welcome, " + currentOperator.getOperatorName());

  TFrame_Basket* basket = form.findChild<TFrame_Basket*>("Frame_Basket1");
  ASSERT_NE(basket, nullptr);
  // The object name is the name the script gave to createButton, and clicking passes it on to
  // onButtonClick.
  auto* button = basket->Panel_CheckoutArea->findChild<QPushButton*>("btnGreet");
  ASSERT_NE(button, nullptr) << "the button is on the checkout area";
  EXPECT_EQ(fromQ(button->text()), "Greet");
  button->click();
  EXPECT_NE(outputText().find("clicked btnGreet"), std::string::npos);

  // The main window in front: its handle.
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(runScriptText("mainHandle = ui.getHandle(HANDLE_CURRENT_WINDOW)"));
  // The handle is compared as text because globalText returns a string.
  EXPECT_EQ(globalText("mainHandle"), std::to_string(getScriptWindowHandle(&form)));

  // The console from the main menu; typed text runs in the state the server's scripts made.
  ASSERT_TRUE(form.MenuItem_ScriptConsole->isEnabled());
  form.MenuItem_ScriptConsole->trigger();
  ASSERT_TRUE(console.isVisible());
  console.RichEdit_Script->setPlainText("app.log(date.getDayOfWeek(\"2024-01-01\"))");
  output.clearLines();
  console.Button_Exec->click();
  EXPECT_EQ(outputText(), "Monday");
  // The same menu item hides a console that shows.
  form.MenuItem_ScriptConsole->trigger();
  EXPECT_FALSE(console.isVisible());

  // Reloading from the console runs the server's script again: the button is there already.
  boxes.clear();
  console.ReloadScriptsfromServer1->trigger();
  EXPECT_EQ(boxes.count(), 1u);
  // createButton fails for a name already in use; pcall catches that, so made is false and the
  // script stores the text in place of a number.
  EXPECT_EQ(globalText("buttonNumber"), "already there");

  // The button goes at log-out; the next log-in's button takes the next number.
  const int first = button->property("Tag").toInt();
  form.MenuItem_Logout->trigger();
  EXPECT_EQ(basket->Panel_CheckoutArea->findChild<QPushButton*>("btnGreet"), nullptr);
  QTest::keyClicks(form.EPOS_Frame_NumberEdit_Login->Edit_Value, "1234");
  QTest::keyClick(form.EPOS_Frame_NumberEdit_Login->Edit_Value, Qt::Key_Return);
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  // The failed creation during the reload used up no number: if the first button had 5, this one
  // has 6.
  EXPECT_EQ(globalText("buttonNumber"), std::to_string(first + 1));
  EXPECT_NE(basket->Panel_CheckoutArea->findChild<QPushButton*>("btnGreet"), nullptr);
}

TEST_F(ScriptsAtWork, LockHidesTheConsoleAndItsGateRefusesUntilTheResume) {
  QTest::keyClicks(form.EPOS_Frame_NumberEdit_Login->Edit_Value, "1234");
  QTest::keyClick(form.EPOS_Frame_NumberEdit_Login->Edit_Value, Qt::Key_Return);
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  form.MenuItem_ScriptConsole->trigger();
  ASSERT_TRUE(console.isVisible());

  form.lockSession();
  EXPECT_FALSE(console.isVisible());
  EXPECT_FALSE(form.MenuItem_ScriptConsole->isEnabled()) << "F11 reaches nothing on the Locked page";
  boxes.clear();
  output.clearLines();
  // The hidden console can still be driven from code, so this shows that the gate itself refuses,
  // and not merely that the window is out of reach.
  console.RichEdit_Script->setPlainText("app.log(\"ran while locked\")");
  console.Button_Exec->click();
  EXPECT_EQ(outputText().find("ran while locked"), std::string::npos);
  // Refuses silently: no message box is recorded.
  EXPECT_FALSE(console.checkAccess(false));
  EXPECT_TRUE(boxes.empty());

  form.EPOS_Frame_NumberEdit_LockedLogin->Edit_Value->setText("1234");
  form.resumeSession();
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  ASSERT_TRUE(form.MenuItem_ScriptConsole->isEnabled());
  EXPECT_EQ(form.MenuItem_ScriptConsole->shortcut(), QKeySequence(Qt::Key_F11));
  form.MenuItem_ScriptConsole->trigger();
  EXPECT_TRUE(console.isVisible());
  // Nothing is typed again: the text entered while locked is still in the editor and now gets
  // through.
  console.Button_Exec->click();
  EXPECT_NE(outputText().find("ran while locked"), std::string::npos) << "runs again after the resume";
}

}  // namespace
