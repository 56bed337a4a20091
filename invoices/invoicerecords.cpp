#include "invoices/invoicerecords.h"

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace invoices {

namespace {

// The sum of one money column over the rows of a select; throws when the select fails.
Currency sumColumn(const std::string& sql, const char* column) {
  DataSet ds;
  Currency sum;
  if (mainDatabase().selectRow(ds, sql))
    for (; !ds.eof(); ds.next()) sum += ds.fieldByName(column).asCurrency();
  return sum;
}

}  // namespace

void updateOutstandingBalance(int invoiceId) {
  if (invoiceId == remoteOptions.NoInvoiceId) return;
  const std::string id = std::to_string(invoiceId);
  // At most one row: its total, or 0 when the invoice is gone.
  const Currency total = sumColumn("select InvoiceTotal from invoices where InvoiceId=" + id, "InvoiceTotal");
  const Currency paid = sumColumn("select PaymentAmount from InvoicePayments where fkInvoiceId=" + id, "PaymentAmount");
  mainDatabase().RunExecQuery("update invoices set OutstandingBalance=" + formatCurrencyPlain(total - paid) +
                              " where InvoiceId=" + id);
}

}  // namespace invoices
