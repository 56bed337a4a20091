// The missing addresses finder, opened from the administration panel's Tools tab: golden reports
// of small databases made by the creation code and damaged without key checks, Search/Refresh
// replacing the report, and selects that fail.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <algorithm>

#include "admin/missingaddresses.h"
#include "core/datamodule_sqlserver.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "panelwindows.h"

namespace {

using Lines = std::vector<std::string>;

// Round brackets are needed here: with braces, 82 and '-' would be taken as two characters, giving
// a string of length two instead of 82 dashes.
const std::string rule(82, '-');

// The opening of the report, up to its rule and empty line. The number is that of all the
// addresses in the table, not of those in use.
Lines head(int stored) {
  return {"** Storing all address IDs in vector **", std::to_string(stored) + " address IDs stored", rule, ""};
}

// One check's part of the report: header, empty line, what it found, rule, empty line.
Lines check(const std::string& header, const Lines& found) {
  // The closing rule and empty line are part of each check, so parts made here can be joined
  // without anything between them.
  Lines out = {header, ""};
  out.insert(out.end(), found.begin(), found.end());
  out.push_back(rule);
  out.push_back("");
  return out;
}

// Puts the parts one after the other in the order given, which has to be the order of the checks
// in the report.
Lines join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const char* const transactionsHeader = "** Checking transaction addresses **";
const char* const invoiceHeader = "** Checking invoice invoice addresses **";
const char* const customerHeader = "** Checking invoice customer addresses **";
const char* const itemsHeader = "** Checking item supplier addresses **";
const char* const dropsHeader = "** Checking drop addresses **";

// Rows on the same reference come in no set order: each run of row lines is compared as a set.
Lines normalised(Lines lines) {
  // The ending has 15 characters with its leading space. Asking for more than 15 first also keeps
  // size() - 15 from wrapping round on a short line.
  auto isRowLine = [](const std::string& l) {
    return l.size() > 15 && l.compare(l.size() - 15, 15, " does not exist") == 0;
  };
  // The loop has no step of its own: it moves on by one line, or past a whole run of row lines.
  for (auto it = lines.begin(); it != lines.end();) {
    if (!isRowLine(*it)) {
      ++it;
      continue;
    }
    // The line at it is a row line, so the end found lies at least one further on and the loop
    // moves forward.
    auto end = std::find_if_not(it, lines.end(), isRowLine);
    // Sorting stays within the run, so lines do not cross from one check to another, and the
    // totals and lists of unique ids keep their places. The order is that of text: "Item Id 10"
    // comes before "Item Id 9".
    std::sort(it, end);
    it = end;
  }
  return lines;
}

Lines memoLines(const QPlainTextEdit* memo) {
  Lines out;
  // QString's split keeps empty parts, so the empty lines of the report, the last one included,
  // are compared as well.
  for (const QString& l : memo->toPlainText().split('\n')) out.push_back(l.toStdString());
  return out;
}

class MissingAddresses : public ::testing::Test {
 protected:
  // The report of one Search/Refresh in a window opened from the panel.
  Lines search() {
    // Filled inside the work and returned after it, because the window is within reach only while
    // the work runs.
    Lines report;
    panel.open<TForm_MissingAddresses>("Button_MissingAddresses", [&](TForm_MissingAddresses& w) {
      EXPECT_EQ(w.windowTitle(), "Missing Addresses");
      EXPECT_TRUE(w.Memo1->toPlainText().isEmpty()) << "empty until Search/Refresh";
      testsupport::click(w, "Button_Search");
      report = memoLines(w.Memo1);
    });
    return report;
  }

  testsupport::TestDatabase db;  // address 1, system invoice 1 and system item 1 on it
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;
};

TEST_F(MissingAddresses, EverythingPresent) {
  // A new database has one address, and its system invoice and item refer to it, so the five
  // checks find nothing. Without row lines the order is fixed and the report can be compared as it
  // is.
  const Lines expected = join({head(1), check(transactionsHeader, {"0 transactions have missing addresses"}),
                               check(invoiceHeader, {"0 invoices have missing invoice addresses"}),
                               check(customerHeader, {"0 invoices have missing customer addresses"}),
                               check(itemsHeader, {"0 items have missing supplier addresses"}),
                               check(dropsHeader, {"0 drops have missing drop addresses"})});
  EXPECT_EQ(search(), expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(MissingAddresses, EveryKindOfMissingReference) {
  // A second address makes the stored count 2. Transaction 9 below refers to it and must not
  // appear in the report.
  db.module().RunExecQuery("insert into addresses (AddressId, fkContactId, SortOrder) values (40, 1, 2)");
  // The foreign keys would refuse a row naming address 55, which does not exist, so the damage is
  // planted with the checks off.
  db.withoutKeyChecks("INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
                      "VALUES (7, 70, '2024-03-05 14:30:00', 1, 55)");
  // The second transaction on address 55: the report gives two row lines and a total of 2, but one
  // unique id.
  db.withoutKeyChecks("INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
                      "VALUES (8, 71, '2024-03-06 00:00:00', 1, 55)");
  db.withoutKeyChecks("INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
                      "VALUES (9, 72, '2024-03-06 00:00:00', 1, 40)");
  // The two addresses of one invoice are checked separately, so invoice 5 appears under both
  // headers, with 66 and with 67.
  db.withoutKeyChecks("INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, "
                      "fkCustomerAddressId, fkLocationId, fkInvoiceStatusId) VALUES (5, 12, '2024-01-01', 66, 67, 1, 1)");
  db.withoutKeyChecks("INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
                      "fkBatchId, fkSupplierAddressId) VALUES (9, 900, 'Lamp', 1, 1, 1, 1, 88)");
  // Item 9 lacks address 88 and item 10 lacks address 3, so the unique ids have to be put in
  // order: 3, then 88.
  db.withoutKeyChecks("INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, "
                      "fkBatchId, fkSupplierAddressId) VALUES (10, 901, 'Chair', 1, 1, 1, 1, 3)");
  db.withoutKeyChecks("INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) "
                      "VALUES (4, '2024-02-03 09:15:00', 1, 1, 99)");
  // The totals count rows and the lists below them count addresses. Dates are given as day, month
  // and year, and the time 14:30 is left out.
  const Lines expected = join(
      {head(2),
       check(transactionsHeader, {"Transaction Id 7 (number 70, date 05/03/2024): Address ID 55 does not exist",
                                  "Transaction Id 8 (number 71, date 06/03/2024): Address ID 55 does not exist",
                                  "2 transactions have missing addresses", "There are 1 unique address IDs...", "55"}),
       check(invoiceHeader, {"Invoice Id 5 (number 12): Invoice address ID 66 does not exist",
                             "1 invoices have missing invoice addresses", "There are 1 unique address IDs...", "66"}),
       check(customerHeader, {"Invoice Id 5 (number 12): Customer address ID 67 does not exist",
                              "1 invoices have missing customer addresses", "There are 1 unique address IDs...", "67"}),
       check(itemsHeader, {"Item Id 10 (number 901): Supplier address ID 3 does not exist",
                           "Item Id 9 (number 900): Supplier address ID 88 does not exist",
                           "2 items have missing supplier addresses", "There are 2 unique address IDs...", "3", "88"}),
       check(dropsHeader, {"Drop Id 4 (Date 03/02/2024): Drop address ID 99 does not exist",
                           "1 drops have missing drop addresses", "There are 1 unique address IDs...", "99"})});
  // Both sides go through normalised, so the order in which the rows are written above does not
  // matter. The unique ids are not sorted by it, so their order is still tested.
  EXPECT_EQ(normalised(search()), normalised(expected));
}

TEST_F(MissingAddresses, NoAddressesAtAll) {
  // Address 1 is still used by the system invoice and item, so this delete also needs the key
  // checks off.
  db.withoutKeyChecks("DELETE FROM addresses");
  // An empty address table does not stop the checks: what was in order before is now reported, the
  // invoice twice and the item once. Transactions and drops have no rows to report.
  const Lines expected = join(
      {head(0), check(transactionsHeader, {"0 transactions have missing addresses"}),
       check(invoiceHeader, {"Invoice Id 1 (number 0): Invoice address ID 1 does not exist",
                             "1 invoices have missing invoice addresses", "There are 1 unique address IDs...", "1"}),
       check(customerHeader, {"Invoice Id 1 (number 0): Customer address ID 1 does not exist",
                              "1 invoices have missing customer addresses", "There are 1 unique address IDs...", "1"}),
       check(itemsHeader, {"Item Id 1 (number 0): Supplier address ID 1 does not exist",
                           "1 items have missing supplier addresses", "There are 1 unique address IDs...", "1"}),
       check(dropsHeader, {"0 drops have missing drop addresses"})});
  EXPECT_EQ(search(), expected);
}

TEST_F(MissingAddresses, SearchAgainReplacesTheReport) {
  panel.open<TForm_MissingAddresses>("Button_MissingAddresses", [&](TForm_MissingAddresses& w) {
    testsupport::click(w, "Button_Search");
    const Lines first = memoLines(w.Memo1);
    testsupport::click(w, "Button_Search");
    EXPECT_EQ(memoLines(w.Memo1), first) << "nothing accumulates";
    // The row is planted while the window is open, so the next search has to read the tables
    // again.
    db.withoutKeyChecks("INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId) "
                        "VALUES (4, '2024-02-03 00:00:00', 1, 1, 99)");
    testsupport::click(w, "Button_Search");
    const Lines again = memoLines(w.Memo1);
    // Three lines more: the row line, the heading of the unique ids and the id 99. The total is
    // still one line, with 1 in place of 0.
    EXPECT_EQ(again.size(), first.size() + 3);
    EXPECT_EQ(std::count(again.begin(), again.end(), "1 drops have missing drop addresses"), 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), "** Storing all address IDs in vector **"), 1);
  });
}

TEST_F(MissingAddresses, ASelectThatFailsIsReportedAndTheAddressesSelectStopsTheReport) {
  // A failed select's line: the module's text and the database's reason (which names the
  // table), on one line of the report; the reason's wording is the engine's.
  auto failedLine = [](Lines lines, const std::string& head, const std::string& table) {
    // Taken by reference, so the replacement below changes the returned lines. Searching from
    // position 0 with rfind tests whether the line begins with the given text.
    for (std::string& line : lines)
      if (line.rfind(head + "Failed to execute query: ", 0) == 0) {
        // The name has to come from the database's reason, since neither "drop addresses" contains
        // "drops" nor "address IDs" contains "addresses".
        EXPECT_NE(line.find(table), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        line = head + "Failed to execute query: (reason)";
      }
    return lines;
  };
  // One missing table spoils its own check alone: the four before it report as usual, and the
  // failed one still closes with its rule and empty line.
  db.renameTable("drops", "drops_gone");
  const Lines expected = join({head(1), check(transactionsHeader, {"0 transactions have missing addresses"}),
                               check(invoiceHeader, {"0 invoices have missing invoice addresses"}),
                               check(customerHeader, {"0 invoices have missing customer addresses"}),
                               check(itemsHeader, {"0 items have missing supplier addresses"}),
                               check(dropsHeader, {"Could not check drop addresses: Failed to execute query: (reason)"})});
  EXPECT_EQ(failedLine(search(), "Could not check drop addresses: ", "drops"), expected);

  // Without the addresses there is nothing to compare with, so the report ends at the failed
  // select, without a rule or the five checks. The drops table is still missing too, but its check
  // is not reached.
  db.renameTable("addresses", "addresses_gone");
  EXPECT_EQ(failedLine(search(), "Could not read the address IDs: ", "addresses"),
            (Lines{"** Storing all address IDs in vector **",
                   "Could not read the address IDs: Failed to execute query: (reason)"}));
  // Failed selects are told in the report itself and bring up no message box.
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
