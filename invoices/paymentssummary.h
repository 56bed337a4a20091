#pragma once
// Totals per payment method: loading the payment methods (disabled ones too) sets one zero total
// for each, in the payment methods' display order; payments are added one at a time by method
// id; the totals are read back by index and as a grand total. Every sum is exact money (a sum
// money cannot hold throws MoneyOverflowError). The invoices browser keeps one and reloads it
// with every list; the daily summary makes one per print.
//
//   PaymentsSummary summary;
//   summary.loadPaymentMethods();
//   for (each payment) summary.addPayment(methodId, amount);
//   for (int i = 0; i < summary.getCount(); ++i) show(summary.getMethodName(i), summary.getAmount(i));
#include <cstdint>
#include <string>
#include <vector>

#include "values/currency.h"

struct paymentMethodSummary_t {
  int32_t PaymentMethodId = -1;
  std::string PaymentMethodName;
  int32_t paymentMethodBackColour = 0;  // as stored: the toolkit's 0x00BBGGRR; 0 for none
  int32_t paymentMethodTextColour = 0;
  Currency amount;
};

class PaymentsSummary {
 public:
  PaymentsSummary();
  ~PaymentsSummary();

  // Replaces the entries by one per payment method, each with a total of 0. A query that fails
  // leaves the summary empty, so that every later payment is ignored.
  void loadPaymentMethods();
  // Adds the amount (a refund is negative) to the first entry of that method; an id that no
  // entry has is ignored.
  void addPayment(int paymentMethodId, Currency amount);

  int getCount() const;
  // The index must lie within 0 .. getCount() - 1; it is not checked.
  std::string getMethodName(int index) const;
  Currency getAmount(int index) const;
  int32_t getBackColour(int index) const;
  // The sum of every entry's total; 0 when there are none.
  Currency getGrandTotal() const;
  // The index of the first entry with that id, -1 when none has it.
  int findEntryIndex(int paymentMethodId) const;

 private:
  std::vector<paymentMethodSummary_t> entries;
};
