#pragma once
// The demo database with an operator logged in (itemsTest::ItemsTest), the script host started,
// no window places stored, and helpers to plant addresses and drops and to read back a drop's
// links and history.
#include <QDate>

#include <string>
#include <utility>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "items/itemsfixture.h"
#include "ui/scripthost.h"
#include "values/datetimetext.h"

namespace dropsTest {

using itemsTest::count;
using itemsTest::exec;
using itemsTest::number;

struct Event {
  std::string type, data;
  bool operator==(const Event&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.type << " | " << e.data; }
};

class DropsUiTest : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    localOptions.dropEditorForm = windowPosition_t{};
    localOptions.dropCreateForm = windowPosition_t{};
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  }
  void TearDown() override {
    closeScripting();
    ItemsTest::TearDown();
  }

  // A contact of its own with one address at that post code; returns the address id.
  int addAddress(const std::string& postCode, const std::string& name = "Ms Test Person") {
    static int next = 95000;
    const int contactNumber = ++next;
    DataModule_SQLServer->RunExecQuery("insert into contacts (ContactNumber) values (?)", {db::Value(contactNumber)});
    const int contactId = static_cast<int>(DataModule_SQLServer->lastInsertId());
    DataModule_SQLServer->RunExecQuery(
        "insert into addresses (fkContactId, SortOrder, calc_FullName, address, PostCode, calc_NameAndAddress) "
        "values (?, 1, ?, '1 Test Row', ?, ?)",
        {db::Value(contactId), db::Value(name), db::Value(postCode),
         db::Value(name + ", 1 Test Row, " + postCode)});
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  }

  // A drop at the address so many days from today.
  static int addDrop(int addressId, int days, int vanId = 1, int slotId = 1) {
    DataModule_SQLServer->RunExecQuery(
        "insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values (?, ?, ?, ?)",
        {db::Value(dateToSqlText(DateTime::now().date().addDays(days))), db::Value(vanId), db::Value(slotId),
         db::Value(addressId)});
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  }

  static int lastHistoryId() { return number("select coalesce(max(DropHistoryId), 0) from Log_DropHistory"); }

  // The events written for the drop after the event of that id, in order.
  static std::vector<Event> historySince(int dropId, int afterId) {
    std::vector<Event> events;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds,
        "select EventType, EventData from Log_DropHistory where fkDropId=? and DropHistoryId>? order by DropHistoryId",
        {db::Value(dropId), db::Value(afterId)}));
    for (; !ds.eof(); ds.next()) events.push_back({ds.field(0).asString(), ds.field(1).asString()});
    return events;
  }

  // The drop's links as (item, delivery), by item then kind.
  static std::vector<std::pair<int, bool>> links(int dropId) {
    std::vector<std::pair<int, bool>> out;
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select fkItemId, delivery from ItemDropLinks where fkDropId=? order by fkItemId, delivery",
        {db::Value(dropId)}));
    for (; !ds.eof(); ds.next()) out.emplace_back(ds.field(0).asInteger(), ds.field(1).asBoolean());
    return out;
  }

  static std::string shortDate(const QDate& d) { return d.toString("dd/MM/yyyy").toStdString(); }
};

}  // namespace dropsTest
