#pragma once
// The computer's printer list (its print queues), as printerchoice keeps it (tests' printers
// included).
#include <string>
#include <vector>

namespace printers {
// The current printer: the one made current in this process, else the system's default, else
// the first installed; "Save as PDF" when no queue is installed.
std::string currentPrinterName();
std::vector<std::string> installedPrinterNames();
}  // namespace printers

// The name of the computer's current printer; "Save as PDF" when no print queue is installed.
std::string getCurrentPrinterName();
