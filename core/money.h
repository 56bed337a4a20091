#pragma once
// Rounding, percentages, typed amounts and display texts of money. The rounding rules here
// decide stored totals, so each routine computes exactly as documented beside it.
#include <string>

#include "core/currency.h"

// To whole pence: positive amounts round half up, negative amounts are cut toward zero
// (12.3450 -> 12.35, -12.3456 -> -12.34, -0.0050 -> 0.00).
Currency roundToPence(Currency amount);
// The percentage of the amount in whole pence; 0 for a zero percentage. The rate is the
// percentage divided by 100 with money division; with truncate the pence are cut, not rounded.
Currency percentageOfAmount(Currency amount, Currency percentage, bool truncate);
// The part of a gross amount that the percentage added to its net makes up (the VAT inside a
// VAT-inclusive amount); 0 for a zero percentage.
Currency percentageInGross(Currency gross, Currency percentage);
// The net plus the percentage of it, in whole pence; the net unchanged for a zero percentage.
Currency addPercentage(Currency net, Currency percentage);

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
// "17.500", with thousands separators.
std::string formatCurrency3dp(Currency amount);
// "20.0", no thousands separator.
std::string formatCurrency1dp(Currency amount);
