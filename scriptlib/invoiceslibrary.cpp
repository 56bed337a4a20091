// The invoices table: the invoices section's script tab, number and id conversions, the
// invoices selected in the section's list and its last date range, an invoice's date and
// lines, and printing on paper and to PDF.
#include <QApplication>
#include <QTabWidget>
#include <QWidget>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "invoices/invoiceprint.h"
#include "invoices/invoicerecords.h"
#include "invoices/invoiceslist.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

using namespace scriptlib;

// The PDF printer that script prints name; the PDF functions do not look it up.
const char* const pdfPrinterName = "Bullzip PDF Printer";

// The main window's invoices section, found by its name as ui.getHandle finds its script tab;
// null before the main window has one.
TFrame_InvoicesList* invoicesSection() {
  // A top-level window is tested itself first, because findChild looks only at descendants. A
  // window with the right name but another class fails the cast, and its children are still
  // searched. The first match wins.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QLatin1String("Frame_InvoicesList1"))
      if (auto* frame = qobject_cast<TFrame_InvoicesList*>(top)) return frame;
    if (auto* frame = top->findChild<TFrame_InvoicesList*>("Frame_InvoicesList1")) return frame;
  }
  return nullptr;
}

// The script tab's index in the section's filter tab row; -1 without the section.
int customTabIndex(TFrame_InvoicesList*& frame) {
  // The frame is written on every call, null included. An index of 0 or more therefore tells the
  // caller that the frame can be used; indexOf also gives -1 when the page is not in the tab row.
  frame = invoicesSection();
  return frame ? frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom) : -1;
}

int setCustomTabEnabled(lua_State* L) {
  const bool visible = toBoolean(L, 1);
  TFrame_InvoicesList* frame = nullptr;
  const int index = customTabIndex(frame);
  // Hiding keeps the page in the tab row, so its index stays valid and the caption can still be
  // read or set while the tab is hidden.
  if (index >= 0) frame->RzPageControl_Filter->setTabVisible(index, visible);
  return noResult();
}

int getCustomTabEnabled(lua_State* L) {
  TFrame_InvoicesList* frame = nullptr;
  const int index = customTabIndex(frame);
  // The index test must come first, since the frame may be null when it fails. A hidden tab and a
  // missing section both give false.
  return pushBoolean(L, index >= 0 && frame->RzPageControl_Filter->isTabVisible(index));
}

int setCustomTabCaption(lua_State* L) {
  const std::string caption = checkText(L, 1);
  TFrame_InvoicesList* frame = nullptr;
  const int index = customTabIndex(frame);
  // Without the section the caption is dropped, not kept for later.
  if (index >= 0) frame->RzPageControl_Filter->setTabText(index, toQ(caption));
  return noResult();
}

int getCustomTabCaption(lua_State* L) {
  TFrame_InvoicesList* frame = nullptr;
  const int index = customTabIndex(frame);
  return pushText(L, index >= 0 ? fromQ(frame->RzPageControl_Filter->tabText(index)) : std::string());
}

int invoiceIDToInvoiceNumber(lua_State* L) { return pushInteger(L, invoices::getInvoiceNumber(checkInteger(L, 1))); }

int invoiceNumberToInvoiceID(lua_State* L) {
  return pushInteger(L, invoices::getInvoiceIdForNumber(checkInteger(L, 1)));
}

// The selected invoices in list order, as floats with integral values.
int getSelectedInvoiceIds(lua_State* L) {
  TFrame_InvoicesList* frame = invoicesSection();
  // Without the section the script gets an empty table, not nil, so it can loop over the result
  // unchecked.
  const std::vector<int> ids = frame ? frame->getSelectedInvoiceIds() : std::vector<int>();
  lua_createtable(L, static_cast<int>(ids.size()), 0);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Pushed as a float, id 12 prints as "12.0" in a script, yet it equals the integer 12 and
    // finds the same table key.
    lua_pushnumber(L, static_cast<lua_Number>(ids[i]));
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int getInvoiceDate(lua_State* L) {
  const int invoiceId = checkInteger(L, 1);
  DataSet ds;
  // The id is bound to the question mark, not written into the statement. When selectRow gives
  // false, the script receives the empty date instead of an error.
  if (mainDatabase().selectRow(ds, "SELECT [InvoiceDate] FROM Invoices WHERE InvoiceId=?", {invoiceId}))
    return pushDate(L, ds.fieldByName("InvoiceDate").asDateTime());
  return pushDate(L, DateTime::emptyDate());
}

// The invoice's lines at the keys 1..n, each a record of 15 values at the keys 0 to 14.
int getInvoiceLinesData(lua_State* L) {
  const int invoiceId = checkInteger(L, 1);
  DataSet ds;
  // The result is not tested: with no rows the loop below does not run and the script gets an
  // empty table. The statement asks for no order, so the lines come as the database returns them.
  mainDatabase().selectRow(ds, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=?", {invoiceId});
  // Chooses the Lua type of a value: Integer becomes an integer, Text a string, and both Money and
  // Float become floats.
  enum Kind { Integer, Text, Money, Float };
  struct Column {
    const char* name;
    Kind kind;
  };
  // The position here is the key the script reads: price is at 2, cLineTotal at 6 and
  // fkPriceVatCodeId at 14. Inserting or moving an entry shifts the keys that existing scripts
  // use, so a new column belongs at the end.
  static const Column columns[] = {
      {"InvoiceLineId", Integer},     {"LineDescription", Text},     {"price", Money},
      {"qty", Integer},               {"cSubTotal", Money},          {"cTaxTotal", Money},
      {"cLineTotal", Money},          {"fkItemId", Integer},         {"discountType", Integer},
      {"DiscountPercentage", Float},  {"DiscountAmount", Money},     {"cDiscountNetTotal", Money},
      {"cDiscountGrossTotal", Money}, {"fkDiscountReasonId", Integer}, {"fkPriceVatCodeId", Integer},
  };
  // At most three slots are in use at once: the outer table, one record and the value being
  // stored.
  luaL_checkstack(L, 4, "no room for the invoice lines");
  // The record count only sizes the table in advance; the keys come from the line counter.
  lua_createtable(L, ds.recordCount(), 0);
  lua_Integer line = 0;
  for (; !ds.eof(); ds.next()) {
    // Room for keys 1 to 14 in the array part and for key 0 in the hash part, as Lua arrays begin
    // at 1. For the same reason the script's # operator gives 14 for a record, not 15.
    lua_createtable(L, 14, 1);
    for (std::size_t key = 0; key < std::size(columns); ++key) {
      // Looked up by name, so the order in which SELECT * delivers the columns does not matter.
      const Field field = ds.fieldByName(columns[key].name);
      switch (columns[key].kind) {
        case Integer:
          lua_pushinteger(L, field.asInteger());
          break;
        case Text: {
          // The local string keeps the bytes alive until Lua has copied them.
          const std::string text = field.asString();
          lua_pushlstring(L, text.data(), text.size());
          break;
        }
        case Money:
          lua_pushnumber(L, field.asCurrency().toDouble());
          break;
        case Float:
          lua_pushnumber(L, field.asFloat());
          break;
      }
      // The value is on top and the record just below it, hence -2; the call pops the value,
      // leaving the record on top for the next column.
      lua_rawseti(L, -2, static_cast<lua_Integer>(key));
    }
    // Raised before use, so the first line gets key 1. This pops the finished record and leaves
    // the outer table on top, ready to be returned.
    lua_rawseti(L, -2, ++line);
  }
  return 1;
}

int printInvoice(lua_State* L) {
  const int invoiceId = checkInteger(L, 1);
  const std::string printerName = checkText(L, 2);
  // Each call has a job of its own, which lasts until the result has been pushed.
  PrintJobClass job;
  return pushBoolean(L, invoices::printInvoice(invoiceId, job, printerName));
}

int printInvoiceToPDF(lua_State* L) {
  const int invoiceId = checkInteger(L, 1);
  const std::string fileName = checkText(L, 2);
  return pushBoolean(L, invoices::printInvoiceToPdf(invoiceId, fileName, pdfPrinterName));
}

int getInvoicesDateRangeISOString(lua_State* L) {
  TFrame_InvoicesList* frame = invoicesSection();
  return pushText(L, frame ? frame->getDateRangeISOString() : std::string());
}

}  // namespace

// The functions above are local to the file, so this table is the way to them from outside. The
// texts are the names scripts call, and changing one breaks the scripts that use it.
const luaL_Reg invoicesFunctions[] = {
    {"setCustomTabEnabled", scriptFunction<setCustomTabEnabled>},
    {"getCustomTabEnabled", scriptFunction<getCustomTabEnabled>},
    {"setCustomTabCaption", scriptFunction<setCustomTabCaption>},
    {"getCustomTabCaption", scriptFunction<getCustomTabCaption>},
    {"invoiceIDToInvoiceNumber", scriptFunction<invoiceIDToInvoiceNumber>},
    {"invoiceNumberToInvoiceID", scriptFunction<invoiceNumberToInvoiceID>},
    {"getSelectedInvoiceIds", scriptFunction<getSelectedInvoiceIds>},
    {"getInvoiceDate", scriptFunction<getInvoiceDate>},
    {"getInvoiceLinesData", scriptFunction<getInvoiceLinesData>},
    {"printInvoice", scriptFunction<printInvoice>},
    {"printInvoiceToPDF", scriptFunction<printInvoiceToPDF>},
    {"getInvoicesDateRangeISOString", scriptFunction<getInvoicesDateRangeISOString>},
    {nullptr, nullptr},
};
