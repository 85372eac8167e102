// A small drawing surface for the faces of the controls and the grid
// tables. The recipes draw on a Canvas; the Qt widgets hand them a
// painter-backed one, tests a RecordingCanvas and check the numbers.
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
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const Rect&) const = default;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// The overlap of two rectangles; an empty rectangle when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one counts as nothing.
Rect Unite(const Rect& a, const Rect& b);

// A screen font as the dialogs and grids describe it: face (UTF-8), height
// in pixels, weight (400 normal, 700 bold) and character set.
struct CanvasFont {
  std::string face;
  int height = 12;
  int weight = 400;
  int charset = 128;
  bool operator==(const CanvasFont&) const = default;
};

struct CanvasOp {
  enum Kind { Fill, Frame, Line, Ellipse, Text, Invert, Polyline, Tile, Font, Picture, PictureEnd, CopyPicture } kind = Fill;
  Rect rect;  // Line: left/top = from, right/bottom = to; Tile: the area; pictures: their place
  Rgb color = 0;
  bool null_pen = false;
  std::string text;   // Font: the face
  std::vector<Point> points;  // Polyline: the points; Tile: the picture's origin
  int pen_width = 0;          // Polyline; Font: the height
  Rect clip;                  // the clip rectangle in force, empty without one
  bool operator==(const CanvasOp&) const = default;

  static CanvasOp Make(Kind kind, const Rect& rect, Rgb color, bool null_pen = false) {
    CanvasOp op;
    op.kind = kind;
    op.rect = rect;
    op.color = color;
    op.null_pen = null_pen;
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

  // Restricts drawing to `rect` within the clip already in force, until the
  // matching PopClip.
  virtual void PushClip(const Rect& rect) {}
  virtual void PopClip() {}
  // Joined lines with a pen of `width` pixels; each segment ends before its
  // last point, as Line does.
  virtual void Polyline(const std::vector<Point>& points, Rgb color, int width);
  // Covers `area` with copies of a packed device-independent bitmap
  // (information header, colour table, pixels), one copy's top-left corner
  // at (x, y).
  virtual void TileDib(const Rect& area, const std::vector<std::uint8_t>& dib, int x, int y) {}
  // The font of later Text and MeasureText calls.
  virtual void SelectFont(const CanvasFont& font) {}
  // Width and height of a one-line text in the selected font.
  virtual Size MeasureText(std::string_view utf8) { return {}; }
  // Drawing once and copying many times: between BeginPicture and
  // EndPicture everything goes into a transparent picture of that size
  // (origin at its top-left corner), which DrawPicture then copies. False
  // from a canvas that cannot keep pictures; the caller draws directly.
  virtual bool BeginPicture(int width, int height) { return false; }
  virtual void EndPicture() {}
  virtual void DrawPicture(int x, int y) {}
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
    Add(CanvasOp::Text, {x, y, x, y}, color);
    ops.back().text = std::string(utf8);
  }
  void Invert(const Rect& rect) override { Add(CanvasOp::Invert, rect, 0); }
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Polyline(const std::vector<Point>& points, Rgb color, int width) override;
  void TileDib(const Rect& area, const std::vector<std::uint8_t>& dib, int x, int y) override;
  void SelectFont(const CanvasFont& font) override;
  // Fixed metrics: every character `char_width` wide, every line
  // `text_height` high (an empty text has no width).
  Size MeasureText(std::string_view utf8) override;
  bool BeginPicture(int width, int height) override;
  void EndPicture() override;
  void DrawPicture(int x, int y) override;
  int char_width = 8;
  int text_height = 16;
  CanvasFont font;

  int Count(CanvasOp::Kind kind) const {
    int n = 0;
    for (const CanvasOp& op : ops) n += op.kind == kind;
    return n;
  }
  std::vector<CanvasOp> ops;

 private:
  void Add(CanvasOp::Kind kind, const Rect& rect, Rgb color, bool null_pen = false) {
    ops.push_back(CanvasOp::Make(kind, rect, color, null_pen));
    ops.back().clip = CurrentClip();
  }
  Rect CurrentClip() const { return clips_.empty() ? Rect{} : clips_.back(); }
  std::vector<Rect> clips_;
  std::vector<Rect> saved_clips_;
  Size picture_;
};

}  // namespace ui
