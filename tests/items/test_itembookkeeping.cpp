// The copies an item keeps of its collection day, its delivery drop and its sales, recomputed
// from drops and invoices with one of them left out, on real databases made by the creation
// code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "items/itembookkeeping.h"
#include "platform/outputsink.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "values/identity.h"

namespace {

using TraceCounter = testsupport::TraceCounter;

// Reference rows: van 1, slot 1, address 1, the placeholder invoice 1.
class ItemBookkeepingTest : public ::testing::Test {
 protected:
  // The order matters: loadServerOptions reads from the database created on the line before it,
  // and the tests later compare against the remoteOptions it fills. The item then takes the lowest
  // existing type, status and location ids, so its foreign keys point at real rows whatever ids
  // the creation code gave them.
  void SetUp() override {
    db = std::make_unique<testsupport::TestDatabase>();
    ASSERT_TRUE(loadServerOptions());
    const std::string type = text("select min(WeightId) from weights");
    const std::string status = text("select min(ItemStatusId) from ItemStatus");
    location = text("select min(LocationId) from ItemLocations");
    mainDatabase().RunExecQuery(
        "insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId) values (5001, " + type + ", " +
        status + ", " + location + ")");
    // Must be read straight after the insert, since another insert on this connection would
    // replace the id.
    item = static_cast<int>(mainDatabase().lastInsertId());
  }
  void TearDown() override { db.reset(); }

  // Gives the first field of the first row. A failed query and an empty result both come back as
  // "none", which matches no expected value and is no valid literal when spliced into the insert
  // in SetUp.
  static std::string text(const std::string& sql) {
    DataSet ds;
    if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "none";
    return ds.field(0).asString();
  }
  // The column name is spliced into the statement because a name cannot be a bound parameter; the
  // item id is bound.
  std::string column(const std::string& name) const {
    DataSet ds;
    if (!mainDatabase().selectRow(ds, "select " + name + " from items where ItemId=?", {db::Value(item)}))
      return "none";
    return ds.field(0).asString();
  }
  // Converts through a date, so the time of day is cut off: a stored 2025-05-03 14:30:00 compares
  // as "2025-05-03".
  std::string day(const std::string& name) const {
    DataSet ds;
    if (!mainDatabase().selectRow(ds, "select " + name + " from items where ItemId=?", {db::Value(item)}))
      return "none";
    return dateToSqlText(ds.field(0).asDateTime());
  }

  // The date is bound as text and may carry a time. The returned id is what link() and the
  // updates' second argument take.
  static int addDrop(const std::string& date) {
    mainDatabase().RunExecQuery(
        "insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values (?, 1, 1, 1)", {db::Value(date)});
    return static_cast<int>(mainDatabase().lastInsertId());
  }
  // The flag picks the side: true links the item to the drop as a delivery, false as a collection.
  // One item can be linked to the same drop on both sides, as AFailedReadWritesNothing does.
  void link(int dropId, bool delivery) const {
    mainDatabase().RunExecQuery("EXEC sp_drops_addItemToDrop @itemId=?,  @dropId=?,  @delivery=?",
                                {db::Value(item), db::Value(dropId), db::Value(delivery)});
  }
  // The result is the row's id, not the invoice number. The updates and the first and last invoice
  // columns use the id, while InvoiceNumbers holds the number.
  int addInvoice(int number, const std::string& date) const {
    mainDatabase().RunExecQuery(
        "insert into invoices (InvoiceNumber, InvoiceDate, fkLocationId, fkInvoiceStatusId) values (?, ?, " + location +
            ", (select min(InvoiceStatusId) from InvoiceStatus))",
        {db::Value(number), db::Value(date)});
    return static_cast<int>(mainDatabase().lastInsertId());
  }
  // The total goes into the statement as a literal, so "12.25" reaches the server as an exact
  // decimal and never passes through a floating point value.
  void addLine(int invoiceId, const std::string& total) const {
    mainDatabase().RunExecQuery("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (?, ?, " + total +
                                    ")",
                                {db::Value(invoiceId), db::Value(item)});
  }

  // Everything is kept as text, so one comparison covers all seven columns and the stream operator
  // lets a failed EXPECT_EQ print both sides in full.
  struct Sale {
    std::string firstId, firstDate, firstPrice, lastId, lastDate, lastPrice, numbers;
    bool operator==(const Sale&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Sale& s) {
      return out << s.firstId << " " << s.firstDate << " " << s.firstPrice << " / " << s.lastId << " " << s.lastDate
                 << " " << s.lastPrice << " / [" << s.numbers << "]";
    }
  };
  // The braces in the return fill Sale by position, so the select list and the members must keep
  // the same order. EXPECT_TRUE is used because the ASSERT macros only work in functions that
  // return void.
  Sale sale() const {
    DataSet ds;
    EXPECT_TRUE(mainDatabase().selectRow(ds,
                                         "select FirstInvoiceId, FirstInvoiceDate, FirstInvoiceSalePrice, LastInvoiceId, "
                                         "LastInvoiceDate, LastInvoiceSalePrice, InvoiceNumbers from items where ItemId=?",
                                         {db::Value(item)}));
    return {ds.field(0).asString(), dateTimeToSqlText(ds.field(1).asDateTime()),
            formatCurrencyPlain(ds.field(2).asCurrency()), ds.field(3).asString(),
            dateTimeToSqlText(ds.field(4).asDateTime()), formatCurrencyPlain(ds.field(5).asCurrency()),
            ds.field(6).asString()};
  }

  // Declared before db, so it is destroyed after it and the program state outlives the database.
  testsupport::ProgramState state;
  std::unique_ptr<testsupport::TestDatabase> db;
  std::string location;
  int item = -1;
};

// The second argument of the update names a drop to ignore, and -1 ignores none. This lets the
// item be recomputed while the drop and its link rows are still in the database.
TEST_F(ItemBookkeepingTest, TheLatestDeliveryDropOtherThanTheOneLeftOut) {
  const int may3 = addDrop("2025-05-03");
  const int may10 = addDrop("2025-05-10");
  const int collection = addDrop("2025-06-01");  // a later collection drop is no delivery drop
  link(may3, true);
  link(may10, true);
  link(collection, false);

  // The candidates are 3 May and 10 May. 1 June is later than both but is linked as a collection,
  // so 10 May wins.
  updateItemDeliveryDrop(item, -1);
  EXPECT_EQ(column("deliveryDropId"), std::to_string(may10));
  EXPECT_EQ(day("deliveryDropDate"), "2025-05-10");

  updateItemDeliveryDrop(item, may10);  // the 10 May drop about to be deleted
  EXPECT_EQ(column("deliveryDropId"), std::to_string(may3));
  EXPECT_EQ(day("deliveryDropDate"), "2025-05-03");

  // Only the collection link is left now. The id and the date must both go back to their "no drop"
  // values, -1 and 1980-01-01, and not fall back on the 1 June collection.
  mainDatabase().RunExecQuery("delete from ItemDropLinks where delivery=1");
  updateItemDeliveryDrop(item, -1);
  EXPECT_EQ(column("deliveryDropId"), "-1");
  EXPECT_EQ(day("deliveryDropDate"), "1980-01-01");
}

TEST_F(ItemBookkeepingTest, TheLatestCollectionDropOtherThanTheOneLeftOut) {
  const int may3 = addDrop("2025-05-03 14:30:00");
  const int may10 = addDrop("2025-05-10");
  link(may3, false);
  link(may10, false);
  link(addDrop("2025-06-01"), true);  // a later delivery drop is no collection drop

  updateItemCollectedDate(item, -1);
  EXPECT_EQ(day("DateCollected"), "2025-05-10");
  updateItemCollectedDate(item, may10);
  EXPECT_EQ(day("DateCollected"), "2025-05-03");
  // The 1 June delivery link stays, so the reset to 1980-01-01 also shows that deliveries are not
  // used in place of a missing collection.
  mainDatabase().RunExecQuery("delete from ItemDropLinks where delivery=0");
  updateItemCollectedDate(item, -1);
  EXPECT_EQ(day("DateCollected"), "1980-01-01");
}

// The first pair of updates brings the row up to date. The second pair, under the trace, must read
// and compare but write nothing.
TEST_F(ItemBookkeepingTest, ValuesAlreadyStoredAreNotWrittenAgain) {
  link(addDrop("2025-05-03"), false);
  link(addDrop("2025-05-10"), true);
  updateItemCollectedDate(item, -1);
  updateItemDeliveryDrop(item, -1);
  ASSERT_EQ(day("DateCollected"), "2025-05-03");

  // Created after the first updates so that their own reads and writes are not counted.
  TraceCounter trace;
  updateItemCollectedDate(item, -1);
  updateItemDeliveryDrop(item, -1);
  // The single read proves that the update did its work; without it the zero write counts below
  // could simply mean that nothing ran.
  EXPECT_EQ(trace.count("sp_items_selectItemCollectedDate"), 1);
  EXPECT_EQ(trace.count("sp_items_updateDateCollected"), 0);
  EXPECT_EQ(trace.count("update items"), 0);

  // A stored day with another time of day is the same day.
  mainDatabase().RunExecQuery("update items set DateCollected='2025-05-03 09:00:00' where ItemId=?", {db::Value(item)});
  // The counts run on from above, so zero still covers both calls. Only the procedure name is
  // checked here, because the statement just run contains "update items" itself.
  updateItemCollectedDate(item, -1);
  EXPECT_EQ(trace.count("sp_items_updateDateCollected"), 0);
}

TEST_F(ItemBookkeepingTest, NoItemIdsAreLeftAlone) {
  link(addDrop("2025-05-03"), false);
  TraceCounter trace;
  // Both -1 and the configured NoItemId stand for "no item". The "sp_items_" prefix matches the
  // read as well as the write procedure, so the updates have to return before touching the
  // database.
  for (int id : {-1, remoteOptions.NoItemId}) {
    updateItemCollectedDate(id, -1);
    updateItemSaleInfo(id, -1);
  }
  EXPECT_EQ(trace.count("sp_items_"), 0);
  EXPECT_EQ(trace.count("update items"), 0);
}

TEST_F(ItemBookkeepingTest, FirstAndLastSaleWithAnInvoiceLeftOut) {
  const int inv101 = addInvoice(101, "2025-04-01 10:15:00");
  const int inv102 = addInvoice(102, "2025-04-20 16:45:30");
  addLine(inv102, "30.50");  // the later invoice's line written first: order is by invoice date
  addLine(inv101, "12.25");

  // The first sale is 101 of 1 April and the last is 102 of 20 April, although the line of 102 was
  // inserted first. InvoiceNumbers runs the other way, newest first: "102 101".
  updateItemSaleInfo(item, -1);
  EXPECT_EQ(sale(), (Sale{std::to_string(inv101), "2025-04-01 10:15:00", "12.25", std::to_string(inv102),
                          "2025-04-20 16:45:30", "30.50", "102 101"}));

  // With 102 ignored, one sale is left and fills both the first and the last columns.
  updateItemSaleInfo(item, inv102);  // invoice 102 about to be deleted
  EXPECT_EQ(sale(), (Sale{std::to_string(inv101), "2025-04-01 10:15:00", "12.25", std::to_string(inv101),
                          "2025-04-01 10:15:00", "12.25", "101"}));

  // The lines of 102 are really gone and 101 is ignored, so no sale remains. Each of the seven
  // columns must be reset: the ids to NoInvoiceId, the dates to 1980-01-01, the prices to zero and
  // the numbers to empty text.
  mainDatabase().RunExecQuery("delete from InvoiceLines where fkInvoiceId=?", {db::Value(inv102)});
  updateItemSaleInfo(item, inv101);  // the only invoice left out
  const std::string none = std::to_string(remoteOptions.NoInvoiceId);
  EXPECT_EQ(sale(), (Sale{none, "1980-01-01 00:00:00", "0.00", none, "1980-01-01 00:00:00", "0.00", ""}));
}

TEST_F(ItemBookkeepingTest, TwoLinesOfOneInvoiceAndThePlaceholderInvoice) {
  // Both lines share one invoice date, so only the order of the lines can separate them: 5.00
  // becomes the first price and 7.00 the last. The number is listed once per line, hence "230
  // 230".
  const int inv = addInvoice(230, "2025-04-01");
  addLine(inv, "5.00");
  addLine(inv, "7.00");
  updateItemSaleInfo(item, -1);
  Sale s = sale();
  EXPECT_EQ(s.firstPrice, "5.00");  // same date: the earlier line first
  EXPECT_EQ(s.lastPrice, "7.00");
  EXPECT_EQ(s.numbers, "230 230");

  // A line on the placeholder invoice is no sale.
  mainDatabase().RunExecQuery("delete from InvoiceLines where fkInvoiceId=?", {db::Value(inv)});
  // The row still holds 5.00, 7.00 and "230 230" from the update before, so the empty values below
  // must have been written by this call. The 9.00 must appear nowhere.
  addLine(remoteOptions.NoInvoiceId, "9.00");
  updateItemSaleInfo(item, -1);
  s = sale();
  EXPECT_EQ(s.firstId, std::to_string(remoteOptions.NoInvoiceId));
  EXPECT_EQ(s.firstPrice, "0.00");
  EXPECT_EQ(s.numbers, "");
}

// A read that fails must not be taken for "no drop": the stored values stay.
TEST_F(ItemBookkeepingTest, AFailedReadWritesNothing) {
  // Real values are stored on both sides first. If a failed read were treated as an empty result,
  // they would turn into -1 and 1980-01-01 and the last two checks would notice.
  const int drop = addDrop("2025-05-10");
  link(drop, true);
  link(drop, false);
  updateItemDeliveryDrop(item, -1);
  updateItemCollectedDate(item, -1);
  // With the table renamed, the updates' queries on drops fail with an error where they would
  // otherwise return rows. The error must reach the caller as DatabaseError.
  db->renameTable("drops", "drops_gone");
  EXPECT_THROW(updateItemDeliveryDrop(item, -1), DatabaseError);
  EXPECT_THROW(updateItemCollectedDate(item, -1), DatabaseError);
  db->renameTable("drops_gone", "drops");
  EXPECT_EQ(column("deliveryDropId"), std::to_string(drop));
  EXPECT_EQ(day("DateCollected"), "2025-05-10");
}

// The demo items linked to drops or sold carry what the updates would write for them: running
// the updates over every demo item changes nothing.
TEST(DemoBookkeeping, TheDemoItemsHoldWhatTheUpdatesWrite) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  ASSERT_TRUE(loadServerOptions());
  // Makes one line of text per item, ordered by ItemId, so two snapshots match position by
  // position and a difference prints the item's id with its values.
  auto snapshot = [] {
    std::vector<std::string> rows;
    DataSet ds;
    EXPECT_TRUE(mainDatabase().RunSelectQuery(
        ds, "select ItemId, DateCollected, deliveryDropId, deliveryDropDate, FirstInvoiceId, FirstInvoiceDate, "
            "FirstInvoiceSalePrice, LastInvoiceId, LastInvoiceDate, LastInvoiceSalePrice, InvoiceNumbers from items "
            "where system=0 order by ItemId"));
    for (; !ds.eof(); ds.next())
      rows.push_back(ds.field(0).asString() + ": " + dateToSqlText(ds.field(1).asDateTime()) + " | " +
                     ds.field(2).asString() + " " + dateToSqlText(ds.field(3).asDateTime()) + " | " +
                     ds.field(4).asString() + " " + dateTimeToSqlText(ds.field(5).asDateTime()) + " " +
                     formatCurrencyPlain(ds.field(6).asCurrency()) + " | " + ds.field(7).asString() + " " +
                     dateTimeToSqlText(ds.field(8).asDateTime()) + " " + formatCurrencyPlain(ds.field(9).asCurrency()) +
                     " | [" + ds.field(10).asString() + "]");
    return rows;
  };
  // Taken before the loop, since the updates write to the same columns.
  const std::vector<std::string> stored = snapshot();
  for (int itemId : mainDatabase().selectIds("select ItemId from items where system=0", {})) {
    updateItemCollectedDate(itemId, -1);
    updateItemDeliveryDrop(itemId, -1);
    updateItemSaleInfo(itemId, -1);
  }
  EXPECT_EQ(snapshot(), stored);
  // A query that fails or gives no row counts as -1, which fails the "at least 1" checks below.
  auto number = [](const std::string& sql) {
    DataSet ds;
    return mainDatabase().RunSelectQuery(ds, sql) && !ds.eof() ? ds.field(0).asInteger() : -1;
  };
  // What the item editor's tabs and panels have to show: an item on both sides of drops, one
  // sold on two invoices, and one of them addressed to someone other than its customer.
  EXPECT_GE(number("select count(*) from items where DateCollected>'1980-01-02' and deliveryDropId<>-1"), 1);
  // An unsold item holds the same placeholder id in both columns, so two different ids mean at
  // least two invoices.
  EXPECT_GE(number("select count(*) from items where FirstInvoiceId<>LastInvoiceId and FirstInvoiceId<>1"), 1);
  EXPECT_GE(number("select count(*) from invoices v where v.fkInvoiceAddressId<>v.fkCustomerAddressId and exists "
                   "(select 1 from InvoiceLines l where l.fkInvoiceId=v.InvoiceId and l.fkItemId>1)"),
            1);
}

}  // namespace
