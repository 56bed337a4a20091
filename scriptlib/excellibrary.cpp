// The excel table: script workbooks by handle. The handles and their workbooks live outside the
// script state, so that they outlast a reload of the scripts; handles are never reused.
#include <map>
#include <memory>
#include <string>

#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "scriptlib/workbook.h"

namespace {

using namespace scriptlib;

// The program's workbooks by handle, freed at program exit.
std::map<int, std::unique_ptr<excel::Workbook>>& workbooks() {
  static std::map<int, std::unique_ptr<excel::Workbook>> map;
  return map;
}

int nextWorkbookHandle = 1;

excel::Workbook* findWorkbook(int handle) {
  const auto found = workbooks().find(handle);
  return found == workbooks().end() ? nullptr : found->second.get();
}

// Takes the next handle and fills a new workbook under it; a workbook that fails to fill is
// removed again, its handle used up.
template <typename Fill>
int newWorkbook(lua_State* L, Fill fill) {
  const int handle = nextWorkbookHandle++;
  excel::Workbook& workbook = *workbooks().emplace(handle, std::make_unique<excel::Workbook>()).first->second;
  if (!fill(workbook)) {
    workbooks().erase(handle);
    return pushInteger(L, 0);
  }
  return pushInteger(L, handle);
}

int create(lua_State* L) {
  return newWorkbook(L, [](excel::Workbook& w) { return w.create(true, std::string()); });
}

int load(lua_State* L) {
  const std::string file = checkText(L, 1);
  return newWorkbook(L, [&](excel::Workbook& w) { return w.load(file); });
}

int duplicate(lua_State* L) {
  const std::string file = checkText(L, 1);
  return newWorkbook(L, [&](excel::Workbook& w) { return w.create(true, file); });
}

int save(lua_State* L) {
  excel::Workbook* w = findWorkbook(checkInteger(L, 1));
  return pushBoolean(L, w && w->save());
}

int saveAs(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const std::string file = checkText(L, 2);
  excel::Workbook* w = findWorkbook(handle);
  return pushBoolean(L, w && w->saveAs(file));
}

int close(lua_State* L) {
  const int handle = checkInteger(L, 1);
  if (excel::Workbook* w = findWorkbook(handle)) {
    w->close();
    workbooks().erase(handle);
  }
  return noResult();
}

int getFilename(lua_State* L) {
  excel::Workbook* w = findWorkbook(checkInteger(L, 1));
  return pushText(L, w ? w->getFilename() : std::string());
}

int getWorksheetIndex(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const std::string name = checkText(L, 2);
  excel::Workbook* w = findWorkbook(handle);
  return pushInteger(L, w ? w->getWorksheetIndex(name) : 0);
}

// Reads its six integers and gives an empty grid: blocks of cells are not read.
int getCells(lua_State* L) {
  for (int arg = 1; arg <= 6; ++arg) checkInteger(L, arg);
  return pushGrid(L, CSVFile());
}

// Reads its four integers and the grid and writes nothing.
int setCells(lua_State* L) {
  for (int arg = 1; arg <= 4; ++arg) checkInteger(L, arg);
  checkGrid(L, 5);
  return pushBoolean(L, true);
}

int getCell(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const int worksheet = checkInteger(L, 2);
  const int column = checkInteger(L, 3);
  const int row = checkInteger(L, 4);
  excel::Workbook* w = findWorkbook(handle);
  return pushText(L, w ? w->getCell(worksheet, column, row) : std::string());
}

// A missing handle gives true.
int setCell(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const int worksheet = checkInteger(L, 2);
  const int column = checkInteger(L, 3);
  const int row = checkInteger(L, 4);
  const std::string value = checkText(L, 5);
  excel::Workbook* w = findWorkbook(handle);
  return pushBoolean(L, !w || w->setCell(worksheet, column, row, value));
}

int getExcelVisible(lua_State* L) {
  excel::Workbook* w = findWorkbook(checkInteger(L, 1));
  return pushBoolean(L, w && w->getExcelVisible());
}

int setExcelVisible(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const bool visible = toBoolean(L, 2);
  if (excel::Workbook* w = findWorkbook(handle)) w->setExcelVisible(visible);
  return noResult();
}

}  // namespace

const luaL_Reg excelFunctions[] = {
    {"create", scriptFunction<create>},
    {"load", scriptFunction<load>},
    {"duplicate", scriptFunction<duplicate>},
    {"save", scriptFunction<save>},
    {"saveAs", scriptFunction<saveAs>},
    {"close", scriptFunction<close>},
    {"getFilename", scriptFunction<getFilename>},
    {"getWorksheetIndex", scriptFunction<getWorksheetIndex>},
    {"getCells", scriptFunction<getCells>},
    {"setCells", scriptFunction<setCells>},
    {"getCell", scriptFunction<getCell>},
    {"setCell", scriptFunction<setCell>},
    {"getExcelVisible", scriptFunction<getExcelVisible>},
    {"setExcelVisible", scriptFunction<setExcelVisible>},
    {nullptr, nullptr},
};
