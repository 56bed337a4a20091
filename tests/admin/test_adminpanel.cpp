// The administration panel: its pages, the category buttons and the windows they open, the
// contacts clean-up, the support key sequence, the ways of closing, and the whole path from the
// Login page's Admin button through the real main window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <set>

#include "admin/adminpanel.h"
#include "admin/operatorlist.h"
#include "admin/referencetables.h"
#include "admin/serveroptions.h"
#include "admin/tableforms.h"
#include "contacts/contactbalances.h"
#include "items/itemcategorylist.h"
#include "items/statuslist.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/connectsequence.h"
#include "core/localoptions.h"
#include "platform/settingsstore.h"
#include "shell/mainwindow.h"
#include "ui/output.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "support/workstation.h"

namespace {

// The iteration count passed to hashPassword for both seeded users. It applies just to the
// accounts made in SetUp; the AdminPath tests log in as the demo database's own administrator
// instead.
constexpr int testIterations = 1000;

// Writes the key sequence under the local options key, or deletes the value when keys is null, so
// a test can also cover an installation with no sequence. Call it before building the panel or
// main window that is to use the sequence.
void setSupportKeys(const char* keys) {
  RegistryKey key;
  // A failed ASSERT returns from this helper alone: the failure is recorded, but the calling test
  // carries on with whatever setting was there before.
  ASSERT_TRUE(key.openKey(localOptionsKeyPath, true));
  if (keys) key.writeString(TForm_AdminPanel::supportKeysSetting, keys);
  else key.deleteValue(TForm_AdminPanel::supportKeysSetting);
}

// Fixture for tests that build the panel directly, without the main window. The demo database is
// opened as a member, so it exists before SetUp adds one administrator and one ordinary user to
// it.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    // The two rows differ in the admin flag: "boss" has 1 and gets in, while "clerk" has 0 and is
    // refused even with the right password.
    DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES (?, ?, 1)",
                                       {db::Value("boss"), db::Value(adminPassword::hashPassword("Secret1", testIterations))});
    DataModule_SQLServer->RunExecQuery("INSERT INTO users (username, [password], admin) VALUES (?, ?, 0)",
                                       {db::Value("clerk"), db::Value(adminPassword::hashPassword("clerkpw", testIterations))});
  }
  // GoogleTest runs TearDown even after a failed ASSERT, so a key sequence set halfway through a
  // test does not carry over into the next one.
  void TearDown() override { setSupportKeys(nullptr); }
  // Logs in through the real controls and reports nothing back. Callers tell success from refusal
  // by the page shown, the recorded message box or user().
  void logIn(TForm_AdminPanel& panel, const std::string& name, const std::string& password) {
    testsupport::typeText(panel, "Edit_Admin_Username", name);
    testsupport::typeText(panel, "Edit_Admin_Password", password);
    testsupport::click(panel, "Button_Admin_Login");
  }
  // Returns the current page for comparison by pointer with the TabSheet_ members, so the checks
  // do not depend on page order or captions.
  QWidget* page(TForm_AdminPanel& panel) { return panel.PageControl_AdminPanel->currentWidget(); }

  // Members are destroyed in reverse order, so the database declared first outlives the message
  // box recorder and the modal driver.
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modals;
};

// Covers a refused login, a successful one, and then each way of closing. A refusal keeps the
// typed user name on the Login page, while a success empties both boxes.
TEST_F(Panel, LogInReachesTheOrganisationTabAndEveryWayOfClosingLogsOut) {
  TForm_AdminPanel panel;
  panel.initialise("Shop");
  logIn(panel, "clerk", "clerkpw");
  EXPECT_EQ(boxes.last().text, "User is not an administrator");
  EXPECT_EQ(page(panel), panel.TabSheet_Login);
  EXPECT_EQ(panel.Edit_Admin_Username->text(), "clerk");

  // Moves to the Contacts tab (index 3) before logging in. Without this the Organisation check
  // below would pass simply because the first tab was already current.
  panel.PageControl_AdminCategories->setCurrentIndex(3);
  // The user name box still holds "clerk" here, so this login depends on typeText replacing the
  // old text; appending would give "clerkboss".
  logIn(panel, "boss", "Secret1");
  EXPECT_EQ(page(panel), panel.TabSheet_Administration);
  EXPECT_EQ(panel.PageControl_AdminCategories->tabText(panel.PageControl_AdminCategories->currentIndex()),
            "Organisation");
  EXPECT_EQ(panel.Edit_Admin_Username->text(), "");
  EXPECT_EQ(panel.Edit_Admin_Password->text(), "");

  const std::function<void(TForm_AdminPanel&)> closers[] = {
      [](TForm_AdminPanel& p) { QTest::keyClick(&p, Qt::Key_Escape); },
      [](TForm_AdminPanel& p) { testsupport::click(p, "Button_Close"); },
      [](TForm_AdminPanel& p) { p.close(); },  // the close box
  };
  for (const auto& close : closers) {
    // Each way of closing gets its own panel and its own login, so one closer cannot pass on the
    // strength of what an earlier one did.
    TForm_AdminPanel p;
    p.initialise("Shop");
    // The panel must be visible first, or the isVisible check after closing would hold whatever
    // the closer did.
    p.show();
    logIn(p, "boss", "Secret1");
    // Confirms the starting state, so that the logged-out result below can be put down to the
    // closing.
    ASSERT_TRUE(p.user().isLoggedIn());
    close(p);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.user().isLoggedIn());
  }
}

// Checks three things that have to agree: the tab order, the set of enabled buttons, and the
// window class behind each button. A new category button needs an entry in the map below, or the
// set comparison fails.
TEST_F(Panel, TheTabsButtonsAndTheWindowsTheyOpen) {
  TForm_AdminPanel panel;
  panel.initialise("Shop");
  logIn(panel, "boss", "Secret1");
  QTabWidget* tabs = panel.PageControl_AdminCategories;
  QStringList tabNames;
  // The order matters beyond this test, since others pick tabs by number: 2 is Stock and 3 is
  // Contacts.
  for (int i = 0; i < tabs->count(); ++i) tabNames << tabs->tabText(i);
  EXPECT_EQ(tabNames.join(","), "Organisation,Drops,Stock,Contacts,GDPR,Printing,Tools");

  // Enabled exactly where the window is built; each list reaches the modal seam filled.
  const std::map<std::string, std::string> built = {
      {"Button_InvoiceStatuses", "TForm_InvoiceStatusList"}, {"Button_ContactStatuses", "TForm_ContactStatusList"},
      {"Button_HearSources", "TForm_HearSourcesList"},       {"Button_Regions", "TForm_Region_List"},
      {"Button_Countries", "TForm_Country_List"},            {"Button_Agencies", "TForm_Agency_List"},
      {"Button_Ethnicities", "TForm_Ethnicity_List"},        {"Button_Benefits", "TForm_Benefit_List"},
      {"Button_ContactGDPRStatuses", "TForm_ContactGDPRStatusList"},
      {"Button_ChangeAdminPassword", "TForm_ChangePassword"}, {"Button_Operators", "TForm_OperatorList"},
      {"Button_OrganisationOptions", "TForm_ServerOptions"},
      {"Button_VatCodes", "TForm_VatCodeList"},             {"Button_PaymentMethods", "TForm_PaymentMethod_List"},
      {"Button_SiteLocations", "TForm_Locations_List"},     {"Button_Vans", "TForm_Van_List"},
      {"Button_GDPROptions", "TForm_GDPROptions"}, {"Button_MissingAddresses", "TForm_MissingAddresses"},
      {"Button_DateDiscardedChecker", "TForm_DateDiscardedChecker"},
      {"Button_SQLConsole", "TForm_SupportSQLConsole"}, {"Button_DuplicateIdFinder", "TForm_DuplicateIdFinder"},
      {"Button_ItemCategories", "TForm_ItemCategoryList"}, {"Button_ItemStatuses", "TForm_StatusList"},
      {"Button_ServicesTemplates", "TForm_ServiceCategoryList"},
      {"Button_DiscountReasons", "TForm_DiscountReasonList"}, {"Button_DropTimeSlots", "TForm_DropSlot_List"},
      {"Button_DropOptions", "TForm_DropOptions_List"},     {"Button_DayOptions", "TForm_DayOptions_List"},
      {"Button_AttachmentDescriptions", "TForm_AttachmentDescription_List"},
      {"Button_ContactTypes", "TForm_ContactType_List"},
      {"Button_LabelTemplates", "Form_LabelTemplateList"}};
  // Sorting the buttons into two sets of names lets a mismatch print the names concerned rather
  // than a bare count.
  std::set<std::string> enabled, disabled;
  for (QPushButton* b : panel.findChildren<QPushButton*>()) {
    const std::string name = b->objectName().toStdString();
    // These three log in, close the panel or leave the support page. They belong to no category
    // and open no window, so they stay out of the comparison.
    if (name == "Button_Close" || name == "Button_Admin_Login" || name == "Button_CloseSupportPanel") continue;
    (b->isEnabled() ? enabled : disabled).insert(name);
  }
  std::set<std::string> expectedEnabled;
  for (const auto& [name, form] : built) expectedEnabled.insert(name);
  expectedEnabled.insert("Button_CleanUpContacts");  // the program entry registers the contacts clean-up
  // Compares whole sets, so both a missing button and an unexpected extra one fail.
  EXPECT_EQ(enabled, expectedEnabled);
  // Dereferencing begin() of an empty set would be undefined, but GoogleTest evaluates the
  // streamed message just when the check fails, and then the set has at least one name.
  EXPECT_TRUE(disabled.empty()) << *disabled.begin();
  for (const auto& [button, form] : built) {
    SCOPED_TRACE(button);
    // The expectation has to be registered before the click, because the window opens during the
    // click and its handler must already be waiting under that class name.
    modals.expect(form, [&, form = form](QDialog& d) {
      EXPECT_EQ(d.parentWidget(), &panel) << "owned by the panel";
      // The casts choose extra checks by the window's real type. A window that matches none of
      // them is checked for its class name and parent alone.
      if (auto* list = dynamic_cast<ReferenceTableList*>(&d)) {
        EXPECT_GT(list->ListView->topLevelItemCount(), 0);
      }
      if (dynamic_cast<TableListForm*>(&d)) {
        EXPECT_GT(d.findChild<QTreeWidget*>()->topLevelItemCount(), 0);
      }
      if (auto* options = dynamic_cast<TForm_ServerOptions*>(&d)) {
        EXPECT_FALSE(options->findChild<QLineEdit*>("DBEdit_LowestItemNumber")->text().isEmpty());
      }
      if (auto* list = dynamic_cast<TForm_OperatorList*>(&d)) {
        EXPECT_GT(list->ListView_Operators->topLevelItemCount(), 0);
      }
      if (auto* list = dynamic_cast<TForm_StatusList*>(&d)) {
        EXPECT_GT(list->ListView_Status->topLevelItemCount(), 0);
      }
      if (auto* list = dynamic_cast<TForm_ItemCategoryList*>(&d)) {
        // The category list is expected to open on "Electrical" with that category's types already
        // loaded, without any selection by the user.
        EXPECT_EQ(list->ComboBox_Categories->currentText(), "Electrical");
        EXPECT_GT(list->ListView_ItemTypes->topLevelItemCount(), 0);
      }
    });
    testsupport::click(panel, button);
  }
  // A button that opened nothing would leave its handler waiting, so zero pending shows that every
  // expected window appeared.
  EXPECT_EQ(modals.pending(), 0u);
}

// Replaces the registered clean-up with a counter, then answers No and Yes in turn to show that
// the work runs after a Yes alone.
TEST_F(Panel, CleanUpContactsAsksFirst) {
  int runs = 0;
  // The callback is static, so it is shared by all panels and outlives this one. It refers to the
  // local counter and must be replaced before this test returns.
  TForm_AdminPanel::setContactsCleanUp([&runs] { ++runs; });
  {
    TForm_AdminPanel panel;
    panel.initialise("Shop");
    logIn(panel, "boss", "Secret1");
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    boxes.answerNext(MsgNo);
    testsupport::click(panel, "Button_CleanUpContacts");
    // A count of one also shows that the successful login raised no box of its own.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().caption, "Confirm");
    EXPECT_EQ(boxes.last().text,
              "This will clean up all contacts and address data (remove leading and trailing spaces etc).  You should "
              "be the only user on the system to perform this task.\n\nClean up contacts now?");
    EXPECT_EQ(boxes.last().icon, MsgIcon::None);
    EXPECT_EQ(boxes.last().buttons, MsgYes | MsgNo);
    EXPECT_EQ(runs, 0);
    boxes.answerNext(MsgYes);
    testsupport::click(panel, "Button_CleanUpContacts");
    EXPECT_EQ(runs, 1);
    // Three boxes in total: the question answered No, the question answered Yes, and the
    // completion message.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.last().caption, "Clean up Complete");
    EXPECT_EQ(boxes.last().text, "Contacts clean up is complete.");
    EXPECT_EQ(boxes.last().icon, MsgIcon::Information);
  }
  // Puts the real function back, so that later tests do not call a lambda whose counter no longer
  // exists.
  TForm_AdminPanel::setContactsCleanUp(&cleanUpContacts);  // as the program entry registers it
}

// Runs each row against a new panel. The sequence matches in order but not contiguously: with
// "q7z!" set, typing "aq1b7zzz!" skips a, 1, b and the repeated z and completes at "!". Typing
// "q7!z" matches q and 7, skips the early "!", matches z, and ends still waiting for "!".
TEST_F(Panel, TheSupportKeySequence) {
  struct Case {
    const char* keys;  // the installation's setting (null: none)
    bool logIn;
    const char* typed;
    bool opens;
  } cases[] = {
      {"q7z!", false, "q7z!", false},               // on the Login page: nothing
      {"q7z!", true, "q7z!", true},                 //
      {"q7z!", true, "aq1b7zzz!", true},            // other keys between, wrong keys do not restart
      {"q7z!", true, "q7\rz!", true},               // Enter inside is ignored
      {"q7z!", true, "q7!z", false},                // out of order
      {nullptr, true, "q7z!", false},               // no sequence set
      {"q7z", true, "q7z", false},                  // three characters: never
      {"q7z", true, "q7z!", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys ? c.keys : "(none)") + " typed " + c.typed);
    setSupportKeys(c.keys);
    TForm_AdminPanel panel;
    panel.initialise("Shop");
    panel.show();
    if (c.logIn) logIn(panel, "boss", "Secret1");
    // Remembers the Login or Administration page, so a sequence that must not open anything is
    // also shown not to move the panel elsewhere.
    QWidget* pageBefore = page(panel);
    // Typed into the focused control: the panel sees each key and passes it on.
    QLineEdit* target = c.logIn ? nullptr : panel.Edit_Admin_Username;
    // The cast gives both branches of the conditional a common type; a line edit pointer and a tab
    // widget pointer have none of their own.
    QWidget* receiver = target ? static_cast<QWidget*>(target) : panel.PageControl_AdminCategories;
    for (const char* k = c.typed; *k; ++k) {
      // The carriage return in the table stands for the Enter key, so it is sent as a key press
      // rather than as text.
      if (*k == '\r') QTest::keyClick(receiver, Qt::Key_Return);
      else QTest::keyClicks(receiver, QString(QChar(*k)));
    }
    EXPECT_EQ(page(panel) == panel.TabSheet_SupportPanel, c.opens);
    if (!c.opens) {
      EXPECT_EQ(page(panel), pageBefore);
    }
    // Equal text shows that watching for the sequence does not swallow the user's typing, even
    // when the typed keys match the sequence.
    if (target) {
      EXPECT_EQ(target->text().toStdString(), std::string(c.typed)) << "the keys reach the control";
    }
    if (c.opens) {
      // Opening the page must clear the progress, otherwise part of the old match would count
      // towards the next one.
      EXPECT_EQ(panel.getSupportKeyProgress(), "");
      // "Close Panel" returns, and the whole sequence is needed again.
      testsupport::click(panel, "Button_CloseSupportPanel");
      EXPECT_EQ(page(panel), panel.TabSheet_Administration);
      // A lone final character would reopen the page if the first three matches had been kept.
      QTest::keyClicks(receiver, "!");
      EXPECT_EQ(page(panel), panel.TabSheet_Administration);
      // The setting is not null here, as every row that opens the page has "q7z!" as its keys.
      QTest::keyClicks(receiver, c.keys);
      EXPECT_EQ(page(panel), panel.TabSheet_SupportPanel);
    }
    // Initialising again must also drop a partial match, such as the three characters matched by
    // "q7!z".
    panel.initialise("Shop");
    EXPECT_EQ(panel.getSupportKeyProgress(), "");
    panel.hide();
  }
}

// The path an administrator takes: the Login page's Admin button, the demo administrator, a new
// region made the default, and an unused agency deleted.
TEST(AdminPath, ThroughTheMainWindow) {
  // Locals are destroyed in reverse order, so the program state declared first outlives the
  // database, the server and the windows below.
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  // The global points at a local object, so everything that uses it has to finish before this test
  // returns.
  DataModule_DataSnap = &dataSnap;
  // The test gives up its own connection here, and reopens it at the end to read what the program
  // stored.
  db.module().closeDatabase();
  // The server is given the test database's own location, so changes made through the panel can be
  // read back from the same tables.
  server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
  server.setPostcodeDatabase(false, "", "", "");
  server.start();
  localOptions = localOptions_t{};
  databaseConnection_t profile;
  profile.friendlyName = "Riverside";
  profile.serverName = server.host();
  profile.serverPort = server.port();
  localOptions.databaseConnections = {profile};
  saveLocalOptions();
  // Empties the options in memory after saving them, so the main window can get the Riverside
  // connection from the stored settings alone.
  localOptions = localOptions_t{};
  TForm_Main form;
  form.show();

  // Stays at -1 if the region edit window is never reached, which the greater-than-zero check at
  // the end then catches.
  int newRegionId = -1;
  // Expectations are nested as the windows are: each handler registers the next window just before
  // the click that opens it. The handlers capture locals by reference, which is sound because they
  // run before the outer click returns.
  dialogs.expect("TForm_AdminPanel", [&](QDialog& d) {
    // An unchecked cast is enough, as the handler was registered for this class name; the name and
    // the cast must be changed together.
    auto& panel = static_cast<TForm_AdminPanel&>(d);
    testsupport::typeText(d, "Edit_Admin_Username", "admin");
    testsupport::typeText(d, "Edit_Admin_Password", "quenlow-demo-admin");
    testsupport::click(d, "Button_Admin_Login");
    // An ASSERT inside a handler returns from the handler alone, so the statements after the outer
    // click still run.
    ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
    panel.PageControl_AdminCategories->setCurrentIndex(3);  // Contacts
    dialogs.expect("TForm_Region_List", [&](QDialog& regions) {
      auto& list = static_cast<TForm_Region_List&>(regions);
      dialogs.expect("TForm_Region_Edit", [&](QDialog& edit) {
        testsupport::typeText(edit, "DBEdit_RegionName", "Riverside ward");
        testsupport::click(edit, "Button_Save");
        // The id is read after Save, when the new record has one, and is compared later with the
        // selected row and with the stored default.
        newRegionId = static_cast<ReferenceTableEdit&>(edit).getId();
      });
      testsupport::click(regions, "ToolButton_NewRegion");
      QTreeWidget* view = list.ListView;
      // Finds the row by its text, so the test does not depend on where the list places a new
      // region.
      for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == "Riverside ward") view->setCurrentItem(view->topLevelItem(i));
      ASSERT_EQ(list.getSelectedId(), newRegionId);
      testsupport::click(regions, "ToolButton_ToggleDefault");
      // The default region carries a suffix in its displayed name, so after the toggle an exact
      // search for "Riverside ward" would no longer find this row.
      EXPECT_EQ(view->currentItem()->text(0), "Riverside ward (default)");
      testsupport::click(regions, "ToolButton_Exit");
    });
    testsupport::click(d, "Button_Regions");
    dialogs.expect("TForm_Agency_List", [&](QDialog& agencies) {
      auto& list = static_cast<TForm_Agency_List&>(agencies);
      QTreeWidget* view = list.ListView;
      for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == "Riverside Tenancy Project") view->setCurrentItem(view->topLevelItem(i));
      // Deleting asks for confirmation, so the Yes is queued before the button is clicked.
      boxes.answerNext(MsgYes);
      testsupport::click(agencies, "ToolButton_DeleteAgency");
      for (int i = 0; i < view->topLevelItemCount(); ++i)
        EXPECT_NE(view->topLevelItem(i)->text(0), "Riverside Tenancy Project");
      testsupport::click(agencies, "ToolButton_Exit");
    });
    testsupport::click(d, "Button_Agencies");
    testsupport::click(d, "Button_Close");
  });
  // This single click runs the whole sequence above and returns once the panel has closed; the
  // checks that follow rely on that.
  form.SpeedButton_DatabaseAdmin->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(DataModule_SQLServer->isOpen()) << "disconnected with the panel";
  form.hide();

  // The connection was closed with the panel, so the queries below need it opened again.
  ASSERT_TRUE(db.reopen());
  EXPECT_GT(newRegionId, 0);
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select DefaultRegionId from options"), newRegionId);
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from agencies where AgencyName='Riverside Tenancy Project'"),
            0);
  disconnectFromDatabases();
}


// The item statuses and the item categories and types through the Login page's Admin button and
// the demo administrator: a new status saved, a monitored type's trigger changed; the main menu's
// low-stock indicator stays hidden once the panel's connection has closed.
TEST(AdminPath, TheItemStatusesAndItemTypesThroughTheMainWindow) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  DataModule_DataSnap = &dataSnap;
  testsupport::serveAsWorkstation(db, server);
  TForm_Main form;
  form.show();

  // Opens two Stock windows one after the other. Each inner list is closed by its own handler
  // before the next button on the panel is clicked.
  dialogs.expect("TForm_AdminPanel", [&](QDialog& d) {
    auto& panel = static_cast<TForm_AdminPanel&>(d);
    testsupport::typeText(d, "Edit_Admin_Username", "admin");
    testsupport::typeText(d, "Edit_Admin_Password", "quenlow-demo-admin");
    testsupport::click(d, "Button_Admin_Login");
    ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
    panel.PageControl_AdminCategories->setCurrentIndex(2);  // Stock
    dialogs.expect("TForm_StatusList", [&](QDialog& statuses) {
      EXPECT_GT(static_cast<TForm_StatusList&>(statuses).ListView_Status->topLevelItemCount(), 0);
      dialogs.expect("TForm_Status_Edit", [&](QDialog& edit) {
        testsupport::typeText(edit, "DBEdit_ItemStatusName", "Awaiting repair");
        testsupport::click(edit, "Button_Save");
      });
      testsupport::click(statuses, "ToolButton_NewType");
      testsupport::click(statuses, "ToolButton_Exit");
    });
    testsupport::click(d, "Button_ItemStatuses");
    dialogs.expect("TForm_ItemCategoryList", [&](QDialog& categories) {
      auto& list = static_cast<TForm_ItemCategoryList&>(categories);
      // The window opens on another category, so Furniture has to be chosen before its item types
      // can be found.
      list.ComboBox_Categories->setCurrentIndex(list.ComboBox_Categories->findText("Furniture"));
      // Matches the whole text of the first column, so a type whose name merely contains "Sofa" is
      // not selected.
      for (QTreeWidgetItem* row : list.ListView_ItemTypes->findItems("Sofa", Qt::MatchExactly, 0))
        list.ListView_ItemTypes->setCurrentItem(row);
      dialogs.expect("TForm_ItemTypeEdit", [&](QDialog& edit) {
        // The title tells editing from adding, confirming that the selected row was opened and not
        // a blank one.
        EXPECT_EQ(edit.windowTitle(), "Edit Item Type");
        testsupport::typeText(edit, "DBEdit_LowStockTrigger", "0");
        testsupport::click(edit, "Button_Save");
      });
      testsupport::click(categories, "Button_EditItemType");
      testsupport::click(categories, "Button_Close");
    });
    testsupport::click(d, "Button_ItemCategories");
    testsupport::click(d, "Button_Close");
  });
  form.SpeedButton_DatabaseAdmin->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  EXPECT_FALSE(form.MenuItem_LowStock->isVisible());
  EXPECT_FALSE(form.MenuItem_StockOK->isVisible());
  form.hide();
  // No box at all is expected on this path, so any error or question fails the test and its text
  // is printed.
  EXPECT_TRUE(boxes.empty()) << boxes.last().text;

  ASSERT_TRUE(db.reopen());
  // A count of exactly one shows that Save stored the status and did not store it twice.
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from ItemStatus where ItemStatusName='Awaiting repair'"), 1);
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select LowStockTrigger from weights where WeightId=2"), 0);
  disconnectFromDatabases();
}

// The data tools an administrator and a support engineer reach through the Login page's Admin
// button: the GDPR options saved, the missing addresses report, and on the support page an
// UPDATE in the SQL console and the duplicated values of a column.
TEST(AdminPath, TheDataToolsThroughTheMainWindow) {
  testsupport::ProgramState state;
  testsupport::TestDatabase db{testsupport::TestDatabase::WithDemo};
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver dialogs;
  TForm_Output output;
  DataModule_DataSnap = &dataSnap;
  // Counted before the database is handed to the server. The number serves twice below: for the
  // console's message and for the rows actually changed.
  const int64_t vans = DataModule_SQLServer->selectInteger("select count(*) from vans").value_or(0);
  testsupport::serveAsWorkstation(db, server);
  // Stored before the main window is built, and removed by hand further down because this test has
  // no fixture to do it.
  setSupportKeys("k3wq");
  TForm_Main form;
  form.show();

  // Handlers copy their results into these strings so they can be checked after the windows have
  // closed. An empty string means the handler did not get that far.
  std::string report, consoleOutput, duplicates;
  dialogs.expect("TForm_AdminPanel", [&](QDialog& d) {
    auto& panel = static_cast<TForm_AdminPanel&>(d);
    testsupport::typeText(d, "Edit_Admin_Username", "admin");
    testsupport::typeText(d, "Edit_Admin_Password", "quenlow-demo-admin");
    testsupport::click(d, "Button_Admin_Login");
    ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_Administration);
    dialogs.expect("TForm_GDPROptions", [&](QDialog& options) {
      testsupport::typeText(options, "DBEdit_DefaultContactsInteractionAgeDays", "900");
      testsupport::click(options, "Button_Save");
    });
    testsupport::click(d, "Button_GDPROptions");
    dialogs.expect("TForm_MissingAddresses", [&](QDialog& finder) {
      testsupport::click(finder, "Button_Search");
      report = testsupport::control<QPlainTextEdit>(finder, "Memo1")->toPlainText().toStdString();
    });
    testsupport::click(d, "Button_MissingAddresses");

    // The sequence is typed after the login and into the category tabs, because on the Login page
    // it has no effect.
    QTest::keyClicks(panel.PageControl_AdminCategories, "k3wq");
    ASSERT_EQ(panel.PageControl_AdminPanel->currentWidget(), panel.TabSheet_SupportPanel);
    dialogs.expect("TForm_SupportSQLConsole", [&](QDialog& console) {
      // There is no WHERE clause, so every van is updated and the affected count must equal the
      // number of vans. The double quotes act as a string literal here, as the final query finds
      // the value Serviced.
      testsupport::control<QTextEdit>(console, "RichEdit_SQL")->setPlainText("UPDATE vans SET VanNotes = \"Serviced\"");
      testsupport::click(console, "Button_ExecSQL");
      consoleOutput = testsupport::control<QPlainTextEdit>(console, "Memo_Output")->toPlainText().toStdString();
    });
    testsupport::click(d, "Button_SQLConsole");
    dialogs.expect("TForm_DuplicateIdFinder", [&](QDialog& finder) {
      testsupport::typeText(finder, "Edit_TableName", "items");
      testsupport::typeText(finder, "Edit_FieldName", "fkItemTypeId");
      testsupport::click(finder, "Button_FindDuplicates");
      duplicates = testsupport::control<QLabel>(finder, "Label_Duplicates")->text().toStdString();
    });
    testsupport::click(d, "Button_DuplicateIdFinder");
    // Leaves the support page for the Administration page first, and then closes the panel itself.
    testsupport::click(d, "Button_CloseSupportPanel");
    testsupport::click(d, "Button_Close");
  });
  form.SpeedButton_DatabaseAdmin->click();
  EXPECT_EQ(dialogs.pending(), 0u);
  form.hide();
  setSupportKeys(nullptr);

  EXPECT_NE(report.find("0 drops have missing drop addresses"), std::string::npos) << report;
  EXPECT_EQ(consoleOutput, "Exec query affected " + std::to_string(vans) + " record(s)");
  // The number of duplicates is left open as long as it is not zero. An empty string would pass
  // this check, but the next one rejects it.
  EXPECT_NE(duplicates, "0 duplicate(s)");
  EXPECT_NE(duplicates.find(" duplicate(s)"), std::string::npos) << duplicates;
  ASSERT_TRUE(db.reopen());
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select DefaultContactsInteractionAgeDays from GDPROptions"), 900);
  // Reads the rows themselves, so the console's message is not taken as proof that the update was
  // stored.
  EXPECT_EQ(DataModule_SQLServer->selectInteger("select count(*) from vans where VanNotes = 'Serviced'"), vans);
  disconnectFromDatabases();
}

}  // namespace
