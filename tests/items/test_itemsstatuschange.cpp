// The bulk change of item properties on the demo database. Items used: 1000 (id 2, status 1
// "In stock", sequence 10), 1001 (id 3, status 6 "On view", 10), 1005 (id 7, status 5
// "Reserved", 20); status 4 "Awaiting electrical test" has sequence 5. The default item type
// is 2 "Sofa" (40 kg, 60.00 and 45.00).
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include "items/itemsstatuschange.h"
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/pickers.h"
#include "ui/scanitems.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

// Fills a TForm_ItemsStatusChange with items, sets its boxes and edits as an operator would, calls
// the OK slot directly and then compares the item rows, the status history, the activity log and
// the label flags with what they were. The dialog is never shown, so its widgets are driven
// through their members. Tests that change the defaults of an item type or the login call reset()
// afterwards, so that the dialog starts again from the new state. Dialogs opened on the way are
// answered by a ModalDriver set up beforehand.
class ItemsStatusChangeTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    dialog = std::make_unique<TForm_ItemsStatusChange>();
    dialog->reset();
  }
  void TearDown() override {
    // The dialog goes before the base class tears down what it was working on. The sequencing
    // option is global and would otherwise carry over into the next test.
    dialog.reset();
    remoteOptions.EnforceStatusSequencing = false;
    ItemsTest::TearDown();
  }
  void list(std::initializer_list<int> ids) {
    for (int id : ids) dialog->addItem(id);
  }
  // Ticks the status change, then steps through the combo box until the picker reports the wanted
  // id, because the position of a status in the list is not its id. FAIL leaves only this helper,
  // so the calling test runs on with the last status selected.
  void pickStatus(int statusId) {
    dialog->CheckBox_ChangeStatus->setChecked(true);
    QComboBox* box = dialog->Frame_StatusPicker1->ComboBox_Status;
    for (int i = 0; i < box->count(); ++i) {
      box->setCurrentIndex(i);
      if (dialog->Frame_StatusPicker1->getSelectedStatusId() == statusId) return;
    }
    FAIL() << "status " << statusId << " not listed";
  }
  // Reads one column of an item as text; an id without a row gives an empty string.
  std::string text(const std::string& column, int itemId) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select " + column + " from items where ItemId=" + std::to_string(itemId)));
    return ds.eof() ? std::string() : ds.field(0).asString();
  }
  std::unique_ptr<TForm_ItemsStatusChange> dialog;
};

TEST_F(ItemsStatusChangeTest, OkRefusesBadInputBeforeWritingAnything) {
  // Each case names the caption of the expected error box, whether an item is listed, and through
  // member pointers the box to tick and the edit to fill. A null box means that nothing is ticked,
  // a null edit that no text is typed.
  const struct {
    const char* caption;
    bool listed;
    QCheckBox* TForm_ItemsStatusChange::*box;
    QLineEdit* TForm_ItemsStatusChange::*edit;
    const char* typed;
  } cases[] = {
      {"No Operations Selected", true, nullptr, nullptr, ""},
      {"No Items", false, &TForm_ItemsStatusChange::CheckBox_ChangeName, nullptr, ""},
      {"No Item Name", true, &TForm_ItemsStatusChange::CheckBox_ChangeName, &TForm_ItemsStatusChange::Edit_ItemName, ""},
      {"No Item Weight", true, &TForm_ItemsStatusChange::CheckBox_ChangeWeight,
       &TForm_ItemsStatusChange::Edit_ItemWeight, ""},
      {"No Item Price", true, &TForm_ItemsStatusChange::CheckBox_ChangePrice, &TForm_ItemsStatusChange::Edit_ItemPrice,
       ""},
      {"No Item Price 2", true, &TForm_ItemsStatusChange::CheckBox_ChangePrice2,
       &TForm_ItemsStatusChange::Edit_ItemPrice2, ""},
      {"Weight", true, &TForm_ItemsStatusChange::CheckBox_ChangeWeight, &TForm_ItemsStatusChange::Edit_ItemWeight,
       "1.2.3"},
      {"Weight", true, &TForm_ItemsStatusChange::CheckBox_ChangeWeight, &TForm_ItemsStatusChange::Edit_ItemWeight, "-"},
      {"Item Price", true, &TForm_ItemsStatusChange::CheckBox_ChangePrice, &TForm_ItemsStatusChange::Edit_ItemPrice,
       "1,2.3.4"},
      {"Item Price 2", true, &TForm_ItemsStatusChange::CheckBox_ChangePrice2,
       &TForm_ItemsStatusChange::Edit_ItemPrice2, "1,2.3.4"},
  };
  // The four columns joined into one string, so that a single comparison after each case catches a
  // write to any of them.
  const std::string before = text("ItemName", 2) + text("ItemWeight", 2) + text("ItemPrice", 2) + text("ItemPrice2", 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + c.typed);
    // Clears the list, the ticks and the texts of the case before.
    dialog->reset();
    if (c.listed) list({2});
    // A name change beside the field under test, so that only that field can be refused.
    if (c.box) {
      (dialog.get()->*c.box)->setChecked(true);
      dialog->CheckBox_ChangeName->setChecked(true);
    }
    if (c.edit) (dialog.get()->*c.edit)->setText(c.typed);
    // The valid name makes a partial write visible: with weight "1.2.3", a dialog that wrote the
    // name before checking the weight would leave "Renamed" in the row. The name cases skip this,
    // as it would overwrite the empty name under test.
    if (c.box != &TForm_ItemsStatusChange::CheckBox_ChangeName && c.box) dialog->Edit_ItemName->setText("Renamed");
    // The recorder is emptied so that the count of one below belongs to this case alone.
    boxes->clear();
    dialog->Button_OKClick();
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, c.caption);
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    EXPECT_FALSE(dialog->wasApplied());
    EXPECT_EQ(text("ItemName", 2) + text("ItemWeight", 2) + text("ItemPrice", 2) + text("ItemPrice2", 2), before);
  }
}

TEST_F(ItemsStatusChangeTest, AMoveUpTheSequenceCostsOneCheckForTheWholeList) {
  remoteOptions.EnforceStatusSequencing = true;
  remoteOptions.LogActivity = true;
  const std::string manager = addOperator("8200", 5);
  // The rights passed are the ones the operator lacks. Moving from sequence 10 or 20 to status 4
  // with sequence 5 therefore needs somebody else's login.
  loginAs(1, {OperatorRight::AllowMoveUpStatusSequence});
  dialog->reset();
  // Both options are set again, so that they are on when OK runs whatever the login and the reset
  // did to them.
  remoteOptions.EnforceStatusSequencing = true;
  remoteOptions.LogActivity = true;
  list({2, 3, 7});
  pickStatus(4);
  ModalDriver driver;
  // Only one login is expected for three items. The manager's code entered here must cover the
  // whole list, and a dialog for each item would go beyond this single expectation.
  driver.expect("TForm_OperatorDenied", [manager](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText(manager);
    testsupport::click(d, "SpeedButton_Login");
  });
  const int history = count("LOG_ItemStatusHistory", "fkItemStatusId=4");
  dialog->Button_OKClick();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(dialog->wasApplied());
  EXPECT_EQ(count("items", "ItemId in (2, 3, 7) and fkItemStatusId=4"), 3);
  // One history row for each item, counted against the rows already there for status 4.
  EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemStatusId=4"), history + 3);
  for (int id : {2, 3, 7}) EXPECT_TRUE(dialog->soldLabelNeedsUpdating(id));
  // The lines name item numbers rather than ids and follow the order of the list.
  EXPECT_EQ(activityLines(), (std::vector<std::string>{"Item 1000 status set to Awaiting electrical test",
                                                       "Item 1001 status set to Awaiting electrical test",
                                                       "Item 1005 status set to Awaiting electrical test"}));
}

TEST_F(ItemsStatusChangeTest, AnItemAlreadyInTheTargetStatusIsNotWritten) {
  list({2, 3});
  // Item 2 is already in status 1 and item 3 moves there from status 6, so a single OK covers both
  // the skipped row and the written one.
  pickStatus(1);
  const int history = count("LOG_ItemStatusHistory", "fkItemId=2");
  dialog->Button_OKClick();
  ASSERT_TRUE(dialog->wasApplied());
  EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId=2"), history);
  EXPECT_FALSE(dialog->soldLabelNeedsUpdating(2));
  EXPECT_TRUE(dialog->soldLabelNeedsUpdating(3));
  EXPECT_FALSE(dialog->soldLabelNeedsUpdating(4));  // never listed
}

TEST_F(ItemsStatusChangeTest, TheItemTypeBringsNameWeightAndPrice) {
  dialog->CheckBox_ChangeItemType->setChecked(true);
  EXPECT_TRUE(dialog->CheckBox_ChangeName->isChecked());
  EXPECT_TRUE(dialog->CheckBox_ChangeWeight->isChecked());
  EXPECT_TRUE(dialog->CheckBox_ChangePrice->isChecked());
  EXPECT_FALSE(dialog->CheckBox_ChangePrice2->isChecked());
  // isHidden() is asked rather than isVisible(), which is false for every child of a dialog that
  // has not been shown.
  EXPECT_FALSE(dialog->Edit_ItemWeight->isHidden());
  // Unticking the type takes back the ticks it set and hides the edit again.
  dialog->CheckBox_ChangeItemType->setChecked(false);
  EXPECT_FALSE(dialog->CheckBox_ChangeName->isChecked());
  EXPECT_TRUE(dialog->Edit_ItemWeight->isHidden());
}

// A picker that answers with one type, asked as the Change button must ask.
class FixedPicker : public ItemTypePickerDialog {
 public:
  // The class has no Q_OBJECT, so its meta-object would give the name of the base; the object name
  // supplies the one the driver's expectations use.
  explicit FixedPicker(int typeId) : typeId_(typeId) { setObjectName("FixedPicker"); }
  // The checks run inside the click on Change, so a wrong argument from the dialog fails the test
  // that opened the picker.
  void setup(int preselected, bool showStatus, bool showQuantity, bool limit) override {
    EXPECT_EQ(preselected, -1);
    EXPECT_FALSE(showStatus);
    EXPECT_FALSE(showQuantity);
    EXPECT_TRUE(limit);
  }
  int getItemTypeId() const override { return typeId_; }
  int getQuantity() const override { return 1; }
  int getStatusId() const override { return -1; }

 private:
  int typeId_;
};

TEST_F(ItemsStatusChangeTest, ChangeToATypeWithoutADefaultPriceKeepsThePrice) {
  // Type 9 is left without either default price, while its name and weight stay as they are.
  exec("update weights set DefaultPrice=0, DefaultPrice2=0 where WeightId=9");
  ModalDriver driver;
  // Two expectations, one for each of the two clicks on Change below.
  driver.expect("FixedPicker", [](QDialog&) {});
  driver.expect("FixedPicker", [](QDialog&) {});
  setItemTypePickerMaker([](QWidget*) { return std::make_unique<FixedPicker>(9); });
  EXPECT_EQ(fromQ(dialog->Edit_ItemPrice->text()), "60.00");
  dialog->Button_ChangeItemTypeClick();
  EXPECT_EQ(dialog->getItemTypeId(), 9);
  EXPECT_EQ(fromQ(dialog->Edit_ItemName->text()), "Bookcase");
  EXPECT_EQ(fromQ(dialog->Edit_ItemWeight->text()), "18");
  // The price is still that of type 2: a default of zero does not replace what the edit holds,
  // although name and weight have already changed to type 9.
  EXPECT_EQ(fromQ(dialog->Edit_ItemPrice->text()), "60.00");
  EXPECT_EQ(fromQ(dialog->Edit_ItemPrice2->text()), "45.00");
  setItemTypePickerMaker([](QWidget*) { return std::make_unique<FixedPicker>(10); });
  dialog->Button_ChangeItemTypeClick();
  EXPECT_EQ(fromQ(dialog->Edit_ItemWeight->text()), "12.5");
  // Type 10 has a default price, so this time the edit is overwritten.
  EXPECT_EQ(fromQ(dialog->Edit_ItemPrice->text()), "10.00");
}

TEST_F(ItemsStatusChangeTest, TextsAndPricesAreStoredAsTheRulesSay) {
  exec("update items set ItemNotes='Old' where ItemId=2");
  exec("update items set ItemNotes='' where ItemId=3");
  exec("update weights set DefaultPrice=1250 where WeightId=2");
  // Reads the new default price into the edit. The text gets a thousands separator, and OK must be
  // able to read that same text back as 1250.
  dialog->reset();
  EXPECT_EQ(fromQ(dialog->Edit_ItemPrice->text()), "1,250.00");
  list({2, 3});
  dialog->CheckBox_ChangeName->setChecked(true);
  dialog->Edit_ItemName->setText("12\" screen");
  dialog->CheckBox_ChangePrice->setChecked(true);
  dialog->CheckBox_ChangeWeight->setChecked(true);
  dialog->Edit_ItemWeight->setText("2.5");
  dialog->Memo_AddNote->setPlainText("Added");
  dialog->Button_OKClick();
  ASSERT_TRUE(dialog->wasApplied());
  // The line break comes only between an old note and the new one; item 3 had an empty note and
  // gets the added text alone.
  EXPECT_EQ(text("ItemNotes", 2), "Old\r\nAdded");
  EXPECT_EQ(text("ItemNotes", 3), "Added");
  // A double quote is stored as two apostrophes.
  EXPECT_EQ(text("ItemName", 2), "12'' screen");
  // The database compares the numbers, so the check does not depend on how a decimal is turned
  // into text.
  EXPECT_EQ(number("select count(*) from items where ItemId in (2, 3) and ItemPrice=1250"), 2);
  EXPECT_EQ(number("select count(*) from items where ItemId in (2, 3) and ItemWeight=2.5"), 2);
  EXPECT_TRUE(dialog->soldLabelNeedsUpdating(2));  // the name
}

TEST_F(ItemsStatusChangeTest, ANoteAloneIsAddedToEveryItemAndChangesNoLabel) {
  const std::string name = text("ItemName", 3);
  list({2, 3});
  // No box is ticked: a note counts as an operation by itself, so OK does not answer "No
  // Operations Selected".
  dialog->Memo_AddNote->setPlainText("Checked");
  dialog->Button_OKClick();
  ASSERT_TRUE(dialog->wasApplied());
  for (int id : {2, 3}) {
    const std::string notes = text("ItemNotes", id);
    // Compares the last seven characters, the length of "Checked", since the note is put after any
    // text already there.
    EXPECT_EQ(notes.substr(notes.size() - 7), "Checked");
    EXPECT_FALSE(dialog->soldLabelNeedsUpdating(id));
  }
  EXPECT_EQ(text("ItemName", 3), name);
  EXPECT_EQ(text("fkItemStatusId", 3), "6");
}

TEST_F(ItemsStatusChangeTest, AWeightAloneLeavesTheLabelAsItWas) {
  list({2});
  dialog->CheckBox_ChangeWeight->setChecked(true);
  dialog->Edit_ItemWeight->setText("33");
  dialog->Button_OKClick();
  ASSERT_TRUE(dialog->wasApplied());
  EXPECT_EQ(number("select count(*) from items where ItemId=2 and ItemWeight=33"), 1);
  // A changed weight is written without marking the label, unlike a changed name or status.
  EXPECT_FALSE(dialog->soldLabelNeedsUpdating(2));
}

TEST_F(ItemsStatusChangeTest, AnItemListedTwiceShowsAPassingMessage) {
  // The second 2 is refused with the message, and 99999 has no item row, so two rows remain. The
  // unknown id also leaves the message about item 1000 standing.
  list({2, 3, 2, 99999});
  EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 2);
  EXPECT_FALSE(dialog->Label_Message->isHidden());
  EXPECT_EQ(fromQ(dialog->Label_Message->text()), "Item 1000 is already in the list");
  EXPECT_TRUE(dialog->Timer1->isActive());
  EXPECT_EQ(dialog->Timer1->interval(), 4000);
  // Stands for the four seconds running out: the slot hides the message and stops the timer.
  dialog->Timer1Timer();
  EXPECT_TRUE(dialog->Label_Message->isHidden());
  EXPECT_FALSE(dialog->Timer1->isActive());

  // Selects the row of item 2 by its id, which is in column 4; column 0 holds the item number.
  dialog->RzListView_ItemsList->clearSelection();
  for (int i = 0; i < dialog->RzListView_ItemsList->topLevelItemCount(); ++i)
    if (dialog->RzListView_ItemsList->topLevelItem(i)->text(4) == "2")
      dialog->RzListView_ItemsList->topLevelItem(i)->setSelected(true);
  // The answer has to be queued before the click, because removing asks for confirmation.
  boxes->answerNext(MsgYes);
  dialog->Button_RemoveItemsClick();
  EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 1);
  // A removed item must be accepted again, so removal has to forget the id as well as the row;
  // otherwise it would be taken for a duplicate.
  dialog->addItem(2);
  EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 2);

  // Emptied, by a reset or by closing, the list takes its items again, each once.
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing ? "closed" : "reset");
    if (closing) dialog->done(QDialog::Rejected);
    else dialog->reset();
    EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 0);
    // Ends any message still showing, so that each round starts without one.
    dialog->Timer1Timer();
    // Item 3 is the duplicate this time, so the message names 1001 and not the 1000 of the first
    // list.
    list({3, 2, 3});
    EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 2);
    EXPECT_EQ(fromQ(dialog->Label_Message->text()), "Item 1001 is already in the list");
  }
}

TEST_F(ItemsStatusChangeTest, ScanItemsAddsTheScannedItemsInOrder) {
  ModalDriver driver;
  driver.expect("TEPOS_Form_ScanItems", [](QDialog& d) {
    auto& scan = static_cast<TEPOS_Form_ScanItems&>(d);
    // "S-1" adds no row, and the other two keep the order of scanning, 1005 before 1000, not that
    // of their numbers.
    for (const char* code : {"1005", "S-1", "1000"}) scan.addScannedCode(code);
    testsupport::click(d, "SpeedButton_OK");
  });
  dialog->Button_ScanExistingItemsClick();
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 2);
  EXPECT_EQ(fromQ(dialog->RzListView_ItemsList->topLevelItem(0)->text(0)), "1005");
  EXPECT_EQ(fromQ(dialog->RzListView_ItemsList->topLevelItem(1)->text(0)), "1000");
}

TEST_F(ItemsStatusChangeTest, ARefusedWriteAtTheThirdRowRollsBackEveryRow) {
  remoteOptions.LogActivity = true;
  // Makes the database refuse the update of item 7 alone. As it is last in the list, items 2 and 3
  // have been handled by then, and their changes must be undone.
  db->refuseStatementsWhen("items", "UPDATE", "NEW.\"ItemId\" = 7");
  list({2, 3, 7});
  pickStatus(5);
  dialog->CheckBox_ChangeName->setChecked(true);
  dialog->Edit_ItemName->setText("Renamed");
  const int history = count("LOG_ItemStatusHistory", "1=1");
  dialog->Button_OKClick();
  EXPECT_FALSE(dialog->wasApplied());
  EXPECT_EQ(count("items", "ItemName='Renamed'"), 0);
  EXPECT_EQ(count("items", "ItemId in (2, 3) and fkItemStatusId=5"), 0);
  EXPECT_EQ(count("LOG_ItemStatusHistory", "1=1"), history);
  // The activity log must not report changes that were rolled back, and the label flags below
  // follow the same rule.
  EXPECT_TRUE(activityLines().empty());
  EXPECT_FALSE(dialog->soldLabelNeedsUpdating(2));
  ASSERT_FALSE(boxes->empty());
  // The database's own error text reaches the operator in the message box.
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos);
  EXPECT_EQ(dialog->RzListView_ItemsList->topLevelItemCount(), 3);  // still open
}

}  // namespace
