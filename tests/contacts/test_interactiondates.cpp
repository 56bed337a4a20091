// The last-interaction dates tool on a database of the reference rows with contacts of its own:
// the nine steps, which event wins, what is written and what is not, the placeholders, the last
// run, the buttons and the close box during a run, and a write refused at the last step.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contacts/interactiondates.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "platform/qtext.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/output.h"
#include "values/datetimetext.h"

namespace {

using testsupport::click;

// Values in params are bound to the question marks in order. It works on the global data module,
// so it is for use between SetUp and TearDown.
void exec(const std::string& sql, const db::Values& params = {}) { DataModule_SQLServer->RunExecQuery(sql, params); }

// Each test plants contacts, addresses and dated events, lets run() work the dialog, and compares
// stored() with the expected date and type. Drops, invoices, transactions and items reach a
// contact through an address; credit transactions and documents name the contact directly.
class InteractionDatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db = std::make_unique<testsupport::TestDatabase>();
    // Comes after the new database is in place and before a test reads the placeholder ids from
    // remoteOptions.
    resetSystemPlaceholderIds();
    boxes = std::make_unique<testsupport::MessageBoxRecorder>();
    output.clearLines();
  }
  // The dialog goes first, while the recorder and the database it works with still exist.
  void TearDown() override {
    form.reset();
    boxes.reset();
    db.reset();
  }

  // A contact with its stored last interaction.
  void contact(int id, const std::string& stored = "2000-01-01 00:00:00", int storedType = 0) {
    // The id doubles as the contact number. The default date and type, 2000-01-01 and 0, match no
    // planted event, so a write by the tool always shows.
    exec("insert into contacts (ContactId, ContactNumber, LastInteractionDate, LastInteractionType) values (?, ?, ?, ?)",
         {id, id, stored, storedType});
  }
  // The added date is an event too, of type 1. With the default of 2010 it loses to the later
  // events the tests plant.
  void address(int id, int contactId, const std::string& added = "2010-01-01 00:00:00") {
    exec("insert into addresses (AddressId, fkContactId, SortOrder, surname, AddressAddedDate) values (?, ?, 1, 'X', ?)",
         {id, contactId, added});
  }
  void drop(int addressId, const std::string& when) {
    exec("insert into drops (DropDate, fkVanId, fkDropSlotId, fkDropAddressId) values (?, 1, 1, ?)", {when, addressId});
  }
  // Either address can tie the invoice to a contact, and the two may belong to different contacts.
  void invoice(int invoiceAddressId, int customerAddressId, const std::string& when) {
    // Static, so the numbers go on from 5001 across tests and do not repeat within one program
    // run.
    static int next = 5000;
    exec("insert into invoices (InvoiceNumber, InvoiceDate, fkInvoiceAddressId, fkCustomerAddressId, fkLocationId, "
         "fkInvoiceStatusId) values (?, ?, ?, ?, 1, 1)",
         {++next, when, invoiceAddressId, customerAddressId});
  }
  void transaction(int addressId, const std::string& when) {
    static int next = 5000;
    exec("insert into transactions (TransNumber, TransDate, fkAddressId, fkLocationId) values (?, ?, ?, 1)",
         {++next, when, addressId});
  }
  // The address is the item's supplier, which is how the item counts as an event of a contact.
  void item(int addressId, const std::string& when) {
    static int next = 5000;
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, fkSupplierAddressId, "
         "DateAdded) values (?, 'Chair', 1, 1, 1, ?, ?)",
         {++next, addressId, when});
  }
  void credit(int contactId, const std::string& when) {
    exec("insert into CreditTransactions (fkContactId, TransactionDate, InAmount) values (?, ?, 1)", {contactId, when});
  }
  void document(int contactId, const std::string& when) {
    exec("insert into attachments (ContactId, DateAdded, AttachmentDescription) values (?, ?, 'Letter')",
         {contactId, when});
  }

  // The contact's stored date and type.
  std::pair<std::string, int> stored(int contactId) {
    // A missing contact gives an empty date and type -1, which equals no expected pair. The date
    // is returned as SQL text so that it compares directly with strings such as kLate.
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "select LastInteractionDate, LastInteractionType from contacts where ContactId=?", db::Values{contactId}));
    if (ds.eof()) return {"", -1};
    return {dateTimeToSqlText(ds.field(0).asDateTime()), ds.field(1).asInteger()};
  }
  // Reads the moment from the options table, not from the dialog's label, so the two can be
  // checked against each other.
  DateTime lastRun() {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select LastUpdatedContactInteractionDates from options"));
    return ds.eof() ? DateTime() : ds.field(0).asDateTime();
  }

  // Replaces any earlier dialog, and initialise() must come before the click. The run is over when
  // the click returns, so results can be read at once. The reference holds until the next run() or
  // TearDown.
  TForm_UpdateContactInteractionDates& run() {
    form = std::make_unique<TForm_UpdateContactInteractionDates>();
    form->initialise();
    click(*form, "Button_Start");
    return *form;
  }

  // Empty lines are skipped. Reading also clears the output, so a second call sees only what was
  // written since.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (QTextBlock b = output.RichEdit1->document()->begin(); b.isValid(); b = b.next())
      if (!b.text().isEmpty()) out.push_back(fromQ(b.text()));
    output.clearLines();
    return out;
  }

  testsupport::ProgramState state;  // first: put back after everything below
  std::unique_ptr<testsupport::TestDatabase> db;
  std::unique_ptr<testsupport::MessageBoxRecorder> boxes;
  TForm_Output output;
  std::unique_ptr<TForm_UpdateContactInteractionDates> form;
};

// Later than every other event planted here, so an event with this date should win for its
// contact.
const char* const kLate = "2024-05-05 10:00:00";

TEST_F(InteractionDatesTest, TheNewestEventGivesTheDateAndType) {
  // Each contact has one address added in 2010 and events of every kind in 2015; one of them
  // (of the case's kind) is the newest.
  struct Case {
    const char* what;
    // The number expected in LastInteractionType. Invoices appear twice with 3, once for each of
    // their two addresses.
    int kind;
  } cases[] = {{"address added", 1}, {"drop", 2}, {"invoice", 3}, {"customer address of an invoice", 3},
               {"payment transaction", 4}, {"supplied item", 5}, {"credit transaction", 6}, {"document", 7}};
  int id = 100;
  std::vector<std::pair<int, int>> expected;  // contact, kind
  for (const Case& c : cases) {
    ++id;
    contact(id);
    // Address ids are ten times the contact id, so contact 101 has address 1010.
    const int a = id * 10;
    address(a, id, c.kind == 1 ? kLate : "2010-01-01 00:00:00");
    // Newer than the 2010 address date but older than kLate, so picking any event other than the
    // newest gives a wrong date.
    const std::string old = "2015-03-03 09:00:00";
    drop(a, c.kind == 2 ? kLate : old);
    // Told apart by its text because it shares kind 3 with the plain invoice. The contact's
    // address is only on the customer side here, with address 1 as the invoice address.
    if (std::string(c.what) == "customer address of an invoice")
      invoice(1, a, kLate);
    else
      invoice(a, a, c.kind == 3 ? kLate : old);
    transaction(a, c.kind == 4 ? kLate : old);
    item(a, c.kind == 5 ? kLate : old);
    credit(id, c.kind == 6 ? kLate : old);
    document(id, c.kind == 7 ? kLate : old);
    expected.emplace_back(id, c.kind);
  }
  // A drop and an invoice at the same moment: the drop's type stays.
  contact(200);
  address(2000, 200);
  drop(2000, kLate);
  // Drops are handled in step 3 and invoices in step 4, so a later step replaces a find only when
  // its date is strictly newer; on a tie, type 2 stays.
  invoice(2000, 2000, kLate);
  // Two different addresses of two contacts on one invoice: both.
  contact(201);
  address(2010, 201);
  contact(202);
  address(2020, 202);
  invoice(2010, 2020, kLate);
  expected.insert(expected.end(), {{200, 2}, {201, 3}, {202, 3}});

  // One run covers all the contacts planted above, so events credited to the wrong contact would
  // show as well.
  TForm_UpdateContactInteractionDates& f = run();
  EXPECT_TRUE(f.wasRun());
  EXPECT_TRUE(boxes->empty());
  for (const auto& [contactId, kind] : expected) {
    SCOPED_TRACE(contactId);
    EXPECT_EQ(stored(contactId), std::make_pair(std::string(kLate), kind));
  }
  // Eight cases and three extra contacts make 11. A higher count would mean that some other
  // contact was written too.
  EXPECT_EQ(f.getUpdatedContactCount(), static_cast<int>(expected.size()));
}

TEST_F(InteractionDatesTest, OnlyAChangedDayOrTypeIsWritten) {
  // Stored at 08:00 with the drop at 10:00: a difference in time alone does not cause a write.
  contact(101, "2024-05-05 08:00:00", 2);  // the same day and type: kept as it was
  address(1010, 101);
  drop(1010, kLate);
  // The type differs, so the whole pair is written and the time moves from 08:00 to 10:00 as well.
  contact(102, "2024-05-05 08:00:00", 3);  // the same day, another type
  address(1020, 102);
  drop(1020, kLate);
  contact(103, "2024-05-04 10:00:00", 2);  // the same type, another day
  address(1030, 103);
  drop(1030, kLate);
  contact(104, "2030-01-01 00:00:00", 2);  // stored later than anything found: the run's value
  address(1040, 104);
  drop(1040, kLate);
  contact(105);  // no address: never written
  credit(105, kLate);
  document(105, kLate);

  TForm_UpdateContactInteractionDates& f = run();
  // Still 08:00, which shows the row was left alone and not rewritten with the same day.
  EXPECT_EQ(stored(101), std::make_pair(std::string("2024-05-05 08:00:00"), 2));
  EXPECT_EQ(stored(102), std::make_pair(std::string(kLate), 2));
  EXPECT_EQ(stored(103), std::make_pair(std::string(kLate), 2));
  EXPECT_EQ(stored(104), std::make_pair(std::string(kLate), 2));
  EXPECT_EQ(stored(105), std::make_pair(std::string("2000-01-01 00:00:00"), 0));
  // Contacts 102, 103 and 104; 101 had nothing new and 105 has no address.
  EXPECT_EQ(f.getUpdatedContactCount(), 3);
}

TEST_F(InteractionDatesTest, PlaceholdersAreIgnored) {
  const int noAddress = remoteOptions.NoAddressId;
  const int noContact = remoteOptions.NoContactId;
  // Taken before the events are planted, to compare with after the run.
  const auto placeholderBefore = stored(noContact);
  contact(101);
  address(1010, 101);
  drop(1010, "2015-01-01 00:00:00");
  document(-1, kLate);             // a document of no contact
  drop(noAddress, kLate);          // events at the placeholder address
  // Only the invoice address is the placeholder. The customer address is real, so this still
  // counts for contact 101 and beats its 2015 drop.
  invoice(noAddress, 1010, "2016-01-01 00:00:00");
  transaction(noAddress, kLate);
  item(noAddress, kLate);
  credit(noContact, kLate);
  document(noContact, kLate);

  run();
  // The 2016 invoice wins. A date of kLate here would mean that a placeholder's event had reached
  // a real contact.
  EXPECT_EQ(stored(101), std::make_pair(std::string("2016-01-01 00:00:00"), 3));
  EXPECT_EQ(stored(noContact), placeholderBefore);
}

TEST_F(InteractionDatesTest, AnEmptyDatabaseRunsEveryStepAndRecordsTheRun) {
  // Gives every contact already in the database a known date and type, so any write by the run
  // would be visible.
  exec("update contacts set LastInteractionDate='2001-02-03 04:05:06', LastInteractionType=4");
  form = std::make_unique<TForm_UpdateContactInteractionDates>();
  form->initialise();
  EXPECT_EQ(fromQ(form->Label_LastRunDateTime->text()), "Last run: never");
  EXPECT_TRUE(form->Label_Progress->text().isEmpty());

  // What the window shows each time it handles its events during the run.
  std::vector<std::string> labels;
  std::vector<std::string> states;
  // With an interval of 0 it fires each time the event loop gets a turn, so during the run it
  // fires only when the tool handles events.
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Ticks before and after the run are ignored; there the buttons are enabled and close() would
    // really close the dialog.
    if (!form->isRunning()) return;
    const std::string label = fromQ(form->Label_Progress->text());
    // Added only when the text changes, so each step appears once however many ticks it gets. A
    // step that handled no events would be missing from the list.
    if (labels.empty() || labels.back() != label) labels.push_back(label);
    // Gives an empty string when both buttons are disabled, which is what the check after the run
    // expects.
    states.push_back(std::string(form->Button_Start->isEnabled() ? "start " : "") +
                     (form->Button_Close->isEnabled() ? "close" : ""));
    // Neither Escape nor the close box ends the dialog while it runs.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered at once, before the call returns, so an event on the stack is enough.
    QCoreApplication::sendEvent(form.get(), &escape);
    form->close();
  });
  form->show();
  watch.start();
  const DateTime before = DateTime::now();
  click(*form, "Button_Start");
  const DateTime after = DateTime::now();
  watch.stop();

  EXPECT_EQ(labels, (std::vector<std::string>{
                        "1/9: Loading addresses and contacts...", "2/9: Indexing addresses...",
                        "3/9: Processing drops...", "4/9: Processing invoices...", "5/9: Processing transactions...",
                        "6/9: Processing items...", "7/9: Processing credit transactions...",
                        "8/9: Processing contact attachments...", "9/9: Saving contact last interaction dates..."}));
  // Without this the loop below would pass even if the watcher had never fired.
  EXPECT_FALSE(states.empty());
  for (const std::string& s : states) EXPECT_EQ(s, "") << "both buttons disabled";
  // Still open after an Escape and a close request on every tick of the run.
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(fromQ(form->Label_Progress->text()), "Done");
  EXPECT_TRUE(form->wasRun());
  // A run that changes no contact still counts as a run and still records its moment.
  EXPECT_EQ(form->getUpdatedContactCount(), 0);
  EXPECT_EQ(stored(remoteOptions.NoContactId), std::make_pair(std::string("2001-02-03 04:05:06"), 4));
  EXPECT_TRUE(form->Button_Start->isEnabled());
  EXPECT_TRUE(form->Button_Close->isEnabled());
  // The run's moment, to the second, and the label from it.
  const DateTime when = lastRun();
  // The values count days, so 1/86400 is one second. The stored moment has no fraction: a run at
  // 10:00:00.7 is kept as 10:00:00, slightly before the start taken above.
  EXPECT_GE(when.value(), before.value() - 1.0 / 86400);
  EXPECT_LE(when.value(), after.value() + 1.0 / 86400);
  char text[40];
  // Day first and without seconds, so 5 May 2024 at 10:00 reads 05/05/2024 10:00.
  std::snprintf(text, sizeof text, "Last run: %02d/%02d/%04d %02d:%02d", when.day(), when.month(), when.year(),
                when.hour(), when.minute());
  EXPECT_EQ(fromQ(form->Label_LastRunDateTime->text()), text);
  const auto shown = lines();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Updated last interaction dates for all contacts."), shown.end());

  // Closed now that it is over; a new dialog shows the last run.
  click(*form, "Button_Close");
  EXPECT_FALSE(form->isVisible());
  // A separate dialog must take the label from the database, while wasRun() speaks only for its
  // own object and starts false.
  TForm_UpdateContactInteractionDates again;
  again.initialise();
  EXPECT_EQ(fromQ(again.Label_LastRunDateTime->text()), text);
  EXPECT_FALSE(again.wasRun());
}

TEST_F(InteractionDatesTest, AWriteRefusedAtTheLastStepChangesNothing) {
  for (int id = 101; id <= 103; ++id) {
    contact(id);
    address(id * 10, id);
    drop(id * 10, kLate);
  }
  // Only the write for contact 103 is refused. Contacts 101 and 102 would be accepted by
  // themselves, so their old values after the run show that the last step is kept or dropped as a
  // whole.
  db->refuseStatementsWhen("contacts", "UPDATE", "NEW.\"ContactId\" = 103");
  const DateTime runBefore = lastRun();

  TForm_UpdateContactInteractionDates& f = run();
  EXPECT_FALSE(f.wasRun());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_NE(boxes->last().text.find("refused by the test"), std::string::npos) << boxes->last().text;
  for (int id = 101; id <= 103; ++id) EXPECT_EQ(stored(id), std::make_pair(std::string("2000-01-01 00:00:00"), 0));
  // The moment of the run is not recorded either, so the label still says never.
  EXPECT_EQ(lastRun(), runBefore);
  EXPECT_EQ(fromQ(f.Label_LastRunDateTime->text()), "Last run: never");
  // A failed run must give the buttons back, or the dialog could be neither closed nor started
  // again.
  EXPECT_TRUE(f.Button_Start->isEnabled());
  EXPECT_TRUE(f.Button_Close->isEnabled());
  for (const std::string& line : lines()) EXPECT_NE(line, "Updated last interaction dates for all contacts.");

  // Once the refusal is gone the same dialog runs again.
  db->dropTrigger("contacts", "test_refuse_when_contacts_UPDATE");
  // Uses the same dialog object, so wasRun() has to turn from false to true.
  click(f, "Button_Start");
  EXPECT_TRUE(f.wasRun());
  // Contact 103 is the one refused before, now written with the drop's date and type 2.
  EXPECT_EQ(stored(103), std::make_pair(std::string(kLate), 2));
}

}  // namespace
