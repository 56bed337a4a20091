#include "contacts/contactssection.h"

#include <memory>

#include "contacts/addresses.h"
#include "contacts/contactsdata.h"

namespace {

class ContactsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Contacts"; }
  // The route opens nothing until the contact editor supplies openContact.
  void addOpeners(SectionOpeners& openers) override { openers.scan.contactIdForNumber = &findContactIdByNumber; }
  void clearLastCreated() override { setLastAddedContactId(-1); }
  void afterLogin() override { repairAddressOrders(); }
};

}  // namespace

SectionRegistration registerContactsSection() {
  return SectionRegistration([] { return std::make_unique<ContactsSection>(); });
}
