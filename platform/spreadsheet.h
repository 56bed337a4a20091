#pragma once
// The workbook engine behind the scripts' spreadsheets: a book of named sheets of cells held in
// memory, written as .xlsx through libxlsxwriter and read back from .xlsx by a small reader of
// ours (minizip's unzip and QXmlStreamReader). It keeps every sheet with its name and order,
// every value (texts, numbers, booleans, dates, error values) and formulas with their last
// results; styles, charts, pictures and the other parts of a loaded file are not kept.
//
// Cells are addressed (column, row), the column first, both counted from 1 as spreadsheets
// number them. Values cross as text: a number in its plain form ("42", "1.5"), a boolean as
// "True" or "False", a date as "yyyy-mm-dd" ("yyyy-mm-dd hh:mm:ss" with a time of day,
// "hh:mm:ss" for a time alone).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace spreadsheet {

// The largest sheet a spreadsheet file holds.
inline constexpr int maxRows = 1048576;
inline constexpr int maxColumns = 16384;
// The longest text one cell holds.
inline constexpr int maxCellText = 32767;

enum class CellKind : unsigned char { Empty, Text, Number, Boolean, Date, Error };

// One cell's value; for a formula cell, its last result.
struct Cell {
  std::string text;   // Text and Error
  double number = 0;  // Number, Boolean (1 or 0), Date (serial day number, 1900 date system)
  CellKind kind = CellKind::Empty;
  bool hasFormula = false;  // the formula itself is kept by the sheet
};

// The value's text form (see above); the empty text for an empty cell.
std::string cellText(const Cell& cell);
// The text read as a value typed into a cell: a plain decimal number (no leading zeros, at most
// 15 significant digits, so that codes and telephone numbers stay texts), TRUE or FALSE in any
// case, a date "yyyy-mm-dd" or a date and time "yyyy-mm-dd hh:mm:ss"; anything else is a text,
// one beginning with "=" too (a script never makes a formula from text). The empty text is an
// empty cell.
Cell typedCell(const std::string& text);
// "A" for column 1, "XFD" for column 16384; "B3" for column 2, row 3.
std::string columnName(int column);
std::string cellReference(int column, int row);

class Sheet {
 public:
  explicit Sheet(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // The cell, or null for an empty one or one outside the sheet.
  const Cell* cell(int column, int row) const;
  std::string text(int column, int row) const;
  // The formula without its leading "=", or the empty text.
  std::string formula(int column, int row) const;
  // Stores the cell (an empty one clears it); a formula is kept only for a cell that says it
  // has one. Column and row must be inside the sheet.
  void set(int column, int row, Cell cell, std::string formula = {});

  // The last row and column that hold a cell; 0 for an empty sheet.
  int lastRow() const { return static_cast<int>(rows_.size()); }
  int lastColumn() const;
  // The cells of row (from 1), up to its last cell.
  const std::vector<Cell>& rowCells(int row) const { return rows_[static_cast<size_t>(row - 1)]; }

 private:
  static std::uint64_t key(int column, int row) {
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(column);
  }
  std::string name_;
  std::vector<std::vector<Cell>> rows_;  // trailing empty cells and rows trimmed
  std::unordered_map<std::uint64_t, std::string> formulas_;
};

class Book {
 public:
  std::vector<Sheet> sheets;

  // The sheet's number (from 1) by its name, letter case ignored; 0 when none has it.
  int sheetIndex(const std::string& name) const;

  // Replaces the sheets by those of the .xlsx file. False, with the reason, when the file
  // cannot be read; the sheets are then left as they were.
  bool readXlsx(const std::string& path, std::string& error);
  // Writes every sheet to the .xlsx file, through a temporary file beside it that replaces the
  // file only once it is whole. False, with the reason, when it cannot be written; a file that
  // was there is then left as it was.
  bool writeXlsx(const std::string& path, std::string& error) const;
};

}  // namespace spreadsheet
