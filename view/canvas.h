// The one drawing surface of views, printers and images.
//
// The rules are fixed here once for every implementation:
// - coordinates are device pixels; rectangles exclude their right and
//   bottom edge, and LineTo leaves out the end pixel;
// - Arc takes a bounding box and two radial points and runs
//   counter-clockwise from the first to the second; equal points draw the
//   whole ellipse;
// - polygons fill odd-even;
// - pens are cosmetic, one pixel wide, of styles 0-4 (solid, dash, dot,
//   dash-dot, dash-dot-dot), or none;
// - raster operations copy, XOR and merge apply on raster targets;
// - a palette-relative colour (0x02 in the top byte) is taken as its RGB.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view/color_pens.h"

namespace view {

struct PixelPoint {
  int x, y;
  bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool operator==(const PixelRect&) const = default;
};

// A 24-bit image: rows of red, green, blue bytes, no padding.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  bool Allocate(int w, int h);
  std::uint8_t* At(int x, int y) { return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
  }
  void Fill(ColorValue color);
};

inline constexpr int kPenNull = 5;

// An outline font as a canvas draws text with it.
struct CanvasFont {
  std::string face;     // CP932; a face that is not installed takes a CJK family
  int height = 0;       // pixels: > 0 the cell height, < 0 the character height
  int width = 0;        // average character width in pixels; 0 the face's own
  int escapement = 0;   // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false, underline = false, strikeout = false;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual bool IsPrinter() const { return false; }
  // True for targets whose pixels can be read back (images, the screen).
  virtual bool IsRaster() const { return false; }

  // State; each setter returns nothing, the getters give what is in force.
  virtual void SetPen(const PenDescription& pen) = 0;
  virtual PenDescription pen() const = 0;
  virtual void SetBrush(const BrushDescription& brush) = 0;  // !exists = null brush
  virtual BrushDescription brush() const = 0;
  virtual int SetRop(int rop) = 0;  // returns the previous one
  virtual int rop() const = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
  virtual bool Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2) = 0;
  virtual bool Polygon(const PixelPoint* points, int count) = 0;
  // Fills a rectangle with a colour by a plain copy.
  virtual void FillRect(const PixelRect& rect, ColorValue color) = 0;
  // Whether the strokes of the pen in force light the pixels of their walks
  // and nothing else, a pixel lit twice looking as lit once (a solid pen a
  // pixel wide, copied or merged, on a target that keeps no record of its
  // calls): the strokes of a figure may then be given as the runs of pixels
  // they light, by RowRuns, rather than stroke by stroke.
  virtual bool TakesPixelRuns() const { return false; }
  // Lights the pixels of row y from runs[2k] up to runs[2k + 1], that one
  // left out, for each of `count` runs, as MoveTo and LineTo would; the pen
  // is left where the last run ends.
  virtual void RowRuns(int y, const int* runs, int count);
  // Moves to the first of `count` points and strokes to each of the others
  // in turn, as MoveTo and LineTo would; the pen is left at the last one.
  virtual void Polyline(const PixelPoint* points, int count);
  // The same chain in `pen`, which is not the pen in force, where the
  // canvas can draw it so without choosing that pen: draws it as Polyline
  // would in `pen`, keeps the pen in force (its position moves to the last
  // point) and returns true. Otherwise draws nothing and returns false: the
  // caller then selects `pen` and draws the chain. A figure of one pen
  // among figures of others then leaves the pen where it was.
  virtual bool PolylineInPen(const PenDescription& pen, const PixelPoint* points, int count) {
    return false;
  }
  // Fills the square from x - reach to x + reach and y - reach to y + reach
  // about each of `count` centres, as FillRect would.
  virtual void FillSquares(const PixelPoint* centres, int count, int reach, ColorValue color);
  // A chain of strokes and then squares over it, as Polyline (when `count`
  // is more than 1) and FillSquares would draw them one after the other:
  // a polyline's vertex marks after its last strokes.
  virtual void PolylineUnderSquares(const PixelPoint* points, int count, const PixelPoint* centres,
                                    int centre_count, int reach, ColorValue color);
  // The same chain in `pen`, which is not the pen in force: when the
  // squares are known to cover every pixel its strokes would light, so
  // that both together look as the squares alone, fills the squares, moves
  // the pen's position to the chain's last point, keeps the pen in force
  // and returns true. Otherwise draws nothing and returns false: the caller
  // then selects `pen` and draws both. A figure whose strokes lie under its
  // marks need not change pens for them.
  virtual bool FillSquaresOverChain(const PenDescription& pen, const PixelPoint* points,
                                    int count, const PixelPoint* centres, int centre_count,
                                    int reach, ColorValue color) {
    return false;
  }

  // Squares about `centres` over strokes in `pen`, which is not the pen in
  // force, each of which runs from one of the centres to another (or the
  // same): when the squares are known to cover every pixel those strokes
  // would light, fills the squares, moves the pen's position to the last
  // centre, keeps the pen in force and returns true. Otherwise draws
  // nothing and returns false. A figure whose vertices lie within a few
  // pixels of each other lies under its marks, however its strokes run
  // between them.
  virtual bool FillSquaresOverStrokesAmongThem(const PenDescription& pen,
                                               const PixelPoint* centres, int count, int reach,
                                               ColorValue color) {
    return false;
  }

  // The target's clip box in pixels.
  virtual PixelRect ClipBox() const = 0;
  // Raster targets: copies out or in a rectangle of pixels.
  virtual bool ReadPixels(const PixelRect& rect, RgbImage* out) { return false; }
  virtual bool WritePixels(int left, int top, const RgbImage& image) { return false; }
  // Drawing that may be queued is done now.
  virtual void Flush() {}

  // Ends and joins of pens wider than one pixel, as the numbers of the
  // extended pens: end caps 0 round, 0x100 square, 0x200 flat; joins 0
  // round, 0x1000 bevel, 0x2000 mitre.
  virtual void SetPenEnds(int end_cap, int join) {}
  // Draws a CP932 string in an outline font with a transparent background:
  // (x, y) is the top-left corner of its first cell, or the top centre with
  // `centre`; the text turns about it by the escapement. False when the
  // target draws no text or the font cannot be had.
  virtual bool DrawText(int x, int y, const CanvasFont& font, std::string_view cp932,
                        ColorValue color, bool centre) {
    return false;
  }
  // Strokes from (ends[k][0], ends[k][1]) to (ends[k][2], ends[k][3]) for
  // each of `count` strokes, as MoveTo and LineTo would one stroke after
  // the other; the pen is left at the last one's end.
  virtual void Strokes(const int (*ends)[4], int count);
};

// Blends `source` into `target` (same size), per pixel with channels
// clamped: with use_key, source pixels equal to `key` keep the target;
// others become (1 - t) x source + t x target.
void BlendImageBuffers(RgbImage* target, const RgbImage& source, double transparency,
                       bool use_key, ColorValue key);

// Fills a polygon odd-even into an image, in a solid colour.
void FillPolygonInImage(RgbImage* image, const PixelPoint* points, int count, ColorValue color);

// A transparent fill on a target that can be read back: the polygon (its
// points relative to the box's corner) is filled in `color` and blended over
// what the target shows inside `box` with transparency tp / 255. False when
// the pixels cannot be read or the image cannot be made.
bool BlendPolygonFill(Canvas& c, const PixelRect& box, const std::vector<PixelPoint>& polygon,
                      ColorValue color, int tp);

}  // namespace view
