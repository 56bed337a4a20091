#include "drops/dropssection.h"

#include <QDate>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

#include "core/datamodule_sqlserver.h"
#include "drops/jobinfo.h"
#include "drops/vanavailability.h"
#include "platform/modal.h"
#include "platform/outputsink.h"
#include "ui/controls.h"
#include "ui/topbar.h"
#include "values/datetimetext.h"

TFrame_DropsDay::TFrame_DropsDay(QWidget* parent) : QWidget(parent) {
  setObjectName("TFrame_DropsDay");
  auto* layout = new QVBoxLayout(this);
  Frame_TopBar_Drops = makeControl<TFrame_TopBar>(this, "Frame_TopBar_Drops");
  Frame_TopBar_Drops->setCaption("Drops by Day");
  layout->addWidget(Frame_TopBar_Drops);

  auto* row = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  MonthCalendar_DisplayDate = makeControl<QCalendarWidget>(this, "MonthCalendar_DisplayDate");
  MonthCalendar_DisplayDate->setGridVisible(true);
  left->addWidget(MonthCalendar_DisplayDate);
  Button_VanAvailability = makeControl<QPushButton>(this, "Button_VanAvailability", "Van Availability");
  left->addWidget(Button_VanAvailability);
  Panel_NotAllVansAvailable =
      makeControl<QLabel>(this, "Panel_NotAllVansAvailable", "NOT ALL VANS ARE AVAILABLE TODAY");
  Panel_NotAllVansAvailable->setAlignment(Qt::AlignCenter);
  Panel_NotAllVansAvailable->setStyleSheet(
      "background-color: rgb(255,0,0); color: white; font-weight: bold; padding: 4px;");
  Panel_NotAllVansAvailable->setVisible(false);
  left->addWidget(Panel_NotAllVansAvailable);
  left->addStretch(1);
  row->addLayout(left);
  Frame_JobInfo1 = new TFrame_JobInfo(this);
  Frame_JobInfo1->setObjectName("Frame_JobInfo1");
  row->addWidget(Frame_JobInfo1, 1, Qt::AlignTop);
  layout->addLayout(row, 1);

  Button_VanAvailability->setEnabled(false);
  connect(MonthCalendar_DisplayDate, &QCalendarWidget::selectionChanged, this, [this] {
    if (active) refreshDay();
  });
  connect(Button_VanAvailability, &QPushButton::clicked, this, [this] { Button_VanAvailabilityClick(); });
}

DateTime TFrame_DropsDay::getDisplayedDate() const {
  return DateTime::fromQDate(MonthCalendar_DisplayDate->selectedDate());
}

void TFrame_DropsDay::setDisplayedDate(DateTime date) {
  active = true;
  Button_VanAvailability->setEnabled(true);
  {
    const QSignalBlocker quiet(MonthCalendar_DisplayDate);
    MonthCalendar_DisplayDate->setSelectedDate(date.toQDate());
  }
  refreshDay();
}

void TFrame_DropsDay::clearDay() {
  active = false;
  Button_VanAvailability->setEnabled(false);
  Panel_NotAllVansAvailable->setVisible(false);
  Frame_JobInfo1->clear();
}

void TFrame_DropsDay::refreshDay() {
  const DateTime date = getDisplayedDate();
  vansDayInfo.load(date);
  Panel_NotAllVansAvailable->setVisible(!vansDayInfo.allVansAvailable());

  DropRecords drops;
  DataSet ds;
  if (mainDatabase().RunSelectQuery(
          ds,
          "select d.DropId, d.DropDate, s.DropSlotName, a.calc_FullName, a.CompanyName, a.address, a.PostCode, "
          "t.ContactTypeName, d.DropOptionsText, v.VanName, d.calc_dropRevenue, d.calc_deliveryCount, "
          "d.calc_deliveryWeight, d.calc_collectionCount, d.calc_collectionWeight, d.DropFlagged "
          "from drops d inner join vans v on v.VanId=d.fkVanId inner join DropSlots s on s.DropSlotId=d.fkDropSlotId "
          "inner join addresses a on a.AddressId=d.fkDropAddressId inner join contacts c on c.ContactId=a.fkContactId "
          "left join ContactTypes t on t.ContactTypeId=c.fkContactTypeId where d.DropDate=" +
              dateToSqlConvert(date) + " order by s.SortOrder, d.DropId")) {
    for (; !ds.eof(); ds.next()) drops.addFromDataSet(ds);
  }
  // All vans: the job can go ahead as planned only when every van in use works that day.
  Frame_JobInfo1->update(date, -1, -1, vansDayInfo.allVansAvailable(), drops.count(),
                         drops.getCollectionItemsTotal(), drops.getDeliveryItemsTotal(),
                         drops.getCollectionWeightTotal(), drops.getDeliveryWeightTotal(), drops.getRevenueTotal());
}

void TFrame_DropsDay::Button_VanAvailabilityClick() {
  {
    TForm_VanAvailability dialog(window());
    dialog.setup(getDisplayedDate());
    showModal(dialog);
  }
  refreshDay();
}

namespace {

class DropsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Drops"; }
  void build(QWidget* tab) override {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TFrame_DropsDay(tab);
    layout->addWidget(frame_);
  }
  void setUp() override {
    writeOutput("Initialising Drops section...");
    if (frame_) frame_->setDisplayedDate(DateTime::now().date());
  }
  void close() override {
    if (frame_) frame_->clearDay();
  }
  void tabShown() override {
    if (frame_ && mainDatabaseIsOpen()) frame_->refreshDay();
  }

 private:
  TFrame_DropsDay* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerDropsSection() {
  return SectionRegistration([] { return std::make_unique<DropsSection>(); });
}
