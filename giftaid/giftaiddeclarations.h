#pragma once
// A Gift Aid donor's declaration date and the items it covers, and the number of the next claim
// batch. The declaration date of a contact is that of its earliest document described "Gift Aid
// Donor Declaration", 1980-01-01 when it has none; items the donor gave no more than a set number
// of days before it become Gift Aid items (status 1 to 2).
#include <string>

#include "values/datetime.h"

namespace giftaid {

// The highest claim batch number plus one; 1 while only the "(no claim)" placeholder (number 0)
// is there, or no batch at all. A read that fails throws DatabaseError: no number is guessed.
int getNextBatchNumber();
// The contact's stored declaration date; the zero date for NULL or an unknown contact. A value
// not after 1980-01-01 means the contact has no declaration.
DateTime getDeclarationDate(int contactId);
// Stores the date (day only) of the contact's earliest declaration document, 1980-01-01 when
// there is none.
void updateDeclarationDate(int contactId);
// Moves the contact's items from Gift Aid status 1 to 2 that were added on or after the day
// `days` before the declaration, kept in stock or sold (not discarded without a sale). A
// negative count changes nothing.
void markItemsBeforeDeclaration(int contactId, DateTime declarationDate, int days);
// markItemsBeforeDeclaration with the stored date and the organisation's day count, for a Gift
// Aid donor (donor type 3) with a declaration.
void applyDeclarationToPreviousItems(int contactId);

// Why the latest routine that could not read the database, or the latest post-sale letter,
// stopped. Never cleared: it holds the most recent failure.
std::string getLastError();
void setLastError(const std::string& text);

}  // namespace giftaid
