// The item data exporter's queries without the window: the statement's golden texts for each
// kind and filter, the rows it gives on a created database (a donor and a buyer of other contact
// types and regions, a sale, an unsold item, an item whose supplier has no region), the price
// splits and dates of the output columns, and the query files' text.
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"
#include "reports/itemdataquery.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/recordlist.h"

namespace {

// Every golden case starts with this exact text, so one changed blank or column order fails them
// all. The supplier side uses INNER JOIN, so an item whose supplier lacks a contact type or region
// gives no row, while the five invoice joins are LEFT JOIN, so an unsold item still gives one. The
// 13 opening parentheses match the 13 joins. items.fkItemPriceVatCodeId is selected twice because
// the second price shares the first price's VAT code.
const std::string kSelect =
    "SELECT items.FirstInvoiceId, items.ItemPrice, items.fkItemPriceVatCodeId, items.ItemPriceVatCalcMethod, "
    "items.ItemPrice2, items.fkItemPriceVatCodeId, items.ItemPrice2VatCalcMethod, items.CostPrice, "
    "items.fkCostPriceVatCodeId, items.CostPriceVatCalcMethod, items.ItemNumber, items.ItemName, items.ItemWeight, "
    "items.SerialNumber, items.DateAdded, items.DateDiscarded, items.GiftAidPostLetterDate, items.PartsCount, "
    "items.ModelNumber, items.FirstInvoiceSalePrice, items.PATNumber, items.ElecTestDate, items.ElecTestResult, "
    "items.ElecTestedBy, items.ElecRetestDate, items.DateCollected, items.deliveryDropDate, items.InvoiceNumbers, "
    "items.FirstInvoiceSalePrice, ItemCategories.CategoryName, ItemLocations.LocationName, "
    "ItemStatus.ItemStatusName, weights.TypeCode, SupplierAddresses.title, SupplierAddresses.FirstName, "
    "SupplierAddresses.surname, SupplierAddresses.CompanyName, SupplierAddresses.address, "
    "SupplierAddresses.PostCode, SupplierContacts.ContactNumber, SupplierContacts.phone, SupplierContacts.mobile, "
    "SupplierContacts.email, SupplierContacts.MemberNum, SupplierContacts.ValidFrom, SupplierContacts.ValidTo, "
    "SupplierContactTypes.ContactTypeName, SupplierRegions.RegionName, InvoiceContacts.ContactNumber, "
    "InvoiceContacts.phone, InvoiceContacts.mobile, InvoiceContacts.email, InvoiceContacts.MemberNum, "
    "InvoiceContacts.ValidFrom, InvoiceContacts.ValidTo, InvoiceContactTypes.ContactTypeName, "
    "InvoiceAddresses.address, InvoiceAddresses.title, InvoiceAddresses.FirstName, InvoiceAddresses.surname, "
    "InvoiceAddresses.CompanyName, InvoiceAddresses.PostCode, InvoiceRegions.RegionName, invoices.InvoiceId, "
    "invoices.InvoiceNumber, invoices.InvoiceReference, invoices.InvoiceDate, invoices.SubTotal, invoices.TaxTotal, "
    "invoices.InvoiceTotal, invoices.OutstandingBalance, invoices.DiscountNetTotal, invoices.DiscountGrossTotal, "
    "weights.IncludeInReuseCredits FROM (((((((((((((items INNER JOIN weights ON weights.WeightId=items.fkItemTypeId) "
    "INNER JOIN ItemStatus ON ItemStatus.ItemStatusId=items.fkItemStatusId) INNER JOIN ItemLocations ON "
    "ItemLocations.LocationId=items.fkLocationId) INNER JOIN ItemCategories ON "
    "ItemCategories.CategoryId=weights.fkCategoryId) INNER JOIN addresses AS SupplierAddresses ON "
    "SupplierAddresses.AddressId=items.fkSupplierAddressId) INNER JOIN contacts AS SupplierContacts ON "
    "SupplierContacts.ContactId=SupplierAddresses.fkContactId) INNER JOIN ContactTypes AS SupplierContactTypes ON "
    "SupplierContactTypes.ContactTypeId=SupplierContacts.fkContactTypeId) INNER JOIN regions AS SupplierRegions ON "
    "SupplierRegions.RegionId=SupplierAddresses.fkRegionId) LEFT JOIN invoices ON "
    "invoices.InvoiceId=items.FirstInvoiceId) LEFT JOIN addresses AS InvoiceAddresses ON "
    "InvoiceAddresses.AddressId=invoices.fkInvoiceAddressId) LEFT JOIN contacts AS InvoiceContacts ON "
    "InvoiceContacts.ContactId=InvoiceAddresses.fkContactId) LEFT JOIN ContactTypes AS InvoiceContactTypes ON "
    "InvoiceContactTypes.ContactTypeId=InvoiceContacts.fkContactTypeId) LEFT JOIN regions AS InvoiceRegions ON "
    "InvoiceRegions.RegionId=InvoiceAddresses.fkRegionId)";

// Starts with its own " and", so it can be added behind any finished condition. It looks for
// status 2 in the log and does not compare the item's present status.
const std::string kDiscardedHistory =
    " and items.ItemId in (select fkItemId from LOG_ItemStatusHistory where fkItemStatusId=2)";

// Starts from the defaults and changes only the kind and the start dates, so a case shows just the
// settings it adds. The end dates come from the moment passed in: 2026-03-31 15:00 appears in the
// statements as '2026-03-31', without its time.
ItemDataQuery march(int kind) {
  ItemDataQuery q = newItemDataQuery(DateTime(2026, 3, 31, 15, 0), -1);
  q.kind = kind;
  // Both pages get the same start date, so the helper serves new and discarded items alike.
  q.newItemsStartDate = q.discardedStartDate = DateTime(2026, 3, 1);
  return q;
}

// Compares the whole statement and its bound values, not just fragments, so a condition that
// moves, doubles or disappears is noticed.
TEST(ItemDataStatement, GoldenTexts) {
  // The query is held by value. A case keeps the settings it had when it was pushed, and the same
  // q can then be changed further for the next case.
  struct Case {
    const char* name;
    ItemDataQuery query;
    std::string where;
    db::Values values;
  };
  std::vector<Case> cases;
  const std::string collected = " where items.system=0 and items.DateCollected>=CONVERT(datetime, '2026-03-01') and "
                                "items.DateCollected<=CONVERT(datetime, '2026-03-31')";
  // Discarded items need a status marked as discarded as well as a date in the range; the date
  // alone is not enough.
  const std::string discarded = " where items.system=0 and items.DateDiscarded>=CONVERT(datetime, '2026-03-01') and "
                                "items.DateDiscarded<=CONVERT(datetime, '2026-03-31') and ItemStatus.discarded=1";
  cases.push_back({"new items, every filter (all)", march(kNewItemsQuery), collected, {}});
  {
    ItemDataQuery q = march(kNewItemsQuery);
    q.itemTypeIds = {7, 9};  // left from an earlier category: "(all)" adds no condition
    cases.push_back({"category (all) with types left", q, collected, {}});
    // The same two ids that were ignored under "(all)" now count. The category id itself never
    // appears in the condition, only the chosen item types joined by "or", and this group stands
    // before the dates.
    q.categoryId = 4;
    cases.push_back({"two item types", q,
                     " where items.system=0 and ( items.fkItemTypeId=7 or items.fkItemTypeId=9) and "
                     "items.DateCollected>=CONVERT(datetime, '2026-03-01') and items.DateCollected<=CONVERT(datetime, "
                     "'2026-03-31')",
                     {}});
  }
  {
    ItemDataQuery q = march(kNewItemsQuery);
    // Value 1 moves both ends of the range from DateCollected to DateAdded.
    q.newItemsUseDate = 1;
    q.newItemsStatusId = 2;
    cases.push_back({"date added, current status", q,
                     " where items.system=0 and items.DateAdded>=CONVERT(datetime, '2026-03-01') and "
                     "items.DateAdded<=CONVERT(datetime, '2026-03-31') and items.fkItemStatusId=2",
                     {}});
    // With behaviour 1 the status id is looked up in the history, and the comparison with
    // items.fkItemStatusId is gone rather than added to it.
    q.newItemsStatusBehaviour = 1;
    cases.push_back({"date added, status history", q,
                     " where items.system=0 and items.DateAdded>=CONVERT(datetime, '2026-03-01') and "
                     "items.DateAdded<=CONVERT(datetime, '2026-03-31')" +
                         kDiscardedHistory,
                     {}});
  }
  {
    ItemDataQuery q = march(kNewItemsQuery);
    q.newItemsContactTypeId = 3;
    // The apostrophe and the percent sign show that the text is bound and not written into the
    // statement. It gets one "%" on each side and is otherwise unchanged, so "O'Brien 50%" becomes
    // "%O'Brien 50%%" and its own percent sign still acts as a wildcard.
    q.newItemsSupplierText = "O'Brien 50%";
    q.newItemsRegionId = 2;
    // The ids are written into the statement as numbers, and only the free text becomes a "?". The
    // double blanks before "and" belong to the expected text.
    cases.push_back({"supplier contact type, text and region", q,
                     collected +
                         "  and SupplierContactTypes.ContactTypeId=3  and SupplierAddresses.calc_NameAndAddress like ?"
                         "  and SupplierAddresses.fkRegionId=2",
                     {db::Value("%O'Brien 50%%")}});
  }
  cases.push_back({"discarded, every filter (all)", march(kDiscardedItemsQuery), discarded, {}});
  {
    ItemDataQuery q = march(kDiscardedItemsQuery);
    q.discardedStatusId = 2;
    q.discardedStatusBehaviour = 1;
    q.discardedContactTypeId = 3;
    q.discardedText = "Mill Lane";
    q.discardedRegionId = 4;
    // A setting of the new items page must leave no trace in a discarded items statement. It stays
    // set for the next case too.
    q.newItemsSupplierText = "not this page's";
    // These filters go from the item through InvoiceLines to its invoices, so they describe the
    // buyer and not the supplier. The text is searched in two places, the invoice address or the
    // invoice notes, which is why the same value is bound twice, once for each "?".
    cases.push_back(
        {"discarded, the three sub-selects", q,
         discarded + kDiscardedHistory +
             " and items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from "
             "invoices where fkInvoiceAddressId in (select AddressId from addresses where fkContactId in (select "
             "ContactId from contacts where fkContactTypeId=3)))) and ((items.ItemId in (select fkItemId from "
             "InvoiceLines where fkInvoiceId in (select InvoiceId from invoices where fkInvoiceAddressId in (select "
             "AddressId from addresses where calc_NameAndAddress like ?))))or (items.ItemId in (select fkItemId from "
             "InvoiceLines where fkInvoiceId in (select InvoiceId from invoices where InvoiceNotes like ?)))) and "
             "items.ItemId in (select fkItemId from InvoiceLines where fkInvoiceId in (select InvoiceId from invoices "
             "where fkInvoiceAddressId in (select AddressId from addresses where fkRegionId=4)))",
         {db::Value("%Mill Lane%"), db::Value("%Mill Lane%")}});
    // Back to the item's own status, with the other filters switched off: -1 for the ids and an
    // empty text each add no condition.
    q.discardedStatusBehaviour = 0;
    q.discardedContactTypeId = q.discardedRegionId = -1;
    q.discardedText.clear();
    cases.push_back({"discarded, current status", q, discarded + " and items.fkItemStatusId=2", {}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkItemDataQuery(c.query), ItemDataQueryCheck::Runnable);
    const ItemDataStatement s = buildItemDataStatement(c.query);
    // The select list and joins are the same for each case here; filters change only the part
    // after them.
    EXPECT_EQ(s.query.getText(), kSelect + c.where);
    EXPECT_EQ(s.values, c.values);
  }

  // A category without any item type is refused before a statement is built, unlike "(all)", where
  // an empty type list is normal.
  ItemDataQuery q = march(kNewItemsQuery);
  q.categoryId = 4;
  EXPECT_EQ(checkItemDataQuery(q), ItemDataQueryCheck::NoItemTypes);
  // The category still has no item types here, yet the answer is Snapshot, and UnknownKind below.
  // The kind is therefore judged before the item types.
  q.kind = kSnapshotQuery;
  EXPECT_EQ(checkItemDataQuery(q), ItemDataQueryCheck::Snapshot);
  q.kind = -1;
  EXPECT_EQ(checkItemDataQuery(q), ItemDataQueryCheck::UnknownKind);
}

TEST(ItemDataColumns, TheTableAndTheTexts) {
  const std::vector<itemDataColumn_t>& columns = itemDataColumns();
  ASSERT_EQ(columns.size(), static_cast<size_t>(kItemDataColumnCount));
  for (int i = 0; i < kItemDataColumnCount; ++i) {
    // The id of a column equals its position, and the row tests rely on this when they index the
    // table by id.
    EXPECT_EQ(columns[static_cast<size_t>(i)].id, i);
    // The invoice side is one unbroken block, 46 to 71, which is 26 columns. Column 72 lies
    // outside it because its value comes from the item's type.
    EXPECT_EQ(columns[static_cast<size_t>(i)].invoiceSide, i >= 46 && i <= 71) << i;
  }
  EXPECT_STREQ(columns[0].heading, "Item Number");
  EXPECT_STREQ(columns[6].heading, "GA Post Sale Letter Date");
  EXPECT_STREQ(columns[72].heading, "Include In Reuse Credits");
  // The statement selects ContactNumber twice, the supplier's first. Column 56 is on the invoice
  // side, so it reads the second one under the name with the suffix.
  EXPECT_STREQ(columns[56].source, "ContactNumber_1");

  // 1980-01-01 stands for "no date" and prints as nothing, while the very next day prints
  // normally. A time of day is dropped.
  EXPECT_EQ(formatExportDate(DateTime(1980, 1, 1)), "");
  EXPECT_EQ(formatExportDate(DateTime(1980, 1, 2)), "1980-01-02");
  EXPECT_EQ(formatExportDate(DateTime(2026, 3, 7, 14, 5)), "2026-03-07");
  EXPECT_EQ(queryTypeToText(-1), "unknown");
  // The texts are matched with their letter case: "new items" in small letters is no known type
  // and gives -1.
  EXPECT_EQ(queryTypeFromText("Discarded Items"), kDiscardedItemsQuery);
  EXPECT_EQ(queryTypeFromText("snapshot"), kSnapshotQuery);
  EXPECT_EQ(queryTypeFromText("new items"), -1);
}

// ---- rows on a database ----------------------------------------------------------------------

int64_t number(const std::string& sql, const db::Values& values = {}) {
  // A query that yields no number gives -1, so a failed lookup in the setup shows up later as an
  // id that matches nothing.
  return DataModule_SQLServer->selectInteger(sql, values).value_or(-1);
}

void exec(const std::string& sql, const db::Values& values = {}) { DataModule_SQLServer->RunExecQuery(sql, values); }

// A new fixture object is made for each test, so a test may add items without changing what
// another one sees. The ids are read back after each insert instead of being assumed.
class ItemDataRows : public ::testing::Test {
 protected:
  // Parents are inserted before the rows that refer to them: types and regions, then contacts,
  // addresses, the invoice, and last the items with their history and invoice line.
  void SetUp() override {
    exec("insert into ContactTypes (ContactTypeName) values ('Company donor')");
    exec("insert into regions (RegionName) values ('North'), ('South')");
    donorType = number("select ContactTypeId from ContactTypes where ContactTypeName='Company donor'");
    north = number("select RegionId from regions where RegionName='North'");
    south = number("select RegionId from regions where RegionName='South'");
    exec("insert into ItemCategories (CategoryName) values ('Furniture')");
    furniture = number("select CategoryId from ItemCategories where CategoryName='Furniture'");
    // Both types belong to the one category, so a filter on item types can tell the items apart
    // where the category could not. Their differing reuse flags give one "Yes" and one empty cell.
    exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, IncludeInReuseCredits) values "
         "('Sofa', ?, 'SOF', 1), ('Table', ?, 'TAB', 0)",
         {furniture, furniture});
    sofa = number("select WeightId from weights where TypeCode='SOF'");
    table = number("select WeightId from weights where TypeCode='TAB'");

    // The buyer has contact type 1, which the created database already holds under the name
    // "Individual". The 1980-01-01 dates are there to come out as empty cells.
    exec("insert into contacts (ContactNumber, fkContactTypeId, phone, mobile, email, MemberNum, ValidFrom, ValidTo) "
         "values (501, ?, '0100 111', '0700 111', 'donor@example.org', 'M-17', '2025-01-01', '1980-01-01'), "
         "(502, 1, '0100 222', '0700 222', 'buyer@example.org', '', '1980-01-01', '1980-01-01')",
         {donorType});
    const int64_t donor = number("select ContactId from contacts where ContactNumber=501");
    const int64_t buyer = number("select ContactId from contacts where ContactNumber=502");
    // The address has CR LF breaks and one at its end; the output is expected as "1 Mill Lane,
    // Thornby", with no trailing comma. calc_NameAndAddress is filled in by hand because the text
    // filters search that column and not the separate name fields.
    exec("insert into addresses (fkContactId, title, FirstName, surname, CompanyName, address, PostCode, fkRegionId, "
         "calc_NameAndAddress) values (?, 'Mrs', 'Ann', 'O''Brien', 'Thornby Joinery', ?, 'QX1 1AA', ?, "
         "'Mrs Ann O''Brien, Thornby Joinery, 1 Mill Lane, Thornby, QX1 1AA')",
         {donor, "1 Mill Lane\r\nThornby\r\n", north});
    // This address breaks its line with a bare LF and must still come out as "Orchard House,
    // Eastfield". No company name is given, so that cell is expected to be empty.
    exec("insert into addresses (fkContactId, title, FirstName, surname, address, PostCode, fkRegionId, "
         "calc_NameAndAddress) values (?, 'Mr', 'George', 'Pennington', ?, 'QX2 7HT', ?, "
         "'Mr George Pennington, Orchard House, Eastfield, QX2 7HT')",
         {buyer, "Orchard House\nEastfield", south});
    donorAddress = number("select AddressId from addresses where PostCode='QX1 1AA'");
    buyerAddress = number("select AddressId from addresses where PostCode='QX2 7HT'");

    // The notes hold a percent sign and words found in neither address, so a match on "50% of" can
    // only come from the notes.
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId, InvoiceReference, InvoiceNotes, SubTotal, TaxTotal, InvoiceTotal, OutstandingBalance, "
         "DiscountNetTotal, DiscountGrossTotal) values (700, '2026-03-12 11:00:00', ?, ?, 1, 1, 'PO 17', "
         "'Deliver at 50% of the van slot', 40, 8, 48, 12.5, 0, 0)",
         {buyerAddress, buyerAddress});
    invoice = number("select InvoiceId from invoices where InvoiceNumber=700");

    // 2001 sold to the buyer; 2002 never sold; 2003 supplied from an address whose region is gone.
    addItem(2001, "Sofa, green", sofa, 2, donorAddress, invoice, "2026-03-10 00:00:00", "2026-03-12 11:00:00");
    // Sets what addItem does not take. ItemPrice2 gets a calculation method but no VAT code of its
    // own, and ElecRetestDate is left alone so that its cell can be checked as empty.
    exec("update items set ItemPrice=12, fkItemPriceVatCodeId=1, ItemPriceVatCalcMethod=0, ItemPrice2=10, "
         "ItemPrice2VatCalcMethod=1, CostPrice=5, fkCostPriceVatCodeId=2, FirstInvoiceSalePrice=48, ItemWeight=40.5, "
         "InvoiceNumbers='700', PATNumber='P-9', ElecTestDate='2026-03-11' where ItemNumber=2001");
    // The discarded filters reach the buyer through this line and not through FirstInvoiceId.
    // Without it the cases on contact type, text and region would list nothing.
    exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkItemId) values (?, 'Sofa', 40, 1, ?)",
         {invoice, number("select ItemId from items where ItemNumber=2001")});
    // Unsold items carry FirstInvoiceId 1, and the tests expect a "-" in the invoice columns for
    // them.
    addItem(2002, "Table, pine", table, 1, donorAddress, 1, "2026-03-15 09:30:00", "1980-01-01 00:00:00");
    exec("update items set FirstInvoiceSalePrice=7.5 where ItemNumber=2002");
    // Region 999 does not exist, so the insert has to run with the key checks off. The inner join
    // on regions then finds no partner, and item 2003 stays out of the results.
    db.withoutKeyChecks("insert into addresses (fkContactId, address, fkRegionId, calc_NameAndAddress) values (" +
                        std::to_string(donor) + ", 'Lost region', 999, 'Lost region')");
    addItem(2003, "Chair", sofa, 1, number("select AddressId from addresses where address='Lost region'"), 1,
            "2026-03-16 00:00:00", "1980-01-01 00:00:00");
  }

  // The collected date is also stored as the date added, so both date choices see the same day.
  void addItem(int itemNumber, const std::string& name, int64_t type, int status, int64_t supplier, int64_t firstInvoice,
               const std::string& collected, const std::string& discarded) {
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
         "FirstInvoiceId, DateCollected, DateAdded, DateDiscarded) values (?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
         {itemNumber, name, type, status, supplier, firstInvoice, collected, collected, discarded});
    // The history gets status 1 whatever status the item has now. Item 2001 is thus at status 2
    // with only status 1 in its log, which is what separates the "history" cases from the "current
    // status" cases.
    exec("insert into LOG_ItemStatusHistory (EntryDateTime, fkItemId, fkItemStatusId) values (?, ?, 1)",
         {collected, number("select ItemId from items where ItemNumber=?", {itemNumber})});
  }

  // Every row of the query with all 73 columns, by item number and then by heading.
  std::map<int, std::map<std::string, std::string>> run(const ItemDataQuery& q) {
    const ItemDataStatement s = buildItemDataStatement(q);
    DataSet ds;
    // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
    // void. A failing statement is reported with the database's own error text.
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, s.query.getText(), s.values))
        << DataModule_SQLServer->getLastError();
    std::vector<int> ids;
    for (const itemDataColumn_t& c : itemDataColumns()) ids.push_back(c.id);
    // The rows go through the list model before they are compared, so the tests check the texts a
    // user would see and not the raw fields.
    RecordListRows lines;
    readItemDataRows(ds, ids, lines);
    RecordListModel model;
    QStringList headings;
    for (const itemDataColumn_t& c : itemDataColumns()) headings << c.heading;
    model.setColumns(headings);
    model.setRows(std::move(lines));
    std::map<int, std::map<std::string, std::string>> out;
    for (int row = 0; row < model.rowCount(); ++row) {
      // The model's key is the item number. Rows with the same key would share one entry of the
      // map, just as columns with the same heading would share one cell.
      auto& cells = out[model.key(row)];
      for (int c = 0; c < kItemDataColumnCount; ++c) cells[fromQ(headings[c])] = fromQ(model.text(row, c));
      EXPECT_EQ(cells["Item Number"], std::to_string(model.key(row))) << "the key is the row's item number";
    }
    return out;
  }
  // The statement has no ORDER BY; the map puts the item numbers in rising order, so the expected
  // lists must be written that way too.
  std::vector<int> numbers(const ItemDataQuery& q) {
    std::vector<int> out;
    for (const auto& [n, cells] : run(q)) out.push_back(n);
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the database is created after the
  // program state and goes away before it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  int64_t donorType = 0, north = 0, south = 0, furniture = 0, sofa = 0, table = 0;
  int64_t donorAddress = 0, buyerAddress = 0, invoice = 0;
};

TEST_F(ItemDataRows, SupplierAndBuyerColumns) {
  auto rows = run(march(kNewItemsQuery));
  // Stops the test on a wrong count, since the checks below would otherwise read rows that
  // operator[] had just created empty.
  ASSERT_EQ(rows.size(), 2u) << "2003's supplier has no region: the inner joins leave it out";
  auto& sold = rows[2001];
  const std::map<std::string, std::string> expected = {
      {"Item Name", "Sofa, green"}, {"Item Weight", "40.5"}, {"Date Collected", "2026-03-10"},
      {"Date Discarded", "2026-03-12"}, {"GA Post Sale Letter Date", ""}, {"Elec Test Date", "2026-03-11"},
      {"Elec Retest Date", ""}, {"Item Sale Price", "48"}, {"PAT Number", "P-9"}, {"Invoices", "700"},
      {"Type Code", "SOF"}, {"Status", "Sold"}, {"Location", "Main site"}, {"Category", "Furniture"},
      {"Sup Contact", "501"}, {"Sup Type", "Company donor"}, {"Sup Title", "Mrs"}, {"Sup First Name", "Ann"},
      {"Sup Surname", "O'Brien"}, {"Sup Company", "Thornby Joinery"}, {"Sup Address", "1 Mill Lane, Thornby"},
      {"Sup Post Code", "QX1 1AA"}, {"Sup Region", "North"}, {"Sup Phone", "0100 111"}, {"Sup Mobile", "0700 111"},
      {"Sup Email", "donor@example.org"}, {"Sup Member Num", "M-17"}, {"Sup Member Start", "2025-01-01"},
      {"Sup Member End", ""}, {"Inv Number", "700"}, {"Inv Ref", "PO 17"}, {"Inv Date", "2026-03-12"},
      {"Inv Net", "40"}, {"Inv Tax", "8"}, {"Inv Gross", "48"}, {"Inv Sale Price", "48"}, {"Inv Outstanding", "12.5"},
      {"Inv Discount Net", "0"}, {"Inv Contact", "502"}, {"Inv Type", "Individual"}, {"Inv Title", "Mr"},
      {"Inv First Name", "George"}, {"Inv Surname", "Pennington"}, {"Inv Company", ""},
      {"Inv Address", "Orchard House, Eastfield"}, {"Inv Post Code", "QX2 7HT"}, {"Inv Region", "South"},
      {"Inv Phone", "0100 222"}, {"Inv Email", "buyer@example.org"}, {"Inv Member Start", ""},
      {"Inv Ident", std::to_string(invoice)}, {"Include In Reuse Credits", "Yes"},
  };
  // The headings must be spelled exactly as in the column table, because operator[] gives an empty
  // text for a heading it does not know.
  for (const auto& [heading, text] : expected) EXPECT_EQ(sold[heading], text) << heading;

  auto& unsold = rows[2002];
  // An item without an invoice shows "-" in the whole invoice block. That differs from an invoice
  // whose field is merely empty, such as "Inv Company" above, which shows nothing.
  for (int id = 46; id <= 71; ++id) {
    const std::string heading = itemDataColumns()[static_cast<size_t>(id)].heading;
    EXPECT_EQ(unsold[heading], "-") << heading;
  }
  EXPECT_EQ(unsold["Item Sale Price"], "7.5");
  // The flag belongs to the item's type, so it is empty for "no" and not "-", even though the item
  // was never sold.
  EXPECT_EQ(unsold["Include In Reuse Credits"], "");
  EXPECT_EQ(unsold["Date Discarded"], "");
}

TEST_F(ItemDataRows, EachPriceTripleIsAOneLineInvoice) {
  auto rows = run(march(kNewItemsQuery));
  // The sums behind the texts: 12 plus 20 % is 2.40 tax and 14.40 gross. For the second price 10
  // is already the gross, so the net is 10 / 1.2 = 8.33 and the tax the remaining 1.67.
  auto& sold = rows[2001];
  // 12 with VAT added at 20 %; the second price of 10 with VAT included, on the item price's
  // code; the cost price of 5 on its own zero-rate code.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Item Price Net", "12.00"},  {"Item Price Tax", "2.40"},  {"Item Price Gross", "14.40"},
      {"Item Price 2 Net", "8.33"}, {"Item Price 2 Tax", "1.67"}, {"Item Price 2 Gross", "10.00"},
      {"Cost Price Net", "5.00"},   {"Cost Price Tax", "0.00"},   {"Cost Price Gross", "5.00"}};
  for (const auto& [heading, text] : expected) EXPECT_EQ(sold[heading], text) << heading;
  // The raw numbers count ten-thousandths: 24000 is 2.40 and 144000 is 14.40.
  EXPECT_EQ(computePriceTotals(Currency(12), 1, 0), (PriceTotals{Currency(12), Currency::fromRaw(24000),
                                                                 Currency::fromRaw(144000)}));
}

TEST_F(ItemDataRows, FiltersAreValues) {
  struct Case {
    const char* name;
    // A std::function is needed because one of the lambdas captures the donor's contact type,
    // which is known only at run time.
    std::function<void(ItemDataQuery&)> set;
    std::vector<int> listed;
  };
  const int donor = static_cast<int>(donorType);
  // A lone "%" is bound as "%%%" and matches every supplier, so both items are listed. The text
  // with the quote is searched for literally and finds nothing; as part of the statement its "or
  // 1=1" would have listed rows. Item 2003 is missing from each list because of its region.
  const Case cases[] = {
      {"an apostrophe", [](ItemDataQuery& q) { q.newItemsSupplierText = "O'Brien"; }, {2001, 2002}},
      {"a percent sign", [](ItemDataQuery& q) { q.newItemsSupplierText = "%"; }, {2001, 2002}},
      {"text that would end the literal", [](ItemDataQuery& q) { q.newItemsSupplierText = "x' or 1=1 --"; }, {}},
      {"the buyer's name is not the supplier's", [](ItemDataQuery& q) { q.newItemsSupplierText = "Pennington"; }, {}},
      {"the donor's contact type", [donor](ItemDataQuery& q) { q.newItemsContactTypeId = donor; }, {2001, 2002}},
      {"another contact type", [](ItemDataQuery& q) { q.newItemsContactTypeId = 1; }, {}},
      {"status history", [](ItemDataQuery& q) {
         // Both items have status 1 in their log. In the next case only 2002 is left, because 2001
         // has status 2 now.
         q.newItemsStatusId = 1;
         q.newItemsStatusBehaviour = 1;
       }, {2001, 2002}},
      {"current status", [](ItemDataQuery& q) { q.newItemsStatusId = 1; }, {2002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new query, so no filter carries over from the one before.
    ItemDataQuery q = march(kNewItemsQuery);
    c.set(q);
    EXPECT_EQ(numbers(q), c.listed);
  }
  ItemDataQuery q = march(kNewItemsQuery);
  q.newItemsRegionId = static_cast<int>(north);
  EXPECT_EQ(numbers(q), (std::vector<int>{2001, 2002}));
  // South is the buyer's region only. An empty list proves that the filter reads the supplier's
  // address.
  q.newItemsRegionId = static_cast<int>(south);
  EXPECT_EQ(numbers(q), std::vector<int>{});
  q = march(kNewItemsQuery);
  q.categoryId = static_cast<int>(furniture);
  // Both items belong to the furniture category, so it is the type id that narrows the list to the
  // table.
  q.itemTypeIds = {static_cast<int>(table)};
  EXPECT_EQ(numbers(q), std::vector<int>{2002});
}

TEST_F(ItemDataRows, DiscardedItemsMatchTheirInvoices) {
  ItemDataQuery q = march(kDiscardedItemsQuery);
  // Only 2001 has a discard date in March; the other dates are 1980-01-01, far before the range.
  EXPECT_EQ(numbers(q), std::vector<int>{2001});
  const struct {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the region id is handed in
    // as an argument.
    void (*set)(ItemDataQuery&, int64_t south);
    std::vector<int> listed;
  } cases[] = {
      {"the buyer's contact type", [](ItemDataQuery& q, int64_t) { q.discardedContactTypeId = 1; }, {2001}},
      {"another contact type", [](ItemDataQuery& q, int64_t) { q.discardedContactTypeId = 2; }, {}},
      {"the invoice notes", [](ItemDataQuery& q, int64_t) { q.discardedText = "50% of"; }, {2001}},
      {"the invoice address", [](ItemDataQuery& q, int64_t) { q.discardedText = "Orchard"; }, {2001}},
      {"the supplier's address", [](ItemDataQuery& q, int64_t) { q.discardedText = "Mill Lane"; }, {}},
      {"the buyer's region", [](ItemDataQuery& q, int64_t s) { q.discardedRegionId = static_cast<int>(s); }, {2001}},
      {"a previous status", [](ItemDataQuery& q, int64_t) {
         // Status 1 is found in the log of 2001. As the current status, in the next case, it finds
         // nothing because the item is at status 2.
         q.discardedStatusId = 1;
         q.discardedStatusBehaviour = 1;
       }, {2001}},
      {"not the current status", [](ItemDataQuery& q, int64_t) { q.discardedStatusId = 1; }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    q = march(kDiscardedItemsQuery);
    c.set(q, south);
    EXPECT_EQ(numbers(q), c.listed);
  }
}

// The end date is compared as the start of that day, so an item collected at 00:00:00 is listed
// and one collected at 00:01:00 the same day is not.
TEST_F(ItemDataRows, TheEndDateEndsAtItsMidnight) {
  const QDate today = QDate::currentDate();
  const std::string midnight = fromQ(today.toString("yyyy-MM-dd")) + " 00:00:00";
  const std::string later = fromQ(today.toString("yyyy-MM-dd")) + " 00:01:00";
  addItem(2004, "Collected at midnight", sofa, 1, donorAddress, 1, midnight, "1980-01-01 00:00:00");
  addItem(2005, "Collected this morning", sofa, 1, donorAddress, 1, later, "1980-01-01 00:00:00");
  const std::vector<int> listed = numbers(newItemDataQuery(DateTime::now(), -1));
  // Counts single numbers and not the whole list, since whether the March items fall into the
  // default range depends on the day the test runs.
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 2004), 1);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 2005), 0);
}

// ---- query files ---------------------------------------------------------------------------

ItemDataQuery everySetting() {
  // Settings of the same sort mostly get different values, so two keys swapped between writer and
  // reader would break the round trip. The texts contain "=", "[", "]" and ";", which have a
  // meaning in ini files.
  ItemDataQuery q;
  q.kind = kDiscardedItemsQuery;
  q.title = "Collections = Q1, North";
  q.categoryId = 4;
  // Deliberately not in rising order: the file must keep the order in which the types were chosen.
  q.itemTypeIds = {9, 7, 12};
  q.newItemsUseDate = 1;
  q.newItemsStartDate = DateTime(2026, 1, 1);
  q.newItemsEndDate = DateTime(2026, 3, 31);
  q.newItemsStatusId = 3;
  q.newItemsStatusBehaviour = 1;
  q.newItemsContactTypeId = 2;
  q.newItemsSupplierText = "O'Brien [Mill Lane]";
  q.newItemsRegionId = 5;
  q.discardedStartDate = DateTime(2025, 12, 24);
  q.discardedEndDate = DateTime(2026, 2, 28);
  q.discardedStatusId = 6;
  q.discardedStatusBehaviour = 1;
  q.discardedContactTypeId = 8;
  q.discardedText = "a=b; c";
  q.discardedRegionId = 9;
  q.snapshotDate = DateTime(2026, 2, 14);
  q.snapshotStatusId = 10;
  return q;
}

// A fixed moment for the defaults of keys that a file lacks, so the expected values do not depend
// on the day.
const DateTime kNow(2026, 4, 10, 9, 30);

TEST(ItemDataQueryFile, EverySettingRoundTrips) {
  // Whatever the kind, the settings of the other pages must survive as well, because the
  // comparison covers the whole query.
  for (int kind : {kNewItemsQuery, kDiscardedItemsQuery, kSnapshotQuery}) {
    SCOPED_TRACE(kind);
    ItemDataQuery q = everySetting();
    q.kind = kind;
    const std::string text = itemDataQueryFileText(q);
    ItemDataQuery back;
    ASSERT_TRUE(parseItemDataQueryFile(text, kNow, back));
    EXPECT_EQ(back, q);
  }
  // The text as written: sections in order, each followed by an empty line; dates in the
  // computer's short form; the values raw.
  const std::string text = itemDataQueryFileText(everySetting());
  // The year is first shortened to "yy" and then widened, so both short forms end with four
  // digits: dd/MM/yy and dd/MM/yyyy each give dd/MM/yyyy. Widening "yyyy" directly would replace
  // both of its halves and give eight letters.
  const std::string start =
      fromQ(QLocale::system().toString(QDate(2026, 1, 1), QLocale::system().dateFormat(QLocale::ShortFormat)
                                                              .replace("yyyy", "yy")
                                                              .replace("yy", "yyyy")));
  // The item types are numbered from 0 and keep their order: 9, 7, 12. The title is written with
  // its "=" and comma as they are.
  EXPECT_EQ(text.substr(0, text.find("[NewItems]")),
            "[file]\r\nID=Quenlow Data Query\r\nversion=1\r\n\r\n[query]\r\ntitle=Collections = Q1, North\r\n"
            "type=Discarded Items\r\n\r\n[category]\r\nCategoryId=4\r\n\r\n[SelectedItemTypes]\r\n"
            "SelectedItemTypesCount=3\r\nSelectedItemType0=9\r\nSelectedItemType1=7\r\nSelectedItemType2=12\r\n\r\n");
  EXPECT_NE(text.find("[NewItems]\r\nUseDate=1\r\nStartDate=" + start + "\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("SupplierAddress=O'Brien [Mill Lane]\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Snapshot]\r\nDate="), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n\r\n");

  // "(all)" still writes the item-type section; a line break inside a text becomes a blank.
  ItemDataQuery all = newItemDataQuery(kNow, 1);
  // Contains one CR LF and one bare LF. Each break becomes a single blank, so the pair must not
  // turn into two.
  all.title = "Two\r\nlines\nhere";
  const std::string allText = itemDataQueryFileText(all);
  EXPECT_NE(allText.find("[SelectedItemTypes]\r\nSelectedItemTypesCount=0\r\n\r\n"), std::string::npos);
  EXPECT_NE(allText.find("title=Two lines here\r\n"), std::string::npos);
}

TEST(ItemDataQueryFile, TheIdentifiers) {
  // Begins with a line break because it is put directly behind the ID value.
  const std::string body = "\r\n[query]\r\ntitle=Old report\r\ntype=Discarded Items\r\n";
  const struct {
    const char* id;
    bool accepted;
  } cases[] = {{"Quenlow Data Query", true}, {"Quenlow Report", true},     {"Ardmere KX Report", true},
               {"quenlow report", false},    {"ARDMERE KX REPORT", false}, {"Quenlow Data", false},
               {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts from a fully set query, so a refused file that had already changed a field would be
    // noticed. The identifiers must match in letter case and in full, unlike section and key
    // names.
    ItemDataQuery q = everySetting();
    EXPECT_EQ(parseItemDataQueryFile(std::string("[file]\r\nID=") + c.id + body, kNow, q), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(q.title, "Old report");
      EXPECT_EQ(q.kind, kDiscardedItemsQuery);
    } else {
      EXPECT_EQ(q, everySetting()) << "a refused file changes nothing";
    }
  }
  ItemDataQuery q;
  EXPECT_FALSE(parseItemDataQueryFile("[query]\r\ntitle=no file section\r\n", kNow, q));
}

TEST(ItemDataQueryFile, ReadingAsTheOldFilesWereRead) {
  // Written by the program's own function, so the text suits the date format of whatever computer
  // runs the test.
  const std::string date = queryFileDateText(DateTime(2026, 2, 3));
  // Sections and keys in other letter case, LF line ends, "=" inside a value, blanks around keys.
  const std::string text = "\xEF\xBB\xBF[FILE]\nid=Quenlow Report\n[Query]\nTITLE=a=b=c\n type = snapshot\n"
                           "[CATEGORY]\ncategoryid=7\n[selecteditemtypes]\nSelectedItemTypesCount=2\n"
                           "SelectedItemType0=11\nSelectedItemType1=x\n[newitems]\nstartdate=" +
                           date + "\nStatusId= 4 \n[snapshot]\nDATE=" + date + "\n";
  ItemDataQuery q;
  // The text starts with a UTF-8 byte order mark, which must not become part of the first
  // section's name, or the file would be refused for want of its identifier.
  ASSERT_TRUE(parseItemDataQueryFile(text, kNow, q));
  // The line is split at its first "="; the later ones belong to the value.
  EXPECT_EQ(q.title, "a=b=c");
  EXPECT_EQ(q.kind, kSnapshotQuery);
  EXPECT_EQ(q.categoryId, 7);
  EXPECT_EQ(q.itemTypeIds, std::vector<int>{11}) << "an unreadable id names no item type";
  EXPECT_EQ(q.newItemsStartDate, DateTime(2026, 2, 3));
  EXPECT_EQ(q.newItemsStatusId, 4);
  EXPECT_EQ(q.snapshotDate, DateTime(2026, 2, 3));

  // Missing and unreadable keys take their defaults.
  ItemDataQuery defaults;
  // A bad value is no reason to refuse the file. The unreadable date, the word in place of a
  // number and the unknown type each fall back to the default, and the result equals a new query
  // made for the same moment.
  ASSERT_TRUE(parseItemDataQueryFile("[file]\r\nID=Quenlow Data Query\r\n[NewItems]\r\nStartDate=31/31/31x\r\n"
                                     "UseDate=one\r\n[query]\r\ntype=Weekly\r\n",
                                     kNow, defaults));
  ItemDataQuery expected = newItemDataQuery(kNow, -1);
  EXPECT_EQ(defaults, expected);

  // Item types under "(all)" select nothing; the same text as CR LF reads alike.
  const std::string all = "[file]\nID=Quenlow Data Query\n[category]\nCategoryId=-1\n[SelectedItemTypes]\n"
                          "SelectedItemTypesCount=1\nSelectedItemType0=3\n";
  ItemDataQuery lf, crlf;
  ASSERT_TRUE(parseItemDataQueryFile(all, kNow, lf));
  std::string withCr;
  // Turns each LF into CR LF, so the two texts differ in their line ends and nothing else.
  for (char c : all) withCr += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(parseItemDataQueryFile(withCr, kNow, crlf));
  // Category -1 is "(all)", so the listed type 3 is dropped even though its key is readable.
  EXPECT_TRUE(lf.itemTypeIds.empty());
  EXPECT_EQ(lf, crlf);

  // The dates: the computer's short form with a four-digit year, the time only when it is not
  // midnight; a text in the unambiguous yyyy-mm-dd form reads on every computer.
  EXPECT_EQ(parseQueryFileDate(queryFileDateText(DateTime(1999, 12, 31))), DateTime(1999, 12, 31));
  EXPECT_EQ(parseQueryFileDate(queryFileDateText(DateTime(2030, 6, 1, 14, 5, 9))), DateTime(2030, 6, 1, 14, 5, 9));
  // A time other than midnight follows the date after one blank, with seconds, so a full moment
  // survives the round trip.
  EXPECT_EQ(queryFileDateText(DateTime(2030, 6, 1, 14, 5, 9)), queryFileDateText(DateTime(2030, 6, 1)) + " 14:05:09");
  EXPECT_EQ(parseQueryFileDate("2026-03-07"), DateTime(2026, 3, 7));
  EXPECT_EQ(parseQueryFileDate("not a date"), std::nullopt);
}

TEST(ItemDataQueryFile, AHugeCountReadsOnlyTheKeysTheFileHolds) {
  // A count of 2^31-1 with three keys: read at once, the keys in number order, those at or past
  // the count and names the writer never makes left out. Looping up to the count would not end.
  const std::string text =
      "[file]\nID=Quenlow Data Query\n[category]\nCategoryId=4\n[SelectedItemTypes]\n"
      "SelectedItemTypesCount=2147483647\nSelectedItemType7=70\nselecteditemtype2=20\nSelectedItemType07=1\n"
      "SelectedItemType2=99\nSelectedItemType-1=2\nSelectedItemTypeX=3\nSelectedItemType2147483647=4\n";
  ItemDataQuery q;
  ASSERT_TRUE(parseItemDataQueryFile(text, kNow, q));
  // Key 2 comes before key 7 although the file has them the other way round. For the repeated key
  // 2 the first value, 20, wins over 99. "07", "-1" and "X" are not numbers as the writer forms
  // them, and 2147483647 equals the count, so it lies just past the last valid index.
  EXPECT_EQ(q.itemTypeIds, (std::vector<int>{20, 70}));

  ItemDataQuery limited;
  const std::string small = "[file]\nID=Quenlow Data Query\n[category]\nCategoryId=4\n[SelectedItemTypes]\n"
                            "SelectedItemTypesCount=1\nSelectedItemType0=5\nSelectedItemType1=6\n";
  // A count of 1 admits index 0 only.
  ASSERT_TRUE(parseItemDataQueryFile(small, kNow, limited));
  EXPECT_EQ(limited.itemTypeIds, std::vector<int>{5}) << "a key past the count is not read";
}

TEST(ItemDataQueryFile, WritingAndReadingFiles) {
  QTemporaryDir dir;
  const std::string path = fromQ(dir.filePath("q1.ini"));
  ASSERT_TRUE(writeItemDataQueryFile(path, everySetting()));
  ItemDataQuery q;
  ASSERT_TRUE(readItemDataQueryFile(path, kNow, q));
  EXPECT_EQ(q, everySetting());
  // Replaced whole.
  ASSERT_TRUE(writeItemDataQueryFile(path, newItemDataQuery(kNow, 2)));
  ASSERT_TRUE(readItemDataQueryFile(path, kNow, q));
  // The second query is equal only if nothing of the first file is left behind or mixed in.
  EXPECT_EQ(q, newItemDataQuery(kNow, 2));
  // A missing folder is not created; writing reports failure by its result, as does reading a
  // missing file.
  EXPECT_FALSE(writeItemDataQueryFile(fromQ(dir.filePath("no such folder/q.ini")), everySetting()));
  EXPECT_FALSE(readItemDataQueryFile(fromQ(dir.filePath("missing.ini")), kNow, q));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"q1.ini"}) << "no file left half-written";
}

TEST(ItemDataQueryFile, TheDemoSampleLoads) {
  ItemDataQuery q;
  // QUENLOW_SOURCE_DIR must be defined by the build as a string literal, because it is joined to
  // the path at compile time.
  ASSERT_TRUE(readItemDataQueryFile(QUENLOW_SOURCE_DIR "/database/seed/demo_query_june_donations.ini", kNow, q));
  EXPECT_EQ(q.title, "Donations added in June 2024");
  EXPECT_EQ(q.kind, kNewItemsQuery);
  EXPECT_EQ(q.newItemsUseDate, 1);
  EXPECT_EQ(q.newItemsStartDate, DateTime(2024, 6, 1));
  EXPECT_EQ(q.newItemsEndDate, DateTime(2024, 6, 30));
  // kNow lies in 2026, so a date in June 2024 must have been read from the file and cannot be a
  // default.
  EXPECT_EQ(q.discardedEndDate, DateTime(2024, 6, 30));
}

}  // namespace
