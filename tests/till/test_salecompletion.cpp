#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "ui/entrydialogs.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "ui/eposwidgets.h"

namespace {

using testsupport::click;

class SaleWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
};

TEST_F(SaleWindow, Scratch) {
  TFrame_Basket* basket = mainWindowBasket();
  ASSERT_NE(basket, nullptr);
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
    auto& dialog = static_cast<TForm_EnterItemNumber&>(d);
    dialog.EPOS_Frame_NumberEdit1->Edit_Value->setText("1006");
    click(d, "SpeedButton_OK");
  });
  click(*basket, "SpeedButton_AddItemNumber");
  ASSERT_EQ(basket->getLineCount(), 1);
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  driver.expect("TForm_TransactionEdit", [](QDialog& d) {
    auto& w = static_cast<TForm_TransactionEdit&>(d);
    w.setPrintReceipt(true);
    w.StringGrid_PaymentsDblClick(2, 1);
    click(d, "SpeedButton_Save");
  });
  for (int i = 0; i < 4; ++i) driver.expect("", [](QDialog& d) { std::printf("dialog %s\n", d.objectName().toUtf8().constData()); d.accept(); });
  click(*basket, "SpeedButton_RegisterSale");
  for (auto& s : driver.shown()) std::printf("shown %s\n", s.c_str());
  for (auto& b : boxes.boxes()) std::printf("box %s / %s\n", b.caption.c_str(), b.text.c_str());
  EXPECT_EQ(basket->getLineCount(), 0);
}

}  // namespace
