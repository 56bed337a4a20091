/*
 * Turns the rows of the donor query into one record per contact. load runs the query and hands the
 * open data set to loadFrom, which asks findDonor for each row whether to append a record or add
 * to an existing one. index_ holds positions in donors, so sorting or erasing the public vector
 * from outside makes findDonor point at the wrong record.
 */
#include "giftaid/giftaiddonorsdata.h"

#include "core/datamodule_sqlserver.h"
#include "values/texthelpers.h"

void GiftAidDonorsData::load() {
  donors.clear();
  index_.clear();
  DataSet ds;
  if (!DataModule_SQLServer || !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_giftAid_getGiftAidedDonorData"))
    return;
  loadFrom(ds);
  ds.close();
}

void GiftAidDonorsData::loadFrom(DataSet& ds) {
  donors.clear();
  index_.clear();
  const int cContactId = ds.findField("ContactId"), cContactNumber = ds.findField("ContactNumber"),
            cAddressId = ds.findField("AddressId"), cTypeName = ds.findField("ContactTypeName"),
            cTitle = ds.findField("title"), cFirstName = ds.findField("FirstName"),
            cSurname = ds.findField("surname"), cAddress = ds.findField("address"),
            cPostCode = ds.findField("PostCode"), cEmail = ds.findField("email"),
            cSale = ds.findField("firstInvoiceSalePrice"), cScanned = ds.findField("GiftAidDeclarationScanned"),
            cAttachments = ds.findField("attachmentsCount"), cNotes = ds.findField("notes"),
            cStatus = ds.findField("fkGiftAidStatusId"), cSortOrder = ds.findField("addressSortOrder");
  // A column the result lacks has a negative index and reads as empty text or 0, so a missing
  // column doesn't stop the load.
  auto text = [&ds](int c) { return c < 0 ? std::string() : ds.field(c).asString(); };
  auto integer = [&ds](int c) { return c < 0 ? 0 : ds.field(c).asInteger(); };
  for (; !ds.eof(); ds.next()) {
    const int contactId = integer(cContactId);
    const Currency sale = cSale < 0 ? Currency() : ds.field(cSale).asCurrency();
    const bool notGiftAid = integer(cStatus) == 1;
    // Only Gift Aid rows can set this: a row with status 1 and sort order 2 counts as a non-Gift
    // Aid item, not as another address.
    const bool otherAddress = !notGiftAid && integer(cSortOrder) != 1;
    const int found = findDonor(contactId);
    if (found < 0) {
      donorData_t d;
      d.contactId = contactId;
      d.contactNumber = integer(cContactNumber);
      d.addressId = integer(cAddressId);
      d.contactTypeName = text(cTypeName);
      d.title = text(cTitle);
      d.firstName = text(cFirstName);
      d.surname = text(cSurname);
      d.address = addressToSingleLine(text(cAddress));
      d.postCode = text(cPostCode);
      d.email = text(cEmail);
      d.unclaimedSales = sale;
      d.declarationScanned = cScanned >= 0 && ds.field(cScanned).asBoolean();
      d.attachmentsCount = integer(cAttachments);
      d.notes = text(cNotes);
      d.hasNonGiftAidItems = notGiftAid;
      d.hasNonPrimarySupplierAddress = otherAddress;
      // Stored before the push_back, when the size is still the index the new record will get.
      index_.emplace(contactId, static_cast<int>(donors.size()));
      donors.push_back(std::move(d));
    } else {
      donorData_t& d = donors[static_cast<size_t>(found)];
      d.unclaimedSales += sale;
      // Once true, a flag stays true whatever later rows say.
      if (!d.hasNonGiftAidItems) d.hasNonGiftAidItems = notGiftAid;
      if (!d.hasNonPrimarySupplierAddress) d.hasNonPrimarySupplierAddress = otherAddress;
    }
  }
}

int GiftAidDonorsData::findDonor(int contactId) const {
  const auto it = index_.find(contactId);
  return it == index_.end() ? -1 : it->second;
}
