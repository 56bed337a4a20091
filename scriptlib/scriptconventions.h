#pragma once
// What every table of the script library shares: how a function reads its arguments, hands back
// its one result, converts grids and dates, and fails. A function is written as a plain C
// function of the interpreter and registered through scriptFunction, which turns a C++
// exception thrown inside it into a Lua error with the exception's message: that error ends the
// running chunk and the host reports it as a script error.
//
//   int appLog(lua_State* L) {
//     writeOutput(scriptlib::checkText(L, 1));
//     return scriptlib::noResult();
//   }
//   const luaL_Reg appFunctions[] = {{"log", scriptFunction<appLog>}, {nullptr, nullptr}};
#include <lua.hpp>

#include <exception>
#include <string>

#include "values/csvfile.h"
#include "values/datetime.h"

namespace scriptlib {

// An integer argument: a number with an exact integer value, or a text that converts to one;
// anything else (nothing included) raises the interpreter's argument error. The low 32 bits
// are kept as a signed integer.
int checkInteger(lua_State* L, int arg);
// A text argument (a number is read as its text); the text ends at its first zero byte.
std::string checkText(lua_State* L, int arg);
// A boolean argument: nil, false and a missing one are false, every other value true.
bool toBoolean(lua_State* L, int arg);
// A date argument: a "yyyy-mm-dd" text read by parseIsoDate (1980-01-01 for a text that does
// not split into three parts; ConvertError for one that makes no date).
DateTime checkDate(lua_State* L, int arg);
// A grid argument: the table at that position (any other value reads as an empty grid).
CSVFile checkGrid(lua_State* L, int arg);

// Results: each pushes the one value and returns 1, for `return pushX(...)`.
int pushInteger(lua_State* L, int value);
int pushNumber(lua_State* L, double value);
int pushBoolean(lua_State* L, bool value);
int pushText(lua_State* L, const std::string& text);
int pushDate(lua_State* L, DateTime date);
int pushGrid(lua_State* L, const CSVFile& grid);
// A function that returns nothing.
inline int noResult() { return 0; }

// Raises a Lua error with the text as its message (never used as a format).
[[noreturn]] void raiseError(lua_State* L, const std::string& message);

}  // namespace scriptlib

// The registered form of a library function: the function itself, with a C++ exception that
// it lets out converted into a Lua error carrying its message. The interpreter is built as C++
// and raises its own errors as exceptions of another kind, which pass through unchanged.
template <lua_CFunction F>
int scriptFunction(lua_State* L) {
  std::string message;
  try {
    return F(L);
  } catch (const std::exception& e) {
    message = e.what();
  }
  // Raised outside the handler, once the C++ exception is finished with.
  scriptlib::raiseError(L, message);
}
