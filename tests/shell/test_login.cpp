// The pieces of the daily cycle that need only the main database: the operator-number look-up,
// the Locked page's keys and the Scan Barcode capture.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "ui/eposwidgets.h"
#include "shell/login.h"
#include "shell/mainwindow.h"
#include "ui/output.h"
#include "ui/topbar.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/programstate.h"

namespace {

// One look-up: the text handed in and the operator id it must give, with -1 standing for "nobody
// has this number".
struct NumberCase {
  const char* number;
  int id;
};

// The match is on the whole text. With 1234 on file, a space before or after it or one digit more
// ("12345") gives -1, and so do the empty text and text holding quotes.
TEST(LoginLookups, OperatorIdByNumber) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  const NumberCase cases[] = {
      {"1234", 1}, {"2222", 2},
      {"4444", 4},  // a disabled account is still that operator's number
      {"", -1},     {"9999", -1}, {"1234 ", -1}, {" 1234", -1}, {"12345", -1},
      {"' or 1=1 --", -1}, {"OP-KQWZRT-1", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(findOperatorIdByNumber(c.number), c.id) << "number '" << c.number << "'";
}

// Every test starts with operator 1234 logged in and the session locked from the working page.
// Members are built in the order declared and destroyed in reverse, so the form goes first and the
// saved state last.
class LockedPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body, which would mean nothing without a logged-in
    // operator.
    ASSERT_TRUE(currentOperator.login("1234")) << currentOperator.getLastError();
    // The page that is current when the lock falls; a successful resume must land on it again.
    form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
    form.lockSession();
  }
  QLineEdit* entry() { return form.EPOS_Frame_NumberEdit_LockedLogin->Edit_Value; }
  void type(const char* keys) { QTest::keyClicks(entry(), keys); }
  // The incorrect-number message, answered.
  void expectRefused() {
    // Queue this before sending the keys or the click: the message is modal, so the call that
    // opens it does not return until the dialog has been answered.
    dialogs.expect("TEPOS_Form_Message", [](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "");
      EXPECT_EQ(d.findChild<QPlainTextEdit*>("Memo_Message")->toPlainText().toStdString(),
                "Incorrect operator number.\n\nOnly the operator who locked this session can resume.  If you are "
                "not that operator you must logout instead.");
      d.accept();
    });
  }

  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  TForm_Main form;
};

TEST_F(LockedPage, ShowsWhoLockedAndHidesTheNumber) {
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Locked);
  // The name belongs to the demo operator whose number SetUp logged in with.
  EXPECT_EQ(form.Label_Locked_Summary->text(),
            "The active Quenlow 5 session on this workstation has been locked by Alex Morgan");
  EXPECT_EQ(form.Label_Locked_Instructions->text(),
            "If you are Alex Morgan, enter your operator number to resume your session.  If you are not Alex "
            "Morgan press the Abandon Session and Logout button to end the session and return to the main login screen.");
  EXPECT_EQ(entry()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(entry()->maxLength(), 16);
  EXPECT_EQ(form.Frame_TopBar1->contextMenuPolicy(), Qt::NoContextMenu) << "no script reload past the lock";
}

// Enter, "s" and "S" all submit the entry and do not stay in it: "98765s" submits 98765, and "S"
// alone submits nothing typed.
TEST_F(LockedPage, OnlyTheSameOperatorResumes) {
  // Another valid operator, a number nobody has, and nothing typed are all refused.
  for (const char* keys : {"2222\r", "98765s", "S"}) {
    expectRefused();
    type(keys);
    // Nothing left pending proves that the refusal really appeared.
    EXPECT_EQ(dialogs.pending(), 0u) << keys;
    EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Locked) << keys;
    EXPECT_EQ(entry()->text(), "") << "emptied after " << keys;
  }
  // Letters go into the entry as typed (the keypad alone takes digits only), and are compared.
  type("12x4");
  EXPECT_EQ(entry()->text(), "12x4");
  expectRefused();
  form.SpeedButton_Locked_Resume->click();
  EXPECT_EQ(dialogs.pending(), 0u);

  // Four refusals have gone before, and the right number still resumes.
  type("1234s");
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_QVX);
  EXPECT_EQ(entry()->text(), "");
}

TEST_F(LockedPage, CardCaptureStartsAtTheLetterO) {
  // Set before the first key, because the delay is read when a capture starts.
  localOptions.scanIntervalDelay = 250;
  type("o");
  EXPECT_TRUE(form.loginCapture->capturing());
  EXPECT_EQ(form.Timer_LoginBarcodeEnd->interval(), 250);
  EXPECT_TRUE(form.Timer_LoginBarcodeEnd->isActive());
  // The closing Enter is swallowed with the rest. Had it reached the entry, it would have
  // submitted an empty number and opened a refusal that no expectation answers.
  type("p-nosuch\r");
  EXPECT_EQ(entry()->text(), "") << "a card never reaches the entry";
  // Called directly instead of waiting out the 250 ms.
  form.Timer_LoginBarcodeEndTimer();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Barcode Login Rejected");
  EXPECT_EQ(boxes.last().text, "No such operator or barcode expired.");
  EXPECT_EQ(form.JvPageControl_Login->currentWidget(), form.TabSheet_Locked) << "unchanged";
  EXPECT_FALSE(form.loginCapture->capturing());
}

// The keys of one scan and the status that both the section's label and the status bar must then
// show.
struct ScanCase {
  const char* keys;
  const char* status;
};

TEST(ScanBarcodeSection, CapturedCodesReachTheRouter) {
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
  TForm_Main form;
  // Both page controls matter: the working page has to be current, and within it the Scan Barcode
  // section.
  form.JvPageControl_Login->setCurrentWidget(form.TabSheet_QVX);
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_ScanBarcode);
  // No database is open: only codes that need no look-up are tried.
  const ScanCase cases[] = {
      {"op-abc\r", "Cannot scan operator login barcodes here.  Press Logout and scan at Login screen."},
      {"zz", "Barcode not recognised"},
      {"qx-1042\r", "Barcode was not recognised, please rescan."},
      {"\r", "Error reading barcode"},
  };
  for (const auto& c : cases) {
    QTest::keyClicks(form.JvPageControl_Main, c.keys);
    EXPECT_TRUE(form.scanCapture->capturing()) << c.keys;
    // Ending each capture by hand leaves it idle, so the next case starts a new code and not a
    // longer one.
    form.Timer_ScanTabBarcodeEndTimer();
    EXPECT_EQ(form.Label_ScanBarcodeStatus->text().toStdString(), c.status) << c.keys;
    EXPECT_EQ(form.StatusBar1->panelText(3), c.status);
    EXPECT_FALSE(form.Panel_Scan->isHidden()) << "shown again after routing";
  }
  // Elsewhere on the working page keys are left alone.
  form.JvPageControl_Main->setCurrentWidget(form.TabSheet_Drops);
  QTest::keyClicks(form.JvPageControl_Main, "c-1");
  EXPECT_FALSE(form.scanCapture->capturing());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
