/*
 * Pins down the rounding, parsing and formatting of amounts held as whole numbers of
 * ten-thousandths. Most tests run a table of raw inputs against exact raw or text results, so that
 * differences smaller than a penny show. The rounding rule depends on the operation: products go
 * to the nearest even neighbour on a tie, quotients are cut, and rounding to pence treats positive
 * and negative amounts differently.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/converterror.h"
#include "core/currency.h"
#include "core/money.h"

namespace {

// Takes ten-thousandths, so m(12345) is 1.2345, whereas Currency(7) means seven whole units and
// has the raw value 70000.
Currency m(int64_t raw) { return Currency::fromRaw(raw); }

TEST(Currency, ArithmeticRoundsAsMoney) {
  EXPECT_EQ(Currency(7).raw(), 70000);
  EXPECT_EQ(Currency(-3).raw(), -30000);
  // Multiplication: nearest ten-thousandth, exact halves to the even neighbour.
  EXPECT_EQ((m(10005) * m(5000)).raw(), 5002);    // 0.50025 -> 0.5002
  // The raw product is divided by 10000: 10015 * 5000 gives 5007.5, and the tie goes to the even
  // 5008.
  EXPECT_EQ((m(10015) * m(5000)).raw(), 5008);    // 0.50075 -> 0.5008
  EXPECT_EQ((m(-10005) * m(5000)).raw(), -5002);  // halves to even on the negative side too
  EXPECT_EQ((m(10007) * m(5000)).raw(), 5004);    // 0.50035 -> 0.5004
  EXPECT_EQ((m(12345) * m(3333)).raw(), 4115);    // 0.41145885 -> 0.4115 rounded, not cut
  // Division: cut toward zero.
  EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6666);
  EXPECT_EQ((Currency(-2) / Currency(3)).raw(), -6666);
  // The dividend is 10^13 raw and is scaled by another 10^4 before dividing; the resulting 10^17
  // still fits in 64 bits.
  EXPECT_EQ((Currency(1000000000) / m(1)).raw(), 100000000000000000LL) << "no overflow in the scaled dividend";
  EXPECT_THROW(Currency(1) / Currency(0), std::domain_error);
  // From floating point: nearest ten-thousandth.
  EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
  EXPECT_EQ(Currency::fromDouble(-1.23456).raw(), -12346);
  EXPECT_EQ(Currency::fromDouble(17.5).raw(), 175000);
  EXPECT_THROW(Currency::fromDouble(1e300), std::range_error);
  EXPECT_DOUBLE_EQ(m(-12345).toDouble(), -1.2345);
  EXPECT_LT(m(-1), Currency(0));
  EXPECT_EQ(-m(5) + m(5), Currency(0));
}

TEST(Money, RoundToPenceRoundsPositiveHalfUpAndCutsNegatives) {
  // A penny is 100 raw. The tie at 123450 goes up to 123500, where rounding to even would give
  // 123400, while -20099 loses its fraction and becomes -20000.
  const struct { int64_t in, out; } cases[] = {
      {20050, 20100},   {20049, 20000},   {-20050, -20000}, {-20099, -20000}, {123450, 123500},
      {123449, 123400}, {50, 100},        {-123456, -123400}, {-50, 0},       {20000, 20000},
      {-12300, -12300}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(roundToPence(m(c.in)).raw(), c.out) << c.in;
}

TEST(Money, Percentages) {
  // The rate is first turned into a four-decimal fraction, so 17.5 becomes 0.1750 and 99900 gives
  // about 17482 raw. Rounding to pence makes that 17500, truncating 17400. Negative results are
  // cut either way.
  const struct { int64_t amount, pct; bool truncate; int64_t out; } cases[] = {
      {99900, 175000, false, 17500},   // 1.7482 rounds up to 1.75
      {99900, 175000, true, 17400},    // cut to 1.74
      {-99900, 200000, false, -19900}, // -1.9980 cut toward zero
      {-99900, 200000, true, -19900},
      {1000000, 123450, false, 123400}, // rate 0.1234, not 0.12345: 12.34, not 12.35
      {1000000, 123460, false, 123400},
      {99900, 0, false, 0},
      // Whole pence beyond 32 bits with truncate: 25,000,000.00
      {500000000000LL, 500000, true, 250000000000LL},
      {-500000000000LL, 500000, true, -250000000000LL},
  };
  for (const auto& c : cases)
    EXPECT_EQ(percentageOfAmount(m(c.amount), m(c.pct), c.truncate).raw(), c.out) << c.amount << " " << c.pct;

  // Finds the part already contained in a gross amount: 12 at 20 percent is 10 net, which leaves
  // 2.
  EXPECT_EQ(percentageInGross(Currency(12), Currency(20)).raw(), 20000);
  EXPECT_EQ(percentageInGross(Currency(12), Currency(0)).raw(), 0);
  EXPECT_EQ(percentageInGross(m(99900), m(175000)).raw(), 14900);  // net 8.5021, VAT 1.4879 -> 1.49
  // A zero rate returns the amount untouched, fractions of a penny included, while the next line
  // ends in whole pence.
  EXPECT_EQ(addPercentage(m(100049), Currency(0)).raw(), 100049);
  EXPECT_EQ(addPercentage(m(100049), Currency(20)).raw(), 120000);
  EXPECT_EQ(addPercentage(m(99900), m(175000)).raw(), 117400);
}

TEST(Money, ParseCurrencyReadsTypedAmounts) {
  // Repeated minus signs count once, and a lone minus or empty text is zero. Digits past the
  // fourth decimal round with ties to even: 1.00005 gives 10000, 1.00015 gives 10002.
  const struct { const char* text; int64_t raw; } cases[] = {
      {"\u00a31,234.50", 12345000}, {"--5", -50000}, {"-", 0},       {"", 0},
      {"#12", 120000},              {"$-3", -30000}, {"12.3456", 123456}, {"-0.5", -5000},
      {"  7.25 ", 72500},           {".5", 5000},    {"3.", 30000},   {"1.00005", 10000},
      {"1.00015", 10002},           {"1.000051", 10001}, {"-\u00a32.50", -25000},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCurrency(c.text).raw(), c.raw) << c.text;
  EXPECT_EQ(textToCurrency("1,000").raw(), 10000000);

  // A lone minus is accepted, but not after a pound sign or before a space. The last text is a
  // valid number that is too large for the raw 64-bit value.
  for (const char* bad : {"abc", ",", "\u00a3-", "1.2.3", "12a", ".", "- 5", "99999999999999999"})
    EXPECT_THROW(parseCurrency(bad), ConvertError) << bad;
}

TEST(Money, DisplayTexts) {
  // The flag changes the rounding as well as the pound sign: 10050 shows as 1.01 with it and as
  // 1.00 without, where ties go to even. An amount that rounds to zero loses its minus.
  const struct { int64_t raw; bool sign; const char* text; } cases[] = {
      {12345000, true, "\u00a31,234.50"}, {-3500, true, "-\u00a30.35"}, {12345000, false, "1,234.50"},
      {-40, true, "\u00a30.00"},          {-40, false, "0.00"},         {10050, false, "1.00"},
      {10150, false, "1.02"},             {-10150, false, "-1.02"},     {10050, true, "\u00a31.01"},
      {-10050, true, "-\u00a31.00"},      {12345678910LL, false, "1,234,567.89"},
      {9999999, false, "1,000.00"},       {0, false, "0.00"},           {1000000000, true, "\u00a3100,000.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCurrency(m(c.raw), c.sign), c.text) << c.raw;

  EXPECT_EQ(formatCurrencyOrBlank(Currency(0), true), "");
  EXPECT_EQ(formatCurrencyOrBlank(Currency(0), false), "");
  // Blank is for exact zero; a tiny amount that rounds to zero is still shown.
  EXPECT_EQ(formatCurrencyOrBlank(m(1), false), "0.00");
  EXPECT_EQ(formatCurrencyOrBlank(m(-35000), true), "-\u00a33.50");

  EXPECT_EQ(formatCurrencyPlain(m(12345678910LL)), "1234567.89");
  EXPECT_EQ(formatCurrencyPlain(m(12345000)), "1234.50");
  EXPECT_EQ(formatCurrencyPlain(m(-5000)), "-0.50");
  EXPECT_EQ(formatCurrencyPlain(Currency(0)), "0.00");

  EXPECT_EQ(formatCurrency3dp(m(175000)), "17.500");
  EXPECT_EQ(formatCurrency3dp(m(12345678)), "1,234.568");
  EXPECT_EQ(formatCurrency3dp(m(-12345)), "-1.234");  // an exact half to the even neighbour
  // Ties go to even here too: 20.05 gives 20.0 and 20.15 gives 20.2. Unlike the three-decimal
  // form, this one has no thousands separator.
  EXPECT_EQ(formatCurrency1dp(m(200500)), "20.0");
  EXPECT_EQ(formatCurrency1dp(m(201500)), "20.2");
  EXPECT_EQ(formatCurrency1dp(m(-35000)), "-3.5");
  EXPECT_EQ(formatCurrency1dp(m(12345000)), "1234.5");
}

}  // namespace
