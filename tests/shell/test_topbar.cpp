// Top bar caption suffix, colours and the reload item of its pop-up menu.
#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include "operators/operator.h"
#include "shell/topbar.h"
#include "support/testdatabase.h"

namespace {

// The first suffix remembers "Contacts" as the base. Setting "Invoices" later changes the shown
// caption but not the base, so the suffix "3" gives "Contacts - 3", and restoring brings back
// "Contacts".
TEST(TopBar, SuffixKeepsTheFirstRememberedCaption) {
  TFrame_TopBar bar;
  EXPECT_EQ(bar.getCaption(), "Top Bar Label");
  bar.setCaption("Contacts");
  bar.setCaptionSuffix("12 found");
  EXPECT_EQ(bar.getCaption(), "Contacts - 12 found");
  bar.setCaption("Invoices");
  bar.setCaptionSuffix("3");
  EXPECT_EQ(bar.getCaption(), "Contacts - 3");
  bar.restoreBaseCaption();
  EXPECT_EQ(bar.getCaption(), "Contacts");
}

TEST(TopBar, ResetColoursPutsTheFramesOwnColoursBack) {
  TFrame_TopBar bar;
  // Read from the new bar and not written out as constants, so the test holds whatever colours the
  // frame starts with.
  const QColor own = bar.backgroundColour();
  const QColor ownCaption = bar.captionColour();
  bar.setColours(QColor(87, 118, 172), Qt::white);
  EXPECT_EQ(bar.backgroundColour(), QColor(87, 118, 172));
  EXPECT_EQ(bar.captionColour(), QColor(Qt::white));
  bar.resetColours();
  EXPECT_EQ(bar.backgroundColour(), own);
  EXPECT_EQ(bar.captionColour(), ownCaption);
}

TEST(TopBar, ReloadItemGreyedOutWithNobodyLoggedIn) {
  TFrame_TopBar bar;
  EXPECT_EQ(bar.ReloadScriptsfromServer1->text(), "&Reload Scripts from Server");
  // Called directly, as the item's state is worked out when the menu is about to open.
  bar.FrameContextPopup();
  EXPECT_FALSE(bar.ReloadScriptsfromServer1->isEnabled());
}

TEST(TopBar, ReloadItemNeedsTheScriptConsoleRight) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  TFrame_TopBar bar;
  // In the demo data operator 1234 has the script console right and 2222 lacks it.
  const std::pair<std::string, bool> cases[] = {{"1234", true}, {"2222", false}};
  for (const auto& [number, enabled] : cases) {
    ASSERT_TRUE(currentOperator.login(number)) << currentOperator.getLastError();
    bar.FrameContextPopup();
    EXPECT_EQ(bar.ReloadScriptsfromServer1->isEnabled(), enabled) << number;
  }
  // currentOperator is global, so this also leaves nobody logged in for later tests.
  currentOperator.reset();
  bar.FrameContextPopup();
  EXPECT_FALSE(bar.ReloadScriptsfromServer1->isEnabled());
}

}  // namespace
