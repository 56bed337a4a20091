// The organisation options dialog on a created database with the demo rows: every bound control
// reaching its column, the code-driven columns, validation, the default texts, changed columns
// only in the update, refusals shown with the dialog open, the pivot dates and the cache folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include "admin/serveroptions.h"
#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "ui/colourcombo.h"
#include "ui/pickers.h"
#include "support/linkrecorder.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

std::string stored(const std::string& column) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select " + column + " from options where OptionsId=1")) return "<none>";
  const Field f = ds.field(0);
  if (f.kind() == db::ColumnKind::Bit) return f.asBoolean() ? "1" : "0";
  return f.asString();
}

// The dialog is declared last, so it is built after the database and destroyed before it. Building
// it does not yet load the options; a test can change the options row first and then call open()
// to have the dialog read it.
class ServerOptions : public ::testing::Test {
 protected:
  void open() { dialog.loadOptions(); }
  template <typename T>
  T* control(const std::string& name) {
    return testsupport::control<T>(dialog, name);
  }
  // Works through the dialog's own button, so validation and the update run as they do for a user.
  // The outcome is read afterwards with accepted(), which stays false when the save was refused.
  void save() { testsupport::click(dialog, "Button_Save"); }
  bool accepted() const { return dialog.result() == QDialog::Accepted; }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  TForm_ServerOptions dialog;
};

// Decides how the first test enters a value and which text it then expects in the column.
enum class Kind { Text, Number, Memo, Check, Lookup };
// One line of the table below: the control's object name, the options column it is bound to and
// how to fill it. A control that is added to the dialog is covered by adding its line there.
struct BoundCase {
  const char* name;
  const char* column;
  Kind kind;
};

// Every bound control and its column.
const BoundCase boundCases[] = {
    {"DBEdit_InvoiceCompanyName", "InvoiceCompanyName", Kind::Text},
    {"DBMemo_InvoiceCompanyAddress", "InvoiceAddress", Kind::Memo},
    {"DBEdit_InvoicePostCode", "InvoicePostCode", Kind::Text},
    {"DBEdit_InvoicePhone", "InvoicePhone", Kind::Text},
    {"DBEdit_InvoiceFax", "InvoiceFax", Kind::Text},
    {"DBEdit_InvoiceEmail", "InvoiceEmail", Kind::Text},
    {"DBEdit_InvoiceWeb", "InvoiceWeb", Kind::Text},
    {"DBLookupComboBox_DefaultItemTypeId", "DefaultItemTypeId", Kind::Lookup},
    {"DBLookupComboBox_DefaultItemStatusId", "DefaultItemStatusId", Kind::Lookup},
    {"DBLookupComboBox_DefaultSoldItemStatusId", "DefaultSoldItemStatusId", Kind::Lookup},
    {"DBLookupComboBox_DefaultContactTypeId", "DefaultContactTypeId", Kind::Lookup},
    {"DBLookupComboBox_DefaultContactStatusId", "DefaultContactStatusId", Kind::Lookup},
    {"DBLookupComboBox_DefaultGDPRStatus", "DefaultContactGDPRStatusId", Kind::Lookup},
    {"DBLookupComboBox_DefaultHearSource", "DefaultHearSourceId", Kind::Lookup},
    {"DBLookupComboBox_DefaultInvoiceStatus", "DefaultInvoiceStatusId", Kind::Lookup},
    {"DBCheckBox_UseDualPricing", "UseDualPricing", Kind::Check},
    {"DBEdit_LowestItemNumber", "LowestItemNumber", Kind::Number},
    {"DBEdit_LowestBatchNumber", "LowestBatchNumber", Kind::Number},
    {"DBEdit_MaxItemNameLength", "MaxItemNameLength", Kind::Number},
    {"DBEdit_ElectricalRetestDays", "DaysToElectricalRetest", Kind::Number},
    {"DBCheckBox_AllowTransactionOverPayments", "AllowTransactionOverPayments", Kind::Check},
    {"DBCheckBox_AllowTransactionUnderPayments", "AllowTransactionUnderPayments", Kind::Check},
    {"DBCheckBox_AllowTransactionOverRefunding", "AllowTransactionOverRefunding", Kind::Check},
    {"DBCheckBox_AllowTransactionUnderRefunding", "AllowTransactionUnderRefunding", Kind::Check},
    {"DBCheckBox_RequirePaymentForInvoicedTransactionsWithNoAddress",
     "RequirePaymentForInvoicedTransactionsWithNoAddress", Kind::Check},
    {"DBCheckBox_RequireDescriptionForTransactionsWithNoInvoices", "RequireDescriptionForTransactionsWithNoInvoices",
     Kind::Check},
    {"DBCheckBox_AutomaticPaymentMethod", "AutomaticPaymentMethod", Kind::Check},
    {"DBCheckBox12", "PreferCustomerAddressForTransactions", Kind::Check},
    {"DBCheckBox_DailySummaryShowPaymentMethods", "DailySummaryShowPaymentMethods", Kind::Check},
    {"DBCheckBox_DailySummaryShowUnusedPaymentMethods", "DailySummaryShowUnusedPaymentMethods", Kind::Check},
    {"DBCheckBox_DailySummaryShowInvoicesBreakdown", "DailySummaryShowInvoicesBreakdown", Kind::Check},
    {"DBCheckBox_ShowLogoutAfterSale", "ShowLogoutAfterSale", Kind::Check},
    {"DBCheckBox_AutomaticLogoutAfterSale", "AutomaticLogoutAfterSale", Kind::Check},
    {"DBCheckBox_SellSoldItems", "SellSoldItems", Kind::Check},
    {"DBCheckBox4", "ReceiptsPrintBarcodes", Kind::Check},
    {"DBCheckBox_ShowFullPricesOnReceipts", "ShowFullPricesOnReceipts", Kind::Check},
    {"DBEdit_LowestInvoiceNumber", "LowestInvoiceNumber", Kind::Number},
    {"DBEdit_InvoiceDeptName", "InvoiceDeptName", Kind::Text},
    {"DBLookupComboBox_DefaultPaymentMethodId", "DefaultPaymentMethodId", Kind::Lookup},
    {"DBLookupComboBox_RefundedItemStatusId", "RefundedItemStatusId", Kind::Lookup},
    {"DBEdit_RefundedInvoiceLineText", "RefundedInvoiceLineText", Kind::Text},
    {"DBCheckBox_RefundButtonsEnabled", "RefundButtonsEnabled", Kind::Check},
    {"DBCheckBox6", "ShowPaymentsOnInvoices", Kind::Check},
    {"DBCheckBox_ShowPATNumberOnInvoices", "ShowPATNumberOnInvoices", Kind::Check},
    {"DBCheckBox3", "InvoicesPrintBarcodes", Kind::Check},
    {"DBCheckBox8", "ShowDualPriceDiscountButtons", Kind::Check},
    {"DBCheckBox11", "showCustomerAddressInInvoicesList", Kind::Check},
    {"DBCheckBox_RequireReasonForDiscounts", "RequireReasonForDiscounts", Kind::Check},
    {"DBCheckBox_showDiscountOnInvoices", "showDiscountOnInvoices", Kind::Check},
    {"DBCheckBox5", "showInvoiceSupportedField", Kind::Check},
    {"DBCheckBox7", "invoicesListUnusedPaymentMethods", Kind::Check},
    {"DBMemo_InvoiceFooter", "InvoiceFooter", Kind::Memo},
    {"DBCheckBox_UseLegacyVATCalculation", "UseLegacyVATCalculation", Kind::Check},
    {"DBLookupComboBox_DefaultCollectionVanId", "DefaultCollectionVanId", Kind::Lookup},
    {"DBLookupComboBox_DefaultCollectionDropSlotId", "DefaultCollectionDropSlotId", Kind::Lookup},
    {"DBLookupComboBox_DefaultDeliveryVanId", "DefaultDeliveryVanId", Kind::Lookup},
    {"DBLookupComboBox_DefaultDeliveryDropSlotId", "DefaultDeliveryDropSlotId", Kind::Lookup},
    {"DBEdit_DefaultDeliveryGap", "DefaultDeliveryGap", Kind::Number},
    {"DBCheckBox1", "UsePostCodeMatching", Kind::Check},
    {"DBCheckBox9", "DropSheetsPrintBarcodes", Kind::Check},
    {"DBCheckBox_ShowDropRevenue", "ShowDropRevenue", Kind::Check},
    {"DBCheckBox_PrintInvoiceNumbersOnDropSheets", "PrintInvoiceNumbersOnDropSheets", Kind::Check},
    {"DBCheckBox_PrintItemWeightsOnDropSheets", "PrintItemWeightsOnDropSheets", Kind::Check},
    {"DBCheckBox10", "PrintModelSerialNumbersOnDropSheets", Kind::Check},
    {"DBEdit_ScrapText", "ScrapText", Kind::Text},
    {"DBEdit_ViewText", "ViewText", Kind::Text},
    {"DBCheckBox_UseCustomDropColours", "UseCustomDropColours", Kind::Check},
    {"DBMemo_DropSheetFooter", "DropSheetFooter", Kind::Memo},
    {"DBMemo_PrintedDropSummaryText", "PrintedDropSummaryText", Kind::Memo},
    {"DBEdit_MembersMonths", "MembersMonths", Kind::Number},
    {"DBEdit_MapURL", "MapURL", Kind::Text},
    {"DBEdit_MapDirectionsURL", "MapDirectionsURL", Kind::Text},
    {"DBEdit_AppBankAppID", "AppBankAppID", Kind::Text},
    {"DBEdit_AppBankDefaultPath", "AppBankDefaultPath", Kind::Text},
    {"DBCheckBox_ClientLogging", "LogClientActivity", Kind::Check},
};

// Changes the controls one after another, saves once and then compares the columns. Saving
// together shows crossed bindings: if two controls wrote to each other's columns, the differing
// values would give them away.
TEST_F(ServerOptions, EveryBoundControlReachesItsColumn) {
  open();
  EXPECT_EQ(dialog.windowTitle(), "Organisation Options");
  EXPECT_EQ(dialog.PageControl1->count(), 11);
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
  // Holds the expected text by column and is filled as the controls are changed. Nothing is
  // compared until the single save has run.
  std::map<std::string, std::string> expected;
  int n = 0;
  for (const BoundCase& c : boundCases) {
    SCOPED_TRACE(c.name);
    // Gives text, number and memo controls a value of their own. LowestItemNumber is the 17th
    // entry, so it is given 1017, and LowestBatchNumber after it gets 1018.
    ++n;
    switch (c.kind) {
      case Kind::Text: {
        // The apostrophe, the double quotes and the percent sign must come back unchanged, which
        // shows that the text is not mixed into the SQL statement.
        const std::string value = "It's \"" + std::to_string(n) + "\" 100%";
        testsupport::typeText(dialog, c.name, value);
        expected[c.column] = value;
        break;
      }
      case Kind::Number:
        testsupport::typeText(dialog, c.name, std::to_string(1000 + n));
        expected[c.column] = std::to_string(1000 + n);
        break;
      case Kind::Memo: {
        auto* memo = control<QPlainTextEdit>(c.name);
        ASSERT_NE(memo, nullptr);
        // Two lines, so the test also shows that a line break survives the save as a single "\n".
        memo->setPlainText(QString("Line %1\nsecond line").arg(n));
        expected[c.column] = "Line " + std::to_string(n) + "\nsecond line";
        break;
      }
      case Kind::Check: {
        auto* box = control<QCheckBox>(c.name);
        ASSERT_NE(box, nullptr);
        // Must be read before the click: this checks loading, and the click then reverses the
        // state so that saving has something to change.
        EXPECT_EQ(box->isChecked(), stored(c.column) == "1") << "shows the stored value";
        box->click();
        expected[c.column] = box->isChecked() ? "1" : "0";
        break;
      }
      case Kind::Lookup: {
        auto* combo = control<QComboBox>(c.name);
        ASSERT_NE(combo, nullptr);
        ASSERT_GT(combo->count(), 0);
        // Checks loading before anything is chosen. It also requires the lookup list to contain
        // the stored key, as a key without a line could not be the current one.
        EXPECT_EQ(combo->currentData().toString().toStdString(), stored(c.column)) << "shows the stored key";
        const int last = combo->count() - 1;
        combo->setCurrentIndex(last);
        // Qt emits activated when a user picks a line, not when setCurrentIndex is called. The
        // signal is sent by hand so that code listening for a user's choice sees this one too.
        emit combo->activated(last);
        expected[c.column] = combo->itemData(last).toString().toStdString();
        break;
      }
    }
  }
  save();
  // last() is asked for only when a box was recorded, so building the failure message does not
  // itself read from an empty recorder.
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_TRUE(accepted());
  for (const auto& [column, value] : expected) EXPECT_EQ(stored(column), value) << column;
}

TEST_F(ServerOptions, TheLookupListsOpenTheirLineCounts) {
  open();
  // The argument is added to the end of the statement, so a caller can pass a where clause along
  // with the table name, as the payment method and drop slot checks do.
  const auto rows = [](const char* table) {
    return static_cast<int>(DataModule_SQLServer->selectInteger(std::string("select count(*) from ") + table).value());
  };
  // Item types open with a fixed 20 lines, while item statuses and vans open with as many lines as
  // their tables have rows.
  EXPECT_EQ(control<QComboBox>("DBLookupComboBox_DefaultItemTypeId")->maxVisibleItems(), 20);
  EXPECT_EQ(control<QComboBox>("DBLookupComboBox_DefaultItemStatusId")->maxVisibleItems(), rows("ItemStatus"));
  EXPECT_EQ(control<QComboBox>("DBLookupComboBox_DefaultCollectionVanId")->maxVisibleItems(), rows("vans"));
  // count() is the number of lines offered, not the number visible at once. System payment methods
  // must be left out, and likewise disabled drop slots below.
  EXPECT_EQ(control<QComboBox>("DBLookupComboBox_DefaultPaymentMethodId")->count(),
            rows("PaymentMethods where system=0"));
  EXPECT_EQ(control<QComboBox>("DBLookupComboBox_DefaultDeliveryDropSlotId")->count(),
            rows("DropSlots where disabled=0"));
}

// Each case must bring exactly one message, even when several numbers are missing.
TEST_F(ServerOptions, ValidationShowsTheFirstEmptyNumberOnly) {
  // The last case empties two fields. The item number's message is expected although the name
  // length comes first in the list, so the result follows the dialog's order of checks and not the
  // order in which the fields were emptied.
  const struct {
    std::vector<const char*> emptied;
    const char* message;
  } cases[] = {
      {{"DBEdit_LowestItemNumber"}, "Please enter a lowest item number in the Items tab"},
      {{"DBEdit_LowestInvoiceNumber"}, "Please enter a lowest invoice number in the Invoices tab"},
      {{"DBEdit_DefaultDeliveryGap"}, "Please enter a default delivery gap in the Drops tab"},
      {{"DBEdit_MembersMonths"}, "Please enter a default membership duration (months) in the Members tab"},
      {{"DBEdit_MaxItemNameLength"}, "Please enter a max item name length in the Items tab"},
      {{"DBEdit_MaxItemNameLength", "DBEdit_LowestItemNumber"}, "Please enter a lowest item number in the Items tab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // A fresh dialog for each case, so a field emptied in the previous case is filled again from
    // the database and cannot cause the message.
    TForm_ServerOptions d;
    d.loadOptions();
    for (const char* name : c.emptied) testsupport::typeText(d, name, "");
    boxes.clear();
    testsupport::click(d, "Button_Save");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, c.message);
    EXPECT_EQ(boxes.last().caption, "");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // The dialog keeps the same text that it showed, so callers can read the reason without the
    // message box.
    EXPECT_EQ(d.getLastError(), c.message);
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  // After the refused saves the column must still hold a value; an empty one would mean that a
  // refused save had written something.
  EXPECT_NE(stored("LowestItemNumber"), "");
}

TEST_F(ServerOptions, CodeDrivenColumns) {
  // Starting values that make the checks below meaningful: a case number without a line in its
  // list, one with a line, the custom colours off, and a real location for collected items that
  // can then be replaced.
  DataModule_SQLServer->RunExecQuery("update options set ContactNamesCase=0, AddressesCase=2, UseCustomDropColours=0, "
                                     "DefaultItemLocation_Collected=1");
  const std::string collectionBack = stored("DropCollectionBackColour");
  open();
  EXPECT_EQ(dialog.ComboBox_ContactNamesCase->currentIndex(), -1);
  EXPECT_EQ(dialog.ComboBox_AddressesCase->currentIndex(), 1);
  EXPECT_EQ(dialog.ComboBox_PostCodesCase->itemText(2), "Automatically UPPER CASE");
  // isHidden reads the widget's own state. isVisible would also need the dialog itself to be on
  // screen, which this test does not ask for, and would be false whatever the check box says.
  EXPECT_TRUE(dialog.Panel_CustomDropColours->isHidden());
  EXPECT_TRUE(dialog.JvColorComboBox_DropCollectionBack->isHidden());
  // "(use current location)" for collected items, max item name length 0, a case changed, a
  // text colour chosen with the panel hidden.
  QComboBox* collected = dialog.Frame_LocationPicker_CollectedItems->ComboBox_Location;
  ASSERT_EQ(collected->itemText(0), "(use current location)");
  collected->setCurrentIndex(0);
  // Zero is a valid length: validation refuses an empty field, not the number 0.
  testsupport::typeText(dialog, "DBEdit_MaxItemNameLength", "0");
  dialog.ComboBox_PostCodesCase->setCurrentIndex(0);
  // 0x0000FF is stored as 255. The low byte is the red part, which is why the preview further down
  // has to turn out as Qt::red.
  dialog.JvColorComboBox_DropDeliveryText->setColour(0x0000FF);
  save();
  EXPECT_TRUE(accepted()) << (boxes.empty() ? "" : boxes.last().text);
  EXPECT_EQ(stored("DefaultItemLocation_Collected"), "-1");
  EXPECT_EQ(stored("MaxItemNameLength"), "0");
  EXPECT_EQ(stored("ContactNamesCase"), "0") << "a value outside the list is kept";
  EXPECT_EQ(stored("AddressesCase"), "2");
  EXPECT_EQ(stored("PostCodesCase"), "1");
  EXPECT_EQ(stored("DropDeliveryTextColour"), std::to_string(0x0000FF));
  EXPECT_EQ(stored("DropCollectionBackColour"), collectionBack) << "the hidden background is written back unchanged";

  // Ticking the box shows the panel; the previews take the rows' colours.
  TForm_ServerOptions again;
  again.loadOptions();
  // The stored setting is 0, so this click ticks the box, and the panel must react at once without
  // a save.
  testsupport::control<QCheckBox>(again, "DBCheckBox_UseCustomDropColours")->click();
  EXPECT_FALSE(again.Panel_CustomDropColours->isHidden());
  EXPECT_EQ(again.Edit_DeliveryPreview->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(again.Edit_DeliveryPreview->text(), "Delivery Entry Preview");
}

TEST_F(ServerOptions, DefaultTextsAndCancel) {
  // Kept from before the dialog opens, to show at the end that Cancel wrote nothing although the
  // button had replaced the text.
  const std::string map = stored("MapURL");
  open();
  testsupport::click(dialog, "Button_SetDefaultMapURL");
  EXPECT_EQ(control<QLineEdit>("DBEdit_MapURL")->text().toStdString(), TForm_ServerOptions::defaultMapURL);
  // rfind with position 0 can match only at the start of the string, so this tests that the
  // address begins with https.
  EXPECT_EQ(std::string(TForm_ServerOptions::defaultMapURL).rfind("https://", 0), 0u);
  EXPECT_NE(std::string(TForm_ServerOptions::defaultMapURL)
                .find("/maps?f=q&hl=en&geocode=&time=&date=&ttype=&q=<POST_CODE>&ie=UTF8&z=16&iwloc=addr&om=1"),
            std::string::npos);
  testsupport::click(dialog, "Button_SetDefaultMapDirectionsURL");
  EXPECT_NE(control<QLineEdit>("DBEdit_MapDirectionsURL")
                ->text()
                .toStdString()
                .find("/maps?f=d&source=s_d&saddr=<SOURCE_POST_CODE>&daddr=<DEST_POST_CODE>&hl=en"),
            std::string::npos);
  testsupport::click(dialog, "Button_SetDefaultRefundedInvoiceLineText");
  // The bracketed part is a placeholder and must reach the edit as it stands, not already filled
  // in.
  EXPECT_EQ(control<QLineEdit>("DBEdit_RefundedInvoiceLineText")->text(), "Refund for [original_line_text]");
  testsupport::click(dialog, "Button_Cancel");
  EXPECT_EQ(stored("MapURL"), map);
}

TEST_F(ServerOptions, OnlyChangedColumnsAreWritten) {
  open();
  // Another workstation writes two columns while the dialog is open: one the dialog shows and
  // leaves alone, and one it does not show.
  DataModule_SQLServer->RunExecQuery("update options set InvoicePhone='01632 000000', GiftAidLetterText='Meanwhile'");
  testsupport::typeText(dialog, "DBEdit_InvoiceCompanyName", "Changed here");
  save();
  EXPECT_TRUE(accepted());
  EXPECT_EQ(stored("InvoiceCompanyName"), "Changed here");
  EXPECT_EQ(stored("InvoicePhone"), "01632 000000");
  // This column is not among the bound controls, so its value shows that the update names just the
  // changed columns and does not rewrite the whole row.
  EXPECT_EQ(stored("GiftAidLetterText"), "Meanwhile");
}

TEST_F(ServerOptions, RefusedValuesAreReportedWithTheDialogOpen) {
  open();
  const std::string lowest = stored("LowestItemNumber");
  // The field is not empty, so none of the "Please enter" messages fits. The value has to be
  // refused for not being a number, and the message must quote it.
  testsupport::typeText(dialog, "DBEdit_LowestItemNumber", "12a");
  save();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find("12a"), std::string::npos) << boxes.last().text;
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // The typed text stays in the field, so the user can correct it and save again from the same
  // dialog.
  EXPECT_EQ(control<QLineEdit>("DBEdit_LowestItemNumber")->text(), "12a");
  EXPECT_EQ(stored("LowestItemNumber"), lowest);

  // A post the database refuses.
  db.refuseStatements("options", "UPDATE");
  // 500 is a valid number, so this time the dialog's own checks pass and the refusal can come only
  // from the database.
  testsupport::typeText(dialog, "DBEdit_LowestItemNumber", "500");
  boxes.clear();
  save();
  ASSERT_EQ(boxes.count(), 1u);
  // The database's own wording has to reach the user, not just a general failure text.
  EXPECT_NE(boxes.last().text.find("refused by the test"), std::string::npos) << boxes.last().text;
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(control<QLineEdit>("DBEdit_LowestItemNumber")->text(), "500");
  // Neither the invalid number nor the refused update may have changed the column, so it still
  // holds the value read at the start.
  EXPECT_EQ(stored("LowestItemNumber"), lowest);
}

TEST_F(ServerOptions, ThePivotDatesAndTheCacheFolder) {
  // This row is inserted after the one already there but has the earlier date, so it must come
  // first in the list. That shows the lines are sorted by start date and not by the order of
  // insertion.
  DataModule_SQLServer->RunExecQuery("insert into VatRoundingPivotDates (StartDate, RoundUp) values ('2011-01-04', 0)");
  open();
  QTreeWidget* list = dialog.ListView_VatRoundingPivotDates;
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->headerItem()->text(0), "Start Date");
  EXPECT_EQ(list->headerItem()->text(1), "Rounding");
  // 2011-01-04 is shown as 04/01/2011, day first. Because day and month differ, a swapped format
  // would be noticed.
  EXPECT_EQ(list->topLevelItem(0)->text(0), "04/01/2011");
  EXPECT_EQ(list->topLevelItem(0)->text(1), "Round Down");
  EXPECT_EQ(list->topLevelItem(1)->text(0), "01/04/2020");
  EXPECT_EQ(list->topLevelItem(1)->text(1), "Round Up");
  EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 1);
  EXPECT_TRUE(dialog.Button_AddVatRoundingPivotDate->isEnabled());
  EXPECT_TRUE(dialog.Button_EditVatRoundingPivotDate->isEnabled());

  // Set up before the link is activated, so the file link is recorded here and can be compared.
  testsupport::LinkRecorder catcher({"file"});
  // The label's signal is sent by hand in place of a user's click on its link.
  emit dialog.Label_BrowseServerDataFolder->linkActivated("browse");
  ASSERT_EQ(catcher.links.size(), 1u);
  // Both sides are turned into a URL and back into a local path, so differences in encoding or
  // separators do not matter and just the folder itself is compared.
  EXPECT_EQ(QUrl::fromEncoded(QByteArray::fromStdString(catcher.links[0])).toLocalFile().toStdString(), QUrl::fromLocalFile(QString::fromStdString(getLocalCacheFolder())).toLocalFile().toStdString());
}

// Follows a value the whole way: typed in the dialog, saved to the options row, read by
// loadServerOptions and found in the global remoteOptions that the rest of the program uses.
TEST_F(ServerOptions, SavedOptionsReachTheNextLoad) {
  open();
  testsupport::typeText(dialog, "DBEdit_LowestItemNumber", "424242");
  auto* payment = control<QComboBox>("DBLookupComboBox_DefaultPaymentMethodId");
  const int last = payment->count() - 1;
  payment->setCurrentIndex(last);
  emit payment->activated(last);
  // The key behind the chosen line, read before saving, is what remoteOptions must hold later; the
  // line's index would be a different number.
  const int method = payment->itemData(last).toInt();
  save();
  // Loading makes sense only after a successful save. Otherwise the checks below would fail on the
  // old values and hide the real cause.
  ASSERT_TRUE(accepted());
  ASSERT_TRUE(loadServerOptions());
  EXPECT_EQ(remoteOptions.LowestItemNumber, 424242);
  EXPECT_EQ(remoteOptions.DefaultPaymentMethodId, method);
}

}  // namespace
