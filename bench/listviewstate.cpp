// Keeping a list view's state across a refill of 10,000 lines: the save and the restore on
// their own, next to the refill itself, for a single-select and a multi-select list (every
// tenth line selected), scrolled to line 5,000 with line 5,003 selected, with and without
// uniform row heights. Column sizing of the same list is shown beside them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include <memory>

#include "bench/support/benchsupport.h"
#include "ui/listviewutils.h"

namespace {

constexpr int kLines = 10000;

// The list views of the system show one line of text per row, so a list may declare uniform
// row heights; without them a tree view measures every row between a changed one and the top.
std::unique_ptr<QTreeWidget> makeList(bool multi, bool uniform = false) {
  auto list = std::make_unique<QTreeWidget>();
  list->setUniformRowHeights(uniform);
  list->setColumnCount(4);
  list->setHeaderLabels({"Number", "Name", "Location", "Flag"});
  list->setRootIsDecorated(false);
  list->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  list->resize(600, 400);
  list->show();
  QApplication::processEvents();
  return list;
}

void refill(QTreeWidget& list) {
  list.clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(kLines);
  for (int i = 0; i < kLines; ++i)
    items << new QTreeWidgetItem(
        {QString::number(100000 + i), QString("Donated item %1").arg(i), "Station Road Shop", i % 3 ? "Yes" : "-"});
  list.addTopLevelItems(items);
}

void selectAndScroll(QTreeWidget& list, bool multi) {
  list.setCurrentItem(list.topLevelItem(5003));
  if (multi)
    for (int i = 0; i < kLines; i += 10) list.topLevelItem(i)->setSelected(true);
  list.scrollToItem(list.topLevelItem(5000), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
}

// The refill alone, of a list that holds the selection and scroll position each time.
void BM_Refill(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto list = makeList(multi, state.range(1) != 0);
  refill(*list);
  for (auto _ : state) {
    state.PauseTiming();
    selectAndScroll(*list, multi);
    state.ResumeTiming();
    refill(*list);
    QApplication::processEvents();
  }
}

void BM_Save(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto list = makeList(multi, state.range(1) != 0);
  refill(*list);
  selectAndScroll(*list, multi);
  for (auto _ : state) {
    ListViewState saved(list.get());
    saved.save();
    benchmark::DoNotOptimize(saved.getSavedItemIndex());
  }
}

void BM_Restore(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto list = makeList(multi, state.range(1) != 0);
  refill(*list);
  selectAndScroll(*list, multi);
  ListViewState saved(list.get());
  for (auto _ : state) {
    state.PauseTiming();
    saved.save();
    refill(*list);
    state.ResumeTiming();
    saved.restore();
  }
}

// The whole reload as a list screen does it: save, refill, restore.
void BM_ReloadWithState(benchmark::State& state) {
  const bool multi = state.range(0) != 0;
  auto list = makeList(multi, state.range(1) != 0);
  refill(*list);
  selectAndScroll(*list, multi);
  for (auto _ : state) {
    auto* saved = new ListViewState(list.get());
    saved->save();
    refill(*list);
    saved->restore();
    delete saved;
    QApplication::processEvents();
  }
}

void BM_AutoSizeColumns(benchmark::State& state) {
  auto list = makeList(false);
  refill(*list);
  for (auto _ : state) autoSizeListViewColumns(list.get(), 1.0f, -1);
}

BENCHMARK(BM_Refill)->ArgNames({"multi", "uniform"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->ArgNames({"multi", "uniform"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Restore)->ArgNames({"multi", "uniform"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadWithState)->ArgNames({"multi", "uniform"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoSizeColumns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const bench::Application app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
