// The till basket on the offscreen platform, with the real item number dialog, scan list and
// item type picker, on the demo database.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <memory>
#include <optional>

#include "contacts/addresspickerframe.h"
#include "invoices/invoiceeditor.h"
#include "invoices/lineeditor.h"
#include "invoices/pricebox.h"
#include "invoices/saletransactioneditor.h"
#include "invoices/servicepicker.h"
#include "items/items.h"
#include "items/itemtypepicker.h"
#include "support/linkrecorder.h"
#include "till/basket.h"
#include "till/basketlinedelegate.h"
#include "tillfixture.h"
#include "ui/entrydialogs.h"
#include "ui/scanitems.h"
#include "values/currencytext.h"

using namespace tillTest;
using testsupport::click;

namespace {

// Gives each test an empty, visible basket on top of TillTest, which supplies the database, the
// dialog driver and the message box recorder used below. Tests that need a frame made after some
// change build their own and leave this one alone.
class BasketTest : public TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    // True keeps the address picker in view; ButtonsWaitForTheirOpeners shows that false hides it.
    basket.initialise(true);
    basket.clearBasket();
    // The basket has to be visible, because scrollToEnd leaves the selection alone while the list
    // is not showing.
    basket.show();
  }
  // Reads the fixture's basket in line order and returns copies, so a result can be kept and
  // compared after the basket has changed.
  std::vector<std::string> descriptions() {
    std::vector<std::string> out;
    for (int i = 0; i < basket.getLineCount(); ++i) out.push_back(basket.getLine(i)->getDescription());
    return out;
  }
  // A free line of that price, as the line editor makes one.
  InvoiceLine otherLine(const std::string& description, double price, float quantity = 1.0f) {
    // The price is net and the line belongs to no item. The totals expected below add 20 % VAT to
    // it: a price of 3.50 with quantity -1 comes to -4.20.
    InvoiceLine line;
    line.assign(description, quantity, Currency::fromDouble(price), 1, 0, Discount::kNone, Currency(), Currency(),
                remoteOptions.NoDiscountReasonId, -1, -2, "", "", false, 0);
    return line;
  }
  // WindowText is the colour of the label's letters, which follows the sign of the total; the
  // background is a separate palette role.
  QColor totalColour() { return basket.Panel_BasketTotal->palette().color(QPalette::WindowText); }

  TFrame_Basket basket;
};

TEST_F(BasketTest, AddItemRefusesWhatCannotBeSold) {
  // An item whose status row is gone.
  db.withoutKeyChecks("update items set fkItemStatusId=99 where ItemId=9");
  // Items 10, 6 and 9 come twice, refused with the option off and accepted with it on, so the
  // option is seen to cover sold, discarded and unknown statuses alike.
  struct Case {
    int itemId;
    bool sellSoldItems;
    const char* error;  // empty: added
  } cases[] = {
      {10, false, "Item 1008 has already been sold"},
      {6, false, "Item 1004 has already been discarded"},
      {999, false, "Item does not exist"},
      {9, false, "Item status does not exist"},
      {10, true, ""},
      {6, true, ""},
      {9, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.itemId);
    // Emptied for each case, so that a refusal cannot come from the item being in the basket
    // already.
    basket.clearBasket();
    remoteOptions.SellSoldItems = c.sellSoldItems;
    const bool added = basket.addItem(c.itemId);
    // An empty error text marks a case that must succeed: addItem then returns true and the basket
    // holds one line, otherwise it returns false and holds none.
    EXPECT_EQ(added, *c.error == '\0');
    EXPECT_EQ(basket.getLineCount(), added ? 1 : 0);
    if (!added) {
      EXPECT_EQ(basket.getLastError(), c.error);
    }
  }
  // Every item passes the check with the option on; one that is not there is still refused, with
  // the text its line showed rather than an earlier refusal.
  expectEposMessage(driver, "Item Not Found", "Item does not exist");
  // The last case left the option on and item 9 in the basket. Item 6 goes in first, so the
  // refusal of 999 comes straight after a success.
  ASSERT_TRUE(basket.addItem(6));
  EXPECT_FALSE(basket.addItem(999));
  EXPECT_EQ(basket.getLastError(), "Item does not exist");
  // Zero pending answers proves that the expected message really appeared; an unused answer would
  // otherwise go unnoticed.
  EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(BasketTest, AnItemGoesInOnceAndItsLineIsReadyForTheSale) {
  // The calls take the ItemId while texts show the item number: ItemId 2 is item 1000, 9 is 1007
  // and 10 is 1008.
  ASSERT_TRUE(basket.addItem(2));
  const InvoiceLine* line = basket.getLine(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getDescription(), "Sofa, green velvet (1000)");
  EXPECT_EQ(line->getQuantity(), 1.0f);
  EXPECT_EQ(line->getItemId(), 2);
  // The line just notes the status its item is to get. The items row changes when the sale is
  // saved, as the test of Register Sale checks.
  EXPECT_TRUE(line->getChangeItemStatus());
  EXPECT_EQ(line->getNewItemStatusId(), remoteOptions.DefaultSoldItemStatusId);
  EXPECT_FALSE(line->isQuickCreated());
  // The second attempt is refused by ItemId, so a stock item cannot be sold twice in one sale.
  EXPECT_FALSE(basket.addItem(2));
  EXPECT_EQ(basket.getLastError(), "Item 1000 is already in the basket");

  // A quick-created line takes no status change and still counts as its item.
  ASSERT_TRUE(basket.addItemToBasket(9, true));
  EXPECT_FALSE(basket.getLine(1)->getChangeItemStatus());
  EXPECT_TRUE(basket.getLine(1)->isQuickCreated());
  EXPECT_FALSE(basket.addItem(9));
  EXPECT_EQ(basket.getLastError(), "Item 1007 is already in the basket");

  // A quick-created item skips the sale check; one without a row is refused by its line.
  expectEposMessage(driver, "Item Not Found", "Item does not exist");
  EXPECT_FALSE(basket.addItemToBasket(999, true));
  EXPECT_EQ(basket.getLastError(), "Item does not exist");
  // The refused line was not kept: the basket still holds item 2 and the quick-created item 9.
  EXPECT_EQ(basket.getLineCount(), 2);
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(basket.getSelectedIndex(), 1) << "the list scrolled to its end";
}

TEST_F(BasketTest, AddServiceToBasket) {
  // -1 means that no service was named, while 999 is an id without a row. The two have different
  // texts, and both are reported through getLastError without a dialog.
  EXPECT_FALSE(basket.addServiceToBasket(-1));
  EXPECT_EQ(basket.getLastError(), "Cannont add service because no service ID has been specified.");
  EXPECT_FALSE(basket.addServiceToBasket(999));
  EXPECT_EQ(basket.getLastError(),
            "Unable to get service data from database.  The service may have been removed by an administrator.");
  EXPECT_EQ(basket.getLineCount(), 0);

  ASSERT_TRUE(basket.addServiceToBasket(3));
  const InvoiceLine* line = basket.getLine(0);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->getDescription(), "Appliance safety test");
  EXPECT_EQ(line->getQuantity(), 1.0f);
  EXPECT_EQ(line->getPrice(), Currency::fromDouble(7.50));
  EXPECT_EQ(line->getVatCodeId(), 1);
  EXPECT_EQ(line->getVatCalcMethod(), 0);
  // A service is no stock item, so its line carries the "no item" id and must not ask for a status
  // change at the sale.
  EXPECT_EQ(line->getItemId(), remoteOptions.NoItemId);
  EXPECT_FALSE(line->getChangeItemStatus());
  EXPECT_FALSE(line->isQuickCreated());
  EXPECT_EQ(line->getDiscount().getType(), Discount::kNone);
  EXPECT_EQ(line->getDiscount().getReasonId(), remoteOptions.NoDiscountReasonId);
  // 7.50 plus VAT at the demo's standard 20 %.
  EXPECT_EQ(basket.Panel_BasketTotal->text(), "Total: \u00A39.00");
}

TEST_F(BasketTest, TheTotalAndItsColour) {
  EXPECT_EQ(basket.Panel_BasketTotal->text(), "Total: \u00A30.00");
  EXPECT_EQ(totalColour(), QColor(0, 255, 0));
  // A sale and a refund of the same price cancel out: 14.40 and -14.40 with VAT give exactly zero,
  // the border case for the colour.
  basket.appendLine(otherLine("Chair", 12.00));
  basket.appendLine(otherLine("Refund of a chair", 12.00, -1.0f));
  EXPECT_EQ(basket.getBasketTotal(), Currency());
  EXPECT_EQ(totalColour(), QColor(0, 255, 0)) << "exactly zero is lime";
  basket.appendLine(otherLine("Refund of a lamp", 3.50, -1.0f));
  // The refund of 3.50 is all that is left: 3.50 plus 20 % is 4.20, with the minus sign in front
  // of the pound sign.
  EXPECT_EQ(basket.Panel_BasketTotal->text(), "Total: -\u00A34.20");
  EXPECT_EQ(totalColour(), QColor(255, 0, 0));
  EXPECT_EQ(basket.Panel_BasketTotal->palette().color(QPalette::Window), QColor(0, 36, 0));
}

TEST_F(BasketTest, RemovingAndMovingLines) {
  // Equal prices keep the totals out of the way; the one-letter descriptions show the order.
  for (const char* d : {"A", "B", "C", "D"}) basket.appendLine(otherLine(d, 1.00));
  // A middle line: the one that moved up into its place is selected.
  basket.setSelectedIndex(1);
  // Removes B at index 1. C slides into its place and stays under the selection, so a second click
  // would remove C.
  click(basket, "SpeedButton_RemoveSelected");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(basket.getSelectedIndex(), 1);
  // The list widget must lose its row together with the line, as both are addressed by the same
  // index.
  EXPECT_EQ(basket.ListBox1->count(), 3);

  // Up on the first and down on the last do nothing.
  basket.setSelectedIndex(0);
  click(basket, "SpeedButton_MoveItemUp");
  basket.setSelectedIndex(2);
  click(basket, "SpeedButton_MoveItemDown");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "C", "D"}));
  // Index 2 is still selected after the click that did nothing, so C changes places with D. The
  // selection follows C to index 1, which lets the Down click below undo the move.
  click(basket, "SpeedButton_MoveItemUp");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "D", "C"}));
  EXPECT_EQ(basket.getSelectedIndex(), 1);
  click(basket, "SpeedButton_MoveItemDown");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "C", "D"}));
  EXPECT_EQ(basket.getSelectedIndex(), 2);

  // Nothing selected: nothing moves or goes.
  basket.setSelectedIndex(-1);
  // With -1 selected the handlers must not use the index; both clicks leave the three lines as
  // they were.
  click(basket, "SpeedButton_MoveItemUp");
  click(basket, "SpeedButton_RemoveSelected");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{"A", "C", "D"}));

  // Down to one line, which neither button moves; then none.
  basket.removeLine(0);
  // The remaining lines close up after each removal, so index 0 takes A first and then C, leaving
  // D.
  basket.removeLine(0);
  basket.setSelectedIndex(0);
  click(basket, "SpeedButton_MoveItemUp");
  click(basket, "SpeedButton_MoveItemDown");
  EXPECT_EQ(descriptions(), std::vector<std::string>{"D"});
  basket.removeLine(0);
  EXPECT_EQ(basket.getLineCount(), 0);
  EXPECT_EQ(basket.ListBox1->count(), 0);
  EXPECT_EQ(basket.Panel_BasketTotal->text(), "Total: \u00A30.00");
  // An index outside the basket is ignored by removeLine, and getLine answers it with a null
  // pointer, so callers have to check what they get.
  basket.removeLine(-1);
  EXPECT_EQ(basket.getLine(0), nullptr);
}

TEST_F(BasketTest, PagingReachesTheListOnlyWhileItShows) {
  // Thirty lines have the indexes 0 to 29, more than the resized list can show, so a page up has
  // somewhere to go.
  for (int i = 0; i < 30; ++i) basket.appendLine(otherLine("Line " + std::to_string(i), 1.00));
  basket.resize(600, 800);  // the list shows three lines or more
  // Lets the new size reach the list before paging, since the length of a page depends on the
  // height of the list.
  QApplication::processEvents();
  EXPECT_TRUE(basket.isBasketListShowing());
  // Each append ends with the newest line selected, which puts the start of the paging test at the
  // bottom.
  EXPECT_EQ(basket.getSelectedIndex(), 29);
  click(basket, "SpeedButton_ScrollUp");
  // The page length depends on the layout, so the test compares directions instead of fixed
  // indexes.
  const int afterPageUp = basket.getSelectedIndex();
  EXPECT_LT(afterPageUp, 29);
  click(basket, "SpeedButton_ScrollDown");
  EXPECT_GT(basket.getSelectedIndex(), afterPageUp);

  basket.Panel_CheckoutArea->hide();
  EXPECT_FALSE(basket.isBasketListShowing());
  // Selecting still works while the list is hidden. scrollToEnd does not: it would give 29, but
  // the selection stays at 3.
  basket.setSelectedIndex(3);
  basket.scrollToEnd();
  EXPECT_EQ(basket.getSelectedIndex(), 3);
}

TEST_F(BasketTest, RowTexts) {
  // 40.00 less 12.5 % is 35.00 net, and 20 % VAT makes 42.00, the figures of the first case below.
  InvoiceLine discounted = otherLine("Chair", 40.00);
  discounted.getDiscount().set(Discount::kPercentage, Currency::fromDouble(12.5), Currency(), 2);
  // getDiscount() hands out the line's own discount to be changed in place; the line's total
  // follows once recalculate() has run.
  discounted.recalculate();
  InvoiceLine plain = otherLine("Table", 30.00);
  InvoiceLine refund = otherLine("Refund", 10.00, -1.0f);
  InvoiceLine sofa;
  ASSERT_TRUE(sofa.loadFromItem(2));
  InvoiceLine crockery;
  ASSERT_TRUE(crockery.loadFromItem(8));
  InvoiceLine quick;
  ASSERT_TRUE(quick.loadFromItem(9));
  // Set after loading, so the line keeps the item's texts and price but shows "(create new item)"
  // in place of the stored status.
  quick.setQuickCreated(true);
  InvoiceLine scrapped;
  ASSERT_TRUE(scrapped.loadFromItem(6));

  // Each case points at a line made above, so one line can serve twice: the sofa is shown with the
  // suffix option on and off, and just its description differs.
  struct Case {
    const char* name;
    InvoiceLine* line;
    bool suffixOption;
    BasketRowTexts expected;
  } cases[] = {
      {"12.5 % discount", &discounted, true,
       {"Chair", "Item -", "-", false, "\u00A342.00", false, "12.50% discount/\u00A335.00 excl"}},
      {"no discount", &plain, true, {"Table", "Item -", "-", false, "\u00A336.00", false, "\u00A330.00 excl"}},
      {"refund", &refund, true, {"Refund", "Item -", "-", false, "-\u00A312.00", true, "-\u00A310.00 excl"}},
      {"two prices, option on", &sofa, true,
       {"Sofa, green velvet (1000) [DP]", "Item 1000", "In stock", false, "\u00A372.00", false, "\u00A360.00 excl"}},
      {"two prices, option off", &sofa, false,
       {"Sofa, green velvet (1000)", "Item 1000", "In stock", false, "\u00A372.00", false, "\u00A360.00 excl"}},
      {"one price", &crockery, true,
       {"Box of crockery (1006)", "Item 1006", "In stock", false, "\u00A35.00", false, "\u00A35.00 excl"}},
      {"quick-created", &quick, true,
       {"Bookcase, oak veneer (1007)", "Item 1007", "(create new item)", false, "\u00A324.00", false, "\u00A320.00 excl"}},
      {"discarded", &scrapped, true,
       {"Fridge freezer, door seal split (1004) [DP]", "Item 1004", "Scrapped", true, "\u00A390.00", false,
        "\u00A375.00 excl"}},
  };
  // The totals include VAT and the notes do not: the sofa shows 72.00 over 60.00. The crockery
  // shows 5.00 in both places, as no VAT is added to it. A refund sets totalNegative and a
  // scrapped item statusDiscarded, each without touching the other flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BasketRowTexts t = basketRowTexts(*c.line, c.suffixOption);
    EXPECT_EQ(t.description, c.expected.description);
    EXPECT_EQ(t.itemNumber, c.expected.itemNumber);
    EXPECT_EQ(t.status, c.expected.status);
    EXPECT_EQ(t.statusDiscarded, c.expected.statusDiscarded);
    EXPECT_EQ(t.total, c.expected.total);
    EXPECT_EQ(t.totalNegative, c.expected.totalNegative);
    EXPECT_EQ(t.priceNote, c.expected.priceNote);
  }

  // The list draws 64-pixel rows through the delegate.
  basket.appendLine(discounted);
  basket.appendLine(sofa);
  // grab() makes the list paint itself, so the delegate draws both a free line and an item line,
  // although the picture is thrown away.
  basket.ListBox1->grab();
  EXPECT_EQ(basket.ListBox1->visualItemRect(basket.ListBox1->item(1)).height(), BasketLineDelegate::kRowHeight);
  EXPECT_NE(dynamic_cast<BasketLineDelegate*>(basket.ListBox1->itemDelegate()), nullptr);
}

TEST_F(BasketTest, AddItemByNumber) {
  // Queues the answer before the click, because the click opens a modal dialog and returns after
  // that dialog has closed. The check of pending() then shows that the dialog did open.
  auto enter = [this](const char* itemNumber) {
    driver.expect("TForm_EnterItemNumber", [itemNumber](QDialog& d) {
      auto& dialog = static_cast<TForm_EnterItemNumber&>(d);
      dialog.EPOS_Frame_NumberEdit1->Edit_Value->setText(itemNumber);
      click(d, "SpeedButton_OK");
    });
    click(basket, "SpeedButton_AddItemNumber");
    EXPECT_EQ(driver.pending(), 0u);
  };
  enter("1006");
  EXPECT_EQ(descriptions(), std::vector<std::string>{"Box of crockery (1006)"});
  EXPECT_TRUE(boxes.empty());
  enter("1006");
  // The recorder keeps its boxes for the whole test, so the counts add up: one after the
  // duplicate, two after the sold item, and still two after the cancelled dialog. Asserting the
  // count first also keeps last() from being read on an empty record.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Add Item");
  EXPECT_EQ(boxes.last().text, "Item 1006 is already in the basket");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  enter("1008");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "Item 1008 has already been sold");

  // Cancel must end quietly, with no line added and no refusal shown.
  driver.expect("TForm_EnterItemNumber", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  click(basket, "SpeedButton_AddItemNumber");
  EXPECT_EQ(basket.getLineCount(), 1);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(BasketTest, ScanBarcodesReportsEveryLineNotAdded) {
  // Puts item 1003 in the basket beforehand, so that its scan is a duplicate.
  ASSERT_TRUE(basket.addItem(5));
  // Bookcases cannot be made.
  db.refuseStatementsWhen("items", "INSERT", "NEW.\"fkItemTypeId\" = 9");
  driver.expect("EPOS_Form_ScanItems", [](QDialog& d) {
    auto& form = static_cast<TEPOS_Form_ScanItems&>(d);
    // The codes cover each outcome. 1000 and 1006 are added, 1003 is refused as a duplicate,
    // ITID-9 fails because type 9 cannot be inserted, ITID-8 creates an item of type 8, and S-1
    // adds the service "Local delivery".
    for (const char* code : {"1000", "1006", "1003", "ITID-9", "ITID-8", "S-1"}) form.addScannedCode(code);
    form.addScannedCode("1000");  // counted on its line: still one unit
    ASSERT_EQ(form.getLineCount(), 6);
    click(d, "SpeedButton_OK");
  });
  expectEposMessage(driver, "",
                    "One or more lines were not added to the basket.\n"
                    "Item 1003 is already in the basket\n"
                    "Unable to QuickCreate item\n");
  click(basket, "SpeedButton_ScanBarcodes");
  EXPECT_EQ(driver.pending(), 0u);
  // One line from before plus four of the six scanned. The refusals do not stop the codes after
  // them, and the added lines keep the order of scanning.
  ASSERT_EQ(basket.getLineCount(), 5);
  EXPECT_EQ(basket.getLine(1)->getDescription(), "Sofa, green velvet (1000)");
  // The code was read twice, yet a stock item is a single piece, so its quantity stays at one.
  EXPECT_EQ(basket.getLine(1)->getQuantity(), 1.0f);
  EXPECT_EQ(basket.getLine(2)->getDescription(), "Box of crockery (1006)");
  const InvoiceLine* made = basket.getLine(3);
  EXPECT_TRUE(made->isQuickCreated());
  // Read from the database, since a quick-created item is a real row as soon as it is in the
  // basket. It already has the sold status there, before any sale is registered.
  EXPECT_EQ(number("select fkItemTypeId from items where ItemId=" + std::to_string(made->getItemId())), 8);
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=" + std::to_string(made->getItemId())),
            remoteOptions.DefaultSoldItemStatusId);
  EXPECT_EQ(basket.getLine(4)->getDescription(), "Local delivery");
  // The refused creation told the operator why.
  EXPECT_FALSE(boxes.empty());

  // A cancelled list adds nothing and reports nothing.
  driver.expect("EPOS_Form_ScanItems", [](QDialog& d) {
    // The code names an item that is not in the basket, so an added line would show up in the
    // count below.
    static_cast<TEPOS_Form_ScanItems&>(d).addScannedCode("1007");
    click(d, "SpeedButton_Cancel");
  });
  click(basket, "SpeedButton_ScanBarcodes");
  EXPECT_EQ(basket.getLineCount(), 5);
}

TEST_F(BasketTest, QuickCreatedItemsGoWithTheirLinesUnlessSold) {
  // Answers the type picker through its quick find page and clicks OK or Cancel. Cancel is clicked
  // with a type already selected, so a selection alone must not create an item.
  auto quickCreate = [this](bool ok) {
    driver.expect("TForm_ItemTypePicker", [ok](QDialog& d) {
      auto& picker = static_cast<TForm_ItemTypePicker&>(d);
      click(picker, "TabButton_QuickFind");
      testsupport::typeText(picker, "Edit_QuickFind", "Bookcase");
      // Guards topLevelItem(0), which is null when the search finds nothing.
      ASSERT_GT(picker.ListView_QuickFind->topLevelItemCount(), 0);
      picker.ListView_QuickFind->setCurrentItem(picker.ListView_QuickFind->topLevelItem(0));
      click(picker, ok ? "Button_OK" : "Button_Cancel");
    });
    click(basket, "SpeedButton_QuickCreateItem");
    EXPECT_EQ(driver.pending(), 0u);
  };
  // Taken before any quick create and compared again at the end, so that a leftover row anywhere
  // in the items table fails the test.
  const int before = number("select count(*) from items");
  quickCreate(false);
  EXPECT_EQ(basket.getLineCount(), 0);
  EXPECT_EQ(number("select count(*) from items"), before);

  // The same type twice gives two separate items with ids of their own, so removing one line can
  // be seen to spare the other's item.
  quickCreate(true);
  quickCreate(true);
  ASSERT_EQ(basket.getLineCount(), 2);
  const int first = basket.getLine(0)->getItemId();
  const int second = basket.getLine(1)->getItemId();
  EXPECT_TRUE(basket.getLine(0)->isQuickCreated());
  EXPECT_TRUE(itemExists(first));
  EXPECT_TRUE(itemExists(second));
  EXPECT_EQ(basketRowTexts(*basket.getLine(0), true).status, "(create new item)");

  // The first line goes by the button for one line and the second by the one that clears the
  // basket: both ways have to delete the item that was created for the line.
  basket.setSelectedIndex(0);
  click(basket, "SpeedButton_RemoveSelected");
  EXPECT_FALSE(itemExists(first));
  EXPECT_TRUE(itemExists(second));
  // An ordinary line among them checks that clearing copes with lines that have no created item to
  // delete.
  basket.appendLine(otherLine("Delivery", 10.00));
  click(basket, "SpeedButton_RemoveAll");
  EXPECT_FALSE(itemExists(second));
  EXPECT_EQ(basket.getLineCount(), 0);
  EXPECT_EQ(number("select count(*) from items"), before);
  EXPECT_EQ(basket.Panel_BasketTotal->text(), "Total: \u00A30.00");
}

TEST_F(BasketTest, RegisterSaleOnAnEmptyBasket) {
  expectEposMessage(driver, "List Empty", "There are no items in the list.");
  click(basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  // The pop-up menu's entry does the same; no control carries the menu.
  expectEposMessage(driver, "List Empty", "There are no items in the list.");
  // Triggered directly because the menu is not opened from any control; the action must show the
  // same message as the button.
  basket.Reg1->trigger();
  EXPECT_EQ(basket.PopupMenu_RegisterSale->defaultAction(), basket.Reg1);
  for (QWidget* w : basket.Panel_CheckoutArea->findChildren<QWidget*>())
    EXPECT_NE(w->contextMenuPolicy(), Qt::CustomContextMenu);
}

// The payment window of a sale: it saves the new invoice inside its own save, as the real one
// does, and reports it paid. Registered for as long as it lives.
class PaymentWindowStandIn {
 public:
  // Does the part of the payment window that the invoice editor depends on. editForInvoiceEditor
  // hands over the editor and has to come before showModal, which uses the pointer without a
  // check. The editor is borrowed, not owned.
  class Editor : public invoices::SaleTransactionEditor {
   public:
    void editForInvoiceEditor(TForm_EditInvoice* editor) override { editor_ = editor; }
    void showModal() override {
      // -1 marks an invoice that has not been stored yet. An invoice with an id is not saved
      // again, and wasSaved() then stays false.
      if (editor_->getInvoiceId() == -1) saved_ = editor_->saveInvoice();
      savedInvoiceId = editor_->getSavedInvoiceId();
    }
    bool wasSaved() const override { return saved_; }
    bool getPrintInvoice() const override { return false; }
    bool getPrintSoldLabels() const override { return false; }
    int getTransactionId() const override { return -1; }

   private:
    TForm_EditInvoice* editor_ = nullptr;
    bool saved_ = false;
  };
  PaymentWindowStandIn() {
    // The registration is global to the program, hence the object that takes it out again in its
    // destructor.
    invoices::setSaleTransactionEditorFactory([](TForm_EditInvoice*) { return std::make_unique<Editor>(); });
  }
  ~PaymentWindowStandIn() { invoices::setSaleTransactionEditorFactory({}); }
  // A copy would clear the factory when it went, while the original still counted on it, so
  // copying is ruled out.
  PaymentWindowStandIn(const PaymentWindowStandIn&) = delete;
  PaymentWindowStandIn& operator=(const PaymentWindowStandIn&) = delete;
  // Static, so that the test can read the id without holding the Editor, which belongs to whoever
  // called the factory. It stays -1 if no window was shown.
  static inline int savedInvoiceId = -1;
};

TEST_F(BasketTest, RegisterSaleHandsTheLinesAndTheAddressToTheInvoiceEditor) {
  // Four kinds of line that a sale treats differently: a stock item whose status changes, a
  // service without an item, and two quick-created items, one of which is deleted during the test.
  ASSERT_TRUE(basket.addItem(2));
  ASSERT_TRUE(basket.addServiceToBasket(3));
  ASSERT_TRUE(basket.addItemToBasket(9, true));
  ASSERT_TRUE(basket.addItemToBasket(8, true));
  basket.Frame_AddressPicker1->setAddressId(2);
  // Kept as copies to compare with what the editor receives and with the basket after each
  // cancelled sale.
  const std::vector<std::string> sold = descriptions();

  // What the editor receives: copies in basket order and the address in both frames.
  driver.expect("TForm_EditInvoice", [&](QDialog& d) {
    auto& editor = static_cast<TForm_EditInvoice&>(d);
    // The id -1 shows that the editor was opened on a new invoice.
    EXPECT_EQ(editor.getInvoiceId(), -1);
    std::vector<std::string> got;
    for (const InvoiceLine& line : editor.getLines()) got.push_back(line.getDescription());
    EXPECT_EQ(got, sold);
    ASSERT_EQ(editor.getLines().size(), 4u);
    EXPECT_TRUE(editor.getLines()[0].getChangeItemStatus());
    EXPECT_TRUE(editor.getLines()[2].isQuickCreated());
    EXPECT_EQ(editor.Frame_AddressPicker_InvoiceAddress->getAddressId(), 2);
    EXPECT_EQ(editor.Frame_AddressPicker_CustomerAddress->getAddressId(), 2);
    click(d, "Button_CancelSale");
  });
  click(basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  // After a cancelled sale the basket must be as before, address included, and the rows of items 9
  // and 8 must still exist, so that the operator can try again.
  EXPECT_EQ(descriptions(), sold);
  EXPECT_EQ(basket.Frame_AddressPicker1->getAddressId(), 2);
  EXPECT_TRUE(itemExists(9));
  EXPECT_TRUE(itemExists(8));

  // Cancelled after one quick-created item vanished: only its line goes.
  driver.expect("TForm_EditInvoice", [](QDialog& d) {
    // Runs while the invoice editor is open, so the basket first learns of the loss when the sale
    // returns to it.
    ASSERT_TRUE(deleteItem(8, false, false));  // as another workstation might
    click(d, "Button_CancelSale");
  });
  click(basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(descriptions(), (std::vector<std::string>{sold[0], sold[1], sold[2]}));
  // The surviving line keeps its mark, so that its item would still be deleted with it if the line
  // were removed later.
  EXPECT_TRUE(basket.getLine(2)->isQuickCreated());
  EXPECT_TRUE(itemExists(9));
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;

  // A saved sale keeps the quick-created item and empties the basket: "Don't Deliver" hands the
  // invoice to a stand-in payment window, which saves it as the payment window's save does.
  DataModule_SQLServer->RunExecQuery("update options set ShowLogoutAfterSale=0");
  // Needs a name: an unnamed object would be destroyed at the end of this statement and take the
  // factory with it before the sale.
  const PaymentWindowStandIn payment;
  driver.expect("TForm_EditInvoice", [](QDialog& d) { click(d, "Button_DontDeliver"); });
  expectEposMessage(driver, "", "Sale completed successfully");
  click(basket, "SpeedButton_RegisterSale");
  EXPECT_EQ(driver.pending(), 0u);
  const int invoiceId = PaymentWindowStandIn::savedInvoiceId;
  // Rules out the starting value of -1 before the id is used in the queries below.
  ASSERT_GT(invoiceId, 1);
  EXPECT_EQ(basket.getLineCount(), 0);
  EXPECT_EQ(basket.Frame_AddressPicker1->getAddressId(), remoteOptions.NoAddressId);
  // The basket was emptied by the sale and not by the operator, so the quick-created item stays in
  // stock records although its line is gone.
  EXPECT_TRUE(itemExists(9));
  // Three lines are left to store: the sofa, the service and item 9, since the line of item 8 went
  // after the second cancel.
  EXPECT_EQ(number("select count(*) from InvoiceLines where fkInvoiceId=" + std::to_string(invoiceId)), 3);
  // Here the status noted on the sofa's line when it was added reaches the items table.
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=2"), remoteOptions.DefaultSoldItemStatusId);
}

TEST_F(BasketTest, ControlsCaptionsAndHints) {
  // The second field holds the caption for the first table and the tooltip for the second.
  struct Named {
    const char* name;
    const char* caption;
  } buttons[] = {
      {"SpeedButton_AddItemNumber", "Add Item"},
      {"SpeedButton_ScanBarcodes", "Scan Barcodes"},
      {"SpeedButton_AddService", "Add Service"},
      {"SpeedButton_EditSelected", "Edit Selected"},
      {"SpeedButton_QuickCreateItem", "Quick Create Item"},
      {"SpeedButton_Basket_AddOther", "Add Other"},
      {"SpeedButton_RegisterSale", "Register Sale"},
      {"SpeedButton_RegisterTransaction", "Register Transaction (without sale)"},
      {"SpeedButton_OpenCashDrawer", "Open Cash Drawer"},
      {"SpeedButton_RemoveSelected", "Remove Selected"},
      {"SpeedButton_RemoveAll", "Clear Basket"},
  };
  // Searching from this panel also proves that each control lies inside it, not just somewhere in
  // the basket.
  QWidget* area = basket.Panel_CheckoutArea;
  for (const Named& b : buttons) {
    SCOPED_TRACE(b.name);
    auto* button = area->findChild<QPushButton*>(b.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(fromQ(button->text()), b.caption);
  }
  const Named hints[] = {{"SpeedButton_MoveItemUp", "Move Item Up"},
                         {"SpeedButton_MoveItemDown", "Move Item Down"},
                         {"SpeedButton_ScrollUp", "Prior Page"},
                         {"SpeedButton_ScrollDown", "Next Page"},
                         {"SpeedButton_CheckMemberBarcode", "Check Member Barcode"}};
  for (const Named& h : hints) {
    SCOPED_TRACE(h.name);
    // Looked up as QAbstractButton, which takes in push buttons and tool buttons alike, because
    // the hint matters here and not the kind of button.
    auto* button = area->findChild<QAbstractButton*>(h.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(fromQ(button->toolTip()), h.caption);
  }
  for (const char* name : {"Frame_AddressPicker1", "Panel_BasketTotal", "ListBox1", "Label_PostCode", "Edit_PostCode"})
    EXPECT_NE(area->findChild<QWidget*>(name), nullptr) << name;
  EXPECT_EQ(basket.Label_PostCode->text(), "Get Distance to Post Code");
  EXPECT_EQ(basket.Edit_PostCode->maxLength(), 64);
  EXPECT_EQ(fromQ(basket.Frame_AddressPicker1->Panel_Top->text()), "Invoice Address");
}

// The dialogs of later subsystems: their buttons wait for an opener; stand-ins show the basket's
// side of each.
TEST_F(BasketTest, ButtonsWaitForTheirOpeners) {
  // The program registers the line editor, the service picker and the new transaction at start;
  // here the basket is seen without them.
  TFrame_Basket::setLineEditorOpener({});
  TFrame_Basket::setServicePickerOpener({});
  TFrame_Basket::setNewTransactionOpener({});
  // The openers are set on the class, not on one basket. A new frame is made after they are
  // cleared, and another after they are set, so each is seen from its start.
  TFrame_Basket waiting;
  waiting.initialise(true);
  for (const char* name : {"SpeedButton_AddService", "SpeedButton_Basket_AddOther", "SpeedButton_EditSelected",
                           "SpeedButton_RegisterTransaction", "SpeedButton_CheckMemberBarcode"})
    EXPECT_FALSE(waiting.Panel_CheckoutArea->findChild<QAbstractButton*>(name)->isEnabled()) << name;
  // The menu action leads to the same place as the button and has to be disabled with it.
  EXPECT_FALSE(waiting.RegisterTransactionWithoutInvoice1->isEnabled());

  std::vector<std::string> calls;
  // The call is recorded before it is counted, so the first call sees a size of 1 and picks
  // service 1. The second sees 2 and picks 999, which has no row and leads to the refusal below.
  TFrame_Basket::setServicePickerOpener([&calls](QWidget*) -> std::optional<int> {
    calls.push_back("service");
    return calls.size() == 1 ? std::optional<int>(1) : std::optional<int>(999);
  });
  // Writes into the line it is given and returns true to accept it. It sets just the description
  // and the price, so whatever else the line holds was filled in by the basket.
  TFrame_Basket::setLineEditorOpener([&calls](QWidget*, InvoiceLine& line, bool isNew) {
    calls.push_back(isNew ? "new line" : "edit line");
    line.setDescription(isNew ? "Gift wrap" : "Gift wrap, large");
    line.setPrice(Currency::fromDouble(isNew ? 2.00 : 3.00));
    return true;
  });
  // Answers as if a member's card had been scanned; the 2 it returns is the address id that the
  // basket passes to its address picker.
  TFrame_Basket::setContactScanOpener([&calls](QWidget*) {
    calls.push_back("scan");
    return 2;
  });
  TFrame_Basket::setNewTransactionOpener([&calls](TFrame_Basket&) { calls.push_back("transaction"); });
  TFrame_Basket later;
  later.initialise(true);
  later.clearBasket();
  for (QAbstractButton* b : later.Panel_CheckoutArea->findChildren<QAbstractButton*>()) {
    if (b->objectName().startsWith("SpeedButton_")) {
      EXPECT_TRUE(b->isEnabled()) << fromQ(b->objectName());
    }
  }

  click(later, "SpeedButton_AddService");
  expectEposMessage(driver, "",
                    "Unable to get service data from database.  The service may have been removed by an administrator.");
  click(later, "SpeedButton_AddService");
  click(later, "SpeedButton_Basket_AddOther");
  // Service 1 and the gift wrap. The second service click called the picker but added nothing.
  ASSERT_EQ(later.getLineCount(), 2);
  EXPECT_EQ(later.getLine(1)->getVatCodeId(), vatHelpers::defaultVatCodeId);
  EXPECT_EQ(later.getLine(1)->getItemId(), remoteOptions.NoItemId);
  later.setSelectedIndex(1);
  click(later, "SpeedButton_EditSelected");
  EXPECT_EQ(later.getLine(1)->getDescription(), "Gift wrap, large");
  EXPECT_EQ(later.getSelectedIndex(), 1);
  click(later, "SpeedButton_CheckMemberBarcode");
  EXPECT_EQ(later.Frame_AddressPicker1->getAddressId(), 2);
  later.RegisterTransactionWithoutInvoice1->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"service", "service", "new line", "edit line", "scan", "transaction"}));

  // "Add Other" asks the right to edit line descriptions first.
  loginWithout(OperatorRight::AllowEditInvoiceLineDescriptions);
  // A missing right brings up two windows in turn: the dialog about the denied operator, here
  // cancelled, and then the message naming the permission.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  expectEposMessage(driver, "Access Denied",
                    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
                    "Required Permission: Allow Edit Invoice Line Descriptions");
  click(later, "SpeedButton_Basket_AddOther");
  EXPECT_EQ(later.getLineCount(), 2);

  // With the address frame hidden, a member's card changes nothing.
  later.initialise(false);
  // Clearing resets the address left by the scan above; otherwise the 2 from that scan could not
  // be told from a new one.
  later.clearBasket();
  click(later, "SpeedButton_CheckMemberBarcode");
  EXPECT_EQ(later.Frame_AddressPicker1->getAddressId(), remoteOptions.NoAddressId);
  EXPECT_TRUE(later.Frame_AddressPicker1->isHidden());

  // The openers outlive this test because they belong to the class. The three cleared at the start
  // get the program's own functions back, which the next test relies on. The contact scan had
  // none, as its disabled button showed, and goes back to empty.
  TFrame_Basket::setServicePickerOpener(&pickService);
  TFrame_Basket::setLineEditorOpener(&TForm_EditLine::editLine);
  TFrame_Basket::setContactScanOpener({});
  TFrame_Basket::setNewTransactionOpener(&TFrame_Basket::newPaymentTransaction);
}

// The line editor itself, registered by the program entry.
TEST_F(BasketTest, TheLineEditorAddsOtherLinesAndEditsLinesInPlace) {
  TFrame_Basket till;
  till.initialise(true);
  till.clearBasket();
  EXPECT_TRUE(till.SpeedButton_Basket_AddOther->isEnabled());
  EXPECT_TRUE(till.SpeedButton_EditSelected->isEnabled());

  // Without the right "Add Other" is refused before the editor opens.
  loginWithout(OperatorRight::AllowEditInvoiceLineDescriptions);
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  expectEposMessage(driver, "Access Denied",
                    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
                    "Required Permission: Allow Edit Invoice Line Descriptions");
  click(till, "SpeedButton_Basket_AddOther");
  // No answer for TForm_EditLine was queued, and no line came of the click: the right is asked
  // before the editor opens.
  EXPECT_EQ(till.getLineCount(), 0);
  // The operator without the right is still logged in, so the rest of the test needs a new log-in
  // first.
  ASSERT_TRUE(currentOperator.login("1234"));

  driver.expect("TForm_EditLine", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "New Invoice Line");
    static_cast<TForm_EditLine&>(d).Memo_LineDescription->setPlainText("Gift wrap");
    testsupport::typeText(d, "Edit_Price", "2.50");
    click(d, "Button_Save");
  });
  click(till, "SpeedButton_Basket_AddOther");
  ASSERT_EQ(till.getLineCount(), 1);
  EXPECT_EQ(till.getLine(0)->getDescription(), "Gift wrap");
  EXPECT_EQ(till.getLine(0)->getItemId(), remoteOptions.NoItemId);
  // 2.50 plus 20 % VAT is 3.00, so the total includes VAT although the price typed in the editor
  // does not.
  EXPECT_EQ(till.getLine(0)->getLineTotal(), Currency(3)) << "2.50 and the default code's VAT";
  ASSERT_TRUE(till.addItem(8));
  // 3.00 for the gift wrap and 5.00 for the crockery, which bears no VAT.
  EXPECT_EQ(till.getBasketTotal(), Currency(8));

  // "Edit Selected" and the double click change the line in place; the total follows.
  till.setSelectedIndex(0);
  driver.expect("TForm_EditLine", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Edit Invoice Line");
    testsupport::typeText(d, "Edit_Qty", "2");
    click(d, "Button_Save");
  });
  click(till, "SpeedButton_EditSelected");
  EXPECT_EQ(till.getLine(0)->getQuantity(), 2.0f);
  // Two gift wraps at 3.00 and the crockery at 5.00: 6 + 5 = 11.
  EXPECT_EQ(till.getBasketTotal(), Currency(11));
  EXPECT_EQ(fromQ(till.Panel_BasketTotal->text()), "Total: " + formatCurrency(Currency(11), true));
  till.setSelectedIndex(1);
  driver.expect("TForm_EditLine", [](QDialog& d) {
    testsupport::typeText(d, "Edit_Price", "4");
    click(d, "Button_Save");
  });
  // Emits the list's own signal, so the connection is tested without working out where the row
  // lies on the screen.
  emit till.ListBox1->itemDoubleClicked(till.ListBox1->item(1));
  EXPECT_EQ(till.getLine(1)->getPrice(), Currency(4));
  // The crockery now costs 4.00 and still has no VAT added: 6 + 4 = 10.
  EXPECT_EQ(till.getBasketTotal(), Currency(10));
  EXPECT_EQ(descriptions(), std::vector<std::string>{}) << "the fixture's own basket is untouched";

  // A cancelled edit changes nothing.
  driver.expect("TForm_EditLine", [](QDialog& d) {
    // The quantity is typed before Cancel, so the editor must work on a copy or put the old value
    // back; the line keeps its quantity of 1.
    testsupport::typeText(d, "Edit_Qty", "7");
    click(d, "Button_Cancel");
  });
  click(till, "SpeedButton_EditSelected");
  EXPECT_EQ(till.getLine(1)->getQuantity(), 1.0f);
  EXPECT_EQ(till.getBasketTotal(), Currency(10));
  EXPECT_EQ(till.getSelectedIndex(), 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(BasketTest, EnterInThePostCodeOpensTheDirections) {
  // Catches the opened links for as long as it lives, so the test can read them and no browser
  // starts.
  testsupport::LinkRecorder recorder;
  remoteOptions.MapDirectionsURL = "https://maps.example/dir?from=<SOURCE_POST_CODE>&to=<DEST_POST_CODE>";
  sitePostcode = "QX1 1AA";
  // Sets the text directly and then sends Return to the field, the key that asks for the
  // directions.
  auto enter = [this](const char* text) {
    basket.Edit_PostCode->setText(text);
    QTest::keyClick(basket.Edit_PostCode, Qt::Key_Return);
  };
  enter("QX1 2BD");
  // Both placeholders are filled in, the site's post code as the source and the typed one as the
  // destination, and each space is encoded as %20.
  EXPECT_EQ(recorder.links, std::vector<std::string>{"https://maps.example/dir?from=QX1%201AA&to=QX1%202BD"});
  EXPECT_TRUE(boxes.empty());
  // Other keys are typed.
  QTest::keyClicks(basket.Edit_PostCode, "&x");
  // The ampersand and the x end up in the field, and the count of links stays at one: typing alone
  // opens nothing.
  EXPECT_EQ(basket.Edit_PostCode->text(), "QX1 2BD&x");
  EXPECT_EQ(recorder.links.size(), 1u);

  enter("");
  // Each refusal adds one box to the record, hence the rising counts, and each has one cause:
  // first no destination, then no source, then the kind of link.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Directions");
  EXPECT_EQ(boxes.last().text, "No post code entered.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  sitePostcode.clear();
  enter("QX1 2BD");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "No source post code specified.");
  // The source is put back so that the link itself is the one thing left to refuse.
  sitePostcode = "QX1 1AA";
  remoteOptions.MapDirectionsURL = "file:///tmp/<DEST_POST_CODE>";
  enter("QX1 2BD");
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last().caption, "Cannot Display Directions");
  // Looks for a part of the text, so the rest of the message may change without breaking the test.
  EXPECT_NE(boxes.last().text.find("not a web address"), std::string::npos);
  // Still the one link from the start: none of the three refused attempts reached the desktop.
  EXPECT_EQ(recorder.links.size(), 1u);
}

}  // namespace
