#include "imageeditor/processing/plugins/plugin_run.h"

#include <algorithm>

#include "imageeditor/dib_routines.h"
#include "imageeditor/processing/colour/resampling.h"

namespace imageeditor {

namespace {

bool FullRate(std::int32_t rate) { return rate == 0 || rate == kFullRate; }

bool SameInput(const FilterRunRecord& a, const FilterRunRecord& b) {
  return a.input_rate == b.input_rate && a.in_rect == b.in_rect && a.in_lo_plane == b.in_lo_plane &&
         a.in_hi_plane == b.in_hi_plane;
}

bool SameMask(const FilterRunRecord& a, const FilterRunRecord& b) {
  return a.mask_rate == b.mask_rate && a.mask_rect == b.mask_rect;
}

std::int16_t Clamp16(int v, int low, int high) {
  return static_cast<std::int16_t>(std::clamp(v, low, std::max(low, high)));
}

// The area of `rect` x n, clamped, copied and resampled to rect's size.
int SampledCopy(const HDIB& image, const VRect& rect, std::int32_t rate, const VRect& bounds,
                int offset_x, int offset_y, HDIB* sampled) {
  const int n = std::max(RoundFixed(rate), 1);
  VRect scaled = ScaleVRect(rect, n, 1);
  scaled.left = Clamp16(scaled.left, bounds.left, bounds.right - 1);
  scaled.right = Clamp16(scaled.right, bounds.left, bounds.right - 1);
  scaled.top = Clamp16(scaled.top, bounds.top, bounds.bottom - 1);
  scaled.bottom = Clamp16(scaled.bottom, bounds.top, bounds.bottom - 1);
  HDIB area;
  if (Failed(CopyDIBArea(image, &area, scaled.left - offset_x, scaled.top - offset_y,
                         std::max(scaled.width(), 1), std::max(scaled.height(), 1))))
    return kPluginOutOfMemory;
  if (Failed(ResampleDIB(nullptr, area, sampled, static_cast<std::uint32_t>(rect.width()),
                         static_cast<std::uint32_t>(rect.height()))))
    return kPluginOutOfMemory;
  return kPluginOk;
}

}  // namespace

int FilterRunHost::ServeInput() {
  const FilterRunRecord& r = record_;
  int status = kPluginOk;
  if (FullRate(r.input_rate) || IsVRectEmpty(r.in_rect)) {
    status = FillPlaneBuffer(source_, &in_, r.in_rect, r.in_lo_plane, r.in_hi_plane, &record_.in_row_bytes);
  } else {
    HDIB sampled;
    status = SampledCopy(source_, r.in_rect, r.input_rate, {0, 0, static_cast<std::int16_t>(r.image_height),
                         static_cast<std::int16_t>(r.image_width)}, 0, 0, &sampled);
    if (status == kPluginOk) {
      const VRect whole{0, 0, r.in_rect.height() > 0 ? static_cast<std::int16_t>(r.in_rect.height()) : std::int16_t{0},
                        static_cast<std::int16_t>(r.in_rect.width())};
      status = FillPlaneBuffer(sampled, &in_, whole, r.in_lo_plane, r.in_hi_plane, &record_.in_row_bytes);
    }
  }
  if (status != kPluginOk) return status;
  record_.in_data = in_.empty() ? nullptr : in_.data();
  have_in_ = true;
  ++input_serves_;
  return kPluginOk;
}

int FilterRunHost::ServeMask() {
  const FilterRunRecord& r = record_;
  int status = kPluginOk;
  if (FullRate(r.mask_rate) || IsVRectEmpty(r.mask_rect)) {
    status = FillMaskBuffer(mask_, &mask_buffer_, r.mask_rect, r.filter_rect, &record_.mask_row_bytes);
  } else if (!mask_) {
    status = kPluginBadParameters;
  } else {
    HDIB sampled;
    status = SampledCopy(*mask_, r.mask_rect, r.mask_rate, r.filter_rect, r.filter_rect.left,
                         r.filter_rect.top, &sampled);
    if (status == kPluginOk) {
      const VRect whole{0, 0, static_cast<std::int16_t>(r.mask_rect.height()),
                        static_cast<std::int16_t>(r.mask_rect.width())};
      status = FillMaskBuffer(&sampled, &mask_buffer_, whole, whole, &record_.mask_row_bytes);
    }
  }
  if (status != kPluginOk) return status;
  record_.mask_data = mask_buffer_.empty() ? nullptr : mask_buffer_.data();
  have_mask_ = true;
  return kPluginOk;
}

int FilterRunHost::ServeOutput() {
  const int status = FillPlaneBuffer(result_, &out_, record_.out_rect, record_.out_lo_plane,
                                     record_.out_hi_plane, &record_.out_row_bytes);
  if (status != kPluginOk) return status;
  record_.out_data = out_.empty() ? nullptr : out_.data();
  return kPluginOk;
}

void FilterRunHost::KeepOrFreeBuffers() {
  if (have_in_ && !SameInput(record_, previous_)) {
    in_.clear();
    have_in_ = false;
    record_.in_data = nullptr;
  }
  if (have_mask_ && !SameMask(record_, previous_)) {
    mask_buffer_.clear();
    have_mask_ = false;
    record_.mask_data = nullptr;
  }
}

void FilterRunHost::FreeBuffers() {
  in_.clear();
  mask_buffer_.clear();
  out_.clear();
  have_in_ = have_mask_ = false;
  record_.in_data = nullptr;
  record_.mask_data = nullptr;
  record_.out_data = nullptr;
}

int FilterRunHost::AdvanceState() {
  advanced_ = true;
  if (!result_) return kPluginBadParameters;
  // The output of the previous request goes in whatever its rate.
  StoreOutBuffer(result_, previous_.out_rect, previous_.out_lo_plane, previous_.out_hi_plane,
                 out_.empty() ? nullptr : out_.data(), out_.size());
  KeepOrFreeBuffers();
  out_.clear();
  record_.out_data = nullptr;
  int status = kPluginOk;
  if (!have_in_) status = ServeInput();
  if (status == kPluginOk && !have_mask_) status = ServeMask();
  if (status == kPluginOk) status = ServeOutput();
  if (status != kPluginOk) return status;
  previous_ = record_;
  return kPluginOk;
}

int FilterRunHost::Run(FilterCalls& calls) {
  FreeBuffers();
  result_ = HDIB();
  advanced_ = false;
  for (int selector : {1, 2}) {
    const int r = calls.Call(selector, record_, *this);
    if (r != 0) return r;
  }
  if (Failed(DuplicateGlobalBlock(source_, &result_))) return kOutOfMemory;
  previous_ = record_;
  if (const int r = calls.Call(3, record_, *this); r != 0) {
    FreeBuffers();
    result_ = HDIB();
    return r;
  }
  if (advanced_) {
    in_.clear();
    mask_buffer_.clear();
    have_in_ = have_mask_ = false;
    advanced_ = false;
  }
  while (!IsVRectEmpty(record_.in_rect) || !IsVRectEmpty(record_.out_rect) ||
         !IsVRectEmpty(record_.mask_rect)) {
    int status = kPluginOk;
    if (!have_in_) status = ServeInput();
    if (status == kPluginOk && !have_mask_) status = ServeMask();
    if (status == kPluginOk) status = ServeOutput();
    previous_ = record_;
    if (status == kPluginOk) status = calls.Call(4, record_, *this);
    if (status != kPluginOk) {
      calls.Call(5, record_, *this);
      FreeBuffers();
      result_ = HDIB();
      return status;
    }
    KeepOrFreeBuffers();
    if (FullRate(previous_.input_rate))
      StoreOutBuffer(result_, previous_.out_rect, previous_.out_lo_plane, previous_.out_hi_plane,
                     out_.empty() ? nullptr : out_.data(), out_.size());
    out_.clear();
    record_.out_data = nullptr;
  }
  calls.Call(5, record_, *this);
  FreeBuffers();
  return kPluginOk;
}

}  // namespace imageeditor
