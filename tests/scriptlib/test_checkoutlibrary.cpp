// The checkout table on the till's basket, and the checkout area's handle.
#include <QDate>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "salesfixture.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "till/basket.h"

namespace {

using scriptTest::Line;

// The demo database with operator 1234 logged in and the basket the Checkout section shows.
class CheckoutTable : public scriptTest::WorkstationTableTest {
 protected:
  void SetUp() override {
    WorkstationTableTest::SetUp();
    if (HasFatalFailure()) return;
    basket.initialise(true);
    basket.clearBasket();
    setMainWindowBasket(&basket);
    output.clearLines();
  }
  void TearDown() override {
    setMainWindowBasket(nullptr);
    WorkstationTableTest::TearDown();
  }
  TFrame_Basket basket;
};

TEST_F(CheckoutTable, AddServiceToTheBasket) {
  ASSERT_TRUE(runScriptText("checkout.addService(3)"));
  ASSERT_EQ(basket.getLineCount(), 1);
  EXPECT_EQ(basket.getLine(0)->getDescription(), "Appliance safety test");
  EXPECT_TRUE(lines().empty());

  for (int id : {-1, 9999}) {
    ASSERT_TRUE(runScriptText("checkout.addService(" + std::to_string(id) + ")"));
    EXPECT_EQ(basket.getLineCount(), 1) << id;
    EXPECT_EQ(lines().back(), (Line{"Unable to add serviceID " + std::to_string(id) + " to checkout", true}));
  }
  // Without a basket on the main window the line is written all the same.
  setMainWindowBasket(nullptr);
  ASSERT_TRUE(runScriptText("checkout.addService(3)"));
  EXPECT_EQ(lines().back(), (Line{"Unable to add serviceID 3 to checkout", true}));
  EXPECT_TRUE(boxes.empty());
}

// The calendar's day while the By Day page is in front; 1980-01-01 behind another page.
TEST_F(CheckoutTable, TheSelectedDayAndTheCheckoutArea) {
  EXPECT_EQ(eval("checkout.getSelectedDayDate()"), "string:" + fromQ(QDate::currentDate().toString("yyyy-MM-dd")));
  basket.showTransactionsForDay(DateTime(2024, 5, 1), 2);
  EXPECT_EQ(eval("checkout.getSelectedDayDate()"), "string:2024-05-01");
  for (QWidget* page : {basket.TabSheet_TransactionsAdvanced, basket.TabSheet_TransactionsNumber}) {
    basket.RzPageControl_TransactionsFilters->setCurrentWidget(page);
    EXPECT_EQ(eval("checkout.getSelectedDayDate()"), "string:1980-01-01") << fromQ(page->objectName());
  }
  basket.RzPageControl_TransactionsFilters->setCurrentWidget(basket.TabSheet_TransactionsByDay);
  EXPECT_EQ(eval("checkout.getSelectedDayDate()"), "string:2024-05-01");
  const int area = getScriptWindowHandle(basket.Panel_CheckoutArea);
  EXPECT_EQ(eval("ui.getHandle(HANDLE_CHECKOUT_AREA)"), "integer:" + std::to_string(area));
  EXPECT_TRUE(lines().empty());
  ASSERT_TRUE(runScriptText("n = ui.createButton(ui.getHandle(HANDLE_CHECKOUT_AREA), 'btnGo', 4, 4, 60, 24, 'Go')"));
  EXPECT_NE(basket.Panel_CheckoutArea->findChild<QPushButton*>("btnGo"), nullptr);
  deleteScriptControls();
}

}  // namespace
