#pragma once
// Invoice lines summed into a small table: each line counts under its item's category, or, when
// it has no item, under its description (letter case ignored). An entry sums the lines' net, VAT
// and gross totals exactly, counts a category's lines, and keeps its distinct invoices as ids
// (all of them) and as a text of numbers (cut past 220 characters). The invoices browser's
// breakdown tabs and the daily summary fill one line by line:
//
//   InvoicesBreakdownList breakdown;
//   breakdown.clear();
//   for (each line) breakdown.addLine(invoiceId, number, itemId, description, net, vat, gross);
//   breakdown.sortByTotalDescending();   // optional
//   for (int i = 0; i < breakdown.getCount(); ++i) show(breakdown.getName(i), breakdown.getTotal(i));
//
// An item line's category is read from the database (one query per line, one more per new
// category); a look-up that cannot run throws DatabaseError out of addLine. Between one clear
// and the next an item's category and a category's name are remembered once read, and a caller
// that has read the categories already may hand them over (rememberItemCategory).
#include <string>
#include <unordered_map>
#include <vector>

#include "values/currency.h"

struct breakdownListEntry_t {
  int categoryId = -1;  // -1: an entry of lines without an item, keyed by description
  std::string name;     // "[" CategoryName "]", or the first line's description
  Currency subTotal;
  Currency taxTotal;
  Currency total;
  std::string invoiceNumbers;  // ", " between numbers, in order of first appearance
  std::vector<int> invoiceIds;
  int itemsCount = 0;  // the lines of a category entry; 0 for a description entry
};

class InvoicesBreakdownList {
 public:
  InvoicesBreakdownList();
  ~InvoicesBreakdownList();

  void clear();
  // itemId -1 or the organisation's NoItemId: a line without an item. A line whose item or item
  // type is missing, or whose type has no category (-1), is left out.
  void addLine(int invoiceId, int invoiceNumber, int itemId, const std::string& description, Currency subTotal,
               Currency taxTotal, Currency total);
  // By total, largest first; equal totals keep their order.
  void sortByTotalDescending();

  // The category of an item's type (-1 for none), as addLine would read it, until the next
  // clear.
  void rememberItemCategory(int itemId, int categoryId);

  int getCount() const { return static_cast<int>(entries.size()); }
  // The index must lie within 0 .. getCount() - 1; it is not checked.
  std::string getName(int index) const { return entries[static_cast<size_t>(index)].name; }
  int getItemsCount(int index) const { return entries[static_cast<size_t>(index)].itemsCount; }
  Currency getSubTotal(int index) const { return entries[static_cast<size_t>(index)].subTotal; }
  Currency getTaxTotal(int index) const { return entries[static_cast<size_t>(index)].taxTotal; }
  Currency getTotal(int index) const { return entries[static_cast<size_t>(index)].total; }
  std::string getInvoiceNumbers(int index) const { return entries[static_cast<size_t>(index)].invoiceNumbers; }
  std::vector<int> getInvoiceIds(int index) const { return entries[static_cast<size_t>(index)].invoiceIds; }
  int getCategoryId(int index) const { return entries[static_cast<size_t>(index)].categoryId; }
  // Exact sums over every entry; 0 for an empty list.
  Currency getSubTotalSum() const;
  Currency getTaxTotalSum() const;
  Currency getTotalSum() const;

 private:
  int findCategoryEntry(int categoryId) const;
  int findDescriptionEntry(const std::string& description) const;
  void addInvoiceToEntry(int index, int invoiceId, int invoiceNumber);
  // -1 when the item or its type is missing, or the type has no category.
  int itemCategory(int itemId);
  std::string categoryName(int categoryId);

  void reindex();

  std::vector<breakdownListEntry_t> entries;
  // The entries' indexes: a description entry by its name in the user's locale's lower case.
  std::unordered_map<std::string, int> descriptionIndex_;
  std::unordered_map<int, int> categoryIndex_;
  std::unordered_map<int, int> itemCategories_;
  std::unordered_map<int, std::string> categoryNames_;
};
