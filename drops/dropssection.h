#pragma once
// The Drops section of the main window: the day page on its tab, with the calendar, the Job
// Details panel of the day (all vans, the whole day), the notice shown when not every van works
// that day and the "Van Availability" dialog. Set up at every log-in on today's date.
#include <QWidget>

#include "drops/droprecords.h"
#include "drops/vansdayinfo.h"
#include "ui/sections.h"

class QCalendarWidget;
class QLabel;
class QPushButton;
class TFrame_JobInfo;
class TFrame_TopBar;

class TFrame_DropsDay : public QWidget {
  Q_OBJECT
 public:
  explicit TFrame_DropsDay(QWidget* parent = nullptr);

  // Shows the calendar's day: its vans, the notice and the panel's figures.
  void refreshDay();
  void clearDay();
  DateTime getDisplayedDate() const;
  void setDisplayedDate(DateTime date);
  const VansDayInfo& getVansDayInfo() const { return vansDayInfo; }

  void Button_VanAvailabilityClick();

  TFrame_TopBar* Frame_TopBar_Drops = nullptr;
  QCalendarWidget* MonthCalendar_DisplayDate = nullptr;
  QPushButton* Button_VanAvailability = nullptr;
  QLabel* Panel_NotAllVansAvailable = nullptr;
  TFrame_JobInfo* Frame_JobInfo1 = nullptr;

 private:
  VansDayInfo vansDayInfo;
  bool active = false;  // an operator is logged in
};

SectionRegistration registerDropsSection();
