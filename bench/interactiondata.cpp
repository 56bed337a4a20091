// The last-interaction table over a database made by the creation code: 100,000 contacts with
// 150,000 addresses, 300,000 drops, 200,000 invoices (one in five to a second contact), 100,000
// payment transactions, 200,000 supplied items, 50,000 credit tab transactions and 20,000
// documents. One run reads the seven queries of the last-interaction dates run, feeds every row
// to ContactsInteractionData (with the sort of its address index) and reads every record back;
// it is set against reading the same queries' rows through DataSet alone. Prints the processor
// time of each (best of seven runs in turns), the table's own share, and the median ratio (aim:
// at most 1.5, and a few seconds in all).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "contacts/contactsinteractiondata.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"

namespace {

constexpr int kRuns = 7;

const char* const kAddresses =
    "SELECT addresses.AddressId, addresses.fkContactId, addresses.AddressAddedDate, contacts.LastInteractionDate, "
    "contacts.LastInteractionType FROM (addresses LEFT JOIN contacts on contacts.ContactId=addresses.fkContactId)";
const char* const kDrops = "SELECT fkDropAddressId, DropDate FROM drops";
const char* const kInvoices = "SELECT fkInvoiceAddressId, fkCustomerAddressId, InvoiceDate FROM invoices";
const char* const kTransactions = "SELECT fkAddressId, TransDate FROM transactions";
const char* const kItems = "SELECT fkSupplieraddressId, DateAdded FROM items";
const char* const kCredits = "SELECT fkContactId, TransactionDate FROM CreditTransactions";
const char* const kDocuments = "SELECT ContactId, DateAdded FROM Attachments WHERE ContactId<>-1";

using bench::numbers;

// A date-time spread over some four years, by x.
std::string dateOf(const std::string& x, int salt) {
  return "datetime('2021-01-01 08:00:00', '+' || ((" + x + " * " + std::to_string(salt) +
         ") % 1460) || ' days', '+' || ((" + x + " * 37) % 600) || ' minutes')";
}

void open(DataSet& ds, const char* sql) {
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) {
    std::fprintf(stderr, "the select failed: %s\n", sql);
    std::exit(1);
  }
}

// Every row's fields of the seven queries, read through DataSet.
double readRows() {
  double sum = 0;
  auto read = [&](const char* sql, std::initializer_list<int> integers, int dateColumn) {
    DataSet ds;
    open(ds, sql);
    std::vector<Field> ints;
    for (int c : integers) ints.push_back(ds.field(c));
    const Field date = ds.field(dateColumn);
    for (; !ds.eof(); ds.next()) {
      for (const Field& f : ints) sum += f.asInteger();
      sum += date.asDateTime().value();
    }
  };
  {
    DataSet ds;
    open(ds, kAddresses);
    const Field address = ds.field(0), contact = ds.field(1), added = ds.field(2), stored = ds.field(3),
                type = ds.field(4);
    for (; !ds.eof(); ds.next())
      sum += address.asInteger() + contact.asInteger() + added.asDateTime().value() + stored.asDateTime().value() +
             type.asInteger();
  }
  read(kDrops, {0}, 1);
  read(kInvoices, {0, 1}, 2);
  read(kTransactions, {0}, 1);
  read(kItems, {0}, 1);
  read(kCredits, {0}, 1);
  read(kDocuments, {0}, 1);
  return sum;
}

struct Result {
  int count = 0;
  int changed = 0;
  double sum = 0;
};

// The whole run: the queries, the table fed and read back.
Result runTable() {
  ContactsInteractionData data;
  {
    DataSet ds;
    open(ds, kAddresses);
    const Field address = ds.fieldByName("AddressId"), contact = ds.fieldByName("fkContactId"),
                added = ds.fieldByName("AddressAddedDate"), stored = ds.fieldByName("LastInteractionDate"),
                type = ds.fieldByName("LastInteractionType");
    for (; !ds.eof(); ds.next())
      data.addAddress(address.asInteger(), contact.asInteger(), added.asDateTime(), stored.asDateTime(),
                      type.asInteger());
  }
  data.sortAddressIndex();
  auto feed = [](const char* sql, auto&& apply) {
    DataSet ds;
    open(ds, sql);
    const Field id = ds.field(0), second = ds.field(1);
    const Field date = ds.field(ds.fieldCount() - 1);
    for (; !ds.eof(); ds.next()) apply(id, second, date);
  };
  feed(kDrops, [&](const Field& a, const Field&, const Field& d) { data.addDrop(a.asInteger(), d.asDateTime()); });
  feed(kInvoices, [&](const Field& a, const Field& b, const Field& d) {
    data.addInvoice(a.asInteger(), b.asInteger(), d.asDateTime());
  });
  feed(kTransactions,
       [&](const Field& a, const Field&, const Field& d) { data.addTransaction(a.asInteger(), d.asDateTime()); });
  feed(kItems, [&](const Field& a, const Field&, const Field& d) { data.addSuppliedItem(a.asInteger(), d.asDateTime()); });
  feed(kCredits,
       [&](const Field& c, const Field&, const Field& d) { data.addCreditTransaction(c.asInteger(), d.asDateTime()); });
  feed(kDocuments, [&](const Field& c, const Field&, const Field& d) { data.addAttachment(c.asInteger(), d.asDateTime()); });
  Result r;
  r.count = data.getCount();
  for (int i = 0; i < r.count; ++i) {
    // What the tool writes: the contacts whose day or type differs from the stored one.
    if (data.getLastInteractionDate(i).date() != data.getStoredInteractionDate(i).date() ||
        data.getLastInteractionType(i) != data.getStoredInteractionType(i))
      ++r.changed;
    r.sum += data.getContactId(i) + data.getLastInteractionDate(i).value() + data.getLastInteractionType(i);
  }
  return r;
}

using bench::median;

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("interactiondata.db", false);
  TDataModule_SQLServer& module = database->module();
  resetSystemPlaceholderIds();
  // Contact x + 1 and address x + 1 (row 1 of each is the placeholder); address x + 1 belongs to
  // contact ((x - 1) mod 100,000) + 2.
  module.session()->engine().runScript(
      numbers(100000) +
      "INSERT INTO contacts (ContactId, ContactNumber, LastInteractionDate, LastInteractionType) SELECT x + 1, x, " +
      dateOf("x", 5) + ", 1 + x % 7 FROM n;" + numbers(150000) +
      "INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, AddressAddedDate) SELECT x + 1, "
      "((x - 1) % 100000) + 2, 1 + (x > 100000), 'Surname ' || x, " + dateOf("x", 3) + " FROM n;" +
      numbers(300000) +
      "INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) SELECT " + dateOf("x", 7) +
      ", 1, 1, ((x * 7) % 150000) + 2 FROM n;" + numbers(200000) +
      "INSERT INTO invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
      "fkInvoiceStatusId) SELECT x + 1000, " + dateOf("x", 11) +
      ", ((x * 3) % 150000) + 2, CASE WHEN x % 5 = 0 THEN ((x * 13) % 150000) + 2 ELSE ((x * 3) % 150000) + 2 END, "
      "1, 1 FROM n;" + numbers(100000) +
      "INSERT INTO transactions (TransNumber, TransDate, fkAddressId, fkLocationId) SELECT x + 1000, " +
      dateOf("x", 13) + ", ((x * 11) % 150000) + 2, 1 FROM n;" + numbers(200000) +
      "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
      "DateAdded) SELECT x + 1000, 'Donated item ' || x, 1, 1, 1, ((x * 17) % 150000) + 2, " + dateOf("x", 17) +
      " FROM n;" + numbers(50000) +
      "INSERT INTO CreditTransactions (fkContactId, TransactionDate, InAmount) SELECT ((x * 19) % 100000) + 2, " +
      dateOf("x", 19) + ", 1 FROM n;" + numbers(20000) +
      "INSERT INTO attachments (ContactId, DateAdded, AttachmentDescription) SELECT ((x * 23) % 100000) + 2, " +
      dateOf("x", 23) + ", 'Letter' FROM n; PRAGMA wal_checkpoint(TRUNCATE)");

  // Warming up the file and the code paths, not counted.
  readRows();
  const Result first = runTable();

  std::vector<double> raw, whole, ratios;
  for (int run = 0; run < kRuns; ++run) {
    double sum = 0;
    Result r;
    const double a = processorMilliseconds([&] { sum = readRows(); });
    const double b = processorMilliseconds([&] { r = runTable(); });
    if (r.count != first.count || r.changed != first.changed) {
      std::fprintf(stderr, "the runs disagree\n");
      return 1;
    }
    raw.push_back(a);
    whole.push_back(b);
    ratios.push_back(b / a);
    if (sum == 0) std::printf(" ");
  }
  std::printf("Last-interaction table: 100,000 contacts, 150,000 addresses, 300,000 drops, 200,000 invoices,\n"
              "100,000 transactions, 200,000 items, 50,000 credit rows, 20,000 documents (processor time):\n");
  std::printf("  the seven queries' rows through DataSet:        %8.1f ms (best of %d)\n",
              *std::min_element(raw.begin(), raw.end()), kRuns);
  std::printf("  queries, table fed, sorted and read back:       %8.1f ms (best of %d)\n",
              *std::min_element(whole.begin(), whole.end()), kRuns);
  std::printf("  the table's own share:                          %8.1f ms\n",
              *std::min_element(whole.begin(), whole.end()) - *std::min_element(raw.begin(), raw.end()));
  std::printf("  records: %d, of which %d differ from their stored values\n", first.count, first.changed);
  std::printf("  median ratio of the whole run to the rows alone: %.2f (aim: at most 1.5)\n", median(ratios));
  DataModule_SQLServer = nullptr;
  return 0;
}
