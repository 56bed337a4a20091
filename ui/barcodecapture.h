#pragma once
// Barcode scanners type their codes as a burst of key presses. BarcodeCapture gathers one burst:
// its first character starts a one-shot timer of the per-computer scanner delay
// (localOptions.scanIntervalDelay, read at each start) and the code is complete when the timer
// fires; later characters do not restart it. Enter is never part of a code. With a delay of 0
// the capture has no timer and ends at the Enter the scanner sends after the code.
//
//   BarcodeCapture scan(BarcodeCapture::Start::AnyKey, Timer_ScanTabBarcodeEnd);
//   scan.onCaptured = [this](const std::string& code) { routeScannedCode(code, scanTargets); };
//   // in the key handler, for each typed character (Enter as '\r'):
//   if (scan.keyPress(ch)) swallow the key;
#include <QChar>
#include <QObject>

#include <functional>
#include <string>

class QTimer;

class BarcodeCapture : public QObject {
  Q_OBJECT
 public:
  enum class Start {
    OperatorCard,  // Login and Locked pages: "O" or "o" starts a capture, other keys pass
    ContactCard,   // contact scan dialog: "C" or "c" starts a capture, other keys pass
    AnyKey         // Scan Barcode section: every key starts a capture or joins it
  };
  // The timer ends the capture; without one the capture makes its own. Its timeout is
  // connected here: do not connect it to anything else.
  explicit BarcodeCapture(Start start, QTimer* timer = nullptr, QObject* parent = nullptr);

  // One typed character. True when the character is swallowed (it must not reach the focused
  // control).
  bool keyPress(QChar c);
  // The end of the capture (the timer's handler): hands the gathered code to onCaptured, with
  // the buffer emptied and the capture idle first. Does nothing while idle.
  void timerFired();
  // Drops a running capture without handing it on (the window's pages being reset).
  void cancel();

  bool capturing() const { return capturing_; }
  const std::string& buffer() const { return buffer_; }
  QTimer* timer() const { return timer_; }

  std::function<void(const std::string& code)> onCaptured;

 private:
  void begin(QChar first);
  Start start_;
  QTimer* timer_;
  bool capturing_ = false;
  bool timed_ = false;  // this capture ends by its timer, not by Enter
  std::string buffer_;
};
