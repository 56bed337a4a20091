#pragma once
// The date table's formatting: a date-time written with the pattern letters scripts use (d, dd,
// ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, "/", ":" and quoted text), the
// names and separators taken from the system's locale.
#include <string>

#include "values/datetime.h"

std::string formatDateTimePattern(const std::string& pattern, DateTime dateTime);
