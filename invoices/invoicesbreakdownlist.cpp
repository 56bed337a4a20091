/*
 * Groups invoice lines into breakdown entries with running subtotal, tax and total: lines with a
 * real item are grouped by the item's category, the others by their description. Two maps lead
 * from category id or folded description to a position in the entries vector, so they must be
 * rebuilt whenever entries change place. Item categories and category names are read from the
 * database on first need and then kept until the list is cleared. Each entry also gathers the
 * invoices that contributed to it, as ids and as a display text of limited length.
 */
#include "invoices/invoicesbreakdownlist.h"

#include <QLocale>
#include <algorithm>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"

namespace {

// Letter case ignored as the user's locale folds it; every character counts, blanks too.
std::string folded(const std::string& text) { return fromQ(QLocale().toLower(toQ(text))); }

}  // namespace

InvoicesBreakdownList::InvoicesBreakdownList() = default;
InvoicesBreakdownList::~InvoicesBreakdownList() = default;

// The category caches go as well, so categories handed in through rememberItemCategory must be
// given again after this call.
void InvoicesBreakdownList::clear() {
  entries.clear();
  descriptionIndex_.clear();
  categoryIndex_.clear();
  itemCategories_.clear();
  categoryNames_.clear();
}

// Calling this before addLine spares the database query for that item; a later call replaces the
// category held.
void InvoicesBreakdownList::rememberItemCategory(int itemId, int categoryId) { itemCategories_[itemId] = categoryId; }

int InvoicesBreakdownList::findCategoryEntry(int categoryId) const {
  const auto it = categoryIndex_.find(categoryId);
  return it == categoryIndex_.end() ? -1 : it->second;
}

int InvoicesBreakdownList::findDescriptionEntry(const std::string& description) const {
  const auto it = descriptionIndex_.find(folded(description));
  return it == descriptionIndex_.end() ? -1 : it->second;
}

int InvoicesBreakdownList::itemCategory(int itemId) {
  const auto known = itemCategories_.find(itemId);
  if (known != itemCategories_.end()) return known->second;
  const std::optional<int64_t> category = mainDatabase().selectInteger(
      "select fkCategoryId from weights where WeightId=(select fkItemTypeId from items where ItemId=" +
      std::to_string(itemId) + ")");
  const int id = category ? static_cast<int>(*category) : -1;
  // A failed lookup is stored as -1 too, so an item without a category is queried once, not for
  // every line.
  itemCategories_[itemId] = id;
  return id;
}

std::string InvoicesBreakdownList::categoryName(int categoryId) {
  const auto known = categoryNames_.find(categoryId);
  if (known != categoryNames_.end()) return known->second;
  DataSet ds;
  std::string name;
  // A category without a row reads an empty name.
  if (mainDatabase().selectRow(ds, "select CategoryName from ItemCategories where CategoryId=" +
                                       std::to_string(categoryId)))
    name = ds.field(0).asString();
  categoryNames_[categoryId] = name;
  return name;
}

void InvoicesBreakdownList::addLine(int invoiceId, int invoiceNumber, int itemId, const std::string& description,
                                    Currency subTotal, Currency taxTotal, Currency total) {
  auto add = [&](breakdownListEntry_t& entry) {
    entry.subTotal = entry.subTotal + subTotal;
    entry.taxTotal = entry.taxTotal + taxTotal;
    entry.total = entry.total + total;
  };
  // Appends an entry that already holds the first line's amounts and invoice, and returns its
  // position for the index maps.
  auto make = [&](int categoryId, std::string name, int itemsCount) {
    breakdownListEntry_t entry;
    entry.categoryId = categoryId;
    entry.name = std::move(name);
    entry.subTotal = subTotal;
    entry.taxTotal = taxTotal;
    entry.total = total;
    entry.invoiceNumbers = std::to_string(invoiceNumber);
    entry.invoiceIds.push_back(invoiceId);
    entry.itemsCount = itemsCount;
    entries.push_back(std::move(entry));
    return static_cast<int>(entries.size()) - 1;
  };

  // Lines without a real item merge by description regardless of case, so "Delivery" and
  // "DELIVERY" share one entry, named after the first seen. Their itemsCount stays 0.
  if (itemId == -1 || itemId == remoteOptions.NoItemId) {
    const int index = findDescriptionEntry(description);
    if (index >= 0) {
      add(entries[static_cast<size_t>(index)]);
      addInvoiceToEntry(index, invoiceId, invoiceNumber);
      return;
    }
    descriptionIndex_.emplace(folded(description), make(-1, description, 0));
    return;
  }

  const int categoryId = itemCategory(itemId);
  // A line whose item has no category enters no entry, and so none of the sums.
  if (categoryId == -1) return;
  const int index = findCategoryEntry(categoryId);
  if (index >= 0) {
    breakdownListEntry_t& entry = entries[static_cast<size_t>(index)];
    add(entry);
    ++entry.itemsCount;
    addInvoiceToEntry(index, invoiceId, invoiceNumber);
    return;
  }
  // The lookup goes by id, so two categories with the same name keep separate entries.
  const std::string name = "[" + categoryName(categoryId) + "]";
  categoryIndex_.emplace(categoryId, make(categoryId, name, 1));
}

void InvoicesBreakdownList::addInvoiceToEntry(int index, int invoiceId, int invoiceNumber) {
  breakdownListEntry_t& entry = entries[static_cast<size_t>(index)];
  // An invoice is listed once per entry although each of its lines adds its amounts: two lines of
  // 10 and 5 from invoice 7 give a total of 15 and the text "7".
  if (std::find(entry.invoiceIds.begin(), entry.invoiceIds.end(), invoiceId) != entry.invoiceIds.end()) return;
  // The id is recorded even when the text below has no room left for the number.
  entry.invoiceIds.push_back(invoiceId);
  std::string& numbers = entry.invoiceNumbers;
  if (numbers.empty()) {
    numbers = std::to_string(invoiceNumber);
    return;
  }
  // Whole numbers while the text is at most 220 characters; the marker once at 221 to 229.
  const size_t length = numbers.size();  // digits and separators: one byte a character
  if (length <= 220)
    numbers += ", " + std::to_string(invoiceNumber);
  else if (length < 230)
    numbers += " (more numbers not shown)";
}

// Entries with equal totals keep their previous relative order.
void InvoicesBreakdownList::sortByTotalDescending() {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const breakdownListEntry_t& a, const breakdownListEntry_t& b) { return a.total > b.total; });
  // The maps hold positions from before the sort; without this, a later addLine would add to the
  // wrong entry.
  reindex();
}

void InvoicesBreakdownList::reindex() {
  descriptionIndex_.clear();
  categoryIndex_.clear();
  for (int i = 0; i < getCount(); ++i) {
    const breakdownListEntry_t& entry = entries[static_cast<size_t>(i)];
    // Category -1 marks a description entry, whose name is the unaltered description and so yields
    // the same key that addLine used.
    if (entry.categoryId == -1)
      descriptionIndex_.emplace(folded(entry.name), i);
    else
      categoryIndex_.emplace(entry.categoryId, i);
  }
}

// The sums are worked out from the entries on each call, so they need no upkeep when lines are
// added.
Currency InvoicesBreakdownList::getSubTotalSum() const {
  Currency sum;
  for (const breakdownListEntry_t& entry : entries) sum = sum + entry.subTotal;
  return sum;
}

Currency InvoicesBreakdownList::getTaxTotalSum() const {
  Currency sum;
  for (const breakdownListEntry_t& entry : entries) sum = sum + entry.taxTotal;
  return sum;
}

Currency InvoicesBreakdownList::getTotalSum() const {
  Currency sum;
  for (const breakdownListEntry_t& entry : entries) sum = sum + entry.total;
  return sum;
}
