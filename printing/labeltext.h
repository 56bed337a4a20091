#pragma once
// Text steps shared by the label kinds.
#include <string>

#include "values/datetime.h"

namespace labelText {

// Every occurrence of tag in text, exactly and case-sensitively, by value; a value of its own
// kept as it is (lines of a wrapped field, removals).
std::string replaceAll(std::string text, const std::string& tag, const std::string& value);
// The same for a value tag: the value's carriage returns and line feeds become blanks first.
std::string replaceValue(const std::string& text, const std::string& tag, const std::string& value);
// For a quoted EPL2 text field: "\" becomes "\\", then '"' becomes '\"'.
std::string escape(const std::string& value);
// "dd/mm/yyyy"
std::string formatDate(DateTime date);

}  // namespace labelText
