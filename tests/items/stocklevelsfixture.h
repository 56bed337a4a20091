#pragma once
// A database made by the creation code (its reference rows only) for the stock levels frame and
// the stock items window, with a fixed today: statuses 1 "In stock" and 3 "Refunded" count as
// stock and are available, 2 "Sold" does not count, 10 "Reserved" counts only up to its delivery
// day and is not available; categories 20 "Kitchen" and 21 "Garden" beside the reference
// "General"; every right held by the current operator; the message boxes recorded.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "items/stockstatusinfo.h"
#include "operators/operator.h"
#include "support/messageboxrecorder.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace stockLevelsTest {

inline void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

inline const DateTime kToday(2025, 3, 10, 10, 30);

class StockLevelsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setTodayForStockCount([] { return kToday; });
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, CountAsStock, AvailableStock, NotStockAfterDelivery, "
         "SortOrder) values (10, 'Reserved', 1, 0, 1, 4)");
    exec("insert into ItemCategories (CategoryId, CategoryName, system) values (20, 'Kitchen', 0)");
    exec("insert into ItemCategories (CategoryId, CategoryName, system) values (21, 'Garden', 0)");
    currentOperator.reset();
    for (int i = 0; i < kOperatorRightCount; ++i) currentOperator.setRight(static_cast<OperatorRight>(i), true);
  }
  void TearDown() override { setTodayForStockCount({}); }

  // An item type of the category, monitored or not.
  static void addType(int typeId, int categoryId, const std::string& description, bool monitored, int trigger,
                      int target) {
    DataModule_SQLServer->RunExecQuery(
        "insert into weights (WeightId, WeightDescription, fkCategoryId, MonitorStockLevel, LowStockTrigger, "
        "StockTarget) values (?, ?, ?, ?, ?, ?)",
        {typeId, description, categoryId, monitored, trigger, target});
  }
  // n items of the type in the status, delivered by drop 50 on that day ("2025-03-09") or with no
  // delivery drop; returns the last one's number.
  static int addItems(int typeId, int statusId, int n, const char* deliveryDay = nullptr) {
    static int number = 5000;
    for (int i = 0; i < n; ++i) {
      ++number;
      DataModule_SQLServer->RunExecQuery(
          "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, deliveryDropId, "
          "deliveryDropDate) values (?, ?, ?, ?, 1, ?, ?)",
          {number, "Item " + std::to_string(number), typeId, statusId, deliveryDay ? 50 : -1,
           std::string(deliveryDay ? deliveryDay : "1980-01-01")});
    }
    return number;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
};

}  // namespace stockLevelsTest
