#pragma once
// The printers of this computer: their names in the platform's order, the process's current
// printer, setting a QPrinter up for a named printer, and the seam of the dialog that asks
// for one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace printerchoice {

std::vector<std::string> printerNames();
// The printer last made current in this process, else the platform's default printer, else
// the first installed; empty when there is none.
std::string currentPrinterName();
void setCurrentPrinterName(const std::string& name);
// The index of the first printer named exactly so, or -1.
int findPrinterIndex(const std::string& name);
// Points the printer at the named printer, with its margins at the printable area's edges;
// newJob false: only to read its page metrics, no job follows.
void usePrinter(QPrinter& printer, const std::string& name, bool newJob = true);

// For tests: these printers replace the platform's list; each writes its jobs as PDF files
// named after the printer and the job's number ("P-1.pdf") into pdfFolder. An empty list
// puts the platform's printers back.
void setTestPrinters(const std::vector<std::string>& names, const std::string& pdfFolder);

}  // namespace printerchoice

// The dialog that asks for a printer is registered by the program (printing lives above this
// layer): it returns the chosen name, or nothing when the user chose none.
using PrinterChooser = std::function<std::optional<std::string>(
    QWidget* owner, const std::string& caption, const std::string& preselectedName)>;
void setPrinterChooser(PrinterChooser chooser);
const PrinterChooser& printerChooser();

// Asks for a printer through the registered dialog; nothing when none is registered or the
// user chose none.
std::optional<std::string> choosePrinter(QWidget* owner, const std::string& caption,
                                         const std::string& preselectedName);
