/*
 * Registers a section whose scan opener shows the drop editor modally, owned by the main window,
 * for the drop id it receives.
 */
#include "drops/dropeditorsection.h"

#include <memory>

#include "drops/dropeditor.h"

namespace {

class DropEditorSection : public Section {
 public:
  void addOpeners(SectionOpeners& openers) override {
    openers.scan.openDrop = [owner = openers.mainWindow](int dropId) { openDropEditor(owner, dropId); };
  }
};

}  // namespace

SectionRegistration registerDropEditorSection() {
  return SectionRegistration([] { return std::make_unique<DropEditorSection>(); });
}
