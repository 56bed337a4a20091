#pragma once
// The script host: the program's one Lua 5.4 state, the loading of the organisation's scripts
// from the application server, the script events that other parts of the program raise, the
// buttons that scripts create, and the routing of the interpreter's output to the output window.
//
// Everything here runs on the GUI thread. Event arguments reach the script's function as Lua
// values (integers, strings, tables of ids), never as source text.
#include <concepts>
#include <string>
#include <utility>
#include <vector>

#include "values/csvfile.h"

struct lua_State;
class QObject;
class QPushButton;
class QWidget;

// A list of ids handed to a script event; the function receives a table 1..n of integers, or
// the table {0} when the list is empty.
struct ScriptIdList {
  std::vector<int> ids;
};

// One value handed to a script event's function.
class ScriptArgument {
 public:
  enum class Kind { Integer, Text, IdList };

  template <std::integral T>
  ScriptArgument(T value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
  ScriptArgument(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
  ScriptArgument(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}
  ScriptArgument(ScriptIdList ids) : kind_(Kind::IdList), ids_(std::move(ids.ids)) {}

  Kind kind() const { return kind_; }
  long long integer() const { return integer_; }
  const std::string& text() const { return text_; }
  const std::vector<int>& ids() const { return ids_; }

 private:
  Kind kind_;
  long long integer_ = 0;
  std::string text_;
  std::vector<int> ids_;
};

using ScriptArguments = std::vector<ScriptArgument>;

// The routine that registers the script library's tables in a new state; the program entry
// connects it at start. Without one the state holds only the standard libraries and the host's
// own functions.
using ScriptLibraryRegistration = void (*)(lua_State* L);
void setScriptLibraryRegistration(ScriptLibraryRegistration registration);

// A step that loadServerScripts runs before it asks the server for the scripts (the program
// entry connects the emptying of the SMTP settings); without one there is no such step.
using ScriptReloadStep = void (*)();
void setScriptReloadStep(ScriptReloadStep step);

// Creates the state, opens the ten standard libraries and registers the script library's
// tables. False (with getScriptingLastError) when the state cannot be created. A state that
// exists already is closed first.
bool initialiseScripting();
// Closes the state; the functions the scripts defined are gone. Script-created buttons stay.
void closeScripting();

// Loads the text as one chunk (named by the text itself) and runs it protected. True when it
// loaded and ran; on failure the error value stays on the stack.
bool runScriptText(const std::string& text);

// Notification: true when a global function of that name exists (whether or not it failed).
bool callScriptEvent(const std::string& name, const ScriptArguments& arguments = {});
// Yes/no question: false only when the function ran and its last result is the boolean false.
bool callScriptEventBool(const std::string& name, const ScriptArguments& arguments = {});
// Text request: true when the function ran and its last result is a string or a number; text
// then holds it (a number in Lua's own form). Otherwise text is left as it was.
bool callScriptEventString(const std::string& name, std::string& text, const ScriptArguments& arguments = {});
// The state has a global function of that name (looked up without metamethods).
bool isScriptFunctionDefined(const std::string& name);

// Reloads the scripts from the application server: with at least one script listed the state
// is re-created and every script run in list order; with none, or without a server connection,
// the state is kept as it is.
void loadServerScripts();
// The server's comma-separated script list as the server paths to fetch, in order: each piece
// unchanged behind "Scripts\"; a comma at the very end adds no piece.
std::vector<std::string> scriptServerPaths(const std::string& commaSeparatedNames);

// Script-created buttons: registered in creation order and freed at every log-out.
int registerScriptControl(QPushButton* button);
void deleteScriptControls();
// Click handler of script-created buttons: raises onButtonClick with the button's name.
void handleScriptButtonClick(QObject* control);

// Window handles that scripts hold: a number that names one of the program's widgets for as
// long as it exists. getScriptWindowHandle gives the widget's handle (the same one every time);
// findControlByHandle gives the widget back, or null for an unknown handle or a widget gone.
int getScriptWindowHandle(QWidget* control);
QWidget* findControlByHandle(int handle);

// Grids for the script library. pushCSVFileToLua pushes one new table: row i (from 1) a table
// of its cells' texts, cell j at key j. luaTableToCSVFile reads the table at that stack index
// in traversal order, the k-th entry (from 0) giving row k and, when it is a table, the m-th
// entry of that giving column m (texts as they are, numbers in Lua's form, anything else empty);
// a value that is not a table gives an empty grid. The stack is left as it was.
void pushCSVFileToLua(const CSVFile& grid, lua_State* L);
CSVFile luaTableToCSVFile(lua_State* L, int index);

// The host's state, for the main window's status bar, its "View Lua Stack" box and the crash
// report.
bool isScriptingInitialised();
std::string getScriptingLastError();
// Values on the stack (the error values of the runs that failed since the last one that ran),
// 0 when not initialised.
int getScriptStackSize();
// "Lua Stack (n):" and one entry per value; singleLine joins them with ", ", otherwise each
// ends with a line feed.
std::string getScriptStackDump(bool singleLine);

// One line in the output window, plain or red; the text is written as it stands. Nothing
// happens while the output window does not exist.
void luaPrintOutput(const std::string& text);
void luaPrintError(const std::string& text);
