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

std::string statusQuery(const char* column, int statusId) {
  return std::string("select ") + column + " from ItemStatus where ItemStatusId=" + std::to_string(statusId);
}

}  // namespace

bool canChangeItemStatus(int currentStatusId, int newStatusId) {
  if (itemsDb::readBoolean(statusQuery("discarded", newStatusId), "discarded") &&
      !currentOperator.checkAllowDiscardItems(true))
    return false;
  if (remoteOptions.EnforceStatusSequencing) {
    const int currentValue = itemsDb::readInteger(statusQuery("SequenceValue", currentStatusId), "SequenceValue", 0);
    const int newValue = itemsDb::readInteger(statusQuery("SequenceValue", newStatusId), "SequenceValue", 0);
    if (newValue < currentValue && !currentOperator.checkAllowMoveUpStatusSequence(true)) return false;
  }
  if (currentStatusId != newStatusId) {
    const int level = itemsDb::readInteger(statusQuery("UserLevel", newStatusId), "UserLevel", 0);
    if (!currentOperator.checkUserLevel(level, true)) return false;
  }
  return true;
}

void writeItemStatusHistoryRow(DateTime entryDateTime, int itemId, int statusId) {
  if (DataModule_SQLServer == nullptr) return;
  DataModule_SQLServer->RunExecQuery("insert into LOG_ItemStatusHistory(EntryDateTime,fkItemId,fkItemStatusId) values('" +
                                     dateTimeToSqlText(entryDateTime) + "'," + std::to_string(itemId) + "," +
                                     std::to_string(statusId) + ")");
}

void logItemStatusChange(int itemId, int statusId) {
  if (DataModule_SQLServer == nullptr || !remoteOptions.LogActivity) return;
  const std::string name = itemsDb::readText(statusQuery("ItemStatusName", statusId), "ItemStatusName");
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
  if (!itemsDb::select(item, "select * from items where ItemId=" + std::to_string(itemId)) || item.eof()) {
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
  if (!itemsDb::select(status, statusQuery("discarded", statusId)) || status.eof()) {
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
      "select discarded from ItemStatus where ItemStatusId in (select fkItemStatusId from items where ItemId=" +
          std::to_string(itemId) + ")",
      "discarded");
}
