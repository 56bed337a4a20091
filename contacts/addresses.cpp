/*
 * Deletes and merges addresses, deletes whole contacts and renumbers the addresses that remain.
 * Deletion and merging share one table of references and one repointing helper, and differ in the
 * target: the placeholder address or the surviving one. Contact deletion reads and checks every
 * address before its first write, then reuses the row deletion behind deleteAddress, which relies
 * on the caller's open transaction. Each TransactionGuard has to be committed explicitly; leaving
 * its scope earlier undoes the writes. Activity lines are queued through runAfterCommit, so a
 * rollback logs nothing.
 */
#include "contacts/addresses.h"

#include <QApplication>

#include <optional>
#include <utility>

#include "attachments/attachmentsdata.h"
#include "contacts/contactsdata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/dataset.h"
#include "database/value.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "ui/eposwidgets.h"
#include "ui/messageslist.h"
#include "values/sqlbuilders.h"

namespace {

// One column that can hold an address id. A statement cannot take table or column names as
// parameters, so the helpers below paste these texts straight into the SQL; entries must be
// literal names from the code.
struct Reference {
  const char* table;
  const char* column;
};

// The references that deleting and merging repoint, always in this order.
constexpr Reference addressReferences[] = {
    {"items", "fkSupplierAddressId"}, {"drops", "fkDropAddressId"},        {"invoices", "fkInvoiceAddressId"},
    {"invoices", "fkCustomerAddressId"}, {"transactions", "fkAddressId"},
};
// The donor address of a claimed Gift Aid item: merging repoints it, deleting refuses it.
constexpr Reference claimReference = {"GiftAidBatchedItems", "fkDonorAddressId"};

const char* const cannotDeleteAddressCaption = "Cannot Delete Address";

// True for ids that stand for no real address. Deletions leave their references on NoAddressId, so
// merging it into another address would hand all of those rows to one contact's address and remove
// the row that later deletions point at.
bool isPlaceholderAddress(int addressId) { return addressId == -1 || addressId == remoteOptions.NoAddressId; }

// For the first table entry the statement reads "select count(*) from items where
// fkSupplierAddressId=?"; only the id is bound. A query that yields no value counts as 0.
int countReferences(const Reference& ref, int addressId) {
  const std::string sql = std::string("select count(*) from ") + ref.table + " where " + ref.column + "=?";
  return static_cast<int>(mainDatabase().selectInteger(sql, {db::Value(addressId)}).value_or(0));
}

// The parameters follow the question marks: the new id for the set clause first, then the old id
// for the where clause. Swapped, they would move the references the wrong way.
void repoint(const Reference& ref, int fromAddressId, int toAddressId) {
  const std::string sql = std::string("update ") + ref.table + " set " + ref.column + "=? where " + ref.column + "=?";
  mainDatabase().RunExecQuery(sql, {db::Value(toAddressId), db::Value(fromAddressId)});
}

std::string nameAndAddressOf(int addressId) {
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "select calc_NameAndAddress from addresses where AddressId=?",
                                {db::Value(addressId)}))
    return "";
  return ds.field(0).asString();
}

// The refusal of an address that a Gift Aid claim names as its donor address; nothing when none
// does.
std::optional<std::string> giftAidClaimRefusal(int addressId) {
  if (countReferences(claimReference, addressId) == 0) return std::nullopt;
  return "The following address cannot be deleted because it is part of a Gift Aid claim:\n" +
         nameAndAddressOf(addressId) +
         "\n\nA claim keeps the donor address it was made with.  Merge this address into another address of the "
         "contact instead.";
}

// The number of the contact owning the address; -1 when either is missing.
int ownerContactNumber(int addressId) {
  return static_cast<int>(
      mainDatabase()
          .selectInteger("select contacts.ContactNumber from addresses inner join contacts on "
                         "contacts.ContactId=addresses.fkContactId where addresses.AddressId=?",
                         {db::Value(addressId)})
          .value_or(-1));
}

// Inside the caller's transaction: the five references to the placeholder, the row deleted, and
// the activity line once the transaction has committed.
void deleteAddressRows(int addressId, int contactNumber) {
  // The references move first, so none of the five still names the row when it is deleted. The
  // delete's row count shows whether an address was really removed; at 0 no activity line is
  // queued.
  TDataModule_SQLServer& database = mainDatabase();
  for (const Reference& ref : addressReferences) repoint(ref, addressId, remoteOptions.NoAddressId);
  if (database.RunExecQuery("delete from addresses where AddressId=?", {db::Value(addressId)}) == 0) return;
  const std::string activity = "Deleted address under contact number " + std::to_string(contactNumber);
  database.runAfterCommit([activity] { currentOperator.logActivity(activity); });
}

const char* const cannotDeleteContactText =
    "Unable to delete contact from database, the record may be in use by another user.  Check that the record is "
    "not in use and try to delete this contact again.";

}  // namespace

// ---- Deleting and merging ----

bool checkAddressCanBeDeleted(int addressId, bool checkOnlyAddress, std::string& reason) {
  TDataModule_SQLServer& database = mainDatabase();
  DataSet ds;
  if (!database.selectRow(ds, "select calc_NameAndAddress, fkContactId, system from addresses where AddressId=?",
                          {db::Value(addressId)})) {
    reason = "Address does not exist in the database, it may have already been removed by another user.";
    return false;
  }
  const std::string nameAndAddress = ds.fieldByName("calc_NameAndAddress").asString();
  const int contactId = ds.fieldByName("fkContactId").asInteger();
  if (ds.fieldByName("system").asBoolean()) {
    reason = "Address is marked as 'system'";
    return false;
  }
  // The row's values were copied into locals above, so the dataset can be closed before the
  // counting queries run.
  ds.close();
  // The count includes the address itself: a lone address gives 1 and is refused, two give 2 and
  // pass. A missing count reads as 0 and is refused as well.
  if (checkOnlyAddress &&
      database.selectInteger("select count(*) from addresses where fkContactId=?", {db::Value(contactId)}).value_or(0) < 2) {
    reason =
        "The following address cannot be deleted because it is the only address for this contact (contacts require "
        "at least 1 address):\n" +
        nameAndAddress;
    return false;
  }
  // The indexes rely on the order of addressReferences: 0 items, 1 drops, 2 invoices by
  // fkInvoiceAddressId, 4 transactions. Index 3, the customer address of invoices, is left out.
  // Reordering the array would put counts under the wrong labels.
  const int items = countReferences(addressReferences[0], addressId);
  const int drops = countReferences(addressReferences[1], addressId);
  const int invoices = countReferences(addressReferences[2], addressId);
  const int transactions = countReferences(addressReferences[4], addressId);
  // Transactions are counted for the message only. With 0 items, 0 drops, 0 invoices and 5
  // transactions the address may go; with 1 item it is refused and the text shows both figures.
  if (items + drops + invoices == 0) return true;
  reason = "The following address cannot be deleted because it is in use:\n" + nameAndAddress + "\n\nItems: " +
           std::to_string(items) + "\nDrops: " + std::to_string(drops) + "\nInvoices: " + std::to_string(invoices) +
           "\nTransactions: " + std::to_string(transactions) +
           "\n\nThese references will need to be user removed before this address can be deleted.";
  return false;
}

bool deleteAddress(int addressId) {
  if (const auto refusal = giftAidClaimRefusal(addressId)) {
    showMessageBox(cannotDeleteAddressCaption, *refusal, MsgIcon::Error);
    return false;
  }
  TDataModule_SQLServer& database = mainDatabase();
  // Read before the deletion, because the query joins through the address row; afterwards it would
  // find nothing and the activity line would name contact number -1.
  const int contactNumber = ownerContactNumber(addressId);
  TransactionGuard transaction(database);
  deleteAddressRows(addressId, contactNumber);
  transaction.commit();
  return true;
}

void mergeAddressInto(int destinationAddressId, int sourceAddressId) {
  if (destinationAddressId == sourceAddressId || isPlaceholderAddress(destinationAddressId) ||
      isPlaceholderAddress(sourceAddressId))
    return;
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard transaction(database);
  for (const Reference& ref : addressReferences) repoint(ref, sourceAddressId, destinationAddressId);
  repoint(claimReference, sourceAddressId, destinationAddressId);
  database.RunExecQuery("delete from addresses where AddressId=?", {db::Value(sourceAddressId)});
  // The text is built now and captured by value, because the line may be written long after this
  // function returns, when a caller holds the outer transaction.
  const std::string activity = "Merged address ID " + std::to_string(sourceAddressId) + " into address ID " +
                               std::to_string(destinationAddressId);
  database.runAfterCommit([activity] { currentOperator.logActivity(activity); });
  transaction.commit();
}

bool deleteContact(int contactId, bool interactive) {
  QWidget* owner = QApplication::activeWindow();
  // Returns false in both modes, so a caller can report and leave in one statement.
  auto refuse = [interactive] {
    if (interactive) showEposMessage(cannotDeleteContactText, "Cannot Delete Contact Record", MB_ICONERROR);
    return false;
  };

  int contactNumber = -1;
  std::vector<int> addressIds;
  // This phase only reads. A database error here ends in the general refusal before anything has
  // been written.
  try {
    TDataModule_SQLServer& database = mainDatabase();
    contactNumber = readContactNumber(contactId);
    addressIds = database.selectIds("select AddressId from addresses where fkContactId=? order by SortOrder, AddressId",
                                    {db::Value(contactId)});
    // The list serves as the collector even when nothing may be shown: its message count decides
    // the outcome, and only an interactive call displays it.
    TForm_MessagesList refusals(owner);
    refusals.reset("One or more addresses cannot be deleted.");
    for (const int addressId : addressIds) {
      std::string reason;
      // The only-address test is switched off because all the contact's addresses go together;
      // with it on, a contact with one address could not be deleted. The claim test runs only for
      // an address that passed, so each address adds at most one message.
      if (!checkAddressCanBeDeleted(addressId, false, reason))
        refusals.addMessage(reason);
      else if (const auto claim = giftAidClaimRefusal(addressId))
        refusals.addMessage(*claim);
    }
    if (refusals.getMessageCount() > 0) {
      if (interactive) showModal(refusals);
      return false;
    }
  } catch (const DatabaseError&) {
    return refuse();
  }

  // One transaction: the addresses, the contact's own documents and the contact row go together
  // or not at all. What could not be deleted is shown once it has ended.
  std::vector<std::string> documentFailures;
  bool deleted = false;
  try {
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);
    for (const int addressId : addressIds) deleteAddressRows(addressId, contactNumber);
    const std::vector<int> documentIds = database.selectIds(
        "select AttachmentId from attachments where ContactId=? and ItemId=-1 order by AttachmentId",
        {db::Value(contactId)});
    // A document that fails is noted and the loop goes on, so one pass names every failure.
    // Whether the contact can still go is left to the procedure below.
    for (const int documentId : documentIds) {
      try {
        if (!deleteAttachment(documentId)) documentFailures.push_back(getAttachmentsError());
      } catch (const DatabaseError& e) {
        // Its own savepoint has been rolled back; the contact row that it still names refuses below.
        documentFailures.push_back("Unable to remove document ID " + std::to_string(documentId) + ": " + e.what());
      }
    }
    StoredProc remove;
    remove.setProcedure("sp_contacts_deleteContact");
    remove.addInteger("contactId", contactId);
    // Zero affected rows means that no contact was deleted. The guard then leaves its scope
    // uncommitted, which brings back the addresses removed above.
    if (database.RunExecQuery(remove.getText()) > 0) {
      const std::string activity = "Deleted contact number " + std::to_string(contactNumber);
      database.runAfterCommit([activity] { currentOperator.logActivity(activity); });
      transaction.commit();
      // Set only after the commit has returned, so an error raised by the commit still reports a
      // failure.
      deleted = true;
    }
  } catch (const DatabaseError&) {
    deleted = false;  // rolled back: nothing of the contact was deleted
  }
  if (interactive && !documentFailures.empty()) {
    TForm_MessagesList documents(owner);
    // Rolled back, the documents that did go came back with the addresses and the contact.
    documents.reset(deleted ? "One or more attachments were not deleted."
                            : "Nothing was deleted: the contact, its addresses and its attachments are all kept.");
    for (const std::string& failure : documentFailures) documents.addMessage(failure);
    showModal(documents);
  }
  if (!deleted) return refuse();
  return true;
}

// ---- Order ----

std::vector<int> contactsWithInvalidAddressSortOrders() {
  std::vector<int> ids;
  DataSet ds;
  // With no data module, or when the query fails, the list is empty and the caller has nothing to
  // repair.
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_contacts_getContactsWithInvalidAddressSortOrders"))
    return ids;
  for (; !ds.eof(); ds.next()) ids.push_back(ds.fieldByName("fkContactId").asInteger());
  return ids;
}

void renumberAddresses(int contactId) {
  if (!DataModule_SQLServer) return;
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select AddressId, SortOrder from addresses where fkContactId=? order by SortOrder, AddressId",
          db::Values{db::Value(contactId)}))
    return;
  // All rows are copied out and the dataset closed before the updates, so the numbering works from
  // a fixed list in the order read.
  std::vector<std::pair<int, int>> rows;
  for (; !ds.eof(); ds.next())
    rows.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
  ds.close();
  TransactionGuard transaction(*DataModule_SQLServer);
  int order = 0;
  // Stored orders 0, 1, 3 become 1, 2, 3: the first two rows are updated and the third, already
  // right, is skipped. Repeats such as 1, 1, 2 become 1, 2, 3 the same way.
  for (const auto& [addressId, sortOrder] : rows) {
    ++order;
    if (sortOrder == order) continue;
    DataModule_SQLServer->RunExecQuery("update addresses set SortOrder=? where AddressId=?",
                                       db::Values{db::Value(order), db::Value(addressId)});
  }
  transaction.commit();
}

// Each contact is renumbered in a transaction of its own, and the ids are gathered in full before
// the first update.
void repairAddressOrders() {
  for (int contactId : contactsWithInvalidAddressSortOrders()) renumberAddresses(contactId);
}
