#include "platform/sanescanner.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sane/sane.h>
#include <unistd.h>

#include <QImage>
#include <QRgba64>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace sane {

// The SANE functions taken from the library file.
struct Functions {
  SANE_Status (*init)(SANE_Int*, SANE_Auth_Callback) = nullptr;
  void (*exit)() = nullptr;
  SANE_Status (*getDevices)(const SANE_Device***, SANE_Bool) = nullptr;
  SANE_Status (*open)(SANE_String_Const, SANE_Handle*) = nullptr;
  void (*close)(SANE_Handle) = nullptr;
  SANE_Status (*start)(SANE_Handle) = nullptr;
  SANE_Status (*getParameters)(SANE_Handle, SANE_Parameters*) = nullptr;
  SANE_Status (*read)(SANE_Handle, SANE_Byte*, SANE_Int, SANE_Int*) = nullptr;
  void (*cancel)(SANE_Handle) = nullptr;
};

namespace {

// How long a backend's reading thread is given to end by itself before it is stopped.
constexpr std::chrono::milliseconds kReaderSettles(150);

// The ids of this process's threads.
std::vector<long> threadIds() {
  std::vector<long> ids;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (const dirent* entry = readdir(dir))
      if (entry->d_name[0] >= '0' && entry->d_name[0] <= '9') ids.push_back(std::strtol(entry->d_name, nullptr, 10));
    closedir(dir);
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Whether the thread is on a processor or waiting for one, or busy in the kernel; false when it
// sleeps (in a write to a full pipe, a wait) or is gone.
bool threadBusy(long id) {
  const std::string path = "/proc/self/task/" + std::to_string(id) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t length = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (length <= 0) return false;
  text[length] = 0;
  // "id (name) state ...": the name may hold any character, so the state follows the last ')'.
  const char* end = std::strrchr(text, ')');
  return end && end[1] == ' ' && (end[2] == 'R' || end[2] == 'D');
}

// Waits, at most limit, until every thread started since before sleeps or has ended.
void waitForNewThreadsAtRest(const std::vector<long>& before, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    bool busy = false;
    for (long id : threadIds())
      if (!std::binary_search(before.begin(), before.end(), id) && threadBusy(id)) {
        busy = true;
        break;
      }
    if (!busy || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

template <typename F>
bool take(void* file, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(file, name));
  return function != nullptr;
}

std::string text(SANE_String_Const s) { return s ? std::string(s) : std::string(); }

// One frame as it came: its parameters and its whole lines.
struct Frame {
  SANE_Parameters parameters{};
  int lines = 0;
  std::vector<uint8_t> data;
};

int channelsOf(SANE_Frame format) { return format == SANE_FRAME_RGB ? 3 : 1; }

// Whether the parameters describe lines this reader can take apart.
bool readable(const SANE_Parameters& p) {
  if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB && p.format != SANE_FRAME_RED &&
      p.format != SANE_FRAME_GREEN && p.format != SANE_FRAME_BLUE)
    return false;
  if (p.depth != 1 && p.depth != 8 && p.depth != 16) return false;
  // 1-bit colour has no agreed meaning.
  if (p.depth == 1 && p.format != SANE_FRAME_GRAY) return false;
  if (p.pixels_per_line <= 0 || p.bytes_per_line <= 0 || p.lines == 0 || p.lines < -1) return false;
  const int64_t bits = int64_t(p.pixels_per_line) * channelsOf(p.format) * p.depth;
  return p.bytes_per_line >= (bits + 7) / 8;
}

uint16_t sample16(const uint8_t* row, int index) {
  uint16_t v;
  std::memcpy(&v, row + 2 * index, 2);  // the machine's byte order, as SANE delivers it
  return v;
}

// A grey or one-pass colour frame as an image.
QImage singleFrameImage(const Frame& f) {
  const SANE_Parameters& p = f.parameters;
  const int width = p.pixels_per_line;
  QImage::Format format = p.format == SANE_FRAME_GRAY ? (p.depth == 16 ? QImage::Format_Grayscale16
                                                                      : QImage::Format_Grayscale8)
                                                      : (p.depth == 16 ? QImage::Format_RGBX64
                                                                       : QImage::Format_RGB888);
  QImage image(width, f.lines, format);
  if (image.isNull()) return image;
  for (int y = 0; y < f.lines; ++y) {
    const uint8_t* row = f.data.data() + size_t(y) * size_t(p.bytes_per_line);
    uchar* out = image.scanLine(y);
    if (p.format == SANE_FRAME_GRAY && p.depth == 1) {
      for (int x = 0; x < width; ++x) out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
    } else if (p.format == SANE_FRAME_GRAY && p.depth == 16) {
      std::memcpy(out, row, size_t(width) * 2);
    } else if (p.depth == 8) {
      std::memcpy(out, row, size_t(width) * channelsOf(p.format));
    } else {
      auto* pixels = reinterpret_cast<QRgba64*>(out);
      for (int x = 0; x < width; ++x)
        pixels[x] = QRgba64::fromRgba64(sample16(row, 3 * x), sample16(row, 3 * x + 1), sample16(row, 3 * x + 2), 65535);
    }
  }
  return image;
}

// The red, green and blue frames of a three-pass scan as one colour image; null when one is
// missing or they differ in width or depth.
QImage threePassImage(const std::vector<Frame>& frames) {
  const Frame* channel[3] = {nullptr, nullptr, nullptr};
  for (const Frame& f : frames) {
    const int c = f.parameters.format == SANE_FRAME_RED ? 0 : f.parameters.format == SANE_FRAME_GREEN ? 1 : 2;
    channel[c] = &f;
  }
  for (const Frame* f : channel)
    if (!f || f->parameters.pixels_per_line != channel[0]->parameters.pixels_per_line ||
        f->parameters.depth != channel[0]->parameters.depth)
      return {};
  const int width = channel[0]->parameters.pixels_per_line;
  const int depth = channel[0]->parameters.depth;
  int lines = channel[0]->lines;
  for (const Frame* f : channel) lines = std::min(lines, f->lines);
  QImage image(width, lines, depth == 16 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
  if (image.isNull()) return image;
  for (int y = 0; y < lines; ++y) {
    const uint8_t* rows[3];
    for (int c = 0; c < 3; ++c)
      rows[c] = channel[c]->data.data() + size_t(y) * size_t(channel[c]->parameters.bytes_per_line);
    uchar* out = image.scanLine(y);
    if (depth == 8) {
      for (int x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c) out[3 * x + c] = rows[c][x];
    } else {
      auto* pixels = reinterpret_cast<QRgba64*>(out);
      for (int x = 0; x < width; ++x)
        pixels[x] = QRgba64::fromRgba64(sample16(rows[0], x), sample16(rows[1], x), sample16(rows[2], x), 65535);
    }
  }
  return image;
}

}  // namespace

Library::Library() = default;

Library::~Library() { unload(); }

LoadResult Library::load(const std::string& fileName) {
  if (functions_) return LoadResult::Loaded;
  missingFunction_.clear();
  file_ = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!file_) return LoadResult::NoLibrary;
  auto f = std::make_unique<Functions>();
  bool all = true;
  auto need = [&](const char* name, auto& function) {
    if (all && !take(file_, name, function)) {
      all = false;
      missingFunction_ = name;
    }
  };
  need("sane_init", f->init);
  need("sane_exit", f->exit);
  need("sane_get_devices", f->getDevices);
  need("sane_open", f->open);
  need("sane_close", f->close);
  need("sane_start", f->start);
  need("sane_get_parameters", f->getParameters);
  need("sane_read", f->read);
  need("sane_cancel", f->cancel);
  if (!all) {
    dlclose(file_);
    file_ = nullptr;
    return LoadResult::MissingFunction;
  }
  SANE_Int version = 0;
  if (f->init(&version, nullptr) != SANE_STATUS_GOOD) {
    dlclose(file_);
    file_ = nullptr;
    return LoadResult::InitFailed;
  }
  if (SANE_VERSION_MAJOR(version) != SANE_CURRENT_MAJOR) {
    f->exit();
    dlclose(file_);
    file_ = nullptr;
    return LoadResult::InitFailed;
  }
  functions_ = std::move(f);
  return LoadResult::Loaded;
}

void Library::unload() {
  if (!functions_) return;
  functions_->exit();
  functions_.reset();
  dlclose(file_);
  file_ = nullptr;
}

bool Library::listDevices(std::vector<DeviceInfo>& devices) {
  devices.clear();
  if (!functions_) return false;
  const SANE_Device** list = nullptr;
  if (functions_->getDevices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return false;
  for (const SANE_Device** d = list; *d; ++d)
    devices.push_back({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
  return true;
}

std::unique_ptr<Device> Library::open(const std::string& name) {
  if (!functions_) return nullptr;
  SANE_Handle handle = nullptr;
  if (functions_->open(name.c_str(), &handle) != SANE_STATUS_GOOD || !handle) return nullptr;
  return std::unique_ptr<Device>(new Device(*functions_, handle));
}

Device::Device(const Functions& functions, void* handle) : functions_(functions), handle_(handle) {}

Device::~Device() {
  functions_.cancel(handle_);
  functions_.close(handle_);
}

void Device::cancel() {
  cancelled_ = true;
  functions_.cancel(handle_);
}

ReadOutcome Device::readImage(QImage& image) {
  bytesRead_ = 0;
  bytesExpected_ = 0;
  std::vector<Frame> frames;
  ReadOutcome outcome = ReadOutcome::Image;
  std::vector<uint8_t> buffer(64 * 1024);
  for (bool last = false; !last && outcome == ReadOutcome::Image;) {
    if (cancelled_) {
      outcome = ReadOutcome::Cancelled;
      break;
    }
    const std::vector<long> threadsBefore = threadIds();
    const SANE_Status started = functions_.start(handle_);
    if (started != SANE_STATUS_GOOD) {
      outcome = cancelled_ || started == SANE_STATUS_CANCELLED ? ReadOutcome::Cancelled
                : frames.empty()                               ? ReadOutcome::StartFailed
                                                               : ReadOutcome::Failed;
      break;
    }
    Frame frame;
    if (functions_.getParameters(handle_, &frame.parameters) != SANE_STATUS_GOOD) {
      outcome = ReadOutcome::Failed;
      break;
    }
    const SANE_Parameters& p = frame.parameters;
    const bool separate = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    if (!readable(p) || (!frames.empty() && !separate)) {
      outcome = ReadOutcome::Unsupported;
      break;
    }
    const int64_t frameBytes = p.lines > 0 ? int64_t(p.bytes_per_line) * p.lines : 0;
    if (frames.empty()) bytesExpected_ = frameBytes * (separate ? 3 : 1);
    // Enough room for the known lines up front; a page of unknown height grows as it comes.
    frame.data.reserve(size_t(std::min<int64_t>(frameBytes, int64_t(512) << 20)));
    bool settled = false;
    for (;;) {
      // A backend reading on a thread of its own stops it, abruptly, as the frame's last byte is
      // read; stopped while it is still on its way out, it can leave a lock of the C library
      // taken for good, and the program hangs. The last byte is left unread until that thread,
      // whose writing is done once only that byte waits, has had a moment to end by itself.
      // A page of unknown height has no last byte to hold back: each read waits instead until the
      // backend's own thread is asleep (in a write to its full pipe) or gone, never on its way
      // out, so that the read which takes its last bytes does not stop it there.
      int64_t want = int64_t(buffer.size());
      if (frameBytes == 0) {
        waitForNewThreadsAtRest(threadsBefore, kReaderSettles);
        if (cancelled_) break;
      } else {
        const int64_t left = frameBytes - int64_t(frame.data.size());
        if (left > 1) {
          want = std::min(want, left - 1);
        } else if (left == 1 && !settled) {
          settled = true;
          std::this_thread::sleep_for(kReaderSettles);
          if (cancelled_) break;
        }
      }
      SANE_Int length = 0;
      const SANE_Status status = functions_.read(handle_, buffer.data(), static_cast<SANE_Int>(want), &length);
      if (status == SANE_STATUS_EOF) break;
      if (status != SANE_STATUS_GOOD) {
        outcome = status == SANE_STATUS_CANCELLED ? ReadOutcome::Cancelled : ReadOutcome::Failed;
        break;
      }
      if (length > 0) {
        frame.data.insert(frame.data.end(), buffer.begin(), buffer.begin() + length);
        bytesRead_ += length;
      }
      if (cancelled_) break;
    }
    // A cancelled read may still end as if the frame were complete.
    if (cancelled_) outcome = ReadOutcome::Cancelled;
    if (outcome != ReadOutcome::Image) break;
    const int64_t wholeLines = int64_t(frame.data.size()) / p.bytes_per_line;
    if (p.lines > 0 && wholeLines < p.lines) {
      outcome = ReadOutcome::Failed;
      break;
    }
    frame.lines = static_cast<int>(p.lines > 0 ? p.lines : std::min<int64_t>(wholeLines, INT32_MAX));
    if (frame.lines == 0) {
      outcome = ReadOutcome::Failed;
      break;
    }
    last = p.last_frame || !separate;
    frames.push_back(std::move(frame));
  }
  // The same thread is stopped by sane_cancel: when the reading did not run to its end, it is
  // first given a moment to finish, or to come to rest in its write.
  if (outcome == ReadOutcome::Failed || outcome == ReadOutcome::Unsupported)
    std::this_thread::sleep_for(kReaderSettles);
  // Ends the scan after the last frame, as SANE asks; a feeder's further pages are not scanned.
  functions_.cancel(handle_);
  if (outcome != ReadOutcome::Image) return outcome;

  QImage made = frames.size() == 1 && frames[0].parameters.format <= SANE_FRAME_RGB ? singleFrameImage(frames[0])
                                                                                    : threePassImage(frames);
  if (made.isNull()) return ReadOutcome::Unsupported;
  image = std::move(made);
  return ReadOutcome::Image;
}

}  // namespace sane
