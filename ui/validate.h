#pragma once
// The validation mark beside a contact form's edit, the key filters of number edits, and the
// conversion of a Qt key press into the character those filters judge.
#include <QFrame>
#include <string>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Backspace, Enter, Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z.
bool isEditingControlKey(char key);
// The editing keys, the digits, "." and "-".
bool isNumericEntryKey(char key);

// The character a key press types (Backspace 8, Enter 13, Ctrl+letter 1..26, Escape 27), or 0
// for keys that type nothing (arrows, function keys), which the filters leave alone.
char keyEventChar(const QKeyEvent* event);

class TFrame_Validate : public QFrame {
  Q_OBJECT
 public:
  explicit TFrame_Validate(QWidget* parent = nullptr);

  void setup(QLineEdit* edit, const std::string& fieldName, int rule, int minLength);
  // The same for a multi-line edit (an address).
  void setup(QPlainTextEdit* memo, const std::string& fieldName, int rule, int minLength);
  void validate();
  bool isValid() const { return valid; }
  std::string getValidationMessage() const;

  QLabel* Image_OK = nullptr;
  QLabel* Image_Warn = nullptr;

  // Edit tints.
  static const QColor warnColour;    // light red
  static const QColor passedColour;  // light green

 private:
  void warn(const QColor& colour);
  void tint(const QColor& colour);
  void attach(QWidget* watched, const std::string& name, int newRule, int newMinLength);
  QString editText() const;

  int rule = 0;
  int minLength = 0;
  std::string fieldName;
  QWidget* edit = nullptr;  // a QLineEdit or a QPlainTextEdit
  bool enabled = false;
  bool valid = false;
};
