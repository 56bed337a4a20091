#pragma once
// The script library's global tables. Each registration routine creates a new table, fills it
// with the library's functions under their registered names and stores it as the global of the
// library's name; the stack is left as it was. The io registration replaces the standard io
// library's global; the io and ui registrations also define global number constants.
struct lua_State;

void registerAppLibrary(lua_State* L);
void registerAddContactEditorLibrary(lua_State* L);
void registerContactsLibrary(lua_State* L);
void registerContactEditorLibrary(lua_State* L);
void registerCheckoutLibrary(lua_State* L);
void registerDataLibrary(lua_State* L);
void registerDateLibrary(lua_State* L);
void registerDropsLibrary(lua_State* L);
void registerExcelLibrary(lua_State* L);
void registerInvoiceEditorLibrary(lua_State* L);
void registerInvoicesLibrary(lua_State* L);
void registerIoLibrary(lua_State* L);
void registerNetLibrary(lua_State* L);
void registerOperatorsLibrary(lua_State* L);
void registerTransactionEditorLibrary(lua_State* L);
void registerTransactionsLibrary(lua_State* L);
void registerUiLibrary(lua_State* L);

// All seventeen, in their fixed order: app, addContactEditor, contacts, contactEditor,
// checkout, data, date, drops, excel, invoiceEditor, invoices, io, net, operators,
// transactionEditor, transactions, ui.
void registerScriptLibrary(lua_State* L);
