/*
 * Converts between calendar parts, Qt dates and the day count held in value_. Construction checks
 * the parts, gets a day number from daysFromCivil and joins it with the time in compose; reading
 * goes the other way through split and civilFromDays. date, decode and addDays all start from
 * split, so they share its rounding to the millisecond and its handling of unusable values.
 */
#include "values/datetime.h"

#include <QDateTime>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "values/converterror.h"

namespace {

constexpr long long kMsecPerDay = 86400000LL;
// Days from 1970-01-01 back to 1899-12-30.
constexpr long long kEpochOffset = 25569;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last, so January and February belong to
  // the year before. 1970-01-01 gives year 1969, era 4 and doe 135080, and 4 * 146097 + 135080 -
  // 719468 = 0.
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so negative counts are shifted first to land in the era that
  // begins before them.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing, so that the last day of a leap year does not spill
  // into the next year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

}  // namespace

bool DateTime::isValidDate(int year, int month, int day) {
  // The month is checked before daysInMonth uses it as an array index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int msec) {
  if (!isValidDate(year, month, day)) throw ConvertError("Invalid argument to date encode");
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    throw ConvertError("Invalid argument to time encode");
  long long dayNumber = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochOffset;
  long long ms = ((hour * 60LL + minute) * 60LL + second) * 1000LL + msec;
  value_ = compose(dayNumber, ms);
}

double DateTime::compose(long long dayNumber, long long msecOfDay) {
  double t = static_cast<double>(msecOfDay) / static_cast<double>(kMsecPerDay);
  double d = static_cast<double>(dayNumber);
  // Day -2 at 18:00 is stored as -2.75, not -1.25: the whole part must stay the day number for
  // split to recover it.
  return dayNumber < 0 ? d - t : d + t;
}

void DateTime::split(long long& dayNumber, long long& msecOfDay) const {
  // Values that are not numbers or lie far outside years 1 to 9999 read as day 0.
  if (!std::isfinite(value_) || std::fabs(value_) > 1.0e8) {
    dayNumber = 0;
    msecOfDay = 0;
    return;
  }
  double whole = std::trunc(value_);
  // Converting NaN, infinity or a huge value to long long is undefined, which is why the guard
  // above returns first.
  dayNumber = static_cast<long long>(whole);
  // Rounding instead of cutting absorbs the double's tiny error: a time stored a hair under 09:00
  // still reads as 09:00:00.000.
  msecOfDay = std::llround(std::fabs(value_ - whole) * static_cast<double>(kMsecPerDay));
  if (msecOfDay >= kMsecPerDay) {  // a fraction that rounds up to midnight belongs to the next day
    msecOfDay = 0;
    dayNumber += 1;
  }
}

DateTime DateTime::now() { return fromQDateTime(QDateTime::currentDateTime()); }

DateTime DateTime::emptyDate() { return DateTime(1980, 1, 1); }

DateTime DateTime::fromQDate(const QDate& d) {
  // An invalid date becomes the value 0, which toQDate gives back as 1899-12-30 and not as an
  // invalid QDate.
  if (!d.isValid()) return DateTime();
  return DateTime(d.year(), d.month(), d.day());
}

DateTime DateTime::fromQDateTime(const QDateTime& dt) {
  if (!dt.isValid()) return DateTime();
  QDate d = dt.date();
  QTime t = dt.time();
  return DateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

DateTime DateTime::date() const {
  long long dayNumber = 0, ms = 0;
  split(dayNumber, ms);
  return fromValue(static_cast<double>(dayNumber));
}

void DateTime::decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec) const {
  long long dayNumber = 0, ms = 0;
  split(dayNumber, ms);
  civilFromDays(dayNumber - kEpochOffset, year, month, day);
  msec = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

// Each of these getters runs a whole decode and keeps one part; code that needs several parts does
// less work with one decode.
int DateTime::year() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return y; }
int DateTime::month() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return m; }
int DateTime::day() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return d; }
int DateTime::hour() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return h; }
int DateTime::minute() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return n; }
int DateTime::second() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return s; }
int DateTime::millisecond() const { int y, m, d, h, n, s, z; decode(y, m, d, h, n, s, z); return z; }

DateTime DateTime::addDays(int days) const {
  long long dayNumber = 0, ms = 0;
  split(dayNumber, ms);
  // Day and time are handled apart because adding to value_ fails across day 0: -1.25 (06:00) plus
  // 2 would be 0.75 (18:00), while this gives 1.25 (06:00).
  return fromValue(compose(dayNumber + days, ms));
}

QDate DateTime::toQDate() const {
  int y, m, d, h, n, s, z;
  decode(y, m, d, h, n, s, z);
  return QDate(y, m, d);
}

QDateTime DateTime::toQDateTime() const {
  int y, m, d, h, n, s, z;
  decode(y, m, d, h, n, s, z);
  return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

std::ostream& operator<<(std::ostream& os, DateTime dt) {
  int y, m, d, h, n, s, z;
  dt.decode(y, m, d, h, n, s, z);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, n, s, z);
  return os << buf;
}
