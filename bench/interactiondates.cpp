// The Update Contact Interaction Dates tool over a database made by the creation code in a
// temporary folder (removed at the end): 100,000 contacts with one address each, and 100,000 rows
// each of drops, invoices (one in five to a second contact's address), payment transactions,
// supplied items, credit transactions and documents. The first run finds every contact's stored
// date out of date and writes all of them; the second finds nothing to write. Prints the elapsed
// time of each run and of each of its nine steps, against the seven reads of the run done raw
// through the sqlite3 C API (best of three); aim: the whole run within five times the raw reads.
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "contacts/interactiondates.h"
#include "core/remoteoptions.h"

namespace {

constexpr int kRows = 100000;

const char* const kReads[] = {
    "SELECT addresses.AddressId, addresses.fkContactId, addresses.AddressAddedDate, contacts.LastInteractionDate, "
    "contacts.LastInteractionType FROM (addresses LEFT JOIN contacts on contacts.ContactId=addresses.fkContactId)",
    "SELECT fkDropAddressId, DropDate FROM drops",
    "SELECT fkInvoiceAddressId, fkCustomerAddressId, InvoiceDate FROM invoices",
    "SELECT fkAddressId, TransDate FROM transactions",
    "SELECT fkSupplieraddressId, DateAdded FROM items",
    "SELECT fkContactId, TransactionDate FROM CreditTransactions",
    "SELECT ContactId, DateAdded FROM Attachments WHERE ContactId<>-1",
};

using bench::numbers;

// A date-time spread over some four years, by x.
std::string dateOf(const std::string& x, int salt) {
  return "datetime('2021-01-01 08:00:00', '+' || ((" + x + " * " + std::to_string(salt) +
         ") % 1460) || ' days', '+' || ((" + x + " * 37) % 600) || ' minutes')";
}

// The seven reads through the sqlite3 C API: every row stepped, its ids and dates fetched.
double rawReads(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  QElapsedTimer clock;
  clock.start();
  long long sum = 0;
  for (const char* sql : kReads) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      const std::string error = sqlite3_errmsg(db);
      sqlite3_close(db);
      throw std::runtime_error("a raw read failed: " + error);
    }
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT)
          sum += sqlite3_column_bytes(st, c) + sqlite3_column_text(st, c)[0];
        else
          sum += sqlite3_column_int64(st, c);
      }
    sqlite3_finalize(st);
  }
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  sqlite3_close(db);
  if (sum == 0) std::printf(" ");
  return ms;
}

// The run's writes raw through the sqlite3 C API: every contact's date and type written again
// (one day on), one prepared statement, one transaction, as step 9 writes them. The schema's
// checks of the written date run as they do for the tool.
double rawWrites(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", nullptr, nullptr, nullptr);
  std::vector<std::pair<int, std::string>> rows;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT ContactId, datetime(LastInteractionDate, '+1 day') FROM contacts WHERE ContactId > 1",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW)
    rows.emplace_back(sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
  sqlite3_finalize(st);
  QElapsedTimer clock;
  clock.start();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_prepare_v2(db, "UPDATE contacts SET LastInteractionDate=?, LastInteractionType=? WHERE ContactId=?", -1, &st,
                     nullptr);
  for (const auto& [id, date] : rows) {
    sqlite3_bind_text(st, 1, date.data(), static_cast<int>(date.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 2, 1 + id % 7);
    sqlite3_bind_int(st, 3, id);
    if (sqlite3_step(st) != SQLITE_DONE) {
      const std::string error = sqlite3_errmsg(db);
      sqlite3_finalize(st);
      sqlite3_close(db);
      throw std::runtime_error("a raw write failed: " + error);
    }
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  sqlite3_close(db);
  return ms;
}

void printRun(const char* what, double total, const TForm_UpdateContactInteractionDates& tool) {
  std::printf("  %s: %8.1f ms, %d contacts written\n", what, total, tool.getUpdatedContactCount());
  const std::vector<double>& steps = tool.getStepMilliseconds();
  for (size_t i = 0; i < steps.size(); ++i) std::printf("      step %zu/9: %8.1f ms\n", i + 1, steps[i]);
}

// The benchmark, in a database of its own.
int runBenchmark() {
  // The 150 MB database goes with its folder whatever happens.
  const auto database = bench::Database::sqlite("interactiondates.db", false);
  const std::string& path = database->path();
  resetSystemPlaceholderIds();
  // Contact x + 1 and address x + 1 (row 1 of each is the placeholder).
  const std::string rows = numbers(kRows);
  database->run(
      rows + "INSERT INTO contacts (ContactId, ContactNumber, LastInteractionDate, LastInteractionType) SELECT x + 1, x, " +
      dateOf("x", 5) + ", 1 + x % 7 FROM n;" + rows +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, AddressAddedDate) SELECT x + 1, x + 1, 1, "
      "'Surname ' || x, " + dateOf("x", 3) + " FROM n;" + rows +
      "INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) SELECT " + dateOf("x", 7) +
      ", 1, 1, ((x * 7) % 100000) + 2 FROM n;" + rows +
      "INSERT INTO invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
      "fkInvoiceStatusId) SELECT x + 1000, " + dateOf("x", 11) +
      ", ((x * 3) % 100000) + 2, CASE WHEN x % 5 = 0 THEN ((x * 13) % 100000) + 2 ELSE ((x * 3) % 100000) + 2 END, "
      "1, 1 FROM n;" + rows +
      "INSERT INTO transactions (TransNumber, TransDate, fkAddressId, fkLocationId) SELECT x + 1000, " +
      dateOf("x", 13) + ", ((x * 11) % 100000) + 2, 1 FROM n;" + rows +
      "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
      "DateAdded) SELECT x + 1000, 'Donated item ' || x, 1, 1, 1, ((x * 17) % 100000) + 2, " + dateOf("x", 17) +
      " FROM n;" + rows +
      "INSERT INTO CreditTransactions (fkContactId, TransactionDate, InAmount) SELECT ((x * 19) % 100000) + 2, " +
      dateOf("x", 19) + ", 1 FROM n;" + rows +
      "INSERT INTO attachments (ContactId, DateAdded, AttachmentDescription) SELECT ((x * 23) % 100000) + 2, " +
      dateOf("x", 23) + ", 'Letter' FROM n");
  database->settle();

  std::vector<double> raw;
  for (int i = 0; i < 3; ++i) raw.push_back(rawReads(path));
  const double rawBest = *std::min_element(raw.begin(), raw.end());

  std::printf("Update Contact Interaction Dates: 100,000 contacts and addresses, 100,000 drops, invoices,\n"
              "payment transactions, items, credit transactions and documents (elapsed time):\n");
  double totals[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    TForm_UpdateContactInteractionDates tool;
    tool.initialise();
    QElapsedTimer clock;
    clock.start();
    tool.Button_StartClick();
    totals[run] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (!tool.wasRun()) {
      std::fprintf(stderr, "the run did not finish\n");
      return 1;
    }
    printRun(run == 0 ? "first run (every contact written)" : "second run (nothing to write)", totals[run], tool);
  }
  std::printf("  the seven reads raw through sqlite3:  %8.1f ms (best of 3)\n", rawBest);
  std::printf("  ratio of the whole run to the raw reads: %.1f and %.1f (aim: at most 5 for the second run; the"
              " first writes too, and is held to the reads and writes below)\n",
              totals[0] / rawBest, totals[1] / rawBest);
  // The first run writes every contact, which no read does: its own yardstick adds the writes.
  const double writes = rawWrites(path);
  std::printf("  the 100,000 writes raw through sqlite3:  %8.1f ms (the schema's date checks included)\n", writes);
  std::printf("  the writing run against the raw reads and writes: %.1f (aim: at most 5)\n",
              totals[0] / (rawBest + writes));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  try {
    return runBenchmark();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the benchmark failed: %s\n", e.what());
    return 1;
  }
}
