// The drop editor's save on the demo database: the row, the links and the items' dates, the
// options text, the totals, the history and the activity line; "onDropMoved" in a loaded script;
// a statement refused half-way leaving everything as it was; the sold-label reprint offer on the
// in-memory raw spool; "Save && Print Summary" printing the receipt into PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "drops/dropsfixture.h"
#include "items/items.h"
#include "platform/memoryspool.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "ui/scripthost.h"
#include "values/datetimetext.h"
#include "values/identity.h"

namespace {

using dropsTest::Event;
using dropsTest::exec;
using dropsTest::number;
using Links = std::vector<std::pair<int, bool>>;
using Events = std::vector<Event>;

// Records the arguments of every "onDropMoved" as "type:value" texts.
const char* const kMovedScript = R"(
moved = {}
function onDropMoved(...)
  local parts = {}
  for i, v in ipairs({...}) do parts[#parts + 1] = math.type(v) or type(v) parts[#parts] = parts[#parts] .. ":" .. tostring(v) end
  moved[#moved + 1] = table.concat(parts, ",")
end
function movedCalls() return table.concat(moved, ";") end
)";

// Fixture for saving through a real editor. A test opens an editor on a drop, changes it through
// its widgets or methods, calls saveDrop() and then reads the result back with SQL rather than
// from the editor. Two things are shared by the helpers: the editor last opened, and the history
// mark that separates a test's own history rows from those already there.
class DropSaveTest : public dropsTest::DropsUiTest {
 protected:
  // The base set-up comes first because the last line already reads the database. Loading the
  // script runs its "moved = {}", so calls recorded by an earlier test are forgotten.
  void SetUp() override {
    DropsUiTest::SetUp();
    ASSERT_TRUE(runScriptText(kMovedScript));
    historyMark = lastHistoryId();
  }
  // The editor goes before the base class tears down. Left to the destructor it would outlive that
  // step, since googletest destroys the fixture after TearDown() has returned.
  void TearDown() override {
    editor.reset();
    DropsUiTest::TearDown();
  }

  // Passing -1 as dropId starts a new drop, which then takes its address from addressId. The new
  // editor is built before the assignment destroys the previous one, and a reference returned
  // earlier dangles from then on. Nothing is shown here; the save tests work on the hidden dialog.
  TForm_EditDrop& open(int dropId, int addressId = -1, bool offerReprint = true) {
    editor = std::make_unique<TForm_EditDrop>();
    editor->loadDrop(dropId, addressId, offerReprint);
    return *editor;
  }
  // The index is the row in the check list, counted from 0, not a DropOptionId: row 1 is the
  // option with id 2.
  void tick(int optionIndex, bool on) {
    editor->CheckListBox_DropOptions->item(optionIndex)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Leaves this row both selected and current. The row must exist, because topLevelItem() returns
  // null beyond the end of the list.
  void select(int row) {
    editor->ListView_Items->clearSelection();
    editor->ListView_Items->topLevelItem(row)->setSelected(true);
    editor->ListView_Items->setCurrentItem(editor->ListView_Items->topLevelItem(row));
  }
  // Gives the recorded calls joined by ";", or an empty text if the script was never called. In
  // Lua math.type() tells "integer" from "float" and gives nil for a value that is no number, so a
  // string falls through to type() and reads "string:...".
  static std::string movedCalls() {
    std::string calls;
    EXPECT_TRUE(callScriptEventString("movedCalls", calls));
    return calls;
  }
  // The column name goes into the statement as text while the id is bound, so column may be any
  // select expression. "none" marks a missing drop and keeps it apart from an empty column.
  static std::string field(int dropId, const std::string& column) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select " + column + " from drops where DropId=?", {db::Value(dropId)}));
    return ds.eof() ? "none" : ds.field(0).asString();
  }
  // Reduces the stored date and time to its day, so an expected value can be compared with dayOf()
  // whatever the time part is. The item must exist.
  static std::string itemDay(int itemId, const std::string& column) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select " + column + " from items where ItemId=?", {db::Value(itemId)}));
    return dateToSqlText(ds.field(0).asDateTime());
  }
  // Expected dates are read from the drop itself, so the tests don't depend on which days the demo
  // data holds.
  static std::string dayOf(int dropId) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select DropDate from drops where DropId=?", {db::Value(dropId)}));
    return dateToSqlText(ds.field(0).asDateTime());
  }
  // Converts the day into the form used in the activity line and on the receipt. The parse pattern
  // has to match the text dayOf() returns, or the QDate is invalid.
  static std::string shortDay(int dropId) {
    return shortDate(QDate::fromString(toQ(dayOf(dropId)), "yyyy-MM-dd"));
  }
  // Sees just the rows written since the mark, so older events of the same drop don't disturb a
  // comparison of the whole list.
  Events history(int dropId) const { return historySince(dropId, historyMark); }
  // Keeps the order of the activity lines and drops those about anything other than a drop, so
  // unrelated activity cannot break an exact comparison.
  std::vector<std::string> dropLines() {
    std::vector<std::string> out;
    for (const std::string& line : activityLines())
      if (line.find("drop ident") != std::string::npos) out.push_back(line);
    return out;
  }

  // Null until open() is called, and replaced by each further call.
  std::unique_ptr<TForm_EditDrop> editor;
  // The newest history id when the test began. A test may move it forward to look at a later save
  // alone.
  int historyMark = 0;
};

// ---- what a save writes ----

TEST_F(DropSaveTest, AnUnchangedDropIsRewrittenAndOnlyEdited) {
  // Wrong totals are planted first. The count can go from 99 to 2 only if the save counts the
  // deliveries again instead of keeping the stored figure.
  exec("update drops set calc_deliveryCount=99, calc_dropRevenue=1234 where DropId=104");
  open(104);
  ASSERT_TRUE(editor->saveDrop());
  EXPECT_TRUE(editor->wasSaved());
  EXPECT_EQ(editor->getDropId(), 104);
  EXPECT_EQ(links(104), (Links{{4, true}, {8, true}}));
  EXPECT_EQ(field(104, "calc_deliveryCount"), "2");
  // Still two links after the rewrite: saving the same ticks again doesn't double them. The text
  // below names the same two options, and the comma in it belongs to a name, since names are
  // joined by " | ".
  EXPECT_EQ(number("select count(*) from DropOptionsLinks where fkDropId=104"), 2);
  EXPECT_EQ(field(104, "DropOptionsText"), "Two-person lift | Stairs, no lift");
  EXPECT_EQ(history(104), (Events{{"Edited drop", ""}}));
  EXPECT_EQ(dropLines(), (std::vector<std::string>{"Edited drop ident 104(" + shortDay(104) + ")"}));
  // Date, van and slot are as they were, so the script hears of no move although the row was
  // written.
  EXPECT_EQ(movedCalls(), "");
  EXPECT_EQ(field(104, "DropEditedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
}

TEST_F(DropSaveTest, ASlotChangeRaisesTheMoveWithNumbersAndDates) {
  open(104);  // van 2, slot 1
  editor->setDropSlotId(3);
  ASSERT_TRUE(editor->saveDrop());
  const std::string day = dayOf(104);
  // After the drop id come the old day, slot and van, then the new ones: slot 1 on van 2 becomes
  // slot 3 on van 2. The day is the same text in both places because only the slot was changed.
  // Ids arrive as integers, dates as strings.
  EXPECT_EQ(movedCalls(), "integer:104,string:" + day + ",integer:1,integer:2,string:" + day + ",integer:3,integer:2");
  EXPECT_EQ(history(104), (Events{{"Changed drop slot", "Changed drop slot to Afternoon"}, {"Edited drop", ""}}));
  EXPECT_EQ(field(104, "fkDropSlotId"), "3");
}

TEST_F(DropSaveTest, ANewDropSetsEverythingAndCreatesIt) {
  const int address = addAddress("QX9 4TT", "Mr New Drop");
  // The history text names the contact by its ContactNumber, not its id, so the number is looked
  // up from the address by way of its contact.
  const int contact = number("select ContactNumber from contacts where ContactId=(select fkContactId from addresses "
                             "where AddressId=" + std::to_string(address) + ")");
  const QDate day = QDate::currentDate().addDays(6);
  open(-1, address);
  editor->setDropDate(DateTime::fromQDate(day));
  editor->setDropSlotId(2);
  editor->setVanId(2);
  // The second argument decides the direction: item 2 is collected (false), item 4 below is
  // delivered (true), and the links checked after the save repeat these flags.
  editor->addItem(2, false, false, false);
  editor->addItem(4, true, false, true);
  editor->DBMemo_Instructions->setPlainText("Ring the bell");
  tick(2, true);
  const int dropsBefore = number("select count(*) from drops");
  ASSERT_TRUE(editor->saveDrop());
  // A successful save gives the editor the id of the row it created; the next lines confirm that
  // it is one new row and the highest id.
  const int id = editor->getDropId();
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore + 1);
  EXPECT_EQ(id, number("select max(DropId) from drops"));
  // A GUID written in braces has 38 characters: 32 hex digits, 4 hyphens and 2 braces.
  EXPECT_EQ(field(id, "DropGUID").size(), 38u);
  EXPECT_EQ(field(id, "DropAddedByOperatorId"), std::to_string(currentOperator.getOperatorId()));
  EXPECT_EQ(links(id), (Links{{2, false}, {4, true}}));
  // The two directions leave different traces on the item: a collection stores the drop's day in
  // DateCollected, a delivery stores the drop's id in deliveryDropId.
  EXPECT_EQ(itemDay(2, "DateCollected"), dayOf(id));
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=4"), id);
  EXPECT_EQ(field(id, "calc_collectionCount") + "/" + field(id, "calc_deliveryCount"), "1/1");
  EXPECT_EQ(field(id, "DropOptionsText"), "Call ahead");
  // The order is the save's own, not that of the edits: the slot was set before the van, yet the
  // van's event comes first. Items follow in list order, then instructions and options, and
  // "Created drop" closes the list. A new drop's events say "Set" where those of an existing one
  // say "Changed".
  EXPECT_EQ(history(id), (Events{{"Set drop address", "Set drop address to Mr New Drop, 1 Test Row, QX9 4TT (contact " +
                                                           std::to_string(contact) + ")"},
                                 {"Set drop date", "Set drop date to " + shortDate(day)},
                                 {"Set drop van", "Set drop van to White van"},
                                 {"Set drop slot", "Set drop slot to Morning"},
                                 {"Added item to drop", "Added item 1000 Sofa, green velvet to drop"},
                                 {"Added item to drop", "Added item 1002 Washing machine to drop"},
                                 {"Set drop instructions", "Ring the bell"},
                                 {"Set drop option", "Checked Call ahead"},
                                 {"Created drop", ""}}));
  EXPECT_EQ(dropLines(), (std::vector<std::string>{"Added drop ident " + std::to_string(id) + "(" + shortDate(day) + ")"}));
  EXPECT_EQ(movedCalls(), "") << "a new drop never moves";
}

// Saving an existing drop after ticking one option and adding two items, then again unchanged.
TEST_F(DropSaveTest, TheHistoryOfTwoSaves) {
  open(103);  // item 7 delivered, "Call ahead" ticked
  tick(0, true);
  editor->addItem(2, true, false, false);
  editor->addItem(3, true, false, true);
  ASSERT_TRUE(editor->saveDrop());
  // Events are written for differences alone: item 7 and the option "Call ahead" were there before
  // and get none. The items come before the option although the option was ticked first.
  EXPECT_EQ(history(103), (Events{{"Added item to drop", "Added item 1000 Sofa, green velvet to drop"},
                                  {"Added item to drop", "Added item 1001 Armchair to drop"},
                                  {"Changed drop option", "Checked Two-person lift"},
                                  {"Edited drop", ""}}));
  // Names follow the order of the check list, not the order of ticking: "Call ahead" was ticked
  // earlier but stands second.
  EXPECT_EQ(field(103, "DropOptionsText"), "Two-person lift | Call ahead");
  // Moves the mark past the first save, so the next comparison holds the second save's events and
  // nothing else.
  historyMark = lastHistoryId();
  open(103);
  ASSERT_TRUE(editor->saveDrop());
  EXPECT_EQ(history(103), (Events{{"Edited drop", ""}}));
  // Both saves kept the link of item 7, which neither of them touched.
  EXPECT_EQ(links(103), (Links{{2, true}, {3, true}, {7, true}}));
}

TEST_F(DropSaveTest, TheOptionsText) {
  // Seventy characters make the third case too long for the stored text: 15 + 3 + 70 + 3 + 10 =
  // 101.
  const std::string longName(70, 'x');
  struct Case {
    std::vector<bool> ticks;
    std::string text;
  } cases[] = {
      {{false, false, false}, ""},
      {{true, false, true}, "Two-person lift | Call ahead"},
      {{true, true, true}, "Two-person lift | " + longName + " | Call ahead"},
  };
  // The rename has to come before the loop, since the editors opened there are to show the new
  // name in row 1.
  exec("update DropOptions set DropOptionName='" + longName + "' where DropOptionId=2");
  for (const Case& c : cases) {
    open(107);
    // All three cases save the same drop, so each row is set explicitly, on or off. Otherwise the
    // ticks of one case would carry over into the next.
    for (int i = 0; i < 3; ++i) tick(i, c.ticks[static_cast<size_t>(i)]);
    ASSERT_TRUE(editor->saveDrop());
    // Text shorter than 95 characters passes through substr() whole, as the 28 of the second case
    // do. The third has 91 characters up to its last name, so 4 remain and it ends in "Call".
    const std::string cut = c.text.substr(0, 95);  // inside the last name or separator
    EXPECT_EQ(field(107, "DropOptionsText"), cut);
  }
  // Guards the test itself: if the names came to 95 characters or fewer, the third case would no
  // longer reach the cut.
  EXPECT_EQ(std::string("Two-person lift | " + longName + " | Call ahead").size(), 101u);
}

TEST_F(DropSaveTest, RemovedAndDeletedItemsAndAnItemLeavingTheDrop) {
  open(104);  // items 4 (number 1002) and 8 (number 1006), both delivered
  // This happens after the editor was loaded, so its list still holds a row for an item the
  // database no longer knows.
  deleteItem(8, false, false);  // deleted for good meanwhile: its links are gone already
  editor->items.clear();        // both rows taken off the list
  editor->refreshItemsList(false);
  ASSERT_TRUE(editor->saveDrop());
  // Item 4 still exists and is named in full. Nothing can be looked up for the deleted item 8, so
  // its event carries number -1 and an empty name, which leaves two spaces before "from". The save
  // goes through all the same.
  EXPECT_EQ(history(104), (Events{{"Removed item from drop", "Removed item 1002 Washing machine from drop"},
                                  {"Removed item from drop", "Removed item -1  from drop"},
                                  {"Edited drop", ""}}));
  EXPECT_EQ(links(104), Links{});
  // No delivery link is left for item 4, so its delivery drop goes back to -1. The item itself
  // stays: leaving a drop doesn't delete it.
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=4"), -1);
  EXPECT_TRUE(itemIdExists(4));

  // Item 7: collected on drop 101, delivered on 103 and on 106; taken off 103 it keeps 106.
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (106, 7, 1)");
  // Points the item at the drop it is about to leave, so the expected 106 can only come from the
  // save.
  exec("update items set deliveryDropId=103 where ItemId=7");
  open(103);
  // The list widget isn't refreshed here, yet the item leaves the drop: the save goes by the items
  // vector, not by the rows on screen.
  editor->items.clear();
  ASSERT_TRUE(editor->saveDrop());
  // Both delivery values fall back to the link that remains, drop 106. The collection date still
  // comes from drop 101, whose link this save left alone.
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=7"), 106);
  EXPECT_EQ(itemDay(7, "deliveryDropDate"), dayOf(106));
  EXPECT_EQ(itemDay(7, "DateCollected"), dayOf(101));
}

TEST_F(DropSaveTest, ToggledAndDoubledRows) {
  open(101);  // items 7 and 9 collected
  // Row 1 is item 9; the rows stand in the order 7, 9.
  select(1);
  editor->toggleDeliveryOfSelectedItems();  // 9 now delivered
  editor->addItem(7, true, false, true);    // 7 also delivered...
  select(2);
  editor->toggleDeliveryOfSelectedItems();  // ...and toggled back: two rows collect item 7
  // The list itself accepts doubles: it now holds 7 collected, 9 delivered and 7 collected once
  // more.
  ASSERT_EQ(editor->items.size(), 3u);
  ASSERT_TRUE(editor->saveDrop());
  // Two equal rows become one link. The totals below agree with the links and not with the rows:
  // one collection, although two rows collect item 7.
  EXPECT_EQ(links(101), (Links{{7, false}, {9, true}}));
  EXPECT_EQ(field(101, "calc_collectionCount") + "/" + field(101, "calc_deliveryCount"), "1/1");
  EXPECT_EQ(history(101), (Events{{"Edited drop", ""}})) << "a toggle writes no event";
  // Item 9 is now delivered on 101 as well as on 106, and a save of 101 must not take it away from
  // 106.
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=9"), 106) << "its latest delivery drop";

  // An item listed both ways that was not on the drop: two events.
  open(107);
  editor->addItem(2, false, false, false);
  editor->addItem(2, true, false, true);
  ASSERT_TRUE(editor->saveDrop());
  // Both directions of one item count as separate additions. The event text doesn't mention the
  // direction, so the two events read alike.
  EXPECT_EQ(history(107), (Events{{"Added item to drop", "Added item 1000 Sofa, green velvet to drop"},
                                  {"Added item to drop", "Added item 1000 Sofa, green velvet to drop"},
                                  {"Edited drop", ""}}));
  // Item and direction together tell links apart, so the same item may be on a drop once each way.
  EXPECT_EQ(links(107), (Links{{2, false}, {2, true}}));
}

TEST_F(DropSaveTest, NoAddressWritesNothing) {
  // Neither a drop nor an address: the one thing missing for a save, as an item is added next.
  open(-1, -1);
  editor->addItem(4, true, false, true);
  const int dropsBefore = number("select count(*) from drops");
  EXPECT_FALSE(editor->saveDrop());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Drop Address");
  EXPECT_EQ(boxes->last().text, "Cannot save drop without an address");
  // The refusal comes before anything is written: no drop row here, and no history row further
  // down.
  EXPECT_EQ(number("select count(*) from drops"), dropsBefore);
  EXPECT_FALSE(editor->wasSaved());
  EXPECT_EQ(editor->getDropId(), -1);
  EXPECT_EQ(lastHistoryId(), historyMark);
}

// The third link insert of the save is refused: nothing of the save stays, the editor stays
// open with its edits, and the save succeeds once the database accepts it again.
TEST_F(DropSaveTest, ARefusedStatementLeavesEverythingAsItWas) {
  // Holds what the save would change in four places: the drop's row, its links, the dates of two
  // items and the newest history id. The defaulted comparison goes member by member, so one check
  // covers them all.
  struct Snapshot {
    std::string row;
    Links links;
    std::string itemDates;
    int history;
    bool operator==(const Snapshot&) const = default;
  };
  // Queries the database anew on each call, so the same lambda serves before and after the save.
  auto snapshot = [this] {
    return Snapshot{field(104, "fkDropSlotId") + "/" + field(104, "DropEditedDate") + "/" +
                        field(104, "DropOptionsText") + "/" + field(104, "calc_deliveryCount"),
                    links(104),
                    std::to_string(number("select deliveryDropId from items where ItemId=2")) + "/" +
                        itemDay(2, "deliveryDropDate") + "/" + itemDay(4, "deliveryDropDate"),
                    lastHistoryId()};
  };
  // A date long past, which a fresh edit stamp cannot equal. If the row's update survived the
  // failure, the snapshots would differ here.
  exec("update drops set DropEditedDate='2020-01-01 10:00:00' where DropId=104");
  const Snapshot before = snapshot();
  // The condition looks at how many links drop 104 has at the time of an insert. As the save
  // writes its links afresh, the first two inserts find 0 and 1 and pass, while the third finds 2
  // and is refused, with much of the save already carried out.
  db->refuseStatementsWhen("ItemDropLinks", "INSERT",
                           "NEW.\"fkDropId\" = 104 AND (SELECT count(*) FROM \"ItemDropLinks\" WHERE \"fkDropId\" = 104) >= 2");
  open(104);
  editor->setDropSlotId(2);
  editor->addItem(2, true, false, true);
  tick(2, true);
  // Taken after opening and editing, so the later comparison concerns the save alone.
  const auto linesBefore = dropLines();
  EXPECT_FALSE(editor->saveDrop());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Save Drop");
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(editor->wasSaved());
  // Still -1 although the editor was opened on drop 104: the failed save has not set an id.
  EXPECT_EQ(editor->getDropId(), -1);
  EXPECT_EQ(dropLines(), linesBefore);
  // The slot did change in the editor, but the script must not be told of a move that the database
  // has not kept.
  EXPECT_EQ(movedCalls(), "");

  // The trigger's name is made of the table and the statement given to refuseStatementsWhen().
  db->dropTrigger("ItemDropLinks", "test_refuse_when_ItemDropLinks_INSERT");
  // The same editor saves again without being loaded anew, so slot 2 and item 2 can only come from
  // the edits it kept.
  ASSERT_TRUE(editor->saveDrop());
  EXPECT_EQ(field(104, "fkDropSlotId"), "2") << "the edits were kept for the second save";
  EXPECT_EQ(links(104), (Links{{2, true}, {4, true}, {8, true}}));
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=2"), 104);
  // The move from slot 1 to slot 2 is reported now, with the save that went through.
  EXPECT_EQ(movedCalls().empty(), false);
}

// ---- after the save ----

class DropReprintTest : public DropSaveTest {
 protected:
  // Sets every condition for the reprint offer, so that a test can take away one at a time. The
  // local and the remote printer name are the same queue, so a label reaches the spool whichever
  // of the two is used.
  void SetUp() override {
    DropSaveTest::SetUp();
    exec("update ItemLocations set localSoldLabels=1");
    localBarcodePrinters.soldLabelPrinterName = "SoldLabels";
    localBarcodePrinters.remoteSoldLabelPrinterName = "SoldLabels";
    localOptions.promptToPrintSoldLabelInDropEditor = true;
    localOptions.EPOS.printSoldLabelsByDefault = true;
    // Items 4 and 8 are invoiced, item 9 is not.
    exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 4, 80)");
    exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 8, 5)");
  }
  // A new drop at address 6 delivering 8 and 4 (labels changed), 9 (changed, not invoiced) and
  // collecting 2 (changed).
  void fill(bool offer) {
    open(-1, 6, offer);
    // Item 8 goes in before item 4, so list order differs from id order and the tests can tell
    // which one the message and the labels follow.
    editor->addItem(8, true, true, false);
    editor->addItem(9, true, true, false);
    editor->addItem(2, false, true, false);
    editor->addItem(4, true, true, true);
    editor->addItem(7, true, false, true);  // delivered, label unchanged
  }
  // Accepts jobs for this one printer name and keeps their bytes for the tests to search. As a
  // member it is in place before SetUp() runs.
  rawspool::MemorySpool spool{{"SoldLabels"}};
};

TEST_F(DropReprintTest, YesPrintsTheListedLabelsInListOrder) {
  fill(true);
  // The question comes up inside saveDrop(), so its answer has to be queued beforehand.
  boxes->answerNext(MsgYes);
  ASSERT_TRUE(editor->saveDrop());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Print Sold Labels");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  // Two of five rows qualify. Item 9 is not invoiced, item 2 is collected rather than delivered,
  // and the label of item 7 has not changed.
  EXPECT_EQ(boxes->last().text,
            "The following item(s) sold label information has changed:\n\n1006: Box of crockery\n1002: Washing "
            "machine\n\n\nWould you like to reprint sold labels for these items?");
  // One job per item, in the order the message listed them.
  ASSERT_EQ(spool.jobs().size(), 2u);
  EXPECT_NE(spool.jobs()[0].bytes.find("1006"), std::string::npos);
  EXPECT_NE(spool.jobs()[1].bytes.find("1002"), std::string::npos);
}

TEST_F(DropReprintTest, NoPrintsNoneAndTheOptionsDecideTheOffer) {
  fill(true);
  boxes->answerNext(MsgNo);
  ASSERT_TRUE(editor->saveDrop());
  EXPECT_EQ(boxes->count(), 1u);
  EXPECT_TRUE(spool.jobs().empty());

  // Each case turns off exactly one of the three conditions and leaves the other two on, so each
  // is shown to be enough to stop the offer by itself.
  struct Case {
    bool offer, prompt, byDefault;
  } cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
  for (const Case& c : cases) {
    // Removes the box of the first save, which would otherwise make the empty check fail.
    boxes->clear();
    localOptions.promptToPrintSoldLabelInDropEditor = c.prompt;
    localOptions.EPOS.printSoldLabelsByDefault = c.byDefault;
    fill(c.offer);
    ASSERT_TRUE(editor->saveDrop());
    EXPECT_TRUE(boxes->empty()) << c.offer << c.prompt << c.byDefault;
  }
  EXPECT_TRUE(spool.jobs().empty());
}

// Replaces the receipt printer by a test printer whose output arrives as PDF files in a temporary
// directory, so a test can read what was printed.
class DropSummaryTest : public DropSaveTest {
 protected:
  void SetUp() override {
    DropSaveTest::SetUp();
    printerchoice::setTestPrinters({"Receipt Printer"}, fromQ(dir.path()));
    localOptions.EPOS.receiptPrinterName = "Receipt Printer";
    localOptions.EPOS.receiptWidth = 0;
    // The "\n" is a real line break by the time it reaches the statement. The two bracketed names
    // are filled in at printing, which is why the tests look for the date and the item names.
    exec("update options set PrintedDropSummaryText='Drop on [drop_date]\n[drop_items_list]'");
  }
  // The test printers and the options are global and outlive the fixture, so both are emptied
  // before the next test.
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    localOptions.EPOS.receiptPrinterName.clear();
    DropSaveTest::TearDown();
  }
  QStringList pdfs() const { return QDir(dir.path()).entryList({"*.pdf"}, QDir::Files); }
  // Needs the pdftotext program on the path; "-" makes it write the text to standard output, where
  // it is read once the process has ended.
  QString pdfText(const QString& name) const {
    QProcess p;
    p.start("pdftotext", {dir.filePath(name), "-"});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QTemporaryDir dir;
};

TEST_F(DropSummaryTest, SaveAndPrintSummaryPrintsTheSavedDrop) {
  testsupport::ModalDriver driver;
  // Must be registered before showModal(), which doesn't return until the dialog is closed. The
  // lambda reaches the editor through this when it runs, so it may be written before open()
  // creates one.
  driver.expect("TForm_EditDrop", [this](QDialog& d) {
    ASSERT_FALSE(editor->Button_SavePrintSummary->isHidden());
    editor->setDropSlotId(3);
    testsupport::click(d, "Button_SavePrintSummary");
  });
  open(104);
  showModal(*editor);
  EXPECT_TRUE(editor->wasSaved());
  // The button closes the dialog as accepted, which is what lets showModal() return.
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  EXPECT_EQ(field(104, "fkDropSlotId"), "3");
  ASSERT_EQ(pdfs().size(), 1);
  const QString text = pdfText(pdfs().front());
  EXPECT_TRUE(text.contains(toQ(shortDay(104)))) << fromQ(text);
  EXPECT_TRUE(text.contains("Washing machine")) << fromQ(text);
  EXPECT_TRUE(text.contains("Box of crockery")) << fromQ(text);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropSummaryTest, AFailedPrintIsShownAndTheEditorStillCloses) {
  // A name that is not among the test printers, so the save succeeds and the printing after it
  // fails.
  localOptions.EPOS.receiptPrinterName = "Not Installed";
  testsupport::ModalDriver driver;
  driver.expect("TForm_EditDrop", [](QDialog& d) { testsupport::click(d, "Button_SavePrintSummary"); });
  open(104);
  showModal(*editor);
  // The drop is saved before the summary is printed, so the print error costs neither the save nor
  // the closing of the dialog.
  EXPECT_TRUE(editor->wasSaved());
  EXPECT_EQ(editor->result(), QDialog::Accepted);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Print");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_FALSE(boxes->last().text.empty());
  EXPECT_TRUE(pdfs().isEmpty());
}

}  // namespace
