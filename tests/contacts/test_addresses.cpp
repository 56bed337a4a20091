// The operations of contacts/addresses: the order of a contact's addresses (the database's report
// of broken orders and their repair), the check before deleting an address, deleting and merging
// addresses with every reference repointed, and deleting contacts with their documents, against
// a real database and quenlow-server.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPlainTextEdit>

#include <string>
#include <utility>
#include <vector>

#include "attachments/attachmentsdata.h"
#include "attachments/attachmentsfixture.h"
#include "contacts/addresses.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/dataset.h"
#include "database/value.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "till/tillfixture.h"
#include "ui/messageslist.h"

namespace {

TEST(AddressOrders, ContactsWithBrokenAddressOrders) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  EXPECT_TRUE(contactsWithInvalidAddressSortOrders().empty()) << "the demo contacts are in order";
  TDataModule_SQLServer& m = db.module();
  // Contact 2 has addresses 2 and 3 (1, 2), contacts 3, 4 and 5 one address each.
  struct Case {
    const char* sql;
    bool broken;
  } cases[] = {
      {"update addresses set SortOrder=3 where AddressId=3", true},                   // a gap: 1, 3
      {"update addresses set SortOrder=1 where AddressId=3", true},                   // a repeat: 1, 1
      {"update addresses set SortOrder=SortOrder+1 where fkContactId=2", true},       // wrong start: 2, 3
      {"update addresses set SortOrder=3-SortOrder where fkContactId=2", false},      // 2, 1: still 1..n
  };
  for (const auto& c : cases) {
    // Puts contact 2 back in order before each case: address 2 gets 1 and address 3 gets 2.
    // Without it a case would start from the damage left by the one before.
    m.RunExecQuery("update addresses set SortOrder=AddressId-1 where fkContactId=2");
    m.RunExecQuery(c.sql);
    const std::vector<int> ids = contactsWithInvalidAddressSortOrders();
    // The whole list is compared, so naming another contact is as wrong as missing contact 2.
    EXPECT_EQ(ids, c.broken ? std::vector<int>{2} : std::vector<int>{}) << c.sql;
  }
  // A single address is broken too when its order is not 1. The ids are given as 5, 4 while the
  // result is expected as 4, 5, so the order comes from the function and not from the statement.
  m.RunExecQuery("update addresses set SortOrder=0 where fkContactId in (5, 4)");
  EXPECT_EQ(contactsWithInvalidAddressSortOrders(), (std::vector<int>{4, 5})) << "every one, in contact order";
}

// Reads the pairs by address id and not by SortOrder, so that the position in the list stays the
// same whatever renumbering does and two readings can be compared directly.
std::vector<std::pair<int, int>> addressOrders(TDataModule_SQLServer& m, int contactId) {
  DataSet ds;
  EXPECT_TRUE(m.RunSelectQuery(ds, "select AddressId, SortOrder from addresses where fkContactId=? order by AddressId",
                               db::Values{db::Value(contactId)}));
  std::vector<std::pair<int, int>> out;
  for (; !ds.eof(); ds.next())
    out.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
  return out;
}

TEST(AddressOrders, RenumberingKeepsThePresentOrder) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  TDataModule_SQLServer& m = db.module();
  // Contact 2 has addresses 2 and 3.
  struct Case {
    int first, second;                       // SortOrder of addresses 2 and 3 before
    std::vector<std::pair<int, int>> after;  // (AddressId, SortOrder)
  } cases[] = {
      {4, 4, {{2, 1}, {3, 2}}},  // a repeat: in the order of the ids
      {7, 3, {{2, 2}, {3, 1}}},  // a gap and a wrong start: address 3 stays first
      {1, 2, {{2, 1}, {3, 2}}},  // already in order: nothing changes
  };
  // The present SortOrder decides and the address id breaks a tie. With 7 and 3, address 3 has the
  // lower order and gets 1, and address 2 follows with 2. With 4 and 4, address 2 comes first by
  // its id.
  for (const auto& c : cases) {
    m.RunExecQuery("update addresses set SortOrder=? where AddressId=2", db::Values{db::Value(c.first)});
    m.RunExecQuery("update addresses set SortOrder=? where AddressId=3", db::Values{db::Value(c.second)});
    renumberAddresses(2);
    EXPECT_EQ(addressOrders(m, 2), c.after) << c.first << ", " << c.second;
  }
  // Every contact the database reports, and only those.
  m.RunExecQuery("update addresses set SortOrder=0 where fkContactId in (3, 5)");
  // Contact 4 is in order at this point, so its reading before the repair shows whether the repair
  // left it alone.
  const auto untouched = addressOrders(m, 4);
  repairAddressOrders();
  EXPECT_TRUE(contactsWithInvalidAddressSortOrders().empty());
  // Contacts 3 and 5 have one address each, so its order has to be 1 after the repair.
  EXPECT_EQ(addressOrders(m, 3).at(0).second, 1);
  EXPECT_EQ(addressOrders(m, 5).at(0).second, 1);
  EXPECT_EQ(addressOrders(m, 4), untouched);
}

}  // namespace

// ---- Deleting and merging, against the demo database and a real quenlow-server ----

namespace addressOperations {

using attachmentsTest::count;
using attachmentsTest::exec;
using attachmentsTest::number;

// Contact 900 (number 900) with addresses 901 to 905, each of its own use:
//   901  nothing refers to it
//   902  an item, two drops and a payment transaction
//   903  a system address nothing refers to
//   904  only payment transactions
//   905  only an invoice's customer address
// Contact 910 has its only address 911.
const char* const kContacts = R"SQL(
INSERT INTO contacts (ContactId, ContactNumber) VALUES (900, 900);
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (901, 900, 1, 'Able', 'Able, 1 First Street');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (902, 900, 2, 'Baker', 'Baker, 2 Second Street');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress, system) VALUES (903, 900, 3, 'Cole', 'Cole, 3 Third Street', 1);
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (904, 900, 4, 'Dunn', 'Dunn, 4 Fourth Street');
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (905, 900, 5, 'Eden', 'Eden, 5 Fifth Street');
INSERT INTO contacts (ContactId, ContactNumber) VALUES (910, 910);
INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname, calc_NameAndAddress) VALUES (911, 910, 1, 'Ford', 'Ford, 11 Only Lane');
INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId) VALUES (9001, 'Chest', 1, 1, 1, 902);
INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES ('2025-05-01', 2, 2, 902);
INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES ('2025-05-02', 2, 2, 902);
INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (9001, 1, 902);
INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (9002, 1, 904);
INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (9003, 1, 904);
INSERT INTO invoices (InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId) VALUES (9001, 1, 905, 1, 1);
)SQL";

// A column that holds an address id, with its table. The pairs are used to count references by
// table and condition.
struct Column {
  const char* table;
  const char* column;
};
// The position in this list is also the index in the vectors that references() returns. The Gift
// Aid column stands last on purpose: the deletion test compares the first five entries and leaves
// the sixth out. A new column must not simply be appended without changing that loop and the list
// of six zeros.
const Column kReferences[] = {{"items", "fkSupplierAddressId"},   {"drops", "fkDropAddressId"},
                              {"invoices", "fkInvoiceAddressId"}, {"invoices", "fkCustomerAddressId"},
                              {"transactions", "fkAddressId"},    {"GiftAidBatchedItems", "fkDonorAddressId"}};

class AddressOperations : public attachmentsTest::AttachmentsTest {
 protected:
  void SetUp() override {
    AttachmentsTest::SetUp();
    exec(kContacts);
    // Throws away the activity lines of the setup, so that the first call of activity() in a test
    // sees what the test itself caused.
    lines();
  }
  // How many rows of each referring column hold the address, in the order of kReferences.
  std::vector<int> references(int addressId) {
    // An invoice that names the address twice is counted once under each of its two columns, since
    // each column is counted separately.
    std::vector<int> out;
    for (const Column& c : kReferences)
      out.push_back(count(c.table, std::string(c.column) + "=" + std::to_string(addressId)));
    return out;
  }
  bool exists(int addressId) { return count("addresses", "AddressId=" + std::to_string(addressId)) == 1; }
  // The activity lines shown since the last look.
  std::vector<std::string> activity() {
    std::vector<std::string> out;
    // Reading the lines uses them up, so a second call returns what came after the first. Lines
    // that start with neither "Deleted " nor "Merged " are dropped.
    for (const std::string& line : lines())
      if (line.rfind("Deleted ", 0) == 0 || line.rfind("Merged ", 0) == 0) out.push_back(line);
    return out;
  }
  // Makes every referring column hold the address once more: an item, a drop, an invoice to it
  // as both addresses, a payment transaction and a Gift Aid claim row.
  void referToEverywhere(int addressId, int n) {
    // One call adds five rows but six references, because the invoice fills two columns. The
    // number n keeps the item, invoice and transaction numbers apart: 1 gives 9101 and 2 gives
    // 9102, clear of the 9001 to 9003 used in kContacts. A test that calls this twice has to pass
    // different values.
    const std::string id = std::to_string(addressId);
    const std::string k = std::to_string(9100 + n);
    exec("INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId) "
         "VALUES (" + k + ", 'Lamp', 1, 1, 1, " + id + ")");
    exec("INSERT INTO drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) VALUES ('2025-06-01', 2, 2, " + id + ")");
    exec("INSERT INTO invoices (InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId) VALUES (" + k + ", " + id + ", " + id + ", 1, 1)");
    exec("INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (" + k + ", 1, " + id + ")");
    exec("INSERT INTO GiftAidBatchedItems (fkBatchId, fkDonorAddressId, DonorName, ItemNumber) VALUES (1, " + id +
         ", 'Donor', " + k + ")");
  }

  testsupport::ModalDriver modals;
};

TEST_F(AddressOperations, WhetherAnAddressMayBeDeleted) {
  // The figures are the rows that kContacts gives address 902. Transactions are listed here, yet
  // they do not refuse a deletion by themselves, as the case of 904 shows.
  const std::string inUse =
      "The following address cannot be deleted because it is in use:\nBaker, 2 Second Street\n\nItems: 1\nDrops: "
      "2\nInvoices: 0\nTransactions: 1\n\nThese references will need to be user removed before this address can be "
      "deleted.";
  const std::string onlyAddress =
      "The following address cannot be deleted because it is the only address for this contact (contacts require at "
      "least 1 address):\nFord, 11 Only Lane";
  struct Case {
    const char* what;
    int addressId;
    bool checkOnlyAddress;
    std::string reason;  // empty: may be deleted
  } cases[] = {
      {"no row", 999999, true,
       "Address does not exist in the database, it may have already been removed by another user."},
      {"a system address", 903, false, "Address is marked as 'system'"},
      {"the only address, checked", 911, true, onlyAddress},
      {"the only address, not checked", 911, false, ""},
      {"an item, two drops and a transaction", 902, true, inUse},
      {"only transactions", 904, true, ""},
      {"only a customer address", 905, true, ""},
      {"nothing", 901, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text is set beforehand to something the function would not write. When the address may
    // be deleted, it must still be there, so the function writes a reason only when it refuses.
    std::string reason = "as it was";
    EXPECT_EQ(checkAddressCanBeDeleted(c.addressId, c.checkOnlyAddress, reason), c.reason.empty());
    EXPECT_EQ(reason, c.reason.empty() ? "as it was" : c.reason);
  }
}

TEST_F(AddressOperations, DeletingPointsEveryReferenceAtThePlaceholder) {
  referToEverywhere(901, 1);
  // The row of the Gift Aid claim is taken out again, because with it the deletion would be
  // refused and nothing repointed.
  exec("delete from GiftAidBatchedItems where fkDonorAddressId=901");
  const int placeholder = remoteOptions.NoAddressId;
  // Other rows may already hold the placeholder, so the test compares the growth and not the
  // totals.
  const std::vector<int> before = references(placeholder);
  // Address 901 has an item and a drop at this point and still goes. deleteAddress repoints such
  // rows and does not refuse them, as checkAddressCanBeDeleted does for 902, so a caller that
  // wants that refusal has to ask for it first.
  EXPECT_TRUE(deleteAddress(901));
  EXPECT_FALSE(exists(901));
  EXPECT_EQ(references(901), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  const std::vector<int> after = references(placeholder);
  // Five columns each gain one row. The sixth, of the Gift Aid claims, is left out because a donor
  // address is not replaced by the placeholder.
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(after[i], before[i] + 1) << kReferences[i].table << "." << kReferences[i].column;
  EXPECT_EQ(activity(), std::vector<std::string>{"Deleted address under contact number 900"});
  EXPECT_TRUE(boxes->empty());

  // Transactions alone do not refuse, and are repointed too; the other addresses keep their order.
  EXPECT_TRUE(deleteAddress(904));
  EXPECT_EQ(count("transactions", "TransNumber in (9002, 9003) and fkAddressId=" + std::to_string(placeholder)), 2);
  // With 901 and 904 gone the contact's orders have gaps, and 905 stays at 5. Deleting does not
  // renumber.
  EXPECT_EQ(number("select SortOrder from addresses where AddressId=905"), 5);
}

TEST_F(AddressOperations, AnAddressOfAGiftAidClaimIsNotDeleted) {
  referToEverywhere(901, 1);
  // The reading includes the claim itself and the five other references. All must stay, so the
  // claim is found before anything is repointed or the repointing is undone.
  const std::vector<int> before = references(901);
  EXPECT_FALSE(deleteAddress(901));
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Address");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_NE(boxes->last().text.find("because it is part of a Gift Aid claim:\nAble, 1 First Street"), std::string::npos)
      << boxes->last().text;
  EXPECT_TRUE(exists(901));
  EXPECT_EQ(references(901), before);
  EXPECT_TRUE(activity().empty());
}

TEST_F(AddressOperations, MergingBIntoALeavesNothingPointingAtB) {
  // With the rows from kContacts, address 902 now counts 2 items, 3 drops, 1 in each invoice
  // column, 2 transactions and 1 claim.
  referToEverywhere(902, 1);  // B, with its item, drops and transaction as well
  referToEverywhere(901, 2);  // A
  const std::vector<int> a = references(901);
  const std::vector<int> b = references(902);
  mergeAddressInto(901, 902);
  EXPECT_FALSE(exists(902));
  EXPECT_TRUE(exists(901));
  EXPECT_EQ(references(902), (std::vector<int>{0, 0, 0, 0, 0, 0}));
  std::vector<int> both;
  // The destination has one of each, so the sums are 3, 4, 2, 2, 3 and 2. The last one matters: a
  // claim refuses a deletion, but in a merge it moves to the destination with the rest.
  for (size_t i = 0; i < a.size(); ++i) both.push_back(a[i] + b[i]);
  EXPECT_EQ(references(901), both);
  EXPECT_EQ(activity(), std::vector<std::string>{"Merged address ID 902 into address ID 901"});
  EXPECT_EQ(number("select SortOrder from addresses where AddressId=904"), 4) << "the caller renumbers";
}

TEST_F(AddressOperations, MergesOfAnAddressIntoItselfOrAPlaceholderChangeNothing) {
  referToEverywhere(901, 1);
  const std::vector<int> before = references(901);
  const int placeholder = remoteOptions.NoAddressId;
  const std::vector<int> placeholderBefore = references(placeholder);
  // Each pair is destination first, then source, as in the call, while the trace prints it the
  // other way round as "source into destination". An id of -1 means no address. The function
  // returns nothing, so the rows and the activity lines are the evidence that it did nothing.
  for (const auto& [destination, source] : std::vector<std::pair<int, int>>{
           {901, 901}, {-1, 901}, {901, -1}, {placeholder, 901}, {901, placeholder}}) {
    SCOPED_TRACE(std::to_string(source) + " into " + std::to_string(destination));
    mergeAddressInto(destination, source);
    EXPECT_TRUE(exists(901));
    EXPECT_EQ(references(901), before);
    EXPECT_EQ(references(placeholder), placeholderBefore);
  }
  // The last pair names the placeholder as the source. It must survive, because references of
  // deleted addresses point at it.
  EXPECT_TRUE(exists(placeholder));
  EXPECT_TRUE(activity().empty());
}

TEST_F(AddressOperations, AStatementTheDatabaseRefusesLeavesEverythingAsItWas) {
  referToEverywhere(902, 1);
  // Without this, deleteAddress would refuse because of the claim and return false before it
  // reached the statement that is meant to fail.
  exec("delete from GiftAidBatchedItems where fkDonorAddressId=902");
  const std::vector<int> before = references(902);
  const std::vector<int> destination = references(901);
  struct Case {
    const char* table;
    const char* kind;
  } cases[] = {{"invoices", "UPDATE"}, {"transactions", "UPDATE"}, {"addresses", "DELETE"}};
  // Each case makes one kind of statement fail on one table: two of the repointing updates and the
  // deletion of the address itself. Whatever was already changed when the error comes has to be
  // taken back.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.table);
    // The refusal works through a trigger, which stays in the database until it is dropped. It is
    // dropped by name below, for example "test_refuse_invoices_UPDATE", so that it does not also
    // decide the next case.
    db->refuseStatements(c.table, c.kind);
    EXPECT_THROW(deleteAddress(902), DatabaseError);
    EXPECT_THROW(mergeAddressInto(901, 902), DatabaseError);
    db->dropTrigger(c.table, std::string("test_refuse_") + c.table + "_" + c.kind);
    EXPECT_TRUE(exists(902));
    EXPECT_EQ(references(902), before);
    EXPECT_EQ(references(901), destination);
    // A depth of 0 shows that the transaction was closed along with the exception. One left open
    // would swallow the statements of the next case.
    EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
    EXPECT_TRUE(activity().empty());
  }
  // A destination that is not there is refused by the database's keys.
  EXPECT_THROW(mergeAddressInto(999999, 902), DatabaseError);
  // The references still name 902, so the failed merge did not leave any of them moved or lost.
  EXPECT_EQ(references(902), before);
  EXPECT_TRUE(boxes->empty());
}

// ---- Deleting contacts ----

// The text of the messages list, its lines joined by "\n".
std::string messagesText(QDialog& d) {
  // The cast relies on the callers passing a dialog that was expected as "Form_MessagesList".
  return fromQ(static_cast<TForm_MessagesList&>(d).Memo_Messages->toPlainText());
}

class ContactDeletion : public AddressOperations {
 protected:
  // A document of the contact (item id -1, or an item's) with one file stored on the server and
  // in the cache; its id and the file's relative name.
  std::pair<int, std::string> addDocument(int contactId, const std::string& title, int itemId = -1) {
    // The document is created first because the folder and the file name are both derived from its
    // id. The title also serves as the content of the file, and an item id of -1 makes it a
    // document of the contact alone.
    const int document = createAttachment(title, itemId, contactId, false, DateTime::emptyDate());
    const std::string name = makeAttachmentFileName(document, ".jpg");
    const std::string relative = getAttachmentFolder(document) + name;
    store(relative, QByteArray::fromStdString(title));
    cache(relative, QByteArray::fromStdString(title));
    EXPECT_GT(createAttachmentFile(document, name, title, ""), 0);
    return {document, relative};
  }
  // Contact 920 with two addresses, one used by a payment transaction.
  void addContact920() {
    // The address with the lower id has the higher SortOrder, so going by id and going by order
    // are two different sequences here. The transaction refers to 921, the second in order.
    exec("INSERT INTO contacts (ContactId, ContactNumber) VALUES (920, 920)");
    exec("INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname) VALUES (921, 920, 2, 'Gale')");
    exec("INSERT INTO addresses (AddressId, fkContactId, SortOrder, surname) VALUES (922, 920, 1, 'Gale')");
    exec("INSERT INTO transactions (TransNumber, fkLocationId, fkAddressId) VALUES (9201, 1, 921)");
  }
  // What deleting contact 920 may change: its row, addresses, documents and their files.
  std::vector<int> contact920() {
    // Before a deletion with one document this is 1, 2, 1, 1. The last figure falls to 0 when the
    // transaction is repointed, although the transaction itself is still there.
    return {count("contacts", "ContactId=920"), count("addresses", "fkContactId=920"),
            count("attachments", "ContactId=920"), count("transactions", "TransNumber=9201 and fkAddressId=921")};
  }
};

TEST_F(ContactDeletion, TheContactGoesWithItsAddressesAndItsThreeDocuments) {
  addContact920();
  const char* const titles[] = {"Letter", "Declaration", "Photo"};
  std::vector<std::pair<int, std::string>> documents;
  for (const char* title : titles) documents.push_back(addDocument(920, title));
  // Drops the lines written while the documents were made, so that the expected list can be
  // compared whole.
  lines();
  EXPECT_TRUE(deleteContact(920, true));
  EXPECT_EQ(contact920(), (std::vector<int>{0, 0, 0, 0}));
  // The payment outlives the contact: its transaction now points at the placeholder.
  EXPECT_EQ(count("transactions", "TransNumber=9201 and fkAddressId=" + std::to_string(remoteOptions.NoAddressId)), 1);
  for (const auto& [document, relative] : documents) {
    EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + std::to_string(document)), 0);
    EXPECT_FALSE(QFileInfo::exists(stored(relative))) << relative;
    EXPECT_FALSE(QFileInfo::exists(cached(relative))) << relative;
  }
  // Each document deleted once, the addresses in their order, then the contact.
  std::vector<std::string> expected = {"Deleted address under contact number 920",
                                       "Deleted address under contact number 920"};
  // Each document logs its file before itself, and the documents follow in the order in which they
  // were created.
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string id = std::to_string(documents[i].first);
    expected.push_back("Deleted file under doc ID " + id + " (" + titles[i] + ")");
    expected.push_back("Deleted document ID " + id);
  }
  expected.push_back("Deleted contact number 920");
  EXPECT_EQ(activity(), expected);
  // The call was interactive, yet a deletion that succeeds shows neither a message nor a list.
  EXPECT_TRUE(boxes->empty());
  EXPECT_TRUE(modals.shown().empty());
}

TEST_F(ContactDeletion, ARefusedAddressChangesNothing) {
  referToEverywhere(901, 1);
  // Removes what would count as use, leaving 901 with a transaction and the Gift Aid claim. The
  // claim is then the reason for its refusal. One delete is enough for the invoice, because the
  // same row holds the address in both columns.
  exec("delete from items where fkSupplierAddressId=901");
  exec("delete from drops where fkDropAddressId=901");
  exec("delete from invoices where fkInvoiceAddressId=901");
  const auto document = addDocument(900, "Letter");
  // Run after both attempts. Addresses 904 and 905 could go by themselves, but the count must stay
  // at 5: one refused address stops the whole deletion before any document or address is touched
  // for good.
  auto unchanged = [&] {
    EXPECT_EQ(count("contacts", "ContactId=900"), 1);
    EXPECT_EQ(count("addresses", "fkContactId=900"), 5);
    EXPECT_EQ(count("attachments", "AttachmentId=" + std::to_string(document.first)), 1);
    EXPECT_TRUE(QFileInfo::exists(stored(document.second)));
    EXPECT_TRUE(activity().empty());
  };
  // Silent without interactive.
  EXPECT_FALSE(deleteContact(900, false));
  unchanged();
  EXPECT_TRUE(modals.shown().empty());

  std::string text;
  // The text is copied out through the reference, since the dialog no longer exists when the
  // checks below run.
  modals.expect("Form_MessagesList", [&](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "One or more addresses cannot be deleted.");
    text = messagesText(d);
  });
  EXPECT_FALSE(deleteContact(900, true));
  unchanged();
  EXPECT_EQ(modals.pending(), 0u);
  // In address order: 901's Gift Aid claim, 902 in use, 903 a system address.
  const size_t claim = text.find("because it is part of a Gift Aid claim:\nAble, 1 First Street");
  const size_t inUse = text.find("because it is in use:\nBaker, 2 Second Street");
  const size_t system = text.find("Address is marked as 'system'");
  EXPECT_NE(claim, std::string::npos) << text;
  EXPECT_NE(inUse, std::string::npos) << text;
  EXPECT_NE(system, std::string::npos) << text;
  EXPECT_LT(claim, inUse);
  EXPECT_LT(inUse, system);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(ContactDeletion, AContactWithCreditTransactionsKeepsEverything) {
  addContact920();
  // This row keeps the contact itself from being deleted, although its addresses and its document
  // could go. The failure therefore comes late, and what went before it has to be undone.
  exec("INSERT INTO CreditTransactions (fkContactId, InAmount) VALUES (920, 5)");
  const auto document = addDocument(920, "Letter");
  const std::vector<int> before = contact920();
  auto unchanged = [&] {
    EXPECT_EQ(contact920(), before);
    EXPECT_EQ(count("AttachmentFiles", "fkAttachmentId=" + std::to_string(document.first)), 1);
    EXPECT_TRUE(QFileInfo::exists(stored(document.second)));
    EXPECT_TRUE(QFileInfo::exists(cached(document.second)));
    EXPECT_TRUE(activity().empty());
    EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
  };
  // Empties the lines first, because the activity check runs inside unchanged() and would also see
  // those of the preparation.
  lines();
  EXPECT_FALSE(deleteContact(920, false));
  unchanged();
  EXPECT_TRUE(modals.shown().empty());

  // The expectation has to be in place before the interactive call. In the silent call before it,
  // the same failure must show no dialog at all.
  tillTest::expectEposMessage(
      modals, "Cannot Delete Contact Record",
      "Unable to delete contact from database, the record may be in use by another user.  Check that the record is "
      "not in use and try to delete this contact again.");
  EXPECT_FALSE(deleteContact(920, true));
  EXPECT_EQ(modals.pending(), 0u);
  unchanged();

  // A document of one of its items names the contact too: the document that could not go is
  // listed, then the refusal.
  exec("delete from CreditTransactions where fkContactId=920");
  // The credit transaction is gone, so from here on the document that cannot be deleted is what
  // holds the contact. Which item the receipt belongs to does not matter, so the lowest id is
  // taken.
  const int itemId = number("select min(ItemId) from items");
  const auto itemDocument = addDocument(920, "Receipt", itemId);
  const auto deletable = addDocument(920, "Notes");  // goes, then comes back with the rollback
  // The condition looks at the row being deleted, so the refusal applies to the "Letter" alone.
  // The receipt and the notes can be deleted, which makes the outcome a mixed one.
  db->refuseStatementsWhen("attachments", "DELETE", "OLD.\"AttachmentId\" = " + std::to_string(document.first));
  std::string listed;
  modals.expect("Form_MessagesList", [&](QDialog& d) {
    // The contact row refused, so the documents that did go came back: the list says so.
    EXPECT_EQ(fromQ(d.windowTitle()), "Nothing was deleted: the contact, its addresses and its attachments are all kept.");
    listed = messagesText(d);
  });
  // Two dialogs come up in one call, first the list and then the refusal, and they are expected in
  // that sequence.
  modals.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Cannot Delete Contact Record");
    d.accept();
  });
  lines();
  EXPECT_FALSE(deleteContact(920, true));
  EXPECT_EQ(modals.pending(), 0u);
  // The list names the document that could not be deleted by its id, so the user can find out what
  // held the contact back.
  EXPECT_NE(listed.find("document ID " + std::to_string(document.first)), std::string::npos) << listed;
  EXPECT_EQ(count("attachments", "AttachmentId=" + std::to_string(itemDocument.first)), 1);
  EXPECT_TRUE(QFileInfo::exists(stored(itemDocument.second)));
  EXPECT_EQ(count("attachments", "AttachmentId=" + std::to_string(deletable.first)), 1);
  // A rollback brings back rows but not files. The stored file still being there shows that files
  // are not removed while the deletion can still fail.
  EXPECT_TRUE(QFileInfo::exists(stored(deletable.second)));
  // Index 0 is the contact's row and index 1 its two addresses, which came back with the same
  // rollback.
  EXPECT_EQ(contact920()[0], 1);
  EXPECT_EQ(contact920()[1], 2);
  // Documents were deleted and restored in between, yet no "Deleted" line may remain, since the
  // activity would otherwise report something that did not last.
  EXPECT_TRUE(activity().empty());
}

}  // namespace addressOperations
