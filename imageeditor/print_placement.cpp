/*
 * Works out where a picture sits on a printed page and how large it is. Lengths are whole units of
 * 0.01 mm, or 0.001 inch with `us_units`. UpdateImagePlacement settles the size, then
 * PlaceImageOnPage runs the same margin rule on both axes, so that margins and size add up to the
 * paper. The paper size and minimum margins must be filled in before a placement is read or
 * updated.
 */
#include "imageeditor/print_placement.h"

#include <algorithm>
#include <cstdio>

#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace imageeditor {

namespace {

// a x b / c in 64 bits, 0 for c = 0, clamped into int.
int MulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  // The division drops the fraction.
  const std::int64_t v = a * b / c;
  return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// Finds the two margins on one axis. If the size fits between the minimum margins, moving one
// margin to its minimum never pushes the other below its own.
void PlaceAxis(int paper, int size, int min_low, int min_high, bool centre, bool keep_low, int& low,
               int& high) {
  if (centre) {
    // An odd remainder loses one unit here, as both margins get the same half.
    const int c = (paper - size) / 2;
    low = high = c;
    if (c < min_low) {
      low = min_low;
      high = 2 * c - min_low;
    }
    // Example: paper 21000, size 19000 and a far minimum of 1500 start at 1000 each, then become
    // 500 and 1500, so the size is kept and the centring gives way.
    if (high < min_high) {
      low = low + high - min_high;
      high = min_high;
    }
    return;
  }
  const int rest = paper - size;
  if (keep_low) {
    high = rest - low;
    if (high < min_high) {
      high = min_high;
      low = rest - min_high;
    }
  } else {
    low = rest - high;
    if (low < min_low) {
      low = min_low;
      high = rest - min_low;
    }
  }
}

int TypedLength(double typed, bool us_units, int limit) {
  const double units = typed * (us_units ? 1000.0 : 100.0);
  // Written as a negated test so that NaN also ends up as 0.
  if (!(units > 0)) return 0;
  // Compared before the cast, since converting a double beyond int's range is undefined.
  return units >= limit ? limit : static_cast<int>(units);
}

}  // namespace

void PlaceImageOnPage(PagePlacement& p, int width, int height, bool keep_left, bool keep_top) {
  p.width = width;
  p.height = height;
  PlaceAxis(p.paper_width, width, p.min_left, p.min_right, p.centre, keep_left, p.left, p.right);
  PlaceAxis(p.paper_height, height, p.min_top, p.min_bottom, p.centre, keep_top, p.top, p.bottom);
}

void UpdateImagePlacement(PagePlacement& p, std::uint32_t iw, std::uint32_t ih, bool width_drives,
                          bool keep_left, bool keep_top, const double* typed_width,
                          const double* typed_height) {
  const int aw = p.paper_width - p.min_right - p.min_left;
  const int ah = p.paper_height - p.min_top - p.min_bottom;
  // Both sides are divisors below; an empty image is treated as one pixel.
  iw = std::max<std::uint32_t>(iw, 1);
  ih = std::max<std::uint32_t>(ih, 1);
  int w = 0, h = 0;
  if (p.full_page) {
    w = aw;
    h = ah;
    // Stretching fills the printable area exactly, so the margins are the minimum ones and neither
    // centring nor the kept sides matter.
    if (!p.keep_aspect) {
      p.width = w;
      p.height = h;
      p.left = p.min_left;
      p.top = p.min_top;
      p.right = p.min_right;
      p.bottom = p.min_bottom;
      return;
    }
    if (width_drives) {
      // The height is capped first, then the width is recomputed from it. A 1000 × 2000 image in
      // an area of 19000 × 28000 wants height 38000, gets 28000, and so has width 14000.
      h = std::min(ah, MulDiv(aw, ih, iw));
      w = MulDiv(iw, h, ih);
    } else {
      w = std::min(aw, MulDiv(ah, iw, ih));
      h = MulDiv(ih, w, iw);
    }
    PlaceImageOnPage(p, w, h, keep_left, keep_top);
    return;
  }
  // Typed lengths count only when both are given; otherwise the size is what the current margins
  // leave, but no less than the minimum.
  if (typed_width && typed_height) {
    w = TypedLength(*typed_width, p.us_units, aw);
    h = TypedLength(*typed_height, p.us_units, ah);
  } else {
    w = std::max(kMinimumPlacedLength, p.paper_width - p.right - p.left);
    h = std::max(kMinimumPlacedLength, p.paper_height - p.top - p.bottom);
  }
  if (p.keep_aspect) {
    if (width_drives) {
      // The side being edited leads, yet still shrinks if the other hits its limit: width 10000
      // for a 400 × 300 image wants height 7500; with only 6000 available the width becomes 8000.
      h = std::min(ah, MulDiv(ih, w, iw));
      w = MulDiv(iw, h, ih);
    } else {
      w = std::min(aw, MulDiv(iw, h, ih));
      h = MulDiv(ih, w, iw);
    }
  }
  PlaceImageOnPage(p, w, h, keep_left, keep_top);
}

std::string FormatPageLength(int value, bool us_units) {
  std::string out = platform::FormatC("%.2f", value * (us_units ? 0.001 : 0.01));
  while (!out.empty() && out.back() == '0') out.pop_back();
  // The zero loop stops at the point, so zeros of the whole part survive: 10000 gives 100mm and
  // 2150 gives 21.5mm.
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out + (us_units ? "\"" : "mm");
}

void PageSampleSize(std::uint32_t width, std::uint32_t height, std::uint32_t* out_width,
                    std::uint32_t* out_height) {
  // 64-bit values keep the products by 180 from overflowing. An image of 3000 × 4000 first becomes
  // 180 × 240, then 135 × 180; smaller images are not enlarged.
  std::uint64_t w = std::max<std::uint32_t>(width, 1), h = std::max<std::uint32_t>(height, 1);
  if (w > 180) {
    h = h * 180 / w;
    w = 180;
  }
  if (h > 180) {
    w = w * 180 / h;
    h = 180;
  }
  *out_width = static_cast<std::uint32_t>(std::max<std::uint64_t>(w, 1));
  *out_height = static_cast<std::uint32_t>(std::max<std::uint64_t>(h, 1));
}

std::string PrintJobTitle(const std::string& title) {
  std::size_t at = 0;
  // Counts UTF-8 characters, not bytes: each step takes one byte and the continuation bytes after
  // it, so the cut never splits a character.
  for (int characters = 0; at < title.size() && characters < 31; ++characters) {
    ++at;
    while (at < title.size() && (static_cast<unsigned char>(title[at]) & 0xC0) == 0x80) ++at;
  }
  return title.substr(0, at);
}

PlacementControls EnablePlacementControls(const PagePlacement& p) {
  PlacementControls c;
  if (p.full_page) {
    c.size = c.left_top = c.right_bottom = false;
    // A full page that keeps its proportions can leave free space on one axis, so the position can
    // still be chosen unless it is centred.
    c.left_top = p.keep_aspect && !p.centre;
  } else if (p.centre) {
    c.left_top = c.right_bottom = false;
  }
  return c;
}

void ReadPageSetup(const platform::Profile& settings, PagePlacement& p) {
  p.left = std::max(settings.GetInt("PageSetup", "Left", 0), p.min_left);
  p.top = std::max(settings.GetInt("PageSetup", "Top", 0), p.min_top);
  p.width = settings.GetInt("PageSetup", "Width", 3000);
  p.height = settings.GetInt("PageSetup", "Height", 3000);
  p.keep_aspect = settings.GetInt("PageSetup", "Maintain", 0) != 0;
  p.centre = settings.GetInt("PageSetup", "Center", 0) != 0;
  p.full_page = settings.GetInt("PageSetup", "FullPage", 0) != 0;
  // Right and bottom are not stored but follow from the paper: width 21000, left 300 and size 3000
  // leave 17700. The same settings thus fit another paper size.
  p.right = p.paper_width - p.left - p.width;
  p.bottom = p.paper_height - p.top - p.height;
}

void WritePageSetup(platform::Profile& settings, const PagePlacement& p) {
  settings.WriteInt("PageSetup", "Left", p.left);
  settings.WriteInt("PageSetup", "Top", p.top);
  settings.WriteInt("PageSetup", "Width", p.width);
  settings.WriteInt("PageSetup", "Height", p.height);
  settings.WriteInt("PageSetup", "Maintain", p.keep_aspect ? 1 : 0);
  settings.WriteInt("PageSetup", "Center", p.centre ? 1 : 0);
  settings.WriteInt("PageSetup", "FullPage", p.full_page ? 1 : 0);
}

}  // namespace imageeditor
