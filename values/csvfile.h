#pragma once
// An in-memory grid of text cells read from and written to comma-separated files. The file
// form is fixed: every cell in double quotes, commas between cells, one row per line, lines
// ended by a carriage return and a line feed, cell text carried byte for byte (UTF-8, no
// byte-order mark).
#include <functional>
#include <string>
#include <vector>

class QTreeView;

using CSVDataRow = std::vector<std::string>;
using CSVData = std::vector<CSVDataRow>;

class CSVFile {
 public:
  CSVFile() = default;

  int getRowCount() const { return static_cast<int>(rows.size()); }
  // The number of cells of the first row; 0 without rows.
  int getColumnCount() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  // Empty for any cell outside the grid or missing from a short row.
  std::string getCell(int column, int row) const;
  // Sets a cell, growing the grid as needed; a negative column or row changes nothing.
  void setCell(int column, int row, const std::string& text);
  void clear() { rows.clear(); }
  CSVData& getData() { return rows; }
  const CSVData& getData() const { return rows; }
  const std::string& getLastError() const { return lastError; }
  const std::string& getFileName() const { return fileName; }

  // Replaces the rows by those of the file. A failed open keeps the rows and the file name.
  bool load(const std::string& name);
  // Writes every row; with dashForEmpty an empty cell is written as "-". False, with the
  // reason in getLastError(), when the file cannot be created or written. With openAfterSave
  // the written file is then opened (openInShell); a file that no program opens still counts
  // as written.
  bool save(const std::string& name, bool dashForEmpty, bool openAfterSave);
  // A header row of column captions, then one row per line in the list's order; saved with
  // dashForEmpty set. Either kind of report list (a QTreeWidget of top-level lines or a list on
  // a table model), read through its model.
  bool exportListView(const std::string& name, const QTreeView* listView, bool openAfterSave);
  // The same with only the lines keepLine takes (by row); none taken is "No data to export".
  bool exportListView(const std::string& name, const QTreeView* listView, bool openAfterSave,
                      const std::function<bool(int row)>& keepLine);
  // Opens fileName in the program associated with it; when no desktop program opens it, a box
  // says so and names the file (the file itself stays written). False when it was not opened.
  bool openInShell() const;

  // Splits one line (with its line feed) into cells; characters after the last separator
  // form no cell.
  static CSVDataRow parseLine(const std::string& line);
  // Drops the first, third, fifth ... double quote and keeps the others.
  static std::string unquoteCell(const std::string& text);

 private:
  CSVData rows;
  std::string lastError;
  std::string fileName;
};
