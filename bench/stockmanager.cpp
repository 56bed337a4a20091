// Listing 100,000 items in the stock manager through loadItems, on a database made by the
// creation code: the whole load on the Items List page beside the query and reading its rows,
// the three price splits of every row's own prices, and the column sizing on its own. Each
// time is the best of seven runs of processor time, taken in turns; the ratio is the median of
// the seven runs' own ratios, so that a machine busy with other work, or changing its speed,
// slows both sides of each alike. The goal: the whole load at most 1.5 times its rows read
// straight, every column the list reads taken as the engine gives it (the splits, the cells and
// the totals are the load's own cost), and at most
// 80 MB of resident memory added by the listed items (the frame's rows and its list), counted
// after the allocator has handed back what the load freed. The frame is shown, as on the main
// window. It runs twice: on prices of a few hundred amounts, as stock has them (equal prices are
// split once per load), and with every item priced apart, where each row splits its three prices.
#include <QCoreApplication>
#include <QTabWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "bench/stockdatabase.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "items/stockmanager.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/currencytext.h"

namespace {

constexpr int kItems = 100000;
constexpr int kRuns = 7;
const char* const kStatement = kStockStatement;

// The process's resident memory in MB, once the allocator has returned its free pages.
double residentMegabytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  const std::unique_ptr<bench::Database> database = makeStockDatabase(kItems);
  if (!database) return 1;
  TDataModule_SQLServer& module = database->module();
  localOptions.enableDevFeatures = true;

  // Shown: a load includes laying out and drawing the list.
  TFrame_StockManager frame;
  frame.resize(1280, 800);
  frame.show();
  frame.setup();
  frame.adjustLayout();
  frame.setListQuery(kStatement);
  // The frame and its empty list before anything is listed; one load on the Images page first,
  // so that what a first load allocates once (the query's plan, the fonts) is counted before.
  frame.RzPageControl_Items->setCurrentWidget(frame.TabSheet_Images);
  frame.loadItems(false);
  frame.clearItemsList();
  frame.RzPageControl_Items->setCurrentWidget(frame.TabSheet_ItemsList);
  frame.ToolButton_ResetListClick();
  frame.setListQuery(kStatement);
  const double before = residentMegabytes();

  auto load = [&] {
    frame.loadItems(false);
    if (frame.getRows().size() != static_cast<size_t>(kItems) || frame.RzListView_StockItems->rowCount() != kItems) {
      std::fprintf(stderr, "the list holds %d lines, not %d\n", frame.RzListView_StockItems->rowCount(), kItems);
      std::exit(1);
    }
  };
  auto query = [&] {
    DataSet ds;
    if (!module.RunSelectQuery(ds, kStatement)) std::exit(1);
    int sum = 0;
    for (; !ds.eof(); ds.next()) sum += ds.fieldByName("ItemNumber").asInteger();
    if (sum == 0) std::exit(1);
  };
  // The rows read straight: every column the list reads, each as the engine gives it (texts,
  // numbers, money, the date), with nothing made of them.
  auto rowsReadStraight = [&] {
    DataSet ds;
    if (!module.RunSelectQuery(ds, kStatement)) std::exit(1);
    const char* const texts[] = {"TypeCode", "CategoryName", "ItemName", "ItemStatusName", "calc_NameAndAddress",
                                 "LocationName"};
    const char* const integers[] = {"ItemId", "ItemNumber", "BatchId", "BatchNumber", "fkItemPriceVatCodeId",
                                    "ItemPriceVatCalcMethod", "ItemPrice2VatCalcMethod", "fkCostPriceVatCodeId",
                                    "CostPriceVatCalcMethod"};
    const char* const amounts[] = {"ItemPrice", "ItemPrice2", "CostPrice"};
    std::vector<int> textColumns, integerColumns, amountColumns;
    for (const char* name : texts) textColumns.push_back(ds.findField(name));
    for (const char* name : integers) integerColumns.push_back(ds.findField(name));
    for (const char* name : amounts) amountColumns.push_back(ds.findField(name));
    const int dateColumn = ds.findField("DateAdded"), weightColumn = ds.findField("ItemWeight");
    size_t sum = 0;
    Currency money;
    for (; !ds.eof(); ds.next()) {
      for (int c : textColumns) sum += ds.field(c).asString().size();
      for (int c : integerColumns) sum += static_cast<size_t>(ds.field(c).asInteger());
      for (int c : amountColumns) money += ds.field(c).asCurrency();
      sum += static_cast<size_t>(ds.field(dateColumn).asDateTime().toQDate().day());
      sum += static_cast<size_t>(ds.field(weightColumn).asFloat());
    }
    if (sum == 0 && money == Currency()) std::exit(1);
  };
  // The splits alone, for the figure: every row's three prices, as the query gives them, each
  // split as the list splits them (as a line of one).
  struct Price {
    Currency amount;
    int vatCodeId;
    int method;
  };
  std::vector<Price> prices;
  auto readPrices = [&] {
    prices.clear();
    DataSet ds;
    if (!module.RunSelectQuery(ds, kStatement)) std::exit(1);
    for (; !ds.eof(); ds.next()) {
      const int vat = ds.fieldByName("fkItemPriceVatCodeId").asInteger();
      prices.push_back({ds.fieldByName("ItemPrice").asCurrency(), vat, ds.fieldByName("ItemPriceVatCalcMethod").asInteger()});
      prices.push_back({ds.fieldByName("ItemPrice2").asCurrency(), vat, ds.fieldByName("ItemPrice2VatCalcMethod").asInteger()});
      prices.push_back({ds.fieldByName("CostPrice").asCurrency(), ds.fieldByName("fkCostPriceVatCodeId").asInteger(),
                        ds.fieldByName("CostPriceVatCalcMethod").asInteger()});
    }
  };
  auto splits = [&] {
    Currency total;
    for (const Price& p : prices) {
      Currency net, vat, gross;
      splitPriceAsLine(p.amount, p.vatCodeId, p.method, net, vat, gross);
      total += gross;
    }
    if (total == Currency()) std::exit(1);
  };
  // The money texts alone, for the figure: the five amounts each line shows (the price, the
  // second price, the cost's net, VAT and gross), each made as the list makes a new one.
  std::vector<Currency> shownAmounts;
  auto readAmounts = [&] {
    shownAmounts.clear();
    for (size_t i = 0; i + 2 < prices.size(); i += 3) {
      Currency net, vat, gross;
      splitPriceAsLine(prices[i].amount, prices[i].vatCodeId, prices[i].method, net, vat, gross);
      shownAmounts.push_back(gross);
      splitPriceAsLine(prices[i + 1].amount, prices[i + 1].vatCodeId, prices[i + 1].method, net, vat, gross);
      shownAmounts.push_back(gross);
      splitPriceAsLine(prices[i + 2].amount, prices[i + 2].vatCodeId, prices[i + 2].method, net, vat, gross);
      shownAmounts.push_back(net);
      shownAmounts.push_back(vat);
      shownAmounts.push_back(gross);
    }
  };
  auto moneyTexts = [&] {
    size_t length = 0;
    for (Currency amount : shownAmounts) length += formatCurrency(amount, true).size();
    if (length == 0) std::exit(1);
  };
  auto sizing = [&] { autoSizeListViewColumns(frame.RzListView_StockItems, 1.0f, -1); };

  // The figures of one kind of stock, printed with their ratio.
  auto measure = [&](const char* stock) {
    readPrices();
    readAmounts();
    double whole = 1e300, queryTime = 1e300, straightTime = 1e300, splitTime = 1e300, sizingTime = 1e300, after = 0,
           textsTime = 1e300;
    std::vector<double> ratios, queryRatios;
    for (int run = 0; run < kRuns; ++run) {
      const double q = processorMilliseconds(query);
      const double r = processorMilliseconds(rowsReadStraight);
      // Each load starts, as in the program, from a window its event loop has painted: the
      // column sizing timed after the last load left the list to repaint.
      QCoreApplication::processEvents();
      const double w = processorMilliseconds(load);
      sizingTime = std::min(sizingTime, processorMilliseconds(sizing));
      after = std::max(after, residentMegabytes());
      const double sp = processorMilliseconds(splits);
      textsTime = std::min(textsTime, processorMilliseconds(moneyTexts));
      ratios.push_back(w / r);
      queryRatios.push_back(w / q);
      queryTime = std::min(queryTime, q);
      straightTime = std::min(straightTime, r);
      whole = std::min(whole, w);
      splitTime = std::min(splitTime, sp);
    }
    std::printf("loadItems of %d items, %s (processor time, best of %d runs):\n", kItems, stock, kRuns);
    std::printf("  the whole load:             %9.1f ms\n", whole);
    std::printf("  the query (one column read):%9.1f ms\n", queryTime);
    std::printf("  its rows read straight:     %9.1f ms (every listed column read as the engine gives it)\n",
                straightTime);
    std::printf("  three price splits per row: %9.1f ms (part of the whole load)\n", splitTime);
    std::printf("  five money texts per row:   %9.1f ms (each made anew; part of the whole load where amounts"
                " do not repeat)\n",
                textsTime);
    std::printf("  the column sizing:          %9.1f ms\n", sizingTime);
    std::printf("  ratio of the whole load to its rows read straight: %.2f (goal: at most 1.5; the median of the"
                " runs' own ratios)\n",
                bench::median(ratios));
    std::printf("  ratio of the whole load to the query with one column read: %.2f (for comparison)\n",
                bench::median(queryRatios));
    // What the load does beyond reading its rows: the cells, the totals, the caption's event runs
    // and (on a cache miss) the splits; the splits' share says how much of it they are.
    const double own = whole - straightTime;
    std::printf("  the load's own work beyond its rows: %.1f ms, of which the price splits at most %.1f ms (%.0f %%)\n",
                own, splitTime, own > 0 ? 100.0 * std::min(splitTime, own) / own : 0.0);
    const double ratio = bench::median(ratios);
    if (ratio > 1.5) {
      // Why the goal was missed, measured: the splits are the invoice line's own arithmetic and
      // the texts the money formatter's, which rows whose amounts are all apart cannot share.
      const double splitsPart = std::min(splitTime, own);
      const double textsPart = std::min(textsTime, own - splitsPart);
      std::printf("  goal missed: of the %.1f ms beyond its rows, the price splits take %.1f ms and the money texts"
                  " %.1f ms measured alone (every row splits three prices and shows five amounts no other row has;"
                  " the list keeps the invoice line's arithmetic and makes each cell's text as it fills, since"
                  " sorting, sizing and export read them); without both the load would be %.2f times its rows. The"
                  " rest, %.1f ms, is storing the rows and the cells' texts, the totals, and the caption's four"
                  " event runs, the last of which paints the list\n",
                  own, splitsPart, textsPart,
                  straightTime > 0 ? (whole - splitsPart - textsPart) / straightTime : 0.0,
                  own - splitsPart - textsPart);
    }
    std::printf("  resident memory added by the listed items: %.1f MB (goal: at most 80)\n", after - before);
  };
  measure("prices of 200, 150 and 40 amounts");
  // Every item priced apart: no two lines split alike.
  database->run(
      "UPDATE items SET ItemPrice = ItemNumber / 100.0 + 0.99, ItemPrice2 = ItemNumber / 100.0 + 0.5, "
      "CostPrice = ItemNumber / 100.0 + 0.25 WHERE ItemNumber BETWEEN 1 AND " + std::to_string(kItems));
  database->settle();
  measure("every price apart");
  return 0;
}
