#include "ui/validate.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "values/utilities.h"

bool isEditingControlKey(char key) {
  switch (key) {
    case 8: case 13: case 1: case 3: case 22: case 24: case 26: return true;
    default: return false;
  }
}

bool isNumericEntryKey(char key) {
  return isEditingControlKey(key) || isNumberChar(key);
}

char keyEventChar(const QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Backspace) return 8;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
  if (key == Qt::Key_Escape) return 27;
  if (key == Qt::Key_Tab) return 9;
  if ((event->modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
    return static_cast<char>(key - Qt::Key_A + 1);
  const QString text = event->text();
  if (text.isEmpty()) return 0;
  const QChar c = text.at(0);
  if (c.unicode() < 32) return static_cast<char>(c.unicode());
  if (c.unicode() < 128) return static_cast<char>(c.toLatin1());
  return static_cast<char>(0x80);  // any other character: not a digit, refused by the filters
}

const QColor TFrame_Validate::warnColour{255, 221, 221};
const QColor TFrame_Validate::passedColour{221, 255, 221};

TFrame_Validate::TFrame_Validate(QWidget* parent) : QFrame(parent) {
  setObjectName("Frame_Validate");
  setFixedSize(59, 21);
  Image_OK = makeControl<QLabel>(this, "Image_OK");
  Image_OK->setGeometry(24, 2, 16, 16);
  Image_OK->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
  Image_OK->setToolTip("Validation OK");
  Image_Warn = makeControl<QLabel>(this, "Image_Warn");
  Image_Warn->setGeometry(42, 2, 16, 16);
  Image_Warn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  Image_Warn->setToolTip("Too short");
}

void TFrame_Validate::setup(QLineEdit* watched, const std::string& name, int newRule, int newMinLength) {
  attach(watched, name, newRule, newMinLength);
}

void TFrame_Validate::setup(QPlainTextEdit* watched, const std::string& name, int newRule, int newMinLength) {
  attach(watched, name, newRule, newMinLength);
}

QString TFrame_Validate::editText() const {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) return line->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(edit)) return memo->toPlainText();
  return {};
}

void TFrame_Validate::attach(QWidget* watched, const std::string& name, int newRule, int newMinLength) {
  rule = newRule;
  Image_OK->move(0, 0);
  Image_Warn->move(0, 0);
  std::string hint;
  if (newMinLength > 0) {
    hint = "At least " + std::to_string(newMinLength) +
           (newMinLength == 1 ? " character is required for " : " characters are required for ") +
           name + ".";
  }
  if (rule == 2) {
    if (!hint.empty()) hint += "  ";
    hint += "Only numbers and spaces may be entered into this field.";
  }
  Image_Warn->setToolTip(toQ(hint));
  Image_OK->setToolTip(toQ(name + " passes validation."));
  fieldName = name;
  minLength = newMinLength;
  edit = watched;
  enabled = true;
  validate();
}

void TFrame_Validate::tint(const QColor& colour) {
  if (!edit) return;
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, colour.isValid() ? colour : palette().color(QPalette::Base));
  edit->setPalette(p);
}

void TFrame_Validate::warn(const QColor& colour) {
  tint(colour);
  Image_OK->hide();
  Image_Warn->show();
  valid = false;
}

void TFrame_Validate::validate() {
  if (!enabled || !edit) return;
  const QString text = editText();
  if (rule == 2) {
    if (!text.isEmpty() && !isDigitsAndSpaces(fromQ(text))) {
      warn(warnColour);
      return;
    }
  } else if (minLength < 1) {
    tint(QColor());
    hide();
    valid = true;
    return;
  }
  show();
  bool onlyPlaceholder = !text.isEmpty();
  for (QChar c : text)
    if (c != QLatin1Char(' ') && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('?'))
      onlyPlaceholder = false;
  if (onlyPlaceholder) {
    warn(QColor(255, 0, 0));
    return;
  }
  if (text.size() < minLength) {
    warn(warnColour);
    return;
  }
  tint(minLength > 0 ? passedColour : QColor());
  Image_OK->setVisible(minLength > 0);
  Image_Warn->hide();
  valid = true;
}

std::string TFrame_Validate::getValidationMessage() const {
  if (valid) return fieldName + " passed validation.";
  if (minLength > 0)
    return fieldName + " requires at least " + std::to_string(minLength) +
           (minLength == 1 ? " character." : " characters.");
  if (rule == 2) return fieldName + " may only contain numbers or spaces.";
  return fieldName + " falied validation.";
}
