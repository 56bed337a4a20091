// Drop sheets on the program's own printer: saved as a PDF file on a computer without a print
// queue, and a job whose read fails after it began, which leaves no job in the queue and no file.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <string>

#include "core/remoteoptions.h"
#include "drops/dropslistfixture.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

namespace {

using dropsTest::DropsListTest;

std::string pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  EXPECT_TRUE(p.waitForFinished(30000));
  return p.readAllStandardOutput().toStdString();
}

class DropSheetOutput : public DropsListTest {
 protected:
  void SetUp() override {
    DropsListTest::SetUp();
    printerchoice::setTestPrinters({}, "");
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
    remoteOptions.LogActivity = true;
    remoteOptions.DropSheetFooter = "Signed for by the driver.";
    const int address = addAddress("KS5 1AA", "Mr Pdf Reader");
    const int dropId = addDrop(address, 64);
    link(dropId, 2, false);
    setUpOn(64);
  }
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    DropsListTest::TearDown();
  }
  void answerSaveDialog(const QString& path) {
    driver.expect("SaveDialog_SaveAsPDF", [path](QDialog& d) {
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
  }
  int printedLogLines() {
    int n = 0;
    for (const std::string& l : activityLines())
      if (l.rfind("Printed drops list: ", 0) == 0) ++n;
    return n;
  }

  QTemporaryDir dir;
  testsupport::ModalDriver driver;
};

TEST_F(DropSheetOutput, ASheetSavedAsPdfOnAComputerWithoutAQueue) {
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  localOptions.regularPrinterName = printerchoice::currentPrinterName();
  ASSERT_EQ(localOptions.regularPrinterName, "Save as PDF");
  const QString path = dir.filePath("drops.pdf");
  answerSaveDialog(path);
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes->empty());
  const std::string text = pdfText(path);
  for (const char* part : {"All vans", "Mr Pdf Reader, 1 Test Row, KS5 1AA", "Page 1", "Signed for by the driver."})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  EXPECT_EQ(printedLogLines(), 1);
}

// The drop's items are read once the job has begun (its header is drawn by then): that read
// failing abandons the job, on the queue and into a PDF file alike.
TEST_F(DropSheetOutput, AReadFailingAfterTheJobBeganPutsNoJobInTheQueueAndNoFile) {
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Office", printer.port());
  db->renameTable("ItemStatus", "ItemStatus_gone");
  localOptions.regularPrinterName = "Office";
  frame->PrintOneListforallVans1->trigger();
  EXPECT_FALSE(boxes->empty()) << "the failed read is shown";
  EXPECT_TRUE(cups.jobs("Office").empty());

  localOptions.regularPrinterName = "Save as PDF";
  answerSaveDialog(dir.filePath("drops.pdf"));
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
  EXPECT_EQ(printedLogLines(), 0);
  db->renameTable("ItemStatus_gone", "ItemStatus");

  // Whole, the same sheet reaches the queue.
  localOptions.regularPrinterName = "Office";
  frame->PrintOneListforallVans1->trigger();
  EXPECT_EQ(printer.waitForJobs(1).size(), 1u);
  EXPECT_EQ(cups.jobs("Office").size(), 1u);
}

}  // namespace
