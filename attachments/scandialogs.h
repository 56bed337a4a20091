#pragma once
// The two windows of an acquisition (attachments/twainclass.h): the choice among several
// scanners, and the progress of a page being read with its Cancel.
#include <QDialog>
#include <QImage>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/sanescanner.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

// How the operator knows a device: "Noname frontend-tester (test:0)", or its name alone.
std::string describeDevice(const sane::DeviceInfo& device);

// "Select Source": one line per device SANE lists, the first selected; OK (or a double click)
// chooses the selected one.
class TForm_SelectScanSource : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_SelectScanSource(QWidget* owner = nullptr);

  void setup(const std::vector<sane::DeviceInfo>& devices);
  // The device of the selected line; an empty one when none is selected.
  sane::DeviceInfo getSource() const;

  QLabel* Label_Sources = nullptr;
  QListWidget* ListBox_Sources = nullptr;
  QPushButton* Button_OK = nullptr;
  QPushButton* Button_Cancel = nullptr;

 private:
  std::vector<sane::DeviceInfo> devices_;
};

// "Scanning": reads one page from the open device on a worker thread from its showing on, and
// closes itself when the reading ends (accepted when an image came). Cancel, Escape and the
// close box stop the device; the window closes once the reading has stopped.
class TForm_ScanProgress : public QDialog {
  Q_OBJECT
 public:
  // device must stay open while the window lives. sourceText names the device to the operator.
  TForm_ScanProgress(QWidget* owner, sane::Device& device, const std::string& sourceText);
  ~TForm_ScanProgress() override;  // stops and waits for a reading still running

  // How the reading ended; Cancelled while it has not.
  sane::ReadOutcome outcome() const { return outcome_; }
  // The page read; null unless the outcome is Image.
  const QImage& image() const { return image_; }

  QLabel* Label_ScanStatus = nullptr;
  QProgressBar* ProgressBar_Scan = nullptr;
  QPushButton* Button_Cancel = nullptr;

  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void readingEnded();
  void showProgress();

  sane::Device& device_;
  std::thread reader_;
  std::atomic<bool> running_{false};
  sane::ReadOutcome outcome_ = sane::ReadOutcome::Cancelled;
  sane::ReadOutcome readOutcome_ = sane::ReadOutcome::Cancelled;  // written by the reader
  QImage image_;
  QImage readImage_;  // written by the reader
  QTimer* timer_ = nullptr;
  bool started_ = false;
};
