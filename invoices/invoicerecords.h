#pragma once
// Invoice rows as the code outside the invoice editor keeps them.
namespace invoices {

// Stores the invoice's OutstandingBalance: its InvoiceTotal less every payment made against it
// (negative when paid beyond its total). Does nothing for the "no invoice" placeholder. Throws
// DatabaseError when the database is not open or a statement fails, so that no balance is
// written from a failed read.
void updateOutstandingBalance(int invoiceId);

}  // namespace invoices
