/*
 * Provides the rectangle helpers, the default Polyline and a canvas that keeps a list of
 * operations instead of painting. Its drawing calls append an op through Add and then fill in
 * further fields through ops.back(). Add stamps the clip in force, so the order of clip changes
 * and Add calls shows in the record.
 */
#include "ui/canvas.h"

#include <algorithm>

namespace ui {

Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  // Edges that only touch do not meet: 0..10 and 10..20 give 10..10, which becomes the all-zero
  // rectangle.
  return r.IsEmpty() ? Rect{} : r;
}

Rect Unite(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

void Canvas::Polyline(const std::vector<Point>& points, Rgb color, int width) {
  for (std::size_t i = 1; i < points.size(); ++i)
    Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, color);
}

void RecordingCanvas::PushClip(const Rect& rect) {
  clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
}

void RecordingCanvas::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void RecordingCanvas::Polyline(const std::vector<Point>& points, Rgb color, int width) {
  Add(CanvasOp::Polyline, {}, color);
  ops.back().points = points;
  ops.back().pen_width = width;
}

void RecordingCanvas::TileDib(const Rect& area, const std::vector<std::uint8_t>& dib, int x,
                              int y) {
  Add(CanvasOp::Tile, area, 0);
  ops.back().points = {{x, y}};
}

void RecordingCanvas::SelectFont(const CanvasFont& selected) {
  font = selected;
  Add(CanvasOp::Font, {}, 0);
  ops.back().text = selected.face;
  ops.back().pen_width = selected.height;
}

Size RecordingCanvas::MeasureText(std::string_view utf8) {
  int characters = 0;
  // Skips UTF-8 continuation bytes (10xxxxxx): "aあ" is 4 bytes but 2 characters, 16 pixels at the
  // default width.
  for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters == 0) return {0, 0};
  return {characters * char_width, text_height};
}

bool RecordingCanvas::BeginPicture(int width, int height) {
  Add(CanvasOp::Picture, {0, 0, width, height}, 0);
  picture_ = {width, height};
  // Set aside after the op is added, so Picture carries the outer clip while the picture's
  // contents start without one. There is one saved set, so pictures must not nest.
  saved_clips_ = std::move(clips_);
  clips_.clear();
  return true;
}

void RecordingCanvas::EndPicture() {
  // Restored before Add, so that PictureEnd carries the outer clip again.
  clips_ = std::move(saved_clips_);
  Add(CanvasOp::PictureEnd, {}, 0);
}

void RecordingCanvas::DrawPicture(int x, int y) {
  Add(CanvasOp::CopyPicture, {x, y, x + picture_.width, y + picture_.height}, 0);
}

}  // namespace ui
