// The reuse credits calculator on a created database with donors of two contact types in two
// regions, a buyer, and items of a counted and an uncounted type on chosen days: the select and
// its bound pattern, the date bounds, the cells and totals, Refresh List keeping the old select
// and the list's state, the export and the copied totals; then the real main window's Data
// section on the demo data.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "platform/statusline.h"
#include "reports/reusecredits.h"
#include "shell/mainwindow.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/recordlist.h"

namespace {

using testsupport::columnTexts;

// Writes one mark for each value, so three values give "?, ?, ?", and the column list must name as
// many columns in the same order. The id returned is the largest in the table, which is the new
// row's as long as ids grow and nothing else inserts meanwhile.
int addRow(const std::string& table, const std::string& idColumn, const std::string& columns, const db::Values& values) {
  std::string marks;
  for (size_t i = 0; i < values.size(); ++i) marks += i ? ", ?" : "?";
  DataModule_SQLServer->RunExecQuery("insert into " + table + " (" + columns + ") values (" + marks + ")", values);
  return static_cast<int>(*DataModule_SQLServer->selectInteger("select max(" + idColumn + ") from " + table));
}

// The defaults describe a sold item without an invoice, discarded on 3 March 2026, so that a plain
// item falls inside the March searches. Tests name the fields they set, and designated
// initialisers must follow the order of declaration here. Number, type and address have no default
// and are given by each test.
struct Item {
  int number;
  int type;
  int status = 2;
  int address;
  std::string discarded = "2026-03-03 00:00:00";
  // The same id as remoteOptions.NoInvoiceId in SetUp; the two have to stay equal for an item to
  // count as having no buyer.
  int invoice = 1;
  std::string price = "0";
  std::string collected = "2026-01-10 00:00:00";
  std::string added = "2026-01-11 00:00:00";
  int system = 0;
};

class ReuseCredits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form preselects this status in initialise and resetSearch, so it must be set before a
    // form is initialised. It matches the default status of Item, which is why plain items are
    // found without choosing a status.
    remoteOptions.DefaultSoldItemStatusId = 2;  // "Sold"
    remoteOptions.NoInvoiceId = 1;
    currentOperator.setRight(OperatorRight::AllowExportData, true);
    // Rows are added from the referred to the referring: types and regions, then contacts,
    // addresses and the invoice, because each later row stores ids returned by the earlier calls.
    business = addRow("ContactTypes", "ContactTypeId", "ContactTypeName", {"Business"});
    north = addRow("regions", "RegionId", "RegionName, system", {"North", 0});
    south = addRow("regions", "RegionId", "RegionName, system", {"South", 0});
    const int ann = addRow("contacts", "ContactId", "ContactNumber, fkContactTypeId", {101, 1});
    const int shop = addRow("contacts", "ContactId", "ContactNumber, fkContactTypeId", {102, business});
    const int buyerContact = addRow("contacts", "ContactId", "ContactNumber, fkContactTypeId", {103, 1});
    // Shared by the three addresses below, whose values must keep this order. The last column,
    // calc_NameAndAddress, is the one the address search matches, so it repeats the name and
    // address as a single line.
    const char* addressColumns =
        "fkContactId, SortOrder, calc_FullName, CompanyName, address, PostCode, fkRegionId, calc_NameAndAddress";
    annAddress = addRow("addresses", "AddressId", addressColumns,
                        {ann, 1, "Mrs Ann Hollis", "", "1 High Street\r\nKestlebury", "QX1 1AA", north,
                         "Mrs Ann Hollis, 1 High Street, Kestlebury, QX1 1AA"});
    // The apostrophe and the percent sign are there for the search tests: one would end a quoted
    // text in a statement, the other is a pattern character.
    shopAddress = addRow("addresses", "AddressId", addressColumns,
                         {shop, 1, "", "O'Brien 100% Recycling", "Unit 4\r\nThornby", "QX2 7HT", south,
                          "O'Brien 100% Recycling, Unit 4, Thornby, QX2 7HT"});
    // The buyer has both a name and a company, so that each buyer cell of a sold item has a text
    // of its own to compare.
    buyerAddress = addRow("addresses", "AddressId", addressColumns,
                          {buyerContact, 1, "Mr Tom Ashby", "Ashby Lettings", "9 Mill Lane\r\nMillbrook", "QX1 2BD",
                           south, "Mr Tom Ashby, 9 Mill Lane, Millbrook, QX1 2BD"});
    invoice = addRow("invoices", "InvoiceId",
                     "InvoiceNumber, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, fkInvoiceStatusId, InvoiceDate",
                     {700, buyerAddress, buyerAddress, 1, 1, "2026-03-03 11:00:00"});
    // The two types differ in IncludeInReuseCredits, which the select requires to be 1. The weight
    // of 0.1 has no exact binary form, which makes the totals a test of rounding as well.
    counted = addRow("weights", "WeightId", "WeightDescription, fkCategoryId, TypeCode, weight, IncludeInReuseCredits",
                     {"Fridge", 1, "FRG", 0.1, 1});
    uncounted = addRow("weights", "WeightId", "WeightDescription, fkCategoryId, TypeCode, weight, IncludeInReuseCredits",
                       {"Paperback", 1, "BK", 0.3, 0});
  }
  int add(const Item& i) {
    return addRow("items", "ItemId",
                  "ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
                  "DateDiscarded, DateCollected, DateAdded, FirstInvoiceId, FirstInvoiceSalePrice, system",
                  {i.number, "Item " + std::to_string(i.number), i.type, i.status, 1, i.address, i.discarded,
                   i.collected, i.added, i.invoice, i.price, i.system});
  }
  // The range of the search, by the date chosen in "Use".
  static void range(TForm_ReuseCredits& f, QDate start, QDate end, int use = 0) {
    f.DateTimePicker_StartDate->setDate(start);
    f.DateTimePicker_EndDate->setDate(end);
    // Index 0 is shown as "Date Sold" but compares items.DateDiscarded; 1 compares DateCollected
    // and 2 DateAdded.
    f.ComboBox_UseDate->setCurrentIndex(use);
  }
  static void choose(QComboBox* combo, const std::string& text) {
    const int at = combo->findText(toQ(text));
    // A failed ASSERT returns from this helper alone, and the calling test goes on with the old
    // choice. The macro also requires the helper to return void.
    ASSERT_GE(at, 0) << text;
    combo->setCurrentIndex(at);
  }
  // Sorts the numbers as text, which puts "10" before "9", so an expected list must be sorted the
  // same way. The order of the lines in the list itself is therefore not checked by callers.
  static std::vector<std::string> numbers(const TForm_ReuseCredits& f) {
    std::vector<std::string> out = columnTexts(f.RzListView_Items, 0);
    std::sort(out.begin(), out.end());
    return out;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  int business = 0, north = 0, south = 0, annAddress = 0, shopAddress = 0, buyerAddress = 0, invoice = 0;
  int counted = 0, uncounted = 0;
};

// The joins up to the donor's region are inner, so an item needs a type, category, status, donor
// address, contact, contact type and region to be listed. The five joins on the buyer's side are
// left joins, which keep an item whose invoice or buyer is not found. The alias InvoiceAddresses
// lets the addresses table serve donor and buyer in one row.
const char* const kSelectHead =
    "SELECT items.ItemId, items.ItemNumber, items.ItemName, items.DateCollected, items.DateDiscarded, "
    "items.FirstInvoiceSalePrice, FirstInvoiceId, ItemCategories.CategoryName, ItemStatus.ItemStatusName, "
    "ContactTypes.ContactTypeName, addresses.address, addresses.calc_FullName, addresses.CompanyName, "
    "addresses.PostCode, weights.weight, weights.TypeCode, regions.RegionName, InvoiceAddresses.address, "
    "InvoiceAddresses.CompanyName, InvoiceAddresses.PostCode, InvoiceAddresses.calc_FullName, "
    "InvoiceRegions.RegionName FROM ((((((((((((items INNER JOIN weights ON weights.WeightId=items.fkItemTypeId) "
    "INNER JOIN ItemCategories ON ItemCategories.CategoryId=weights.fkCategoryId) INNER JOIN ItemStatus ON "
    "ItemStatus.ItemStatusId=items.fkItemStatusId) INNER JOIN addresses ON "
    "addresses.AddressId=items.fkSupplierAddressId) INNER JOIN contacts ON contacts.ContactId=addresses.fkContactId) "
    "INNER JOIN ContactTypes ON ContactTypes.ContactTypeId=contacts.fkContactTypeId) INNER JOIN regions ON "
    "regions.RegionId=addresses.fkRegionId) LEFT JOIN invoices ON invoices.InvoiceId=items.FirstInvoiceId) LEFT "
    "JOIN addresses AS InvoiceAddresses ON InvoiceAddresses.AddressId=invoices.fkInvoiceAddressId) LEFT JOIN "
    "contacts AS InvoiceContacts ON InvoiceContacts.ContactId=InvoiceAddresses.fkContactId) LEFT JOIN "
    "ContactTypes AS InvoiceContactTypes ON InvoiceContactTypes.ContactTypeId=InvoiceContacts.fkContactTypeId) "
    "LEFT JOIN regions AS InvoiceRegions ON InvoiceRegions.RegionId=InvoiceAddresses.fkRegionId)";

TEST_F(ReuseCredits, OpensWithTheDefaultsAndNoSearch) {
  TForm_ReuseCredits f;
  f.initialise();
  EXPECT_EQ(f.windowTitle(), "Reuse Credits Calculator");
  EXPECT_TRUE(f.Button1->isDefault());
  for (QComboBox* combo : {f.ComboBox_SupplierContactType, f.ComboBox_SupplierRegion, f.ComboBox_ItemStatus})
    EXPECT_EQ(combo->itemText(0), "(all)") << combo->objectName().toStdString();
  // Business was added by SetUp after the existing Individual, so its place ahead of it shows the
  // sorting by name.
  EXPECT_EQ(f.ComboBox_SupplierContactType->findText("Business"), 1) << "by name";
  EXPECT_EQ(f.ComboBox_SupplierContactType->findText("Individual"), 2);
  EXPECT_EQ(f.ComboBox_SupplierRegion->currentText(), "(all)");
  EXPECT_EQ(f.ComboBox_ItemStatus->currentText(), "Sold") << "the organisation's default sold status";
  EXPECT_EQ(f.ComboBox_UseDate->currentText(), "Date Sold");
  EXPECT_EQ(f.ComboBox_UseDate->count(), 3);
  EXPECT_EQ(f.ComboBox_UseDate->itemText(1), "Date Collected");
  EXPECT_EQ(f.ComboBox_UseDate->itemText(2), "Date Added");
  EXPECT_EQ(f.DateTimePicker_StartDate->date(), QDate::currentDate().addDays(-30));
  EXPECT_EQ(f.DateTimePicker_EndDate->date(), QDate::currentDate());
  EXPECT_FALSE(f.isSearchDefined());
  EXPECT_EQ(f.RzListView_Items->columnCount(), 20);
  EXPECT_EQ(f.RzListView_Items->columnCaption(19), "Buyer Region");
  for (QLabel* l : {f.Label_ItemsCount, f.Label_TotalWeight, f.Label_TotalSales}) {
    EXPECT_EQ(l->text(), "-");
    EXPECT_EQ(l->toolTip(), "Click to copy value to clipboard");
    EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
  }
  EXPECT_EQ(f.getSelectedItemId(), -1);

  // A default sold status that no status has: nothing chosen, and no status condition.
  remoteOptions.DefaultSoldItemStatusId = 999;
  // The reset reads the option again, so the changed id takes effect on a form that is already
  // open. Finding no such status leaves the box at -1, which has to be treated like "(all)" when
  // the query is built.
  f.resetSearch();
  EXPECT_EQ(f.ComboBox_ItemStatus->currentIndex(), -1);
  f.buildQuery();
  // The equals sign at the end matters: the join to ItemStatus also contains items.fkItemStatusId,
  // but followed by a bracket, so this text can come only from the condition.
  EXPECT_EQ(f.getSearchQuery().getText().find("items.fkItemStatusId="), std::string::npos);
}

TEST_F(ReuseCredits, RefreshBeforeAnySearchSaysSoAndLeavesTheList) {
  add({.number = 1, .type = counted, .address = annAddress});
  TForm_ReuseCredits f;
  f.initialise();
  // Created after initialise, so that statements run while the form fills its boxes are not among
  // the lines.
  testsupport::TraceCounter trace;
  f.ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Search Defined");
  EXPECT_EQ(boxes.last().text, "No search defined (press Search first)");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_TRUE(trace.lines.empty());

  // The refused refresh must not spoil the form: a normal search still works after it and defines
  // the query that the reset then takes away.
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  ASSERT_EQ(f.RzListView_Items->rowCount(), 1);
  EXPECT_EQ(f.Label_ItemsCount->text(), "1");
  // Reset Search empties the list and the totals; the next Refresh List has nothing to run.
  f.ToolButton_ResetSearch->click();
  EXPECT_EQ(f.RzListView_Items->rowCount(), 0);
  EXPECT_EQ(f.Label_ItemsCount->text(), "-");
  boxes.clear();
  trace.lines.clear();
  f.ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Search Defined");
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_EQ(f.Label_TotalWeight->text(), "-");
}

TEST_F(ReuseCredits, TheSelectAndItsConditionsInOrder) {
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 5));
  // The form starts with the default sold status chosen, which would add a condition of its own.
  choose(f.ComboBox_ItemStatus, "(all)");
  f.buildQuery();
  // These conditions are in each search, whatever is chosen: a type that counts, an item that is
  // not built in, and the two date bounds. With nothing else chosen there is no mark in the text,
  // so the list of values has to be empty.
  const std::string base = std::string(kSelectHead) +
                           " where weights.IncludeInReuseCredits=1 and items.system=0 and "
                           "items.DateDiscarded>=CONVERT(datetime, '2026-03-01') and "
                           "items.DateDiscarded<=CONVERT(datetime, '2026-03-05')";
  EXPECT_EQ(f.getSearchQuery().getText(), base) << "(all) adds no condition";
  EXPECT_TRUE(f.getSearchValues().empty());
  EXPECT_TRUE(f.isSearchDefined());

  range(f, QDate(2026, 3, 1), QDate(2026, 3, 5), 2);
  choose(f.ComboBox_SupplierContactType, "Business");
  choose(f.ComboBox_SupplierRegion, "South");
  choose(f.ComboBox_ItemStatus, "Sold");
  // The quote and the comment dashes would change the statement if the text were joined to it. The
  // select must show a plain mark instead, with the text found unchanged between two percent signs
  // in the values.
  f.Edit_SupplierAddress->setText("Mill' or 1=1 --");
  f.buildQuery();
  EXPECT_EQ(f.getSearchQuery().getText(),
            std::string(kSelectHead) +
                " where weights.IncludeInReuseCredits=1 and items.system=0 and "
                "items.DateAdded>=CONVERT(datetime, '2026-03-01') and items.DateAdded<=CONVERT(datetime, '2026-03-05') "
                "and contacts.fkContactTypeId=" + std::to_string(business) +
                " and addresses.calc_NameAndAddress like ? and addresses.fkRegionId=" + std::to_string(south) +
                " and items.fkItemStatusId=2");
  ASSERT_EQ(f.getSearchValues().size(), 1u);
  EXPECT_EQ(f.getSearchValues()[0], db::Value("%Mill' or 1=1 --%")) << "the typed text is a value";

  // The type, region, status and address chosen above are still set, so just the date part of the
  // text is looked for.
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 5), 1);
  f.buildQuery();
  EXPECT_NE(f.getSearchQuery().getText().find("items.DateCollected>=CONVERT(datetime, '2026-03-01') and "
                                              "items.DateCollected<=CONVERT(datetime, '2026-03-05')"),
            std::string::npos);
}

TEST_F(ReuseCredits, TheEndDateCountsFromItsMidnight) {
  // By each of the three dates: the start day and the end day at midnight are in, a time later on
  // the end day and the evening before the start are not.
  struct Case {
    int use;
    // A pointer to a member lets one loop put the tested date into a different column of Item on
    // each round.
    std::string Item::*column;
  } cases[] = {{0, &Item::discarded}, {1, &Item::collected}, {2, &Item::added}};
  int number = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.use);
    // Removes the items of the round before, along with any others that are not built in, so that
    // the expected numbers are the whole list.
    DataModule_SQLServer->RunExecQuery("delete from items where system=0");
    const std::pair<const char*, bool> days[] = {{"2026-03-01 00:00:00", true},
                                                 {"2026-03-05 00:00:00", true},
                                                 {"2026-03-05 10:00:00", false},
                                                 {"2026-02-28 23:59:00", false}};
    std::vector<std::string> expected;
    for (const auto& [when, listed] : days) {
      // Numbers run on from 11, four to a round: the first round expects 11 and 12, the second 15
      // and 16, the third 19 and 20. All have two digits, so sorting them as text keeps their
      // numeric order.
      Item item{.number = ++number, .type = counted, .address = annAddress};
      // Dates outside the range in the other two columns.
      item.discarded = item.collected = item.added = "2025-01-01 00:00:00";
      // Must come after the line that sets all three dates, or it would be overwritten. With the
      // other two in 2025, a search that compared the wrong column would list nothing.
      item.*c.column = when;
      add(item);
      if (listed) expected.push_back(std::to_string(number));
    }
    TForm_ReuseCredits f;
    f.initialise();
    range(f, QDate(2026, 3, 1), QDate(2026, 3, 5), c.use);
    f.Button1->click();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(numbers(f), expected);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ReuseCredits, TheCellsAndTotalsWithAndWithoutABuyer) {
  // Items 1 and 2 should be listed and the other three not, each for a single reason. Their price
  // of 99 would show at once in the total: the expected sum is 12.50 + 3.25 = 15.75, and the
  // weight 0.1 + 0.1 = 0.2.
  add({.number = 1, .type = counted, .address = annAddress, .invoice = invoice, .price = "12.50"});
  add({.number = 2, .type = counted, .address = shopAddress, .price = "3.25"});  // no invoice, still counted
  add({.number = 3, .type = uncounted, .address = annAddress, .price = "99"});    // a type that does not count
  add({.number = 4, .type = counted, .address = annAddress, .price = "99", .system = 1});  // built in
  add({.number = 5, .type = counted, .status = 1, .address = annAddress, .price = "99"});   // in stock
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(numbers(f), (std::vector<std::string>{"1", "2"}));
  const RecordListView* list = f.RzListView_Items;
  // The order of the two lines is not assumed. Whichever holds number 1 is the sold one, and the
  // other index follows as 1 minus it.
  const int sold = list->text(0, 0) == "1" ? 0 : 1, unsold = 1 - sold;
  std::vector<std::string> cells;
  for (int c = 0; c < 20; ++c) cells.push_back(fromQ(list->text(sold, c)));
  // Line breaks stored in an address come out as a comma, a space and a newline. Ann has no
  // company, which gives an empty cell, not the dash used for a missing buyer.
  EXPECT_EQ(cells, (std::vector<std::string>{"1", "Item 1", "General", "FRG", "Sold", "0.1", "2026-01-10", "Individual",
                                             "Mrs Ann Hollis", "", "1 High Street, \nKestlebury", "QX1 1AA", "North",
                                             "2026-03-03", "£12.50", "Mr Tom Ashby", "Ashby Lettings",
                                             "9 Mill Lane, \nMillbrook", "QX1 2BD", "South"}));
  EXPECT_GT(list->key(sold), 0);
  EXPECT_NE(list->key(sold), list->key(unsold));
  cells.clear();
  // Starts at the donor type, column 7. The last five cells are the buyer's, and they are dashes
  // because this item has no invoice.
  for (int c = 7; c < 20; ++c) cells.push_back(fromQ(list->text(unsold, c)));
  EXPECT_EQ(cells, (std::vector<std::string>{"Business", "", "O'Brien 100% Recycling", "Unit 4, \nThornby", "QX2 7HT",
                                             "South", "2026-03-03", "£3.25", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(f.Label_ItemsCount->text(), "2");
  EXPECT_EQ(f.Label_TotalWeight->text(), "0.2");
  EXPECT_EQ(f.Label_TotalSales->text(), "£15.75");

  // Selecting a line gives its item.
  f.RzListView_Items->setCurrentRow(sold);
  // The key of a line is the id of its item, not the item number shown in the first column.
  EXPECT_EQ(f.getSelectedItemId(), list->key(sold));

  // A search that finds nothing: zero totals, then the box.
  range(f, QDate(2020, 1, 1), QDate(2020, 1, 2));
  f.Button1->click();
  EXPECT_EQ(f.RzListView_Items->rowCount(), 0);
  // A search that ran and found nothing shows zeros; the dash is kept for totals without a
  // completed search.
  EXPECT_EQ(f.Label_ItemsCount->text(), "0");
  EXPECT_EQ(f.Label_TotalWeight->text(), "0");
  EXPECT_EQ(f.Label_TotalSales->text(), "£0.00");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Items");
  EXPECT_EQ(boxes.last().text, "No items where found using the specified criteria.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
}

TEST_F(ReuseCredits, TheSearchTextIsAPatternValue) {
  add({.number = 1, .type = counted, .address = annAddress});
  add({.number = 2, .type = counted, .address = shopAddress});
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  struct Case {
    const char* typed;
    std::vector<std::string> listed;
  } cases[] = {
      {"", {"1", "2"}},
      {"O'Brien", {"2"}},
      {"100%", {"2"}},
      {"%", {"1", "2"}},  // a pattern character in a value: it matches, it changes no statement
      {"Hollis", {"1"}},
      {"x' or '1'='1", {}},
      {"%' or 1=1 --", {}},
  };
  testsupport::TraceCounter trace;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    f.Edit_SupplierAddress->setText(c.typed);
    boxes.clear();
    trace.lines.clear();
    f.Button1->click();
    EXPECT_EQ(numbers(f), c.listed);
    ASSERT_EQ(trace.count("SELECT items.ItemId"), 1);
    for (const std::string& line : trace.lines) {
      // An empty text is found at the start of any string, so the check would fail for the first
      // case and is left out there.
      if (line.find("SELECT items.ItemId") != std::string::npos && c.typed[0]) {
        EXPECT_EQ(line.find(c.typed), std::string::npos) << "the text stays out of the statement";
      }
    }
    // The box for no items appears exactly when the list is empty, which is why the recorder is
    // cleared on each round.
    EXPECT_EQ(boxes.count(), c.listed.empty() ? 1u : 0u);
  }
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from items where system=0").value_or(0), 2);
}

TEST_F(ReuseCredits, TenItemsOfATenthOfAKiloWeighOne) {
  // Ten additions of 0.1 in a double give slightly less than 1, so the label shows "1" only
  // because the total is rounded before it is written.
  for (int i = 0; i < 10; ++i) add({.number = 100 + i, .type = counted, .address = annAddress});
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  EXPECT_EQ(f.Label_ItemsCount->text(), "10");
  EXPECT_EQ(f.Label_TotalWeight->text(), "1");

  // The weight texts: rounded to pence, the shortest decimal text.
  const std::pair<double, const char*> weights[] = {{0, "0"},          {0.1, "0.1"},        {12.5, "12.5"},
                                                    {18, "18"},        {0.125, "0.13"},     {0.1234, "0.12"},
                                                    {1234567.8, "1234567.8"}, {100000 * 0.1, "10000"}};
  for (const auto& [kg, text] : weights) EXPECT_EQ(TForm_ReuseCredits::weightText(kg), text) << kg;
}

TEST_F(ReuseCredits, RefreshRunsTheOldSelectKeepingTheSelectionAndScroll) {
  // Far more lines than fit into the 420 pixels set below, so that the list really has something
  // to scroll.
  for (int i = 0; i < 80; ++i) add({.number = 200 + i, .type = counted, .address = annAddress});
  TForm_ReuseCredits f;
  f.initialise();
  f.resize(900, 420);
  // The list has to be laid out for its scroll bar to have a range, hence the shown form and the
  // processing of events before the position is read.
  f.show();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  RecordListView* list = f.RzListView_Items;
  ASSERT_EQ(list->rowCount(), 80);
  list->setRowSelected(3, true);
  list->setRowSelected(60, true);
  list->scrollTo(list->model()->index(60, 0), QAbstractItemView::PositionAtTop);
  QApplication::processEvents();
  const int scroll = list->verticalScrollBar()->value();
  // At position 0 the comparison after the refresh would hold even if the scroll position were
  // lost, so the test stops here in that case.
  ASSERT_GT(scroll, 0);
  // Kept as keys and not as rows, because the refresh fills the list anew and the items have to be
  // recognised again.
  const std::vector<int> selected = list->selectedKeys();
  ASSERT_EQ(selected.size(), 2u);

  // New dates take effect at the next Search only.
  range(f, QDate(2020, 1, 1), QDate(2020, 1, 2));
  f.ToolButton_RefreshList->click();
  QApplication::processEvents();
  EXPECT_EQ(list->rowCount(), 80);
  EXPECT_EQ(list->selectedKeys(), selected);
  EXPECT_EQ(list->verticalScrollBar()->value(), scroll);
  EXPECT_TRUE(boxes.empty());
  f.Button1->click();
  EXPECT_EQ(list->rowCount(), 0);
  f.hide();
}

TEST_F(ReuseCredits, ASelectThatFailsShowsTheDatabaseError) {
  add({.number = 1, .type = counted, .address = annAddress});
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  // Refresh List needs a defined query, so one search must succeed before the table is taken away.
  f.Button1->click();
  ASSERT_EQ(f.RzListView_Items->rowCount(), 1);
  // The select joins regions for both donor and buyer, so it fails as soon as the name is gone.
  db.renameTable("regions", "regions_gone");
  f.ToolButton_RefreshList->click();
  ASSERT_EQ(boxes.count(), 1u);
  // The module's text, then the database's reason, which names the table.
  EXPECT_EQ(boxes.last().text.rfind("Failed to execute query\n", 0), 0u) << boxes.last().text;
  EXPECT_NE(boxes.last().text.find("regions"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The old lines are not left standing after a failure, and the totals go back to the dash
  // instead of a zero that could be taken for a result.
  EXPECT_EQ(f.RzListView_Items->rowCount(), 0);
  EXPECT_EQ(f.Label_ItemsCount->text(), "-");
  // The query outlives the failed run: with the table back, Refresh List works without a new
  // Search, and the count of boxes stays at the one from the failure.
  db.renameTable("regions_gone", "regions");
  f.ToolButton_RefreshList->click();
  EXPECT_EQ(f.RzListView_Items->rowCount(), 1);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ReuseCredits, TheExportAsksTheRightThenWritesTheList) {
  add({.number = 1, .type = counted, .address = annAddress, .invoice = invoice, .price = "12.50"});
  add({.number = 2, .type = counted, .address = shopAddress});
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
  TForm_ReuseCredits f;
  f.initialise();
  // The list is still empty and the right is granted, so this box comes from the missing data
  // alone.
  f.ToolButton_ExportCSV->click();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Without the right two dialogs are driven, the first cancelled and the second confirmed. No
  // save dialog is expected, and the recorder must still hold just the one box from before.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  f.ToolButton_ExportCSV->click();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(boxes.count(), 1u);

  currentOperator.setRight(OperatorRight::AllowExportData, true);
  const QString path = dir.filePath("reuse.csv");
  driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Export List to CSV");
    // Types the path into the file dialog's own name field, found by its object name, and accepts,
    // as a user would.
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  f.ToolButton_ExportCSV->click();
  EXPECT_EQ(driver.pending(), 0u);
  QFile written(path);
  // Opened without the text flag, so the line ends are compared exactly as they were written.
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(written.readAll());
  EXPECT_TRUE(text.startsWith("\"Item\",\"Name\",\"Category\",\"Type Code\",\"Status\",\"Weight\",\"Date Collected\","
                              "\"Donor Type\",\"Donor Name\",\"Donor Company\",\"Donor Address\",\"Donor Post Code\","
                              "\"Donor Region\",\"Date Sold\",\"Sale Price\",\"Buyer Name\",\"Buyer Company\","
                              "\"Buyer Address\",\"Buyer Post Code\",\"Buyer Region\"\r\n"))
      << fromQ(text.left(400));
  EXPECT_TRUE(text.contains("\"£12.50\",\"Mr Tom Ashby\"")) << fromQ(text);
  // Item 2 keeps the default price of 0, which is written as "£0.00", and its five buyer cells are
  // dashes as in the list.
  EXPECT_TRUE(text.contains("\"£0.00\",\"-\",\"-\",\"-\",\"-\",\"-\"")) << fromQ(text);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ReuseCredits, AClickOnATotalCopiesItsText) {
  // Three prices of 1000.5 make 3001.5, shown with a thousands comma and two decimals; three
  // weights of 0.1 make "0.3". The copied text is the label's, currency sign included.
  for (int i = 0; i < 3; ++i) add({.number = 300 + i, .type = counted, .address = annAddress, .price = "1000.5"});
  TForm_ReuseCredits f;
  f.initialise();
  range(f, QDate(2026, 3, 1), QDate(2026, 3, 31));
  f.Button1->click();
  std::string status;
  setStatusLineSink([&status](const std::string& text) {
    status = text;
    return true;
  });
  const std::pair<QLabel*, const char*> totals[] = {
      {f.Label_ItemsCount, "3"}, {f.Label_TotalWeight, "0.3"}, {f.Label_TotalSales, "£3,001.50"}};
  for (const auto& [label, text] : totals) {
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_EQ(status, std::string("\"") + text + "\" copied to clipboard");
  }
  // The sink holds a reference to the local status text, so it has to be removed before the test
  // returns.
  setStatusLineSink({});
}

// ---- through the real main window, on the demo data ----

class ReuseCreditsWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  // Dialogs opened inside another dialog's handler are queued on this same driver, so one check of
  // pending at the end covers the calculator, both item editors and the save dialog.
  testsupport::ModalDriver modals;
};

TEST_F(ReuseCreditsWindow, TheDataSectionOpensItOnTheDemoItems) {
  ASSERT_TRUE(form->BitBtn_ReuseCredits->isEnabled());
  QTemporaryDir dir;
  const QString path = dir.filePath("demo.csv");
  std::string status;
  setStatusLineSink([&status](const std::string& text) {
    status = text;
    return true;
  });
  // Filled while the dialog is open and compared after the click that opened it has returned.
  int listed = 0;
  std::string weight;
  modals.expect("TForm_ReuseCredits", [&](QDialog& d) {
    auto& f = static_cast<TForm_ReuseCredits&>(d);
    EXPECT_EQ(d.parentWidget(), form.get()) << "owned by the main window";
    // Every demo item by its date added, whatever its status.
    f.ComboBox_UseDate->setCurrentIndex(2);
    // The end date stays at the form's default, today. Index 0 of the status box is "(all)", which
    // lifts the preselected sold status.
    f.DateTimePicker_StartDate->setDate(QDate(2024, 1, 1));
    f.ComboBox_ItemStatus->setCurrentIndex(0);
    testsupport::click(d, "Button1");
    listed = f.RzListView_Items->rowCount();
    weight = fromQ(f.Label_TotalWeight->text());
    QTest::mouseClick(f.Label_TotalWeight, Qt::LeftButton);

    // Enter on a line opens its item in the item editor, and runs no search.
    d.show();
    f.RzListView_Items->setCurrentRow(0);
    const std::string number = fromQ(f.RzListView_Items->text(0, 0));
    std::string opened;
    modals.expect("TForm_EditItem", [&](QDialog& editor) {
      opened = fromQ(editor.windowTitle());
      testsupport::click(editor, "Button_Cancel");
    });
    // Button1 is the form's default button, so an Enter that the list did not keep for itself
    // would start a search; the trace shows that none ran.
    testsupport::TraceCounter trace;
    f.RzListView_Items->setFocus();
    QTest::keyClick(f.RzListView_Items, Qt::Key_Return);
    EXPECT_EQ(opened, "Editing Item " + number);
    EXPECT_EQ(trace.count("SELECT items.ItemId"), 0);
    // A double click opens it too.
    modals.expect("TForm_EditItem", [&](QDialog& editor) { testsupport::click(editor, "Button_Cancel"); });
    // The signal is sent directly, so no mouse position has to be worked out. Its handler was
    // registered anew above, because the first one was used up by the Enter key.
    emit f.RzListView_Items->doubleClicked(f.RzListView_Items->model()->index(0, 1));

    modals.expect("SaveDialog_ExportCSV", [&path](QDialog& save) {
      save.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      save.accept();
    });
    testsupport::click(d, "ToolButton_ExportCSV");
    testsupport::click(d, "ToolButton_Exit");
  });
  form->BitBtn_ReuseCredits->click();
  setStatusLineSink({});
  EXPECT_EQ(modals.pending(), 0u);
  // The streamed text is evaluated only when the check fails, so last is not called on an empty
  // recorder.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // Counts without the joins and without the type condition, so the two numbers agree only while
  // every demo item added since then has a counted type, complete donor data and a date within the
  // form's end date.
  const int items = static_cast<int>(
      DataModule_SQLServer->selectInteger("select count(*) from items where system=0 and DateAdded>='2024-01-01'")
          .value_or(0));
  // Guards against an empty demo database, with which a list of no lines would satisfy the next
  // check.
  EXPECT_GT(items, 5);
  EXPECT_EQ(listed, items);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), weight);
  EXPECT_EQ(status, "\"" + weight + "\" copied to clipboard");
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // One line end for the header and one for each item. Breaks inside an address cell are a bare
  // newline in the list, so they do not add to this count.
  EXPECT_EQ(QString::fromUtf8(written.readAll()).count("\r\n"), items + 1);
}

}  // namespace
