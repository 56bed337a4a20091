/*
 * Prints two documents for a contact: a summary of its details and a statement of unpaid invoices.
 * Each entry point first copies what it needs out of the database into a plain struct, then opens
 * a print job and walks down the page, with job.y as the running vertical position that the
 * helpers move on. Database errors are caught around the read alone, and the layout code works
 * from the struct. The two report failure differently: the summary stores a text in the shared
 * lastError for its caller to fetch, while the statement shows its own message.
 */
#include "contacts/contactprints.h"

#include <QDateTime>

#include <string>
#include <vector>

#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "database/value.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "ui/eposwidgets.h"
#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

namespace {

// Written by printContactSummary alone, on each of its failure paths. A success does not clear it,
// so the text is meaningful only straight after a call that returned false.
std::string lastError;

const char* const contactNotFoundText = "The specificed contact was not found in the database";

std::string flagText(bool flag) { return flag ? "True" : "False"; }
// Both documents take their barcode text from here, so they carry the same code for the same
// contact; number 1204 gives "C-1204".
std::string contactBarcode(int contactNumber) { return "C-" + std::to_string(contactNumber); }

// Both entry points call this before beginJob, so the two barcodes follow the same local settings.
void setBarcodeScales(PrintJobClass& job) {
  job.setBarcodeScale(static_cast<float>(localOptions.barcodeThinWidthMultiplier),
                      static_cast<float>(localOptions.barcodeThickWidthMultiplier));
}

// Advances y by the text height of the current font, that many times.
void advance(PrintJobClass& job, int lines = 1) {
  // The height is asked for on each pass and belongs to the font in force, so a font change must
  // come before the advance it should affect. With a text height of 12, three lines move y by 36;
  // a count of 0 moves nothing.
  for (int i = 0; i < lines; ++i) job.y += job.getTextHeight();
}

// One text at the left margin, then a line's advance; a line that would pass the bottom of the
// page starts a new one, so that a long summary is not cut off.
void printLine(PrintJobClass& job, const std::string& text) {
  // The test is on the bottom of the text, not its top: with bottomEdge 800 and a text height of
  // 12, a line at y 788 ends exactly at 800 and still fits, while one at 789 starts a new page.
  // Gaps made with advance() are not tested here; the next printLine catches them.
  if (job.y + job.getTextHeight() > job.bottomEdge) job.newPage(true, false);
  job.printText(job.leftMargin, job.y, text);
  advance(job);
}

// ---- The summary's data, all read before the job starts ----

struct SummaryAddress {
  std::string fullName;
  std::vector<std::string> lines;
  std::string postCode;
};

struct ContactSummary {
  int contactNumber = 0;
  std::string contactType, contactStatus, phone, mobile, alternatePhone, email, donorType, hearSource, notes;
  bool declarationScanned = false;
  bool member = false;
  // The dates are turned into text while reading, so the layout code only joins strings.
  std::string memberNumber, validFrom, validTo, added, edited;
  // The order matters: the first entry is printed as the primary address.
  std::vector<SummaryAddress> addresses;
};

// False when the contact, or one of the rows its inner joins need, is not there.
bool readSummary(int contactId, ContactSummary& s) {
  TDataModule_SQLServer& database = mainDatabase();
  DataSet ds;
  // The joins turn the type, status, donor type and hear source ids into their names, so that one
  // row holds everything but the addresses. The contact id is bound to the placeholder instead of
  // being joined into the SQL.
  if (!database.selectRow(
          ds,
          "select contacts.ContactNumber, ContactTypes.ContactTypeName, ContactStatus.StatusDescription, "
          "contacts.phone, contacts.mobile, contacts.AlternatePhone, contacts.email, "
          "GiftAidDonorTypes.GiftAidDonorTypeName, contacts.GiftAidDeclarationScanned, contacts.IsMember, "
          "HearSources.HearSourceName, contacts.MemberNum, contacts.ValidFrom, contacts.ValidTo, "
          "contacts.ContactAddedDate, contacts.ContactEditedDate, contacts.notes "
          "from ((((contacts inner join ContactTypes on ContactTypes.ContactTypeId=contacts.fkContactTypeId) "
          "inner join ContactStatus on ContactStatus.ContactStatusId=contacts.fkContactStatusId) "
          "inner join GiftAidDonorTypes on GiftAidDonorTypes.GiftAidDonorTypeId=contacts.fkGiftAidDonorTypeId) "
          "inner join HearSources on HearSources.HearSourceId=contacts.fkHearSourceId) "
          "where contacts.ContactId=?",
          {db::Value(contactId)}))
    return false;
  s.contactNumber = ds.fieldByName("ContactNumber").asInteger();
  s.contactType = ds.fieldByName("ContactTypeName").asString();
  s.contactStatus = ds.fieldByName("StatusDescription").asString();
  s.phone = ds.fieldByName("phone").asString();
  s.mobile = ds.fieldByName("mobile").asString();
  s.alternatePhone = ds.fieldByName("AlternatePhone").asString();
  s.email = ds.fieldByName("email").asString();
  s.donorType = ds.fieldByName("GiftAidDonorTypeName").asString();
  s.declarationScanned = ds.fieldByName("GiftAidDeclarationScanned").asBoolean();
  s.member = ds.fieldByName("IsMember").asBoolean();
  s.hearSource = ds.fieldByName("HearSourceName").asString();
  s.memberNumber = ds.fieldByName("MemberNum").asString();
  s.validFrom = dateToSqlText(ds.fieldByName("ValidFrom").asDateTime());
  s.validTo = dateToSqlText(ds.fieldByName("ValidTo").asDateTime());
  s.added = dateToSqlText(ds.fieldByName("ContactAddedDate").asDateTime());
  s.edited = dateToSqlText(ds.fieldByName("ContactEditedDate").asDateTime());
  s.notes = ds.fieldByName("notes").asString();
  ds.close();

  DataSet addresses;
  // A contact without addresses is not a failure: the list stays empty, the function still returns
  // true and the summary prints without address blocks. AddressId settles the order of addresses
  // that share a SortOrder.
  if (database.selectRow(addresses,
                         "select calc_FullName, address, PostCode from addresses where fkContactId=? "
                         "order by SortOrder, AddressId",
                         {db::Value(contactId)})) {
    for (; !addresses.eof(); addresses.next()) {
      SummaryAddress a;
      a.fullName = addresses.fieldByName("calc_FullName").asString();
      StringList lines;
      lines.splitLines(addresses.fieldByName("address").asString());
      for (int i = 0; i < lines.count(); ++i) a.lines.push_back(lines.get(i));
      a.postCode = addresses.fieldByName("PostCode").asString();
      s.addresses.push_back(std::move(a));
    }
  }
  return true;
}

// ---- The statement's data ----

struct StatementInvoice {
  std::string number;
  // Already formatted for printing as dd/MM/yyyy. The sorting is done by the query on the stored
  // date, as this text would sort by day first.
  std::string date;
  Currency total;
  Currency outstanding;
};

struct Statement {
  std::string contactName;
  int contactNumber = 0;
  std::vector<StatementInvoice> invoices;
};

// A DatabaseError passes through to the caller, which catches it. An empty invoice list is a
// normal result and has its own line on the statement.
Statement readStatement(int contactId) {
  Statement s;
  s.contactName = readContactName(contactId);
  s.contactNumber = readContactNumber(contactId);
  DataSet ds;
  // An invoice is tied to the contact through its invoice address, so the inner select gathers the
  // contact's address ids. The test is <>0 and not >0, so a negative balance is listed too and
  // lowers the totals. InvoiceId settles the order of invoices with the same date.
  if (mainDatabase().selectRow(
          ds,
          "select InvoiceNumber, InvoiceDate, InvoiceTotal, OutstandingBalance from invoices where fkInvoiceAddressId in "
          "(select AddressId from addresses where fkContactId=?) and OutstandingBalance<>0 "
          "order by InvoiceDate, InvoiceId",
          {db::Value(contactId)})) {
    for (; !ds.eof(); ds.next())
      s.invoices.push_back({ds.fieldByName("InvoiceNumber").asString(),
                            fromQ(ds.fieldByName("InvoiceDate").asDateTime().toQDateTime().toString("dd/MM/yyyy")),
                            ds.fieldByName("InvoiceTotal").asCurrency(),
                            ds.fieldByName("OutstandingBalance").asCurrency()});
  }
  return s;
}

std::string money(Currency amount) { return formatCurrency(amount, true); }

}  // namespace

bool printContactSummary(int contactId) {
  ContactSummary s;
  try {
    // A missing row gives the fixed text, a database error its own message; either way the
    // function returns before a job exists.
    if (!readSummary(contactId, s)) {
      lastError = contactNotFoundText;
      return false;
    }
  } catch (const DatabaseError& e) {
    lastError = e.what();
    return false;
  }

  PrintJobClass job;
  setBarcodeScales(job);
  // The job's title uses the contact number, which is a different value from contactId and is
  // known only after the read.
  if (!job.beginJob(localOptions.regularPrinterName, localOptions.regularPrinterAsk,
                    "Contact Summary " + std::to_string(s.contactNumber), false, false,
                    localOptions.regularPrinterLandscape)) {
    lastError = job.getLastError();
    return false;
  }

  // The large bold type is for the heading alone. printLine measures with the current font, so the
  // size is set before the call and put back after it.
  job.setFontSize(18);
  job.setBold(true);
  printLine(job, "Summary for Contact " + std::to_string(s.contactNumber));
  job.setBold(false);
  job.setDefaultFontSize();

  // The position is cut to whole units for the barcode. y is then moved on by one text line plus
  // barHeight, so that the next line starts below the bars.
  job.printBarcode(static_cast<int>(job.leftMargin), static_cast<int>(job.y), contactBarcode(s.contactNumber));
  advance(job);
  job.y += static_cast<float>(job.barHeight);

  printLine(job, "Contact Type: " + s.contactType);
  printLine(job, "Contact Status: " + s.contactStatus);
  advance(job);

  // The first address in the list gets the primary label and the rest the other one, so three
  // addresses print as primary, other, other. The query's order in readSummary decides which comes
  // first.
  bool first = true;
  for (const SummaryAddress& a : s.addresses) {
    job.setBold(true);
    printLine(job, first ? "Primary Address:" : "Other Address:");
    job.setBold(false);
    first = false;
    printLine(job, a.fullName);
    for (const std::string& line : a.lines) printLine(job, line);
    printLine(job, a.postCode);
    advance(job, 2);
  }

  printLine(job, "Phone: " + s.phone);
  printLine(job, "Mobile: " + s.mobile);
  printLine(job, "Alt Phone: " + s.alternatePhone);
  printLine(job, "Email: " + s.email);
  printLine(job, "Gift Aid Donor Type: " + s.donorType);
  printLine(job, "Gift Aid Declaration Scanned: " + flagText(s.declarationScanned));
  printLine(job, "Member: " + flagText(s.member));
  printLine(job, "Heard About Us From: " + s.hearSource);
  // For a contact that is not flagged as a member, the number and dates are left off even if the
  // row holds values.
  if (s.member) {
    printLine(job, "Member Number: " + s.memberNumber);
    printLine(job, "Membership valid from " + s.validFrom + " to " + s.validTo);
  }
  printLine(job, "Contact Added: " + s.added);
  printLine(job, "Contact Last Updated: " + s.edited);

  // Empty notes drop the whole section, heading included. Longer notes go through the job's
  // wrapped text, held between the two margins, as printLine puts its text out as a single line.
  if (!s.notes.empty()) {
    advance(job);
    job.setBold(true);
    printLine(job, "Notes:");
    job.setBold(false);
    job.beginWrappedText(static_cast<int>(job.leftMargin), static_cast<int>(job.rightEdge));
    job.addWrappedText(s.notes);
    job.printWrappedText(false, false);
  }
  job.endJob();
  return true;
}

std::string getContactsError() { return lastError; }

bool printOutstandingInvoicesStatement(int contactId) {
  Statement s;
  try {
    s = readStatement(contactId);
  } catch (const DatabaseError& e) {
    // The operator is told here and lastError is left alone, so getContactsError says nothing
    // about a failed statement.
    showEposMessage(e.what(), "Cannot Print", MB_ICONERROR);
    return false;
  }

  PrintJobClass job;
  job.setPageWidth(localOptions.EPOS.receiptWidth);
  setBarcodeScales(job);
  if (!job.beginJob(localOptions.EPOS.receiptPrinterName, false, "Invoices Statement", false, false, false)) {
    showEposMessage(job.getLastError(), "Cannot Print", MB_ICONERROR);
    return false;
  }

  job.setFontSize(10);
  job.setBold(true);
  job.printText(-1, job.y, remoteOptions.InvoiceCompanyName);
  advance(job);
  job.setBold(false);
  job.setFontSize(8);
  job.setBold(true);
  job.printText(-1, job.y, "Outstanding Invoices Summary");
  advance(job, 2);
  job.setBold(false);
  job.printText(job.leftMargin, job.y, s.contactName + " (" + std::to_string(s.contactNumber) + ")");
  advance(job, 2);

  if (!s.invoices.empty()) {
    job.setFontSize(8);
    // printCell picks a column by its index in the order added, so the old set is cleared first.
    // The four widths add up to 100, as do the two of the totals table below.
    job.clearColumns();
    job.addColumn("Invoice", 20);
    job.addColumn("Date", 30);
    job.addColumn("Total", 25);
    job.addColumn("Outstanding", 25);
    job.setCellBorders(0);
    job.printColumnHeadings();
    // These sum the listed invoices only, so a fully paid invoice counts in neither figure.
    Currency total;
    Currency outstanding;
    for (const StatementInvoice& invoice : s.invoices) {
      job.printCell(0, invoice.number);
      job.printCell(1, invoice.date);
      job.printCell(2, money(invoice.total));
      job.printCell(3, money(invoice.outstanding));
      total += invoice.total;
      outstanding += invoice.outstanding;
    }
    advance(job);
    // From here index 0 is the description and index 1 the value, for the three rows of totals.
    job.clearColumns();
    job.addColumn("Description", 60);
    job.addColumn("Value", 40);
    job.setFontSize(8);
    job.printCell(0, "Invoices Total");
    job.printCell(1, money(total));
    job.printCell(0, "Total Paid");
    // The paid amount is derived, not read: invoices of 100.00 with 40.00 outstanding and 50.00
    // with 50.00 outstanding give a total of 150.00, 90.00 outstanding and so 60.00 paid.
    job.printCell(1, money(total - outstanding));
    job.setFontSize(10);
    job.setBold(true);
    job.printCell(0, "Total Outstanding");
    job.printCell(1, money(outstanding));
    job.setBold(false);
  } else {
    job.printText(job.leftMargin, job.y, "No outstanding invoices.");
    advance(job, 2);
  }

  advance(job);
  job.setFontSize(8);
  // Printed whether or not there were invoices. As in the summary, y is moved past the bars by
  // hand before the closing line.
  job.drawBarcode(static_cast<int>(job.leftMargin), static_cast<int>(job.y), contactBarcode(s.contactNumber), true);
  advance(job, 2);
  job.y += static_cast<float>(job.barHeight);
  job.printText(job.leftMargin, job.y,
                "Printed " + fromQ(QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm")));
  job.endJob();
  return true;
}
