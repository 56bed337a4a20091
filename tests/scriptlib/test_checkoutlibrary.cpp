// The checkout table on the till's basket, and the checkout area's handle.
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "invoices/vathelpers.h"
#include "operators/operator.h"
#include "scriptfixture.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "till/basket.h"

namespace {

using scriptTest::Line;

// The demo database with operator 1234 logged in and the basket the Checkout section shows.
class CheckoutTable : public scriptTest::ScriptLibraryTest {
 protected:
  void SetUp() override {
    ScriptLibraryTest::SetUp();
    databaseConnection_t profile;
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    localOptions.currentConnectionIndex = 0;
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    vatHelpers::getDefaultVatCodeId();
    currentOperator.reset();
    ASSERT_TRUE(currentOperator.login("1234"));
    basket.initialise(true);
    basket.clearBasket();
    setMainWindowBasket(&basket);
    output.clearLines();
  }
  void TearDown() override {
    setMainWindowBasket(nullptr);
    currentOperator.reset();
    vatHelpers::vatCodes.clear();
    vatHelpers::defaultVatCodeIndex = -1;
    vatHelpers::defaultVatCodeId = -1;
    ScriptLibraryTest::TearDown();
  }
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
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

TEST_F(CheckoutTable, SelectedDayWithoutTheDayPageAndTheCheckoutArea) {
  EXPECT_EQ(eval("checkout.getSelectedDayDate()"), "string:1980-01-01");
  const int area = getScriptWindowHandle(basket.Panel_CheckoutArea);
  EXPECT_EQ(eval("ui.getHandle(HANDLE_CHECKOUT_AREA)"), "integer:" + std::to_string(area));
  EXPECT_TRUE(lines().empty());
  ASSERT_TRUE(runScriptText("n = ui.createButton(ui.getHandle(HANDLE_CHECKOUT_AREA), 'btnGo', 4, 4, 60, 24, 'Go')"));
  EXPECT_NE(basket.Panel_CheckoutArea->findChild<QPushButton*>("btnGo"), nullptr);
  deleteScriptControls();
}

}  // namespace
