// The Checkout section: its basket on the main window's Checkout tab, its steps at log-in and
// log-out, and its openers for the Scan Barcode section.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include "contacts/addresspickerframe.h"

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "shell/mainwindow.h"
#include "shell/scanrouter.h"
#include "support/loggedinwindow.h"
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
  EXPECT_EQ(output.lines, std::vector<std::string>{"Initialising Checkout section..."});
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

// Every button of the basket is in view without scrolling, in the logged-in main window at its
// default size and at the sizes a 1024x768 screen leaves it (all of it, or less a title bar and
// a panel), with the Open Cash Drawer button shown.
class CheckoutTabWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    if (HasFatalFailure()) return;
    form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Checkout);
    basket = form->TabSheet_Checkout->findChild<TFrame_Basket*>("Frame_Basket1");
    ASSERT_NE(basket, nullptr);
    scroller = form->TabSheet_Checkout->findChild<QScrollArea*>("ScrollBox_Checkout");
    ASSERT_NE(scroller, nullptr);
  }
  TFrame_Basket* basket = nullptr;
  QScrollArea* scroller = nullptr;
};

TEST_F(CheckoutTabWindow, EveryBasketButtonIsInViewAtTheDefaultSizeAndOnA1024x768Screen) {
  const QSize defaultSize = form->size();
  EXPECT_LE(defaultSize.width(), 1024);
  EXPECT_LE(defaultSize.height(), 768);
  // The drawer's button shows for an operator who may open it.
  localOptions.EPOS.cashDrawerConnected = true;
  basket->clearBasket();
  for (const QSize size : {defaultSize, QSize(1024, 768), QSize(1024, 700)}) {
    form->resize(size);
    QTest::qWait(1);  // the layouts settle
    ASSERT_EQ(form->size(), size) << "the window cannot be made " << size.width() << "x" << size.height();
    const QRect visible(scroller->viewport()->mapTo(form.get(), QPoint(0, 0)), scroller->viewport()->size());
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), 0)
        << size.width() << "x" << size.height() << ": the tab scrolls by " << scroller->verticalScrollBar()->maximum();
    int buttons = 0;
    for (QPushButton* button : basket->findChildren<QPushButton*>()) {
      if (button->isHidden()) continue;
      ++buttons;
      const QRect place(button->mapTo(form.get(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(visible.contains(place) && form->rect().contains(place))
          << size.width() << "x" << size.height() << ": " << fromQ(button->objectName()) << " at (" << place.x()
          << "," << place.y() << ") " << place.width() << "x" << place.height() << ", visible area (" << visible.x()
          << "," << visible.y() << ") " << visible.width() << "x" << visible.height();
    }
    EXPECT_GE(buttons, 15) << "the touch buttons and the list's arrows";
    EXPECT_FALSE(basket->SpeedButton_RegisterSale->isHidden());
    EXPECT_FALSE(basket->SpeedButton_OpenCashDrawer->isHidden());
  }
}

}  // namespace
