// Appending to the output window, which keeps every line: the time per line while the window
// holds its first 10,000 lines and while it goes from 90,000 to 100,000 lines should be alike.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <string>

#include "bench/support/benchsupport.h"
#include "ui/output.h"

namespace {

// Serves both as the number of timed lines and as the gap left by the fill: 100000 - 10000 = 90000
// lines go in before timing, so the last timed line is number 100,000.
constexpr int kBatch = 10000;

// The caller keeps the returned pointer for the whole benchmark, since the window is destroyed
// with it. Events are processed once here so that the work of showing the window stays out of the
// timings.
std::unique_ptr<TForm_Output> visibleWindow() {
  auto form = std::make_unique<TForm_Output>();
  form->show();
  QCoreApplication::processEvents();
  return form;
}

void appendLines(int count, int& n) {
  for (int i = 0; i < count; ++i) writeOutput("Line " + std::to_string(++n) + " of the log-in steps");
}

void BM_AppendFirst10000(benchmark::State& state) {
  auto form = visibleWindow();
  int n = 0;
  for (auto _ : state) {
    writeOutput("Line " + std::to_string(++n) + " of the log-in steps");
    // Ten times in 10,000 lines, inside the timed loop, so the window's deferred work counts
    // towards the time per line.
    if (n % 1000 == 0) QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AppendLast10000Of100000(benchmark::State& state) {
  auto form = visibleWindow();
  int n = 0;
  appendLines(100000 - kBatch, n);
  QCoreApplication::processEvents();
  for (auto _ : state) {
    writeOutput("Line " + std::to_string(++n) + " of the log-in steps");
    if (n % 1000 == 0) QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AppendBoldAndColouredLast10000(benchmark::State& state) {
  auto form = visibleWindow();
  int n = 0;
  appendLines(100000 - kBatch, n);
  for (auto _ : state) {
    ++n;
    // Odd numbers go in bold and even ones in red, 5,000 of each in a batch.
    if (n % 2) writeOutputBold("Status " + std::to_string(n));
    else writeOutputColoured("Error " + std::to_string(n), clRed);
    if (n % 1000 == 0) QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations());
}

// The count is fixed because the window grows with each iteration; a count picked by the library
// would change the range of lines measured.
BENCHMARK(BM_AppendFirst10000)->Iterations(kBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendLast10000Of100000)->Iterations(kBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendBoldAndColouredLast10000)->Iterations(kBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
