// Two workstations on one database: a database made by quenlow-db create and demo, named in the
// configuration of a real quenlow-server, and two client processes of this machine, each with
// its own connection profile, logging in with two demo operators at the same time, locking,
// resuming and logging out. Runs on the engine under test (SQLite, or the test run's cluster).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QPushButton>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/programentry.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/databasecreation.h"
#include "operators/operator.h"
#include "shell/mainwindow.h"
#include "ui/eposwidgets.h"
#include "support/loopback.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/waits.h"

namespace {

// What the test hands each workstation, and the folder where the two meet.
constexpr const char* portVariable = "QUENLOW_WORKSTATION_PORT";
constexpr const char* numberVariable = "QUENLOW_WORKSTATION_NUMBER";
constexpr const char* locationVariable = "QUENLOW_WORKSTATION_LOCATION";
constexpr const char* profileVariable = "QUENLOW_WORKSTATION_PROFILE";
constexpr const char* nameVariable = "QUENLOW_WORKSTATION_NAME";  // "A" or "B"
constexpr const char* meetVariable = "QUENLOW_WORKSTATION_MEET";  // the folder
constexpr int meetTimeoutMs = testsupport::kOutsideWaitMs;

QString meetFile(const QString& what) { return QDir(qEnvironmentVariable(meetVariable)).filePath(what); }

// Leaves a mark, then waits for the other's; false when it never came.
bool meet(const QString& mine, const QString& theirs) {
  // The mark is an empty file: creating it is the whole signal, and the temporary QFile closes it
  // at the end of the statement. It is left before the first look for the other's, so whichever
  // process arrives first, neither holds the other up.
  QFile(meetFile(mine)).open(QIODevice::WriteOnly);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(meetFile(theirs))) {
    if (waited.elapsed() > meetTimeoutMs) return false;
    QThread::msleep(5);
  }
  return true;
}

// The client half of the test, run in a child process. In an ordinary run of the test program the
// meeting folder is not in the environment, so it skips itself. Otherwise it stores a profile,
// logs in through the real form, locks, resumes and logs out, and reports its operator on standard
// output for the parent to read.
TEST(WorkstationClient, LogInLockResumeLogOut) {
  if (!std::getenv(meetVariable)) GTEST_SKIP() << "run by Workstations.TwoClientsShareOneServerDatabase";
  testsupport::ProgramState state;
  // The client opens the database the server names with its own database login.
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres) testsupport::clusterTarget("postgres");
  const QString me = qEnvironmentVariable(nameVariable);
  const QString other = me == "A" ? "B" : "A";
  const QString number = qEnvironmentVariable(numberVariable);
  const std::string profileName = qEnvironmentVariable(profileVariable).toStdString();

  databaseConnection_t profile;
  profile.friendlyName = profileName;
  profile.serverName = "127.0.0.1";
  profile.serverPort = qEnvironmentVariableIntValue(portVariable);
  profile.locationId = qEnvironmentVariableIntValue(locationVariable);
  localOptions = localOptions_t{};
  localOptions.databaseConnections = {profile};
  saveLocalOptions();
  // Emptied again after saving, so the profile name expected in the combo box further down has to
  // come from the stored options and not from what this test left in memory.
  localOptions = localOptions_t{};

  // Declared before the program's objects, so the recorder answers from the first message box on
  // and is destroyed after them.
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  ProgramObjects objects;
  objects.create();
  TForm_Main& form = *Form_Main;
  form.show();
  ASSERT_EQ(form.ComboBox_Database->currentText().toStdString(), profileName);
  auto page = [&] { return form.JvPageControl_Login->currentWidget(); };
  auto boxText = [&] { return boxes.empty() ? std::string() : boxes.last().caption + ": " + boxes.last().text; };

  // Both forms are on screen before either types, so the two logins fall close together.
  ASSERT_TRUE(meet("ready-" + me, "ready-" + other)) << "the other workstation never started";
  QLineEdit* entry = form.EPOS_Frame_NumberEdit_Login->Edit_Value;
  QTest::keyClicks(entry, number);
  QTest::keyClick(entry, Qt::Key_Return);
  EXPECT_TRUE(boxes.empty()) << boxText();
  EXPECT_EQ(dialogs.pending(), 0u);
  ASSERT_EQ(page(), form.TabSheet_QVX);
  ASSERT_TRUE(DataModule_SQLServer->isOpen());
  // rfind with position 0 only tests the start of the text, giving 0 on a match; the time after
  // "since: " differs from run to run and is not compared.
  EXPECT_EQ(form.StatusBar1->panelText(1).rfind("Logged into " + profileName + " since: ", 0), 0u)
      << form.StatusBar1->panelText(1);
  // Copied now because logging out sets the operator id back to -1, while the check after resuming
  // and the line printed at the end still need these values.
  const int operatorId = currentOperator.getOperatorId();
  const std::string operatorName = currentOperator.getOperatorName();
  // Both sessions are open at once before either goes on.
  ASSERT_TRUE(meet("in-" + me, "in-" + other)) << "the other workstation never logged in";

  // Choosing this tab acts as a command: it switches the outer login pages to the locked page. The
  // database stays open while locked, whereas the logout tab below closes it.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Lock);
  ASSERT_EQ(page(), form.TabSheet_Locked);
  EXPECT_TRUE(DataModule_SQLServer->isOpen());
  QTest::keyClicks(form.EPOS_Frame_NumberEdit_LockedLogin->Edit_Value, number);
  form.SpeedButton_Locked_Resume->click();
  ASSERT_EQ(page(), form.TabSheet_QVX);
  EXPECT_EQ(currentOperator.getOperatorId(), operatorId);

  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Logout);
  EXPECT_EQ(page(), form.TabSheet_Login);
  EXPECT_FALSE(DataModule_SQLServer->isOpen());
  EXPECT_EQ(currentOperator.getOperatorId(), -1);
  EXPECT_TRUE(boxes.empty()) << boxText();
  form.close();
  // The parent searches the output for this line, for example "cycle 1 Alex Morgan". It is printed
  // only when no check has failed, and a failed ASSERT returns before reaching it.
  if (!::testing::Test::HasFailure()) std::printf("cycle %d %s\n", operatorId, operatorName.c_str());
  std::fflush(stdout);
}

// Runs one program to its end; its exit code, or -1 when it did not finish in time.
int runTool(const QString& program, const QStringList& args, QString& output) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  const bool finished = p.waitForFinished(120000);
  output = QString::fromUtf8(p.readAll());
  // A program that crashed or could not be started also gives -1, since its exit code would mean
  // nothing.
  return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Drops the server database a test made, however the test ends.
struct DroppedAtEnd {
  // Empty means there is nothing to drop, as on SQLite, where the database is a file in the
  // temporary folder.
  std::string name;
  ~DroppedAtEnd() {
    if (name.empty()) return;
    // An exception leaving a destructor would end the whole test program, so a failed drop is
    // recorded as a test failure instead.
    try {
      db::dropServerDatabase(testsupport::clusterTarget(name));
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the database " << name << " was not dropped: " << e.what();
    }
  }
};

// The parent half: makes the database, writes the server's configuration, starts the server, then
// runs this same test program twice as the two workstations and checks what each one printed.
TEST(Workstations, TwoClientsShareOneServerDatabase) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bin = QStringLiteral(QUENLOW_BINARY_DIR);

  // The database, as docs/installing.md makes it: quenlow-db create, then demo.
  QString target, server, instance, database;
  // Declared before the server and client processes, so when an ASSERT returns early those are
  // destroyed first, which kills them, and the database is dropped only afterwards.
  DroppedAtEnd dropped;
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres) {
    const db::DatabaseTarget t = testsupport::clusterTarget(testsupport::newClusterName());
    target = QString("postgres://%1:%2/%3").arg(QString::fromStdString(t.host)).arg(t.port).arg(QString::fromStdString(t.name));
    server = QString::fromStdString(t.host);
    instance = QString("POSTGRES:%1").arg(t.port);
    database = QString::fromStdString(t.name);
    // Set before quenlow-db runs, so a database left half made by a failed command is dropped too.
    dropped.name = t.name;
  } else {
    target = dir.filePath("quenlow.sqlite");
    server = "localhost";
    instance = "SQLITE";
    database = target;
  }
  for (const char* command : {"create", "demo"}) {
    QString output;
    ASSERT_EQ(runTool(bin + "/quenlow-db", {command, target}, output), 0) << command << ": " << output.toStdString();
  }

  // The server's configuration, as docs/installing.md shows it.
  const int port = testsupport::freeLoopbackPort();
  ASSERT_GT(port, 0);
  ASSERT_TRUE(QDir(dir.path()).mkpath("storage"));
  {
    // The enclosing block closes the file, which writes out its buffer before the server is
    // started to read it.
    QFile ini(dir.filePath("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The port fills %1 first; the three texts then fill %2 to %4 in a single pass, so a percent
    // sign followed by a digit inside a path is not taken for a marker.
    ini.write(QString("[Server]\nListenAddress=127.0.0.1\nPort=%1\nStorageFolder=storage\n\n"
                      "[MainDatabase]\nServer=%2\nInstance=%3              ; or POSTGRES for port 5432\n"
                      "Database=%4\n\n[PostcodeDatabase]\nEnabled=false\n")
                  .arg(port)
                  .arg(server, instance, database)
                  .toUtf8());
  }
  QProcess quenlowServer;
  quenlowServer.setProcessChannelMode(QProcess::MergedChannels);
  quenlowServer.start(bin + "/quenlow-server", {"--config", dir.filePath("server.ini")});
  ASSERT_TRUE(quenlowServer.waitForStarted(testsupport::kOutsideWaitMs));
  // The wait also ends when the server exits, so a server that fails at startup is reported at
  // once with its output. As either event ends the wait, the port is checked again below.
  testsupport::waitUntil(
      [&] { return testsupport::portAnswers(port) || quenlowServer.state() != QProcess::Running; });
  ASSERT_TRUE(testsupport::portAnswers(port))
      << "quenlow-server did not answer on port " << port << " within " << testsupport::kOutsideWaitText << ":\n"
      << quenlowServer.readAll().toStdString();

  // Two workstations: the manager at the centre's till, the supervisor at the shop's.
  struct Workstation {
    const char* name;
    const char* number;
    int location;
    const char* profile;
    // The line the client must print: its operator's id and name.
    const char* expected;
  };
  const Workstation stations[2] = {{"A", "1234", 1, "Riverside Centre till", "cycle 1 Alex Morgan"},
                                   {"B", "2222", 2, "Station Road till", "cycle 2 Sam Patel"}};
  // A fresh folder for each run, so no mark of an earlier run can let a client pass too soon. It
  // is declared before the clients and so outlives them.
  QTemporaryDir meetDir;
  QProcess clients[2];
  // Both clients are started before either is waited for. Client A stops until "ready-B" exists,
  // so waiting for A before starting B would only run into the timeout.
  for (int i = 0; i < 2; ++i) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(portVariable, QString::number(port));
    env.insert(numberVariable, stations[i].number);
    env.insert(locationVariable, QString::number(stations[i].location));
    env.insert(profileVariable, stations[i].profile);
    env.insert(nameVariable, stations[i].name);
    env.insert(meetVariable, meetDir.path());
    clients[i].setProcessEnvironment(env);
    clients[i].setProcessChannelMode(QProcess::MergedChannels);
    // The filter picks the client test alone, and the variables set above keep it from skipping
    // itself.
    clients[i].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=WorkstationClient.LogInLockResumeLogOut"});
  }
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(clients[i].waitForStarted(testsupport::kOutsideWaitMs)) << stations[i].name;
    const bool finished = clients[i].waitForFinished(120000);
    const std::string output = QString::fromUtf8(clients[i].readAll()).toStdString();
    ASSERT_TRUE(finished) << stations[i].name << " did not finish:\n" << output;
    EXPECT_EQ(clients[i].exitCode(), 0) << output;
    // Exit code 0 is not enough, since a skipped test also ends with 0; the printed line shows
    // that the client went through to its end. The newline keeps a longer name from matching.
    EXPECT_NE(output.find(std::string(stations[i].expected) + "\n"), std::string::npos)
        << "workstation " << stations[i].name << ":\n" << output;
  }
  quenlowServer.terminate();
  EXPECT_TRUE(quenlowServer.waitForFinished(testsupport::kOutsideWaitMs));
}

}  // namespace
