#include "items/itemssection.h"

#include <memory>

#include "items/items.h"

namespace {

class ItemsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Items"; }
  void clearLastCreated() override { setLastCreatedItemId(-1); }
};

}  // namespace

SectionRegistration registerItemsSection() {
  return SectionRegistration([] { return std::make_unique<ItemsSection>(); });
}
