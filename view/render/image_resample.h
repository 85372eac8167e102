// Pictures put into a view by the program itself rather than by the
// system's stretch: the part of a picture a view shows, its reduction to
// the destination size (every source pixel counted in exactly one
// destination pixel, so that thin lines of line art turn grey rather than
// vanish) and its blending with what the view already shows. Pure
// functions on buffers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/fresh_memory.h"

namespace view {

// A picture's pixels as a device-independent bitmap keeps them: rows from
// the bottom, `stride` bytes apart, 1, 4, 8, 24 (B, G, R) or 32 (B, G, R,
// A) bits; pictures of 1 to 8 bits look their pixels up in `palette`
// (0x00BBGGRR).
struct SourcePixels {
  int width = 0, height = 0, bits = 24;
  const std::uint8_t* rows = nullptr;
  int stride = 0;
  const std::uint32_t* palette = nullptr;
  int palette_size = 0;
  // R, G, B, A of pixel x of row y (counted from the bottom); A is 255
  // below 32 bits. False outside the picture or for an unknown depth.
  bool Read(int x, int y, std::uint8_t rgba[4]) const;
};

// R, G, B, A per pixel, rows from the top.
struct RgbaBuffer {
  int width = 0, height = 0;
  platform::FreshBytes pixels;
  bool Allocate(int w, int h, std::uint8_t fill = 255);
  std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

// Where a picture of pic_w x pic_h pixels goes: its rectangle's device
// corners (sx1, sy1) lower-left and (sx2, sy2) upper-right (y down), cut to
// the clip rectangle; the source part in picture pixels (its rows counted
// from the bottom), each value rounded by adding 0.5 and truncating.
struct ImageMapping {
  enum Result { kDraw, kNothing, kOutline };
  Result result = kNothing;
  int left = 0, top = 0, right = 0, bottom = 0;  // destination
  int src_x = 0, src_bottom = 0, src_width = 0, src_height = 0;
};
// A picture less than a device pixel wide or high (or turned inside out)
// cannot be sampled: its outline is drawn instead. A negative source
// offset, or a part cut to nothing, draws nothing.
ImageMapping MapImage(int sx1, int sy1, int sx2, int sy2, int pic_w, int pic_h, int clip_left,
                      int clip_top, int clip_right, int clip_bottom);

// The source part (x, bottom offset, width, height) resampled into `out`
// of dw x dh pixels. Fast: each destination pixel takes the source pixel at
// start + 0.5 + k x ratio, truncated. Otherwise, along an axis that
// reduces, each destination pixel takes the average of the source pixels a
// line-drawing walk from (0, 0) to (destination size, source size) gives
// it; along an axis that enlarges, each source pixel fills the block it
// covers. False for an empty or unreadable part. A 24- or 32-bit part
// reduced along both axes is averaged row by row over precomputed spans
// with the same groups and the same rounding.
bool ResampleImage(const SourcePixels& src, int x, int bottom, int width, int height, int dw,
                   int dh, bool fast, RgbaBuffer* out);

// The colour table of a 1-bit picture while it is enlarged: the lighter of
// its two entries (by luminance 0.299 R + 0.587 G + 0.114 B) white and the
// darker black, so that line art shows black on white whatever its own
// table holds (a missing entry counts as black).
std::array<std::uint32_t, 2> OneBitEnlargeTable(const std::uint32_t* palette, int palette_size);

// The grey table of a reduced 1-bit picture: entry i is grey 255 - i
// (entry 0 white, 255 black).
std::array<std::uint32_t, 256> ReductionGreyTable();
// A 1-bit part reduced to dw x dh entries of that table: the share of
// clear bits among the source bits of each destination pixel times 255;
// fast: the nearest bit (set white, clear black). Rows from the top.
bool ReduceOneBit(const SourcePixels& src, int x, int bottom, int width, int height, int dw,
                  int dh, bool fast, std::vector<std::uint8_t>* out);

// Blends `source` (the picture) into `target` (what is shown) of the same
// size, t = transparency 0..1: with `use_alpha` and a source with alpha,
// pixels of alpha 0 keep the target and others take m = (1 - t) A / 255 of
// the source; else with `use_key`, source pixels exactly equal to the key
// (0x00BBGGRR) keep the target and others become (1 - t) P + t B; else
// every pixel becomes (1 - t) P + t B.
void BlendImageBuffers(RgbaBuffer* target, const RgbaBuffer& source, double t, bool use_alpha,
                       bool source_has_alpha, bool use_key, std::uint32_t key);

}  // namespace view
