/*
 * Puts the stock manager on the tab it is given and passes the main window's section calls on to
 * it. build creates the frame; calls that need it test frame_ first and do nothing before that.
 * Forgetting the last created item and adding the editor openers work without the frame.
 */
#include "items/itemssection.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "items/itemeditor.h"
#include "items/items.h"
#include "items/stockmanager.h"
#include "platform/outputsink.h"

namespace {

class ItemsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Items"; }
  void build(QWidget* tab) override {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame scrolls when the window is narrower than its filters and totals, so that it does
    // not set the window's smallest size.
    auto* scroller = new QScrollArea(tab);
    scroller->setObjectName("ScrollBox_StockManager");
    scroller->setFrameShape(QFrame::NoFrame);
    // Lets the frame grow with the scroll area; otherwise it would keep its own size in a wide
    // window.
    scroller->setWidgetResizable(true);
    frame_ = new TFrame_StockManager(scroller);
    scroller->setWidget(frame_);
    layout->addWidget(scroller);
  }
  void firstShow() override {
    if (frame_) frame_->adjustLayout();
  }
  void setUp() override {
    writeOutput("Initialising Stock Items section...");
    if (frame_) frame_->setup();
  }
  void clearLastCreated() override { setLastCreatedItemId(-1); }
  void addOpeners(SectionOpeners& openers) override { addItemEditorOpeners(openers); }
  void close() override {
    if (frame_) frame_->close();
  }
  void tabShown() override {
    if (frame_) frame_->focusNumberSearchIfShown();
  }

 private:
  // Must not be deleted here.
  TFrame_StockManager* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerItemsSection() {
  return SectionRegistration([] { return std::make_unique<ItemsSection>(); });
}
