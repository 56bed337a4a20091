#include "invoices/invoicessection.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "invoices/invoiceeditor.h"
#include "invoices/invoiceslist.h"
#include "platform/outputsink.h"

namespace {

class InvoicesSection : public Section {
 public:
  ~InvoicesSection() override {
    if (mainWindowInvoicesList() == frame_) setMainWindowInvoicesList(nullptr);
  }
  std::string tabName() const override { return "TabSheet_Invoices"; }
  void build(QWidget* tab) override {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame scrolls when the window is narrower than its filters, totals and pie, so that it
    // does not set the window's smallest size.
    auto* scroller = new QScrollArea(tab);
    scroller->setObjectName("ScrollBox_InvoicesList");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    frame_ = new TFrame_InvoicesList(scroller);
    scroller->setWidget(frame_);
    layout->addWidget(scroller);
    setMainWindowInvoicesList(frame_);
  }
  void addOpeners(SectionOpeners& openers) override { addInvoiceEditorOpeners(openers); }
  // Last of the sections at log-in: its first search runs once the others are set up.
  void setUp() override {
    writeOutput("Initialising Invoices section...");
    if (frame_) frame_->initialise();
  }
  void close() override {
    if (frame_) frame_->finalise();
  }
  // The main window has asked for the invoices right by now.
  void tabShown() override {
    if (frame_) frame_->loadInvoices(true);
  }

 private:
  TFrame_InvoicesList* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerInvoicesSection() {
  return SectionRegistration([] { return std::make_unique<InvoicesSection>(); });
}
