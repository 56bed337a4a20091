#pragma once
// The computer's printer list.
#include <string>
#include <vector>

namespace printers {
// The current printer: the system's default, else the first installed; empty when none.
std::string currentPrinterName();
std::vector<std::string> installedPrinterNames();
}  // namespace printers

// The name of the computer's current printer; empty when no printer is installed.
std::string getCurrentPrinterName();
