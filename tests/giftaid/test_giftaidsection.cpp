// The Data section's "Gift Aid Tracker" button in a real main window, logged in against a real
// quenlow-server on the demo database.
#include <gtest/gtest.h>

#include <QFile>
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
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"

namespace {

void removeStore() {
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 5.ini"));
  QFile::remove(QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/Quenlow 4.ini"));
}

class GiftAidSectionWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    removeStore();
    localOptions = localOptions_t{};
    DataModule_DataSnap = &dataSnap;
    db.module().closeDatabase();  // the log-in opens it
    server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
    server.setPostcodeDatabase(false, "", "", "");
    server.start();
    databaseConnection_t profile;
    profile.friendlyName = "Riverside";
    profile.serverName = server.host();
    profile.serverPort = server.port();
    profile.locationId = 2;
    localOptions.databaseConnections = {profile};
    saveLocalOptions();
    localOptions = localOptions_t{};
    form = std::make_unique<TForm_Main>();
    form->show();
    QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
    ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  }
  void TearDown() override {
    if (form) form->close();
    form.reset();
    disconnectFromDatabases();
    removeStore();
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
  std::unique_ptr<TForm_Main> form;
};

TEST_F(GiftAidSectionWindow, TheDataButtonOpensTheTrackerOnItsWelcomePage) {
  ASSERT_TRUE(form->BitBtn_Data_GiftaidTracker->isEnabled());
  testsupport::ModalDriver dialogs;
  dialogs.expect("Form_GiftAid", [this](QDialog& d) {
    auto& tracker = static_cast<TForm_GiftAid&>(d);
    EXPECT_EQ(d.parentWidget(), form.get());
    EXPECT_EQ(tracker.RzPageControl_GiftAid->currentWidget(), tracker.TabSheet_Welcome);
    for (int stage = 0; stage < TForm_GiftAid::kStageCount; ++stage)
      EXPECT_EQ(tracker.getStageListView(stage)->topLevelItemCount(), 0);
    EXPECT_EQ(tracker.RzListView_ActiveDonors->topLevelItemCount(), 0);
    // The demo's stages: a visit loads each.
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Ready);
    EXPECT_EQ(tracker.RzListView_Ready_Items->topLevelItemCount(), 2);
    tracker.RzPageControl_GiftAid->setCurrentWidget(tracker.TabSheet_Waiting);
    EXPECT_EQ(tracker.RzListView_Waiting_Items->topLevelItemCount(), 1);
    testsupport::click(d, "BitBtn1");
  });
  form->BitBtn_Data_GiftaidTracker->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
