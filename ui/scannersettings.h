#pragma once
// The scanner settings dialog: the time after a scanner's last keystroke at which the typed
// characters count as one complete code (the per-computer option scanIntervalDelay). OK sets
// the option; it is stored with the other per-computer options when the main window closes.
#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

class TForm_ScannerSettings : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_ScannerSettings(QWidget* owner = nullptr);

  // Both controls show the current scanIntervalDelay.
  void setup();

  void Button_OKClick();
  void Button_CancelClick();

  QLabel* Label_ScanRepeatDelay = nullptr;
  QSpinBox* CSpinEdit_ScanIntervalDelay = nullptr;
  QSlider* TrackBar_ScanIntervalDelay = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  void TrackBar_ScanIntervalDelayChange();
  void CSpinEdit_ScanIntervalDelayChange();
  bool updating = false;  // both controls are being set: neither echoes into the other
};
