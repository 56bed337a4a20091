// The van availability dialog and the Job Details panel on the offscreen platform, worked by
// their control names against real databases made by the creation code.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QLabel>
#include <QListWidget>

#include <map>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "drops/jobinfo.h"
#include "drops/vanavailability.h"
#include "operators/operator.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/topbar.h"

namespace {

using testsupport::control;

void exec(const std::string& sql) { DataModule_SQLServer->RunExecQuery(sql); }

// The id comes from the connection's last insert, so it has to be read before anything else is
// inserted. Columns left out of the insert, such as MaxItems, keep the table's defaults.
int addVan(const std::string& name, bool byDefault, bool disabled = false) {
  mainDatabase().RunExecQuery("insert into vans (VanName, AvailableByDefault, disabled) values (?, ?, ?)",
                              {db::Value(name), db::Value(byDefault), db::Value(disabled)});
  return static_cast<int>(mainDatabase().lastInsertId());
}

// The day's rows: van id -> override.
std::map<int, bool> dayRows(const std::string& day) {
  std::map<int, bool> rows;
  DataSet ds;
  EXPECT_TRUE(mainDatabase().RunSelectQuery(
      ds, "select fkVanId, VanAvailableOverride from AvailableVans where DayDate=CONVERT(datetime, '" + day + "')"));
  for (; !ds.eof(); ds.next()) rows[ds.field(0).asInteger()] = ds.field(1).asBoolean();
  return rows;
}

// Each test starts with three vans: "Van 1" from the database creation, in use and available by
// default, a hire van that is off by default, and a disabled van that has a row for 12 June.
// Members are built in the order declared and destroyed in reverse, so the dialog comes after the
// database and goes before it.
class VanAvailabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    currentOperator.reset();
    // The operator is global state, so it is reset before the right is granted. The test of a
    // missing right takes it away again before calling setup.
    currentOperator.setRight(OperatorRight::AllowEditAvailableVans, true);
    hire = addVan("Hire van", false);
    old = addVan("Old van", true, true);
    // This row belongs to a van the dialog does not list. It shows whether a save has run, because
    // the first completed save of the day removes it.
    exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('2025-06-12'," +
         std::to_string(old) + ",0)");
  }
  // The check lines by caption, ticked or not.
  std::map<std::string, bool> ticks() {
    std::map<std::string, bool> out;
    QListWidget* list = dialog.JvCheckListBox1;
    for (int i = 0; i < list->count(); ++i)
      out[fromQ(list->item(i)->text())] = list->item(i)->checkState() == Qt::Checked;
    return out;
  }
  // Changing the check state sets off the dialog's save before this returns, so the tests can read
  // the table straight afterwards. A caption that is not in the list changes nothing and reports
  // nothing.
  void tick(const std::string& caption, bool on) {
    QListWidget* list = control<QListWidget>(dialog, "JvCheckListBox1");
    for (int i = 0; i < list->count(); ++i)
      if (fromQ(list->item(i)->text()) == caption) list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  TForm_VanAvailability dialog;
  int hire = 0, old = 0;
};

TEST_F(VanAvailabilityTest, EachClickKeepsRowsOnlyForVansThatDifferFromTheirDefault) {
  dialog.setup(DateTime(2025, 6, 12));
  EXPECT_EQ(dialog.Frame_TopBar1->getCaption(), "Van Availability for Thursday 12 June 2025");
  EXPECT_EQ(ticks(), (std::map<std::string, bool>{{"Hire van", false}, {"Van 1", true}}));
  EXPECT_TRUE(control<QListWidget>(dialog, "JvCheckListBox1")->isEnabled());
  // The dialog has not been shown yet, so isVisible() would be false for every child. isHidden()
  // tells whether the label itself was hidden.
  EXPECT_TRUE(control<QLabel>(dialog, "Label_Permissions")->isHidden());

  tick("Hire van", true);  // the disabled van's row of the day goes with the first click
  EXPECT_EQ(dayRows("2025-06-12"), (std::map<int, bool>{{hire, true}}));
  // Van 1 is available by default, so unticking it needs a row with override 0. The hire van's row
  // from the click before must survive this save.
  tick("Van 1", false);
  EXPECT_EQ(dayRows("2025-06-12"), (std::map<int, bool>{{1, false}, {hire, true}}));
  tick("Hire van", false);  // back to its default: its row goes
  EXPECT_EQ(dayRows("2025-06-12"), (std::map<int, bool>{{1, false}}));
  EXPECT_EQ(ticks(), (std::map<std::string, bool>{{"Hire van", false}, {"Van 1", false}}));
  EXPECT_TRUE(dayRows("2025-06-13").empty());
  EXPECT_TRUE(boxes.empty());

  testsupport::ModalDriver modal;
  // The handler is registered first because showModal does not return until the dialog is closed.
  modal.expect("TForm_VanAvailability", [](QDialog& d) { testsupport::click(d, "Button_Done"); });
  EXPECT_EQ(showModal(dialog), QDialog::Accepted);
}

TEST_F(VanAvailabilityTest, AClickedCalendarDayShowsThatDaysTicks) {
  exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('2025-06-20'," +
       std::to_string(hire) + ",1)");
  dialog.setup(DateTime(2025, 6, 12));
  // Selecting the date in code makes the calendar signal a changed selection, as a click on that
  // day does. The disabled van's row for 12 June is still counted below, and a save of that day
  // would have removed it.
  control<QCalendarWidget>(dialog, "MonthCalendar1")->setSelectedDate(QDate(2025, 6, 20));
  EXPECT_EQ(dialog.Frame_TopBar1->getCaption(), "Van Availability for Friday 20 June 2025");
  EXPECT_EQ(ticks(), (std::map<std::string, bool>{{"Hire van", true}, {"Van 1", true}}));
  // Showing a day writes nothing.
  EXPECT_EQ(dayRows("2025-06-12").size(), 1u);
  EXPECT_EQ(dayRows("2025-06-20"), (std::map<int, bool>{{hire, true}}));
}

TEST_F(VanAvailabilityTest, WithoutTheRightTheTicksShowAndCannotChange) {
  currentOperator.setRight(OperatorRight::AllowEditAvailableVans, false);
  exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('2025-06-12',1,0)");
  dialog.setup(DateTime(2025, 6, 12));
  EXPECT_FALSE(control<QListWidget>(dialog, "JvCheckListBox1")->isEnabled());
  QLabel* label = control<QLabel>(dialog, "Label_Permissions");
  EXPECT_FALSE(label->isHidden());
  EXPECT_EQ(fromQ(label->text()), "You cannot edit these options due to permissions.");
  // Van 1 is unticked because of its stored override, so the day's real state is shown even when
  // it cannot be edited.
  EXPECT_EQ(ticks(), (std::map<std::string, bool>{{"Hire van", false}, {"Van 1", false}}));
  EXPECT_TRUE(boxes.empty());  // asked without the override log-in
}

TEST_F(VanAvailabilityTest, ARefusedInsertLeavesTheDaysRowsAsTheyWere) {
  exec("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('2025-06-12',1,0)");
  dialog.setup(DateTime(2025, 6, 12));
  // Inserts are refused only from here on, since the row for van 1 above has to get in first.
  db.refuseStatements("AvailableVans", "INSERT");
  tick("Hire van", true);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // A completed save would have dropped the disabled van's row and added one for the hire van.
  // Neither has happened, so a save that fails part way leaves no trace in the table.
  EXPECT_EQ(dayRows("2025-06-12"), (std::map<int, bool>{{1, false}, {old, false}}));
  // The dialog shows the day as stored again.
  EXPECT_EQ(ticks(), (std::map<std::string, bool>{{"Hire van", false}, {"Van 1", false}}));
}

TEST(CapacityBarColour, EdgesOfTheBands) {
  const QColor green(0, 255, 0), yellow(255, 255, 0), orange(255, 128, 0), red(255, 0, 0);
  struct Case {
    int amount, maximum;
    QColor colour;
  };
  // With a maximum of 300 the colour changes at 150, 225 and 300. Small maximums show that the
  // limits are not exact fractions: 3 of 7 is only 43% but is already orange, which fits
  // whole-number division, where 7 / 4 * 3 gives 3.
  const std::vector<Case> cases = {
      {149, 300, green}, {150, 300, yellow}, {224, 300, yellow}, {225, 300, orange},
      {299, 300, orange}, {300, 300, red},   {400, 300, red},
      {2, 7, green},     {3, 7, orange},     {6, 7, orange},    {7, 7, red},
  };
  for (const Case& c : cases)
    EXPECT_EQ(capacityBarColour(c.amount, c.maximum), c.colour) << c.amount << "/" << c.maximum;

  TCapacityBar bar;
  bar.setValues(400, 300);
  // Over capacity, the bar stays red and its filled part stops at 1.0, where 400 / 300 would give
  // 1.33.
  EXPECT_EQ(bar.colour(), red);
  EXPECT_EQ(bar.filled(), 1.0);
  bar.setValues(150, 300);
  EXPECT_EQ(bar.filled(), 0.5);
}

class JobInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    exec("update vans set MaxItems=40, MaxWeight=500, MaxDrops=4 where VanId=1");
    second = addVan("Second van", true);
    exec("update vans set MaxItems=60, MaxWeight=0, MaxDrops=2 where VanId=" + std::to_string(second));
    addVan("Old van", true, true);  // not counted
    // The large figure makes a mistake obvious: counting the disabled van would raise the items
    // capacity from 300 to 3300.
    exec("update vans set MaxItems=1000 where disabled=1");
    exec("insert into DropSlots (DropSlotName, disabled, SortOrder) values ('Morning', 0, 2)");
    exec("insert into DropSlots (DropSlotName, disabled, SortOrder) values ('Afternoon', 0, 3)");
    // With the "All day" slot from the database creation there are three slots in use. This
    // disabled one must not become a fourth.
    exec("insert into DropSlots (DropSlotName, disabled, SortOrder) values ('Evening', 1, 4)");
    remoteOptions.ShowDropRevenue = false;
  }
  std::string text(const char* name) { return fromQ(control<QLabel>(panel, name)->text()); }
  // Asks for the widget's own hidden flag, because the panel is never shown here and isVisible()
  // would be false throughout.
  bool hidden(const char* name) { return control<QWidget>(panel, name)->isHidden(); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  TFrame_JobInfo panel;
  const DateTime day{2025, 6, 12};
  int second = 0;
};

TEST_F(JobInfoTest, AllVansAllDaySetsTheDayAgainstThreeSlotsOfEveryVanInUse) {
  // A slot of -1 means the whole day and a van of -1 means all vans. The figures after the flag
  // are drops, collected and delivered items, their two weights and the revenue. Raw currency has
  // four decimals, so 129000 is 12.9 kg and 6000 is 0.6 kg.
  panel.update(day, -1, -1, true, 5, 100, 50, Currency::fromRaw(129000), Currency::fromRaw(6000), Currency(0));
  EXPECT_EQ(panel.getTitle(), "Thursday 12 June 2025 All Day");
  EXPECT_EQ(text("Label_Van"), "All Vans");
  EXPECT_TRUE(hidden("Label_VanNotAvailable"));
  // (40 + 60) items per slot, times three slots.
  EXPECT_EQ(panel.Bar_Items->maximum(), 300);
  EXPECT_EQ(panel.Bar_Items->amount(), 150);
  EXPECT_EQ(panel.Bar_Items->colour(), QColor(255, 255, 0));
  EXPECT_EQ(text("Label_ItemsBar"), "150/300 Items");
  // The second van's weight limit of 0 adds nothing, so the capacity is 500 * 3 = 1500.
  EXPECT_EQ(text("Label_WeightBar"), "13/1500KG");
  EXPECT_EQ(text("Label_DropsBar"), "5/18 Drops");
  EXPECT_EQ(panel.Bar_Drops->colour(), QColor(0, 255, 0));
  EXPECT_EQ(text("Label_Drops"), "Drops: 5");
  EXPECT_EQ(text("Label_ColItems"), "Col Items: 100 (12KG)");
  EXPECT_EQ(text("Label_DelItems"), "Del Items: 50 (0KG)");
  // Weights are added before the fraction is cut off: 12.9 + 0.6 = 13.5 shows as 13, although the
  // two parts above show as 12 and 0.
  EXPECT_EQ(text("Label_Items"), "Items: 150 (13KG)");
  EXPECT_FALSE(hidden("Panel_Info"));
  EXPECT_FALSE(hidden("Panel_Bars"));
  EXPECT_EQ(text("Label_Revenue"), "");
}

TEST_F(JobInfoTest, OneVanOneSlot) {
  remoteOptions.ShowDropRevenue = true;
  panel.update(day, 1, second, false, 2, 0, 70, Currency(), Currency(), Currency::fromRaw(12345650));
  // "All day" is the stored name of slot 1, while the title for slot -1 is spelt "All Day".
  EXPECT_EQ(panel.getTitle(), "Thursday 12 June 2025 All day");
  EXPECT_EQ(text("Label_Van"), "Second van");
  EXPECT_FALSE(hidden("Label_VanNotAvailable"));
  EXPECT_EQ(text("Label_VanNotAvailable"), "Van not available");
  // One van in one slot is measured against its own limit of 60, not multiplied by the number of
  // slots.
  EXPECT_EQ(text("Label_ItemsBar"), "70/60 Items");
  EXPECT_EQ(panel.Bar_Items->colour(), QColor(255, 0, 0));
  EXPECT_EQ(panel.Bar_Items->filled(), 1.0);
  // A capacity of 0 hides that bar and its caption.
  EXPECT_TRUE(hidden("Bar_Weight"));
  EXPECT_TRUE(hidden("Label_WeightBar"));
  EXPECT_FALSE(hidden("Bar_Drops"));
  EXPECT_EQ(text("Label_DropsBar"), "2/2 Drops");
  // 12345650 raw is 1234.565, and the half penny is rounded up.
  EXPECT_EQ(text("Label_Revenue"), "Total Revenue: £1,234.57");
}

TEST_F(JobInfoTest, AnUnknownSlotOrVanClearsThePanel) {
  // Covers an unknown slot with all vans, an unknown van for the whole day, and an unknown van
  // with a slot that exists.
  for (auto [slot, van] : {std::pair{99, -1}, std::pair{-1, 99}, std::pair{1, 99}}) {
    panel.update(day, 1, 1, true, 1, 1, 1, Currency(), Currency(), Currency(5));
    remoteOptions.ShowDropRevenue = true;
    // Fills the revenue label first, so that finding it empty after the failed lookup proves it
    // was cleared.
    panel.update(day, 1, 1, true, 1, 1, 1, Currency(), Currency(), Currency(5));
    ASSERT_FALSE(text("Label_Revenue").empty());
    panel.update(day, slot, van, true, 1, 1, 1, Currency(), Currency(), Currency(5));
    EXPECT_EQ(panel.getTitle(), "No Job Information Available") << slot << " " << van;
    EXPECT_TRUE(hidden("Panel_Info"));
    EXPECT_TRUE(hidden("Panel_Bars"));
    EXPECT_EQ(text("Label_Revenue"), "");
  }
}

}  // namespace
