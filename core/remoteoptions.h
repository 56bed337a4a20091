#pragma once
// The organisation options: the one row of table `options` shared by every computer on the
// main database, the ids of the database's placeholder rows, the payment methods and the post
// code of this computer's site. `loadServerOptions` reads all of it again from the database
// each time it is called; every other reader uses the values of the latest load.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A colour in the window toolkit's encoding: 0x00BBGGRR, or a system colour with top byte 0xFF.
using optionColour_t = std::uint32_t;

struct paymentMethod_t {
  int PaymentMethodId = 0;
  std::string PaymentMethodName;
  optionColour_t paymentMethodBackColour = 0;
  optionColour_t paymentMethodTextColour = 0;
  bool OpenCashDrawer = false;  // payments by this method call for the cash drawer
};

// One field per column of the options row, named as the column; before the first load every
// field is zero, false or empty.
struct remoteOptions_t {
  int DefaultItemTypeId = 0;
  int DefaultItemStatusId = 0;
  int DefaultSoldItemStatusId = 0;
  int DefaultContactTypeId = 0;
  int DefaultContactStatusId = 0;
  int LowestItemNumber = 0;
  int LowestInvoiceNumber = 0;
  int DefaultInvoiceStatusId = 0;
  std::string InvoiceDeptName;
  std::string InvoiceCompanyName;
  std::string InvoiceAddress;
  std::string InvoicePostCode;
  std::string InvoicePhone;
  std::string InvoiceFax;
  std::string InvoiceEmail;
  std::string InvoiceWeb;
  std::string InvoiceFooter;
  std::string MapURL;
  bool ShowPATNumberOnInvoices = false;
  bool showInvoiceSupportedField = false;
  bool invoicesListUnusedPaymentMethods = false;
  bool LogActivity = false;
  std::string GiftAidLetterText;
  int NoItemId = 0;
  int NoBatchId = 0;
  int NoContactId = 0;
  int NoAddressId = 0;
  int NoInvoiceId = 0;
  int NoDiscountReasonId = 0;  // always 1 once reset; never read from the database
  int DefaultDeliveryGap = 0;
  bool PrintItemWeightsOnDropSheets = false;
  bool PrintInvoiceNotesOnDropSheets = false;
  bool PrintInvoiceNumbersOnDropSheets = false;
  bool PrintModelSerialNumbersOnDropSheets = false;
  bool EnforceStatusSequencing = false;
  int DefaultItemLocation_Collected = 0;  // -1: this computer's location
  int DefaultItemLocation_Other = 0;      // -1: this computer's location
  int DefaultItemLabelTemplateId = 0;
  int DefaultSoldLabelTemplateId = 0;
  bool UseDualPricing = false;
  int LowestBatchNumber = 0;
  bool DropSheetGiftAidDeclarationReminders = false;
  std::string MapDirectionsURL;
  int MembersMonths = 0;
  int MaxItemNameLength = 0;  // 0: no limit
  bool UseCustomDropColours = false;
  bool PrintCustomDropColours = false;
  optionColour_t DropCollectionBackColour = 0;
  optionColour_t DropCollectionTextColour = 0;
  optionColour_t DropDeliveryBackColour = 0;
  optionColour_t DropDeliveryTextColour = 0;
  optionColour_t DropMixedBackColour = 0;
  optionColour_t DropMixedTextColour = 0;
  std::string DropSheetFooter;
  bool ShowDropRevenue = false;
  bool showDiscountOnInvoices = false;
  bool ShowDualPriceDiscountButtons = false;
  bool RequireReasonForDiscounts = false;
  bool InvertNegativeInvoiceLineDiscounts = false;
  int DefaultPaymentMethodId = 0;
  bool ShowPaymentsOnInvoices = false;
  bool AutomaticPaymentMethod = false;
  bool AllowTransactionOverPayments = false;
  bool AllowTransactionUnderPayments = false;
  bool AllowTransactionOverRefunding = false;
  bool AllowTransactionUnderRefunding = false;
  bool RequirePaymentForInvoicedTransactionsWithNoAddress = false;
  bool RequireDescriptionForTransactionsWithNoInvoices = false;
  bool DailySummaryShowPaymentMethods = false;
  bool DailySummaryShowUnusedPaymentMethods = false;
  bool DailySummaryShowInvoicesBreakdown = false;
  bool RefundButtonsEnabled = false;
  int RefundedItemStatusId = 0;
  std::string RefundedInvoiceLineText;
  std::string PATLabelTemplate;
  std::string ServiceLabelTemplate;
  std::string ContactLabelTemplate;
  std::string OperatorLabelTemplate;
  int DaysToElectricalRetest = 0;
  std::string PrintedDropSummaryText;
  bool CombinePrintedDropSummary = false;
  int ContactNamesCase = 0;  // 1 none, 2 capitalise each word, 3 upper case
  int AddressesCase = 0;
  int PostCodesCase = 0;
  int DefaultRegionId = 0;
  int YearEndDay = 0;
  int YearEndMonth = 0;
  bool ShowLogoutAfterSale = false;
  bool AutomaticLogoutAfterSale = false;
  bool SellSoldItems = false;
  bool DropSheetsPrintBarcodes = false;
  bool UsePostCodeMatching = false;
  bool InvoicesPrintBarcodes = false;
  bool ReceiptsPrintBarcodes = false;
  int DefaultCollectionVanId = 0;
  int DefaultCollectionDropSlotId = 0;
  int DefaultDeliveryVanId = 0;
  int DefaultDeliveryDropSlotId = 0;
  int DefaultCollectionGap = 0;
  int DefaultContactGDPRStatusId = 0;
  int DefaultHearSourceId = 0;
  std::vector<paymentMethod_t> paymentMethods;  // disabled ones included, in the query's order
  std::string ScrapText;
  std::string ViewText;
  bool ShowCustomerAddressInInvoicesList = false;
  bool PreferCustomerAddressForTransactions = false;
  bool useLegacyVATCalculation = false;
  int GiftAidItemsBeforeDeclarationDays = 0;
  bool GiftAidUseFirstInvoice = false;
  bool ShowFullPricesOnReceipts = false;
};

extern remoteOptions_t remoteOptions;
// The post code of the site this computer works at (the organisation's when the site has none).
extern std::string sitePostcode;

// Re-reads `remoteOptions` and `sitePostcode` from the main database (DataModule_SQLServer).
// Returns false when a query cannot run or the database has no options row; the reason is then
// in getServerOptionsError() and the fields read before the failure keep their new values.
// Never throws for a failed read.
bool loadServerOptions();
// A step that every load that succeeded runs at its end, after the payment methods (the program
// entry connects the reload of the VAT codes). Its outcome changes neither the load's result nor
// getServerOptionsError. An empty function runs nothing.
void setServerOptionsLoadedStep(std::function<void()> step);
const std::function<void()>& serverOptionsLoadedStep();
// Why the latest loadServerOptions returned false; empty after a successful load.
std::string getServerOptionsError();

// Refills remoteOptions.paymentMethods and makes DefaultPaymentMethodId name a loaded method
// when there is one. Called by loadServerOptions; false when the query cannot run.
bool loadPaymentMethods();
int getPaymentMethodCount();
// Index of the first loaded method with that id, -1 when none has it.
int findPaymentMethodIndex(int paymentMethodId);
// That method's name, empty when none has the id.
std::string getPaymentMethodName(int paymentMethodId);

// Sets NoItemId, NoBatchId, NoContactId, NoAddressId, NoInvoiceId and NoDiscountReasonId to 1.
void resetSystemPlaceholderIds();
