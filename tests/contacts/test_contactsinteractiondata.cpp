// The interaction table in memory: the cases of its rules (first records and their stored values,
// the strictly-later rule, invoices with one and two contacts, the placeholders, contact-keyed
// kinds, the empty table), random tables against a plain reference of scans and an exchange
// sort, and the sort's overflow box.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "contacts/contactsinteractiondata.h"
#include "core/remoteoptions.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"

namespace {

// The fixture installs both ids in remoteOptions before a test adds anything. Tests that draw ids
// at random start real ones at 2, so a placeholder turns up just where it is asked for.
constexpr int kNoContact = 1;
constexpr int kNoAddress = 1;

// Noon is the default, which leaves room for a slightly later time on the same day: day(5, 12, 1)
// is one minute after day(5), enough for the strictly-later rule.
DateTime day(int d, int hour = 12, int minute = 0) { return DateTime(2024, 3, d, hour, minute); }

// GoogleTest makes a new object of this class for each test, so every test begins with an empty
// table and an empty box recorder. SetUp runs after the members are constructed and before the
// test body, so the placeholder ids are in place for the first addAddress.
class InteractionDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remoteOptions.NoContactId = kNoContact;
    remoteOptions.NoAddressId = kNoAddress;
  }
  testsupport::ProgramState state;
  testsupport::MessageBoxRecorder boxes;
  ContactsInteractionData data;
};

TEST_F(InteractionDataTest, ThreeAddressesOfOneContactMakeOneRecord) {
  // The held date goes 2 March, then 9 March, and stays there because 4 March is earlier. The
  // stored date and type come from the row that created the record, although the second and third
  // rows carry later stored dates (7 and 8 March).
  data.addAddress(11, 5, day(2), day(1, 9), 4);
  data.addAddress(12, 5, day(9), day(7), 6);
  data.addAddress(13, 5, day(4), day(8), 7);
  data.sortAddressIndex();
  ASSERT_EQ(data.getCount(), 1);
  EXPECT_EQ(data.getContactId(0), 5);
  EXPECT_EQ(data.getLastInteractionDate(0), day(9));
  EXPECT_EQ(data.getLastInteractionType(0), 1);
  EXPECT_EQ(data.getStoredInteractionDate(0), day(1, 9)) << "those of the first address row";
  EXPECT_EQ(data.getStoredInteractionType(0), 4);
  EXPECT_EQ(data.record(0).addressIds, (std::vector<int>{11, 12, 13}));
  // Three address ids lead to the same record index, so an event at any of the addresses moves the
  // one date of the contact.
  for (int address : {11, 12, 13}) EXPECT_EQ(data.findAddressIndex(address), 0);
}

TEST_F(InteractionDataTest, OnlyAStrictlyLaterDateReplacesTheHeldOne) {
  data.addAddress(21, 6, day(5), day(1), 0);
  data.addAddress(22, 7, day(5), day(1), 0);
  data.sortAddressIndex();
  data.addDrop(21, day(6));   // later: a drop
  data.addDrop(22, day(5));   // the same date-time: nothing
  data.addTransaction(21, day(6));  // the same as the drop: the drop stays
  // 12:01 against the held 12:00 is strictly later, so the code 5 replaces the 1 that the address
  // row set.
  data.addSuppliedItem(22, day(5, 12, 1));
  EXPECT_EQ(data.getLastInteractionType(0), 2);
  EXPECT_EQ(data.getLastInteractionDate(0), day(6));
  EXPECT_EQ(data.getLastInteractionType(1), 5);
  EXPECT_EQ(data.getLastInteractionDate(1), day(5, 12, 1));
  data.addDrop(22, day(4));  // earlier: nothing
  EXPECT_EQ(data.getLastInteractionType(1), 5);
}

TEST_F(InteractionDataTest, InvoicesRegisterEachOfTheirContactsOnce) {
  data.addAddress(31, 8, day(1), day(1), 0);
  data.addAddress(32, 8, day(1), day(1), 0);
  data.addAddress(33, 9, day(1), day(1), 0);
  data.sortAddressIndex();
  data.addInvoice(31, 31, day(3));  // one contact, one address
  data.addInvoice(32, 33, day(4));  // two contacts
  // Record 0 goes from 1 to 3 March with the first invoice and to 4 March with the second; record
  // 1 is reached by the second invoice alone, through address 33.
  EXPECT_EQ(data.getLastInteractionDate(0), day(4));
  EXPECT_EQ(data.getLastInteractionType(0), 3);
  EXPECT_EQ(data.getLastInteractionDate(1), day(4));
  EXPECT_EQ(data.getLastInteractionType(1), 3);
}

TEST_F(InteractionDataTest, PlaceholdersAndUnknownIdsChangeNothing) {
  data.addAddress(41, 10, day(1), day(1), 0);
  data.addAddress(kNoAddress, kNoContact, day(1), day(1), 0);
  data.addAddress(42, kNoContact, day(2), day(1), 0);
  data.addAddress(43, kNoContact, day(3), day(1), 0);
  data.sortAddressIndex();
  // Each address of the placeholder contact has a record of its own.
  ASSERT_EQ(data.getCount(), 4);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(data.getContactId(i), kNoContact);
  // Three records carry this contact id, yet the search refuses it from either end. That refusal
  // is also why adding a placeholder row makes a new record instead of joining an earlier one.
  EXPECT_EQ(data.findContactIndex(kNoContact, true), -1);
  EXPECT_EQ(data.findContactIndex(kNoContact, false), -1);
  EXPECT_EQ(data.findAddressIndex(kNoAddress), -1);
  EXPECT_EQ(data.findAddressIndex(999), -1);

  // The dates of these events are later than every held date, so a wrong hit on some record would
  // show as a type other than 1 below.
  for (int address : {kNoAddress, 999}) {
    data.addDrop(address, day(20));
    data.addInvoice(address, address, day(20));
    data.addTransaction(address, day(20));
    data.addSuppliedItem(address, day(20));
  }
  // Contact-keyed kinds: the placeholder, a contact without addresses.
  for (int contact : {kNoContact, 77}) {
    data.addCreditTransaction(contact, day(21));
    data.addAttachment(contact, day(21));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data.getLastInteractionType(i), 1) << i;
  EXPECT_EQ(data.getLastInteractionDate(0), day(1));

  // Address-keyed kinds reach the placeholder's records through their own addresses.
  data.addDrop(42, day(22));
  // Index 2 is the record of address 42. Address 43 belongs to the same placeholder contact but
  // has its own record at index 3, which must stay untouched.
  EXPECT_EQ(data.getLastInteractionType(2), 2);
  EXPECT_EQ(data.getLastInteractionType(3), 1);
  // Contact-keyed kinds reach real contacts.
  data.addCreditTransaction(10, day(23));
  data.addAttachment(10, day(23));
  EXPECT_EQ(data.getLastInteractionType(0), 6) << "the credit transaction came first on the same date-time";
}

TEST_F(InteractionDataTest, AnEmptyTable) {
  data.sortAddressIndex();
  EXPECT_EQ(data.getCount(), 0);
  EXPECT_EQ(data.getContactCount(), 0);
  EXPECT_EQ(data.findAddressIndex(5), -1);
  EXPECT_EQ(data.findContactIndex(5, true), -1);
  data.addDrop(5, day(1));
  data.addCreditTransaction(5, day(1));
  EXPECT_EQ(data.getCount(), 0);
  EXPECT_TRUE(boxes.empty());
}

// ---- A plain reference: the scans, and an exchange sort with its pass limit ----

struct Reference {
  // last and type move with later events; storedDate and storedType are written when the record is
  // made and then left alone.
  struct Record {
    int contactId;
    DateTime last;
    int type;
    DateTime storedDate;
    int storedType;
  };
  std::vector<Record> records;
  std::vector<std::pair<int, int>> index;  // address id, contact index
  long long swappingPasses = 0;
  bool overflow = false;

  // A real contact gets a new record just when this search fails, so it has one record at most and
  // both directions give the same index. The direction is kept as a parameter because the table
  // under test takes it too.
  int findContact(int contactId, bool fromEnd) const {
    if (contactId == remoteOptions.NoContactId) return -1;
    const int n = static_cast<int>(records.size());
    if (fromEnd) {
      for (int i = n - 1; i >= 0; --i)
        if (records[static_cast<size_t>(i)].contactId == contactId) return i;
    } else {
      for (int i = 0; i < n; ++i)
        if (records[static_cast<size_t>(i)].contactId == contactId) return i;
    }
    return -1;
  }
  // With a repeated address id the first entry in index order wins. The sort keeps equal ids in
  // the order they were added, so that is the earliest row both before and after sorting.
  int findAddress(int addressId) const {
    if (addressId == remoteOptions.NoAddressId || index.empty()) return -1;
    for (const auto& [address, contact] : index)
      if (address == addressId) return contact;
    return -1;
  }
  // The contact is looked up first, so a further address of a known contact can move its date but
  // adds no record. The index entry is added in either case, also for placeholder and repeated
  // ids.
  void addAddress(int addressId, int contactId, DateTime added, DateTime storedDate, int storedType) {
    int i = findContact(contactId, true);
    if (i < 0) {
      records.push_back({contactId, added, 1, storedDate, storedType});
      i = static_cast<int>(records.size()) - 1;
    } else if (added > records[static_cast<size_t>(i)].last) {
      records[static_cast<size_t>(i)].last = added;
      records[static_cast<size_t>(i)].type = 1;
    }
    index.emplace_back(addressId, i);
  }
  // Swapping on strictly greater ids leaves equal ones in their order. Each pass moves every entry
  // that still has a larger id before it one place forward, so the number of swapping passes
  // equals the largest count of larger ids before any entry: 3, 1, 2 becomes 1, 2, 3 in one pass,
  // as 1 and 2 each have one larger id before them.
  void sort() {
    if (index.size() < 2) return;
    long long counter = 0;
    for (;;) {
      bool swapped = false;
      for (size_t i = 0; i + 1 < index.size(); ++i)
        if (index[i].first > index[i + 1].first) {
          std::swap(index[i], index[i + 1]);
          swapped = true;
        }
      if (!swapped) return;
      ++swappingPasses;
      ++counter;
      // The limit trips on swapping pass 500001, not on 500000. The random tables hold at most 59
      // entries and stay far below it.
      if (counter > 500000) {
        overflow = true;
        return;
      }
    }
  }
  // A failed search passes -1 and changes nothing, so callers can hand over the result of
  // findAddress or findContact unchecked. An equal date keeps the older type.
  void registerAt(int i, DateTime date, int code) {
    if (i < 0) return;
    Record& r = records[static_cast<size_t>(i)];
    if (date > r.last) {
      r.last = date;
      r.type = code;
    }
  }
};

TEST_F(InteractionDataTest, RandomTablesGiveWhatTheScansGive) {
  // The fixed seed repeats the same tables in every run, so a round number in a failure message
  // can be reproduced.
  std::mt19937 random(64);
  for (int round = 0; round < 60; ++round) {
    ContactsInteractionData table;
    Reference reference;
    // Just 40 different days are drawn, which makes equal dates frequent and so exercises the rule
    // that a tie changes nothing.
    auto anyDate = [&] { return DateTime(2023, 1, 1).addDays(static_cast<int>(random() % 40)); };
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int addresses = pick(60);
    for (int i = 0; i < addresses; ++i) {
      // Small ranges: repeated address ids and contacts, and now and then the placeholders.
      const int address = pick(10) == 0 ? kNoAddress : 2 + pick(40);
      const int contact = pick(8) == 0 ? kNoContact : 2 + pick(15);
      const DateTime added = anyDate(), stored = anyDate();
      const int storedType = pick(8);
      table.addAddress(address, contact, added, stored, storedType);
      reference.addAddress(address, contact, added, stored, storedType);
    }
    // Displacement describes the order before sorting, so it is taken first; in a sorted index no
    // entry has a larger id before it.
    const long long displacement = table.largestDisplacement();
    table.sortAddressIndex();
    reference.sort();
    EXPECT_EQ(displacement, reference.swappingPasses) << round;
    std::vector<std::pair<int, int>> sorted;
    for (const fastLookupAdressId_t& e : table.getAddressIndex()) sorted.emplace_back(e.addressId, e.contactIndex);
    EXPECT_EQ(sorted, reference.index) << "the stable order the exchange sort reaches, round " << round;

    for (int i = 0; i < 80; ++i) {
      // Addresses here run from 2 to 46 while the table holds 2 to 41, and contacts from 2 to 19
      // against 2 to 16, so some events meet ids that are not in the table.
      const int address = pick(10) == 0 ? kNoAddress : 2 + pick(45);
      const int other = pick(3) == 0 ? address : 2 + pick(45);
      const int contact = pick(8) == 0 ? kNoContact : 2 + pick(18);
      const DateTime date = anyDate();
      // The table is called through its add names and its apply names in turn; both are held to
      // the same reference rule and type code.
      switch (pick(7)) {
        case 0: table.addDrop(address, date); reference.registerAt(reference.findAddress(address), date, 2); break;
        case 1:
          table.applyInvoice(address, other, date);
          reference.registerAt(reference.findAddress(address), date, 3);
          if (other != address) reference.registerAt(reference.findAddress(other), date, 3);
          break;
        case 2: table.applyTransaction(address, date); reference.registerAt(reference.findAddress(address), date, 4); break;
        case 3: table.addSuppliedItem(address, date); reference.registerAt(reference.findAddress(address), date, 5); break;
        case 4:
          table.applyCreditTransaction(contact, date);
          reference.registerAt(reference.findContact(contact, false), date, 6);
          break;
        case 5: table.addAttachment(contact, date); reference.registerAt(reference.findContact(contact, false), date, 7); break;
        default: table.applyDrop(address, date); reference.registerAt(reference.findAddress(address), date, 2); break;
      }
    }

    ASSERT_EQ(table.getCount(), static_cast<int>(reference.records.size())) << round;
    ASSERT_EQ(table.getContactCount(), table.getCount());
    for (int i = 0; i < table.getCount(); ++i) {
      const Reference::Record& r = reference.records[static_cast<size_t>(i)];
      EXPECT_EQ(table.getContactId(i), r.contactId);
      EXPECT_EQ(table.getLastInteractionDate(i), r.last);
      EXPECT_EQ(table.getNewDate(i), r.last);
      EXPECT_EQ(table.getLastInteractionType(i), r.type);
      EXPECT_EQ(table.getNewType(i), r.type);
      EXPECT_EQ(table.getStoredInteractionDate(i), r.storedDate);
      EXPECT_EQ(table.getStoredDate(i), r.storedDate);
      EXPECT_EQ(table.getStoredInteractionType(i), r.storedType);
      EXPECT_EQ(table.getStoredType(i), r.storedType);
    }
    // The range takes in -1 and 0, the placeholder 1, the ids in use and those past the highest
    // one.
    for (int id = -1; id < 50; ++id) {
      EXPECT_EQ(table.findAddressIndex(id), reference.findAddress(id)) << id;
      EXPECT_EQ(table.findContactByAddress(id), reference.findAddress(id)) << id;
      for (bool fromEnd : {true, false}) {
        EXPECT_EQ(table.findContactIndex(id, fromEnd), reference.findContact(id, fromEnd)) << id;
        EXPECT_EQ(table.findContact(id, fromEnd), reference.findContact(id, fromEnd)) << id;
      }
    }
  }
  EXPECT_TRUE(boxes.empty());
}

// ---- The sort's overflow box ----

// An index of n entries in falling order: its last entry has n - 1 larger ids before it.
void fillFalling(ContactsInteractionData& table, int n) {
  // For n = 3 the ids are 13, 12, 11. Every row has a contact of its own, so record i belongs to
  // address 10 + n - i, which the lookups below rely on.
  for (int i = 0; i < n; ++i) table.addAddress(10 + n - i, 100000 + i, day(1), day(1), 0);
}

TEST_F(InteractionDataTest, TheSortShowsItsBoxOnceWhenAnEntryHasMoreThan500000LargerIdsBeforeIt) {
  fillFalling(data, 500002);
  EXPECT_EQ(data.largestDisplacement(), 500001);
  data.sortAddressIndex();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Overflow error");
  EXPECT_EQ(boxes.last().text, "Too many contacts, last interaction dates may be incorrect!");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The box is a warning and not a stop: after it every address must still be found at its own
  // record.
  for (int i = 0; i < 500002; ++i) ASSERT_EQ(data.findAddressIndex(10 + 500002 - i), i);
  // Address 12 is 10 + 500002 - 500000, so the drop must land on record 500000.
  data.addDrop(12, day(2));
  EXPECT_EQ(data.getLastInteractionType(500000), 2);
}

TEST_F(InteractionDataTest, TheSortShowsNoBoxWhenTheMostIs500000) {
  fillFalling(data, 500001);
  // And an entry further on with fewer larger ids before it.
  data.addAddress(250000, 99, day(1), day(1), 0);
  EXPECT_EQ(data.largestDisplacement(), 500000);
  data.sortAddressIndex();
  EXPECT_TRUE(boxes.empty());
  const std::vector<fastLookupAdressId_t>& index = data.getAddressIndex();
  EXPECT_TRUE(std::is_sorted(index.begin(), index.end(),
                             [](const auto& a, const auto& b) { return a.addressId < b.addressId; }));
  // At i = 250011 the id is the repeated 250000: the lookup must give the row added first, not the
  // later record 500001.
  for (int i = 0; i < 500001; ++i) ASSERT_EQ(data.findAddressIndex(10 + 500001 - i), i);
}

}  // namespace
