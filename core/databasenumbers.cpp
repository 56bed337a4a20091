#include "core/databasenumbers.h"

#include <climits>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/recordeditor.h"
#include "core/remoteoptions.h"

namespace {

// One numbered kind: its table and columns, its organisation minimum (none for transactions,
// services and contacts) and whether the options are reloaded before each allocation.
struct NumberKind {
  const char* table;
  const char* numberColumn;
  const char* idColumn;
  const char* maxAlias;
  int remoteOptions_t::*minimum;
  bool reloadOptions;
};

// The kind's name in messages.
const char* nounOf(recordNumberKind_t kind) {
  switch (kind) {
    case recordNumberKind_t::Item: return "item";
    case recordNumberKind_t::Batch: return "batch";
    case recordNumberKind_t::Invoice: return "invoice";
    case recordNumberKind_t::Transaction: return "transaction";
    case recordNumberKind_t::Service: return "service";
    case recordNumberKind_t::Contact: return "contact";
  }
  return "record";
}

const NumberKind itemKind{"items", "ItemNumber", "ItemId", "MaxItemNumber", &remoteOptions_t::LowestItemNumber, true};
const NumberKind batchKind{"batches", "BatchNumber", "BatchId", "MaxBatchNumber", &remoteOptions_t::LowestBatchNumber, true};
const NumberKind invoiceKind{"invoices", "InvoiceNumber", "InvoiceId", "MaxInvoiceNumber",
                             &remoteOptions_t::LowestInvoiceNumber, true};
const NumberKind transactionKind{"transactions", "TransNumber", "TransId", "MaxTransNumber", nullptr, true};
const NumberKind serviceKind{"services", "ServiceNumber", "ServiceId", "MaxServiceNumber", nullptr, false};
const NumberKind contactKind{"contacts", "ContactNumber", "ContactId", "MaxContactNumber", nullptr, false};

// Deepest level of a repair chain: levels 0 to this one may each renumber one row.
constexpr int maxRepairDepth = 512;

const NumberKind& kindOf(recordNumberKind_t kind) {
  switch (kind) {
    case recordNumberKind_t::Item: return itemKind;
    case recordNumberKind_t::Batch: return batchKind;
    case recordNumberKind_t::Invoice: return invoiceKind;
    case recordNumberKind_t::Transaction: return transactionKind;
    case recordNumberKind_t::Service: return serviceKind;
    case recordNumberKind_t::Contact: return contactKind;
  }
  return itemKind;
}

// The options are current for the rest of the transaction they were read in: the allocations of
// one save (an invoice and its payment) read them once.
bool reloadOptionsFor(const TDataModule_SQLServer& module) {
  static uint64_t loadedIn = 0;
  const uint64_t transaction = module.openTransactionSerial();
  if (transaction != 0 && loadedIn == transaction) return true;
  loadedIn = 0;
  if (!loadServerOptions()) return false;
  loadedIn = transaction;
  return true;
}

int nextNumber(const NumberKind& kind) {
  if (DataModule_SQLServer == nullptr) return -1;
  if (kind.reloadOptions && !reloadOptionsFor(*DataModule_SQLServer)) return -1;  // the minimum must be current
  int highest = 0;
  try {
    DataSet ds;
    const std::string sql = std::string("SELECT max(") + kind.numberColumn + ") as " + kind.maxAlias +
                            " from " + kind.table;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) return -1;
    if (!ds.eof()) {
      const Field f = ds.fieldByName(kind.maxAlias);
      if (!f.isNull()) highest = f.asInteger();
    }
    ds.close();
  } catch (const DatabaseError&) {
    return -1;
  }
  if (highest == INT_MAX) return -1;  // no 32-bit number is left above it
  int next = highest + 1;
  if (kind.minimum != nullptr && next < remoteOptions.*kind.minimum) next = remoteOptions.*kind.minimum;
  return next;
}

// The ids of the rows holding number, newest (highest id) first; false when the read fails. The
// number is bound, so that the statement is prepared once for every allocation.
bool rowsHolding(const NumberKind& kind, int number, int& newestId, int& count) {
  try {
    DataSet ds;
    const std::string sql = std::string("select ") + kind.idColumn + ", " + kind.numberColumn + " from " +
                            kind.table + " where " + kind.numberColumn + "=? order by " + kind.idColumn + " desc";
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql, db::Values{number})) return false;
    count = ds.recordCount();
    newestId = ds.eof() ? -1 : ds.fieldByName(kind.idColumn).asInteger();
    ds.close();
    return true;
  } catch (const DatabaseError&) {
    return false;
  }
}

// Moves the newest row holding number to a fresh number and tests that one again; then tests
// number again, so that every row but the oldest leaves it. Each level moves at most one row.
int repair(const NumberKind& kind, int number, int depth) {
  if (depth > maxRepairDepth) return number;
  if (DataModule_SQLServer == nullptr) return -1;
  int newestId = -1;
  int count = 0;
  if (!rowsHolding(kind, number, newestId, count)) return -1;
  if (count <= 1) return number;

  const int fresh = nextNumber(kind);
  if (fresh < 0) return -1;
  DataModule_SQLServer->RunExecQuery(
      std::string("update ") + kind.table + " set " + kind.numberColumn + "=? where " + kind.idColumn + "=?",
      db::Values{fresh, newestId});
  const int moved = repair(kind, fresh, depth + 1);
  if (moved < 0) return -1;
  if (count > 2 && repair(kind, number, depth + 1) < 0) return -1;
  return moved;
}

}  // namespace

int getNextItemNumber() { return nextNumber(itemKind); }
int getNextBatchNumber() { return nextNumber(batchKind); }
int getNextInvoiceNumber() { return nextNumber(invoiceKind); }
int getNextTransactionNumber() { return nextNumber(transactionKind); }
int getNextServiceNumber() { return nextNumber(serviceKind); }
int getNextContactNumber() { return nextNumber(contactKind); }

int fixDuplicateItemNumber(int number, int depth) { return repair(itemKind, number, depth); }
int fixDuplicateBatchNumber(int number, int depth) { return repair(batchKind, number, depth); }
int fixDuplicateInvoiceNumber(int number, int depth) { return repair(invoiceKind, number, depth); }
int fixDuplicateTransactionNumber(int number, int depth) { return repair(transactionKind, number, depth); }
int fixDuplicateServiceNumber(int number, int depth) { return repair(serviceKind, number, depth); }
int fixDuplicateContactNumber(int number, int depth) { return repair(contactKind, number, depth); }

int insertWithNextNumber(recordNumberKind_t kind, const std::function<void(int number)>& insertRow) {
  if (!mainDatabaseIsOpen()) return -1;
  const NumberKind& k = kindOf(kind);
  // One write transaction from the read of the highest number to the repair: a second
  // workstation waits for it, so it never reads the same highest number.
  TransactionGuard guard(*DataModule_SQLServer);
  const int number = nextNumber(k);
  if (number < 0) return -1;
  insertRow(number);
  const int repaired = repair(k, number, 0);
  if (repaired < 0) return -1;
  guard.commit();
  return repaired;
}

postedRecord_t postWithNextNumber(recordNumberKind_t kind, RecordEditor& row) {
  const NumberKind& k = kindOf(kind);
  int64_t id = -1;
  const int number = insertWithNextNumber(kind, [&](int n) {
    row.setValue(k.numberColumn, n);
    id = row.post();
  });
  if (number == -1 || id == -1)
    throw DatabaseError(std::string("The next ") + nounOf(kind) + " number could not be read");
  const std::string sql = std::string("select ") + k.numberColumn + " from " + k.table + " where " + k.idColumn + "=?";
  const int held = static_cast<int>(mainDatabase().selectInteger(sql, {id}).value_or(number));
  return {static_cast<int>(id), held};
}
