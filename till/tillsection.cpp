#include "till/tillsection.h"

#include <memory>

#include "till/transactionrecords.h"

namespace {

class TillSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Checkout"; }
  void addOpeners(SectionOpeners& openers) override { openers.scan.transactionIdForNumber = transactions::getTransactionId; }
};

}  // namespace

SectionRegistration registerTillSection() {
  return SectionRegistration([] { return std::make_unique<TillSection>(); });
}
