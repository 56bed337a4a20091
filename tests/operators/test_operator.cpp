/*
 * Runs Operator and the dialogs around it against a new test database for each fixture test:
 * log-in by number and by card, the right checks, overrides by a second operator, date limits on
 * invoice editing and the activity lines. The fixture inserts operators with chosen rights
 * missing, and the tests then log in through currentOperator or a local Operator and read the
 * result from its getters, the output form or the test server. Dialogs that a check opens are
 * worked by handlers queued on a ModalDriver, which has to happen before the call that opens them.
 * Operators, options and the application-server module are globals, so SetUp, TearDown and a
 * scoped helper put them back between tests. The last test needs no database and works the log-out
 * prompt against a main window.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>

#include <memory>

#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/jsonhelpers.h"
#include "values/identity.h"
#include "values/datetimetext.h"
#include "values/datetime.h"
#include "platform/qtext.h"
#include "core/localoptions.h"
#include "operators/operator.h"
#include "ui/operatordenied.h"
#include "core/remoteoptions.h"
#include "ui/eposwidgets.h"
#include "shell/mainwindow.h"
#include "ui/output.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

using testsupport::MessageBoxRecorder;
using testsupport::ModalDriver;

namespace {

// The application-server module as the program's global for one test, disconnected and
// cleared however the test ends (an assertion that returns early included).
struct ScopedDataSnap {
  // A member, so it outlives the destructor body: the disconnect and the clearing of the global
  // both run while the module still exists.
  TDataModule_DataSnap module;
  ScopedDataSnap() { DataModule_DataSnap = &module; }
  // The tests declare this after their TestServer, and locals are destroyed in reverse order, so
  // the module disconnects before the server object goes.
  ~ScopedDataSnap() {
    module.disconnectFromServer();
    DataModule_DataSnap = nullptr;
  }
};

// A fresh database with operators made for these tests: every right but the ones a test names.
class OperatorTest : public ::testing::Test {
 protected:
  // The database comes first and the output form second; TearDown releases them the other way
  // round. Both global operators are reset so that no log-in of an earlier test carries over.
  void SetUp() override {
    db = std::make_unique<testsupport::TestDatabase>();
    output = std::make_unique<TForm_Output>();
    currentOperator.reset();
    overrideOperator.reset();
    // Long enough that a loaded machine never ends a card capture before the test does.
    savedScanDelay = localOptions.scanIntervalDelay;
    localOptions.scanIntervalDelay = 60000;
  }
  void TearDown() override {
    localOptions.scanIntervalDelay = savedScanDelay;
    // A test that stops at a failed ASSERT after switching LogActivity on never reaches its own
    // line that switches it off, so it is cleared here for the tests that follow.
    remoteOptions.LogActivity = false;
    // The operators are reset while the output form and the database still exist; those two are
    // released only afterwards.
    currentOperator.reset();
    overrideOperator.reset();
    output.reset();
    db.reset();
  }

  // Adds an operator; rights not listed in `without` are granted.
  int addOperator(const std::string& name, const std::string& number, const std::string& card, bool disabled,
                  int level, int editLevel, std::initializer_list<OperatorRight> without = {}) {
    // The column list, the question marks and the bound values grow in step: the nth name, the nth
    // mark and the nth value must belong together. Six fixed columns come first, then one for each
    // right, which makes 42 with the 36 rights of the table.
    std::string columns = "OperatorName, OperatorPassword, LoginBarcode, OperatorDisabled, UserLevel, EditExistingInvoices";
    db::Values values{name, number, card, disabled, level, editLevel};
    std::string marks = "?, ?, ?, ?, ?, ?";
    for (int i = 0; i < kOperatorRightCount; ++i) {
      bool granted = true;
      // Compares by position, so the enum values of OperatorRight have to run in the same order as
      // operatorRights(), from which the column name is taken.
      for (OperatorRight r : without)
        if (static_cast<int>(r) == i) granted = false;
      columns += std::string(", ") + operatorRights()[i].column;
      marks += ", ?";
      values.emplace_back(granted);
    }
    DataModule_SQLServer->RunExecQuery("insert into operators (" + columns + ") values (" + marks + ")", values);
    // Read straight after the insert, before another one can replace it. Tests compare this id
    // with getOperatorId() and with the id a card look-up returns.
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  }

  // Gives one string for each text block. An empty document still has one empty block, so an
  // untouched output form yields one empty line and not an empty list.
  std::vector<std::string> outputLines() const {
    std::vector<std::string> lines;
    for (QTextBlock b = output->RichEdit1->document()->begin(); b.isValid(); b = b.next())
      lines.push_back(fromQ(b.text()));
    return lines;
  }

  std::unique_ptr<testsupport::TestDatabase> db;
  std::unique_ptr<TForm_Output> output;
  // SetUp overwrites the 300 with the delay in force before the test. The initial value would be
  // restored only if SetUp stopped before it saved the real one.
  int savedScanDelay = 300;
};

// Works the operator-denied dialog: types the number and presses Login.
ModalDriver::Handler typeAndLogin(const std::string& number) {
  // The number is captured by value because the handler runs later, when the argument of this
  // function may be gone.
  return [number](QDialog& d) {
    // The cast is unchecked, so this handler may be queued only for TForm_OperatorDenied.
    auto& dialog = static_cast<TForm_OperatorDenied&>(d);
    dialog.EPOS_Frame_NumberEdit1->appendText(number);
    testsupport::click(dialog, "SpeedButton_Login");
  };
}

// Expects the touch-screen message and checks its caption and text.
ModalDriver::Handler expectMessage(const std::string& caption, const std::string& text) {
  // Uses EXPECT and not ASSERT: a wrong caption or text is reported, yet OK is still pressed and
  // the modal box does not stay open and block the test.
  return [caption, text](QDialog& d) {
    auto& box = static_cast<TEPOS_Form_Message&>(d);
    EXPECT_EQ(fromQ(box.windowTitle()), caption);
    EXPECT_EQ(fromQ(box.Memo_Message->toPlainText()), text);
    testsupport::click(box, "SpeedButton_OK");
  };
}

// The fixed start of the refusal text. Tests append the caption of the missing permission, for
// example kDenied + "Allow Reports", so the trailing space matters.
const std::string kDenied =
    "Access denied to current operator, please contact your network administrator or supervisor.\n\n"
    "Required Permission: ";

// An Operator that nobody logged in to has id -1, the value the log-in test also expects after a
// failed attempt. Invoice editing starts at 2, which InvoiceEditingLevels shows to mean records of
// today only.
TEST_F(OperatorTest, ResetStateHoldsNoRights) {
  Operator op;
  EXPECT_EQ(op.getOperatorId(), -1);
  EXPECT_EQ(op.getUserLevel(), 1);
  EXPECT_EQ(op.getEditExistingInvoices(), 2);
  for (int i = 0; i < kOperatorRightCount; ++i) EXPECT_FALSE(op.hasRight(static_cast<OperatorRight>(i)));
}

// The failing attempts come first on the same Operator, so the id of -1 after them proves that
// none left a partial log-in behind. Only then does the good number fill it.
TEST_F(OperatorTest, LogInByNumber) {
  const int id = addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3, {OperatorRight::AllowReports});
  addOperator("Gone", "6160", "OP-GHIJKL-9", true, 1, 2);
  // This number contains an apostrophe and serves the literal matching checks at the end of the
  // test.
  addOperator("Quote", "12'34", "", false, 1, 2);

  Operator op;
  EXPECT_FALSE(op.login(""));
  EXPECT_EQ(op.getLastError(), "No operator code entered");
  EXPECT_FALSE(op.login("9999"));
  EXPECT_EQ(op.getLastError(), "No such operator");
  EXPECT_FALSE(op.login("6160"));
  EXPECT_EQ(op.getLastError(), "Operator account disabled, please contact your system administrator");
  EXPECT_EQ(op.getOperatorId(), -1) << "a failed log-in changes nothing but the error";
  // Accepts an empty list or one empty line, since a document without text still has one empty
  // block.
  EXPECT_TRUE(outputLines().size() <= 1 && (outputLines().empty() || outputLines()[0].empty()))
      << "no activity line for a failed log-in";

  ASSERT_TRUE(op.login("5150"));
  EXPECT_EQ(op.getOperatorId(), id);
  EXPECT_EQ(op.getOperatorName(), "Pat");
  EXPECT_EQ(op.getUserLevel(), 4);
  EXPECT_EQ(op.getEditExistingInvoices(), 3);
  EXPECT_EQ(op.getOperatorCode(), "5150");
  EXPECT_FALSE(op.hasRight(OperatorRight::AllowReports));
  EXPECT_TRUE(op.hasRight(OperatorRight::AllowScriptConsole));
  EXPECT_TRUE(op.hasRight(OperatorRight::AllowInvoices));
  EXPECT_EQ(outputLines().back(), "Operator logged in");

  // An apostrophe is matched literally: it is a bound value, not statement text.
  Operator quoted;
  // The stored number is 12'34, so 12 is only its beginning. If the apostrophe ended the
  // comparison early, this shorter number would match.
  EXPECT_FALSE(quoted.login("12"));
  EXPECT_FALSE(quoted.login("12' or '1'='1"));
  EXPECT_TRUE(quoted.login("12'34"));
  EXPECT_EQ(quoted.getOperatorName(), "Quote");
}

TEST_F(OperatorTest, OperatorNumbersStayOutOfTheTrace) {
  addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3);
  // The flag is a global that TearDown does not restore. Up to the line that clears it the test
  // uses only EXPECT, so a failed check cannot return early and leave it on.
  supportModeEnabled = true;
  Operator op;
  EXPECT_TRUE(op.login("5150"));
  int cardId = 0;
  std::string number;
  // The look-up handles both secrets, the card code and the number it returns, so both are
  // searched for in the output below.
  EXPECT_TRUE(op.findOperatorByBarcode("OP-ABCDEF-9", cardId, number));
  supportModeEnabled = false;
  for (const std::string& line : outputLines()) {
    EXPECT_EQ(line.find("5150"), std::string::npos) << line;
    EXPECT_EQ(line.find("OP-ABCDEF-9"), std::string::npos) << line;
  }
}

// Each way a look-up can end has its own error text: empty code, unknown code, disabled operator,
// operator without a number, and success, which leaves the error empty.
TEST_F(OperatorTest, CardLookUp) {
  const int id = addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3);
  addOperator("Gone", "6160", "OP-GHIJKL-9", true, 1, 2);
  // Has a card but an empty number. The look-up has to return a number to log in with, so it
  // refuses this operator instead of reporting an empty one as found.
  addOperator("NoNumber", "", "OP-MNOPQR-9", false, 1, 2);
  struct Case {
    std::string code;
    bool found;
    std::string error;
  } cases[] = {
      {"", false, "No such operator barcode supplied."},
      {"OP-ZZZZZZ-1", false, "No such operator or barcode expired."},
      {"OP-GHIJKL-9", false, "Operator account disabled."},
      {"OP-MNOPQR-9", false, "Operator account has no password set."},
      {"OP-ABCDEF-9", true, ""},
  };
  for (const Case& c : cases) {
    Operator op;
    // Both outputs start with values no case expects, 99 and "x". A failed look-up must therefore
    // write -1 and an empty string itself; leaving them untouched would fail the test.
    int operatorId = 99;
    std::string number = "x";
    EXPECT_EQ(op.findOperatorByBarcode(c.code, operatorId, number), c.found) << c.code;
    EXPECT_EQ(op.getLastError(), c.error) << c.code;
    EXPECT_EQ(operatorId, c.found ? id : -1) << c.code;
    EXPECT_EQ(number, c.found ? "5150" : "") << c.code;
  }

  // An apostrophe in a card code is matched literally.
  const int quoted = addOperator("Quote", "8180", "OP-O'KEEF-3", false, 1, 2);
  Operator op;
  int operatorId = 0;
  std::string number;
  EXPECT_FALSE(op.findOperatorByBarcode("x' or '1'='1", operatorId, number));
  EXPECT_EQ(op.getLastError(), "No such operator or barcode expired.");
  ASSERT_TRUE(op.findOperatorByBarcode("OP-O'KEEF-3", operatorId, number));
  EXPECT_EQ(operatorId, quoted);
  EXPECT_EQ(number, "8180");
}

// The code is OP-, six capital letters, a hyphen and the operator id: 3 + 6 + 3 = 12 characters
// for id 42. Both calls use the same id, so the two codes can differ only in their letters.
TEST_F(OperatorTest, CardCodesHaveTheirForm) {
  const std::string a = Operator::makeLoginBarcode(42);
  const std::string b = Operator::makeLoginBarcode(42);
  const QRegularExpression form("^OP-[A-Z]{6}-42$");
  EXPECT_TRUE(form.match(toQ(a)).hasMatch()) << a;
  EXPECT_TRUE(form.match(toQ(b)).hasMatch()) << b;
  EXPECT_EQ(a.size(), 12u);
  EXPECT_NE(a, b);
}

// Passing false asks for the answer alone, without the dialog that offers an override. User level
// is a minimum: an operator of level 3 passes a check for 3 and fails one for 4.
TEST_F(OperatorTest, SilentChecksOnlyAnswer) {
  addOperator("Pat", "5150", "", false, 3, 2, {OperatorRight::AllowReports, OperatorRight::AllowEditItemNames});
  ASSERT_TRUE(currentOperator.login("5150"));
  ModalDriver driver;  // any dialog would fail the test
  EXPECT_FALSE(currentOperator.checkAllowReports(false));
  EXPECT_TRUE(currentOperator.checkAllowInvoices(false));
  EXPECT_TRUE(currentOperator.checkUserLevel(3, false));
  EXPECT_FALSE(currentOperator.checkUserLevel(4, false));
  // The bulk-edit right needs the item-names right too.
  EXPECT_TRUE(currentOperator.hasRight(OperatorRight::AllowBulkEditItemProperties));
  EXPECT_FALSE(currentOperator.checkAllowBulkEditItemProperties(false));
  EXPECT_TRUE(driver.shown().empty());
}

// Takes one right away at a time and calls its check both ways, which ties each check method to
// its own column and caption.
TEST_F(OperatorTest, EveryRightCheckedSilentlyAndInteractively) {
  using Check = bool (Operator::*)(bool);
  // The macro expands the list of rights into one member pointer each, in list order, so checks[i]
  // is the check of the right with index i.
  const Check checks[] = {
#define QUENLOW_RIGHT_CHECK_PTR(column, caption) &Operator::check##column,
      QUENLOW_OPERATOR_RIGHTS(QUENLOW_RIGHT_CHECK_PTR)
#undef QUENLOW_RIGHT_CHECK_PTR
  };
  ASSERT_EQ(std::size(checks), static_cast<size_t>(kOperatorRightCount));
  for (int i = 0; i < kOperatorRightCount; ++i) {
    const auto right = static_cast<OperatorRight>(i);
    // Gives each operator a number of its own, 9100 for the first right up to 9135 for the last.
    const std::string number = "9" + std::to_string(100 + i);
    addOperator("Lacks one", number, "", false, 1, 2, {right});
    Operator op;
    ASSERT_TRUE(op.login(number));
    EXPECT_FALSE((op.*checks[i])(false)) << operatorRights()[i].column;
    // Tries the next right, wrapping from 35 to 0, to show that only the named one is missing.
    // Bulk edit, at index 34, also depends on item names at index 30; it is the neighbour only of
    // 33, where both are held, so the expectation holds all the way round.
    EXPECT_TRUE((op.*checks[(i + 1) % kOperatorRightCount])(false)) << "the other rights are held";
    ModalDriver driver;
    // The dialogs are queued in the order they appear: the offer to log in somebody else, then,
    // once that is cancelled, the refusal that names the missing right.
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    driver.expect("TEPOS_Form_Message",
                  expectMessage("Access Denied", kDenied + operatorRights()[i].caption));
    EXPECT_FALSE((op.*checks[i])(true)) << operatorRights()[i].column;
  }
  // Fixed positions as well as names: a right inserted before one of these would shift it and fail
  // here.
  EXPECT_STREQ(operatorRights()[7].caption, "Allow Change Item's Gift Aid Status");
  EXPECT_STREQ(operatorRights()[22].column, "AllowDeleteInvoices");
  EXPECT_STREQ(operatorRights()[35].caption, "Script Console Access");
}

// Works on the static table alone and therefore does without the fixture and its database. The
// expected pairs are written out by hand and not built from the macro, so a reordered, renamed or
// reworded right shows up as a difference.
TEST(OperatorRights, ColumnsAndCaptionsAreTheDocumentedTable) {
  // The rights in their order, with the captions a missing right shows.
  const std::pair<const char*, const char*> table[] = {
      {"AllowInvoices", "Allow Invoices"},
      {"AllowReports", "Allow Reports"},
      {"AllowGiftAid", "Allow Gift Aid"},
      {"AllowFileAttachments", "Allow File Attachments"},
      {"AllowMoveUpStatusSequence", "Allow Move Up Status Sequence"},
      {"AllowDiscardItems", "Allow Discard Items"},
      {"AllowSellItems", "Allow Sell Items"},
      {"AllowChangeItemsGiftAidStatus", "Allow Change Item's Gift Aid Status"},
      {"AllowDeleteItems", "Allow Delete Items"},
      {"AllowEditAddresses", "Allow Edit Addresses"},
      {"AllowDeleteAddresses", "Allow Delete Addresses"},
      {"AllowEditContactCredit", "Allow Edit Contact Credit"},
      {"AllowDeleteContacts", "Allow Delete Contacts"},
      {"AllowAnonymiseContacts", "Allow Anonymise Contacts"},
      {"AllowAccessRestrictedContactData", "Allow Access Restricted Contact Data"},
      {"AllowAccessRestrictedContactNotes", "Allow Access Restricted Contact Notes"},
      {"AllowEditItemHistory", "Allow Edit Item History"},
      {"AllowAddEditDayNotes", "Allow Adding, Editing and Deletion of Day Notes"},
      {"AllowSetDayOptions", "Allow Set Day Options"},
      {"AllowEditAvailableVans", "Allow Edit Available Vans"},
      {"AllowUseUnavailableVans", "Allow Use Unavailable Vans"},
      {"AllowMassDeleteDropSheets", "Allow Mass Delete Drop Sheets"},
      {"AllowDeleteInvoices", "Allow Delete Invoices and Transactions"},
      {"AllowOpenCashDrawerOnSale", "Allow Open Cash Drawer On Sale"},
      {"AllowOpenCashDrawerOnDemand", "Allow Open Cash Drawer On Demand"},
      {"AllowEditItemTypes", "Allow Edit Item Types"},
      {"AllowEditItemStatuses", "Allow Edit Item Statuses"},
      {"AllowViewOperatorLogs", "Allow View Operator Logs"},
      {"AllowChangeInvoiceItemStatus", "Allow Change Invoice Item Status"},
      {"AllowChangeInvoiceVatCode", "Allow Change Invoice VAT Code"},
      {"AllowEditItemNames", "Allow Edit Item Names"},
      {"AllowEditInvoiceLineDescriptions", "Allow Edit Invoice Line Descriptions"},
      {"AllowExportData", "Allow Export Data"},
      {"AllowAppendItemNames", "Append Item Names"},
      {"AllowBulkEditItemProperties", "Bulk Edit Item Properties and Edit Item Names"},
      {"AllowScriptConsole", "Script Console Access"},
  };
  // Has to be an ASSERT, because the loop below indexes table up to kOperatorRightCount.
  ASSERT_EQ(std::size(table), static_cast<size_t>(kOperatorRightCount));
  for (int i = 0; i < kOperatorRightCount; ++i) {
    EXPECT_STREQ(operatorRights()[static_cast<size_t>(i)].column, table[i].first) << "right " << i + 1;
    EXPECT_STREQ(operatorRights()[static_cast<size_t>(i)].caption, table[i].second) << "right " << i + 1;
  }
}

// Each operator stands for one outcome. Clerk lacks reports and item names, Boss holds everything,
// Peer lacks reports just as Clerk does, and HalfBulk holds bulk edit without the item names it
// depends on.
TEST_F(OperatorTest, OverrideGrantedRefusedAndCancelled) {
  addOperator("Clerk", "1000", "", false, 1, 2, {OperatorRight::AllowReports, OperatorRight::AllowEditItemNames});
  addOperator("Boss", "2000", "", false, 5, 0);
  addOperator("Peer", "3000", "", false, 1, 2, {OperatorRight::AllowReports});
  addOperator("HalfBulk", "4000", "", false, 1, 2, {OperatorRight::AllowEditItemNames});
  ASSERT_TRUE(currentOperator.login("1000"));

  {  // granted by an operator who holds the right
    // Each block has a driver of its own, so the dialogs expected in one scenario cannot be used
    // up by another.
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      auto& dialog = static_cast<TForm_OperatorDenied&>(d);
      EXPECT_EQ(fromQ(dialog.Label_RequiredPermission->text()), "Required Permission: Allow Reports");
      // typeAndLogin only builds a handler; the second pair of brackets runs it at once on the
      // dialog that is already open.
      typeAndLogin("2000")(d);
    });
    EXPECT_TRUE(currentOperator.checkAllowReports(true));
    // An accepted override leaves the second operator in this global, while the current operator
    // stays logged in.
    EXPECT_EQ(overrideOperator.getOperatorName(), "Boss");
    EXPECT_EQ(currentOperator.getOperatorName(), "Clerk") << "the override leaves the current operator";
  }
  {  // refused: the override operator lacks the right as well
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", typeAndLogin("3000"));
    driver.expect("TEPOS_Form_Message", expectMessage("Access Denied", kDenied + "Allow Reports"));
    EXPECT_FALSE(currentOperator.checkAllowReports(true));
  }
  {  // cancelled
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) { testsupport::click(d, "SpeedButton_Cancel"); });
    // A level check has no column, so its caption is made from the level asked for: 3 gives "Set
    // User Level >=3".
    driver.expect("TEPOS_Form_Message", expectMessage("Access Denied", kDenied + "Set User Level >=3"));
    EXPECT_FALSE(currentOperator.checkUserLevel(3, true));
  }
  {  // a wrong number is refused inside the dialog, which stays open until cancelled
    ModalDriver inner;
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      // Pressing Login with a wrong number opens the "Login Failed" box from inside this handler.
      // The queue below therefore runs in the order denied dialog, "Login Failed", "Access
      // Denied".
      typeAndLogin("0000")(d);
      EXPECT_TRUE(d.isVisible());
      testsupport::click(d, "SpeedButton_Cancel");
    });
    driver.expect("TEPOS_Form_Message", expectMessage("Login Failed", "No such operator"));
    driver.expect("TEPOS_Form_Message", expectMessage("Access Denied", kDenied + "Allow Reports"));
    EXPECT_FALSE(currentOperator.checkAllowReports(true));
  }
  {  // the bulk-edit override needs both rights of the override operator too
    ModalDriver driver;
    // HalfBulk holds AllowBulkEditItemProperties itself, so only the second condition, item names,
    // can cause this refusal.
    driver.expect("TForm_OperatorDenied", typeAndLogin("4000"));
    driver.expect("TEPOS_Form_Message",
                  expectMessage("Access Denied", kDenied + "Bulk Edit Item Properties and Edit Item Names"));
    EXPECT_FALSE(currentOperator.checkAllowBulkEditItemProperties(true));
  }
}

// The cases spell out the editing levels: 0 allows everything, 1 nothing, 2 records dated today, 3
// today or later, and 4, like 1, refuses a record of today.
TEST_F(OperatorTest, InvoiceEditingLevels) {
  const DateTime now = DateTime::now();
  // Both lambdas capture the counter by reference, so transactions get 900 to 902 and invoices 903
  // to 905.
  int nextNumber = 900;  // each row its own number
  auto addTransaction = [&](const DateTime& when) {
    DataModule_SQLServer->RunExecQuery("insert into transactions (TransNumber, TransDate, fkLocationId) values (" +
                                       std::to_string(nextNumber++) + ", '" + dateTimeToSqlText(when) + "', 1)");
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  };
  auto addInvoice = [&](const DateTime& when) {
    DataModule_SQLServer->RunExecQuery("insert into invoices (InvoiceNumber, InvoiceDate, fkLocationId, fkInvoiceStatusId) values (" +
                                       std::to_string(nextNumber++) + ", '" + dateTimeToSqlText(when) + "', 1, 1)");
    return static_cast<int>(DataModule_SQLServer->lastInsertId());
  };
  const int yesterday = addTransaction(now.addDays(-1));
  const int today = addTransaction(now.date());
  const int tomorrow = addTransaction(now.addDays(1));
  // Ids of the two tables can coincide, so each case carries a flag that is passed on to say
  // whether the record is an invoice or a transaction.
  const int invoiceYesterday = addInvoice(now.addDays(-1));
  const int invoiceToday = addInvoice(now.date());
  const int invoiceTomorrow = addInvoice(now.addDays(1));
  // Record 999999 was never inserted. Level 0 still allows it, because no date needs to be known,
  // while levels 2 and 3 refuse a record without one.
  struct Case {
    int level;
    int record;
    bool invoice;
    bool allowed;
  } cases[] = {
      {0, 999999, false, true},          {1, today, false, false},          {2, yesterday, false, false},
      {2, today, false, true},           {2, tomorrow, false, false},       {3, yesterday, false, false},
      {3, today, false, true},           {3, tomorrow, false, true},        {3, 999999, false, false},
      {4, today, false, false},          {2, invoiceYesterday, true, false}, {2, invoiceToday, true, true},
      {3, invoiceTomorrow, true, true},  {3, invoiceYesterday, true, false}, {2, 999999, true, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Numbers run from 770 to 7714 over the 15 cases, so each log-in finds the operator with the
    // level of its own case.
    const std::string number = "77" + std::to_string(n++);
    addOperator("Level", number, "", false, 1, c.level);
    Operator op;
    ASSERT_TRUE(op.login(number));
    EXPECT_EQ(op.checkEditExistingInvoice(false, c.record, c.invoice), c.allowed)
        << "level " << c.level << " record " << c.record << (c.invoice ? " invoice" : " transaction");
  }

  // Refused interactively: the override operator's level is tried on the same record.
  addOperator("Never", "6001", "", false, 1, 1);
  addOperator("Today only", "6002", "", false, 1, 2);
  addOperator("Always", "6003", "", false, 1, 0);
  ASSERT_TRUE(currentOperator.login("6001"));
  {
    // Operator 6002 may edit only records of today. Yesterday's invoice is therefore still refused
    // after a valid log-in, and the refusal box follows.
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", [](QDialog& d) {
      EXPECT_EQ(fromQ(static_cast<TForm_OperatorDenied&>(d).Label_RequiredPermission->text()),
                "Required Permission: Edit Invoices/Transactions Setting");
      typeAndLogin("6002")(d);
    });
    driver.expect("TEPOS_Form_Message",
                  expectMessage("Access Denied", kDenied + "Edit Invoices/Transactions Setting"));
    EXPECT_FALSE(currentOperator.checkEditExistingInvoice(true, invoiceYesterday, true));
  }
  {
    // No message is queued: the same operator 6002 is enough for an invoice of today, so the check
    // ends with the dialog.
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", typeAndLogin("6002"));
    EXPECT_TRUE(currentOperator.checkEditExistingInvoice(true, invoiceToday, true));
  }
  {
    ModalDriver driver;
    driver.expect("TForm_OperatorDenied", typeAndLogin("6003"));
    EXPECT_TRUE(currentOperator.checkEditExistingInvoice(true, invoiceYesterday, true));
  }
}

// A lost connection must not disturb the work at the till: logActivity keeps its local line, does
// not throw and adds a notice that the line was not sent.
TEST_F(OperatorTest, ActivityLineWithTheServerStopped) {
  addOperator("Pat", "5150", "", false, 1, 2);
  testsupport::TestServer server;
  server.start();
  ScopedDataSnap snap;
  ASSERT_TRUE(snap.module.connectToServer(server.host(), server.port()));
  remoteOptions.LogActivity = true;
  ASSERT_TRUE(currentOperator.login("5150"));
  // Stopped only after the connection was made and a log-in took place with LogActivity on, so the
  // next line meets a connection that has just gone away.
  server.stop();
  EXPECT_NO_THROW(currentOperator.logActivity("Edited item 12"));
  remoteOptions.LogActivity = false;
  const auto lines = outputLines();
  // Guards the failure text below, which reads the last line but one.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Edited item 12"), lines.end());
  // rfind with position 0 tests whether the line starts with this text; whatever follows it is
  // left open.
  EXPECT_EQ(lines.back().rfind("Could not send the activity line", 0), 0u) << lines.back() << " / " << lines[lines.size() - 2];
}

TEST_F(OperatorTest, ActivityLinesReachTheServerOnlyWhileLogActivityIsOn) {
  addOperator("Pat", "5150", "", false, 1, 2);
  testsupport::TestServer server;
  server.start();
  ScopedDataSnap snap;
  ASSERT_TRUE(snap.module.connectToServer(server.host(), server.port()));
  // Reads the server's own log directly and not through the client, so it shows what really
  // arrived. Start and end are the same date, which limits the query to today.
  auto todaysEntries = [&server] {
    qvxserver::ActivityLog::Query q;
    q.startDate = q.endDate = QDate::currentDate();
    std::vector<serverDataTypes::operatorLogReturnEntry_t> entries;
    std::string error;
    // The lambda returns a value, which rules out ASSERT inside it; a failed read is reported and
    // the entries come back as they are.
    EXPECT_TRUE(readOperatorLogEntries(server.server().activityLog().queryJson(q), entries, error)) << error;
    return entries;
  };

  // Off before the log-in, so the log-in line does not reach the server either and the later count
  // of two covers just the edit and the log-out.
  remoteOptions.LogActivity = false;
  ASSERT_TRUE(currentOperator.login("5150"));
  currentOperator.logActivity("Edited item 12");
  EXPECT_TRUE(todaysEntries().empty()) << "LogActivity off: shown locally only";

  remoteOptions.LogActivity = true;
  currentOperator.logActivity("Edited item 13");
  currentOperator.logout();
  remoteOptions.LogActivity = false;
  const auto entries = todaysEntries();
  // Has to be an ASSERT, because the lines below index the first two entries.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].eventDescription, "Edited item 13");
  EXPECT_EQ(entries[0].operatorName, "Pat");
  EXPECT_EQ(entries[0].computerName, Operator::getComputerName());
  EXPECT_EQ(entries[1].eventDescription, "Operator logged out");
  EXPECT_EQ(entries[1].operatorName, "Pat") << "the line is sent before the reset";
  // The local output must show all three texts, including item 12, which was logged while sending
  // was off.
  const auto lines = outputLines();
  for (const char* text : {"Edited item 12", "Edited item 13", "Operator logged out"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << text;
}

// The O of the card code starts a capture that keeps the keys away from the keypad. When the
// capture ends, the code is looked up and the dialog hands back the operator's number, 5150, and
// not the code on the card.
TEST_F(OperatorTest, DeniedDialogTakesAScannedCard) {
  addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3);
  TForm_OperatorDenied dialog;
  dialog.setup("Allow Reports");
  dialog.show();
  QLineEdit* edit = dialog.EPOS_Frame_NumberEdit1->Edit_Value;
  edit->setFocus();
  // A scanner types the whole code and Enter in one burst.
  QTest::keyClicks(edit, "OP-ABCDEF-9");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(edit->text(), "") << "nothing of the burst reaches the keypad";
  EXPECT_TRUE(dialog.Timer_LoginBarcodeEnd->isActive());
  EXPECT_EQ(dialog.Timer_LoginBarcodeEnd->interval(), localOptions.scanIntervalDelay);
  EXPECT_FALSE(dialog.wasLoginAccepted()) << "Enter inside the burst is swallowed";
  // Called by hand in place of the timer, whose interval SetUp raised to 60000 ms.
  dialog.Timer_LoginBarcodeEndTimer();
  EXPECT_TRUE(dialog.wasLoginAccepted());
  EXPECT_EQ(dialog.getEnteredCode(), "5150");
}

// With a delay of 0 there is no waiting for the timer: Enter ends the capture and accepts the card
// itself. Compare the test above, where Enter is swallowed.
TEST_F(OperatorTest, DeniedDialogWithNoScannerDelayEndsTheCardAtEnter) {
  addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3);
  const int delay = localOptions.scanIntervalDelay;
  localOptions.scanIntervalDelay = 0;
  TForm_OperatorDenied dialog;
  dialog.setup("Allow Reports");
  dialog.show();
  QLineEdit* edit = dialog.EPOS_Frame_NumberEdit1->Edit_Value;
  QTest::keyClicks(edit, "OP-ABCDEF-9");
  // The complete code alone is not enough; without a delay only Enter marks its end.
  EXPECT_FALSE(dialog.wasLoginAccepted());
  QTest::keyClick(edit, Qt::Key_Return);
  localOptions.scanIntervalDelay = delay;
  EXPECT_TRUE(dialog.wasLoginAccepted());
  EXPECT_EQ(dialog.getEnteredCode(), "5150");
}

// The burst spells a valid card with an Escape in the middle. Were the key dropped, the rest would
// read OP-ABCDEF-9 and log Pat in; the expected refusal shows that it was kept as part of the
// code.
TEST_F(OperatorTest, DeniedDialogEscapeInsideABurstIsPartOfTheCode) {
  addOperator("Pat", "5150", "OP-ABCDEF-9", false, 4, 3);
  TForm_OperatorDenied dialog;
  dialog.setup("Allow Reports");
  dialog.show();
  QLineEdit* edit = dialog.EPOS_Frame_NumberEdit1->Edit_Value;
  QTest::keyClicks(edit, "OP-ABC");
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClicks(edit, "DEF-9");
  EXPECT_TRUE(dialog.isVisible()) << "Escape inside the burst does not cancel";
  // Set up before the capture ends, so that it catches the box which reports the refusal.
  MessageBoxRecorder boxes;
  dialog.Timer_LoginBarcodeEndTimer();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Barcode Login Rejected");
  EXPECT_EQ(boxes.last().text, "No such operator or barcode expired.");
  EXPECT_FALSE(dialog.wasLoginAccepted());
  EXPECT_TRUE(dialog.isVisible());
  // Cancel after the refusal: nothing accepted, no code.
  testsupport::click(dialog, "SpeedButton_Cancel");
  EXPECT_FALSE(dialog.wasLoginAccepted());
  EXPECT_EQ(dialog.getEnteredCode(), "");
}

TEST_F(OperatorTest, DeniedDialogKeysBeforeTheLetterReachTheKeypad) {
  TForm_OperatorDenied dialog;
  dialog.setup("Allow Reports");
  dialog.show();
  QLineEdit* edit = dialog.EPOS_Frame_NumberEdit1->Edit_Value;
  QTest::keyClicks(edit, "12x");
  EXPECT_EQ(dialog.EPOS_Frame_NumberEdit1->getText(), "12") << "digits pass, letters are dropped";
  EXPECT_FALSE(dialog.Timer_LoginBarcodeEnd->isActive());
  QTest::keyClicks(edit, "op-3");
  // The 3 went into the capture as well; on the keypad it would have made 123.
  EXPECT_EQ(dialog.EPOS_Frame_NumberEdit1->getText(), "12") << "a lower-case o starts a capture too";
  EXPECT_TRUE(dialog.Timer_LoginBarcodeEnd->isActive());
  MessageBoxRecorder boxes;
  dialog.Timer_LoginBarcodeEndTimer();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Barcode Login Rejected");
  // The refused capture is thrown away without touching the digits typed before it.
  EXPECT_EQ(dialog.EPOS_Frame_NumberEdit1->getText(), "12");
  EXPECT_TRUE(dialog.isVisible());
}

// Seventeen digits are typed and the last 7 is dropped. The mask affects only the display:
// getText() still returns the digits, while the field shows sixteen asterisks.
TEST_F(OperatorTest, DeniedDialogKeypadTakesSixteenCharactersMasked) {
  TForm_OperatorDenied dialog;
  dialog.setup("x");
  const QString denied =
      "Access denied to current operator, please contact your network administrator or supervisor.";
  EXPECT_EQ(dialog.windowTitle(), denied);
  EXPECT_EQ(dialog.Panel_TopLabel->text(), denied);
  EXPECT_FALSE(dialog.Timer_LoginBarcodeEnd->isActive());
  dialog.show();
  QLineEdit* edit = dialog.EPOS_Frame_NumberEdit1->Edit_Value;
  QTest::keyClicks(edit, "12345678901234567");
  EXPECT_EQ(dialog.EPOS_Frame_NumberEdit1->getText(), "1234567890123456");
  EXPECT_EQ(edit->displayText(), QString(16, QLatin1Char('*')));
  EXPECT_EQ(fromQ(dialog.Label_RequiredPermission->text()), "Required Permission: x");
}

}  // namespace

namespace {

// The prompt is given no window, so the main window has to be reachable as Form_Main, which the
// ASSERT checks first. Continue Session is tried before log-out, while nothing has started the
// timer yet; in the other order the inactive check would prove nothing.
TEST(LogoutPrompt, LogoutStartsTheMainWindowsTimerAndContinueLeavesIt) {
  TForm_Main main;
  ASSERT_EQ(Form_Main, &main);
  {
    TForm_Logout prompt;
    prompt.setMessage("Sale completed successfully");
    EXPECT_EQ(prompt.Panel_Message->text(), "Sale completed successfully");
    prompt.show();
    testsupport::click(prompt, "SpeedButton_Login_QVX");
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_FALSE(main.Timer_LogoutTimer->isActive()) << "Continue Session changes nothing";
  }
  {
    TForm_Logout prompt;
    prompt.show();
    testsupport::click(prompt, "SpeedButton1");
    EXPECT_FALSE(prompt.isVisible());
    EXPECT_TRUE(main.Timer_LogoutTimer->isActive());
  }
  // Switches off the timer that the second prompt started, before main is destroyed.
  main.setLogoutTimerEnabled(false);
}

}  // namespace
