#pragma once
// The copies an item row keeps of facts that live elsewhere: the day it was collected, the
// delivery drop that takes it out with that drop's day, and its first and last sale with the
// numbers of every invoice that sold it. Whoever changes an item's drop links or invoice lines
// calls the matching update for the item; the exclusion lets a caller recompute the item as if
// one drop or invoice were already gone, before deleting it.
//
// A read that fails throws DatabaseError and writes nothing, so a caller's transaction rolls
// back instead of storing the empty values; the writes throw as RunExecQuery does.

// DateCollected from the item's collection drop other than excludeDropId (-1 for none),
// 1980-01-01 when there is none; written only when the day changes. Nothing for -1 or NoItemId.
void updateItemCollectedDate(int itemId, int excludeDropId);
// deliveryDropId and deliveryDropDate from the item's latest delivery drop by date other than
// excludeDropId (-1 for none); -1 and 1980-01-01 when there is none. Written only when the id
// or the day changes.
void updateItemDeliveryDrop(int itemId, int excludeDropId);
// The first and last sale (invoice, date, line total) and the invoice numbers of the item,
// leaving out the lines of excludeInvoiceId (-1 for none); NoInvoiceId, 1980-01-01, 0 and an
// empty list when no line is left. Nothing for -1 or NoItemId.
void updateItemSaleInfo(int itemId, int excludeInvoiceId);
