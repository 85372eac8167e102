// Texts and numeric texts: the choice between vector glyphs and outline
// fonts, and the four renderers.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fileio/old_text_codes.h"
#include "geometry/angles.h"
#include "geometry/matrix.h"
#include "geometry/record_buffer.h"
#include "geometry/vector_font/vector_font.h"
#include "text/text_layout.h"
#include "text/vector_text_layout.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace f = geometry::fields;
namespace tf = geometry::fields::text;
using geometry::kDegToRad;

namespace {

constexpr int kRopXor = 7;
int TruncPixels(double v) {
  if (!(v == v) || v <= 0) return 0;
  return v >= 1000 ? 1000 : static_cast<int>(v);
}

// The characters of a string, one or two bytes each; stops at a lone
// lead byte.
template <typename Visit>
void ForEachChar(std::string_view s, Visit visit) {
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = text::TextCharLength(s, pos);
    if (len == 0) break;
    visit(s.substr(pos, len));
    pos += len;
  }
}

// A pixel rectangle turned about the pixel origin, counter-clockwise on a
// screen whose y runs downwards; the box of the result, one pixel wider.
PixelRect RotatePixelRect(const PixelRect& rect, double angle, double cs, double sn) {
  if (angle == 0) return rect;
  double xs[4] = {double(rect.left), double(rect.right), double(rect.right), double(rect.left)};
  double ys[4] = {double(rect.top), double(rect.top), double(rect.bottom), double(rect.bottom)};
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double x = xs[i] * cs + ys[i] * sn, y = ys[i] * cs - xs[i] * sn;
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  return {static_cast<int>(x0) - 1, static_cast<int>(y0) - 1, static_cast<int>(x1) + 1,
          static_cast<int>(y1) + 1};
}

void DrawRotatedRect(Canvas& c, const PixelRect& rect, int x, int y, double angle, double cs,
                     double sn) {
  const double l = rect.left + 1, t = rect.top + 1, r = rect.right - 1, b = rect.bottom - 1;
  double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
  int px[4], py[4];
  for (int i = 0; i < 4; ++i) {
    double u = xs[i], v = ys[i];
    if (angle != 0) {
      u = xs[i] * cs + ys[i] * sn;
      v = ys[i] * cs - xs[i] * sn;
    }
    px[i] = x + static_cast<int>(u);
    py[i] = y + static_cast<int>(v);
  }
  for (int i = 0; i < 4; ++i) {
    c.MoveTo(px[i], py[i]);
    c.LineTo(px[(i + 1) % 4], py[(i + 1) % 4]);
  }
}

// How far from its insertion point any stroke of a vector text can reach,
// in drawing units: more than any layout of `bytes` characters of these
// sizes can reach, the block's width and height each way (alignment), the
// cells' own size (a glyph may stand out of its cell), the slant. False
// when that is not a number.
bool VectorTextReach(const PrimitiveRecord* text, std::size_t bytes, const text::TextSizes& sz,
                     double ratio, double* reach) {
  const double n = static_cast<double>(bytes);
  const double cell = std::max(std::fabs(sz.width), std::fabs(sz.height)) *
                          std::max(1.0, std::fabs(ratio)) +
                      std::fabs(sz.spacing);
  const double block_width = n * cell;
  const double block_height = (n + 1) * (std::fabs(sz.height) + std::fabs(sz.line_gap));
  const double katamuki = Get(text, tf::katamuki);
  const double slant = katamuki == 0 ? 0.0 : std::fabs(std::tan(katamuki * kDegToRad));
  *reach = (2 * block_width + 2 * block_height + 4 * cell) * (1 + slant);
  const double x = Get(text, tf::x), y = Get(text, tf::y);
  return std::isfinite(*reach) && std::isfinite(x + *reach) && std::isfinite(y + *reach);
}

// Whether every stroke a vector text can draw has both ends in one pixel:
// each stroke is then a line of no length, which lights nothing, so the text
// paints nothing at all (a drawing seen whole holds many such texts).
bool VectorTextWithinOnePixel(const ViewTransform& t, const PrimitiveRecord* text,
                              std::size_t bytes, const text::TextSizes& sz, double ratio) {
  double reach;
  if (!VectorTextReach(text, bytes, sz, ratio, &reach)) return false;
  const double x = Get(text, tf::x), y = Get(text, tf::y);
  int left, top, right, bottom;
  t.WorldToScreen(x - reach, y + reach, &left, &top, 0);
  t.WorldToScreen(x + reach, y - reach, &right, &bottom, 0);
  return left == right && top == bottom;
}

// Whether a text is surely seen without measuring its frame. The frame of
// a text neither boxed nor fitted holds its insertion point (the alignment
// puts the point on a corner, an edge's middle or the centre), so a point
// inside the view by more than the rounding of the frame's corners can move
// them means a frame that reaches into the view. Measuring the frame of
// every text costs a good part of painting a drawing seen whole.
bool InsertionPointWellInside(const PrimitiveRecord* t, int n, double drawing_scale,
                              const ViewTransform& v) {
  if ((t->type() != geometry::OBJ_TEXT && t->type() != geometry::OBJ_NUMTEXT) ||
      Get(t, tf::rectflag) != 0 || Get(t, tf::fitflag) != 0)
    return false;
  const double x = Get(t, tf::x), y = Get(t, tf::y);
  double sizes = std::fabs(Get(t, tf::takasa)) + std::fabs(Get(t, tf::haba)) +
                 std::fabs(Get(t, tf::kankaku)) + std::fabs(Get(t, tf::pitch));
  if (Get(t, tf::scaleflag) != 0 && drawing_scale != 0) sizes /= std::fabs(drawing_scale);
  // The frame's width and height are each less than a cell or a line for
  // every byte of the string, and one more.
  const double extent = sizes * (tf::kBytesPerRecord * static_cast<double>(n) + 2);
  const double margin = 1e-12 * (std::fabs(x) + std::fabs(y) + 4 * extent);
  return std::isfinite(margin) && x - v.m_ClipXMin > margin && v.m_ClipXMax - x > margin &&
         y - v.m_ClipYMin > margin && v.m_ClipYMax - y > margin;
}

// Screen values below this stay ints when the screen's corner is added.
constexpr double kNearPixels = 1073741824.0;


// The box every end of every cross of a block lies in (`box`: least and
// greatest x, then y), known before any cell is placed: the box of the
// block's corners widened by the box of the crosses' ends about a corner
// (`ends`, the same order; `reach` the largest |x| + |y| of an end) and by
// far more than the rounding that places the cells. False when the block
// has no bounds or its corners are not numbers.
bool CrossesBox(const text::VectorTextBlock& b, const double ends[4], double reach,
                double box[4]) {
  if (!b.bounded) return false;
  double x0 = HUGE_VAL, x1 = -HUGE_VAL, y0 = HUGE_VAL, y1 = -HUGE_VAL;
  for (double u : {b.u0, b.u1}) {
    for (double v : {b.v0, b.v1}) {
      const double x = b.ox + u * b.turn.cs - v * b.turn.sn;
      const double y = b.oy + u * b.turn.sn + v * b.turn.cs;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  // Each of them a number, so that min and max passed over none.
  if (!std::isfinite(x0 + x1 + y0 + y1)) return false;
  const double margin = 1e-9 * (std::fabs(b.ox) + std::fabs(b.oy) + std::fabs(b.u0) +
                                std::fabs(b.u1) + std::fabs(b.v0) + std::fabs(b.v1) + reach);
  box[0] = x0 + ends[0] - margin;
  box[1] = x1 + ends[1] + margin;
  box[2] = y0 + ends[2] - margin;
  box[3] = y1 + ends[3] + margin;
  return true;
}

// Where the ends of a text's crosses fall on the screen, `box` bounding
// them in drawing units (see CrossesBox): in one pixel (*pixel), in one row
// (pixel->y) or one column (pixel->x), or anywhere. True when the ends'
// pixels are bounded, every coordinate of them near (see DrawGlyphCross).
// An end's pixel never decreases as its coordinate grows (its row never
// increases), so the pixels of the box's edges, computed as the ends' own
// are, bound the ends'.
// The columns of the box's left and right edges and the rows of its top
// and bottom edges, computed as the ends' own are: false unless every one
// of them is near.
bool PixelsOfBox(const ViewTransform& t, const double box[4], int* c0, int* c1, int* r0,
                 int* r1) {
  if (!(t.m_ScaleX > 0) || !(t.m_ScaleY > 0)) return false;
  const double v[4] = {(box[0] - t.m_WinXMin) * t.m_ScaleX, (box[1] - t.m_WinXMin) * t.m_ScaleX,
                       (t.m_WinYMax - box[3]) * t.m_ScaleY, (t.m_WinYMax - box[2]) * t.m_ScaleY};
  bool near = std::fabs(t.m_ScrLeft) < kNearPixels && std::fabs(t.m_ScrTop) < kNearPixels;
  for (double value : v) near &= std::fabs(value) < kNearPixels;
  if (!near) return false;
  const int left = static_cast<int>(t.m_ScrLeft), top = static_cast<int>(t.m_ScrTop);
  *c0 = static_cast<int>(v[0]) + left;
  *c1 = static_cast<int>(v[1]) + left;
  *r0 = static_cast<int>(v[2]) + top;
  *r1 = static_cast<int>(v[3]) + top;
  return true;
}

bool SpreadOfBox(const ViewTransform& t, const double box[4], PixelPoint* pixel,
                 CrossSpread* spread) {
  *spread = CrossSpread::kAnywhere;
  int c0, c1, r0, r1;
  if (!PixelsOfBox(t, box, &c0, &c1, &r0, &r1)) return false;
  *pixel = {c0, r0};
  if (r0 != r1) *spread = c0 == c1 ? CrossSpread::kOneColumn : CrossSpread::kAnywhere;
  else *spread = c0 == c1 ? CrossSpread::kOnePixel : CrossSpread::kOneRow;
  return true;
}

// A coordinate's column and row as DrawGlyphCross finds them where every
// pixel at hand is near.
int NearColumn(const ViewTransform& v, double x) {
  return static_cast<int>((x - v.m_WinXMin) * v.m_ScaleX) + static_cast<int>(v.m_ScrLeft);
}
int NearRow(const ViewTransform& v, double y) {
  return static_cast<int>((v.m_WinYMax - y) * v.m_ScaleY) + static_cast<int>(v.m_ScrTop);
}

// A level text of one line whose every diagonal runs from one row to the
// next and across less than a pixel, its cells less than a pixel apart (a
// text seen whole, straddling a row's edge): its cells' corners are all
// at the height `oy` of the block's, and each diagonal is a step of one
// pixel and lights its start pixel alone, on the row of its start, and
// the starts of a diagonal of all the cells, never more than a column
// apart, light every column from the first cell's to the last one's. True
// for such a text, with the rows its diagonals start and end on; `full`
// and `half` its crosses, `width` its cells' width, `ratio` the half-width
// ratio.
struct RowSteps {
  int start_row[2], end_row[2];
};
bool PlanRowSteps(const ViewTransform& v, double oy, const double (*full)[4],
                  const double (*half)[4], double width, double ratio, double spacing,
                  RowSteps* steps) {
  // Well under a pixel, rounding and all.
  const double under_a_pixel = (1 - 1e-5) / v.m_ScaleX;
  const double step = std::max(width, width * ratio) + spacing;
  if (!(step < under_a_pixel)) return false;
  for (int i = 0; i < 2; ++i) {
    // The starts, and the rows of the ends, the same in both widths.
    if (full[i][0] != half[i][0] || full[i][1] != half[i][1] || full[i][3] != half[i][3] ||
        !(std::fabs(full[i][2] - full[i][0]) < under_a_pixel) ||
        !(std::fabs(half[i][2] - half[i][0]) < under_a_pixel))
      return false;
    steps->start_row[i] = NearRow(v, oy + full[i][1]);
    steps->end_row[i] = NearRow(v, oy + full[i][3]);
    if (std::abs(steps->start_row[i] - steps->end_row[i]) != 1) return false;
  }
  return true;
}

// Such a text drawn as those runs, on a canvas that takes runs (whose pen
// lights a pixel lit twice as once), from its first cell's corner at
// `first_x` to its last one's at `last_x`, `last_d` the last one's
// crosses; the pen left where the last diagonal ends.
void DrawRowSteps(Canvas& c, const ViewTransform& v, const RowSteps& steps,
                  const double (*full)[4], double first_x, double last_x,
                  const double (*last_d)[4]) {
  for (int i = 0; i < 2; ++i) {
    const int runs[2] = {NearColumn(v, first_x + full[i][0]), NearColumn(v, last_x + full[i][0]) + 1};
    if (i == 1 && steps.start_row[1] == steps.start_row[0] && full[1][0] == full[0][0]) break;
    c.RowRuns(steps.start_row[i], runs, 1);
  }
  c.MoveTo(NearColumn(v, last_x + last_d[1][2]), steps.end_row[1]);
}

}  // namespace

void PrimitivePainter::VectorFontHold::Hold() {
  if (open_) return;
  geometry::OpenVectorFont();
  open_ = true;
}

void PrimitivePainter::VectorFontHold::Release() {
  if (!open_) return;
  geometry::CloseVectorFont();
  open_ = false;
}

// The painter's own renderer on a hook: a named type, so that a hook can be
// told apart from one set by another part (see OwnsShapeRenderers).
struct PrimitivePainter::OwnRenderer {
  PrimitivePainter* self;
  int (PrimitivePainter::*draw)(Canvas&, const PrimitiveRecord*, int, const DrawArgs&);
  void operator()(Canvas& c, const PrimitiveRecord* r, int n, const DrawArgs& a) const {
    (self->*draw)(c, r, n, a);
  }
};

void PrimitivePainter::InstallShapeRenderers() {
  if (!draw_ellipse) draw_ellipse = OwnRenderer{this, &PrimitivePainter::DrawEllipsePrimitive};
  if (!draw_elliptic_arc)
    draw_elliptic_arc = OwnRenderer{this, &PrimitivePainter::DrawEllipticArcPrimitive};
  if (!draw_polyline) draw_polyline = OwnRenderer{this, &PrimitivePainter::DrawPolylinePrimitive};
  if (!draw_text) draw_text = OwnRenderer{this, &PrimitivePainter::DrawTextPrimitive};
}

bool PrimitivePainter::OwnsShapeRenderers() const {
  for (const RecordHook* hook : {&draw_ellipse, &draw_elliptic_arc, &draw_polyline, &draw_text}) {
    const OwnRenderer* own = hook->target<OwnRenderer>();
    if (own == nullptr || own->self != this) return false;
  }
  return true;
}

const PrimitiveRecord* PrimitivePainter::PrepareText(Canvas& c, const PrimitiveRecord* r,
                                                     int available,
                                                     std::vector<PrimitiveRecord>* copy, int* count) {
  if (PrintFiltered(c, r)) return nullptr;
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  if (n < 4) return nullptr;
  const PrimitiveRecord* t = r;
  double x = Get(t, tf::x), y = Get(t, tf::y), angle = Get(t, tf::kaiten);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(angle)) return nullptr;
  if (t_->DrafterRotates()) {
    copy->assign(r, r + n);
    PrimitiveRecord* turned = copy->data();
    t_->RotateToView(x, y, &x, &y);
    angle -= t_->m_DraftAngle;
    geometry::NormalizeAngleDeg(&angle);
    Set(turned, tf::x, x);
    Set(turned, tf::y, y);
    Set(turned, tf::kaiten, angle);
    t = turned;
  }
  *count = n;
  if (InsertionPointWellInside(t, n, tables_.drawing_scale, *t_)) return t;
  text::TextLayoutContext ctx;
  ctx.drawing_scale = tables_.drawing_scale;
  ctx.clip_xmin = t_->m_ClipXMin;
  ctx.clip_xmax = t_->m_ClipXMax;
  ctx.clip_ymin = t_->m_ClipYMin;
  ctx.clip_ymax = t_->m_ClipYMax;
  return text::IsTextVisible(t, n, ctx) != 0 ? t : nullptr;
}

void PrimitivePainter::FillTextLayout(text::TextLayoutContext* ctx) const {
  ctx->drawing_scale = tables_.drawing_scale;
  ctx->half_width_ratio = tables_.half_width_ratio;
  ctx->scale_x = t_->m_ScaleX;
  ctx->scale_y = t_->m_ScaleY;
  ctx->font_use_width = s_->bFontUseWidth;
  ctx->fields = text_fields;
  ctx->window_measurer = text_measurer;
}

void PrimitivePainter::TextOutline(const PrimitiveRecord* r, int available, double xs[5],
                                   double ys[5]) const {
  text::TextLayoutContext ctx;
  FillTextLayout(&ctx);
  text::GetTextOutline(r, available, ctx, xs, ys);
}

int PrimitivePainter::DrawTextPrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                        const DrawArgs& a) {
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  if (n < 4) return 0;
  const bool printer = c.IsPrinter();
  const bool vector_instead = printer ? s_->bTextVelPr == 1 : s_->DrawTextVelFont == 1;
  const bool box = Get(r, tf::rectflag) != 0;
  if (Get(r, tf::fonttype) != 0 && !vector_instead) {
    if (box && Get(r, tf::haba) == 0) {
      // A box text in a proportional font is drawn line by line.
      text::TextLayoutContext ctx;
      FillTextLayout(&ctx);
      ctx.text_height_fit = s_->bTextHeightFit;
      geometry::RecordBuffer lines;
      if (text::SplitBoxTextLines(r, n, ctx, &lines) > 0) {
        for (int i = 0; i < lines.count(); i += std::max<int>(lines[i].nrec(), 1)) {
          const int type = lines[i].type();
          if (type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT) {
            // The lines are plain texts now.
            std::vector<PrimitiveRecord> line(&lines[i], &lines[i] + std::min<int>(
                                                                     lines[i].nrec(), lines.count() - i));
            Set(line.data(), tf::rectflag, static_cast<std::uint8_t>(0));
            DrawFontText(c, line.data(), static_cast<int>(line.size()), a, false);
          }
        }
        return 0;
      }
    }
    return DrawFontText(c, r, n, a, box);
  }
  if (c.rop() == kRopXor && n > 4) {
    // A long text under a rubber band shows only its frame.
    double xs[5], ys[5];
    TextOutline(r, n, xs, ys);
    PrimitiveRecord frame[5];
    std::memset(frame, 0, sizeof(frame));
    std::memcpy(frame[0].bytes, r->bytes, 16);
    frame[0].set_type(geometry::OBJ_POLYLINE);
    frame[0].set_nrec(5);
    for (int i = 1; i < 5; ++i) {
      std::memcpy(frame[i].bytes, r->bytes, 16);
      frame[i].set_type(geometry::OBJ_LINE);
      frame[i].set_nrec(1);
      Set(&frame[i], f::line::x1, xs[i - 1]);
      Set(&frame[i], f::line::y1, ys[i - 1]);
      Set(&frame[i], f::line::x2, xs[i]);
      Set(&frame[i], f::line::y2, ys[i]);
    }
    DrawPrimitive(c, frame, 5, a);
    return 0;
  }
  return DrawVectorText(c, r, n, a, box);
}

// ---------------------------------------------------------------------------
// Vector glyphs.

void PrimitivePainter::DrawVectorGlyph(Canvas& c, std::uint16_t code, const std::uint8_t* glyph,
                                       double x, double y, double cell_width, double cell_height,
                                       bool vertical) {
  text::PlaceVectorGlyphStrokes(code, glyph, x, y, cell_width, cell_height, vertical,
                                [&](double x1, double y1, double x2, double y2) {
                                  int px1, py1, px2, py2;
                                  t_->WorldToScreen(x1, y1, &px1, &py1, 0);
                                  t_->WorldToScreen(x2, y2, &px2, &py2, 0);
                                  c.MoveTo(px1, py1);
                                  c.LineTo(px2, py2);
                                });
}

void PrimitivePainter::UseCrossMatrix(double angle, double slant, bool vertical) {
  CrossCache& cache = cross_;
  auto same = [&](const CrossMatrix& k) {
    return k.valid && k.angle == angle && k.slant == slant && k.vertical == vertical;
  };
  // Texts in a row mostly share their turn.
  if (same(cache.matrices[cache.current])) return;
  for (int i = 0; i < 8; ++i) {
    if (same(cache.matrices[i])) {
      cache.current = i;
      return;
    }
  }
  CrossMatrix& k = cache.matrices[cache.next];
  cache.current = cache.next;
  cache.next = (cache.next + 1) % 8;
  text::SetTextSlantMatrix(angle, slant, vertical);
  k.matrix = geometry::CurrentMatrix2D();
  const text::VectorTextTurn turn = text::VectorTextTurnOf(angle);
  k.cs = turn.cs;
  k.sn = turn.sn;
  k.angle = angle;
  k.slant = slant;
  k.vertical = vertical;
  k.valid = true;
  for (TextCrosses& o : k.sizes) o.valid = false;
}

PrimitivePainter::TextCrosses& PrimitivePainter::CrossesOf(double width, double half_width,
                                                          double height) {
  // The diagonals go through the text's slant matrix once for each cell
  // size: texts mostly share a few heights, slants and turns.
  CrossMatrix& k = cross_.matrices[cross_.current];
  auto same = [&](const TextCrosses& o) {
    return o.valid && o.width == width && o.half_width == half_width && o.height == height;
  };
  if (same(k.sizes[k.last])) return k.sizes[k.last];
  for (int i = 0; i < 8; ++i) {
    if (same(k.sizes[i])) {
      k.last = i;
      return k.sizes[i];
    }
  }
  TextCrosses& o = k.sizes[k.next];
  k.last = k.next;
  k.next = (k.next + 1) % 8;
  o.x0 = o.y0 = HUGE_VAL;
  o.x1 = o.y1 = -HUGE_VAL;
  o.reach = 0;
  o.finite = true;
  o.kept_in = nullptr;
  o.kept_look = -1;
  for (const bool full : {true, false}) {
    const double w = 0.95 * (full ? width : half_width), h = 0.95 * height;
    const double ends[2][4] = {{0, 0, w, h}, {0, h, w, 0}};
    double(*d)[4] = full ? o.full : o.half;
    for (int i = 0; i < 2; ++i) {
      for (int e = 0; e < 4; e += 2) {
        double x = ends[i][e], y = ends[i][e + 1];
        geometry::TransformPoint3x3(k.matrix, &x, &y);
        d[i][e] = x;
        d[i][e + 1] = y;
        o.finite &= std::isfinite(x) && std::isfinite(y);
        o.x0 = std::min(o.x0, x);
        o.x1 = std::max(o.x1, x);
        o.y0 = std::min(o.y0, y);
        o.y1 = std::max(o.y1, y);
        o.reach = std::max(o.reach, std::fabs(x) + std::fabs(y));
      }
    }
  }
  o.width = width;
  o.half_width = half_width;
  o.height = height;
  o.valid = true;
  return o;
}

void PrimitivePainter::DrawGlyphCross(Canvas& c, double x, double y, const double (*d)[4],
                                      CrossPen* pen) {
  // The ends' pixels as WorldToScreen gives them; where every coordinate
  // is well inside the pixel range, without its checks for the far edges.
  const ViewTransform& t = *t_;
  const double* e0 = d[0];
  const double* e1 = d[1];
  const double v[8] = {(x + e0[0] - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - (y + e0[1])) * t.m_ScaleY,
                       (x + e0[2] - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - (y + e0[3])) * t.m_ScaleY,
                       (x + e1[0] - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - (y + e1[1])) * t.m_ScaleY,
                       (x + e1[2] - t.m_WinXMin) * t.m_ScaleX, (t.m_WinYMax - (y + e1[3])) * t.m_ScaleY};
  bool near = std::fabs(t.m_ScrLeft) < kNearPixels && std::fabs(t.m_ScrTop) < kNearPixels;
  for (double value : v) near &= std::fabs(value) < kNearPixels;
  int p[8];
  if (near) {
    const int left = static_cast<int>(t.m_ScrLeft), top = static_cast<int>(t.m_ScrTop);
    for (int i = 0; i < 8; i += 2) {
      p[i] = static_cast<int>(v[i]) + left;
      p[i + 1] = static_cast<int>(v[i + 1]) + top;
    }
  } else {
    t.WorldToScreen(x + e0[0], y + e0[1], &p[0], &p[1], 0);
    t.WorldToScreen(x + e0[2], y + e0[3], &p[2], &p[3], 0);
    t.WorldToScreen(x + e1[0], y + e1[1], &p[4], &p[5], 0);
    t.WorldToScreen(x + e1[2], y + e1[3], &p[6], &p[7], 0);
  }
  for (int k = 0; k < 8; k += 4) {
    const int px1 = p[k], py1 = p[k + 1], px2 = p[k + 2], py2 = p[k + 3];
    if (px1 == px2 && py1 == py2) {
      pen->moved = false;
      pen->end = {px2, py2};
      continue;
    }
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
    pen->moved = true;
  }
}

void PrimitivePainter::DrawTextCrosses(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                                       const PrimitiveRecord* t, std::string_view s,
                                       const text::TextSizes& sz, double ratio, bool box,
                                       bool vertical, TextPen* text_pen, int n,
                                       const KeptTextLayouts::Layout* kept,
                                       const KeptTextLayouts::Look* look) {
  // The crosses: the kept look's, or the ones of the text's turn, slant and
  // cell sizes.
  const double(*full)[4];
  const double(*half)[4];
  double ends[4], reach;
  bool finite;
  text::VectorTextTurn turn;
  TextCrosses* own = nullptr;
  if (kept != nullptr) {
    full = look->full;
    half = look->half;
    ends[0] = look->x0, ends[1] = look->x1, ends[2] = look->y0, ends[3] = look->y1;
    reach = look->reach;
    finite = true;
    turn = {look->cs, look->sn};
  } else {
    UseCrossMatrix(Get(t, tf::kaiten), Get(t, tf::katamuki), vertical);
    const CrossMatrix& k = cross_.matrices[cross_.current];
    // The cell widths as the layout gives them.
    own = &CrossesOf(sz.width, sz.width * ratio, sz.height);
    full = own->full;
    half = own->half;
    ends[0] = own->x0, ends[1] = own->x1, ends[2] = own->y0, ends[3] = own->y1;
    reach = own->reach;
    finite = own->finite;
    turn = {k.cs, k.sn};
  }
  const ViewTransform& v = *t_;
  CrossSpread spread = CrossSpread::kAnywhere;
  PixelPoint pixel{0, 0};
  CrossPen pen;
  // A diagonal whose ends fall in one pixel, a stroke of no length, is left
  // out; the pen is left where it would have ended.
  auto diagonal = [&](int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) {
      pen.moved = false;
      pen.end = {x2, y2};
      return;
    }
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
    pen.moved = true;
  };
  // A coordinate's column and row as DrawGlyphCross finds them, where the
  // block's pixels are all near.
  const bool screen_near =
      std::fabs(v.m_ScrLeft) < kNearPixels && std::fabs(v.m_ScrTop) < kNearPixels;
  const int left = screen_near ? static_cast<int>(v.m_ScrLeft) : 0;
  const int top = screen_near ? static_cast<int>(v.m_ScrTop) : 0;
  auto column = [&](double x) { return static_cast<int>((x - v.m_WinXMin) * v.m_ScaleX) + left; };
  auto row = [&](double y) { return static_cast<int>((v.m_WinYMax - y) * v.m_ScaleY) + top; };
  // A level text straddling a row's edge (see PlanRowSteps), on a canvas
  // that takes runs, is drawn as two runs.
  bool bounded = false, across = false, any_cell = false;
  RowSteps row_steps;
  double first_x = 0, last_x = 0;
  const double(*last_d)[4] = half;
  auto plan_across = [&](double y) {
    // One line: the cells of lines that lie on each other (no height and
    // gap between them) would not run from the first cell to the last.
    return PlanRowSteps(v, y, full, half, sz.width, ratio, sz.spacing, &row_steps) &&
           s.find('\r') == std::string_view::npos;
  };
  // Once the spread is known: false when the text draws nothing.
  auto spread_known = [&](double oy) {
    // A text whose every diagonal would be left out draws nothing.
    if (spread == CrossSpread::kOnePixel) return false;
    SetVectorTextPen(c, r, a, text_pen);
    across = bounded && spread != CrossSpread::kOneRow && turn.sn == 0 && turn.cs == 1 &&
             plan_across(oy) && c.TakesPixelRuns();
    return true;
  };
  auto visit = [&](const text::VectorTextCell& cell) {
    const double(*d)[4] = cell.character.size() == 2 ? full : half;
    if (across) {
      if (!any_cell) first_x = cell.x;
      any_cell = true;
      last_x = cell.x;
      last_d = d;
      return;
    }
    switch (spread) {
      case CrossSpread::kOneRow:
        for (int i = 0; i < 2; ++i)
          diagonal(column(cell.x + d[i][0]), pixel.y, column(cell.x + d[i][2]), pixel.y);
        return;
      case CrossSpread::kOneColumn:
        for (int i = 0; i < 2; ++i)
          diagonal(pixel.x, row(cell.y + d[i][1]), pixel.x, row(cell.y + d[i][3]));
        return;
      default: DrawGlyphCross(c, cell.x, cell.y, d, &pen); return;
    }
  };
  if (kept != nullptr) {
    bounded = SpreadOfBox(v, kept->box, &pixel, &spread);
    if (!spread_known(kept->oy)) return;
    // The one line's cells as the layout places them.
    const double cs = turn.cs, sn = turn.sn, line_v = -0 * look->line_step;
    const int cells = kept->cells;
    const std::uint64_t double_byte = kept->double_byte;
    double u = 0;
    auto cell_at = [&](int k, double* x, double* y) {
      *x = kept->ox + u * cs - line_v * sn;
      *y = kept->oy + u * sn + line_v * cs;
      const bool full_width = (double_byte >> k & 1) != 0;
      u += (full_width ? look->width : look->half_width) + look->spacing;
      return full_width;
    };
    if (across || !bounded) {
      for (int k = 0; k < cells; ++k) {
        double x, y;
        const bool full_width = cell_at(k, &x, &y);
        visit(text::VectorTextCell{full_width ? std::string_view("  ") : std::string_view(" "), x,
                                   y, full_width ? look->width : look->half_width});
      }
    } else {
      DrawKeptCrosses(c, *kept, *look, spread, pixel, &pen);
    }
  } else {
    // A box text's block is not measured before its cells are placed.
    if (box) SetVectorTextPen(c, r, a, text_pen);
    text::ForEachVectorTextCell(
        t, s, sz, ratio, box, turn,
        [&](const text::VectorTextBlock& b) {
          double crosses_box[4];
          if (finite && CrossesBox(b, ends, reach, crosses_box)) {
            bounded = SpreadOfBox(v, crosses_box, &pixel, &spread);
            KeepTextLayout(t, n, s, sz, vertical, *own, crosses_box, b.ox, b.oy);
          }
          return spread_known(b.oy);
        },
        visit);
  }
  if (across) {
    if (any_cell) DrawRowSteps(c, v, row_steps, full, first_x, last_x, last_d);
    return;
  }
  // The pen ends where the last diagonal drawn in full would have left it.
  if (!pen.moved) c.MoveTo(pen.end.x, pen.end.y);
}

void PrimitivePainter::KeepTextLayoutsOf(const document::COrvaneDoc* doc) {
  if (doc == nullptr) {
    kept_texts_.reset();
    kept_doc_ = nullptr;
    return;
  }
  kept_texts_ = KeptTextLayouts::Of(*doc, tables_.drawing_scale, tables_.half_width_ratio);
  // A store made where an old one was freed must not pass for it.
  for (CrossMatrix& k : cross_.matrices)
    for (TextCrosses& o : k.sizes) o.kept_in = nullptr;
  kept_doc_ = doc;
}

const KeptTextLayouts::Layout* PrimitivePainter::KeptLayoutOf(const PrimitiveRecord* t) const {
  if (kept_texts_ == nullptr || !kept_texts_->HoldsFor(*kept_doc_)) return nullptr;
  // Only the drawing's own records: not a copy, nor another drawing's.
  return kept_texts_->Find(kept_texts_->IndexOf(t));
}

void PrimitivePainter::KeepTextLayout(const PrimitiveRecord* t, int n, std::string_view s,
                                      const text::TextSizes& sz, bool vertical,
                                      TextCrosses& crosses, const double box[4], double ox,
                                      double oy) {
  if (kept_texts_ == nullptr || n < 4) return;
  // The string as stored (not the field values it shows), of one line:
  // which of its cells are double-byte, as the layout walks them.
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(t);
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(s.data());
  const std::uintptr_t records_end = from + static_cast<std::uintptr_t>(n) * sizeof(PrimitiveRecord);
  if (at < from || at + s.size() > records_end) return;
  std::uint64_t double_byte = 0;
  int cells = 0;
  for (std::size_t pos = 0; pos < s.size();) {
    const std::size_t len = text::TextCharLength(s, pos);
    if (len == 0) break;
    if (s[pos] == '\r' || cells == KeptTextLayouts::kMostCells) return;
    if (len == 2) double_byte |= std::uint64_t{1} << cells;
    ++cells;
    pos += len;
  }
  const int index = kept_texts_->IndexOf(t);
  if (index < 0 || !kept_texts_->HoldsFor(*kept_doc_)) return;
  const double line_step = sz.line_gap + sz.height;
  auto same_steps = [&](int number) {
    const KeptTextLayouts::Look& o = kept_texts_->look(static_cast<std::uint32_t>(number));
    return o.spacing == sz.spacing && o.line_step == line_step;
  };
  if (crosses.kept_in != kept_texts_.get() ||
      (crosses.kept_look >= 0 && !same_steps(crosses.kept_look))) {
    KeptTextLayouts::Look look;
    const CrossMatrix& k = cross_.matrices[cross_.current];
    look.angle = k.angle;
    look.slant = k.slant;
    look.vertical = k.vertical;
    look.width = crosses.width;
    look.half_width = crosses.half_width;
    look.height = crosses.height;
    look.spacing = sz.spacing;
    look.line_step = line_step;
    look.cs = k.cs;
    look.sn = k.sn;
    std::memcpy(look.full, crosses.full, sizeof(look.full));
    std::memcpy(look.half, crosses.half, sizeof(look.half));
    look.x0 = crosses.x0;
    look.x1 = crosses.x1;
    look.y0 = crosses.y0;
    look.y1 = crosses.y1;
    look.reach = crosses.reach;
    crosses.kept_look = kept_texts_->LookNumber(look);
    crosses.kept_in = kept_texts_.get();
  }
  // No more looks fit: the text is laid out afresh on every paint.
  if (crosses.kept_look < 0) return;
  kept_texts_->Keep(index, box, ox, oy, double_byte, crosses.kept_look, cells);
}

void PrimitivePainter::DrawKeptTextCrosses(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                                           const KeptTextLayouts::Layout& kept,
                                           const KeptTextLayouts::Look& look, TextPen* pen) {
  CrossSpread spread;
  PixelPoint pixel;
  const bool bounded = SpreadOfBox(*t_, kept.box, &pixel, &spread);
  // A text whose every diagonal would be left out draws nothing.
  if (spread == CrossSpread::kOnePixel) return;
  // Most texts seen whole: their cells' diagonals straight away. A level
  // text over more than one row may be drawn as runs, and one whose ends
  // are not all near is drawn cell by cell, as any text.
  if (bounded && (spread == CrossSpread::kOneRow || look.sn != 0 || look.cs != 1)) {
    SetVectorTextPen(c, r, a, pen);
    CrossPen cross_pen;
    DrawKeptCrosses(c, kept, look, spread, pixel, &cross_pen);
    if (!cross_pen.moved) c.MoveTo(cross_pen.end.x, cross_pen.end.y);
    return;
  }
  if (bounded) {
    // A level text over more than one row: its crosses, or the runs of a
    // text straddling a row's edge (see DrawTextCrosses).
    SetVectorTextPen(c, r, a, pen);
    if (DrawKeptTextAsRuns(c, kept, look)) return;
    CrossPen cross_pen;
    DrawKeptCrosses(c, kept, look, spread, pixel, &cross_pen);
    if (!cross_pen.moved) c.MoveTo(cross_pen.end.x, cross_pen.end.y);
    return;
  }
  text::TextSizes sz;
  sz.width = look.width;
  sz.height = look.height;
  sz.spacing = look.spacing;
  sz.line_gap = look.line_step - look.height;
  DrawTextCrosses(c, r, a, r, {}, sz, tables_.half_width_ratio, false, look.vertical, pen, 0,
                  &kept, &look);
}

bool PrimitivePainter::DrawKeptTextAsRuns(Canvas& c, const KeptTextLayouts::Layout& kept,
                                          const KeptTextLayouts::Look& look) {
  RowSteps steps;
  if (!PlanRowSteps(*t_, kept.oy, look.full, look.half, look.width, tables_.half_width_ratio,
                    look.spacing, &steps) ||
      !c.TakesPixelRuns())
    return false;
  const int cells = kept.cells;
  if (cells == 0) return true;
  // The first and the last cell's corners as the layout places them.
  const double cs = look.cs, sn = look.sn, line_v = -0 * look.line_step;
  const std::uint64_t double_byte = kept.double_byte;
  double u = 0, first_x = 0, last_x = 0;
  bool last_full = false;
  for (int k = 0; k < cells; ++k) {
    last_x = kept.ox + u * cs - line_v * sn;
    if (k == 0) first_x = last_x;
    last_full = (double_byte >> k & 1) != 0;
    u += (last_full ? look.width : look.half_width) + look.spacing;
  }
  DrawRowSteps(c, *t_, steps, look.full, first_x, last_x, last_full ? look.full : look.half);
  return true;
}

void PrimitivePainter::DrawKeptCrosses(Canvas& c, const KeptTextLayouts::Layout& kept,
                                       const KeptTextLayouts::Look& look, CrossSpread spread,
                                       PixelPoint pixel, CrossPen* pen) {
  const ViewTransform& v = *t_;
  // Every end's pixel is near (the box's are): the columns and rows as
  // DrawGlyphCross finds them.
  const int left = static_cast<int>(v.m_ScrLeft), top = static_cast<int>(v.m_ScrTop);
  // The one line's cells as the layout places them; the diagonals'
  // pixels gathered before any is drawn, so that whether one is left out
  // (both ends in one pixel) is no branch to guess.
  const double cs = look.cs, sn = look.sn, line_v = -0 * look.line_step;
  const int cells = kept.cells;
  const std::uint64_t double_byte = kept.double_byte;
  // The diagonals of up to this many cells are handed to the canvas at once
  // (a call a diagonal cost a good part of a text seen whole), with no call
  // among the cells that would make the walk keep its values in memory
  // across it; most texts have fewer.
  constexpr int kCellsAtOnce = 16;
  int ends[2 * kCellsAtOnce][4];
  int gathered = 0;
  auto draw_gathered = [&] {
    if (gathered > 0) c.Strokes(ends, gathered);
    gathered = 0;
  };
  // In one row, the two diagonals of an unslanted cell are one stroke
  // drawn twice; on a canvas whose pen lights a pixel lit twice as once
  // (one that takes runs) it is drawn once, and leaves the pen where the
  // second would have.
  auto same_columns = [](const double(*d)[4]) { return d[0][0] == d[1][0] && d[0][2] == d[1][2]; };
  const bool one_diagonal = spread == CrossSpread::kOneRow && same_columns(look.full) &&
                            same_columns(look.half) && c.TakesPixelRuns();
  // A cell's width and cross taken by its kind as an index, not a branch:
  // in a string of both kinds which comes next is no pattern to learn.
  const double steps[2] = {look.half_width + look.spacing, look.width + look.spacing};
  const double(*const crosses[2])[4] = {look.half, look.full};
  // The last diagonal's ends, and whether it was drawn.
  int last[4] = {0, 0, 0, 0};
#if defined(__SSE2__)
  // A diagonal's two columns (and its two rows) in one go, each by the
  // very operations of the one-at-a-time form below: the same values.
  const __m128d win_left = _mm_set1_pd(v.m_WinXMin), scale_x = _mm_set1_pd(v.m_ScaleX);
  const __m128d win_top = _mm_set1_pd(v.m_WinYMax), scale_y = _mm_set1_pd(v.m_ScaleY);
  const __m128i lefts = _mm_set1_epi32(left), tops = _mm_set1_epi32(top);
  const __m128i fixed_x = _mm_set1_epi32(pixel.x), fixed_y = _mm_set1_epi32(pixel.y);
  // Each kind's diagonals' x and y offsets, start and end side by side.
  __m128d dx[2][2], dy[2][2];
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < 2; ++i) {
      dx[kind][i] = _mm_set_pd(crosses[kind][i][2], crosses[kind][i][0]);
      dy[kind][i] = _mm_set_pd(crosses[kind][i][3], crosses[kind][i][1]);
    }
  }
  __m128i last_ends = _mm_setzero_si128();
  const double ox = kept.ox, oy = kept.oy;
  auto walk = [&](auto spread_kind, auto diagonal_count, int from, int to, double* at_u) {
    constexpr CrossSpread kSpread = decltype(spread_kind)::value;
    constexpr int kDiagonals = decltype(diagonal_count)::value;
    // In values of the walk's own: the stores of the ends may be to any
    // memory for all the compiler knows, which would read these again.
    double u = *at_u;
    int drawn = gathered;
    for (int k = from; k < to; ++k) {
      const double x = ox + u * cs - line_v * sn;
      const double y = oy + u * sn + line_v * cs;
      const unsigned kind = static_cast<unsigned>(double_byte >> k & 1);
      u += steps[kind];
      for (int i = 0; i < kDiagonals; ++i) {
        __m128i columns = fixed_x, rows = fixed_y;
        if constexpr (kSpread != CrossSpread::kOneColumn) {
          const __m128d at = _mm_add_pd(_mm_set1_pd(x), dx[kind][i]);
          columns = _mm_add_epi32(
              _mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(at, win_left), scale_x)), lefts);
        }
        if constexpr (kSpread != CrossSpread::kOneRow) {
          const __m128d at = _mm_add_pd(_mm_set1_pd(y), dy[kind][i]);
          rows = _mm_add_epi32(_mm_cvttpd_epi32(_mm_mul_pd(_mm_sub_pd(win_top, at), scale_y)),
                               tops);
        }
        // x1, y1, x2, y2.
        const __m128i e = _mm_unpacklo_epi32(columns, rows);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(ends[drawn]), e);
        const __m128i same = _mm_cmpeq_epi32(e, _mm_shuffle_epi32(e, _MM_SHUFFLE(1, 0, 3, 2)));
        drawn += _mm_movemask_epi8(same) != 0xFFFF;
        last_ends = e;
      }
    }
    *at_u = u;
    gathered = drawn;
  };
#else
  auto column = [&](double x) { return static_cast<int>((x - v.m_WinXMin) * v.m_ScaleX) + left; };
  auto row = [&](double y) { return static_cast<int>((v.m_WinYMax - y) * v.m_ScaleY) + top; };
  auto walk = [&](auto spread_kind, auto diagonal_count, int from, int to, double* u) {
    constexpr CrossSpread kSpread = decltype(spread_kind)::value;
    constexpr int kDiagonals = decltype(diagonal_count)::value;
    for (int k = from; k < to; ++k) {
      const double x = kept.ox + *u * cs - line_v * sn;
      const double y = kept.oy + *u * sn + line_v * cs;
      const unsigned kind = static_cast<unsigned>(double_byte >> k & 1);
      *u += steps[kind];
      const double(*d)[4] = crosses[kind];
      for (int i = 0; i < kDiagonals; ++i) {
        int* e = ends[gathered];
        if constexpr (kSpread == CrossSpread::kOneRow) {
          e[0] = column(x + d[i][0]), e[1] = pixel.y, e[2] = column(x + d[i][2]), e[3] = pixel.y;
        } else if constexpr (kSpread == CrossSpread::kOneColumn) {
          e[0] = pixel.x, e[1] = row(y + d[i][1]), e[2] = pixel.x, e[3] = row(y + d[i][3]);
        } else {
          e[0] = column(x + d[i][0]), e[1] = row(y + d[i][1]);
          e[2] = column(x + d[i][2]), e[3] = row(y + d[i][3]);
        }
        gathered += (e[0] != e[2]) | (e[1] != e[3]);
        std::copy(e, e + 4, last);
      }
    }
  };
#endif
  // One walk for each spread, so that the spread is no question a diagonal.
  auto walk_all = [&](auto spread_kind, auto diagonal_count) {
    double u = 0;
    for (int from = 0; from < cells; from += kCellsAtOnce) {
      walk(spread_kind, diagonal_count, from, std::min(cells, from + kCellsAtOnce), &u);
      draw_gathered();
    }
  };
  using Kind = CrossSpread;
  using One = std::integral_constant<int, 1>;
  using Two = std::integral_constant<int, 2>;
  if (spread == Kind::kOneRow) {
    if (one_diagonal) walk_all(std::integral_constant<Kind, Kind::kOneRow>{}, One{});
    else walk_all(std::integral_constant<Kind, Kind::kOneRow>{}, Two{});
  } else if (spread == Kind::kOneColumn) {
    walk_all(std::integral_constant<Kind, Kind::kOneColumn>{}, Two{});
  } else {
    walk_all(std::integral_constant<Kind, Kind::kAnywhere>{}, Two{});
  }
#if defined(__SSE2__)
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), last_ends);
#endif
  // The pen where the last diagonal drawn in full would have left it.
  if (cells > 0) {
    pen->moved = last[0] != last[2] || last[1] != last[3];
    pen->end = {last[2], last[3]};
  }
}

bool PrimitivePainter::VectorTextTakesTablePen(const PrimitiveRecord* r, const DrawArgs& a) const {
  return s_->bDrawPrintLineWidth != 1 && device_line_work && a.width_source != 3 &&
         a.width_source != 4 && a.mode != kModeRgb &&
         ResolveIndex(a.mode, r->color(), a.color_arg) >= 0;
}

int PrimitivePainter::VectorTextPenWidth(const PrimitiveRecord* r, const DrawArgs& a,
                                         bool printer) const {
  const bool width_on = printer ? s_->bFontWidthPr != 0 : s_->EnableFontWidth != 0;
  if (!width_on) return 0;
  const double k = 0.01 / tables_.drawing_scale * t_->m_ScaleX;
  if (tables_.pen_width_by_color) return TruncPixels(tables_.color_pen_width[r->color()] * k);
  if (a.width_source == 4) return TruncPixels(a.width_arg * k);
  if (a.width_source == 1) return TruncPixels(tables_.width_mm[r->width()] * k);
  if (a.width_source == 2) return TruncPixels(tables_.width_mm[a.width_arg & 0xFF] * k);
  return std::clamp(a.width_arg, 0, 1000);
}

bool PrimitivePainter::TextRows(const PrimitiveRecord* r, int available, const DrawArgs& a,
                                int* top, int* bottom) const {
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  if (n < 4 || t_->DrafterRotates()) return false;
  // Outline fonts are sized by the font system, not here.
  if (Get(r, tf::fonttype) != 0 && s_->DrawTextVelFont != 1) return false;
  // The rows between the screen's `high` and `low`, widened by the pen's
  // width each way and the rounding of the stroke ends.
  auto rows_between = [&](double high, double low) {
    const int pen =
        VectorTextTakesTablePen(r, a) ? 1 : std::max(VectorTextPenWidth(r, a, false), 1);
    const double from = std::floor(std::min(high, low) - pen - 4.0);
    const double to = std::ceil(std::max(high, low) + pen + 4.0);
    if (!(from >= INT_MIN / 2 && to <= INT_MAX / 2)) return false;
    *top = static_cast<int>(from);
    *bottom = static_cast<int>(to) + 1;
    return true;
  };
  if (const KeptTextLayouts::Layout* kept = KeptLayoutOf(r)) {
    // Drawn as crosses from its kept layout: every end of them lies in the
    // kept box.
    const KeptTextLayouts::Look& look = kept_texts_->look(kept->look);
    if (std::fabs(t_->m_ScaleY) * look.height < s_->FontHeightX)
      return rows_between((t_->m_WinYMax - kept->box[3]) * t_->m_ScaleY + t_->m_ScrTop,
                          (t_->m_WinYMax - kept->box[2]) * t_->m_ScaleY + t_->m_ScrTop);
  }
  // Measured by the string shown, as it is painted.
  std::string buffer;
  const std::string_view s = text::DisplayedTextView(r, n, text_fields, &buffer);
  if (s.empty()) return false;
  const text::TextSizes sz = text::NormalizedTextSizes(r, tables_.drawing_scale);
  // How far up and down of its insertion point a stroke can reach: a cell
  // lies along the turned line at most the block's width from where the
  // alignment puts the line's start, itself at most the block's width
  // away; across it at most the block's height and a line more; a glyph
  // stands out of its cell by less than four cells, slanted and turned.
  const double bytes = static_cast<double>(s.size());
  const double cell = std::max(std::fabs(sz.width), std::fabs(sz.height)) *
                          std::max(1.0, std::fabs(tables_.half_width_ratio)) +
                      std::fabs(sz.spacing);
  const bool box = Get(r, tf::rectflag) != 0;
  // A box text wraps: as many lines as characters, and one more.
  const double lines =
      box ? bytes + 1 : 1.0 + static_cast<double>(std::count(s.begin(), s.end(), '\r'));
  const double block_width = bytes * cell;
  const double block_height =
      2 * lines * (std::fabs(sz.height) + std::fabs(sz.line_gap)) + std::fabs(sz.height);
  // Most texts are level and upright: their sines are 0 and cosines 1
  // without asking the maths library, for every text of every band.
  const double katamuki = Get(r, tf::katamuki);
  const double slant = katamuki == 0 ? 0.0 : std::fabs(std::tan(katamuki * kDegToRad));
  const double angle = Get(r, tf::kaiten) * kDegToRad;
  // A step along the text's line moves |sin| of it up or down, one across
  // it |cos| of it.
  const double up_along = angle == 0 ? 0.0 : std::fabs(std::sin(angle));
  const double up_across = angle == 0 ? 1.0 : std::fabs(std::cos(angle));
  const double reach =
      2 * block_width * up_along + block_height * up_across + 4 * cell * (1 + slant);
  const double y = Get(r, tf::y);
  if (!std::isfinite(reach) || !std::isfinite(y + reach)) return false;
  return rows_between((t_->m_WinYMax - (y + reach)) * t_->m_ScaleY + t_->m_ScrTop,
                      (t_->m_WinYMax - (y - reach)) * t_->m_ScaleY + t_->m_ScrTop);
}

bool PrimitivePainter::KeptTextPixelBox(const PrimitiveRecord* r, int available,
                                        const DrawArgs& a, PixelRect* box) const {
  // The texts DrawVectorText draws from their kept layouts in crosses.
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  if (n < 4 || t_->DrafterRotates() || Get(r, tf::rectflag) != 0) return false;
  if (Get(r, tf::fonttype) != 0 && s_->DrawTextVelFont != 1) return false;
  const KeptTextLayouts::Layout* kept = KeptLayoutOf(r);
  if (kept == nullptr) return false;
  const KeptTextLayouts::Look& look = kept_texts_->look(kept->look);
  if (!(std::fabs(t_->m_ScaleY) * look.height < s_->FontHeightX)) return false;
  // A wider or broken pen reaches past the ends' pixels.
  if (!VectorTextTakesTablePen(r, a)) return false;
  const PenDescription& pen = TablePen(ResolveIndex(a.mode, r->color(), a.color_arg), 0);
  if (!pen.exists || pen.style != 0 || pen.width > 1) return false;
  // Every stroke runs between two ends, each within the box's pixels (see
  // SpreadOfBox), and lights no pixel beyond them.
  int c0, c1, r0, r1;
  if (!PixelsOfBox(*t_, kept->box, &c0, &c1, &r0, &r1)) return false;
  *box = {c0, r0, c1 + 1, r1 + 1};
  return true;
}

int PrimitivePainter::DrawVectorText(Canvas& c, const PrimitiveRecord* r, int available,
                                     const DrawArgs& a, bool box) {
  int n = 0;
  const PrimitiveRecord* t = PrepareText(c, r, available, &text_copy_, &n);
  if (t == nullptr) return 0;
  if (const KeptTextLayouts::Layout* kept = box ? nullptr : KeptLayoutOf(t)) {
    // Laid out on an earlier paint: crosses are drawn from the kept layout,
    // glyphs as ever.
    const KeptTextLayouts::Look& look = kept_texts_->look(kept->look);
    if (std::fabs(t_->m_ScaleY) * look.height < s_->FontHeightX) {
      TextPen pen;
      DrawKeptTextCrosses(c, r, a, *kept, look, &pen);
      RestoreVectorTextPen(c, pen);
      return 0;
    }
  }
  const std::string_view s = text::DisplayedTextView(t, n, text_fields, &text_shown_);
  if (s.empty()) return 0;
  const text::TextSizes sz = text::NormalizedTextSizes(t, tables_.drawing_scale);
  if (!std::isfinite(sz.height) || !std::isfinite(sz.width) || !std::isfinite(sz.spacing) ||
      !std::isfinite(sz.line_gap))
    return 0;
  const double ratio = tables_.half_width_ratio;
  const double pixel_height = std::fabs(t_->m_ScaleY) * sz.height;
  const bool vertical = Get(t, tf::tateflag) != 0;
  TextPen pen;
  if (pixel_height >= s_->FontHeightX) {
    if (VectorTextWithinOnePixel(*t_, t, s.size(), sz, ratio)) return 0;
    SetVectorTextPen(c, r, a, &pen);
    vector_font_.Hold();
    text::SetTextSlantMatrix(Get(t, tf::kaiten), Get(t, tf::katamuki), vertical);
    std::uint8_t glyph[geometry::kVectorFontGlyphBufferSize];
    text::ForEachVectorTextCell(t, s, sz, ratio, box, [&](const text::VectorTextCell& cell) {
      const std::string_view ch = cell.character;
      const std::uint16_t code =
          ch.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(ch[0]) << 8 |
                                                      static_cast<unsigned char>(ch[1]))
                         : fileio::FullWidthOf(static_cast<unsigned char>(ch[0]));
      if (geometry::GetVectorFontGlyph(code, glyph) == 1)
        DrawVectorGlyph(c, code, glyph, cell.x, cell.y, cell.width, sz.height, vertical);
    });
    if (!painting_all_) vector_font_.Release();
  } else {
    // Crosses need no glyph, so not the font either.
    DrawTextCrosses(c, r, a, t, s, sz, ratio, box, vertical, &pen, n);
  }
  RestoreVectorTextPen(c, pen);
  return 0;
}

void PrimitivePainter::SetVectorTextPen(Canvas& c, const PrimitiveRecord* r, const DrawArgs& a,
                                        TextPen* pen) {
  if (VectorTextTakesTablePen(r, a)) {
    // A pass sets the next figure's pen itself.
    pen->restore = !painting_all_;
    if (pen->restore) pen->old = c.pen();
    SelectTablePen(c, ResolveIndex(a.mode, r->color(), a.color_arg), 0);
    return;
  }
  pen->old = c.pen();
  const int width = VectorTextPenWidth(r, a, c.IsPrinter());
  if (s_->bExtCreatePen) {
    c.SetPenEnds(s_->nExtCreatePenEndCap, s_->nExtCreatePenLineJoin);
    pen->ends = true;
  }
  c.SetPen({true, 0, width, ResolveRgb(c, a.mode, r->color(), a.color_arg)});
  pen->restore = true;
  if (painting_all_) cached_color_ = cached_style_ = -1;
}

void PrimitivePainter::RestoreVectorTextPen(Canvas& c, const TextPen& pen) {
  if (pen.restore) c.SetPen(pen.old);
  if (pen.ends) c.SetPenEnds(0, 0);
}

// ---------------------------------------------------------------------------
// Outline fonts.

int PrimitivePainter::DrawFontText(Canvas& c, const PrimitiveRecord* r, int available,
                                   const DrawArgs& a, bool box) {
  std::vector<PrimitiveRecord> copy;
  int n = 0;
  const PrimitiveRecord* t = PrepareText(c, r, available, &copy, &n);
  if (t == nullptr) return 0;
  const std::string s = text::DisplayedText(t, n, text_fields);
  if (s.empty()) return 0;
  const ColorValue color =
      a.mode == kModeRgb ? a.color_arg : ResolveRgb(c, a.mode, r->color(), a.color_arg);
  text::TextFontSpec font;
  text::TextSizes sz;
  const bool cell_font = s_->bFontUseWidth == 1;
  if (!text::MakeTextFont(t, n, tables_.drawing_scale, std::fabs(t_->m_ScaleY), cell_font,
                          s_->bTextHeightFit == 1, &font, &sz))
    return 0;
  CanvasFont cf;
  cf.face = font.face;
  cf.height = font.height;
  cf.width = font.width;
  cf.escapement = font.escapement;
  cf.weight = font.weight;
  cf.italic = font.italic;
  cf.underline = font.underline;
  cf.strikeout = font.strikeout;
  const bool fixed = sz.width != 0;
  const bool centre = cell_font && fixed;
  const double ratio = tables_.half_width_ratio;
  const text::FontRequest request = font.Request();
  const text::TextMeasurer& measurer =
      text_measurer != nullptr ? *text_measurer : text::CurrentTextMeasurer();
  auto char_width = [&](std::string_view ch, double* w) {
    if (fixed) {
      *w = ch.size() == 2 ? sz.width : sz.width * ratio;
      return true;
    }
    double px;
    if (!measurer.CharAbcWidth(request, ch, &px) && !measurer.CharWidth(request, ch, &px))
      return false;
    *w = px * t_->m_UnitsPerPixelX;
    return true;
  };
  const double angle = Get(t, tf::kaiten);
  const double cs = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
  const bool xor_mode = c.rop() == kRopXor;
  const int cell_height = std::abs(font.height);
  const PixelRect client = c.ClipBox();
  auto output = [&](double wx, double wy, std::string_view ch) {
    int px, py;
    t_->WorldToScreen(wx, wy, &px, &py, 0);
    if (!xor_mode) {
      c.DrawText(px, py, cf, ch, color, centre);
      return;
    }
    // Under a rubber band: skip characters off the window, and show big
    // ones as their turned cell outline, decided before anything is drawn.
    double w_px = 0;
    if (fixed) w_px = 2.0 * font.width;
    else if (!measurer.CharAbcWidth(request, ch, &w_px) && !measurer.CharWidth(request, ch, &w_px))
      w_px = font.width;
    PixelRect cell{0, 0, static_cast<int>(w_px), cell_height};
    if (centre) {
      const int half = cell.right / 2;
      cell.left -= half;
      cell.right -= half;
    }
    const PixelRect turned = RotatePixelRect(cell, angle, cs, sn);
    const PixelRect moved{turned.left + px, turned.top + py, turned.right + px, turned.bottom + py};
    if (moved.right < client.left || moved.left > client.right || moved.bottom < client.top ||
        moved.top > client.bottom)
      return;
    if (cell.width() >= 100 || cell.height() >= 100) {
      const PenDescription old_pen = c.pen();
      ColorPenTable& table = *pens_;
      const int style = std::clamp<int>(tables_.ltype_style[1], 0, 4);
      if (!table.pens[kPenRowCursorXor][style].exists)
        SetTablePen(table, *s_, tables_.colors.data(), 256, kPenRowCursorXor, style,
                    c.IsPrinter() || s_->bDrawPrintLineColor, container_draw != 0,
                    tables_.color_mode);
      c.SetPen(table.pens[kPenRowCursorXor][style]);
      DrawRotatedRect(c, cell, px, py, angle, cs, sn);
      c.SetPen(old_pen);
      if (painting_all_) cached_color_ = cached_style_ = -1;
      return;
    }
    c.DrawText(px, py, cf, ch, color, centre);
  };
  const double x = Get(t, tf::x), y = Get(t, tf::y);
  const double line_step = sz.line_gap + sz.height;
  const double t0 = centre ? sz.width / 2 : 0;
  if (box) {
    const double box_width = Get(t, tf::x1);
    double u = 0;
    int line = 0;
    ForEachChar(s, [&](std::string_view ch) {
      if (ch[0] == '\r') {
        u = 0;
        ++line;
        return;
      }
      double w;
      if (!char_width(ch, &w)) return;
      if (u + w > box_width) {
        u = 0;
        ++line;
      }
      const double along = t0 + u, down = line * line_step;
      output(x + along * cs + down * sn, y + along * sn - down * cs, ch);
      u += w + sz.spacing;
    });
    return 0;
  }
  // The block: line widths, widest line and breaks.
  std::vector<double> widths{0};
  ForEachChar(s, [&](std::string_view ch) {
    if (ch[0] == '\r') {
      widths.push_back(0);
      return;
    }
    double w;
    if (char_width(ch, &w)) widths.back() += w + sz.spacing;
  });
  if (!s.empty() && s.back() == '\r') widths.pop_back();
  double W = 0;
  for (double& w : widths) {
    if (w >= sz.spacing) w -= sz.spacing;
    W = std::max(W, w);
  }
  const int breaks = static_cast<int>(widths.size()) - 1;
  const double H = breaks == 0 ? sz.height : line_step * (breaks + 1) - sz.line_gap;
  const int genten = Get(t, tf::genten);
  const int horizontal = genten % 4, vcode = genten / 4;
  const double along = horizontal == 1 ? W / 2 : horizontal == 2 ? W : 0;
  const double b = vcode == 0 ? -H : vcode == 1 ? -H / 2 : 0;
  double lx = x - (along * cs - b * sn), ly = y - (b * cs + along * sn);
  const bool one_call = s_->bDrawText1Line == 1 && !fixed && sz.spacing == 0;
  std::size_t pos = 0;
  for (std::size_t line = 0; line < widths.size(); ++line) {
    const double w = widths[line];
    const double k = horizontal == 1 ? (W - w) / 2 : horizontal == 2 ? W - w : 0;
    const double sx = lx + k * cs, sy = ly + k * sn;
    std::size_t end = s.find('\r', pos);
    if (end == std::string::npos) end = s.size();
    const std::string_view text_line = std::string_view(s).substr(pos, end - pos);
    if (one_call && !xor_mode) {
      int px, py;
      t_->WorldToScreen(sx, sy, &px, &py, 0);
      c.DrawText(px, py, cf, text_line, color, false);
    } else {
      double adv = t0;
      ForEachChar(text_line, [&](std::string_view ch) {
        double cw;
        if (!char_width(ch, &cw)) return;
        output(sx + adv * cs, sy + adv * sn, ch);
        adv += cw + sz.spacing;
      });
    }
    pos = end + 1;
    lx += line_step * sn;
    ly -= line_step * cs;
  }
  return 0;
}

}  // namespace view
