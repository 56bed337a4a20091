/*
 * Asks an operator for a number or a card and reports whether the login was accepted, and also
 * holds the log-out prompt and its shared action. In the first dialog, setup comes before showing;
 * typed characters pass through FormKeyPress, which offers them to the card capture before it
 * looks for Enter and Escape. A captured card is turned into an operator number and put in the
 * keypad, so both ways in end in SpeedButton_LoginClick. touchScreenOperatorPrompts wraps that
 * dialog in callbacks that return the accepted number or nothing.
 */
#include "ui/operatordenied.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "ui/eposwidgets.h"
#include "platform/modal.h"
#include "ui/barcodecapture.h"
#include "ui/validate.h"

namespace {

// Holds the one action shared by the setter, the prompt's Logout button and armLogoutTimer. It is
// a local static, made on first use, so it can be set at any point of the program's start.
std::function<void()>& logoutAction() {
  static std::function<void()> action;
  return action;
}

const char* kDeniedText =
    "Access denied to current operator, please contact your network administrator or supervisor.";

QFrame* colouredPanel(QWidget* parent, const char* name, const QColor& colour) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(name);
  // Without this the panel would not paint the Window colour set in its palette below.
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, colour);
  p.setColor(QPalette::WindowText, Qt::white);
  panel->setPalette(p);
  return panel;
}

QFont boldLarge() {
  QFont f("Tahoma");
  f.setPixelSize(16);
  f.setBold(true);
  return f;
}

}  // namespace

TForm_OperatorDenied::TForm_OperatorDenied(QWidget* parent) : QDialog(parent) {
  setObjectName("TForm_OperatorDenied");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Panel_Top = colouredPanel(this, "Panel_Top", QColor(200, 0, 0));
  Panel_TopLabel = new QLabel(Panel_Top);
  Panel_TopLabel->setObjectName("Panel_TopLabel");
  Panel_TopLabel->setWordWrap(true);
  Panel_TopLabel->setFont(boldLarge());
  (new QVBoxLayout(Panel_Top))->addWidget(Panel_TopLabel);

  Panel1 = colouredPanel(this, "Panel1", QColor(0, 0, 160));
  Label1 = new QLabel(
      "To perform this task as another operator ask them to enter their number and press Login or "
      "scan their barcode now.",
      Panel1);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  (new QVBoxLayout(Panel1))->addWidget(Label1);

  Label_RequiredPermission = makeControl<QLabel>(this, "Label_RequiredPermission");
  Label_RequiredPermission->setWordWrap(true);

  EPOS_Frame_NumberEdit1 = makeControl<TEPOS_Frame_NumberEdit>(this, "EPOS_Frame_NumberEdit1");
  // Lets eventFilter see key presses before the edit handles them; otherwise the characters of a
  // card would land in the number.
  EPOS_Frame_NumberEdit1->Edit_Value->installEventFilter(this);

  SpeedButton_Login = makeControl<QPushButton>(this, "SpeedButton_Login", "Login");
  SpeedButton_Login->setFont(boldLarge());
  SpeedButton_Login->setMinimumHeight(60);
  // Keeps Enter from clicking whichever button has the focus through QDialog's default-button
  // handling; FormKeyPress decides what Enter does.
  SpeedButton_Login->setAutoDefault(false);
  SpeedButton_Cancel = makeControl<QPushButton>(this, "SpeedButton_Cancel", "Cancel");
  SpeedButton_Cancel->setFont(boldLarge());
  SpeedButton_Cancel->setMinimumHeight(60);
  SpeedButton_Cancel->setAutoDefault(false);
  connect(SpeedButton_Login, &QPushButton::clicked, this, [this] { SpeedButton_LoginClick(); });
  connect(SpeedButton_Cancel, &QPushButton::clicked, this, [this] { SpeedButton_CancelClick(); });

  Timer_LoginBarcodeEnd = makeControl<QTimer>(this, "Timer_LoginBarcodeEnd");
  // One shot ends one capture; a repeating timer would go on firing after the burst.
  Timer_LoginBarcodeEnd->setSingleShot(true);
  capture = new BarcodeCapture(BarcodeCapture::Start::OperatorCard, Timer_LoginBarcodeEnd, this);
  capture->onCaptured = [this](const std::string& code) { cardCaptured(code); };

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(Label_RequiredPermission);
  buttons->addStretch(1);
  buttons->addWidget(SpeedButton_Login);
  buttons->addWidget(SpeedButton_Cancel);
  auto* middle = new QHBoxLayout;
  middle->addWidget(EPOS_Frame_NumberEdit1);
  middle->addLayout(buttons, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel_Top);
  layout->addWidget(Panel1);
  layout->addLayout(middle, 1);
  resize(520, 520);
}

// Call this before each showing. It drops a capture in progress and the earlier result, so a
// number accepted last time cannot answer the new question. The constructor leaves the top panel
// and the permission label without text, and they are filled here: "Refund" gives "Required
// Permission: Refund".
void TForm_OperatorDenied::setup(const std::string& text) {
  capture->cancel();
  Timer_LoginBarcodeEnd->stop();
  enteredCode.clear();
  loginAccepted = false;
  setWindowTitle(kDeniedText);
  Panel_TopLabel->setText(kDeniedText);
  EPOS_Frame_NumberEdit1->clear();
  EPOS_Frame_NumberEdit1->setPasswordMode();
  EPOS_Frame_NumberEdit1->setMaxLength(16);
  Label_RequiredPermission->setText(toQ("Required Permission: " + text));
}

void TForm_OperatorDenied::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Puts the focus in the edit each time the dialog is shown, so typing works at once without a
  // click in the field.
  EPOS_Frame_NumberEdit1->Edit_Value->setFocus();
}

bool TForm_OperatorDenied::FormKeyPress(char key) {
  // Zero means that the key press carries no character to handle here; it is left to the normal Qt
  // handling.
  if (key == 0) return false;
  // A card capture swallows every key of the burst, Escape included; Enter never joins it.
  if (capture->keyPress(QChar(key == 13 ? '\r' : key))) return true;
  // Reached only when the capture has not taken the key, so Enter logs in with whatever number the
  // keypad holds.
  if (key == 13) {
    SpeedButton_LoginClick();
    return true;
  }
  // Escape takes the same path as the Cancel button, but only outside a card capture.
  if (key == 27) {
    SpeedButton_CancelClick();
    return true;
  }
  return false;
}

// Handles keys that reach the dialog itself, for example while a button has the focus; the
// keypad's edit is covered by eventFilter.
void TForm_OperatorDenied::keyPressEvent(QKeyEvent* event) {
  if (FormKeyPress(keyEventChar(event))) return;
  QDialog::keyPressEvent(event);
}

bool TForm_OperatorDenied::eventFilter(QObject* watched, QEvent* event) {
  // Key preview: the form sees every character before the keypad's edit does.
  if (watched == EPOS_Frame_NumberEdit1->Edit_Value && event->type() == QEvent::KeyPress)
    if (FormKeyPress(keyEventChar(static_cast<QKeyEvent*>(event)))) return true;
  // Unused keys go on to the edit, so ordinary digits are still typed into it.
  return QDialog::eventFilter(watched, event);
}

void TForm_OperatorDenied::Timer_LoginBarcodeEndTimer() {
  // Stops the pending shot first, so it cannot fire later for a capture that is ended here.
  Timer_LoginBarcodeEnd->stop();
  capture->timerFired();
}

// Looks up the operator for the scanned code. On success the found number replaces whatever was
// typed and goes through the normal login, so a card gets the same check as a typed number. On
// failure the keypad keeps its text and the dialog stays open.
void TForm_OperatorDenied::cardCaptured(const std::string& code) {
  Operator scratch;
  int operatorId = -1;
  std::string number;
  if (scratch.findOperatorByBarcode(code, operatorId, number)) {
    EPOS_Frame_NumberEdit1->clear();
    EPOS_Frame_NumberEdit1->appendText(number);
    SpeedButton_LoginClick();
  } else {
    showMessageBox("Barcode Login Rejected", scratch.getLastError(), MsgIcon::Error);
  }
}

// Checks the number with a local Operator object and keeps it only when the login succeeds. A
// failed login shows the reason and leaves the dialog open with loginAccepted still false, so
// another number can be tried.
void TForm_OperatorDenied::SpeedButton_LoginClick() {
  Operator scratch;
  const std::string number = EPOS_Frame_NumberEdit1->getText();
  if (scratch.login(number)) {
    // Both fields are set before accept ends the dialog, ready for the caller to read.
    enteredCode = number;
    loginAccepted = true;
    accept();
  } else {
    showEposMessage(scratch.getLastError(), "Login Failed", MB_ICONERROR);
  }
}

void TForm_OperatorDenied::SpeedButton_CancelClick() { reject(); }

TForm_Logout::TForm_Logout(QWidget* parent) : QDialog(parent) {
  setObjectName("TForm_Logout");
  setWindowTitle("Logout Prompt");
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Panel_Message = makeControl<QLabel>(this, "Panel_Message");
  Panel_Message->setAlignment(Qt::AlignCenter);
  Panel_Message->setFont(boldLarge());
  Label1 = new QLabel(
      "Press Continue Session to stay logged into Quenlow or press Logout to logout as soon as the "
      "current task is completed.",
      this);
  Label1->setObjectName("Label1");
  Label1->setWordWrap(true);
  SpeedButton_Login_QVX = makeControl<QPushButton>(this, "SpeedButton_Login_QVX", "Continue Session");
  SpeedButton1 = makeControl<QPushButton>(this, "SpeedButton1", "Logout");
  for (QPushButton* b : {SpeedButton_Login_QVX, SpeedButton1}) {
    b->setFont(boldLarge());
    b->setMinimumHeight(70);
    b->setAutoDefault(false);
  }
  // Both buttons accept, so the dialog's result does not tell which was pressed; only Logout runs
  // the shared action.
  connect(SpeedButton_Login_QVX, &QPushButton::clicked, this, &QDialog::accept);
  connect(SpeedButton1, &QPushButton::clicked, this, [this] {
    // The first pair of brackets fetches the stored function and the second calls it. The test is
    // needed because calling an empty std::function throws.
    if (logoutAction()) logoutAction()();
    accept();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(SpeedButton_Login_QVX);
  buttons->addWidget(SpeedButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Panel_Message);
  layout->addWidget(Label1, 1);
  layout->addLayout(buttons);
  resize(460, 240);
}

void TForm_Logout::setMessage(const std::string& text) { Panel_Message->setText(toQ(text)); }

// Replaces any earlier action; an empty function disconnects it.
void setLogoutPromptAction(std::function<void()> action) { logoutAction() = std::move(action); }

const std::function<void()>& logoutPromptAction() { return logoutAction(); }

void armLogoutTimer() {
  if (logoutAction()) logoutAction()();
}

OperatorPrompts touchScreenOperatorPrompts() {
  OperatorPrompts prompts;
  prompts.askOverride = [](const std::string& caption) -> std::optional<std::string> {
    // The dialog lives only for this call. The active window becomes its parent; when no window of
    // the program is active, the pointer is null and the dialog has no parent.
    TForm_OperatorDenied dialog(QApplication::activeWindow());
    dialog.setup(caption);
    showModal(dialog);
    // Cancel, Escape and the window's close button all leave the flag false, so the caller gets no
    // value rather than an empty number.
    if (!dialog.wasLoginAccepted()) return std::nullopt;
    return dialog.getEnteredCode();
  };
  prompts.showError = [](const std::string& text, const std::string& caption) {
    showEposMessage(text, caption, MB_ICONERROR);
  };
  return prompts;
}
