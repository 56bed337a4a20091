// Administrator accounts on a created database: log-in refusals, salted hashes, the password
// change, the trace kept free of passwords, and the panel and Change Password dialog.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest/QTest>

#include "admin/adminlogin.h"
#include "admin/adminpanel.h"
#include "values/identity.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "ui/output.h"
#include "ui/topbar.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

namespace {

// Few iterations keep the fixture fast; the count travels inside each stored hash.
constexpr int testIterations = 1000;

// Writes the row directly with the password text exactly as given, so a test can store a hash or
// plain text without going through AdminUser.
void addUser(const std::string& name, const std::string& storedPassword, bool admin) {
  DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES (?, ?, ?)",
                                     {db::Value(name), db::Value(storedPassword), db::Value(admin)});
}

// Reads the password column as it stands in the row. An unknown name gives an empty string, while
// a failed select fails the test.
std::string storedPassword(const std::string& name) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "SELECT [password] FROM users WHERE username=?", {db::Value(name)}));
  return ds.isEmpty() ? std::string() : ds.fieldByName("password").asString();
}

// An unreadable file yields a marker text instead of stopping the test, so a caller must also
// check that the text holds what it expects.
std::string readFile(const std::string& path) {
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll().toStdString();
}

// Fixture with a database and four accounts for each test. GoogleTest makes a new fixture object
// per test and builds db before SetUp runs, so the rows can be inserted there and changes made by
// one test do not reach the next.
class AdminAccounts : public ::testing::Test {
 protected:
  void SetUp() override {
    addUser("boss", adminPassword::hashPassword("Secret1", testIterations), true);
    addUser("clerk", adminPassword::hashPassword("clerkpw", testIterations), false);
    // The quote in both the name and the password shows that the values reach the SQL as data and
    // do not end a string literal.
    addUser("o'brien", adminPassword::hashPassword("it's me", testIterations), true);
    addUser("legacy", "legacy", true);  // a row whose text is not one of our hashes
  }
  testsupport::TestDatabase db;
};

TEST_F(AdminAccounts, LogInRefusalsAndSuccess) {
  struct Case {
    std::string user, password;
    bool requireAdmin;
    bool ok;
    int code;
    std::string text;
  };
  // The table also fixes the order of the checks: an unknown name gives code 1 whatever the
  // password, and clerk with a wrong password gives 2, not 3, so the missing administrator flag is
  // told only to someone who knows the password.
  const Case cases[] = {
      {"boss", "Secret1", true, true, 0, ""},
      {"BOSS", "Secret1", true, true, 0, ""},  // user names ignore letter case
      {"boss", "secret1", true, false, 2, "The password is incorrect"},
      {"boss", "", true, false, 2, "The password is incorrect"},
      {"nobody", "", true, false, 1, "User does not exist"},
      {"nobody", "Secret1", false, false, 1, "User does not exist"},
      {"clerk", "clerkpw", true, false, 3, "User is not an administrator"},
      {"clerk", "clerkpw", false, true, 0, ""},
      {"clerk", "wrong", true, false, 2, "The password is incorrect"},
      {"o'brien", "it's me", true, true, 0, ""},
      {"boss", adminPassword::hashWithSettings("Secret1", "x"), true, false, 2, "The password is incorrect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + " / " + c.password);
    // A new object for each case, because an error code survives a later success and would
    // otherwise spill into the next row of the table.
    AdminUser user;
    EXPECT_EQ(user.login(c.user, c.password, c.requireAdmin, true), c.ok);
    EXPECT_EQ(user.getErrorCode(), c.code);
    EXPECT_EQ(user.getLastError(), c.text);
    EXPECT_EQ(user.isLoggedIn(), c.ok);
  }
}

TEST_F(AdminAccounts, LoggedInStateFollowsTheFlagsAndTheRow) {
  AdminUser user;
  EXPECT_FALSE(user.isLoggedIn());
  // The flag starts out true with nobody logged in, so getIsAdmin alone does not tell that an
  // administrator is present; isLoggedIn must be asked.
  EXPECT_TRUE(user.getIsAdmin());

  // The third argument asks for the administrator flag, the fourth for the object to take on the
  // login. With the last one false the password is checked and the object stays logged out.
  EXPECT_TRUE(user.login("BOSS", "Secret1", false, false));  // checked only
  EXPECT_FALSE(user.isLoggedIn());

  EXPECT_TRUE(user.login("BOSS", "Secret1", true, true));
  EXPECT_TRUE(user.isLoggedIn());
  EXPECT_EQ(user.getUserName(), "boss");  // the row's name, not the typed one

  // A refusal keeps the administrator logged in; a later success does not reset the error.
  EXPECT_FALSE(user.login("boss", "nope", true, true));
  EXPECT_TRUE(user.isLoggedIn());
  EXPECT_EQ(user.getUserName(), "boss");
  EXPECT_TRUE(user.login("boss", "Secret1", false, false));
  // The 2 is left from the refused "nope" attempt, so callers must go by login's return value and
  // read the code only after a false.
  EXPECT_EQ(user.getErrorCode(), 2);

  // The old-password check ignores a flag cleared after the log-in.
  DataModule_SQLServer->RunExecQuery("UPDATE users SET admin=0 WHERE username='boss'");
  EXPECT_TRUE(user.login(user.getUserName(), "Secret1", false, false));

  // Logging out clears the name and turns the administrator flag to false, unlike in a new object,
  // but keeps the last error text.
  user.logout();
  EXPECT_FALSE(user.isLoggedIn());
  EXPECT_EQ(user.getUserName(), "");
  EXPECT_FALSE(user.getIsAdmin());
  EXPECT_EQ(user.getLastError(), "The password is incorrect");
}

TEST_F(AdminAccounts, PasswordsAreStoredAsSaltedHashes) {
  const std::string a = adminPassword::hashPassword("same", testIterations);
  const std::string b = adminPassword::hashPassword("same", testIterations);
  EXPECT_NE(a, b);  // a fresh salt each time
  EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u) << a;
  // The parts are the 19 characters of the prefix, 32 for the salt, one "$" and 64 hex digits for
  // the 32 bytes of SHA-256 output, 116 in all.
  EXPECT_EQ(a.size(), std::string("pbkdf2-sha256$1000$").size() + 32 + 1 + 64);
  // The settings part reproduces the same hash, and only for the same password.
  const std::string settings = a.substr(0, a.rfind('$'));
  EXPECT_EQ(adminPassword::hashWithSettings("same", settings), a);
  EXPECT_NE(adminPassword::hashWithSettings("Same", settings), a);
  // Unusable settings give an empty string, not an exception: missing fields, an iteration count
  // of zero or not a number, a salt that is not hex or is empty, and an unknown algorithm.
  for (const char* bad : {"", "pbkdf2-sha256", "pbkdf2-sha256$0$00", "pbkdf2-sha256$x$00", "pbkdf2-sha256$10$0g",
                          "md5$10$00", "pbkdf2-sha256$10$"})
    EXPECT_EQ(adminPassword::hashWithSettings("same", bad), "") << bad;
}

TEST_F(AdminAccounts, ChangePassword) {
  AdminUser user;
  const std::string before = storedPassword("boss");
  EXPECT_FALSE(user.changePassword("boss", ""));  // refused, nothing written
  EXPECT_EQ(storedPassword("boss"), before);
  // The name is the only thing that selects the row, so an unknown one is noticed by no row having
  // changed. The object need not be logged in for any of these calls.
  EXPECT_FALSE(user.changePassword("nobody", "whatever"));  // no row changed

  EXPECT_TRUE(user.changePassword("boss", "N3w pass"));
  const std::string after = storedPassword("boss");
  // The iteration count is left out of the compared prefix, since changePassword is not given
  // testIterations.
  EXPECT_EQ(after.rfind("pbkdf2-sha256$", 0), 0u);
  EXPECT_EQ(after.find("N3w pass"), std::string::npos);
  EXPECT_FALSE(user.login("boss", "Secret1", true, true));
  EXPECT_TRUE(user.login("boss", "N3w pass", true, true));
  EXPECT_TRUE(user.login("clerk", "clerkpw", false, false));  // other accounts untouched
}

TEST_F(AdminAccounts, PasswordsNeverReachTheTraceOrTheOutputWindow) {
  QTemporaryDir dir;
  TForm_Output output;
  // The trace settings are globals shared with the other tests, so the file name is kept here and
  // put back below.
  const std::string savedFile = localOptions.lastQueryLogFilename;
  localOptions.lastQueryLogFilename = dir.filePath("LastQuery.log").toStdString();
  localOptions.logLastQuery = true;
  supportModeEnabled = true;

  std::string traced;
  AdminUser user;
  user.login("boss", "Secret1", true, true);
  // Collected after each call, so the check does not depend on whether the next call overwrites
  // the file.
  traced += readFile(localOptions.lastQueryLogFilename);
  user.login("boss", "WrongSecret", true, true);
  traced += readFile(localOptions.lastQueryLogFilename);
  user.changePassword("boss", "Fresh-Secret");
  traced += readFile(localOptions.lastQueryLogFilename);

  // Tracing is switched off before the first expectation, so nothing that follows adds to the
  // texts being checked.
  localOptions.logLastQuery = false;
  supportModeEnabled = false;
  localOptions.lastQueryLogFilename = savedFile;

  const std::string shown = output.RichEdit1->document()->toPlainText().toStdString();
  // Without this and the next expectation the search for secrets would also pass on an empty
  // window or a missing file.
  EXPECT_NE(shown.find("sp_admin_checkPassword"), std::string::npos) << shown;  // tracing was on
  EXPECT_NE(traced.find("sp_admin_changePassword"), std::string::npos) << traced;
  // Searching for "pbkdf2" covers the hashes as well: neither the typed passwords nor what is
  // stored for them may be traced.
  for (const std::string& text : {shown, traced})
    for (const char* secret : {"Secret1", "WrongSecret", "Fresh-Secret", "pbkdf2"})
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;
}

TEST_F(AdminAccounts, AFailedSelectIsAnErrorNotARefusal) {
  testsupport::MessageBoxRecorder boxes;
  DataModule_SQLServer->closeDatabase();
  AdminUser user;
  // A refusal returns false with code 1, 2 or 3. A database that cannot be asked throws instead
  // and leaves the code at 0, so a lost connection is not mistaken for a wrong password.
  EXPECT_THROW(user.login("boss", "Secret1", true, true), DatabaseError);
  EXPECT_FALSE(user.isLoggedIn());
  EXPECT_EQ(user.getErrorCode(), 0);
  EXPECT_FALSE(boxes.empty());  // the data module's own box
}

TEST_F(AdminAccounts, PlainTextRowsAreUpgradedAtTheirFirstLogIn) {
  // The password is stored as plain text on purpose, to stand for a row that has not been hashed
  // yet.
  addUser("old", "Secret1", true);
  // Letter case and trailing blanks count; a refusal leaves the row as it was.
  for (const char* typed : {"secret1", "Secret1 ", "Secret", "Secret1x", " Secret1", ""}) {
    SCOPED_TRACE(std::string("'") + typed + "'");
    AdminUser user;
    EXPECT_FALSE(user.login("old", typed, true, true));
    EXPECT_EQ(user.getErrorCode(), 2);
    EXPECT_EQ(user.getLastError(), "The password is incorrect");
    EXPECT_EQ(storedPassword("old"), "Secret1");
  }
  AdminUser user;
  // This login both accepts the plain text and rewrites the row as a salted hash.
  EXPECT_TRUE(user.login("old", "Secret1", true, true)) << user.getLastError();
  const std::string stored = storedPassword("old");
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("Secret1"), std::string::npos);
  // From then on it is checked as every other row.
  AdminUser again;
  EXPECT_TRUE(again.login("old", "Secret1", true, true));
  EXPECT_FALSE(again.login("old", "secret1", true, true));
  // The same string as before shows that the upgrade happens once; hashing again would bring a new
  // salt and so a different text.
  EXPECT_EQ(storedPassword("old"), stored);
}

// quenlow-db add-admin, with the passwords piped on standard input.
struct ToolRun {
  // Stays at -1 when the tool does not finish in time, which matches neither the 0 nor the 1 the
  // tests expect.
  int code = -1;
  std::string out, err;
};

// Runs the tool as a separate process and feeds input to its standard input, so the passwords
// never stand in its arguments.
ToolRun addAdminTool(const QStringList& args, const std::string& input) {
  QProcess p;
  p.start(QString(QUENLOW_BINARY_DIR) + "/quenlow-db", args);
  p.write(input.data(), static_cast<qint64>(input.size()));
  // Ends the tool's input. Without it a run given a single line would wait for the second one
  // until the minute below is over.
  p.closeWriteChannel();
  ToolRun r;
  if (!p.waitForFinished(60000)) return r;
  r.code = p.exitCode();
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// Names the test database in the form the tool takes: the file's path for SQLite, otherwise a
// postgres URL of host, port and database name, without user or password.
QString toolTarget(const testsupport::TestDatabase& db) {
  if (testsupport::testEngine() == testsupport::TestEngine::Sqlite) return QString::fromStdString(db.path());
  const db::DatabaseTarget t = testsupport::clusterTarget(db.path());
  return QString::fromStdString("postgres://" + t.host + ":" + std::to_string(t.port) + "/" + t.name);
}

TEST(AdminTool, AddAdminMakesTheFirstAdministrator) {
  testsupport::TestDatabase db;  // as quenlow-db create makes it: no account
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from users"), 0);
  const QString target = toolTarget(db);
  // The three inputs are two empty lines, a repetition one letter short, and a single line with no
  // repetition. Each must be refused before anything is written, so the count of users stays 0.
  struct Refusal {
    std::string input, error;
  } refusals[] = {
      {"\n\n", "the password is empty"},
      {"First-Pass\nFirst-Pas\n", "the two passwords differ"},
      {"First-Pass\n", "the password and its repetition are needed"},
  };
  for (const Refusal& r : refusals) {
    const ToolRun run = addAdminTool({"add-admin", target, "chief"}, r.input);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(r.error), std::string::npos) << run.err;
    EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from users"), 0) << "nothing written";
  }

  ToolRun made = addAdminTool({"add-admin", target, "chief"}, "First-Pass\nFirst-Pass\n");
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_NE(made.err.find("Made the administrator account chief"), std::string::npos) << made.err;
  const std::string stored = storedPassword("chief");
  // The tool hashes with 600000 iterations, not with the small count the fixture uses.
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$600000$", 0), 0u) << stored;
  AdminUser user;
  EXPECT_TRUE(user.login("chief", "First-Pass", true, true)) << user.getLastError();
  {
    // The panel opens with that account.
    TForm_AdminPanel panel;
    // The inner block ends the panel, and its login with it, before the account is changed below.
    panel.initialise("New");
    testsupport::typeText(panel, "Edit_Admin_Username", "chief");
    testsupport::typeText(panel, "Edit_Admin_Password", "First-Pass");
    testsupport::click(panel, "Button_Admin_Login");
    EXPECT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
  }

  // An existing name gets the new password and the administrator flag.
  DataModule_SQLServer->RunExecQuery("update users set admin=0 where username='chief'");
  // Three things are tried at once: CHIEF must find the row chief instead of adding a second one,
  // the cleared flag must come back, and the carriage returns of the line ends must not become
  // part of the password.
  ToolRun replaced = addAdminTool({"add-admin", target, "CHIEF"}, "Second-Pass\r\nSecond-Pass\r\n");
  ASSERT_EQ(replaced.code, 0) << replaced.err;
  EXPECT_NE(replaced.err.find("existed"), std::string::npos) << replaced.err;
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from users"), 1);
  EXPECT_FALSE(user.login("chief", "First-Pass", true, false));
  // Asking for the administrator flag proves that the tool set it again after the update above
  // cleared it.
  EXPECT_TRUE(user.login("chief", "Second-Pass", true, false)) << user.getLastError();

  // The passwords appear in no output.
  for (const ToolRun& run : {made, replaced})
    for (const char* secret : {"First-Pass", "Second-Pass", "pbkdf2"}) {
      EXPECT_EQ(run.out.find(secret), std::string::npos) << secret;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << secret;
    }

  const ToolRun help = addAdminTool({"--help"}, "");
  EXPECT_EQ(help.code, 0);
  // These phrases are matched literally, so rewording the tool's help means changing them here
  // too.
  for (const char* said : {"add-admin DATABASE USERNAME", "without showing them", "first two lines",
                           "refuses an empty password", "salted hash", "replaces that account's password",
                           "never taken from the command line or the environment"})
    EXPECT_NE(help.out.find(said), std::string::npos) << said;
}

TEST(AdminDemo, TheDemoAdministratorLogsIn) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  AdminUser user;
  EXPECT_TRUE(user.login("admin", "quenlow-demo-admin", true, true)) << user.getLastError();
  EXPECT_EQ(storedPassword("admin").rfind("pbkdf2-sha256$600000$", 0), 0u);
}

// ---- panel and dialog ----

class AdminPanel : public AdminAccounts {
 protected:
  // Works the panel through its controls as a user would. It reports nothing itself; the caller
  // looks at the page shown and the boxes recorded.
  void logIn(const std::string& name, const std::string& password) {
    testsupport::typeText(panel, "Edit_Admin_Username", name);
    testsupport::typeText(panel, "Edit_Admin_Password", password);
    testsupport::click(panel, "Button_Admin_Login");
  }
  bool onAdministrationPage() const {
    return panel.PageControl_AdminPanel->currentWidget() == panel.TabSheet_Administration;
  }
  // Opens Change Password and types the three edits, then presses Change.
  void change(const std::string& oldPw, const std::string& newPw, const std::string& confirm, bool expectClosed) {
    // The handler must be registered before the click at the end, because the click opens the
    // dialog modally and the handler works it while it is shown.
    modals.expect("TForm_ChangePassword", [&](QDialog& d) {
      testsupport::typeText(d, "Edit_OldPassword", oldPw);
      testsupport::typeText(d, "Edit_NewPassword", newPw);
      testsupport::typeText(d, "Edit_ConfirmNewPassword", confirm);
      testsupport::click(d, "Button_OK");
      EXPECT_EQ(d.result() == QDialog::Accepted, expectClosed);
      if (!expectClosed) {  // a refusal leaves the edits as typed
        EXPECT_EQ(testsupport::control<QLineEdit>(d, "Edit_NewPassword")->text().toStdString(), newPw);
      }
    });
    testsupport::click(panel, "Button_ChangeAdminPassword");
  }
  // Members are destroyed in reverse order, so the panel goes first, while the box recorder, the
  // modal driver and the base class's database still exist.
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  TForm_AdminPanel panel;
};

TEST_F(AdminPanel, LogInRefusedThenAccepted) {
  panel.initialise("Shop");
  EXPECT_EQ(panel.Frame_TopBar1->getCaption(), "Shop Administrator Login");
  EXPECT_EQ(panel.Frame_TopBar2->getCaption(), "Shop Administration");

  logIn("clerk", "clerkpw");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Login Failed");
  EXPECT_EQ(boxes.last().text, "User is not an administrator");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(onAdministrationPage());
  // A refused login keeps the user name for another try and empties the password; a successful
  // one, further down, empties the name as well.
  EXPECT_EQ(panel.Edit_Admin_Username->text(), "clerk");
  EXPECT_EQ(panel.Edit_Admin_Password->text(), "");

  // Enter in the user name edit logs in once, even with the password empty.
  boxes.clear();
  testsupport::typeText(panel, "Edit_Admin_Username", "boss");
  // The password edit is still empty from the refusal above. Exactly one box shows that Return did
  // not also trigger a second login through the button.
  QTest::keyClick(panel.Edit_Admin_Username, Qt::Key_Return);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "The password is incorrect");

  logIn("boss", "Secret1");
  // The one box is still that of the Return key attempt; a successful login adds none.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_TRUE(onAdministrationPage());
  EXPECT_TRUE(panel.user().isLoggedIn());
  EXPECT_EQ(panel.Edit_Admin_Username->text(), "");

  panel.Button_CloseClick();  // closing logs out
  EXPECT_FALSE(panel.user().isLoggedIn());
}

TEST_F(AdminPanel, ChangePasswordDialog) {
  panel.initialise("Shop");
  logIn("boss", "Secret1");
  ASSERT_TRUE(onAdministrationPage());
  const std::string before = storedPassword("boss");

  // Each call breaks one rule only: the old password in the wrong letter case, then a repetition
  // that differs, then an empty new password given twice alike.
  change("secret1", "abc", "abc", false);
  EXPECT_EQ(boxes.last().text, "The password is incorrect");
  change("Secret1", "abc", "abd", false);
  EXPECT_EQ(boxes.last().text, "New passwords do not match");
  change("Secret1", "", "", false);
  EXPECT_EQ(boxes.last().text, "The new password cannot be empty");
  EXPECT_EQ(storedPassword("boss"), before);
  // Goes through the boxes of all three refusals, which carry no caption, unlike the "Login
  // Failed" box of the panel.
  for (const auto& b : boxes.boxes()) {
    EXPECT_EQ(b.caption, "");
    EXPECT_EQ(b.icon, MsgIcon::Error);
  }

  boxes.clear();
  change("Secret1", "Next0ne", "Next0ne", true);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Your password has been changed");
  EXPECT_NE(storedPassword("boss"), before);
  // A separate object checks the new password with the last argument false, so the panel's own
  // login is not involved.
  AdminUser check;
  EXPECT_TRUE(check.login("boss", "Next0ne", true, false));
  EXPECT_TRUE(panel.user().isLoggedIn());  // checking the old password changed nobody
  // Every dialog announced by change was really opened; a button that did nothing would leave its
  // handler waiting here.
  EXPECT_EQ(modals.pending(), 0u);
}

}  // namespace
