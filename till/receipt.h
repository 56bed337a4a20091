#pragma once
// The till receipt of one payment transaction: the site's header, the lines of every invoice it
// pays, the totals, the earlier payments, this transaction's payments by method, the VAT codes,
// the date and number, the barcodes and the site's footer (which a script may replace).
#include <string>

namespace transactions {

// Prints on the named printer (empty: this computer's receipt printer) at that width (-1:
// this computer's receipt width). True once the job has ended; false, with the reason shown,
// when the transaction does not exist or the job does not begin.
bool printReceipt(int transId, const std::string& printerName, int width);
// The same receipt written into a PDF file. The printer name is accepted for the scripts that
// pass one and is not looked up. True when the job ended and the file exists and is not empty;
// false, with the reason in a "Cannot Print" box, otherwise.
bool printReceiptToPdf(int transId, const std::string& outputFile, const std::string& pdfPrinterName, int width);

// The receipt scale for a width: at least 1; a width above 0 divided by the receipt width
// option (500 when that is not above 0), whole numbers.
int receiptScale(int width, int receiptWidthOption);

}  // namespace transactions
