/*
 * Looks for references to addresses that do not exist and writes the result as plain text. A press
 * of the search button clears the text box, has report() build the lines and joins them into one
 * text. report() first loads the address ids into an ascending vector, then works through the
 * table of checks, running one select per entry and looking up each row's reference in that
 * vector. The lookup is a binary search, so the vector has to be in order before the first check
 * starts.
 */
#include "admin/missingaddresses.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"
#include "values/datetime.h"

namespace {

const std::string rule(82, '-');

// The date part alone, day/month/year.
std::string shortDate(const Field& f) {
  // Day and month are padded to two digits and the year to four, so 7 March 2024 gives
  // "07/03/2024": ten characters and the terminator, which the buffer holds with room to spare.
  const DateTime d = f.asDateTime();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
  return buf;
}

// Why the last select failed, on one line of the report: the module's error with the database's
// reason, or its closed database (which it has shown).
std::string selectError(const TDataModule_SQLServer& database) {
  // The closed database is tested before the error text. An empty error text gets a general
  // phrase, so the report line does not end after its colon.
  if (!database.isOpen()) return "Database is not open";
  return database.getLastError().empty() ? std::string("Failed to execute query") : oneLineError(database.getLastError());
}

std::string number(const Field& f) { return std::to_string(f.asLargeInt()); }

// One entry drives one pass of the loop in report(). The row text reads its columns by position,
// so the column order in the select and the field numbers in rowHead must change together.
struct Check {
  const char* header;
  const char* subject;  // for the line of a select that failed
  const char* select;
  // Looked up by name in the result, so the select must return this column; it also sorts by it.
  const char* reference;
  // Starts with a space because the count is put directly in front: "3" and " drops have missing
  // drop addresses".
  const char* countTail;
  // The row line's text up to the reference ("Transaction Id 4 (number 7, date 01/02/2024): Address ID ").
  std::function<std::string(const DataSet&)> rowHead;
};

const std::vector<Check>& checks() {
  // Built once, on the first call. The order of the entries is the order of the sections in the
  // report.
  static const std::vector<Check> list = {
      {"** Checking transaction addresses **", "transaction addresses",
       "select TransId, TransNumber, TransDate, fkAddressId from transactions order by fkAddressId", "fkAddressId",
       " transactions have missing addresses",
       [](const DataSet& ds) {
         return "Transaction Id " + number(ds.field(0)) + " (number " + number(ds.field(1)) + ", date " +
                shortDate(ds.field(2)) + "): Address ID ";
       }},
      {"** Checking invoice invoice addresses **", "invoice invoice addresses",
       "select InvoiceId, InvoiceNumber, fkInvoiceAddressId from invoices order by fkInvoiceAddressId",
       "fkInvoiceAddressId", " invoices have missing invoice addresses",
       [](const DataSet& ds) {
         return "Invoice Id " + number(ds.field(0)) + " (number " + number(ds.field(1)) + "): Invoice address ID ";
       }},
      {"** Checking invoice customer addresses **", "invoice customer addresses",
       "select InvoiceId, InvoiceNumber, fkCustomerAddressId from invoices order by fkCustomerAddressId",
       "fkCustomerAddressId", " invoices have missing customer addresses",
       [](const DataSet& ds) {
         return "Invoice Id " + number(ds.field(0)) + " (number " + number(ds.field(1)) + "): Customer address ID ";
       }},
      {"** Checking item supplier addresses **", "item supplier addresses",
       "select ItemId, ItemNumber, fkSupplierAddressId from items order by fkSupplierAddressId", "fkSupplierAddressId",
       " items have missing supplier addresses",
       [](const DataSet& ds) {
         return "Item Id " + number(ds.field(0)) + " (number " + number(ds.field(1)) + "): Supplier address ID ";
       }},
      {"** Checking drop addresses **", "drop addresses",
       "select DropId, DropDate, fkDropAddressId from drops order by fkDropAddressId", "fkDropAddressId",
       " drops have missing drop addresses",
       [](const DataSet& ds) {
         // Field 1 is a date here, not a number as in the other checks.
         return "Drop Id " + number(ds.field(0)) + " (Date " + shortDate(ds.field(1)) + "): Drop address ID ";
       }},
  };
  return list;
}

}  // namespace

TForm_MissingAddresses::TForm_MissingAddresses(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_MissingAddresses");
  setWindowTitle("Missing Addresses");
  Button_Search = makeControl<QPushButton>(this, "Button_Search", "Search/Refresh");
  Button_Search->setDefault(true);
  Memo1 = makeControl<QPlainTextEdit>(this, "Memo1");
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  // Enter pressed while Close has the focus goes to the default button, the search, instead of
  // closing the window.
  Button_Close->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  top->addWidget(Button_Search);
  top->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(Memo1, 1);
  layout->addLayout(bottom);
  resize(481, 441);

  connect(Button_Search, &QPushButton::clicked, this, [this] { Button_SearchClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  centreOverOwner(this, owner);
}

void TForm_MissingAddresses::initialise() { Memo1->clear(); }

// The list must be ascending, or an id that is in it may not be found. With {2, 5, 9}, 5 gives
// true and 4 gives false; an empty list gives false.
bool TForm_MissingAddresses::containsAscending(const std::vector<int32_t>& ascending, int32_t id) {
  return std::binary_search(ascending.begin(), ascending.end(), id);
}

std::vector<std::string> TForm_MissingAddresses::report(TDataModule_SQLServer& database) {
  std::vector<std::string> lines;
  lines.push_back("** Storing all address IDs in vector **");
  std::vector<int32_t> existing;
  {
    DataSet ds;
    if (!database.RunSelectQuery(ds, "select * from addresses order by AddressId")) {
      // Without the addresses every reference would read as missing: nothing after this is true.
      lines.push_back("Could not read the address IDs: " + selectError(database));
      return lines;
    }
    existing.reserve(static_cast<size_t>(ds.recordCount()));
    // The field is looked up once by name and then read again after each next(), when it gives the
    // value of the row just reached.
    const Field id = ds.fieldByName("AddressId");
    for (; !ds.eof(); ds.next()) existing.push_back(id.asInteger());
    ds.close();
  }
  // The select already sorts, so normally this costs one pass; the sort runs only if the rows did
  // not arrive in the order the binary search needs.
  if (!std::is_sorted(existing.begin(), existing.end())) std::sort(existing.begin(), existing.end());
  lines.push_back(std::to_string(existing.size()) + " address IDs stored");
  lines.push_back(rule);
  lines.push_back("");

  std::vector<int32_t> missing;  // distinct, ascending
  for (const Check& check : checks()) {
    lines.push_back(check.header);
    lines.push_back("");
    // The vector is shared by all the checks, so ids found by the previous one must go first.
    missing.clear();
    // Counts rows, while `missing` holds distinct ids: absent references 7, 7 and 9 give a count
    // of 3 and two unique ids.
    int count = 0;
    DataSet ds;
    if (!database.RunSelectQuery(ds, check.select)) {
      lines.push_back(std::string("Could not check ") + check.subject + ": " + selectError(database));
    } else {
      const Field reference = ds.fieldByName(check.reference);
      for (; !ds.eof(); ds.next()) {
        const int32_t id = reference.asInteger();
        if (containsAscending(existing, id)) continue;
        lines.push_back(check.rowHead(ds) + std::to_string(id) + " does not exist");
        ++count;
        // The rows come ordered by the reference, so this is nearly always an append.
        const auto at = std::lower_bound(missing.begin(), missing.end(), id);
        // An id already present is skipped. With {7} held, a second 7 is found at its place and
        // left out, and 9 lands at the end.
        if (at == missing.end() || *at != id) missing.insert(at, id);
      }
      ds.close();
      lines.push_back(std::to_string(count) + check.countTail);
      if (count > 0) {
        lines.push_back("There are " + std::to_string(missing.size()) + " unique address IDs...");
        for (int32_t id : missing) lines.push_back(std::to_string(id));
      }
    }
    lines.push_back(rule);
    lines.push_back("");
  }
  return lines;
}

void TForm_MissingAddresses::Button_SearchClick() {
  // Cleared before anything can throw, so an old report does not stay on show after a failed
  // search.
  Memo1->clear();
  if (!DataModule_SQLServer) throw DatabaseError("Database is not open");
  const std::vector<std::string> lines = report(*DataModule_SQLServer);
  std::string text;
  size_t size = 0;
  // One extra character per line allows for the line breaks, so the text is put together without
  // growing.
  for (const std::string& l : lines) size += l.size() + 1;
  text.reserve(size);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i];
  }
  Memo1->setPlainText(toQ(text));
}

void TForm_MissingAddresses::Button_CloseClick() { reject(); }
