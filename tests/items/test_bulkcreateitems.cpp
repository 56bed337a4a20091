// The bulk create dialog and its line editor on the demo database, driven by their controls:
// the lines and their weights, colours and summary, the refusals, the status choice with its
// vetting and the remembered status, and the one edit dialog the program entry makes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "items/bulkcreateitems.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "tests/items/itemsfixture.h"
#include "ui/listviewutils.h"

using namespace itemsTest;
using testsupport::click;
using testsupport::columnTexts;
using testsupport::ModalDriver;

namespace {

using Texts = std::vector<std::string>;

// Exercises the dialog as an operator would and checks what it shows, what it refuses and what it
// hands to its caller. A test usually sets options in the database, calls open() to load them into
// a new dialog, fills the list with add() and then presses Create Items. The dialog only collects
// lines and choices and creates no items itself. Its remembered status travels between dialogs in
// localOptions.itemTypePickerStatusId, where -1 means none. Handlers such as the denial pair
// queued here must be in place before the click that raises their dialogs.
void expectDenied(ModalDriver& driver) {
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
    click(d, "SpeedButton_OK");
  });
}

// Sets both the selected and the current item, since a Qt tree keeps the two apart and a handler
// may look at either.
void selectLine(QTreeWidget* list, int line) {
  list->clearSelection();
  list->topLevelItem(line)->setSelected(true);
  list->setCurrentItem(list->topLevelItem(line));
}

// Gives the tests a category with two known types, so that lists and weights do not depend on the
// demo types. Each open() replaces the dialog.
class BulkCreateTest : public ItemsTest {
 protected:
  // The base set-up comes first because it creates the database that the inserts below write to.
  void SetUp() override {
    ItemsTest::SetUp();
    // Clears any remembered status, which would otherwise be preselected in place of the default
    // one.
    localOptions.itemTypePickerStatusId = -1;
    // A category of its own that sorts first, so that it is the one selected.
    exec("insert into ItemCategories (CategoryName) values ('AAA Bulk test')");
    // The id has to be known before addType() runs, as it files both types under this category.
    category = number("select CategoryId from ItemCategories where CategoryName='AAA Bulk test'");
    crate = addType("Crate of books", "CRT", "2.9");
    fridge = addType("Fridge, large", "FRL", "12");
  }
  void TearDown() override {
    // The dialog goes first, while the database and the operator that the base class takes down
    // are still there.
    dialog.reset();
    localOptions.itemTypePickerStatusId = -1;
    saveLocalOptions();  // the options file outlives the test
    ItemsTest::TearDown();
  }
  int addType(const std::string& name, const std::string& code, const std::string& weight, int level = 0) {
    exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, weight, VisibleUserLevel) values ('" + name +
         "', " + std::to_string(category) + ", '" + code + "', " + weight + ", " + std::to_string(level) + ")");
    // The new row is found again by its code, so each type a test adds needs a code of its own.
    return number("select WeightId from weights where TypeCode='" + code + "'");
  }
  void open() {
    // Reads the options again, so that an "update options" made before open() takes effect in the
    // new dialog.
    ASSERT_TRUE(loadServerOptions());
    dialog = std::make_unique<TForm_BulkCreateItems>();
    dialog->reset();
  }
  // Adds the item type of that name as a double click on its line does.
  void add(const std::string& typeName, int times = 1) {
    QTreeWidget* types = dialog->ListView_ItemTypes;
    testsupport::selectLineNamed(types, toQ(typeName));
    for (int i = 0; i < times; ++i) {
      // Alternates between the two ways of adding: three times means button, double click, button.
      // A single add uses the button alone.
      if (i % 2) emit types->itemDoubleClicked(types->currentItem(), 0);
      else click(*dialog, "Button_AddItemToList");
    }
  }
  // Column 0 is the name, 1 the quantity and 2 the weight of the whole line.
  Texts lines(int column) const { return columnTexts(dialog->ListView_AddItems, column); }
  std::string summary() const { return fromQ(dialog->Label_ListSummary->text()); }
  QColor lineColour(int line) const { return dialog->ListView_AddItems->topLevelItem(line)->foreground(0).color(); }

  int category = -1, crate = -1, fridge = -1;
  std::unique_ptr<TForm_BulkCreateItems> dialog;
};

// ---- lines ----

TEST_F(BulkCreateTest, TheListsAfterReset) {
  open();
  EXPECT_EQ(fromQ(dialog->windowTitle()), "Bulk Create Items");
  EXPECT_EQ(fromQ(dialog->ComboBox_Categories->currentText()), "AAA Bulk test");
  EXPECT_EQ(dialog->ComboBox_Categories->maxVisibleItems(), dialog->ComboBox_Categories->count())
      << "fullyExpandDropDowns is on";
  EXPECT_EQ(columnTexts(dialog->ListView_ItemTypes, 0), (Texts{"Crate of books", "Fridge, large"}));
  EXPECT_EQ(columnTexts(dialog->ListView_ItemTypes, 1), (Texts{"CRT", "FRL"}));
  EXPECT_EQ(columnTexts(dialog->ListView_ItemTypes, 2), (Texts{"2.90", "12.00"})) << "the stored weight";
  EXPECT_EQ(fromQ(dialog->ComboBox_Status->itemText(0)), "(all)");
  EXPECT_EQ(fromQ(dialog->ComboBox_Status->currentText()), "In stock") << "the default status";
  EXPECT_FALSE(dialog->CheckBox_RememberStatus->isChecked());
  EXPECT_EQ(fromQ(dialog->ComboBox_DeliveryCollections->currentText()), "Collection");
  EXPECT_FALSE(dialog->isForDelivery());
  // The box already shows "In stock", but the id stays -1 until Create Items has accepted a
  // choice.
  EXPECT_EQ(dialog->getStatusId(), -1);
  EXPECT_TRUE(dialog->Panel_ItemNameTooLong->isHidden());
  EXPECT_EQ(summary(), "0 items (0.00 KG)");

  // Another category lists its own types.
  dialog->ComboBox_Categories->setCurrentIndex(dialog->ComboBox_Categories->findText("Electrical"));
  // Changing the category refills the type list at once, with no button to press.
  EXPECT_EQ(columnTexts(dialog->ListView_ItemTypes, 0), (Texts{"Fridge freezer", "Washing machine"}));
}

TEST_F(BulkCreateTest, OneLinePerTypeInTheOrderTheTypesWereFirstAdded) {
  open();
  add("Fridge, large");
  add("Crate of books", 3);
  // The type is already listed, so this raises its quantity to 2 and leaves the line in first
  // place.
  add("Fridge, large");
  EXPECT_EQ(lines(0), (Texts{"Fridge, large", "Crate of books"}));
  EXPECT_EQ(lines(1), (Texts{"2", "3"}));
  // Whole kilograms, cut toward zero: 3 x 2 kg.
  EXPECT_EQ(lines(2), (Texts{"24.00", "6.00"}));
  // The fridges give 2 x 12 = 24 and the crates 3 x 2 = 6. The cut is made on the single item
  // before multiplying: 3 x 2.9 = 8.7 would otherwise have given 8.
  EXPECT_EQ(summary(), "5 items (30.00 KG)");
  ASSERT_EQ(dialog->getItemsToCreate().size(), 2u);
  const additemListEntry_t& crateLine = dialog->getItemsToCreate()[1];
  // WeightId is the key of the item type in the weights table, not a weight; the kilograms are in
  // the field checked next.
  EXPECT_EQ(crateLine.WeightId, crate);
  EXPECT_EQ(crateLine.weight, 2);
  EXPECT_EQ(crateLine.quantity, 3);
  EXPECT_EQ(crateLine.name, "Crate of books");
}

TEST_F(BulkCreateTest, TheSummaryCountsUnitsAndKilograms) {
  const struct {
    int units;
    const char* text;
  } cases[] = {{0, "0 items (0.00 KG)"}, {1, "1 item (12.00 KG)"}, {5, "5 items (60.00 KG)"}};
  for (const auto& c : cases) {
    open();
    // With 0 units nothing is added, which leaves the summary as it stands after reset(). One unit
    // checks the singular "item".
    if (c.units > 0) add("Fridge, large", c.units);
    EXPECT_EQ(summary(), c.text) << c.units;
  }
}

TEST_F(BulkCreateTest, RemovingItemsAndLines) {
  struct Case {
    const char* name;
    int quantity;
    Texts after;
  };
  // The button takes off one unit at a time: a quantity of 4 falls to 3 and keeps its line, a
  // quantity of 1 takes the line with it.
  for (const Case& c : {Case{"a line of 1 goes", 1, Texts{"Crate of books"}},
                        Case{"a line of 4 keeps 3", 4, Texts{"Fridge, large", "Crate of books"}}}) {
    open();
    add("Fridge, large", c.quantity);
    add("Crate of books");
    selectLine(dialog->ListView_AddItems, 0);
    click(*dialog, "Button_RemoveItemFromList");
    EXPECT_EQ(lines(0), c.after) << c.name;
    if (c.quantity > 1) {
      EXPECT_EQ(lines(1)[0], "3") << c.name;
    }
    EXPECT_TRUE(boxes->empty()) << c.name;
  }
  selectLine(dialog->ListView_AddItems, 0);
  click(*dialog, "Button_RemoveItemsLine");
  EXPECT_EQ(lines(0), Texts{"Crate of books"}) << "the whole line, whatever its quantity";

  // Refusals without a selection, and Remove All.
  dialog->ListView_AddItems->clearSelection();
  // Three actions without a selection, each refused with its own caption; the boxes are checked
  // below in the same order.
  click(*dialog, "Button_RemoveItemFromList");
  click(*dialog, "Button_RemoveItemsLine");
  dialog->ListView_AddItemsDblClick();
  ASSERT_EQ(boxes->count(), 3u);
  EXPECT_EQ(boxes->boxes()[0].caption, "Cannot Remove Item");
  EXPECT_EQ(boxes->boxes()[0].text, "No item is selected in the list.");
  EXPECT_EQ(boxes->boxes()[1].caption, "Cannot Remove Items Line");
  EXPECT_EQ(boxes->boxes()[1].text, "No line is selected in the list.");
  EXPECT_EQ(boxes->boxes()[2].caption, "Cannot Edit Item");
  EXPECT_EQ(boxes->boxes()[2].text, "Cannot edit because no item is selected in the list.");
  for (const auto& b : boxes->boxes()) EXPECT_EQ(b.icon, MsgIcon::Error);
  boxes->clear();
  // The recorder was cleared just before, so the two questions, answered No and then Yes, are all
  // it holds when counted.
  boxes->answerNext(MsgNo);
  click(*dialog, "Button_RemoveAll");
  EXPECT_EQ(lines(0).size(), 1u) << "No keeps the lines";
  boxes->answerNext(MsgYes);
  click(*dialog, "Button_RemoveAll");
  EXPECT_TRUE(lines(0).empty());
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->last().caption, "Confirm Clear List");
  EXPECT_EQ(boxes->last().text, "Clear items list?");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().buttons, static_cast<unsigned>(MsgYes | MsgNo));
  // The list is empty by now, so the press is refused outright and no question is asked.
  click(*dialog, "Button_RemoveAll");
  EXPECT_EQ(boxes->last().caption, "Cannot Clear Empty List");
  EXPECT_EQ(boxes->last().text, "There are no items in the list.");
}

TEST_F(BulkCreateTest, NoCategoryAtAllGivesNoTypesAndAddDoesNothing) {
  // System categories are not offered, so marking every one leaves the box empty and the type list
  // with nothing to show.
  exec("update ItemCategories set system=1");
  open();
  EXPECT_EQ(dialog->ComboBox_Categories->count(), 0);
  EXPECT_EQ(dialog->ListView_ItemTypes->topLevelItemCount(), 0);
  click(*dialog, "Button_AddItemToList");
  EXPECT_TRUE(dialog->getItemsToCreate().empty());
  // Adding with no type to add is ignored silently, unlike removing or editing without a
  // selection.
  EXPECT_TRUE(boxes->empty());
}

TEST_F(BulkCreateTest, TypesAboveTheOperatorsUserLevelAreNotListed) {
  addType("Grand piano", "PNO", "300", 3);
  ASSERT_TRUE(currentOperator.login("3333"));
  // Guards the test itself: at level 3 or above the operator would be right to see the piano.
  ASSERT_LT(currentOperator.getUserLevel(), 3);
  open();
  EXPECT_EQ(columnTexts(dialog->ListView_ItemTypes, 0), (Texts{"Crate of books", "Fridge, large"}));
}

// ---- names ----

TEST_F(BulkCreateTest, ANameTooLongIsRedAndBlocksCreateItemsUntilEdited) {
  addType("Twenty-one characters", "LNG", "1");  // 21 characters
  // Must come before open(), which is what loads the new limit.
  exec("update options set MaxItemNameLength=20");
  open();
  add("Fridge, large");
  add("Twenty-one characters");
  // A name that fits keeps the ordinary text colour of the palette, so only the long one stands
  // out.
  EXPECT_EQ(lineColour(0), QApplication::palette().color(QPalette::Text));
  EXPECT_EQ(lineColour(1), QColor(Qt::red));
  EXPECT_FALSE(dialog->Panel_ItemNameTooLong->isHidden());
  EXPECT_EQ(fromQ(dialog->Label1->text()),
            "One or more item names are too long.  Double-click the red item names in the list to customise the "
            "names for the newly items.");
  click(*dialog, "Button_CreateItems");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Create Items");
  EXPECT_EQ(boxes->last().text, "One or more item names are too long.");
  // One long name holds back the whole list, the valid line included.
  EXPECT_FALSE(dialog->wasConfirmed());

  ModalDriver driver;
  // Runs while the double click further down is being handled, as that call returns only when the
  // line editor closes.
  driver.expect("Form_BulkItemNameEdit", [](QDialog& d) {
    auto& edit = static_cast<TForm_BulkItemNameEdit&>(d);
    EXPECT_EQ(fromQ(edit.windowTitle()), "Item Name and Quantity");
    EXPECT_EQ(fromQ(edit.Edit_ItemName->text()), "Twenty-one characters");
    EXPECT_FALSE(edit.Panel_ItemNameTooLong->isHidden());
    EXPECT_EQ(edit.focusWidget(), edit.Edit_ItemName);
    testsupport::typeText(edit, "Edit_ItemName", "Twenty characters!!!");
    // The new name is 6 + 1 + 10 + 3 = 20 characters, exactly the limit, and the warning goes
    // while typing, before OK.
    EXPECT_TRUE(edit.Panel_ItemNameTooLong->isHidden());
    edit.SpinEdit_Qty->setValue(4);
    click(edit, "Button_OK");
  });
  selectLine(dialog->ListView_AddItems, 1);
  emit dialog->ListView_AddItems->itemDoubleClicked(dialog->ListView_AddItems->topLevelItem(1), 0);
  EXPECT_EQ(lines(0), (Texts{"Fridge, large", "Twenty characters!!!"}));
  EXPECT_EQ(lines(1), (Texts{"1", "4"}));
  EXPECT_EQ(lineColour(1), QApplication::palette().color(QPalette::Text));
  EXPECT_TRUE(dialog->Panel_ItemNameTooLong->isHidden());
  EXPECT_EQ(listViewItemIndex(dialog->ListView_AddItems), 1) << "the edited line stays selected";
  // The line keeps its type: adding the type again raises it.
  add("Twenty-one characters");
  // Lines are matched by type and not by name, so the renamed line goes from 4 to 5 and no third
  // line appears.
  EXPECT_EQ(lines(1), (Texts{"1", "5"}));

  boxes->clear();
  // Counted before the press, to compare with the table once the dialog has confirmed.
  const int items = count("items", "1=1");
  click(*dialog, "Button_CreateItems");
  EXPECT_TRUE(boxes->empty());
  EXPECT_TRUE(dialog->wasConfirmed());
  EXPECT_EQ(count("items", "1=1"), items) << "the dialog writes nothing";

  // Without a limit no name is too long.
  exec("update options set MaxItemNameLength=0");
  // Opened again so that the limit of 0 is loaded; the 21-character name that was red before is
  // now accepted.
  open();
  add("Twenty-one characters");
  EXPECT_EQ(lineColour(0), QApplication::palette().color(QPalette::Text));
  EXPECT_TRUE(dialog->Panel_ItemNameTooLong->isHidden());
}

TEST_F(BulkCreateTest, TheLineEditor) {
  open();
  // Adding has no upper limit of its own, which takes the line past the 500 that the editor's
  // quantity box can hold.
  add("Crate of books", 600);
  ModalDriver driver;
  // Two handlers are queued for two openings: this one for the first double click below, the
  // cancelling one for the second.
  driver.expect("Form_BulkItemNameEdit", [](QDialog& d) {
    auto& edit = static_cast<TForm_BulkItemNameEdit&>(d);
    EXPECT_EQ(edit.SpinEdit_Qty->value(), 500) << "the box holds at most 500";
    EXPECT_EQ(edit.SpinEdit_Qty->minimum(), 1);
    testsupport::typeText(edit, "Edit_ItemName", "");
    click(edit, "Button_OK");  // refused
    // An empty name is refused with a message and the editor stays open, so a name can still be
    // typed.
    EXPECT_TRUE(edit.isVisible());
    testsupport::typeText(edit, "Edit_ItemName", "Crates, mixed");
    click(edit, "Button_OK");
  });
  // Cancel changes nothing.
  driver.expect("Form_BulkItemNameEdit", [](QDialog& d) {
    testsupport::typeText(d, "Edit_ItemName", "Not this");
    click(d, "Button_Cancel");
  });
  selectLine(dialog->ListView_AddItems, 0);
  dialog->ListView_AddItemsDblClick();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Name");
  EXPECT_EQ(boxes->last().text, "Item name cannot be empty");
  EXPECT_EQ(lines(0), Texts{"Crates, mixed"});
  // The quantity was not touched, yet OK writes back what the box held, so the line drops from 600
  // to 500.
  EXPECT_EQ(lines(1), Texts{"500"});
  dialog->ListView_AddItemsDblClick();
  EXPECT_EQ(lines(0), Texts{"Crates, mixed"});

  // The quantity box: a text that is not a whole number reads as 1.
  TForm_BulkItemNameEdit edit;
  // Zero lies below the box's minimum of 1, so it is raised to 1.
  edit.setup("Chair", 0);
  EXPECT_EQ(edit.getQuantity(), 1);
  EXPECT_FALSE(edit.wasConfirmed());
  // Writes into the spin box's inner line edit, since setValue() could not put a text there that
  // is no number.
  edit.SpinEdit_Qty->findChild<QLineEdit*>()->setText("abc");
  EXPECT_EQ(edit.getQuantity(), 1);
  edit.setup("Chair", 42);
  EXPECT_EQ(edit.getQuantity(), 42);
  EXPECT_EQ(edit.getItemName(), "Chair");
}

// ---- the status and Create Items ----

TEST_F(BulkCreateTest, CreateItemsHandsOverTheLinesAndTheChoices) {
  open();
  // The list is still empty, which is refused before anything is confirmed.
  click(*dialog, "Button_CreateItems");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Create Items");
  EXPECT_EQ(boxes->last().text, "There are no items in the list.");
  EXPECT_FALSE(dialog->wasConfirmed());

  add("Fridge, large", 2);
  dialog->ComboBox_DeliveryCollections->setCurrentIndex(1);
  // Chosen by its text; the id expected further down, 5, is that of "Reserved" in the demo
  // database.
  dialog->ComboBox_Status->setCurrentIndex(dialog->ComboBox_Status->findText("Reserved"));
  dialog->CheckBox_RememberStatus->setChecked(true);
  click(*dialog, "Button_CreateItems");
  EXPECT_TRUE(dialog->wasConfirmed());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_TRUE(dialog->isForDelivery());
  EXPECT_EQ(dialog->getStatusId(), 5);
  // The ticked box makes Create Items store the chosen id for the next dialog to start from.
  EXPECT_EQ(localOptions.itemTypePickerStatusId, 5);
  // Closed: the lists are emptied, the lines stay for the caller.
  EXPECT_EQ(dialog->ListView_AddItems->topLevelItemCount(), 0);
  EXPECT_EQ(dialog->ListView_ItemTypes->topLevelItemCount(), 0);
  ASSERT_EQ(dialog->getItemsToCreate().size(), 1u);
  EXPECT_EQ(dialog->getItemsToCreate()[0].quantity, 2);

  // The remembered status comes back, and "Default" chooses the organisation's.
  open();
  // This is a new dialog object, so the status can only have come from localOptions.
  EXPECT_EQ(fromQ(dialog->ComboBox_Status->currentText()), "Reserved");
  EXPECT_TRUE(dialog->CheckBox_RememberStatus->isChecked());
  // Changed after open() and not loaded again by the test, so the button has to find the new
  // default by itself.
  exec("update options set DefaultItemStatusId=4");
  click(*dialog, "Button_SetDefaultStatus");
  EXPECT_EQ(fromQ(dialog->ComboBox_Status->currentText()), "Awaiting electrical test");
  dialog->CheckBox_RememberStatus->setChecked(false);
  add("Crate of books");
  click(*dialog, "Button_CreateItems");
  EXPECT_EQ(dialog->getStatusId(), 4);
  // Unticking does not just leave the old choice alone: confirming replaces the remembered 5 with
  // -1.
  EXPECT_EQ(localOptions.itemTypePickerStatusId, -1) << "not remembered";
  // Puts the default back, so that the next open() starts from "In stock" again.
  exec("update options set DefaultItemStatusId=1");

  // Cancel confirms nothing.
  open();
  add("Crate of books");
  click(*dialog, "Button_Cancel");
  EXPECT_FALSE(dialog->wasConfirmed());
  // Cancelling leaves the id at -1, so a caller has to ask wasConfirmed() first: a confirmed
  // dialog can return -1 too.
  EXPECT_EQ(dialog->getStatusId(), -1);
}

TEST_F(BulkCreateTest, ARememberedStatusThatIsGoneGivesNoSelectionAndMinusOne) {
  // An id that no status has, as when the status was deleted after being remembered.
  localOptions.itemTypePickerStatusId = 999;
  open();
  EXPECT_EQ(dialog->ComboBox_Status->currentIndex(), -1);
  // The tick follows from an id being remembered at all, not from its being found in the list.
  EXPECT_TRUE(dialog->CheckBox_RememberStatus->isChecked());
  add("Crate of books");
  click(*dialog, "Button_CreateItems");
  // An empty status box does not stop the creation; the caller gets -1, the same value that
  // "(all)" gives.
  EXPECT_TRUE(dialog->wasConfirmed());
  EXPECT_EQ(dialog->getStatusId(), -1);
}

// Under status sequencing "(all)" is the default status and asks for nothing; a refusal by the
// status rules keeps the dialog open with its lines and choices.
TEST_F(BulkCreateTest, TheStatusIsVettedFromTheDefaultStatus) {
  ASSERT_TRUE(currentOperator.login("3333"));  // neither the discard nor the move-up right
  // Set before open(), so that the dialog is opened with the sequence already enforced.
  exec("update options set EnforceStatusSequencing=1");
  open();
  add("Crate of books", 2);
  // Moved off the first entry, so that the check after the refusal can tell a kept choice from a
  // reset one.
  dialog->ComboBox_DeliveryCollections->setCurrentIndex(1);
  ModalDriver driver;
  expectDenied(driver);
  dialog->ComboBox_Status->setCurrentIndex(dialog->ComboBox_Status->findText("Awaiting electrical test"));
  click(*dialog, "Button_CreateItems");  // below "In stock" in the sequence: the move-up right
  // Both queued dialogs, the denial and the message after it, have been shown.
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(dialog->wasConfirmed());
  // Rejected is also what a QDialog reports before it is closed, so this says only that the dialog
  // was not accepted.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_EQ(lines(1), Texts{"2"});
  EXPECT_TRUE(dialog->isForDelivery());
  EXPECT_EQ(fromQ(dialog->ComboBox_Status->currentText()), "Awaiting electrical test");
  EXPECT_EQ(localOptions.itemTypePickerStatusId, -1);

  // The number of dialogs so far; the next press must not add to it.
  const size_t asked = driver.shown().size();
  dialog->ComboBox_Status->setCurrentIndex(0);  // "(all)"
  click(*dialog, "Button_CreateItems");
  EXPECT_EQ(driver.shown().size(), asked) << "nothing asked";
  // The same lines and the same operator get through once the status asks for no move in the
  // sequence.
  EXPECT_TRUE(dialog->wasConfirmed());
  EXPECT_EQ(dialog->getStatusId(), -1);
}

}  // namespace
