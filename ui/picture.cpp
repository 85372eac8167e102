/*
 * Draws small pixel pictures in code, keeps their makers by id and copies pictures onto a Canvas.
 * The drawing methods of Picture all end in SetPixel, whose bounds check is what lets shapes run
 * over the edge. A maker is registered first; LoadPicture then runs it for a new Picture, which
 * DrawPicture scales and cuts without changing it. The registry is shared by the whole program and
 * takes no lock.
 */
#include "ui/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

namespace ui {
namespace {

// 3x5 glyphs, one row a number of three bits (left bit first).
struct Glyph {
  char c;
  unsigned char rows[5];
};
constexpr Glyph kGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}},
    {'3', {7, 1, 7, 1, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}},
    {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}},
    {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
    {'n', {0, 6, 5, 5, 5}}, {'g', {3, 5, 3, 1, 6}}, {'l', {6, 2, 2, 2, 7}},
    {'e', {7, 5, 7, 4, 7}}, {'S', {7, 4, 7, 1, 7}}, {'C', {7, 4, 4, 4, 7}},
};

// Built on first use, so a static initialiser in another source file can register a picture
// whatever the order of initialisation.
std::map<int, PictureMaker>& Registry() {
  static std::map<int, PictureMaker> registry;
  return registry;
}

}  // namespace

// width_ and height_ are declared before pixels_, so they are already clamped when the buffer is
// sized; a negative side gives an empty picture.
Picture::Picture(int width, int height, Rgb background)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, background) {}

void Picture::SetPixel(int x, int y, Rgb color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = color;
}

// Integer Bresenham for all directions. e2 is taken once per step, so both tests see the same
// error and a step may go diagonally: (0,0) to (2,1) plots (0,0), (1,1), (2,1).
void Picture::Line(int x0, int y0, int x1, int y1, Rgb color) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    SetPixel(x0, y0, color);
    if (x0 == x1 && y0 == y1) break;
    const int e2 = 2 * error;
    if (e2 >= dy) error += dy, x0 += sx;
    if (e2 <= dx) error += dx, y0 += sy;
  }
}

void Picture::DottedLine(int x0, int y0, int x1, int y1, Rgb color) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  // Every second step is drawn, so an odd length stops short of its end: 5 steps plot 0, 2 and 4.
  for (int i = 0; i <= steps; i += 2) {
    const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
    SetPixel(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
             static_cast<int>(std::lround(y0 + (y1 - y0) * t)), color);
  }
}

void Picture::Frame(int left, int top, int right, int bottom, Rgb color) {
  Line(left, top, right, top, color);
  Line(right, top, right, bottom, color);
  Line(right, bottom, left, bottom, color);
  Line(left, bottom, left, top, color);
}

void Picture::FillRect(int left, int top, int right, int bottom, Rgb color) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) SetPixel(x, y, color);
}

void Picture::Circle(int cx, int cy, int radius, Rgb color, bool filled) {
  for (int y = -radius; y <= radius; ++y) {
    for (int x = -radius; x <= radius; ++x) {
      const double d = std::hypot(x, y);
      // At radius 1 the outline takes the corners (distance 1.41) and gives a ring of 8 pixels;
      // the filled shape leaves them out and gives a cross of 5.
      if (filled ? d <= radius + 0.3 : std::fabs(d - radius) < 0.5) SetPixel(cx + x, cy + y, color);
    }
  }
}

void Picture::Arc(int cx, int cy, int radius, double from_deg, double to_deg, Rgb color) {
  // An arc from 270 to 90 becomes 270 to 450 and so passes through 0.
  if (to_deg < from_deg) to_deg += 360;
  const int steps = std::max(8, static_cast<int>(radius * (to_deg - from_deg) / 20));
  for (int i = 0; i <= steps; ++i) {
    const double a = (from_deg + (to_deg - from_deg) * i / steps) * 3.14159265358979 / 180;
    // Picture rows grow downwards: angles run anticlockwise on the screen.
    SetPixel(cx + static_cast<int>(std::lround(radius * std::cos(a))),
             cy - static_cast<int>(std::lround(radius * std::sin(a))), color);
  }
}

void Picture::Text(int x, int y, std::string_view text, Rgb color) {
  for (char c : text) {
    for (const Glyph& g : kGlyphs) {
      if (g.c != c) continue;
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
          if (g.rows[row] & (4 >> col)) SetPixel(x + col, y + row, color);
    }
    x += 4;
  }
}

void DrawPicture(Canvas& canvas, const Picture& picture, int x, int y, int scale,
                 const Rect& clip) {
  if (picture.empty() || scale < 1) return;
  for (int row = 0; row < picture.height(); ++row) {
    const int top = std::max(y + row * scale, clip.top);
    const int bottom = std::min(y + (row + 1) * scale, clip.bottom);
    if (top >= bottom) continue;
    int col = 0;
    while (col < picture.width()) {
      const Rgb color = picture.At(col, row);
      int end = col + 1;
      while (end < picture.width() && picture.At(end, row) == color) ++end;
      // Columns 3 to 5 of one colour, at x 10 and scale 2, become one fill from 16 to 22.
      const int left = std::max(x + col * scale, clip.left);
      const int right = std::min(x + end * scale, clip.right);
      if (left < right) canvas.Fill({left, top, right, bottom}, color);
      col = end;
    }
  }
}

void RegisterPicture(int id, PictureMaker maker) { Registry()[id] = std::move(maker); }

// Runs the maker on each call and caches nothing. The test of it->second matters because calling
// an empty std::function throws.
Picture LoadPicture(int id) {
  auto it = Registry().find(id);
  return it == Registry().end() || !it->second ? Picture() : it->second();
}

bool HasPicture(int id) { return Registry().count(id) != 0; }

}  // namespace ui
