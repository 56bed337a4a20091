/*
 * Recomputes facts kept on an item row from the drops and invoice lines, then writes them back.
 * The two drop functions also read the stored values and skip the update when nothing has changed;
 * the sale function writes without that comparison. All reads pass through selectOrThrow and come
 * before the write. No transaction is opened here, so grouping these updates with other changes is
 * up to the caller.
 */
#include "items/itembookkeeping.h"

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "values/currency.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/datetimetext.h"
#include "values/sqlbuilders.h"

namespace {

// The second id comes from remoteOptions, so the answer depends on those options having been
// loaded.
bool isNoItem(int itemId) { return itemId == -1 || itemId == remoteOptions.NoItemId; }

// Opens ds on the select; a failed read throws so that nothing is written from it.
void selectOrThrow(DataSet& ds, const std::string& sql, const db::Values& params = {}) {
  // A failed select returns false. Without the throw, callers that test only eof() could take it
  // for an item with no drops or sales and store empty values.
  if (!mainDatabase().RunSelectQuery(ds, sql, params)) throw DatabaseError(mainDatabase().getLastError());
}

// Ignores the time of day: 09:00 and 17:00 on one date count as the same day.
bool sameDay(DateTime a, DateTime b) { return a.date() == b.date(); }

// The defaults for price and date are what gets stored for an item without sales;
// updateItemSaleInfo replaces the invoice id with NoInvoiceId before reading.
struct SaleLine {
  int invoiceId = 0;
  Currency price;
  DateTime date = DateTime::emptyDate();
};

// The line the procedure names; false when it gives no row.
bool readSaleLine(const std::string& procedure, int itemId, int excludeInvoiceId, SaleLine& line) {
  std::string sql = "EXEC " + procedure + " @itemId=" + std::to_string(itemId);
  // For -1 the parameter is left out of the call and not passed as -1.
  if (excludeInvoiceId != -1) sql += ", @excludeInvoiceId=" + std::to_string(excludeInvoiceId);
  DataSet ds;
  selectOrThrow(ds, sql);
  // Returns before touching `line`, so the caller's starting values survive when there is no sale.
  if (ds.eof()) return false;
  line.invoiceId = ds.fieldByName("InvoiceId").asInteger();
  line.price = ds.fieldByName("cLineTotal").asCurrency();
  line.date = ds.fieldByName("InvoiceDate").asDateTime();
  return true;
}

}  // namespace

void updateItemCollectedDate(int itemId, int excludeDropId) {
  if (isNoItem(itemId)) return;
  const std::string item = std::to_string(itemId);
  DateTime collected = DateTime::emptyDate();
  {
    DataSet ds;
    selectOrThrow(ds, "EXEC sp_items_selectItemCollectedDate @itemId=" + item +
                          ", @excludeDropId=" + std::to_string(excludeDropId));
    if (!ds.eof()) collected = ds.fieldByName("DropDate").asDateTime();
  }
  DataSet stored;
  selectOrThrow(stored, "EXEC sp_items_selectDateCollected @itemId=" + item);
  // Skips the write when the day is unchanged. If the select gives no row, the update is still
  // sent.
  if (!stored.eof() && sameDay(stored.fieldByName("DateCollected").asDateTime(), collected)) return;
  StoredProc sp;
  sp.setProcedure("sp_items_updateDateCollected");
  sp.addInteger("itemId", itemId);
  sp.addDate("dateCollected", collected);
  mainDatabase().RunExecQuery(sp.getText());
}

void updateItemDeliveryDrop(int itemId, int excludeDropId) {
  const std::string item = std::to_string(itemId);
  int dropId = -1;
  DateTime dropDate = DateTime::emptyDate();
  {
    DataSet ds;
    // Picks the latest delivery: with drops on 2 and 9 May it takes 9 May, and with that drop
    // excluded it takes 2 May.
    selectOrThrow(ds,
                  "select TOP 1 DropId,DropDate from drops where DropId in (select fkDropId from ItemDropLinks where "
                  "fkItemId=" +
                      item + " and delivery=1) and DropId<>" + std::to_string(excludeDropId) +
                      " order by DropDate desc");
    if (!ds.eof()) {
      dropId = ds.fieldByName("DropId").asInteger();
      dropDate = ds.fieldByName("DropDate").asDateTime();
    }
  }
  DataSet stored;
  selectOrThrow(stored, "SELECT deliveryDropId, deliveryDropDate FROM items WHERE itemId=" + item);
  // Both parts must match, because a drop moved to another day keeps its id but still needs a new
  // date on the item.
  if (!stored.eof() && stored.fieldByName("deliveryDropId").asInteger() == dropId &&
      sameDay(stored.fieldByName("deliveryDropDate").asDateTime(), dropDate))
    return;
  mainDatabase().RunExecQuery("update items set deliveryDropId=" + std::to_string(dropId) + ",deliveryDropDate='" +
                              dateToSqlText(dropDate) + "' where ItemId=" + item);
}

void updateItemSaleInfo(int itemId, int excludeInvoiceId) {
  if (isNoItem(itemId)) return;
  SaleLine first, last;
  first.invoiceId = last.invoiceId = remoteOptions.NoInvoiceId;
  bool found = false;
  // Two separate statements on purpose: joined with ||, the second read would be skipped once the
  // first had found a sale.
  if (readSaleLine("sp_items_selectItemFirstSaleInvoiceLine", itemId, excludeInvoiceId, first)) found = true;
  if (readSaleLine("sp_items_selectItemLastSaleInvoiceLine", itemId, excludeInvoiceId, last)) found = true;

  std::string numbers;
  if (found) {
    std::string sql =
        "SELECT invoices.InvoiceNumber FROM (InvoiceLines INNER JOIN invoices on "
        "invoices.InvoiceId=InvoiceLines.fkInvoiceId) WHERE InvoiceLines.fkItemId=?";
    db::Values params{db::Value(itemId)};
    if (excludeInvoiceId != -1) {
      // The placeholder and its value are added together, which keeps the parameters equal in
      // number and order to the question marks.
      sql += " AND InvoiceLines.fkInvoiceId<>?";
      params.emplace_back(excludeInvoiceId);
    }
    sql += " ORDER BY InvoiceLines.InvoiceLineId";  // the order of the sales, on every engine
    DataSet ds;
    selectOrThrow(ds, sql, params);
    for (; !ds.eof(); ds.next()) {
      // Puts a space between numbers only, as in "1001 1002". There is one entry for each invoice
      // line, so an invoice with two lines for the item appears twice.
      if (!numbers.empty()) numbers += ' ';
      numbers += ds.fieldByName("InvoiceNumber").asString();
    }
  }
  // The amounts and dates bound as the texts they would be written with.
  mainDatabase().RunExecQuery(
      "update items set FirstInvoiceSalePrice=?, FirstInvoiceDate=?, FirstInvoiceId=?,LastInvoiceSalePrice=?, "
      "LastInvoiceDate=?, LastInvoiceId=?,InvoiceNumbers=? where ItemId=?",
      {db::Value(formatCurrencyPlain(first.price)), db::Value(dateTimeToSqlText(first.date)),
       db::Value(first.invoiceId), db::Value(formatCurrencyPlain(last.price)), db::Value(dateTimeToSqlText(last.date)),
       db::Value(last.invoiceId), db::Value(numbers), db::Value(itemId)});
}
