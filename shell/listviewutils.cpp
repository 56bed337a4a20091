/*
 * Helpers that give a QTreeWidget the habits of a flat report list: keeping selection and scroll
 * position across a refill, sizing columns by text length, and adding lines and cells.
 * ListViewState works in pairs: save() before the list is cleared, restore() after it is filled
 * again, which uses the saved state up. Lines are matched by index and not by content. Column
 * bounds live on the header item, while the padding is one value shared by the lists of the whole
 * program.
 */
#include "shell/listviewutils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "core/qtext.h"

namespace {

// Pixels added to the computed width of a column by autoSizeListViewColumns.
int columnPadding = 20;

// Header item roles that hold a column's length bounds in characters.
constexpr int MinCharsRole = Qt::UserRole + 101;
constexpr int MaxCharsRole = Qt::UserRole + 102;

bool allowsSeveral(const QTreeWidget* lv) {
  const auto mode = lv->selectionMode();
  return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection ||
         mode == QAbstractItemView::ContiguousSelection;
}

// Height of one line and index of the top visible line; the height is 0 when there is no line.
int rowHeight(QTreeWidget* lv) {
  if (lv->topLevelItemCount() == 0) return 0;
  // An item that is not laid out or is hidden has an empty rectangle, so the height then comes
  // from the size hint.
  int h = lv->visualItemRect(lv->topLevelItem(0)).height();
  if (h <= 0) h = lv->sizeHintForRow(0);
  return std::max(h, 0);
}

int topVisibleIndex(QTreeWidget* lv) {
  // When scrolling per item the bar counts lines, so its value is the index itself; per pixel, the
  // line under the top left corner is looked up.
  if (lv->verticalScrollMode() == QAbstractItemView::ScrollPerItem) return lv->verticalScrollBar()->value();
  const QModelIndex top = lv->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

// Selects or deselects, in one call, the lines whose flag equals `flag` among the first n.
void applyFlags(QTreeWidget* lv, const std::vector<bool>& flags, int n, bool flag) {
  QAbstractItemModel* model = lv->model();
  const int lastColumn = std::max(0, lv->columnCount() - 1);
  QItemSelection selection;
  int i = 0;
  while (i < n) {
    // Neighbouring lines are joined into one range: flags 1,1,0,1 with flag true give the ranges
    // 0-1 and 3-3. The caller keeps n within the size of flags.
    if (flags[static_cast<size_t>(i)] != flag) {
      ++i;
      continue;
    }
    const int first = i;
    while (i < n && flags[static_cast<size_t>(i)] == flag) ++i;
    selection.select(model->index(first, 0), model->index(i - 1, lastColumn));
  }
  if (!selection.isEmpty())
    lv->selectionModel()->select(selection, (flag ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                QItemSelectionModel::Rows);
}

}  // namespace

int listViewItemIndex(const QTreeWidget* listView) {
  int first = -1;
  // selectedRows() promises no order, so the lowest row is searched for; -1 means that no
  // top-level line is selected.
  for (const QModelIndex& i : listView->selectionModel()->selectedRows())
    if (!i.parent().isValid() && (first == -1 || i.row() < first)) first = i.row();
  return first;
}

void ListViewState::save() {
  // restore() lets events run, and a handler may call back into save() or restore(); busy turns
  // such nested calls into no-ops.
  if (busy) return;
  busy = true;
  const int n = listView->topLevelItemCount();
  if (n == 0) {
    hasSavedState = false;
  } else {
    savedItemIndex = listViewItemIndex(listView);
    if (allowsSeveral(listView)) {
      savedSelection.assign(static_cast<size_t>(n), false);
      for (const QModelIndex& i : listView->selectionModel()->selectedRows())
        if (!i.parent().isValid()) savedSelection[static_cast<size_t>(i.row())] = true;
    }
    savedScrollOffset = rowHeight(listView) * topVisibleIndex(listView);
    hasSavedState = true;
  }
  busy = false;
}

void ListViewState::restore() {
  if (busy) return;
  busy = true;
  if (hasSavedState) {
    const int n = listView->topLevelItemCount();
    if (savedItemIndex != -1) {
      // If the list became shorter, the last line stands in: saved index 9 in a list of 4 lines
      // gives 3, and an empty list gives -1, which is skipped.
      const int index = savedItemIndex < n ? savedItemIndex : n - 1;
      if (index >= 0) listView->setCurrentItem(listView->topLevelItem(index));
    }
    if (allowsSeveral(listView)) {
      const int common = std::min(n, static_cast<int>(savedSelection.size()));
      // Comes after setCurrentItem, which changes the selection itself. Both passes are needed:
      // one selects the saved lines, the other deselects the rest, up to the shorter of the two
      // lengths.
      applyFlags(listView, savedSelection, common, true);
      applyFlags(listView, savedSelection, common, false);
      QApplication::processEvents();
    }
    // The saved offset from the top brings the former top line back to the top, rounded to
    // whole lines. A cleared QTreeWidget keeps its scroll bar value until it is laid out again,
    // so the position is set, not added to.
    listView->doItemsLayout();
    QScrollBar* bar = listView->verticalScrollBar();
    if (listView->verticalScrollMode() == QAbstractItemView::ScrollPerItem) {
      const int h = rowHeight(listView);
      if (h > 0) bar->setValue(savedScrollOffset / h);
    } else {
      bar->setValue(savedScrollOffset);
    }
    hasSavedState = false;
  }
  busy = false;
}

void autoSizeListViewColumns(QTreeWidget* listView, float factor, int limit) {
  const bool updates = listView->updatesEnabled();
  // Stops a repaint for each column; the former setting is put back at the end, so a caller that
  // had updates off keeps them off.
  listView->setUpdatesEnabled(false);
  const double unit = static_cast<double>(factor) * QFontMetrics(listView->font()).horizontalAdvance(QChar('d'));
  const QTreeWidgetItem* header = listView->headerItem();
  const int lines = listView->topLevelItemCount();
  for (int c = 0; c < listView->columnCount(); ++c) {
    qsizetype length = header->text(c).size();
    for (int i = 0; i < lines; ++i) length = std::max(length, listView->topLevelItem(i)->text(c).size());
    const int minChars = header->data(c, MinCharsRole).toInt();
    const int maxChars = header->data(c, MaxCharsRole).toInt();
    if (minChars != 0 && length < minChars) length = minChars;
    if (maxChars != 0 && length > maxChars) length = maxChars;
    // With a unit of 7 pixels, a longest text of 10 characters and padding 20 this is 7 * 13 + 20
    // = 111. A negative limit means no upper bound in pixels.
    int width = static_cast<int>(std::lround(unit * static_cast<double>(length + 3) + columnPadding));
    if (limit >= 0 && width > limit) width = limit;
    listView->setColumnWidth(c, width);
  }
  listView->setUpdatesEnabled(updates);
}

void setListColumnWidthLimits(QTreeWidget* listView, int column, int minChars, int maxChars) {
  // A bound of 0 means none, which is also what autoSizeListViewColumns reads from a column that
  // never had bounds set.
  listView->headerItem()->setData(column, MinCharsRole, minChars);
  listView->headerItem()->setData(column, MaxCharsRole, maxChars);
}

int getListViewColumnPadding() { return columnPadding; }
void setListViewColumnPadding(int pixels) { columnPadding = pixels; }

void selectLastListItem(QTreeWidget* listView) {
  const int n = listView->topLevelItemCount();
  if (n == 0) return;
  QTreeWidgetItem* last = listView->topLevelItem(n - 1);
  listView->setCurrentItem(last);
  listView->scrollToItem(last, QAbstractItemView::EnsureVisible);
}

void addListItemText(QTreeWidgetItem* item, const std::string& text, bool asSubItem) {
  if (!asSubItem) {
    item->setText(0, toQ(text));
    return;
  }
  // The item's column count grows with the texts set, so repeated calls fill columns 1, 2, 3 in
  // turn; max keeps column 0 free even when it has no text yet.
  item->setText(std::max(1, item->columnCount()), toQ(text));
}

std::string yesOrDash(bool flag) { return flag ? "Yes" : "-"; }
