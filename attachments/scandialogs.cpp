/*
 * Lets the operator pick a scanner and then shows a page being read. The selection window keeps
 * its devices in the same order as its lines, so a row number leads back to a device. The progress
 * window reads on a worker thread, which leaves its result in members of its own and posts a call
 * to the window's thread. There readingEnded joins the worker, takes over the result and closes
 * the window. A cancel only asks the device to stop, so it ends by the same path.
 */
#include "attachments/scandialogs.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/qtext.h"
#include "ui/controls.h"

std::string describeDevice(const sane::DeviceInfo& device) {
  // The device name stands alone when vendor and model are both empty. With a model but no vendor,
  // no space is put in front.
  std::string text = device.vendor;
  if (!device.model.empty()) text += (text.empty() ? "" : " ") + device.model;
  return text.empty() ? device.name : text + " (" + device.name + ")";
}

TForm_SelectScanSource::TForm_SelectScanSource(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_SelectScanSource");
  setWindowTitle("Select Source");
  Label_Sources = makeControl<QLabel>(this, "Label_Sources", "Sources:");
  ListBox_Sources = makeControl<QListWidget>(this, "ListBox_Sources");
  const OkCancelRow row = makeOkCancelRow(this);
  Button_OK = row.ok;
  Button_Cancel = row.cancel;
  Button_OK->setText("Select");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_Sources);
  layout->addWidget(ListBox_Sources, 1);
  layout->addLayout(row.layout);
  resize(380, 260);
  connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListBox_Sources, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

void TForm_SelectScanSource::setup(const std::vector<sane::DeviceInfo>& devices) {
  // Row i of the list stands for devices_[i], so the list must be neither sorted nor filtered.
  devices_ = devices;
  ListBox_Sources->clear();
  for (const sane::DeviceInfo& d : devices) ListBox_Sources->addItem(toQ(describeDevice(d)));
  if (!devices.empty()) ListBox_Sources->setCurrentRow(0);
}

sane::DeviceInfo TForm_SelectScanSource::getSource() const {
  const int row = ListBox_Sources->currentRow();
  // currentRow is -1 when nothing is selected. Select can still be pressed then, so callers must
  // check the result for an empty name.
  if (row < 0 || row >= static_cast<int>(devices_.size())) return {};
  return devices_[static_cast<size_t>(row)];
}

TForm_ScanProgress::TForm_ScanProgress(QWidget* owner, sane::Device& device, const std::string& sourceText)
    : QDialog(owner), device_(device) {
  setObjectName("Form_ScanProgress");
  setWindowTitle("Scanning");
  Label_ScanStatus = makeControl<QLabel>(this, "Label_ScanStatus", toQ("Scanning from " + sourceText + "..."));
  // The text holds names reported by the device, which must not be taken for markup.
  Label_ScanStatus->setTextFormat(Qt::PlainText);
  ProgressBar_Scan = makeControl<QProgressBar>(this, "ProgressBar_Scan");
  ProgressBar_Scan->setRange(0, 0);  // busy until the page's size is known
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label_ScanStatus);
  layout->addWidget(ProgressBar_Scan);
  layout->addLayout(buttons);
  resize(360, 120);
  timer_ = new QTimer(this);
  timer_->setInterval(100);
  // Progress is polled from the window's thread, because the worker must not touch widgets.
  connect(timer_, &QTimer::timeout, this, [this] { showProgress(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { reject(); });
}

TForm_ScanProgress::~TForm_ScanProgress() {
  // Destroying a thread that is still joinable ends the program. The cancel comes first, or join
  // would wait for the rest of the page.
  if (reader_.joinable()) {
    device_.cancel();
    reader_.join();
  }
}

void TForm_ScanProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A window may be shown again after being hidden; a second reading must not start over the
  // first.
  if (started_) return;
  // The reading starts once the window shows, so that its end is always met by the window's
  // own message loop.
  started_ = true;
  // Set before the thread exists. Set afterwards, it could overwrite the false of a reading that
  // ended at once, and Cancel would wait for an end already past.
  running_ = true;
  timer_->start();
  reader_ = std::thread([this] {
    // The window's thread leaves readOutcome_ and readImage_ alone until it has joined the worker,
    // so they need no lock.
    readOutcome_ = device_.readImage(readImage_);
    running_ = false;
    QMetaObject::invokeMethod(this, [this] { readingEnded(); }, Qt::QueuedConnection);
  });
}

void TForm_ScanProgress::showProgress() {
  const int64_t expected = device_.bytesExpected();
  // Until the expected size is known the bar stays in its busy state.
  if (expected <= 0) return;
  ProgressBar_Scan->setRange(0, 1000);
  // Scaled to thousandths so that large byte counts fit the bar's int range: 250000 of 1000000
  // bytes gives 250. More bytes than expected stop at 1000.
  ProgressBar_Scan->setValue(static_cast<int>(std::min<int64_t>(1000, device_.bytesRead() * 1000 / expected)));
}

void TForm_ScanProgress::readingEnded() {
  // The join makes the worker's writes visible here, so it must come before the result is read.
  if (reader_.joinable()) reader_.join();
  timer_->stop();
  outcome_ = readOutcome_;
  image_ = std::move(readImage_);
  done(outcome_ == sane::ReadOutcome::Image ? QDialog::Accepted : QDialog::Rejected);
}

void TForm_ScanProgress::reject() {
  // Not running means either that no reading was started, when the window may close at once, or
  // that the reading is over and the posted call is still to come. Closing in the second case
  // would lose a page already read.
  if (!running_) {
    if (!reader_.joinable()) QDialog::reject();
    return;  // the reading has just ended: readingEnded closes the window
  }
  device_.cancel();
  Label_ScanStatus->setText("Cancelling...");
  Button_Cancel->setEnabled(false);
}
