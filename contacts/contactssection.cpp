/*
 * Puts the contacts manager frame on the section's tab and passes the section's events on to it.
 * build() creates the frame, so the hooks that use it test the pointer first and do nothing before
 * then. The openers and the address repair go through free functions and need no frame.
 */
#include "contacts/contactssection.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "contacts/addresses.h"
#include "contacts/contactedit.h"
#include "contacts/contactsdata.h"
#include "contacts/contactsmanager.h"
#include "platform/outputsink.h"

namespace {

class ContactsSection : public Section {
 public:
  std::string tabName() const override { return "TabSheet_Contacts"; }
  void build(QWidget* tab) override {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    // The frame scrolls when the window is narrower than its search pages, so that it does not
    // set the window's smallest size.
    auto* scroller = new QScrollArea(tab);
    scroller->setObjectName("ScrollBox_ContactsManager");
    scroller->setFrameShape(QFrame::NoFrame);
    // Without this the frame would keep its own size instead of filling the tab; with it, scroll
    // bars appear only once the tab is smaller than the frame's minimum size.
    scroller->setWidgetResizable(true);
    frame_ = new TFrame_ContactsManager(scroller);
    scroller->setWidget(frame_);
    layout->addWidget(scroller);
  }
  void addOpeners(SectionOpeners& openers) override {
    openers.scan.contactIdForNumber = &findContactIdByNumber;
    addContactEditorOpeners(openers);
  }
  void setUp() override {
    writeOutput("Initalising Contacts section...");
    if (frame_) frame_->initialise();
  }
  void clearLastCreated() override { setLastAddedContactId(-1); }
  void afterLogin() override { repairAddressOrders(); }
  void close() override {
    if (frame_) frame_->saveSettingsAndClear();
  }
  void windowClosing() override {
    if (frame_) frame_->saveSortSettings();
  }

 private:
  TFrame_ContactsManager* frame_ = nullptr;  // owned by the tab
};

}  // namespace

SectionRegistration registerContactsSection() {
  return SectionRegistration([] { return std::make_unique<ContactsSection>(); });
}
