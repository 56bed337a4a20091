#pragma once
// The candidate stock items of one refresh of the stock levels frame, grouped by item type: one
// bucket per type, in the order the buckets were made, each holding its items in the order they
// were added. The frame fills it from one item query (whose rows come grouped by type, so that it
// looks a bucket up only when the type changes) and reads it while it walks the item types.
//
//   StockLevelsItemsData data;
//   int bucket = data.getWeightIndex(weightId, true);
//   data.addItem(bucket, itemId, statusId, deliveryDropId, deliveryDropDate);
//   int found = data.getWeightIndex(otherId, false);   // -1: no items of that type
#include <vector>

#include "values/datetime.h"

struct stockLevelsItemData_t {
  int ItemId = -1;
  int fkItemStatusId = -1;
  int deliveryDropId = -1;  // -1: no delivery drop
  DateTime deliveryDropDate;
};

struct stockLevelsWeightData_t {
  int WeightId = -1;
  std::vector<stockLevelsItemData_t> items;
};

class StockLevelsItemsData {
 public:
  StockLevelsItemsData() = default;

  // The index of the first bucket of that type; when there is none, a new empty bucket at the
  // end when add is set (its index returned), else -1.
  int getWeightIndex(int weightId, bool add);
  // Appends one item to the bucket at index (one getWeightIndex returned, never -1).
  void addItem(int index, int itemId, int statusId, int deliveryDropId, DateTime deliveryDropDate);

  int getWeightCount() const { return static_cast<int>(buckets_.size()); }
  const stockLevelsWeightData_t& getWeight(int index) const { return buckets_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<stockLevelsWeightData_t> buckets_;
};
