#pragma once
// The payment transaction editor as the invoice editor's sale needs it. The till registers the
// real editor through setSaleTransactionEditorFactory; until then a sale cannot be paid, and
// the invoice editor's sale buttons stay disabled.
//
// The sale makes one editor with the invoice editor as owner, calls editForInvoiceEditor, shows
// it modally and then reads its answers. Inside its own save, after its payment checks passed
// and before it writes the transaction, the editor calls the invoice editor's getInvoiceId;
// when that is -1 it calls saveInvoice and then takes getSavedInvoiceId as the invoice of its
// payment rows.
#include <functional>
#include <memory>

class TForm_EditInvoice;

namespace invoices {

class SaleTransactionEditor {
 public:
  virtual ~SaleTransactionEditor() = default;
  // Opens a new transaction for the invoice of that editor: its address frames and its
  // number, id, total and balance due.
  virtual void editForInvoiceEditor(TForm_EditInvoice* editor) = 0;
  virtual void showModal() = 0;
  virtual bool wasSaved() const = 0;
  // The operator's answers to printing the invoice and its sold labels.
  virtual bool getPrintInvoice() const = 0;
  virtual bool getPrintSoldLabels() const = 0;
  // -1 before a save.
  virtual int getTransactionId() const = 0;
};

// Makes an editor owned by the invoice editor.
using SaleTransactionEditorFactory = std::function<std::unique_ptr<SaleTransactionEditor>(TForm_EditInvoice* owner)>;

// Registers the editor (an empty function takes it away again).
void setSaleTransactionEditorFactory(SaleTransactionEditorFactory factory);
const SaleTransactionEditorFactory& saleTransactionEditorFactory();
bool hasSaleTransactionEditorFactory();
// A new editor from the registered factory; null when none is registered.
std::unique_ptr<SaleTransactionEditor> makeSaleTransactionEditor(TForm_EditInvoice* owner);

}  // namespace invoices
