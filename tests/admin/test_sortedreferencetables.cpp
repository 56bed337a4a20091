// The sort-ordered pick lists (attachment descriptions, day options, discount reasons, drop
// options, drop time slots): their lists and texts, moves and the renumbering, a move the
// database refuses half-way, new rows going last (also after a save by another workstation), the
// delete guards and refusals, the procedures the forms call, and the six windows reached through
// the real administration panel.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

#include "admin/contacttypes.h"
#include "admin/sortedreferencetables.h"
#include "core/datamodule_sqlserver.h"
#include "panelwindows.h"
#include "support/listlines.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/testdatabase.h"
#include "support/tracecounter.h"

namespace {

using sortedTables::Member;

// The descriptor names its window class as text, so this map turns the text into a real window. A
// name that has no entry makes at() throw std::out_of_range, so a new member needs its entry here
// before the loops over allMembers() can reach it. Each call builds a fresh window that the caller
// owns.
std::unique_ptr<SortedTableList> makeList(const Member& m) {
  static const std::map<std::string, std::function<std::unique_ptr<SortedTableList>()>> makers = {
      {"TForm_AttachmentDescription_List", [] { return std::make_unique<TForm_AttachmentDescription_List>(); }},
      {"TForm_DayOptions_List", [] { return std::make_unique<TForm_DayOptions_List>(); }},
      {"TForm_DiscountReasonList", [] { return std::make_unique<TForm_DiscountReasonList>(); }},
      {"TForm_DropOptions_List", [] { return std::make_unique<TForm_DropOptions_List>(); }},
      {"TForm_DropSlot_List", [] { return std::make_unique<TForm_DropSlot_List>(); }},
  };
  return makers.at(m.listClass)();
}

// The four whose moves the client makes.
std::vector<const Member*> clientMovers() {
  // Attachment descriptions are left out because their moves go through a stored procedure, which
  // behaves differently at the far end of the list and has its own test below.
  return {&sortedTables::dayOptions(), &sortedTables::discountReasons(), &sortedTables::dropOptions(),
          &sortedTables::dropSlots()};
}

// Sets both the selected flag and the current item, after clearing whatever was selected before,
// so exactly the wanted row is marked. The index must be a row that exists: topLevelItem returns
// null otherwise and the next call would dereference it.
void select(QTreeWidget* list, int index) {
  list->clearSelection();
  list->topLevelItem(index)->setSelected(true);
  list->setCurrentItem(list->topLevelItem(index));
}

// Reads the selected flags and ignores the current item, so a cleared selection gives -1 even if
// the tree still has a current row.
int selectedIndex(const QTreeWidget* list) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->isSelected()) return i;
  return -1;
}

// The fallback -1000 is a value that no test expects, so a query that yields nothing shows up as a
// failed comparison and cannot pass for a real SortOrder or count.
int queryInt(const std::string& sql) {
  return static_cast<int>(DataModule_SQLServer->selectInteger(sql).value_or(-1000));
}

// The filter for the rows a list shows. It starts with a space so that it can be appended straight
// after a table name or a SET clause, and it already holds the WHERE, so no second one may follow.
// Only DiscountReasons needs it, because its rows with system=1 are kept out of the list.
std::string listed(const Member& m) { return m.table == "DiscountReasons" ? " where system=0" : ""; }

int sortOrderOf(const Member& m, int id) {
  return queryInt("select SortOrder from " + m.table + " where " + m.idColumn + "=" + std::to_string(id));
}

// The listed rows' SortOrders, by id.
std::vector<int> places(const Member& m, const std::vector<int>& ids) {
  // The result follows the order of the ids passed in, not the order on screen. With ids A, B, C,
  // the result {2, 1, 3} means A is second, B first and C third.
  std::vector<int> out;
  for (int id : ids) out.push_back(sortOrderOf(m, id));
  return out;
}

// Makes the listed rows of the member's table exactly three, with the SortOrders 5, 9, 9 in id
// order; returns their ids.
std::vector<int> threeRows(const Member& m) {
  // Existing rows are kept and topped up to three, because the reference data already holds some
  // rows in certain tables. The ids stay ascending, since later inserts are appended behind the
  // ones read in id order.
  TDataModule_SQLServer& db = *DataModule_SQLServer;
  std::vector<int> ids = db.selectIds("select " + m.idColumn + " from " + m.table + listed(m) + " order by " + m.idColumn);
  // A non-fatal check, because gtest's ASSERT macros return without a value and cannot be used in
  // a function that returns one.
  EXPECT_LE(ids.size(), 3u);
  while (ids.size() < 3) {
    db.RunExecQuery("insert into " + m.table + " (" + m.nameColumn + ") values (?)",
                    {db::Value("Row " + std::to_string(ids.size() + 1))});
    ids.push_back(static_cast<int>(db.lastInsertId()));
  }
  // The numbers start above 1, have a gap and end in a tie, so a renumbering is visible in each
  // row: 5, 9, 9 becomes 1, 2, 3. The tie also shows that rows sharing a place get distinct
  // numbers, in id order.
  const int orders[] = {5, 9, 9};
  for (size_t i = 0; i < 3; ++i)
    db.RunExecQuery("update " + m.table + " set SortOrder=" + std::to_string(orders[i]) + " where " + m.idColumn + "=" +
                    std::to_string(ids[i]));
  return ids;
}

// Changes the name directly in the database, behind an open list. The list goes on showing the old
// text until it is filled again, which is how the tests tell a refill from no refill.
void rename(const Member& m, int id, const std::string& name) {
  DataModule_SQLServer->RunExecQuery("update " + m.table + " set " + m.nameColumn + "=? where " + m.idColumn + "=?",
                                     {db::Value(name), db::Value(int64_t{id})});
}

// Base members are constructed before those of the derived fixtures and destroyed after them, so
// the recorder and the driver are in place for the whole life of the test database.
class SortedTables : public ::testing::Test {
 protected:
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

class SortedTablesDemo : public SortedTables {
 protected:
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

// The tables are not all empty here: attachment descriptions, a drop slot and the built-in
// discount reason are already present. Tests that need exact contents must set them up, as
// threeRows does.
class SortedTablesEmpty : public SortedTables {
 protected:
  testsupport::TestDatabase db;  // the reference rows only
};

TEST_F(SortedTablesDemo, ListsShowTheirRowsInOrderWithTheirTexts) {
  TDataModule_SQLServer& m = db.module();
  // One day option is disabled so that the Disabled column is checked with both True and False.
  m.RunExecQuery("update DayOptions set disabled=1 where DayOptionId=2");
  struct Expected {
    std::string headers;
    std::vector<std::vector<std::string>> rows;  // every column's text
  };
  // Keyed by table name, with the rows in the order they must appear. The last column of each row
  // is the id, and the loop below also uses it as the expected result of getSelectedId().
  const std::map<std::string, Expected> expected = {
      {"AttachmentDescriptions",
       {"Name,Ident",
        {{"Gift Aid Donor Declaration", "1"}, {"Gift Aid Post-sale letter copy", "2"}, {"Drop sheet", "3"}, {"Photo", "4"}}}},
      {"DayOptions", {"Name,Disabled,Ident", {{"Short of drivers", "False", "1"}, {"Warehouse closed", "True", "2"}}}},
      {"DiscountReasons",
       {"Name,Status,User Level,Ident",
        {{"Damaged or marked", "Active", "1", "2"},
         {"Low-income referral", "Active", "1", "3"},
         {"Manager discretion", "Active", "5", "4"},
         {"Staff discount (withdrawn)", "Hidden", "1", "5"}}}},
      {"DropOptions",
       {"Name,Disabled,Ident",
        {{"Two-person lift", "False", "1"}, {"Stairs, no lift", "False", "2"}, {"Call ahead", "False", "3"}}}},
      {"DropSlots",
       {"Name,Status,Ident",
        {{"All day", "Active", "1"}, {"Morning", "Active", "2"}, {"Afternoon", "Active", "3"}, {"Evening", "Hidden", "4"}}}},
  };
  for (const Member* mem : sortedTables::allMembers()) {
    SCOPED_TRACE(mem->listClass);
    auto list = makeList(*mem);
    EXPECT_EQ(list->objectName().toStdString(), mem->listClass);
    EXPECT_EQ(list->windowTitle().toStdString(), mem->listCaption);
    QTreeWidget* view = testsupport::control<QTreeWidget>(*list, mem->listView);
    ASSERT_EQ(view, list->ListView);
    list->fillList(false);
    const Expected& e = expected.at(mem->table);
    QStringList headers;
    for (int c = 0; c < view->columnCount(); ++c) headers << view->headerItem()->text(c);
    EXPECT_EQ(headers.join(",").toStdString(), e.headers);
    ASSERT_EQ(view->topLevelItemCount(), static_cast<int>(e.rows.size()));
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      for (int c = 0; c < view->columnCount(); ++c)
        EXPECT_EQ(view->topLevelItem(i)->text(c).toStdString(), e.rows[static_cast<size_t>(i)][static_cast<size_t>(c)]);
      // Each row is selected in turn, which ties the id the window would act on to the id printed
      // in that row. An offset between the two would make edits and deletes hit the wrong record.
      select(view, i);
      EXPECT_EQ(list->getSelectedId(), std::stoi(e.rows[static_cast<size_t>(i)].back()));
    }
    // The tool bar, left to right, with the member's names and hints.
    std::vector<std::string> bar;
    // Walks the actions rather than the child buttons, because only the actions give the
    // left-to-right order and include the separators, written here as "|".
    for (QAction* a : list->ToolBar1->actions()) {
      if (a->isSeparator()) {
        bar.push_back("|");
        continue;
      }
      auto* w = qobject_cast<QToolButton*>(list->ToolBar1->widgetForAction(a));
      ASSERT_NE(w, nullptr);
      // A button without text is represented by its tool tip, so one string covers both the
      // captioned buttons and those that show only a hint.
      bar.push_back(w->objectName().toStdString() + ":" + (w->text().isEmpty() ? w->toolTip() : w->text()).toStdString());
    }
    EXPECT_EQ(bar, (std::vector<std::string>{mem->newButton + ":" + mem->newCaption, mem->editButton + ":" + mem->editHint,
                                             mem->deleteButton + ":" + mem->deleteHint, "|", "ToolButton_MoveUp:Move Up",
                                             "ToolButton_MoveDown:Move Down", "|",
                                             "ToolButton_Refresh:Refresh Current List", "|", "ToolButton_Exit:Exit"}));
    EXPECT_EQ(list->Label_Note != nullptr, mem->table == "AttachmentDescriptions");
  }
  TForm_AttachmentDescription_List attachments;
  attachments.fillList(false);
  ASSERT_NE(attachments.Label_Note, nullptr);
  EXPECT_EQ(attachments.Label_Note->text(),
            "Attachment descriptons appear in the auto complete drop down box when adding or editing attachments.");
  EXPECT_EQ(attachments.ListView->columnWidth(0), 380);
}

TEST_F(SortedTablesEmpty, ClientMovesRenumberSwapAndFollowTheRow) {
  for (const Member* m : clientMovers()) {
    SCOPED_TRACE(m->listClass);
    const std::vector<int> ids = threeRows(*m);  // A 5, B 9, C 9
    auto list = makeList(*m);
    list->fillList(false);
    QTreeWidget* view = list->ListView;
    ASSERT_EQ(testsupport::columnTexts(view, 0).size(), 3u);

    // Nothing selected, or Move Up on the first row: not one statement.
    {
      // The counter records statements while it is in scope, so the braces end the recording
      // before the moves that are meant to reach the database.
      testsupport::TraceCounter trace;
      view->clearSelection();
      list->moveUp();
      list->moveDown();
      select(view, 0);
      list->moveUp();
      // gtest evaluates the streamed message only when the check fails, so front() is never called
      // on an empty list.
      EXPECT_TRUE(trace.lines.empty()) << trace.lines.front();
    }
    EXPECT_EQ(places(*m, ids), (std::vector<int>{5, 9, 9}));

    // Move Down on the first: 1, 2, 3 first, then A and B change places; the selection follows A.
    list->moveDown();
    EXPECT_EQ(places(*m, ids), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(selectedIndex(view), 1);
    EXPECT_EQ(list->getSelectedId(), ids[0]);
    // The id is the last column for each member, but its index differs with the number of columns:
    // 2 for day options, 3 for discount reasons.
    const int identColumn = static_cast<int>(m->columns.size()) - 1;
    auto idsListed = [&](size_t a, size_t b, size_t c) {
      return std::vector<std::string>{std::to_string(ids[a]), std::to_string(ids[b]), std::to_string(ids[c])};
    };
    // The same state seen from the other side: places() reads by row and gives A 2, B 1, C 3,
    // while the view reads by place and must show B, A, C, hence the indexes 1, 0, 2.
    EXPECT_EQ(testsupport::columnTexts(view, identColumn), idsListed(1, 0, 2));

    // Move Down on the last renumbers (C was given 50 elsewhere) and stops: no refill.
    DataModule_SQLServer->RunExecQuery("update " + m->table + " set SortOrder=50 where " + m->idColumn + "=" +
                                       std::to_string(ids[2]));
    // The new name is a probe. It must stay invisible after the move that stops at the end of the
    // list, and must appear after the next move, which does refill.
    rename(*m, ids[2], "Renamed elsewhere");
    const auto before = testsupport::columnTexts(view, 0);
    select(view, 2);
    list->moveDown();
    EXPECT_EQ(places(*m, ids), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(testsupport::columnTexts(view, 0), before) << "the list was not refilled";
    EXPECT_EQ(selectedIndex(view), 2);

    // Move Up on the last: C and A change places; the refill shows the new name.
    list->moveUp();
    // Before this move B, A, C stood at 1, 2, 3. C goes from 3 to 2 and A from 2 to 3, while B
    // keeps 1.
    EXPECT_EQ(places(*m, ids), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(selectedIndex(view), 1);
    EXPECT_EQ(list->getSelectedId(), ids[2]);
    EXPECT_EQ(testsupport::columnTexts(view, 0)[1], "Renamed elsewhere");
    EXPECT_EQ(testsupport::columnTexts(view, identColumn), idsListed(1, 2, 0));
  }
}

TEST_F(SortedTablesEmpty, AMoveTheDatabaseRefusesHalfWayLeavesTheOrderAsItWas) {
  for (const Member* m : clientMovers()) {
    SCOPED_TRACE(m->listClass);
    const std::vector<int> ids = threeRows(*m);
    // The neighbour's update (place 2 to 1) is refused, after the renumbering and the row's own.
    db.refuseStatementsWhen(m->table, "UPDATE", "OLD.\"SortOrder\" = 2 AND NEW.\"SortOrder\" = 1");
    auto list = makeList(*m);
    list->fillList(false);
    select(list->ListView, 0);
    EXPECT_THROW(list->moveDown(), DatabaseError);
    // The old numbers 5, 9, 9 must come back, not 1, 2, 3, so the renumbering has to belong to the
    // same transaction as the swap. If it were committed on its own, a refused move would still
    // alter the table.
    EXPECT_EQ(places(*m, ids), (std::vector<int>{5, 9, 9}));
    EXPECT_EQ(selectedIndex(list->ListView), 0);
    // The exception must not leave a transaction open, or later statements on this connection
    // would run inside it.
    EXPECT_EQ(DataModule_SQLServer->transactionDepth(), 0);
  }
}

TEST_F(SortedTablesEmpty, BuiltInDiscountReasonsAreNeverListedMovedOrCounted) {
  const Member& m = sortedTables::discountReasons();
  const std::vector<int> ids = threeRows(m);
  // The rest of the test depends on the built-in reason having id 1 and sharing place 1 with the
  // first listed row, so it stops here if the reference data differs.
  ASSERT_EQ(sortOrderOf(m, 1), 1);  // the built-in reason
  TForm_DiscountReasonList list;
  list.fillList(false);
  EXPECT_EQ(testsupport::columnTexts(list.ListView, 3),
            (std::vector<std::string>{std::to_string(ids[0]), std::to_string(ids[1]), std::to_string(ids[2])}));
  // A move onto place 1, which the built-in reason shares: it keeps its place.
  select(list.ListView, 1);
  list.moveUp();
  // The listed rows become 1, 2, 3 and the second swaps with the first. A neighbour looked up by
  // SortOrder alone, without the system=0 filter, would also find the built-in reason at place 1
  // and move it.
  EXPECT_EQ(places(m, ids), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(sortOrderOf(m, 1), 1);
  // Not renumbered.
  DataModule_SQLServer->RunExecQuery("update DiscountReasons set SortOrder=7 where DiscountReasonId=1");
  // Called directly, without a move. The listed rows are already 1 to 3 apart from their order, so
  // only a change to the built-in row's 7 could show that it had been included.
  list.renumberSortOrder();
  EXPECT_EQ(sortOrderOf(m, 1), 7);
  EXPECT_EQ(places(m, ids), (std::vector<int>{2, 1, 3}));
  // Not counted for a new row.
  DataModule_SQLServer->RunExecQuery("update DiscountReasons set SortOrder=50 where DiscountReasonId=1");
  // The handler must be registered before newRecord(), which shows the dialog and does not return
  // until it is closed. Saving without typing keeps the preset values, which the query below then
  // looks for.
  modals.expect("TForm_DiscountReasonEdit", [&](QDialog& d) {
    EXPECT_EQ(testsupport::control<QLineEdit>(d, "DBEdit_UserLevel")->text(), "1");
    EXPECT_FALSE(testsupport::control<QCheckBox>(d, "DBCheckBox_disabled")->isChecked());
    testsupport::click(d, "Button_Save");
  });
  list.newRecord();
  // The highest listed place is 3, so the new row gets 4. Had the built-in row's 50 been counted,
  // it would be 51.
  EXPECT_EQ(queryInt("select SortOrder from DiscountReasons where DiscountReasonName='New discount Reason' and "
                     "system=0 and UserLevel=1 and disabled=0"),
            4);
  EXPECT_EQ(list.ListView->topLevelItemCount(), 4);
}

TEST_F(SortedTablesEmpty, NewRowsGoLastCountingRowsSavedElsewhere) {
  TDataModule_SQLServer& main = db.module();
  // A second data module opened on the same database plays the other workstation.
  TDataModule_SQLServer second;
  ASSERT_TRUE(testsupport::openLocation(second, testsupport::locationText(db.location()))) << second.getLastError();
  // The slots the options name may go for this test.
  main.RunExecQuery("update options set DefaultCollectionDropSlotId=-1, DefaultDeliveryDropSlotId=-1");
  for (const Member* m : sortedTables::allMembers()) {
    SCOPED_TRACE(m->listClass);
    // For discount reasons the built-in row survives this delete with its own SortOrder, so the
    // expected 1 for the first new row also shows that it is not counted.
    main.RunExecQuery("delete from " + m->table + listed(*m));
    auto list = makeList(*m);
    list->fillList(false);
    ASSERT_EQ(list->ListView->topLevelItemCount(), 0);
    // Adds a row through the dialog and returns the SortOrder it was given. The optional meanwhile
    // step runs after the name is typed and before Save, so it changes the database while the
    // dialog is open. The name goes into the SQL text as it is and must not contain a quote.
    auto saveNew = [&](const std::string& name, const std::function<void()>& meanwhile) {
      modals.expect(m->editClass, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), m->newRowCaption);
        // The first entry of controls is taken to be the name field and the first entry of presets
        // its starting value, an order each member has to keep.
        EXPECT_EQ(testsupport::control<QLineEdit>(d, m->controls.front().name)->text().toStdString(),
                  m->presets.front().value.toText());
        testsupport::typeText(d, m->controls.front().name, name);
        if (meanwhile) meanwhile();
        testsupport::click(d, "Button_Save");
      });
      list->newRecord();
      return queryInt("select SortOrder from " + m->table + " where " + m->nameColumn + "='" + name + "'");
    };
    // An empty table: 1.
    EXPECT_EQ(saveNew("First", {}), 1);
    // The highest 7: 8.
    main.RunExecQuery("update " + m->table + " set SortOrder=7" + listed(*m));
    EXPECT_EQ(saveNew("Second", {}), 8);
    // A row that another workstation saves while the dialog is open counts.
    EXPECT_EQ(saveNew("Third",
                      [&] {
                        // The highest place is 8 when the dialog opens and 20 when it saves. A
                        // place worked out at opening would be 9, so the expected 21 shows that it
                        // is worked out at saving.
                        second.RunExecQuery("insert into " + m->table + " (" + m->nameColumn +
                                            ", SortOrder) values ('Elsewhere', 20)");
                      }),
              21);
    EXPECT_EQ(testsupport::columnTexts(list->ListView, 0), (std::vector<std::string>{"First", "Second", "Elsewhere", "Third"}));

    // An edit keeps the row's place.
    select(list->ListView, 0);
    modals.expect(m->editClass, [&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), m->editRowCaption);
      EXPECT_EQ(testsupport::control<QLineEdit>(d, m->controls.front().name)->text(), "First");
      testsupport::typeText(d, m->controls.front().name, "First renamed");
      testsupport::click(d, "Button_Save");
    });
    list->editSelected();
    // "First" was set to 7 by the update above. An edit that treated the row like a new one would
    // move it to 22.
    EXPECT_EQ(queryInt("select SortOrder from " + m->table + " where " + m->nameColumn + "='First renamed'"), 7);
    EXPECT_EQ(testsupport::columnTexts(list->ListView, 0)[0], "First renamed");

    // Cancel adds nothing and does not refill.
    const int rows = queryInt("select count(*) from " + m->table);
    // Another change behind the list's back. After Cancel the third line must still read
    // "Elsewhere", which shows that the list was not filled again.
    main.RunExecQuery("update " + m->table + " set " + m->nameColumn + "='Changed' where " + m->nameColumn +
                      "='Elsewhere'");
    modals.expect(m->editClass, [&](QDialog& d) {
      testsupport::typeText(d, m->controls.front().name, "Dropped");
      testsupport::click(d, "Button_Cancel");
    });
    list->newRecord();
    EXPECT_EQ(queryInt("select count(*) from " + m->table), rows);
    EXPECT_EQ(testsupport::columnTexts(list->ListView, 0)[2], "Elsewhere");
  }
}

TEST_F(SortedTablesDemo, DeleteGuardsQuestionsAndRefusals) {
  TDataModule_SQLServer& m = db.module();
  // SortOrder 99 puts the new row at the end of the list, which the check on the selected line
  // after deletion relies on.
  auto addRow = [&](const Member& member, const std::string& name) {
    m.RunExecQuery("insert into " + member.table + " (" + member.nameColumn + ", SortOrder) values (?, 99)",
                   {db::Value(name)});
    return static_cast<int>(m.lastInsertId());
  };
  // Opens a filled list and steps down it until the row with this id is selected. If the id is not
  // listed, the loop ends on the last row and the check below reports it.
  auto openAt = [&](const Member& member, int id) {
    auto list = makeList(member);
    list->fillList(false);
    for (int i = 0; i < list->ListView->topLevelItemCount() && list->getSelectedId() != id; ++i)
      select(list->ListView, i);
    EXPECT_EQ(list->getSelectedId(), id);
    return list;
  };
  auto rows = [&](const Member& member) { return queryInt("select count(*) from " + member.table); };
  // One guarded table: useIt makes other records refer to the new row, and text holds the exact
  // message, including the number of uses that useIt creates.
  struct Refusal {
    const Member* member;
    std::function<void(int id)> useIt;
    std::string text, caption;
  };
  // The drop option is linked to these two drops, which gives the "2 drop(s)" in its message.
  const std::vector<int> drops = m.selectIds("select top 2 DropId from drops order by DropId");
  ASSERT_EQ(drops.size(), 2u);
  const Refusal refusals[] = {
      {&sortedTables::dayOptions(),
       [&](int id) {
         for (const char* day : {"2030-01-07", "2030-01-08", "2030-01-09"})
           m.RunExecQuery("insert into DayOptionsLinks (fkDayOptionId, DayOptionDate) values (?, ?)",
                          {db::Value(int64_t{id}), db::Value(day)});
       },
       "Cannot delete this day option because it is being used for 3 day(s).  This option needs to be removed from "
       "these days before it can be deleted.",
       "Cannot Delete"},
      {&sortedTables::discountReasons(),
       [&](int id) {
         m.RunExecQuery("insert into InvoiceLines (fkInvoiceId, LineDescription, fkDiscountReasonId) values (1, 'x', ?)",
                        {db::Value(int64_t{id})});
       },
       "This discount reason cannot be deleted because it is in use by 1 invoice(s).", "Confirm"},
      {&sortedTables::dropOptions(),
       [&](int id) {
         for (int drop : drops)
           m.RunExecQuery("insert into DropOptionsLinks (fkDropId, fkDropOptionId) values (?, ?)",
                          {db::Value(int64_t{drop}), db::Value(int64_t{id})});
       },
       "Cannot delete this drop option because it is being used by 2 drop(s).  This option needs to be removed from "
       "these drops before it can be deleted.",
       "Cannot Delete"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.member->listClass);
    const int id = addRow(*r.member, "Guarded");
    r.useIt(id);
    auto list = openAt(*r.member, id);
    const auto before = testsupport::columnTexts(list->ListView, 0);
    const int count = rows(*r.member);
    boxes.clear();
    list->deleteSelected();
    // One box in all means that the refusal replaces the question: the user is not asked to
    // confirm a delete that cannot happen. The check is fatal because last() below needs a box to
    // read.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, r.text);
    EXPECT_EQ(boxes.last().caption, r.caption);
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    EXPECT_EQ(boxes.last().buttons, MsgOk);
    EXPECT_EQ(rows(*r.member), count);
    EXPECT_EQ(testsupport::columnTexts(list->ListView, 0), before);
  }

  // Unused rows: the question; No keeps the row, Yes deletes it and keeps the position.
  for (const Member* member : sortedTables::allMembers()) {
    SCOPED_TRACE(member->listClass);
    const int id = addRow(*member, "Unused");
    auto list = openAt(*member, id);
    const int index = selectedIndex(list->ListView);
    const int count = rows(*member);
    boxes.clear();
    // The answer is queued before the call, since the box is answered while deleteSelected() is
    // still running.
    boxes.answerNext(MsgNo);
    list->deleteSelected();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm");
    EXPECT_EQ(boxes.last().text, member->question);
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
    EXPECT_EQ(rows(*member), count);
    boxes.answerNext(MsgYes);
    list->deleteSelected();
    EXPECT_EQ(rows(*member), count - 1);
    // The deleted row was the last line, so its old index no longer exists and the selection falls
    // back by one to the new last line.
    EXPECT_EQ(selectedIndex(list->ListView), index - 1) << "the last line again";
    // Nothing selected: nothing asked.
    list->ListView->clearSelection();
    boxes.clear();
    list->deleteSelected();
    EXPECT_TRUE(boxes.empty());
  }

  // A slot that drops use: the database refuses, the list stays as it was.
  const int usedSlot = queryInt("select top 1 fkDropSlotId from drops order by DropId");
  auto slotList = openAt(sortedTables::dropSlots(), usedSlot);
  const auto before = testsupport::columnTexts(slotList->ListView, 0);
  boxes.answerNext(MsgYes);
  EXPECT_THROW(slotList->deleteSelected(), DatabaseError);
  EXPECT_EQ(queryInt("select count(*) from DropSlots where DropSlotId=" + std::to_string(usedSlot)), 1);
  EXPECT_EQ(testsupport::columnTexts(slotList->ListView, 0), before);
  // The selection must survive the exception as well, so the window still points at the row that
  // could not be deleted.
  EXPECT_EQ(slotList->getSelectedId(), usedSlot);
}

TEST_F(SortedTablesEmpty, AttachmentDescriptionsMoveThroughTheirProcedure) {
  const Member& m = sortedTables::attachmentDescriptions();
  const std::vector<int> ids = threeRows(m);  // 5, 9, 9
  TForm_AttachmentDescription_List list;
  list.fillList(false);
  QTreeWidget* view = list.ListView;
  {
    testsupport::TraceCounter trace;
    list.moveUp();  // nothing selected
    select(view, 0);
    list.moveUp();
    EXPECT_TRUE(trace.lines.empty());
  }
  // At the far end the procedure changes nothing.
  select(view, 2);
  // Here the rows keep 5, 9, 9, unlike the client-side moves, which renumber before they find that
  // there is nowhere to go.
  list.moveDown();
  EXPECT_EQ(places(m, ids), (std::vector<int>{5, 9, 9}));
  EXPECT_EQ(selectedIndex(view), 2);
  // Rows sharing a place still move apart.
  select(view, 0);
  list.moveDown();
  EXPECT_EQ(places(m, ids), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(selectedIndex(view), 1);
  EXPECT_EQ(list.getSelectedId(), ids[0]);
  select(view, 2);
  list.moveUp();
  EXPECT_EQ(places(m, ids), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(list.getSelectedId(), ids[2]);
  // The first row up and an unknown id change nothing.
  TDataModule_SQLServer& db = *DataModule_SQLServer;
  // The window sends no statement for a move up on the first row, so the procedure is called
  // directly to check its own limits. ids[1] is the row now at place 1.
  db.RunExecQuery("EXEC sp_AttachmentDescriptions_MoveAttachmentDescriptionSortOrder @moveUp=1,@attachmentDescriptionId=" +
                  std::to_string(ids[1]));
  db.RunExecQuery("EXEC sp_AttachmentDescriptions_MoveAttachmentDescriptionSortOrder @moveUp=0,@attachmentDescriptionId=999");
  EXPECT_EQ(places(m, ids), (std::vector<int>{3, 1, 2}));
}

TEST_F(SortedTablesEmpty, TheProceduresOfTheForms) {
  TDataModule_SQLServer& m = db.module();
  auto one = [&](const std::string& sql) { return static_cast<int>(m.selectInteger(sql).value_or(-1)); };
  EXPECT_EQ(one("EXEC sp_AttachmentDescriptions_selectMaxAttachmentDescriptionSortOrder"), 2);
  EXPECT_EQ(one("EXEC sp_DropSlots_selectMaxDropSlotSortOrder"), 1);
  EXPECT_EQ(one("EXEC sp_DropSlots_selectDropSlotSortOrder @dropSlotId=1"), 1);
  // Compared as an optional, without the helper, because an unknown slot must give no value at all
  // and not some number.
  EXPECT_EQ(m.selectInteger("EXEC sp_DropSlots_selectDropSlotSortOrder @dropSlotId=77"), std::nullopt);
  // The jump from 1 to 12 separates the highest SortOrder from the number of rows, which is 2 at
  // this point.
  m.RunExecQuery("insert into DropSlots (DropSlotName, SortOrder) values ('Late', 12)");
  const int late = static_cast<int>(m.lastInsertId());
  EXPECT_EQ(one("EXEC sp_DropSlots_selectMaxDropSlotSortOrder"), 12);
  EXPECT_EQ(m.RunExecQuery("EXEC sp_DropSlots_deleteDropSlot @dropSlotId=" + std::to_string(late)), 1);
  // Named by the options: refused.
  EXPECT_THROW(m.RunExecQuery("EXEC sp_DropSlots_deleteDropSlot @dropSlotId=1"), DatabaseError);
  EXPECT_EQ(m.RunExecQuery("EXEC sp_AttachmentDescriptions_deleteAttachmentDescription @attachmentDescriptionId=2"), 1);
  m.RunExecQuery("delete from AttachmentDescriptions");
  // An empty table gives 0 and not an empty result, so adding one yields place 1 for the first
  // row.
  EXPECT_EQ(one("EXEC sp_AttachmentDescriptions_selectMaxAttachmentDescriptionSortOrder"), 0);
}

TEST(SortedTablesThroughThePanel, AnAdministratorReordersAddsAndCopiesRules) {
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::PanelWindows panel;

  // Each button is enabled after the log-in and opens its list, filled.
  auto opens = [&]<typename Window>(const std::string& button) {
    SCOPED_TRACE(button);
    panel.open<Window>(button, [&](Window& w) {
      const QWidget& window = w;
      EXPECT_GT(window.findChild<QTreeWidget*>()->topLevelItemCount(), 0);
    });
  };
  opens.template operator()<TForm_DiscountReasonList>("Button_DiscountReasons");
  opens.template operator()<TForm_DropSlot_List>("Button_DropTimeSlots");
  opens.template operator()<TForm_DropOptions_List>("Button_DropOptions");
  opens.template operator()<TForm_DayOptions_List>("Button_DayOptions");
  opens.template operator()<TForm_AttachmentDescription_List>("Button_AttachmentDescriptions");
  opens.template operator()<TForm_ContactType_List>("Button_ContactTypes");

  // Drop time slots: "Morning" one place down.
  panel.open<TForm_DropSlot_List>("Button_DropTimeSlots", [&](TForm_DropSlot_List& w) {
    select(w.ListView, 1);
    testsupport::click(w, "ToolButton_MoveDown");
    EXPECT_EQ(testsupport::columnTexts(w.ListView, 0), (std::vector<std::string>{"All day", "Afternoon", "Morning", "Evening"}));
    EXPECT_EQ(selectedIndex(w.ListView), 2);
  });
  // Read back through the procedure, which leaves out the hidden "Evening" with id 4, so the new
  // order is shown to be stored and not merely displayed.
  EXPECT_EQ(db.module().selectIds("EXEC sp_DropSlots_selectDropSlots @excludeDisabled=1"),
            (std::vector<int>{1, 3, 2}));

  // Discount reasons: "Manager discretion" one place up; the built-in reason stays first.
  panel.open<TForm_DiscountReasonList>("Button_DiscountReasons", [&](TForm_DiscountReasonList& w) {
    select(w.ListView, 2);
    testsupport::click(w, "ToolButton_MoveUp");
    EXPECT_EQ(testsupport::columnTexts(w.ListView, 0), (std::vector<std::string>{"Damaged or marked", "Manager discretion",
                                                               "Low-income referral", "Staff discount (withdrawn)"}));
  });
  // This query has no system filter, so the built-in reason with id 1 appears too. The id as
  // second sort key settles its place when a listed reason shares its SortOrder.
  EXPECT_EQ(db.module().selectIds("select DiscountReasonId from DiscountReasons order by SortOrder, DiscountReasonId"),
            (std::vector<int>{1, 2, 4, 3, 5}));

  // A day option that comes last.
  panel.open<TForm_DayOptions_List>("Button_DayOptions", [&](TForm_DayOptions_List& w) {
    // A driver of its own for the edit dialog, which opens on top of the list window that the
    // panel has already opened.
    testsupport::ModalDriver dialogs;
    dialogs.expect("TForm_DayOption_Edit", [&](QDialog& d) {
      testsupport::typeText(d, "DBEdit_DayOptionName", "Bank holiday");
      testsupport::click(d, "Button_Save");
    });
    testsupport::click(w, "ToolButton_NewOption");
    EXPECT_EQ(testsupport::columnTexts(w.ListView, 0), (std::vector<std::string>{"Short of drivers", "Warehouse closed", "Bank holiday"}));
  });
  // The demo data has two day options, so the one added here takes place 3.
  EXPECT_EQ(queryInt("select SortOrder from DayOptions where DayOptionName='Bank holiday'"), 3);

  // One contact type's rules copied to all others.
  panel.open<TForm_ContactType_List>("Button_ContactTypes", [&](TForm_ContactType_List& w) {
    QTreeWidget* view = w.ListView_ContactTypes;
    select(view, 2);  // Referred client: 1, 1, 2, 0, 5, 5
    boxes.answerNext(MsgYes);
    testsupport::click(w, "ToolButton_PropagateValidation");
    EXPECT_EQ(boxes.last().caption, "Propagation Complete");
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
      QStringList rules;
      // Columns 1 to 6 hold the six minimum lengths; column 0 is the name and is not copied.
      for (int c = 1; c <= 6; ++c) rules << view->topLevelItem(i)->text(c);
      EXPECT_EQ(rules.join(","), "1,1,2,0,5,5") << view->topLevelItem(i)->text(0).toStdString();
    }
  });
  // The same rules read from the table. The row they were copied from is among the three.
  EXPECT_EQ(queryInt("select count(*) from ContactTypes where MinTitleLen=1 and MinFirstNameLen=1 and MinSurnameLen=2 "
                     "and MinCompanyNameLen=0 and MinAddressLen=5 and MinPostCodeLen=5"),
            3);
}

}  // namespace
