// Dash patterns along segments, arcs, elliptic arcs and polylines, and the
// pens of true line widths.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/angles.h"
#include "view/render/dash_walk.h"
#include "view/render/primitive_painter.h"
#include "view/render/shape_geometry.h"

namespace view {

namespace f = geometry::fields;
using geometry::kDegToRad;
using geometry::kRadToDeg;
using geometry::kTwoPi;

DashPattern DashPattern::From(const std::uint16_t* list, double factor) {
  DashPattern p;
  // A list needs at least two lengths, a dash and a gap. Writing the test as !(factor > 0) also
  // turns away a factor that is not a number.
  if (list == nullptr || list[0] == 0 || list[1] == 0 || !(factor > 0) || !std::isfinite(factor))
    return p;
  // The list ends at its first zero or after 32 entries. Entries 300, 100, 0 with factor 0.01 give
  // lengths 3 and 1 and a period of 4.
  for (int i = 0; i < 32 && list[i] != 0; ++i) {
    p.lengths.push_back(list[i] * factor);
    p.period += list[i] * factor;
  }
  return p;
}

namespace {

constexpr double kMaxArcStep = 0.2617993877991494;  // 15 degrees
// Arcs of a radius above this many pixels draw their dashes as chords of
// their own, past the range where the device draws arcs.
constexpr double kLargeArcPixels = 16384;

// The piece of an ellipse from parameter t0 to t1 as chords of about ten
// pixels.
void DrawChords(Canvas& c, const ViewTransform& t, const EllipseShape& e, double t0, double t1) {
  // The step is an angle in radians: ten pixels in drawing units over the larger radius, at most
  // 15 degrees. With 0.5 units per pixel and a radius of 20000 it is 5 / 20000 = 0.00025.
  const double step = std::min(t.m_UnitsPerPixelX * 10 / std::max(e.xr, e.yr), kMaxArcStep);
  double x, y;
  int lx, ly, px, py;
  e.PointAt(t0, &x, &y);
  t.WorldToScreen(x, y, &lx, &ly, 0);
  c.MoveTo(lx, ly);
  long guard = 0;
  for (double a = t0 + step; a < t1 && guard < 1000000; a += step, ++guard) {
    // Stops when the step is too small to change a in double precision; the loop would otherwise
    // stand still until the guard ran out.
    if (a + step <= a) break;
    e.PointAt(a, &x, &y);
    t.WorldToScreen(x, y, &px, &py, 0);
    // A point on the pixel last drawn to adds nothing. lx, ly stay there, so the next chord still
    // joins on.
    if (px == lx && py == ly) continue;
    c.LineTo(px, py);
    lx = px;
    ly = py;
  }
  // The end point is drawn on its own, so the piece ends exactly at t1 even when t1 lies less than
  // a step away or the loop stopped early.
  e.PointAt(t1, &x, &y);
  t.WorldToScreen(x, y, &px, &py, 0);
  c.LineTo(px, py);
}

int TruncPixels(double v) {
  // Not a number, zero and negative widths give 0. The cap comes before the cast because
  // converting a double too large for an int is undefined; 12.9 becomes 12.
  if (!(v == v) || v <= 0) return 0;
  return v >= 1000 ? 1000 : static_cast<int>(v);
}

}  // namespace

// The callers pass the pen's width as margin, so that a thick line running just outside the window
// still paints the part of its width that reaches in.
ClipWindow ClipWindow::Of(const ViewTransform& t, double margin) {
  return {t.m_ClipXMin - margin, t.m_ClipXMax + margin, t.m_ClipYMin - margin,
          t.m_ClipYMax + margin};
}

const std::uint16_t* PrimitivePainter::StrokePattern(const PrimitiveRecord* r,
                                                     const DrawArgs& a) const {
  // Source 1 takes the record's own line type, 2 the argument's low byte, 4 the caller's list. Any
  // other source gives null, which DashPattern::From turns into an empty pattern and the stroke is
  // solid.
  switch (a.ltype_source) {
    case 1: return tables_.ltype_pattern[r->ltype()].data();
    case 2: return tables_.ltype_pattern[a.ltype_arg & 0xFF].data();
    case 4: return a.pattern;
    default: return nullptr;
  }
}

int PrimitivePainter::TrueWidthPixels(const PrimitiveRecord* r, const DrawArgs& a) const {
  double width;
  // Widths by colour override the other sources. In the last case width_arg is the width itself
  // and not an index into width_mm.
  if (tables_.pen_width_by_color) width = tables_.color_pen_width[r->color()];
  else if (a.width_source == 1) width = tables_.width_mm[r->width()];
  else if (a.width_source == 2) width = tables_.width_mm[a.width_arg & 0xFF];
  else width = a.width_arg;
  // Hundredths are scaled to drawing units, then to pixels: width 50 at drawing scale 1 and 4
  // pixels a unit gives 50 x 0.01 x 4 = 2. Less than a pixel gives 0.
  return TruncPixels(width * 0.01 / tables_.drawing_scale * t_->m_ScaleX);
}

// ---------------------------------------------------------------------------
// Segments.

void PrimitivePainter::DrawPatternSegment(Canvas& c, double x1, double y1, double x2, double y2,
                                          const std::uint16_t* pattern) {
  const ViewTransform& t = *t_;
  DashPattern p = DashPattern::From(pattern, 0.01 / tables_.drawing_scale);
  const double l = std::hypot(x2 - x1, y2 - y1);
  auto piece = [&](double ax, double ay, double bx, double by) {
    if (!t.ClipSegment(&ax, &ay, &bx, &by)) return;
    int px1, py1, px2, py2;
    t.WorldToScreen(ax, ay, &px1, &py1, 0);
    t.WorldToScreen(bx, by, &px2, &py2, 0);
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
  };
  // Dashes finer than a pixel could not be told apart, so the segment is drawn solid. The length
  // test also keeps l = 0 and a length that is not a number away from the divisions by l below.
  if (!p.usable() || !(l * t.m_ScaleX >= 1.0) || p.period * t.m_ScaleX < 1.0) {
    piece(x1, y1, x2, y2);
    return;
  }
  // Shrinks the pattern so that one whole period fits a short segment: l = 3 with lengths 3 and 1
  // gives a factor of 0.75 and lengths 2.25 and 0.75.
  if (s_->bLTypeFit && l < p.period) {
    const double fit = l / p.period;
    for (double& v : p.lengths) v *= fit;
    p.period = l;
  }
  const double ux = (x2 - x1) / l, uy = (y2 - y1) / l;
  const ClipWindow clip = ClipWindow::Of(t, c.pen().width * t.m_UnitsPerPixelX);
  std::vector<Interval> visible;
  double d0, d1;
  // SegmentSpan gives fractions of the segment and the walk wants distances: 0.25 of l = 40
  // becomes 10. A segment outside the window leaves the list empty.
  if (clip.SegmentSpan(x1, y1, x2, y2, &d0, &d1)) visible.push_back({d0 * l, d1 * l});
  DashPhase phase = DashPhase::Start(p);
  const double last = WalkDashes(p, l, visible, &phase, [&](double a, double b) {
    piece(x1 + a * ux, y1 + a * uy, x1 + b * ux, y1 + b * uy);
  });
  // A line that would end in a gap gets a stroke from the distance the walk returned to its end
  // point, so that its end shows.
  if (!phase.drawing() && s_->bLTypeExtend)
    piece(x1 + last * ux, y1 + last * uy, x2, y2);
}

// ---------------------------------------------------------------------------
// Circular and elliptic arcs, walked by distance on the circle of the
// larger radius.

void PrimitivePainter::DrawPatternArc(Canvas& c, double x, double y, double r, double start,
                                      double end, const std::uint16_t* pattern) {
  if (!(r > 0) || !std::isfinite(r)) return;
  const ViewTransform& t = *t_;
  const DashPattern p = DashPattern::From(pattern, 0.01 / tables_.drawing_scale);
  const bool whole = start == 0 && end == 360;
  if (!p.usable() || p.period * t.m_ScaleX < 1.0) {
    if (whole) DrawCircleOutline(c, x, y, r);
    else DrawArcOutline(c, x, y, r, start, end);
    return;
  }
  // Arcs may pass through 0 degrees: 350 to 10 gives 360 - 350 + 10 = 20. Equal angles give a full
  // turn of 360.
  const double sweep = start < end ? end - start : 360 - start + end;
  const double total = r * sweep * kDegToRad;
  const ClipWindow clip = ClipWindow::Of(t, c.pen().width * t.m_UnitsPerPixelX);
  const EllipseShape shape{x, y, r, r, 0};
  const std::vector<Interval> visible =
      VisibleParameterSpans(shape, start * kDegToRad, sweep * kDegToRad, clip, r);
  const bool large = r * t.m_ScaleX > kLargeArcPixels;
  auto piece = [&](double a, double b) {
    // Drops slivers left by rounding: their two angles could come out equal, which the sweep above
    // reads as a full turn.
    if (b - a <= total * 1e-12) return;
    if (large) {
      // The chords take the angles as they are, not normalized, since DrawChords needs t0 below t1
      // even when the piece passes 360 degrees.
      DrawChords(c, t, shape, start * kDegToRad + a / r, start * kDegToRad + b / r);
      return;
    }
    // Distance over radius is the angle in radians. From a start of 350 degrees a dash may end at
    // 370, hence the normalizing.
    double s = start + a / r * kRadToDeg, e = start + b / r * kRadToDeg;
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    // A single dash round the whole circle would normalize to one and the same direction at both
    // ends, so it is drawn as a circle.
    if (b - a >= total && whole) DrawCircleOutline(c, x, y, r);
    else DrawArcOutline(c, x, y, r, s, e);
  };
  DashPhase phase = DashPhase::Start(p);
  const double last = WalkDashes(p, total, visible, &phase, piece);
  if (!phase.drawing() && s_->bLTypeExtend) piece(last, total);
}

void PrimitivePainter::DrawPatternCircle(Canvas& c, double x, double y, double r,
                                         const std::uint16_t* pattern) {
  // Exactly 0 and 360, because DrawPatternArc knows a whole circle by comparing with these two
  // values.
  DrawPatternArc(c, x, y, r, 0, 360, pattern);
}

void PrimitivePainter::DrawPatternEllipticArc(Canvas& c, double cx, double cy, double xr,
                                              double yr, double start, double end,
                                              double rotation, const std::uint16_t* pattern) {
  if (!(xr > 0) || !(yr > 0) || !std::isfinite(xr) || !std::isfinite(yr)) return;
  const ViewTransform& t = *t_;
  const DashPattern p = DashPattern::From(pattern, 0.01 / tables_.drawing_scale);
  if (!p.usable() || p.period * t.m_ScaleX < 1.0) {
    DrawEllipticArcOutline(c, cx, cy, xr, yr, start, end, rotation);
    return;
  }
  // Distances are measured on the circle of radius R, so dashes shorten where the ellipse bends
  // away from it. With radii 100 and 50, a dash of 10 spans 0.1 radian: about 10 long near the
  // ends of the short axis but about 5 near those of the long one.
  const double R = std::max(xr, yr);
  const double sweep = start < end ? end - start : 360 - start + end;
  const double total = R * sweep * kDegToRad;
  const ClipWindow clip = ClipWindow::Of(t, c.pen().width * t.m_UnitsPerPixelX);
  const EllipseShape shape{cx, cy, xr, yr, rotation * kDegToRad};
  const std::vector<Interval> visible =
      VisibleParameterSpans(shape, start * kDegToRad, sweep * kDegToRad, clip, R);
  const bool large = R * t.m_ScaleX > kLargeArcPixels;
  auto piece = [&](double a, double b) {
    if (b - a <= total * 1e-12) return;
    if (large) {
      DrawChords(c, t, shape, start * kDegToRad + a / R, start * kDegToRad + b / R);
      return;
    }
    double s = start + a / R * kRadToDeg, e = start + b / R * kRadToDeg;
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    if (b - a >= total) {
      s = start;
      e = start + 360;
    }
    DrawEllipticArcOutline(c, cx, cy, xr, yr, s, e, rotation);
  };
  DashPhase phase = DashPhase::Start(p);
  const double last = WalkDashes(p, total, visible, &phase, piece);
  if (!phase.drawing() && s_->bLTypeExtend) piece(last, total);
}

void PrimitivePainter::DrawPatternEllipse(Canvas& c, double cx, double cy, double xr, double yr,
                                          double rotation, const std::uint16_t* pattern) {
  DrawPatternEllipticArc(c, cx, cy, xr, yr, 0, 360, rotation, pattern);
}

// ---------------------------------------------------------------------------
// Polylines: one walk over all members, the phase carried across corners.

void PrimitivePainter::DrawPatternPolyline(Canvas& c, const PrimitiveRecord* poly, int available,
                                           const std::uint16_t* pattern) {
  const ViewTransform& t = *t_;
  // The count includes the head, so members start at 1. It is cut to the records available, so a
  // wrong count does not lead past the array.
  const int n = std::min<int>(std::max<int>(poly->nrec(), 1), available);
  const DashPattern p = DashPattern::From(pattern, 0.01 / tables_.drawing_scale);
  const bool dashed = p.usable() && p.period * t.m_ScaleX >= 1.0;
  const ClipWindow clip = ClipWindow::Of(t, c.pen().width * t.m_UnitsPerPixelX);
  auto seg = [&](double ax, double ay, double bx, double by) {
    if (!t.ClipSegment(&ax, &ay, &bx, &by)) return;
    int px1, py1, px2, py2;
    t.WorldToScreen(ax, ay, &px1, &py1, 0);
    t.WorldToScreen(bx, by, &px2, &py2, 0);
    c.MoveTo(px1, py1);
    c.LineTo(px2, py2);
  };
  // Lives outside the loop, since each dashed member's walk picks up the phase the one before it
  // left.
  DashPhase phase = DashPhase::Start(p);
  // The gap part of the last member, drawn when the walk ends in a gap.
  std::function<void()> extend_last;
  for (int i = 1; i < n;) {
    const PrimitiveRecord* m = poly + i;
    const int step = std::max<int>(m->nrec(), 1);
    if (m->type() == geometry::OBJ_LINE) {
      double x1 = Get(m, f::line::x1), y1 = Get(m, f::line::y1);
      double x2 = Get(m, f::line::x2), y2 = Get(m, f::line::y2);
      // Turned in local copies, before length and clipping are worked out; the records stay as
      // they are.
      if (t.DrafterRotates()) {
        t.RotateToView(x1, y1, &x1, &y1);
        t.RotateToView(x2, y2, &x2, &y2);
      }
      const double l = std::hypot(x2 - x1, y2 - y1);
      if (!std::isfinite(l) || l == 0) {
      } else if (!dashed || l * t.m_ScaleX < 1.0) {
        // A member under a pixel long is drawn solid and leaves the phase and extend_last
        // untouched.
        seg(x1, y1, x2, y2);
      } else {
        const double ux = (x2 - x1) / l, uy = (y2 - y1) / l;
        std::vector<Interval> visible;
        double d0, d1;
        if (clip.SegmentSpan(x1, y1, x2, y2, &d0, &d1)) visible.push_back({d0 * l, d1 * l});
        const double last = WalkDashes(p, l, visible, &phase, [&](double a, double b) {
          seg(x1 + a * ux, y1 + a * uy, x1 + b * ux, y1 + b * uy);
        });
        // Copies the member's values because it runs after the loop, when they are gone; seg
        // outlives the loop and can be held by reference.
        extend_last = [=, &seg] { seg(x1 + last * ux, y1 + last * uy, x2, y2); };
      }
    } else if (m->type() == geometry::OBJ_ARC && i + 1 < n) {
      double x = Get(m, f::circle::x), y = Get(m, f::circle::y);
      const double r = Get(m, f::circle::r);
      double s = Get(m, f::circle::sdeg), e = Get(m, f::circle::edeg);
      if (r > 0 && std::isfinite(r) && std::isfinite(x) && std::isfinite(y) && std::isfinite(s) &&
          std::isfinite(e)) {
        // The turn comes first, as the sweep and the visible spans below are measured against the
        // window in view coordinates.
        TurnArcToView(t, &x, &y, &s, &e);
        if (!dashed) {
          DrawArcOutline(c, x, y, r, s, e);
        } else {
          const bool reverse = (m->flag() & 0x10) != 0;
          const double sweep = s < e ? e - s : 360 - s + e;
          const double total = r * sweep * kDegToRad;
          // Walked from the end back to the start when reversed: the
          // distance runs the other way along the same arc.
          const EllipseShape shape{x, y, r, r, 0};
          std::vector<Interval> visible =
              VisibleParameterSpans(shape, s * kDegToRad, sweep * kDegToRad, clip, r);
          // The spans were measured from s, the walk runs from e. With total 100, spans 10-30 and
          // 60-80 become 70-90 and 20-40, and reversing the list puts them back in ascending
          // order.
          if (reverse) {
            for (Interval& v : visible) v = {total - v.second, total - v.first};
            std::reverse(visible.begin(), visible.end());
          }
          const bool large = r * t.m_ScaleX > kLargeArcPixels;
          auto piece = [=, this, &c](double a, double b) {
            if (b - a <= total * 1e-12) return;
            // Turns walk distances back into distances from s: 20 to 40 of 100 becomes 60 to 80.
            // Swapping the ends keeps from below to, as both ways of drawing need.
            double from = reverse ? total - b : a, to = reverse ? total - a : b;
            if (large) {
              DrawChords(c, *t_, shape, s * kDegToRad + from / r, s * kDegToRad + to / r);
              return;
            }
            double as = s + from / r * kRadToDeg, ae = s + to / r * kRadToDeg;
            geometry::NormalizeAngleDeg(&as);
            geometry::NormalizeAngleDeg(&ae);
            DrawArcOutline(c, x, y, r, as, ae);
          };
          const double last = WalkDashes(p, total, visible, &phase, piece);
          extend_last = [=] { piece(last, total); };
        }
      }
    }
    // Steps over all records of a member, whatever its type; the minimum of 1 set above keeps a
    // count of 0 from looping forever.
    i += step;
  }
  // Done once, for the last member walked: a gap at an inner corner simply runs on into the next
  // member.
  if (dashed && !phase.drawing() && s_->bLTypeExtend && extend_last) extend_last();
}

// ---------------------------------------------------------------------------

void PrimitivePainter::DrawRubberCircle(Canvas& c, double x, double y, double r, ColorValue color,
                                        int style, int rop) {
  // Leaves before any canvas state is changed, so there is nothing to restore. A radius of 0 is
  // let through.
  if (!std::isfinite(x) || !std::isfinite(y) || !(r >= 0) || !std::isfinite(r)) return;
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  const int old_rop = c.SetRop(rop);
  // For rop 7 the colour is first combined with the background colour; other modes draw it as
  // given.
  const ColorValue pen_color = rop == 7 ? XorPaletteColor(color, s_->BackColor) : color;
  c.SetPen({true, style >= 0 && style <= 4 ? style : 0, 1, pen_color});
  c.SetBrush({});
  DrawCircleOutline(c, x, y, r);
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
  c.SetRop(old_rop);
  // The pen was changed without the painter's cache knowing, so during a full paint the cached
  // colour and style are made to match no real value.
  if (painting_all_) cached_color_ = cached_style_ = -1;
}

}  // namespace view
