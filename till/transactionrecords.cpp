#include "till/transactionrecords.h"

#include <algorithm>
#include <cstddef>

#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "invoices/invoicerecords.h"
#include "platform/outputsink.h"

namespace transactions {

namespace {

// The first column of the first row of a select; -1 when there is no row, and when the read
// fails (the data module has reported it).
int firstInteger(const std::string& sql, const db::Values& params = {}) {
  if (DataModule_SQLServer == nullptr) return -1;
  try {
    return static_cast<int>(DataModule_SQLServer->selectInteger(sql, params).value_or(-1));
  } catch (const DatabaseError&) {
    return -1;
  }
}

// The contact of the invoice's invoice address, whose total outstanding counts the invoice.
// Throws when the read fails.
int invoiceContactId(int invoiceId) {
  const auto addressId =
      mainDatabase().selectInteger("select fkInvoiceAddressId from invoices where InvoiceId=" + std::to_string(invoiceId));
  return addressId ? readAddressContactId(static_cast<int>(*addressId)) : -1;
}

// Opens ds on the select. A select that fails leaves ds without rows (the data module has
// reported it), or throws DatabaseError when strict.
bool openSelect(DataSet& ds, const std::string& sql, bool strict) {
  if (!strict) return DataModule_SQLServer->RunSelectQuery(ds, sql);
  mainDatabase().selectRow(ds, sql);
  return true;
}

// loadTransactionData; strict for a deletion, which must not go on from rows it could not read.
bool loadTransaction(transactionData_t& data, int transId, bool withPayments, bool strict) {
  if (DataModule_SQLServer == nullptr) return false;
  const std::string id = std::to_string(transId);
  DataSet ds;
  if (!openSelect(ds,
                  "SELECT TransNumber, TransDate, TransDescription, fkLocationId, fkAddressId, "
                  "transactions.TransAddedByOperatorId, ISNULL(operators.operatorName, '') AS operatorName "
                  "FROM transactions LEFT JOIN operators ON transactions.TransAddedByOperatorId = operators.operatorID "
                  "WHERE transactions.TransId=" + id,
                  strict) ||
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
  if (openSelect(ds, "SELECT DISTINCT fkInvoiceId FROM InvoicePayments WHERE fkTransId=" + id, strict))
    for (; !ds.eof(); ds.next()) data.invoiceIds.push_back(ds.fieldByName("fkInvoiceId").asInteger());
  ds.close();

  data.payments.clear();
  data.paymentsTotal = Currency();
  data.paymentMethodsText.clear();
  if (openSelect(ds, "EXEC sp_InvoicePayments_selectPaymentsForTransaction @transId=" + id, strict)) {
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

void addContact(std::vector<int>& contacts, int contactId) {
  if (contactId == -1 || contactId == remoteOptions.NoContactId) return;
  if (std::find(contacts.begin(), contacts.end(), contactId) == contacts.end()) contacts.push_back(contactId);
}

}  // namespace

int getTransactionId(int transNumber) {
  // The number bound: one statement, translated and prepared once, serves every number.
  return firstInteger("select TransId from transactions where TransNumber=?", {db::Value(transNumber)});
}

int getTransactionNumber(int transId) {
  return firstInteger("select TransNumber from transactions where TransId=" + std::to_string(transId));
}

bool loadTransactionData(transactionData_t& data, int transId, bool withPayments) {
  return loadTransaction(data, transId, withPayments, false);
}

bool deleteTransaction(int transId) {
  const std::string id = std::to_string(transId);
  try {
    TDataModule_SQLServer& dm = mainDatabase();
    // The deletes and every balance they change are kept together or not at all.
    TransactionGuard guard(dm);
    transactionData_t data;
    if (!loadTransaction(data, transId, true, true)) return false;
    dm.RunExecQuery("delete from InvoicePayments where fkTransId=" + id);
    dm.RunExecQuery("delete from transactions where TransId=" + id);
    // The transaction's contact, then the contact of each invoice it paid: with the customer
    // address preferred for transactions the two can differ.
    std::vector<int> contacts;
    addContact(contacts, readAddressContactId(data.addressId));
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
