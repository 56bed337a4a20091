/*
 * Holds the program's one editor factory and makes editors from it; a later registration replaces
 * the earlier one.
 */
#include "invoices/saletransactioneditor.h"

#include <utility>

namespace invoices {

namespace {

// A function-local static is built on first use, so even a registration during static
// initialisation finds it ready.
SaleTransactionEditorFactory& registeredFactory() {
  static SaleTransactionEditorFactory factory;
  return factory;
}

}  // namespace

void setSaleTransactionEditorFactory(SaleTransactionEditorFactory factory) { registeredFactory() = std::move(factory); }

const SaleTransactionEditorFactory& saleTransactionEditorFactory() { return registeredFactory(); }

bool hasSaleTransactionEditorFactory() { return static_cast<bool>(registeredFactory()); }

std::unique_ptr<SaleTransactionEditor> makeSaleTransactionEditor(TForm_EditInvoice* owner) {
  // Calling an empty std::function would throw std::bad_function_call.
  if (!registeredFactory()) return nullptr;
  return registeredFactory()(owner);
}

}  // namespace invoices
