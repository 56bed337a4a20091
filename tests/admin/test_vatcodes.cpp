// The VAT codes list and dialog and the VAT rounding pivot date dialog on a created database
// with the demo rows: Save's checks in the "Validation Errors" window, the rate key filter, Set as
// Default in one transaction and the VAT code cache after the panel's list closes, the pivot
// date check by calendar day, and the organisation options opening the pivot date dialog.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include "admin/serveroptions.h"
#include "admin/vatcodes.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"
#include "support/listlines.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"

namespace {

using testsupport::columnTexts;

std::vector<std::string> memoLines(QDialog& d) {
  std::vector<std::string> out;
  const QString text = testsupport::control<QPlainTextEdit>(d, "Memo_Messages")->toPlainText();
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) out.push_back(line.toStdString());
  return out;
}

int count(const std::string& sql, const db::Values& params = {}) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql, params).value_or(-1));
}

class VatCodes : public ::testing::Test {
 protected:
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(VatCodes, SaveGathersEveryProblemInOneWindowInOrder) {
  DataModule_SQLServer->RunExecQuery("insert into VatCodes (VatCodeName, VatCode, VatRate) values ('Quoted', 'O''N', 1)");
  struct Case {
    const char* title;
    int id;  // -1: a new code
    std::string name, code, rate;
    std::vector<std::string> messages;  // none: saved
  };
  const Case cases[] = {
      {"all empty", -1, "", "", "", {"VAT code name cannot be empty.", "VAT code cannot be empty.", "VAT rate cannot be empty."}},
      {"negative", -1, "Minus", "M", "-1", {"VAT rate cannot be negative."}},
      {"zero", -1, "Nought", "N0", "0", {}},
      {"a hundred", -1, "Whole", "W", "100", {}},
      {"above a hundred", -1, "Over", "OV", "100.01", {"VAT rate cannot be greater than 100."}},
      {"two points", -1, "Slip", "SL", "1.2.3", {"VAT rate must be a number."}},
      {"another row's code", -1, "Copy", "S", "20", {"VAT code 'S' is already in use."}},
      {"its own code", 1, "Standard rate", "S", "20", {}},
      {"an apostrophe taken", -1, "Quote", "O'N", "5", {"VAT code 'O'N' is already in use."}},
      {"an apostrophe free", -1, "Quote two", "O'M", "5", {}},
      {"everything at once", -1, "", "R", "x", {"VAT code name cannot be empty.", "VAT code 'R' is already in use.",
                                                  "VAT rate must be a number."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const int rows = count("select count(*) from VatCodes");
    TForm_VatCode_Edit edit;
    edit.load(c.id);
    testsupport::typeText(edit, "DBEdit_VatCodeName", c.name);
    testsupport::typeText(edit, "DBEdit_VatCode", c.code);
    testsupport::typeText(edit, "DBEdit_VatRate", c.rate);
    std::vector<std::string> shown;
    if (!c.messages.empty())
      modals.expect("Form_MessagesList", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Validation Errors");
        shown = memoLines(d);
      });
    testsupport::click(edit, "Button_Save");
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(edit.wasSaved(), c.messages.empty());
    EXPECT_EQ(edit.result(), c.messages.empty() ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_EQ(count("select count(*) from VatCodes"), rows + (c.messages.empty() && c.id == -1 ? 1 : 0));
    if (c.messages.empty()) {
      DataSet ds;
      ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from VatCodes where VatCodeId=?",
                                                  {db::Value(int64_t{edit.getId()})}));
      EXPECT_EQ(ds.fieldByName("VatCodeName").asString(), c.name);
      EXPECT_EQ(ds.fieldByName("VatCode").asString(), c.code);
      EXPECT_EQ(ds.fieldByName("VatRate").asCurrency(), parseCurrency(c.rate));
    } else {
      // The typed values stay for another try.
      EXPECT_EQ(edit.DBEdit_VatRate->text().toStdString(), c.rate);
    }
  }
}

TEST_F(VatCodes, TheDialogLoadsAndTheRateKeyFilterSwallowsLetters) {
  TForm_VatCode_Edit edit;
  edit.load(-1);
  EXPECT_EQ(edit.windowTitle(), "New VAT Code");
  EXPECT_EQ(edit.DBEdit_VatCodeName->text(), "New code");
  EXPECT_EQ(edit.DBEdit_VatCode->text(), "");
  EXPECT_EQ(edit.DBEdit_VatRate->text(), "");
  QTest::keyClicks(edit.DBEdit_VatRate, "1a7b.5%-");
  EXPECT_EQ(edit.DBEdit_VatRate->text(), "17.5-");
  QTest::keyClick(edit.DBEdit_VatRate, Qt::Key_Backspace);
  EXPECT_EQ(edit.DBEdit_VatRate->text(), "17.5");
  testsupport::typeText(edit, "DBEdit_VatCode", "H");
  testsupport::click(edit, "Button_Save");
  EXPECT_TRUE(edit.wasSaved());
  EXPECT_EQ(count("select count(*) from VatCodes where VatCodeName='New code' and VatCode='H' and VatRate=17.5 and "
                  "VatCodeDefault=0"),
            1);

  TForm_VatCode_Edit existing;
  existing.load(3);
  EXPECT_EQ(existing.windowTitle(), "Edit VAT Code");
  EXPECT_EQ(existing.DBEdit_VatCodeName->text(), "Reduced rate");
  EXPECT_EQ(existing.DBEdit_VatCode->text(), "R");
  EXPECT_EQ(existing.DBEdit_VatRate->text(), "5");
  // Cancel writes nothing.
  testsupport::typeText(existing, "DBEdit_VatCodeName", "Changed");
  testsupport::click(existing, "Button_Cancel");
  EXPECT_EQ(count("select count(*) from VatCodes where VatCodeName='Reduced rate'"), 1);
}

TEST_F(VatCodes, TheListNewEditDeleteAndSetAsDefault) {
  TForm_VatCodeList list;
  list.initialise();
  QTreeWidget* view = list.ListView_VatCodes;
  QStringList headers;
  for (int c = 0; c < view->columnCount(); ++c) headers << view->headerItem()->text(c);
  EXPECT_EQ(headers.join(","), "Name,Code,Rate,Default,Ident");
  EXPECT_EQ(columnTexts(view, 0), (std::vector<std::string>{"Exempt", "Reduced rate", "Standard rate", "Zero rate"}));
  EXPECT_EQ(columnTexts(view, 2), (std::vector<std::string>{"0", "5", "20", "0"}));
  EXPECT_EQ(columnTexts(view, 3), (std::vector<std::string>{"", "", "True", ""}));
  EXPECT_EQ(columnTexts(view, 4), (std::vector<std::string>{"4", "3", "1", "2"}));
  EXPECT_EQ(view->columnWidth(2), 80);
  EXPECT_EQ(view->columnWidth(3), 80);

  // Nothing selected: Set as Default says so; Edit and Delete do nothing.
  list.editSelected();
  list.deleteSelected();
  EXPECT_TRUE(boxes.empty());
  testsupport::click(list, "ToolButton_SetAsDefault");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No VAT Code Selected");
  EXPECT_EQ(boxes.last().text, "No VAT code selected");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  // New: the code sorts into its place; the selection keeps its position.
  testsupport::selectLineNamed(view, "Reduced rate");
  modals.expect("TForm_VatCode_Edit", [](QDialog& d) {
    testsupport::typeText(d, "DBEdit_VatCodeName", "Children's clothes");
    testsupport::typeText(d, "DBEdit_VatCode", "C");
    testsupport::typeText(d, "DBEdit_VatRate", "0");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_NewVatCode");
  EXPECT_EQ(columnTexts(view, 0),
            (std::vector<std::string>{"Children's clothes", "Exempt", "Reduced rate", "Standard rate", "Zero rate"}));
  EXPECT_EQ(list.getSelectedId(), 4) << "the second line again";

  // Delete removes nothing and refills keeping the selection.
  view->topLevelItem(1)->setText(0, "stale");
  testsupport::click(list, "ToolButton_DeleteVatCode");
  EXPECT_EQ(count("select count(*) from VatCodes"), 5);
  EXPECT_EQ(columnTexts(view, 0)[1], "Exempt");
  EXPECT_EQ(list.getSelectedId(), 4);

  // Set as Default: exactly one "True", in the list and in the table.
  testsupport::selectLineNamed(view, "Reduced rate");
  testsupport::click(list, "ToolButton_SetAsDefault");
  EXPECT_EQ(columnTexts(view, 3), (std::vector<std::string>{"", "", "True", "", ""}));
  EXPECT_EQ(count("select count(*) from VatCodes where VatCodeDefault=1"), 1);
  EXPECT_EQ(count("select VatCodeId from VatCodes where VatCodeDefault=1"), 3);
}

TEST_F(VatCodes, SetAsDefaultRefusedHalfWayLeavesTheOldDefault) {
  // The second update (the chosen code's flag) is refused; the first must not stay.
  db.refuseStatementsWhen("VatCodes", "UPDATE",
                          "NEW.\"VatCodeDefault\" <> OLD.\"VatCodeDefault\" AND NEW.\"VatCodeId\" = 3");
  TForm_VatCodeList list;
  list.initialise();
  testsupport::selectLineNamed(list.ListView_VatCodes, "Reduced rate");
  EXPECT_THROW(list.ToolButton_SetAsDefaultClick(), DatabaseError);
  EXPECT_EQ(count("select count(*) from VatCodes where VatCodeDefault=1"), 1);
  EXPECT_EQ(count("select VatCodeId from VatCodes where VatCodeDefault=1"), 1);
  EXPECT_EQ(columnTexts(list.ListView_VatCodes, 3), (std::vector<std::string>{"", "", "True", ""}));
  EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
}

// ---- pivot dates ----

std::string storedPivot(int id) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select StartDate, RoundUp from VatRoundingPivotDates where "
                                           "VatRoundingPivotDateId=?",
                                       {db::Value(int64_t{id})}))
    return "<none>";
  const DateTime d = ds.fieldByName("StartDate").asDateTime();
  return dateTimeToSqlText(d) + (ds.fieldByName("RoundUp").asBoolean() ? " up" : " down");
}

TEST_F(VatCodes, PivotDatesAreCheckedByCalendarDay) {
  // A row on 1 June 2021 in the afternoon, beside the demo's 1 April 2020.
  DataModule_SQLServer->RunExecQuery(
      "insert into VatRoundingPivotDates (StartDate, RoundUp) values ('2021-06-01 13:45:00', 1)");
  const int afternoon = static_cast<int>(DataModule_SQLServer->lastInsertId());

  // A new date starts today, rounding down.
  TForm_VatRoundingPivotEdit edit;
  edit.loadPivotDate(-1);
  EXPECT_EQ(edit.windowTitle(), "Add VAT Rounding Pivot Date");
  EXPECT_EQ(edit.DateTimePicker_StartDate->date(), QDate::currentDate());
  EXPECT_TRUE(edit.RadioButton_RoundDown->isChecked());
  EXPECT_FALSE(edit.RadioButton_RoundUp->isChecked());
  EXPECT_FALSE(edit.wasSaved());

  // The day of another row, whatever its time, is refused; the dialog stays for another date.
  const int rows = count("select count(*) from VatRoundingPivotDates");
  edit.DateTimePicker_StartDate->setDate(QDate(2021, 6, 1));
  testsupport::click(edit, "Button_OK");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Date Already Exists");
  EXPECT_EQ(boxes.last().text, "Cannot use the specified date because an entry with this date already exists.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_FALSE(edit.wasSaved());
  EXPECT_EQ(edit.result(), QDialog::Rejected);
  EXPECT_EQ(count("select count(*) from VatRoundingPivotDates"), rows);

  edit.DateTimePicker_StartDate->setDate(QDate(2021, 6, 2));
  testsupport::click(edit, "Button_OK");
  EXPECT_TRUE(edit.wasSaved());
  EXPECT_EQ(edit.result(), QDialog::Accepted);
  // Stored at midnight of the day: it compares equal to the day's literal.
  EXPECT_EQ(count("select count(*) from VatRoundingPivotDates where StartDate='2021-06-02' and RoundUp=0"), 1);

  // Editing a row and keeping its own date passes; the flag follows the radio buttons.
  TForm_VatRoundingPivotEdit again;
  again.loadPivotDate(afternoon);
  EXPECT_EQ(again.windowTitle(), "Edit VAT Rounding Pivot Date");
  EXPECT_EQ(again.DateTimePicker_StartDate->date(), QDate(2021, 6, 1));
  EXPECT_TRUE(again.RadioButton_RoundUp->isChecked());
  again.RadioButton_RoundDown->setChecked(true);
  boxes.clear();
  testsupport::click(again, "Button_OK");
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(again.wasSaved());
  EXPECT_EQ(storedPivot(afternoon), "2021-06-01 00:00:00 down");

  // Moving it onto the demo row's day is refused; Cancel writes nothing.
  TForm_VatRoundingPivotEdit third;
  third.loadPivotDate(afternoon);
  third.DateTimePicker_StartDate->setDate(QDate(2020, 4, 1));
  third.RadioButton_RoundUp->setChecked(true);
  testsupport::click(third, "Button_OK");
  EXPECT_EQ(boxes.count(), 1u);
  testsupport::click(third, "Button_Cancel");
  EXPECT_FALSE(third.wasSaved());
  EXPECT_EQ(storedPivot(afternoon), "2021-06-01 00:00:00 down");
}

TEST_F(VatCodes, TheOrganisationOptionsAddAndEditPivotDates) {
  TForm_ServerOptions options;
  options.loadOptions();
  QTreeWidget* list = options.ListView_VatRoundingPivotDates;
  ASSERT_TRUE(options.Button_AddVatRoundingPivotDate->isEnabled());
  ASSERT_TRUE(options.Button_EditVatRoundingPivotDate->isEnabled());
  ASSERT_EQ(list->topLevelItemCount(), 1);

  modals.expect("TForm_VatRoundingPivotEdit", [&](QDialog& d) {
    EXPECT_EQ(d.parentWidget(), &options);
    EXPECT_EQ(d.windowTitle(), "Add VAT Rounding Pivot Date");
    auto& edit = static_cast<TForm_VatRoundingPivotEdit&>(d);
    edit.DateTimePicker_StartDate->setDate(QDate(2019, 12, 31));
    testsupport::click(d, "Button_OK");
  });
  testsupport::click(options, "Button_AddVatRoundingPivotDate");
  EXPECT_EQ(columnTexts(list, 0), (std::vector<std::string>{"31/12/2019", "01/04/2020"}));
  EXPECT_EQ(columnTexts(list, 1), (std::vector<std::string>{"Round Down", "Round Up"}));

  // Edit without a selection opens nothing; with one it opens that row.
  list->clearSelection();
  testsupport::click(options, "Button_EditVatRoundingPivotDate");
  EXPECT_EQ(modals.shown().size(), 1u);
  testsupport::selectLineNamed(list, "01/04/2020");
  modals.expect("TForm_VatRoundingPivotEdit", [&](QDialog& d) {
    auto& edit = static_cast<TForm_VatRoundingPivotEdit&>(d);
    EXPECT_EQ(d.windowTitle(), "Edit VAT Rounding Pivot Date");
    EXPECT_EQ(edit.DateTimePicker_StartDate->date(), QDate(2020, 4, 1));
    edit.DateTimePicker_StartDate->setDate(QDate(2020, 4, 6));
    edit.RadioButton_RoundDown->setChecked(true);
    testsupport::click(d, "Button_OK");
  });
  testsupport::click(options, "Button_EditVatRoundingPivotDate");
  EXPECT_EQ(columnTexts(list, 0), (std::vector<std::string>{"31/12/2019", "06/04/2020"}));
  EXPECT_EQ(columnTexts(list, 1), (std::vector<std::string>{"Round Down", "Round Down"}));

  // Cancel leaves the list as it was.
  modals.expect("TForm_VatRoundingPivotEdit", [&](QDialog& d) { testsupport::click(d, "Button_Cancel"); });
  testsupport::click(options, "Button_AddVatRoundingPivotDate");
  EXPECT_EQ(list->topLevelItemCount(), 2);
}

}  // namespace
