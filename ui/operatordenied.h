#pragma once
// The dialog in which an operator identifies itself by number or card (for a one-action
// override, or to confirm its own number), and the log-out prompt after a sale.
#include <QDialog>

#include <functional>
#include <string>

#include "operators/operator.h"

class QLabel;
class QFrame;
class QPushButton;
class QTimer;
class TEPOS_Frame_NumberEdit;
class BarcodeCapture;

class TForm_OperatorDenied : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_OperatorDenied(QWidget* parent = nullptr);

  void setup(const std::string& text);
  bool wasLoginAccepted() const { return loginAccepted; }
  std::string getEnteredCode() const { return enteredCode; }

  QFrame* Panel_Top = nullptr;
  QFrame* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Panel_TopLabel = nullptr;
  QLabel* Label_RequiredPermission = nullptr;
  TEPOS_Frame_NumberEdit* EPOS_Frame_NumberEdit1 = nullptr;
  QPushButton* SpeedButton_Login = nullptr;
  QPushButton* SpeedButton_Cancel = nullptr;
  QTimer* Timer_LoginBarcodeEnd = nullptr;

  // Runs the end of a card capture at once (the scanner delay has passed).
  void Timer_LoginBarcodeEndTimer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Key preview: true when the key was used here.
  bool FormKeyPress(char key);
  void SpeedButton_LoginClick();
  void SpeedButton_CancelClick();

  void cardCaptured(const std::string& code);

  BarcodeCapture* capture = nullptr;  // the card capture started by "O" or "o"
  std::string enteredCode;
  bool loginAccepted = false;
};

class TForm_Logout : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_Logout(QWidget* parent = nullptr);
  void setMessage(const std::string& text);

  QLabel* Panel_Message = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* SpeedButton_Login_QVX = nullptr;
  QPushButton* SpeedButton1 = nullptr;
};

// The rights checks' prompts on the touch screen: the override asks in TForm_OperatorDenied, the
// errors show in the touch-screen message box.
OperatorPrompts touchScreenOperatorPrompts();

// What the log-out prompt's Logout button asks for (the main window's log-out timer); the
// program entry connects it at start. Without it the button only closes the prompt.
void setLogoutPromptAction(std::function<void()> action);
const std::function<void()>& logoutPromptAction();
// Runs that action: the operator is logged out as soon as the main window is active again.
// Nothing happens while none is connected.
void armLogoutTimer();
