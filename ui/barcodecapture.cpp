/*
 * Switches between idle, where keyPress decides whether a character opens a capture, and
 * capturing, where it appends characters until timerFired hands the code over. begin settles for
 * the whole capture whether the timer or Enter ends it, so a changed delay counts from the next
 * one.
 */
#include "ui/barcodecapture.h"

#include <QString>
#include <QTimer>

#include "core/localoptions.h"
#include "platform/qtext.h"

BarcodeCapture::BarcodeCapture(Start start, QTimer* timer, QObject* parent)
    : QObject(parent), start_(start), timer_(timer ? timer : new QTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &BarcodeCapture::timerFired);
}

namespace {
bool isEnter(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
}  // namespace

void BarcodeCapture::begin(QChar first) {
  capturing_ = true;
  // An Enter that opens a timed capture is left out: Enter, 1, 2 gives "12".
  buffer_ = isEnter(first) ? std::string() : fromQ(QString(first));
  const int delay = localOptions.scanIntervalDelay;
  timed_ = delay > 0;
  if (timed_) {
    timer_->setInterval(delay);
    timer_->start();
  }
}

bool BarcodeCapture::keyPress(QChar c) {
  if (capturing_) {
    if (!isEnter(c))
      buffer_ += fromQ(QString(c));
    else if (!timed_)
      timerFired();
    return true;
  }
  if (start_ == Start::OperatorCard || start_ == Start::ContactCard) {
    const char mark = start_ == Start::OperatorCard ? 'O' : 'C';
    // The opening letter matches in either case and stays in the code as typed.
    if (c != QLatin1Char(mark) && c != QLatin1Char(static_cast<char>(mark + ('a' - 'A')))) return false;
    begin(c);
    return true;
  }
  // Without a timer a lone Enter would end an empty capture at once: it is only swallowed.
  if (isEnter(c) && localOptions.scanIntervalDelay <= 0) return true;
  begin(c);
  return true;
}

void BarcodeCapture::timerFired() {
  timer_->stop();
  if (!capturing_) return;
  // The state is reset before the call, so the handler can start a new capture without this one
  // overwriting it.
  std::string code;
  code.swap(buffer_);
  capturing_ = false;
  if (onCaptured) onCaptured(code);
}

void BarcodeCapture::cancel() {
  timer_->stop();
  capturing_ = false;
  buffer_.clear();
}
