#pragma once
// Typed amounts and display texts of money.
#include <string>

#include "values/currency.h"

// A typed amount read leniently: commas dropped, "--" read as "-", a lone "-" as 0, the
// marks "£", "$" and "#" dropped. Throws ConvertError for text that is still not a number.
Currency parseCurrency(const std::string& text);
Currency textToCurrency(const std::string& text);

// With the sign: rounded to pence, then "£1,234.50" / "-£0.35". Without: "1,234.50" on the
// unrounded amount, shown digits rounded half to even.
std::string formatCurrency(Currency amount, bool withSign);
// Empty for zero, else formatCurrency.
std::string formatCurrencyOrBlank(Currency amount, bool withSign);
// "1234.50", "-0.50": the money text of SQL statements.
std::string formatCurrencyPlain(Currency amount);
// "1234.5000", "-0.1250": every stored decimal, for columns that keep four (prices, discounts).
std::string formatCurrencyPlain4dp(Currency amount);
// "17.500", with thousands separators.
std::string formatCurrency3dp(Currency amount);
// "20.0", no thousands separator.
std::string formatCurrency1dp(Currency amount);
