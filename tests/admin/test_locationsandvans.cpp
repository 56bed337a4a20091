// The site locations and vans lists and dialogs on a created database with the demo rows: the
// lists' columns (built-in and hidden rows included), the location guard counting the items that
// are not built in, the presets of new rows, a van edited through its procedure's row, and
// deletions the database refuses.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "admin/locationsandvans.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "support/listlines.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"

namespace {

using testsupport::columnTexts;

// Runs a select of one whole number, which may be a count or a column such as MaxItems. No result
// gives -1, so a select that finds nothing can not pass for a count of 0.
int count(const std::string& sql) { return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1)); }

// Adds a location directly, without the dialog, and returns its id. The id is read straight after
// the insert, before another insert can replace it.
int addLocation(const std::string& name, bool builtIn) {
  DataModule_SQLServer->RunExecQuery("insert into ItemLocations (LocationName, system) values (?, ?)",
                                     {db::Value(name), db::Value(builtIn ? 1 : 0)});
  return static_cast<int>(DataModule_SQLServer->lastInsertId());
}

// Puts n items on a location, either ordinary ones or ones marked as built in, which the location
// guard leaves out of its count.
void addItems(int locationId, int n, bool builtIn) {
  // Static, so that the numbers run on between calls: three items take 90000 to 90002 and the next
  // call starts at 90003.
  static int number = 90000;
  for (int i = 0; i < n; ++i)
    DataModule_SQLServer->RunExecQuery(
        "insert into items (ItemNumber, fkItemTypeId, fkItemStatusId, fkLocationId, system) values (?, 1, 1, ?, ?)",
        {db::Value(int64_t{number++}), db::Value(int64_t{locationId}), db::Value(builtIn ? 1 : 0)});
}

// The boxes recorder answers the message boxes and the modal driver works the edit dialogs the
// lists open. Both act while the list's own call is still running, so they are told what to do
// beforehand.
class LocationsAndVans : public ::testing::Test {
 protected:
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

TEST_F(LocationsAndVans, TheLocationsListShowsBuiltInAndHiddenRows) {
  const int builtIn = addLocation("Returns cage", true);
  TForm_Locations_List list;
  list.fillList(false);
  QTreeWidget* view = list.ListView_Locations;
  EXPECT_EQ(list.windowTitle(), "Manage Locations");
  // The rows come sorted by name, and the built-in Returns cage is among them.
  EXPECT_EQ(columnTexts(view, 0), (std::vector<std::string>{"Old Market Stall", "Returns cage", "Riverside Centre",
                                                       "Station Road Shop", "Thornby Warehouse"}));
  // The second column tells whether a location is hidden; Old Market Stall is the demo's hidden
  // one.
  EXPECT_EQ(columnTexts(view, 1), (std::vector<std::string>{"True", "False", "False", "False", "False"}));
  // Returns cage is the second line, so index 1 of the third column has to be the id that its
  // insert gave.
  EXPECT_EQ(columnTexts(view, 2)[1], std::to_string(builtIn));
  EXPECT_EQ(view->columnWidth(1), 96);
  EXPECT_EQ(view->header()->sectionResizeMode(1), QHeaderView::Fixed);
  EXPECT_EQ(view->columnWidth(2), 80);
  EXPECT_EQ(list.Label_Tip->text(),
            "Tip: The default location can be set in the Client Options so each site can view its own stock by "
            "default.");
  testsupport::selectLineNamed(view, "Station Road Shop");
  // The result is the database id, not the position: Station Road Shop is the fourth line and has
  // id 2.
  EXPECT_EQ(list.getSelectedId(), 2);
}

TEST_F(LocationsAndVans, TheLocationGuardCountsItemsThatAreNotBuiltIn) {
  // Loft holds five items, three ordinary and two built in, so the message has to say 3. Archive
  // holds built-in items alone, which makes the guard's count 0.
  const int used = addLocation("Loft", false);
  addItems(used, 3, false);
  addItems(used, 2, true);
  const int builtInOnly = addLocation("Archive", false);
  addItems(builtInOnly, 2, true);
  TForm_Locations_List list;
  list.fillList(false);

  testsupport::selectLineNamed(list.ListView_Locations, "Loft");
  // No answer is set, because the guard stops the deletion before the question is asked.
  list.deleteSelected();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Location in Use");
  EXPECT_EQ(boxes.last().text,
            "This location can not be deleted because it is currently assigned to 3 existing items\n\n.The location of "
            "these items will need to updated before this location can be removed");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(count("select count(*) from ItemLocations where LocationName='Loft'"), 1);

  // Built-in items only: the guard passes, the question is asked, and the database refuses.
  testsupport::selectLineNamed(list.ListView_Locations, "Archive");
  boxes.clear();
  boxes.answerNext(MsgYes);
  // Called directly and not through a button, so the database error reaches the test. The two
  // built-in items still refer to the location, and that makes the database refuse.
  EXPECT_THROW(list.deleteSelected(), DatabaseError);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text, "Are you sure that you want to delete this location?");
  EXPECT_EQ(boxes.last().icon, MsgIcon::None);
  EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
  EXPECT_EQ(count("select count(*) from ItemLocations where LocationName='Archive'"), 1);

  // An unused location goes after Yes, not after No.
  addLocation("Spare room", false);
  // The row was added behind the list's back, so the list has to be filled again before the line
  // can be selected.
  list.fillList(true);
  testsupport::selectLineNamed(list.ListView_Locations, "Spare room");
  boxes.answerNext(MsgNo);
  list.deleteSelected();
  EXPECT_EQ(count("select count(*) from ItemLocations where LocationName='Spare room'"), 1);
  // The line is not selected again: answering No leaves the selection as it was, and the second
  // call acts on the same location.
  boxes.answerNext(MsgYes);
  list.deleteSelected();
  EXPECT_EQ(count("select count(*) from ItemLocations where LocationName='Spare room'"), 0);
  // Four demo locations with Loft and Archive make six. The list was not filled again by the test,
  // so a deletion refreshes it.
  EXPECT_EQ(list.ListView_Locations->topLevelItemCount(), 6);
}

TEST_F(LocationsAndVans, ANewLocationIsVisibleWithACentredHeaderAndALeftFooter) {
  TForm_Locations_List list;
  list.fillList(false);
  // Set up before the button is clicked: the dialog is modal, so the click does not return until
  // the dialog is closed, and this work runs in between.
  modals.expect("TForm_Location_Edit", [](QDialog& d) {
    // The cast relies on the class name given to expect, which is the dialog the driver hands
    // over.
    auto& edit = static_cast<TForm_Location_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "New Location");
    EXPECT_EQ(edit.DBEdit_LocationName->text(), "New location");
    EXPECT_FALSE(edit.DBCheckBox_Disabled->isChecked());
    EXPECT_EQ(edit.DBMemo_ReceiptHeader->toPlainText(), "");
    EXPECT_EQ(edit.DBMemo_ReceiptFooter->toPlainText(), "");
    EXPECT_TRUE(edit.DBCheckBox_CentreReceiptHeader->isChecked());
    EXPECT_FALSE(edit.DBCheckBox_CentreReceiptFooter->isChecked());
    EXPECT_FALSE(edit.DBCheckBox1->isChecked());
    testsupport::typeText(d, "DBEdit_LocationName", "Canal Street Shop");
    testsupport::typeText(d, "DBEdit_LocationPostCode", "QX1 2BD");
    // Two lines, to show that the line break survives the save, the reading back below and the
    // second opening of the dialog.
    edit.DBMemo_ReceiptHeader->setPlainText("Riverside Reuse\nCanal Street");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_NewLocation");
  DataSet ds;
  // Read back from the table and not from the list, which does not show the post code, receipt
  // texts or centring.
  ASSERT_TRUE(DataModule_SQLServer->selectRow(ds, "select * from ItemLocations where LocationName='Canal Street Shop'"));
  EXPECT_EQ(ds.fieldByName("LocationPostCode").asString(), "QX1 2BD");
  EXPECT_EQ(ds.fieldByName("ReceiptHeader").asString(), "Riverside Reuse\nCanal Street");
  EXPECT_EQ(ds.fieldByName("ReceiptFooter").asString(), "");
  EXPECT_TRUE(ds.fieldByName("CentreReceiptHeader").asBoolean());
  EXPECT_FALSE(ds.fieldByName("CentreReceiptFooter").asBoolean());
  // A location made in the dialog is not built in, so it does not come under the special treatment
  // of such rows.
  EXPECT_FALSE(ds.fieldByName("system").asBoolean());
  EXPECT_FALSE(ds.fieldByName("disabled").asBoolean());
  EXPECT_FALSE(ds.fieldByName("localSoldLabels").asBoolean());
  // The list was refreshed by the save, and the new name sorts before the others.
  EXPECT_EQ(columnTexts(list.ListView_Locations, 0)[0], "Canal Street Shop");

  // Disabling keeps the row in the list, shown hidden.
  testsupport::selectLineNamed(list.ListView_Locations, "Canal Street Shop");
  // The same dialog class serves new and existing locations; the title tells them apart.
  modals.expect("TForm_Location_Edit", [](QDialog& d) {
    auto& edit = static_cast<TForm_Location_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "Edit Location");
    EXPECT_EQ(edit.DBMemo_ReceiptHeader->toPlainText(), "Riverside Reuse\nCanal Street");
    edit.DBCheckBox_Disabled->setChecked(true);
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_EditLocation");
  EXPECT_EQ(columnTexts(list.ListView_Locations, 1)[0], "True");
}

TEST_F(LocationsAndVans, VansNewEditAndARefusedDelete) {
  TForm_Van_List list;
  list.fillList(false);
  QTreeWidget* view = list.ListView_Vans;
  QStringList headers;
  for (int c = 0; c < view->columnCount(); ++c) headers << view->headerItem()->text(c);
  // The headers are joined so that one comparison checks their number, order and wording.
  EXPECT_EQ(headers.join(","), "Name,Status,Max Items,Max Weight,Max Drops,Available");
  EXPECT_EQ(columnTexts(view, 0), (std::vector<std::string>{"Blue van", "Hire van", "White van"}));
  EXPECT_EQ(columnTexts(view, 1), (std::vector<std::string>{"Active", "Active", "Active"}));
  // The columns are compared in line order, Blue van, Hire van, White van, so White van takes 15
  // items and a weight of 800.
  EXPECT_EQ(columnTexts(view, 2), (std::vector<std::string>{"25", "20", "15"}));
  EXPECT_EQ(columnTexts(view, 3), (std::vector<std::string>{"1200", "1000", "800"}));
  EXPECT_EQ(columnTexts(view, 4), (std::vector<std::string>{"4", "3", "5"}));
  EXPECT_EQ(columnTexts(view, 5), (std::vector<std::string>{"True", "False", "True"}));

  // New: visible and available by default; the capacities left empty take the table's.
  modals.expect("TForm_Van_Edit", [](QDialog& d) {
    auto& edit = static_cast<TForm_Van_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "New Van");
    EXPECT_EQ(edit.DBEdit_VanName->text(), "New van");
    EXPECT_FALSE(edit.DBCheckBox_disabled->isChecked());
    EXPECT_TRUE(edit.DBCheckBox_AvailableByDefault->isChecked());
    EXPECT_EQ(edit.DBEdit_MaxItems->text(), "");
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_NewVan");
  // New van sorts between Hire van and White van. It therefore has index 2 in the checks that
  // follow, and White van moves to index 3.
  EXPECT_EQ(columnTexts(view, 0), (std::vector<std::string>{"Blue van", "Hire van", "New van", "White van"}));
  EXPECT_EQ(columnTexts(view, 1)[2], "Active");
  EXPECT_EQ(columnTexts(view, 5)[2], "True");

  // Edit: the procedure's row, posted back; hiding keeps the van listed.
  testsupport::selectLineNamed(view, "White van");
  modals.expect("TForm_Van_Edit", [](QDialog& d) {
    auto& edit = static_cast<TForm_Van_Edit&>(d);
    EXPECT_EQ(d.windowTitle(), "Edit Van");
    // The values shown are those of White van, which has id 2 in the table.
    EXPECT_EQ(edit.DBEdit_MaxWeight->text(), "800");
    EXPECT_EQ(edit.DBMemo_VanNotes->toPlainText(), "Two-person crew");
    testsupport::typeText(d, "DBEdit_MaxItems", "18");
    edit.DBMemo_VanNotes->setPlainText("Two-person crew\nTail lift");
    edit.DBCheckBox_disabled->setChecked(true);
    testsupport::click(d, "Button_Save");
  });
  testsupport::click(list, "ToolButton_EditVan");
  EXPECT_EQ(count("select MaxItems from vans where VanId=2"), 18);
  // The notes are matched with their line break inside the SQL text, so a changed or lost break
  // would give a count of 0.
  EXPECT_EQ(count("select count(*) from vans where VanId=2 and VanNotes='Two-person crew\nTail lift' and disabled=1"), 1);
  EXPECT_EQ(columnTexts(view, 0)[3], "White van");
  // Hiding changes the status from Active to Hidden but not the line's place, since the order goes
  // by name.
  EXPECT_EQ(columnTexts(view, 1)[3], "Hidden");
  EXPECT_EQ(columnTexts(view, 2)[3], "18");

  // A van with drops: asked, then refused by the database, and still listed.
  ASSERT_GT(count("select count(*) from drops where fkVanId=2"), 0);
  boxes.answerNext(MsgYes);
  // White van is still selected after the edit and the refresh it caused, so the deletion is tried
  // on that van.
  EXPECT_THROW(list.deleteSelected(), DatabaseError);
  // The first box of the test: making and editing the vans asked nothing.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "Confirm");
  EXPECT_EQ(boxes.last().text,
            "As vans may be associated with existing data they can be hidden by editing then and ticking the "
            "\"Hidden\" box.\n\nIf a van is associated with existing data it can not be deleted until these "
            "associations have been removed and the deletion will fail.\n\nAttempt to delete now?");
  EXPECT_EQ(count("select count(*) from vans where VanId=2"), 1);
  EXPECT_EQ(columnTexts(view, 0)[3], "White van");

  // The new van, unused, goes.
  testsupport::selectLineNamed(view, "New van");
  boxes.answerNext(MsgYes);
  list.deleteSelected();
  EXPECT_EQ(count("select count(*) from vans where VanName='New van'"), 0);
  EXPECT_EQ(columnTexts(view, 0), (std::vector<std::string>{"Blue van", "Hire van", "White van"}));
}

// Calls the procedure without the list. The return value of RunExecQuery is the number of rows
// affected: 1 for a deleted van and 0 for an id that is not there, which is no error.
TEST_F(LocationsAndVans, TheVanDeleteProcedure) {
  TDataModule_SQLServer& m = db.module();
  // Just the name is given; the other columns take the table's defaults.
  m.RunExecQuery("insert into vans (VanName) values ('Spare van')");
  const int spare = static_cast<int>(m.lastInsertId());
  EXPECT_EQ(m.RunExecQuery("EXEC sp_vans_deleteVan @vanId=" + std::to_string(spare)), 1);
  EXPECT_EQ(count("select count(*) from vans where VanId=" + std::to_string(spare)), 0);
  EXPECT_THROW(m.RunExecQuery("EXEC sp_vans_deleteVan @vanId=2"), DatabaseError);  // drops name it
  EXPECT_EQ(count("select count(*) from vans where VanId=2"), 1);
  EXPECT_EQ(m.RunExecQuery("EXEC sp_vans_deleteVan @vanId=999"), 0);
}

}  // namespace
