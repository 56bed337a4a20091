/*
 * Hosts the drops list frame on a main window tab and passes the section's life cycle calls on to
 * it. build creates the frame, and the later calls check for it first, so they do nothing if it
 * was never built.
 */
#include "drops/dropssection.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

#include "core/localoptions.h"
#include "drops/dropslist.h"
#include "platform/outputsink.h"
#include "values/datetime.h"

namespace {

class DropsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Drops"; }
  void build(QWidget* tab) override {
    tab_ = tab;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TFrame_DropsList(tab);
    frame_->setObjectName("Frame_DropsList1");
    layout->addWidget(frame_);
  }
  void addOpeners(SectionOpeners& openers) override {
    // The stored function captures this, so it may only be called while the section exists.
    openers.scan.showDropsDay = [this](const QDate& day, int vanId, int slotId) {
      if (!frame_) return;
      selectTab();
      frame_->showDay(DateTime::fromQDate(day), vanId, slotId);
    };
  }
  void firstShow() override {
    if (frame_) frame_->adjustLayout();
  }
  void setUp() override {
    writeOutput("Initialising Drops section...");
    if (frame_) frame_->setup(false, DateTime::now(), getDefaultCollectionVanId(), -1);
  }
  void close() override {
    if (frame_) frame_->close();
  }

 private:
  // Makes the section's tab the main window's current one.
  void selectTab() {
    // QTabWidget keeps its pages inside an inner stacked widget, so the direct parent is not the
    // tab widget and the search has to climb. It ends at the nearest one.
    for (QWidget* w = tab_ ? tab_->parentWidget() : nullptr; w; w = w->parentWidget())
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        tabs->setCurrentWidget(tab_);
        return;
      }
  }

  QWidget* tab_ = nullptr;
  TFrame_DropsList* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerDropsSection() {
  return SectionRegistration([] { return std::make_unique<DropsSection>(); });
}
