#pragma once
// The stored total outstanding of a contact, recomputed from its invoices.

// Stores in calc_TotalOutstanding the sum of OutstandingBalance of the invoices whose invoice
// address is one of the contact's addresses (customer addresses do not count). Does nothing for
// -1 and the "no contact" placeholder. Throws DatabaseError when the database is not open or a
// statement fails.
void updateTotalOutstanding(int contactId);
