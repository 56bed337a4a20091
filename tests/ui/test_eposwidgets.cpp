/*
 * Drives the touch-screen widgets and checks what the user would see: the message box, the number
 * keypad, the yes/no buttons, the field validation frame and the timed notice. The keypad and the
 * yes/no buttons are worked through their child controls with clicks and simulated keys, so their
 * connections and key filters take part. The message box runs modally, so its checks are handed to
 * the driver before it is opened. The key filter functions are also tested alone, without a
 * widget.
 */
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "ui/appnotification.h"
#include "ui/eposwidgets.h"
#include "ui/validate.h"
#include "support/modaldriver.h"

using testsupport::ModalDriver;

namespace {

TEST(EposMessage, KindPicksThePictureAndKeysClose) {
  struct Case {
    int kind;
    bool error;
  } cases[] = {{MB_ICONERROR, true}, {MB_ICONINFORMATION, false}, {0, false}, {48, false}};
  // Among these kinds just MB_ICONERROR brings up the error picture; the others, 0 included, fall
  // back to the information picture.
  for (const Case& c : cases) {
    ModalDriver driver;
    driver.expect("TEPOS_Form_Message", [&](QDialog& d) {
      auto& form = static_cast<TEPOS_Form_Message&>(d);
      EXPECT_EQ(form.windowTitle(), "Caption");
      EXPECT_EQ(form.Memo_Message->toPlainText(), "line one\nline two");
      EXPECT_EQ(form.Image_ICONERROR->isVisible(), c.error) << c.kind;
      EXPECT_EQ(form.Image_ICONINFORMATION->isVisible(), !c.error) << c.kind;
      // Space typed to the memo (which has the focus) closes the box.
      QTest::keyClick(form.Memo_Message, Qt::Key_Space);
      // A dialog's result starts as Rejected and nothing else in this callback closes the box, so
      // Accepted must come from the key.
      EXPECT_EQ(form.result(), QDialog::Accepted);
    });
    showEposMessage("line one\r\nline two", "Caption", c.kind);
  }
}

TEST(Keypad, FiltersKeysAndMasksInPasswordMode) {
  TEPOS_Frame_NumberEdit pad;
  pad.show();
  // Keys are judged one at a time and not the text as a whole, so "12.-" gets through although it
  // is no number.
  QTest::keyClicks(pad.Edit_Value, "1a2.-x ");
  EXPECT_EQ(pad.getText(), "12.-") << "letters and blanks are dropped; '.' and '-' pass";
  pad.SpeedButton_Clear->click();
  EXPECT_EQ(pad.getText(), "");
  pad.SpeedButton_Clear->click();
  EXPECT_EQ(pad.getText(), "");
  pad.setPasswordMode();
  pad.SpeedButton_7->click();
  EXPECT_EQ(pad.getText(), "7");
  // Password mode masks the display only; getText still returns the digits.
  EXPECT_EQ(pad.Edit_Value->displayText(), "*");
  pad.SpeedButton0->click();
  EXPECT_EQ(pad.getText(), "70");
}

TEST(Keypad, DigitKeysRespectTheMaximumLength) {
  TEPOS_Frame_NumberEdit pad;
  pad.setMaxLength(3);
  for (int i = 0; i < 5; ++i) pad.SpeedButton_1->click();
  EXPECT_EQ(pad.getText(), "111");
  // Without this the field would still hold 111, already at its limit of 3, and would refuse the
  // typed digits.
  pad.clear();
  pad.show();
  QTest::keyClicks(pad.Edit_Value, "98765");
  EXPECT_EQ(pad.getText(), "987");
}

TEST(YesNoFrame, SizesAreTakenOnceFromTheDesign) {
  TEPOS_Frame_Checkbox box;
  EXPECT_FALSE(box.isChecked());
  box.setChecked(true);
  // Repeating the state must not take the sizes again from buttons whose fonts were already
  // changed: they stay 12 for the chosen answer and 9 for the other.
  box.setChecked(true);
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(box.largeFontSize, 12);
  EXPECT_EQ(box.smallFontSize, 9);
  EXPECT_EQ(box.SpeedButton_Yes->font().pointSize(), 12);
  EXPECT_EQ(box.SpeedButton_No->font().pointSize(), 9);
  box.SpeedButton_No->click();
  EXPECT_FALSE(box.isChecked());
  EXPECT_EQ(box.SpeedButton_Yes->font().pointSize(), 9);
  EXPECT_EQ(box.SpeedButton_No->font().pointSize(), 12);
}

TEST(KeyFilters, NumericEntryKeys) {
  for (char c : std::string("0123456789.-")) EXPECT_TRUE(isNumericEntryKey(c)) << c;
  // Ctrl with a letter arrives as the letter's place in the alphabet: 1 is Ctrl+A, 3 Ctrl+C, 22
  // Ctrl+V, 24 Ctrl+X and 26 Ctrl+Z. 8 is Backspace and 13 Enter.
  for (char c : {char(8), char(13), char(1), char(3), char(22), char(24), char(26)}) {
    EXPECT_TRUE(isNumericEntryKey(c)) << int(c);
    EXPECT_TRUE(isEditingControlKey(c)) << int(c);
  }
  for (char c : std::string("aZ ,+")) EXPECT_FALSE(isNumericEntryKey(c)) << c;
  EXPECT_FALSE(isEditingControlKey('5'));
}

struct ValidateCase {
  int rule;
  int minLength;
  const char* text;
  bool valid;
  const char* tint;  // "warn", "passed", "red", "window"
  bool frameVisible;
  const char* message;
};

TEST(ValidationFrame, TableOfStates) {
  const ValidateCase cases[] = {
      {1, 3, "ab", false, "warn", true, "Surname requires at least 3 characters."},
      {1, 3, "abc", true, "passed", true, "Surname passed validation."},
      {1, 1, "?", false, "red", true, "Surname requires at least 1 character."},
      {1, 1, "", false, "warn", true, "Surname requires at least 1 character."},
      {2, 0, "01234 567", true, "window", true, "Surname passed validation."},
      {2, 0, "0123-456", false, "warn", true, "Surname may only contain numbers or spaces."},
      {2, 5, "12a", false, "warn", true, "Surname requires at least 5 characters."},
      {1, 0, "anything", true, "window", false, "Surname passed validation."},
      {1, 0, "", true, "window", false, "Surname passed validation."},
  };
  // Length is reported before characters: "12a" under rule 2 with a minimum of 5 breaks both and
  // gets the length message. A lone "?" has the one character required but still fails, in red.
  // Under rule 1 with minimum 0 even empty text passes, and the frame hides itself.
  for (const ValidateCase& c : cases) {
    QWidget host;
    QLineEdit edit(&host);
    TFrame_Validate frame(&host);
    // A child widget is not visible while its parent is hidden, so the host is shown before the
    // frame's visibility is checked.
    host.show();
    // Read before setup, which validates at once and may tint the field.
    const QColor window = edit.palette().color(QPalette::Base);
    edit.setText(c.text);
    frame.setup(&edit, "Surname", c.rule, c.minLength);
    const std::string where = std::string("rule ") + std::to_string(c.rule) + " min " +
                              std::to_string(c.minLength) + " text '" + c.text + "'";
    EXPECT_EQ(frame.isValid(), c.valid) << where;
    EXPECT_EQ(frame.getValidationMessage(), c.message) << where;
    EXPECT_EQ(frame.isVisible(), c.frameVisible) << where;
    const QColor tint = edit.palette().color(QPalette::Base);
    const std::string t = c.tint;
    const QColor expected = t == "warn"     ? TFrame_Validate::warnColour
                            : t == "passed" ? TFrame_Validate::passedColour
                            : t == "red"    ? QColor(255, 0, 0)
                                            : window;
    EXPECT_EQ(tint, expected) << where;
    if (!c.valid) {
      EXPECT_TRUE(frame.Image_Warn->isVisible()) << where;
      EXPECT_FALSE(frame.Image_OK->isVisible()) << where;
    }
  }
}

TEST(ValidationFrame, HintsAndInertBeforeSetup) {
  QLineEdit edit;
  TFrame_Validate frame;
  frame.validate();  // not set up: nothing happens
  EXPECT_FALSE(frame.isValid());
  frame.setup(&edit, "Phone", 2, 1);
  EXPECT_EQ(frame.Image_Warn->toolTip(),
            "At least 1 character is required for Phone.  Only numbers and spaces may be entered into this field.");
  EXPECT_EQ(frame.Image_OK->toolTip(), "Phone passes validation.");
  // A second setup replaces the hints. Rule 1 lacks the sentence about numbers and spaces, and the
  // wording follows the minimum: "1 character is", "4 characters are".
  frame.setup(&edit, "Name", 1, 4);
  EXPECT_EQ(frame.Image_Warn->toolTip(), "At least 4 characters are required for Name.");
  EXPECT_EQ(frame.Image_OK->pos(), QPoint(0, 0));
  EXPECT_EQ(frame.Image_Warn->pos(), QPoint(0, 0));
}

TEST(Notification, ASecondNoticeReplacesTheFirst) {
  TForm_AppNotification notice;
  notice.showNotification("first", clNone, 8);
  EXPECT_TRUE(notice.isVisible());
  EXPECT_EQ(notice.Label_Message->text(), "first");
  EXPECT_EQ(notice.Label_Message->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(notice.Label_AppTitle->text(), "Quenlow 5");
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(notice.frameGeometry().bottomRight(), area.bottomRight()) << "at the bottom right of the work area";
  notice.showNotification("second", QColor(0, 255, 0), 3);
  EXPECT_EQ(notice.Label_Message->text(), "second");
  EXPECT_EQ(notice.Label_Message->palette().color(QPalette::WindowText), QColor(0, 255, 0));
  // The duration is given in seconds, so 3 becomes 3000 ms and replaces the 8 seconds of the first
  // notice.
  EXPECT_EQ(notice.Timer_Notification->interval(), 3000);
  EXPECT_TRUE(notice.Timer_Notification->isActive());
  // Calling the handler directly saves the wait. It hides the notice, stops the timer so that it
  // does not fire again, and empties the text.
  notice.Timer_NotificationTimer();  // as the timer firing would
  EXPECT_FALSE(notice.isVisible());
  EXPECT_FALSE(notice.Timer_Notification->isActive());
  EXPECT_EQ(notice.Label_Message->text(), "");
}

}  // namespace
