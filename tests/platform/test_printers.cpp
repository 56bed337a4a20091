// The current printer comes from the one printer list, tests' printers included; a printer
// pointed at a named printer prints there, whatever it printed before.
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/printerchoice.h"
#include "platform/printers.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"

namespace {

TEST(Printers, CurrentPrinterFromThePrinterList) {
  printerchoice::setTestPrinters({"Office Laser", "Front Desk"}, "/tmp");
  EXPECT_EQ(getCurrentPrinterName(), "Office Laser");
  EXPECT_EQ(printers::installedPrinterNames(), (std::vector<std::string>{"Office Laser", "Front Desk"}));
  printerchoice::setCurrentPrinterName("Front Desk");
  EXPECT_EQ(getCurrentPrinterName(), "Front Desk");
  printerchoice::setTestPrinters({}, "");
  // Without a queue the current printer is "Save as PDF", which is no queue.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  EXPECT_EQ(getCurrentPrinterName(), "Save as PDF");
  EXPECT_TRUE(printers::installedPrinterNames().empty());
}

// One printer object for both jobs, as the program keeps one: the second job goes to the queue,
// not into the first job's file (whose folder is gone by then).
TEST(Printers, AJobOnAQueueAfterAPdfJobReachesTheQueue) {
  QPrinter printer(QPrinter::HighResolution);
  {
    QTemporaryDir pdfs;
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(pdfs.path()));
    printerchoice::usePrinter(printer, "Office Laser");
    QPainter painter;
    ASSERT_TRUE(painter.begin(&printer));
    painter.drawText(100, 100, "first");
    ASSERT_TRUE(painter.end());
    printerchoice::setTestPrinters({}, "");
  }
  testsupport::RawListener device;
  testsupport::CupsServer cups;
  cups.addRawQueue("Receipts", device.port());
  printerchoice::usePrinter(printer, "Receipts");
  QPainter painter;
  ASSERT_TRUE(painter.begin(&printer));
  painter.drawText(100, 100, "second");
  ASSERT_TRUE(painter.end());
  EXPECT_EQ(device.waitForJobs(1).size(), 1u);
}

}  // namespace
