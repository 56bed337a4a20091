/*
 * Counts items against the statuses that count as stock and tells whether an item type has run
 * low. load fills the entries from a stored procedure; isStockItem finds an item's status among
 * them, raises that entry's count and applies the delivery rule; hasLowStock runs this over the
 * items of one type after another. The queries go through selectForStock, which turns a failure
 * into false. The entries must be loaded first: without them no status is found and no item counts
 * as stock.
 */
#include "items/stockstatusinfo.h"

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "platform/outputsink.h"
#include "values/sqlbuilders.h"

namespace {

// A static inside the function exists from the first call on, whatever the order in which the
// program's globals are initialised.
std::function<DateTime()>& todaySource() {
  static std::function<DateTime()> source;
  return source;
}

// A read that failed: one line to the output window and no box (the minute timer reads too).
void readFailed(const std::string& sql, const std::string& reason) {
  writeOutputColoured("Stock levels: " + sql + " failed: " + reason, clRed);
}

// A closed database gives false without an output line; only a query that was tried and failed
// writes one.
bool selectForStock(DataSet& ds, const std::string& sql) {
  if (!mainDatabaseIsOpen()) return false;
  if (DataModule_SQLServer->RunSelectQuery(ds, sql)) return true;
  readFailed(sql, oneLineError(DataModule_SQLServer->getLastError()));
  return false;
}

}  // namespace

DateTime stockCountToday() {
  const std::function<DateTime()>& source = todaySource();
  return source ? source() : DateTime::now();
}

void setTodayForStockCount(std::function<DateTime()> today) { todaySource() = std::move(today); }

bool StockStatusInfo::load() {
  entries_.clear();
  const char* const sql = "EXEC sp_stocklevels_selectCountAsStockStatuses";
  DataSet ds;
  if (!selectForStock(ds, sql)) return false;
  try {
    const Field id = ds.fieldByName("ItemStatusId");
    const Field name = ds.fieldByName("ItemStatusName");
    const Field available = ds.fieldByName("AvailableStock");
    const Field afterDelivery = ds.fieldByName("NotStockAfterDelivery");
    for (; !ds.eof(); ds.next())
      entries_.push_back({id.asInteger(), name.asString(), 0, available.asBoolean(), afterDelivery.asBoolean()});
  } catch (const DatabaseError& e) {
    // Rows read before the error are dropped as well, so a false result never leaves half a list
    // behind.
    entries_.clear();
    readFailed(sql, e.what());
    return false;
  }
  return true;
}

std::string StockStatusInfo::getStatusIdsText() const {
  std::string text;
  for (const stockStatusEntry_t& entry : entries_) text += std::to_string(entry.ItemStatusId) + ",";
  // Removes the comma after the last id; pop_back on an empty string is undefined, hence the test.
  if (!text.empty()) text.pop_back();
  return text;
}

int StockStatusInfo::countStatus(int statusId) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].ItemStatusId != statusId) continue;
    ++entries_[i].count;
    return static_cast<int>(i);
  }
  return -1;
}

// Each item looked at also raises the count of its entry, and the counts run on over types and
// calls until the next load.
bool StockStatusInfo::hasLowStock() {
  const char* const typesSql = "EXEC sp_stocklevels_selectLowStockItemTypes";
  DataSet types;
  if (!selectForStock(types, typesSql)) return false;
  const std::string statusIds = getStatusIdsText();
  const DateTime today = stockCountToday();
  // Names the statement in progress for the catch below: the types query at first, then the latest
  // call for one type's items.
  std::string sql = typesSql;
  try {
    const Field typeId = types.fieldByName("WeightId");
    const Field trigger = types.fieldByName("LowStockTrigger");
    for (; !types.eof(); types.next()) {
      StoredProc call;
      call.setProcedure("sp_stocklevels_selectLowStockItems");
      call.addInteger("itemTypeId", typeId.asInteger());
      call.addString("statusIds", statusIds);
      sql = call.getText();
      DataSet items;
      if (!selectForStock(items, sql)) return false;
      const Field status = items.fieldByName("fkItemStatusId");
      const Field dropId = items.fieldByName("deliveryDropId");
      const Field dropDate = items.fieldByName("deliveryDropDate");
      int count = 0;
      // Converts the date of the row that items stands on when isStockItem calls it, so rows that
      // need no date never have it read.
      const std::function<DateTime()> readDropDate = [&dropDate] { return dropDate.asDateTime(); };
      for (; !items.eof(); items.next())
        if (isStockItem(*this, status.asInteger(), dropId.asInteger(), readDropDate, today)) ++count;
      // Reaching the trigger is already low: with a trigger of 5, a count of 5 gives true and 6
      // goes on to the next type. A type without items is low at a trigger of 0.
      if (static_cast<int64_t>(count) <= trigger.asLargeInt()) return true;
    }
  } catch (const DatabaseError& e) {
    readFailed(sql, e.what());
  }
  return false;
}

bool isStockItem(StockStatusInfo& statuses, int statusId, int deliveryDropId,
                 const std::function<DateTime()>& deliveryDropDate, DateTime today, int* entryIndex) {
  const int index = statuses.countStatus(statusId);
  if (entryIndex) *entryIndex = index;
  if (index == -1) return false;
  if (!statuses.getEntry(index).NotStockAfterDelivery) return true;
  // The drop id is tested first, so the date function is not called for an item without a drop. A
  // drop dated today at 08:00 still counts at 17:00, because only the days are compared.
  return deliveryDropId != -1 && deliveryDropDate().date() >= today.date();
}

bool isStockItem(StockStatusInfo& statuses, int statusId, int deliveryDropId, DateTime deliveryDropDate,
                 int* entryIndex) {
  // Today is read anew on each call; a loop over many items uses the other form, so that one day
  // applies to them all.
  return isStockItem(
      statuses, statusId, deliveryDropId, [deliveryDropDate] { return deliveryDropDate; }, stockCountToday(),
      entryIndex);
}
