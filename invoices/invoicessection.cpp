#include "invoices/invoicessection.h"

#include <memory>

#include "invoices/invoiceeditor.h"

namespace {

class InvoicesSection : public Section {
 public:
  void addOpeners(SectionOpeners& openers) override { addInvoiceEditorOpeners(openers); }
};

}  // namespace

SectionRegistration registerInvoicesSection() {
  return SectionRegistration([] { return std::make_unique<InvoicesSection>(); });
}
