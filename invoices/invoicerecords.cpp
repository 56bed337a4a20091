/*
 * Reads and rewrites stored invoice rows and the totals cached on them. Line amounts are cached in
 * the c-columns of InvoiceLines when a line is inserted or recalculated, and the invoice's five
 * totals are sums of those amounts. One path recomputes each line before summing, another sums
 * what is already stored, and both gather their figures in the same accumulator and share one
 * assignment list. The outstanding balance is a separate step working from the stored InvoiceTotal
 * and the payments, so it has to run after the totals have been written.
 */
#include "invoices/invoicerecords.h"

#include <charconv>
#include <string>
#include <system_error>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace invoices {

namespace {

// The sum of one money column over the rows of a select; throws when the select fails.
Currency sumColumn(const std::string& sql, const db::Values& params, const char* column) {
  DataSet ds;
  Currency sum;
  // Without a row the loop is skipped and the sum stays zero, so an invoice without payments
  // counts as nothing paid.
  if (mainDatabase().selectRow(ds, sql, params))
    for (; !ds.eof(); ds.next()) sum += ds.fieldByName(column).asCurrency();
  return sum;
}

// The first column of the first row of a procedure's result, or notFound.
int firstInteger(const std::string& sql, int notFound) {
  DataSet ds;
  // A failed select and an empty result give the same notFound value; the caller cannot tell them
  // apart.
  if (!mainDatabase().RunSelectQuery(ds, sql) || ds.eof()) return notFound;
  return ds.field(0).asInteger();
}

// An amount bound as the text it would be written with: the column's type takes it as the
// same number the written text gave.
db::Value money(Currency amount) { return db::Value(formatCurrencyPlain(amount)); }
// Used for prices, percentages and discount amounts, which carry four decimals; totals go through
// money().
db::Value money4dp(Currency amount) { return db::Value(formatCurrencyPlain4dp(amount)); }

// Accumulates the five invoice totals and supplies them for an update. The parameters of add(),
// the members and the bound values are not all in the same order, and being all Currency a swapped
// pair still compiles, so check the position of each one when changing any of them.
struct Sums {
  Currency net, tax, total, discountNet, discountGross;
  void add(Currency n, Currency v, Currency t, Currency dn, Currency d) {
    net += n;
    tax += v;
    total += t;
    discountNet += dn;
    discountGross += d;
  }
  // The totals' assignments, their amounts bound (in this order) by values().
  static constexpr const char* assignments =
      "SubTotal=?,TaxTotal=?,DiscountNetTotal=?,DiscountGrossTotal=?,InvoiceTotal=?";
  // Must follow the question marks in assignments: the two discount totals come before the invoice
  // total here, although total is declared ahead of them.
  db::Values values() const { return {money(net), money(tax), money(discountNet), money(discountGross), money(total)}; }
};

}  // namespace

int getInvoiceNumber(int invoiceId) {
  return firstInteger("EXEC sp_invoices_selectInvoiceNumber @invoiceId=" + std::to_string(invoiceId), -1);
}

int getInvoiceIdForNumber(int invoiceNumber) {
  return firstInteger("EXEC sp_invoices_selectInvoiceIdForNumber @invoiceNumber=" + std::to_string(invoiceNumber), -1);
}

// The fallback is the NoContactId placeholder from the options, not the -1 that the number and id
// lookups give.
int getInvoiceContactId(int invoiceId) {
  return firstInteger("EXEC sp_invoices_selectInvoiceContactId @invoiceId=" + std::to_string(invoiceId),
                      remoteOptions.NoContactId);
}

bool getInvoicePayments(int invoiceId, invoicePaymentData_t& data) {
  // Emptied first, so that a struct used for an earlier invoice keeps none of its entries or its
  // drawer flag.
  data.entries.clear();
  data.OpenCashDrawer = false;
  DataSet ds;
  if (mainDatabase().RunSelectQuery(
          ds, "select * from InvoicePayments inner join PaymentMethods on "
              "PaymentMethods.PaymentMethodId=InvoicePayments.fkPaymentMethodId where InvoicePayments.fkInvoiceId=" +
                  std::to_string(invoiceId) + " order by PaymentMethodName"))
    for (; !ds.eof(); ds.next()) {
      data.entries.push_back({ds.fieldByName("PaymentMethodId").asInteger(),
                              ds.fieldByName("PaymentMethodName").asString(),
                              ds.fieldByName("PaymentAmount").asCurrency()});
      // Once one method has set the flag, later rows cannot clear it.
      if (!data.OpenCashDrawer) data.OpenCashDrawer = ds.fieldByName("OpenCashDrawer").asBoolean();
    }
  return true;
}

std::string quantityText(float quantity) {
  // Fixed notation of a finite float, even the largest or the smallest, stays under 64 characters,
  // so the buffer is large enough without an exponent.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, quantity, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

void insertInvoiceLine(int invoiceId, InvoiceLine line) {
  const Discount& discount = line.getDiscount();
  // The sixteen values are bound by position and must stay in the order of the column list. The
  // invoice's own totals are not changed here; updateInvoiceTotals() can sum the cached columns
  // afterwards.
  mainDatabase().RunExecQuery(
      "insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, PriceVatCalcMethod, "
      "DiscountType, DiscountPercentage, DiscountAmount, fkDiscountReasonId, fkItemId, cSubTotal, cTaxTotal, "
      "cDiscountNetTotal, cDiscountGrossTotal, cLineTotal) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {db::Value(invoiceId), db::Value(line.getDescription()), money4dp(line.getPrice()),
       db::Value(quantityText(line.getQuantity())), db::Value(line.getVatCodeId()),
       db::Value(line.getVatCalcMethod()), db::Value(discount.getType()), money4dp(discount.getPercentage()),
       money4dp(discount.getAmount()), db::Value(discount.getReasonId()), db::Value(line.getItemId()),
       money(line.getSubTotal()), money(line.getTaxTotal()), money(line.getDiscountNetTotal()),
       money(line.getDiscountGrossTotal()), money(line.getLineTotal())});
}

void recalculateInvoice(int invoiceId, DateTime /*invoiceDate*/) {
  struct Row {
    int lineId;
    InvoiceLine line;
  };
  // All lines are collected before the first update, so the select's data set is closed again by
  // the time the same table is written.
  std::vector<Row> rows;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=?", {db::Value(invoiceId)}))
      throw DatabaseError(mainDatabase().getLastError());  // no totals written from a failed read
    for (; !ds.eof(); ds.next()) {
      Row row{ds.fieldByName("InvoiceLineId").asInteger(), InvoiceLine()};
      // Only the inputs are taken from the row: quantity, price, VAT code, method and discount.
      // The stored c-columns are not read, since the line object supplies the new amounts.
      row.line.assign(ds.fieldByName("LineDescription").asString(), static_cast<float>(ds.fieldByName("qty").asFloat()),
                      ds.fieldByName("price").asCurrency(), ds.fieldByName("fkPriceVatCodeId").asInteger(),
                      ds.fieldByName("PriceVatCalcMethod").asInteger(), ds.fieldByName("DiscountType").asInteger(),
                      ds.fieldByName("DiscountPercentage").asCurrency(), ds.fieldByName("DiscountAmount").asCurrency(),
                      ds.fieldByName("fkDiscountReasonId").asInteger(), ds.fieldByName("fkItemId").asInteger(), -2, "",
                      "", false, 0);
      rows.push_back(std::move(row));
    }
  }
  // One transaction: a failure part-way leaves the lines and the invoice as they were.
  TransactionGuard transaction(mainDatabase());
  Sums sums;
  // The same freshly computed amounts go into the line's row and into the sums, so the invoice's
  // totals agree with its lines. An invoice without lines gets five zeros.
  for (const Row& row : rows) {
    const InvoiceLine& line = row.line;
    const Discount& discount = line.getDiscount();
    mainDatabase().RunExecQuery(
        "update InvoiceLines set discountType=?,discountPercentage=?,discountAmount=?,cDiscountNetTotal=?,"
        "cDiscountGrossTotal=?,cSubTotal=?,cTaxTotal=?,cLineTotal=? where InvoiceLineId=?",
        {db::Value(discount.getType()), money4dp(discount.getPercentage()), money4dp(discount.getAmount()),
         money(line.getDiscountNetTotal()), money(line.getDiscountGrossTotal()), money(line.getSubTotal()),
         money(line.getTaxTotal()), money(line.getLineTotal()), db::Value(row.lineId)});
    sums.add(line.getSubTotal(), line.getTaxTotal(), line.getLineTotal(), line.getDiscountNetTotal(),
             line.getDiscountGrossTotal());
  }
  db::Values values = sums.values();
  // The id comes last because the where clause follows the assignments.
  values.emplace_back(invoiceId);
  mainDatabase().RunExecQuery(std::string("update invoices set ") + Sums::assignments + " where InvoiceId=?", values);
  // An exception from any update above skips this commit.
  transaction.commit();
}

// Sums the cached line amounts as stored, without computing them again as recalculateInvoice()
// does.
void updateInvoiceTotals(int invoiceId) {
  std::string numbers;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(
            ds,
            "SELECT * FROM InvoiceLines INNER JOIN items ON InvoiceLines.fkItemId=items.ItemId WHERE "
            "InvoiceLines.fkInvoiceId=? AND fkItemId<>? ORDER BY InvoiceLines.fkItemId",
            {db::Value(invoiceId), db::Value(remoteOptions.NoItemId)}))
      throw DatabaseError(mainDatabase().getLastError());
    // Lines with items numbered 12 and 40 give "12, 40", in item id order. An item on two lines is
    // listed twice; lines with the "no item" placeholder are left out by the query.
    for (; !ds.eof(); ds.next()) {
      if (!numbers.empty()) numbers += ", ";
      numbers += std::to_string(ds.fieldByName("ItemNumber").asInteger());
    }
  }
  Sums sums;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=?", {db::Value(invoiceId)}))
      throw DatabaseError(mainDatabase().getLastError());
    for (; !ds.eof(); ds.next())
      sums.add(ds.fieldByName("cSubTotal").asCurrency(), ds.fieldByName("cTaxTotal").asCurrency(),
               ds.fieldByName("cLineTotal").asCurrency(), ds.fieldByName("cDiscountNetTotal").asCurrency(),
               ds.fieldByName("cDiscountGrossTotal").asCurrency());
  }
  if (numbers.size() > 254) numbers.resize(254);
  // Binding order again: the item numbers, the five totals, then the id for the where clause.
  db::Values values{db::Value(numbers)};
  for (db::Value& v : sums.values()) values.push_back(std::move(v));
  values.emplace_back(invoiceId);
  mainDatabase().RunExecQuery(
      std::string("update invoices set calc_InvoiceItemNumbers=?,") + Sums::assignments + " where InvoiceId=?", values);
}

void updateOutstandingBalance(int invoiceId) {
  if (invoiceId == remoteOptions.NoInvoiceId) return;
  const db::Values id{db::Value(invoiceId)};
  // At most one row: its total, or 0 when the invoice is gone.
  const Currency total = sumColumn("select InvoiceTotal from invoices where InvoiceId=?", id, "InvoiceTotal");
  // With a total of 120.00 and payments of 50.00 and 30.00, the balance stored is 40.00.
  const Currency paid = sumColumn("select PaymentAmount from InvoicePayments where fkInvoiceId=?", id, "PaymentAmount");
  mainDatabase().RunExecQuery("update invoices set OutstandingBalance=? where InvoiceId=?",
                              {money(total - paid), db::Value(invoiceId)});
}

}  // namespace invoices
