/*
 * Adds a transaction's payments to running totals per method, pairing an id list with an amount
 * list position by position.
 */
#include "till/transactionsbrowser.h"

#include <algorithm>
#include <cstdlib>

#include "core/remoteoptions.h"
#include "values/currencytext.h"

namespace {

std::string withoutSpaces(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}

}  // namespace

void TransactionTakings::add(const std::string& paymentMethodIds, const std::string& paymentMethodAmounts) {
  ids_.clear();
  amounts_.clear();
  ids_.split(withoutSpaces(paymentMethodIds), ",");
  amounts_.split(withoutSpaces(paymentMethodAmounts), ",");
  debugTrace(std::to_string(ids_.count()));
  if (ids_.count() == 0 || ids_.count() != amounts_.count()) return;
  for (int i = 0; i < ids_.count(); ++i) {
    const std::string id = ids_.get(i);
    debugTrace(id);
    const int index = findPaymentMethodIndex(std::atoi(id.c_str()));
    // The totals keep the size given at construction, so an index past it is skipped too, before
    // its amount is parsed.
    if (index < 0 || static_cast<size_t>(index) >= net.size()) continue;
    const Currency amount = parseCurrency(amounts_.get(i));
    const size_t at = static_cast<size_t>(index);
    // Refunds stay negative: 10.00 and then -2.50 for one method leave paid at 10.00, refunded at
    // -2.50 and net at 7.50.
    if (amount < Currency())
      refunded[at] += amount;
    else
      paid[at] += amount;
    net[at] += amount;
  }
}
