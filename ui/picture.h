// The program's own small pictures: pixel images drawn by code (no image
// files ship with the program), found by their bitmap id, and drawn on a
// Canvas at a whole-number scale, cut to a rectangle.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "ui/canvas.h"

namespace ui {

class Picture {
 public:
  Picture() = default;
  Picture(int width, int height, Rgb background = kWhite);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  Rgb At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Drawing; anything outside the picture is dropped.
  void SetPixel(int x, int y, Rgb color);
  void Line(int x0, int y0, int x1, int y1, Rgb color);  // both ends included
  void Frame(int left, int top, int right, int bottom, Rgb color);  // inclusive corners
  void FillRect(int left, int top, int right, int bottom, Rgb color);
  void Circle(int cx, int cy, int radius, Rgb color, bool filled = false);
  void Arc(int cx, int cy, int radius, double from_deg, double to_deg, Rgb color);
  void DottedLine(int x0, int y0, int x1, int y1, Rgb color);
  // Small letters and digits of a 3x5 pixel font ("0"-"9", "A", "B" and a
  // few capitals); other characters leave a gap.
  void Text(int x, int y, std::string_view text, Rgb color);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

// Draws the picture with its top-left corner at (x, y), each pixel as a
// scale x scale square, cut to `clip`; runs of one colour are filled
// together.
void DrawPicture(Canvas& canvas, const Picture& picture, int x, int y, int scale,
                 const Rect& clip);

// Pictures by bitmap id: each library registers the makers of its own.
using PictureMaker = std::function<Picture()>;
void RegisterPicture(int id, PictureMaker maker);
// The picture of an id; empty when no maker is registered for it.
Picture LoadPicture(int id);
bool HasPicture(int id);

}  // namespace ui
