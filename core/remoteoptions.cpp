/*
 * Fills the globals remoteOptions and sitePostcode from the database and offers lookups in the
 * loaded payment methods. loadServerOptions() runs four queries in a fixed order, stopping at the
 * first failure, and then calls the registered step if everything succeeded. Tables of column
 * names and member pointers drive the copying of the single-row results. Failures are reported as
 * a false result, with the text kept in lastLoadError for getServerOptionsError(). The local
 * options must be loaded first, because the postcode query uses this computer's location id.
 */
#include "core/remoteoptions.h"

#include <string_view>

#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/dataset.h"
#include "core/localoptions.h"

remoteOptions_t remoteOptions;
std::string sitePostcode;

namespace {

std::string lastLoadError;
// Called by loadServerOptions() after a complete load; empty means there is nothing to call.
std::function<void()> loadedStep;

// The columns of the options row, by kind; each is copied into the field of the same name.
struct IntColumn {
  const char* name;
  // A pointer to member, not to a particular object: the load loops apply it to remoteOptions with
  // .*, so the tables can be constant.
  int remoteOptions_t::*field;
};
struct BoolColumn {
  const char* name;
  bool remoteOptions_t::*field;
};
struct TextColumn {
  const char* name;
  std::string remoteOptions_t::*field;
};
struct ColourColumn {
  const char* name;
  optionColour_t remoteOptions_t::*field;
};

// One spelling supplies both the column name and the member, so the two cannot drift apart. A
// field can be listed only under exactly the name its column has.
#define QL_COLUMN(name) {#name, &remoteOptions_t::name}

// A new option needs a field and a row in the table of its type, and the query must return that
// column: a listed name missing from the result makes the whole load fail.
const IntColumn intColumns[] = {
    QL_COLUMN(DefaultItemTypeId),
    QL_COLUMN(DefaultItemStatusId),
    QL_COLUMN(DefaultSoldItemStatusId),
    QL_COLUMN(DefaultContactTypeId),
    QL_COLUMN(DefaultContactStatusId),
    QL_COLUMN(LowestItemNumber),
    QL_COLUMN(LowestInvoiceNumber),
    QL_COLUMN(DefaultInvoiceStatusId),
    QL_COLUMN(DefaultDeliveryGap),
    QL_COLUMN(DefaultItemLocation_Collected),
    QL_COLUMN(DefaultItemLocation_Other),
    QL_COLUMN(DefaultItemLabelTemplateId),
    QL_COLUMN(DefaultSoldLabelTemplateId),
    QL_COLUMN(LowestBatchNumber),
    QL_COLUMN(MembersMonths),
    QL_COLUMN(MaxItemNameLength),
    QL_COLUMN(DefaultPaymentMethodId),
    QL_COLUMN(RefundedItemStatusId),
    QL_COLUMN(DaysToElectricalRetest),
    QL_COLUMN(ContactNamesCase),
    QL_COLUMN(AddressesCase),
    QL_COLUMN(PostCodesCase),
    QL_COLUMN(DefaultRegionId),
    QL_COLUMN(YearEndDay),
    QL_COLUMN(YearEndMonth),
    QL_COLUMN(DefaultCollectionVanId),
    QL_COLUMN(DefaultCollectionDropSlotId),
    QL_COLUMN(DefaultDeliveryVanId),
    QL_COLUMN(DefaultDeliveryDropSlotId),
    QL_COLUMN(DefaultCollectionGap),
    QL_COLUMN(DefaultContactGDPRStatusId),
    QL_COLUMN(DefaultHearSourceId),
    QL_COLUMN(GiftAidItemsBeforeDeclarationDays),
};

const BoolColumn boolColumns[] = {
    QL_COLUMN(ShowPATNumberOnInvoices),
    QL_COLUMN(showInvoiceSupportedField),
    QL_COLUMN(invoicesListUnusedPaymentMethods),
    QL_COLUMN(LogActivity),
    QL_COLUMN(PrintItemWeightsOnDropSheets),
    QL_COLUMN(PrintInvoiceNotesOnDropSheets),
    QL_COLUMN(PrintInvoiceNumbersOnDropSheets),
    QL_COLUMN(PrintModelSerialNumbersOnDropSheets),
    QL_COLUMN(EnforceStatusSequencing),
    QL_COLUMN(UseDualPricing),
    QL_COLUMN(DropSheetGiftAidDeclarationReminders),
    QL_COLUMN(UseCustomDropColours),
    QL_COLUMN(PrintCustomDropColours),
    QL_COLUMN(ShowDropRevenue),
    QL_COLUMN(showDiscountOnInvoices),
    QL_COLUMN(ShowDualPriceDiscountButtons),
    QL_COLUMN(RequireReasonForDiscounts),
    QL_COLUMN(InvertNegativeInvoiceLineDiscounts),
    QL_COLUMN(ShowPaymentsOnInvoices),
    QL_COLUMN(AutomaticPaymentMethod),
    QL_COLUMN(AllowTransactionOverPayments),
    QL_COLUMN(AllowTransactionUnderPayments),
    QL_COLUMN(AllowTransactionOverRefunding),
    QL_COLUMN(AllowTransactionUnderRefunding),
    QL_COLUMN(RequirePaymentForInvoicedTransactionsWithNoAddress),
    QL_COLUMN(RequireDescriptionForTransactionsWithNoInvoices),
    QL_COLUMN(DailySummaryShowPaymentMethods),
    QL_COLUMN(DailySummaryShowUnusedPaymentMethods),
    QL_COLUMN(DailySummaryShowInvoicesBreakdown),
    QL_COLUMN(RefundButtonsEnabled),
    QL_COLUMN(CombinePrintedDropSummary),
    QL_COLUMN(ShowLogoutAfterSale),
    QL_COLUMN(AutomaticLogoutAfterSale),
    QL_COLUMN(SellSoldItems),
    QL_COLUMN(DropSheetsPrintBarcodes),
    QL_COLUMN(UsePostCodeMatching),
    QL_COLUMN(InvoicesPrintBarcodes),
    QL_COLUMN(ReceiptsPrintBarcodes),
    QL_COLUMN(ShowCustomerAddressInInvoicesList),
    QL_COLUMN(PreferCustomerAddressForTransactions),
    QL_COLUMN(useLegacyVATCalculation),
    QL_COLUMN(GiftAidUseFirstInvoice),
    QL_COLUMN(ShowFullPricesOnReceipts),
};

const TextColumn textColumns[] = {
    QL_COLUMN(InvoiceDeptName),
    QL_COLUMN(InvoiceCompanyName),
    QL_COLUMN(InvoiceAddress),
    QL_COLUMN(InvoicePostCode),
    QL_COLUMN(InvoicePhone),
    QL_COLUMN(InvoiceFax),
    QL_COLUMN(InvoiceEmail),
    QL_COLUMN(InvoiceWeb),
    QL_COLUMN(InvoiceFooter),
    QL_COLUMN(MapURL),
    QL_COLUMN(GiftAidLetterText),
    QL_COLUMN(MapDirectionsURL),
    QL_COLUMN(DropSheetFooter),
    QL_COLUMN(RefundedInvoiceLineText),
    QL_COLUMN(PATLabelTemplate),
    QL_COLUMN(ServiceLabelTemplate),
    QL_COLUMN(ContactLabelTemplate),
    QL_COLUMN(OperatorLabelTemplate),
    QL_COLUMN(PrintedDropSummaryText),
    QL_COLUMN(ScrapText),
    QL_COLUMN(ViewText),
};

// Kept apart from the int columns because colours are read through a wider integer in
// readColour().
const ColourColumn colourColumns[] = {
    QL_COLUMN(DropCollectionBackColour),
    QL_COLUMN(DropCollectionTextColour),
    QL_COLUMN(DropDeliveryBackColour),
    QL_COLUMN(DropDeliveryTextColour),
    QL_COLUMN(DropMixedBackColour),
    QL_COLUMN(DropMixedTextColour),
};

// The five placeholder ids of the system options; a NULL names the placeholder row 1.
const IntColumn placeholderColumns[] = {
    QL_COLUMN(NoItemId), QL_COLUMN(NoBatchId), QL_COLUMN(NoContactId),
    QL_COLUMN(NoAddressId), QL_COLUMN(NoInvoiceId),
};

#undef QL_COLUMN

// NULL columns read as 0, false or empty text (fieldByName throws for a missing column).
int readInt(const DataSet& ds, std::string_view name, int whenNull = 0) {
  // Looked up once and kept, so that the NULL test and the conversion work on the same field. Only
  // the placeholder ids pass a whenNull other than 0.
  const Field f = ds.fieldByName(name);
  return f.isNull() ? whenNull : f.asInteger();
}
bool readBool(const DataSet& ds, std::string_view name) {
  const Field f = ds.fieldByName(name);
  return f.isNull() ? false : f.asBoolean();
}
std::string readText(const DataSet& ds, std::string_view name) {
  const Field f = ds.fieldByName(name);
  return f.isNull() ? std::string() : f.asString();
}
optionColour_t readColour(const DataSet& ds, std::string_view name) {
  // Stored as a signed or unsigned 32-bit value; both give the same bits.
  const Field f = ds.fieldByName(name);
  // Read as a large integer because an unsigned colour may exceed the signed 32-bit range: -1 and
  // 4294967295 both end up as FFFFFFFF.
  return f.isNull() ? 0 : static_cast<optionColour_t>(f.asLargeInt());
}

// Runs one select of the load; false with lastLoadError set when it cannot run.
bool runLoadQuery(DataSet& ds, const std::string& sql) {
  // Tested before use so that a load without a data module ends in an error text and not in a null
  // dereference.
  if (DataModule_SQLServer == nullptr) {
    lastLoadError = "The organisation options could not be read: no database connection.";
    return false;
  }
  if (!DataModule_SQLServer->RunSelectQuery(ds, sql)) {
    lastLoadError = "The organisation options could not be read: " + DataModule_SQLServer->getLastError();
    return false;
  }
  return true;
}

// Uses only the first row of the result. The fields are assigned in remoteOptions one by one, so
// the new values take effect as the loops advance and not all at once at the end.
bool loadOptionsRow() {
  DataSet ds;
  if (!runLoadQuery(ds, "EXEC sp_options_selectOptions")) return false;
  // Tested before any field is touched, so an empty result leaves the earlier options in place.
  if (ds.eof()) {
    lastLoadError = "The specified database has no organisation options row.";
    return false;
  }
  for (const auto& c : intColumns) remoteOptions.*c.field = readInt(ds, c.name);
  for (const auto& c : boolColumns) remoteOptions.*c.field = readBool(ds, c.name);
  for (const auto& c : textColumns) remoteOptions.*c.field = readText(ds, c.name);
  for (const auto& c : colourColumns) remoteOptions.*c.field = readColour(ds, c.name);
  ds.close();
  return true;
}

bool loadSystemOptions() {
  DataSet ds;
  if (!runLoadQuery(ds, "EXEC sp_options_selectSystemOptions")) return false;
  if (ds.eof()) {
    lastLoadError = "The specified database has no organisation options row.";
    return false;
  }
  // NULL becomes 1 here, the same id that resetSystemPlaceholderIds() sets. NoDiscountReasonId is
  // not among these columns and is left unchanged by the load.
  for (const auto& c : placeholderColumns) remoteOptions.*c.field = readInt(ds, c.name, 1);
  ds.close();
  return true;
}

bool loadSitePostcode() {
  // Starts from the organisation's postcode, so loadOptionsRow() must have run before. The
  // location's own postcode replaces it only when it is not empty; no row, NULL and empty text
  // keep the organisation's and still count as success.
  sitePostcode = remoteOptions.InvoicePostCode;
  DataSet ds;
  if (!runLoadQuery(ds, "EXEC sp_options_selectLocationPostcode @locationId=" +
                            std::to_string(getCurrentLocationId())))
    return false;
  if (!ds.eof()) {
    std::string postcode = readText(ds, "LocationPostCode");
    if (!postcode.empty()) sitePostcode = std::move(postcode);
  }
  ds.close();
  return true;
}

}  // namespace

bool loadServerOptions() {
  // Cleared first, so an error from an earlier attempt does not outlive a load that succeeds.
  lastLoadError.clear();
  bool loaded = false;
  try {
    // The order matters: the site postcode needs InvoicePostCode and the payment methods need
    // DefaultPaymentMethodId, both from the options row. && skips the remaining queries after a
    // failure, and an exception leaves loaded at false.
    loaded = loadOptionsRow() && loadSystemOptions() && loadSitePostcode() && loadPaymentMethods();
  } catch (const DatabaseError& e) {
    // A column the client needs is missing from a result.
    lastLoadError = std::string("The organisation options could not be read: ") + e.what();
  }
  // Placed after the try block, so a DatabaseError thrown by the step reaches the caller and is
  // not reported as a failed read.
  if (loaded && loadedStep) loadedStep();
  return loaded;
}

void setServerOptionsLoadedStep(std::function<void()> step) { loadedStep = std::move(step); }

// Returns a reference to the stored function, so a reference kept by the caller shows a step set
// later.
const std::function<void()>& serverOptionsLoadedStep() { return loadedStep; }

std::string getServerOptionsError() { return lastLoadError; }

// Reloads only the payment methods. When called by itself it neither clears lastLoadError on
// success nor catches a DatabaseError, so go by the returned value and not by the error text.
bool loadPaymentMethods() {
  // Emptied before the query, so a failed reload leaves no methods rather than outdated ones.
  remoteOptions.paymentMethods.clear();
  DataSet ds;
  if (!runLoadQuery(ds, "EXEC sp_paymentMehods_selectPaymentMethods @includeDisabled=1")) return false;
  for (; !ds.eof(); ds.next()) {
    paymentMethod_t method;
    method.PaymentMethodId = readInt(ds, "PaymentMethodId");
    method.PaymentMethodName = readText(ds, "PaymentMethodName");
    method.paymentMethodBackColour = readColour(ds, "paymentMethodBackColour");
    method.paymentMethodTextColour = readColour(ds, "paymentMethodTextColour");
    method.OpenCashDrawer = readBool(ds, "OpenCashDrawer");
    remoteOptions.paymentMethods.push_back(std::move(method));
  }
  ds.close();
  // Makes the default id point at a method in the list: with a default of 9 and methods 3 and 5 it
  // becomes 3. An empty list leaves the id alone. The change is in memory only.
  if (findPaymentMethodIndex(remoteOptions.DefaultPaymentMethodId) == -1 &&
      !remoteOptions.paymentMethods.empty())
    remoteOptions.DefaultPaymentMethodId = remoteOptions.paymentMethods.front().PaymentMethodId;
  return true;
}

int getPaymentMethodCount() { return static_cast<int>(remoteOptions.paymentMethods.size()); }

// A linear search in the order the rows arrived; if an id occurred twice, the first would win.
// Returns -1 when there is no match, which callers must test before indexing.
int findPaymentMethodIndex(int paymentMethodId) {
  const auto& methods = remoteOptions.paymentMethods;
  for (std::size_t i = 0; i < methods.size(); ++i)
    if (methods[i].PaymentMethodId == paymentMethodId) return static_cast<int>(i);
  return -1;
}

// An unknown id gives empty text, the same as a method whose name is NULL in the database.
std::string getPaymentMethodName(int paymentMethodId) {
  const int index = findPaymentMethodIndex(paymentMethodId);
  return index < 0 ? std::string() : remoteOptions.paymentMethods[static_cast<std::size_t>(index)].PaymentMethodName;
}

// Sets the ids without the database, including NoDiscountReasonId, which loadSystemOptions() does
// not read.
void resetSystemPlaceholderIds() {
  remoteOptions.NoItemId = 1;
  remoteOptions.NoBatchId = 1;
  remoteOptions.NoContactId = 1;
  remoteOptions.NoAddressId = 1;
  remoteOptions.NoInvoiceId = 1;
  remoteOptions.NoDiscountReasonId = 1;
}
