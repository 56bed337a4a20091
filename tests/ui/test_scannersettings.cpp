#include <QFile>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "core/localoptions.h"
#include "platform/settingsstore.h"
#include "ui/scanitems.h"
#include "ui/scannersettings.h"
#include "values/utilities.h"
#include "support/modaldriver.h"

using testsupport::click;
using testsupport::control;
using testsupport::ModalDriver;

namespace {

class ScannerSettings : public ::testing::Test {
 protected:
  void SetUp() override { saved = localOptions; }
  void TearDown() override { localOptions = saved; }
  static QString storeFile(const char* name) {
    return QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/" + name + ".ini");
  }
  localOptions_t saved;
};

TEST_F(ScannerSettings, ShowsTheStoredDelayAndKeepsBothControlsEqual) {
  QFile::remove(storeFile("Quenlow 5"));
  QFile::remove(storeFile("Quenlow 4"));
  localOptions.scanIntervalDelay = 1234;
  loadLocalOptions();
  TForm_ScannerSettings form;
  form.setup();
  EXPECT_EQ(form.windowTitle().toStdString(), "Barcode Scanner Settings");
  EXPECT_EQ(form.size(), QSize(598, 176));
  EXPECT_EQ(form.CSpinEdit_ScanIntervalDelay->value(), 300);
  EXPECT_EQ(form.TrackBar_ScanIntervalDelay->value(), 300);
  EXPECT_EQ(form.TrackBar_ScanIntervalDelay->maximum(), 3000);
  EXPECT_EQ(form.TrackBar_ScanIntervalDelay->minimum(), 0);

  form.TrackBar_ScanIntervalDelay->setValue(700);
  EXPECT_EQ(form.CSpinEdit_ScanIntervalDelay->value(), 700);
  form.CSpinEdit_ScanIntervalDelay->setValue(450);
  EXPECT_EQ(form.TrackBar_ScanIntervalDelay->value(), 450);
  EXPECT_EQ(localOptions.scanIntervalDelay, 300) << "nothing changes before OK";
}

TEST_F(ScannerSettings, OkStoresAndCancelDoesNot) {
  localOptions.scanIntervalDelay = 300;
  {
    TForm_ScannerSettings form;
    form.setup();
    form.CSpinEdit_ScanIntervalDelay->setValue(450);
    click(form, "Button_Cancel");
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(localOptions.scanIntervalDelay, 300);

  // Opened from the scan list's settings button.
  TEPOS_Form_ScanItems list;
  ModalDriver driver;
  driver.expect("Form_ScannerSettings", [](QDialog& d) {
    control<QSpinBox>(d, "CSpinEdit_ScanIntervalDelay")->setValue(450);
    click(d, "Button_OK");
  });
  click(list, "SpeedButton1");
  EXPECT_EQ(localOptions.scanIntervalDelay, 450);
  saveLocalOptions();
  RegistryKey key;
  ASSERT_TRUE(key.openKey(localOptionsKeyPath, false));
  EXPECT_EQ(readRegistryInteger(key, "scanIntervalDelay", -1), 450);
}

}  // namespace
