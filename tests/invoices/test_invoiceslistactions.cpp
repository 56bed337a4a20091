// The invoices browser's tool bar: deleting invoices with everything that refers to them, all or
// nothing; the rights and their overrides; editing and creating through the invoice editor;
// printing the selection and the list on test printers, read back with pdftotext.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "browserfixture.h"
#include "contacts/contactbalances.h"
#include "drops/dropsdata.h"
#include "invoices/invoiceeditor.h"
#include "items/itembookkeeping.h"
#include "operators/operator.h"
#include "ui/operatordenied.h"
#include "platform/statusline.h"
#include "platform/printerchoice.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "ui/eposwidgets.h"

namespace {

using browsertest::BrowserFrame;
using browsertest::dayText;
using browsertest::PlantedInvoice;
using testsupport::click;

// The tests here book their invoices on this one day, so a search for it lists just what the test
// itself has planted.
const QDate kDay(2030, 6, 3);
// Demo items 7 (a kitchen table) and 9 (a bookcase), both collected by drop 101; 8 is on no line.
constexpr int kTable = 7, kBookcase = 9, kCrockery = 8, kDrop = 101;

class InvoicesActions : public BrowserFrame {
 protected:
  void SetUp() override {
    // Saved before anything that can fail. TearDown() runs after a failed set-up as well and
    // writes this value back.
    savedOperator = currentOperator;
    BrowserFrame::SetUp();
    // A fatal failure in the base set-up does not stop this function by itself, so it has to leave
    // here.
    if (HasFatalFailure()) return;
    currentOperator.setRight(OperatorRight::AllowDeleteInvoices, true);
    currentOperator.setRight(OperatorRight::AllowExportData, true);
    // Collects the status lines in the order they are written; deletions() picks the deletion
    // messages out of them.
    setStatusLineSink([this](const std::string& text) {
      activity.push_back(text);
      return true;
    });
  }
  void TearDown() override {
    // Removed first, as the sink refers to this test object.
    setStatusLineSink({});
    currentOperator = savedOperator;  // the rights a test changes go back for the next
    BrowserFrame::TearDown();
  }

  // A missing row gives -999, so it fails a comparison with an id or a count and cannot pass for
  // 0.
  int64_t number(const std::string& sql) { return DataModule_SQLServer->selectInteger(sql).value_or(-999); }
  Currency money(const std::string& sql) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->selectRow(ds, sql)) << sql;
    return ds.field(0).asCurrency();
  }
  // An invoice of that day with item lines (price each), paid in full, booked as a sale saves it.
  int sale(int invoiceNumber, const std::string& time, const std::vector<std::pair<int, std::string>>& lines) {
    // The total is a flat 50, paid in full, whatever lines are given. A test that compares the
    // drop's revenue with the invoice has to make its lines add up to 50 itself.
    const int id = plant(PlantedInvoice(invoiceNumber, dayText(kDay, time)).total("50").subTotal("50").taxTotal("0"));
    for (const auto& [item, price] : lines) {
      exec("insert into InvoiceLines (fkInvoiceId, LineDescription, fkItemId, cSubTotal, cLineTotal) values (?, ?, ?, ?, ?)",
           {id, "Item " + std::to_string(item), item, price, price});
      // Called after the line is stored, so that the item's last sale and the revenue of its drop
      // take the new line into account.
      updateItemSaleInfo(item, -1);
      recalculateItemDropsTotals(item);
    }
    pay(id, 1, "50");
    // After the payment, so that the contact's stored balance is worked out with the invoice
    // already paid.
    updateTotalOutstanding(2);
    return id;
  }
  // Finds rows through their records, so it works in whatever order the list is sorted. A number
  // that is not listed is passed over silently.
  void selectNumbers(const std::vector<int>& numbers) {
    RecordListView* list = frame->RzListView_Invoices;
    list->clearSelection();
    for (int r = 0; r < list->rowCount(); ++r)
      for (int n : numbers)
        if (frame->getInvoiceRows()[static_cast<size_t>(list->payload(r))].invoiceNumber == n)
          list->setRowSelected(r, true);
  }
  std::vector<std::string> deletions() const {
    std::vector<std::string> out;
    for (const std::string& line : activity)
      if (line.rfind("Deleted invoice ", 0) == 0) out.push_back(line);
    return out;
  }
  // Counts how many of the ids are still stored: for three invoices, 3 means nothing was deleted
  // and 0 that all went.
  int invoicesOf(const std::vector<int>& ids) {
    int found = 0;
    for (int id : ids) found += static_cast<int>(number("select count(*) from invoices where InvoiceId=" + std::to_string(id)));
    return found;
  }

  Operator savedOperator;
  testsupport::ModalDriver driver;
  std::vector<std::string> activity;
};

TEST_F(InvoicesActions, DeletingAnInvoiceUndoesEverythingThatNamesIt) {
  const Currency revenueBefore = money("select calc_dropRevenue from drops where DropId=" + std::to_string(kDrop));
  // Recalculated first, so that the balance compared at the end is a computed one.
  updateTotalOutstanding(2);
  const Currency outstanding = money("select calc_TotalOutstanding from contacts where ContactId=2");
  const int id = sale(9701, "10:00:00", {{kTable, "30"}, {kBookcase, "20"}});
  // A second invoice that stays, to show that the deletion is limited to the selected one and
  // where the selection goes afterwards.
  const int other = sale(9702, "11:00:00", {});
  // Item 8 names the invoice as its last sale without a line of it; its Gift Aid letter too.
  exec("update items set LastInvoiceId=?, GiftAidLetterSaleInvoiceID=? where ItemId=?", {id, id, kCrockery});
  ASSERT_EQ(number("select LastInvoiceId from items where ItemId=7"), id);
  // The two lines of 30 and 20 belong to items of the same drop, so its revenue rises by 50. These
  // two assertions make sure there is something for the deletion to undo.
  ASSERT_EQ(money("select calc_dropRevenue from drops where DropId=101"), revenueBefore + Currency(50));
  // A wrong balance is planted on purpose. The sale was fully paid, so deleting it would leave a
  // right balance unchanged; with 99 in place, the check below passes only if the deletion
  // recalculates it.
  exec("update contacts set calc_TotalOutstanding=99 where ContactId=2");
  searchDay(kDay);
  ASSERT_EQ(listed(), (std::vector<int>{9701, 9702}));
  selectNumbers({9701});

  // The answer is lined up before the trigger, because the question is asked and answered inside
  // it.
  boxes.answerNext(MsgYes);
  frame->ToolButton_DeleteSelectedInvoices->trigger();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this invoice?");

  EXPECT_EQ(invoicesOf({id}), 0);
  EXPECT_EQ(number("select count(*) from InvoiceLines where fkInvoiceId=" + std::to_string(id)), 0);
  EXPECT_EQ(number("select count(*) from InvoicePayments where fkInvoiceId=" + std::to_string(id)), 0);
  const int none = remoteOptions.NoInvoiceId;
  for (int item : {kTable, kBookcase, kCrockery}) {
    SCOPED_TRACE(item);
    const std::string where = " from items where ItemId=" + std::to_string(item);
    // For the table and the bookcase this sale was the first and the last, so both references go.
    // The test changed just the last one of item 8, whose first sale is invoice 1, and a reference
    // to another invoice must stay.
    EXPECT_EQ(number("select FirstInvoiceId" + where), item == kCrockery ? 1 : none);
    EXPECT_EQ(number("select LastInvoiceId" + where), none);
  }
  EXPECT_EQ(money("select LastInvoiceSalePrice from items where ItemId=7"), Currency());
  EXPECT_EQ(number("select GiftAidLetterSaleInvoiceID from items where ItemId=8"), id) << "history stays";
  EXPECT_EQ(money("select calc_dropRevenue from drops where DropId=101"), revenueBefore);
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=2"), outstanding);
  // The message carries the invoice's number and not its id.
  EXPECT_EQ(deletions(), std::vector<std::string>{"Deleted invoice 9701"});
  // Reloaded: the invoice that is left, selected where the deleted one was.
  EXPECT_EQ(listed(), std::vector<int>{9702});
  // The remaining invoice has moved up to the deleted one's row and is selected there.
  EXPECT_EQ(frame->getSelectedInvoiceIds(), std::vector<int>{other});
}

TEST_F(InvoicesActions, SeveralInvoicesGoTogetherInListOrderOrNotAtAll) {
  const int a = sale(9711, "09:00:00", {{kTable, "30"}});
  const int b = sale(9712, "10:00:00", {{kBookcase, "20"}});
  const int c = sale(9713, "11:00:00", {});
  searchDay(kDay);
  // Sorted by number, largest first: the list's order is not the ids'.
  frame->RzListView_Invoices->recordModel()->sort(0, Qt::DescendingOrder);
  ASSERT_EQ(listed(), (std::vector<int>{9713, 9712, 9711}));
  {
    SCOPED_TRACE("refused at the second invoice: all three stay, nothing is logged");
    // The database refuses the middle invoice. In this list order 9713 goes first, so one deletion
    // has already been carried out when the refusal comes and has to be taken back.
    db.refuseStatementsWhen("invoices", "DELETE", "OLD.\"InvoiceId\" = " + std::to_string(b));
    selectNumbers({9711, 9712, 9713});
    boxes.answerNext(MsgYes);
    frame->ToolButton_DeleteSelectedInvoices->trigger();
    // The question and then the error.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes().at(0).text, "Are you sure that you want to delete all of the selected invoices?");
    EXPECT_EQ(boxes.last().caption, "Error");
    EXPECT_NE(boxes.last().text.find("refused by the test"), std::string::npos) << boxes.last().text;
    EXPECT_EQ(invoicesOf({a, b, c}), 3);
    EXPECT_EQ(number("select LastInvoiceId from items where ItemId=7"), a);
    // Invoice 9713 was dealt with before the refusal, so its payment still being there shows that
    // the whole step was rolled back.
    EXPECT_EQ(number("select count(*) from InvoicePayments where fkInvoiceId=" + std::to_string(c)), 1);
    // A deletion that is undone must not be reported, so the first invoice may not be logged
    // before all of them have gone.
    EXPECT_TRUE(deletions().empty());
    // The trigger has to go before the last block, which deletes the same invoice successfully.
    db.dropTrigger("invoices", "test_refuse_when_invoices_DELETE");
  }
  {
    SCOPED_TRACE("a No keeps them");
    boxes.clear();
    boxes.answerNext(MsgNo);
    frame->ToolButton_DeleteSelectedInvoices->trigger();
    EXPECT_EQ(invoicesOf({a, b, c}), 3);
  }
  boxes.clear();
  boxes.answerNext(MsgYes);
  // Order and selection are set again, so this block does not depend on what the attempts above
  // left behind.
  frame->RzListView_Invoices->recordModel()->sort(0, Qt::DescendingOrder);
  selectNumbers({9711, 9712, 9713});
  frame->ToolButton_DeleteSelectedInvoices->trigger();
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(invoicesOf({a, b, c}), 0);
  // The messages follow the list from the top, 9713 first, and not the order in which the invoices
  // were created or selected.
  EXPECT_EQ(deletions(),
            (std::vector<std::string>{"Deleted invoice 9713", "Deleted invoice 9712", "Deleted invoice 9711"}));
  EXPECT_TRUE(listed().empty());
}

TEST_F(InvoicesActions, DeletingNeedsTheRightOrAnOverride) {
  const int id = sale(9721, "10:00:00", {});
  searchDay(kDay);
  selectNumbers({9721});
  currentOperator.setRight(OperatorRight::AllowDeleteInvoices, false);
  // The two dialogs come one after the other: the refusal, which is cancelled here, and then a
  // message to acknowledge. The handlers are lined up in that order.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) { click(d, "SpeedButton_Cancel"); });
  driver.expect("TEPOS_Form_Message", [](QDialog& d) { click(d, "SpeedButton_OK"); });
  frame->ToolButton_DeleteSelectedInvoices->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_TRUE(boxes.empty()) << "nothing asked";
  EXPECT_EQ(invoicesOf({id}), 1);

  // A manager's one-action override.
  driver.expect("TForm_OperatorDenied", [](QDialog& d) {
    static_cast<TForm_OperatorDenied&>(d).EPOS_Frame_NumberEdit1->Edit_Value->setText("1234");
    click(d, "SpeedButton_Login");
  });
  // The override is a dialog handled by the driver, while the question is a message box answered
  // here; both belong to the one trigger below.
  boxes.answerNext(MsgYes);
  frame->ToolButton_DeleteSelectedInvoices->trigger();
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(invoicesOf({id}), 0);

  // Nothing selected: nothing asked at all.
  frame->ToolButton_DeleteSelectedInvoices->trigger();
  // The operator still lacks the right, and no dialog or answer is lined up for this trigger, so
  // neither a refusal nor a question is expected.
  EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(InvoicesActions, EditingAndCreatingGoThroughTheInvoiceEditor) {
  const int id = sale(9731, "10:00:00", {});
  sale(9732, "11:00:00", {});
  searchDay(kDay);
  // Started after the search, and counting through all the blocks below: 0 after a cancelled edit,
  // 1 after the saved one, and still 1 after the cancelled new invoice.
  testsupport::TraceCounter trace;
  {
    SCOPED_TRACE("two rows: refused");
    selectNumbers({9731, 9732});
    frame->ToolButton_EditInvoice->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Multiple Invoices Selected");
    EXPECT_EQ(boxes.last().text,
              "Multiple invoices are selected.  Only one invoice may be edited at a time.  Please select exactly one "
              "invoice and try again.");
  }
  {
    SCOPED_TRACE("Enter on one row opens it; cancelled, the list is not loaded again");
    selectNumbers({9731});
    // Starts at -1, so an editor that does not open cannot be taken for the right invoice.
    int opened = -1;
    driver.expect("TForm_EditInvoice", [&opened](QDialog& d) {
      opened = static_cast<TForm_EditInvoice&>(d).getInvoiceId();
      d.reject();
    });
    QTest::keyClick(frame->RzListView_Invoices, Qt::Key_Return);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(opened, id);
    EXPECT_EQ(trace.count("sp_invoices_selectInvoicesData"), 0);
  }
  {
    SCOPED_TRACE("saved: loaded again, the row still selected");
    driver.expect("TForm_EditInvoice", [](QDialog& d) {
      auto& editor = static_cast<TForm_EditInvoice&>(d);
      editor.DBEdit_InvoiceReference->setText("Changed");
      // Saves for real and then accepts, since accepting is what tells the browser to load the
      // list again.
      ASSERT_TRUE(editor.saveInvoice());
      d.accept();
    });
    frame->RzListView_Invoices->setCurrentRow(0);
    ASSERT_EQ(frame->getSelectedInvoiceId(), id);
    const QModelIndex at = frame->RzListView_Invoices->model()->index(0, 0);
    // The signal is emitted directly, so the test needs no mouse position. A double click has to
    // open the invoice just as Enter does.
    emit frame->RzListView_Invoices->doubleClicked(at);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(trace.count("sp_invoices_selectInvoicesData"), 1);
    // Compared by id, as the reload has built the rows anew.
    EXPECT_EQ(frame->getSelectedInvoiceIds(), std::vector<int>{id});
  }
  {
    SCOPED_TRACE("New Invoice opens a blank one; cancelled, nothing is loaded");
    // Starts at 0 here, because -1 is the id a blank editor reports and would hide an editor that
    // did not open.
    int opened = 0;
    driver.expect("TForm_EditInvoice", [&opened](QDialog& d) {
      opened = static_cast<TForm_EditInvoice&>(d).getInvoiceId();
      d.reject();
    });
    frame->ToolButton_NewInvoice->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(trace.count("sp_invoices_selectInvoicesData"), 1);
  }
}

class InvoicesPrinting : public InvoicesActions {
 protected:
  void SetUp() override {
    InvoicesActions::SetUp();
    if (HasFatalFailure()) return;
    // Jobs for this printer end up as PDF files in the temporary folder, where printed() reads
    // them.
    printerchoice::setTestPrinters({"Office"}, fromQ(dir.path()));
    localOptions.regularPrinterName = "Office";
    // With asking switched on, a choice of printer would come up in the middle of the test.
    localOptions.regularPrinterAsk = false;
    localOptions.regularPrinterLandscape = false;
  }
  void TearDown() override {
    printerchoice::setTestPrinters({}, "");
    InvoicesActions::TearDown();
  }
  // The text of the printer's n-th job, its lines trimmed, empty ones left out.
  std::vector<std::string> printed(int n) {
    // Jobs are counted from 1, in the order they were printed.
    const QString pdf = dir.filePath("Office-" + QString::number(n) + ".pdf");
    EXPECT_TRUE(QFile::exists(pdf)) << fromQ(pdf);
    QProcess p;
    // Raw mode keeps the text in the order it was drawn, so a line of the table comes out as one
    // line of text. The final dash sends the text to standard output.
    p.start("pdftotext", {"-raw", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> lines;
    // Runs of blanks are folded into one, so the expected lines are written with single spaces
    // between the columns.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
      if (!line.trimmed().isEmpty() && !line.startsWith('\f')) lines.push_back(fromQ(line.simplified()));
    return lines;
  }
  QTemporaryDir dir;
};

TEST_F(InvoicesPrinting, TheSelectedInvoicesAndTheListInItsOrder) {
  // Given another address than 9742, so the two printed lines differ in more than their numbers
  // and amounts.
  plant(PlantedInvoice(9741, dayText(kDay, "09:00:00"))
            .subTotal("10")
            .taxTotal("2")
            .total("12")
            .outstanding("12")
            .invoiceAddressId(4));
  plant(PlantedInvoice(9742, dayText(kDay, "10:30:00")).subTotal("20").taxTotal("4").total("24").outstanding("24"));
  searchDay(kDay);
  {
    SCOPED_TRACE("nothing selected: the touch-screen message");
    frame->RzListView_Invoices->clearSelection();
    std::string text, caption;
    driver.expect("TEPOS_Form_Message", [&](QDialog& d) {
      text = fromQ(static_cast<TEPOS_Form_Message&>(d).Memo_Message->toPlainText());
      caption = fromQ(d.windowTitle());
      click(d, "SpeedButton_OK");
    });
    frame->ToolButton_PrintInvoice->trigger();
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(caption, "No Invoices Selelected");
    EXPECT_EQ(text,
              "Cannot print because no invoices have been selected in the list.  Select one or more invoices and try "
              "again.");
    // The refusal must come before a job is started. It also keeps the numbering right, as the
    // next block expects its page to be job 1.
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.pdf"}, QDir::Files).isEmpty());
  }
  {
    SCOPED_TRACE("one selected: printed on the regular printer");
    selectNumbers({9742});
    frame->ToolButton_PrintInvoice->trigger();
    const std::vector<std::string> invoice = printed(1);
    EXPECT_NE(std::find_if(invoice.begin(), invoice.end(),
                           [](const std::string& l) { return l.find("9742") != std::string::npos; }),
              invoice.end());
  }
  {
    SCOPED_TRACE("the list, sorted by number the other way, in seven fixed columns");
    frame->RzListView_Invoices->recordModel()->sort(0, Qt::DescendingOrder);
    frame->ToolButton_PrintList->trigger();
    EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    const std::vector<std::string> lines = printed(2);
    // The page heading, the column headings and the two invoices; the lines are read by index from
    // here on.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Page 1 Invoices List");
    EXPECT_EQ(lines[1], "Number Date Client Name Post Code Subtotal Tax Total Invoice Total");
    std::vector<std::string> rows;
    // The records stay in the order of the load, 9741 first, so taking them backwards gives the
    // descending order shown in the list. The print has to follow the list and not the records.
    for (const invoicesListViewEntryData_t& r : {frame->getInvoiceRows()[1], frame->getInvoiceRows()[0]})
      rows.push_back(std::to_string(r.invoiceNumber) + " " + r.dateText + " " + r.nameText + " " + r.postCodeText +
                     " " + r.subTotalText + " " + r.taxTotalText + " " + r.invoiceTotalText);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 4), rows);
  }
  {
    SCOPED_TRACE("an empty list prints nothing");
    // The day after has no invoices, so the search leaves an empty list.
    searchDay(kDay.addDays(1));
    frame->ToolButton_PrintList->trigger();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Nothing to Print");
    EXPECT_EQ(boxes.last().text, "There are no entries in the list");
  }
}

}  // namespace
