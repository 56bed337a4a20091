#include "platform/printerchoice.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <map>

#include "platform/qtext.h"

namespace printerchoice {
namespace {

struct TestPrinters {
  std::vector<std::string> names;
  std::string folder;
  std::map<std::string, int> jobs;
};

TestPrinters& testPrinters() {
  static TestPrinters t;
  return t;
}

PrinterChooser& printerChooser() {
  static PrinterChooser c;
  return c;
}

std::string& currentName() {
  static std::string name;
  return name;
}

bool isTestPrinter(const std::string& name) {
  for (const std::string& n : testPrinters().names)
    if (n == name) return true;
  return false;
}

}  // namespace

std::vector<std::string> printerNames() {
  if (!testPrinters().names.empty()) return testPrinters().names;
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(fromQ(n));
  return names;
}

std::string currentPrinterName() {
  if (!currentName().empty()) return currentName();
  if (!testPrinters().names.empty()) return testPrinters().names.front();
  const QString def = QPrinterInfo::defaultPrinterName();
  if (!def.isEmpty()) return fromQ(def);
  const QStringList all = QPrinterInfo::availablePrinterNames();
  return all.isEmpty() ? std::string() : fromQ(all.front());
}

void setCurrentPrinterName(const std::string& name) { currentName() = name; }

int findPrinterIndex(const std::string& name) {
  const std::vector<std::string> names = printerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

void usePrinter(QPrinter& printer, const std::string& name, bool newJob) {
  if (isTestPrinter(name)) {
    TestPrinters& t = testPrinters();
    printer.setOutputFormat(QPrinter::PdfFormat);
    if (newJob) {
      const int job = ++t.jobs[name];
      printer.setOutputFileName(
          QDir(toQ(t.folder)).filePath(toQ(name + "-" + std::to_string(job) + ".pdf")));
    }
    printer.setPageSize(QPageSize(QPageSize::A4));
  } else {
    // The file name an earlier PDF job gave would carry over to the printer's engine and send
    // this job into that file.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(toQ(name));
  }
  printer.setFullPage(false);
  printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
}

void setTestPrinters(const std::vector<std::string>& names, const std::string& pdfFolder) {
  testPrinters() = TestPrinters{names, pdfFolder, {}};
  currentName().clear();
}

}  // namespace printerchoice

void setPrinterChooser(PrinterChooser chooser) { printerchoice::printerChooser() = std::move(chooser); }

const PrinterChooser& printerChooser() { return printerchoice::printerChooser(); }

std::optional<std::string> choosePrinter(QWidget* owner, const std::string& caption,
                                         const std::string& preselectedName) {
  auto& chooser = printerchoice::printerChooser();
  if (!chooser) return std::nullopt;
  return chooser(owner, caption, preselectedName);
}
