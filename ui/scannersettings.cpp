#include "ui/scannersettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/localoptions.h"
#include "ui/controls.h"
#include "ui/windowplace.h"

TForm_ScannerSettings::TForm_ScannerSettings(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ScannerSettings");
  setWindowTitle("Barcode Scanner Settings");
  setFixedSize(598, 176);

  Label_ScanRepeatDelay = makeControl<QLabel>(this, "Label_ScanRepeatDelay", "Scan Repeat Delay");
  CSpinEdit_ScanIntervalDelay = makeControl<QSpinBox>(this, "CSpinEdit_ScanIntervalDelay");
  CSpinEdit_ScanIntervalDelay->setRange(0, 3000);
  TrackBar_ScanIntervalDelay = makeControl<QSlider>(this, "TrackBar_ScanIntervalDelay");
  TrackBar_ScanIntervalDelay->setOrientation(Qt::Horizontal);
  const OkCancelRow buttons = makeOkCancelRow(this);
  Button_OK = buttons.ok;
  Button_Cancel = buttons.cancel;

  auto* row = new QHBoxLayout;
  row->addWidget(Label_ScanRepeatDelay);
  row->addWidget(CSpinEdit_ScanIntervalDelay);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(TrackBar_ScanIntervalDelay);
  layout->addStretch(1);
  layout->addLayout(buttons.layout);

  connect(TrackBar_ScanIntervalDelay, &QSlider::valueChanged, this, [this] { TrackBar_ScanIntervalDelayChange(); });
  connect(CSpinEdit_ScanIntervalDelay, &QSpinBox::valueChanged, this, [this] { CSpinEdit_ScanIntervalDelayChange(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

  centreOverOwner(this, owner);
}

void TForm_ScannerSettings::setup() {
  updating = true;
  TrackBar_ScanIntervalDelay->setRange(CSpinEdit_ScanIntervalDelay->minimum(), CSpinEdit_ScanIntervalDelay->maximum());
  CSpinEdit_ScanIntervalDelay->setValue(localOptions.scanIntervalDelay);
  TrackBar_ScanIntervalDelay->setValue(localOptions.scanIntervalDelay);
  updating = false;
}

void TForm_ScannerSettings::TrackBar_ScanIntervalDelayChange() {
  if (updating) return;
  updating = true;
  CSpinEdit_ScanIntervalDelay->setValue(TrackBar_ScanIntervalDelay->value());
  updating = false;
}

// A value typed into the spin edit moves the track bar too, so the two never disagree.
void TForm_ScannerSettings::CSpinEdit_ScanIntervalDelayChange() {
  if (updating) return;
  updating = true;
  TrackBar_ScanIntervalDelay->setValue(CSpinEdit_ScanIntervalDelay->value());
  updating = false;
}

void TForm_ScannerSettings::Button_OKClick() {
  localOptions.scanIntervalDelay = CSpinEdit_ScanIntervalDelay->value();
  accept();
}

void TForm_ScannerSettings::Button_CancelClick() { reject(); }
