// Payment transactions read and deleted on a real database made by the creation code, with
// fixture rows: contact 2 owns addresses 2 and 4, contact 3 address 3.
//   invoice 2: total 40.00, paid by transactions 1 (cash 10, card 20) and 2 (cash 5)
//   invoice 3: total 10.00, paid by transaction 1 (cheque 5)
//   invoice 4: total 20.00, invoice address 3, customer address 2, paid by transaction 3
//              (card 7.50, taken at address 2, entered by an operator without a row)
//   transaction 4: 12.35 cash against no invoice, no address; transaction 5: no payments
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "contacts/contactbalances.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "till/transactionrecords.h"
#include "values/currencytext.h"
#include "values/datetime.h"

namespace {

// Checks how payment transactions are looked up, loaded into a record and deleted, and how a
// deletion carries through to the stored invoice balances and contact totals. The fixture inserts
// its rows and then loads the server options, because the loaded payment methods decide the
// columns of a record's per-method totals. Tests call the transaction functions and read the
// tables back with the small query helpers, all through the shared DataModule_SQLServer
// connection. The last test leaves the fixture out and recomputes the demo data instead, comparing
// the figures before and after.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

Currency money(const char* text) { return parseCurrency(text); }

// Reads the first field of the first row. Failures are recorded with EXPECT_TRUE and ADD_FAILURE
// because gtest's ASSERT macros return void and cannot be used in a function that returns a value.
// A missing row therefore yields a default Currency but still fails the test, so it cannot pass
// for a real zero.
Currency readMoney(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  if (ds.eof()) {
    ADD_FAILURE() << "no row: " << sql;
    return Currency();
  }
  return ds.field(0).asCurrency();
}

// Counts the rows the query returns, so pass a plain select: a "select count(*)" would give 1
// whatever the count was.
int rowCount(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << sql;
  return ds.recordCount();
}

Currency balance(int invoiceId) {
  return readMoney("select OutstandingBalance from invoices where InvoiceId=" + std::to_string(invoiceId));
}
// Reads the stored total and does not add up invoices, so a test can tell whether the code under
// test refreshed it.
Currency totalOutstanding(int contactId) {
  return readMoney("select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(contactId));
}

// gtest builds a new fixture object for each test, so SetUp inserts the rows again and a deletion
// in one test is not carried into another through these members.
class TransactionRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parent rows come before the rows that refer to them. The stored balances must agree with the
    // payments, since later expectations build on them: invoice 2 is 40 - 10 - 20 - 5 = 5, invoice
    // 3 is 10 - 5 = 5, and contact 2 owes 5 + 5 = 10. Change a payment here and the balance, the
    // contact total and the expected values must change with it.
    for (const char* sql : {
             "insert into PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) values (2, 'Card', 2)",
             "insert into PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) values (3, 'Cheque', 3)",
             "insert into operators (OperatorId, OperatorName, OperatorPassword) values (1, 'Alex Morgan', '1234')",
             "insert into contacts (ContactId, ContactNumber) values (2, 1)",
             "insert into contacts (ContactId, ContactNumber) values (3, 2)",
             "insert into addresses (AddressId, fkContactId, SortOrder) values (2, 2, 1)",
             "insert into addresses (AddressId, fkContactId, SortOrder) values (3, 3, 1)",
             "insert into addresses (AddressId, fkContactId, SortOrder) values (4, 2, 2)",
             "insert into invoices (InvoiceId, InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
             "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (2, 500, 2, 2, 1, 1, 40, 5)",
             "insert into invoices (InvoiceId, InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
             "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (3, 501, 4, 4, 1, 1, 10, 5)",
             "insert into invoices (InvoiceId, InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
             "fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) values (4, 502, 3, 2, 1, 1, 20, 12.5)",
             "insert into transactions (TransId, TransNumber, TransDate, TransDescription, fkLocationId, fkAddressId, "
             "TransAddedByOperatorId) values (1, 101, '2025-03-03 10:24:00', 'Sofa and chairs', 1, 2, 1)",
             "insert into transactions (TransId, TransNumber, fkLocationId, fkAddressId, TransAddedByOperatorId) "
             "values (2, 102, 1, 2, 1)",
             "insert into transactions (TransId, TransNumber, fkLocationId, fkAddressId, TransAddedByOperatorId) "
             "values (3, 103, 1, 2, 99)",
             "insert into transactions (TransId, TransNumber, fkLocationId, fkAddressId, TransAddedByOperatorId) "
             "values (4, 104, 1, 1, 1)",
             "insert into transactions (TransId, TransNumber, fkLocationId, fkAddressId, TransAddedByOperatorId) "
             "values (5, 105, 1, 3, 1)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 1, 10, 1)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 2, 20, 1)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (3, 3, 5, 1)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 1, 5, 2)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (4, 2, 7.5, 3)",
             "insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (1, 1, 12.35, 4)",
             "update contacts set calc_TotalOutstanding=10 where ContactId=2",
             "update contacts set calc_TotalOutstanding=12.5 where ContactId=3",
         })
      exec(sql);
    // Must follow the inserts, or the Card and Cheque rows would be missing from the loaded
    // options.
    ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
    // Two methods are inserted above; the third, Cash with id 1, is already in the new database.
    ASSERT_EQ(getPaymentMethodCount(), 3);
  }
  // Members are built in declaration order and destroyed in reverse, so state exists before db and
  // outlives it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
};

TEST_F(TransactionRecordsTest, NumbersAndIds) {
  // Fixture numbers are the id plus 100, so no value is both an id and a number. A lookup on the
  // wrong column gives -1 and not a plausible result.
  EXPECT_EQ(transactions::getTransactionId(103), 3);
  EXPECT_EQ(transactions::getTransactionId(3), -1);
  EXPECT_EQ(transactions::getTransactionNumber(3), 103);
  EXPECT_EQ(transactions::getTransactionNumber(103), -1);
}

TEST_F(TransactionRecordsTest, LoadsATransactionWithItsPayments) {
  transactions::transactionData_t data;
  // The last argument asks for the payment rows as well as the transaction itself.
  ASSERT_TRUE(transactions::loadTransactionData(data, 1, true));
  EXPECT_EQ(data.transNumber, 101);
  EXPECT_EQ(data.transDate.value(), DateTime(2025, 3, 3, 10, 24).value());
  EXPECT_EQ(data.transDescription, "Sofa and chairs");
  EXPECT_EQ(data.locationId, 1);
  EXPECT_EQ(data.addressId, 2);
  EXPECT_EQ(data.operatorName, "Alex Morgan");
  // Invoice 2 is paid by two methods and listed once.
  std::vector<int> invoiceIds = data.invoiceIds;
  // Sorted so that the check does not depend on the order in which the invoices are listed.
  std::sort(invoiceIds.begin(), invoiceIds.end());
  EXPECT_EQ(invoiceIds, (std::vector<int>{2, 3}));
  ASSERT_EQ(data.payments.size(), 3u);
  // Relies on the payments arriving in the order they were inserted: the card payment of 20 is
  // second.
  EXPECT_EQ(data.payments[1].amount, Currency(20));
  EXPECT_EQ(data.payments[1].paymentMethodId, 2);
  EXPECT_EQ(data.payments[1].invoiceId, 2);
  EXPECT_EQ(data.paymentMethodNames, (std::vector<std::string>{"Cash", "Card", "Cheque"}));
  // Totals run parallel to paymentMethodNames, one entry per loaded method, and here add up to 10
  // + 20 + 5 = 35.
  EXPECT_EQ(data.paymentMethodTotals, (std::vector<Currency>{Currency(10), Currency(20), Currency(5)}));
  EXPECT_EQ(data.paymentsTotal, Currency(35));
  EXPECT_EQ(data.paymentMethodsText, "Cash, Card, Cheque");

  // Non-invoiced funds name the placeholder invoice; the operator is found.
  ASSERT_TRUE(transactions::loadTransactionData(data, 4, true));
  EXPECT_EQ(data.invoiceIds, (std::vector<int>{remoteOptions.NoInvoiceId}));
  // Unused methods keep a zero entry in the totals, while the text names just the methods that
  // were paid with.
  EXPECT_EQ(data.paymentMethodTotals, (std::vector<Currency>{money("12.35"), Currency(), Currency()}));
  EXPECT_EQ(data.paymentMethodsText, "Cash");

  // An adding operator without a row gives an empty name.
  ASSERT_TRUE(transactions::loadTransactionData(data, 3, true));
  EXPECT_EQ(data.operatorName, "");
  EXPECT_EQ(data.paymentsTotal, money("7.50"));
}

TEST_F(TransactionRecordsTest, OneRecordReusedKeepsNothingOfTheTransactionBefore) {
  transactions::transactionData_t data;
  ASSERT_TRUE(transactions::loadTransactionData(data, 1, true));
  // A transaction without payment rows.
  ASSERT_TRUE(transactions::loadTransactionData(data, 5, true));
  EXPECT_EQ(data.transNumber, 105);
  EXPECT_EQ(data.transDescription, "");
  EXPECT_EQ(data.addressId, 3);
  EXPECT_TRUE(data.invoiceIds.empty());
  EXPECT_TRUE(data.payments.empty());
  // With no payments the totals are three zeros, not an empty vector, so they still match the
  // names by index.
  EXPECT_EQ(data.paymentMethodTotals, (std::vector<Currency>(3, Currency())));
  EXPECT_EQ(data.paymentMethodNames.size(), 3u);
  EXPECT_EQ(data.paymentsTotal, Currency());
  EXPECT_EQ(data.paymentMethodsText, "");

  // An unknown id fails and leaves the record as it was.
  EXPECT_FALSE(transactions::loadTransactionData(data, 999, true));
  // The failure must leave the record alone with and without payments requested, so both forms run
  // before the fields are checked.
  EXPECT_FALSE(transactions::loadTransactionData(data, 999, false));
  EXPECT_EQ(data.transNumber, 105);
  EXPECT_EQ(data.addressId, 3);
  EXPECT_EQ(data.paymentMethodTotals.size(), 3u);

  // Without payments the payment rows and their sums are emptied.
  ASSERT_TRUE(transactions::loadTransactionData(data, 1, true));
  ASSERT_TRUE(transactions::loadTransactionData(data, 2, false));
  EXPECT_EQ(data.transNumber, 102);
  EXPECT_TRUE(data.payments.empty());
  EXPECT_EQ(data.paymentsTotal, Currency());
  EXPECT_EQ(data.paymentMethodsText, "");
}

TEST_F(TransactionRecordsTest, AMethodNoLongerLoadedCountsOnlyInTheTotal) {
  // Shortens the loaded list only; the Cheque row and its payment of 5 stay in the database. SetUp
  // loads the options again for the next fixture test.
  remoteOptions.paymentMethods.pop_back();  // Cheque
  transactions::transactionData_t data;
  ASSERT_TRUE(transactions::loadTransactionData(data, 1, true));
  EXPECT_EQ(data.paymentMethodNames, (std::vector<std::string>{"Cash", "Card"}));
  EXPECT_EQ(data.paymentMethodTotals, (std::vector<Currency>{Currency(10), Currency(20)}));
  // The columns add up to 10 + 20 = 30, but the total still includes the cheque payment of 5. Do
  // not expect the two to agree when a method is not loaded.
  EXPECT_EQ(data.paymentsTotal, Currency(35));
  // The payment whose method is not loaded still takes its place in the text, with an empty name
  // after the separator.
  EXPECT_EQ(data.paymentMethodsText, "Cash, Card, ");
}

TEST_F(TransactionRecordsTest, DeletingRecomputesTheInvoicesItPaidAndTheirContacts) {
  ASSERT_TRUE(transactions::deleteTransaction(1));
  EXPECT_EQ(rowCount("select TransId from transactions where TransId=1"), 0);
  EXPECT_EQ(rowCount("select InvoicePaymentId from InvoicePayments where fkTransId=1"), 0);
  // Invoice 2 keeps transaction 2's payment; invoice 3 has none left.
  EXPECT_EQ(balance(2), Currency(35));
  // Both invoices are recomputed from the payments that remain: invoice 2 is 40 - 5 = 35 and
  // invoice 3 is back at its full 10.
  EXPECT_EQ(balance(3), Currency(10));
  EXPECT_EQ(balance(4), money("12.50"));
  // 35 + 10 = 45. Invoice 3 is addressed to address 4 and invoice 2 to address 2, so the total
  // covers both addresses of the contact.
  EXPECT_EQ(totalOutstanding(2), Currency(45));
  EXPECT_EQ(totalOutstanding(3), money("12.50"));
  // The row is already gone, so a second delete of the same id reports failure.
  EXPECT_FALSE(transactions::deleteTransaction(1));

  // Taken at contact 2's address for an invoice addressed to contact 3: both totals follow.
  exec("update contacts set calc_TotalOutstanding=999 where ContactId in (2, 3)");
  ASSERT_TRUE(transactions::deleteTransaction(3));
  EXPECT_EQ(balance(4), Currency(20));
  EXPECT_EQ(totalOutstanding(3), Currency(20));
  // Still 45, not 65: invoice 4 has contact 2's address as its customer address, but its 20 counts
  // towards the contact of its invoice address.
  EXPECT_EQ(totalOutstanding(2), Currency(45));
}

TEST_F(TransactionRecordsTest, FundsWithoutAnAddressRefreshNoContact) {
  // Marks every contact, so the count further down finds any total that the deletion touched.
  exec("update contacts set calc_TotalOutstanding=999");
  ASSERT_TRUE(transactions::deleteTransaction(4));
  EXPECT_EQ(rowCount("select TransId from transactions where TransId=4"), 0);
  EXPECT_EQ(rowCount("select ContactId from contacts where calc_TotalOutstanding<>999"), 0);
  EXPECT_EQ(balance(1), Currency());  // the placeholder keeps no balance
}

TEST_F(TransactionRecordsTest, AFailedDeleteChangesNothing) {
  // Makes the delete on transactions fail, so the deletion cannot complete and its other changes
  // must not remain either.
  db.refuseStatements("transactions", "DELETE");
  EXPECT_FALSE(transactions::deleteTransaction(1));
  EXPECT_EQ(rowCount("select TransId from transactions where TransId=1"), 1);
  // All three payments of transaction 1 are still there, matching the unchanged balances below.
  EXPECT_EQ(rowCount("select InvoicePaymentId from InvoicePayments where fkTransId=1"), 3);
  EXPECT_EQ(balance(2), Currency(5));
  EXPECT_EQ(balance(3), Currency(5));
  EXPECT_EQ(totalOutstanding(2), Currency(10));
  EXPECT_EQ(totalOutstanding(3), money("12.50"));
  // A failed delete must not leave a database transaction open, or later statements would run
  // inside it.
  EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
}

// The demo's stored balances and totals are what the recomputation gives.
TEST(DemoTill, StoredBalancesMatchThePayments) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  // Returns one text per row. The 'i' or 'c' prefix keeps an invoice and a contact with the same
  // id apart, and the ordering is needed because a union promises none and the two snapshots are
  // compared element by element.
  auto snapshot = [] {
    std::vector<std::string> rows;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select 'i' as k, InvoiceId as id, OutstandingBalance as v from invoices union all "
            "select 'c', ContactId, calc_TotalOutstanding from contacts order by 1, 2"));
    for (; !ds.eof(); ds.next())
      rows.push_back(ds.field(0).asString() + ds.field(1).asString() + "=" + formatCurrencyPlain(ds.field(2).asCurrency()));
    return rows;
  };
  // Taken before the loops below, which overwrite the stored values.
  const std::vector<std::string> stored = snapshot();
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select InvoiceId from invoices"));
  // Invoices go before contacts, because a contact's total is made up of its invoices' balances.
  for (; !ds.eof(); ds.next()) invoices::updateOutstandingBalance(ds.field(0).asInteger());
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select ContactId from contacts"));
  for (; !ds.eof(); ds.next()) updateTotalOutstanding(ds.field(0).asInteger());
  EXPECT_EQ(snapshot(), stored);
  // Paid in full, in part and not at all, and funds against no invoice.
  EXPECT_GE(rowCount("select InvoiceId from invoices where system=0 and OutstandingBalance=0"), 1);
  EXPECT_GE(rowCount("select InvoiceId from invoices where OutstandingBalance>0 and OutstandingBalance<InvoiceTotal"), 1);
  EXPECT_GE(rowCount("select fkTransId from InvoicePayments where fkInvoiceId=1"), 1);
  transactions::transactionData_t data;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select TransId from transactions"));
  // Loads each demo transaction into the same record, with its payments.
  for (; !ds.eof(); ds.next()) EXPECT_TRUE(transactions::loadTransactionData(data, ds.field(0).asInteger(), true));
}

}  // namespace
