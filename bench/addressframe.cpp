// One refresh of the address reference frame, in two databases made by the creation code: one
// with 1,000 contacts, each with one address and two credit transactions, and one with 100,000
// contacts and addresses and 200,000 credit transactions. Prints the time per refresh in each;
// it must not grow with the tables, as every query of a refresh reaches its rows through a key
// or an index. The refreshes go to addresses spread over the table and alternate between the
// two databases in rounds, so that other load on the machine weighs on both alike.
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "contacts/addresspickerframe.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"

namespace {

constexpr int kRefreshes = 2000;
constexpr int kRound = 100;

double threadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

struct Contacts {
  int count = 0;
  std::unique_ptr<bench::Database> database;
  TDataModule_SQLServer* module = nullptr;
  double wallMicroseconds = 0;
  double cpuMicroseconds = 0;
  unsigned next = 12345;

  Contacts(int n) : count(n) {
    database = bench::Database::sqlite("contacts-" + std::to_string(n) + ".db", false);
    module = &database->module();
    // Contact and address x + 1 belong together (row 1 of each is the placeholder); every
    // contact owes a little and has a credit in and a credit out.
    const std::string upTo = std::to_string(n);
    module->session()->engine().runScript(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + upTo +
        ") INSERT INTO contacts (ContactId, ContactNumber, calc_TotalOutstanding, FlagUpContact) "
        "SELECT x + 1, x, x % 3, x % 7 = 0 FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + upTo +
        ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, address, PostCode, calc_NameAndAddress) "
        "SELECT x + 1, x + 1, 1, x || ' Mill Lane', 'QX1 1AA', 'Mr Contact ' || x || ', ' || x || ' Mill Lane, "
        "Kestlebury, QX1 1AA' FROM n;"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(2 * n) +
        ") INSERT INTO CreditTransactions (fkContactId, TransactionDate, InAmount, OutAmount) "
        "SELECT (x % " + upTo + ") + 2, '2024-05-01', CASE WHEN x % 2 = 0 THEN 20 ELSE 0 END, "
        "CASE WHEN x % 2 = 1 THEN 7.5 ELSE 0 END FROM n;"
        "PRAGMA wal_checkpoint(TRUNCATE)");
  }

  void refresh(TFrame_AddressPicker& frame, int n, bool timed) {
    DataModule_SQLServer = module;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMicroseconds();
    for (int i = 0; i < n; ++i) {
      next = next * 1103515245u + 12345u;
      frame.setAddressId(static_cast<int>((next >> 8) % static_cast<unsigned>(count)) + 2);
    }
    if (timed) {
      wallMicroseconds += static_cast<double>(timer.nsecsElapsed()) / 1000.0;
      cpuMicroseconds += threadCpuMicroseconds() - cpuStart;
    }
    if (frame.getAddressId() == remoteOptions.NoAddressId) {
      std::fprintf(stderr, "an address was not found\n");
      std::exit(1);
    }
    DataModule_SQLServer = nullptr;
  }
};

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  Contacts small(1000);
  Contacts large(100000);
  TFrame_AddressPicker frame;
  // Warming up the code paths and caches, not counted.
  small.refresh(frame, kRound, false);
  large.refresh(frame, kRound, false);
  for (int done = 0; done < kRefreshes; done += kRound) {
    small.refresh(frame, kRound, true);
    large.refresh(frame, kRound, true);
  }
  std::printf("%d refreshes of the address frame (elapsed / processor time):\n", kRefreshes);
  for (const Contacts* c : {&small, &large})
    std::printf("  %6d contacts and addresses, %6d credit transactions: %8.1f / %8.1f us per refresh\n", c->count,
                2 * c->count, c->wallMicroseconds / kRefreshes, c->cpuMicroseconds / kRefreshes);
  std::printf("  ratio: %.2f / %.2f\n", large.wallMicroseconds / small.wallMicroseconds,
              large.cpuMicroseconds / small.cpuMicroseconds);
  return 0;
}
