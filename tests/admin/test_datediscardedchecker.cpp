// The items date discarded checker, opened from the administration panel's Tools tab on invoices
// and sold items planted by the test: which items it lists (the last invoice, the calendar day,
// system and missing invoices, the empty date), the fix with its right, its question and its one
// transaction, an invoice number that is no number, and the editor and export; then the whole
// path on the demo data: a sale whose invoice date is changed in the invoice editor, found and
// mended from the panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "admin/datediscardedchecker.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoiceline.h"
#include "operators/operator.h"
#include "platform/crashhandler.h"
#include "platform/qtext.h"
#include "support/listlines.h"
#include "support/loggedinwindow.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "ui/recordlist.h"
#include "values/converterror.h"
#include "panelwindows.h"

namespace {

using testsupport::columnTexts;

// The first column of the first row as text, or "(none)" when the query finds no row.
std::string text(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, sql)) return "(none)";
  return ds.field(0).asString();
}

// The stored discarded date to the minute, or an empty text when there is no such item. The time
// is kept in the result because a fixed item must be told from one that merely has the right day:
// a fix leaves 00:00.
std::string discardedOf(int itemId) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select DateDiscarded from items where ItemId=?", {itemId})) return "";
  return ds.field(0).asDateTime().toQDateTime().toString("yyyy-MM-dd hh:mm").toStdString();
}

// The pieces are compared as numbers, not as text: in "12 7 30" the text "7" would sort last, yet
// the answer is 30. "505 499" shows that position does not matter either. With no piece above -1
// the answer is -1, as for "" and "-3". One space at the end is accepted.
TEST(HighestInvoiceNumber, TheLargestPiece) {
  const std::pair<const char*, int> cases[] = {
      {"", -1}, {"12 7 30", 30}, {"12 7 30 ", 30}, {"5", 5}, {"0", 0}, {"-3", -1}, {"505 499", 505}, {"2147483647", 2147483647}};
  for (const auto& [numbers, highest] : cases)
    EXPECT_EQ(TForm_DateDiscardedChecker::highestInvoiceNumber(numbers), highest) << '"' << numbers << '"';
  // Two spaces together or a space in front leave an empty piece, which is no number. 2147483648
  // is one more than a 32-bit int can hold, while 2147483647 in the cases above still passes.
  for (const char* bad : {"12 x", "12  7", " 12", "7a", "2147483648", "-"})
    EXPECT_THROW(TForm_DateDiscardedChecker::highestInvoiceNumber(bad), ConvertError) << '"' << bad << '"';
}

// Each test starts with the rights to edit item history and to export, and with three invoices on
// different days. Two of them are ordinary, which is where the "2 invoices" in the results label
// comes from.
class DateDiscardedChecker : public ::testing::Test {
 protected:
  void SetUp() override {
    currentOperator.setRight(OperatorRight::AllowEditItemHistory, true);
    currentOperator.setRight(OperatorRight::AllowExportData, true);
    addInvoice(100, "2026-03-01 10:00:00", 0);
    addInvoice(101, "2026-03-03 09:00:00", 0);
    addInvoice(102, "2026-03-05 12:00:00", 1);  // built in: never compared
  }
  static void addInvoice(int number, const std::string& date, int system) {
    DataModule_SQLServer->RunExecQuery(
        "insert into invoices (InvoiceNumber, InvoiceDate, system, fkInvoiceAddressId, fkCustomerAddressId, "
        "fkLocationId, fkInvoiceStatusId) values (?, ?, ?, 1, 1, 1, 1)",
        {number, date, system});
  }
  // The item's id. An empty discarded date leaves the column's own default (the empty date).
  static int addItem(int number, const std::string& invoiceNumbers, const std::string& discarded, int status = 2,
                     int system = 0) {
    DataModule_SQLServer->RunExecQuery(
        "insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId, InvoiceNumbers, system) "
        "values (?, ?, 1, ?, 1, ?, ?)",
        {number, "Item " + std::to_string(number), status, invoiceNumbers, system});
    // The id is looked up by item number, so a test has to give each item a number of its own. The
    // optional is dereferenced unchecked because the row was inserted just before.
    const int id = static_cast<int>(
        *DataModule_SQLServer->selectInteger("select ItemId from items where ItemNumber=?", {number}));
    if (!discarded.empty())
      DataModule_SQLServer->RunExecQuery("update items set DateDiscarded=? where ItemId=?", {discarded, id});
    return id;
  }
  // The work runs while the checker is open; what a test needs afterwards has to be captured by
  // reference.
  void open(const std::function<void(TForm_DateDiscardedChecker&)>& work) {
    panel.open<TForm_DateDiscardedChecker>("Button_DateDiscardedChecker", work);
  }
  // Clicks with the mouse, so that what the handler throws passes through the application's notify.
  static void press(QToolButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets events posted during the click run before the test looks at the result.
    QApplication::processEvents();
  }
  // Replaces the selection by the rows whose first column, the item number, is in the list. A
  // number that no row shows is passed over, so the tests check the row count beforehand.
  static void selectNumbers(TForm_DateDiscardedChecker& f, const std::vector<std::string>& numbers) {
    RecordListView* list = f.RzListView_Items;
    list->clearSelection();
    for (int row = 0; row < list->rowCount(); ++row)
      for (const std::string& n : numbers)
        if (fromQ(list->text(row, 0)) == n) list->setRowSelected(row, true);
  }

  // Members are destroyed in reverse order: the panel goes first, while the database and the
  // recorder it may still use exist, and the program state goes last.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;
};

TEST_F(DateDiscardedChecker, ListsTheItemsWhoseDayIsNotTheirLastInvoicesDay) {
  addItem(1001, "100 101", "2026-03-01 10:00:00");  // matches 100, but 101 is the higher: listed
  addItem(1002, "101 100", "2026-03-03 17:45:00");  // the day of 101 at a later time: no mismatch
  addItem(1003, "102", "2026-01-01 00:00:00");      // a system invoice: never listed
  addItem(1004, "555", "2026-01-01 00:00:00");      // no such invoice: never listed
  addItem(1005, "", "2020-01-01 00:00:00");         // no invoice numbers: never listed
  addItem(1006, "100", "2026-02-28 23:59:00");      // a day earlier: listed
  addItem(1007, "100", "2026-03-02 00:00:00");      // a day later: listed
  addItem(1008, "100", "");                         // the empty date: listed as 1980-01-01
  // Status 1 in place of the default 2. The date is years off, so only the status can keep this
  // item out.
  addItem(1009, "100", "2020-01-01 00:00:00", 1);   // in stock: not a discarded status
  addItem(1010, "100", "2020-01-01 00:00:00", 2, 1);  // a built-in item
  addItem(1011, "100 102", "2026-03-05 00:00:00");  // 102 is highest and built in: never listed
  addItem(1012, "100", "2026-03-01 23:59:59");      // the last second of the day: no mismatch
  open([&](TForm_DateDiscardedChecker& f) {
    EXPECT_EQ(f.windowTitle(), "Items Date Discarded vs Invoice Date Checker");
    // Opening the checker runs no check: a hint stands in place of the list and the results until
    // the first refresh.
    EXPECT_FALSE(f.RzListView_Items->isVisible());
    EXPECT_FALSE(f.Label_Results->isVisible());
    EXPECT_TRUE(f.Label_PressRefresh->isVisible());
    EXPECT_EQ(f.Label_PressRefresh->text(), "Press Refresh List above to check item discarded dates.");
    EXPECT_EQ(f.ToolButton_ExportCSV->toolTip(), "Export grid to Excel CSV");
    EXPECT_EQ(f.ToolButton_SelectAllItems->toolTip(), "Select All");
    EXPECT_EQ(f.ToolButton_Exit->toolTip(), "Exit");
    EXPECT_EQ(f.Label_Help1->text().toStdString(),
              "This tool checks each item's stored discarded date against it's first invoice date.  Altering invoice "
              "dates or manually setting \"discarded\" item statues (e.g. \"sold\") before selling them can cause "
              "these dates to mismatch.");

    press(f.ToolButton_CheckAndRefreshItemsList);
    EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    EXPECT_TRUE(f.ToolButton_CheckAndRefreshItemsList->isEnabled());
    EXPECT_TRUE(f.RzListView_Items->isVisible());
    EXPECT_FALSE(f.Label_PressRefresh->isVisible());
    EXPECT_TRUE(f.Label_Results->isVisible());
    // Invoices 100 and 101 are counted and the built-in 102 is not. Of the twelve planted items,
    // 1001, 1006, 1007 and 1008 are left.
    EXPECT_EQ(f.Label_Results->text(), "Checked all items against 2 invoices and found 4 date mismatches");
    RecordListView* list = f.RzListView_Items;
    ASSERT_EQ(list->rowCount(), 4);
    // Every cell is compared, so the order of the columns and the format of the dates are covered
    // along with the choice of rows.
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list->rowCount(); ++r) {
      std::vector<std::string> cells;
      for (int c = 0; c < list->columnCount(); ++c) cells.push_back(fromQ(list->text(r, c)));
      rows.push_back(cells);
    }
    // Columns 4 and 5 hold the highest invoice and its date, the last column the numbers as
    // stored. For 1001, "100 101" gives 101 and 2026-03-03, against a discarded date of
    // 2026-03-01.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{
                        {"1001", "Item 1001", "Sold", "2026-03-01", "101", "2026-03-03", "100 101"},
                        {"1006", "Item 1006", "Sold", "2026-02-28", "100", "2026-03-01", "100"},
                        {"1007", "Item 1007", "Sold", "2026-03-02", "100", "2026-03-01", "100"},
                        {"1008", "Item 1008", "Sold", "1980-01-01", "100", "2026-03-01", "100"}}));
    EXPECT_EQ(list->columnCaption(6), "All Invoices");
    // The index counts only the invoices loaded for the comparison, so the built-in 102 gives -1
    // just as an unknown number would.
    EXPECT_EQ(f.findInvoiceIndex(100), 0);
    EXPECT_EQ(f.findInvoiceIndex(101), 1);
    EXPECT_EQ(f.findInvoiceIndex(102), -1);
    // A row's key leads back to its mismatch; after a refresh the rows and the mismatches stand in
    // the same order.
    EXPECT_EQ(f.findMismatchIndex(list->key(3)), 3);
    EXPECT_EQ(f.findMismatchIndex(-5), -1);

    // A second refresh replaces the list and the label.
    DataModule_SQLServer->RunExecQuery("update items set DateDiscarded='2026-03-03' where ItemNumber=1001");
    press(f.ToolButton_CheckAndRefreshItemsList);
    EXPECT_EQ(columnTexts(list), (std::vector<std::string>{"1006", "1007", "1008"}));
    EXPECT_EQ(f.Label_Results->text(), "Checked all items against 2 invoices and found 3 date mismatches");
  });
}

TEST_F(DateDiscardedChecker, FixesOneRowAtOnceAndAsksBeforeSeveral) {
  // The time of 14:00 is there to show later that a fix replaces the whole value and not only the
  // day.
  const int a = addItem(1001, "100", "2026-02-20 14:00:00");
  const int b = addItem(1002, "101", "2026-02-21 00:00:00");
  const int c = addItem(1003, "100 101", "2026-02-22 00:00:00");
  open([&](TForm_DateDiscardedChecker& f) {
    testsupport::ModalDriver modals;  // the dialogs the checker opens
    RecordListView* list = f.RzListView_Items;
    // Nothing selected: nothing happens.
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    EXPECT_TRUE(boxes.empty());
    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(list->rowCount(), 3);
    // Kept for comparison, since a fix must not change this label.
    const QString results = f.Label_Results->text();

    // The right refused: no date changes.
    currentOperator.setRight(OperatorRight::AllowEditItemHistory, false);
    // Both dialogs are expected in the order they open: first the refusal, which is cancelled,
    // then the message that follows it. They have to be registered before the click that opens
    // them.
    modals.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    modals.expect("TEPOS_Form_Message", [](QDialog& d) { testsupport::click(d, "SpeedButton_OK"); });
    selectNumbers(f, {"1001"});
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    // Nothing left pending means that both dialogs really appeared; the unchanged date alone would
    // not prove that the right was asked for.
    EXPECT_EQ(modals.pending(), 0u);
    EXPECT_EQ(discardedOf(a), "2026-02-20 14:00");
    EXPECT_EQ(list->rowCount(), 3);
    currentOperator.setRight(OperatorRight::AllowEditItemHistory, true);

    // One row: no question; the date of its invoice, without a time of day.
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    EXPECT_TRUE(boxes.empty());
    // Invoice 100 is dated 2026-03-01 10:00, and only its day is stored.
    EXPECT_EQ(discardedOf(a), "2026-03-01 00:00");
    // The mended row leaves the list without a new check, and the rows of the other two items
    // stay.
    EXPECT_EQ(columnTexts(list), (std::vector<std::string>{"1002", "1003"}));
    EXPECT_EQ(f.Label_Results->text(), results) << "the counts of the last refresh stay";

    // Two rows: asked first; No changes nothing.
    selectNumbers(f, {"1002", "1003"});
    boxes.answerNext(MsgNo);
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm Multiple Delete");
    EXPECT_EQ(boxes.last().text,
              "Are you sure that you want to set each item's discarded date to each item's last invoice date for all "
              "of the selected items?");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, unsigned{MsgYes | MsgNo});
    // After No the date and both rows are as before, and the selection is still there for the next
    // click.
    EXPECT_EQ(discardedOf(b), "2026-02-21 00:00");
    EXPECT_EQ(list->rowCount(), 2);
    boxes.answerNext(MsgYes);
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    // The count still includes the question answered with No, so 2 means one more question and no
    // message on completion.
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(discardedOf(b), "2026-03-03 00:00");
    // Item 1003 names "100 101" and so takes the date of 101, the higher number, not that of the
    // first invoice.
    EXPECT_EQ(discardedOf(c), "2026-03-03 00:00");
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(f.Label_Results->text(), results);
    EXPECT_TRUE(f.ToolButton_CheckAndRefreshItemsList->isEnabled());
  });
}

TEST_F(DateDiscardedChecker, ARefusedUpdateKeepsEveryDateAndEveryRow) {
  const int a = addItem(1001, "100", "2026-02-20 00:00:00");
  const int b = addItem(1002, "101", "2026-02-21 00:00:00");
  // Never selected: it gives the list a third row, so that the two selected rows can be told from
  // all rows.
  addItem(1003, "101", "2026-02-22 00:00:00");
  // The database refuses the update of the second item only. The first one's update succeeds
  // before that, which is the case where a missing rollback would leave one date changed and the
  // other not.
  db.refuseStatementsWhen("items", "UPDATE", "NEW.\"ItemId\" = " + std::to_string(b));
  open([&](TForm_DateDiscardedChecker& f) {
    RecordListView* list = f.RzListView_Items;
    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(list->rowCount(), 3);
    selectNumbers(f, {"1001", "1002"});
    boxes.answerNext(MsgYes);
    press(f.ToolButton_FixSelectedItemDiscardedDates);
    // The question, then the report of the failed update.
    ASSERT_EQ(boxes.count(), 2u);
    // The text names the bug report file, so the exception has passed out of the click handler to
    // the application's own error handling.
    EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
    EXPECT_EQ(discardedOf(a), "2026-02-20 00:00") << "the first update went back with the refused one";
    EXPECT_EQ(discardedOf(b), "2026-02-21 00:00");
    EXPECT_EQ(columnTexts(list), (std::vector<std::string>{"1001", "1002", "1003"}));
    EXPECT_EQ(list->selectedCount(), 2) << "the selection stays for another try";
    // The failed transaction is closed. If it stayed open, later statements would run inside it
    // and could be lost.
    EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
  });
}

TEST_F(DateDiscardedChecker, AnInvoiceNumberThatIsNoNumberStopsTheCheck) {
  addItem(1001, "100", "2026-02-20 00:00:00");
  open([&](TForm_DateDiscardedChecker& f) {
    // A good check comes first, so that the list has a row and the results are visible. Otherwise
    // the emptiness checked below would prove nothing.
    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(f.RzListView_Items->rowCount(), 1);
    // The second piece has a letter O in the middle. "100" converts, "1O1" does not, and this one
    // item stops the check for all of them.
    addItem(1002, "100 1O1", "2026-02-20 00:00:00");
    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_NE(boxes.last().text.find("'1O1' is not a valid integer value"), std::string::npos) << boxes.last().text;
    EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
    // The button has to come back even when the check ends in an exception, or the user could not
    // try again.
    EXPECT_TRUE(f.ToolButton_CheckAndRefreshItemsList->isEnabled());
    // The earlier row is gone too: a check that fails leaves no results of the last one on screen.
    EXPECT_EQ(f.RzListView_Items->rowCount(), 0);
    EXPECT_FALSE(f.Label_Results->isVisible());
    EXPECT_TRUE(f.getMismatches().empty());

    // A select that fails ends the same way.
    DataModule_SQLServer->RunExecQuery("update items set InvoiceNumbers='100' where ItemNumber=1002");
    db.renameTable("invoices", "invoices_gone");
    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_TRUE(f.ToolButton_CheckAndRefreshItemsList->isEnabled());
    db.renameTable("invoices_gone", "invoices");
    // With the table back, the same open checker works again. Both items are dated 20 February and
    // invoice 100 is of 1 March, hence two rows, and no further box appears.
    press(f.ToolButton_CheckAndRefreshItemsList);
    EXPECT_EQ(f.RzListView_Items->rowCount(), 2);
    EXPECT_TRUE(f.Label_Results->isVisible());
    EXPECT_EQ(boxes.count(), 2u);
  });
}

TEST_F(DateDiscardedChecker, EditSelectAllAndExport) {
  addItem(1001, "100", "2026-02-20 00:00:00");
  addItem(1002, "101", "2026-02-21 00:00:00");
  // Declared outside the callback, because the directory and its files are removed with this
  // object and the file is read after the checker has closed.
  QTemporaryDir dir;
  const QString path = dir.filePath("dates.csv");
  open([&](TForm_DateDiscardedChecker& f) {
    testsupport::ModalDriver modals;  // the dialogs the checker opens
    RecordListView* list = f.RzListView_Items;
    // Without a check there are no rows, so the export stops at a message and does not ask for a
    // file name.
    press(f.ToolButton_ExportCSV);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "No Data to Export");
    EXPECT_EQ(boxes.last().text, "There is no data to export");
    press(f.ToolButton_EditItem);  // nothing selected: no editor
    EXPECT_EQ(f.getSelectedItemId(), -1);

    press(f.ToolButton_CheckAndRefreshItemsList);
    ASSERT_EQ(list->rowCount(), 2);
    press(f.ToolButton_SelectAllItems);
    EXPECT_EQ(list->selectedCount(), 2);
    // With several rows selected, the id is that of the first one, so Edit opens item 1001 below.
    EXPECT_EQ(f.getSelectedItemId(), list->key(0));

    // Notes which item each editor was opened for, then cancels so that no item is changed. Each
    // expect() covers one dialog, which is why the same handler is registered twice.
    std::vector<std::string> opened;
    auto editor = [&opened](QDialog& d) {
      opened.push_back(fromQ(d.windowTitle()));
      testsupport::click(d, "Button_Cancel");
    };
    modals.expect("TForm_EditItem", editor);
    press(f.ToolButton_EditItem);
    selectNumbers(f, {"1002"});
    modals.expect("TForm_EditItem", editor);
    // Sends the view's own signal for the second row, which runs whatever is connected to a double
    // click without needing mouse coordinates.
    emit list->doubleClicked(list->model()->index(1, 0));
    EXPECT_EQ(opened, (std::vector<std::string>{"Editing Item 1001", "Editing Item 1002"}));
    EXPECT_EQ(list->rowCount(), 2) << "the list is not refreshed";

    modals.expect("SaveDialog_ExportCSV", [&path](QDialog& d) {
      EXPECT_EQ(d.windowTitle(), "Export List to CSV");
      // The name field is found by the object name it has in Qt's own file dialog; a dialog drawn
      // by the platform would have no such child.
      d.findChild<QLineEdit*>("fileNameEdit")->setText(path);
      d.accept();
    });
    press(f.ToolButton_ExportCSV);
    EXPECT_EQ(modals.pending(), 0u);
  });
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Headers and values alike stand in double quotes and each line ends in CR LF, the last one
  // included. The columns are those of the list, in the same order.
  EXPECT_EQ(QString::fromUtf8(written.readAll()).toStdString(),
            "\"Item Number\",\"Item Name\",\"Item Status\",\"Date Discarded\",\"Invoice Number\",\"Invoice Date\","
            "\"All Invoices\"\r\n"
            "\"1001\",\"Item 1001\",\"Sold\",\"2026-02-20\",\"100\",\"2026-03-01\",\"100\"\r\n"
            "\"1002\",\"Item 1002\",\"Sold\",\"2026-02-21\",\"101\",\"2026-03-03\",\"101\"\r\n");
  // Only the box from the empty export at the start: an export that succeeds shows no message.
  EXPECT_EQ(boxes.count(), 1u);
}

// ---- the whole path on the demo data ----

class DateDiscardedPath : public testsupport::LoggedInMainWindow {
 protected:
  testsupport::MessageBoxRecorder boxes;
};

TEST_F(DateDiscardedPath, AnInvoiceDateChangedAfterTheSaleIsFoundAndMended) {
  // The crockery (item 1006) sold on a new invoice, as the till hands a sale over.
  const int crockery = 8;
  int invoiceId = 0;
  {
    // The block ends the sale's editor before another one loads the same invoice.
    TForm_EditInvoice sale;
    sale.loadInvoice(-1);
    InvoiceLine line;
    ASSERT_TRUE(line.loadFromItem(crockery));
    // Both settings are needed for the save to mark the item as sold. The checker passes over
    // items that are in stock, so without them this one would never be listed.
    line.setChangeItemStatus(true);
    line.setNewItemStatusId(remoteOptions.DefaultSoldItemStatusId);
    sale.addLine(line, true);
    ASSERT_TRUE(sale.saveInvoice());
    invoiceId = sale.getSavedInvoiceId();
  }
  const QDate today = QDate::currentDate();
  // Saving the sale has set the discarded date to today at midnight. Item and invoice agree at
  // this point, so the mismatch found later comes only from the change of date below.
  ASSERT_EQ(discardedOf(crockery), today.toString("yyyy-MM-dd 00:00").toStdString());
  // Its invoice dated back three days in the invoice editor.
  {
    TForm_EditInvoice editor;
    editor.loadInvoice(invoiceId);
    // Saving this moves the invoice alone; the item keeps today's date, which is what the checker
    // has to find.
    editor.DateTimePicker_InvoiceDate->setDate(today.addDays(-3));
    ASSERT_TRUE(editor.saveInvoice());
  }
  // Read from the database because the number was given out when the invoice was saved.
  const std::string number = text("select InvoiceNumber from invoices where InvoiceId=" + std::to_string(invoiceId));

  testsupport::PanelWindows panel;
  panel.open<TForm_DateDiscardedChecker>("Button_DateDiscardedChecker", [&](TForm_DateDiscardedChecker& f) {
    QTest::mouseClick(f.ToolButton_CheckAndRefreshItemsList, Qt::LeftButton);
    testsupport::selectLineNamed(f.RzListView_Items, "1006");
    // Guards the reads below: without the item in the list there would be no current row.
    const int row = f.RzListView_Items->currentRow();
    ASSERT_GE(row, 0);
    // The discarded date is still today, while the invoice date in column 5 is three days back.
    EXPECT_EQ(fromQ(f.RzListView_Items->text(row, 3)), today.toString("yyyy-MM-dd").toStdString());
    EXPECT_EQ(fromQ(f.RzListView_Items->text(row, 4)), number);
    EXPECT_EQ(fromQ(f.RzListView_Items->text(row, 5)), today.addDays(-3).toString("yyyy-MM-dd").toStdString());
    // The demo data may hold other mismatches, so the count is compared with its own earlier value
    // and not with a fixed number.
    const int before = f.RzListView_Items->rowCount();
    // One selected row is mended without a question, so no answer is queued and the recorder must
    // still be empty at the end.
    QTest::mouseClick(f.ToolButton_FixSelectedItemDiscardedDates, Qt::LeftButton);
    EXPECT_EQ(f.RzListView_Items->rowCount(), before - 1);
    // The count alone would not tell which row went; the lookup by key shows that it was this
    // item.
    EXPECT_EQ(f.RzListView_Items->rowOfKey(crockery), -1);
  });
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_EQ(discardedOf(crockery), today.addDays(-3).toString("yyyy-MM-dd 00:00").toStdString());
}

}  // namespace
