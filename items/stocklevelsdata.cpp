/*
 * Finds a type's bucket by a linear search from the front and appends items to it; an index stays
 * good because buckets are only added, at the end.
 */
#include "items/stocklevelsdata.h"

int StockLevelsItemsData::getWeightIndex(int weightId, bool add) {
  for (std::size_t i = 0; i < buckets_.size(); ++i)
    if (buckets_[i].WeightId == weightId) return static_cast<int>(i);
  if (!add) return -1;
  buckets_.push_back({weightId, {}});
  return static_cast<int>(buckets_.size()) - 1;
}

void StockLevelsItemsData::addItem(int index, int itemId, int statusId, int deliveryDropId,
                                   DateTime deliveryDropDate) {
  buckets_[static_cast<std::size_t>(index)].items.push_back({itemId, statusId, deliveryDropId, deliveryDropDate});
}
