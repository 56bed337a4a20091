#include "contacts/addresses.h"

#include <utility>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "database/value.h"

std::vector<int> contactsWithInvalidAddressSortOrders() {
  std::vector<int> ids;
  DataSet ds;
  if (!DataModule_SQLServer ||
      !DataModule_SQLServer->RunSelectQuery(ds, "EXEC sp_contacts_getContactsWithInvalidAddressSortOrders"))
    return ids;
  for (; !ds.eof(); ds.next()) ids.push_back(ds.fieldByName("fkContactId").asInteger());
  return ids;
}

void renumberAddresses(int contactId) {
  if (!DataModule_SQLServer) return;
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select AddressId, SortOrder from addresses where fkContactId=? order by SortOrder, AddressId",
          db::Values{db::Value(contactId)}))
    return;
  std::vector<std::pair<int, int>> rows;
  for (; !ds.eof(); ds.next())
    rows.emplace_back(ds.fieldByName("AddressId").asInteger(), ds.fieldByName("SortOrder").asInteger());
  ds.close();
  TransactionGuard transaction(*DataModule_SQLServer);
  int order = 0;
  for (const auto& [addressId, sortOrder] : rows) {
    ++order;
    if (sortOrder == order) continue;
    DataModule_SQLServer->RunExecQuery("update addresses set SortOrder=? where AddressId=?",
                                       db::Values{db::Value(order), db::Value(addressId)});
  }
  transaction.commit();
}

void repairAddressOrders() {
  for (int contactId : contactsWithInvalidAddressSortOrders()) renumberAddresses(contactId);
}
