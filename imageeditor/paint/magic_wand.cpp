/*
 * Selects the connected area of similar colour around a clicked pixel. MagicWandSelect reads match
 * type and tolerance from the settings, has BuildColorMatchRegion flood an 8-bit mask of the
 * image's size, then smooths it, finds its bounds and cuts the mask down to them. The flood works
 * by horizontal runs with an explicit stack, so large areas cost no recursion depth.
 */
#include "imageeditor/paint/magic_wand.h"

#include <algorithm>
#include <new>
#include <vector>

#include "imageeditor/colour_match.h"
#include "imageeditor/qrx_doc.h"

namespace imageeditor::paint {
namespace {

// A run xl..xr on row y whose neighbour row y + dy is still to be searched.
struct Segment {
  int y, xl, xr, dy;
};

// Pixel bytes are stored blue, green, red; the result has red lowest, as in a COLORREF. Bytes 10
// 20 30 (hex) give 0x102030.
std::uint32_t ColourAt(const std::uint8_t* row, int x) {
  const std::uint8_t* p = row + 3 * x;
  return p[2] | p[1] << 8 | static_cast<std::uint32_t>(p[0]) << 16;
}

}  // namespace

Status BuildColorMatchRegion(int seed_x, int seed_y, const HDIB& image, HDIB* mask,
                             int match_type, int tolerance) {
  if (!mask) return kBadArgument;
  HDIB& source = const_cast<HDIB&>(image);
  DibAccess in(source);
  if (!in.valid()) return kBadArgument;
  const int width = static_cast<int>(in.width()), height = static_cast<int>(in.height());
  if (seed_x < 0 || seed_y < 0 || seed_x >= width || seed_y >= height) return kBadArgument;
  // Built locally and moved out at the end, so a failure leaves the caller's mask alone.
  HDIB region;
  const Status made = CreateDIB(&region, in.width(), in.height(), 8, true, 0, 0, 0);
  if (Failed(made)) return made;
  DibAccess out(region);
  const std::uint32_t bits = in.bits();

  std::vector<const std::uint8_t*> image_rows;
  std::vector<std::uint8_t*> mask_rows;
  std::vector<Segment> stack;
  try {
    image_rows.resize(height);
    mask_rows.resize(height);
    stack.reserve(1024);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  for (int y = 0; y < height; ++y) {
    image_rows[y] = in.row(y);
    mask_rows[y] = out.row(y);
  }

  // Whether a pixel's value matches the seed's: a table per index for the
  // palette depths, the tolerance test (after an equality short cut when
  // equal colours match) at 24 bits.
  std::vector<bool> index_matches;
  std::uint32_t seed_colour = 0;
  bool equal_matches = false;
  if (bits <= 8) {
    const int seed_index = static_cast<int>(RowIndex(image_rows[seed_y], seed_x, bits));
    const int entries = 1 << bits;
    const int table_entries = static_cast<int>(in.layout().colours);
    index_matches.assign(entries, false);
    for (int i = 0; i < entries; ++i) {
      // An index beyond the colour table has no colour to compare and matches only itself; 1-bit
      // images compare by index throughout.
      if (bits == 1 || i >= table_entries || seed_index >= table_entries)
        index_matches[i] = i == seed_index;
      else
        index_matches[i] =
            !IsPaletteEntryOutsideTolerance(i, GetDIBPixelColor(seed_x, seed_y, image),
                                            tolerance, in.table(), match_type);
    }
  } else {
    seed_colour = ColourAt(image_rows[seed_y], seed_x);
    equal_matches = !IsColorOutsideTolerance(seed_colour, seed_colour, tolerance, match_type);
  }
  auto matches = [&](int x, int y) {
    const std::uint8_t* row = image_rows[y];
    if (bits <= 8) return static_cast<bool>(index_matches[RowIndex(row, x, bits)]);
    const std::uint32_t colour = ColourAt(row, x);
    if (colour == seed_colour && equal_matches) return true;
    return !IsColorOutsideTolerance(colour, seed_colour, tolerance, match_type);
  };
  auto fillable = [&](int x, int y) {
    // A nonzero mask byte doubles as the visited mark, so no pixel is filled twice and the loop
    // ends. The row is not tested here: push has already dropped rows outside the image.
    return x >= 0 && x < width && mask_rows[y][x] == 0 && matches(x, y);
  };
  auto fill = [&](int x, int y) { mask_rows[y][x] = 255; };
  auto push = [&](int y, int xl, int xr, int dy) {
    if (y + dy >= 0 && y + dy < height) stack.push_back({y, xl, xr, dy});
  };

  try {
    // The second entry is popped first and fills the seed's own row. The first covers the row at
    // seed_y + 1 directly beside the seed, a column that the overhang pushes leave out.
    push(seed_y, seed_x, seed_x, 1);
    push(seed_y + 1, seed_x, seed_x, -1);
    while (!stack.empty()) {
      const Segment s = stack.back();
      stack.pop_back();
      const int y = s.y + s.dy, x1 = s.xl, x2 = s.xr, dy = s.dy;
      int x = x1;
      while (x >= 0 && fillable(x, y)) fill(x--, y);
      bool skip = x >= x1;
      int l = 0;
      if (!skip) {
        l = x + 1;
        // A run reaching past its parent's left end may continue back on the parent's side. With
        // parent 10..20 and a run from 6, columns 6..9 are searched in the opposite direction.
        if (l < x1) push(y, l, x1 - 1, -dy);
        x = x1 + 1;
      }
      for (;;) {
        if (!skip) {
          while (x < width && fillable(x, y)) fill(x++, y);
          push(y, l, x - 1, dy);
          // The same on the right: if the run ends at 25, x is 26 and columns 21..25 go back.
          if (x > x2 + 1) push(y, x2 + 1, x - 1, -dy);
        }
        skip = false;
        // Moves to the next possible run under the parent, since one parent run can touch several
        // separate ones.
        for (++x; x <= x2 && x < width && mask_rows[y][x] == 0 && !matches(x, y); ++x) {
        }
        l = x;
        if (x > x2) break;
      }
    }
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  *mask = std::move(region);
  return kOk;
}

DibRect MagicWandSelect(int seed_x, int seed_y, HDIB* mask, CQRXDoc& doc, int smoothing) {
  const platform::Profile& settings = *doc.app().settings;
  const int match_type = std::clamp(settings.GetInt("MagicWand", "MatchType", 0), 0, 2);
  const int tolerance = std::clamp(settings.GetInt("MagicWand", "Tolerance", 10), 0, 200);
  HDIB region;
  Status status = BuildColorMatchRegion(seed_x, seed_y, doc.image, &region, match_type, tolerance);
  // Smoothing comes before the bounds because it can change which pixels are set.
  if (!Failed(status) && smoothing > 0) status = SmoothMask(&region, smoothing);
  DibRect bounds;
  if (!Failed(status)) status = GetMaskBoundingRect(region, &bounds);
  // With empty bounds the caller's mask is not written; a null mask asks for the rectangle alone.
  if (!Failed(status) && !IsEmptyRect(bounds) && mask)
    status = CopyDIBRect(region, mask, bounds.left, bounds.top, bounds.right, bounds.bottom);
  if (Failed(status)) {
    ReportError(status);
    return {};
  }
  return bounds;
}

}  // namespace imageeditor::paint
