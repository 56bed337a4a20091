#include "items/itemstatus.h"

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/dataset.h"
#include "items/items.h"
#include "items/itemsdb.h"
#include "operators/operator.h"
#include "values/datetimetext.h"

namespace {

std::string canSellItemError;

// The column of one status, read with the status bound.
std::string statusQuery(const char* column) { return std::string("select ") + column + " from ItemStatus where ItemStatusId=?"; }

}  // namespace

bool canChangeItemStatus(int currentStatusId, int newStatusId) {
  if (itemsDb::readBoolean(statusQuery("discarded"), "discarded", {newStatusId}) &&
      !currentOperator.checkAllowDiscardItems(true))
    return false;
  if (remoteOptions.EnforceStatusSequencing) {
    const int currentValue = itemsDb::readInteger(statusQuery("SequenceValue"), "SequenceValue", 0, {currentStatusId});
    const int newValue = itemsDb::readInteger(statusQuery("SequenceValue"), "SequenceValue", 0, {newStatusId});
    if (newValue < currentValue && !currentOperator.checkAllowMoveUpStatusSequence(true)) return false;
  }
  if (currentStatusId != newStatusId) {
    const int level = itemsDb::readInteger(statusQuery("UserLevel"), "UserLevel", 0, {newStatusId});
    if (!currentOperator.checkUserLevel(level, true)) return false;
  }
  return true;
}

void writeItemStatusHistoryRow(DateTime entryDateTime, int itemId, int statusId) {
  if (DataModule_SQLServer == nullptr) return;
  DataModule_SQLServer->RunExecQuery(
      "insert into LOG_ItemStatusHistory(EntryDateTime,fkItemId,fkItemStatusId) values(?,?,?)",
      {db::Value(dateTimeToSqlText(entryDateTime)), db::Value(itemId), db::Value(statusId)});
}

void logItemStatusChange(int itemId, int statusId) {
  if (DataModule_SQLServer == nullptr || !remoteOptions.LogActivity) return;
  const std::string name = itemsDb::readText(statusQuery("ItemStatusName"), "ItemStatusName", {statusId});
  currentOperator.logActivity("Item " + std::to_string(getItemNumber(itemId)) + " status set to " + name);
}

void recordItemStatusChange(DateTime entryDateTime, int itemId, int statusId) {
  writeItemStatusHistoryRow(entryDateTime, itemId, statusId);
  logItemStatusChange(itemId, statusId);
}

void recordItemStatusChangeNow(int itemId, int statusId) { recordItemStatusChange(DateTime::now(), itemId, statusId); }

bool canSellItem(int itemId) {
  if (remoteOptions.SellSoldItems) return true;
  DataSet item;
  if (!itemsDb::select(item, "select * from items where ItemId=?", {itemId}) || item.eof()) {
    canSellItemError = "Item does not exist";
    return false;
  }
  const std::string number = std::to_string(item.fieldByName("ItemNumber").asInteger());
  const int statusId = item.fieldByName("fkItemStatusId").asInteger();
  if (statusId == remoteOptions.DefaultSoldItemStatusId) {
    canSellItemError = "Item " + number + " has already been sold";
    return false;
  }
  DataSet status;
  if (!itemsDb::select(status, statusQuery("discarded"), {statusId}) || status.eof()) {
    canSellItemError = "Item status does not exist";
    return false;
  }
  if (status.fieldByName("discarded").asBoolean()) {
    canSellItemError = "Item " + number + " has already been discarded";
    return false;
  }
  return true;
}

std::string getCanSellItemError() { return canSellItemError; }

bool isItemDiscarded(int itemId) {
  return itemsDb::readBoolean(
      "select discarded from ItemStatus where ItemStatusId in (select fkItemStatusId from items where ItemId=?)",
      "discarded", {itemId});
}
