/*
 * Checks how the process-wide option structs travel to and from the settings store, an ini file
 * per product version. Most tests seed a store key or change the globals, call loadLocalOptions or
 * saveLocalOptions, and then inspect the globals, the accessor functions or the raw file. Because
 * the globals and files outlive a single test, the fixture clears both before and after each one.
 * A load has to come before the checks on defaults, since clearing the structs does not itself
 * apply what a load decides. The later tests cover validation of stored ids with and without a
 * database, and the choice of printer for each kind of label.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/barcodeprinters.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "platform/printerchoice.h"
#include "platform/settingsstore.h"
#include "ui/listviewutils.h"
#include "support/messageboxrecorder.h"
#include "support/testdatabase.h"
#include "core/datamodule_sqlserver.h"

namespace {

// The last part of each path must match the name given to storeFile, since tests write through the
// key and then read or delete the ini file directly.
const std::string kNew = "\\software\\Ardmere IT\\Quenlow 5";
const std::string kOld = "\\software\\Ardmere IT\\Quenlow 4";

QString storeFile(const std::string& name) {
  return QString::fromStdString(RegistryKey::storeRoot() + "/Ardmere IT/" + name + ".ini");
}

// Every value of one store file, group/name to stored text.
std::map<std::string, std::string> snapshot(const std::string& name) {
  // Values are compared as text, so a number and a string that are written alike count as equal.
  // Names ending in ".key" are left out of the comparison.
  std::map<std::string, std::string> out;
  // Opening the ini file with QSettings goes round RegistryKey, so the result does not depend on
  // the class that the options code reads through.
  QSettings s(storeFile(name), QSettings::IniFormat);
  for (const QString& k : s.allKeys())
    if (!k.endsWith(".key")) out[k.toStdString()] = s.value(k).toString().toStdString();
  return out;
}

// Gives each test an empty store and reset globals. The cleaning after a test matters as much as
// the one before, because other tests in the same process would otherwise meet its files and
// options.
class LocalOptions : public ::testing::Test {
 protected:
  void SetUp() override { wipe(); }
  void TearDown() override { wipe(); }
  // Tests also call this halfway through to start again. It leaves the structs as constructed, so
  // a test that wants the loaded defaults must call loadLocalOptions afterwards.
  static void wipe() {
    QFile::remove(storeFile("Quenlow 5"));
    QFile::remove(storeFile("Quenlow 4"));
    localOptions = localOptions_t{};
    localBarcodePrinters = localBarcodePrinters_t{};
    remoteOptions = remoteOptions_t{};
  }
  // Creates the key if needed, lets the caller fill it and flushes it, so that the values are in
  // the store before a load or snapshot looks for them.
  static void writeKey(const std::string& path, const std::function<void(RegistryKey&)>& fill) {
    RegistryKey key;
    // A failed ASSERT leaves this helper alone, not the calling test, which carries on with
    // nothing written.
    ASSERT_TRUE(key.openKey(path, true));
    fill(key);
    key.flush();
  }
};

void expectDefaults(const localOptions_t& o) {
  // Must be fatal, because the next line takes element 0. It ends this helper; the calling test
  // continues.
  ASSERT_EQ(o.databaseConnections.size(), 1u);
  const databaseConnection_t& p = o.databaseConnections[0];
  EXPECT_EQ(p.friendlyName, "Default");
  EXPECT_EQ(p.serverName, "localhost");
  EXPECT_EQ(p.serverPort, 214);
  EXPECT_EQ(p.locationId, -1);
  EXPECT_EQ(p.cachedItemLabelTemplateName, "Follow server default");
  EXPECT_EQ(p.cachedSoldLabelTemplateName, "Follow server default");
  EXPECT_EQ(p.backColour, 0xFF00000Fu);
  EXPECT_EQ(o.currentConnectionIndex, 0);
  // With no stored list, each of these lists loads as one standard entry and not as an empty list.
  EXPECT_EQ(o.invoiceCopyNames, std::vector<std::string>{"Invoice"});
  EXPECT_EQ(o.dropSheetAttachmentDocumentTemplates, std::vector<std::string>{"Document"});
  EXPECT_EQ(o.contactAttachmentDocumentTemplates, std::vector<std::string>{"Document"});
  EXPECT_EQ(o.scanIntervalDelay, 300);
  EXPECT_EQ(o.listPadding, 10);
  EXPECT_EQ(o.lastQueryLogFilename, "LastQuery.log");
  EXPECT_EQ(o.mainForm.windowState, -1);
  EXPECT_EQ(o.outputForm.windowState, -1);
  EXPECT_FALSE(o.outputForm.visible);
  EXPECT_EQ(o.logViewerForm.windowState, -1);
  EXPECT_TRUE(o.logViewerForm.followTail);
  EXPECT_EQ(o.printedInvoiceAddressOffsets.x, 10);
  EXPECT_EQ(o.printedGiftAidLetterAddressOffsets.x, 4);
  EXPECT_DOUBLE_EQ(o.barcodeThinWidthMultiplier, 1.0);
  EXPECT_EQ(o.invoiceListOptions.paymentsPie3DPercentage, 50);
}

// Loading has to be free of side effects: after it, neither key may exist, so a program run that
// saves nothing leaves no trace in the store.
TEST_F(LocalOptions, NoStoreGivesDefaultsAndReadingCreatesNothing) {
  loadLocalOptions();
  expectDefaults(localOptions);
  EXPECT_EQ(localBarcodePrinters.defaultBarcodePrinterName, "");
  EXPECT_FALSE(RegistryKey::keyExists(kNew));
  EXPECT_FALSE(RegistryKey::keyExists(kOld));
}

// On a computer with no print queue the regular printer starts as "Save as PDF".
TEST_F(LocalOptions, TheRegularPrinterOfAComputerWithoutAQueueIsSaveAsPdf) {
  printerchoice::setTestPrinters({}, "");
  // Passing an empty test list may still leave real queues visible, and the expected name holds
  // just for a computer with none, so the test is skipped there instead of failing.
  if (!printerchoice::printerNames().empty()) GTEST_SKIP() << "this computer has printers";
  loadLocalOptions();
  EXPECT_EQ(localOptions.regularPrinterName, "Save as PDF");
  EXPECT_EQ(localBarcodePrinters.defaultBarcodePrinterName, "") << "never a label printer";
}

// Each value here has to differ from its default, because EveryOptionRoundTrips compares the two
// saves name by name. A newly stored option that is not set here makes that test fail.
void setEveryOption(localOptions_t& o) {
  o.openCSV = false;
  o.listPadding = 4;
  o.scanIntervalDelay = 120;
  o.regularPrinterName = "Office Laser";
  o.regularPrinterAsk = true;
  o.regularPrinterLandscape = true;
  o.jpegSaveQuality = 80;
  o.jpegDecodeSize = 2;
  o.logLastQuery = true;
  o.lastQueryLogFilename = "q.log";
  o.itemTypePickerStatusId = 7;
  o.itemTypePickerMode = "Recent";
  o.addressPickerSortField = 2;
  o.contactsBasicSortField = 3;
  o.contactsAdvancedSortField = 4;
  o.enableDevFeatures = true;
  o.barcodeThinWidthMultiplier = 1.25;
  o.barcodeThickWidthMultiplier = 0.75;
  o.fullyExpandDropDowns = false;
  o.confirmPrintingRemoteLabels = false;
  o.promptToPrintSoldLabelInDropEditor = false;
  o.showItemNamesDualPricingSuffix = false;
  o.invoiceCopyNames = {"Customer", "Office", "File"};
  o.dropSheetAttachmentDocumentTemplates = {"Sheet A", "Sheet B"};
  o.contactAttachmentDocumentTemplates = {"Letter", "Form", "Note"};
  // The first profile carries the changed values, as the saved defaults hold a single profile and
  // so are compared with this one. The second differs from it in name and port, which shows
  // whether the right profile is picked.
  databaseConnection_t a;
  a.friendlyName = "Shop";
  a.serverName = "10.0.0.5";
  a.serverPort = 8214;
  a.locationId = 3;
  a.cachedLocationName = "High Street";
  a.itemLabelTemplateId = 5;
  a.cachedItemLabelTemplateName = "Small";
  a.soldLabelTemplateId = 6;
  a.cachedSoldLabelTemplateName = "Sold";
  a.defaultCollectionVanId = 2;
  a.defaultDeliveryVanId = 4;
  a.backColour = 0x0000FF00;
  a.textColour = 0x00FFFFFF;
  databaseConnection_t b = a;
  b.friendlyName = "Warehouse";
  b.serverPort = 9000;
  o.databaseConnections = {a, b};
  o.currentConnectionIndex = 1;
  o.contactSearch = {true, 5};
  o.printedInvoiceAddressOffsets = {12, 3};
  o.printedGiftAidLetterAddressOffsets = {6, 2};
  o.giftAidLetterDisplayCharityAddress = false;
  o.EPOS = {"Receipts", true, true, true, 576, true};
  int n = 0;
  // The casts are needed because a braced list in a range-for must have one element type, and
  // these two forms have types derived from windowPosition_t. Assigning through the base pointer
  // leaves their extra members alone, so those are set after the loop.
  for (windowPosition_t* w : {&o.mainForm, &o.dropCreateForm, &o.dropEditorForm, &o.invoiceEditorForm,
                              &o.attachmentsForm, &o.giftAidForm, &o.jobSelectForm, &o.labelTemplateEditForm,
                              &o.stockLevelsForm, static_cast<windowPosition_t*>(&o.outputForm),
                              &o.scriptConsoleForm, static_cast<windowPosition_t*>(&o.logViewerForm)}) {
    // Counting up first gives each form its own numbers: the first gets 11, 21, 301, 201 and state
    // 1, the twelfth 22, 32, 312, 212 and state 0. Two forms stored under each other's names would
    // show, and no state equals the default -1.
    ++n;
    *w = windowPosition_t{10 + n, 20 + n, 300 + n, 200 + n, n % 3};
  }
  o.outputForm.visible = true;
  o.logViewerForm.visible = true;
  o.logViewerForm.followTail = false;
  o.logViewerForm.autoRefreshTime = 30;
  o.dropListOptions.numericDate = true;
  o.invoiceListOptions = {false, false, false, 20};
}

TEST_F(LocalOptions, EveryOptionRoundTrips) {
  // The values a save of the defaults writes, to show that every one is changed below.
  loadLocalOptions();
  // This first save is the baseline: its snapshot lists the names that a save writes, each with
  // its default value.
  saveLocalOptions();
  const auto defaults = snapshot("Quenlow 5");
  // Without this, a value that the next save leaves out would still be in the file from the
  // baseline save.
  wipe();

  setEveryOption(localOptions);
  localBarcodePrinters = {"Zebra", "Item P", "Sold P", "Remote P", "PAT P", "Service P", "Contact P", "Operator P"};
  saveLocalOptions();
  const auto saved = snapshot("Quenlow 5");

  localOptions = localOptions_t{};
  localBarcodePrinters = localBarcodePrinters_t{};
  loadLocalOptions();
  // The file must go before the second save. Otherwise a value lost in loading and then not
  // written would still be there from the first save, and the snapshots would match wrongly.
  QFile::remove(storeFile("Quenlow 5"));
  saveLocalOptions();
  EXPECT_EQ(snapshot("Quenlow 5"), saved) << "what was loaded saves back the same";

  // The walk goes over the default names, not the saved ones, since the changed options also write
  // entries for a second profile and longer lists that have no default to compare with.
  for (const auto& [name, value] : defaults) {
    ASSERT_TRUE(saved.count(name)) << name;
    EXPECT_NE(saved.at(name), value) << name << " keeps its default, so its round trip is not shown";
  }
  EXPECT_EQ(localOptions.databaseConnections.size(), 2u);
  EXPECT_EQ(localOptions.databaseConnections[1].friendlyName, "Warehouse");
  EXPECT_EQ(localOptions.databaseConnections[1].backColour, 0x0000FF00u);
  EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates.size(), 3u);
  EXPECT_DOUBLE_EQ(localOptions.barcodeThinWidthMultiplier, 1.25);
  // Index 1 selects the second profile, so 9000 is expected; 8214 would mean that the first was
  // used.
  EXPECT_EQ(getCurrentServerPort(), 9000);
  EXPECT_EQ(getListViewColumnPadding(), 4) << "the list padding goes to the column sizing at once";
}

// A value of the setting's kind that no default holds, and the comparison of two values.
struct SettingValues {
  // std::visit picks the overload from the type held in the variant, and f(o) gives a reference
  // into the options, so the assignment changes the member itself. For example, a scan delay of
  // 300 becomes 307 and a multiplier of 1.0 becomes 1.5.
  void operator()(LocalOptionField<int> f) { f(o) = f(o) + 7; }
  void operator()(LocalOptionField<bool> f) { f(o) = !f(o); }
  void operator()(LocalOptionField<double> f) { f(o) = f(o) + 0.5; }
  // The prefix keeps the text from being empty or "0", and a stored "0" reads back as the default.
  void operator()(LocalOptionField<std::string> f) { f(o) = "changed " + f(o); }
  void operator()(LocalOptionField<windowPosition_t> f) { f(o) = windowPosition_t{11, 12, 13, 14, 2}; }
  void operator()(LocalOptionField<std::vector<std::string>> f) { f(o) = {"first", "second"}; }
  localOptions_t& o;
};

// Brings settings of different types to one text form, so that they can sit in one vector and be
// compared in one loop.
std::string settingText(const LocalOptionSetting& s, localOptions_t& o) {
  return std::visit(
      [&](auto field) -> std::string {
        // field(o) yields a reference, so the type is decayed before it is compared with the plain
        // types below. The branches are compile-time ones because std::to_string accepts neither
        // strings, lists nor window positions.
        const auto& v = field(o);
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) return v;
        else if constexpr (std::is_same_v<T, windowPosition_t>)
          return std::to_string(v.top) + "," + std::to_string(v.left) + "," + std::to_string(v.width) + "," +
                 std::to_string(v.height) + "," + std::to_string(v.windowState);
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          // Ending each entry with a semicolon keeps lists of different lengths apart: {"first",
          // "second"} gives "first;second;".
          std::string t;
          for (const std::string& e : v) t += e + ";";
          return t;
        } else return std::to_string(v);
      },
      s.field);
}

// Changes one setting at a time, saves, reloads and compares the whole table. Two rows that shared
// a member or a stored name would show up as a second setting moving along with the first.
TEST_F(LocalOptions, EachSettingOfTheTableReachesOnlyItsOwnField) {
  const auto& settings = localOptionSettings();
  // Guards against an empty or cut-down table, with which the loops below would pass while
  // checking little or nothing.
  ASSERT_GE(settings.size(), 50u);
  loadLocalOptions();
  // The defaults are copied after a load because some are decided then, such as the regular
  // printer, which depends on the computer.
  localOptions_t defaults = localOptions;
  std::vector<std::string> defaultTexts;
  for (const auto& setting : settings) defaultTexts.push_back(settingText(setting, defaults));
  for (std::size_t changed = 0; changed < settings.size(); ++changed) {
    wipe();
    localOptions = defaults;
    std::visit(SettingValues{localOptions}, settings[changed].field);
    const std::string expected = settingText(settings[changed], localOptions);
    // If the change had no effect, the comparison below would pass even for a setting that is not
    // stored at all, so the test stops here.
    ASSERT_NE(expected, defaultTexts[changed]) << settings[changed].name;
    saveLocalOptions();
    // Clears memory between save and load, so that a value can come back just by way of the store.
    localOptions = localOptions_t{};
    loadLocalOptions();
    for (std::size_t k = 0; k < settings.size(); ++k)
      EXPECT_EQ(settingText(settings[k], localOptions), k == changed ? expected : defaultTexts[k])
          << settings[k].name << " after changing " << settings[changed].name;
  }
}

// Seeds the older key alone, loads it twice without saving, then saves and deletes the older file
// to show where the values live afterwards.
TEST_F(LocalOptions, OlderKeyIsReadUntilTheFirstSave) {
  writeKey(kOld, [](RegistryKey& k) {
    k.writeInteger("scanIntervalDelay", 150);
    k.writeInteger("connectionsCount", 1);
    k.writeString("connectionFriendlyName0", "Old shop");
    k.writeString("connectionServerName0", "oldhost");
    k.writeInteger("invoiceCopyNamesCount", 2);
    k.writeString("invoiceCopyName0", "Top");
    k.writeString("invoiceCopyName1", "Copy");
  });
  // Template lists of the older key are never read.
  writeKey(kOld + "\\Contact Attachment Templates", [](RegistryKey& k) {
    // If this list were read, the loop below would find "Old template" where it expects
    // "Document".
    k.writeInteger("contactAttachmentDocumentTemplatesCount", 1);
    k.writeString("contactAttachmentDocumentTemplate0", "Old template");
  });

  for (int run = 0; run < 2; ++run) {  // a run that ends without saving changes nothing
    localOptions = localOptions_t{};
    loadLocalOptions();
    EXPECT_EQ(localOptions.scanIntervalDelay, 150) << "run " << run;
    EXPECT_EQ(getCurrentServerName(), "oldhost");
    EXPECT_EQ((std::vector<std::string>{"Top", "Copy"}), localOptions.invoiceCopyNames);
    EXPECT_EQ(localOptions.contactAttachmentDocumentTemplates, std::vector<std::string>{"Document"});
    EXPECT_FALSE(RegistryKey::keyExists(kNew));
  }

  const auto before = snapshot("Quenlow 4");
  saveLocalOptions();
  EXPECT_TRUE(RegistryKey::keyExists(kNew));
  EXPECT_EQ(snapshot("Quenlow 4"), before) << "the older key is never written";
  // With the older file gone, the 150 read below can come from nowhere but the newer key.
  QFile::remove(storeFile("Quenlow 4"));
  localOptions = localOptions_t{};
  loadLocalOptions();
  EXPECT_EQ(localOptions.scanIntervalDelay, 150) << "the save copied the values into the newer key";
  EXPECT_EQ(localOptions.databaseConnections.at(0).friendlyName, "Old shop");
}

// Stores more entries than a load accepts: 70 profiles are cut to 64, "P0" to "P63", and 200 copy
// names to 129, "N0" to "N128".
TEST_F(LocalOptions, ProfilesAndListsAreBounded) {
  writeKey(kNew, [](RegistryKey& k) {
    k.writeInteger("connectionsCount", 70);
    for (int i = 0; i < 70; ++i) k.writeString("connectionFriendlyName" + std::to_string(i), "P" + std::to_string(i));
    k.writeInteger("invoiceCopyNamesCount", 200);
    for (int i = 0; i < 200; ++i) k.writeString("invoiceCopyName" + std::to_string(i), "N" + std::to_string(i));
    // This is the last index still valid once the profiles are cut to 64, so it must survive the
    // load.
    k.writeInteger("currentConnectionIndex", 63);
  });
  loadLocalOptions();
  ASSERT_EQ(localOptions.databaseConnections.size(), 64u);
  EXPECT_EQ(localOptions.databaseConnections.back().friendlyName, "P63");
  EXPECT_EQ(localOptions.currentConnectionIndex, 63);
  ASSERT_EQ(localOptions.invoiceCopyNames.size(), 129u);
  EXPECT_EQ(localOptions.invoiceCopyNames.back(), "N128");
  saveLocalOptions();
  RegistryKey key;
  ASSERT_TRUE(key.openKey(kNew, false));
  // A save writes the number of profiles held in memory, so the stored 70 is replaced.
  EXPECT_EQ(key.readInteger("connectionsCount"), 64);
}

TEST_F(LocalOptions, OutOfRangeValuesFallBack) {
  struct Case {
    int count, index, expectedIndex;
  };
  // With three profiles, 5 and -2 lie outside 0 to 2 and become 0, while 2 is the last valid index
  // and is kept. With a stored count of 0, index 1 also becomes 0.
  for (const Case& c : {Case{3, 5, 0}, Case{3, -2, 0}, Case{3, 2, 2}, Case{0, 1, 0}}) {
    wipe();
    writeKey(kNew, [&](RegistryKey& k) {
      k.writeInteger("connectionsCount", c.count);
      k.writeInteger("currentConnectionIndex", c.index);
    });
    loadLocalOptions();
    EXPECT_EQ(localOptions.currentConnectionIndex, c.expectedIndex) << c.count << " profiles, index " << c.index;
  }

  wipe();
  writeKey(kNew, [](RegistryKey& k) {
    k.writeInteger("connectionsCount", 2);
    k.writeString("connectionServerName0", "0");  // a stored "0" reads as the default
    k.writeString("connectionServerName1", "");
    k.writeString("scanIntervalDelay", "fast");   // wrong type
    // A whole number stored where a floating-point value is expected is not converted: the
    // multiplier loads as 1.0, not 3.
    k.writeInteger("barcodeThinWidthMultiplier", 3);
    k.writeString("lastQueryLogFilename", "0");
  });
  loadLocalOptions();
  EXPECT_EQ(localOptions.databaseConnections.at(0).serverName, "localhost");
  EXPECT_EQ(localOptions.databaseConnections.at(1).serverName, "localhost");
  // A profile that is counted but has no stored name differs from the one made up for an empty
  // store: it is called "(no name)" instead of "Default", and its cached template name is empty.
  EXPECT_EQ(localOptions.databaseConnections.at(0).friendlyName, "(no name)");
  EXPECT_EQ(localOptions.databaseConnections.at(0).cachedItemLabelTemplateName, "");
  EXPECT_EQ(localOptions.scanIntervalDelay, 300);
  EXPECT_DOUBLE_EQ(localOptions.barcodeThinWidthMultiplier, 1.0);
  EXPECT_EQ(localOptions.lastQueryLogFilename, "LastQuery.log");
}

TEST_F(LocalOptions, ASaveTheStoreRefusesRaisesTheStoreError) {
  // A folder where the store's file belongs: nothing can be written there.
  ASSERT_TRUE(QDir().mkpath(storeFile("Quenlow 5")));
  // Loading tolerates the unusable store and falls back to the defaults without throwing; the save
  // is what reports the trouble.
  loadLocalOptions();
  expectDefaults(localOptions);
  EXPECT_THROW(saveLocalOptions(), RegistryError);
  // The folder has to be removed here, because the fixture's cleaning uses QFile::remove, which
  // does not delete directories.
  QDir(storeFile("Quenlow 5")).removeRecursively();
  // The settings layer keeps the refused values pending for the file; drop them so that the
  // tests after this one start from an empty store.
  QSettings pending(storeFile("Quenlow 5"), QSettings::IniFormat);
  pending.clear();
  pending.sync();
}

TEST_F(LocalOptions, ProfileAccessorsFollowTheOrganisationDefaults) {
  loadLocalOptions();
  remoteOptions.DefaultItemLocation_Collected = -1;
  remoteOptions.DefaultItemLocation_Other = 9;
  remoteOptions.DefaultItemLabelTemplateId = 11;
  remoteOptions.DefaultSoldLabelTemplateId = 12;
  remoteOptions.DefaultCollectionVanId = 13;
  // The reference is taken after the load and stays valid as long as the profile vector is not
  // resized or replaced.
  databaseConnection_t& p = localOptions.databaseConnections.at(0);
  p.locationId = 4;
  // For locations the organisation's value wins unless it is -1: collected items fall back to the
  // profile's 4, while other items get 9. Label templates and the collection van work the other
  // way round, as the profile's own id, once set, replaces the organisation's.
  EXPECT_EQ(getCollectedItemsLocationId(), 4);
  EXPECT_EQ(getOtherItemsLocationId(), 9);
  EXPECT_EQ(getCurrentItemLabelTemplateId(), 11);
  EXPECT_EQ(getCurrentSoldLabelTemplateId(), 12);
  EXPECT_EQ(getDefaultCollectionVanId(), 13);
  p.itemLabelTemplateId = 21;
  p.soldLabelTemplateId = 22;
  p.defaultCollectionVanId = 23;
  EXPECT_EQ(getCurrentItemLabelTemplateId(), 21);
  EXPECT_EQ(getCurrentSoldLabelTemplateId(), 22);
  EXPECT_EQ(getDefaultCollectionVanId(), 23);
  setCurrentLocationName("Shop");
  EXPECT_EQ(p.cachedLocationName, "Shop");
}

TEST_F(LocalOptions, ValidationWithoutADatabase) {
  loadLocalOptions();
  // Has to exist before the first validation call, so that the messages raised by it are recorded.
  testsupport::MessageBoxRecorder boxes;
  localOptions.databaseConnections.at(0).cachedItemLabelTemplateName = "stale";
  EXPECT_TRUE(ValidateCurrentItemLabelTemplateId()) << "-1 follows the server default without a query";
  EXPECT_EQ(localOptions.databaseConnections.at(0).cachedItemLabelTemplateName, "Follow server default");
  EXPECT_TRUE(boxes.empty());

  // Any real id needs a lookup, so without a connection the validation returns false and reports
  // why.
  localOptions.databaseConnections.at(0).itemLabelTemplateId = 3;
  EXPECT_FALSE(ValidateCurrentItemLabelTemplateId());
  EXPECT_TRUE(boxes.sawText("ValidateCurrentItemLabelTemplateId: Cannot validate item label template because "
                            "no database connection is open."));
  // Drops the template message, so that the checks below see just what SetLocationId causes.
  boxes.clear();
  // Two messages result: one from the validation, which has no connection, and one from
  // SetLocationId about the failed id.
  SetLocationId(8);
  EXPECT_EQ(getCurrentLocationId(), 8) << "the id stays stored";
  EXPECT_TRUE(boxes.sawText(
      "ValidateCurrentLocationId: Cannot validate site location because no database connection is open."));
  EXPECT_TRUE(boxes.sawText("SetLocationId: Unable to set new location ID 8, the ID could not be validated by the database."));
  EXPECT_EQ(boxes.last().caption, "");
}

TEST_F(LocalOptions, ValidationAgainstTheDatabase) {
  // Provides the open connection that the queries and validations below use through
  // DataModule_SQLServer, so it must outlive them.
  testsupport::TestDatabase db;
  loadLocalOptions();
  testsupport::MessageBoxRecorder boxes;
  DataModule_SQLServer->RunExecQuery("insert into ItemLocations (LocationName) values ('High Street')");
  // The id has to be fetched before the next insert replaces it.
  const int shop = static_cast<int>(DataModule_SQLServer->lastInsertId());
  DataModule_SQLServer->RunExecQuery("insert into ItemLocations (LocationName, disabled) values ('Closed', 1)");
  const int closed = static_cast<int>(DataModule_SQLServer->lastInsertId());
  DataModule_SQLServer->RunExecQuery("insert into ItemLabelTemplates (ItemLabelTemplateName) values ('Small')");
  const int small = static_cast<int>(DataModule_SQLServer->lastInsertId());
  databaseConnection_t& p = localOptions.databaseConnections.at(0);

  SetLocationId(shop);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(p.cachedLocationName, "High Street");
  // The row exists but is disabled, which is enough for validation to fail. With a connection open
  // there is a single message, from SetLocationId.
  SetLocationId(closed);
  EXPECT_EQ(p.locationId, closed) << "stored even when it does not validate";
  EXPECT_EQ(p.cachedLocationName, "High Street") << "the cached name keeps its old text";
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, "SetLocationId: Unable to set new location ID " + std::to_string(closed) +
                                   ", the ID could not be validated by the database.");

  p.itemLabelTemplateId = small;
  EXPECT_TRUE(ValidateCurrentItemLabelTemplateId());
  EXPECT_EQ(p.cachedItemLabelTemplateName, "Small");
  // Lies beyond the id inserted last, so no template matches it.
  p.itemLabelTemplateId = small + 50;
  EXPECT_FALSE(ValidateCurrentItemLabelTemplateId());
  EXPECT_EQ(p.cachedItemLabelTemplateName, "Small");
  // The count is still the one from the closed location: an unknown template id fails silently
  // when the database is open.
  EXPECT_EQ(boxes.count(), 1u);
}

// ---- label printer routing ----

TEST_F(LocalOptions, EachLabelKindGoesToItsPrinter) {
  // The order of the members is not the order of the kinds: the remote printer comes fourth here
  // but belongs to kind 7, and the PAT printer comes fifth but belongs to kind 3.
  localBarcodePrinters = {"Zebra", "Item P", "Sold P", "Remote P", "PAT P", "Service P", "Contact P", "Operator P"};
  // Kinds 0 and 8 lie outside the known range and give an empty name, not the default "Zebra".
  const std::pair<int, std::string> kinds[] = {{0, ""},         {1, "Item P"},    {2, "Sold P"},
                                               {3, "PAT P"},    {4, "Service P"}, {5, "Contact P"},
                                               {6, "Operator P"}, {7, "Remote P"}, {8, ""}};
  for (const auto& [kind, printer] : kinds) EXPECT_EQ(getLabelPrinterName(kind), printer) << "kind " << kind;

  // An empty name for a kind means that it follows the default printer; if that is empty too, as
  // in the next block, the result is empty.
  localBarcodePrinters = {"Zebra", "", "", "", "", "", "", ""};
  for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(getLabelPrinterName(kind), "Zebra") << "kind " << kind;

  localBarcodePrinters = {};
  for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(getLabelPrinterName(kind), "") << "kind " << kind;
}

TEST_F(LocalOptions, SettingAKindToTheDefaultFollowsTheDefault) {
  setDefaultBarcodePrinterName("A");
  setSoldLabelPrinterName("A");
  // Choosing the current default is stored as an empty name, not as "A". That is why the sold
  // label printer moves to "B" when the default changes, while the item printer set to "C" would
  // stay.
  EXPECT_EQ(localBarcodePrinters.soldLabelPrinterName, "");
  setDefaultBarcodePrinterName("B");
  EXPECT_EQ(getSoldLabelPrinterName(), "B");
  setItemLabelPrinterName("C");
  EXPECT_EQ(getItemLabelPrinterName(), "C");
  EXPECT_EQ(getRemoteSoldLabelPrinterName(), "B");
}

TEST_F(LocalOptions, PrinterStoreFromBeforeRouting) {
  // The store holds an item printer but no default. Loading promotes "A" to the default and
  // empties the item entry, so all seven kinds reach "A", and the save below writes that form
  // back.
  writeKey(kNew, [](RegistryKey& k) { k.writeString("itemLabelPrinterName", "A"); });
  loadLocalOptions();
  EXPECT_EQ(getDefaultBarcodePrinterName(), "A");
  for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(getLabelPrinterName(kind), "A");
  saveLocalOptions();
  RegistryKey key;
  ASSERT_TRUE(key.openKey(kNew, false));
  EXPECT_EQ(key.readString("defaultBarcodePrinterName"), "A");
  EXPECT_EQ(key.readString("itemLabelPrinterName"), "");

  // Printers chosen per kind without a default are kept from one run to the next.
  key.closeKey();
  localBarcodePrinters = {"", "I", "S", "", "", "", "", ""};
  saveLocalOptions();
  localBarcodePrinters = {};
  loadLocalOptions();
  // Here the default was saved as empty, whereas the first store had no such entry at all, so "I"
  // is not promoted to default as "A" was.
  EXPECT_EQ(getDefaultBarcodePrinterName(), "");
  EXPECT_EQ(getItemLabelPrinterName(), "I");
  EXPECT_EQ(getSoldLabelPrinterName(), "S");
  EXPECT_EQ(getServiceLabelPrinterName(), "") << "no printer: label printing refuses";
}

TEST_F(LocalOptions, DefaultPrinterStoredAsZeroIsNotFound) {
  writeKey(kNew, [](RegistryKey& k) {
    // A stored "0" counts as missing, so the item printer "A" is promoted just as if no default
    // had been written. The sold printer "S" differs from it and keeps its own entry.
    k.writeString("defaultBarcodePrinterName", "0");
    k.writeString("itemLabelPrinterName", "A");
    k.writeString("soldLabelPrinterName", "S");
  });
  loadLocalOptions();
  EXPECT_EQ(getDefaultBarcodePrinterName(), "A");
  const std::pair<int, std::string> kinds[] = {{LabelKindItem, "A"},    {LabelKindSold, "S"},
                                               {LabelKindRemoteSold, "A"}, {LabelKindElectricalTest, "A"},
                                               {LabelKindService, "A"}, {LabelKindContact, "A"},
                                               {LabelKindOperator, "A"}};
  for (const auto& [kind, printer] : kinds) EXPECT_EQ(getLabelPrinterName(kind), printer) << "kind " << kind;
  saveLocalOptions();
  RegistryKey key;
  ASSERT_TRUE(key.openKey(kNew, false));
  EXPECT_EQ(key.readString("defaultBarcodePrinterName"), "A");
  EXPECT_EQ(key.readString("itemLabelPrinterName"), "");
  EXPECT_EQ(key.readString("soldLabelPrinterName"), "S");
}

}  // namespace
