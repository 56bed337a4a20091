// The stock levels' buckets: one per item type, found again whatever was added in between, and
// the items of each in the order they were added.
#include <gtest/gtest.h>

#include <vector>

#include "items/stocklevelsdata.h"

namespace {

// Reduces a bucket to its item ids in stored order, so that one comparison checks both content and
// order.
std::vector<int> itemIds(const stockLevelsWeightData_t& bucket) {
  std::vector<int> ids;
  for (const stockLevelsItemData_t& item : bucket.items) ids.push_back(item.ItemId);
  return ids;
}

// The index follows the order of first adding, not the id: 7, 3 and 12 get 0, 1 and 2. Callers may
// therefore keep an index while more buckets are added.
TEST(StockLevelsItemsData, BucketsAreFoundAgainAndMadeOnlyWhenAsked) {
  StockLevelsItemsData data;
  EXPECT_EQ(data.getWeightIndex(7, false), -1);
  EXPECT_EQ(data.getWeightCount(), 0) << "asking without adding creates nothing";

  EXPECT_EQ(data.getWeightIndex(7, true), 0);
  EXPECT_EQ(data.getWeightIndex(3, true), 1);
  EXPECT_EQ(data.getWeightIndex(12, true), 2);
  EXPECT_EQ(data.getWeightIndex(7, true), 0) << "an id that has a bucket, after others were added";
  EXPECT_EQ(data.getWeightIndex(3, false), 1);
  EXPECT_EQ(data.getWeightIndex(5, false), -1);
  // Asserted because the lines below read indexes 0 to 2. It also shows that the repeated requests
  // for 7 and 3 made no second bucket.
  ASSERT_EQ(data.getWeightCount(), 3);
  EXPECT_EQ(data.getWeight(0).WeightId, 7);
  EXPECT_EQ(data.getWeight(1).WeightId, 3);
  EXPECT_EQ(data.getWeight(2).WeightId, 12);
  EXPECT_TRUE(data.getWeight(1).items.empty());
}

TEST(StockLevelsItemsData, ItemsKeepTheOrderTheyWereAddedIn) {
  StockLevelsItemsData data;
  const int first = data.getWeightIndex(4, true);
  const int second = data.getWeightIndex(9, true);
  // The adds alternate between the two buckets, so an item put in the wrong one would show in
  // either list.
  data.addItem(first, 30, 1, -1, DateTime::emptyDate());
  data.addItem(second, 10, 3, 50, DateTime(2025, 3, 10, 9, 0));
  data.addItem(first, 20, 10, 51, DateTime(2025, 3, 11));
  // Looks type 4 up again with adding allowed. It must get the bucket of first, and item 25 lands
  // behind 30 and 20.
  data.addItem(data.getWeightIndex(4, true), 25, 1, -1, DateTime::emptyDate());
  EXPECT_EQ(itemIds(data.getWeight(first)), (std::vector<int>{30, 20, 25}));
  EXPECT_EQ(itemIds(data.getWeight(second)), (std::vector<int>{10}));
  const stockLevelsItemData_t& item = data.getWeight(first).items[1];
  EXPECT_EQ(item.fkItemStatusId, 10);
  EXPECT_EQ(item.deliveryDropId, 51);
  EXPECT_EQ(item.deliveryDropDate, DateTime(2025, 3, 11));
}

}  // namespace
