#pragma once
// Small text functions shared by every subsystem.
#include <string>

// Removes up to 32 blocks "[tag]...[/tag]" (markers matched case-sensitively). A closing
// marker that stands before the opening one is left alone and the search goes on after it.
std::string removeTaggedSections(const std::string& text, const std::string& tag);

// The text on one line: line breaks become ", ", doubled separators are halved once and
// trailing separators are dropped.
std::string addressToSingleLine(const std::string& text);

// A new GUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper-case hexadecimal.
std::string newGuidString();

// Replaces a typed small letter by its capital by the case mode (1 none, 3 every letter, other
// modes at the start of the text or after a blank or line feed). caretPos is 0-based and counts
// characters as Qt's text widgets count cursor positions (UTF-16 units of the UTF-8 text). Only
// keys from A to z change: any other key, an accented letter among them, is left as typed.
void autoCapitaliseKey(char& key, const std::string& text, int caretPos, int caseMode);
