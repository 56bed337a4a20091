// The invoiceEditor table: the customer and invoice addresses of an open invoice editor, read
// and set by the scripts its events run. Setting one raises no editor event.
#include "contacts/addresspickerframe.h"
#include "invoices/invoiceeditor.h"
#include "scriptlib/editorlookup.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

using namespace scriptlib;

TForm_EditInvoice* lookupInvoiceEditorForm(int handle) {
  return lookupEditorWindow<TForm_EditInvoice>(handle, "invoice editor form");
}

using AddressFrame = TFrame_AddressPicker* TForm_EditInvoice::*;

// The frame's address id; 0 when the editor is not found.
int getAddressID(lua_State* L, AddressFrame frame) {
  const TForm_EditInvoice* form = lookupInvoiceEditorForm(checkInteger(L, 1));
  return pushInteger(L, form ? (form->*frame)->getAddressId() : 0);
}

// Stores the id in the frame, which shows that address (or its own message for an id that names
// none).
int setAddressID(lua_State* L, AddressFrame frame) {
  const int handle = checkInteger(L, 1);
  const int addressId = checkInteger(L, 2);
  if (TForm_EditInvoice* form = lookupInvoiceEditorForm(handle)) (form->*frame)->setAddressId(addressId);
  return noResult();
}

int getCustomerAddressID(lua_State* L) { return getAddressID(L, &TForm_EditInvoice::Frame_AddressPicker_CustomerAddress); }

int setCustomerAddressID(lua_State* L) { return setAddressID(L, &TForm_EditInvoice::Frame_AddressPicker_CustomerAddress); }

int getInvoiceAddressID(lua_State* L) { return getAddressID(L, &TForm_EditInvoice::Frame_AddressPicker_InvoiceAddress); }

int setInvoiceAddressID(lua_State* L) { return setAddressID(L, &TForm_EditInvoice::Frame_AddressPicker_InvoiceAddress); }

}  // namespace

const luaL_Reg invoiceEditorFunctions[] = {
    {"getCustomerAddressID", scriptFunction<getCustomerAddressID>},
    {"setCustomerAddressID", scriptFunction<setCustomerAddressID>},
    {"getInvoiceAddressID", scriptFunction<getInvoiceAddressID>},
    {"setInvoiceAddressID", scriptFunction<setInvoiceAddressID>},
    {nullptr, nullptr},
};
