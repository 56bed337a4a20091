/*
 * Runs copies of the test program side by side and coordinates them through environment variables
 * and marker files in a shared temporary folder. The parent passes each copy its name, the folder
 * and the settings, waits for the ready files, creates the go file and then collects output and
 * exit codes. A copy reads the same variables back, creates its ready file and polls for the go
 * file.
 */
#include "workers.h"

#include "support/waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

namespace testsupport {
namespace {

constexpr const char* nameVariable = "QUENLOW_WORKER_NAME";
constexpr const char* folderVariable = "QUENLOW_WORKER_FOLDER";
constexpr const char* settingPrefix = "QUENLOW_WORKER_SETTING_";

QString readyFile(const QString& folder, const std::string& name) {
  return QDir(folder).filePath("ready-" + QString::fromStdString(name));
}

QString goFile(const QString& folder) { return QDir(folder).filePath("go"); }

}  // namespace

std::vector<WorkerRun> runWorkers(const std::string& workerTest, const std::vector<std::string>& names,
                                  const std::map<QString, QString>& settings) {
  QTemporaryDir folder;
  std::vector<std::unique_ptr<QProcess>> processes;
  std::vector<WorkerRun> runs(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    runs[i].name = names[i];
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(nameVariable, QString::fromStdString(names[i]));
    env.insert(folderVariable, folder.path());
    // The key is put in capitals here and in workerSetting, so "db" travels as
    // QUENLOW_WORKER_SETTING_DB and is found again however the caller writes it.
    for (const auto& [key, value] : settings) env.insert(settingPrefix + key.toUpper(), value);
    auto& p = processes.emplace_back(std::make_unique<QProcess>());
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QString::fromStdString("--gtest_filter=" + workerTest)});
    p->waitForStarted(kOutsideWaitMs);
  }
  // A copy that ended before saying it is ready (its database did not open) is reported by its
  // exit code and output below.
  QElapsedTimer waited;
  // One clock serves the whole group: the 120 seconds are shared by all copies, not granted to
  // each.
  waited.start();
  for (size_t i = 0; i < names.size() && waited.elapsed() < 120000; ++i) {
    // waitForFinished(5) doubles as the pause between two looks, and the break ends the wait for
    // this copy alone.
    while (!QFileInfo::exists(readyFile(folder.path(), names[i])) && waited.elapsed() < 120000)
      if (processes[i]->state() == QProcess::NotRunning || processes[i]->waitForFinished(5)) break;
  }
  // Created even when a copy ended early or the time ran out, so that the copies already waiting
  // go on instead of sitting out their own limit.
  QFile(goFile(folder.path())).open(QIODevice::WriteOnly);
  for (size_t i = 0; i < names.size(); ++i) {
    QProcess& p = *processes[i];
    const bool ended = p.state() == QProcess::NotRunning || p.waitForFinished(240000);
    if (!ended) p.kill();
    // After a kill this lets the process end and its last output arrive before readAll.
    p.waitForFinished(5000);
    runs[i].output = QString::fromUtf8(p.readAll());
    // A copy that was killed or crashed gets -1, whatever code the system gave it.
    runs[i].exitCode = ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  return runs;
}

std::vector<QStringList> workerLines(const WorkerRun& run, const QString& word) {
  std::vector<QStringList> lines;
  for (const QString& line : run.output.split('\n')) {
    const QStringList words = line.trimmed().split(' ');
    if (!words.isEmpty() && words[0] == word) lines.push_back(words);
  }
  return lines;
}

bool isWorker() { return qEnvironmentVariableIsSet(nameVariable); }

std::string workerName() { return qEnvironmentVariable(nameVariable).toStdString(); }

QString workerSetting(const QString& key) { return qEnvironmentVariable((settingPrefix + key.toUpper()).toUtf8()); }

QString workerSignalFolder() { return qEnvironmentVariable(folderVariable); }

void workerReadyWaitForGo() {
  const QString folder = workerSignalFolder();
  QFile(readyFile(folder, workerName())).open(QIODevice::WriteOnly);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(goFile(folder)) && waited.elapsed() < 60000) QThread::msleep(5);
}

int countOneSaveEach(const std::vector<WorkerRun>& runs, const QString& refusal) {
  int saved = 0;
  for (const WorkerRun& run : runs) {
    const std::string output = run.output.toStdString();
    if (run.exitCode != 0) {
      ADD_FAILURE() << run.name << " ended with " << run.exitCode << ":\n" << output;
      continue;
    }
    const auto lines = workerLines(run, "saved");
    // The second check guards lines[0][1] below against a bare "saved" without its figure.
    if (lines.size() != 1u || lines[0].size() < 2) {
      ADD_FAILURE() << run.name << " printed " << lines.size() << " saved lines:\n" << output;
      continue;
    }
    if (lines[0][1] == "1") {
      ++saved;
      EXPECT_TRUE(workerLines(run, "box").empty()) << output;
    } else {
      // Searched in the raw output, because the refusal may hold spaces that workerLines would
      // split.
      EXPECT_NE(run.output.indexOf("box " + refusal), -1) << output;
    }
  }
  return saved;
}

}  // namespace testsupport
