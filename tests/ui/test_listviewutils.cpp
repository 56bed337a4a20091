#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/listviewutils.h"

namespace {

// A shown list of three columns, about ten lines high.
struct ListFixture {
  QTreeWidget list;
  explicit ListFixture(QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection) {
    list.setColumnCount(3);
    list.setHeaderLabels({"Name", "Number", "Flag"});
    list.setSelectionMode(mode);
    list.setRootIsDecorated(false);
    list.header()->setStretchLastSection(false);
    list.resize(400, 260);
    list.show();
    QApplication::processEvents();
  }
  void fill(int n) {
    list.clear();
    for (int i = 0; i < n; ++i)
      list.addTopLevelItem(new QTreeWidgetItem({QString("Line %1").arg(i), QString::number(i * 10), "Yes"}));
  }
  // Save, refill with n lines, restore, as every list screen does.
  void reload(int n) {
    auto* state = new ListViewState(&list);
    state->save();
    fill(n);
    state->restore();
    delete state;
  }
  int topLine() {
    const QModelIndex top = list.indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : -1;
  }
  std::vector<int> selectedLines() {
    std::vector<int> out;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      if (list.topLevelItem(i)->isSelected()) out.push_back(i);
    return out;
  }
};

TEST(ListViewState, SingleSelectionSurvivesAReloadOrFallsBackToTheLastLine) {
  struct Case {
    int refill;
    std::vector<int> selected;
  } cases[] = {{40, {7}}, {10, {7}}, {8, {7}}, {7, {6}}, {5, {4}}, {0, {}}};
  for (const Case& c : cases) {
    ListFixture f;
    f.fill(40);
    f.list.setCurrentItem(f.list.topLevelItem(7));
    f.reload(c.refill);
    EXPECT_EQ(f.selectedLines(), c.selected) << c.refill << " lines";
    EXPECT_EQ(listViewItemIndex(&f.list), c.selected.empty() ? -1 : c.selected[0]);
  }
}

TEST(ListViewState, NothingSelectedOrEmptyListChangesNothing) {
  ListFixture f;
  f.fill(20);
  f.reload(20);
  EXPECT_TRUE(f.selectedLines().empty());

  ListViewState state(&f.list);
  f.fill(0);
  state.save();
  EXPECT_FALSE(state.getHasSavedState());
  f.fill(20);
  f.list.setCurrentItem(f.list.topLevelItem(3));
  state.restore();
  EXPECT_EQ(f.selectedLines(), std::vector<int>{3});

  ListViewState never(&f.list);
  never.restore();
  EXPECT_EQ(f.selectedLines(), std::vector<int>{3});
}

TEST(ListViewState, MultiSelectionKeepsEverySelectedLineThatStillExists) {
  for (auto mode : {QAbstractItemView::ExtendedSelection, QAbstractItemView::MultiSelection}) {
    ListFixture f(mode);
    f.fill(30);
    for (int i : {1, 3, 12, 13, 14, 25}) f.list.topLevelItem(i)->setSelected(true);
    f.reload(30);
    EXPECT_EQ(f.selectedLines(), (std::vector<int>{1, 3, 12, 13, 14, 25})) << mode;
    EXPECT_EQ(listViewItemIndex(&f.list), 1);
    f.reload(14);
    EXPECT_EQ(f.selectedLines(), (std::vector<int>{1, 3, 12, 13})) << mode;
  }
}

TEST(ListViewState, ScrolledLineComesBackToTheTop) {
  for (auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel}) {
    ListFixture f;
    f.list.setVerticalScrollMode(mode);
    f.fill(100);
    f.list.setCurrentItem(f.list.topLevelItem(45));
    f.list.scrollToItem(f.list.topLevelItem(40), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(f.topLine(), 40);
    f.reload(100);
    QApplication::processEvents();
    EXPECT_EQ(f.topLine(), 40) << mode;
    EXPECT_EQ(f.selectedLines(), std::vector<int>{45});
  }
}

TEST(ListViewState, MultiSelectionComesBackInOneChangeWithTheScrollPlace) {
  // Every tenth line selected, the first one current, scrolled far below it; rows of uniform
  // height and of measured height alike.
  for (bool uniform : {false, true}) {
    ListFixture f(QAbstractItemView::ExtendedSelection);
    f.list.setUniformRowHeights(uniform);
    f.fill(300);
    std::vector<int> selected;
    for (int i = 0; i < 300; i += 10) selected.push_back(i);
    f.list.setCurrentItem(f.list.topLevelItem(0));
    for (int i : selected) f.list.topLevelItem(i)->setSelected(true);
    f.list.scrollToItem(f.list.topLevelItem(200), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(f.topLine(), 200);
    auto* state = new ListViewState(&f.list);
    state->save();
    f.fill(300);
    int changes = 0;
    const auto counter = QObject::connect(&f.list, &QTreeWidget::itemSelectionChanged, [&] { ++changes; });
    state->restore();
    QObject::disconnect(counter);
    delete state;
    EXPECT_EQ(changes, 1) << "uniform " << uniform;
    EXPECT_EQ(f.selectedLines(), selected) << "uniform " << uniform;
    EXPECT_EQ(f.list.currentIndex().row(), 0) << "uniform " << uniform;
    EXPECT_EQ(f.topLine(), 200) << "uniform " << uniform;
  }
}

TEST(ListViewState, SecondRestoreDoesNothing) {
  ListFixture f;
  f.fill(20);
  f.list.setCurrentItem(f.list.topLevelItem(7));
  ListViewState state(&f.list);
  state.save();
  f.fill(20);
  state.restore();
  EXPECT_FALSE(state.getHasSavedState());
  f.list.setCurrentItem(f.list.topLevelItem(2));
  state.restore();
  EXPECT_EQ(f.selectedLines(), std::vector<int>{2});
}

TEST(ListViewState, SaveOrRestoreFromASelectionHandlerDuringARestoreDoesNothing) {
  ListFixture f(QAbstractItemView::ExtendedSelection);
  f.fill(20);
  for (int i : {2, 5}) f.list.topLevelItem(i)->setSelected(true);
  ListViewState state(&f.list);
  state.save();
  f.fill(20);
  int calls = 0;
  QObject::connect(&f.list, &QTreeWidget::itemSelectionChanged, [&] {
    ++calls;
    state.save();
    state.restore();
  });
  state.restore();
  EXPECT_GT(calls, 0);
  EXPECT_EQ(f.selectedLines(), (std::vector<int>{2, 5}));
  EXPECT_FALSE(state.getHasSavedState()) << "the nested save recorded nothing";
}

TEST(AutoSizeListViewColumns, WidthFromCharacterCountsOfTheLetterD) {
  ListFixture f;
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  f.list.setFont(font);
  const int d = QFontMetrics(font).horizontalAdvance(QChar('d'));
  // Column 0: twelve narrow letters, longer than its caption; column 1: the caption "Number"
  // is the longest; column 2: only some lines have it.
  f.list.clear();
  f.list.addTopLevelItem(new QTreeWidgetItem({"iiiiiiiiiiii", "42"}));
  f.list.addTopLevelItem(new QTreeWidgetItem({"WW", "7", "Yes"}));
  const int oldPadding = getListViewColumnPadding();
  setListViewColumnPadding(10);
  struct Case {
    float factor;
    int limit;
    int chars[3];
  } cases[] = {{1.0f, -1, {12, 6, 4}}, {1.5f, -1, {12, 6, 4}}, {1.0f, 80, {12, 6, 4}}};
  for (const Case& c : cases) {
    autoSizeListViewColumns(&f.list, c.factor, c.limit);
    for (int col = 0; col < 3; ++col) {
      int expected = static_cast<int>(std::lround(c.factor * d * (c.chars[col] + 3) + 10));
      if (c.limit >= 0 && expected > c.limit) expected = c.limit;
      EXPECT_EQ(f.list.columnWidth(col), expected) << "factor " << c.factor << " limit " << c.limit << " col " << col;
    }
  }
  // Bounds in characters: column 1 at least 10, column 0 at most 8.
  setListColumnWidthLimits(&f.list, 1, 10, 0);
  setListColumnWidthLimits(&f.list, 0, 0, 8);
  autoSizeListViewColumns(&f.list, 1.0f, -1);
  EXPECT_EQ(f.list.columnWidth(0), d * 11 + 10);
  EXPECT_EQ(f.list.columnWidth(1), d * 13 + 10);
  setListViewColumnPadding(oldPadding);
}

TEST(ListHelpers, SelectLastAddTextAndYesOrDash) {
  ListFixture f;
  selectLastListItem(&f.list);
  EXPECT_EQ(listViewItemIndex(&f.list), -1);
  f.fill(60);
  selectLastListItem(&f.list);
  QApplication::processEvents();
  EXPECT_EQ(f.selectedLines(), std::vector<int>{59});
  const QRect last = f.list.visualItemRect(f.list.topLevelItem(59));
  EXPECT_TRUE(f.list.viewport()->rect().contains(last)) << "fully visible";

  QTreeWidgetItem item;
  addListItemText(&item, "Caption", false);
  addListItemText(&item, "one", true);
  addListItemText(&item, "", true);
  addListItemText(&item, "three", true);
  EXPECT_EQ(item.columnCount(), 4);
  EXPECT_EQ(item.text(0), "Caption");
  EXPECT_EQ(item.text(3), "three");
  addListItemText(&item, "New caption", false);
  EXPECT_EQ(item.text(0), "New caption");
  EXPECT_EQ(item.columnCount(), 4);

  EXPECT_EQ(yesOrDash(true), "Yes");
  EXPECT_EQ(yesOrDash(false), "-");
}

}  // namespace
