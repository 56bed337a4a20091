/*
 * Moves a grid of cells between memory, comma-separated files and list views. Loading scans the
 * whole text row by row, and an export first fills the grid from the view's model and then saves
 * it, so the grid afterwards holds what was exported. Rows may differ in length, while the first
 * one alone sets the column count. A success does not clear the last error, so it is meaningful
 * only after a call that returned false.
 */
#include "values/csvfile.h"

#include <QAbstractItemModel>
#include <QDesktopServices>
#include <QFile>
#include <QTreeView>
#include <QUrl>

#include "platform/messagebox.h"
#include "platform/qtext.h"

namespace {

// Reads the cells of one row of `text` starting at `pos`. A line feed outside a quoted cell
// ends the row (a carriage return before it belongs to the line end); inside a quoted cell it
// belongs to the cell. With endIsSeparator, the end of the text ends the last cell as a line
// feed would; without it, characters after the last separator form no cell. On return `pos`
// is just past the row's line feed (or at the end).
CSVDataRow scanRow(const std::string& text, size_t& pos, bool endIsSeparator) {
  CSVDataRow row;
  const size_t n = text.size();
  for (;;) {
    bool quoted = pos < n && text[pos] == '"';
    bool insideQuotes = quoted;
    size_t start = quoted ? pos + 1 : pos;
    size_t j = start;
    bool atLineEnd = false, atEnd = false;
    for (;; ++j) {
      if (j >= n) {
        atEnd = true;
        break;
      }
      char c = text[j];
      if (c == '"') {
        // A doubled quote flips this twice and leaves it as it was, so a comma after it still
        // belongs to the cell.
        insideQuotes = !insideQuotes;
        continue;
      }
      bool cellMayEnd = !quoted || !insideQuotes;
      if (c == ',' && cellMayEnd) break;
      if (c == '\n' && cellMayEnd) {
        atLineEnd = true;
        break;
      }
    }
    // Here "a,b" without a line feed yields only a, while "a,b\n" yields both cells.
    if (atEnd && !endIsSeparator) {
      pos = n;
      return row;
    }
    size_t sep = j;
    size_t end = sep;
    // The carriage return goes first, so that the last character left is the closing quote which
    // the next step drops.
    if (atLineEnd && end > start && text[end - 1] == '\r') --end;  // CR LF is one line end
    // The character before the separator is left out of a quoted cell (it is the closing
    // quote); at the end of the text only a closing quote is.
    if (quoted && end > start && (!atEnd || text[end - 1] == '"')) --end;
    // For "a ""b""" in a file, the outer quotes are already off and a ""b"" goes on to
    // unquoteCell, which makes it a "b".
    std::string cell = text.substr(start, end > start ? end - start : 0);
    row.push_back(CSVFile::unquoteCell(cell));
    if (atEnd) {
      pos = n;
      return row;
    }
    pos = sep + 1;
    if (atLineEnd) return row;
  }
}

// A cell 5" is written as "5""". A dash written for an empty cell is read back as a dash, not as
// empty.
std::string quoteCell(const std::string& cell, bool dashForEmpty) {
  if (cell.empty()) return dashForEmpty ? "\"-\"" : "\"\"";
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

std::string CSVFile::getCell(int column, int row) const {
  // The column limit comes from the first row, so extra cells of a longer row cannot be read here.
  if (column < 0 || row < 0 || row >= getRowCount() || column >= getColumnCount()) return std::string();
  const CSVDataRow& r = rows[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= r.size()) return std::string();
  return r[static_cast<size_t>(column)];
}

void CSVFile::setCell(int column, int row, const std::string& text) {
  if (column < 0 || row < 0) return;
  const int rowCount = getRowCount();
  // Both counts are taken before the grid grows, as new rows would change them.
  const int columnCount = getColumnCount();
  if (row >= rowCount) {
    rows.resize(static_cast<size_t>(row) + 1);
    // Only the target row gets the full width; rows added between stay empty unless the column
    // lies beyond the first row too.
    rows[static_cast<size_t>(row)].resize(static_cast<size_t>(columnCount));
  }
  if (column >= columnCount)
    for (CSVDataRow& r : rows)
      if (r.size() < static_cast<size_t>(column) + 1) r.resize(static_cast<size_t>(column) + 1);
  CSVDataRow& target = rows[static_cast<size_t>(row)];
  // Needed when the column is within the first row's width but this row is shorter.
  if (target.size() < static_cast<size_t>(column) + 1) target.resize(static_cast<size_t>(column) + 1);
  target[static_cast<size_t>(column)] = text;
}

bool CSVFile::load(const std::string& name) {
  QFile file(toQ(name));
  if (!file.open(QIODevice::ReadOnly)) {
    lastError = "Unable to open " + name;
    return false;
  }
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    lastError = "Unable to read " + name + "\n\n" + fromQ(file.errorString());
    return false;
  }
  file.close();
  fileName = name;
  // Cleared only once the whole file has been read, so a failed read keeps the old rows as well.
  rows.clear();
  const std::string text = bytes.toStdString();
  size_t pos = 0;
  while (pos < text.size()) rows.push_back(scanRow(text, pos, true));
  return true;
}

bool CSVFile::save(const std::string& name, bool dashForEmpty, bool openAfterSave) {
  QFile file(toQ(name));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    lastError = "Unable to create " + name + "\n\nThe file may be in use by another application.";
    return false;
  }
  // Set before the write because openInShell takes the path from it; a failed write therefore
  // leaves the new name in place.
  fileName = name;
  std::string out;
  for (const CSVDataRow& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += ',';
      out += quoteCell(row[i], dashForEmpty);
    }
    out += "\r\n";
  }
  const qint64 written = file.write(out.data(), static_cast<qint64>(out.size()));
  // The write may only have filled the buffer, so a full disk can first show here.
  const bool flushed = file.flush();
  file.close();
  if (written != static_cast<qint64>(out.size()) || !flushed || file.error() != QFileDevice::NoError) {
    lastError = "Unable to write " + name + "\n\n" + fromQ(file.errorString());
    return false;
  }
  if (openAfterSave) openInShell();
  return true;
}

bool CSVFile::exportListView(const std::string& name, const QTreeView* listView, bool openAfterSave) {
  return exportListView(name, listView, openAfterSave, {});
}

bool CSVFile::exportListView(const std::string& name, const QTreeView* listView, bool openAfterSave,
                             const std::function<bool(int row)>& keepLine) {
  const QAbstractItemModel* model = listView ? listView->model() : nullptr;
  const int lines = model ? model->rowCount() : 0;
  int kept = 0;
  // Stops at the first line taken. Without a view or model there are no lines, so the return below
  // also guards the use of the model, and the old rows are kept.
  for (int i = 0; i < lines && kept == 0; ++i)
    if (!keepLine || keepLine(i)) ++kept;
  if (kept == 0) {
    lastError = "No data to export";
    return false;
  }
  rows.clear();
  const int columns = model->columnCount();
  CSVDataRow header;
  for (int c = 0; c < columns; ++c) header.push_back(fromQ(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()));
  rows.reserve(static_cast<size_t>(lines) + 1);
  rows.push_back(header);
  for (int i = 0; i < lines; ++i) {
    // The filter is asked again for lines already tried above, so it must give the same answer
    // each time.
    if (keepLine && !keepLine(i)) continue;
    CSVDataRow row;
    row.reserve(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) row.push_back(fromQ(model->data(model->index(i, c), Qt::DisplayRole).toString()));
    rows.push_back(std::move(row));
  }
  return save(name, true, openAfterSave);
}

bool CSVFile::openInShell() const {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(toQ(fileName)))) return true;
  showMessageBox("Unable to Open File",
                 "The file was saved, but no program on this computer opened it:\n\n" + fileName +
                     "\n\nOpen it from its folder with a spreadsheet program.",
                 MsgIcon::Warning, MsgOk);
  return false;
}

CSVDataRow CSVFile::parseLine(const std::string& line) {
  size_t pos = 0;
  return scanRow(line, pos, false);
}

// Quotes are counted over the whole text, not in pairs of neighbours: "x" loses its first quote
// and keeps the second. The scanner therefore removes the enclosing quotes before calling this.
std::string CSVFile::unquoteCell(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  int quotes = 0;
  for (char c : text) {
    if (c == '"') {
      ++quotes;
      if (quotes % 2 == 1) continue;
    }
    out += c;
  }
  return out;
}
