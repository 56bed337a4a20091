// The drops diary's small outputs and the drop history dialog: the list exported to CSV (the
// right, the empty list, the file as shown), the map and directions links of the selected drop,
// the collection item labels of the selected drops, and the history of a drop.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "core/barcodeprinters.h"
#include "core/remoteoptions.h"
#include "drops/drophistory.h"
#include "drops/dropslistfixture.h"
#include "platform/memoryspool.h"
#include "platform/qtext.h"
#include "support/cupsserver.h"
#include "support/linkrecorder.h"
#include "support/modaldriver.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "ui/eposwidgets.h"

namespace {

using dropsTest::DropsListTest;
using dropsTest::exec;
using testsupport::click;
using testsupport::ModalDriver;

std::string readFile(const QString& path) {
  // Opened without QIODevice::Text, so line ends come back as they are on disk and a test can
  // check for "\r\n". A failed open is reported but does not stop the test; the result is then an
  // empty string.
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fromQ(path);
  return file.readAll().toStdString();
}

// Works the save dialog: checks its form and chooses the file.
void chooseFile(ModalDriver& driver, const QString& path) {
  // The handler runs later, when the dialog opens inside the call under test, so it holds its own
  // copy of path. Call chooseFile before the export is triggered.
  driver.expect("SaveDialog_ExportCSV", [path](QDialog& d) {
    auto& save = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(save.windowTitle()), "Export List to CSV");
    EXPECT_EQ(fromQ(save.defaultSuffix()), "csv");
    EXPECT_EQ(fromQ(save.nameFilters().join(";;")), "CSV Files (*.csv);;All Files (*.*)");
    // "fileNameEdit" is the object name inside Qt's own widget dialog. A native file dialog has no
    // such child, and findChild would return null here.
    save.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    d.accept();
  });
}

// Adds to the drops list fixture what the output tests share: a driver for modal dialogs, a
// temporary folder and known local settings. GoogleTest builds a new fixture object for each test,
// so expectations and files do not carry over from one test to the next.
class DropOutputsTest : public DropsListTest {
 protected:
  void SetUp() override {
    DropsListTest::SetUp();
    localOptions.openCSV = false;
  }
  void TearDown() override {
    // Clears the settings that tests here change, so a chosen printer or an openCSV left on does
    // not reach the next test. DropLabelsTest relies on this for its printer name.
    localOptions.openCSV = false;
    localBarcodePrinters = {};
    DropsListTest::TearDown();
  }
  // The old selection is cleared first, so exactly the given rows end up selected. Rows count from
  // 0: {1} is the second drop in the list.
  void selectRows(const std::vector<int>& rows) {
    frame->RzListView_Drops->clearSelection();
    for (int r : rows) frame->RzListView_Drops->setRowSelected(r, true);
  }
  // The type, data and operator are bound as parameters, so they may hold quotes. The time is
  // joined into the SQL as a literal, so pass plain text such as 2025-03-02 10:15:30.
  static void addEvent(int dropId, const std::string& type, const std::string& data, const std::string& when,
                       int operatorId = 1) {
    DataModule_SQLServer->RunExecQuery(
        "insert into Log_DropHistory (fkDropId, EventType, EventData, fkEditedByOperatorId, EditedDate) values (?, ?, "
        "?, ?, '" + when + "')",
        {db::Value(dropId), db::Value(type), db::Value(data), db::Value(operatorId)});
  }

  ModalDriver driver;
  // Removed with its contents when the fixture is destroyed. As it starts empty, the save dialog
  // has no existing file to ask about overwriting.
  QTemporaryDir dir;
};

// ---- the list export ------------------------------------------------------------------------

TEST_F(DropOutputsTest, TheListExportNeedsTheRightOrAnOverrideAndWritesTheListAsShown) {
  // The quotes in the name are there for the CSV check below, where each one must come out
  // doubled.
  const int address = addAddress("KB7 1AA", "Mr \"Big\" Jones");
  const int a = addDrop(address, 40), b = addDrop(address, 40);
  setUpOn(40);
  // Every column, whatever choice an earlier test left stored.
  const_cast<FieldList&>(frame->getColumns()).showAllFields();
  frame->updateDropsColumns();
  frame->refreshList(false);
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b}));
  const QString path = dir.filePath("drops.csv");

  // Without the right, the override refused: nothing asked further, nothing written.
  currentOperator.setRight(OperatorRight::AllowExportData, false);
  // Both dialogs are queued before the trigger, because a modal dialog holds trigger() until it is
  // closed. The pending count of 0 afterwards proves that both appeared.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  frame->ToolButton_ExportListToCsv->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_FALSE(QFile::exists(path));

  // A manager's override: the save dialog, then the file as the list shows it.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    // The operator's own right stays switched off, so this second attempt can get to the save
    // dialog only through the override.
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1234");
    click(d, "SpeedButton_Login");
  });
  chooseFile(driver, path);
  frame->ToolButton_ExportListToCsv->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes->empty());

  std::string expected;
  // The expected text is built from the list on screen, so the test needs no change when columns
  // are added or moved. The two searches at the end check fixed text, independent of this
  // construction.
  const RecordListView* list = frame->RzListView_Drops;
  // Takes its text by value because QString::replace changes the string in place. Mr "Big" Jones
  // becomes "Mr ""Big"" Jones", and an empty cell becomes "-" in quotes.
  auto cell = [](QString text) {
    if (text.isEmpty()) return std::string("\"-\"");
    return "\"" + fromQ(text.replace("\"", "\"\"")) + "\"";
  };
  // The comma goes before each cell but the first, so a line has no trailing comma: captions A and
  // B give "A","B" and then the line end.
  for (int c = 0; c < list->columnCount(); ++c) expected += (c ? "," : "") + cell(list->columnCaption(c));
  expected += "\r\n";
  for (int r = 0; r < list->rowCount(); ++r) {
    for (int c = 0; c < list->columnCount(); ++c) expected += (c ? "," : "") + cell(list->text(r, c));
    expected += "\r\n";
  }
  const std::string written = readFile(path);
  EXPECT_EQ(written, expected);
  EXPECT_NE(written.find("\"Mr \"\"Big\"\" Jones\""), std::string::npos) << written;
  EXPECT_NE(written.find(",\"-\""), std::string::npos) << "an empty cell";
}

TEST_F(DropOutputsTest, AnEmptyListIsRefusedBeforeTheSaveDialogAndTheFileOpensOnlyWithOpenCSV) {
  setUpOn(400);  // a day without drops
  ASSERT_EQ(frame->RzListView_Drops->rowCount(), 0);
  frame->ToolButton_ExportListToCsv->trigger();
  EXPECT_TRUE(driver.shown().empty()) << "no save dialog";
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "No Data to Export");
  EXPECT_EQ(boxes->last().text, "There is no data to export");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);

  addDrop(addAddress("KB7 2AA"), 41);
  setUpOn(41);
  testsupport::LinkRecorder opened({"file"});
  // The setting is off in the first pass and on in the second. Exactly one recorded link, naming
  // opened.csv, shows that kept.csv was written without being opened.
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open);
    localOptions.openCSV = open;
    const QString path = dir.filePath(open ? "opened.csv" : "kept.csv");
    chooseFile(driver, path);
    frame->exportListToCsv();
    EXPECT_TRUE(QFile::exists(path));
  }
  ASSERT_EQ(opened.links.size(), 1u);
  EXPECT_NE(opened.links.front().find("opened.csv"), std::string::npos);

  // A file that cannot be written: the writer's reason with an empty caption.
  boxes->clear();
  // Opening a file for writing does not create its folder, so this path fails after the dialog has
  // been accepted. The boxes were cleared first, so the count of 1 belongs to this export alone.
  chooseFile(driver, dir.filePath("no-such-folder/drops.csv"));
  frame->exportListToCsv();
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_FALSE(boxes->last().text.empty());
}

// ---- map and directions ---------------------------------------------------------------------

TEST_F(DropOutputsTest, MapAndDirectionsOpenTheSelectedDropsPostCodeAndNothingWithoutOne) {
  remoteOptions.MapURL = "https://maps.example/?q=<POST_CODE>";
  remoteOptions.MapDirectionsURL = "https://maps.example/dir/<SOURCE_POST_CODE>/<DEST_POST_CODE>";
  const std::string savedSitePostcode = sitePostcode;
  sitePostcode = "QX1 1AA";
  addDrop(addAddress("KB7 3AA"), 42);
  const int other = addDrop(addAddress("KB7 4BB"), 42);
  setUpOn(42);
  testsupport::LinkRecorder links;

  // With no row selected both commands do nothing at all: no link is opened and no message is
  // shown.
  frame->RzListView_Drops->clearSelection();
  frame->ToolButton_ViewMap->trigger();
  frame->ToolButton_ViewDirections->trigger();
  EXPECT_TRUE(links.links.empty());
  EXPECT_TRUE(boxes->empty());

  // Makes sure that row 1 is the drop at KB7 4BB. Its post code in the links then proves that the
  // selected row was used and not the first.
  ASSERT_EQ(frame->getDropIdAt(1), other);
  selectRows({1});
  frame->ToolButton_ViewMap->trigger();
  frame->ToolButton_ViewDirections->trigger();
  // Each placeholder is replaced by a post code with its space encoded: KB7 4BB becomes KB7%204BB.
  // In the directions link the site's own post code is the source and the drop's is the
  // destination.
  EXPECT_EQ(links.links, (std::vector<std::string>{"https://maps.example/?q=KB7%204BB",
                                                   "https://maps.example/dir/QX1%201AA/KB7%204BB"}));
  EXPECT_TRUE(boxes->empty());
  sitePostcode = savedSitePostcode;
}

TEST(DropsListIds, ContainsDropId) {
  EXPECT_TRUE(TFrame_DropsList::containsDropId({4, 9, 12}, 9));
  EXPECT_FALSE(TFrame_DropsList::containsDropId({4, 9, 12}, 10));
  // An id of -1 gets no special treatment: an empty list does not contain it.
  EXPECT_FALSE(TFrame_DropsList::containsDropId({}, -1));
}

// ---- collection labels ----------------------------------------------------------------------

class DropLabelsTest : public DropOutputsTest {
 protected:
  void SetUp() override {
    DropOutputsTest::SetUp();
    localBarcodePrinters.itemLabelPrinterName = "Item Printer";
  }
  // The name must equal the itemLabelPrinterName set in SetUp, or the jobs would not be sent to
  // this spool. Being a member, the spool exists before SetUp runs.
  rawspool::MemorySpool spool{{"Item Printer"}};
};

TEST_F(DropLabelsTest, SelectedDropsAreLabelledInListOrderUntilADropWithAFailedLabel) {
  const int address = addAddress("KB7 5AA");
  const int a = addDrop(address, 43), b = addDrop(address, 43), c = addDrop(address, 43), d = addDrop(address, 43);
  // The last argument is the delivery flag: false links a collection item, true a delivery.
  link(a, 2, false);
  link(a, 3, true);  // a delivery: never labelled here
  link(b, 4, false);
  link(b, 5, false);
  link(c, 6, false);
  // d has no collection items.
  // Drop b also names an item that is not in the database (a damaged database): its label fails.
  db->withoutKeyChecks("INSERT INTO [ItemDropLinks] ([fkDropId], [fkItemId], [delivery]) VALUES (" +
                       std::to_string(b) + ", 99999, 0)");
  setUpOn(43);
  ASSERT_EQ(listedDrops(), (std::vector<int>{a, b, c, d}));

  // Nothing selected: nothing happens.
  frame->RzListView_Drops->clearSelection();
  frame->ToolButton_PrintItemLabels->trigger();
  EXPECT_TRUE(spool.jobs().empty());
  EXPECT_TRUE(boxes->empty());

  // Drop a gives one job, for item 2. Drop b gives two, for items 4 and 5, and one error for the
  // item that does not exist. That failure ends the walk, so drop c is not reached.
  selectRows({0, 1, 2});
  frame->ToolButton_PrintItemLabels->trigger();
  EXPECT_EQ(spool.jobs().size(), 3u) << "items 2, 4 and 5; not the delivered 3, not drop c's 6";
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes->last().text,
            "Cannot print item label because the specified item was not found in the database.");

  // The menu's default entry does what the button does; a drop without collection items is done.
  spool.rejectJobs("Item Printer");
  boxes->clear();
  selectRows({3, 2});
  frame->PrintCollectionItemLabelsforSelectedDrops1->trigger();
  ASSERT_EQ(boxes->count(), 1u) << "drop c's one label refused, drop d has none";
  EXPECT_FALSE(boxes->last().text.empty());
  // Called directly because the single message above does not show whether drop d was visited.
  // True means that no label failed, which includes having none to print; false means that a label
  // failed.
  EXPECT_TRUE(frame->printDropCollectionLabels(d));
  EXPECT_FALSE(frame->printDropCollectionLabels(c));
}

TEST_F(DropLabelsTest, AllDropsInListWalksEveryRowWhateverIsSelected) {
  const int address = addAddress("KB7 6AA");
  const int a = addDrop(address, 44), b = addDrop(address, 44);
  link(a, 2, false);
  link(b, 4, false);
  link(b, 5, true);
  setUpOn(44);
  // Only drop a is selected, yet two jobs are expected: item 2 of drop a and item 4 of drop b.
  // Item 5 is a delivery and is left out.
  selectRows({0});
  frame->PrintCollectionItemLabelsforAllDropsinList1->trigger();
  EXPECT_EQ(spool.jobs().size(), 2u);
  EXPECT_TRUE(boxes->empty());
}

TEST_F(DropOutputsTest, CollectionLabelsReachThePrintersQueueAsEpl2Jobs) {
  // Built on DropOutputsTest, so no memory spool stands in the way and the jobs pass through a
  // CUPS queue. The listener comes first because the queue needs its port.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Labels", printer.port());
  localBarcodePrinters = localBarcodePrinters_t();
  // Only the default printer is named here, and the item labels are expected to go to it.
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  const int dropId = addDrop(addAddress("KB7 6BB"), 44);
  link(dropId, 2, false);
  link(dropId, 4, false);
  link(dropId, 5, true);
  setUpOn(44);
  selectRows({0});
  frame->ToolButton_PrintItemLabels->trigger();
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  // The jobs arrive through the print server some time after trigger() returns, so the test has to
  // wait for them before counting.
  const auto jobs = printer.waitForJobs(2);
  ASSERT_EQ(jobs.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // The label carries the item number, not the id, so the number is looked up. Job 0 must be for
    // item 2 and job 1 for item 4, the order in which they were linked.
    const int itemNumber = dropsTest::number("select ItemNumber from items where ItemId=" + std::to_string(i ? 4 : 2));
    EXPECT_NE(jobs[static_cast<size_t>(i)].find(std::to_string(itemNumber)), std::string::npos) << jobs[i];
    // EPL2 commands start a line, so the newline in the search keeps a letter P within the label's
    // text from matching.
    EXPECT_NE(jobs[static_cast<size_t>(i)].find("\nP"), std::string::npos) << "an EPL2 print command";
  }
}

// ---- the drop history dialog ------------------------------------------------------------------

TEST_F(DropOutputsTest, TheHistoryListsTheEventsInTheProceduresOrder) {
  const int dropId = addDrop(addAddress("KB7 7AA"), 45);
  // The events are added out of date order: the earliest comes second. The two that share a time
  // must keep the order in which they were added, "Changed" before "Added item to drop".
  addEvent(dropId, "Changed", "Slot \"AM\" to PM", "2025-03-02 10:15:30");
  addEvent(dropId, "Created drop", "", "2025-03-01 09:00:05", 999);  // an operator not in the database
  addEvent(dropId, "Added item to drop", "Added item 1001", "2025-03-02 10:15:30");
  // The name is read from the database so that the test does not depend on its data. EXPECT is
  // used because an ASSERT cannot stand in a lambda that returns a value.
  const std::string operatorName = [] {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(ds, "select OperatorName from operators where OperatorId=1"));
    return ds.field(0).asString();
  }();

  TForm_DropHistory form;
  form.loadHistory(dropId);
  EXPECT_EQ(fromQ(form.windowTitle()), "History for drop ident " + std::to_string(dropId));
  // The form is never shown, so isVisible() would be false for every child. isHidden() tells
  // whether the widget itself was hidden.
  EXPECT_TRUE(form.Label_NoHistory->isHidden());
  EXPECT_FALSE(form.ListView_History->isHidden());
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < form.ListView_History->topLevelItemCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < 4; ++c) rows.back().push_back(fromQ(form.ListView_History->topLevelItem(r)->text(c)));
  }
  // The event of operator 999 keeps its row with an empty name; an unknown operator must not make
  // an event disappear from the history. The export below writes that empty name as "-".
  EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                      {"01/03/2025 09:00:05", "", "Created drop", ""},
                      {"02/03/2025 10:15:30", operatorName, "Changed", "Slot \"AM\" to PM"},
                      {"02/03/2025 10:15:30", operatorName, "Added item to drop", "Added item 1001"}}));

  const QString path = dir.filePath("history.csv");
  chooseFile(driver, path);
  click(form, "Button_ExportCSV");
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(readFile(path),
            "\"Date/Time\",\"Operator\",\"Event Type\",\"Event Data\"\r\n"
            "\"01/03/2025 09:00:05\",\"-\",\"Created drop\",\"-\"\r\n"
            "\"02/03/2025 10:15:30\",\"" + operatorName + "\",\"Changed\",\"Slot \"\"AM\"\" to PM\"\r\n"
            "\"02/03/2025 10:15:30\",\"" + operatorName + "\",\"Added item to drop\",\"Added item 1001\"\r\n");
}

TEST_F(DropOutputsTest, ADropWithoutHistoryShowsTheLabelAndHasNothingToExport) {
  const int dropId = addDrop(addAddress("KB7 8AA"), 46);
  TForm_DropHistory form;
  form.loadHistory(dropId);
  EXPECT_FALSE(form.Label_NoHistory->isHidden());
  EXPECT_EQ(fromQ(form.Label_NoHistory->text()), "No history has been recorded for this drop .");
  EXPECT_TRUE(form.ListView_History->isHidden());
  click(form, "Button_ExportCSV");
  EXPECT_TRUE(driver.shown().empty());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().text, "There is no data to export");
}

TEST_F(DropOutputsTest, AHistoryThatCannotBeReadIsShownAsAnErrorNotAsNone) {
  const int dropId = addDrop(addAddress("KB7 8AB"), 46);
  addEvent(dropId, "Created drop", "", "2025-03-01 09:00:00");
  // The event is stored before the table is renamed, so the drop does have a history and only the
  // reading of it fails.
  db->renameTable("Log_DropHistory", "Log_DropHistory_gone");
  TForm_DropHistory form;
  form.loadHistory(dropId);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Error");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // rfind with position 0 matches only at the start of the text, so this is a "starts with" check.
  // The database's own reason follows the first line.
  EXPECT_EQ(boxes->last().text.rfind("Failed to execute query\n", 0), 0u) << boxes->last().text;
  EXPECT_NE(boxes->last().text.find("Log_DropHistory"), std::string::npos) << "the database's reason";
  EXPECT_TRUE(form.Label_NoHistory->isHidden()) << "not \"No history has been recorded\"";
  EXPECT_EQ(form.ListView_History->topLevelItemCount(), 0);
}

TEST_F(DropOutputsTest, TheDiarysDropHistoryCommandsOpenTheSelectedDropsHistory) {
  const int address = addAddress("KB7 9AA");
  addDrop(address, 47);
  const int second = addDrop(address, 47);
  // Only the second drop gets an event, so the single row found in the dialog also shows whose
  // history was loaded.
  addEvent(second, "Created drop", "", "2025-03-01 09:00:00");
  setUpOn(47);

  frame->RzListView_Drops->clearSelection();
  frame->ToolButton_DropHistory->trigger();
  EXPECT_TRUE(driver.shown().empty()) << "no drop selected";

  selectRows({1});
  std::vector<std::string> captions;
  for (QAction* command : {frame->ToolButton_DropHistory, frame->ViewDropHistory1}) {
    // One expectation is queued for each command, as each opens its own dialog. Clicking Close
    // lets trigger() return, so captions is still alive whenever the handler runs.
    driver.expect("Form_DropHistory", [&captions](QDialog& d) {
      captions.push_back(fromQ(d.windowTitle()));
      EXPECT_EQ(d.parent(), nullptr) << "made without an owner";
      EXPECT_EQ(static_cast<TForm_DropHistory&>(d).ListView_History->topLevelItemCount(), 1);
      click(d, "Button_Close");
    });
    command->trigger();
  }
  EXPECT_EQ(driver.pending(), 0u);
  const std::string caption = "History for drop ident " + std::to_string(second);
  EXPECT_EQ(captions, (std::vector<std::string>{caption, caption}));
}

}  // namespace
