/*
 * Moves the options of one computer between the registry and the globals localOptions and
 * localBarcodePrinters, and answers questions about the selected connection profile. Loading goes
 * through OptionReader, which turns a closed key or a failed read into a default, while saving
 * writes straight to the key and lets RegistryError out. Plain settings come from one table,
 * localOptionSettings(), walked in both directions; profiles, barcode printers and template lists
 * have hand-written code whose value names must agree on the two sides. The profile accessors need
 * loadLocalOptions() to have run, otherwise they find no profile and give built-in defaults. Some
 * also consult remoteOptions, which is loaded separately.
 */
#include "core/localoptions.h"

#include <algorithm>
#include <functional>
#include <type_traits>
#include <utility>

#include "values/identity.h"
#include "platform/printers.h"
#include "core/barcodeprinters.h"
#include "core/remoteoptions.h"
#include "platform/messagebox.h"
#include "platform/settingsstore.h"

#include "core/datamodule_sqlserver.h"
#include "database/dataset.h"

localOptions_t localOptions;

const char* const localOptionsKeyPath = "\\software\\Ardmere IT\\Quenlow 5";
const char* const legacyLocalOptionsKeyPath = "\\software\\Ardmere IT\\Quenlow 4";

// Looks under the newer key alone, without the fallback to the older key that loadLocalOptions()
// has. A missing key, a missing value and a value stored as empty text all come back as "", so
// callers cannot tell them apart.
std::string readInstallationSetting(const std::string& name) {
  RegistryKey key;
  if (!key.openKey(localOptionsKeyPath, false)) return {};
  try {
    return key.readString(name);
  } catch (const RegistryError&) {
    return {};
  }
}

namespace {

// The receiver sits in a function-local static, built on first use, so it can be set from any
// point of the program without depending on the order in which globals are constructed.
std::function<void(int)>& listPaddingReceiver() {
  static std::function<void(int)> receiver;
  return receiver;
}

// Both subkeys begin with a backslash because they are appended directly to localOptionsKeyPath.
const char* const kDropSheetTemplatesSubkey = "\\Drop Sheet Attachment Templates";
const char* const kContactTemplatesSubkey = "\\Contact Attachment Templates";

// Typed reads with defaults. A key that could not be opened reads every value as its default.
class OptionReader {
 public:
  // Keeps a reference to the key and neither opens nor closes it, so the key must outlive the
  // reader. Whether the key is open is asked again at each read.
  explicit OptionReader(const RegistryKey& key) : key_(key) {}

  int integer(const std::string& name, int def) const {
    return attempt<int>(def, [&] { return key_.readInteger(name); });
  }
  bool boolean(const std::string& name, bool def) const {
    return attempt<bool>(def, [&] { return key_.readBool(name); });
  }
  double floating(const std::string& name, double def) const {
    return attempt<double>(def, [&] { return key_.readFloat(name); });
  }
  // Missing, unreadable, empty or exactly "0" gives the default.
  std::string text(const std::string& name, const std::string& def) const {
    const std::string v = attempt<std::string>(def, [&] { return key_.readString(name); });
    // The test also covers text that was saved empty: a lastQueryLogFilename stored as "" loads as
    // "LastQuery.log" again. Use stored() where "0" or "" has to be told from a missing value.
    return (v.empty() || v == "0") ? def : v;
  }
  // The open test comes first, so a closed key counts as not having the value and valueExists() is
  // not called on it.
  bool has(const std::string& name) const { return key_.isOpen() && key_.valueExists(name); }
  // The text as stored, "" when missing or unreadable.
  std::string stored(const std::string& name) const {
    return attempt<std::string>("", [&] { return key_.readString(name); });
  }
  // Colours travel as signed integers. The default 0xFF00000F becomes -16777201 on the way in, and
  // the cast back to unsigned restores the same bits.
  std::uint32_t colour(const std::string& name, std::uint32_t def) const {
    return static_cast<std::uint32_t>(integer(name, static_cast<int>(def)));
  }
  // A counted list: count value, then entries prefix0, prefix1 ... (at most 129 read).
  std::vector<std::string> list(const std::string& countName, const std::string& prefix,
                                const std::string& def) const {
    // A missing count reads as 1, so a store without the list gives one entry holding def. A
    // stored count of 0 or less gives an empty list, and a count of 200 stops after entry 128.
    const int count = integer(countName, 1);
    std::vector<std::string> out;
    for (int i = 0; i < count && i < maxStoredListEntries; ++i)
      out.push_back(text(prefix + std::to_string(i), def));
    return out;
  }
  // Each of the five values falls back to -1 by itself. The caller's windowPosition_t may be the
  // base part of a larger type, whose extra fields are left alone here.
  void window(const std::string& name, windowPosition_t& w) const {
    w.windowState = integer(name + ".windowState", -1);
    w.top = integer(name + ".top", -1);
    w.left = integer(name + ".left", -1);
    w.width = integer(name + ".width", -1);
    w.height = integer(name + ".height", -1);
  }

 private:
  // The common path of the typed reads. The read is passed as a callable so that it does not run
  // at all on a closed key; only RegistryError becomes the default, other exceptions pass through.
  // Callers name T explicitly because it cannot otherwise be settled when the default and the read
  // differ in type, as with the "" in stored().
  template <typename T, typename F>
  T attempt(const T& def, F read) const {
    if (!key_.isOpen()) return def;
    try {
      return read();
    } catch (const RegistryError&) {
      return def;
    }
  }
  const RegistryKey& key_;
};

// The suffixes must stay the same as in OptionReader::window(), or a saved place would load as -1.
void writeWindow(RegistryKey& key, const std::string& name, const windowPosition_t& w) {
  key.writeInteger(name + ".windowState", w.windowState);
  key.writeInteger(name + ".top", w.top);
  key.writeInteger(name + ".left", w.left);
  key.writeInteger(name + ".width", w.width);
  key.writeInteger(name + ".height", w.height);
}

// Entries beyond the new length are not removed from the key. Shrinking a list from 3 to 2 leaves
// prefix2 behind, and OptionReader::list() passes over it because the count now says 2.
void writeList(RegistryKey& key, const std::string& countName, const std::string& prefix,
               const std::vector<std::string>& list) {
  key.writeInteger(countName, static_cast<int>(list.size()));
  for (std::size_t i = 0; i < list.size(); ++i) key.writeString(prefix + std::to_string(i), list[i]);
}

// Used when the store lists no profile, so that a load ends with at least one. The template ids
// keep their -1 from the struct, which is what the two cached names describe.
databaseConnection_t defaultProfile() {
  databaseConnection_t p;
  p.friendlyName = "Default";
  p.serverName = getDefaultServerName();
  p.serverPort = getDefaultServerPort();
  p.cachedItemLabelTemplateName = "Follow server default";
  p.cachedSoldLabelTemplateName = "Follow server default";
  return p;
}

void readBarcodePrinters(const OptionReader& r) {
  // Filled as a fresh object and assigned in one go at the end, so printers from an earlier load
  // do not linger in kinds this branch does not read.
  localBarcodePrinters_t p;
  // A store from before per-kind routing has no default value at all: its one printer value
  // becomes the default. A stored default, even an empty one, keeps the per-kind printers, so
  // that printers chosen per kind without a default survive the next start. A default stored as
  // "0" names no printer: the item printer becomes the default, and the kinds without a printer
  // of their own use it.
  if (!r.has("defaultBarcodePrinterName")) {
    p.defaultBarcodePrinterName = r.text("itemLabelPrinterName", "");
  } else {
    // stored() is needed here because text() would turn "0" into the default and hide the
    // difference from an empty value. With "0" stored and item printer "A", the default becomes
    // "A" and itemLabelPrinterName keeps its initial value.
    const bool noDefault = r.stored("defaultBarcodePrinterName") == "0";
    p.defaultBarcodePrinterName = r.text(noDefault ? "itemLabelPrinterName" : "defaultBarcodePrinterName", "");
    if (!noDefault) p.itemLabelPrinterName = r.text("itemLabelPrinterName", "");
    p.soldLabelPrinterName = r.text("soldLabelPrinterName", "");
    p.remoteSoldLabelPrinterName = r.text("remoteSoldLabelPrinterName", "");
    p.electricalTestLabelPrinterName = r.text("electricalTestLabelPrinterName", "");
    p.serviceLabelPrinterName = r.text("serviceLabelPrinterName", "");
    p.contactLabelPrinterName = r.text("contactLabelPrinterName", "");
    p.operatorLabelPrinterName = r.text("operatorLabelPrinterName", "");
  }
  localBarcodePrinters = p;
}

// The default is written even when it is empty. Its mere presence makes readBarcodePrinters() take
// the per-kind branch at the next load; leaving it out would drop the printers of the other kinds.
void writeBarcodePrinters(RegistryKey& key) {
  const localBarcodePrinters_t& p = localBarcodePrinters;
  key.writeString("defaultBarcodePrinterName", p.defaultBarcodePrinterName);
  key.writeString("itemLabelPrinterName", p.itemLabelPrinterName);
  key.writeString("soldLabelPrinterName", p.soldLabelPrinterName);
  key.writeString("remoteSoldLabelPrinterName", p.remoteSoldLabelPrinterName);
  key.writeString("electricalTestLabelPrinterName", p.electricalTestLabelPrinterName);
  key.writeString("serviceLabelPrinterName", p.serviceLabelPrinterName);
  key.writeString("contactLabelPrinterName", p.contactLabelPrinterName);
  key.writeString("operatorLabelPrinterName", p.operatorLabelPrinterName);
}

// Gives null when the index is outside the list, as before the first load when the list is empty.
// The pointer refers into the vector, so it must not be kept across a change of the list or
// another load.
const databaseConnection_t* currentProfile() {
  const auto& list = localOptions.databaseConnections;
  const int i = localOptions.currentConnectionIndex;
  if (i < 0 || i >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<std::size_t>(i)];
}

databaseConnection_t* currentProfileForEdit() {
  // Casting const away is allowed because localOptions itself is not a const object.
  return const_cast<databaseConnection_t*>(currentProfile());
}

// Returns a copy, so changes to the result do not reach localOptions; the setters go through
// currentProfileForEdit() instead.
databaseConnection_t currentOrDefault() {
  const databaseConnection_t* p = currentProfile();
  return p ? *p : databaseConnection_t{};
}

}  // namespace

// The rows: QL_SETTING(member) stores the member under its own spelling ("EPOS.receiptWidth").
#define QL_SETTING(member) \
  LocalOptionSetting { #member, +[](localOptions_t& o) -> decltype((o.member)) { return o.member; } }
// The return type is spelled out as the base windowPosition_t so that outputForm and
// logViewerForm, which have derived types, fit the same variant alternative. Their additional
// fields need QL_SETTING rows of their own, such as outputForm.visible.
#define QL_WINDOW(member) \
  LocalOptionSetting { #member, +[](localOptions_t& o) -> windowPosition_t& { return o.member; } }
// Unlike the other rows, the stored names are given by hand: the count value's name and the prefix
// that entry numbers are added to.
#define QL_LIST(countName, prefix, member) \
  LocalOptionSetting { countName, +[](localOptions_t& o) -> std::vector<std::string>& { return o.member; }, prefix }

// Built once, on the first call. Since a QL_SETTING or QL_WINDOW row takes its stored name from
// the member's spelling, renaming a member also renames its value, and what was saved under the
// old name then reads as the default. A new plain option needs a field and a row here; loading and
// saving pick it up from the table.
const std::vector<LocalOptionSetting>& localOptionSettings() {
  static const std::vector<LocalOptionSetting> settings = {
      QL_SETTING(regularPrinterName),
      QL_SETTING(regularPrinterAsk),
      QL_SETTING(regularPrinterLandscape),
      QL_SETTING(printedInvoiceAddressOffsets.x),
      QL_SETTING(printedInvoiceAddressOffsets.y),
      QL_SETTING(printedGiftAidLetterAddressOffsets.x),
      QL_SETTING(printedGiftAidLetterAddressOffsets.y),
      QL_SETTING(giftAidLetterDisplayCharityAddress),
      QL_SETTING(barcodeThinWidthMultiplier),
      QL_SETTING(barcodeThickWidthMultiplier),
      QL_SETTING(fullyExpandDropDowns),
      QL_SETTING(confirmPrintingRemoteLabels),
      QL_SETTING(promptToPrintSoldLabelInDropEditor),
      QL_SETTING(showItemNamesDualPricingSuffix),
      QL_SETTING(scanIntervalDelay),
      QL_SETTING(EPOS.receiptPrinterName),
      QL_SETTING(EPOS.receiptWidth),
      QL_SETTING(EPOS.cashDrawerConnected),
      QL_SETTING(EPOS.printInvoicesByDefault),
      QL_SETTING(EPOS.printReceiptsByDefault),
      QL_SETTING(EPOS.printSoldLabelsByDefault),
      QL_SETTING(contactSearch.searchAsYouType),
      QL_SETTING(contactSearch.minTypedCharacters),
      QL_SETTING(openCSV),
      QL_SETTING(listPadding),
      QL_SETTING(jpegSaveQuality),
      QL_SETTING(jpegDecodeSize),
      QL_SETTING(itemTypePickerStatusId),
      QL_SETTING(itemTypePickerMode),
      QL_SETTING(addressPickerSortField),
      QL_SETTING(contactsBasicSortField),
      QL_SETTING(contactsAdvancedSortField),
      QL_SETTING(logLastQuery),
      QL_SETTING(lastQueryLogFilename),
      QL_SETTING(enableDevFeatures),
      QL_LIST("invoiceCopyNamesCount", "invoiceCopyName", invoiceCopyNames),
      QL_WINDOW(mainForm),
      QL_WINDOW(dropCreateForm),
      QL_WINDOW(dropEditorForm),
      QL_WINDOW(invoiceEditorForm),
      QL_WINDOW(attachmentsForm),
      QL_WINDOW(giftAidForm),
      QL_WINDOW(jobSelectForm),
      QL_WINDOW(labelTemplateEditForm),
      QL_WINDOW(stockLevelsForm),
      QL_WINDOW(outputForm),
      QL_SETTING(outputForm.visible),
      QL_WINDOW(scriptConsoleForm),
      QL_WINDOW(logViewerForm),
      QL_SETTING(logViewerForm.visible),
      QL_SETTING(logViewerForm.followTail),
      QL_SETTING(logViewerForm.autoRefreshTime),
      QL_SETTING(dropListOptions.numericDate),
      QL_SETTING(invoiceListOptions.showPaymentsPie),
      QL_SETTING(invoiceListOptions.sortPaymentsPieDesc),
      QL_SETTING(invoiceListOptions.showPaymentsPieLegend),
      QL_SETTING(invoiceListOptions.paymentsPie3DPercentage),
  };
  return settings;
}

#undef QL_SETTING
#undef QL_WINDOW
#undef QL_LIST

namespace {

// Reads one setting; the defaults' field is the default ("Invoice" for each list entry).
void readSetting(const OptionReader& r, const LocalOptionSetting& s, localOptions_t& o, localOptions_t& d) {
  // The variant holds a function pointer whose return type tells the kind of the field, and visit
  // instantiates the lambda for each kind.
  std::visit(
      [&](auto field) {
        // The same accessor is applied to both objects, so value and its default are the same
        // member of o and d.
        auto& value = field(o);
        const auto& def = field(d);
        using T = std::decay_t<decltype(value)>;
        // The chain is resolved at compile time. Its last branch takes whatever is left, now the
        // string lists, so another kind added to the variant needs a branch of its own here and in
        // writeSetting().
        if constexpr (std::is_same_v<T, int>) value = r.integer(s.name, def);
        else if constexpr (std::is_same_v<T, bool>) value = r.boolean(s.name, def);
        else if constexpr (std::is_same_v<T, double>) value = r.floating(s.name, def);
        else if constexpr (std::is_same_v<T, std::string>) value = r.text(s.name, def);
        else if constexpr (std::is_same_v<T, windowPosition_t>) r.window(s.name, value);
        else value = r.list(s.name, s.listPrefix, def.empty() ? std::string() : def.front());
      },
      s.field);
}

// Takes a non-const localOptions_t only because the accessors do; nothing is changed through it.
// The branches pair with those in readSetting(), so that a value is written as the type it will be
// read as.
void writeSetting(RegistryKey& key, const LocalOptionSetting& s, localOptions_t& o) {
  std::visit(
      [&](auto field) {
        const auto& value = field(o);
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int>) key.writeInteger(s.name, value);
        else if constexpr (std::is_same_v<T, bool>) key.writeBool(s.name, value);
        else if constexpr (std::is_same_v<T, double>) key.writeFloat(s.name, value);
        else if constexpr (std::is_same_v<T, std::string>) key.writeString(s.name, value);
        else if constexpr (std::is_same_v<T, windowPosition_t>) writeWindow(key, s.name, value);
        else writeList(key, s.name, s.listPrefix, value);
      },
      s.field);
}

}  // namespace

// Stores the receiver without calling it, so one set after a load hears nothing until the next
// load. An empty function disconnects it.
void setListPaddingReceiver(std::function<void(int pixels)> receiver) { listPaddingReceiver() = std::move(receiver); }

// Collects everything in a local object and replaces localOptions at the very end. While it runs,
// the accessors still answer from the previous options.
void loadLocalOptions() {
  localOptions_t d;  // the defaults
  // This default depends on the machine and so cannot stand in the struct. It goes into d rather
  // than o, because readSetting() takes its fallback from d.
  d.regularPrinterName = getCurrentPrinterName();
  localOptions_t o;

  // Reading never creates a key: with only the older key present the next run must still
  // find its values, whether or not this run gets as far as saving.
  RegistryKey key;
  // The older key is tried only when the newer one cannot be opened; values from the two are not
  // mixed. If neither opens, the reads below give their defaults.
  if (!key.openKey(localOptionsKeyPath, false)) key.openKey(legacyLocalOptionsKeyPath, false);
  {
    const OptionReader r(key);
    o.currentConnectionIndex = r.integer("currentConnectionIndex", 0);
    const int count = r.integer("connectionsCount", 0);
    // A missing, zero or negative count all lead to the single default profile.
    if (count < 1) {
      o.databaseConnections = {defaultProfile()};
    } else {
      const databaseConnection_t pd;
      // The bound limits what a damaged count can cause: a stored 70 reads profiles 0 to 63.
      for (int i = 0; i < std::min(count, maxDatabaseConnections); ++i) {
        const std::string n = std::to_string(i);
        databaseConnection_t p;
        p.friendlyName = r.text("connectionFriendlyName" + n, pd.friendlyName);
        p.serverName = r.text("connectionServerName" + n, pd.serverName);
        p.serverPort = r.integer("connectionServerPort" + n, pd.serverPort);
        p.locationId = r.integer("connectionLocationId" + n, pd.locationId);
        p.cachedLocationName = r.text("connectionCachedLocationName" + n, "");
        p.itemLabelTemplateId = r.integer("connectionItemLabelTemplateId" + n, -1);
        p.cachedItemLabelTemplateName = r.text("connectionCachedItemLabelTemplateName" + n, "");
        p.soldLabelTemplateId = r.integer("connectionSoldLabelTemplateId" + n, -1);
        p.cachedSoldLabelTemplateName = r.text("connectionCachedSoldLabelTemplateName" + n, "");
        p.defaultCollectionVanId = r.integer("connectionDefaultCollectionVanId" + n, -1);
        p.defaultDeliveryVanId = r.integer("connectionDefaultDeliveryVanId" + n, -1);
        p.backColour = r.colour("connectionBackColour" + n, pd.backColour);
        p.textColour = r.colour("connectionTextColour" + n, pd.textColour);
        o.databaseConnections.push_back(p);
      }
    }
    // Checked after the profiles are read, since the valid range depends on how many there are.
    // With three profiles a stored index of 5 becomes 0, which exists because the list is not
    // empty here.
    if (o.currentConnectionIndex < 0 ||
        o.currentConnectionIndex >= static_cast<int>(o.databaseConnections.size()))
      o.currentConnectionIndex = 0;

    readBarcodePrinters(r);
    for (const LocalOptionSetting& setting : localOptionSettings()) readSetting(r, setting, o, d);
    // Runs before localOptions is replaced, so the receiver has to use the number it is given and
    // not localOptions.listPadding. The test allows for no receiver being set.
    if (listPaddingReceiver()) listPaddingReceiver()(o.listPadding);
  }
  // The same RegistryKey object is used again for the template subkeys, so it is closed before
  // each new path.
  key.closeKey();

  // The template lists always live under the newer key.
  key.openKey(std::string(localOptionsKeyPath) + kDropSheetTemplatesSubkey, false);
  o.dropSheetAttachmentDocumentTemplates = OptionReader(key).list(
      "dropSheetAttachmentDocumentTemplatesCount", "dropSheetAttachmentDocumentTemplate", "Document");
  key.closeKey();
  key.openKey(std::string(localOptionsKeyPath) + kContactTemplatesSubkey, false);
  o.contactAttachmentDocumentTemplates = OptionReader(key).list(
      "contactAttachmentDocumentTemplatesCount", "contactAttachmentDocumentTemplate", "Document");
  key.closeKey();

  // Reached only when nothing above threw; until then localOptions keeps its former content.
  localOptions = std::move(o);
}

// Writes the full set, not just what changed. Once this key exists, loading no longer turns to the
// older one, so a value left out here would read as its default even if the older key still held
// it.
void saveLocalOptions() {
  localOptions_t& o = localOptions;
  RegistryKey key;
  key.openKey(localOptionsKeyPath, true);
  key.writeInteger("currentConnectionIndex", o.currentConnectionIndex);
  // Values of profiles removed since the last save stay in the key under their old numbers, but
  // lie beyond this count and are not read.
  key.writeInteger("connectionsCount", static_cast<int>(o.databaseConnections.size()));
  for (std::size_t i = 0; i < o.databaseConnections.size(); ++i) {
    const databaseConnection_t& p = o.databaseConnections[i];
    const std::string n = std::to_string(i);
    key.writeString("connectionFriendlyName" + n, p.friendlyName);
    key.writeString("connectionServerName" + n, p.serverName);
    key.writeInteger("connectionServerPort" + n, p.serverPort);
    key.writeInteger("connectionLocationId" + n, p.locationId);
    key.writeString("connectionCachedLocationName" + n, p.cachedLocationName);
    key.writeInteger("connectionItemLabelTemplateId" + n, p.itemLabelTemplateId);
    key.writeString("connectionCachedItemLabelTemplateName" + n, p.cachedItemLabelTemplateName);
    key.writeInteger("connectionSoldLabelTemplateId" + n, p.soldLabelTemplateId);
    key.writeString("connectionCachedSoldLabelTemplateName" + n, p.cachedSoldLabelTemplateName);
    key.writeInteger("connectionDefaultCollectionVanId" + n, p.defaultCollectionVanId);
    key.writeInteger("connectionDefaultDeliveryVanId" + n, p.defaultDeliveryVanId);
    // Stored through a signed integer, the reverse of OptionReader::colour().
    key.writeInteger("connectionBackColour" + n, static_cast<int>(p.backColour));
    key.writeInteger("connectionTextColour" + n, static_cast<int>(p.textColour));
  }
  writeBarcodePrinters(key);
  for (const LocalOptionSetting& setting : localOptionSettings()) writeSetting(key, setting, o);
  key.flush();
  key.closeKey();

  // The subkeys are written after the main key has been flushed and closed, so an error here
  // leaves the main values already handed over.
  key.openKey(std::string(localOptionsKeyPath) + kDropSheetTemplatesSubkey, true);
  writeList(key, "dropSheetAttachmentDocumentTemplatesCount", "dropSheetAttachmentDocumentTemplate",
            o.dropSheetAttachmentDocumentTemplates);
  key.flush();
  key.closeKey();
  key.openKey(std::string(localOptionsKeyPath) + kContactTemplatesSubkey, true);
  writeList(key, "contactAttachmentDocumentTemplatesCount", "contactAttachmentDocumentTemplate",
            o.contactAttachmentDocumentTemplates);
  key.flush();
  key.closeKey();
}

// The same host and port also stand as initialisers in databaseConnection_t. defaultProfile() uses
// these functions, currentOrDefault() the initialisers, so both places have to change together.
std::string getDefaultServerName() { return "localhost"; }
int getDefaultServerPort() { return 214; }

std::string getCurrentServerName() { return currentOrDefault().serverName; }
int getCurrentServerPort() { return currentOrDefault().serverPort; }
int getCurrentLocationId() { return currentOrDefault().locationId; }

// Here the organisation's setting wins and the profile is the fallback, the opposite of the
// template and van accessors below. Only -1 falls back, and the result is still -1 when the
// profile has no location either.
int getCollectedItemsLocationId() {
  const int id = remoteOptions.DefaultItemLocation_Collected;
  return id == -1 ? getCurrentLocationId() : id;
}

int getOtherItemsLocationId() {
  const int id = remoteOptions.DefaultItemLocation_Other;
  return id == -1 ? getCurrentLocationId() : id;
}

// The profile wins here: a template id of 7 is returned as it is, while -1 with an organisation
// default of 3 gives 3.
int getCurrentItemLabelTemplateId() {
  const int id = currentOrDefault().itemLabelTemplateId;
  return id == -1 ? remoteOptions.DefaultItemLabelTemplateId : id;
}

int getCurrentSoldLabelTemplateId() {
  const int id = currentOrDefault().soldLabelTemplateId;
  return id == -1 ? remoteOptions.DefaultSoldLabelTemplateId : id;
}

int getDefaultCollectionVanId() {
  const int id = currentOrDefault().defaultCollectionVanId;
  return id == -1 ? remoteOptions.DefaultCollectionVanId : id;
}

// Changes the profile in memory only, until saveLocalOptions() runs. Without a current profile
// nothing happens.
void setCurrentLocationName(const std::string& name) {
  if (auto* p = currentProfileForEdit()) p->cachedLocationName = name;
}

void setCurrentItemLabelTemplateName(const std::string& name) {
  if (auto* p = currentProfileForEdit()) p->cachedItemLabelTemplateName = name;
}

// False covers a closed database, a failed query and no enabled location with this id; a message
// box is shown here only for the first. Success also refreshes the cached location name, while
// failure leaves it as it was.
bool ValidateCurrentLocationId() {
  if (!mainDatabaseIsOpen()) {
    showMessageBox("",
                   "ValidateCurrentLocationId: Cannot validate site location because no database "
                   "connection is open.",
                   MsgIcon::Error);
    return false;
  }
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select LocationId, LocationName from ItemLocations where LocationId=" +
                  std::to_string(getCurrentLocationId()) + " and disabled=0"))
    return false;
  if (ds.eof()) return false;
  setCurrentLocationName(ds.fieldByName("LocationName").asString());
  return true;
}

bool ValidateCurrentItemLabelTemplateId() {
  // Read from the profile directly, because getCurrentItemLabelTemplateId() would replace -1 with
  // the organisation's id and hide that the profile follows the default.
  const int id = currentOrDefault().itemLabelTemplateId;
  // Handled before the database test, so following the default validates even without a
  // connection.
  if (id == -1) {
    setCurrentItemLabelTemplateName("Follow server default");
    return true;
  }
  if (!mainDatabaseIsOpen()) {
    showMessageBox("",
                   "ValidateCurrentItemLabelTemplateId: Cannot validate item label template because "
                   "no database connection is open.",
                   MsgIcon::Error);
    return false;
  }
  DataSet ds;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "select * from ItemLabelTemplates where ItemLabelTemplateId=" + std::to_string(id)))
    return false;
  if (ds.eof()) return false;
  setCurrentItemLabelTemplateName(ds.fieldByName("ItemLabelTemplateName").asString());
  return true;
}

void SetLocationId(int locationId) {
  // Stored before the check because ValidateCurrentLocationId() takes the id from the current
  // profile, not from a parameter. With a closed database two boxes appear, the validator's own
  // and then the one below.
  if (auto* p = currentProfileForEdit()) p->locationId = locationId;
  if (!ValidateCurrentLocationId())
    showMessageBox("",
                   "SetLocationId: Unable to set new location ID " + std::to_string(locationId) +
                       ", the ID could not be validated by the database.",
                   MsgIcon::Error);
}
