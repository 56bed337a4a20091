/*
 * Prints invoices on paper or to a PDF file. The public functions end in printCopies, which reads
 * every requested invoice into memory, fetches the banners and then runs one print job per copy
 * name, each holding all the invoices. InvoicePage lays out one invoice from the top down through
 * the job's current y. Its steps depend on their order: the line table collects VAT totals and
 * item ids, the totals block prints the VAT and notes its own top and bottom, and the footer uses
 * the ids and those positions to decide whether it fits on the page.
 */
#include "invoices/invoiceprint.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <optional>

#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "ui/scripthost.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/utilities.h"

namespace invoices {

// The four lists are parallel, one entry per VAT code at the same index, so they are cleared and
// grown together.
void invoiceTaxTotals_t::clear() {
  VatCodeIds.clear();
  VatCodeTexts.clear();
  VatRates.clear();
  TaxTotals.clear();
}

// A code already present only has its tax increased: 4.00 and then 2.50 for one code make a single
// entry of 6.50. The text and rate stay those of the first call. New codes go to the end, so the
// summary follows the order of the invoice lines.
void invoiceTaxTotals_t::add(int32_t vatCodeId, const std::string& vatCodeText, Currency vatRate, Currency tax) {
  for (size_t i = 0; i < VatCodeIds.size(); ++i)
    if (VatCodeIds[i] == vatCodeId) {
      TaxTotals[i] += tax;
      return;
    }
  VatCodeIds.push_back(vatCodeId);
  VatCodeTexts.push_back(vatCodeText);
  VatRates.push_back(vatRate);
  TaxTotals.push_back(tax);
}

namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// "05 March 2024".
std::string longDate(DateTime d) {
  // A day below 10 gets a leading zero, and the month, counted from 1, is shifted to index the
  // table from 0.
  const int day = d.day();
  return (day < 10 ? "0" : "") + std::to_string(day) + " " + kMonths[d.month() - 1] + " " + std::to_string(d.year());
}

// Contact values of "0" stand for none.
bool isSet(const std::string& value) { return !value.empty() && value != "0"; }

// The quantity is held twice: the text goes into the Qty cell as the database gives it, and the
// number serves the division in netPriceText.
struct PrintedLine {
  std::string description;
  std::string qtyText;
  double qty = 0;
  Currency lineTotal, discountGross, subTotal, taxTotal;
  int vatCodeId = -1;
  int itemId = -1;
};

// One invoice as printed, read in full before any job begins.
struct PrintedInvoice {
  int number = 0;
  std::string reference;
  DateTime date;
  Currency subTotal, invoiceTotal;
  std::vector<std::string> invoiceAddress;   // name, address lines, post code
  std::vector<std::string> deliveryAddress;
  std::vector<PrintedLine> lines;
  invoicePaymentData_t payments;
};

void appendAddress(const DataSet& ds, std::vector<std::string>& out) {
  // With no address row the list stays empty, and printAddress then prints the heading alone.
  if (ds.eof()) return;
  out.push_back(ds.fieldByName("calc_FullName").asString());
  StringList address;
  address.splitLines(ds.fieldByName("address").asString());
  for (int i = 0; i < address.count(); ++i) out.push_back(address.get(i));
  out.push_back(ds.fieldByName("PostCode").asString());
}

// Gives nothing when the invoice query fails or finds no row, which makes printCopies stop. An
// address query that fails is not fatal; that address is just left empty.
std::optional<PrintedInvoice> readInvoice(int invoiceId) {
  const std::string id = std::to_string(invoiceId);
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, "select * from invoices where InvoiceId=" + id) || ds.eof())
    return std::nullopt;
  PrintedInvoice inv;
  inv.number = ds.fieldByName("InvoiceNumber").asInteger();
  inv.reference = ds.fieldByName("InvoiceReference").asString();
  inv.date = ds.fieldByName("InvoiceDate").asDateTime();
  inv.subTotal = ds.fieldByName("SubTotal").asCurrency();
  inv.invoiceTotal = ds.fieldByName("InvoiceTotal").asCurrency();
  const int invoiceAddressId = ds.fieldByName("fkInvoiceAddressId").asInteger();
  const int customerAddressId = ds.fieldByName("fkCustomerAddressId").asInteger();

  DataSet a;
  if (mainDatabase().RunSelectQuery(a, "select * from addresses where AddressId=" + std::to_string(invoiceAddressId)))
    appendAddress(a, inv.invoiceAddress);
  DataSet c;
  if (mainDatabase().RunSelectQuery(c, "EXEC sp_address_selectAddresses @addressId=" + std::to_string(customerAddressId)))
    appendAddress(c, inv.deliveryAddress);

  DataSet l;
  if (mainDatabase().RunSelectQuery(l, "EXEC sp_InvoiceLines_selectInvoiceLinesForInvoice @invoiceId=" + id))
    for (; !l.eof(); l.next()) {
      PrintedLine line;
      line.description = l.fieldByName("LineDescription").asString();
      line.qtyText = l.fieldByName("qty").asString();
      line.qty = l.fieldByName("qty").asFloat();
      line.lineTotal = l.fieldByName("cLineTotal").asCurrency();
      line.discountGross = l.fieldByName("cDiscountGrossTotal").asCurrency();
      line.subTotal = l.fieldByName("cSubTotal").asCurrency();
      line.taxTotal = l.fieldByName("cTaxTotal").asCurrency();
      line.vatCodeId = l.fieldByName("fkPriceVatCodeId").asInteger();
      line.itemId = l.fieldByName("fkItemId").asInteger();
      inv.lines.push_back(line);
    }
  getInvoicePayments(invoiceId, inv.payments);
  return inv;
}

// The line's net price: its net total divided by its quantity, cut to four decimals; "-" for a
// quantity of 0, which has no price.
std::string netPriceText(const PrintedLine& line) {
  if (line.qty == 0) return "-";
  // Works on the raw count of ten-thousandths and cuts toward zero: 20.00 for a quantity of 3
  // gives 6.6666, not 6.6667. A negative total is cut toward zero too.
  const double raw = std::trunc(static_cast<double>(line.subTotal.raw()) / line.qty);
  return formatCurrency(Currency::fromRaw(static_cast<int64_t>(raw)), true);
}

// A banner fetched from the server's storage into the cache; a null image when it cannot be.
QImage fetchBanner(const std::string& name) {
  // Failure here is quiet: callers test isNull and lay the page out without that banner, so a
  // banner that cannot be fetched does not stop the printing.
  if (!downloadFileToCache(name)) return {};
  const QString path = toQ(getLocalCacheFolder() + name);
  if (!QFileInfo::exists(path)) return {};
  return QImage(path);
}

// The height of the banner drawn over the printable width, its proportions kept.
float bannerHeight(const PrintJobClass& job, const QImage& banner) {
  // The image must not be null, as its width is the divisor. A banner of 1000 by 200 drawn 500
  // wide comes out 100 high.
  const float width = job.rightEdge - job.leftMargin;
  return static_cast<float>(banner.height()) * width / static_cast<float>(banner.width());
}

// Draws the banner over the printable width from y down and moves y below it.
void drawBanner(PrintJobClass& job, const QImage& banner) {
  const float height = bannerHeight(job, banner);
  // The rectangle is cut to whole units, while y moves on by the exact height, the same figure
  // that printFooter reserves.
  PrintRect r;
  r.left = static_cast<int>(job.leftMargin);
  r.top = static_cast<int>(job.y);
  r.right = static_cast<int>(job.rightEdge);
  r.bottom = static_cast<int>(job.y + height);
  job.drawImage(r, banner);
  job.y += height;
}

// Holds references to the job, invoice, copy name and banners, so these must outlive it. The VAT
// totals and item ids only grow, so an object prints one invoice once; printCopies makes a fresh
// one each time.
class InvoicePage {
 public:
  InvoicePage(PrintJobClass& job, const PrintedInvoice& inv, const std::string& copyName, const QImage& topBanner,
              const QImage& bottomBanner)
      : job_(job), inv_(inv), copyName_(copyName), topBanner_(topBanner), bottomBanner_(bottomBanner) {}

  void print() {
    job_.setDefaultFontSize();
    job_.setBold(false);
    // The order matters: printLines gathers what printTotals and printFooter need, and printFooter
    // measures against the top and bottom that printTotals records.
    printHead();
    printLines();
    printTotals();
    if (isSet(remoteOptions.InvoiceFooter)) printFooter();
    // Runs once for each copy of the invoice, while the job is still open.
    currentOperator.logActivity("Printed invoice " + std::to_string(inv_.number));
  }

 private:
  // Follows the font set at the moment of the call, so where the font changes, it matters whether
  // y is moved before or after.
  float th() { return job_.getTextHeight(); }

  void printHead() {
    if (!topBanner_.isNull()) {
      job_.y = job_.topMargin;
      drawBanner(job_, topBanner_);
      job_.y += th();
    }
    // The barcode and reference are placed to the right from the same y as the date, before y
    // moves down.
    const std::string number = std::to_string(inv_.number);
    if (remoteOptions.InvoicesPrintBarcodes)
      job_.printBarcode(static_cast<int>(0.7f * job_.rightEdge), static_cast<int>(job_.y), "IN-" + number);
    if (!inv_.reference.empty())
      job_.printText(0.6f * job_.rightEdge, job_.y + 2 * th(), "Reference: " + inv_.reference);

    job_.setBold(true);
    job_.printText(job_.leftMargin, job_.y, "Invoice Date:");
    job_.setBold(false);
    job_.printText(job_.leftMargin, job_.y + th(), longDate(inv_.date));
    // Two lines are used by the label and the date, and the third leaves a gap before the invoice
    // number.
    job_.y += 3 * th();
    job_.setBold(true);
    job_.printText(job_.leftMargin, job_.y, "Invoice Number:");
    job_.setBold(false);
    job_.printText(job_.leftMargin, job_.y + th(), number);
    job_.y += 2 * th();
    // Kept because the page has two columns: y runs down the right side with the organisation's
    // details first, then returns here for the customer's addresses on the left.
    const float addressStart = job_.y;

    // One pair of offsets serves two purposes. For the organisation's block x and y are added as
    // plain page units; for the customer's addresses further down, x counts leading spaces and y
    // counts text lines.
    const addressOffsets_t offsets = localOptions.printedInvoiceAddressOffsets;
    std::vector<std::string> block{remoteOptions.InvoiceDeptName, remoteOptions.InvoiceCompanyName};
    StringList address;
    address.splitLines(remoteOptions.InvoiceAddress);
    for (int i = 0; i < address.count(); ++i) block.push_back(address.get(i));
    block.push_back(remoteOptions.InvoicePostCode);
    for (const std::string& line : block) {
      job_.printTextRight(job_.rightEdge + static_cast<float>(offsets.x), job_.y + static_cast<float>(offsets.y), line);
      job_.y += th();
    }
    job_.y += th();

    const float widest = std::max({job_.getTextWidth(remoteOptions.InvoicePhone), job_.getTextWidth(remoteOptions.InvoiceFax),
                                   job_.getTextWidth(remoteOptions.InvoiceEmail)});
    // Labels share one left edge, clear of the widest value by the width of the longest label and
    // two digits. With a right edge of 550, a widest value of 120 and 40 for "Email:00", they
    // start at 390.
    const float labelX = job_.rightEdge - widest - job_.getTextWidth("Email:00");
    const std::pair<const char*, const std::string*> contacts[] = {{"Tel:", &remoteOptions.InvoicePhone},
                                                                   {"Fax:", &remoteOptions.InvoiceFax},
                                                                   {"Email:", &remoteOptions.InvoiceEmail}};
    for (const auto& [label, value] : contacts) {
      // An unset contact takes no line, so the ones after it move up.
      if (!isSet(*value)) continue;
      job_.printText(labelX, job_.y, label);
      job_.printTextRight(job_.rightEdge, job_.y, *value);
      job_.y += th();
    }
    if (isSet(remoteOptions.InvoiceWeb)) job_.printTextRight(job_.rightEdge, job_.y, remoteOptions.InvoiceWeb);

    job_.setFontSize(20);
    job_.setBold(true);
    job_.printText(-1, job_.y, copyName_);
    job_.setDefaultFontSize();
    job_.setBold(false);
    // Measured after the default font is back, so the two lines are of normal height and not of
    // the large title's.
    const float titleBottom = job_.y + 2 * th();

    job_.y = addressStart + th() * static_cast<float>(offsets.y);
    // A negative x counts as no indent; turned into a size_t it would ask for an enormous string.
    const std::string indent(static_cast<size_t>(std::max(0, offsets.x)), ' ');
    printAddress(indent, "Invoice Address", inv_.invoiceAddress);
    job_.y += 3 * th();
    printAddress(indent, "Delivery Address", inv_.deliveryAddress);
    // The table must start below both columns, whichever reaches further down: the addresses on
    // the left or the title.
    job_.y = std::max(job_.y, titleBottom);
    job_.y += th();
  }

  void printAddress(const std::string& indent, const std::string& heading, const std::vector<std::string>& lines) {
    job_.setFontSize(10);
    job_.setBold(true);
    job_.printText(job_.leftMargin, job_.y, indent + heading);
    // Moves down by the height of the heading's font, before the default size returns for the
    // address lines.
    job_.y += th();
    job_.setDefaultFontSize();
    job_.setBold(false);
    for (const std::string& line : lines) {
      job_.printText(job_.leftMargin, job_.y, indent + line);
      job_.y += th();
    }
  }

  void printLines() {
    job_.setDefaultFontSize();
    job_.clearColumns();
    // Decides the columns here and the cells below, so both places must change together. Either
    // set of widths adds up to 100; without discounts the description takes over the 20 of the two
    // missing columns.
    const bool discounts = remoteOptions.showDiscountOnInvoices;
    if (discounts) {
      job_.addColumn("Description", 30);
      job_.addColumn("Qty", 5);
      job_.addColumn("Full Price", 10);
      job_.addColumn("Discount", 10);
    } else {
      job_.addColumn("Description", 50);
      job_.addColumn("Qty", 5);
    }
    job_.addColumn("Net Price", 8);
    job_.addColumn("Net Total", 9);
    job_.addColumn("VAT", 5);
    job_.addColumn("Rate", 5);
    job_.addColumn("VAT Net", 8);
    job_.addColumn("Total", 10);
    job_.printColumnHeadings();

    const std::vector<TPrintColumn> columns = job_.getColumns();
    const int spacing = static_cast<int>(job_.getCellSpacing());
    for (const PrintedLine& line : inv_.lines) {
      std::string vatCode;
      Currency vatRate;
      vatHelpers::getVatCodeRate(line.vatCodeId, vatCode, vatRate);

      // Each row starts from the height of a single line, so the height of an earlier, taller row
      // does not carry over.
      job_.rowHeight = job_.lineHeight;
      job_.beginWrappedText(columns[0].left + spacing, columns[0].left + columns[0].width - spacing);
      job_.addWrappedText(line.description);
      job_.printWrappedCell(0, false);
      // Column 0 is the description. The counter keeps the remaining cells in step with the
      // headings whether or not the two discount columns exist.
      int column = 1;
      job_.printCell(column++, line.qtyText);
      if (discounts) {
        // The price before the discount is rebuilt from the total: 108.00 paid with 12.00 off
        // shows 120.00.
        job_.printCell(column++, formatCurrency(line.lineTotal + line.discountGross, true));
        job_.printCell(column++, formatCurrency(line.discountGross, true));
      }
      job_.printCell(column++, netPriceText(line));
      job_.printCell(column++, formatCurrency(line.subTotal, true));
      job_.printCell(column++, vatCode);
      job_.printCell(column++, formatCurrency(vatRate, false));
      job_.printCell(column++, formatCurrency(line.taxTotal, true));
      job_.setBold(true);
      job_.printCell(column, formatCurrency(line.lineTotal, true));
      job_.setBold(false);
      job_.rowHeight = job_.lineHeight;

      // A line that follows the default code counts under that code, so that one code never
      // gives two rows of the summary.
      const int summaryCode = line.vatCodeId == -1 && vatHelpers::defaultVatCodeId != -1 ? vatHelpers::defaultVatCodeId
                                                                                      : line.vatCodeId;
      taxTotals_.add(summaryCode, vatCode, vatRate, line.taxTotal);
      // Collected without repeats for the footer script; lines that have no item add nothing.
      if (line.itemId != remoteOptions.NoItemId && line.itemId != -1) addUnique(itemIds_, line.itemId);
    }
    job_.y += th();
  }

  void printTotals() {
    job_.clearColumns();
    // The table sits at the right, 73 + 15 + 12 = 100, which leaves the space on its left where
    // the footer may stand.
    job_.indentNextColumn(73);
    job_.addColumn("Name", 15);
    job_.addColumn("Value", 12);
    // The top and the bottom of this block, payments included, tell printFooter which of its lines
    // would stand beside it.
    totalsTop_ = job_.y;
    job_.printCell(0, "Subtotal");
    job_.printCell(1, formatCurrency(inv_.subTotal, true));
    for (size_t i = 0; i < taxTotals_.VatCodeIds.size(); ++i) {
      // Codes with a rate of 0 get no VAT row.
      if (taxTotals_.VatRates[i].isZero()) continue;
      job_.printCell(0, "VAT (" + taxTotals_.VatCodeTexts[i] + ") at " + formatCurrency(taxTotals_.VatRates[i], false) + "%");
      job_.printCell(1, formatCurrency(taxTotals_.TaxTotals[i], true));
    }
    job_.setBold(true);
    job_.printCell(0, "Total");
    job_.printCell(1, formatCurrency(inv_.invoiceTotal, true));
    job_.setBold(false);
    if (remoteOptions.ShowPaymentsOnInvoices) {
      job_.y += 2 * th();
      for (const invoicePaymentEntry_t& p : inv_.payments.entries) {
        job_.printCell(0, p.PaymentMethodName);
        job_.printCell(1, formatCurrency(p.PaymentAmount, true));
      }
    }
    totalsBottom_ = job_.y;
  }

  void printFooter() {
    // Set before anything is measured, as the wrapping, line widths and heights below must be
    // those of the printed text.
    job_.setFontSize(10);
    job_.y += 2 * th();
    std::string text = remoteOptions.InvoiceFooter;
    std::string answer;
    // The script is given the configured footer and the invoice's item ids. Its answer replaces
    // the text only when the call returns true.
    if (callScriptEventString("onPrintInvoiceFooter", answer, {remoteOptions.InvoiceFooter, ScriptIdList{itemIds_}}))
      text = answer;

    job_.beginWrappedText(static_cast<int>(job_.leftMargin), static_cast<int>(job_.rightEdge));
    job_.addWrappedText(text);
    const int count = job_.getWrappedLineCount();
    // Two spare lines are added to the text, so a footer of 3 lines reserves 5.
    float footerHeight = static_cast<float>(count + 2) * th();
    // The bottom banner is reserved at the height it is drawn, so that it stays on the page.
    if (!bottomBanner_.isNull()) footerHeight += bannerHeight(job_, bottomBanner_) + th();

    // Beside the totals when every line that would stand beside the table leaves it room.
    bool beside = true;
    // Rounding the step down places lines slightly higher than they will print, so the test below
    // covers too many lines rather than too few.
    const float step = std::floor(th());
    // The footer hangs from the bottom of the page, so its first line would stand there, but the
    // test starts no higher than the totals.
    const float first = std::max(totalsTop_, job_.bottomEdge - footerHeight);
    for (int k = 0; k < count; ++k) {
      // Lines below the table have the full width to themselves. With a first line at 600, a step
      // of 12 and the table ending at 630, those at 600, 612 and 624 are tested and the one at 636
      // ends the loop.
      if (first + static_cast<float>(k) * step > totalsBottom_) break;
      // The text was wrapped to the full printable width, so a line can be too long to stand
      // beside the table. The limit of 72 stays just short of the table's indent of 73.
      if (job_.getTextWidth(job_.getWrappedLine(k)) > 72 * job_.unitX) {
        beside = false;
        break;
      }
    }
    // Beside the table the footer may use the space from the table's top, otherwise only what is
    // below it. With a bottom edge of 800 and a footer of 150, a start of 600 fits, while a start
    // of 680 needs a new page.
    const float start = beside ? totalsTop_ : job_.y;
    if (start + footerHeight > job_.bottomEdge) job_.newPage(true, true);
    job_.y = job_.bottomEdge - footerHeight;
    for (int k = 0; k < count; ++k) {
      job_.printText(job_.leftMargin, job_.y, job_.getWrappedLine(k));
      job_.y += th();
    }
    if (!bottomBanner_.isNull()) {
      // This gap is the extra line reserved together with the banner's height.
      job_.y += th();
      drawBanner(job_, bottomBanner_);
      job_.y += th();
    }
    job_.setDefaultFontSize();
  }

  PrintJobClass& job_;
  const PrintedInvoice& inv_;
  const std::string& copyName_;
  const QImage& topBanner_;
  const QImage& bottomBanner_;
  invoiceTaxTotals_t taxTotals_;
  std::vector<int32_t> itemIds_;
  float totalsTop_ = 0;
  float totalsBottom_ = 0;
};

bool printCopies(const std::vector<int>& invoiceIds, PrintJobClass& job, const std::string& printerName, bool oneCopy) {
  std::vector<std::string> copies = localOptions.invoiceCopyNames;
  // A single copy takes the first configured name, or "Invoice" when none is configured.
  if (oneCopy) copies = {copies.empty() ? std::string("Invoice") : copies.front()};
  loadServerOptions();

  std::vector<PrintedInvoice> printed;
  for (const int id : invoiceIds) {
    std::optional<PrintedInvoice> inv = readInvoice(id);
    // One unreadable invoice ends the whole call before any job begins, so no partial set comes
    // out of the printer.
    if (!inv) return false;
    printed.push_back(std::move(*inv));
  }
  const QImage topBanner = fetchBanner("banner.bmp");
  const QImage bottomBanner = fetchBanner("banner_bottom.bmp");

  std::string printer = printerName;
  bool ask = false;
  // The configured printer, and its setting for asking, apply only when the caller names no
  // printer and the job has no PDF output.
  if (printer.empty() && job.getPdfOutput().empty()) {
    printer = localOptions.regularPrinterName;
    ask = localOptions.regularPrinterAsk;
  }
  bool printedAll = true;
  for (const std::string& copyName : copies) {
    job.setBarcodeScale(static_cast<float>(localOptions.barcodeThinWidthMultiplier),
                        static_cast<float>(localOptions.barcodeThickWidthMultiplier));
    // A job that cannot begin ends the run, and the copies after it are not tried. A job that
    // fails at its end only makes the result false, and the next copy still goes ahead.
    if (!job.beginJob(printer, ask, copyName, false, false, localOptions.regularPrinterLandscape)) {
      showMessageBox("Cannot Print", job.getLastError(), MsgIcon::Error);
      return false;
    }
    for (size_t i = 0; i < printed.size(); ++i) {
      // The first invoice uses the page the job begins with; each later one starts on a new page.
      if (i > 0) job.newPage(true, false);
      InvoicePage(job, printed[i], copyName, topBanner, bottomBanner).print();
    }
    if (!job.endJob()) printedAll = false;  // the job has shown the printer's reason
  }
  return printedAll;
}

}  // namespace

// Prints one job for each configured copy name; printInvoice takes the same path with a single id.
bool printInvoices(const std::vector<int>& invoiceIds, PrintJobClass& job, const std::string& printerName) {
  return printCopies(invoiceIds, job, printerName, false);
}

bool printInvoice(int invoiceId, PrintJobClass& job, const std::string& printerName) {
  return printInvoices({invoiceId}, job, printerName);
}

bool printInvoiceToPdf(int invoiceId, const std::string& outputFile, const std::string& printerName) {
  PrintJobClass job;
  // Must be set before printCopies, which tests it to decide whether to fall back on the
  // configured printer.
  job.setPdfOutput(outputFile);
  if (!printCopies({invoiceId}, job, printerName, true)) return false;
  // A job that reports success is not taken as proof of a file: a missing or empty one is shown as
  // an error and returns false.
  const QFileInfo written(toQ(outputFile));
  if (!written.exists() || written.size() == 0) {
    showMessageBox("Cannot Print", "The PDF file \"" + outputFile + "\" was not written.", MsgIcon::Error);
    return false;
  }
  return true;
}

}  // namespace invoices
