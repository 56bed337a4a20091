// The Item Data Exporter over 100,000 and then 200,000 items with all 73 columns shown, each on a
// SQLite database made by the creation code (2,000 donors, one item in five sold, each on an
// invoice of its own: 20,000 invoices at 100,000 items): "Execute Query" from the statement to the filled, shown list, beside reading the
// same statement through DataSet alone; then one sort of the filled list by a column heading.
// After the Google Benchmark runs (at the first size) it runs both sizes in seven rounds, each
// size's run and read in turns within a round, and prints for each size the processor time of
// both (the best of its runs), the median of the runs' ratios (aim: at most 3), and
// the peak resident memory of one run above what the process held before it, in its parts: the
// filled list's own storage and what the run held beyond it (aim: bounded, the list's storage
// plus a block of rows, since the rows go from the engine into the list a block at a time), beside
// the peak of the DataSet read, which holds the whole result; then how the run and its peak grew
// from the first size to the second, by the best runs (aim: linear, at most 2.2 times). The
// rounds let both sizes meet the same spells of a shared machine's speed.
#include <benchmark/benchmark.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QTabWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/processortime.h"
#include "bench/support/benchsupport.h"
#include "core/datamodule_sqlserver.h"
#include "invoices/vathelpers.h"
#include "reports/itemdataexporter.h"
#include "ui/recordlist.h"

namespace {

int kItems = 100000;
constexpr int kRuns = 7;

TForm_ItemDataExporter* form = nullptr;
TDataModule_SQLServer* module = nullptr;

void fill(bench::Database& d) {
  d.run(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 2000) "
      "INSERT INTO contacts (ContactNumber, fkContactTypeId, phone, email, MemberNum) "
      "SELECT 1000 + x, 1, '0100 ' || x, 'donor' || x || '@example.org', 'M' || x FROM n;"
      "INSERT INTO addresses (fkContactId, title, FirstName, surname, address, PostCode, fkRegionId, "
      "calc_NameAndAddress) SELECT ContactId, 'Ms', 'Name' || ContactNumber, 'Surname' || ContactNumber, "
      "ContactNumber || ' High Street' || char(13, 10) || 'Kestlebury', 'QX1 1AA', 1, "
      "'Ms Name' || ContactNumber || ' Surname' || ContactNumber || ', ' || ContactNumber || ' High Street, "
      "Kestlebury, QX1 1AA' FROM contacts WHERE system = 0;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " + std::to_string(kItems / 5) + ") "
      "INSERT INTO invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
      "fkInvoiceStatusId, InvoiceReference, SubTotal, TaxTotal, InvoiceTotal) "
      "SELECT x, '2024-05-20 10:00:00', 2 + x % 2000, 2 + x % 2000, 1, 1, 'REF' || x, 10, 2, 12 FROM n;"
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < " +
      std::to_string(kItems) +
      ") INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
      "FirstInvoiceId, FirstInvoiceSalePrice, InvoiceNumbers, DateAdded, DateCollected, ItemPrice, ItemPrice2, "
      "ItemPrice2VatCalcMethod, CostPrice, ItemWeight, SerialNumber) "
      "SELECT x, 'Stock item number ' || x, 1, 1, 1, 2 + x % 2000, CASE WHEN x % 5 = 0 THEN 1 + x / 5 ELSE 1 END, "
      "CASE WHEN x % 5 = 0 THEN 12 ELSE 0 END, CASE WHEN x % 5 = 0 THEN '' || (x / 5) ELSE '' END, "
      "'2024-05-01 10:00:00', '2024-05-02 00:00:00', (x % 200) + 0.99, (x % 150) + 0.5, 1, (x % 40) + 0.25, 1.5, "
      "'SN' || x FROM n;"
      "PRAGMA wal_checkpoint(TRUNCATE)");
}

void executeQuery() {
  form->executeQuery();
  if (form->RzListView_Output->rowCount() != kItems || form->RzListView_Output->columnCount() != kItemDataColumnCount) {
    std::fprintf(stderr, "the list holds %d lines of %d columns\n", form->RzListView_Output->rowCount(),
                 form->RzListView_Output->columnCount());
    std::exit(1);
  }
}

void readThroughDataSet() {
  const ItemDataStatement s = buildItemDataStatement(form->getSettings());
  DataSet ds;
  if (!module->RunSelectQuery(ds, s.query.getText(), s.values)) std::exit(1);
  int64_t sum = 0;
  for (; !ds.eof(); ds.next()) sum += ds.fieldByName("ItemNumber").asInteger();
  if (ds.recordCount() != kItems || sum == 0) std::exit(1);
}

void BM_ExecuteQuery(benchmark::State& state) {
  for (auto _ : state) executeQuery();
}
void BM_DataSetAlone(benchmark::State& state) {
  for (auto _ : state) readThroughDataSet();
}
void BM_SortByHeading(benchmark::State& state) {
  QHeaderView* heading = form->RzListView_Output->header();
  for (auto _ : state) emit heading->sectionClicked(1);  // "Item Name", each click the other way round
}

BENCHMARK(BM_ExecuteQuery)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DataSetAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByHeading)->Unit(benchmark::kMillisecond)->Iterations(6);

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return 0;
}

struct Figures {
  double listed = 0, read = 0, ratio = 0, sort = 0;
  double beforeMb = 0, peakMb = 0, keptMb = 0, readPeakMb = 0;
};

// One database of that many items and its exporter, shown and run once; select() makes it the
// one the measurements use.
struct Size {
  explicit Size(int count) : items(count), database(bench::Database::sqlite("items.db")) {
    kItems = items;
    module = &database->module();
    fill(*database);
    vatHelpers::getDefaultVatCodeId();
    f = std::make_unique<TForm_ItemDataExporter>();
    f->initialise();
    f->resize(1280, 800);
    f->show();
    f->DateTimePicker_NewItems_StartDate->setDate(QDate(2024, 5, 1));
    f->DateTimePicker_NewItems_EndDate->setDate(QDate(2024, 5, 31));
    form = f.get();
    executeQuery();  // what a first run sets up once (the plan, the fonts)
  }
  ~Size() {
    if (form == f.get()) form = nullptr;
    f.reset();
    if (module == &database->module()) DataModule_SQLServer = module = nullptr;
  }
  void select() {
    kItems = items;
    DataModule_SQLServer = module = &database->module();
    form = f.get();
  }

  const int items;
  const std::unique_ptr<bench::Database> database;
  std::unique_ptr<TForm_ItemDataExporter> f;
  std::vector<double> listed, read, ratios;
  double sortMs = 0;
};

// A size's run and its read alone, one after the other.
void runOnce(Size& size) {
  size.select();
  const double a = processorMilliseconds(executeQuery);
  const double b = processorMilliseconds(readThroughDataSet);
  size.listed.push_back(a);
  size.read.push_back(b);
  size.ratios.push_back(a / b);
}

// A size's figures: its best runs and their ratio, its sort, then the peaks of one run and of
// one read alone, with every list emptied first.
Figures measure(Size& size, Size& other) {
  size.select();
  Figures out;
  out.sort = size.sortMs;
  out.listed = *std::min_element(size.listed.begin(), size.listed.end());
  out.read = *std::min_element(size.read.begin(), size.read.end());
  out.ratio = bench::median(size.ratios);

  other.f->RzListView_Output->clear();
  size.f->RzListView_Output->clear();
  malloc_trim(0);
  const long before = statusKb("VmRSS");
  { std::ofstream("/proc/self/clear_refs") << "5"; }  // a new peak from here
  executeQuery();
  const long peak = statusKb("VmHWM");
  malloc_trim(0);
  const long after = statusKb("VmRSS");
  // The same statement read through DataSet alone, for what the engine's whole result costs.
  malloc_trim(0);
  const long beforeRead = statusKb("VmRSS");
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  readThroughDataSet();
  out.readPeakMb = static_cast<double>(statusKb("VmHWM") - beforeRead) / 1024.0;
  out.beforeMb = static_cast<double>(before) / 1024.0;
  out.peakMb = static_cast<double>(peak - before) / 1024.0;
  out.keptMb = static_cast<double>(after - before) / 1024.0;
  size.f->RzListView_Output->clear();
  malloc_trim(0);

  std::printf("%d items, %d columns (processor time, best of %d)\n", size.items, kItemDataColumnCount, kRuns);
  std::printf("  Execute Query to the filled list  %8.0f ms\n", out.listed);
  std::printf("  the statement through DataSet     %8.0f ms\n", out.read);
  std::printf("  ratio (median)                    %8.2f   (aim: at most 3)\n", out.ratio);
  std::printf("  one sort by a heading             %8.0f ms\n", out.sort);
  std::printf("  peak memory of a run              %8.0f MB above the %0.f MB before it "
              "(aim: bounded, the list's storage plus a block)\n",
              out.peakMb, out.beforeMb);
  std::printf("    the filled list's storage       %8.0f MB\n", out.keptMb);
  std::printf("    beyond it: the block and work   %8.0f MB\n", out.peakMb - out.keptMb);
  std::printf("  peak memory of the DataSet read   %8.0f MB (the whole result held)\n", out.readPeakMb);
  std::fflush(stdout);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // A settings folder of its own: no column choice stored, so all 73 columns are shown.
  bench::Application app(argc, argv);
  Size small(100000);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Size large(200000);
  // Both sizes in each round, in turns (the first of them alternating), so that a spell of the
  // machine's speed or slowness falls on both alike.
  for (int round = 0; round < kRuns; ++round) {
    if (round % 2 == 0) runOnce(small), runOnce(large);
    else runOnce(large), runOnce(small);
  }
  for (Size* size : {&small, &large}) {
    size->select();
    size->sortMs = processorMilliseconds([] { emit form->RzListView_Output->header()->sectionClicked(2); });
  }
  const Figures smallFigures = measure(small, large);
  const Figures largeFigures = measure(large, small);
  std::printf("from 100,000 to 200,000 items (aim: linear, at most 2.2 times; the best runs of %d rounds that ran "
              "both sizes in turns)\n",
              kRuns);
  std::printf("  Execute Query                     %8.2f times\n", largeFigures.listed / smallFigures.listed);
  std::printf("  the statement through DataSet     %8.2f times\n", largeFigures.read / smallFigures.read);
  std::printf("  the fill beyond the read          %8.2f times (%.0f and %.0f ms)\n",
              (largeFigures.listed - largeFigures.read) / (smallFigures.listed - smallFigures.read),
              smallFigures.listed - smallFigures.read, largeFigures.listed - largeFigures.read);
  std::printf("  peak memory of a run              %8.2f times (%.0f MB at 200,000)\n",
              largeFigures.peakMb / smallFigures.peakMb, largeFigures.peakMb);
  std::printf("    beyond the list's storage       %8.0f and %.0f MB (aim: bounded, no growth with the rows)\n",
              smallFigures.peakMb - smallFigures.keptMb, largeFigures.peakMb - largeFigures.keptMb);
  std::printf("  peak memory of the DataSet read   %8.2f times\n", largeFigures.readPeakMb / smallFigures.readPeakMb);
  return 0;
}
