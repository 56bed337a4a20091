#include "values/currency.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace {

__extension__ using Int128 = __int128;

// Rounds to the nearest integer, an exact half to the even neighbour, whatever the current
// rounding mode of the floating-point unit is.
long double roundHalfEven(long double x) {
  long double f = std::floor(x);
  long double diff = x - f;
  if (diff > 0.5L) return f + 1.0L;
  if (diff < 0.5L) return f;
  return std::fmod(f, 2.0L) == 0.0L ? f : f + 1.0L;
}

int64_t toRawChecked(long double scaled) {
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  constexpr long double limit = 9223372036854775808.0L;
  if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit)
    throw MoneyOverflowError();
  return static_cast<int64_t>(scaled);
}

// The amount in ten-thousandths of a double well inside money's range, as the long double path
// rounds it, without long double arithmetic: below 10^8 the double product is within a
// ten-thousandth of a unit of the exact one, so that a fraction not near a half rounds alike.
// False when the value is out of that range or near a half, for the exact path to decide.
bool quickScaled(double value, int64_t& raw) {
  if (!(value > -1e8 && value < 1e8)) return false;
  const double scaled = value * 10000.0;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (fraction > 0.49 && fraction < 0.51) return false;
  raw = static_cast<int64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

}  // namespace

Currency Currency::fromDouble(double value) {
  if (int64_t raw; quickScaled(value, raw)) return fromRaw(raw);
  long double scaled = roundHalfEven(static_cast<long double>(value) * static_cast<long double>(kScale));
  return fromRaw(toRawChecked(scaled));
}

bool Currency::fromStoredDouble(double value, Currency& out) {
  if (!std::isfinite(value)) return false;
  if (int64_t raw; quickScaled(value, raw)) {
    out = fromRaw(raw);
    return true;
  }
  const long double scaled = roundHalfEven(static_cast<long double>(value) * static_cast<long double>(kScale));
  constexpr long double limit = 9223372036854775808.0L;  // 2^63
  constexpr long double slack = 1250.0L;                  // 0.125 in ten-thousandths
  constexpr int64_t end = std::numeric_limits<int64_t>::max();
  if (scaled >= limit) {
    if (scaled > limit + slack) return false;
    out = fromRaw(end);
  } else if (scaled <= -limit) {
    if (scaled < -limit - slack) return false;
    out = fromRaw(-end);
  } else {
    out = fromRaw(static_cast<int64_t>(scaled));
  }
  return true;
}

Currency operator*(Currency a, Currency b) {
  // Factors below 2^31 (amounts under 214,748.3648, as prices and rates are): the product is
  // exact in 64 bits, and so in the long double below, whose quotient by the scale (under 2^49)
  // keeps more than a ten-thousandth's precision; its rounding to the nearest, halves to even,
  // is then that of the exact quotient, worked out here in integers.
  constexpr int64_t small = int64_t{1} << 31;
  if (a.raw_ > -small && a.raw_ < small && b.raw_ > -small && b.raw_ < small) {
    const int64_t product = a.raw_ * b.raw_;
    int64_t q = product / Currency::kScale, r = product % Currency::kScale;
    if (r < 0) {
      --q;
      r += Currency::kScale;
    }
    if (2 * r > Currency::kScale || (2 * r == Currency::kScale && (q & 1) != 0)) ++q;
    return Currency::fromRaw(q);
  }
  long double product = static_cast<long double>(a.raw_) * static_cast<long double>(b.raw_) /
                        static_cast<long double>(Currency::kScale);
  return Currency::fromRaw(toRawChecked(roundHalfEven(product)));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw std::domain_error("Division of money by zero");
  Int128 num = static_cast<Int128>(a.raw_) * Currency::kScale;
  Int128 q = num / b.raw_;  // integer division cuts toward zero
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
    throw MoneyOverflowError();
  return Currency::fromRaw(static_cast<int64_t>(q));
}

std::ostream& operator<<(std::ostream& os, Currency c) {
  int64_t v = c.raw();
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  std::ios_base::fmtflags flags = os.flags();
  char fill = os.fill();
  os << (v < 0 ? "-" : "") << mag / 10000 << '.' << std::setw(4) << std::setfill('0') << mag % 10000;
  os.flags(flags);
  os.fill(fill);
  return os;
}

Currency roundToPence(Currency amount) {
  int64_t v = amount.raw();
  int64_t pounds = v / 10000;
  int64_t rest = v - pounds * 10000;
  int64_t pence = rest / 100;
  int64_t fraction = rest - pence * 100;
  if (fraction >= 50) ++pence;
  return Currency::fromRaw(pounds * 10000 + pence * 100);
}

Currency percentageOfAmount(Currency amount, Currency percentage, bool truncate) {
  if (percentage.isZero()) return Currency(0);
  Currency rate = percentage / Currency(100);
  Currency part = amount * rate;
  if (truncate) {
    // Whole pence of the part, cut toward zero, held in 64 bits.
    int64_t pence = part.raw() / 100;
    return roundToPence(Currency::fromRaw(pence * 100));
  }
  return roundToPence(part);
}

Currency percentageInGross(Currency gross, Currency percentage) {
  if (percentage.isZero()) return Currency(0);
  long double net = static_cast<long double>(gross.raw()) / 10000.0L /
                    (static_cast<long double>(percentage.raw()) / 10000.0L + 100.0L) * 100.0L;
  long double scaled = net * 10000.0L;
  long double f = std::floor(scaled);
  long double d = scaled - f;
  long double rounded = d > 0.5L ? f + 1 : d < 0.5L ? f : (std::fmod(f, 2.0L) == 0 ? f : f + 1);
  return percentageOfAmount(Currency::fromRaw(static_cast<int64_t>(rounded)), percentage, false);
}

Currency addPercentage(Currency net, Currency percentage) {
  if (percentage.isZero()) return net;
  return roundToPence(net + percentageOfAmount(net, percentage, false));
}

Currency reduceByPercentage(Currency amountValue, Currency percentageValue) {
  const std::int64_t amount = amountValue.raw();
  const std::int64_t percentage = percentageValue.raw();
  if (percentage == 0) return amountValue;
  // Cut to two decimals toward zero: ten-thousandths of a percent become hundredths of a
  // percent, which are also the fraction's ten-thousandths (12.34 % = 0.1234).
  const std::int64_t fraction = percentage / 100;
  // reduction = amount * fraction / 10000, to the nearest unit, halves to the even neighbour.
  std::int64_t product = 0;
  std::int64_t reduction = 0;
  if (!__builtin_mul_overflow(amount, fraction, &product)) {
    reduction = product / 10000;
    const std::int64_t rest = product % 10000;  // same sign as product
    const std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    const std::int64_t away = product < 0 ? -1 : 1;
    if (twice > 10000 || (twice == 10000 && (reduction % 2) != 0)) reduction += away;
  } else {
    const long double exact =
        static_cast<long double>(amount) * static_cast<long double>(fraction) / 10000.0L;
    reduction = toRawChecked(std::nearbyint(exact));  // default mode: half to even
  }
  return amountValue - Currency::fromRaw(reduction);
}
