// The job picker and moving drops on the demo database: the picker's van check (the White van
// is off three days from the day the database is made, the Hire van off by default and on four
// days from it), its window place; the diary moving its selected drops in one transaction, with
// the items' dates, the history, the activity lines, the reselection and the sold-label reprint
// through the private CUPS scheduler; the drop editor changing its job.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/recordeditor.h"
#include "drops/dropeditor.h"
#include "drops/dropselect.h"
#include "drops/dropslistfixture.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"
#include "support/linkrecorder.h"
#include "support/modaldriver.h"
#include "ui/recordlist.h"
#include "values/datetimetext.h"

namespace {

using dropsTest::count;
using dropsTest::DropsListTest;
using dropsTest::Event;
using dropsTest::exec;
using dropsTest::number;
using testsupport::click;
using testsupport::ModalDriver;
using Events = std::vector<Event>;

// These ids double as indexes into the name tables in choose(), so a van or slot keeps the same
// number in the database rows and in those tables; kWhiteVan is 2 and picks "White van".
constexpr int kBlueVan = 1, kWhiteVan = 2, kHireVan = 3;
constexpr int kAllDay = 1, kMorning = 2, kAfternoon = 3;

// Shared ground for the picker, diary and editor tests. Days are counted from today, and jobs are
// compared as short strings built the same way from a database row (job) and from the expected
// values (jobAt).
class JobPickerTest : public DropsListTest {
 protected:
  void SetUp() override {
    DropsListTest::SetUp();
    // Starts each test with a default window place, because closing a picker writes its place into
    // these options and the place test checks what was written.
    localOptions.jobSelectForm = windowPosition_t{};
    remoteOptions.LogActivity = true;
    // Read after the base set-up, so that history() leaves out whatever was recorded while the
    // fixture was being built.
    historyMark = lastHistoryId();
  }
  // The time of day is dropped, so results compare equal to dates read from the picker.
  static DateTime at(int days) { return DateTime::now().date().addDays(days); }
  // Sets the picker's list on that day, van and slot, as the operator would.
  static void choose(TForm_DropSelect& picker, int days, int vanId, int slotId) {
    // Fills the same controls the operator uses, date first, then van and slot. An id below 1
    // clears its box by setting index -1, which is how a test chooses "no slot".
    TFrame_DropsList& list = *picker.Frame_DropsList1;
    list.MonthCalendar_DisplayDate->setSelectedDate(day(days));
    // The blank first entry shifts the names so that ids starting at 1 index them directly. The
    // box position is looked up by name, so the order in which the box lists its vans does not
    // matter.
    static const char* const vans[] = {"", "Blue van", "White van", "Hire van"};
    static const char* const slotNames[] = {"", "All day", "Morning", "Afternoon"};
    list.ComboBox_Vans->setCurrentIndex(vanId < 1 ? -1 : list.ComboBox_Vans->findText(vans[vanId]));
    list.ComboBox_DropSlots->setCurrentIndex(slotId < 1 ? -1 : list.ComboBox_DropSlots->findText(slotNames[slotId]));
  }
  static std::vector<int> listed(const TForm_DropSelect& picker) {
    std::vector<int> ids;
    for (int r = 0; r < picker.Frame_DropsList1->RzListView_Drops->rowCount(); ++r)
      ids.push_back(picker.Frame_DropsList1->getDropIdAt(r));
    return ids;
  }
  // Keeps just the activity lines about drops, so that exact comparisons are not upset by other
  // things logged in the same test.
  std::vector<std::string> dropLines() {
    std::vector<std::string> out;
    for (const std::string& line : activityLines())
      if (line.find("drop ident") != std::string::npos) out.push_back(line);
    return out;
  }
  // Reads the stored row, not what a form shows. The result is date, van id and slot id parted by
  // spaces, so a drop on the Blue van in the afternoon ends in " 1 3".
  static std::string job(int dropId) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, "select DropDate, fkVanId, fkDropSlotId from drops where DropId=?",
                                                {db::Value(dropId)}));
    return dateToSqlText(ds.field(0).asDateTime()) + " " + ds.field(1).asString() + " " + ds.field(2).asString();
  }
  static std::string jobAt(int days, int vanId, int slotId) {
    return dateToSqlText(at(days)) + " " + std::to_string(vanId) + " " + std::to_string(slotId);
  }
  // The column name is joined into the statement because a bound parameter can stand for a value
  // but not for a name; the item id is bound.
  static std::string itemDay(int itemId, const std::string& column) {
    DataSet ds;
    EXPECT_TRUE(
        DataModule_SQLServer->selectRow(ds, "select " + column + " from items where ItemId=?", {db::Value(itemId)}));
    return dateToSqlText(ds.field(0).asDateTime());
  }
  void selectAllRows() {
    for (int r = 0; r < frame->RzListView_Drops->rowCount(); ++r) frame->RzListView_Drops->setRowSelected(r, true);
  }
  // Translates selected row numbers into drop ids, so that a test can tell which drops are
  // selected whatever rows they now stand on.
  std::vector<int> selectedDrops() const {
    std::vector<int> ids;
    for (int r : frame->RzListView_Drops->selectedRows()) ids.push_back(frame->getDropIdAt(r));
    return ids;
  }
  Events history(int dropId) const { return historySince(dropId, historyMark); }
  // Must match the logged text to the letter: moveLine(104, 5, "Blue van", "Morning") gives "Moved
  // drop ident 104 to", the short date five days on, then " - Blue van - Morning".
  std::string moveLine(int dropId, int days, const std::string& van, const std::string& slot) const {
    return "Moved drop ident " + std::to_string(dropId) + " to " + shortDate(day(days)) + " - " + van + " - " + slot;
  }

  int historyMark = 0;
};

// ---- the picker ----

struct VanCheckCase {
  const char* name;
  bool right;      // AllowUseUnavailableVans
  int days;        // the day chosen
  int vanId;       // the van chosen
  int slotId;      // the slot chosen
  int referenceDays;  // the reference day; 999 for the empty date
  // Together with referenceDays this is the job already held. A van that is off is still accepted
  // when both the day and the van equal it; -1 stands for no van.
  int referenceVan;
  bool accepted;
};

// Runs one picker per table row. The last four rows pin down the exemption for the loaded job:
// with the White van off on day 3, reference 3 and White van passes for any slot tried, while a
// different reference van (Blue) or reference day (2) is refused.
TEST_F(JobPickerTest, TheVanCheckRefusesAnUnavailableVanUnlessItMayBeUsed) {
  const VanCheckCase cases[] = {
      {"with the right any van", true, 3, kWhiteVan, kAllDay, 999, -1, true},
      {"every van available that day", false, 4, kWhiteVan, kMorning, 999, -1, true},
      {"the chosen van available", false, 0, kBlueVan, kMorning, 999, -1, true},
      {"a van off by default", false, 0, kHireVan, kMorning, 999, -1, false},
      {"a van off that day", false, 3, kWhiteVan, kMorning, 999, -1, false},
      {"the loaded day and van", false, 3, kWhiteVan, kAllDay, 3, kWhiteVan, true},
      {"the loaded day and van, another slot", false, 3, kWhiteVan, kAfternoon, 3, kWhiteVan, true},
      {"the loaded day, another van", false, 3, kWhiteVan, kAllDay, 3, kBlueVan, false},
      {"the loaded van, another day", false, 3, kWhiteVan, kAllDay, 2, kWhiteVan, false},
  };
  for (const VanCheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row begins without the previous row's operator. The rights handed to loginAs are the
    // ones withheld, so the other branch signs in an operator who lacks AllowUseUnavailableVans.
    currentOperator.reset();
    if (c.right)
      ASSERT_TRUE(currentOperator.login("1234"));
    else
      loginAs(5, {OperatorRight::AllowUseUnavailableVans});
    boxes->clear();
    TForm_DropSelect picker;
    // The first three arguments are the job shown on opening, always the Blue van all day here;
    // the last two are the reference job that the van check compares with.
    picker.initialise(at(c.days), kBlueVan, kAllDay, c.referenceDays == 999 ? DateTime::emptyDate() : at(c.referenceDays),
                      c.referenceVan);
    choose(picker, c.days, c.vanId, c.slotId);
    ModalDriver driver;
    // Queued before showModal, which does not return until the dialog closes. After a refusal the
    // dialog is still open, so the handler has to cancel it or the test would hang.
    driver.expect("TForm_DropSelect", [&](QDialog& d) {
      click(d, "Button_OK");
      EXPECT_EQ(d.isVisible(), !c.accepted) << "a refusal keeps the picker open";
      if (d.isVisible()) click(d, "Button_Cancel");
    });
    showModal(picker);
    EXPECT_EQ(picker.wasConfirmed(), c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(boxes->empty());
      EXPECT_EQ(picker.getDropDate().date(), at(c.days));
      EXPECT_EQ(picker.getVanId(), c.vanId);
      EXPECT_EQ(picker.getDropSlotId(), c.slotId);
    } else {
      ASSERT_EQ(boxes->count(), 1u);
      EXPECT_EQ(boxes->last().caption, "Van Not Available");
      EXPECT_EQ(boxes->last().text,
                "The selected van is not available for the selected date, pick another van/date combination.");
      EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
      // A picker that was refused and then cancelled answers -1, although a van was still chosen
      // in its list.
      EXPECT_EQ(picker.getVanId(), -1);
    }
  }
}

TEST_F(JobPickerTest, ThePickerShowsItsJobAndKeepsItsPlace) {
  TForm_DropSelect picker;
  picker.initialise(at(2), kWhiteVan, kAllDay, DateTime::emptyDate(), -1);
  EXPECT_EQ(fromQ(picker.windowTitle()), "Select Job");
  EXPECT_TRUE(picker.Frame_DropsList1->ToolBar_Drops->isHidden());
  EXPECT_TRUE(picker.Frame_DropsList1->getIsPickerMode());
  EXPECT_EQ(picker.Frame_DropsList1->getDisplayedDate(), at(2));
  EXPECT_EQ(picker.getVanName(), "White van");
  EXPECT_EQ(picker.getDropSlotName(), "All day");
  // Demo drop 104 is the one job on the White van two days from today, so the list is narrowed by
  // day, van and slot as given to initialise.
  EXPECT_EQ(listed(picker), std::vector<int>{104});

  // Nothing stored (state -1, whatever the rest holds): the picker keeps its own place; closing
  // stores it.
  localOptions.jobSelectForm = windowPosition_t{40, 30, 1120, 740, -1};
  // Taken before the dialog is shown, to prove that showing it does not apply the stored 1120 by
  // 740.
  const QSize ownSize = picker.size();
  {
    ModalDriver driver;
    driver.expect("TForm_DropSelect", [ownSize](QDialog& d) {
      EXPECT_EQ(d.size(), ownSize);
      // A size that differs from both the picker's own and the stored one, so the values checked
      // after closing can only come from this resize.
      d.resize(1100, 720);
      click(d, "Button_Cancel");
    });
    showModal(picker);
  }
  EXPECT_FALSE(picker.wasConfirmed());
  EXPECT_EQ(localOptions.jobSelectForm.windowState, 0);
  EXPECT_EQ(localOptions.jobSelectForm.width, 1100);
  EXPECT_EQ(localOptions.jobSelectForm.height, 720);

  // The same numbers as before except the last: state 0 marks the place as stored, and now 1120 by
  // 740 is applied.
  localOptions.jobSelectForm = windowPosition_t{40, 30, 1120, 740, 0};
  TForm_DropSelect again;
  again.initialise(at(0), kBlueVan, kMorning, DateTime::emptyDate(), -1);
  ModalDriver driver;
  driver.expect("TForm_DropSelect", [](QDialog& d) {
    EXPECT_EQ(d.size(), QSize(1120, 740));
    click(d, "Button_Cancel");
  });
  showModal(again);
}

TEST_F(JobPickerTest, ViewMapOpensTheSelectedDropsPostCode) {
  // The marker in the address is replaced by the post code in percent-encoded form, so the space
  // in "KB7 2AA" comes out as %20.
  remoteOptions.MapURL = "https://maps.example/?q=<POST_CODE>";
  addDrop(addAddress("KB7 2AA"), 44, kBlueVan, kMorning);
  TForm_DropSelect picker;
  picker.initialise(at(44), kBlueVan, kMorning, DateTime::emptyDate(), -1);
  ASSERT_EQ(listed(picker).size(), 1u);
  picker.Frame_DropsList1->RzListView_Drops->setRowSelected(0, true);
  // Has to exist before the click, so that the link is recorded by the test.
  testsupport::LinkRecorder links;
  click(picker, "BitBtn_ViewMap");
  EXPECT_EQ(links.links, std::vector<std::string>{"https://maps.example/?q=KB7%202AA"});
  EXPECT_FALSE(picker.wasConfirmed());
}

// ---- moving from the diary ----

class MoveDropsTest : public JobPickerTest {
 protected:
  // Two drops on the day at one address: the first on the Blue van in the morning collecting
  // item 2, the second on the White van in the afternoon delivering item 4 (delivered on the
  // demo drop 104 too, two days from today).
  void plant(int days, const std::string& postCode) {
    const int address = addAddress(postCode);
    a = addDrop(address, days, kBlueVan, kMorning);
    b = addDrop(address, days, kWhiteVan, kAfternoon);
    // Item 2 is a collection (false) and item 4 a delivery (true). The item rows are then given
    // matching dates by hand, so a later change in them shows that the move wrote it.
    link(a, 2, false);
    link(b, 4, true);
    exec("update items set DateCollected='" + dateToSqlText(at(days)) + "' where ItemId=2");
    // Item 4 is linked to two drops, and deliveryDropId says which one its delivery date follows.
    // Pointing it at b makes the date move with b and not with demo drop 104.
    exec("update items set deliveryDropId=" + std::to_string(b) + ", deliveryDropDate='" + dateToSqlText(at(days)) +
         "' where ItemId=4");
    // Loads the list after the rows exist. The order a, b matters: the picker opens on the first
    // selected drop's job, and expectPicker counts on that being the Blue van in the morning.
    setUpOn(days);
    ASSERT_EQ(listedDrops(), (std::vector<int>{a, b}));
    selectAllRows();
  }
  // Expects the picker on the first selected drop's job and chooses the job given there.
  void expectPicker(ModalDriver& driver, int fromDays, int days, int vanId, int slotId,
                    std::function<void()> meanwhile = {}) {
    // Captures by copy, because the handler runs after this method has returned and its arguments
    // are gone. The meanwhile step runs between the choice and OK, so its database change lands
    // while the picker is still open.
    driver.expect("TForm_DropSelect", [=](QDialog& d) {
      auto& picker = static_cast<TForm_DropSelect&>(d);
      EXPECT_EQ(picker.Frame_DropsList1->getDisplayedDate(), at(fromDays));
      EXPECT_EQ(picker.Frame_DropsList1->getSelectedVanId(), kBlueVan);
      EXPECT_EQ(picker.Frame_DropsList1->getSelectedSlotId(), kMorning);
      choose(picker, days, vanId, slotId);
      if (meanwhile) meanwhile();
      click(d, "Button_OK");
    });
  }
  int a = 0, b = 0;
};

TEST_F(MoveDropsTest, EveryDropMovesWithItsItemsDatesAndHistory) {
  plant(50, "KB7 1AA");
  {
    ModalDriver driver;
    expectPicker(driver, 50, 52, kBlueVan, kAfternoon);
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  // Both drops take the whole chosen job, whatever they had before, so two drops from different
  // vans and slots end up on the same one.
  EXPECT_EQ(job(a), jobAt(52, kBlueVan, kAfternoon));
  EXPECT_EQ(job(b), jobAt(52, kBlueVan, kAfternoon));
  EXPECT_EQ(itemDay(2, "DateCollected"), dateToSqlText(at(52)));
  EXPECT_EQ(number("select deliveryDropId from items where ItemId=4"), b);
  EXPECT_EQ(itemDay(4, "deliveryDropDate"), dateToSqlText(at(52)));
  const std::string date = "Changed drop date to " + shortDate(day(52));
  // History names just the parts that changed. Drop a was already on the Blue van, so it gets date
  // and slot; drop b was already in the afternoon, so it gets date and van.
  EXPECT_EQ(history(a), (Events{{"Changed drop date", date}, {"Changed drop slot", "Changed drop slot to Afternoon"}}));
  EXPECT_EQ(history(b), (Events{{"Changed drop date", date}, {"Changed drop van", "Changed drop van to Blue van"}}));
  EXPECT_EQ(dropLines(), (std::vector<std::string>{moveLine(a, 52, "Blue van", "Afternoon"),
                                                   moveLine(b, 52, "Blue van", "Afternoon")}));
  // The list still shows the day the drops left: nothing is selected.
  EXPECT_TRUE(listedDrops().empty());
  EXPECT_EQ(frame->RzListView_Drops->selectedCount(), 0);
}

TEST_F(MoveDropsTest, MovedDropsTheListStillShowsAreSelectedAgain) {
  plant(53, "KB7 1AB");
  // Leaves drop a alone selected, so that b shows that an unselected drop on the same day is not
  // touched.
  frame->RzListView_Drops->setRowSelected(1, false);
  {
    ModalDriver driver;
    // The day stays at 53, so the moved drop is still in the displayed list and can be selected
    // again; only its van changes, which gives a single history entry.
    expectPicker(driver, 53, 53, kWhiteVan, kMorning);
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  EXPECT_EQ(job(a), jobAt(53, kWhiteVan, kMorning));
  EXPECT_EQ(job(b), jobAt(53, kWhiteVan, kAfternoon));
  EXPECT_EQ(history(a), (Events{{"Changed drop van", "Changed drop van to White van"}}));
  EXPECT_EQ(history(b), Events{});
  EXPECT_EQ(selectedDrops(), std::vector<int>{a});
  EXPECT_EQ(itemDay(2, "DateCollected"), dateToSqlText(at(53)));
}

TEST_F(MoveDropsTest, ARefusedStatementMovesNone) {
  plant(54, "KB7 1AC");
  // Refuses the update of b, the second drop to be moved. The first drop's changes must be undone
  // with it: job, item date and history stay as planted and no activity line is written.
  db->refuseStatementsWhen("drops", "UPDATE", "OLD.\"DropId\" = " + std::to_string(b));
  {
    ModalDriver driver;
    expectPicker(driver, 54, 56, kBlueVan, kAfternoon);
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Move Drops");
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  EXPECT_EQ(job(a), jobAt(54, kBlueVan, kMorning));
  EXPECT_EQ(job(b), jobAt(54, kWhiteVan, kAfternoon));
  EXPECT_EQ(itemDay(2, "DateCollected"), dateToSqlText(at(54)));
  EXPECT_EQ(history(a), Events{});
  EXPECT_TRUE(dropLines().empty());
}

TEST_F(MoveDropsTest, CancelNoVanAndADeletedDropMoveNothingOfThem) {
  plant(57, "KB7 1AD");
  // Cancelled: nothing changes, nothing is logged.
  {
    ModalDriver driver;
    driver.expect("TForm_DropSelect", [](QDialog& d) { click(d, "Button_Cancel"); });
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  // No slot chosen: nothing moves.
  {
    ModalDriver driver;
    // Confirmed with OK but with the slot box cleared by -1. The diary treats this like a cancel
    // and shows no message.
    expectPicker(driver, 57, 58, kBlueVan, -1);
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(job(a), jobAt(57, kBlueVan, kMorning));
  EXPECT_EQ(job(b), jobAt(57, kWhiteVan, kAfternoon));
  EXPECT_TRUE(dropLines().empty());
  EXPECT_EQ(history(a), Events{});

  // The second drop deleted while the picker is open: the first moves, the second gets no line.
  selectAllRows();
  {
    ModalDriver driver;
    expectPicker(driver, 57, 58, kBlueVan, kMorning,
                 [this] {
                   // The links go first, so that none is left pointing at a drop that no longer
                   // exists.
                   exec("delete from ItemDropLinks where fkDropId=" + std::to_string(b));
                   exec("delete from drops where DropId=" + std::to_string(b));
                 });
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  // A drop that has vanished does not undo the move of the others, unlike a refused statement,
  // which moves none.
  EXPECT_EQ(job(a), jobAt(58, kBlueVan, kMorning));
  EXPECT_EQ(count("drops", "DropId=" + std::to_string(b)), 0);
  EXPECT_EQ(dropLines(), std::vector<std::string>{moveLine(a, 58, "Blue van", "Morning")});
}

// Sold labels of invoiced deliveries, printed as EPL2 jobs through a private scheduler.
class MoveDropsReprintTest : public MoveDropsTest {
 protected:
  void SetUp() override {
    MoveDropsTest::SetUp();
    // The raw queue hands jobs on to the listener unchanged, so the tests can search the label
    // data for item numbers.
    cups.addRawQueue("Labels", printer.port());
    exec("update ItemLocations set localSoldLabels=1");
    localBarcodePrinters = localBarcodePrinters_t();
    // Both printer names lead to the same queue, so a label arrives at the listener whichever of
    // the two is used.
    localBarcodePrinters.soldLabelPrinterName = "Labels";
    localBarcodePrinters.remoteSoldLabelPrinterName = "Labels";
    localOptions.promptToPrintSoldLabelInDropEditor = true;
    localOptions.EPOS.printSoldLabelsByDefault = true;
  }
  void move(int fromDays, int days) {
    // Selects afresh on each call, since a move to another day leaves nothing selected. Every move
    // goes to the Blue van in the morning, which keeps the opening job that expectPicker checks
    // true for the next call.
    selectAllRows();
    ModalDriver driver;
    expectPicker(driver, fromDays, days, kBlueVan, kMorning);
    frame->ToolButton_MoveSelectedDrops->trigger();
  }
  // Declared before the scheduler, and members are destroyed in reverse order, so the listener is
  // still there while the scheduler shuts down.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
};

TEST_F(MoveDropsReprintTest, InvoicedDeliveriesOnAnotherDayAreOfferedAndPrinted) {
  plant(60, "KB7 1AE");
  // A second delivery on drop b, so that the offer later has two items to name and two labels to
  // print.
  link(b, 8, true);
  // Not invoiced: nothing is offered.
  move(60, 61);
  EXPECT_TRUE(boxes->empty());

  // Invoices the two deliveries but not item 2, the collection on drop a, which is why the message
  // names two items.
  exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 4, 80)");
  exec("insert into InvoiceLines (fkInvoiceId, fkItemId, cLineTotal) values (2, 8, 5)");
  // The list still shows day 60, which the drops have left, so it is set up again on their new day
  // before they can be selected.
  setUpOn(61);
  // The same day: nothing is offered.
  move(61, 61);
  EXPECT_TRUE(boxes->empty());

  // The answer is queued first, because the question comes up inside the move.
  boxes->answerNext(MsgYes);
  move(61, 62);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Print Sold Labels");
  EXPECT_EQ(boxes->last().icon, MsgIcon::None);
  EXPECT_EQ(boxes->last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(boxes->last().text,
            "The following item(s) sold label information has changed:\n\n1002: Washing machine\n1006: Box of "
            "crockery\n\n\nWould you like to reprint sold labels for these items?");
  // Printing passes through the scheduler, so the jobs are waited for. The count is asserted
  // before indexing, since a missing job would make jobs[1] read past the end.
  const auto jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_NE(jobs[0].find("1002"), std::string::npos);
  EXPECT_NE(jobs[1].find("1006"), std::string::npos);

  // No prints nothing.
  setUpOn(62);
  boxes->clear();
  boxes->answerNext(MsgNo);
  move(62, 63);
  EXPECT_EQ(boxes->count(), 1u);
  // The total is still the two labels from the earlier Yes.
  EXPECT_EQ(printer.received().size(), 2u);
}

// ---- changing the job in the drop editor ----

class ChangeJobTest : public JobPickerTest {
 protected:
  void TearDown() override {
    // The editor is destroyed while the fixture it works on is still standing, before the base
    // class takes that down.
    editor.reset();
    JobPickerTest::TearDown();
  }
  TForm_EditDrop& open(int dropId, int addressId = -1) {
    // The editor is held in a member so the returned reference stays valid until the next open or
    // the end of the test. A second call builds the new editor before the old one is destroyed.
    editor = std::make_unique<TForm_EditDrop>();
    editor->loadDrop(dropId, addressId, false);
    return *editor;
  }
  // Reads the editor's own copy of the row, which can differ from the database until saveDrop;
  // job() reads the stored one.
  std::string row(const char* field) const { return editor->dropRecord()->asString(field); }
  std::vector<bool> marks() const {
    std::vector<bool> out;
    for (const dropEditorItemEntry_t& e : editor->items) out.push_back(e.soldLabelChanged);
    return out;
  }
  std::unique_ptr<TForm_EditDrop> editor;
};

TEST_F(ChangeJobTest, TheChoiceGoesOnTheRowTheLineIsLoggedAndTheSaveStoresIt) {
  open(104);  // two days from today, White van, all day; delivers items 4 and 8
  editor->addItem(2, false, true, true);  // a collection, marked
  // The loaded deliveries come first and the added collection last, so the third mark is the
  // collection's.
  ASSERT_EQ(marks(), (std::vector<bool>{false, false, true}));
  ASSERT_TRUE(editor->ToolButton_ChangeJob->isEnabled());

  // Cancelled: nothing changes or is logged.
  {
    ModalDriver driver;
    driver.expect("TForm_DropSelect", [](QDialog& d) {
      auto& picker = static_cast<TForm_DropSelect&>(d);
      EXPECT_EQ(picker.Frame_DropsList1->getDisplayedDate(), at(2));
      EXPECT_EQ(picker.getVanName(), "White van");
      EXPECT_EQ(picker.getDropSlotName(), "All day");
      click(d, "Button_Cancel");
    });
    click(*editor, "ToolButton_ChangeJob");
  }
  EXPECT_EQ(row("fkVanId"), "2");
  EXPECT_TRUE(dropLines().empty());

  {
    ModalDriver driver;
    driver.expect("TForm_DropSelect", [](QDialog& d) {
      choose(static_cast<TForm_DropSelect&>(d), 5, kBlueVan, kMorning);
      click(d, "Button_OK");
    });
    click(*editor, "ToolButton_ChangeJob");
  }
  // The value's text may carry a time after the date, so just its first ten characters, the date,
  // are compared.
  EXPECT_EQ(editor->dropRecord()->value("DropDate").toText().substr(0, 10), dateToSqlText(at(5)));
  EXPECT_EQ(row("fkVanId"), "1");
  EXPECT_EQ(row("fkDropSlotId"), "2");
  EXPECT_EQ(dropLines(), std::vector<std::string>{moveLine(104, 5, "Blue van", "Morning")});
  // The marks are worked out anew and not merely added to: the collection began marked and loses
  // its mark, while both deliveries gain one.
  EXPECT_EQ(marks(), (std::vector<bool>{true, true, false})) << "deliveries marked, the collection not";
  EXPECT_EQ(fromQ(editor->Label_Van->text()), "Blue van");
  EXPECT_EQ(fromQ(editor->Label_SaveStatus->text()), "Blue van is available on " + longDay(day(5)) + ".");
  EXPECT_EQ(job(104), jobAt(2, kWhiteVan, kAllDay)) << "stored only by the save";

  ASSERT_TRUE(editor->saveDrop());
  EXPECT_EQ(job(104), jobAt(5, kBlueVan, kMorning));
  const Events events = history(104);
  // The save may record further events, such as for the added item, so at least three are required
  // and the first three are compared: date, van, slot. The activity line was written earlier, on
  // the choice itself.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], (Event{"Changed drop date", "Changed drop date to " + shortDate(day(5))}));
  EXPECT_EQ(events[1], (Event{"Changed drop van", "Changed drop van to Blue van"}));
  EXPECT_EQ(events[2], (Event{"Changed drop slot", "Changed drop slot to Morning"}));
}

TEST_F(ChangeJobTest, ANewDropLogsMinusOneAndTheLoadedVanPassesOnItsDayOff) {
  // A new drop for address 6. It has no id until it is saved, so its activity line carries -1.
  open(-1, 6);
  {
    ModalDriver driver;
    driver.expect("TForm_DropSelect", [](QDialog& d) {
      choose(static_cast<TForm_DropSelect&>(d), 4, kHireVan, kAfternoon);
      click(d, "Button_OK");
    });
    click(*editor, "ToolButton_ChangeJob");
  }
  EXPECT_EQ(dropLines(), std::vector<std::string>{moveLine(-1, 4, "Hire van", "Afternoon")});

  // An existing drop on the White van's day off: without the right, keeping the loaded day and
  // van and changing only the slot is accepted.
  const int dropId = addDrop(addAddress("KB7 1AF"), 3, kWhiteVan, kAllDay);
  // The right is withdrawn before the drop is opened, so acceptance can only come from the loaded
  // day and van, as in the table row "the loaded day and van, another slot".
  loginAs(5, {OperatorRight::AllowUseUnavailableVans});
  open(dropId);
  ModalDriver driver;
  driver.expect("TForm_DropSelect", [](QDialog& d) {
    choose(static_cast<TForm_DropSelect&>(d), 3, kWhiteVan, kAfternoon);
    click(d, "Button_OK");
  });
  click(*editor, "ToolButton_ChangeJob");
  EXPECT_TRUE(boxes->empty());
  EXPECT_EQ(row("fkDropSlotId"), "3");
  EXPECT_TRUE(editor->Button_Save->isEnabled());
}

}  // namespace
