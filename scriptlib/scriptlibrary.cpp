/*
 * Builds the global tables through which scripts reach the program. registerScriptLibrary runs the
 * registration routines one after another, and each passes a table name and a function list to
 * registerTable, which makes the table and stores it as a global. The io and ui routines then also
 * turn an array of number constants into Lua assignments and have the script host run that text.
 * The routines share no state of their own here, only the interpreter they are given.
 */
#include "scriptlib/scriptlibrary.h"

#include <lua.hpp>

#include <string>

#include "scriptlib/librarytables.h"
#include "ui/scripthost.h"

namespace {

// Each table's functions as (name, function) pairs, ended by the empty pair. A library adds
// its functions to its own list here; the lists of librarytables.h live in their tables' units.
const luaL_Reg dataFunctions[] = {{nullptr, nullptr}};
const luaL_Reg dropsFunctions[] = {{nullptr, nullptr}};
const luaL_Reg invoicesFunctions[] = {{nullptr, nullptr}};
const luaL_Reg ioFunctions[] = {{nullptr, nullptr}};
const luaL_Reg transactionsFunctions[] = {{nullptr, nullptr}};

// Builds the table on the stack and ends with the stack at its former height. Registering a name a
// second time puts a fresh table in place of the old one, so whatever a script had added to the
// old table is no longer reachable through the global.
void registerTable(lua_State* L, const char* name, const luaL_Reg* functions) {
  lua_createtable(L, 0, 0);
  // Copies entries until it meets a null name, so a list without the closing empty pair would be
  // read past its end. The 0 means that the functions share no upvalues.
  luaL_setfuncs(L, functions, 0);
  // Pops the table as it stores it, which is what balances the stack.
  lua_setglobal(L, name);
}

// A global number constant that a registration defines.
struct NumberConstant {
  // Pasted unquoted into script text, so it must be a valid Lua identifier and not a reserved
  // word.
  const char* name;
  int value;
};

// The shell folder numbers that io.getSpecialFolderPath takes, as the Windows shell numbers
// them.
const NumberConstant folderConstants[] = {
    {"CSIDL_ADMINTOOLS", 48},
    {"CSIDL_ALTSTARTUP", 29},
    {"CSIDL_APPDATA", 26},
    {"CSIDL_BITBUCKET", 10},
    {"CSIDL_CDBURN_AREA", 59},
    {"CSIDL_COMMON_ADMINTOOLS", 47},
    {"CSIDL_COMMON_ALTSTARTUP", 30},
    {"CSIDL_COMMON_APPDATA", 35},
    {"CSIDL_COMMON_DESKTOPDIRECTORY", 25},
    {"CSIDL_COMMON_DOCUMENTS", 46},
    {"CSIDL_COMMON_FAVORITES", 31},
    {"CSIDL_COMMON_MUSIC", 53},
    {"CSIDL_COMMON_PICTURES", 54},
    {"CSIDL_COMMON_PROGRAMS", 23},
    {"CSIDL_COMMON_STARTMENU", 22},
    {"CSIDL_COMMON_STARTUP", 24},
    {"CSIDL_COMMON_TEMPLATES", 45},
    {"CSIDL_COMMON_VIDEO", 55},
    {"CSIDL_COMPUTERSNEARME", 61},
    {"CSIDL_CONNECTIONS", 49},
    {"CSIDL_CONTROLS", 3},
    {"CSIDL_COOKIES", 33},
    {"CSIDL_DESKTOP", 0},
    {"CSIDL_DESKTOPDIRECTORY", 16},
    {"CSIDL_DRIVES", 17},
    {"CSIDL_FAVORITES", 6},
    {"CSIDL_FONTS", 20},
    {"CSIDL_HISTORY", 34},
    {"CSIDL_INTERNET", 1},
    {"CSIDL_INTERNET_CACHE", 32},
    {"CSIDL_LOCAL_APPDATA", 28},
    {"CSIDL_MYDOCUMENTS", 5},
    {"CSIDL_MYMUSIC", 13},
    {"CSIDL_MYPICTURES", 39},
    {"CSIDL_MYVIDEO", 14},
    {"CSIDL_NETHOOD", 19},
    {"CSIDL_NETWORK", 18},
    {"CSIDL_PERSONAL", 5},
    {"CSIDL_PRINTERS", 4},
    {"CSIDL_PRINTHOOD", 27},
    {"CSIDL_PROFILE", 40},
    {"CSIDL_PROGRAM_FILES", 38},
    {"CSIDL_PROGRAM_FILESX86", 42},
    {"CSIDL_PROGRAM_FILES_COMMON", 43},
    {"CSIDL_PROGRAM_FILES_COMMONX86", 44},
    {"CSIDL_PROGRAMS", 2},
    {"CSIDL_RECENT", 8},
    {"CSIDL_RESOURCES", 56},
    {"CSIDL_RESOURCES_LOCALIZED", 57},
    {"CSIDL_SENDTO", 9},
    {"CSIDL_STARTMENU", 11},
    {"CSIDL_STARTUP", 7},
    {"CSIDL_SYSTEM", 37},
    {"CSIDL_SYSTEMX86", 41},
    {"CSIDL_TEMPLATES", 21},
    {"CSIDL_WINDOWS", 36},
};

// The window choices of ui.getHandle.
const NumberConstant handleConstants[] = {
    {"HANDLE_CURRENT_WINDOW", 0},
    {"HANDLE_CONTACTS_CUSTOM_TAB", 1},
    {"HANDLE_CHECKOUT_AREA", 2},
    {"HANDLE_INVOICES_CUSTOM_TAB", 3},
};

// One assignment a line: the name, " = " and the value, each line ended by a line feed.
template <std::size_t N>
std::string constantsText(const NumberConstant (&constants)[N]) {
  std::string text;
  // The entry {"CSIDL_APPDATA", 26} becomes the line "CSIDL_APPDATA = 26". Without "local" the
  // assignment makes a global, which a script can later overwrite. The loop takes its length from
  // the array, so these arrays need no closing empty entry, unlike the function lists.
  for (const NumberConstant& c : constants) text += std::string(c.name) + " = " + std::to_string(c.value) + "\n";
  return text;
}

}  // namespace

void registerAppLibrary(lua_State* L) { registerTable(L, "app", appFunctions); }
void registerAddContactEditorLibrary(lua_State* L) {
  registerTable(L, "addContactEditor", addContactEditorFunctions);
}
void registerContactsLibrary(lua_State* L) { registerTable(L, "contacts", contactsFunctions); }
void registerContactEditorLibrary(lua_State* L) { registerTable(L, "contactEditor", contactEditorFunctions); }
void registerCheckoutLibrary(lua_State* L) { registerTable(L, "checkout", checkoutFunctions); }
void registerDataLibrary(lua_State* L) { registerTable(L, "data", dataFunctions); }
void registerDateLibrary(lua_State* L) { registerTable(L, "date", dateFunctions); }
void registerDropsLibrary(lua_State* L) { registerTable(L, "drops", dropsFunctions); }
void registerExcelLibrary(lua_State* L) { registerTable(L, "excel", excelFunctions); }
void registerInvoiceEditorLibrary(lua_State* L) { registerTable(L, "invoiceEditor", invoiceEditorFunctions); }
void registerInvoicesLibrary(lua_State* L) { registerTable(L, "invoices", invoicesFunctions); }

// Takes the global name of the standard io library: after this, `io` is the program's table.
void registerIoLibrary(lua_State* L) {
  // This has to come after the standard libraries are opened, since opening them later would put
  // the standard table back under this name.
  registerTable(L, "io", ioFunctions);
  // runScriptText is not handed L, so the constants reach this interpreter only when it is the one
  // the script host runs text in. Two names may carry one number: CSIDL_MYDOCUMENTS and
  // CSIDL_PERSONAL both become 5.
  runScriptText(constantsText(folderConstants));
}

void registerNetLibrary(lua_State* L) { registerTable(L, "net", netFunctions); }
void registerOperatorsLibrary(lua_State* L) { registerTable(L, "operators", operatorsFunctions); }
void registerTransactionEditorLibrary(lua_State* L) {
  registerTable(L, "transactionEditor", transactionEditorFunctions);
}
void registerTransactionsLibrary(lua_State* L) { registerTable(L, "transactions", transactionsFunctions); }

void registerUiLibrary(lua_State* L) {
  registerTable(L, "ui", uiFunctions);
  // Defines the globals from HANDLE_CURRENT_WINDOW = 0 to HANDLE_INVOICES_CUSTOM_TAB = 3, beside
  // the ui table and not inside it, so scripts write them without a "ui." prefix.
  runScriptText(constantsText(handleConstants));
}

// No routine reads a table that another one made. An error raised by Lua on the way, such as
// running out of memory, leaves the tables after that point unregistered.
void registerScriptLibrary(lua_State* L) {
  registerAppLibrary(L);
  registerAddContactEditorLibrary(L);
  registerContactsLibrary(L);
  registerContactEditorLibrary(L);
  registerCheckoutLibrary(L);
  registerDataLibrary(L);
  registerDateLibrary(L);
  registerDropsLibrary(L);
  registerExcelLibrary(L);
  registerInvoiceEditorLibrary(L);
  registerInvoicesLibrary(L);
  registerIoLibrary(L);
  registerNetLibrary(L);
  registerOperatorsLibrary(L);
  registerTransactionEditorLibrary(L);
  registerTransactionsLibrary(L);
  registerUiLibrary(L);
}
