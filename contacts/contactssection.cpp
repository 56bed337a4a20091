#include "contacts/contactssection.h"

#include <memory>

#include "contacts/addresses.h"

namespace {

int lastAddedContactId = -1;

class ContactsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Contacts"; }
  void clearLastCreated() override { setLastAddedContactId(-1); }
  void afterLogin() override { repairAddressOrders(); }
};

}  // namespace

int getLastAddedContactId() { return lastAddedContactId; }
void setLastAddedContactId(int contactId) { lastAddedContactId = contactId; }

SectionRegistration registerContactsSection() {
  return SectionRegistration([] { return std::make_unique<ContactsSection>(); });
}
