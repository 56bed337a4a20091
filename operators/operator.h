#pragma once
// The operator logged in at this workstation: who it is, its user level, its rights and its
// invoice-editing level; the log-in by number, the card look-up, the rights checks with their
// one-action override, and the activity log line every subsystem writes.
#include <array>
#include <functional>
#include <optional>
#include <string>

// The 36 rights, in the order the operators table is read: 1 to 22, then the invoice-editing
// level, then 23 to 36. X(column, check caption).
#define QUENLOW_OPERATOR_RIGHTS_1_22(X)                                                        \
  X(AllowInvoices, "Allow Invoices")                                                           \
  X(AllowReports, "Allow Reports")                                                             \
  X(AllowGiftAid, "Allow Gift Aid")                                                            \
  X(AllowFileAttachments, "Allow File Attachments")                                            \
  X(AllowMoveUpStatusSequence, "Allow Move Up Status Sequence")                                \
  X(AllowDiscardItems, "Allow Discard Items")                                                  \
  X(AllowSellItems, "Allow Sell Items")                                                        \
  X(AllowChangeItemsGiftAidStatus, "Allow Change Item's Gift Aid Status")                      \
  X(AllowDeleteItems, "Allow Delete Items")                                                    \
  X(AllowEditAddresses, "Allow Edit Addresses")                                                \
  X(AllowDeleteAddresses, "Allow Delete Addresses")                                            \
  X(AllowEditContactCredit, "Allow Edit Contact Credit")                                       \
  X(AllowDeleteContacts, "Allow Delete Contacts")                                              \
  X(AllowAnonymiseContacts, "Allow Anonymise Contacts")                                        \
  X(AllowAccessRestrictedContactData, "Allow Access Restricted Contact Data")                  \
  X(AllowAccessRestrictedContactNotes, "Allow Access Restricted Contact Notes")                \
  X(AllowEditItemHistory, "Allow Edit Item History")                                           \
  X(AllowAddEditDayNotes, "Allow Adding, Editing and Deletion of Day Notes")                   \
  X(AllowSetDayOptions, "Allow Set Day Options")                                               \
  X(AllowEditAvailableVans, "Allow Edit Available Vans")                                       \
  X(AllowUseUnavailableVans, "Allow Use Unavailable Vans")                                     \
  X(AllowMassDeleteDropSheets, "Allow Mass Delete Drop Sheets")

#define QUENLOW_OPERATOR_RIGHTS_23_36(X)                                                       \
  X(AllowDeleteInvoices, "Allow Delete Invoices and Transactions")                             \
  X(AllowOpenCashDrawerOnSale, "Allow Open Cash Drawer On Sale")                               \
  X(AllowOpenCashDrawerOnDemand, "Allow Open Cash Drawer On Demand")                           \
  X(AllowEditItemTypes, "Allow Edit Item Types")                                               \
  X(AllowEditItemStatuses, "Allow Edit Item Statuses")                                         \
  X(AllowViewOperatorLogs, "Allow View Operator Logs")                                         \
  X(AllowChangeInvoiceItemStatus, "Allow Change Invoice Item Status")                          \
  X(AllowChangeInvoiceVatCode, "Allow Change Invoice VAT Code")                                \
  X(AllowEditItemNames, "Allow Edit Item Names")                                               \
  X(AllowEditInvoiceLineDescriptions, "Allow Edit Invoice Line Descriptions")                  \
  X(AllowExportData, "Allow Export Data")                                                      \
  X(AllowAppendItemNames, "Append Item Names")                                                 \
  X(AllowBulkEditItemProperties, "Bulk Edit Item Properties and Edit Item Names")              \
  X(AllowScriptConsole, "Script Console Access")

#define QUENLOW_OPERATOR_RIGHTS(X) QUENLOW_OPERATOR_RIGHTS_1_22(X) QUENLOW_OPERATOR_RIGHTS_23_36(X)

enum class OperatorRight {
#define QUENLOW_RIGHT_ENUM(column, caption) column,
  QUENLOW_OPERATOR_RIGHTS(QUENLOW_RIGHT_ENUM)
#undef QUENLOW_RIGHT_ENUM
};
constexpr int kOperatorRightCount = 36;

struct OperatorRightInfo {
  const char* column;
  const char* caption;
};
// Column names and check captions, in table order.
const std::array<OperatorRightInfo, kOperatorRightCount>& operatorRights();

class Operator {
 public:
  Operator();

  void reset();
  bool login(const std::string& operatorNumber);
  void logout();
  bool findOperatorByBarcode(const std::string& code, int& operatorId, std::string& operatorNumber);
  static std::string makeLoginBarcode(int operatorId);
  void logActivity(const std::string& text);
  static std::string getComputerName();

  const std::string& getLastError() const { return lastError; }
  int getOperatorId() const { return OperatorId; }
  const std::string& getOperatorName() const { return OperatorName; }
  int getUserLevel() const { return UserLevel; }
  // The typed operator number; callers compare it and never show it.
  const std::string& getOperatorCode() const { return operatorCode; }
  int getEditExistingInvoices() const { return EditExistingInvoices; }

  bool hasRight(OperatorRight right) const { return rights[static_cast<int>(right)]; }
  void setRight(OperatorRight right, bool value) { rights[static_cast<int>(right)] = value; }

  bool checkUserLevel(int level, bool interactive);
  bool checkEditExistingInvoice(bool interactive, int recordId, bool isInvoice);

#define QUENLOW_RIGHT_CHECK(column, caption) \
  bool check##column(bool interactive) { return checkRight(OperatorRight::column, interactive); }
  QUENLOW_OPERATOR_RIGHTS_1_22(QUENLOW_RIGHT_CHECK)
  QUENLOW_OPERATOR_RIGHTS_23_36(QUENLOW_RIGHT_CHECK)
#undef QUENLOW_RIGHT_CHECK

  bool overrideOperatorLogin(const std::string& caption);
  static void showAccessDenied(const std::string& caption);

 private:
  // True when this operator holds the right (the bulk-edit right needs the item-names right too).
  bool holds(OperatorRight right) const;
  bool checkRight(OperatorRight right, bool interactive);
  bool editLevelAllows(int recordId, bool isInvoice) const;

  std::string lastError;
  int OperatorId = -1;
  std::string operatorCode;
  std::string OperatorName;
  int UserLevel = 1;
  std::array<bool, kOperatorRightCount> rights{};
  int EditExistingInvoices = 2;
};

extern Operator currentOperator;
extern Operator overrideOperator;

// The touch-screen dialogs the rights checks open. The shared controls supply them and the
// program entry connects them at start; without them an override is refused and the error
// text goes to the output window.
struct OperatorPrompts {
  // Asks for an operator's number (keypad or card) under the caption of the right: the number
  // entered and accepted, or nothing when cancelled.
  std::function<std::optional<std::string>(const std::string& caption)> askOverride;
  // The touch-screen error box.
  std::function<void(const std::string& text, const std::string& caption)> showError;
};
void setOperatorPrompts(OperatorPrompts prompts);
const OperatorPrompts& operatorPrompts();
