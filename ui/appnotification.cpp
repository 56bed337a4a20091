/*
 * Shows a short message in a frameless window above the others and takes it away again by a timer.
 * The constructor builds the labels and the timer and publishes the window through a global
 * pointer. Each showNotification call replaces the text and colour, restarts the countdown and
 * moves the window to its corner; the timer's handler then clears and hides it.
 */
#include "ui/appnotification.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/controls.h"
#include "values/identity.h"
#include "platform/qtext.h"

TForm_AppNotification* Form_AppNotification = nullptr;

namespace {
QFont boldTahoma(int pixels) {
  QFont f("Tahoma");
  f.setPixelSize(pixels);
  f.setBold(true);
  return f;
}
}  // namespace

TForm_AppNotification::TForm_AppNotification(QWidget* parent)
    : QFrame(parent, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
  setObjectName("Form_AppNotification");
  setFixedSize(418, 98);
  setFrameStyle(QFrame::Panel | QFrame::Raised);  // the bevel round the notice
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(85, 85, 85));
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);

  Label_AppTitle = makeControl<QLabel>(this, "Label_AppTitle");
  Label_AppTitle->setFont(boldTahoma(16));
  Label_Message = makeControl<QLabel>(this, "Label_Message");
  Label_Message->setFixedSize(402, 61);
  Label_Message->setWordWrap(true);
  Label_Message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_Message->setFont(boldTahoma(13));
  defaultMessageColour = Qt::white;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 4);
  layout->addWidget(Label_AppTitle);
  layout->addWidget(Label_Message);

  Timer_Notification = makeControl<QTimer>(this, "Timer_Notification");
  connect(Timer_Notification, &QTimer::timeout, this, [this] { Timer_NotificationTimer(); });
  // The first living instance holds the global pointer; a further one leaves it alone.
  if (!Form_AppNotification) Form_AppNotification = this;
}

TForm_AppNotification::~TForm_AppNotification() {
  // Destroying an instance that is not the published one must not clear the pointer to the other.
  if (Form_AppNotification == this) Form_AppNotification = nullptr;
}

void TForm_AppNotification::showNotification(const std::string& text, const QColor& colour, int seconds) {
  QPalette p = Label_Message->palette();
  p.setColor(QPalette::WindowText, colour.isValid() ? colour : defaultMessageColour);
  Label_Message->setPalette(p);
  Label_AppTitle->setText(toQ(appTitle));
  Label_Message->setText(toQ(text));
  Label_Message->show();
  // A message arriving while another is showing gets its full time: 5 seconds give a fresh 5000
  // ms.
  Timer_Notification->stop();
  Timer_Notification->start(seconds * 1000);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // QRect's right() and bottom() are the last pixels inside, hence the + 1: an area 1920 wide
    // starting at 0 has right() 1919, so x becomes 1920 - 418 = 1502.
    const QRect area = screen->availableGeometry();
    move(area.right() + 1 - width(), area.bottom() + 1 - height());
  }
  show();
  // Paints the text at once instead of at the next event loop pass, so it appears even if the
  // caller stays busy.
  Label_Message->repaint();
}

void TForm_AppNotification::Timer_NotificationTimer() {
  // The timer repeats by default, so it is stopped here or it would fire again every interval.
  Timer_Notification->stop();
  Label_Message->clear();
  Label_Message->hide();
  hide();
}
