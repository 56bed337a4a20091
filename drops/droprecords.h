#pragma once
// The drops of one diary search in the order of its query, with the running totals of items,
// weights and revenue over all of them. The owner fills a fresh list for every refresh; records
// are only appended.
#include <string>
#include <vector>

#include "values/currency.h"
#include "values/datetime.h"

class DataSet;

struct dropRecord_t {
  int dropId = -1;
  DateTime dropDate;
  std::string dropSlotName;
  std::string displayName;  // the name, then the company in parentheses when both are given
  std::string addressLine;  // the address on one line
  std::string postCode;
  std::string contactTypeName;
  std::string dropOptionsText;
  std::string vanName;
  Currency dropRevenue;
  int deliveryCount = 0;
  Currency deliveryWeight;  // kilograms
  int collectionCount = 0;
  Currency collectionWeight;  // kilograms
  bool dropFlagged = false;
};

class DropRecords {
 public:
  // Appends the drop of the data set's current row and adds its figures to the totals.
  void addFromDataSet(const DataSet& ds);

  int count() const { return static_cast<int>(records_.size()); }
  // index must be below count().
  const dropRecord_t& getRecord(int index) const { return records_[static_cast<size_t>(index)]; }
  // The first record of the drop, or -1.
  int findDropIndex(int dropId) const;
  // The drop ids in list order joined by ","; "0" for an empty list.
  std::string getIdsText() const;

  int getCollectionItemsTotal() const { return collectionItemsTotal_; }
  int getDeliveryItemsTotal() const { return deliveryItemsTotal_; }
  Currency getCollectionWeightTotal() const { return collectionWeightTotal_; }
  Currency getDeliveryWeightTotal() const { return deliveryWeightTotal_; }
  Currency getRevenueTotal() const { return revenueTotal_; }

 private:
  std::vector<dropRecord_t> records_;
  int collectionItemsTotal_ = 0;
  int deliveryItemsTotal_ = 0;
  Currency collectionWeightTotal_;
  Currency deliveryWeightTotal_;
  Currency revenueTotal_;
};
