#pragma once
// Deleting and merging addresses, deleting contacts, and the order of a contact's addresses.
//
// An address is referred to by items (fkSupplierAddressId), drops (fkDropAddressId), invoices
// (fkInvoiceAddressId, fkCustomerAddressId), payment transactions (fkAddressId) and the frozen
// rows of Gift Aid claims (GiftAidBatchedItems.fkDonorAddressId). Deleting an address points the
// first five at the "no address" placeholder; merging points all six at the address that stays.
// Each operation runs in one write transaction (a savepoint inside the caller's): a statement the
// database refuses undoes all of it. Activity lines, and the stored copies of deleted documents,
// go only once the outermost transaction has committed. No box is shown while it is open.
//
// SortOrder numbers a contact's addresses 1..n. An interrupted edit, or another program, can
// leave gaps, repeats or a wrong start; the contacts section puts them right at every log-in.
#include <string>
#include <vector>

// ---- Deleting and merging ----

// True when the address may be deleted. False with the reason in `reason` (left as it was on
// success) for, in this order: an address that is not there, a system address, with
// checkOnlyAddress the only address of its contact, and an address that items, drops or invoices
// (by fkInvoiceAddressId) still use; the last text counts items, drops, invoices and
// transactions. Transactions and customer addresses alone do not refuse a deletion. A read that
// fails raises DatabaseError.
bool checkAddressCanBeDeleted(int addressId, bool checkOnlyAddress, std::string& reason);

// Points the five references of the address at NoAddressId, deletes it and writes "Deleted
// address under contact number N"; true. It does not run checkAddressCanBeDeleted: callers do.
// An address that a Gift Aid claim names as its donor address is refused (the claim keeps its
// evidence whole): a box "Cannot Delete Address" says so and false is returned, with nothing
// changed. A statement the database refuses raises DatabaseError, with nothing changed.
bool deleteAddress(int addressId);

// Points every reference of the source at the destination (the address that stays), deletes the
// source and writes "Merged address ID <source> into address ID <destination>". Does nothing when
// the two are one address or either is -1 or NoAddressId. The remaining addresses keep their
// SortOrder; the caller renumbers. A statement the database refuses (a destination that is not
// there, say) raises DatabaseError, with nothing changed.
void mergeAddressInto(int destinationAddressId, int sourceAddressId);

// Deletes the contact with its addresses and its own documents (item id -1) in one transaction;
// true when the contact row is gone. Refused, with nothing changed, when an address fails
// checkAddressCanBeDeleted (without the only-address check) or belongs to a Gift Aid claim; when
// the database refuses the deletion (credit transactions or documents of its items still name
// the contact); or when the contact is not there. With `interactive` the refusals are listed in
// the messages list, documents that could not be deleted are named there too, and a refused
// deletion is reported in "Cannot Delete Contact Record"; without, nothing is shown. Documents of
// the contact's items and its credit transactions are not touched.
bool deleteContact(int contactId, bool interactive);

// ---- Order ----

// The contacts whose addresses are not numbered 1..n, as the database reports them.
std::vector<int> contactsWithInvalidAddressSortOrders();

// Gives the contact's addresses SortOrder 1..n in their present order (equal values in the
// order of their ids), one update per address that changes, all or nothing.
void renumberAddresses(int contactId);

// Renumbers the addresses of every contact the database reports.
void repairAddressOrders();
