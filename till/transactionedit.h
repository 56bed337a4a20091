#pragma once
// The payment transaction editor: one payment event over the invoices of a customer, split by
// payment method, plus funds paid against no invoice. The amounts live in a grid whose columns
// are the invoices (the non-invoiced funds last) and whose rows are the payment methods.
//
//   TForm_TransactionEdit editor(owner);
//   editor.editTransaction(transId);   // or newForAddress, or editForInvoiceEditor
//   showModal(editor);
//   if (editor.wasSaved()) reload();
//
// Each grid row keeps the payment method it was loaded with, so that a reload of the
// organisation options while the window is open cannot move an amount to another method.
// A cell whose text is no amount keeps its previous amount and is marked until corrected.
#include <QDialog>
#include <QColor>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/remoteoptions.h"
#include "values/currency.h"
#include "values/datetime.h"

class QDateEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class QTreeWidget;
class QFrame;
class RecordBinder;
class RecordEditor;
class TEPOS_Frame_Checkbox;
class TForm_EditInvoice;
class TFrame_TopBar;

// One grid column: an invoice, or (inUse false) the funds paid against no invoice.
struct invoiceData_t {
  bool inUse = false;
  int invoiceNumber = 0;  // 0 for a new invoice not saved yet and for the non-invoiced column
  int invoiceId = 0;      // -1 for a new invoice not saved yet; NoInvoiceId for non-invoiced funds
  DateTime invoiceDate;
  Currency invoiceTotal;
  Currency outstandingBalance;  // what the invoice owed before this transaction
  std::vector<Currency> amounts;  // one per grid row (payment method)
  Currency paid;  // sum of amounts
};

namespace transactions {

// The status line and the colours of the panels for a set of totals.
struct PaymentStatus {
  std::string message;  // the status line's caption, leading blanks and closing " |" included
  enum class Colour { Unchanged, Green, Red } panel = Colour::Unchanged;
  std::string paidText;  // " PAID: £x" or " REFUNDED: £x"
  bool refunded = false;  // the paid panel's text red rather than lime
};
PaymentStatus describePaymentStatus(bool hasInvoices, Currency balanceDue, Currency invoicesPaid,
                                    Currency nonInvoicedPaid, Currency totalPaid, bool anyAmount);

// Registers the editor as the invoice editor's payment window of a sale.
void registerSaleTransactionEditor();

}  // namespace transactions

class TForm_TransactionEdit : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_TransactionEdit(QWidget* owner = nullptr);
  ~TForm_TransactionEdit() override;

  // The three ways of opening; call exactly one before showing the window.
  void editForInvoiceEditor(TForm_EditInvoice* editor);
  void newForAddress(int addressId);
  void editTransaction(int transId);

  bool wasSaved() const { return saved; }
  int getTransactionId() const { return saved ? savedTransId : -1; }
  bool getPrintInvoice() const;
  bool getPrintSoldLabels() const;
  bool getPrintReceipt() const;
  void setPrintReceipt(bool value);
  std::vector<invoiceData_t>& getInvoices() { return invoiceColumns; }
  int getContactId() const;

  // The payment method of each grid row, as loaded.
  const std::vector<paymentMethod_t>& getRowMethods() const { return rowMethods_; }
  // Grid cells (column, row) whose text is no amount.
  const std::set<std::pair<int, int>>& markedCells() const { return markedCells_; }

  // The contact editor, which "View Contact" opens; until one is registered the button is
  // disabled.
  using ContactEditorOpener = std::function<void(QWidget* owner, int contactId)>;
  static void setContactEditorOpener(ContactEditorOpener opener);

  // The statement of a contact's outstanding invoices, printed after the receipt while the
  // contact still owes money; until one is registered no statement is printed.
  using StatementPrinter = std::function<void(int contactId)>;
  static void setStatementPrinter(StatementPrinter printer);

  // Saving: the refusals, then the invoice, the transaction, its payment rows and every balance
  // in one database transaction; then the receipt. The window closes once saved.
  void SpeedButton_SaveClick();
  // Books the non-invoiced funds as credit of the transaction's contact.
  void Button_AddToCreditClick();
  int getSavedTransNumber() const { return savedTransNumber; }

  // Grid handlers, public so that the scripts' and the tests' callers reach them.
  void StringGrid_PaymentsKeyUp();
  void StringGrid_PaymentsDblClick(int row, int column);
  void Label_ChangeAddressClick();
  void SpeedButton_ViewContactClick();
  void SpeedButton_OpenCashDrawerClick();
  int getGridFontHeight() const;

  TFrame_TopBar* Frame_TopBar1 = nullptr;
  QLabel* Label_TransDate = nullptr;
  QDateEdit* DateTimePicker_TransDate = nullptr;
  QLabel* Label_TransTime = nullptr;
  QTimeEdit* DateTimePicker_TransTime = nullptr;
  QLabel* Label_TransLocation = nullptr;
  QComboBox* DBLookupComboBox_TransLocation = nullptr;
  QLabel* Panel_TotalDue = nullptr;
  QLabel* Panel_TotalPaid = nullptr;
  QTreeWidget* ListView_PaymentMethodsSummary = nullptr;
  QPushButton* SpeedButton_OpenCashDrawer = nullptr;
  QLabel* Label_PrintTillReceipt = nullptr;
  TEPOS_Frame_Checkbox* EPOS_Frame_Checkbox_PrintTillReceipt = nullptr;
  QLabel* Label_PrintInvoice = nullptr;
  TEPOS_Frame_Checkbox* EPOS_Frame_Checkbox_PrintInvoice = nullptr;
  QLabel* Label_PrintSoldLabels = nullptr;
  TEPOS_Frame_Checkbox* EPOS_Frame_Checkbox_PrintSoldLabels = nullptr;
  QLabel* Label_TransDescription = nullptr;
  QLineEdit* DBEdit_TransDescription = nullptr;
  QPushButton* Button_AddToCredit = nullptr;
  QLabel* Panel_ImportantMessage = nullptr;
  QFrame* Panel_Address = nullptr;
  QToolButton* SpeedButton_ViewContact = nullptr;
  QLabel* Label_Contact = nullptr;
  QPushButton* Label_ChangeAddress = nullptr;
  QTableWidget* StringGrid_Payments = nullptr;
  QLabel* Panel_PaidMessage = nullptr;
  QPlainTextEdit* Memo_PaymentsHelp = nullptr;
  QPushButton* SpeedButton_Save = nullptr;
  QPushButton* SpeedButton_Cancel = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  // The background of a cell (column, row), as the grid draws it.
  QColor cellBackground(int column, int row) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  friend class PaymentsGridDelegate;
  void loadTransaction();
  void applyAutomaticPayments();
  void fillPaymentCells();
  void updatePaymentStatus();
  void showAddress();
  void computeHasAddress();
  invoiceData_t makeColumn(bool inUse) const;
  void readCell(int row, int column, const std::string& text);
  int rowOfMethod(int paymentMethodId) const;
  void installKeyPreview(QWidget* widget);
  bool refuseSave();
  // A cell whose text is no amount: "Invalid Amount" and the focus on that cell; false when none.
  bool refuseMarkedCell();
  void writeTransaction();

  // Window state.
  TForm_EditInvoice* invoiceEditor = nullptr;
  int editTransId = -1;
  int addressId = -1;
  bool hasAddress = false;
  int paymentMethodCount = 0;
  bool readOnly = false;
  bool hasInvoices = false;
  bool paymentInFullRequired = false;
  std::vector<invoiceData_t> invoiceColumns;
  std::vector<Currency> methodTotals;
  Currency balanceDue, totalPaid, invoicesPaid, nonInvoicedPaid;
  bool anyAmount = false, anyNonInvoicedAmount = false;
  bool saving = false, saved = false;
  int savedTransId = -1, savedTransNumber = -1;

  std::vector<paymentMethod_t> rowMethods_;
  std::set<std::pair<int, int>> markedCells_;
  std::unique_ptr<RecordEditor> record_;
  QPointer<QLineEdit> cellEditor_;  // the open editor of a grid cell
  RecordBinder* binder_ = nullptr;
};
