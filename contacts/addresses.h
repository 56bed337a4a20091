#pragma once
// The order of a contact's addresses: SortOrder numbers them 1..n. An interrupted edit, or
// another program, can leave gaps, repeats or a wrong start; the contacts section puts them
// right at every log-in.
#include <vector>

// The contacts whose addresses are not numbered 1..n, as the database reports them.
std::vector<int> contactsWithInvalidAddressSortOrders();

// Gives the contact's addresses SortOrder 1..n in their present order (equal values in the
// order of their ids), one update per address that changes, all or nothing.
void renumberAddresses(int contactId);

// Renumbers the addresses of every contact the database reports.
void repairAddressOrders();
