// "Save as PDF" and the spooled page job: the page printer that writes a PDF file whose name it
// asks for, offered where a page printer is chosen and nowhere a label printer is; and a page
// job that reaches the printer (or its file) only when it ends, so that one abandoned half-way
// leaves no job in the queue and no file.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/cupsspool.h"
#include "platform/memoryspool.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "printing/printjob.h"
#include "printing/printraw.h"
#include "printing/selectprinter.h"
#include "support/cupsserver.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/pdftext.h"

namespace {

using testsupport::pdfText;

std::vector<std::string> comboItems(const QComboBox* combo) {
  std::vector<std::string> items;
  for (int i = 0; i < combo->count(); ++i) items.push_back(fromQ(combo->itemText(i)));
  return items;
}

// Answers the next "Save as PDF" dialog with that path (empty: cancels it), after checking that
// it offers the job's title in the user's documents folder.
void answerSaveDialog(testsupport::ModalDriver& driver, const QString& path, const std::string& title) {
  driver.expect("SaveDialog_SaveAsPDF", [path, title](QDialog& d) {
    auto& dialog = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(dialog.windowTitle()), "Save as PDF");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir(documents).exists()) documents = QDir::homePath();
    EXPECT_EQ(QDir(dialog.directory()).absolutePath(), QDir(documents).absolutePath());
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(fromQ(name->text()), title + ".pdf");
    if (path.isEmpty()) {
      d.reject();
      return;
    }
    name->setText(path);
    d.accept();
  });
}

// One job of three lines on the printer; true when it ended.
bool printLines(PrintJobClass& job, const std::string& printer, const std::string& title) {
  if (!job.beginJob(printer, false, title, false, false, false)) return false;
  job.printText(job.leftMargin, job.y, "Saved without a printer");
  job.y += job.getTextHeight();
  job.printText(job.leftMargin, job.y, "Second line");
  return job.endJob();
}

TEST(SaveAsPdf, APagePrinterOfItsOwnAndNeverALabelPrinter) {
  QTemporaryDir dir;
  printerchoice::setTestPrinters({"Office Laser", "Labels"}, fromQ(dir.path()));
  EXPECT_EQ(printerchoice::printerNames(), (std::vector<std::string>{"Office Laser", "Labels"}));
  EXPECT_EQ(printerchoice::pagePrinterNames(), (std::vector<std::string>{"Office Laser", "Labels", "Save as PDF"}));
  EXPECT_EQ(printerchoice::findPrinterIndex("Save as PDF"), -1);
  EXPECT_EQ(PrintJobClass::findPrinterIndex("Save as PDF"), 2);
  EXPECT_EQ(printerchoice::currentPrinterName(), "Office Laser");

  TForm_SelectPrinter pages;
  ASSERT_TRUE(pages.setup("Select Printer", "Save as PDF"));
  EXPECT_EQ(comboItems(pages.ComboBox_PrinterNames), printerchoice::pagePrinterNames());
  EXPECT_EQ(fromQ(pages.ComboBox_PrinterNames->currentText()), "Save as PDF");
  TForm_SelectPrinter labels;
  ASSERT_TRUE(labels.setup("Select Label Printer", "Save as PDF", TForm_SelectPrinter::Kind::Label));
  EXPECT_EQ(comboItems(labels.ComboBox_PrinterNames), (std::vector<std::string>{"Office Laser", "Labels"}));

  // Without a queue it is the only page printer and the current printer; a label printer
  // cannot be chosen at all.
  printerchoice::setTestPrinters({}, "");
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  EXPECT_EQ(printerchoice::pagePrinterNames(), std::vector<std::string>{"Save as PDF"});
  EXPECT_EQ(printerchoice::currentPrinterName(), "Save as PDF");
  TForm_SelectPrinter onlyPdf;
  ASSERT_TRUE(onlyPdf.setup("Select Printer", ""));
  EXPECT_EQ(comboItems(onlyPdf.ComboBox_PrinterNames), std::vector<std::string>{"Save as PDF"});
  testsupport::MessageBoxRecorder boxes;
  TForm_SelectPrinter noLabels;
  EXPECT_FALSE(noLabels.setup("Select Label Printer", "", TForm_SelectPrinter::Kind::Label));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No printers are installed on this computer");
}

TEST(SaveAsPdf, AJobAsksForItsFileAndTheFileHoldsThePages) {
  QTemporaryDir dir;
  printerchoice::setTestPrinters({"Office Laser"}, fromQ(dir.path()));
  testsupport::ModalDriver driver;
  testsupport::MessageBoxRecorder boxes;
  const QString path = dir.filePath("summary.pdf");
  answerSaveDialog(driver, path, "Daily Summary");
  PrintJobClass job;
  ASSERT_TRUE(printLines(job, "Save as PDF", "Daily Summary")) << job.getLastError();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
  const std::string text = pdfText(path);
  EXPECT_NE(text.find("Saved without a printer"), std::string::npos) << text;
  EXPECT_NE(text.find("Second line"), std::string::npos) << text;
  // Only the chosen file: no test printer's file, no spool file left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.pdf"});

  // Each job asks again; a job whose dialog is cancelled does not start and writes nothing.
  answerSaveDialog(driver, "", "Receipt");
  PrintJobClass cancelled;
  EXPECT_FALSE(cancelled.beginJob("Save as PDF", false, "Receipt", false, false, false));
  EXPECT_EQ(cancelled.getLastError(), "Unable to start the print job: no file name was chosen for the PDF file");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"summary.pdf"});
}

TEST(SaveAsPdf, PageMetricsAskForNothing) {
  testsupport::ModalDriver driver;
  QPrinter printer(QPrinter::HighResolution);
  printerchoice::usePrinter(printer, "Save as PDF", false);
  EXPECT_TRUE(driver.shown().empty());
  EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
  EXPECT_TRUE(printer.outputFileName().isEmpty());
  EXPECT_GT(printer.width(), 0);
}

// An EPL2 label or the cash drawer's kick named to "Save as PDF": refused with the raw job's
// own text, even where a spool would take a queue of that name.
TEST(SaveAsPdf, ARawJobNamedToItIsRefused) {
  rawspool::MemorySpool spool({"Save as PDF", "Labels"});
  PrintRawClass job;
  EXPECT_FALSE(job.Open("Save as PDF", "Item label"));
  EXPECT_EQ(job.GetLastError(), "Unable to open specified printer");
  EXPECT_TRUE(spool.jobs().empty());
  rawspool::OpenFailure failure;
  rawspool::CupsSpool cups;
  EXPECT_EQ(cups.open("Save as PDF", "Cash drawer", failure), nullptr);
  EXPECT_EQ(failure.kind, rawspool::OpenFailure::NoSuchQueue);
}

TEST(SaveAsPdf, AnAbandonedJobLeavesNoFile) {
  QTemporaryDir dir;
  testsupport::ModalDriver driver;
  const QString path = dir.filePath("half.pdf");
  answerSaveDialog(driver, path, "Half");
  PrintJobClass job;
  ASSERT_TRUE(job.beginJob("Save as PDF", false, "Half", false, false, false)) << job.getLastError();
  job.printText(job.leftMargin, job.y, "Only half of it");
  job.abortJob();
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The paper path: a private CUPS with a raw queue whose device is a loopback listener.
class SpooledPageJob : public ::testing::Test {
 protected:
  void SetUp() override {
    printerchoice::setTestPrinters({}, "");
    cups.addRawQueue("Office", printer.port());
  }
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
};

TEST_F(SpooledPageJob, AnAbandonedJobPutsNoJobInTheQueueAndAnEndedOneArrivesWhole) {
  ASSERT_GE(printerchoice::findPrinterIndex("Office"), 0);
  PrintJobClass half;
  ASSERT_TRUE(half.beginJob("Office", false, "Half a summary", false, false, false)) << half.getLastError();
  half.printText(half.leftMargin, half.y, "Payment Methods Breakdown");
  half.newPage(true, true);
  half.abortJob();
  EXPECT_TRUE(cups.jobs("Office").empty());

  PrintJobClass whole;
  ASSERT_TRUE(printLines(whole, "Office", "Whole summary")) << whole.getLastError();
  const std::vector<std::string> received = printer.waitForJobs(1);
  ASSERT_EQ(received.size(), 1u);
  const auto jobs = cups.jobs("Office");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].title, "Whole summary");
  QTemporaryDir dir;
  QFile paper(dir.filePath("paper.pdf"));
  ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
  paper.write(received[0].data(), static_cast<qint64>(received[0].size()));
  paper.close();
  EXPECT_NE(pdfText(paper.fileName()).find("Saved without a printer"), std::string::npos);
}

TEST_F(SpooledPageJob, AQueueThatRefusesTheJobAtItsEndIsReported) {
  cups.rejectJobs("Office");
  testsupport::MessageBoxRecorder boxes;
  PrintJobClass job;
  EXPECT_FALSE(printLines(job, "Office", "Refused"));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Printer Error");
  EXPECT_EQ(boxes.last().text.rfind("the printer Office could not finish the job: ", 0), 0u) << boxes.last().text;
}

}  // namespace
