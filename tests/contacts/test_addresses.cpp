// The order of a contact's addresses: the database's report of broken orders and their repair.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "contacts/addresses.h"
#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "database/value.h"
#include "support/testdatabase.h"

namespace {

TEST(AddressOrders, ContactsWithBrokenAddressOrders) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  EXPECT_TRUE(contactsWithInvalidAddressSortOrders().empty()) << "the demo contacts are in order";
  TDataModule_SQLServer& m = db.module();
  // Contact 2 has addresses 2 and 3 (1, 2), contacts 3, 4 and 5 one address each.
  struct Case {
    const char* sql;
    bool broken;
  } cases[] = {
      {"update addresses set SortOrder=3 where AddressId=3", true},                   // a gap: 1, 3
      {"update addresses set SortOrder=1 where AddressId=3", true},                   // a repeat: 1, 1
      {"update addresses set SortOrder=SortOrder+1 where fkContactId=2", true},       // wrong start: 2, 3
      {"update addresses set SortOrder=3-SortOrder where fkContactId=2", false},      // 2, 1: still 1..n
  };
  for (const auto& c : cases) {
    m.RunExecQuery("update addresses set SortOrder=AddressId-1 where fkContactId=2");
    m.RunExecQuery(c.sql);
    const std::vector<int> ids = contactsWithInvalidAddressSortOrders();
    EXPECT_EQ(ids, c.broken ? std::vector<int>{2} : std::vector<int>{}) << c.sql;
  }
  m.RunExecQuery("update addresses set SortOrder=0 where fkContactId in (5, 4)");
  EXPECT_EQ(contactsWithInvalidAddressSortOrders(), (std::vector<int>{4, 5})) << "every one, in contact order";
}

std::vector<std::pair<int, int>> addressOrders(TDataModule_SQLServer& m, int contactId) {
  DataSet ds;
  EXPECT_TRUE(m.RunSelectQuery(ds, "select AddressId, SortOrder from addresses where fkContactId=? order by AddressId",
                               db::Values{db::Value(contactId)}));
  std::vector<std::pair<int, int>> out;
  for (; !ds.eof(); ds.next())
    out.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
  return out;
}

TEST(AddressOrders, RenumberingKeepsThePresentOrder) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  TDataModule_SQLServer& m = db.module();
  // Contact 2 has addresses 2 and 3.
  struct Case {
    int first, second;                       // SortOrder of addresses 2 and 3 before
    std::vector<std::pair<int, int>> after;  // (AddressId, SortOrder)
  } cases[] = {
      {4, 4, {{2, 1}, {3, 2}}},  // a repeat: in the order of the ids
      {7, 3, {{2, 2}, {3, 1}}},  // a gap and a wrong start: address 3 stays first
      {1, 2, {{2, 1}, {3, 2}}},  // already in order: nothing changes
  };
  for (const auto& c : cases) {
    m.RunExecQuery("update addresses set SortOrder=? where AddressId=2", db::Values{db::Value(c.first)});
    m.RunExecQuery("update addresses set SortOrder=? where AddressId=3", db::Values{db::Value(c.second)});
    renumberAddresses(2);
    EXPECT_EQ(addressOrders(m, 2), c.after) << c.first << ", " << c.second;
  }
  // Every contact the database reports, and only those.
  m.RunExecQuery("update addresses set SortOrder=0 where fkContactId in (3, 5)");
  const auto untouched = addressOrders(m, 4);
  repairAddressOrders();
  EXPECT_TRUE(contactsWithInvalidAddressSortOrders().empty());
  EXPECT_EQ(addressOrders(m, 3).at(0).second, 1);
  EXPECT_EQ(addressOrders(m, 5).at(0).second, 1);
  EXPECT_EQ(addressOrders(m, 4), untouched);
}

}  // namespace
