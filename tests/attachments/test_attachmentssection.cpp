// The local cache and the scanner support through the real main window: its first showing makes
// the cache tree, clears the root and loads the scanner library; every log-out clears the root
// again, keeping the document files; closing the window unloads the scanner.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "attachments/attachmentssection.h"
#include "attachments/localcache.h"
#include "attachments/twainclass.h"
#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/localoptions.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "values/utilities.h"
#include "shell/mainwindow.h"
#include "ui/eposwidgets.h"
#include "ui/output.h"
#include "attachmentsfixture.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/workstation.h"

namespace {

class CacheWithTheMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::removeStoredOptions();
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
    localOptions = localOptions_t{};
    DataModule_DataSnap = &dataSnap;
    testsupport::serveAsWorkstation(db, server);
  }
  void TearDown() override {
    disconnectFromDatabases();
    testsupport::removeStoredOptions();
    QDir(toQ(getLocalCacheFolder())).removeRecursively();
  }
  std::string text() const { return fromQ(output.RichEdit1->document()->toPlainText()); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  const SectionRegistration registration = registerAttachmentsSection();
  TForm_Output output;
  TForm_Main form;
};

TEST_F(CacheWithTheMainWindow, FirstShowingAndEveryLogOut) {
  // SANE reads a configuration folder of its own, without backends, instead of the system's.
  QTemporaryDir sane;
  QFile(sane.filePath("dll.conf")).open(QIODevice::WriteOnly);
  qputenv("SANE_CONFIG_DIR", sane.path().toUtf8());
  ASSERT_EQ(twainScanner, nullptr);
  const QString root = toQ(getLocalCacheFolder());
  attachmentsTest::writeBytes(root + "banner.bmp", "left from last time");
  form.show();
  for (const char* folder : {"", "Attachments", "Attachments/Items", "Attachments/Contacts", "Attachments/DropSheets"})
    EXPECT_TRUE(QFileInfo(root + QLatin1String(folder)).isDir()) << folder;
  EXPECT_TRUE(QFileInfo(toQ(getSpecialFolderPath(CSIDL_LOCAL_APPDATA)) + "Quenlow").isDir());
  EXPECT_FALSE(QFileInfo::exists(root + "banner.bmp"));
  EXPECT_NE(text().find("Clearing local cache...\nCleared 1 file(s) from local cache..."), std::string::npos) << text();
  ASSERT_NE(twainScanner, nullptr) << "the scanner is loaded at the first showing";
  EXPECT_TRUE(twainScanner->isLoaded()) << twainScanner->getLastError();

  QTest::keyClicks(form.EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  attachmentsTest::writeBytes(root + "banner.bmp", "fetched for an invoice");
  attachmentsTest::writeBytes(root + "Attachments/Items/Item_2_X.jpg", "a photograph");
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Logout);
  ASSERT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Login);
  EXPECT_FALSE(QFileInfo::exists(root + "banner.bmp"));
  EXPECT_EQ(attachmentsTest::readBytes(root + "Attachments/Items/Item_2_X.jpg"), "a photograph");

  // Closing the window logs out, and clears the root once more.
  attachmentsTest::writeBytes(root + "banner.bmp", "again");
  form.close();
  EXPECT_FALSE(QFileInfo::exists(root + "banner.bmp"));
  EXPECT_EQ(twainScanner, nullptr) << "closing the window unloads the scanner";
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
