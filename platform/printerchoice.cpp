/*
 * Resolves printer names and turns page jobs into PDF files that end up in a print queue, a file
 * the user chose or a test's folder. The test printers, the current name and the registered
 * chooser are function-local statics shared by the whole process, so a change shows in later calls
 * everywhere. A page job goes through open, painting and then finish or discard; in between, its
 * pages exist only in a temporary spool file that PageOutput must move, hand over or delete.
 */
#include "platform/printerchoice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <map>

#include "platform/cupsspool.h"
#include "platform/modal.h"
#include "platform/qtext.h"

namespace printerchoice {
namespace {

// jobs holds the number of the last job per printer name; a missing name starts from 0, so the
// first job of printer P becomes P-1.pdf.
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

// A PDF page of the printer's size and printable area, as page jobs draw it.
void usePdfPage(QPrinter& printer, const QPageLayout& layout) {
  // The layout goes on after the format, because a change of format gives the QPrinter another
  // print engine.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(layout);
  printer.setFullPage(false);
  printer.setPageMargins(layout.margins(), layout.units());
}

// Not a mere query: the printer itself is left in PDF format with an A4 page. The returned
// layout's margins are pulled in to the smallest the printer allows.
QPageLayout a4Layout(QPrinter& printer) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  QPageLayout layout = printer.pageLayout();
  layout.setMargins(layout.minimumMargins());
  return layout;
}

}  // namespace

bool isSaveAsPdf(const std::string& name) { return name == kSaveAsPdf; }

// The PDF entry comes last, so a queue has the same index here as in printerNames(), and the list
// is not empty even without queues.
std::vector<std::string> pagePrinterNames() {
  std::vector<std::string> names = printerNames();
  names.push_back(kSaveAsPdf);
  return names;
}

int findPagePrinterIndex(const std::string& name) {
  const std::vector<std::string> names = pagePrinterNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> printerNames() {
  if (!testPrinters().names.empty()) return testPrinters().names;
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(fromQ(n));
  return names;
}

std::string currentPrinterName() {
  // A name made current wins without a check that such a printer exists; an empty one counts as
  // not set.
  if (!currentName().empty()) return currentName();
  if (!testPrinters().names.empty()) return testPrinters().names.front();
  const QString def = QPrinterInfo::defaultPrinterName();
  if (!def.isEmpty()) return fromQ(def);
  const QStringList all = QPrinterInfo::availablePrinterNames();
  return all.isEmpty() ? std::string(kSaveAsPdf) : fromQ(all.front());
}

void setCurrentPrinterName(const std::string& name) { currentName() = name; }

int findPrinterIndex(const std::string& name) {
  const std::vector<std::string> names = printerNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

void usePrinter(QPrinter& printer, const std::string& name, bool newJob) {
  // The file name an earlier PDF job gave would carry over and send this job into that file.
  printer.setOutputFileName(QString());
  // Test names are looked up first, so a test printer that is itself called "Save as PDF" writes
  // into the test folder and asks nothing.
  if (isTestPrinter(name)) {
    TestPrinters& t = testPrinters();
    const QPageLayout layout = a4Layout(printer);
    usePdfPage(printer, layout);
    if (newJob) {
      // The counter is shared with PageOutput::finish, so both ways of printing continue one
      // series of file numbers.
      const int job = ++t.jobs[name];
      printer.setOutputFileName(
          QDir(toQ(t.folder)).filePath(toQ(name + "-" + std::to_string(job) + ".pdf")));
    }
    return;
  }
  if (isSaveAsPdf(name)) {
    const QPageLayout layout = a4Layout(printer);
    usePdfPage(printer, layout);
    if (newJob) {
      // Cancelled: no file, so the job cannot start.
      const std::optional<std::string> file = askPdfFileName(fromQ(printer.docName()));
      if (file) printer.setOutputFileName(toQ(*file));
    }
    return;
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setOutputFileName(QString());
  printer.setPrinterName(toQ(name));
  printer.setFullPage(false);
  // Read after the name is set: the printable area belongs to the printer just selected.
  printer.setPageMargins(printer.pageLayout().minimumMargins(), printer.pageLayout().units());
  // Page jobs draw a PDF of the queue's page, which the queue is handed when the job ends.
  if (!newJob) usePdfPage(printer, printer.pageLayout());
}

std::optional<std::string> askPdfFileName(const std::string& title) {
  QFileDialog dialog(QApplication::activeWindow());
  dialog.setObjectName("SaveDialog_SaveAsPDF");
  dialog.setWindowTitle("Save as PDF");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({"PDF Files (*.pdf)", "All Files (*.*)"});
  dialog.setDefaultSuffix("pdf");
  // Qt's own dialog consists of widgets that a presenter can find by name, which a native dialog
  // does not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
  dialog.setDirectory(documents);
  // A title may hold characters a file name cannot.
  QString name = toQ(title).trimmed();
  // A title "Invoice 3/2024" is offered as "Invoice 3-2024.pdf"; left in, the slash would be taken
  // for a folder.
  name.replace(QRegularExpression(R"([/\\:*?"<>|\x00-\x1f])"), "-");
  if (name.isEmpty()) name = "Document";
  dialog.selectFile(name + ".pdf");
  if (showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const QString chosen = dialog.selectedFiles().front();
  // An accepted dialog that names a folder, or nothing, counts as cancelled.
  if (chosen.isEmpty() || QFileInfo(chosen).isDir()) return std::nullopt;
  return fromQ(chosen);
}

PageOutput::~PageOutput() { discard(); }

bool PageOutput::openSpool(QPrinter& printer, const std::string& folder, std::string& error) {
  discard();
  // The spool lies in the destination's own folder, so that finish() can put it in place by
  // renaming. Qt replaces the X's to make the name unique.
  QTemporaryFile file(QDir(toQ(folder)).filePath(".quenlow-print-XXXXXX.pdf"));
  // The file must outlive this local object: the painter fills it after openSpool has returned.
  file.setAutoRemove(false);
  if (!file.open()) {
    error = "the file " + (destination_.empty() ? folder : destination_) + " cannot be written";
    return false;
  }
  spoolFile_ = fromQ(file.fileName());
  file.close();
  if (printer.outputFormat() != QPrinter::PdfFormat) {
    // Taken before the switch to PDF, so that a queue's page size and margins carry over into the
    // file.
    const QPageLayout layout = printer.pageLayout();
    usePdfPage(printer, layout);
  }
  printer.setOutputFileName(toQ(spoolFile_));
  return true;
}

bool PageOutput::open(QPrinter& printer, const std::string& printerName, const std::string& title,
                      std::string& error) {
  // Opening drops the spool of a job not yet finished. The members reset below decide in finish()
  // where the pages go, so none may linger from an earlier job.
  discard();
  cancelled_ = false;
  queue_.clear();
  destination_.clear();
  testPrinter_.clear();
  title_ = title;
  if (isTestPrinter(printerName)) {
    testPrinter_ = printerName;
    return openSpool(printer, testPrinters().folder, error);
  }
  if (isSaveAsPdf(printerName)) {
    const std::optional<std::string> file = askPdfFileName(title);
    if (!file) {
      cancelled_ = true;
      error = "no file name was chosen for the PDF file";
      return false;
    }
    destination_ = *file;
    return openSpool(printer, fromQ(QFileInfo(toQ(*file)).absolutePath()), error);
  }
  queue_ = printerName;
  return openSpool(printer, fromQ(QDir::tempPath()), error);
}

bool PageOutput::openFile(QPrinter& printer, const std::string& path, std::string& error) {
  discard();
  cancelled_ = false;
  queue_.clear();
  testPrinter_.clear();
  destination_ = path;
  return openSpool(printer, fromQ(QFileInfo(toQ(path)).absolutePath()), error);
}

bool PageOutput::finish(std::string& error) {
  if (spoolFile_.empty()) {
    error = "no print job is in progress";
    return false;
  }
  const std::string spool = spoolFile_;
  bool ok = true;
  if (!queue_.empty()) {
    ok = pagespool::printPdfFile(queue_, spool, title_, error);
    // The spool goes whether or not the queue took it; ok and error carry the outcome.
    QFile::remove(toQ(spool));
  } else {
    std::string target = destination_;
    if (!testPrinter_.empty()) {
      const int job = ++testPrinters().jobs[testPrinter_];
      target = fromQ(QDir(toQ(destination_.empty() ? testPrinters().folder : destination_))
                         .filePath(toQ(testPrinter_ + "-" + std::to_string(job) + ".pdf")));
    }
    // QFile::rename does not overwrite, so an existing target has to be gone before it.
    QFile::remove(toQ(target));  // the user chose to replace it
    if (!QFile::rename(toQ(spool), toQ(target))) {
      QFile::remove(toQ(spool));
      error = "the file " + target + " cannot be written";
      ok = false;
    }
  }
  // Ends the job on success and failure alike: isOpen() turns false, a second finish() reports
  // that no job is in progress, and the destructor finds nothing to delete.
  spoolFile_.clear();
  return ok;
}

void PageOutput::discard() {
  if (spoolFile_.empty()) return;
  QFile::remove(toQ(spoolFile_));
  spoolFile_.clear();
}

void setTestPrinters(const std::vector<std::string>& names, const std::string& pdfFolder) {
  // Replacing the whole struct restarts the job numbers at 1. The current name is cleared too, so
  // that one chosen from the former list does not outlast it.
  testPrinters() = TestPrinters{names, pdfFolder, {}};
  currentName().clear();
}

}  // namespace printerchoice

void setPrinterChooser(PrinterChooser chooser) { printerchoice::printerChooser() = std::move(chooser); }

const PrinterChooser& printerChooser() { return printerchoice::printerChooser(); }

std::optional<std::string> choosePrinter(QWidget* owner, const std::string& caption,
                                         const std::string& preselectedName) {
  auto& chooser = printerchoice::printerChooser();
  // Without a registered dialog the caller gets the same answer as when the user cancels.
  if (!chooser) return std::nullopt;
  return chooser(owner, caption, preselectedName);
}
