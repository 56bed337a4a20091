// The Data section's "Gift Aid Tracker" button in a real main window, logged in against a real
// quenlow-server on the demo database.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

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

class GiftAidSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
};

TEST_F(GiftAidSectionWindow, TheDataButtonOpensTheTrackerOnItsWelcomePage) {
  ASSERT_TRUE(form->BitBtn_Data_GiftaidTracker->isEnabled());
  testsupport::ModalDriver dialogs;
  dialogs.expect("Form_GiftAid", [this](QDialog& d) {
    auto& tracker = static_cast<TForm_GiftAid&>(d);
    EXPECT_EQ(d.parentWidget(), form.get());
    EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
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

}  // namespace
