#pragma once
// The invoice editor: the modal window in which one invoice is built or changed (date and time,
// site location, status, reference, notes, the two addresses and the lines), and through which
// every till sale is saved. Every opener does the same:
//
//   TForm_EditInvoice editor(owner);
//   editor.loadInvoice(invoiceId);          // -1: a new invoice
//   showModal(editor);
//   if (editor.wasSaved()) refresh(editor.getSavedInvoiceId());
//
// The till basket fills a new invoice before showing it: addLine (line, false) for each of its
// lines, refreshLinesAndTotals (false), both address frames set to its address,
// applyDefaultInvoiceReference, notifyAddressChanged. The payment's editor calls saveInvoice
// inside its own transaction and reads getSavedInvoiceId.
//
// The invoice row is edited in memory; only saveInvoice writes, in one transaction: the row,
// its lines, the sold items, the drops that carry them, the invoice's totals and balance, the
// item statuses the lines ask for and the contacts' outstanding totals.
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "invoices/invoiceline.h"
#include "ui/comboboxdata.h"
#include "values/currency.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimeEdit;
class QToolButton;
class QTreeWidget;
class RecordBinder;
class RecordEditor;
class TFrame_AddressPicker;
class TFrame_TopBar;
struct SectionOpeners;

// A save refused because a line's item was sold elsewhere since it was added, or (refund) was
// refunded since the sale a refund line refunds; the text names the item and the invoice.
class SaleRefusedError : public std::runtime_error {
 public:
  explicit SaleRefusedError(const std::string& refusal, bool refund = false)
      : std::runtime_error(refusal), refund_(refund) {}
  bool isRefund() const { return refund_; }
  const char* caption() const { return refund_ ? "Cannot Refund Item" : "Cannot Sell Item"; }
  // The one text of the refusal's box, wherever the sale or refund is refused: the refusal and
  // that nothing of it was saved.
  std::string boxText() const;

 private:
  bool refund_ = false;
};

class TForm_EditInvoice : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_EditInvoice(QWidget* owner = nullptr);
  ~TForm_EditInvoice() override;

  // Fills the window with the invoice (-1: a new one). Database errors reach the caller.
  void loadInvoice(int invoiceId);
  // Appends a copy of the line; with refresh the list is rebuilt and its last line selected
  // (totals money cannot hold throw MoneyOverflowError and leave the line out).
  void addLine(InvoiceLine line, bool refresh);
  // The same without the selection.
  void appendLine(InvoiceLine line, bool refresh);
  // Deletes the line at once when it is there; an item created for this sale goes with it
  // (neither asked nor the delete right checked).
  void deleteLine(int index);
  void clearLines();
  int getLineCount() const { return static_cast<int>(lines_.size()); }
  // Rebuilds the lines list and the five totals; keepListState keeps selection and scrolling.
  // Totals money cannot hold throw MoneyOverflowError and leave the window as it was.
  void refreshLinesAndTotals(bool keepListState);
  // Raises "onInvoiceEditorAddressChanged" with the window's handle and the two address ids.
  void notifyAddressChanged();
  // An empty reference takes the default reference of the invoice address's contact, else of
  // the customer address's contact when the two addresses differ.
  void applyDefaultInvoiceReference();

  // The rights, the items sold elsewhere since their lines were added, the missing PAT numbers
  // and the status levels; false when refused (shown).
  bool validateInvoice();
  // False when an item of the lines lacks the PAT number its type asks for (the list shown).
  bool checkPatNumbers();
  // Writes everything in one transaction and returns true; a failure of any kind rolls it all
  // back, enables Save again and reaches the caller: SaleRefusedError for a line whose item was
  // sold elsewhere since it was added, MoneyOverflowError for totals money cannot hold,
  // DatabaseError for a refused statement. "onInvoiceEditorSaved" follows the outermost commit.
  bool saveInvoice();
  // After saveInvoice ran inside a caller's transaction that then rolled back: the window goes
  // back to the invoice as it was before that save, unsaved, for another try.
  void forgetRolledBackSave();

  bool wasSaved() const { return saved_; }
  int getSavedInvoiceId() const { return savedInvoiceId_; }
  int getSavedInvoiceNumber() const { return savedInvoiceNumber_; }
  int getSavedInvoiceAddressId() const { return savedInvoiceAddressId_; }
  int getSavedCustomerAddressId() const { return savedCustomerAddressId_; }
  int getInvoiceId() const { return invoiceId_; }
  // The loaded row's number; 0 for a new invoice.
  int getInvoiceNumber() const { return invoiceNumber_; }
  Currency getInvoiceTotal() const { return invoiceTotal_; }
  Currency getBalanceDue() const { return invoiceTotal_ - paymentsTotal_; }
  bool isExistingInvoice() const { return existing_; }
  bool isReadOnly() const { return readOnly_; }
  const std::vector<InvoiceLine>& getLines() const { return lines_; }
  // The payments total: what the transactions of the Transactions tab paid towards this invoice.
  Currency getPaymentsTotal() const { return paymentsTotal_; }
  // False while the payments could not be read (the last read of the Transactions tab failed).
  bool paymentsWereRead() const { return paymentsRead_; }
  // The window moves 32 pixels down and right at its next painting (a refund's window, so that
  // it does not cover the invoice it refunds).
  void setCascadeOffsetPending(bool pending) { cascadeOffsetPending_ = pending; }

  void JvArrowButton_SaveClick();
  void SaveandPrintInvoice1Click();
  void Button_CancelClick();
  void Label_NowClick();
  void Button_CopyToInvoiceAddressClick();   // "<"
  void Button_CopyToCustomerAddressClick();  // ">"

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QDateEdit* DateTimePicker_InvoiceDate = nullptr;
  QTimeEdit* DateTimePicker_InvoiceTime = nullptr;
  QPushButton* Label_Now = nullptr;
  QComboBox* DBLookupComboBox_Location = nullptr;
  QComboBox* DBLookupComboBox_InvoiceStatus = nullptr;
  QLineEdit* DBEdit_InvoiceReference = nullptr;
  QCheckBox* DBCheckBox_Supported = nullptr;
  QPlainTextEdit* DBMemo_InvoiceNotes = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker_InvoiceAddress = nullptr;
  TFrame_AddressPicker* Frame_AddressPicker_CustomerAddress = nullptr;
  QPushButton* Button_CopyToInvoiceAddress = nullptr;
  QPushButton* Button_CopyToCustomerAddress = nullptr;
  QLabel* Panel_ReadOnlyInvoice = nullptr;

  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet_InvoiceLines = nullptr;
  QWidget* TabSheet_Transactions = nullptr;
  QTreeWidget* ListView_Lines = nullptr;
  QTreeWidget* ListView_Transactions = nullptr;
  QPushButton* Button_NewTransaction = nullptr;
  QPushButton* Button_EditTransaction = nullptr;
  QPushButton* Button_DeleteTransaction = nullptr;
  QPushButton* SpeedButton_PrintTransReceipt = nullptr;
  QPushButton* Button_RefreshTransactions = nullptr;

  // The line commands.
  QPushButton* Button_AddLine = nullptr;
  QPushButton* Button_AddItem = nullptr;
  QPushButton* Button_AddService = nullptr;
  QPushButton* Button_EditLine = nullptr;
  QPushButton* Button_DeleteLine = nullptr;
  QPushButton* Button_ViewItem = nullptr;
  QGroupBox* GroupBox_Discount = nullptr;
  QPushButton* Button_DiscountSelected = nullptr;
  QPushButton* Button_DiscountAll = nullptr;
  QGroupBox* GroupBox_Credit = nullptr;
  QPushButton* Button_DeductSelected = nullptr;
  QPushButton* Button_DeductAll = nullptr;
  QGroupBox* GroupBox_Refund = nullptr;
  QPushButton* Button_RefundSelected = nullptr;
  QPushButton* Button_RefundAll = nullptr;
  QGroupBox* GroupBox_SoldLabels = nullptr;
  QPushButton* Button_PrintSelectedSoldLabels = nullptr;

  QLabel* Label_SubTotal = nullptr;
  QLabel* Label_TaxTotal = nullptr;
  QLabel* Label_InvoiceTotal = nullptr;
  QLabel* Label_Balance = nullptr;

  // Saving: the arrow button and its one menu entry.
  QToolButton* JvArrowButton_Save = nullptr;
  QMenu* PopupMenu_Save = nullptr;
  QAction* SaveandPrintInvoice1 = nullptr;
  QPushButton* Button_Cancel = nullptr;

  // Completing a sale.
  QWidget* Panel_SaleButtons = nullptr;
  QPushButton* Button_ArrangeDelivery = nullptr;
  QPushButton* Button_DontDeliver = nullptr;
  QPushButton* Button_CancelSale = nullptr;

  // ---- the line commands (invoiceeditorlines.cpp) ----
  // Each works on the lines and then refreshes the list and totals; the changing ones do
  // nothing on a read-only invoice. "Selected" are the highlighted lines, the current line the
  // first of them.
  void addItem();             // "Add Item": an item that may be sold, to the default sold status
  void addService();          // "Add Service": through the service picker's opener
  void addBlankLine();        // "Add Line": a blank line through the line editor
  void editSelectedLine();    // "Edit", double click and Enter: the current line in the line editor
  void deleteSelectedLines();  // "Delete", after a question
  void discountLines(bool selectedOnly);  // "Discount Selected" / "Discount All"
  void Button_ViewItemClick();            // the current line's item in the item editor
  void Button_PrintSoldLabelsClick();     // sold labels of the selected lines' items

  // The service picker, which its own code registers: the picked service's id, nothing when
  // none was picked. "Add Service" is disabled until it is registered.
  using ServicePickerOpener = std::function<std::optional<int>(QWidget* owner)>;
  static void setServicePickerOpener(ServicePickerOpener opener);

  // ---- refunds, credit and the Transactions tab (invoiceeditorpayments.cpp) ----
  // "Refund Selected" / "Refund All": a second editor, owned by this one, on a new invoice of
  // the negated lines, completed like a sale; this window and its invoice stay as they are.
  void refundLines(bool selectedOnly);
  // "Deduct Selected" / "Deduct All": one credit row per line out of the chosen contact's
  // credit and the contact's balance recomputed, in one transaction; the invoice is unchanged.
  void deductFromCredit(bool selectedOnly);
  // Lists the transactions that paid this invoice and sums what each paid towards it into the
  // payments total; keepListState keeps selection and scrolling.
  void refreshTransactions(bool keepListState);
  // The transaction of the current list entry; -1 when none.
  int getSelectedTransactionId() const;
  void newTransaction();               // "New Transaction"
  void editSelectedTransaction();      // "Edit Transaction", double click and Enter
  void deleteSelectedTransaction();    // "Delete"
  void SpeedButton_PrintTransReceiptClick();  // "Print Receipt"

  // ---- completing a sale (invoiceeditorsale.cpp) ----
  // Validates the new invoice, with delivery books its drop, hands the invoice to the payment's
  // editor (which saves it), prints what the operator asked for, raises "onSaleCompleted",
  // closes the window and ends the sale by the organisation's log-out options.
  void completeSale(bool withDelivery);
  void SpeedButton_PayNowWithDeliveryClick();  // "Arrange Delivery"
  void SpeedButton_PayNowNoDeliveryClick();    // "Don't Deliver"
  // The drop that "Arrange Delivery" booked in this window; -1 when none.
  int getSaleDropId() const { return saleDropId_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildLinesTab();
  void applyTransactionsGrid();
  // Validates and saves for the save buttons; a failure is shown and leaves the window usable.
  bool validateAndSave();
  void fillLookup(ComboBoxData& data, QComboBox* list);
  void loadInvoiceLines();
  void applyReadOnly();
  void refreshBalanceLabel();
  int rowInteger(const char* field) const;
  // The text of the Status column for a line.
  std::string lineStatusText(InvoiceLine& line);
  // Tries the contact's default reference; true when one was written.
  bool takeDefaultReference(int contactId);
  void addressChanged(TFrame_AddressPicker* frame);

  std::unique_ptr<RecordEditor> record_;
  std::unique_ptr<RecordEditor> unsavedRecord_;  // the row before the last save, until it is kept
  RecordBinder* binder_ = nullptr;
  ComboBoxData locations_;
  ComboBoxData statuses_;
  std::vector<InvoiceLine> lines_;
  int invoiceId_ = -1;
  int invoiceNumber_ = 0;
  bool existing_ = false;
  bool readOnly_ = false;
  bool saved_ = false;
  bool statusChanged_ = false;
  bool patWarningsOverlooked_ = false;
  bool cascadeOffsetPending_ = false;
  // The contact of the invoice address when the invoice was loaded.
  int loadedInvoiceContactId_ = -1;

  Currency subTotal_;
  Currency taxTotal_;
  Currency discountNetTotal_;
  Currency discountGrossTotal_;
  Currency invoiceTotal_;
  Currency paymentsTotal_;
  // False after the Transactions tab's read failed: what was paid is not known, and the window
  // says so rather than show the invoice as unpaid.
  bool paymentsRead_ = true;

  int savedInvoiceId_ = -1;
  int savedInvoiceNumber_ = -1;
  int savedInvoiceAddressId_ = -1;
  int savedCustomerAddressId_ = -1;

  // ---- the line commands (invoiceeditorlines.cpp) ----
  void connectLineCommands();
  void enableLineCommands();
  // The index into the lines of the current list line; -1 when none is selected.
  int currentLineIndex() const;
  // The indices of the selected list lines, in list order.
  std::vector<int> selectedLineIndices() const;
  // Appends, refreshes and selects the new line; a line whose totals money cannot hold is
  // refused with a message and left out.
  void addCommandLine(const InvoiceLine& line);

  // ---- refunds, credit and the Transactions tab (invoiceeditorpayments.cpp) ----
  void buildTransactionsTab();
  void connectPaymentCommands();

  // ---- completing a sale (invoiceeditorsale.cpp) ----
  void connectSaleButtons();
  // Books the sale's delivery drop, or opens the one booked before; false when none was saved.
  bool bookSaleDelivery(int& dropId);
  void printSaleSoldLabels();
  void endSale();
  int saleDropId_ = -1;
};

// Shows the editor modally on an existing invoice, owned by the owner, and frees it.
void openInvoiceEditor(QWidget* owner, int invoiceId);
// The "IN-" code of the Scan Barcode page.
void addInvoiceEditorOpeners(SectionOpeners& openers);
