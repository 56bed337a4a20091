#include "contacts/contactbalances.h"

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "values/currency.h"
#include "values/currencytext.h"

void updateTotalOutstanding(int contactId) {
  if (contactId == -1 || contactId == remoteOptions.NoContactId) return;
  TDataModule_SQLServer& dm = mainDatabase();
  const std::string id = std::to_string(contactId);
  // A read that fails throws, so that no total of 0 is stored in its place.
  DataSet ds;
  Currency total;
  if (dm.selectRow(ds, "select OutstandingBalance from invoices where fkInvoiceAddressId in "
                       "(select AddressId from addresses where fkContactId=" + id + ") and OutstandingBalance<>0"))
    for (; !ds.eof(); ds.next()) total += ds.fieldByName("OutstandingBalance").asCurrency();
  dm.RunExecQuery("update contacts set calc_TotalOutstanding=" + formatCurrencyPlain(total) + " where ContactId=" + id);
}

Currency calcCreditBalance(int contactId) {
  TDataModule_SQLServer& dm = mainDatabase();
  const std::string sql = "select InAmount, OutAmount from CreditTransactions where fkContactId=?";
  DataSet ds;
  if (!dm.RunSelectQuery(ds, sql, {db::Value(contactId)})) throw DatabaseError(dm.getLastError() + ": " + sql);
  Currency in;
  Currency out;
  for (; !ds.eof(); ds.next()) {
    in += ds.fieldByName("InAmount").asCurrency();
    out += ds.fieldByName("OutAmount").asCurrency();
  }
  return in - out;
}

void updateCreditBalance(int contactId) {
  const Currency balance = calcCreditBalance(contactId);
  mainDatabase().RunExecQuery("update contacts set calc_CreditBalance=" + formatCurrencyPlain(balance) +
                              " where ContactId=" + std::to_string(contactId));
}

Currency readContactTotalOutstanding(int contactId) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select calc_TotalOutstanding from contacts where ContactId=?", {contactId}))
    return Currency();
  return ds.field(0).asCurrency();
}
