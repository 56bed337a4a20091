// The reference-table list and edit windows on a created database with the demo rows: lists,
// new rows, edits, cancels, guarded and plain deletions, the default region, refusals of the
// database reaching the application's handler, and the agencies' procedures.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

#include "admin/referencetables.h"
#include "core/datamodule_sqlserver.h"
#include "platform/crashhandler.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

namespace {

using referenceTables::Member;

// The list windows are separate classes, so the member's listClass string chooses which
// constructor runs. The map is static and is built on the first call. at() throws
// std::out_of_range for a class name without an entry, so a member added to allMembers() needs a
// maker here before these tests can run it.
std::unique_ptr<ReferenceTableList> makeList(const Member& m) {
  static const std::map<std::string, std::function<std::unique_ptr<ReferenceTableList>()>> makers = {
      {"TForm_Agency_List", [] { return std::make_unique<TForm_Agency_List>(); }},
      {"TForm_Benefit_List", [] { return std::make_unique<TForm_Benefit_List>(); }},
      {"TForm_ContactGDPRStatusList", [] { return std::make_unique<TForm_ContactGDPRStatusList>(); }},
      {"TForm_ContactStatusList", [] { return std::make_unique<TForm_ContactStatusList>(); }},
      {"TForm_Country_List", [] { return std::make_unique<TForm_Country_List>(); }},
      {"TForm_Ethnicity_List", [] { return std::make_unique<TForm_Ethnicity_List>(); }},
      {"TForm_HearSourcesList", [] { return std::make_unique<TForm_HearSourcesList>(); }},
      {"TForm_InvoiceStatusList", [] { return std::make_unique<TForm_InvoiceStatusList>(); }},
      {"TForm_Region_List", [] { return std::make_unique<TForm_Region_List>(); }},
  };
  return makers.at(m.listClass)();
}

// Reads the top-level lines in the order shown, so comparing the result with a literal vector
// checks the sorting as well as the texts. Column 0 is the name; the status tables have their user
// level in column 1.
std::vector<std::string> captions(const QTreeWidget* list, int column = 0) {
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(column).toStdString());
  return out;
}

// A query without a value gives -1. No count(*) can return that, so a failed count cannot pass for
// an empty table.
int rowCount(const std::string& table) {
  return static_cast<int>(DataModule_SQLServer->selectInteger("select count(*) from " + table).value_or(-1));
}

std::string nameOf(const Member& m, int id) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select " + m.nameColumn + " from " + m.table + " where " + m.idColumn + "=?",
                                       {db::Value(int64_t{id})}))
    return "<none>";
  return ds.field(0).asString();
}

// Qt keeps the selected lines and the current line as separate states, so both are set to match
// what a user's click would leave. The index must be a valid line: topLevelItem returns null
// outside the range and the result is used at once.
void select(QTreeWidget* list, int index) {
  list->clearSelection();
  list->topLevelItem(index)->setSelected(true);
  list->setCurrentItem(list->topLevelItem(index));
}

// Gives a position, not an id, so a test can tell whether the selection kept its place after the
// list was refilled. The result is -1 when no line is selected.
int selectedIndex(const QTreeWidget* list) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) return i;
  return -1;
}

// A real mouse click, so that what the handler throws passes through the application's notify.
void realClick(QWidget& parent, const std::string& name) {
  auto* b = testsupport::control<QAbstractButton>(parent, name);
  // A failed ASSERT returns from this helper alone, not from the test that called it. The test
  // then goes on and reports the missing effects of the click too.
  ASSERT_NE(b, nullptr);
  QTest::mouseClick(b, Qt::LeftButton);
  // Delivers what the click has queued, so the caller can check message boxes and windows straight
  // after the call.
  QApplication::processEvents();
}

// googletest builds a new fixture for each test, so rows changed by one test do not reach the
// next. Members are built in the order written and destroyed in reverse, which keeps the database
// in place until the recorder and the modal driver are gone.
class ReferenceTables : public ::testing::Test {
 protected:
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(ReferenceTables, ListsShowTheirRowsInNameOrderWithoutBuiltInRows) {
  // The key is the member's table name. "(not specified)" is expected for agencies and HearSources
  // and stands first there, because a bracket sorts before the letters.
  const std::map<std::string, std::vector<std::string>> expected = {
      {"agencies", {"(not specified)", "Kestlebury Housing Support", "Riverside Tenancy Project", "Thornby Family Centre"}},
      {"benefits", {"Housing benefit", "Income support", "Pension credit"}},
      {"ContactGDPRStatus", {"Anonymised", "Consent given", "Consent withdrawn", "Not yet asked"}},
      {"ContactStatus", {"Active", "Do not deliver", "On hold", "Volunteer"}},
      {"countries", {"Ireland", "Poland", "United Kingdom"}},
      {"ethnicities", {"Mixed or multiple", "Prefer not to say", "White"}},
      {"HearSources", {"(not specified)", "Leaflet", "Local newspaper", "Website", "Word of mouth"}},
      {"InvoiceStatus", {"Awaiting delivery", "Cancelled", "Closed", "Open"}},
      {"regions", {"Kestlebury town", "Marsh End", "Thornby and villages", "Upper Kestlebury"}},
  };
  // One test walks through the members, so the trace carries the list class into each failure
  // message; without it a failure would not tell which window was wrong.
  for (const Member* m : referenceTables::allMembers()) {
    SCOPED_TRACE(m->listClass);
    auto list = makeList(*m);
    EXPECT_EQ(list->objectName().toStdString(), m->listClass);
    EXPECT_EQ(list->windowTitle().toStdString(), m->listCaption);
    QTreeWidget* view = testsupport::control<QTreeWidget>(*list, m->listView);
    // The widget found by name and the public ListView pointer must be the same object, since the
    // later checks use both. ASSERT stops here because the rest reads through view.
    ASSERT_EQ(view, list->ListView);
    EXPECT_EQ(list->getSelectedId(), -1);
    list->fillList(false);
    EXPECT_EQ(captions(view), expected.at(m->table));
    // Every line's id is its row's.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      // Selecting a line and looking its id up in the table must lead back to the line's own
      // caption. An id attached to the wrong line would show here even when the captions are in
      // perfect order.
      select(view, i);
      EXPECT_EQ(nameOf(*m, list->getSelectedId()), captions(view)[static_cast<size_t>(i)]);
    }
    QStringList headers;
    for (int c = 0; c < view->columnCount(); ++c) headers << view->headerItem()->text(c);
    // The user level is tested before the ident, so a member with both columns would be expected
    // to show the user level. A member with neither has the single column "Name".
    const QString wanted = m->userLevelColumn ? "Name,User Level" : m->identColumn ? "Name,Ident" : "Name";
    EXPECT_EQ(headers.join(","), wanted);
    // The tool bar's controls and texts, as the member names them.
    EXPECT_EQ(testsupport::control<QToolButton>(*list, m->newButton)->text().toStdString(), m->newCaption);
    EXPECT_EQ(testsupport::control<QToolButton>(*list, m->editButton)->toolTip().toStdString(), m->editHint);
    EXPECT_EQ(testsupport::control<QToolButton>(*list, m->deleteButton)->toolTip().toStdString(), m->deleteHint);
    EXPECT_EQ(testsupport::control<QToolButton>(*list, "ToolButton_Refresh")->toolTip().toStdString(), m->refreshHint);
    EXPECT_EQ(testsupport::control<QToolButton>(*list, m->exitButton)->toolTip().toStdString(), "Exit");
  }
  // The user levels of the status tables.
  TForm_ContactStatusList statuses;
  statuses.fillList(false);
  // These follow the name order of the lines: Active has 1, Do not deliver 3, On hold 2 and
  // Volunteer 1.
  EXPECT_EQ(captions(statuses.ListView, 1), (std::vector<std::string>{"1", "3", "2", "1"}));
  EXPECT_EQ(testsupport::control<QToolButton>(statuses, "ToolButton_Refresh")->toolTip(), "Refresh List");
}

// Takes each member through the same round and deletes the row it added, so the table ends with
// the count it started with. The steps depend on each other: the edit renames the row that was
// just inserted, and the deletion removes that same row.
TEST_F(ReferenceTables, NewEditCancelAndDeleteInEveryMember) {
  // The apostrophe would end an SQL string literal and the percent sign is a LIKE wildcard, so the
  // name comes back intact only if it is handled purely as data. The leading Z puts it after the
  // demo names, which makes its position predictable.
  const std::string odd = "Zed's \"quoted\" 100% name";
  for (const Member* m : referenceTables::allMembers()) {
    SCOPED_TRACE(m->listClass);
    auto list = makeList(*m);
    list->fillList(false);
    QTreeWidget* view = list->ListView;
    // Table rows and list lines are counted separately because a list may leave out built-in rows,
    // so the two numbers need not agree. Each is later compared with its own starting value.
    const int rowsBefore = rowCount(m->table);
    const int linesBefore = view->topLevelItemCount();
    select(view, 1);

    // Cancel and Esc on a new row add nothing and leave the list as it was.
    modals.expect(m->editClass, [&](QDialog& d) {
      testsupport::typeText(d, m->controls.front().name, "Discarded");
      testsupport::click(d, "Button_Cancel");
    });
    // Both handlers are set up before newRecord is called, because the dialog has to be answered
    // while that call is still running. The first call meets the Cancel handler and the second the
    // Esc handler.
    modals.expect(m->editClass, [&](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    list->newRecord();
    list->newRecord();
    EXPECT_EQ(rowCount(m->table), rowsBefore);
    EXPECT_EQ(selectedIndex(view), 1);

    // New: the preset name, focused; Save inserts and the row sorts into its place.
    modals.expect(m->editClass, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), m->newRowCaption);
      auto* name = testsupport::control<QLineEdit>(d, m->controls.front().name);
      EXPECT_EQ(name->text().toStdString(), m->presets.front().value.toText());
      // A window that is not active has no focus widget in Qt, for instance when the tests run
      // without a real desktop. A null focusWidget is therefore accepted in place of the focused
      // edit.
      EXPECT_TRUE(name->hasFocus() || QApplication::focusWidget() == nullptr);
      // Members with more than one control also offer the user level, which must start at 1 on a
      // new row.
      if (m->controls.size() > 1) {
        EXPECT_EQ(testsupport::control<QLineEdit>(d, "DBEdit_UserLevel")->text(), "1");
      }
      testsupport::typeText(d, m->controls.front().name, odd);
      QTest::keyClick(name, Qt::Key_Return);  // Enter saves
      EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    list->newRecord();
    EXPECT_EQ(rowCount(m->table), rowsBefore + 1);
    // ASSERT, because the code below selects the line at index linesBefore, which exists only if
    // the new row is shown.
    ASSERT_EQ(view->topLevelItemCount(), linesBefore + 1);
    EXPECT_EQ(captions(view).back(), odd);  // "Z" sorts last
    EXPECT_EQ(selectedIndex(view), 1) << "the selection keeps its position";

    // Edit: the row's values; Save writes the changed name.
    select(view, linesBefore);
    // The id is kept because the edit changes the name; afterwards it is the one fixed way to find
    // the row again.
    const int id = list->getSelectedId();
    EXPECT_EQ(nameOf(*m, id), odd);
    modals.expect(m->editClass, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), m->editRowCaption);
      EXPECT_EQ(testsupport::control<QLineEdit>(d, m->controls.front().name)->text().toStdString(), odd);
      testsupport::typeText(d, m->controls.front().name, "Zz renamed");
      // The edit is saved with the button, whereas the new row was saved with Enter, so both ways
      // of saving are used for each member.
      testsupport::click(d, "Button_Save");
    });
    list->editSelected();
    EXPECT_EQ(nameOf(*m, id), "Zz renamed");
    EXPECT_EQ(captions(view).back(), "Zz renamed");

    // Delete: not after No, and after Yes with the position kept (the last line now).
    boxes.clear();
    // The answer is queued first because the question comes up inside deleteSelected. The new row
    // is unused, not the default and not the only one, so the guarded tables ask here too instead
    // of refusing.
    boxes.answerNext(MsgNo);
    list->deleteSelected();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, m->questionCaption);
    EXPECT_EQ(boxes.last().text, m->question);
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
    EXPECT_EQ(rowCount(m->table), rowsBefore + 1);
    boxes.answerNext(MsgYes);
    list->deleteSelected();
    EXPECT_EQ(rowCount(m->table), rowsBefore);
    EXPECT_EQ(view->topLevelItemCount(), linesBefore);
    // The deleted line was the last, so its index is gone after the refill and the selection moves
    // to the nearest one left. With 4 lines at the start, index 4 was deleted and index 3 is
    // selected.
    EXPECT_EQ(selectedIndex(view), linesBefore - 1);

    // Nothing selected: Edit and Delete do nothing.
    view->clearSelection();
    // Drops the boxes of the earlier deletions, so the check below speaks for these two calls
    // alone.
    boxes.clear();
    list->editSelected();
    list->deleteSelected();
    EXPECT_TRUE(boxes.empty());
  }
}

// Each case builds one reason for refusing, or two at once, on a row of its own and expects a
// single message. The "both" cases fix which reason is tested first: contact and GDPR statuses
// report the use, hear sources report the default.
TEST_F(ReferenceTables, GuardedDeletionsRefuseInTheirOrder) {
  TDataModule_SQLServer& m = db.module();
  auto contactsWith = [&](const std::string& column, int id, int count) {
    // Numbers start at 9000 so that the clean-up can find these contacts again by number. Twelve
    // contacts take 9000 to 9011.
    for (int i = 0; i < count; ++i)
      m.RunExecQuery("insert into contacts (ContactNumber, " + column + ") values (?, ?)",
                     {db::Value(int64_t{9000 + i}), db::Value(int64_t{id})});
  };
  // Fixture rows: a new row of the guarded table for each case.
  auto addRow = [&](const Member& member) {
    // The added rows are not removed after their case, so later lists can hold several lines
    // called "Guarded row". That is why the loop below searches by id and not by caption. The id
    // must be read before another insert replaces it.
    m.RunExecQuery("insert into " + member.table + " (" + member.nameColumn + ") values ('Guarded row')");
    return static_cast<int>(m.lastInsertId());
  };
  struct Case {
    const Member* member;
    std::string setUp;  // "in use", "default", "both" or "none"
    std::string text;
  };
  const Member& gdpr = referenceTables::contactGDPRStatuses();
  const Member& status = referenceTables::contactStatuses();
  const Member& invoice = referenceTables::invoiceStatuses();
  const Member& hear = referenceTables::hearSources();
  // Names the contacts column that points at each table. Invoice statuses have no entry, so at()
  // would throw for an "in use" or "both" case of theirs; the cases list just "default" for them.
  const std::map<const Member*, std::string> refersBy = {
      {&gdpr, "fkContactGDPRStatusId"}, {&status, "fkContactStatusId"}, {&hear, "fkHearSourceId"}};
  const Case cases[] = {
      {&gdpr, "in use", gdpr.inUseStem + "12" + gdpr.inUseTail},
      {&gdpr, "default", gdpr.defaultText},
      {&gdpr, "both", gdpr.inUseStem + "12" + gdpr.inUseTail},
      {&status, "in use", status.inUseStem + "12" + status.inUseTail},
      {&status, "default", status.defaultText},
      {&status, "both", status.inUseStem + "12" + status.inUseTail},
      {&invoice, "default", invoice.defaultText},
      {&hear, "in use", hear.inUseStem + "12" + hear.inUseTail},
      {&hear, "default", hear.defaultText},
      {&hear, "both", hear.defaultText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member->listClass + " " + c.setUp);
    const int id = addRow(*c.member);
    if (c.setUp == "in use" || c.setUp == "both") contactsWith(refersBy.at(c.member), id, 12);
    // Remembered so that the options row can be put back at the end of the pass; otherwise the
    // next case would start with this one's row as the default.
    const std::string previousDefault =
        std::to_string(m.selectInteger("select " + c.member->defaultColumn + " from options").value_or(1));
    if (c.setUp == "default" || c.setUp == "both")
      m.RunExecQuery("update options set " + c.member->defaultColumn + "=" + std::to_string(id));
    auto list = makeList(*c.member);
    list->fillList(false);
    // Selects line after line until the selected id is the new row's. If the id is not found the
    // loop ends on the last line, and the ASSERT below stops the test before a wrong row is
    // deleted.
    for (int i = 0; i < list->ListView->topLevelItemCount() && list->getSelectedId() != id; ++i)
      select(list->ListView, i);
    ASSERT_EQ(list->getSelectedId(), id);
    const auto before = captions(list->ListView);
    const int rows = rowCount(c.member->table);
    boxes.clear();
    list->deleteSelected();
    // No answer has been queued: the refusal has to come in place of the yes/no question, as one
    // box with just an OK button.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Cannot Delete");
    EXPECT_EQ(boxes.last().text, c.text);
    EXPECT_EQ(boxes.last().icon, c.member->refusalIcon);
    EXPECT_EQ(boxes.last().buttons, MsgOk);
    EXPECT_EQ(rowCount(c.member->table), rows);
    EXPECT_EQ(captions(list->ListView), before);
    // Put the fixture back for the next case.
    m.RunExecQuery("delete from contacts where ContactNumber >= 9000");
    m.RunExecQuery("update options set " + c.member->defaultColumn + "=" + previousDefault);
  }
}

// Uses its own database without the demo rows, hence TEST and not the fixture. With one row in
// each guarded table the last-row rule can be reached.
TEST(ReferenceTablesAlone, TheOnlyRowOfAGuardedTableIsRefusedEvenUnused) {
  testsupport::TestDatabase db;  // the reference rows only: one row in each
  testsupport::MessageBoxRecorder boxes;
  TDataModule_SQLServer& m = db.module();
  for (const Member* member : {&referenceTables::contactGDPRStatuses(), &referenceTables::contactStatuses(),
                               &referenceTables::invoiceStatuses(), &referenceTables::hearSources()}) {
    SCOPED_TRACE(member->listClass);
    // Unused and not the default.
    m.RunExecQuery("update options set " + member->defaultColumn + "=-1");
    auto list = makeList(*member);
    list->fillList(false);
    ASSERT_EQ(list->ListView->topLevelItemCount(), 1);
    select(list->ListView, 0);
    boxes.clear();
    list->deleteSelected();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, member->lastRowText);
    EXPECT_EQ(rowCount(member->table), 1);
  }
}

TEST_F(ReferenceTables, RefusalsOfTheDatabaseReachTheApplicationsHandler) {
  // A report left by an earlier run would satisfy the exists() check below, so it is removed
  // before anything is provoked.
  QFile::remove(QString::fromStdString(crashHandler::bugReportPath()));
  // A plain member's row in use: agency 2 is named by a demo contact.
  TForm_Agency_List agencies;
  agencies.fillList(false);
  agencies.show();
  select(agencies.ListView, 1);
  ASSERT_EQ(agencies.getSelectedId(), 2);
  const auto before = captions(agencies.ListView);
  boxes.answerNext(MsgYes);
  // Agencies are not guarded by a check of their own: the question is asked, Yes is answered and
  // the database then refuses the delete. The exception leaves the click handler, and the
  // application turns it into the second box and the report file.
  realClick(agencies, "ToolButton_DeleteAgency");
  ASSERT_EQ(boxes.count(), 2u);  // the question, then the error
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_NE(boxes.last().text.find(crashHandler::bugReportPath()), std::string::npos) << boxes.last().text;
  EXPECT_EQ(nameOf(referenceTables::agencies(), 2), "Kestlebury Housing Support");
  EXPECT_EQ(captions(agencies.ListView), before);
  EXPECT_EQ(selectedIndex(agencies.ListView), 1) << "the list was not refilled";
  EXPECT_TRUE(agencies.isVisible());
  QFile report(QString::fromStdString(crashHandler::bugReportPath()));
  EXPECT_TRUE(report.exists());

  // A post the database refuses: the dialog stays open with the typed text; Cancel adds nothing.
  db.refuseStatements("regions", "INSERT");
  TForm_Region_List regions;
  regions.fillList(false);
  const int rows = rowCount("regions");
  // Clears the agency's two boxes so that the count inside the dialog covers the refused save
  // alone.
  boxes.clear();
  modals.expect("TForm_Region_Edit", [&](QDialog& d) {
    testsupport::typeText(d, "DBEdit_RegionName", "Refused region");
    // A real click again, so the error passes through the application's handler and does not
    // escape into this lambda.
    realClick(d, "Button_Save");
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(testsupport::control<QLineEdit>(d, "DBEdit_RegionName")->text(), "Refused region");
    EXPECT_FALSE(static_cast<ReferenceTableEdit&>(d).wasSaved());
    // The dialog has to be closed here, since newRecord does not return while it is open.
    testsupport::click(d, "Button_Cancel");
  });
  regions.newRecord();
  EXPECT_EQ(rowCount("regions"), rows);
  agencies.hide();
}

TEST_F(ReferenceTables, TheDefaultRegionIsMarkedAndToggled) {
  TDataModule_SQLServer& m = db.module();
  // Ids and positions differ in this list: Kestlebury town has id 2, Marsh End 4 and Thornby and
  // villages 3. A toggle that stored the line's position instead of its id would fail below.
  m.RunExecQuery("update options set DefaultRegionId=3");  // Thornby and villages
  TForm_Region_List list;
  list.fillList(false);
  EXPECT_EQ(captions(list.ListView),
            (std::vector<std::string>{"Kestlebury town", "Marsh End", "Thornby and villages (default)", "Upper Kestlebury"}));
  EXPECT_NE(list.Label_Tip, nullptr);
  EXPECT_EQ(list.Label_Tip->text().toStdString(),
            "Tip: If no default region is set new addresses will default to \"(not specified)\".  Use \"Toggle "
            "Default\" to set/unset the default region.");
  // On the default: no default region (1).
  select(list.ListView, 2);
  testsupport::click(list, "ToolButton_ToggleDefault");
  // Region 1 is what the options hold when no default is set, so toggling the marked line off
  // writes 1 and not null. An empty result would not compare equal to 1 either.
  EXPECT_EQ(m.selectInteger("select DefaultRegionId from options"), 1);
  EXPECT_EQ(captions(list.ListView)[2], "Thornby and villages");
  EXPECT_EQ(selectedIndex(list.ListView), 2);
  // On another: it becomes the default and carries the mark.
  select(list.ListView, 0);
  testsupport::click(list, "ToolButton_ToggleDefault");
  EXPECT_EQ(m.selectInteger("select DefaultRegionId from options"), 2);
  EXPECT_EQ(captions(list.ListView)[0], "Kestlebury town (default)");
  select(list.ListView, 1);
  testsupport::click(list, "ToolButton_ToggleDefault");
  EXPECT_EQ(m.selectInteger("select DefaultRegionId from options"), 4);
  // Setting a new default must also take the mark off the old line, so both lines are checked.
  EXPECT_EQ(captions(list.ListView)[0], "Kestlebury town");
  EXPECT_EQ(captions(list.ListView)[1], "Marsh End (default)");
}

TEST_F(ReferenceTables, TheAgenciesProcedures) {
  TDataModule_SQLServer& m = db.module();
  // One disabled agency makes the three forms of the call distinguishable; without it they would
  // return the same rows.
  m.RunExecQuery("update agencies set disabled=1 where AgencyId=3");
  // Joins the rows into one string as id:name:flag; so a single comparison covers the rows, their
  // order and the disabled flag. EXPECT is used because ASSERT cannot stand in a lambda that
  // returns a value.
  auto names = [&](const std::string& sql) {
    DataSet ds;
    EXPECT_TRUE(m.RunSelectQuery(ds, sql));
    std::string out;
    while (!ds.eof()) {
      out += ds.fieldByName("AgencyId").asString() + ":" + ds.fieldByName("AgencyName").asString() + ":" +
             (ds.fieldByName("disabled").asBoolean() ? "1" : "0") + ";";
      ds.next();
    }
    return out;
  };
  // The order is by name, not by id, which is why agency 4, Riverside, comes before agency 3,
  // Thornby.
  const std::string every =
      "1:(not specified):0;2:Kestlebury Housing Support:0;4:Riverside Tenancy Project:0;3:Thornby Family Centre:1;";
  EXPECT_EQ(names("EXEC sp_agencies_selectAgencies"), every);  // omitted means every agency
  EXPECT_EQ(names("EXEC sp_agencies_selectAgencies @excludeDisabled=0"), every);
  EXPECT_EQ(names("EXEC sp_agencies_selectAgencies @excludeDisabled=1"),
            "1:(not specified):0;2:Kestlebury Housing Support:0;4:Riverside Tenancy Project:0;");
  EXPECT_EQ(names("EXEC sp_agencies_selectAgencies @excludeDisabled=0, @agencyId=3"), "3:Thornby Family Centre:1;");
  // The result is the number of rows removed. Four agencies become three, and the refused deletion
  // of agency 2 below must leave it at three.
  EXPECT_EQ(m.RunExecQuery("EXEC sp_agencies_deleteAgency @agencyId=4"), 1);
  EXPECT_EQ(rowCount("agencies"), 3);
  EXPECT_THROW(m.RunExecQuery("EXEC sp_agencies_deleteAgency @agencyId=2"), DatabaseError);  // in use
  EXPECT_EQ(rowCount("agencies"), 3);
}

}  // namespace
