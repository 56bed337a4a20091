#include "items/stocklevelssection.h"

#include <QTabWidget>
#include <QWidget>

#include <memory>

#include "items/stockstatusinfo.h"

namespace {

class StockLevelsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_StockLevels"; }

  // ---- the tab ----
  void build(QWidget* tab) override { tab_ = tab; }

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
  // Selects the Stock Levels tab, whose page control holds it.
  void showStockLevels() {
    if (!tab_) return;
    for (QWidget* w = tab_->parentWidget(); w; w = w->parentWidget()) {
      if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        tabs->setCurrentWidget(tab_);
        break;
      }
    }
  }

  QWidget* tab_ = nullptr;  // owned by the main window
};

}  // namespace

SectionRegistration registerStockLevelsSection() {
  return SectionRegistration([] { return std::make_unique<StockLevelsSection>(); });
}
