// The daily summary of a busy day at one site, on a database made by the creation code: 5,000
// payment transactions of two payment rows each and 5,000 invoices of four item lines each
// (20,000 lines, every item of its own, of three categories), printed into a PDF file on a test
// printer, beside reading the same day's transactions with their payment rows and the day's
// invoice lines through DataSet alone. Each time is the best of five runs of processor time; the
// ratio is the median of the runs' own ratios. The aim: at most 20. Each print is checked to
// have ended and written its file.
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "platform/printerchoice.h"
#include "till/dailysummary.h"
#include "till/transactionrecords.h"
#include "values/currency.h"
#include "values/datetime.h"

namespace {

// The 10,000 payment rows, two for each transaction, follow from this; the count in the load step
// below has that two written in.
constexpr int kTransactions = 5000;
constexpr int kInvoices = 5000;
// The script below also has this 4 as a literal, in the division that gives each line its invoice,
// so both have to change together.
constexpr int kLinesPerInvoice = 4;
// Also the number of PDF files expected at the end, since each run prints once.
constexpr int kRuns = 5;

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("summary.db", false);
  TDataModule_SQLServer& module = database->module();
  const std::string transactions = std::to_string(kTransactions), invoices = std::to_string(kInvoices),
                    lines = std::to_string(kInvoices * kLinesPerInvoice);
  module.session()->engine().runScript(
      "INSERT INTO PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) VALUES (2, 'Card', 2);"
      "INSERT INTO ItemCategories (CategoryId, CategoryName) VALUES (2, 'Furniture');"
      "INSERT INTO ItemCategories (CategoryId, CategoryName) VALUES (3, 'Electrical');"
      "INSERT INTO weights (WeightId, WeightDescription, fkCategoryId) VALUES (2, 'Sofa', 2);"
      "INSERT INTO weights (WeightId, WeightDescription, fkCategoryId) VALUES (3, 'Cooker', 3);"
      // The day's items: of the general type, a sofa or a cooker in turn.
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + lines + ") "
      "INSERT INTO items (ItemId, ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) "
      "SELECT x + 1, 1000 + x, 'Item ' || x, 1 + x % 3, 2, 1 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + invoices + ") "
      "INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkLocationId, fkInvoiceStatusId) "
      "SELECT x + 1, 5000 + x, datetime('2024-05-01', '+' || (x % 720) || ' minutes'), 1, 1 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " + lines + " - 1) "
      "INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cSubTotal, cTaxTotal, cLineTotal) "
      "SELECT 2 + x / 4, 'Item ' || (x + 1), x + 2, (x % 40) + 0.83, 0.17, (x % 40) + 1 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + transactions + ") "
      "INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId, fkAddressId) "
      "SELECT x, x, datetime('2024-05-01', '+' || (x % 720) || ' minutes'), 1, 1 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + transactions + ") "
      "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
      "SELECT x + 1, 1, (x % 50) + 0.35, x FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + transactions + ") "
      "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
      "SELECT x + 1, 2, (x % 30) + 0.65, x FROM n;"
      "UPDATE options SET DailySummaryShowPaymentMethods=1, DailySummaryShowUnusedPaymentMethods=1, "
      "DailySummaryShowInvoicesBreakdown=1;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
  // Set before the options load, which is given no module of its own. The script has by now
  // switched on the summary's payment method and invoice sections, so the loaded options include
  // them.
  DataModule_SQLServer = &module;
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return 1;
  }
  // The folder and the printed files are removed when this goes out of scope at the end of main.
  QTemporaryDir dir;
  const QString pdfFolder = dir.filePath("printed");
  QDir().mkpath(pdfFolder);
  // The printer name must be the one that the print step passes.
  printerchoice::setTestPrinters({"Office Laser"}, pdfFolder.toStdString());

  // The same day is written into the script's dates and the SQL of the read step; all three must
  // agree.
  const DateTime day(2024, 5, 1);
  // The baseline of the ratio. The values read are summed into check, which is tested at the end,
  // so the field reads have a use.
  auto read = [&] {
    long long check = 0;
    DataSet ds;
    // The range is half open, from midnight up to but not including the next midnight, so a time
    // of day can't drop a row.
    if (!module.RunSelectQuery(ds, "select t.TransId, t.TransNumber, p.fkPaymentMethodId, p.PaymentAmount, p.fkInvoiceId "
                                   "from transactions t join InvoicePayments p on p.fkTransId=t.TransId where "
                                   "t.TransDate>=CONVERT(datetime, '2024-05-01') and t.TransDate<CONVERT(datetime, "
                                   "'2024-05-01')+1 and t.fkLocationId=1 order by t.TransDate,t.TransNumber"))
      std::exit(1);
    for (; !ds.eof(); ds.next())
      check += ds.field(0).asInteger() + ds.field(2).asInteger() + ds.field(4).asInteger() +
               (ds.field(3).asCurrency() > Currency() ? 1 : 0);
    // The columns come in the table's own order here, so the fields are read by name and not by
    // position.
    if (!module.RunSelectQuery(ds, "select * from InvoiceLines where fkInvoiceId in (select InvoiceId from invoices "
                                   "where InvoiceDate>=CONVERT(datetime, '2024-05-01') and InvoiceDate<CONVERT("
                                   "datetime, '2024-05-01')+1 and fkLocationId=1)"))
      std::exit(1);
    int count = 0;
    for (; !ds.eof(); ds.next(), ++count)
      check += ds.fieldByName("fkInvoiceId").asInteger() + ds.fieldByName("fkItemId").asInteger() +
               static_cast<long long>(ds.fieldByName("LineDescription").asString().size()) +
               (ds.fieldByName("cLineTotal").asCurrency() > Currency() ? 1 : 0);
    // A short read would make the baseline too quick and the ratio too high, so all 20,000 lines
    // must have come back.
    if (check == 0 || count != kInvoices * kLinesPerInvoice) std::exit(1);
  };
  // A failed print ends the program, as its time would count as a very quick run.
  auto print = [&] {
    if (!transactions::printDailySummary(day, 1, "Office Laser")) {
      std::fprintf(stderr, "the summary did not print\n");
      std::exit(1);
    }
  };

  // The summary's own first part: each of the day's transactions loaded with its payment rows.
  const std::vector<int> transIds = module.selectIds("select TransId from transactions order by TransDate,TransNumber");
  // One record is reused for all the ids. The total comes to 10,000 only if each load replaces the
  // payments of the one before; a load that fails adds nothing and so fails the check too.
  auto load = [&] {
    transactions::transactionData_t data;
    size_t rows = 0;
    for (const int id : transIds)
      if (transactions::loadTransactionData(data, id, true)) rows += data.payments.size();
    if (rows != 2 * transIds.size()) std::exit(1);
  };

  // Larger than any real time, so the first run always replaces them.
  double whole = 1e300, reading = 1e300, loading = 1e300;
  std::vector<double> ratios;
  // Reading and printing are timed next to each other, so each ratio compares two times taken
  // under similar conditions. The load is timed last and has no part in the ratio.
  for (int run = 0; run < kRuns; ++run) {
    const double r = processorMilliseconds(read);
    const double w = processorMilliseconds(print);
    ratios.push_back(w / r);
    reading = std::min(reading, r);
    whole = std::min(whole, w);
    loading = std::min(loading, processorMilliseconds(load));
  }
  // An extra print, such as a warm-up before the runs, would have to be counted here.
  if (QDir(pdfFolder).entryList({"*.pdf"}, QDir::Files).size() != kRuns) {
    std::fprintf(stderr, "not every summary wrote its file\n");
    return 1;
  }
  // With five runs the index 5 / 2 = 2 is the third smallest, the true median; an even number of
  // runs would give the upper of the middle two.
  std::sort(ratios.begin(), ratios.end());
  std::printf("Daily summary of %d transactions (two payment rows each) and %d invoice lines of %d invoices "
              "(processor time, best of %d runs):\n",
              kTransactions, kInvoices * kLinesPerInvoice, kInvoices, kRuns);
  std::printf("  the day's rows read through DataSet  %8.1f ms\n", reading);
  std::printf("  the transactions loaded one by one   %8.1f ms\n", loading);
  std::printf("  the summary printed into a PDF file  %8.1f ms\n", whole);
  std::printf("  ratio: %.2f (aim: at most 20; the median of the runs' own ratios)\n", ratios[ratios.size() / 2]);
  printerchoice::setTestPrinters({}, "");
  // Cleared while the database still exists, so the global never points to a module that has gone.
  DataModule_SQLServer = nullptr;
  return 0;
}
