#include "items/itemssection.h"

#include <memory>

#include "items/itemeditor.h"
#include "items/items.h"

namespace {

class ItemsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Items"; }
  void clearLastCreated() override { setLastCreatedItemId(-1); }
  void addOpeners(SectionOpeners& openers) override { addItemEditorOpeners(openers); }
};

}  // namespace

SectionRegistration registerItemsSection() {
  return SectionRegistration([] { return std::make_unique<ItemsSection>(); });
}
