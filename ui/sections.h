#pragma once
// The sections of the main window. The main window knows a section only through this
// interface: each subsystem registers its own from its own folder, the program entry holds the
// registrations, and every main window made while they are held makes one of each.
//
//   class ContactsSection : public Section {
//     std::string tabName() const override { return "TabSheet_Contacts"; }
//     void afterLogin() override { repairAddressOrders(); }
//   };
//   SectionRegistration registerContactsSection() {
//     return SectionRegistration([] { return std::make_unique<ContactsSection>(); });
//   }
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/scantargets.h"

class QWidget;

// A main menu item or a Data section button, named by its control name, that a section carries
// out. The main window owns the control and enables it once a section carries it out.
struct SectionCommand {
  std::string name;
  std::function<void()> run;
};

// What a section can open from outside its tab: the codes of the Scan Barcode section, and the
// item editor that the item number dialog's View Item opens. The windows the scan codes open
// are owned by mainWindow.
struct SectionOpeners {
  ScanTargets& scan;
  std::function<void(QWidget* owner, int itemId)> itemEditor;
  QWidget* mainWindow = nullptr;
};

class Section {
 public:
  Section() = default;
  virtual ~Section() = default;
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  // The control name of the section tab it fills ("TabSheet_Contacts"); empty for a section
  // without a tab of its own.
  virtual std::string tabName() const { return {}; }
  // Fills its tab (null without one); once, when the main window is made.
  virtual void build(QWidget* tab) {}
  virtual std::vector<SectionCommand> menuCommands() { return {}; }
  virtual std::vector<SectionCommand> dataButtons() { return {}; }
  virtual void addOpeners(SectionOpeners& openers) {}

  // The main window's first showing.
  virtual void firstShow() {}
  // Every log-in, once the operator is logged in: the section's own set-up, its line logged
  // first.
  virtual void setUp() {}
  // Every log-in, after the set-up: the records last created in this section are forgotten.
  virtual void clearLastCreated() {}
  // Every log-in, once it is complete and the working page shows.
  virtual void afterLogin() {}
  // Every log-out, while the operator is still logged in: keeps its choices, empties its lists.
  virtual void close() {}
  // The workstation locked (the Locked page shows): windows that show the session's data hide.
  virtual void locked() {}
  // Every log-out, after the operator has logged out and before the disconnect.
  virtual void afterOperatorLogout() {}
  // Every log-out, after the disconnect.
  virtual void afterDisconnect() {}
  // The main window closing, before the per-computer options are saved.
  virtual void windowClosing() {}
  // Its tab has been selected (and any right the tab asks for granted).
  virtual void tabShown() {}
  // Whether a monitored item type has fallen to its low-stock level, for the main menu's
  // "LOW STOCK" and "STOCK OK"; asked only while the main database is open. No answer by default.
  virtual std::optional<bool> stockIsLow() { return std::nullopt; }
};

using SectionFactory = std::function<std::unique_ptr<Section>()>;

// A section registered for as long as this object lives.
class SectionRegistration {
 public:
  explicit SectionRegistration(SectionFactory factory);
  ~SectionRegistration();
  SectionRegistration(SectionRegistration&& other) noexcept;
  SectionRegistration& operator=(SectionRegistration&& other) noexcept;
  SectionRegistration(const SectionRegistration&) = delete;
  SectionRegistration& operator=(const SectionRegistration&) = delete;

 private:
  int id_ = 0;
};

// One of each registered section, in the order of registration.
std::vector<std::unique_ptr<Section>> makeRegisteredSections();
