/*
 * Lists scanners and fetches one picture through the SANE library, which is opened at run time.
 * The constructor binds the functions into Api and keeps it only when the library is complete and
 * initialised, so a non-null api_ is the condition for the other calls. Acquire opens a device,
 * checks the frame description, reads the raw lines into memory and hands them to ScanBytesToDib.
 * That function and CheckScanFrame need no device and work on a plain ScanFrame.
 */
#include "imageeditor/sane_scanner.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace imageeditor {
namespace {

// The parts of SANE's interface used here, as its ABI defines them.
using SaneInt = std::int32_t;
using SaneHandle = void*;
struct SaneDevice {
  const char* name;
  const char* vendor;
  const char* model;
  const char* type;
};
// The library fills this struct directly, so the order and width of the fields must stay as they
// are.
struct SaneParameters {
  SaneInt format;
  SaneInt last_frame;
  SaneInt bytes_per_line;
  SaneInt pixels_per_line;
  SaneInt lines;
  SaneInt depth;
};
constexpr int kSaneGood = 0;
constexpr int kSaneCancelled = 2;
constexpr int kSaneEof = 5;
constexpr SaneInt kSaneFrameGray = 0, kSaneFrameRgb = 1;
// Frames above this many pixels a side do not fit the editor's images.
constexpr SaneInt kMaxSide = static_cast<SaneInt>(kMaxDibSide);

}  // namespace

// The entry points found by dlsym. An Api stored in api_ has each pointer set, so callers test
// api_ alone and not the single functions.
struct SaneScanner::Api {
  void* library = nullptr;
  int (*init)(SaneInt*, void*) = nullptr;
  void (*exit)() = nullptr;
  int (*get_devices)(const SaneDevice***, int) = nullptr;
  int (*open)(const char*, SaneHandle*) = nullptr;
  void (*close)(SaneHandle) = nullptr;
  int (*start)(SaneHandle) = nullptr;
  int (*get_parameters)(SaneHandle, SaneParameters*) = nullptr;
  int (*read)(SaneHandle, unsigned char*, SaneInt, SaneInt*) = nullptr;
  void (*cancel)(SaneHandle) = nullptr;
};

SaneScanner::SaneScanner() {
  void* library = dlopen("libsane.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!library) library = dlopen("libsane.so", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  auto api = std::make_unique<Api>();
  api->library = library;
  bool complete = true;
  // Casts each symbol to the type of the pointer it fills. A missing name clears `complete` but
  // lets the remaining lookups run; the verdict comes after the last one.
  const auto bind = [&](auto& function, const char* name) {
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
    complete = complete && function != nullptr;
  };
  bind(api->init, "sane_init");
  bind(api->exit, "sane_exit");
  bind(api->get_devices, "sane_get_devices");
  bind(api->open, "sane_open");
  bind(api->close, "sane_close");
  bind(api->start, "sane_start");
  bind(api->get_parameters, "sane_get_parameters");
  bind(api->read, "sane_read");
  bind(api->cancel, "sane_cancel");
  SaneInt version = 0;
  // The short circuit matters: init may be a null pointer unless `complete` holds.
  if (!complete || api->init(&version, nullptr) != kSaneGood) {
    dlclose(library);
    return;
  }
  api_ = std::move(api);
}

// sane_exit is code inside the library, so it has to run before dlclose unmaps it.
SaneScanner::~SaneScanner() {
  if (!api_) return;
  api_->exit();
  dlclose(api_->library);
}

// The array from SANE ends with a null pointer and stays SANE's property, so the strings are
// copied, with a null string becoming an empty one.
std::vector<ScannerDevice> SaneScanner::Devices(bool local_only) {
  std::vector<ScannerDevice> devices;
  if (!api_) return devices;
  const SaneDevice** list = nullptr;
  if (api_->get_devices(&list, local_only ? 1 : 0) != kSaneGood || !list) return devices;
  const auto text = [](const char* s) { return std::string(s ? s : ""); };
  for (; *list; ++list)
    devices.push_back({text((*list)->name), text((*list)->vendor), text((*list)->model),
                       text((*list)->type)});
  return devices;
}

Status CheckScanFrame(const ScanFrame& frame) {
  const bool kind = (frame.format == kSaneFrameGray && (frame.depth == 8 || frame.depth == 1)) ||
                    (frame.format == kSaneFrameRgb && frame.depth == 8);
  if (!kind) return kUnknownFormat;
  // A height that is not known in advance arrives as a value below 1 and is refused here too,
  // since the image has to be allocated at its full size.
  if (frame.pixels_per_line <= 0 || frame.pixels_per_line > kMaxSide || frame.lines <= 0 ||
      frame.lines > kMaxSide)
    return kUnknownFormat;
  // The least bytes a line can have: 10 pixels need 2 bytes at 1 bit, 10 in grey and 30 in RGB.
  // Longer lines are accepted as padded. The sum is done in 64 bits.
  const std::int64_t needed =
      frame.depth == 1 ? (std::int64_t{frame.pixels_per_line} + 7) / 8
                       : std::int64_t{frame.pixels_per_line} * (frame.format == kSaneFrameRgb ? 3 : 1);
  if (frame.bytes_per_line < needed) return kUnknownFormat;
  return kOk;
}

// Checks the frame again because it can be called without Acquire, then copies line by line,
// stepping by bytes_per_line so that padding is skipped. `out` is set only on success.
Status ScanBytesToDib(const ScanFrame& frame, const std::vector<std::uint8_t>& bytes, HDIB* out) {
  const Status check = CheckScanFrame(frame);
  if (Failed(check)) return check;
  if (bytes.size() < static_cast<std::size_t>(frame.bytes_per_line) * frame.lines)
    return kReadError;
  const std::uint32_t width = static_cast<std::uint32_t>(frame.pixels_per_line);
  const std::uint32_t height = static_cast<std::uint32_t>(frame.lines);
  HDIB image;
  Status status;
  if (frame.format == kSaneFrameRgb)
    status = CreateDIB(&image, width, height, 24, false, 0, 0, 0);
  else if (frame.depth == 8)
    status = CreateDIB(&image, width, height, 8, true, 0, 0, 0);
  else
    status = CreateDIB(&image, width, height, 1, false, 0, 0, 0);
  if (Failed(status)) return status;
  DibAccess access(image);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* line = bytes.data() + std::size_t{y} * frame.bytes_per_line;
    std::uint8_t* row = access.row(y);
    if (frame.format == kSaneFrameRgb) {
      for (std::uint32_t x = 0; x < width; ++x) {
        // SANE sends red, green, blue; the 24-bit rows hold blue first, so the outer two samples
        // change places.
        row[3 * x] = line[3 * x + 2];
        row[3 * x + 1] = line[3 * x + 1];
        row[3 * x + 2] = line[3 * x];
      }
    } else if (frame.depth == 8) {
      std::memcpy(row, line, width);
    } else {
      // SANE's line art has 1 for black; the 1-bit table has black at 0.
      for (std::uint32_t i = 0; i < (width + 7) / 8; ++i) row[i] = static_cast<std::uint8_t>(~line[i]);
    }
  }
  *out = std::move(image);
  return kOk;
}

Status SaneScanner::Acquire(const std::string& device, const std::atomic<bool>& cancel,
                            HDIB* out) {
  if (!api_) return kMissingLibrary;
  SaneHandle handle = nullptr;
  if (api_->open(device.c_str(), &handle) != kSaneGood || !handle) return kCannotOpen;
  // Runs on each return after a successful open, including the successful one, and ends the scan
  // before the handle is closed.
  struct Closer {
    Api* api;
    SaneHandle handle;
    ~Closer() {
      api->cancel(handle);
      api->close(handle);
    }
  } closer{api_.get(), handle};
  // A scan cancelled before it starts never starts the device: backends read
  // on a thread of their own that sane_cancel may stop at any instruction,
  // even inside the allocator, so a start only to cancel it is not harmless.
  if (cancel.load()) return kCancelled;
  if (api_->start(handle) != kSaneGood) return kReadError;
  SaneParameters p{};
  if (api_->get_parameters(handle, &p) != kSaneGood) return kReadError;
  const ScanFrame frame{p.format, p.bytes_per_line, p.pixels_per_line, p.lines, p.depth};
  // Only single-frame pictures of a known height are taken.
  if (!p.last_frame) return kUnknownFormat;
  const Status check = CheckScanFrame(frame);
  if (Failed(check)) return check;
  // CheckScanFrame has already made both factors positive, so the product cannot come from a
  // negative number.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(p.bytes_per_line) * p.lines);
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    if (cancel.load()) return kCancelled;
    SaneInt got = 0;
    // Reads at most 64 KiB at a time so that the cancel flag is looked at between pieces: 150000
    // bytes are asked for as 65536, 65536 and 18928 when each read is filled. A read may return
    // less, and the loop goes on from there.
    const SaneInt want = static_cast<SaneInt>(std::min<std::size_t>(bytes.size() - filled, 65536));
    const int result = api_->read(handle, bytes.data() + filled, want, &got);
    if (result == kSaneEof) break;
    if (result == kSaneCancelled) return kCancelled;
    if (result != kSaneGood || got < 0) return kReadError;
    filled += static_cast<std::size_t>(got);
  }
  // An end of data before the announced size is a read error, not a shorter picture.
  if (filled < bytes.size()) return kReadError;
  return ScanBytesToDib(frame, bytes, out);
}

}  // namespace imageeditor
