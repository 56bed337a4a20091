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
Currency sumColumn(const std::string& sql, const char* column) {
  DataSet ds;
  Currency sum;
  if (mainDatabase().selectRow(ds, sql))
    for (; !ds.eof(); ds.next()) sum += ds.fieldByName(column).asCurrency();
  return sum;
}

// The first column of the first row of a procedure's result, or notFound.
int firstInteger(const std::string& sql, int notFound) {
  DataSet ds;
  if (!mainDatabase().RunSelectQuery(ds, sql) || ds.eof()) return notFound;
  return ds.field(0).asInteger();
}

struct Sums {
  Currency net, tax, total, discountNet, discountGross;
  void add(Currency n, Currency v, Currency t, Currency dn, Currency d) {
    net += n;
    tax += v;
    total += t;
    discountNet += dn;
    discountGross += d;
  }
  std::string assignments() const {
    return "SubTotal=" + formatCurrencyPlain(net) + ",TaxTotal=" + formatCurrencyPlain(tax) +
           ",DiscountNetTotal=" + formatCurrencyPlain(discountNet) +
           ",DiscountGrossTotal=" + formatCurrencyPlain(discountGross) + ",InvoiceTotal=" + formatCurrencyPlain(total);
  }
};

}  // namespace

int getInvoiceNumber(int invoiceId) {
  return firstInteger("EXEC sp_invoices_selectInvoiceNumber @invoiceId=" + std::to_string(invoiceId), -1);
}

int getInvoiceIdForNumber(int invoiceNumber) {
  return firstInteger("EXEC sp_invoices_selectInvoiceIdForNumber @invoiceNumber=" + std::to_string(invoiceNumber), -1);
}

int getInvoiceContactId(int invoiceId) {
  return firstInteger("EXEC sp_invoices_selectInvoiceContactId @invoiceId=" + std::to_string(invoiceId),
                      remoteOptions.NoContactId);
}

bool getInvoicePayments(int invoiceId, invoicePaymentData_t& data) {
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
      if (!data.OpenCashDrawer) data.OpenCashDrawer = ds.fieldByName("OpenCashDrawer").asBoolean();
    }
  return true;
}

std::string quantityText(float quantity) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, quantity, std::chars_format::fixed);
  if (result.ec != std::errc()) return "0";
  return std::string(buffer, result.ptr);
}

void insertInvoiceLine(int invoiceId, InvoiceLine line) {
  const Discount& discount = line.getDiscount();
  mainDatabase().RunExecQuery(
      "insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, PriceVatCalcMethod, "
      "DiscountType, DiscountPercentage, DiscountAmount, fkDiscountReasonId, fkItemId, cSubTotal, cTaxTotal, "
      "cDiscountNetTotal, cDiscountGrossTotal, cLineTotal) values (" +
          std::to_string(invoiceId) + ", ?, " + formatCurrencyPlain4dp(line.getPrice()) + ", " +
          quantityText(line.getQuantity()) + ", " +
          std::to_string(line.getVatCodeId()) + ", " + std::to_string(line.getVatCalcMethod()) + ", " +
          std::to_string(discount.getType()) + ", " + formatCurrencyPlain4dp(discount.getPercentage()) + ", " +
          formatCurrencyPlain4dp(discount.getAmount()) + ", " + std::to_string(discount.getReasonId()) + ", " +
          std::to_string(line.getItemId()) + ", " + formatCurrencyPlain(line.getSubTotal()) + ", " +
          formatCurrencyPlain(line.getTaxTotal()) + ", " + formatCurrencyPlain(line.getDiscountNetTotal()) + ", " +
          formatCurrencyPlain(line.getDiscountGrossTotal()) + ", " + formatCurrencyPlain(line.getLineTotal()) + ")",
      {db::Value(line.getDescription())});
}

void recalculateInvoice(int invoiceId, DateTime /*invoiceDate*/) {
  const std::string id = std::to_string(invoiceId);
  struct Row {
    int lineId;
    InvoiceLine line;
  };
  std::vector<Row> rows;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=" + id))
      throw DatabaseError(mainDatabase().getLastError());  // no totals written from a failed read
    for (; !ds.eof(); ds.next()) {
      Row row{ds.fieldByName("InvoiceLineId").asInteger(), InvoiceLine()};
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
  for (const Row& row : rows) {
    const InvoiceLine& line = row.line;
    const Discount& discount = line.getDiscount();
    mainDatabase().RunExecQuery(
        "update InvoiceLines set discountType=" + std::to_string(discount.getType()) +
        ",discountPercentage=" + formatCurrencyPlain4dp(discount.getPercentage()) +
        ",discountAmount=" + formatCurrencyPlain4dp(discount.getAmount()) +
        ",cDiscountNetTotal=" + formatCurrencyPlain(line.getDiscountNetTotal()) +
        ",cDiscountGrossTotal=" + formatCurrencyPlain(line.getDiscountGrossTotal()) +
        ",cSubTotal=" + formatCurrencyPlain(line.getSubTotal()) + ",cTaxTotal=" + formatCurrencyPlain(line.getTaxTotal()) +
        ",cLineTotal=" + formatCurrencyPlain(line.getLineTotal()) + " where InvoiceLineId=" + std::to_string(row.lineId));
    sums.add(line.getSubTotal(), line.getTaxTotal(), line.getLineTotal(), line.getDiscountNetTotal(),
             line.getDiscountGrossTotal());
  }
  mainDatabase().RunExecQuery("update invoices set " + sums.assignments() + " where InvoiceId=" + id);
  transaction.commit();
}

void updateInvoiceTotals(int invoiceId) {
  const std::string id = std::to_string(invoiceId);
  std::string numbers;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(
            ds, "SELECT * FROM InvoiceLines INNER JOIN items ON InvoiceLines.fkItemId=items.ItemId WHERE "
                "InvoiceLines.fkInvoiceId=" + id + " AND fkItemId<>" + std::to_string(remoteOptions.NoItemId) +
                    " ORDER BY InvoiceLines.fkItemId"))
      throw DatabaseError(mainDatabase().getLastError());
    for (; !ds.eof(); ds.next()) {
      if (!numbers.empty()) numbers += ", ";
      numbers += std::to_string(ds.fieldByName("ItemNumber").asInteger());
    }
  }
  Sums sums;
  {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "SELECT * FROM InvoiceLines WHERE fkInvoiceId=" + id))
      throw DatabaseError(mainDatabase().getLastError());
    for (; !ds.eof(); ds.next())
      sums.add(ds.fieldByName("cSubTotal").asCurrency(), ds.fieldByName("cTaxTotal").asCurrency(),
               ds.fieldByName("cLineTotal").asCurrency(), ds.fieldByName("cDiscountNetTotal").asCurrency(),
               ds.fieldByName("cDiscountGrossTotal").asCurrency());
  }
  if (numbers.size() > 254) numbers.resize(254);
  mainDatabase().RunExecQuery("update invoices set calc_InvoiceItemNumbers=?," + sums.assignments() +
                                  " where InvoiceId=" + id,
                              {db::Value(numbers)});
}

void updateOutstandingBalance(int invoiceId) {
  if (invoiceId == remoteOptions.NoInvoiceId) return;
  const std::string id = std::to_string(invoiceId);
  // At most one row: its total, or 0 when the invoice is gone.
  const Currency total = sumColumn("select InvoiceTotal from invoices where InvoiceId=" + id, "InvoiceTotal");
  const Currency paid = sumColumn("select PaymentAmount from InvoicePayments where fkInvoiceId=" + id, "PaymentAmount");
  mainDatabase().RunExecQuery("update invoices set OutstandingBalance=" + formatCurrencyPlain(total - paid) +
                              " where InvoiceId=" + id);
}

}  // namespace invoices
