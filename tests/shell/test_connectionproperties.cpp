// The connection properties dialog against a real quenlow-server on loopback naming a database
// made by the creation code, and the Login page's Settings button.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "core/connectsequence.h"
#include "core/datamodule_datasnap.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "platform/printerchoice.h"
#include "platform/qtext.h"
#include "shell/clientoptions.h"
#include "shell/connectionproperties.h"
#include "shell/mainwindow.h"
#include "support/loopback.h"
#include "support/messageboxrecorder.h"
#include "support/modaldriver.h"
#include "support/programstate.h"
#include "support/testdatabase.h"
#include "support/testserver.h"
#include "ui/colourcombo.h"
#include "ui/output.h"

namespace {

using testsupport::click;

// Gives the row texts in display order, so one comparison with a vector checks the content, the
// order and that no extra row is present.
std::vector<std::string> lines(const QComboBox* combo) {
  std::vector<std::string> out;
  for (int i = 0; i < combo->count(); ++i) out.push_back(fromQ(combo->itemText(i)));
  return out;
}

// "(none)" stands for a combo with no current row (index -1), which an empty string could not tell
// apart from a selected row with an empty text.
std::string selected(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? "(none)" : fromQ(combo->currentText());
}

// Members are built in declaration order and destroyed in reverse, so the dialog goes before the
// modules, server and database it works with. TearDown runs before any of them is destroyed.
class ConnectionPropertiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataModule_DataSnap = &dataSnap;
    TDataModule_SQLServer& m = db.module();
    // Runs one insert and returns the id the database gave the new row. The id has to be read
    // straight after its insert, because the next insert replaces it.
    auto add = [&m](const std::string& sql) {
      m.RunExecQuery(sql);
      return static_cast<int>(m.lastInsertId());
    };
    // 'Stores' has system set and 'Old shop' has disabled set. Both must be absent from the
    // location list, which shows that either flag alone keeps a row out.
    add("insert into ItemLocations (LocationName, system, disabled) values ('Stores', 1, 0)");
    disabledLocation = add("insert into ItemLocations (LocationName, system, disabled) values ('Old shop', 0, 1)");
    // Annex is listed before "Main site" although it is added here, after the creation code's own
    // rows, so the expected list also checks the sorting by name.
    annex = add("insert into ItemLocations (LocationName, system, disabled) values ('Annex', 0, 0)");
    bigItem = add("insert into ItemLabelTemplates (ItemLabelTemplateName) values ('Big item label')");
    bigSold = add("insert into SoldLabelTemplates (SoldLabelTemplateName) values ('Big sold label')");
    add("insert into vans (VanName, disabled) values ('Spare van', 1)");
    secondVan = add("insert into vans (VanName, disabled) values ('Second van', 0)");
    // With the module closed here, anythingConnected() starts out false, and a later true can be
    // put down to the dialog.
    m.closeDatabase();  // the trial connection opens it
    server.setMainDatabase(db.location().server, db.location().instance, db.location().database);
    server.setPostcodeDatabase(false, "", "", "");
    server.start();

    databaseConnection_t p;
    p.friendlyName = "Riverside";
    p.serverName = server.host();
    p.serverPort = server.port();
    // The ids of 1 rely on rows from the creation code: they show as "Main site", "Standard sold
    // label" and "Van 1". The fields holding -1 show as "(follow server default)".
    p.locationId = 1;
    p.itemLabelTemplateId = -1;
    p.soldLabelTemplateId = 1;
    p.defaultCollectionVanId = 1;
    p.defaultDeliveryVanId = -1;
    // This value is one the background combo has a row for; it shows as "Button Face".
    p.backColour = 0xFF00000Fu;
    p.textColour = 0x00123456u;  // not one of the combo's colours
    localOptions.databaseConnections = {p};
    localOptions.currentConnectionIndex = 0;
    // Comes last because setup copies the profile into the edits, so the profile has to be
    // complete and stored in localOptions by then.
    dialog.setup(0);
  }
  // Some tests end with the Local Settings tab still showing and so with the trial connection
  // open; it is closed here while dataSnap and the server still exist.
  void TearDown() override { disconnectFromDatabases(); }
  // True if either connection is open, so an EXPECT_FALSE on it proves that both are closed.
  bool anythingConnected() const { return dataSnap.isConnected() || DataModule_SQLServer->isOpen(); }
  // A reference into the stored options, so a read after Save sees the new values. A test that
  // needs the old ones has to copy them first.
  databaseConnection_t& profile() { return localOptions.databaseConnections[0]; }
  // The change of tab makes the trial connection and fills the lists before this returns, so
  // callers can check the outcome on their next line.
  void showLocalSettings() { dialog.PageControl1->setCurrentIndex(1); }

  testsupport::ProgramState state;
  testsupport::TestDatabase db;
  testsupport::TestServer server;
  TDataModule_DataSnap dataSnap;
  testsupport::MessageBoxRecorder boxes;
  TForm_ConnectionProperties dialog;
  int disabledLocation = 0, annex = 0, bigItem = 0, bigSold = 0, secondVan = 0;
};

// The Local Settings tab is never shown here, so its combos are still empty at Save. Writing them
// would turn the stored ids into -1.
TEST_F(ConnectionPropertiesTest, SaveStraightFromTheFirstTabChangesOnlyNameServerAndPort) {
  const databaseConnection_t before = profile();
  EXPECT_EQ(fromQ(dialog.Edit_ServerPort->text()), std::to_string(server.port()));
  EXPECT_EQ(dialog.PageControl1Pages->currentWidget(), dialog.TabSheet_DatabaseConnection);
  testsupport::typeText(dialog, "Edit_ConnectionName", "Riverside shop");
  // The two buttons replace the loopback host and port with localhost and 214. Nothing needs to
  // listen there, because Save makes no connection.
  click(dialog, "Button_ResetToDefaultServerName");
  click(dialog, "Button_SetDefaultServerPort");
  click(dialog, "Button_Save");
  EXPECT_TRUE(dialog.wasSaved());
  EXPECT_EQ(profile().friendlyName, "Riverside shop");
  EXPECT_EQ(profile().serverName, "localhost");
  EXPECT_EQ(profile().serverPort, 214);
  EXPECT_EQ(profile().locationId, before.locationId);
  EXPECT_EQ(profile().itemLabelTemplateId, before.itemLabelTemplateId);
  EXPECT_EQ(profile().soldLabelTemplateId, before.soldLabelTemplateId);
  EXPECT_EQ(profile().defaultCollectionVanId, before.defaultCollectionVanId);
  EXPECT_EQ(profile().backColour, before.backColour);
  EXPECT_EQ(profile().textColour, before.textColour);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ConnectionPropertiesTest, LocalSettingsListOnlyWhatALogInAccepts) {
  showLocalSettings();
  ASSERT_TRUE(boxes.empty()) << boxes.last().text;
  EXPECT_EQ(dialog.PageControl1Pages->currentWidget(), dialog.TabSheet_LocalSettings);
  EXPECT_TRUE(anythingConnected());
  EXPECT_EQ(lines(dialog.ComboBox_Location), (std::vector<std::string>{"Annex", "Main site"}));
  EXPECT_EQ(lines(dialog.ComboBox_ItemLabelTemplate),
            (std::vector<std::string>{"(follow server default)", "Big item label", "Standard item label"}));
  EXPECT_EQ(lines(dialog.ComboBox_SoldLabelTemplate),
            (std::vector<std::string>{"(follow server default)", "Big sold label", "Standard sold label"}));
  // Both van combos are filled from the same table, so they must list the same rows. The disabled
  // 'Spare van' is in neither.
  for (QComboBox* vans : {dialog.ComboBox_DefaultCollectionVan, dialog.ComboBox_DefaultDeliveryVan})
    EXPECT_EQ(lines(vans), (std::vector<std::string>{"(follow server default)", "Second van", "Van 1"}));
  EXPECT_EQ(selected(dialog.ComboBox_Location), "Main site");
  EXPECT_EQ(selected(dialog.ComboBox_ItemLabelTemplate), "(follow server default)");
  EXPECT_EQ(selected(dialog.ComboBox_SoldLabelTemplate), "Standard sold label");
  EXPECT_EQ(selected(dialog.ComboBox_DefaultCollectionVan), "Van 1");
  EXPECT_EQ(selected(dialog.ComboBox_DefaultDeliveryVan), "(follow server default)");
  EXPECT_EQ(dialog.ColorBox_BackgroundColour->colour(), 0xFF00000Fu);
  // isHidden() is the right question here: the dialog itself is not shown, so isVisible() would be
  // false for its other children too.
  EXPECT_TRUE(dialog.ColorBox_TextColour->isHidden());

  dialog.ComboBox_Location->setCurrentText("Annex");
  dialog.ComboBox_ItemLabelTemplate->setCurrentText("Big item label");
  // Row 0 is "(follow server default)" and is saved as -1. The sold label thus goes from an id to
  // -1, while the item label and delivery van go from -1 to an id. The collection van is left
  // alone and must keep its 1.
  dialog.ComboBox_SoldLabelTemplate->setCurrentIndex(0);
  dialog.ComboBox_DefaultDeliveryVan->setCurrentText("Second van");
  dialog.ColorBox_BackgroundColour->setColour(0x0000FFu);
  click(dialog, "Button_Save");
  EXPECT_FALSE(anythingConnected()) << "closing disconnects";
  EXPECT_EQ(profile().locationId, annex);
  EXPECT_EQ(profile().itemLabelTemplateId, bigItem);
  EXPECT_EQ(profile().soldLabelTemplateId, -1);
  EXPECT_EQ(profile().defaultCollectionVanId, 1);
  EXPECT_EQ(profile().defaultDeliveryVanId, secondVan);
  EXPECT_EQ(profile().backColour, 0x0000FFu);
  EXPECT_EQ(profile().textColour, 0x00123456u) << "the hidden text colour is written back unchanged";
}

TEST_F(ConnectionPropertiesTest, AStoredIdNotInTheListSelectsNothingAndSavesMinusOne) {
  for (int location : {-1, 999, -2}) {
    // -2 is only a marker, replaced by the id of 'Old shop': a row that exists but is left out of
    // the list. -1 and 999 match no row at all. The id is stored again in each pass because the
    // Save before it wrote -1.
    profile().locationId = location == -2 ? disabledLocation : location;
    profile().backColour = 0xFF00000Fu;
    // A new dialog for each pass, so no selection is carried over from the one before. The profile
    // is changed first, since setup reads it.
    TForm_ConnectionProperties properties;
    properties.setup(0);
    properties.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(selected(properties.ComboBox_Location), "(none)") << location;
    EXPECT_EQ(properties.ColorBox_BackgroundColour->currentText().toStdString(), "Button Face");
    click(properties, "Button_Save");
    // Save writes -1 when no row is selected, so 999 and the disabled location's id are both lost.
    // The colours, checked next, come through the same Save unchanged.
    EXPECT_EQ(profile().locationId, -1) << location;
    EXPECT_EQ(profile().backColour, 0xFF00000Fu);
    EXPECT_EQ(profile().textColour, 0x00123456u);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ConnectionPropertiesTest, EveryShowingReloadsTheStoredChoices) {
  showLocalSettings();
  dialog.ComboBox_Location->setCurrentText("Annex");
  // Leaving the tab without Save drops the choice of Annex; coming back reads the stored id 1
  // again.
  dialog.PageControl1->setCurrentIndex(0);
  EXPECT_EQ(dialog.PageControl1Pages->currentWidget(), dialog.TabSheet_DatabaseConnection);
  showLocalSettings();
  EXPECT_EQ(selected(dialog.ComboBox_Location), "Main site");
  // Refilling has to replace the rows. If they were added to the old ones, the count would be 4.
  EXPECT_EQ(dialog.ComboBox_Location->count(), 2);
}

// A list whose query fails keeps its stored id at Save; the lists after it are still filled and
// saved, and the next showing of the tab fills the list again.
TEST_F(ConnectionPropertiesTest, AListThatCannotBeFilledKeepsItsStoredSetting) {
  struct Case {
    const char* table;
    // Inside the loop c.boxes means these combos, while plain boxes is the fixture's message box
    // recorder.
    std::vector<QComboBox*> boxes;  // the lists the table fills
  };
  // (The trial connection itself reads the site locations, so their list has no case here.)
  const std::vector<Case> cases = {
      {"ItemLabelTemplates", {dialog.ComboBox_ItemLabelTemplate}},
      {"SoldLabelTemplates", {dialog.ComboBox_SoldLabelTemplate}},
      {"vans", {dialog.ComboBox_DefaultCollectionVan, dialog.ComboBox_DefaultDeliveryVan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    // Stored ids that every list shows selected.
    profile().locationId = 1;
    // Id 1 has a row in each list, so a list that keeps its setting saves 1, which cannot be
    // confused with the -1 that an empty selection gives.
    profile().itemLabelTemplateId = 1;
    profile().soldLabelTemplateId = 1;
    profile().defaultCollectionVanId = 1;
    profile().defaultDeliveryVanId = 1;
    const databaseConnection_t stored = profile();
    // Renaming the table makes its query fail while the connection and the other queries go on
    // working.
    db.renameTable(c.table, std::string(c.table) + "_gone");
    boxes.clear();
    // Sets the same dialog up again on the changed profile. The tab must be back at the first one
    // afterwards, because a tab bar reports only a change of index and the lists are filled on
    // that change.
    dialog.setup(0);
    showLocalSettings();
    // Also holds for vans, where one missing table leaves two combos empty.
    ASSERT_EQ(boxes.count(), 1u) << "one box for the failure";
    EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
    // Unlike a failed connection, a failed list does not send the operator back to the first tab;
    // only localSettingsWereLoaded() tells that something is missing.
    EXPECT_EQ(dialog.PageControl1Pages->currentWidget(), dialog.TabSheet_LocalSettings);
    EXPECT_FALSE(dialog.localSettingsWereLoaded());
    const std::vector<QComboBox*> all = {dialog.ComboBox_Location, dialog.ComboBox_ItemLabelTemplate,
                                         dialog.ComboBox_SoldLabelTemplate, dialog.ComboBox_DefaultCollectionVan,
                                         dialog.ComboBox_DefaultDeliveryVan};
    for (QComboBox* box : all) {
      const bool failed = std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end();
      if (failed) {
        // Not even the "(follow server default)" row may be there, or the operator could choose
        // from a list that was not read.
        EXPECT_EQ(box->count(), 0) << fromQ(box->objectName());
      } else {
        ASSERT_GE(box->count(), 2) << fromQ(box->objectName()) << " was not filled";
        // Moves to a row with another id. Id 1 is row 1 of the locations (Annex, Main site), so
        // row 0 is taken and Annex is saved; in the label and van lists it is row 2, so row 0 is
        // taken and -1 is saved.
        box->setCurrentIndex(box->currentIndex() == 0 ? 1 : 0);  // the operator's choice, saved
      }
    }
    click(dialog, "Button_Save");
    ASSERT_TRUE(dialog.wasSaved());
    // Compares one saved field with the copy taken before the failure: equal if the box belongs to
    // the missing table, different if the loop above changed it.
    auto expectField = [&](QComboBox* box, int saved, int before) {
      const bool failed = std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end();
      if (failed)
        EXPECT_EQ(saved, before) << fromQ(box->objectName()) << " kept as stored";
      else
        EXPECT_NE(saved, before) << fromQ(box->objectName()) << " saved as chosen";
    };
    expectField(dialog.ComboBox_Location, profile().locationId, stored.locationId);
    expectField(dialog.ComboBox_ItemLabelTemplate, profile().itemLabelTemplateId, stored.itemLabelTemplateId);
    expectField(dialog.ComboBox_SoldLabelTemplate, profile().soldLabelTemplateId, stored.soldLabelTemplateId);
    expectField(dialog.ComboBox_DefaultCollectionVan, profile().defaultCollectionVanId, stored.defaultCollectionVanId);
    expectField(dialog.ComboBox_DefaultDeliveryVan, profile().defaultDeliveryVanId, stored.defaultDeliveryVanId);

    // With the table back, the next showing fills the list and Save takes it.
    db.renameTable(std::string(c.table) + "_gone", c.table);
    boxes.clear();
    dialog.setup(0);
    showLocalSettings();
    EXPECT_TRUE(boxes.empty()) << boxes.last().text;
    EXPECT_TRUE(dialog.localSettingsWereLoaded());
    for (QComboBox* box : c.boxes) EXPECT_GE(box->count(), 2) << fromQ(box->objectName());
    // Closing through Save also drops the connection, so the next pass begins with a new one.
    click(dialog, "Button_Save");
  }
}

TEST_F(ConnectionPropertiesTest, AnUnreachableServerKeepsTheFirstTab) {
  // A port on which nothing listens, so the connection attempt fails. The check below it catches
  // the case where no port could be found.
  const int closedPort = testsupport::freeLoopbackPort();
  ASSERT_GT(closedPort, 0);
  testsupport::typeText(dialog, "Edit_ServerPort", std::to_string(closedPort));
  testsupport::typeText(dialog, "Edit_ConnectionName", "Elsewhere");
  showLocalSettings();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().caption, "");
  EXPECT_EQ(boxes.last().icon, MsgIcon::Error);
  EXPECT_EQ(boxes.last().text, getConnectionError());
  // Needed beside the line above, which would also pass if both texts were empty.
  EXPECT_FALSE(boxes.last().text.empty());
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
  EXPECT_EQ(dialog.PageControl1Pages->currentWidget(), dialog.TabSheet_DatabaseConnection);
  EXPECT_FALSE(dialog.localSettingsWereLoaded()) << "the Local Settings tab never showed";
  EXPECT_EQ(dialog.ComboBox_Location->count(), 0);
  EXPECT_FALSE(anythingConnected());
  // A failed trial does not block Save: the name and port are written, and the location keeps its
  // 1 although its combo is empty.
  click(dialog, "Button_Save");
  EXPECT_EQ(profile().friendlyName, "Elsewhere");
  EXPECT_EQ(profile().serverPort, closedPort);
  EXPECT_EQ(profile().locationId, 1);
}

// The name was typed and a location chosen over a live connection, so both tabs hold changes that
// Cancel must drop.
TEST_F(ConnectionPropertiesTest, CancelAfterATrialConnectionWritesNothing) {
  const databaseConnection_t before = profile();
  testsupport::typeText(dialog, "Edit_ConnectionName", "Changed");
  showLocalSettings();
  ASSERT_TRUE(anythingConnected());
  dialog.ComboBox_Location->setCurrentText("Annex");
  click(dialog, "Button_Cancel");
  EXPECT_FALSE(dialog.wasSaved());
  EXPECT_FALSE(anythingConnected());
  EXPECT_EQ(profile().friendlyName, before.friendlyName);
  EXPECT_EQ(profile().locationId, before.locationId);
}

TEST_F(ConnectionPropertiesTest, ABadPortAppliesNothing) {
  testsupport::typeText(dialog, "Edit_ConnectionName", "Changed");
  testsupport::typeText(dialog, "Edit_ServerName", "otherhost");
  testsupport::typeText(dialog, "Edit_ServerPort", "21x");
  showLocalSettings();
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "'21x' is not a valid integer value");
  EXPECT_EQ(dialog.PageControl1->currentIndex(), 0);
  // The port is checked again at Save, before anything is written. The name and server name are
  // valid by themselves, yet neither may reach the profile.
  click(dialog, "Button_Save");
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last().text, "'21x' is not a valid integer value");
  EXPECT_FALSE(dialog.wasSaved());
  EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
  EXPECT_EQ(profile().friendlyName, "Riverside");
  EXPECT_EQ(profile().serverName, server.host());
}

// The Login page opens the client options; its profile list follows what the dialog changed.
class SettingsButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    databaseConnection_t a, b;
    a.friendlyName = "Alpha";
    b.friendlyName = "Beta";
    localOptions.databaseConnections = {a, b};
    localOptions.currentConnectionIndex = 1;
    // The form was built before these profiles were stored, so its list has to be filled again by
    // hand.
    form.fillDatabaseList();
  }
  testsupport::ProgramState state;
  testsupport::MessageBoxRecorder boxes;
  testsupport::ModalDriver modal;
  TForm_Output output;
  TForm_Main form;
};

TEST_F(SettingsButtonTest, AnAddedProfileIsListedAndARemovedCurrentOneLeavesAProfileSelected) {
  ASSERT_TRUE(form.Button_Settings->isEnabled());
  // The handler is registered before the click because the click returns only after the modal
  // dialog has closed; the handler runs in between.
  modal.expect("TForm_ClientOptions", [](QDialog& d) {
    auto& options = static_cast<TForm_ClientOptions&>(d);
    EXPECT_EQ(options.RzListView_Connections->topLevelItemCount(), 2);
    click(d, "Button_AddConnection");
    click(d, "Button_OK");
  });
  click(*form.Button_Settings->window(), "Button_Settings");
  // Nothing pending proves that the dialog did open and the checks in the handler ran.
  EXPECT_EQ(modal.pending(), 0u);
  ASSERT_EQ(form.ComboBox_Database->count(), 3);
  EXPECT_EQ(fromQ(form.ComboBox_Database->itemText(2)), "New Connection");
  // The new profile is added at the end, so index 1 still means Beta and the selection must not
  // move to the new row.
  EXPECT_EQ(fromQ(form.ComboBox_Database->currentText()), "Beta");

  // Makes the added profile the current one. After its removal index 2 lies past the end of a list
  // of two.
  localOptions.currentConnectionIndex = 2;
  form.fillDatabaseList();
  modal.expect("TForm_ClientOptions", [&](QDialog& d) {
    auto& options = static_cast<TForm_ClientOptions&>(d);
    QTreeWidget* list = options.RzListView_Connections;
    // The row is made both current and selected, which Qt keeps as two separate states.
    list->setCurrentItem(list->topLevelItem(2));
    list->topLevelItem(2)->setSelected(true);
    // The answer is queued first, since the question comes up during the click on the next line.
    boxes.answerNext(MsgYes);
    click(d, "Button_RemoveConnection");
    click(d, "Button_Cancel");  // the removal stands
  });
  click(*form.Button_Settings->window(), "Button_Settings");
  ASSERT_EQ(form.ComboBox_Database->count(), 2);
  EXPECT_GE(form.ComboBox_Database->currentIndex(), 0);
  // The selection falls back to the first profile, not to Beta, the neighbour of the removed one.
  EXPECT_EQ(fromQ(form.ComboBox_Database->currentText()), "Alpha");
}

}  // namespace
