#pragma once
// The printers of this computer: their names in the platform's order, the process's current
// printer, setting a QPrinter up for a named printer, and the dialog that asks for one.
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPrinter;
class QPushButton;

namespace printerchoice {

std::vector<std::string> printerNames();
// The printer last made current in this process, else the platform's default printer.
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

// A pick list of the printers with OK and Cancel.
class TForm_PrinterChoice : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_PrinterChoice(QWidget* owner = nullptr);

  // Fills the list (the current printer selected, then the preselected one when present) and
  // sets the caption; false after telling the user when no printer is installed.
  bool setup(const std::string& caption, const std::string& preselectedName);
  bool wasSelected() const { return selected; }
  const std::string& getPrinterName() const { return chosenName_; }

  QComboBox* ComboBox_Printers = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  void Button_OKClick();
  bool selected = false;
  std::string chosenName_;
};

// Asks for a printer; the chosen name, or nothing when the user chose none.
std::optional<std::string> choosePrinter(QWidget* owner, const std::string& caption,
                                         const std::string& preselectedName);
