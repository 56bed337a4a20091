#pragma once
// Small helpers for the JSON text the application server sends, and the reader of the
// operator-log answer of GetOperatorLogEventsJSON.
#include <cstdint>
#include <string>
#include <vector>

#include "values/converterror.h"
#include "values/datetime.h"
#include "core/serverdatatypes.h"

// The text without one leading and one trailing double quote, each removed only where present.
std::string stripQuotes(const std::string& text);
// Reads year, month, day, hour, minute and second from the fixed positions of
// "yyyy-mm-ddThh:nn:ss"; separators and anything after the seconds are ignored.
// Raises ConvertError for a field that is not a number or a moment that does not exist.
DateTime parseJsonDateTime(const std::string& text);
// "#RRGGBB" of a toolkit colour (red in the low byte), upper-case digits.
std::string colorToHexString(std::uint32_t colour);
// The colour written as six hexadecimal digits red, green, blue, with or without one leading
// character (not examined); fallback for any other length or a digit that is not hexadecimal.
std::uint32_t hexStringToColor(const std::string& text, std::uint32_t fallback);

// Reads the answer {"records":[{...}, ...]} into entries (appended in order). Keys are matched
// without regard to letter case, other keys ignored, text values decoded as JSON (UTF-8 with
// escapes). An entry whose "entryDateTime" cannot be read is skipped with a line in the output
// window. False with error set when the text is not an object holding the array "records".
bool readOperatorLogEntries(const std::string& json, std::vector<serverDataTypes::operatorLogReturnEntry_t>& entries,
                            std::string& error);
