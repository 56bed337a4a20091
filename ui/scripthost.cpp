#include "ui/scripthost.h"

#include <QAbstractButton>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>

#include "core/datamodule_datasnap.h"
#include "platform/qtext.h"
#include "core/dstransport.h"
#include "core/servermodule_qvxclient.h"
#include "ui/output.h"

namespace {

ScriptLibraryRegistration libraryRegistration = nullptr;
ScriptReloadStep reloadStep = nullptr;

lua_State* scriptState = nullptr;
bool scriptingInitialised = false;
std::string scriptingLastError;
std::vector<QPointer<QPushButton>> scriptControls;
int scriptControlCounter = 0;

// Runs in progress (events nest: a script can make the program raise another event). Only the
// outermost run sees the whole stack; a nested one works above the running function's part.
int runDepth = 0;
// Set by the message handler of the innermost run once it has reported the error.
bool errorReported = false;

class RunScope {
 public:
  RunScope() : savedReported_(errorReported) {
    ++runDepth;
    errorReported = false;
  }
  ~RunScope() {
    --runDepth;
    errorReported = savedReported_;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  bool savedReported_;
};

int nextScriptControlNumber() { return ++scriptControlCounter; }

// --- Output of the interpreter ---------------------------------------------------------------

// print: each value on a line of its own, a line holding a tab between two values.
int scriptPrint(lua_State* L) {
  const int count = lua_gettop(L);
  for (int i = 1; i <= count; ++i) {
    std::size_t length = 0;
    const char* text = luaL_tolstring(L, i, &length);
    if (i > 1) luaPrintOutput("\t");
    luaPrintOutput(std::string(text, length));
    lua_pop(L, 1);
  }
  return 0;
}

// debug.debug: the interactive prompt of the debug library, its prompt and errors routed to the
// output window; it reads commands from the standard input until "cont" or its end.
int scriptDebugPrompt(lua_State* L) {
  for (;;) {
    char buffer[250];
    luaPrintError("lua_debug> ");
    if (std::fgets(buffer, sizeof buffer, stdin) == nullptr || std::strcmp(buffer, "cont\n") == 0) return 0;
    if (luaL_loadbuffer(L, buffer, std::strlen(buffer), "=(debug command)") != LUA_OK ||
        lua_pcall(L, 0, 0, 0) != LUA_OK) {
      std::size_t length = 0;
      const char* message = luaL_tolstring(L, -1, &length);
      luaPrintError(std::string(message, length));
    }
    lua_settop(L, 0);
  }
}

// Warnings, off until a script sends the control message "@on", as the auxiliary library's.
void warningOff(void* state, const char* message, int toContinue);
void warningOn(void* state, const char* message, int toContinue);

bool isWarningControl(lua_State* L, const char* message, int toContinue) {
  if (toContinue || message[0] != '@') return false;
  if (std::strcmp(message + 1, "off") == 0)
    lua_setwarnf(L, warningOff, L);
  else if (std::strcmp(message + 1, "on") == 0)
    lua_setwarnf(L, warningOn, L);
  return true;
}

void warningContinue(void* state, const char* message, int toContinue) {
  auto* L = static_cast<lua_State*>(state);
  luaPrintError(message);
  lua_setwarnf(L, toContinue ? warningContinue : warningOn, L);
}

void warningOff(void* state, const char* message, int toContinue) {
  isWarningControl(static_cast<lua_State*>(state), message, toContinue);
}

void warningOn(void* state, const char* message, int toContinue) {
  if (isWarningControl(static_cast<lua_State*>(state), message, toContinue)) return;
  luaPrintError("Lua warning: ");
  warningContinue(state, message, toContinue);
}

int scriptPanic(lua_State* L) {
  const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "error object is not a string";
  luaPrintError(std::string("PANIC: unprotected error in call to Lua API (") + message + ")");
  return 0;
}

// The part of a run-time error message that names the variable involved, such as
// " (global 'x')"; empty when the message names none.
std::string namingPart(const std::string& message) {
  static const std::regex naming(
      R"( \((global|local|method|field|upvalue|constant|for iterator|metamethod) '[^\n]*'\)$)");
  std::smatch match;
  if (!std::regex_search(message, match, naming)) return {};
  return match.str(0);
}

// Reports an error where it was raised, before the stack unwinds: a message the interpreter
// built while running a script's code (not one raised by a library function or by error()) is
// written as a plain line, the naming part first; then the red status line.
void reportError(lua_State* L) {
  lua_Debug where;
  const bool raisedInScript = lua_getstack(L, 1, &where) && lua_getinfo(L, "S", &where) &&
                              std::strcmp(where.what, "C") != 0;
  if (raisedInScript && lua_type(L, 1) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const std::string message(text, length);
    const std::string naming = namingPart(message);
    if (!naming.empty()) luaPrintOutput(naming);
    luaPrintOutput(message);
  }
  luaPrintError("Script error " + std::to_string(LUA_ERRRUN));
}

// Message handler of every run of the host.
int scriptErrorHandler(lua_State* L) {
  reportError(L);
  errorReported = true;
  lua_settop(L, 1);
  return 1;
}

// Message handler of a script's own pcall: the error is reported like any other, then handed
// back unchanged to the script that catches it.
int scriptPcallHandler(lua_State* L) {
  reportError(L);
  lua_settop(L, 1);
  return 1;
}

// Message handler of a script's own xpcall: reported, then the script's handler (upvalue 1).
int scriptXpcallHandler(lua_State* L) {
  reportError(L);
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// The base library's pcall and xpcall with the reporting handlers; results and yields as theirs.
int finishScriptPcall(lua_State* L, int status, lua_KContext extra) {
  if (status != LUA_OK && status != LUA_YIELD) {
    lua_pushboolean(L, 0);
    lua_pushvalue(L, -2);
    return 2;
  }
  return lua_gettop(L) - static_cast<int>(extra);
}

int scriptPcall(lua_State* L) {
  luaL_checkany(L, 1);
  lua_pushcfunction(L, scriptPcallHandler);
  lua_pushboolean(L, 1);  // the first result when there is no error
  lua_rotate(L, 1, 2);    // handler, true, function, arguments
  const int status = lua_pcallk(L, lua_gettop(L) - 3, LUA_MULTRET, 1, 1, finishScriptPcall);
  return finishScriptPcall(L, status, 1);
}

int scriptXpcall(lua_State* L) {
  const int n = lua_gettop(L);
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, scriptXpcallHandler, 1);
  lua_replace(L, 2);       // function, handler, arguments
  lua_pushboolean(L, 1);   // the first result when there is no error
  lua_pushvalue(L, 1);     // the function
  lua_rotate(L, 3, 2);     // function, handler, true, function, arguments
  const int status = lua_pcallk(L, n - 2, LUA_MULTRET, 2, 2, finishScriptPcall);
  return finishScriptPcall(L, status, 2);
}

// The body of every coroutine a script creates: its function (upvalue 1) run under the
// reporting handler, an error raised again unchanged; yields pass through.
int finishCoroutineBody(lua_State* L, int status, lua_KContext) {
  if (status != LUA_OK && status != LUA_YIELD) return lua_error(L);
  return lua_gettop(L) - 1;
}

int coroutineBody(lua_State* L) {
  lua_pushcfunction(L, scriptPcallHandler);
  lua_insert(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 2);  // handler, function, arguments
  const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 1, 0, finishCoroutineBody);
  return finishCoroutineBody(L, status, 0);
}

// coroutine.create and coroutine.wrap (the library's own one is upvalue 1) with that body.
int scriptCoroutineMaker(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  lua_settop(L, 1);
  lua_pushcclosure(L, coroutineBody, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

// --- Runs -----------------------------------------------------------------------------------

// Room for a run's own values; the stack may already hold many error values.
bool makeRoom(lua_State* L, int extra) {
  if (lua_checkstack(L, extra + 4)) return true;
  luaPrintError("Script error " + std::to_string(LUA_ERRMEM));
  return false;
}

// Calls the function at base + 1 with the nargs values above it, protected, keeping all its
// results. On failure the error value is left at base + 1 and reported, unless the message
// handler already did.
int protectedCall(lua_State* L, int base, int nargs) {
  lua_pushcfunction(L, scriptErrorHandler);
  lua_insert(L, base + 1);
  int status;
  bool reported;
  {
    RunScope scope;
    status = lua_pcall(L, nargs, LUA_MULTRET, base + 1);
    reported = errorReported;
  }
  lua_remove(L, base + 1);
  if (status != LUA_OK && !reported) luaPrintError("Script error " + std::to_string(status));
  return status;
}

// After a run that succeeded: the outermost run empties the stack (the error values of earlier
// failures with it); a nested run removes only its own values.
void finishRun(lua_State* L, int base) { lua_settop(L, runDepth == 0 ? 0 : base); }

struct EventCall {
  const std::string* name;
  const ScriptArguments* arguments;
  bool missing = false;
};

void pushArgument(lua_State* L, const ScriptArgument& argument) {
  switch (argument.kind()) {
    case ScriptArgument::Kind::Integer:
      lua_pushinteger(L, static_cast<lua_Integer>(argument.integer()));
      break;
    case ScriptArgument::Kind::Text:
      lua_pushlstring(L, argument.text().data(), argument.text().size());
      break;
    case ScriptArgument::Kind::IdList: {
      const std::vector<int>& ids = argument.ids();
      lua_createtable(L, ids.empty() ? 1 : static_cast<int>(ids.size()), 0);
      if (ids.empty()) {
        lua_pushinteger(L, 0);
        lua_rawseti(L, -2, 1);
      }
      for (std::size_t i = 0; i < ids.size(); ++i) {
        lua_pushinteger(L, ids[i]);
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
      }
      break;
    }
  }
}

// Pushes the global of that name, read without metamethods.
void pushRawGlobal(lua_State* L, const std::string& name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushlstring(L, name.data(), name.size());
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

// Runs protected: finds the event's function and calls it with the event's values. A missing
// function runs nothing and leaves no results.
int eventTrampoline(lua_State* L) {
  auto* call = static_cast<EventCall*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  pushRawGlobal(L, *call->name);
  if (!lua_isfunction(L, 1)) {
    call->missing = true;
    return 0;
  }
  luaL_checkstack(L, static_cast<int>(call->arguments->size()) + 1, "too many event arguments");
  for (const ScriptArgument& argument : *call->arguments) pushArgument(L, argument);
  lua_call(L, static_cast<int>(call->arguments->size()), LUA_MULTRET);
  return lua_gettop(L);
}

enum class EventRun { Missing, Failed, Ran };

// Raises the event; with Ran, its results are on the stack above base.
EventRun raiseEvent(const std::string& name, const ScriptArguments& arguments, int& base) {
  if (!scriptingInitialised) return EventRun::Missing;
  lua_State* L = scriptState;
  if (!makeRoom(L, 2)) return EventRun::Failed;
  base = lua_gettop(L);
  EventCall call{&name, &arguments};
  lua_pushcfunction(L, eventTrampoline);
  lua_pushlightuserdata(L, &call);
  if (protectedCall(L, base, 1) != LUA_OK) return EventRun::Failed;
  if (call.missing) {
    lua_settop(L, base);
    return EventRun::Missing;
  }
  return EventRun::Ran;
}

int findGlobalFunction(lua_State* L) {
  const auto* name = static_cast<const std::string*>(lua_touserdata(L, 1));
  pushRawGlobal(L, *name);
  lua_pushboolean(L, lua_isfunction(L, -1));
  return 1;
}

int openLibraries(lua_State* L) {
  const luaL_Reg standard[] = {{LUA_GNAME, luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
                               {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
                               {LUA_IOLIBNAME, luaopen_io},        {LUA_OSLIBNAME, luaopen_os},
                               {LUA_STRLIBNAME, luaopen_string},   {LUA_MATHLIBNAME, luaopen_math},
                               {LUA_UTF8LIBNAME, luaopen_utf8},    {LUA_DBLIBNAME, luaopen_debug}};
  for (const luaL_Reg& library : standard) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
  // The interpreter's own output goes to the output window.
  lua_pushcfunction(L, scriptPrint);
  lua_setglobal(L, "print");
  lua_pushcfunction(L, scriptPcall);
  lua_setglobal(L, "pcall");
  lua_pushcfunction(L, scriptXpcall);
  lua_setglobal(L, "xpcall");
  lua_getglobal(L, LUA_COLIBNAME);
  for (const char* maker : {"create", "wrap"}) {
    lua_getfield(L, -1, maker);
    lua_pushcclosure(L, scriptCoroutineMaker, 1);
    lua_setfield(L, -2, maker);
  }
  lua_pop(L, 1);
  lua_getglobal(L, LUA_DBLIBNAME);
  lua_pushcfunction(L, scriptDebugPrompt);
  lua_setfield(L, -2, "debug");
  lua_pop(L, 1);
  if (libraryRegistration) libraryRegistration(L);
  lua_settop(L, 0);
  return 0;
}

std::string stackValueText(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNIL:
      return "nil";
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? "True" : "False";
    case LUA_TNUMBER: {
      if (lua_isinteger(L, index)) return std::to_string(lua_tointeger(L, index));
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.15g", static_cast<double>(lua_tonumber(L, index)));
      return buffer;
    }
    case LUA_TSTRING: {
      std::size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return std::string(text, length);
    }
    default:
      return "ptr " + std::to_string(reinterpret_cast<std::uintptr_t>(lua_topointer(L, index)));
  }
}

// Window handles: numbers well clear of the small HANDLE_ choices that scripts also pass.
constexpr int firstWindowHandle = 65536;
int nextWindowHandle = firstWindowHandle;
std::map<int, QPointer<QWidget>> windowHandles;
constexpr const char* windowHandleProperty = "scriptWindowHandle";

}  // namespace

// --- The state ------------------------------------------------------------------------------

void setScriptLibraryRegistration(ScriptLibraryRegistration registration) {
  libraryRegistration = registration;
}

void setScriptReloadStep(ScriptReloadStep step) { reloadStep = step; }

bool initialiseScripting() {
  if (runDepth > 0) {
    scriptingLastError = "The Lua interpreter cannot be set up again while a script is running";
    return false;
  }
  if (scriptingInitialised) closeScripting();
  lua_State* L = luaL_newstate();
  if (!L) {
    scriptingLastError = "Could not create the Lua interpreter state: not enough memory";
    return false;
  }
  lua_atpanic(L, scriptPanic);
  lua_setwarnf(L, warningOff, L);
  // The registrations run their constant texts through the host, so the state is in place
  // while they run.
  scriptState = L;
  scriptingInitialised = true;
  lua_pushcfunction(L, openLibraries);
  int status;
  {
    RunScope scope;
    status = lua_pcall(L, 0, 0, 0);
  }
  if (status != LUA_OK) {
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "unknown error";
    scriptingLastError = std::string("Could not set up the Lua interpreter: ") + message;
    lua_close(L);
    scriptState = nullptr;
    scriptingInitialised = false;
    return false;
  }
  lua_settop(L, 0);
  return true;
}

void closeScripting() {
  // A running script (one that waits in a dialog, say) still uses the state.
  if (!scriptingInitialised || runDepth > 0) return;
  lua_close(scriptState);
  scriptState = nullptr;
  scriptingInitialised = false;
}

bool runScriptText(const std::string& text) {
  if (!scriptingInitialised) return false;
  lua_State* L = scriptState;
  if (!makeRoom(L, 1)) return false;
  const int base = lua_gettop(L);
  // Text only: a precompiled chunk is not checked by the interpreter and could corrupt it.
  const int loaded = luaL_loadbufferx(L, text.data(), text.size(), text.c_str(), "t");
  if (loaded != LUA_OK) {
    if (loaded == LUA_ERRSYNTAX && lua_type(L, -1) == LUA_TSTRING) luaPrintOutput(lua_tostring(L, -1));
    luaPrintError("Script error " + std::to_string(loaded));
    return false;
  }
  if (protectedCall(L, base, 0) != LUA_OK) return false;
  finishRun(L, base);
  return true;
}

bool callScriptEvent(const std::string& name, const ScriptArguments& arguments) {
  int base = 0;
  switch (raiseEvent(name, arguments, base)) {
    case EventRun::Missing:
      return false;
    case EventRun::Failed:
      return true;
    case EventRun::Ran:
      break;
  }
  finishRun(scriptState, base);
  return true;
}

bool callScriptEventBool(const std::string& name, const ScriptArguments& arguments) {
  int base = 0;
  if (raiseEvent(name, arguments, base) != EventRun::Ran) return true;
  lua_State* L = scriptState;
  const bool answer = !(lua_gettop(L) > base && lua_isboolean(L, -1) && !lua_toboolean(L, -1));
  finishRun(L, base);
  return answer;
}

bool callScriptEventString(const std::string& name, std::string& text, const ScriptArguments& arguments) {
  int base = 0;
  if (raiseEvent(name, arguments, base) != EventRun::Ran) return false;
  lua_State* L = scriptState;
  bool answered = false;
  if (lua_gettop(L) > base && (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)) {
    std::size_t length = 0;
    const char* value = lua_tolstring(L, -1, &length);
    text.assign(value, length);
    answered = true;
  }
  finishRun(L, base);
  return answered;
}

bool isScriptFunctionDefined(const std::string& name) {
  if (!scriptingInitialised) return false;
  lua_State* L = scriptState;
  if (!lua_checkstack(L, 4)) return false;
  const int base = lua_gettop(L);
  lua_pushcfunction(L, findGlobalFunction);
  lua_pushlightuserdata(L, const_cast<std::string*>(&name));
  const bool defined = lua_pcall(L, 1, 1, 0) == LUA_OK && lua_toboolean(L, -1);
  lua_settop(L, base);
  return defined;
}

// --- Scripts from the application server ----------------------------------------------------

std::vector<std::string> scriptServerPaths(const std::string& commaSeparatedNames) {
  std::vector<std::string> paths;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = commaSeparatedNames.find(',', start);
    if (comma == std::string::npos) {
      if (start < commaSeparatedNames.size()) paths.push_back("Scripts\\" + commaSeparatedNames.substr(start));
      break;
    }
    paths.push_back("Scripts\\" + commaSeparatedNames.substr(start, comma - start));
    start = comma + 1;
  }
  return paths;
}

void loadServerScripts() {
  writeOutput("Loading scripts from server...");
  // A window that a running script opened can offer the reload; the state stays while in use.
  if (runDepth > 0) {
    writeOutputColoured("Cannot load scripts while a script is running", clRed);
    return;
  }
  if (reloadStep) reloadStep();
  TServerModule_QVXClient* proxy =
      DataModule_DataSnap && DataModule_DataSnap->isConnected() ? DataModule_DataSnap->getServerProxy() : nullptr;
  if (!proxy) {
    writeOutputColoured("Cannot load scripts: not connected to the application server", clRed);
    return;
  }
  std::string names;
  try {
    names = proxy->GetScriptFilenamesCommaSeparated();
  } catch (const dbx::TransportError& e) {
    writeOutputColoured(std::string("Cannot load scripts: ") + e.what(), clRed);
    return;
  }
  if (names.empty()) {
    writeOutput("No scripts on server");
    return;
  }
  closeScripting();
  if (!initialiseScripting()) {
    writeOutputColoured(getScriptingLastError(), clRed);
    return;
  }
  for (const std::string& path : scriptServerPaths(names)) {
    writeOutput("Loading server script " + path + "...");
    std::string text;
    try {
      text = proxy->GetScriptFileContents(path);
    } catch (const dbx::TransportError& e) {
      writeOutputColoured("Cannot load " + path + ": " + e.what(), clRed);
      continue;
    }
    if (text.empty()) {
      writeOutput("Skipping empty script file: " + path);
      continue;
    }
    if (!runScriptText(text)) writeOutput(text);
  }
}

// --- Script-created controls and window handles ---------------------------------------------

int registerScriptControl(QPushButton* button) {
  if (!button) return -1;
  scriptControls.emplace_back(button);
  const int number = nextScriptControlNumber();
  button->setProperty("Tag", number);
  return number;
}

void deleteScriptControls() {
  int count = 0;
  for (QPointer<QPushButton>& control : scriptControls) {
    if (!control) continue;  // destroyed earlier with its window
    delete control.data();
    ++count;
  }
  scriptControls.clear();
  writeOutput(count == 1 ? std::string("Deleted 1 script created control")
                         : "Deleted " + std::to_string(count) + " script created controls");
}

void handleScriptButtonClick(QObject* control) {
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (!button) return;
  callScriptEvent("onButtonClick", {fromQ(button->objectName())});
}

int getScriptWindowHandle(QWidget* control) {
  if (!control) return 0;
  const QVariant stored = control->property(windowHandleProperty);
  if (stored.isValid()) return stored.toInt();
  const int handle = nextWindowHandle++;
  windowHandles[handle] = control;
  control->setProperty(windowHandleProperty, handle);
  QObject::connect(control, &QObject::destroyed, [handle] { windowHandles.erase(handle); });
  return handle;
}

QWidget* findControlByHandle(int handle) {
  const auto it = windowHandles.find(handle);
  return it == windowHandles.end() ? nullptr : it->second.data();
}

// --- Grids for the script library ----------------------------------------------------------

void pushCSVFileToLua(const CSVFile& grid, lua_State* L) {
  luaL_checkstack(L, 3, "no room for a grid");
  const CSVData& rows = grid.getData();
  lua_createtable(L, static_cast<int>(rows.size()), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    lua_createtable(L, static_cast<int>(rows[i].size()), 0);
    for (std::size_t j = 0; j < rows[i].size(); ++j) {
      lua_pushlstring(L, rows[i][j].data(), rows[i][j].size());
      lua_rawseti(L, -2, static_cast<lua_Integer>(j + 1));
    }
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
}

CSVFile luaTableToCSVFile(lua_State* L, int index) {
  CSVFile grid;
  const int table = lua_absindex(L, index);
  if (!lua_istable(L, table)) return grid;
  luaL_checkstack(L, 5, "no room to read a grid");
  int row = 0;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_istable(L, -1)) {
      const int cells = lua_gettop(L);
      int column = 0;
      lua_pushnil(L);
      while (lua_next(L, cells) != 0) {
        std::string text;
        const int type = lua_type(L, -1);
        if (type == LUA_TSTRING || type == LUA_TNUMBER) {
          // Converted on a copy: the value itself stays as it is.
          lua_pushvalue(L, -1);
          std::size_t length = 0;
          const char* value = lua_tolstring(L, -1, &length);
          text.assign(value, length);
          lua_pop(L, 1);
        }
        grid.setCell(column, row, text);
        ++column;
        lua_pop(L, 1);
      }
    }
    ++row;
    lua_pop(L, 1);
  }
  return grid;
}

// --- Inspection and output ------------------------------------------------------------------

bool isScriptingInitialised() { return scriptingInitialised; }

std::string getScriptingLastError() { return scriptingLastError; }

int getScriptStackSize() { return scriptingInitialised ? lua_gettop(scriptState) : 0; }

std::string getScriptStackDump(bool singleLine) {
  if (!scriptingInitialised) return "Lua is not initialised";
  lua_State* L = scriptState;
  const int count = lua_gettop(L);
  const char* separator = singleLine ? ", " : "\n";
  std::string dump = "Lua Stack (" + std::to_string(count) + "):" + (singleLine ? " " : "\n");
  for (int i = 1; i <= count; ++i)
    dump += std::to_string(i) + " (" + lua_typename(L, lua_type(L, i)) + "): " + stackValueText(L, i) + separator;
  return dump;
}

void luaPrintOutput(const std::string& text) {
  if (Form_Output) Form_Output->addLine(text);
}

void luaPrintError(const std::string& text) {
  if (Form_Output) Form_Output->addColouredLine(text, clRed);
}
