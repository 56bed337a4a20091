#pragma once
// The Gift Aid donors of the Active Donors list: the database gives one row per unclaimed item
// of a donor, folded here into one record per contact, in the order of each contact's first
// row. A contact's details come from its first row; its sales are summed over all of them.
//
//   GiftAidDonorsData data;
//   data.load();
//   for (const donorData_t& d : data.donors) ...
#include <string>
#include <unordered_map>
#include <vector>

#include "values/currency.h"

class DataSet;

struct donorData_t {
  int contactId = -1;
  int contactNumber = 0;
  int addressId = -1;
  std::string contactTypeName;
  std::string title;
  std::string firstName;
  std::string surname;
  std::string address;  // one line
  std::string postCode;
  std::string email;
  Currency unclaimedSales;
  bool declarationScanned = false;
  int attachmentsCount = 0;
  std::string notes;
  // Some row of the contact is an item not marked for Gift Aid (status 1).
  bool hasNonGiftAidItems = false;
  // Some Gift Aid row of the contact came from an address other than its first.
  bool hasNonPrimarySupplierAddress = false;
};

class GiftAidDonorsData {
 public:
  // Empties donors and fills them from the database; a query that cannot run leaves them empty.
  void load();
  // Folds the rows of an open data set (the donor procedure's columns) into donors.
  void loadFrom(DataSet& ds);
  // The index in donors of the record of that contact; -1 when none.
  int findDonor(int contactId) const;

  std::vector<donorData_t> donors;

 private:
  // contact id -> index in donors, kept beside the vector so that the fold stays linear.
  std::unordered_map<int, int> index_;
};
