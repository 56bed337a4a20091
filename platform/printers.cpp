/*
 * Forwards each call to printerchoice, so test printers and a name made current there show up here
 * too.
 */
#include "platform/printers.h"

#include "platform/printerchoice.h"

namespace printers {

std::string currentPrinterName() { return printerchoice::currentPrinterName(); }

std::vector<std::string> installedPrinterNames() { return printerchoice::printerNames(); }

}  // namespace printers

std::string getCurrentPrinterName() { return printers::currentPrinterName(); }
