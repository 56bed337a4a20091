/*
 * Declares widgets whose child controls are public pointers, so a holder can read or wire them
 * directly. The children belong to their Qt parents and must not be deleted by the holder. None of
 * the classes declares a signal of its own: holders read the result with getText or isChecked, or
 * connect to the child controls.
 */
#pragma once
// Touch-screen widgets: the large message box, the numeric keypad with its edit, and the
// Yes/No selector.
#include <QDialog>
#include <QFrame>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// Message-box icon values as callers pass them.
constexpr int MB_ICONERROR = 16;
constexpr int MB_ICONINFORMATION = 64;

// Call setMessage before showing it. OK and the closing keys all end in accept, so the dialog's
// result does not tell them apart.
class TEPOS_Form_Message : public QDialog {
  Q_OBJECT
 public:
  explicit TEPOS_Form_Message(QWidget* parent = nullptr);
  void setMessage(const std::string& text, const std::string& caption, int kind);

  QPlainTextEdit* Memo_Message = nullptr;
  QLabel* Image_ICONINFORMATION = nullptr;
  QLabel* Image_ICONERROR = nullptr;
  QPushButton* SpeedButton_OK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool FormKeyPress(char key);
};

// Shows the touch-screen message box modally; kind MB_ICONERROR shows the error picture, any
// other value the information picture.
void showEposMessage(const std::string& text, const std::string& caption, int kind);

class TEPOS_Frame_NumberEdit : public QFrame {
  Q_OBJECT
 public:
  explicit TEPOS_Frame_NumberEdit(QWidget* parent = nullptr);

  std::string getText() const;
  void clear();
  void setPasswordMode();
  void setMaxLength(int n);
  // Adds at the end of the edit; QLineEdit cuts whatever exceeds the maximum length.
  void appendText(const std::string& text);

  QLineEdit* Edit_Value = nullptr;
  QPushButton* SpeedButton_1 = nullptr;
  QPushButton* SpeedButton_2 = nullptr;
  QPushButton* SpeedButton_3 = nullptr;
  QPushButton* SpeedButton_4 = nullptr;
  QPushButton* SpeedButton_5 = nullptr;
  QPushButton* SpeedButton_6 = nullptr;
  QPushButton* SpeedButton_7 = nullptr;
  QPushButton* SpeedButton_8 = nullptr;
  QPushButton* SpeedButton_9 = nullptr;
  QPushButton* SpeedButton0 = nullptr;
  QPushButton* SpeedButton_Clear = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void digitClick(char digit);
};

class TEPOS_Frame_Checkbox : public QFrame {
  Q_OBJECT
 public:
  explicit TEPOS_Frame_Checkbox(QWidget* parent = nullptr);
  // Also run by the two buttons. Until the first call both halves look alike and isChecked returns
  // false.
  void setChecked(bool value);
  bool isChecked() const { return yesSelected; }

  QFrame* Panel_Yes = nullptr;
  QFrame* Panel_No = nullptr;
  QPushButton* SpeedButton_Yes = nullptr;
  QPushButton* SpeedButton_No = nullptr;

  // Point sizes of the chosen and the other caption, 0 until the first setChecked.
  int largeFontSize = 0;
  int smallFontSize = 0;

 private:
  bool yesSelected = false;
  bool sizesTaken_ = false;
};
