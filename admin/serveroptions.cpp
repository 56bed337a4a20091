/*
 * Builds a tabbed dialog that edits the single options row of the database. A table of bound
 * controls drives buildTabs, which makes each control, hands it to binder_ with its column, and
 * adds extra widgets after certain columns. The constructor makes the widgets but reads no data,
 * so loadOptions must run before the dialog is of use: it fills the lookup lists, opens record_
 * and attaches it to binder_. Location pickers, drop colours and text case choosers bypass the
 * binder and are copied by hand in loadOptions and Button_SaveClick. Closing the dialog by any
 * result releases the record.
 */
#include "admin/serveroptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <map>

#include "admin/vatcodes.h"
#include "attachments/localcache.h"
#include "core/datamodule_sqlserver.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "invoices/vathelpers.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/colourcombo.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/pickers.h"
#include "ui/windowplace.h"

// The tag in angle brackets is stored as it stands. The note under the Map URL edit tells users
// that it marks where the post code goes, so the two texts must keep the same spelling.
const char* const TForm_ServerOptions::defaultMapURL =
    "https://maps.google.com/maps?f=q&hl=en&geocode=&time=&date=&ttype=&q=<POST_CODE>&ie=UTF8&z=16&iwloc=addr&om=1";
// Takes two tags, one for the start and one for the destination, with the same spelling as in the
// note under its edit.
const char* const TForm_ServerOptions::defaultMapDirectionsURL =
    "https://maps.google.com/maps?f=d&source=s_d&saddr=<SOURCE_POST_CODE>&daddr=<DEST_POST_CODE>&hl=en";

namespace {

// Decides in buildTabs which widget is made and how it is bound. Text and Number both give a
// QLineEdit and differ only in the binder kind, so a Number is still held as typed text until it
// is checked on saving.
enum class Kind { Text, Number, Memo, Check, Lookup };

// One bound control: where it stands, its caption, name and column.
struct Bound {
  // Must match an entry of tabOrder letter for letter. buildTabs looks the page up with
  // operator[], which would give a null layout for an unknown tab.
  const char* tab;
  const char* group;  // "" for none
  const char* caption;
  // Becomes the object name of the widget. validate and the drop colour handler find controls by
  // it, and a Lookup entry is matched to its combo by it, so a rename has to be made in those
  // places too.
  const char* name;
  // Names the column of the options row, and also serves as the key by which buildTabs decides
  // where to add tooltips, default buttons and extra widgets.
  const char* column;
  Kind kind;
  const char* note = nullptr;  // a line under the control
};

// The order of rows is the order on screen: a group box is created when its first row is met, and
// rows are appended to it from then on. The list is built once, on the first call, and shared by
// later calls.
const std::vector<Bound>& boundControls() {
  static const std::vector<Bound> list = {
      // Organisation Information
      {"Organisation Information", "", "Company Name", "DBEdit_InvoiceCompanyName", "InvoiceCompanyName", Kind::Text},
      {"Organisation Information", "", "Address", "DBMemo_InvoiceCompanyAddress", "InvoiceAddress", Kind::Memo},
      {"Organisation Information", "", "Post Code", "DBEdit_InvoicePostCode", "InvoicePostCode", Kind::Text},
      {"Organisation Information", "", "Phone", "DBEdit_InvoicePhone", "InvoicePhone", Kind::Text},
      {"Organisation Information", "", "Fax", "DBEdit_InvoiceFax", "InvoiceFax", Kind::Text},
      {"Organisation Information", "", "Email", "DBEdit_InvoiceEmail", "InvoiceEmail", Kind::Text},
      {"Organisation Information", "", "Web", "DBEdit_InvoiceWeb", "InvoiceWeb", Kind::Text},
      // Defaults
      {"Defaults", "Items", "Default Item Type", "DBLookupComboBox_DefaultItemTypeId", "DefaultItemTypeId", Kind::Lookup},
      {"Defaults", "Items", "Default New Item Status", "DBLookupComboBox_DefaultItemStatusId", "DefaultItemStatusId",
       Kind::Lookup},
      {"Defaults", "Items", "Default Sold Item Status", "DBLookupComboBox_DefaultSoldItemStatusId",
       "DefaultSoldItemStatusId", Kind::Lookup},
      {"Defaults", "Contacts", "Default Contact Type", "DBLookupComboBox_DefaultContactTypeId", "DefaultContactTypeId",
       Kind::Lookup},
      {"Defaults", "Contacts", "Default Contact Status", "DBLookupComboBox_DefaultContactStatusId",
       "DefaultContactStatusId", Kind::Lookup},
      {"Defaults", "Contacts", "Default GDPR Status", "DBLookupComboBox_DefaultGDPRStatus", "DefaultContactGDPRStatusId",
       Kind::Lookup},
      {"Defaults", "Contacts", "Default Hear Source", "DBLookupComboBox_DefaultHearSource", "DefaultHearSourceId",
       Kind::Lookup},
      {"Defaults", "Invoices", "Default Invoice Status", "DBLookupComboBox_DefaultInvoiceStatus", "DefaultInvoiceStatusId",
       Kind::Lookup},
      // Items and Testing
      {"Items and Testing", "", "Use Dual Pricing (displays 2 price boxes in the item editor)", "DBCheckBox_UseDualPricing",
       "UseDualPricing", Kind::Check},
      {"Items and Testing", "", "Lowest Item Number", "DBEdit_LowestItemNumber", "LowestItemNumber", Kind::Number},
      {"Items and Testing", "", "Lowest Batch Number", "DBEdit_LowestBatchNumber", "LowestBatchNumber", Kind::Number},
      {"Items and Testing", "", "Max Item Name Length", "DBEdit_MaxItemNameLength", "MaxItemNameLength", Kind::Number,
       "(set to zero to not enforce a maximum item name length)"},
      {"Items and Testing", "", "Default Days To Electrical Retest", "DBEdit_ElectricalRetestDays",
       "DaysToElectricalRetest", Kind::Number,
       "(default number of days from electrical test date to \"do not use after\" date)"},
      // Sales and Payments
      {"Sales and Payments", "Transaction Payments", "Allow overpayment of positive invoiced transactions",
       "DBCheckBox_AllowTransactionOverPayments", "AllowTransactionOverPayments", Kind::Check},
      {"Sales and Payments", "Transaction Payments",
       "Allow underpayment of positive invoiced transactions (deferred payment)",
       "DBCheckBox_AllowTransactionUnderPayments", "AllowTransactionUnderPayments", Kind::Check},
      {"Sales and Payments", "Transaction Payments",
       "Allow over refunding of negative invoiced transactions (not recommended)",
       "DBCheckBox_AllowTransactionOverRefunding", "AllowTransactionOverRefunding", Kind::Check},
      {"Sales and Payments", "Transaction Payments",
       "Allow under refunding of negative invoiced transactions (retain remaining funds for future spending)",
       "DBCheckBox_AllowTransactionUnderRefunding", "AllowTransactionUnderRefunding", Kind::Check},
      {"Sales and Payments", "Transaction Payments", "Require payment for invoiced transactions with no address",
       "DBCheckBox_RequirePaymentForInvoicedTransactionsWithNoAddress",
       "RequirePaymentForInvoicedTransactionsWithNoAddress", Kind::Check},
      {"Sales and Payments", "Transaction Payments",
       "Require description for transactions containing non-invoiced payments",
       "DBCheckBox_RequireDescriptionForTransactionsWithNoInvoices", "RequireDescriptionForTransactionsWithNoInvoices",
       Kind::Check},
      {"Sales and Payments", "Invoiced Transactions Payment Allocation",
       "Automatically pay invoiced transactions using the default payment method by default",
       "DBCheckBox_AutomaticPaymentMethod", "AutomaticPaymentMethod", Kind::Check},
      {"Sales and Payments", "Invoiced Transactions Payment Allocation",
       "Prefer Invoice Customer Address For Transactions (fallback to Invoice Address is Customer address is empty)",
       "DBCheckBox12", "PreferCustomerAddressForTransactions", Kind::Check},
      {"Sales and Payments", "Printed Daily Summary", "Show Payment Methods Breakdown",
       "DBCheckBox_DailySummaryShowPaymentMethods", "DailySummaryShowPaymentMethods", Kind::Check},
      {"Sales and Payments", "Printed Daily Summary", "Show unused payment methods",
       "DBCheckBox_DailySummaryShowUnusedPaymentMethods", "DailySummaryShowUnusedPaymentMethods", Kind::Check},
      {"Sales and Payments", "Printed Daily Summary", "Show Invoices Breakdown",
       "DBCheckBox_DailySummaryShowInvoicesBreakdown", "DailySummaryShowInvoicesBreakdown", Kind::Check},
      {"Sales and Payments", "Other Options", "Show logout prompt after each sale", "DBCheckBox_ShowLogoutAfterSale",
       "ShowLogoutAfterSale", Kind::Check},
      {"Sales and Payments", "Other Options", "Automatically logout after each sale",
       "DBCheckBox_AutomaticLogoutAfterSale", "AutomaticLogoutAfterSale", Kind::Check},
      {"Sales and Payments", "Other Options", "Allow the sale of items which are already sold", "DBCheckBox_SellSoldItems",
       "SellSoldItems", Kind::Check},
      {"Sales and Payments", "Other Options", "Print barcodes on payment receipts", "DBCheckBox4", "ReceiptsPrintBarcodes",
       Kind::Check},
      {"Sales and Payments", "Other Options", "Show full prices on receipts", "DBCheckBox_ShowFullPricesOnReceipts",
       "ShowFullPricesOnReceipts", Kind::Check},
      // Invoices
      {"Invoices", "", "Lowest Invoice Number", "DBEdit_LowestInvoiceNumber", "LowestInvoiceNumber", Kind::Number},
      {"Invoices", "", "Department Name", "DBEdit_InvoiceDeptName", "InvoiceDeptName", Kind::Text,
       "Appears above company address (leave blank for none)"},
      {"Invoices", "", "Default Payment Method", "DBLookupComboBox_DefaultPaymentMethodId", "DefaultPaymentMethodId",
       Kind::Lookup},
      {"Invoices", "", "Set Refunded Items Status To", "DBLookupComboBox_RefundedItemStatusId", "RefundedItemStatusId",
       Kind::Lookup},
      {"Invoices", "", "Refunded Invoice Line Text", "DBEdit_RefundedInvoiceLineText", "RefundedInvoiceLineText",
       Kind::Text},
      {"Invoices", "", "Show Refund Buttons in Existing Invoices", "DBCheckBox_RefundButtonsEnabled",
       "RefundButtonsEnabled", Kind::Check},
      {"Invoices", "", "Show payments on invoices (invoice payment allocation breakdown)", "DBCheckBox6",
       "ShowPaymentsOnInvoices", Kind::Check},
      {"Invoices", "", "Show external PAT numbers on invoices", "DBCheckBox_ShowPATNumberOnInvoices",
       "ShowPATNumberOnInvoices", Kind::Check},
      {"Invoices", "", "Print barcodes on invoices", "DBCheckBox3", "InvoicesPrintBarcodes", Kind::Check},
      {"Invoices", "", "Show dual price discount buttons in invoice line editor", "DBCheckBox8",
       "ShowDualPriceDiscountButtons", Kind::Check},
      {"Invoices", "", "Show Customer Addresses (instead of invoice address) in Invoices List", "DBCheckBox11",
       "showCustomerAddressInInvoicesList", Kind::Check},
      {"Invoices", "", "Require reason for discounts", "DBCheckBox_RequireReasonForDiscounts", "RequireReasonForDiscounts",
       Kind::Check},
      {"Invoices", "", "Show discounts on invoices and receipts", "DBCheckBox_showDiscountOnInvoices",
       "showDiscountOnInvoices", Kind::Check},
      {"Invoices", "", "Show 'Supported' field in Invoice Editor", "DBCheckBox5", "showInvoiceSupportedField", Kind::Check},
      {"Invoices", "", "Include unused (non zero) payment methods above invoices list", "DBCheckBox7",
       "invoicesListUnusedPaymentMethods", Kind::Check},
      {"Invoices", "",
       "Invoice Footer (appears at the bottom of each invoice, should contain information such as VAT Number: GB "
       "XXXXXXX and registered address etc.",
       "DBMemo_InvoiceFooter", "InvoiceFooter", Kind::Memo},
      // VAT
      {"VAT", "", "Use Legacy VAT Calculation", "DBCheckBox_UseLegacyVATCalculation", "UseLegacyVATCalculation",
       Kind::Check},
      // Drops
      {"Drops", "General", "Default Collection Van", "DBLookupComboBox_DefaultCollectionVanId", "DefaultCollectionVanId",
       Kind::Lookup},
      {"Drops", "General", "Default Collection Slot", "DBLookupComboBox_DefaultCollectionDropSlotId",
       "DefaultCollectionDropSlotId", Kind::Lookup},
      {"Drops", "General", "Default Delivery Van", "DBLookupComboBox_DefaultDeliveryVanId", "DefaultDeliveryVanId",
       Kind::Lookup},
      {"Drops", "General", "Default Delivery Slot", "DBLookupComboBox_DefaultDeliveryDropSlotId",
       "DefaultDeliveryDropSlotId", Kind::Lookup},
      {"Drops", "General", "Default Delivery Gap", "DBEdit_DefaultDeliveryGap", "DefaultDeliveryGap", Kind::Number},
      {"Drops", "General", "Use post code matching when creating new drops", "DBCheckBox1", "UsePostCodeMatching",
       Kind::Check},
      {"Drops", "General", "Print barcodes on drop sheets", "DBCheckBox9", "DropSheetsPrintBarcodes", Kind::Check},
      {"Drops", "General", "Show Drop Revenue", "DBCheckBox_ShowDropRevenue", "ShowDropRevenue", Kind::Check},
      {"Drops", "General", "Print invoice numbers on drop sheets", "DBCheckBox_PrintInvoiceNumbersOnDropSheets",
       "PrintInvoiceNumbersOnDropSheets", Kind::Check},
      {"Drops", "General", "Print item weights on drop sheets", "DBCheckBox_PrintItemWeightsOnDropSheets",
       "PrintItemWeightsOnDropSheets", Kind::Check},
      {"Drops", "General", "Print model and serial numbers on drop sheets", "DBCheckBox10",
       "PrintModelSerialNumbersOnDropSheets", Kind::Check},
      {"Drops", "General", "Scrap Action Text", "DBEdit_ScrapText", "ScrapText", Kind::Text},
      {"Drops", "General", "View Action Text", "DBEdit_ViewText", "ViewText", Kind::Text},
      {"Drops", "Colours", "Use Custom Drop Colours", "DBCheckBox_UseCustomDropColours", "UseCustomDropColours",
       Kind::Check},
      // Drop Footer
      {"Drop Footer", "", "Drop Sheet Footer (added to end of all printed drop sheets)", "DBMemo_DropSheetFooter",
       "DropSheetFooter", Kind::Memo},
      // Printed Drop Summary
      {"Printed Drop Summary", "", "Summary Text", "DBMemo_PrintedDropSummaryText", "PrintedDropSummaryText", Kind::Memo},
      // Members
      {"Members", "", "Default Membership Duration (months)", "DBEdit_MembersMonths", "MembersMonths", Kind::Number},
      // Other
      {"Other", "Maps", "Map URL", "DBEdit_MapURL", "MapURL", Kind::Text,
       "Enter a web based mapping URL above, substitute the  post code with <POST_CODE>.  Be sure to enter a complete "
       "link including the \"http://\" prefix."},
      {"Other", "Maps", "Map Directions URL", "DBEdit_MapDirectionsURL", "MapDirectionsURL", Kind::Text,
       "As above except substitute the  source post code with <SOURCE_POST_CODE> and desintation post code with "
       "<DEST_POST_CODE>."},
      {"Other", "App Bank Integration", "App ID", "DBEdit_AppBankAppID", "AppBankAppID", Kind::Text},
      {"Other", "App Bank Integration", "Default App Bank Path", "DBEdit_AppBankDefaultPath", "AppBankDefaultPath",
       Kind::Text},
      {"Other", "Client Logging", "Allow client logging", "DBCheckBox_ClientLogging", "LogClientActivity", Kind::Check},
  };
  return list;
}

// Fixes the order of the tabs. The pages map in buildTabs is sorted by name and can't supply it.
const char* const tabOrder[] = {"Organisation Information", "Defaults", "Items and Testing", "Sales and Payments",
                                "Invoices", "VAT", "Drops", "Drop Footer", "Printed Drop Summary", "Members", "Other"};

// Help text shown read-only beside the summary memo. Nothing in this dialog interprets the tags,
// so changing a line here changes the help and not what a tag does.
const char* const summaryTags =
    "Valid Tags\n"
    "\n"
    "[drop_date] = Date of drop.\n"
    "[drop_slot_name] = Slot name.\n"
    "[drop_van_name] = Van name.\n"
    "[drop_instructions] = Drop instructions.\n"
    "[drop_items_list] = Items list.\n"
    "[drop_items_list_invoices] = Items list including invoice numbers for delivery items.\n"
    "[date_today] = The date today (date when printed).\n"
    "[time_now] = The time now (time when printed).\n"
    "[invoice_numbers] = Comma seperated list of invoice numbers for delivered items in this \n"
    "drop.\n"
    "\n"
    "Conditional Tags\n"
    "\n"
    "[drop_has_collections] ... [/drop_has_collections]\n"
    "[not_drop_has_collections] ... [/not_drop_has_collections]\n"
    "[drop_has_deliveries] ... [/drop_has_deliveries]\n"
    "[not_drop_has_deliveries] ... [/not_drop_has_deliveries]\n"
    "[drop_instructions_entered] ... [/drop_instructions_entered]\n"
    "[not_drop_instructions_entered] ... [/not_drop_instructions_entered]";

void errorBox(QWidget* owner, const std::string& text) { showMessageBox(owner, "", text, MsgIcon::Error); }

}  // namespace

// Sets up widgets and connections without touching the database. Until loadOptions has opened a
// record, Save and the default text buttons return without doing anything.
TForm_ServerOptions::TForm_ServerOptions(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_ServerOptions");
  setWindowTitle("Organisation Options");
  setSizeGripEnabled(true);
  // Each entry holds the control name, query, id field, text field, drop-down length, the loaded
  // data and the combo pointer. A length of 0 shows as many rows as were loaded, a positive one
  // such as 20 is a fixed limit, and -1 leaves the combo's own limit alone. The pointer starts
  // null and is filled in by buildTabs.
  lookups_ = {
      {"DBLookupComboBox_DefaultPaymentMethodId", "select * from PaymentMethods where system=0 order by PaymentMethodName",
       "PaymentMethodId", "PaymentMethodName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultItemTypeId", "select * from weights order by fkCategoryId, WeightDescription", "WeightId",
       "WeightDescription", 20, {}, nullptr},
      {"DBLookupComboBox_DefaultItemStatusId", "select * from ItemStatus order by ItemStatusName", "ItemStatusId",
       "ItemStatusName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultSoldItemStatusId", "select * from ItemStatus order by ItemStatusName", "ItemStatusId",
       "ItemStatusName", 0, {}, nullptr},
      {"DBLookupComboBox_RefundedItemStatusId", "select * from ItemStatus order by ItemStatusName", "ItemStatusId",
       "ItemStatusName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultContactTypeId", "select * from ContactTypes order by ContactTypeName", "ContactTypeId",
       "ContactTypeName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultContactStatusId", "select * from ContactStatus order by StatusDescription",
       "ContactStatusId", "StatusDescription", -1, {}, nullptr},
      {"DBLookupComboBox_DefaultGDPRStatus", "select * from ContactGDPRStatus order by ContactGDPRStatusName",
       "ContactGDPRStatusId", "ContactGDPRStatusName", -1, {}, nullptr},
      {"DBLookupComboBox_DefaultInvoiceStatus", "select * from InvoiceStatus order by InvoiceStatusName",
       "InvoiceStatusId", "InvoiceStatusName", -1, {}, nullptr},
      {"DBLookupComboBox_DefaultCollectionVanId", "select * from vans order by VanName", "VanId", "VanName", 0, {},
       nullptr},
      {"DBLookupComboBox_DefaultDeliveryVanId", "select * from vans order by VanName", "VanId", "VanName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultCollectionDropSlotId", "select * from DropSlots where disabled=0 order by SortOrder",
       "DropSlotId", "DropSlotName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultDeliveryDropSlotId", "select * from DropSlots where disabled=0 order by SortOrder",
       "DropSlotId", "DropSlotName", 0, {}, nullptr},
      {"DBLookupComboBox_DefaultHearSource", "select * from HearSources order by HearSourceName", "HearSourceId",
       "HearSourceName", -1, {}, nullptr},
  };
  // Has to come after lookups_ is filled, since buildTabs stores each combo in its matching entry,
  // and before the layout below, which needs PageControl1.
  buildTabs();

  auto* central = makeControl<QLabel>(this, "Label_CentralOptions",
                                      "These options are central and affect all users connecting to this database.");
  Button_Save = makeControl<QPushButton>(this, "Button_Save", "Save");
  // Enter presses Save. The other push buttons made here have autoDefault turned off, because in a
  // QDialog an autoDefault button takes over the Enter key while it has the focus.
  Button_Save->setDefault(true);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");
  Button_Cancel->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button_Save);
  buttons->addWidget(Button_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addWidget(central);
  layout->addLayout(buttons);
  resize(760, 620);

  connect(Button_Save, &QPushButton::clicked, this, [this] { Button_SaveClick(); });
  connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
  // Comes after resize, so that the centring works with the final size.
  centreOverOwner(this, owner);
}

// Detaches the binder before the members are destroyed, so that it isn't left holding a pointer to
// a record that has gone.
TForm_ServerOptions::~TForm_ServerOptions() { binder_.setRecord(nullptr); }

// Makes the pages first, then walks boundControls once: find or create the form, make and bind the
// control, add it with its caption, then the note, then whatever extra widgets hang on that
// column. The members that loadOptions dereferences, such as the pickers and the colour panel, are
// set on this walk, so removing a row like DefaultInvoiceStatusId would leave its extras null.
void TForm_ServerOptions::buildTabs() {
  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  std::map<std::string, QVBoxLayout*> pages;
  std::map<std::string, QFormLayout*> forms;  // tab/group
  for (const char* tab : tabOrder) {
    auto* page = new QWidget;
    // Spaces are removed from the object name but kept in the visible caption: "Items and Testing"
    // gives "TabSheet_ItemsandTesting".
    page->setObjectName(toQ(std::string("TabSheet_") + tab).remove(' '));
    PageControl1->addTab(page, tab);
    pages[tab] = new QVBoxLayout(page);
  }
  // Returns the form for a tab and group, creating it on first use. The key joins both names, so
  // "Defaults/Invoices" is distinct from "Invoices/", the ungrouped form of the Invoices tab.
  auto formFor = [&](const Bound& b) {
    const std::string key = std::string(b.tab) + "/" + b.group;
    if (forms.count(key)) return forms[key];
    auto* form = new QFormLayout;
    // An empty group name puts the form straight on the page, while a named one gets a titled box.
    // Either is appended to the page, so groups appear in the order in which they are first asked
    // for.
    if (*b.group) {
      auto* group = new QGroupBox(b.group);
      group->setObjectName(toQ(std::string("GroupBox_") + b.group).remove(' '));
      group->setLayout(form);
      pages[b.tab]->addWidget(group);
    } else {
      pages[b.tab]->addLayout(form);
    }
    forms[key] = form;
    return form;
  };
  // Code-driven controls of a group, made before the bound ones that follow them.
  auto codeGroup = [&](const char* tab, const char* group) { return formFor(Bound{tab, group, "", "", "", Kind::Text}); };

  for (const Bound& b : boundControls()) {
    QFormLayout* form = formFor(b);
    QWidget* control = nullptr;
    switch (b.kind) {
      case Kind::Text:
      case Kind::Number: {
        auto* edit = makeControl<QLineEdit>(this, b.name);
        // The integer kind lets the binder report text that isn't a number. Button_SaveClick asks
        // for such a control before it posts.
        binder_.bindText(edit, b.column, b.kind == Kind::Number ? RecordBinder::Kind::Integer : RecordBinder::Kind::Text);
        control = edit;
        break;
      }
      case Kind::Memo: {
        auto* memo = makeControl<QPlainTextEdit>(this, b.name);
        binder_.bindText(memo, b.column);
        control = memo;
        break;
      }
      case Kind::Check: {
        auto* box = makeControl<QCheckBox>(this, b.name, toQ(b.caption));
        binder_.bindCheck(box, b.column);
        control = box;
        break;
      }
      case Kind::Lookup: {
        auto* combo = makeControl<QComboBox>(this, b.name);
        binder_.bindList(combo, b.column);
        // Links the combo to its query by control name. loadOptions dereferences the pointer of
        // every entry, so each entry in lookups_ needs a bound row of the same name.
        for (Lookup& l : lookups_)
          if (std::string(l.control) == b.name) l.combo = combo;
        control = combo;
        break;
      }
    }
    // A check box carries its own caption, so it takes a whole row without a label. Memos get
    // their caption on a row above and the full width below, apart from the address memo on the
    // first tab, which has its caption at the side like the edits and combos.
    if (b.kind == Kind::Check) form->addRow(control);
    else if (b.kind == Kind::Memo && std::string(b.tab) != "Organisation Information") {
      form->addRow(new QLabel(toQ(b.caption)));
      form->addRow(control);
    } else {
      QWidget* field = control;
      // The buttons that put a default text into their edit stand beside it.
      const std::pair<const char*, const char*> defaults[] = {
          {"RefundedInvoiceLineText", "Button_SetDefaultRefundedInvoiceLineText"},
          {"MapURL", "Button_SetDefaultMapURL"},
          {"MapDirectionsURL", "Button_SetDefaultMapDirectionsURL"}};
      // The columns in this table differ, so at most one entry matches a control. For a match, the
      // edit and its button are put into a wrapper widget, and the wrapper takes the edit's place
      // in the form so that the caption belongs to the pair.
      for (const auto& [column, buttonName] : defaults) {
        if (std::string(column) != b.column) continue;
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        // Without this the wrapper's own margins would indent the edit against the plain edits
        // above and below it.
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(control, 1);
        auto* button = makeControl<QPushButton>(
            this, buttonName, std::string(column) == "RefundedInvoiceLineText" ? "Default" : "Set Default");
        button->setAutoDefault(false);
        rowLayout->addWidget(button);
        field = row;
        if (std::string(column) == "MapURL")
          connect(button, &QPushButton::clicked, this, [this] { Button_SetDefaultMapURLClick(); });
        else if (std::string(column) == "MapDirectionsURL")
          connect(button, &QPushButton::clicked, this, [this] { Button_SetDefaultMapDirectionsURLClick(); });
        else
          connect(button, &QPushButton::clicked, this, [this] { Button_SetDefaultRefundedInvoiceLineTextClick(); });
      }
      form->addRow(toQ(b.caption), field);
    }
    if (b.note) {
      auto* note = new QLabel(toQ(b.note));
      note->setWordWrap(true);
      form->addRow(note);
    }
    if (std::string(b.column) == "DefaultDeliveryGap")
      control->setToolTip("The default number of days between selling and delivering items.");
    // DefaultInvoiceStatusId is the last bound row of the Defaults tab, so a group created at this
    // point lands below the others. The pickers aren't bound: loadOptions loads them and
    // Button_SaveClick writes their selected ids.
    if (std::string(b.column) == "DefaultInvoiceStatusId") {
      // The Locations group follows the Invoices group.
      QFormLayout* locations = codeGroup("Defaults", "Locations");
      Frame_LocationPicker_CollectedItems = new TFrame_LocationPicker(this);
      Frame_LocationPicker_CollectedItems->setObjectName("Frame_LocationPicker_CollectedItems");
      Frame_LocationPicker_CollectedItems->setLabel("Default Location for Collected Items");
      Frame_LocationPicker_OtherItems = new TFrame_LocationPicker(this);
      Frame_LocationPicker_OtherItems->setObjectName("Frame_LocationPicker_OtherItems");
      Frame_LocationPicker_OtherItems->setLabel("Default Location for All Other Items");
      locations->addRow(Frame_LocationPicker_CollectedItems);
      locations->addRow(Frame_LocationPicker_OtherItems);
    }
    if (std::string(b.column) == "InvoiceFooter") {
      auto* tip = new QLabel(
          "Tip: You can add a banner bitmap to the top of all invoices by creating a file called \"banner.bmp\" in the "
          "server data folder.  A supplied image \"Sample Banner.bmp\" can be renamed and edited accordingly.");
      tip->setWordWrap(true);
      form->addRow(tip);
      Label_BrowseServerDataFolder = makeControl<QLabel>(
          this, "Label_BrowseServerDataFolder", "<a href=\"browse\">Browse server data folder now</a>");
      // The link target "browse" is no real address. The label only emits linkActivated for it,
      // and the handler opens the folder. The keyboard flag lets the link be reached without a
      // mouse.
      Label_BrowseServerDataFolder->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
      connect(Label_BrowseServerDataFolder, &QLabel::linkActivated, this, [this] { Label_BrowseServerDataFolderClick(); });
      form->addRow(Label_BrowseServerDataFolder);
    }
    // The rounding dates are not columns of the options row. The list and its two buttons work
    // through vatHelpers and a separate edit dialog, with record_ taking no part.
    if (std::string(b.column) == "UseLegacyVATCalculation") {
      ListView_VatRoundingPivotDates = makeControl<QTreeWidget>(this, "ListView_VatRoundingPivotDates");
      ListView_VatRoundingPivotDates->setHeaderLabels({"Start Date", "Rounding"});
      ListView_VatRoundingPivotDates->setRootIsDecorated(false);
      ListView_VatRoundingPivotDates->setUniformRowHeights(true);
      ListView_VatRoundingPivotDates->setSelectionBehavior(QAbstractItemView::SelectRows);
      ListView_VatRoundingPivotDates->setSelectionMode(QAbstractItemView::SingleSelection);
      // Rows can't be changed in place. Editing goes through the Edit button, which needs the
      // single selected row.
      ListView_VatRoundingPivotDates->setEditTriggers(QAbstractItemView::NoEditTriggers);
      Button_AddVatRoundingPivotDate = makeControl<QPushButton>(this, "Button_AddVatRoundingPivotDate", "Add");
      Button_EditVatRoundingPivotDate = makeControl<QPushButton>(this, "Button_EditVatRoundingPivotDate", "Edit");
      connect(Button_AddVatRoundingPivotDate, &QPushButton::clicked, this,
              [this] { Button_AddVatRoundingPivotDateClick(); });
      connect(Button_EditVatRoundingPivotDate, &QPushButton::clicked, this,
              [this] { Button_EditVatRoundingPivotDateClick(); });
      Button_AddVatRoundingPivotDate->setAutoDefault(false);
      Button_EditVatRoundingPivotDate->setAutoDefault(false);
      form->addRow(ListView_VatRoundingPivotDates);
      auto* row = new QHBoxLayout;
      row->addWidget(Button_AddVatRoundingPivotDate);
      row->addWidget(Button_EditVatRoundingPivotDate);
      row->addStretch(1);
      form->addRow(row);
    }
    if (std::string(b.column) == "UseCustomDropColours") {
      // The cast holds because this column is a Check row in the table. The signal also fires when
      // code changes the state, so the panel follows the box as well as the user's clicks.
      connect(static_cast<QCheckBox*>(control), &QCheckBox::toggled, this,
              [this] { DBCheckBox_UseCustomDropColoursClick(); });
      Panel_CustomDropColours = makeControl<QGroupBox>(this, "Panel_CustomDropColours");
      auto* grid = new QFormLayout(Panel_CustomDropColours);
      struct Row {
        const char* caption;
        const char* back;
        const char* text;
        const char* preview;
        const char* previewText;
        const char* backColumn;
        const char* textColumn;
      } rows[] = {
          {"Collection Drops", "JvColorComboBox_DropCollectionBack", "JvColorComboBox_DropCollectionText",
           "Edit_CollectionPreview", "Collection Entry Preview", "DropCollectionBackColour", "DropCollectionTextColour"},
          {"Delivery Drops", "JvColorComboBox_DropDeliveryBack", "JvColorComboBox_DropDeliveryText",
           "Edit_DeliveryPreview", "Delivery Entry Preview", "DropDeliveryBackColour", "DropDeliveryTextColour"},
          {"Mixed Drops", "JvColorComboBox_DropMixedBack", "JvColorComboBox_DropMixedText", "Edit_MixedPreview",
           "Mixed Entry Preview", "DropMixedBackColour", "DropMixedTextColour"},
      };
      // These three arrays and rows run in the same order: collection, delivery, mixed. Index i
      // picks the matching entry from each, so a new kind of drop has to be added at the same
      // place in all of them.
      ColourCombo** backs[] = {&JvColorComboBox_DropCollectionBack, &JvColorComboBox_DropDeliveryBack,
                               &JvColorComboBox_DropMixedBack};
      ColourCombo** texts[] = {&JvColorComboBox_DropCollectionText, &JvColorComboBox_DropDeliveryText,
                               &JvColorComboBox_DropMixedText};
      QLineEdit** previews[] = {&Edit_CollectionPreview, &Edit_DeliveryPreview, &Edit_MixedPreview};
      for (int i = 0; i < 3; ++i) {
        const Row& r = rows[i];
        *backs[i] = makeControl<ColourCombo>(Panel_CustomDropColours, r.back);
        (*backs[i])->hide();  // the background is kept, not chosen
        *texts[i] = makeControl<ColourCombo>(Panel_CustomDropColours, r.text);
        *previews[i] = makeControl<QLineEdit>(Panel_CustomDropColours, r.preview);
        (*previews[i])->setText(r.previewText);
        (*previews[i])->setReadOnly(true);
        // The hidden background combo is left out of the line. Its value still counts, since it
        // colours the preview and is loaded and saved through colours_.
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel("Text"));
        line->addWidget(*texts[i]);
        line->addWidget(*previews[i], 1);
        grid->addRow(r.caption, line);
        // Registers both combos with their columns. loadOptions and Button_SaveClick loop over
        // colours_, so a combo that isn't added here would be neither loaded nor saved.
        colours_.push_back({*backs[i], r.backColumn});
        colours_.push_back({*texts[i], r.textColumn});
        connect(*backs[i], &ColourCombo::colourChanged, this, [this] { updateDropColourPreviews(); });
        connect(*texts[i], &ColourCombo::colourChanged, this, [this] { updateDropColourPreviews(); });
      }
      form->addRow(Panel_CustomDropColours);
    }
    if (std::string(b.column) == "PrintedDropSummaryText") {
      auto* tip = new QLabel(
          "Printed drop summaries are generally printed using a receipt printer and can be handed to customers to "
          "confirm their delivery (or collection) arrangements.");
      tip->setWordWrap(true);
      // formFor has already put the form on the page, so the tip is inserted at position 0 to
      // stand above it.
      pages["Printed Drop Summary"]->insertWidget(0, tip);
      Memo_PrintedDropSummaryTags = makeControl<QPlainTextEdit>(this, "Memo_PrintedDropSummaryTags");
      Memo_PrintedDropSummaryTags->setPlainText(summaryTags);
      Memo_PrintedDropSummaryTags->setReadOnly(true);
      form->addRow(Memo_PrintedDropSummaryTags);
    }
    if (std::string(b.column) == "MapDirectionsURL") {
      auto* tip = new QLabel(
          "Tip: To obtain directions from the current location enter a post code within each location in the Site "
          "Locations editor.");
      tip->setWordWrap(true);
      form->addRow(tip);
      // The Text Input group follows the Maps group.
      QFormLayout* text = codeGroup("Other", "Text Input");
      // Pairs the address of each combo member with its object name and caption. The loop sets the
      // member through that address, and i steps through columns in the same order.
      const std::pair<QComboBox**, std::pair<const char*, const char*>> cases[] = {
          {&ComboBox_ContactNamesCase, {"ComboBox_ContactNamesCase", "Contact Names Case"}},
          {&ComboBox_AddressesCase, {"ComboBox_AddressesCase", "Addresses Case"}},
          {&ComboBox_PostCodesCase, {"ComboBox_PostCodesCase", "Post Codes Case"}}};
      const char* columns[] = {"ContactNamesCase", "AddressesCase", "PostCodesCase"};
      int i = 0;
      for (const auto& [combo, names] : cases) {
        *combo = makeControl<QComboBox>(this, names.first);
        (*combo)->addItems({"Do nothing", "Automatically Caps Case", "Automatically UPPER CASE"});
        text->addRow(names.second, *combo);
        // Entries are stored by index, and the saved value is the index plus 1, so the order of
        // the three choices must not change: "Automatically Caps Case" is index 1 and is stored as
        // 2.
        caseChoosers_.push_back({*combo, columns[i++]});
      }
    }
  }
  // Added after all rows, so the spare height collects at the bottom and the controls stay at the
  // top of each page.
  for (auto& [tab, page] : pages) page->addStretch(1);
}

// Gives 0 when there is no open record or the column is null, so callers can't tell null from a
// stored 0. The write step in Button_SaveClick tests isNull itself for that reason.
int TForm_ServerOptions::loadedInteger(const char* column) const {
  if (!record_ || !record_->isOpen() || record_->isNull(column)) return 0;
  return static_cast<int>(record_->asLargeInt(column));
}

// Can be called again to reload. The order matters: detach the old record, fill the lists, open
// and attach the new record, and then set the controls that the binder doesn't handle, since they
// read their values from record_.
void TForm_ServerOptions::loadOptions() {
  lastError.clear();
  TDataModule_SQLServer& database = mainDatabase();
  // The binder holds a plain pointer to the record of an earlier load, and record_ is replaced
  // below. Detaching also means that no record is attached while the lists are emptied and
  // refilled.
  binder_.setRecord(nullptr);
  for (Lookup& l : lookups_) {
    l.data.setIdFieldName(l.idField);
    l.data.setTextFieldName(l.textField);
    l.data.setQuery(l.sql);
    l.data.loadFromQuery(database, false, *l.combo, false);
    fillLookupList(*l.combo, l.data);
    // The lower limit of 1 covers an empty table: 0 rows still gives a length of 1, while 7 rows
    // gives 7.
    if (l.lines == 0) l.combo->setMaxVisibleItems(std::max(1, l.data.count()));
    else if (l.lines > 0) l.combo->setMaxVisibleItems(l.lines);
  }
  record_ = std::make_unique<RecordEditor>(database.openSession(), "options", "OptionsId");
  record_->openQuery("select * from options where OptionsId=1");
  // Attached after the lists are filled, so the entry for a stored id is already in its combo. The
  // binder doesn't own the record, which stays with record_.
  binder_.setRecord(record_.get());

  Frame_LocationPicker_CollectedItems->load(loadedInteger("DefaultItemLocation_Collected"), true);
  Frame_LocationPicker_OtherItems->load(loadedInteger("DefaultItemLocation_Other"), true);
  for (auto& [combo, column] : colours_) {
    // Keeps setColour from emitting colourChanged, which would repaint all the previews once for
    // each combo while some still hold old colours. The single call after the loop does the work
    // instead.
    const QSignalBlocker quiet(combo);
    // The casts keep the bits of a colour whose top bit is set. A stored 4278190088 becomes
    // -16777208 as an int and 4278190088 again as an unsigned value.
    combo->setColour(static_cast<std::uint32_t>(loadedInteger(column)));
  }
  updateDropColourPreviews();
  // Called directly because toggled is not emitted when the loaded state equals the present one.
  // With a box that starts and stays unchecked, the panel would otherwise remain visible.
  DBCheckBox_UseCustomDropColoursClick();
  for (const Chooser& c : caseChoosers_) {
    const int stored = loadedInteger(c.column);
    // Stored 1 to 3 become indexes 0 to 2, so 3 selects "Automatically UPPER CASE". Null, 0 or any
    // other number gives -1, which shows no choice.
    c.combo->setCurrentIndex(stored >= 1 && stored <= 3 ? stored - 1 : -1);
  }
  loadVatRoundingPivotDates();
  PageControl1->setCurrentIndex(0);
}

// Reloads the shared list held by vatHelpers and then rebuilds the rows from it, which drops the
// current selection. Runs on each load of the options and again after a date has been saved.
void TForm_ServerOptions::loadVatRoundingPivotDates() {
  vatHelpers::loadVatRoundingPivotDates();
  ListView_VatRoundingPivotDates->clear();
  for (int i = 0; i < vatHelpers::getVatRoundingPivotDateCount(); ++i) {
    const auto d = vatHelpers::getVatRoundingPivotDate(i);
    char date[16];
    // Writes day, month and year, so 5 April 2011 shows as 05/04/2011. That takes 10 characters
    // and a terminator, within the 16 of the buffer.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", d.StartDate.day(), d.StartDate.month(), d.StartDate.year());
    auto* item = new QTreeWidgetItem(ListView_VatRoundingPivotDates);
    item->setText(0, date);
    item->setText(1, d.RoundUp ? "Round Up" : "Round Down");
    // Keeps the id on the row, out of sight, so that Edit can open the right entry without parsing
    // the displayed date.
    item->setData(0, Qt::UserRole, d.VatRoundingPivotDateId);
  }
  autoSizeListViewColumns(ListView_VatRoundingPivotDates, 1.0f, -1);
}

// Shared by Add, which passes -1 in place of an id, and Edit, which passes the id of the selected
// row. The list is read again only if the edit dialog reports a save, so cancelling it leaves the
// rows and the selection as they were.
void TForm_ServerOptions::openPivotDate(int id) {
  TForm_VatRoundingPivotEdit edit(this);
  edit.loadPivotDate(id);
  showModal(edit);
  if (edit.wasSaved()) loadVatRoundingPivotDates();
}

void TForm_ServerOptions::Button_AddVatRoundingPivotDateClick() { openPivotDate(-1); }

void TForm_ServerOptions::Button_EditVatRoundingPivotDateClick() {
  const int index = listViewItemIndex(ListView_VatRoundingPivotDates);
  // A negative index means that no row is selected, and topLevelItem would then return null.
  if (index < 0) return;
  openPivotDate(ListView_VatRoundingPivotDates->topLevelItem(index)->data(0, Qt::UserRole).toInt());
}

// Paints each preview edit with its pair of chosen colours, background as Base and foreground as
// Text. It reads the combos and not the record, so unsaved choices show at once.
void TForm_ServerOptions::updateDropColourPreviews() {
  const std::pair<QLineEdit*, std::pair<ColourCombo*, ColourCombo*>> rows[] = {
      {Edit_CollectionPreview, {JvColorComboBox_DropCollectionBack, JvColorComboBox_DropCollectionText}},
      {Edit_DeliveryPreview, {JvColorComboBox_DropDeliveryBack, JvColorComboBox_DropDeliveryText}},
      {Edit_MixedPreview, {JvColorComboBox_DropMixedBack, JvColorComboBox_DropMixedText}}};
  for (const auto& [preview, choosers] : rows) {
    QPalette p = preview->palette();
    // Passes the dialog's palette and not the preview's, because the preview's Base and Text have
    // been overwritten by earlier calls.
    p.setColor(QPalette::Base, toolkitColour(choosers.first->colour(), palette()));
    p.setColor(QPalette::Text, toolkitColour(choosers.second->colour(), palette()));
    preview->setPalette(p);
  }
}

// Shows the colour panel only while the box is checked. Hiding it doesn't clear the colours, and
// Button_SaveClick writes them either way.
void TForm_ServerOptions::DBCheckBox_UseCustomDropColoursClick() {
  auto* box = findChild<QCheckBox*>("DBCheckBox_UseCustomDropColours");
  Panel_CustomDropColours->setVisible(box && box->isChecked());
}

// Checks only that these edits aren't empty and stops at the first one that is, leaving its
// message in lastError for the caller to show. Text such as "abc" passes here and is left to the
// binder's check. The messages name the tab because the edit may be on a page that isn't in view.
bool TForm_ServerOptions::validate() {
  const std::pair<const char*, const char*> required[] = {
      {"DBEdit_LowestItemNumber", "Please enter a lowest item number in the Items tab"},
      {"DBEdit_LowestInvoiceNumber", "Please enter a lowest invoice number in the Invoices tab"},
      {"DBEdit_DefaultDeliveryGap", "Please enter a default delivery gap in the Drops tab"},
      {"DBEdit_MembersMonths", "Please enter a default membership duration (months) in the Members tab"},
      {"DBEdit_MaxItemNameLength", "Please enter a max item name length in the Items tab"}};
  for (const auto& [name, message] : required) {
    // findChild searches the whole widget tree, so the edit is found by name although the layouts
    // have moved it under a page. A name with no match is skipped and not reported.
    auto* edit = findChild<QLineEdit*>(name);
    if (edit && edit->text().isEmpty()) {
      lastError = message;
      return false;
    }
  }
  lastError.clear();
  return true;
}

// Checks first, then copies the code-driven values into the record, then posts. Both checks return
// before anything is written by hand, so a rejected entry leaves those columns as they were and
// the dialog open.
void TForm_ServerOptions::Button_SaveClick() {
  if (!record_ || !record_->isOpen()) return;
  if (!validate()) {
    errorBox(this, lastError);
    return;
  }
  if (QWidget* bad = binder_.firstInvalidControl()) {
    // The cast relies on buildTabs giving the integer kind to QLineEdit controls alone. Binding
    // another sort of widget as an integer would break it.
    errorBox(this, "'" + fromQ(static_cast<QLineEdit*>(bad)->text()) + "' is not a valid integer value");
    bad->setFocus();
    return;
  }
  // The code-driven columns are written only where they differ from the row as read, so that
  // a value written meanwhile elsewhere is not put back.
  auto write = [&](const char* column, int value) {
    // The null test is needed because loadedInteger gives 0 for null: a picker value of 0 would
    // look unchanged and the column would stay null. With a stored 5, an unchanged 5 is skipped
    // and a 7 is written.
    if (record_->isNull(column) || loadedInteger(column) != value) record_->setValue(column, db::Value(int64_t{value}));
  };
  write("DefaultItemLocation_Collected", Frame_LocationPicker_CollectedItems->getSelectedLocationId());
  write("DefaultItemLocation_Other", Frame_LocationPicker_OtherItems->getSelectedLocationId());
  // Converts to int in the same way as loadedInteger does, so an unchanged colour with its top bit
  // set compares equal and isn't written again.
  for (auto& [combo, column] : colours_) write(column, static_cast<int>(combo->colour()));
  // With no choice made the index is -1 and nothing is written, so a stored value outside 1 to 3
  // survives a save. Otherwise the shift in loadOptions is undone: index 0 is saved as 1.
  for (const Chooser& c : caseChoosers_)
    if (c.combo->currentIndex() >= 0) write(c.column, c.combo->currentIndex() + 1);
  try {
    // If this throws, the message is shown and the dialog stays open with its record still
    // attached, so the user can change something and save again.
    record_->post();
  } catch (const DatabaseError& e) {
    errorBox(this, e.what());
    return;
  }
  // Reached only after a successful post, because accept leads to done, which drops the record.
  accept();
}

void TForm_ServerOptions::Button_CancelClick() { reject(); }

// Puts the text into the record and has the binder show it in the edit, replacing what was there.
// It isn't posted here: Save does that, and Cancel drops the record with the change still in it.
void TForm_ServerOptions::setDefaultText(const char* column, const std::string& text) {
  if (!record_ || !record_->isOpen()) return;
  record_->setValue(column, db::Value(text));
  binder_.refreshField(column);
}

void TForm_ServerOptions::Button_SetDefaultMapURLClick() { setDefaultText("MapURL", defaultMapURL); }

void TForm_ServerOptions::Button_SetDefaultMapDirectionsURLClick() {
  setDefaultText("MapDirectionsURL", defaultMapDirectionsURL);
}

void TForm_ServerOptions::Button_SetDefaultRefundedInvoiceLineTextClick() {
  // The tag in square brackets is stored literally as part of the text.
  setDefaultText("RefundedInvoiceLineText", "Refund for [original_line_text]");
}

void TForm_ServerOptions::Label_BrowseServerDataFolderClick() {
  // fromLocalFile turns the path into a file URL, which the desktop opens in its own file browser.
  QDesktopServices::openUrl(QUrl::fromLocalFile(toQ(getLocalCacheFolder())));
}

// Save, Cancel, Escape and the window's close button all end here, since QDialog routes accept and
// reject through done. Changes that weren't posted go with the record, and loadOptions must run
// again before the dialog is reused.
void TForm_ServerOptions::done(int result) {
  // Comes before the reset, as the binder would otherwise keep a pointer to a deleted record while
  // its controls are still alive.
  binder_.setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}
