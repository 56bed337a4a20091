#pragma once
// The day's van availability: a calendar and the vans in use, each ticked when it works on the
// chosen day. Every change of a tick writes the whole day at once: the day's rows are replaced
// by one row for each van whose tick differs from its default. Only an operator with the right
// to edit the available vans may change the ticks; anyone else sees them.
//
//   TForm_VanAvailability dialog(this);
//   dialog.setup(date);
//   showModal(dialog);
#include <QDialog>

#include <vector>

#include "values/datetime.h"

class QCalendarWidget;
class QLabel;
class QListWidget;
class QPushButton;
class TFrame_TopBar;

struct vanInfo_t {
  int vanId = -1;
  bool availableByDefault = false;
  bool availableOnDay = false;
};

class TForm_VanAvailability : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_VanAvailability(QWidget* owner = nullptr);

  void setup(DateTime date);
  // Shows the calendar's day as stored: the caption, then each van's tick.
  void loadDay();
  // Writes the calendar's day from the ticks, then shows it again from the database. A failure
  // is shown and leaves the day's rows as they were.
  void JvCheckListBox1Click();

  DateTime getDate() const;
  const std::vector<vanInfo_t>& getVans() const { return vans; }

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QCalendarWidget* MonthCalendar1 = nullptr;
  QListWidget* JvCheckListBox1 = nullptr;
  QLabel* Label_Permissions = nullptr;
  QPushButton* Button_Done = nullptr;

 private:
  std::vector<vanInfo_t> vans;  // in the order of the check list
};
