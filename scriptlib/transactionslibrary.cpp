// The transactions table: a day's payment transactions as a grid, a transaction's invoices and
// operator, number and id conversions, and the till receipt printed to PDF.
#include <cstdio>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "till/receipt.h"
#include "till/transactionrecords.h"
#include "values/csvfile.h"
#include "values/datetimetext.h"

namespace {

using namespace scriptlib;

const char* const pdfPrinterName = "Bullzip PDF Printer";

// "hh:nn:ss" of the time of day.
std::string timeText(DateTime when) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", when.hour(), when.minute(), when.second());
  return text;
}

// The payment transactions of the day, ten cells a row, in the procedure's order. A date text
// that does not split into three parts reads as 1980-01-01.
int getTransactionsDataForDay(lua_State* L) {
  const DateTime day = checkDate(L, 1);
  DataSet ds;
  CSVFile grid;
  // The date is written from the parsed value, so the script's text never reaches the statement.
  if (mainDatabase().RunSelectQuery(
          ds, "EXEC sp_checkout_transactionsList @startDate='" + dateToSqlText(day) + "', @listSeparator=','") &&
      ds.fieldCount() > 0) {
    const Field transId = ds.fieldByName("TransId"), number = ds.fieldByName("TransNumber"),
                location = ds.fieldByName("LocationID"), date = ds.fieldByName("TransDate"),
                total = ds.fieldByName("TransTotal"), methods = ds.fieldByName("PaymentMethodNames"),
                amounts = ds.fieldByName("PaymentMethodAmounts"), invoiceIds = ds.fieldByName("InvoiceIDs"),
                address = ds.fieldByName("AddressID");
    for (; !ds.eof(); ds.next()) {
      const DateTime when = date.asDateTime();
      grid.getData().push_back({transId.asString(), number.asString(), location.asString(), dateToIsoText(when),
                                timeText(when), total.asString(), methods.asString(), amounts.asString(),
                                invoiceIds.asString(), address.asString()});
    }
  }
  ds.close();
  return pushGrid(L, grid);
}

// The invoices the transaction pays, each once, as integers; empty for no such transaction.
int getTransactionInvoiceIDs(lua_State* L) {
  const int transId = checkInteger(L, 1);
  transactions::transactionData_t data;
  const bool found = transactions::loadTransactionData(data, transId, true);
  lua_createtable(L, found ? static_cast<int>(data.invoiceIds.size()) : 0, 0);
  if (found)
    for (std::size_t i = 0; i < data.invoiceIds.size(); ++i) {
      lua_pushinteger(L, data.invoiceIds[i]);
      lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
  return 1;
}

int getTransactionOperatorName(lua_State* L) {
  const int transId = checkInteger(L, 1);
  transactions::transactionData_t data;
  return pushText(L, transactions::loadTransactionData(data, transId, false) ? data.operatorName : std::string());
}

int transactionIDToTransactionNumber(lua_State* L) {
  return pushInteger(L, transactions::getTransactionNumber(checkInteger(L, 1)));
}

int transactionNumberToTransactionID(lua_State* L) {
  return pushInteger(L, transactions::getTransactionId(checkInteger(L, 1)));
}

// The page width in printer units; -1 is this computer's receipt width.
int printReceiptToPDF(lua_State* L) {
  const int transId = checkInteger(L, 1);
  const std::string fileName = checkText(L, 2);
  const int width = checkInteger(L, 3);
  return pushBoolean(L, transactions::printReceiptToPdf(transId, fileName, pdfPrinterName, width));
}

}  // namespace

const luaL_Reg transactionsFunctions[] = {
    {"getTransactionsDataForDay", scriptFunction<getTransactionsDataForDay>},
    {"getTransactionInvoiceIDs", scriptFunction<getTransactionInvoiceIDs>},
    {"getTransactionOperatorName", scriptFunction<getTransactionOperatorName>},
    {"transactionIDToTransactionNumber", scriptFunction<transactionIDToTransactionNumber>},
    {"transactionNumberToTransactionID", scriptFunction<transactionNumberToTransactionID>},
    {"printReceiptToPDF", scriptFunction<printReceiptToPDF>},
    {nullptr, nullptr},
};
