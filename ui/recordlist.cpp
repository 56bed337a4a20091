/*
 * Holds long lists in a few shared arrays and shows them through a Qt model and a tree view. A
 * RecordListRows appends each text to one byte buffer and notes where it ends, while a small Line
 * record points into both arrays. setRows swaps the collected arrays into the model inside a
 * reset, and from then on data builds a QString only for the cells the view asks for. Sorting
 * moves the Line records alone and leaves the texts where they are. The view's row functions pass
 * through the model's line lookup or check the row range themselves, so a row outside the list
 * gives a neutral result.
 */
#include "ui/recordlist.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

// ---- the lines being collected ------------------------------------------------------------------

void RecordListRows::reserve(size_t lines, size_t cellsPerLine, size_t textBytes) {
  lines_.reserve(lines);
  if (cellsPerLine > 0) ends_.reserve(lines * cellsPerLine);
  if (textBytes > 0) text_.reserve(textBytes);
}

void RecordListRows::addRow(int key, std::int64_t payload) {
  // firstCell is a 32-bit position in ends_, so a line that would start beyond that range is
  // refused before anything is added.
  if (ends_.size() >= std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("The list cannot hold more texts");
  Line line;
  line.key = key;
  line.payload = payload;
  line.textStart = static_cast<std::uint32_t>(text_.size());
  line.firstCell = static_cast<std::uint32_t>(ends_.size());
  lines_.push_back(line);
}

// Texts and looks go to the last line only, because the ends of a line's texts must lie side by
// side in ends_. If none was started yet, a line with key -1 is made to receive them.
RecordListRows::Line& RecordListRows::current() {
  if (lines_.empty()) addRow(-1);
  return lines_.back();
}

namespace {

// The length of a UTF-8 text as QString counts it: one for each character, two for those
// beyond U+FFFF.
qsizetype utf16Length(std::string_view utf8) {
  qsizetype units = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes of the form 10xxxxxx continue a character and are not counted. A lead byte of 0xF0 or
    // more starts a four-byte character, which takes a surrogate pair: "é" (C3 A9) counts 1, and
    // U+1F600 (F0 9F 98 80) counts 1 + 1 = 2.
    if ((b & 0xC0) != 0x80) ++units;
    if (b >= 0xF0) ++units;
  }
  return units;
}

}  // namespace

void RecordListRows::addCell(std::string_view utf8) {
  Line& line = current();
  if (line.cellCount == std::numeric_limits<std::uint16_t>::max()) return;  // beyond any column
  // Offsets into text_ are 32-bit. The test subtracts rather than adds, so it cannot overflow
  // itself, and it comes before the line or the buffers change.
  if (utf8.size() > std::numeric_limits<std::uint32_t>::max() - text_.size())
    throw std::length_error("The list cannot hold more text");
  // The columns' longest texts are counted while the text is at hand: a text never has fewer
  // bytes than characters, so most need no count.
  const size_t column = line.cellCount;
  if (column >= longest_.size()) longest_.resize(column + 1, 0);
  // With a longest text of 5 so far, "abc" has 3 bytes and cannot beat it, so it is not counted; a
  // text of 6 bytes is counted, and max keeps 5 if it turns out to have fewer units.
  if (static_cast<qsizetype>(utf8.size()) > longest_[column])
    longest_[column] = std::max(longest_[column], utf16Length(utf8));
  text_.append(utf8.data(), utf8.size());
  ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  ++line.cellCount;
}

void RecordListRows::addCell(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  addCell(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// The flag, not the colour value, decides whether the colour is used: an invalid colour clears
// only the flag, and the old value left in the line is no longer read.
void RecordListRows::setTextColour(const QColor& colour) {
  Line& line = current();
  if (colour.isValid()) {
    line.textColour = colour.rgba();
    line.flags |= kTextColour;
  } else {
    line.flags &= static_cast<std::uint8_t>(~kTextColour);
  }
}

void RecordListRows::setBackgroundColour(const QColor& colour) {
  Line& line = current();
  if (colour.isValid()) {
    line.background = colour.rgba();
    line.flags |= kBackground;
  } else {
    line.flags &= static_cast<std::uint8_t>(~kBackground);
  }
}

void RecordListRows::setBold(bool bold) {
  Line& line = current();
  if (bold)
    line.flags |= kBold;
  else
    line.flags &= static_cast<std::uint8_t>(~kBold);
}

void RecordListRows::setCheckState(Qt::CheckState state) { current().check = static_cast<std::int8_t>(state); }

// The index is kept in 16 bits, so one below 0 or above 32767 becomes -1, no picture, instead of
// wrapping round to another number.
void RecordListRows::setImageIndex(int index) {
  current().image = static_cast<std::int16_t>(index < 0 || index > std::numeric_limits<std::int16_t>::max() ? -1 : index);
}

void RecordListRows::clear() {
  // The memory goes with them.
  lines_.clear();
  ends_.clear();
  text_.clear();
  // The lengths belong to the texts just dropped; kept, they would make the next lines' columns
  // seem longer than they are.
  longest_.clear();
}

// The view returned points into text_ and holds only until that buffer changes. A column the line
// has no text for gives an empty view.
std::string_view RecordListRows::cell(const Line& line, int column) const {
  if (column < 0 || column >= line.cellCount) return {};
  const size_t at = line.firstCell + static_cast<size_t>(column);
  // A text begins where the one before it ends. A first line with "7" and "Bolt" has textStart 0,
  // firstCell 0 and the ends 1 and 5, so column 1 runs from 1 to 5. Column 0 takes textStart, as
  // the very first text has no end before it.
  const std::uint32_t begin = column == 0 ? line.textStart : ends_[at - 1];
  return std::string_view(text_.data() + begin, ends_[at] - begin);
}

// ---- the model ---------------------------------------------------------------------------------

RecordListModel::RecordListModel(QObject* parent) : QAbstractTableModel(parent) {}

// The captions are the column count, so they must change between the begin and end calls, where
// the view expects the count to change. Going from 3 to 5 columns announces the insertion of 3 to
// 4; going from 5 to 3 announces their removal.
void RecordListModel::setColumns(const QStringList& captions) {
  const int before = static_cast<int>(captions_.size());
  const int after = static_cast<int>(captions.size());
  if (after < before) {
    beginRemoveColumns(QModelIndex(), after, before - 1);
    captions_ = captions;
    headerValues_.clear();
    endRemoveColumns();
  } else if (after > before) {
    beginInsertColumns(QModelIndex(), before, after - 1);
    captions_ = captions;
    headerValues_.clear();
    endInsertColumns();
  } else {
    captions_ = captions;
    headerValues_.clear();
  }
  // Columns that stayed may have a new caption too, which the insert and remove notices do not
  // tell the header.
  if (after > 0) emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

QString RecordListModel::columnCaption(int column) const {
  return column >= 0 && column < captions_.size() ? captions_[column] : QString();
}

void RecordListModel::setRows(RecordListRows&& rows) {
  beginResetModel();
  // Emptied before the swap, so that the caller gets back an empty collection and no line is
  // copied.
  rows_.clear();
  std::swap(rows_, rows);
  endResetModel();
}

void RecordListModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

// The range check the other row functions rely on. The pointer holds until the lines are replaced,
// cleared or sorted.
const RecordListRows::Line* RecordListModel::line(int row) const {
  return row >= 0 && static_cast<size_t>(row) < rows_.lines_.size() ? &rows_.lines_[static_cast<size_t>(row)] : nullptr;
}

int RecordListModel::key(int row) const {
  const RecordListRows::Line* l = line(row);
  return l ? l->key : -1;
}

std::int64_t RecordListModel::payload(int row) const {
  const RecordListRows::Line* l = line(row);
  return l ? l->payload : 0;
}

// Points into the model's buffer: it stays valid through a sort, but not after setRows or clear.
// text returns a string of its own instead.
std::string_view RecordListModel::utf8Text(int row, int column) const {
  const RecordListRows::Line* l = line(row);
  return l ? rows_.cell(*l, column) : std::string_view();
}

QString RecordListModel::text(int row, int column) const {
  const std::string_view t = utf8Text(row, column);
  return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
}

// Searches line by line in the current order, so when keys repeat, a sort can change which row is
// found.
int RecordListModel::rowOfKey(int key) const {
  for (size_t i = 0; i < rows_.lines_.size(); ++i)
    if (rows_.lines_[i].key == key) return static_cast<int>(i);
  return -1;
}

Qt::CheckState RecordListModel::checkState(int row) const {
  const RecordListRows::Line* l = line(row);
  // A line without a check box also reads as Unchecked.
  return l && l->check >= 0 ? static_cast<Qt::CheckState>(l->check) : Qt::Unchecked;
}

qsizetype RecordListModel::longestText(int column) const {
  return column >= 0 && static_cast<size_t>(column) < rows_.longest_.size() ? rows_.longest_[static_cast<size_t>(column)] : 0;
}

void RecordListModel::setImages(const QList<QIcon>& images) {
  images_ = images;
  // Pictures appear in the first column only, so no other column is announced. Line indexes are
  // tested against the list of images when drawn, so images may be set before or after the rows.
  if (!rows_.lines_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

QModelIndex RecordListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || row < 0 || column < 0 || static_cast<size_t>(row) >= rows_.lines_.size() ||
      column >= captions_.size())
    return {};
  return createIndex(row, column);
}

int RecordListModel::rowCount(const QModelIndex& parent) const {
  // A line has no children. Without the 0 for a valid parent, a tree view would find the whole
  // list again below each line.
  return parent.isValid() ? 0 : static_cast<int>(rows_.lines_.size());
}

int RecordListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const {
  const RecordListRows::Line* l = index.isValid() ? line(index.row()) : nullptr;
  if (!l) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const std::string_view t = rows_.cell(*l, index.column());
      return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    }
    case Qt::ForegroundRole:
      if (l->flags & RecordListRows::kTextColour) return QBrush(QColor::fromRgba(l->textColour));
      return {};
    case Qt::BackgroundRole:
      if (l->flags & RecordListRows::kBackground) return QBrush(QColor::fromRgba(l->background));
      return {};
    case Qt::FontRole:
      if (l->flags & RecordListRows::kBold) {
        // Only the weight is set on the font, so the delegate takes family and size from the
        // view's own font.
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    case Qt::CheckStateRole:
      // Unchecked is 0 and a real state; only -1 means no box, and the empty value returned then
      // makes the view draw none.
      if (index.column() == 0 && l->check >= 0) return static_cast<int>(l->check);
      return {};
    case Qt::DecorationRole:
      if (index.column() == 0 && l->image >= 0 && l->image < images_.size()) return images_[l->image];
      return {};
    default:
      return {};
  }
}

// Changes an existing check box and nothing else: a line without one is refused, as is a state
// outside Unchecked to Checked. The state is kept with the line and so moves with it in a sort.
bool RecordListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
  if (!line(index.row()) || line(index.row())->check < 0) return false;
  const int state = value.toInt();
  if (state < Qt::Unchecked || state > Qt::Checked) return false;
  rows_.lines_[static_cast<size_t>(index.row())].check = static_cast<std::int8_t>(state);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex& index) const {
  const RecordListRows::Line* l = index.isValid() ? line(index.row()) : nullptr;
  if (!l) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (index.column() == 0 && l->check >= 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size()) return {};
  if (role == Qt::DisplayRole) return captions_[section];
  const auto found = headerValues_.find({section, role});
  // An empty value lets the header fall back on its own defaults for that role.
  return found == headerValues_.end() ? QVariant() : found->second;
}

bool RecordListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (orientation != Qt::Horizontal || section < 0 || section >= captions_.size()) return false;
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    captions_[section] = value.toString();
  else
    headerValues_[{section, role}] = value;
  emit headerDataChanged(orientation, section, section);
  return true;
}

// Sorts row numbers first and moves the lines afterwards, so the texts are compared in place.
// Comparison is by character, not by value: "10" comes before "9".
void RecordListModel::sort(int column, Qt::SortOrder order) {
  const size_t n = rows_.lines_.size();
  if (column < 0 || column >= columnCount() || n < 2) return;
  // Must come before any line moves: on this signal the selection and the view save their rows as
  // persistent indexes, which are translated further down.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<std::uint32_t> sorted(n);
  std::iota(sorted.begin(), sorted.end(), 0u);
  const auto& lines = rows_.lines_;
  auto textOf = [&](std::uint32_t i) { return rows_.cell(lines[i], column); };
  // Bytes of UTF-8 compare in the order of the characters' codes.
  if (order == Qt::AscendingOrder)
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return textOf(a).compare(textOf(b)) < 0; });
  else
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return textOf(b).compare(textOf(a)) < 0; });
  GrowingArray<RecordListRows::Line> reordered;
  reordered.reserve(n);
  std::vector<int> newRow(n);
  for (size_t i = 0; i < n; ++i) {
    reordered.push_back(lines[sorted[i]]);
    // The inverse of sorted, from old row to new. Lines C, A, B sort to {1, 2, 0}, so newRow is
    // {2, 0, 1}: C moves from row 0 to row 2.
    newRow[sorted[i]] = static_cast<int>(i);
  }
  std::swap(rows_.lines_, reordered);
  // Fetched only now, so that it includes the indexes saved during layoutAboutToBeChanged. Each
  // keeps its column and gets its line's new row; without this, selection and current line would
  // stay at the old positions and mark other lines.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& i : from) to.append(index(newRow[static_cast<size_t>(i.row())], i.column()));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- the view ----------------------------------------------------------------------------------

RecordListView::RecordListView(QWidget* parent) : QTreeView(parent) {
  // The view is the model's parent and deletes it with itself.
  model_ = new RecordListModel(this);
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Lets the view work out positions from a single row height instead of measuring every line.
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  setSortingEnabled(false);
}

void RecordListView::setColumns(const QStringList& captions) { model_->setColumns(captions); }

// An index of another model, such as a proxy's, gives -1, since its row would not be a row of this
// list.
int RecordListView::rowOf(const QModelIndex& index) const {
  return index.isValid() && index.model() == model_ ? index.row() : -1;
}

int RecordListView::rowAt(const QPoint& point) const { return rowOf(indexAt(point)); }

int RecordListView::currentRow() const { return rowOf(currentIndex()); }

void RecordListView::setCurrentRow(int row) {
  if (row < 0 || row >= rowCount()) {
    // Clears the current index together with the selection.
    selectionModel()->clear();
    return;
  }
  const QModelIndex at = model_->index(row, 0);
  setCurrentIndex(at);
  scrollTo(at, QAbstractItemView::EnsureVisible);
}

bool RecordListView::isRowSelected(int row) const {
  return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void RecordListView::setRowSelected(int row, bool selected) {
  if (row < 0 || row >= rowCount()) return;
  // Goes to the selection model directly, so the current row stays where it is. The Rows flag
  // extends the change from column 0 to the whole line.
  selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                       QItemSelectionModel::Rows);
}

std::vector<int> RecordListView::selectedRows() const {
  // Straight from the selection's ranges: asking row by row costs a search of them each.
  std::vector<int> rows;
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    if (r.parent().isValid()) continue;
    for (int row = r.top(); row <= r.bottom(); ++row) rows.push_back(row);
  }
  // Ranges come in no set order and may share rows: 4 to 6 followed by 1 to 2 gives 4, 5, 6, 1, 2,
  // put in order here. unique removes only neighbours, so the sort has to come first.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  return rows;
}

std::vector<int> RecordListView::selectedKeys() const {
  std::vector<int> keys;
  for (int row : selectedRows()) keys.push_back(key(row));
  return keys;
}

int RecordListView::selectedCount() const { return static_cast<int>(selectedRows().size()); }

void RecordListView::setSortByHeadingClicks(bool on) {
  QHeaderView* heading = header();
  // Drops the earlier connection, so that switching on twice does not sort twice per click.
  disconnect(headingClicks_);
  heading->setSectionsClickable(on);
  heading->setSortIndicatorShown(false);
  if (!on) return;
  headingClicks_ = connect(heading, &QHeaderView::sectionClicked, this, [this, heading](int column) {
    // Read before the indicator is shown: a hidden indicator means that no heading has sorted the
    // list yet, so the first click sorts ascending whatever section and order the header holds.
    const bool again = heading->isSortIndicatorShown() && heading->sortIndicatorSection() == column &&
                       heading->sortIndicatorOrder() == Qt::AscendingOrder;
    heading->setSortIndicatorShown(true);
    sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
}
