// A small drawing surface for the faces of the controls. The recipes draw
// on a Canvas; the Qt widgets hand them a painter-backed one, tests a
// RecordingCanvas and check the numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Colours as the program stores them: 0x00BBGGRR.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int r, int g, int b) {
  return static_cast<Rgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr Rgb kWhite = 0xFFFFFF, kBlack = 0, kSilver = 0xC0C0C0, kGrey = 0x808080;

// Right and bottom are exclusive, as the window system's rectangles.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Inset(int l, int t, int r, int b) const { return {left + l, top + t, right - r, bottom - b}; }
  Rect Inset(int d) const { return Inset(d, d, d, d); }
  bool operator==(const Rect&) const = default;
};

struct CanvasOp {
  enum Kind { Fill, Frame, Line, Ellipse, Text, Invert } kind;
  Rect rect;          // Line: left/top = from, right/bottom = to
  Rgb color = 0;
  bool null_pen = false;
  std::string text;
  bool operator==(const CanvasOp&) const = default;

  static CanvasOp Make(Kind kind, const Rect& rect, Rgb color, bool null_pen = false) {
    CanvasOp op{kind, rect, color, null_pen, std::string()};
    return op;
  }
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void Fill(const Rect& rect, Rgb color) = 0;
  virtual void Frame(const Rect& rect, Rgb color) = 0;  // one-pixel outline
  virtual void Line(int x0, int y0, int x1, int y1, Rgb color) = 0;  // end excluded
  virtual void Ellipse(const Rect& rect, Rgb pen, bool null_pen) = 0;
  virtual void Text(int x, int y, std::string_view utf8, Rgb color) = 0;
  virtual void Invert(const Rect& rect) = 0;
};

class RecordingCanvas : public Canvas {
 public:
  void Fill(const Rect& rect, Rgb color) override { Add(CanvasOp::Fill, rect, color); }
  void Frame(const Rect& rect, Rgb color) override { Add(CanvasOp::Frame, rect, color); }
  void Line(int x0, int y0, int x1, int y1, Rgb color) override {
    Add(CanvasOp::Line, {x0, y0, x1, y1}, color);
  }
  void Ellipse(const Rect& rect, Rgb pen, bool null_pen) override {
    Add(CanvasOp::Ellipse, rect, pen, null_pen);
  }
  void Text(int x, int y, std::string_view utf8, Rgb color) override {
    ops.push_back({CanvasOp::Text, {x, y, x, y}, color, false, std::string(utf8)});
  }
  void Invert(const Rect& rect) override { Add(CanvasOp::Invert, rect, 0); }

  int Count(CanvasOp::Kind kind) const {
    int n = 0;
    for (const CanvasOp& op : ops) n += op.kind == kind;
    return n;
  }
  std::vector<CanvasOp> ops;

 private:
  void Add(CanvasOp::Kind kind, const Rect& rect, Rgb color, bool null_pen = false) {
    ops.push_back(CanvasOp::Make(kind, rect, color, null_pen));
  }
};

}  // namespace ui
