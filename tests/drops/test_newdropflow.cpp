// The new drop flow through the real Quick Find dialog, drop creator and drop editor on the
// offscreen platform: the address question, post-code matching on and off with each of its
// outcomes, the items in the editor and the drop id handed back only when the drop is saved.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "database/recordeditor.h"
#include "drops/dropcreate.h"
#include "drops/dropeditor.h"
#include "drops/dropsfixture.h"
#include "drops/newdropflow.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"

namespace {

using dropsTest::exec;
using dropsTest::number;
using testsupport::click;
using testsupport::ModalDriver;

class NewDropFlowTest : public dropsTest::DropsUiTest {
 protected:
  void SetUp() override {
    DropsUiTest::SetUp();
    home = addAddress("KB7 1AA", "Ms Home Person");
    neighbour = addAddress("KB7 9ZZ", "Mr Next Door");
    booked = addDrop(home, 3, 2, 3);       // van 2, afternoon
    nearby = addDrop(neighbour, 5, 3, 2);  // van 3, morning
    when = DateTime::now().date().addDays(9);
  }

  void matching(bool on) { exec(std::string("update options set UsePostCodeMatching=") + (on ? "1" : "0")); }

  // Highlights the matcher's row of that drop and presses OK.
  static void choose(QDialog& d, int dropId) {
    auto& m = dynamic_cast<TForm_DropCreate&>(d);
    QTreeWidget* list = m.RzListView_ExistingDrops;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
      if (list->topLevelItem(r)->text(10) == QString::number(dropId)) list->setCurrentItem(list->topLevelItem(r));
    click(d, "Button_OK");
  }

  // What the editor showed, then Save (or Cancel).
  struct Shown {
    std::string title;
    std::vector<int> items;
    std::vector<bool> delivery;
    QDate date;
    int van = 0, slot = 0, address = 0;
  };
  ModalDriver::Handler editorHandler(Shown& shown, bool save) {
    return [&shown, save](QDialog& d) {
      auto& e = dynamic_cast<TForm_EditDrop&>(d);
      shown.title = fromQ(e.windowTitle());
      for (const auto& row : e.items) {
        shown.items.push_back(row.itemId);
        shown.delivery.push_back(row.delivery);
      }
      shown.date = QDate::fromString(toQ(e.dropRecord()->asString("DropDate").substr(0, 10)), "yyyy-MM-dd");
      shown.van = static_cast<int>(e.dropRecord()->asLargeInt("fkVanId"));
      shown.slot = static_cast<int>(e.dropRecord()->asLargeInt("fkDropSlotId"));
      shown.address = e.Frame_AddressPicker_DropAddress->getAddressId();
      if (save) click(d, "Button_Save");
    };
  }

  int home = 0, neighbour = 0, booked = 0, nearby = 0;
  DateTime when;
};

TEST_F(NewDropFlowTest, CancellingTheAddressQuestionOpensNoEditor) {
  ModalDriver driver;
  driver.expect("Form_AddressPicker", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  int out = 77;
  const int dropsBefore = number("select count(*) from drops");
  EXPECT_FALSE(createDropFromItems(-1, when, 2, 2, true, {4, 8}, false, &out));
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(driver.shown(), (std::vector<std::string>{"Form_AddressPicker"}));
  EXPECT_EQ(out, 77);
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore);
}

TEST_F(NewDropFlowTest, TheAddressQuestionGivesTheDropItsAddress) {
  matching(false);
  ModalDriver driver;
  driver.expect("Form_AddressPicker", [](QDialog& d) {
    testsupport::typeText(d, "Edit_SearchText", "Ms Home Person");
    auto& p = dynamic_cast<TForm_AddressPicker&>(d);
    p.SearchButtonClick();
    ASSERT_GE(p.ListView_Addresses->topLevelItemCount(), 1);
    p.ListView_Addresses->setCurrentItem(p.ListView_Addresses->topLevelItem(0));
    p.pickHighlightedAddress();
  });
  Shown shown;
  driver.expect("TForm_EditDrop", editorHandler(shown, true));
  int out = -1;
  EXPECT_TRUE(createDropFromItems(remoteOptions.NoAddressId, when, 2, 2, true, {4}, false, &out));
  EXPECT_EQ(shown.address, home);
  EXPECT_EQ(number("select fkDropAddressId from drops where DropId=" + std::to_string(out)), home);
}

// Matching off, or on and skipped: a new drop with the caller's date, slot and van.
TEST_F(NewDropFlowTest, ANewDropWithTheCallersValues) {
  for (bool on : {false, true}) {
    SCOPED_TRACE(on ? "matching on, skipped" : "matching off");
    matching(on);
    ModalDriver driver;
    if (on) driver.expect("Form_DropCreate", [](QDialog& d) { click(d, "Button_SkipMatching"); });
    Shown shown;
    driver.expect("TForm_EditDrop", editorHandler(shown, true));
    int out = -1;
    EXPECT_TRUE(createDropFromItems(home, when, 2, 2, true, {4, 8, 9}, false, &out));
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(shown.title, "New Drop");
    EXPECT_EQ(shown.items, (std::vector<int>{4, 8, 9}));
    EXPECT_EQ(shown.delivery, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(shown.date, when.toQDate());
    EXPECT_EQ(shown.slot, 2);
    EXPECT_EQ(shown.van, 2);
    EXPECT_NE(out, booked);
    EXPECT_EQ(links(out), (std::vector<std::pair<int, bool>>{{4, true}, {8, true}, {9, true}}));
  }
}

TEST_F(NewDropFlowTest, ADropChosenAtTheAddressIsOpenedAsItIs) {
  matching(true);
  ModalDriver driver;
  driver.expect("Form_DropCreate", [this](QDialog& d) { choose(d, booked); });
  Shown shown;
  driver.expect("TForm_EditDrop", editorHandler(shown, true));
  int out = -1;
  EXPECT_TRUE(createDropFromItems(home, when, 1, 1, false, {7, 9}, false, &out));
  EXPECT_EQ(shown.title, "Editing Drop Ident " + std::to_string(booked));
  EXPECT_EQ(shown.items, (std::vector<int>{7, 9}));
  EXPECT_EQ(shown.delivery, (std::vector<bool>{false, false}));
  EXPECT_EQ(shown.date, QDate::currentDate().addDays(3));  // its own date, van and slot
  EXPECT_EQ(shown.van, 2);
  EXPECT_EQ(shown.slot, 3);
  EXPECT_EQ(out, booked);
  EXPECT_EQ(links(booked), (std::vector<std::pair<int, bool>>{{7, false}, {9, false}}));
}

TEST_F(NewDropFlowTest, ADropChosenNearbyLendsItsDateVanAndSlot) {
  matching(true);
  ModalDriver driver;
  driver.expect("Form_DropCreate", [this](QDialog& d) { choose(d, nearby); });
  Shown shown;
  driver.expect("TForm_EditDrop", editorHandler(shown, true));
  int out = -1;
  EXPECT_TRUE(createDropFromItems(home, when, 1, 1, true, {4}, false, &out));
  EXPECT_EQ(shown.title, "New Drop");
  EXPECT_EQ(shown.address, home);
  EXPECT_EQ(shown.date, QDate::currentDate().addDays(5));
  EXPECT_EQ(shown.van, 3);
  EXPECT_EQ(shown.slot, 2);
  EXPECT_NE(out, nearby);
  EXPECT_EQ(number("select fkDropAddressId from drops where DropId=" + std::to_string(out)), home);
  EXPECT_EQ(links(nearby), (std::vector<std::pair<int, bool>>{}));
}

TEST_F(NewDropFlowTest, AnEditorClosedWithoutSavingHandsNothingBack) {
  matching(false);
  ModalDriver driver;
  Shown shown;
  driver.expect("TForm_EditDrop", editorHandler(shown, false));
  int out = 55;
  const int dropsBefore = number("select count(*) from drops");
  EXPECT_FALSE(createDropFromItems(home, when, 2, 2, true, {4}, false, &out));
  EXPECT_EQ(shown.items, (std::vector<int>{4}));
  EXPECT_EQ(out, 55);
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore);
}

}  // namespace

namespace {

// A delivery booked through the flow on the demo database as made by `quenlow-db demo`, whose
// options match by post code: the drops booked at the address and nearby are offered, the
// operator books a new drop, and the save stores it with its links, dates, totals and history.
TEST_F(NewDropFlowTest, ADeliveryBookedOnTheDemoDatabase) {
  const int address = 6;  // drop 104 is booked there in two days
  const int historyBefore = lastHistoryId();
  testsupport::ModalDriver driver;
  std::string exact, nearbyLabel;
  int rows = 0;
  driver.expect("Form_DropCreate", [&](QDialog& d) {
    auto& m = dynamic_cast<TForm_DropCreate&>(d);
    exact = fromQ(m.Label_ExactMatches->text());
    nearbyLabel = fromQ(m.Label_NearbyMatches->text());
    rows = m.RzListView_ExistingDrops->topLevelItemCount();
    click(d, "Button_SkipMatching");
  });
  Shown shown;
  driver.expect("TForm_EditDrop", editorHandler(shown, true));
  int out = -1;
  ASSERT_TRUE(createDropFromItems(address, when, 2, 2, true, {2, 3}, true, &out));
  EXPECT_EQ(exact, "Found 1 future drop to the same address");
  EXPECT_EQ(nearbyLabel.rfind("Found ", 0), 0u) << nearbyLabel;
  EXPECT_GE(rows, 2);
  EXPECT_EQ(shown.items, (std::vector<int>{2, 3}));
  EXPECT_EQ(links(out), (std::vector<std::pair<int, bool>>{{2, true}, {3, true}}));
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=2"), out);
  EXPECT_EQ(number("select calc_deliveryCount from drops where DropId=" + std::to_string(out)), 2);
  const auto events = historySince(out, historyBefore);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, "Created drop");
  EXPECT_EQ(events.size(), 7u);  // address, date, van, slot, two items, created
}

}  // namespace
