#pragma once
// The scanner stand-in: SANE (libsane1), opened at run time so that a computer without it still
// runs. A Library is loaded once (the library file opened, its functions taken, sane_init) and
// unloaded once (sane_exit, the file closed); SANE reads its configuration (SANE_CONFIG_DIR,
// dll.conf) at the first load of a process only. A Device opened from it reads one image at a
// time, on any one thread, while another thread may ask it to stop.
//
//   sane::Library library;
//   if (library.load(sane::defaultLibraryName) == sane::LoadResult::Loaded) {
//     std::vector<sane::DeviceInfo> devices;
//     if (library.listDevices(devices) && !devices.empty())
//       if (auto device = library.open(devices.front().name)) {
//         QImage image;
//         if (device->readImage(image) == sane::ReadOutcome::Image) ...
//       }
//     library.unload();   // every device closed first
//   }
//
// The device's own settings are used: no option is set, no device dialog is shown.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace sane {

inline constexpr const char* defaultLibraryName = "libsane.so.1";

enum class LoadResult {
  Loaded,
  NoLibrary,        // the file cannot be opened
  MissingFunction,  // it lacks a SANE function (named by missingFunction())
  InitFailed,       // sane_init failed, or the library speaks another major version
};

struct DeviceInfo {
  std::string name;  // what Library::open takes, e.g. "test:0"
  std::string vendor;
  std::string model;
  std::string type;
};

enum class ReadOutcome {
  Image,        // one whole image
  StartFailed,  // the device would not start a scan (no paper in the feeder, cover open...)
  Unsupported,  // a frame this reader cannot make an image of (1-bit colour, odd geometry)
  Failed,       // a read failed, or a frame ended before its last line
  Cancelled,    // cancel() was asked while reading
};

struct Functions;
class Device;

class Library {
 public:
  Library();
  ~Library();  // unloads
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // Opens the library file (a name dlopen looks up, or a path), takes its functions and calls
  // sane_init. A library already loaded stays and answers Loaded.
  LoadResult load(const std::string& fileName);
  // The function the file lacked at the last MissingFunction.
  const std::string& missingFunction() const { return missingFunction_; }
  // sane_exit, then closes the file; nothing when not loaded. Close every device first.
  void unload();
  bool isLoaded() const { return functions_ != nullptr; }

  // The devices SANE lists now, local and on the network, in its order; false when the listing
  // fails or nothing is loaded.
  bool listDevices(std::vector<DeviceInfo>& devices);
  // Opens the device of that name; null when it cannot be opened or nothing is loaded.
  std::unique_ptr<Device> open(const std::string& name);

 private:
  void* file_ = nullptr;
  std::unique_ptr<Functions> functions_;
  std::string missingFunction_;
};

class Device {
 public:
  ~Device();  // ends any scan and closes the device
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Scans one page into image: every frame of it (one, or the red, green and blue frames of a
  // three-pass device), then ends the scan, so that further pages of a feeder are not scanned.
  // Grey at depth 1 (a set bit is black) and 8 gives Format_Grayscale8, grey at 16
  // Format_Grayscale16, colour at 8 Format_RGB888 and colour at 16 Format_RGBX64; 16-bit samples
  // are taken in this machine's byte order, as SANE delivers them. A frame of unknown height (a
  // hand scanner) is read to its end and gives the whole lines it held. image is untouched unless
  // the outcome is Image.
  ReadOutcome readImage(QImage& image);
  // Asks a readImage running on another thread to stop (sane_cancel); safe from any thread.
  void cancel();

  // The reading in progress, for a progress indicator on another thread: bytes read so far, and
  // the bytes the page holds (0 while unknown, and for a hand scanner).
  int64_t bytesRead() const { return bytesRead_.load(); }
  int64_t bytesExpected() const { return bytesExpected_.load(); }

 private:
  friend class Library;
  Device(const Functions& functions, void* handle);

  const Functions& functions_;
  void* handle_;
  std::atomic<bool> cancelled_{false};
  std::atomic<int64_t> bytesRead_{0};
  std::atomic<int64_t> bytesExpected_{0};
};

}  // namespace sane
