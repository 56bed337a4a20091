#pragma once
// Calendar arithmetic on the stored date-time text 'yyyy-mm-dd hh:nn:ss', as the T-SQL date
// functions need it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace db {

struct CivilTime {
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// Days from 1970-01-01 of a civil date, and back.
int64_t daysFromCivil(int y, int m, int d);
void civilFromDays(int64_t days, int& y, int& m, int& d);

// Parses 'yyyy-mm-dd', 'yyyy-mm-dd hh:nn[:ss[.fff]]' (blank or T between).
std::optional<CivilTime> parseDateTime(std::string_view text);
std::string formatStored(const CivilTime& t);
// Seconds since 1970-01-01 00:00:00 of a wall-clock time (no time zones).
int64_t toSeconds(const CivilTime& t);
CivilTime fromSeconds(int64_t seconds);
// T-SQL DATEADD / DATEDIFF / DATEPART with a canonical part word ("day", "month" ...).
// Throw DatabaseError for a part they do not take.
CivilTime dateAdd(const std::string& part, int64_t n, const CivilTime& t);
CivilTime dateAddUnchecked(const std::string& part, int64_t n, const CivilTime& t);
int64_t dateDiff(const std::string& part, const CivilTime& a, const CivilTime& b);
int64_t datePart(const std::string& part, const CivilTime& t);
// The local wall-clock now.
CivilTime localNow();

}  // namespace db
