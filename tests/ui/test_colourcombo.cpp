// The colour combo: toolkit colours chosen from the standard and system colours, and colours
// outside the list kept as they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QTest>

#include <cstdint>
#include <set>
#include <vector>

#include "ui/colourcombo.h"
#include "support/modaldriver.h"

namespace {

TEST(ColourCombo, EveryEntryReadsBackAsItsOwnColour) {
  ColourCombo combo;
  const auto& entries = colourComboEntries();
  ASSERT_EQ(combo.count(), static_cast<int>(entries.size()));
  std::set<std::uint32_t> seen;
  for (const ColourComboEntry& e : entries) {
    EXPECT_TRUE(seen.insert(e.colour).second) << e.name;
    combo.setColour(e.colour);
    EXPECT_EQ(combo.colour(), e.colour) << e.name;
    EXPECT_EQ(combo.currentText().toStdString(), e.name);
  }
  EXPECT_EQ(combo.count(), static_cast<int>(entries.size()));  // no entry of its own was needed
  combo.setColour(0xFF00000Fu);
  EXPECT_EQ(combo.currentText().toStdString(), "Button Face");
}

TEST(ColourCombo, AColourOutsideTheListIsShownAsItselfAndKept) {
  ColourCombo combo;
  const int listed = combo.count();
  for (std::uint32_t colour : {0x00123456u, 0xFF000019u, 0x01000000u}) {
    combo.setColour(colour);
    EXPECT_EQ(combo.colour(), colour);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.count(), listed + 1);  // one entry of its own, replaced by the next
  }
  EXPECT_EQ(combo.currentText().toStdString(), "$01000000");
  combo.setColour(0x0000FFu);
  EXPECT_EQ(combo.colour(), 0x0000FFu);
  EXPECT_EQ(combo.currentText().toStdString(), "Red");

  std::vector<std::uint32_t> changes;
  QObject::connect(&combo, &ColourCombo::colourChanged, [&](std::uint32_t c) { changes.push_back(c); });
  combo.setCurrentIndex(combo.findText("Teal"));
  EXPECT_EQ(changes, (std::vector<std::uint32_t>{0x808000u}));
}

TEST(ColourCombo, AListOfItsOwnWithCustom) {
  testsupport::ModalDriver modals;
  const std::vector<ColourComboEntry> entries = {{0x000000, "None"}, {0x0000FF, "Red"}, {0xFF000005u, "Window"}};
  ColourCombo combo(entries, true);
  ASSERT_EQ(combo.count(), 4);
  EXPECT_EQ(combo.itemText(3), "Custom...");
  // A colour outside the entries is "Custom", before "Custom...", replaced by the next one.
  for (std::uint32_t colour : {0x00123456u, 0xFF000019u}) {
    combo.setColour(colour);
    EXPECT_EQ(combo.currentText(), "Custom");
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.colour(), colour);
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.itemText(4), "Custom...");
  }
  combo.setColour(0xFF000005u);
  EXPECT_EQ(combo.currentText(), "Window");

  // "Custom..." opens the colour dialog: a picked colour becomes "Custom", a listed one its entry.
  std::vector<std::uint32_t> changes;
  QObject::connect(&combo, &ColourCombo::colourChanged, [&](std::uint32_t c) { changes.push_back(c); });
  for (const QColor& picked : {QColor(1, 2, 3), QColor(255, 0, 0)}) {
    modals.expect("ColorDialog", [&](QDialog& d) {
      static_cast<QColorDialog&>(d).setCurrentColor(picked);
      d.accept();
    });
    QTest::keyClick(&combo, Qt::Key_End);
  }
  EXPECT_EQ(changes, (std::vector<std::uint32_t>{0x030201u, 0x0000FFu}));
  EXPECT_EQ(combo.currentText(), "Red");
  modals.expect("ColorDialog", [](QDialog& d) { d.reject(); });
  QTest::keyClick(&combo, Qt::Key_End);
  EXPECT_EQ(combo.currentText(), "Red");
  EXPECT_EQ(changes.size(), 2u) << "a cancelled dialog changes nothing";
}

TEST(ToolkitColour, PlainAndSystemColours) {
  QPalette palette;
  palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(7, 8, 9));
  EXPECT_EQ(toolkitColour(0x00336699u, palette), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(toolkitColour(0xFF00000Fu, palette), QColor(1, 2, 3));  // the button face
  EXPECT_EQ(toolkitColour(0xFF000005u, palette), QColor(4, 5, 6));  // the window
  EXPECT_EQ(toolkitColour(0xFF000018u, palette), QColor(7, 8, 9));  // info background
  EXPECT_EQ(toolkitColour(0xFF000019u, palette), QColor(1, 2, 3));  // not named: the button face
  // Every system colour of the list is the colour of a palette role, never black by default.
  QPalette distinct;
  for (int role = 0; role < QPalette::NColorRoles; ++role)
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      distinct.setColor(group, static_cast<QPalette::ColorRole>(role), QColor(10 + role, 100 + group, 200));
  for (const ColourComboEntry& e : colourComboEntries()) {
    if ((e.colour & 0xFF000000u) == 0xFF000000u) {
      EXPECT_EQ(toolkitColour(e.colour, distinct).blue(), 200) << e.name;
    }
  }
}

}  // namespace
