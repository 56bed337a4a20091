// The invoice editor on the demo database: loading new, stored and read-only invoices, the
// lines list, the default reference, the address events, validation, and the one transaction
// of a save (its edge cases, a failure half-way, two processes at once), and the "IN-" code
// through the real main window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "invoicelines.h"
#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "core/connectsequence.h"
#include "drops/dropsdata.h"
#include "items/itembookkeeping.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoicessection.h"
#include "platform/outputsink.h"
#include "platform/qtext.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "support/loggedinwindow.h"
#include "support/modaldriver.h"
#include "support/tracecounter.h"
#include "support/workers.h"
#include "tests/items/itemsfixture.h"
#include "ui/eposwidgets.h"
#include "ui/operatordenied.h"
#include "ui/messageslist.h"
#include "ui/output.h"
#include "ui/scripthost.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "values/currencytext.h"
#include "values/identity.h"

using namespace itemsTest;
using testsupport::ModalDriver;

namespace {

// Drives the invoice editor against a demo database and checks both its widgets and the stored
// rows. Most tests open an editor, change it through its members or simulated clicks, then
// validate or save and read the tables back with small SQL helpers. Script events, activity log
// lines and traced statements show the order of the work and which work was left out. One test
// runs in separate processes to save invoices at the same time, and the last fixture reaches the
// editor by typing barcodes into the main window. The constants here are row ids of the demo data
// and must match it.
constexpr int kServicesInvoice = 2;  // number 500, address 2: two service lines, 24.00 paid in full
constexpr int kPartPaidInvoice = 3;  // number 501, address 4: 25.00, 15.00 outstanding
constexpr int kRefundInvoice = 7;    // number 505: item 5 (number 1003), total -48.00
constexpr int kWashingMachine = 4;   // item 1002, status 4 "Awaiting electrical test" (sequence 5)
constexpr int kSofa = 2;             // item 1000

// Returns the first field of the first row as text. A failed query and a query without rows also
// give an empty string, so a check against "" does not tell these cases apart.
std::string text(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return "";
  return ds.field(0).asString();
}
// Reads the amount as Currency, so that stored totals are compared as money and not as text. A
// failed query or no row gives zero.
Currency money(const std::string& sql) {
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql) || ds.eof()) return Currency();
  return ds.field(0).asCurrency();
}
// Builds the expected text with the formatter for currency, so the checks do not spell out the
// symbol themselves.
std::string sign(const char* amount) { return formatCurrency(Currency::fromDouble(std::stod(amount)), true); }

using Trace = testsupport::TraceCounter;

using invoicetest::itemLine;
using invoicetest::serviceLine;
using invoicetest::listCells;

// Each test gets its own scripting session on top of the items fixture. The editors are mostly
// loaded without being shown, which is why the checks ask isHidden: isVisible is false for every
// child of a window that is not on screen.
class InvoiceEditorTest : public ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    resetSystemPlaceholderIds();
    ASSERT_TRUE(loadServerOptions());
    // Switched on after the server options are loaded, so that the load cannot replace it. The
    // saving tests count lines of the activity log.
    remoteOptions.LogActivity = true;
    // No PAT warnings unless a test asks for them.
    exec("update weights set PATEmptyWarning=0");
    ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  }
  void TearDown() override {
    closeScripting();
    // As the program entry connects it.
    TForm_AddressPicker::registerWithAddressFrame();
    ItemsTest::TearDown();
  }
  // Loads the invoice but does not show the window. An id of -1 gives a new, empty invoice.
  std::unique_ptr<TForm_EditInvoice> open(int invoiceId) {
    auto e = std::make_unique<TForm_EditInvoice>();
    e->loadInvoice(invoiceId);
    return e;
  }
  // Defines a global script function that returns the expression as text, then calls it. Each call
  // replaces the function of the call before. tostring keeps the number's kind visible: an integer
  // reads "1" where a float would read "1.0".
  std::string scriptValue(const std::string& expression) {
    EXPECT_TRUE(runScriptText("function readValue() return tostring(" + expression + ") end"));
    std::string value;
    EXPECT_TRUE(callScriptEventString("readValue", value));
    return value;
  }
  // The override prompt answers with that operator number, or cancels; every prompt is counted.
  void overrideWith(std::optional<std::string> number) {
    OperatorPrompts prompts;
    // The answer is copied into the callback, but the counter is reached through the fixture, so
    // the prompts must not be used after the fixture is gone. An empty optional stands for a
    // cancelled prompt.
    prompts.askOverride = [this, number](const std::string&) {
      ++overrideAsked;
      return number;
    };
    // Refusals are swallowed here; the tests judge them by the return value and by the number of
    // prompts.
    prompts.showError = [](const std::string&, const std::string&) {};
    setOperatorPrompts(prompts);
  }
  // Keeps counting over several calls of overrideWith, which does not reset it. A test that
  // expects a count for each case sets it back to zero itself.
  int overrideAsked = 0;
};

// ---- loading ----

TEST_F(InvoiceEditorTest, ANewInvoiceIsEmptyAtTheSiteInTheDefaultStatus) {
  // The option is set before the window is opened, so both layouts are checked on a freshly loaded
  // window.
  for (bool supported : {false, true}) {
    remoteOptions.showInvoiceSupportedField = supported;
    auto e = open(-1);
    EXPECT_EQ(fromQ(e->windowTitle()), "New Invoice");
    EXPECT_EQ(e->Frame_TopBar1->getCaption(), "New Invoice");
    EXPECT_EQ(fromQ(e->StatusBar1->currentMessage()), "New Invoice");
    // A new invoice offers the sale buttons in place of Save and Cancel; a stored one has it the
    // other way round.
    EXPECT_FALSE(e->Panel_SaleButtons->isHidden());
    EXPECT_TRUE(e->JvArrowButton_Save->isHidden());
    EXPECT_TRUE(e->Button_Cancel->isHidden());
    EXPECT_FALSE(e->Button_CancelSale->isHidden());
    EXPECT_TRUE(e->Button_ArrangeDelivery->isEnabled()) << "the program registers the payment window";
    EXPECT_FALSE(e->PageControl1->isTabVisible(e->PageControl1->indexOf(e->TabSheet_Transactions)));
    EXPECT_TRUE(e->Label_Balance->isHidden());
    EXPECT_TRUE(e->GroupBox_Refund->isHidden());
    EXPECT_EQ(e->DBLookupComboBox_Location->currentData().toInt(), 2) << "this computer's site";
    EXPECT_EQ(e->DBLookupComboBox_InvoiceStatus->currentData().toInt(), remoteOptions.DefaultInvoiceStatusId);
    EXPECT_EQ(e->DBCheckBox_Supported->isHidden(), !supported);
    EXPECT_EQ(e->ListView_Lines->topLevelItemCount(), 0);
    EXPECT_EQ(fromQ(e->Label_InvoiceTotal->text()), "Invoice Total: " + sign("0"));
    EXPECT_EQ(fromQ(e->PageControl1->tabText(0)), "Invoice Lines (0)");
    EXPECT_EQ(e->getInvoiceId(), -1);
    EXPECT_EQ(e->getInvoiceNumber(), 0);
    // No address chosen is a placeholder id from the server options, not zero or -1.
    EXPECT_EQ(e->Frame_AddressPicker_InvoiceAddress->getAddressId(), remoteOptions.NoAddressId);
    EXPECT_EQ(e->ListView_Lines->columnCount(), 12);
    EXPECT_EQ(fromQ(e->ListView_Lines->headerItem()->text(5)), "DP (Dual Priced Item)");
  }
  EXPECT_TRUE(boxes->empty());
}

TEST_F(InvoiceEditorTest, AStoredInvoiceShowsItsRowAuditAndLines) {
  auto e = open(kServicesInvoice);
  EXPECT_EQ(fromQ(e->windowTitle()), "Editing Invoice 500");
  EXPECT_EQ(e->Frame_TopBar1->getCaption(), "Editing Invoice 500");
  EXPECT_FALSE(e->JvArrowButton_Save->isHidden());
  EXPECT_EQ(fromQ(e->JvArrowButton_Save->text()), "Save Changes");
  EXPECT_TRUE(e->Panel_SaleButtons->isHidden());
  EXPECT_TRUE(e->Panel_ReadOnlyInvoice->isHidden());
  EXPECT_FALSE(e->GroupBox_Refund->isHidden());
  const std::string audit = fromQ(e->StatusBar1->currentMessage());
  // rfind with position 0 only matches at the start, so this tests the beginning of the text and
  // leaves the rest of the audit line open.
  EXPECT_EQ(audit.rfind("Created by Alex Morgan on 03/03/2025 10:20", 0), 0u) << audit;
  EXPECT_NE(audit.find(" (Invoice Ident 2)"), std::string::npos) << audit;
  EXPECT_EQ(e->DateTimePicker_InvoiceDate->date(), QDate(2025, 3, 3));
  EXPECT_EQ(e->DateTimePicker_InvoiceTime->time(), QTime(10, 20));
  EXPECT_EQ(e->Frame_AddressPicker_InvoiceAddress->getAddressId(), 2);
  EXPECT_EQ(e->DBLookupComboBox_InvoiceStatus->currentData().toInt(), 3);
  const auto rows = listCells(*e);
  ASSERT_EQ(rows.size(), 2u);
  // The cells run from description, item number, location and status through the quantity to the
  // money columns. A service leaves the item columns empty, and 12.50 net plus 2.50 tax makes the
  // 15.00 at the end.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Local delivery", "", "", "", "1", "", "", "", sign("12.50"),
                                               vatHelpers::getVatCodeName(-1), sign("2.50"), sign("15.00")}));
  EXPECT_EQ(rows[1][0], "Appliance safety test");
  EXPECT_EQ(fromQ(e->PageControl1->tabText(0)), "Invoice Lines (2)");
  EXPECT_EQ(fromQ(e->Label_SubTotal->text()), "Subtotal: " + sign("20.00"));
  EXPECT_EQ(fromQ(e->Label_TaxTotal->text()), "Tax Total: " + sign("4.00"));
  // The subtotal of 20.00 and the tax of 4.00 make 24.00. With 12.50 and 2.50 on the first line,
  // 7.50 net and 1.50 tax are left for the second.
  EXPECT_EQ(e->getInvoiceTotal(), Currency(24));
  EXPECT_EQ(e->getInvoiceNumber(), 500);
  EXPECT_EQ(e->Label_InvoiceTotal->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_TRUE(boxes->empty());
}

TEST_F(InvoiceEditorTest, LoadedItemLinesCarryTheirTextsAndARefundIsRed) {
  auto e = open(kRefundInvoice);
  const auto rows = listCells(*e);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "4x Office chair, returned");
  EXPECT_EQ(rows[0][1], "1003");
  // The expected location and status names are read from the item's own row, so the check does not
  // depend on their wording in the demo data.
  EXPECT_EQ(rows[0][2], text("select l.LocationName from items i join ItemLocations l on l.LocationId=i.fkLocationId "
                             "where i.ItemId=5"));
  EXPECT_EQ(rows[0][3], text("select s.ItemStatusName from items i join ItemStatus s on s.ItemStatusId=i.fkItemStatusId "
                             "where i.ItemId=5"));
  EXPECT_EQ(rows[0][4], "-1");
  EXPECT_EQ(fromQ(e->Label_InvoiceTotal->text()), "Invoice Total: " + sign("-48.00"));
  EXPECT_EQ(e->Label_InvoiceTotal->palette().color(QPalette::WindowText), QColor(Qt::red));
  // Created after the load, so it sees only the statements of the redraw that follows.
  Trace trace;
  e->refreshLinesAndTotals(true);
  // The message after << is evaluated only when the check fails, so front() is not called on the
  // empty list of a passing run.
  EXPECT_TRUE(trace.lines.empty()) << "a redraw of loaded lines reads nothing: " << trace.lines.front();
  EXPECT_EQ(listCells(*e), rows);
}

TEST_F(InvoiceEditorTest, TheEditRuleMakesAnInvoiceReadOnlyWithoutAnOverride) {
  overrideWith(std::string("1234"));
  const QDate today = QDate::currentDate();
  // Read from the rows: rule 0 allows every day tried, rule 2 only today, and rule 3 today and
  // later. Rules 1 and 7 refuse even an invoice of today. The offset is in days from today.
  const struct {
    int rule;
    int dayOffset;
    bool readOnly;
  } cases[] = {{0, -1, false}, {0, 1, false}, {2, -1, true}, {2, 0, false}, {2, 1, true},
               {3, -1, true},  {3, 0, false}, {3, 1, false}, {1, 0, true},  {7, 0, true}};
  for (const auto& c : cases) {
    loginAs(5, {});
    exec("update operators set EditExistingInvoices=" + std::to_string(c.rule) +
         " where OperatorId=" + std::to_string(currentOperator.getOperatorId()));
    // The second login is needed because the rule was changed in the table after the first one; it
    // makes the current operator take up the new value.
    ASSERT_TRUE(currentOperator.login(currentOperator.getOperatorCode()));
    // The date is set relative to the day of the run, so the cases hold whenever the tests are
    // run.
    exec("update invoices set InvoiceDate='" + fromQ(today.addDays(c.dayOffset).toString("yyyy-MM-dd")) +
         " 09:00:00' where InvoiceId=2");
    auto e = open(kServicesInvoice);
    const std::string what = "rule " + std::to_string(c.rule) + " day " + std::to_string(c.dayOffset);
    EXPECT_EQ(e->isReadOnly(), c.readOnly) << what;
    EXPECT_EQ(e->Panel_ReadOnlyInvoice->isHidden(), !c.readOnly) << what;
    EXPECT_EQ(fromQ(e->JvArrowButton_Save->text()), c.readOnly ? "Close" : "Save Changes") << what;
    EXPECT_EQ(fromQ(e->SaveandPrintInvoice1->text()),
              c.readOnly ? "Close and Print Invoice" : "Save and Print Invoice")
        << what;
    EXPECT_EQ(e->DBEdit_InvoiceReference->isEnabled(), !c.readOnly) << what;
    EXPECT_EQ(e->DBMemo_InvoiceNotes->isEnabled(), !c.readOnly) << what;
    EXPECT_EQ(e->Button_CopyToInvoiceAddress->isHidden(), c.readOnly) << what;
    EXPECT_EQ(e->Frame_AddressPicker_CustomerAddress->getChangeAllowed(), !c.readOnly) << what;
    EXPECT_TRUE(e->SaveandPrintInvoice1->isEnabled()) << "printing is offered read-only too";
  }
  // A valid override answer was ready the whole time, so a count of zero means that loading did
  // not ask, not that the prompt was refused.
  EXPECT_EQ(overrideAsked, 0) << "no override is offered at loading";
  EXPECT_EQ(fromQ(QString::fromUtf8("This invoice is read only because it cannot be edited by the current operator.  "
                                    "Changes cannot be saved.")),
            fromQ(open(kServicesInvoice)->Panel_ReadOnlyInvoice->text()));

  // "Close" closes and writes nothing.
  const std::string edited = text("select InvoiceEditedDate from invoices where InvoiceId=2");
  auto e = open(kServicesInvoice);
  // The last case left the current operator under rule 7, so the invoice still opens read-only
  // here. The rest of the test depends on that.
  ASSERT_TRUE(e->isReadOnly());
  testsupport::click(*e, "JvArrowButton_Save");
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(text("select InvoiceEditedDate from invoices where InvoiceId=2"), edited);
}

TEST_F(InvoiceEditorTest, LinesAddedWithoutRefreshListAsWithRefreshButUnselected) {
  const InvoiceLine lines[] = {serviceLine("Delivery", "25"), itemLine(kSofa, "60"), itemLine(kWashingMachine, "80"),
                               serviceLine("Refund of deposit", "-10")};
  // Two editors take the same lines, one drawing after each and one drawing once at the end. They
  // must end up with the same cells and total and differ only in the selection.
  auto quiet = open(-1);
  auto eager = open(-1);
  for (const InvoiceLine& line : lines) {
    quiet->addLine(line, false);
    eager->addLine(line, true);
    EXPECT_EQ(eager->ListView_Lines->selectedItems().size(), 1);
    // A line added with a refresh is appended at the end of the list and becomes the selected one.
    EXPECT_EQ(eager->ListView_Lines->selectedItems().front(),
              eager->ListView_Lines->topLevelItem(eager->ListView_Lines->topLevelItemCount() - 1));
  }
  EXPECT_EQ(quiet->ListView_Lines->topLevelItemCount(), 0) << "nothing shown before the refresh";
  quiet->refreshLinesAndTotals(false);
  EXPECT_EQ(listCells(*quiet), listCells(*eager));
  EXPECT_TRUE(quiet->ListView_Lines->selectedItems().isEmpty());
  EXPECT_EQ(quiet->getInvoiceTotal(), eager->getInvoiceTotal());
  // 25 + 60 + 80 - 10 = 155; the negative line is taken off the total.
  EXPECT_EQ(quiet->getInvoiceTotal(), Currency(155));
  const auto rows = listCells(*quiet);
  EXPECT_EQ(rows[1][1], "1000");
  EXPECT_EQ(rows[1][5], "DP") << "the sofa has two prices";
  EXPECT_EQ(rows[0][1], "") << "a service has no item";
  EXPECT_EQ(rows[0][2], "") << "nor a location";
  EXPECT_EQ(fromQ(quiet->PageControl1->tabText(0)), "Invoice Lines (4)");
}

TEST_F(InvoiceEditorTest, TheStatusColumnShowsTheChangeAndAGoneItemShowsNothing) {
  auto e = open(-1);
  e->addLine(itemLine(kWashingMachine, "80", 2), false);
  // No status has the id 999. The list still draws the line and marks the target as an error;
  // refusing it is left to validation.
  e->addLine(itemLine(kWashingMachine, "80", 999), false);
  e->addLine(itemLine(kWashingMachine, "80"), false);
  exec("insert into items (ItemNumber, ItemName, fkItemTypeId, fkItemStatusId, fkLocationId) values (99001, 'Lamp', "
       "1, 1, 1)");
  const int lamp = number("select ItemId from items where ItemNumber=99001");
  // The line is made while the lamp exists and the item is deleted before the first refresh. The
  // drawing therefore finds no row for it and must leave the item columns empty but keep the
  // line's own description.
  e->addLine(itemLine(lamp, "5"), false);
  exec("delete from items where ItemId=" + std::to_string(lamp));
  e->refreshLinesAndTotals(false);
  const auto rows = listCells(*e);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0][3], "Awaiting electrical test -> Sold");
  EXPECT_EQ(rows[1][3], "Awaiting electrical test -> (ERROR)");
  EXPECT_EQ(rows[2][3], "Awaiting electrical test");
  EXPECT_EQ(rows[3][1], "");
  EXPECT_EQ(rows[3][2], "");
  EXPECT_EQ(rows[3][3], "");
  EXPECT_EQ(rows[3][0], "Item " + std::to_string(lamp));
}

TEST_F(InvoiceEditorTest, TheWindowKeepsItsPlaceAndMovesOnceForACascade) {
  // The first two values are top and left, in that order, so 40 and 60 become the position x 60, y
  // 40 below. Width, height and window state follow.
  localOptions.invoiceEditorForm = {40, 60, 1010, 780, 2};
  auto e = open(kServicesInvoice);
  e->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(e.get()));
  EXPECT_EQ(e->pos(), QPoint(60, 40));
  EXPECT_EQ(e->size(), QSize(1010, 780));
  EXPECT_FALSE(e->isMaximized()) << "a stored place shows in the normal state";
  // The shift is requested here but made during the next repaint, by 32 pixels each way: 60
  // becomes 92 and 40 becomes 72. The request is used up by that, so the second repaint leaves the
  // window where it is.
  e->setCascadeOffsetPending(true);
  e->repaint();
  EXPECT_EQ(e->pos(), QPoint(92, 72));
  e->repaint();
  EXPECT_EQ(e->pos(), QPoint(92, 72)) << "once";
  // The transactions list has its grid lines once it is shown.
  EXPECT_TRUE(e->ListView_Transactions->styleSheet().isEmpty());
  e->PageControl1->setCurrentWidget(e->TabSheet_Transactions);
  // The style sheet is empty exactly when the theme is dark, so the grid lines come with the light
  // theme only. Both sides are compared so that the test holds under either theme.
  EXPECT_EQ(e->ListView_Transactions->styleSheet().isEmpty(), themes::isCurrentThemeDark());
  e->move(100, 120);
  // Cancelling stores the window's place as well, although the invoice is not saved.
  testsupport::click(*e, "Button_Cancel");
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(localOptions.invoiceEditorForm.left, 100);
  EXPECT_EQ(localOptions.invoiceEditorForm.top, 120);
  EXPECT_EQ(localOptions.invoiceEditorForm.windowState, 0);
}

// ---- addresses ----

TEST_F(InvoiceEditorTest, TheDefaultReferenceFillsOnlyAnEmptyReference) {
  // Addresses 7 and 8 are George Pennington's (contact 6); 11 is Dr Qureshi's (contact 9).
  exec("update contacts set DefaultInvoiceRef='GP-ORDERS' where ContactId=6");
  exec("update contacts set DefaultInvoiceRef='' where ContactId=9");
  auto e = open(-1);
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(7);
  e->Frame_AddressPicker_CustomerAddress->setAddressId(7);
  // Both addresses belong to contact 6, so the reference comes from the contact of the invoice
  // address.
  e->applyDefaultInvoiceReference();
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "GP-ORDERS");
  testsupport::typeText(*e, "DBEdit_InvoiceReference", "MY OWN");
  e->applyDefaultInvoiceReference();
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "MY OWN") << "a typed reference stays";

  // The customer's contact is tried when the invoice address's has none and the addresses differ.
  testsupport::typeText(*e, "DBEdit_InvoiceReference", "");
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(11);
  e->Frame_AddressPicker_CustomerAddress->setAddressId(11);
  e->applyDefaultInvoiceReference();
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "");
  // The addresses now differ: 11 leads to contact 9, whose reference is empty, and 8 leads to
  // contact 6. Before this line both were 11, there was no second contact to try and the field
  // stayed empty.
  e->Frame_AddressPicker_CustomerAddress->setAddressId(8);
  e->applyDefaultInvoiceReference();
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "GP-ORDERS");
}

TEST_F(InvoiceEditorTest, ChangeClearAndRefreshRaiseTheAddressEventCopiesDoNot) {
  TForm_AddressPicker::registerWithAddressFrame();
  exec("update contacts set DefaultInvoiceRef='QURESHI' where ContactId=9");
  // The handler counts its calls and keeps the last arguments as text. math.type shows that the
  // window handle and both address ids arrive as integers; a float would change the text.
  ASSERT_TRUE(runScriptText(R"(
    events = 0
    function onInvoiceEditorAddressChanged(h, a, b)
      events = events + 1
      last = math.type(h) .. " " .. math.type(a) .. " " .. math.type(b) .. " " .. h .. "," .. a .. "," .. b
    end)"));
  auto e = open(-1);
  const int handle = getScriptWindowHandle(e.get());
  const std::string contactNumber = text("select ContactNumber from contacts where ContactId=9");
  {
    ModalDriver dialogs;
    // The handler has to be queued before the click, because the click opens a modal dialog and
    // does not return until that is closed. The handler runs inside the click, and pending() at
    // zero afterwards proves that the dialog did appear.
    dialogs.expect("Form_AddressPicker", [&](QDialog& d) {
      auto& picker = static_cast<TForm_AddressPicker&>(d);
      picker.Edit_ContactNumber->setText(toQ(contactNumber));
      picker.FindContactNumberClick();
      ASSERT_GT(picker.ListView_Addresses->topLevelItemCount(), 0);
      picker.ListView_Addresses->setCurrentItem(picker.ListView_Addresses->topLevelItem(0));
      picker.pickHighlightedAddress();
    });
    e->Frame_AddressPicker_InvoiceAddress->ToolButton_ChangeAddress->click();
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  const int chosen = e->Frame_AddressPicker_InvoiceAddress->getAddressId();
  EXPECT_EQ(number("select fkContactId from addresses where AddressId=" + std::to_string(chosen)), 9);
  EXPECT_EQ(scriptValue("events"), "1");
  // The arguments are the window handle, the invoice address and the customer address. The
  // customer address has not been chosen yet, so the placeholder id is passed for it.
  EXPECT_EQ(scriptValue("last"), "integer integer integer " + std::to_string(handle) + "," + std::to_string(chosen) +
                                     "," + std::to_string(remoteOptions.NoAddressId));
  EXPECT_EQ(findControlByHandle(handle), e.get());
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "QURESHI") << "Change takes the default reference";

  testsupport::click(*e, "Button_CopyToCustomerAddress");
  EXPECT_EQ(e->Frame_AddressPicker_CustomerAddress->getAddressId(), chosen);
  testsupport::click(*e, "Button_CopyToInvoiceAddress");
  EXPECT_EQ(scriptValue("events"), "1") << "the copies raise nothing";

  e->Frame_AddressPicker_CustomerAddress->ToolButton_RefreshAddress->click();
  EXPECT_EQ(scriptValue("events"), "2");
  // Clearing an address asks for confirmation, so the answer is queued before the click.
  boxes->answerNext(MsgYes);
  e->Frame_AddressPicker_InvoiceAddress->ToolButton_ClearAddress->click();
  EXPECT_EQ(scriptValue("events"), "3");
  EXPECT_EQ(scriptValue("last"), "integer integer integer " + std::to_string(handle) + "," +
                                     std::to_string(remoteOptions.NoAddressId) + "," + std::to_string(chosen));
  e->notifyAddressChanged();
  EXPECT_EQ(scriptValue("events"), "4");
}

// ---- validation ----

TEST_F(InvoiceEditorTest, TheSellRightIsAskedWithItsOverride) {
  // The listed right is the one this operator lacks, as the refusal below shows. An empty list
  // leaves nothing out.
  loginAs(5, {OperatorRight::AllowSellItems});
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "25"), true);
  overrideWith(std::nullopt);
  EXPECT_FALSE(e->validateInvoice());
  overrideWith(std::string("1234"));
  EXPECT_TRUE(e->validateInvoice());
  // One prompt for each validation: the refused one and the approved one. The override counts for
  // the check that asked for it.
  EXPECT_EQ(overrideAsked, 2);
}

TEST_F(InvoiceEditorTest, MissingPatNumbersAreListedThenAskedAbout) {
  const int type = number("select fkItemTypeId from items where ItemId=4");
  exec("update weights set PATEmptyWarning=1 where WeightId=" + std::to_string(type));
  // The washing machine's type warns and the sofa's does not. The sofa is given an empty number
  // too, so a warning for it would show as a second line in the list. This update runs second, so
  // the two items must be of different types.
  exec("update weights set PATEmptyWarning=0 where WeightId=(select fkItemTypeId from items where ItemId=2)");
  // An empty number and "0" both count as missing; other text such as "PAT-77" is accepted.
  const struct {
    const char* pat;
    bool warned;
  } cases[] = {{"", true}, {"0", true}, {"PAT-77", false}};
  for (const auto& c : cases) {
    exec(std::string("update items set PATNumber='") + c.pat + "' where ItemId=4");
    exec("update items set PATNumber='' where ItemId=2");
    auto e = open(-1);
    e->addLine(itemLine(kWashingMachine, "80"), false);
    e->addLine(itemLine(kSofa, "60"), false);
    e->addLine(serviceLine("Delivery", "25"), true);
    for (MsgButton answer : {MsgNo, MsgYes}) {
      boxes->clear();
      ModalDriver dialogs;
      // The list of warnings opens first and the question follows it, so a warned case needs both
      // an expected dialog and a queued answer. Without a warning neither may appear, and nothing
      // is queued.
      if (c.warned) {
        dialogs.expect("Form_MessagesList", [](QDialog& d) {
          auto& list = static_cast<TForm_MessagesList&>(d);
          EXPECT_EQ(list.Frame_TopBar1->getCaption(), "Missing PAT Number Warnings");
          EXPECT_EQ(fromQ(list.Memo_Messages->toPlainText()), "Warning: Item 1002 has no PAT number");
        });
        boxes->answerNext(answer);
      }
      const bool valid = e->validateInvoice();
      EXPECT_EQ(dialogs.pending(), 0u) << c.pat;
      if (!c.warned) {
        EXPECT_TRUE(valid) << c.pat;
        EXPECT_TRUE(boxes->empty()) << c.pat;
        continue;
      }
      ASSERT_EQ(boxes->count(), 1u) << c.pat;
      EXPECT_EQ(boxes->last().caption, "Confirm");
      EXPECT_EQ(boxes->last().text, "One or more items in this invoice are missing PAT numbers.\n\nContinue?");
      EXPECT_EQ(boxes->last().icon, MsgIcon::None);
      // The warnings do not block the sale by themselves; the operator's answer alone decides the
      // result.
      EXPECT_EQ(valid, answer == MsgYes) << c.pat;
    }
  }
}

TEST_F(InvoiceEditorTest, TheInvoiceStatusLevelCountsOnlyAfterTheListWasClicked) {
  // Invoice 500 stands at "Closed", of level 3; the operator is of level 1 and may edit it.
  loginAs(1, {});
  // Rule 0 lets this operator edit the stored invoice, so that validation is reached and the
  // status level is the only thing in the way. The login after it picks up the changed rule.
  exec("update operators set EditExistingInvoices=0 where OperatorId=" + std::to_string(currentOperator.getOperatorId()));
  ASSERT_TRUE(currentOperator.login(currentOperator.getOperatorCode()));
  auto e = open(kServicesInvoice);
  ASSERT_FALSE(e->isReadOnly());
  auto* list = e->DBLookupComboBox_InvoiceStatus;
  ASSERT_EQ(list->currentData().toInt(), 3);
  EXPECT_TRUE(e->validateInvoice()) << "the stored status is not checked";
  EXPECT_TRUE(boxes->empty());
  // Qt sends activated only for a choice made by the user, so the test emits it by hand. Picking
  // the status already shown is enough to make its level count.
  emit list->activated(list->findData(3));  // the operator picks it again
  EXPECT_FALSE(e->validateInvoice());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Set Status");
  EXPECT_EQ(boxes->last().text,
            "Permission to set the requested invoice status is denied.  This status' user level exceeds that of the "
            "current operator.");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // setCurrentIndex alone does not send activated, so the index is set first and the signal is
  // emitted after it, as a real choice would do.
  list->setCurrentIndex(list->findData(2));  // level 1
  emit list->activated(list->findData(2));
  EXPECT_TRUE(e->validateInvoice());
}

TEST_F(InvoiceEditorTest, ItemStatusesNeedTheMoveBackRightAndTheHighestLevel) {
  overrideWith(std::nullopt);
  // Moves are judged by the sequence of the statuses: the washing machine stands at 5, so a status
  // at -5 is a move back and needs its own right. The level is judged over all the lines together,
  // by the highest one among them.
  const struct {
    const char* what;
    int level;
    std::vector<OperatorRight> without;
    std::vector<int> newStatuses;  // for the washing machine, status 4 at sequence 5
    bool valid;
    int overrides;
  } cases[] = {
      {"forward, within the level", 1, {}, {6}, true, 0},
      {"back to sequence -5 without the right", 5, {OperatorRight::AllowMoveUpStatusSequence}, {8}, false, 1},
      {"back with the right", 5, {}, {8}, true, 0},
      {"one status of level 3 among level 1", 1, {}, {6, 2, 7}, false, 1},
      {"level 3 for an operator of level 3", 3, {}, {6, 7}, true, 0},
  };
  for (const auto& c : cases) {
    overrideAsked = 0;
    // Being static, the number is set up once and grows with every case, so each operator gets a
    // login of its own.
    static int next = 7100;
    const std::string login = addOperator(std::to_string(++next), c.level);
    // The rights are taken away in the table before the login below, because the login is what
    // reads them. The right's own value is the index into the list of columns.
    for (OperatorRight r : c.without)
      exec(std::string("update operators set ") + operatorRights()[static_cast<size_t>(r)].column +
           "=0 where OperatorPassword='" + login + "'");
    ASSERT_TRUE(currentOperator.login(login));
    auto e = open(-1);
    for (int status : c.newStatuses) e->addLine(itemLine(kWashingMachine, "80", status), false);
    e->refreshLinesAndTotals(false);
    EXPECT_EQ(e->validateInvoice(), c.valid) << c.what;
    // With the statuses 6, 2 and 7 on three lines there is one prompt, not one per line. A
    // permitted move asks for nothing.
    EXPECT_EQ(overrideAsked, c.overrides) << c.what;
  }
}

TEST_F(InvoiceEditorTest, ALineToAStatusThatDoesNotExistIsRefused) {
  auto e = open(-1);
  // The first line is valid, so the check has to go on to the second one; the message names item
  // 1002 and not the sofa.
  e->addLine(itemLine(kSofa, "60", 6), false);
  e->addLine(itemLine(kWashingMachine, "80", 999), true);
  EXPECT_FALSE(e->validateInvoice());
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Set Status");
  EXPECT_EQ(boxes->last().text, "The new status of item 1002 does not exist");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
}

// ---- saving ----

TEST_F(InvoiceEditorTest, SavingReplacesTheLinesAndUpdatesItemsOfBothAndTheirDrops) {
  exec("delete from ItemDropLinks where fkItemId in (2, 4)");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (104, 2, 1)");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (105, 4, 1)");
  // Item A (the sofa) is on invoice 501 as it is stored; the window adds item B.
  auto e = open(kPartPaidInvoice);
  // The row is written after the window has loaded, so the editor does not know of it. Saving must
  // still find it in the table, delete it and bring its item and drop up to date.
  exec("insert into InvoiceLines (fkInvoiceId, LineDescription, price, qty, fkPriceVatCodeId, PriceVatCalcMethod, "
       "fkItemId, cSubTotal, cTaxTotal, cLineTotal) values (3, 'Sofa', 60, 1, 1, 1, 2, 50, 10, 60)");
  // A row inserted by plain SQL does not touch the derived figures. They are calculated here so
  // that the values noted next are a correct starting point and the differences after the save
  // belong to the save.
  updateItemSaleInfo(kSofa, -1);
  recalculateDropTotals(104);
  recalculateDropTotals(105);
  const Currency priceB = money("select LastInvoiceSalePrice from items where ItemId=4");
  const Currency revenueA = money("select calc_dropRevenue from drops where DropId=104");
  const Currency revenueB = money("select calc_dropRevenue from drops where DropId=105");
  ASSERT_EQ(number("select LastInvoiceId from items where ItemId=2"), 3);
  e->addLine(itemLine(kWashingMachine, "80"), true);
  // The items to update are those of the stored lines and those of the window together. Going by
  // the window's lines alone would leave the sofa marked as sold on an invoice that no longer
  // lists it.
  ASSERT_TRUE(e->saveInvoice());
  EXPECT_TRUE(e->wasSaved());
  EXPECT_EQ(e->getSavedInvoiceId(), 3);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=3 and fkItemId=2"), 0) << "the stored line of A is gone";
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=3 and fkItemId=4"), 1);
  EXPECT_EQ(number("select LastInvoiceId from items where ItemId=2"), remoteOptions.NoInvoiceId) << "A sold nowhere";
  EXPECT_EQ(number("select LastInvoiceId from items where ItemId=4"), 3) << "B sold here";
  EXPECT_EQ(money("select LastInvoiceSalePrice from items where ItemId=4"), Currency(80));
  EXPECT_EQ(money("select calc_dropRevenue from drops where DropId=104"), revenueA - Currency(60)) << "A's drop";
  // The drop's revenue uses the item's last sale price, so the former price goes out and 80.00
  // comes in.
  EXPECT_EQ(money("select calc_dropRevenue from drops where DropId=105"), revenueB - priceB + Currency(80)) << "B's drop";
  // The stored total of 25.00 plus the new line of 80.00 gives 105.00. The payment of 10.00
  // already made leaves 95.00 outstanding.
  EXPECT_EQ(money("select InvoiceTotal from invoices where InvoiceId=3"), Currency(105));
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=3"), Currency(95));
  EXPECT_EQ(text("select calc_InvoiceItemNumbers from invoices where InvoiceId=3"), "1002");
  const int contact = number("select fkContactId from addresses where AddressId=4");
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(contact)),
            Currency(95));
  const auto lines = activityLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Edited invoice 501"), 1);
}

TEST_F(InvoiceEditorTest, StatusesAreSetAndADiscardedOneStampsTheDay) {
  // An old date is planted on both items, so that a fresh stamp and an untouched value can be told
  // apart.
  exec("update items set DateDiscarded='1980-01-01' where ItemId in (2, 4)");
  const int historyBefore = count("LOG_ItemStatusHistory", "fkItemId in (2, 4)");
  auto e = open(-1);
  e->addLine(itemLine(kWashingMachine, "80", 2), false);  // "Sold" is a discarded status
  e->addLine(itemLine(kSofa, "60", 6), true);             // "On view" is not
  // The spaces around the reference are cut off by the save, both in the table and in the edit
  // box.
  testsupport::typeText(*e, "DBEdit_InvoiceReference", "  SHOP 4  ");
  ASSERT_TRUE(e->saveInvoice());
  const int id = e->getSavedInvoiceId();
  EXPECT_EQ(text("select InvoiceReference from invoices where InvoiceId=" + std::to_string(id)), "SHOP 4");
  EXPECT_EQ(fromQ(e->DBEdit_InvoiceReference->text()), "SHOP 4");
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 2);
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=2"), 6);
  EXPECT_EQ(text("select DateDiscarded from items where ItemId=4").substr(0, 10),
            fromQ(QDate::currentDate().toString("dd/MM/yyyy")));
  EXPECT_EQ(text("select DateDiscarded from items where ItemId=2").substr(0, 10), "01/01/1980");
  // One history row for each of the two items, including the one whose new status does not count
  // as discarded.
  EXPECT_EQ(count("LOG_ItemStatusHistory", "fkItemId in (2, 4)"), historyBefore + 2);
  const auto lines = activityLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Item 1002 status set to Sold"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Created invoice " + std::to_string(e->getSavedInvoiceNumber())), 1);
}

TEST_F(InvoiceEditorTest, AnInvoiceOfServicesRunsNoPatQueryAndSetsNoStatus) {
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "25"), false);
  e->addLine(serviceLine("Safety test", "7.50"), true);
  // The trace starts after the lines were added, so it holds only the statements of validating and
  // saving.
  Trace trace;
  ASSERT_TRUE(e->validateInvoice());
  ASSERT_TRUE(e->saveInvoice());
  EXPECT_EQ(trace.count("sp_invoiceEditor_selectItemPatNumbers"), 0);
  EXPECT_EQ(trace.count("fkItemStatusId"), 0);
  EXPECT_EQ(trace.count("LOG_ItemStatusHistory"), 0);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=" + std::to_string(e->getSavedInvoiceId())), 2);
}

TEST_F(InvoiceEditorTest, TheSaveEventComesBeforeEveryWriteAndTheSavedOneAfter) {
  TForm_Output output;  // script prints go to the output window, with the traced statements
  ASSERT_TRUE(runScriptText(R"(
    function onInvoiceEditorSave(h) print("EVENT save " .. math.type(h) .. " " .. h) end
    function onInvoiceEditorSaved(h) print("EVENT saved " .. h) end)"));
  auto e = open(kServicesInvoice);
  const std::string handle = std::to_string(getScriptWindowHandle(e.get()));
  supportModeEnabled = true;
  // Cleared after the invoice was loaded and just before the save, so that statements from the
  // loading cannot be taken for its first write.
  output.clearLines();
  ASSERT_TRUE(e->saveInvoice());
  supportModeEnabled = false;
  const QStringList lines = output.RichEdit1->toPlainText().split('\n');
  int save = -1, saved = -1, firstWrite = -1, lastWrite = -1;
  // Script prints and traced statements share one output window, so the line positions give their
  // order. The loop notes both events and the first and last line that begins with update, delete
  // or insert.
  for (int i = 0; i < lines.size(); ++i) {
    const QString line = lines[i].trimmed();
    if (line == toQ("EVENT save integer " + handle)) save = i;
    if (line == toQ("EVENT saved " + handle)) saved = i;
    if (line.startsWith("update", Qt::CaseInsensitive) || line.startsWith("delete", Qt::CaseInsensitive) ||
        line.startsWith("insert", Qt::CaseInsensitive)) {
      if (firstWrite == -1) firstWrite = i;
      lastWrite = i;
    }
  }
  // Positions start at -1, so these checks make sure that the events and at least one write were
  // found. Otherwise the comparison of save with the first write could hold for an event that was
  // not raised.
  ASSERT_GE(save, 0) << fromQ(lines.join("\n"));
  ASSERT_GE(saved, 0);
  ASSERT_GE(firstWrite, 0) << fromQ(lines.join("\n"));
  EXPECT_LT(save, firstWrite);
  EXPECT_GT(saved, lastWrite);
}

TEST_F(InvoiceEditorTest, ANewInvoiceSavedInsideTheCallersTransactionGetsTheNextNumber) {
  const int next = number("select max(InvoiceNumber) from invoices") + 1;
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "25"), false);
  e->addLine(itemLine(kSofa, "60"), false);
  e->refreshLinesAndTotals(false);
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(7);
  e->Frame_AddressPicker_CustomerAddress->setAddressId(7);
  {
    // The save runs inside this outer transaction, as it does when a payment is taken. The rows
    // are written at once, but the log line has to wait, because the outer transaction could still
    // be undone.
    TransactionGuard payment(*DataModule_SQLServer);
    ASSERT_TRUE(e->saveInvoice());
    const auto early = activityLines();
    EXPECT_EQ(std::count(early.begin(), early.end(), "Created invoice " + std::to_string(next)), 0)
        << "the log waits for the payment's commit";
    payment.commit();
  }
  const int id = e->getSavedInvoiceId();
  ASSERT_GT(id, 0);
  EXPECT_EQ(e->getSavedInvoiceNumber(), next);
  EXPECT_EQ(number("select InvoiceNumber from invoices where InvoiceId=" + std::to_string(id)), next);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=" + std::to_string(id)), 2);
  // 25.00 for the delivery and 60.00 for the sofa; nothing is paid, so all of it is outstanding.
  EXPECT_EQ(money("select OutstandingBalance from invoices where InvoiceId=" + std::to_string(id)), Currency(85));
  EXPECT_EQ(number("select fkInvoiceAddressId from invoices where InvoiceId=" + std::to_string(id)), 7);
  EXPECT_EQ(e->getSavedInvoiceAddressId(), 7);
  EXPECT_EQ(number("select InvoiceAddedByOperatorId from invoices where InvoiceId=" + std::to_string(id)),
            currentOperator.getOperatorId());
  const auto lines = activityLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Created invoice " + std::to_string(next)), 1);
}

TEST_F(InvoiceEditorTest, AnInvoiceAddressMovedToAnotherContactUpdatesBothTotals) {
  // Invoice 501 owes 15.00 and is addressed to address 4; address 7 is George Pennington's.
  const int before = number("select fkContactId from addresses where AddressId=4");
  const Currency beforeTotal = money("select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(before));
  const Currency georgeTotal = money("select calc_TotalOutstanding from contacts where ContactId=6");
  auto e = open(kPartPaidInvoice);
  // Only the invoice address moves. The save has to recalculate the contact the invoice was stored
  // under as well as the new one, or the 15.00 would be counted for both.
  e->Frame_AddressPicker_InvoiceAddress->setAddressId(7);
  ASSERT_TRUE(e->saveInvoice());
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=" + std::to_string(before)),
            beforeTotal - Currency(15));
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=6"), georgeTotal + Currency(15));
}

TEST_F(InvoiceEditorTest, AFailureHalfWayKeepsEverythingAndTheWindowOpen) {
  // Gives the item a known last invoice, so that the check after the failed save can tell an
  // undone change from one that stayed.
  exec("update items set LastInvoiceId=1, LastInvoiceSalePrice=0 where ItemId=4");
  exec("delete from ItemDropLinks where fkItemId=4");
  exec("insert into ItemDropLinks (fkDropId, fkItemId, delivery) values (105, 4, 1)");
  recalculateDropTotals(105);
  const Currency revenue = money("select calc_dropRevenue from drops where DropId=105");
  auto e = open(kServicesInvoice);
  // Saving replaces the lines, which would give them new ids. Finding the same ids afterwards
  // proves that the deletion was rolled back and the lines were not just written again.
  const std::vector<int> lineIds = DataModule_SQLServer->selectIds("select InvoiceLineId from InvoiceLines where "
                                                                   "fkInvoiceId=2 order by InvoiceLineId");
  ASSERT_EQ(lineIds.size(), 2u);
  e->addLine(itemLine(kWashingMachine, "80", 6), true);
  e->DBMemo_InvoiceNotes->setPlainText("Changed notes");
  // Refuses a line once the invoice has one. The save deletes the two old lines first, so the
  // first new line still goes in and the second is refused: the failure comes after real writes.
  db->refuseStatementsWhen("InvoiceLines", "INSERT",
                           "(SELECT count(*) FROM \"InvoiceLines\" WHERE \"fkInvoiceId\" = NEW.\"fkInvoiceId\") >= 1");
  testsupport::click(*e, "JvArrowButton_Save");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Cannot Save Invoice");
  EXPECT_EQ(boxes->last().icon, MsgIcon::Error);
  // A result of 0 means that the dialog was neither accepted nor rejected.
  EXPECT_EQ(e->result(), 0) << "the window stays open";
  EXPECT_TRUE(e->JvArrowButton_Save->isEnabled());
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(text("select InvoiceNotes from invoices where InvoiceId=2"), "");
  EXPECT_EQ(DataModule_SQLServer->selectIds("select InvoiceLineId from InvoiceLines where fkInvoiceId=2 order by "
                                            "InvoiceLineId"),
            lineIds);
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 4);
  EXPECT_EQ(number("select LastInvoiceId from items where ItemId=4"), 1);
  EXPECT_EQ(money("select InvoiceTotal from invoices where InvoiceId=2"), Currency(24));
  EXPECT_EQ(money("select calc_dropRevenue from drops where DropId=105"), revenue);

  db->dropTrigger("InvoiceLines", "test_refuse_when_InvoiceLines_INSERT");
  boxes->clear();
  // The same window saves again with the changes it still holds, which shows that the failure lost
  // neither the notes nor the added line.
  testsupport::click(*e, "JvArrowButton_Save");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_TRUE(e->wasSaved());
  EXPECT_EQ(text("select InvoiceNotes from invoices where InvoiceId=2"), "Changed notes");
  // The two services from before and the washing machine.
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=2"), 3);
  EXPECT_EQ(number("select fkItemStatusId from items where ItemId=4"), 6);
  EXPECT_EQ(money("select calc_dropRevenue from drops where DropId=105"), revenue + Currency(80));
}

// A fault that is no database error (a stored payment money cannot hold, met while the balance
// is brought up to date) is shown, rolls everything back and leaves Save usable.
TEST_F(InvoiceEditorTest, AFaultOfAnyKindIsShownAndKeepsTheWindowUsable) {
  auto e = open(kServicesInvoice);
  e->show();
  e->DBMemo_InvoiceNotes->setPlainText("Changed notes");
  // Changed after the window has loaded, so the load goes through. The amount lies above the
  // largest value of the money type, about 922,337,203,685,477, and the overflow comes up when the
  // save reads the payments.
  exec("update InvoicePayments set PaymentAmount=950000000000000 where fkInvoiceId=2");
  testsupport::click(*e, "JvArrowButton_Save");
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Amount too large");
  EXPECT_EQ(boxes->last().text,
            "The invoice could not be saved.\n\nArithmetic overflow error converting expression to data type money.");
  EXPECT_EQ(e->result(), 0) << "the window stays open";
  EXPECT_TRUE(e->JvArrowButton_Save->isEnabled());
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(text("select InvoiceNotes from invoices where InvoiceId=2"), "") << "nothing written";
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=2"), 2);

  // Puts the payment back to the invoice's total of 24.00, so the second click can succeed with
  // the notes still in the window.
  exec("update InvoicePayments set PaymentAmount=24 where fkInvoiceId=2");
  boxes->clear();
  testsupport::click(*e, "JvArrowButton_Save");
  EXPECT_TRUE(boxes->empty()) << (boxes->empty() ? "" : boxes->last().text);
  EXPECT_EQ(e->result(), QDialog::Accepted);
  EXPECT_EQ(text("select InvoiceNotes from invoices where InvoiceId=2"), "Changed notes");
}

// Totals, quantities and amounts money cannot hold are refused where the line is made, and
// nothing reaches the database.
TEST_F(InvoiceEditorTest, AmountsMoneyCannotHoldAreRefusedAtTheLine) {
  auto e = open(-1);
  e->addLine(serviceLine("Big", "600000000000000"), true);
  // Each price fits on its own, but the total of 1,200,000,000,000,000 would pass the limit of
  // about 922,337,203,685,477. The line must not stay in the editor after the throw, or list and
  // total would disagree.
  EXPECT_THROW(e->addLine(serviceLine("Bigger", "600000000000000"), true), MoneyOverflowError);
  ASSERT_EQ(e->getLines().size(), 1u) << "the line that overflows the total is left out";
  EXPECT_EQ(e->getInvoiceTotal(), Currency(600000000000000LL));
  EXPECT_EQ(e->ListView_Lines->topLevelItemCount(), 1);

  InvoiceLine line = serviceLine("Delivery", "25");
  // Not-a-number is tried besides a huge value because every ordered comparison with it is false,
  // so a plain test for "too large" would let it through.
  for (const float quantity : {1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(line.setQuantity(quantity), MoneyOverflowError);
    EXPECT_EQ(line.getQuantity(), 1.0f) << "the line as it was";
    EXPECT_EQ(line.getLineTotal(), Currency(25));
  }

  // A stored line of such a quantity (written by another program) is refused with a message
  // when the invoice opens, not thrown to the crash report.
  exec("update InvoiceLines set qty=1e30 where fkInvoiceId=" + std::to_string(kServicesInvoice));
  // The message appears in place of the window, so the call returns by itself and no dialog has to
  // be driven.
  openInvoiceEditor(nullptr, kServicesInvoice);
  ASSERT_EQ(boxes->count(), 1u);
  EXPECT_EQ(boxes->last().caption, "Amount too large");
  EXPECT_EQ(boxes->last().text,
            "The invoice cannot be opened.\n\nArithmetic overflow error converting expression to data type money.");
}

TEST_F(InvoiceEditorTest, ANewInvoiceThatFailedIsInsertedWholeByTheNextSave) {
  const int invoicesBefore = count("invoices", "1=1");
  auto e = open(-1);
  e->addLine(serviceLine("Delivery", "25"), false);
  e->addLine(serviceLine("Safety test", "7.50"), true);
  db->refuseStatementsWhen("InvoiceLines", "INSERT",
                           "(SELECT count(*) FROM \"InvoiceLines\" WHERE \"fkInvoiceId\" = NEW.\"fkInvoiceId\") >= 1");
  // Called directly, saveInvoice passes the database error on to its caller; the Save button is
  // what turns it into a message.
  EXPECT_THROW(e->saveInvoice(), DatabaseError);
  EXPECT_TRUE(e->JvArrowButton_Save->isEnabled());
  EXPECT_EQ(count("invoices", "1=1"), invoicesBefore);
  db->dropTrigger("InvoiceLines", "test_refuse_when_InvoiceLines_INSERT");
  // The row inserted by the failed attempt was rolled back. The editor must therefore still treat
  // the invoice as new, because an update under the id of that attempt would find no row.
  ASSERT_TRUE(e->saveInvoice());
  EXPECT_EQ(count("invoices", "1=1"), invoicesBefore + 1);
  EXPECT_EQ(count("InvoiceLines", "fkInvoiceId=" + std::to_string(e->getSavedInvoiceId())), 2);
}

// Two workstations saving new invoices at once: each process saves its share, one window each,
// and prints the id, number and log line of every save.
constexpr int invoicesPerWorker = 25;

// Runs only in a process started by the test below and is skipped in a normal run. It sets up its
// own connection, options and operator, since it shares nothing with the parent but the database.
TEST(InvoiceEditorWorker, SaveNewInvoices) {
  if (!testsupport::isWorker()) GTEST_SKIP() << "run by InvoiceEditorTest.TwoProcessesSavingAtOnceKeepTheirOwnRows";
  testsupport::ProgramState state;
  TDataModule_SQLServer module(nullptr);
  DataModule_SQLServer = &module;
  ASSERT_TRUE(testsupport::openLocation(module, testsupport::workerSetting("db").toStdString()))
      << module.getLastError();
  databaseConnection_t profile;
  profile.locationId = 2;
  localOptions.databaseConnections = {profile};
  localOptions.currentConnectionIndex = 0;
  resetSystemPlaceholderIds();
  ASSERT_TRUE(loadServerOptions());
  ASSERT_TRUE(currentOperator.login("1234"));
  const std::string name = testsupport::workerName();
  // Each worker waits here once its setup is finished, so the saves of both processes overlap and
  // are not spread out by different start times.
  testsupport::workerReadyWaitForGo();
  for (int i = 0; i < invoicesPerWorker; ++i) {
    // A new trace for every invoice, so the log line found below belongs to this save.
    Trace log;
    TForm_EditInvoice e;
    e.loadInvoice(-1);
    e.addLine(serviceLine(name + " " + std::to_string(i), "10"), true);
    ASSERT_TRUE(e.saveInvoice());
    std::string logged;
    // "Created invoice " is 16 characters long, so what is left of the line is the number that was
    // logged.
    for (const std::string& line : log.lines)
      if (line.rfind("Created invoice ", 0) == 0) logged = line.substr(16);
    // The parent reads this line by its blanks: the word, the id, the saved number, the logged
    // number, then the worker's name and the counter.
    std::printf("saved %d %d %s %s\n", e.getSavedInvoiceId(), e.getSavedInvoiceNumber(), logged.c_str(),
                (name + " " + std::to_string(i)).c_str());
  }
  std::fflush(stdout);
  module.closeDatabase();
}

TEST_F(InvoiceEditorTest, TwoProcessesSavingAtOnceKeepTheirOwnRows) {
  const auto runs = testsupport::runWorkers("InvoiceEditorWorker.SaveNewInvoices", {"A", "B"},
                                            {{"db", QString::fromStdString(testsupport::locationText(db->location()))}});
  std::set<int> numbers;
  int saves = 0;
  for (const auto& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << fromQ(run.output);
    for (const QStringList& parts : testsupport::workerLines(run, "saved")) {
      // Six parts, because the description is itself two words, such as "A 0". The parent joins
      // the last two again to compare them with the stored line.
      ASSERT_EQ(parts.size(), 6) << fromQ(parts.join(' '));
      const int id = parts[1].toInt();
      const int savedNumber = parts[2].toInt();
      ++saves;
      numbers.insert(savedNumber);
      EXPECT_EQ(parts[3].toInt(), savedNumber) << "the log line names the window's own number";
      // The id and number reported by the window are looked up together. A window that took the
      // other process's new row for its own would fail here or at the description below.
      EXPECT_EQ(number("select InvoiceNumber from invoices where InvoiceId=" + std::to_string(id)), savedNumber);
      EXPECT_EQ(text("select LineDescription from InvoiceLines where fkInvoiceId=" + std::to_string(id)),
                fromQ(parts[4] + " " + parts[5]));
    }
  }
  EXPECT_EQ(saves, 2 * invoicesPerWorker);
  // A set keeps equal numbers once, so 50 entries for 50 saves means that no number was given out
  // twice.
  EXPECT_EQ(numbers.size(), static_cast<size_t>(2 * invoicesPerWorker)) << "every number once";
}

// ---- through the main window ----

class InvoiceScanWindow : public testsupport::LoggedInMainWindow {
 protected:
  // Types the code as a scanner would, then calls the handler of the end timer directly, so the
  // test need not wait for the timer. An editor opened by the code is modal, so scan returns only
  // after it has closed.
  void scan(const char* code) {
    QTest::keyClicks(form->JvPageControl_Main, code);
    form->Timer_ScanTabBarcodeEndTimer();
  }

  testsupport::MessageBoxRecorder boxes;
  // Held as a member, so the section is registered before SetUp runs and stays registered for as
  // long as the fixture lives.
  const SectionRegistration registration = registerInvoicesSection();
  TForm_Output output;
};

TEST_F(InvoiceScanWindow, AnInvoiceCodeOpensTheEditorAndAnUnknownOneIsNotFound) {
  // Invoice 501 (address 4) owes 15.00; it moves to address 5, of another contact.
  const std::string oldContact = text("select fkContactId from addresses where AddressId=4");
  const std::string newContact = text("select fkContactId from addresses where AddressId=5");
  // If both addresses led to the same contact, the 15.00 would leave and come back, and the checks
  // on the two totals would mean nothing.
  ASSERT_NE(oldContact, newContact);
  const Currency oldBefore = money("select calc_TotalOutstanding from contacts where ContactId=" + oldContact);
  const Currency newBefore = money("select calc_TotalOutstanding from contacts where ContactId=" + newContact);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  {
    ModalDriver dialogs;
    // Queued before the scan and run inside it. The handler has to close the editor itself, here
    // with Save, or the scan would not come back.
    dialogs.expect("TForm_EditInvoice", [this](QDialog& d) {
      EXPECT_EQ(fromQ(d.windowTitle()), "Editing Invoice 501");
      EXPECT_EQ(d.parentWidget(), form.get());
      auto& editor = static_cast<TForm_EditInvoice&>(d);
      EXPECT_EQ(fromQ(editor.DBEdit_InvoiceReference->text()), "");
      testsupport::typeText(editor, "DBEdit_InvoiceReference", "NEW REF");
      editor.DBMemo_InvoiceNotes->setPlainText("Deliver after 2pm");
      auto* status = editor.DBLookupComboBox_InvoiceStatus;
      status->setCurrentIndex(status->findData(2));
      emit status->activated(status->currentIndex());
      editor.Frame_AddressPicker_InvoiceAddress->setAddressId(5);
      editor.Frame_AddressPicker_CustomerAddress->setAddressId(5);
      testsupport::click(d, "JvArrowButton_Save");
      EXPECT_TRUE(editor.wasSaved());
    });
    scan("IN-501\r");
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=" + newContact),
            newBefore + Currency(15));
  EXPECT_EQ(money("select calc_TotalOutstanding from contacts where ContactId=" + oldContact),
            oldBefore - Currency(15));
  {
    ModalDriver dialogs;
    // Opens the invoice a second time, so the values are read from the database and not from the
    // window that wrote them.
    dialogs.expect("TForm_EditInvoice", [](QDialog& d) {
      auto& editor = static_cast<TForm_EditInvoice&>(d);
      EXPECT_EQ(fromQ(editor.DBEdit_InvoiceReference->text()), "NEW REF");
      EXPECT_EQ(fromQ(editor.DBMemo_InvoiceNotes->toPlainText()), "Deliver after 2pm");
      EXPECT_EQ(editor.DBLookupComboBox_InvoiceStatus->currentData().toInt(), 2);
      EXPECT_EQ(editor.Frame_AddressPicker_InvoiceAddress->getAddressId(), 5);
      const std::string audit = fromQ(editor.StatusBar1->currentMessage());
      EXPECT_NE(audit.find("last saved by Alex Morgan on " + fromQ(QDate::currentDate().toString("dd/MM/yyyy"))),
                std::string::npos)
          << audit;
      testsupport::click(d, "Button_Cancel");
    });
    scan("IN-501\r");
    EXPECT_EQ(dialogs.pending(), 0u);
  }
  // An unknown number is reported on the scan page's label, without a message box or an editor, so
  // no dialog is expected.
  scan("IN-99999\r");
  EXPECT_EQ(fromQ(form->Label_ScanBarcodeStatus->text()), "Invoice not found");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
}

// An operator who may not edit the invoice sees it read-only and closes it with "Close".
TEST_F(InvoiceScanWindow, AnInvoiceTheOperatorMayNotEditOpensReadOnly) {
  // The fixture's window is logged in as another operator. It is closed and the databases are
  // disconnected before a new main window is made, so that the login below starts from the
  // beginning.
  form->close();
  form.reset();
  disconnectFromDatabases();
  form = std::make_unique<TForm_Main>();
  form->show();
  QTest::keyClicks(form->EPOS_Frame_NumberEdit_Login->Edit_Value, "2222\r");  // today only
  // Makes sure that the login worked; otherwise the scan would go to a window nobody is logged in
  // to.
  ASSERT_EQ(form->JvPageControl_Login->currentWidget(), form->TabSheet_QVX);
  form->JvPageControl_Main->setCurrentWidget(form->TabSheet_ScanBarcode);
  const std::string edited = text("select InvoiceEditedDate from invoices where InvoiceNumber=502");
  ModalDriver dialogs;
  dialogs.expect("TForm_EditInvoice", [](QDialog& d) {
    auto& editor = static_cast<TForm_EditInvoice&>(d);
    EXPECT_FALSE(editor.Panel_ReadOnlyInvoice->isHidden());
    EXPECT_EQ(fromQ(editor.JvArrowButton_Save->text()), "Close");
    testsupport::click(d, "JvArrowButton_Save");
    // "Close" accepts the dialog just as saving does, so the result alone does not say whether
    // anything was written. The unchanged edit date below does.
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  scan("IN-502\r");
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_EQ(text("select InvoiceEditedDate from invoices where InvoiceNumber=502"), edited);
}

}  // namespace
