// The Checkout section: its basket on the main window's Checkout tab, its steps at log-in and
// log-out, and its openers for the Scan Barcode section.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>

#include "contacts/addresspickerframe.h"

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "shell/mainwindow.h"
#include "shell/scanrouter.h"
#include "support/testdatabase.h"
#include "till/basket.h"
#include "till/tillsection.h"
#include "tillfixture.h"
#include "ui/sections.h"

using namespace tillTest;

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

  // The barcode opens the transaction in its editor.
  testsupport::ModalDriver driver;
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Editing Payment Transaction 107");
    d.reject();
  });
  std::vector<std::string> statuses;
  scan.showStatus = [&statuses](const std::string& text) { statuses.push_back(text); };
  scan.showScanPanel = [](bool) {};
  routeScannedCode("TR-107", scan);
  EXPECT_EQ(driver.pending(), 0u);
}

// The program's registration puts the basket on the Checkout tab of every main window.
TEST(TillSection, TheMainWindowShowsTheBasketOnItsCheckoutTab) {
  TForm_Main form;
  auto* basket = form.TabSheet_Checkout->findChild<TFrame_Basket*>("Frame_Basket1");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(mainWindowBasket(), basket);
  EXPECT_NE(basket->findChild<QWidget*>("Panel_CheckoutArea"), nullptr);
}

class TillSectionSteps : public TillTest {};

TEST_F(TillSectionSteps, LogInSetsTheBasketUpAndLogOutEmptiesIt) {
  localOptions.EPOS.cashDrawerConnected = true;
  const SectionRegistration registration = registerTillSection();
  std::vector<std::unique_ptr<Section>> sections = makeRegisteredSections();
  ASSERT_FALSE(sections.empty());
  Section& section = *sections.back();  // ours is the last made
  ASSERT_EQ(section.tabName(), "TabSheet_Checkout");
  QWidget tab;
  section.build(&tab);
  auto* basket = tab.findChild<TFrame_Basket*>("Frame_Basket1");
  ASSERT_NE(basket, nullptr);

  section.setUp();
  EXPECT_EQ(output.lines, std::vector<std::string>{"Initalising Checkout section..."});
  EXPECT_FALSE(basket->SpeedButton_OpenCashDrawer->isHidden());
  EXPECT_FALSE(basket->Frame_AddressPicker1->isHidden());
  EXPECT_EQ(basket->Frame_AddressPicker1->getAddressId(), remoteOptions.NoAddressId);

  ASSERT_TRUE(basket->addItem(2));
  ASSERT_TRUE(basket->addItemToBasket(9, true));
  basket->Frame_AddressPicker1->setAddressId(2);
  basket->Edit_PostCode->setText("QX1 2BD");

  // Closing keeps the lines; after the operator's log-out they go, with the quick-created item.
  section.close();
  EXPECT_EQ(basket->getLineCount(), 2);
  currentOperator.logout();
  section.afterOperatorLogout();
  EXPECT_EQ(basket->getLineCount(), 0);
  EXPECT_FALSE(itemExists(9));
  EXPECT_TRUE(itemExists(2));
  EXPECT_TRUE(basket->SpeedButton_OpenCashDrawer->isHidden());
  EXPECT_EQ(basket->Frame_AddressPicker1->getAddressId(), remoteOptions.NoAddressId);

  // The next log-in starts afresh.
  ASSERT_TRUE(currentOperator.login("1234"));
  section.setUp();
  EXPECT_EQ(basket->Edit_PostCode->text(), "");
  EXPECT_FALSE(basket->SpeedButton_OpenCashDrawer->isHidden());
}

}  // namespace
