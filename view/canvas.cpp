/*
 * Supplies the canvas's batch calls in terms of its single strokes, rectangles and pixel writes,
 * so a target works without overriding them and may do so for speed. The rest works on image
 * buffers in memory. These meet in the transparent polygon fill, which reads the target's pixels,
 * paints the shape into a second image over a key colour, blends the two and writes the result
 * back.
 */
#include "view/canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace view {

bool RgbImage::Allocate(int w, int h) {
  // The product is taken in 64 bits so that large sides cannot overflow before the limit is
  // tested. The size fields are set only after the pixels are there, so a failed call keeps the
  // old ones.
  if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 28)) return false;
  try {
    pixels.assign(static_cast<std::size_t>(w) * h * 3, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = w;
  height = h;
  return true;
}

void Canvas::RowRuns(int y, const int* runs, int count) {
  for (int i = 0; i < count; ++i) {
    MoveTo(runs[2 * i], y);
    LineTo(runs[2 * i + 1], y);
  }
}

void Canvas::Polyline(const PixelPoint* points, int count) {
  if (count <= 0) return;
  MoveTo(points[0].x, points[0].y);
  // A stroke from a pixel to itself lights nothing (LineTo leaves out its
  // end pixel) and leaves the pen where it stands.
  for (int i = 1; i < count; ++i)
    if (!(points[i] == points[i - 1])) LineTo(points[i].x, points[i].y);
}

void Canvas::FillSquares(const PixelPoint* centres, int count, int reach, ColorValue color) {
  // Squares beyond the int range are cut to it.
  auto at = [](long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
  };
  for (int i = 0; i < count; ++i) {
    // Widened so that adding the reach near the int limits cannot overflow. The extra 1 makes up
    // for the excluded right and bottom edges: reach 2 about 10 fills 8 to 12, given as 8 and 13.
    const long long x = centres[i].x, y = centres[i].y;
    FillRect({at(x - reach), at(y - reach), at(x + reach + 1), at(y + reach + 1)}, color);
  }
}

void Canvas::PolylineUnderSquares(const PixelPoint* points, int count, const PixelPoint* centres,
                                  int centre_count, int reach, ColorValue color) {
  if (count > 1) Polyline(points, count);
  FillSquares(centres, centre_count, reach, color);
}

// Neighbouring cells that hold a colour are gathered into one image and written together; kNoCell
// ends a run and leaves the target as it is. With cell 4 and left 100, cells 2 to 4 become a 12 by
// 4 image at x 108. The low byte of a cell is red.
void Canvas::WriteCells(int left, int top, int cell, const std::uint32_t* cells, int width,
                        int height, int stride) {
  if (cells == nullptr || cell < 1) return;
  RgbImage run;
  const auto put = [](std::uint8_t* p, std::uint32_t c) {
    p[0] = static_cast<std::uint8_t>(c & 0xFF);
    p[1] = static_cast<std::uint8_t>((c >> 8) & 0xFF);
    p[2] = static_cast<std::uint8_t>((c >> 16) & 0xFF);
  };
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = cells + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < width;) {
      if (row[x] == kNoCell) {
        ++x;
        continue;
      }
      int end = x;
      while (end + 1 < width && row[end + 1] != kNoCell) ++end;
      const int count = end - x + 1;
      // A failure ends the whole call, and runs already written stay.
      if (!run.Allocate(count * cell, cell)) return;
      if (cell == 1) {
        // One pixel a cell, straight along the row.
        std::uint8_t* p = run.At(0, 0);
        for (int k = 0; k < count; ++k, p += 3) put(p, row[x + k]);
      } else {
        for (int k = 0; k < count; ++k)
          for (int py = 0; py < cell; ++py)
            for (int px = 0; px < cell; ++px) put(run.At(k * cell + px, py), row[x + k]);
      }
      WritePixels(left + x * cell, top + y * cell, run);
      x = end + 1;
    }
  }
}

void RgbImage::Fill(ColorValue color) {
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
    pixels[i] = static_cast<std::uint8_t>(RedOf(color));
    pixels[i + 1] = static_cast<std::uint8_t>(GreenOf(color));
    pixels[i + 2] = static_cast<std::uint8_t>(BlueOf(color));
  }
}

void BlendImageBuffers(RgbImage* target, const RgbImage& source, double t, bool use_key,
                       ColorValue key) {
  if (target->width != source.width || target->height != source.height) return;
  const std::uint8_t kr = static_cast<std::uint8_t>(RedOf(key));
  const std::uint8_t kg = static_cast<std::uint8_t>(GreenOf(key));
  const std::uint8_t kb = static_cast<std::uint8_t>(BlueOf(key));
  const std::size_t n = source.pixels.size();
  for (std::size_t i = 0; i + 2 < n; i += 3) {
    const std::uint8_t* p = &source.pixels[i];
    if (use_key && p[0] == kr && p[1] == kg && p[2] == kb) continue;
    std::uint8_t* b = &target->pixels[i];
    for (int c = 0; c < 3; ++c) {
      // t is the share the target keeps: at 0.25, source 200 over target 100 gives 175. The clamp
      // covers a t outside 0 to 1, and the cast drops the fraction.
      const double v = (1 - t) * p[c] + t * b[c];
      b[c] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
    }
  }
}

bool BlendPolygonFill(Canvas& c, const PixelRect& box, const std::vector<PixelPoint>& polygon,
                      ColorValue color, int tp) {
  RgbImage under, shape;
  if (!c.ReadPixels(box, &under) || !shape.Allocate(box.width(), box.height())) return false;
  // The key marks the pixels outside the polygon: a colour the fill is not.
  const ColorValue key = (color & 0xFFFFFF) == 0 ? Rgb(255, 255, 255) : Rgb(0, 0, 0);
  shape.Fill(key);
  FillPolygonInImage(&shape, polygon.data(), static_cast<int>(polygon.size()), color);
  // tp 0 puts the plain colour inside the polygon, and 255 leaves what was there.
  BlendImageBuffers(&under, shape, tp / 255.0, true, key);
  c.WritePixels(box.left, box.top, under);
  return true;
}

void FillPolygonInImage(RgbImage* image, const PixelPoint* pts, int count, ColorValue color) {
  if (count < 3) return;
  std::vector<double> xs;
  for (int y = 0; y < image->height; ++y) {
    // Rows are sampled at their middle, so a whole-number vertex is never exactly on the line.
    // Horizontal edges drop out in the test below, which also keeps the division from a zero
    // height.
    const double sy = y + 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const PixelPoint a = pts[i], b = pts[(i + 1) % count];
      if ((a.y <= sy) == (b.y <= sy)) continue;
      xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // A pixel is filled when its centre lies between the two crossings: from 2.0 to 5.0 this
      // gives pixels 2, 3 and 4. Shapes sharing an edge therefore neither overlap nor leave a gap.
      const int from = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
      const int to = std::min(image->width, static_cast<int>(std::ceil(xs[k + 1] - 0.5)));
      for (int x = from; x < to; ++x) {
        std::uint8_t* p = image->At(x, y);
        p[0] = static_cast<std::uint8_t>(RedOf(color));
        p[1] = static_cast<std::uint8_t>(GreenOf(color));
        p[2] = static_cast<std::uint8_t>(BlueOf(color));
      }
    }
  }
}

void Canvas::Strokes(const int (*ends)[4], int count) {
  for (int i = 0; i < count; ++i) {
    MoveTo(ends[i][0], ends[i][1]);
    LineTo(ends[i][2], ends[i][3]);
  }
}

}  // namespace view
