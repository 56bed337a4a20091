/*
 * Lets the user pick a site, a day and a printer, then reads that day's payments and invoice lines
 * from the database and prints them as one summary. The dialog only gathers the three choices;
 * printDailySummary sets up the job, and printSummaryBody fills it from top to bottom, reading as
 * it prints. All the helpers draw on the same PrintJobClass, whose y position, font and columns
 * carry over from one section to the next, so each section sets what it needs and puts bold back.
 * Because reads take place after the job has begun, an exception has to abandon the job, which
 * JobAborter does while the stack unwinds.
 */
#include "till/dailysummary.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <unordered_map>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "invoices/invoicerecords.h"
#include "invoices/invoicesbreakdownlist.h"
#include "invoices/paymentssummary.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "printing/selectprinter.h"
#include "till/transactionrecords.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/pickers.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"

// ---- the dialog --------------------------------------------------------------------------------

TForm_PrintDailySummary::TForm_PrintDailySummary(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_PrintDailySummary");
  setWindowTitle("Print Daily Summary");

  Frame_LocationPicker1 = new TFrame_LocationPicker(this);
  Frame_LocationPicker1->setObjectName("Frame_LocationPicker1");
  MonthCalendar1 = makeControl<QCalendarWidget>(this, "MonthCalendar1");
  MonthCalendar1->setGridVisible(true);
  MonthCalendar1->setFirstDayOfWeek(Qt::Monday);
  Label2 = makeControl<QLabel>(this, "Label2", "Printer");
  Edit_PrinterName = makeControl<QLineEdit>(this, "Edit_PrinterName");
  Label2->setBuddy(Edit_PrinterName);
  Button_SetRegularPrinter = makeControl<QPushButton>(this, "Button_SetRegularPrinter", "Change");
  // Qt makes push buttons in a dialog auto-default, so Enter on a focused one would press it. With
  // this off here and on Cancel, Print remains the button that Enter triggers from the printer
  // field.
  Button_SetRegularPrinter->setAutoDefault(false);
  Button_Print = makeControl<QPushButton>(this, "Button_Print", "Print");
  Button_Print->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);

  auto* printer = new QHBoxLayout;
  printer->addWidget(Label2);
  printer->addWidget(Edit_PrinterName, 1);
  printer->addWidget(Button_SetRegularPrinter);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Print);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Frame_LocationPicker1);
  layout->addWidget(MonthCalendar1, 1);
  layout->addLayout(printer);
  layout->addLayout(buttons);

  connect(Button_SetRegularPrinter, &QPushButton::clicked, this, [this] { Button_SetRegularPrinterClick(); });
  connect(Button_Print, &QPushButton::clicked, this, [this] { Button_PrintClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  centreOverOwner(this, owner);
}

void TForm_PrintDailySummary::initialise(int locationId, DateTime date) {
  Frame_LocationPicker1->load(locationId, true);
  MonthCalendar1->setSelectedDate(date.toQDate());
  // The receipt printer wins when one is set; the regular printer is used only when that option is
  // empty. The choice made here is just a starting value, as Button_PrintClick reads the edit
  // field again.
  const std::string& receiptPrinter = localOptions.EPOS.receiptPrinterName;
  Edit_PrinterName->setText(toQ(receiptPrinter.empty() ? localOptions.regularPrinterName : receiptPrinter));
}

void TForm_PrintDailySummary::openForDay(QWidget* owner, int locationId, DateTime day) {
  TForm_PrintDailySummary dialog(owner);
  dialog.initialise(locationId, day);
  showModal(dialog);
}

void TForm_PrintDailySummary::Button_SetRegularPrinterClick() {
  TForm_SelectPrinter chooser(this);
  // Without printers the Select Printer dialog has said so.
  if (!chooser.setup("Select Printer", fromQ(Edit_PrinterName->text()))) return;
  showModal(chooser);
  // A chooser closed without a selection leaves the printer name as it was, including one typed by
  // hand.
  if (chooser.wasSelected()) Edit_PrinterName->setText(toQ(chooser.getPrinterName()));
}

void TForm_PrintDailySummary::Button_PrintClick() {
  // -1 means that no listed location is selected. It is replaced by the current location before
  // printing, because the id goes straight into the SQL conditions and into the barcode text.
  int locationId = Frame_LocationPicker1->getSelectedLocationId();
  if (locationId == -1) locationId = getCurrentLocationId();
  // The dialog closes only after a successful print. On failure it stays open with the day,
  // location and printer still filled in, so another printer can be tried at once.
  if (transactions::printDailySummary(DateTime::fromQDate(MonthCalendar1->selectedDate()), locationId,
                                      fromQ(Edit_PrinterName->text())))
    accept();
}

void TForm_PrintDailySummary::Button_CancelClick() { reject(); }

// ---- the summary -------------------------------------------------------------------------------

namespace transactions {

namespace {

// Day and month names come out in English whatever the computer's regional settings are. The
// locale is built on first use and kept, so returning a reference is sound.
const QLocale& english() {
  static const QLocale locale(QLocale::English, QLocale::UnitedKingdom);
  return locale;
}

std::string money(Currency amount) { return formatCurrency(amount, true); }

// Abandons a begun job unless the summary reaches its end: a read that fails after the job began
// sends nothing of it to the printer.
class JobAborter {
 public:
  explicit JobAborter(PrintJobClass& job) : job_(job) {}
  // Runs on every way out of the scope. When an exception passes through, it runs before the catch
  // block in printDailySummary, so the job is already dropped when the message appears.
  ~JobAborter() {
    if (open_) job_.abortJob();
  }
  // A copy would hold the same job with its own open_ flag and could abort a job that the other
  // one had already ended.
  JobAborter(const JobAborter&) = delete;
  JobAborter& operator=(const JobAborter&) = delete;
  bool end() {
    // Cleared before endJob is called, so the destructor does not abort a job whose end has
    // already been asked for, whatever endJob returns.
    open_ = false;
    return job_.endJob();
  }

 private:
  PrintJobClass& job_;
  bool open_ = true;
};

// The day's rows at the location: from midnight of the day to midnight of the next.
void addDayConditions(Query& query, const char* dateColumn, DateTime date, int locationId) {
  // The range is half open: for 1 May it takes rows from 1 May 00:00 up to but not including 2 May
  // 00:00. A row at 23:59:59 counts and one at the next midnight belongs to the following day, so
  // no row falls into two summaries. SQL Server reads "+1" on a datetime as one day more.
  const std::string day = dateToSqlConvert(date);
  query.addCondition(std::string(dateColumn) + ">=" + day, true);
  query.addCondition(std::string(dateColumn) + "<" + day + "+1", true);
  query.addCondition("fkLocationId=" + std::to_string(locationId), true);
}

// Needs a two-column layout to be in force, see twoColumns. job.y is not touched here; only text
// placed with printText is stepped down by hand.
void printRow(PrintJobClass& job, const std::string& label, const std::string& value) {
  job.printCell(0, label);
  job.printCell(1, value);
}

// Leaves bold off afterwards, so a caller that wants bold rows under the heading has to switch it
// on again.
void printHeading(PrintJobClass& job, const std::string& text) {
  job.setBold(true);
  job.printText(job.leftMargin, job.y, text);
  job.setBold(false);
  job.y += job.getTextHeight();
}

void twoColumns(PrintJobClass& job) {
  // Columns add up until they are cleared, so each layout starts by removing the last one. The
  // widths are shares of the line: 60 + 40 here, 33 + 33 + 34 in threeColumns.
  job.clearColumns();
  job.addColumn("", 60);
  job.addColumn("", 40);
}

void threeColumns(PrintJobClass& job, const char* first, const char* second, const char* third) {
  job.clearColumns();
  job.addColumn(first, 33);
  job.addColumn(second, 33);
  job.addColumn(third, 34);
}

// Everything after the job began; a read that cannot run throws.
void printSummaryBody(PrintJobClass& job, DateTime date, int locationId) {
  TDataModule_SQLServer& dm = mainDatabase();
  const std::string location = std::to_string(locationId);

  // Stays in place when the location has no row or cannot be read; the summary is still printed,
  // since the name is only a heading.
  std::string locationName = "(unknown)";
  {
    DataSet ds;
    if (dm.selectRow(ds, "SELECT LocationName FROM ItemLocations WHERE LocationId=" + location))
      locationName = ds.fieldByName("LocationName").asString();
  }

  job.setFontSize(10);
  job.setBold(true);
  // An x of -1 centres the text on the line.
  job.printText(-1, job.y, "Daily Summary");
  job.y += job.getTextHeight();
  job.setBold(false);
  job.printText(-1, job.y, fromQ(english().toString(date.toQDate(), "dddd dd MMMM yyyy")));
  job.y += 2 * job.getTextHeight();
  job.setBold(true);
  job.printText(-1, job.y, locationName);
  job.y += job.getTextHeight();
  job.setBold(false);
  job.y += 2 * job.getTextHeight();

  // The day's payments, by the transactions' own date.
  PaymentsSummary payments;
  // The methods have to be loaded before payments are added: they supply the names, and the loop
  // below reports a payment only when its method is known.
  payments.loadPaymentMethods();
  Query query;
  query.append("select TransId from transactions");
  addDayConditions(query, "TransDate", date, locationId);
  query.addOrderBy("TransDate,TransNumber");
  transactionData_t transaction;
  for (const int transId : dm.selectIds(query.getText())) {
    if (!loadTransactionData(transaction, transId, true)) continue;
    for (const invoicePaymentData_t& payment : transaction.payments)
      if (findPaymentMethodIndex(payment.paymentMethodId) >= 0)
        payments.addPayment(payment.paymentMethodId, payment.amount);
  }

  twoColumns(job);
  job.setFontSize(10);
  job.y += 2 * job.getTextHeight();

  if (remoteOptions.DailySummaryShowPaymentMethods) {
    printHeading(job, "Payment Methods Breakdown");
    for (int i = 0; i < payments.getCount(); ++i) {
      // The test is on the sum, not on whether the method was used: a payment of 20.00 and a
      // refund of -20.00 give zero, and the method is then left out unless unused methods are to
      // be shown.
      if (!remoteOptions.DailySummaryShowUnusedPaymentMethods && payments.getAmount(i).isZero()) continue;
      printRow(job, payments.getMethodName(i), money(payments.getAmount(i)));
    }
    job.y += 2 * job.getTextHeight();
    printHeading(job, "Payments Total");
    job.setBold(true);
    printRow(job, "Total Taken", money(payments.getGrandTotal()));
    job.setBold(false);
    job.y += 2 * job.getTextHeight();
  }

  // The day's invoices, by the invoices' own date. Their numbers and their items' categories
  // are read in one go each and handed to the breakdown, which would otherwise read them line by
  // line; a line the reads missed (an invoice or item added meanwhile) is looked up on its own.
  InvoicesBreakdownList breakdown;
  breakdown.clear();
  Query dayInvoices;
  // This query holds conditions only. Its text is appended to two different selects and, through
  // invoicesOfTheDay, nested in two more, so that numbers, categories and lines all use the same
  // day and location.
  addDayConditions(dayInvoices, "InvoiceDate", date, locationId);
  const std::string invoicesOfTheDay = "select InvoiceId from invoices" + dayInvoices.getText();
  std::unordered_map<int, int> invoiceNumbers;
  {
    DataSet ds;
    if (!dm.RunSelectQuery(ds, "select InvoiceId, InvoiceNumber from invoices" + dayInvoices.getText()))
      throw DatabaseError(dm.getLastError());
    // Fields are read by position, so the order of the columns in the select matters here and in
    // the category read below.
    for (; !ds.eof(); ds.next()) invoiceNumbers.emplace(ds.field(0).asInteger(), ds.field(1).asInteger());
    if (!dm.RunSelectQuery(ds, "select distinct l.fkItemId, w.fkCategoryId from InvoiceLines l join items i on "
                               "i.ItemId=l.fkItemId join weights w on w.WeightId=i.fkItemTypeId where l.fkInvoiceId in (" +
                                   invoicesOfTheDay + ")"))
      throw DatabaseError(dm.getLastError());
    // Has to happen before the first addLine, which is where the remembered categories save a
    // query.
    for (; !ds.eof(); ds.next()) breakdown.rememberItemCategory(ds.field(0).asInteger(), ds.field(1).asInteger());
  }
  {
    DataSet lines;
    if (!dm.RunSelectQuery(lines, "select * from InvoiceLines where fkInvoiceId in (" + invoicesOfTheDay + ")"))
      throw DatabaseError(dm.getLastError());
    for (; !lines.eof(); lines.next()) {
      const int invoiceId = lines.fieldByName("fkInvoiceId").asInteger();
      auto number = invoiceNumbers.find(invoiceId);
      // The number found is stored in the map, so further lines of the same invoice do not ask the
      // database again.
      if (number == invoiceNumbers.end())
        number = invoiceNumbers.emplace(invoiceId, invoices::getInvoiceNumber(invoiceId)).first;
      // Lines are added even when the breakdown section is switched off, because the invoice
      // totals further down are summed from the same list.
      breakdown.addLine(invoiceId, number->second, lines.fieldByName("fkItemId").asInteger(),
                        lines.fieldByName("LineDescription").asString(), lines.fieldByName("cSubTotal").asCurrency(),
                        lines.fieldByName("cTaxTotal").asCurrency(), lines.fieldByName("cLineTotal").asCurrency());
    }
  }

  if (remoteOptions.DailySummaryShowInvoicesBreakdown) {
    printHeading(job, "Invoices Breakdown");
    threeColumns(job, "Subtotal", "VAT Total", "Grand Total");
    job.printColumnHeadings();
    // Sorting affects only the order of the printed entries; the sums do not depend on it.
    breakdown.sortByTotalDescending();
    for (int i = 0; i < breakdown.getCount(); ++i) {
      // Each entry takes two rows: its name across the full width, then its three amounts. The
      // layout therefore changes twice in every pass, and the empty headings keep the amounts
      // under the headings printed once above.
      job.clearColumns();
      job.addColumn("", 100);
      job.setBold(true);
      job.printCell(0, breakdown.getName(i));
      job.setBold(false);
      threeColumns(job, "", "", "");
      job.printCell(0, money(breakdown.getSubTotal(i)));
      job.printCell(1, money(breakdown.getTaxTotal(i)));
      job.setBold(true);
      job.printCell(2, money(breakdown.getTotal(i)));
      job.setBold(false);
    }
    job.y += 2 * job.getTextHeight();
  }

  printHeading(job, "Invoices Totals");
  twoColumns(job);
  printRow(job, "Subtotal", money(breakdown.getSubTotalSum()));
  printRow(job, "Tax Total", money(breakdown.getTaxTotalSum()));
  job.setBold(true);
  printRow(job, "Total Invoiced", money(breakdown.getTotalSum()));
  job.setBold(false);
  job.y += 2 * job.getTextHeight();

  job.printBarcode(static_cast<int>(job.leftMargin), static_cast<int>(job.y), dailySummaryBarcodeText(date, locationId));
  // The barcode is placed at job.y without moving it, so its height is added by hand to keep the
  // time of printing clear of the bars.
  job.y += static_cast<float>(job.barHeight);
  job.y += job.getTextHeight();
  job.printText(job.leftMargin, job.y,
                "Printed " + fromQ(english().toString(DateTime::now().toQDateTime(), "dddd dd/MM/yyyy hh:mm")));
}

}  // namespace

bool printDailySummary(DateTime date, int locationId, const std::string& printerName) {
  PrintJobClass job;
  // The receipt width only on the receipt printer itself.
  if (printerName == localOptions.EPOS.receiptPrinterName) job.setPageWidth(localOptions.EPOS.receiptWidth);
  job.setBarcodeScale(static_cast<float>(localOptions.barcodeThinWidthMultiplier),
                      static_cast<float>(localOptions.barcodeThickWidthMultiplier));
  // The aborter is created only after this succeeds, so a job that never began is not aborted.
  if (!job.beginJob(printerName, false, "Daily Summary", false, false, false)) {
    showEposMessage(job.getLastError(), "Cannot Print", MB_ICONERROR);
    return false;
  }
  // Declared outside the try block so that the message box, which waits for the user, opens after
  // the job has been abandoned and not while it is still pending.
  std::string error;
  try {
    JobAborter aborter(job);
    printSummaryBody(job, date, locationId);
    return aborter.end();
  } catch (const std::exception& e) {
    // The job has been abandoned by now: a summary short of some of the day's rows is not
    // printed at all.
    error = e.what();
  }
  showEposMessage(error, "Cannot Print", MB_ICONERROR);
  return false;
}

std::string dailySummaryBarcodeText(DateTime date, int locationId) {
  // The day always fills eight digits, so whatever follows them is the location id, however many
  // digits it has: location 12 on 1 May 2024 gives "DS-2024050112".
  return "DS-" + fromQ(date.toQDate().toString("yyyyMMdd")) + std::to_string(locationId);
}

}  // namespace transactions
