#pragma once
// Invoice lines as the invoice tests build them: a service line (no item) and an item line,
// both of quantity 1 at the given gross price, on the default VAT code, with no discount; and
// the texts the invoice editor's lines list shows.
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/remoteoptions.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoiceline.h"
#include "platform/qtext.h"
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

// Every cell of the editor's lines list, line by line.
inline std::vector<std::vector<std::string>> listCells(const TForm_EditInvoice& e) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < e.ListView_Lines->topLevelItemCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < e.ListView_Lines->columnCount(); ++c)
      row.push_back(fromQ(e.ListView_Lines->topLevelItem(r)->text(c)));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace invoicetest
