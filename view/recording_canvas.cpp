/*
 * Text, polygons and pixel writes are logged in calls through Record, and Names and Count query
 * that log. Pixel writes also change the image in memory, which ReadPixels copies from; both fail
 * unless raster is set.
 */
#include "view/recording_canvas.h"

#include <algorithm>

namespace view {

void RecordingCanvas::SetPen(const PenDescription& pen) {
  // Compared before the assignment, so setting an equal pen again adds nothing to the count.
  if (!(pen == pen_)) ++pen_changes;
  pen_ = pen;
}

void RecordingCanvas::Record(const char* name, std::vector<int> args) {
  // Copies the current drawing state into the entry, so later pen or brush changes leave it as it
  // was.
  calls.push_back({name, std::move(args), pen_, brush_, rop_, {}, end_cap_, join_});
}

bool RecordingCanvas::DrawText(int x, int y, const CanvasFont& font, std::string_view cp932,
                               ColorValue color, bool centre) {
  Record("DrawText", {x, y, font.height, font.width, font.escapement, font.weight, centre ? 1 : 0,
                      static_cast<int>(color)});
  // Must follow Record, which appends the entry that back() returns.
  calls.back().text = std::string(cp932);
  return true;
}

bool RecordingCanvas::Polygon(const PixelPoint* points, int count) {
  std::vector<int> args;
  // Coordinates are flattened in pairs: points (1,2) and (3,4) give 1, 2, 3, 4.
  args.reserve(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i < count; ++i) {
    args.push_back(points[i].x);
    args.push_back(points[i].y);
  }
  Record("Polygon", std::move(args));
  return true;
}

bool RecordingCanvas::ReadPixels(const PixelRect& rect, RgbImage* out) {
  if (!raster || !out->Allocate(rect.width(), rect.height())) return false;
  // Pixels outside the image stay white: with rect.left at -2, columns 0 and 1 do.
  out->Fill(Rgb(255, 255, 255));
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x) {
      const int sx = rect.left + x, sy = rect.top + y;
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
        std::copy_n(image.At(sx, sy), 3, out->At(x, y));
    }
  return true;
}

bool RecordingCanvas::WritePixels(int left, int top, const RgbImage& src) {
  if (!raster) return false;
  // Logs the full source size, even where the copy below is clipped.
  Record("WritePixels", {left, top, src.width, src.height});
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const int dx = left + x, dy = top + y;
      if (dx >= 0 && dy >= 0 && dx < image.width && dy < image.height)
        std::copy_n(src.At(x, y), 3, image.At(dx, dy));
    }
  return true;
}

std::vector<std::string> RecordingCanvas::Names() const {
  std::vector<std::string> names;
  for (const Call& c : calls) names.push_back(c.name);
  return names;
}

int RecordingCanvas::Count(const std::string& name) const {
  return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                        [&](const Call& c) { return c.name == name; }));
}

}  // namespace view
