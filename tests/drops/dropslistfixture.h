#pragma once
// The drops diary frame on the demo database (dropsTest::DropsUiTest: operator 1234 logged in,
// the script host started, message boxes recorded), with helpers to plant drops far from the
// demo drops and read the list back.
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QLocale>

#include <memory>
#include <string>
#include <vector>

#include "drops/dropsfixture.h"
#include "drops/dropslist.h"
#include "support/listlines.h"
#include "ui/recordlist.h"

namespace dropsTest {

class DropsListTest : public DropsUiTest {
 protected:
  void SetUp() override {
    DropsUiTest::SetUp();
    frame = std::make_unique<TFrame_DropsList>();
    frame->resize(1200, 800);
  }
  void TearDown() override {
    frame.reset();
    DropsUiTest::TearDown();
  }

  // Sets the frame up on the day so many days from today, for all vans and slots.
  void setUpOn(int days, bool picker = false, int vanId = -1, int slotId = -1) {
    frame->setup(picker, DateTime::now().date().addDays(days), vanId, slotId);
  }
  static QDate day(int days) { return QDate::currentDate().addDays(days); }
  // "Wednesday 16 July 2025", as the caption bar writes a day.
  static std::string longDay(const QDate& d) {
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(d, "dddd d MMMM yyyy").toStdString();
  }
  static void link(int dropId, int itemId, bool delivery) {
    exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (" + std::to_string(dropId) + ", " +
         std::to_string(itemId) + ", " + (delivery ? "1" : "0") + ")");
  }

  // The drop ids of the list's lines, in the list's order.
  std::vector<int> listedDrops() const {
    std::vector<int> ids;
    for (int r = 0; r < frame->RzListView_Drops->rowCount(); ++r) ids.push_back(frame->getDropIdAt(r));
    return ids;
  }
  // The texts of the column with that caption, line by line.
  std::vector<std::string> column(const std::string& caption) const {
    for (int c = 0; c < frame->RzListView_Drops->columnCount(); ++c)
      if (frame->RzListView_Drops->columnCaption(c).toStdString() == caption)
        return testsupport::columnTexts(frame->RzListView_Drops, c);
    ADD_FAILURE() << "no column " << caption;
    return {};
  }
  static void select(QComboBox* box, const std::string& text) {
    const int at = box->findText(QString::fromStdString(text));
    ASSERT_GE(at, 0) << text;
    box->setCurrentIndex(at);
  }
  static std::vector<std::string> entries(const QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }

  std::unique_ptr<TFrame_DropsList> frame;
};

}  // namespace dropsTest
