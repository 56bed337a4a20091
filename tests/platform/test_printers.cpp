// The current printer comes from the one printer list, tests' printers included.
#include <gtest/gtest.h>

#include "platform/printerchoice.h"
#include "platform/printers.h"

namespace {

TEST(Printers, CurrentPrinterFromThePrinterList) {
  printerchoice::setTestPrinters({"Office Laser", "Front Desk"}, "/tmp");
  EXPECT_EQ(getCurrentPrinterName(), "Office Laser");
  EXPECT_EQ(printers::installedPrinterNames(), (std::vector<std::string>{"Office Laser", "Front Desk"}));
  printerchoice::setCurrentPrinterName("Front Desk");
  EXPECT_EQ(getCurrentPrinterName(), "Front Desk");
  printerchoice::setTestPrinters({}, "");
}

}  // namespace
