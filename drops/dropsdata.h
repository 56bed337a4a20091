#pragma once
// Work on drops by id: the single-field lookups the script library offers, the stored totals of
// a drop (counts, weights and revenue of its item links), the drops of a set of items and the
// drop history log. Stateless; every call reads or writes the main database.
#include <string>
#include <vector>

#include "values/datetime.h"
#include "values/utilities.h"

// Lookups: the field of the drop, or -1, 1980-01-01 or empty text when there is no row.
int lookupDropAddressId(int dropId);
int lookupDropContactId(int dropId);  // the contact of the drop's address
DateTime lookupDropDate(int dropId);
int lookupDropVanId(int dropId);
std::string lookupDropVanName(int dropId);
int lookupDropTimeSlotId(int dropId);
std::string lookupDropTimeSlotName(int dropId);
std::string lookupDropInstructions(int dropId);

// Recomputes and stores the drop's revenue (last sale price of every linked item, whichever
// way it travels), collection and delivery counts and weights. An id that names no drop updates
// nothing. A failing statement throws DatabaseError.
void recalculateDropTotals(int dropId);
// The same for every drop the item is linked to, in link order.
void recalculateItemDropsTotals(int itemId);
// Empties dropIds, then adds each drop that carries one of the items, once. No items: no query.
void getDropIdsForItems(IntsList& dropIds, const IntsList& itemIds);
// Writes one history event of the drop, by the current operator (-1 when nobody is logged in);
// the database stamps the time.
void addDropHistory(int dropId, const std::string& eventType, const std::string& eventData);

// Puts recalculateDropTotals in the items' drop-totals hook (item save, deletion, duplicate).
void installDropTotalsHook();
