// A canvas that draws nothing and lists every drawing call with the pen,
// brush and raster operation in force; for tests of renderers and passes.
#pragma once

#include <string>
#include <vector>

#include "view/canvas.h"

namespace view {

class RecordingCanvas : public Canvas {
 public:
  struct Call {
    std::string name;        // "MoveTo", "LineTo", "Ellipse", "Arc", "Polygon", "FillRect", "WritePixels"
    std::vector<int> args;   // coordinates as passed
    PenDescription pen;
    BrushDescription brush;
    int rop = 13;
    std::string text;  // DrawText: the CP932 string
    int end_cap = 0, join = 0;
  };

  explicit RecordingCanvas(PixelRect clip = {0, 0, 640, 400}) : clip_(clip) {}

  bool printer = false;
  // With a raster, pixels read back are those of this image (white unless
  // a test sets them) and pixels written land in it.
  bool raster = false;
  RgbImage image;
  bool ellipse_fails = false;

  std::vector<Call> calls;
  int pen_changes = 0;

  bool IsPrinter() const override { return printer; }
  bool IsRaster() const override { return raster; }
  void SetPen(const PenDescription& pen) override;
  PenDescription pen() const override { return pen_; }
  void SetBrush(const BrushDescription& brush) override { brush_ = brush; }
  BrushDescription brush() const override { return brush_; }
  int SetRop(int rop) override {
    const int old = rop_;
    rop_ = rop;
    return old;
  }
  int rop() const override { return rop_; }
  void MoveTo(int x, int y) override { Record("MoveTo", {x, y}); }
  void LineTo(int x, int y) override { Record("LineTo", {x, y}); }
  bool Ellipse(int l, int t, int r, int b) override {
    Record("Ellipse", {l, t, r, b});
    return !ellipse_fails;
  }
  bool Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
    Record("Arc", {l, t, r, b, x1, y1, x2, y2});
    return true;
  }
  bool Polygon(const PixelPoint* points, int count) override;
  void FillRect(const PixelRect& r, ColorValue color) override {
    Record("FillRect", {r.left, r.top, r.right, r.bottom, static_cast<int>(color)});
  }
  PixelRect ClipBox() const override { return clip_; }
  void SetPenEnds(int end_cap, int join) override {
    end_cap_ = end_cap;
    join_ = join;
  }
  // Lists the string with x, y, height, width, escapement, weight, centre
  // and the colour.
  bool DrawText(int x, int y, const CanvasFont& font, std::string_view cp932, ColorValue color,
                bool centre) override;
  bool ReadPixels(const PixelRect& rect, RgbImage* out) override;
  bool WritePixels(int left, int top, const RgbImage& image) override;

  // The names of the calls, in order.
  std::vector<std::string> Names() const;
  int Count(const std::string& name) const;

 private:
  void Record(const char* name, std::vector<int> args);
  PixelRect clip_;
  PenDescription pen_{true, 0, 0, 0};
  BrushDescription brush_{};
  int rop_ = 13;
  int end_cap_ = 0, join_ = 0;
};

}  // namespace view
