/*
 * Prepares the palette, dither thresholds and per-value level tables for a screen depth, and
 * dithers images down to 4 bits with those thresholds. Init has to run before the dither, which
 * reads the threshold table whatever the depth. Free drops the palette and scratch rows but leaves
 * the thresholds and level tables as they were.
 */
#include "imageeditor/processing/colour/display_palette.h"

#include <cstring>
#include <new>

#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

void DisplayPalette::Init(int depth) {
  Free();
  depth_ = depth == 4 || depth == 8 ? depth : 24;
  if (depth_ == 8) {
    palette_.assign(256, RgbColour{});
    // Red runs fastest: entry 137 has levels 5, 4 and 3, so red 255, green 204, blue 153.
    for (int i = 0; i < 216; ++i)
      palette_[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 6 * 51),
                                               static_cast<std::uint8_t>(i / 6 % 6 * 51),
                                               static_cast<std::uint8_t>(i / 36 % 6 * 51)};
  } else if (depth_ == 4) {
    palette_ = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  }
  // The step is 51 at depth 8 and 255 at depth 4; at depth 8 the value 130 gives level 2 and rest
  // 28.
  const double step = 255.0 / (depth_ - 3);
  thresholds_ = MakeThresholdTable((step - 1) / 16);
  for (int v = 0; v < 256; ++v) {
    level_[v] = static_cast<int>(v / step);
    rest_[v] = v == 255 ? 0 : v - static_cast<int>(level_[v] * step);
  }
  try {
    scratch_[0].assign(51000, 0);
    scratch_[1].assign(51000, 0);
    scratch_[2].assign(17200, 0);
    if (depth_ < 24) scratch_[3].assign(17200, 0);
  } catch (const std::bad_alloc&) {
    // Lack of memory is not reported: all four rows end up empty, so users of scratch() must check
    // the size.
    for (auto& s : scratch_) s = {};
  }
}

void DisplayPalette::Free() {
  depth_ = 0;
  palette_.clear();
  for (auto& s : scratch_) s = {};
}

HDIB DitherDIBTo16ColorDisplay(const HDIB& source, const DisplayPalette& display) {
  const DibView view(source);
  if (!view.valid() || view.bits() == 1) return {};
  HDIB out = AllocateLike(view, 4, 16);
  if (!out) return {};
  DibAccess access(out);
  std::memcpy(access.table(), StandardSixteenTable().data(), 64);
  std::vector<std::uint8_t> bgr(3 * static_cast<std::size_t>(view.width()));
  const ThresholdTable& thresholds = display.thresholds();
  for (std::uint32_t y = 0; y < view.height(); ++y) {
    ReadRowBgr(view, y, bgr.data());
    // The threshold table counts rows from the bottom, y from the top.
    const auto& line = thresholds[(view.height() - 1 - y) % 16];
    std::uint8_t* row = access.row(y);
    for (std::uint32_t x = 0; x < view.width(); ++x) {
      const int t = line[x % 16];
      const int red = bgr[3 * x + 2], green = bgr[3 * x + 1], blue = bgr[3 * x];
      const std::uint32_t index = OrderedSixteenIndex(t, red, green, blue);
      SetRowIndex(row, x, 4, index);
    }
  }
  return out;
}

}  // namespace imageeditor
