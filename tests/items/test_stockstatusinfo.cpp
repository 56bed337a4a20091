// The count-as-stock statuses and the low-stock test on a database made by the creation code:
// the count-as-stock test of one item against a fixed today, the ids text, the counts, the
// low-stock test with its trigger, its first low type and its failed reads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "items/stockstatusinfo.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"

namespace {

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

const DateTime kToday(2025, 3, 10, 10, 30);

// The reference statuses 1 "In stock" and 3 "Refunded" count as stock, 2 "Sold" does not; 10
// "Reserved" counts only up to its delivery day.
class StockStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setTodayForStockCount([] { return kToday; });
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, CountAsStock, AvailableStock, NotStockAfterDelivery, "
         "SortOrder) values (10, 'Reserved', 1, 0, 1, 4)");
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, CountAsStock, SortOrder) values (11, 'Lent out', 0, 5)");
  }
  void TearDown() override { setTodayForStockCount({}); }

  // An item of the type in the status, delivered by drop 50 on that day, or with no drop.
  void addItem(int typeId, int statusId, const char* deliveryDay = nullptr, bool system = false) {
    static int number = 5000;
    ++number;
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, deliveryDropId, "
         "deliveryDropDate, system) values (" + std::to_string(number) + ", 'Item', " + std::to_string(typeId) + ", " +
         std::to_string(statusId) + ", 1, " + (deliveryDay ? "50" : "-1") + ", '" +
         (deliveryDay ? deliveryDay : "1980-01-01") + "', " + (system ? "1" : "0") + ")");
  }
  void addType(int typeId, bool monitored, const std::string& trigger) {
    exec("insert into weights (WeightId, WeightDescription, fkCategoryId, MonitorStockLevel, LowStockTrigger) values (" +
         std::to_string(typeId) + ", 'Type " + std::to_string(typeId) + "', 1, " + (monitored ? "1" : "0") + ", " +
         trigger + ")");
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

struct ItemCase {
  const char* what;
  int status;
  int dropId;
  DateTime dropDate;
  bool stock;
  int entry;  // the entry whose count is raised; -1 for none
};

TEST_F(StockStatusTest, TheCountAsStockTestOfOneItem) {
  const DateTime none = DateTime::emptyDate();
  const ItemCase cases[] = {
      {"no delivery rule, no drop", 1, -1, none, true, 0},
      {"no delivery rule, delivered yesterday", 3, 50, DateTime(2025, 3, 9), true, 1},
      {"delivery rule, delivered yesterday at 23:59", 10, 50, DateTime(2025, 3, 9, 23, 59, 59), false, 2},
      {"delivery rule, delivered today at 00:00", 10, 50, DateTime(2025, 3, 10), true, 2},
      {"delivery rule, delivered today at 23:59", 10, 50, DateTime(2025, 3, 10, 23, 59, 59), true, 2},
      {"delivery rule, delivered tomorrow", 10, 50, DateTime(2025, 3, 11), true, 2},
      {"delivery rule, no delivery drop (-1) though dated today", 10, -1, DateTime(2025, 3, 10), false, 2},
      {"a status that does not count as stock", 2, -1, none, false, -1},
      {"a status that does not count, of the same kind as the rule", 11, 50, DateTime(2025, 3, 11), false, -1},
      {"an unknown status", 99, -1, none, false, -1},
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.what);
    StockStatusInfo statuses;
    statuses.load();
    ASSERT_EQ(statuses.getEntryCount(), 3);
    int entry = -7;
    EXPECT_EQ(isStockItem(statuses, c.status, c.dropId, c.dropDate, &entry), c.stock);
    EXPECT_EQ(entry, c.entry);
    for (int i = 0; i < statuses.getEntryCount(); ++i)
      EXPECT_EQ(statuses.getEntry(i).count, i == c.entry ? 1 : 0) << "entry " << i;

    // The form for counting many: the same answer, the delivery day read only when it decides.
    int reads = 0;
    const std::function<DateTime()> day = [&reads, &c] {
      ++reads;
      return c.dropDate;
    };
    EXPECT_EQ(isStockItem(statuses, c.status, c.dropId, day, kToday), c.stock);
    EXPECT_EQ(reads, c.status == 10 && c.dropId != -1 ? 1 : 0);
  }
}

TEST_F(StockStatusTest, TheEntriesTheirIdsTextAndTheirCounts) {
  StockStatusInfo statuses;
  EXPECT_EQ(statuses.getEntryCount(), 0);
  EXPECT_EQ(statuses.getStatusIdsText(), "");
  statuses.load();
  EXPECT_EQ(statuses.getStatusIdsText(), "1,3,10");
  const stockStatusEntry_t& reserved = statuses.getEntry(2);
  EXPECT_EQ(reserved.ItemStatusName, "Reserved");
  EXPECT_FALSE(reserved.AvailableStock);
  EXPECT_TRUE(reserved.NotStockAfterDelivery);
  EXPECT_TRUE(statuses.getEntry(0).AvailableStock);

  EXPECT_EQ(statuses.countStatus(3), 1);
  EXPECT_EQ(statuses.countStatus(3), 1);
  EXPECT_EQ(statuses.countStatus(10), 2);
  statuses.getEntry(0).count = 40;  // changed in place
  EXPECT_EQ(statuses.countStatus(1), 0);
  EXPECT_EQ(statuses.getEntry(0).count, 41);
  EXPECT_EQ(statuses.getEntry(1).count, 2);

  statuses.load();  // every count back to 0, the same entries
  ASSERT_EQ(statuses.getEntryCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(statuses.getEntry(i).count, 0);

  exec("update ItemStatus set CountAsStock=0");
  statuses.load();
  EXPECT_EQ(statuses.getEntryCount(), 0);
  EXPECT_EQ(statuses.getStatusIdsText(), "");
  EXPECT_EQ(statuses.countStatus(1), -1);
}

TEST_F(StockStatusTest, ADuplicatedIdRaisesTheFirstEntry) {
  // A status list that names one status twice, read through the same procedure.
  db.renameTable("ItemStatus", "ItemStatus_kept");
  db.changeSchema("create table [ItemStatus] ([ItemStatusId] int, [ItemStatusName] nvarchar(100), [CountAsStock] bit, "
                  "[AvailableStock] bit, [NotStockAfterDelivery] bit, [SortOrder] int)");
  db.changeSchema("insert into [ItemStatus] values (7, 'First', 1, 1, 0, 1)");
  db.changeSchema("insert into [ItemStatus] values (7, 'Second', 1, 0, 1, 2)");
  StockStatusInfo statuses;
  statuses.load();
  ASSERT_EQ(statuses.getStatusIdsText(), "7,7");
  EXPECT_EQ(statuses.countStatus(7), 0);
  EXPECT_EQ(statuses.countStatus(7), 0);
  EXPECT_EQ(statuses.getEntry(0).count, 2);
  EXPECT_EQ(statuses.getEntry(1).count, 0);
  EXPECT_TRUE(isStockItem(statuses, 7, -1, DateTime::emptyDate())) << "the first entry has no delivery rule";
}

TEST_F(StockStatusTest, TheLowStockTrigger) {
  // Type 20 holds 5 stock items: 4 in stock and one reserved for delivery tomorrow; the items
  // delivered yesterday, a sold one, a built-in one and one of another type do not count.
  addType(20, true, "5");
  addType(21, false, "0");
  for (int i = 0; i < 4; ++i) addItem(20, 1);
  addItem(20, 10, "2025-03-11");
  addItem(20, 10, "2025-03-09 18:00:00");
  addItem(20, 2);
  addItem(20, 1, nullptr, true);
  addItem(21, 1);
  struct Case {
    const char* trigger;
    bool low;
  } const cases[] = {{"5", true}, {"4", false}, {"6", true}, {"0", false}, {"4294967296", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("trigger ") + c.trigger);
    exec(std::string("update weights set LowStockTrigger=") + c.trigger + " where WeightId=20");
    StockStatusInfo statuses;
    statuses.load();
    EXPECT_EQ(statuses.hasLowStock(), c.low);
  }
  // Delivered today: stock for the whole day, so 6 items and trigger 5 is no longer low.
  addItem(20, 10, "2025-03-10 23:59:00");
  exec("update weights set LowStockTrigger=5 where WeightId=20");
  StockStatusInfo statuses;
  statuses.load();
  EXPECT_FALSE(statuses.hasLowStock());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(StockStatusTest, TheTypesTheTestReadsAndWhereItStops) {
  StockStatusInfo statuses;
  statuses.load();
  {
    testsupport::TraceCounter trace;
    EXPECT_FALSE(statuses.hasLowStock()) << "no monitored type";
    EXPECT_EQ(trace.count("sp_stocklevels_selectLowStockItems "), 0);
  }
  addType(30, false, "3");  // not monitored: never read
  addType(31, true, "0");   // monitored with one item, above its trigger 0
  addItem(31, 1);
  addType(32, true, "4");
  exec("update weights set system=1 where WeightId=32");  // built in: never read
  {
    testsupport::TraceCounter trace;
    EXPECT_FALSE(statuses.hasLowStock());
    EXPECT_EQ(trace.count("sp_stocklevels_selectLowStockItems "), 1);
  }
  addType(33, true, "0");  // no items at all: count 0, low at trigger 0
  addType(34, true, "0");
  addType(35, true, "0");
  {
    testsupport::TraceCounter trace;
    EXPECT_TRUE(statuses.hasLowStock());
    EXPECT_EQ(trace.count("sp_stocklevels_selectLowStockItems "), 2) << "types 34 and 35 are not read";
    EXPECT_EQ(trace.count("@itemTypeId=33"), 1);
  }
  // With no count-as-stock statuses the ids list is empty and no item counts.
  exec("update ItemStatus set CountAsStock=0");
  exec("delete from weights where WeightId in (33, 34, 35)");
  statuses.load();
  EXPECT_TRUE(statuses.hasLowStock()) << "type 31's item no longer counts";
}

TEST_F(StockStatusTest, AFailedReadGivesNothingAndOneLine) {
  addType(40, true, "0");
  {
    db.renameTable("items", "items_gone");
    StockStatusInfo statuses;
    statuses.load();
    EXPECT_EQ(statuses.getEntryCount(), 3);
    testsupport::TraceCounter trace;
    EXPECT_FALSE(statuses.hasLowStock()) << "no low type when the items cannot be read";
    EXPECT_EQ(trace.count("Stock levels: "), 1);
    db.renameTable("items_gone", "items");
  }
  {
    db.renameTable("ItemStatus", "ItemStatus_gone");
    testsupport::TraceCounter trace;
    StockStatusInfo statuses;
    statuses.load();
    EXPECT_EQ(statuses.getEntryCount(), 0);
    EXPECT_EQ(trace.count("Stock levels: "), 1);
  }
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

}  // namespace
