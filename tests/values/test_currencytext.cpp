/*
 * Checks the conversions between Currency and text in both directions. Raw values count
 * ten-thousandths, so 12345000 is 1234.50, and the tables pair such numbers with their texts.
 * Parsing comes first, then the display, blank-on-zero, plain and fixed-decimal forms, which
 * differ in grouping, pound sign and the rounding of an exact half.
 */
#include <gtest/gtest.h>

#include <string>

#include "values/converterror.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

Currency m(int64_t raw) { return Currency::fromRaw(raw); }

TEST(Money, ParseCurrencyReadsTypedAmounts) {
  // Digits past the fourth decimal are rounded, an exact half to the even neighbour: 1.00005 is
  // 10000.5 units and gives 10000, while 1.00015 is 10001.5 and gives 10002.
  const struct { const char* text; int64_t raw; } cases[] = {
      {"\u00a31,234.50", 12345000}, {"--5", -50000}, {"-", 0},       {"", 0},
      {"#12", 120000},              {"$-3", -30000}, {"12.3456", 123456}, {"-0.5", -5000},
      {"  7.25 ", 72500},           {".5", 5000},    {"3.", 30000},   {"1.00005", 10000},
      {"1.00015", 10002},           {"1.000051", 10001}, {"-\u00a32.50", -25000},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCurrency(c.text).raw(), c.raw) << c.text;
  EXPECT_EQ(textToCurrency("1,000").raw(), 10000000);

  // The last text is a plain number, but times 10000 it no longer fits in 64 bits.
  for (const char* bad : {"abc", ",", "\u00a3-", "1.2.3", "12a", ".", "- 5", "99999999999999999"})
    EXPECT_THROW(parseCurrency(bad), ConvertError) << bad;
}

TEST(Money, DisplayTexts) {
  // Without the pound sign an exact half goes to the even penny (1.005 to 1.00, 1.015 to 1.02).
  // With it the half goes upwards, so 1.005 shows 1.01 and -1.005 shows -1.00.
  const struct { int64_t raw; bool sign; const char* text; } cases[] = {
      {12345000, true, "\u00a31,234.50"}, {-3500, true, "-\u00a30.35"}, {12345000, false, "1,234.50"},
      {-40, true, "\u00a30.00"},          {-40, false, "0.00"},         {10050, false, "1.00"},
      {10150, false, "1.02"},             {-10150, false, "-1.02"},     {10050, true, "\u00a31.01"},
      {-10050, true, "-\u00a31.00"},      {12345678910LL, false, "1,234,567.89"},
      {9999999, false, "1,000.00"},       {0, false, "0.00"},           {1000000000, true, "\u00a3100,000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCurrency(m(c.raw), c.sign), c.text) << c.raw;

  // Only an exact zero is blank; one raw unit still prints 0.00.
  EXPECT_EQ(formatCurrencyOrBlank(Currency(0), true), "");
  EXPECT_EQ(formatCurrencyOrBlank(Currency(0), false), "");
  EXPECT_EQ(formatCurrencyOrBlank(m(1), false), "0.00");
  EXPECT_EQ(formatCurrencyOrBlank(m(-35000), true), "-\u00a33.50");

  EXPECT_EQ(formatCurrencyPlain(m(12345678910LL)), "1234567.89");
  EXPECT_EQ(formatCurrencyPlain(m(12345000)), "1234.50");
  EXPECT_EQ(formatCurrencyPlain(m(-5000)), "-0.50");
  EXPECT_EQ(formatCurrencyPlain(Currency(0)), "0.00");

  EXPECT_EQ(formatCurrency3dp(m(175000)), "17.500");
  EXPECT_EQ(formatCurrency3dp(m(12345678)), "1,234.568");
  EXPECT_EQ(formatCurrency3dp(m(-12345)), "-1.234");  // an exact half to the even neighbour
  EXPECT_EQ(formatCurrency1dp(m(200500)), "20.0");
  EXPECT_EQ(formatCurrency1dp(m(201500)), "20.2");
  EXPECT_EQ(formatCurrency1dp(m(-35000)), "-3.5");
  EXPECT_EQ(formatCurrency1dp(m(12345000)), "1234.5");
}

}  // namespace
