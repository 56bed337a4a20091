// The tracker's item and donor actions on a fixture with items in every stage: the cancellation
// (its reasons, its one transaction, the activity lines), editing an item and a donor, the bulk
// change, printing and exporting a list, the donor actions and their pop-up, and the declaration
// form fetched from a real quenlow-server's storage.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QSpinBox>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "attachments/attachmentsmanager.h"
#include "attachments/localcache.h"
#include "contacts/contactedit.h"
#include "core/datamodule_datasnap.h"
#include "core/jsonhelpers.h"
#include "core/localoptions.h"
#include "giftaid/donorclaimdetails.h"
#include "giftaid/giftaidcancel.h"
#include "giftaid/giftaidpreviousitems.h"
#include "giftaid/giftaidtracker.h"
#include "giftaidfixture.h"
#include "items/itemsstatuschange.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "support/linkrecorder.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "support/recordingprintdevice.h"
#include "support/testserver.h"
#include "ui/recordlist.h"

namespace {

using namespace giftAidTest;
using testsupport::click;
using Ints = std::vector<int>;

// Starts from at least one planted item per stage of the tracker, with two donors behind them.
// Contact 10 (number 101) owns addresses 10 and 11, contact 20 (number 202) owns address 20, so a
// test can tell a contact's id from its number.
class TrackerActions : public GiftAidTest {
 protected:
  // The rows are planted before tracker.open(), so whatever the window reads while opening already
  // includes them. A test that changes rows afterwards has to make the window read again, by
  // choosing a page or triggering a refresh.
  void SetUp() override {
    GiftAidTest::SetUp();
    addContact(10, 101, 10, 2);
    addContact(20, 202, 20);
    addInvoice(2, daysAgo(40));
    // The same sale serves as first and last invoice, so the stages come out alike whichever of
    // the two GiftAidUseFirstInvoice selects.
    const Sale sold{2, daysAgo(40, "10:00:00"), "12.00"};
    // With no sale given, the item keeps invoice 1, the placeholder that stands for not sold.
    addItem(PlantedItem(201, 2001));                                                           // unsold
    addItem(PlantedItem(202, 2002).firstSale(sold).lastSale(sold));                            // no letter
    // The Waiting page is headed "Letter Sent < 21 Days Ago". A letter of 10 days ago falls inside
    // that limit, while the 30 days used for the next four items lie beyond it.
    addItem(PlantedItem(203, 2003).status(3).firstSale(sold).lastSale(sold).letter(daysAgo(10)));  // waiting
    // Item numbers follow from the ids as 1800 + id, so 204 becomes 2004 and 207 becomes 2007.
    // Items 204 and 205 belong to contact 10, 206 and 207 to contact 20, which gives the Ready
    // list two items per donor.
    for (int id : {204, 205, 206, 207})                                                        // ready
      addItem(PlantedItem(id, 1800 + id).at(id < 206 ? 10 : 20).status(3).firstSale(sold).lastSale(sold).letter(daysAgo(30)));
    addItem(PlantedItem(208, 2008).status(4));  // cancelled
    tracker.open(-1, -1);
  }
  // remoteOptions is global and outlives the fixture, so the flag some tests switch on is put back
  // here.
  void TearDown() override { remoteOptions.LogActivity = false; }

  // The page as the operator chooses it.
  void choose(QWidget* page) { tracker.RzPageControl_GiftAid->setCurrentWidget(page); }
  // Selects the rows of those keys, the first one current.
  static void select(RecordListView* list, const Ints& keys) {
    // Drops both the old selection and the current row. With no keys the list is left like that,
    // which is how the tests reach the "nothing selected" cases.
    list->clearSelection();
    if (keys.empty()) return;
    // The current row is set before the others are added to the selection. The order of the keys
    // matters: {20, 10} selects both rows but makes 20 current, and some donor actions work on the
    // current row alone.
    list->setCurrentRow(list->rowOfKey(keys.front()));
    for (int key : keys) list->setRowSelected(list->rowOfKey(key), true);
  }
  // The keys come in display order, so a comparison with a literal list also checks the sorting.
  // Tests that don't care about the order sort the result first.
  static Ints keys(const RecordListView* list) {
    Ints out;
    for (int row = 0; row < list->rowCount(); ++row) out.push_back(list->key(row));
    return out;
  }
  // Reads the database and not the list, so it shows what was really written. A missing item gives
  // -1, which no expected status equals.
  int status(int itemId) { return number("select fkGiftAidStatusId from items where ItemId=" + std::to_string(itemId)); }
  // Uses EXPECT and not ASSERT because googletest's ASSERT macros can't be used in a function that
  // returns a value. The name is streamed so that a failure tells which action is missing.
  QAction* action(const char* name) {
    auto* a = tracker.findChild<QAction*>(name);
    EXPECT_NE(a, nullptr) << name;
    return a;
  }

  // Base class members are constructed first and destroyed last, so the test database exists for
  // the whole life of the window.
  TForm_GiftAid tracker;
  testsupport::ModalDriver dialogs;
};

// With a real application server: the activity log and the storage of the declaration form.
class TrackerActionsWithServer : public TrackerActions {
 protected:
  // The server must be started before its host and port are used to connect. The tracker is
  // already open by then, so it has to find the connection through the global pointer at the
  // moment an action needs it.
  void SetUp() override {
    TrackerActions::SetUp();
    server.start();
    DataModule_DataSnap = &snap;
    ASSERT_TRUE(snap.connectToServer(server.host(), server.port()));
  }
  // The global pointer is cleared because snap dies with the fixture and the pointer would
  // otherwise dangle. The cache folder is removed so that a form fetched by one test can't be
  // found by the next.
  void TearDown() override {
    snap.disconnectFromServer();
    DataModule_DataSnap = nullptr;
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    TrackerActions::TearDown();
  }
  // Asks the in-process server object for its log directly, without going through the client
  // connection, and parses the JSON with the client's own reader. A parse failure is reported with
  // the reader's error text.
  std::vector<std::string> activityLines() {
    qvxserver::ActivityLog::Query q;
    q.startDate = q.endDate = QDate::currentDate();
    std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
    std::string error;
    EXPECT_TRUE(readOperatorLogEntries(server.server().activityLog().queryJson(q), entries, error)) << error;
    std::vector<std::string> lines;
    for (const auto& e : entries) lines.push_back(e.eventDescription);
    // Sorted so that the expected lines don't depend on the order in which the log returns
    // entries.
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  // Puts a document into the server's storage, creating its folder as needed and replacing a file
  // of the same name. The QFile closes at the end of the function, so the contents are flushed
  // before a test asks the server for them.
  void store(const std::string& relative, const std::string& contents) {
    const QString path = toQ(server.storagePath()) + "/" + toQ(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents.data(), static_cast<qint64>(contents.size()));
  }

  // Declared before snap, so the client module is destroyed first and the server outlives it.
  testsupport::TestServer server;
  TDataModule_DataSnap snap;
};

// ---- cancelling -------------------------------------------------------------------------------

class CancelReady : public TrackerActionsWithServer, public ::testing::WithParamInterface<bool> {};

// Runs twice, with activity logging off and on. The cancellation must come out the same both times
// and just the log lines may differ.
TEST_P(CancelReady, ThreeSelectedItemsGetTheReasonInOneGo) {
  remoteOptions.LogActivity = GetParam();
  choose(tracker.TabSheet_Ready);
  RecordListView* list = tracker.RzListView_Ready_Items;
  ASSERT_EQ(keys(list), (Ints{204, 205, 206, 207}));
  select(list, {204, 205, 206});
  std::vector<std::string> reasons;
  // The handler is registered before the action is triggered, because the modal dialog runs inside
  // trigger() and that call returns only after the handler has closed it.
  dialogs.expect("Form_GiftAidCancel", [&reasons](QDialog& d) {
    auto& cancel = static_cast<TForm_GiftAidCancel&>(d);
    for (int i = 0; i < cancel.ComboBox1->count(); ++i) reasons.push_back(fromQ(cancel.ComboBox1->itemText(i)));
    // The three reasons are statuses 4, 5 and 7 in that order, which puts status 5 at index 1.
    EXPECT_EQ(cancel.ComboBox1->currentIndex(), 1) << "status 5 proposed";
    click(d, "Button_OK");
  });
  // Created right before the trigger so that the statements of filling the page are not counted.
  SqlTrace trace;
  action("ToolButton_Ready_CancelGiftAid")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  // The streamed boxes.last() is evaluated only when the check fails, that is when there is a box
  // to show.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_EQ(reasons.size(), 3u);
  // One update statement per selected item, so three for 204, 205 and 206. Item 207 was in the
  // list but not selected and keeps status 3.
  EXPECT_EQ(trace.count("update items set fkGiftAidStatusId=5"), 3);
  for (int id : {204, 205, 206}) EXPECT_EQ(status(id), 5) << id;
  EXPECT_EQ(status(207), 3);
  // Refilled without the selection kept.
  EXPECT_EQ(keys(list), (Ints{207}));
  EXPECT_EQ(list->selectedCount(), 0);
  // The log lines name the item numbers (2004 to 2006), not the ids used for the selection.
  EXPECT_EQ(activityLines(), GetParam() ? (std::vector<std::string>{"Cancelled Gift Aid for item number 2004",
                                                                    "Cancelled Gift Aid for item number 2005",
                                                                    "Cancelled Gift Aid for item number 2006"})
                                        : std::vector<std::string>{});
  // The cancelled items must now show up on their own page, next to 208, which was planted with
  // status 4. The keys are sorted because the order on that page is not what is tested.
  choose(tracker.TabSheet_CancelledItems);
  Ints cancelled = keys(tracker.RzListView_Cancelled_Items);
  std::sort(cancelled.begin(), cancelled.end());
  EXPECT_EQ(cancelled, (Ints{204, 205, 206, 208}));
}

// Bool() supplies false and true as the parameter, which the test copies into LogActivity.
INSTANTIATE_TEST_SUITE_P(LogActivity, CancelReady, ::testing::Bool());

// A refusal at the second update writes none of them, shows the database's error and still
// refills the list; no activity line is sent for items that kept their status.
TEST_F(TrackerActionsWithServer, ARefusedUpdateCancelsNone) {
  // Logging is on, so the empty log checked at the end means that no line was sent, not that
  // logging was off.
  remoteOptions.LogActivity = true;
  // The update of 204 has already succeeded when 205 is refused. If the updates were not in one
  // transaction, 204 would be left with status 5 and the status check below would fail.
  db.refuseStatementsWhen("items", "UPDATE", "NEW.\"ItemId\" = 205");
  choose(tracker.TabSheet_Ready);
  RecordListView* list = tracker.RzListView_Ready_Items;
  select(list, {204, 205, 206});
  dialogs.expect("Form_GiftAidCancel", [](QDialog& d) { click(d, "Button_OK"); });
  SqlTrace trace;
  action("ToolButton_Ready_CancelGiftAid")->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_NE(boxes.last().text.find("refused by the test"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  for (int id : {204, 205, 206}) EXPECT_EQ(status(id), 3) << id;
  // The page was filled before the trace began, so the single call counted here is the refill
  // after the error.
  EXPECT_EQ(trace.count("sp_giftAId_selectReadyItems"), 1) << "refilled";
  EXPECT_EQ(keys(list), (Ints{204, 205, 206, 207}));
  EXPECT_EQ(list->selectedCount(), 0);
  EXPECT_EQ(activityLines(), std::vector<std::string>{});
}

// Opens the cancel dialog from four stages, reads the reason it proposes and dismisses it. The
// statuses proposed are 4 for unsold items, 7 for items without a letter, and 5 for both waiting
// and ready ones.
TEST_F(TrackerActions, EachListProposesItsStatusAndDismissingWritesNothing) {
  const struct {
    QWidget* page;
    int stage;
    const char* button;
    int key;
    int proposed;
  } cases[] = {{tracker.TabSheet_Unsold, TForm_GiftAid::kUnsold, "ToolButton_Unsold_CancelGiftAid", 201, 4},
               {tracker.TabSheet_NoLetter, TForm_GiftAid::kNoLetter, "ToolButton_NoLetter_CancelGiftAid", 202, 7},
               {tracker.TabSheet_Waiting, TForm_GiftAid::kWaiting, "ToolButton_Waiting_CancelGiftAid", 203, 5},
               {tracker.TabSheet_Ready, TForm_GiftAid::kReady, "ToolButton_Ready_CancelGiftAid", 205, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    choose(c.page);
    select(tracker.getStageListView(c.stage), {c.key});
    // Starts at -1 so that a handler that did not run can't pass for a correct proposal.
    int proposed = -1;
    dialogs.expect("Form_GiftAidCancel", [&proposed](QDialog& d) {
      auto& cancel = static_cast<TForm_GiftAidCancel&>(d);
      const QString text = cancel.ComboBox1->currentText();
      // The combo box shows descriptions, so the id is looked up again in GiftAidStatus. A text
      // that matches no row gives -1 and fails the comparison below.
      proposed = number("select GiftAidStatusId from GiftAidStatus where GiftAidStatusDescription='" + fromQ(text) + "'");
      click(d, "Button2");
    });
    const int before = status(c.key);
    action(c.button)->trigger();
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(proposed, c.proposed);
    EXPECT_EQ(status(c.key), before);
  }
  // Items on the Cancelled page are already cancelled, so that stage has no status to propose and
  // its page has no cancel button.
  EXPECT_EQ(TForm_GiftAid::defaultCancelStatus(TForm_GiftAid::kCancelled), -1);
  EXPECT_EQ(tracker.findChild<QAction*>("ToolButton_Cancelled_CancelGiftAid"), nullptr);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// Without the proposed row among the reasons no reason is chosen and "Cancel Items" waits for one.
TEST_F(TrackerActions, WithoutTheProposedReasonCancelItemsWaitsForAChoice) {
  // Of the reasons 4, 5 and 7 this leaves 4 and 7, while the Ready list still proposes 5. The
  // dialog must not fall back to the first reason, as that would record one the operator did not
  // choose.
  exec("delete from GiftAidStatus where GiftAidStatusId=5");
  choose(tracker.TabSheet_Ready);
  select(tracker.RzListView_Ready_Items, {204});
  dialogs.expect("Form_GiftAidCancel", [](QDialog& d) {
    auto& cancel = static_cast<TForm_GiftAidCancel&>(d);
    EXPECT_EQ(cancel.ComboBox1->count(), 2);
    EXPECT_EQ(cancel.ComboBox1->currentIndex(), -1);
    EXPECT_FALSE(cancel.Button_OK->isEnabled());
    // Calls the handler directly because a click on a disabled button would not reach it. The
    // handler itself has to refuse while no reason is chosen.
    cancel.Button_OKClick();  // as Enter would: nothing happens
    EXPECT_FALSE(cancel.wasConfirmed());
    cancel.ComboBox1->setCurrentIndex(1);
    EXPECT_TRUE(cancel.Button_OK->isEnabled());
    click(d, "Button_OK");
  });
  action("ToolButton_Ready_CancelGiftAid")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(status(204), 7) << "the second reason left: 7";
}

// Both the cancellation and the bulk change want items in the list and one of them chosen.
TEST_F(TrackerActions, AnEmptyListOrNoSelectionIsRefused) {
  // The bulk change asks for its right before it looks at the list. Without these rights the boxes
  // checked below would not be reached.
  currentOperator.setRight(OperatorRight::AllowBulkEditItemProperties, true);
  currentOperator.setRight(OperatorRight::AllowEditItemNames, true);
  // Deleted before the page is chosen, so that the Waiting list is filled without its one item.
  exec("delete from items where ItemId=203");
  choose(tracker.TabSheet_Waiting);
  // Unsold stays the visible page while the Waiting actions are triggered too, so the buttons must
  // use their own list and not that of the visible page.
  choose(tracker.TabSheet_Unsold);
  ASSERT_EQ(tracker.RzListView_Unsold_Items->rowCount(), 1);
  tracker.RzListView_Unsold_Items->clearSelection();
  const struct {
    const char* button;
    const char* caption;
  } cases[] = {{"ToolButton_Waiting_CancelGiftAid", "No Items in List"},
               {"ToolButton_Waiting_ChangeItemsProperties", "No Items in List"},
               {"ToolButton_Unsold_CancelGiftAid", "Nothing Selected"},
               {"ToolButton_Unsold_ChangeItemsProperties", "Nothing Selected"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // Cleared for each case so that the count of one below refers to the current button.
    boxes.clear();
    action(c.button)->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, c.caption);
    EXPECT_EQ(boxes.last().text, std::string(c.caption) == "No Items in List"
                                     ? "There are no items in the list"
                                     : "No items in the list have been selected, highlight one or more items and try "
                                       "again.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  }
  // A refusal comes before any dialog opens, so neither the cancel dialog nor the bulk change was
  // shown.
  EXPECT_TRUE(dialogs.shown().empty());
}

// ---- editing ----------------------------------------------------------------------------------

TEST_F(TrackerActions, EditItemOpensTheRowsItemAndRefillsKeepingTheSelection) {
  // Covers three ways into the item editor: a save, which refills the list and keeps the
  // selection, a cancel, which leaves the list alone, and a call without a current row, which does
  // nothing.
  choose(tracker.TabSheet_Ready);
  RecordListView* list = tracker.RzListView_Ready_Items;
  select(list, {205});
  std::string title;
  dialogs.expect("TForm_EditItem", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    testsupport::typeText(d, "DBEdit_ItemName", "Renamed in the tracker");
    click(d, "Button_Save");
  });
  action("ToolButton_Ready_EditItem")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(title, "Editing Item 2005");
  // The row is looked up by key again, since a refill may move it. Column 3 holds the item name.
  EXPECT_EQ(fromQ(list->text(list->rowOfKey(205), 3)), "Renamed in the tracker");
  EXPECT_EQ(list->selectedKeys(), Ints{205}) << "the selection kept";

  // Enter in the list is a double click; an editor left unsaved refills nothing.
  list->setFocus();
  dialogs.expect("TForm_EditItem", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    click(d, "Button_Cancel");
  });
  // Begins after the refill caused by the first save, so a count of zero means that the cancelled
  // editor caused none.
  SqlTrace trace;
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(title, "Editing Item 2005");
  EXPECT_EQ(trace.count("sp_giftAId_selectReadyItems"), 0);

  // No current row: nothing opens, nothing is said.
  list->clearSelection();
  action("ToolButton_Ready_EditItem")->trigger();
  action("ToolButton_Ready_EditContact")->trigger();
  QTest::keyClick(list, Qt::Key_Return);
  // Two is the number of editors opened above, so none of the three attempts without a current row
  // added one.
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// Item 202 is supplied from address 10, which belongs to contact 10. The editor must receive that
// contact's id, not its number 101.
TEST_F(TrackerActions, EditDonorContactOpensTheContactEditorOnTheRowsDonor) {
  choose(tracker.TabSheet_NoLetter);
  RecordListView* list = tracker.RzListView_NoLetter_Items;
  ASSERT_TRUE(action("ToolButton_NoLetter_EditContact")->isEnabled());
  select(list, {202});
  int opened = -1;
  dialogs.expect("TForm_ContactEdit", [&opened](QDialog& d) {
    opened = static_cast<TForm_ContactEdit&>(d).getContactId();
    testsupport::typeText(d, "DBEdit_Email", "hollis@example.org");
    click(d, "Button_Save");
  });
  action("ToolButton_NoLetter_EditContact")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(opened, 10);
  // The new address appears in the item's e-mail column, so saving a contact refills the item list
  // as well.
  EXPECT_EQ(fromQ(list->text(list->rowOfKey(202), 11)), "hollis@example.org") << "refilled";
  EXPECT_EQ(list->selectedKeys(), Ints{202});
}

// ---- the bulk change ----------------------------------------------------------------------------

TEST_F(TrackerActions, BulkChangeAsksTheRightFirstThenListsTheSelectedItems) {
  // The first part leaves both the right and the selection missing. Were the selection checked
  // first, a "Nothing Selected" box would appear, but just the two access dialogs may.
  choose(tracker.TabSheet_Ready);
  RecordListView* list = tracker.RzListView_Ready_Items;
  list->clearSelection();
  currentOperator.setRight(OperatorRight::AllowBulkEditItemProperties, false);
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  action("ToolButton_Ready_ChangeItemsProperties")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << "only the access-denied message: " << boxes.last().text;

  currentOperator.setRight(OperatorRight::AllowBulkEditItemProperties, true);
  // Needed on top of the bulk right, because the change made here renames items.
  currentOperator.setRight(OperatorRight::AllowEditItemNames, true);
  // Selected in reverse, with 206 current, to show that the dialog lists the items in list order
  // and not in the order of selection.
  select(list, {206, 204});
  std::vector<std::string> listed;
  dialogs.expect("Form_ItemsStatusChange", [&listed](QDialog& d) {
    auto& change = static_cast<TForm_ItemsStatusChange&>(d);
    listed = testsupport::columnTexts(change.RzListView_ItemsList, 0);
    change.CheckBox_ChangeName->setChecked(true);
    change.Edit_ItemName->setText("Renamed together");
    change.Button_OKClick();
  });
  action("ToolButton_Ready_ChangeItemsProperties")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(listed, (std::vector<std::string>{"2004", "2006"})) << "in list order";
  for (int id : {204, 206}) EXPECT_EQ(fromQ(list->text(list->rowOfKey(id), 3)), "Renamed together") << id;
  // Item 205 sits between the two changed rows and was not selected, so it keeps its name.
  EXPECT_EQ(fromQ(list->text(list->rowOfKey(205), 3)), "Item 2005");
}

// ---- printing and exporting ---------------------------------------------------------------------

class ListOutput : public TrackerActions {
 protected:
  // Sends print jobs to a pretend printer that writes into a temporary folder. Asking for a
  // printer is turned off so that no unexpected dialog blocks a test, and openCSV is off so that
  // an exported file is not opened afterwards.
  void SetUp() override {
    TrackerActions::SetUp();
    printerchoice::setTestPrinters({"Office Laser"}, fromQ(dir.path()));
    localOptions.regularPrinterName = "Office Laser";
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = true;
    localOptions.openCSV = false;
    currentOperator.setRight(OperatorRight::AllowExportData, true);
  }
  // The test printers are set outside the fixture and point at its temporary folder, which is
  // deleted with it, so they must be withdrawn here.
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    TrackerActions::TearDown();
  }
  QTemporaryDir dir;
};

// Columns get a whole percentage of the page width: 100 / 16 is rounded down to 6 and 100 / 11
// down to 9. Dividing a column's width by its percentage gives the size of one hundredth, which
// must agree between the two lists.
TEST_F(ListOutput, PrintListGivesEveryColumnAnEqualWholeShare) {
  choose(tracker.TabSheet_Ready);
  double unit16 = 0, unit11 = 0;
  {
    // The block limits the device's life, so the first recording has ended before the second
    // device is created.
    testsupport::RecordingPrintDevice canvas(5000, 3500);
    action("ToolButton_Ready_PrintList")->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    EXPECT_EQ(canvas.documentTitle(), "Ready for Claiming");
    EXPECT_TRUE(canvas.landscape());
    // The headings are the first filled rectangles, one per column. The size is asserted first
    // because the loop indexes the first 16.
    const auto headings = canvas.ops(testsupport::RecordingPrintDevice::Op::Fill);
    ASSERT_GE(headings.size(), 16u);
    for (size_t c = 0; c < 16; ++c) {
      EXPECT_EQ(headings[c].rect.right - headings[c].rect.left, headings[0].rect.right - headings[0].rect.left) << c;
      EXPECT_NE(canvas.findText(fromQ(tracker.RzListView_Ready_Items->columnCaption(static_cast<int>(c)))), nullptr) << c;
    }
    unit16 = (headings[0].rect.right - headings[0].rect.left) / 6.0;
    // These are item ids. The item numbers 2004 and 2007 don't contain them, so a match can't come
    // from the number column.
    for (const char* ident : {"204", "207"}) EXPECT_NE(canvas.findText(ident), nullptr) << "the ident column";
  }
  choose(tracker.TabSheet_ActiveDonors);
  {
    testsupport::RecordingPrintDevice canvas(5000, 3500);
    action("ToolButton_ActiveDonors_PrintList")->trigger();
    EXPECT_EQ(canvas.documentTitle(), "Active Donors");
    const auto headings = canvas.ops(testsupport::RecordingPrintDevice::Op::Fill);
    ASSERT_GE(headings.size(), 11u);
    unit11 = (headings[0].rect.right - headings[0].rect.left) / 9.0;
  }
  // The same printable hundredth: 6 % each for 16 columns, 9 % for 11.
  EXPECT_NEAR(unit16, unit11, 0.5);
  // Rules out two widths that agree merely because both are close to zero.
  EXPECT_GT(unit16, 30);
}

// No recording device is in place here, so the job goes to the test printer and produces a real
// PDF. Reading it back needs the pdftotext tool on the path, and the test fails without it.
TEST_F(ListOutput, PrintedOnTheNamedPrinterAndAnEmptyListRefused) {
  choose(tracker.TabSheet_Waiting);
  action("ToolButton_Waiting_PrintList")->trigger();
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  QProcess p;
  p.start("pdftotext", {"-raw", dir.filePath("Office Laser-1.pdf"), "-"});
  ASSERT_TRUE(p.waitForFinished(60000));
  const std::string text = p.readAllStandardOutput().toStdString();
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Letter Sent < 21 Days Ago"), std::string::npos) << text;
  EXPECT_NE(text.find("2003"), std::string::npos) << text;

  exec("delete from items where ItemId=203");
  // The list was filled before the deletion, so it must be refreshed to become empty.
  action("ToolButton_Waiting_RefreshList")->trigger();
  action("ToolButton_Waiting_PrintList")->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Nothing to Print");
  EXPECT_EQ(boxes.last().text, "There is no data to print");
  // Jobs are numbered, so a second one would have produced this file. Its absence shows that
  // nothing was printed, whatever the box says.
  EXPECT_FALSE(QFile::exists(dir.filePath("Office Laser-2.pdf")));
}

TEST_F(ListOutput, ExportListWritesDashesForEmptyCells) {
  // Marks the second donor alone, before the page is filled, so that one export holds both an
  // empty and a filled cell in the same column.
  exec("update contacts set GiftAidDeclarationScanned=1 where ContactId=20");
  choose(tracker.TabSheet_Ready);
  const QString path = dir.filePath("ready.csv");
  // Qt's own file dialog keeps its name field in a child called fileNameEdit, which is filled in
  // directly here.
  dialogs.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
    d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
  action("ToolButton_Ready_ExportList")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
  // One heading line plus the four Ready items.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith("\"Number\",\"Type Code\"")) << fromQ(lines[0]);
  // The Declaration Scanned column (the 13th): "-" for the first donor, "Yes" for the second.
  auto scanned = [](const QString& line) { return fromQ(line.split("\",\"")[12]); };
  EXPECT_EQ(scanned(lines[1]), "-");
  EXPECT_EQ(scanned(lines[4]), "Yes");
}

// Checks the two refusals apart: first an empty list with the right held, then a filled list
// without the right.
TEST_F(ListOutput, ExportRefusesAnEmptyListAndAMissingRight) {
  exec("delete from items where ItemId=203");
  choose(tracker.TabSheet_Waiting);
  action("ToolButton_Waiting_ExportList")->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");

  choose(tracker.TabSheet_Ready);
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  action("ToolButton_Ready_ExportList")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  // The two dialogs are the denial and its message.
  EXPECT_EQ(dialogs.shown().size(), 2u) << "no save dialog";
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// The donors' page shows two rows although contact 10 has two addresses, so selecting all of them
// gives 2 and not 3.
TEST_F(TrackerActions, SelectAllMarksEveryRow) {
  choose(tracker.TabSheet_Ready);
  action("ToolButton_Ready_SelectAll")->trigger();
  EXPECT_EQ(tracker.RzListView_Ready_Items->selectedCount(), 4);
  choose(tracker.TabSheet_ActiveDonors);
  action("ToolButton_ActiveDonors_SelectAll")->trigger();
  EXPECT_EQ(tracker.RzListView_ActiveDonors->selectedCount(), 2);
  EXPECT_EQ(tracker.findChild<QAction*>("ToolButton_Unsold_SelectAll"), nullptr);
}

// ---- the donors -------------------------------------------------------------------------------

TEST_F(TrackerActions, DonorActionsNeedARowAndTakeItsIds) {
  choose(tracker.TabSheet_ActiveDonors);
  RecordListView* list = tracker.RzListView_ActiveDonors;
  ASSERT_EQ(keys(list).size(), 2u);
  QStringList entries;
  // Separators are written as "-", so the one comparison checks the grouping of the pop-up as well
  // as its texts and their order.
  for (QAction* a : tracker.PopupMenu1->actions()) entries << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(fromQ(entries.join('|')),
            "View Donor Claim Details|View Donor Contact|View Donor Attachments|-|Mark Declaration Scanned|Clear "
            "Declaration Scanned|-|Cancel");

  // Without a current row, the five pop-up entries and the toolbar action must each answer with
  // one box, six in all, and open no dialog.
  list->clearSelection();
  for (QAction* a : {tracker.ViewDonorClaimDetails1, tracker.ViewDonorContact1, tracker.ViewDonorAttachments1,
                     tracker.MarkDeclarationScanned1, tracker.ClearDeclarationScanned1,
                     action("ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDate")})
    a->trigger();
  ASSERT_EQ(boxes.count(), 6u);
  for (const MessageBoxRequest& box : boxes.boxes()) {
    EXPECT_EQ(box.caption, "No Contact Selected");
    EXPECT_EQ(box.text, "No contact is selected");
  }
  boxes.clear();

  // The claim details of the row's address, the contact and documents of its contact.
  select(list, {20});
  std::string heading;
  dialogs.expect("Form_DonorClaimDetails", [&heading](QDialog& d) {
    heading = fromQ(static_cast<TForm_DonorClaimDetails&>(d).Label_Top->text());
    click(d, "Button_Close");
  });
  list->setFocus();
  // Return acts as a double click, which on this list opens the claim details and not an editor.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(heading, "Donations from Donor/Contact 202: Ms Donor");
  int opened = -1;
  dialogs.expect("TForm_ContactEdit", [&opened](QDialog& d) {
    opened = static_cast<TForm_ContactEdit&>(d).getContactId();
    d.reject();
  });
  tracker.ViewDonorContact1->trigger();
  EXPECT_EQ(opened, 20);
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  currentOperator.setRight(OperatorRight::AllowFileAttachments, true);
  // One document for each donor, so the expected list also shows that the manager is limited to
  // the current row's contact.
  exec("insert into attachments (AttachmentDescription, ContactId) values ('Declaration of 202', 20)");
  exec("insert into attachments (AttachmentDescription, ContactId) values ('Other donor', 10)");
  std::vector<std::string> documents;
  dialogs.expect("Form_AttachmentsManager", [&documents](QDialog& d) {
    documents = testsupport::columnTexts(static_cast<TForm_AttachmentsManager&>(d).RzListView_Docs, 0);
    d.close();
  });
  tracker.ViewDonorAttachments1->trigger();
  EXPECT_EQ(documents, std::vector<std::string>{"Declaration of 202"});
  EXPECT_EQ(dialogs.pending(), 0u);
}

// The marks change the current row's contact only; the earlier items take every selected one.
TEST_F(TrackerActions, MarksTakeTheCurrentDonorEarlierItemsEverySelectedOne) {
  choose(tracker.TabSheet_ActiveDonors);
  RecordListView* list = tracker.RzListView_ActiveDonors;
  auto scanned = [](int contactId) {
    return number("select GiftAidDeclarationScanned from contacts where ContactId=" + std::to_string(contactId));
  };
  // Both rows are selected and 20 is current, so a mark applied to the whole selection would show
  // up on contact 10.
  select(list, {20, 10});
  tracker.MarkDeclarationScanned1->trigger();
  EXPECT_EQ(scanned(20), 1);
  EXPECT_EQ(scanned(10), 0);
  EXPECT_EQ(fromQ(list->text(list->rowOfKey(20), 8)), "Yes") << "refilled";
  EXPECT_EQ(list->selectedCount(), 2) << "keeping the selection";
  // Contact 10 is marked directly in the database, so that clearing it by mistake would be
  // noticed.
  exec("update contacts set GiftAidDeclarationScanned=1 where ContactId=10");
  select(list, {20, 10});  // the refill makes the first selected row current
  tracker.ClearDeclarationScanned1->trigger();
  EXPECT_EQ(scanned(20), 0);
  EXPECT_EQ(scanned(10), 1);

  // Both donors declared today: their items of the last days before it are marked.
  exec("update contacts set GiftAidDeclarationDate=" + daysAgo(0) + " where ContactId in (10, 20)");
  // One item of each donor is set to status 1 and dated 3 days ago, inside the 10 days entered in
  // the dialog. Both must change to status 2, which shows that the action covers both selected
  // donors.
  exec("update items set fkGiftAidStatusId=1, DateAdded=" + daysAgo(3) + " where ItemId in (204, 206)");
  select(list, {20, 10});
  dialogs.expect("Form_GiftAidPreviousItems", [](QDialog& d) {
    static_cast<TForm_GiftAidPreviousItems&>(d).JvSpinEdit_PreviousDays->setValue(10);
    click(d, "Button_OK");
  });
  action("ToolButton_ActiveDonors_GiftAidDonorItemsBeforeDeclarationDate")->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(status(204), 2);
  EXPECT_EQ(status(206), 2);
  EXPECT_EQ(list->selectedCount(), 0) << "refilled without the selection";
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

// ---- the Welcome page -----------------------------------------------------------------------------

TEST_F(TrackerActionsWithServer, TheDeclarationFormOpensAsADocumentUnderEitherName) {
  const std::string docx = "GiftAid/Declaration Form.docx", doc = "GiftAid/Declaration Form.doc";
  // Catches the links to files that the program would pass to the desktop, so no word processor is
  // started.
  testsupport::LinkRecorder desktop({"file"});
  // Turns the last recorded link back into a local path. Decoding matters because the space in the
  // file name is encoded in the link.
  auto opened = [&desktop]() {
    return desktop.links.empty() ? std::string() : fromQ(QUrl::fromEncoded(QByteArray::fromStdString(desktop.links.back())).toLocalFile());
  };
  ASSERT_TRUE(tracker.BitBtn_GiftAid_OpenDeclarationForm->isEnabled());

  // Neither in the storage.
  click(tracker, "BitBtn_GiftAid_OpenDeclarationForm");
  ASSERT_EQ(boxes.count(), 1u);
  // The message names the .doc file because that is the second and last name tried, after .docx.
  EXPECT_EQ(boxes.last().caption, "Declaration Form Document Not Found");
  EXPECT_EQ(boxes.last().text, "Could not find document file: \"" + getLocalCacheFolder() + doc +
                                   "\".\n\nNote that both .docx and .doc extensions are supported.");
  EXPECT_TRUE(desktop.links.empty());

  // Only the older name: the first attempt fails quietly.
  store(doc, "older form");
  click(tracker, "BitBtn_GiftAid_OpenDeclarationForm");
  // Still the one box from the first click, so the failed try for .docx added none.
  EXPECT_EQ(boxes.count(), 1u);
  ASSERT_EQ(desktop.links.size(), 1u);
  EXPECT_EQ(opened(), getLocalCacheFolder() + doc);

  // The newer name is preferred.
  store(docx, "newer form");
  // Both names are in the storage now. The program must fetch the .docx and not reuse the .doc
  // that the previous click left in the cache.
  click(tracker, "BitBtn_GiftAid_OpenDeclarationForm");
  ASSERT_EQ(desktop.links.size(), 2u);
  EXPECT_EQ(opened(), getLocalCacheFolder() + docx);
  QFile cached(toQ(getLocalCacheFolder() + docx));
  ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
  EXPECT_EQ(cached.readAll().toStdString(), "newer form");
  EXPECT_EQ(boxes.count(), 1u);
}

// With the server out of reach each fetch fails (it throws): both names are tried and the box
// is the one of a form found under neither.
TEST_F(TrackerActionsWithServer, TheDeclarationFormWithTheServerOutOfReachIsNotFound) {
  testsupport::LinkRecorder desktop({"file"});
  // The form is in the storage, so the failure below can come only from the stopped server.
  store("GiftAid/Declaration Form.docx", "newer form");
  server.stop();
  click(tracker, "BitBtn_GiftAid_OpenDeclarationForm");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Declaration Form Document Not Found");
  EXPECT_EQ(boxes.last().text, "Could not find document file: \"" + getLocalCacheFolder() +
                                   "GiftAid/Declaration Form.doc\".\n\nNote that both .docx and .doc extensions are supported.");
  EXPECT_TRUE(desktop.links.empty());
}

// Tries the same button without and then with the right. Without it, the denial must come instead
// of the options dialog.
TEST_F(TrackerActions, TheOptionsNeedTheGiftAidRight) {
  currentOperator.setRight(OperatorRight::AllowGiftAid, false);
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  click(tracker, "BitBtn_GiftAidOptions");
  EXPECT_EQ(dialogs.pending(), 0u);
  currentOperator.setRight(OperatorRight::AllowGiftAid, true);
  std::string title;
  dialogs.expect("Form_GiftAidOptions", [&title](QDialog& d) {
    title = fromQ(d.windowTitle());
    click(d, "Button_Cancel");
  });
  click(tracker, "BitBtn_GiftAidOptions");
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(title, "Gift Aid Options");
}

}  // namespace
