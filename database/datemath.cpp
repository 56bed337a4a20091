/*
 * Does the calendar arithmetic behind DATEADD, DATEDIFF and DATEPART, and reads and writes the
 * stored date-time text. Dates become day numbers counted from 1970-01-01, and date-times become
 * seconds from the same midnight, so most sums are plain integer arithmetic that is then turned
 * back into calendar fields. Months, quarters and years are counted in months instead, because
 * their lengths vary. Times have whole seconds and no time zone. Part names must arrive as full
 * lower-case words such as "month"; others raise DatabaseError.
 */
#include "database/datemath.h"

#include <QDateTime>

#include "database/databaseerror.h"
#include "database/tsqltranslator.h"

namespace db {

// The year is counted from March, so the leap day falls at its end and month lengths follow one
// formula. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
// 135080 - 719468 is 0.
int64_t daysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  // Shifting negative years by 399 makes the division round down, which keeps yoe between 0 and
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil, using the same March-based year and 400-year blocks of 146097
// days.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On a block's last day, 146096, this gives
  // 145999 / 365 = 399, where plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year that began before them, so they get one
  // added back.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// normaliseDateText brings the accepted spellings to the stored form first. An empty optional
// means the text was refused or names a day that does not exist.
std::optional<CivilTime> parseDateTime(std::string_view text) {
  char stored[kStoredDateSize];
  if (!normaliseDateText(text, stored)) return std::nullopt;
  CivilTime t;
  // The stored form has its digits at fixed places.
  auto num = [&](size_t at, size_t len) {
    int n = 0;
    for (size_t k = at; k < at + len; ++k) n = n * 10 + (stored[k] - '0');
    return n;
  };
  t.year = num(0, 4);
  t.month = num(5, 2);
  t.day = num(8, 2);
  t.hour = num(11, 2);
  t.minute = num(14, 2);
  t.second = num(17, 2);
  // Reject days past the month's end (2024-02-30); the month is 1 to 12 and the day at least 1.
  static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  if (t.day > kMonthDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0)) return std::nullopt;
  return t;
}

std::string formatStored(const CivilTime& t) {
  // These limits only ensure that each number fits its fixed width; they do not check the
  // calendar. Values outside them go to snprintf, which can write a sign or more digits.
  if (t.year >= 0 && t.year <= 9999 && t.month >= 0 && t.month <= 99 && t.day >= 0 && t.day <= 99 && t.hour >= 0 &&
      t.hour <= 99 && t.minute >= 0 && t.minute <= 99 && t.second >= 0 && t.second <= 99) {
    std::string out(19, ' ');
    auto put = [&](size_t at, int v, int width) {
      // Fills from the right, so short numbers get leading zeros: 7 at width 2 becomes "07".
      // Position 10 keeps the space from the initial fill.
      for (int k = width - 1; k >= 0; --k, v /= 10) out[at + static_cast<size_t>(k)] = static_cast<char>('0' + v % 10);
    };
    put(0, t.year, 4);
    out[4] = '-';
    put(5, t.month, 2);
    out[7] = '-';
    put(8, t.day, 2);
    put(11, t.hour, 2);
    out[13] = ':';
    put(14, t.minute, 2);
    out[16] = ':';
    put(17, t.second, 2);
    return out;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

int64_t toSeconds(const CivilTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime fromSeconds(int64_t s) {
  // Rounds down so that rest stays between 0 and 86399. For s = -1, days is -1 and rest is 86399,
  // giving 1969-12-31 23:59:59.
  int64_t days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  int64_t rest = s - days * 86400;
  CivilTime t;
  civilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest % 3600 / 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

namespace {

int daysInMonth(int y, int m) {
  static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return dm[m - 1];
}

// Division that rounds down for negative a as well, with b positive: floorDiv(-1, 7) is -1, where
// / would give 0. Without it, boundaries before 1970 would be miscounted.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

namespace {

CivilTime checkedRange(const CivilTime& t) {
  if (t.year < 1 || t.year > 9999) throw DatabaseError("Adding a value to a 'datetime' column caused an overflow.");
  return t;
}

}  // namespace

// The limit on n is tested before any multiplying: even weeks, at 604800 seconds each, then stay
// near 2.4e18, which fits in 64 bits.
CivilTime dateAdd(const std::string& part, int64_t n, const CivilTime& t) {
  // Beyond ten thousand years every part overflows.
  if (n > 4000000000000LL || n < -4000000000000LL) throw DatabaseError("Adding a value to a 'datetime' column caused an overflow.");
  return checkedRange(dateAddUnchecked(part, n, t));
}

CivilTime dateAddUnchecked(const std::string& part, int64_t n, const CivilTime& t) {
  if (part == "year" || part == "quarter" || part == "month") {
    const int64_t months = part == "year" ? n * 12 : part == "quarter" ? n * 3 : n;
    // Counts months from year 0 with January as 0, so carrying over years is one division. For
    // 2024-01-31 plus one month, total is 24289, which gives year 2024 and month 2.
    int64_t total = static_cast<int64_t>(t.year) * 12 + (t.month - 1) + months;
    CivilTime r = t;
    r.year = static_cast<int>(floorDiv(total, 12));
    r.month = static_cast<int>(total - floorDiv(total, 12) * 12) + 1;
    // A day the new month lacks becomes its last day, so that example ends on 2024-02-29. The time
    // of day is kept.
    r.day = std::min(t.day, daysInMonth(r.year, r.month));
    return r;
  }
  // The remaining parts have a fixed length in seconds. Milliseconds are cut to whole seconds, so
  // 1999 adds one second and 999 adds nothing.
  int64_t secs;
  if (part == "day" || part == "dayofyear" || part == "weekday") secs = 86400;
  else if (part == "week") secs = 7 * 86400;
  else if (part == "hour") secs = 3600;
  else if (part == "minute") secs = 60;
  else if (part == "second") secs = 1;
  else if (part == "millisecond") return fromSeconds(toSeconds(t) + n / 1000);
  else throw DatabaseError("DATEADD does not take the date part " + part);
  return fromSeconds(toSeconds(t) + n * secs);
}

// The result is negative when b is before a. From 2023-12-31 23:59:59 to 2024-01-01 00:00:00 is
// one year, one day and one second alike.
int64_t dateDiff(const std::string& part, const CivilTime& a, const CivilTime& b) {
  // Counts the boundaries of the part crossed between a and b.
  if (part == "year") return b.year - a.year;
  if (part == "quarter") return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
  if (part == "month") return (b.year * 12 + b.month) - (a.year * 12 + a.month);
  const int64_t da = daysFromCivil(a.year, a.month, a.day), db_ = daysFromCivil(b.year, b.month, b.day);
  if (part == "day" || part == "dayofyear" || part == "weekday") return db_ - da;
  // 1970-01-04 was a Sunday: weeks start on Sunday.
  if (part == "week") return floorDiv(db_ - 3, 7) - floorDiv(da - 3, 7);
  const int64_t sa = toSeconds(a), sb = toSeconds(b);
  if (part == "hour") return floorDiv(sb, 3600) - floorDiv(sa, 3600);
  if (part == "minute") return floorDiv(sb, 60) - floorDiv(sa, 60);
  if (part == "second") return sb - sa;
  if (part == "millisecond") return (sb - sa) * 1000;
  throw DatabaseError("DATEDIFF does not take the date part " + part);
}

int64_t datePart(const std::string& part, const CivilTime& t) {
  if (part == "year") return t.year;
  if (part == "quarter") return (t.month - 1) / 3 + 1;
  if (part == "month") return t.month;
  if (part == "day") return t.day;
  if (part == "dayofyear") return daysFromCivil(t.year, t.month, t.day) - daysFromCivil(t.year, 1, 1) + 1;
  const int64_t days = daysFromCivil(t.year, t.month, t.day);
  // Day 0 was a Thursday: 0 + 4 + 1 gives 5, and day 3 gives -7 + 3 + 4 + 1 = 1.
  if (part == "weekday") return floorDiv(days + 4, 7) * -7 + days + 4 + 1;  // Sunday = 1
  if (part == "week") {
    const int64_t jan1 = daysFromCivil(t.year, 1, 1);
    // 1 January is in week 1 whatever its weekday, and the next Sunday starts week 2. In 2024,
    // which began on a Monday, 7 January is already in week 2.
    return floorDiv(days - 3, 7) - floorDiv(jan1 - 3, 7) + 1;
  }
  if (part == "hour") return t.hour;
  if (part == "minute") return t.minute;
  if (part == "second") return t.second;
  if (part == "millisecond") return 0;
  throw DatabaseError("DATEPART does not take the date part " + part);
}

CivilTime localNow() {
  // The clock is read once, so the date and the time cannot come from different sides of midnight.
  const QDateTime now = QDateTime::currentDateTime();
  CivilTime t;
  t.year = now.date().year();
  t.month = now.date().month();
  t.day = now.date().day();
  t.hour = now.time().hour();
  t.minute = now.time().minute();
  t.second = now.time().second();
  return t;
}

}  // namespace db
