#pragma once
// Several workstations at once: copies of the running test program, each running one worker
// test, started together on one database.
//
// The test starts them with runWorkers, naming the worker test and one name per copy, and
// handing them settings (the database location, a server port...). Each copy opens what it
// needs, says it is ready and waits; only when all are ready do they start, so that a slow start
// of one (a loaded machine) cannot let another finish alone. A worker reports what it did as
// lines on its standard output, which the test reads back with workerLines.
//
//   TEST(ThingWorker, MakeThings) {
//     if (!testsupport::isWorker()) GTEST_SKIP() << "run by ThingTest.TwoAtOnce";
//     ... open testsupport::workerSetting("db") ...
//     testsupport::workerReadyWaitForGo();
//     ... std::printf("made %d\n", id); ...
//   }
//   TEST_F(ThingTest, TwoAtOnce) {
//     const auto runs = testsupport::runWorkers("ThingWorker.MakeThings", {"A", "B"}, {{"db", location}});
//     for (const auto& run : runs) ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
//   }
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct WorkerRun {
  std::string name;
  int exitCode = -1;  // -1 when the copy did not start or did not end in time
  QString output;     // standard output and error, merged
};

// Starts one copy per name, waits until every copy is ready, lets them go together and waits for
// all to end (at most four minutes each). The runs come back in the order of the names.
std::vector<WorkerRun> runWorkers(const std::string& workerTest, const std::vector<std::string>& names,
                                  const std::map<QString, QString>& settings = {});

// The lines of a run's output whose first word is word, each split into its words.
std::vector<QStringList> workerLines(const WorkerRun& run, const QString& word);

// Of workers that each try one save of the same thing and print "saved 1" or "saved 0": how many
// saved. Each must have ended well and printed one such line; one that saved showed no box, one
// that did not showed a box whose caption and text ("caption|text") start with refusal. A run
// that breaks this is a test failure.
int countOneSaveEach(const std::vector<WorkerRun>& runs, const QString& refusal);

// In a worker: whether this process was started by runWorkers (a worker test skips otherwise).
bool isWorker();
// In a worker: its name, and a setting the test handed it (empty when not handed).
std::string workerName();
QString workerSetting(const QString& key);
// In a worker: says it is ready and waits (at most a minute) until all may start.
void workerReadyWaitForGo();
// In a worker: a folder all the copies of one run share, for signals of their own.
QString workerSignalFolder();

}  // namespace testsupport
