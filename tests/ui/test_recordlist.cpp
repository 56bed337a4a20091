// The list model of long lists and its report view: one reset per fill, the lines read back in
// the view's order, their looks, sorting and the selection.
#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/qtext.h"
#include "ui/recordlist.h"
#include "ui/textstore.h"

namespace {

// Lines keyed 100, 101, ... with payloads 0, 1, ... and the given texts.
RecordListRows linesOf(const std::vector<std::vector<std::string>>& texts) {
  RecordListRows rows;
  rows.reserve(texts.size(), 3);
  for (size_t i = 0; i < texts.size(); ++i) {
    rows.addRow(100 + static_cast<int>(i), static_cast<std::int64_t>(i));
    for (const std::string& t : texts[i]) rows.addCell(t);
  }
  return rows;
}

std::vector<std::string> column(const RecordListView& view, int c) {
  std::vector<std::string> out;
  for (int row = 0; row < view.rowCount(); ++row) out.push_back(fromQ(view.text(row, c)));
  return out;
}

std::vector<int> keys(const RecordListView& view) {
  std::vector<int> out;
  for (int row = 0; row < view.rowCount(); ++row) out.push_back(view.key(row));
  return out;
}

TEST(RecordList, AFillIsOneResetAndReadsBack) {
  RecordListView view;
  view.setColumns({"Number", "Name", "Price"});
  RecordListModel* model = view.recordModel();
  QSignalSpy resets(model, &QAbstractItemModel::modelReset);
  QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);
  RecordListRows rows = linesOf({{"1", "\u00c9b\u00e8ne", "\u00a31.50"}, {"2", "Short"}, {"3", "Long", "x", "beyond"}});
  view.setRows(std::move(rows));
  EXPECT_TRUE(rows.empty()) << "the rows handed over are taken";
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(inserts.count(), 0);
  ASSERT_EQ(view.rowCount(), 3);
  EXPECT_EQ(model->columnCount(), 3);
  EXPECT_EQ(column(view, 1), (std::vector<std::string>{"\u00c9b\u00e8ne", "Short", "Long"}));
  EXPECT_EQ(column(view, 2), (std::vector<std::string>{"\u00a31.50", "", "x"})) << "missing texts are empty";
  EXPECT_EQ(model->data(model->index(2, 2), Qt::DisplayRole).toString(), "x");
  EXPECT_FALSE(model->index(0, 3).isValid()) << "texts beyond the columns are not shown";
  EXPECT_EQ(keys(view), (std::vector<int>{100, 101, 102}));
  EXPECT_EQ(view.payload(2), 2);
  EXPECT_EQ(view.key(3), -1);
  EXPECT_EQ(view.payload(-1), 0);
  EXPECT_EQ(view.rowOfKey(101), 1);
  EXPECT_EQ(view.rowOfKey(7), -1);
  EXPECT_EQ(model->longestText(1), 5) << "counted in characters, not bytes";
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");

  // New captions keep the lines; a clear keeps the captions.
  view.setColumns({"Number", "Name"});
  EXPECT_EQ(view.rowCount(), 3);
  EXPECT_EQ(view.columnCount(), 2);
  EXPECT_EQ(fromQ(view.text(0, 1)), "\u00c9b\u00e8ne");
  view.clear();
  EXPECT_EQ(view.rowCount(), 0);
  EXPECT_EQ(view.columnCaption(1), "Name");
  EXPECT_EQ(resets.count(), 2);
}

// Lines collected without a reserve, far past the size where their storage moves to pages of
// its own, read back whole; a copy and a move keep them, a sort reorders them.
TEST(RecordList, ALongFillGrowsAndKeepsEveryText) {
  constexpr int kLines = 60000;
  auto textOf = [](int line, int c) { return std::to_string(line * 7 + c) + (c == 1 ? std::string(line % 23, 'x') : ""); };
  RecordListRows rows;
  for (int line = 0; line < kLines; ++line) {
    rows.addRow(line, line * 3);
    for (int c = 0; c < 3; ++c) rows.addCell(textOf(line, c));
  }
  const RecordListRows copy = rows;
  RecordListRows moved = std::move(rows);
  EXPECT_TRUE(rows.empty());
  RecordListView view;
  view.setColumns({"A", "B", "C"});
  view.setRows(RecordListRows(copy));
  ASSERT_EQ(view.rowCount(), kLines);
  bool same = true;
  for (int line = 0; line < kLines && same; line += 997)
    for (int c = 0; c < 3; ++c) same &= fromQ(view.text(line, c)) == textOf(line, c) && view.payload(line) == line * 3;
  EXPECT_TRUE(same);
  EXPECT_EQ(fromQ(view.text(kLines - 1, 2)), textOf(kLines - 1, 2));
  view.setRows(std::move(moved));
  ASSERT_EQ(view.rowCount(), kLines);
  view.recordModel()->sort(0, Qt::DescendingOrder);
  // Texts compare as text: "99995" before "419999".
  EXPECT_EQ(fromQ(view.text(0, 0)), "99995");
  EXPECT_EQ(view.key(0), 14285);
  view.clear();
  EXPECT_EQ(view.rowCount(), 0);
}

// The rows' texts of a long list: every view stays valid and whole while later texts fill new
// blocks, one text larger than a block among them, until the store is emptied.
TEST(RecordList, TheRowTextsStayWhereTheyWereKept) {
  TextStore store;
  std::vector<std::string> texts;
  std::vector<std::string_view> kept;
  for (int i = 0; i < 60000; ++i) {
    texts.push_back(i == 30000 ? std::string(300 * 1024, 'x') : "Row text " + std::to_string(i) + " of the list");
    kept.push_back(store.keep(texts.back()));
  }
  EXPECT_TRUE(store.keep("").empty());
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(kept[i], texts[i]) << i;
  store.clear();
  EXPECT_EQ(store.keep("after"), "after");
}

TEST(RecordList, EachLinesLook) {
  RecordListView view;
  view.setColumns({"A", "B"});
  QPixmap red(8, 8);
  red.fill(Qt::red);
  view.setImages({QIcon(red)});
  RecordListRows rows;
  rows.addRow(1);
  rows.addCell("plain");
  rows.addRow(2);
  rows.addCell("dressed");
  rows.addCell("second");
  rows.setTextColour(QColor(200, 0, 0));
  rows.setBackgroundColour(QColor(0, 0, 128));
  rows.setBold(true);
  rows.setCheckState(Qt::Checked);
  rows.setImageIndex(0);
  rows.addRow(3);
  rows.setCheckState(Qt::Unchecked);
  rows.setImageIndex(5);  // no such image
  view.setRows(std::move(rows));
  const RecordListModel* m = view.recordModel();
  const QModelIndex plain = m->index(0, 0), dressed = m->index(1, 0), second = m->index(1, 1), ticked = m->index(2, 0);
  for (int role : {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole, Qt::CheckStateRole, Qt::DecorationRole})
    EXPECT_FALSE(m->data(plain, role).isValid()) << role;
  EXPECT_EQ(m->data(dressed, Qt::ForegroundRole).value<QBrush>().color(), QColor(200, 0, 0));
  EXPECT_EQ(m->data(second, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0, 128)) << "the whole line";
  EXPECT_TRUE(m->data(second, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(m->data(dressed, Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(m->data(second, Qt::CheckStateRole).isValid()) << "the box is in the first column";
  EXPECT_FALSE(m->data(dressed, Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_FALSE(m->data(ticked, Qt::DecorationRole).isValid());
  EXPECT_TRUE(m->flags(ticked) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(m->flags(plain) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(m->flags(plain) & Qt::ItemIsEditable);

  // A click on the box ticks it; a line without a box takes no tick.
  EXPECT_TRUE(view.recordModel()->setData(ticked, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(view.checkState(2), Qt::Checked);
  EXPECT_FALSE(view.recordModel()->setData(plain, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(view.checkState(0), Qt::Unchecked);
}

TEST(RecordList, HeadingClicksSortAndTheSelectionFollowsItsLines) {
  RecordListView view;
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setSortByHeadingClicks(true);
  view.setColumns({"Number", "Donor"});
  view.resize(300, 400);
  view.show();
  // Equal texts keep their order; byte order is character order ("Zoe" before "eve", "É" last).
  view.setRows(linesOf({{"1", "eve"}, {"2", "Zoe"}, {"3", "adam"}, {"4", "Zoe"}, {"5", "\u00c9mile"}, {"6", ""}}));
  view.setCurrentRow(3);
  view.setRowSelected(4, true);
  EXPECT_EQ(view.selectedKeys(), (std::vector<int>{103, 104}));

  emit view.header()->sectionClicked(1);
  EXPECT_EQ(column(view, 1), (std::vector<std::string>{"", "Zoe", "Zoe", "adam", "eve", "\u00c9mile"}));
  EXPECT_EQ(keys(view), (std::vector<int>{105, 101, 103, 102, 100, 104}));
  EXPECT_EQ(view.header()->sortIndicatorOrder(), Qt::AscendingOrder);
  EXPECT_EQ(view.selectedRows(), (std::vector<int>{2, 5}));
  EXPECT_EQ(view.selectedKeys(), (std::vector<int>{103, 104}));
  EXPECT_EQ(view.currentRow(), 2);
  EXPECT_EQ(view.payload(view.currentRow()), 3) << "the payload goes with its line";

  emit view.header()->sectionClicked(1);  // the same heading again: the other way round
  EXPECT_EQ(keys(view), (std::vector<int>{104, 100, 102, 101, 103, 105}));
  EXPECT_EQ(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  EXPECT_EQ(view.selectedKeys(), (std::vector<int>{104, 103}));
  emit view.header()->sectionClicked(0);  // another heading: ascending first
  EXPECT_EQ(keys(view), (std::vector<int>{100, 101, 102, 103, 104, 105}));

  // The row under a point is the line drawn there.
  QApplication::processEvents();
  const QRect third = view.visualRect(view.recordModel()->index(2, 1));
  EXPECT_EQ(view.rowAt(third.center()), 2);
  EXPECT_EQ(view.rowAt(QPoint(5, view.viewport()->height() - 2)), -1) << "below the last line";
  EXPECT_EQ(view.rowOf(view.recordModel()->index(4, 0)), 4);
  EXPECT_EQ(view.rowOf(QModelIndex()), -1);

  // A list without heading clicks stays as filled; a fill shows the lines as given.
  view.setSortByHeadingClicks(false);
  emit view.header()->sectionClicked(1);
  EXPECT_EQ(keys(view), (std::vector<int>{100, 101, 102, 103, 104, 105}));
  view.setRows(linesOf({{"9", "b"}, {"8", "a"}}));
  EXPECT_EQ(keys(view), (std::vector<int>{100, 101}));
  EXPECT_TRUE(view.selectedRows().empty());
  EXPECT_EQ(view.currentRow(), -1);
  view.setCurrentRow(-1);
  EXPECT_EQ(view.selectedCount(), 0);
}

TEST(RecordList, SingleSelectionKeepsOneLine) {
  RecordListView view;
  view.setColumns({"A"});
  view.setRows(linesOf({{"a"}, {"b"}, {"c"}}));
  view.setCurrentRow(0);
  view.setCurrentRow(2);
  EXPECT_EQ(view.selectedRows(), std::vector<int>{2});
  EXPECT_TRUE(view.isRowSelected(2));
  EXPECT_FALSE(view.isRowSelected(0));
  EXPECT_FALSE(view.isRowSelected(9));
  EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_TRUE(view.uniformRowHeights());
  EXPECT_FALSE(view.rootIsDecorated());
}

}  // namespace
