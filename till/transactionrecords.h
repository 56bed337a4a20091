#pragma once
// Payment transactions as the other screens read and delete them: the number and id of a
// transaction, one transaction loaded with its payment rows, and its deletion with the balances
// it touched brought up to date. The transaction editor writes them.
//
//   transactions::transactionData_t data;
//   if (transactions::loadTransactionData(data, transId, true)) total += data.paymentsTotal;
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

namespace transactions {

// One payment row: an amount by one method against one invoice (NoInvoiceId: funds paid
// against no invoice).
struct invoicePaymentData_t {
  Currency amount;  // negative for refunds
  int paymentMethodId = 0;
  int invoiceId = 0;
};

// One transaction as loaded; the caller owns it and may load it again and again.
struct transactionData_t {
  int transNumber = 0;
  DateTime transDate;
  std::string transDescription;
  int locationId = 0;
  int addressId = 0;
  std::string operatorName;  // of the adding operator; empty when no operator row matches
  std::vector<int> invoiceIds;  // distinct, NoInvoiceId included for non-invoiced funds
  std::vector<invoicePaymentData_t> payments;
  // One total and one name per loaded payment method, in the loaded order.
  std::vector<Currency> paymentMethodTotals;
  std::vector<std::string> paymentMethodNames;
  Currency paymentsTotal;
  std::string paymentMethodsText;  // each row's method name in row order, joined with ", "
};

// TransId of the transaction with that number (the first row when the number is held twice);
// -1 when none has it.
int getTransactionId(int transNumber);
// TransNumber of the transaction; -1 when there is none.
int getTransactionNumber(int transId);
// Fills data from the transaction, its payment rows too when withPayments; false with data
// untouched when the transaction does not exist.
bool loadTransactionData(transactionData_t& data, int transId, bool withPayments);
// Deletes the transaction and its payment rows and recomputes the balances of the invoices it
// paid and the totals outstanding of their contacts and of the transaction's contact, all in one
// database transaction. False, with nothing changed, when the transaction does not exist or the
// database refused a statement.
bool deleteTransaction(int transId);

}  // namespace transactions
