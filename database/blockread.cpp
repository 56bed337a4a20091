// Reading a result a block of rows at a time: a whole result handed over in slices, for the
// engines' fallback and the session's procedure calls.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "database/databaseerror.h"
#include "database/engine.h"

namespace db {

void handInBlocks(const ResultData& whole, int blockRows, const BlockSink& sink) {
  ResultData block;
  block.names = whole.names;
  block.kinds = whole.kinds;
  const size_t columns = whole.names.size();
  const int rows = whole.rowCount();
  const int step = std::max(1, blockRows);
  int from = 0;
  do {
    const int to = std::min(rows, from + step);
    block.cells.clear();
    block.buffer.clear();
    for (size_t k = static_cast<size_t>(from) * columns; k < static_cast<size_t>(to) * columns; ++k) {
      const Cell& c = whole.cells[k];
      if (c.type == Cell::Text || c.type == Cell::Blob) block.appendText(whole.buffer.data() + c.offset, c.length, c.type);
      else block.cells.push_back(c);
    }
    block.rowsAffected = to == rows ? whole.rowsAffected : 0;
    sink(block);
    from = to;
  } while (from < rows);
}

void Engine::runInBlocks(const std::string& nativeSql, const Values& params, int blockRows, const BlockSink& sink) {
  handInBlocks(*run(nativeSql, params), blockRows, sink);
}

}  // namespace db
