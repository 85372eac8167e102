/*
 * Turns an 8-bit selection mask into a one-bit outline at the view's zoom and paints it with a
 * moving 8x8 pattern. MarqueeTick clips the selection to the client area and rebuilds the outline
 * only when needed; the rectangle it returns is the one PaintMarquee must paint, since the outline
 * is sized to it. MarqueeState carries the outline, the pattern phase and the next row between
 * calls, so an interrupted paint can resume.
 */
#include "imageeditor/view/marquee.h"

#include <algorithm>
#include <new>

namespace imageeditor {

const std::uint8_t kMarqueePattern[8] = {0xC3, 0x87, 0x0F, 0x1E, 0x3C, 0x78, 0xF0, 0xE1};

// A higher phase shifts the pattern right. The masking also wraps negative differences: x 2 at
// phase 3 gives -1 & 7 = 7, the row's lowest bit.
std::uint32_t MarqueePatternColour(int x, int y, int phase) {
  const int bit = kMarqueePattern[y & 7] >> (7 - ((x - phase) & 7)) & 1;
  return bit ? 0xFF000000u : 0xFFFFFFFFu;
}

namespace {

bool Allocate(MonoBitmap* out, int width, int height) {
  *out = {};
  // An empty size fails like a lack of memory, so the builders return kOutOfMemory for both.
  if (width <= 0 || height <= 0) return false;
  try {
    out->bits.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out->width = width;
  out->height = height;
  return true;
}

// Reads mask values by image coordinates; outside the selection (or the
// mask) a pixel is off.
class MaskReader {
 public:
  // Keeps a reference to the mask, which must outlive the reader.
  MaskReader(const HDIB& mask, const DibRect& selection)
      : mask_(mask), layout_(LayoutOf(mask)), s_(selection) {}
  bool valid() const { return layout_.valid && layout_.bits == 8; }
  bool On(int x, int y) const {
    if (x < s_.left || y < s_.top || x >= s_.right || y >= s_.bottom) return false;
    const auto mx = static_cast<std::uint32_t>(x - s_.left);
    const auto my = static_cast<std::uint32_t>(y - s_.top);
    if (mx >= layout_.width || my >= layout_.height) return false;
    // Rows are stored bottom-up: in a mask 10 high, y 0 reads stored row 9.
    return mask_.data()[layout_.pixel_offset + (layout_.height - 1 - my) * layout_.stride + mx] !=
           0;
  }
  // Any pixel of [x0, x1) x [y0, y1) on.
  bool AnyOn(int x0, int y0, int x1, int y1) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (On(x, y)) return true;
    return false;
  }

 private:
  const HDIB& mask_;
  DibLayout layout_;
  DibRect s_;
};

}  // namespace

// Marks the outermost selected cells, in a pass along rows for left and right edges and one along
// columns for top and bottom. A positive step enlarges, a negative one shrinks.
Status BuildMarqueeBitmap(const HDIB& mask, MonoBitmap* out, const DibRect& visible,
                          const DibRect& s, int width, int height, int step, bool invert) {
  const MaskReader reader(mask, s);
  if (!reader.valid() || step == 0) return kBadArgument;
  if (!Allocate(out, width, height)) return kOutOfMemory;
  const int n = step > 0 ? step : -step;
  const DibRect& v = visible;
  // The image span an output column or row stands for.
  auto span = [&](int origin, int i, int* a, int* b) {
    // At step 3, columns 0-2 all read the first image column; at step -3, column 2 covers image
    // columns 6-8 from the origin.
    if (step > 0) {
      *a = origin + i / n;
      *b = *a + 1;
    } else {
      *a = origin + i * n;
      *b = *a + n;
    }
  };
  auto cell = [&](int ox, int oy) {
    int x0, x1, y0, y1;
    span(v.left, ox, &x0, &x1);
    span(v.top, oy, &y0, &y1);
    return reader.AnyOn(x0, y0, std::min(x1, s.right), std::min(y1, s.bottom));
  };
  for (int oy = 0; oy < height; ++oy) {
    bool state = false;
    // Starts from the cell just outside the view, so a selection that continues past the left
    // border gets no false edge there.
    if (s.left < v.left) {
      int y0, y1;
      span(v.top, oy, &y0, &y1);
      state = reader.AnyOn(std::max(s.left, v.left - (step > 0 ? 1 : n)), y0, v.left,
                           std::min(y1, s.bottom));
    }
    for (int ox = 0; ox < width; ++ox) {
      const bool on = cell(ox, oy);
      // Both edges fall on selected cells: off, on, on, on, off marks cells 1 and 3.
      if (on && !state) out->set(ox, oy, true);
      if (!on && state && ox > 0) out->set(ox - 1, oy, true);
      state = on;
    }
    // The last column closes the outline only if the selection ends within the view.
    if (state && v.right >= s.right) out->set(width - 1, oy, true);
  }
  for (int ox = 0; ox < width; ++ox) {
    bool state = false;
    if (s.top < v.top) {
      int x0, x1;
      span(v.left, ox, &x0, &x1);
      state = reader.AnyOn(x0, std::max(s.top, v.top - (step > 0 ? 1 : n)),
                           std::min(x1, s.right), v.top);
    }
    for (int oy = 0; oy < height; ++oy) {
      const bool on = cell(ox, oy);
      if (on && !state) out->set(ox, oy, true);
      if (!on && state && oy > 0) out->set(ox, oy - 1, true);
      state = on;
    }
    if (state && v.bottom >= s.bottom) out->set(ox, height - 1, true);
  }
  if (invert)
    for (auto& b : out->bits) b ^= 1;
  return kOk;
}

Status BuildMaskBitmap(const HDIB& mask, MonoBitmap* out, int step) {
  const DibLayout l = LayoutOf(mask);
  if (!l.valid || l.bits != 8 || step == 0) return kBadArgument;
  const int w = static_cast<int>(l.width), h = static_cast<int>(l.height);
  const int n = step > 0 ? step : -step;
  // Shrinking drops the remainder: 10 columns at step -3 give 3, and image column 9 is not read.
  const int width = step > 0 ? w * n : w / n;
  const int height = step > 0 ? h * n : h / n;
  if (!Allocate(out, width, height)) return kOutOfMemory;
  const MaskReader reader(mask, {0, 0, w, h});
  for (int oy = 0; oy < height; ++oy)
    for (int ox = 0; ox < width; ++ox)
      out->set(ox, oy,
               step > 0 ? reader.On(ox / n, oy / n)
                        : reader.AnyOn(ox * n, oy * n, ox * n + n, oy * n + n));
  return kOk;
}

DibRect MarqueeTick(MarqueeState& state, const ViewGeometry& g, const DibRect& selection,
                    const HDIB& mask, bool* stale) {
  if (selection.left >= selection.right || selection.top >= selection.bottom) return {};
  const DibRect r = g.ImageRectToClient(selection);
  const DibRect v = IntersectRects(r, {0, 0, g.client_width, g.client_height});
  if (RectWidth(v) <= 0) return {};
  const DibRect image = IntersectRects(g.ClientRectToImage(v), selection);
  bool rebuild = false;
  // The early returns above leave the flag set, so a change made while the selection is out of
  // view still forces a rebuild later.
  if (stale && *stale) {
    *stale = false;
    rebuild = true;
  }
  if (!(image == state.built_for)) rebuild = true;
  state.built_for = image;
  if (rebuild || !state.valid) {
    state.valid = true;
    state.next_row = 0;
    // Built inverted, so clear bits are the outline. After a failure the empty bitmap paints
    // nothing and is not retried until the next rebuild.
    if (Failed(BuildMarqueeBitmap(mask, &state.outline, image, selection, RectWidth(v),
                                  RectHeight(v), g.step, true)))
      state.outline = {};
  }
  return v;
}

bool PaintMarquee(MarqueeState& state, PixelBuffer& out, const DibRect& v,
                  const std::function<bool()>& events_waiting) {
  const MonoBitmap& b = state.outline;
  const int rows = std::min(b.height, RectHeight(v));
  const int cols = std::min(b.width, RectWidth(v));
  const DibRect buffer = out.ClientRect();
  while (state.next_row < rows) {
    // Bands of 32 rows: 100 rows end at 32, 64, 96 and 100. Events are checked after a band, so
    // each call makes progress.
    const int end = std::min(state.next_row + 32, rows);
    for (int y = state.next_row; y < end; ++y) {
      const int cy = v.top + y;
      if (cy < buffer.top || cy >= buffer.bottom) continue;
      for (int x = 0; x < cols; ++x) {
        const int cx = v.left + x;
        if (cx < buffer.left || cx >= buffer.right || b.at(x, y)) continue;
        *out.At(cx, cy) = MarqueePatternColour(cx, cy, state.phase);
      }
    }
    state.next_row = end;
    if (state.next_row < rows && events_waiting && events_waiting()) return false;
  }
  // The phase moves only after a full pass, so resumed bands match those already painted.
  state.phase = (state.phase + 1) % 8;
  state.next_row = 0;
  return true;
}

}  // namespace imageeditor
