// The windows of the VAT codes, payment methods, site locations and vans through the real
// administration panel: an administrator adds a VAT code and makes it the default (the VAT code
// cache follows when the list closes), adds a pivot date from the organisation options, a
// payment method drawn in its own colours, a location with a receipt header and a van.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "admin/adminpanel.h"
#include "admin/locationsandvans.h"
#include "admin/paymentmethods.h"
#include "admin/serveroptions.h"
#include "admin/vatcodes.h"
#include "core/datamodule_sqlserver.h"
#include "database/passwordhash.h"
#include "invoices/vathelpers.h"
#include "support/listlines.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

int count(const std::string& sql) { return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1)); }

TEST(TablesThroughThePanel, AnAdministratorSetsUpVatPaymentsASiteAndAVan) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES (?, ?, 1)",
                                     {db::Value("boss"), db::Value(adminPassword::hashPassword("Secret1", 1000))});
  vatHelpers::getDefaultVatCodeId();
  ASSERT_EQ(vatHelpers::defaultVatCodeId, 1);

  TForm_AdminPanel panel;
  panel.initialise("Riverside");
  testsupport::typeText(panel, "Edit_Admin_Username", "boss");
  testsupport::typeText(panel, "Edit_Admin_Password", "Secret1");
  testsupport::click(panel, "Button_Admin_Login");
  ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);

  // A VAT code, made the default: the cache reports it as soon as the list closes.
  int newCode = -1;
  modals.expect("TForm_VatCodeList", [&](QDialog& d) {
    EXPECT_EQ(d.parentWidget(), &panel);
    auto& list = static_cast<TForm_VatCodeList&>(d);
    modals.expect("TForm_VatCode_Edit", [&](QDialog& edit) {
      testsupport::typeText(edit, "DBEdit_VatCodeName", "Second-hand margin");
      testsupport::typeText(edit, "DBEdit_VatCode", "M");
      testsupport::typeText(edit, "DBEdit_VatRate", "16.67");
      testsupport::click(edit, "Button_Save");
      newCode = static_cast<TForm_VatCode_Edit&>(edit).getId();
    });
    testsupport::click(d, "ToolButton_NewVatCode");
    testsupport::selectLineNamed(list.ListView_VatCodes, "Second-hand margin");
    testsupport::click(d, "ToolButton_SetAsDefault");
    EXPECT_EQ(vatHelpers::defaultVatCodeId, 1) << "not before the list closes";
    testsupport::click(d, "ToolButton_Exit");
  });
  testsupport::click(panel, "Button_VatCodes");
  ASSERT_GT(newCode, 0);
  EXPECT_EQ(vatHelpers::defaultVatCodeId, newCode);
  EXPECT_EQ(vatHelpers::getVatCodeName(-1), "M");

  // A pivot date from the organisation options.
  modals.expect("TForm_ServerOptions", [&](QDialog& d) {
    modals.expect("TForm_VatRoundingPivotEdit", [&](QDialog& edit) {
      static_cast<TForm_VatRoundingPivotEdit&>(edit).DateTimePicker_StartDate->setDate(QDate(2025, 1, 1));
      testsupport::click(edit, "Button_OK");
    });
    testsupport::click(d, "Button_AddVatRoundingPivotDate");
    EXPECT_EQ(static_cast<TForm_ServerOptions&>(d).ListView_VatRoundingPivotDates->topLevelItemCount(), 2);
    testsupport::click(d, "Button_Cancel");
  });
  testsupport::click(panel, "Button_OrganisationOptions");
  EXPECT_EQ(count("select count(*) from VatRoundingPivotDates where StartDate='2025-01-01' and RoundUp=0"), 1);

  // A payment method drawn in its own colours.
  modals.expect("TForm_PaymentMethod_List", [&](QDialog& d) {
    auto& list = static_cast<TForm_PaymentMethod_List&>(d);
    modals.expect("TForm_PaymentMethod_Edit", [&](QDialog& edit) {
      auto& e = static_cast<TForm_PaymentMethod_Edit&>(edit);
      testsupport::typeText(edit, "DBEdit_PaymentMethodName", "Bank transfer");
      e.JvColorComboBox_PaymentMethodBackColour->setCurrentIndex(
          e.JvColorComboBox_PaymentMethodBackColour->findText("Yellow"));
      testsupport::click(edit, "Button_Save");
    });
    testsupport::click(d, "ToolButton_NewPaymentMethod");
    QTreeWidget* view = list.ListView_PaymentMethods;
    int line = -1;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
      if (view->topLevelItem(i)->text(0) == "Bank transfer") line = i;
    ASSERT_GE(line, 0);
    QStyleOptionViewItem option;
    option.palette = view->palette();
    list.ListView_PaymentMethodsCustomDrawItem(line, option);
    EXPECT_EQ(option.backgroundBrush.color(), QColor(255, 255, 0));
    testsupport::click(d, "ToolButton3");
  });
  testsupport::click(panel, "Button_PaymentMethods");
  EXPECT_EQ(count("select paymentMethodBackColour from PaymentMethods where PaymentMethodName='Bank transfer'"),
            0x00FFFF);

  // A site location with a receipt header.
  modals.expect("TForm_Locations_List", [&](QDialog& d) {
    modals.expect("TForm_Location_Edit", [&](QDialog& edit) {
      testsupport::typeText(edit, "DBEdit_LocationName", "Market Hall Shop");
      static_cast<TForm_Location_Edit&>(edit).DBMemo_ReceiptHeader->setPlainText("Riverside Reuse\nMarket Hall");
      testsupport::click(edit, "Button_Save");
    });
    testsupport::click(d, "ToolButton_NewLocation");
    testsupport::click(d, "ToolButton_Exit");
  });
  testsupport::click(panel, "Button_SiteLocations");
  EXPECT_EQ(count("select count(*) from ItemLocations where LocationName='Market Hall Shop' and "
                  "ReceiptHeader='Riverside Reuse\nMarket Hall' and CentreReceiptHeader=1"),
            1);

  // A van, on the Drops tab.
  panel.PageControl_AdminCategories->setCurrentIndex(1);
  modals.expect("TForm_Van_List", [&](QDialog& d) {
    modals.expect("TForm_Van_Edit", [&](QDialog& edit) {
      testsupport::typeText(edit, "DBEdit_VanName", "Luton van");
      testsupport::typeText(edit, "DBEdit_MaxItems", "30");
      testsupport::typeText(edit, "DBEdit_MaxWeight", "1200");
      testsupport::typeText(edit, "DBEdit_MaxDrops", "8");
      testsupport::click(edit, "Button_Save");
    });
    testsupport::click(d, "ToolButton_NewVan");
    testsupport::click(d, "ToolButton_Exit");
  });
  testsupport::click(panel, "Button_Vans");
  EXPECT_EQ(count("select count(*) from vans where VanName='Luton van' and MaxItems=30 and MaxWeight=1200 and "
                  "MaxDrops=8 and AvailableByDefault=1 and disabled=0"),
            1);
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
