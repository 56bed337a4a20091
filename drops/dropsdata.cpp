/*
 * Looks up, totals and logs drops by id with direct statements on the main database. The lookups
 * share helpers that turn a failed read and a missing row into the same default value, whereas the
 * totals throw on a failed read so that wrong sums are never stored. The items code reaches the
 * totals through a hook, which installDropTotalsHook has to set before items are saved or deleted.
 */
#include "drops/dropsdata.h"

#include "core/datamodule_sqlserver.h"
#include "items/itemhooks.h"
#include "operators/operator.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

// The first row of the select, or nothing; ds stands on that row.
bool firstRow(DataSet& ds, const std::string& sql) {
  // The end of the data is tested only after a successful read. False means either a failure or no
  // row, and callers cannot tell which.
  return mainDatabase().RunSelectQuery(ds, sql) && !ds.eof();
}

int lookupInteger(const std::string& sql) {
  DataSet ds;
  return firstRow(ds, sql) ? ds.field(0).asInteger() : -1;
}

std::string lookupText(const std::string& sql) {
  DataSet ds;
  return firstRow(ds, sql) ? ds.field(0).asString() : std::string();
}

}  // namespace

int lookupDropAddressId(int dropId) {
  return lookupInteger("SELECT [fkDropAddressId] FROM [drops] WHERE [DropId]=" + std::to_string(dropId));
}

// The contact is found in two steps, from the drop to its address and from the address to its
// contact. If either row is missing the select is empty and the result is -1.
int lookupDropContactId(int dropId) {
  return lookupInteger(
      "SELECT [fkContactID] FROM [addresses] WHERE [AddressId] IN (SELECT [fkDropAddressId] FROM [drops] WHERE [DropId]=" +
      std::to_string(dropId) + ")");
}

// The empty date stands for "no such drop", so a caller has to compare with it before using the
// result as a day.
DateTime lookupDropDate(int dropId) {
  DataSet ds;
  if (firstRow(ds, "SELECT [DropDate] FROM [drops] WHERE [DropId]=" + std::to_string(dropId)))
    return ds.field(0).asDateTime();
  return DateTime::emptyDate();
}

int lookupDropVanId(int dropId) {
  return lookupInteger("SELECT [fkVanID] FROM [drops] WHERE [DropId]=" + std::to_string(dropId));
}

std::string lookupDropVanName(int dropId) {
  return lookupText("SELECT [VanName] from [vans] where [VanID] in (SELECT [fkVanID] FROM [drops] WHERE [DropId]=" +
                    std::to_string(dropId) + ")");
}

int lookupDropTimeSlotId(int dropId) {
  return lookupInteger("SELECT [fkDropSlotID] FROM [drops] WHERE [DropId]=" + std::to_string(dropId));
}

std::string lookupDropTimeSlotName(int dropId) {
  return lookupText(
      "SELECT [DropSlotName] FROM [DropSlots] where [DropSlotID] in (SELECT [fkDropSlotID] FROM [drops] WHERE [DropId]=" +
      std::to_string(dropId) + ")");
}

std::string lookupDropInstructions(int dropId) {
  return lookupText("SELECT [DropInstructions] FROM [drops] WHERE [DropId]=" + std::to_string(dropId));
}

// Adds up the linked items and overwrites the stored figures, so repeating the call does no harm.
// A delivered item of 10 kg sold for 50 and a collected one of 5 kg without a price give revenue
// 50, one delivery of 10 kg and one collection of 5 kg. A drop without items gets zeros.
void recalculateDropTotals(int dropId) {
  const std::string id = std::to_string(dropId);
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(
          ds, "SELECT items.ItemWeight, items.LastInvoiceSalePrice, ItemDropLinks.delivery, ItemDropLinks.fkDropId "
              "FROM items INNER JOIN ItemDropLinks ON items.ItemId=ItemDropLinks.fkItemId WHERE ItemDropLinks.fkDropId=" +
                  id))
    throw DatabaseError(mainDatabase().getLastError());  // no totals written from a failed read
  Currency revenue, collectionWeight, deliveryWeight;
  int collectionCount = 0, deliveryCount = 0;
  for (; !ds.eof(); ds.next()) {
    // An item without a weight adds nothing to the weight but is still counted below.
    const Currency weight = ds.field(0).isNull() ? Currency() : ds.field(0).asCurrency();
    if (!ds.field(1).isNull()) revenue += ds.field(1).asCurrency();
    if (ds.field(2).asBoolean()) {
      ++deliveryCount;
      deliveryWeight += weight;
    } else {
      ++collectionCount;
      collectionWeight += weight;
    }
  }
  // One statement writes all five figures, so a reader never sees new counts beside old weights.
  // The amounts go into the SQL as text and must therefore be plain numbers, without currency sign
  // or thousands separators.
  mainDatabase().RunExecQuery("UPDATE drops SET calc_dropRevenue=" + formatCurrencyPlain(revenue) +
                              ", calc_deliveryCount=" + std::to_string(deliveryCount) +
                              ", calc_deliveryWeight=" + formatCurrencyPlain(deliveryWeight) +
                              ", calc_collectionCount=" + std::to_string(collectionCount) +
                              ", calc_collectionWeight=" + formatCurrencyPlain(collectionWeight) + " WHERE DropId=" + id);
}

// The ids are collected first and the data set is closed at the end of the inner block, before the
// recalculations run their own statements. There is no transaction here: if a drop fails, those
// before it keep their new totals unless the caller holds one.
void recalculateItemDropsTotals(int itemId) {
  std::vector<int> drops;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "SELECT fkDropId FROM ItemDropLinks WHERE fkItemId=" + std::to_string(itemId)))
      throw DatabaseError(mainDatabase().getLastError());
    for (; !ds.eof(); ds.next()) drops.push_back(ds.field(0).asInteger());
  }
  for (int drop : drops) recalculateDropTotals(drop);
}

// The early return also avoids "IN ()", which SQL rejects. After a failed read dropIds is empty,
// just as when no drop carries the items.
void getDropIdsForItems(IntsList& dropIds, const IntsList& itemIds) {
  dropIds.clear();
  if (itemIds.count() == 0) return;
  // The ids bound, one placeholder each: the statement is prepared once for each count.
  std::string placeholders;
  db::Values ids;
  for (int32_t id : itemIds.values) {
    // Three ids give "?,?,?" with three bound values; text and values grow in the same loop, so
    // their numbers agree.
    placeholders += placeholders.empty() ? "?" : ",?";
    ids.emplace_back(static_cast<int>(id));
  }
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, "SELECT DISTINCT fkDropId FROM ItemDropLinks WHERE fkItemId IN (" +
                                             placeholders + ")",
                                     ids))
    return;
  for (; !ds.eof(); ds.next()) dropIds.add(ds.field(0).asInteger());
}

// The values are bound by position, so their order must follow the four question marks. The
// operator is the one logged in at the time of the call.
void addDropHistory(int dropId, const std::string& eventType, const std::string& eventData) {
  // The texts are bound, not quoted into the call: quoting would turn a double quote into an
  // apostrophe.
  mainDatabase().RunExecQuery(
      "EXEC sp_DropHistory_addDropHistory @dropId=?,  @eventType=?,  @eventData=?,  @editedByOperatorId=?",
      {db::Value(dropId), db::Value(eventType), db::Value(eventData), db::Value(currentOperator.getOperatorId())});
}

void installDropTotalsHook() { setDropTotalsRecalculator(recalculateDropTotals); }
