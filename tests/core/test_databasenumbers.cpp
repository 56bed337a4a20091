// Record numbers on a real database made by the creation code: allocation with and without the
// organisation minimum, the duplicate repair, and two processes allocating on one file.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "core/remoteoptions.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "support/programstate.h"
#include "support/workers.h"

namespace {

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

int queryInt(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.eof() ? -1 : ds.field(0).asInteger();
}

struct Kind {
  const char* name;
  recordNumberKind_t kind;
  int (*next)();
  int (*fix)(int, int);
  const char* table;
  const char* numberColumn;
  const char* idColumn;
  const char* index;          // the unique index on the number
  const char* minimumOption;  // nullptr: no minimum
  const char* otherColumns;   // the columns a row needs beside its number
  const char* otherValues;
};

const Kind kinds[] = {
    {"item", recordNumberKind_t::Item, getNextItemNumber, fixDuplicateItemNumber, "items", "ItemNumber", "ItemId",
     "IX_items_ItemNumber", "LowestItemNumber", ", fkItemTypeId, fkItemStatusId, fkLocationId", ", 1, 1, 1"},
    {"batch", recordNumberKind_t::Batch, getNextBatchNumber, fixDuplicateBatchNumber, "batches", "BatchNumber",
     "BatchId", "IX_batches_BatchNumber", "LowestBatchNumber", "", ""},
    {"invoice", recordNumberKind_t::Invoice, getNextInvoiceNumber, fixDuplicateInvoiceNumber, "invoices",
     "InvoiceNumber", "InvoiceId", "IX_invoices_InvoiceNumber", "LowestInvoiceNumber", ", fkLocationId, fkInvoiceStatusId", ", 1, 1"},
    {"transaction", recordNumberKind_t::Transaction, getNextTransactionNumber, fixDuplicateTransactionNumber,
     "transactions", "TransNumber", "TransId", "IX_transactions_TransNumber", nullptr, ", fkLocationId", ", 1"},
    {"service", recordNumberKind_t::Service, getNextServiceNumber, fixDuplicateServiceNumber, "services",
     "ServiceNumber", "ServiceId", "IX_services_ServiceNumber", nullptr, ", fkServiceCategoryId", ", 1"},
    {"contact", recordNumberKind_t::Contact, getNextContactNumber, fixDuplicateContactNumber, "contacts",
     "ContactNumber", "ContactId", "IX_contacts_ContactNumber", nullptr, "", ""},
};

// Inserts one row of the kind with that number (and that id when given); returns its id.
int insertRow(const Kind& k, int number, int id = 0) {
  const std::string idColumn = id > 0 ? std::string(k.idColumn) + ", " : "";
  const std::string idValue = id > 0 ? std::to_string(id) + ", " : "";
  exec("insert into " + std::string(k.table) + " (" + idColumn + k.numberColumn + k.otherColumns + ") values (" +
       idValue + std::to_string(number) + k.otherValues + ")");
  return static_cast<int>(DataModule_SQLServer->lastInsertId());
}

int numberOf(const Kind& k, int id) {
  return queryInt(std::string("select ") + k.numberColumn + " from " + k.table + " where " + k.idColumn + "=" +
                  std::to_string(id));
}

int rowsHolding(const Kind& k, int number) {
  return queryInt(std::string("select count(*) from ") + k.table + " where " + k.numberColumn + "=" +
                  std::to_string(number));
}

class DatabaseNumbersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("insert into ServiceCategories (ServiceCategoryName) values ('Repairs')");
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  }
  testsupport::TestDatabase db;
};

TEST_F(DatabaseNumbersTest, NextNumberIsHighestPlusOneRaisedToTheMinimum) {
  // A new database holds only the placeholder rows (number 0): every kind starts at 1, and a
  // minimum of 0 or 1 changes nothing.
  exec("update options set LowestItemNumber=0, LowestBatchNumber=1, LowestInvoiceNumber=0");
  for (const Kind& k : kinds) EXPECT_EQ(k.next(), 1) << k.name;

  // The minimum is read afresh from the database by every allocation that has one.
  exec("update options set LowestItemNumber=1000, LowestBatchNumber=1000, LowestInvoiceNumber=1000");
  for (const Kind& k : kinds) EXPECT_EQ(k.next(), k.minimumOption ? 1000 : 1) << k.name;

  for (const Kind& k : kinds) {
    insertRow(k, 1500);
    insertRow(k, 12);
  }
  for (const Kind& k : kinds) EXPECT_EQ(k.next(), 1501) << k.name;
  exec("update options set LowestItemNumber=2000, LowestBatchNumber=2000, LowestInvoiceNumber=2000");
  for (const Kind& k : kinds) EXPECT_EQ(k.next(), k.minimumOption ? 2000 : 1501) << k.name;
}

TEST_F(DatabaseNumbersTest, ItemBatchInvoiceAndTransactionAllocationsReloadTheOptions) {
  const struct {
    const Kind& kind;
    bool reloads;
  } cases[] = {{kinds[0], true},  {kinds[1], true},  {kinds[2], true},
               {kinds[3], true},  {kinds[4], false}, {kinds[5], false}};
  for (const auto& c : cases) {
    remoteOptions.InvoiceCompanyName = "not loaded";
    c.kind.next();
    EXPECT_EQ(remoteOptions.InvoiceCompanyName != "not loaded", c.reloads) << c.kind.name;
  }
}

// A save that allocates several numbers in one transaction (an invoice and its payment) reads
// the options at its first allocation only; the next transaction, or an allocation outside one,
// reads them again.
TEST_F(DatabaseNumbersTest, OneTransactionReadsTheOptionsAtItsFirstAllocationOnly) {
  auto allocationReloads = [](const Kind& k) {
    remoteOptions.InvoiceCompanyName = "not loaded";
    k.next();
    return remoteOptions.InvoiceCompanyName != "not loaded";
  };
  for (bool commit : {true, false}) {
    exec("update options set LowestInvoiceNumber=0");
    DataModule_SQLServer->beginTransaction();
    EXPECT_TRUE(allocationReloads(kinds[2])) << "the first allocation of the transaction";
    DataModule_SQLServer->beginTransaction();  // a savepoint within it
    EXPECT_FALSE(allocationReloads(kinds[3]));
    DataModule_SQLServer->commitTransaction();
    EXPECT_FALSE(allocationReloads(kinds[0]));
    // The minimum read at the first allocation still holds within the transaction.
    exec("update options set LowestInvoiceNumber=7000");
    EXPECT_LT(getNextInvoiceNumber(), 7000);
    if (commit) DataModule_SQLServer->commitTransaction();
    else DataModule_SQLServer->rollbackTransaction();
    EXPECT_TRUE(allocationReloads(kinds[3])) << "outside a transaction";
    EXPECT_TRUE(allocationReloads(kinds[3])) << "outside a transaction, again";
    DataModule_SQLServer->beginTransaction();
    EXPECT_TRUE(allocationReloads(kinds[1])) << "the next transaction";
    DataModule_SQLServer->rollbackTransaction();
  }
  exec("update options set LowestInvoiceNumber=7000");
  EXPECT_EQ(getNextInvoiceNumber(), 7000);
}

TEST_F(DatabaseNumbersTest, RepairMovesTheNewerOfTwoRowsAndLeavesAUniqueNumberAlone) {
  for (const Kind& k : kinds) {
    db.dropIndex(k.index);
    const int alone = insertRow(k, 40);
    EXPECT_EQ(k.fix(40, 0), 40) << k.name;
    EXPECT_EQ(numberOf(k, alone), 40) << k.name;

    insertRow(k, 5, 7);
    insertRow(k, 5, 9);
    const int moved = k.fix(5, 0);
    EXPECT_EQ(moved, 41) << k.name;
    EXPECT_EQ(numberOf(k, 9), 41) << k.name;
    EXPECT_EQ(numberOf(k, 7), 5) << k.name;
  }
}

TEST_F(DatabaseNumbersTest, RepairLeavesOnlyTheOldestOfThreeRowsOnTheNumber) {
  const Kind& k = kinds[0];
  db.dropIndex(k.index);
  exec("update options set LowestItemNumber=0");
  const int oldest = insertRow(k, 50);
  const int middle = insertRow(k, 50);
  const int newest = insertRow(k, 50);
  const int result = k.fix(50, 0);

  EXPECT_EQ(numberOf(k, oldest), 50);
  EXPECT_EQ(numberOf(k, newest), result);  // the caller's row, the newest, is followed
  const std::set<int> numbers{numberOf(k, oldest), numberOf(k, middle), numberOf(k, newest)};
  EXPECT_EQ(numbers.size(), 3u);
  for (int n : numbers) EXPECT_EQ(rowsHolding(k, n), 1) << n;
}

TEST_F(DatabaseNumbersTest, RepairStopsAtTheDepthBound) {
  const Kind& k = kinds[1];
  db.dropIndex(k.index);
  insertRow(k, 60);
  insertRow(k, 60);
  insertRow(k, 60);

  // The last level moves one row, and nothing below it runs.
  const int result = k.fix(60, 512);
  EXPECT_NE(result, 60);
  EXPECT_EQ(rowsHolding(k, 60), 2);
  EXPECT_EQ(rowsHolding(k, result), 1);

  // Beyond the bound nothing is read: even a closed database shows no box.
  DataModule_SQLServer->closeDatabase();
  EXPECT_EQ(k.fix(60, 513), 60);
}

TEST_F(DatabaseNumbersTest, AFailedReadGivesMinusOneAndWritesNothing) {
  const Kind& k = kinds[2];
  db.dropIndex(k.index);
  insertRow(k, 70);
  insertRow(k, 70);
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;
  for (const Kind& kind : kinds) EXPECT_EQ(kind.next(), -1) << kind.name;
  EXPECT_EQ(k.fix(70, 0), -1);
  bool inserted = false;
  EXPECT_EQ(insertWithNextNumber(k.kind, [&](int) { inserted = true; }), -1);
  EXPECT_FALSE(inserted);
  EXPECT_TRUE(boxes.sawText("RunSelectQuery: Database is not open"));
}

TEST_F(DatabaseNumbersTest, InsertWithNextNumberCommitsOrLeavesNothing) {
  const Kind& k = kinds[5];
  int id = 0;
  const int number = insertWithNextNumber(k.kind, [&](int n) { id = insertRow(k, n); });
  EXPECT_EQ(number, 1);
  EXPECT_EQ(numberOf(k, id), 1);

  EXPECT_THROW(insertWithNextNumber(k.kind,
                                    [&](int n) {
                                      insertRow(k, n);
                                      throw std::runtime_error("the caller's insert failed");
                                    }),
               std::runtime_error);
  EXPECT_EQ(rowsHolding(k, 2), 0);
  EXPECT_EQ(k.next(), 2);
}

// Two workstations on one database file: each process allocates and inserts its share of
// items, one row at a time, while the other does the same, and reports every number it was
// handed with the id of its row.
constexpr int rowsPerWorker = 200;
// The workers run free within a round and wait for each other at its end, so that every
// round's numbers hold rows of both: the two alternate by construction, however loaded the
// machine.
constexpr int rowsPerRound = 10;

// Marks the end of a round for one worker in the folder the workers share, and waits for the other's.
void endRound(const std::string& name, int round) {
  const QDir dir(testsupport::workerSignalFolder());
  const std::string other = name == "A" ? "B" : "A";
  QFile(dir.filePath(QString::fromStdString("round-" + name + "-" + std::to_string(round)))).open(QIODevice::WriteOnly);
  const QString theirs = dir.filePath(QString::fromStdString("round-" + other + "-" + std::to_string(round)));
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(theirs) && waited.elapsed() < 60000) QThread::msleep(1);
}

TEST(DatabaseNumbersWorker, AllocateItems) {
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by DatabaseNumbersTest.TwoProcessesAreNeverHandedTheSameNumber";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  const std::string name = testsupport::workerName();
  testsupport::workerReadyWaitForGo();
  // With a row count handed, that many rows as fast as it can; without, rounds with the other.
  const QString rowsHanded = testsupport::workerSetting("rows");
  const bool inRounds = rowsHanded.isEmpty();
  const int rows = inRounds ? rowsPerWorker : rowsHanded.toInt();
  for (int i = 0; i < rows; ++i) {
    int64_t id = 0;
    const int number = insertWithNextNumber(recordNumberKind_t::Item, [&](int n) {
      if (inRounds) QThread::msleep(2);  // the caller prepares its row between taking the number and inserting
      exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (" +
           std::to_string(n) + ", '" + name + "', 1, 1, 1)");
      id = module.lastInsertId();
    });
    ASSERT_GT(number, 0);
    std::printf("handed %lld %d\n", static_cast<long long>(id), number);
    if (!inRounds) continue;
    QThread::msleep(1);  // a moment between two creations, as at a workstation
    if ((i + 1) % rowsPerRound == 0) endRound(name, i / rowsPerRound);
  }
  std::fflush(stdout);
  module.closeDatabase();
}

TEST_F(DatabaseNumbersTest, TwoProcessesAreNeverHandedTheSameNumber) {
  const auto runs = testsupport::runWorkers("DatabaseNumbersWorker.AllocateItems", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))}});
  std::map<int, int> handed;  // row id -> the number its worker was handed
  std::set<int> numbers;
  for (const auto& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QStringList& words : testsupport::workerLines(run, "handed")) {
      if (words.size() != 3) continue;
      handed[words[1].toInt()] = words[2].toInt();
      numbers.insert(words[2].toInt());
    }
  }
  EXPECT_EQ(handed.size(), static_cast<size_t>(2 * rowsPerWorker));
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * rowsPerWorker));

  // Every row still holds the number its worker was handed, and the two really ran at once:
  // each round's block of numbers holds rows of both, so the name changes at least once a round.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ItemId, ItemNumber, ItemName from items where ItemId<>1 order by ItemNumber"));
  EXPECT_EQ(ds.recordCount(), 2 * rowsPerWorker);
  int changes = 0;
  std::string previous;
  for (; !ds.eof(); ds.next()) {
    const int id = ds.fieldByName("ItemId").asInteger();
    EXPECT_EQ(ds.fieldByName("ItemNumber").asInteger(), handed[id]) << "item id " << id;
    const std::string name = ds.fieldByName("ItemName").asString();
    if (!previous.empty() && name != previous) ++changes;
    previous = name;
  }
  EXPECT_GE(changes, rowsPerWorker / rowsPerRound);
}

// Eight workstations at once, each allocating and inserting its items as fast as it can.
TEST_F(DatabaseNumbersTest, EightConnectionsAllocateTwoThousandDistinctNumbers) {
  constexpr int workerCount = 8;
  constexpr int rowsEach = 250;
  std::vector<std::string> names;
  for (int i = 0; i < workerCount; ++i) names.push_back(std::to_string(i));
  const auto runs = testsupport::runWorkers("DatabaseNumbersWorker.AllocateItems", names,
                                            {{"db", QString::fromStdString(testsupport::locationText(db.location()))},
                                             {"rows", QString::number(rowsEach)}});
  std::set<int> numbers;
  int handed = 0;
  for (const auto& run : runs) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    for (const QStringList& words : testsupport::workerLines(run, "handed")) {
      if (words.size() != 3) continue;
      ++handed;
      numbers.insert(words[2].toInt());
    }
  }
  EXPECT_EQ(handed, workerCount * rowsEach);
  EXPECT_EQ(numbers.size(), static_cast<size_t>(workerCount * rowsEach));
  EXPECT_EQ(queryInt("select count(distinct ItemNumber) from items where ItemId<>1"), workerCount * rowsEach);
  EXPECT_EQ(queryInt("select count(*) from items where ItemId<>1"), workerCount * rowsEach);
}

TEST_F(DatabaseNumbersTest, TheDatabaseRefusesADuplicateAndASaveMeetingOneWritesNothing) {
  for (const Kind& k : kinds) {
    const int id = insertRow(k, 80);
    const int other = insertRow(k, 81);
    EXPECT_THROW(insertRow(k, 80), DatabaseError) << k.name;
    EXPECT_THROW(exec(std::string("update ") + k.table + " set " + k.numberColumn + "=80 where " + k.idColumn + "=" +
                      std::to_string(other)),
                 DatabaseError)
        << k.name;
    // The placeholder row (where the table has one) holds 0, and only it.
    if (rowsHolding(k, 0) == 1) {
      EXPECT_THROW(insertRow(k, 0), DatabaseError) << k.name << ": the placeholder's number";
    }
    EXPECT_EQ(rowsHolding(k, 80), 1) << k.name;
    EXPECT_EQ(numberOf(k, id), 80) << k.name;
    EXPECT_EQ(numberOf(k, other), 81) << k.name;
  }

  // A save that writes a contact and then meets a number already taken: it fails whole, with the
  // database's error, and the contact is not written either.
  const Kind& contact = kinds[5];
  const Kind& item = kinds[0];
  const int contactsBefore = queryInt("select count(*) from contacts");
  const int itemsBefore = queryInt("select count(*) from items");
  EXPECT_THROW(insertWithNextNumber(contact.kind,
                                    [&](int n) {
                                      insertRow(contact, n);
                                      insertRow(item, 80);
                                    }),
               DatabaseError);
  EXPECT_EQ(queryInt("select count(*) from contacts"), contactsBefore);
  EXPECT_EQ(queryInt("select count(*) from items"), itemsBefore);
  EXPECT_EQ(contact.next(), 82);
}

}  // namespace
