/*
 * Edits which vans are available on a chosen day, storing only the departures from each van's
 * default. setup must run first: it fills the list and the vans vector in the same order, and row
 * i of one belongs to entry i of the other from then on. Choosing a day runs loadDay, which lays
 * the day's overrides over the defaults. A changed tick rewrites the day's rows and then loads the
 * day again.
 */
#include "drops/vanavailability.h"

#include <QDate>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/datamodule_sqlserver.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/topbar.h"
#include "values/datetimetext.h"

TForm_VanAvailability::TForm_VanAvailability(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_VanAvailability");
  setWindowTitle("Van Availability");
  auto* layout = new QVBoxLayout(this);
  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  layout->addWidget(Frame_TopBar1);

  auto* body = new QHBoxLayout;
  MonthCalendar1 = makeControl<QCalendarWidget>(this, "MonthCalendar1");
  MonthCalendar1->setGridVisible(true);
  body->addWidget(MonthCalendar1);
  JvCheckListBox1 = makeControl<QListWidget>(this, "JvCheckListBox1");
  JvCheckListBox1->setMinimumWidth(200);
  body->addWidget(JvCheckListBox1, 1);
  layout->addLayout(body, 1);

  auto* bottom = new QHBoxLayout;
  Label_Permissions =
      makeControl<QLabel>(this, "Label_Permissions", "You cannot edit these options due to permissions.");
  Label_Permissions->setVisible(false);
  bottom->addWidget(Label_Permissions);
  bottom->addStretch(1);
  Button_Done = makeControl<QPushButton>(this, "Button_Done", "Done");
  Button_Done->setDefault(true);
  bottom->addWidget(Button_Done);
  layout->addLayout(bottom);

  connect(MonthCalendar1, &QCalendarWidget::selectionChanged, this, [this] { loadDay(); });
  // itemChanged also fires when code sets a tick, so code that fills or ticks the list has to
  // block its signals, or showing a day would write to the database.
  connect(JvCheckListBox1, &QListWidget::itemChanged, this, [this] { JvCheckListBox1Click(); });
  connect(Button_Done, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm_VanAvailability::setup(DateTime date) {
  const bool mayEdit = currentOperator.checkAllowEditAvailableVans(false);
  // Without the right the ticks can be seen but not changed, while the calendar still works for
  // looking at other days.
  JvCheckListBox1->setEnabled(mayEdit);
  Label_Permissions->setVisible(!mayEdit);

  {
    // Without the block, selecting the date would run loadDay on the list and vans of the previous
    // setup. The call at the end loads the day once, even if the date did not change.
    const QSignalBlocker quiet(MonthCalendar1);
    MonthCalendar1->setSelectedDate(date.toQDate());
  }
  const QSignalBlocker quiet(JvCheckListBox1);  // filling the list is no click
  JvCheckListBox1->clear();
  vans.clear();
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, "EXEC sp_vans_selectVans @excludeDisabled=1")) {
    for (; !ds.eof(); ds.next()) {
      vanInfo_t van;
      van.vanId = ds.fieldByName("VanId").asInteger();
      van.availableByDefault = ds.fieldByName("AvailableByDefault").asBoolean();
      van.availableOnDay = van.availableByDefault;
      auto* item = new QListWidgetItem(toQ(ds.fieldByName("VanName").asString()), JvCheckListBox1);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
      // Qt draws a check box only for an item that has a check state. loadDay sets only states
      // that differ, and an unset one reads as unchecked, so an unavailable van would otherwise
      // get no box.
      item->setCheckState(Qt::Unchecked);
      vans.push_back(van);
    }
  }
  loadDay();
}

DateTime TForm_VanAvailability::getDate() const { return DateTime::fromQDate(MonthCalendar1->selectedDate()); }

void TForm_VanAvailability::loadDay() {
  const DateTime date = getDate();
  static const QLocale english(QLocale::English, QLocale::UnitedKingdom);
  Frame_TopBar1->setCaption("Van Availability for " + fromQ(english.toString(date.toQDate(), "dddd d MMMM yyyy")));
  // Back to the defaults first, so overrides of the day shown before do not carry over. A van
  // available by default stays ticked without a row, and is unticked by a row with
  // VanAvailableOverride 0.
  for (vanInfo_t& van : vans) van.availableOnDay = van.availableByDefault;
  DataSet ds;
  if (mainDatabase().RunSelectQuery(ds, "select * from AvailableVans where DayDate=" + dateToSqlConvert(date))) {
    for (; !ds.eof(); ds.next()) {
      const int vanId = ds.fieldByName("fkVanId").asInteger();
      for (vanInfo_t& van : vans)
        if (van.vanId == vanId) {
          van.availableOnDay = ds.fieldByName("VanAvailableOverride").asBoolean();
          break;
        }
    }
  }
  const QSignalBlocker quiet(JvCheckListBox1);  // showing the day is no click
  for (size_t i = 0; i < vans.size(); ++i) {
    QListWidgetItem* item = JvCheckListBox1->item(static_cast<int>(i));
    const Qt::CheckState state = vans[i].availableOnDay ? Qt::Checked : Qt::Unchecked;
    if (item->checkState() != state) item->setCheckState(state);
  }
}

// Saves the whole day on every changed tick, so the Done button has nothing left to write.
void TForm_VanAvailability::JvCheckListBox1Click() {
  const DateTime date = getDate();
  try {
    TDataModule_SQLServer& data = mainDatabase();
    // The delete and the inserts stand or fall together: a refused insert keeps the day's rows.
    TransactionGuard transaction(data);
    data.RunExecQuery("delete from AvailableVans where DayDate=" + dateToSqlConvert(date));
    for (size_t i = 0; i < vans.size(); ++i) {
      const bool ticked = JvCheckListBox1->item(static_cast<int>(i))->checkState() == Qt::Checked;
      // A tick equal to the default needs no row. Unticking a van that is available by default
      // inserts a row with 0; ticking it again leaves it without one, so the day follows the
      // default once more.
      if (ticked == vans[i].availableByDefault) continue;
      data.RunExecQuery("insert into AvailableVans(DayDate,fkVanId,VanAvailableOverride) values('" +
                        dateToSqlText(date) + "'," + std::to_string(vans[i].vanId) + "," + (ticked ? "1" : "0") +
                        ")");
    }
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox("", e.what(), MsgIcon::Error);
  }
  // Runs after a failure as well, replacing the refused tick with what the database holds.
  loadDay();
}
