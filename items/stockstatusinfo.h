#pragma once
// The count-as-stock statuses and the low-stock test. An item counts as stock while its status
// has CountAsStock set and, for a status that also has NotStockAfterDelivery set, only while its
// delivery drop is dated today or later. The stock levels frame, the stock items window and the
// main window's low-stock indicator all count with isStockItem over one StockStatusInfo.
//
//   StockStatusInfo statuses;
//   statuses.load();
//   bool low = statuses.hasLowStock();
#include <functional>
#include <string>
#include <vector>

#include "values/datetime.h"

struct stockStatusEntry_t {
  int ItemStatusId = -1;
  std::string ItemStatusName;
  int count = 0;  // items seen in this status since the last load
  bool AvailableStock = false;
  bool NotStockAfterDelivery = false;
};

class StockStatusInfo {
 public:
  StockStatusInfo() = default;

  // Replaces the entries with the count-as-stock statuses, in the database's order, each count
  // 0. A failed query leaves no entries, writes one line to the output window and gives false.
  bool load();
  // "3,7,12": the entries' ids in order; empty without entries.
  std::string getStatusIdsText() const;
  // Raises the count of the first entry with that id and returns its index; -1 (nothing
  // changed) when no entry has it.
  int countStatus(int statusId);
  int getEntryCount() const { return static_cast<int>(entries_.size()); }
  // The entry itself, changeable in place; index from countStatus or below getEntryCount.
  stockStatusEntry_t& getEntry(int index) { return entries_[static_cast<std::size_t>(index)]; }
  // True as soon as one monitored item type holds no more stock items than its low-stock
  // trigger (the types after it are not read); false when none does, when there are no such
  // types, and when a query fails (one line to the output window). Call load first.
  bool hasLowStock();

 private:
  std::vector<stockStatusEntry_t> entries_;
};

// The count-as-stock test of one item: countStatus with its status (raising that entry's count
// whenever the status is found, whatever the rest decides), then, for an entry with
// NotStockAfterDelivery, stock only with a delivery drop dated today or later (the calendar day;
// the time is ignored). entryIndex, when given, receives countStatus's answer, so that a caller
// can take the count back down for an item the delivery rule rejects.
bool isStockItem(StockStatusInfo& statuses, int statusId, int deliveryDropId, DateTime deliveryDropDate,
                 int* entryIndex = nullptr);
// The same for a count of many items: today read once by the caller (stockCountToday()), and the
// delivery day read only for an item whose status has the delivery rule and that has a drop.
bool isStockItem(StockStatusInfo& statuses, int statusId, int deliveryDropId,
                 const std::function<DateTime()>& deliveryDropDate, DateTime today, int* entryIndex = nullptr);

// The day the stock counts take as today: the clock's, unless a test has set another source
// (an empty function restores the clock).
DateTime stockCountToday();
void setTodayForStockCount(std::function<DateTime()> today);
