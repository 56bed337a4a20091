// The payments summary on the demo payment methods: one zero total per method, disabled ones
// included, exact sums, and the payments it ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "invoices/paymentssummary.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "values/currency.h"

namespace {

class PaymentsSummaryTest : public ::testing::Test {
 protected:
  static Currency pounds(const char* text) { return Currency::fromDouble(std::stod(text)); }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (int i = 0; i < summary.getCount(); ++i) out.push_back(summary.getMethodName(i));
    return out;
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  PaymentsSummary summary;
};

TEST_F(PaymentsSummaryTest, LoadsEveryMethodInDisplayOrderWithZeroTotals) {
  EXPECT_EQ(summary.getCount(), 0);
  EXPECT_EQ(summary.getGrandTotal(), Currency());
  summary.loadPaymentMethods();
  // "Gift voucher" (4) is disabled and still has its entry.
  EXPECT_EQ(names(), (std::vector<std::string>{"Cash", "Card", "Cheque", "Gift voucher", "Contact credit"}));
  EXPECT_EQ(summary.findEntryIndex(4), 3);
  EXPECT_EQ(summary.getBackColour(1), 16744448);
  EXPECT_EQ(summary.getBackColour(0), 0);
  for (int i = 0; i < summary.getCount(); ++i) EXPECT_EQ(summary.getAmount(i), Currency()) << i;

  summary.addPayment(4, pounds("10.00"));
  summary.addPayment(1, pounds("0.10"));
  summary.addPayment(1, pounds("0.20"));
  summary.addPayment(2, pounds("14.0001"));
  EXPECT_EQ(summary.getAmount(3), pounds("10"));
  // Exact: 0.1 + 0.2 is 0.3 to the ten-thousandth.
  EXPECT_EQ(summary.getAmount(0), Currency::fromRaw(3000));
  EXPECT_EQ(summary.getGrandTotal(), Currency::fromRaw(100000 + 3000 + 140001));

  // A second load starts every total at 0 again, with the same entries.
  summary.loadPaymentMethods();
  EXPECT_EQ(summary.getCount(), 5);
  EXPECT_EQ(summary.getGrandTotal(), Currency());
  for (int i = 0; i < summary.getCount(); ++i) EXPECT_EQ(summary.getAmount(i), Currency()) << i;
}

TEST_F(PaymentsSummaryTest, UnknownIdsRefundsAndRepeatedEntries) {
  summary.loadPaymentMethods();
  summary.addPayment(2, pounds("5"));
  // An id no entry has, and the zero link rows' -1, change nothing.
  summary.addPayment(99, pounds("7"));
  summary.addPayment(-1, pounds("0"));
  EXPECT_EQ(summary.getGrandTotal(), pounds("5"));
  EXPECT_EQ(summary.findEntryIndex(99), -1);

  // A payment and an equal refund leave the method at 0 with its entry kept.
  summary.addPayment(3, pounds("12.34"));
  summary.addPayment(3, pounds("-12.34"));
  EXPECT_EQ(summary.getAmount(2), Currency());
  EXPECT_EQ(summary.getMethodName(2), "Cheque");
}

TEST_F(PaymentsSummaryTest, ARepeatedIdCollectsInTheFirstEntry) {
  // The procedure's result with a row given twice: the methods read through a view that repeats
  // "Card" (2).
  db.renameTable("PaymentMethods", "PaymentMethodsTable");
  db.changeSchema(
      "CREATE VIEW PaymentMethods AS SELECT * FROM PaymentMethodsTable UNION ALL "
      "SELECT * FROM PaymentMethodsTable WHERE PaymentMethodId = 2");
  summary.loadPaymentMethods();
  ASSERT_EQ(names(), (std::vector<std::string>{"Cash", "Card", "Card", "Cheque", "Gift voucher", "Contact credit"}));
  EXPECT_EQ(summary.findEntryIndex(2), 1);
  summary.addPayment(2, pounds("2.50"));
  summary.addPayment(2, pounds("1.25"));
  EXPECT_EQ(summary.getAmount(1), pounds("3.75"));
  EXPECT_EQ(summary.getAmount(2), Currency());
  EXPECT_EQ(summary.getGrandTotal(), pounds("3.75"));
}

TEST_F(PaymentsSummaryTest, SumsThatMoneyCannotHoldRaise) {
  summary.loadPaymentMethods();
  summary.addPayment(1, Currency::fromRaw(INT64_MAX));
  EXPECT_THROW(summary.addPayment(1, Currency::fromRaw(1)), MoneyOverflowError);
  EXPECT_EQ(summary.getAmount(0), Currency::fromRaw(INT64_MAX)) << "the total is kept, not wrapped";
  summary.addPayment(2, Currency::fromRaw(1));
  EXPECT_THROW(summary.getGrandTotal(), MoneyOverflowError);
}

TEST_F(PaymentsSummaryTest, AFailedLoadLeavesItEmpty) {
  summary.loadPaymentMethods();
  ASSERT_EQ(summary.getCount(), 5);
  db.renameTable("PaymentMethods", "PaymentMethodsGone");
  summary.loadPaymentMethods();
  EXPECT_EQ(summary.getCount(), 0);
  summary.addPayment(1, Currency(5));
  EXPECT_EQ(summary.getGrandTotal(), Currency());
}

}  // namespace
