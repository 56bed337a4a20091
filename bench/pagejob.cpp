// A long list printed as a page job into PDF: 10,000 table rows of six columns on a test
// printer, reported as the time per job and the pages printed per second.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <string>

#include "bench/support/benchsupport.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printjob.h"

namespace {

constexpr int kRows = 10000;

void BM_TenThousandRowsIntoPdf(benchmark::State& state) {
  // Removed with its contents when the function returns, so it has to outlive every job below.
  QTemporaryDir dir;
  printerchoice::setTestPrinters({"Bench PDF"}, fromQ(dir.path()));
  // Summed over all the jobs and divided by their number only at the end.
  int pages = 0;
  for (auto _ : state) {
    PrintJobClass job;
    if (!job.beginJob("Bench PDF", false, "Stock list", true, true, false)) {
      state.SkipWithError(job.getLastError().c_str());
      break;
    }
    // The order of these calls gives the column indexes 0 to 5 that printCell takes below; the six
    // widths add up to 100.
    job.addAlignedColumn("Number", 12, 1);
    job.addAlignedColumn("Item", 30, 1);
    job.addAlignedColumn("Type", 16, 1);
    job.addAlignedColumn("Added", 14, 1);
    job.addAlignedColumn("Status", 14, 1);
    job.addAlignedColumn("Price", 14, 2);
    job.printColumnHeadings();
    for (int i = 0; i < kRows; ++i) {
      // Noted before the row's cells, because printing them may move the job to another page; the
      // comparison after the sixth cell then repeats the headings once for that change.
      const int page = job.getPageNumber();
      job.printCell(0, std::to_string(100000 + i));
      job.printCell(1, "Oak chest of drawers, three drawers " + std::to_string(i % 97));
      job.printCell(2, "Furniture");
      job.printCell(3, "12/03/2024");
      job.printCell(4, "In stock");
      // Runs from 0.50 to 249.50 and starts again: row 260 gives 10.50.
      job.printCell(5, std::to_string(i % 250) + ".50");
      if (job.getPageNumber() != page) job.printColumnHeadings();
    }
    pages += job.getPageNumber();
    job.endJob();
  }
  // An average per job: three jobs of 200 pages would give 600 / 3 = 200. The rate below takes the
  // undivided total, which the library divides by the measured time.
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) / static_cast<double>(state.iterations()));
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * kRows);
  // The test printer is withdrawn while its folder still exists.
  printerchoice::setTestPrinters({}, "");
}

BENCHMARK(BM_TenThousandRowsIntoPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
