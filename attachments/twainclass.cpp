/*
 * Acquires one page from a scanner through the SANE library and hands it back as a picture. The
 * library must be loaded before acquireImage, which delegates to acquireNativeImage: that one
 * finds a device, opens it and runs the progress window. Failures leave their reason in lastError_
 * and give false or a null picture. The chosen device is remembered in the object, so later
 * acquisitions do not ask again.
 */
#include "attachments/twainclass.h"

#include <QApplication>
#include <QImage>

#include "attachments/scandialogs.h"
#include "platform/modal.h"

TwainClass* twainScanner = nullptr;

namespace {

std::string& libraryFile() {
  // Made at the first call, so the name can be set or read at any time during start-up.
  static std::string name = sane::defaultLibraryName;
  return name;
}

}  // namespace

// Takes effect at the next load; a library already loaded stays in use.
void TwainClass::setLibraryName(const std::string& fileName) { libraryFile() = fileName; }

std::string TwainClass::libraryName() { return libraryFile(); }

TwainClass::~TwainClass() { unloadSourceManager(); }

bool TwainClass::loadSourceManager() {
  // Repeated calls cost nothing once loaded, while a failed load is tried anew.
  if (loaded_) return true;
  const std::string file = libraryName();
  switch (library_.load(file)) {
    case sane::LoadResult::Loaded:
      loaded_ = true;
      return true;
    case sane::LoadResult::NoLibrary:
      lastError_ = "Unable to load link to " + file +
                   " (make sure the SANE scanner library, package libsane1, is installed on this computer).";
      break;
    case sane::LoadResult::MissingFunction:
      lastError_ = "Unable to get address of SANE function " + library_.missingFunction() + " in " + file + ".";
      break;
    case sane::LoadResult::InitFailed:
      lastError_ = "Unable to open Twain source manager.";
      break;
  }
  return false;
}

void TwainClass::unloadSourceManager() {
  // The flag makes a second call harmless, so the destructor may follow an explicit unload.
  if (!loaded_) return;
  library_.unload();
  loaded_ = false;
}

bool TwainClass::acquireImage(QImage& image) {
  if (!loaded_) {
    lastError_ = "Twain is not initialised";
    return false;
  }
  // Cleared so that the general message below is used only when acquireNativeImage gave no reason
  // of its own. The caller's image is replaced on success alone.
  lastError_.clear();
  QImage scanned = acquireNativeImage(QApplication::activeWindow());
  if (scanned.isNull()) {
    if (lastError_.empty()) lastError_ = "Error getting image from Twain device.";
    return false;
  }
  image = std::move(scanned);
  return true;
}

QImage TwainClass::acquireNativeImage(QWidget* parent) {
  std::vector<sane::DeviceInfo> devices;
  bool listed = false;
  if (!sourceChosen_) {
    // Once per run, whatever comes of it.
    sourceChosen_ = true;
    if (!library_.listDevices(devices)) {
      lastError_ = "Unable to open Twain source manager.";
      return {};
    }
    // The list just fetched also serves the default choice below, which saves asking for it twice.
    listed = true;
    // With a single device there is no question and source_ stays empty; the first device listed
    // is then used.
    if (devices.size() > 1) {
      TForm_SelectScanSource choice(parent);
      choice.setup(devices);
      // Accepting with no line selected gives an empty name and counts as no choice.
      if (showModal(choice) != QDialog::Accepted || choice.getSource().name.empty()) {
        lastError_ = "Error selecting Twain source.";
        return {};
      }
      source_ = choice.getSource();
    }
  }
  // An empty source_ means the first device of a fresh list. This also holds after a cancelled
  // choice: that call fails, but the next one goes on with the first device.
  sane::DeviceInfo device = source_;
  if (device.name.empty()) {
    if (!listed && !library_.listDevices(devices)) {
      lastError_ = "Unable to open Twain source manager.";
      return {};
    }
    if (devices.empty()) {
      lastError_ = "Error opening default Twain source.";
      return {};
    }
    device = devices.front();
  }
  std::unique_ptr<sane::Device> open = library_.open(device.name);
  if (!open) {
    lastError_ = "Error opening default Twain source.";
    return {};
  }
  // Declared after open and so destroyed before it: the window's destructor may still cancel and
  // join a reading on that device.
  TForm_ScanProgress progress(parent, *open, describeDevice(device));
  showModal(progress);
  switch (progress.outcome()) {
    case sane::ReadOutcome::Image:
      return progress.image();
    case sane::ReadOutcome::StartFailed:
      lastError_ = "Error enabling Twain source.";
      break;
    case sane::ReadOutcome::Unsupported:
      lastError_ = "Twain transfer failed.";
      break;
    case sane::ReadOutcome::Failed:
    case sane::ReadOutcome::Cancelled:
      lastError_ = "Error getting image from Twain device.";
      break;
  }
  return {};
}

void openScanner() {
  // The object stays even when loading fails, so its error can still be asked for, and a later
  // call tries the load again.
  if (!twainScanner) twainScanner = new TwainClass;
  twainScanner->loadSourceManager();
}

void closeScanner() {
  if (!twainScanner) return;
  if (twainScanner->isLoaded()) twainScanner->unloadSourceManager();
  delete twainScanner;
  // Reset so that a second close does nothing and openScanner can make a new object, which asks
  // for the source afresh.
  twainScanner = nullptr;
}
