/*
 * Checks the helpers that work on list views: keeping selection and scroll place across a refill,
 * sizing columns from character counts, selecting the last line, exporting to CSV and applying
 * chosen columns. A typical test fills a shown list, selects and scrolls, saves a ListViewState,
 * refills, restores, and compares row positions. The first half uses a plain QTreeWidget; the
 * bothKinds half runs such checks on a tree and on a record list through one wrapper, so that the
 * two behave alike. The lists are really shown, because scroll places and visible rows depend on
 * their layout.
 */
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/qtext.h"
#include "ui/fieldlist.h"
#include "ui/listviewutils.h"
#include "ui/recordlist.h"
#include "values/csvfile.h"

namespace {

// A shown list of three columns, about ten lines high.
struct ListFixture {
  QTreeWidget list;
  explicit ListFixture(QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection) {
    list.setColumnCount(3);
    list.setHeaderLabels({"Name", "Number", "Flag"});
    list.setSelectionMode(mode);
    list.setRootIsDecorated(false);
    // A stretched last column would take up the spare width and hide the width that the sizing
    // helper set.
    list.header()->setStretchLastSection(false);
    list.resize(400, 260);
    list.show();
    // Lets the layout settle, so that the viewport has its real size before a test scrolls or asks
    // for the top line.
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
    // Has to come before the refill, which deletes the items and their selection with them; only
    // row positions can be brought back.
    state->save();
    fill(n);
    state->restore();
    delete state;
  }
  int topLine() {
    // A point just inside the viewport's corner lies on the first visible row; with no row there
    // the index is invalid and the result is -1.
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

// With 8 lines row 7 still exists and stays selected; with 7 lines the last row is 6, so the
// selection falls back to it; with none, nothing is selected and the item index is -1.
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
    // Saves what the first reload restored. Fourteen lines end at row 13, so 14 and 25 drop out
    // and do not move to the last line.
    f.reload(14);
    EXPECT_EQ(f.selectedLines(), (std::vector<int>{1, 3, 12, 13})) << mode;
  }
}

TEST(ListViewState, ScrolledLineComesBackToTheTop) {
  // The scroll bar counts lines in one mode and pixels in the other, so the saved place has to
  // work for both.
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
    // Making a line current replaces an extended selection, so this comes before the other lines
    // are added to it.
    f.list.setCurrentItem(f.list.topLevelItem(0));
    for (int i : selected) f.list.topLevelItem(i)->setSelected(true);
    f.list.scrollToItem(f.list.topLevelItem(200), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    ASSERT_EQ(f.topLine(), 200);
    // Does by hand what reload() does, because the counter has to be connected between the refill
    // and the restore, or the refill's own clearing would count too.
    auto* state = new ListViewState(&f.list);
    state->save();
    f.fill(300);
    int changes = 0;
    const auto counter = QObject::connect(&f.list, &QTreeWidget::itemSelectionChanged, [&] { ++changes; });
    state->restore();
    // The lambda refers to changes, which goes out of scope before the list does, so the
    // connection is cut first.
    QObject::disconnect(counter);
    delete state;
    // Thirty lines are selected, yet a selection handler must run once and not thirty times.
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
  // The handler runs while restore() is changing the selection; both nested calls must return
  // without effect, or they would overwrite or replay the state in use.
  QObject::connect(&f.list, &QTreeWidget::itemSelectionChanged, [&] {
    ++calls;
    state.save();
    state.restore();
  });
  state.restore();
  // Makes sure the handler really ran; otherwise the checks below would prove nothing.
  EXPECT_GT(calls, 0);
  EXPECT_EQ(f.selectedLines(), (std::vector<int>{2, 5}));
  EXPECT_FALSE(state.getHasSavedState()) << "the nested save recorded nothing";
}

TEST(AutoSizeListViewColumns, WidthFromCharacterCountsOfTheLetterD) {
  ListFixture f;
  QFont font("DejaVu Sans");
  // A size in pixels keeps the font independent of the screen's resolution.
  font.setPixelSize(11);
  f.list.setFont(font);
  const int d = QFontMetrics(font).horizontalAdvance(QChar('d'));
  // Column 0: twelve narrow letters, longer than its caption; column 1: the caption "Number"
  // is the longest; column 2: only some lines have it.
  f.list.clear();
  f.list.addTopLevelItem(new QTreeWidgetItem({"iiiiiiiiiiii", "42"}));
  f.list.addTopLevelItem(new QTreeWidgetItem({"WW", "7", "Yes"}));
  // The padding is set for all lists at once, not for this one, so the old value is put back at
  // the end.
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
      // The width is the factor times the width of "d" times the character count plus 3, and then
      // the padding, which the factor does not touch. Twelve narrow letters with factor 1 give 15
      // widths of "d" plus 10 pixels. A limit of -1 means no cap.
      int expected = static_cast<int>(std::lround(c.factor * d * (c.chars[col] + 3) + 10));
      if (c.limit >= 0 && expected > c.limit) expected = c.limit;
      EXPECT_EQ(f.list.columnWidth(col), expected) << "factor " << c.factor << " limit " << c.limit << " col " << col;
    }
  }
  // Bounds in characters: column 1 at least 10, column 0 at most 8.
  setListColumnWidthLimits(&f.list, 1, 10, 0);
  setListColumnWidthLimits(&f.list, 0, 0, 8);
  autoSizeListViewColumns(&f.list, 1.0f, -1);
  // Bounds apply to the count before the 3 is added: 12 characters are cut to 8, giving 11, and
  // the 6 of "Number" are raised to 10, giving 13. A bound of 0 leaves that side open.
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
  // An empty text still takes up a column, which is why "three" lands in column 3.
  addListItemText(&item, "", true);
  addListItemText(&item, "three", true);
  EXPECT_EQ(item.columnCount(), 4);
  EXPECT_EQ(item.text(0), "Caption");
  EXPECT_EQ(item.text(3), "three");
  // With false the text goes to column 0 and replaces what is there; with true it is appended as a
  // new column.
  addListItemText(&item, "New caption", false);
  EXPECT_EQ(item.text(0), "New caption");
  EXPECT_EQ(item.columnCount(), 4);

  EXPECT_EQ(yesOrDash(true), "Yes");
  EXPECT_EQ(yesOrDash(false), "-");
}

}  // namespace

// ---- the helpers on both kinds of list ---------------------------------------------------------

namespace bothKinds {

enum class Kind { Tree, Records };

// Turns the parameter into the test name's suffix; GoogleTest wants such names unique and made of
// letters, digits and underscores.
std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
  return info.param == Kind::Tree ? "QTreeWidget" : "RecordListView";
}

// A shown list of either kind with the same captions; filled with the same lines.
struct AnyList {
  explicit AnyList(Kind kind, QAbstractItemView::SelectionMode mode = QAbstractItemView::ExtendedSelection,
                   const QStringList& captions = {"Name", "Number", "Flag"}) {
    // Exactly one of tree and records is set, and fill() chooses its way by that; the rest goes
    // through view, which owns the widget.
    if (kind == Kind::Tree) {
      tree = new QTreeWidget;
      tree->setRootIsDecorated(false);
      tree->setUniformRowHeights(true);
      tree->setSelectionBehavior(QAbstractItemView::SelectRows);
      tree->setColumnCount(static_cast<int>(captions.size()));
      tree->setHeaderLabels(captions);
      view.reset(tree);
    } else {
      records = new RecordListView;
      records->setColumns(captions);
      view.reset(records);
    }
    view->setSelectionMode(mode);
    view->header()->setStretchLastSection(false);
    view->resize(400, 260);
    view->show();
    QApplication::processEvents();
  }
  void fill(const std::vector<QStringList>& lines) {
    if (tree) {
      tree->clear();
      QList<QTreeWidgetItem*> items;
      for (const QStringList& l : lines) items << new QTreeWidgetItem(l);
      tree->addTopLevelItems(items);
    } else {
      RecordListRows rows;
      for (size_t i = 0; i < lines.size(); ++i) {
        // A row has to be opened before its cells, since addCell carries no row number.
        rows.addRow(static_cast<int>(i));
        for (const QString& text : lines[i]) rows.addCell(text);
      }
      records->setRows(std::move(rows));
    }
  }
  void reload(const std::vector<QStringList>& lines) {
    ListViewState state(view.get());
    state.save();
    fill(lines);
    state.restore();
  }
  // Goes through the selection model, which both kinds have, and adds to the selection. In
  // extended mode setCurrent() replaces the selection, so tests call it first.
  void select(const std::vector<int>& rows) {
    for (int r : rows)
      view->selectionModel()->select(view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  void setCurrent(int row) { view->setCurrentIndex(view->model()->index(row, 0)); }
  std::vector<int> selected() const {
    std::vector<int> out;
    for (int r = 0; r < listViewRowCount(view.get()); ++r)
      if (view->selectionModel()->isRowSelected(r, QModelIndex())) out.push_back(r);
    return out;
  }
  int current() const { return view->currentIndex().isValid() ? view->currentIndex().row() : -1; }
  int topLine() const {
    const QModelIndex top = view->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : -1;
  }

  QTreeWidget* tree = nullptr;
  RecordListView* records = nullptr;
  std::unique_ptr<QTreeView> view;
};

std::vector<QStringList> numberedLines(int n, int firstNumber = 0, int step = 1) {
  std::vector<QStringList> lines;
  for (int i = 0; i < n; ++i) {
    const int k = firstNumber + i * step;
    lines.push_back({QString("Line %1").arg(k), QString::number(k * 10), k % 2 ? "Yes" : ""});
  }
  return lines;
}

class BothKinds : public ::testing::TestWithParam<Kind> {};

// Selection, item index and scroll place come back by position whatever the refill did to the
// lines; the item index (the first selected line) becomes the current line.
TEST_P(BothKinds, StateKeptAcrossARefillThatAddsRemovesOrReorders) {
  struct Case {
    const char* name;
    QAbstractItemView::SelectionMode mode;
    std::vector<int> selected;  // the first is made current
    int top;                    // the line scrolled to the top before the refill
    std::vector<QStringList> refill;
    std::vector<int> expected;
    int expectedTop;  // -1: wherever the last line shows
  } cases[] = {
      {"adds lines", QAbstractItemView::ExtendedSelection, {3, 12, 13, 25}, 0, numberedLines(140), {3, 12, 13, 25}, 0},
      {"removes lines", QAbstractItemView::ExtendedSelection, {3, 12, 13, 25}, 0, numberedLines(14), {3, 12, 13}, 0},
      {"reorders lines", QAbstractItemView::ExtendedSelection, {60, 61, 62, 90}, 50, numberedLines(100, 99, -1),
       {60, 61, 62, 90}, 50},
      {"removes the selected line's place", QAbstractItemView::SingleSelection, {70}, 60, numberedLines(20), {19}, -1},
      {"scrolled far down, multi", QAbstractItemView::MultiSelection, {85, 87}, 80, numberedLines(100, 5), {85, 87}, 80},
  };
  for (const Case& c : cases) {
    AnyList list(GetParam(), c.mode);
    list.fill(numberedLines(100));
    list.setCurrent(c.selected.front());
    list.select(c.selected);
    list.view->scrollTo(list.view->model()->index(c.top, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    // Confirms the starting place; without it a list that never scrolled could pass the check
    // after the refill.
    ASSERT_EQ(list.topLine(), c.top) << c.name;
    list.reload(c.refill);
    QApplication::processEvents();
    EXPECT_EQ(list.selected(), c.expected) << c.name;
    EXPECT_EQ(list.current(), c.expected.front()) << c.name;
    EXPECT_EQ(listViewItemIndex(list.view.get()), c.expected.front()) << c.name;
    if (c.expectedTop >= 0) {
      EXPECT_EQ(list.topLine(), c.expectedTop) << c.name;
    }
    // By position: the lines selected now are the refill's lines at those places.
    EXPECT_EQ(listViewText(list.view.get(), c.expected.back(), 0), c.refill[static_cast<size_t>(c.expected.back())][0]);
  }
}

TEST_P(BothKinds, MultiSelectionComesBackInOneChange) {
  AnyList list(GetParam());
  list.fill(numberedLines(3000));
  std::vector<int> every;
  for (int i = 0; i < 3000; i += 7) every.push_back(i);
  list.setCurrent(0);
  list.select(every);
  ListViewState state(list.view.get());
  state.save();
  list.fill(numberedLines(3000, 1));
  int changes = 0;
  // Watches the selection model because both kinds have one, while itemSelectionChanged belongs to
  // QTreeWidget. Connected after the refill, so only the restore is counted.
  QObject::connect(list.view->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });
  state.restore();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(list.selected(), every);
}

TEST_P(BothKinds, ColumnWidthsFromTheTextsCharacters) {
  AnyList list(GetParam(), QAbstractItemView::SingleSelection, {"Name", "Number", "A long caption"});
  QFont font("DejaVu Sans");
  font.setPixelSize(11);
  list.view->setFont(font);
  const int d = QFontMetrics(font).horizontalAdvance(QChar('d'));
  // "É" is one character of two bytes, the heart one beyond U+FFFF that QString counts twice.
  list.fill({{"\u00c9b\u00e8ne", "\u00a3123.45", ""}, {"iiiiiiii", "7", "\U0001F496\U0001F496"}, {"WW", "", "x"}});
  const int oldPadding = getListViewColumnPadding();
  setListViewColumnPadding(10);
  autoSizeListViewColumns(list.view.get(), 1.0f, -1);
  EXPECT_EQ(list.view->columnWidth(0), d * (8 + 3) + 10);
  // The pound sign counts once, so "£123.45" has 7 characters and beats the 6 of "Number"; counted
  // in bytes it would have 8.
  EXPECT_EQ(list.view->columnWidth(1), d * (7 + 3) + 10);
  EXPECT_EQ(list.view->columnWidth(2), d * (14 + 3) + 10);
  setListColumnWidthLimits(list.view.get(), 0, 0, 5);
  setListColumnWidthLimits(list.view.get(), 1, 12, 0);
  autoSizeListViewColumns(list.view.get(), 1.5f, 120);
  // Cut to 5 characters, column 0 comes to 12 widths of "d" plus 10, which stays under the limit
  // of 120 for a "d" of up to 9 pixels. Column 2, with 14 characters, comes to 25.5 widths plus 10
  // and passes the limit from 5 pixels on.
  EXPECT_EQ(list.view->columnWidth(0), static_cast<int>(std::lround(1.5 * d * (5 + 3) + 10)));
  EXPECT_EQ(list.view->columnWidth(1), std::min(120, static_cast<int>(std::lround(1.5 * d * (12 + 3) + 10))));
  EXPECT_EQ(list.view->columnWidth(2), 120);
  setListViewColumnPadding(oldPadding);
}

TEST_P(BothKinds, SelectLastLine) {
  AnyList list(GetParam(), QAbstractItemView::SingleSelection);
  selectLastListItem(list.view.get());
  EXPECT_EQ(listViewItemIndex(list.view.get()), -1);
  list.fill(numberedLines(60));
  selectLastListItem(list.view.get());
  QApplication::processEvents();
  EXPECT_EQ(list.selected(), std::vector<int>{59});
  EXPECT_EQ(list.current(), 59);
  EXPECT_TRUE(list.view->viewport()->rect().contains(list.view->visualRect(list.view->model()->index(59, 0))));
}

INSTANTIATE_TEST_SUITE_P(Lists, BothKinds, ::testing::Values(Kind::Tree, Kind::Records), kindName);

// The export and the chosen columns give the same on both kinds.
TEST(BothKindsAlike, CsvExportIsTheSameByteForByte) {
  const std::vector<QStringList> lines = {{"1", "Smith, J", "\u00a31.50"},
                                          {"2", "", "x\"y"},
                                          {"3", "\u00c9b\u00e8ne \U0001F496", "line\nbreak"}};
  QTemporaryDir dir;
  std::string bytes[2];
  int i = 0;
  for (Kind kind : {Kind::Tree, Kind::Records}) {
    AnyList list(kind, QAbstractItemView::SingleSelection, {"Number", "Name", "Total"});
    list.fill(lines);
    const std::string file = fromQ(dir.filePath(QString("export%1.csv").arg(i)));
    CSVFile csv;
    ASSERT_TRUE(csv.exportListView(file, list.view.get(), false));
    QFile f(toQ(file));
    // Opened without text mode, so line ends are compared as they are in the file.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bytes[i++] = f.readAll().toStdString();
    // An emptied list is refused with an error. The bytes of the good export were read before
    // this, so the second call cannot affect the comparison.
    list.fill({});
    EXPECT_FALSE(csv.exportListView(file, list.view.get(), false));
    EXPECT_EQ(csv.getLastError(), "No data to export");
  }
  // Captions come first, all fields are quoted, inner quotes are doubled and rows end in CR LF,
  // while a line break inside a cell stays a bare LF. The empty name is written as "-".
  EXPECT_EQ(bytes[0],
            "\"Number\",\"Name\",\"Total\"\r\n\"1\",\"Smith, J\",\"\u00a31.50\"\r\n\"2\",\"-\",\"x\"\"y\"\r\n"
            "\"3\",\"\u00c9b\u00e8ne \U0001F496\",\"line\nbreak\"\r\n");
  EXPECT_EQ(bytes[1], bytes[0]);
}

TEST(BothKindsAlike, TheChosenColumnsAreAppliedAlike) {
  FieldList fields;
  fields.addField("One", true, 60, 1);
  fields.addField("Two", true, 70, 2);
  fields.addField("Three", false, 80, 3);
  fields.addField("Four", true, 90, 4);
  // Starting from 1, 2, 4, showing 3 gives 1, 2, 4, 3, the swap gives 4, 2, 1, 3, and hiding 2
  // leaves 4, 1, 3: "Four", "One", "Three" with widths 90, 60 and 80.
  fields.showField(3);
  fields.swapShownFields(1, 4);
  fields.hideField(2);
  for (Kind kind : {Kind::Tree, Kind::Records}) {
    AnyList list(kind, QAbstractItemView::SingleSelection, {"a", "b", "c", "d", "e", "f"});
    list.fill(numberedLines(3));
    // Set on the old column 0 before the columns are replaced, so that the last check can tell
    // whether the bound went with it.
    setListColumnWidthLimits(list.view.get(), 0, 40, 0);
    fields.applyColumns(list.view.get());
    std::vector<std::string> captions;
    std::vector<int> widths;
    for (int c = 0; c < listViewColumnCount(list.view.get()); ++c) {
      captions.push_back(fromQ(listViewCaption(list.view.get(), c)));
      widths.push_back(list.view->columnWidth(c));
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"Four", "One", "Three"})) << (kind == Kind::Tree ? "tree" : "records");
    EXPECT_EQ(widths, (std::vector<int>{90, 60, 80}));
    EXPECT_EQ(listViewRowCount(list.view.get()), 3) << "the lines stay";
    // Cell texts stay at their column positions: column 0 is now captioned "Four" but still shows
    // the first cell of the line.
    EXPECT_EQ(fromQ(listViewText(list.view.get(), 1, 0)), "Line 1");
    // Replaced columns drop the width bounds that the old ones had.
    autoSizeListViewColumns(list.view.get(), 1.0f, -1);
    EXPECT_LT(list.view->columnWidth(0), QFontMetrics(list.view->font()).horizontalAdvance(QChar('d')) * 40);
  }
}

}  // namespace bothKinds
