#pragma once
// The status line of the main window, for code below it: the program entry connects the sink
// at start; code that reports what it did (the operator's activity lines) shows its text
// through showStatusLine without knowing the window.
#include <functional>
#include <string>

// The sink shows the text and returns true, or returns false when there is nowhere to show it.
using StatusLineSink = std::function<bool(const std::string& text)>;
void setStatusLineSink(StatusLineSink sink);
const StatusLineSink& statusLineSink();

// False when no sink is connected or the sink could not show the text.
bool showStatusLine(const std::string& text);
