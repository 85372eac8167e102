/*
 * Recolours images through two colour models. The hue, saturation and lightness changes convert
 * one colour at a time, while the histogram functions first count brightness, then build a
 * 256-entry map from the counts and replace only the luminance. Both paths work on a copy and hand
 * it over at the end, so a failure or cancellation leaves the result empty. The result is cleared
 * before the source is read, so it must not be the same handle object as the source.
 */
#include "imageeditor/processing/colour/hsl_adjustments.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "imageeditor/formats/dib_ops.h"
#include "imageeditor/processing/colour/colour_rows.h"

namespace imageeditor {

RgbColour HSLToRGB(int hue, int saturation, int lightness) {
  const int l = lightness, s = saturation;
  // m2 is the largest channel and m1 the smallest, placed evenly around the lightness; saturation
  // 0 makes both equal to it, which gives grey. Hue 20, saturation 255, lightness 100 gives m2 =
  // 200, m1 = 0, sector 0 and big_f = 100, so the colour is 200, 100, 0.
  const int m2 = l < 128 ? (l * (s + 255) + 128) / 255 : l + s - (l * s + 128) / 255;
  // Black leaves here, because the division by m2 below needs a value above zero.
  if (m2 <= 0) return {};
  const int m1 = 2 * l - m2;
  const int sector = hue / 41;
  const int f = hue - 41 * sector;
  // Moves the middle channel along the span from m1 to m2 in proportion to f (0 to 40 within a
  // sector); adding 5120, half the divisor, rounds to nearest.
  const int big_f = (f * ((m2 - m1) * 255 / m2) * m2 + 5120) / 10240;
  const auto rising = ClampByte(m1 + big_f), falling = ClampByte(m2 - big_f);
  const auto hi = ClampByte(m2), lo = ClampByte(m1);
  switch (sector) {
    case 0: return {hi, rising, lo};
    case 1: return {falling, hi, lo};
    case 2: return {lo, hi, rising};
    case 3: return {lo, falling, hi};
    case 4: return {rising, lo, hi};
    default: return {hi, lo, falling};
  }
}

// The luminance factors add up to 1024 and those of each difference to 0, so a grey of value v
// gives exactly y = v, cb = 0, cr = 0, and y stays within 0..255.
Ycc RGBToYcc(int red, int green, int blue) {
  return {(306 * red + 601 * green + 117 * blue) >> 10, (512 * blue - 173 * red - 339 * green) >> 10,
          (512 * red - 429 * green - 83 * blue) >> 10};
}

// A grey comes back unchanged, as both differences are 0. Other colours can leave 0..255 once
// their y has been remapped, hence the clamping.
RgbColour YccToRGB(int y, int cb, int cr) {
  return {ClampByte(y + (cr * 175 >> 7)), ClampByte(y - (cb * 87 >> 8) - (cr * 714 >> 10)),
          ClampByte(y + (cb * 1770 >> 10))};
}

namespace {

// Maps every colour (24-bit pixels, or the colour-table entries of other
// images) on a copy of the source.
Status MapColours(EngineProgress* progress, const HDIB& source, HDIB* result,
                  const std::function<RgbColour(int, int, int)>& map) {
  if (!result) return kBadArgument;
  *result = HDIB();
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  DibAccess access(copy);
  auto apply = [&](std::uint8_t* bgr) {
    const RgbColour c = map(bgr[2], bgr[1], bgr[0]);
    bgr[0] = c.blue;
    bgr[1] = c.green;
    bgr[2] = c.red;
  };
  if (access.bits() == 24) {
    const std::uint32_t w = access.width(), h = access.height();
    for (std::uint32_t r = 0; r < h; ++r) {
      if (ProgressStep(progress, static_cast<int>(r * 100 / h))) return kCancelled;
      std::uint8_t* row = access.row(h - 1 - r);
      for (std::uint32_t x = 0; x < w; ++x) apply(row + 3 * x);
    }
  } else {
    // Palette images change only in their colour table; the pixels keep their indices.
    const std::uint32_t n = access.layout().colours;
    for (std::uint32_t i = 0; i < n; ++i) {
      if (ProgressStep(progress, static_cast<int>(i * 100 / n))) return kCancelled;
      apply(access.table() + 4 * i);
      access.table()[4 * i + 3] = 0;
    }
  }
  *result = std::move(copy);
  return kOk;
}

using BrightnessTable = std::array<int, 256>;

// The brightness histogram's two passes, shared by stretch and equalise:
// `make` turns the 256 counts into the brightness table.
// `palette_scale` is the first pass's share of the progress for colour
// palette images (their second pass is a table pass without rows).
Status RemapBrightness(EngineProgress* progress, const HDIB& source, HDIB* result,
                       std::uint32_t palette_scale,
                       const std::function<BrightnessTable(const std::array<std::uint64_t, 256>&,
                                                           std::uint64_t)>& make) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid || (layout.bits != 8 && layout.bits != 24)) return kBadArgument;
  HDIB copy;
  const Status status = CopyValidDib(source, &copy);
  if (Failed(status)) return status;
  DibAccess access(copy);
  // For a grey image the pixel byte itself is taken as the brightness and is remapped directly,
  // without touching the colour table.
  const bool grey = layout.bits == 8 && IsDIBGreyScaled(source);
  const bool palette = layout.bits == 8 && !grey;
  const std::uint32_t w = layout.width, h = layout.height;
  std::uint8_t* table = access.table();
  // Brightness of each table entry, worked out once so that the counting loop needs just a lookup
  // per pixel. Counting still goes by pixels, so an entry weighs as much as the area it covers.
  std::array<int, 256> entry_y{};
  if (palette)
    for (std::uint32_t i = 0; i < layout.colours; ++i)
      entry_y[i] = RGBToYcc(table[4 * i + 2], table[4 * i + 1], table[4 * i]).y;

  std::array<std::uint64_t, 256> counts{};
  for (std::uint32_t r = 0; r < h; ++r) {
    // The first pass fills half of the progress when a second pass over the rows follows, and
    // palette_scale percent when only the table remains.
    if (ProgressStep(progress, static_cast<int>(r * (palette ? palette_scale : 50) / h))) return kCancelled;
    const std::uint8_t* row = access.row(h - 1 - r);
    for (std::uint32_t x = 0; x < w; ++x) {
      int y;
      if (grey) y = row[x];
      else if (palette) y = row[x] < layout.colours ? entry_y[row[x]] : 0;
      else y = RGBToYcc(row[3 * x + 2], row[3 * x + 1], row[3 * x]).y;
      ++counts[static_cast<std::size_t>(y) & 0xFF];
    }
  }
  const BrightnessTable map = make(counts, static_cast<std::uint64_t>(w) * h);
  auto remap = [&](std::uint8_t* bgr) {
    const Ycc ycc = RGBToYcc(bgr[2], bgr[1], bgr[0]);
    const RgbColour c = YccToRGB(map[static_cast<std::size_t>(ycc.y) & 0xFF], ycc.cb, ycc.cr);
    bgr[0] = c.blue;
    bgr[1] = c.green;
    bgr[2] = c.red;
  };
  if (palette) {
    for (std::uint32_t i = 0; i < layout.colours; ++i) {
      remap(table + 4 * i);
      table[4 * i + 3] = 0;
    }
    // The answer is ignored on purpose of order: the table is already complete, so a cancellation
    // arriving now no longer discards the result.
    ProgressStep(progress, 100);
  } else {
    for (std::uint32_t r = 0; r < h; ++r) {
      if (ProgressStep(progress, static_cast<int>(50 + r * 50 / h))) return kCancelled;
      std::uint8_t* row = access.row(h - 1 - r);
      if (grey) {
        for (std::uint32_t x = 0; x < w; ++x) row[x] = static_cast<std::uint8_t>(map[row[x]]);
      } else {
        for (std::uint32_t x = 0; x < w; ++x) remap(row + 3 * x);
      }
    }
  }
  *result = std::move(copy);
  return kOk;
}

}  // namespace

Status AdjustDIBHSL(EngineProgress* progress, const HDIB& source, HDIB* result, int hue,
                    int saturation, int lightness) {
  if (result) *result = HDIB();
  for (int p : {hue, saturation, lightness})
    if (p < -100 || p > 100) return kBadArgument;
  std::array<int, 256> hue_map{}, saturation_map{}, lightness_map{};
  for (int i = 0; i < 256; ++i) {
    // The percentage scales the value instead of shifting it: hue 100 at -50 becomes 50, and 200
    // at +50 would be 300 and stops at 240. Zero stays zero, so greys of saturation 0 remain grey
    // at any setting.
    hue_map[i] = std::clamp(i + i * hue / 100, 0, 240);
    saturation_map[i] = std::clamp(i + i * saturation / 100, 0, 255);
    lightness_map[i] = std::clamp(i + i * lightness / 100, 0, 255);
  }
  return MapColours(progress, source, result, [&](int r, int g, int b) {
    const Hsl hsl = RGBToHSL(r, g, b);
    return HSLToRGB(hue_map[hsl.hue], saturation_map[hsl.saturation],
                    lightness_map[hsl.lightness]);
  });
}

Status ColorizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int hue,
                   int saturation) {
  if (result) *result = HDIB();
  if (hue < 0 || hue > 255 || saturation < 0 || saturation > 255) return kBadArgument;
  return MapColours(progress, source, result, [&](int r, int g, int b) {
    return HSLToRGB(hue, saturation, RGBToHSL(r, g, b).lightness);
  });
}

Status StretchDIBHistogram(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return RemapBrightness(progress, source, result, 90, [](const auto& counts, std::uint64_t) {
    // Finds the darkest and brightest values that occur. With 50 and 200 the scale is 1.7, so 50
    // goes to 0, 125 to 127 and 200 to 255.
    int lo = 0, hi = 255;
    while (lo < 255 && counts[lo] == 0) ++lo;
    while (hi > 0 && counts[hi] == 0) --hi;
    // The ends cross only when nothing was counted; making them equal selects scale 1 below and
    // avoids a division by zero.
    if (hi < lo) hi = lo;
    const float scale = hi == lo ? 1.0f : 255.0f / static_cast<float>(hi - lo);
    BrightnessTable table{};
    for (int j = 0; j < 256; ++j)
      table[j] = std::clamp(static_cast<int>(static_cast<float>(j - lo) * scale), 0, 255);
    return table;
  });
}

std::array<int, 256> MakeEqualisationTable(const std::array<std::uint64_t, 256>& counts,
                                           std::uint64_t pixels) {
  // 64-bit sums: 32 bits overflow above 16,843,009 pixels.
  std::array<int, 256> table{};
  std::uint64_t sum = 0;
  // The running sum makes the table non-decreasing, so the order of brightnesses is kept. With 100
  // pixels, half at 10 and half at 200, entries 10 to 199 become 127 and those from 200 on 255.
  for (int j = 0; j < 256; ++j) {
    sum += counts[j];
    table[j] = pixels == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(sum * 255 / pixels, 255));
  }
  return table;
}

Status EqualizeDIBHistogram(EngineProgress* progress, const HDIB& source, HDIB* result) {
  return RemapBrightness(progress, source, result, 100, MakeEqualisationTable);
}

}  // namespace imageeditor
