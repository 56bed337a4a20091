#include "contacts/contactsinteractiondata.h"

#include <algorithm>

#include "core/remoteoptions.h"
#include "platform/messagebox.h"

void ContactsInteractionData::addAddress(int addressId, int contactId, DateTime addedDate, DateTime storedDate,
                                         int storedType) {
  int index = findContactIndex(contactId, true);
  if (index < 0) {
    contactData_t created;
    created.contactId = contactId;
    created.addressIds.push_back(addressId);
    created.lastInteractionDate = addedDate;
    created.lastInteractionType = kAddressAdded;
    created.storedInteractionDate = storedDate;
    created.storedInteractionType = storedType;
    contactRecords.push_back(std::move(created));
    index = getCount() - 1;
    // Every record is in the hash, the placeholder's too, as a scan of the records would see
    // them; findContactIndex keeps the placeholder out.
    Records& known = recordsByContact[contactId];
    if (known.first < 0) known.first = index;
    known.last = index;
  } else {
    contactData_t& held = recordAt(index);
    held.addressIds.push_back(addressId);
    if (addedDate > held.lastInteractionDate) {
      held.lastInteractionDate = addedDate;
      held.lastInteractionType = kAddressAdded;
    }
  }
  addressIndex.push_back({addressId, index});
  firstEntryByAddress.try_emplace(addressId, index);
}

int ContactsInteractionData::findContactIndex(int contactId, bool fromEnd) const {
  if (contactId == remoteOptions.NoContactId) return -1;
  const auto found = recordsByContact.find(contactId);
  if (found == recordsByContact.end()) return -1;
  return fromEnd ? found->second.last : found->second.first;
}

int ContactsInteractionData::findAddressIndex(int addressId) const {
  if (addressId == remoteOptions.NoAddressId || addressIndex.empty()) return -1;
  // An exchange sort never swaps equal ids, so the first entry of an address stays the one
  // offered first, in whatever order the index stands.
  const auto found = firstEntryByAddress.find(addressId);
  return found == firstEntryByAddress.end() ? -1 : found->second;
}

long long ContactsInteractionData::largestDisplacement() const {
  const size_t n = addressIndex.size();
  if (n < 2) return 0;
  std::vector<int> ids;
  ids.reserve(n);
  for (const fastLookupAdressId_t& entry : addressIndex) ids.push_back(entry.addressId);
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  // A Fenwick tree over the ranks of the ids seen so far: for each entry, how many of those
  // before it rank above it.
  std::vector<int> tree(ids.size() + 1, 0);
  long long largest = 0;
  long long seen = 0;
  for (const fastLookupAdressId_t& entry : addressIndex) {
    const size_t rank = static_cast<size_t>(std::lower_bound(ids.begin(), ids.end(), entry.addressId) - ids.begin()) + 1;
    long long notAbove = 0;
    for (size_t i = rank; i > 0; i -= i & (~i + 1)) notAbove += tree[i];
    largest = std::max(largest, seen - notAbove);
    for (size_t i = rank; i <= ids.size(); i += i & (~i + 1)) ++tree[i];
    ++seen;
  }
  return largest;
}

void ContactsInteractionData::sortAddressIndex() {
  if (addressIndex.size() < 2) return;
  // An exchange sort of adjacent pairs needs one swapping pass per larger id that the most
  // displaced entry has before it; it gave up after 500,001 of them.
  const bool overflow = largestDisplacement() > kMaxSortPasses;
  std::stable_sort(addressIndex.begin(), addressIndex.end(),
                   [](const fastLookupAdressId_t& a, const fastLookupAdressId_t& b) { return a.addressId < b.addressId; });
  if (overflow)
    showMessageBox("Overflow error", "Too many contacts, last interaction dates may be incorrect!", MsgIcon::Error);
}

void ContactsInteractionData::registerAt(int contactIndex, DateTime date, int code) {
  if (contactIndex < 0) return;
  contactData_t& held = recordAt(contactIndex);
  if (date > held.lastInteractionDate) {
    held.lastInteractionDate = date;
    held.lastInteractionType = code;
  }
}

void ContactsInteractionData::registerAddress(int addressId, DateTime date, int code) {
  registerAt(findAddressIndex(addressId), date, code);
}

void ContactsInteractionData::registerContact(int contactId, DateTime date, int code) {
  registerAt(findContactIndex(contactId, false), date, code);
}

void ContactsInteractionData::addDrop(int addressId, DateTime date) { registerAddress(addressId, date, kDrop); }

void ContactsInteractionData::addInvoice(int invoiceAddressId, int customerAddressId, DateTime date) {
  registerAddress(invoiceAddressId, date, kInvoice);
  if (customerAddressId != invoiceAddressId) registerAddress(customerAddressId, date, kInvoice);
}

void ContactsInteractionData::addTransaction(int addressId, DateTime date) {
  registerAddress(addressId, date, kTransaction);
}

void ContactsInteractionData::addSuppliedItem(int addressId, DateTime date) {
  registerAddress(addressId, date, kSuppliedItem);
}

void ContactsInteractionData::addCreditTransaction(int contactId, DateTime date) {
  registerContact(contactId, date, kCreditTransaction);
}

void ContactsInteractionData::addAttachment(int contactId, DateTime date) {
  registerContact(contactId, date, kAttachment);
}
