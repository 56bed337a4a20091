/*
 * Turns rows of the diary's query into records and keeps five running totals beside them. A row
 * enters the totals in the same call that stores it, so both cover the same drops as long as the
 * list is filled one row at a time.
 */
#include "drops/droprecords.h"

#include "contacts/contactsdata.h"
#include "database/dataset.h"
#include "values/texthelpers.h"

void DropRecords::addFromDataSet(const DataSet& ds) {
  dropRecord_t r;
  r.dropId = ds.fieldByName("DropId").asInteger();
  r.dropDate = ds.fieldByName("DropDate").asDateTime();
  r.dropSlotName = ds.fieldByName("DropSlotName").asString();
  r.displayName =
      composeNameWithCompany(ds.fieldByName("calc_FullName").asString(), ds.fieldByName("CompanyName").asString());
  r.addressLine = addressToSingleLine(ds.fieldByName("address").asString());
  r.postCode = ds.fieldByName("PostCode").asString();
  r.contactTypeName = ds.fieldByName("ContactTypeName").asString();
  r.dropOptionsText = ds.fieldByName("DropOptionsText").asString();
  r.vanName = ds.fieldByName("VanName").asString();
  r.dropRevenue = ds.fieldByName("calc_dropRevenue").asCurrency();
  r.deliveryCount = ds.fieldByName("calc_deliveryCount").asInteger();
  r.deliveryWeight = ds.fieldByName("calc_deliveryWeight").asCurrency();
  r.collectionCount = ds.fieldByName("calc_collectionCount").asInteger();
  r.collectionWeight = ds.fieldByName("calc_collectionWeight").asCurrency();
  r.dropFlagged = ds.fieldByName("DropFlagged").asBoolean();

  // Added up before the record moves into the list, as r's texts are gone after std::move. Two
  // rows with 2 and 3 deliveries leave a delivery total of 5.
  collectionItemsTotal_ += r.collectionCount;
  deliveryItemsTotal_ += r.deliveryCount;
  collectionWeightTotal_ += r.collectionWeight;
  deliveryWeightTotal_ += r.deliveryWeight;
  revenueTotal_ += r.dropRevenue;
  records_.push_back(std::move(r));
}

int DropRecords::findDropIndex(int dropId) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].dropId == dropId) return static_cast<int>(i);
  return -1;
}

std::string DropRecords::getIdsText() const {
  if (records_.empty()) return "0";
  std::string text;
  for (const dropRecord_t& r : records_) {
    // The comma precedes every id but the first, so drops 4, 7 and 9 give "4,7,9".
    if (!text.empty()) text += ",";
    text += std::to_string(r.dropId);
  }
  return text;
}
