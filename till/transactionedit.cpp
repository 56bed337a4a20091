/*
 * Lets an operator enter a payment transaction as a grid of amounts, with a row per payment
 * method, a column per invoice and a last column for funds paid against no invoice. The opening
 * methods set the ids and call loadTransaction, which fills invoiceColumns and builds the grid
 * from it. Keystrokes pass through eventFilter to readCell, which stores the amount and has
 * updatePaymentStatus work out the totals again. Saving runs refuseSave, then writeTransaction in
 * one database transaction, then the receipt. Amounts live in invoiceColumns; grid cells lie one
 * column and two rows further on.
 */
#include "till/transactionedit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "contacts/addresspicker.h"
#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "contacts/contactsdata.h"
#include "core/databasenumbers.h"
#include "core/audittext.h"
#include "core/datamodule_sqlserver.h"
#include "core/localoptions.h"
#include "database/databaseerror.h"
#include "database/recordeditor.h"
#include "invoices/invoiceeditor.h"
#include "invoices/invoicerecords.h"
#include "platform/messagebox.h"
#include "invoices/saletransactioneditor.h"
#include "operators/operator.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "till/cashdrawer.h"
#include "till/receipt.h"
#include "ui/comboboxdata.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/recordbinder.h"
#include "ui/scripthost.h"
#include "ui/topbar.h"
#include "ui/validate.h"
#include "values/converterror.h"
#include "values/currencytext.h"
#include "values/datetimetext.h"

namespace {

const QColor kPanelGreen(0, 128, 0);
const QColor kPanelRed(255, 0, 0);
const QColor kPanelBlue(0, 0, 255);
const QColor kMoneyGreen(192, 220, 192);
const QColor kSkyBlue(166, 202, 240);
const QColor kInvoiceCell(255, 255, 240);
const QColor kNonInvoicedCell(255, 255, 225);
const QColor kNonInvoicedPaidRow(32, 32, 32);
const QColor kMarkedCell(255, 150, 150);  // a cell whose text is no amount

// The form used in labels and messages. The cells use formatCurrency(amount, false) instead,
// because readCell parses their text back into an amount.
std::string money(Currency amount) { return formatCurrency(amount, true); }

const PanelFont kTotalsFont{"Arial", 21, false, 0};
const PanelFont kPaidFont{nullptr, 13, true, 0};
const PanelFont kImportantFont{nullptr, 0, true, 4};

// Cuts the text to 19 characters, so a time stored as 14:30:15.250 is read as 14:30:15. Text with
// a date alone gives midnight of that day, and text that is neither gives the present moment, so
// the date and time controls get a valid value.
QDateTime storedDateTime(const db::Value& v) {
  const QString text = toQ(v.toText());
  QDateTime dt = QDateTime::fromString(text.left(19), "yyyy-MM-dd HH:mm:ss");
  if (!dt.isValid()) dt = QDateTime(QDate::fromString(text.left(10), "yyyy-MM-dd"), QTime(0, 0));
  if (!dt.isValid()) dt = QDateTime::currentDateTime();
  return dt;
}

// One opener shared by the windows of the program, created empty on the first call. The reference
// serves both to set it and to call it; while it is empty the View Contact button is disabled.
TForm_TransactionEdit::ContactEditorOpener& contactEditorOpener() {
  static TForm_TransactionEdit::ContactEditorOpener opener;
  return opener;
}

// Shared in the same way as the contact editor opener. While it is empty, saving prints no
// statement after the receipt.
TForm_TransactionEdit::StatementPrinter& statementPrinter() {
  static TForm_TransactionEdit::StatementPrinter printer;
  return printer;
}

}  // namespace

namespace transactions {

// Works from its arguments alone, so it can be called without a window. With 50 due, 30 paid on
// invoices and 5 on none, the panel is red and the message says underpaid by 20, extra 5, customer
// to pay 35. Without invoices it assigns no panel colour and the message starts at the funds part.
PaymentStatus describePaymentStatus(bool hasInvoices, Currency balanceDue, Currency invoicesPaid,
                                    Currency nonInvoicedPaid, Currency totalPaid, bool anyAmount) {
  PaymentStatus status;
  std::string s;
  if (hasInvoices) {
    status.panel = PaymentStatus::Colour::Red;
    if (invoicesPaid == balanceDue) {
      status.panel = PaymentStatus::Colour::Green;
      s = "INVOICE PAYMENTS MATCH BALANCE";
    } else if (invoicesPaid < balanceDue) {
      // The sign of the balance picks the wording, since a negative balance is a refund. With -50
      // due and -60 paid, the paid sum is the smaller one and the message says over refunded by
      // 10.
      s = (balanceDue >= Currency(0) ? "INVOICES UNDERPAID " : "INVOICES OVER REFUNDED ") +
          money(balanceDue - invoicesPaid);
    } else {
      // With -50 due and -30 paid, the paid sum is the larger one, which means 20 too little was
      // refunded.
      s = (balanceDue >= Currency(0) ? "INVOICES OVERPAID: " : "INVOICES UNDER REFUNDED: ") +
          money(invoicesPaid - balanceDue);
    }
    if (!nonInvoicedPaid.isZero()) s += " | EXTRA: " + money(nonInvoicedPaid);
  }
  // A zero total has two meanings: 20 by one method and -20 by another leaves no funds due, while
  // a grid without amounts asks for some. anyAmount tells them apart.
  if (totalPaid.isZero())
    s += anyAmount ? " | NO FUNDS DUE " : " | GRID IS EMPTY - ENTER PAYMENTS IN GRID ABOVE ";
  else if (totalPaid > Currency(0))
    s += " | CUSTOMER TO PAY " + money(totalPaid);
  else
    s += " | REFUND " + money(-totalPaid) + " TO CUSTOMER";
  status.message = "  " + s + " |";
  status.refunded = totalPaid < Currency(0);
  status.paidText = status.refunded ? " REFUNDED: " + money(-totalPaid) : " PAID: " + money(totalPaid);
  return status;
}

}  // namespace transactions

// Draws every cell of the payments grid and makes the line edit a cell is typed into.
class PaymentsGridDelegate : public QStyledItemDelegate {
 public:
  // The window is the Qt parent, which deletes the delegate, and also the source of the font,
  // colours and balances that paint reads.
  explicit PaymentsGridDelegate(TForm_TransactionEdit* window) : QStyledItemDelegate(window), window_(window) {}

  // Called by the grid for each edit. The object name is how eventFilter recognises the line edit,
  // and cellEditor_ lets StringGrid_PaymentsKeyUp read the text before the grid has taken it over.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName("InplaceEdit_Payments");
    edit->setFrame(false);
    // installKeyPreview ran before this line edit existed, so the filter has to be added here.
    // Without it, neither the check of typed characters nor the reading on key release would reach
    // the editor.
    edit->installEventFilter(window_);
    window_->cellEditor_ = edit;
    return edit;
  }

  // Balances and the under or over amounts are taken from invoiceColumns while painting and are
  // not part of the cell's text. A change to them therefore shows after a viewport update, without
  // new item text.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    const int col = index.column();
    const QRect r = option.rect;
    const QString text = index.data(Qt::DisplayRole).toString();
    painter->save();
    painter->setClipRect(r);
    QFont font = window_->StringGrid_Payments->font();
    QColor pen = Qt::black;
    painter->fillRect(r, window_->cellBackground(col, row));
    const int fontHeight = window_->getGridFontHeight();
    // Counted from the bottom of the cell: in a heading row 32 pixels high with a font height of
    // 11, the second line starts 31 - 11 - 3 = 17 pixels below the top.
    const int secondLine = r.bottom() - fontHeight - 3;
    // drawText places the baseline, so the ascent is added to make y the top of the text. Font and
    // pen are captured by reference, so a change made before the call applies to it.
    auto drawAt = [&](int x, int y, const QString& t) {
      painter->setFont(font);
      painter->setPen(pen);
      const QFontMetrics metrics(font);
      painter->drawText(QPoint(r.left() + x, r.top() + y + metrics.ascent()), t);
    };
    auto drawSecond = [&](const QString& t) {
      painter->setFont(font);
      painter->setPen(pen);
      const QFontMetrics metrics(font);
      painter->drawText(QPoint(r.left() + 4, secondLine + metrics.ascent()), t);
    };
    const auto& columns = window_->invoiceColumns;
    // Grid column 1 is invoiceColumns[0]. The pointer is null for the column of method names and
    // for a column beyond the vector, so the branches below test it first.
    const invoiceData_t* data =
        col >= 1 && col - 1 < static_cast<int>(columns.size()) ? &columns[static_cast<size_t>(col - 1)] : nullptr;
    // The two heading cells above the method names get their background and no text.
    if (col == 0) {
      if (row >= 2) drawAt(4, 3, text);
    } else if (row == 0) {
      // Has to come before the font and pen change below, as the heading is drawn in the grid's
      // own font in black.
      drawAt(4, 3, text);
      if (data && data->inUse) {
        font.setPointSize(10);
        font.setBold(true);
        if (data->outstandingBalance < Currency(0)) pen = Qt::red;
        drawSecond(toQ("Balance: " + money(data->outstandingBalance)));
      }
    } else if (row == 1) {
      font.setPointSize(10);
      font.setBold(true);
      pen = Qt::white;
      if (data && data->inUse) {
        // The comparison is signed, so a refund reads in reverse: with -50 due and -30 paid the
        // cell says over by 20. At most one of the two conditions holds, and equal sums leave OK.
        std::string state = "OK";
        if (data->paid < data->outstandingBalance) state = "UNDER " + money(data->outstandingBalance - data->paid);
        if (data->paid > data->outstandingBalance) state = "OVER " + money(data->paid - data->outstandingBalance);
        drawSecond(toQ(state));
      }
      // Drawn after the change of font and pen, so the paid line is bold and white like the state
      // below it.
      drawAt(4, 3, text);
    } else if (data && data->inUse) {
      drawAt(3, 2, text);
    } else {
      drawAt(4, 3, text);
    }
    painter->restore();
  }

 private:
  TForm_TransactionEdit* window_;
};

// Builds and connects the controls but loads nothing. One of editForInvoiceEditor, newForAddress
// or editTransaction has to run before the window is shown, since they create the record, the
// columns and the grid's cells.
TForm_TransactionEdit::TForm_TransactionEdit(QWidget* owner) : QDialog(owner) {
  setObjectName("TForm_TransactionEdit");
  setFont(QFont("Tahoma", 8));
  binder_ = new RecordBinder(this);

  Frame_TopBar1 = makeControl<TFrame_TopBar>(this, "Frame_TopBar1");
  Frame_TopBar1->setColours(kTopBarHostColour, Qt::white);

  // Date, time and location.
  Label_TransDate = makeControl<QLabel>(this, "Label_TransDate", "Transaction Date");
  DateTimePicker_TransDate = makeControl<QDateEdit>(this, "DateTimePicker_TransDate");
  DateTimePicker_TransDate->setCalendarPopup(true);
  DateTimePicker_TransDate->setDisplayFormat("dd/MM/yyyy");
  Label_TransTime = makeControl<QLabel>(this, "Label_TransTime", "Transaction Time");
  DateTimePicker_TransTime = makeControl<QTimeEdit>(this, "DateTimePicker_TransTime");
  DateTimePicker_TransTime->setDisplayFormat("HH:mm:ss");
  Label_TransLocation = makeControl<QLabel>(this, "Label_TransLocation", "Transaction Location");
  DBLookupComboBox_TransLocation = makeControl<QComboBox>(this, "DBLookupComboBox_TransLocation");
  auto* when = new QGridLayout;
  when->addWidget(Label_TransDate, 0, 0);
  when->addWidget(DateTimePicker_TransDate, 1, 0);
  when->addWidget(Label_TransTime, 0, 1);
  when->addWidget(DateTimePicker_TransTime, 1, 1);
  when->addWidget(Label_TransLocation, 0, 2);
  when->addWidget(DBLookupComboBox_TransLocation, 1, 2);

  // Totals and the payment methods used.
  Panel_TotalDue = makeControl<QLabel>(this, "Panel_TotalDue");
  setPanelColours(Panel_TotalDue, QColor(0, 36, 0), Qt::cyan, kTotalsFont);
  Panel_TotalPaid = makeControl<QLabel>(this, "Panel_TotalPaid");
  setPanelColours(Panel_TotalPaid, QColor(0, 36, 0), QColor(0, 255, 0), kTotalsFont);
  for (QLabel* l : {Panel_TotalDue, Panel_TotalPaid}) l->setMinimumHeight(34);
  ListView_PaymentMethodsSummary = makeControl<QTreeWidget>(this, "ListView_PaymentMethodsSummary");
  ListView_PaymentMethodsSummary->setColumnCount(2);
  ListView_PaymentMethodsSummary->setHeaderLabels({"Method", "Amount"});
  ListView_PaymentMethodsSummary->setColumnWidth(0, 180);
  ListView_PaymentMethodsSummary->setColumnWidth(1, 110);
  ListView_PaymentMethodsSummary->setRootIsDecorated(false);
  // The summary is for display: updatePaymentStatus clears and refills it, so it takes neither
  // edits nor a selection.
  ListView_PaymentMethodsSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_PaymentMethodsSummary->setSelectionMode(QAbstractItemView::NoSelection);
  {
    // Green on dark green, the frame's line drawn from the same green.
    QPalette p = ListView_PaymentMethodsSummary->palette();
    p.setColor(QPalette::Base, QColor(0, 36, 0));
    p.setColor(QPalette::Window, QColor(0, 36, 0));
    p.setColor(QPalette::Text, QColor(0, 255, 0));
    ListView_PaymentMethodsSummary->setPalette(p);
    setPanelFont(ListView_PaymentMethodsSummary, PanelFont{"Arial", 16, true, 0});
  }
  ListView_PaymentMethodsSummary->setMaximumHeight(110);
  SpeedButton_OpenCashDrawer = makeControl<QPushButton>(this, "SpeedButton_OpenCashDrawer", "Open Cash Drawer");
  auto* totals = new QVBoxLayout;
  totals->addWidget(Panel_TotalDue);
  totals->addWidget(Panel_TotalPaid);
  auto* summary = new QHBoxLayout;
  summary->addLayout(totals, 1);
  summary->addWidget(ListView_PaymentMethodsSummary, 1);
  summary->addWidget(SpeedButton_OpenCashDrawer);

  // The printing toggles and the description.
  Label_PrintTillReceipt = makeControl<QLabel>(this, "Label_PrintTillReceipt", "Print Receipt");
  EPOS_Frame_Checkbox_PrintTillReceipt =
      makeControl<TEPOS_Frame_Checkbox>(this, "EPOS_Frame_Checkbox_PrintTillReceipt");
  Label_PrintInvoice = makeControl<QLabel>(this, "Label_PrintInvoice", "Print Invoice(s)");
  EPOS_Frame_Checkbox_PrintInvoice = makeControl<TEPOS_Frame_Checkbox>(this, "EPOS_Frame_Checkbox_PrintInvoice");
  Label_PrintSoldLabels = makeControl<QLabel>(this, "Label_PrintSoldLabels", "Print Sold Labels");
  EPOS_Frame_Checkbox_PrintSoldLabels =
      makeControl<TEPOS_Frame_Checkbox>(this, "EPOS_Frame_Checkbox_PrintSoldLabels");
  Label_TransDescription = makeControl<QLabel>(this, "Label_TransDescription", "Transaction Description");
  DBEdit_TransDescription = makeControl<QLineEdit>(this, "DBEdit_TransDescription");
  Button_AddToCredit = makeControl<QPushButton>(this, "Button_AddToCredit", "Add non-invoiced funds to credit");
  auto* toggles = new QGridLayout;
  toggles->addWidget(Label_PrintTillReceipt, 0, 0);
  toggles->addWidget(EPOS_Frame_Checkbox_PrintTillReceipt, 1, 0);
  toggles->addWidget(Label_PrintInvoice, 0, 1);
  toggles->addWidget(EPOS_Frame_Checkbox_PrintInvoice, 1, 1);
  toggles->addWidget(Label_PrintSoldLabels, 0, 2);
  toggles->addWidget(EPOS_Frame_Checkbox_PrintSoldLabels, 1, 2);
  toggles->addWidget(Label_TransDescription, 0, 3);
  toggles->addWidget(DBEdit_TransDescription, 1, 3);
  toggles->addWidget(Button_AddToCredit, 1, 4);
  toggles->setColumnStretch(3, 1);

  Panel_ImportantMessage = makeControl<QLabel>(this, "Panel_ImportantMessage");
  Panel_ImportantMessage->setAlignment(Qt::AlignCenter);
  setPanelColours(Panel_ImportantMessage, Qt::red, Qt::white, kImportantFont);
  Panel_ImportantMessage->hide();

  // The address.
  Panel_Address = makeControl<QFrame>(this, "Panel_Address");
  SpeedButton_ViewContact = makeControl<QToolButton>(Panel_Address, "SpeedButton_ViewContact");
  SpeedButton_ViewContact->setToolTip("View Contact");
  SpeedButton_ViewContact->setIcon(standardStyleIcon(this, QStyle::SP_FileDialogInfoView));
  Label_Contact = makeControl<QLabel>(Panel_Address, "Label_Contact");
  // The contact in white on the panel, whose colour says whether there is an address; the View
  // Contact button keeps the window's own edges rather than the panel's colour.
  {
    QPalette text = Label_Contact->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    Label_Contact->setPalette(text);
    setPanelFont(Label_Contact, kPaidFont);
    QPalette button = SpeedButton_ViewContact->palette();
    // Child widgets inherit the palette of Panel_Address, which showAddress recolours. Setting the
    // window's colour on the button itself keeps it out of that.
    button.setColor(QPalette::Window, palette().color(QPalette::Window));
    SpeedButton_ViewContact->setPalette(button);
  }
  Label_ChangeAddress = makeControl<QPushButton>(Panel_Address, "Label_ChangeAddress", "Change Address...");
  // In the program's font rather than the window's smaller one, beside the contact's larger text.
  Label_ChangeAddress->setFont(QApplication::font());
  setLinkLook(Label_ChangeAddress);
  auto* address = new QHBoxLayout(Panel_Address);
  address->setContentsMargins(4, 2, 4, 2);
  address->addWidget(SpeedButton_ViewContact);
  address->addWidget(Label_Contact, 1);
  address->addWidget(Label_ChangeAddress);

  // The grid.
  StringGrid_Payments = makeControl<QTableWidget>(this, "StringGrid_Payments");
  StringGrid_Payments->horizontalHeader()->hide();
  StringGrid_Payments->verticalHeader()->hide();
  StringGrid_Payments->horizontalHeader()->setDefaultSectionSize(140);
  StringGrid_Payments->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid_Payments->verticalHeader()->setDefaultSectionSize(19);
  // Lowers the header's own minimum, which depends on the style and could be more than the 19
  // pixels of the amount rows.
  StringGrid_Payments->verticalHeader()->setMinimumSectionSize(10);
  StringGrid_Payments->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing or the edit key opens a cell. Double-clicking is left out because it pays the invoice
  // in full through StringGrid_PaymentsDblClick.
  StringGrid_Payments->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  StringGrid_Payments->setContextMenuPolicy(Qt::PreventContextMenu);
  StringGrid_Payments->setItemDelegate(new PaymentsGridDelegate(this));
  StringGrid_Payments->installEventFilter(this);

  Panel_PaidMessage = makeControl<QLabel>(this, "Panel_PaidMessage");
  Panel_PaidMessage->setMinimumHeight(24);
  setPanelColours(Panel_PaidMessage, kPanelBlue, Qt::white, kPaidFont);
  Memo_PaymentsHelp = makeControl<QPlainTextEdit>(this, "Memo_PaymentsHelp");
  Memo_PaymentsHelp->setReadOnly(true);
  Memo_PaymentsHelp->setFrameShape(QFrame::NoFrame);
  Memo_PaymentsHelp->setMaximumHeight(40);

  SpeedButton_Save = makeControl<QPushButton>(this, "SpeedButton_Save", "Save");
  SpeedButton_Cancel = makeControl<QPushButton>(this, "SpeedButton_Cancel", "Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeedButton_Save);
  buttons->addWidget(SpeedButton_Cancel);
  StatusBar1 = makeControl<QStatusBar>(this, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 4, 8, 4);
  body->addLayout(when);
  body->addLayout(summary);
  body->addLayout(toggles);
  body->addWidget(Panel_ImportantMessage);
  body->addWidget(Panel_Address);
  body->addWidget(StringGrid_Payments, 1);
  body->addWidget(Panel_PaidMessage);
  body->addWidget(Memo_PaymentsHelp);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(Frame_TopBar1);
  layout->addLayout(body, 1);
  layout->addWidget(StatusBar1);
  resize(984, 701);

  // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them, Save
  // included. The loop has to follow the creation of the buttons, as it visits those that exist.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  // Location and description are the two fields the binder carries. The date, the time and the
  // address are put into the row by writeTransaction.
  binder_->bindList(DBLookupComboBox_TransLocation, "fkLocationId");
  binder_->bindText(DBEdit_TransDescription, "TransDescription");

  connect(SpeedButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(SpeedButton_Save, &QPushButton::clicked, this, [this] { SpeedButton_SaveClick(); });
  connect(Button_AddToCredit, &QPushButton::clicked, this, [this] { Button_AddToCreditClick(); });
  connect(SpeedButton_OpenCashDrawer, &QPushButton::clicked, this, [this] { SpeedButton_OpenCashDrawerClick(); });
  connect(Label_ChangeAddress, &QPushButton::clicked, this, [this] { Label_ChangeAddressClick(); });
  connect(SpeedButton_ViewContact, &QToolButton::clicked, this, [this] { SpeedButton_ViewContactClick(); });
  connect(StringGrid_Payments, &QTableWidget::cellDoubleClicked, this,
          [this](int row, int column) { StringGrid_PaymentsDblClick(row, column); });

  // Key preview: the window sees every key of its controls first (Escape closes it).
  installKeyPreview(this);

  // Centred on the program's main window.
  if (owner) {
    // The owner may itself be a dialog opened from another window, so the loop climbs until a
    // window has no parent.
    QWidget* top = owner->window();
    while (top->parentWidget()) top = top->parentWidget()->window();
    // Uses the size set by the resize above. With the main window centred on (960, 540), a size of
    // 984 by 701 gives (960 - 491, 540 - 350), so the window moves to (469, 190).
    move(top->frameGeometry().center() - rect().center());
  }
}

TForm_TransactionEdit::~TForm_TransactionEdit() = default;

// Takes effect for windows already open too, since showAddress and the button's click ask for the
// opener each time they run. An empty function disables the View Contact button the next time the
// address is shown.
void TForm_TransactionEdit::setContactEditorOpener(ContactEditorOpener opener) {
  contactEditorOpener() = std::move(opener);
}

// Set once for the program, not for one window. SpeedButton_SaveClick looks it up after a receipt
// and skips the statement when it is empty.
void TForm_TransactionEdit::setStatementPrinter(StatementPrinter printer) { statementPrinter() = std::move(printer); }

// Reaches the widgets that exist at the time of the call; one created later, such as the cell
// editor, needs the filter installed by itself. Qt keeps a filter object once per widget, so
// installing it twice does not make it run twice.
void TForm_TransactionEdit::installKeyPreview(QWidget* widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

// ---- opening ----

void TForm_TransactionEdit::editForInvoiceEditor(TForm_EditInvoice* editor) {
  // An ident of -1 marks a new transaction throughout this class.
  editTransId = -1;
  // The editor is not owned here and has to outlive the window's work: it is read while loading
  // and asked to save its invoice in writeTransaction.
  invoiceEditor = editor;
  const int customer = editor->Frame_AddressPicker_CustomerAddress->getAddressId();
  // The customer's address wins when the option is on and its id is above 1 and not NoAddressId.
  // In the other cases the invoice address is used.
  if (remoteOptions.PreferCustomerAddressForTransactions && customer > 1 && customer != remoteOptions.NoAddressId)
    addressId = customer;
  else
    addressId = editor->Frame_AddressPicker_InvoiceAddress->getAddressId();
  loadTransaction();
}

// Offers the address's invoices that have an outstanding balance. With -1 or NoAddressId there is
// nothing to look up, and the grid has the non-invoiced column alone.
void TForm_TransactionEdit::newForAddress(int address) {
  editTransId = -1;
  invoiceEditor = nullptr;
  addressId = address;
  loadTransaction();
}

// The address comes from the stored row. An ident without a row ends in a DatabaseError from
// loadTransaction, which the caller has to handle.
void TForm_TransactionEdit::editTransaction(int transId) {
  editTransId = transId;
  invoiceEditor = nullptr;
  loadTransaction();
}

// Both -1 and NoAddressId mean that there is no address. The flag does not follow addressId by
// itself, so this has to be called after a change of it and before showAddress.
void TForm_TransactionEdit::computeHasAddress() {
  hasAddress = addressId != -1 && addressId != remoteOptions.NoAddressId;
}

// Needs paymentMethodCount to be set already, because amounts gets one zero per method row and is
// indexed by that row without a check. A column not in use stands for non-invoiced funds and
// carries NoInvoiceId, the id its payments are stored under.
invoiceData_t TForm_TransactionEdit::makeColumn(bool inUse) const {
  invoiceData_t column;
  column.inUse = inUse;
  column.amounts.assign(static_cast<size_t>(paymentMethodCount), Currency());
  if (!inUse) {
    column.invoiceId = remoteOptions.NoInvoiceId;
    column.invoiceDate = DateTime::emptyDate();
  }
  return column;
}

// Returns an index into rowMethods_ and amounts, to which the grid adds its two heading rows. The
// result is -1 for a method that has no row here, and callers test for it before indexing.
int TForm_TransactionEdit::rowOfMethod(int paymentMethodId) const {
  for (size_t i = 0; i < rowMethods_.size(); ++i)
    if (rowMethods_[i].PaymentMethodId == paymentMethodId) return static_cast<int>(i);
  return -1;
}

// The order matters: methods first, as they size the columns; then the record and the columns;
// then the grid, whose size comes from the columns; then the balance and the automatic payments;
// and last the totals and cell texts made from all of these.
void TForm_TransactionEdit::loadTransaction() {
  saving = false;
  SpeedButton_Save->setEnabled(true);
  Label_Contact->clear();
  // A copy, so that a reload of the options while the window is open cannot shift the methods
  // against the amounts entered in their rows.
  rowMethods_ = remoteOptions.paymentMethods;
  paymentMethodCount = getPaymentMethodCount();
  // Gives the copy the same length as amounts and the grid's method rows, which are both sized by
  // this count.
  rowMethods_.resize(static_cast<size_t>(paymentMethodCount));
  savedTransId = -1;
  savedTransNumber = -1;
  saved = false;
  markedCells_.clear();
  ListView_PaymentMethodsSummary->header()->hide();
  Panel_ImportantMessage->hide();
  // The binder is given a plain pointer to the record, so it has to let go before record_ is
  // replaced below.
  binder_->setRecord(nullptr);
  {
    ComboBoxData locations;
    locations.setQuery("select * from ItemLocations where system=0 and disabled=0 order by LocationName");
    locations.setIdFieldName("LocationId");
    locations.setTextFieldName("LocationName");
    locations.loadFromQuery(*DataModule_SQLServer, false, *DBLookupComboBox_TransLocation, false);
    for (int i = 0; i < locations.count(); ++i)
      DBLookupComboBox_TransLocation->setItemData(i, static_cast<qlonglong>(locations.getId(i)));
    DBLookupComboBox_TransLocation->setMaxVisibleItems(std::max(1, locations.count()));
  }
  // Made anew on each load, on a session of its own; the queries in the two branches below decide
  // whether it adds a row or edits one.
  record_ = std::make_unique<RecordEditor>(mainDatabase().openSession(), "transactions", "TransId");
  invoiceColumns.clear();
  // Set when invoices of the address join the grid in addition to the sale's own. It decides
  // whether the message about outstanding invoices is shown.
  bool addedAddressInvoices = false;

  auto columnFromRow = [this](const DataSet& ds) {
    // Shared by both branches, for an invoice read from the database. The amounts start at zero
    // and are filled in afterwards.
    invoiceData_t column = makeColumn(true);
    column.invoiceNumber = ds.fieldByName("InvoiceNumber").asInteger();
    column.invoiceId = ds.fieldByName("InvoiceId").asInteger();
    column.invoiceDate = ds.fieldByName("InvoiceDate").asDateTime();
    column.invoiceTotal = ds.fieldByName("InvoiceTotal").asCurrency();
    column.outstandingBalance = ds.fieldByName("OutstandingBalance").asCurrency();
    return column;
  };

  if (editTransId == -1) {
    setWindowTitle("New Payment Transaction");
    computeHasAddress();
    readOnly = false;
    // Opened on the ident that stands for a new transaction, so there is no stored row to edit;
    // the values set below belong to the row that writeTransaction will add.
    record_->openQuery("select * from transactions where TransId=-1");
    const QDateTime now = QDateTime::currentDateTime();
    DateTimePicker_TransDate->setDate(now.date());
    DateTimePicker_TransTime->setTime(now.time());
    record_->setValue("fkLocationId", getCurrentLocationId());
    record_->setValue("TransDescription", std::string());
    hasInvoices = false;
    SpeedButton_Save->setText(invoiceEditor ? "Finish Sale" : "Save");
    // The sale's own invoice may be stored already with a balance, and the query by address would
    // then bring it a second time and count its balance twice. An unsaved invoice has the id -1,
    // which excludes nothing.
    int excludedId = -1;
    if (invoiceEditor) {
      hasInvoices = true;
      // The figures come from the open editor because the invoice may not be in the database yet.
      // Its number is then 0, which the heading and writeTransaction use to recognise it.
      invoiceData_t column = makeColumn(true);
      column.invoiceNumber = invoiceEditor->getInvoiceNumber();
      column.invoiceId = invoiceEditor->getInvoiceId();
      column.invoiceDate = DateTime::fromQDate(invoiceEditor->DateTimePicker_InvoiceDate->date());
      column.invoiceTotal = invoiceEditor->getInvoiceTotal();
      column.outstandingBalance = invoiceEditor->getBalanceDue();
      excludedId = column.invoiceId;
      invoiceColumns.push_back(column);
    }
    if (hasAddress) {
      DataSet ds;
      // Invoices with a negative balance come along as well as unpaid ones, so that refunds due
      // can be settled together with what is owed. The newest numbers stand first.
      DataModule_SQLServer->RunSelectQuery(ds, "select * from Invoices where system=0 and fkInvoiceAddressId=" +
                                                   std::to_string(addressId) +
                                                   " and OutstandingBalance<>0 order by InvoiceNumber desc");
      for (; !ds.eof(); ds.next()) {
        if (ds.fieldByName("InvoiceId").asInteger() == excludedId) continue;
        invoiceColumns.push_back(columnFromRow(ds));
        hasInvoices = true;
        addedAddressInvoices = true;
      }
    }
    // The non-invoiced column is added after the invoices in both branches, so it stands last in
    // the grid.
    invoiceColumns.push_back(makeColumn(false));
    StatusBar1->showMessage("New Transaction");
  } else {
    SpeedButton_Save->setText("Save");
    readOnly = !currentOperator.checkEditExistingInvoice(false, editTransId, false);
    const std::string id = std::to_string(editTransId);
    DataSet row;
    // Read before the record is opened, so that a missing row stops the load with an exception.
    // The same row supplies the number, the audit text and the address.
    if (!DataModule_SQLServer->RunSelectQuery(row, "select * from transactions where TransId=" + id) || row.eof())
      throw DatabaseError("There is no transaction of ident " + id);
    record_->openQuery("select * from transactions where TransId=" + id);
    setWindowTitle(toQ("Editing Payment Transaction " + std::to_string(row.fieldByName("TransNumber").asInteger())));
    StatusBar1->showMessage(toQ(makeAuditText(
        row.fieldByName("TransAddedByOperatorId").asInteger(), row.fieldByName("TransAddedDate").asDateTime(),
        row.fieldByName("TransEditedByOperatorId").asInteger(), row.fieldByName("TransEditedDate").asDateTime())));
    const QDateTime when = storedDateTime(record_->value("TransDate"));
    DateTimePicker_TransDate->setDate(when.date());
    DateTimePicker_TransTime->setTime(when.time());
    addressId = row.fieldByName("fkAddressId").asInteger();
    computeHasAddress();

    DataSet ds;
    // Finds the invoices through the payments linked to this transaction. A zero link row written
    // by writeTransaction is enough, so an invoice of zero total gets its column back too.
    // NoInvoiceId is left out because its column is added below.
    DataModule_SQLServer->RunSelectQuery(
        ds, "select * from invoices where InvoiceId in (select distinct fkInvoiceId from InvoicePayments where fkTransId=" +
                id + " and fkInvoiceId<>" + std::to_string(remoteOptions.NoInvoiceId) + ") order by InvoiceNumber");
    hasInvoices = !ds.eof();
    for (; !ds.eof(); ds.next()) invoiceColumns.push_back(columnFromRow(ds));
    invoiceColumns.push_back(makeColumn(false));
    // Includes the non-invoiced column, whose payments are found by its NoInvoiceId.
    for (invoiceData_t& column : invoiceColumns) {
      DataSet payments;
      DataModule_SQLServer->RunSelectQuery(payments, "select * from InvoicePayments where fkTransId=" + id +
                                                         " and fkInvoiceId=" + std::to_string(column.invoiceId));
      for (; !payments.eof(); payments.next()) {
        // Rows of a method not loaded (the zero link rows of method -1) are skipped.
        const int i = rowOfMethod(payments.fieldByName("fkPaymentMethodId").asInteger());
        if (i == -1) continue;
        const Currency amount = payments.fieldByName("PaymentAmount").asCurrency();
        column.amounts[static_cast<size_t>(i)] = amount;
        // Adds this transaction's own payment back to get what was due before it. An invoice with
        // 20 outstanding and 30 paid here shows a balance of 50, and the 30 then reads as 20
        // under. The non-invoiced column has no balance to correct.
        if (column.invoiceId != remoteOptions.NoInvoiceId) column.outstandingBalance += amount;
      }
    }
  }
  // Comes after both branches, so that the bound controls start from the defaults of a new row or
  // the values of the stored one.
  binder_->setRecord(record_.get());

  EPOS_Frame_Checkbox_PrintTillReceipt->setChecked(localOptions.EPOS.printReceiptsByDefault);
  EPOS_Frame_Checkbox_PrintInvoice->setChecked(localOptions.EPOS.printInvoicesByDefault);
  EPOS_Frame_Checkbox_PrintSoldLabels->setChecked(localOptions.EPOS.printSoldLabelsByDefault);

  showAddress();

  // The grid: one fixed column and two fixed rows.
  QTableWidget* grid = StringGrid_Payments;
  grid->clear();
  grid->setColumnCount(static_cast<int>(invoiceColumns.size()) + 1);
  grid->setRowCount(paymentMethodCount + 2);
  // The later code writes through item(), which returns null for a cell without an item, so every
  // cell gets one here. The two heading rows are 32 pixels high to hold two lines of text.
  for (int r = 0; r < grid->rowCount(); ++r) {
    grid->setRowHeight(r, r < 2 ? 32 : 19);
    for (int c = 0; c < grid->columnCount(); ++c) {
      auto* item = new QTableWidgetItem;
      // Enabled but not editable, so that typing on a heading or a method name opens no editor.
      if (r < 2 || c == 0) item->setFlags(Qt::ItemIsEnabled);
      grid->setItem(r, c, item);
    }
  }
  for (int c = 0; c < grid->columnCount(); ++c) grid->setColumnWidth(c, 140);
  for (size_t c = 0; c < invoiceColumns.size(); ++c) {
    const invoiceData_t& column = invoiceColumns[c];
    std::string header = "Non-invoiced funds";
    const std::string date = fromQ(column.invoiceDate.toQDateTime().toString("dd/MM/yyyy"));
    // The number 0 belongs to an invoice that has not been saved yet, and its heading says New.
    if (column.inUse)
      header = column.invoiceNumber != 0 ? "Inv " + std::to_string(column.invoiceNumber) + " " + date : "New " + date;
    grid->item(0, static_cast<int>(c) + 1)->setText(toQ(header));
  }
  for (int m = 0; m < paymentMethodCount; ++m)
    grid->item(m + 2, 0)->setText(toQ(rowMethods_[static_cast<size_t>(m)].PaymentMethodName));

  balanceDue = Currency();
  paymentInFullRequired = false;
  if (hasInvoices) {
    const bool fromEditor = invoiceEditor != nullptr;
    // Invoices and sold labels can be printed only for a sale that is being finished, because its
    // invoice editor asks for the two answers afterwards.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_PrintInvoice, EPOS_Frame_Checkbox_PrintInvoice,
                                                      Label_PrintSoldLabels, EPOS_Frame_Checkbox_PrintSoldLabels})
      w->setVisible(fromEditor);
    // The options above may have ticked these boxes. They are cleared when hidden, so that
    // getPrintInvoice and getPrintSoldLabels do not answer yes to something the operator cannot
    // see.
    if (!fromEditor) {
      EPOS_Frame_Checkbox_PrintInvoice->setChecked(false);
      EPOS_Frame_Checkbox_PrintSoldLabels->setChecked(false);
    }
    Memo_PaymentsHelp->setPlainText(
        "Enter the amounts paid by the customer using each payment method into the grid above or double click a "
        "payment method to pay each invoice's outstanding balance.");
    if (hasAddress) {
      if (addedAddressInvoices) {
        Panel_ImportantMessage->setText("This contact has outstanding invoices which have been added to the total due.");
        Panel_ImportantMessage->show();
      }
    } else if (remoteOptions.RequirePaymentForInvoicedTransactionsWithNoAddress) {
      Panel_ImportantMessage->setText("No contact is linked to this invoiced transaction.  Payment must be made in full.");
      Panel_ImportantMessage->show();
      paymentInFullRequired = true;
    }
    // Balances are added with their sign: invoices of 50 and -20 make 30 due. This has to precede
    // updatePaymentStatus, which compares the payments with the sum.
    for (const invoiceData_t& column : invoiceColumns)
      if (column.inUse) balanceDue += column.outstandingBalance;
    Panel_TotalDue->setText(toQ(" Balance Due: " + money(balanceDue)));
    Panel_TotalDue->show();
    // Automatic payments only for a new transaction: an existing one shows the split it stored.
    if (editTransId == -1 && remoteOptions.AutomaticPaymentMethod) applyAutomaticPayments();
  } else {
    EPOS_Frame_Checkbox_PrintInvoice->setChecked(false);
    EPOS_Frame_Checkbox_PrintSoldLabels->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_PrintInvoice, EPOS_Frame_Checkbox_PrintInvoice,
                                                      Label_PrintSoldLabels, EPOS_Frame_Checkbox_PrintSoldLabels})
      w->hide();
    Memo_PaymentsHelp->setPlainText("Enter the amounts paid by the customer using each payment method into the grid above.");
    Panel_TotalDue->hide();
  }

  const bool editable = !readOnly;
  // Comes after the messages above because it uses the same panel, and being read-only takes
  // precedence over them.
  if (readOnly) {
    Panel_ImportantMessage->setText(
        "This transaction is read only because it cannot be edited by the current operator.  Changes cannot be saved.");
    Panel_ImportantMessage->show();
    SpeedButton_Cancel->setText("Close");
    for (QWidget* w : std::initializer_list<QWidget*>{Label_PrintTillReceipt, EPOS_Frame_Checkbox_PrintTillReceipt,
                                                      Label_PrintInvoice, EPOS_Frame_Checkbox_PrintInvoice,
                                                      Label_PrintSoldLabels, EPOS_Frame_Checkbox_PrintSoldLabels})
      w->hide();
  } else {
    SpeedButton_Cancel->setText("Cancel");
    Label_PrintTillReceipt->show();
    EPOS_Frame_Checkbox_PrintTillReceipt->show();
  }
  // SpeedButton_SaveClick tests readOnly as well and closes without writing, so hiding the button
  // is not the only guard.
  SpeedButton_Save->setVisible(editable);
  for (QWidget* w : std::initializer_list<QWidget*>{DateTimePicker_TransDate, DateTimePicker_TransTime,
                                                    DBLookupComboBox_TransLocation, DBEdit_TransDescription,
                                                    StringGrid_Payments, SpeedButton_OpenCashDrawer})
    w->setEnabled(editable);

  Frame_TopBar1->setCaption(fromQ(windowTitle()));
  // Needs the grid's items for the paid row and balanceDue for the message, so it cannot move
  // above them.
  updatePaymentStatus();
  fillPaymentCells();
  // Raised last, so that a script finds the window with its columns, totals and texts in place.
  callScriptEvent("onTransactionEditorLoaded", {ScriptArgument(getScriptWindowHandle(this))});
}

// ---- amounts ----

void TForm_TransactionEdit::applyAutomaticPayments() {
  // Changes the amounts alone and leaves the totals and cells to the caller. Balances of 50 and
  // -20 become 50 and -20 in the row of the default method, a total of 30. The non-invoiced column
  // is cleared and stays at zero.
  for (invoiceData_t& column : invoiceColumns) std::fill(column.amounts.begin(), column.amounts.end(), Currency());
  int i = rowOfMethod(remoteOptions.DefaultPaymentMethodId);
  // A default method that has no row here gives way to the first row. The test for no methods has
  // to come before the amounts are indexed, as there would be no row 0.
  if (i == -1) i = 0;
  if (paymentMethodCount == 0) return;
  for (invoiceData_t& column : invoiceColumns)
    if (column.inUse) column.amounts[static_cast<size_t>(i)] = column.outstandingBalance;
}

// Writes the stored amounts over whatever text the cells hold, with zero shown as an empty cell.
// Text and amount agree again afterwards, which is why the marks are dropped.
void TForm_TransactionEdit::fillPaymentCells() {
  for (size_t c = 0; c < invoiceColumns.size(); ++c)
    for (int m = 0; m < paymentMethodCount; ++m) {
      const Currency amount = invoiceColumns[c].amounts[static_cast<size_t>(m)];
      if (QTableWidgetItem* item = StringGrid_Payments->item(m + 2, static_cast<int>(c) + 1))
        item->setText(amount.isZero() ? QString() : toQ(formatCurrency(amount, false)));
    }
  markedCells_.clear();
  StringGrid_Payments->viewport()->update();
}

// The one place that works out the paid sums, totals and flags, from zero each time, so they hold
// no leftovers of earlier amounts. It has to run after a change to amounts and before the flags
// are relied on. It can throw MoneyOverflowError halfway; calling it again with the former amounts
// puts everything right.
void TForm_TransactionEdit::updatePaymentStatus() {
  methodTotals.assign(static_cast<size_t>(paymentMethodCount), Currency());
  totalPaid = invoicesPaid = nonInvoicedPaid = Currency();
  anyAmount = anyNonInvoicedAmount = false;
  ListView_PaymentMethodsSummary->clear();
  for (invoiceData_t& column : invoiceColumns) column.paid = Currency();
  for (int m = 0; m < paymentMethodCount; ++m)
    for (invoiceData_t& column : invoiceColumns) {
      const Currency a = column.amounts[static_cast<size_t>(m)];
      // The same amount counts by method and by column. With 50 cash on an invoice and 5 cash on
      // none, the cash line shows 55, invoicesPaid is 50 and nonInvoicedPaid is 5.
      methodTotals[static_cast<size_t>(m)] += a;
      column.paid += a;
      if (column.inUse) {
        invoicesPaid += a;
      } else {
        nonInvoicedPaid += a;
        // The flags look at single amounts, not at sums: 20 by one method and -20 by another add
        // up to nothing but are still payments to be saved and described.
        if (!a.isZero()) anyNonInvoicedAmount = true;
      }
      if (!a.isZero()) anyAmount = true;
    }
  bool drawerMethodUsed = false;
  for (int m = 0; m < paymentMethodCount; ++m) {
    const Currency total = methodTotals[static_cast<size_t>(m)];
    // A method whose amounts cancel out gets no line in the summary and does not ask for the cash
    // drawer.
    if (total.isZero()) continue;
    auto* line = new QTreeWidgetItem(ListView_PaymentMethodsSummary);
    line->setText(0, toQ(rowMethods_[static_cast<size_t>(m)].PaymentMethodName));
    line->setText(1, toQ(money(total)));
    line->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (rowMethods_[static_cast<size_t>(m)].OpenCashDrawer) drawerMethodUsed = true;
    totalPaid += total;
  }
  const transactions::PaymentStatus status = transactions::describePaymentStatus(
      hasInvoices, balanceDue, invoicesPaid, nonInvoicedPaid, totalPaid, anyAmount);
  Panel_TotalPaid->setText(toQ(status.paidText));
  setPanelColours(Panel_TotalPaid, QColor(0, 36, 0), status.refunded ? QColor(Qt::red) : QColor(0, 255, 0));
  // Row 1 holds the paid line, under the invoice's heading.
  for (size_t c = 0; c < invoiceColumns.size(); ++c)
    if (QTableWidgetItem* item = StringGrid_Payments->item(1, static_cast<int>(c) + 1))
      item->setText(toQ("Paid: " + money(invoiceColumns[c].paid)));
  SpeedButton_OpenCashDrawer->setVisible(drawerMethodUsed && localOptions.EPOS.cashDrawerConnected);
  // describePaymentStatus sets a colour when there are invoices. For another value neither branch
  // runs, and the label keeps its present colours, blue from the constructor unless an earlier
  // call changed them.
  if (status.panel == transactions::PaymentStatus::Colour::Green)
    setPanelColours(Panel_PaidMessage, kPanelGreen, Qt::white);
  else if (status.panel == transactions::PaymentStatus::Colour::Red)
    setPanelColours(Panel_PaidMessage, kPanelRed, Qt::white);
  Panel_PaidMessage->setText(toQ(status.message));
  // Funds paid against no invoice need a description, and may go to the contact's credit; an
  // operator who may not edit the transaction gets neither.
  Label_TransDescription->setVisible(anyNonInvoicedAmount);
  DBEdit_TransDescription->setVisible(anyNonInvoicedAmount);
  // Hidden for a read-only transaction because this button writes to the database by itself,
  // without going through Save.
  Button_AddToCredit->setVisible(anyNonInvoicedAmount && !readOnly);
  StringGrid_Payments->viewport()->update();
}

// Turns the text of one cell into its stored amount and refreshes the totals. The heading cells,
// the method names and positions outside the grid are ignored, so it can be called with whatever
// cell is current, including -1 for none.
void TForm_TransactionEdit::readCell(int row, int column, const std::string& text) {
  if (row < 2 || column < 1 || column > static_cast<int>(invoiceColumns.size())) return;
  if (row - 2 >= paymentMethodCount) return;
  // Column first, the opposite of this method's parameters; refuseMarkedCell and cellBackground
  // rely on the same order.
  const auto cell = std::make_pair(column, row);
  std::string t = text;
  // Text of spaces alone becomes empty here, as the search finds nothing and the whole string is
  // erased.
  t.erase(0, t.find_first_not_of(' '));
  t.erase(t.find_last_not_of(' ') + 1);
  Currency amount;
  try {
    // An empty cell, a lone minus sign or a lone point is an amount not begun or just begun. It
    // counts as zero, so the cell is not marked while the operator is still typing.
    amount = (t.empty() || t == "-" || t == ".") ? Currency() : parseCurrency(t);
  } catch (const ConvertError&) {
    // Still no amount (pasted text, say): the amount stays as it was and the cell is marked.
    markedCells_.insert(cell);
    StringGrid_Payments->viewport()->update();
    return;
  }
  Currency& stored = invoiceColumns[static_cast<size_t>(column - 1)].amounts[static_cast<size_t>(row - 2)];
  // Kept for the overflow below, because updatePaymentStatus reads the stored amounts and the new
  // one must be in place before it can be tried.
  const Currency before = stored;
  stored = amount;
  try {
    updatePaymentStatus();
  } catch (const MoneyOverflowError&) {
    // An amount whose totals money cannot hold is treated as one that is no amount.
    stored = before;
    markedCells_.insert(cell);
    // The failed call left the totals half made, so they are built again from the amount put back.
    // The cell still shows what was typed, and the mark stops a save until it is corrected.
    updatePaymentStatus();
    return;
  }
  // Reached when both the text and the totals were accepted. The viewport update has merely been
  // scheduled by then, so the repaint already finds the cell unmarked.
  markedCells_.erase(cell);
}

void TForm_TransactionEdit::StringGrid_PaymentsKeyUp() {
  const int row = StringGrid_Payments->currentRow();
  const int column = StringGrid_Payments->currentColumn();
  QTableWidgetItem* item = StringGrid_Payments->item(row, column);
  // There is no item when the grid has no current cell, since row and column are then -1.
  if (!item) return;
  // While the cell is being typed into, its text is that of the editor.
  if (cellEditor_ && cellEditor_->isVisible()) {
    readCell(row, column, fromQ(cellEditor_->text()));
    return;
  }
  readCell(row, column, fromQ(item->text()));
}

// Pays one invoice in full by the method clicked and replaces whatever its column held. With 50
// due, 20 in cash and 10 by card, a double click on the card row leaves card 50 and cash empty.
void TForm_TransactionEdit::StringGrid_PaymentsDblClick(int row, int column) {
  if (row < 2 || row >= StringGrid_Payments->rowCount() || column < 1 || column >= StringGrid_Payments->columnCount())
    return;
  invoiceData_t& data = invoiceColumns[static_cast<size_t>(column - 1)];
  // The non-invoiced column has no balance that could be filled in, so its amounts have to be
  // typed.
  if (!data.inUse) {
    showEposMessage("Payment amounts cannot be set by double-clicking in this column because it is not invoiced.  As "
                    "there is no invoice, the amount paid is determined by the values entered.",
                    "Cannot Automatically Set Amount", MB_ICONERROR);
    return;
  }
  std::fill(data.amounts.begin(), data.amounts.end(), Currency());
  data.amounts[static_cast<size_t>(row - 2)] = data.outstandingBalance;
  // The texts have to be rewritten too: the amounts were changed directly, and a cell left with
  // its old text would be read back into them at the next key release.
  fillPaymentCells();
  updatePaymentStatus();
}

// The tests run from the strongest: a mark wins over everything, then come the method names, the
// heading and the paid row. The paid row compares exactly, so with 50 due both 49.99 and 50.01 are
// red. It reads the sums of the last updatePaymentStatus.
QColor TForm_TransactionEdit::cellBackground(int column, int row) const {
  if (markedCells_.count({column, row})) return kMarkedCell;
  if (column == 0) return row < 2 ? palette().color(QPalette::Window) : kMoneyGreen;
  if (row == 0) return kSkyBlue;
  const bool invoice =
      column - 1 < static_cast<int>(invoiceColumns.size()) && invoiceColumns[static_cast<size_t>(column - 1)].inUse;
  if (row == 1) {
    if (!invoice) return kNonInvoicedPaidRow;
    const invoiceData_t& data = invoiceColumns[static_cast<size_t>(column - 1)];
    return data.paid == data.outstandingBalance ? kPanelGreen : kPanelRed;
  }
  return invoice ? kInvoiceCell : kNonInvoicedCell;
}

// The window's font is set in points, for which QFont has no pixel size to give. QFontInfo reports
// the size of the font actually in use.
int TForm_TransactionEdit::getGridFontHeight() const { return QFontInfo(StringGrid_Payments->font()).pixelSize(); }

// Runs before the watched control handles the key. A press can therefore be stopped here, while
// the text is read on release, when the control has already taken the character in.
bool TForm_TransactionEdit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Closes the whole window even while a cell is being typed into, because the cell editor does
    // not get to see the key.
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
    const bool inGrid = watched == StringGrid_Payments || watched->objectName() == "InplaceEdit_Payments";
    // Characters the amount cannot hold are discarded; editing and navigation keys pass.
    const QString typed = key->text();
    // Arrow and function keys give no text, and Backspace, Tab, Enter and Delete give codes below
    // 32 or 127, so they count as not printable and pass through.
    const bool printable = typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() != 127;
    // Keys held with Ctrl pass, which lets text be pasted. Pasted text is not checked character by
    // character; readCell judges it as a whole and marks the cell if it is no amount.
    if (inGrid && printable && !(key->modifiers() & Qt::ControlModifier) && !isNumericEntryKey(keyEventChar(key)))
      return true;
  } else if (event->type() == QEvent::KeyRelease) {
    // The name set in createEditor identifies the line edit, which is what makes the cast below
    // valid.
    if (watched->objectName() == "InplaceEdit_Payments") {
      // While the cell is being typed into, its text is that of the editor.
      readCell(StringGrid_Payments->currentRow(), StringGrid_Payments->currentColumn(),
               fromQ(static_cast<QLineEdit*>(watched)->text()));
    } else if (watched == StringGrid_Payments) {
      StringGrid_PaymentsKeyUp();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- address ----

void TForm_TransactionEdit::showAddress() {
  // The panel's colour says whether the transaction has an address.
  auto setAddressPanelColour = [this](const QColor& back) {
    QPalette p = Panel_Address->palette();
    p.setColor(QPalette::Window, back);
    Panel_Address->setPalette(p);
    // A plain child widget does not paint its palette's background by itself; without this the new
    // colour would not show.
    Panel_Address->setAutoFillBackground(true);
  };
  if (hasAddress) {
    setAddressPanelColour(QColor(0, 0, 255));
    DataSet ds;
    // The inner joins need the address, its contact and the contact's type. If one of them is
    // missing there is no row, and the label shows an error text instead of a name.
    DataModule_SQLServer->RunSelectQuery(
        ds, "SELECT addresses.calc_NameAndAddress, contacts.ContactNumber, ContactTypes.ContactTypeName FROM ((addresses "
            "INNER JOIN contacts ON contacts.ContactId=addresses.fkContactId) INNER JOIN ContactTypes ON "
            "ContactTypes.ContactTypeId=contacts.fkContactTypeId) WHERE AddressId=" +
                std::to_string(addressId));
    if (ds.eof())
      Label_Contact->setText(" Error retreiving address details.");
    else
      Label_Contact->setText(toQ(" " + ds.fieldByName("calc_NameAndAddress").asString() + " (" +
                                 ds.fieldByName("ContactNumber").asString() + " " +
                                 ds.fieldByName("ContactTypeName").asString() + ")"));
    SpeedButton_ViewContact->show();
    // Tested each time the address is shown, as the opener is set from outside and may be absent.
    SpeedButton_ViewContact->setEnabled(static_cast<bool>(contactEditorOpener()));
  } else {
    setAddressPanelColour(QColor(128, 128, 128));
    Label_Contact->setText(" No contact has been specified for this transaction");
    SpeedButton_ViewContact->hide();
  }
}

// Changes the address and its panel; the invoice columns stay as loadTransaction made them. The
// new address reaches the database with the save.
void TForm_TransactionEdit::Label_ChangeAddressClick() {
  int chosen = -1;
  {
    TForm_AddressPicker picker(this);
    picker.initialise("Select Transaction Address");
    showModal(picker);
    chosen = picker.getSelectedAddressId();
  }
  // The picker answers -1 when no address was selected, and the present one is then kept.
  if (chosen == -1) return;
  addressId = chosen;
  computeHasAddress();
  showAddress();
}

void TForm_TransactionEdit::SpeedButton_ViewContactClick() {
  // Repeats what the button's state already says, so that calling the method directly does not
  // invoke an empty function.
  if (!hasAddress || !contactEditorOpener()) return;
  const int contactId = readAddressContactId(addressId);
  if (contactId == -1 || contactId == remoteOptions.NoContactId) {
    showEposMessage("The contact was not found in the database", "Contact Not Found", MB_ICONERROR);
    return;
  }
  contactEditorOpener()(this, contactId);
  // The contact may have been changed in the editor, so its name and address are read from the
  // database again.
  showAddress();
}

void TForm_TransactionEdit::SpeedButton_OpenCashDrawerClick() { transactions::openCashDrawer(true); }

// ---- answers ----

bool TForm_TransactionEdit::getPrintInvoice() const { return EPOS_Frame_Checkbox_PrintInvoice->isChecked(); }
bool TForm_TransactionEdit::getPrintSoldLabels() const { return EPOS_Frame_Checkbox_PrintSoldLabels->isChecked(); }
bool TForm_TransactionEdit::getPrintReceipt() const { return EPOS_Frame_Checkbox_PrintTillReceipt->isChecked(); }
void TForm_TransactionEdit::setPrintReceipt(bool value) { EPOS_Frame_Checkbox_PrintTillReceipt->setChecked(value); }
// Looked up in the database at each call, so it follows a change of address.
int TForm_TransactionEdit::getContactId() const { return readAddressContactId(addressId); }

// accept, reject and the window's close button all end here. The binder lets go before the record
// is destroyed, as it holds a pointer to it. The saved ident and the flags are left alone, because
// callers ask for them after the window has closed.
void TForm_TransactionEdit::done(int result) {
  // Closing drops an appended or edited row that was not posted.
  binder_->setRecord(nullptr);
  record_.reset();
  QDialog::done(result);
}

// ---- saving ----

namespace {

// Takes the caption first, while showEposMessage takes the text first.
void refuse(const std::string& caption, const std::string& text) { showEposMessage(text, caption, MB_ICONERROR); }

}  // namespace

// Names one marked cell, moves the operator to it and returns true, which tells the caller to
// stop. With several marked cells the others come up at the following attempts.
bool TForm_TransactionEdit::refuseMarkedCell() {
  if (markedCells_.empty()) return false;
  // The pair is column, then row. readCell marks no row above 2 and no column below 1, so both the
  // heading item and the method at row - 2 exist.
  const auto [column, row] = *markedCells_.begin();
  const std::string heading = fromQ(StringGrid_Payments->item(0, column)->text());
  const std::string method = rowMethods_[static_cast<size_t>(row - 2)].PaymentMethodName;
  refuse("Invalid Amount", "The amount entered in the " + heading + " column for " + method +
                               " is not a valid amount.  Please correct it before saving.");
  StringGrid_Payments->setCurrentCell(row, column);
  StringGrid_Payments->setFocus();
  return true;
}

// True means that a message was shown and nothing may be written; the first reason found ends the
// checks. It reads the paid sums and flags, so updatePaymentStatus has to run just before.
bool TForm_TransactionEdit::refuseSave() {
  // A cell whose text is no amount comes first: its amount is not what the operator sees.
  if (refuseMarkedCell()) return true;
  // With invoices an empty grid passes this test, as leaving them unpaid can be intended; whether
  // that is allowed is decided by the options below.
  if (!hasInvoices && !anyAmount) {
    refuse("No Payments", "No payments have been entered for this transaction.");
    return true;
  }
  if (anyNonInvoicedAmount && remoteOptions.RequireDescriptionForTransactionsWithNoInvoices &&
      DBEdit_TransDescription->text().isEmpty()) {
    refuse("Description Required",
           "A description is required for this transaction because it contains one or more non-invoiced payments.  "
           "Please enter a description before commiting this transaction.");
    DBEdit_TransDescription->setFocus();
    return true;
  }
  // Looks at each invoice and not at the total: two invoices of 50 paid with 60 and 40 are refused
  // although 100 was due and 100 was paid.
  if (paymentInFullRequired)
    for (const invoiceData_t& column : invoiceColumns)
      if (column.inUse && column.paid != column.outstandingBalance) {
        refuse("Not Allowed",
               "Cannot continue because this transaction requries payment in full for each invoice (this does not "
               "apply payments in the non-invoiced column).");
        return true;
      }
  const remoteOptions_t& o = remoteOptions;
  // When all four deviations are allowed there is nothing to compare, and the loop is skipped.
  if (!(o.AllowTransactionOverPayments && o.AllowTransactionUnderPayments && o.AllowTransactionOverRefunding &&
        o.AllowTransactionUnderRefunding))
    for (const invoiceData_t& column : invoiceColumns) {
      if (!column.inUse) continue;
      // The sign decides which pair of options applies. For -50 due, -60 paid is over refunded and
      // -30 paid is under refunded. A zero balance counts as positive, so 5 paid on it is an
      // overpayment.
      const bool positive = column.outstandingBalance >= Currency(0);
      const char* text = nullptr;
      if (!o.AllowTransactionOverPayments && positive && column.paid > column.outstandingBalance)
        text = "Cannot continue because this transaction contains overpaid positive invoices which have been "
               "disallowed.  Consult your server administrator to allow this option.";
      else if (!o.AllowTransactionUnderPayments && positive && column.paid < column.outstandingBalance)
        text = "Cannot continue because this transaction contains underpaid positive invoices which have been "
               "disallowed.  Consult your server administrator to allow this option.";
      else if (!o.AllowTransactionOverRefunding && !positive && column.paid < column.outstandingBalance)
        text = "Cannot continue because this transaction contains over refunded invoices which have been "
               "disallowed.  Consult your server administrator to allow this option.";
      else if (!o.AllowTransactionUnderRefunding && !positive && column.paid > column.outstandingBalance)
        text = "Cannot continue because this transaction contains under refunded invoices which have been "
               "disallowed.  Consult your server administrator to allow this option.";
      if (text) {
        refuse("Not Allowed", text);
        return true;
      }
    }
  return false;
}

// Writes the sale's invoice if it is new, then the transaction's row, its payments, and the
// balances that depend on them. Each step needs the ids or rows of the one before. A failure
// leaves by exception before the commit, and the window's own members are changed after it, so the
// operator can correct the cause and save again.
void TForm_TransactionEdit::writeTransaction() {
  TDataModule_SQLServer& database = mainDatabase();
  TransactionGuard transaction(database);
  // The invoice ids of the columns as this save writes them; the window's own stay as they are
  // until the save is kept.
  std::vector<int> invoiceIds;
  // Runs parallel to invoiceColumns: index c is the same column in both.
  for (const invoiceData_t& column : invoiceColumns)
    invoiceIds.push_back(column.inUse ? column.invoiceId : remoteOptions.NoInvoiceId);
  if (invoiceEditor) {
    // The unsaved invoice is stored inside this database transaction, so that a sale and its
    // payments are kept or dropped together.
    if (invoiceEditor->getInvoiceId() == -1) invoiceEditor->saveInvoice();
    // The editor can still answer -1 for its own id after the save; the new one is then found
    // through getSavedInvoiceId.
    const int savedInvoiceId = invoiceEditor->getInvoiceId() == -1 ? invoiceEditor->getSavedInvoiceId()
                                                                   : invoiceEditor->getInvoiceId();
    if (savedInvoiceId == -1) throw DatabaseError("The invoice was not saved, so its payments cannot be written.");
    // The column of the new invoice is recognised by its number 0, and it takes the id just given.
    // Without this its payments would be linked to -1.
    for (size_t c = 0; c < invoiceColumns.size(); ++c)
      if (invoiceColumns[c].inUse && invoiceColumns[c].invoiceNumber == 0) invoiceIds[c] = savedInvoiceId;
  }

  // The row is posted from a copy, so that a rollback leaves the window's row as it was.
  RecordEditor row(*record_);
  const QDate day = DateTimePicker_TransDate->date();
  const QTime time = DateTimePicker_TransTime->time();
  const DateTime now = DateTime::now();
  // Joins the two controls into one value; the row keeps date and time in a single field.
  row.setDateTime("TransDate", DateTime(day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()));
  row.setValue("fkAddressId", addressId);
  // The edited fields are written for a new transaction too, with the same moment as the added
  // ones.
  row.setValue("TransEditedByOperatorId", currentOperator.getOperatorId());
  row.setDateTime("TransEditedDate", now);
  int transId = editTransId;
  int transNumber = -1;
  if (editTransId == -1) {
    row.setValue("TransAddedByOperatorId", currentOperator.getOperatorId());
    row.setDateTime("TransAddedDate", now);
    // A new row gets its ident and its transaction number in this one step.
    const postedRecord_t posted = postWithNextNumber(recordNumberKind_t::Transaction, row);
    transId = posted.id;
    transNumber = posted.number;
  } else {
    // An existing transaction keeps its number; only its contents change.
    transNumber = static_cast<int>(row.asLargeInt("TransNumber"));
    row.post();
    // The old payments are removed and the grid's amounts written afresh below, so amounts that
    // were cleared or moved to another method leave no row behind. This has to precede the
    // inserts.
    database.RunExecQuery("delete from InvoicePayments where fkTransId=" + std::to_string(editTransId));
  }

  // Collects the contacts whose totals the payments may change: that of the transaction's address
  // and those of the invoices' own addresses, which can differ.
  std::vector<int> contacts{readAddressContactId(addressId)};
  for (size_t c = 0; c < invoiceColumns.size(); ++c) {
    const invoiceData_t& column = invoiceColumns[c];
    const int invoiceId = invoiceIds[c];
    bool written = false;
    for (int m = 0; m < paymentMethodCount; ++m) {
      const Currency amount = column.amounts[static_cast<size_t>(m)];
      // Zero amounts are not stored, so a missing row and an empty cell mean the same when the
      // transaction is loaded again.
      if (amount.isZero()) continue;
      // Each row's own method: the options may have been reloaded in another order since.
      // The amount bound as the text it would be written with.
      database.RunExecQuery("insert into InvoicePayments(fkPaymentMethodId,fkInvoiceId,PaymentAmount,fkTransId) values(?,?,?,?)",
                            {rowMethods_[static_cast<size_t>(m)].PaymentMethodId, invoiceId,
                             formatCurrencyPlain(amount), transId});
      written = true;
    }
    // An invoice of zero total has no payment that would tie it to this transaction. When nothing
    // is due altogether it gets a row of 0.00 under method -1, by which loadTransaction finds it
    // again; the row fills no cell, as -1 has no method row.
    if (!written && balanceDue.isZero() && column.inUse && column.invoiceTotal.isZero())
      database.RunExecQuery("insert into InvoicePayments(fkPaymentMethodId,fkInvoiceId,PaymentAmount,fkTransId) "
                            "values(-1,?,0.00,?)",
                            {invoiceId, transId});
    // Comes after this column's payment rows are in the table, and before the contacts' totals are
    // brought up to date.
    invoices::updateOutstandingBalance(invoiceIds[c]);
    if (column.inUse) {
      DataSet ds;
      if (database.selectRow(ds, "select fkContactId from addresses where AddressId in (select fkInvoiceAddressId from "
                                 "invoices where InvoiceId=?)",
                             {invoiceIds[c]}))
        contacts.push_back(ds.field(0).asInteger());
    }
  }
  // Several invoices often belong to one contact. unique removes neighbours only, so the list is
  // sorted first, and each contact's total is then updated once.
  std::sort(contacts.begin(), contacts.end());
  contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());
  for (const int contactId : contacts) updateTotalOutstanding(contactId);
  transaction.commit();

  // Kept: the window takes what was written.
  record_ = std::make_unique<RecordEditor>(row);
  // Replacing record_ above destroyed the record the binder was pointing to, so the new one has to
  // be handed over straight away.
  binder_->setRecord(record_.get());
  // Done after the commit, so that a rolled back save does not leave an invoice id here that the
  // database does not have.
  for (size_t c = 0; c < invoiceColumns.size(); ++c) invoiceColumns[c].invoiceId = invoiceIds[c];
  savedTransId = transId;
  savedTransNumber = transNumber;
}

// Once writeTransaction has returned, the transaction counts as saved and the window closes with
// accept, whether or not the receipt could be printed. Before that point a refusal or an error
// leaves the window open with its amounts.
void TForm_TransactionEdit::SpeedButton_SaveClick() {
  // The message boxes and printing below can let further events in, and a second click must not
  // write the transaction twice.
  if (saving) return;
  saving = true;
  SpeedButton_Save->setEnabled(false);
  // Has to be called on every way out, or the button would stay disabled and later clicks would be
  // ignored.
  auto stop = [this] {
    saving = false;
    SpeedButton_Save->setEnabled(true);
  };
  if (readOnly) {
    stop();
    reject();
    return;
  }
  // The checks read sums and flags, which are made fresh from the amounts here.
  updatePaymentStatus();
  if (refuseSave()) {
    stop();
    return;
  }
  try {
    writeTransaction();
  } catch (const std::exception& e) {
    // Nothing of the save was kept: the invoice editor goes back to its unsaved invoice.
    if (invoiceEditor) invoiceEditor->forgetRolledBackSave();
    // The two particular errors are tested first, as each has its own caption or text; the general
    // message at the end would fit them as well.
    if (const auto* refused = dynamic_cast<const SaleRefusedError*>(&e))
      showMessageBox(this, refused->caption(), refused->boxText(), MsgIcon::Error);
    else if (dynamic_cast<const MoneyOverflowError*>(&e))
      showMessageBox(this, "Amount too large", std::string("The transaction could not be saved.\n\n") + e.what(),
                     MsgIcon::Error);
    else
      showMessageBox(this, "Cannot Save Transaction", std::string("The transaction could not be saved.\n\n") + e.what(),
                     MsgIcon::Error);
    stop();
    return;
  }
  // Committed: the transaction is saved whatever happens to its receipt.
  saved = true;
  if (getPrintReceipt()) {
    try {
      // An empty printer name and a width of -1 select this computer's receipt printer and width.
      // The result is not needed, since printReceipt shows the reason itself when it fails.
      transactions::printReceipt(savedTransId, "", -1);
      const int contactId = getContactId();
      // A statement follows the receipt only for a real contact who still has a balance, and if a
      // printer for it was set. The balance is read last, so the database is not asked when one of
      // the other conditions already fails.
      if (contactId != remoteOptions.NoContactId && contactId != -1 && statementPrinter() &&
          !readContactTotalOutstanding(contactId).isZero())
        statementPrinter()(contactId);
    } catch (const std::exception& e) {
      showMessageBox(this, "Cannot Print Receipt",
                     std::string("The transaction was saved, but its receipt could not be printed.\n\n") + e.what(),
                     MsgIcon::Error);
    }
  }
  stop();
  // Ends in done, which drops the record; wasSaved and the transaction's ident can still be asked
  // for afterwards.
  accept();
}

// Books the non-invoiced total as a credit of the address's contact. The credit is written at once
// in a database transaction of its own, not together with the payments when Save is pressed. It
// needs a contact and a description.
void TForm_TransactionEdit::Button_AddToCreditClick() {
  // The non-invoiced total is what the grid holds; a cell whose text is no amount would book
  // its previous amount while the screen shows another.
  updatePaymentStatus();
  if (refuseMarkedCell()) return;
  if (addressId == -1 || addressId == remoteOptions.NoAddressId) {
    refuse("No Contact", "Cannot add to credit because no contact is associated with this transaction.");
    return;
  }
  const std::string description = fromQ(DBEdit_TransDescription->text());
  if (description.empty()) {
    refuse("Description Required",
           "Cannot add to credit because no transaction description is entered.  Enter a description and try again.");
    return;
  }
  const int contactId = readAddressContactId(addressId);
  if (contactId == -1) {
    refuse("Cannot Add to Credit", "Unable to locate contact record.  The contact may have been removed by another user.");
    return;
  }
  try {
    TransactionGuard transaction(mainDatabase());
    // The description is free text from the operator and is bound as a parameter, so a quote in it
    // cannot break the statement. The other values are formatted by the program.
    mainDatabase().RunExecQuery(
        "insert into CreditTransactions (TransactionDate, InAmount, OutAmount, TransactionDescription, fkContactId) "
        "values ('" +
            dateToSqlText(DateTime::now()) + "', " + formatCurrencyPlain(nonInvoicedPaid) + ", 0, ?, " +
            std::to_string(contactId) + ")",
        {description});
    // Inside the same database transaction as the insert, so the entry and the contact's balance
    // are kept together or not at all.
    updateCreditBalance(contactId);
    transaction.commit();
  } catch (const std::exception& e) {
    showMessageBox("Cannot Add to Credit", std::string("The credit could not be added.\n\n") + e.what(), MsgIcon::Error);
    return;
  }
  showEposMessage("Non invoiced funds added to credit.", "Added to Credit", 0);
}

// ---- the sale's payment window ----

namespace {

// Lets the invoice editor use this window through an interface. The calls come in order:
// editForInvoiceEditor, showModal, then the answers, which stay readable after closing because the
// window lives as long as the adapter.
class SaleTransactionEditorAdapter : public invoices::SaleTransactionEditor {
 public:
  explicit SaleTransactionEditorAdapter(TForm_EditInvoice* owner) : window_(std::make_unique<TForm_TransactionEdit>(owner)) {}
  void editForInvoiceEditor(TForm_EditInvoice* editor) override { window_->editForInvoiceEditor(editor); }
  // The leading colons call the global function; without them the name would mean this member.
  void showModal() override { ::showModal(*window_); }
  bool wasSaved() const override { return window_->wasSaved(); }
  bool getPrintInvoice() const override { return window_->getPrintInvoice(); }
  bool getPrintSoldLabels() const override { return window_->getPrintSoldLabels(); }
  int getTransactionId() const override { return window_->getTransactionId(); }

 private:
  // The window is also a Qt child of the invoice editor. The adapter has to be destroyed before
  // that editor, since its deletion takes the window out of the parent's list; the other way round
  // it would be deleted twice.
  std::unique_ptr<TForm_TransactionEdit> window_;
};

}  // namespace

// Has to run before the invoice editor asks for a payment window. The factory makes a new adapter,
// and with it a new window, for each request.
void transactions::registerSaleTransactionEditor() {
  invoices::setSaleTransactionEditorFactory(
      [](TForm_EditInvoice* owner) { return std::make_unique<SaleTransactionEditorAdapter>(owner); });
}
