// Top bar caption suffix, colours and the reload item of its pop-up menu.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datamodule_datasnap.h"
#include "platform/qtext.h"
#include "operators/operator.h"
#include "ui/output.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"
#include "support/testdatabase.h"
#include "support/testserver.h"

namespace {

// Checks the top bar frame's caption, its colours and the state of its reload menu item. The
// caption and colour tests need only the frame. The menu tests also depend on the process-wide
// currentOperator, whose script console right decides whether FrameContextPopup enables the item.
// The last test runs a whole reload from a server into the script engine, and judges it by the
// lines in the output form and by which script functions are defined.
TEST(TopBar, SuffixKeepsTheFirstRememberedCaption) {
  TFrame_TopBar bar;
  EXPECT_EQ(bar.getCaption(), "Top Bar Label");
  bar.setCaption("Contacts");
  bar.setCaptionSuffix("12 found");
  EXPECT_EQ(bar.getCaption(), "Contacts - 12 found");
  bar.setCaption("Invoices");
  // The base caption was remembered at the first suffix, so "Invoices" is dropped here and the
  // result is "Contacts - 3". The new suffix replaces "12 found" rather than following it.
  bar.setCaptionSuffix("3");
  EXPECT_EQ(bar.getCaption(), "Contacts - 3");
  bar.restoreBaseCaption();
  EXPECT_EQ(bar.getCaption(), "Contacts");
}

TEST(TopBar, ResetColoursPutsTheFramesOwnColoursBack) {
  TFrame_TopBar bar;
  // Read from a fresh frame instead of written as constants, so the test holds whatever the
  // frame's own colours are.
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
  // A right-click on the bar opens its menu with the item greyed out.
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), bar.mapToGlobal(QPoint(5, 5)));
  // sendEvent delivers at once, so the menu is already open on the next line. The menu must not
  // block while open, or the checks below would not be reached.
  QApplication::sendEvent(&bar, &rightClick);
  EXPECT_TRUE(bar.PopupMenu1->isVisible());
  EXPECT_FALSE(bar.ReloadScriptsfromServer1->isEnabled());
  bar.PopupMenu1->hide();
}

TEST(TopBar, ReloadItemNeedsTheScriptConsoleRight) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  TFrame_TopBar bar;
  const std::pair<std::string, bool> cases[] = {{"1234", true}, {"2222", false}};
  for (const auto& [number, enabled] : cases) {
    ASSERT_TRUE(currentOperator.login(number)) << currentOperator.getLastError();
    // The enabled state is worked out each time the menu opens, so this call has to follow the
    // log-in.
    bar.FrameContextPopup();
    EXPECT_EQ(bar.ReloadScriptsfromServer1->isEnabled(), enabled) << number;
  }
  currentOperator.reset();
  bar.FrameContextPopup();
  EXPECT_FALSE(bar.ReloadScriptsfromServer1->isEnabled());
}

// The reload item, chosen, loads the scripts of a real application server; without the right
// (the menu opened before the operator changed) it loads nothing.
TEST(TopBar, ReloadItemLoadsTheServersScripts) {
  testsupport::TestDatabase db(testsupport::TestDatabase::WithDemo);
  testsupport::TestServer server;
  server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
  server.addScript("first.lua", "function onFirst() return 'first' end\n");
  server.start();
  TDataModule_DataSnap module;
  ASSERT_TRUE(module.connectToServer(server.host(), server.port())) << module.getLastError();
  // The global points to a local object, so it has to be cleared before this test returns.
  DataModule_DataSnap = &module;
  TForm_Output output;
  ASSERT_TRUE(initialiseScripting()) << getScriptingLastError();
  TFrame_TopBar bar;

  const auto lines = [&output] {
    std::vector<std::string> texts;
    // Walks the document afresh on each call, one string per text block, so it shows the output as
    // it stands at that moment.
    for (QTextBlock b = output.RichEdit1->document()->begin(); b.isValid(); b = b.next())
      texts.push_back(fromQ(b.text()));
    return texts;
  };

  ASSERT_TRUE(currentOperator.login("1234")) << currentOperator.getLastError();
  bar.FrameContextPopup();
  // Triggering a disabled QAction does nothing, so a greyed-out item would make the reload below
  // fail for the wrong reason.
  ASSERT_TRUE(bar.ReloadScriptsfromServer1->isEnabled());
  output.clearLines();
  bar.ReloadScriptsfromServer1->trigger();
  const std::vector<std::string> loaded = {"Loading scripts from server...",
                                           "Loading server script Scripts\\first.lua..."};
  EXPECT_EQ(lines(), loaded);
  std::string text;
  EXPECT_TRUE(callScriptEventString("onFirst", text));
  EXPECT_EQ(text, "first");

  server.addScript("second.lua", "function onSecond() end\n");
  ASSERT_TRUE(currentOperator.login("2222"));
  output.clearLines();
  // Calls the handler directly, without reopening the menu, so the item is still enabled from the
  // log-in as 1234. The handler's own check of the right has to refuse.
  bar.ReloadScriptsfromServer1Click();
  EXPECT_TRUE(output.RichEdit1->document()->isEmpty());
  EXPECT_FALSE(isScriptFunctionDefined("onSecond"));

  currentOperator.reset();
  bar.ReloadScriptsfromServer1Click();
  EXPECT_FALSE(isScriptFunctionDefined("onSecond"));
  // A refused reload also leaves the scripts loaded earlier in place.
  EXPECT_TRUE(isScriptFunctionDefined("onFirst"));

  closeScripting();
  DataModule_DataSnap = nullptr;
}

}  // namespace
