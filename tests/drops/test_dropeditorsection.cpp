// The drop editor in a real main window against a real quenlow-server: a scanned drop code on the
// Scan Barcode page opens the editor on that drop.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "drops/dropeditor.h"
#include "drops/dropeditorsection.h"
#include "platform/qtext.h"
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

class DropEditorSectionWindow : public ::testing::Test {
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
  const SectionRegistration registration = registerDropEditorSection();
  TForm_Output output;
  std::unique_ptr<TForm_Main> form;
};

TEST_F(DropEditorSectionWindow, ADropCodeOnTheScanPageOpensTheEditor) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  {
    testsupport::ModalDriver dialogs;
    dialogs.expect("TForm_EditDrop", [this](QDialog& d) {
      auto& editor = static_cast<TForm_EditDrop&>(d);
      EXPECT_EQ(fromQ(d.windowTitle()), "Editing Drop Ident 104");
      EXPECT_EQ(d.parentWidget(), form.get()) << "owned by the main window";
      EXPECT_EQ(editor.items.size(), 2u);
      EXPECT_EQ(fromQ(editor.Label_Van->text()), "White van");
      boxes.answerNext(MsgYes);
      testsupport::click(d, "Button_Cancel");
    });
    QTest::keyClicks(form->JvPageControl_Main, "DR-104\r");
    form->Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  boxes.clear();

  QTest::keyClicks(form->JvPageControl_Main, "DR-999\r");
  form->Timer_ScanTabBarcodeEndTimer();
  EXPECT_EQ(fromQ(form->Label_ScanBarcodeStatus->text()), "Drop not found");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
