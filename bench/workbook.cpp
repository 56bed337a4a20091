// A script's large workbook: loading a workbook of 100,000 rows by 10 columns, then 100,000
// excel.setCell calls and excel.saveAs, with the time of each step and the peak memory; beside
// it libxlsxwriter writing the same cells alone, as the engine's writer does (constant memory).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/support/benchsupport.h"
#include "platform/qtext.h"
#include "scriptlib/scriptlibrary.h"
#include "ui/scripthost.h"

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// The process's peak resident memory in megabytes since the last reset.
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Starts a new peak from the memory in use now.
void resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The cells of the workbook: per row five texts, four numbers and a boolean.
void writeCells(lxw_worksheet* sheet) {
  char text[64];
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (c < 5) {
        std::snprintf(text, sizeof text, "Item %d/%d donated at the Riverside shop", r, c);
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text, nullptr);
      } else if (c < 9) {
        worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), r * 1.25 + c, nullptr);
      } else {
        worksheet_write_boolean(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), r % 2, nullptr);
      }
    }
  }
}

bool writeWithLibxlsxwriter(const std::string& path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  if (!workbook) return false;
  writeCells(workbook_add_worksheet(workbook, "Stock"));
  return workbook_close(workbook) == LXW_NO_ERROR;
}

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}

const std::string& fixture() {
  static const std::string path = [] {
    const std::string p = fromQ(folder().path()) + "/stock.xlsx";
    if (!writeWithLibxlsxwriter(p)) std::fprintf(stderr, "cannot write the fixture %s\n", p.c_str());
    return p;
  }();
  return path;
}

void BM_ScriptLoadSetCellSaveAs(benchmark::State& state) {
  const std::string source = fixture();
  const std::string target = fromQ(folder().path()) + "/changed.xlsx";
  if (!initialiseScripting()) {
    state.SkipWithError(getScriptingLastError().c_str());
    return;
  }
  // Each step as its own chunk, so that its time can be told apart.
  const std::string load = "book = excel.load([==[" + source + "]==])";
  const std::string fill = "for r = 1, " + std::to_string(kRows) + " do excel.setCell(book, 1, 3, r, 'Checked ' .. r) end";
  const std::string save = "saved = excel.saveAs(book, [==[" + target + "]==]); excel.close(book)";
  double loadSeconds = 0, fillSeconds = 0, saveSeconds = 0;
  resetPeak();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!runScriptText(load)) state.SkipWithError("excel.load failed");
    loadSeconds += secondsSince(start);
    start = std::chrono::steady_clock::now();
    runScriptText(fill);
    fillSeconds += secondsSince(start);
    start = std::chrono::steady_clock::now();
    runScriptText(save);
    saveSeconds += secondsSince(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_s"] = loadSeconds / n;
  state.counters["setCell_s"] = fillSeconds / n;
  state.counters["saveAs_s"] = saveSeconds / n;
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["file_MB"] = static_cast<double>(QFile(toQ(target)).size()) / (1024.0 * 1024.0);
  closeScripting();
}

void BM_LibxlsxwriterAlone(benchmark::State& state) {
  const std::string target = fromQ(folder().path()) + "/alone.xlsx";
  resetPeak();
  for (auto _ : state)
    if (!writeWithLibxlsxwriter(target)) state.SkipWithError("libxlsxwriter failed");
  state.counters["peak_MB"] = peakMegabytes();
  state.counters["file_MB"] = static_cast<double>(QFile(toQ(target)).size()) / (1024.0 * 1024.0);
}

// libxlsxwriter first, so that its peak is not the memory the script's run kept.
BENCHMARK(BM_LibxlsxwriterAlone)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScriptLoadSetCellSaveAs)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  setScriptLibraryRegistration(registerScriptLibrary);
  fixture();  // written before the measurements
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
