// The drops diary on a year of drops in a SQLite database made by the creation code: 73,000
// drops over the 365 days from today (200 a day on 5 vans and 4 time slots) at 50,000 addresses,
// each with four item links (two collected, two delivered). Three loads are timed:
//   (a) one day for all vans through refreshList(false), Job Details panel and sizing included;
//   (b) a search over the whole year, capped at 10,000 drops, filling the drops view, without
//       and with a colour script;
//   (c) the "Show Items" view of those 10,000 drops (about 40,000 item lines).
// For each: the procedure's own select, translated, run on the engine alone; the procedure call
// through DataSet (and, for the drops, DropRecords); the list fill; the column sizing; and their
// ratios to the engine alone. Each time is the best of seven runs of processor time; the ratios
// are medians of the runs' own ratios. Before timing it prints the query plan of the day's
// select and fails when it scans drops instead of searching IX_drops_DropDate_fkVanId_fkDropSlotId.
#include <QDateEdit>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/catalogue.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "drops/droprecords.h"
#include "drops/dropslist.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "ui/scripthost.h"
#include "values/datetimetext.h"

namespace {

// Drops are numbered from 0 and dated by x / kPerDay, so 365 * 200 = 73,000 of them fill days 0 to
// 364. 200 is a multiple of the 20 pairs of van and slot, which gives each pair 10 drops a day;
// another kPerDay should keep that if the days are to stay even.
constexpr int kDays = 365, kPerDay = 200, kAddresses = 50000, kItems = 50000, kRuns = 7;

// Fills the tables with values worked out from a row counter, so that runs on the same day get the
// same rows. Van 1 and slot 1 are used by the drops but not inserted here: the created database
// has to hold them already. The text of today goes straight into the SQL, so it must be a plain
// date that SQLite's date() can read.
void fill(TDataModule_SQLServer& module, const std::string& today) {
  const std::string drops = std::to_string(kDays * kPerDay);
  // Order matters: the links are selected from drops, so drops come first. For x = 250 the drop
  // gets DropId 251, day 250 / 200 = 1 (tomorrow), van 1, slot 1 + 50 % 4 = 3 and address 2 +
  // 1,979,750 % 50,000 = 29,752. Addresses run from 2 to 50,001, exactly the range this formula
  // yields. Drop 1 links to items 6 to 9, alternating collected and delivered. The closing
  // checkpoint moves the write-ahead log into the database file, so the timed reads do not have to
  // go through it.
  module.session()->engine().runScript(
      "INSERT INTO vans (VanId, VanName, MaxItems, MaxWeight, MaxDrops) VALUES (2, 'Van 2', 60, 3000, 50), "
      "(3, 'Van 3', 60, 3000, 50), (4, 'Van 4', 60, 3000, 50), (5, 'Van 5', 60, 3000, 50);"
      "INSERT INTO DropSlots (DropSlotId, DropSlotName, SortOrder) VALUES (2, 'Morning', 2), (3, 'Afternoon', 3), "
      "(4, 'Evening', 4);"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kAddresses) +
      ") INSERT INTO contacts (ContactId, ContactNumber, phone) SELECT x + 1, x, '01632 ' || (100000 + x) FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kAddresses) +
      ") INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, address, PostCode, calc_FullName) "
      "SELECT x + 1, x + 1, 1, 'Surname' || (x % 997), x || ' Mill Lane' || char(13) || char(10) || 'Thornby', "
      "'QX' || (x % 500) || ' ' || (x % 9) || 'AB', 'Mr Surname' || (x % 997) FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kItems) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded, "
      "ItemWeight, LastInvoiceSalePrice) SELECT x, 'Stock item number ' || x, 1, 1, 1, '2024-05-01 10:00:00', 12.5, "
      "(x % 90) + 0.99 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < " + drops + " - 1"
      ") INSERT INTO drops (DropId, DropDate, fkVanId, fkDropSlotId, fkDropAddressId, DropInstructions, "
      "DropOptionsText, calc_dropRevenue, calc_collectionCount, calc_collectionWeight, calc_deliveryCount, "
      "calc_deliveryWeight, DropFlagged) SELECT x + 1, date('" + today + "', '+' || (x / " +
      std::to_string(kPerDay) + ") || ' days') || ' 00:00:00', 1 + x % 5, 1 + (x / 5) % 4, "
      "2 + (x * 7919) % " + std::to_string(kAddresses) + ", 'Ring the bell', '', 25.5, 2, 25, 2, 25, x % 50 = 0 "
      "FROM n;"
      "WITH RECURSIVE k(y) AS (SELECT 0 UNION ALL SELECT y + 1 FROM k WHERE y < 3) "
      "INSERT INTO ItemDropLinks (fkDropId, fkItemId, delivery) SELECT d.DropId, 1 + (d.DropId * 4 + k.y) % " +
      std::to_string(kItems) + " + 1, k.y % 2 FROM drops d, k ORDER BY d.DropId, k.y;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
}

// The first select of a procedure's body (the one whose rows the call returns).
const db::BodyStatement* firstSelect(const db::BodyStatement& st) {
  // The node itself is tested before its children, depth first, so a select nested in an earlier
  // block wins over a later one at the top level. The result points into the tree passed in and is
  // valid only as long as that tree.
  if (st.kind == db::BodyStatement::Sql && !st.tokens.empty() && st.tokens.front().upper == "SELECT") return &st;
  for (const db::BodyStatement& child : st.children)
    if (const db::BodyStatement* found = firstSelect(child)) return found;
  return nullptr;
}

// A procedure's select as the engine runs it, with its variables bound to the values the body
// works out for one call (names in capitals with the at sign; unnamed ones are NULL).
struct EngineStatement {
  std::string sql;
  // One value for each parameter of sql, in the order in which the translator lists them.
  db::Values values;
};

// Builds the baseline for the ratios: the same select the procedure runs, without the procedure
// around it. A key in variables that matches no parameter is not reported, and the parameter it
// was meant for is bound to NULL; the row counts checked in main are what would show such a slip.
EngineStatement engineStatement(db::Session& session, const char* procedure,
                                const std::map<std::string, db::Value>& variables) {
  const db::Procedure* p = session.catalogue().find(procedure);
  // An unknown procedure and one without a select both end in the same message and exit, as no
  // ratio can be worked out without the baseline.
  const db::BodyStatement* select = p ? firstSelect(p->body) : nullptr;
  if (!select) {
    std::fprintf(stderr, "no select in %s\n", procedure);
    std::exit(1);
  }
  const db::Token* begin = select->tokens.data();
  const db::Token* end = begin + select->tokens.size();
  // The end marker is cut off so that the translator gets only the tokens of the statement.
  if (end > begin && (end - 1)->kind == db::Token::End) --end;
  const db::TranslatedStatement st = session.translator().translate(begin, end);
  EngineStatement out{st.sql, {}};
  for (const db::ParamRef& ref : st.params) {
    const auto found = variables.find(ref.name);
    out.values.push_back(db::bindValue(ref, found == variables.end() ? db::Value() : found->second));
  }
  return out;
}

// Returns the row count so that the caller can check that the timed select did the expected work.
int runOnEngine(db::Session& session, const EngineStatement& st) {
  return session.engine().run(st.sql, st.values)->rowCount();
}

// The plan of the day's select: false when it scans drops or misses the date index.
bool showDayPlan(db::Session& session, const EngineStatement& st) {
  const db::ResultPtr plan = session.engine().run("EXPLAIN QUERY PLAN " + st.sql, st.values);
  std::printf("the day's select:\n");
  bool usesIndex = false, scans = false;
  for (int r = 0; r < plan->rowCount(); ++r) {
    // SQLite puts the readable description of a plan step in the last column.
    const std::string detail(plan->textOf(plan->cell(r, plan->columnCount() - 1)));
    std::printf("  %s\n", detail.c_str());
    if (detail.find("IX_drops_DropDate_fkVanId_fkDropSlotId") != std::string::npos) usesIndex = true;
    // The select names drops by the alias d, and the plan shows the alias. The space in "SCAN d "
    // keeps other names beginning with d from matching. A line such as "SCAN d USING INDEX
    // IX_drops_DropDate_fkVanId_fkDropSlotId" sets both flags and still fails: walking the whole
    // index is not a search.
    if (detail == "SCAN d" || detail.rfind("SCAN d ", 0) == 0 || detail.rfind("SCAN drops", 0) == 0) scans = true;
  }
  const bool ok = usesIndex && !scans;
  std::printf("  %s\n", ok ? "searches the date index" : "NOT AS EXPECTED: drops scanned, or the date index not used");
  return ok;
}

struct Figures {
  // The starting values are larger than any real time, so the first run always replaces them
  // through std::min.
  double engine = 1e300, procedure = 1e300, fill = 1e300, sizing = 1e300;
  // Kept per run, because both times of a ratio must come from the same run.
  std::vector<double> procedureRatios, fillRatios;
};

using bench::median;

// The printed ratio need not equal the quotient of the printed times. Runs of 10 and 15 ms, 8 and
// 14 ms, and 10 and 13 ms give ratios 1.5, 1.75 and 1.3, median 1.5, while the best times are 8
// and 13 ms, quotient 1.63. The aims are only printed; nothing fails when one is missed.
void print(const char* title, const Figures& f, const char* fillName, double fillAim) {
  std::printf("%s (processor time, best of %d runs):\n", title, kRuns);
  std::printf("  the select on the engine alone:          %9.2f ms\n", f.engine);
  std::printf("  the procedure through DataSet:           %9.2f ms  ratio %.2f (aim: at most 1.5)\n", f.procedure,
              median(f.procedureRatios));
  std::printf("  %-40s %9.2f ms  ratio %.2f (aim: at most %.0f)\n", fillName, f.fill, median(f.fillRatios), fillAim);
  // The two best times may come from different runs, so the difference could fall below zero and
  // is held at 0.
  std::printf("  of which the list's own work (no calls):  %9.2f ms\n", std::max(0.0, f.fill - f.procedure));
  std::printf("  of which the column sizing:              %9.2f ms\n", f.sizing);
}

}  // namespace

int main(int argc, char** argv) {
  bench::Application app(argc, argv);
  const auto database = bench::Database::sqlite("drops.db", false);
  TDataModule_SQLServer& module = database->module();
  const DateTime today = DateTime::now().date();
  fill(module, dateToSqlText(today));
  if (!loadServerOptions()) {
    std::fprintf(stderr, "the options did not load: %s\n", getServerOptionsError().c_str());
    return 1;
  }
  // Set after the options have loaded, so that the load cannot replace them.
  remoteOptions.UseCustomDropColours = true;
  remoteOptions.DropCollectionTextColour = 0x0000FF;
  remoteOptions.DropDeliveryTextColour = 0xFF0000;
  remoteOptions.DropMixedTextColour = 0x008000;
  if (!initialiseScripting()) return 1;
  db::Session& session = *module.session();

  // yearEnd is exclusive: the last drops lie on day 364, and this is day 365.
  const std::string fromDay = dateTimeToSqlText(today), yearEnd = dateTimeToSqlText(today.addDays(kDays));
  const db::Value none;
  const std::map<std::string, db::Value> common = {{"@ITEMFILTER", db::Value(0)}, {"@LINKKIND", db::Value(-1)}};
  // insert leaves existing keys alone, so a value given in more wins over the one in common.
  auto with = [&common](std::map<std::string, db::Value> more) {
    more.insert(common.begin(), common.end());
    return more;
  };
  const EngineStatement daySelect = engineStatement(
      session, "sp_drops_selectDropsData",
      with({{"@FROMDAY", db::Value(fromDay)}, {"@BEFOREDAY", db::Value(dateTimeToSqlText(today.addDays(1)))}}));
  const EngineStatement yearSelect = engineStatement(
      session, "sp_drops_selectDropsData", with({{"@FROMDAY", db::Value(fromDay)}, {"@BEFOREDAY", db::Value(yearEnd)}}));
  // A bad plan does not stop the run: the timings are still taken, and the result decides the exit
  // code at the end.
  const bool planOk = showDayPlan(session, daySelect);

  TFrame_DropsList frame;
  frame.resize(1280, 800);
  frame.show();
  frame.setup(false, DateTime::now(), -1, -1);
  frame.adjustLayout();
  auto check = [](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "%s\n", what);
      std::exit(1);
    }
  };
  // The list must already show today's 200 drops here, since the query text taken from the frame
  // next is the one timed as the procedure call.
  check(frame.RzListView_Drops->rowCount() == kPerDay, "the day does not list 200 drops");

  // (a) the day, through refreshList(false).
  const std::string dayCall = frame.getDropsQuery().getText();
  Figures day;
  // The three loads are timed in turn within each run, so that a slow spell of the machine touches
  // both sides of a ratio.
  for (int run = 0; run < kRuns; ++run) {
    int rows = 0;
    const double e = processorMilliseconds([&] { rows = runOnEngine(session, daySelect); });
    check(rows == kPerDay, "the day's select");
    // Includes reading each row into DropRecords, not just the call.
    const double p = processorMilliseconds([&] {
      DataSet ds;
      DropRecords records;
      check(module.RunSelectQuery(ds, dayCall), "the day's call");
      for (; !ds.eof(); ds.next()) records.addFromDataSet(ds);
    });
    const double f = processorMilliseconds([&] { frame.refreshList(false); });
    // The refresh has sized the columns already; sizing the filled list once more by itself shows
    // what share of the refresh it takes.
    day.sizing = std::min(day.sizing, processorMilliseconds([&] {
                            autoSizeListViewColumns(frame.RzListView_Drops, 1.0f, -1);
                          }));
    day.engine = std::min(day.engine, e);
    day.procedure = std::min(day.procedure, p);
    day.fill = std::min(day.fill, f);
    day.procedureRatios.push_back(p / e);
    day.fillRatios.push_back(f / e);
  }
  print("(a) one day for all vans, 200 drops", day, "refreshList(false) with Job Details:", 10);

  // (b) the year's search, capped at 10,000 drops.
  frame.RzPageControl1->setCurrentWidget(frame.TabSheet_Search);
  frame.prepareDropsQuery(TFrame_DropsList::kSearchDrops);
  frame.DateTimePicker_Search_StartDate->setDate(today.toQDate());
  // The last day that has drops, day 364; it matches the exclusive yearEnd used for the engine's
  // select.
  frame.DateTimePicker_Search_EndDate->setDate(today.addDays(kDays - 1).toQDate());
  // Prepared again now that both dates are set, so that the text read next carries them.
  frame.prepareDropsQuery(TFrame_DropsList::kSearchDrops);
  const std::string yearCall = frame.getDropsQuery().getText();
  // Times the engine afresh at each use, so the figures with and without the script each have
  // their own baseline.
  auto measureSearch = [&](const char* title, double aim) {
    Figures f;
    for (int run = 0; run < kRuns; ++run) {
      int rows = 0;
      const double e = processorMilliseconds([&] { rows = runOnEngine(session, yearSelect); });
      // 73,000 drops match, yet the select itself must return just the limit; otherwise engine and
      // list would be compared on different amounts of work.
      check(rows == TFrame_DropsList::kDropsLimit, "the year's select");
      const double p = processorMilliseconds([&] {
        DataSet ds;
        DropRecords records;
        check(module.RunSelectQuery(ds, yearCall), "the year's call");
        for (; !ds.eof(); ds.next()) records.addFromDataSet(ds);
      });
      const double l = processorMilliseconds([&] { frame.refreshList(false); });
      check(frame.RzListView_Drops->rowCount() == TFrame_DropsList::kDropsLimit, "the year's list");
      f.sizing = std::min(f.sizing, processorMilliseconds([&] {
                            autoSizeListViewColumns(frame.RzListView_Drops, 1.0f, -1);
                          }));
      f.engine = std::min(f.engine, e);
      f.procedure = std::min(f.procedure, p);
      f.fill = std::min(f.fill, l);
      f.procedureRatios.push_back(p / e);
      f.fillRatios.push_back(l / e);
    }
    print(title, f, "the fill of the drops view, sized:", aim);
  };
  measureSearch("(b) the year's search, 10,000 drops, no colour script", 8);
  // Defined only after the first measurement. It recolours the drops whose id divides by 3, such
  // as 3, 6 and 9, and hands the others their colour back.
  if (!runScriptText("function onOverrideDropColour(id, colour)\n"
                     "  if tonumber(id) % 3 == 0 then return '#804000' end\n"
                     "  return colour\n"
                     "end"))
    return 1;
  measureSearch("(b) the year's search, 10,000 drops, with a colour script", 10);
  // Restarting the script host drops the colour function, so that (c) is timed without it.
  closeScripting();
  initialiseScripting();

  // (c) the items view of those drops: both calls, then the item lines.
  DropRecords listed;
  {
    DataSet ds;
    check(module.RunSelectQuery(ds, yearCall), "the year's call");
    for (; !ds.eof(); ds.next()) listed.addFromDataSet(ds);
  }
  // Takes the same ids and flags as itemsCall below; the two must be changed together or their row
  // counts part.
  const EngineStatement itemsSelect = engineStatement(
      session, "sp_drops_selectDropsItemsData",
      {{"@DROPIDS", db::Value(listed.getIdsText())}, {"@SHOWCOLLECTIONITEMS", db::Value(1)},
       {"@SHOWDELIVERYITEMS", db::Value(1)}});
  const std::string itemsCall = "EXEC sp_drops_selectDropsItemsData @dropIds='" + listed.getIdsText() +
                                "',  @showCollectionItems=1,  @showDeliveryItems=1";
  frame.TabSet_DisplayMode->setCurrentIndex(TFrame_DropsList::kShowItems);
  // Read straight after the tab change, so the change itself must have refilled the list. With
  // four links a drop, 10,000 drops give about 40,000 lines, and the engine and the call are both
  // held to this count.
  const int itemLines = frame.RzListView_Drops->rowCount();
  Figures items;
  for (int run = 0; run < kRuns; ++run) {
    int rows = 0;
    // Timed because the refresh in this view loads the drops as well as their items.
    const double drops = processorMilliseconds([&] { runOnEngine(session, yearSelect); });
    const double e = processorMilliseconds([&] { rows = runOnEngine(session, itemsSelect); });
    check(rows == itemLines, "the items select");
    const double p = processorMilliseconds([&] {
      DataSet ds;
      check(module.RunSelectQuery(ds, itemsCall), "the items call");
      check(ds.recordCount() == itemLines, "the items call's rows");
    });
    const double l = processorMilliseconds([&] { frame.refreshList(false); });
    items.sizing = std::min(items.sizing, processorMilliseconds([&] {
                              autoSizeListViewColumns(frame.RzListView_Drops, 1.0f, -1);
                            }));
    items.engine = std::min(items.engine, e);
    items.procedure = std::min(items.procedure, p);
    items.fill = std::min(items.fill, l);
    items.procedureRatios.push_back(p / e);
    // Set against both selects: with 20 ms for the drops, 80 ms for the items and a refresh of 500
    // ms the ratio is 500 / 100 = 5. The procedure's ratio above covers the items call alone and
    // so uses e by itself.
    items.fillRatios.push_back(l / (drops + e));
  }
  std::printf("%d item lines; the fill (both calls, the lines, the sizing) is set against both selects on the "
              "engine alone\n",
              itemLines);
  print("(c) the items view of the 10,000 drops", items, "refreshList(false) in the items view:", 8);

  // Cleared while the database is still open; the frame and then the database are destroyed after
  // this, in reverse order of their declaration.
  DataModule_SQLServer = nullptr;
  return planOk ? 0 : 1;
}
