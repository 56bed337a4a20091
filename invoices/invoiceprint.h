#pragma once
// Printed invoices: one or more stored invoices laid out on the page printer, one job per copy
// name of this computer (each job titled and headed with its copy name), or one copy written
// into a PDF file. Everything printed comes from the stored rows: the invoice, its two
// addresses, its lines with their cached totals and its payments; the heading texts come from
// the organisation options, which are read again for every print.
//
//   PrintJobClass job;
//   invoices::printInvoice(invoiceId, job, "");   // the per-computer invoice printer settings
//   invoices::printInvoiceToPdf(invoiceId, "/tmp/invoice.pdf", "");
#include <cstdint>
#include <string>
#include <vector>

#include "values/currency.h"

class PrintJobClass;

namespace invoices {

// The VAT summary of one printed invoice: one entry per VAT code of its lines, in the order the
// codes first occur, with the sum of the lines' VAT.
struct invoiceTaxTotals_t {
  std::vector<int32_t> VatCodeIds;
  std::vector<std::string> VatCodeTexts;
  std::vector<Currency> VatRates;
  std::vector<Currency> TaxTotals;

  void clear();
  // Adds the tax to the entry of the code, making the entry at the end when the code is new.
  void add(int32_t vatCodeId, const std::string& vatCodeText, Currency vatRate, Currency tax);
};

// Prints the invoices in list order, all of them once per copy name, each copy a job of its own
// (every invoice after the first on a new page). A printer name selects that printer without
// asking; an empty one takes the per-computer invoice printer, asking first when so set. Every
// invoice row is read before the first copy begins: an id without a row prints nothing at all
// and gives false. A job that cannot begin shows its reason in a "Cannot Print" box and gives
// false. No copy names: nothing is printed, true. The caller makes the job and discards it.
bool printInvoices(const std::vector<int>& invoiceIds, PrintJobClass& job, const std::string& printerName);
bool printInvoice(int invoiceId, PrintJobClass& job, const std::string& printerName);
// Writes one copy of the invoice, titled with the first copy name ("Invoice" when none is set),
// into the PDF file. The printer name is accepted as callers pass it and not looked up. True
// when the file was written and is not empty; otherwise false after a "Cannot Print" box.
bool printInvoiceToPdf(int invoiceId, const std::string& outputFile, const std::string& printerName);

}  // namespace invoices
