#pragma once
// Lists that may hold tens of thousands of lines. RecordListModel keeps the lines of a report
// list compactly: every line's column texts (UTF-8) in one buffer, with the line's integer key,
// a small payload, its text and background colours, bold, a check state and an image index.
// RecordListView shows it as a report list of uniform row heights: the view draws only the
// lines on screen and no line costs an item of its own.
//
// A list screen collects its lines in a RecordListRows and hands them over in one reset (one
// notice to the view, none per line):
//
//   RecordListRows lines;
//   lines.reserve(static_cast<size_t>(ds.recordCount()));
//   for (; !ds.eof(); ds.next()) {
//     lines.addRow(itemId, static_cast<int64_t>(records.size()));  // key, payload
//     lines.addCell(std::to_string(number));                        // the texts, first column first
//     lines.addCell(name);
//     if (overdue) lines.setTextColour(Qt::red);                    // of the line just added
//     records.push_back(...);
//   }
//   ListViewState state(ListView_Items);   // the list helpers take either kind of list
//   if (keepState) state.save();
//   ListView_Items->setRows(std::move(lines));
//   if (keepState) state.restore();
//   autoSizeListViewColumns(ListView_Items, 1.0f, -1);
//
// Rows are always read in the view's current order: row r is the r-th line on screen, whether
// or not the list was sorted, and key(r), payload(r) and text(r, c) are that line's. A screen
// that keeps records of its own beside the list stores the record's index as the payload (or
// its id as the key), so that sorting keeps lines and records linked.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QTreeView>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/growingarray.h"

// The lines of a list, collected by a screen before it hands them to the list in one reset.
class RecordListRows {
 public:
  RecordListRows() = default;

  // Room for this many lines of so many texts and bytes of text, to collect them without
  // growing.
  void reserve(size_t lines, size_t cellsPerLine = 0, size_t textBytes = 0);
  // Starts the next line; its texts follow with addCell, first column first. A line with fewer
  // texts than the list has columns shows the missing ones empty; texts beyond are kept but
  // not shown.
  void addRow(int key, std::int64_t payload = 0);
  void addCell(std::string_view utf8);
  void addCell(const char* utf8) { addCell(std::string_view(utf8 ? utf8 : "")); }
  void addCell(const std::string& utf8) { addCell(std::string_view(utf8)); }
  void addCell(const QString& text);
  // The look of the line last started; an invalid colour is the list's own.
  void setTextColour(const QColor& colour);
  void setBackgroundColour(const QColor& colour);
  void setBold(bool bold);
  // Gives the line a check box in its first column.
  void setCheckState(Qt::CheckState state);
  // The line's picture in its first column: an index into the list's images; -1 none.
  void setImageIndex(int index);

  size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  void clear();

 private:
  friend class RecordListModel;
  enum Flag : std::uint8_t { kBold = 1, kTextColour = 2, kBackground = 4 };
  struct Line {
    std::int64_t payload = 0;
    int key = -1;
    QRgb textColour = 0;
    QRgb background = 0;
    std::uint32_t textStart = 0;  // where the first text begins in text_
    std::uint32_t firstCell = 0;  // the end of the first text in ends_
    std::uint16_t cellCount = 0;
    std::int16_t image = -1;
    std::int8_t check = -1;  // -1: no check box
    std::uint8_t flags = 0;
  };
  Line& current();
  std::string_view cell(const Line& line, int column) const;

  // Grown without copies, so that a long list is held once while it is filled.
  GrowingArray<Line> lines_;
  GrowingArray<std::uint32_t> ends_;  // each text's end in text_, the texts of a line in a run
  GrowingArray<char> text_;
  std::vector<qsizetype> longest_;  // per column, the longest text as QString counts it
};

class RecordListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordListModel(QObject* parent = nullptr);

  // The columns' captions. The lines stay: a line's texts are shown by position.
  void setColumns(const QStringList& captions);
  QString columnCaption(int column) const;
  // Replaces every line in one reset; the rows given are left empty.
  void setRows(RecordListRows&& rows);
  // Every line, in one reset; the columns stay.
  void clear();

  int key(int row) const;                // -1 outside the list
  std::int64_t payload(int row) const;   // 0 outside the list
  QString text(int row, int column) const;
  std::string_view utf8Text(int row, int column) const;
  // The first row with the key, -1 when none.
  int rowOfKey(int key) const;
  Qt::CheckState checkState(int row) const;
  // The length of the column's longest text, counted as QString counts it.
  qsizetype longestText(int column) const;
  void setImages(const QList<QIcon>& images);

  // Without the checks through rowCount and columnCount: views ask for an index of every line.
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The check state of a line with a check box, as a click on the box sets it.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Captions, and any other value a helper keeps with a column (until setColumns).
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
  // Orders the lines by the column's text (by character code, as report lists compare), keeping
  // the order of equal texts; selection and current line follow their lines.
  void sort(int column, Qt::SortOrder order) override;

 private:
  const RecordListRows::Line* line(int row) const;

  QStringList captions_;
  std::map<std::pair<int, int>, QVariant> headerValues_;  // (column, role)
  RecordListRows rows_;
  QList<QIcon> images_;
};

// The view: a report list (no tree decoration, whole-line selection, read-only) of uniform row
// heights on its own RecordListModel. Single selection unless the screen sets another mode.
class RecordListView : public QTreeView {
  Q_OBJECT
 public:
  explicit RecordListView(QWidget* parent = nullptr);

  RecordListModel* recordModel() const { return model_; }

  void setColumns(const QStringList& captions);
  int columnCount() const { return model_->columnCount(); }
  QString columnCaption(int column) const { return model_->columnCaption(column); }
  void setRows(RecordListRows&& rows) { model_->setRows(std::move(rows)); }
  void clear() { model_->clear(); }
  void setImages(const QList<QIcon>& images) { model_->setImages(images); }

  // Reading back, by row in the view's current order.
  int rowCount() const { return model_->rowCount(); }
  int key(int row) const { return model_->key(row); }
  std::int64_t payload(int row) const { return model_->payload(row); }
  QString text(int row, int column) const { return model_->text(row, column); }
  Qt::CheckState checkState(int row) const { return model_->checkState(row); }
  int rowOfKey(int key) const { return model_->rowOfKey(key); }
  // The row of an index of this list (as signals such as doubleClicked give it); -1 for none.
  int rowOf(const QModelIndex& index) const;
  // The row under a point of the viewport; -1 below the last line.
  int rowAt(const QPoint& point) const;

  // The current (focused) row, -1 when none; it need not be selected.
  int currentRow() const;
  // Makes the row current and selects it as a click does (only it, in a single-selection
  // list), scrolled into view; -1 clears both.
  void setCurrentRow(int row);
  bool isRowSelected(int row) const;
  void setRowSelected(int row, bool selected);
  // The selected rows, top to bottom, and their keys in the same order.
  std::vector<int> selectedRows() const;
  std::vector<int> selectedKeys() const;
  int selectedCount() const;

  // A click on a column heading sorts the lines by that column's text: ascending, and on a
  // further click on the same heading the other way round. Off by default.
  void setSortByHeadingClicks(bool on);

 private:
  RecordListModel* model_ = nullptr;
  QMetaObject::Connection headingClicks_;
};
