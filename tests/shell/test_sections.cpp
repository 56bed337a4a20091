// The main window's sections: one registered by the test takes part in the whole daily cycle
// against a real quenlow-server, and the main window's own code names no subsystem.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include <string>
#include <vector>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"
#include "ui/sections.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/programstate.h"
#include "support/workstation.h"

namespace {

// Tests the pointer before using it, so a missing data module counts as "closed".
std::string connection() { return DataModule_SQLServer && DataModule_SQLServer->isOpen() ? "connected" : "closed"; }

// With nobody logged in the id is -1, which the log-out steps below rely on.
std::string who() { return "operator " + std::to_string(currentOperator.getOperatorId()); }

// Writes down every step the main window asks of it, with what holds at that moment.
class RecordingSection : public Section {
 public:
  // Keeps a reference, so the vector must outlive the section. The fixture declares its log before
  // the main window for that reason.
  explicit RecordingSection(std::vector<std::string>& log) : log_(log) {}
  std::string tabName() const override { return "TabSheet_Contacts"; }
  void build(QWidget* tab) override { log_.push_back("build " + tab->objectName().toStdString()); }
  // Pairs the name of a control the main window already has with the action to run. The actions
  // capture this and are valid only as long as the section lives.
  std::vector<SectionCommand> menuCommands() override {
    return {{"MenuItem_LogViewer", [this] { log_.push_back("menu Log Viewer"); }}};
  }
  std::vector<SectionCommand> dataButtons() override {
    return {{"BitBtn_LogViewer", [this] { log_.push_back("button Log Viewer"); }}};
  }
  void addOpeners(SectionOpeners& openers) override {
    // Knows one contact: number 1042 gives id 2, and -1 stands for not found.
    openers.scan.contactIdForNumber = [](int number) { return number == 1042 ? 2 : -1; };
    openers.scan.openContact = [this](int id) { log_.push_back("open contact " + std::to_string(id)); };
  }
  void firstShow() override { log_.push_back("first showing"); }
  // The operator and the connection are read when the step runs, so the log shows what a section
  // may still use at that point of the cycle.
  void setUp() override { log_.push_back("set up, " + who() + ", " + connection()); }
  void clearLastCreated() override { log_.push_back("clear last created"); }
  void afterLogin() override { log_.push_back("after log-in, " + who()); }
  void close() override { log_.push_back("close, " + who() + ", " + connection()); }
  void afterOperatorLogout() override { log_.push_back("after operator log-out, " + who() + ", " + connection()); }
  void afterDisconnect() override { log_.push_back("after disconnect, " + connection()); }
  void windowClosing() override { log_.push_back("window closing"); }
  void tabShown() override { log_.push_back("tab shown"); }

 private:
  std::vector<std::string>& log_;
};

// The registration is declared before the main window, because the window looks for sections while
// it is being built, and after the log that its factory captures. Reverse destruction keeps the
// log alive until both are gone.
class RegisteredSection : public ::testing::Test {
 protected:
  // The main window is a member and so already exists here, which is why "build" is in the log
  // before any test does anything.
  void SetUp() override {
    testsupport::removeStoredOptions();
    localOptions = localOptions_t{};
    DataModule_DataSnap = &dataSnap;
    testsupport::serveAsWorkstation(db, server);
  }
  void TearDown() override {
    disconnectFromDatabases();
    testsupport::removeStoredOptions();
  }
  // The steps recorded since the last look.
  std::vector<std::string> steps() { return std::exchange(log, {}); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  std::vector<std::string> log;
  const SectionRegistration registration{[this] { return std::make_unique<RecordingSection>(log); }};
  TForm_Output output;
  TForm_Main form;
};

using Steps = std::vector<std::string>;

TEST_F(RegisteredSection, TakesPartInTheDailyCycle) {
  EXPECT_EQ(steps(), Steps{"build TabSheet_Contacts"});
  // The main window's own controls, carried out by the section.
  EXPECT_TRUE(form.BitBtn_LogViewer->isEnabled());
  // isVisibleTo is asked because the window isn't shown yet, when plain isVisible would be false
  // for every control.
  EXPECT_FALSE(form.BitBtn_HistoricalStockLevels->isVisibleTo(&form)) << "hidden, though carried out";
  EXPECT_FALSE(form.MenuItem_LogViewer->isEnabled()) << "needs a session";
  form.BitBtn_LogViewer->click();
  EXPECT_EQ(steps(), Steps{"button Log Viewer"});

  form.show();
  EXPECT_EQ(steps(), Steps{"first showing"});

  // The closing "\r" acts as the Return key and submits the number.
  QTest::keyClicks(form.EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  // Set-up already finds the operator logged in and the database connected, and the after-log-in
  // step comes last.
  EXPECT_EQ(steps(), (Steps{"set up, operator 1, connected", "clear last created", "after log-in, operator 1"}));
  EXPECT_TRUE(form.MenuItem_LogViewer->isEnabled());
  form.MenuItem_LogViewer->trigger();
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Contacts);
  // Moving on to another tab records nothing: only the section's own tab reports being shown.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Items);
  EXPECT_EQ(steps(), (Steps{"menu Log Viewer", "tab shown"}));

  // Its scan prefix reaches its opener; the existence check is the database's own.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_ScanBarcode);
  // 1042 maps to id 2 and is opened; 7 maps to -1 and must not reach openContact. The prefix is
  // tried in both cases, "c-" and "C-".
  const std::pair<const char*, const char*> scans[] = {{"c-1042\r", "Opening contact ID 2..."},
                                                       {"C-7\r", "Contact not found"}};
  for (const auto& [keys, status] : scans) {
    QTest::keyClicks(form.JvPageControl_Main, keys);
    // Calls the timer's handler directly, so the scan is finished without waiting for the timer.
    form.Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(form.Label_ScanBarcodeStatus->text().toStdString(), status) << keys;
  }
  EXPECT_EQ(steps(), Steps{"open contact 2"});

  // Selecting the Logout tab is itself the log-out. close still has operator and connection, the
  // next step has only the connection, and the last has neither.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Logout);
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Login);
  EXPECT_EQ(steps(), (Steps{"close, operator 1, connected", "after operator log-out, operator -1, connected",
                            "after disconnect, closed"}));
  EXPECT_FALSE(form.MenuItem_LogViewer->isEnabled());

  form.close();  // logs out once more, with nobody logged in
  // These steps run even without a session, so a section's close must cope with operator -1 and a
  // closed database.
  EXPECT_EQ(steps(), (Steps{"close, operator -1, closed", "after operator log-out, operator -1, closed",
                            "after disconnect, closed", "window closing"}));
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST(MainWindowSource, NamesNoSubsystem) {
  // The main window, its log-in cycle and its scan router include nothing of the subsystems,
  // the administration panel or the program entry: they reach them through the sections and
  // the openers.
  const QRegularExpression include(
      R"(^\s*#\s*include\s*["<](printing|attachments|contacts|items|drops|invoices|till|giftaid|reports|admin|app)/)");
  // The macro is joined to "/shell" at compile time, so the build must define it as a string
  // literal.
  const QDir shell(QStringLiteral(QUENLOW_SOURCE_DIR "/shell"));
  const QStringList files = shell.entryList({"mainwindow.*", "login.*", "scanrouter.*"}, QDir::Files);
  // Three names with a header and a source each make six. Without this, a wrong directory would
  // give an empty list and the test would pass without reading anything.
  ASSERT_GE(files.size(), 6);
  for (const QString& name : files) {
    QFile file(shell.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QTextStream in(&file);
    for (int line = 1; !in.atEnd(); ++line) {
      const QString text = in.readLine();
      // The pattern is anchored to the line's start: #include "till/basket.h" matches, while
      // "ui/sections.h" or an include behind a comment sign does not.
      EXPECT_FALSE(include.match(text).hasMatch()) << "shell/" << name.toStdString() << ":" << line << ": "
                                                   << text.toStdString();
    }
  }
}

}  // namespace
