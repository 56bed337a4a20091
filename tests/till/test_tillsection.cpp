// The Checkout section's openers for the Scan Barcode section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "shell/scanrouter.h"
#include "support/testdatabase.h"
#include "till/tillsection.h"
#include "ui/sections.h"

namespace {

TEST(TillSection, ATransactionBarcodeIsLookedUpByItsNumber) {
  testsupport::TestDatabase db;
  DataModule_SQLServer->RunExecQuery("insert into transactions (TransId, TransNumber, fkLocationId) values (7, 107, 1)");
  const SectionRegistration till = registerTillSection();
  ScanTargets scan;
  SectionOpeners openers{scan, {}};
  for (const auto& section : makeRegisteredSections()) section->addOpeners(openers);
  ASSERT_TRUE(scan.transactionIdForNumber);
  EXPECT_EQ(scan.transactionIdForNumber(107), 7);
  EXPECT_EQ(scan.transactionIdForNumber(7), -1);

  // Until the transaction editor opens it, the barcode is not recognised.
  std::vector<std::string> statuses;
  scan.showStatus = [&statuses](const std::string& text) { statuses.push_back(text); };
  scan.showScanPanel = [](bool) {};
  routeScannedCode("TR-107", scan);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Barcode was not recognised, please rescan."}));
}

}  // namespace
