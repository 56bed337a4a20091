// The item editor on the demo database: what a save writes (history rows, the row, the
// activity lines) and refuses, the status vetting, the type change, the rights, the test
// dates, the batch, the label prints through a private CUPS, and its openers.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "contacts/addresspickerframe.h"
#include "core/barcodeprinters.h"
#include "invoices/pricebox.h"
#include "invoices/vatcodeframes.h"
#include "items/itemeditor.h"
#include "items/itemtypepicker.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"
#include "support/modaldriver.h"
#include "ui/topbar.h"
#include "tests/items/itemsfixture.h"
#include "values/currency.h"

using namespace itemsTest;
using testsupport::click;
using testsupport::ModalDriver;
using testsupport::typeText;

namespace {

// These are ItemIds, the keys used in SQL. The numbers in the trailing comments are item numbers,
// which the window title, activity lines and labels show. Many queries below write the washing
// machine's id out as 4.
constexpr int kWashingMachine = 4;  // item 1002: status 4, not Gift Aid, batch none
constexpr int kSofa = 2;            // item 1000: a Gift Aid item, batch 1
constexpr int kFridge = 6;          // item 1004: status 7 (discarded), discarded 2024-06-20

// First column of the first row as text. A failed query and an empty result both give "", so a
// check against "" cannot tell them apart from an empty value.
std::string text(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "";
  return ds.field(0).asString();
}
// Date columns come back as day/month/year followed by a time, which is why the tests cut them to
// their first 10 characters.
std::string itemColumn(int itemId, const std::string& column) {
  return text("select " + column + " from items where ItemId=" + std::to_string(itemId));
}
int historyRows(int itemId) { return count("LOG_ItemStatusHistory", "fkItemId=" + std::to_string(itemId)); }

// Picks the list entry with that key as the mouse does.
void pick(QComboBox* list, int key) {
  // A failed ASSERT leaves this helper but not the calling test, which goes on with the old
  // selection.
  const int index = list->findData(key);
  ASSERT_GE(index, 0) << key;
  // QComboBox emits activated for user actions and not for setCurrentIndex, so the signal is sent
  // by hand. Without it, handlers tied to a user's choice would not run.
  list->setCurrentIndex(index);
  emit list->activated(index);
}

int listKey(QComboBox* list) { return list->currentData().toInt(); }

// Fixture for the editor tests. open() loads an item into a new editor that is never shown, and
// the tests drive its controls, call saveItem() and read the database back. Modal dialogs opened
// on the way are answered by a ModalDriver prepared beforehand.
class ItemEditorTest : public ItemsTest {
 protected:
  void TearDown() override {
    // The name limit lives in the options table, and some tests lower it. 0 means no limit; it is
    // restored before the base class tears down.
    exec("update options set MaxItemNameLength=0");
    ItemsTest::TearDown();
  }
  std::unique_ptr<TForm_EditItem> open(int itemId, bool isNew = false) {
    auto editor = std::make_unique<TForm_EditItem>();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // editor is returned even when loading failed.
    EXPECT_TRUE(editor->loadItem(itemId, isNew));
    return editor;
  }
};

// ---- loading ----

TEST_F(ItemEditorTest, LoadsTheItemIntoItsControls) {
  auto e = open(kWashingMachine);
  EXPECT_EQ(fromQ(e->windowTitle()), "Editing Item 1002");
  EXPECT_EQ(e->Frame_TopBar1->getCaption(), "Editing Item 1002");
  EXPECT_EQ(fromQ(e->DBEdit_ItemName->text()), "Washing machine");
  EXPECT_EQ(fromQ(e->DBEdit_ItemWeight->text()), "65");
  EXPECT_EQ(listKey(e->DBLookupComboBox_ItemStatus), 4);
  EXPECT_EQ(listKey(e->DBLookupComboBox_Location), 3);
  EXPECT_EQ(fromQ(e->Edit_BatchNumber->text()), "Not in batch");
  EXPECT_FALSE(e->Button_RemoveFromBatch->isEnabled());
  EXPECT_EQ(fromQ(e->Frame_PriceBox_ItemPrice->Edit_Price->text()), "80.00");
  EXPECT_EQ(e->JvDateTimePicker_ElecTestDate->text(), "None");
  EXPECT_FALSE(e->Frame_PriceBox_ItemPrice2->isHidden()) << "dual pricing is on in the demo";
  EXPECT_EQ(e->DBLookupComboBox_ItemStatus->maxVisibleItems(), 8);
  // The location list is tall enough to show all its rows without scrolling, unlike the status
  // list, whose height has a cap.
  EXPECT_EQ(e->DBLookupComboBox_Location->maxVisibleItems(), e->DBLookupComboBox_Location->count());
  EXPECT_FALSE(e->StatusBar1->currentMessage().isEmpty());
  EXPECT_TRUE(e->DateTimePicker_DateDiscarded->isHidden()) << "status 4 is not a discarded status";
  EXPECT_TRUE(e->Button_Attachments->isEnabled());
  EXPECT_TRUE(e->Button_PrintSoldLabel->isEnabled());
  EXPECT_EQ(e->PageControl1->count(), 5);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(ItemEditorTest, ItemTypeTextAndTheStatusListOfMoreThan23) {
  auto e = open(kWashingMachine);
  // The expected text has the form "category - description (code)", built from the rows of type 5
  // so that it follows the demo data.
  EXPECT_EQ(fromQ(e->Edit_ItemTypeName->text()),
            text("select c.CategoryName from weights w join ItemCategories c on c.CategoryId=w.fkCategoryId where "
                 "w.WeightId=5") +
                " - " + text("select WeightDescription from weights where WeightId=5") + " (" +
                text("select TypeCode from weights where WeightId=5") + ")");
  // Twenty more statuses take the list past 24 entries, where the visible rows stop growing. The
  // editor is opened again because the first one was filled before the inserts.
  for (int i = 0; i < 20; ++i)
    exec("insert into ItemStatus (ItemStatusName, SortOrder) values ('Extra " + std::to_string(i) + "', 100)");
  e = open(kWashingMachine);
  EXPECT_EQ(e->DBLookupComboBox_ItemStatus->maxVisibleItems(), 24);
}

TEST_F(ItemEditorTest, MinusOneAndAMissingIdAreInvalid) {
  for (int id : {-1, 999}) {
    boxes->clear();
    // open() expects the load to succeed, so the editor is created directly here.
    TForm_EditItem e;
    EXPECT_FALSE(e.loadItem(id, false)) << id;
    ASSERT_EQ(boxes->count(), 1u) << id;
    EXPECT_EQ(boxes->last().caption, "Cannot Edit Item");
    EXPECT_EQ(boxes->last().text, "Invalid item");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  }
}

// ---- history rows ----

TEST_F(ItemEditorTest, HistoryRowsFollowTheStatusAtLoadAndTheNewItemMark) {
  // The blocks below share this baseline and add up: no row from the first, one from the second
  // and two from the third, giving before + 3.
  const int before = historyRows(kWashingMachine);
  {
    auto e = open(kWashingMachine);
    ASSERT_TRUE(e->saveItem());
    EXPECT_EQ(historyRows(kWashingMachine), before) << "unchanged status";
  }
  {
    // The second argument marks the item as new. That mark alone makes the save write a history
    // row, although the status is the one loaded.
    auto e = open(kWashingMachine, true);
    ASSERT_TRUE(e->saveItem());
    EXPECT_EQ(historyRows(kWashingMachine), before + 1) << "a new item, status unchanged";
  }
  {
    auto e = open(kWashingMachine);
    pick(e->DBLookupComboBox_ItemStatus, 6);
    ASSERT_TRUE(e->saveItem());  // as a print button saves
    // Saving does not move the status the editor compares with. It is still the loaded 4, so this
    // second save with status 6 writes another history row.
    ASSERT_TRUE(e->saveItem());
    EXPECT_EQ(historyRows(kWashingMachine), before + 3) << "each save while the status differs";
    EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 6);
  }
  const auto lines = activityLines();
  // The four saves above give four edit lines, and the two made with status 6 give the two "On
  // view" lines.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Edited item 1002"), 4);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Item 1002 status set to On view"), 2);
}

TEST_F(ItemEditorTest, ARefusedStatusGoesBackToTheLastAcceptedOne) {
  // Level 3 without the discard right: moving to a discarding status then asks for an override.
  loginAs(3, {OperatorRight::AllowDiscardItems});
  const struct {
    const char* how;
    std::function<void(TForm_EditItem&)> refusedPick;
  } cases[] = {
      {"mouse", [](TForm_EditItem& e) { pick(e.DBLookupComboBox_ItemStatus, 2); }},
      {"keyboard", [](TForm_EditItem& e) { QTest::keyClick(e.DBLookupComboBox_ItemStatus, Qt::Key_Down); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    auto e = open(kWashingMachine);
    // Accepting 6 first separates the last accepted status from the loaded one. A list that fell
    // back to the loaded 4 would fail below.
    pick(e->DBLookupComboBox_ItemStatus, 6);  // accepted
    {
      ModalDriver driver;
      // The driver must know the dialogs before the pick, because the pick does not return until
      // they are closed.
      driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
      driver.expect("TEPOS_Form_Message", [](QDialog& d) {
        EXPECT_EQ(fromQ(d.windowTitle()), "Access Denied");
        click(d, "SpeedButton_OK");
      });
      c.refusedPick(*e);
      EXPECT_EQ(driver.pending(), 0u) << "the discard right was asked";
    }
    EXPECT_EQ(listKey(e->DBLookupComboBox_ItemStatus), 6);
    ASSERT_TRUE(e->saveItem());
    EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 6);
    // Puts the stored status back to 4, so that the next case again starts from a change to 6.
    exec("update items set fkItemStatusId=4 where ItemId=4");
  }
}

// ---- saving ----

TEST_F(ItemEditorTest, SaveChecksAndStores) {
  // The accented letter takes two bytes in UTF-8: 4 + 36 characters, but 5 + 36 bytes. A limit of
  // 40 accepts this name only when characters are counted.
  const std::string forty = "Caf\xC3\xA9" + std::string(36, 'x');  // 40 characters, 41 bytes
  // Each case sets the name limit, edits a freshly loaded item and then saves. With a refusal
  // caption the row must stay untouched; with null the save must succeed, and check reads back
  // what was stored.
  const struct {
    const char* what;
    int limit;
    int itemId;
    std::function<void(TForm_EditItem&)> edit;
    const char* refusal;  // caption of the box, or null when it saves
    std::function<void()> check;
  } cases[] = {
      {"empty name", 0, kWashingMachine, [](TForm_EditItem& e) { typeText(e, "DBEdit_ItemName", ""); },
       "No Item Name", {}},
      {"40 of 40 with an accent", 40, kWashingMachine,
       [&](TForm_EditItem& e) {
         typeText(e, "DBEdit_ItemName", forty);
         EXPECT_EQ(fromQ(e.Label_ItemNameLength->text()), "40/40");
         EXPECT_TRUE(e.Panel_ItemNameTooLong->isHidden());
       },
       nullptr, [&] { EXPECT_EQ(itemColumn(4, "ItemName"), forty); }},
      {"41 of 40", 40, kWashingMachine,
       [&](TForm_EditItem& e) {
         // One character over the limit. The counter, the warning panel and the field's colour
         // react while typing, before any save.
         typeText(e, "DBEdit_ItemName", forty + "y");
         EXPECT_EQ(fromQ(e.Label_ItemNameLength->text()), "41/40");
         EXPECT_FALSE(e.Panel_ItemNameTooLong->isHidden());
         EXPECT_TRUE(e.DBEdit_ItemName->styleSheet().contains("255, 192, 192"));
       },
       "Item Name Too Long", {}},
      {"no limit", 0, kWashingMachine,
       [](TForm_EditItem& e) {
         typeText(e, "DBEdit_ItemName", std::string(60, 'n'));
         EXPECT_TRUE(e.Label_ItemNameLength->isHidden());
       },
       nullptr, [] { EXPECT_EQ(itemColumn(4, "ItemName"), std::string(60, 'n')); }},
      {"empty weight and parts count", 0, kWashingMachine,
       [](TForm_EditItem& e) {
         typeText(e, "DBEdit_ItemWeight", "");
         typeText(e, "DBEdit_PartsCount", "");
       },
       nullptr,
       [] {
         // Empty fields do not block the save: the weight becomes 0, but the parts count becomes
         // 1, as it also does for 0 and -3 in the next cases.
         EXPECT_EQ(number("select ItemWeight from items where ItemId=4"), 0);
         EXPECT_EQ(number("select PartsCount from items where ItemId=4"), 1);
       }},
      {"parts count 0", 0, kWashingMachine, [](TForm_EditItem& e) { typeText(e, "DBEdit_PartsCount", "0"); }, nullptr,
       [] { EXPECT_EQ(number("select PartsCount from items where ItemId=4"), 1); }},
      {"parts count -3", 0, kWashingMachine, [](TForm_EditItem& e) { typeText(e, "DBEdit_PartsCount", "-3"); },
       nullptr, [] { EXPECT_EQ(number("select PartsCount from items where ItemId=4"), 1); }},
      {"price with a thousands separator", 0, kWashingMachine,
       [](TForm_EditItem& e) { typeText(*e.Frame_PriceBox_ItemPrice, "Edit_Price", "1,250.00"); }, nullptr,
       [] { EXPECT_EQ(text("select ItemPrice from items where ItemId=4"), "1250"); }},
      {"price that is not an amount", 0, kWashingMachine,
       [](TForm_EditItem& e) { typeText(*e.Frame_PriceBox_CostPrice, "Edit_Price", "12.3.4"); }, "Cost Price", {}},
      {"discarded status keeps the picker's date", 0, kFridge, [](TForm_EditItem&) {}, nullptr,
       [] { EXPECT_EQ(itemColumn(kFridge, "DateDiscarded").substr(0, 10), "20/06/2024"); }},
      {"other statuses store the moment of the refresh", 0, kWashingMachine, [](TForm_EditItem&) {}, nullptr,
       [] {
         // Status 4 is not a discarded status, so the date stored is that of the refresh and not
         // one from the picker. The day is compared and the time is left out.
         EXPECT_EQ(itemColumn(4, "DateDiscarded").substr(0, 10),
                   fromQ(QDate::currentDate().toString("dd/MM/yyyy")));
       }},
  };
  // The cases share one database, so accepted edits carry over. After "no limit" item 4 has a
  // 60-letter name, which later cases can still save because their limit is 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec("update options set MaxItemNameLength=" + std::to_string(c.limit));
    // Operator 2 serves as a marker. A save replaces it with the current operator, so finding 2
    // afterwards shows that the row was not written.
    exec("update items set ItemEditedByOperatorId=2 where ItemId=" + std::to_string(c.itemId));
    const int historyBefore = historyRows(c.itemId);
    auto e = open(c.itemId);
    c.edit(*e);
    // Boxes raised while loading or editing are dropped, so the counts below belong to the save
    // alone.
    boxes->clear();
    const bool saved = e->saveItem();
    if (c.refusal) {
      EXPECT_FALSE(saved);
      ASSERT_EQ(boxes->count(), 1u);
      EXPECT_EQ(boxes->last().caption, c.refusal);
      EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
      EXPECT_EQ(number("select ItemEditedByOperatorId from items where ItemId=" + std::to_string(c.itemId)), 2)
          << "nothing written";
      EXPECT_EQ(historyRows(c.itemId), historyBefore);
      // -1 is what the editor reports until a save has succeeded.
      EXPECT_EQ(e->getSavedItemId(), -1);
    } else {
      EXPECT_TRUE(saved);
      EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
      EXPECT_EQ(e->getSavedItemId(), c.itemId);
      EXPECT_EQ(number("select ItemEditedByOperatorId from items where ItemId=" + std::to_string(c.itemId)),
                currentOperator.getOperatorId());
      if (c.check) c.check();
    }
  }
}

TEST_F(ItemEditorTest, OverlongNameMessage) {
  exec("update options set MaxItemNameLength=10");
  auto e = open(kWashingMachine);
  // Fifteen characters against a limit of 10; the message must state both numbers.
  typeText(*e, "DBEdit_ItemName", "Washing machine");
  EXPECT_FALSE(e->saveItem());
  EXPECT_EQ(boxes->last().text,
            "Item name is too long (15 characters).  The maximum length allowed by your database administrator is 10 "
            "characters.\n\nPlease enter a shorter item name.");
}

TEST_F(ItemEditorTest, APostTheDatabaseRefusesWritesNothingAndKeepsTheEdits) {
  // A location made for this test is one no item refers to yet, so it can be deleted while the
  // editor is open.
  exec("insert into ItemLocations (LocationName) values ('Pop-up shop')");
  const int popUp = number("select LocationId from ItemLocations where LocationName='Pop-up shop'");
  TDataModule_SQLServer other;  // another workstation
  ASSERT_TRUE(other.openDatabase(db->location().server, db->location().instance, db->location().database));
  const int history = historyRows(kWashingMachine);

  // Opened after the insert, so the location list holds the new entry, and before the delete, so
  // the editor does not notice that it has gone.
  auto e = open(kWashingMachine);
  typeText(*e, "DBEdit_ItemName", "Washer, spin fault");
  pick(e->DBLookupComboBox_ItemStatus, 6);
  pick(e->DBLookupComboBox_Location, popUp);
  // The picked location exists only in the editor so far, so nothing stops the delete. The save
  // then tries to store a key that no longer has a row.
  other.RunExecQuery("delete from ItemLocations where LocationId=" + std::to_string(popUp));
  EXPECT_FALSE(e->saveItem());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Save Item");
  // The status was changed as well, which normally adds a history row. None may remain when the
  // item row is refused, so the save has to take effect as a whole or not at all.
  EXPECT_EQ(historyRows(kWashingMachine), history);
  EXPECT_EQ(itemColumn(4, "ItemName"), "Washing machine");
  EXPECT_TRUE(activityLines().empty());
  EXPECT_EQ(fromQ(e->DBEdit_ItemName->text()), "Washer, spin fault");
  EXPECT_EQ(e->getSavedItemId(), -1);

  // The edits are still there to save once the location is chosen again.
  pick(e->DBLookupComboBox_Location, 2);
  // The same editor saves again after the refusal. One history row in total shows that the failed
  // attempt left nothing behind.
  ASSERT_TRUE(e->saveItem());
  EXPECT_EQ(itemColumn(4, "ItemName"), "Washer, spin fault");
  EXPECT_EQ(historyRows(kWashingMachine), history + 1);
}

// ---- type change ----

void pickTypeByQuickFind(ModalDriver& driver, const std::string& find) {
  // Queues the answer for the type picker and must be called before the click that opens it. The
  // search text is captured by value because the callback runs after this function has returned.
  // It takes the first match found.
  driver.expect("TForm_ItemTypePicker", [find](QDialog& d) {
    auto& p = static_cast<TForm_ItemTypePicker&>(d);
    click(p, "TabButton_QuickFind");
    typeText(p, "Edit_QuickFind", find);
    ASSERT_GT(p.ListView_QuickFind->topLevelItemCount(), 0);
    p.ListView_QuickFind->setCurrentItem(p.ListView_QuickFind->topLevelItem(0));
    click(p, "Button_OK");
  });
}

TEST_F(ItemEditorTest, ChangingTheTypeCopiesItsDefaults) {
  // Prepares three outcomes for type 9: a cost price to copy, a price VAT code of -1, which should
  // become the general default code, and a cost VAT code of 2, which should be copied as it is.
  exec("update weights set DefaultCostPrice=3.5, fkDefaultPriceVatCodeId=-1, fkDefaultCostPriceVatCodeId=2 where "
       "WeightId=9");
  {
    auto e = open(kWashingMachine);
    // Typed values are there to be overwritten: name, weight and price must all come from the new
    // type, not from the user's edits.
    typeText(*e, "DBEdit_ItemName", "Typed name");
    typeText(*e, "DBEdit_ItemWeight", "3");
    typeText(*e->Frame_PriceBox_ItemPrice, "Edit_Price", "99");
    ModalDriver driver;
    pickTypeByQuickFind(driver, "Bookcase");
    click(*e, "Button_ChangeItemType");
    EXPECT_EQ(fromQ(e->DBEdit_ItemName->text()), "Bookcase");
    EXPECT_EQ(fromQ(e->Frame_PriceBox_ItemPrice->Edit_Price->text()), "20.00");
    ASSERT_TRUE(e->saveItem());
  }
  EXPECT_EQ(number("select fkItemTypeId from items where ItemId=4"), 9);
  EXPECT_EQ(itemColumn(4, "ItemName"), "Bookcase");
  EXPECT_EQ(number("select ItemWeight from items where ItemId=4"), 18);
  EXPECT_EQ(text("select ItemPrice from items where ItemId=4"), "20");
  // The second price is 0 after the change; the old item's value does not survive.
  EXPECT_EQ(text("select ItemPrice2 from items where ItemId=4"), "0");
  EXPECT_EQ(text("select CostPrice from items where ItemId=4"), "3.5");
  EXPECT_EQ(number("select fkItemPriceVatCodeId from items where ItemId=4"), vatHelpers::defaultVatCodeId);
  EXPECT_EQ(number("select fkCostPriceVatCodeId from items where ItemId=4"), 2);

  // A default code the VAT code list does not hold keeps the item's code.
  auto e = open(kWashingMachine);
  // The order matters. The editor above filled its VAT code list before code 50 existed, so the
  // type's default is a code that list cannot offer.
  exec("insert into VatCodes (VatCodeId, VatCodeName, VatCode, VatRate) values (50, 'Late', 'L', 7)");
  exec("update weights set fkDefaultPriceVatCodeId=50, fkDefaultCostPriceVatCodeId=50 where WeightId=10");
  ModalDriver driver;
  pickTypeByQuickFind(driver, "Office chair");
  click(*e, "Button_ChangeItemType");
  ASSERT_TRUE(e->saveItem());
  EXPECT_EQ(number("select fkItemTypeId from items where ItemId=4"), 10);
  // Both codes are still those saved by the first part of the test, while the type itself did
  // change to 10.
  EXPECT_EQ(number("select fkItemPriceVatCodeId from items where ItemId=4"), vatHelpers::defaultVatCodeId);
  EXPECT_EQ(number("select fkCostPriceVatCodeId from items where ItemId=4"), 2);
}

TEST_F(ItemEditorTest, AVatCodeChangeReachesThePriceBoxesAndTheTransferPriceTakesOnlyAmounts) {
  auto e = open(kWashingMachine);  // code 1, "S"
  ModalDriver driver;
  // Answers the VAT code picker that the button click below opens. The entry is found by part of
  // its text, so the test does not depend on its position.
  driver.expect("TForm_VatCodePicker", [](QDialog& d) {
    auto* list = testsupport::control<QComboBox>(d, "ComboBox_VatCode");
    list->setCurrentIndex(list->findText("Zero rate", Qt::MatchContains));
    click(d, "Button_OK");
  });
  e->Frame_VatCode_ItemPrice->Button1->click();
  EXPECT_EQ(e->Frame_VatCode_ItemPrice->getVatCodeId(), 2);
  // The item price's VAT code feeds both selling price boxes. The cost price has its own code and
  // must keep showing "S".
  EXPECT_TRUE(e->Frame_PriceBox_ItemPrice->Label_VatCode->text().startsWith("Z"));
  EXPECT_TRUE(e->Frame_PriceBox_ItemPrice2->Label_VatCode->text().startsWith("Z"));
  EXPECT_TRUE(e->Frame_PriceBox_CostPrice->Label_VatCode->text().startsWith("S"));
  EXPECT_EQ(number("select fkItemPriceVatCodeId from items where ItemId=4"), 1) << "only the save writes it";

  e->DBEdit_TransferPrice->clear();
  // Letters are dropped as they are typed, while digits, the point and the minus get through:
  // "1a2.5x-" leaves "12.5-". The trailing minus is not yet an amount, so it is removed before the
  // save.
  QTest::keyClicks(e->DBEdit_TransferPrice, "1a2.5x-");
  EXPECT_EQ(fromQ(e->DBEdit_TransferPrice->text()), "12.5-");
  e->DBEdit_TransferPrice->backspace();
  ASSERT_TRUE(e->saveItem());
  EXPECT_EQ(number("select fkItemPriceVatCodeId from items where ItemId=4"), 2);
  EXPECT_EQ(text("select TransferPrice from items where ItemId=4"), "12.5");
}

// ---- rights ----

TEST_F(ItemEditorTest, GiftAidRightAndStatusDecideTheListSupplierAndPanel) {
  // The list follows the right alone and the panel follows the item's status alone. The supplier
  // is locked in one combination: no right and a Gift Aid item.
  const struct {
    bool right;
    int itemId;  // fkGiftAidStatusId 1 or 2
    bool listEnabled, supplierMayChange, panelShown;
  } cases[] = {
      {true, kWashingMachine, true, true, false},
      {true, kSofa, true, true, true},
      {false, kWashingMachine, false, true, false},
      {false, kSofa, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.right) + " " + std::to_string(c.itemId));
    if (c.right) ASSERT_TRUE(currentOperator.login("1234"));
    else loginAs(3, {OperatorRight::AllowChangeItemsGiftAidStatus});
    auto e = open(c.itemId);
    EXPECT_EQ(e->DBLookupComboBox_GiftAidStatus->isEnabled(), c.listEnabled);
    EXPECT_EQ(e->Frame_AddressPicker_SupplierAddress->getChangeAllowed(), c.supplierMayChange);
    EXPECT_EQ(!e->Panel_GiftAidAddressInfo->isHidden(), c.panelShown);
  }
  // A change in the list follows at once.
  ASSERT_TRUE(currentOperator.login("1234"));
  auto e = open(kWashingMachine);
  // The panel appears on the pick itself, with no save in between.
  pick(e->DBLookupComboBox_GiftAidStatus, 2);
  EXPECT_FALSE(e->Panel_GiftAidAddressInfo->isHidden());
}

TEST_F(ItemEditorTest, NameRightsDecideTheFieldAndAppendName) {
  // The edit right takes precedence: with it the field is open and the append button stays hidden,
  // whether or not the append right is held. The button shows when appending is the one right
  // left.
  const struct {
    bool edit, append;
    bool fieldEnabled, appendShown;
  } cases[] = {
      {true, true, true, false},
      {true, false, true, false},
      {false, true, false, true},
      {false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.edit) + std::to_string(c.append));
    // loginAs takes the rights to withhold, so the table's false entries are collected here. With
    // none withheld, the normal login is used.
    std::vector<OperatorRight> without;
    if (!c.edit) without.push_back(OperatorRight::AllowEditItemNames);
    if (!c.append) without.push_back(OperatorRight::AllowAppendItemNames);
    if (without.empty()) ASSERT_TRUE(currentOperator.login("1234"));
    else if (without.size() == 1) loginAs(3, {without[0]});
    else loginAs(3, {without[0], without[1]});
    auto e = open(kWashingMachine);
    EXPECT_EQ(e->DBEdit_ItemName->isEnabled(), c.fieldEnabled);
    EXPECT_EQ(!e->Button_AppendItemName->isHidden(), c.appendShown);
  }
  // Append Name puts the dialog's name in the row.
  auto e = open(kWashingMachine);
  ModalDriver driver;
  // The dialog builds the new name from the appended text. The checks below require the stored
  // name to match the field and to differ from the old one, without fixing its exact form.
  driver.expect("TForm_AppendItemName", [](QDialog& d) {
    typeText(d, "Edit_AppendText", "spin fault");
    click(d, "Button_Append");
  });
  click(*e, "Button_AppendItemName");
  ASSERT_TRUE(e->saveItem());
  EXPECT_EQ(itemColumn(4, "ItemName"), fromQ(e->DBEdit_ItemName->text()));
  EXPECT_NE(itemColumn(4, "ItemName"), "Washing machine");
}

// ---- test dates, batch ----

TEST_F(ItemEditorTest, TestDatesAndResults) {
  auto e = open(kWashingMachine);  // DaysToElectricalRetest is 365 in the demo
  // Setting the test date moves the retest date by the 365 days of the option: 2024-03-01 becomes
  // 2025-03-01, since the leap day of 2024 has already passed.
  e->JvDateTimePicker_ElecTestDate->setDate(QDate(2024, 3, 1));
  EXPECT_EQ(e->JvDateTimePicker_ElecRetestDate->date(), QDate(2025, 3, 1)) << "a change of the test date";
  click(*e, "Button_ClearValidFromDate");
  EXPECT_EQ(e->JvDateTimePicker_ElecTestDate->text(), "None");
  // The cleared test date is really 1980-01-01 shown as "None", and the button calculates from
  // that value. As 1980 is a leap year, 365 days end on 31 December.
  click(*e, "Button_AutoRetestDate");
  EXPECT_EQ(e->JvDateTimePicker_ElecRetestDate->date(), QDate(1980, 12, 31)) << "1980-01-01 plus 365 days";
  click(*e, "Button_ClearRetestDate");
  EXPECT_EQ(e->JvDateTimePicker_ElecRetestDate->text(), "None");
  ASSERT_TRUE(e->saveItem());
  // A cleared date is stored as 1980-01-01 and not as null.
  EXPECT_EQ(itemColumn(4, "ElecTestDate").substr(0, 10), "01/01/1980");
  EXPECT_EQ(itemColumn(4, "ElecRetestDate").substr(0, 10), "01/01/1980");

  for (int tab : {0, 1, 2}) {
    // The result is chosen by the open tab and stored as the tab index plus one, so tabs 0, 1 and
    // 2 give 1, 2 and 3.
    e->JvPageControl_ElectricalTestResult->setCurrentIndex(tab);
    ASSERT_TRUE(e->saveItem());
    EXPECT_EQ(number("select ElecTestResult from items where ItemId=4"), tab + 1);
  }
  auto reopened = open(kWashingMachine);
  // Loading reverses the offset: the stored 3 from the last round opens tab 2.
  EXPECT_EQ(reopened->JvPageControl_ElectricalTestResult->currentIndex(), 2);
}

TEST_F(ItemEditorTest, BatchChangeAndRemove) {
  auto e = open(kWashingMachine);
  {
    ModalDriver driver;
    driver.expect("TForm_EnterBatchNumber", [](QDialog& d) {
      // The user enters a batch number, but the item stores the batch's key: number 2 is saved as
      // fkBatchId 3 below.
      typeText(d, "Edit_BatchNumber", "2");
      click(d, "Button_OK");
    });
    click(*e, "Button_ChangeBatchNumber");
  }
  EXPECT_EQ(fromQ(e->Edit_BatchNumber->text()), "2");
  EXPECT_TRUE(e->Button_RemoveFromBatch->isEnabled());
  ASSERT_TRUE(e->saveItem());
  EXPECT_EQ(number("select fkBatchId from items where ItemId=4"), 3);

  // Removing changes the editor's controls at once; the row follows with the next save.
  click(*e, "Button_RemoveFromBatch");
  EXPECT_EQ(fromQ(e->Edit_BatchNumber->text()), "Not in batch");
  EXPECT_FALSE(e->Button_RemoveFromBatch->isEnabled());
  ASSERT_TRUE(e->saveItem());
  // An item outside any batch holds the configured NoBatchId value rather than null.
  EXPECT_EQ(number("select fkBatchId from items where ItemId=4"), remoteOptions.NoBatchId);
}

// ---- printing ----

// Each test has a printer and a scheduler of its own: what one test printed is never seen by
// the next.
class ItemEditorPrinting : public ItemEditorTest {
 protected:
  void SetUp() override {
    ItemEditorTest::SetUp();
    // The raw queue passes what is printed to the listener's port, where a test can read the bytes
    // of each job.
    cups.addRawQueue("Labels", printer.port());
    // The printer settings are a global. Resetting them drops names set by an earlier test before
    // the default is pointed at this queue.
    localBarcodePrinters = localBarcodePrinters_t();
    localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  }
  // Declared before cups, so it is built first and destroyed last: the listener is there for as
  // long as the scheduler may send to it.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
};

TEST_F(ItemEditorPrinting, ALabelIsPrintedAfterTheSave) {
  const int history = historyRows(kWashingMachine);
  TForm_EditItem e;
  ASSERT_TRUE(e.loadItem(kWashingMachine, false));
  pick(e.DBLookupComboBox_ItemStatus, 6);
  click(e, "Button_PrintLabel");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  // Jobs reach the listener through the scheduler, so the test waits for one instead of reading at
  // once.
  const auto jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].find("1002"), std::string::npos);
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 6) << "saved first";
  // A print's save is not the user's Save: wasSaved() stays false, although getSavedItemId()
  // already reports the item.
  EXPECT_FALSE(e.wasSaved());
  EXPECT_EQ(e.getSavedItemId(), kWashingMachine);
  click(e, "Button_Save");
  EXPECT_TRUE(e.wasSaved());
  // The status was loaded as 4 and is 6 at both saves, so each adds a history row.
  EXPECT_EQ(historyRows(kWashingMachine), history + 2) << "the print's save and Save";
}

TEST_F(ItemEditorPrinting, ARefusedSavePrintsNothingAndAFailureIsShown) {
  TForm_EditItem e;
  ASSERT_TRUE(e.loadItem(kWashingMachine, false));
  typeText(e, "DBEdit_ItemName", "");
  // Printing goes through the same checks as Save, so the empty name stops it before a label is
  // made.
  click(e, "Button_PrintLabel");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Name");
  typeText(e, "DBEdit_ItemName", "Washer");

  boxes->clear();
  // Neither name has a queue behind it, so the print fails whichever of the two the label uses.
  localBarcodePrinters.defaultBarcodePrinterName = "No such queue";
  localBarcodePrinters.electricalTestLabelPrinterName = "No such queue";
  click(e, "Button_PrintElectricalTestLabel");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Unable to Print Label");
  EXPECT_FALSE(boxes->last().text.empty());
  EXPECT_EQ(itemColumn(4, "ItemName"), "Washer") << "the item stays saved";
  // Cancel does not undo the save that came before the failed print. The editor still reports the
  // saved id, while wasSaved() stays false.
  click(e, "Button_Cancel");
  EXPECT_FALSE(e.wasSaved());
  EXPECT_EQ(e.getSavedItemId(), kWashingMachine);
  EXPECT_TRUE(printer.received().empty());
}

TEST_F(ItemEditorPrinting, PrintSoldLabelSavesThenPrintsTheSoldItemsLabel) {
  // The sold label needs an invoice that contains the item, so one is made here with a single line
  // for item 4.
  exec("INSERT INTO invoices (InvoiceId, InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, "
       "fkLocationId, fkInvoiceStatusId, InvoiceAddedByOperatorId) VALUES (40, 900, '2024-07-01 12:00:00', 2, 2, 2, 1, 1)");
  exec("INSERT INTO InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cLineTotal) VALUES (40, 'Washer', 4, 80)");
  // Taken before any print, so the check at the end can show that exactly one label arrived from
  // two clicks.
  const size_t before = printer.received().size();
  TForm_EditItem e;
  ASSERT_TRUE(e.loadItem(kWashingMachine, false));
  ASSERT_TRUE(e.Button_PrintSoldLabel->isEnabled());

  typeText(e, "DBEdit_ItemName", "");
  click(e, "Button_PrintSoldLabel");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Item Name");
  boxes->clear();

  typeText(e, "DBEdit_ItemName", "Washer");
  click(e, "Button_PrintSoldLabel");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  const auto jobs = printer.waitForJobs(before + 1);
  ASSERT_EQ(jobs.size(), before + 1) << "the refused save printed nothing, the saved one a label";
  EXPECT_NE(jobs.back().find("1002"), std::string::npos) << jobs.back();
  EXPECT_EQ(itemColumn(4, "ItemName"), "Washer");
  EXPECT_FALSE(e.wasSaved());
  EXPECT_EQ(e.getSavedItemId(), kWashingMachine);
}

TEST_F(ItemEditorPrinting, PrintSoldLabelOfAnItemWithoutAnInvoiceListsTheReason) {
  // Counted at the scheduler and not at the listener, so a job that was queued but not yet
  // delivered would show too.
  const size_t jobsBefore = cups.jobs("Labels").size();
  ModalDriver modals;
  std::string lines;
  modals.expect("Form_MessagesList", [&](QDialog& d) {
    // The text is copied out while the dialog is open and checked once the click has returned.
    lines = testsupport::control<QPlainTextEdit>(d, "Memo_Messages")->toPlainText().toStdString();
  });
  TForm_EditItem e;
  ASSERT_TRUE(e.loadItem(kWashingMachine, false));
  typeText(e, "DBEdit_ItemName", "Washer");
  click(e, "Button_PrintSoldLabel");
  EXPECT_EQ(modals.pending(), 0u);
  EXPECT_EQ(lines, "Cannot print sold label because the specified item has no invoice.");
  // The save comes before the search for an invoice, so the new name is stored although no label
  // could be printed.
  EXPECT_EQ(itemColumn(4, "ItemName"), "Washer") << "the item stays saved";
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(cups.jobs("Labels").size(), jobsBefore);
}

// ---- creation ----

TEST_F(ItemEditorTest, ANewItemCancelledInTheEditorIsDeleted) {
  // The item's row exists before the editor opens on it, so a cancel has to delete it again; this
  // count shows whether it did.
  const int items = count("items", "1=1");
  {
    ModalDriver driver;
    driver.expect("TForm_EditItem", [](QDialog& d) {
      // The new item already carries the name of type 9 when the editor opens.
      EXPECT_EQ(fromQ(static_cast<TForm_EditItem&>(d).DBEdit_ItemName->text()), "Bookcase");
      click(d, "Button_Cancel");
    });
    // -1 tells the caller that no item was kept. The call returns once the driver has closed the
    // editor.
    EXPECT_EQ(createItemFromType(true, 9, "", 1, -1, -1, false), -1);
  }
  EXPECT_EQ(count("items", "1=1"), items);
  {
    ModalDriver driver;
    driver.expect("TForm_EditItem", [](QDialog& d) { click(d, "Button_Save"); });
    const int id = createItemFromType(true, 9, "", 1, -1, -1, false);
    ASSERT_GT(id, 0);
    // Creating the row writes no history itself. The editor is opened with the new-item mark, so
    // its first save adds the row even though the status was not changed.
    EXPECT_EQ(historyRows(id), 1) << "its first status, written once by the editor's save";
  }
}

}  // namespace
