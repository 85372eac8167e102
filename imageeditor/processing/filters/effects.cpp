/*
 * Builds picture effects for 8-bit and 24-bit images: a bevelled frame, a chiselled selection
 * edge, shadows cast outward or into a hole, a tile that joins up with itself, and a tinted
 * relief. Each effect empties the result, checks its arguments, paints into an image of its own
 * and moves that into the result last, so a failure or a cancel leaves the result empty, and the
 * result must be another object than the source. The shadow effects share one argument check and
 * the two reliefs one light calculation. GrowMaskStep differs in that it changes the mask it is
 * given.
 */
#include "imageeditor/processing/filters/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "imageeditor/processing/colour/colour_rows.h"
#include "imageeditor/processing/colour/depth_conversion.h"
#include "imageeditor/processing/colour/resampling.h"

namespace imageeditor {
namespace {

// A colour as the bytes of a pixel: blue, green, red, or on an 8-bit image
// the index of the nearest table entry.
void ColourBytes(const HDIB& image, RgbColour colour, int bytes[3]) {
  bytes[0] = colour.blue;
  bytes[1] = colour.green;
  bytes[2] = colour.red;
  // Only the first byte is replaced on an 8-bit image. The other two keep green and red, so
  // callers must loop over the bytes per pixel and not over all three.
  if (LayoutOf(image).bits == 8) {
    std::uint8_t r = colour.red, g = colour.green, b = colour.blue;
    bytes[0] = static_cast<int>(FindNearestPaletteIndex(image, r, g, b, false));
  }
}

// An 8-bit plane read with rows from the top; a neighbour beyond the edge
// is the nearest edge pixel.
class Plane {
 public:
  explicit Plane(const HDIB& dib)
      : view_(dib), width_(static_cast<int>(view_.width())), height_(static_cast<int>(view_.height())) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // The image needs at least one row and one column, because std::clamp is undefined when its
  // upper bound (here -1) lies below its lower one.
  int at(int x, int y) const {
    return view_.row(static_cast<std::uint32_t>(std::clamp(y, 0, height_ - 1)))[std::clamp(x, 0, width_ - 1)];
  }

 private:
  // Must stay declared before the sizes: members are initialised in declaration order and both
  // sizes are read from the view.
  DibView view_;
  int width_, height_;
};

// The light a relief reflects at (x, y): gradients of the 3 x 3
// neighbourhood over the rows and columns that exist (a corner compares
// its own row's neighbours for gy), lit from (lx, ly, lz) with a surface
// normal of `normal`.
int ReliefLight(const Plane& plane, int x, int y, int lx, int ly, int lz, int normal) {
  // Positive gx means brighter on the left, positive gy brighter above. On an outer column or row
  // Plane::at repeats the edge pixel, so the difference there spans one pixel instead of two.
  const int w = plane.width(), h = plane.height();
  int gx = 0, gy = 0;
  for (int d = -1; d <= 1; ++d)
    if (y + d >= 0 && y + d < h) gx += plane.at(x - 1, y + d) - plane.at(x + 1, y + d);
  const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
  if (corner) {
    gy = plane.at(x - 1, y) - plane.at(x + 1, y);
  } else {
    for (int d = -1; d <= 1; ++d)
      if (x + d >= 0 && x + d < w) gy += plane.at(x + d, y - 1) - plane.at(x + d, y + 1);
  }
  // A flat spot reflects lz, the same value the formula below would reach as normal * lz / normal.
  if (gx == 0 && gy == 0) return lz;
  const int dot = gx * lx + gy * ly + normal * lz;
  // A slope turned away from the light is black; a negative value would otherwise reach the
  // callers' byte casts.
  if (dot < 0) return 0;
  // Dividing by the gradient vector's length makes this the light along the surface normal. With
  // light (-31, -31, 251) and normal 34, gx = -150 and gy = 0 give 13184 / 153.8 = 85, while gx =
  // 150 gives 3884 / 153.8 = 25.
  return static_cast<int>(dot / std::sqrt(static_cast<double>(gx * gx + gy * gy + normal * normal)));
}

bool IsEffectImage(const DibLayout& layout) {
  return layout.valid && (layout.bits == 8 || layout.bits == 24);
}

// The selection lies inside the image and its mask is 8-bit of its size.
bool SelectionFits(const DibLayout& image, const HDIB& mask, const DibRect& selection) {
  // The order test on the edges comes before the casts, so the differences compared with the
  // mask's size are positive by then.
  const DibLayout m = LayoutOf(mask);
  return m.valid && m.bits == 8 && selection.left >= 0 && selection.top >= 0 &&
         selection.left < selection.right && selection.top < selection.bottom &&
         selection.right <= static_cast<int>(image.width) &&
         selection.bottom <= static_cast<int>(image.height) &&
         m.width == static_cast<std::uint32_t>(selection.right - selection.left) &&
         m.height == static_cast<std::uint32_t>(selection.bottom - selection.top);
}

// Margins of up to `size` pixels around the selection, each cut to what the
// image has on that side.
struct Margins {
  // ChiselDIB unpacks these by position, so a change of order here must be made there too.
  int left, top, right, bottom;
};
Margins MarginsInsideImage(const DibLayout& image, const DibRect& selection, int size) {
  // With size 10, a selection starting at column 3 gets a left margin of 3. A selection beyond the
  // edge gets 0 and not a negative margin.
  return {std::clamp(selection.left, 0, size), std::clamp(selection.top, 0, size),
          std::clamp(static_cast<int>(image.width) - selection.right, 0, size),
          std::clamp(static_cast<int>(image.height) - selection.bottom, 0, size)};
}

// The shadow's placement and softness, held to the ranges of the shadow
// dialogs: hand-edited settings must not grow the mask copies without bound.
struct ShadowParameters {
  int horizontal_offset, vertical_offset, opacity, blur;
};

// Checks the arguments of a shadow effect, holds its parameters to their
// ranges and copies the source to work on; the result place is emptied
// first.
Status StartShadowEffect(const HDIB& source, HDIB* result, const HDIB& selection_mask,
                         const DibRect& selection, ShadowParameters* shadow, HDIB* out) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!IsEffectImage(layout) || !SelectionFits(layout, selection_mask, selection)) return kBadArgument;
  // The clamped values are written back through the pointer, so the caller must use the struct
  // afterwards and not its own arguments.
  shadow->horizontal_offset = std::clamp(shadow->horizontal_offset, -100, 100);
  shadow->vertical_offset = std::clamp(shadow->vertical_offset, -100, 100);
  shadow->opacity = std::clamp(shadow->opacity, 0, 255);
  shadow->blur = std::clamp(shadow->blur, 0, 36);
  return DuplicateGlobalBlock(source, out);
}

// Weight 0 keeps the base and 255 gives the colour; the weight must stay within that range. Base
// 100, colour 200 and weight 51 give (20400 + 10200) / 255 = 120.
int Mix(int base, int colour, int weight) { return (base * (255 - weight) + weight * colour) / 255; }

}  // namespace

Status ButtonizeDIB(EngineProgress* progress, const HDIB& source, HDIB* result, int edge_width,
                    int edge_height, bool transparent_edge, RgbColour background) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!layout.valid || (layout.bits != 8 && layout.bits != 24)) return kBadArgument;
  HDIB out;
  const Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  // Held to the image: a band never reaches past the middle.
  const int W = std::clamp(edge_width, 0, w), H = std::clamp(edge_height, 0, h);
  const int bpp = static_cast<int>(layout.bits / 8);
  int colour[3];
  ColourBytes(source, background, colour);
  // Slope of the mitre line, in rows per column. It is 0 when H is 0, but then both loops that
  // divide by it have no rows.
  const double d = W == 0 ? 0.0 : static_cast<double>(H) / W;
  const std::uint8_t* src = source.data() + layout.pixel_offset;
  std::uint8_t* pixels = out.data() + layout.pixel_offset;

  // Rows are counted in storage order, from the bottom of the picture, so the top band has the
  // highest y. The last two are for the pixels on a mitre line, where two bands meet and their
  // shades are averaged.
  enum Formula { kLeft, kRight, kTop, kBottom, kTopRight, kBottomLeft };
  // The value of one byte: p the picture's, C the colour's, D the distance
  // from the top edge, e from the right edge.
  auto value = [&](Formula f, int p, int C, int x, int y, int D) {
    // The shading starts from half the colour. Within the right band e runs from W at the inner
    // side down to 1 at the picture's edge.
    const int c = C / 2, e = w - x;
    // Here the picture's own byte gains weight toward the inner side of the band, so the frame
    // fades into the picture. Dividing by W or H is sound only because a formula is used solely
    // where its band has a width.
    if (transparent_edge) {
      switch (f) {
        case kLeft: return (W - x) * (c + x * c / W) / W + x * p / W;
        case kRight: return p * e / W + (W - e) * (c * e / W) / W;
        case kTop: return (H - D) * (c + c * D / H) / H + p * D / H;
        case kBottom: return p * y / H + (c * y / H) * (H - y) / H;
        case kTopRight: return ((c + c * D / H + c * e / W) / 2) * (W - e) / W + p * e / W;
        case kBottomLeft: return (W - x) * ((c + c * x / W + c * y / H) / 2) / W + x * p / W;
      }
    }
    // With C = 200 and W = 10 the left band rises from 100 at x = 0 to 150 at x = 5, and the right
    // band falls from 100 at e = 10 to 10 at e = 1. Left and top therefore look lit, right and
    // bottom shaded.
    switch (f) {
      case kLeft: return (W - x) * c / W + x * C / W;
      case kRight: return e * c / W;
      case kTop: return (H - D) * c / H + D * C / H;
      case kBottom: return y * c / H;
      case kTopRight: return ((H - D) * c / H + D * C / H + e * c / W) / 2;
      case kBottomLeft: return ((W - x) * c / W + x * C / W + y * c / H) / 2;
    }
    return p;
  };
  auto put = [&](Formula f, int x, int y, int D) {
    // Reads the source and not the output, so a pixel painted by two bands gets the last formula
    // alone and not one shade on top of another.
    const std::uint8_t* in = src + static_cast<std::size_t>(y) * layout.stride + x * bpp;
    std::uint8_t* to = pixels + static_cast<std::size_t>(y) * layout.stride + x * bpp;
    for (int k = 0; k < bpp; ++k)
      to[k] = static_cast<std::uint8_t>(std::clamp(value(f, in[k], colour[k], x, y, D), 0, 255));
  };
  const int total = 2 * (w + h);
  auto step = [&](long long counter) {
    // The estimate can pass 100 on tall pictures: 100 x 400 pixels give a total of 1000 and a
    // counter near 120000, hence the limit.
    return ProgressStep(progress, static_cast<int>(std::min<long long>(counter / total, 100)));
  };

  // The passes start at growing offsets of the same counter, so that progress keeps rising from
  // one pass to the next.
  long long counter = static_cast<long long>(H) * 100 + 100;
  for (int y = H; y < h - H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    for (int x = 0; x < W; ++x) put(kLeft, x, y, 0);
  }
  counter = static_cast<long long>(h) * 100 + 100;
  for (int y = H; y < h - H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    for (int x = std::max(w - W, 0); x < w; ++x) put(kRight, x, y, 0);
  }
  counter = static_cast<long long>(h - H) * 300 + 100;
  for (int y = h - H; y < h; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    const int D = h - y;
    // The column where the mitre crosses this row. With W = 20 and H = 10 the slope is 0.5, so D =
    // 4 gives 8: columns 0 to 7 belong to the left band, 8 to w - 9 to the top, w - 8 is the mitre
    // pixel and the rest is the right band.
    const int a = W == 0 ? 0 : static_cast<int>(D / d);
    for (int x = 0; x < w; ++x) {
      if (x < a) put(kLeft, x, y, D);
      else if (x <= w - a - 1) put(kTop, x, y, D);
      else if (x == w - a) put(kTopRight, x, y, D);
      else put(kRight, x, y, D);
    }
  }
  counter = static_cast<long long>(h) * 300 - static_cast<long long>(H) * 200 + 100;
  for (int y = 0; y < H; ++y, counter += 100) {
    if (step(counter)) return kCancelled;
    const int a = W == 0 ? 0 : static_cast<int>(y / d);
    for (int x = 0; x < w; ++x) {
      if (x < a) put(kLeft, x, y, 0);
      else if (x == a) put(W == 0 ? kBottom : kBottomLeft, x, y, 0);
      else if (x <= w - a - 1) put(kBottom, x, y, 0);
      else put(kRight, x, y, 0);
    }
  }
  *result = std::move(out);
  return kOk;
}

Status GrowMaskStep(HDIB* mask, int step) {
  if (!mask) return kBadArgument;
  const DibLayout layout = LayoutOf(*mask);
  if (!layout.valid || layout.bits != 8) return kBadArgument;
  // Neighbours are read from the copy, because reading the mask while it is written would let one
  // call spread a value across a whole row.
  const HDIB before = *mask;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const std::uint8_t* in = before.data() + layout.pixel_offset;
  std::uint8_t* out = mask->data() + layout.pixel_offset;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Solid pixels are the sources of the growth and must keep their value from call to call.
      if (in[y * layout.stride + x] == 255) continue;
      int largest = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h)
            largest = std::max<int>(largest, in[ny * layout.stride + nx]);
        }
      // The pixel's own value is left out of the maximum, so a ring already laid is recomputed
      // from its brighter neighbour and stays the same. With step 25, repeated calls lay rings of
      // 230, 205, 180 and so on around a solid area.
      if (largest > 0) out[y * layout.stride + x] = static_cast<std::uint8_t>(std::max(largest - step, 0));
    }
  return kOk;
}

Status ChiselDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                 const HDIB& selection_mask, const DibRect& selection, int size,
                 RgbColour background, bool transparent) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  const DibLayout mask_layout = LayoutOf(selection_mask);
  if (!layout.valid || (layout.bits != 8 && layout.bits != 24) || !mask_layout.valid ||
      mask_layout.bits != 8 || size < 1 ||
      mask_layout.width != static_cast<std::uint32_t>(selection.right - selection.left) ||
      mask_layout.height != static_cast<std::uint32_t>(selection.bottom - selection.top))
    return kBadArgument;
  // Keeps the step at 1 or more; with a step of 0 the rings would not fade outward.
  size = std::min(size, 255);
  const int step = 255 / size;
  HDIB out;
  Status status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  // Partly selected pixels are made solid first, because GrowMaskStep would replace any other
  // value with a fading one.
  HDIB solid = selection_mask;
  for (std::size_t i = mask_layout.pixel_offset; i < solid.size(); ++i)
    if (solid.data()[i] != 0) solid.data()[i] = 255;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const auto [left, top, right, bottom] = MarginsInsideImage(layout, selection, size);
  HDIB grown;
  // The sides are passed as top, bottom, right, left, which is not the order of Margins.
  status = ExpandDIBCanvas(nullptr, solid, &grown, top, bottom, right, left, 0, 0, 0);
  if (Failed(status)) return status;
  // One pass per pixel of width, so ring n ends at 255 - n * step and the slope lies wholly
  // outside the selection.
  for (int i = 0; i < size; ++i) GrowMaskStep(&grown, step);

  const Plane mask(grown);
  const int mw = mask.width(), mh = mask.height();
  // Negative lx and ly brighten slopes that rise to the right and downward, which are the left and
  // top sides of the shape. The vector is about 254.8 long, so the light stays below 255.
  const int lx = -31, ly = -31, lz = 251, normal = 34;
  const int bpp = static_cast<int>(layout.bits / 8);
  int colour[3];
  ColourBytes(source, background, colour);
  DibAccess pixels(out);
  for (int y = 0; y < mh; ++y) {
    if (ProgressStep(progress, (y + 1) * 100 / mh)) return kCancelled;
    const int iy = selection.top - top + y;
    // Only the selection's size was checked above, not its position, so rows and columns outside
    // the image are skipped here.
    if (iy < 0 || iy >= h) continue;
    std::uint8_t* row = pixels.row(static_cast<std::uint32_t>(iy));
    for (int x = 0; x < mw; ++x) {
      const int m = mask.at(x, y);
      const int ix = selection.left - left + x;
      // Only the fading rings are painted: 255 is the selection itself, 0 the picture beyond the
      // band.
      if (m == 0 || m == 255 || ix < 0 || ix >= w) continue;
      const int light = ReliefLight(mask, x, y, lx, ly, lz, normal);
      std::uint8_t* p = row + ix * bpp;
      for (int k = 0; k < bpp; ++k)
        p[k] = static_cast<std::uint8_t>(std::min(((transparent ? p[k] : colour[k]) * light) >> 8, 255));
    }
  }
  *result = std::move(out);
  return kOk;
}

Status DropShadowDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                     const HDIB& selection_mask, const DibRect& selection, int horizontal_offset,
                     int vertical_offset, int opacity, int blur, RgbColour colour) {
  HDIB out;
  ShadowParameters shade_by{horizontal_offset, vertical_offset, opacity, blur};
  Status status = StartShadowEffect(source, result, selection_mask, selection, &shade_by, &out);
  if (Failed(status)) return status;
  const DibLayout layout = LayoutOf(source);
  // The shadow's shape: the selection mask itself, or grown by the blur
  // (as far as the image reaches) and softened.
  HDIB grown;
  // Without blur the margins stay 0, so the same coordinates below fit the plain selection mask.
  Margins margins{0, 0, 0, 0};
  if (shade_by.blur > 0) {
    margins = MarginsInsideImage(layout, selection, shade_by.blur);
    status = ExpandDIBCanvas(nullptr, selection_mask, &grown, margins.top, margins.bottom,
                             margins.right, margins.left, 0, 0, 0);
    if (Failed(status)) return status;
    // Smoothing comes after the canvas has grown, so that the soft edge has room to spread past
    // the selection.
    status = SmoothMask(&grown, shade_by.blur);
    if (Failed(status)) return status;
  }
  const Plane shape(shade_by.blur > 0 ? grown : selection_mask);
  const Plane object(selection_mask);
  const int area_left = selection.left - margins.left, area_top = selection.top - margins.top;
  const int area_bottom = selection.bottom + margins.bottom;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const int bpp = static_cast<int>(layout.bits / 8);
  int tint[3];
  ColourBytes(source, colour, tint);
  DibAccess pixels(out);
  for (int y = area_top; y < area_bottom; ++y) {
    if (ProgressStep(progress, (y + 1) * 100 / area_bottom)) return kCancelled;
    // Positive offsets move the shadow toward higher rows and columns. The shifted position can
    // leave the image, so it is tested before any pixel is touched.
    const int ty = y + shade_by.vertical_offset;
    if (ty < 0 || ty >= h) continue;
    std::uint8_t* row = pixels.row(static_cast<std::uint32_t>(ty));
    for (int x = area_left; x < area_left + shape.width(); ++x) {
      const int tx = x + shade_by.horizontal_offset;
      if (tx < 0 || tx >= w) continue;
      const int a = shape.at(x - area_left, y - area_top);
      if (a == 0) continue;
      // Opacity 128 under a full mask value gives weight 128. Where the object's mask is 155, the
      // next step cuts that to 100 * 128 / 255 = 50, and a fully selected pixel is left as it was.
      int c = shade_by.opacity * a / 255;
      // The selected object covers its own shadow.
      if (tx >= selection.left && tx < selection.right && ty >= selection.top && ty < selection.bottom)
        c = (255 - object.at(tx - selection.left, ty - selection.top)) * c / 255;
      std::uint8_t* p = row + tx * bpp;
      // The offset is the same for the whole shadow, so no pixel is blended twice.
      for (int k = 0; k < bpp; ++k) p[k] = static_cast<std::uint8_t>(Mix(p[k], tint[k], c));
    }
  }
  *result = std::move(out);
  return kOk;
}

const char kSelectionNearEdgeMessage[] =
    "選択範囲が画像の端に近すぎるため、この操作を完了できません。 選択範囲を画像の端から更に離して下さい。";

Status SeamlessTileDIB(const HDIB& source, HDIB* result, const DibRect& selection,
                       const std::function<void(const std::string&)>& tell_user) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!IsEffectImage(layout)) return kBadArgument;
  const int L = selection.left, T = selection.top, R = selection.right, B = selection.bottom;
  const int tw = R - L, th = B - T;
  // The blended band is a fifth of the tile on each side: 20 columns and 10 rows for a 100 x 50
  // selection. A side under 5 pixels gets no band.
  const int mx = static_cast<int>(0.2f * static_cast<float>(tw));
  const int my = static_cast<int>(0.2f * static_cast<float>(th));
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  if (tw <= 0 || th <= 0) return kBadArgument;
  // The blends read a band of the same width outside the selection with no bounds test of their
  // own, so this check must come before them. It is the one failure reported to the user, and the
  // callback may be empty.
  if (L < mx || R + mx >= w || T < my || B + my >= h) {
    if (tell_user) tell_user(kSelectionNearEdgeMessage);
    return kBadArgument;
  }
  HDIB tile;
  const Status status = CopyDIBRect(source, &tile, L, T, R, B);
  if (Failed(status)) return status;
  const DibView image(source);
  DibAccess pixels(tile);
  const int bpp = static_cast<int>(layout.bits / 8);
  auto image_at = [&](int x, int y) { return image.row(static_cast<std::uint32_t>(y)) + x * bpp; };
  auto tile_at = [&](int c, int r) { return pixels.row(static_cast<std::uint32_t>(r)) + c * bpp; };
  // An even mix at the tile's edge fading to the tile's own value at the
  // band's inner end. The single-precision weight is summed in double so
  // that two equal values mix to themselves rather than one below.
  auto blend = [](int outside, int inside, float u) {
    const double weight = u;
    // The weights add up to 200, and 0.005 scales them back. Outside 100 and inside 200 give 150
    // at u = 0 and 175 at u = 50.
    return static_cast<int>((outside * (100.0 - weight) + inside * (100.0 + weight)) * 0.005);
  };
  auto blend_into = [&](std::uint8_t* p, const std::uint8_t* outside, float u) {
    for (int k = 0; k < bpp; ++k) p[k] = static_cast<std::uint8_t>(blend(outside[k], p[k], u));
  };
  if (my > 0) {
    const float s = 100.0f / static_cast<float>(my);
    for (int k = 0; k < my; ++k) {
      const float u = static_cast<float>(k) * s;
      // The corners are left out here and in the column pass, because the corner loop needs the
      // tile's unblended values.
      for (int c = mx; c < tw - mx; ++c) {
        // The top rows take in what lies just below the selection and the bottom rows what lies
        // just above it. Row T is mixed evenly with row B, and row B - 1 with row T - 1, so the
        // bottom of one copy runs on into the top of the next.
        blend_into(tile_at(c, k), image_at(L + c, B + k), u);
        blend_into(tile_at(c, th - 1 - k), image_at(L + c, T - 1 - k), u);
      }
    }
  }
  if (mx > 0) {
    const float s = 100.0f / static_cast<float>(mx);
    for (int k = 0; k < mx; ++k) {
      const float u = static_cast<float>(k) * s;
      for (int r = my; r < th - my; ++r) {
        // The same exchange sideways: the left band takes columns from R onward, the right band
        // those before L.
        blend_into(tile_at(k, r), image_at(R + k, T + r), u);
        blend_into(tile_at(tw - 1 - k, r), image_at(L - 1 - k, T + r), u);
      }
    }
  }
  // Corners: a row blend, then a column blend, eased toward the tile's own
  // value near the inner corner.
  for (int kr = 0; kr < my; ++kr) {
    const int ur = kr * 100 / my;
    for (int kc = 0; kc < mx; ++kc) {
      const int uc = kc * 100 / mx;
      // A share, in per cent, of the tile's own value that is added after both blends: 20 when uc
      // and ur are 0, 4 when both are 80.
      const int e = std::min(100 - uc, 100 - ur) / 5;
      for (const bool top : {true, false})
        for (const bool left : {true, false}) {
          const int c = left ? kc : tw - 1 - kc;
          const int r = top ? kr : th - 1 - kr;
          // Each source leaves the selection in one direction only, so the areas diagonal to it
          // are not read.
          const std::uint8_t* vertical = image_at(L + c, top ? B + kr : T - 1 - kr);
          const std::uint8_t* horizontal = image_at(left ? R + kc : L - 1 - kc, T + r);
          std::uint8_t* p = tile_at(c, r);
          for (int k = 0; k < bpp; ++k) {
            const int o = p[k];
            const int v = blend(vertical[k], o, static_cast<float>(ur));
            // Traced at the outermost pixel with own value 200 and both neighbours 100: v is 150,
            // mixed is 125, and the 20 per cent share gives (4000 + 10000) / 100 = 140.
            const int mixed = static_cast<int>(((uc + 100) * v + horizontal[k] * (100 - uc)) * 0.005);
            p[k] = static_cast<std::uint8_t>((o * e + mixed * (100 - e)) / 100);
          }
        }
    }
  }
  *result = std::move(tile);
  return kOk;
}

Status CutoutDIB(EngineProgress* progress, const HDIB& source, HDIB* result,
                 const HDIB& selection_mask, const DibRect& selection, int horizontal_offset,
                 int vertical_offset, int opacity, int blur, RgbColour shadow, RgbColour interior,
                 bool fill_interior) {
  HDIB out;
  ShadowParameters shade_by{horizontal_offset, vertical_offset, opacity, blur};
  Status status = StartShadowEffect(source, result, selection_mask, selection, &shade_by, &out);
  if (Failed(status)) return status;
  const DibLayout layout = LayoutOf(source);
  // The margin covers the larger of offset and blur, which keeps the shifted lookup below inside
  // the grown mask for either sign of the offset. It may reach past the image, as only the mask
  // grows.
  const int hm = std::max(std::abs(shade_by.horizontal_offset), shade_by.blur);
  const int vm = std::max(std::abs(shade_by.vertical_offset), shade_by.blur);
  HDIB grown;
  status = ExpandDIBCanvas(nullptr, selection_mask, &grown, vm, vm, hm, hm, 0, 0, 0);
  if (Failed(status)) return status;
  if (shade_by.blur > 0) {
    status = SmoothMask(&grown, shade_by.blur);
    if (Failed(status)) return status;
  }
  const Plane hole(selection_mask);
  const Plane cast(grown);
  const int bpp = static_cast<int>(layout.bits / 8);
  int shade[3], fill[3];
  ColourBytes(source, shadow, shade);
  ColourBytes(source, interior, fill);
  DibAccess pixels(out);
  const int height = selection.bottom - selection.top, width = selection.right - selection.left;
  for (int i = 0; i < height; ++i) {
    if (ProgressStep(progress, (i + 1) * 100 / height)) return kCancelled;
    // No bounds test is needed: StartShadowEffect checked that the selection lies in the image,
    // and the offset moves the mask lookup, not the pixel painted.
    std::uint8_t* row = pixels.row(static_cast<std::uint32_t>(selection.top + i));
    for (int j = 0; j < width; ++j) {
      const int f = hole.at(j, i);
      if (f == 0) continue;
      // The hole's edge cast inward by the offset.
      const int s = cast.at(j + hm - shade_by.horizontal_offset, i + vm - shade_by.vertical_offset);
      // The shadow is the inverse of the shifted mask. With offset 5 and no blur, the first five
      // columns of a rectangular hole read the added margin and get the full opacity, so a
      // positive offset darkens the hole's left and top sides.
      const int g = (255 - s) * shade_by.opacity / 255;
      std::uint8_t* p = row + (selection.left + j) * bpp;
      for (int k = 0; k < bpp; ++k) {
        const int base = fill_interior ? fill[k] : p[k];
        const int c = s == 255 ? base : Mix(base, shade[k], g);
        // A partly selected pixel mixes the finished hole colour back into the picture by its mask
        // value, which keeps the hole's edge soft.
        p[k] = static_cast<std::uint8_t>(f == 255 ? c : Mix(p[k], c, f));
      }
    }
  }
  *result = std::move(out);
  return kOk;
}

Status WaxDIB(EngineProgress* progress, const HDIB& source, HDIB* result, RgbColour foreground) {
  if (!result) return kBadArgument;
  *result = HDIB();
  const DibLayout layout = LayoutOf(source);
  if (!IsEffectImage(layout)) return kBadArgument;
  HDIB relief;
  // The relief is a separate 8-bit image, because ReliefLight needs one byte per pixel and
  // unpainted neighbours while the output changes.
  Status status = layout.bits == 8 ? DuplicateGlobalBlock(source, &relief)
                                   : ConvertDIBToGreyScale(nullptr, source, &relief);
  if (Failed(status)) return status;
  status = SmoothMask(&relief, 3);
  if (Failed(status)) return status;
  HDIB out;
  status = DuplicateGlobalBlock(source, &out);
  if (Failed(status)) return status;
  const Plane plane(relief);
  // A positive ly favours pixels whose upper neighbours are the brighter ones, opposite to the
  // chisel: gy = 60 gives light 151, gy = -60 gives 72, and a flat spot 251.
  const int lx = 0, ly = 44, lz = 251, normal = 30;
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  const int bpp = static_cast<int>(layout.bits / 8);
  int tint[3];
  ColourBytes(source, foreground, tint);
  DibAccess pixels(out);
  // Storage row k is picture row h - 1 - k.
  auto light_row = [&](int k) {
    const int y = h - 1 - k;
    std::uint8_t* row = pixels.row(static_cast<std::uint32_t>(y));
    for (int x = 0; x < w; ++x) {
      const int light = ReliefLight(plane, x, y, lx, ly, lz, normal);
      std::uint8_t* p = row + x * bpp;
      for (int b = 0; b < bpp; ++b)
        p[b] = static_cast<std::uint8_t>(std::min(light * p[b] * tint[b] / 65025, 255));
    }
  };
  light_row(0);
  // A picture of one row has been lit already, and a second pass would darken it again.
  if (h > 1) light_row(h - 1);
  for (int k = 1; k < h - 1; ++k) {
    // The loop runs only from three rows up, so the divisor is at least 2.
    if (ProgressStep(progress, k * 100 / (h - 1))) return kCancelled;
    light_row(k);
  }
  *result = std::move(out);
  return kOk;
}

}  // namespace imageeditor
