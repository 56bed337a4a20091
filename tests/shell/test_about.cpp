// The About window on a created database: its labels, the web link, the support mode switched
// by the master code, an administrator's password or the daily code, the traces kept free of
// the check, and the licence printed into PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

#include "admin/adminlogin.h"
#include "admin/supportcodecheck.h"
#include "core/localoptions.h"
#include "core/supportcodes.h"
#include "platform/crashhandler.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/richtext.h"
#include "shell/about.h"
#include "shell/mainwindow.h"
#include "values/identity.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/linkrecorder.h"
#include "support/tracecounter.h"
#include "support/workstation.h"

namespace {

constexpr int testIterations = 1000;
const std::string masterCode = "Qx7mP2k";
constexpr long long dailyConstant = 37;
// The daily code uses the day of the month, here 14. A fixed date keeps the expected codes the
// same on whatever day the tests run.
const DateTime today(2026, 3, 14, 9, 30);

// The password is stored as a hash, which is the form the administrator check can verify. The
// brackets keep the column name password from being read as a keyword.
void addUser(const std::string& name, const std::string& password, bool admin) {
  DataModule_SQLServer->RunExecQuery(
      "INSERT INTO users (username, [password], admin) VALUES (?, ?, ?)",
      {db::Value(name), db::Value(adminPassword::hashPassword(password, testIterations)), db::Value(admin)});
}

void setWebSiteAddress(const std::string& address) { testsupport::setInstallationSetting("webSiteAddress", address); }

std::string readFile(const std::string& path) {
  QFile f(toQ(path));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// Gives only the standard output and waits at most 30 seconds. A program that cannot be started
// gives an empty text, so a search in the result fails.
std::string run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

// Each test starts with two administrators, one ordinary user, one administrator whose stored
// password is no hash, a file of support codes and the support mode off. The main window is
// declared last, so it is built when the database is there and destroyed before it.
class AboutWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    addUser("boss", "Boss-Pass1", true);
    addUser("chief", "chief-pass", true);
    addUser("clerk", "clerkpw", false);
    // Here the stored text equals the password itself. Typing it must not switch the mode on,
    // because only a verified hash counts.
    DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES ('legacy', 'legacy', 1)");
    writeSupportCodes();
    // The checks and the date source are set on the class and not on one window, so they would
    // stay for later tests. TearDown puts empty ones in their place.
    TForm_About::setSupportCodeChecks({&masterSupportCodeMatches, &isAdministratorPassword});
    TForm_About::setTodayForDailyCode([] { return today; });
    supportModeEnabled = false;
  }
  void TearDown() override {
    TForm_About::setSupportCodeChecks({});
    TForm_About::setTodayForDailyCode({});
    QFile::remove(toQ(supportCodesFilePath()));
  }
  static void writeSupportCodes() {
    ASSERT_TRUE(saveSupportCodeSettings({adminPassword::hashPassword(masterCode, testIterations), dailyConstant}));
  }
  // The caption is the third place that shows the mode, beside the global flag and the label of
  // the About window.
  bool captionSaysSupportMode() const { return main.windowTitle().endsWith(" [Support mode enabled]"); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  TForm_Main main;
};

TEST_F(AboutWindow, LabelsAndTheSupportModeLabel) {
  TForm_About about(&main);
  about.initialise();
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(fromQ(about.Label_AppTitle->text()), appTitle);
  EXPECT_EQ(fromQ(about.Label_AppVersion->text()), "Client version 1.02 (build: " + getBuildTimestamp() + ")");
  EXPECT_EQ(about.Label_DatabaseVersion->text(), "Database version 506");
  EXPECT_EQ(fromQ(about.Label_LegalNotice->text()), appLegalNotice);
  EXPECT_EQ(about.Label_SupportMode->text(), "Support mode is enabled");
  // isHidden is used because the window is not shown in this test. isVisible would be false for
  // every child of an unshown window and could not tell the two states apart.
  EXPECT_TRUE(about.Label_SupportMode->isHidden());
  EXPECT_TRUE(about.RichEdit_Licence->isReadOnly());
  EXPECT_TRUE(about.RichEdit_Licence->toPlainText().startsWith("Ardmere IT Licence Agreement"));
  EXPECT_EQ(about.Button_Close->text(), "Ok");
  EXPECT_EQ(about.Button_PrintLicence->text(), "Print Licence");
  EXPECT_EQ(about.Button_ToggleSupportMode->text(), "Toggle support mode");

  // Changing the flag does not touch a label that is already filled. It follows only when
  // initialise or updateSupportModeLabel is called.
  supportModeEnabled = true;
  about.initialise();
  EXPECT_FALSE(about.Label_SupportMode->isHidden());
  supportModeEnabled = false;
  about.updateSupportModeLabel();
  EXPECT_TRUE(about.Label_SupportMode->isHidden());

  // A new Support ID in range at each filling; 40 fillings do not all draw the same one.
  std::vector<int> ids;
  for (int i = 0; i < 40; ++i) {
    about.initialise();
    ids.push_back(about.getSupportId());
    EXPECT_GE(ids.back(), 100);
    EXPECT_LE(ids.back(), 999);
  }
  // An ID has 900 possible values, so 40 equal draws by chance are practically impossible. The
  // test fails only if the number is fixed.
  EXPECT_NE(std::count(ids.begin(), ids.end(), ids.front()), 40);
}

TEST_F(AboutWindow, TheWebLinkOpensTheSettingOnly) {
  testsupport::LinkRecorder recorder;
  {
    // With no address set, the label is empty and a click opens nothing, instead of passing on an
    // empty link.
    setWebSiteAddress("");
    TForm_About about(&main);
    about.initialise();
    EXPECT_TRUE(about.Label_WebLink->text().isEmpty());
    about.Label_WebLinkClick();
    EXPECT_TRUE(recorder.links.empty());
  }
  setWebSiteAddress("https://ardmere.example/");
  TForm_About about(&main);
  about.initialise();
  EXPECT_EQ(about.Label_WebLink->text(), "https://ardmere.example/");
  about.Label_WebLinkClick();
  EXPECT_EQ(recorder.links, std::vector<std::string>{"https://ardmere.example/"});
  setWebSiteAddress("");
}

TEST_F(AboutWindow, TheHelpMenuOpensItOnTheLoginAndWorkingPages) {
  testsupport::ModalDriver modals;
  for (QWidget* page : {main.TabSheet_Login, main.TabSheet_QVX}) {
    main.JvPageControl_Login->setCurrentWidget(page);
    EXPECT_TRUE(main.MenuItem_About->isEnabled());
    std::string version;
    // The expectation is set before the menu item is triggered, because the modal dialog keeps
    // trigger from returning until it is closed. The version is copied out while the dialog still
    // exists.
    modals.expect("Form_About", [&](QDialog& d) { version = fromQ(testsupport::control<QLabel>(d, "Label_DatabaseVersion")->text()); });
    main.MenuItem_About->trigger();
    EXPECT_EQ(version, "Database version 506");
  }
  EXPECT_EQ(modals.pending(), 0u);
}

// Each row: the mode before, what is typed in the dialog (nothing: no dialog expected), the
// mode, label and caption after, and the box shown.
TEST_F(AboutWindow, ToggleSupportMode) {
  enum Dialog { NoDialog, Cancel, EmptyThenCancel, Code };
  enum Setup { Normal, DatabaseClosed, SettingsMissing };
  struct Case {
    const char* name;
    bool before;
    Dialog dialog;
    // The code is a function because a daily code depends on the Support ID, which is known only
    // after initialise has drawn it. Fixed codes ignore the argument.
    std::function<std::string(int supportId)> code;
    Setup setup;
    bool after;
    const char* box;  // "" none
  };
  auto text = [](const std::string& t) { return [t](int) { return t; }; };
  // The daily code is the day times the constant plus the Support ID. For day 14 and ID 123 that
  // is 14 * 37 + 123 = 641; yesterday's code would be 604, and the code for the next ID 642.
  auto daily = [](int day, int idOffset) {
    return [day, idOffset](int id) { return std::to_string(day * dailyConstant + id + idOffset); };
  };
  // Only the first letter of the master code may have its case flipped; a flip further on is
  // refused even when the first is right. The last rows show where each check gets its data: the
  // master and daily codes need the settings file, an administrator's password needs the database,
  // and neither depends on the other.
  const Case cases[] = {
      {"on to off", true, NoDialog, text(""), Normal, false, ""},
      {"cancel", false, Cancel, text(""), Normal, false, ""},
      {"empty code", false, EmptyThenCancel, text(""), Normal, false, "No support code was entered"},
      {"master code", false, Code, text(masterCode), Normal, true, ""},
      {"master, first letter flipped", false, Code, text("qx7mP2k"), Normal, true, ""},
      {"master, another letter flipped", false, Code, text("QX7mP2k"), Normal, false, "Invalid support code"},
      {"master, both flipped", false, Code, text("qX7mP2k"), Normal, false, "Invalid support code"},
      {"administrator password", false, Code, text("Boss-Pass1"), Normal, true, ""},
      {"second administrator's password", false, Code, text("chief-pass"), Normal, true, ""},
      {"wrong password", false, Code, text("Boss-pass1"), Normal, false, "Invalid support code"},
      {"not an administrator", false, Code, text("clerkpw"), Normal, false, "Invalid support code"},
      {"stored text not a hash", false, Code, text("legacy"), Normal, false, "Invalid support code"},
      {"no database open", false, Code, text("Boss-Pass1"), DatabaseClosed, false, "Invalid support code"},
      {"master with no database open", false, Code, text(masterCode), DatabaseClosed, true, ""},
      {"daily code for today", false, Code, daily(14, 0), Normal, true, ""},
      {"daily code for yesterday", false, Code, daily(13, 0), Normal, false, "Invalid support code"},
      {"daily code for another Support ID", false, Code, daily(14, 1), Normal, false, "Invalid support code"},
      {"not a number", false, Code, text("12a"), Normal, false, "Invalid support code"},
      {"settings missing: master", false, Code, text(masterCode), SettingsMissing, false, "Invalid support code"},
      {"settings missing: daily", false, Code, daily(14, 0), SettingsMissing, false, "Invalid support code"},
      {"settings missing: administrator", false, Code, text("Boss-Pass1"), SettingsMissing, true, ""},
  };
  const std::string traceFile = db.folder() + "/LastQuery.log";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    testsupport::ModalDriver modals;
    // Statement logging is switched on and the old log removed, so any statement tried without a
    // database would leave a file. The end of the round checks that there is none.
    if (c.setup == DatabaseClosed) {
      db.module().closeDatabase();
      localOptions.logLastQuery = true;
      localOptions.lastQueryLogFilename = traceFile;
      QFile::remove(toQ(traceFile));
    }
    if (c.setup == SettingsMissing) QFile::remove(toQ(supportCodesFilePath()));
    // The flag is set directly, so the caption has to be brought into line by hand before the
    // button is pressed.
    supportModeEnabled = c.before;
    main.updateCaption();
    TForm_About about(&main);
    about.initialise();
    const std::string code = c.code(about.getSupportId());
    bool stayedOpen = false;
    // Switching the mode off asks for no code, so no dialog is announced for that row.
    if (c.dialog != NoDialog)
      modals.expect("Form_SupportCode", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Enter Support Code");
        EXPECT_EQ(fromQ(testsupport::control<QLabel>(d, "Label_RandomChallenge")->text()),
                  "Support ID: " + std::to_string(about.getSupportId()));
        if (c.dialog == EmptyThenCancel) {
          testsupport::click(d, "Button1");
          // The first press of the button, with nothing typed, must neither accept nor close the
          // dialog. This is noted here, while the dialog still runs, and the Cancel below then
          // ends it.
          stayedOpen = d.result() == 0 && !static_cast<TForm_SupportCode&>(d).isAccepted();
        }
        if (c.dialog == Code) {
          testsupport::typeText(d, "Edit_SupportCode", code);
          testsupport::click(d, "Button1");
        } else {
          testsupport::click(d, "Button_Cancel");
        }
      });
    about.Button_ToggleSupportMode->click();
    EXPECT_EQ(modals.pending(), 0u);
    if (c.dialog == EmptyThenCancel) {
      EXPECT_TRUE(stayedOpen);
    }
    // The flag, the label and the caption have to agree after every way out, including the
    // cancelled and refused ones.
    EXPECT_EQ(supportModeEnabled, c.after);
    EXPECT_EQ(!about.Label_SupportMode->isHidden(), c.after);
    EXPECT_EQ(captionSaysSupportMode(), c.after);
    if (*c.box) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().text, c.box);
      // An empty entry is reported by the dialog that stays open, under "Error". A code that was
      // tried and refused has its own caption.
      EXPECT_EQ(boxes.last().caption, std::string(c.dialog == EmptyThenCancel ? "Error" : "Support Code Error"));
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    if (c.setup == DatabaseClosed) {
      EXPECT_FALSE(QFile::exists(toQ(traceFile))) << "no statement runs without a database";
      // Logging is switched off before the database is opened again, so the statements of the
      // opening are not logged and the next row starts as usual.
      localOptions.logLastQuery = false;
      ASSERT_TRUE(db.reopen());
    }
    // The removed settings file is written again, since the rows share one fixture and a later
    // master code would fail without it.
    if (c.setup == SettingsMissing) writeSupportCodes();
  }
}

TEST_F(AboutWindow, TheCheckReachesNoTraceOutputOrCrashReport) {
  const std::string traceFile = db.folder() + "/LastQuery.log";
  localOptions.logLastQuery = true;
  localOptions.lastQueryLogFilename = traceFile;
  testsupport::TraceCounter output;  // the support mode on, the output window's lines kept
  DataSet ds;
  // A known statement goes into the log first. The file holds just the latest one, so finding this
  // text unchanged after the check shows that the check's own statement was not written.
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "SELECT 1 AS BeforeTheCheck"));
  ds.close();
  output.lines.clear();
  // The check is run once with a match and once without, since both paths read the stored hashes.
  EXPECT_TRUE(isAdministratorPassword("chief-pass"));
  EXPECT_FALSE(isAdministratorPassword("not-a-password"));
  EXPECT_EQ(readFile(traceFile), "SELECT 1 AS BeforeTheCheck");
  EXPECT_TRUE(output.lines.empty()) << output.lines.front();
  // The statement after the check is traced again.
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "SELECT 2 AS AfterTheCheck"));
  ds.close();
  EXPECT_EQ(output.count("AfterTheCheck"), 1);

  // The report is made after the check, when anything the check left behind could still be picked
  // up.
  crashHandler::appendCrashReport("Test", "after a support code check");
  const std::string report = readFile(crashHandler::bugReportPath());
  EXPECT_NE(report.find("after a support code check"), std::string::npos);
  // Two traces are searched for: the typed password, and the word pbkdf2, which would show that a
  // stored hash got out.
  for (const std::string& where : {readFile(traceFile), report}) {
    EXPECT_EQ(where.find("chief-pass"), std::string::npos);
    EXPECT_EQ(where.find("pbkdf2"), std::string::npos);
  }
  for (const std::string& line : output.lines) {
    EXPECT_EQ(line.find("chief-pass"), std::string::npos);
    EXPECT_EQ(line.find("pbkdf2"), std::string::npos);
  }
}

TEST_F(AboutWindow, TheDialogForgetsTheCodeWhenItCloses) {
  TForm_SupportCode dialog;
  dialog.prepare(123);
  testsupport::typeText(dialog, "Edit_SupportCode", "Boss-Pass1");
  testsupport::click(dialog, "Button_Cancel");
  EXPECT_FALSE(dialog.isAccepted());
  // Closing the dialog clears the typed text, so the code cannot be read from the object
  // afterwards, even though the dialog itself still exists.
  EXPECT_TRUE(dialog.getCode().empty());
  EXPECT_EQ(dialog.Edit_SupportCode->echoMode(), QLineEdit::Password);
}

TEST_F(AboutWindow, PrintLicenceWritesOnePdf) {
  QTemporaryDir dir;
  printerchoice::setTestPrinters({"Office Laser"}, fromQ(dir.path()));
  printerchoice::setCurrentPrinterName("Office Laser");
  TForm_About about(&main);
  about.initialise();
  about.Button_PrintLicence->click();
  // The test printers are a global setting, so they are removed before the assertions, which could
  // end the test early.
  printerchoice::setTestPrinters({}, "");
  EXPECT_TRUE(boxes.empty());
  const QStringList pdfs = QDir(dir.path()).entryList({"*.pdf"});
  ASSERT_EQ(pdfs.size(), 1);
  const std::string pdf = fromQ(dir.filePath(pdfs.front()));
  // pdfinfo prints the properties of the document, so this finds the title there. The words on the
  // pages are checked separately through pdftotext.
  EXPECT_NE(run("pdfinfo", {toQ(pdf)}).find("Ardmere IT Licence Agreement"), std::string::npos);
  // Line breaks of the page become blanks.
  const std::string text = fromQ(QString::fromStdString(run("pdftotext", {toQ(pdf), "-"})).simplified());
  EXPECT_NE(text.find("This licence agreement is between Ardmere IT"), std::string::npos);
  EXPECT_NE(text.find("removes the software from its computers"), std::string::npos) << text;
}

// This test uses the database with the demo data and not the fixture, so the password has to match
// a user that comes with that data. No support codes are written here, which leaves the
// administrator check as the way in.
TEST(AboutWindowDemo, TheDemoAdministratorsPasswordSwitchesTheModeOn) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  TForm_About::setSupportCodeChecks({&masterSupportCodeMatches, &isAdministratorPassword});
  supportModeEnabled = false;
  TForm_Main main;
  TForm_About about(&main);
  about.initialise();
  modals.expect("Form_SupportCode", [](QDialog& d) {
    testsupport::typeText(d, "Edit_SupportCode", "quenlow-demo-admin");
    testsupport::click(d, "Button1");
  });
  about.Button_ToggleSupportMode->click();
  // The checks are emptied before the expectations, so that they do not stay set for other tests.
  TForm_About::setSupportCodeChecks({});
  EXPECT_TRUE(supportModeEnabled);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(main.windowTitle().endsWith(" [Support mode enabled]"));
}

}  // namespace
