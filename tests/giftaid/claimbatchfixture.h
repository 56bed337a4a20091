#pragma once
// A claim batch with frozen rows for the claim summary and the donations schedule, and the
// tracker open on its Claims page. Batch 2 (claim 7, made 1 August 2024) holds eight items of
// five donor addresses, frozen under names whose order differs from the donors' surnames now:
//
//   frozen name  address                                  items (net, sold)
//   Abbot        40: no title, Zoë Young, no address,     1001 1.00 10 Apr
//                    no post code
//   Baker        30: Mrs Bea Baker, 9 Kiln Road           1002 4.00 15 Jun, 1003 -4.00 16 Jun
//   Hollis       10: Ms Ann "Nan" Hollis, Rose Cottage /  1004 5.00 3 May, 1005 2.50 1 Jun,
//                    12 High Street                       1006 1.25 9 Jul
//   Pennington   20: Mr George Pennington, 4 Mill Lane    1007 1234.50 20 Aug
//   Pennington   21: (the same contact) Flat 3            1008 3.33 6 Apr
//
// Batch 3 (claim 8) holds no rows. Contact numbers are the contact id times 10 plus the id.
#include <QTreeWidget>

#include <memory>
#include <string>

#include "core/datamodule_sqlserver.h"
#include "giftaid/giftaidtracker.h"
#include "giftaidfixture.h"
#include "platform/qtext.h"

namespace giftAidTest {

class ClaimBatchTest : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    contact(10);
    address(10, 10, 1, "Ms", "Ann \"Nan\"", "Hollis", "Rose Cottage\r\n12 High Street", "QX1 1AA", "Ms Ann Hollis");
    contact(20);
    address(20, 20, 1, "Mr", "George", "Pennington", "4 Mill Lane\r\nKestlebury", "QX1 2BD", "Mr George Pennington");
    address(21, 20, 2, "Mr", "George", "Pennington", "Flat 3", "QX1 2BD", "Mr G Pennington (flat)");
    contact(30);
    address(30, 30, 1, "Mrs", "Bea", "Baker", "9 Kiln Road", "QX2 7HT", "Mrs Bea Baker");
    contact(40);
    address(40, 40, 1, "", "Zoë", "Young", "", "", "Zoë Young");
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (2, 7, '2024-08-01')");
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (3, 8, '2024-08-02')");
    frozen(2, 40, "Abbot", 1001, "1.00", "2024-04-10");
    frozen(2, 30, "Baker", 1002, "4.00", "2024-06-15");
    frozen(2, 30, "Baker", 1003, "-4.00", "2024-06-16");
    frozen(2, 10, "Hollis", 1005, "2.50", "2024-06-01 12:00:00");
    frozen(2, 10, "Hollis", 1004, "5.00", "2024-05-03 15:30:00");
    frozen(2, 10, "Hollis", 1006, "1.25", "2024-07-09");
    frozen(2, 20, "Pennington", 1007, "1234.50", "2024-08-20");
    frozen(2, 21, "Pennington", 1008, "3.33", "2024-04-06");
  }

  static void contact(int id) {
    exec("insert into contacts (ContactId, ContactNumber, fkGiftAidDonorTypeId) values (" + std::to_string(id) + ", " +
         std::to_string(id * 10 + id) + ", 3)");
  }
  static void address(int id, int contactId, int sortOrder, const std::string& title, const std::string& firstName,
                      const std::string& surname, const std::string& address, const std::string& postCode,
                      const std::string& fullName) {
    DataModule_SQLServer->RunExecQuery(
        "insert into addresses (AddressId, fkContactId, SortOrder, title, FirstName, surname, address, PostCode, "
        "calc_FullName, calc_NameAndAddress) values (" + std::to_string(id) + ", " + std::to_string(contactId) + ", " +
            std::to_string(sortOrder) + ", ?, ?, ?, ?, ?, ?, ?)",
        {db::Value(title), db::Value(firstName), db::Value(surname), db::Value(address), db::Value(postCode),
         db::Value(fullName), db::Value(fullName + ", " + postCode)});
  }
  // A frozen row of the batch; the gross figures are the net ones (zero-rated sales).
  static void frozen(int batchId, int addressId, const std::string& name, int itemNumber, const std::string& net,
                     const std::string& sold) {
    exec("insert into GiftAidBatchedItems (fkBatchId, fkDonorAddressId, DonorName, DonorNameAndAddress, ItemNumber, "
         "ItemName, SaleSubTotal, SaleTaxTotal, SaleTotal, DateDonated, DateSold) values (" + std::to_string(batchId) +
         ", " + std::to_string(addressId) + ", '" + name + "', '" + name + ", frozen', " + std::to_string(itemNumber) +
         ", 'Item " + std::to_string(itemNumber) + "', " + net + ", 0, " + net + ", '2024-01-02', '" + sold + "')");
  }

  // The tracker on its Claims page; the claims list is loaded, no claim chosen.
  TForm_GiftAid& openClaims() {
    tracker = std::make_unique<TForm_GiftAid>();
    tracker->open(-1, -1);
    tracker->RzPageControl_GiftAid->setCurrentWidget(tracker->TabSheet_Claims);
    return *tracker;
  }

  // Makes the claim of that GiftAidBatchId current and clicks it, as the operator does.
  void chooseBatch(int batchId) {
    QTreeWidget* claims = tracker->RzListView_Claims_ClaimList;
    for (int row = 0; row < claims->topLevelItemCount(); ++row) {
      if (claims->topLevelItem(row)->text(2) != QString::number(batchId)) continue;
      claims->setCurrentItem(claims->topLevelItem(row));
      tracker->RzListView_Claims_ClaimListClick();
      return;
    }
    ADD_FAILURE() << "claim " << batchId << " is not listed";
  }

  void showSchedulePage() { tracker->RzPageControl_Claim->setCurrentWidget(tracker->TabSheet_ClaimSchedule); }

  std::unique_ptr<TForm_GiftAid> tracker;
};

}  // namespace giftAidTest
