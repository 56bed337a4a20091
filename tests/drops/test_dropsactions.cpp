// The drops diary's drop actions: deleting drops (all or none), the list's keys and double
// click, the contact commands, the geocoding export and the drop-sheet clean-up's button.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "contacts/contactedit.h"
#include "core/localoptions.h"
#include "drops/dropslistfixture.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "printing/dropreceipt.h"
#include "support/linkrecorder.h"
#include "support/modaldriver.h"
#include "support/workstation.h"
#include "ui/recordlist.h"

namespace {

using dropsTest::count;
using dropsTest::DropsListTest;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;
using testsupport::ModalDriver;

// Each test works on its own day, 60 to 66 days from today, and passes the same offset to addDrop
// and setUpOn so that the frame lists the drops it planted.
class DropActionsTest : public DropsListTest {
 protected:
  void TearDown() override {
    // The option is a global that outlives the test. Resetting it here also covers a test that
    // stopped early at a failed ASSERT.
    localOptions.enableDevFeatures = false;
    DropsListTest::TearDown();
  }
  void selectAll() {
    for (int r = 0; r < frame->RzListView_Drops->rowCount(); ++r) frame->RzListView_Drops->setRowSelected(r, true);
  }
  // Three drops on the day: item 2 collected on the first and on a drop ten days later, item 3
  // collected on the second, item 4 delivered on the third; an option on the first and a
  // history event on the third.
  struct Three {
    int a, b, c;
  };
  // The days argument is an offset from today. The returned ids are in planting order, which the
  // tests also expect to be the list's order. The extra drop ten days later is not returned,
  // because it exists just to give item 2 a second collection.
  Three plantThreeDrops(const std::string& postCode, int days) {
    const int address = addAddress(postCode);
    const int a = addDrop(address, days), b = addDrop(address, days), c = addDrop(address, days);
    link(a, 2, false);
    link(addDrop(address, days + 10), 2, false);
    link(b, 3, false);
    link(c, 4, true);
    exec("insert into DropOptionsLinks (fkDropId, fkDropOptionId) values (" + std::to_string(a) + ", 1)");
    exec("insert into Log_DropHistory (fkDropId, EventType, EventData, EditedDate) values (" + std::to_string(c) +
         ", 'Created', '', '2025-01-01')");
    return {a, b, c};
  }
  // Reads the date as SQL text, so a test can compare it with a plain literal.
  static std::string collected(int itemId) {
    DataSet ds;
    EXPECT_TRUE(
        DataModule_SQLServer->selectRow(ds, "select DateCollected from items where ItemId=?", {db::Value(itemId)}));
    return dateToSqlText(ds.field(0).asDateTime());
  }
};

TEST_F(DropActionsTest, DeletingDropsTakesAllOrNoneAndKeepsTheItems) {
  const auto [a, b, c] = plantThreeDrops("KB9 4AA", 60);
  // Gives both items a known date. Deleting a drop recomputes the collection date of its items, so
  // a date that is still 2025-01-01 afterwards shows that this work was undone too.
  for (int item : {2, 3}) exec("update items set DateCollected='2025-01-01' where ItemId=" + std::to_string(item));
  setUpOn(60);
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b, c}));

  // Refused at the third drop: nothing is deleted.
  db->refuseStatementsWhen("drops", "DELETE", "OLD.\"DropId\" = " + std::to_string(c));
  selectAll();
  boxes->answerNext(MsgYes);
  frame->ToolButton_DeleteSelectedDrops->trigger();
  // The first box is the question, the second reports the refusal.
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[0].caption, "Confirm Multiple Delete");
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  EXPECT_EQ(count("drops", "DropId in (" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ")"), 3);
  EXPECT_EQ(count("ItemDropLinks", "fkDropId=" + std::to_string(a)), 1);
  EXPECT_EQ(count("DropOptionsLinks", "fkDropId=" + std::to_string(a)), 1);
  // Item 3 belongs to the second drop, which was handled before the refused one.
  EXPECT_EQ(collected(3), "2025-01-01");
}

TEST_F(DropActionsTest, DeletingThreeDropsAsksOnce) {
  const auto [a, b, c] = plantThreeDrops("KB9 4AB", 61);
  setUpOn(61);
  selectAll();
  // Answering No must leave the rows and their selection alone: the second trigger below works
  // without another selectAll.
  boxes->answerNext(MsgNo);
  frame->ToolButton_DeleteSelectedDrops->trigger();
  EXPECT_EQ(listedDrops().size(), 3u);
  boxes->answerNext(MsgYes);
  frame->ToolButton_DeleteSelectedDrops->trigger();
  // One question for each of the two presses, however many drops are selected, and no error box.
  EXPECT_EQ(boxes->count(), 2u);
  EXPECT_TRUE(listedDrops().empty());
  const std::string ids = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c);
  EXPECT_EQ(count("drops", "DropId in (" + ids + ")"), 0);
  EXPECT_EQ(count("ItemDropLinks", "fkDropId in (" + ids + ")"), 0);
  EXPECT_EQ(count("DropOptionsLinks", "fkDropId in (" + ids + ")"), 0);
  EXPECT_EQ(count("Log_DropHistory", "fkDropId in (" + ids + ")"), 0);
  // The links go with the drops, but the items stay.
  EXPECT_EQ(count("items", "ItemId in (2,3,4)"), 3);
  // Item 2 was also collected on the drop planted ten days later, so its date falls back to that
  // one: 61 + 10 = 71 days from today.
  EXPECT_EQ(collected(2), dateToSqlText(DateTime::now().date().addDays(71)));
  // Item 3 has no other collecting drop, so its date returns to 1980-01-01.
  EXPECT_EQ(collected(3), "1980-01-01");
  // Item 4 goes out on the demo drop 104 as well.
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=4"), 104);
}

TEST_F(DropActionsTest, EnterOpensTheDropAndADoubleClickTheItem) {
  const int address = addAddress("KB9 4AC");
  const int drop = addDrop(address, 62);
  link(drop, 2, false);
  setUpOn(62);
  frame->TabSet_DisplayMode->setCurrentIndex(TFrame_DropsList::kShowItems);
  frame->RzListView_Drops->setCurrentRow(0);
  // While items are shown, deleting drops is disabled even with a current row.
  EXPECT_FALSE(frame->ToolButton_DeleteSelectedDrops->isEnabled());
  ModalDriver modal;
  // The answer must be queued before the key press, because a modal dialog blocks until it is
  // closed. A pending count of 0 afterwards proves that the expected dialog did open.
  modal.expect("TForm_EditDrop", [](QDialog& d) { click(d, "Button_Cancel"); });
  boxes->defaultAnswer = MsgYes;
  QTest::keyClick(frame->RzListView_Drops, Qt::Key_Return);
  EXPECT_EQ(modal.pending(), 0u);
  modal.expect("TForm_EditItem", [](QDialog& d) { d.reject(); });
  frame->RzListView_DropsDblClick();
  EXPECT_EQ(modal.pending(), 0u);

  // The job picker's list is for looking only.
  TFrame_DropsList picker;
  picker.setup(true, DateTime::now().date().addDays(62), 1, 1);
  picker.RzListView_Drops->setCurrentRow(0);
  // Clears earlier boxes, so the count below belongs to this double click.
  boxes->clear();
  picker.RzListView_DropsDblClick();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Edit");
}

TEST_F(DropActionsTest, ContactCommandsOpenTheEditorOnTheirTab) {
  const int address = addAddress("KB9 4AD");
  addDrop(address, 63);
  setUpOn(63);
  frame->RzListView_Drops->setCurrentRow(0);
  // Pairs each command with the object name of the tab that the contact editor must show first.
  for (auto [action, tab] : std::vector<std::pair<QAction*, const char*>>{
           {frame->ViewInvoices1, "TabSheet_Invoices"}, {frame->ViewallContactsDrops1, "TabSheet_Drops"}}) {
    ModalDriver modal;
    modal.expect("TForm_ContactEdit", [tab](QDialog& d) {
      // The cast relies on expect having matched the dialog by the name TForm_ContactEdit.
      auto& editor = static_cast<TForm_ContactEdit&>(d);
      EXPECT_EQ(editor.PageControl1->currentWidget()->objectName().toStdString(), tab);
      d.reject();
    });
    action->trigger();
    EXPECT_EQ(modal.pending(), 0u);
  }
}

TEST_F(DropActionsTest, CtrlMExportsOnlyWithDeveloperFeatures) {
  const int address = addAddress("KB9 4AE");
  // A drop without a postcode is left out of the export, so the expected text has one data row for
  // two drops.
  const int noPostCode = addAddress("");
  addDrop(address, 64);
  addDrop(noPostCode, 64);
  setUpOn(64);
  testsupport::LinkRecorder links;
  // A marker text: if it is still there after the key press, nothing was exported.
  QApplication::clipboard()->setText("before");
  QTest::keyClick(frame->RzListView_Drops, Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(fromQ(QApplication::clipboard()->text()), "before");

  localOptions.enableDevFeatures = true;
  QTest::keyClick(frame->RzListView_Drops, Qt::Key_M, Qt::ControlModifier);
  // The English locale is named explicitly, so the expected day text does not depend on the
  // machine's language.
  const std::string day = fromQ(QLocale(QLocale::English).toString(QDate::currentDate().addDays(64), "ddd d MMM yyyy"));
  EXPECT_EQ(fromQ(QApplication::clipboard()->text()),
            "Zipcode\tGroup\tRegion\nKB9 4AE\t" + day + " Blue van\tUnited Kingdom\n");
  // The text is copied even with no geocoding address set, but then no link is opened.
  EXPECT_TRUE(links.links.empty());
  testsupport::setInstallationSetting("batchGeocodingAddress", "https://geocode.example.org/batch");
  frame->exportDropsMap();
  EXPECT_EQ(links.links, std::vector<std::string>{"https://geocode.example.org/batch"});
  // Puts the setting back to empty, so that it does not carry over to later code.
  testsupport::setInstallationSetting("batchGeocodingAddress", "");
}

TEST_F(DropActionsTest, TheDropSheetCleanUpNeedsTheRightAtThePress) {
  setUpOn(65);
  ASSERT_TRUE(frame->ToolButton_MassDeleteDropSheets->isVisible());
  {
    ModalDriver modal;
    modal.expect("Form_DeleteScannedDropSheetAttachments", [](QDialog& d) { d.reject(); });
    frame->ToolButton_MassDeleteDropSheets->trigger();
    EXPECT_EQ(modal.pending(), 0u);
  }
  // The right is withdrawn after the frame was set up with the button visible, so the refusal has
  // to come from a check made at the press.
  currentOperator.setRight(OperatorRight::AllowMassDeleteDropSheets, false);
  frame->ToolButton_MassDeleteDropSheets->trigger();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Denied");
}

TEST_F(DropActionsTest, NewDropAsksForTheAddressFirstAndPrintingSaysWhyItCannot) {
  setUpOn(66);
  {
    ModalDriver modal;
    modal.expect("Form_AddressPicker", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    frame->ToolButton_NewDrop->trigger();
    // Cancelling the picker ends the command: no drop editor is shown after it.
    EXPECT_EQ(modal.shown(), std::vector<std::string>{"Form_AddressPicker"});
  }
  const int address = addAddress("KB9 4AF");
  addDrop(address, 66);
  // The drop was added after setUpOn had filled the list, so the list must be read again before a
  // row can be chosen.
  frame->refreshList(true);
  frame->RzListView_Drops->setCurrentRow(0);
  PrintClass print;
  // Whether a receipt can be printed may differ between machines, so the test first tries it
  // directly and then expects the button to end the same way: silently, or with the same error
  // text.
  const bool printed = print.printDropReceipt(frame->getSelectedDropId());
  boxes->clear();
  frame->ToolButton_PrintDropSummary->trigger();
  if (printed) {
    EXPECT_TRUE(boxes->empty());
  } else {
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, "Cannot Print");
    EXPECT_EQ(boxes->last().text, print.getLastError());
  }
}

}  // namespace
