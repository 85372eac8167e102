/*
 * Computes the colour bar's geometry, spectrum image and panel texts without drawing anything
 * itself. LayOutColourBar gives the rectangles on which both hit testing and colour picking rest,
 * so a point must be in the same bar pixels as the controls' rectangles. SpectrumColourAt reads
 * the image BuildColourSpectrum made, pixel for pixel, so the image should have the size of the
 * layout's spectrum. ShownColour remembers the last colour shown and tells whether the panel has
 * to be drawn again.
 */
#include "imageeditor/tools/colour_bar_model.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "imageeditor/colour_match.h"
#include "imageeditor/file_types.h"
#include "imageeditor/processing/colour/hsl_adjustments.h"

namespace imageeditor {
namespace {

// A rectangle narrower than twice `by` comes out reversed, and Inside then finds no point in it.
DibRect Shrink(const DibRect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Right and bottom edges are outside, so a rectangle from 4 to 28 covers 24 pixels and the offsets
// from its corner run from 0 to 23.
bool Inside(const DibRect& r, ViewPoint p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

std::string Number(int value, int display_mode) {
  char text[16];
  std::snprintf(text, sizeof text, display_mode ? "%X" : "%i", value);
  return text;
}

}  // namespace

ColourBarLayout LayOutColourBar(const DibRect& spectrum_control, const DibRect& swatch_control) {
  ColourBarLayout l;
  l.spectrum = Shrink(spectrum_control, 2);
  const DibRect r = Shrink(swatch_control, 4);
  l.swatches = r;
  // The swatches are offset by a third of the area. A control of 44 x 44 at 0,0 leaves 4..40, so a
  // and b are 12: the foreground spans 4..28, the background 16..40, and the swap corner 4..14
  // across and 30..40 down, two pixels clear of both.
  const int a = (r.right - r.left) / 3, b = (r.bottom - r.top) / 3;
  l.foreground = {r.left, r.top, r.right - a, r.bottom - b};
  l.background = {r.left + a, r.top + b, r.right, r.bottom};
  l.swap = {r.left, r.bottom - b + 2, r.left + a - 2, r.bottom};
  // The 10 x 10 corner of that example keeps the thin arrow; a 56 x 56 control gives 14 x 14 and
  // the thick one.
  if (l.swap.right - l.swap.left >= 12 || l.swap.bottom - l.swap.top >= 12) {
    l.thick_arrow = true;
    l.swap.left += 1;
    l.swap.bottom -= 1;
  }
  return l;
}

ColourBarPart ColourBarPartAt(const ColourBarLayout& l, ViewPoint p) {
  if (Inside(l.spectrum, p)) return ColourBarPart::kSpectrum;
  if (Inside(l.foreground, p)) return ColourBarPart::kForeground;
  if (Inside(l.background, p)) return ColourBarPart::kBackground;
  if (Inside(l.swap, p)) return ColourBarPart::kSwap;
  return ColourBarPart::kNone;
}

// The image is built in a local block and moved to `out` at the end, so a failure leaves the
// caller's block untouched.
Status BuildColourSpectrum(int width, int height, HDIB* out) {
  if (!out || width <= 0 || height <= 0) return kBadArgument;
  HDIB spectrum;
  const Status made = CreateDIB(&spectrum, static_cast<std::uint32_t>(width),
                                static_cast<std::uint32_t>(height), 24, false, 0, 0, 0);
  if (Failed(made)) return made;
  DibAccess a(spectrum);
  const int half = width / 2;
  // The saturation's step; a spectrum two columns wide or less has no
  // middle to rise towards (the step would divide by zero).
  const double m = width / 2.0 - 1 > 0 ? 178.0 / (width / 2.0 - 1) : 0.0;
  double hue_sum = 0;
  for (int y = 0; y < height; ++y) {
    // The running sum is kept as a double and rounded per row, so fractions are not lost: at a
    // height of 100 the step is 2.4 and the last row has hue 238.
    const int hue = static_cast<int>(hue_sum + 0.5);
    hue_sum += 240.0 / height;
    std::uint8_t* row = a.row(static_cast<std::uint32_t>(y));
    double lightness_sum = 0, t = 76.5;
    for (int x = 0; x < width; ++x) {
      const int lightness = static_cast<int>(lightness_sum + 0.5);
      lightness_sum += 255.0 / width;
      // `t` climbs from 76.5 to about 255 at the middle and falls again, which takes the
      // saturation from 116 up to 255 along a cosine.
      const int saturation = static_cast<int>(std::cos((255 - t) / 255 * 1.57) * 255 + 0.5);
      t += x < half ? m : -m;
      RgbColour c = HSLToRGB(hue, saturation, lightness);
      // The edges are set after the conversion so that pure black and white can be picked. In a
      // spectrum one column wide the second test wins and the column is white.
      if (x == 0) c = {0, 0, 0};
      if (x == width - 1) c = {255, 255, 255};
      row[3 * x] = c.blue;
      row[3 * x + 1] = c.green;
      row[3 * x + 2] = c.red;
    }
  }
  *out = std::move(spectrum);
  return kOk;
}

std::optional<RgbColour> SpectrumColourAt(const HDIB& spectrum, const ColourBarLayout& l,
                                          ViewPoint p) {
  if (!Inside(l.spectrum, p)) return std::nullopt;
  const DibLayout s = LayoutOf(spectrum);
  const int x = p.x - l.spectrum.left, y = p.y - l.spectrum.top;
  // The image may be missing or smaller than the rectangle; such a point gives no colour instead
  // of a read outside the rows.
  if (!s.valid || s.bits != 24 || x >= static_cast<int>(s.width) ||
      y >= static_cast<int>(s.height))
    return std::nullopt;
  const std::uint32_t c = GetDIBPixelColor(static_cast<std::uint32_t>(x),
                                           static_cast<std::uint32_t>(y), spectrum);
  // The lowest byte of the pixel colour is red, then come green and blue.
  return RgbColour{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                   static_cast<std::uint8_t>(c >> 16)};
}

ColourPanelTexts ColourPanelFor(std::optional<RgbColour> colour, int index, int colour_mode,
                                int display_mode) {
  ColourPanelTexts t;
  const char* const rgb[3] = {"R", "G", "B"};
  const char* const hsl[3] = {"H", "S", "L"};
  for (int k = 0; k < 3; ++k) t.labels[k] = colour_mode ? hsl[k] : rgb[k];
  if (!colour) {
    for (std::string& v : t.values) v = "--";
    return t;  // no index: its label and value stay empty
  }
  int values[3] = {colour->red, colour->green, colour->blue};
  if (colour_mode) {
    const Hsl h = RGBToHSL(colour->red, colour->green, colour->blue);
    values[0] = h.hue;
    values[1] = h.saturation;
    values[2] = h.lightness;
  }
  for (int k = 0; k < 3; ++k) t.values[k] = Number(values[k], display_mode);
  // A negative index means that the colour has none, as with images without a colour table.
  if (index >= 0) {
    t.index_label = "I";
    t.index = Number(index, display_mode);
  }
  return t;
}

bool ShownColour::Show(RgbColour c, int index) {
  // `shown_` has to be part of the test: the initial members equal black without an index, and the
  // first such colour would otherwise count as already shown.
  const bool same = shown_ && red_ == c.red && green_ == c.green && blue_ == c.blue &&
                    index_ == index;
  shown_ = true;
  if (same) return false;
  red_ = c.red;
  green_ = c.green;
  blue_ = c.blue;
  index_ = index;
  return true;
}

bool ShownColour::Clear() {
  if (!shown_) return false;
  shown_ = false;
  // -1 is no value of a colour byte, and index() then reports no index.
  red_ = green_ = blue_ = index_ = -1;
  return true;
}

std::optional<RgbColour> ShownColour::colour() const {
  if (!shown_) return std::nullopt;
  return RgbColour{static_cast<std::uint8_t>(red_), static_cast<std::uint8_t>(green_),
                   static_cast<std::uint8_t>(blue_)};
}

void SwapDrawColours(DrawColours& colours) { std::swap(colours.foreground, colours.background); }

}  // namespace imageeditor
