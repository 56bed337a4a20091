// The Gift Aid tracker window on the offscreen platform: its lists and summary lines, the Letter
// Not Sent texts, the page change with its right check, the Active Donors filters and the
// window's place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/localoptions.h"
#include "giftaid/giftaidtracker.h"
#include "giftaidfixture.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "support/modaldriver.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "values/currencytext.h"

namespace {

using namespace giftAidTest;

// Exercises the tracker window without a display: what its lists and summary lines say, which SQL
// it sends and when, and where it places itself. Most window tests plant rows, open the tracker,
// change page and then read the list, because a page is loaded by visiting it. A statement trace
// shows whether a step queried the database, and a dialog driver answers the windows that appear
// when a right is missing. The summary texts are checked separately through static functions that
// need no window.
std::string cell(const RecordListView* list, int row, int column) { return fromQ(list->text(row, column)); }

// Reads the rows in the order shown, so comparing the result checks the order as well as the
// values.
std::vector<std::string> column(const RecordListView* list, int c) {
  std::vector<std::string> out;
  for (int row = 0; row < list->rowCount(); ++row) out.push_back(cell(list, row, c));
  return out;
}

// ---- the summary line -------------------------------------------------------------------------

struct SummaryCase {
  int items;
  int donors;
  const char* total;
  const char* text;
};

class StageSummary : public ::testing::TestWithParam<SummaryCase> {};

// The income is a quarter of the exact total and is rounded only for display.
TEST_P(StageSummary, CountsProceedsAndAQuarterCutBeforeRounding) {
  const SummaryCase& c = GetParam();
  EXPECT_EQ(TForm_GiftAid::stageSummaryText(c.items, c.donors, parseCurrency(c.total)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StageSummary,
    ::testing::Values(
        SummaryCase{0, 0, "0",
                    "0 items | 0 donors | Total sales proceeds: £0.00 | Potential Gift Aid income (based on sales "
                    "prices): £0.00"},
        SummaryCase{1, 1, "12.50",
                    "1 item | 1 donor | Total sales proceeds: £12.50 | Potential Gift Aid income (based on sales "
                    "prices): £3.13"},
        SummaryCase{3, 2, "0.02",
                    "3 items | 2 donors | Total sales proceeds: £0.02 | Potential Gift Aid income (based on sales "
                    "prices): £0.01"},
        SummaryCase{3, 2, "0.06",
                    "3 items | 2 donors | Total sales proceeds: £0.06 | Potential Gift Aid income (based on sales "
                    "prices): £0.02"},
        SummaryCase{2, 1, "0.0003",
                    "2 items | 1 donor | Total sales proceeds: £0.00 | Potential Gift Aid income (based on sales "
                    "prices): £0.00"}));

// Unlike the stage summary, this text has a fixed plural, and changing it to match would fail
// here. The income is again a quarter: 10.00 / 4 = 2.50.
TEST(DonorsSummary, StaysPluralForOneDonor) {
  EXPECT_EQ(TForm_GiftAid::donorsSummaryText(1, parseCurrency("10.00")),
            "1 Donors - Total Proceeds: £10.00 - Potential Gift Aid Income Based on Sale Prices: £2.50");
}

// ---- the window -------------------------------------------------------------------------------

class TrackerTest : public GiftAidTest {
 protected:
  void SetUp() override {
    GiftAidTest::SetUp();
    // Contact 10 gets two addresses, 10 and 11, so a test can have several items at different
    // addresses and still only one donor.
    addContact(10, 101, 10, 2);
    addContact(20, 202, 20);
    addInvoice(2, daysAgo(30));
  }

  // The page as the operator chooses it.
  void choose(QWidget* page) {
    tracker.RzPageControl_GiftAid->setCurrentWidget(page);
    // Events posted during the page change are handled here, so work put off until then is done
    // before the test reads the window.
    QApplication::processEvents();
  }

  // Constructed together with the fixture object, before SetUp plants anything; the tests call
  // open once their own rows and rights are in place.
  TForm_GiftAid tracker;
};

TEST_F(TrackerTest, OpensOnTheWelcomePageWithNothingLoaded) {
  SqlTrace trace;
  // With -1 for both arguments there is no claim to go to, and the window opens on its welcome
  // page.
  ASSERT_TRUE(tracker.open(-1, -1));
  EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
  // The text after the check is evaluated only when the check fails, so front is reached only with
  // at least one statement in the trace.
  EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
  // The window is not shown in this test, so visibility is asked relative to it: whether the label
  // would appear if the window did.
  EXPECT_FALSE(tracker.Label_Summary->isVisibleTo(&tracker));
  EXPECT_EQ(fromQ(tracker.windowTitle()), "Ardmere Gift Aid Tracker");
  std::vector<std::string> pages;
  for (int i = 0; i < tracker.RzPageControl_GiftAid->count(); ++i) pages.push_back(fromQ(tracker.RzPageControl_GiftAid->tabText(i)));
  EXPECT_EQ(pages, (std::vector<std::string>{"Welcome", "Unsold Items", "Active Donors", "Letter Not Sent",
                                             "Letter Sent < 21 Days Ago", "Ready for Claiming", "Claims",
                                             "Cancelled Items"}));
  EXPECT_EQ(tracker.RzListView_Ready_Items->columnCount(), 16) << "the Unsold columns copied";
  EXPECT_EQ(tracker.Frame_TopBar_Waiting->backgroundColour(), QColor(255, 255, 0));
  EXPECT_EQ(tracker.Frame_TopBar_Waiting->captionColour(), QColor(Qt::black));
}

TEST_F(TrackerTest, AStageListShowsItsRowsAndSummary) {
  exec("update options set GiftAidUseFirstInvoice=1");
  // The option was changed in the database, so the program's loaded copy has to be read again.
  ASSERT_TRUE(loadServerOptions());
  // Three unsold items of two donors; one carries a first sale price on the placeholder invoice.
  addItem(PlantedItem(101, 601).firstSale(Sale{1, "'1980-01-01'", "4.00"}).lastSale(Sale{1, "'1980-01-01'", "9.00"}));
  // Address 11 belongs to contact 10, as does the item before, which is why three items make two
  // donors.
  addItem(PlantedItem(102, 602).at(11));
  addItem(PlantedItem(103, 603).at(20));
  exec("update contacts set GiftAidDeclarationScanned=1 where ContactId=20");
  tracker.open(-1, -1);
  choose(tracker.TabSheet_Unsold);
  const RecordListView* list = tracker.RzListView_Unsold_Items;
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(column(list, 0), (std::vector<std::string>{"601", "602", "603"}));
  EXPECT_EQ(cell(list, 0, 4), "£9.99");
  // Invoice 1 is the placeholder of an unsold item, so the list shows words and a dash in place of
  // its number and date.
  EXPECT_EQ(cell(list, 0, 5), "No invoice");
  EXPECT_EQ(cell(list, 0, 6), "-");
  EXPECT_EQ(cell(list, 0, 8), "2024-01-02");
  EXPECT_EQ(cell(list, 0, 9), "Ms Donor 101, address 10");
  EXPECT_EQ(column(list, 12), (std::vector<std::string>{"", "", "Yes"}));
  EXPECT_EQ(column(list, 15), (std::vector<std::string>{"10", "10", "20"}));
  // The first sale price of 4.00 is used, not the last of 9.00, because the option chooses the
  // first invoice; a quarter of 4.00 is 1.00.
  EXPECT_EQ(fromQ(tracker.Label_Summary->text()),
            "3 items | 2 donors | Total sales proceeds: £4.00 | Potential Gift Aid income (based on sales prices): "
            "£1.00")
      << "the placeholder row's price is still added";
  EXPECT_TRUE(tracker.Label_Summary->isVisibleTo(&tracker));

  // Sorting by a column's text keeps each row linked to its record.
  const int donorColumn = 10;
  emit tracker.RzListView_Unsold_Items->header()->sectionClicked(donorColumn);
  emit tracker.RzListView_Unsold_Items->header()->sectionClicked(donorColumn);  // descending
  EXPECT_EQ(cell(list, 0, 0), "603");
  // After the sort the top row must lead to item 103 of contact 20. A lookup by the old position
  // would give item 101.
  EXPECT_EQ(tracker.getRowItemId(list, 0), 103);
  EXPECT_EQ(tracker.getRowContactId(list, 0), 20);
  EXPECT_EQ(tracker.countDonorsInList(list), 2);
}

TEST_F(TrackerTest, LetterNotSentQueryTexts) {
  tracker.open(-1, -1);
  // Builds the texts without visiting a page, so the default order can be checked before anything
  // is loaded.
  tracker.buildStageQueries();
  EXPECT_EQ(tracker.getStageQuery(1), "EXEC sp_giftAId_selectNoLetterItems @sortOrder='contactNumber'");
  {
    // Each step has a trace of its own, so a statement sent by one step is not counted for
    // another.
    SqlTrace trace;
    tracker.ComboBox_NoLetter_SortBy->setCurrentIndex(1);
    EXPECT_EQ(trace.count("EXEC sp_giftAId_selectNoLetterItems @sortOrder='invoiceDate'"), 1) << "reloaded";
  }
  {
    SqlTrace trace;
    tracker.CheckBox_NoLetter_FilterBySaleDate->click();
    EXPECT_TRUE(trace.lines.empty()) << "ticking the filter does not reload";
    // The panel is asked whether it is hidden, not whether it is visible, since nothing is visible
    // in a window that has not been shown.
    EXPECT_FALSE(tracker.Panel_NoLetter_SaleDateFilter->isHidden());
  }
  SqlTrace trace;
  testsupport::click(tracker, "Button_NoLetter_SaleDateUpdateResults");
  // The default range runs from one year ago to today, written as quoted year-month-day dates. The
  // sort order chosen earlier must remain in the text.
  const std::string expected = "EXEC sp_giftAId_selectNoLetterItems @sortOrder='invoiceDate', @saleDateStart='" +
                               QDate::currentDate().addYears(-1).toString("yyyy-MM-dd").toStdString() +
                               "', @saleDateEnd='" + QDate::currentDate().toString("yyyy-MM-dd").toStdString() + "'";
  EXPECT_EQ(tracker.getStageQuery(1), expected);
  EXPECT_EQ(trace.count(expected), 1);
  EXPECT_EQ(tracker.getStageQuery(2), "EXEC sp_giftAid_selectWaitingItems");
  EXPECT_EQ(tracker.getStageQuery(3), "EXEC sp_giftAId_selectReadyItems");
}

TEST_F(TrackerTest, WithoutTheRightThePageChangeReturnsToWelcomeAndLoadsNothing) {
  currentOperator.setRight(OperatorRight::AllowGiftAid, false);
  tracker.open(-1, -1);
  SqlTrace trace;
  testsupport::ModalDriver dialogs;
  // One stage page and the Active Donors page are tried, so the right is checked for both kinds of
  // list.
  for (QWidget* page : {tracker.TabSheet_Ready, tracker.TabSheet_ActiveDonors}) {
    // Two dialogs are queued for each page, as the refused page change opens both every time. They
    // are queued before the change because it waits for them.
    dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
    choose(page);
    EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
  }
  // The procedure names differ in case after this prefix, so the short fragment catches either
  // spelling.
  EXPECT_EQ(trace.count("sp_giftA"), 0);
  EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(TrackerTest, OpeningOnAClaimWithoutTheRightShowsWelcomeOnly) {
  currentOperator.setRight(OperatorRight::AllowGiftAid, false);
  SqlTrace trace;
  testsupport::ModalDriver dialogs;
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  // The call succeeds although the right is refused; what the refusal changes is the page shown
  // and the loading of the claims.
  EXPECT_TRUE(tracker.open(3, 1001)) << "the window is still shown";
  EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
  EXPECT_TRUE(trace.lines.empty()) << "nothing of the claims is loaded: " << trace.lines.front();
  EXPECT_EQ(tracker.RzListView_Claims_ClaimList->topLevelItemCount(), 0);
}

TEST_F(TrackerTest, EveryVisitReloadsAndKeepsTheSelectionByPosition) {
  for (int i = 0; i < 3; ++i) addItem(PlantedItem(101 + i, 601 + i));
  tracker.open(-1, -1);
  choose(tracker.TabSheet_Unsold);
  RecordListView* list = tracker.RzListView_Unsold_Items;
  ASSERT_EQ(list->rowCount(), 3);
  // Row 1 is the middle one, item 102, so a selection that fell back to the first or last row
  // would be noticed.
  list->setCurrentRow(1);
  // Changed behind the window's back, so the new name can appear only if the second visit really
  // queries again.
  exec("update items set ItemName='Renamed' where ItemId=102");
  // Started after the first load, so the single statement counted below belongs to the second
  // visit.
  SqlTrace trace;
  choose(tracker.TabSheet_Welcome);
  choose(tracker.TabSheet_Unsold);
  EXPECT_EQ(trace.count("EXEC sp_giftAId_selectUnsoldItems"), 1);
  EXPECT_EQ(cell(list, 1, 3), "Renamed");
  EXPECT_EQ(tracker.getSelectedItemId(list), 102);
  // Exactly one row stays selected after the refill.
  EXPECT_EQ(list->selectedRows(), std::vector<int>{1});
}

// ---- Active Donors filters --------------------------------------------------------------------

struct FilterCase {
  // The position of the entry in the filter box.
  int index;
  // The contact numbers expected in the list, in the order shown.
  std::vector<std::string> numbers;
};

class DonorFilters : public GiftAidTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(DonorFilters, ShowOnlyTheDonorsTheEntryKeeps) {
  // 301: no documents, notes; 302: one document, a sold item not marked for Gift Aid;
  // 303: two documents, an item from its second address.
  addContact(31, 301, 31, 1, 3, "Prefers email");
  addContact(32, 302, 32);
  // Contact 33 has the addresses 33 and 34, and its item below is planted at 34, the second.
  addContact(33, 303, 33, 2);
  addInvoice(2, daysAgo(30));
  addItem(PlantedItem(101, 701).at(31));
  addItem(PlantedItem(102, 702).at(32).firstSale(Sale{2, daysAgo(30), "6.00"}));
  // Status 1, but sold and from a donor, so its 4.00 joins the 6.00 of the item before to make
  // 10.00 for contact number 302.
  addItem(PlantedItem(103, 703).at(32).status(1).firstSale(Sale{2, daysAgo(30), "4.00"}));
  addItem(PlantedItem(104, 704).at(34));
  exec("insert into attachments (ContactId) values (32)");
  // Two documents here against one for contact 32 and none for contact 31, so the three donors
  // differ in their counts.
  exec("insert into attachments (ContactId) values (33)");
  exec("insert into attachments (ContactId) values (33)");
  // Created after the rows are planted; changing to the Active Donors page loads the list and the
  // filter is set after that.
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_ActiveDonors);
  tracker.ComboBox_Filter->setCurrentIndex(GetParam().index);
  EXPECT_EQ(column(tracker.RzListView_ActiveDonors, 0), GetParam().numbers);
  // The amounts and the summary are checked once, with all three donors listed; 302 is then in row
  // 1. The other two have no sales, so its 10.00 is the whole total.
  if (GetParam().index == 0) {
    EXPECT_EQ(cell(tracker.RzListView_ActiveDonors, 1, 10), "£10.00");
    EXPECT_EQ(cell(tracker.RzListView_ActiveDonors, 1, 5), "Line one, Line two");
    EXPECT_EQ(fromQ(tracker.Label_Summary->text()),
              "3 Donors - Total Proceeds: £10.00 - Potential Gift Aid Income Based on Sale Prices: £2.50");
  }
}

// Entry 0 keeps all three donors. Each other entry keeps exactly one, whose planted notes,
// documents, item or address set it apart from the other two.
INSTANTIATE_TEST_SUITE_P(Entries, DonorFilters,
                         ::testing::Values(FilterCase{0, {"301", "302", "303"}}, FilterCase{1, {"301"}},
                                           FilterCase{2, {"303"}}, FilterCase{3, {"301"}}, FilterCase{4, {"302"}},
                                           FilterCase{5, {"303"}}));

// ---- the window's place -----------------------------------------------------------------------

TEST_F(GiftAidTest, ThePlaceIsStoredAtCloseAndRestoredAtShow) {
  // An empty place is set first so that the window cannot pick up one left by an earlier test.
  localOptions.giftAidForm = windowPosition_t{};
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  {
    TForm_GiftAid tracker;
    tracker.open(-1, -1);
    testsupport::ModalDriver dialogs;
    dialogs.expect("Form_GiftAid", [&screen](QDialog& d) {
      // A few pixels of tolerance allow for rounding and for the window frame.
      EXPECT_LE((d.frameGeometry().center() - screen.center()).manhattanLength(), 8) << "nothing stored: centred";
      d.setGeometry(40, 50, 1400, 700);
      // The place is stored on closing, so the geometry has to be changed before this click.
      testsupport::click(d, "BitBtn1");
    });
    showModal(tracker);
  }
  EXPECT_EQ(localOptions.giftAidForm.windowState, 0);
  saveLocalOptions();
  // The options in memory are wiped between saving and loading, so the place found afterwards can
  // only have come from the stored settings.
  localOptions = localOptions_t{};
  loadLocalOptions();
  ASSERT_TRUE(localOptions.giftAidForm.isStored());
  // A new window object is used, so the size and position seen below cannot be left over from the
  // first one.
  TForm_GiftAid tracker;
  tracker.open(-1, -1);
  testsupport::ModalDriver dialogs;
  dialogs.expect("Form_GiftAid", [](QDialog& d) {
    // The checks run inside the dialog, since the stored place is applied when the window is
    // shown.
    EXPECT_EQ(d.geometry().size(), QSize(1400, 700));
    EXPECT_EQ(d.geometry().topLeft(), QPoint(40, 50));
    d.close();
  });
  showModal(tracker);
}

}  // namespace
