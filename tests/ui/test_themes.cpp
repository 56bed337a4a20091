// The theme table, applying styles, the picker's lines and the operator's stored theme.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

#include <string>

#include "core/datamodule_sqlserver.h"
#include "platform/qtext.h"
#include "operators/operator.h"
#include "ui/themepicker.h"
#include "ui/themes.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "support/programstate.h"

namespace {

// Checks the theme table, name lookup, applying a look, the picker form and the theme stored per
// operator, all of it against process-wide state in themes and QApplication. ThemesTest fills the
// table before a test and puts the default look back after it, so the next test does not start
// with a leftover look. OperatorThemeTest adds a demo database, where the log-in held by
// currentOperator decides whose row saveOperatorTheme and loadOperatorTheme work on. The picker
// tests drive the form through its list and Apply button, then read the outcome back through
// themes.
class ThemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    themes::initialiseThemes();
    // Read before the test applies anything, so it names the default style that row 0 has to bring
    // back.
    originalStyle = QApplication::style()->name();
  }
  // The empty name finds row 0. GoogleTest also runs this after a failed ASSERT has ended a test
  // early, so the look is reset then too.
  void TearDown() override { themes::applyTheme(""); }
  QString originalStyle;
  testsupport::ProgramState state;
};

TEST_F(ThemesTest, TableHoldsTheStylesWithTheirMarks) {
  ASSERT_EQ(themes::themeTable.size(), 69u);
  int dark = 0;
  int hd = 0;
  for (const auto& row : themes::themeTable) {
    // A bool adds as 0 or 1, so both sums are counts of marked rows.
    dark += row.dark;
    hd += row.hd;
  }
  EXPECT_EQ(dark, 34);
  EXPECT_EQ(hd, 21);
  EXPECT_EQ(themes::themeTable[0].name, "Windows Standard (default)");
  // Rows 47 and 48 are the border between the two blocks: the styles without the HD mark come
  // first, and the 21 with it fill rows 48 to 68.
  EXPECT_EQ(themes::themeTable[47].name, "Windows11 White Smoke");
  EXPECT_FALSE(themes::themeTable[47].hd);
  EXPECT_EQ(themes::themeTable[48].name, "Calypso");
  EXPECT_TRUE(themes::themeTable[48].hd);
  themes::initialiseThemes();  // filling again does not add rows
  EXPECT_EQ(themes::themeTable.size(), 69u);
}

// The order matters as much as the marks, because a row's index is what findTheme returns and what
// the picker uses as its list row. A style inserted in the middle shifts the fixed indexes used in
// the other tests.
TEST_F(ThemesTest, EveryRowHasItsDocumentedMarks) {
  // Every row: name, dark, HD.
  const struct {
    const char* name;
    bool dark;
    bool hd;
  } table[] = {
      {"Windows Standard (default)", false, false},
      {"Amakrits", true, false},
      {"Amethyst Kamri", false, false},
      {"Aqua Graphite", true, false},
      {"Aqua Light Slate", false, false},
      {"Auric", true, false},
      {"Carbon", true, false},
      {"Charcoal Dark Slate", true, false},
      {"Cobalt XEMedia", true, false},
      {"Copper", false, false},
      {"CopperDark", true, false},
      {"Coral", false, false},
      {"Cyan Dusk", false, false},
      {"Cyan Night", false, false},
      {"Diamond", false, false},
      {"Emerald", false, false},
      {"Emerald Light Slate", false, false},
      {"Glow", true, false},
      {"Golden Graphite", true, false},
      {"Iceberg Classico", false, false},
      {"Jet", true, false},
      {"Lavender Classico", false, false},
      {"Light", false, false},
      {"Luna", false, false},
      {"Obsidian", true, false},
      {"Onyx Blue", true, false},
      {"Radiant", false, false},
      {"Ruby Graphite", true, false},
      {"Sapphire Kamri", false, false},
      {"Silver", false, false},
      {"Sky", false, false},
      {"Slate Classico", false, false},
      {"Smokey Quartz Kamri", false, false},
      {"Sterling", false, false},
      {"Tablet Light", false, false},
      {"TabletDark", true, false},
      {"Turquoise Gray", false, false},
      {"Vapor", true, false},
      {"Windows10", false, false},
      {"Windows10 Blue", true, false},
      {"Windows10 Dark", true, false},
      {"Windows10 Green", true, false},
      {"Windows10 Purple", true, false},
      {"Windows10 SlateGray", true, false},
      {"Windows11 MineShaft", true, false},
      {"Windows11 Polar Dark", true, false},
      {"Windows11 Polar Light", false, false},
      {"Windows11 White Smoke", false, false},
      {"Calypso", true, true},
      {"Calypso LE", true, true},
      {"Calypso SE", true, true},
      {"Calypso SLE", true, true},
      {"Flat UI Light", false, true},
      {"Glossy", true, true},
      {"Lucky Point", true, true},
      {"Material Oxford Blue", true, true},
      {"Material Oxford Blue SE", true, true},
      {"Material Pattens Blue", false, true},
      {"Puerto Rico", false, true},
      {"Stellar", false, true},
      {"Stellar Dark", true, true},
      {"Wedgewood Light", false, true},
      {"Windows10 BlackPearl", true, true},
      {"Windows10 Blue Whale", true, true},
      {"Windows10 Blue Whale LE", true, true},
      {"Windows10 Clear Day", false, true},
      {"Windows10 Malibu", false, true},
      {"Zircon", false, true},
      {"Zircon SE", false, true},
  };
  // Has to stop the test on a mismatch, since the loop indexes both tables with the same i and
  // would read past the end of a shorter themeTable.
  ASSERT_EQ(themes::themeTable.size(), std::size(table));
  for (size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(themes::themeTable[i].name, table[i].name) << "row " << i;
    EXPECT_EQ(themes::themeTable[i].dark, table[i].dark) << "row " << i << " " << table[i].name;
    EXPECT_EQ(themes::themeTable[i].hd, table[i].hd) << "row " << i << " " << table[i].name;
  }
}

// Lookup ignores case but otherwise compares the whole name: "jET" gives 20, while "Jet " with its
// trailing space and "Windows 10" with an inner one give -1. Row 0 answers to three names: its
// display text, "Windows" and the empty string.
TEST_F(ThemesTest, FindTheme) {
  const std::pair<std::string, int> cases[] = {
      {"Windows", 0}, {"WINDOWS", 0}, {"windows", 0}, {"", 0}, {"Windows Standard (default)", 0},
      {"Jet", 20},    {"jET", 20},    {"Zircon SE", 68}, {"Windows10", 38}, {"Windows 10", -1},
      {"Jet ", -1},   {"No Such Style", -1}};
  for (const auto& [name, index] : cases) EXPECT_EQ(themes::findTheme(name), index) << name;
}

TEST_F(ThemesTest, ApplyingSetsTheLookAndTheDarkMark) {
  testsupport::MessageBoxRecorder boxes;
  EXPECT_FALSE(themes::isCurrentThemeDark());
  ASSERT_TRUE(themes::applyTheme("jet"));
  EXPECT_EQ(themes::currentThemeIndex, 20);
  EXPECT_TRUE(themes::isCurrentThemeDark());
  // Lightness runs from 0 to 255. Checking window and text together shows that the palette itself
  // changed, not just the dark mark, and that light text lies on a dark ground.
  EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
  EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 150);

  ASSERT_TRUE(themes::applyTheme("Light"));
  EXPECT_FALSE(themes::isCurrentThemeDark());
  EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 200);

  // A name the table does not hold changes nothing.
  EXPECT_FALSE(themes::applyTheme("Retired Style"));
  // The refused name must not fall back to row 0; the index still points to Light.
  EXPECT_EQ(themes::currentThemeIndex, themes::findTheme("Light"));

  // The empty name and row 0's display text both give the default look back.
  const QPalette defaultPalette = [] {
    // Taken after going back from Light to row 0, so this is the palette that a return to the
    // default yields. The lambda returns a copy, which the later applyTheme calls do not alter.
    themes::applyTheme("Windows");
    return QApplication::palette();
  }();
  for (const std::string name : {"", "Windows Standard (default)"}) {
    // A dark style goes on first in each round, so that returning to the default has something to
    // undo.
    ASSERT_TRUE(themes::applyTheme("Carbon"));
    ASSERT_TRUE(themes::applyTheme(name)) << name;
    EXPECT_EQ(themes::currentThemeIndex, 0);
    EXPECT_FALSE(themes::isCurrentThemeDark());
    EXPECT_EQ(QApplication::style()->name(), originalStyle);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), defaultPalette.color(QPalette::Window));
  }
  // Covers the refused "Retired Style" as well: an unknown name is reported by the return value
  // alone, without a message box.
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ThemesTest, EveryStyleInTheTableCanBeSet) {
  testsupport::MessageBoxRecorder boxes;
  for (const auto& row : themes::themeTable) {
    ASSERT_TRUE(themes::applyTheme(row.name)) << row.name;
    EXPECT_EQ(themes::isCurrentThemeDark(), row.dark) << row.name;
    // 128 splits the lightness range in the middle, so a style's window colour has to fall on the
    // side that its dark mark claims. A new row with the wrong mark fails here.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).lightness() < 128, row.dark) << row.name;
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ThemesTest, PickerLinesAndSelection) {
  // Applied before fillThemes, which selects the row of the look in force; for Sky that is row 30.
  ASSERT_TRUE(themes::applyTheme("Sky"));
  TForm_ThemePicker picker;
  picker.fillThemes();
  ASSERT_EQ(picker.ListBox_Themes->count(), 69);
  EXPECT_EQ(fromQ(picker.ListBox_Themes->item(0)->text()), "Windows Standard (default)");
  EXPECT_EQ(fromQ(picker.ListBox_Themes->item(1)->text()), "Amakrits (dark)");
  EXPECT_EQ(fromQ(picker.ListBox_Themes->item(2)->text()), "Amethyst Kamri");
  // With both marks set, the dark one comes before the HD one.
  EXPECT_EQ(fromQ(picker.ListBox_Themes->item(48)->text()), "Calypso (dark) (HD)");
  EXPECT_EQ(fromQ(picker.ListBox_Themes->item(52)->text()), "Flat UI Light (HD)");
  EXPECT_EQ(picker.ListBox_Themes->currentRow(), themes::findTheme("Sky"));
  EXPECT_EQ(fromQ(picker.windowTitle()), "Theme Picker");

  // List rows match table rows, so row 20 is Jet.
  picker.ListBox_Themes->setCurrentRow(20);
  picker.Button_Apply->click();
  EXPECT_TRUE(themes::isCurrentThemeDark());
  picker.ListBox_Themes->setCurrentRow(0);
  picker.Button_Apply->click();
  EXPECT_EQ(themes::currentThemeIndex, 0);
}

// The demo operators: 1234 holds every right, 2222 not the script console.
class OperatorThemeTest : public ThemesTest {
 protected:
  // Members are destroyed only after TearDown, so db still exists while the look is being reset.
  void TearDown() override { ThemesTest::TearDown(); }
  // Reads the column with its own query instead of loadOperatorTheme, so a test can look at the
  // row of an operator who is not logged in. It takes the OperatorId, not the log-in number: 1234
  // is operator 1 and 2222 is operator 2.
  std::string storedTheme(int operatorId) {
    DataSet ds;
    EXPECT_TRUE(DataModule_SQLServer->RunSelectQuery(
        ds, "SELECT ThemeName FROM operators WHERE OperatorId=" + std::to_string(operatorId)));
    return ds.fieldByName("ThemeName").asString();
  }
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
};

TEST_F(OperatorThemeTest, StoredPerOperatorAndReadBack) {
  ASSERT_TRUE(currentOperator.login("2222")) << currentOperator.getLastError();
  EXPECT_EQ(themes::loadOperatorTheme(), "");  // none stored: the default at log-in
  themes::saveOperatorTheme("Ruby Graphite");
  EXPECT_EQ(themes::loadOperatorTheme(), "Ruby Graphite");
  themes::saveOperatorTheme("It's mine");  // quoted as a literal, stored as typed
  EXPECT_EQ(themes::loadOperatorTheme(), "It's mine");
  // The saves made as 2222 must touch that operator's row alone.
  EXPECT_EQ(storedTheme(1), "Windows");

  ASSERT_TRUE(currentOperator.login("1234"));
  // Logging in as someone else is enough for the next load to read the other row; no value from
  // the previous operator lingers.
  EXPECT_EQ(themes::loadOperatorTheme(), "Windows");
}

TEST_F(OperatorThemeTest, NothingWithoutAnOperatorOrAnOpenDatabase) {
  // With nobody logged in there is no row to write to, so the call does nothing and the load gives
  // an empty name.
  themes::saveOperatorTheme("Jet");
  EXPECT_EQ(themes::loadOperatorTheme(), "");
  ASSERT_TRUE(currentOperator.login("2222"));
  // Now an operator is logged in but the connection is closed; save and load must both pass
  // quietly.
  DataModule_SQLServer->closeDatabase();
  themes::saveOperatorTheme("Jet");
  EXPECT_EQ(themes::loadOperatorTheme(), "");
  // storedTheme needs an open connection. Reading both rows directly shows that neither of the two
  // saves got through, which an empty load result alone would not prove.
  ASSERT_TRUE(db.reopen());
  EXPECT_EQ(storedTheme(2), "");
  EXPECT_EQ(storedTheme(1), "Windows");
}

TEST_F(OperatorThemeTest, PickerStoresEachAppliedTheme) {
  ASSERT_TRUE(currentOperator.login("2222"));
  TForm_ThemePicker picker;
  picker.fillThemes();
  picker.ListBox_Themes->setCurrentRow(themes::findTheme("Glow"));
  picker.Button_Apply->click();
  EXPECT_EQ(themes::loadOperatorTheme(), "Glow");
  EXPECT_TRUE(themes::isCurrentThemeDark());
  picker.ListBox_Themes->setCurrentRow(0);
  // Emits the list's signal directly in place of a mouse double-click. The current row is set
  // beforehand, so it and the item passed along agree on row 0.
  emit picker.ListBox_Themes->itemDoubleClicked(picker.ListBox_Themes->item(0));
  // Row 0 is stored under the short name "Windows", not its display text; findTheme maps both to
  // 0.
  EXPECT_EQ(themes::loadOperatorTheme(), "Windows");
  EXPECT_EQ(themes::currentThemeIndex, 0);
}

}  // namespace
