#pragma once
// The stored total outstanding of a contact, recomputed from its invoices, and its credit
// balance.
#include "values/currency.h"

// Stores in calc_TotalOutstanding the sum of OutstandingBalance of the invoices whose invoice
// address is one of the contact's addresses (customer addresses do not count). Does nothing for
// -1 and the "no contact" placeholder. Throws DatabaseError when the database is not open or a
// statement fails.
void updateTotalOutstanding(int contactId);

// The contact's credit balance: the sum of InAmount less the sum of OutAmount of its
// CreditTransactions, 0 when it has none. Throws DatabaseError when the read fails.
Currency calcCreditBalance(int contactId);

// Stores calcCreditBalance of the contact in its calc_CreditBalance, with two decimals.
void updateCreditBalance(int contactId);

// The contact's stored calc_TotalOutstanding; 0 when the contact is not found.
Currency readContactTotalOutstanding(int contactId);
