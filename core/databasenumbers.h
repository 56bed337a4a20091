#pragma once
// Record numbers that users see, print and scan (items, batches, invoices, payment
// transactions, services, contacts): the next number is the highest in the table plus one,
// raised to the organisation's minimum for items, batches and invoices. A creating caller takes
// the next number, inserts its row with it, then calls the kind's repair with depth 0 and uses
// the returned number from then on.
//
// Every function returns -1 when a read fails (database closed, statement failing, options not
// loadable); the caller must stop and write nothing with it. A failing update raises
// DatabaseError to the caller.
//
// Run the three steps inside one write transaction (`insertWithNextNumber` does it) so that two
// workstations can never be handed the same number.
#include <functional>

int getNextItemNumber();
int getNextBatchNumber();
int getNextInvoiceNumber();
int getNextTransactionNumber();
int getNextServiceNumber();
int getNextContactNumber();

// Renumbers every row but the oldest (lowest id) that holds `number`, testing each new number
// again, up to depth 512; returns the number now held by the newest of those rows, which is the
// caller's freshly inserted row. At a depth above 512 the number is returned unchanged.
int fixDuplicateItemNumber(int number, int depth);
int fixDuplicateBatchNumber(int number, int depth);
int fixDuplicateInvoiceNumber(int number, int depth);
int fixDuplicateTransactionNumber(int number, int depth);
int fixDuplicateServiceNumber(int number, int depth);
int fixDuplicateContactNumber(int number, int depth);

enum class recordNumberKind_t { Item, Batch, Invoice, Transaction, Service, Contact };

// Allocation, insertion and repair of one new row in one write transaction: takes the kind's
// next number, calls insertRow with it (the caller's INSERT), repairs, commits and returns the
// row's final number. Returns -1 with everything rolled back when a read fails; an exception
// from insertRow or from the database rolls back and propagates.
int insertWithNextNumber(recordNumberKind_t kind, const std::function<void(int number)>& insertRow);

class RecordEditor;

struct postedRecord_t {
  int id;      // the new row's identity
  int number;  // the number it holds after the repair
};

// A record editor's new row posted with the kind's next number in its number column, through
// insertWithNextNumber (so inside its write transaction, or a savepoint of the caller's); the
// number is read back by the row's id, since a repair may renumber rows. Throws DatabaseError
// ("The next <noun> number could not be read") when no number or no id came back.
postedRecord_t postWithNextNumber(recordNumberKind_t kind, RecordEditor& row);
