/*
 * Writes DateTime values as SQL, ISO and display text and reads ISO dates back. The writers take
 * their parts from DateTime::decode by way of partsOf, and the date-only ones share ymd.
 * parseIsoDate splits at the dashes, reads each part with readWholeNumber and leaves the calendar
 * check to the DateTime constructor.
 */
#include "values/datetimetext.h"

#include <cstdio>
#include <limits>
#include <vector>

#include "values/converterror.h"

namespace {

struct Parts {
  int y, m, d, h, n, s, z;
};

Parts partsOf(DateTime dt) {
  Parts p{};
  dt.decode(p.y, p.m, p.d, p.h, p.n, p.s, p.z);
  return p;
}

std::string ymd(DateTime dt) {
  Parts p = partsOf(dt);
  // Written digit by digit: lists write this for every line.
  if (p.y >= 0 && p.y <= 9999) {
    const char text[10] = {static_cast<char>('0' + p.y / 1000),     static_cast<char>('0' + p.y / 100 % 10),
                           static_cast<char>('0' + p.y / 10 % 10),  static_cast<char>('0' + p.y % 10),
                           '-',
                           static_cast<char>('0' + p.m / 10),       static_cast<char>('0' + p.m % 10),
                           '-',
                           static_cast<char>('0' + p.d / 10),       static_cast<char>('0' + p.d % 10)};
    // The array has no terminating zero, so its length must be given.
    return std::string(text, sizeof text);
  }
  // Extreme values can decode to years below 0 or above 9999, which need a sign or more digits
  // than the array has room for.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.y, p.m, p.d);
  return buf;
}

int readWholeNumber(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == n) throw ConvertError("'" + s + "' is not a valid integer value");
  long long v = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') throw ConvertError("'" + s + "' is not a valid integer value");
    v = v * 10 + (s[i] - '0');
    // Checked at each digit, so v cannot overflow however long the text is.
    if (v > std::numeric_limits<int>::max()) throw ConvertError("'" + s + "' is not a valid integer value");
  }
  return static_cast<int>(negative ? -v : v);
}

}  // namespace

std::string dateToSqlText(DateTime date) { return ymd(date); }

std::string dateTimeToSqlText(DateTime dateTime) {
  Parts p = partsOf(dateTime);
  char buf[48];
  // Milliseconds are cut, not rounded: 14:05:09.900 is written as 14:05:09.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.y, p.m, p.d, p.h, p.n, p.s);
  return buf;
}

std::string dateToSqlConvert(DateTime date) { return "CONVERT(datetime, '" + ymd(date.date()) + "')"; }

std::string formatDisplayDateTime(DateTime dateTime) {
  Parts p = partsOf(dateTime);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.d, p.m, p.y, p.h, p.n, p.s);
  return buf;
}

DateTime parseIsoDate(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  // A leading minus splits too, so "-5-3-2" makes four parts and gives the fallback date, while
  // "2024--7" makes three and throws for the empty one.
  if (parts.size() != 3) return DateTime::emptyDate();
  int y = readWholeNumber(parts[0]);
  int m = readWholeNumber(parts[1]);
  int d = readWholeNumber(parts[2]);
  return DateTime(y, m, d);
}

std::string dateToIsoText(DateTime date) { return ymd(date); }
