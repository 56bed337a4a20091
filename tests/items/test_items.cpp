// The item lookups that give invoice lines: an item's two prices as lines of one unit.
#include <gtest/gtest.h>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "invoices/vatfixture.h"
#include "items/items.h"

namespace {

using vattest::money;

// Fills two invoice lines through loadItemPriceLines and checks them with expectLine, once for an
// item that exists and once for an id without a row. Line totals are checked apart, because they
// depend on the VAT method of each price.
class ItemPriceLinesTest : public vattest::VatCodesTest {};

void expectLine(const InvoiceLine& line, const char* price, int vatCodeId, int method) {
  EXPECT_EQ(line.getPrice(), money(price));
  EXPECT_EQ(line.getVatCodeId(), vatCodeId);
  EXPECT_EQ(line.getVatCalcMethod(), method);
  EXPECT_EQ(line.getQuantity(), 1.0f);
  EXPECT_EQ(line.getDescription(), "");
  EXPECT_EQ(line.getItemId(), remoteOptions.NoItemId);
  EXPECT_EQ(line.getDiscount().getType(), 0);
  EXPECT_EQ(line.getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
}

TEST_F(ItemPriceLinesTest, BothPricesWithTheFirstPricesCode) {
  // Demo item 4: prices 80.00 and 70.00.
  mainDatabase().RunExecQuery(
      "update items set fkItemPriceVatCodeId=1, ItemPriceVatCalcMethod=1, ItemPrice2VatCalcMethod=0 where ItemId=4");
  InvoiceLine line1;
  InvoiceLine line2;
  // Line2 starts out filled, so expectLine also shows that the load replaces what a line held
  // before, such as the text "old".
  line2.assign("old", 3, money("1.00"), 2, 1, 1, Currency(5), Currency(), 1, 2, -2, "", "", false, 0);
  loadItemPriceLines(4, line1, line2);
  expectLine(line1, "80.00", 1, 1);
  expectLine(line2, "70.00", 1, 0);
  // Method 1 takes the VAT out of the price, 80.00 / 1.2 = 66.67; method 0 adds it, 70.00 * 1.2 =
  // 84.00.
  EXPECT_EQ(line1.getSubTotal(), money("66.67"));
  EXPECT_EQ(line1.getLineTotal(), money("80.00"));
  EXPECT_EQ(line2.getSubTotal(), money("70.00"));
  EXPECT_EQ(line2.getLineTotal(), money("84.00"));
}

TEST_F(ItemPriceLinesTest, AMissingItemGivesZeroAtTheDefaultCode) {
  InvoiceLine line1;
  InvoiceLine line2;
  loadItemPriceLines(999, line1, line2);
  expectLine(line1, "0", 3, 0);
  expectLine(line2, "0", 3, 0);
  EXPECT_EQ(line1.getLineTotal(), Currency());
}

}  // namespace
