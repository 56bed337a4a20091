// The invoice line: its discount and VAT arithmetic, the line made from an item, and the item
// facts it keeps for list redraws, on the demo database.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceline.h"
#include "invoices/vathelpers.h"
#include "invoices/vatfixture.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/eposwidgets.h"
#include "values/identity.h"

namespace {

using vattest::money;

// One row of kLines: the arguments for makeLine, two global options, and the five totals expected.
// Money stands as text and goes through money(). Type 1 takes its discount from percentage and
// type 2 from amount; the other column is 0.
struct LineCase {
  const char* name;
  float quantity;
  const char* price;
  // Method 0 takes the price as net, 1 as gross: 12.00 by method 1 holds 10.00 net and 2.00 VAT
  // before any discount.
  int method;
  // An id, not a position. -1 follows the default code, so 10.00 net bears 0.50; 99 is not cached
  // and falls back to the first code, so it bears 2.00.
  int vatCodeId;
  int discountType;
  // Taken off the undiscounted gross, even when the price is net: 3 x 9.99 is 29.97 plus 5.99 VAT,
  // and 10 % of 35.96 gives 3.60.
  const char* percentage;
  const char* amount;
  // Decides the sign of an amount discount on a negative line: -12.00 less 2.00 comes to -10.00
  // when inverted and to -14.00 when not.
  bool invertNegativeDiscounts;
  // Cuts the VAT to whole pence where it is otherwise rounded: 20 % of 10.99 is 2.198, so 2.19 in
  // place of 2.20.
  bool legacyVat;
  // Expected totals, in the order TotalsOfEachLine checks them: gross discount, net discount, net,
  // VAT and line total. The net and VAT are those left after the discount.
  const char* d;
  const char* dn;
  const char* n;
  const char* v;
  const char* t;
};

// Codes: 1 at 20 % (the first), 2 at 0 %, 3 at 5 % (the default).
const LineCase kLines[] = {
    {"10.00 net", 1, "10.00", 0, 1, 0, "0", "0", false, false, "0", "0", "10.00", "2.00", "12.00"},
    {"3 x 9.99 net less 10 %", 3, "9.99", 0, 1, 1, "10", "0", false, false, "3.60", "3.00", "26.97", "5.39", "32.36"},
    {"10.99 net", 1, "10.99", 0, 1, 0, "0", "0", false, false, "0", "0", "10.99", "2.20", "13.19"},
    {"10.99 net, VAT cut", 1, "10.99", 0, 1, 0, "0", "0", false, true, "0", "0", "10.99", "2.19", "13.18"},
    {"-10.99 net: a penny less VAT", -1, "10.99", 0, 1, 0, "0", "0", false, false, "0", "0", "-10.99", "-2.19",
     "-13.18"},
    {"12.00 gross less 2.00", 1, "12.00", 1, 1, 2, "0", "2.00", false, false, "2.00", "1.67", "8.33", "1.67", "10.00"},
    {"-12.00 gross less 2.00, inverted", -1, "12.00", 1, 1, 2, "0", "2.00", true, false, "-2.00", "-1.67", "-8.34",
     "-1.66", "-10.00"},
    {"-12.00 gross less 2.00, not inverted", -1, "12.00", 1, 1, 2, "0", "2.00", false, false, "2.00", "1.67",
     "-11.67", "-2.33", "-14.00"},
    {"100.00 gross less 12.345 %", 1, "100.00", 1, 1, 1, "12.345", "0", false, false, "12.34", "10.28", "73.05",
     "14.61", "87.66"},
    {"12.345 % acts as 12.34 %, net", 1, "100.00", 0, 1, 1, "12.345", "0", false, false, "14.81", "12.34", "87.66",
     "17.53", "105.19"},
    {"zero rate, 2 x 5.00 less 12.5 %", 2, "5.00", 0, 2, 1, "12.5", "0", false, false, "1.25", "1.25", "8.75", "0",
     "8.75"},
    {"100 % off", 1, "10.00", 0, 1, 1, "100", "0", false, false, "12.00", "10.00", "0", "0", "0"},
    {"-1 follows the default code", 1, "10.00", 0, -1, 0, "0", "0", false, false, "0", "0", "10.00", "0.50",
     "10.50"},
    {"a code not cached takes the first", 1, "10.00", 0, 99, 0, "0", "0", false, false, "0", "0", "10.00", "2.00",
     "12.00"},
    {"method 7 acts as 1", 1, "12.00", 7, 1, 2, "0", "2.00", false, false, "2.00", "1.67", "8.33", "1.67", "10.00"},
    // 0.1 as a float is 0.100000001490116; counted as 0.1000 the net is 10000.0049, not 10000.0050.
    {"a float quantity of 0.1 counts as 0.1000", 0.1f, "100000.049", 0, 2, 0, "0", "0", false, false, "0", "0",
     "10000.00", "0", "10000.00"},
};

// Adds nothing to its base but a suite name of its own. The tests work on globals, remoteOptions
// and the cached VAT codes, so a value written there holds until it is written again.
class InvoiceLineTest : public vattest::VatCodesTest {};

// Builds the line of one row. assign also calculates the totals, reading remoteOptions as it does
// so; the row's two options must therefore be set before this is called.
InvoiceLine makeLine(const LineCase& c) {
  InvoiceLine line;
  // The -1 after the reason is the item id; a line assigned with it answers getItemId with
  // remoteOptions.NoItemId.
  line.assign("", c.quantity, money(c.price), c.vatCodeId, c.method, c.discountType, money(c.percentage),
              money(c.amount), remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
  return line;
}

TEST_F(InvoiceLineTest, TotalsOfEachLine) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    remoteOptions.InvertNegativeInvoiceLineDiscounts = c.invertNegativeDiscounts;
    remoteOptions.useLegacyVATCalculation = c.legacyVat;
    const InvoiceLine line = makeLine(c);
    EXPECT_EQ(line.getDiscountGrossTotal(), money(c.d));
    EXPECT_EQ(line.getDiscountNetTotal(), money(c.dn));
    EXPECT_EQ(line.getSubTotal(), money(c.n));
    EXPECT_EQ(line.getTaxTotal(), money(c.v));
    EXPECT_EQ(line.getLineTotal(), money(c.t));
  }
}

// The lists split a price as a line of one without making a line: the same totals, for every
// code (followed, cached, not cached), method and VAT rule, over prices of each sign.
TEST_F(InvoiceLineTest, APriceSplitAsALineOfOneGivesTheLinesTotals) {
  for (const bool legacy : {false, true}) {
    remoteOptions.useLegacyVATCalculation = legacy;
    for (const int code : {-1, 1, 2, 3, 99})
      for (const int method : {0, 1, 7})
        for (int64_t pence = -20011; pence <= 20011; pence += 97) {
          // The extra 0.0049 gives the prices parts of a penny, so that rounding matters: 19953
          // becomes 199.5349 and -20011 becomes -200.1051.
          const Currency price = Currency::fromDouble(static_cast<double>(pence) / 100.0 + 0.0049);
          InvoiceLine line;
          // Quantity 1 and no discount are the terms on which the two must agree, as
          // splitPriceAsLine takes neither.
          line.assign("", 1.0f, price, code, method, Discount::kNone, Currency(), Currency(),
                      remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
          Currency net, vat, gross;
          splitPriceAsLine(price, code, method, net, vat, gross);
          // ASSERT ends the test at the first difference; with 12390 combinations, one broken rule
          // would otherwise flood the output.
          ASSERT_EQ(net, line.getSubTotal()) << pence << " code " << code << " method " << method;
          ASSERT_EQ(vat, line.getTaxTotal()) << pence << " code " << code << " method " << method;
          ASSERT_EQ(gross, line.getLineTotal()) << pence << " code " << code << " method " << method;
        }
  }
  // The default index goes to -1 together with the list, since an empty list has no default to
  // point at.
  vatHelpers::vatCodes.clear();
  vatHelpers::defaultVatCodeIndex = -1;
  Currency net, vat, gross;
  splitPriceAsLine(money("10.00"), 1, 0, net, vat, gross);
  EXPECT_EQ(gross, money("10.00")) << "with no code cached the rate is 0";
}

TEST_F(InvoiceLineTest, WithNoCodeCachedTheRateIsZero) {
  vatHelpers::vatCodes.clear();
  vatHelpers::defaultVatCodeIndex = -1;
  // Both ways to a rate are tried: -1 has no default to follow, and 1 has neither its own code nor
  // a first one to fall back on.
  for (int code : {-1, 1}) {
    SCOPED_TRACE(code);
    InvoiceLine line;
    line.assign("", 1, money("10.00"), code, 0, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
    EXPECT_EQ(line.getSubTotal(), money("10.00"));
    EXPECT_EQ(line.getTaxTotal(), Currency());
    EXPECT_EQ(line.getLineTotal(), money("10.00"));
  }
}

TEST_F(InvoiceLineTest, TheCutVatOptionChangesOnlyTheVatOfTheUndiscountedNet) {
  // Lines whose undiscounted VAT has 50 or more in its third and fourth decimals.
  struct Case {
    const char* name;
    int method;
    int discountType;
    const char* percentage;
    bool changes;
  };
  const Case cases[] = {{"net, no discount", 0, 0, "0", true},
                        {"net less 10 %", 0, 1, "10", true},
                        {"gross, no discount", 1, 0, "0", false},
                        {"gross less 10 %", 1, 1, "10", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InvoiceLine line;
    line.assign("", 1, money("10.99"), 1, c.method, c.discountType, money(c.percentage), Currency(), 1, -1, -2, "",
                "", false, 0);
    // The copy keeps the rounded totals, because a line stores its totals; recalculating the
    // original does not touch it.
    const InvoiceLine rounded = line;
    remoteOptions.useLegacyVATCalculation = true;
    line.recalculate();
    // Put back before the checks, which read stored totals, so that the next case's assign rounds
    // again.
    remoteOptions.useLegacyVATCalculation = false;
    EXPECT_EQ(line.getDiscountGrossTotal(), rounded.getDiscountGrossTotal());
    EXPECT_EQ(line.getDiscountNetTotal(), rounded.getDiscountNetTotal());
    EXPECT_EQ(line.getSubTotal(), rounded.getSubTotal());
    // For the net line less 10 %, the VAT before discount falls from 2.20 to 2.19. The discount is
    // 1.32 gross either way (10 % of 13.19 or of 13.18), 0.22 of it VAT, so the tax left goes from
    // 1.98 to 1.97.
    EXPECT_EQ(line.getTaxTotal(), rounded.getTaxTotal() - (c.changes ? money("0.01") : Currency()));
    EXPECT_EQ(line.getLineTotal(), line.getSubTotal() + line.getTaxTotal());
  }
}

TEST_F(InvoiceLineTest, EffectiveDiscountPercentage) {
  InvoiceLine line;
  line.assign("", 1, money("12.00"), 1, 1, 2, Currency(), money("2.00"), 1, -1, -2, "", "", false, 0);
  // An amount is measured against the net left after it, not the price before it: 2.00 gross is
  // 1.67 net, and 1.67 over the remaining 8.33 is 20.048 %.
  EXPECT_EQ(line.effectiveDiscountPercentage(), money("20.048"));

  // getDiscount gives access to the line's own discount, so set changes the line itself;
  // recalculate must follow to bring the totals into step.
  line.getDiscount().set(2, Currency(), money("12.00"), 1);  // takes the whole net
  line.recalculate();
  ASSERT_EQ(line.getSubTotal(), Currency());
  // With a remaining net of 0 there is nothing to divide by, and the answer is a flat 100. The
  // ASSERT above makes sure that this case is really reached.
  EXPECT_EQ(line.effectiveDiscountPercentage(), Currency(100));

  line.getDiscount().set(1, money("12.345"), money("2.00"), 1);
  line.recalculate();
  // A percentage discount answers with its percentage as entered, all three decimals kept and the
  // 2.00 amount ignored.
  EXPECT_EQ(line.effectiveDiscountPercentage(), money("12.345"));

  line.getDiscount().clear();
  line.recalculate();
  EXPECT_EQ(line.effectiveDiscountPercentage(), Currency());
  EXPECT_EQ(line.getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
}

// setDiscount only stores the discount. A caller that reads totals afterwards must call
// recalculate first, or it sees those of the old discount.
TEST_F(InvoiceLineTest, SetDiscountAloneLeavesTheTotals) {
  InvoiceLine line;
  line.assign("", 3, money("9.99"), 1, 0, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
  Discount tenPercent;
  tenPercent.set(1, Currency(10), Currency(), 1);
  line.setDiscount(tenPercent);
  EXPECT_EQ(line.getDiscountGrossTotal(), Currency());
  EXPECT_EQ(line.getSubTotal(), money("29.97"));
  EXPECT_EQ(line.getTaxTotal(), money("5.99"));
  EXPECT_EQ(line.getLineTotal(), money("35.96"));
  line.recalculate();
  EXPECT_EQ(line.getDiscountGrossTotal(), money("3.60"));
  EXPECT_EQ(line.getLineTotal(), money("32.36"));
  // The other setters recalculate.
  line.setQuantity(1);
  // One at 9.99 plus 2.00 VAT is 11.99, less 1.20 for the 10 %. The discount set earlier still
  // applies.
  EXPECT_EQ(line.getLineTotal(), money("10.79"));
  line.setVatCodeId(2);
  EXPECT_EQ(line.getTaxTotal(), Currency());
}

TEST_F(InvoiceLineTest, ALineFromAnItem) {
  // Demo item 2: "Sofa, green velvet", number 1000, VAT code 1.
  mainDatabase().RunExecQuery(
      "update items set ItemPrice=12.3456, ItemPriceVatCalcMethod=1, PATNumber='PT-0042' where ItemId=2");
  // The description is put together during loadFromItem, so the option has to be set before each
  // load and does not alter a line already loaded.
  remoteOptions.ShowPATNumberOnInvoices = false;
  InvoiceLine line;
  ASSERT_TRUE(line.loadFromItem(2));
  EXPECT_EQ(line.getDescription(), "Sofa, green velvet (1000)");
  EXPECT_EQ(line.getPrice(), money("12.3456"));
  EXPECT_EQ(line.getVatCodeId(), 1);
  EXPECT_EQ(line.getVatCalcMethod(), 1);
  EXPECT_EQ(line.getQuantity(), 1.0f);
  EXPECT_EQ(line.getItemId(), 2);
  EXPECT_EQ(line.getDiscount().getType(), 0);
  EXPECT_EQ(line.getNewItemStatusId(), remoteOptions.DefaultSoldItemStatusId);
  // The price keeps its four decimals, but the totals are in pence: 12.3456 gross becomes 12.35.
  EXPECT_EQ(line.getLineTotal(), money("12.35"));

  remoteOptions.ShowPATNumberOnInvoices = true;
  ASSERT_TRUE(line.loadFromItem(2));
  EXPECT_EQ(line.getDescription(), "Sofa, green velvet (1000) PAT No: PT-0042");
  // An empty PAT number gets no suffix.
  ASSERT_TRUE(line.loadFromItem(3));
  EXPECT_EQ(line.getDescription(), "Armchair (1001)");
}

TEST_F(InvoiceLineTest, AMissingItemLeavesTheLineAsItWas) {
  InvoiceLine line;
  line.assign("Delivery", 2, money("15.00"), 1, 0, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
  testsupport::ModalDriver driver;
  // Registered before the load because the message box is modal: loadFromItem does not return
  // until the handler has clicked OK.
  driver.expect("TEPOS_Form_Message", [](QDialog& d) {
    auto& box = static_cast<TEPOS_Form_Message&>(d);
    EXPECT_EQ(fromQ(box.windowTitle()), "Item Not Found");
    EXPECT_EQ(fromQ(box.Memo_Message->toPlainText()), "Item does not exist");
    EXPECT_FALSE(box.Image_ICONERROR->isHidden());
    testsupport::click(box, "SpeedButton_OK");
  });
  EXPECT_FALSE(line.loadFromItem(999));
  // Nothing pending proves that the box did appear; without this check the handler's expectations
  // could go unrun unnoticed.
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(line.getDescription(), "Delivery");
  EXPECT_EQ(line.getQuantity(), 2.0f);
  EXPECT_EQ(line.getItemId(), remoteOptions.NoItemId);
  EXPECT_EQ(line.getLineTotal(), money("36.00"));
}

using testsupport::TraceCounter;

TEST_F(InvoiceLineTest, ItemFactsAreReadOncePerItem) {
  // Demo items 2 (number 1000, "In stock") and 4 (number 1002, status 4); both have two prices.
  InvoiceLine line;
  line.assign("Sofa", 1, money("60.00"), 1, 0, 0, Currency(), Currency(), 1, 2, -2, "", "", false, 0);
  TraceCounter trace;
  // Stands for the painting of one list row: the values are dropped, as only the queries they
  // cause matter here.
  const auto redraw = [&line](int times) {
    for (int i = 0; i < times; ++i) {
      bool discarded = true;
      line.getItemNumber();
      line.getItemLocationName();
      line.getItemStatusText(discarded);
      line.itemHasDualPrices();
    }
  };
  redraw(3);
  EXPECT_EQ(line.getItemNumber(), 1000);
  EXPECT_EQ(line.getItemStatusName(), "In stock");
  EXPECT_TRUE(line.itemHasDualPrices());
  // Three redraws and the direct calls above share one read of each fact. getItemStatusName and
  // getItemStatusText draw on the same status read.
  EXPECT_EQ(trace.count("sp_items_selectItemNumber"), 1);
  EXPECT_EQ(trace.count("from ItemLocations"), 1);
  EXPECT_EQ(trace.count("from ItemStatus"), 1);
  EXPECT_EQ(trace.count("ItemPrice2VatCalcMethod"), 1);

  // A new item id makes the kept facts stale, so each is read once more and every count goes from
  // 1 to 2.
  line.setItemId(4);
  redraw(3);
  EXPECT_EQ(line.getItemNumber(), 1002);
  EXPECT_EQ(trace.count("sp_items_selectItemNumber"), 2);
  EXPECT_EQ(trace.count("from ItemLocations"), 2);
  EXPECT_EQ(trace.count("from ItemStatus"), 2);
  EXPECT_EQ(trace.count("ItemPrice2VatCalcMethod"), 2);

  // The number text is read every time.
  EXPECT_EQ(line.getItemNumberText(), "1002");
  EXPECT_EQ(line.getItemNumberText(), "1002");
  // The two reads for item numbers, plus one for each of the two getItemNumberText calls.
  EXPECT_EQ(trace.count("sp_items_selectItemNumber"), 4);
}

TEST_F(InvoiceLineTest, ItemTextsOfLinesWithoutAnItem) {
  InvoiceLine line;
  line.assign("Delivery", 1, money("5.00"), 1, 0, 0, Currency(), Currency(), 1, -1, -2, "", "", false, 0);
  EXPECT_EQ(line.getItemId(), remoteOptions.NoItemId);
  bool discarded = true;
  EXPECT_EQ(line.getItemNumberText(), "-");
  EXPECT_EQ(line.getItemStatusText(discarded), "-");
  // The dash answer does not write the flag, so a caller must give it a value beforehand.
  EXPECT_TRUE(discarded) << "left untouched";
  EXPECT_FALSE(line.itemHasDualPrices());

  // The id is set but finds nothing, and the texts are the same dashes as for no item; the numeric
  // getter answers -1.
  line.setItemId(999);  // an item without a row
  EXPECT_EQ(line.getItemNumberText(), "-");
  EXPECT_EQ(line.getItemStatusText(discarded), "-");
  EXPECT_EQ(line.getItemNumber(), -1);

  line.setItemId(2);
  line.setQuickCreated(true);
  // Item 2 has a status of its own, but the quick-created mark comes first. This path does write
  // the flag, to false.
  EXPECT_EQ(line.getItemStatusText(discarded), "(create new item)");
  EXPECT_FALSE(discarded);
}

}  // namespace
