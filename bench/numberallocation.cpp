// Eight connections (eight processes, as eight workstations) allocating and inserting 10,000 item
// numbers in all through insertWithNextNumber, on a SQLite file and on PostgreSQL: the numbers
// per second and the duplicates handed out (must be 0). PostgreSQL is the cluster the tests
// name (QUENLOW_TEST_PGHOST, QUENLOW_TEST_PGPORT, QUENLOW_TEST_PGLOGIN, QUENLOW_TEST_PGPASSWORD);
// without it only SQLite is measured, and the program says so.
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "database/databasecreation.h"

namespace {

constexpr int kWorkers = 8;
constexpr int kNumbers = 10000;

// One worker: opens the database, waits for the go file, then allocates and inserts its share,
// printing every number it was handed.
int worker(const std::string& server, const std::string& instance, const std::string& database, int count,
           const QString& go) {
  TDataModule_SQLServer module;
  try {
    bench::openModule(module, server, instance, database, false);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(go) && waited.elapsed() < 60000) QThread::msleep(1);
  for (int i = 0; i < count; ++i) {
    const int number = insertWithNextNumber(recordNumberKind_t::Item, [](int n) {
      DataModule_SQLServer->RunExecQuery("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, "
                                         "fkLocationId) values (" + std::to_string(n) + ", 'bench', 1, 1, 1)");
    });
    if (number <= 0) {
      std::fprintf(stderr, "allocation failed\n");
      return 1;
    }
    std::printf("%d\n", number);
  }
  std::fflush(stdout);
  module.closeDatabase();
  DataModule_SQLServer = nullptr;
  return 0;
}

// Runs the eight workers on one database; prints the figures; false when a worker failed.
bool measure(const char* engine, const std::string& server, const std::string& instance, const std::string& database) {
  QTemporaryDir signalDir;
  const QString go = signalDir.filePath("go");
  std::vector<std::unique_ptr<QProcess>> workers;
  for (int i = 0; i < kWorkers; ++i) {
    auto& w = workers.emplace_back(std::make_unique<QProcess>());
    w->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    w->start(QCoreApplication::applicationFilePath(),
             {"--worker", QString::fromStdString(server), QString::fromStdString(instance),
              QString::fromStdString(database), QString::number(kNumbers / kWorkers), go});
  }
  for (auto& w : workers) {
    QElapsedTimer waited;
    waited.start();
    while (!w->canReadLine() && w->state() != QProcess::NotRunning && waited.elapsed() < 60000) w->waitForReadyRead(50);
    if (w->readLine().trimmed() != "ready") {
      std::fprintf(stderr, "%s: a worker did not open the database\n", engine);
      return false;
    }
  }
  QElapsedTimer timer;
  QFile(go).open(QIODevice::WriteOnly);
  timer.start();
  std::multiset<int> handed;
  for (auto& w : workers) {
    w->waitForFinished(600000);
    if (w->exitCode() != 0) {
      std::fprintf(stderr, "%s: a worker failed\n", engine);
      return false;
    }
  }
  const double seconds = static_cast<double>(timer.elapsed()) / 1000.0;
  for (auto& w : workers)
    for (const QByteArray& line : w->readAll().split('\n'))
      if (!line.trimmed().isEmpty()) handed.insert(line.trimmed().toInt());
  const std::set<int> distinct(handed.begin(), handed.end());
  std::printf("%-10s %d connections, %zu numbers in %.2f s: %.0f numbers per second, %zu duplicates\n", engine,
              kWorkers, handed.size(), seconds, static_cast<double>(handed.size()) / seconds,
              handed.size() - distinct.size());
  return handed.size() == static_cast<size_t>(kNumbers) && distinct.size() == handed.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--worker") {
    // A worker keeps the home its parent made, where the login is saved.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Quenlow 5");
    const QStringList args = QCoreApplication::arguments();
    return worker(args[2].toStdString(), args[3].toStdString(), args[4].toStdString(), args[5].toInt(), args[6]);
  }
  // The workers' settings and logins in a folder of their own, never the user's.
  const bench::Application app(argc, argv);
  bool ok = true;
  try {
    const std::string file = app.file("numbers.db");
    db::createMainDatabase(file);
    ok = measure("SQLite", "localhost", "SQLITE", file) && ok;
    if (const auto t = bench::clusterTarget("bench_numbers")) {
      db::dropServerDatabase(*t);
      db::createMainDatabase(*t);
      ok = measure("PostgreSQL", t->host, t->instance(), t->name) && ok;
      db::dropServerDatabase(*t);
    } else {
      bench::sayNoCluster();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return ok ? 0 : 1;
}
