// The Select Printer dialog over a fixed list of printers.
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/qtext.h"
#include "platform/modal.h"
#include "platform/printerchoice.h"
#include "printing/selectprinter.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

namespace {

// Each test starts with the same three printers, with "Front Desk" as the current one, so
// expectations don't depend on the computer's own queues.
class SelectPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list goes in before the current name, so that name is one of the three.
    printerchoice::setTestPrinters({"Office Laser", "Front Desk", "Labels"}, fromQ(dir.path()));
    printerchoice::setCurrentPrinterName("Front Desk");
  }
  // Runs while dir still exists, as members are destroyed after TearDown; the list and its folder
  // path don't leak into later tests.
  void TearDown() override { printerchoice::setTestPrinters({}, ""); }
  static std::string selectedName(TForm_SelectPrinter& d) {
    return fromQ(d.ComboBox_PrinterNames->currentText());
  }
  QTemporaryDir dir;
};

TEST_F(SelectPrinterTest, ListAndPreselection) {
  struct Case {
    std::string printerName;
    std::string selected;
  } cases[] = {
      {"Labels", "Labels"},            // an installed name wins over the current printer
      {"labels", "Front Desk"},        // names compare exactly
      {"Not Installed", "Front Desk"}, // the current printer stays
      {"", "Front Desk"},
  };
  for (const Case& c : cases) {
    // A new dialog per case, because the last two checks need one on which nothing was pressed: a
    // preselected name is not yet a choice.
    TForm_SelectPrinter d;
    ASSERT_TRUE(d.setup("Select Label Printer", c.printerName, TForm_SelectPrinter::Kind::Label));
    EXPECT_EQ(selectedName(d), c.selected) << c.printerName;
    EXPECT_FALSE(d.wasSelected());
    EXPECT_EQ(d.getPrinterName(), "");
  }
  TForm_SelectPrinter d;
  ASSERT_TRUE(d.setup("Select Till Receipt Printer", ""));
  EXPECT_EQ(fromQ(d.windowTitle()), "Select Till Receipt Printer");
  // A page printer: the queues, then "Save as PDF".
  ASSERT_EQ(d.ComboBox_PrinterNames->count(), 4);
  EXPECT_EQ(fromQ(d.ComboBox_PrinterNames->itemText(0)), "Office Laser");
  EXPECT_EQ(fromQ(d.ComboBox_PrinterNames->itemText(2)), "Labels");
  EXPECT_EQ(fromQ(d.ComboBox_PrinterNames->itemText(3)), "Save as PDF");
  // Equal to the four entries, so the open list needs no scroll bar.
  EXPECT_EQ(d.ComboBox_PrinterNames->maxVisibleItems(), 4);
  EXPECT_FALSE(d.ComboBox_PrinterNames->isEditable());
  EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "a fixed dialog border";
  EXPECT_TRUE(d.Button_OK->isDefault());
  EXPECT_EQ(fromQ(d.Button_OK->text()), "OK");
  EXPECT_EQ(fromQ(d.Button_Cancel->text()), "Cancel");
}

TEST_F(SelectPrinterTest, OkTakesTheListsChoice) {
  testsupport::ModalDriver modal;
  modal.expect("TForm_SelectPrinter", [](QDialog& d) {
    auto* list = testsupport::control<QComboBox>(d, "ComboBox_PrinterNames");
    // Moves away from the preselected "Labels", so "Office Laser" below can only come from the
    // list and not from the name given to setup.
    list->setCurrentIndex(0);
    testsupport::click(d, "Button_OK");
  });
  TForm_SelectPrinter d;
  ASSERT_TRUE(d.setup("Select Printer", "Labels"));
  EXPECT_EQ(showModal(d), QDialog::Accepted);
  EXPECT_TRUE(d.wasSelected());
  EXPECT_EQ(d.getPrinterName(), "Office Laser");

  // Through the program's printer chooser; Enter presses OK.
  setPrinterChooser(&TForm_SelectPrinter::choose);
  // Nothing is moved here, so Enter accepts the preselected "Labels" through the default button.
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); });
  EXPECT_EQ(choosePrinter(nullptr, "Select Printer", "Labels"), std::optional<std::string>("Labels"));
  // The chooser is shared by the whole program; leaving it set would send later tests to this
  // dialog.
  setPrinterChooser(nullptr);
}

TEST_F(SelectPrinterTest, CancelEscapeAndTheCloseBoxChooseNothing) {
  testsupport::ModalDriver modal;
  // Three ways out, one for each pass of the loop below; they are registered first because
  // showModal doesn't return until its dialog is closed.
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  modal.expect("TForm_SelectPrinter", [](QDialog& d) { d.close(); });
  for (int i = 0; i < 3; ++i) {
    TForm_SelectPrinter d;
    ASSERT_TRUE(d.setup("Select Printer", "Labels"));
    EXPECT_EQ(showModal(d), QDialog::Rejected);
    EXPECT_FALSE(d.wasSelected());
    // "Labels" was preselected, so an empty name shows that a rejected dialog does not hand out
    // the highlighted entry.
    EXPECT_EQ(d.getPrinterName(), "");
  }
}

// Without printers a label printer cannot be chosen ("Save as PDF" is offered for pages).
TEST(SelectPrinter, NoPrintersGivesTheBoxAndFalseForALabelPrinter) {
  printerchoice::setTestPrinters({}, "");
  // An empty test list can still leave the computer's own queues visible, and then the box under
  // test would not appear.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  testsupport::MessageBoxRecorder boxes;
  TForm_SelectPrinter d;
  EXPECT_FALSE(d.setup("Select Default Barcode Printer", "", TForm_SelectPrinter::Kind::Label));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "No printers are installed on this computer");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The box belongs to the dialog being set up, even though that dialog was not shown.
  EXPECT_EQ(boxes.last().parent, &d);
  EXPECT_FALSE(d.wasSelected());
}

}  // namespace
