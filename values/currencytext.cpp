/*
 * Turns typed money text into Currency values and back, working in integers on the raw count of
 * ten-thousandths, so no binary fraction enters. Parsing drops marks in parseCurrency and leaves
 * the strict reading to readDecimal. The format functions choose decimals, commas and prefix and
 * end in formatFixedAt. Both readDecimal and formatFixedAt settle exact halves on the even
 * neighbour.
 */
#include "values/currencytext.h"
#include "values/utilities.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

#include "values/converterror.h"

namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr char kPound[] = "\u00a3";  // UTF-8, two bytes

// The amount with the given number of decimals (0 to 4), the magnitude rounded to the nearest
// shown digit with an exact half going to the even neighbour. A result that shows as zero
// carries no minus sign. Written backwards into one buffer and made a string once: lists format
// every line's amounts.
template <int Decimals>
std::string formatFixedAt(Currency amount, bool thousands, std::string_view prefix) {
  static_assert(Decimals >= 0 && Decimals <= 4);
  // div is how many raw units make one shown unit: with two decimals it is 100, so raw 12345
  // (1.2345) gives q 123 and remainder 45, shown as 1.23.
  constexpr uint64_t div = Decimals == 4 ? 1 : Decimals == 3 ? 10 : Decimals == 2 ? 100 : Decimals == 1 ? 1000 : 10000;
  constexpr uint64_t scale = 10000 / div;
  const int64_t v = amount.raw();
  // Negating in unsigned arithmetic also covers the lowest int64_t, whose positive counterpart
  // does not fit the signed type.
  const uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  uint64_t q = mag / div;
  if constexpr (div > 1) {
    const uint64_t r = mag % div;
    // With two decimals, raw 1250 is a tie on the even 12 and stays 0.12, while raw 1350 is a tie
    // on the odd 13 and becomes 0.14.
    if (r * 2 > div || (r * 2 == div && (q & 1))) ++q;
  }
  // 19 digits, 6 commas, the point, 4 decimals, the sign and the prefix.
  char buffer[40 + 16];
  if (prefix.size() > 16) prefix = prefix.substr(0, 16);
  char* const end = buffer + sizeof buffer;
  char* at = end;
  if constexpr (Decimals > 0) {
    uint64_t frac = q % scale;
    for (int i = 0; i < Decimals; ++i) {
      *--at = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    *--at = '.';
  }
  uint64_t whole = q / scale;
  int written = 0;
  // Runs at least once, so amounts below one still get a 0 before the point.
  do {
    if (thousands && written > 0 && written % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + whole % 10);
    whole /= 10;
    ++written;
  } while (whole != 0);
  at -= prefix.size();
  prefix.copy(at, prefix.size());
  // Written last, so the sign stands before the prefix. q is tested after rounding, so -0.0040 at
  // two decimals gives 0.00.
  if (v < 0 && q != 0) *--at = '-';
  return std::string(at, static_cast<size_t>(end - at));
}

std::string formatFixed(Currency amount, int decimals, bool thousands, std::string_view prefix) {
  switch (decimals) {
    case 0:
      return formatFixedAt<0>(amount, thousands, prefix);
    case 1:
      return formatFixedAt<1>(amount, thousands, prefix);
    case 2:
      return formatFixedAt<2>(amount, thousands, prefix);
    case 3:
      return formatFixedAt<3>(amount, thousands, prefix);
    default:
      return formatFixedAt<4>(amount, thousands, prefix);
  }
}

[[noreturn]] void notANumber(const std::string& text) {
  throw ConvertError("'" + text + "' is not a valid floating point value");
}

// An optional minus sign, digits, an optional full stop and decimals (blanks around it are
// allowed), read exactly; decimals beyond the fourth round half to even.
Currency readDecimal(const std::string& original, const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && s[i] == '-') {
    negative = true;
    ++i;
  }
  UInt128 raw = 0;
  int digits = 0, decimals = 0;
  bool point = false, roundUp = false, sticky = false;
  int firstDropped = -1;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') notANumber(original);
    ++digits;
    if (point && decimals >= 4) {
      if (firstDropped < 0)
        firstDropped = c - '0';
      else if (c != '0')
        sticky = true;
      continue;
    }
    raw = raw * 10 + static_cast<unsigned>(c - '0');
    if (point) ++decimals;
    // Stops long input before the accumulator can overflow 128 bits; the exact range test follows
    // once the missing decimals are filled up.
    if (raw > static_cast<UInt128>(std::numeric_limits<int64_t>::max()) * 10) notANumber(original);
  }
  if (digits == 0) notANumber(original);
  for (; decimals < 4; ++decimals) raw *= 10;
  // 1.00005 is a tie on raw 10000 and stays there, 1.00015 goes from 10001 to 10002, and 1.000051
  // lies above the half because of its later digit and gives 10001.
  if (firstDropped > 5 || (firstDropped == 5 && (sticky || (raw & 1)))) roundUp = true;
  if (roundUp) ++raw;
  if (raw > static_cast<UInt128>(std::numeric_limits<int64_t>::max())) notANumber(original);
  int64_t r = static_cast<int64_t>(raw);
  return Currency::fromRaw(negative ? -r : r);
}

}  // namespace

Currency parseCurrency(const std::string& text) {
  // Empty text and a lone minus are 0, but text left without digits once the marks are gone, such
  // as a lone pound sign, throws in readDecimal.
  if (text.empty()) return Currency(0);
  std::string s = text;
  s = replaceAll(s, ",", "");
  s = replaceAll(s, "--", "-");
  if (s == "-") return Currency(0);
  s = replaceAll(s, kPound, "");
  s = replaceAll(s, "$", "");
  s = replaceAll(s, "#", "");
  return readDecimal(text, s);
}

Currency textToCurrency(const std::string& text) { return parseCurrency(text); }

std::string formatCurrency(Currency amount, bool withSign) {
  if (withSign) return formatFixed(roundToPence(amount), 2, true, kPound);
  return formatFixed(amount, 2, true, "");
}

std::string formatCurrencyOrBlank(Currency amount, bool withSign) {
  // Tested before rounding, so a tiny amount that is not zero still shows as 0.00 and not as
  // blank.
  if (amount.isZero()) return std::string();
  return formatCurrency(amount, withSign);
}

std::string formatCurrencyPlain(Currency amount) {
  std::string s = formatCurrency(amount, false);
  s = replaceAll(s, ",", "");
  return s;
}

std::string formatCurrencyPlain4dp(Currency amount) { return formatFixed(amount, 4, false, ""); }

std::string formatCurrency3dp(Currency amount) { return formatFixed(amount, 3, true, ""); }

std::string formatCurrency1dp(Currency amount) { return formatFixed(amount, 1, false, ""); }
