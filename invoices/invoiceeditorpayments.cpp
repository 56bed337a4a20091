// The invoice editor's money beside the sale: refunds of its lines on a second invoice, lines
// paid out of a contact's credit, and the Transactions tab with the payments that paid the
// invoice (their sum is the window's paid amount, which the balance and the payment editor use).
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "contacts/addresspickerframe.h"
#include "contacts/contactbalances.h"
#include "core/datamodule_sqlserver.h"
#include "core/remoteoptions.h"
#include "invoices/invoicedeductcredit.h"
#include "invoices/invoiceeditor.h"
#include "operators/operator.h"
#include "platform/messagebox.h"
#include "platform/modal.h"
#include "platform/qtext.h"
#include "till/receipt.h"
#include "till/transactionedit.h"
#include "till/transactionrecords.h"
#include "ui/controls.h"
#include "ui/eposwidgets.h"
#include "ui/listviewutils.h"
#include "values/currencytext.h"
#include "values/datetime.h"
#include "values/datetimetext.h"
#include "values/utilities.h"

namespace {

bool lineHasItem(const InvoiceLine& line) {
  return line.getItemId() > 0 && line.getItemId() != remoteOptions.NoItemId;
}

// Every occurrence of the placeholder replaced, case-sensitively.
std::string refundDescription(const std::string& original) {
  std::string text = remoteOptions.RefundedInvoiceLineText;
  static const std::string placeholder = "[original_line_text]";
  for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + original.size()))
    text.replace(at, placeholder.size(), original);
  return text;
}

struct TransactionColumn {
  const char* caption;
  int width;
};
constexpr TransactionColumn kTransactionColumns[] = {
    {"Date/Time", 100}, {"Location", 150}, {"Inv Amount", 80}, {"Methods", 444}};

}  // namespace

void TForm_EditInvoice::buildTransactionsTab() {
  QWidget* t = TabSheet_Transactions;
  ListView_Transactions = makeControl<QTreeWidget>(t, "ListView_Transactions");
  ListView_Transactions->setRootIsDecorated(false);
  ListView_Transactions->setUniformRowHeights(true);
  ListView_Transactions->setAllColumnsShowFocus(true);
  ListView_Transactions->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView_Transactions->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView_Transactions->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView_Transactions->setSortingEnabled(false);
  ListView_Transactions->installEventFilter(this);
  QStringList captions;
  for (const TransactionColumn& c : kTransactionColumns) captions << c.caption;
  ListView_Transactions->setHeaderLabels(captions);
  for (int i = 0; i < static_cast<int>(std::size(kTransactionColumns)); ++i)
    ListView_Transactions->setColumnWidth(i, kTransactionColumns[i].width);
  ListView_Transactions->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);

  Button_NewTransaction = makeControl<QPushButton>(t, "Button_NewTransaction", "New Transaction");
  Button_EditTransaction = makeControl<QPushButton>(t, "Button_EditTransaction", "Edit Transaction");
  Button_DeleteTransaction = makeControl<QPushButton>(t, "Button_DeleteTransaction", "Delete");
  SpeedButton_PrintTransReceipt = makeControl<QPushButton>(t, "SpeedButton_PrintTransReceipt", "Print Receipt");
  Button_RefreshTransactions = makeControl<QPushButton>(t, "Button_RefreshTransactions", "Refresh");
  auto* commands = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Button_NewTransaction, Button_EditTransaction,
                                                    Button_DeleteTransaction, SpeedButton_PrintTransReceipt})
    commands->addWidget(w);
  commands->addStretch();
  commands->addWidget(Button_RefreshTransactions);
  auto* layout = new QVBoxLayout(t);
  layout->addLayout(commands);
  layout->addWidget(ListView_Transactions, 1);
}

void TForm_EditInvoice::connectPaymentCommands() {
  connect(Button_RefundSelected, &QPushButton::clicked, this, [this] { refundLines(true); });
  connect(Button_RefundAll, &QPushButton::clicked, this, [this] { refundLines(false); });
  connect(Button_DeductSelected, &QPushButton::clicked, this, [this] { deductFromCredit(true); });
  connect(Button_DeductAll, &QPushButton::clicked, this, [this] { deductFromCredit(false); });
  connect(Button_NewTransaction, &QPushButton::clicked, this, &TForm_EditInvoice::newTransaction);
  connect(Button_EditTransaction, &QPushButton::clicked, this, &TForm_EditInvoice::editSelectedTransaction);
  connect(ListView_Transactions, &QTreeWidget::itemDoubleClicked, this, [this] { editSelectedTransaction(); });
  connect(Button_DeleteTransaction, &QPushButton::clicked, this, &TForm_EditInvoice::deleteSelectedTransaction);
  connect(SpeedButton_PrintTransReceipt, &QPushButton::clicked, this,
          &TForm_EditInvoice::SpeedButton_PrintTransReceiptClick);
  connect(Button_RefreshTransactions, &QPushButton::clicked, this, [this] {
    try {
      refreshTransactions(true);
    } catch (const MoneyOverflowError& e) {
      showMessageBox(this, "Amount too large", std::string("The payments cannot be listed.\n\n") + e.what(),
                     MsgIcon::Error);
    }
  });
}

// ---- refunds ----

void TForm_EditInvoice::refundLines(bool selectedOnly) {
  if (selectedOnly && currentLineIndex() < 0) {
    showMessageBox(this, "", "No lines selected.  Please highlight one or more lines or use \"Refund All\".",
                   MsgIcon::Error);
    return;
  }
  std::vector<int> indices;
  if (selectedOnly) {
    indices = selectedLineIndices();
  } else {
    for (int i = 0; i < getLineCount(); ++i) indices.push_back(i);
  }
  TForm_EditInvoice refund(this);
  try {
    // An item refunded since this sale is refused before anything is opened; the refund's save
    // checks again inside its transaction. Lines without an item cannot be traced.
    for (int index : indices) {
      InvoiceLine line = lines_[static_cast<size_t>(index)];
      line.setRefundedLineId(line.getStoredLineId());
      const std::string refusal = line.refundedSinceRefusal(-1);
      if (!refusal.empty()) {
        showMessageBox(this, "Cannot Refund Item", refusal + ".", MsgIcon::Error);
        return;
      }
    }
    refund.loadInvoice(-1);
    refund.Frame_AddressPicker_CustomerAddress->setAddressId(Frame_AddressPicker_CustomerAddress->getAddressId());
    refund.Frame_AddressPicker_InvoiceAddress->setAddressId(Frame_AddressPicker_InvoiceAddress->getAddressId());
    refund.setCascadeOffsetPending(true);
    for (int index : indices) {
      InvoiceLine line = lines_[static_cast<size_t>(index)];
      line.setRefundedLineId(line.getStoredLineId());
      // The refunded item goes back to the refunded status; a line without one sets none.
      line.setChangeItemStatus(lineHasItem(line));
      if (lineHasItem(line)) line.setNewItemStatusId(remoteOptions.RefundedItemStatusId);
      // A refund line never takes its item with it when it is deleted.
      line.setQuickCreated(false);
      line.setPrice(-line.getPrice());
      line.setDescription(refundDescription(line.getDescription()));
      // With the option on, the line arithmetic inverts a fixed discount of a negative line itself.
      if (!remoteOptions.InvertNegativeInvoiceLineDiscounts && line.getDiscount().getType() == Discount::kAmount)
        line.getDiscount().setAmount(-line.getDiscount().getAmount());
      line.recalculate();
      refund.addLine(line, false);
    }
    refund.refreshLinesAndTotals(true);
  } catch (const MoneyOverflowError& e) {
    showMessageBox(this, "Amount too large", std::string("The lines cannot be refunded.\n\n") + e.what(),
                   MsgIcon::Error);
    return;
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Refund", std::string("The refund could not be started.\n\n") + e.what(),
                   MsgIcon::Error);
    return;
  }
  refund.applyDefaultInvoiceReference();
  showModal(refund);
}

// ---- credit ----

void TForm_EditInvoice::deductFromCredit(bool selectedOnly) {
  if (!currentOperator.checkAllowEditContactCredit(true)) return;
  if (selectedOnly && currentLineIndex() < 0) {
    showMessageBox(this, "",
                   "No lines selected.  Please highlight one or more lines or use \"Deduct All from Credit\".",
                   MsgIcon::Error);
    return;
  }
  const int invoiceContactId = Frame_AddressPicker_InvoiceAddress->getContactId();
  const int customerContactId = Frame_AddressPicker_CustomerAddress->getContactId();
  if (invoiceContactId == -1 && customerContactId == -1) {
    showMessageBox(this, "", "No addresses have been selected for this invoice", MsgIcon::Error);
    return;
  }
  int contactId = invoiceContactId;
  if (invoiceContactId == -1) {
    contactId = customerContactId;
  } else if (customerContactId != -1 && customerContactId != invoiceContactId) {
    TForm_InvoiceDeductCredit dialog(this);
    dialog.initialise(invoiceContactId, customerContactId);
    showModal(dialog);
    if (!dialog.wasConfirmed()) return;
    contactId = dialog.getSelectedContactId();
  }
  if (showMessageBox(this, "Confirm",
                     selectedOnly ? "Selected line(s) will be deducted from contact's credit, continue?"
                                  : "Entire invoice will be deducted from contact's credit, continue?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  std::vector<int> indices;
  if (selectedOnly) {
    indices = selectedLineIndices();
  } else {
    for (int i = 0; i < getLineCount(); ++i) indices.push_back(i);
  }
  try {
    // Every row and the balance that sums them, or none of them.
    TDataModule_SQLServer& database = mainDatabase();
    TransactionGuard transaction(database);
    const std::string today = dateToSqlText(DateTime::now());
    for (int index : indices) {
      const InvoiceLine& line = lines_[static_cast<size_t>(index)];
      database.RunExecQuery(
          "insert into CreditTransactions (TransactionDate, InAmount, OutAmount, TransactionDescription, fkContactId) "
          "values ('" +
              today + "', 0, " + formatCurrencyPlain(line.getLineTotal()) + ", ?, ?)",
          {line.getDescription(), contactId});
    }
    updateCreditBalance(contactId);
    transaction.commit();
  } catch (const DatabaseError& e) {
    showMessageBox(this, "Cannot Deduct from Credit",
                   std::string("Nothing was deducted from the contact's credit.\n\n") + e.what(), MsgIcon::Error);
    return;
  }
  Frame_AddressPicker_InvoiceAddress->refresh();
  Frame_AddressPicker_CustomerAddress->refresh();
  showMessageBox(this, "",
                 selectedOnly ? "Selected line(s) deducted from contact's credit"
                              : "Invoice total deducted from contact's credit",
                 MsgIcon::Information);
}

// ---- the Transactions tab ----

void TForm_EditInvoice::refreshTransactions(bool keepListState) {
  ListViewState state(ListView_Transactions);
  if (keepListState) state.save();
  // The total first: when money cannot hold it (MoneyOverflowError) the window stays as it was.
  struct Entry {
    int transId;
    QStringList cells;
  };
  std::vector<Entry> entries;
  Currency total;
  DataSet ds;
  if (!DataModule_SQLServer) return;
  if (!DataModule_SQLServer->RunSelectQuery(
          ds, "SELECT * FROM transactions INNER JOIN ItemLocations ON ItemLocations.LocationId=transactions.fkLocationId "
              "WHERE transactions.TransId in (SELECT fkTransId FROM InvoicePayments WHERE fkInvoiceId=" +
                  std::to_string(invoiceId_) + ") ORDER BY transactions.TransDate")) {
    // A failed read is not "no payments": no count is shown, and the balance says that what was
    // paid is not known until a read succeeds.
    paymentsRead_ = false;
    ListView_Transactions->clear();
    PageControl1->setTabText(PageControl1->indexOf(TabSheet_Transactions), "Transactions");
    refreshBalanceLabel();
    showMessageBox(this, "Cannot Read Transactions",
                   "The payments of this invoice could not be read, so what it has been paid is not known.\n\n" +
                       DataModule_SQLServer->getLastError(),
                   MsgIcon::Error);
    return;
  }
  for (; !ds.eof(); ds.next()) {
    const int transId = ds.fieldByName("TransId").asInteger();
    transactions::transactionData_t data;
    if (!transactions::loadTransactionData(data, transId, true)) {
      entries.push_back({transId, {"Error getting data", "-", "-", "-"}});
      continue;
    }
    Currency amount;
    for (const transactions::invoicePaymentData_t& payment : data.payments)
      if (payment.invoiceId == invoiceId_) amount += payment.amount;
    total += amount;
    const QString when = ds.fieldByName("TransDate").asDateTime().toQDateTime().toString("dd/MM/yy hh:mm");
    entries.push_back({transId,
                       {when, toQ(ds.fieldByName("LocationName").asString()), toQ(formatCurrency(amount, true)),
                        toQ(data.paymentMethodsText)}});
  }
  ds.close();
  paymentsTotal_ = total;
  paymentsRead_ = true;
  ListView_Transactions->clear();
  QList<QTreeWidgetItem*> items;
  for (const Entry& entry : entries) {
    auto* item = new QTreeWidgetItem(entry.cells);
    item->setData(0, Qt::UserRole, entry.transId);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    items << item;
  }
  ListView_Transactions->addTopLevelItems(items);
  if (keepListState) state.restore();
  refreshBalanceLabel();
  PageControl1->setTabText(PageControl1->indexOf(TabSheet_Transactions),
                           QString("Transactions (%1)").arg(ListView_Transactions->topLevelItemCount()));
  autoSizeListViewColumns(ListView_Transactions, 1.0f, -1);
}

int TForm_EditInvoice::getSelectedTransactionId() const {
  const int row = listViewItemIndex(ListView_Transactions);
  if (row < 0) return -1;
  return ListView_Transactions->topLevelItem(row)->data(0, Qt::UserRole).toInt();
}

void TForm_EditInvoice::newTransaction() {
  // The payment offers the balance due: it is read again first when it is not known.
  if (existing_ && !paymentsRead_) {
    refreshTransactions(true);
    if (!paymentsRead_) return;
  }
  TForm_TransactionEdit editor(this);
  editor.editForInvoiceEditor(this);
  showModal(editor);
  if (editor.wasSaved()) refreshTransactions(true);
}

void TForm_EditInvoice::editSelectedTransaction() {
  const int transId = getSelectedTransactionId();
  if (transId == -1) return;
  TForm_TransactionEdit editor(this);
  editor.editTransaction(transId);
  showModal(editor);
  if (editor.wasSaved()) refreshTransactions(true);
}

void TForm_EditInvoice::deleteSelectedTransaction() {
  const int transId = getSelectedTransactionId();
  if (transId == -1) return;
  if (!currentOperator.checkAllowDeleteInvoices(true)) return;
  if (showMessageBox(this, "Confirm",
                     "Deleting this transaction will affect the payment status of this invoice and any other invoices "
                     "that are associated with this transaction.  Are you sure that you want to delete this "
                     "transaction?",
                     MsgIcon::None, MsgYes | MsgNo) != MsgYes)
    return;
  if (transactions::deleteTransaction(transId)) {
    refreshTransactions(true);
  } else {
    showEposMessage("The transaction could not be deleted", "Error Deleting Transaction", MB_ICONERROR);
  }
}

void TForm_EditInvoice::SpeedButton_PrintTransReceiptClick() {
  const int transId = getSelectedTransactionId();
  if (transId == -1) {
    showEposMessage(
        "Cannot print receipt because no transaction is selected.  Select a transaction in the list and try again.",
        "Cannot Print", MB_ICONERROR);
    return;
  }
  transactions::printReceipt(transId, "", -1);
}
