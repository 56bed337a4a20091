// The operator list and editor on a created database with the demo operators: new, duplicated
// and edited operators, the number checks (including one saved meanwhile elsewhere), the card
// code written with the row, deletion, the filter, the activity-log tick, the card print into a
// private CUPS queue, and the number kept out of every trace.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>

#include "admin/operatorlist.h"
#include "core/barcodeprinters.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "database/databasecreation.h"
#include "database/engine.h"
#include "database/session.h"
#include "operators/operator.h"
#include "ui/output.h"
#include "values/identity.h"
#include "support/cupsserver.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

// Gives -1 when the query yields no integer. No real count is negative, so a failed read cannot
// pass for an empty table in the test that expects 0.
int operatorCount() {
  return static_cast<int>(DataModule_SQLServer->selectInteger("select count(*) from operators").value_or(-1));
}

std::string column(int operatorId, const std::string& name) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select " + name + " from operators where OperatorId=?",
                                       {db::Value(int64_t{operatorId})}))
    return "<none>";
  return ds.field(0).asString();
}

// Finds the row by the id in the fourth cell, not by position, since the rows stand in name order
// and a new or renamed operator moves the others. An id that is not listed leaves nothing
// selected.
void selectOperator(TForm_OperatorList& list, int id) {
  QTreeWidget* view = list.ListView_Operators;
  view->clearSelection();
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    if (view->topLevelItem(i)->text(3).toInt() == id) {
      // Qt keeps the selection and the current item as two separate things, so both are put on the
      // same row.
      view->topLevelItem(i)->setSelected(true);
      view->setCurrentItem(view->topLevelItem(i));
    }
}

// The cast is unchecked. Use it just inside handlers registered for "TForm_Operator_Edit", where
// the dialog is known to be that class.
TForm_Operator_Edit& editor(QDialog& d) { return static_cast<TForm_Operator_Edit&>(d); }

// The order of the members matters: C++ builds them from top to bottom and destroys them in
// reverse. The list therefore comes last, so that the database exists before the form is built and
// outlives it.
class Operators : public ::testing::Test {
 protected:
  void SetUp() override {
    // Called here and not in a constructor, because SetUp runs after all the members above have
    // been built.
    list.initialise();
  }
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  TForm_OperatorList list;
};

TEST_F(Operators, TheListItsFilterAndItsTexts) {
  EXPECT_EQ(list.windowTitle(), "Operator List");
  EXPECT_EQ(list.Label1->text(),
            "Operators logon using their operator number (password) only so each operator must have a unique operator "
            "number.  This number can be changed without having to create new operators.");
  QStringList rows;
  for (int i = 0; i < list.ListView_Operators->topLevelItemCount(); ++i) {
    QStringList cells;
    for (int c = 0; c < 4; ++c) cells << list.ListView_Operators->topLevelItem(i)->text(c);
    rows << cells.join("|");
  }
  // The cells are name, level, disabled and id, in name order. Chris Dale is the one disabled
  // operator, which gives the counts below: 3 enabled, 1 disabled, 4 in all.
  EXPECT_EQ(rows.join(";"), "Alex Morgan|5|False|1;Chris Dale|1|True|4;Jo Fletcher|1|False|3;Sam Patel|3|False|2");
  // Filter 0 stands last so that the four rows have to come back after the single row of filter 2.
  // Tried first, it would match the list as already filled.
  const struct {
    int filter;
    int lines;
  } filters[] = {{1, 3}, {2, 1}, {0, 4}};
  for (const auto& f : filters) {
    list.ComboBox_FilterOperators->setCurrentIndex(f.filter);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it
    // after setting the index.
    emit list.ComboBox_FilterOperators->activated(f.filter);
    EXPECT_EQ(list.ListView_Operators->topLevelItemCount(), f.lines) << f.filter;
  }
  // Disabled only, on a table with none: an empty list.
  DataModule_SQLServer->RunExecQuery("update operators set OperatorDisabled=0");
  // The update above went straight to the table and the form was not told. A count of 0 shows that
  // choosing a filter reads the rows again.
  list.ComboBox_FilterOperators->setCurrentIndex(2);
  emit list.ComboBox_FilterOperators->activated(2);
  EXPECT_EQ(list.ListView_Operators->topLevelItemCount(), 0);
  // Commands that need a selected row.
  testsupport::click(list, "ToolButton_DuplicateOperator");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Operator Selected");
  EXPECT_EQ(boxes.last().text, "Cannot duplicate because no operator is selected.");
  testsupport::click(list, "ToolButton_PrintLoginBarcode");
  EXPECT_EQ(boxes.last().caption, "Cannot Print Login Barcode Label");
  EXPECT_EQ(boxes.last().text,
            "Cannot print login barcode label because no operator is selected.  Select an operator from the list and "
            "try again.");
  // Edit and Delete stay silent without a selection: the count remains at the 2 boxes that
  // Duplicate and Print have shown.
  testsupport::click(list, "ToolButton_EditOperator");
  testsupport::click(list, "ToolButton_DeleteOperator");
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(Operators, TheEditorsCaptionsAndANewOperatorsDefaults) {
  // The 36 rights with the editor's captions, in order.
  const char* const captions[] = {
      "Allow Invoices Tab Access", "Allow Reports Access", "Allow Gift Aid Processing Access",
      "Allow File Attachments Access", "Allow Move Up Item Status Sequence", "Allow Discard Items (without invoice)",
      "Allow Sell Items (checkout)", "Allow Manually Change Item's Gift Aid Status", "Allow Delete Items",
      "Allow Edit Addresses", "Allow Delete Addresses", "Allow Edit Contact Credit", "Allow Delete Contacts",
      "Allow Anonymise Contacts", "Allow Access Restricted Contact Data", "Allow Access Restricted Contact Notes",
      "Allow Edit Item's Status History", "Allow Adding, Editing and Deletion of Day Notes",
      "Allow Setting of Day Options", "Allow Editing of Available Vans", "Allow Use of Unavailable Vans",
      "Allow Mass Delete Drop Sheets", "Allow Delete Invoices and Transactions", "Allow Open Cash Drawer On Sale",
      "Allow Open Cash Drawer On Demand", "Allow Edit Item Types", "Allow Edit Item Statuses",
      "Allow View Operator Logs", "Allow Change Invoice Item Status", "Allow Change Invoice VAT Code",
      "Allow Edit Item Names", "Allow Edit Invoice Line Descriptions", "Allow Export Data (CSV Export)",
      "Allow Append Item Names", "Allow Bulk Edit Item Properties",
      "Alow Script Console access (enable access to Script Console from View menu)"};
  // One digit for each right, in the order of the captions. The first four are ticked (invoices
  // tab, reports, Gift Aid processing, attachments), the next two are not, and the seventh,
  // selling items, is ticked again.
  const std::string ticked = "111100100001000001100001000011110000";
  // The handler is registered before the click that opens the editor, because it has to be waiting
  // when the dialog appears. The click returns once the handler has closed the dialog.
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "New Operator");
    const auto& rights = TForm_Operator_Edit::rights();
    // Guards the loop below, which indexes the 36 captions by the position in rights(); a longer
    // list would read past the end of the array.
    ASSERT_EQ(rights.size(), 36u);
    std::string state;
    for (size_t i = 0; i < rights.size(); ++i) {
      // The box is found by its object name, "DBCheckBox_" followed by the column name, so
      // renaming a column means renaming its check box as well.
      auto* box = testsupport::control<QCheckBox>(d, std::string("DBCheckBox_") + rights[i].column);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text().toStdString(), captions[i]);
      state += box->isChecked() ? '1' : '0';
    }
    EXPECT_EQ(state, ticked);
    // The Script Console right has its box outside the permissions group, unlike what its place in
    // rights() suggests. The cast gives both operands the same pointer type for the comparison.
    EXPECT_NE(testsupport::control<QCheckBox>(d, "DBCheckBox_AllowScriptConsole")->parentWidget(),
              static_cast<QWidget*>(editor(d).GroupBox_Permissions));
    EXPECT_EQ(editor(d).DBEdit_OperatorName->text(), "New operator");
    EXPECT_EQ(editor(d).DBEdit_UserLevel->text(), "1");
    EXPECT_EQ(editor(d).ComboBox_EditExistingInvoices->currentText(), "Today Only");
    EXPECT_EQ(editor(d).Edit_Password1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor(d).Edit_Password1->maxLength(), 16);
    // The card code controls are hidden, and so is Append while Edit Item Names is ticked.
    EXPECT_TRUE(editor(d).DBEdit_LoginBarcode->isHidden());
    EXPECT_TRUE(editor(d).Button_RegenerateLoginBarcode->isHidden());
    auto* append = testsupport::control<QCheckBox>(d, "DBCheckBox_AllowAppendItemNames");
    EXPECT_TRUE(append->isHidden());
    // Edit Item Names starts ticked (the 31st digit above), so this click unticks it, and that
    // brings Append into view.
    testsupport::control<QCheckBox>(d, "DBCheckBox_AllowEditItemNames")->click();
    EXPECT_FALSE(append->isHidden());
    // An empty number is refused.
    testsupport::click(d, "Button_Save");
    EXPECT_EQ(boxes.last().caption, "Error");
    EXPECT_EQ(boxes.last().text, "No operator login number entered");
    // A refused save leaves the editor open, so the handler has to close it. The count of 4
    // afterwards shows that opening the editor for a new operator adds no row by itself.
    testsupport::click(d, "Button_Cancel");
  });
  testsupport::click(list, "ToolButton_NewOperator");
  EXPECT_EQ(operatorCount(), 4);
}

TEST_F(Operators, NumbersAreCheckedAsTypedAndANewOperatorGetsItsCardCode) {
  // Runs one whole attempt: New, name, number, Save, and Cancel if the number was refused, since
  // the editor then stays open. The handler holds number and saves by reference, which works
  // because the click at the end runs it before they go out of scope.
  auto tryNumber = [&](const std::string& number, bool saves) {
    modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
      testsupport::typeText(d, "DBEdit_OperatorName", "Robin O'Neil");
      testsupport::typeText(d, "Edit_Password1", number);
      testsupport::click(d, "Button_Save");
      // Compares two truth values, so a wrongly accepted number fails here just as a wrongly
      // refused one does.
      EXPECT_EQ(d.result() == QDialog::Accepted, saves);
      if (!saves) testsupport::click(d, "Button_Cancel");
    });
    testsupport::click(list, "ToolButton_NewOperator");
  };
  // Another operator's number is refused, with no row added.
  tryNumber("2222", false);
  // 2222 is the number of operator 2. This refusal has an empty caption, while the one for an
  // empty number is captioned "Error".
  EXPECT_EQ(boxes.last().text, "Operator login number is already in use");
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(operatorCount(), 4);
  // "1234 " is not "1234", and an apostrophe is matched literally.
  DataModule_SQLServer->RunExecQuery("update operators set OperatorPassword=? where OperatorId=3", {db::Value("9'1")});
  // Operator 3 now holds 9'1, stored through a bound parameter. The refusal proves that the check
  // found that very text; a quote that was dropped or doubled on the way would match nothing, and
  // the row would be saved.
  tryNumber("9'1", false);
  EXPECT_EQ(operatorCount(), 4);
  tryNumber("1234 ", true);
  // Stops the test if no row was added. The highest id would then be 4, and the checks below would
  // look at an operator from the demo data.
  ASSERT_EQ(operatorCount(), 5);
  const int id = static_cast<int>(DataModule_SQLServer->selectInteger("select max(OperatorId) from operators").value());
  EXPECT_EQ(column(id, "OperatorPassword"), "1234 ");
  EXPECT_EQ(column(id, "OperatorName"), "Robin O'Neil");
  // The code is "OP-", six capital letters and the operator's own id, as in OP-HBNMXE-2 for
  // operator 2. The id at the end keeps the codes of two operators apart even if their letters
  // were the same.
  EXPECT_TRUE(QRegularExpression("^OP-[A-Z]{6}-" + QString::number(id) + "$")
                  .match(QString::fromStdString(column(id, "LoginBarcode")))
                  .hasMatch())
      << column(id, "LoginBarcode");
  // The new operator logs in with the number.
  Operator op;
  EXPECT_TRUE(op.login("1234 ")) << op.getLastError();
  EXPECT_EQ(op.getOperatorId(), id);

  // An existing operator saved with its own number.
  selectOperator(list, 2);
  // The number stays as loaded, and 2222 is in use by this same row. The save passes just because
  // the check leaves out the operator being edited.
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Edit Operator");
    EXPECT_FALSE(editor(d).DBEdit_LoginBarcode->isHidden());
    EXPECT_EQ(editor(d).Edit_Password1->text(), "2222");
    testsupport::typeText(d, "DBEdit_OperatorName", "Sam Patel-Jones");
    testsupport::click(d, "Button_Save");
    EXPECT_EQ(d.result(), QDialog::Accepted);
  });
  testsupport::click(list, "ToolButton_EditOperator");
  EXPECT_EQ(column(2, "OperatorName"), "Sam Patel-Jones");
  EXPECT_EQ(column(2, "OperatorPassword"), "2222");
}

// Gives operator 3 the number being inserted, just before the insert: a number that passed the
// editor's check and is then taken meanwhile.
void takeTheNumberAtTheInsert(const testsupport::TestDatabase& db) {
  // The trigger turns a free number into a taken one in the middle of the save. With 5555, the
  // editor's check finds no owner, the trigger gives 5555 to operator 3, and the insert then meets
  // the unique index. Each engine needs its own trigger syntax.
  if (testsupport::testEngine() == testsupport::TestEngine::Postgres) {
    // A Postgres trigger calls a function, so that is created first. RETURN NEW is needed: a
    // BEFORE row trigger that returns null skips the insert, and the index would never be tested.
    // The names are quoted because Postgres folds unquoted ones to lower case.
    db::openCreationSession(testsupport::clusterTarget(db.path()))
        ->engine()
        .runScript("CREATE FUNCTION test_take_number() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN UPDATE "
                   "\"operators\" SET \"OperatorPassword\" = NEW.\"OperatorPassword\" WHERE \"OperatorId\" = 3; "
                   "RETURN NEW; END $$; CREATE TRIGGER test_take_number BEFORE INSERT ON \"operators\" FOR EACH ROW "
                   "EXECUTE FUNCTION test_take_number()");
    return;
  }
  // The statements stand in the trigger body itself here, and the insert goes on when the body
  // ends, with nothing to return.
  db::openCreationSession(db.path())
      ->engine()
      .runScript("CREATE TRIGGER test_take_number BEFORE INSERT ON \"operators\" BEGIN UPDATE \"operators\" SET "
                 "\"OperatorPassword\" = NEW.\"OperatorPassword\" WHERE \"OperatorId\" = 3; END");
}

TEST_F(Operators, ANumberTakenBetweenTheCheckAndThePostIsRefusedByTheIndex) {
  // Has to come before the editor opens, so that the trigger is in place at the insert. The number
  // check does not fire it, as it inserts nothing.
  takeTheNumberAtTheInsert(db);
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "DBEdit_OperatorName", "Late comer");
    testsupport::typeText(d, "Edit_Password1", "5555");
    testsupport::click(d, "Button_Save");
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_FALSE(editor(d).wasSaved());
    // What was typed is still in the fields after the refusal, so the user can change the number
    // and save again without starting over.
    EXPECT_EQ(editor(d).Edit_Password1->text(), "5555");
    EXPECT_EQ(editor(d).DBEdit_OperatorName->text(), "Late comer");
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    testsupport::click(d, "Button_Cancel");
  });
  testsupport::click(list, "ToolButton_NewOperator");
  EXPECT_EQ(operatorCount(), 4);
}

TEST_F(Operators, AFailureAtTheCardCodeLeavesNoNewOperator) {
  // Refuses updates but lets the insert through, so the save fails at its second step, the writing
  // of the card code. The final count of 4 therefore means that the row already inserted was taken
  // back as well.
  db.refuseStatements("operators", "UPDATE");
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "Edit_Password1", "6666");
    testsupport::click(d, "Button_Save");
    EXPECT_FALSE(editor(d).wasSaved());
    EXPECT_TRUE(d.result() != QDialog::Accepted);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    testsupport::click(d, "Button_Cancel");
  });
  testsupport::click(list, "ToolButton_NewOperator");
  EXPECT_EQ(operatorCount(), 4);
}

TEST_F(Operators, DuplicateCopiesRightsAndLevelsOnly) {
  selectOperator(list, 2);  // Sam Patel: level 3, invoices today only, the supervisor's rights
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "New Operator");
    EXPECT_EQ(editor(d).DBEdit_OperatorName->text(), "New operator");
    EXPECT_EQ(editor(d).Edit_Password1->text(), "");
    EXPECT_EQ(editor(d).DBEdit_LoginBarcode->text(), "");
    EXPECT_EQ(editor(d).DBMemo_OperatorNotes->toPlainText(), "");
    EXPECT_EQ(editor(d).DBEdit_UserLevel->text(), "3");
    // A copy starts without a number, and an empty one is refused, so one has to be typed before
    // Save.
    testsupport::typeText(d, "Edit_Password1", "7777");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_DuplicateOperator");
  const int id = static_cast<int>(DataModule_SQLServer->selectInteger("select max(OperatorId) from operators").value());
  // Had the save failed, the highest id would be 4 and the comparisons below would be made with
  // Chris Dale's row.
  ASSERT_GT(id, 4);
  // Collects the names of all differing columns, so one failure lists every right that was not
  // copied instead of stopping at the first.
  std::string differences;
  for (const auto& r : TForm_Operator_Edit::rights())
    if (column(id, r.column) != column(2, r.column)) differences += std::string(r.column) + " ";
  // These columns are not among rights() and are compared on their own. Level 3 differs from the 1
  // of a plain new operator, so an equal value shows that it was copied.
  for (const char* c : {"UserLevel", "EditExistingInvoices", "OperatorDisabled"})
    if (column(id, c) != column(2, c)) differences += std::string(c) + " ";
  EXPECT_EQ(differences, "");
  EXPECT_EQ(column(id, "OperatorName"), "New operator");
  EXPECT_EQ(column(id, "OperatorNotes"), "");
  // Searching backwards from position 0 can match at the very start alone, so a result of 0 means
  // "begins with OP-".
  EXPECT_EQ(column(id, "LoginBarcode").rfind("OP-", 0), 0u);
  EXPECT_NE(column(id, "LoginBarcode"), column(2, "LoginBarcode"));
}

TEST_F(Operators, RegenerateThenCancelAndDeletion) {
  selectOperator(list, 3);
  const std::string code = column(3, "LoginBarcode");
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::click(d, "Button_RegenerateLoginBarcode");
    EXPECT_NE(editor(d).DBEdit_LoginBarcode->text().toStdString(), code);
    // New letters, same ending: a regenerated code still carries the id of its operator.
    EXPECT_TRUE(editor(d).DBEdit_LoginBarcode->text().endsWith("-3"));
    testsupport::click(d, "Button_Cancel");
  });
  testsupport::click(list, "ToolButton_EditOperator");
  // Regenerate changes the field in the dialog and not the row, so Cancel leaves the stored code
  // as it was and a printed card stays valid.
  EXPECT_EQ(column(3, "LoginBarcode"), code);

  // The logged-in operator is refused before any question.
  ASSERT_TRUE(currentOperator.login("1234"));
  // 1234 is the number of operator 1, so this selects the operator who has just logged in.
  selectOperator(list, 1);
  // Emptied so that the count of 1 below proves that the refusal was the only box, with no
  // question before it.
  boxes.clear();
  testsupport::click(list, "ToolButton_DeleteOperator");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Cannot Delete");
  EXPECT_EQ(boxes.last().text, "Cannot delete the currently logged in operator");
  EXPECT_EQ(operatorCount(), 4);
  // Another: not after No, gone after Yes, the position kept.
  selectOperator(list, 3);
  // The answer is queued before the click, because the question opens and is answered while the
  // click is still running.
  boxes.answerNext(MsgNo);
  testsupport::click(list, "ToolButton_DeleteOperator");
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this operator?");
  EXPECT_EQ(operatorCount(), 4);
  // Nothing is selected again here: operator 3 has to be still selected after No for this click to
  // reach the question.
  boxes.answerNext(MsgYes);
  testsupport::click(list, "ToolButton_DeleteOperator");
  EXPECT_EQ(operatorCount(), 3);
  EXPECT_EQ(column(3, "OperatorName"), "<none>");
}

TEST_F(Operators, TheActivityLogTick) {
  EXPECT_EQ(list.CheckBox_LogActivity->text(), "Log operator activity on server");
  EXPECT_EQ(list.CheckBox_LogActivity->isChecked(), DataModule_SQLServer->selectInteger("select LogActivity from options") == 1);
  // Two clicks cover both directions and bring the option back to its first value. After each, the
  // copy in memory and the table must agree with the tick.
  for (int i = 0; i < 2; ++i) {
    list.CheckBox_LogActivity->click();
    const bool on = list.CheckBox_LogActivity->isChecked();
    EXPECT_EQ(remoteOptions.LogActivity, on);
    EXPECT_EQ(DataModule_SQLServer->selectInteger("select LogActivity from options"), on ? 1 : 0);
  }
  for (int stored : {0, 1}) {
    DataModule_SQLServer->RunExecQuery("update options set LogActivity=" + std::to_string(stored));
    // A new form for each value, since the tick of the existing one reflects what it read earlier
    // and not the update made behind it.
    TForm_OperatorList again;
    again.initialise();
    EXPECT_EQ(again.CheckBox_LogActivity->isChecked(), stored == 1);
  }
}

TEST_F(Operators, TheNumberReachesNoTraceOrOutputLine) {
  QTemporaryDir dir;
  TForm_Output output;
  localOptions.lastQueryLogFilename = dir.filePath("LastQuery.log").toStdString();
  localOptions.logLastQuery = true;
  supportModeEnabled = true;
  std::string traced;
  // Adds to the text read so far, so both saves are covered. It is called right after Save, inside
  // the handler, so that queries run after the editor closes cannot displace what the save left in
  // the log.
  auto readTrace = [&] {
    QFile f(QString::fromStdString(localOptions.lastQueryLogFilename));
    if (f.open(QIODevice::ReadOnly)) traced += f.readAll().toStdString();
  };
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "Edit_Password1", "80417");
    testsupport::click(d, "Button_Save");
    readTrace();
  });
  testsupport::click(list, "ToolButton_NewOperator");
  selectOperator(list, 1);
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "Edit_Password1", "80418");
    testsupport::click(d, "Button_Save");
    readTrace();
  });
  testsupport::click(list, "ToolButton_EditOperator");
  // Tracing is switched off before the stored number is read at the end, so that this query does
  // not count as part of the saves.
  localOptions.logLastQuery = false;
  supportModeEnabled = false;
  const std::string shown = output.RichEdit1->document()->toPlainText().toStdString();
  // Without this check an empty output would pass the search below and prove nothing.
  EXPECT_NE(shown.find("operators"), std::string::npos) << "tracing was on";
  // Three numbers are looked for: the new operator's, the changed one of operator 1, and 1234, the
  // number it replaced, which loading or checking the row might have brought into a query.
  for (const std::string& text : {shown, traced})
    for (const char* number : {"80417", "80418", "1234"}) EXPECT_EQ(text.find(number), std::string::npos) << number;
  // Shows that the number really went through the save, so its absence from the traces is not due
  // to a save that never happened.
  EXPECT_EQ(column(1, "OperatorPassword"), "80418");
}

TEST_F(Operators, TheCardLabelReachesTheQueue) {
  // The listener comes first because the queue needs its port; being declared before the server,
  // it also outlives it.
  testsupport::RawListener printer;
  testsupport::CupsServer cups;
  cups.addRawQueue("Labels", printer.port());
  // Starts from default settings, so that the queue named here, the same as the one just added, is
  // the single choice made by the test.
  localBarcodePrinters = localBarcodePrinters_t();
  localBarcodePrinters.defaultBarcodePrinterName = "Labels";
  selectOperator(list, 2);
  testsupport::click(list, "ToolButton_PrintLoginBarcode");
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.last().text);
  // CUPS passes the job on in its own time, after the click has returned, so the test waits for
  // it.
  const auto jobs = printer.waitForJobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  // A raw queue hands the data on unfiltered, which lets the card code of operator 2 be found as
  // plain text in the job.
  EXPECT_NE(jobs[0].find("OP-HBNMXE-2"), std::string::npos);
}

}  // namespace

namespace {

// A database as quenlow-db create makes it has no operator: the first one is made here and logs in.
TEST(OperatorsOnANewDatabase, TheFirstOperatorLogsIn) {
  // Declared in the same order as in the fixture above, with the list built after the database.
  // The fixture itself cannot be used, as it loads the demo operators.
  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
  ASSERT_EQ(operatorCount(), 0);
  TForm_OperatorList list;
  list.initialise();
  EXPECT_EQ(list.ListView_Operators->topLevelItemCount(), 0);
  modals.expect("TForm_Operator_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "DBEdit_OperatorName", "First Manager");
    testsupport::typeText(d, "Edit_Password1", "2468");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_NewOperator");
  // The list was not filled again by the test, so the new row appears because saving refreshes it.
  EXPECT_EQ(list.ListView_Operators->topLevelItemCount(), 1);
  Operator op;
  EXPECT_TRUE(op.login("2468")) << op.getLastError();
  EXPECT_EQ(op.getOperatorName(), "First Manager");
}

}  // namespace
