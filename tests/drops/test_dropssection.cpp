// The Drops section in a real main window against a real quenlow-server on the demo database:
// the diary after log-in, and the "DL-" codes of the Scan Barcode page.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

#include "drops/dropslist.h"
#include "drops/jobinfo.h"
#include "platform/qtext.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "ui/output.h"
#include "ui/recordlist.h"

namespace {

class DropsSectionWindow : public testsupport::LoggedInMainWindow {
 protected:
  TFrame_DropsList* frame() const { return form->findChild<TFrame_DropsList*>("Frame_DropsList1"); }
  std::vector<int> listed() const {
    std::vector<int> ids;
    for (int r = 0; r < frame()->RzListView_Drops->rowCount(); ++r) ids.push_back(frame()->getDropIdAt(r));
    return ids;
  }
  void scan(const std::string& code) {
    QTest::keyClicks(form->JvPageControl_Main, QString::fromStdString(code + "\r"));
    form->Timer_ScanTabBarcodeEndTimer();
  }
  static std::string dayCode(int days) {
    return fromQ(QDate::currentDate().addDays(days).toString("yyyyMMdd"));
  }

  // The program entry's connections register the Drops section for every main window.
  testsupport::MessageBoxRecorder boxes;
  TForm_Output output;
};

TEST_F(DropsSectionWindow, AfterLogInTheDiaryListsTodayForTheCollectionVan) {
  ASSERT_NE(frame(), nullptr);
  EXPECT_EQ(frame()->parentWidget(), form->TabSheet_Drops);
  // A new computer's profile has no van of its own: the organisation's collection van.
  EXPECT_EQ(frame()->ComboBox_Vans->currentText(), "Blue van");
  EXPECT_EQ(frame()->ComboBox_DropSlots->currentText(), "(all)");
  EXPECT_EQ(frame()->getDisplayedDate().toQDate(), QDate::currentDate());
  EXPECT_EQ(listed(), (std::vector<int>{108, 109}));
  EXPECT_EQ(fromQ(frame()->Frame_JobInfo1->Label_Drops->text()), "Drops: 2");
  EXPECT_EQ(frame()->getDayListCode(), "DL-" + dayCode(0) + "/1/-1");
  // Choosing the tab lists nothing again.
  frame()->RzListView_Drops->setCurrentRow(1);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_Drops);
  EXPECT_EQ(frame()->getSelectedDropId(), 109);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

TEST_F(DropsSectionWindow, ADayCodeOnTheScanPageOpensThatDayVanAndSlot) {
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  scan("DL-" + dayCode(2) + "/2/1");
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Drops);
  EXPECT_EQ(frame()->getDisplayedDate().toQDate(), QDate::currentDate().addDays(2));
  EXPECT_EQ(frame()->ComboBox_Vans->currentText(), "White van");
  EXPECT_EQ(frame()->ComboBox_DropSlots->currentText(), "All day");
  EXPECT_EQ(listed(), std::vector<int>{104});
  EXPECT_EQ(frame()->getDayListCode(), "DL-" + dayCode(2) + "/2/1");

  // A van that is not listed: the day for all vans.
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  scan("DL-" + dayCode(0) + "/99/-1");
  EXPECT_EQ(form->JvPageControl_Main->currentWidget(), form->TabSheet_Drops);
  EXPECT_EQ(frame()->getSelectedVanId(), -1);
  EXPECT_EQ(frame()->ComboBox_DropSlots->currentText(), "(all)");
  EXPECT_EQ(listed(), (std::vector<int>{108, 110, 109}));
  EXPECT_EQ(fromQ(frame()->Frame_JobInfo1->Label_Van->text()), "All Vans");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

}  // namespace
