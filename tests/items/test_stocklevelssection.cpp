// The main menu's low-stock indicator through the real main window and the Stock Levels
// section, against a real quenlow-server and the demo database (whose Fridge freezer has no
// stock left): shown after log-in, refreshed by the minute timer from its 32nd tick, hidden
// without a database, "LOW STOCK" and "STOCK OK" opening the Stock Levels tab with the levels
// listed, and the frame emptied at log-out.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "items/stocklevels.h"
#include "shell/mainwindow.h"
#include "ui/eposwidgets.h"
#include "ui/recordlist.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/tracecounter.h"

namespace {

class LowStockIndicator : public testsupport::LoggedInMainWindow {
 protected:
  // Enough stock of the demo's three low monitored types (Sofa trigger 2, Washing machine and
  // Fridge freezer trigger 1) for none of them to be low.
  void restock() {
    int number = 8000;
    for (const auto& [type, items] : {std::pair{2, 2}, std::pair{5, 1}, std::pair{6, 2}})
      for (int i = 0; i < items; ++i)
        DataModule_SQLServer->RunExecQuery(
            "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (?, ?, ?, 1, 1)",
            {++number, std::string("Restocked"), type});
  }
  bool lowShown() const { return form->MenuItem_LowStock->isVisible(); }
  bool okShown() const { return form->MenuItem_StockOK->isVisible(); }

  // The program entry's connections (made by the test main) register the Stock Levels section.
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(LowStockIndicator, LowStockAfterLogInAndStockOkFromThe32ndTick) {
  EXPECT_TRUE(lowShown());
  EXPECT_FALSE(okShown());
  EXPECT_TRUE(form->MenuItem_LowStock->isEnabled());

  restock();
  {
    testsupport::TraceCounter trace;
    for (int tick = 1; tick <= 31; ++tick) form->Timer_OncePerMinTimer();
    EXPECT_EQ(trace.count("sp_stocklevels_selectLowStockItemTypes"), 0) << "nothing is read before the 32nd tick";
    EXPECT_TRUE(lowShown());
    form->Timer_OncePerMinTimer();
    EXPECT_EQ(trace.count("sp_stocklevels_selectLowStockItemTypes"), 1);
  }
  EXPECT_FALSE(lowShown());
  EXPECT_TRUE(okShown());
  EXPECT_TRUE(form->MenuItem_StockOK->isEnabled());

  // Every tick after that reads again: one sofa sold leaves it at its trigger.
  DataModule_SQLServer->RunExecQuery("update items set fkItemStatusId=2 where ItemNumber=8001");
  form->Timer_OncePerMinTimer();
  EXPECT_TRUE(lowShown());
  EXPECT_FALSE(okShown());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(LowStockIndicator, HiddenWithoutADatabase) {
  form->logout();
  ASSERT_FALSE(DataModule_SQLServer && DataModule_SQLServer->isOpen());
  EXPECT_FALSE(lowShown());
  EXPECT_FALSE(okShown());
  for (int tick = 1; tick <= 40; ++tick) form->Timer_OncePerMinTimer();
  form->updateStockStatusMenu();
  EXPECT_FALSE(lowShown());
  EXPECT_FALSE(okShown());
  EXPECT_TRUE(boxes.empty()) << "the minute timer never shows a box";
}

TEST_F(LowStockIndicator, LowStockSelectsTheStockLevelsTab) {
  ASSERT_NE(form->JvPageControl_Main->currentWidget(), form->TabSheet_StockLevels);
  form->MenuItem_LowStock->trigger();
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_StockLevels);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Drops);
  form->MenuItem_StockOK->trigger();
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_StockLevels);
}

TEST_F(LowStockIndicator, TheMenuItemsListTheLevelsKeepingTheRowAndLogOutEmptiesThem) {
  auto* frame = form->TabSheet_StockLevels->findChild<TFrame_StockLevels*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), 0) << "logging in leaves the list empty";

  form->MenuItem_LowStock->trigger();
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_StockLevels);
  const int rows = frame->RzListView_Lines->rowCount();
  ASSERT_GE(rows, 3);
  frame->RzListView_Lines->setCurrentRow(2);
  const int chosen = frame->getSelectedItemTypeId();
  ASSERT_NE(chosen, -1);

  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Drops);
  form->MenuItem_StockOK->trigger();
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_StockLevels);
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), rows);
  EXPECT_EQ(frame->getSelectedItemTypeId(), chosen) << "the selection kept";

  form->logout();
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), 0);
  EXPECT_TRUE(frame->getRowData().empty());
  QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  EXPECT_EQ(frame->RzListView_Lines->rowCount(), 0);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
