#pragma once
// Scanning one image from a scanner or camera, on SANE (platform/sanescanner.h). The program
// holds one TwainClass, twainScanner, from the main window's first showing (openScanner, which
// also loads the scanner library) to its closing (closeScanner). The attachments manager asks
// isLoaded whether to offer scanning, acquireImage to scan a page and getLastError for the
// reason when none came.
//
//   QImage page;
//   if (twainScanner && twainScanner->acquireImage(page)) show(page);
//   else showMessageBox(..., twainScanner ? twainScanner->getLastError() : "", MsgIcon::Error);
//
// At the first acquisition of a run the devices are listed: with two or more the operator
// chooses one ("Select Source", once per run), and later acquisitions open that one; with one,
// or after the choice was cancelled, each acquisition opens the first device SANE lists. The
// device's own settings are used (no device dialog). The page is read on a worker thread while
// a modal "Scanning" window shows the progress, whose Cancel stops the device. Everything else
// runs on the GUI thread.
#include <string>

#include "platform/sanescanner.h"

class QImage;
class QWidget;

class TwainClass {
 public:
  TwainClass() = default;
  ~TwainClass();  // unloads
  TwainClass(const TwainClass&) = delete;
  TwainClass& operator=(const TwainClass&) = delete;

  // Opens the scanner library and initialises SANE; true when loaded (also when it already was).
  // A computer without the library gets false and the reason as the last error.
  bool loadSourceManager();
  void unloadSourceManager();
  bool isLoaded() const { return loaded_; }
  std::string getLastError() const { return lastError_; }

  // Scans one image into image, with the active window as the owner of the windows shown;
  // false, with the last error, when none came ("Twain is not initialised" when not loaded).
  bool acquireImage(QImage& image);
  // One acquisition whose windows parent owns: the image, a null image when none came (the
  // last error then says why, unless the reason is unknown).
  QImage acquireNativeImage(QWidget* parent);

  // The library file loadSourceManager opens: "libsane.so.1" unless a test names another.
  static void setLibraryName(const std::string& fileName);
  static std::string libraryName();

 private:
  sane::Library library_;
  std::string lastError_;
  bool loaded_ = false;
  bool sourceChosen_ = false;  // the first acquisition's device listing has run
  sane::DeviceInfo source_;    // the device chosen then; no name: the first SANE lists
};

// The one instance, from openScanner to closeScanner; null outside that time.
extern TwainClass* twainScanner;

// Creates twainScanner (when there is none) and loads the scanner library; a failure to load
// is kept as its last error, and scanning is then not offered.
void openScanner();
// Unloads the scanner library when loaded and frees twainScanner.
void closeScanner();
