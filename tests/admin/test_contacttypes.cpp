// The contact types list and edit dialog: the six minimums in the list and in the dialog's spin
// boxes, new and edited types, deletion refused by the database, and the propagation of one
// type's rules to every other type with its refusals.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "admin/contacttypes.h"
#include "core/datamodule_sqlserver.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

namespace {

// Every line as "name:title,first,surname,company,address,postcode".
std::vector<std::string> lines(const QTreeWidget* list) {
  // Rows come out in the order the widget shows them, so a comparison with this result also checks
  // the sort order.
  std::vector<std::string> out;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    std::string line = item->text(0).toStdString() + ":";
    // Column 0 is the name and columns 1 to 6 are the minimums, so a row reads as
    // "Organisation:0,0,0,3,5,5", with no comma before the first number.
    for (int c = 1; c <= 6; ++c) line += (c > 1 ? "," : "") + item->text(c).toStdString();
    out.push_back(line);
  }
  return out;
}

// The stored minimums of one type, as in lines().
std::string stored(int id) {
  DataSet ds;
  if (!DataModule_SQLServer->selectRow(ds, "select * from ContactTypes where ContactTypeId=?", {db::Value(int64_t{id})}))
    return "<none>";
  std::string out = ds.fieldByName("ContactTypeName").asString() + ":";
  // The order must stay that of the list's columns 1 to 6. Only then can a result of stored() be
  // compared with the same text as a line of lines().
  const char* columns[] = {"MinTitleLen", "MinFirstNameLen", "MinSurnameLen", "MinCompanyNameLen", "MinAddressLen",
                           "MinPostCodeLen"};
  for (size_t i = 0; i < 6; ++i) out += (i ? "," : "") + ds.fieldByName(columns[i]).asString();
  return out;
}

// Selects a type as a user would, by the id that each row keeps under Qt::UserRole in column 0.
// The row's position is not used, because it can change whenever the list is refilled.
void selectId(TForm_ContactType_List& list, int id) {
  QTreeWidget* view = list.ListView_ContactTypes;
  // An earlier selection has to go first, or two rows could be selected at once.
  view->clearSelection();
  for (int i = 0; i < view->topLevelItemCount(); ++i)
    if (view->topLevelItem(i)->data(0, Qt::UserRole).toInt() == id) {
      view->setCurrentItem(view->topLevelItem(i));
      view->topLevelItem(i)->setSelected(true);
    }
  // Fails when no row carries the id. A fatal assertion in a helper leaves only the helper, so the
  // calling test still runs on after it.
  ASSERT_EQ(list.getSelectedId(), id);
}

class ContactTypes : public ::testing::Test {
 protected:
  // The demo data supplies the three types the tests rely on: 1 is Individual, 2 is Organisation
  // and 3 is Referred client. As the first member, the database is built before the recorder and
  // the driver and destroyed after them.
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  // A dialog blocks the call that opens it, so its handler has to be registered with expect()
  // before that call.
  testsupport::ModalDriver modals;
};

TEST_F(ContactTypes, TheListShowsTheMinimumsAndTheCount) {
  TForm_ContactType_List list;
  EXPECT_EQ(list.windowTitle(), "Manage Contact Types");
  list.fillList(false);
  QTreeWidget* view = testsupport::control<QTreeWidget>(list, "ListView_ContactTypes");
  // Joined into one text, the headers are checked for wording, order and number in a single
  // comparison.
  QStringList headers;
  for (int c = 0; c < view->columnCount(); ++c) headers << view->headerItem()->text(c);
  EXPECT_EQ(headers.join(","), "Name,Min Title,Min First Name,Min Surname,Min Company,Min Address,Min Post Code");
  EXPECT_EQ(lines(view), (std::vector<std::string>{"Individual:0,0,0,0,0,0", "Organisation:0,0,0,3,5,5",
                                                   "Referred client:1,1,2,0,5,5"}));
  EXPECT_EQ(list.Label_Count->text(), "3 entries");
  // Filling the list selects nothing, and -1 stands for no selection.
  EXPECT_EQ(list.getSelectedId(), -1);
  EXPECT_EQ(list.ToolButton_NewContactType->text(), "New Contact Type");
  EXPECT_EQ(list.ToolButton_EditContactType->toolTip(), "Edit Contact Type");
  EXPECT_EQ(list.ToolButton_DeleteContactType->toolTip(), "Delete Contact Type");
  EXPECT_EQ(list.ToolButton_PropagateValidation->text(), "Propagate Selected Validation Settings");
  EXPECT_EQ(list.ToolButton_Refresh->text(), "Refresh List");
  EXPECT_EQ(list.ToolButton_Exit->toolTip(), "Exit");
  // The columns are fitted to their texts.
  EXPECT_GE(view->columnWidth(0), view->fontMetrics().horizontalAdvance("Referred client"));
}

TEST_F(ContactTypes, NewAndEditedTypesThroughTheSpinBoxes) {
  TForm_ContactType_List list;
  list.fillList(false);
  int id = -1;
  modals.expect("TForm_ContactType_Edit", [&](QDialog& d) {
    auto& edit = static_cast<TForm_ContactType_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "New Contact Type");
    EXPECT_EQ(edit.DBEdit_ContactTypeName->text(), "New contact type");
    const QSpinBox* spins[] = {edit.JvDBSpinEdit_MinTitleLen,       edit.JvDBSpinEdit_MinFirstNameLen,
                               edit.JvDBSpinEdit_MinSurnameLen,     edit.JvDBSpinEdit_MinCompanyNameLen,
                               edit.JvDBSpinEdit_MinAddressLen,     edit.JvDBSpinEdit_MinPostCodeLen};
    // The upper limits in the order of spins: 16 for the title, the three names and the company, 8
    // for the address and the post code.
    const int highest[] = {16, 16, 16, 16, 8, 8};
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(spins[i]->value(), 0);
      EXPECT_EQ(spins[i]->minimum(), 0);
      EXPECT_EQ(spins[i]->maximum(), highest[i]);
    }
    testsupport::typeText(d, "DBEdit_ContactTypeName", "Zero rules");
    testsupport::click(d, "Button_Save");
    // Read after the click on Save, when the new row has its id, and while the dialog still
    // exists.
    id = edit.getId();
  });
  list.newRecord();
  EXPECT_EQ(stored(id), "Zero rules:0,0,0,0,0,0");
  // The list has been refilled by newRecord() itself, and the new name is its last line.
  EXPECT_EQ(lines(list.ListView_ContactTypes).back(), "Zero rules:0,0,0,0,0,0");
  EXPECT_EQ(list.Label_Count->text(), "4 entries");

  // An edit writes what the spin boxes were set to; a value past the range stops at its end.
  selectId(list, 2);
  modals.expect("TForm_ContactType_Edit", [&](QDialog& d) {
    auto& edit = static_cast<TForm_ContactType_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "Edit Contact Type");
    // The stored 3 shows that the dialog loaded the selected type and not a blank one.
    EXPECT_EQ(edit.JvDBSpinEdit_MinCompanyNameLen->value(), 3);
    edit.JvDBSpinEdit_MinTitleLen->setValue(4);
    // QSpinBox::setValue() clamps to the maximum, so 20 becomes 8, and 8 is what the save writes.
    edit.JvDBSpinEdit_MinPostCodeLen->setValue(20);
    testsupport::click(d, "Button_Save");
  });
  list.editSelected();
  // Only the first and last minimums were touched; 0,0,3,5 between them must come through the save
  // unchanged.
  EXPECT_EQ(stored(2), "Organisation:4,0,0,3,5,8");
  EXPECT_EQ(lines(list.ListView_ContactTypes)[1], "Organisation:4,0,0,3,5,8");

  // Cancel writes nothing.
  modals.expect("TForm_ContactType_Edit", [&](QDialog& d) {
    // 9 lies within the range of 0 to 16, so it would show up in the row if Cancel saved anything.
    static_cast<TForm_ContactType_Edit&>(d).JvDBSpinEdit_MinTitleLen->setValue(9);
    testsupport::click(d, "Button_Cancel");
  });
  list.editSelected();
  EXPECT_EQ(stored(2), "Organisation:4,0,0,3,5,8");
}

TEST_F(ContactTypes, PropagationCopiesTheStoredRulesToEveryOtherType) {
  TForm_ContactType_List list;
  list.fillList(false);

  // Nothing selected: the box, and no question.
  list.ToolButton_PropagateValidationClick();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Contact Type Selected");
  EXPECT_EQ(boxes.last().text, "No contact type is selected.  Please select a contact type and try again.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);

  // No to the question changes nothing.
  selectId(list, 3);
  // The recorder keeps counting until it is cleared. The answer is queued before the click because
  // the question is answered while the click is still being handled.
  boxes.clear();
  boxes.answerNext(MsgNo);
  list.ToolButton_PropagateValidationClick();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm Propagation");
  EXPECT_EQ(boxes.last().text,
            "Validation rules for the current contact type will be propagated to all contact types.  Continue?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(stored(1), "Individual:0,0,0,0,0,0");

  // The rules as stored now, saved elsewhere after the list was filled, are what is copied.
  DataModule_SQLServer->RunExecQuery(
      "update ContactTypes set MinTitleLen=2, MinFirstNameLen=1, MinSurnameLen=3, MinCompanyNameLen=0, "
      "MinAddressLen=5, MinPostCodeLen=6 where ContactTypeId=3");
  // This type is not in the list yet. Its 9 must still be overwritten, which shows that the
  // propagation works on the rows of the table and not on the lines on screen.
  DataModule_SQLServer->RunExecQuery("insert into ContactTypes (ContactTypeName, MinTitleLen) values ('Trade', 9)");
  boxes.clear();
  boxes.answerNext(MsgYes);
  list.ToolButton_PropagateValidationClick();
  // The question and then the result.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Propagation Complete");
  EXPECT_EQ(boxes.last().text, "The validation settings have been successfully propagated to all contact types.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
  // Trade appears here although the test did not call fillList() again, so the propagation refills
  // the list after writing.
  EXPECT_EQ(lines(list.ListView_ContactTypes),
            (std::vector<std::string>{"Individual:2,1,3,0,5,6", "Organisation:2,1,3,0,5,6", "Referred client:2,1,3,0,5,6",
                                      "Trade:2,1,3,0,5,6"}));
  EXPECT_EQ(list.getSelectedId(), 3) << "the selection keeps its place";

  // A type removed meanwhile: "Record Not Found", nothing written.
  DataModule_SQLServer->RunExecQuery("update ContactTypes set MinTitleLen=7 where ContactTypeId=1");
  const int trade = static_cast<int>(
      DataModule_SQLServer->selectInteger("select ContactTypeId from ContactTypes where ContactTypeName='Trade'").value());
  selectId(list, trade);
  // The row is deleted behind the list's back: the line stays on screen and selected, with an id
  // that no longer exists.
  DataModule_SQLServer->RunExecQuery("delete from ContactTypes where ContactTypeId=" + std::to_string(trade));
  boxes.clear();
  boxes.answerNext(MsgYes);
  list.ToolButton_PropagateValidationClick();
  // The question still comes first; the missing row is noticed only after Yes.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Record Not Found");
  EXPECT_EQ(boxes.last().text,
            "The selected record was not found, it may have been removed by another user.  Refresh the list and try "
            "again.");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  // The 7 is intact, and the other five values are those of the earlier successful propagation.
  EXPECT_EQ(stored(1), "Individual:7,1,3,0,5,6");
}

// Stands outside the fixture because that one loads the demo data, while these cases need a table
// with a single type.
TEST(ContactTypesAlone, OneTypeAnEmptyTableAndDeletion) {
  testsupport::TestDatabase db;  // the reference rows: the type Individual only
  testsupport::MessageBoxRecorder boxes;
  TForm_ContactType_List list;
  list.fillList(false);
  ASSERT_EQ(list.ListView_ContactTypes->topLevelItemCount(), 1);
  // One type: no other row to write, and still "Propagation Complete".
  selectId(list, 1);
  boxes.answerNext(MsgYes);
  list.ToolButton_PropagateValidationClick();
  // Having nothing to write is not an error: the question and the completion message both appear.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Propagation Complete");

  // A type that contacts use is refused by the database; the list still shows it.
  boxes.clear();
  boxes.answerNext(MsgYes);
  // The exception leaves deleteSelected() and reaches the caller. The only box recorded is the
  // question asked before the attempt.
  EXPECT_THROW(list.deleteSelected(), DatabaseError);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "If a contact type has associated contacts the deletion will fail as it is in use.\n\nAttempt to delete "
            "now?");
  EXPECT_EQ(stored(1), "Individual:0,0,0,0,0,0");
  EXPECT_EQ(lines(list.ListView_ContactTypes), (std::vector<std::string>{"Individual:0,0,0,0,0,0"}));

  // An unused type goes after Yes.
  DataModule_SQLServer->RunExecQuery("insert into ContactTypes (ContactTypeName) values ('Unused')");
  // The row was inserted directly, so the list has to be refilled before the new type can be
  // selected.
  list.fillList(true);
  selectId(list, static_cast<int>(DataModule_SQLServer->lastInsertId()));
  boxes.answerNext(MsgYes);
  list.deleteSelected();
  EXPECT_EQ(lines(list.ListView_ContactTypes), (std::vector<std::string>{"Individual:0,0,0,0,0,0"}));
  EXPECT_EQ(list.Label_Count->text(), "1 entries");

  // An empty table: an empty list and "0 entries".
  DataModule_SQLServer->RunExecQuery("update options set DefaultContactTypeId=-1");
  db.withoutKeyChecks("DELETE FROM [ContactTypes]");  // the placeholder contact's type too
  list.fillList(true);
  EXPECT_EQ(list.ListView_ContactTypes->topLevelItemCount(), 0);
  EXPECT_EQ(list.Label_Count->text(), "0 entries");
}

}  // namespace
