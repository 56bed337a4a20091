/*
 * Registers a section that adds one button to the main window's Data section. Each press builds a
 * fresh tracker on the stack, opens it with no claim or item chosen, and shows it modally.
 */
#include "giftaid/giftaidsection.h"

#include <memory>

#include "giftaid/giftaidtracker.h"
#include "platform/modal.h"

namespace {

class GiftAidSection : public Section {
 public:
  std::vector<SectionCommand> dataButtons() override {
    return {{"BitBtn_Data_GiftaidTracker", [this] {
               TForm_GiftAid tracker(mainWindow_);
               if (tracker.open(-1, -1)) showModal(tracker);
             }}};
  }
  void addOpeners(SectionOpeners& openers) override { mainWindow_ = openers.mainWindow; }

 private:
  QWidget* mainWindow_ = nullptr;
};

}  // namespace

SectionRegistration registerGiftAidSection() {
  return SectionRegistration([] { return std::make_unique<GiftAidSection>(); });
}
