#pragma once
// The two stored money columns of a contact, recomputed from other tables by one rule:
// calc_TotalOutstanding from its invoices and calc_CreditBalance from its credit account; and the
// administrator's clean-up of every contact's and address's texts.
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

// The contact's stored calc_TotalOutstanding; 0 when the contact is not found. Throws
// DatabaseError when the read fails.
Currency readContactTotalOutstanding(int contactId);

// The administration panel's "Clean up Contacts": every contact that is not a system row gets
// phone, mobile and email trimmed of characters of code 32 or less at both ends and its credit
// balance stored again; every address that is not a system row gets title, first name, surname,
// company name and address trimmed and calc_FullName and calc_NameAndAddress composed again from
// the trimmed parts (the post code is used trimmed but stored as it was). A progress window
// shows each of the two passes. One write transaction for the whole run: a statement the
// database refuses raises DatabaseError and leaves every row as it was.
void cleanUpContacts();
