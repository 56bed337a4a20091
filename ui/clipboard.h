#pragma once
// Copying a text for the operator: onto the clipboard, reported in the main window's status line
// as the text in double quotes followed by " copied to clipboard".
#include <string>

void copyToClipboard(const std::string& text);
