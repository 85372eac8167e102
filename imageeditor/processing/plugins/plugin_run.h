// The processing loop of a filter run, apart from how the plug-in is called:
// the host serves the plug-in's input, mask and output requests from the
// source image, the mask and the result image, keeps a buffer while the
// same request comes again, stores output made at the full rate, and lets
// the plug-in ask for its data at once (advanceState). The binary filter
// record and the loading of the plug-in sit on top of this.
#pragma once

#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"
#include "imageeditor/processing/plugins/plugin_buffers.h"

namespace imageeditor {

constexpr std::int32_t kFullRate = 0x00010000;  // 1.0 in 16.16

// What host and plug-in exchange during a run.
struct FilterRunRecord {
  // Filled by the host before the run.
  int image_width = 0, image_height = 0;  // the area the plug-in sees
  int planes = 1;
  VRect filter_rect;
  // Asked by the plug-in.
  VRect in_rect, out_rect, mask_rect;
  int in_lo_plane = 0, in_hi_plane = 0, out_lo_plane = 0, out_hi_plane = 0;
  std::int32_t input_rate = 0, mask_rate = 0;
  // Served by the host.
  const std::uint8_t* in_data = nullptr;
  int in_row_bytes = 0;
  std::uint8_t* out_data = nullptr;
  int out_row_bytes = 0;
  const std::uint8_t* mask_data = nullptr;
  int mask_row_bytes = 0;
};

class FilterRunHost;

// The plug-in's entry: selector 1 parameters, 2 prepare, 3 start,
// 4 continue, 5 finish; its result (0 success).
class FilterCalls {
 public:
  virtual ~FilterCalls() = default;
  virtual int Call(int selector, FilterRunRecord& record, FilterRunHost& host) = 0;
};

class FilterRunHost {
 public:
  // `source` is what the plug-in reads (image or floating selection);
  // `mask` the 8-bit mask of the set-up case, or none.
  FilterRunHost(const HDIB& source, const HDIB* mask, FilterRunRecord& record)
      : source_(source), mask_(mask), record_(record) {}

  // Runs selectors 1 to 5. 0 with the result image made, or the first
  // non-zero result (of the plug-in or of serving a request: -30100, -108,
  // 102); the result image is then dropped.
  int Run(FilterCalls& calls);
  HDIB& result() { return result_; }
  // The plug-in's advanceState: its requests served at once.
  int AdvanceState();
  // How many input requests were served (a kept buffer serves none).
  int input_serves() const { return input_serves_; }

 private:
  int ServeInput();
  int ServeMask();
  int ServeOutput();
  void KeepOrFreeBuffers();
  void FreeBuffers();

  const HDIB& source_;
  const HDIB* mask_;
  FilterRunRecord& record_;
  FilterRunRecord previous_;
  HDIB result_;
  std::vector<std::uint8_t> in_, mask_buffer_, out_;
  bool have_in_ = false, have_mask_ = false;
  bool advanced_ = false;
  int input_serves_ = 0;
};

}  // namespace imageeditor
