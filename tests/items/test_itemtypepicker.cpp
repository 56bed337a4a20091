// The item type picker worked by its control names on the demo database: the quantity with its
// limit and refusals, the weights each page gives back, choosing on both pages, the page
// buttons, the remembered status and page across a restart of the options, the vetting of the
// new items' status, and item creation through the real picker.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include "items/itemtypepicker.h"
#include "platform/qtext.h"
#include "itemsfixture.h"
#include "support/modaldriver.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/topbar.h"

using namespace itemsTest;
using testsupport::click;
using testsupport::ModalDriver;

namespace {

using Work = std::function<void(TForm_ItemTypePicker&)>;

// Queues the picker's handler; the dialogs it opens are queued after it by the caller.
void expectPicker(ModalDriver& driver, Work work) {
  // work is captured by value because the handler runs later, inside showModal, when this
  // function's parameter is gone.
  driver.expect("TForm_ItemTypePicker", [work](QDialog& d) { work(static_cast<TForm_ItemTypePicker&>(d)); });
}

void expectEposMessage(ModalDriver& driver, const std::string& text) {
  driver.expect("TEPOS_Form_Message", [text](QDialog& d) {
    EXPECT_EQ(fromQ(static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText()), text);
    click(d, "SpeedButton_OK");
  });
}

// The operator-denied dialog cancelled, then its access-denied message.
void expectDenied(ModalDriver& driver) {
  // One refused right uses up this pair of dialogs, so a test calls this once for each refusal it
  // provokes, before the picker is shown.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
    click(d, "SpeedButton_OK");
  });
}

// Returns null with a recorded failure when no row matches; clickRow checks for that, and other
// callers that read the row must do so themselves.
QTreeWidgetItem* rowWithText(QTreeWidget* list, const QString& text) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0) == text) return list->topLevelItem(i);
  ADD_FAILURE() << "no row " << fromQ(text);
  return nullptr;
}

// Finds the type on the Quick Find page and highlights its row.
void quickFind(TForm_ItemTypePicker& p, const std::string& text) {
  // The page is brought to the front first, then the text is typed, which fills the list. Row 0 is
  // highlighted whatever it is, so callers pass a text whose first hit is the type they want.
  click(p, "TabButton_QuickFind");
  testsupport::typeText(p, "Edit_QuickFind", text);
  ASSERT_GT(p.ListView_QuickFind->topLevelItemCount(), 0) << text;
  p.ListView_QuickFind->setCurrentItem(p.ListView_QuickFind->topLevelItem(0));
}

void clickRow(QTreeWidget* list, QTreeWidgetItem* row) {
  ASSERT_NE(row, nullptr);
  // Mouse events for a tree go to its viewport, and visualItemRect is in viewport coordinates, so
  // the row must be scrolled into view for the click to hit it. processEvents then lets queued
  // reactions finish before the caller looks.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
  QApplication::processEvents();
}

void selectStatus(TForm_ItemTypePicker& p, const char* name) {
  // findText gives -1 for an unknown name, and setting that index would silently clear the choice,
  // so the helper stops first.
  const int index = p.ComboBox_Status->findText(name);
  ASSERT_GE(index, 0) << name;
  p.ComboBox_Status->setCurrentIndex(index);
}

class ItemTypePickerTest : public ItemsTest {
 protected:
  // localOptions is shared between tests, so each one starts with no remembered status (-1) and no
  // remembered page (empty). This is done after the base SetUp, so these values win.
  void SetUp() override {
    ItemsTest::SetUp();
    localOptions.itemTypePickerStatusId = -1;
    localOptions.itemTypePickerMode.clear();
  }
  void TearDown() override {
    // The options file outlives the test: leave the picker's options in it as they started.
    localOptions.itemTypePickerStatusId = -1;
    localOptions.itemTypePickerMode.clear();
    saveLocalOptions();
    ItemsTest::TearDown();
  }
  // As a restart does it: written, forgotten, read again.
  static void restartOptions() {
    saveLocalOptions();
    // The defaults wipe the copy in memory, so what the test sees next can only have come from the
    // saved file. Without this an option missing from the file would seem to survive.
    localOptions = localOptions_t{};
    loadLocalOptions();
  }
  int addCategory(const std::string& name) {
    exec("insert into ItemCategories (CategoryName) values ('" + name + "')");
    return number("select CategoryId from ItemCategories where CategoryName='" + name + "'");
  }
};

// The buttons and OK enforce the limit separately. 49 steps to 50 and the next step is refused,
// while 51 put straight into the box is caught by OK. Going down, 3 steps to 2 but 1 stays 1.
TEST_F(ItemTypePickerTest, QuantityLimitAndSteps) {
  TForm_ItemTypePicker p;
  p.setup(-1, false, true, true);
  EXPECT_EQ(p.Edit_Quantity->text(), "1");
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    p.Edit_Quantity->setText("49");
    click(p, "SpeedButton_QtyAdd");
    EXPECT_EQ(p.Edit_Quantity->text(), "50");
    click(p, "SpeedButton_QtyAdd");  // the message
    EXPECT_EQ(p.Edit_Quantity->text(), "50");
    p.Edit_Quantity->setText("1");
    click(p, "SpeedButton_QtySubtract");
    EXPECT_EQ(p.Edit_Quantity->text(), "1");
    p.Edit_Quantity->setText("3");
    click(p, "SpeedButton_QtySubtract");
    EXPECT_EQ(p.Edit_Quantity->text(), "2");

    quickFind(p, "Sofa");
    p.Edit_Quantity->setText("51");
    click(p, "Button_OK");  // the message
    EXPECT_FALSE(p.wasPicked());
    EXPECT_TRUE(p.isVisible());
    p.Edit_Quantity->setText("50");
    click(p, "Button_OK");
  });
  expectEposMessage(driver, "The maximum allowed quantity is 50");
  expectEposMessage(driver, "The maximum allowed quantity is 50");
  EXPECT_EQ(showModal(p), QDialog::Accepted);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getQuantity(), 50);
  EXPECT_EQ(p.getItemTypeId(), 2);
  EXPECT_EQ(p.getItemTypeName(), "Sofa");
}

TEST_F(ItemTypePickerTest, AQuantityThatIsNotAWholeNumberIsRefused) {
  TForm_ItemTypePicker p;
  p.setup(-1, false, true, true);
  ModalDriver driver;
  expectPicker(driver, [this](TForm_ItemTypePicker& p) {
    quickFind(p, "Sofa");
    // Four texts times three buttons give twelve refusals. Clearing the recorded boxes each round
    // lets the count of 1 prove that each press shows exactly one.
    for (const char* text : {"1.5", "", "1-", "-"}) {
      for (const char* button : {"Button_OK", "SpeedButton_QtyAdd", "SpeedButton_QtySubtract"}) {
        SCOPED_TRACE(std::string(text) + " " + button);
        boxes->clear();
        p.Edit_Quantity->setText(text);
        click(p, button);
        ASSERT_EQ(boxes->count(), 1u);
        EXPECT_EQ(boxes->last().text, "Please enter the quantity as a whole number.");
        EXPECT_EQ(boxes->last().caption, "");
        EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
        EXPECT_EQ(p.Edit_Quantity->text(), text);
        EXPECT_FALSE(p.wasPicked());
      }
    }
    // Typed keys pass the numeric filter; 0 and below pass the picker.
    p.Edit_Quantity->clear();
    // The key filter drops letters but lets digits, point and minus through, so "1.-" can be
    // typed. That is why the buttons still need their own whole-number check.
    QTest::keyClicks(p.Edit_Quantity, "a1b.x-");
    EXPECT_EQ(p.Edit_Quantity->text(), "1.-");
    p.Edit_Quantity->setText("0");
    boxes->clear();
    click(p, "Button_OK");
    EXPECT_TRUE(boxes->empty());
  });
  showModal(p);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getQuantity(), 0);
}

// The weight given back follows the text in the list, not the stored value. 12.34 is shown as
// "12.3" in the item type list and comes back as 12.3, while Quick Find shows two decimals and
// gives 12.34.
TEST_F(ItemTypePickerTest, WeightsAsEachPageShowsThem) {
  const int category = addCategory("Kitchenware");
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, weight, DefaultPrice) values "
       "('Teapot', " + std::to_string(category) + ", 'TPT', 12.34, 4.5)");
  exec("insert into weights (WeightDescription, fkCategoryId, TypeCode, weight) values "
       "('Upright piano', " + std::to_string(category) + ", 'PNO', 1234.5)");
  const int teapot = number("select WeightId from weights where TypeCode='TPT'");

  const struct {
    const char* how;
    Work work;
    float weight;
  } cases[] = {
      {"categories",
       [](TForm_ItemTypePicker& p) {
         // Opening the category fills the item type list, so the row can be looked up only after
         // this click.
         clickRow(p.ListView_Categories, rowWithText(p.ListView_Categories, "Kitchenware"));
         QTreeWidgetItem* row = rowWithText(p.ListView_ItemTypes, "Teapot");
         ASSERT_NE(row, nullptr);
         EXPECT_EQ(row->text(1), "£4.50");
         EXPECT_EQ(row->text(2), "12.3");
         p.ListView_ItemTypes->setCurrentItem(row);
         click(p, "Button_OK");
       },
       12.3f},
      {"quick find", [](TForm_ItemTypePicker& p) { quickFind(p, "teapot"); click(p, "Button_OK"); }, 12.34f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TForm_ItemTypePicker p;
    p.setup(-1, false, false, true);
    ModalDriver driver;
    expectPicker(driver, c.work);
    showModal(p);
    EXPECT_TRUE(p.wasPicked());
    EXPECT_EQ(p.getItemTypeId(), teapot);
    EXPECT_EQ(p.getItemTypeName(), "Teapot");
    EXPECT_EQ(p.getCategoryId(), category);
    EXPECT_FLOAT_EQ(p.getWeight(), c.weight);
  }

  TForm_ItemTypePicker p;
  p.setup(-1, false, false, true);
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    quickFind(p, "upright");
    // The shown text has a thousands comma, and the weight has to come back as 1234.5, not as the
    // 1 before the comma.
    EXPECT_EQ(p.ListView_QuickFind->topLevelItem(0)->text(4), "1,234.50");
    EXPECT_EQ(p.ListView_QuickFind->topLevelItem(0)->text(1), "Kitchenware");
    click(p, "Button_OK");
  });
  showModal(p);
  EXPECT_FLOAT_EQ(p.getWeight(), 1234.5f);
}

TEST_F(ItemTypePickerTest, ChoosingOnTheCategoriesPage) {
  TForm_ItemTypePicker p;
  p.setup(-1, false, false, true);
  ModalDriver driver;
  expectPicker(driver, [this](TForm_ItemTypePicker& p) {
    EXPECT_EQ(p.Frame_TopBarCategories->getCaption(), "Select a category");
    // Nothing is highlighted yet, so OK is refused and the dialog stays open for the steps that
    // follow.
    click(p, "Button_OK");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Please highlight an item type and press OK");
    EXPECT_EQ(boxes->last().caption, "");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

    clickRow(p.ListView_Categories, rowWithText(p.ListView_Categories, "Furniture"));
    EXPECT_EQ(p.PageControl_Categories->currentIndex(), TForm_ItemTypePicker::ItemCategoriesSheet)
        << "one click opens the category";
    EXPECT_EQ(p.Frame_TopBarItemTypes->getCaption(), "Furniture");
    for (int i = 1; i < p.ListView_ItemTypes->topLevelItemCount(); ++i)
      EXPECT_LT(p.ListView_ItemTypes->topLevelItem(i - 1)->text(0).compare(p.ListView_ItemTypes->topLevelItem(i)->text(0),
                                                                          Qt::CaseInsensitive),
                0)
          << "by description";
    p.ListView_ItemTypes->setCurrentItem(rowWithText(p.ListView_ItemTypes, "Wardrobe"));
    // Back changes only the page. The highlight in the item type list remains, and OK on the top
    // page takes it, so "Wardrobe" is chosen with its category 2.
    click(p, "Button_Back");
    EXPECT_EQ(p.PageControl_Categories->currentIndex(), TForm_ItemTypePicker::TopCategoriesSheet);
    click(p, "Button_OK");
  });
  showModal(p);
  EXPECT_TRUE(p.wasPicked()) << "the type still highlighted behind Back";
  EXPECT_EQ(p.getItemTypeId(), 4);
  EXPECT_EQ(p.getCategoryId(), 2);
  EXPECT_EQ(localOptions.itemTypePickerMode, "Categories");
}

TEST_F(ItemTypePickerTest, ChoosingOnTheQuickFindPage) {
  TForm_ItemTypePicker p;
  p.setup(-1, false, false, true);
  ModalDriver driver;
  expectPicker(driver, [this](TForm_ItemTypePicker& p) {
    click(p, "TabButton_QuickFind");
    EXPECT_TRUE(p.Edit_QuickFind->hasFocus());
    testsupport::typeText(p, "Edit_QuickFind", "zzz");
    EXPECT_EQ(p.ListView_QuickFind->topLevelItemCount(), 0);
    click(p, "Button_OK");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Please highlight an item type in the Quick Find list and press OK");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    EXPECT_TRUE(p.isVisible());

    quickFind(p, "fr");
    EXPECT_EQ(p.ListView_QuickFind->topLevelItem(0)->text(0), "Fridge freezer");
    EXPECT_EQ(p.ListView_QuickFind->topLevelItem(0)->text(3), "£75.00");
    QTest::keyClick(p.Edit_QuickFind, Qt::Key_Return);  // Enter in the search box is OK
  });
  showModal(p);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getItemTypeId(), 6);
  // The category comes with the type that was found; none was opened here.
  EXPECT_EQ(p.getCategoryId(), 3);
  EXPECT_EQ(localOptions.itemTypePickerMode, "Quick Find");
}

TEST_F(ItemTypePickerTest, ThePageButtonsMoveAsThePageKeysDo) {
  // Sixty more categories give the list enough rows for a page step to be more than one row, which
  // the test checks with byButton above 1.
  for (int i = 10; i < 70; ++i) addCategory("Category " + std::to_string(i));
  TForm_ItemTypePicker p;
  p.setup(-1, false, false, true);
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    QTreeWidget* list = p.ListView_Categories;
    auto highlight = [list] { return list->indexOfTopLevelItem(list->currentItem()); };
    list->setCurrentItem(list->topLevelItem(0));
    click(p, "SpeedButton_CategoriesNextPage");
    const int byButton = highlight();
    EXPECT_TRUE(list->hasFocus());
    // Back to row 0, so that the button and the Page Down key start from the same row and their
    // landing places can be compared.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(byButton, highlight());
    EXPECT_GT(byButton, 1);
    click(p, "SpeedButton_CategoriesPriorPage");
    EXPECT_EQ(highlight(), 0);

    // A list the operator cannot see is not moved.
    clickRow(list, list->topLevelItem(0));
    // The click has just opened that category and put this list out of sight. Row 0 is made
    // current again, so the check below has a known starting row.
    list->setCurrentItem(list->topLevelItem(0));
    p.pageList(list, false);
    EXPECT_EQ(highlight(), 0);
    QTest::keyClick(p.ListView_ItemTypes, Qt::Key_Escape);  // Escape anywhere is Cancel
  });
  EXPECT_EQ(showModal(p), QDialog::Rejected);
  EXPECT_FALSE(p.wasPicked());
}

// Each block builds and destroys its own picker, and restartOptions between them leaves the file
// as the only link. The rounds run in order: remember and accept, cancel, accept without
// remembering, then look at the result; each relies on what the rounds before it saved.
TEST_F(ItemTypePickerTest, TheRememberedStatusAndPageSurviveARestart) {
  {
    TForm_ItemTypePicker p;
    p.setup(-1, true, true, true);
    EXPECT_EQ(fromQ(p.windowTitle()), "Select Item Type and Status");
    EXPECT_EQ(p.ComboBox_Status->itemText(0), "(all)");
    EXPECT_EQ(p.ComboBox_Status->currentText(), "In stock") << "the organisation's default";
    EXPECT_FALSE(p.CheckBox_Remember->isChecked());
    ModalDriver driver;
    expectPicker(driver, [](TForm_ItemTypePicker& p) {
      selectStatus(p, "Awaiting electrical test");
      p.CheckBox_Remember->setChecked(true);
      quickFind(p, "Sofa");
      click(p, "Button_OK");
    });
    showModal(p);
    EXPECT_EQ(p.getStatusId(), 4);
  }
  restartOptions();
  {
    TForm_ItemTypePicker p;
    p.setup(-1, true, true, true);
    EXPECT_EQ(p.ComboBox_Status->currentText(), "Awaiting electrical test");
    EXPECT_TRUE(p.CheckBox_Remember->isChecked());
    EXPECT_EQ(p.PageControl_Main->currentIndex(), TForm_ItemTypePicker::QuickFindPage);
    // Cancel changes neither option.
    ModalDriver driver;
    expectPicker(driver, [](TForm_ItemTypePicker& p) {
      // The page, status and check box are all changed before Cancel, so a page or status stored
      // too early would show in the options read back below.
      click(p, "TabButton_Categories");
      selectStatus(p, "Reserved");
      p.CheckBox_Remember->setChecked(false);
      click(p, "Button_Cancel");
    });
    showModal(p);
    EXPECT_FALSE(p.wasPicked());
    EXPECT_EQ(p.getStatusId(), -1);
    EXPECT_EQ(p.getItemTypeId(), -1);
  }
  restartOptions();
  EXPECT_EQ(localOptions.itemTypePickerStatusId, 4);
  EXPECT_EQ(localOptions.itemTypePickerMode, "Quick Find");
  {
    TForm_ItemTypePicker p;
    p.setup(-1, true, true, true);
    ModalDriver driver;
    expectPicker(driver, [](TForm_ItemTypePicker& p) {
      // Unticking drops the remembered status on OK, but the page is remembered regardless: the
      // last block opens on the categories page with the default status.
      p.CheckBox_Remember->setChecked(false);
      click(p, "TabButton_Categories");
      clickRow(p.ListView_Categories, rowWithText(p.ListView_Categories, "Household"));
      p.ListView_ItemTypes->setCurrentItem(p.ListView_ItemTypes->topLevelItem(0));
      click(p, "Button_OK");
    });
    showModal(p);
    EXPECT_EQ(p.getStatusId(), 4) << "chosen, though not remembered";
  }
  restartOptions();
  {
    TForm_ItemTypePicker p;
    p.setup(-1, true, true, true);
    EXPECT_EQ(p.ComboBox_Status->currentText(), "In stock");
    EXPECT_FALSE(p.CheckBox_Remember->isChecked());
    EXPECT_EQ(p.PageControl_Main->currentIndex(), TForm_ItemTypePicker::CategoriesPage);
  }
}

TEST_F(ItemTypePickerTest, ARememberedStatusThatIsGoneSelectsNothing) {
  localOptions.itemTypePickerStatusId = 99;
  TForm_ItemTypePicker p;
  p.setup(-1, true, false, true);
  // Status 99 matches no entry, so the box has no selection and does not fall back to the default.
  // OK is still accepted and gives -1, the same as "(all)" does.
  EXPECT_EQ(p.ComboBox_Status->currentIndex(), -1);
  EXPECT_TRUE(p.CheckBox_Remember->isChecked());
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    quickFind(p, "Sofa");
    click(p, "Button_OK");
  });
  showModal(p);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getStatusId(), -1);
}

TEST_F(ItemTypePickerTest, APreselectedTypeIsShownAndGivenBack) {
  // Set beforehand so that the last check can tell an untouched option from one overwritten by OK.
  localOptions.itemTypePickerMode = "Quick Find";
  TForm_ItemTypePicker p;
  p.setup(3, false, false, true);
  EXPECT_EQ(fromQ(p.windowTitle()), "Select Item Type");
  EXPECT_EQ(p.Label_Preselected->text(), "Item Type: Armchair");
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    // isVisible is false for every child of a dialog that is not shown, so these checks mean
    // something only here, while the picker is open.
    EXPECT_FALSE(p.PageControl_Main->isVisible());
    EXPECT_FALSE(p.Panel_Status->isVisible());
    EXPECT_FALSE(p.Panel_Quantity->isVisible());
    click(p, "Button_OK");
  });
  showModal(p);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getItemTypeId(), 3);
  EXPECT_EQ(p.getItemTypeName(), "Armchair");
  EXPECT_FLOAT_EQ(p.getWeight(), 20.0f);
  // No page was used, so the category stays at -1, while the name and weight are still given for
  // the preselected type.
  EXPECT_EQ(p.getCategoryId(), -1);
  EXPECT_EQ(localOptions.itemTypePickerMode, "Quick Find") << "no page was in front";
}

TEST_F(ItemTypePickerTest, TheNewItemsStatusIsVetted) {
  ASSERT_TRUE(currentOperator.login("3333"));  // neither the discard nor the move-up right
  exec("update options set EnforceStatusSequencing=1");  // "Default" reads the options again
  TForm_ItemTypePicker p;
  p.setup(-1, true, true, true);
  // The move-up refusal below depends on this option, so the test stops here if setup did not read
  // it.
  ASSERT_TRUE(remoteOptions.EnforceStatusSequencing);
  ModalDriver driver;
  expectPicker(driver, [&driver](TForm_ItemTypePicker& p) {
    quickFind(p, "Sofa");
    selectStatus(p, "Sold");
    click(p, "Button_OK");  // the discard right is asked and refused
    EXPECT_FALSE(p.wasPicked());
    EXPECT_TRUE(p.isVisible());
    selectStatus(p, "Awaiting electrical test");  // below the default "In stock" in the sequence
    click(p, "Button_OK");  // the move-up right is asked and refused
    EXPECT_FALSE(p.wasPicked());
    // The number of dialogs shown so far is taken before the last OK, so an equal number
    // afterwards proves that the default status opened none.
    const size_t asked = driver.shown().size();
    p.ComboBox_Status->setCurrentIndex(0);  // "(all)": the default status, nothing to ask
    click(p, "Button_OK");
    EXPECT_EQ(driver.shown().size(), asked);
  });
  expectDenied(driver);
  expectDenied(driver);
  showModal(p);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getStatusId(), -1);
}

// Here the picker is created inside createItemFromType, so the test reaches it only through the
// queued handler, and the result is judged by the item in the database.
TEST_F(ItemTypePickerTest, ItemCreationOpensTheRealPicker) {
  ASSERT_TRUE(currentOperator.login("3333"));
  ModalDriver driver;
  expectPicker(driver, [](TForm_ItemTypePicker& p) {
    EXPECT_TRUE(p.Panel_Status->isVisibleTo(&p));
    EXPECT_TRUE(p.Panel_Quantity->isVisibleTo(&p));
    quickFind(p, "Sofa");
    p.Edit_Quantity->setText("3");
    selectStatus(p, "Sold");
    click(p, "Button_OK");  // refused: stays open
    selectStatus(p, "Reserved");
    click(p, "Button_OK");
  });
  expectDenied(driver);
  const int id = createItemFromType(false, -1, "", 0, -1, -1, false);
  ASSERT_GT(id, 0);
  // The picked quantity of 3 ends up in the name, and the status checked below is the second
  // choice, "Reserved" (5), not the refused "Sold".
  EXPECT_EQ(getItemName(id), "3x Sofa");
  const std::string where = " from items where ItemId=" + std::to_string(id);
  EXPECT_EQ(number("select fkItemTypeId" + where), 2);
  EXPECT_EQ(number("select fkItemStatusId" + where), 5);

  // Cancelled: nothing is created.
  const int items = count("items", "1=1");
  // Cancel must come out of createNewItem as -1, and the row count taken before shows that no item
  // was left behind.
  expectPicker(driver, [](TForm_ItemTypePicker& p) { click(p, "Button_Cancel"); });
  EXPECT_EQ(createNewItem(false), -1);
  EXPECT_EQ(count("items", "1=1"), items);
}

}  // namespace
