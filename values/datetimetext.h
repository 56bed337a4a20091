#pragma once
// Date texts of SQL statements, of the screens and of the script library.
#include <string>

#include "values/datetime.h"

// "2024-03-07"
std::string dateToSqlText(DateTime date);
// "2024-03-07 14:05:09", hours 00 to 23
std::string dateTimeToSqlText(DateTime dateTime);
// "CONVERT(datetime, '2024-03-07')"; the time of day is dropped
std::string dateToSqlConvert(DateTime date);
// "07/03/2024 14:05:09"
std::string formatDisplayDateTime(DateTime dateTime);
// "2024-3-7" gives 7 March 2024; a text that does not split into exactly three parts at "-"
// gives 1980-01-01. Throws ConvertError for a part that is not a whole number or numbers that
// make no date.
DateTime parseIsoDate(const std::string& text);
// "2024-03-07"
std::string dateToIsoText(DateTime date);
