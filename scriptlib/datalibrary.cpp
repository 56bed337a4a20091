// The data table: grids as script tables, the script's own queries and statements on the main
// database, SQL quoting, a table test, CSV files read into grids, and grid cells read, set,
// counted and printed.
#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "platform/outputsink.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "ui/scripthost.h"
#include "values/csvfile.h"
#include "values/sqlbuilders.h"
#include "values/utilities.h"

namespace {

using namespace scriptlib;

// The main data module; its own calls show the "Database is not open" boxes.
TDataModule_SQLServer& dataModule() {
  if (!DataModule_SQLServer) throw DatabaseError("Database is not open");
  return *DataModule_SQLServer;
}

int createGrid(lua_State* L) {
  lua_createtable(L, 0, 0);
  return 1;
}

int loadCsvFile(lua_State* L) {
  const std::string fileName = checkText(L, 1);
  CSVFile file;
  if (file.load(fileName)) return pushGrid(L, file);
  luaPrintError(file.getLastError());
  return noResult();
}

// The collector waits while a large grid is built, which it would otherwise walk again and
// again as it grows; it runs again however the build ends.
class CollectorPause {
 public:
  explicit CollectorPause(lua_State* L) : L_(L), running_(lua_gc(L, LUA_GCISRUNNING) != 0) {
    if (running_) lua_gc(L_, LUA_GCSTOP);
  }
  ~CollectorPause() {
    if (running_) lua_gc(L_, LUA_GCRESTART);
  }
  CollectorPause(const CollectorPause&) = delete;
  CollectorPause& operator=(const CollectorPause&) = delete;

 private:
  lua_State* L_;
  bool running_;
};

// Pushes a new row table of the texts.
template <typename Text>
void pushRow(lua_State* L, int cells, Text&& text) {
  lua_createtable(L, cells, 0);
  for (int c = 0; c < cells; ++c) {
    const std::string cell = text(c);
    lua_pushlstring(L, cell.data(), cell.size());
    lua_rawseti(L, -2, c + 1);
  }
}

// The script's own query, run as it stands: its rows as texts, the field names first with the
// header flag. A query that fails, or a statement that gives no result set, gives an empty grid.
// The grid is built straight into script tables, as pushCSVFileToLua would hand it over.
int runSelectQuery(lua_State* L) {
  const std::string sql = checkText(L, 1);
  const bool header = toBoolean(L, 2);
  DataSet ds;
  const bool ok = dataModule().RunSelectQuery(ds, sql) && ds.fieldCount() > 0;
  const int fields = ok ? ds.fieldCount() : 0;
  luaL_checkstack(L, 4, "no room for a grid");
  lua_createtable(L, ok ? ds.recordCount() + (header ? 1 : 0) : 0, 0);
  if (ok) {
    const CollectorPause pause(L);
    lua_Integer row = 0;
    if (header) {
      pushRow(L, fields, [&](int f) { return ds.fieldName(f); });
      lua_rawseti(L, -2, ++row);
    }
    for (; !ds.eof(); ds.next()) {
      pushRow(L, fields, [&](int f) { return ds.field(f).asString(); });
      lua_rawseti(L, -2, ++row);
    }
  }
  ds.close();
  return 1;
}

// The script's own statement; a statement the database refuses ends the chunk with its error.
int runExecQuery(lua_State* L) {
  const std::string sql = checkText(L, 1);
  return pushInteger(L, dataModule().RunExecQuery(sql));
}

// Ready for an SQL literal in apostrophes: a double quote becomes two apostrophes, then every
// apostrophe is doubled.
int sqlSafe(lua_State* L) {
  const std::string text = checkText(L, 1);
  return pushText(L, escapeSqlText(replaceAll(text, "\"", "''")));
}

int databaseTableExists(lua_State* L) {
  const std::string name = checkText(L, 1);
  return pushBoolean(L, dataModule().tableExists(name));
}

// One line per row, up to the first row's width; a comma goes before a cell only once the line
// holds some text, so leading empty cells leave no comma.
int printGrid(lua_State* L) {
  const CSVFile grid = checkGrid(L, 1);
  const int columns = grid.getColumnCount();
  for (int row = 0; row < grid.getRowCount(); ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      if (!line.empty()) line += ",";
      line += grid.getCell(column, row);
    }
    writeOutput(line);
  }
  return noResult();
}

// The number of entries of the table at the top of the stack.
int entryCount(lua_State* L, int table) {
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    ++count;
    lua_pop(L, 1);
  }
  return count;
}

// Sets the cell on the script's own table: rows added up to the row, every row table
// lengthened to the column, then the column-th entry of the row-th row table (both counted in
// traversal order from 1) given the text. A cell that still does not exist is not set.
int setCell(lua_State* L) {
  const int column = checkInteger(L, 2);
  const int row = checkInteger(L, 3);
  const std::string text = checkText(L, 4);
  if (!lua_istable(L, 1)) return noResult();
  luaL_checkstack(L, 6, "no room to set a cell");
  const lua_Integer rows = static_cast<lua_Integer>(lua_rawlen(L, 1));
  lua_Integer width = 0;
  if (lua_rawgeti(L, 1, 1) == LUA_TTABLE) width = static_cast<lua_Integer>(lua_rawlen(L, -1));
  lua_pop(L, 1);

  for (lua_Integer r = rows + 1; r <= row; ++r) {
    lua_createtable(L, static_cast<int>(width), 0);
    for (lua_Integer c = 1; c <= width; ++c) {
      lua_pushliteral(L, "");
      lua_rawseti(L, -2, c);
    }
    lua_rawseti(L, 1, r);
  }
  if (width < column) {
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
      if (lua_istable(L, -1)) {
        // Only missing cells are added: a row longer than the first keeps its own texts.
        for (lua_Integer c = width + 1; c <= column; ++c) {
          if (lua_rawgeti(L, -1, c) == LUA_TNIL) {
            lua_pushliteral(L, "");
            lua_rawseti(L, -3, c);
          }
          lua_pop(L, 1);
        }
      }
      lua_pop(L, 1);
    }
  }
  if (column < 1 || row < 1) return noResult();

  int rowCount = 0;
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    if (lua_istable(L, -1) && ++rowCount == row) {
      const int cells = lua_gettop(L);
      int cellCount = 0;
      lua_pushnil(L);
      while (lua_next(L, cells) != 0) {
        lua_pop(L, 1);
        if (++cellCount == column) {
          // Storing under a key the walk stands on is allowed during the walk.
          lua_pushvalue(L, -1);
          lua_pushlstring(L, text.data(), text.size());
          lua_rawset(L, cells);
          lua_pop(L, 1);
          break;
        }
      }
      lua_pop(L, 2);
      break;
    }
    lua_pop(L, 1);
  }
  return noResult();
}

std::string cellOf(lua_State* L) {
  const CSVFile grid = checkGrid(L, 1);
  const int column = checkInteger(L, 2);
  const int row = checkInteger(L, 3);
  return grid.getCell(column - 1, row - 1);
}

int getCell(lua_State* L) { return pushText(L, cellOf(L)); }

int printCell(lua_State* L) {
  const std::string text = cellOf(L);
  writeOutput(text);
  return pushText(L, text);
}

// The entries of the grid's first entry in traversal order; 0 when that is no table.
int getGridColsCount(lua_State* L) {
  if (!lua_istable(L, 1) || lua_rawlen(L, 1) < 1) return pushInteger(L, 0);
  luaL_checkstack(L, 4, "no room to count a grid");
  lua_pushnil(L);
  if (lua_next(L, 1) == 0) return pushInteger(L, 0);
  const int count = lua_istable(L, -1) ? entryCount(L, lua_gettop(L)) : 0;
  lua_pop(L, 2);
  return pushInteger(L, count);
}

// The raw length: a proper grid's rows, a text's length, 0 for anything else.
int getGridRowsCount(lua_State* L) {
  return pushInteger(L, lua_isnone(L, 1) ? 0 : static_cast<int>(lua_rawlen(L, 1)));
}

}  // namespace

const luaL_Reg dataFunctions[] = {
    {"createGrid", scriptFunction<createGrid>},
    {"clearGrid", scriptFunction<createGrid>},
    {"loadCsvFile", scriptFunction<loadCsvFile>},
    {"runSelectQuery", scriptFunction<runSelectQuery>},
    {"runExecQuery", scriptFunction<runExecQuery>},
    {"sqlSafe", scriptFunction<sqlSafe>},
    {"databaseTableExists", scriptFunction<databaseTableExists>},
    {"printGrid", scriptFunction<printGrid>},
    {"setCell", scriptFunction<setCell>},
    {"getCell", scriptFunction<getCell>},
    {"printCell", scriptFunction<printCell>},
    {"getGridColsCount", scriptFunction<getGridColsCount>},
    {"getGridRowsCount", scriptFunction<getGridRowsCount>},
    {nullptr, nullptr},
};
