// The daily cycle through the real main window against a real quenlow-server and a database
// made by the project's creation code with the demo rows: log-in, lock, resume, log-out, the
// operator cards and the Admin button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>


#include "admin/adminpanel.h"
#include "contacts/contactsdata.h"
#include "values/identity.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_paf.h"
#include "core/datamodule_sqlserver.h"
#include "app/programentry.h"
#include "database/dataset.h"
#include "database/value.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/settingsstore.h"
#include "ui/eposwidgets.h"
#include "shell/mainwindow.h"
#include "ui/output.h"
#include "ui/pickers.h"
#include "ui/scripthost.h"
#include "support/loopback.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/waits.h"
#include "support/programstate.h"
#include "support/workstation.h"

namespace {

// Finds the memo by its object name, so it fits only dialogs that have a Memo_Message child.
std::string messageText(QDialog& d) {
  return d.findChild<QPlainTextEdit*>("Memo_Message")->toPlainText().toStdString();
}

// Expects the touch-screen message with this caption and text, and closes it.
void expectEposMessage(testsupport::ModalDriver& dialogs, const std::string& caption, const std::string& text) {
  // The texts are captured by value: the handler runs later, when this function has returned and
  // the caller's temporary strings are gone.
  dialogs.expect("TEPOS_Form_Message", [caption, text](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), caption);
    EXPECT_EQ(messageText(d), text);
    // Ends the dialog's modal loop; until then the click or key press that opened it does not
    // return.
    d.accept();
  });
}

// Records the arguments of the two session events as "type:id|name|computer".
const char* const recordingScript = R"(
function onOperatorLogin(id, name, computer) loginArgs = {id, name, computer} end
function onOperatorLogout(id, name, computer) logoutArgs = {id, name, computer} end
function recorded(which)
  local a = _G[which]
  if a == nil then return "none" end
  return math.type(a[1]) .. ":" .. tostring(a[1]) .. "|" .. a[2] .. "|" .. a[3]
end
)";

// Asks the script what its events received. "not run" remains if the script function gave no text,
// while "none" comes from the script itself and means that the event has not fired. The type in
// front of the id shows that it arrives as a Lua integer, not as a float.
std::string recorded(const char* which) {
  std::string text = "not run";
  callScriptEventString("recorded", text, {which});
  return text;
}

// Holds quotes, a backslash, a closing bracket and Lua's comment mark. Pasted into Lua source,
// this text would end its string early; it comes back unchanged only if it is passed as a value.
const char* const operatorName = "Alex \"Al\" O'Brien, \\ \"); os.exit() --";

class DailyCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // Done here and again in TearDown, so options stored by an earlier run cannot steer a test and
    // a test leaves none behind.
    testsupport::removeStoredOptions();
    localOptions = localOptions_t{};
    // The program reaches this module through the global pointer, so the pointer is set before the
    // window is shown and before any connection.
    DataModule_DataSnap = &dataSnap;
    TDataModule_SQLServer& m = db.module();
    // Texts that must reach the scripts unchanged, whatever they hold.
    m.RunExecQuery("update operators set OperatorName=? where OperatorId=1", db::Values{db::Value(operatorName)});
    // Two contacts whose address orders are broken: a repeat and a gap, and a wrong start.
    m.RunExecQuery("update addresses set SortOrder=4 where fkContactId=2");
    m.RunExecQuery("update addresses set SortOrder=0 where fkContactId=3");
    // Added before any log-in, so the recorder functions are there when the first session event
    // fires.
    server.addScript("record.lua", recordingScript);
    // Has to come after localOptions is reset, or the workstation's settings would be wiped. The
    // tests find the Riverside profile in entry 0.
    testsupport::serveAsWorkstation(db, server);
    form.show();
  }
  // The session is closed here, while the form, the server and the database still exist; the
  // members are destroyed only afterwards.
  void TearDown() override {
    form.hide();
    disconnectFromDatabases();
    testsupport::removeStoredOptions();
  }
  QLineEdit* loginEntry() { return form.EPOS_Frame_NumberEdit_Login->Edit_Value; }
  QLineEdit* lockedEntry() { return form.EPOS_Frame_NumberEdit_LockedLogin->Edit_Value; }
  // Keys go straight to the entry, as from a keyboard or a card scanner. A "\r" in the text is
  // sent as the Return key.
  void typeAtLogin(const char* keys) { QTest::keyClicks(loginEntry(), keys); }
  void enterAtLogin() { QTest::keyClick(loginEntry(), Qt::Key_Return); }
  void typeAtLocked(const char* keys) { QTest::keyClicks(lockedEntry(), keys); }
  bool anythingConnected() const { return dataSnap.isConnected() || DataModule_SQLServer->isOpen(); }
  std::string outputText() const { return output.RichEdit1->document()->toPlainText().toStdString(); }
  QWidget* page() const { return form.JvPageControl_Login->currentWidget(); }
  // The Login page's status panel: "text|second line|colour|busy or still|Login enabled or not".
  std::string loginStatus() const {
    // A hidden second line is reported as "(hidden)", so a text left over in an invisible label
    // does not count as shown.
    const QString sub = form.Label_LoginSubText->isHidden() ? "(hidden)" : form.Label_LoginSubText->text();
    return (form.Label_LoginStatus->text() + "|" + sub + "|" +
            form.Panel_LoginStatus->palette().color(QPalette::Window).name() + "|" +
            (form.JvGIFAnimator_Login->isHidden() ? "still" : "busy") + "|" +
            (form.Button_Login->isEnabled() ? "enabled" : "disabled"))
        .toStdString();
  }
  // The panel at rest: green, no second line, animation off and Login enabled. Comparing the whole
  // string catches a single part that was not put back.
  const std::string ready =
      " Ready.  Enter operator code or scan operator card to login.|(hidden)|#008000|still|enabled";

  testsupport::ProgramState state;
  // The tests rely on the demo rows: number 1234 belongs to operator 1, and the card ending in -2
  // to operator 2.
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  // Declared before the form and so destroyed after it, which lets the form write output until its
  // own end.
  TForm_Output output;
  TForm_Main form;
};

// One long session on purpose: each phase starts from the state the phase before it left, so the
// order of the blocks matters.
TEST_F(DailyCycle, LogInLockResumeLogOut) {
  // Nothing typed: no connection is attempted.
  expectEposMessage(dialogs, "No Login Number", "No login number entered");
  form.Button_Login->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(anythingConnected());
  EXPECT_TRUE(form.Button_Login->isEnabled());

  // A number nobody has: refused, and everything closed again.
  expectEposMessage(dialogs, "Login Failed", "No such operator");
  // This number does lead to a connection, because the operator can be looked up only in the
  // database. The refusal then has to close both connections again.
  typeAtLogin("9999");
  enterAtLogin();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_EQ(page(), form.TabSheet_Login);
  // The entry must be emptied after a refusal. Otherwise the next number typed would be added to
  // it and read as 99991234.
  EXPECT_EQ(loginEntry()->text(), "");
  EXPECT_NE(outputText().find("Operator login failed"), std::string::npos);
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in |") << "the caption follows the disconnect";

  // The right number. The contact last added (in an earlier session) is forgotten.
  setLastAddedContactId(21);
  // Starts from the Contacts page, so finding Drops in front afterwards proves that the log-in
  // made the switch.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Contacts);
  typeAtLogin("1234");
  enterAtLogin();
  EXPECT_EQ(getLastAddedContactId(), -1);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  // Fatal, because the rest of the test needs an open session.
  ASSERT_EQ(page(), form.TabSheet_QVX);
  EXPECT_EQ(form.JvPageControl_Main->currentWidget(), form.TabSheet_Drops);
  EXPECT_EQ(currentOperator.getOperatorId(), 1);
  EXPECT_TRUE(dataSnap.isConnected());
  EXPECT_TRUE(DataModule_SQLServer->isOpen());
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 ");
  EXPECT_EQ(form.StatusBar1->panelText(0), std::string("Operator: ") + operatorName);
  // The log-in time as day name, day, month name, hours and minutes.
  EXPECT_TRUE(QRegularExpression(R"(^Logged into Riverside since: \S+ \d\d \S+ \d\d:\d\d$)")
                  .match(QString::fromStdString(form.StatusBar1->panelText(1)))
                  .hasMatch())
      << form.StatusBar1->panelText(1);
  const std::string computer = Operator::getComputerName();
  EXPECT_EQ(recorded("loginArgs"), std::string("integer:1|") + operatorName + "|" + computer);
  const std::string log = outputText();
  // Each search starts where the line before was found, so a line that is present but too early
  // counts as missing. That checks the order as well as the presence.
  std::size_t at = 0;
  for (const char* line : {"Connecting to database...", "Connected", "Checking client location info...",
                           "Location info OK", "Validating item label template...", "Item label validated",
                           "Attempting operator login...", "Operator login OK", "Initialising Checkout section...",
                           "Initialising Stock Items section...", "Switching to Drops section...",
                           "Clearing last created item and contact IDs...", "Applying current operators theme...",
                           "Opening Quenlow...", "Login complete"}) {
    at = log.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << " missing or out of order in\n" << log;
    // Nothing can be found from npos on, so going on would report each later line as missing too.
    if (at == std::string::npos) break;
  }
  // The broken address orders were put right, in their present order.
  DataSet ds;
  // Reads over the client's own connection, so it has to come before the log-out.
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select AddressId, SortOrder from addresses where fkContactId in (2, 3) order by AddressId"));
  std::vector<std::pair<int, int>> orders;
  for (; !ds.eof(); ds.next())
    orders.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
  // Contact 2's addresses 2 and 3 both had order 4 and become 1 and 2; contact 3's address 4 had 0
  // and becomes 1. Each contact is numbered from 1 without repeats or gaps.
  EXPECT_EQ(orders, (std::vector<std::pair<int, int>>{{2, 1}, {3, 2}, {4, 1}}));

  // Lock from its tab; the session stays.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Lock);
  EXPECT_EQ(page(), form.TabSheet_Locked);
  // The Lock tab works like a button: selecting it locks the session, and the main pages go back
  // to Drops so that the operator resumes on a real page.
  EXPECT_EQ(form.JvPageControl_Main->currentWidget(), form.TabSheet_Drops);
  EXPECT_TRUE(DataModule_SQLServer->isOpen());
  EXPECT_FALSE(form.MenuItem_ReloadScripts->isEnabled());

  // Another operator's number does not resume.
  expectEposMessage(dialogs, "",
                    "Incorrect operator number.\n\nOnly the operator who locked this session can resume.  If you "
                    "are not that operator you must logout instead.");
  // The closing "\r" acts as a press of Resume. The refusal must leave the session locked and the
  // first operator current.
  typeAtLocked("2222\r");
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(page(), form.TabSheet_Locked);
  EXPECT_EQ(currentOperator.getOperatorId(), 1);

  typeAtLocked("1234");
  form.SpeedButton_Locked_Resume->click();
  EXPECT_EQ(page(), form.TabSheet_QVX);
  EXPECT_TRUE(form.MenuItem_ReloadScripts->isEnabled());

  // Log out from its tab. The Login page shows the log-out's status before the profiles are
  // listed again.
  std::string duringLogout;
  // The log-out runs to its end inside setCurrentWidget, so its interim status is gone when that
  // call returns. Filling the profile list changes the combo's index, and this signal gives a
  // moment in between to read the panel. The first reading on the Login page is kept.
  const QMetaObject::Connection probe =
      QObject::connect(form.ComboBox_Database, &QComboBox::currentIndexChanged, [&] {
        if (duringLogout.empty() && page() == form.TabSheet_Login) duringLogout = loginStatus();
      });
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Logout);
  // Cut before the next log-out, so the probe cannot fire again in the rest of the test.
  QObject::disconnect(probe);
  EXPECT_EQ(duringLogout,
            " Disconnecting from database...| This can take up to 90 seconds if the server is unavailable."
            "|#000000|busy|disabled");
  EXPECT_EQ(page(), form.TabSheet_Login);
  // The script still answers after the log-out. It holds the operator's own id and name, so the
  // event ran before the current operator was cleared to -1.
  EXPECT_EQ(recorded("logoutArgs"), std::string("integer:1|") + operatorName + "|" + computer);
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in |");
  EXPECT_EQ(outputText(), "") << "the output window is cleared";
  EXPECT_EQ(loginStatus(), ready);
  EXPECT_EQ(form.ComboBox_Database->currentText(), "Riverside");

  // Nobody logged in: every step still runs.
  form.MenuItem_Logout->trigger();
  // The event fires without a session too, with id -1 and an empty name, hence the two bars in a
  // row.
  EXPECT_EQ(recorded("logoutArgs"), "integer:-1||" + computer);
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_FALSE(anythingConnected());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DailyCycle, MissingSiteLocationOpensThePickerOnce) {
  // No location has this id, so the profile fails the location check that comes after connecting
  // and before the operator's log-in.
  localOptions.databaseConnections[0].locationId = 99;
  // Cancelled: the log-in ends and nothing stays connected.
  dialogs.expect("TForm_LocationPicker", [this](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Select Workstation Location");
    // The database is already open while the picker shows. Cancelling must close it again, as
    // checked further down.
    EXPECT_TRUE(DataModule_SQLServer->isOpen());
    EXPECT_EQ(loginStatus(), " Connecting to Riverside...|(hidden)|#0000ff|busy|disabled");
    d.reject();
  });
  // Registered second because the message follows the cancelled picker; both come up during the
  // one press of Enter below.
  expectEposMessage(dialogs, "Invalid Site Location",
                    "Cannot connect to the database because the site location specified for this workstation could "
                    "not be found in the database.\n\nOpen the Client Options and change the site location for the "
                    "\"Riverside\" database connection or contact your system administrator.");
  typeAtLogin("1234");
  enterAtLogin();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in |");
  EXPECT_EQ(loginStatus(), ready);

  // Chosen: stored in the profile and the log-in goes on.
  dialogs.expect("TForm_LocationPicker", [](QDialog& d) {
    auto* list = d.findChild<QComboBox*>("ComboBox_Location");
    // findText gives -1 for a text that is not listed, which would select nothing and make the
    // checks on the profile fail.
    list->setCurrentIndex(list->findText("Thornby Warehouse"));
    d.findChild<QPushButton*>("Button_OK")->click();
  });
  typeAtLogin("1234");
  enterAtLogin();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(page(), form.TabSheet_QVX);
  // The id replaces the 99 and the name is stored beside it, so a later log-in finds a valid
  // location and does not ask again.
  EXPECT_EQ(localOptions.databaseConnections[0].locationId, 3);
  EXPECT_EQ(localOptions.databaseConnections[0].cachedLocationName, "Thornby Warehouse");
  EXPECT_TRUE(boxes.empty());
  form.logout();
}

TEST_F(DailyCycle, OperatorCardsOnTheLoginAndLockedPages) {
  // A card nobody has: looked up on a connection that is closed again.
  typeAtLogin("OP-NOSUCH-9\r");
  // Ends the card capture at once by calling the timer's handler, in place of waiting for the
  // scanner delay.
  form.Timer_LoginBarcodeEndTimer();
  // A refused card is reported in an ordinary message box, which the recorder takes; a refused
  // number uses the touch-screen message that the modal driver handles.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Barcode Login Rejected");
  EXPECT_EQ(boxes.last().text, "No such operator or barcode expired.");
  EXPECT_FALSE(anythingConnected());
  boxes.clear();

  // Sam's card: the code never reaches the entry; the look-up, then the log-in with the number.
  typeAtLogin("OP-HBNMXE-2");
  // The characters of a card code are caught before they reach the entry, so the operator does not
  // see them and they cannot mix with a typed number.
  EXPECT_EQ(loginEntry()->text(), "");
  EXPECT_FALSE(anythingConnected()) << "nothing happens until the capture ends";
  enterAtLogin();  // the scanner's Enter is part of the burst, not a press of Login
  EXPECT_EQ(page(), form.TabSheet_Login);
  // The capture ends by its own timer, the scanner delay after its first character.
  EXPECT_TRUE(form.Timer_LoginBarcodeEnd->isActive());
  // Here the real timer is left to fire. qWaitFor keeps the event loop running, and the look-up
  // and the log-in both happen inside this wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page() != form.TabSheet_Login; }, testsupport::kOutsideWaitMs))
      << "the card's log-in did not leave the Login page within " << testsupport::kOutsideWaitText;
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  ASSERT_EQ(page(), form.TabSheet_QVX);
  EXPECT_EQ(currentOperator.getOperatorName(), "Sam Patel");

  // On the Locked page the session's connection answers; only the locking operator's card resumes.
  const TServerModule_QVXClient* proxy = dataSnap.getServerProxy();
  form.lockSession();
  expectEposMessage(dialogs, "",
                    "Incorrect operator number.\n\nOnly the operator who locked this session can resume.  If you "
                    "are not that operator you must logout instead.");
  typeAtLocked("op-kqwzrt-1");  // another operator's card, typed in small letters
  // The message asked for above is the one for a wrong operator. So the small letters were
  // accepted and the card was found, then refused because its owner did not lock the session.
  form.Timer_LoginBarcodeEndTimer();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(page(), form.TabSheet_Locked);
  EXPECT_EQ(lockedEntry()->text(), "");
  typeAtLocked("OP-HBNMXE-2\r");
  form.Timer_LoginBarcodeEndTimer();
  EXPECT_EQ(page(), form.TabSheet_QVX);
  EXPECT_EQ(dataSnap.getServerProxy(), proxy) << "no second connection";
  EXPECT_TRUE(boxes.empty());

  // Somebody else abandons the locked session.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Lock);
  ASSERT_EQ(page(), form.TabSheet_Locked);
  // Logging out from the Locked page asks for no number. The event must still name the operator
  // whose session it was, here id 2.
  form.SpeedButton_Locked_Logout->click();
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_EQ(recorded("logoutArgs"), "integer:2|Sam Patel|" + Operator::getComputerName());
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(loginStatus(), ready);
}

TEST_F(DailyCycle, AdminButtonConnectsForThePanelOnly) {
  const std::string admin = "admin";
  const std::string password = "quenlow-demo-admin";
  auto logIn = [](QDialog& d, const std::string& user, const std::string& pass) {
    testsupport::typeText(d, "Edit_Admin_Username", user);
    testsupport::typeText(d, "Edit_Admin_Password", pass);
    testsupport::click(d, "Button_Admin_Login");
  };
  QTemporaryDir traceDir;
  // The trace file lies in the temporary directory, which is deleted with its content when
  // traceDir goes out of scope.
  const std::string traceFile = traceDir.filePath("LastQuery.log").toStdString();
  // Gives an empty string while the file cannot be opened, for instance before the first statement
  // has been traced.
  auto readTrace = [&traceFile] {
    QFile f(QString::fromStdString(traceFile));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  };
  std::string traced;
  bool shown = false;
  // Capturing by reference works here because the click that opens the panel returns only after
  // the panel has closed, while the locals still exist.
  dialogs.expect("TForm_AdminPanel", [&](QDialog& d) {
    shown = true;
    EXPECT_TRUE(DataModule_SQLServer->isOpen()) << "the panel works on its own connection";
    EXPECT_EQ(form.windowTitle(), "Quenlow 5 | Not logged in |");
    EXPECT_EQ(form.Label_LoginStatus->text(), " Opening Administration area...");
    EXPECT_EQ(form.Label_LoginSubText->text(), " Please log in.");
    EXPECT_FALSE(form.Button_Login->isEnabled());
    auto* pages = d.findChild<QStackedWidget*>("PageControl_AdminPanel");
    // Every statement traced to the file and the output window while the passwords are typed.
    localOptions.lastQueryLogFilename = traceFile;
    localOptions.logLastQuery = true;
    supportModeEnabled = true;
    // An empty refusal marks the attempt that must succeed. The second password differs from the
    // right one only in its capitals, so it also shows that case counts.
    const struct {
      std::string user, password, refusal;
    } attempts[] = {
        {"nobody", "Nobody-Secret", "User does not exist"},
        {admin, "Quenlow-Demo-Admin", "The password is incorrect"},
        {admin, password, ""},
    };
    for (const auto& a : attempts) {
      SCOPED_TRACE(a.user + " / " + a.password);
      boxes.clear();
      logIn(d, a.user, a.password);
      // Collected after each attempt, so the statements of one attempt are kept even if the next
      // one overwrites the file.
      traced += readTrace();
      if (a.refusal.empty()) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_Administration");
      } else {
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().caption, "Login Failed");
        EXPECT_EQ(boxes.last().text, a.refusal);
        EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet_Login");
      }
    }
    // Tracing is switched off before the panel closes, so the closing steps run without it.
    localOptions.logLastQuery = false;
    supportModeEnabled = false;
    testsupport::click(d, "Button_Close");
  });
  form.SpeedButton_DatabaseAdmin->click();
  // Set by the handler, so a panel that never opened fails here instead of passing with its checks
  // skipped.
  EXPECT_TRUE(shown);
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(anythingConnected()) << "closed with the panel";
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_TRUE(form.Button_Login->isEnabled());
  EXPECT_FALSE(form.MenuItem_LowStock->isVisible());
  EXPECT_FALSE(form.MenuItem_StockOK->isVisible());
  const std::string written = outputText();
  // This check and the next one give the search below its meaning: finding no password proves
  // something only if both traces do hold the statements that carried the log-in.
  EXPECT_NE(written.find("sp_admin_checkPassword"), std::string::npos) << "tracing was on:\n" << written;
  EXPECT_NE(traced.find("sp_admin_"), std::string::npos) << traced;
  // Looks for the typed passwords and for the name of the key derivation scheme PBKDF2, which
  // would give away a stored hash, in the output window and in the trace file.
  for (const std::string& text : {written, traced})
    for (const char* secret : {"Nobody-Secret", "Quenlow-Demo-Admin", "quenlow-demo-admin", "pbkdf2"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;

  // A server that cannot be reached.
  boxes.clear();
  // The server goes away while the program keeps running; its port is still needed for the
  // expected text.
  server.stop();
  form.SpeedButton_DatabaseAdmin->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Unable to Connect");
  EXPECT_EQ(boxes.last().text,
            "connectToServer: Unable to connect to Quenlow server 127.0.0.1:" + std::to_string(server.port()));
  EXPECT_FALSE(anythingConnected());
  // The button has to be usable again after the failure, so the operator can retry once the server
  // is back.
  EXPECT_TRUE(form.SpeedButton_DatabaseAdmin->isEnabled());
}

TEST_F(DailyCycle, ServerOutOfReach) {
  server.stop();
  const std::string refused =
      "connectToServer: Unable to connect to Quenlow server 127.0.0.1:" + std::to_string(server.port());
  typeAtLogin("1234");
  enterAtLogin();
  // Follows the refused number in the same window, so it also shows that a failed connection
  // leaves the page ready for a card.
  typeAtLogin("OP-KQWZRT-1\r");
  form.Timer_LoginBarcodeEndTimer();
  ASSERT_EQ(boxes.count(), 2u) << "the number, then the card: each refused once, nothing more";
  for (const auto& box : boxes.boxes()) {
    EXPECT_EQ(box.caption, "Unable to Connect");
    EXPECT_EQ(box.text, refused);
  }
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_EQ(form.Label_LoginStatus->text(), " Ready.  Enter operator code or scan operator card to login.");
  EXPECT_TRUE(form.Button_Login->isEnabled());
}

// ---- the program as ./dev.sh run starts it ----

QString sourceRoot() {
  // An absolute path keeps the shell script's use of ROOT independent of the directory the test is
  // started from.
  return QDir(QStringLiteral(QUENLOW_SOURCE_DIR)).absolutePath();
}

// Uses no fixture: the program's objects, the server process and the databases are made the way a
// real start makes them, so this covers the start-up path that DailyCycle replaces with its own
// members.
TEST(DevRun, DemoOperatorLogsInOnTheDefaultProfile) {
  testsupport::ProgramState state;
  // Has to come before demo_prepare, which writes the "Default" profile; removing the options
  // later would delete that profile as well.
  testsupport::removeStoredOptions();
  localOptions = localOptions_t{};
  QTemporaryDir demoDir;
  // Chosen here and passed on through the environment, so the server's configuration, the client's
  // profile and this test agree on one port.
  const int port = testsupport::freeLoopbackPort();
  ASSERT_GT(port, 0);

  // The demo databases, the server's configuration and the "Default" profile, made by the
  // same shell functions as ./dev.sh run.
  QProcess prepare;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ROOT", sourceRoot());
  env.insert("BUILD_DIR", QUENLOW_BINARY_DIR);
  env.insert("QUENLOW_DEMO_DIR", demoDir.path());
  env.insert("QUENLOW_DEMO_PORT", QString::number(port));
  prepare.setProcessEnvironment(env);
  // The strict flags turn a failing step into a non-zero exit code, which the check below relies
  // on. The empty log function is defined before the script is read in, so its progress messages
  // have something to call and print nothing.
  prepare.start("bash", {"-c", "set -euo pipefail; log() { :; }; . \"$ROOT/tools/demo-env.sh\"; demo_prepare"});
  // Allows two minutes for building the demo databases; waitForFinished returns false when that
  // time runs out.
  ASSERT_TRUE(prepare.waitForFinished(120000));
  ASSERT_EQ(prepare.exitCode(), 0) << prepare.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(
      demoDir.filePath("storage/Attachments/DropSheets/DropSheet_4F1C2A6E-8B3D-4C57-9E21-7A5D0B6C3F10.jpg")))
      << "the demo documents' files are in the demo storage";

  QProcess server;
  // Puts the server's error output into the same stream, so the readAll in the failure message
  // below shows both.
  server.setProcessChannelMode(QProcess::MergedChannels);
  server.start(QString(QUENLOW_BINARY_DIR) + "/quenlow-server", {"--config", demoDir.filePath("server.ini")});
  ASSERT_TRUE(server.waitForStarted(testsupport::kOutsideWaitMs));
  // Also stops when the process is no longer running, so a server that fails at start is reported
  // at once and not after the full wait.
  testsupport::waitUntil([&] { return testsupport::portAnswers(port) || server.state() != QProcess::Running; });
  ASSERT_TRUE(testsupport::portAnswers(port))
      << "quenlow-server did not answer on port " << port << " within " << testsupport::kOutsideWaitText << ":\n"
      << server.readAll().toStdString();

  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  {
    // Lives in its own block so that the program's objects are destroyed before the server is told
    // to stop.
    ProgramObjects objects;
    // Sets the global Form_Main used from here on, so nothing in the window can be touched
    // earlier.
    objects.create();
    Form_Main->show();
    EXPECT_EQ(Form_Main->ComboBox_Database->currentText(), "Default");
    // The demo profile names the main site, so the number and Enter are all it takes.
    QLineEdit* entry = Form_Main->EPOS_Frame_NumberEdit_Login->Edit_Value;
    QTest::keyClicks(entry, "1234");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().caption + ": " + boxes.last().text);
    EXPECT_EQ(Form_Main->JvPageControl_Login->currentWidget(), Form_Main->TabSheet_QVX);
    // The name as the demo rows have it: this database is a separate one, without the altered name
    // that DailyCycle stores.
    EXPECT_EQ(currentOperator.getOperatorName(), "Alex Morgan");
    EXPECT_TRUE(DataModule_PAF->isOpen()) << "the demo server names the postcode database too";
    // Closing the window must end the session by itself; no log-out is triggered here, and the two
    // checks below see its effect.
    Form_Main->close();  // logs out and stores the options
    EXPECT_FALSE(DataModule_SQLServer->isOpen());
    EXPECT_EQ(currentOperator.getOperatorId(), -1);
  }
  // terminate() only asks the process to end, so the wait after it checks that the server shuts
  // down on request.
  server.terminate();
  EXPECT_TRUE(server.waitForFinished(testsupport::kOutsideWaitMs));
  // Needed again at the end because closing the window stored the options once more.
  testsupport::removeStoredOptions();
}

}  // namespace
