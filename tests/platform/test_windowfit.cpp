// Windows and boxes on the screen: a dialog fitted to the screen's available area (scrolling
// where its least size is larger), a box over its owner, a file dialog in the user's folder.
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "platform/messagebox.h"
#include "platform/modal.h"

namespace {

TEST(WindowFit, APlaceIsMovedWithinTheAreaByAsLittleAsItTakes) {
  // Past the right and bottom edges the corner becomes 1024 - 400 = 624 and 740 - 300 = 440. For
  // the box of 1200 by 900 that sum would be negative, so the left and top edges take precedence
  // and give 0, 0.
  const QRect area(0, 0, 1024, 740);
  struct Case {
    QRect outer;
    QPoint expected;
  } cases[] = {
      {{100, 100, 400, 300}, {100, 100}},    // inside: unchanged
      {{900, 600, 400, 300}, {624, 440}},    // past the right and bottom edges
      {{-50, -20, 400, 300}, {0, 0}},        // past the left and top edges
      {{200, 10, 1200, 900}, {0, 0}},        // larger than the area: its corner on the area's
  };
  for (const Case& c : cases) EXPECT_EQ(placeWithinArea(c.outer, area), c.expected) << c.outer.x();
}

TEST(WindowFit, ABoxStandsCentredOverItsOwnerAndWithinTheScreen) {
  const QRect area(0, 0, 1024, 740);
  // Centred: x = 100 + (600 - 300) / 2 = 250 and y = 100 + (400 - 100) / 2 = 250. For the owner at
  // -200, -100 below, the same sum gives -200, -50, which is then moved to 0, 0.
  EXPECT_EQ(placeOverOwner(QSize(300, 100), QRect(100, 100, 600, 400), area), QRect(250, 250, 300, 100));
  // An owner at the screen's corner: the box moves in rather than off the screen.
  EXPECT_EQ(placeOverOwner(QSize(300, 100), QRect(-200, -100, 300, 200), area).topLeft(), QPoint(0, 0));
}

TEST(WindowFit, ABoxWithoutAShownOwnerStandsOverAWindowOnShow) {
  QWidget shown;
  shown.setObjectName("Shown");
  shown.show();
  QWidget hidden;
  EXPECT_EQ(messageBoxOwner(&shown), &shown);
  QLabel inside(&shown);
  EXPECT_EQ(messageBoxOwner(&inside), &shown) << "the owner's window";
  // A window that was never shown cannot carry the box. Any visible window will do instead; which
  // one is chosen is left open.
  QWidget* chosen = messageBoxOwner(&hidden);
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->isVisible());
  EXPECT_NE(messageBoxOwner(nullptr), nullptr) << "a box never opens without an owner while a window is on show";
}

class ShownDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda holds this fixture's address, so the former presenter is kept and put back in
    // TearDown() before the fixture is gone.
    previous_ = setModalPresenter([this](QDialog& d) {
      sizes.push_back(d.size());
      if (auto* files = qobject_cast<QFileDialog*>(&d)) {
        // Noted before a file is selected, so it is the folder the dialog opened in.
        folders.push_back(files->directory().absolutePath());
        // With a file in choose the dialog is accepted; with none it is rejected like the others.
        if (!choose.isEmpty()) {
          files->selectFile(choose);
          return int(QDialog::Accepted);
        }
      }
      return int(QDialog::Rejected);
    });
  }
  void TearDown() override { setModalPresenter(previous_); }

  // The largest size a dialog's contents may have: the screen's available area less the window
  // frame around a dialog.
  QRect room() const {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog probe;
    return area.marginsRemoved(windowFrameAllowance(probe));
  }

  std::vector<QSize> sizes;
  std::vector<QString> folders;
  QString choose;

 private:
  ModalPresenter previous_;
};

TEST_F(ShownDialogs, ADialogLargerThanTheScreenIsShrunkToItsAvailableArea) {
  const QRect fit = room();
  QDialog dialog;
  // An empty layout asks for hardly any room, so the dialog can shrink to the screen.
  new QVBoxLayout(&dialog);
  dialog.resize(fit.width() + 300, fit.height() + 200);
  showModal(dialog);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_LE(sizes.front().width(), fit.width());
  EXPECT_LE(sizes.front().height(), fit.height());
  EXPECT_EQ(dialog.findChild<QScrollArea*>("ScrollArea_FitToScreen"), nullptr) << "it shrinks without scrolling";
}

TEST_F(ShownDialogs, ADialogWhoseLeastSizeIsLargerScrollsAndKeepsItsControls) {
  const QRect fit = room();
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* tall = new QLabel("tall", &dialog);
  // A least height 400 above what fits, so shrinking alone cannot help and the contents have to
  // scroll.
  tall->setMinimumSize(200, fit.height() + 400);
  layout->addWidget(tall);
  auto* ok = new QPushButton("OK", &dialog);
  ok->setObjectName("Button_OK");
  layout->addWidget(ok);
  showModal(dialog);
  showModal(dialog);  // a dialog shown again is not wrapped twice
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_LE(sizes.back().height(), fit.height());
  EXPECT_EQ(dialog.findChildren<QScrollArea*>("ScrollArea_FitToScreen").size(), 1);
  // findChild() searches at every depth, so the same button is found although it now lies inside
  // the scroll area.
  EXPECT_EQ(dialog.findChild<QPushButton*>("Button_OK"), ok) << "the controls are found by their names as before";
}

TEST_F(ShownDialogs, AFileDialogStartsInTheDocumentsFolderThenInTheFolderLastUsed) {
  QTemporaryDir dir;
  QFileDialog first;
  // Qt's own dialog, so the folder and the selected file do not depend on the desktop's dialog.
  first.setOption(QFileDialog::DontUseNativeDialog, true);
  first.setAcceptMode(QFileDialog::AcceptSave);
  // The file need not exist, since the dialog saves. Accepting it makes its folder the one last
  // used.
  choose = dir.filePath("list.csv");
  showModal(first);
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  ASSERT_EQ(folders.size(), 1u);
  // Without a documents folder on this computer the home folder takes its place.
  EXPECT_EQ(folders[0], QFileInfo(documents).isDir() ? documents : QDir::homePath());
  EXPECT_NE(folders[0], QDir::currentPath());

  QFileDialog second;
  second.setOption(QFileDialog::DontUseNativeDialog, true);
  // Cleared so that the second dialog is rejected; only its starting folder matters.
  choose.clear();
  showModal(second);
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(QDir(folders[1]), QDir(dir.path())) << "the folder last used";

  // A dialog its caller pointed at a folder keeps it.
  QTemporaryDir other;
  QFileDialog pointed;
  pointed.setOption(QFileDialog::DontUseNativeDialog, true);
  // Set before the dialog is shown, and it has to win over the folder last used.
  pointed.setDirectory(other.path());
  showModal(pointed);
  ASSERT_EQ(folders.size(), 3u);
  EXPECT_EQ(QDir(folders[2]), QDir(other.path()));
}

}  // namespace
