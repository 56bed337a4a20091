#include "items/stocklevelssection.h"

#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "items/stocklevels.h"
#include "items/stockstatusinfo.h"
#include "platform/outputsink.h"

namespace {

class StockLevelsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_StockLevels"; }

  // ---- the tab ----
  void build(QWidget* tab) override {
    tab_ = tab;
    if (!tab) return;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new TFrame_StockLevels(tab);
    layout->addWidget(frame_);
  }
  void setUp() override {
    writeOutput("Initalising Stock Levels section...");
    if (frame_) frame_->setup();
  }
  void close() override {
    if (frame_) frame_->clear();
  }

  // ---- the low-stock indicator ----
  std::optional<bool> stockIsLow() override {
    StockStatusInfo statuses;
    statuses.load();
    return statuses.hasLowStock();
  }
  std::vector<SectionCommand> menuCommands() override {
    return {{"MenuItem_LowStock", [this] { showStockLevels(); }}, {"MenuItem_StockOK", [this] { showStockLevels(); }}};
  }

 private:
  // Selects the Stock Levels tab, whose page control holds it, and lists the levels keeping the
  // list's selection and scroll position.
  void showStockLevels() {
    if (!tab_) return;
    for (QWidget* w = tab_->parentWidget(); w; w = w->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        tabs->setCurrentWidget(tab_);
        break;
      }
    }
    if (frame_) frame_->refreshLevels(true);
  }

  QWidget* tab_ = nullptr;                 // owned by the main window
  TFrame_StockLevels* frame_ = nullptr;   // owned by the tab
};

}  // namespace

SectionRegistration registerStockLevelsSection() {
  return SectionRegistration([] { return std::make_unique<StockLevelsSection>(); });
}
