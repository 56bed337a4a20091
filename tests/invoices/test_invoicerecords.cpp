// Invoice balances on a real database made by the creation code.
#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoicerecords.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "values/currencytext.h"

namespace {

// Runs the invoice bookkeeping functions against a database filled by plain SQL, then reads the
// stored rows back and compares them with figures worked out by hand. The tests go through the
// global DataModule_SQLServer and mainDatabase(), so a test database must be in place before a
// helper runs a statement. Lines are stored first, totals are computed from the stored lines, and
// the balance comes from the total less the payments, each by its own call. VAT rates and options
// are globals too: a changed VatCodes row is followed by loadServerOptions() before the next
// recalculation.
void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// Reads the stored balance afresh. A missing invoice gives the raw value -1, a marker that differs
// from the zero and the whole -1 expected of existing rows, so "no row" can't pass for a balance.
Currency balance(int invoiceId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select OutstandingBalance from invoices where InvoiceId=" + std::to_string(invoiceId)));
  return ds.eof() ? Currency::fromRaw(-1) : ds.field(0).asCurrency();
}

TEST(InvoiceRecords, TheOutstandingBalanceIsTheTotalLessEveryPayment) {
  testsupport::TestDatabase db;
  exec("insert into PaymentMethods (PaymentMethodId, PaymentMethodName, SortOrder) values (2, 'Card', 2)");
  exec("insert into transactions (TransId, TransNumber, fkLocationId) values (1, 1, 1)");
  // The balance starts as NULL here and as a wrong 99 on the next invoice, so a correct result
  // can't have been built on the old value.
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) "
       "values (2, 500, 1, 1, 30.25, NULL)");
  exec("insert into invoices (InvoiceId, InvoiceNumber, fkLocationId, fkInvoiceStatusId, InvoiceTotal, OutstandingBalance) "
       "values (3, 501, 1, 1, 10, 99)");
  // Invoice 2 is paid in two parts by two methods: 30.25 - 10 - 5.5 = 14.75.
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 1, 10, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (2, 2, 5.5, 1)");
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (3, 1, 12, 1)");
  // A negative payment is a refund and raises the balance again: 10 - (12 - 1) = -1.
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (3, 1, -1, 1)");
  // This payment of 4 must not show up in the balance of invoice 1, which is still expected to be
  // zero after the update below.
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (1, 1, 4, 1)");
  invoices::updateOutstandingBalance(2);
  invoices::updateOutstandingBalance(3);
  EXPECT_EQ(balance(2), parseCurrency("14.75"));
  EXPECT_EQ(balance(3), Currency(-1));  // paid beyond its total, a refund counted
  // The placeholder takes payments but keeps no balance; a missing invoice changes nothing.
  invoices::updateOutstandingBalance(remoteOptions.NoInvoiceId);
  EXPECT_EQ(balance(1), Currency());
  invoices::updateOutstandingBalance(42);
  // The update must not create a row for an unknown id, so the helper still answers with its
  // marker.
  EXPECT_EQ(balance(42), Currency::fromRaw(-1));
}

TEST(InvoiceRecords, ThePlaceholderRunsNoStatement) {
  testsupport::TestDatabase db;
  // Closed before the recorder starts and before the call, so the early exit for the placeholder
  // has to come ahead of any database access.
  DataModule_SQLServer->closeDatabase();
  testsupport::MessageBoxRecorder boxes;  // any statement would show "Database is not open"
  invoices::updateOutstandingBalance(remoteOptions.NoInvoiceId);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace

// ---- numbers, payments, lines and totals ----

#include "invoices/invoiceline.h"
#include "invoices/vatfixture.h"

namespace {

using vattest::money;

// Fixture for tests that store invoices and lines and compare the columns afterwards. Its readers
// return text, with "none" for a failed query or no row, so a failed expectation prints something
// readable.
class InvoiceRowsTest : public vattest::VatCodesTest {
 protected:
  // A new invoice on demo address 2, with its number; returns its id.
  int addInvoice(int number) {
    // The balance starts at 7, a figure no test line adds up to. Where the totals are expected to
    // end in 7.00, that shows the function under test left the balance alone.
    exec("insert into invoices (InvoiceNumber, fkLocationId, fkInvoiceStatusId, fkInvoiceAddressId, OutstandingBalance) "
         "values (" + std::to_string(number) + ", 1, 1, 2, 7)");
    // Must follow the insert directly, since another insert would change the last id.
    return static_cast<int>(mainDatabase().lastInsertId());
  }
  // Price and percentage come in as text and go through money(), so a value such as 12.355 doesn't
  // pass through a float first. The parameter order differs from that of assign(), which takes
  // quantity before price and method before discount type.
  static InvoiceLine line(const char* price, float qty, int vatCodeId, int discountType, const char* percentage,
                          int itemId, int method = 0) {
    InvoiceLine l;
    l.assign("Line", qty, money(price), vatCodeId, method, discountType, money(percentage), Currency(), 1, itemId, -2, "",
             "", false, 0);
    return l;
  }
  // Gives the first field of the first row. Callers that hand the result to std::stoi get an
  // exception on "none", which ends the test.
  static std::string column(const std::string& sql) {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, sql) || ds.eof()) return "none";
    return ds.field(0).asString();
  }
  // Shows four decimals, so that a stored 0.1250 can be told from 0.13.
  static std::string moneyColumn(const std::string& sql) {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, sql) || ds.eof()) return "none";
    return formatCurrencyPlain4dp(ds.field(0).asCurrency());
  }
  // Joins six amounts in the order of the select: net, tax, net discount, gross discount, total,
  // balance. One comparison thus also catches a column that should have stayed unchanged.
  static std::string invoiceTotals(int id) {
    DataSet ds;
    if (!mainDatabase().RunSelectQuery(ds, "select SubTotal, TaxTotal, DiscountNetTotal, DiscountGrossTotal, InvoiceTotal, "
                                           "OutstandingBalance from invoices where InvoiceId=" + std::to_string(id)) ||
        ds.eof())
      return "none";
    std::string out;
    for (int i = 0; i < 6; ++i) out += (i ? " " : "") + formatCurrencyPlain(ds.field(i).asCurrency());
    return out;
  }
};

TEST_F(InvoiceRowsTest, NumbersIdsAndContacts) {
  const int id = addInvoice(7001);
  EXPECT_EQ(invoices::getInvoiceNumber(id), 7001);
  EXPECT_EQ(invoices::getInvoiceIdForNumber(7001), id);
  EXPECT_EQ(invoices::getInvoiceContactId(id), std::stoi(column("select fkContactId from addresses where AddressId=2")));
  // An unknown id or number is answered with -1, but an unknown invoice's contact with the
  // placeholder contact, so callers can use that id without a check of their own.
  EXPECT_EQ(invoices::getInvoiceNumber(99999), -1);
  EXPECT_EQ(invoices::getInvoiceIdForNumber(99999), -1);
  EXPECT_EQ(invoices::getInvoiceContactId(99999), remoteOptions.NoContactId);
}

TEST_F(InvoiceRowsTest, PaymentsOneEntryPerRowByMethodName) {
  const int id = addInvoice(7002);
  exec("insert into transactions (TransNumber, fkLocationId) values (7002, 1)");
  const std::string trans = std::to_string(mainDatabase().lastInsertId());
  const std::string cash = column("select PaymentMethodId from PaymentMethods where PaymentMethodName='Cash'");
  // Without this stop, "none" would be pasted into the statements below as if it were an id.
  ASSERT_NE(cash, "none");
  // The flag is set on the payment method, not on the payment, so the result has to pick it up
  // through the method of each row.
  exec("update PaymentMethods set OpenCashDrawer=1 where PaymentMethodId=" + cash);
  // Each text is a method and an amount. The leading 1 stands for cash and is swapped for the id
  // looked up above: "1, 10" becomes that id followed by ", 10". The rows go in out of name order
  // on purpose, to show that the result is sorted.
  for (const char* row : {"3, 4", "1, 10", "2, 6", "1, 2.5"}) {
    std::string values = row;
    if (values[0] == '1') values = cash + values.substr(1);
    exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
         std::to_string(id) + ", " + values + ", " + trans + ")");
  }
  invoices::invoicePaymentData_t data;
  // A leftover entry and a set flag: the call must replace the contents of the struct, not add to
  // them. With the leftover kept there would be five entries instead of four.
  data.entries.push_back({});
  data.OpenCashDrawer = true;
  EXPECT_TRUE(invoices::getInvoicePayments(id, data));
  std::vector<std::string> names;
  for (const auto& e : data.entries) names.push_back(e.PaymentMethodName + " " + formatCurrencyPlain(e.PaymentAmount));
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "Card 6.00");
  // Only the name is compared for the two cash rows, because sorting by method name leaves their
  // order to each other open. They also show that payments by one method are not summed.
  EXPECT_EQ(names[1].substr(0, 4), "Cash");
  EXPECT_EQ(names[2].substr(0, 4), "Cash");
  EXPECT_EQ(names[3], "Cheque 4.00");
  EXPECT_TRUE(data.OpenCashDrawer);

  // No payments is a success with an empty result, not a failure. The struct still holds the
  // previous invoice's data, so this also checks that both the list and the flag are reset.
  EXPECT_TRUE(invoices::getInvoicePayments(99999, data));
  EXPECT_TRUE(data.entries.empty());
  EXPECT_FALSE(data.OpenCashDrawer);
}

TEST_F(InvoiceRowsTest, TotalsAndItemNumbersFromTheStoredLines) {
  const int id = addInvoice(7003);
  // 130 items numbered from 10000: "10000, 10001, ..." runs far past 254 characters.
  const int type = std::stoi(column("select min(WeightId) from weights"));
  for (int i = 0; i < 130; ++i) {
    exec("insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId) values (" +
         std::to_string(10000 + i) + ", " + std::to_string(type) + ", 1, 1)");
    // The id of the item just inserted is read while the arguments are built, before
    // insertInvoiceLine adds a row of its own and moves the last id on.
    invoices::insertInvoiceLine(id, line("1", 1, 1, 0, "0", static_cast<int>(mainDatabase().lastInsertId())));
  }
  invoices::insertInvoiceLine(id, line("5", 2, 1, 0, "0", remoteOptions.NoItemId));  // counts in the totals only
  invoices::updateInvoiceTotals(id);
  std::string expected;
  for (int i = 0; i < 130; ++i) expected += (i ? ", " : "") + std::to_string(10000 + i);
  // Each number takes 7 characters with its separator, so 254 characters hold 36 whole numbers
  // (252) and the first two digits of the 37th. The text is cut by length, even in the middle of a
  // number.
  EXPECT_EQ(column("select calc_InvoiceItemNumbers from invoices where InvoiceId=" + std::to_string(id)),
            expected.substr(0, 254));
  // 130 lines at 1 plus 2 x 5 give 140 net; 20 % VAT is 28, together 168. The balance stays at 7
  // because updating the totals doesn't touch it.
  EXPECT_EQ(invoiceTotals(id), "140.00 28.00 0.00 0.00 168.00 7.00");
  // Paid beyond its total: a negative balance.
  exec("insert into InvoicePayments (fkInvoiceId, fkPaymentMethodId, PaymentAmount, fkTransId) values (" +
       std::to_string(id) + ", 2, 170, 1)");
  // Now 168 - 170 = -2 replaces the 7, while the other five amounts stay as they were.
  invoices::updateOutstandingBalance(id);
  EXPECT_EQ(invoiceTotals(id), "140.00 28.00 0.00 0.00 168.00 -2.00");
}

TEST_F(InvoiceRowsTest, PricesAndDiscountsKeepFourDecimals) {
  const int id = addInvoice(7004);
  const InvoiceLine small = line("0.1250", 10, 1, 0, "0", remoteOptions.NoItemId);
  // 0.125 x 10 = 1.25 net, with 20 % VAT 1.50. Had the price been rounded to 0.13 first, the net
  // would be 1.30. Checked before storing, so a later mismatch points to the database side.
  ASSERT_EQ(small.getLineTotal(), money("1.50"));
  invoices::insertInvoiceLine(id, small);
  invoices::insertInvoiceLine(id, line("100", 1, 1, 1, "12.355", remoteOptions.NoItemId));
  // Recalculating works from the stored lines, so digits lost on the way into the table would show
  // in the columns read below.
  invoices::recalculateInvoice(id, DateTime::now());
  const std::string lines = "select %s from InvoiceLines where fkInvoiceId=" + std::to_string(id) + " and qty=";
  // The two lines are told apart by quantity, 10 and 1. The template is copied before "%s" is
  // replaced, so it can be used again for the next column.
  auto of = [&](const char* col, const char* qty) {
    std::string sql = lines;
    sql.replace(sql.find("%s"), 2, col);
    return moneyColumn(sql + qty);
  };
  EXPECT_EQ(of("price", "10"), "0.1250");
  EXPECT_EQ(of("cLineTotal", "10"), "1.5000");
  // The percentage is stored with all its digits even though the calculation uses fewer.
  EXPECT_EQ(of("DiscountPercentage", "1"), "12.3550");
  // 12.355 % acts as 12.35 % of the gross 120.00: 14.82 off.
  EXPECT_EQ(of("cDiscountGrossTotal", "1"), "14.8200");
  // 120.00 gross less 14.82 leaves 105.18.
  EXPECT_EQ(of("cLineTotal", "1"), "105.1800");
}

TEST_F(InvoiceRowsTest, ARateChangeRewritesLinesAndTotalsNotTheBalance) {
  const int id = addInvoice(7005);
  invoices::insertInvoiceLine(id, line("10.99", 1, 1, 0, "0", remoteOptions.NoItemId));
  invoices::updateInvoiceTotals(id);
  // 20 % of 10.99 is 2.198, which is rounded to 2.20.
  EXPECT_EQ(invoiceTotals(id), "10.99 2.20 0.00 0.00 13.19 7.00");
  // This global switches the calculation: the same 2.198 now gives 2.19 and the total drops to
  // 13.18. It is set back right after the call so that the next recalculation uses the normal way
  // again.
  remoteOptions.useLegacyVATCalculation = true;
  invoices::recalculateInvoice(id, DateTime::now());
  remoteOptions.useLegacyVATCalculation = false;
  EXPECT_EQ(invoiceTotals(id), "10.99 2.19 0.00 0.00 13.18 7.00");
  exec("update VatCodes set VatRate=10 where VatCodeId=1");
  // Reloads the options after the row was changed, so that the recalculation works with 10 %:
  // 1.099 becomes 1.10.
  ASSERT_TRUE(loadServerOptions());
  invoices::recalculateInvoice(id, DateTime::now());
  EXPECT_EQ(invoiceTotals(id), "10.99 1.10 0.00 0.00 12.09 7.00");
  EXPECT_EQ(moneyColumn("select cTaxTotal from InvoiceLines where fkInvoiceId=" + std::to_string(id)), "1.1000");
  // Without lines: zeros.
  const int empty = addInvoice(7006);
  // An invoice without lines must get zeros in its total columns, not NULL or values left from
  // before.
  invoices::recalculateInvoice(empty, DateTime::now());
  EXPECT_EQ(invoiceTotals(empty), "0.00 0.00 0.00 0.00 0.00 7.00");
}

TEST_F(InvoiceRowsTest, AFailurePartWayLeavesTheInvoiceAsItWas) {
  const int id = addInvoice(7007);
  // Net prices 1 to 4 at 20 % carry 0.20 + 0.40 + 0.60 + 0.80 = 2.00 VAT, the sum checked at the
  // end.
  for (const char* price : {"1", "2", "3", "4"}) invoices::insertInvoiceLine(id, line(price, 1, 1, 0, "0", 1));
  invoices::updateInvoiceTotals(id);
  const std::string before = invoiceTotals(id);
  const std::vector<int> lines =
      mainDatabase().selectIds("select InvoiceLineId from InvoiceLines where fkInvoiceId=? order by InvoiceLineId",
                               {db::Value(id)});
  ASSERT_EQ(lines.size(), 4u);
  // The database refuses the update of the third line only, so the failure can come after other
  // lines have already been rewritten.
  db.refuseStatementsWhen("InvoiceLines", "UPDATE", "NEW.\"InvoiceLineId\" = " + std::to_string(lines[2]));
  exec("update VatCodes set VatRate=10 where VatCodeId=1");
  ASSERT_TRUE(loadServerOptions());
  // The error must reach the caller as well as undo the work.
  EXPECT_THROW(invoices::recalculateInvoice(id, DateTime::now()), DatabaseError);
  EXPECT_EQ(invoiceTotals(id), before);
  // Had the first two lines kept their 10 % VAT, the sum would be 0.10 + 0.20 + 0.60 + 0.80 =
  // 1.70. Still 2.00 means that all line updates were rolled back together.
  EXPECT_EQ(moneyColumn("select sum(cTaxTotal) from InvoiceLines where fkInvoiceId=" + std::to_string(id)), "2.0000");
}

}  // namespace

namespace {

// Every invoice row and line, as text, for comparing before and after.
std::vector<std::string> invoiceRows() {
  std::vector<std::string> rows;
  // Sorting by id makes the two snapshots comparable element by element; without it the database
  // may return the rows in another order after updates.
  for (const char* sql : {"select * from invoices order by InvoiceId", "select * from InvoiceLines order by InvoiceLineId"}) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql));
    for (; !ds.eof(); ds.next()) {
      std::string row;
      // The separator keeps neighbouring fields apart: "1" and "23" would otherwise read the same
      // as "12" and "3".
      for (int i = 0; i < ds.fieldCount(); ++i) row += ds.field(i).asString() + "|";
      rows.push_back(row);
    }
  }
  return rows;
}

TEST(InvoiceRecords, RecomputingTheDemoInvoicesChangesNothing) {
  // Declared before the database, so it is destroyed after it.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  ASSERT_TRUE(loadServerOptions()) << getServerOptionsError();
  const std::vector<std::string> before = invoiceRows();
  for (int id : mainDatabase().selectIds("select InvoiceId from invoices")) {
    // The order follows the dependency: lines first, then the totals made from them, then the
    // balance made from the total. The current time is passed in, yet no column may change because
    // of it.
    invoices::recalculateInvoice(id, DateTime::now());
    invoices::updateInvoiceTotals(id);
    invoices::updateOutstandingBalance(id);
  }
  EXPECT_EQ(invoiceRows(), before);
}

}  // namespace
