/*
 * Checks the SQL, ISO and display texts made from a DateTime and the reading of ISO dates.
 * Date-only forms ignore the time of day, and the forms with a time drop the milliseconds without
 * rounding.
 */
#include <gtest/gtest.h>

#include <string>

#include "values/converterror.h"
#include "values/datetime.h"
#include "values/datetimetext.h"

namespace {

TEST(Dates, TextForms) {
  DateTime t(2024, 3, 7, 14, 5, 9, 700);
  EXPECT_EQ(dateToSqlText(t), "2024-03-07");
  EXPECT_EQ(dateTimeToSqlText(t), "2024-03-07 14:05:09");
  EXPECT_EQ(dateToSqlConvert(t), "CONVERT(datetime, '2024-03-07')");
  EXPECT_EQ(dateToSqlConvert(t), dateToSqlConvert(t.date()));
  EXPECT_EQ(formatDisplayDateTime(t), "07/03/2024 14:05:09");
  EXPECT_EQ(dateToIsoText(t), "2024-03-07");
  EXPECT_EQ(dateTimeToSqlText(DateTime(1980, 1, 1)), "1980-01-01 00:00:00");
  EXPECT_EQ(formatDisplayDateTime(DateTime(999, 12, 31, 23, 0, 0)), "31/12/0999 23:00:00");
}

TEST(Dates, ParseIsoDate) {
  EXPECT_EQ(parseIsoDate("2024-3-7"), DateTime(2024, 3, 7));
  EXPECT_EQ(parseIsoDate("2024-03-07"), DateTime(2024, 3, 7));
  // Text that does not split at hyphens into exactly three parts yields the empty date; three
  // parts that make no date throw, as 2024--01 does with its empty month.
  for (const char* other : {"2024-03", "07/03/2024", "", "2024-03-07-01", "2024"})
    EXPECT_EQ(parseIsoDate(other), DateTime::emptyDate()) << other;
  for (const char* bad : {"2024-13-01", "2024-02-30", "2024-xx-01", "2024--01", "2024-03-07T10:00"})
    EXPECT_THROW(parseIsoDate(bad), ConvertError) << bad;
}

}  // namespace
