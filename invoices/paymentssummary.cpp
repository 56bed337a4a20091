/*
 * Keeps one running total per payment method in a single vector that every method here shares.
 * Loading fills it in the order of the query's rows; addPayment then finds its entry by a linear
 * search for the id, while the getters go by position. A reload discards the totals with the
 * entries, so payments must be added after it.
 */
#include "invoices/paymentssummary.h"

#include "core/datamodule_sqlserver.h"

PaymentsSummary::PaymentsSummary() = default;
PaymentsSummary::~PaymentsSummary() = default;

void PaymentsSummary::loadPaymentMethods() {
  entries.clear();
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, "EXEC sp_paymentMehods_selectPaymentMethods @includeDisabled=1")) return;
  const int cId = ds.findField("PaymentMethodId"), cName = ds.findField("PaymentMethodName"),
            cBack = ds.findField("paymentMethodBackColour"), cText = ds.findField("paymentMethodTextColour");
  for (; !ds.eof(); ds.next()) {
    paymentMethodSummary_t entry;
    entry.PaymentMethodId = ds.field(cId).asInteger();
    entry.PaymentMethodName = ds.field(cName).asString();
    // A result without a colour column gives 0. The value is read as a large integer and then cut
    // to 32 bits, so a colour stored as 4294967295 becomes -1 with the same bits.
    entry.paymentMethodBackColour = cBack < 0 ? 0 : static_cast<int32_t>(ds.field(cBack).asLargeInt());
    entry.paymentMethodTextColour = cText < 0 ? 0 : static_cast<int32_t>(ds.field(cText).asLargeInt());
    entries.push_back(std::move(entry));
  }
  ds.close();
}

void PaymentsSummary::addPayment(int paymentMethodId, Currency amount) {
  const int index = findEntryIndex(paymentMethodId);
  if (index < 0) return;
  // A reference, so that the sum lands in the vector: 10.00 followed by a refund of -4.00 leaves
  // 6.00. If the addition throws, the old total stands.
  Currency& total = entries[static_cast<size_t>(index)].amount;
  total = total + amount;
}

int PaymentsSummary::getCount() const { return static_cast<int>(entries.size()); }

std::string PaymentsSummary::getMethodName(int index) const {
  return entries[static_cast<size_t>(index)].PaymentMethodName;
}

Currency PaymentsSummary::getAmount(int index) const { return entries[static_cast<size_t>(index)].amount; }

int32_t PaymentsSummary::getBackColour(int index) const {
  return entries[static_cast<size_t>(index)].paymentMethodBackColour;
}

Currency PaymentsSummary::getGrandTotal() const {
  Currency sum;
  for (const paymentMethodSummary_t& entry : entries) sum += entry.amount;
  return sum;
}

int PaymentsSummary::findEntryIndex(int paymentMethodId) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].PaymentMethodId == paymentMethodId) return static_cast<int>(i);
  return -1;
}
