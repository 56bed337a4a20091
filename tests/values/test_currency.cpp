#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "values/converterror.h"
#include "values/currency.h"
#include "values/currencytext.h"

namespace {

Currency m(int64_t raw) { return Currency::fromRaw(raw); }

__extension__ using Int128 = __int128;

TEST(Currency, ArithmeticRoundsAsMoney) {
  EXPECT_EQ(Currency(7).raw(), 70000);
  EXPECT_EQ(Currency(-3).raw(), -30000);
  // Multiplication: nearest ten-thousandth, exact halves to the even neighbour.
  EXPECT_EQ((m(10005) * m(5000)).raw(), 5002);    // 0.50025 -> 0.5002
  EXPECT_EQ((m(10015) * m(5000)).raw(), 5008);    // 0.50075 -> 0.5008
  EXPECT_EQ((m(-10005) * m(5000)).raw(), -5002);  // halves to even on the negative side too
  EXPECT_EQ((m(10007) * m(5000)).raw(), 5004);    // 0.50035 -> 0.5004
  EXPECT_EQ((m(12345) * m(3333)).raw(), 4115);    // 0.41145885 -> 0.4115 rounded, not cut
  // Division: cut toward zero.
  EXPECT_EQ((Currency(2) / Currency(3)).raw(), 6666);
  EXPECT_EQ((Currency(-2) / Currency(3)).raw(), -6666);
  EXPECT_EQ((Currency(1000000000) / m(1)).raw(), 100000000000000000LL) << "no overflow in the scaled dividend";
  EXPECT_THROW(Currency(1) / Currency(0), std::domain_error);
  // From floating point: nearest ten-thousandth.
  EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
  EXPECT_EQ(Currency::fromDouble(-1.23456).raw(), -12346);
  EXPECT_EQ(Currency::fromDouble(17.5).raw(), 175000);
  EXPECT_THROW(Currency::fromDouble(1e300), MoneyOverflowError);
  EXPECT_DOUBLE_EQ(m(-12345).toDouble(), -1.2345);
  EXPECT_LT(m(-1), Currency(0));
  EXPECT_EQ(-m(5) + m(5), Currency(0));
}

// Products of factors below 2^31 (prices, quantities, rates) are worked out in integers: each
// equals the long double quotient rounded as before and the exact quotient rounded to the
// nearest ten-thousandth, halves to even; ties and negatives included.
TEST(Currency, SmallProductsRoundAsTheExactQuotient) {
  auto previous = [](int64_t a, int64_t b) {
    const long double x = static_cast<long double>(a) * static_cast<long double>(b) / 10000.0L;
    const long double f = std::floor(x), d = x - f;
    return static_cast<int64_t>(d > 0.5L ? f + 1 : d < 0.5L ? f : (std::fmod(f, 2.0L) == 0 ? f : f + 1));
  };
  auto exact = [](int64_t a, int64_t b) {
    const Int128 p = static_cast<Int128>(a) * b;
    Int128 q = p / 10000, r = p % 10000;
    if (r < 0) --q, r += 10000;
    if (2 * r > 10000 || (2 * r == 10000 && (q & 1) != 0)) ++q;
    return static_cast<int64_t>(q);
  };
  const int64_t below = (int64_t{1} << 31) - 1;
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  auto draw = [&](int64_t limit) { return static_cast<int64_t>(next() % static_cast<uint64_t>(2 * limit + 1)) - limit; };
  int ties = 0;
  for (int i = 0; i < 300000; ++i) {
    int64_t a = 0, b = 0;
    switch (i % 3) {
      case 0:
        a = draw(below), b = draw(below);
        break;
      case 1:
        a = draw(10000000), b = draw(300000);  // prices by VAT rates and quantities
        break;
      default: {
        // A product that lies half way between two ten-thousandths.
        b = 2 * (draw(500) | 1);
        const int64_t product = (draw(20000000) * 10000 + 5000) * 2;
        if (product % b != 0 || product / b > below || product / b < -below) continue;
        a = product / b;
        ++ties;
      }
    }
    const int64_t got = (m(a) * m(b)).raw();
    ASSERT_EQ(got, previous(a, b)) << a << " * " << b;
    ASSERT_EQ(got, exact(a, b)) << a << " * " << b;
  }
  EXPECT_GT(ties, 1000);
  for (int64_t edge : {below, -below, below + 1, -below - 1})
    EXPECT_EQ((m(edge) * m(3)).raw(), previous(edge, 3)) << edge;
}

TEST(Money, RoundToPenceRoundsPositiveHalfUpAndCutsNegatives) {
  const struct { int64_t in, out; } cases[] = {
      {20050, 20100},   {20049, 20000},   {-20050, -20000}, {-20099, -20000}, {123450, 123500},
      {123449, 123400}, {50, 100},        {-123456, -123400}, {-50, 0},       {20000, 20000},
      {-12300, -12300}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(roundToPence(m(c.in)).raw(), c.out) << c.in;
}

TEST(Money, Percentages) {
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

  EXPECT_EQ(percentageInGross(Currency(12), Currency(20)).raw(), 20000);
  EXPECT_EQ(percentageInGross(Currency(12), Currency(0)).raw(), 0);
  EXPECT_EQ(percentageInGross(m(99900), m(175000)).raw(), 14900);  // net 8.5021, VAT 1.4879 -> 1.49
  EXPECT_EQ(addPercentage(m(100049), Currency(0)).raw(), 100049);
  EXPECT_EQ(addPercentage(m(100049), Currency(20)).raw(), 120000);
  EXPECT_EQ(addPercentage(m(99900), m(175000)).raw(), 117400);
}

TEST(Application, ReduceByPercentage) {
  struct Case {
    int64_t amount, percentage, expected;  // ten-thousandths
  };
  const Case cases[] = {
      {100000, 125000, 87500},    // 10.00 less 12.5 % = 8.75
      {100000, 0, 100000},        // 0 % leaves the amount
      {500, 100000, 450},         // 0.05 less 10 % = 0.045
      {1000000, 123450, 876600},  // 12.345 % is cut to 12.34 %
      {5, 100000, 5},             // reduction 0.00005: half to even (0)
      {15, 100000, 13},           // reduction 0.00015: half to even (0.0002)
      {-100000, 125000, -87500},
      {100000, 1000000, 0},       // 100 %
  };
  for (const Case& c : cases)
    EXPECT_EQ(reduceByPercentage(Currency::fromRaw(c.amount), Currency::fromRaw(c.percentage)).raw(), c.expected)
        << c.amount << " by " << c.percentage;
}

// The ends of the range: 922,337,203,685,477.5807 either way. Nothing wraps; every text form
// shows the whole range.
TEST(Currency, NothingWrapsAtTheEndsOfTheRange) {
  const Currency top = m(INT64_MAX);
  const Currency bottom = -top;
  const Currency big = Currency(900000000000000LL);
  const std::string overflow = "Arithmetic overflow error converting expression to data type money.";
  try {
    (void)(big + big);
    ADD_FAILURE() << "two lines of 900,000,000,000,000 added";
  } catch (const MoneyOverflowError& e) {
    EXPECT_EQ(e.what(), overflow);
  }
  EXPECT_THROW((void)(-big - big), MoneyOverflowError);
  EXPECT_THROW((void)(top + m(1)), MoneyOverflowError);
  EXPECT_THROW((void)(bottom - m(2)), MoneyOverflowError);
  EXPECT_THROW((void)(-m(INT64_MIN)), MoneyOverflowError);
  EXPECT_THROW((void)(big * Currency(2)), MoneyOverflowError);
  EXPECT_THROW((void)(Currency(INT64_MAX / 1000)), MoneyOverflowError);
  Currency sum = big;
  EXPECT_THROW(sum += big, MoneyOverflowError);
  EXPECT_EQ(sum, big) << "a refused sum leaves the total as it was";
  EXPECT_THROW(Currency::fromDouble(1e30), MoneyOverflowError);
  EXPECT_THROW(Currency::fromDouble(std::nan("")), MoneyOverflowError);
  EXPECT_EQ(top - m(1) + m(1), top);
  EXPECT_EQ(bottom + top, Currency());
  EXPECT_EQ(roundToPence(top).raw(), 9223372036854775800LL);
  EXPECT_EQ(roundToPence(bottom).raw(), -9223372036854775800LL);

  EXPECT_EQ(formatCurrency(top, true), "\u00a3922,337,203,685,477.58");
  EXPECT_EQ(formatCurrency(bottom, true), "-\u00a3922,337,203,685,477.58");
  EXPECT_EQ(formatCurrency(top, false), "922,337,203,685,477.58");
  EXPECT_EQ(formatCurrencyPlain(bottom), "-922337203685477.58");
  EXPECT_EQ(formatCurrencyPlain4dp(top), "922337203685477.5807");
  EXPECT_EQ(formatCurrencyPlain4dp(bottom), "-922337203685477.5807");
  EXPECT_EQ(formatCurrency3dp(m(INT64_MIN)), "-922,337,203,685,477.581");
  EXPECT_EQ(parseCurrency("922337203685477.5807"), top);
  EXPECT_EQ(parseCurrency("-922,337,203,685,477.5807"), bottom);
  EXPECT_THROW(parseCurrency("922337203685477.5808"), ConvertError);

  // Read back from a double column: the nearest double to an end lies just outside it.
  Currency read;
  ASSERT_TRUE(Currency::fromStoredDouble(922337203685477.5807, read));
  EXPECT_EQ(read, top);
  ASSERT_TRUE(Currency::fromStoredDouble(-922337203685477.5807, read));
  EXPECT_EQ(read, bottom);
  ASSERT_TRUE(Currency::fromStoredDouble(12.3456, read));
  EXPECT_EQ(read.raw(), 123456);
  EXPECT_FALSE(Currency::fromStoredDouble(922337203685478.0, read));
  EXPECT_FALSE(Currency::fromStoredDouble(1e30, read));
  EXPECT_FALSE(Currency::fromStoredDouble(std::nan(""), read));
}

// A double read as money: its product by 10,000 in long double, rounded to the nearest, halves
// to even; the quick double path must agree with it everywhere, near halves above all.
TEST(Currency, ADoubleReadsAsItsNearestTenThousandth) {
  auto exact = [](double v) {
    const long double x = static_cast<long double>(v) * 10000.0L;
    const long double f = std::floor(x), d = x - f;
    const long double r = d > 0.5L ? f + 1 : d < 0.5L ? f : (std::fmod(f, 2.0L) == 0 ? f : f + 1);
    return static_cast<int64_t>(r);
  };
  std::mt19937_64 random(506);
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 0.00005, 0.00015, -0.00005, -0.00025, 3.99, 12.3456,
                                99999999.99995, -99999999.99995, 1e8, -1e8, 123456789.00005, 1e-300};
  for (int i = 0; i < 200000; ++i) {
    const double magnitude = std::pow(10.0, static_cast<double>(random() % 13) - 4);
    const double v = (static_cast<double>(random() % 2000001) - 1000000.0) / 1000000.0 * magnitude;
    values.push_back(v);
    // Halves of a ten-thousandth and their neighbours, where the two paths could part.
    const double half = (std::round(v * 10000.0) + 0.5) / 10000.0;
    values.insert(values.end(), {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300)});
  }
  for (const double v : values) {
    Currency read;
    ASSERT_TRUE(Currency::fromStoredDouble(v, read)) << v;
    ASSERT_EQ(read.raw(), exact(v)) << std::setprecision(17) << v;
    ASSERT_EQ(Currency::fromDouble(v).raw(), exact(v)) << std::setprecision(17) << v;
  }
}

}  // namespace
