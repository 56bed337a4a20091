#include "till/tillsection.h"

#include <QFrame>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "platform/modal.h"
#include "platform/outputsink.h"
#include "till/basket.h"
#include "till/transactionedit.h"
#include "till/transactionrecords.h"

namespace {

class TillSection : public Section {
 public:
  ~TillSection() override {
    if (mainWindowBasket() == frame_) setMainWindowBasket(nullptr);
  }
  std::string tabName() const override { return "TabSheet_Checkout"; }
  void build(QWidget* tab) override {
    tab_ = tab;
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame scrolls when the window is smaller than its buttons, so that it does not set the
    // window's smallest size.
    auto* scroller = new QScrollArea(tab);
    scroller->setObjectName("ScrollBox_Checkout");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    frame_ = new TFrame_Basket(scroller);
    frame_->setObjectName("Frame_Basket1");
    scroller->setWidget(frame_);
    layout->addWidget(scroller);
    setMainWindowBasket(frame_);
  }
  void addOpeners(SectionOpeners& openers) override {
    openers.scan.transactionIdForNumber = transactions::getTransactionId;
    QWidget* mainWindow = openers.mainWindow;
    openers.scan.openTransaction = [mainWindow](int transId) {
      TForm_TransactionEdit editor(mainWindow);
      editor.editTransaction(transId);
      showModal(editor);
    };
    // A daily summary's barcode: the Checkout tab in front on that day at that site.
    openers.scan.showTransactionsForDay = [this](const QDate& day, int locationId) {
      if (!frame_) return;
      for (QWidget* w = tab_ ? tab_->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
          tabs->setCurrentWidget(tab_);
          break;
        }
      }
      frame_->showTransactionsForDay(DateTime::fromQDate(day), locationId);
    };
  }
  void setUp() override {
    writeOutput("Initialising Checkout section...");
    if (!frame_) return;
    frame_->initialise(true);
    frame_->clearBasket();
  }
  void close() override {
    if (frame_) frame_->finalise();
  }
  // Emptying the basket (after the operator's log-out): its quick-created items go while the
  // database is still open, and with nobody logged in the Open Cash Drawer button hides.
  void afterOperatorLogout() override {
    if (frame_) frame_->clearBasket();
  }

 private:
  QWidget* tab_ = nullptr;
  TFrame_Basket* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerTillSection() {
  return SectionRegistration([] { return std::make_unique<TillSection>(); });
}
