// The Data section's "Gift Aid Tracker" button in a real main window, logged in against a real
// quenlow-server on the demo database.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/localoptions.h"
#include "giftaid/giftaidtracker.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"
#include "ui/recordlist.h"

namespace {

// Opens the tracker from the main window's button and walks through it as an operator would, with
// expected values from the demo database. Clicking the button blocks until the tracker closes, so
// the steps inside it are queued beforehand as a dialog handler, which ends by pressing the
// tracker's exit button. The checks after the click confirm that the handler ran and that no
// message box appeared.
class GiftAidSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
};

TEST_F(GiftAidSectionWindow, TheDataButtonOpensTheTrackerOnItsWelcomePage) {
  ASSERT_TRUE(form->BitBtn_Data_GiftaidTracker->isEnabled());
  testsupport::ModalDriver dialogs;
  // The handler captures the fixture so that it can compare the tracker's parent with the main
  // window.
  dialogs.expect("Form_GiftAid", [this](QDialog& d) {
    auto& tracker = static_cast<TForm_GiftAid&>(d);
    EXPECT_EQ(d.parentWidget(), form.get());
    EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
    // All stage lists are empty on opening; the two page visits below fill theirs on demand.
    for (int stage = 0; stage < TForm_GiftAid::kStageCount; ++stage)
      EXPECT_EQ(tracker.getStageListView(stage)->rowCount(), 0);
    EXPECT_EQ(tracker.RzListView_ActiveDonors->rowCount(), 0);
    // The demo's stages: a visit loads each.
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Ready);
    EXPECT_EQ(tracker.RzListView_Ready_Items->rowCount(), 2);
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Waiting);
    EXPECT_EQ(tracker.RzListView_Waiting_Items->rowCount(), 1);
    testsupport::click(d, "BitBtn1");
  });
  form->BitBtn_Data_GiftaidTracker->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

// The demo's claim 1: its summary and its donations schedule, as an operator opens them.
TEST_F(GiftAidSectionWindow, TheDemoClaimShowsItsSummaryAndSchedule) {
  testsupport::ModalDriver dialogs;
  // Declared outside the handler because the tracker's widgets are read while it is open, and the
  // collected text is compared after it has closed.
  std::vector<std::string> lines;
  dialogs.expect("Form_GiftAid", [&lines](QDialog& d) {
    auto& tracker = static_cast<TForm_GiftAid&>(d);
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Claims);
    QTreeWidget* claims = tracker.RzListView_Claims_ClaimList;
    ASSERT_EQ(claims->topLevelItemCount(), 2);
    // Claim 1 is the second entry in the list, so the index and the claim number happen to be
    // equal here; the text is checked to be sure of the claim.
    EXPECT_EQ(claims->topLevelItem(1)->text(0), "1");
    claims->setCurrentItem(claims->topLevelItem(1));
    // Setting the current item from code is not a mouse click, so the click handler is called by
    // hand to show the claim.
    tracker.RzListView_Claims_ClaimListClick();
    const QStringList summary = tracker.Memo_ClaimInformation->toPlainText().split('\n');
    ASSERT_EQ(summary.size(), 14);
    lines.push_back(summary[2].toStdString());
    lines.push_back(summary[8].toStdString());
    lines.push_back(summary[9].toStdString());
    // Changing to this page fills the schedule, so it has to come before the rows are read.
    tracker.RzPageControl_Claim->setCurrentWidget(tracker.TabSheet_ClaimSchedule);
    const RecordListView* schedule = tracker.RzListView_ClaimSchedule;
    for (int row = 0; row < schedule->rowCount(); ++row)
      lines.push_back((schedule->text(row, 0) + "|" + schedule->text(row, 3) + "|" + schedule->text(row, 4) + "|" +
                       schedule->text(row, 9))
                          .toStdString());
    lines.push_back(tracker.Label_ClaimScheduleSummary->text().toStdString());
    testsupport::click(d, "BitBtn1");
  });
  form->BitBtn_Data_GiftaidTracker->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  // The figures agree with each other: 43.00 + 30.00 + 12.00 + 40.00 = 125.00, and a quarter of
  // that is 31.25. Five items make four rows, and one surname has two rows because its house
  // numbers, 3 and 14, differ.
  EXPECT_EQ(lines, (std::vector<std::string>{"Items: 5", "  Total donations made from 6 April 2008 (B): £125.00",
                                             "  Tax on donations from 5 April 2008 (B1): £31.25",
                                             "2|Pennington|Orchard House|43.00", "3|Hollis|3|30.00", "4|Hollis|14|12.00",
                                             "5|Rao|63|40.00", "Donors: 4 | Donations: £125.00"}));
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
