/*
 * Runs the number entry dialogs and the location and status pickers against a test database, with
 * real clicks and key presses. Each fixture inserts its rows and reads back their ids, which the
 * tests then compare with what the dialogs return. A modal dialog blocks its caller, so the
 * ModalDriver is told beforehand what to do in it, and only then is showModal called. Results are
 * read after the dialog has closed, and -1 stands for no id or number.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/pickers.h"
#include "ui/topbar.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

using testsupport::click;
using testsupport::MessageBoxRecorder;
using testsupport::ModalDriver;
using testsupport::typeText;

namespace {

// The texts in list order, so a comparison checks the sorting as well as the content.
std::vector<std::string> lines(const QComboBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.count(); ++i) out.push_back(box.itemText(i).toStdString());
  return out;
}

// Returns the first field of the first row, or -1 when the query finds none. The check is an
// EXPECT because the ASSERT macros cannot be used in a function that returns a value.
int selectId(const std::string& sql) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, sql));
  return ds.eof() ? -1 : ds.field(0).asInteger();
}

// Batch 7 and item 5120 exist. The reference rows hold the built-in batch of number 0 and the
// built-in "(no item)" of number 0.
class EntryDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    db.module().RunExecQuery("INSERT INTO batches (BatchNumber, BatchNotes) VALUES (7, 'Clearance')");
    // This row does exist, so when -5 is refused below, the reason is its value and not a missing
    // row.
    db.module().RunExecQuery("INSERT INTO batches (BatchNumber, BatchNotes) VALUES (-5, 'Bad row')");
    db.module().RunExecQuery(
        "INSERT INTO items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkBatchId, "
        "fkSupplierAddressId, system, FirstInvoiceId, LastInvoiceId, GiftAidLetterSaleInvoiceID) "
        "VALUES (5120, 'Oak chair', 1, 1, 1, 1, 1, 0, 1, 1, 1)");
    // The ids are given out by the database, so they are looked up by number once the rows are in.
    batch7 = selectId("select BatchId from batches where BatchNumber=7");
    item5120 = selectId("select ItemId from items where ItemNumber=5120");
  }
  testsupport::TestDatabase db;
  int batch7 = -1, item5120 = -1;
};

TEST_F(EntryDialogs, LookupsByNumber) {
  EXPECT_EQ(getBatchIdForNumber(7), batch7);
  EXPECT_EQ(getBatchIdForNumber(8), -1);
  EXPECT_EQ(getItemIdForNumber(5120), item5120);
  EXPECT_EQ(getItemIdForNumber(5121), -1);
}

TEST_F(EntryDialogs, BatchNumberIsCheckedBeforeTheDialogCloses) {
  // An empty text marks the accepted case. The other rows go from no input, through whole numbers
  // that are refused, to input that does not convert: "99999999999" is all digits but too large
  // for a 32-bit integer, and gets the same message as "1.5".
  struct Case {
    const char* typed;
    std::string caption, text;  // the box shown; empty text: accepted
  } cases[] = {
      {"", "", "Please enter a batch number"},
      {"0", "Batch Number Not Found", "Batch 0 was not found in the database"},  // the built-in batch
      {"-5", "Batch Number Not Found", "Batch -5 was not found in the database"},  // exists, below 1
      {"8", "Batch Number Not Found", "Batch 8 was not found in the database"},
      {"1.5", "", "'1.5' is not a valid integer value"},
      {"--", "", "'--' is not a valid integer value"},
      {"99999999999", "", "'99999999999' is not a valid integer value"},
      {"7", "", ""},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    ModalDriver driver;
    TForm_EnterBatchNumber form;
    form.reset();
    driver.expect("TForm_EnterBatchNumber", [&](QDialog& d) {
      typeText(d, "Edit_BatchNumber", c.typed);
      click(d, "Button_OK");
      // Looked at inside the callback, straight after the click, because showModal returns only
      // once the dialog has closed in either case.
      EXPECT_EQ(d.isVisible(), !c.text.empty()) << c.typed << ": stays open only after a box";
    });
    const int result = showModal(form);
    if (c.text.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.typed;
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_TRUE(form.wasConfirmed());
      EXPECT_EQ(form.getBatchNumber(), 7);
      EXPECT_EQ(form.getBatchId(), batch7);
    } else {
      ASSERT_EQ(boxes.count(), 1u) << c.typed;
      EXPECT_EQ(boxes.last().caption, c.caption) << c.typed;
      EXPECT_EQ(boxes.last().text, c.text);
      // A refused number must leave no trace: even for "8", which converts well, both results stay
      // at -1.
      EXPECT_FALSE(form.wasConfirmed());
      EXPECT_EQ(form.getBatchNumber(), -1);
      EXPECT_EQ(form.getBatchId(), -1);
    }
  }
}

TEST_F(EntryDialogs, BatchEditFiltersKeysAndEnterAccepts) {
  ModalDriver driver;
  TForm_EnterBatchNumber form;
  form.reset();
  driver.expect("TForm_EnterBatchNumber", [&](QDialog&) {
    // The letters are dropped as they are typed, so "x7a" leaves "7". The earlier test also enters
    // "1.5" and "--", which shows that the filter alone does not guarantee a valid integer.
    QTest::keyClicks(form.Edit_BatchNumber, "x7a");
    EXPECT_EQ(form.Edit_BatchNumber->text(), "7");
    QTest::keyClick(form.Edit_BatchNumber, Qt::Key_Return);
  });
  EXPECT_EQ(showModal(form), QDialog::Accepted);
  EXPECT_EQ(form.getBatchId(), batch7);

  // Cancel after a confirmed use: reset clears the results.
  form.reset();
  EXPECT_EQ(form.getBatchId(), -1);
  // A valid number is typed before Cancel, so the rejection comes from the button and not from the
  // input.
  driver.expect("TForm_EnterBatchNumber", [&](QDialog& d) {
    typeText(d, "Edit_BatchNumber", "7");
    click(d, "Button_Cancel");
  });
  EXPECT_EQ(showModal(form), QDialog::Rejected);
  EXPECT_FALSE(form.wasConfirmed());
}

// The touch-screen box that the item dialog shows, answered with its OK button.
void expectEposBox(ModalDriver& driver, const std::string& caption, const std::string& text) {
  // Copies both strings into the callback, since it runs when the box opens, after this function
  // has returned.
  driver.expect("TEPOS_Form_Message", [=](QDialog& d) {
    // The cast is unchecked, so it holds only while the class name given above matches the type of
    // the box.
    auto& box = static_cast<TEPOS_Form_Message&>(d);
    EXPECT_EQ(box.windowTitle().toStdString(), caption);
    EXPECT_EQ(box.Memo_Message->toPlainText().toStdString(), text);
    EXPECT_TRUE(box.Image_ICONERROR->isVisible());
    click(d, "SpeedButton_OK");
  });
}

TEST_F(EntryDialogs, ItemNumberMessagesAndAcceptance) {
  // A refusal fills either plainBox or the two touch-screen fields, and an acceptance leaves all
  // three empty. The button matters too: 77 gives "Number Not Found" with OK but "No Such Item"
  // with ViewItem, and an empty input changes even the kind of box.
  struct Case {
    const char* keyed;
    const char* button;
    std::string plainBox;            // text of a plain box
    std::string eposCaption, eposText;  // a touch-screen box
    bool accepted;
  } cases[] = {
      {"", "SpeedButton_OK", "Please enter an item number", "", "", false},
      {"", "SpeedButton_ViewItem", "", "No Number", "No item number entered", false},
      {"77", "SpeedButton_OK", "", "Number Not Found", "77 was not found in the database", false},
      {"-3", "SpeedButton_OK", "", "Number Not Found", "-3 was not found in the database", false},
      {"77", "SpeedButton_ViewItem", "", "No Such Item", "Item does no exist", false},
      {"5.1", "SpeedButton_OK", "'5.1' is not a valid integer value", "", "", false},
      {"5120", "SpeedButton_OK", "", "", "", true},
  };
  std::vector<int> opened;
  // The opener belongs to the class and not to one form, so it serves every form built in the
  // loop. It holds a reference to the local vector and therefore has to be replaced before this
  // test ends.
  TForm_EnterItemNumber::setItemEditorOpener([&](QWidget*, int id) { opened.push_back(id); });
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    ModalDriver driver;
    TForm_EnterItemNumber form;
    form.setup();
    driver.expect("TForm_EnterItemNumber", [&](QDialog& d) {
      form.EPOS_Frame_NumberEdit1->appendText(c.keyed);
      // Registered before the click, because the click opens the second box on top of the dialog
      // and the answer has to be ready by then.
      if (!c.eposText.empty()) expectEposBox(driver, c.eposCaption, c.eposText);
      click(d, c.button);
    });
    showModal(form);
    EXPECT_EQ(form.wasConfirmed(), c.accepted) << c.keyed << " " << c.button;
    EXPECT_EQ(form.getItemId(), c.accepted ? item5120 : -1);
    EXPECT_EQ(form.getItemNumber(), c.accepted ? 5120 : -1);
    if (c.plainBox.empty()) {
      EXPECT_TRUE(boxes.empty()) << c.keyed;
    } else {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last().text, c.plainBox);
    }
  }
  // None of the cases views an existing item, so the opener must not have run at all.
  EXPECT_TRUE(opened.empty());
  TForm_EnterItemNumber::setItemEditorOpener({});
}

TEST_F(EntryDialogs, ViewItemOpensTheEditorAndKeysCloseTheDialog) {
  std::vector<int> opened;
  TForm_EnterItemNumber::setItemEditorOpener([&](QWidget*, int id) { opened.push_back(id); });
  // Declared outside the block because the Esc and Enter cases further down use the same driver.
  ModalDriver driver;
  {
    TForm_EnterItemNumber form;
    form.setup();
    driver.expect("TForm_EnterItemNumber", [&](QDialog& d) {
      QTest::keyClicks(form.EPOS_Frame_NumberEdit1->Edit_Value, "51x20");
      // Viewing hands the item's id to the opener but keeps the dialog open and the number in
      // place, so Cancel afterwards still ends with no result.
      click(d, "SpeedButton_ViewItem");
      EXPECT_TRUE(d.isVisible()) << "viewing accepts nothing";
      EXPECT_EQ(form.EPOS_Frame_NumberEdit1->getText(), "5120");
      click(d, "SpeedButton_Cancel");
    });
    EXPECT_EQ(showModal(form), QDialog::Rejected);
    // The opener gets the id from the database and not the number 5120 that was keyed.
    EXPECT_EQ(opened, std::vector<int>{item5120});
    EXPECT_FALSE(form.wasConfirmed());
    EXPECT_EQ(form.getItemId(), -1);
  }
  // Esc and Enter typed into the keypad's edit.
  struct Case {
    Qt::Key key;
    bool confirmed;
  } cases[] = {{Qt::Key_Escape, false}, {Qt::Key_Return, true}};
  // Both keys are sent with the same valid number in the edit, so only the key decides: Return
  // gives item5120 and Escape gives -1.
  for (const Case& c : cases) {
    TForm_EnterItemNumber form;
    form.setup();
    driver.expect("TForm_EnterItemNumber", [&](QDialog&) {
      QTest::keyClicks(form.EPOS_Frame_NumberEdit1->Edit_Value, "5120");
      QTest::keyClick(form.EPOS_Frame_NumberEdit1->Edit_Value, c.key);
    });
    showModal(form);
    EXPECT_EQ(form.wasConfirmed(), c.confirmed) << c.key;
    EXPECT_EQ(form.getItemId(), c.confirmed ? item5120 : -1);
  }
  TForm_EnterItemNumber::setItemEditorOpener({});
  // Built after the opener was emptied: without an editor to open, the view button is disabled.
  TForm_EnterItemNumber withoutEditor;
  EXPECT_FALSE(withoutEditor.SpeedButton_ViewItem->isEnabled());
}

// Locations besides the reference "Main site": one disabled, one built in.
class Pickers : public ::testing::Test {
 protected:
  void SetUp() override {
    db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName) VALUES ('Station Road')");
    db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName, disabled) VALUES ('Attic Store', 1)");
    db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName, system) VALUES ('Built in', 1)");
    // The disabled and the built-in location get ids as well, so that the tests can ask for them
    // as a preselection.
    station = selectId("select LocationId from ItemLocations where LocationName='Station Road'");
    attic = selectId("select LocationId from ItemLocations where LocationName='Attic Store'");
    builtIn = selectId("select LocationId from ItemLocations where LocationName='Built in'");
  }
  testsupport::TestDatabase db;
  int station = -1, attic = -1, builtIn = -1;
};

TEST_F(Pickers, LocationFrameSelectsTheGivenIdOrTheFirstLine) {
  struct Case {
    int id;  // resolved below: -2 station, -3 attic, -4 built in, -5 deleted
    bool allowCurrent;
    std::string selected;
  } cases[] = {
      {-1, true, "(use current location)"}, {-2, true, "Station Road"}, {-3, false, "Attic Store"},
      {-4, false, "Attic Store"},           {-5, false, "Attic Store"}, {-1, false, "Attic Store"},
  };
  // One frame serves all cases, so a load that added to the list instead of replacing it would
  // fail from the second case on.
  TFrame_LocationPicker frame;
  for (const Case& c : cases) {
    const int id = c.id == -2 ? station : c.id == -3 ? attic : c.id == -4 ? builtIn : c.id == -5 ? 999 : c.id;
    frame.load(id, c.allowCurrent);
    // Sorted by name. The disabled "Attic Store" is listed and the built-in location is not.
    std::vector<std::string> expected{"Attic Store", "Main site", "Station Road"};
    if (c.allowCurrent) expected.insert(expected.begin(), "(use current location)");
    EXPECT_EQ(lines(*frame.ComboBox_Location), expected);
    EXPECT_EQ(frame.ComboBox_Location->currentText().toStdString(), c.selected) << c.id;
    // The line for the current location has no row behind it and gives -1.
    const int expectedId = c.selected == "Station Road" ? station : c.selected == "Attic Store" ? attic : -1;
    EXPECT_EQ(frame.getSelectedLocationId(), expectedId) << c.id;
  }
  EXPECT_FALSE(frame.ComboBox_Location->isEditable());
  frame.setLabel("Default Location for Collected Items");
  EXPECT_EQ(frame.Label_Location->text(), "Default Location for Collected Items");

  // Each load reads the table again.
  db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName) VALUES ('Annexe')");
  // "Annexe" sorts before "Attic Store", so with no preselection it becomes the selected first
  // line.
  frame.load(-1, false);
  EXPECT_EQ(frame.ComboBox_Location->currentText(), "Annexe");
}

TEST_F(Pickers, WorkstationLocationDialogOffersOnlyEnabledLocations) {
  ModalDriver driver;
  TForm_LocationPicker form;
  form.setup("Select Workstation Location", -1);
  EXPECT_EQ(form.windowTitle(), "Select Workstation Location");
  EXPECT_EQ(form.Frame_TopBar1->getCaption(), "Select Workstation Location");
  EXPECT_FALSE(form.wasConfirmed());
  // Unlike the bare frame in the test above, the dialog leaves out the disabled "Attic Store".
  EXPECT_EQ(lines(*form.Frame_LocationPicker1->ComboBox_Location), (std::vector<std::string>{"Main site", "Station Road"}));
  driver.expect("TForm_LocationPicker", [&](QDialog& d) {
    // Index 1 is "Station Road" in the list checked above.
    form.Frame_LocationPicker1->ComboBox_Location->setCurrentIndex(1);
    click(d, "Button_OK");
  });
  EXPECT_EQ(showModal(form), QDialog::Accepted);
  EXPECT_TRUE(form.wasConfirmed());
  EXPECT_EQ(form.getSelectedLocationId(), station);

  // A disabled preselection is not offered: the first enabled location stands instead.
  form.setup("Select Workstation Location", attic);
  // 1 is the id of "Main site", the first of the two enabled lines.
  EXPECT_EQ(form.getSelectedLocationId(), 1);
  driver.expect("TForm_LocationPicker", [&](QDialog& d) { click(d, "Button_Cancel"); });
  EXPECT_EQ(showModal(form), QDialog::Rejected);
  EXPECT_FALSE(form.wasConfirmed());

  // No location to offer: confirmed, with -1.
  db.module().RunExecQuery("UPDATE ItemLocations SET disabled=1");
  form.setup("Select Workstation Location", -1);
  driver.expect("TForm_LocationPicker", [&](QDialog& d) { click(d, "Button_OK"); });
  showModal(form);
  // A confirmed dialog therefore does not promise a location; a caller has to check for -1 as
  // well.
  EXPECT_TRUE(form.wasConfirmed());
  EXPECT_EQ(form.getSelectedLocationId(), -1);
}

TEST_F(Pickers, StatusFrameListsBySortOrder) {
  db.module().RunExecQuery("INSERT INTO ItemStatus (ItemStatusName, SortOrder) VALUES ('Awaiting test', 0)");
  const int awaiting = selectId("select ItemStatusId from ItemStatus where ItemStatusName='Awaiting test'");
  TFrame_StatusPicker frame;
  EXPECT_EQ(frame.getSelectedStatusId(), -1) << "empty until loaded";
  EXPECT_EQ(frame.getSelectedStatusName(), "");
  frame.load(-1);
  // By name "Refunded" would come before "Sold", so this order can only come from SortOrder, where
  // the new status has 0.
  EXPECT_EQ(lines(*frame.ComboBox_Status), (std::vector<std::string>{"Awaiting test", "In stock", "Sold", "Refunded"}));
  EXPECT_EQ(frame.getSelectedStatusId(), awaiting);
  frame.load(2);
  EXPECT_EQ(frame.getSelectedStatusId(), 2);
  EXPECT_EQ(frame.getSelectedStatusName(), "Sold");

  frame.setEnabled(false);
  EXPECT_FALSE(frame.ComboBox_Status->isEnabled());
  // Qt also disables the children of a disabled widget, so an enabled label shows that the call
  // reaches the combo box and not the whole frame.
  EXPECT_TRUE(frame.Label_Status->isEnabled());
  frame.setLabel("New status");
  EXPECT_EQ(frame.Label_Status->text(), "New status");
}

}  // namespace
