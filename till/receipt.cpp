/*
 * Prints the receipt of one till transaction, either on a printer or into a PDF file. Both entry
 * points create the job and hand it to printReceiptOn, the PDF one after redirecting its output.
 * That function loads the transaction, begins the job and walks through the transaction's
 * invoices, printing their lines while it adds up the totals that the later sections need. Totals,
 * payments, VAT codes, barcodes and the footer then follow in that order, each placed by the job's
 * running y position, so moving a section also moves everything below it.
 */
#include "till/receipt.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "invoices/vathelpers.h"
#include "items/items.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "till/transactionrecords.h"
#include "ui/eposwidgets.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"
#include "values/utilities.h"

namespace transactions {

namespace {

std::string money(Currency amount) { return formatCurrency(amount, true); }

// The search goes on behind the inserted text, so a replacement that itself contains the marker is
// not replaced again. The marker must not be empty, because an empty text is found at every
// position and the loop would not end.
std::string replaceEvery(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The lines of a text: carriage returns dropped, split at line feeds, no line for a final empty
// piece.
std::vector<std::string> textLines(std::string text) {
  // Blank lines in the middle are kept as spacing: "A\r\n\r\nB\n" gives "A", "" and "B", with
  // nothing for the final line feed.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The select has to return a column named PaymentAmount. No rows, or a read that does not run,
// leaves the total at its starting value.
Currency sumAmounts(const std::string& sql) {
  Currency total;
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds, sql))
    for (; !ds.eof(); ds.next()) total += ds.fieldByName("PaymentAmount").asCurrency();
  return total;
}

// An empty printer name means the receipt printer and a width of -1 means the receipt width
// option. The transaction is loaded before the job begins, so one that has been removed does not
// start a print job.
bool printReceiptOn(PrintJobClass& job, int transId, const std::string& printerName, int width) {
  transactionData_t data;
  if (!loadTransactionData(data, transId, true)) {
    showEposMessage("Unable to get transaction data.  The transaction may have been removed by another user.",
                    "Cannot Print", MB_ICONERROR);
    return false;
  }
  const std::string printer = printerName.empty() ? localOptions.EPOS.receiptPrinterName : printerName;
  const int pageWidth = width == -1 ? localOptions.EPOS.receiptWidth : width;
  // Bars grow with the page: with a receipt width option of 500, a page of 1000 gives scale 2 and
  // doubles both bar widths set below.
  const int scale = receiptScale(pageWidth, localOptions.EPOS.receiptWidth);
  job.setPageWidth(pageWidth);
  job.setBarcodeScale(static_cast<float>(localOptions.barcodeThinWidthMultiplier * scale),
                      static_cast<float>(localOptions.barcodeThickWidthMultiplier * scale));
  if (!job.beginJob(printer, false, "Receipt", false, false, false)) {
    showEposMessage(job.getLastError(), "Cannot Print", MB_ICONERROR);
    return false;
  }

  // Header and footer of the location this workstation stands at.
  std::string header, footer;
  bool centreHeader = false, centreFooter = false;
  {
    DataSet ds;
    if (DataModule_SQLServer->RunSelectQuery(
            ds, "select ReceiptHeader, ReceiptFooter, CentreReceiptHeader, CentreReceiptFooter from ItemLocations "
                "where LocationId=" +
                    std::to_string(getCurrentLocationId())) &&
        !ds.eof()) {
      header = replaceEvery(ds.fieldByName("ReceiptHeader").asString(), "[operator name]", data.operatorName);
      footer = replaceEvery(ds.fieldByName("ReceiptFooter").asString(), "[operator name]", data.operatorName);
      centreHeader = ds.fieldByName("CentreReceiptHeader").asBoolean();
      centreFooter = ds.fieldByName("CentreReceiptFooter").asBoolean();
    } else {
      // Not fatal: the receipt goes on with an empty header, and with no footer unless the script
      // event supplies one.
      showEposMessage("Unable to get header and footer data", "", MB_ICONERROR);
    }
  }
  // The script receives the footer and the transaction id as values.
  callScriptEventString("onPrintReceiptFooter", footer, {ScriptArgument(footer), ScriptArgument(transId)});

  // From here on y only moves down. For the header, printText returns the position after the text,
  // which becomes the start of the next line.
  job.y = job.topMargin;
  if (!header.empty()) {
    job.setFontSize(10);
    for (const std::string& line : textLines(header))
      job.y = job.printText(centreHeader ? -1.0f : job.leftMargin, job.y, line);
  }
  job.y += 3 * job.getTextHeight();
  job.setFontSize(8);
  job.clearColumns();
  job.addColumn("Number", 15);
  job.addColumn("Name", 50);
  job.addColumn("", 5);
  job.addColumn("Price", 20);
  job.addColumn("VAT Code", 10);
  job.setCellBorders(0);

  Currency netTotal, vatTotal, lineTotal, discountTotal, fullPriceTotal, notInvoiced, previousPayments, totalPaid;
  // Codes used on the lines, each once and in order of first appearance; they become the
  // explanatory list near the end of the receipt.
  std::vector<int> vatCodeIds;
  const std::string id = std::to_string(transId);
  for (const int invoiceId : data.invoiceIds) {
    // Money taken without an invoice has no lines to print. It is summed from the payments and
    // skips the rest of the pass, then enters the total due by way of notInvoiced.
    if (invoiceId == remoteOptions.NoInvoiceId || invoiceId == -1) {
      notInvoiced += sumAmounts("select PaymentAmount from InvoicePayments where fkTransId=" + id +
                                " and fkInvoiceId=" + std::to_string(remoteOptions.NoInvoiceId));
      continue;
    }
    DataSet lines;
    DataModule_SQLServer->RunSelectQuery(lines, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=" + std::to_string(invoiceId));
    for (; !lines.eof(); lines.next()) {
      const int itemId = lines.fieldByName("fkItemId").asInteger();
      // The placeholder item for lines without a real item has no number worth showing, so a dash
      // stands in its place.
      job.printCell(0, itemId == remoteOptions.NoItemId ? "-" : std::to_string(getItemNumber(itemId)));
      job.printCell(1, lines.fieldByName("LineDescription").asString());
      job.printCell(2, "");
      Currency shown = lines.fieldByName("cLineTotal").asCurrency();
      // With a line total of 8.00 and a gross discount of 2.00 the line shows 10.00 when full
      // prices are wanted, otherwise 8.00. Only the shown amount changes: lineTotal below still
      // adds 8.00, so the total due is the same either way.
      if (remoteOptions.ShowFullPricesOnReceipts) shown += lines.fieldByName("cDiscountGrossTotal").asCurrency();
      const double qty = lines.fieldByName("qty").asFloat();
      // A quantity of exactly 1 is left out; 2.5 is printed as "2.5x " before the amount.
      job.printCell(3, qty == 1.0 ? money(shown) : fromQ(QString::number(qty)) + "x " + money(shown));
      const int vatCodeId = lines.fieldByName("fkPriceVatCodeId").asInteger();
      const int index = vatHelpers::findVatCodeIndex(vatCodeId, true);
      // A code that is not cached shows the cache's own text for it and is not listed.
      job.printCell(4, index >= 0 ? vatHelpers::vatCodes[static_cast<size_t>(index)].VatCode : "ERROR");
      if (index >= 0) {
        const int usedId = vatHelpers::vatCodes[static_cast<size_t>(index)].VatCodeId;
        if (std::find(vatCodeIds.begin(), vatCodeIds.end(), usedId) == vatCodeIds.end()) vatCodeIds.push_back(usedId);
      }
      netTotal += lines.fieldByName("cSubTotal").asCurrency();
      vatTotal += lines.fieldByName("cTaxTotal").asCurrency();
      lineTotal += lines.fieldByName("cLineTotal").asCurrency();
      discountTotal += lines.fieldByName("cDiscountGrossTotal").asCurrency();
      fullPriceTotal += shown;
    }
    // Counts payments on this invoice from all other transactions, with no condition on their
    // date. A receipt printed again later therefore also includes payments made after this
    // transaction.
    previousPayments += sumAmounts("SELECT PaymentAmount FROM InvoicePayments WHERE fkInvoiceId=" +
                                   std::to_string(invoiceId) + " AND fkTransId<>" + id);
  }
  // For example, lines of 120.00 and 10.00 not invoiced make 130.00 due. With 50.00 paid before
  // and 60.00 now, 110.00 is paid and 20.00 is outstanding.
  const Currency totalDue = lineTotal + notInvoiced;

  job.y += 3 * job.getTextHeight();
  job.clearColumns();
  job.addColumn("", 60);
  job.addColumn("", 40);
  job.setFontSize(10);
  // Fills cells 0 and 1 of whatever layout is current, so two columns must be set up whenever it
  // is called.
  auto row = [&job](const std::string& label, const std::string& value) {
    job.printCell(0, label);
    job.printCell(1, value);
  };
  if (remoteOptions.ShowFullPricesOnReceipts) {
    row("Full Price", money(fullPriceTotal));
    row("Discount", money(discountTotal));
    row("", "");
  }
  row("Net Total", money(netTotal));
  row("VAT", money(vatTotal));
  if (!notInvoiced.isZero()) row("Not Invoiced", money(notInvoiced));
  job.setFontSize(12);
  job.setBold(true);
  row("Total Due", money(totalDue));
  job.setFontSize(10);
  job.y += job.getTextHeight();
  row("Payments", "");
  job.setBold(false);
  if (!previousPayments.isZero()) {
    job.setBold(true);
    row("Previous Payments", money(previousPayments));
    job.setBold(false);
    totalPaid += previousPayments;
  }
  for (size_t m = 0; m < data.paymentMethodTotals.size(); ++m) {
    // Methods that this transaction did not use are left out. Names and totals are matched by
    // position, and a total without a name is still printed, with an empty label, so that the rows
    // add up to Total Paid.
    if (data.paymentMethodTotals[m].isZero()) continue;
    row(m < data.paymentMethodNames.size() ? data.paymentMethodNames[m] : std::string(), money(data.paymentMethodTotals[m]));
    totalPaid += data.paymentMethodTotals[m];
  }
  job.setBold(true);
  row("Total Paid", money(totalPaid));
  // Left out when the two agree. An overpayment also differs and prints as a negative amount.
  if (totalDue != totalPaid) row("Total Outstanding", money(totalDue - totalPaid));
  job.setBold(false);

  // When full prices are shown, the Discount row above already tells this.
  if (!remoteOptions.ShowFullPricesOnReceipts && !discountTotal.isZero()) {
    job.y += job.getTextHeight();
    job.clearColumns();
    job.addColumn("", 100);
    job.printCell(0, "Includes gross discount of " + money(discountTotal));
  }
  if (!vatCodeIds.empty()) {
    // The discount note may have left a single-column layout behind, so the two columns that row
    // needs are set again.
    job.clearColumns();
    job.addColumn("", 60);
    job.addColumn("", 40);
    job.setBold(true);
    job.setFontSize(10);
    job.y += job.getTextHeight();
    row("VAT Codes", "");
    job.setBold(false);
    job.clearColumns();
    job.addColumn("", 20);
    job.addColumn("", 50);
    job.addColumn("", 30);
    // The ids were taken from cache entries found while the lines were printed; this is why the
    // index is used without a check for a missing code.
    for (const int vatCodeId : vatCodeIds) {
      const vatHelpers::vatCode_t& code =
          vatHelpers::vatCodes[static_cast<size_t>(vatHelpers::findVatCodeIndex(vatCodeId, false))];
      job.printCell(0, code.VatCode);
      job.printCell(1, code.VatCodeName);
      job.printCell(2, formatCurrency1dp(code.VatRate) + "%");
    }
  }

  job.y += 2 * job.getTextHeight();
  job.setFontSize(12);
  job.printText(job.leftMargin, job.y, fromQ(data.transDate.toQDateTime().toString("dd/MM/yyyy   hh:mm")));
  job.printTextRight(job.rightEdge, job.y, "T" + std::to_string(data.transNumber));
  job.y += 2 * job.getTextHeight();
  job.setFontSize(8);
  // Measured at size 8 and captured by value, so the gap below each barcode is the same: the bar
  // height plus two text lines.
  const float h = job.getTextHeight();
  if (remoteOptions.ReceiptsPrintBarcodes) {
    auto barcode = [&job, h](const std::string& text) {
      job.drawBarcode(static_cast<int>(job.leftMargin), static_cast<int>(job.y), text, true);
      job.y += 2 * h + static_cast<float>(job.barHeight);
    };
    // Barcodes carry the transaction and invoice numbers, not the database ids that the rest of
    // this function works with.
    barcode("TR-" + std::to_string(data.transNumber));
    for (const int invoiceId : data.invoiceIds)
      if (invoiceId != remoteOptions.NoInvoiceId && invoiceId != -1)
        barcode("IN-" + std::to_string(invoices::getInvoiceNumber(invoiceId)));
  }
  // Tested after the script event has run, so it is the final text that decides whether a footer
  // is printed. The text is wrapped between the margins, unlike the header, which is printed line
  // by line.
  if (!footer.empty()) {
    job.setFontSize(10);
    job.beginWrappedText(static_cast<int>(job.leftMargin), static_cast<int>(job.rightEdge));
    job.addWrappedText(footer);
    job.printWrappedText(false, centreFooter);
  }
  return job.endJob();
}

}  // namespace

// Whole-number division, so the scale moves in full steps: 1200 with an option of 500 gives 2, and
// 400 gives 0, which is raised to 1. Without the option 500 is the divisor; a width of zero or
// less gives 1.
int receiptScale(int width, int receiptWidthOption) {
  int scale = 1;
  if (width > 0) scale = receiptWidthOption > 0 ? width / receiptWidthOption : width / 500;
  // A width below the divisor would make the bars of the barcodes vanish.
  return std::max(1, scale);
}

bool printReceipt(int transId, const std::string& printerName, int width) {
  PrintJobClass job;
  return printReceiptOn(job, transId, printerName, width);
}

bool printReceiptToPdf(int transId, const std::string& outputFile, const std::string&, int width) {
  PrintJobClass job;
  // Has to come before printReceiptOn, which begins the job. The empty printer name passed below
  // makes it use the receipt printer's name, and the unnamed parameter has no effect.
  job.setPdfOutput(outputFile);
  if (!printReceiptOn(job, transId, "", width)) return false;
  // Looked up only after the job has ended. A job can report success and still leave no file or an
  // empty one, and both count as failure here.
  const QFileInfo written(toQ(outputFile));
  if (!written.exists() || written.size() == 0) {
    showMessageBox("Cannot Print", "The PDF file \"" + outputFile + "\" was not written.", MsgIcon::Error);
    return false;
  }
  return true;
}

}  // namespace transactions
