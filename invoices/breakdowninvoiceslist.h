#pragma once
// "... Invoices Breakdown": the modal window listing the invoices behind one breakdown entry,
// with their stored totals, their sums and count; a double click opens an invoice in the invoice
// editor and, once it was saved, lists the same invoices again with the selection kept. "Export
// CSV" writes the list. The breakdown tab of the invoices browser opens it; so may any screen
// that holds a set of invoice ids:
//
//   TForm_BreakdownInvoicesList window(owner);
//   window.loadInvoices("[Furniture]", invoiceIds);
//   showModal(window);
#include <QDialog>
#include <string>
#include <vector>

#include "values/currency.h"

class QFileDialog;
class QLabel;
class QPushButton;
class QTreeView;
class RecordListView;

class TForm_BreakdownInvoicesList : public QDialog {
  Q_OBJECT
 public:
  explicit TForm_BreakdownInvoicesList(QWidget* owner = nullptr);
  ~TForm_BreakdownInvoicesList() override;

  // The caption is the title followed by " Invoices Breakdown"; the list is filled at once. No
  // ids: an empty list with zero sums, and no query.
  void loadInvoices(const std::string& title, const std::vector<int>& invoiceIds);
  // keepState keeps the selected line and the scroll position.
  void loadList(bool keepState);

  const std::string& getInvoiceIdsText() const { return invoiceIdsText; }
  Currency getSubTotalSum() const { return subTotalSum_; }
  Currency getTaxTotalSum() const { return taxTotalSum_; }
  Currency getTotalSum() const { return totalSum_; }

  void RzListView_InvoicesDblClick();
  void Button_ExportCSVClick();

  // Each line's key is its invoice id.
  RecordListView* RzListView_Invoices = nullptr;
  QLabel* Label_InvoicesSubtotal = nullptr;
  QLabel* Label_InvoicesTaxTotal = nullptr;
  QLabel* Label_InvoicesTotal = nullptr;
  QLabel* Label_InvoicesCount = nullptr;
  QPushButton* Button_ExportCSV = nullptr;
  QPushButton* Button_Close = nullptr;
  QFileDialog* SaveDialog_ExportCSV = nullptr;

 private:
  std::string titleText;
  std::vector<int> invoiceIds;
  std::string invoiceIdsText;
  Currency subTotalSum_, taxTotalSum_, totalSum_;
};

namespace invoices {
// "Export List to CSV" of an invoices screen: the export right asked interactively, the save
// dialog (made, owned by owner, at the first export), then the list's columns and lines as shown,
// those keepLine takes when it is given; a failure, an empty list included, shows the writer's
// error with an empty caption. True when a file was written.
bool exportListToCSV(QWidget* owner, QFileDialog*& dialog, const QTreeView* list,
                     bool (*keepLine)(const QTreeView* list, int row) = nullptr);
}  // namespace invoices
