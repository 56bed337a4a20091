// The drops diary's list on drops planted far from the demo drops and on the demo drops: the
// row colours with the organisation's options and a colour script, revenue and the summaries,
// the 10,000-drop warning, the items views and their second query, numeric dates, the field
// chooser's columns and the two highlight actions.
#include <gtest/gtest.h>

#include <QBrush>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "core/remoteoptions.h"
#include "drops/dropslistfixture.h"
#include "platform/qtext.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/fieldchooser.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"

namespace {

using dropsTest::count;
using dropsTest::DropsListTest;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;

// Toolkit colours (0x00BBGGRR) for the three kinds.
constexpr std::uint32_t kCollection = 0x0000FF;  // red
// The red byte is the lowest and the blue byte the highest, so 0xFF0000 is blue here and reads
// back from the list as QColor(0, 0, 255).
constexpr std::uint32_t kDelivery = 0xFF0000;    // blue
constexpr std::uint32_t kMixed = 0x008000;       // green

// Gives the tests known organisation options and reads the list back through its model and
// selection. The options sit in the shared remoteOptions, so a test that changes one changes it
// for each frame it fills afterwards.
class DropsListFillTest : public DropsListTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the values below stand whatever it leaves in remoteOptions.
    DropsListTest::SetUp();
    remoteOptions.UseCustomDropColours = true;
    remoteOptions.DropCollectionTextColour = kCollection;
    remoteOptions.DropDeliveryTextColour = kDelivery;
    remoteOptions.DropMixedTextColour = kMixed;
    // With revenue off the Revenue column shows "-" and the summary ends at the totals; the
    // revenue test turns it on itself.
    remoteOptions.ShowDropRevenue = false;
    remoteOptions.ScrapText = "SCRAP";
    remoteOptions.ViewText = "ON VIEW";
  }
  // Reads the colour the model hands to the view for the row's first cell. A model that gave no
  // brush would yield a default QBrush, whose colour is black, and not the palette's text colour.
  QColor lineColour(int row) const {
    const QVariant v = frame->RzListView_Drops->recordModel()->data(
        frame->RzListView_Drops->recordModel()->index(row, 0), Qt::ForegroundRole);
    return v.value<QBrush>().color();
  }
  // Taken from the list's own palette, so the expectations hold under whichever theme the tests
  // run.
  QColor defaultText() const { return frame->RzListView_Drops->palette().color(QPalette::Text); }
  // Writes the stored counts straight into the drop without linking an item. Counts and links can
  // therefore disagree, which several tests rely on; a list already filled shows the new counts
  // only after a refresh.
  static void counts(int dropId, int collections, int deliveries) {
    exec("update drops set calc_collectionCount=" + std::to_string(collections) +
         ", calc_deliveryCount=" + std::to_string(deliveries) + " where DropId=" + std::to_string(dropId));
  }
  // Gives the first matching row, or -1 when the drop is not listed. In an items view a drop can
  // stand on several rows, and the first one is returned.
  int rowOf(int dropId) const {
    for (int r = 0; r < frame->RzListView_Drops->rowCount(); ++r)
      if (frame->getDropIdAt(r) == dropId) return r;
    return -1;
  }
  // The selected rows' drop ids, top to bottom.
  std::vector<int> selectedDrops() const {
    std::vector<int> ids;
    // One id per selected line: a drop with two selected item lines would appear twice.
    for (int r : frame->RzListView_Drops->selectedRows()) ids.push_back(frame->getDropIdAt(r));
    return ids;
  }
};

TEST_F(DropsListFillTest, KindColoursAndTheColourScript) {
  const int address = addAddress("QX9 6FF");
  const int none = addDrop(address, 350, 1, 2);
  const int collects = addDrop(address, 350, 1, 2);
  const int delivers = addDrop(address, 350, 1, 2);
  const int both = addDrop(address, 350, 1, 2);
  // The counts alone decide the kind: 2 and 0 is a collection, 0 and 1 a delivery, 1 and 1 mixed.
  // They are written before the set-up so that its first fill already sees them.
  counts(collects, 2, 0);
  counts(delivers, 0, 1);
  counts(both, 1, 1);
  setUpOn(350);
  ASSERT_EQ(listedDrops(), (std::vector<int>{none, collects, delivers, both}));
  EXPECT_EQ(lineColour(0), defaultText()) << "a drop without items";
  EXPECT_EQ(lineColour(1), QColor(255, 0, 0));
  EXPECT_EQ(lineColour(2), QColor(0, 0, 255));
  EXPECT_EQ(lineColour(3), QColor(0, 128, 0));
  EXPECT_EQ(frame->getRows()[1].textColour, QColor(255, 0, 0));
  EXPECT_EQ(frame->getRows()[1].collectionCount, 2);
  // An item id of -1 marks a line that stands for a drop and not for an item.
  EXPECT_EQ(frame->getRows()[3].itemId, -1);

  // Without custom colours every drop keeps the default.
  remoteOptions.UseCustomDropColours = false;
  frame->refreshList(true);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(lineColour(r), defaultText()) << r;
  remoteOptions.UseCustomDropColours = true;

  // The script answers by drop: two forms of green, a name, and a failure.
  const std::string script =
      "calls = {}\n"
      "function onOverrideDropColour(id, colour)\n"
      "  calls[#calls + 1] = type(id) .. ' ' .. id .. ' ' .. type(colour) .. ' ' .. colour\n"
      "  if id == '" + std::to_string(none) + "' then return '#00FF00' end\n"
      "  if id == '" + std::to_string(collects) + "' then return '00ff00' end\n"
      "  if id == '" + std::to_string(delivers) + "' then return 'blue' end\n"
      "  error('no colour for ' .. id)\n"
      "end\n"
      "function reportCalls() return table.concat(calls, ';') end\n";
  // The function and the global table "calls" stay in the script host after this run, so later
  // refreshes reach the function and reportCalls can read what it logged.
  ASSERT_TRUE(runScriptText(script)) << getScriptingLastError();
  frame->refreshList(true);
  // "#00FF00" and "00ff00" give the same green: neither the hash sign nor the letter case matters.
  EXPECT_EQ(lineColour(0), QColor(0, 255, 0));
  EXPECT_EQ(lineColour(1), QColor(0, 255, 0));
  EXPECT_EQ(lineColour(2), QColor(0, 0, 0)) << "an answer that is no colour is black";
  EXPECT_EQ(lineColour(3), QColor(0, 128, 0)) << "a failing script leaves the computed colour";
  std::string calls;
  ASSERT_TRUE(callScriptEventString("reportCalls", calls));
  const std::string id = std::to_string(none);
  // The script receives the colour as "#RRGGBB" in capitals, while QColor::name writes small
  // letters, hence toUpper.
  const std::string defaultHex = fromQ(defaultText().name(QColor::HexRgb).toUpper());
  // The log proves one call per drop in list order, with both arguments passed as strings. The
  // fourth call is there too, because the function logs before it raises its error. The
  // collection's option 0x0000FF arrives as #FF0000, already turned round.
  EXPECT_EQ(calls, "string " + std::to_string(none) + " string " + defaultHex + ";string " +
                       std::to_string(collects) + " string #FF0000;string " + std::to_string(delivers) +
                       " string #0000FF;string " + std::to_string(both) + " string #008000");

  // Item lines ask nothing: once per drop line only.
  link(collects, 2, false);
  link(both, 3, false);
  link(both, 4, true);
  // Empties the log but leaves onOverrideDropColour defined, so a call made by the items view
  // would still be noticed.
  ASSERT_TRUE(runScriptText("calls = {}"));
  frame->TabSet_DisplayMode->setCurrentIndex(1);
  // Three links make three lines. The drop "delivers" has a count of 1 but no link, so it adds
  // none.
  ASSERT_EQ(frame->RzListView_Drops->rowCount(), 3);
  ASSERT_TRUE(callScriptEventString("reportCalls", calls));
  EXPECT_EQ(calls, "");
  EXPECT_EQ(lineColour(0), QColor(255, 0, 0));
  // An item line takes the colour of its own action: this is the delivered item of the mixed drop,
  // blue although the drop's line is green.
  EXPECT_EQ(lineColour(2), QColor(0, 0, 255));
  frame->TabSet_DisplayMode->setCurrentIndex(0);
  ASSERT_TRUE(callScriptEventString("reportCalls", calls));
  // Four drop lines make four calls, and joining four entries takes three semicolons.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), ';'), 3) << calls;
}

TEST_F(DropsListFillTest, TheStripTakesTheKindColourOfItsMode) {
  setUpOn(0);
  // Reads the palette anew at each call, so it follows the strip through the mode changes.
  auto strip = [this] { return frame->TabSet_DisplayMode->palette().color(QPalette::Window); };
  const QColor light = strip();
  frame->TabSet_DisplayMode->setCurrentIndex(1);
  // Mode 1 shows both kinds of item and takes the mixed colour; mode 2 takes the collection colour
  // and mode 3 the delivery colour.
  EXPECT_EQ(strip(), QColor(0, 128, 0));
  frame->TabSet_DisplayMode->setCurrentIndex(2);
  EXPECT_EQ(strip(), QColor(255, 0, 0));
  frame->TabSet_DisplayMode->setCurrentIndex(3);
  EXPECT_EQ(strip(), QColor(0, 0, 255));
  frame->TabSet_DisplayMode->setCurrentIndex(0);
  EXPECT_EQ(strip(), light);
  // Without custom colours an items view leaves the strip as it was.
  remoteOptions.UseCustomDropColours = false;
  // The strip is back in its light colour from mode 0 at this point, so "as it was" means light.
  frame->TabSet_DisplayMode->setCurrentIndex(2);
  EXPECT_EQ(strip(), light);
}

TEST_F(DropsListFillTest, RevenueAndTheSearchSummaryFollowShowDropRevenue) {
  const int address = addAddress("QX9 7GG");
  const int a = addDrop(address, 360);
  const int b = addDrop(address, 361);
  exec("update drops set calc_dropRevenue=12.5, calc_collectionCount=3, calc_collectionWeight=1234.5, "
       "calc_deliveryCount=1, calc_deliveryWeight=2.25 where DropId=" + std::to_string(a));
  exec("update drops set calc_dropRevenue=1000, calc_deliveryCount=2, calc_deliveryWeight=10 where DropId=" +
       std::to_string(b));
  exec("update drops set DropFlagged=1 where DropId=" + std::to_string(b));
  setUpOn(0);
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Search);
  // Both ends of the range count: the drops lie exactly on its first and last day, and both must
  // be found.
  frame->DateTimePicker_Search_StartDate->setDate(day(360));
  frame->DateTimePicker_Search_EndDate->setDate(day(361));
  click(*frame, "Button_Search");
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b}));
  EXPECT_EQ(column("Revenue"), (std::vector<std::string>{"-", "-"}));
  // The column groups thousands, "1,234.50", while the summary below writes the same weight as
  // 1234.50KG.
  EXPECT_EQ(column("Col Weight"), (std::vector<std::string>{"1,234.50", "0.00"}));
  EXPECT_EQ(column("Del Count"), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(column("Drop Ident"), (std::vector<std::string>{std::to_string(a), std::to_string(b)}));
  // Sums over both drops: 3 + 0 collections, 1 + 2 deliveries, 2.25 + 10 = 12.25KG delivered, and
  // 1234.50 + 12.25 = 1246.75KG in all.
  EXPECT_EQ(fromQ(frame->Panel_DropsSummary->text()),
            "  Drops: 2 | Collection Items: 3 (1234.50KG) | Delivery Items: 3 (12.25KG) | Total Items: 6 "
            "(1246.75KG)");
  // The flag on the flagged drop's first cell only.
  const auto* model = frame->RzListView_Drops->recordModel();
  EXPECT_FALSE(model->data(model->index(0, 0), Qt::DecorationRole).isValid());
  EXPECT_TRUE(model->data(model->index(1, 0), Qt::DecorationRole).isValid());

  remoteOptions.ShowDropRevenue = true;
  // Searching again fills the list with the option on. The summary then adds 12.50 + 1000.00 =
  // 1,012.50.
  click(*frame, "Button_Search");
  EXPECT_EQ(column("Revenue"), (std::vector<std::string>{"£12.50", "£1,000.00"}));
  EXPECT_EQ(fromQ(frame->Panel_DropsSummary->text()),
            "  Drops: 2 | Collection Items: 3 (1234.50KG) | Delivery Items: 3 (12.25KG) | Total Items: 6 "
            "(1246.75KG) | Revenue: £1,012.50");
}

TEST_F(DropsListFillTest, TheLimitWarningAtTenThousandDropsStandsOnce) {
  const int address = addAddress("QX9 8HH");
  {
    TransactionGuard guard(*DataModule_SQLServer);
    // A hundred seed drops on the day before the one shown; they are there only to be multiplied.
    for (int i = 0; i < 100; ++i) addDrop(address, 369);
    const std::string spare = "'" + dateToSqlText(DateTime::fromQDate(day(369))) + "'";
    // Joining the seed drops with themselves gives 100 x 100 = 10,000 rows on day 370. The count
    // comes out right only if day 369 holds no other drops.
    exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) select '" +
         dateToSqlText(DateTime::fromQDate(day(370))) + "', 1, 1, a.fkDropAddressId from drops a, drops b "
         "where a.DropDate=" + spare + " and b.DropDate=" + spare);
    guard.commit();
  }
  setUpOn(370);
  const std::string caption = "Drops for " + longDay(day(370)) + " - All vans";
  // Exactly 10,000 drops already bring the warning; it does not wait for one more.
  ASSERT_EQ(frame->RzListView_Drops->rowCount(), 10000);
  frame->refreshList(true);
  frame->ToolButton_RefreshList->trigger();
  // The list has been filled three times by now, and the caption must still carry the warning text
  // once, not once per fill.
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), caption + " - Results have been limited to 10000 drops.");
  EXPECT_EQ(frame->Frame_TopBar1->backgroundColour(), QColor(Qt::red));
  EXPECT_EQ(frame->Frame_TopBar1->captionColour(), QColor(Qt::yellow));

  // The highest id belongs to the rows just added for day 370, so this takes one drop from the day
  // shown and leaves 9,999, just under the limit.
  exec("delete from drops where DropId=(select max(DropId) from drops)");
  frame->refreshList(true);
  ASSERT_EQ(frame->RzListView_Drops->rowCount(), 9999);
  EXPECT_EQ(frame->Frame_TopBar1->getCaption(), caption);
  EXPECT_NE(frame->Frame_TopBar1->backgroundColour(), QColor(Qt::red));
}

// Adds one foreign drop id to the items query, so that an item comes back whose drop is not among
// the frame's drop records.
class WithAStrayLine : public TFrame_DropsList {
 public:
  int strayDropId = -1;

 protected:
  // A line of a drop the list does not hold, as a list gone stale would meet it.
  StoredProc itemsDataQuery() const override {
    StoredProc q;
    q.setProcedure("sp_drops_selectDropsItemsData");
    // The foreign id follows the listed ones in the same comma-separated text, so one query
    // returns the good lines and the stray one together.
    q.addString("dropIds", getDropRecords().getIdsText() + "," + std::to_string(strayDropId));
    return q;
  }
};

TEST_F(DropsListFillTest, TheItemsViewsAndTheirSecondQuery) {
  const int address = addAddress("QX9 9JJ");
  // The third argument is the van and the fourth the time slot: slot 2 shows as "Morning", slot 3
  // as "Afternoon", and both drops ride in the "White van".
  const int first = addDrop(address, 380, 2, 2);
  const int second = addDrop(address, 380, 2, 3);
  link(first, 2, false);  // the sofa
  link(first, 4, true);   // the washing machine
  link(second, 6, false);  // the fridge freezer, whose status alone is made scrap
  // The mark goes on the status, not the item, so any item sharing that status counts as scrap
  // from here on.
  exec("update ItemStatus set IsScrap=1 where ItemStatusId=(select fkItemStatusId from items where ItemId=6)");
  setUpOn(380);
  {
    // The counter lives only in this block, so it sees the statements of this one switch. A count
    // of 1 shows that both drops are fetched by a single query.
    testsupport::TraceCounter trace;
    frame->TabSet_DisplayMode->setCurrentIndex(1);
    EXPECT_EQ(trace.count("EXEC sp_drops_selectDropsItemsData @dropIds='" + std::to_string(first) + "," +
                          std::to_string(second) + "',  @showCollectionItems=1,  @showDeliveryItems=1"),
              1);
  }
  EXPECT_EQ(frame->RzListView_Drops->columnCount(), 17);
  EXPECT_EQ(frame->RzListView_Drops->columnCaption(4), "Item Name");
  // Item 6 is linked as a collection, but the scrap text takes the place of its action.
  EXPECT_EQ(column("Action"), (std::vector<std::string>{"Collection", "Delivery", "SCRAP"}));
  EXPECT_EQ(column("Item"), (std::vector<std::string>{"1000", "1002", "1004"}));
  EXPECT_EQ(column("Time Slot"), (std::vector<std::string>{"Morning", "Morning", "Afternoon"}));
  EXPECT_EQ(column("Van"), (std::vector<std::string>{"White van", "White van", "White van"}));
  EXPECT_EQ(column("Post Code"), (std::vector<std::string>{"QX9 9JJ", "QX9 9JJ", "QX9 9JJ"}));
  EXPECT_EQ(frame->getRows()[1].itemId, 4);
  EXPECT_EQ(frame->getRows()[1].dropId, first);
  // An item line carries no drop counts, even when the item itself is a delivery.
  EXPECT_EQ(frame->getRows()[1].deliveryCount, 0);
  EXPECT_FALSE(frame->ToolButton_DeleteSelectedDrops->isEnabled());
  // The selection's drop and item.
  frame->RzListView_Drops->setCurrentRow(2);
  EXPECT_EQ(frame->getSelectedDropId(), second);
  EXPECT_EQ(frame->getSelectedItemId(), 6);
  EXPECT_EQ(frame->getSelectedDropAddressId(), address);

  {
    testsupport::TraceCounter trace;
    frame->TabSet_DisplayMode->setCurrentIndex(2);
    EXPECT_EQ(trace.count("@showCollectionItems=1,  @showDeliveryItems=0"), 1);
  }
  // The scrap item stays in the collections view, since its link and not its action text decides
  // where it belongs.
  EXPECT_EQ(column("Item"), (std::vector<std::string>{"1000", "1004"}));
  {
    testsupport::TraceCounter trace;
    frame->TabSet_DisplayMode->setCurrentIndex(3);
    EXPECT_EQ(trace.count("@showCollectionItems=0,  @showDeliveryItems=1"), 1);
  }
  EXPECT_EQ(column("Item"), std::vector<std::string>{"1002"});
  // An empty list asks for the drop "0".
  {
    testsupport::TraceCounter trace;
    // Choosing another day refills the list in the current mode, so the query still asks for
    // deliveries only.
    frame->MonthCalendar_DisplayDate->setSelectedDate(day(381));
    EXPECT_EQ(trace.count("@dropIds='0',  @showCollectionItems=0,  @showDeliveryItems=1"), 1);
  }
  EXPECT_EQ(frame->RzListView_Drops->rowCount(), 0);
  frame->TabSet_DisplayMode->setCurrentIndex(0);
  EXPECT_EQ(frame->RzListView_Drops->columnCount(), 14);
  EXPECT_EQ(frame->getSelectedItemId(), -1);

  // A line whose drop is not listed is reported; the others are listed.
  WithAStrayLine stale;
  // Day 390 is outside the day shown, so the frame has no record of this drop.
  const int elsewhere = addDrop(address, 390);
  link(elsewhere, 9, false);
  // Must be set before the switch to the items view, which is what runs the query.
  stale.strayDropId = elsewhere;
  stale.setup(false, DateTime::now().date().addDays(380), -1, -1);
  boxes->clear();
  stale.TabSet_DisplayMode->setCurrentIndex(1);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Drop Link Error");
  EXPECT_EQ(boxes->last().text, "Unable to get drop data for item 1007.  The item may have previously been removed "
                                "from the drop, please refresh the list.");
  // The three lines of the two listed drops remain; the fourth, for item 1007, is left out after
  // the message.
  EXPECT_EQ(stale.RzListView_Drops->rowCount(), 3);
}

TEST_F(DropsListFillTest, NumericDatesAtTheNextRefresh) {
  setUpOn(2);  // drop 104
  // The expected text uses a fixed British English locale, so the machine's own language does not
  // matter.
  const std::string written = fromQ(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(day(2), "ddd d MMM yyyy"));
  EXPECT_EQ(column("Date"), std::vector<std::string>{written});
  EXPECT_FALSE(frame->CheckBox_NumericDates->isChecked());
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Settings);
  // click() acts as the user does and emits clicked(), which setChecked() would not.
  frame->CheckBox_NumericDates->click();
  EXPECT_TRUE(localOptions.dropListOptions.numericDate);
  EXPECT_EQ(column("Date"), std::vector<std::string>{written}) << "not before the next fill";
  frame->refreshList(true);
  EXPECT_EQ(column("Date"), std::vector<std::string>{fromQ(day(2).toString("yyyy-MM-dd"))});
  // The next set-up ticks the box from the option.
  setUpOn(2);
  EXPECT_TRUE(frame->CheckBox_NumericDates->isChecked());
}

TEST_F(DropsListFillTest, TheChosenColumnsApplyAtOnceAndAreKeptAtLogOut) {
  setUpOn(2);
  EXPECT_EQ(frame->RzListView_Drops->columnCount(), 14);
  testsupport::ModalDriver modal;
  // The answer has to be registered before the button is pressed, because the modal dialog holds
  // up that click until it is closed.
  modal.expect("TForm_FieldChooser", [](QDialog& d) {
    EXPECT_EQ(fromQ(d.windowTitle()), "Drops list columns");
    click(d, "Button_RemoveAll");
    auto* available = testsupport::control<QListWidget>(d, "ListBox_AvailableFields");
    for (const char* caption : {"Drop Ident", "Post Code"}) {
      const auto found = available->findItems(caption, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << caption;
      // Clearing first makes sure that Button_Add moves one field at a time. The order of adding
      // becomes the column order: "Drop Ident" is column 0 and "Post Code" column 1.
      available->clearSelection();
      available->setCurrentItem(found.front());
      click(d, "Button_Add");
    }
    click(d, "Button_OK");
  });
  click(*frame, "Button1");
  // Nothing pending means the dialog really opened and the steps above ran.
  EXPECT_EQ(modal.pending(), 0u);
  ASSERT_EQ(frame->RzListView_Drops->columnCount(), 2);
  EXPECT_EQ(frame->RzListView_Drops->columnCaption(0), "Drop Ident");
  EXPECT_EQ(testsupport::columnTexts(frame->RzListView_Drops, 0), std::vector<std::string>{"104"});
  EXPECT_EQ(testsupport::columnTexts(frame->RzListView_Drops, 1), std::vector<std::string>{"QX1 2BD"});

  frame->close();
  EXPECT_EQ(frame->RzListView_Drops->rowCount(), 0);
  // A second frame, not the closed one, must come up with the two columns, so the choice has
  // outlived the frame in which it was made.
  TFrame_DropsList next;
  next.setup(false, DateTime::now().date().addDays(2), -1, -1);
  ASSERT_EQ(next.RzListView_Drops->columnCount(), 2);
  EXPECT_EQ(next.RzListView_Drops->columnCaption(1), "Post Code");
}

TEST_F(DropsListFillTest, TheHighlightActions) {
  // Drop 104 delivers items 4 and 8 two days from now; drop 101's counts are made stale.
  setUpOn(0);
  frame->RzPageControl1->setCurrentWidget(frame->TabSheet_Search);
  frame->DateTimePicker_Search_StartDate->setDate(day(-5));
  frame->DateTimePicker_Search_EndDate->setDate(day(5));
  click(*frame, "Button_Search");
  ASSERT_EQ(listedDrops(), (std::vector<int>{101, 102, 108, 110, 109, 103, 104, 105}));
  // Nothing selected: nothing happens.
  frame->HighlightDropsItemsinItemsView1->trigger();
  EXPECT_EQ(frame->getDisplayMode(), 0);
  EXPECT_TRUE(boxes->empty());

  // The row is looked up because the list does not follow the ids: 110 stands before 109.
  frame->RzListView_Drops->setCurrentRow(rowOf(104));
  frame->HighlightDropsItemsinItemsView1->trigger();
  EXPECT_EQ(frame->getDisplayMode(), 1);
  EXPECT_EQ(frame->TabSet_DisplayMode->currentIndex(), 1);
  // Just one line is selected although the drop has two items; the check below shows that it is
  // item 4's.
  EXPECT_EQ(selectedDrops(), std::vector<int>{104});
  const int itemRow = frame->RzListView_Drops->selectedRows().front();
  // The payload is the shown row's index into getRows(), so the record is found through it and not
  // through the row number.
  EXPECT_EQ(frame->getRows()[static_cast<size_t>(frame->RzListView_Drops->payload(itemRow))].itemId, 4);
  EXPECT_EQ(frame->RzListView_Drops->currentRow(), itemRow);

  // Back: every line of the drop, the last one shown.
  frame->HighlightItemsDropinDropView1->trigger();
  EXPECT_EQ(frame->getDisplayMode(), 0);
  EXPECT_EQ(selectedDrops(), std::vector<int>{104});
  EXPECT_EQ(frame->RzListView_Drops->currentRow(), rowOf(104));

  // Stale counts: the drop carries items, but its counts say none.
  exec("update drops set calc_collectionCount=0, calc_deliveryCount=0 where DropId=101");
  frame->refreshList(true);
  frame->RzListView_Drops->setCurrentRow(rowOf(101));
  frame->HighlightDropsItemsinItemsView1->trigger();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Items in Drop");
  EXPECT_EQ(boxes->last().text, "Cannot view items because there are no items in this drop.");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Information);
  EXPECT_EQ(frame->getDisplayMode(), 0);

  // In the items view with nothing selected the drop cannot be resolved.
  boxes->clear();
  frame->TabSet_DisplayMode->setCurrentIndex(1);
  // Cleared after the switch, so that no line is left from which the action could take a drop.
  frame->RzListView_Drops->clearSelection();
  frame->HighlightItemsDropinDropView1->trigger();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Error");
  EXPECT_EQ(boxes->last().text, "Cannot resolve drop ID");
  EXPECT_EQ(frame->getDisplayMode(), 1);

  // Counts that claim items on a drop without links: an empty items view, nothing selected.
  const int lone = addDrop(addAddress("QX9 0KK"), 395);
  // A count of 1 gets the action past its check for an empty drop, although the items query will
  // then find nothing.
  exec("update drops set calc_collectionCount=1 where DropId=" + std::to_string(lone));
  // The action starts from a drop line, so the list must leave the items view before the day is
  // changed and row 0 selected.
  frame->TabSet_DisplayMode->setCurrentIndex(0);
  frame->showDay(DateTime::now().date().addDays(395), -1, -1);
  frame->RzListView_Drops->setCurrentRow(0);
  boxes->clear();
  frame->HighlightDropsItemsinItemsView1->trigger();
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(frame->getDisplayMode(), 1);
  EXPECT_EQ(frame->RzListView_Drops->rowCount(), 0);
}

}  // namespace
