// The stage procedures and the donor procedure on one fixture that holds an item for each rule
// and boundary, and the donor fold over rows given directly.
#include <gtest/gtest.h>

#include "giftaid/giftaiddonorsdata.h"
#include "giftaidfixture.h"
#include "values/currencytext.h"

namespace {

using namespace giftAidTest;
using Numbers = std::vector<int>;

// Plants items on both sides of each stage rule, runs the stored procedures and compares the item
// numbers that come back. A second fixture leaves the planted items aside: it builds literal rows
// in SQL and loads them into the donor records, so the folding of rows into one record per contact
// is tested apart from the query that normally supplies them. Sale and letter dates are counted
// back from today, since the rules depend on age.
class GiftAidStages : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    // Contact 10 has the contact number 101 and two addresses, 10 and 11. Items go to address 10
    // unless a test places them elsewhere.
    addContact(10, 101, 10, 2);
    // The batch has id 2 but number 1, so the two cannot be mixed up unnoticed.
    exec("insert into GiftAidBatches (GiftAidBatchId, GiftAidBatchNumber, GiftAidBatchDate) values (2, 1, '2024-05-01')");
    addInvoice(2, daysAgo(40));
    const Sale sold{2, daysAgo(40, "10:00:00"), "12.00"};
    addItem(PlantedItem(101, 501));                                               // unsold: the placeholder
    addItem(PlantedItem(102, 502).firstSale(Sale{-1, "'1980-01-01'", "0"}));            // unsold: -1
    addItem(PlantedItem(103, 503).firstSale(sold).lastSale(sold));                   // sold, no letter
    // This item and the next differ by one day in the age of the letter, 20 against 21, which is
    // the boundary between waiting and ready.
    addItem(PlantedItem(104, 504).status(3).firstSale(sold).lastSale(sold).letter(daysAgo(20)));
    addItem(PlantedItem(105, 505).status(3).firstSale(sold).lastSale(sold).letter(daysAgo(21)));
    // The letter is old enough to be ready, but the item already belongs to a claim, and that must
    // keep it out of the ready list.
    addItem(PlantedItem(106, 506).status(3).inBatch(2).firstSale(sold).lastSale(sold).letter(daysAgo(30)));
    addItem(PlantedItem(107, 507).status(6).inBatch(2).firstSale(sold).lastSale(sold));
    addItem(PlantedItem(108, 508).status(4));
    addItem(PlantedItem(109, 509).status(5));
    addItem(PlantedItem(110, 510).status(7));
    // Status 1 and never sold: it belongs in none of the stage lists and not in the donor rows
    // either.
    addItem(PlantedItem(111, 511).status(1));
  }
};

TEST_F(GiftAidStages, EachItemIsInTheListOfItsStageOnly) {
  // Placed at the contact's second address, to show that an item there is listed just like one at
  // the first.
  addItem(PlantedItem(112, 512).at(11).status(2).firstSale(Sale{2, daysAgo(40), "3.00"}).lastSale(Sale{2, daysAgo(40), "3.00"}));
  // Over the five lists each number turns up at most once. Items 506, 507 and 511 turn up in none:
  // two are in a claim and one has status 1.
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectUnsoldItems"), (Numbers{501, 502}));
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='contactNumber'"), (Numbers{503, 512}));
  EXPECT_EQ(itemNumbers("EXEC sp_giftAid_selectWaitingItems"), (Numbers{504})) << "a letter 20 days old waits";
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectReadyItems"), (Numbers{505})) << "21 days: ready; another claim: neither";
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectCancelledItems"), (Numbers{508, 509, 510}));

  // Every stage row carries the columns the lists read.
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_giftAId_selectReadyItems"));
  for (const char* column : {"ItemId", "ItemNumber", "ContactId", "FirstInvoiceId", "FirstInvoiceDate",
                             "FirstInvoiceSalePrice", "LastInvoiceId", "LastInvoiceDate", "LastInvoiceSalePrice",
                             "TypeCode", "CategoryName", "ItemName", "ItemPrice", "ItemStatusName", "DateAdded",
                             "calc_NameAndAddress", "ContactNumber", "email", "GiftAidDeclarationScanned",
                             "LocationName"})
    EXPECT_TRUE(ds.hasField(column)) << column;
  // The ready list has the single row of item 505, so the values below are those of that item.
  EXPECT_EQ(ds.fieldByName("ContactId").asInteger(), 10);
  EXPECT_EQ(ds.fieldByName("TypeCode").asString(), "GEN");
  EXPECT_EQ(ds.fieldByName("CategoryName").asString(), "General");
  EXPECT_EQ(ds.fieldByName("LocationName").asString(), "Main site");
  EXPECT_EQ(ds.fieldByName("email").asString(), "donor101@example.com");
}

// The Letter Not Sent list's orders and its sale-date range, on the sale the option chooses.
TEST_F(GiftAidStages, LetterNotSentSortsAndFiltersOnTheChosenSale) {
  addContact(20, 50, 20);  // a lower contact number than the fixture's donor
  addInvoice(3, daysAgo(10));
  // 520: first sale 10 days ago at the range's first moment; last sale 2 days ago.
  addItem(PlantedItem(120, 520).at(20).firstSale(Sale{3, daysAgo(10, "00:00:00"), "5.00"}).lastSale(Sale{3, daysAgo(2, "09:00:00"), "6.00"}));
  // 521: sold 5 days ago at 23:59, the range's last moment.
  addItem(PlantedItem(121, 521).at(20).firstSale(Sale{3, daysAgo(5, "23:59:00"), "5.00"}).lastSale(Sale{3, daysAgo(5, "23:59:00"), "5.00"}));
  // 522: first sold just before the range, last sold inside it.
  addItem(PlantedItem(122, 522).at(20).firstSale(Sale{3, daysAgo(11, "23:59:00"), "5.00"}).lastSale(Sale{3, daysAgo(7, "12:00:00"), "5.00"}));
  // 523: last sold on the day after the range.
  addItem(PlantedItem(123, 523).at(20).firstSale(Sale{3, daysAgo(4, "00:00:00"), "5.00"}).lastSale(Sale{3, daysAgo(4, "00:00:00"), "5.00"}));
  // The range is given as whole days, yet a sale at 23:59 on the end day must still fall inside
  // it.
  const std::string range = ", @saleDateStart=" + daysAgo(10) + ", @saleDateEnd=" + daysAgo(5);

  // The procedure reads the stored option.
  exec("update options set GiftAidUseFirstInvoice=0");
  // Contact number 50 comes before 101, so the four new items stand ahead of 503.
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='contactNumber'"),
            (Numbers{520, 521, 522, 523, 503}));
  // The last sales lie 40, 7, 5, 4 and 2 days back, which gives 503, 522, 521, 523, 520.
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='invoiceDate'"),
            (Numbers{503, 522, 521, 523, 520})) << "by the last sale's date";
  // Only the last sales 5 and 7 days ago lie in the range of 10 to 5 days; 520 at 2 days and 523
  // at 4 are too late, and 503 at 40 is too early.
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='contactNumber'" + range),
            (Numbers{521, 522}));

  exec("update options set GiftAidUseFirstInvoice=1");
  // The first sales lie 40, 11, 10, 5 and 4 days back, so 520 moves from last place to third.
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='invoiceDate'"),
            (Numbers{503, 522, 520, 521, 523})) << "by the first sale's date";
  EXPECT_EQ(itemNumbers("EXEC sp_giftAId_selectNoLetterItems @sortOrder='contactNumber'" + range),
            (Numbers{520, 521})) << "the first sale moves 520 into the range and 522 out of it";
}

TEST_F(GiftAidStages, DonorRowsAreTheUnclaimedItemsOfDonors) {
  addContact(30, 300, 30, 1, 1);  // not a donor
  // An unclaimed item of a contact who is not a donor; contact 10 must be the only contact in the
  // result.
  addItem(PlantedItem(130, 530).at(30));
  addItem(PlantedItem(131, 531).at(11).status(1).firstSale(Sale{2, daysAgo(40), "4.00"}).lastSale(Sale{2, daysAgo(40), "4.00"}));  // sold, not Gift Aid: counted
  // One document for a contact with several items: each row must report a count of 1, and the
  // number of rows must not change.
  exec("insert into attachments (ContactId, AttachmentDescription) values (10, 'Letter')");
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_giftAid_getGiftAidedDonorData"));
  std::vector<int> numbers;
  for (; !ds.eof(); ds.next()) {
    EXPECT_EQ(ds.fieldByName("ContactId").asInteger(), 10);
    EXPECT_EQ(ds.fieldByName("attachmentsCount").asInteger(), 1);
    // Status and address sort order are packed into one number so that a single comparison checks
    // both: status 2 at sort order 1 is 2001, status 1 at sort order 2 is 1002.
    numbers.push_back(ds.fieldByName("fkGiftAidStatusId").asInteger() * 1000 + ds.fieldByName("addressSortOrder").asInteger());
  }
  // 501..505 (statuses 2, 2, 2, 3, 3 at address sort order 1) and 531 (status 1, sort order 2);
  // claimed, cancelled and unsold status-1 items are left out.
  EXPECT_EQ(numbers, (Numbers{2001, 2001, 2001, 3001, 3001, 1002}));
}

// ---- the donor fold -----------------------------------------------------------------------------

struct FoldRow {
  int contactId;
  int addressId;
  // Pasted into the SQL without quotes, so it is a numeric literal there.
  const char* sale;
  int status;
  int sortOrder;
  const char* address;
};

struct FoldCase {
  const char* name;
  std::vector<FoldRow> rows;
  std::vector<int> contacts;  // in record order
  // The sum of the sale prices over all rows of the first contact, as text for the currency
  // parser.
  const char* firstSales;     // of the first record
  int firstAddressId;
  // Expected to be true when one of the contact's rows has status 1.
  bool nonGiftAid;
  // Expected to be true when a row with status 2 has an address sort order above 1; a status 1 row
  // at such an address does not set it.
  bool nonPrimary;
  const char* firstAddress;
};

class DonorFold : public GiftAidTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(DonorFold, FoldsRowsIntoOneRecordPerContact) {
  const FoldCase& c = GetParam();
  // The rows become literal selects joined by union all, so combinations can be tested without
  // planting contacts and items for them.
  std::string sql;
  for (const FoldRow& r : c.rows) {
    if (!sql.empty()) sql += " union all ";
    // The address id also serves as the surname suffix and the attachment count, so these fields
    // reveal which row a record took its details from.
    sql += "select " + std::to_string(r.contactId) + " as ContactId, " + std::to_string(r.contactId + 100) +
           " as ContactNumber, " + std::to_string(r.addressId) +
           " as AddressId, 'Individual' as ContactTypeName, 'Ms' as title, 'Ann' as FirstName, 'Row" +
           std::to_string(r.addressId) + "' as surname, '" + r.address + "' as address, 'QX1 1AA' as PostCode, " +
           "'a@example.com' as email, " + r.sale + " as firstInvoiceSalePrice, 1 as GiftAidDeclarationScanned, " +
           std::to_string(r.addressId) + " as attachmentsCount, 'n' as notes, " + std::to_string(r.status) +
           " as fkGiftAidStatusId, " + std::to_string(r.sortOrder) + " as addressSortOrder";
  }
  // A case without rows still needs a valid statement, so it selects from a real table with a
  // condition that is never true.
  if (sql.empty()) sql = "select ContactId from contacts where 1=0";
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql)) << DataModule_SQLServer->getLastError();
  GiftAidDonorsData data;
  data.loadFrom(ds);
  std::vector<int> contacts;
  for (const donorData_t& d : data.donors) contacts.push_back(d.contactId);
  EXPECT_EQ(contacts, c.contacts);
  // The lookup must return the position in the list, also for a contact whose rows were
  // interrupted by another's; an unknown id gives -1.
  for (size_t i = 0; i < data.donors.size(); ++i) EXPECT_EQ(data.findDonor(data.donors[i].contactId), static_cast<int>(i));
  EXPECT_EQ(data.findDonor(999), -1);
  // Without records there is no first one to look at, so the empty case ends here.
  if (data.donors.empty()) return;
  const donorData_t& first = data.donors.front();
  EXPECT_EQ(first.unclaimedSales, parseCurrency(c.firstSales));
  EXPECT_EQ(first.addressId, c.firstAddressId);
  EXPECT_EQ(first.attachmentsCount, c.firstAddressId) << "details come from the contact's first row";
  EXPECT_EQ(first.surname, "Row" + std::to_string(c.firstAddressId));
  EXPECT_EQ(first.hasNonGiftAidItems, c.nonGiftAid);
  EXPECT_EQ(first.hasNonPrimarySupplierAddress, c.nonPrimary);
  EXPECT_EQ(first.address, c.firstAddress);
  EXPECT_TRUE(first.declarationScanned);
}

// The sums follow from the rows: 10.00 + 5.50 + 0.00 = 15.50, and for the interleaved contacts
// 1.00 + 4.00 = 5.00, with contact 8 between the two rows of contact 7. Records keep the order in
// which contacts first appear. In the last case both kinds of line break, with and without a
// carriage return, become a comma and a space.
INSTANTIATE_TEST_SUITE_P(
    Cases, DonorFold,
    ::testing::Values(
        FoldCase{"ThreeRowsOfOneContact",
                 {{7, 1, "10.00", 2, 1, "x"}, {7, 2, "5.50", 2, 1, "y"}, {7, 3, "0.00", 3, 1, "z"}},
                 {7}, "15.50", 1, false, false, "x"},
        FoldCase{"StatusOneThenTwoFromSecondAddress",
                 {{7, 1, "1.00", 1, 1, "x"}, {7, 2, "2.00", 2, 2, "y"}}, {7}, "3.00", 1, true, true, "x"},
        FoldCase{"StatusOneOnly", {{7, 4, "1.00", 1, 2, "x"}, {7, 5, "1.00", 1, 3, "x"}}, {7}, "2.00", 4, true, false,
                 "x"},
        FoldCase{"InterleavedContacts",
                 {{7, 1, "1.00", 2, 1, "x"}, {8, 2, "2.00", 2, 1, "y"}, {7, 3, "4.00", 2, 1, "z"}}, {7, 8}, "5.00", 1,
                 false, false, "x"},
        FoldCase{"EmptyResult", {}, {}, "0", 0, false, false, ""},
        FoldCase{"AddressMadeOneLine", {{7, 1, "1.00", 2, 1, "3 Mill Lane\r\nMillbrook\nKestlebury"}}, {7}, "1.00", 1,
                 false, false, "3 Mill Lane, Millbrook, Kestlebury"}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

}  // namespace
