#pragma once
// The rules of who may move an item from one status to another, the status history (one row
// per change) and the test whether an item may be sold. Callers write items.fkItemStatusId
// themselves and then record the change here.
#include <string>

#include "values/datetime.h"

// Tests in order, the first failing one refusing: a discarded target needs the discard right
// (even when it is the current status); with status sequencing on, a target of lower sequence
// value needs the move-up right; a target other than the current status needs its user level.
// Each right is asked interactively, with the one-action override. A status without a row reads
// as not discarded, sequence 0 and user level 0.
bool canChangeItemStatus(int currentStatusId, int newStatusId);

// Writes one history row (a refused insert throws DatabaseError); with LogActivity on, logs
// "Item N status set to NAME" (with it off nothing at all is logged).
void recordItemStatusChange(DateTime entryDateTime, int itemId, int statusId);
void recordItemStatusChangeNow(int itemId, int statusId);
// The two halves of recordItemStatusChange, for a writer that logs only after its commit.
void writeItemStatusHistoryRow(DateTime entryDateTime, int itemId, int statusId);
void logItemStatusChange(int itemId, int statusId);

// True when the item may be sold; a refusal leaves its reason for getCanSellItemError. With
// SellSoldItems on, true at once and the reason kept as it was.
bool canSellItem(int itemId);
std::string getCanSellItemError();

// The discarded flag of the item's current status; false when there is no such item.
bool isItemDiscarded(int itemId);
