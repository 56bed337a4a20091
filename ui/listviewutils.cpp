#include "ui/listviewutils.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

#include "platform/qtext.h"
#include "ui/recordlist.h"

namespace {

int columnPadding = 20;

// Header roles that hold a column's length bounds in characters.
constexpr int MinCharsRole = Qt::UserRole + 101;
constexpr int MaxCharsRole = Qt::UserRole + 102;

// Grid lines between the cells of a list whose "gridLines" property is set.
class GridLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const QWidget* view = qobject_cast<const QWidget*>(parent());
    if (!view || !view->property("gridLines").toBool()) return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
};

bool allowsSeveral(const QTreeView* lv) {
  const auto mode = lv->selectionMode();
  return mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection ||
         mode == QAbstractItemView::ContiguousSelection;
}

int topVisibleIndex(QTreeView* lv) {
  if (lv->verticalScrollMode() == QAbstractItemView::ScrollPerItem) return lv->verticalScrollBar()->value();
  const QModelIndex top = lv->indexAt(QPoint(1, 1));
  return top.isValid() ? top.row() : 0;
}

// Height of a line near the top of the view (lines far from it cost the heights of all the
// lines between); 0 when there is no such line.
int rowHeight(QTreeView* lv, int line) {
  if (line < 0 || line >= listViewRowCount(lv)) return 0;
  const QModelIndex index = lv->model()->index(line, 0);
  int h = lv->visualRect(index).height();
  if (h <= 0) h = lv->sizeHintForRow(line);
  return std::max(h, 0);
}

// The length of a column's longest text, as QString counts it.
qsizetype longestText(const QTreeView* lv, int column) {
  if (const auto* records = qobject_cast<const RecordListModel*>(lv->model())) return records->longestText(column);
  qsizetype length = 0;
  if (const auto* tree = qobject_cast<const QTreeWidget*>(lv)) {
    for (int i = 0; i < tree->topLevelItemCount(); ++i) length = std::max(length, tree->topLevelItem(i)->text(column).size());
    return length;
  }
  const QAbstractItemModel* model = lv->model();
  for (int i = 0; i < model->rowCount(); ++i)
    length = std::max(length, model->data(model->index(i, column), Qt::DisplayRole).toString().size());
  return length;
}

// Gives the first n lines the saved flags in one selection change; lines beyond keep theirs.
// Several thousand single changes would each repaint and notify.
void applyFlags(QTreeView* lv, const std::vector<bool>& flags, int n) {
  QItemSelectionModel* sm = lv->selectionModel();
  QAbstractItemModel* model = lv->model();
  const int lastColumn = std::max(0, listViewColumnCount(lv) - 1);
  QItemSelection wanted;
  auto addRows = [&](int first, int last) {
    wanted.select(model->index(first, 0), model->index(last, lastColumn));
  };
  int i = 0;
  while (i < n) {
    if (!flags[static_cast<size_t>(i)]) {
      ++i;
      continue;
    }
    const int first = i;
    while (i < n && flags[static_cast<size_t>(i)]) ++i;
    addRows(first, i - 1);
  }
  for (const QItemSelectionRange& r : sm->selection())
    if (!r.parent().isValid() && r.bottom() >= n) addRows(std::max(r.top(), n), r.bottom());
  // Unchanged selections are left alone, so that nothing is signalled for them.
  if (wanted == sm->selection()) return;
  // The ranges already span whole rows: asking the model to widen them to rows would merge each
  // into all the others, a cost of the square of the ranges.
  sm->select(wanted, QItemSelectionModel::ClearAndSelect);
}

}  // namespace

int listViewRowCount(const QTreeView* listView) { return listView->model() ? listView->model()->rowCount() : 0; }

int listViewColumnCount(const QTreeView* listView) {
  return listView->model() ? listView->model()->columnCount() : 0;
}

QString listViewCaption(const QTreeView* listView, int column) {
  return listView->model() ? listView->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()
                           : QString();
}

QString listViewText(const QTreeView* listView, int row, int column) {
  if (const auto* records = qobject_cast<const RecordListModel*>(listView->model())) return records->text(row, column);
  const QAbstractItemModel* model = listView->model();
  if (!model || row < 0 || row >= model->rowCount()) return {};
  return model->data(model->index(row, column), Qt::DisplayRole).toString();
}

void setListViewColumns(QTreeView* listView, const QStringList& captions) {
  if (auto* records = qobject_cast<RecordListView*>(listView)) {
    records->setColumns(captions);
  } else if (auto* tree = qobject_cast<QTreeWidget*>(listView)) {
    tree->setColumnCount(0);
    tree->setColumnCount(static_cast<int>(captions.size()));
    tree->setHeaderLabels(captions);
  }
}

int listViewItemIndex(const QTreeView* listView) {
  // Straight from the selection's ranges: asking row by row is quadratic in the selected lines.
  int first = -1;
  for (const QItemSelectionRange& r : listView->selectionModel()->selection())
    if (!r.parent().isValid() && (first == -1 || r.top() < first)) first = r.top();
  return first;
}

void ListViewState::save() {
  if (busy) return;
  busy = true;
  const int n = listViewRowCount(listView);
  if (n == 0) {
    hasSavedState = false;
  } else {
    savedItemIndex = listViewItemIndex(listView);
    if (allowsSeveral(listView)) {
      savedSelection.assign(static_cast<size_t>(n), false);
      for (const QItemSelectionRange& r : listView->selectionModel()->selection())
        if (!r.parent().isValid())
          for (int row = r.top(); row <= r.bottom() && row < n; ++row) savedSelection[static_cast<size_t>(row)] = true;
    }
    const int top = std::min(topVisibleIndex(listView), n - 1);
    savedScrollOffset = rowHeight(listView, top) * top;
    hasSavedState = true;
  }
  busy = false;
}

void ListViewState::restore() {
  if (busy) return;
  busy = true;
  if (hasSavedState) {
    const int n = listViewRowCount(listView);
    int current = -1;
    if (savedItemIndex != -1) current = savedItemIndex < n ? savedItemIndex : n - 1;
    // Setting the current line must not scroll to it: the saved offset decides what shows.
    const bool autoScroll = listView->hasAutoScroll();
    listView->setAutoScroll(false);
    // Without uniform row heights a tree view finds a line's place by adding up the heights of
    // the lines between it and the top line: the current line is set while the top line is the
    // nearer one, the list's first line or the line the saved offset brings back.
    layOutFromTop();
    const bool currentFirst = current >= 0 && current < topLineFor(savedScrollOffset) / 2;
    if (currentFirst) setCurrent(current);
    scrollTo(savedScrollOffset);
    // While updates are off the view does not work out the region to repaint for each change,
    // which costs the heights of every line between a changed one and the top line; it is
    // repainted whole once they are back on.
    const bool updates = listView->updatesEnabled();
    listView->setUpdatesEnabled(false);
    if (current >= 0 && !currentFirst) setCurrent(current);
    const bool several = allowsSeveral(listView);
    // The whole selection in one change: one notice to the list and its screen.
    if (several) {
      applyFlags(listView, savedSelection, std::min(n, static_cast<int>(savedSelection.size())));
      // An item index past the new end moved to the last line: that line is the one selected now.
      if (current >= 0 && savedItemIndex >= n)
        listView->selectionModel()->select(listView->model()->index(current, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    else if (current >= 0)
      listView->selectionModel()->select(listView->model()->index(current, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    listView->setUpdatesEnabled(updates);
    if (several) QApplication::processEvents();
    listView->setAutoScroll(autoScroll);
    hasSavedState = false;
  }
  busy = false;
}

void ListViewState::layOutFromTop() {
  // A cleared list keeps its scroll bar value until it is laid out again; the refilled list
  // starts from its top.
  listView->doItemsLayout();
  listView->verticalScrollBar()->setValue(0);
}

int ListViewState::topLineFor(int offset) const {
  const int h = rowHeight(listView, 0);
  return h > 0 ? offset / h : 0;
}

void ListViewState::scrollTo(int offset) {
  // The saved offset brings the former top line back to the top, rounded to whole lines.
  QScrollBar* bar = listView->verticalScrollBar();
  if (listView->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
    bar->setValue(topLineFor(offset));
  else
    bar->setValue(offset);
}

void ListViewState::setCurrent(int line) {
  listView->selectionModel()->setCurrentIndex(listView->model()->index(line, 0), QItemSelectionModel::NoUpdate);
}

void autoSizeListViewColumns(QTreeView* listView, float factor, int limit) {
  const bool updates = listView->updatesEnabled();
  listView->setUpdatesEnabled(false);
  const double unit = static_cast<double>(factor) * QFontMetrics(listView->font()).horizontalAdvance(QChar('d'));
  const QAbstractItemModel* model = listView->model();
  for (int c = 0; c < listViewColumnCount(listView); ++c) {
    qsizetype length = std::max(listViewCaption(listView, c).size(), longestText(listView, c));
    const int minChars = model->headerData(c, Qt::Horizontal, MinCharsRole).toInt();
    const int maxChars = model->headerData(c, Qt::Horizontal, MaxCharsRole).toInt();
    if (minChars != 0 && length < minChars) length = minChars;
    if (maxChars != 0 && length > maxChars) length = maxChars;
    int width = static_cast<int>(std::lround(unit * static_cast<double>(length + 3) + columnPadding));
    if (limit >= 0 && width > limit) width = limit;
    listView->setColumnWidth(c, width);
  }
  listView->setUpdatesEnabled(updates);
}

void setListColumnWidthLimits(QTreeView* listView, int column, int minChars, int maxChars) {
  QAbstractItemModel* model = listView->model();
  model->setHeaderData(column, Qt::Horizontal, minChars, MinCharsRole);
  model->setHeaderData(column, Qt::Horizontal, maxChars, MaxCharsRole);
}

int getListViewColumnPadding() { return columnPadding; }
void setListViewColumnPadding(int pixels) { columnPadding = pixels; }

void selectLastListItem(QTreeView* listView) {
  const int n = listViewRowCount(listView);
  if (n == 0) return;
  const QModelIndex last = listView->model()->index(n - 1, 0);
  listView->setCurrentIndex(last);
  listView->scrollTo(last, QAbstractItemView::EnsureVisible);
}

void setReportListStyle(QTreeView* listView) {
  listView->setRootIsDecorated(false);
  listView->setUniformRowHeights(true);
  listView->setItemsExpandable(false);
  listView->setSelectionMode(QAbstractItemView::SingleSelection);
  listView->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView->setAllColumnsShowFocus(true);
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette p = listView->palette();
  for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
    p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
  listView->setPalette(p);
}

void addListItemText(QTreeWidgetItem* item, const std::string& text, bool asSubItem) {
  if (!asSubItem) {
    item->setText(0, toQ(text));
    return;
  }
  item->setText(std::max(1, item->columnCount()), toQ(text));
}

std::string yesOrDash(bool flag) { return flag ? "Yes" : "-"; }

void installGridLineDelegate(QTreeView* listView) { listView->setItemDelegate(new GridLineDelegate(listView)); }

void setListGridLines(QTreeView* listView, bool on) {
  const QVariant current = listView->property("gridLines");
  if (current.isValid() && current.toBool() == on) return;
  listView->setProperty("gridLines", on);
  listView->viewport()->update();
}
