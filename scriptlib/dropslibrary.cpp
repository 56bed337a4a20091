// The drops table: a drop's address, contact, date, van, time slot, instructions, options and
// items, and the drops an item belongs to. It only reads.
#include <iterator>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "drops/dropsdata.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"
#include "values/csvfile.h"

namespace {

using namespace scriptlib;

int getDropAddressID(lua_State* L) { return pushInteger(L, lookupDropAddressId(checkInteger(L, 1))); }
int getDropContactID(lua_State* L) { return pushInteger(L, lookupDropContactId(checkInteger(L, 1))); }
int getDropDate(lua_State* L) { return pushDate(L, lookupDropDate(checkInteger(L, 1))); }
int getDropVanID(lua_State* L) { return pushInteger(L, lookupDropVanId(checkInteger(L, 1))); }
int getDropVanName(lua_State* L) { return pushText(L, lookupDropVanName(checkInteger(L, 1))); }
int getDropTimeSlotID(lua_State* L) { return pushInteger(L, lookupDropTimeSlotId(checkInteger(L, 1))); }
int getDropTimeSlotName(lua_State* L) { return pushText(L, lookupDropTimeSlotName(checkInteger(L, 1))); }
int getDropInstructions(lua_State* L) { return pushText(L, lookupDropInstructions(checkInteger(L, 1))); }

// Ids as floats with integral values, at the keys 1..n.
int pushFloatIds(lua_State* L, const std::vector<int>& ids) {
  lua_createtable(L, static_cast<int>(ids.size()), 0);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    lua_pushnumber(L, static_cast<lua_Number>(ids[i]));
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

// The names of the options ticked for the drop, in the options' sort order.
int getDropOptions(lua_State* L) {
  const int dropId = checkInteger(L, 1);
  DataSet ds;
  mainDatabase().selectRow(ds,
                           "SELECT [DropOptionName] FROM dropOptions WHERE DropOptionId IN (SELECT [fkDropOptionId] "
                           "FROM [DropOptionsLinks] WHERE [fkDropId]=?) ORDER BY [SortOrder]",
                           {dropId});
  std::vector<std::string> names;
  for (; !ds.eof(); ds.next()) names.push_back(ds.fieldByName("DropOptionName").asString());
  lua_createtable(L, static_cast<int>(names.size()), 0);
  for (std::size_t i = 0; i < names.size(); ++i) {
    lua_pushlstring(L, names[i].data(), names[i].size());
    lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int getDropItemIDs(lua_State* L) {
  const int dropId = checkInteger(L, 1);
  return pushFloatIds(L, mainDatabase().selectIds("SELECT [fkItemID] FROM [itemDropLinks] WHERE [fkDropId]=?", {dropId}));
}

// One row per item of the drop, as the drop editor lists them; empty when the procedure fails.
int getDropItemsData(lua_State* L) {
  static const char* const columns[] = {"delivery",     "ItemId",         "ItemNumber",  "ItemName",
                                        "TypeCode",     "LocationName",   "ItemStatusName", "ModelNumber",
                                        "SerialNumber", "LastInvoiceSalePrice", "IsScrap", "IsView"};
  const int dropId = checkInteger(L, 1);
  DataSet ds;
  CSVFile grid;
  // The id is an integer: its decimal text is all that reaches the statement.
  if (mainDatabase().RunSelectQuery(ds, "EXEC sp_dropEditor_selectDropItems @dropId=" + std::to_string(dropId)) &&
      ds.fieldCount() > 0) {
    int fields[std::size(columns)];
    for (std::size_t c = 0; c < std::size(columns); ++c) {
      fields[c] = ds.findField(columns[c]);
      if (fields[c] < 0) ds.fieldByName(columns[c]);  // raises the data layer's error
    }
    for (; !ds.eof(); ds.next()) {
      CSVDataRow& row = grid.getData().emplace_back();
      for (int f : fields) row.push_back(ds.field(f).asString());
    }
  }
  ds.close();
  return pushGrid(L, grid);
}

// The drops the item is linked to, oldest drop date first; a drop without its address row is
// left out.
int getItemDropIDs(lua_State* L) {
  const int itemId = checkInteger(L, 1);
  DataSet ds;
  mainDatabase().selectRow(ds,
                           "select * from (ItemDropLinks inner join drops on drops.DropId=ItemDropLinks.fkDropId) "
                           "inner join addresses on addresses.AddressId=drops.fkDropAddressId "
                           "where ItemDropLinks.fkItemId=? order by drops.DropDate, ItemDropLinks.fkDropId",
                           {itemId});
  std::vector<int> ids;
  for (; !ds.eof(); ds.next()) ids.push_back(ds.fieldByName("DropId").asInteger());
  return pushFloatIds(L, ids);
}

}  // namespace

const luaL_Reg dropsFunctions[] = {
    {"getDropAddressID", scriptFunction<getDropAddressID>},
    {"getDropContactID", scriptFunction<getDropContactID>},
    {"getDropDate", scriptFunction<getDropDate>},
    {"getDropVanID", scriptFunction<getDropVanID>},
    {"getDropVanName", scriptFunction<getDropVanName>},
    {"getDropTimeSlotID", scriptFunction<getDropTimeSlotID>},
    {"getDropTimeSlotName", scriptFunction<getDropTimeSlotName>},
    {"getDropInstructions", scriptFunction<getDropInstructions>},
    {"getDropOptions", scriptFunction<getDropOptions>},
    {"getDropItemIDs", scriptFunction<getDropItemIDs>},
    {"getDropItemsData", scriptFunction<getDropItemsData>},
    {"getItemDropIDs", scriptFunction<getItemDropIDs>},
    {nullptr, nullptr},
};
