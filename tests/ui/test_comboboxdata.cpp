#include <QComboBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "ui/checkedcombobox.h"
#include "ui/comboboxdata.h"
#include "support/testdatabase.h"

namespace {

std::vector<std::string> lines(const QComboBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.count(); ++i) out.push_back(box.itemText(i).toStdString());
  return out;
}

// Three site locations besides the reference row "Main site" (id 1): one built in, which the
// query leaves out.
class ComboFromDatabase : public ::testing::Test {
 protected:
  // The names go in out of alphabetical order, so a load that ignored the order by would be
  // noticed. The query gives Attic, Main site, Station Road: Main site is second although its id
  // is 1.
  void SetUp() override {
    db.module().RunExecQuery(
        "INSERT INTO ItemLocations (LocationName, system) VALUES ('Station Road', 0), ('Attic', 0), ('Built in', 1)");
    locations.setIdFieldName("LocationId");
    locations.setTextFieldName("LocationName");
    locations.setQuery("select * from ItemLocations where system=0 order by LocationName");
  }
  // Inserted rows get their ids from the database, so tests look them up by name. A name without a
  // row gives -1, the same value as the all entry's id.
  int idOf(const std::string& name) {
    DataSet ds;
    EXPECT_TRUE(db.module().RunSelectQuery(ds, "select LocationId from ItemLocations where LocationName=?", {name}));
    return ds.eof() ? -1 : ds.field(0).asInteger();
  }
  testsupport::TestDatabase db;
  ComboBoxData locations;
  QComboBox box;
};

TEST_F(ComboFromDatabase, LoadsRowsInQueryOrderWithAndWithoutTheAllEntry) {
  struct Case {
    bool addAll;
    std::vector<std::string> texts;
  } cases[] = {{false, {"Attic", "Main site", "Station Road"}}, {true, {"(all)", "Attic", "Main site", "Station Road"}}};
  for (const Case& c : cases) {
    locations.loadFromQuery(db.module(), c.addAll, box, false);
    EXPECT_EQ(lines(box), c.texts);
    ASSERT_EQ(locations.count(), static_cast<int>(c.texts.size()));
    const int first = c.addAll ? 1 : 0;
    EXPECT_EQ(locations.getId(first), idOf("Attic"));
    EXPECT_EQ(locations.getId(first + 1), 1);
    EXPECT_EQ(box.currentIndex(), 0) << "without keeping the selection the first line is selected";
    // A selected id of -1 does not tell the all entry from no selection. Looking up -1 does: index
    // 0 if the entry was loaded, -1 if not.
    EXPECT_EQ(locations.getSelectedId(box), c.addAll ? -1 : idOf("Attic"));
    EXPECT_EQ(locations.indexOfId(-1), c.addAll ? 0 : -1);
  }
}

TEST_F(ComboFromDatabase, SelectionByIdSurvivesARefillThatMovesTheLine) {
  locations.loadFromQuery(db.module(), true, box, false);
  const int station = idOf("Station Road");
  box.setCurrentIndex(locations.indexOfId(station));
  ASSERT_EQ(locations.getSelectedId(box), station);

  // A new location sorts in front; the stored id finds its line again.
  db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName) VALUES ('Annexe')");
  const int stored = locations.getSelectedId(box);
  locations.loadFromQuery(db.module(), true, box, false);
  box.setCurrentIndex(locations.indexOfId(stored));
  EXPECT_EQ(box.currentText().toStdString(), "Station Road");
  EXPECT_EQ(locations.getSelectedId(box), station);

  // Keeping the selection keeps the position, not the id: the same line number holds
  // another location now.
  db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName) VALUES ('Aardvark Yard')");
  locations.loadFromQuery(db.module(), true, box, true);
  EXPECT_EQ(box.currentIndex(), 4);
  EXPECT_EQ(box.currentText().toStdString(), "Main site");
}

TEST_F(ComboFromDatabase, EmptyResult) {
  locations.setQuery("select * from ItemLocations where 1=0");
  locations.loadFromQuery(db.module(), true, box, false);
  EXPECT_EQ(lines(box), std::vector<std::string>{"(all)"});
  EXPECT_EQ(box.currentIndex(), 0);
  EXPECT_EQ(locations.getSelectedId(box), -1);

  // With no lines there is no position to keep, and the box ends without a selection instead of on
  // a first line.
  locations.loadFromQuery(db.module(), false, box, true);
  EXPECT_EQ(box.count(), 0);
  EXPECT_EQ(box.currentIndex(), -1);
  EXPECT_EQ(locations.getSelectedId(box), -1);
}

TEST_F(ComboFromDatabase, AllEntryTextIsTakenAtLoadTime) {
  locations.setAllEntryText("(use current location)");
  locations.loadFromQuery(db.module(), true, box, false);
  locations.setAllEntryText("(follow server default)");
  EXPECT_EQ(box.itemText(0).toStdString(), "(use current location)");
  EXPECT_EQ(locations.getText(0), "(use current location)");
  locations.loadFromQuery(db.module(), true, box, false);
  EXPECT_EQ(box.itemText(0).toStdString(), "(follow server default)");
}

TEST_F(ComboFromDatabase, FailuresThrowAndLeaveTheComboBoxAlone) {
  locations.loadFromQuery(db.module(), false, box, false);
  box.setCurrentIndex(2);
  const auto before = lines(box);
  struct Case {
    const char* what;
    std::string query, idField, textField;
    int entriesKept;  // the all entry plus the rows read before the failing one
  } cases[] = {
      {"bad SQL", "select * from NoSuchTable", "LocationId", "LocationName", 1},
      {"missing id column", "select LocationName from ItemLocations", "LocationId", "LocationName", 1},
      {"missing text column", "select LocationId from ItemLocations", "LocationId", "LocationName", 1},
      {"id text not a number", "select 'QX1 2BD' as Code, LocationName from ItemLocations", "Code", "LocationName",
       1},
      // Three good rows are read before the row whose id text is empty (the ids as texts, so
      // that the empty text stays a text in one column with them on every engine).
      {"id text empty after good rows",
       "select cast(LocationId as varchar(10)) as Code, LocationName, 0 as k from ItemLocations where system=0 union all "
       "select '', 'bad', 1 order by k",
       "Code", "LocationName", 4},
  };
  for (const Case& c : cases) {
    // A fresh object starts each case with no entries. The all entry goes in before the query
    // runs, so even bad SQL leaves a count of 1.
    ComboBoxData data;
    data.setQuery(c.query);
    data.setIdFieldName(c.idField);
    data.setTextFieldName(c.textField);
    EXPECT_THROW(data.loadFromQuery(db.module(), true, box, false), DatabaseError) << c.what;
    // In the last case k is 0 for the three good rows and 1 for the bad one, which is therefore
    // read last: 1 + 3 entries remain. After a throw, entries and box no longer match.
    EXPECT_EQ(data.count(), c.entriesKept) << c.what;
    EXPECT_EQ(lines(box), before) << c.what;
    EXPECT_EQ(box.currentIndex(), 2) << c.what;
  }
}

TEST(ComboBoxData, FillSizesTheDropDownAndKeepsThePosition) {
  struct Case {
    // The drop-down shows as many lines as there are entries, up to 12.
    int entries, dropDownCount;
  } cases[] = {{15, 12}, {12, 12}, {5, 5}};
  for (const Case& c : cases) {
    ComboBoxData data;
    for (int i = 0; i < c.entries; ++i) data.add(100 + i, "Line " + std::to_string(i));
    QComboBox box;
    data.fillComboBox(box, false);
    EXPECT_EQ(box.maxVisibleItems(), c.dropDownCount) << c.entries;
  }

  ComboBoxData data;
  for (int i = 0; i < 5; ++i) data.add(i, "Line " + std::to_string(i));
  QComboBox box;
  data.fillComboBox(box, true);
  EXPECT_EQ(box.currentIndex(), 0) << "nothing was selected: the first line";
  box.setCurrentIndex(2);
  data.fillComboBox(box, true);
  EXPECT_EQ(box.currentIndex(), 2);
  data.clear();
  data.add(7, "only");
  data.add(8, "two");
  data.fillComboBox(box, true);
  EXPECT_EQ(box.currentIndex(), 0) << "the third line is gone: the first line";
}

TEST(ComboBoxData, IndexOfIdFindsTheFirstOfSharedIds) {
  ComboBoxData data;
  data.add(-1, "(all)");
  data.add(4, "a");
  data.add(9, "b");
  data.add(4, "c");
  EXPECT_EQ(data.indexOfId(4), 1);
  EXPECT_EQ(data.indexOfId(-1), 0);
  EXPECT_EQ(data.indexOfId(5), -1);
  // The argument is a position, not an id: -1, the index of a box without a selection, gives id
  // -1.
  EXPECT_EQ(data.getId(-1), -1);
  EXPECT_EQ(data.getId(2), 9);
}

TEST_F(ComboFromDatabase, CheckedComboListsEveryLineUnticked) {
  for (int i = 0; i < 37; ++i)
    db.module().RunExecQuery("INSERT INTO ItemLocations (LocationName) VALUES (?)", {"Shop " + std::to_string(i)});
  JvCheckedComboBoxData data;
  data.setIdFieldName("LocationId");
  data.setTextFieldName("LocationName");
  data.setQuery("select * from ItemLocations where system=0 order by LocationId");
  TCheckedComboBox box;
  data.loadFromQueryWithoutAllEntry(db.module(), box);
  ASSERT_EQ(box.count(), 40);
  EXPECT_EQ(box.maxVisibleItems(), 30);
  box.setChecked(0, true);
  box.setChecked(39, true);
  EXPECT_EQ(box.checkedText().toStdString(), "Main site, Shop 36");
  EXPECT_EQ(data.getId(39), idOf("Shop 36"));

  data.loadFromQuery(db.module(), true, box);
  ASSERT_EQ(box.count(), 41);
  EXPECT_EQ(box.itemText(0).toStdString(), "(all)");
  for (int i = 0; i < box.count(); ++i) EXPECT_FALSE(box.isChecked(i)) << i;
}

}  // namespace
