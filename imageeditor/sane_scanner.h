// Scanning through SANE, loaded at run time so that the editor runs on
// machines without it. Acquisition blocks: run it off the user-interface
// thread and cancel it through the flag.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/engine_status.h"

namespace imageeditor {

struct ScannerDevice {
  std::string name, vendor, model, type;
};

class SaneScanner {
 public:
  // Loads the library and initialises it; available() is false without it.
  SaneScanner();
  ~SaneScanner();
  SaneScanner(const SaneScanner&) = delete;
  SaneScanner& operator=(const SaneScanner&) = delete;

  bool available() const { return api_ != nullptr; }
  // The devices SANE finds (none when unavailable).
  std::vector<ScannerDevice> Devices(bool local_only = false);
  // Scans one picture from the device: 24-bit colour, 8-bit grey or 1-bit
  // line art. 100 when cancelled, 104 without the library, 201 when the
  // device cannot be opened, 202 on a read error, 103 for frames of a depth,
  // kind or size the editor does not take.
  Status Acquire(const std::string& device, const std::atomic<bool>& cancel, HDIB* out);

  struct Api;

 private:
  std::unique_ptr<Api> api_;
};

// One frame's description as SANE gives it; the checks and the packing into
// an image are separate so that damaged descriptions can be tested.
struct ScanFrame {
  int format = 0;  // 0 grey, 1 RGB (one frame); others are refused
  int bytes_per_line = 0;
  int pixels_per_line = 0;
  int lines = 0;
  int depth = 0;
};
// 0 when the frame can be taken, else 103.
Status CheckScanFrame(const ScanFrame& frame);
// The image of a frame's bytes (top line first, lines of bytes_per_line).
Status ScanBytesToDib(const ScanFrame& frame, const std::vector<std::uint8_t>& bytes, HDIB* out);

}  // namespace imageeditor
