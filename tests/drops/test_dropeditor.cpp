// The drop editor on the offscreen platform against the demo database: loading a new and an
// existing drop, the options, the list's texts and columns, the window place, the van verdict,
// the item operations through the real item dialogs, and the close question.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "items/itemduplicate.h"
#include "items/itemeditor.h"
#include "items/items.h"
#include "items/itemsfixture.h"
#include "items/itemtypepicker.h"
#include "operators/operator.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/entrydialogs.h"
#include "ui/eposwidgets.h"
#include "ui/fieldlist.h"
#include "ui/operatordenied.h"
#include "values/currencytext.h"
#include "values/identity.h"

namespace {

using itemsTest::count;
using itemsTest::exec;
using itemsTest::number;
using testsupport::click;
using testsupport::ModalDriver;

using StatementTrace = testsupport::TraceCounter;

std::string text(const QLabel* label) { return fromQ(label->text()); }

std::string longDate(const QDate& d) { return fromQ(d.toString("dddd d MMMM yyyy")); }

// The drop's day as stored, read back from the database.
QDate dropDay(int dropId) {
  DataSet ds;
  EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select DropDate from drops where DropId=?", {db::Value(dropId)}));
  return ds.field(0).asDateTime().toQDate();
}

class DropEditorTest : public itemsTest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    localOptions.dropEditorForm = windowPosition_t{};
  }
  void TearDown() override {
    editor.reset();
    ItemsTest::TearDown();
  }

  // Stores a column choice of the items list: the ids shown, in display order.
  static void storeColumns(std::initializer_list<int> shown) {
    FieldList stored;
    stored.setRegistryKey(fieldListKeyPath(fieldListSets::dropEditorItems));
    for (int id = 1; id <= 12; ++id) stored.addField("f", false, 10, id);
    for (int id : shown) stored.showField(id);
    stored.saveToRegistry();
  }

  TForm_EditDrop& open(int dropId, int addressId = -1) {
    editor = std::make_unique<TForm_EditDrop>();
    editor->loadDrop(dropId, addressId, true);
    return *editor;
  }

  // The text of a list row under the column with that caption.
  std::string cell(int row, const std::string& caption) {
    QTreeWidget* list = editor->ListView_Items;
    for (int c = 0; c < list->columnCount(); ++c)
      if (fromQ(list->headerItem()->text(c)) == caption) return fromQ(list->topLevelItem(row)->text(c));
    ADD_FAILURE() << "no column " << caption;
    return {};
  }
  std::vector<std::string> column(const std::string& caption) {
    std::vector<std::string> out;
    for (int r = 0; r < editor->ListView_Items->topLevelItemCount(); ++r) out.push_back(cell(r, caption));
    return out;
  }
  std::vector<std::string> headers() {
    std::vector<std::string> out;
    QTreeWidget* list = editor->ListView_Items;
    for (int c = 0; c < list->columnCount(); ++c) out.push_back(fromQ(list->headerItem()->text(c)));
    return out;
  }
  void select(std::initializer_list<int> rows) {
    editor->ListView_Items->clearSelection();
    for (int r : rows) editor->ListView_Items->topLevelItem(r)->setSelected(true);
  }
  std::vector<int> itemIds() {
    std::vector<int> ids;
    for (const auto& e : editor->items) ids.push_back(e.itemId);
    return ids;
  }
  std::vector<std::string> optionTexts() {
    std::vector<std::string> out;
    for (int i = 0; i < editor->CheckListBox_DropOptions->count(); ++i) {
      QListWidgetItem* e = editor->CheckListBox_DropOptions->item(i);
      out.push_back(fromQ(e->text()) + (e->checkState() == Qt::Checked ? " [x]" : " [ ]"));
    }
    return out;
  }
  // A drop of five collected items (numbers 1000 to 1004) at address 2.
  TForm_EditDrop& fiveItemDrop() {
    for (int item = 2; item <= 6; ++item)
      exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (107, " + std::to_string(item) + ", 0)");
    return open(107);
  }
  std::string recordText(const char* field) { return editor->dropRecord()->asString(field); }

  std::unique_ptr<TForm_EditDrop> editor;
};

// ---- loading ----

TEST_F(DropEditorTest, ANewDropStartsOnTheDefaults) {
  remoteOptions.DefaultCollectionGap = 3;  // reread from the database by the load
  exec("update options set DefaultCollectionGap=5, DefaultCollectionDropSlotId=3");
  open(-1, -1);
  EXPECT_EQ(fromQ(editor->windowTitle()), "New Drop");
  EXPECT_FALSE(editor->isExistingDrop);
  EXPECT_EQ(editor->dropRecord()->asLargeInt("fkVanId"), getDefaultCollectionVanId());
  EXPECT_EQ(editor->dropRecord()->asLargeInt("fkDropSlotId"), 3);
  EXPECT_EQ(recordText("DropDate").substr(0, 10), fromQ(QDate::currentDate().addDays(5).toString("yyyy-MM-dd")));
  EXPECT_EQ(editor->dropRecord()->asLargeInt("DropFlagged"), 0);
  EXPECT_FALSE(editor->DBCheckBox_FlagUpDrop->isChecked());
  EXPECT_EQ(editor->loadedVanId, -1);
  EXPECT_EQ(editor->loadedSlotId, -1);
  EXPECT_EQ(editor->loadedDropDate.toQDate(), QDate::currentDate());
  EXPECT_EQ(editor->Frame_AddressPicker_DropAddress->getAddressId(), remoteOptions.NoAddressId) << "no address shown";
  EXPECT_EQ(fromQ(editor->StatusBar1->currentMessage()), "New Drop");
  EXPECT_EQ(text(editor->Label_DropsCount), "0 item(s) in drop");
  EXPECT_EQ(text(editor->Label_Date), longDate(QDate::currentDate().addDays(5)));
  EXPECT_EQ(text(editor->Label_DropSlot), "Afternoon");
  EXPECT_EQ(optionTexts(), (std::vector<std::string>{"Two-person lift [ ]", "Stairs, no lift [ ]", "Call ahead [ ]"}));
  EXPECT_EQ(editor->getDropId(), -1);
  EXPECT_FALSE(editor->wasSaved());
}

TEST_F(DropEditorTest, AnExistingDropShowsItsRowItemsOptionsAndAuditLine) {
  exec("update items set LastInvoiceSalePrice=12.5, ModelNumber='WM-7', SerialNumber='S99' where ItemId=4");
  open(104);
  EXPECT_EQ(fromQ(editor->windowTitle()), "Editing Drop Ident 104");
  EXPECT_TRUE(editor->isExistingDrop);
  EXPECT_EQ(editor->addressId, 6);
  EXPECT_EQ(editor->Frame_AddressPicker_DropAddress->getAddressId(), 6);
  EXPECT_EQ(fromQ(editor->DBMemo_Instructions->toPlainText()), "Flat 4, second floor");
  EXPECT_EQ(editor->loadedVanId, 2);
  EXPECT_EQ(editor->loadedSlotId, 1);
  EXPECT_EQ(editor->loadedDropDate.toQDate(), dropDay(104));
  EXPECT_EQ(editor->initialInstructions, "Flat 4, second floor");
  EXPECT_EQ(editor->initialAddressId, 6);
  EXPECT_EQ(itemIds(), (std::vector<int>{4, 8}));
  EXPECT_EQ(editor->initialItemIds, (std::vector<int>{4, 8}));
  EXPECT_EQ(headers(), (std::vector<std::string>{"Action", "Item", "Batch", "Type Code", "Item Name", "Location",
                                                 "Item Status", "Model No", "Serial No", "Sale Price",
                                                 "Supplier Address"}));
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"Delivery", "Delivery"}));
  EXPECT_EQ(column("Item"), (std::vector<std::string>{"1002", "1006"}));
  EXPECT_EQ(column("Batch"), (std::vector<std::string>{"-", "-"}));
  EXPECT_EQ(column("Type Code"), (std::vector<std::string>{"WMC", "CRK"}));
  EXPECT_EQ(column("Item Status"), (std::vector<std::string>{"Awaiting electrical test", "In stock"}));
  EXPECT_EQ(column("Location"), (std::vector<std::string>{"Thornby Warehouse", "Riverside Centre"}));
  EXPECT_EQ(cell(0, "Model No") + "/" + cell(0, "Serial No"), "WM-7/S99");
  EXPECT_EQ(column("Sale Price"),
            (std::vector<std::string>{formatCurrency(Currency::fromDouble(12.5), true), formatCurrency(Currency(), true)}));
  EXPECT_EQ(cell(0, "Supplier Address"), "Mr Tom Ashby, 7 Mill Lane, Millbrook, Kestlebury, QX1 1AA");
  EXPECT_EQ(text(editor->Label_DropsCount), "2 item(s) in drop");
  EXPECT_EQ(text(editor->Label_DropRevenue), "Drop Revenue " + formatCurrency(Currency::fromDouble(12.5), true));
  EXPECT_EQ(optionTexts(), (std::vector<std::string>{"Two-person lift [x]", "Stairs, no lift [x]", "Call ahead [ ]"}));
  EXPECT_EQ(editor->initialOptionTicks, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(editor->indexOfDropOption(2), 1);
  EXPECT_EQ(editor->indexOfDropOption(99), -1);
  const std::string audit = fromQ(editor->StatusBar1->currentMessage());
  EXPECT_EQ(audit.rfind("Created by ", 0), 0u) << audit;
  EXPECT_NE(audit.find(" (Drop Ident 104)"), std::string::npos) << audit;
}

TEST_F(DropEditorTest, AnItemCollectedAndDeliveredOnOneDropGivesTwoRows) {
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (101, 7, 1)");
  open(101);
  EXPECT_EQ(itemIds(), (std::vector<int>{7, 9, 7}));
  EXPECT_EQ(editor->initialItemIds, (std::vector<int>{7, 9, 7}));
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"Collection", "Collection", "Delivery"}));
  EXPECT_TRUE(editor->isItemListed(7));
  EXPECT_FALSE(editor->isItemListed(4));
  EXPECT_EQ(editor->itemIdAt(1), 9);
  EXPECT_EQ(editor->itemIdAt(-1), -1);
  EXPECT_EQ(editor->itemIdAt(3), -1);
  EXPECT_EQ(editor->selectedItemId(), -1);
  select({2});
  EXPECT_EQ(editor->selectedItemId(), 7);
}

TEST_F(DropEditorTest, TheActionColumnNamesScrapBeforeView) {
  exec("update ItemStatus set IsView=1 where ItemStatusId=7");  // "Scrapped" is now scrap and view
  exec("update options set ScrapText='FOR SCRAP', ViewText='VIEWING'");
  for (int item : {3, 6, 2}) exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (107, " +
                                  std::to_string(item) + ", 0)");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (107, 6, 1)");
  open(107);
  // Item 3 is on view, item 6 scrapped (and on view), item 2 in stock; the last row delivers 6.
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"VIEWING", "FOR SCRAP", "Collection", "Delivery"}));
}

TEST_F(DropEditorTest, OptionsLeaveOutDisabledOnesUnlessTheDropHasThem) {
  exec("update DropOptions set disabled=1 where DropOptionId=3");
  open(103);  // has "Call ahead"
  EXPECT_EQ(optionTexts(), (std::vector<std::string>{"Two-person lift [ ]", "Stairs, no lift [ ]", "Call ahead [x]"}));
  EXPECT_EQ(editor->optionIds, (std::vector<int>{1, 2, 3}));
  open(101);
  EXPECT_EQ(optionTexts(), (std::vector<std::string>{"Two-person lift [x]", "Stairs, no lift [ ]"}));
  open(-1);
  EXPECT_EQ(editor->optionIds, (std::vector<int>{1, 2}));

  // No option at all hides the panel and its list.
  exec("delete from DropOptionsLinks");
  exec("delete from DropOptions");
  for (int drop : {104, -1}) {
    open(drop);
    EXPECT_TRUE(editor->Panel_DropOptions->isHidden()) << drop;
    EXPECT_TRUE(editor->CheckListBox_DropOptions->isHidden()) << drop;
    EXPECT_TRUE(editor->optionIds.empty());
    EXPECT_TRUE(editor->initialOptionTicks.empty());
  }
}

TEST_F(DropEditorTest, RevenueAndTheSummaryPrintButtonFollowTheirOptions) {
  exec("update items set LastInvoiceSalePrice=40 where ItemId in (4, 8)");
  exec("update options set ShowDropRevenue=0");
  open(104);
  EXPECT_EQ(text(editor->Label_DropRevenue), "");
  exec("update options set ShowDropRevenue=1");
  open(104);
  EXPECT_EQ(text(editor->Label_DropRevenue), "Drop Revenue " + formatCurrency(Currency(80), true));

  localOptions.EPOS.receiptPrinterName.clear();
  open(104);
  EXPECT_TRUE(editor->Button_SavePrintSummary->isHidden());
  localOptions.EPOS.receiptPrinterName = "Receipts";
  open(104);
  EXPECT_FALSE(editor->Button_SavePrintSummary->isHidden());
  EXPECT_EQ(fromQ(editor->Button_SavePrintSummary->text()), "Save && Print Summary");
}

TEST_F(DropEditorTest, TheColumnChoiceAndWindowPlaceAreKept) {
  storeColumns({5, 11, 2});
  open(104);
  EXPECT_EQ(headers(), (std::vector<std::string>{"Item Name", "Sold Label Changed", "Item"}));
  EXPECT_EQ(column("Sold Label Changed"), (std::vector<std::string>{"False", "False"}));

  // Nothing stored (state -1): the window keeps its own place, and its place is stored on closing.
  localOptions.dropEditorForm.windowState = -1;
  const QSize ownSize = editor->size();
  {
    ModalDriver driver;
    driver.expect("TForm_EditDrop", [this, ownSize](QDialog&) {
      EXPECT_EQ(editor->size(), ownSize);
      editor->resize(1000, 720);
      boxes->answerNext(MsgYes);
      click(*editor, "Button_Cancel");
    });
    showModal(*editor);
  }
  EXPECT_EQ(localOptions.dropEditorForm.width, 1000);
  EXPECT_EQ(localOptions.dropEditorForm.height, 720);
  EXPECT_EQ(localOptions.dropEditorForm.windowState, 0);

  localOptions.dropEditorForm.width = 1040;
  localOptions.dropEditorForm.height = 760;
  localOptions.dropEditorForm.windowState = 2;  // shown in the normal state all the same
  open(104);
  EXPECT_EQ(headers(), (std::vector<std::string>{"Item Name", "Sold Label Changed", "Item"})) << "kept on closing";
  {
    ModalDriver driver;
    driver.expect("TForm_EditDrop", [this](QDialog&) {
      EXPECT_EQ(editor->size(), QSize(1040, 760));
      EXPECT_FALSE(editor->isMaximized());
      boxes->answerNext(MsgYes);
      click(*editor, "Button_Cancel");
    });
    showModal(*editor);
  }
  storeColumns({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12});  // the defaults, for the other tests
}

// ---- the van verdict ----

struct VerdictCase {
  const char* name;
  int dropId;
  int vanId;        // set after loading; -1 keeps the drop's
  int dayShift;     // days added to the loaded day; 0 keeps it
  bool right;       // AllowUseUnavailableVans
  const char* colour;
  const char* reason;  // the end of the text
};

TEST_F(DropEditorTest, TheVerdictDecidesWhetherTheDropMayBeSaved) {
  // Van 3 ("Hire van") is unavailable by default; drop 105 was booked on it. Van 1 is taken off
  // the day of drop 101 and works on its default everywhere else.
  exec("delete from AvailableVans");
  exec("insert into AvailableVans (DayDate, fkVanId, VanAvailableOverride) values ('" +
       fromQ(dropDay(101).toString("yyyy-MM-dd")) + "', 1, 0)");
  const VerdictCase cases[] = {
      {"available van", -1, 1, 0, false, "green", "available"},
      {"existing, day and van unchanged", 105, -1, 0, false, "blue", "existing"},
      {"existing, van taken off its day", 101, -1, 0, false, "blue", "existing"},
      {"existing, moved to an unavailable day", 105, -1, 7, false, "red", "unavailable"},
      {"existing, moved, with the right", 105, -1, 7, true, "blue", "operator"},
      {"new, unavailable van", -1, 3, 0, false, "red", "unavailable"},
      {"new, unavailable van, with the right", -1, 3, 0, true, "blue", "operator"},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.right) {
      currentOperator.reset();
      ASSERT_TRUE(currentOperator.login("1234"));
    } else {
      loginAs(5, {OperatorRight::AllowUseUnavailableVans});
    }
    open(c.dropId);
    if (c.vanId != -1) editor->setVanId(c.vanId);
    if (c.dayShift != 0) editor->setDropDate(DateTime::fromQDate(dropDay(c.dropId).addDays(c.dayShift)));
    const int van = static_cast<int>(editor->dropRecord()->asLargeInt("fkVanId"));
    DataSet names;
    ASSERT_TRUE(DataModule_SQLServer->selectRow(names, "select VanName from vans where VanId=?", {db::Value(van)}));
    const std::string vanName = names.field(0).asString();
    const QDate day = QDate::fromString(toQ(recordText("DropDate")).left(10), "yyyy-MM-dd");
    const std::string date = longDate(day);
    const std::string expected =
        std::string(c.reason) == "available"
            ? vanName + " is available on " + date + "."
        : std::string(c.reason) == "existing"
            ? "This drop can be saved using " + vanName + " on " + date +
                  " because it is existing and both the date and van are unchanged."
        : std::string(c.reason) == "operator"
            ? "This drop can be saved using " + vanName + " on " + date +
                  " because the current operator can use unavailable vans."
            : "This drop cannot be saved because " + vanName + " is unavailable on " + date + ".";
    EXPECT_EQ(text(editor->Label_SaveStatus), expected);
    const QColor colour = editor->Panel_SaveStatus->palette().color(QPalette::Window);
    const QColor want = std::string(c.colour) == "green" ? QColor(0, 128, 0)
                        : std::string(c.colour) == "blue" ? QColor(0, 0, 255)
                                                          : QColor(255, 0, 0);
    EXPECT_EQ(colour, want);
    const bool allowed = std::string(c.colour) != "red";
    EXPECT_EQ(editor->Button_Save->isEnabled(), allowed);
    EXPECT_EQ(editor->Button_SavePrintSummary->isEnabled(), allowed);
    EXPECT_EQ(editor->Label_VanNotAvailable->isHidden(), std::string(c.colour) == "green");
    EXPECT_EQ(editor->vanAvailable, std::string(c.colour) == "green");
    EXPECT_EQ(text(editor->Label_Van), vanName);
    EXPECT_EQ(text(editor->Label_Date), date);
  }
}

TEST_F(DropEditorTest, SettersRunTheVerdictOnlyForARealChange) {
  const std::string kVanName = "sp_vans_selectVans @excludeDisabled=0, @vanId=";  // the verdict's van name
  open(-1);
  StatementTrace trace;
  editor->setVanId(-1);
  editor->setDropSlotId(-1);
  EXPECT_EQ(trace.count(kVanName), 0);
  EXPECT_EQ(editor->dropRecord()->asLargeInt("fkVanId"), getDefaultCollectionVanId());

  // A van and a slot without a row read "Error"; the verdict itself goes by the ids.
  editor->setVanId(99);
  EXPECT_EQ(trace.count(kVanName), 1);
  EXPECT_EQ(text(editor->Label_Van), "Error");
  EXPECT_FALSE(editor->vanAvailable);
  editor->setDropSlotId(99);
  EXPECT_EQ(text(editor->Label_DropSlot), "Error");
  EXPECT_EQ(trace.count(kVanName), 2);
  editor->setDropDate(DateTime::fromQDate(QDate::currentDate()));
  editor->setDropDate(DateTime::fromQDate(QDate::currentDate()));
  EXPECT_EQ(trace.count(kVanName), 4) << "the date has no such guard";
  editor->setVanId(2);
  editor->setDropSlotId(3);
  EXPECT_EQ(text(editor->Label_Van), "White van");
  EXPECT_EQ(text(editor->Label_DropSlot), "Afternoon");
  EXPECT_TRUE(editor->vanAvailable);
}

// ---- adding items ----

TEST_F(DropEditorTest, AnItemIsListedOnceForEachKind) {
  open(104);  // delivers items 4 and 8
  editor->addItem(4, true, false, true);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Add Item");
  EXPECT_EQ(boxes->last().text, "Item 1002 already exists in list with same collection/delivery type.");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(editor->items.size(), 2u);

  editor->addItem(4, false, false, true);
  EXPECT_EQ(boxes->count(), 1u);
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"Delivery", "Delivery", "Collection"}));
  EXPECT_EQ(text(editor->Label_DropsCount), "3 item(s) in drop");
  EXPECT_TRUE(editor->ListView_Items->topLevelItem(2)->isSelected()) << "the new row is selected";
  EXPECT_EQ(cell(2, "Supplier Address"), "") << "filled when the drop is opened again";

  // An item deleted meanwhile at another workstation adds nothing.
  ASSERT_TRUE(deleteItem(9, false, false));
  editor->addItem(9, true, true, true);
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->last().caption, "Cannot Add Item");
  EXPECT_EQ(boxes->last().text, "Item not found");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(editor->items.size(), 3u);
}

TEST_F(DropEditorTest, AddExistingItemAddsADeliveryWithItsLabelMarked) {
  open(101);
  ModalDriver driver;
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) {
    static_cast<TForm_EnterItemNumber&>(d).EPOS_Frame_NumberEdit1->appendText("1000");
    click(d, "SpeedButton_OK");
  });
  click(*editor, "ToolButton_AddExistingItem");
  ASSERT_EQ(editor->items.size(), 3u);
  EXPECT_EQ(editor->items[2].itemId, 2);
  EXPECT_TRUE(editor->items[2].delivery);
  EXPECT_TRUE(editor->items[2].soldLabelChanged);
  EXPECT_EQ(cell(2, "Item Name"), "Sofa, green velvet");

  // Cancelled: the list stays as it is.
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  editor->AddExistingitem1->trigger();
  EXPECT_EQ(editor->items.size(), 3u);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropEditorTest, NewItemsAreCreatedForTheDropAddress) {
  open(104);  // at address 6
  // The address changed to another donor: the frame's address is the new item's supplier.
  editor->Frame_AddressPicker_DropAddress->setAddressId(2);
  ModalDriver driver;
  auto pickBookcase = [](QDialog& d) {
    auto& p = static_cast<TForm_ItemTypePicker&>(d);
    click(p, "TabButton_QuickFind");
    testsupport::typeText(p, "Edit_QuickFind", "Bookcase");
    ASSERT_GT(p.ListView_QuickFind->topLevelItemCount(), 0);
    p.ListView_QuickFind->setCurrentItem(p.ListView_QuickFind->topLevelItem(0));
    p.ComboBox_Status->setCurrentIndex(p.ComboBox_Status->findText("Reserved"));
    click(p, "Button_OK");
  };
  driver.expect("TForm_ItemTypePicker", pickBookcase);
  driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
  click(*editor, "ToolButton_NewCollectionItem");
  ASSERT_EQ(editor->items.size(), 3u);
  const dropEditorItemEntry_t collected = editor->items[2];
  EXPECT_FALSE(collected.delivery);
  EXPECT_FALSE(collected.soldLabelChanged);
  EXPECT_EQ(collected.itemName, "Bookcase");
  EXPECT_EQ(collected.itemStatusName, "Reserved");
  const std::string where = " from items where ItemId=" + std::to_string(collected.itemId);
  EXPECT_EQ(number("select fkSupplierAddressId" + where), 2) << "the address shown, not the one loaded (6)";
  EXPECT_EQ(number("select fkLocationId" + where), getCollectedItemsLocationId());

  driver.expect("TForm_ItemTypePicker", pickBookcase);
  driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
  editor->NewDeliveryItem1->trigger();
  ASSERT_EQ(editor->items.size(), 4u);
  const dropEditorItemEntry_t delivered = editor->items[3];
  EXPECT_TRUE(delivered.delivery);
  EXPECT_TRUE(delivered.soldLabelChanged);
  const std::string where2 = " from items where ItemId=" + std::to_string(delivered.itemId);
  EXPECT_EQ(number("select fkSupplierAddressId" + where2), remoteOptions.NoAddressId);
  EXPECT_EQ(number("select fkLocationId" + where2), getOtherItemsLocationId());

  // Cancelled in the item editor: the new item goes again and nothing is added.
  const int itemsBefore = count("items", "1=1");
  driver.expect("TForm_ItemTypePicker", pickBookcase);
  driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Cancel"); });
  click(*editor, "ToolButton_NewDeliveryItem");
  EXPECT_EQ(editor->items.size(), 4u);
  EXPECT_EQ(count("items", "1=1"), itemsBefore);
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
}

// ---- editing, duplicating, toggling ----

TEST_F(DropEditorTest, EditingMarksTheSoldLabelOnlyForWhatTheLabelShows) {
  const struct {
    const char* name;
    std::function<void(TForm_EditItem&)> edit;
    bool marked;
  } cases[] = {
      {"serial number", [](TForm_EditItem& e) { testsupport::typeText(e, "DBEdit_SerialNumber", "SN-4"); }, false},
      {"name", [](TForm_EditItem& e) { testsupport::typeText(e, "DBEdit_ItemName", "Washer, white"); }, true},
      {"location",
       [](TForm_EditItem& e) {
         const int index = e.DBLookupComboBox_Location->findText("Riverside Centre");
         e.DBLookupComboBox_Location->setCurrentIndex(index);
         emit e.DBLookupComboBox_Location->activated(index);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec("update items set ItemName='Washing machine', SerialNumber='', fkLocationId=3 where ItemId=4");
    open(104);
    select({0});
    ModalDriver driver;
    driver.expect("TForm_EditItem", [&c](QDialog& d) {
      c.edit(static_cast<TForm_EditItem&>(d));
      click(d, "Button_Save");
    });
    click(*editor, "ToolButton_EditItem");
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(editor->items[0].soldLabelChanged, c.marked);
    EXPECT_TRUE(editor->ListView_Items->topLevelItem(0)->isSelected()) << "the selection is kept";
  }
  EXPECT_EQ(editor->items[0].locationName, "Riverside Centre");
  EXPECT_EQ(cell(0, "Location"), "Riverside Centre");

  // Cancelled: nothing changes; no row focused: no editor.
  exec("update items set ItemName='Changed elsewhere' where ItemId=4");
  {
    ModalDriver driver;
    driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Cancel"); });
    editor->EditItem1->trigger();
  }
  EXPECT_EQ(editor->items[0].itemName, "Washing machine");
  select({});
  editor->ListView_ItemsDblClick();
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropEditorTest, DuplicatesJoinTheListWithTheSourceRowsKind) {
  open(104);
  editor->duplicateSelectedItem();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Selected");
  EXPECT_EQ(boxes->last().text,
            "Cannot duplicate item as there is no item selected.  Please select an item in the list and try again");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  select({0, 1});
  editor->duplicateSelectedItem();
  ASSERT_EQ(boxes->count(), 2u);
  EXPECT_EQ(boxes->last().caption, "Multiple Items Selected");
  EXPECT_EQ(boxes->last().text,
            "Multiple items are selected, duplicates may only be created from a one source item at a time.  Select "
            "exactly one item and try again.  Please select an item in the list and try again");

  select({1});  // item 8, delivered
  ModalDriver driver;
  driver.expect("TForm_Item_Duplicate", [](QDialog& d) {
    auto& dialog = static_cast<TForm_Item_Duplicate&>(d);
    EXPECT_FALSE(dialog.CheckBox_DuplicateDrops->isVisible()) << "not offered within the drop editor";
    dialog.RzSpinEdit_Count->findChild<QLineEdit*>()->setText("2");
    dialog.Button_OKClick();
  });
  click(*editor, "ToolButton_DuplicateItem");
  ASSERT_EQ(editor->items.size(), 4u);
  for (int row : {2, 3}) {
    const dropEditorItemEntry_t& e = editor->items[static_cast<size_t>(row)];
    EXPECT_NE(e.itemId, 8);
    EXPECT_TRUE(e.delivery);
    EXPECT_TRUE(e.soldLabelChanged);
    EXPECT_EQ(e.itemName, "Box of crockery");
  }
  EXPECT_TRUE(editor->ListView_Items->topLevelItem(3)->isSelected());
  EXPECT_EQ(count("ItemDropLinks", "fkDropId=104"), 2) << "the links come with the save";
}

TEST_F(DropEditorTest, TogglingMarksADeliveryAndLeavesTheMarkWhenToggledBack) {
  open(101);  // collects items 7 and 9
  select({1});
  click(*editor, "ToolButton_ToggleDelivery");
  EXPECT_TRUE(editor->items[1].delivery);
  EXPECT_TRUE(editor->items[1].soldLabelChanged);
  EXPECT_FALSE(editor->items[0].delivery);
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"Collection", "Delivery"}));
  editor->ToggleCollectionDelivery1->trigger();
  EXPECT_FALSE(editor->items[1].delivery);
  EXPECT_TRUE(editor->items[1].soldLabelChanged) << "not cleared";
  EXPECT_TRUE(editor->ListView_Items->topLevelItem(1)->isSelected());
}

// ---- removing and deleting ----

TEST_F(DropEditorTest, RemovingTakesRowsOutAndKeepsTheItems) {
  fiveItemDrop();
  select({0});
  boxes->answerNext(MsgNo);
  click(*editor, "ToolButton_RemoveItemFromDrop");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Remove Item");
  EXPECT_EQ(boxes->last().text,
            "This disassociates the item from this drop (the item is not actually deleted).\n\nAre you sure that you "
            "want to remove this item from this drop? (the item will not be deleted)");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(editor->items.size(), 5u);

  select({0, 2});
  boxes->answerNext(MsgYes);
  editor->removeSelectedItemsFromDrop();
  EXPECT_EQ(boxes->last().caption, "Remove Multiple Items");
  EXPECT_EQ(boxes->last().text,
            "This disassociates the selected items from this drop (the items are not actually deleted).\n\nAre you "
            "sure that you want to remove all of the selected items from this drop?");
  EXPECT_EQ(column("Item"), (std::vector<std::string>{"1001", "1003", "1004"}));
  EXPECT_EQ(text(editor->Label_DropsCount), "3 item(s) in drop");
  EXPECT_TRUE(itemIdExists(2));
  EXPECT_TRUE(itemIdExists(4));
  EXPECT_EQ(count("ItemDropLinks", "fkDropId=107"), 5) << "the links go with the save";

  select({});
  editor->removeSelectedItemsFromDrop();
  EXPECT_EQ(boxes->count(), 2u) << "nothing selected: no question";
}

TEST_F(DropEditorTest, DeletingAsksTwiceAndDeletesAtOnce) {
  loginAs(5, {OperatorRight::AllowDeleteItems});
  fiveItemDrop();
  select({0, 2});
  {
    // Without the right, and no override: nothing is asked or deleted.
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
    click(*editor, "ToolButton_DeleteItem");
  }
  EXPECT_TRUE(boxes->empty());
  currentOperator.reset();
  ASSERT_TRUE(currentOperator.login("1234"));

  // No to the first question, then Yes and No: nothing is deleted.
  for (const std::vector<MsgButton>& answers : {std::vector<MsgButton>{MsgNo}, std::vector<MsgButton>{MsgYes, MsgNo}}) {
    boxes->clear();
    for (MsgButton a : answers) boxes->answerNext(a);
    editor->deleteSelectedItems();
    EXPECT_EQ(boxes->count(), answers.size());
    EXPECT_EQ(editor->items.size(), 5u);
    EXPECT_TRUE(itemIdExists(2));
  }
  EXPECT_EQ(boxes->boxes()[0].caption, "Confirm Permanent Deletion 1");
  EXPECT_EQ(boxes->boxes()[0].text,
            "This completely removes the selected item(s) from the database and cannot be undone.\n\n** The item(s) "
            "will be completely deleted from the database. **\n\nAre you sure that you want to continue?");
  EXPECT_EQ(boxes->boxes()[1].caption, "Confirm Permanent Deletion 2");
  EXPECT_EQ(boxes->boxes()[1].text,
            "This is NOT the same as removing an item from a drop.\n\nPERMANENTLY DELETE the selected item(s) from "
            "the entire system?");
  EXPECT_EQ(boxes->boxes()[1].icon, MsgIcon::None);

  boxes->clear();
  boxes->answerNext(MsgYes);
  boxes->answerNext(MsgYes);
  editor->deleteSelectedItems();
  EXPECT_EQ(boxes->count(), 2u) << "deleteItem asks nothing more";
  EXPECT_EQ(column("Item"), (std::vector<std::string>{"1001", "1003", "1004"}));
  EXPECT_FALSE(itemIdExists(2));
  EXPECT_FALSE(itemIdExists(4));
  EXPECT_TRUE(itemIdExists(3));

  // Cancelling the editor afterwards does not bring them back.
  boxes->answerNext(MsgYes);
  ModalDriver driver;
  driver.expect("TForm_EditDrop", [](QDialog& d) { click(d, "Button_Cancel"); });
  showModal(*editor);
  EXPECT_FALSE(itemIdExists(2));
  EXPECT_EQ(count("ItemDropLinks", "fkDropId=107"), 3);
}

TEST_F(DropEditorTest, DeletingWithTheOverrideOfAnotherOperator) {
  loginAs(5, {OperatorRight::AllowDeleteItems});
  fiveItemDrop();
  select({4});
  ModalDriver driver;
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
    click(d, "SpeedButton_Login");
  });
  // deleteItem checks the right again for its own action.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->appendText("1234");
    click(d, "SpeedButton_Login");
  });
  boxes->answerNext(MsgYes);
  boxes->answerNext(MsgYes);
  editor->deleteSelectedItems();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(itemIdExists(6));
  EXPECT_EQ(editor->items.size(), 4u);
}

// ---- closing ----

TEST_F(DropEditorTest, ClosingANeverSavedEditorAsksEvenWithoutChanges) {
  const int dropsBefore = number("select count(*) from drops");
  open(104);
  ModalDriver driver;
  driver.expect("TForm_EditDrop", [this](QDialog& d) {
    boxes->answerNext(MsgNo);
    click(d, "Button_Cancel");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, "Confirm");
    EXPECT_EQ(boxes->last().text, "Are you sure that you want to cancel and discard any changes made to this drop?");
    EXPECT_EQ(boxes->last().buttons, MsgYes | MsgNo);
    EXPECT_EQ(boxes->last().icon, MsgIcon::None);
    EXPECT_TRUE(d.isVisible()) << "No keeps it open";

    // Esc acts as Cancel.
    boxes->answerNext(MsgYes);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(boxes->count(), 2u);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(showModal(*editor), QDialog::Rejected);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore) << "nothing written";
}

}  // namespace
