#pragma once
// The (name, function) lists of the tables whose functions have landed, each ended by the empty
// pair; the registration routines of scriptlibrary.cpp store them in their tables.
#include <lua.hpp>

extern const luaL_Reg addContactEditorFunctions[];
extern const luaL_Reg appFunctions[];
extern const luaL_Reg checkoutFunctions[];
extern const luaL_Reg contactEditorFunctions[];
extern const luaL_Reg contactsFunctions[];
extern const luaL_Reg dateFunctions[];
extern const luaL_Reg excelFunctions[];
extern const luaL_Reg invoiceEditorFunctions[];
extern const luaL_Reg netFunctions[];
extern const luaL_Reg operatorsFunctions[];
extern const luaL_Reg transactionEditorFunctions[];
extern const luaL_Reg uiFunctions[];

// Functions registered in two tables: app's messageBox, showNotification and
// getCurrentWindowHandle are these very functions of ui.
int uiMessageBox(lua_State* L);
int uiShowNotification(lua_State* L);
int uiGetCurrentWindowHandle(lua_State* L);
