// The date table: calendar arithmetic on "yyyy-mm-dd" texts.
#include "scriptlib/datelibrary.h"

#include <QDate>
#include <QLocale>

#include <cctype>
#include <cstdio>

#include "platform/qtext.h"
#include "scriptlib/librarytables.h"
#include "scriptlib/scriptconventions.h"

namespace {

// The locale's date and time separators: the first character of its short date and time
// formats that is neither a letter nor a digit.
std::string separatorOf(const QString& format, const char* fallback) {
  // Spaces and apostrophes are passed over as well, because Qt formats put literal text in
  // apostrophes. "dd.MM.yyyy" gives "."; a format with nothing but letters, digits and these falls
  // through to the fallback.
  for (const QChar c : format)
    if (!c.isLetterOrNumber() && c != QLatin1Char('\'') && !c.isSpace()) return fromQ(QString(c));
  return fallback;
}

// Pads but never cuts: 7 gives "07" and 123 gives "123".
std::string twoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

}  // namespace

// Walks the pattern from left to right, and each branch must move i forward or the loop would not
// end. Pattern letters count in either case. With "/" as the locale's separator, "dd/mm/yyyy"
// turns 5 March 2024 into "05/03/2024".
std::string formatDateTimePattern(const std::string& pattern, DateTime dateTime) {
  const QLocale locale = QLocale::system();
  const QDate date = dateTime.toQDate();
  std::string out;
  bool lastWasHour = false;  // "m" straight after an hour means minutes
  std::size_t i = 0;
  // Counts how often the letter repeats from i on, ignoring case, so "Mm" is a run of two. The
  // letter must be passed in lower case.
  auto run = [&](char letter) {
    std::size_t n = 0;
    while (i + n < pattern.size() && std::tolower(static_cast<unsigned char>(pattern[i + n])) == letter) ++n;
    return n;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Quoted text ends at the same kind of quote that opened it, so an apostrophe may stand inside
    // double quotes. Without a closing quote the rest of the pattern is literal.
    if (c == '"' || c == '\'') {
      const std::size_t end = pattern.find(c, i + 1);
      const std::size_t stop = end == std::string::npos ? pattern.size() : end;
      out += pattern.substr(i + 1, stop - i - 1);
      i = end == std::string::npos ? pattern.size() : end + 1;
      continue;
    }
    if (c == '/') {
      out += separatorOf(locale.dateFormat(QLocale::ShortFormat), "/");
      ++i;
      continue;
    }
    if (c == ':') {
      out += separatorOf(locale.timeFormat(QLocale::ShortFormat), ":");
      ++i;
      continue;
    }
    const std::size_t n = run(lower);
    switch (lower) {
      case 'd':
        if (n == 1) out += std::to_string(dateTime.day());
        else if (n == 2) out += twoDigits(dateTime.day());
        else if (n == 3) out += fromQ(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat));
        else out += fromQ(locale.dayName(date.dayOfWeek(), QLocale::LongFormat));
        break;
      case 'm':
        if (lastWasHour) out += n == 1 ? std::to_string(dateTime.minute()) : twoDigits(dateTime.minute());
        else if (n == 1) out += std::to_string(dateTime.month());
        else if (n == 2) out += twoDigits(dateTime.month());
        else if (n == 3) out += fromQ(locale.monthName(dateTime.month(), QLocale::ShortFormat));
        else out += fromQ(locale.monthName(dateTime.month(), QLocale::LongFormat));
        break;
      case 'y':
        // One or two letters give the last two digits, 2005 as "05"; three or more give the whole
        // year.
        if (n <= 2) out += twoDigits(dateTime.year() % 100);
        else out += std::to_string(dateTime.year());
        break;
      case 'h':
        out += n == 1 ? std::to_string(dateTime.hour()) : twoDigits(dateTime.hour());
        break;
      case 'n':
        out += n == 1 ? std::to_string(dateTime.minute()) : twoDigits(dateTime.minute());
        break;
      case 's':
        out += n == 1 ? std::to_string(dateTime.second()) : twoDigits(dateTime.second());
        break;
      default:
        // Copies the character in its own case. The continue goes on with the while loop, so the
        // two steps below the switch are skipped.
        out += c;
        ++i;
        continue;
    }
    // Only d, m, y, h, n and s runs get here, so the flag outlives separators and quoted text. In
    // "hh:mm" the mm is still minutes, but in "hh:nn mm" the nn has cleared the flag and mm is the
    // month.
    lastWasHour = lower == 'h';
    i += n;
  }
  return out;
}

namespace {

using namespace scriptlib;

int getCurrentDate(lua_State* L) { return pushDate(L, DateTime::now().date()); }

int getDayOfWeek(lua_State* L) {
  static const char* const names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  const QDate date = checkDate(L, 1).toQDate();
  // Qt numbers Monday 1 to Sunday 7, hence the minus one. These names stay English, while "dddd"
  // in formatDate follows the system's locale.
  return pushText(L, names[date.dayOfWeek() - 1]);
}

int getDaysInMonth(lua_State* L) { return pushInteger(L, checkDate(L, 1).toQDate().daysInMonth()); }

int getStartOfMonth(lua_State* L) {
  const DateTime date = checkDate(L, 1);
  return pushDate(L, DateTime(date.year(), date.month(), 1));
}

int addDays(lua_State* L) {
  const DateTime date = checkDate(L, 1);
  return pushDate(L, date.addDays(checkInteger(L, 2)));
}

int formatDate(lua_State* L) {
  const DateTime date = checkDate(L, 1);
  return pushText(L, formatDateTimePattern(checkText(L, 2), date.date()));
}

}  // namespace

// The pair of nulls marks the end of the array for Lua, so new entries go above it.
const luaL_Reg dateFunctions[] = {
    {"getCurrentDate", scriptFunction<getCurrentDate>},
    {"getDayOfWeek", scriptFunction<getDayOfWeek>},
    {"getDaysInMonth", scriptFunction<getDaysInMonth>},
    {"getStartOfMonth", scriptFunction<getStartOfMonth>},
    {"addDays", scriptFunction<addDays>},
    {"formatDate", scriptFunction<formatDate>},
    {nullptr, nullptr},
};
