#pragma once
// What the payment transactions browser adds up: the takings of the listed transactions per
// loaded payment method, from each transaction's lists of payment method ids and amounts as
// sp_checkout_transactionsList gives them ("1, 3" and "10.00, -2.50", in one order).
//
//   TransactionTakings takings(getPaymentMethodCount());
//   takings.add(ds.fieldByName("PaymentMethodIDs").asString(), ds.fieldByName("PaymentMethodAmounts").asString());
//   Currency cashIn = takings.paid[findPaymentMethodIndex(1)];
#include <cstddef>
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/utilities.h"

class TransactionTakings {
 public:
  // One zero per loaded payment method, indexed as the organisation options' methods.
  explicit TransactionTakings(size_t methods) : paid(methods), refunded(methods), net(methods) {}

  // A transaction's lists: blanks are dropped and both are split at commas. Each amount goes to
  // its method's refunded total when below zero, else to its paid total, and always to its net
  // total. Lists of different lengths, or empty ones, add nothing; an id of no loaded method
  // adds nothing of its own. Throws ConvertError for an amount that is no number.
  void add(const std::string& paymentMethodIds, const std::string& paymentMethodAmounts);

  std::vector<Currency> paid;
  std::vector<Currency> refunded;
  std::vector<Currency> net;

 private:
  StringList ids_;
  StringList amounts_;
};
