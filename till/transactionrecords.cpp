#include "till/transactionrecords.h"

#include <algorithm>
#include <cstddef>

#include "contacts/contactbalances.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "invoices/invoicerecords.h"
#include "platform/outputsink.h"

namespace transactions {

namespace {

// The first row's integer column of a select; -1 when there is no row (or no database).
int firstInteger(const std::string& sql, const char* column) {
  if (DataModule_SQLServer == nullptr) return -1;
  DataSet ds;
  int value = -1;
  if (DataModule_SQLServer->RunSelectQuery(ds, sql) && !ds.eof()) value = ds.fieldByName(column).asInteger();
  ds.close();
  return value;
}

// The contact that owns the address; -1 for -1, the "no address" placeholder or no row.
int addressContactId(int addressId) {
  if (addressId == -1 || addressId == remoteOptions.NoAddressId) return -1;
  return firstInteger("select fkContactId from addresses where AddressId=" + std::to_string(addressId), "fkContactId");
}

// The contact of the invoice's invoice address, whose total outstanding the invoice counts in.
int invoiceContactId(int invoiceId) {
  return addressContactId(firstInteger(
      "select fkInvoiceAddressId from invoices where InvoiceId=" + std::to_string(invoiceId), "fkInvoiceAddressId"));
}

void addContact(std::vector<int>& contacts, int contactId) {
  if (contactId == -1 || contactId == remoteOptions.NoContactId) return;
  if (std::find(contacts.begin(), contacts.end(), contactId) == contacts.end()) contacts.push_back(contactId);
}

}  // namespace

int getTransactionId(int transNumber) {
  return firstInteger("select TransId from transactions where TransNumber=" + std::to_string(transNumber), "TransId");
}

int getTransactionNumber(int transId) {
  return firstInteger("select TransNumber from transactions where TransId=" + std::to_string(transId), "TransNumber");
}

bool loadTransactionData(transactionData_t& data, int transId, bool withPayments) {
  if (DataModule_SQLServer == nullptr) return false;
  TDataModule_SQLServer& dm = *DataModule_SQLServer;
  const std::string id = std::to_string(transId);
  DataSet ds;
  if (!dm.RunSelectQuery(
          ds, "SELECT TransNumber, TransDate, TransDescription, fkLocationId, fkAddressId, "
              "transactions.TransAddedByOperatorId, ISNULL(operators.operatorName, '') AS operatorName "
              "FROM transactions LEFT JOIN operators ON transactions.TransAddedByOperatorId = operators.operatorID "
              "WHERE transactions.TransId=" + id) ||
      ds.eof())
    return false;
  data.transNumber = ds.fieldByName("TransNumber").asInteger();
  data.transDate = ds.fieldByName("TransDate").asDateTime();
  data.transDescription = ds.fieldByName("TransDescription").asString();
  data.locationId = ds.fieldByName("fkLocationId").asInteger();
  data.addressId = ds.fieldByName("fkAddressId").asInteger();
  data.operatorName = ds.fieldByName("operatorName").asString();
  ds.close();

  if (!withPayments) {
    data.payments.clear();
    data.paymentsTotal = Currency();
    data.paymentMethodsText.clear();
    return true;
  }

  data.paymentMethodTotals.assign(remoteOptions.paymentMethods.size(), Currency());
  data.paymentMethodNames.clear();
  for (const paymentMethod_t& method : remoteOptions.paymentMethods)
    data.paymentMethodNames.push_back(method.PaymentMethodName);

  data.invoiceIds.clear();
  if (dm.RunSelectQuery(ds, "SELECT DISTINCT fkInvoiceId FROM InvoicePayments WHERE fkTransId=" + id))
    for (; !ds.eof(); ds.next()) data.invoiceIds.push_back(ds.fieldByName("fkInvoiceId").asInteger());
  ds.close();

  data.payments.clear();
  data.paymentsTotal = Currency();
  data.paymentMethodsText.clear();
  if (dm.RunSelectQuery(ds, "EXEC sp_InvoicePayments_selectPaymentsForTransaction @transId=" + id)) {
    for (; !ds.eof(); ds.next()) {
      invoicePaymentData_t payment;
      payment.amount = ds.fieldByName("PaymentAmount").asCurrency();
      payment.paymentMethodId = ds.fieldByName("fkPaymentMethodId").asInteger();
      payment.invoiceId = ds.fieldByName("fkInvoiceId").asInteger();
      data.payments.push_back(payment);
      const int index = findPaymentMethodIndex(payment.paymentMethodId);
      if (index >= 0) data.paymentMethodTotals[static_cast<std::size_t>(index)] += payment.amount;
      data.paymentsTotal += payment.amount;
      if (!data.paymentMethodsText.empty()) data.paymentMethodsText += ", ";
      data.paymentMethodsText += getPaymentMethodName(payment.paymentMethodId);
    }
  }
  ds.close();
  return true;
}

bool deleteTransaction(int transId) {
  if (DataModule_SQLServer == nullptr) return false;
  TDataModule_SQLServer& dm = *DataModule_SQLServer;
  const std::string id = std::to_string(transId);
  try {
    // The deletes and every balance they change are kept together or not at all.
    TransactionGuard guard(dm);
    transactionData_t data;
    if (!loadTransactionData(data, transId, true)) return false;
    dm.RunExecQuery("delete from InvoicePayments where fkTransId=" + id);
    dm.RunExecQuery("delete from transactions where TransId=" + id);
    // The transaction's contact, then the contact of each invoice it paid: with the customer
    // address preferred for transactions the two can differ.
    std::vector<int> contacts;
    addContact(contacts, addressContactId(data.addressId));
    for (const invoicePaymentData_t& payment : data.payments) {
      if (payment.invoiceId == remoteOptions.NoInvoiceId) continue;
      invoices::updateOutstandingBalance(payment.invoiceId);
      addContact(contacts, invoiceContactId(payment.invoiceId));
    }
    for (int contactId : contacts) updateTotalOutstanding(contactId);
    guard.commit();
    return true;
  } catch (const DatabaseError& e) {
    writeOutput("Transaction " + id + " could not be deleted: " + e.what());
    return false;
  }
}

}  // namespace transactions
