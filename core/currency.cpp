#include "core/currency.h"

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
    throw std::range_error("Floating point value out of the range of money");
  return static_cast<int64_t>(scaled);
}

}  // namespace

Currency Currency::fromDouble(double value) {
  long double scaled = roundHalfEven(static_cast<long double>(value) * static_cast<long double>(kScale));
  return fromRaw(toRawChecked(scaled));
}

Currency operator*(Currency a, Currency b) {
  long double product = static_cast<long double>(a.raw_) * static_cast<long double>(b.raw_) /
                        static_cast<long double>(Currency::kScale);
  return Currency::fromRaw(toRawChecked(roundHalfEven(product)));
}

Currency operator/(Currency a, Currency b) {
  if (b.raw_ == 0) throw std::domain_error("Division of money by zero");
  Int128 num = static_cast<Int128>(a.raw_) * Currency::kScale;
  Int128 q = num / b.raw_;  // integer division cuts toward zero
  if (q > std::numeric_limits<int64_t>::max() || q < std::numeric_limits<int64_t>::min())
    throw std::range_error("Money division out of range");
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
