#pragma once
// The borderless dark notice at the bottom right of the screen, shown for some seconds.
#include <QColor>
#include <QFrame>
#include <string>

class QLabel;
class QTimer;

// The "no colour" value: the message keeps its default colour.
inline const QColor clNone{};

class TForm_AppNotification : public QFrame {
  Q_OBJECT
 public:
  explicit TForm_AppNotification(QWidget* parent = nullptr);
  ~TForm_AppNotification() override;

  void showNotification(const std::string& text, const QColor& colour, int seconds);

  QLabel* Label_AppTitle = nullptr;
  QLabel* Label_Message = nullptr;
  QTimer* Timer_Notification = nullptr;

  // The timer's handler: hides the notice.
  void Timer_NotificationTimer();

 private:
  QColor defaultMessageColour;
};

extern TForm_AppNotification* Form_AppNotification;
