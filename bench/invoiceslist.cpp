// A year of invoices in the invoices browser, on a database made by the creation code: 200,000
// invoices over the last 365 days to 50,000 addresses, with 300,000 payments by five methods.
// Three searches go through loadInvoices(false): one day (the By Day page), a month (the Advanced
// page, item categories unticked) and the whole year ("Update" on the Settings page, no date).
// For each it prints, beside the whole load, the search's statement run on the engine alone (the
// procedure's select as the translator makes it, with the procedure's values bound), the
// procedure through DataSet, the payments query with the listed ids, the column sizing on its
// own and the rest of the load (the rows into the list, the totals, the payment methods and the
// pie), each with its ratio to the engine alone, and the paint of the window by the event loop
// after the load. The aims: the procedure at most 1.5 times the engine alone, the payments query
// at most the search's own time, the whole load of the day at most 3 times, of the month and of
// the year at most 10 times. Each time is the best of five runs taken in turns: processor time on
// SQLite, which runs in this process, and elapsed time on PostgreSQL.
//
// Before timing it prints SQLite's plan of the day search and fails when the search scans the
// invoices instead of searching IX_invoices_InvoiceDate. It runs the same on PostgreSQL when the
// tests' cluster variables name one (QUENLOW_TEST_PGHOST, _PGPORT, _PGLOGIN, _PGPASSWORD).
#include "invoices/invoiceslist.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDateEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "database/catalogue.h"
#include "database/engine.h"
#include "database/session.h"
#include "database/tsqltokenizer.h"
#include "platform/messagebox.h"
#include "ui/checkedcombobox.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"

namespace {

constexpr int kInvoices = 200000;
constexpr int kAddresses = 50000;
constexpr int kRuns = 5;

// Invoice x + 1 (row 1 is the placeholder) is dated as a till writes them, later with each number
// (about 550 a day, the first 364 days ago, the last today), to address x % 50,000 + 2; its total
// is paid in full, by one payment of method x % 5 + 1, or, for even x, by two of methods x % 5 + 1
// and (x + 1) % 5 + 1.
std::string sqliteRows() {
  const std::string invoices = std::to_string(kInvoices), addresses = std::to_string(kAddresses);
  return "INSERT INTO PaymentMethods (PaymentMethodId, PaymentMethodName, paymentMethodBackColour, SortOrder) VALUES "
         "(2, 'Card', 16744448, 2), (3, 'Cheque', 0, 3), (4, 'Gift voucher', 255, 4), (5, 'Bank transfer', 0, 5);"
         "INSERT INTO transactions (TransId, TransNumber, TransDate, fkLocationId) VALUES (1, 1, '2024-01-01', 1);"
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
         addresses +
         ") INSERT INTO contacts (ContactId, ContactNumber) SELECT x + 1, x FROM n;"
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
         addresses +
         ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, address, PostCode, calc_FullName, "
         "calc_NameAndAddress) SELECT x + 1, x + 1, 1, 'Surname' || x, x || ' Mill Lane' || char(10) || 'Kestlebury', "
         "'QX' || (x % 500) || ' ' || (x % 9) || 'AB', 'Mr Surname' || x, 'Mr Surname' || x || ', ' || x || "
         "' Mill Lane, Kestlebury' FROM n;"
         "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
         invoices +
         ") INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
         "fkLocationId, fkInvoiceStatusId, SubTotal, TaxTotal, InvoiceTotal, OutstandingBalance, InvoiceReference) "
         "SELECT x + 1, x, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', 'start of day', '-' || (364 - (x - 1) * "
         "365 / " + invoices + ") || ' days', '+' || (((x - 1) * 365 % " + invoices + ") * 86400 / " + invoices +
         ") || ' seconds'), x % " +
         addresses + " + 2, x % " + addresses +
         " + 2, 1, 1, 10 + x % 100, 2 + x % 20, 12 + x % 100 + x % 20, 0, 'REF' || x FROM n;"
         "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
         "SELECT InvoiceId, InvoiceNumber % 5 + 1, CASE WHEN InvoiceNumber % 2 = 0 THEN CAST(InvoiceTotal AS INTEGER) "
         "/ 2 "
         "ELSE InvoiceTotal END, 1 FROM invoices WHERE system = 0;"
         "INSERT INTO InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) "
         "SELECT InvoiceId, (InvoiceNumber + 1) % 5 + 1, InvoiceTotal - CAST(InvoiceTotal AS INTEGER) / 2, 1 "
         "FROM invoices WHERE system = 0 AND InvoiceNumber % 2 = 0;"
         "PRAGMA wal_checkpoint(TRUNCATE)";
}

std::string postgresRows() {
  const std::string invoices = std::to_string(kInvoices), addresses = std::to_string(kAddresses);
  return "INSERT INTO \"PaymentMethods\" (\"PaymentMethodId\", \"PaymentMethodName\", \"paymentMethodBackColour\", "
         "\"SortOrder\") VALUES (2, 'Card', 16744448, 2), (3, 'Cheque', 0, 3), (4, 'Gift voucher', 255, 4), "
         "(5, 'Bank transfer', 0, 5);"
         "INSERT INTO \"transactions\" (\"TransId\", \"TransNumber\", \"TransDate\", \"fkLocationId\") "
         "VALUES (1, 1, '2024-01-01', 1);"
         "INSERT INTO \"contacts\" (\"ContactId\", \"ContactNumber\") SELECT x + 1, x FROM generate_series(1, " +
         addresses +
         ") x;"
         "INSERT INTO \"addresses\" (\"AddressId\", \"fkContactId\", \"SortOrder\", \"surname\", \"address\", "
         "\"PostCode\", \"calc_FullName\", \"calc_NameAndAddress\") SELECT x + 1, x + 1, 1, 'Surname' || x, "
         "x || ' Mill Lane' || chr(10) || 'Kestlebury', 'QX' || (x % 500) || ' ' || (x % 9) || 'AB', "
         "'Mr Surname' || x, 'Mr Surname' || x || ', ' || x || ' Mill Lane, Kestlebury' FROM generate_series(1, " +
         addresses +
         ") x;"
         "INSERT INTO \"invoices\" (\"InvoiceId\", \"InvoiceNumber\", \"InvoiceDate\", \"fkInvoiceAddressId\", "
         "\"fkCustomerAddressId\", \"fkLocationId\", \"fkInvoiceStatusId\", \"SubTotal\", \"TaxTotal\", "
         "\"InvoiceTotal\", \"OutstandingBalance\", \"InvoiceReference\") SELECT x + 1, x, "
         "date_trunc('day', localtimestamp) - (364 - (x - 1) * 365 / " + invoices + ") * interval '1 day' + "
         "((x - 1) * 365 % " + invoices + ")::bigint * 86400 / " + invoices + " * interval '1 second', x % " +
         addresses + " + 2, x % " + addresses +
         " + 2, 1, 1, 10 + x % 100, 2 + x % 20, "
         "12 + x % 100 + x % 20, 0, 'REF' || x FROM generate_series(1, " +
         invoices +
         ") x;"
         "INSERT INTO \"InvoicePayments\" (\"fkInvoiceId\", \"fkPaymentMethodId\", \"PaymentAmount\", \"fkTransId\") "
         "SELECT \"InvoiceId\", \"InvoiceNumber\" % 5 + 1, CASE WHEN \"InvoiceNumber\" % 2 = 0 THEN "
         "floor(\"InvoiceTotal\" / 2) ELSE \"InvoiceTotal\" END, 1 FROM \"invoices\" WHERE \"system\" = 0;"
         "INSERT INTO \"InvoicePayments\" (\"fkInvoiceId\", \"fkPaymentMethodId\", \"PaymentAmount\", \"fkTransId\") "
         "SELECT \"InvoiceId\", (\"InvoiceNumber\" + 1) % 5 + 1, \"InvoiceTotal\" - floor(\"InvoiceTotal\" / 2), 1 "
         "FROM \"invoices\" WHERE \"system\" = 0 AND \"InvoiceNumber\" % 2 = 0;"
         "ANALYZE";
}

// The search's select straight on the engine: the variables the procedure works out from the
// call's arguments (the date bounds, no number, no text patterns), bound to its translation.
bench::EngineStatement engineSearch(db::Session& session, const std::string& call) {
  return bench::EngineStatement(session, call, bench::invoicesSearchLocals);
}

// SQLite's plan of the statement; false when it scans the invoices or misses the date index.
bool showPlan(db::Session& session, const bench::EngineStatement& search) {
  const db::ResultPtr plan = session.engine().run("EXPLAIN QUERY PLAN " + search.sql(), search.values());
  std::printf("SQLite's plan of the day search:\n");
  bool usesIndex = false, scans = false;
  for (int r = 0; r < plan->rowCount(); ++r) {
    const std::string detail(plan->textOf(plan->cell(r, plan->columnCount() - 1)));
    std::printf("  %s\n", detail.c_str());
    if (detail.rfind("SEARCH i USING INDEX IX_invoices_InvoiceDate", 0) == 0) usesIndex = true;
    if (detail == "SCAN i" || detail.rfind("SCAN i ", 0) == 0 || detail.rfind("SCAN invoices", 0) == 0) scans = true;
  }
  const bool ok = usesIndex && !scans;
  std::printf("  %s\n", ok ? "the invoices are searched through IX_invoices_InvoiceDate"
                           : "NOT AS EXPECTED: the invoices are scanned, or the date index is not used");
  return ok;
}

void measure(const char* engine, TDataModule_SQLServer& module, bool processorTime) {
  // A load must raise no box: every invoice is paid in full by its payments.
  int boxes = 0;
  setMessageBoxPresenter([&boxes](const MessageBoxRequest& r) {
    ++boxes;
    std::fprintf(stderr, "unexpected box: [%s] %s\n", r.caption.c_str(), r.text.c_str());
    return MsgOk;
  });
  auto time = [processorTime](const std::function<void()>& run) { return bench::milliseconds(processorTime, run); };

  TFrame_InvoicesList frame;
  frame.resize(1600, 900);
  frame.show();
  frame.initialise();
  const QDate today = QDate::currentDate();
  const QDate day = today.addDays(-10);

  struct Case {
    const char* name;
    std::function<void()> choose;
  };
  const Case cases[] = {
      {"a day",
       [&] {
         frame.RzPageControl_Filter->setCurrentWidget(frame.TabSheet_ByDay);
         frame.MonthCalendar_InvoiceDate->setSelectedDate(day);
       }},
      {"a month",
       [&] {
         frame.RzPageControl_Filter->setCurrentWidget(frame.TabSheet_Advanced);
         frame.DateTimePicker_StartDate->setDate(today.addDays(-30));
         frame.DateTimePicker_EndDate->setDate(today);
         frame.JvCheckedComboBox_ItemCategories->setAllChecked(false);
       }},
      {"the year", [&] { frame.RzPageControl_Filter->setCurrentWidget(frame.TabSheet_Settings); }},
  };
  bool planOk = true;
  std::printf("%s, %d invoices, %d payments (best of %d runs, %s):\n", engine, kInvoices, kInvoices * 3 / 2, kRuns,
              processorTime ? "processor time" : "elapsed time");
  for (const Case& c : cases) {
    c.choose();
    frame.buildSearch();
    const std::string call = frame.getSearchText();
    const bench::EngineStatement alone = engineSearch(*module.session(), call);
    if (std::string(engine) == "SQLite" && std::string(c.name) == "a day") planOk = showPlan(*module.session(), alone);
    frame.loadInvoices(false);
    const int listed = static_cast<int>(frame.getInvoiceRows().size());
    const std::string payments =
        "EXEC sp_InvoicePayments_selectPaymentsForInvoiceIds @invoiceIds='" + frame.getInvoiceIds().toCommaText() + "'";

    double engineTime = 1e300, procedureTime = 1e300, paymentsTime = 1e300, sizingTime = 1e300, whole = 1e300,
           paint = 1e300;
    for (int run = 0; run < kRuns; ++run) {
      engineTime = std::min(engineTime, time([&] {
                              if (alone.run() != listed) throw std::runtime_error("the engine lists another count");
                            }));
      procedureTime = std::min(procedureTime, time([&] {
                                 DataSet ds;
                                 if (!module.RunSelectQuery(ds, call) || ds.recordCount() != listed)
                                   throw std::runtime_error("the procedure failed");
                               }));
      paymentsTime = std::min(paymentsTime, time([&] {
                                DataSet ds;
                                if (!module.RunSelectQuery(ds, payments)) throw std::runtime_error("payments failed");
                                Currency sum;
                                for (; !ds.eof(); ds.next()) sum += ds.field(1).asCurrency();
                              }));
      sizingTime = std::min(sizingTime, time([&] { autoSizeListViewColumns(frame.RzListView_Invoices, 1.0f, -1); }));
      // Each load starts, as in the program, from a window its event loop has painted.
      QCoreApplication::processEvents();
      whole = std::min(whole, time([&] { frame.loadInvoices(false); }));
      paint = std::min(paint, time([] { QCoreApplication::processEvents(); }));
    }
    const double rest = std::max(0.0, whole - procedureTime - paymentsTime - sizingTime);
    std::printf("  %s: %d invoices (%s)\n", c.name, listed,
                call.size() > 90 ? (call.substr(0, 87) + "...").c_str() : call.c_str());
    auto line = [engineTime](const char* what, double ms, const char* aim) {
      std::printf("    %-42s %9.1f ms  %6.2f x%s\n", what, ms, ms / engineTime, aim);
    };
    line("the search on the engine alone", engineTime, "");
    line("the procedure through DataSet", procedureTime, "  (aim: at most 1.5)");
    line("the payments query with the listed ids", paymentsTime, "  (aim: at most 1)");
    line("the column sizing", sizingTime, "");
    line("the rest: the list fill, totals, methods, pie", rest, "");
    line("the whole of loadInvoices(false)", whole,
         std::string(c.name) == "a day" ? "  (aim: at most 3)" : "  (aim: at most 10)");
    line("then the event loop's paint of the window", paint, "  (printed only)");
  }
  setMessageBoxPresenter({});
  if (boxes > 0) throw std::runtime_error("a load raised a message box");
  if (!planOk) throw std::runtime_error("the day search does not search the date index");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  return bench::onEachEngine("bench_invoices", [](bench::Database& db) {
    db.run(db.postgres() ? postgresRows() : sqliteRows());
    measure(db.engineName(), db.module(), !db.postgres());
  });
}
