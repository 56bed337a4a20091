/*
 * Builds the touch-screen widgets in code: child controls, layouts and signal connections are set
 * up in the constructors, and the remaining methods change or read those children. In the message
 * box and the keypad an inner edit normally holds the focus, so an event filter on it sees each
 * key press first and decides whether the edit gets it. The keypad's buttons take another path,
 * through digitClick and appendText, and end in the same edit. The selector keeps one flag and
 * redraws both its halves from it whenever setChecked runs.
 */
#include "ui/eposwidgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "platform/qtext.h"
#include "platform/modal.h"
#include "ui/validate.h"

namespace {

// The size is in pixels, not points, so text keeps its proportion to the fixed pixel sizes of the
// controls on any screen resolution.
QFont tahomaPixels(int pixels, bool bold = false) {
  QFont f("Tahoma");
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// Reads the colour from the application's palette, because the panel's own Window colour is what
// gets overwritten here. Without the auto-fill a child frame would not paint that colour.
void setPanelColour(QFrame* panel, QPalette::ColorRole role) {
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, QApplication::palette().color(role));
  panel->setPalette(p);
  panel->setAutoFillBackground(true);
}

}  // namespace

// ---- message box ----

TEPOS_Form_Message::TEPOS_Form_Message(QWidget* parent) : QDialog(parent) {
  setObjectName("TEPOS_Form_Message");
  setWindowTitle("Message");
  // CustomizeWindowHint switches off the default title bar buttons, so the box asks for a title
  // but no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(590, 209);
  setFont(tahomaPixels(13));

  Image_ICONINFORMATION = makeControl<QLabel>(this, "Image_ICONINFORMATION");
  Image_ICONINFORMATION->setFixedSize(64, 64);
  Image_ICONINFORMATION->setPixmap(standardStyleIcon(this, QStyle::SP_MessageBoxInformation).pixmap(64, 64));
  Image_ICONERROR = makeControl<QLabel>(this, "Image_ICONERROR");
  Image_ICONERROR->setFixedSize(64, 64);
  Image_ICONERROR->setPixmap(standardStyleIcon(this, QStyle::SP_MessageBoxCritical).pixmap(64, 64));

  Memo_Message = makeControl<QPlainTextEdit>(this, "Memo_Message");
  Memo_Message->setReadOnly(true);
  Memo_Message->setFrameShape(QFrame::NoFrame);
  Memo_Message->setFont(tahomaPixels(16));
  Memo_Message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo_Message->viewport()->setCursor(Qt::ArrowCursor);
  QPalette mp = Memo_Message->palette();
  // The Base colour is the text area's background; with the button colour the memo no longer looks
  // like a field to type in.
  mp.setColor(QPalette::Base, palette().color(QPalette::Button));
  Memo_Message->setPalette(mp);
  // The memo gets the focus in showEvent and would otherwise see Enter, Escape and space before
  // the dialog does.
  Memo_Message->installEventFilter(this);

  SpeedButton_OK = makeControl<QPushButton>(this, "SpeedButton_OK", "OK");
  SpeedButton_OK->setFixedSize(77, 60);
  SpeedButton_OK->setFont(tahomaPixels(16, true));
  SpeedButton_OK->setAutoDefault(false);
  connect(SpeedButton_OK, &QPushButton::clicked, this, &QDialog::accept);

  // Both pictures share one column. A hidden widget takes no room in a layout, so the one
  // setMessage leaves visible moves to the top.
  auto* pictures = new QVBoxLayout;
  pictures->addWidget(Image_ICONINFORMATION);
  pictures->addWidget(Image_ICONERROR);
  pictures->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addLayout(pictures);
  top->addWidget(Memo_Message, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(SpeedButton_OK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(bottom);
}

void TEPOS_Form_Message::setMessage(const std::string& text, const std::string& caption, int kind) {
  // Windows line breaks become plain ones, so each shows as one break.
  QString t = toQ(text);
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  Memo_Message->setPlainText(t);
  setWindowTitle(toQ(caption));
  SpeedButton_OK->show();
  const bool error = kind == MB_ICONERROR;
  // Both pictures are set on each call, so a form that is used again does not keep the one from
  // its previous message.
  Image_ICONERROR->setVisible(error);
  Image_ICONINFORMATION->setVisible(!error);
  QApplication::beep();
}

// The focus goes to the memo so that arrow and page keys scroll a long text; the closing keys then
// arrive through eventFilter.
void TEPOS_Form_Message::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Memo_Message->setFocus();
  Memo_Message->setCursorWidth(0);  // reads like a label, still scrolls and takes keys
}

// Enter (13), Escape (27) and space all accept. Without this, Escape would reach QDialog and
// reject, giving a different result from OK. True means the key was used up.
bool TEPOS_Form_Message::FormKeyPress(char key) {
  if (key == 13 || key == 27 || key == ' ') {
    accept();
    return true;
  }
  return false;
}

// Handles keys that do not go to the memo first, for instance those that reach the dialog while
// the button has the focus.
void TEPOS_Form_Message::keyPressEvent(QKeyEvent* event) {
  if (FormKeyPress(keyEventChar(event))) return;
  QDialog::keyPressEvent(event);
}

bool TEPOS_Form_Message::eventFilter(QObject* watched, QEvent* event) {
  // True stops the key before the memo gets it; other keys go on, so scrolling still works.
  if (watched == Memo_Message && event->type() == QEvent::KeyPress)
    if (FormKeyPress(keyEventChar(static_cast<QKeyEvent*>(event)))) return true;
  return QDialog::eventFilter(watched, event);
}

void showEposMessage(const std::string& text, const std::string& caption, int kind) {
  // With no active window the parent is null and the box stands on its own. The form is destroyed
  // on return.
  TEPOS_Form_Message form(QApplication::activeWindow());
  form.setMessage(text, caption, kind);
  showModal(form);
}

// ---- keypad ----

TEPOS_Frame_NumberEdit::TEPOS_Frame_NumberEdit(QWidget* parent) : QFrame(parent) {
  setObjectName("EPOS_Frame_NumberEdit");
  setFixedSize(210, 326);
  setFont(tahomaPixels(19));
  Edit_Value = makeControl<QLineEdit>(this, "Edit_Value");
  Edit_Value->setFixedWidth(192);
  Edit_Value->installEventFilter(this);

  auto* grid = new QGridLayout;
  grid->setSpacing(3);
  // Addresses of the member pointers, so that the loop can fill them by number: digit d belongs to
  // entry d - 1.
  QPushButton** digits[] = {&SpeedButton_1, &SpeedButton_2, &SpeedButton_3, &SpeedButton_4, &SpeedButton_5,
                            &SpeedButton_6, &SpeedButton_7, &SpeedButton_8, &SpeedButton_9};
  for (int d = 1; d <= 9; ++d) {
    auto* b = new QPushButton(QString::number(d), this);
    b->setObjectName(QString("SpeedButton_%1").arg(d));
    b->setFixedSize(60, 60);
    b->setFont(tahomaPixels(13, true));
    // A tapped key must not take the focus, or the edit would lose it and further typing would go
    // elsewhere.
    b->setFocusPolicy(Qt::NoFocus);
    *digits[d - 1] = b;
    // Digit 1 gives row 2, column 0; digit 5 gives row 1, column 1; digit 9 gives row 0, column 2.
    const int row = 2 - (d - 1) / 3;  // 7 8 9 on top
    grid->addWidget(b, row, (d - 1) % 3);
    // The digit is captured by value, as the loop variable is gone by the time a key is clicked.
    connect(b, &QPushButton::clicked, this, [this, d] { digitClick(static_cast<char>('0' + d)); });
  }
  SpeedButton0 = makeControl<QPushButton>(this, "SpeedButton0", "0");
  SpeedButton0->setFixedSize(123, 60);
  SpeedButton0->setFont(tahomaPixels(13, true));
  SpeedButton0->setFocusPolicy(Qt::NoFocus);
  connect(SpeedButton0, &QPushButton::clicked, this, [this] { digitClick('0'); });
  // Spans two columns, hence the width of 123: two keys of 60 and the spacing of 3.
  grid->addWidget(SpeedButton0, 3, 0, 1, 2);
  SpeedButton_Clear = makeControl<QPushButton>(this, "SpeedButton_Clear", "CLR");
  SpeedButton_Clear->setFixedSize(60, 60);
  SpeedButton_Clear->setFont(tahomaPixels(13, true));
  SpeedButton_Clear->setFocusPolicy(Qt::NoFocus);
  SpeedButton_Clear->setStyleSheet("color: red;");
  connect(SpeedButton_Clear, &QPushButton::clicked, this, [this] { clear(); });
  grid->addWidget(SpeedButton_Clear, 3, 2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Edit_Value);
  layout->addLayout(grid);
  layout->addStretch(1);
}

std::string TEPOS_Frame_NumberEdit::getText() const { return fromQ(Edit_Value->text()); }
void TEPOS_Frame_NumberEdit::clear() { Edit_Value->clear(); }
// Changes the display alone; getText still returns the characters as entered.
void TEPOS_Frame_NumberEdit::setPasswordMode() {
  Edit_Value->setStyleSheet("lineedit-password-character: 42;");  // each character shown as "*"
  Edit_Value->setEchoMode(QLineEdit::Password);
}
void TEPOS_Frame_NumberEdit::setMaxLength(int n) { Edit_Value->setMaxLength(n); }

void TEPOS_Frame_NumberEdit::appendText(const std::string& text) {
  // Keeps the caret where it was, as the digit keys do.
  const int caret = Edit_Value->cursorPosition();
  // The text goes to the end wherever the caret stands: with "12" and the caret after the 1,
  // adding "3" gives "123" with the caret still after the 1. setText moves the caret to the end,
  // so it has to be put back afterwards.
  Edit_Value->setText(Edit_Value->text() + toQ(text));
  Edit_Value->setCursorPosition(caret);
}

void TEPOS_Frame_NumberEdit::digitClick(char digit) {
  // The digit keys respect the maximum length, as typing does.
  if (Edit_Value->text().size() >= Edit_Value->maxLength()) return;
  appendText(std::string(1, digit));
}

bool TEPOS_Frame_NumberEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit_Value && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const char c = keyEventChar(key);
    if (c == 13) return false;  // Enter is the holder's to handle
    // Escape (27), Tab (9) and keys whose character is 0 pass, so leaving the field by key keeps
    // working. Of the rest, those isNumericEntryKey refuses never reach the edit.
    if (c != 0 && c != 27 && c != 9 && !isNumericEntryKey(c)) return true;  // dropped
  }
  return QFrame::eventFilter(watched, event);
}

// ---- Yes/No selector ----

TEPOS_Frame_Checkbox::TEPOS_Frame_Checkbox(QWidget* parent) : QFrame(parent) {
  setObjectName("EPOS_Frame_Checkbox");
  setFixedSize(174, 36);
  QFont f("Tahoma", 12);
  f.setBold(true);
  // Returns the panel and sets the button member through the reference. The button is flat so that
  // the panel's colour, which marks the choice, shows around and behind the caption.
  auto makePanel = [this, &f](const char* panelName, const char* buttonName, const char* caption,
                              QPushButton*& button) {
    auto* panel = new QFrame(this);
    panel->setObjectName(panelName);
    panel->setFixedSize(85, 34);
    setPanelColour(panel, QPalette::Highlight);
    button = new QPushButton(caption, panel);
    button->setObjectName(buttonName);
    button->setFont(f);
    button->setFlat(true);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(button);
    return panel;
  };
  Panel_Yes = makePanel("Panel_Yes", "SpeedButton_Yes", "Yes", SpeedButton_Yes);
  Panel_No = makePanel("Panel_No", "SpeedButton_No", "No", SpeedButton_No);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(2);
  layout->addWidget(Panel_Yes);
  layout->addWidget(Panel_No);
  connect(SpeedButton_Yes, &QPushButton::clicked, this, [this] { setChecked(true); });
  connect(SpeedButton_No, &QPushButton::clicked, this, [this] { setChecked(false); });
}

void TEPOS_Frame_Checkbox::setChecked(bool value) {
  if (!sizesTaken_) {
    // Taken once, before any caption is shrunk: 12 points give 12 and 9. Measured again after No
    // was chosen, the Yes caption would already be at 9 and the sizes would fall to 9 and 6. The
    // font must be set in points, since pointSize() is -1 for a pixel-sized one.
    largeFontSize = SpeedButton_Yes->font().pointSize();
    smallFontSize = largeFontSize - 3;
    sizesTaken_ = true;
  }
  yesSelected = value;
  QPushButton* chosen = value ? SpeedButton_Yes : SpeedButton_No;
  QPushButton* other = value ? SpeedButton_No : SpeedButton_Yes;
  QFont big = chosen->font();
  big.setPointSize(largeFontSize);
  chosen->setFont(big);
  QFont small = other->font();
  small.setPointSize(smallFontSize);
  other->setFont(small);
  setPanelColour(value ? Panel_Yes : Panel_No, QPalette::Highlight);
  setPanelColour(value ? Panel_No : Panel_Yes, QPalette::Button);
}
