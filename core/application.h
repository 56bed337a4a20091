#pragma once
// The application's identity, the support-mode switch and small text, printer, identifier and
// money functions shared by every subsystem.
#include <cstdint>
#include <string>

#include "core/currency.h"
#include "core/datetime.h"

extern const std::string appTitle;        // "Quenlow 5"
extern const std::string appVersion;      // "1.02"
extern const std::string appLegalNotice;  // shown in the About box
// While true every SQL text the main data module runs is also written to the output window,
// and the main window's caption says so. Off at start, never stored.
extern bool supportModeEnabled;

// The compile date and time as the compiler's __DATE__ and __TIME__ give them, joined by a
// blank: "Jul 16 2025 14:54:01".
std::string getBuildTimestamp();

// Removes up to 32 blocks "[tag]...[/tag]" (markers matched case-sensitively). A closing
// marker that stands before the opening one is left alone and the search goes on after it.
std::string removeTaggedSections(const std::string& text, const std::string& tag);

// The text on one line: line breaks become ", ", doubled separators are halved once and
// trailing separators are dropped.
std::string addressToSingleLine(const std::string& text);

// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string newGuidString();

// The operator's OperatorName from the main database; "(unknown)" for an id of 0 or less or an
// operator that does not exist.
std::string getOperatorName(int operatorId);

// The audit line at the foot of the editors: "Created by <name> on <dd/mm/yyyy hh:mm>, last saved
// by <name> on <dd/mm/yyyy hh:mm>"; a date on the empty date (1 January 1980) reads "(unknown)".
std::string makeAuditText(int addedById, DateTime added, int editedById, DateTime edited);

// The name of the computer's current printer; empty when no printer is installed.
std::string getCurrentPrinterName();

// Replaces a typed small letter by its capital by the case mode (1 none, 3 every letter, other
// modes at the start of the text or after a blank or line feed). caretPos is 0-based.
void autoCapitaliseKey(char& key, const std::string& text, int caretPos, int caseMode);

// The amount less the given percentage of itself (12.5 takes off 12.5 %): the percentage is
// cut to two decimals toward zero and the reduction rounded to the nearest ten-thousandth,
// halves to the even neighbour.
Currency reduceByPercentage(Currency amount, Currency percentage);
