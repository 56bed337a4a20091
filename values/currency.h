#pragma once
// Money: a signed 64-bit count of ten-thousandths of a pound. Percentages are held the same
// way (17.5 % is the money value 17.5).
//
// Arithmetic follows the rules every stored total depends on:
//  - an integer n is the money value n;
//  - money times money is computed in extended floating point and rounded to the nearest
//    ten-thousandth, an exact half going to the even neighbour;
//  - money divided by money is the first count times 10000 divided by the second in integer
//    arithmetic, cut toward zero;
//  - a floating-point number becomes money by rounding to the nearest ten-thousandth.
// No operation wraps: a result outside the range of money (-922,337,203,685,477.5808 to
// 922,337,203,685,477.5807) throws MoneyOverflowError, in the database's own words.
#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <type_traits>

// A sum, difference, product or conversion whose result money cannot hold.
class MoneyOverflowError : public std::range_error {
 public:
  MoneyOverflowError() : std::range_error("Arithmetic overflow error converting expression to data type money.") {}
};

class Currency {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr Currency() = default;
  // An integer n gives the money value n.
  template <std::integral T>
  constexpr Currency(T whole) : raw_(scaled(whole)) {}  // NOLINT: implicit by design
  // A double must go through fromDouble so that the rounding is explicit.
  template <std::floating_point T>
  Currency(T) = delete;

  static constexpr Currency fromRaw(int64_t raw) {
    Currency c;
    c.raw_ = raw;
    return c;
  }
  // Nearest ten-thousandth (an exact half to the even neighbour); throws MoneyOverflowError for
  // a value that is not a number or lies outside the range of money.
  static Currency fromDouble(double value);
  // A money value read back from a floating-point column (SQLite's REAL, or a decimal read as a
  // double): as fromDouble, except that a value past an end of the range by no more than the
  // spacing of doubles there (an eighth of a penny; the nearest double to an end of the range
  // lies just outside it) is that end. False for anything else outside the range.
  static bool fromStoredDouble(double value, Currency& out);

  constexpr int64_t raw() const { return raw_; }
  double toDouble() const { return static_cast<double>(raw_) / static_cast<double>(kScale); }
  constexpr bool isZero() const { return raw_ == 0; }

  friend constexpr bool operator==(Currency a, Currency b) { return a.raw_ == b.raw_; }
  friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) { return a.raw_ <=> b.raw_; }

  friend constexpr Currency operator+(Currency a, Currency b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a.raw_, b.raw_, &r)) throw MoneyOverflowError();
    return fromRaw(r);
  }
  friend constexpr Currency operator-(Currency a, Currency b) {
    int64_t r = 0;
    if (__builtin_sub_overflow(a.raw_, b.raw_, &r)) throw MoneyOverflowError();
    return fromRaw(r);
  }
  constexpr Currency operator-() const { return Currency() - *this; }
  constexpr Currency operator+() const { return *this; }
  // Money multiplication: extended floating point, nearest ten-thousandth, halves to even.
  friend Currency operator*(Currency a, Currency b);
  // Money division: cut toward zero. Throws std::domain_error for a zero divisor.
  friend Currency operator/(Currency a, Currency b);

  Currency& operator+=(Currency o) { return *this = *this + o; }
  Currency& operator-=(Currency o) { return *this = *this - o; }
  Currency& operator*=(Currency o) { return *this = *this * o; }
  Currency& operator/=(Currency o) { return *this = *this / o; }

 private:
  template <std::integral T>
  static constexpr int64_t scaled(T whole) {
    int64_t r = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(whole), kScale, &r) ||
        (std::is_unsigned_v<T> && static_cast<uint64_t>(whole) > static_cast<uint64_t>(INT64_MAX)))
      throw MoneyOverflowError();
    return r;
  }
  int64_t raw_ = 0;
};

// Writes the value with four decimals (for diagnostics and test messages).
std::ostream& operator<<(std::ostream& os, Currency c);

// The rounding rules below decide stored totals, so each routine computes exactly as
// documented beside it.
// To whole pence: positive amounts round half up, negative amounts are cut toward zero
// (12.3450 -> 12.35, -12.3456 -> -12.34, -0.0050 -> 0.00).
Currency roundToPence(Currency amount);
// The percentage of the amount in whole pence; 0 for a zero percentage. The rate is the
// percentage divided by 100 with money division; with truncate the pence are cut, not rounded.
Currency percentageOfAmount(Currency amount, Currency percentage, bool truncate);
// The part of a gross amount that the percentage added to its net makes up (the VAT inside a
// VAT-inclusive amount); 0 for a zero percentage.
Currency percentageInGross(Currency gross, Currency percentage);
// The net plus the percentage of it, in whole pence; the net unchanged for a zero percentage.
Currency addPercentage(Currency net, Currency percentage);
// The amount less the given percentage of itself (12.5 takes off 12.5 %): the percentage is
// cut to two decimals toward zero and the reduction rounded to the nearest ten-thousandth,
// halves to the even neighbour.
Currency reduceByPercentage(Currency amount, Currency percentage);
