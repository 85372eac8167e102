// Polylines: plain chains of line and arc members, their fills, vertex
// marks, and the curves of control polygons drawn on the fly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "geometry/record_buffer.h"
#include "view/render/primitive_painter.h"
#include "view/render/shape_geometry.h"

namespace view {

namespace f = geometry::fields;
using geometry::kDegToRad;

namespace {

constexpr double kMaxArcStep = 0.2617993877991494;
constexpr int kRopXor = 7;

// One member of a polyline, read within the primitive: lines of one
// record, arcs of two; anything else is skipped.
struct Member {
  int type = 0;  // OBJ_LINE or OBJ_ARC
  const PrimitiveRecord* record = nullptr;
};

template <typename Visit>
void ForEachMember(const PrimitiveRecord* poly, int n, Visit visit) {
  for (int i = 1; i < n;) {
    const PrimitiveRecord* m = poly + i;
    if (m->type() == geometry::OBJ_LINE) visit(Member{geometry::OBJ_LINE, m});
    else if (m->type() == geometry::OBJ_ARC && i + 1 < n) visit(Member{geometry::OBJ_ARC, m});
    i += std::max<int>(m->nrec(), 1);
  }
}

// The pixels of the points of a box in the view's plane, as WorldToScreen
// gives them, when every one of them is well within the int range: then
// WorldToScreen never saturates, and its steps alone are taken.
class BoxPixels {
 public:
  BoxPixels(const ViewTransform& t, const double box[4])
      : x0_(t.m_WinXMin), y1_(t.m_WinYMax), sx_(t.m_ScaleX), sy_(t.m_ScaleY) {
    // The steps are monotonic in each coordinate: the box's corners bound
    // what its points give.
    constexpr double kLimit = 1 << 30;
    auto small = [&](double v) { return std::fabs(v) < kLimit; };
    plain_ = small((box[0] - x0_) * sx_) && small((box[2] - x0_) * sx_) &&
             small((y1_ - box[1]) * sy_) && small((y1_ - box[3]) * sy_) &&
             small(t.m_ScrLeft) && small(t.m_ScrTop);
    if (plain_) {
      left_ = static_cast<int>(t.m_ScrLeft);
      top_ = static_cast<int>(t.m_ScrTop);
    }
  }
  bool plain() const { return plain_; }
  // A point of the box, when plain().
  PixelPoint operator()(double x, double y) const {
    return {static_cast<int>((x - x0_) * sx_) + left_, static_cast<int>((y1_ - y) * sy_) + top_};
  }

 private:
  double x0_, y1_, sx_, sy_;
  int left_ = 0, top_ = 0;
  bool plain_ = false;
};

// The strokes and mark centres of a polyline whose members are all lines of
// its own colour, line type and width, every coordinate a number, every end
// inside the window (where `pixel` gives the pixels of its points), and no
// more of them than the marks of one call hold: the centres of its vertex
// marks, each member's start and end in turn, a centre left out where it
// repeats the one before; and, when each member starts on the pixel the one
// before ended on (`*joined`), the chain of its strokes. False for any
// other polyline.
bool GatherLinesInView(const PrimitiveRecord* r, int n, const ViewTransform& t,
                       const BoxPixels& pixel, PrimitivePainter::PixelChain* chain,
                       PixelPoint* centres, int* count, bool* joined) {
  constexpr int kMostMembers = PrimitivePainter::VertexPixels::kKept / 2;
  static_assert(kMostMembers < PrimitivePainter::PixelChain::kMost);
  // A point as one number, so that points compare without a branch.
  auto key = [](PixelPoint p) {
    std::uint64_t k;
    static_assert(sizeof k == sizeof p);
    std::memcpy(&k, &p, sizeof k);
    return k;
  };
  // Comparisons with a coordinate that is not a number fail, and infinite
  // ones lie outside.
  const double x0 = t.m_ClipXMin, x1 = t.m_ClipXMax, y0 = t.m_ClipYMin, y1 = t.m_ClipYMax;
  auto inside = [&](double x, double y) { return (x >= x0) & (x <= x1) & (y >= y0) & (y <= y1); };
  const std::uint8_t color = r->color(), ltype = r->ltype(), width = r->width();
  PixelPoint* const points = chain->points;
  // The last end, and the coordinates it was reached at.
  PixelPoint last{};
  double end_x = std::nan(""), end_y = std::nan("");
  int links = 0, marks = 0, members = 0;
  bool apart = false;
  for (int i = 1; i < n;) {
    const PrimitiveRecord* m = r + i;
    i += std::max<int>(m->nrec(), 1);
    if (m->type() != geometry::OBJ_LINE || members == kMostMembers) return false;
    ++members;
    if (!((m->color() == color) & (m->ltype() == ltype) & (m->width() == width))) return false;
    const double sx = Get(m, f::line::x1), sy = Get(m, f::line::y1);
    const double ex = Get(m, f::line::x2), ey = Get(m, f::line::y2);
    if (!(inside(sx, sy) & inside(ex, ey)) || !std::isfinite(Get(m, f::line::h))) return false;
    const PixelPoint p1 = sx == end_x && sy == end_y ? last : pixel(sx, sy);
    const PixelPoint p2 = pixel(ex, ey);
    // The last centre is the last end: each point is told apart from the
    // one before it, not read back.
    if (links == 0) {
      points[links++] = p1;
      centres[marks++] = p1;
    } else {
      const bool moved = key(p1) != key(last);
      apart |= moved;
      marks += moved;
      centres[marks - 1] = p1;
    }
    marks += key(p2) != key(p1);
    centres[marks - 1] = p2;
    points[links++] = p2;
    last = p2;
    end_x = ex;
    end_y = ey;
  }
  if (links == 0) return false;
  chain->links = links;
  *count = marks;
  *joined = !apart;
  return true;
}

}  // namespace

int PrimitivePainter::DrawPolylinePrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                            const DrawArgs& a) {
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  const int polyid = Get(r, f::polyline::polyid);
  if (polyid > 4) return 0;
  if (polyid >= 2) {
    if (Get(r, f::polyline::refno) == 0 && n > 2 && make_curve_polyline) {
      geometry::RecordBuffer curve;
      if (make_curve_polyline(r, n, &curve) && curve.count() > 0)
        DrawPrimitive(c, curve.data(), curve.count(), a);
    }
    if (s_->bSplineMasterDraw != 1) return 0;
  }
  const bool printer = Printer(c);
  if (PrintFiltered(printer, r)) return 0;
  const ViewTransform& t = *t_;
  const bool closed = (Get(r, f::polyline::polyflag) & 1) != 0;
  const bool filled = polyid <= 1 && FillOn(printer) && closed && Get(r, f::polyline::fillcolor) != 0;
  const bool marks_shown = polyid == 0 && !printer && s_->PolylineBoxDraw == 1 &&
                           c.rop() != kRopXor && !(filled && s_->bFillPoly);
  // Seen whole, a polyline is mostly one chain of strokes in its own pen,
  // gathered before its pen is chosen: in a pass, in a plan view that is
  // not turned, with every end inside the window its box is not needed.
  PixelChain chain;
  PixelPoint centres[VertexPixels::kKept];
  int count = 0;
  bool joined = false;
  const bool in_view = painting_all_ && t.m_nProjection == kPlan2D && !t.DrafterRotates() &&
                       StrokePath(a, false) == Path::kPlainPen;
  auto gathered = [&] {
    const double window[4] = {t.m_ClipXMin, t.m_ClipYMin, t.m_ClipXMax, t.m_ClipYMax};
    const BoxPixels pixels(t, window);
    return pixels.plain() && GatherLinesInView(r, n, t, pixels, &chain, centres, &count, &joined);
  };
  // With the marks, the last strokes are drawn together with them.
  const bool gather = marks_shown && in_view && c.IsRaster();
  auto under_marks = [&] {
    return gathered() && DrawChainUnderMarks(c, r, a, joined ? &chain : nullptr, centres, count);
  };
  // A fill goes first, once its polyline is known to show.
  if (gather && !filled && under_marks()) return 0;
  if (!marks_shown && in_view && !filled) {
    const int index = ResolveIndex(a.mode, r->color(), a.color_arg);
    if (TakesTablePen(a, index) && gathered() && joined) {
      // In the pen its members' attributes, its own, select: the pen the
      // stroke would select (SelectTablePen), drawn in without choosing it
      // where the table has it already and the canvas can.
      const PenDescription& pen = TablePen(index, PlainPenStyle(r, a));
      if (!pen.exists || !c.PolylineInPen(pen, chain.points, chain.links)) {
        ResolveStroke(c, r, a, false);
        c.Polyline(chain.points, chain.links);
      }
      return 0;
    }
  }
  // The box of the members turned into the view frame.
  double box[4] = {1e300, 1e300, -1e300, -1e300};
  auto add = [&](double x, double y) {
    if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
    box[0] = std::min(box[0], x);
    box[1] = std::min(box[1], y);
    box[2] = std::max(box[2], x);
    box[3] = std::max(box[3], y);
  };
  ForEachMember(r, n, [&](const Member& m) {
    if (m.type == geometry::OBJ_LINE) {
      add(Get(m.record, f::line::x1), Get(m.record, f::line::y1));
      add(Get(m.record, f::line::x2), Get(m.record, f::line::y2));
    } else {
      const double x = Get(m.record, f::circle::x), y = Get(m.record, f::circle::y);
      const double rad = std::fabs(Get(m.record, f::circle::r));
      add(x - rad, y - rad);
      add(x + rad, y + rad);
      add(x - rad, y + rad);
      add(x + rad, y - rad);
    }
  });
  if (!(box[0] <= box[2]) || box[2] < t.m_ClipXMin || t.m_ClipXMax < box[0] ||
      box[3] < t.m_ClipYMin || t.m_ClipYMax < box[1])
    return 0;
  if (filled) {
    FillPolyline(c, r, n, a.mode, a.color_arg);
    if (Get(r, f::polyline::polyflag) & 2) return 0;
  }
  // In a pass, a plan view that is not turned holds a polyline whose box
  // lies inside the window without cutting any of its members.
  const bool whole_in_view = painting_all_ && t.m_nProjection == kPlan2D &&
                             !t.DrafterRotates() && box[0] >= t.m_ClipXMin &&
                             box[2] <= t.m_ClipXMax && box[1] >= t.m_ClipYMin &&
                             box[3] <= t.m_ClipYMax;
  if (gather && filled && whole_in_view && under_marks()) return 0;
  const Stroke s = ResolveStroke(c, r, a, false);
  if (s.path == Path::kSkip) return 0;
  const bool patterned = s.path == Path::kTrueWidth || s.path == Path::kThinPattern;
  const bool marks = marks_shown && (!patterned || s_->bPolyBoxPr);
  VertexPixels vertices;
  if (patterned) {
    DrawPatternPolyline(c, r, n, StrokePattern(r, a));
    FinishStroke(c, s);
  } else {
    FinishStroke(c, s);
    if (whole_in_view) {
      // The polyline's own pen, when the pass keeps it, is the one a member
      // of the polyline's attributes selects.
      const bool kept = s.path == Path::kPlainPen && !s.restore_pen && !s.reset_ends;
      const BoxPixels pixels(t, box);
      if (pixels.plain())
        DrawMembersInView(c, r, n, a, kept ? r : nullptr, marks ? &vertices : nullptr, pixels,
                          &chain, marks);
      else
        DrawMembersInView(c, r, n, a, kept ? r : nullptr, marks ? &vertices : nullptr,
                          [&t](double x, double y) {
                            PixelPoint p;
                            t.WorldToScreen(x, y, &p.x, &p.y, 0);
                            return p;
                          },
                          &chain, marks);
    } else {
      for (int i = 1; i < n;) {
        DrawPrimitive(c, r + i, n - i, a);
        i += std::max<int>(r[i].nrec(), 1);
      }
    }
  }
  if (marks) DrawPolylineVertexMarks(c, r, n, a.mode, a.color_arg, &vertices, &chain);
  return 0;
}

template <typename Pixel>
void PrimitivePainter::DrawMembersInView(Canvas& c, const PrimitiveRecord* r, int n,
                                         const DrawArgs& a, const PrimitiveRecord* pen_of,
                                         VertexPixels* vertices, const Pixel& pixel,
                                         PixelChain* strokes, bool keep_last) {
  if (vertices != nullptr) vertices->known = true;
  // The members drawn in the canvas's pen since it was last chosen, as one
  // chain of strokes from the first point through each other in turn: the
  // canvas draws it in one call. A member that starts away from where the
  // chain ends starts a chain of its own.
  constexpr int kChain = PixelChain::kMost;
  PixelPoint* const chain = strokes->points;
  int links = 0;
  auto draw_chain = [&] {
    if (links > 1) c.Polyline(chain, links);
    links = 0;
  };
  // `pen_of`: the record whose pen the canvas holds, set up by that record
  // alone in the pass's own pens; a member of the same colour, line type
  // and width would select the same pen again, which changes nothing.
  // The last member's end: its start is mostly the next one's.
  double end_x = std::nan(""), end_y = std::nan("");
  PixelPoint end_pixel{};
  for (int i = 1; i < n;) {
    const PrimitiveRecord* m = r + i;
    const int at = i;
    i += std::max<int>(m->nrec(), 1);
    if (m->type() != geometry::OBJ_LINE) {
      // Drawn by its own painter, from where the members before it left
      // the pen; what it selects is not known here.
      draw_chain();
      pen_of = nullptr;
      if (vertices != nullptr) vertices->known = false;
      DrawPrimitive(c, m, n - at, a);
      continue;
    }
    const double x1 = Get(m, f::line::x1), y1 = Get(m, f::line::y1);
    const double x2 = Get(m, f::line::x2), y2 = Get(m, f::line::y2);
    const bool start_seen = std::isfinite(x1) && std::isfinite(y1);
    const bool end_seen = std::isfinite(x2) && std::isfinite(y2);
    PixelPoint p1{}, p2{};
    if (start_seen) p1 = x1 == end_x && y1 == end_y ? end_pixel : pixel(x1, y1);
    if (end_seen) {
      p2 = pixel(x2, y2);
      end_x = x2;
      end_y = y2;
      end_pixel = p2;
    } else {
      end_x = end_y = std::nan("");
    }
    if (vertices != nullptr) vertices->Add(start_seen, p1, end_seen, p2);
    // A member with a coordinate that is not a number is not drawn; the
    // others lie wholly in the window, where clipping leaves them whole.
    if (!start_seen || !end_seen || !std::isfinite(Get(m, f::line::h))) continue;
    Stroke stroke;
    if (pen_of == nullptr || m->color() != pen_of->color() || m->ltype() != pen_of->ltype() ||
        m->width() != pen_of->width()) {
      // The strokes before were drawn in the pen the canvas holds now.
      draw_chain();
      stroke = ResolveStroke(c, m, a, false);
      pen_of = nullptr;
      if (stroke.path == Path::kSkip) continue;
    } else {
      stroke.path = Path::kPlainPen;
    }
    if (stroke.path == Path::kTrueWidth || stroke.path == Path::kThinPattern) {
      draw_chain();
      DrawPatternSegment(c, x1, y1, x2, y2, StrokePattern(m, a));
    } else {
      // A full chain goes on in a new one from its last point.
      if (links == kChain || (links > 0 && !(chain[links - 1] == p1))) draw_chain();
      if (links == 0) chain[links++] = p1;
      chain[links++] = p2;
    }
    if (stroke.restore_pen || stroke.reset_ends) {
      draw_chain();
      FinishStroke(c, stroke);
    } else if (stroke.path == Path::kPlainPen) {
      pen_of = m;
    }
  }
  if (keep_last) strokes->links = links;
  else draw_chain();
}

void PrimitivePainter::FillPolyline(Canvas& c, const PrimitiveRecord* r, int available, int mode,
                                    std::uint32_t color_arg) {
  const ViewTransform& t = *t_;
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  int lines = 0, arcs = 0;
  ForEachMember(r, n, [&](const Member& m) { ++(m.type == geometry::OBJ_LINE ? lines : arcs); });
  if (!(lines >= 3 || (lines >= 1 && arcs >= 1) || arcs >= 2)) return;
  std::vector<PixelPoint> polygon;
  bool ok = true;
  auto emit = [&](double x, double y) {
    int px, py;
    t.WorldToScreen(x, y, &px, &py, 0);
    if (polygon.empty() || !(polygon.back() == PixelPoint{px, py})) polygon.push_back({px, py});
  };
  ForEachMember(r, n, [&](const Member& m) {
    if (!ok) return;
    if (m.type == geometry::OBJ_LINE) {
      double x = Get(m.record, f::line::x1), y = Get(m.record, f::line::y1);
      if (!std::isfinite(x) || !std::isfinite(y)) {
        ok = false;
        return;
      }
      if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
      emit(x, y);
      return;
    }
    double x = Get(m.record, f::circle::x), y = Get(m.record, f::circle::y);
    const double rad = Get(m.record, f::circle::r);
    double s = Get(m.record, f::circle::sdeg), e = Get(m.record, f::circle::edeg);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(rad) || !std::isfinite(s) ||
        !std::isfinite(e)) {
      ok = false;
      return;
    }
    if (!(rad * t.m_ScaleX >= 1)) return;
    TurnArcToView(t, &x, &y, &s, &e);
    if (e < s) e += 360;
    const double sr = s * kDegToRad, er = e * kDegToRad;
    double step = std::min(t.m_UnitsPerPixelX * 10 / rad, kMaxArcStep);
    // A huge arc would need millions of points; its chords stay finer
    // than the pixels that can show them up to a million points.
    step = std::max(step, (er - sr) / 1000000.0);
    auto point = [&](double a) { emit(x + rad * std::cos(a), y + rad * std::sin(a)); };
    if (m.record->flag() & 0x10) {
      for (double a = er; a > sr; a -= step) point(a);
      point(sr);
    } else {
      for (double a = sr; a < er; a += step) point(a);
      point(er);
    }
  });
  if (!ok || polygon.size() < 3) return;
  FillPixelPolygon(c, polygon, mode, Get(r, f::polyline::fillcolor), Get(r, f::polyline::fillrgb),
                   Get(r, f::polyline::tp), color_arg);
}

bool PrimitivePainter::DrawChainUnderMarks(Canvas& c, const PrimitiveRecord* r,
                                           const DrawArgs& a, const PixelChain* chain,
                                           const PixelPoint* centres, int count) {
  const int index = ResolveIndex(a.mode, r->color(), a.color_arg);
  if (!TakesTablePen(a, index)) return false;
  // The pen the stroke would select (SelectTablePen) and the marks' brush
  // (VertexMarkBrush), when the table has them already.
  const PenDescription& pen = TablePen(index, PlainPenStyle(r, a));
  const BrushDescription& brush = pens_->brushes[std::min(index, kPenRowCount - 1)];
  if (!pen.exists || !brush.exists) return false;
  const ColorValue color = brush.color;
  const int reach = s_->PolylineBoxSize;
  if (c.FillSquaresOverStrokesAmongThem(pen, centres, count, reach, color)) return true;
  if (chain == nullptr) return false;
  if (c.FillSquaresOverChain(pen, chain->points, chain->links, centres, count, reach, color))
    return true;
  const Stroke s = ResolveStroke(c, r, a, false);
  FinishStroke(c, s);
  c.PolylineUnderSquares(chain->points, chain->links, centres, count, reach, color);
  return true;
}

BrushDescription PrimitivePainter::VertexMarkBrush(Canvas& c, int mode, int color,
                                                   std::uint32_t color_arg) {
  if (mode == kModeRgb) return {true, color_arg};
  const int index = std::clamp(ResolveIndex(mode, color, color_arg), 0, kPenRowCount - 1);
  ColorPenTable& table = *pens_;
  if (!table.brushes[index].exists)
    SetTableBrush(table, *s_, tables_.colors.data(), 256, index,
                  Printer(c) || s_->bDrawPrintLineColor, container_draw != 0,
                  tables_.color_mode);
  return table.brushes[index];
}

void PrimitivePainter::DrawPolylineVertexMarks(Canvas& c, const PrimitiveRecord* r,
                                               int available, int mode, std::uint32_t color_arg,
                                               const VertexPixels* vertices,
                                               const PixelChain* chain) {
  const bool in_one_call = vertices != nullptr && vertices->known && c.IsRaster();
  if (!in_one_call && chain != nullptr && chain->links > 1) c.Polyline(chain->points, chain->links);
  const BrushDescription brush = VertexMarkBrush(c, mode, r->color(), color_arg);
  const int n = std::min<int>(std::max<int>(r->nrec(), 1), available);
  // Nothing else is drawn between a polyline's marks, all of one colour,
  // and a square copied or merged onto itself changes no pixel: a square
  // on a pixel among those the last few squares were filled on (seen
  // whole, a polyline's vertices share few pixels; a member's start is
  // mostly the last one's end) is not filled again.
  MarkedPixels marked;
  if (in_one_call) {
    // Into pixels, all in one call, a pixel left out only where it repeats
    // the one before: filled twice it is the same. Whether it repeats comes
    // as it comes, and is counted in rather than branched on.
    PixelPoint centres[VertexPixels::kKept];
    int count = 0;
    bool any = false;
    std::uint64_t last = 0;
    for (int i = 0; i < vertices->count; ++i) {
      const PixelPoint p = vertices->pixels[i];
      const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32 |
                                static_cast<std::uint32_t>(p.y);
      const bool seen = vertices->seen[i];
      centres[count] = p;
      count += seen & (!any | (key != last));
      last ^= (key ^ last) & (std::uint64_t{0} - seen);
      any |= seen;
    }
    // The squares go with the last strokes, which they may cover.
    if (chain != nullptr)
      c.PolylineUnderSquares(chain->points, chain->links, centres, count, s_->PolylineBoxSize,
                             brush.color);
    else
      c.FillSquares(centres, count, s_->PolylineBoxSize, brush.color);
    return;
  }
  if (vertices != nullptr && vertices->known) {
    // A picture of its drawing calls gets the squares one by one.
    const int s = s_->PolylineBoxSize;
    for (int i = 0; i < vertices->count; ++i) {
      const PixelPoint p = vertices->pixels[i];
      if (!vertices->seen[i] || !marked.Add(p)) continue;
      c.FillRect({p.x - s, p.y - s, p.x + s + 1, p.y + s + 1}, brush.color);
    }
    return;
  }
  ForEachMember(r, n, [&](const Member& m) {
    if (m.type == geometry::OBJ_LINE) {
      DrawSquareVertexMark(c, Get(m.record, f::line::x1), Get(m.record, f::line::y1), brush.color,
                           &marked);
      DrawSquareVertexMark(c, Get(m.record, f::line::x2), Get(m.record, f::line::y2), brush.color,
                           &marked);
    } else {
      const double x = Get(m.record, f::circle::x), y = Get(m.record, f::circle::y);
      const double rad = Get(m.record, f::circle::r);
      for (double deg : {Get(m.record, f::circle::sdeg), Get(m.record, f::circle::edeg)})
        DrawSquareVertexMark(c, x + rad * std::cos(deg * kDegToRad),
                             y + rad * std::sin(deg * kDegToRad), brush.color, &marked);
    }
  });
}

bool PrimitivePainter::VertexMarkPixel(double x, double y, double z, int* px, int* py) const {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  const ViewTransform& t = *t_;
  if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
  if (t.m_nProjection != kPlan2D) {
    double u, v, d;
    t.ProjectToView(x, y, z, &u, &v, &d);
    if (t.m_nProjection == kPerspective) {
      if (t.PerspectiveOutCode(u, v, d) != 0 || d < kNearDepth) return false;
      t.PerspectiveDivide(&u, &v, &d);
    } else if (u < t.m_ClipXMin || u > t.m_ClipXMax || v < t.m_ClipYMin || v > t.m_ClipYMax) {
      return false;
    }
    x = u;
    y = v;
  } else if (x < t.m_ClipXMin || x > t.m_ClipXMax || y < t.m_ClipYMin || y > t.m_ClipYMax) {
    return false;
  }
  t.WorldToScreen(x, y, px, py, 0);
  return true;
}

void PrimitivePainter::VertexPixels::Add(bool start_seen, PixelPoint start, bool end_seen,
                                         PixelPoint end) {
  if (count + 2 > kKept) {
    known = false;
    return;
  }
  seen[count] = start_seen;
  pixels[count++] = start;
  seen[count] = end_seen;
  pixels[count++] = end;
}

bool PrimitivePainter::MarkedPixels::Add(PixelPoint p) {
  for (int i = 0; i < count; ++i)
    if (pixels[i] == p) return false;
  pixels[next] = p;
  next = (next + 1) % kKept;
  count = std::min(count + 1, kKept);
  return true;
}

void PrimitivePainter::DrawSquareVertexMark(Canvas& c, double x, double y, ColorValue color,
                                            MarkedPixels* marked) {
  int px, py;
  if (!VertexMarkPixel(x, y, 0, &px, &py)) return;
  if (!marked->Add({px, py})) return;
  const int s = s_->PolylineBoxSize;
  c.FillRect({px - s, py - s, px + s + 1, py + s + 1}, color);
}

void PrimitivePainter::DrawVertexMark(Canvas& c, double x, double y, double z,
                                      const BrushDescription& brush, int shape) {
  int px, py;
  if (!VertexMarkPixel(x, y, z, &px, &py)) return;
  const int s = s_->PolylineBoxSize;
  if (shape == 0) {
    c.FillRect({px - s, py - s, px + s + 1, py + s + 1}, brush.color);
    return;
  }
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  c.SetPen({true, kPenNull, 0, 0});
  c.SetBrush(brush);
  c.Ellipse(px - s, py - s, px + s + 2, py + s + 2);
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
  if (painting_all_) cached_color_ = cached_style_ = -1;
}

}  // namespace view
