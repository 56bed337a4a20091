#pragma once
// A whole result held in memory: column names and kinds, then every row's cells in one array
// with the text of all cells in one buffer. Filled by an engine, read by DataSet.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/value.h"

namespace db {

struct Cell {
  enum Type : unsigned char { Null, Integer, Real, Text, Blob };
  Type type = Null;
  uint32_t length = 0;  // Text / Blob: bytes in the buffer
  union {
    int64_t i;
    double d;
    uint64_t offset;  // Text / Blob: start in the buffer
  };
  Cell() : i(0) {}
};

class ResultData {
 public:
  std::vector<std::string> names;  // as the result gives them, repeated names made unique
  std::vector<ColumnKind> kinds;
  std::vector<Cell> cells;  // rows * columns
  std::string buffer;
  int64_t rowsAffected = 0;

  int columnCount() const { return static_cast<int>(names.size()); }
  int rowCount() const { return names.empty() ? 0 : static_cast<int>(cells.size() / names.size()); }
  const Cell& cell(int row, int col) const { return cells[static_cast<size_t>(row) * names.size() + static_cast<size_t>(col)]; }
  std::string_view textOf(const Cell& c) const { return std::string_view(buffer.data() + c.offset, c.length); }
  Value valueOf(const Cell& c) const;

  // Adds a column; a name already present becomes name_1, name_2, ... (first free).
  void addColumn(std::string name, ColumnKind kind);
  void appendNull() { cells.emplace_back(); }
  void appendInteger(int64_t v) { Cell c; c.type = Cell::Integer; c.i = v; cells.push_back(c); }
  void appendReal(double v) { Cell c; c.type = Cell::Real; c.d = v; cells.push_back(c); }
  void appendText(const char* p, size_t n, Cell::Type type = Cell::Text) {
    Cell c; c.type = type; c.offset = buffer.size(); c.length = static_cast<uint32_t>(n);
    buffer.append(p, n); cells.push_back(c);
  }
  void appendValue(const Value& v);
};

using ResultPtr = std::shared_ptr<const ResultData>;

}  // namespace db
