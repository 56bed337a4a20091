// The drop creator on the offscreen platform against the demo database: the two searches with
// their labels, rows and colours, the van filter, the hint and job panel of the highlighted row,
// OK, double click and closing, and set-up's "No Matches".
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "drops/dropcreate.h"
#include "drops/dropsfixture.h"
#include "drops/jobinfo.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "values/identity.h"

namespace {

using dropsTest::exec;
using dropsTest::number;
using testsupport::click;

// Plants addresses and drops, calls setup with an address id, and checks the rows, labels and
// colours that the two searches produce. Drops to the same address come first in the list, in
// green, followed by drops to nearby addresses, each group by date. Most helpers find rows by the
// drop id in column 10. Highlighting a row fills the hint and the job panel, and the tests of
// closing run the form modally with a ModalDriver handler inside the loop. Rows must be planted
// before setup, which does the searching.
const QColor kGreen{0, 128, 0};
const QColor kRed{255, 0, 0};

std::string text(const QLabel* l) { return fromQ(l->text()); }
// Reads the palette role with which a label draws its text.
QColor colour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

using Trace = testsupport::TraceCounter;

class DropCreateTest : public dropsTest::DropsUiTest {
 protected:
  void SetUp() override {
    DropsUiTest::SetUp();
    // Built but not yet set up, so each test can plant its drops first and then call setup.
    form = std::make_unique<TForm_DropCreate>();
  }
  void TearDown() override {
    // The form goes before the base fixture closes the script host, the reverse of the order in
    // which they were made.
    form.reset();
    DropsUiTest::TearDown();
  }
  QTreeWidget* list() const { return form->RzListView_ExistingDrops; }
  std::vector<std::string> columnTexts(int column) const {
    std::vector<std::string> out;
    for (int r = 0; r < list()->topLevelItemCount(); ++r) out.push_back(fromQ(list()->topLevelItem(r)->text(column)));
    return out;
  }
  std::vector<int> idents() const {
    std::vector<int> out;
    // Column 10 holds the drop id as text; a cell that is not a number throws and fails the test.
    for (const std::string& t : columnTexts(10)) out.push_back(std::stoi(t));
    return out;
  }
  // Makes the row current, which is what updates the hint and the job panel. If the drop is not
  // listed, the current row stays as it was.
  void highlight(int dropId) {
    for (int r = 0; r < list()->topLevelItemCount(); ++r)
      if (list()->topLevelItem(r)->text(10) == QString::number(dropId)) list()->setCurrentItem(list()->topLevelItem(r));
  }
  // Writes the stored counters directly. The kind text and columns 7 and 8 follow them, so no
  // items need to be linked.
  static void counts(int dropId, int collections, int deliveries) {
    exec("update drops set calc_collectionCount=" + std::to_string(collections) +
         ", calc_deliveryCount=" + std::to_string(deliveries) + " where DropId=" + std::to_string(dropId));
  }
  std::unique_ptr<TForm_DropCreate> form;
};

TEST_F(DropCreateTest, NoAddressRunsNoSearch) {
  // The trace has to exist before setup runs to see its statements. TOP 50 marks the search for
  // the same address and TOP 150 the nearby one; neither text contains the other, so the two
  // counts stay apart.
  Trace trace;
  EXPECT_FALSE(form->setup(-1));
  EXPECT_EQ(trace.count("TOP 50"), 0);
  EXPECT_EQ(trace.count("TOP 150"), 0);
  EXPECT_EQ(text(form->Label_ExactMatches), "Select a drop address or press \"Skip Matching\" to continue");
  EXPECT_TRUE(list()->isHidden());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Matches");
  EXPECT_EQ(boxes->last().text, "No matching or nearby drops were found, a new blank drop will be created.");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Information);
  // The picker shows the configured id for no address, not the -1 that was passed in.
  EXPECT_EQ(form->Frame_AddressPicker1->getAddressId(), remoteOptions.NoAddressId);
  EXPECT_FALSE(form->Frame_AddressPicker1->ToolBar1->isEnabled()) << "read-only";
}

TEST_F(DropCreateTest, TheFiftyEarliestFutureDropsToTheAddress) {
  const int home = addAddress("XY1 2AB");
  std::vector<int> expected;
  // Planted from the latest day to the earliest, so ids fall as dates rise and a list in id order
  // would fail. Days 60 to 51 are beyond the limit of fifty; inserting the rest at the front puts
  // day 1 first.
  for (int day = 60; day >= 1; --day) {
    const int id = addDrop(home, day);
    if (day <= 50) expected.insert(expected.begin(), id);
  }
  EXPECT_TRUE(form->setup(home));
  EXPECT_EQ(idents(), expected);
  EXPECT_EQ(text(form->Label_ExactMatches), "Found 50 future drops to the same address");
  EXPECT_EQ(colour(form->Label_ExactMatches), kGreen);
  // This is the text for a nearby search that ran and found nothing, unlike the one shown when the
  // post code could not be used.
  EXPECT_EQ(text(form->Label_NearbyMatches), "There are no future drops to similar post codes");
  EXPECT_EQ(text(form->Label_OK), "Highlight a drop from the list to continue...");
  EXPECT_TRUE(form->Button_OK->isHidden());
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropCreateTest, RowsFromTodayWithTheirKindTexts) {
  const int home = addAddress("XY1 2AB", "Mrs Kind Texts");
  addDrop(home, -1);  // yesterday: not listed
  // Van 2 and slot 3 give the White van and Afternoon texts checked below. Its counters are left
  // alone, so it shows 0 and 0 and counts as travelling.
  const int today = addDrop(home, 0, 2, 3);
  const int collecting = addDrop(home, 1);
  const int both = addDrop(home, 2);
  const int delivering = addDrop(home, 3);
  counts(collecting, 1, 0);
  counts(both, 1, 1);
  counts(delivering, 0, 2);
  ASSERT_TRUE(form->setup(home));
  EXPECT_EQ(idents(), (std::vector<int>{today, collecting, both, delivering}));
  // The kinds follow the counters: 0 and 0 is travelling, 1 and 0 collecting, 1 and 1 both, 0 and
  // 2 delivering.
  EXPECT_EQ(columnTexts(0), (std::vector<std::string>{"Travelling to same address", "Collecting from same address",
                                                      "Collecting from, and delivering to same address",
                                                      "Delivering to same address"}));
  EXPECT_EQ(text(form->Label_ExactMatches), "Found 4 future drops to the same address");
  QTreeWidgetItem* row = list()->topLevelItem(0);
  EXPECT_EQ(fromQ(row->text(1)), shortDate(QDate::currentDate()));
  EXPECT_EQ(fromQ(row->text(2)), "Mrs Kind Texts");
  EXPECT_EQ(fromQ(row->text(3)), "1 Test Row");
  EXPECT_EQ(fromQ(row->text(4)), "XY1 2AB");
  EXPECT_EQ(fromQ(row->text(5)), "Afternoon");
  EXPECT_EQ(fromQ(row->text(6)), "White van");
  EXPECT_EQ(columnTexts(7), (std::vector<std::string>{"0", "1", "1", "0"}));
  EXPECT_EQ(columnTexts(8), (std::vector<std::string>{"0", "0", "1", "2"}));
  EXPECT_EQ(row->foreground(0).color(), kGreen);
}

// The district is the post code up to and including its first blank, at least three characters.
TEST_F(DropCreateTest, PostCodesSearchedAndRefused) {
  const int neighbour = addAddress("XY1 9ZZ", "Mr Neighbour");
  // XY12 begins with the same three letters as XY1. The blank in the searched district keeps it
  // out, as "XY1 " does not match "XY12 3CD".
  const int other = addAddress("XY12 3CD", "Ms Other District");
  const int nearbyDrop = addDrop(neighbour, 4);
  addDrop(other, 4);
  struct Case {
    const char* postCode;
    bool searched;
  } cases[] = {{"XY1 2AB", true}, {"XY12AB", false}, {"X 1AB", false}, {"", false}};
  // "XY12AB" has no blank, "X 1AB" gives a district of two characters, and the empty code gives
  // none. The searched case has to stay first: each pass leaves its own drop behind, and the drop
  // of an earlier pass in the same district would show up as nearby.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postCode);
    const int home = addAddress(c.postCode);
    const int own = addDrop(home, 2);
    // A new form for each post code, so no rows or labels of the previous pass are left.
    form = std::make_unique<TForm_DropCreate>();
    Trace trace;
    ASSERT_TRUE(form->setup(home));
    EXPECT_EQ(trace.count("TOP 150"), c.searched ? 1 : 0);
    if (c.searched) {
      EXPECT_EQ(idents(), (std::vector<int>{own, nearbyDrop})) << "the address itself only once, as the same address";
      EXPECT_EQ(text(form->Label_NearbyMatches), "Found 1 future drop a nearby address");
      EXPECT_EQ(colour(form->Label_NearbyMatches), kGreen);
      EXPECT_EQ(fromQ(list()->topLevelItem(1)->text(0)), "Travelling to nearby address");
      EXPECT_NE(list()->topLevelItem(1)->foreground(0).color(), kGreen);
    } else {
      EXPECT_EQ(idents(), (std::vector<int>{own}));
      EXPECT_EQ(text(form->Label_NearbyMatches),
                "Did not search for similar post codes because a valid post code was not supplied");
      EXPECT_EQ(colour(form->Label_NearbyMatches), kRed);
    }
    EXPECT_EQ(text(form->Label_ExactMatches), "Found 1 future drop to the same address");
  }
}

TEST_F(DropCreateTest, TheVanFilterRestrictsBothSearches) {
  const int home = addAddress("XY1 2AB");
  const int neighbour = addAddress("XY1 7QQ");
  // Each address has one drop for van 1 and one for van 2, so a filter missing from either search
  // would leave an extra row.
  const int homeVan1 = addDrop(home, 1, 1);
  const int homeVan2 = addDrop(home, 2, 2);
  const int nearVan1 = addDrop(neighbour, 3, 1);
  const int nearVan2 = addDrop(neighbour, 4, 2);
  ASSERT_TRUE(form->setup(home));
  EXPECT_EQ(fromQ(form->ComboBox_Van->currentText()), "(all)");
  EXPECT_EQ(idents(), (std::vector<int>{homeVan1, homeVan2, nearVan1, nearVan2}));
  // Choosing a van searches again at once; setup is not called a second time.
  form->ComboBox_Van->setCurrentText("White van");  // van 2
  EXPECT_EQ(idents(), (std::vector<int>{homeVan2, nearVan2}));
  EXPECT_EQ(text(form->Label_ExactMatches), "Found 1 future drop to the same address");
  form->ComboBox_Van->setCurrentText("Hire van");
  EXPECT_EQ(idents(), std::vector<int>{});
  EXPECT_EQ(text(form->Label_ExactMatches), "There are no future drops to this address");
  // With an empty list the hint is blank too, as there is no row to ask for.
  EXPECT_EQ(text(form->Label_OK), "");
  form->ComboBox_Van->setCurrentIndex(0);
  EXPECT_EQ(idents().size(), 4u);
}

TEST_F(DropCreateTest, TheHighlightedRowsHintAndJob) {
  exec("update options set ShowDropRevenue=1");
  const int home = addAddress("XY1 2AB");
  const int neighbour = addAddress("XY1 7QQ");
  // The two drops differ in day and slot, so they belong to different jobs and the panel has to
  // change with the highlighted row.
  const int own = addDrop(home, 1, 2, 3);
  const int near = addDrop(neighbour, 2, 2, 2);
  counts(own, 3, 1);
  exec("update drops set calc_dropRevenue=12.5, calc_collectionWeight=10.5, calc_deliveryWeight=2.5 where DropId=" +
       std::to_string(own));
  // 13.5 becomes 14 while 12.5 becomes 12, 10.5 becomes 10 and 2.5 becomes 2. Together they rule
  // out both cutting off the fraction and always rounding a half up.
  exec("update drops set calc_dropRevenue=13.5 where DropId=" + std::to_string(near));
  ASSERT_TRUE(form->setup(home));
  // Loads the changed option before the first highlight, so that the job panel shows the revenue.
  loadServerOptions();
  highlight(own);
  EXPECT_FALSE(form->Button_OK->isHidden());
  EXPECT_EQ(text(form->Label_OK), "Double click this entry (or press OK) to ammend the existing drop");
  const QDate day = QDate::currentDate().addDays(1);
  EXPECT_EQ(form->Frame_JobInfo1->getTitle(), fromQ(day.toString("dddd d MMMM yyyy")) + " Afternoon");
  EXPECT_EQ(text(form->Frame_JobInfo1->Label_Drops), "Drops: 1");
  // Weights and revenue are read as whole numbers, a half to the even one.
  EXPECT_EQ(text(form->Frame_JobInfo1->Label_ColItems), "Col Items: 3 (10KG)");
  EXPECT_EQ(text(form->Frame_JobInfo1->Label_DelItems), "Del Items: 1 (2KG)");
  EXPECT_EQ(text(form->Frame_JobInfo1->Label_Revenue), "Total Revenue: £12.00");
  highlight(near);
  // A nearby row is for adding a new drop to that job, whereas a row with the same address is for
  // changing the drop itself, so the hints differ.
  EXPECT_EQ(text(form->Label_OK), "Double click this entry (or press OK) to add another drop to this job");
  EXPECT_EQ(text(form->Frame_JobInfo1->Label_Revenue), "Total Revenue: £14.00");
}

TEST_F(DropCreateTest, OkChoosesTheHighlightedDrop) {
  const int home = addAddress("XY1 2AB");
  const int neighbour = addAddress("XY1 7QQ");
  const int own = addDrop(home, 1);
  const int near = addDrop(neighbour, 5, 3, 2);
  const int gone = addDrop(home, 2);
  ASSERT_TRUE(form->setup(home));

  testsupport::ModalDriver driver;
  // The steps run inside the modal loop, because the result Accepted is produced by the form
  // closing itself there. An ASSERT that fails in here leaves just the handler, not the test.
  driver.expect("Form_DropCreate", [&](QDialog&) {
    form->Button_OKClick();  // nothing highlighted
    ASSERT_EQ(boxes->count(), 1u);
    EXPECT_EQ(boxes->last().caption, "No Drop Selected");
    EXPECT_EQ(boxes->last().text, "Please highlight a drop in the list or press \"Skip Matching\"");
    // Deleted after the list was filled, so the row is still there to highlight. OK reads the drop
    // from the database again, reports the failure and leaves the form open with nothing chosen.
    exec("delete from drops where DropId=" + std::to_string(gone));
    highlight(gone);
    form->Button_OKClick();
    ASSERT_EQ(boxes->count(), 2u);
    EXPECT_EQ(boxes->last().caption, "Cannot Read Drop");
    EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
    EXPECT_FALSE(form->wasDropChosen());
    highlight(near);
    // Sends the list's own double click signal, which has to do the same as pressing OK on the
    // current row.
    emit list()->itemDoubleClicked(list()->currentItem(), 0);
  });
  EXPECT_EQ(showModal(*form), QDialog::Accepted);
  EXPECT_TRUE(form->wasDropChosen());
  EXPECT_EQ(form->getChosenDropId(), near);
  // The address is the neighbour's, not the one given to setup, and van 3, slot 2 and day 5 are
  // those of the chosen drop. They are read after the list has been emptied, so the form must keep
  // them itself.
  EXPECT_EQ(form->getChosenAddressId(), neighbour);
  EXPECT_EQ(form->getChosenVanId(), 3);
  EXPECT_EQ(form->getChosenDropSlotId(), 2);
  EXPECT_EQ(form->getChosenDropDate().toQDate(), QDate::currentDate().addDays(5));
  EXPECT_EQ(list()->topLevelItemCount(), 0) << "closing empties the list";
  // The fixture's set-up clears the stored place, and -1 is taken here as the state of a place
  // never stored.
  EXPECT_NE(localOptions.dropCreateForm.windowState, -1) << "the place is stored";
  (void)own;
}

TEST_F(DropCreateTest, ClosingTheWindowChoosesNothing) {
  const int home = addAddress("XY1 2AB");
  addDrop(home, 1);
  ASSERT_TRUE(form->setup(home));
  testsupport::ModalDriver driver;
  driver.expect("Form_DropCreate", [&](QDialog& d) {
    // The highest id is the drop just planted. Highlighting it first shows that a highlighted row
    // alone is no choice.
    highlight(number("select max(DropId) from drops"));
    d.close();
  });
  EXPECT_EQ(showModal(*form), QDialog::Rejected);
  EXPECT_FALSE(form->wasDropChosen());
  EXPECT_EQ(form->getChosenDropId(), -1);
  EXPECT_EQ(form->getChosenVanId(), -1);
  EXPECT_EQ(form->getChosenDropSlotId(), -1);
  EXPECT_EQ(form->getChosenAddressId(), -1);
  // Without a choice the ids are -1, but the date is today's and not an empty one.
  EXPECT_EQ(form->getChosenDropDate().toQDate(), QDate::currentDate());
}

}  // namespace

namespace {

// A stored place is restored in the normal state, with only the system menu and the close
// button on the border; closing stores the place again.
TEST_F(DropCreateTest, TheStoredWindowPlace) {
  localOptions.dropCreateForm = windowPosition_t{60, 70, 900, 520, 2};
  // The form from the fixture was made before this place was set, so a new one is built to pick it
  // up.
  form = std::make_unique<TForm_DropCreate>();
  const int home = addAddress("XY1 2AB");
  addDrop(home, 1);
  ASSERT_TRUE(form->setup(home));
  QRect shownAt;
  Qt::WindowStates states;
  testsupport::ModalDriver driver;
  driver.expect("Form_DropCreate", [&](QDialog& d) {
    d.show();
    // Size and state are noted while the window is open, then compared after it has closed.
    shownAt = d.geometry();
    states = d.windowState();
    d.move(80, 90);
    click(d, "Button_SkipMatching");
  });
  showModal(*form);
  EXPECT_EQ(shownAt.size(), QSize(900, 520));
  EXPECT_EQ(states, Qt::WindowNoState);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  // The stored state was 2, yet the window opened in the normal state, and closing writes back 0
  // with the width unchanged.
  EXPECT_EQ(localOptions.dropCreateForm.windowState, 0);
  EXPECT_EQ(localOptions.dropCreateForm.width, 900);
  // Skip Matching closes the form, and so stores the place, without choosing a drop.
  EXPECT_FALSE(form->wasDropChosen());
}

}  // namespace
