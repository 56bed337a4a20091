/*
 * Moves values between the Lua stack and C++ for the library functions. The readers take an
 * argument by its stack position, and the pushers leave one value on top and return 1, which tells
 * the interpreter how many results to hand the script. Dates travel as text, so their pair is
 * built on the text pair.
 */
#include "scriptlib/scriptconventions.h"

#include <cstdint>
#include <cstdlib>

#include "ui/scripthost.h"
#include "values/datetimetext.h"

namespace scriptlib {

int checkInteger(lua_State* L, int arg) {
  // Going through unsigned keeps the low 32 bits: 4294967295 becomes -1 and 4294967296 becomes 0.
  const lua_Integer value = luaL_checkinteger(L, arg);
  return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

std::string checkText(lua_State* L, int arg) { return std::string(luaL_checklstring(L, arg, nullptr)); }

bool toBoolean(lua_State* L, int arg) { return lua_toboolean(L, arg) != 0; }

DateTime checkDate(lua_State* L, int arg) { return parseIsoDate(checkText(L, arg)); }

// An absolute position stays right while the conversion pushes values of its own.
CSVFile checkGrid(lua_State* L, int arg) { return luaTableToCSVFile(L, lua_absindex(L, arg)); }

int pushInteger(lua_State* L, int value) {
  lua_pushinteger(L, value);
  return 1;
}

int pushNumber(lua_State* L, double value) {
  lua_pushnumber(L, value);
  return 1;
}

int pushBoolean(lua_State* L, bool value) {
  lua_pushboolean(L, value ? 1 : 0);
  return 1;
}

int pushText(lua_State* L, const std::string& text) {
  lua_pushstring(L, text.c_str());
  return 1;
}

int pushDate(lua_State* L, DateTime date) { return pushText(L, dateToIsoText(date)); }

int pushGrid(lua_State* L, const CSVFile& grid) {
  pushCSVFileToLua(grid, L);
  return 1;
}

void raiseError(lua_State* L, const std::string& message) {
  // Pushed with its length, so a zero byte does not cut the message short as it would in pushText.
  lua_pushlstring(L, message.data(), message.size());
  lua_error(L);
  // lua_error does not return; the interpreter unwinds from here.
  std::abort();
}

}  // namespace scriptlib
