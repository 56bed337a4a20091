#pragma once
// The working table of the last-interaction dates run: for every contact, the newest of its
// addresses' added dates, drops, invoices, payment transactions, supplied items, credit tab
// transactions and documents, with the kind of that interaction (the LastInteractionType codes,
// named by interactionTypeName), beside the values stored when the run began.
//
// The run feeds it in one order: every address first (addAddress), then sortAddressIndex, then
// each kind over all its rows (drops, invoices, transactions, supplied items, credit tab
// transactions, documents), and reads every record back through the getters:
//
//   ContactsInteractionData data;
//   for (each address row) data.addAddress(addressId, contactId, added, storedDate, storedType);
//   data.sortAddressIndex();
//   for (each drop) data.addDrop(fkDropAddressId, DropDate);   ... the other kinds ...
//   for (int i = 0; i < data.getCount(); ++i) ... data.getLastInteractionDate(i) ...
//
// A later interaction replaces the held one only when its date-time is strictly later, so on
// equal date-times the kind registered first keeps its code. The placeholder ids (the
// organisation's NoContactId and NoAddressId, read at each call) and ids the table does not hold
// are ignored: every address of NoContactId gets a record of its own that address-keyed kinds
// reach and contact-keyed kinds never do. Lookups go through hashes and give what a scan from
// the start (or, for addAddress, from the end) of the lists would give; they do not depend on
// the index's order.
//
// Each operation also answers to a second name (applyDrop for addDrop, findContact for
// findContactIndex, getNewDate for getLastInteractionDate and so on), which only forwards.
#include <unordered_map>
#include <vector>

#include "values/datetime.h"

// One contact's record; its position in the table is its contact index.
struct contactData_t {
  int contactId = 0;
  std::vector<int> addressIds;          // the addresses offered for it, in the order offered
  DateTime lastInteractionDate;         // the newest interaction found so far
  int lastInteractionType = 1;          // its code
  DateTime storedInteractionDate;       // contacts.LastInteractionDate when the record was made
  int storedInteractionType = 0;        // contacts.LastInteractionType then
};

// One entry of the address index: an address and the contact index of its record.
struct fastLookupAdressId_t {
  int addressId = 0;
  int contactIndex = 0;
};

class ContactsInteractionData {
 public:
  ContactsInteractionData() = default;

  // The interaction type codes.
  enum : int {
    kAddressAdded = 1,
    kDrop = 2,
    kInvoice = 3,
    kTransaction = 4,
    kSuppliedItem = 5,
    kCreditTransaction = 6,
    kAttachment = 7,
  };
  // The sort gives up (with its "Overflow error" box) when an entry has more larger ids before it.
  static constexpr long long kMaxSortPasses = 500000;

  void addAddress(int addressId, int contactId, DateTime addedDate, DateTime storedDate, int storedType);
  // Orders the index by address id, keeping the order of equal ids. Shows "Too many contacts,
  // last interaction dates may be incorrect!" ("Overflow error") once when some entry has more
  // than 500,000 larger ids before it; the lookups find every address either way.
  void sortAddressIndex();

  void addDrop(int addressId, DateTime date);
  // The customer address counts too when it is not the invoice address.
  void addInvoice(int invoiceAddressId, int customerAddressId, DateTime date);
  void addTransaction(int addressId, DateTime date);
  void addSuppliedItem(int addressId, DateTime date);
  void addCreditTransaction(int contactId, DateTime date);
  void addAttachment(int contactId, DateTime date);

  // The getters do not check the index: the caller keeps it between 0 and getCount() - 1.
  int getCount() const { return static_cast<int>(contactRecords.size()); }
  int getContactId(int index) const { return record(index).contactId; }
  DateTime getLastInteractionDate(int index) const { return record(index).lastInteractionDate; }
  int getLastInteractionType(int index) const { return record(index).lastInteractionType; }
  DateTime getStoredInteractionDate(int index) const { return record(index).storedInteractionDate; }
  int getStoredInteractionType(int index) const { return record(index).storedInteractionType; }
  const contactData_t& record(int index) const { return contactRecords[static_cast<size_t>(index)]; }

  // The contact index of the contact's record (the newest one with fromEnd, else the first);
  // -1 for NoContactId and a contact without a record.
  int findContactIndex(int contactId, bool fromEnd) const;
  // The contact index of the first index entry of the address; -1 for NoAddressId, an empty
  // index and an address the index does not hold.
  int findAddressIndex(int addressId) const;

  // ---- The same operations under their other names ----
  void applyDrop(int addressId, DateTime date) { addDrop(addressId, date); }
  void applyInvoice(int invoiceAddressId, int customerAddressId, DateTime date) {
    addInvoice(invoiceAddressId, customerAddressId, date);
  }
  void applyTransaction(int addressId, DateTime date) { addTransaction(addressId, date); }
  void applySuppliedItem(int addressId, DateTime date) { addSuppliedItem(addressId, date); }
  void applyCreditTransaction(int contactId, DateTime date) { addCreditTransaction(contactId, date); }
  void applyAttachment(int contactId, DateTime date) { addAttachment(contactId, date); }
  int findContact(int contactId, bool searchBackwards) const { return findContactIndex(contactId, searchBackwards); }
  int findContactByAddress(int addressId) const { return findAddressIndex(addressId); }
  int getContactCount() const { return getCount(); }
  DateTime getNewDate(int index) const { return getLastInteractionDate(index); }
  int getNewType(int index) const { return getLastInteractionType(index); }
  DateTime getStoredDate(int index) const { return getStoredInteractionDate(index); }
  int getStoredType(int index) const { return getStoredInteractionType(index); }

  // The most larger ids that any entry of the index has before it: the number of passes that
  // swap in an exchange sort of the index. Counted in n log n.
  long long largestDisplacement() const;
  const std::vector<fastLookupAdressId_t>& getAddressIndex() const { return addressIndex; }

 private:
  contactData_t& recordAt(int index) { return contactRecords[static_cast<size_t>(index)]; }
  // Makes the date with the code the record's newest interaction when it is strictly later.
  void registerAt(int contactIndex, DateTime date, int code);
  void registerAddress(int addressId, DateTime date, int code);
  void registerContact(int contactId, DateTime date, int code);

  struct Records {
    int first = -1;
    int last = -1;
  };
  std::vector<contactData_t> contactRecords;
  std::vector<fastLookupAdressId_t> addressIndex;
  std::unordered_map<int, Records> recordsByContact;
  // The contact index of each address's first entry.
  std::unordered_map<int, int> firstEntryByAddress;
};
