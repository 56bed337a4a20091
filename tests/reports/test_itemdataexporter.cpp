// The Item Data Exporter window: its query files and query boxes on a demo database, then the
// window as an operator opens it from the Data section of the real, logged-in main window: the
// columns and their choice kept in the settings store, the export with and without the right,
// opening an item, and the printed grid read back from a PDF file.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/engine.h"
#include "database/session.h"
#include "items/itemeditor.h"
#include "operators/operator.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "reports/itemdataexporter.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/recordingprintdevice.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"
#include "ui/eposwidgets.h"
#include "ui/fieldchooser.h"
#include "ui/operatordenied.h"
#include "ui/recordlist.h"
#include "ui/themes.h"

namespace {

using testsupport::click;

// Goes through the global DataModule_SQLServer, so a fixture must have a database connected before
// this is called. Whatever RunExecQuery returns is dropped here; a test that depends on the change
// has to see it in a later select or in the window.
void exec(const std::string& sql, const db::Values& values = {}) { DataModule_SQLServer->RunExecQuery(sql, values); }
// Gives -1 when the select yields no value. The tests compare the result with counts, keys and
// item numbers, so a missing row shows up as a failed comparison instead of passing as zero.
int number(const std::string& sql, const db::Values& values = {}) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql, values).value_or(-1));
}

// The demo items added in June 2024, as a New Items query by Date Added finds them.
void juneByDateAdded(TForm_ItemDataExporter& f) {
  // Sets the page, the date kind and the two dates, and nothing else: category, status and address
  // filters stay as the caller left them. It does not run the query either, so a caller still has
  // to execute it or confirm the field chooser.
  f.RzPageControl_Queries->setCurrentIndex(kNewItemsQuery);
  f.ComboBox_NewItems_UseDate->setCurrentIndex(1);
  f.DateTimePicker_NewItems_StartDate->setDate(QDate(2024, 6, 1));
  f.DateTimePicker_NewItems_EndDate->setDate(QDate(2024, 6, 30));
}

// The expected answer, found with plain SQL that shares nothing with the window's own query. It
// has no "order by", so it is sorted here and compared with listedNumbers, which sorts as well.
std::vector<int> juneItemNumbers() {
  std::vector<int> out;
  DataSet ds;
  // A time of day on 30 June compares above the bare date '2024-06-30' and would fall outside this
  // select. Rows that a test adds for June should carry an earlier day, as the 20 June rows of
  // ThePrintedGrid do.
  EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
      ds, "select ItemNumber from items where system=0 and DateAdded>='2024-06-01' and DateAdded<='2024-06-30'"));
  for (; !ds.eof(); ds.next()) out.push_back(ds.field(0).asInteger());
  std::sort(out.begin(), out.end());
  return out;
}

// Reads the key of each row, which is its item number whichever columns are shown. Duplicates are
// kept, so an item listed twice makes the comparison with juneItemNumbers fail.
std::vector<int> listedNumbers(const RecordListView& list) {
  std::vector<int> out;
  for (int row = 0; row < list.rowCount(); ++row) out.push_back(list.key(row));
  std::sort(out.begin(), out.end());
  return out;
}

QStringList captions(const RecordListView& list) {
  QStringList out;
  for (int c = 0; c < list.columnCount(); ++c) out << list.columnCaption(c);
  return out;
}

// The chooser confirmed with exactly these columns, in this order.
testsupport::ModalDriver::Handler chooseColumns(const QStringList& shown) {
  // The captions are captured by value because the handler runs later, when the dialog opens, and
  // the list passed in may be a temporary that is gone by then.
  return [shown](QDialog& d) {
    auto& chooser = static_cast<TForm_FieldChooser&>(d);
    // Everything is taken out first, so each wanted caption can be found among the available
    // fields and the order of the additions alone decides the order of the columns.
    chooser.Button_RemoveAllClick();
    for (const QString& caption : shown) {
      const QList<QListWidgetItem*> found = chooser.ListBox_AvailableFields->findItems(caption, Qt::MatchExactly);
      // The caption must match exactly one field. A failed ASSERT returns from this handler only,
      // before Button_OKClick, so the chooser is then not confirmed.
      ASSERT_EQ(found.size(), 1) << fromQ(caption);
      // The old selection is cleared so that each Add moves one caption. With an earlier item
      // still selected, two could move together and the order asked for would be lost.
      chooser.ListBox_AvailableFields->clearSelection();
      chooser.ListBox_AvailableFields->setCurrentItem(found.front());
      found.front()->setSelected(true);
      chooser.Button_AddClick();
    }
    chooser.Button_OKClick();
  };
}

// A file dialog answered with this path.
testsupport::ModalDriver::Handler answerFile(const QString& path) {
  return [path](QDialog& d) {
    // "fileNameEdit" is the object name of the line edit inside Qt's own file dialog. A native
    // dialog of the platform has no such child, so the handler depends on the Qt dialog being
    // used.
    auto* name = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    d.accept();  // QFileDialog::accept, which adds the default extension
  };
}

// ---- the window on a demo database -----------------------------------------------------------

class ExporterForm : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database and the recorders are members, so they already exist when the window is built
    // here. Building the form and filling it are two steps, and the tests count on both having
    // been done.
    form = std::make_unique<TForm_ItemDataExporter>();
    form->initialise();
  }
  // The window goes while the database, the driver and the box recorder are still alive, so
  // anything it does while closing still finds them.
  void TearDown() override { form.reset(); }

  // Opened without text mode, so the bytes reach the disk as given. That matters because some
  // query files here end their lines with "\r\n" and others with "\n".
  void writeFile(const QString& name, const std::string& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  void load(const QString& name) {
    // The answer must be registered before the click, since the click does not return until the
    // modal dialog has closed. The check afterwards proves that the dialog did open. Whether the
    // file was accepted is left to the caller, which also uses this for a file that is refused.
    driver.expect("OpenDialog_LoadQuery", answerFile(dir.filePath(name)));
    click(*form, "ToolButton_LoadQuery");
    EXPECT_EQ(driver.pending(), 0u);
  }
  std::string caption() const { return fromQ(form->windowTitle()); }

  // Members are built in this order and destroyed in reverse: the saved program state comes first
  // and outlives the database, and form comes last so that it never outlives what it uses.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
  std::unique_ptr<TForm_ItemDataExporter> form;
};

TEST_F(ExporterForm, ANewQuery) {
  EXPECT_EQ(caption(), "(unsaved file) - Item Data Exporter");
  EXPECT_EQ(form->getQueryType(), kNewItemsQuery);
  // The Snapshot page exists but its tab is hidden. It can still be made the current page from
  // code, which other tests rely on.
  EXPECT_FALSE(form->RzPageControl_Queries->isTabVisible(kSnapshotQuery));
  const ItemDataQuery q = form->getSettings();
  EXPECT_EQ(q, newItemDataQuery(DateTime::now(), remoteOptions.DefaultItemStatusId));
  EXPECT_EQ(form->ComboBox_Snapshot_Status->currentText(), "In stock");
  // The first entry of each box stands for no restriction. A count above one shows that real
  // choices were added after it. ComboBox_Snapshot_Status is left out of the list because it
  // starts on "In stock".
  for (QComboBox* combo : {form->ComboBox_NewItems_ItemStatus, form->ComboBox_DiscardedItems_DiscardedStatus,
                           form->ComboBox_Categories, form->ComboBox_NewItems_ContactType,
                           form->ComboBox_DiscardedItems_ContactType, form->ComboBox_NewItems_Region,
                           form->ComboBox_DiscardedItems_Region}) {
    EXPECT_EQ(combo->itemText(0), "(all)") << fromQ(combo->objectName());
    EXPECT_GT(combo->count(), 1) << fromQ(combo->objectName());
  }
  EXPECT_EQ(form->Label_ResultsCount->text(), "0 results found");

  // "Select All" under "(all)" selects nothing; a category lists its types with none selected.
  click(*form, "Button_SelectAllItemTypes");
  EXPECT_EQ(form->ListView_ItemTypes->topLevelItemCount(), 0);
  form->ComboBox_Categories->setCurrentIndex(form->ComboBox_Categories->findText("Furniture"));
  // Item types are rows of the weights table, and category 2 is the one shown as "Furniture".
  // Counting them with SQL keeps the test independent of how many the demo data holds.
  const int types = number("select count(*) from weights where system=0 and fkCategoryId=2");
  ASSERT_EQ(form->ListView_ItemTypes->topLevelItemCount(), types);
  EXPECT_TRUE(form->ListView_ItemTypes->selectedItems().isEmpty());
  // The second column of a row shows the type's id. getItemTypeIdAt and indexOfItemType are
  // inverses of each other, and both answer -1 for something that is not in the list: a row of -1,
  // or the id 9999.
  EXPECT_EQ(form->ListView_ItemTypes->topLevelItem(0)->text(1).toInt(), form->getItemTypeIdAt(0));
  EXPECT_EQ(form->indexOfItemType(form->getItemTypeIdAt(types - 1)), types - 1);
  EXPECT_EQ(form->getItemTypeIdAt(-1), -1);
  EXPECT_EQ(form->indexOfItemType(9999), -1);
  click(*form, "Button_SelectAllItemTypes");
  EXPECT_EQ(form->ListView_ItemTypes->selectedItems().size(), types);
  EXPECT_EQ(form->getSettings().itemTypeIds.size(), static_cast<size_t>(types));

  // New Query puts everything back.
  form->Edit_QueryTitle->setText("Anything");
  form->RzPageControl_Queries->setCurrentIndex(kDiscardedItemsQuery);
  click(*form, "ToolButton_NewQuery");
  // Title, page and category were all changed above, so equality with q shows that each went back
  // to its starting value.
  EXPECT_EQ(form->getSettings(), q);
  EXPECT_EQ(form->ListView_ItemTypes->topLevelItemCount(), 0);
}

TEST_F(ExporterForm, QueriesThatRunNothing) {
  // A real query is run first so that there is a list to preserve. Without rows in it, the later
  // checks that a refused query leaves the list alone would prove nothing.
  juneByDateAdded(*form);
  click(*form, "Button_ExecuteQuery");
  const int listed = form->RzListView_Output->rowCount();
  ASSERT_GT(listed, 1);
  EXPECT_EQ(fromQ(form->Label_ResultsCount->text()), std::to_string(listed) + " results found");
  ASSERT_TRUE(boxes.empty());

  testsupport::TraceCounter trace;
  // A category without a selected item type.
  form->ComboBox_Categories->setCurrentIndex(form->ComboBox_Categories->findText("Furniture"));
  // Choosing a category fills the list of item types, which may itself leave lines in the trace.
  // They are dropped here so that the check below sees only what the click on Execute did.
  trace.lines.clear();
  click(*form, "Button_ExecuteQuery");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text, "Please highlight one or more item types (use Ctrl+Click to highlight multiple types)");
  EXPECT_TRUE(trace.lines.empty());
  EXPECT_EQ(form->RzListView_Output->rowCount(), listed);
  EXPECT_EQ(fromQ(form->Label_ResultsCount->text()), std::to_string(listed) + " results found");

  // The Snapshot page runs nothing and leaves the list.
  form->RzPageControl_Queries->setCurrentIndex(kSnapshotQuery);
  ASSERT_EQ(form->getQueryType(), kSnapshotQuery);
  click(*form, "ToolButton_ExecuteQuery");
  EXPECT_TRUE(trace.lines.empty());
  // Still the one box from before: the Snapshot page is passed over silently, unlike an unknown
  // page, which gets an error box.
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(form->RzListView_Output->rowCount(), listed);

  // A page that is no query kind.
  form->RzPageControl_Queries->addTab(new QWidget, "Other");
  // The three query kinds occupy pages 0 to 2, so the added page is number 3. getQueryType must
  // answer -1 for it and not the bare page number.
  form->RzPageControl_Queries->setCurrentIndex(3);
  EXPECT_EQ(form->getQueryType(), -1);
  click(*form, "Button_ExecuteQuery");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "Could not execute query, unknown query type");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The file name is asked for before the query type is refused, so the dialog has to be answered.
  // The refusal must still come before the file is made.
  driver.expect("SaveDialog_SaveQuery", answerFile(dir.filePath("other.ini")));
  click(*form, "ToolButton_SaveQuery");
  ASSERT_EQ(boxes.count(), 3u);
  EXPECT_EQ(boxes.last().text, "Cannot save query, unknown query type");
  EXPECT_FALSE(QFile::exists(dir.filePath("other.ini")));
  EXPECT_TRUE(trace.lines.empty());

  // Nothing found, and one found.
  form->ComboBox_Categories->setCurrentIndex(0);
  form->RzPageControl_Queries->setCurrentIndex(kNewItemsQuery);
  // The apostrophe is deliberate input: if it were pasted bare into the SQL it would end the text
  // early and the select would fail. Getting "No Items" and not a failure box shows that it
  // arrived as part of the value.
  form->Edit_NewItems_SupplierAddress->setText("nobody's name at all");
  click(*form, "Button_ExecuteQuery");
  ASSERT_EQ(boxes.count(), 4u);
  EXPECT_EQ(boxes.last().caption, "No Items");
  EXPECT_EQ(boxes.last().text, "No items where found using the specified criteria.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
  EXPECT_EQ(form->RzListView_Output->rowCount(), 0);
  EXPECT_EQ(form->Label_ResultsCount->text(), "0 results found");
  // Called directly, because the singular wording is needed for exactly one result and no query
  // here is known to find just one.
  form->setResultsCount(1);
  EXPECT_EQ(form->Label_ResultsCount->text(), "1 result found");
}

TEST_F(ExporterForm, ASelectThatFailsSaysSo) {
  juneByDateAdded(*form);
  click(*form, "Button_ExecuteQuery");
  // The list must hold rows before the failure, or the empty list checked at the end could simply
  // be one that was never filled.
  ASSERT_GT(form->RzListView_Output->rowCount(), 0);
  // Taking the table away makes the database itself refuse the select, so the failure path runs
  // with a genuine error text that names InvoiceLines.
  db.renameTable("InvoiceLines", "InvoiceLinesGone");
  form->RzPageControl_Queries->setCurrentIndex(kDiscardedItemsQuery);
  form->Edit_DiscardedItems_DeliveryAddress->setText("Orchard");
  click(*form, "Button_ExecuteQuery");
  ASSERT_EQ(boxes.count(), 1u);
  // The module's text, then the database's reason, which names the table.
  EXPECT_EQ(boxes.last().text.rfind("Failed to execute query\n", 0), 0u) << boxes.last().text;
  EXPECT_NE(boxes.last().text.find("InvoiceLines"), std::string::npos) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(form->RzListView_Output->rowCount(), 0);
  EXPECT_EQ(form->Label_ResultsCount->text(), "0 results found");
}

// The rows are read into the list a block at a time: one that cannot be read after others were
// leaves none of them listed, and the box tells why.
TEST_F(ExporterForm, AReadThatFailsPartWayListsNothing) {
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres)
    GTEST_SKIP() << "a column of numbers holds no text on this engine; the block read failing part way is tested "
                    "in tests/database on both engines";
  juneByDateAdded(*form);
  click(*form, "Button_ExecuteQuery");
  const int listed = form->RzListView_Output->rowCount();
  ASSERT_GT(listed, 2);
  // The last of the items holds a text where its number belongs, as a damaged file may.
  const int last = number("select max(ItemId) from items where system=0 and DateAdded>='2024-06-01' and "
                          "DateAdded<='2024-06-30'");
  // Confirms that the item about to be damaged is the last one listed. Only then are good rows
  // read before the bad one, which is the case under test.
  ASSERT_EQ(form->RzListView_Output->key(listed - 1), number("select ItemNumber from items where ItemId = ?", {last}));
  // SQLite lets an integer column hold text unless a constraint forbids it, so the check
  // constraints are switched off for this one update and back on straight after. The script goes
  // to the engine directly as three statements.
  DataModule_SQLServer->session()->engine().runScript(
      "PRAGMA ignore_check_constraints = 1; UPDATE items SET ItemNumber = 'x' WHERE ItemId = " + std::to_string(last) +
      "; PRAGMA ignore_check_constraints = 0");
  click(*form, "Button_ExecuteQuery");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text.rfind("Failed to execute query\n", 0), 0u) << boxes.last().text;
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The good rows ahead of the damaged one must not be left behind: a partial list would look like
  // a complete answer.
  EXPECT_EQ(form->RzListView_Output->rowCount(), 0);
  EXPECT_EQ(form->Label_ResultsCount->text(), "0 results found");
}

TEST_F(ExporterForm, SavingAsksForANameOnce) {
  form->Edit_QueryTitle->setText("June = donations");
  // A name typed without an extension gets ".ini".
  driver.expect("SaveDialog_SaveQuery", [this](QDialog& d) {
    auto& save = static_cast<QFileDialog&>(d);
    EXPECT_EQ(fromQ(save.windowTitle()), "Save Query");
    EXPECT_EQ(fromQ(save.defaultSuffix()), "ini");
    EXPECT_EQ(fromQ(save.nameFilters().join(";;")),
              "Query Files (*.stq);;REP Files (*.rep);;INI Files (*.ini);;All Files (*.*)");
    // The handler that answerFile returns is run at once on this same dialog. The accept it calls
    // is virtual, so QFileDialog's version runs and the typed "june" becomes "june.ini".
    answerFile(dir.filePath("june"))(d);
  });
  click(*form, "ToolButton_SaveQuery");
  EXPECT_EQ(driver.pending(), 0u);
  const std::string path = fromQ(dir.filePath("june.ini"));
  ASSERT_TRUE(QFile::exists(toQ(path)));
  EXPECT_EQ(form->getQueryFileName(), path);
  EXPECT_EQ(caption(), path + " - Item Data Exporter");

  // The second Save writes to the same file without a dialog.
  form->Edit_QueryTitle->setText("June, again");
  // No dialog is registered with the driver for this click. The file name remembered from the
  // first save has to be enough.
  click(*form, "ToolButton_SaveQuery");
  ItemDataQuery saved;
  ASSERT_TRUE(readItemDataQueryFile(path, DateTime::now(), saved));
  EXPECT_EQ(saved.title, "June, again");

  // Save As onto an existing file replaces it; a file that cannot be made keeps the name.
  writeFile("other.ini", "old text");
  driver.expect("SaveDialog_SaveQuery", answerFile(dir.filePath("other.ini")));
  click(*form, "ToolButton_SaveQueryAs");
  ASSERT_TRUE(readItemDataQueryFile(fromQ(dir.filePath("other.ini")), DateTime::now(), saved));
  EXPECT_EQ(form->getQueryFileName(), fromQ(dir.filePath("other.ini")));
  // The folder does not exist, so the file cannot be created. The remembered name must stay on
  // other.ini; otherwise the next plain Save would aim at a path that cannot be written.
  const QString nowhere = dir.filePath("no such folder/q.ini");
  driver.expect("SaveDialog_SaveQuery", answerFile(nowhere));
  click(*form, "ToolButton_SaveQueryAs");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Unable to create " + fromQ(nowhere));
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(form->getQueryFileName(), fromQ(dir.filePath("other.ini")));
  // Cancelled, nothing is written.
  driver.expect("SaveDialog_SaveQuery", [](QDialog& d) { d.reject(); });
  click(*form, "ToolButton_SaveQueryAs");
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(ExporterForm, EverySettingComesBackThroughAFile) {
  form->Edit_QueryTitle->setText("All of it");
  // The category comes before the types because choosing it is what fills the list of types.
  form->ComboBox_Categories->setCurrentIndex(form->ComboBox_Categories->findText("Furniture"));
  ASSERT_GE(form->ListView_ItemTypes->topLevelItemCount(), 3);
  // Rows 0 and 2 are taken, with row 1 left out between them, so restoring merely the right number
  // of types from the top would be noticed.
  form->ListView_ItemTypes->topLevelItem(0)->setSelected(true);
  form->ListView_ItemTypes->topLevelItem(2)->setSelected(true);
  form->RzPageControl_Queries->setCurrentIndex(kDiscardedItemsQuery);
  // The last entry of each box is chosen to move it off its starting value. Boxes of all three
  // pages are changed although only the discarded items page is current, because the file has to
  // carry the settings of every page.
  for (QComboBox* combo :
       {form->ComboBox_NewItems_UseDate, form->ComboBox_NewItems_ItemStatus, form->ComboBox_NewItems_StatusBehaviour,
        form->ComboBox_NewItems_ContactType, form->ComboBox_NewItems_Region, form->ComboBox_DiscardedItems_DiscardedStatus,
        form->ComboBox_DiscardedItems_StatusBehaviour, form->ComboBox_DiscardedItems_ContactType,
        form->ComboBox_DiscardedItems_Region, form->ComboBox_Snapshot_Status})
    combo->setCurrentIndex(combo->count() - 1);
  // All five dates differ from one another, so a date saved under the wrong field cannot come back
  // looking right.
  form->DateTimePicker_NewItems_StartDate->setDate(QDate(2025, 1, 2));
  form->DateTimePicker_NewItems_EndDate->setDate(QDate(2025, 2, 3));
  form->DateTimePicker_DiscardedItems_StartDate->setDate(QDate(2025, 3, 4));
  form->DateTimePicker_DiscardedItems_EndDate->setDate(QDate(2025, 4, 5));
  form->MonthCalendar_Snapshot_Date->setSelectedDate(QDate(2025, 5, 6));
  form->Edit_NewItems_SupplierAddress->setText("Hollis");
  // The "=" inside the value is there because the file itself separates key and value with that
  // sign. The whole text after the first one has to come back.
  form->Edit_DiscardedItems_DeliveryAddress->setText("Orchard = House");
  const ItemDataQuery before = form->getSettings();
  EXPECT_EQ(before.itemTypeIds.size(), 2u);

  driver.expect("SaveDialog_SaveQuery", answerFile(dir.filePath("all.ini")));
  click(*form, "ToolButton_SaveQuery");
  click(*form, "ToolButton_NewQuery");
  EXPECT_EQ(caption(), "(unsaved file) - Item Data Exporter");
  // Shows that New Query really changed the settings. If it had not, the equality after loading
  // would hold even for a load that did nothing.
  EXPECT_NE(form->getSettings(), before);
  load("all.ini");
  EXPECT_EQ(form->getSettings(), before);
  EXPECT_EQ(form->getQueryType(), kDiscardedItemsQuery);
  EXPECT_EQ(caption(), fromQ(dir.filePath("all.ini")) + " - Item Data Exporter");
}

TEST_F(ExporterForm, LoadingLooksEntriesUpById) {
  // The date is written with the program's own formatting function, so the file below holds
  // whatever form the reader expects and the test does not have to spell it out.
  const std::string start = queryFileDateText(DateTime(2024, 6, 1));
  // An older product's file: a status that is gone, types named under "(all)", the Snapshot type.
  writeFile("old.rep", "[File]\r\nID=Ardmere KX Report\r\n[QUERY]\r\ntitle=Old one\r\ntype=snapshot\r\n"
                       "[category]\r\nCategoryId=-1\r\n[SelectedItemTypes]\r\nSelectedItemTypesCount=1\r\n"
                       "SelectedItemType0=9\r\n[NewItems]\r\nStartDate=" +
                           start + "\r\nStatusId=999\r\nRegionId=3\r\n[snapshot]\r\nStatusId=999\r\n");
  // Moved off the first entry beforehand, so finding "(all)" after the load means that the unknown
  // status 999 reset the box and not that it was left untouched.
  form->ComboBox_NewItems_ItemStatus->setCurrentIndex(2);
  load("old.rep");
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(form->Edit_QueryTitle->text(), "Old one");
  EXPECT_EQ(form->getQueryType(), kSnapshotQuery) << "the hidden page opens";
  EXPECT_FALSE(form->RzPageControl_Queries->isTabVisible(kSnapshotQuery));
  EXPECT_EQ(form->ComboBox_NewItems_ItemStatus->currentText(), "(all)");
  EXPECT_EQ(form->ComboBox_Snapshot_Status->currentText(), "(all)");
  EXPECT_EQ(form->ComboBox_NewItems_Region->currentText(), "Thornby and villages");
  EXPECT_EQ(form->DateTimePicker_NewItems_StartDate->date(), QDate(2024, 6, 1));
  // Category -1 is "(all)", which lists no types. The type 9 named in the file therefore has no
  // row to select and is dropped without a message.
  EXPECT_EQ(form->ListView_ItemTypes->topLevelItemCount(), 0);
  EXPECT_TRUE(form->getSettings().itemTypeIds.empty());

  // Types of a category: those still there selected, the rest skipped; loading runs nothing.
  writeFile("types.ini", "[file]\nID=Quenlow Report\n[category]\nCategoryId=2\n[SelectedItemTypes]\n"
                         "SelectedItemTypesCount=3\nSelectedItemType0=10\nSelectedItemType1=777\n"
                         "SelectedItemType2=9\n");
  testsupport::TraceCounter trace;
  load("types.ini");
  EXPECT_EQ(form->ComboBox_Categories->currentText(), "Furniture");
  const ItemDataQuery q = form->getSettings();
  std::set<int> selected(q.itemTypeIds.begin(), q.itemTypeIds.end());
  // The file names 10, 777 and 9 in that order. There is no type 777, so two remain, and a set is
  // compared because the order of selection carries no meaning.
  EXPECT_EQ(selected, (std::set<int>{9, 10}));
  // This file has no query type, so the page falls back to New Items and does not stay on the
  // Snapshot page opened by the previous load.
  EXPECT_EQ(form->getQueryType(), kNewItemsQuery);
  // "items.system=0" is text from the exporter's own item select, which TheColumnsAndTheirChoice
  // counts once per run. A count of none means that loading only filled in the boxes.
  EXPECT_EQ(trace.count("items.system=0"), 0);

  // Refused: the same identifier in other letter case; nothing changes.
  writeFile("wrong.ini", "[file]\r\nID=QUENLOW REPORT\r\n[query]\r\ntitle=Wrong\r\n");
  const std::string name = caption();
  load("wrong.ini");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "Not a valid query file");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(form->getSettings(), q);
  EXPECT_EQ(caption(), name);
}

// ---- the window from the main window -----------------------------------------------------------

class ExporterWindow : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    // A failed ASSERT in the base SetUp returns from that function only. Without this check the
    // code below would carry on although the log-in had failed.
    if (HasFatalFailure()) return;
    localOptions.openCSV = false;
    // The chosen printer has to be one of the test printers set below. Their jobs land as PDF
    // files in dir, where pages() looks for them. Asking for a printer is off because no test here
    // answers such a dialog.
    localOptions.regularPrinterName = "Office";
    localOptions.regularPrinterAsk = false;
    printerchoice::setTestPrinters({"Office"}, fromQ(dir.path()));
  }
  void TearDown() override {
    // The test printers are set outside the fixture and would otherwise still point at dir after
    // the folder has been deleted.
    printerchoice::setTestPrinters({}, "");
    LoggedInMainWindow::TearDown();
  }

  // Opens the exporter from the Data section, lets work use it and closes it with its Exit button.
  void withExporter(const std::function<void(TForm_ItemDataExporter&)>& work) {
    ASSERT_TRUE(form->BitBtn_Data_ItemDataExporter->isEnabled());
    // Capturing by reference is sound because the click below blocks until the window has closed,
    // so the handler finishes while work is still alive.
    driver.expect("Form_ItemDataExporter", [&](QDialog& d) {
      auto& f = static_cast<TForm_ItemDataExporter&>(d);
      EXPECT_EQ(f.parentWidget(), form.get());
      work(f);
      if (f.isVisible()) click(f, "ToolButton_Exit");
    });
    form->BitBtn_Data_ItemDataExporter->click();
    // Also catches dialogs that work registered but that never opened, because they sit in the
    // same driver.
    EXPECT_EQ(driver.pending(), 0u);
  }
  static bool columnsStored() { return RegistryKey::keyExists(fieldListKeyPath(fieldListSets::dataExporter)); }

  // The text of the printer's n-th job, page by page, each line trimmed, empty lines left out.
  std::vector<std::vector<std::string>> pages(int n) {
    // Jobs are counted from 1, so the first one is "Office-1.pdf".
    const QString pdf = dir.filePath("Office-" + QString::number(n) + ".pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << fromQ(pdf);
    QProcess p;
    // Needs the pdftotext program on the search path. "-raw" keeps the text in the order in which
    // it was drawn, and the final "-" sends it to standard output, where a form feed ends each
    // page.
    p.start("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::vector<std::string>> out;
    for (const QString& page : QString::fromUtf8(p.readAllStandardOutput()).split('\f')) {
      std::vector<std::string> lines;
      for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) lines.push_back(fromQ(line.simplified()));
      // The piece after the last form feed has no lines and is dropped here. A page without text
      // would be dropped as well, so the size counts only pages that have some.
      if (!lines.empty()) out.push_back(lines);
    }
    return out;
  }

  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver driver;
  QTemporaryDir dir;
};

TEST_F(ExporterWindow, TheColumnsAndTheirChoice) {
  // The default columns checked below only show when no earlier choice is stored, so that is
  // established first.
  ASSERT_FALSE(columnsStored());
  withExporter([&](TForm_ItemDataExporter& f) {
    RecordListView& list = *f.RzListView_Output;
    ASSERT_EQ(list.columnCount(), kItemDataColumnCount);
    for (int c = 0; c < kItemDataColumnCount; ++c) {
      EXPECT_EQ(fromQ(list.columnCaption(c)), itemDataColumns()[static_cast<size_t>(c)].heading);
      EXPECT_EQ(list.columnWidth(c), 100) << c;
    }
    EXPECT_TRUE(f.RzListView_Output->property("gridLines").toBool()) << "grid lines on a light theme";
    // Fills the theme table, which must be done before a dark theme can be looked up in it.
    themes::initialiseThemes();
    const auto dark = std::find_if(themes::themeTable.begin(), themes::themeTable.end(),
                                   [](const themes::themeData_t& t) { return t.dark; });
    ASSERT_NE(dark, themes::themeTable.end());
    const int light = themes::currentThemeIndex;
    // Only the index is changed and the window repainted; no theme change is announced. The window
    // has to pick up the grid lines while painting.
    themes::currentThemeIndex = static_cast<int>(dark - themes::themeTable.begin());
    f.repaint();
    EXPECT_FALSE(f.RzListView_Output->property("gridLines").toBool()) << "none on a dark one";
    // The index is shared by the whole program, so it is put back before anything else is drawn or
    // tested.
    themes::currentThemeIndex = light;
    f.repaint();
    EXPECT_TRUE(f.RzListView_Output->property("gridLines").toBool());
    click(f, "Button_SelectAllItemTypes");
    EXPECT_EQ(f.ListView_ItemTypes->topLevelItemCount(), 0) << "\"(all)\" lists no item type to select";
    juneByDateAdded(f);
    click(f, "Button_ExecuteQuery");
    EXPECT_EQ(listedNumbers(list), juneItemNumbers());

    // Cancelled: nothing changes and nothing runs.
    testsupport::TraceCounter trace;
    driver.expect("Form_FieldChooser", [](QDialog& d) {
      // The columns are removed inside the chooser before it is cancelled, so the test would
      // notice a chooser that worked on the list directly.
      static_cast<TForm_FieldChooser&>(d).Button_RemoveAllClick();
      static_cast<TForm_FieldChooser&>(d).Button_CancelClick();
    });
    click(f, "ToolButton_FieldChooser");
    EXPECT_EQ(list.columnCount(), kItemDataColumnCount);
    EXPECT_TRUE(trace.lines.empty());

    // Confirmed: the query runs again with the chosen columns, in their order.
    driver.expect("Form_FieldChooser", chooseColumns({"Inv Number", "Item Name", "Item Number"}));
    click(f, "ToolButton_FieldChooser");
    EXPECT_EQ(trace.count("items.system=0"), 1);
    EXPECT_EQ(captions(list), (QStringList{"Inv Number", "Item Name", "Item Number"}));
    EXPECT_EQ(listedNumbers(list), juneItemNumbers());
    // The row is found by its key, although Item Number is now the third column and not the first.
    const int sold = list.rowOfKey(1003);  // the office chairs, sold on invoice 499
    ASSERT_GE(sold, 0);
    EXPECT_EQ(list.text(sold, 0), "499");
    EXPECT_EQ(list.text(sold, 1), "4x Office chair");
    // An item without an invoice number shows a dash, not an empty cell.
    EXPECT_EQ(list.text(list.rowOfKey(1000), 0), "-");
    EXPECT_FALSE(columnsStored()) << "stored only when the window closes";
  });
  EXPECT_TRUE(columnsStored());
  // A second window, built anew, has to read its columns from the settings store, since no chooser
  // is opened in it.
  withExporter([&](TForm_ItemDataExporter& f) {
    EXPECT_EQ(captions(*f.RzListView_Output), (QStringList{"Inv Number", "Item Name", "Item Number"}));
  });
}

TEST_F(ExporterWindow, ExportNeedsTheRightAndWritesTheListAsSorted) {
  withExporter([&](TForm_ItemDataExporter& f) {
    click(f, "ToolButton_ExportCSV");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "No Data to Export");
    EXPECT_EQ(boxes.last().text, "There is no data to export");
    click(f, "ToolButton_PrintGrid");
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().caption, "Nothing to Print");
    EXPECT_EQ(boxes.last().text, "There is no data to print");
    // Neither refusal may leave anything behind. The test printer writes into the same folder, so
    // this covers the printed PDF as well as the CSV file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    driver.expect("Form_FieldChooser", chooseColumns({"Item Name", "Item Number", "Inv Ref", "Sup Surname"}));
    click(f, "ToolButton_FieldChooser");
    juneByDateAdded(f);
    click(f, "Button_ExecuteQuery");
    RecordListView& list = *f.RzListView_Output;
    ASSERT_GT(list.rowCount(), 2);
    // Emits the signal that a click on the first heading gives. The export must follow the order
    // on the screen, so the loop below first makes sure that the names really ascend.
    emit list.header()->sectionClicked(0);  // by name
    for (int row = 1; row < list.rowCount(); ++row) ASSERT_LE(list.text(row - 1, 0), list.text(row, 0));

    // Without the right: the override log-in is offered; cancelled, nothing is written.
    currentOperator.setRight(OperatorRight::AllowExportData, false);
    // Two dialogs open one after the other from a single click: the override log-in, which is
    // cancelled, and then a message. Both answers must be waiting before the click.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
    click(f, "ToolButton_ExportCSV");
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.csv"}, QDir::Files).isEmpty());

    // A manager logs in for the one export.
    const QString path = dir.filePath("june.csv");
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1234");
      click(d, "SpeedButton_Login");
    });
    driver.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Export List to CSV");
      answerFile(path)(d);
    });
    click(f, "ToolButton_ExportCSV");
    EXPECT_EQ(driver.pending(), 0u);
    // The count is still the two boxes from the empty list, so the export raised no message of its
    // own.
    EXPECT_EQ(boxes.count(), 2u) << boxes.last().text;
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The last line also ends in "\r\n", and skipping empty parts drops the empty piece after it.
    // What remains is one heading line plus one line per row.
    const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), list.rowCount() + 1);
    EXPECT_EQ(lines[0], "\"Item Name\",\"Item Number\",\"Inv Ref\",\"Sup Surname\"");
    for (int row = 0; row < list.rowCount(); ++row) {
      // Every cell is expected in quotes, and an empty one as "-". An empty Inv Ref thus becomes
      // "\"-\"" in the file, and the number of fields in a line stays the same.
      QStringList cells;
      for (int c = 0; c < list.columnCount(); ++c)
        cells << "\"" + (list.text(row, c).isEmpty() ? QString("-") : list.text(row, c)) + "\"";
      EXPECT_EQ(lines[row + 1], cells.join(",")) << row;
    }
  });
}

TEST_F(ExporterWindow, OpeningAnItemByItsOwnNumber) {
  withExporter([&](TForm_ItemDataExporter& f) {
    // Another column first: the row still opens its own item.
    driver.expect("Form_FieldChooser", chooseColumns({"Parts Count", "Item Name"}));
    click(f, "ToolButton_FieldChooser");
    juneByDateAdded(f);
    click(f, "Button_ExecuteQuery");
    RecordListView& list = *f.RzListView_Output;
    const int row = list.rowOfKey(1002);
    ASSERT_GE(row, 0);
    std::string opened;
    driver.expect("TForm_EditItem", [&opened](QDialog& d) {
      opened = fromQ(static_cast<TForm_EditItem&>(d).DBEdit_ItemName->text());
      // The editor is rejected after its name has been read, so the item is left unsaved and
      // control returns to the list.
      d.reject();
    });
    list.setCurrentRow(row);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(opened, "Washing machine");
    EXPECT_EQ(f.RzListView_Output->rowCount(), static_cast<int>(juneItemNumbers().size()))
        << "Enter opened the item and did not run the query again";

    driver.expect("TForm_EditItem", [&opened](QDialog& d) {
      opened = fromQ(static_cast<TForm_EditItem&>(d).DBEdit_ItemName->text());
      d.reject();
    });
    const int other = list.rowOfKey(1004);
    // A double click: its press selects the row, then the list tells of the double click.
    list.setCurrentRow(other);
    // Column 1 is used on purpose, so the double click does not depend on landing in the first
    // column.
    emit list.doubleClicked(list.model()->index(other, 1));
    EXPECT_EQ(opened, "Fridge freezer, door seal split");

    // An item whose number has gone.
    exec("update items set ItemNumber=99999 where ItemNumber=1004");
    list.setCurrentRow(other);
    f.openSelectedItem();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, "Unable to get item ID");
    EXPECT_EQ(boxes.last().caption, "");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  });
}

TEST_F(ExporterWindow, ThePrintedGrid) {
  // Enough rows to run over several pages. The numbers 6000 to 6149 and the date of 20 June put
  // them inside the June query next to the demo items.
  for (int i = 0; i < 150; ++i)
    exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, DateAdded) "
         "values (?, ?, 1, 1, 1, '2024-06-20 10:00:00')",
         {6000 + i, "Paperback " + std::to_string(i)});
  const QStringList eight = {"Item Number", "Item Name", "Status", "Location",
                             "Category",    "Type Code", "Sup Contact", "Item Price Gross"};
  withExporter([&](TForm_ItemDataExporter& f) {
    driver.expect("Form_FieldChooser", chooseColumns(eight));
    click(f, "ToolButton_FieldChooser");
    juneByDateAdded(f);
    f.Edit_QueryTitle->setText("June donations");
    click(f, "Button_ExecuteQuery");
    ASSERT_EQ(f.RzListView_Output->rowCount(), static_cast<int>(juneItemNumbers().size()));

    // Eight columns of 12 per cent each of the printable width; the rest stays empty.
    {
      // The canvas takes over printing only while it exists. It is confined to this block so that
      // the next click on Print goes to the test printer and becomes its job number 1.
      testsupport::RecordingPrintDevice canvas(5000, 7200);
      click(f, "ToolButton_PrintGrid");
      std::vector<testsupport::RecordingPrintDevice::Op> cells =
          canvas.ops(testsupport::RecordingPrintDevice::Op::ClippedText);
      ASSERT_GE(cells.size(), 8u);
      for (int c = 0; c < 8; ++c) {
        // With 125 units kept free on either side, 4750 of the 5000 are printable, and 12 per cent
        // of that is 570. The third column (c = 2) therefore starts at 125 + 1140 = 1265, and all
        // eight take 4560, leaving 190 unused.
        EXPECT_EQ(cells[static_cast<size_t>(c)].rect.left, 125 + c * 570) << c;
        EXPECT_EQ(cells[static_cast<size_t>(c)].rect.right - cells[static_cast<size_t>(c)].rect.left, 570) << c;
      }
      EXPECT_EQ(canvas.documentTitle(), "June donations");
    }

    // Printed into a PDF file: the title on every page, the headings and every row.
    emit f.RzListView_Output->header()->sectionClicked(0);
    click(f, "ToolButton_PrintGrid");
    EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    const auto printed = pages(1);
    ASSERT_GE(printed.size(), 3u);
    std::string body;
    for (const auto& page : printed) {
      // The page number and the title head every page.
      EXPECT_NE(page.front().find("June donations"), std::string::npos) << page.front();
      for (const std::string& line : page) body += line + "\n";
    }
    for (const QString& heading : eight) EXPECT_NE(body.find(fromQ(heading)), std::string::npos) << fromQ(heading);
    // The space after the number makes the match end there, so a shorter number is not found
    // merely as the start of a longer one. It works because Item Number is the first column and
    // more text follows it.
    for (int number : juneItemNumbers()) EXPECT_NE(body.find(std::to_string(number) + " "), std::string::npos) << number;
    // The trailing spaces keep "Paperback 0 " from matching inside other names. The first added
    // item has to be printed before the last.
    EXPECT_LT(body.find("Paperback 0 "), body.find("Paperback 149 "));
  });
}

// The operator's whole errand: a New Items query over the demo items' dates, the columns chosen,
// the query saved, the window closed and opened again, the query loaded, the list exported and
// printed, and an item opened from it.
TEST_F(ExporterWindow, TheWholeErrand) {
  // The file lies in the fixture's folder, which outlives each window, so the second window can
  // load what the first one saved.
  const QString query = dir.filePath("june.stq");
  withExporter([&](TForm_ItemDataExporter& f) {
    juneByDateAdded(f);
    f.Edit_QueryTitle->setText("June, by date added");
    driver.expect("Form_FieldChooser", chooseColumns({"Item Number", "Item Name", "Sup Surname", "Date Added"}));
    click(f, "ToolButton_FieldChooser");
    // Execute was never clicked in this window: confirming the chooser ran the query with the
    // settings already made.
    EXPECT_EQ(listedNumbers(*f.RzListView_Output), juneItemNumbers());
    driver.expect("SaveDialog_SaveQuery", answerFile(query));
    click(f, "ToolButton_SaveQuery");
  });
  withExporter([&](TForm_ItemDataExporter& f) {
    // The new window starts with an empty list. The load restores the settings only, and the rows
    // come with Execute.
    EXPECT_EQ(f.RzListView_Output->rowCount(), 0);
    driver.expect("OpenDialog_LoadQuery", answerFile(query));
    click(f, "ToolButton_LoadQuery");
    EXPECT_EQ(f.Edit_QueryTitle->text(), "June, by date added");
    click(f, "Button_ExecuteQuery");
    RecordListView& list = *f.RzListView_Output;
    // These columns were chosen in the first window and come back from the settings store; no
    // chooser is opened here.
    EXPECT_EQ(captions(list), (QStringList{"Item Number", "Item Name", "Sup Surname", "Date Added"}));
    EXPECT_EQ(listedNumbers(list), juneItemNumbers());
    EXPECT_EQ(list.text(list.rowOfKey(1000), 3), "2024-06-03");

    const QString csv = dir.filePath("june.csv");
    driver.expect("SaveDialog_ExportCSV", answerFile(csv));
    click(f, "ToolButton_ExportCSV");
    EXPECT_TRUE(QFile::exists(csv));
    click(f, "ToolButton_PrintGrid");
    EXPECT_FALSE(pages(1).empty());

    std::string opened;
    driver.expect("TForm_EditItem", [&opened](QDialog& d) {
      opened = fromQ(static_cast<TForm_EditItem&>(d).DBEdit_ItemName->text());
      d.reject();
    });
    list.setCurrentRow(list.rowOfKey(1001));
    f.openSelectedItem();
    EXPECT_EQ(opened, "Armchair");
  });
  // No step of the errand may raise a message box. The text after << is evaluated only when the
  // check fails, so last() is not called on an empty recorder.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
}

}  // namespace
