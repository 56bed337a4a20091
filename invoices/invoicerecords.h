#pragma once
// Invoice rows as the code outside the invoice editor keeps them: numbers and ids, payments,
// lines with their cached totals, the invoice's totals, item numbers, balance and contact.
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

class InvoiceLine;

namespace invoices {

// The payment of an invoice by one InvoicePayments row.
struct invoicePaymentEntry_t {
  int PaymentMethodId = 0;
  std::string PaymentMethodName;
  Currency PaymentAmount;
};

struct invoicePaymentData_t {
  std::vector<invoicePaymentEntry_t> entries;
  bool OpenCashDrawer = false;  // true when any entry's method opens the cash drawer
};

// -1 when there is no such invoice.
int getInvoiceNumber(int invoiceId);
int getInvoiceIdForNumber(int invoiceNumber);
// The invoice's payments ordered by method name, one entry per row. Always true.
bool getInvoicePayments(int invoiceId, invoicePaymentData_t& data);
// Inserts one line with its cached totals; price and discount keep their four decimals.
void insertInvoiceLine(int invoiceId, InvoiceLine line);
// A line's quantity as a plain decimal number: the shortest text that reads back as the same
// single-precision value ("0.1", "2.5", "3", "0.0001"), never an exponent.
std::string quantityText(float quantity);
// Recomputes every line of the invoice with the VAT codes and options in force now, and the
// invoice's five totals, all or nothing. The balance and item numbers are left alone. The date
// is what callers pass; the computation does not use it.
void recalculateInvoice(int invoiceId, DateTime invoiceDate);
// Rewrites the invoice's item numbers (at most 254 characters) and five totals from its stored
// lines.
void updateInvoiceTotals(int invoiceId);
// Stores the invoice's OutstandingBalance: its InvoiceTotal less every payment made against it
// (negative when paid beyond its total). Does nothing for the "no invoice" placeholder. Throws
// DatabaseError when the database is not open or a statement fails, so that no balance is
// written from a failed read.
void updateOutstandingBalance(int invoiceId);
// The contact of the invoice's invoice address; NoContactId when there is no such invoice.
int getInvoiceContactId(int invoiceId);

}  // namespace invoices
