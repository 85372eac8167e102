// Ellipses and elliptic arcs: always drawn as polylines clipped to the
// view, and filled as polygons of their visible part.
#include <algorithm>
#include <cmath>

#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "view/render/primitive_painter.h"
#include "view/render/shape_geometry.h"

namespace view {

namespace f = geometry::fields;
using geometry::kDegToRad;
using geometry::kTwoPi;

namespace {

// Caps the angle between polyline points, so even a tiny full ellipse gets about 24 steps.
constexpr double kMaxArcStep = 0.2617993877991494;  // 15 degrees
// The numbers of the Windows raster operations R2_XORPEN, R2_COPYPEN and R2_MERGEPEN.
constexpr int kRopXor = 7, kRopCopy = 13, kRopMerge = 15;

bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Compares a bounding box with the clip window: 0 when they are apart, 1 when the box lies
// strictly inside, -1 when it touches or crosses the border. The box holds its lower x and y at 0
// and 1 and its upper x and y at 3 and 4; the z values at 2 and 5 play no part.
int Visibility(const ViewTransform& t, const double b[6]) {
  if (b[3] < t.m_ClipXMin || b[0] > t.m_ClipXMax || b[4] < t.m_ClipYMin || b[1] > t.m_ClipYMax)
    return 0;
  if (t.m_ClipXMin >= b[0] || b[3] >= t.m_ClipXMax || t.m_ClipYMin >= b[1] || b[4] >= t.m_ClipYMax)
    return -1;
  return 1;
}

// The pixels of the part of a filled ellipse inside `clip`, as one polygon:
// the ellipse's own stretches inside, joined along the window's border.
void BuildVisibleEllipsePolygon(const ViewTransform& t, const EllipseShape& e,
                                const ClipWindow& clip, std::vector<PixelPoint>* out) {
  const double R = std::max(e.xr, e.yr);
  // A step covers about 10 pixels along the larger radius. A radius of 100 pixels gives 0.1
  // radian, about 63 points in a full turn; one of 20 pixels would give 0.5 and is held to 15
  // degrees.
  const double step = std::min(t.m_UnitsPerPixelX * 10 / R, kMaxArcStep);
  auto emit = [&](double x, double y) {
    int px, py;
    t.WorldToScreen(x, y, &px, &py, 0);
    // Neighbouring points that fall on the same pixel are listed once.
    if (out->empty() || !(out->back() == PixelPoint{px, py})) out->push_back({px, py});
  };
  auto arc = [&](double from, double to) {
    double x, y;
    long guard = 0;
    for (double a = from; a < to && guard < 4000000; a += step, ++guard) {
      e.PointAt(a, &x, &y);
      emit(x, y);
      // Stops when the step is too small to change `a` in double precision; the loop would
      // otherwise repeat the same point until the guard ends it.
      if (a + step <= a) break;
    }
    // The end is added by itself, because the steps rarely land on it exactly.
    e.PointAt(to, &x, &y);
    emit(x, y);
  };
  double b[6];
  geometry::CalcEllipseBounds(e.cx, e.cy, e.xr, e.yr, e.rotation / kDegToRad, 0, 0, b[0], b[1],
                              b[2], b[3], b[4], b[5]);
  if (b[0] >= clip.xmin && b[3] <= clip.xmax && b[1] >= clip.ymin && b[4] <= clip.ymax) {
    arc(0, kTwoPi);
    return;
  }
  // Crossings with the border, each on its edge.
  std::vector<double> params;
  double c[2];
  const double edges[4] = {clip.xmin, clip.xmax, clip.ymin, clip.ymax};
  for (int k = 0; k < 4; ++k) {
    const int n = e.Crossings(k < 2, edges[k], c);
    for (int i = 0; i < n; ++i) {
      double x, y;
      e.PointAt(c[i], &x, &y);
      // Crossings are found along the edge's whole line, so those beyond the window's corners are
      // dropped here.
      const bool on_edge = k < 2 ? (y >= clip.ymin && y <= clip.ymax)
                                 : (x >= clip.xmin && x <= clip.xmax);
      if (on_edge) params.push_back(c[i]);
    }
  }
  const double corners[4][2] = {{clip.xmin, clip.ymin}, {clip.xmax, clip.ymin},
                                {clip.xmax, clip.ymax}, {clip.xmin, clip.ymax}};
  if (params.empty()) {
    // Without crossings either the window lies inside the ellipse and its four corners are the
    // polygon, or the ellipse lies inside the window and is taken whole. If neither holds, the
    // list stays empty and nothing is filled.
    if (e.Encloses(clip.xmin, clip.ymin)) {
      for (const auto& k : corners) emit(k[0], k[1]);
    } else if (clip.Contains(e.cx, e.cy)) {
      arc(0, kTwoPi);
    }
    return;
  }
  std::sort(params.begin(), params.end());
  const double W = clip.xmax - clip.xmin, H = clip.ymax - clip.ymin, P = 2 * (W + H);
  auto perimeter = [&](double x, double y) {  // counter-clockwise from the bottom left
    // Crossing points are computed and may miss their edge by a rounding error, so the match
    // allows a tolerance that grows with the coordinates.
    const double tol = 1e-9 * (1 + std::fabs(x) + std::fabs(y));
    if (std::fabs(y - clip.ymin) <= tol) return x - clip.xmin;
    if (std::fabs(x - clip.xmax) <= tol) return W + (y - clip.ymin);
    if (std::fabs(y - clip.ymax) <= tol) return W + H + (clip.xmax - x);
    return 2 * W + H + (clip.ymax - y);
  };
  // Distances of the corners along the border, in the order of `corners`. With W = 4 and H = 3
  // they are 0, 4, 7 and 11, and the whole border is 14.
  const double corner_param[4] = {0, W, W + H, 2 * W + H};
  for (std::size_t i = 0; i < params.size(); ++i) {
    const double a = params[i];
    // The stretch after the last crossing runs on past a full turn to the first one.
    const double z = i + 1 < params.size() ? params[i + 1] : params[0] + kTwoPi;
    double mx, my;
    // Between two neighbouring crossings the ellipse stays on one side of the border, so its
    // midpoint decides for the whole stretch.
    e.PointAt((a + z) / 2, &mx, &my);
    if (clip.Contains(mx, my)) {
      arc(a, z);
      continue;
    }
    double ax, ay, zx, zy;
    e.PointAt(a, &ax, &ay);
    e.PointAt(z, &zx, &zy);
    emit(ax, ay);
    const double pa = perimeter(ax, ay);
    double pz = perimeter(zx, zy);
    // Keeps the walk going counter-clockwise past the bottom left corner. With W = 4 and H = 3,
    // leaving at 13 and coming back at 2 makes the end 16; of both laps' corners only the one at 0
    // + 14 lies between, so it alone is added.
    if (pz < pa) pz += P;
    for (int lap = 0; lap < 2; ++lap)
      for (int k = 0; k < 4; ++k) {
        const double q = corner_param[k] + lap * P;
        if (q > pa && q < pz) emit(corners[k][0], corners[k][1]);
      }
  }
}

}  // namespace

int PrimitivePainter::TestEllipseVisibility(double cx, double cy, double xr, double yr,
                                            double rotation) const {
  double b[6];
  geometry::CalcEllipseBounds(cx, cy, xr, yr, rotation, 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  return Visibility(*t_, b);
}

// The angles are ignored, so an arc that is out of view can still count as visible. The clipping
// in DrawClippedEllipsePolyline then draws nothing for it.
int PrimitivePainter::TestEllipticArcVisibility(double cx, double cy, double xr, double yr,
                                                double, double, double rotation) const {
  // The box of the whole ellipse holds the arc's.
  return TestEllipseVisibility(cx, cy, xr, yr, rotation);
}

int PrimitivePainter::DrawEllipseOutline(Canvas& c, double cx, double cy, double xr, double yr,
                                         double rotation) {
  const int v = TestEllipseVisibility(cx, cy, xr, yr, rotation);
  if (v != 0) DrawClippedEllipsePolyline(c, cx, cy, xr, yr, 0, 360, rotation);
  return v;
}

int PrimitivePainter::DrawEllipticArcOutline(Canvas& c, double cx, double cy, double xr,
                                             double yr, double start, double end,
                                             double rotation) {
  const int v = TestEllipticArcVisibility(cx, cy, xr, yr, start, end, rotation);
  if (v != 0) DrawClippedEllipsePolyline(c, cx, cy, xr, yr, start, end, rotation);
  return v;
}

// Splits the sweep at its crossings with the clip window, sorts the cuts by angle and draws the
// pieces whose midpoint is in view. Angles come in degrees and are stepped in radians.
void PrimitivePainter::DrawClippedEllipsePolyline(Canvas& c, double cx, double cy, double xr,
                                                  double yr, double start, double end,
                                                  double rotation) {
  // The radii are tested before the step is worked out, which divides by the larger one.
  if (!Finite({cx, cy, xr, yr, start, end, rotation}) || !(xr > 0) || !(yr > 0)) return;
  const ViewTransform& t = *t_;
  // A sweep through zero is unrolled: 350 to 10 becomes 350 to 370.
  if (end < start) end += 360;
  const double step = std::min(t.m_UnitsPerPixelX * 10 / std::max(xr, yr), kMaxArcStep);
  const EllipseShape e{cx, cy, xr, yr, rotation * kDegToRad};
  const double sr = start * kDegToRad, er = end * kDegToRad;
  struct Entry {
    double x, y, a;
  };
  // Room for the start, two crossings on each of four edges and the end, 10 in all. The bound of 9
  // in the loop below keeps the last place for the end.
  Entry list[10];
  int n = 0;
  e.PointAt(sr, &list[0].x, &list[0].y);
  list[n++].a = sr;
  const double edges[4] = {t.m_ClipXMax, t.m_ClipYMax, t.m_ClipXMin, t.m_ClipYMin};
  for (int k = 0; k < 4; ++k) {
    double params[2];
    const int count = e.Crossings(k % 2 == 0, edges[k], params);
    for (int i = 0; i < count && n < 9; ++i) {
      // Raised by full turns until it is not before the start, to compare with the unrolled end:
      // in a sweep from 350 to 370 degrees a crossing at 5 becomes 365 and is kept.
      double a = params[i];
      while (a < sr) a += kTwoPi;
      if (a >= er) continue;
      Entry& entry = list[n++];
      e.PointAt(a, &entry.x, &entry.y);
      entry.a = a;
    }
  }
  // The start is already first and the end is added afterwards, so only the crossings are sorted.
  std::sort(list + 1, list + n, [](const Entry& p, const Entry& q) { return p.a < q.a; });
  e.PointAt(er, &list[n].x, &list[n].y);
  list[n++].a = er;
  for (int i = 0; i + 1 < n; ++i) {
    const Entry& p = list[i];
    const Entry& q = list[i + 1];
    // Cuts at the same angle, as at a window corner, leave an empty piece.
    if (!(q.a > p.a)) continue;
    double mx, my;
    e.PointAt((p.a + q.a) / 2, &mx, &my);
    if (mx < t.m_ClipXMin || mx > t.m_ClipXMax || my < t.m_ClipYMin || my > t.m_ClipYMax)
      continue;
    int lx, ly;
    t.WorldToScreen(p.x, p.y, &lx, &ly, 0);
    c.MoveTo(lx, ly);
    long guard = 0;
    for (double a = p.a + step; a < q.a && guard < 4000000; a += step, ++guard) {
      if (a + step <= a) break;
      double x, y;
      e.PointAt(a, &x, &y);
      int px, py;
      t.WorldToScreen(x, y, &px, &py, 0);
      // `lx` and `ly` hold the last pixel drawn to, so steps within one pixel add no calls.
      if (px == lx && py == ly) continue;
      c.LineTo(px, py);
      lx = px;
      ly = py;
    }
    int qx, qy;
    t.WorldToScreen(q.x, q.y, &qx, &qy, 0);
    // Drawn even when it is the starting pixel, so a piece smaller than a pixel still makes one
    // LineTo.
    c.LineTo(qx, qy);
  }
}

int PrimitivePainter::DrawEllipsePrimitive(Canvas& c, const PrimitiveRecord* r, int available,
                                           const DrawArgs& a) {
  if (available < 2) return 0;
  double cx = Get(r, f::ellipse::x), cy = Get(r, f::ellipse::y);
  const double xr = Get(r, f::ellipse::xr), yr = Get(r, f::ellipse::yr);
  double rot = Get(r, f::ellipse::rotate);
  if (!Finite({cx, cy, xr, yr, rot})) return 0;
  if (t_->DrafterRotates()) {
    // From here the centre and rotation are in the view's frame, which the visibility test and the
    // outline work in.
    t_->RotateToView(cx, cy, &cx, &cy);
    rot -= t_->m_DraftAngle;
    geometry::NormalizeAngleDeg(&rot);
  }
  if (TestEllipseVisibility(cx, cy, xr, yr, rot) == 0) return 0;
  if (PrintFiltered(c, r)) return 0;
  // Filled before the stroke so that the outline lies on top; a skipped stroke still leaves the
  // fill. FillEllipse reads the record again and applies the drafter's turn itself, so it must not
  // be given the turned values.
  if (Get(r, f::ellipse::fillcolor) != 0 && FillOn(c)) FillEllipse(c, r, a.mode, a.color_arg);
  const Stroke s = ResolveStroke(c, r, a, false);
  if (s.path == Path::kSkip) return 0;
  if (s.path == Path::kTrueWidth || s.path == Path::kThinPattern)
    DrawPatternEllipse(c, cx, cy, xr, yr, rot, StrokePattern(r, a));
  else
    DrawEllipseOutline(c, cx, cy, xr, yr, rot);
  FinishStroke(c, s);
  return 0;
}

int PrimitivePainter::DrawEllipticArcPrimitive(Canvas& c, const PrimitiveRecord* r,
                                               int available, const DrawArgs& a) {
  if (available < 2) return 0;
  double cx = Get(r, f::ellipse::x), cy = Get(r, f::ellipse::y);
  const double xr = Get(r, f::ellipse::xr), yr = Get(r, f::ellipse::yr);
  double rot = Get(r, f::ellipse::rotate);
  double s = Get(r, f::ellipse::sdeg), e = Get(r, f::ellipse::edeg);
  if (!Finite({cx, cy, xr, yr, rot, s, e})) return 0;
  if (t_->DrafterRotates()) {
    t_->RotateToView(cx, cy, &cx, &cy);
    // The start and end angles are measured from the ellipse's own axis, so the turn is taken off
    // the rotation alone.
    rot -= t_->m_DraftAngle;
    geometry::NormalizeAngleDeg(&rot);
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
  }
  if (TestEllipticArcVisibility(cx, cy, xr, yr, s, e, rot) == 0) return 0;
  if (PrintFiltered(c, r)) return 0;
  const Stroke st = ResolveStroke(c, r, a, false);
  if (st.path == Path::kSkip) return 0;
  if (st.path == Path::kTrueWidth || st.path == Path::kThinPattern)
    DrawPatternEllipticArc(c, cx, cy, xr, yr, s, e, rot, StrokePattern(r, a));
  else
    DrawEllipticArcOutline(c, cx, cy, xr, yr, s, e, rot);
  FinishStroke(c, st);
  return 0;
}

void PrimitivePainter::FillEllipse(Canvas& c, const PrimitiveRecord* r, int mode,
                                   std::uint32_t color_arg) {
  const ViewTransform& t = *t_;
  double cx = Get(r, f::ellipse::x), cy = Get(r, f::ellipse::y);
  const double xr = Get(r, f::ellipse::xr), yr = Get(r, f::ellipse::yr);
  double rot = Get(r, f::ellipse::rotate);
  if (!Finite({cx, cy, xr, yr, rot}) || !(xr > 0) || !(yr > 0)) return;
  if (t.DrafterRotates()) {
    t.RotateToView(cx, cy, &cx, &cy);
    rot -= t.m_DraftAngle;
    geometry::NormalizeAngleDeg(&rot);
  }
  const double R = std::max(xr, yr);
  // Nothing is filled when the larger radius is under one pixel or its pixel length would not fit
  // an int. The vertical scale can be negative, hence fabs.
  if (R * std::fabs(t.m_ScaleY) > 2147483647.0 || R * t.m_ScaleX < 1) return;
  // Only the part inside a slightly widened view is filled, so the point
  // count follows the view's size, not the ellipse's.
  const ClipWindow clip = ClipWindow::Of(t, 2 * t.m_UnitsPerPixelX);
  std::vector<PixelPoint> polygon;
  BuildVisibleEllipsePolygon(t, EllipseShape{cx, cy, xr, yr, rot * kDegToRad}, clip, &polygon);
  if (polygon.size() < 3) return;
  FillPixelPolygon(c, polygon, mode, Get(r, f::ellipse::fillcolor), Get(r, f::ellipse::fillrgb),
                   Get(r, f::ellipse::tp), color_arg);
}

void PrimitivePainter::FillPixelPolygon(Canvas& c, const std::vector<PixelPoint>& polygon,
                                        int mode, int fill_index, ColorValue fillrgb, int tp,
                                        std::uint32_t color_arg) {
  if (polygon.size() < 3) return;
  const ViewTransform& t = *t_;
  const ColorValue color = ResolveFillRgb(c, mode, fill_index, fillrgb, color_arg);
  // Blending needs a raster target and plain copying; in any other case `tp` is ignored and the
  // polygon is filled solid.
  if (tp != 0 && c.rop() == kRopCopy && mode != kModeErase && c.IsRaster()) {
    // Transparent: blend the shape over what the target already shows.
    int left = polygon[0].x, right = left, top = polygon[0].y, bottom = top;
    for (const PixelPoint& p : polygon) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    // The right and bottom of a PixelRect are exclusive, so one is added to the largest pixel
    // before the box is cut to the client.
    const PixelRect box{std::max(left, static_cast<int>(t.m_ScrLeft)),
                        std::max(top, static_cast<int>(t.m_ScrTop)),
                        std::min(right + 1, static_cast<int>(t.m_ScrRight)),
                        std::min(bottom + 1, static_cast<int>(t.m_ScrBottom))};
    if (box.empty()) return;
    std::vector<PixelPoint> local;
    local.reserve(polygon.size());
    // The blend takes points relative to the box; those outside the client may be negative or
    // beyond its size.
    for (const PixelPoint& p : polygon) local.push_back({p.x - box.left, p.y - box.top});
    BlendPolygonFill(c, box, local, color, tp);
    return;
  }
  const int old_rop = c.rop();
  // An exclusive-or in force is kept. Otherwise the fill merges only with bPaintOR on a canvas
  // that is no printer and outside erasing, and copies in the remaining cases.
  if (old_rop != kRopXor)
    c.SetRop(s_->bPaintOR && !c.IsPrinter() && mode != kModeErase ? kRopMerge : kRopCopy);
  const PenDescription old_pen = c.pen();
  const BrushDescription old_brush = c.brush();
  // Without a null pen, Polygon would also draw a border with the current pen.
  c.SetPen({true, kPenNull, 0, 0});
  c.SetBrush({true, color});
  c.Polygon(polygon.data(), static_cast<int>(polygon.size()));
  c.SetPen(old_pen);
  c.SetBrush(old_brush);
  c.SetRop(old_rop);
  // The pen was set here without going through the cached colour and style, so both are reset to a
  // value that marks them as unknown.
  if (painting_all_) cached_color_ = cached_style_ = -1;
}

}  // namespace view
