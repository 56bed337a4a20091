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

// The page printer that writes each job into a PDF file, whose name it asks for at each job.
inline constexpr const char* kSaveAsPdf = "Save as PDF";
bool isSaveAsPdf(const std::string& name);

// The print queues (label and receipt printers included).
std::vector<std::string> printerNames();
// Where a page is printed: the queues, then "Save as PDF".
std::vector<std::string> pagePrinterNames();
// The printer last made current in this process, else the platform's default printer, else
// the first installed; "Save as PDF" when no queue is installed.
std::string currentPrinterName();
void setCurrentPrinterName(const std::string& name);
// The index of the first queue named exactly so, or -1.
int findPrinterIndex(const std::string& name);
// The same in the page printers' list.
int findPagePrinterIndex(const std::string& name);
// Points the printer at the named printer, with its margins at the printable area's edges;
// newJob false: only to read its page metrics (as a page job draws them), no job follows and
// nothing is asked. A new job on "Save as PDF" asks for its file.
void usePrinter(QPrinter& printer, const std::string& name, bool newJob = true);

// Asks, in the save dialog "SaveDialog_SaveAsPDF", for the PDF file a job titled so is written
// into: it starts in the user's documents folder with the title as the file's name. Nothing
// when the user cancels.
std::optional<std::string> askPdfFileName(const std::string& title);

// Where a page job's pages go. Nothing leaves before the job ends: the printer draws into a PDF
// file of the job's own, which finish() hands to the queue (or moves into the chosen file) and
// discard() deletes, so a job abandoned half-way prints nothing and leaves no file.
class PageOutput {
 public:
  PageOutput() = default;
  ~PageOutput();  // an output neither finished nor discarded is discarded
  PageOutput(const PageOutput&) = delete;
  PageOutput& operator=(const PageOutput&) = delete;

  // For a job on the named page printer ("Save as PDF" asks for the file first: cancelled()
  // when the user chose none). The printer keeps the page layout usePrinter gave it. False
  // with the reason.
  bool open(QPrinter& printer, const std::string& printerName, const std::string& title,
            std::string& error);
  // For a job written into that PDF file.
  bool openFile(QPrinter& printer, const std::string& path, std::string& error);
  bool isOpen() const { return !spoolFile_.empty(); }
  bool cancelled() const { return cancelled_; }
  // Once the painter has ended: the pages to the queue, or into the file. False with the reason.
  bool finish(std::string& error);
  void discard();

 private:
  bool openSpool(QPrinter& printer, const std::string& folder, std::string& error);
  std::string queue_;        // empty: a file
  std::string destination_;  // the file; for a tests' printer, its folder
  std::string testPrinter_;
  std::string title_;
  std::string spoolFile_;
  bool cancelled_ = false;
};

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
