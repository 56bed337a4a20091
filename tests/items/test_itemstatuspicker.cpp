// The item status picker on the demo database: the rows of each view, the most common counts,
// and Select with its refusals.
#include <QTabBar>
#include <QTreeWidget>

#include "items/itemstatuspicker.h"
#include "itemsfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "ui/topbar.h"

using namespace itemsTest;
using testsupport::click;
using testsupport::ModalDriver;

namespace {

// Gives the first column of the top-level rows in the order shown, so comparing the result with a
// list checks both which statuses a view holds and how it sorts them.
std::vector<std::string> rows(const TForm_ItemStatusPicker& p) {
  std::vector<std::string> texts;
  for (int i = 0; i < p.ListView_Statuses->topLevelItemCount(); ++i)
    texts.push_back(fromQ(p.ListView_Statuses->topLevelItem(i)->text(0)));
  return texts;
}

bool listed(const TForm_ItemStatusPicker& p, const std::string& text) {
  const std::vector<std::string> texts = rows(p);
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Makes the row current by its exact text. A missing row is a non-fatal failure, so the dialog
// handler that called this still runs on to the click that closes the dialog.
void highlight(TForm_ItemStatusPicker& p, const std::string& text) {
  for (int i = 0; i < p.ListView_Statuses->topLevelItemCount(); ++i)
    if (p.ListView_Statuses->topLevelItem(i)->text(0) == toQ(text))
      return p.ListView_Statuses->setCurrentItem(p.ListView_Statuses->topLevelItem(i));
  ADD_FAILURE() << "no row " << text;
}

class ItemStatusPickerTest : public ItemsTest {
 protected:
  void addStatus(int id, const std::string& name, const std::string& flags) {
    exec("insert into ItemStatus (ItemStatusId, ItemStatusName, discarded, CountAsStock, AvailableStock, "
         "NotStockAfterDelivery, QuickPickList) values (" + std::to_string(id) + ", '" + name + "', " + flags + ")");
  }
};

// The three added statuses tell the filters apart. "Counted only" has CountAsStock without
// AvailableStock and stays off the in-stock view, "Available after delivery" is on it despite
// NotStockAfterDelivery, and "Binned" appears under both quick pick and discarded.
TEST_F(ItemStatusPickerTest, EachViewListsItsStatusesByName) {
  //                         discarded, CountAsStock, AvailableStock, NotStockAfterDelivery, QuickPickList
  addStatus(40, "Counted only", "0, 1, 0, 0, 0");
  addStatus(41, "Available after delivery", "0, 1, 1, 1, 0");
  addStatus(42, "Binned", "1, 0, 0, 0, 1");
  TForm_ItemStatusPicker p;
  p.setup(1);
  EXPECT_EQ(p.Frame_TopBar1->getCaption(), "Item Status Picker");
  EXPECT_EQ(p.TabBar_Statuses->currentIndex(), TForm_ItemStatusPicker::QuickPickTab);
  EXPECT_EQ(rows(p), (std::vector<std::string>{"Awaiting electrical test", "Binned", "In stock", "Reserved", "Sold"}));

  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::ShowAllTab);  // as a click on the tab
  const std::vector<std::string> all = rows(p);
  EXPECT_EQ(static_cast<int>(all.size()), count("ItemStatus", "1=1"));
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const std::string& a, const std::string& b) {
    return toQ(a).compare(toQ(b), Qt::CaseInsensitive) < 0;
  }));
  EXPECT_EQ(fromQ(p.TabBar_Statuses->tabToolTip(1)), "Show all statuses in alphabetical order.");

  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::InStockTab);
  EXPECT_EQ(rows(p), (std::vector<std::string>{"Available after delivery", "In stock", "On view", "Refunded"}));
  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::DiscardedTab);
  EXPECT_EQ(rows(p), (std::vector<std::string>{"Binned", "Scrapped", "Sold"}));

  // With no quick-pick status left, a second setup on the same picker still opens on that tab and
  // shows it empty instead of moving to another view.
  exec("update ItemStatus set QuickPickList=0");
  p.setup(1);
  EXPECT_EQ(p.TabBar_Statuses->currentIndex(), TForm_ItemStatusPicker::QuickPickTab);
  EXPECT_TRUE(rows(p).empty());
}

TEST_F(ItemStatusPickerTest, MostCommonCountsAreReadOncePerSetup) {
  addStatus(40, "Popular", "0, 1, 1, 0, 0");
  addStatus(41, "Unused", "0, 1, 1, 0, 0");
  // The items get numbers 90000 to 90119 and status 40. The expected "Popular (120)" at the top
  // relies on no status in the demo data having more items.
  mainDatabase().beginTransaction();
  for (int i = 0; i < 120; ++i)
    mainDatabase().RunExecQuery(
        "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (?, 'x', 2, 40, 2)",
        {90000 + i});
  mainDatabase().commitTransaction();

  TForm_ItemStatusPicker p;
  p.setup(-1);
  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::MostCommonTab);
  ASSERT_FALSE(rows(p).empty());
  EXPECT_EQ(rows(p).front(), "Popular (120)") << "most items first";
  EXPECT_FALSE(listed(p, "Unused (0)"));
  // rfind with start position 0 can only match at the beginning, so this asks whether a row starts
  // with "Unused", whatever count follows.
  for (const std::string& row : rows(p)) EXPECT_NE(row.rfind("Unused", 0), 0u) << row;

  // Moves all 120 items from "Popular" to "Unused" behind the open picker. Changing tabs keeps the
  // counts already read, and only the next setup brings "Unused (120)" to the top.
  exec("update items set fkItemStatusId=41 where ItemNumber>=90000");
  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::ShowAllTab);
  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::MostCommonTab);
  EXPECT_EQ(rows(p).front(), "Popular (120)") << "the counts of this setup";
  p.setup(-1);
  p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::MostCommonTab);
  EXPECT_EQ(rows(p).front(), "Unused (120)");
}

TEST_F(ItemStatusPickerTest, SelectNeedsAHighlightedStatusTheOperatorMayGive) {
  ASSERT_TRUE(currentOperator.login("3333"));  // no discard right
  TForm_ItemStatusPicker p;
  p.setup(-1);  // as the stock manager opens it
  ModalDriver driver;
  // The handler runs while showModal below is waiting, and the dialogs opened by its clicks are
  // met by the two expectations queued after it, in that order.
  driver.expect("TForm_ItemStatusPicker", [this](QDialog& d) {
    auto& p = static_cast<TForm_ItemStatusPicker&>(d);
    p.ListView_Statuses->clearSelection();
    click(p, "Button_Select");
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().text, "Please highlight an status in the list and press Select.");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

    p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::ShowAllTab);
    highlight(p, "Sold");
    EXPECT_EQ(p.getHighlightedStatusId(), 2);
    // The click returns only once both nested dialogs are closed, so the checks after it see the
    // final state: a second message box, nothing picked and the picker still open.
    click(p, "Button_Select");  // the discard right is asked and refused
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->last().text, "New status not allowed for current operator.");
    EXPECT_EQ(boxes->last().caption, "");
    EXPECT_FALSE(p.wasPicked());
    EXPECT_TRUE(p.isVisible());

    highlight(p, "Reserved");
    click(p, "Button_Select");
  });
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  EXPECT_EQ(showModal(p), QDialog::Accepted);
  EXPECT_TRUE(p.wasPicked());
  EXPECT_EQ(p.getStatusId(), 5);

  // The same picker is set up again for another operator. No denied dialog is queued, since
  // "Sold", refused above, must now go straight through.
  ASSERT_TRUE(currentOperator.login("1234"));
  p.setup(-1);
  driver.expect("TForm_ItemStatusPicker", [](QDialog& d) {
    auto& p = static_cast<TForm_ItemStatusPicker&>(d);
    p.TabBar_Statuses->setCurrentIndex(TForm_ItemStatusPicker::DiscardedTab);
    highlight(p, "Sold");
    click(p, "Button_Select");
  });
  showModal(p);
  EXPECT_EQ(p.getStatusId(), 2) << "an operator with the discard right";
}

// Cancel leaves the picked id at -1, while the row highlighted before closing can still be read
// afterwards, here id 5 for "Reserved".
TEST_F(ItemStatusPickerTest, CancelAcceptsNothing) {
  TForm_ItemStatusPicker p;
  p.setup(1);
  ModalDriver driver;
  driver.expect("TForm_ItemStatusPicker", [](QDialog& d) {
    auto& p = static_cast<TForm_ItemStatusPicker&>(d);
    highlight(p, "Reserved");
    click(p, "Button_Cancel");
  });
  EXPECT_EQ(showModal(p), QDialog::Rejected);
  EXPECT_FALSE(p.wasPicked());
  EXPECT_EQ(p.getStatusId(), -1);
  EXPECT_EQ(p.getHighlightedStatusId(), 5) << "the editor reads the highlight";
}

}  // namespace
