// Invoice balances on a real database made by the creation code.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "values/currencytext.h"

namespace {

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

Currency balance(int invoiceId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select OutstandingBalance from invoices where InvoiceId=" + std::to_string(invoiceId)));
  return ds.eof() ? Currency::fromRaw(-1) : ds.field(0).asCurrency();
}

TEST(InvoiceRecords, TheOutstandingBalanceIsTheTotalLessEveryPayment) {
  testsupport::TestDatabase db;
  exec("insert into PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) values (2, 'Card', 2)");
  exec("insert into transactions (TransId, TransNumber, fkLocationId) values (1, 1, 1)");
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) "
       "values (2, 500, 1, 1, 30.25, NULL)");
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) "
       "values (3, 501, 1, 1, 10, 99)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 1, 10, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 2, 5.5, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (3, 1, 12, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (3, 1, -1, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (1, 1, 4, 1)");
  invoices::updateOutstandingBalance(2);
  invoices::updateOutstandingBalance(3);
  EXPECT_EQ(balance(2), parseCurrency("14.75"));
  EXPECT_EQ(balance(3), Currency(-1));  // paid beyond its total, a refund counted
  // The placeholder takes payments but keeps no balance; a missing invoice changes nothing.
  invoices::updateOutstandingBalance(remoteOptions.NoInvoiceId);
  EXPECT_EQ(balance(1), Currency());
  invoices::updateOutstandingBalance(42);
  EXPECT_EQ(balance(42), Currency::fromRaw(-1));
}

TEST(InvoiceRecords, ThePlaceholderRunsNoStatement) {
  testsupport::TestDatabase db;
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;  // any statement would show "Database is not open"
  invoices::updateOutstandingBalance(remoteOptions.NoInvoiceId);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
