/*
 * Runs the window in which an invoice is made or edited, from building its controls to storing it.
 * loadInvoice has to run before the window is shown: it opens the invoice's row, ties it to the
 * controls through the binder and fills lines_, from which refreshLinesAndTotals works out the
 * list and the totals. Saving goes through validateInvoice and then saveInvoice, which writes a
 * copy of the row and all lines in one transaction. If a transaction around that save rolls back
 * later, forgetRolledBackSave returns the window to its unsaved state. done drops the row, so the
 * window needs a new load afterwards.
 */
#include "invoices/invoiceeditor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/audittext.h"
#include "core/databasenumbers.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "core/remoteoptions.h"
#include "drops/dropsdata.h"
#include "invoices/invoicerecords.h"
#include "invoices/vathelpers.h"
#include "items/itembookkeeping.h"
#include "items/items.h"
#include "items/itemstatus.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "ui/controls.h"
#include "ui/listviewutils.h"
#include "ui/messageslist.h"
#include "ui/recordbinder.h"
#include "ui/scripthost.h"
#include "ui/sections.h"
#include "ui/themes.h"
#include "ui/topbar.h"
#include "ui/windowplace.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/sqlbuilders.h"
#include "values/utilities.h"

namespace {

// The lines list's columns and their widths; the first sizes itself.
struct LineColumn {
  const char* caption;
  // In pixels. A value that is not above 0 is skipped when the widths are set: Item then keeps the
  // header's own width, and Description is stretched over what the others leave.
  int width;
};
// Positions in this table are used elsewhere: refreshLinesAndTotals fills its cells in this order,
// and two lists of right-aligned columns name 4, 6, 7, 8, 10 and 11 (Qty, both discounts,
// Subtotal, VAT Total, Line Total). A column added in the middle shifts them all.
constexpr LineColumn kLineColumns[] = {
    {"Description", -1}, {"Item", -1},      {"Location", 115},  {"Status", 100},
    {"Qty", 30},         {"DP (Dual Priced Item)", 38},          {"Disc Net", 60},
    {"Disc Gross", 60},  {"Subtotal", 70},  {"VAT Code", 70},   {"VAT Total", 70},
    {"Line Total", 90}};

// Stored date-times read "yyyy-mm-dd hh:nn:ss" (or the date alone); anything else is today.
QDateTime storedDateTime(const db::Value& v) {
  const QString text = toQ(v.toText());
  // Cutting at 19 characters drops fractions of a second, so a time stored as 14:30:00.123 reads
  // as 14:30:00. A date alone fails here and is read by the next line as midnight of that day.
  QDateTime dt = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
  // An unreadable date makes the whole QDateTime invalid even though midnight is a valid time, so
  // the fallback to the present moment is still reached.
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(text.left(10), "yyyy-MM-dd"), QTime(0, 0));
  if (!dt.isValid()) dt = QDateTime::currentDateTime();
  return dt;
}

// Two ids mean that a line has no item: -1 and the NoItemId of the options. The PAT check, the
// status checks and the status updates skip such lines.
bool lineHasItem(const InvoiceLine& line) {
  return line.getItemId() != -1 && line.getItemId() != remoteOptions.NoItemId;
}

}  // namespace

TForm_EditInvoice::TForm_EditInvoice(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_EditInvoice");
  setWindowTitle("Invoice");
  setSizeGripEnabled(true);
  binder_ = new RecordBinder(this);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  // The invoice's own fields.
  auto* details = new QWidget(this);
  DateTimePicker_InvoiceDate = makeControl<QDateEdit>(details, "DateTimePicker_InvoiceDate");
  DateTimePicker_InvoiceDate->setCalendarPopup(true);
  DateTimePicker_InvoiceDate->setDisplayFormat("dd/MM/yyyy");
  DateTimePicker_InvoiceTime = makeControl<QTimeEdit>(details, "DateTimePicker_InvoiceTime");
  DateTimePicker_InvoiceTime->setDisplayFormat("HH:mm:ss");
  Label_Now = makeControl<QPushButton>(details, "Label_Now", "Now");
  setLinkLook(Label_Now);
  DBLookupComboBox_Location = makeControl<QComboBox>(details, "DBLookupComboBox_Location");
  DBLookupComboBox_InvoiceStatus = makeControl<QComboBox>(details, "DBLookupComboBox_InvoiceStatus");
  // The status counts as changed in two ways: through this filter at a mouse press on the box, and
  // through the activated signal connected below, which also comes for a choice made with the
  // keyboard. An entry set by code triggers neither, so loading an invoice leaves statusChanged_
  // false.
  DBLookupComboBox_InvoiceStatus->installEventFilter(this);
  DBEdit_InvoiceReference = makeControl<QLineEdit>(details, "DBEdit_InvoiceReference");
  DBCheckBox_Supported = makeControl<QCheckBox>(details, "DBCheckBox_Supported", "Supported");
  DBMemo_InvoiceNotes = makeControl<QPlainTextEdit>(details, "DBMemo_InvoiceNotes");
  DBMemo_InvoiceNotes->setMinimumHeight(40);
  auto* form = new QFormLayout(details);
  form->setContentsMargins(0, 0, 0, 0);
  auto* when = new QHBoxLayout;
  when->addWidget(DateTimePicker_InvoiceDate);
  when->addWidget(DateTimePicker_InvoiceTime);
  when->addWidget(Label_Now);
  when->addStretch();
  form->addRow("Invoice Date", when);
  form->addRow("Location", DBLookupComboBox_Location);
  form->addRow("Invoice Status", DBLookupComboBox_InvoiceStatus);
  form->addRow("Reference", DBEdit_InvoiceReference);
  form->addRow(DBCheckBox_Supported);
  form->addRow("Invoice Notes", DBMemo_InvoiceNotes);

  // The two addresses with the copy buttons between them.
  Frame_AddressPicker_InvoiceAddress =
      makeControl<TFrame_AddressPicker>(this, "Frame_AddressPicker_InvoiceAddress");
  Frame_AddressPicker_CustomerAddress =
      makeControl<TFrame_AddressPicker>(this, "Frame_AddressPicker_CustomerAddress");
  Button_CopyToInvoiceAddress = makeControl<QPushButton>(this, "Button_CopyToInvoiceAddress", "<");
  Button_CopyToInvoiceAddress->setToolTip("Copy Customer Address to Invoice Address");
  Button_CopyToCustomerAddress = makeControl<QPushButton>(this, "Button_CopyToCustomerAddress", ">");
  Button_CopyToCustomerAddress->setToolTip("Copy Invoice Address to Customer Address");
  // The addresses stand one above the other, the copy buttons between them.
  auto* copyButtons = new QHBoxLayout;
  copyButtons->addStretch();
  copyButtons->addWidget(Button_CopyToInvoiceAddress);
  copyButtons->addWidget(Button_CopyToCustomerAddress);
  copyButtons->addStretch();
  auto* addresses = new QVBoxLayout;
  addresses->addWidget(Frame_AddressPicker_InvoiceAddress);
  addresses->addLayout(copyButtons);
  addresses->addWidget(Frame_AddressPicker_CustomerAddress);
  auto* top = new QHBoxLayout;
  top->addWidget(details, 1);
  top->addLayout(addresses, 1);

  Panel_ReadOnlyInvoice = makeControl<QLabel>(
      this, "Panel_ReadOnlyInvoice",
      "This invoice is read only because it cannot be edited by the current operator.  Changes cannot be saved.");
  Panel_ReadOnlyInvoice->setAlignment(Qt::AlignCenter);
  Panel_ReadOnlyInvoice->setWordWrap(true);
  setPanelColours(Panel_ReadOnlyInvoice, QColor(255, 255, 192), Qt::red, PanelFont{nullptr, 0, true, 4});
  Panel_ReadOnlyInvoice->hide();

  PageControl1 = makeControl<QTabWidget>(this, "PageControl1");
  TabSheet_InvoiceLines = makeControl<QWidget>(PageControl1, "TabSheet_InvoiceLines");
  TabSheet_Transactions = makeControl<QWidget>(PageControl1, "TabSheet_Transactions");
  PageControl1->addTab(TabSheet_InvoiceLines, "Invoice Lines");
  PageControl1->addTab(TabSheet_Transactions, "Transactions");
  // Both pages have to exist by now, because buildLinesTab takes TabSheet_InvoiceLines as the
  // parent and layout owner of its controls.
  buildLinesTab();
  buildTransactionsTab();

  // Totals and balance.
  Label_SubTotal = makeControl<QLabel>(this, "Label_SubTotal");
  Label_TaxTotal = makeControl<QLabel>(this, "Label_TaxTotal");
  Label_InvoiceTotal = makeControl<QLabel>(this, "Label_InvoiceTotal");
  QFont bold = Label_InvoiceTotal->font();
  bold.setBold(true);
  Label_InvoiceTotal->setFont(bold);
  Label_Balance = makeControl<QLabel>(this, "Label_Balance");
  auto* totals = new QHBoxLayout;
  totals->addWidget(Label_Balance);
  totals->addStretch();
  totals->addWidget(Label_SubTotal);
  totals->addSpacing(16);
  totals->addWidget(Label_TaxTotal);
  totals->addSpacing(16);
  totals->addWidget(Label_InvoiceTotal);

  // Saving and closing.
  JvArrowButton_Save = makeControl<QToolButton>(this, "JvArrowButton_Save");
  JvArrowButton_Save->setText("Save Changes");
  JvArrowButton_Save->setToolButtonStyle(Qt::ToolButtonTextOnly);
  JvArrowButton_Save->setPopupMode(QToolButton::MenuButtonPopup);
  JvArrowButton_Save->setMinimumHeight(30);
  PopupMenu_Save = new QMenu(JvArrowButton_Save);
  PopupMenu_Save->setObjectName("PopupMenu_Save");
  SaveandPrintInvoice1 = PopupMenu_Save->addAction("Save and Print Invoice");
  SaveandPrintInvoice1->setObjectName("SaveandPrintInvoice1");
  JvArrowButton_Save->setMenu(PopupMenu_Save);
  Button_Cancel = makeControl<QPushButton>(this, "Button_Cancel", "Cancel");

  // The sale buttons, usable once a payment editor is registered (connectSaleButtons).
  Panel_SaleButtons = makeControl<QWidget>(this, "Panel_SaleButtons");
  Button_ArrangeDelivery = makeControl<QPushButton>(Panel_SaleButtons, "Button_ArrangeDelivery", "Arrange Delivery");
  Button_DontDeliver = makeControl<QPushButton>(Panel_SaleButtons, "Button_DontDeliver", "Don't Deliver");
  Button_CancelSale = makeControl<QPushButton>(Panel_SaleButtons, "Button_CancelSale", "Cancel Sale");
  Button_ArrangeDelivery->setEnabled(false);
  Button_DontDeliver->setEnabled(false);
  auto* sale = new QHBoxLayout(Panel_SaleButtons);
  sale->setContentsMargins(0, 0, 0, 0);
  sale->addWidget(Button_ArrangeDelivery);
  sale->addWidget(Button_DontDeliver);
  sale->addWidget(Button_CancelSale);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Panel_SaleButtons);
  buttons->addWidget(JvArrowButton_Save);
  buttons->addWidget(Button_Cancel);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 4, 8, 4);
  body->addLayout(top, 2);
  body->addWidget(Panel_ReadOnlyInvoice);
  body->addWidget(PageControl1, 3);
  body->addLayout(totals);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  resize(1000, 760);

  // Enter belongs to the lists, never to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // The names are columns of the invoices row. The date, the time and the two addresses are not
  // bound: loadInvoice fills their controls and saveInvoice copies them into the row.
  binder_->bindText(DBMemo_InvoiceNotes, "InvoiceNotes");
  binder_->bindList(DBLookupComboBox_Location, "fkLocationId");
  binder_->bindList(DBLookupComboBox_InvoiceStatus, "fkInvoiceStatusId");
  binder_->bindText(DBEdit_InvoiceReference, "InvoiceReference");
  binder_->bindCheck(DBCheckBox_Supported, "supported");

  // System and disabled locations are left out, so an older invoice can hold a location id that
  // has no entry in the list. The query is run again by fillLookup at each load.
  locations_.setQuery("select * from ItemLocations where system=0 and disabled=0 order by LocationName");
  locations_.setIdFieldName("LocationId");
  locations_.setTextFieldName("LocationName");
  statuses_.setQuery("select * from InvoiceStatus order by InvoiceStatusName");
  statuses_.setIdFieldName("InvoiceStatusId");
  statuses_.setTextFieldName("InvoiceStatusName");

  connect(JvArrowButton_Save, &QToolButton::clicked, this, &TForm_EditInvoice::JvArrowButton_SaveClick);
  connect(SaveandPrintInvoice1, &QAction::triggered, this, &TForm_EditInvoice::SaveandPrintInvoice1Click);
  connect(Button_Cancel, &QPushButton::clicked, this, &TForm_EditInvoice::Button_CancelClick);
  // Cancel Sale and Cancel share one handler: both reject the dialog, and done then drops the
  // edits.
  connect(Button_CancelSale, &QPushButton::clicked, this, &TForm_EditInvoice::Button_CancelClick);
  connectSaleButtons();
  connectLineCommands();
  connectPaymentCommands();
  connect(Label_Now, &QPushButton::clicked, this, &TForm_EditInvoice::Label_NowClick);
  connect(Button_CopyToInvoiceAddress, &QPushButton::clicked, this,
          &TForm_EditInvoice::Button_CopyToInvoiceAddressClick);
  connect(Button_CopyToCustomerAddress, &QPushButton::clicked, this,
          &TForm_EditInvoice::Button_CopyToCustomerAddressClick);
  connect(DBLookupComboBox_InvoiceStatus, &QComboBox::activated, this, [this] { statusChanged_ = true; });
  // Connected after the frames' own handlers: the frame holds the new address by then.
  for (TFrame_AddressPicker* frame : {Frame_AddressPicker_InvoiceAddress, Frame_AddressPicker_CustomerAddress}) {
    connect(frame->ToolButton_ChangeAddress, &QToolButton::clicked, this, [this] {
      // The default reference is filled in first, so it is already in place when a script hears of
      // the new address.
      applyDefaultInvoiceReference();
      notifyAddressChanged();
    });
    connect(frame->ToolButton_ClearAddress, &QToolButton::clicked, this, [this] { notifyAddressChanged(); });
    connect(frame->ToolButton_RefreshAddress, &QToolButton::clicked, this, [this] { notifyAddressChanged(); });
  }
}

TForm_EditInvoice::~TForm_EditInvoice() = default;

void TForm_EditInvoice::buildLinesTab() {
  QWidget* t = TabSheet_InvoiceLines;
  ListView_Lines = makeControl<QTreeWidget>(t, "ListView_Lines");
  ListView_Lines->setRootIsDecorated(false);
  ListView_Lines->setUniformRowHeights(true);
  ListView_Lines->setAllColumnsShowFocus(true);
  ListView_Lines->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView_Lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The filter turns Enter in the list into editing the selected line (see eventFilter); in-place
  // editing is switched off above.
  ListView_Lines->installEventFilter(this);
  QStringList captions;
  for (const LineColumn& c : kLineColumns) captions << c.caption;
  ListView_Lines->setHeaderLabels(captions);
  for (int i = 0; i < static_cast<int>(std::size(kLineColumns)); ++i)
    if (kLineColumns[i].width > 0) ListView_Lines->setColumnWidth(i, kLineColumns[i].width);
  // Description takes the width the other columns leave. The stretch of the last section has to go
  // as well, or Line Total would grow along with it instead of keeping its 90 pixels.
  ListView_Lines->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  ListView_Lines->header()->setStretchLastSection(false);
  for (int i : {4, 6, 7, 8, 10, 11}) ListView_Lines->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);

  Button_AddLine = makeControl<QPushButton>(t, "Button_AddLine", "Add Line");
  Button_AddItem = makeControl<QPushButton>(t, "Button_AddItem", "Add Item");
  Button_AddService = makeControl<QPushButton>(t, "Button_AddService", "Add Service");
  Button_EditLine = makeControl<QPushButton>(t, "Button_EditLine", "Edit");
  Button_DeleteLine = makeControl<QPushButton>(t, "Button_DeleteLine", "Delete");
  Button_ViewItem = makeControl<QPushButton>(t, "Button_ViewItem", "View Item");
  // Makes a titled box with one or two buttons and hands the new widgets back through its
  // reference and pointer parameters, which is how the member fields get set. A null second leaves
  // the box with a single button, as for Sold Labels.
  auto group = [t](QGroupBox*& box, const char* name, const char* title, QPushButton*& first, const char* firstName,
                   const char* firstText, QPushButton** second, const char* secondName, const char* secondText) {
    box = makeControl<QGroupBox>(t, name);
    box->setTitle(title);
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(4, 2, 4, 2);
    first = makeControl<QPushButton>(box, firstName, firstText);
    l->addWidget(first);
    if (second) {
      *second = makeControl<QPushButton>(box, secondName, secondText);
      l->addWidget(*second);
    }
  };
  group(GroupBox_Discount, "GroupBox_Discount", "Discount", Button_DiscountSelected, "Button_DiscountSelected",
        "Discount Selected", &Button_DiscountAll, "Button_DiscountAll", "Discount All");
  group(GroupBox_Credit, "GroupBox_Credit", "Credit", Button_DeductSelected, "Button_DeductSelected",
        "Deduct Selected", &Button_DeductAll, "Button_DeductAll", "Deduct All");
  group(GroupBox_Refund, "GroupBox_Refund", "Refund", Button_RefundSelected, "Button_RefundSelected",
        "Refund Selected", &Button_RefundAll, "Button_RefundAll", "Refund All");
  group(GroupBox_SoldLabels, "GroupBox_SoldLabels", "Sold Labels", Button_PrintSelectedSoldLabels,
        "Button_PrintSelectedSoldLabels", "Print Selected", nullptr, nullptr, nullptr);

  auto* commands = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Button_AddLine, Button_AddItem, Button_AddService,
                                                    Button_EditLine, Button_DeleteLine, Button_ViewItem})
    commands->addWidget(w);
  commands->addStretch();
  auto* groups = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{GroupBox_Discount, GroupBox_Credit, GroupBox_Refund,
                                                    GroupBox_SoldLabels})
    groups->addWidget(w);
  groups->addStretch();
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(commands);
  layout->addWidget(ListView_Lines, 1);
  layout->addLayout(groups);
}

// Loads the entries of one lookup list and gives each its key. Entry i of data and entry i of the
// list must be the same record, so nothing may sort or insert between the load and the loop.
void TForm_EditInvoice::fillLookup(ComboBoxData& data, QComboBox* list) {
  data.loadFromQuery(*DataModule_SQLServer, false, *list, false);
  // The bound list keeps each entry's key as its item data.
  for (int i = 0; i < data.count(); ++i) list->setItemData(i, static_cast<qlonglong>(data.getId(i)));
  // Asks for a popup tall enough to show every entry: 12 entries ask for 12 rows, and an empty
  // list for 1 instead of 0.
  list->setMaxVisibleItems(std::max(1, data.count()));
}

// Gives -1, the mark for no id, while no row is loaded. It reads the window's own row and not the
// database, which is how validateInvoice gets the status now chosen in the window.
int TForm_EditInvoice::rowInteger(const char* field) const {
  return record_ ? static_cast<int>(record_->asLargeInt(field)) : -1;
}

// Fills the window with an invoice, or with a new one when the id is -1. It can throw:
// DatabaseError when the id has no row, and MoneyOverflowError when the totals do not fit. The
// window is then half filled and must not be shown; openInvoiceEditor catches both and returns.
void TForm_EditInvoice::loadInvoice(int invoiceId) {
  invoiceId_ = invoiceId;
  statusChanged_ = false;
  DBCheckBox_Supported->setVisible(remoteOptions.showInvoiceSupportedField);
  // The binder holds a plain pointer to the row, so it has to let go before record_ is replaced
  // below. It gets the new row at the end, once that has its starting values.
  binder_->setRecord(nullptr);
  fillLookup(locations_, DBLookupComboBox_Location);
  fillLookup(statuses_, DBLookupComboBox_InvoiceStatus);
  invoiceTotal_ = Currency();
  paymentsTotal_ = Currency();
  // The balance label is already drawn while the lines load, before refreshTransactions is called.
  // These starting values decide what it shows until then.
  paymentsRead_ = true;
  patWarningsOverlooked_ = false;
  JvArrowButton_Save->setEnabled(true);
  PageControl1->setTabVisible(0, true);
  PageControl1->setCurrentWidget(TabSheet_InvoiceLines);

  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "invoices", "InvoiceId");
  if (invoiceId == -1) {
    JvArrowButton_Save->hide();
    Button_Cancel->hide();
    Panel_SaleButtons->show();
    setWindowTitle("New Invoice");
    // Has to be set before refreshLinesAndTotals, whose balance label stays empty for an invoice
    // that is not stored yet.
    existing_ = false;
    readOnly_ = false;
    GroupBox_Refund->hide();
    // The id -1 marks a new invoice, so no row is expected, and the answer is not tested as it is
    // for an existing invoice.
    record_->openQuery("select * from invoices where InvoiceId=-1");
    invoiceNumber_ = 0;
    DateTimePicker_InvoiceDate->setDate(QDate::currentDate());
    DateTimePicker_InvoiceTime->setTime(QTime::currentTime());
    Frame_AddressPicker_InvoiceAddress->initialise(remoteOptions.NoAddressId, "Invoice Address");
    Frame_AddressPicker_CustomerAddress->initialise(remoteOptions.NoAddressId, "Customer Address");
    // Starting values of the new row. They are set before the binder gets the row, so the bound
    // controls open with them.
    record_->setValue("system", 0);
    record_->setValue("fkLocationId", getCurrentLocationId());
    record_->setValue("fkInvoiceStatusId", remoteOptions.DefaultInvoiceStatusId);
    record_->setValue("supported", 0);
    lines_.clear();
    refreshLinesAndTotals(false);
    StatusBar1->showMessage("New Invoice");
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet_Transactions), false);
    Label_Balance->hide();
    ListView_Transactions->clear();
  } else {
    JvArrowButton_Save->show();
    Button_Cancel->show();
    Panel_SaleButtons->hide();
    existing_ = true;
    // Decided once per load. readOnly_ then drives applyReadOnly, what the Save button does, and
    // whether Add Line gets the focus when the window is shown.
    readOnly_ = !currentOperator.checkEditExistingInvoice(false, invoiceId, true);
    GroupBox_Refund->show();
    if (!record_->openQuery("select * from invoices where InvoiceId=" + std::to_string(invoiceId)))
      throw DatabaseError("There is no invoice of ident " + std::to_string(invoiceId));
    invoiceNumber_ = rowInteger("InvoiceNumber");
    setWindowTitle(toQ("Editing Invoice " + std::to_string(invoiceNumber_)));
    const QDateTime when = storedDateTime(record_->value("InvoiceDate"));
    DateTimePicker_InvoiceDate->setDate(when.date());
    DateTimePicker_InvoiceTime->setTime(when.time());
    Frame_AddressPicker_InvoiceAddress->initialise(rowInteger("fkInvoiceAddressId"), "Invoice Address");
    Frame_AddressPicker_CustomerAddress->initialise(rowInteger("fkCustomerAddressId"), "Customer Address");
    loadInvoiceLines();
    StatusBar1->showMessage(toQ(
        makeAuditText(rowInteger("InvoiceAddedByOperatorId"),
                      DateTime::fromQDateTime(storedDateTime(record_->value("InvoiceAddedDate"))),
                      rowInteger("InvoiceEditedByOperatorId"),
                      DateTime::fromQDateTime(storedDateTime(record_->value("InvoiceEditedDate")))) +
        " (Invoice Ident " + std::to_string(invoiceId) + ")"));
    // The paid amount and the balance due are what the listed transactions paid.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet_Transactions), true);
    Label_Balance->show();
    refreshTransactions(false);
  }
  binder_->setRecord(record_.get());

  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  // These stay at -1 until saveInvoice has committed, and forgetRolledBackSave puts them back to
  // -1.
  savedInvoiceId_ = -1;
  savedInvoiceNumber_ = -1;
  savedInvoiceAddressId_ = -1;
  savedCustomerAddressId_ = -1;
  applyReadOnly();
  saved_ = false;
  // Kept for saveInvoice: when the invoice has moved to an address of another contact, the
  // outstanding total of this contact is worked out again too.
  loadedInvoiceContactId_ = Frame_AddressPicker_InvoiceAddress->getContactId();
}

void TForm_EditInvoice::loadInvoiceLines() {
  lines_.clear();
  DataSet ds;
  if (!mainDatabase().selectRow(ds, "EXEC sp_invoiceEditor_selectInvoiceLines @invoiceId=" +
                                        std::to_string(invoiceId_))) {
    // Even without lines the list, the totals and the tab's count have to be redrawn, or they
    // would go on showing the invoice loaded before.
    refreshLinesAndTotals(false);
    return;
  }
  for (; !ds.eof(); ds.next()) {
    // A null ItemNumber means that no item was found for the line. The line is kept with the
    // number -1, which leaves its item cells empty in the list, while its fkItemId is passed on as
    // stored.
    const bool itemFound = !ds.fieldByName("ItemNumber").isNull();
    // 0 for a line without a found item, 1 when both prices agree, 2 when they differ in amount or
    // in VAT method. Two prices of 10.00 with different methods therefore give 2.
    int dualPrices = 0;
    if (itemFound)
      dualPrices = ds.fieldByName("ItemPrice").asCurrency() != ds.fieldByName("ItemPrice2").asCurrency() ||
                           ds.fieldByName("ItemPriceVatCalcMethod").asInteger() !=
                               ds.fieldByName("ItemPrice2VatCalcMethod").asInteger()
                       ? 2
                       : 1;
    InvoiceLine line;
    // The arguments go by position, and several neighbours are plain integers, so two of them
    // exchanged would still compile.
    line.assign(ds.fieldByName("LineDescription").asString(), static_cast<float>(ds.fieldByName("qty").asFloat()),
                ds.fieldByName("price").asCurrency(), ds.fieldByName("fkPriceVatCodeId").asInteger(),
                ds.fieldByName("PriceVatCalcMethod").asInteger(), ds.fieldByName("DiscountType").asInteger(),
                Currency::fromDouble(ds.fieldByName("DiscountPercentage").asFloat()),
                ds.fieldByName("DiscountAmount").asCurrency(), ds.fieldByName("fkDiscountReasonId").asInteger(),
                ds.fieldByName("fkItemId").asInteger(), itemFound ? ds.fieldByName("ItemNumber").asInteger() : -1,
                ds.fieldByName("LocationName").asString(), ds.fieldByName("ItemStatusName").asString(),
                ds.fieldByName("ItemStatusDiscarded").asBoolean(), dualPrices);
    line.setStoredLineId(ds.fieldByName("InvoiceLineId").asInteger());
    lines_.push_back(line);
  }
  refreshLinesAndTotals(false);
}

// Makes the text of the Status cell. A line that leaves its item alone shows the present status;
// one that will change it at the save shows both, such as "In Stock -> Sold". "(ERROR)" stands in
// for a new status that could not be read; validateInvoice refuses a line whose new status does
// not exist.
std::string TForm_EditInvoice::lineStatusText(InvoiceLine& line) {
  bool discarded = false;
  std::string text = line.getItemStatusText(discarded);
  if (!line.getChangeItemStatus()) return text;
  DataSet ds;
  if (DataModule_SQLServer->RunSelectQuery(ds, "select ItemStatusName from ItemStatus where ItemStatusId=?",
                                           db::Values{line.getNewItemStatusId()}) &&
      !ds.eof())
    return text + " -> " + ds.fieldByName("ItemStatusName").asString();
  return text + " -> (ERROR)";
}

void TForm_EditInvoice::refreshLinesAndTotals(bool keepListState) {
  // The totals first: when money cannot hold one (MoneyOverflowError) the window stays as it was.
  Currency subTotal, taxTotal, discountNetTotal, discountGrossTotal, invoiceTotal;
  for (const InvoiceLine& line : lines_) {
    subTotal += line.getSubTotal();
    taxTotal += line.getTaxTotal();
    discountNetTotal += line.getDiscountNetTotal();
    discountGrossTotal += line.getDiscountGrossTotal();
    invoiceTotal += line.getLineTotal();
  }
  // From here on the fields agree with lines_. saveInvoice stores these sums as they stand, so a
  // change to lines_ needs a refresh before the next save.
  subTotal_ = subTotal;
  taxTotal_ = taxTotal;
  discountNetTotal_ = discountNetTotal;
  discountGrossTotal_ = discountGrossTotal;
  invoiceTotal_ = invoiceTotal;
  ListViewState state(ListView_Lines);
  // Taken before clear() empties the list and put back at the very end, when the new rows exist.
  // Loading passes false, since the old rows belong to another invoice.
  if (keepListState) state.save();
  ListView_Lines->clear();
  QList<QTreeWidgetItem*> entries;
  entries.reserve(static_cast<qsizetype>(lines_.size()));
  for (size_t i = 0; i < lines_.size(); ++i) {
    InvoiceLine& line = lines_[i];
    const int itemNumber = line.getItemNumber();
    // Cells of the item stay empty for a line without an item and for an item that is gone.
    const bool item = itemNumber > 0;
    QStringList cells;
    cells << toQ(line.getDescription()) << (item ? QString::number(itemNumber) : QString())
          << (item ? toQ(line.getItemLocationName()) : QString()) << (item ? toQ(lineStatusText(line)) : QString())
          << toQ(invoices::quantityText(line.getQuantity())) << (line.itemHasDualPrices() ? "DP" : "")
          << toQ(formatCurrencyOrBlank(line.getDiscountNetTotal(), true))
          << toQ(formatCurrencyOrBlank(line.getDiscountGrossTotal(), true))
          << toQ(formatCurrency(line.getSubTotal(), true)) << toQ(vatHelpers::getVatCodeName(line.getVatCodeId()))
          << toQ(formatCurrency(line.getTaxTotal(), true)) << toQ(formatCurrency(line.getLineTotal(), true));
    auto* entry = new QTreeWidgetItem(cells);
    // The row remembers its line by its index in lines_. The index goes stale as soon as a line is
    // inserted or removed, which is why the list is rebuilt whole here and not patched.
    entry->setData(0, Qt::UserRole, static_cast<qlonglong>(i));
    for (int c : {4, 6, 7, 8, 10, 11}) entry->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    entries << entry;
  }
  ListView_Lines->addTopLevelItems(entries);

  Label_SubTotal->setText(toQ("Subtotal: " + formatCurrency(subTotal_, true)));
  Label_TaxTotal->setText(toQ("Tax Total: " + formatCurrency(taxTotal_, true)));
  Label_InvoiceTotal->setText(toQ("Invoice Total: " + formatCurrency(invoiceTotal_, true)));
  QPalette totalColour = Label_InvoiceTotal->palette();
  // Black is set explicitly, so that a total which rises from below zero loses its red again.
  totalColour.setColor(QPalette::WindowText, invoiceTotal_ < Currency() ? Qt::red : Qt::black);
  Label_InvoiceTotal->setPalette(totalColour);
  PageControl1->setTabText(PageControl1->indexOf(TabSheet_InvoiceLines),
                           QString("Invoice Lines (%1)").arg(ListView_Lines->topLevelItemCount()));
  // The outstanding balance depends on the invoice total just worked out. The payments stay as
  // they were last read.
  refreshBalanceLabel();
  if (keepListState) state.restore();
}

void TForm_EditInvoice::refreshBalanceLabel() {
  if (!existing_) {
    Label_Balance->clear();
    return;
  }
  // Unread payments are shown as not known, because a paid amount of zero would look like an
  // invoice nobody has paid.
  if (!paymentsRead_) {
    Label_Balance->setText("Paid: not known | Outstanding Balance: not known (the payments could not be read)");
    return;
  }
  // An invoice total of 120.00 with 50.00 paid shows 70.00 outstanding; when more was paid than
  // the total, the balance is negative.
  Label_Balance->setText(toQ("Paid: " + formatCurrency(paymentsTotal_, true) +
                             " | Outstanding Balance: " + formatCurrency(invoiceTotal_ - paymentsTotal_, true)));
}

// With refresh false the list has no row for the new line yet, so there is nothing to select. A
// caller adding several lines can pass false and has to refresh after the last one.
void TForm_EditInvoice::addLine(InvoiceLine line, bool refresh) {
  appendLine(std::move(line), refresh);
  if (refresh) selectLastListItem(ListView_Lines);
}

// Sets every listed control in both directions, not just when the invoice is read only, because
// the window can be loaded again with an invoice that may be edited.
void TForm_EditInvoice::applyReadOnly() {
  Panel_ReadOnlyInvoice->setVisible(readOnly_);
  JvArrowButton_Save->setText(readOnly_ ? "Close" : "Save Changes");
  SaveandPrintInvoice1->setText(readOnly_ ? "Close and Print Invoice" : "Save and Print Invoice");
  for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker_InvoiceDate, DateTimePicker_InvoiceTime,
                                                    DBLookupComboBox_Location, DBLookupComboBox_InvoiceStatus,
                                                    DBEdit_InvoiceReference, DBMemo_InvoiceNotes})
    w->setEnabled(!readOnly_);
  Label_Now->setVisible(!readOnly_);
  Button_CopyToInvoiceAddress->setVisible(!readOnly_);
  Button_CopyToCustomerAddress->setVisible(!readOnly_);
  Frame_AddressPicker_InvoiceAddress->setChangeAllowed(!readOnly_);
  Frame_AddressPicker_CustomerAddress->setChangeAllowed(!readOnly_);
  enableLineCommands();
}

// The order of the values is what the scripts rely on: the window handle, the invoice address,
// then the customer address.
void TForm_EditInvoice::notifyAddressChanged() {
  callScriptEvent("onInvoiceEditorAddressChanged",
                  {getScriptWindowHandle(this), Frame_AddressPicker_InvoiceAddress->getAddressId(),
                   Frame_AddressPicker_CustomerAddress->getAddressId()});
}

// Answers whether a reference was taken, so that the caller can try the next contact. The text
// goes into the row, which is what a save posts, and the binder then brings the edit box into line
// with it.
bool TForm_EditInvoice::takeDefaultReference(int contactId) {
  const std::string reference = readContactDefaultInvoiceRef(contactId);
  if (reference.empty() || !record_) return false;
  record_->setValue("InvoiceReference", reference);
  binder_->refreshField("InvoiceReference");
  DBEdit_InvoiceReference->update();
  return true;
}

// A reference already entered is left alone. The invoice address's contact is asked first; the
// customer's contact follows if that one has no default, unless both addresses are the same, since
// the answer would be the same too.
void TForm_EditInvoice::applyDefaultInvoiceReference() {
  if (!DBEdit_InvoiceReference->text().isEmpty()) return;
  if (takeDefaultReference(Frame_AddressPicker_InvoiceAddress->getContactId())) return;
  if (Frame_AddressPicker_InvoiceAddress->getAddressId() != Frame_AddressPicker_CustomerAddress->getAddressId())
    takeDefaultReference(Frame_AddressPicker_CustomerAddress->getContactId());
}

void TForm_EditInvoice::Button_CopyToInvoiceAddressClick() {
  Frame_AddressPicker_InvoiceAddress->setAddressId(Frame_AddressPicker_CustomerAddress->getAddressId());
  applyDefaultInvoiceReference();
}

void TForm_EditInvoice::Button_CopyToCustomerAddressClick() {
  Frame_AddressPicker_CustomerAddress->setAddressId(Frame_AddressPicker_InvoiceAddress->getAddressId());
  applyDefaultInvoiceReference();
}

// Sets the time alone; the date stays as it was picked.
void TForm_EditInvoice::Label_NowClick() { DateTimePicker_InvoiceTime->setTime(QTime::currentTime()); }

// The full stop after the refusal is added here, so a refusal text should come without one.
std::string SaleRefusedError::boxText() const {
  return std::string(what()) + (refund_ ? ".\n\nNothing of this refund was saved." : ".\n\nNothing of this sale was saved.");
}

// ---- validation ----

bool TForm_EditInvoice::checkPatNumbers() {
  // True means there is nothing to warn about; false means that warnings were shown, and
  // validateInvoice then asks whether to go on. The two early returns spare the query when no line
  // has an item.
  if (lines_.empty()) return true;
  IntsList ids;
  for (const InvoiceLine& line : lines_)
    if (lineHasItem(line)) ids.add(line.getItemId());
  if (ids.count() == 0) return true;
  StoredProc call;
  call.setProcedure("sp_invoiceEditor_selectItemPatNumbers");
  // All ids travel as one comma-separated text, so a single call answers for the whole invoice.
  call.addString("itemIds", ids.toCommaText());
  DataSet ds;
  std::vector<std::string> warnings;
  if (mainDatabase().selectRow(ds, call.getText()))
    for (; !ds.eof(); ds.next()) {
      const std::string pat = ds.fieldByName("PATNumber").asString();
      // A number counts as missing when it is empty or "0", and it is reported if the row's
      // PATEmptyWarning is set as well.
      if (ds.fieldByName("PATEmptyWarning").asBoolean() && (pat.empty() || pat == "0"))
        warnings.push_back("Warning: Item " + ds.fieldByName("ItemNumber").asString() + " has no PAT number");
    }
  if (warnings.empty()) return true;
  // The window is made only when there is something to show: most sales have no warning.
  TForm_MessagesList messages(this);
  messages.reset("Missing PAT Number Warnings");
  for (const std::string& w : warnings) messages.addMessage(w);
  showModal(messages);
  return false;
}

// Stores nothing and refuses by returning false. The checks run in this order: the right to sell,
// items sold or refunded elsewhere, PAT numbers, the level of the invoice's status, and last the
// new statuses of the items.
bool TForm_EditInvoice::validateInvoice() {
  if (!currentOperator.checkAllowSellItems(true)) return false;
  // An item sold elsewhere since its line was added is refused before the sale goes on; the
  // save checks again inside its transaction.
  for (const InvoiceLine& line : lines_) {
    // An existing invoice hands over its own id and a new one -1, so that the check can tell this
    // invoice's own sale from one made elsewhere.
    std::string refusal = line.soldSinceAddedRefusal(existing_ ? invoiceId_ : -1);
    bool refund = false;
    if (refusal.empty()) {
      refusal = line.refundedSinceRefusal(existing_ ? invoiceId_ : -1);
      // Set as soon as the refund question is asked, even if that finds nothing. It is used below
      // only together with a refusal, to choose the wording of the box.
      refund = true;
    }
    if (!refusal.empty()) {
      // Built without being thrown, so the box has the same caption and text as when saveInvoice
      // throws this error.
      const SaleRefusedError refused(refusal, refund);
      showMessageBox(refused.caption(), refused.boxText(), MsgIcon::Error);
      return false;
    }
  }
  // Cleared before each check, so that a "Yes" given at an earlier attempt is not logged for this
  // one.
  patWarningsOverlooked_ = false;
  if (!checkPatNumbers()) {
    if (showMessageBox("Confirm", "One or more items in this invoice are missing PAT numbers.\n\nContinue?",
                       MsgIcon::None, MsgYes | MsgNo) != MsgYes)
      return false;
    patWarningsOverlooked_ = true;
  }
  // The level is checked when the operator has touched the status. A status of level 3 is refused
  // to an operator of level 2 and allowed to one of level 3.
  if (statusChanged_) {
    DataSet ds;
    if (mainDatabase().selectRow(
            ds, "select UserLevel from InvoiceStatus where InvoiceStatusId=" + std::to_string(rowInteger("fkInvoiceStatusId"))) &&
        currentOperator.getUserLevel() < ds.fieldByName("UserLevel").asInteger()) {
      showMessageBox("Cannot Set Status",
                     "Permission to set the requested invoice status is denied.  This status' user level exceeds "
                     "that of the current operator.",
                     MsgIcon::Error);
      return false;
    }
  }
  // Starts at the operator's own level and rises to the highest that a new status needs: an
  // operator of level 2 with new statuses of levels 1 and 5 ends at 5. Without any status change
  // the last check asks for the level the operator already has.
  int requiredLevel = currentOperator.getUserLevel();
  bool movingBack = false;
  for (InvoiceLine& line : lines_) {
    if (!line.getChangeItemStatus() || !lineHasItem(line)) continue;
    DataSet status;
    // A status that is gone would be refused by the item's key and undo the whole save.
    if (!mainDatabase().selectRow(status, "select SequenceValue, UserLevel from ItemStatus where ItemStatusId=?",
                                  {line.getNewItemStatusId()})) {
      showMessageBox("Cannot Set Status",
                     "The new status of item " + std::to_string(line.getItemNumber()) + " does not exist",
                     MsgIcon::Error);
      return false;
    }
    DataSet current;
    // An item whose present status cannot be read counts as sequence 0, so a new status with a
    // sequence of 0 or more is no step back for it.
    const int currentSequence =
        mainDatabase().selectRow(current, "EXEC sp_items_selectItemStatusNameAndSequence @itemId=" +
                                              std::to_string(line.getItemId()))
            ? current.fieldByName("SequenceValue").asInteger()
            : 0;
    // A lower sequence is a step back: going from 30 to 20 sets movingBack, staying at 20 does
    // not. One such line is enough for the whole invoice.
    if (status.fieldByName("SequenceValue").asInteger() < currentSequence) movingBack = true;
    requiredLevel = std::max(requiredLevel, status.fieldByName("UserLevel").asInteger());
  }
  // Both questions wait for the end of the loop, so they are put once however many lines change a
  // status.
  if (movingBack && !currentOperator.checkAllowMoveUpStatusSequence(true)) return false;
  return currentOperator.checkUserLevel(requiredLevel, true);
}

// ---- saving ----

bool TForm_EditInvoice::saveInvoice() {
  // Stores the whole invoice or throws; it does not return false, and validateAndSave turns what
  // it throws into messages. Blanks around the reference are removed in the row and in the edit
  // box alike, so the two stay equal.
  const QString reference = DBEdit_InvoiceReference->text().trimmed();
  if (reference != DBEdit_InvoiceReference->text()) {
    record_->setValue("InvoiceReference", fromQ(reference));
    binder_->refreshField("InvoiceReference");
  }
  // Comes before the copy of the row is taken, so what a script changes in the window at this
  // point still goes into this save.
  callScriptEvent("onInvoiceEditorSave", {getScriptWindowHandle(this)});
  // Keeps a second click from saving again. The catch block below enables the button after a
  // failure; after a success it stays off until the next load or forgetRolledBackSave.
  JvArrowButton_Save->setEnabled(false);

  // The row is posted from a copy: when the transaction rolls back, the window's own row keeps
  // every edit and its state (new, or the changes not yet stored) for the next save.
  RecordEditor row(*record_);
  // One moment serves the whole save: the edited date, a new invoice's added date and the item
  // status history all carry the same time.
  const DateTime now = DateTime::now();
  const QDate day = DateTimePicker_InvoiceDate->date();
  const QTime time = DateTimePicker_InvoiceTime->time();
  row.setDateTime("InvoiceDate", DateTime(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()));
  row.setValue("fkInvoiceAddressId", Frame_AddressPicker_InvoiceAddress->getAddressId());
  row.setValue("fkCustomerAddressId", Frame_AddressPicker_CustomerAddress->getAddressId());
  row.setCurrency("SubTotal", subTotal_);
  row.setCurrency("TaxTotal", taxTotal_);
  row.setCurrency("DiscountNetTotal", discountNetTotal_);
  row.setCurrency("DiscountGrossTotal", discountGrossTotal_);
  row.setCurrency("InvoiceTotal", invoiceTotal_);
  row.setValue("InvoiceEditedByOperatorId", currentOperator.getOperatorId());
  row.setDateTime("InvoiceEditedDate", now);

  // Collected inside the transaction and logged after the commit, so a change that is rolled back
  // leaves no activity line.
  struct StatusChange {
    int itemId;
    int statusId;
  };
  std::vector<StatusChange> statusChanges;
  // The id and number stay in locals until the commit, so a failed save leaves the window's fields
  // as they were.
  int invoiceId = invoiceId_;
  int invoiceNumber = 0;
  const int contactId = Frame_AddressPicker_InvoiceAddress->getContactId();
  TDataModule_SQLServer& database = mainDatabase();
  try {
    // Whatever throws before commit() leaves this block with the transaction still open, and the
    // guard then undoes all of it, so an invoice is never stored with half its lines.
    TransactionGuard transaction(database);
    // Writers are serialised from the start of the transaction, so what these reads find
    // holds until the commit: no item is sold by two invoices.
    for (const InvoiceLine& line : lines_) {
      const std::string refusal = line.soldSinceAddedRefusal(existing_ ? invoiceId_ : -1);
      if (!refusal.empty()) throw SaleRefusedError(refusal);
      // A refund of an item refunded since: the same serialisation keeps two workstations from
      // both refunding one sale.
      const std::string refunded = line.refundedSinceRefusal(existing_ ? invoiceId_ : -1);
      if (!refunded.empty()) throw SaleRefusedError(refunded, true);
    }
    IntsList itemIds;
    // Skips the two ids that mean no item and keeps each other id once, so an item that stands on
    // several lines is worked out a single time.
    const auto addItem = [&itemIds](int itemId) {
      if (itemId == -1 || itemId == remoteOptions.NoItemId) return;
      if (std::find(itemIds.values.begin(), itemIds.values.end(), itemId) == itemIds.values.end()) itemIds.add(itemId);
    };
    if (existing_) {
      // Read before the stored lines are deleted, because an item taken off the invoice also needs
      // its sale info and drop totals worked out again. If items 7 and 8 were stored and the
      // window now holds 8 and 9, the list ends as 7, 8, 9.
      for (int itemId : database.selectIds("select fkItemId from InvoiceLines where fkInvoiceId=?", {invoiceId}))
        addItem(itemId);
      invoiceNumber = static_cast<int>(row.asLargeInt("InvoiceNumber"));
      row.post();
      // Lines are not compared with the stored ones: all of them are deleted and written again
      // from lines_.
      database.RunExecQuery("delete from InvoiceLines where fkInvoiceId=?", {invoiceId});
    } else {
      row.setValue("InvoiceAddedByOperatorId", currentOperator.getOperatorId());
      row.setDateTime("InvoiceAddedDate", now);
      // A new invoice gets its id and number here, and the lines below need that id, so the row
      // has to be posted before them.
      const postedRecord_t posted = postWithNextNumber(recordNumberKind_t::Invoice, row);
      invoiceId = posted.id;
      invoiceNumber = posted.number;
    }
    for (const InvoiceLine& line : lines_) {
      invoices::insertInvoiceLine(invoiceId, line);
      addItem(line.getItemId());
    }
    // What is worked out for items, drops, totals and balance has to follow the writing of the
    // lines, so that it starts from the new ones. The items come before the drops that contain
    // them.
    for (int itemId : itemIds.values) updateItemSaleInfo(itemId, -1);
    IntsList dropIds;
    getDropIdsForItems(dropIds, itemIds);
    for (int dropId : dropIds.values) recalculateDropTotals(dropId);
    invoices::updateInvoiceTotals(invoiceId);
    invoices::updateOutstandingBalance(invoiceId);
    for (const InvoiceLine& line : lines_) {
      // The same test as in validateInvoice, so the lines whose new status was checked there are
      // the ones written here.
      if (!line.getChangeItemStatus() || !lineHasItem(line)) continue;
      const int statusId = line.getNewItemStatusId();
      database.RunExecQuery("update items set fkItemStatusId=? where ItemId=?", {statusId, line.getItemId()});
      writeItemStatusHistoryRow(now, line.getItemId(), statusId);
      statusChanges.push_back({line.getItemId(), statusId});
      DataSet ds;
      // Whether the new status counts as discarded is read from its own row; if it does, the item
      // also gets today's date as DateDiscarded.
      if (database.selectRow(ds, "select discarded from ItemStatus where ItemStatusId=?", {statusId}) &&
          ds.fieldByName("discarded").asBoolean())
        database.RunExecQuery("update items set DateDiscarded=? where ItemId=?",
                              {fromQ(QDate::currentDate().toString("yyyy-MM-dd")), line.getItemId()});
    }
    updateTotalOutstanding(contactId);
    // The contact the invoice was addressed to keeps no share of its balance.
    if (existing_ && loadedInvoiceContactId_ != contactId) updateTotalOutstanding(loadedInvoiceContactId_);
    transaction.commit();
  } catch (...) {
    // record_ and the saved ids are changed only after this block, so the operator can correct the
    // invoice and press Save again.
    JvArrowButton_Save->setEnabled(true);
    throw;
  }

  // This commit may lie inside a larger transaction that can still fail, so the row from before
  // the save is kept for forgetRolledBackSave. The posted copy takes its place and is bound to the
  // controls, and a later save then works on a row that is already stored.
  unsavedRecord_ = std::move(record_);
  record_ = std::make_unique<RecordEditor>(row);
  binder_->setRecord(record_.get());
  savedInvoiceId_ = invoiceId;
  savedInvoiceNumber_ = invoiceNumber;
  saved_ = true;
  // The activity lines wait for the outermost transaction: the payment's editor saves the
  // invoice inside its own.
  const bool overlooked = patWarningsOverlooked_;
  const bool existing = existing_;
  // Everything is captured by value, because the callback may run after this method has returned
  // and its locals are gone.
  database.runAfterCommit([statusChanges, overlooked, existing, invoiceNumber] {
    for (const StatusChange& c : statusChanges) logItemStatusChange(c.itemId, c.statusId);
    if (overlooked) currentOperator.logActivity("Overlooked PAT warnings while saving invoice " + std::to_string(invoiceNumber));
    currentOperator.logActivity((existing ? "Edited invoice " : "Created invoice ") + std::to_string(invoiceNumber));
  });
  savedInvoiceAddressId_ = Frame_AddressPicker_InvoiceAddress->getAddressId();
  savedCustomerAddressId_ = Frame_AddressPicker_CustomerAddress->getAddressId();
  // The scripts hear of the save once it is stored: after the payment's commit when the sale
  // saves the invoice inside its transaction, and not at all when that rolls back.
  database.runAfterCommit([handle = getScriptWindowHandle(this)] { callScriptEvent("onInvoiceEditorSaved", {handle}); });
  return true;
}

// Undoes what a successful saveInvoice did to the window, for a caller whose own transaction
// rolled back afterwards. Without a kept row there is nothing to undo, so a needless or second
// call does nothing. saveInvoice leaves existing_ and invoiceId_ alone, so a new invoice is still
// new at the next attempt.
void TForm_EditInvoice::forgetRolledBackSave() {
  if (!unsavedRecord_) return;
  record_ = std::move(unsavedRecord_);
  binder_->setRecord(record_.get());
  savedInvoiceId_ = -1;
  savedInvoiceNumber_ = -1;
  savedInvoiceAddressId_ = -1;
  savedCustomerAddressId_ = -1;
  saved_ = false;
  JvArrowButton_Save->setEnabled(true);
}

// Shows each failure in a box and answers false, leaving the window open. Validation is inside the
// try as well, because it reads the database. Handlers are tried from the top, so the two specific
// errors stay ahead of std::exception to keep their own captions.
bool TForm_EditInvoice::validateAndSave() {
  try {
    if (!validateInvoice()) return false;
    saveInvoice();
  } catch (const MoneyOverflowError& e) {
    showMessageBox(this, "Amount too large", std::string("The invoice could not be saved.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  } catch (const SaleRefusedError& e) {
    showMessageBox(this, e.caption(), e.boxText(), MsgIcon::Error);
    return false;
  } catch (const std::exception& e) {
    // Whatever failed, the transaction rolled back and Save is enabled again.
    showMessageBox(this, "Cannot Save Invoice", std::string("The invoice could not be saved.\n\n") + e.what(),
                   MsgIcon::Error);
    return false;
  }
  return true;
}

void TForm_EditInvoice::JvArrowButton_SaveClick() {
  if (readOnly_) {
    // The button reads "Close" in this case and nothing is saved, so an accepted dialog is no
    // proof of a save; saved_ tells that.
    accept();
    return;
  }
  if (validateAndSave()) accept();
}

void TForm_EditInvoice::Button_CancelClick() { reject(); }

// ---- window events ----

void TForm_EditInvoice::showEvent(QShowEvent* event) {
  // A windowState of -1 stands for no stored place; the window is then fitted to the screen
  // instead.
  if (localOptions.invoiceEditorForm.windowState != -1) {
    // The state is overwritten in a copy, so the stored options keep theirs until done writes the
    // new place.
    windowPosition_t place = localOptions.invoiceEditorForm;
    place.windowState = 0;
    applyWindowPosition(this, place);
  } else {
    fitToAvailableScreen(*this);
  }
  if (!readOnly_) Button_AddLine->setFocus();
  QDialog::showEvent(event);
}

// The transactions list's grid lines follow the theme. The style sheet that draws them gives the
// list a style of its own to build, so the list gets it once it is shown, never on a sale's new
// invoice, whose Transactions page is hidden.
void TForm_EditInvoice::applyTransactionsGrid() {
  const bool grid = !themes::isCurrentThemeDark();
  const QString gridStyle = grid ? "QTreeView::item { border-right: 1px solid palette(midlight); border-bottom: 1px "
                                   "solid palette(midlight); }"
                                 : QString();
  // paintEvent calls this at each paint, and setting a style sheet makes Qt restyle and repaint
  // the list. The comparison keeps one paint from causing the next without end.
  if (ListView_Transactions->styleSheet() != gridStyle) ListView_Transactions->setStyleSheet(gridStyle);
}

void TForm_EditInvoice::paintEvent(QPaintEvent* event) {
  // The window is also painted again when the theme changes, which is how a list already on screen
  // gets or loses its grid.
  if (ListView_Transactions->isVisible()) applyTransactionsGrid();
  if (cascadeOffsetPending_) {
    // Cleared before the move, which may bring another paint event, so the window is shifted once:
    // from 100, 100 to 132, 132.
    cascadeOffsetPending_ = false;
    move(x() + 32, y() + 32);
  }
  QDialog::paintEvent(event);
}

void TForm_EditInvoice::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // Goes on to done like the other ways of closing, so unsaved edits are dropped without a
    // question.
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool TForm_EditInvoice::eventFilter(QObject* watched, QEvent* event) {
  // The press is noted and then passed on, so the combo box still opens its list.
  if (watched == DBLookupComboBox_InvoiceStatus && event->type() == QEvent::MouseButtonPress) statusChanged_ = true;
  // Covers the moment the Transactions page is opened, when the list becomes visible for the first
  // time.
  if (watched == ListView_Transactions && event->type() == QEvent::Show) applyTransactionsGrid();
  if ((watched == ListView_Lines || watched == ListView_Transactions) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter edits the current line or transaction; it never reaches a button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == ListView_Lines) editSelectedLine();
      else editSelectedTransaction();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// accept() and reject() both end here, and so does the title bar's close button, which rejects.
// The binder lets go of the row before it is destroyed, as it holds a plain pointer to it;
// rowInteger answers -1 from then on.
void TForm_EditInvoice::done(int result) {
  // Closing in any way drops the edits not yet saved.
  binder_->setRecord(nullptr);
  record_.reset();
  // Stored before QDialog::done hides the window, while its place on the screen is still the one
  // the operator gave it.
  storeWindowPosition(this, localOptions.invoiceEditorForm);
  QDialog::done(result);
}

// Shows an invoice for editing and returns when the window is closed. An invoice that cannot be
// loaded gets a message, and its window is never shown.
void openInvoiceEditor(QWidget* owner, int invoiceId) {
  TForm_EditInvoice editor(owner);
  try {
    editor.loadInvoice(invoiceId);
  } catch (const MoneyOverflowError& e) {
    showMessageBox("Amount too large", std::string("The invoice cannot be opened.\n\n") + e.what(), MsgIcon::Error);
    return;
  } catch (const DatabaseError& e) {
    showMessageBox("Cannot Open Invoice", e.what(), MsgIcon::Error);
    return;
  }
  showModal(editor);
}

// Supplies the two steps behind a scanned invoice number: finding its id, then opening the editor
// on it. The window pointer is copied at this call, so openers.mainWindow has to be set before it,
// and that window has to live as long as the openers are used.
void addInvoiceEditorOpeners(SectionOpeners& openers) {
  openers.scan.invoiceIdForNumber = &invoices::getInvoiceIdForNumber;
  openers.scan.openInvoice = [owner = openers.mainWindow](int invoiceId) { openInvoiceEditor(owner, invoiceId); };
}
