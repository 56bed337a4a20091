/*
 * Checks a set of list columns along the whole path it travels: built from fields with defaults,
 * edited in the chooser dialog, written to the settings store, read back and applied to a tree
 * view. The fixture gives the tests a set of five fields and a chooser; open() hands the chooser a
 * set, button clicks change the chooser's own set, and getFieldList() returns the result, which a
 * test must save itself. The store is a file on disk that outlives a test, so the fixture removes
 * it before each one. Expected lists hold field ids in display order, not field positions.
 */
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/localoptions.h"
#include "platform/settingsstore.h"
#include "ui/fieldchooser.h"
#include "ui/fieldlist.h"
#include "values/utilities.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"

using testsupport::click;
using testsupport::control;
using testsupport::MessageBoxRecorder;

namespace {

const std::string kKey = std::string(localOptionsKeyPath) + "\\Test List Columns";

// The store keeps its settings in .ini files, so a test empties it by removing the file and sees
// from the file's absence that nothing was written.
QString storeFile(const char* name) {
  return QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/" + name + ".ini");
}

std::vector<int> shownIds(const FieldList& list) {
  std::vector<int> ids;
  for (const showField_t& s : list.getShownFields()) ids.push_back(s.fieldId);
  return ids;
}

std::vector<std::string> lines(const QListWidget* box) {
  std::vector<std::string> out;
  for (int i = 0; i < box->count(); ++i) out.push_back(box->item(i)->text().toStdString());
  return out;
}

// Walks the rows from the top, so the result is ascending whatever order the lines were selected
// in.
std::vector<int> selectedRows(const QListWidget* box) {
  std::vector<int> rows;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

// Selects the rows, as Ctrl + click does, with the focus on the last of them.
void pick(QListWidget* box, std::vector<int> rows) {
  // The Select flag below only adds to a selection, so what was selected before has to go first.
  box->clearSelection();
  for (int r : rows) box->setCurrentRow(r, QItemSelectionModel::Select);
}

// Returns void because ASSERT_TRUE needs it; a failed assertion leaves only this helper, and the
// calling test runs on.
void writeValues(const std::string& keyPath, const std::vector<std::pair<std::string, int>>& values) {
  RegistryKey key;
  ASSERT_TRUE(key.openKey(keyPath, true));
  for (const auto& [name, value] : values) key.writeInteger(name, value);
  key.flush();
}

// Five fields of which 1, 2 and 4 are shown by default, with the store emptied.
class Columns : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile::remove(storeFile("Quenlow 5"));
    QFile::remove(storeFile("Quenlow 4"));
    fill(screen);
  }
  // Clears first, so a list can be filled again. The order of the addField calls fixes the field
  // indexes: ids 1 to 5 sit at indexes 0 to 4. The numbers 40 to 80 are the widths that
  // applyColumns later gives the columns.
  static void fill(FieldList& list) {
    list.clear();
    list.setDescription("Test list columns");
    list.setRegistryKey(kKey);
    list.addField("One", true, 40, 1);
    list.addField("Two", true, 50, 2);
    list.addField("Three", false, 60, 3);
    list.addField("Four", true, 70, 4);
    list.addField("Five", false, 80, 5);
  }
  // A screen's set read back from the store, as a screen sets up its list.
  static FieldList loaded() {
    // The fields and the key have to be set before loading: stored ids are matched against the
    // known fields, and the defaults stay when no count can be read.
    FieldList list;
    fill(list);
    list.loadFromRegistry();
    return list;
  }
  void open(const FieldList& list) {
    chooser.setFieldList(list);
    available = control<QListWidget>(chooser, "ListBox_AvailableFields");
    shown = control<QListWidget>(chooser, "ListBox_ShowFields");
  }

  FieldList screen;
  // Declared before the chooser, so it exists before the dialog is built and until after it is
  // destroyed.
  MessageBoxRecorder boxes;
  TForm_FieldChooser chooser;
  // Both pointers are null until open() has run; tests that work on the set alone must not use
  // them.
  QListWidget* available = nullptr;
  QListWidget* shown = nullptr;
};

TEST_F(Columns, DefaultsThenAddedFieldsAreSavedInDisplayOrder) {
  EXPECT_EQ(FieldList().getDescription(), "Fields");
  EXPECT_EQ(shownIds(loaded()), (std::vector<int>{1, 2, 4}));
  open(screen);
  EXPECT_EQ(chooser.windowTitle().toStdString(), "Test list columns");
  EXPECT_EQ(lines(available), (std::vector<std::string>{"Three", "Five"}));
  EXPECT_EQ(lines(shown), (std::vector<std::string>{"One", "Two", "Four"}));
  EXPECT_EQ(available->toolTip().toStdString(), "Use Ctrl + left click to multiselect.");
  EXPECT_EQ(available->selectionMode(), QAbstractItemView::ExtendedSelection);

  // Row 1 of "Three", "Five" is "Five"; once it has moved, "Three" is still row 0. Added fields go
  // to the end of the shown list in the order of the clicks, hence "Five" before "Three".
  pick(available, {1});
  click(chooser, "Button_Add");
  pick(available, {0});
  click(chooser, "Button_Add");
  EXPECT_EQ(lines(shown), (std::vector<std::string>{"One", "Two", "Four", "Five", "Three"}));
  EXPECT_TRUE(lines(available).empty());
  click(chooser, "Button_OK");
  ASSERT_TRUE(chooser.wasConfirmed());
  // The chooser edits its own set, so the screen's set changes only by this assignment.
  screen = chooser.getFieldList();
  screen.saveToRegistry();

  RegistryKey key;
  ASSERT_TRUE(key.openKey(kKey, false));
  // The store holds a count and one id per display position. The fallback of -1 is no valid count
  // or id here, so a missing value cannot pass for a stored one.
  EXPECT_EQ(readRegistryInteger(key, "showFieldsCount", -1), 5);
  std::vector<int> stored;
  for (int i = 0; i < 5; ++i) stored.push_back(readRegistryInteger(key, "showFieldId_" + std::to_string(i), -1));
  EXPECT_EQ(stored, (std::vector<int>{1, 2, 4, 5, 3}));

  const FieldList again = loaded();
  EXPECT_EQ(shownIds(again), (std::vector<int>{1, 2, 4, 5, 3}));
  QTreeWidget view;
  // Starts with more columns than the set has, so applyColumns must also take columns away.
  view.setColumnCount(9);
  again.applyColumns(&view);
  ASSERT_EQ(view.columnCount(), 5);
  EXPECT_EQ(view.headerItem()->text(3).toStdString(), "Five");
  // Widths travel with their fields: column 3 is "Five" with 80 and column 4 is "Three" with 60.
  EXPECT_EQ(view.columnWidth(3), 80);
  EXPECT_EQ(view.columnWidth(4), 60);
}

TEST_F(Columns, MovesAndAddAll) {
  screen.showAllFields();
  open(screen);
  // Move down on the last line and Move up on the first change nothing; only Move up says so.
  pick(shown, {4});
  click(chooser, "Button_MoveDown");
  EXPECT_TRUE(boxes.empty());
  pick(shown, {0});
  click(chooser, "Button_MoveUp");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "No Fields Selected");
  EXPECT_EQ(boxes.last().text, "No fields are selected.");
  EXPECT_EQ(shownIds(chooser.getFieldList()), (std::vector<int>{1, 2, 3, 4, 5}));

  pick(shown, {1, 2});
  click(chooser, "Button_MoveUp");
  // The recorder counts over the whole test, so this is the second box, not two new ones.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().caption, "Too Many Fields Selected");
  EXPECT_EQ(boxes.last().text, "Too many fields are selected, select exactly one field and try again.");

  // "Four" goes from row 3 to row 2. The two moves down that follow take it to row 3 and then row
  // 4, which works without another pick only because the selection follows the moved line.
  pick(shown, {3});
  click(chooser, "Button_MoveUp");
  EXPECT_EQ(shownIds(chooser.getFieldList()), (std::vector<int>{1, 2, 4, 3, 5}));
  EXPECT_EQ(shown->currentRow(), 2);
  EXPECT_EQ(selectedRows(shown), std::vector<int>{2});
  click(chooser, "Button_MoveDown");
  click(chooser, "Button_MoveDown");  // the moved column stays selected
  EXPECT_EQ(shownIds(chooser.getFieldList()), (std::vector<int>{1, 2, 3, 5, 4}));
  EXPECT_TRUE(chooser.findChild<QPushButton*>("Button_MoveDown")->isEnabled());

  // All five fields are shown already, but in the order 1, 2, 3, 5, 4; adding all puts them back
  // into field order.
  click(chooser, "Button_AddAll");
  EXPECT_EQ(shownIds(chooser.getFieldList()), (std::vector<int>{1, 2, 3, 4, 5}));
  click(chooser, "Button_RemoveAll");
  EXPECT_TRUE(lines(shown).empty());
  EXPECT_EQ(lines(available).size(), 5u);
  click(chooser, "Button_ResetToDefault");
  EXPECT_EQ(shownIds(chooser.getFieldList()), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(boxes.count(), 2u);
}

TEST_F(Columns, RemovingSelectedLinesKeepsTheFocusPosition) {
  screen.showAllFields();
  open(screen);
  pick(shown, {1, 2});
  click(chooser, "Button_Remove");
  EXPECT_EQ(lines(shown), (std::vector<std::string>{"One", "Four", "Five"}));
  // The focus was on row 2 when rows 1 and 2 went, and three lines remain, so row 2 is now "Five"
  // and gets both focus and selection.
  EXPECT_EQ(shown->currentRow(), 2);
  EXPECT_EQ(selectedRows(shown), std::vector<int>{2});
  EXPECT_EQ(lines(available), (std::vector<std::string>{"Two", "Three"}));

  pick(shown, {1, 2});
  click(chooser, "Button_Remove");  // the list became shorter: the focus goes to its last line
  EXPECT_EQ(lines(shown), std::vector<std::string>{"One"});
  EXPECT_EQ(shown->currentRow(), 0);
  EXPECT_EQ(selectedRows(shown), std::vector<int>{0});
}

TEST_F(Columns, CancelLeavesTheScreensSetUnchanged) {
  open(screen);
  click(chooser, "Button_AddAll");
  click(chooser, "Button_Cancel");
  EXPECT_FALSE(chooser.wasConfirmed());
  // AddAll changed the chooser's set; the screen's own set is a separate object and keeps its
  // three columns.
  EXPECT_EQ(shownIds(screen), (std::vector<int>{1, 2, 4}));
  // A new set clears the confirmation.
  click(chooser, "Button_OK");
  open(screen);
  EXPECT_FALSE(chooser.wasConfirmed());
}

TEST_F(Columns, AShorterSetLeavesTheValuesBeyondItsCount) {
  screen.showField(3);
  screen.saveToRegistry();  // 1, 2, 4, 3
  screen.hideField(4);
  screen.hideField(3);
  screen.saveToRegistry();  // 1, 2
  RegistryKey key;
  ASSERT_TRUE(key.openKey(kKey, false));
  EXPECT_EQ(readRegistryInteger(key, "showFieldsCount", -1), 2);
  // Saving writes the count and that many ids and removes nothing, so the 4 from the first save is
  // still at position 2. Loading stops at the count and does not see it.
  EXPECT_EQ(readRegistryInteger(key, "showFieldId_2", -1), 4);
  EXPECT_EQ(shownIds(loaded()), (std::vector<int>{1, 2}));
}

TEST_F(Columns, StoredValuesThatAreNotColumns) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> values;
    const char* textValue;  // a value stored as text, which the typed store reads as missing
    std::vector<int> expected;
  } cases[] = {
      {"an unknown id is skipped", {{"showFieldsCount", 3}, {"showFieldId_0", 2}, {"showFieldId_1", 99}, {"showFieldId_2", 4}}, nullptr, {2, 4}},
      {"a count of 0 shows nothing", {{"showFieldsCount", 0}, {"showFieldId_0", 2}}, nullptr, {}},
      {"a damaged value drops its column", {{"showFieldsCount", 3}, {"showFieldId_0", 5}, {"showFieldId_2", 1}}, "showFieldId_1", {5, 1}},
      {"a damaged count keeps the defaults", {{"showFieldId_0", 5}}, "showFieldsCount", {1, 2, 4}},
      {"stored repeats are kept", {{"showFieldsCount", 2}, {"showFieldId_0", 3}, {"showFieldId_1", 3}}, nullptr, {3, 3}},
      {"values beyond the count are ignored", {{"showFieldsCount", 1}, {"showFieldId_0", 5}, {"showFieldId_1", 3}}, nullptr, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the case from an empty store that holds just its own values.
    QFile::remove(storeFile("Quenlow 5"));
    writeValues(kKey, c.values);
    if (c.textValue) {
      RegistryKey key;
      ASSERT_TRUE(key.openKey(kKey, true));
      // The text looks like a number on purpose. Read leniently, "4" as showFieldId_1 would give
      // 5, 4, 1 instead of 5, 1.
      key.writeString(c.textValue, "4");
      key.flush();
    }
    const FieldList list = loaded();
    EXPECT_EQ(shownIds(list), c.expected);
    // A shown entry carries both the id and the index of its field; the two must agree after
    // loading, for repeated entries too.
    for (const showField_t& s : list.getShownFields()) EXPECT_EQ(list.getField(s.fieldIndex).id, s.fieldId);
    QTreeWidget view;
    list.applyColumns(&view);
    // A new QTreeWidget has one column, so the case that shows nothing has to bring it down to
    // zero.
    EXPECT_EQ(view.columnCount(), static_cast<int>(c.expected.size()));
  }
}

TEST_F(Columns, AnEmptyKeyReadsAndWritesNothing) {
  // With the key still set, this would load as column 5 alone; keeping the defaults proves that
  // the empty key stopped the read.
  writeValues(kKey, {{"showFieldsCount", 1}, {"showFieldId_0", 5}});
  FieldList list;
  fill(list);
  list.setRegistryKey("");
  list.loadFromRegistry();
  EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2, 4}));
  QFile::remove(storeFile("Quenlow 5"));
  list.saveToRegistry();
  EXPECT_FALSE(QFile::exists(storeFile("Quenlow 5")));
}

TEST_F(Columns, LoadingNeverCreatesTheProductKey) {
  // A computer with only the older product's settings keeps reading them until a save.
  writeValues(legacyLocalOptionsKeyPath, {{"scanIntervalDelay", 120}});
  FieldList list;
  fill(list);
  list.setRegistryKey(fieldListKeyPath(fieldListSets::dropsList));
  EXPECT_EQ(list.getRegistryKey(), "\\software\\Ardmere IT\\Quenlow 5\\Drops List Columns");
  list.loadFromRegistry();
  EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2, 4}));
  // Loading must open the key without creating it, so neither the key nor its file may appear.
  EXPECT_FALSE(RegistryKey::keyExists(localOptionsKeyPath));
  EXPECT_FALSE(QFile::exists(storeFile("Quenlow 5")));
}

TEST_F(Columns, SetOperations) {
  EXPECT_EQ(screen.getFieldCount(), 5);
  EXPECT_EQ(screen.indexOfField(4), 3);
  EXPECT_EQ(screen.indexOfField(9), -1);
  // Takes a field index, not an id: index 3 is "Four", index 2 is the hidden "Three", and an index
  // past the end gives false, whereas getField throws.
  EXPECT_TRUE(screen.isFieldIndexShown(3));
  EXPECT_FALSE(screen.isFieldIndexShown(2));
  EXPECT_FALSE(screen.isFieldIndexShown(7));
  EXPECT_EQ(screen.indexOfShownField(4), 2);
  screen.showField(9);  // not a field of the set
  screen.showField(2);  // shown already
  EXPECT_EQ(shownIds(screen), (std::vector<int>{1, 2, 4}));
  // Swaps by id, not by position: 1, 2, 4 becomes 4, 2, 1.
  screen.swapShownFields(1, 4);
  screen.swapShownFields(1, 3);  // 3 is not shown
  EXPECT_EQ(shownIds(screen), (std::vector<int>{4, 2, 1}));
  EXPECT_THROW(screen.getField(5), std::out_of_range);
  screen.clear();
  EXPECT_EQ(screen.getFieldCount(), 0);
  EXPECT_TRUE(screen.getShownFields().empty());
}

}  // namespace
