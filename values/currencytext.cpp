#include "values/currencytext.h"
#include "values/utilities.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "values/converterror.h"

namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr char kPound[] = "\u00a3";  // UTF-8, two bytes

// The amount with the given number of decimals (0 to 4), the magnitude rounded to the nearest
// shown digit with an exact half going to the even neighbour. A result that shows as zero
// carries no minus sign.
std::string formatFixed(Currency amount, int decimals, bool thousands, const std::string& prefix) {
  int64_t v = amount.raw();
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  uint64_t div = 1;
  for (int i = decimals; i < 4; ++i) div *= 10;
  uint64_t q = mag / div, r = mag % div;
  if (div > 1 && (r * 2 > div || (r * 2 == div && (q & 1)))) ++q;

  uint64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // The whole part's digits, last first; written into one string (lists format every line).
  char digits[24];
  int count = 0;
  uint64_t whole = q / scale;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  std::string out;
  out.reserve(1 + prefix.size() + static_cast<size_t>(count + count / 3 + 1 + decimals));
  if (v < 0 && q != 0) out += '-';
  out += prefix;
  for (int left = count - 1; left >= 0; --left) {
    out += digits[left];
    if (thousands && left > 0 && left % 3 == 0) out += ',';
  }
  if (decimals > 0) {
    out += '.';
    uint64_t frac = q % scale;
    char fraction[8];
    for (int i = decimals - 1; i >= 0; --i) {
      fraction[i] = static_cast<char>('0' + frac % 10);
      frac /= 10;
    }
    out.append(fraction, static_cast<size_t>(decimals));
  }
  return out;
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
    if (raw > static_cast<UInt128>(std::numeric_limits<int64_t>::max()) * 10) notANumber(original);
  }
  if (digits == 0) notANumber(original);
  for (; decimals < 4; ++decimals) raw *= 10;
  if (firstDropped > 5 || (firstDropped == 5 && (sticky || (raw & 1)))) roundUp = true;
  if (roundUp) ++raw;
  if (raw > static_cast<UInt128>(std::numeric_limits<int64_t>::max())) notANumber(original);
  int64_t r = static_cast<int64_t>(raw);
  return Currency::fromRaw(negative ? -r : r);
}

}  // namespace

Currency parseCurrency(const std::string& text) {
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
