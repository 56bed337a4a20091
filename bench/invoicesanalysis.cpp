// The invoices browser's analysis tabs on a year of invoices, on a database made by the creation
// code: 200,000 invoices over the last 365 days, 500,000 lines (four fifths of them items, one
// item a line, of 3,000 item types in 40 categories; the rest service lines of 20 descriptions in
// mixed letter case) and 300,000 payments. After a month's search (the Advanced page) and after
// the whole year's ("Update" on the Settings page) it times the "Daily Totals" tab, the "Invoices
// Items" tab and the "Invoices Breakdown" tab (list and graph), and deleting 100 selected
// invoices (with the list's load that follows, and that load alone). For each tab it prints the statement on the engine alone (the procedure's select as
// the translator makes it, its values bound), the fill, the column sizing, and their ratios to
// the engine alone. Aims: "Daily Totals" at most 2 times its search, "Invoices Items" at most 8
// times its query, "Invoices Breakdown" at most 3 times its query. Each time is the best of three
// runs: processor time on SQLite, which runs in this process, elapsed time on PostgreSQL, where
// it runs too when the tests' cluster variables name one (QUENLOW_TEST_PGHOST, _PGPORT, _PGLOGIN,
// _PGPASSWORD). For the month it prints too what the sums cost with one category look-up per item
// line, the breakdown list not handed the categories that its query has read: a path no screen
// takes (the breakdown tab and the daily summary read the categories joined in their query).

#include <QDateEdit>
#include <QTabWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "database/session.h"
#include "invoices/invoiceslist.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "ui/checkedcombobox.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"

namespace {

constexpr int kInvoices = 200000;
constexpr int kLines = 500000;
constexpr int kTypes = 3000;
constexpr int kCategories = 40;
constexpr int kRuns = 3;

// Invoice x + 1 is dated as a till writes them, later with each number (the first 364 days ago,
// the last today), to address x % 5,000 + 2, paid in full by one payment or, for even x, two.
// Line y (1 .. 500,000) belongs to invoice y % 200,000 + 2; four lines in five are of item
// y + 1 (type y % 3,000 + 2, category type % 40 + 2), the fifth a service line.
std::string rows(bool postgres) {
  const std::string invoices = std::to_string(kInvoices), lines = std::to_string(kLines);
  auto series = [postgres](const std::string& to) { return bench::series(postgres, std::stoi(to)); };
  auto q = [postgres](const std::string& name) { return bench::quoted(postgres, name); };
  const std::string date =
      postgres ? "date_trunc('day', localtimestamp) - (364 - (x - 1) * 365 / " + invoices +
                     ") * interval '1 day' + ((x - 1) * 365 % " + invoices + ")::bigint * 86400 / " + invoices +
                     " * interval '1 second'"
               : "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime', 'start of day', '-' || (364 - (x - 1) * 365 / " +
                     invoices + ") || ' days', '+' || (((x - 1) * 365 % " + invoices + ") * 86400 / " + invoices +
                     ") || ' seconds')";
  const std::string half = postgres ? "floor(" + q("InvoiceTotal") + " / 2)" : "CAST(InvoiceTotal AS INTEGER) / 2";
  const std::string service =
      postgres ? "(ARRAY['Delivery','DELIVERY','Repair','Collection fee','Small items','delivery','Gift wrap',"
                 "'Paint','Clearance','Assembly','Upholstery','Fitting','Disposal','Cleaning','Storage','Spares',"
                 "'Valuation','Testing','Postage','Donation'])[x / 5 % 20 + 1]"
               : "CASE x / 5 % 20 WHEN 0 THEN 'Delivery' WHEN 1 THEN 'DELIVERY' WHEN 2 THEN 'Repair' WHEN 3 THEN "
                 "'Collection fee' WHEN 4 THEN 'Small items' WHEN 5 THEN 'delivery' WHEN 6 THEN 'Gift wrap' WHEN 7 "
                 "THEN 'Paint' WHEN 8 THEN 'Clearance' WHEN 9 THEN 'Assembly' WHEN 10 THEN 'Upholstery' WHEN 11 THEN "
                 "'Fitting' WHEN 12 THEN 'Disposal' WHEN 13 THEN 'Cleaning' WHEN 14 THEN 'Storage' WHEN 15 THEN "
                 "'Spares' WHEN 16 THEN 'Valuation' WHEN 17 THEN 'Testing' WHEN 18 THEN 'Postage' ELSE 'Donation' END";
  // On PostgreSQL the rows are planted with the key triggers off: the checks of keys that may
  // hold -1 run row by row.
  std::string s = postgres ? "SET statement_timeout = 0; SET session_replication_role = replica;" : "";
  s += "INSERT INTO " + q("PaymentMethods") + " (" + q("PaymentMethodId") + ", " + q("PaymentMethodName") + ", " +
       q("SortOrder") + ") VALUES (2, 'Card', 2), (3, 'Cheque', 3), (4, 'Gift voucher', 4), (5, 'Bank transfer', 5);";
  s += "INSERT INTO " + q("transactions") + " (" + q("TransId") + ", " + q("TransNumber") + ", " + q("TransDate") +
       ", " + q("fkLocationId") + ") VALUES (1, 1, '2024-01-01', 1);";
  s += "INSERT INTO " + q("contacts") + " (" + q("ContactId") + ", " + q("ContactNumber") + ") SELECT x + 1, x" +
       series("5000") + ";";
  s += "INSERT INTO " + q("addresses") + " (" + q("AddressId") + ", " + q("fkContactId") + ", " + q("SortOrder") +
       ", " + q("address") + ", " + q("PostCode") + ", " + q("calc_FullName") + ") SELECT x + 1, x + 1, 1, x || ' Mill Lane', 'QX' || (x % 500), 'Mr Surname' || x" +
       series("5000") + ";";
  s += "INSERT INTO " + q("ItemCategories") + " (" + q("CategoryId") + ", " + q("CategoryName") +
       ") SELECT x + 1, 'Category ' || x" + series(std::to_string(kCategories)) + ";";
  s += "INSERT INTO " + q("weights") + " (" + q("WeightId") + ", " + q("WeightDescription") + ", " +
       q("fkCategoryId") + ", " + q("TypeCode") + ") SELECT x + 1, 'Type ' || x, x % " +
       std::to_string(kCategories) + " + 2, 'T' || x" + series(std::to_string(kTypes)) + ";";
  s += "INSERT INTO " + q("items") + " (" + q("ItemId") + ", " + q("ItemNumber") + ", " + q("ItemName") + ", " +
       q("fkItemTypeId") + ", " + q("fkItemStatusId") + ", " + q("fkLocationId") + ") SELECT x + 1, x + 1000, 'Item ' || x, x % " +
       std::to_string(kTypes) + " + 2, 1, 1" + series(lines) + " WHERE x % 5 <> 0;";
  s += "INSERT INTO " + q("invoices") + " (" + q("InvoiceId") + ", " + q("InvoiceNumber") + ", " + q("InvoiceDate") +
       ", " + q("fkInvoiceAddressId") + ", " + q("fkCustomerAddressId") + ", " + q("fkLocationId") + ", " +
       q("fkInvoiceStatusId") + ", " + q("SubTotal") + ", " + q("TaxTotal") + ", " + q("InvoiceTotal") + ", " +
       q("OutstandingBalance") + ") SELECT x + 1, x, " + date + ", x % 5000 + 2, x % 5000 + 2, 1, 1, 10 + x % 100, " +
       "2 + x % 20, 12 + x % 100 + x % 20, 0" + series(invoices) + ";";
  s += "INSERT INTO " + q("InvoiceLines") + " (" + q("fkInvoiceId") + ", " + q("LineDescription") + ", " +
       q("fkItemId") + ", " + q("cSubTotal") + ", " + q("cTaxTotal") + ", " + q("cLineTotal") +
       ") SELECT x % " + invoices + " + 2, CASE WHEN x % 5 = 0 THEN " + service +
       " ELSE 'Item ' || x END, CASE WHEN x % 5 = 0 THEN 1 ELSE x + 1 END, 5 + x % 7, 1, 6 + x % 7" + series(lines) + ";";
  s += "INSERT INTO " + q("InvoicePayments") + " (" + q("fkInvoiceId") + ", " + q("fkPaymentMethodId") + ", " +
       q("PaymentAmount") + ", " + q("fkTransId") + ") SELECT " + q("InvoiceId") + ", " + q("InvoiceNumber") +
       " % 5 + 1, CASE WHEN " + q("InvoiceNumber") + " % 2 = 0 THEN " + half + " ELSE " + q("InvoiceTotal") +
       " END, 1 FROM " + q("invoices") + " WHERE " + q("system") + " = 0;";
  s += "INSERT INTO " + q("InvoicePayments") + " (" + q("fkInvoiceId") + ", " + q("fkPaymentMethodId") + ", " +
       q("PaymentAmount") + ", " + q("fkTransId") + ") SELECT " + q("InvoiceId") + ", (" + q("InvoiceNumber") +
       " + 1) % 5 + 1, " + q("InvoiceTotal") + " - " + half + ", 1 FROM " + q("invoices") + " WHERE " + q("system") +
       " = 0 AND " + q("InvoiceNumber") + " % 2 = 0;";
  s += postgres ? "SET session_replication_role = DEFAULT; ANALYZE" : "PRAGMA wal_checkpoint(TRUNCATE)";
  return s;
}

// A procedure's select straight on the engine, with the values its body would bind: the call's
// arguments and, for the search, the date bounds it works out from them.
bench::EngineStatement engineStatement(db::Session& session, const std::string& call) {
  return bench::EngineStatement(session, call, bench::invoicesSearchLocals);
}

void measure(const char* engine, TDataModule_SQLServer& module, bool processorTime) {
  int boxes = 0;
  setMessageBoxPresenter([&boxes](const MessageBoxRequest& r) {
    // The deletion's "Confirm" is answered Yes; any other box is a fault.
    if (r.caption == "Confirm") return MsgYes;
    ++boxes;
    std::fprintf(stderr, "unexpected box: [%s] %s\n", r.caption.c_str(), r.text.c_str());
    return MsgOk;
  });
  auto time = [processorTime](const std::function<void()>& run) { return bench::milliseconds(processorTime, run); };
  auto best = [processorTime](const std::function<void()>& run) { return bench::bestOf(kRuns, processorTime, run); };

  TFrame_InvoicesList frame;
  frame.resize(1600, 900);
  frame.show();
  frame.initialise();
  currentOperator.setRight(OperatorRight::AllowDeleteInvoices, true);
  const QDate today = QDate::currentDate();
  struct Case {
    const char* name;
    std::function<void()> choose;
  };
  const Case cases[] = {
      {"a month",
       [&] {
         frame.RzPageControl_Filter->setCurrentWidget(frame.TabSheet_Advanced);
         frame.DateTimePicker_StartDate->setDate(today.addDays(-30));
         frame.DateTimePicker_EndDate->setDate(today);
         frame.JvCheckedComboBox_ItemCategories->setAllChecked(false);
       }},
      {"the year", [&] { frame.RzPageControl_Filter->setCurrentWidget(frame.TabSheet_Settings); }},
  };
  std::printf("%s, %d invoices, %d lines, %d payments (best of %d runs, %s):\n", engine, kInvoices, kLines,
              kInvoices * 3 / 2, kRuns, processorTime ? "processor time" : "elapsed time");
  for (const Case& c : cases) {
    c.choose();
    frame.buildSearch();
    frame.loadInvoices(false);
    const std::string ids = frame.getInvoiceIds().toCommaText();
    const int listed = static_cast<int>(frame.getInvoiceRows().size());
    const bench::EngineStatement search = engineStatement(*module.session(), frame.getSearchText());
    const bench::EngineStatement items =
        engineStatement(*module.session(), "EXEC sp_InvoiceLines_selectInvoicesItemsData @invoiceIds='" + ids + "'");
    const bench::EngineStatement breakdown = engineStatement(
        *module.session(), "EXEC sp_InvoiceLines_selectInvoicesBreakdownData @invoiceIds='" + ids + "'");
    int lines = 0;
    const double searchAlone = best([&] {
      if (search.run() != listed) throw std::runtime_error("the engine lists another count");
    });
    const double itemsAlone = best([&] { lines = items.run(); });
    const double breakdownAlone = best([&] { breakdown.run(); });

    const double daily = best([&] { frame.fillDailyTotalsList(); });
    const double dailySizing = best([&] { autoSizeListViewColumns(frame.RzListView_DailyTotals, 1.0f, -1); });
    const double itemsFill = best([&] { frame.fillItemsList(); });
    const double itemsSizing = best([&] { autoSizeListViewColumns(frame.RzListView_InvoicesItems, 1.0f, -1); });
    const double breakdownFill = best([&] { frame.fillBreakdown(); });
    const double breakdownSizing =
        best([&] { autoSizeListViewColumns(frame.RzListView_BreakdownCategories, 1.0f, -1); });
    if (!frame.itemsLoaded || !frame.breakdownLoaded) throw std::runtime_error("a tab did not fill");
    const int entries = frame.getBreakdownList().getCount();

    std::printf("  %s: %d invoices, %d lines, %d breakdown entries\n", c.name, listed, lines, entries);
    auto line = [](const char* what, double ms, double alone, const char* aim) {
      std::printf("    %-52s %9.1f ms  %6.2f x%s\n", what, ms, ms / alone, aim);
    };
    line("Daily Totals: the search on the engine alone", searchAlone, searchAlone, "");
    line("Daily Totals: the fill", daily, searchAlone, "  (aim: at most 2)");
    line("Daily Totals: the column sizing", dailySizing, searchAlone, "");
    line("Invoices Items: the query on the engine alone", itemsAlone, itemsAlone, "");
    line("Invoices Items: the fill (query, groups, sizing)", itemsFill, itemsAlone, "  (aim: at most 8)");
    line("Invoices Items: the column sizing", itemsSizing, itemsAlone, "");
    line("Invoices Breakdown: the query on the engine alone", breakdownAlone, breakdownAlone, "");
    line("Invoices Breakdown: the fill, list and graph", breakdownFill, breakdownAlone, "  (aim: at most 3)");
    line("Invoices Breakdown: the column sizing", breakdownSizing, breakdownAlone, "");
    if (std::string(c.name) == "a month") {
      // The same lines summed with one category look-up per item line, as addLine reads it when
      // it is not handed the categories the query has read.
      DataSet ds;
      if (!module.RunSelectQuery(ds, "EXEC sp_InvoiceLines_selectInvoicesBreakdownData @invoiceIds='" + ids + "'"))
        throw std::runtime_error("the breakdown query failed");
      InvoicesBreakdownList plain;
      const double lookUps = time([&] {
        DataSet rows;
        rows.assign(ds.result());
        for (; !rows.eof(); rows.next())
          plain.addLine(rows.field(0).asInteger(), rows.field(1).asInteger(), rows.field(2).asInteger(),
                        rows.field(3).asString(), rows.field(4).asCurrency(), rows.field(5).asCurrency(),
                        rows.field(6).asCurrency());
      });
      if (plain.getCount() != entries) throw std::runtime_error("the look-ups give other entries");
      line("Invoices Breakdown: the sums with a look-up per line", lookUps, breakdownAlone, "  (printed only)");
      // No screen sums this way: the cost of the path the screens would take without the join.
      std::printf(
          "    (no screen takes that path: the breakdown tab and the daily summary hand the breakdown the\n"
          "     categories their query read, joined on the engine; a line looks its category up only when\n"
          "     the query did not read it, an item added meanwhile, once per item)\n");
    }

    // Deleting the first 100 listed invoices, which loads the list again, and that load alone.
    // Both are printed as measured: the reload's own spread on a year's list is wider than the
    // deletion, so their difference would say nothing of it.
    double deleting = 1e300, reload = 1e300;
    for (int r = 0; r < kRuns; ++r) {
      frame.RzPageControl_InvoicesList->setCurrentWidget(frame.TabSheet_Invoices);
      RecordListView* list = frame.RzListView_Invoices;
      list->clearSelection();
      for (int row = 0; row < 100 && row < list->rowCount(); ++row) list->setRowSelected(row, true);
      const int before = list->rowCount();
      const double whole = time([&] { frame.deleteSelectedInvoices(); });
      if (list->rowCount() != before - 100) throw std::runtime_error("the invoices were not deleted");
      deleting = std::min(deleting, whole);
      reload = std::min(reload, time([&] { frame.loadInvoices(true); }));
    }
    std::printf("    %-52s %9.1f ms\n", "deleting 100 selected invoices, the list loaded again", deleting);
    std::printf("    %-52s %9.1f ms\n", "the list's load alone, after it", reload);
  }
  setMessageBoxPresenter({});
  if (boxes > 0) throw std::runtime_error("a message box was raised");
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  return bench::onEachEngine("bench_analysis", [](bench::Database& database) {
    database.run(rows(database.postgres()));
    measure(database.engineName(), database.module(), !database.postgres());
  });
}
