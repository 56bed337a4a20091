/*
 * Works out the last interaction date and type of contacts from the tables that hold dated
 * dealings with them. run() first gathers everything in a ContactsInteractionData in memory, then
 * writes the contacts that differ, together with the date of the run, in one transaction. The
 * progress bar handles window events in the middle of the work, so the running flag blocks a
 * second start and each way of closing until run() has ended. A failed read travels as a
 * DatabaseError to Button_StartClick(), which shows it.
 */
#include "contacts/interactiondates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>

#include "contacts/contactsinteractiondata.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "database/databaseerror.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/windowplace.h"
#include "values/datetime.h"
#include "values/datetimetext.h"

namespace {

const char* const kCaption = "Update Contact Interaction Dates";

// How often, at most, a step brings the bar up to date and lets the window handle its events.
constexpr qint64 kPumpMilliseconds = 40;

// The bar and the event pumping of one step.
class StepProgress {
 public:
  explicit StepProgress(QProgressBar* bar) : bar_(bar) {}

  // A new step: its text, the bar at 0, the window brought up to date.
  void begin(QLabel* label, const char* text) {
    label->setText(text);
    // The row count is not known yet, so the bar stands at 0 of 1 until the step calls
    // setMaximum() with the real number.
    setMaximum(0);
    pump();
  }
  void setMaximum(int maximum) {
    position_ = 0;
    // A Qt progress bar with the range 0 to 0 shows a moving busy sign, so an empty table gets a
    // maximum of 1 and an empty bar.
    bar_->setRange(0, maximum > 0 ? maximum : 1);
    bar_->setValue(0);
  }
  // One row done; the bar moves and the events are handled only every few dozen milliseconds.
  void advance() {
    ++position_;
    // The clock is looked at only on every 128th row: a table of 1000 rows checks it 7 times, at
    // 128, 256 and so on up to 896, and pumps only if 40 ms have passed since the last pump.
    if ((position_ & 127) == 0 && clock_.elapsed() >= kPumpMilliseconds) pump();
  }
  void pump() {
    // Capped because QProgressBar ignores a value outside its range; the bar would stop short if
    // more rows came than the maximum announced.
    bar_->setValue(std::min(position_, bar_->maximum()));
    // Clicks and close requests are delivered here, inside run(). The dialog's running flag exists
    // to stop them from having an effect.
    QApplication::processEvents();
    clock_.restart();
  }

 private:
  QProgressBar* bar_;
  // Started by pump(), which begin() calls. elapsed() is undefined on a timer that was never
  // started, so begin() has to come before the first advance().
  QElapsedTimer clock_;
  int position_ = 0;
};

// Opens ds on the statement; a read that fails ends the run.
void read(DataSet& ds, const char* sql) {
  TDataModule_SQLServer& database = mainDatabase();
  // Button_StartClick() takes an empty message to mean success, so a failure without a text of its
  // own is given one here.
  if (!database.RunSelectQuery(ds, sql))
    throw DatabaseError(database.getLastError().empty() ? std::string("Failed to execute query")
                                                        : database.getLastError());
}

// The empty date, whatever its time of day, stands for no run. Otherwise the parts are padded with
// zeros: 5 March 2024, 9:07 gives "Last run: 05/03/2024 09:07", which is 26 characters and fits
// the buffer.
std::string lastRunText(DateTime when) {
  if (when.date() == DateTime::emptyDate()) return "Last run: never";
  char text[40];
  std::snprintf(text, sizeof text, "Last run: %02d/%02d/%04d %02d:%02d", when.day(), when.month(), when.year(),
                when.hour(), when.minute());
  return text;
}

}  // namespace

TForm_UpdateContactInteractionDates::TForm_UpdateContactInteractionDates(QWidget* owner) : QDialog(owner) {
  setObjectName("Form_UpdateContactInteractionDates");
  setWindowTitle(kCaption);
  Memo1 = makeControl<QPlainTextEdit>(this, "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(
      "This tool will update all contacts last interaction dates.  This should be run before anonymising old data to "
      "ensure that the last interaction dates are correct.");
  Memo1->setMaximumHeight(80);
  Label_LastRunDateTime = makeControl<QLabel>(this, "Label_LastRunDateTime");
  Label_Progress = makeControl<QLabel>(this, "Label_Progress");
  ProgressBar1 = makeControl<QProgressBar>(this, "ProgressBar1");
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  Button_Start = makeControl<QPushButton>(this, "Button_Start", "Start");
  Button_Start->setDefault(true);
  Button_Close = makeControl<QPushButton>(this, "Button_Close", "Close");
  Button_Close->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Start);
  buttons->addWidget(Button_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addWidget(Label_LastRunDateTime);
  layout->addWidget(Label_Progress);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);
  resize(480, 240);

  connect(Button_Start, &QPushButton::clicked, this, [this] { Button_StartClick(); });
  connect(Button_Close, &QPushButton::clicked, this, [this] { Button_CloseClick(); });
  centreOverOwner(this, owner);
}

TForm_UpdateContactInteractionDates::~TForm_UpdateContactInteractionDates() = default;

void TForm_UpdateContactInteractionDates::initialise() {
  Label_Progress->clear();
  showLastRun();
  ran = false;
}

void TForm_UpdateContactInteractionDates::showLastRun() {
  // Starting from the empty date makes a missing options row read as "never" too.
  DateTime when = DateTime::emptyDate();
  try {
    DataSet ds;
    if (mainDatabase().selectRow(ds, "SELECT TOP 1 LastUpdatedContactInteractionDates FROM options"))
      when = ds.field(0).asDateTime();
  } catch (const DatabaseError&) {
    // An unreadable date shows as a run that never happened.
  }
  Label_LastRunDateTime->setText(toQ(lastRunText(when)));
}

void TForm_UpdateContactInteractionDates::Button_StartClick() {
  if (running) return;
  // Set before run() starts handling events; a click on Start delivered during the run would
  // otherwise begin a second run inside the first.
  running = true;
  Button_Start->setEnabled(false);
  Button_Close->setEnabled(false);
  std::string failure;
  try {
    run();
  } catch (const DatabaseError& e) {
    failure = e.what();
  }
  // Reached after a completed run and after a DatabaseError alike; while the flag is set, the
  // window refuses to close.
  running = false;
  Button_Start->setEnabled(true);
  Button_Close->setEnabled(true);
  if (failure.empty()) return;
  ProgressBar1->setValue(0);
  Label_Progress->setText("Not updated");
  showMessageBox(this, kCaption,
                 "The last interaction dates could not be updated: no contact was changed.\n\n" + failure,
                 MsgIcon::Error);
}

void TForm_UpdateContactInteractionDates::run() {
  TDataModule_SQLServer& database = mainDatabase();
  StepProgress progress(ProgressBar1);
  // One slot for each step, cleared at the start, so steps that a failed run did not complete stay
  // at 0. stepDone() takes the number shown in the label: step 3 goes to index 2, and 2,500,000 ns
  // are kept as 2.5.
  stepMilliseconds.assign(9, 0.0);
  QElapsedTimer stepClock;
  auto stepDone = [&](int step) {
    stepMilliseconds[static_cast<size_t>(step - 1)] = static_cast<double>(stepClock.nsecsElapsed()) / 1e6;
  };
  ContactsInteractionData data;

  stepClock.start();
  progress.begin(Label_Progress, "1/9: Loading addresses and contacts...");
  {
    DataSet ds;
    // Gives one row for each address, so a contact with three addresses comes three times with the
    // same stored date and type. The LEFT JOIN keeps addresses whose contact row does not exist.
    read(ds,
         "SELECT addresses.AddressId, addresses.fkContactId, addresses.AddressAddedDate, contacts.LastInteractionDate, "
         "contacts.LastInteractionType FROM (addresses LEFT JOIN contacts on contacts.ContactId=addresses.fkContactId)");
    progress.setMaximum(ds.recordCount());
    // Taken once, ahead of the loop, and read again for each row; this relies on a Field following
    // the current row of ds.
    const Field address = ds.field(0), contact = ds.field(1), added = ds.field(2), stored = ds.field(3),
                type = ds.field(4);
    for (; !ds.eof(); ds.next()) {
      data.addAddress(address.asInteger(), contact.asInteger(), added.asDateTime(), stored.asDateTime(),
                      type.asInteger());
      progress.advance();
    }
  }
  stepDone(1);

  stepClock.start();
  progress.begin(Label_Progress, "2/9: Indexing addresses...");
  // Done once the last address has been added and before step 3, the first that looks contacts up
  // by address id.
  data.sortAddressIndex();
  stepDone(2);

  // Steps 3 to 8: each reads one table and applies its dates.
  struct Source {
    const char* label;
    const char* sql;
    // A plain function pointer, so the functions in the table cannot capture anything and receive
    // the collected data as an argument.
    void (*apply)(ContactsInteractionData&, const DataSet&);
  };
  // The numbers given to ds.field() count the columns of the select in the same entry, so a column
  // added or moved there has to be followed in its function.
  static const Source sources[] = {
      {"3/9: Processing drops...", "SELECT fkDropAddressId, DropDate FROM drops",
       [](ContactsInteractionData& d, const DataSet& ds) { d.applyDrop(ds.field(0).asInteger(), ds.field(1).asDateTime()); }},
      {"4/9: Processing invoices...", "SELECT fkInvoiceAddressId, fkCustomerAddressId, InvoiceDate FROM invoices",
       [](ContactsInteractionData& d, const DataSet& ds) {
         d.applyInvoice(ds.field(0).asInteger(), ds.field(1).asInteger(), ds.field(2).asDateTime());
       }},
      {"5/9: Processing transactions...", "SELECT fkAddressId, TransDate FROM transactions",
       [](ContactsInteractionData& d, const DataSet& ds) {
         d.applyTransaction(ds.field(0).asInteger(), ds.field(1).asDateTime());
       }},
      {"6/9: Processing items...", "SELECT fkSupplieraddressId, DateAdded FROM items",
       [](ContactsInteractionData& d, const DataSet& ds) {
         d.applySuppliedItem(ds.field(0).asInteger(), ds.field(1).asDateTime());
       }},
      {"7/9: Processing credit transactions...", "SELECT fkContactId, TransactionDate FROM CreditTransactions",
       [](ContactsInteractionData& d, const DataSet& ds) {
         // Credit transactions and attachments name the contact itself, whereas the sources before
         // them pass address ids.
         d.applyCreditTransaction(ds.field(0).asInteger(), ds.field(1).asDateTime());
       }},
      {"8/9: Processing contact attachments...", "SELECT ContactId, DateAdded FROM Attachments WHERE ContactId<>-1",
       [](ContactsInteractionData& d, const DataSet& ds) {
         d.applyAttachment(ds.field(0).asInteger(), ds.field(1).asDateTime());
       }},
  };
  // Runs from 3 to 8 over the six sources. The "n/9" labels, the size of stepMilliseconds and the
  // closing stepDone(9) all depend on that count, so another source means changing them too.
  int step = 3;
  for (const Source& source : sources) {
    stepClock.start();
    progress.begin(Label_Progress, source.label);
    DataSet ds;
    read(ds, source.sql);
    progress.setMaximum(ds.recordCount());
    for (; !ds.eof(); ds.next()) {
      source.apply(data, ds);
      progress.advance();
    }
    stepDone(step++);
  }

  // Step 9: the contacts whose day or type changed, and the run's date, in one transaction.
  stepClock.start();
  progress.begin(Label_Progress, "9/9: Saving contact last interaction dates...");
  const int count = data.getContactCount();
  progress.setMaximum(count);
  int written = 0;
  {
    // Contacts and the date of the run share this transaction, and commit() is the last statement
    // of the block: an exception on the way skips it, so the options row cannot claim a run that
    // did not finish.
    TransactionGuard transaction(database);
    for (int i = 0; i < count; ++i) {
      const int contactId = data.getContactId(i);
      // Only its day is compared below. A stored 05/03/2024 00:00 and a new 05/03/2024 14:30 of
      // the same type leave the row alone, while another type on the same day writes both columns,
      // the date with its time.
      const DateTime newDate = data.getNewDate(i);
      const int newType = data.getNewType(i);
      // The placeholder contact stands for "no contact" and keeps its row as it is.
      if (contactId != remoteOptions.NoContactId &&
          (newDate.date() != data.getStoredDate(i).date() || newType != data.getStoredType(i))) {
        database.RunExecQuery("UPDATE contacts SET LastInteractionDate=?, LastInteractionType=? WHERE ContactId=?",
                              {db::Value(dateTimeToSqlText(newDate)), db::Value(newType), db::Value(contactId)});
        ++written;
      }
      progress.advance();
    }
    database.RunExecQuery("UPDATE options SET LastUpdatedContactInteractionDates=?",
                          {db::Value(dateTimeToSqlText(DateTime::now()))});
    transaction.commit();
  }
  // Rows since the last pump have not reached the bar yet, and no further begin() follows to
  // refresh it.
  progress.pump();
  stepDone(9);

  Label_Progress->setText("Done");
  updatedContacts = written;
  // Reads the date back from the options table, so it has to come after the commit.
  showLastRun();
  ran = true;
  currentOperator.logActivity("Updated last interaction dates for all contacts.");
}

void TForm_UpdateContactInteractionDates::Button_CloseClick() {
  if (!running) accept();
}

// Escape arrives here without passing the disabled Close button. It is ignored during a run,
// because run() is still using the label and the bar of this window.
void TForm_UpdateContactInteractionDates::reject() {
  if (!running) QDialog::reject();
}

// The close button of the window frame ends up here; ignoring the event keeps the dialog open
// until the run is over.
void TForm_UpdateContactInteractionDates::closeEvent(QCloseEvent* event) {
  if (running) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
