// The item categories and types editors on the demo database (categories Electrical,
// Furniture, General and Household): the chooser and the type list, adding, renaming and
// deleting categories and types with their refusals, the type editor's defaults, VAT codes,
// refusals and barcode label.
#include <QComboBox>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "items/itemcategorylist.h"
#include "items/itemtypeedit.h"
#include "itemsfixture.h"
#include "platform/memoryspool.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"

namespace {

using namespace itemsTest;
using testsupport::ModalDriver;

// Holds the list window under test with helpers of two kinds. Some read the widgets, so a check on
// them also proves that the window was refreshed; the others write rows directly and must run
// before the window loads the data they add.
class CategoriesTest : public ItemsTest {
 protected:
  // Keeps the order shown, so comparisons with it also check the sorting.
  std::vector<std::string> chooser() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.ComboBox_Categories->count(); ++i) names.push_back(fromQ(list.ComboBox_Categories->itemText(i)));
    return names;
  }
  std::string chosen() const { return fromQ(list.ComboBox_Categories->currentText()); }
  std::vector<std::string> types() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.ListView_ItemTypes->topLevelItemCount(); ++i)
      names.push_back(fromQ(list.ListView_ItemTypes->topLevelItem(i)->text(0)));
    return names;
  }
  // A name that is not listed gives index -1, which clears the choice and makes the assertion
  // fail. The assertion leaves only this helper; the test itself goes on.
  void choose(const std::string& category) {
    list.ComboBox_Categories->setCurrentIndex(list.ComboBox_Categories->findText(toQ(category)));
    ASSERT_EQ(chosen(), category);
  }
  // Wants exactly one row whose first column equals the name. The assertion also keeps front()
  // from being called on an empty list.
  void highlight(const std::string& type) {
    const auto found = list.ListView_ItemTypes->findItems(toQ(type), Qt::MatchExactly, 0);
    ASSERT_EQ(found.size(), 1);
    list.ListView_ItemTypes->setCurrentItem(found.front());
  }
  // The caller picks the id, so later checks can name the row directly. The name is spliced
  // between quotes and must not hold an apostrophe.
  void addCategory(int id, const std::string& name) {
    exec("insert into ItemCategories (CategoryId, CategoryName) values (" + std::to_string(id) + ", '" + name + "')");
  }
  // With system set the type is built in: the type list leaves it out, yet it still belongs to its
  // category and takes part in deleting it.
  void addType(int id, int categoryId, const std::string& name, bool system = false) {
    exec("insert into weights (WeightId, WeightDescription, fkCategoryId, system) values (" + std::to_string(id) + ", '" +
         name + "', " + std::to_string(categoryId) + ", " + (system ? "1" : "0") + ")");
  }
  // The counter is static, so it runs on across tests in one process and no two added items share
  // a number; the first is 7501.
  void addItem(int typeId, bool system = false) {
    static int number = 7500;
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, system) values (" +
         std::to_string(++number) + ", 'Item', " + std::to_string(typeId) + ", 1, 1, " + (system ? "1" : "0") + ")");
  }

  TForm_ItemCategoryList list;
};

// The rows are changed before loadCategories because the window shows what it read at that moment.
TEST_F(CategoriesTest, TheChooserAndTheItemTypesList) {
  exec("update weights set LowStockTrigger=7 where WeightId=3");  // Armchair: not monitored
  exec("update weights set IncludeInReuseCredits=0 where WeightId=9");
  list.loadCategories(false, true);
  EXPECT_EQ(fromQ(list.windowTitle()), "Manage Item Types");
  EXPECT_EQ(chooser(), (std::vector<std::string>{"Electrical", "Furniture", "General", "Household"}));
  EXPECT_EQ(chosen(), "Electrical");
  EXPECT_EQ(types(), (std::vector<std::string>{"Fridge freezer", "Washing machine"}));
  // Joins the nine columns of a row with "|", so a single comparison covers the content and the
  // column order.
  auto row = [this](int index) {
    QStringList cells;
    for (int c = 0; c < 9; ++c) cells << list.ListView_ItemTypes->topLevelItem(index)->text(c);
    return fromQ(cells.join("|"));
  };
  // The pound sign is its own literal because a hex escape takes in every hex digit after it:
  // written in one piece, "\xA3" followed by "80" would be read as a single oversized character.
  EXPECT_EQ(row(1), "Washing machine|WMC|65|\xC2\xA3" "80.00|\xC2\xA3" "70.00|1|1|Yes|5");
  // Loading chooses a category but highlights no type, and -1 says so.
  EXPECT_EQ(list.getSelectedItemTypeId(), -1);

  choose("Furniture");
  const std::vector<std::string> furniture = types();
  EXPECT_EQ(furniture.front(), "Antique dresser");
  highlight("Armchair");
  EXPECT_EQ(list.getSelectedItemTypeId(), 3);
  // The row's position is taken from the highlighted entry, so the check does not depend on where
  // Armchair sorts.
  const int armchair = list.ListView_ItemTypes->currentIndex().row();
  EXPECT_EQ(list.ListView_ItemTypes->topLevelItem(armchair)->text(5), "-") << "an unmonitored type's trigger";
  highlight("Bookcase");
  // Column 7 is the reuse credits column: "Yes" for the washing machine above, and blank for this
  // type, whose flag was cleared at the start.
  EXPECT_EQ(list.ListView_ItemTypes->topLevelItem(list.ListView_ItemTypes->currentIndex().row())->text(7), "");
  choose("Household");
  EXPECT_EQ(types(), (std::vector<std::string>{"Box of crockery"}));
  // The weight keeps its decimal only when it has one: 8.5 here, but 65 for the washing machine.
  EXPECT_EQ(list.ListView_ItemTypes->topLevelItem(0)->text(2), "8.5");
  EXPECT_EQ(list.ListView_ItemTypes->columnWidth(1), 120);
  EXPECT_EQ(list.ListView_ItemTypes->header()->sectionResizeMode(1), QHeaderView::Fixed);
}

// The new name moves the category from the last place to the first. The choice must therefore
// follow the category and not its position, and its type list must stay the same.
TEST_F(CategoriesTest, ARenamedCategoryStaysChosenAndANewOneIsListed) {
  list.loadCategories(false, true);
  choose("Household");
  {
    // The handler is registered before the click, because the click opens a modal dialog and
    // returns only once that dialog is closed. A pending count of 0 afterwards proves that the
    // dialog did open.
    ModalDriver driver;
    driver.expect("TForm_ItemCategoryEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Edit Item Category");
      testsupport::typeText(d, "DBEdit_CategoryName", "Aardvark goods");
      testsupport::click(d, "Button_Save");
    });
    testsupport::click(list, "Button_EditCategory");
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(chooser().front(), "Aardvark goods");
  EXPECT_EQ(chosen(), "Aardvark goods");
  EXPECT_EQ(types(), (std::vector<std::string>{"Box of crockery"}));

  {
    ModalDriver driver;
    // Two handlers are queued for the two clicks and used in order. The first saves the suggested
    // name unchanged, the second types a name and cancels.
    driver.expect("TForm_ItemCategoryEdit", [](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "New Item Category");
      EXPECT_EQ(fromQ(static_cast<TForm_ItemCategoryEdit&>(d).DBEdit_CategoryName->text()), "New item category");
      testsupport::click(d, "Button_Save");
    });
    driver.expect("TForm_ItemCategoryEdit", [](QDialog& d) {
      testsupport::typeText(d, "DBEdit_CategoryName", "Never kept");
      testsupport::click(d, "Button_Cancel");
    });
    testsupport::click(list, "Button_AddCategory");
    testsupport::click(list, "Button_AddCategory");
    EXPECT_EQ(driver.pending(), 0u);
  }
  EXPECT_EQ(chooser(),
            (std::vector<std::string>{"Aardvark goods", "Electrical", "Furniture", "General", "New item category"}));
  EXPECT_EQ(chosen(), "Aardvark goods") << "the chosen category stays chosen";
  // Cancel must leave no row behind, even though the dialog opened with a new category.
  EXPECT_EQ(count("ItemCategories", "CategoryName='Never kept'"), 0);
  EXPECT_TRUE(boxes->empty());
}

// Goes through the outcomes of a delete in turn: refused because items use the types, refused by a
// key, refused half way, declined by the user, and carried out. Each refusal must leave both the
// category and its types in place.
TEST_F(CategoriesTest, DeletingCategories) {
  addCategory(20, "Zeta spares");  // a type and a built-in type, no items: both go with it
  addType(40, 20, "Spare part");
  addType(41, 20, "Built-in spare", true);
  addCategory(21, "Built in only");  // only a built-in type, used by a built-in item
  addType(42, 21, "Built-in type", true);
  addItem(42, true);
  addCategory(22, "Defaults");  // its type is the organisation's default item type
  addType(43, 22, "Default type");
  exec("update options set DefaultItemTypeId=43");
  list.loadCategories(false, true);

  choose("Built in only");
  // The list shows no type for this category, but its built-in type 42 is used by one built-in
  // item. Both count, so the message says 1 and the category stays.
  list.Button_DeleteCategoryClick();
  EXPECT_EQ(boxes->last().text,
            "This category cannot be deleted because its contains item types are used by 1 existing items.\n\nThese "
            "items will need to be assigned to another category first.");
  EXPECT_EQ(boxes->last().caption, "");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(count("ItemCategories", "CategoryId=21"), 1);

  // A key refuses the type: the type and the category both stay.
  boxes->clear();
  // No item uses type 43, so the question is asked and answered yes by default. The options row
  // still refers to the type, so the delete fails in the database and a second box reports it.
  choose("Defaults");
  list.Button_DeleteCategoryClick();
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->boxes()[0].text, "Are you sure that you want to delete this category and all item types within it?");
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Category");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(count("weights", "WeightId=43"), 1);
  EXPECT_EQ(count("ItemCategories", "CategoryId=22"), 1);
  EXPECT_EQ(chosen(), "Defaults");

  // The category's own delete refused after its types went: the types come back.
  exec("update options set DefaultItemTypeId=2");
  // The options row now points at type 2, so type 43 itself can be deleted. Only the category's
  // delete is refused, and that comes after the types. Finding type 43 again shows that both
  // deletes are undone together.
  db->refuseStatements("ItemCategories", "DELETE");
  boxes->clear();
  list.Button_DeleteCategoryClick();
  EXPECT_EQ(boxes->last().caption, "Cannot Delete Category");
  EXPECT_EQ(count("weights", "WeightId=43"), 1);
  EXPECT_EQ(count("ItemCategories", "CategoryId=22"), 1);
  // The refusal stays in force until its trigger is dropped, and the deletes below need it gone.
  // The trigger's name is made up of the table and the statement.
  db->dropTrigger("ItemCategories", "test_refuse_ItemCategories_DELETE");

  // Deleting the chosen category chooses the first.
  boxes->clear();
  choose("Zeta spares");
  // Applies to the next box only. The first click is answered no and keeps the category; the
  // second falls back to yes and deletes it.
  boxes->answerNext(MsgNo);
  list.Button_DeleteCategoryClick();
  EXPECT_EQ(count("ItemCategories", "CategoryId=20"), 1);
  list.Button_DeleteCategoryClick();
  EXPECT_EQ(count("ItemCategories", "CategoryId=20"), 0);
  EXPECT_EQ(count("weights", "fkCategoryId=20"), 0) << "the built-in type went with it";
  // The first name in sort order is now "Built in only", ahead of "Defaults" and the demo
  // categories.
  EXPECT_EQ(chosen(), "Built in only");
  EXPECT_EQ(types(), std::vector<std::string>{}) << "built-in types are not listed";

  // The last category: the chooser and the list are left empty.
  exec("update ItemCategories set system=1 where CategoryId<>22");
  // Reloaded after the other categories were marked as built in. The chooser leaves those out, so
  // category 22 is the only one to choose.
  list.loadCategories(true, true);
  EXPECT_EQ(chooser(), std::vector<std::string>{"Defaults"});
  list.Button_DeleteCategoryClick();
  EXPECT_EQ(count("ItemCategories", "CategoryId=22"), 0);
  EXPECT_EQ(list.ComboBox_Categories->count(), 0);
  // With an empty chooser there is no id to return, and -1 stands for that. The two button
  // handlers below must stop on it without opening a box or a dialog.
  EXPECT_EQ(list.getSelectedCategoryId(), -1);
  EXPECT_EQ(list.ListView_ItemTypes->topLevelItemCount(), 0);
  boxes->clear();
  list.Button_DeleteCategoryClick();
  list.Button_AddItemTypeClick();
  EXPECT_TRUE(boxes->empty()) << "nothing happens without a category";
}

// One type is in use and the other is not. Type 44 is added to category 4, Household, so that both
// are listed side by side.
TEST_F(CategoriesTest, DeletingItemTypes) {
  addType(44, 4, "Cutlery set");
  list.loadCategories(false, true);
  choose("Household");
  highlight("Box of crockery");
  list.Button_DeleteItemTypeClick();
  // The expected number is counted from the demo items, so the test does not depend on how many of
  // them use type 8.
  EXPECT_EQ(boxes->last().text,
            "This item type cannot be deleted because it is used by " +
                std::to_string(count("items", "fkItemTypeId=8")) +
                " existing items.\n\nThese items will need to reassgined first.");
  EXPECT_EQ(boxes->last().caption, "");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(count("weights", "WeightId=8"), 1);

  highlight("Cutlery set");
  // No item uses this type, so the question is asked, answered yes by default, and the row is
  // deleted and taken off the list.
  list.Button_DeleteItemTypeClick();
  EXPECT_EQ(boxes->last().text, "Are you sure that you want to delete this item type?");
  EXPECT_EQ(count("weights", "WeightId=44"), 0);
  EXPECT_EQ(types(), (std::vector<std::string>{"Box of crockery"}));
}

// Follows a new type from the chosen category through the dialog's suggested values to the stored
// row, including what becomes of number fields that are left empty.
TEST_F(CategoriesTest, ANewItemTypeItsDefaultsAndItsEmptiedCounts) {
  list.loadCategories(false, true);
  choose("Household");
  ModalDriver driver;
  driver.expect("TForm_ItemTypeEdit", [](QDialog& d) {
    auto& editor = static_cast<TForm_ItemTypeEdit&>(d);
    EXPECT_EQ(fromQ(d.windowTitle()), "New Item Type");
    EXPECT_EQ(fromQ(editor.DBEdit_WeightDescription->text()), "New item type");
    EXPECT_EQ(fromQ(editor.DBLookupComboBox_Category->currentText()), "Household");
    EXPECT_EQ(fromQ(editor.DBEdit_weight->text()), "0");
    EXPECT_EQ(fromQ(editor.DBEdit_StockTarget->text()), "1");
    EXPECT_EQ(fromQ(editor.DBEdit_VisibleUserLevel->text()), "1");
    EXPECT_TRUE(editor.DBCheckBox_IncludeInReuseCredits->isChecked());
    // isHidden reports the panel's own setting. isVisible would also depend on whether the windows
    // around it are on screen.
    EXPECT_TRUE(editor.Panel_StockLevels->isHidden()) << "shown only while monitoring";
    editor.DBCheckBox_MonitorStockLevel->click();
    EXPECT_FALSE(editor.Panel_StockLevels->isHidden());
    EXPECT_EQ(editor.Frame_VatCodePicker_DefaultPrice->getVatCodeId(), -1) << "follows the default code";
    testsupport::typeText(d, "DBEdit_WeightDescription", "Cutlery set");
    // These two fields are emptied on purpose. Empty text is accepted here and stored as a number:
    // 1 for the parts count and 0 for the batch number, as checked below.
    testsupport::typeText(d, "DBEdit_DefaultPartsCount", "");
    testsupport::typeText(d, "DBEdit_DefaultBatchNumber", "");
    testsupport::typeText(d, "DBEdit_LowStockTrigger", "3");
    testsupport::click(d, "Button_Save");
  });
  list.Button_AddItemTypeClick();
  EXPECT_EQ(driver.pending(), 0u);
  DataSet ds;
  // Read back by name, because the id was given out during the save.
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from weights where WeightDescription='Cutlery set'"));
  EXPECT_EQ(ds.fieldByName("DefaultPartsCount").asInteger(), 1);
  EXPECT_EQ(ds.fieldByName("DefaultBatchNumber").asInteger(), 0);
  EXPECT_EQ(ds.fieldByName("fkCategoryId").asInteger(), 4);
  EXPECT_EQ(ds.fieldByName("fkDefaultPriceVatCodeId").asInteger(), -1);
  EXPECT_EQ(ds.fieldByName("fkDefaultCostPriceVatCodeId").asInteger(), -1);
  EXPECT_TRUE(ds.fieldByName("MonitorStockLevel").asBoolean());
  EXPECT_EQ(ds.fieldByName("LowStockTrigger").asLargeInt(), 3);
  EXPECT_EQ(ds.fieldByName("TypeCode").asString(), "");
  EXPECT_EQ(ds.fieldByName("WeightGL1").asString(), "");
  EXPECT_FALSE(ds.fieldByName("system").asBoolean());
  // The list must have been read again after the save, without another call to loadCategories.
  EXPECT_EQ(types(), (std::vector<std::string>{"Box of crockery", "Cutlery set"}));
  EXPECT_TRUE(boxes->empty());
}

// The two prices share a single VAT code, picked beside the default price, while the cost price
// has its own. The test changes the shared code, then checks the labels and the stored row.
TEST_F(CategoriesTest, PriceTwoFollowsTheDefaultPricesVatCode) {
  TForm_ItemTypeEdit editor;
  ASSERT_TRUE(editor.loadItemType(2, -1));  // Sofa: default price 60.00, price 2 45.00, code -1
  EXPECT_EQ(fromQ(editor.windowTitle()), "Edit Item Type");
  const QLabel* price = editor.Frame_PriceBox_DefaultPrice->Label_VatCode;
  const QLabel* price2 = editor.Frame_PriceBox_DefaultPrice2->Label_VatCode;
  const QLabel* cost = editor.Frame_PriceBox_CostPrice->Label_VatCode;
  // Both labels agree before the change, so the later match comes from following the picker.
  EXPECT_EQ(price->text(), price2->text());
  QComboBox* codes = editor.Frame_VatCodePicker_DefaultPrice->ComboBox_VatCode;
  // findText gives -1 if no entry contains the text; the assertion on id 3 catches that before the
  // labels are compared.
  codes->setCurrentIndex(codes->findText("Reduced rate", Qt::MatchContains));
  ASSERT_EQ(editor.Frame_VatCodePicker_DefaultPrice->getVatCodeId(), 3);
  EXPECT_TRUE(price->text().contains("5.0%")) << fromQ(price->text());
  EXPECT_EQ(price->text(), price2->text());
  EXPECT_FALSE(cost->text().contains("5.0%")) << "the cost price keeps its own code";
  // Price 2 is 45.00 net, and 45.00 x 1.05 = 47.25. The gross amount is worked out again as soon
  // as the code changes, before any save.
  EXPECT_EQ(fromQ(editor.Frame_PriceBox_DefaultPrice2->Label_PriceGross->text()), "\xC2\xA3" "47.25");
  // The text is typed through the frame and not the whole editor, because each price box has its
  // own Edit_Price and the frame says which one is meant.
  testsupport::typeText(*editor.Frame_PriceBox_DefaultPrice2, "Edit_Price", "50");
  editor.Button_SaveClick();
  ASSERT_TRUE(editor.wasSaved());
  DataSet ds;
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from weights where WeightId=2"));
  // The shared code is stored once, and the cost code stays at -1. The default price remains
  // 60.00, since a new code changes the tax and not the net price.
  EXPECT_EQ(ds.fieldByName("fkDefaultPriceVatCodeId").asInteger(), 3);
  EXPECT_EQ(ds.fieldByName("fkDefaultCostPriceVatCodeId").asInteger(), -1);
  EXPECT_EQ(ds.fieldByName("DefaultPrice2").asCurrency(), Currency::fromDouble(50));
  EXPECT_EQ(ds.fieldByName("DefaultPrice").asCurrency(), Currency::fromDouble(60));
}

// Each case puts one bad value into an otherwise valid form. Stock Target takes whole numbers
// only, so 2.5 is refused, and the user level may not be empty, unlike the parts count of a new
// type.
TEST_F(CategoriesTest, TextThatIsNoNumberIsRefusedAndNothingStored) {
  struct Case {
    const char* edit;  // a line edit of the editor, or the default price box's
    const char* text;
    const char* message;
  } const cases[] = {
      {"DBEdit_weight", "abc", "Please enter a valid number for Weight"},
      {"DBEdit_StockTarget", "2.5", "Please enter a valid number for Stock Target"},
      {"DBEdit_VisibleUserLevel", "", "Please enter a valid number for Visible to User Level"},
      {"price", "1.2.3", "Please enter a valid price for Default Item Price"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    boxes->clear();
    // A fresh editor for each case, so no bad value or changed name carries over into the next
    // one.
    TForm_ItemTypeEdit editor;
    ASSERT_TRUE(editor.loadItemType(2, -1));
    // A valid change goes in with the bad value. If the save stored the good fields before finding
    // the bad one, the row would no longer be called "Sofa".
    testsupport::typeText(editor, "DBEdit_WeightDescription", "Sofa, renamed");
    if (std::string(c.edit) == "price") testsupport::typeText(*editor.Frame_PriceBox_DefaultPrice, "Edit_Price", c.text);
    else testsupport::typeText(editor, c.edit, c.text);
    editor.Button_SaveClick();
    EXPECT_FALSE(editor.wasSaved());
    EXPECT_EQ(boxes->last().text, c.message);
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    EXPECT_EQ(count("weights", "WeightDescription='Sofa'"), 1) << "nothing stored";
    // The row is counted again after Cancel, which must not store the pending name either.
    editor.Button_CancelClick();
    EXPECT_EQ(count("weights", "WeightDescription='Sofa'"), 1);
  }
}

// The label needs a stored row. A new type has none and is refused, while an existing type prints
// from its row even when the form holds unsaved changes.
TEST_F(CategoriesTest, TheBarcodeLabelOfASavedTypeOnly) {
  // The printer settings are global, so they are first put back to their defaults. The name set
  // next must match the queue given to the memory spool, which collects the jobs.
  localBarcodePrinters = localBarcodePrinters_t();
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  rawspool::MemorySpool spool({"Labels"});
  {
    TForm_ItemTypeEdit editor;
    // An id of -1 asks for a new type, and the second argument is the category it starts in. For
    // an existing type the category is passed as -1.
    ASSERT_TRUE(editor.loadItemType(-1, 4));
    editor.Button_PrintBarcodeLabelClick();
    EXPECT_EQ(boxes->last().caption, "Cannot Print");
    EXPECT_EQ(boxes->last().text,
              "Item type barcode label cannot be printed because the item type has not been saved.  Save and reopen "
              "this item type.");
    EXPECT_TRUE(spool.jobs().empty());
    editor.Button_CancelClick();
    EXPECT_EQ(count("weights", "WeightDescription='New item type'"), 0) << "Cancel stores nothing";
  }
  boxes->clear();
  TForm_ItemTypeEdit editor;
  ASSERT_TRUE(editor.loadItemType(2, -1));
  // Typed but not saved, so the label text shows whether it came from the form or from the table.
  testsupport::typeText(editor, "DBEdit_WeightDescription", "Not yet saved");
  testsupport::click(editor, "Button_PrintBarcodeLabel");
  ASSERT_EQ(spool.jobs().size(), 1u);
  EXPECT_EQ(spool.jobs()[0].queue, "Labels");
  // The barcode carries the prefix "ITID-" and the type's id, here 2.
  EXPECT_NE(spool.jobs()[0].bytes.find("ITID-2"), std::string::npos) << spool.jobs()[0].bytes;
  EXPECT_EQ(spool.jobs()[0].bytes.find("Not yet saved"), std::string::npos) << "the label reads the stored row";
  EXPECT_TRUE(boxes->empty());

  // A built-in type or one that is gone is not opened.
  TForm_ItemTypeEdit other;
  // No type has the id 999. The load returns false and shows a box, so a caller must check the
  // result before using the editor.
  EXPECT_FALSE(other.loadItemType(999, -1));
  EXPECT_EQ(boxes->last().caption, "Invalid Item Type");
}

}  // namespace
