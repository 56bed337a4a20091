/*
 * Checks DateTime as a day count: whole days run from 30 December 1899 and the fraction is the
 * time of day. The tests build values from calendar parts, from raw numbers and from Qt's
 * date-time type, then read the parts back. Parts that name no real date or hour must throw
 * ConvertError.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>

#include "values/converterror.h"
#include "values/datetimetext.h"
#include "values/datetime.h"

namespace {

TEST(DateTime, DayNumbersAndParts) {
  EXPECT_DOUBLE_EQ(DateTime(1899, 12, 30).value(), 0.0);
  EXPECT_DOUBLE_EQ(DateTime(2000, 1, 1).value(), 36526.0);
  EXPECT_DOUBLE_EQ(DateTime(1980, 1, 1).value(), 29221.0);
  EXPECT_EQ(DateTime::emptyDate(), DateTime(1980, 1, 1));
  EXPECT_DOUBLE_EQ(DateTime(2000, 1, 1, 18).value(), 36526.75);

  DateTime t(2024, 2, 29, 23, 59, 58, 999);
  EXPECT_EQ(t.year(), 2024);
  EXPECT_EQ(t.month(), 2);
  EXPECT_EQ(t.day(), 29);
  EXPECT_EQ(t.hour(), 23);
  EXPECT_EQ(t.minute(), 59);
  EXPECT_EQ(t.second(), 58);
  EXPECT_EQ(t.millisecond(), 999);
  // date() drops the time, while addDays moves the whole value and so keeps the hour, here across
  // the end of a leap February.
  EXPECT_EQ(t.date(), DateTime(2024, 2, 29));
  EXPECT_EQ(t.addDays(1).date(), DateTime(2024, 3, 1));
  EXPECT_EQ(t.addDays(1).hour(), 23);
  EXPECT_LT(DateTime(2024, 2, 29), t);

  // Before the epoch the fraction still counts forward from midnight.
  DateTime before = DateTime::fromValue(-1.25);
  EXPECT_EQ(before.day(), 29);
  EXPECT_EQ(before.month(), 12);
  EXPECT_EQ(before.year(), 1899);
  EXPECT_EQ(before.hour(), 6);
  EXPECT_DOUBLE_EQ(DateTime(1899, 12, 29, 6).value(), -1.25);
  EXPECT_EQ(DateTime(1, 1, 1).year(), 1);

  // A fraction a hair below midnight shows as midnight of the next day, not hour 24.
  DateTime nearly = DateTime::fromValue(45000.0 - 1e-10);
  // The gap of 1e-10 day is about 8.6 microseconds, less than the millisecond that the parts
  // resolve.
  EXPECT_EQ(nearly.hour(), 0);
  EXPECT_EQ(nearly.date(), DateTime::fromValue(45000.0));
}

TEST(DateTime, NumbersThatMakeNoDateFail) {
  // 1900 is no leap year, since a century year must divide by 400; 2000 does and is accepted
  // below.
  const int bad[][4] = {{2024, 13, 1, 0}, {2024, 2, 30, 0}, {2023, 2, 29, 0}, {2024, 0, 1, 0},
                        {0, 1, 1, 0},     {2024, 1, 1, 24}, {1900, 2, 29, 0}};
  for (const auto& b : bad) EXPECT_THROW(DateTime(b[0], b[1], b[2], b[3]), ConvertError) << b[0] << "-" << b[1] << "-" << b[2];
  EXPECT_NO_THROW(DateTime(2000, 2, 29));
}

TEST(DateTime, QtWallClockRoundTrip) {
  QDateTime q(QDate(2024, 3, 31), QTime(1, 30, 15, 250));
  DateTime d = DateTime::fromQDateTime(q);
  EXPECT_EQ(d, DateTime(2024, 3, 31, 1, 30, 15, 250));
  EXPECT_EQ(d.toQDateTime().date(), q.date());
  EXPECT_EQ(d.toQDateTime().time(), q.time());
  // A null QDateTime becomes day 0, not the 1980 date that emptyDate() returns.
  EXPECT_EQ(DateTime::fromQDateTime(QDateTime()).value(), 0.0);
  QDateTime before = QDateTime::currentDateTime();
  DateTime now = DateTime::now();
  // One day is 86400 seconds, so the two clock readings may lie up to five seconds apart.
  EXPECT_LE(std::abs(now.value() - DateTime::fromQDateTime(before).value()), 1.0 / 86400.0 * 5);
}

}  // namespace
