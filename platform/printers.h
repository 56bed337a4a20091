#pragma once
// The computer's printer list, as printerchoice keeps it (tests' printers included).
#include <string>
#include <vector>

namespace printers {
// The current printer: the one made current in this process, else the system's default, else
// the first installed; empty when none.
std::string currentPrinterName();
std::vector<std::string> installedPrinterNames();
}  // namespace printers

// The name of the computer's current printer; empty when no printer is installed.
std::string getCurrentPrinterName();
