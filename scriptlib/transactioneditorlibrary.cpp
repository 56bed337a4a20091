// The transactionEditor table: the invoices an open payment transaction editor pays and its
// "Print Receipt" choice.
#include <vector>

#include "scriptlib/editorlookup.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"

namespace {

using namespace scriptlib;

TForm_TransactionEdit* lookupTransactionEditorForm(int handle) {
  return lookupEditorWindow<TForm_TransactionEdit>(handle, "transaction editor form");
}

// The ids of the invoice columns in use, in column order, as floats at 1..n; gathered from a
// copy of the columns, so the editor is left as it was.
int getInvoiceIDs(lua_State* L) {
  std::vector<invoiceData_t> columns;
  if (TForm_TransactionEdit* form = lookupTransactionEditorForm(checkInteger(L, 1))) columns = form->getInvoices();
  lua_createtable(L, 0, 0);
  lua_Integer key = 0;
  for (const invoiceData_t& column : columns) {
    if (!column.inUse) continue;
    lua_pushnumber(L, column.invoiceId);
    lua_rawseti(L, -2, ++key);
  }
  return 1;
}

int getPrintReceipt(lua_State* L) {
  const TForm_TransactionEdit* form = lookupTransactionEditorForm(checkInteger(L, 1));
  return pushBoolean(L, form && form->EPOS_Frame_Checkbox_PrintTillReceipt->isChecked());
}

int setPrintReceipt(lua_State* L) {
  const int handle = checkInteger(L, 1);
  const bool print = toBoolean(L, 2);
  if (TForm_TransactionEdit* form = lookupTransactionEditorForm(handle))
    form->EPOS_Frame_Checkbox_PrintTillReceipt->setChecked(print);
  return noResult();
}

}  // namespace

const luaL_Reg transactionEditorFunctions[] = {
    {"getInvoiceIDs", scriptFunction<getInvoiceIDs>},
    {"getPrintReceipt", scriptFunction<getPrintReceipt>},
    {"setPrintReceipt", scriptFunction<setPrintReceipt>},
    {nullptr, nullptr},
};
