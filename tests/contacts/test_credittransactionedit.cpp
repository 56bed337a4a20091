// The credit transaction editor on the demo database, on a contact planted for each test (9000,
// id 900): new rows and edited rows as stored, the page chosen by the amounts, the activity line,
// refused amounts and a refused post, and the editor as the contact editor's credit tab opens it.
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <string>

#include "contacts/contactedit.h"
#include "contacts/credittransactionedit.h"
#include "support/modaldriver.h"
#include "till/tillfixture.h"
#include "ui/recordlist.h"
#include "ui/topbar.h"
#include "values/currencytext.h"

namespace {

using testsupport::click;
using testsupport::typeText;
using tillTest::number;

// Fixture for the editor tests. SetUp plants contact 900 with one address, and the tests add
// credit rows through credit(), work the dialog that open() returns, and read the table back
// through row() and rows(). The message boxes, the refusing database, the modal driver and the
// output lines are inherited from TillTest.
class CreditEditTest : public tillTest::TillTest {
 protected:
  void SetUp() override {
    TillTest::SetUp();
    exec("insert into contacts (ContactId, ContactNumber) values (900, 9000)");
    exec(
        "insert into addresses (AddressId, fkContactId, SortOrder, FirstName, surname, calc_FullName) values "
        "(900, 900, 1, 'Pat', 'Donor', 'Pat Donor')");
  }
  // The opener and the logging flag are not part of the fixture object, so both are put back here;
  // otherwise the opener registered by the last test would stay set for whatever runs next.
  void TearDown() override {
    TForm_ContactEdit::setCreditTransactionEditorOpener({});
    remoteOptions.LogActivity = false;
    TillTest::TearDown();
  }
  void exec(const std::string& sql) { mainDatabase().RunExecQuery(sql); }
  // The amounts are pasted into the statement as text, so they must be plain SQL numbers such as
  // 12.50, without a thousands comma. The date and description are fixed, and tests compare
  // against them.
  void credit(int id, const std::string& in, const std::string& out) {
    exec(
        "insert into CreditTransactions (CreditTransactionId, fkContactId, TransactionDate, TransactionDescription, "
        "InAmount, OutAmount) values (" +
        std::to_string(id) + ", 900, '2024-03-01', 'Sofa', " + in + ", " + out + ")");
  }
  struct Row {
    // Stays -1 when no row was found, which no planted contact has.
    int contact = -1;
    std::string description;
    std::string in, out;
    QDate date;
  };
  // The condition goes into the SQL as it stands. Without a match the default Row comes back, with
  // empty amounts, so a comparison with £0.00 fails instead of passing by accident. Amounts are
  // returned as display text, 1234.5 as £1,234.50.
  Row row(const std::string& where) {
    DataSet ds;
    Row r;
    if (!mainDatabase().selectRow(ds, "select * from CreditTransactions where " + where)) return r;
    r.contact = ds.fieldByName("fkContactId").asInteger();
    r.description = ds.fieldByName("TransactionDescription").asString();
    r.in = formatCurrency(ds.fieldByName("InAmount").asCurrency(), true);
    r.out = formatCurrency(ds.fieldByName("OutAmount").asCurrency(), true);
    r.date = ds.fieldByName("TransactionDate").asDateTime().toQDate();
    return r;
  }
  // Counts contact 900 alone, so credit rows the demo database has for other contacts do not
  // matter.
  int rows() { return number("select count(*) from CreditTransactions where fkContactId=900"); }
  // An id of -1 asks for a new transaction; the contact is 900 either way. The load is checked
  // with EXPECT because ASSERT cannot be used in a function that returns a value. The dialog is
  // shown without a modal loop, so the test goes on working it, and the caller owns it.
  std::unique_ptr<TForm_CreditTransactionEdit> open(int id) {
    auto e = std::make_unique<TForm_CreditTransactionEdit>();
    EXPECT_TRUE(e->loadTransaction(id, 900));
    e->show();
    return e;
  }
};

TEST_F(CreditEditTest, ANewRowSavedUnchangedStoresZerosTodayAndTheContact) {
  remoteOptions.LogActivity = true;
  auto e = open(-1);
  EXPECT_EQ(fromQ(e->windowTitle()), "New Transaction");
  EXPECT_EQ(e->Frame_TopBar1->getCaption(), "New Transaction");
  EXPECT_EQ(e->JvPageControl_Amount->currentWidget(), e->TabSheet_OutAmount);
  EXPECT_EQ(rows(), 0) << "a new row exists only after Save";
  click(*e, "Button_Save");
  EXPECT_TRUE(e->wasSaved());
  EXPECT_FALSE(e->isVisible());
  ASSERT_EQ(rows(), 1);
  const Row r = row("fkContactId=900");
  EXPECT_EQ(r.contact, 900);
  EXPECT_EQ(r.description, "");
  EXPECT_EQ(r.in, "£0.00");
  EXPECT_EQ(r.out, "£0.00");
  EXPECT_EQ(r.date, QDate::currentDate());
  // The two spaces after 9000 surround the empty description. Counting to exactly 1 also catches a
  // line written twice.
  EXPECT_EQ(std::count(output.boldLines.begin(), output.boldLines.end(),
                       "Added transaction for contact 9000  (in £0.00 out £0.00)"),
            1);
}

TEST_F(CreditEditTest, AnEditedRowStoresItsChangesAndNoActivityLineWhileLoggingIsOff) {
  remoteOptions.LogActivity = false;
  credit(910, "0", "12.50");
  auto e = open(910);
  EXPECT_EQ(fromQ(e->windowTitle()), "Edit Transaction");
  EXPECT_EQ(e->DateTimePicker_Date->date(), QDate(2024, 3, 1));
  EXPECT_EQ(fromQ(e->DBEdit_CreditTransactionDescription->text()), "Sofa");
  // Only the date is changed, so the description and amount read back below must be the stored
  // ones.
  e->DateTimePicker_Date->setDate(QDate(2024, 4, 2));
  click(*e, "Button_Save");
  EXPECT_TRUE(e->wasSaved());
  Row r = row("CreditTransactionId=910");
  EXPECT_EQ(r.date, QDate(2024, 4, 2));
  EXPECT_EQ(r.description, "Sofa");
  EXPECT_EQ(r.out, "£12.50");
  EXPECT_TRUE(output.boldLines.empty());

  remoteOptions.LogActivity = true;
  e = open(910);
  typeText(*e, "DBEdit_CreditTransactionDescription", "Sofa returned");
  // Typed with a thousands comma and one decimal, to be stored as 1234.5 and read back as
  // £1,234.50.
  typeText(*e, "DBEdit_InAmount", "1,234.5");
  click(*e, "Button_Save");
  r = row("CreditTransactionId=910");
  EXPECT_EQ(r.description, "Sofa returned");
  EXPECT_EQ(r.in, "£1,234.50");
  EXPECT_EQ(r.out, "£12.50");
  // The save changed row 910 in place and added no second one.
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(std::count(output.boldLines.begin(), output.boldLines.end(),
                       "Edited transaction for contact 9000 Sofa returned (in £1,234.50 out £12.50)"),
            1);
}

// The boxes show two decimals of amounts stored with four, and the picker the day of a stored
// time: an untouched Save writes neither, and a changed box writes only its own amount.
TEST_F(CreditEditTest, AnUntouchedSaveKeepsTheStoredAmountsAndTime) {
  exec(
      "insert into CreditTransactions (CreditTransactionId, fkContactId, TransactionDate, TransactionDescription, "
      "InAmount, OutAmount) values (920, 900, '2024-03-01 14:30:00', 'Sofa', 1.2345, 0.5678)");
  // Compares inside the database, where all four decimals count, and gives 1 for a match and 0
  // otherwise. The display text from row() would be too coarse for this.
  const auto stored = [this](const std::string& where) {
    return number("select count(*) from CreditTransactions where CreditTransactionId=920 and " + where);
  };
  auto e = open(920);
  // The box shows 1.23 for 1.2345, so writing its text back would lose 0.0045.
  EXPECT_EQ(fromQ(e->DBEdit_InAmount->text()), "1.23");
  click(*e, "Button_Save");
  EXPECT_TRUE(e->wasSaved());
  EXPECT_EQ(stored("InAmount=1.2345 and OutAmount=0.5678"), 1);
  EXPECT_EQ(row("CreditTransactionId=920").date, QDate(2024, 3, 1));
  // Row keeps only the day, so the time of day needs a query of its own.
  DataSet ds;
  ASSERT_TRUE(mainDatabase().selectRow(ds, "select TransactionDate from CreditTransactions where CreditTransactionId=920"));
  EXPECT_EQ(ds.field(0).asDateTime().toQDateTime().time(), QTime(14, 30)) << "the stored time is kept";

  e = open(920);
  typeText(*e, "DBEdit_OutAmount", "2.00");
  click(*e, "Button_Save");
  EXPECT_EQ(stored("InAmount=1.2345 and OutAmount=2"), 1) << "only the changed amount is written";
}

TEST_F(CreditEditTest, ThePageShownFollowsTheInAmount) {
  struct Case {
    int id;
    const char* in;
    const char* out;
    bool addFunds;
  };
  // The third case has both amounts set: 5.00 in and 3 out still opens on the add page, so the out
  // amount does not decide.
  const Case cases[] = {{911, "0", "12.50", false}, {912, "5.00", "0", true}, {913, "5.00", "3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    credit(c.id, c.in, c.out);
    auto e = open(c.id);
    EXPECT_EQ(e->JvPageControl_Amount->currentWidget(), c.addFunds ? e->TabSheet_InAmount : e->TabSheet_OutAmount);
  }
}

TEST_F(CreditEditTest, CancelLeavesNoRow) {
  auto e = open(-1);
  typeText(*e, "DBEdit_CreditTransactionDescription", "Not kept");
  click(*e, "Button_Cancel");
  EXPECT_FALSE(e->wasSaved());
  EXPECT_EQ(rows(), 0);
}

TEST_F(CreditEditTest, AnAmountThatIsNotMoneyIsRefusedAndNothingIsPosted) {
  for (const char* edit : {"DBEdit_InAmount", "DBEdit_OutAmount"}) {
    SCOPED_TRACE(edit);
    // The recorder outlives each pass, so without this the second pass would count two boxes.
    boxes.clear();
    auto e = open(-1);
    typeText(*e, edit, "abc");
    click(*e, "Button_Save");
    EXPECT_FALSE(e->wasSaved());
    EXPECT_TRUE(e->isVisible());
    ASSERT_EQ(boxes.count(), 1u);
    // The message names the field by its wording on screen, not by its control name.
    const std::string field = std::string(edit) == "DBEdit_InAmount" ? "Amount to Add to Balance" : "Amount to Deduct";
    EXPECT_EQ(boxes.last().text, "Please enter a valid amount for " + field);
    EXPECT_EQ(rows(), 0);
  }
}

TEST_F(CreditEditTest, APostTheDatabaseRefusesKeepsTheDialogOpen) {
  // The refusal comes from the database itself, so a valid amount passes the editor's own check
  // and the failure happens at the insert.
  db.refuseStatements("CreditTransactions", "INSERT");
  auto e = open(-1);
  typeText(*e, "DBEdit_OutAmount", "4");
  click(*e, "Button_Save");
  EXPECT_FALSE(e->wasSaved());
  EXPECT_TRUE(e->isVisible());
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Save Credit Transaction");
  EXPECT_EQ(rows(), 0);
}

TEST_F(CreditEditTest, TheContactEditorsCreditTabOpensItAndRefillsAfterASave) {
  // Gives the contact editor its opener, and must come before the click on the new transaction
  // button.
  TForm_CreditTransactionEdit::registerWithContactEditor();
  TForm_ContactEdit editor;
  ASSERT_TRUE(editor.loadContact(900));
  editor.PageControl1->setCurrentWidget(editor.TabSheet_Credit);
  EXPECT_TRUE(editor.ToolButton_NewCreditTransaction->isEnabled());
  // Queued before the click, because the dialog is worked while the click is still being handled.
  driver.expect("Form_CreditTransactionEdit", [](QDialog& d) {
    typeText(d, "DBEdit_CreditTransactionDescription", "Voucher");
    static_cast<TForm_CreditTransactionEdit&>(d).JvPageControl_Amount->setCurrentIndex(0);
    typeText(d, "DBEdit_InAmount", "7.25");
    click(d, "Button_Save");
  });
  click(editor, "ToolButton_NewCreditTransaction");
  // Nothing pending means the dialog did open and the steps above were run.
  EXPECT_EQ(driver.pending(), 0u);
  EXPECT_EQ(rows(), 1);
  // The contact started without credit rows, so one row means the list was filled again after the
  // save. ASSERT guards the cell read that follows.
  ASSERT_EQ(editor.RzListView_CreditTransactions->rowCount(), 1);
  EXPECT_EQ(fromQ(editor.RzListView_CreditTransactions->text(0, 1)), "Voucher");
  EXPECT_EQ(row("fkContactId=900").in, "£7.25");
}

}  // namespace
