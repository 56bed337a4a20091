// Creating 1,000 items one at a time through createItemFromType, as bulk creation for a drop
// does, in two databases made by the creation code that already hold 1,000 and 100,000 items.
// Prints the time per item in each; it must not grow with the table. The creations alternate
// between the two databases in rounds of 50, so that other load on the machine weighs on both
// alike. Then the cost of durable commits: the same creations in the small database with the
// log synced at every commit (synchronous FULL, as the program opens SQLite files) against
// synced only at checkpoints (NORMAL), alternating in rounds too.
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "invoices/vathelpers.h"
#include "items/items.h"

namespace {

constexpr int kCreations = 1000;
constexpr int kRound = 50;

double threadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// A database holding `existing` items, numbered from 1, every one of the general type.
struct Stock {
  int existing = 0;
  std::unique_ptr<bench::Database> database;
  TDataModule_SQLServer* module = nullptr;
  double wallMicroseconds = 0;
  double cpuMicroseconds = 0;

  Stock(int count) : existing(count) {
    database = bench::Database::sqlite("items-" + std::to_string(count) + ".db", false);
    module = &database->module();
    // Checkpointed afterwards, as a database in use is, so that the creations do not pay for
    // the bulk load's log.
    module->session()->engine().runScript(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(count) +
        ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) "
        "SELECT x, 'Stock item', 1, 1, 1 FROM n; PRAGMA wal_checkpoint(TRUNCATE)");
  }

  // The commits' syncing on this database's connection: "FULL" or "NORMAL".
  void setSynchronous(const char* mode) {
    module->session()->engine().runScript(std::string("PRAGMA synchronous = ") + mode);
  }

  // Makes this the program's database and creates n items in it, timed.
  void create(int n, bool timed) {
    DataModule_SQLServer = module;
    if (!loadServerOptions()) {
      std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
      std::exit(1);
    }
    vatHelpers::getDefaultVatCodeId();
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMicroseconds();
    for (int i = 0; i < n; ++i) {
      if (createItemFromType(false, 1, "", 1, -1, -1, true) < 0) {
        std::fprintf(stderr, "a creation failed\n");
        std::exit(1);
      }
    }
    if (timed) {
      wallMicroseconds += static_cast<double>(timer.nsecsElapsed()) / 1000.0;
      cpuMicroseconds += threadCpuMicroseconds() - cpuStart;
    }
    DataModule_SQLServer = nullptr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  databaseConnection_t profile;
  profile.locationId = 1;  // the reference database's one site
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;

  Stock small(1000);
  Stock large(100000);
  // Warming up the code paths and caches, not counted.
  small.create(kRound, false);
  large.create(kRound, false);
  for (int done = 0; done < kCreations; done += kRound) {
    small.create(kRound, true);
    large.create(kRound, true);
  }
  std::printf("%d item creations, one at a time (elapsed / processor time):\n", kCreations);
  for (const Stock* s : {&small, &large})
    std::printf("  with %7d items already held: %8.1f / %8.1f us per item\n", s->existing,
                s->wallMicroseconds / kCreations, s->cpuMicroseconds / kCreations);
  std::printf("  ratio: %.2f / %.2f\n", large.wallMicroseconds / small.wallMicroseconds,
              large.cpuMicroseconds / small.cpuMicroseconds);

  // Durable commits: the same database timed under each mode, in alternating rounds.
  struct Mode {
    const char* name;
    double wall = 0, cpu = 0;
  } modes[] = {{"NORMAL (before)"}, {"FULL (now)"}};
  for (int done = 0; done < kCreations; done += kRound) {
    for (Mode& mode : modes) {
      small.setSynchronous(mode.name[0] == 'N' ? "NORMAL" : "FULL");
      small.wallMicroseconds = small.cpuMicroseconds = 0;
      small.create(kRound, true);
      mode.wall += small.wallMicroseconds;
      mode.cpu += small.cpuMicroseconds;
    }
  }
  small.setSynchronous("FULL");
  std::printf("the cost of syncing every commit (1,000 items held, WAL):\n");
  for (const Mode& mode : modes)
    std::printf("  synchronous %-16s %8.1f / %8.1f us per item\n", mode.name, mode.wall / kCreations,
                mode.cpu / kCreations);
  std::printf("  ratio: %.2f\n", modes[1].wall / modes[0].wall);
  return 0;
}
