#pragma once
// Invoice lines as the invoice tests build them: a service line (no item) and an item line,
// both of quantity 1 at the given gross price, on the default VAT code, with no discount.
#include <string>

#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "values/currency.h"

namespace invoicetest {

inline InvoiceLine serviceLine(const std::string& description, const char* price) {
  InvoiceLine line;
  line.assign(description, 1.0f, Currency::fromDouble(std::stod(price)), -1, 1, 0, Currency(), Currency(),
              remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  return line;
}

// With newStatusId the sale also moves the item to that status.
inline InvoiceLine itemLine(int itemId, const char* price, int newStatusId = 0) {
  InvoiceLine line;
  line.assign("Item " + std::to_string(itemId), 1.0f, Currency::fromDouble(std::stod(price)), 1, 1, 0, Currency(),
              Currency(), remoteOptions.NoDiscountReasonId, itemId, -2, "", "", false, 0);
  if (newStatusId != 0) {
    line.setChangeItemStatus(true);
    line.setNewItemStatusId(newStatusId);
  }
  return line;
}

}  // namespace invoicetest
