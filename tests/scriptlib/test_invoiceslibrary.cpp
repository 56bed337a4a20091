// The invoices table: an invoice's date and line records, the number and id conversions, PDF
// files read back with pdftotext, paper through a private CUPS queue, and the invoices section's
// script tab on the real main window with scripts served by its quenlow-server, the demo's
// day-invoices script among them.
#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "invoices/invoiceslist.h"
#include "platform/printerchoice.h"
#include "salesfixture.h"
#include "support/cupsserver.h"
#include "support/loggedinwindow.h"
#include "support/modaldriver.h"
#include "support/pdftext.h"
#include "ui/eposwidgets.h"
#include "ui/gridview.h"
#include "ui/output.h"
#include "ui/recordlist.h"

namespace {

using testsupport::pdfText;

// The search is for a plain substring and case counts, so checks on PDF text don't depend on
// layout or on the order in which text is extracted.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The print listener and the CUPS queue are static and shared by the suite, while the temporary
// folder is new for each test.
class InvoicesTable : public scriptTest::SalesTablesTest {
 protected:
  void SetUp() override {
    SalesTablesTest::SetUp();
    // The keys are walked from 0 to 14 by number because neither # nor ipairs counts key 0.
    // tostring keeps Lua's number types apart: a float prints as 75.0, an integer as 2, and a
    // missing key shows up as nil instead of shortening the row.
    ASSERT_TRUE(runScriptText(R"(
function lineText(r)
  local cells = {}
  for k = 0, 14 do cells[#cells + 1] = tostring(r[k]) end
  return table.concat(cells, '|')
end)"));
  }
  // The scheduler runs for the whole suite, started before any job of the suite is made.
  static void SetUpTestSuite() {
    // The listener comes first, since the queue is made with the port it listens on.
    printer = new testsupport::RawListener;
    cups = new testsupport::CupsServer;
    cups->addRawQueue("BackOffice", printer->port());
  }
  static void TearDownTestSuite() {
    // The scheduler goes before the listener that its queue prints to.
    delete cups;
    delete printer;
    cups = nullptr;
    printer = nullptr;
  }
  static inline testsupport::RawListener* printer = nullptr;
  static inline testsupport::CupsServer* cups = nullptr;
  QTemporaryDir dir;
};

TEST_F(InvoicesTable, LineRecordsAtTheKeysZeroToFourteen) {
  const std::string id = std::to_string(invoiceId);
  // The smallest and largest line ids stand for the two lines of the invoice; the count of 2
  // checked below is what makes them first and second.
  const std::string first = std::to_string(number("select min(InvoiceLineId) from InvoiceLines where fkInvoiceId=" + id));
  const std::string second = std::to_string(number("select max(InvoiceLineId) from InvoiceLines where fkInvoiceId=" + id));
  ASSERT_TRUE(runScriptText("lines = invoices.getInvoiceLinesData(" + id + ")"));
  EXPECT_EQ(eval("#lines"), "integer:2");
  // The amounts can be checked by hand: 3 at 30.0 make 90.0, which is also 75.0 plus 15.0. In the
  // second record 20.0 percent of 12.5 is 2.5, which leaves 10.0, or 9.52 plus 0.48.
  EXPECT_EQ(eval("lineText(lines[1])"), "string:" + first + "|Oak wardrobe|30.0|3|75.0|15.0|90.0|2|0|0.0|0.0|0.0|0.0|1|1");
  EXPECT_EQ(eval("lineText(lines[2])"),
            "string:" + second + "|Local delivery|12.5|1|9.52|0.48|10.0|1|1|20.0|2.5|2.38|2.5|2|3");
  // Fifteen values but a length of 14, because Lua's # starts counting at key 1.
  EXPECT_EQ(eval("#lines[1]"), "integer:14");
  EXPECT_EQ(eval("lines[3]"), "nil:nil");

  // Results carry their Lua type, so an integer and a float of equal value do not match. Ids and
  // numbers that name nothing give an empty table, 1980-01-01 or -1, and a number in quotes is
  // accepted. select('#', ...) counts returned values: 0 means the call returns nothing at all,
  // not nil.
  struct Case {
    std::string call;
    std::string result;
  } cases[] = {
      {"#invoices.getInvoiceLinesData(" + std::to_string(emptyInvoiceId) + ")", "integer:0"},
      {"#invoices.getInvoiceLinesData(99999)", "integer:0"},
      {"invoices.getInvoiceDate(" + id + ")", "string:2024-05-01"},
      {"invoices.getInvoiceDate(99999)", "string:1980-01-01"},
      {"invoices.invoiceIDToInvoiceNumber(" + id + ")", "integer:9540"},
      {"invoices.invoiceNumberToInvoiceID(9540)", "integer:" + id},
      {"invoices.invoiceNumberToInvoiceID('9540')", "integer:" + id},
      {"invoices.invoiceIDToInvoiceNumber(99999)", "integer:-1"},
      {"invoices.invoiceNumberToInvoiceID(99999)", "integer:-1"},
      // without the main window's invoices section
      {"invoices.getCustomTabEnabled()", "boolean:false"},
      {"invoices.getCustomTabCaption()", "string:"},
      {"#invoices.getSelectedInvoiceIds()", "integer:0"},
      {"invoices.getInvoicesDateRangeISOString()", "string:"},
      {"select('#', invoices.setCustomTabEnabled(true))", "integer:0"},
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.call), c.result) << c.call;
  // Failed lookups stay silent: the 99999 rows above leave neither an output line nor a message
  // box.
  EXPECT_TRUE(lines().empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(InvoicesTable, PrintToPdfWritesTheInvoice) {
  // The file name has a space on purpose, and the long brackets around it in the script pass the
  // path on without Lua reading escapes in it.
  const std::string file = fromQ(dir.path()) + "/invoice 9540.pdf";
  EXPECT_EQ(eval("invoices.printInvoiceToPDF(" + std::to_string(invoiceId) + ", [[" + file + "]])"), "boolean:true");
  const std::string text = pdfText(toQ(file));
  EXPECT_TRUE(contains(text, "9540")) << text;
  EXPECT_TRUE(contains(text, "Oak wardrobe")) << text;
  EXPECT_TRUE(boxes.empty());

  // A file that cannot be written: the service's box, and false for the script.
  const std::string lost = fromQ(dir.path()) + "/no such folder/invoice.pdf";
  // The missing folder is not created on the way, so the write fails. The box has to be asserted
  // before last() is read.
  EXPECT_EQ(eval("invoices.printInvoiceToPDF(" + std::to_string(invoiceId) + ", [[" + lost + "]])"), "boolean:false");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.last().caption, "Cannot Print");
}

// A printer name prints on that queue without asking, even where the computer asks first.
TEST_F(InvoicesTable, PrintOnANamedPrinterReachesItsQueue) {
  // With no regular printer named, BackOffice can come only from the script's argument. The copy
  // name is set so that it can be looked for on the printed page.
  localOptions.invoiceCopyNames = {"Office Copy"};
  localOptions.regularPrinterName = "";
  localOptions.regularPrinterAsk = true;
  EXPECT_EQ(eval("invoices.printInvoice(" + std::to_string(invoiceId) + ", 'BackOffice')"), "boolean:true")
      << (boxes.empty() ? "" : boxes.last().text);
  // The job travels through the scheduler, so it may arrive after the script call has returned and
  // has to be waited for.
  const std::vector<std::string> jobs = printer->waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // pdfText takes a path, so the bytes the listener received are written out first. Closing the
  // file flushes them before it is read.
  const QString file = dir.path() + "/paper.pdf";
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(jobs[0].data(), static_cast<qint64>(jobs[0].size()));
  out.close();
  const std::string text = pdfText(file);
  EXPECT_TRUE(contains(text, "9540")) << text;
  EXPECT_TRUE(contains(text, "Office Copy")) << text;
}

// The invoices section of the real main window, after the log-in of operator 1234.
class InvoicesSectionScripts : public testsupport::LoggedInMainWindow {
 protected:
  void SetUp() override {
    LoggedInMainWindow::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function. Without this return the lines
    // below would go on with a window that may not be there.
    if (HasFatalFailure()) return;
    frame = form->findChild<TFrame_InvoicesList*>("Frame_InvoicesList1");
    ASSERT_NE(frame, nullptr);
    // Lines written during the log-in are dropped here, so what a test finds in the output comes
    // from its own steps.
    output.clearLines();
  }
  // The answer comes from the tab control itself, so it can be held against what the script
  // functions report.
  bool tabShown() const {
    return frame->RzPageControl_Filter->isTabVisible(frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom));
  }
  // Each call defines the global Lua function probe again and calls it as an event. The result has
  // no type prefix: false here, not boolean:false. A chunk that does not run gives "chunk failed",
  // and an event that hands nothing back leaves "no result".
  std::string eval(const std::string& expression) {
    if (!runScriptText("function probe() return tostring(" + expression + ") end")) return "chunk failed";
    std::string result = "no result";
    callScriptEventString("probe", result);
    return result;
  }

  // Members are built before SetUp runs, so boxes, dialogs and output are already being caught
  // during the log-in.
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  TFrame_InvoicesList* frame = nullptr;
};

TEST_F(InvoicesSectionScripts, TheCustomTabIsHiddenUntilAScriptShowsIt) {
  EXPECT_EQ(eval("invoices.getCustomTabEnabled()"), "false");
  EXPECT_FALSE(tabShown());
  // Lua's truth applies: only nil and false count as false.
  ASSERT_TRUE(runScriptText("invoices.setCustomTabEnabled(0)"));  // 0 is true
  EXPECT_TRUE(tabShown());
  EXPECT_EQ(eval("invoices.getCustomTabEnabled()"), "true");
  EXPECT_EQ(eval("invoices.getCustomTabCaption()"), "Custom");
  // The percent sign has to come through unchanged, both in the script's answer and on the tab.
  ASSERT_TRUE(runScriptText("invoices.setCustomTabCaption('Takings 100%')"));
  EXPECT_EQ(eval("invoices.getCustomTabCaption()"), "Takings 100%");
  EXPECT_EQ(fromQ(frame->RzPageControl_Filter->tabText(frame->RzPageControl_Filter->indexOf(frame->TabSheet_Custom))),
            "Takings 100%");
  // A missing argument counts as false and hides the tab.
  ASSERT_TRUE(runScriptText("invoices.setCustomTabEnabled()"));
  EXPECT_FALSE(tabShown());

  // The last search's day, and the selected invoices in list order as floats.
  EXPECT_EQ(eval("invoices.getInvoicesDateRangeISOString()"), fromQ(QDate::currentDate().toString("yyyy-MM-dd")));
  EXPECT_EQ(eval("#invoices.getSelectedInvoiceIds()"), "0");
  // Rows 0 and 2 are selected with a gap between them, which takes at least three rows.
  ASSERT_GE(frame->RzListView_Invoices->rowCount(), 3);
  frame->RzListView_Invoices->setRowSelected(0, true);
  frame->RzListView_Invoices->setRowSelected(2, true);
  // The frame's own ids are the expected values. The script gets them as floats, so an id of 7
  // would read 7.0.
  const std::vector<int> ids = frame->getSelectedInvoiceIds();
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(eval("table.concat({tostring(invoices.getSelectedInvoiceIds()[1]), "
                 "tostring(invoices.getSelectedInvoiceIds()[2])}, ',')"),
            std::to_string(ids[0]) + ".0," + std::to_string(ids[1]) + ".0");

  // Shown by a script, hidden again at the next log-in.
  ASSERT_TRUE(runScriptText("invoices.setCustomTabEnabled(true)"));
  // The tab is showing when the operator logs out, so a false after the new log-in can come only
  // from a reset on the way. The "\r" enters the typed number.
  form->logout();
  QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "1234\r");
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  EXPECT_EQ(eval("invoices.getCustomTabEnabled()"), "false");
  EXPECT_TRUE(boxes.empty());
}

// The demo's script, served by the server at log-in: its button on the Custom tab lists today's
// invoices in the grid viewer, saves them as CSV and prints each one into a PDF file.
class DayInvoicesScript : public InvoicesSectionScripts {
 protected:
  void SetUp() override {
    // A file that cannot be opened leaves the text empty, and the ASSERT then ends SetUp before
    // the log-in; the test body is not run either.
    std::ifstream file(std::string(QUENLOW_SOURCE_DIR) + "/tools/demo-scripts/day-invoices.lua");
    std::stringstream text;
    text << file.rdbuf();
    ASSERT_FALSE(text.str().empty());
    // The script has to be on the server before the base SetUp, because it is fetched at log-in.
    server.addScript("day-invoices.lua", text.str());
    InvoicesSectionScripts::SetUp();
  }
};

TEST_F(DayInvoicesScript, ListsSavesAndPrintsTheDaysInvoices) {
  EXPECT_TRUE(tabShown()) << "shown by the script's onOperatorLogin";
  EXPECT_EQ(eval("invoices.getCustomTabCaption()"), "Day's invoices");
  auto* button = frame->TabSheet_Custom->findChild<QPushButton*>("btnDayInvoices");
  ASSERT_NE(button, nullptr);

  std::vector<std::string> shown;
  // The handler is registered before the click, since the modal dialog holds up click() until
  // something closes it. It copies column 1, the invoice numbers, and then rejects the dialog so
  // that the script can go on. A pending count of 0 afterwards shows that the dialog did open.
  dialogs.expect("TForm_GridView", [&](QDialog& d) {
    auto* list = d.findChild<QTreeWidget*>("ListView_Data");
    for (int r = 0; r < list->topLevelItemCount(); ++r) shown.push_back(fromQ(list->topLevelItem(r)->text(1)));
    d.reject();
  });
  button->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  // The demo's takings of the day: invoices 610 to 612.
  EXPECT_EQ(shown, (std::vector<std::string>{"610", "611", "612"}));

  const std::string day = fromQ(QDate::currentDate().toString("yyyy-MM-dd"));
  const QString folder = QDir::homePath() + "/Documents/Invoices " + toQ(day) + "/";
  QFile csv(folder + "invoices.csv");
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << fromQ(csv.fileName());
  const std::string saved = csv.readAll().toStdString();
  EXPECT_TRUE(contains(saved, "InvoiceNumber")) << saved;
  EXPECT_TRUE(contains(saved, "611")) << saved;
  // Each PDF must contain the number in its own file name, so three copies of one invoice would
  // not pass.
  for (int number : {610, 611, 612}) {
    const QString pdf = folder + "Invoice " + QString::number(number) + ".pdf";
    EXPECT_TRUE(contains(pdfText(pdf), std::to_string(number))) << fromQ(pdf);
  }
  const QString log = output.RichEdit1->toPlainText();
  EXPECT_TRUE(log.contains("Printed 3 invoices into " + folder)) << fromQ(log);
  // The message is evaluated only when the check fails, that is, when there is a box for last() to
  // return.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;
  // The files lie under the home folder, not in a QTemporaryDir, so nothing else here removes
  // them.
  deleteScriptControls();
  QDir(folder).removeRecursively();
}

}  // namespace
