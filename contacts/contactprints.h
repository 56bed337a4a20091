#pragma once
// The two printed documents of a contact, laid out line by line on a page print job: the
// contact summary, a full page of its details on the regular printer, and the outstanding
// invoices statement, a narrow document on the receipt printer. Both carry the contact's barcode
// ("C-" and its number, Code 39). Everything is read before the job starts, so that a read that
// fails leaves no half-printed page.

#include <string>

// Prints the summary on the regular printer (the per-computer name, ask and landscape
// settings), titled "Contact Summary N". False, with the reason in getContactsError and nothing
// printed, when the contact (or its type, status, Gift Aid donor type or hear-source row) is not
// found, a read fails or the job does not start. The caller shows the reason (the contact editor
// in a box captioned "Cannot Print").
bool printContactSummary(int contactId);

// The last failure of printContactSummary; empty before any.
std::string getContactsError();

// Prints the statement of the contact's outstanding invoices (those whose invoice address is one
// of its addresses and whose outstanding balance is not 0, oldest first, with their totals) on
// the receipt printer, titled "Invoices Statement". False when the job does not start or a read
// fails, after telling the operator in the touch-screen message "Cannot Print".
bool printOutstandingInvoicesStatement(int contactId);
