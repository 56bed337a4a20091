#pragma once
// The per-computer options: connection profiles, printers, scanner timing, till and receipt
// behaviour, remembered list and picker choices, document template lists and window places.
// They live in the current user's settings store under "\software\Ardmere IT\Quenlow 5"
// (the older "\software\Ardmere IT\Quenlow 4" is read when the newer key is missing).
// `loadLocalOptions` fills `localOptions` and `localBarcodePrinters` once, when the main window
// is first shown; `saveLocalOptions` writes both back. User-interface thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// One connection profile. A template or van id of -1 follows the organisation's default.
struct databaseConnection_t {
  std::string friendlyName = "(no name)";
  std::string serverName = "localhost";
  int serverPort = 214;
  int locationId = -1;  // this computer's site location (ItemLocations); -1 none
  std::string cachedLocationName;
  int itemLabelTemplateId = -1;
  std::string cachedItemLabelTemplateName;
  int soldLabelTemplateId = -1;
  std::string cachedSoldLabelTemplateName;
  int defaultCollectionVanId = -1;
  int defaultDeliveryVanId = -1;
  std::uint32_t backColour = 0xFF00000Fu;  // toolkit colour encoding; system button face
  std::uint32_t textColour = 0;            // black
};

// A window's stored place. windowState -1: nothing stored, the window keeps its designed place;
// otherwise 0 normal, 1 minimised, 2 maximised.
struct windowPosition_t {
  int top = -1;
  int left = -1;
  int width = -1;
  int height = -1;
  int windowState = -1;
  bool isStored() const { return windowState != -1; }
};

struct outputFormPosition_t : windowPosition_t {
  bool visible = false;  // shown again at start
};

struct logViewerFormPosition_t : windowPosition_t {
  bool visible = false;
  bool followTail = true;
  int autoRefreshTime = 0;
};

struct contactSearchOptions_t {
  bool searchAsYouType = false;
  int minTypedCharacters = 3;
};

struct addressOffsets_t {
  int x = 0;
  int y = 0;
};

struct eposOptions_t {
  std::string receiptPrinterName;  // empty: no receipt printer
  bool printInvoicesByDefault = false;
  bool printReceiptsByDefault = false;
  bool printSoldLabelsByDefault = false;
  int receiptWidth = 0;  // pixels; 0 detect
  bool cashDrawerConnected = false;
};

struct dropListOptions_t {
  bool numericDate = false;
};

struct invoiceListOptions_t {
  bool showPaymentsPie = true;
  bool sortPaymentsPieDesc = true;
  bool showPaymentsPieLegend = true;
  int paymentsPie3DPercentage = 50;
};

struct localOptions_t {
  bool openCSV = true;
  int listPadding = 10;
  int scanIntervalDelay = 300;
  std::string regularPrinterName;  // loaded as the current printer when none is stored
  bool regularPrinterAsk = false;
  bool regularPrinterLandscape = false;
  int jpegSaveQuality = 50;
  int jpegDecodeSize = 0;  // 0 automatic, 1 full, 2 half, 3 quarter, 4 eighth
  bool logLastQuery = false;
  std::string lastQueryLogFilename = "LastQuery.log";
  int itemTypePickerStatusId = -1;
  std::string itemTypePickerMode;
  int addressPickerSortField = 0;
  int contactsBasicSortField = 0;
  int contactsAdvancedSortField = 0;
  bool enableDevFeatures = false;
  double barcodeThinWidthMultiplier = 1.0;
  double barcodeThickWidthMultiplier = 1.0;
  bool fullyExpandDropDowns = true;
  bool confirmPrintingRemoteLabels = true;
  bool promptToPrintSoldLabelInDropEditor = true;
  bool showItemNamesDualPricingSuffix = true;
  std::vector<std::string> invoiceCopyNames{"Invoice"};
  std::vector<std::string> dropSheetAttachmentDocumentTemplates{"Document"};
  std::vector<std::string> contactAttachmentDocumentTemplates{"Document"};
  std::vector<databaseConnection_t> databaseConnections;  // at most 64 once loaded
  int currentConnectionIndex = 0;
  contactSearchOptions_t contactSearch;
  addressOffsets_t printedInvoiceAddressOffsets{10, 1};
  addressOffsets_t printedGiftAidLetterAddressOffsets{4, 1};
  bool giftAidLetterDisplayCharityAddress = true;
  eposOptions_t EPOS;
  windowPosition_t mainForm;
  windowPosition_t dropCreateForm;
  windowPosition_t dropEditorForm;
  windowPosition_t invoiceEditorForm;
  windowPosition_t attachmentsForm;
  windowPosition_t giftAidForm;
  windowPosition_t jobSelectForm;
  windowPosition_t labelTemplateEditForm;
  windowPosition_t stockLevelsForm;
  outputFormPosition_t outputForm;
  windowPosition_t scriptConsoleForm;
  logViewerFormPosition_t logViewerForm;
  dropListOptions_t dropListOptions;
  invoiceListOptions_t invoiceListOptions;
};

extern localOptions_t localOptions;

// One stored per-computer setting: its value name in the store and the field it fills. The
// table of them (in the order they are written) drives loading, saving and the defaults: a
// missing or unreadable value takes the field's value in a default-made localOptions_t.
template <typename T>
using LocalOptionField = T& (*)(localOptions_t&);
struct LocalOptionSetting {
  const char* name;  // a list: the name of its count value
  std::variant<LocalOptionField<int>, LocalOptionField<bool>, LocalOptionField<double>,
               LocalOptionField<std::string>, LocalOptionField<windowPosition_t>,
               LocalOptionField<std::vector<std::string>>>
      field;
  const char* listPrefix = nullptr;  // a list's entries: prefix0, prefix1, ...
};
// The settings of the main key, except the connection profiles and the barcode printers
// (numbered and conditional values), which are read and written beside them.
const std::vector<LocalOptionSetting>& localOptionSettings();

// The most connection profiles a store holds; more stored profiles are not read.
constexpr int maxDatabaseConnections = 64;
// The most entries read of each text list (invoice copy names, template lists).
constexpr int maxStoredListEntries = 129;

// Settings-store paths.
extern const char* const localOptionsKeyPath;        // "\software\Ardmere IT\Quenlow 5"
extern const char* const legacyLocalOptionsKeyPath;  // "\software\Ardmere IT\Quenlow 4"
// A setting of the installation kept beside the per-computer options (webSiteAddress,
// eplGuideAddress...): its text, empty when it is not there.
std::string readInstallationSetting(const std::string& name);

// Reads every option (defaults for whatever is missing or unreadable). Never fails on the
// store's content. Reading never creates a key: a store with only the older key keeps being
// read from it until the first save copies its values into the newer key.
void loadLocalOptions();
// Told the list padding each time the options are read (the list columns' sizing takes it);
// the program entry connects it at start.
void setListPaddingReceiver(std::function<void(int pixels)> receiver);
// Writes every option under the newer key; a refusal of the store throws RegistryError and the
// values after it are not written.
void saveLocalOptions();

std::string getDefaultServerName();  // "localhost"
int getDefaultServerPort();          // 214

// Accessors of the current profile (databaseConnections[currentConnectionIndex]). With no
// profile loaded they return the defaults of databaseConnection_t.
std::string getCurrentServerName();
int getCurrentServerPort();
int getCurrentLocationId();
// The organisation's default item locations, or this computer's location when that is -1.
int getCollectedItemsLocationId();
int getOtherItemsLocationId();
// The profile's templates and collection van, or the organisation's default when -1.
int getCurrentItemLabelTemplateId();
int getCurrentSoldLabelTemplateId();
int getDefaultCollectionVanId();
void setCurrentLocationName(const std::string& name);
void setCurrentItemLabelTemplateName(const std::string& name);

// Checks against the main database; a closed database is reported in an error box.
bool ValidateCurrentLocationId();
bool ValidateCurrentItemLabelTemplateId();
// Stores the id in the current profile and validates it, reporting a failure in an error box.
void SetLocationId(int locationId);
