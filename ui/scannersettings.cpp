#include "ui/scannersettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/localoptions.h"

TForm_ScannerSettings::TForm_ScannerSettings(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_ScannerSettings");
  setWindowTitle("Barcode Scanner Settings");
  setFixedSize(598, 176);

  Label_ScanRepeatDelay = new QLabel("Scan Repeat Delay", this);
  Label_ScanRepeatDelay->setObjectName("Label_ScanRepeatDelay");
  CSpinEdit_ScanIntervalDelay = new QSpinBox(this);
  CSpinEdit_ScanIntervalDelay->setObjectName("CSpinEdit_ScanIntervalDelay");
  CSpinEdit_ScanIntervalDelay->setRange(0, 3000);
  TrackBar_ScanIntervalDelay = new QSlider(Qt::Horizontal, this);
  TrackBar_ScanIntervalDelay->setObjectName("TrackBar_ScanIntervalDelay");
  Button_OK = new QPushButton("OK", this);
  Button_OK->setObjectName("Button_OK");
  Button_OK->setDefault(true);
  Button_Cancel = new QPushButton("Cancel", this);
  Button_Cancel->setObjectName("Button_Cancel");

  auto* row = new QHBoxLayout;
  row->addWidget(Label_ScanRepeatDelay);
  row->addWidget(CSpinEdit_ScanIntervalDelay);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_OK);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(TrackBar_ScanIntervalDelay);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(TrackBar_ScanIntervalDelay, &QSlider::valueChanged, this, [this] { TrackBar_ScanIntervalDelayChange(); });
  connect(CSpinEdit_ScanIntervalDelay, &QSpinBox::valueChanged, this, [this] { CSpinEdit_ScanIntervalDelayChange(); });
  connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });

  if (owner) {
    const QRect area = owner->window()->frameGeometry();
    move(area.center() - rect().center());
  }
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
