// The donations schedule of the tracker's Claims page: its rows and their order, the lazy fill,
// the CSV export against the golden file, and the pop-up on a donor.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "attachments/attachmentsmanager.h"
#include "claimbatchfixture.h"
#include "contacts/contactedit.h"
#include "core/localoptions.h"
#include "platform/modal.h"
#include "giftaid/donorclaimdetails.h"
#include "platform/qtext.h"
#include "support/listlines.h"
#include "support/modaldriver.h"
#include "ui/recordlist.h"

namespace {

using namespace giftAidTest;

// Drives the tracker's Claims page over planted claims and compares what the schedule list shows,
// what its export writes and what its pop-up opens. A test opens the claims, chooses a batch and
// then shows the schedule page; that last step fills the list, so reading it earlier finds no
// rows. Rows are compared as joined text, while the record entries behind them supply the contact
// and address ids. The export tests add a temporary folder and a driver that answers dialogs, and
// they compare the written file with a stored one byte for byte.
class Schedule : public ClaimBatchTest {
 protected:
  // Every row's cells joined by "|".
  std::vector<std::string> rows() const {
    // Empty cells stay in the text as nothing between two bars, so ten columns give nine bars, and
    // a value that slips into the next column changes the string.
    std::vector<std::string> out;
    const RecordListView* list = tracker->RzListView_ClaimSchedule;
    for (int row = 0; row < list->rowCount(); ++row) {
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << list->text(row, c);
      out.push_back(fromQ(cells.join('|')));
    }
    return out;
  }
  std::string title() const { return fromQ(tracker->Panel_ClaimScheduleTitle->text()); }
  std::string summary() const { return fromQ(tracker->Label_ClaimScheduleSummary->text()); }
};

TEST_F(Schedule, OneRowPerDonorAddressInTheOrderOfTheFrozenNames) {
  openClaims();
  chooseBatch(2);
  EXPECT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 0) << "filled only when looked at";
  showSchedulePage();
  EXPECT_EQ(title(), "Donations schedule");
  // Abbot (Young now) first; Baker's items sum to zero and get no row, the numbers closing up
  // behind; Hollis's three items are one row dated by the earliest; Pennington's two addresses
  // are two rows; the house of "Rose Cottage" / "12 High Street" is 12, of "Flat 3" Flat 3.
  EXPECT_EQ(rows(), (std::vector<std::string>{
                        "2||Zoë|Young|||||2024-04-10|1.00",
                        "3|Ms|Ann \"Nan\"|Hollis|12|QX1 1AA|||2024-05-03|8.75",
                        "4|Mr|George|Pennington|4|QX1 2BD|||2024-08-20|1,234.50",
                        "5|Mr|George|Pennington|Flat 3|QX1 2BD|||2024-04-06|3.33",
                    }));
  // The count is of rows, not of contacts: contact 20 has two addresses and counts twice. The sum
  // is 1.00 + 8.75 + 1,234.50 + 3.33 = 1,247.58.
  EXPECT_EQ(summary(), "Donors: 4 | Donations: £1,247.58");
  const std::vector<claimScheduleListViewEntryData_t>& entries = tracker->getScheduleRows();
  ASSERT_EQ(entries.size(), 4u);
  // Both ids are needed, because contact 20 stands behind two rows and only the address id 21
  // tells this one from the other.
  EXPECT_EQ(entries[3].contactId, 20);
  EXPECT_EQ(entries[3].donorAddressId, 21);

  QStringList captions;
  for (int c = 0; c < tracker->RzListView_ClaimSchedule->columnCount(); ++c)
    captions << tracker->RzListView_ClaimSchedule->columnCaption(c);
  EXPECT_EQ(fromQ(captions.join('|')),
            "Number|Title|First name|Last name|House name or number|Postcode|Aggregated donations|Sponsored "
            "event|Donation date|Amount");
}

// The name and address come from the address as it is now; the claim's own rows keep theirs.
TEST_F(Schedule, NamesAndAddressesAreReadFromTheAddressNow) {
  // The address is changed before the page is first shown, so the schedule query already meets the
  // new surname and house. The row keeps its place, number, date and amount.
  exec("update addresses set surname='Hollis-Grant', address='Flat 9' where AddressId=10");
  openClaims();
  chooseBatch(2);
  showSchedulePage();
  EXPECT_EQ(rows()[1], "3|Ms|Ann \"Nan\"|Hollis-Grant|Flat 9|QX1 1AA|||2024-05-03|8.75");
}

TEST_F(Schedule, NoClaimAndAClaimWithoutItems) {
  openClaims();
  showSchedulePage();
  // With no claim chosen the title differs from that of a claim without items, so the two empty
  // states can be told apart.
  EXPECT_EQ(title(), "No claim selected");
  EXPECT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 0);
  // Batch 2 is shown first so that there are four rows to get rid of; an empty list afterwards
  // then proves that the old claim's rows were cleared, not merely that none were added.
  chooseBatch(2);
  showSchedulePage();
  ASSERT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 4);
  for (int batchId : {3, 1}) {
    SCOPED_TRACE(batchId);
    chooseBatch(batchId);
    showSchedulePage();
    EXPECT_EQ(title(), "There are no items or donors in the selected claim");
    EXPECT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 0);
    // The entries behind the list must go with the rows, or they would still describe the claim
    // shown before.
    EXPECT_TRUE(tracker->getScheduleRows().empty());
    EXPECT_EQ(summary(), "");
  }
}

TEST_F(Schedule, FilledOncePerClaimShown) {
  openClaims();
  chooseBatch(2);
  // Tracing starts after the claim is chosen, so the statements run by that choice are not
  // counted.
  SqlTrace trace;
  // This fragment picks the donors query out of the trace, and the count below rises by one for
  // each real fill.
  const std::string donors = "from GiftAidBatchedItems left join addresses";
  showSchedulePage();
  EXPECT_EQ(trace.count(donors), 1);
  // All statements are counted here, not just the donors query, so coming back to the page must
  // run no SQL at all.
  const int statements = static_cast<int>(trace.lines.size());
  tracker->RzPageControl_Claim->setCurrentWidget(tracker->TabSheet_ClaimItems);
  showSchedulePage();
  EXPECT_EQ(static_cast<int>(trace.lines.size()), statements) << "no query: " << trace.lines.back();
  EXPECT_TRUE(tracker->isScheduleLoaded());

  chooseBatch(2);  // the claim again: the summary page, the schedule not loaded
  EXPECT_EQ(tracker->RzPageControl_Claim->currentWidget(), tracker->TabSheet_ClaimSummary);
  EXPECT_FALSE(tracker->isScheduleLoaded());
  showSchedulePage();
  EXPECT_EQ(trace.count(donors), 2);

  tracker->refreshClaims(true);  // refreshing the claims marks it not loaded too
  showSchedulePage();
  EXPECT_EQ(trace.count(donors), 3);
  // Claim 2 is still the chosen one after the refresh, since its four rows come back without
  // another choice.
  EXPECT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 4);
}

TEST_F(Schedule, ClosingTheWindowEmptiesIt) {
  openClaims();
  chooseBatch(2);
  showSchedulePage();
  ASSERT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 4);
  // The answer is queued before the window is shown, because showModal does not return until the
  // dialog has been closed.
  testsupport::ModalDriver dialogs;
  dialogs.expect("Form_GiftAid", [](QDialog& d) { testsupport::click(d, "BitBtn1"); });  // "Exit Gift Aid Tracker"
  showModal(*tracker);
  // Nothing pending means the handler did run, so the empty list below is the result of closing
  // the window.
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(tracker->RzListView_ClaimSchedule->rowCount(), 0);
  EXPECT_TRUE(tracker->getScheduleRows().empty());
}

// ---- the export -------------------------------------------------------------------------------

class ScheduleExport : public Schedule {
 protected:
  // The base fixture is set up first, so the option and the right set here are the last values
  // written. The right is granted for every export test; the one about refusal takes it away again
  // itself.
  void SetUp() override {
    Schedule::SetUp();
    localOptions.openCSV = false;
    currentOperator.setRight(OperatorRight::AllowExportData, true);
    // The file goes into a temporary folder that belongs to this fixture object and is removed
    // with it, so no test finds the file of another.
    path = dir.filePath("schedule.csv");
  }
  // Only queues the answer, so it has to be called before the export button is clicked. The path
  // is read when the dialog opens. If the name field is not found, the assertion leaves the
  // handler before accept, and nothing is confirmed.
  void answerSaveDialog() {
    dialogs.expect("SaveDialog_ExportCSV", [this](QDialog& d) {
      auto* name = d.findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      name->setText(path);
      d.accept();
    });
  }
  QTemporaryDir dir;
  QString path;
  testsupport::ModalDriver dialogs;
};

TEST_F(ScheduleExport, TheFileIsTheGoldenFile) {
  openClaims();
  chooseBatch(2);
  showSchedulePage();
  answerSaveDialog();
  testsupport::click(*tracker, "BitBtn_ExportScheduleCSV");
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The path is built from the source folder, so the stored file is found whatever folder the
  // tests are run in.
  QFile golden(QString(QUENLOW_SOURCE_DIR) + "/tests/giftaid/claimschedule.csv");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  // Both files are opened without text mode, so line endings and encoding are part of the
  // comparison.
  EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

// A click on any heading, "Amount" included, changes neither the order on screen nor the rows
// and numbers of the CSV.
TEST_F(ScheduleExport, AHeadingClickSortsNeitherTheListNorTheFile) {
  openClaims();
  chooseBatch(2);
  showSchedulePage();
  RecordListView* list = tracker->RzListView_ClaimSchedule;
  const std::vector<std::string> before = rows();
  ASSERT_EQ(before.size(), 4u);
  EXPECT_FALSE(list->header()->sectionsClickable());
  // Column 9 comes first and again last, so a sort that begins or reverses on a repeated click
  // would show up as well.
  for (int column : {9, 0, 3, 8, 9}) {
    // The signal is emitted directly because the heading takes no clicks. Anything connected to it
    // would still run, which makes this stricter than a mouse click.
    emit list->header()->sectionClicked(column);
    EXPECT_EQ(rows(), before) << "after a click on column " << column;
  }
  EXPECT_FALSE(list->header()->isSortIndicatorShown());
  answerSaveDialog();
  testsupport::click(*tracker, "BitBtn_ExportScheduleCSV");
  EXPECT_EQ(dialogs.pending(), 0u);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QFile golden(QString(QUENLOW_SOURCE_DIR) + "/tests/giftaid/claimschedule.csv");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll().toStdString(), golden.readAll().toStdString());
}

TEST_F(ScheduleExport, AnEmptyListOrTheRightRefusedWritesNothing) {
  openClaims();
  // Claim 3 has no rows. No dialog is queued for this click, and the one message box is the whole
  // response.
  chooseBatch(3);
  showSchedulePage();
  testsupport::click(*tracker, "BitBtn_ExportScheduleCSV");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Data to Export");
  EXPECT_EQ(boxes.last().text, "There is no data to export");

  // A claim with rows is chosen now, so the missing right is the only thing left that can stop the
  // export.
  chooseBatch(2);
  showSchedulePage();
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // The refusal takes two dialogs in turn: the first is cancelled, the second acknowledged. A save
  // dialog would be a third and break the count of two.
  dialogs.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
  dialogs.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
  testsupport::click(*tracker, "BitBtn_ExportScheduleCSV");
  EXPECT_EQ(dialogs.pending(), 0u) << "no save dialog";
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

// ---- the pop-up -------------------------------------------------------------------------------

TEST_F(Schedule, ThePopUpActsOnTheCurrentRow) {
  openClaims();
  chooseBatch(2);
  showSchedulePage();
  QMenu* menu = tracker->PopupMenu_ClaimSchedule;
  QStringList entries;
  // A separator is written as a dash so that its place in the menu is checked along with the
  // captions.
  for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QString("-") : a->text());
  EXPECT_EQ(fromQ(entries.join('|')),
            "View Donor Claim Details|View Donor Contact|View Donor Attachments|-|Cancel");

  // No current row: each entry says so.
  EXPECT_EQ(tracker->getSelectedScheduleContactId(), -1);
  EXPECT_EQ(tracker->getSelectedScheduleAddressId(), -1);
  // The first entry is triggered through the menu, the other two through the methods called
  // directly; all three must end in the same message.
  tracker->MenuItem1->trigger();
  tracker->viewScheduleDonorContact();
  tracker->viewScheduleDonorAttachments();
  ASSERT_EQ(boxes.count(), 3u);
  for (const MessageBoxRequest& box : boxes.boxes()) {
    EXPECT_EQ(box.caption, "No Contact Selected");
    EXPECT_EQ(box.text, "No contact is selected");
    EXPECT_EQ(box.icon, MsgIcon::Error);
  }

  // The claim details of the row's address: the second address of the contact, after a sort.
  RecordListView* list = tracker->RzListView_ClaimSchedule;
  // The model is sorted directly, since a heading click does not do it. Row positions then no
  // longer follow the order of the entries, so an id looked up by position alone could be the
  // wrong one.
  list->recordModel()->sort(9, Qt::AscendingOrder);
  // The list is keyed by address id, not contact id: 21 finds one row, while contact 20 has two.
  list->setCurrentRow(list->rowOfKey(21));
  EXPECT_EQ(tracker->getSelectedScheduleContactId(), 20);
  EXPECT_EQ(tracker->getSelectedScheduleAddressId(), 21);
  testsupport::ModalDriver dialogs;
  std::string heading;
  dialogs.expect("Form_DonorClaimDetails", [&heading](QDialog& d) {
    // The heading is copied while the dialog is open and checked after it has closed.
    heading = fromQ(static_cast<TForm_DonorClaimDetails&>(d).Label_Top->text());
    testsupport::click(d, "Button_Close");
  });
  tracker->MenuItem1->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(heading, "Donations from Donor/Contact 220: Mr G Pennington (flat)");
  // Still the three boxes from before, so an entry used with a current row adds no message.
  EXPECT_EQ(boxes.count(), 3u);

  // The documents of the row's contact.
  currentOperator.setRight(OperatorRight::AllowFileAttachments, true);
  exec("insert into attachments (AttachmentDescription, ContactId) values ('Declaration', 20)");
  // A document of another contact is planted too, so the list must be narrowed to contact 20 to
  // show a single line.
  exec("insert into attachments (AttachmentDescription, ContactId) values ('Other donor', 10)");
  std::vector<std::string> documents;
  dialogs.expect("Form_AttachmentsManager", [&documents](QDialog& d) {
    documents = testsupport::columnTexts(static_cast<TForm_AttachmentsManager&>(d).RzListView_Docs, 0);
    d.close();
  });
  tracker->MenuItem3->trigger();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(documents, std::vector<std::string>{"Declaration"});
}

// The contact editor comes through its opener: a saved contact refills the Active Donors list,
// one left unsaved does not.
TEST_F(Schedule, ASavedContactRefillsTheActiveDonors) {
  addItem(PlantedItem(500, 5000).at(10));  // an unclaimed Gift Aid item: Hollis is an active donor
  openClaims();
  EXPECT_TRUE(tracker->MenuItem2->isEnabled()) << "the program registers the contact editor at start";
  // The opener is static and outlives the window, so a destructor puts the program's own back,
  // even when a failed assertion leaves the test early.
  struct Restore {
    ~Restore() { TForm_GiftAid::setContactEditorOpener(&openContactEditor); }
  } restore;
  TForm_GiftAid::setContactEditorOpener({});
  // The claims are opened again after each change of opener, and the state of the menu entry is
  // read after that.
  openClaims();
  EXPECT_FALSE(tracker->MenuItem2->isEnabled()) << "no contact editor registered";

  std::vector<int> opened;
  // Captured by reference, so changing it later changes the opener's answer without registering it
  // again.
  bool saves = false;
  TForm_GiftAid::setContactEditorOpener([&](QWidget*, int contactId) {
    opened.push_back(contactId);
    return saves;
  });
  openClaims();
  ASSERT_TRUE(tracker->MenuItem2->isEnabled());
  chooseBatch(2);
  showSchedulePage();
  RecordListView* list = tracker->RzListView_ClaimSchedule;
  list->setCurrentRow(list->rowOfKey(10));
  tracker->MenuItem2->trigger();
  EXPECT_EQ(opened, std::vector<int>{10});
  // The Active Donors page is never visited in this test, so its list starts empty and only the
  // refill after a save can put a row in it.
  EXPECT_EQ(tracker->RzListView_ActiveDonors->rowCount(), 0) << "not saved: not refilled";
  saves = true;
  tracker->MenuItem2->trigger();
  EXPECT_EQ(opened, (std::vector<int>{10, 10}));
  ASSERT_EQ(tracker->RzListView_ActiveDonors->rowCount(), 1);
  EXPECT_EQ(tracker->RzListView_ActiveDonors->key(0), 10);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
