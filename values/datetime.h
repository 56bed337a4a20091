#pragma once
// The system's date-time: whole days since 1899-12-30 plus the fraction of a day, held in a
// double. Before 1899-12-30 the whole part counts back and the fraction still counts forward
// from midnight (-1.25 is 1899-12-29 06:00). Values are naive local wall-clock times.
#include <iosfwd>

class QDate;
class QDateTime;

class DateTime {
 public:
  constexpr DateTime() = default;
  // Throws ConvertError when the numbers make no date or time (month 13, 30 February, hour 24,
  // a year outside 1 to 9999).
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0);

  static DateTime now();
  static DateTime emptyDate();  // 1980-01-01
  static constexpr DateTime fromValue(double value) {
    DateTime d;
    d.value_ = value;
    return d;
  }
  // The wall-clock date and time of the QDateTime, without time-zone conversion; an invalid
  // QDateTime gives the value 0.
  static DateTime fromQDateTime(const QDateTime& dt);
  static DateTime fromQDate(const QDate& d);
  static bool isValidDate(int year, int month, int day);

  constexpr double value() const { return value_; }
  DateTime date() const;  // midnight of the day
  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;
  void decode(int& year, int& month, int& day, int& hour, int& minute, int& second, int& msec) const;
  DateTime addDays(int days) const;
  // A local QDateTime with the same date and wall-clock time.
  QDateTime toQDateTime() const;
  QDate toQDate() const;

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(DateTime a, DateTime b) { return a.value_ != b.value_; }
  friend constexpr bool operator<(DateTime a, DateTime b) { return a.value_ < b.value_; }
  friend constexpr bool operator<=(DateTime a, DateTime b) { return a.value_ <= b.value_; }
  friend constexpr bool operator>(DateTime a, DateTime b) { return a.value_ > b.value_; }
  friend constexpr bool operator>=(DateTime a, DateTime b) { return a.value_ >= b.value_; }

 private:
  // Calendar day number (days since 1899-12-30) and milliseconds since midnight.
  void split(long long& dayNumber, long long& msecOfDay) const;
  static double compose(long long dayNumber, long long msecOfDay);

  double value_ = 0.0;
};

// Writes "yyyy-mm-dd hh:nn:ss.zzz" (for diagnostics and test messages).
std::ostream& operator<<(std::ostream& os, DateTime d);
