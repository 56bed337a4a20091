// The date table: calendar arithmetic on date texts.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "scriptfixture.h"

namespace {

using scriptTest::ScriptLibraryTest;

// Every date is a text. One without hyphens is not refused but read as 1980-01-01, a Tuesday, even
// when it looks like a date. The leap year shows in both directions: two days after 2024-02-28 is
// 2024-03-01, and one day before that is 2024-02-29.
TEST_F(ScriptLibraryTest, DateFunctions) {
  struct Case {
    const char* expression;
    // A std::string, not a const char*, because the month and day names and today's date are put
    // together at run time. The names come from the system locale, so the test is not tied to
    // English.
    std::string result;
  } cases[] = {
      {"date.getDayOfWeek('2024-01-01')", "string:Monday"},
      {"date.getDayOfWeek('2024/01/01')", "string:Tuesday"},  // no hyphens: 1980-01-01
      {"date.getDayOfWeek('20240101')", "string:Tuesday"},
      {"date.getDaysInMonth('2024-02-10')", "integer:29"},
      {"date.getDaysInMonth('2023-02-10')", "integer:28"},
      {"date.getDaysInMonth('2024-12-31')", "integer:31"},
      {"date.addDays('2024-02-28', 2)", "string:2024-03-01"},
      {"date.addDays('2024-03-01', -1)", "string:2024-02-29"},
      {"date.addDays('2024-02-28', -1)", "string:2024-02-27"},
      {"date.addDays('2024-1-5', 0)", "string:2024-01-05"},
      {"date.getStartOfMonth('2024-03-15')", "string:2024-03-01"},
      {"date.formatDate('2024-03-05', 'dd/mm/yyyy')", "string:05/03/2024"},
      {"date.formatDate('2024-03-05', 'd-m-yy hh:nn:ss')", "string:5-3-24 00:00:00"},
      {"date.formatDate('2024-03-05', '\"Day\" d \"of\" mmmm')",
       "string:Day 5 of " + QLocale::system().monthName(3, QLocale::LongFormat).toStdString()},
      {"date.formatDate('2024-03-05', 'dddd')",
       "string:" + QLocale::system().dayName(Qt::Tuesday, QLocale::LongFormat).toStdString()},
      {"date.formatDate('2024-03-05', 'ddd mmm')",
       "string:" + QLocale::system().dayName(Qt::Tuesday, QLocale::ShortFormat).toStdString() + " " +
           QLocale::system().monthName(3, QLocale::ShortFormat).toStdString()},
      {"date.getCurrentDate()", "string:" + QDate::currentDate().toString("yyyy-MM-dd").toStdString()},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.expression), c.result) << c.expression;
}

TEST_F(ScriptLibraryTest, ADateThatIsNoDateEndsTheChunk) {
  // Each text has hyphens but fails differently: a day the month lacks, a month past 12, and a
  // month that is not a number.
  for (const char* text : {"2024-02-30", "2024-13-01", "2024-ab-01"}) {
    EXPECT_FALSE(runScriptText(std::string("local d = date.addDays('") + text + "', 1); reached = true")) << text;
    // The assignment stands after the failing call in the same chunk, so a nil shows that the
    // error ended the chunk there.
    EXPECT_EQ(eval("reached"), "nil:nil") << text;
    // This also clears the global, so the next text starts from nil.
    EXPECT_TRUE(runScriptText("reached = nil")) << "the next chunk runs";
  }
}

}  // namespace
