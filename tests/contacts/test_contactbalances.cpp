// A contact's stored total outstanding on a real database made by the creation code: contact 2
// owns addresses 2 and 3, contact 3 address 4.
#include <gtest/gtest.h>

#include <string>

#include "contacts/contactbalances.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "values/currencytext.h"

namespace {

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

Currency totalOutstanding(int contactId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(contactId)));
  return ds.field(0).asCurrency();
}

void addInvoice(int id, int invoiceAddress, int customerAddress, const char* balance) {
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
       "fkInvoiceStatusId, OutstandingBalance) values (" + std::to_string(id) + ", " + std::to_string(id + 500) + ", " +
       std::to_string(invoiceAddress) + ", " + std::to_string(customerAddress) + ", 1, 1, " + balance + ")");
}

TEST(ContactBalances, TheTotalOutstandingSumsTheInvoicesAddressedToTheContact) {
  testsupport::TestDatabase db;
  exec("insert into contacts (ContactId, ContactNumber) values (2, 1)");
  exec("insert into contacts (ContactId, ContactNumber) values (3, 2)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (2, 2, 1)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (3, 2, 2)");
  exec("insert into addresses (AddressId, fkContactId, SortOrder) values (4, 3, 1)");
  addInvoice(2, 2, 2, "12.5");
  addInvoice(3, 3, 4, "7.25");
  addInvoice(4, 2, 2, "-5");    // a credit lowers the total
  addInvoice(5, 4, 2, "100");   // only the customer address is contact 2's
  addInvoice(6, 2, 2, "NULL");  // an invalid invoice
  exec("update contacts set calc_TotalOutstanding=999");
  updateTotalOutstanding(2);
  updateTotalOutstanding(3);
  EXPECT_EQ(totalOutstanding(2), parseCurrency("14.75"));
  EXPECT_EQ(totalOutstanding(3), Currency(100));
  EXPECT_EQ(totalOutstanding(1), Currency(999));
}

TEST(ContactBalances, NoContactRunsNoStatement) {
  testsupport::TestDatabase db;
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;  // any statement would show "Database is not open"
  updateTotalOutstanding(-1);
  updateTotalOutstanding(remoteOptions.NoContactId);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
