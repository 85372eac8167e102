#include "view/qt/qpainter_canvas.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>

#include "view/qt/color_pen_cache.h"
#include "platform/cp932.h"
#include "platform/qt/program_main.h"

namespace view {

namespace {

QPainter::CompositionMode ModeOf(int rop) {
  switch (rop) {
    case 7: return QPainter::RasterOp_SourceXorDestination;
    case 15: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// A colour as an opaque 32-bit pixel of the image.
inline quint32 OpaquePixel(ColorValue color) {
  return 0xFF000000u | (static_cast<quint32>(RedOf(color)) << 16) |
         (static_cast<quint32>(GreenOf(color)) << 8) | static_cast<quint32>(BlueOf(color));
}

// A copy beneath what a layer painted from the last figure back has lit:
// a pixel takes the first colour copied onto it, which is the last one a
// painting in order would leave. Never a canvas's raster operation, only
// the way its pixels are written.
constexpr int kRopBeneath = -13;

// One raster operation on a 32-bit pixel.
template <int kRop>
inline void Apply(quint32* p, quint32 pixel) {
  if constexpr (kRop == 7) *p = (*p ^ pixel) | 0xFF000000u;
  else if constexpr (kRop == 15) *p |= pixel;
  else if constexpr (kRop == kRopBeneath) *p = *p != 0 ? *p : pixel;
  else *p = pixel;
}

// Bresenham from (x0, y0) to (x1, y1), the end pixel left out unless
// `include_end`, with every pixel inside the image: the same pixels as the
// checked walk below.
template <int kRop>
void BresenhamInside(uchar* bits, qsizetype bpl, quint32 pixel, int x0, int y0, int x1, int y1,
                     bool include_end) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const qsizetype sy = y0 < y1 ? bpl : -bpl;
  uchar* row = bits + y0 * bpl;
  uchar* const end_row = bits + y1 * bpl;
  int x = x0, err = dx + dy;
  while (x != x1 || row != end_row) {
    Apply<kRop>(reinterpret_cast<quint32*>(row) + x, pixel);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      row += sy;
    }
  }
  if (include_end) Apply<kRop>(reinterpret_cast<quint32*>(row) + x, pixel);
}

// The same walk with each pixel tested against the columns [0, width)
// and the rows [top, bottom): the pixels of the walk outside them are left
// alone. Rows and columns only ever advance one way, so the walk ends once
// it has passed the rows or the columns for good.
template <int kRop>
void BresenhamClipped(uchar* bits, qsizetype bpl, quint32 pixel, int x0, int y0, int x1, int y1,
                      bool include_end, int width, int top, int bottom) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const unsigned columns = static_cast<unsigned>(width);
  const unsigned rows = static_cast<unsigned>(bottom - top);
  auto plot = [&](int x, int y) {
    if (static_cast<unsigned>(x) < columns && static_cast<unsigned>(y - top) < rows)
      Apply<kRop>(reinterpret_cast<quint32*>(bits + y * bpl) + x, pixel);
  };
  int err = dx + dy;
  while (true) {
    if (x0 == x1 && y0 == y1) {
      if (include_end) plot(x0, y0);
      break;
    }
    plot(x0, y0);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
      if (sx > 0 ? x0 >= width : x0 < 0) break;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
      if (sy > 0 ? y0 >= bottom : y0 < top) break;
    }
  }
}

// One raster operation on a 32-bit pixel, or (`on` false) none, chosen
// without a branch: the chain of strokes of a figure seen whole is mostly
// steps of one pixel or none, as they come.
template <int kRop>
inline void ApplyIf(quint32* p, quint32 pixel, bool on) {
  const quint32 mask = 0u - static_cast<quint32>(on);
  if constexpr (kRop == 7) *p = (*p ^ (pixel & mask)) | (0xFF000000u & mask);
  else if constexpr (kRop == 15) *p |= pixel & mask;
  else if constexpr (kRop == kRopBeneath)
    *p |= pixel & mask & (0u - static_cast<quint32>(*p == 0));
  else *p = (*p & ~mask) | (pixel & mask);
}

// Fills the squares of side kSide about `centres` that lie wholly within
// the columns [0, width) and the rows [top, bottom); the others go to
// `cut`.
template <int kRop, int kSide, typename Cut>
void FillSquaresInside(uchar* bits, qsizetype bpl, quint32 pixel, const PixelPoint* centres,
                       int count, int side, int width, int top, int bottom, Cut cut) {
  const int n = kSide > 0 ? kSide : side, reach = (n - 1) / 2;
  for (int i = 0; i < count; ++i) {
    const long long left = static_cast<long long>(centres[i].x) - reach;
    const long long first = static_cast<long long>(centres[i].y) - reach;
    if (left < 0 || left > width - n || first < top || first > bottom - n) {
      cut(centres[i]);
      continue;
    }
    uchar* row = bits + first * bpl;
    for (int y = 0; y < n; ++y, row += bpl) {
      quint32* p = reinterpret_cast<quint32*>(row) + left;
      for (int x = 0; x < n; ++x) Apply<kRop>(p + x, pixel);
    }
  }
}

// Squares of a reach beyond this are filled as rectangles.
constexpr int kMaxSquareReach = 1 << 12;

// Whether every pixel a chain of strokes in a solid one-pixel pen lights
// lies within `reach` of one of `centres`: each point of the chain is the
// centre the one before it is, or the next centre, and a stroke from one
// centre to the next is at most 2 reach + 1 pixels long. Each pixel the
// walk of a stroke lights, short of its end, lies no farther across from
// either end than along, so within reach of one of them. Told without a
// branch for each point: the steps come as they come.
bool ChainUnderSquares(const PixelPoint* points, int count, const PixelPoint* centres,
                       int centre_count, int reach) {
  if (centre_count <= 0) return false;
  // A point as one number, so that points compare without a branch.
  auto key = [](const PixelPoint& p) {
    std::uint64_t k;
    static_assert(sizeof k == sizeof p);
    std::memcpy(&k, &p, sizeof k);
    return k;
  };
  const long long longest = 2LL * reach + 1;
  bool under = key(points[0]) == key(centres[0]);
  int k = 0;
  for (int i = 1; i < count; ++i) {
    // A step of none lights nothing and stays at its centre. A step from
    // the last centre cannot come back to it: past the last, the chain is
    // told apart from the last centre.
    const std::uint64_t at = key(points[i]);
    k += at != key(points[i - 1]);
    const std::uint64_t centre = key(centres[std::min(k, centre_count - 1)]);
    const long long dx = std::llabs(static_cast<long long>(points[i].x) - points[i - 1].x);
    const long long dy = std::llabs(static_cast<long long>(points[i].y) - points[i - 1].y);
    under &= (at == centre) & (std::max(dx, dy) <= longest);
  }
  return under;
}

}  // namespace

QPainterCanvas::QPainterCanvas(QImage* image, bool printer)
    : image_(image), device_(image), printer_(printer) {
  const QImage::Format format = image->format();
  if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
      format == QImage::Format_ARGB32_Premultiplied) {
    // Taken before the painter holds the image, so no copy is made later.
    bits_ = image->bits();
    bytes_per_line_ = image->bytesPerLine();
    image_width_ = image->width();
    image_height_ = image->height();
    band_bottom_ = image_height_;
  }
  painter_.begin(image);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
  UpdateFastPath();
}

std::unique_ptr<Canvas> QPainterCanvas::MakeBand(int top, int bottom) {
  if (bits_ == nullptr || printer_ || top < 0 || bottom > image_height_ || top >= bottom)
    return nullptr;
  Flush();
  // The band's image has the target's size and pixels (not a copy), so its
  // coordinates, clip box and every pixel rule stay the target's.
  auto image = std::make_unique<QImage>(bits_, image_width_, image_height_, bytes_per_line_,
                                        image_->format());
  auto band = std::make_unique<QPainterCanvas>(image.get(), false);
  band->band_image_ = std::move(image);
  band->SetBandRows(top, bottom);
  band->TakeStateOf(*this);
  return band;
}

QPainterCanvas::QPainterCanvas(QPaintDevice* device, bool printer)
    : device_(device), printer_(printer) {
  painter_.begin(device);
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
  ApplyPen();
  UpdateFastPath();
}

QPainterCanvas::~QPainterCanvas() {
  Flush();
  if (painter_.isActive()) painter_.end();
}

void QPainterCanvas::Flush() {
  DrawQueuedStrokes();
  // Whatever draws after a flush draws with the canvas's pen.
  if (pen_pending_) ApplyPen();
}

void QPainterCanvas::DrawQueuedStrokes() {
  if (!lines_.empty()) {
    drew_otherwise_ = true;
    painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
  }
  if (!points_.empty()) {
    drew_otherwise_ = true;
    painter_.drawPoints(points_.data(), static_cast<int>(points_.size()));
    points_.clear();
  }
}

// Inline: a pass sets a pen for nearly every figure.
inline void QPainterCanvas::NotePenChange() {
  pen_pending_ =
      !(pen_ == painter_pen_) || end_cap_ != painter_end_cap_ || join_ != painter_join_;
}

void QPainterCanvas::ApplyPen() {
  QPen pen = ToQPen(pen_.style == kPenNull ? PenDescription{} : pen_);
  if (pen.style() != Qt::NoPen) pen.setWidth(std::max(pen_.width, 1) == 1 ? 0 : pen_.width);
  if (pen_.width > 1) {
    pen.setCapStyle(end_cap_ == 0x100 ? Qt::SquareCap : end_cap_ == 0x200 ? Qt::FlatCap
                                                                          : Qt::RoundCap);
    pen.setJoinStyle(join_ == 0x1000 ? Qt::BevelJoin : join_ == 0x2000 ? Qt::MiterJoin
                                                                       : Qt::RoundJoin);
  }
  painter_.setPen(pen);
  painter_pen_ = pen_;
  painter_end_cap_ = end_cap_;
  painter_join_ = join_;
  pen_pending_ = false;
}

void QPainterCanvas::SetPenEnds(int end_cap, int join) {
  if (end_cap == end_cap_ && join == join_) return;
  end_cap_ = end_cap;
  join_ = join;
  NotePenChange();
}

bool QPainterCanvas::DrawText(int x, int y, const CanvasFont& font, std::string_view cp932,
                              ColorValue color, bool centre) {
  std::string utf8;
  if (font.face.empty() || font.height == 0 || !platform::TryCp932ToUtf8(cp932, &utf8))
    return false;
  const QString face = platform::FontFamilyFor(QString::fromStdString(platform::Cp932ToUtf8(font.face)));
  QFont qfont(face);
  const int height = std::min(std::abs(font.height), 20000);
  qfont.setPixelSize(std::max(height, 1));
  if (font.height > 0) {
    // A cell height: the ascent and descent together fill it.
    const QFontMetricsF cell(qfont, device_);
    const double full = cell.ascent() + cell.descent();
    if (full > 0) qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(height * height / full))));
  }
  qfont.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeout);
  if (rop_ == 7) qfont.setStyleStrategy(QFont::NoAntialias);  // drawing twice must erase
  if (font.width > 0) {
    const double average = QFontMetricsF(qfont, device_).averageCharWidth();
    if (average > 0)
      qfont.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * font.width / average)), 1, 4000));
  }
  Flush();
  drew_otherwise_ = true;
  const QString text = QString::fromStdString(utf8);
  const QFontMetricsF metrics(qfont, device_);
  painter_.save();
  painter_.setFont(qfont);
  painter_.setPen(ToQColor(color));
  painter_.translate(x, y);
  if (font.escapement != 0) painter_.rotate(-font.escapement / 10.0);
  const double dx = centre ? -metrics.horizontalAdvance(text) / 2 : 0.0;
  painter_.drawText(QPointF(dx, metrics.ascent()), text);
  painter_.restore();
  return true;
}

void QPainterCanvas::UpdateWriteRop() {
  write_rop_ = beneath_ && rop_ == 13 ? kRopBeneath : rop_;
}

inline void QPainterCanvas::UpdateFastPath() {
  // Every raster operation but XOR and merge copies (ModeOf): a solid
  // one-pixel stroke takes the same pixels whatever the operation, so that
  // an erase by a copy covers a figure drawn under another code.
  fast_ = bits_ != nullptr && pen_.exists && pen_.style == 0 && pen_.width <= 1;
  if (!fast_) return;
  pen_pixel_ = OpaquePixel(pen_.color);
}

void QPainterCanvas::SetPen(const PenDescription& pen) {
  if (pen == pen_) return;
  pen_ = pen;
  NotePenChange();
  UpdateFastPath();
}

inline void QPainterCanvas::Plot(int x, int y) {
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(image_width_) ||
      static_cast<unsigned>(y - band_top_) >= static_cast<unsigned>(band_bottom_ - band_top_))
    return;
  quint32* p = reinterpret_cast<quint32*>(bits_ + y * bytes_per_line_) + x;
  switch (write_rop_) {
    case 7: *p = (*p ^ pen_pixel_) | 0xFF000000u; break;
    case 15: *p |= pen_pixel_; break;
    case kRopBeneath: Apply<kRopBeneath>(p, pen_pixel_); break;
    default: *p = pen_pixel_; break;
  }
}

void QPainterCanvas::FastLine(int x0, int y0, int x1, int y1) {
  // Leaves out the end pixel. Ends far outside the image are first cut to
  // it, so no stroke walks through millions of invisible pixels.
  const auto outside = [&](int x, int y) {
    return x < -1 || y < -1 || x > image_width_ || y > image_height_;
  };
  bool include_end = false;
  if (outside(x0, y0) || outside(x1, y1)) {
    double t0 = 0, t1 = 1;
    const double dx = static_cast<double>(x1) - x0, dy = static_cast<double>(y1) - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + 1.0, image_width_ - static_cast<double>(x0), y0 + 1.0,
                         image_height_ - static_cast<double>(y0)};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const double r = q[i] / p[i];
      if (p[i] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    }
    if (t0 > t1) return;
    include_end = t1 < 1;
    const int nx0 = static_cast<int>(std::lround(x0 + t0 * dx));
    const int ny0 = static_cast<int>(std::lround(y0 + t0 * dy));
    x1 = static_cast<int>(std::lround(x0 + t1 * dx));
    y1 = static_cast<int>(std::lround(y0 + t1 * dy));
    x0 = nx0;
    y0 = ny0;
  }
  // A band walks only the lines that touch its rows, each line as a whole
  // so that its pixels are those of the whole target.
  if (std::max(y0, y1) < band_top_ || std::min(y0, y1) >= band_bottom_) return;
  const auto inside = [&](int x, int y) {
    return static_cast<unsigned>(x) < static_cast<unsigned>(image_width_) &&
           static_cast<unsigned>(y - band_top_) < static_cast<unsigned>(band_bottom_ - band_top_);
  };
  if (inside(x0, y0) && inside(x1, y1)) {
    // The common case: no pixel needs a bounds check.
    switch (write_rop_) {
      case 7:
        BresenhamInside<7>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end);
        break;
      case kRopBeneath:
        BresenhamInside<kRopBeneath>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1,
                                     include_end);
        break;
      case 15:
        BresenhamInside<15>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end);
        break;
      default:
        BresenhamInside<13>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end);
        break;
    }
    return;
  }
  switch (write_rop_) {
    case 7:
      BresenhamClipped<7>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end,
                          image_width_, band_top_, band_bottom_);
      break;
    case kRopBeneath:
      BresenhamClipped<kRopBeneath>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1,
                                    include_end, image_width_, band_top_, band_bottom_);
      break;
    case 15:
      BresenhamClipped<15>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end,
                           image_width_, band_top_, band_bottom_);
      break;
    default:
      BresenhamClipped<13>(bits_, bytes_per_line_, pen_pixel_, x0, y0, x1, y1, include_end,
                           image_width_, band_top_, band_bottom_);
      break;
  }
}

void QPainterCanvas::FastCircle(int l, int t, int r, int b, bool arc, int x1, int y1, int x2,
                                int y2) {
  const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  const double rx = (r - l - 1) / 2.0, ry = (b - t - 1) / 2.0;
  // Radial directions of an arc, y upwards.
  const double sx = x1 - cx, sy = cy - y1, ex = x2 - cx, ey = cy - y2;
  const double cse = sx * ey - sy * ex;
  const bool whole = !arc || (x1 == x2 && y1 == y2) || (cse == 0 && sx * ex + sy * ey > 0);
  auto on_arc = [&](int px, int py) {
    const double vx = px - cx, vy = cy - py;
    const double a = sx * vy - sy * vx, c = vx * ey - vy * ex;
    if (cse > 0) return a >= 0 && c >= 0;
    if (cse < 0) return a >= 0 || c >= 0;
    return a >= 0;  // a half circle
  };
  // floor(v + 0.5) without a library call; the values stay within the
  // device range here.
  auto round = [](double v) {
    const double w = v + 0.5;
    const int i = static_cast<int>(w);
    return i - (w < i);
  };
  // Every outline pixel, all inside the box, to `visit` in pairs on one
  // row: visit(row, column, column, quarter, quarter), the two columns
  // mirrored about the centre (or one column twice). The rows are tested
  // once for both. Each pixel's quarter of the circle (0 upper right, 1
  // upper left, 2 lower left, 3 lower right; a pixel on the axis through
  // the centre counts as right of it or above it) where the walk knows it,
  // else kFindQuarter.
  constexpr int kFindQuarter = -1;
  auto outline = [&](auto visit) {
    if (rx < 0.5 || ry < 0.5) {
      const int px = round(cx);
      visit(round(cy), px, px, kFindQuarter, kFindQuarter);
    } else if (r - l == b - t && (r - l) % 2 == 1) {
      // A circle on a whole pixel: the integer midpoint walk, one octant
      // mirrored eight ways.
      const int icx = (l + r - 1) / 2, icy = (t + b - 1) / 2;
      int x = (r - l - 1) / 2, y = 0, err = 1 - x;
      // x stays at least 1; y is 0 on the axis through the centre.
      while (x >= y) {
        visit(icy + y, icx + x, icx - x, y == 0 ? 0 : 3, y == 0 ? 1 : 2);
        visit(icy - y, icx + x, icx - x, 0, 1);
        visit(icy + x, icx + y, icx - y, 3, y == 0 ? 3 : 2);
        visit(icy - x, icx + y, icx - y, 0, y == 0 ? 0 : 1);
        ++y;
        if (err < 0) {
          err += 2 * y + 1;
        } else {
          --x;
          err += 2 * (y - x) + 1;
        }
      }
    } else if (r - l == b - t) {
      // A circle centred between pixels: the same walk in doubled units,
      // where pixel offsets from the centre and the radius are odd.
      const int left = l, top = t;
      const int half = (r - l) / 2;  // pixel columns on each side
      int u = 2 * half - 1, v = 1;
      const long long radius2 = static_cast<long long>(u) * u;
      // Offset u (odd, doubled) to the pixel on the right and on the left.
      auto plus = [&](int origin, int w) { return origin + half + (w - 1) / 2; };
      auto minus = [&](int origin, int w) { return origin + half - 1 - (w - 1) / 2; };
      // No pixel lies on an axis through the centre.
      while (u >= v) {
        visit(plus(top, v), plus(left, u), minus(left, u), 3, 2);
        visit(minus(top, v), plus(left, u), minus(left, u), 0, 1);
        visit(plus(top, u), plus(left, v), minus(left, v), 3, 2);
        visit(minus(top, u), plus(left, v), minus(left, v), 0, 1);
        v += 2;
        // Step inwards when the point between u and u - 2 lies outside.
        const long long mid = static_cast<long long>(u - 1) * (u - 1) +
                              static_cast<long long>(v) * v;
        if (mid > radius2) u -= 2;
      }
    } else {
      // Rows where the outline runs steep and columns where it runs flat,
      // mirrored into the four quarters: no gaps, few pixels twice.
      for (int i = 0; i <= static_cast<int>(ry * 0.7071067811865476) + 1 && i <= ry; ++i) {
        const double q = 1 - (i / ry) * (i / ry);
        const double x = rx * std::sqrt(q > 0 ? q : 0);
        const int xr = round(cx + x), xl = round(cx - x), yb = round(cy + i), yt = round(cy - i);
        visit(yb, xr, xl, kFindQuarter, kFindQuarter);
        visit(yt, xr, xl, kFindQuarter, kFindQuarter);
      }
      for (int j = 0; j <= static_cast<int>(rx * 0.7071067811865476) + 1 && j <= rx; ++j) {
        const double q = 1 - (j / rx) * (j / rx);
        const double y = ry * std::sqrt(q > 0 ? q : 0);
        const int xr = round(cx + j), xl = round(cx - j), yb = round(cy + y), yt = round(cy - y);
        visit(yb, xr, xl, kFindQuarter, kFindQuarter);
        visit(yt, xr, xl, kFindQuarter, kFindQuarter);
      }
    }
  };
  if (rop_ != 7) {
    // Copy and merge may touch a pixel twice: straight into the pixels,
    // with the arc's test chosen once for the whole outline.
    if (r <= 0 || b <= band_top_ || l >= image_width_ || t >= band_bottom_) return;
    const bool clip = !(l >= 0 && t >= band_top_ && r <= image_width_ && b <= band_bottom_);
    // 0 the whole outline; an arc keeps the pixels on the inner side of
    // both radial lines (1), of either (2), or of the first (3, a half).
    const int wedge = whole ? 0 : cse > 0 ? 1 : cse < 0 ? 2 : 3;
    // The arc test in doubled pixel units, exact in integers: offsets of a
    // pixel from the centre (y upwards) and of the two radial points.
    const long long ox = l + r - 1, oy = t + b - 1;
    const long long sx2 = 2LL * x1 - ox, sy2 = oy - 2LL * y1, ex2 = 2LL * x2 - ox,
                    ey2 = oy - 2LL * y2;
    auto kept = [&](long long vx, long long vy) {
      const bool first = sx2 * vy - sy2 * vx >= 0, second = vx * ey2 - vy * ex2 >= 0;
      return wedge == 1 ? (first && second) : wedge == 2 ? (first || second) : first;
    };
    // Most quarters of the circle lie wholly on or off the arc: their pixels
    // need no test. A quarter is uniform when no radial line runs through
    // its inside; its axes then share the status of its middle.
    int quarter[4] = {1, 1, 1, 1};  // 0 off, 1 on, 2 tested per pixel
    if (wedge != 0) {
      static constexpr int kMiddle[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
      static constexpr int kAxes[4][4] = {{1, 0, 0, 1}, {0, 1, -1, 0}, {-1, 0, 0, -1},
                                          {0, -1, 1, 0}};
      auto strictly_in = [](int q, long long x, long long y) {
        return x * kMiddle[q][0] > 0 && y * kMiddle[q][1] > 0;
      };
      for (int q = 0; q < 4; ++q) {
        const bool middle = kept(kMiddle[q][0], kMiddle[q][1]);
        const bool uniform = !strictly_in(q, sx2, sy2) && !strictly_in(q, ex2, ey2) &&
                             kept(kAxes[q][0], kAxes[q][1]) == middle &&
                             kept(kAxes[q][2], kAxes[q][3]) == middle;
        quarter[q] = uniform ? (middle ? 1 : 0) : 2;
      }
    }
    // The quarters by the signs of a pixel's offsets, (y below) * 2 +
    // (x left): found without a branch for each pixel.
    const int by_signs[4] = {quarter[0], quarter[1], quarter[3], quarter[2]};
    // Held in locals: through the members, every pixel written would make
    // the compiler read them again, as the pixel might be one of them.
    uchar* const bits = bits_;
    const qsizetype bpl = bytes_per_line_;
    const quint32 pixel = pen_pixel_;
    const unsigned width = static_cast<unsigned>(image_width_);
    const int band_top = band_top_;
    const unsigned band_rows = static_cast<unsigned>(band_bottom_ - band_top_);
    auto direct = [&](auto rop, auto side, auto clipped) {
      constexpr int kRop = decltype(rop)::value, kWedge = decltype(side)::value;
      constexpr bool kClip = decltype(clipped)::value;
      // The visitor holds copies: a pixel written through a 32-bit pointer
      // might be any int or unsigned it reached by reference, which the
      // compiler would then read again for every pixel.
      // Both inlined into every walk, as a visit of one pixel was: a call
      // for each row would cost more than the pixels it writes.
      auto put = [=](quint32* row, int px, int q, long long vy, int below)
                     __attribute__((always_inline)) {
        if constexpr (kClip) {
          if (static_cast<unsigned>(px) >= width) return;
        }
        if constexpr (kWedge != 0) {
          const long long vx = 2LL * px - ox;
          const int state = q != kFindQuarter ? quarter[q] : by_signs[below | (vx < 0)];
          if (state == 0) return;  // not even read: the image is far larger than the caches
          if (state == 2) {
            const bool first = sx2 * vy - sy2 * vx >= 0, second = vx * ey2 - vy * ex2 >= 0;
            const bool keep = kWedge == 1 ? (first && second) : kWedge == 2 ? (first || second)
                                                                            : first;
            if (!keep) return;
          }
        }
        Apply<kRop>(row + px, pixel);
      };
      outline([=](int py, int px1, int px2, int q1, int q2) __attribute__((always_inline)) {
        // A row outside the band leaves both its pixels alone.
        if constexpr (kClip) {
          if (static_cast<unsigned>(py - band_top) >= band_rows) return;
        }
        quint32* const row = reinterpret_cast<quint32*>(bits + py * bpl);
        const long long vy = oy - 2LL * py;
        const int below = vy < 0 ? 2 : 0;
        put(row, px1, q1, vy, below);
        put(row, px2, q2, vy, below);
      });
    };
    // Whether the outline is cut is settled once for the whole outline too:
    // most outlines lie wholly inside the band, whose pixels then need no
    // test at all.
    auto by_clip = [&](auto rop, auto side) {
      if (clip) direct(rop, side, std::true_type{});
      else direct(rop, side, std::false_type{});
    };
    auto by_wedge = [&](auto rop) {
      switch (wedge) {
        case 0: by_clip(rop, std::integral_constant<int, 0>{}); break;
        case 1: by_clip(rop, std::integral_constant<int, 1>{}); break;
        case 2: by_clip(rop, std::integral_constant<int, 2>{}); break;
        default: by_clip(rop, std::integral_constant<int, 3>{}); break;
      }
    };
    if (rop_ == 15) by_wedge(std::integral_constant<int, 15>{});
    else if (write_rop_ == kRopBeneath) by_wedge(std::integral_constant<int, kRopBeneath>{});
    else by_wedge(std::integral_constant<int, 13>{});
    return;
  }
  // XOR must touch every pixel once: the points are gathered and made
  // unique first.
  if (b <= band_top_ || t >= band_bottom_) return;
  std::vector<QPoint>& points = scratch_;
  points.clear();
  outline([&](int py, int px1, int px2, int, int) __attribute__((always_inline)) {
    if (whole || on_arc(px1, py)) points.emplace_back(px1, py);
    if (whole || on_arc(px2, py)) points.emplace_back(px2, py);
  });
  // Every pixel once, so XOR drawing twice leaves the picture as it was.
  std::sort(points.begin(), points.end(), [](const QPoint& a, const QPoint& b) {
    return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
  });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  for (const QPoint& p : points) Plot(p.x(), p.y());
}

void QPainterCanvas::SetBrush(const BrushDescription& brush) {
  if (brush == brush_) return;
  Flush();
  brush_ = brush;
  brush_dirty_ = true;  // given to the painter when a figure is filled
}

int QPainterCanvas::SetRop(int rop) {
  const int old = rop_;
  if (rop == rop_) return old;
  Flush();
  rop_ = rop;
  UpdateWriteRop();
  if (rop != 13) drew_otherwise_ = true;
  // Raster operations other than a copy only exist on raster targets.
  if (image_) painter_.setCompositionMode(ModeOf(rop));
  UpdateFastPath();
  return old;
}

void QPainterCanvas::LineTo(int x, int y) {
  // The end pixel is left out: shorten the line by one step along its
  // longer axis.
  const long long dx = static_cast<long long>(x) - cx_, dy = static_cast<long long>(y) - cy_;
  const long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n > 0 && fast_) {
    // Strokes queued under an earlier pen lie beneath this one.
    if (!lines_.empty() || !points_.empty()) Flush();
    // A one-step stroke from a pixel of the image lights its start pixel
    // alone, as the walk would: a drawing seen whole is mostly such strokes.
    if (n == 1 && static_cast<unsigned>(cx_) < static_cast<unsigned>(image_width_) &&
        static_cast<unsigned>(cy_) < static_cast<unsigned>(image_height_))
      Plot(cx_, cy_);
    else
      FastLine(cx_, cy_, x, y);
  } else if (n > 0 && pen_.exists && pen_.style != kPenNull) {
    // The queued strokes keep the pen they were drawn with.
    if (pen_pending_) Flush();
    if (n == 1) {
      points_.emplace_back(cx_, cy_);
    } else {
      const double f = static_cast<double>(n - 1) / static_cast<double>(n);
      // Summed in 64 bits: the step may not fit an int although the end,
      // lying between the stroke's ends, always does.
      const int ex = static_cast<int>(cx_ + std::llround(static_cast<double>(dx) * f));
      const int ey = static_cast<int>(cy_ + std::llround(static_cast<double>(dy) * f));
      lines_.emplace_back(cx_, cy_, ex, ey);
    }
    if (lines_.size() >= 4096 || points_.size() >= 4096) Flush();
  }
  cx_ = x;
  cy_ = y;
}

void QPainterCanvas::RowRuns(int y, const int* runs, int count) {
  if (!TakesPixelRuns()) {
    Canvas::RowRuns(y, runs, count);
    return;
  }
  // Strokes queued under an earlier pen lie beneath these.
  if (!lines_.empty() || !points_.empty()) Flush();
  if (count <= 0) return;
  cx_ = runs[2 * count - 1];
  cy_ = y;
  if (static_cast<unsigned>(y - band_top_) >= static_cast<unsigned>(band_bottom_ - band_top_))
    return;
  quint32* row = reinterpret_cast<quint32*>(bits_ + y * bytes_per_line_);
  for (int i = 0; i < count; ++i) {
    const int a = runs[2 * i], b = runs[2 * i + 1];
    if (a == b) continue;
    // From a towards b, b left out.
    const long long first = std::max<long long>(a < b ? a : b + 1LL, 0);
    const long long end = std::min<long long>(a < b ? b : a + 1LL, image_width_);
    for (long long x = first; x < end; ++x) {
      if (rop_ == 15) row[x] |= pen_pixel_;
      else if (write_rop_ == kRopBeneath) Apply<kRopBeneath>(row + x, pen_pixel_);
      else row[x] = pen_pixel_;
    }
  }
}

void QPainterCanvas::Polyline(const PixelPoint* points, int count) {
  if (!fast_ || count <= 0) {
    Canvas::Polyline(points, count);
    return;
  }
  // Strokes queued under an earlier pen lie beneath these.
  if (!lines_.empty() || !points_.empty()) Flush();
  cx_ = points[0].x;
  cy_ = points[0].y;
  for (int i = 1; i < count; ++i) {
    const int x = points[i].x, y = points[i].y;
    const long long dx = static_cast<long long>(x) - cx_, dy = static_cast<long long>(y) - cy_;
    if (static_cast<unsigned long long>(dx + 1) <= 2 && static_cast<unsigned long long>(dy + 1) <= 2) {
      // A step of one pixel lights its start pixel alone where that is the
      // image's and the band's, as LineTo's walk would; a step of none
      // lights nothing.
      if (static_cast<unsigned>(cx_) < static_cast<unsigned>(image_width_) &&
          static_cast<unsigned>(cy_ - band_top_) < static_cast<unsigned>(band_bottom_ - band_top_)) {
        quint32* p = reinterpret_cast<quint32*>(bits_ + cy_ * bytes_per_line_) + cx_;
        const bool step = (dx | dy) != 0;
        switch (write_rop_) {
          case 7: ApplyIf<7>(p, pen_pixel_, step); break;
          case 15: ApplyIf<15>(p, pen_pixel_, step); break;
          case kRopBeneath: ApplyIf<kRopBeneath>(p, pen_pixel_, step); break;
          default: ApplyIf<13>(p, pen_pixel_, step); break;
        }
      }
    } else {
      FastLine(cx_, cy_, x, y);
    }
    cx_ = x;
    cy_ = y;
  }
}

bool QPainterCanvas::PolylineInPen(const PenDescription& pen, const PixelPoint* points,
                                   int count) {
  // A pen drawn straight into the image (UpdateFastPath) is only its pixel
  // there: the chain is drawn with that pixel, the pen in force kept.
  if (bits_ == nullptr || !pen.exists || pen.style != 0 || pen.width > 1 || count <= 0)
    return false;
  const bool fast = fast_;
  const quint32 pixel = pen_pixel_;
  fast_ = true;
  pen_pixel_ = OpaquePixel(pen.color);
  Polyline(points, count);
  fast_ = fast;
  pen_pixel_ = pixel;
  return true;
}

void QPainterCanvas::FillSquares(const PixelPoint* centres, int count, int reach,
                                 ColorValue color) {
  if (bits_ == nullptr || !(rop_ == 13 || rop_ == 15) || reach < 0 || reach > kMaxSquareReach) {
    Canvas::FillSquares(centres, count, reach, color);
    return;
  }
  // As FillRect: only the strokes queued before go first.
  if (!lines_.empty() || !points_.empty()) DrawQueuedStrokes();
  const quint32 pixel = OpaquePixel(color);
  const int side = 2 * reach + 1;
  // A square the band's or the image's edge cuts is filled as the part
  // within them, as FillRect fills it: marks of a drawing the band edge runs
  // through are cut by the thousand.
  auto cut = [&](PixelPoint p) {
    const long long x = p.x, y = p.y;
    FillImageRows(x - reach, y - reach, x + reach + 1, y + reach + 1, pixel);
  };
  // The marks' usual sizes with rows of a known length.
  auto fill = [&](auto rop) {
    constexpr int kRop = decltype(rop)::value;
    switch (side) {
      case 3:
        FillSquaresInside<kRop, 3>(bits_, bytes_per_line_, pixel, centres, count, side,
                                   image_width_, band_top_, band_bottom_, cut);
        break;
      case 5:
        FillSquaresInside<kRop, 5>(bits_, bytes_per_line_, pixel, centres, count, side,
                                   image_width_, band_top_, band_bottom_, cut);
        break;
      default:
        FillSquaresInside<kRop, 0>(bits_, bytes_per_line_, pixel, centres, count, side,
                                   image_width_, band_top_, band_bottom_, cut);
        break;
    }
  };
  if (rop_ == 15) fill(std::integral_constant<int, 15>{});
  else if (write_rop_ == kRopBeneath) fill(std::integral_constant<int, kRopBeneath>{});
  else fill(std::integral_constant<int, 13>{});
}

bool QPainterCanvas::SquaresTakePen(const PenDescription& pen, int reach,
                                    ColorValue color) const {
  // Copied or merged in the strokes' own colour, the squares leave every
  // pixel they cover as they alone would: strokes they wholly cover need
  // not be drawn.
  return bits_ != nullptr && pen.exists && pen.style == 0 && pen.width <= 1 &&
         (rop_ == 13 || rop_ == 15) && reach >= 0 && reach <= kMaxSquareReach &&
         OpaquePixel(pen.color) == OpaquePixel(color);
}

bool QPainterCanvas::SquaresCoverChain(const PenDescription& pen, const PixelPoint* points,
                                       int count, const PixelPoint* centres, int centre_count,
                                       int reach, ColorValue color) const {
  return count > 1 && SquaresTakePen(pen, reach, color) &&
         ChainUnderSquares(points, count, centres, centre_count, reach);
}

bool QPainterCanvas::FillSquaresOverStrokesAmongThem(const PenDescription& pen,
                                                     const PixelPoint* centres, int count,
                                                     int reach, ColorValue color) {
  if (count <= 0 || !SquaresTakePen(pen, reach, color)) return false;
  // A stroke between two of the centres is no longer than the centres lie
  // apart, and a stroke of at most 2 reach + 1 pixels lights only pixels
  // within reach of one of its ends (ChainUnderSquares): centres within
  // that of each other both ways hold every such stroke under their
  // squares.
  int left = centres[0].x, right = left, top = centres[0].y, bottom = top;
  for (int i = 1; i < count; ++i) {
    left = std::min(left, centres[i].x);
    right = std::max(right, centres[i].x);
    top = std::min(top, centres[i].y);
    bottom = std::max(bottom, centres[i].y);
  }
  const long long longest = 2LL * reach + 1;
  if (static_cast<long long>(right) - left > longest ||
      static_cast<long long>(bottom) - top > longest)
    return false;
  cx_ = centres[count - 1].x;
  cy_ = centres[count - 1].y;
  // The strokes queued before go first (FillSquares), in the pen they were
  // queued under.
  FillSquares(centres, count, reach, color);
  return true;
}

bool QPainterCanvas::FillSquaresOverChain(const PenDescription& pen, const PixelPoint* points,
                                          int count, const PixelPoint* centres,
                                          int centre_count, int reach, ColorValue color) {
  if (!SquaresCoverChain(pen, points, count, centres, centre_count, reach, color)) return false;
  cx_ = points[count - 1].x;
  cy_ = points[count - 1].y;
  // The strokes queued before go first (FillSquares), in the pen they were
  // queued under.
  FillSquares(centres, centre_count, reach, color);
  return true;
}

void QPainterCanvas::PolylineUnderSquares(const PixelPoint* points, int count,
                                          const PixelPoint* centres, int centre_count, int reach,
                                          ColorValue color) {
  // A polyline seen whole mostly lies under its marks.
  if (SquaresCoverChain(pen_, points, count, centres, centre_count, reach, color)) {
    // Strokes queued under an earlier pen lie beneath these, as for Polyline.
    if (!lines_.empty() || !points_.empty()) Flush();
    cx_ = points[count - 1].x;
    cy_ = points[count - 1].y;
    FillSquares(centres, centre_count, reach, color);
    return;
  }
  Canvas::PolylineUnderSquares(points, count, centres, centre_count, reach, color);
}

bool QPainterCanvas::Ellipse(int l, int t, int r, int b) {
  Flush();
  if (r - l < 1 || b - t < 1) return true;
  if (fast_) {
    if (brush_.exists) {
      drew_otherwise_ = true;
      ApplyBrush();
      const QPen pen = painter_.pen();
      painter_.setPen(Qt::NoPen);
      painter_.drawEllipse(QRectF(l, t, r - l, b - t));
      painter_.setPen(pen);
    }
    FastCircle(l, t, r, b, false, 0, 0, 0, 0);
    return true;
  }
  ApplyBrush();
  drew_otherwise_ = true;
  painter_.drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
  return true;
}

bool QPainterCanvas::Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  Flush();
  if (r - l < 1 || b - t < 1) return true;
  if (fast_) {
    FastCircle(l, t, r, b, true, x1, y1, x2, y2);
    return true;
  }
  const double cx = (l + r - 1) / 2.0, cy = (t + b - 1) / 2.0;
  const double a1 = std::atan2(-(y1 - cy), x1 - cx) * 180 / M_PI;
  const double a2 = std::atan2(-(y2 - cy), x2 - cx) * 180 / M_PI;
  double span = a2 - a1;
  while (span <= 0) span += 360;
  if (x1 == x2 && y1 == y2) span = 360;
  drew_otherwise_ = true;
  painter_.drawArc(QRect(l, t, r - l - 1, b - t - 1), static_cast<int>(std::lround(a1 * 16)),
                   static_cast<int>(std::lround(span * 16)));
  return true;
}

void QPainterCanvas::ApplyBrush() {
  if (!brush_dirty_) return;
  brush_dirty_ = false;
  painter_.setBrush(brush_.exists ? QBrush(ToQColor(brush_.color)) : QBrush(Qt::NoBrush));
}

bool QPainterCanvas::Polygon(const PixelPoint* points, int count) {
  Flush();
  ApplyBrush();
  if (count < 2) return true;
  drew_otherwise_ = true;
  // The points go through the kept scratch list: views fill many thousands
  // of small faces in a row, and a fresh list each time costs more than the
  // fill of a small face.
  std::vector<QPoint>& polygon = scratch_;
  polygon.clear();
  for (int i = 0; i < count; ++i) polygon.emplace_back(points[i].x, points[i].y);
  painter_.drawPolygon(polygon.data(), count, Qt::OddEvenFill);
  return true;
}

void QPainterCanvas::FillImageRows(long long left, long long top, long long right,
                                   long long bottom, quint32 pixel) {
  left = std::max<long long>(left, 0);
  right = std::min<long long>(right, image_width_);
  top = std::max<long long>(top, band_top_);
  bottom = std::min<long long>(bottom, band_bottom_);
  // Wholly beside the image, the columns cut to it would run backwards.
  if (left >= right) return;
  for (long long y = top; y < bottom; ++y) {
    quint32* row = reinterpret_cast<quint32*>(bits_ + y * bytes_per_line_);
    if (rop_ == 15)
      for (long long x = left; x < right; ++x) row[x] |= pixel;
    else if (write_rop_ == kRopBeneath)
      for (long long x = left; x < right; ++x) Apply<kRopBeneath>(row + x, pixel);
    else
      std::fill(row + left, row + right, pixel);
  }
}

void QPainterCanvas::FillRect(const PixelRect& rect, ColorValue color) {
  if (bits_ != nullptr && (rop_ == 13 || rop_ == 15)) {
    // Small rectangles by the thousand (the vertex marks of polylines):
    // written straight into the image's rows, the band's rows only, as the
    // painter would fill them with its composition of a copy or a merge.
    // Only the strokes queued before go first: the painter's pen is not
    // used here, and setting it for every polyline's marks cost more than
    // the marks (it is set when the painter next draws).
    if (!lines_.empty() || !points_.empty()) DrawQueuedStrokes();
    if (rect.empty()) return;
    FillImageRows(rect.left, rect.top, rect.right, rect.bottom, OpaquePixel(color));
    return;
  }
  Flush();
  if (rect.empty()) return;
  drew_otherwise_ = true;
  painter_.fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()), ToQColor(color));
}

PixelRect QPainterCanvas::ClipBox() const {
  return {0, 0, device_->width(), device_->height()};
}

bool QPainterCanvas::ReadPixels(const PixelRect& rect, RgbImage* out) {
  if (!image_ || rect.empty() || !out->Allocate(rect.width(), rect.height())) return false;
  Flush();
  // What is read may be drawn back: a layer holds only what it lit.
  drew_otherwise_ = true;
  for (int y = 0; y < rect.height(); ++y)
    for (int x = 0; x < rect.width(); ++x) {
      const int sx = rect.left + x, sy = rect.top + y;
      std::uint8_t* p = out->At(x, y);
      // A band reads only its own rows: the others belong to other threads.
      if (sx < 0 || sy < 0 || sx >= image_->width() || sy >= image_->height() ||
          (bits_ != nullptr && (sy < band_top_ || sy >= band_bottom_)))
        continue;
      const QRgb c = image_->pixel(sx, sy);
      p[0] = static_cast<std::uint8_t>(qRed(c));
      p[1] = static_cast<std::uint8_t>(qGreen(c));
      p[2] = static_cast<std::uint8_t>(qBlue(c));
    }
  return true;
}

bool QPainterCanvas::WritePixels(int left, int top, const RgbImage& src) {
  if (src.width <= 0 || src.height <= 0) return false;
  Flush();
  drew_otherwise_ = true;
  QImage piece(src.width, src.height, QImage::Format_RGB888);
  for (int y = 0; y < src.height; ++y)
    std::copy_n(src.At(0, y), src.width * 3, piece.scanLine(y));
  if (!image_) {
    // Printers and vector pictures take the opaque pixels as they are.
    painter_.drawImage(left, top, piece);
    return true;
  }
  const QPainter::CompositionMode mode = painter_.compositionMode();
  painter_.setCompositionMode(QPainter::CompositionMode_Source);
  painter_.drawImage(left, top, piece);
  painter_.setCompositionMode(mode);
  return true;
}

void QPainterCanvas::Strokes(const int (*ends)[4], int count) {
  if (!fast_ || count <= 0) {
    Canvas::Strokes(ends, count);
    return;
  }
  // Strokes queued under an earlier pen lie beneath these.
  if (!lines_.empty() || !points_.empty()) Flush();
  for (int i = 0; i < count; ++i) {
    const int* e = ends[i];
    const long long dx = static_cast<long long>(e[2]) - e[0], dy = static_cast<long long>(e[3]) - e[1];
    if (static_cast<unsigned long long>(dx + 1) <= 2 && static_cast<unsigned long long>(dy + 1) <= 2) {
      // A step of one pixel lights its start pixel alone where that is the
      // image's and the band's, as LineTo's walk would (see Polyline); a
      // step of none lights nothing.
      if ((dx | dy) != 0) Plot(e[0], e[1]);
    } else {
      FastLine(e[0], e[1], e[2], e[3]);
    }
  }
  cx_ = ends[count - 1][2];
  cy_ = ends[count - 1][3];
}

void QPainterCanvas::WriteCells(int left, int top, int cell, const std::uint32_t* cells,
                                int width, int height, int stride) {
  if (image_ || cells == nullptr || cell < 1 || width <= 0 || height <= 0)
    return Canvas::WriteCells(left, top, cell, cells, width, height, stride);
  QImage picture(width, height, QImage::Format_ARGB32);
  if (picture.isNull()) return Canvas::WriteCells(left, top, cell, cells, width, height, stride);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = cells + static_cast<std::size_t>(y) * stride;
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = row[x];
      // Cells nothing painted are clear, so the page keeps what it shows.
      out[x] = c == kNoCell ? qRgba(0, 0, 0, 0) : qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  Flush();
  drew_otherwise_ = true;
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_.drawImage(QRectF(left, top, static_cast<double>(width) * cell,
                            static_cast<double>(height) * cell),
                     picture);
  painter_.restore();
}

void QPainterCanvas::SetBandRows(int top, int bottom) {
  Flush();
  band_top_ = top;
  band_bottom_ = bottom;
  painter_.setClipRect(QRect(0, top, image_width_, bottom - top));
}

void QPainterCanvas::TakeStateOf(const QPainterCanvas& other) {
  SetPenEnds(other.end_cap_, other.join_);
  SetRop(other.rop_);
  SetBrush(other.brush_);
  SetPen(other.pen_);
}

// Layers' pixels: taken from the system as calloc's zeroed pages.
struct FreePixels {
  void operator()(quint32* p) const { std::free(p); }
};
using LayerPixels = std::unique_ptr<quint32[], FreePixels>;

namespace {

// Layers' pixels, kept from pass to pass with nothing lit: a layer faults
// in fresh pages only the first time its rows are painted.
class LayerPixelsPool {
 public:
  static LayerPixelsPool& Shared() {
    static LayerPixelsPool pool;
    return pool;
  }
  LayerPixels Take(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::size_t i = 0; i < free_.size(); ++i) {
      if (free_[i].first != count) continue;
      LayerPixels pixels = std::move(free_[i].second);
      free_.erase(free_.begin() + static_cast<std::ptrdiff_t>(i));
      return pixels;
    }
    // Zeroed by the system page by page as they are first touched.
    return LayerPixels(static_cast<quint32*>(std::calloc(count, sizeof(quint32))));
  }
  // `pixels` hold nothing lit.
  void Give(std::size_t count, LayerPixels pixels) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A window resized keeps only the layers of its last sizes.
    if (free_.size() >= kKept) free_.erase(free_.begin());
    free_.emplace_back(count, std::move(pixels));
  }

 private:
  static constexpr std::size_t kKept = 2 * 64;
  std::mutex mutex_;
  std::vector<std::pair<std::size_t, LayerPixels>> free_;
};

}  // namespace

// A pixel nothing lit is 0: every copy writes an opaque pixel.
class QPainterLayer : public BandLayer {
 public:
  explicit QPainterLayer(QPainterCanvas& target)
      : target_(target),
        count_(static_cast<std::size_t>(target.image_width_) * target.image_height_),
        pixels_(LayerPixelsPool::Shared().Take(count_)) {
    if (!pixels_) return;
    image_ = std::make_unique<QImage>(reinterpret_cast<uchar*>(pixels_.get()), target.image_width_,
                                      target.image_height_, target.image_width_ * 4,
                                      QImage::Format_ARGB32);
    canvas_ = std::make_unique<QPainterCanvas>(image_.get(), false);
    canvas_->TakeStateOf(target);
  }
  ~QPainterLayer() override {
    canvas_.reset();
    image_.reset();
    if (pixels_) LayerPixelsPool::Shared().Give(count_, std::move(pixels_));
  }
  bool usable() const { return canvas_ != nullptr; }

  Canvas& Start(int top, int bottom, bool beneath) {
    canvas_->SetBandRows(top, bottom);
    canvas_->drew_otherwise_ = canvas_->rop_ != 13;
    canvas_->beneath_ = beneath;
    canvas_->UpdateWriteRop();
    top_ = top;
    bottom_ = bottom;
    return *canvas_;
  }

  Canvas& Begin(int top, int bottom) override { return Start(top, bottom, false); }
  Canvas& BeginBeneath(int top, int bottom) override { return Start(top, bottom, true); }
  bool AllLit(const PixelRect& rect) const override {
    const int width = target_.image_width_;
    const int left = std::max(rect.left, 0), right = std::min(rect.right, width);
    const int top = std::max(rect.top, top_), bottom = std::min(rect.bottom, bottom_);
    for (int y = top; y < bottom; ++y) {
      const quint32* row = pixels_.get() + static_cast<std::size_t>(y) * width;
      // Told for the whole row at once: most rows asked about are lit.
      bool unlit = false;
      for (int x = left; x < right; ++x) unlit |= row[x] == 0;
      if (unlit) return false;
    }
    return true;
  }
  bool Spoiled() const override {
    // Strokes queued for the general painter draw otherwise once drawn.
    return canvas_->drew_otherwise_ || !canvas_->lines_.empty() || !canvas_->points_.empty();
  }
  Canvas& canvas() override { return *canvas_; }
  bool LayOntoTarget() override {
    canvas_->Flush();
    const bool plain = !canvas_->drew_otherwise_;
    const int width = target_.image_width_;
    for (int y = top_; y < bottom_; ++y) {
      quint32* from = pixels_.get() + static_cast<std::size_t>(y) * width;
      quint32* to = reinterpret_cast<quint32*>(target_.bits_ + y * target_.bytes_per_line_);
      for (int x = 0; x < width; x += kRun) {
        // Most of a layer is unlit: runs of nothing are passed over whole.
        const int n = std::min(kRun, width - x);
        quint32 any = 0;
        for (int i = 0; i < n; ++i) any |= from[x + i];
        if (any == 0) continue;
        for (int i = 0; i < n; ++i) {
          const quint32 p = from[x + i];
          if (plain && p != 0) to[x + i] = p;
          from[x + i] = 0;
        }
      }
    }
    return plain;
  }

 private:
  static constexpr int kRun = 16;
  QPainterCanvas& target_;
  std::size_t count_;
  LayerPixels pixels_;
  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainterCanvas> canvas_;
  int top_ = 0, bottom_ = 0;
};

std::unique_ptr<BandLayer> QPainterCanvas::MakeLayer() {
  if (bits_ == nullptr || printer_ || rop_ != 13) return nullptr;
  Flush();
  auto layer = std::make_unique<QPainterLayer>(*this);
  if (!layer->usable()) return nullptr;
  return layer;
}

}  // namespace view
