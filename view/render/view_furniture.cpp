/*
 * Draws the view's furniture over a canvas: the 2D or 3D grid, arrow heads, point marks, the axis
 * icon and the paper frame. World points generally go through ToViewFrame, are tested or clipped
 * in the view frame, and then become pixels through WorldToScreen. The two Make functions gather
 * settings from the document into plain structures, which the Draw functions take together with a
 * ViewTransform. Grid lines and dots go to the window and, when there is one, to the backing
 * canvas.
 */
#include "view/render/view_furniture.h"

#include <algorithm>
#include <cmath>

#include "document/orvane_doc.h"
#include "fileio/native_drawing.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "view/paint_pass.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace {

constexpr int kRopCopy = 13;
// The face of the system's default GUI font, which the axis icon's letters
// are written in.
constexpr char kDefaultGuiFontFace[] = "MS UI Gothic";
constexpr double kPi = 3.14159265358979323846;

bool Finite(double v) { return std::isfinite(v); }

// Written as a positive test, so that NaN, infinity, zero and negative steps all fail; the grid
// code divides by the step and relies on this.
bool UsableStep(double step) { return std::isfinite(step) && step > 0; }

// Puts back the pen, brush and raster operation of a canvas on leaving.
class CanvasStateGuard {
 public:
  // Takes its copies at construction, so it must be made before the first SetPen, SetBrush or
  // SetRop it is to undo. It keeps a reference, so the canvas must outlive it. The current drawing
  // position is not restored.
  explicit CanvasStateGuard(Canvas& c) : c_(c), pen_(c.pen()), brush_(c.brush()), rop_(c.rop()) {}
  ~CanvasStateGuard() {
    c_.SetPen(pen_);
    c_.SetBrush(brush_);
    c_.SetRop(rop_);
  }
  // Not copyable: a second guard would put the old state back at the end of its own life, possibly
  // in the middle of the drawing.
  CanvasStateGuard(const CanvasStateGuard&) = delete;
  CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

 private:
  Canvas& c_;
  PenDescription pen_;
  BrushDescription brush_;
  int rop_;
};

void SetDot(Canvas& c, int x, int y, ColorValue color) { c.FillRect({x, y, x + 1, y + 1}, color); }

bool InWindow(const ViewTransform& t, double x, double y) {
  return x >= t.m_WinXMin && x <= t.m_WinXMax && y >= t.m_WinYMin && y <= t.m_WinYMax;
}

// A world point turned by a turned display and projected into the view
// frame, with its depth (the z value in plan).
void ToViewFrame(const ViewTransform& t, double x, double y, double z, double* u, double* v,
                 double* depth) {
  // Overwrites the local copies of x and y, so the projection below starts from the turned point.
  // The turn comes first in plan as well as in the 3D projections.
  if (t.DrafterRotates()) t.RotateToView(x, y, &x, &y);
  if (t.m_nProjection == kPlan2D) {
    *u = x;
    *v = y;
    *depth = z;
    return;
  }
  t.ProjectToView(x, y, z, u, v, depth);
}

// The view-frame position of a world point when it is visible: in
// perspective divided by its depth, elsewhere inside the visible window.
bool VisiblePoint(const ViewTransform& t, double x, double y, double z, double* u, double* v) {
  // On this early exit u and v are left unwritten, and after a later false they hold an unusable
  // position, so callers may read them only when the result is true.
  if (!Finite(x) || !Finite(y) || !Finite(z)) return false;
  double d;
  ToViewFrame(t, x, y, z, u, v, &d);
  if (t.m_nProjection == kPerspective) {
    if (t.PerspectiveOutCode(*u, *v, d) != 0 || d < kNearDepth) return false;
    t.PerspectiveDivide(u, v, &d);
    return true;
  }
  return InWindow(t, *u, *v);
}

// Projects and clips a world segment and strokes what is left with the pen
// in force; false when nothing was left.
bool StrokeWorldSegment(Canvas& c, const ViewTransform& t, const double a[3], const double b[3]) {
  // Perspective needs two clips in this order: the first works on the segment with its depths, the
  // second cuts the remaining flat segment to the window. Pen and raster operation are the
  // caller's business; nothing is set here.
  double x1, y1, z1, x2, y2, z2;
  ToViewFrame(t, a[0], a[1], a[2], &x1, &y1, &z1);
  ToViewFrame(t, b[0], b[1], b[2], &x2, &y2, &z2);
  if (t.m_nProjection == kPerspective) {
    if (!t.ClipPerspectiveSegment(&x1, &y1, &z1, &x2, &y2, &z2)) return false;
  }
  if (!t.ClipSegment(&x1, &y1, &x2, &y2)) return false;
  int px1, py1, px2, py2;
  t.WorldToScreen(x1, y1, &px1, &py1, 0);
  t.WorldToScreen(x2, y2, &px2, &py2, 0);
  c.MoveTo(px1, py1);
  c.LineTo(px2, py2);
  return true;
}

// Turns (x, y, z) about the unit axis n by `degrees`, counter-clockwise
// seen from the tip of n.
void TurnAbout(double p[3], const double n[3], double degrees) {
  // Rodrigues' rotation formula. The dot and cross products are taken before the loop because the
  // loop overwrites p. With p = (1,0,0), n = (0,0,1) and 90 degrees the cross product is (0,1,0),
  // and p becomes (0,1,0). An n that is not of unit length would also scale the result.
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double dot = n[0] * p[0] + n[1] * p[1] + n[2] * p[2];
  const double cross[3] = {n[1] * p[2] - n[2] * p[1], n[2] * p[0] - n[0] * p[2],
                           n[0] * p[1] - n[1] * p[0]};
  for (int i = 0; i < 3; ++i) p[i] = p[i] * c + cross[i] * s + n[i] * dot * (1 - c);
}

bool Normalise(double v[3]) {
  const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The negated test catches NaN as well as zero length. On false the vector is left as it was, so
  // the caller can still use its old components.
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= len;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid.

GridSources MakeGridSources(const document::COrvaneDoc& doc, const PaintSettings& s) {
  GridSources g;
  g.unit_factor = doc.page_settings().length_unit_factor;
  const double* e = doc.extents();
  // The order is the three lower bounds, then the three upper ones; DrawGrid3D picks box corners
  // by pairing entry i with entry i + 3.
  for (int i = 0; i < 6; ++i) g.extent[i] = e[i];
  g.draw_lines = s.bGrid3DDrawLine != 0;
  g.ratio = s.Grid3DRatio;
  return g;
}

void DrawGrid(Canvas& window, Canvas* backing, const ViewTransform& t, const GridSources& g,
              ColorValue color) {
  if (t.m_nProjection == kPlan2D) DrawGrid2D(window, backing, t, g.unit_factor, color);
  else DrawGrid3D(window, backing, t, g, color);
}

void DrawGrid2D(Canvas& window, Canvas* backing, const ViewTransform& t, double unit_factor,
                ColorValue color) {
  const double step_x = unit_factor * t.grid.spacing_x;
  const double step_y = unit_factor * t.grid.spacing_y;
  if (!UsableStep(step_x) || !UsableStep(step_y)) return;
  // Steps are compared in pixels, so the grid disappears as the view zooms out instead of filling
  // the window with dots. One axis that is too dense is enough to drop the whole grid.
  if (!(step_x * t.m_ScaleX > kMinGridStepPixels) || !(step_y * t.m_ScaleY > kMinGridStepPixels))
    return;
  double ox = t.grid.origin_x, oy = t.grid.origin_y;
  if (!Finite(ox) || !Finite(oy)) return;
  double xmin = t.m_WinXMin, xmax = t.m_WinXMax, ymin = t.m_WinYMin, ymax = t.m_WinYMax;
  // With a drafter that does not turn the display, the dots stand in the
  // drafter's frame: they are laid out over the box of the turned window
  // and turned back before they are tested.
  const bool drafter_frame = t.m_bDrafter != 0 && t.m_nDraftMode != 0;
  // The origin is turned whenever a drafter is on, but the window box only when the draft mode is
  // also non-zero. In the other case the window already stands in the turned frame, and turning it
  // again would shift the range.
  if (t.m_bDrafter != 0) t.RotateToView(ox, oy, &ox, &oy);
  if (drafter_frame) {
    const double cx[4] = {xmin, xmax, xmax, xmin}, cy[4] = {ymin, ymin, ymax, ymax};
    xmin = ymin = HUGE_VAL;
    xmax = ymax = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
      double rx, ry;
      t.RotateToView(cx[i], cy[i], &rx, &ry);
      xmin = std::min(xmin, rx); xmax = std::max(xmax, rx);
      ymin = std::min(ymin, ry); ymax = std::max(ymax, ry);
    }
  }
  // Snaps the start down to the lattice through the origin. With origin 3, step 10 and a window
  // from 25 to 60, x0 is 23 and nx is 4; the loop tries 23, 33, 43 and 53 and breaks at 63. The
  // dot at 23 is then dropped by the window test.
  const double x0 = std::floor((xmin - ox) / step_x) * step_x + ox;
  const double y0 = std::floor((ymin - oy) / step_y) * step_y + oy;
  // Counted loops: at coordinates far larger than the step, adding the step
  // would not move the running value.
  const double nx = std::ceil((xmax - x0) / step_x), ny = std::ceil((ymax - y0) / step_y);
  // The negated comparison also rejects NaN. The upper limit keeps the casts to int below in range
  // and bounds the work.
  if (!(nx >= 0 && ny >= 0) || nx > 1e5 || ny > 1e5) return;
  for (int j = 0; j < static_cast<int>(ny) + 1; ++j) {
    const double y = y0 + j * step_y;
    if (!(y < ymax)) break;
    for (int i = 0; i < static_cast<int>(nx) + 1; ++i) {
      const double x = x0 + i * step_x;
      if (!(x < xmax)) break;
      double wx = x, wy = y;
      if (drafter_frame) t.RotateToWorld(x, y, &wx, &wy);
      // Needed in both frames: the first column and row can lie before the window, and in the
      // drafter's frame the box around the turned window is larger than the window itself.
      if (!InWindow(t, wx, wy)) continue;
      int px, py;
      t.WorldToScreen(wx, wy, &px, &py, 0);
      SetDot(window, px, py, color);
      if (backing) SetDot(*backing, px, py, color);
    }
  }
}

namespace {

// The u and v spacings of the work-plane grid by plane kind and projection.
void WorkPlaneSteps(const ViewTransform& t, double* su, double* sv) {
  const double X = t.grid.spacing_x, Y = t.grid.spacing_y, Z = t.grid.spacing_z;
  const int p = t.m_nProjection;
  // Folds the projections into four columns of the tables below, whose entries index X, Y and Z as
  // 0, 1 and 2. For example, kind 2 with projection 4 takes column 1, which gives X along u and Y
  // along v; with projection 0 it takes Z along u and X along v.
  const int view = p <= 1 ? 0 : (p == 2 || p == 4) ? 1 : (p == 3 || p == 5) ? 2 : 3;
  const int kind = t.grid.kind;
  if (kind == 2 || kind == 4) {
    static const int u[4] = {2, 0, 2, 0}, v[4] = {0, 1, 1, 1};
    const double s[3] = {X, Y, Z};
    *su = s[u[view]];
    *sv = s[v[view]];
  } else if (kind == 3 || kind == 5) {
    static const int u[4] = {0, 2, 0, 0}, v[4] = {2, 1, 1, 1};
    const double s[3] = {X, Y, Z};
    *su = s[u[view]];
    *sv = s[v[view]];
  } else {
    // Kind 0 takes column 3, X along u and Y along v, whatever the projection; the remaining kinds
    // follow the view.
    const int effective = kind == 0 ? 3 : view;
    static const int u[4] = {0, 1, 0, 0}, v[4] = {1, 2, 2, 1};
    const double s[3] = {X, Y, Z};
    *su = s[u[effective]];
    *sv = s[v[effective]];
  }
}

struct PlaneRange {
  double ul, uh, vl, vh;
};

// Widens a range to whole steps counted from the plane's zero, so grid lines stay put while the
// view moves. The low side gets one step more than rounding needs: 3 to 17 with step 10 becomes
// -10 to 20. Both steps must be positive.
PlaneRange SnapOutward(double umin, double umax, double vmin, double vmax, double su, double sv) {
  return {std::floor(umin / su) * su - su, (std::floor(umax / su) + 1) * su,
          std::floor(vmin / sv) * sv - sv, (std::floor(vmax / sv) + 1) * sv};
}

}  // namespace

void DrawGrid3D(Canvas& window, Canvas* backing, const ViewTransform& view, const GridSources& g,
                ColorValue color) {
  // A copy: finding the window's corners on the plane uses the transform's
  // own work-plane state, which the view must not see changed.
  ViewTransform t = view;
  double su, sv;
  WorkPlaneSteps(t, &su, &sv);
  su *= g.unit_factor;
  sv *= g.unit_factor;
  if (!UsableStep(su) || !UsableStep(sv)) return;
  auto plane_to_world = [&](double u, double v, double out[3]) {
    t.WorkPlaneToWorld(u, v, 0, &out[0], &out[1], &out[2], 0);
  };
  if (t.m_nProjection != kPerspective) {
    // Projects one grid cell as a closed outline. With z set to 0 the normal's half length is the
    // cell's area as seen, and the two scales turn it into square pixels. A plane seen nearly
    // edge-on therefore draws nothing, not even its axes. Perspective skips the test.
    const double cu[5] = {0, su, su, 0, 0}, cv[5] = {0, 0, sv, sv, 0};
    double xs[5], ys[5], zs[5];
    for (int i = 0; i < 5; ++i) {
      double w[3];
      plane_to_world(cu[i], cv[i], w);
      double d;
      ToViewFrame(t, w[0], w[1], w[2], &xs[i], &ys[i], &d);
      zs[i] = 0;
    }
    double nx, ny, nz;
    geometry::CalcPolygonNormal(5, xs, ys, zs, &nx, &ny, &nz);
    const double area = std::sqrt(nx * nx + ny * ny + nz * nz) / 2 * t.m_ScaleX * t.m_ScaleY;
    if (!(area >= kMinGridCellSquarePixels)) return;
  }
  // The drawing's box on the plane, grown by the largest extent x the ratio.
  const Box3& e = g.extent;
  // Starts inverted, so that the first corner sets both bounds.
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  for (int k = 0; k < 8; ++k) {
    double p[3];
    // The bits of k choose the lower or upper bound per axis: k = 5 takes the upper x, lower y and
    // upper z. All eight corners are needed because the plane may be tilted against the box.
    t.WorldToWorkPlane(e[(k & 1) ? 3 : 0], e[(k & 2) ? 4 : 1], e[(k & 4) ? 5 : 2], &p[0], &p[1],
                       &p[2], 0);
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], p[i]);
      hi[i] = std::max(hi[i], p[i]);
    }
  }
  // With a box of 100 by 40 by 0 on the plane and a ratio of 0.5, reach is 50, so a u range of 0
  // to 100 grows to -50 to 150 before snapping.
  const double reach =
      std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) * g.ratio;
  if (!Finite(reach)) return;
  PlaneRange r = SnapOutward(lo[0] - reach, hi[0] + reach, lo[1] - reach, hi[1] + reach, su, sv);
  // When the whole window lies on the plane, its corners give the range.
  {
    const double cu[4] = {t.m_WinXMin, t.m_WinXMax, t.m_WinXMax, t.m_WinXMin};
    const double cv[4] = {t.m_WinYMin, t.m_WinYMin, t.m_WinYMax, t.m_WinYMax};
    double ulo = HUGE_VAL, uhi = -HUGE_VAL, vlo = HUGE_VAL, vhi = -HUGE_VAL;
    bool all = true;
    for (int i = 0; i < 4 && all; ++i) {
      double x, y, z, u, v, w;
      // One corner that cannot be brought onto the plane is enough to give up the window range;
      // the range from the drawing's box then stands.
      if (!t.ViewToWorkPlane(cu[i], cv[i], &x, &y, &z)) {
        all = false;
        break;
      }
      t.WorldToWorkPlane(x, y, z, &u, &v, &w, 0);
      ulo = std::min(ulo, u); uhi = std::max(uhi, u);
      vlo = std::min(vlo, v); vhi = std::max(vhi, v);
    }
    if (all) {
      const PlaneRange w = SnapOutward(ulo, uhi, vlo, vhi, su, sv);
      // The window range replaces the box range only when its step count is within the limit in
      // both directions; otherwise the box range is kept.
      if ((w.uh - w.ul) / su <= kMaxGridSteps && (w.vh - w.vl) / sv <= kMaxGridSteps) r = w;
    }
  }
  const double nu = (r.uh - r.ul) / su, nv = (r.vh - r.vl) / sv;
  if (!Finite(nu) || !Finite(nv)) return;
  // Too many steps in either direction suppress the lines or dots, but the two axes below are
  // still drawn.
  const bool field = nu < kMaxGridSteps && nv < kMaxGridSteps;
  // The small addition keeps a quotient such as 2.9999999999 from losing its last step. These are
  // step counts; the loops run up to and including them, so 3 steps give 4 lines.
  const int count_u = field ? static_cast<int>(std::floor(nu + 1e-9)) : 0;
  const int count_v = field ? static_cast<int>(std::floor(nv + 1e-9)) : 0;

  // Covers the axis pen set further down. The guard inside the loop nests within this one and ends
  // with each canvas.
  CanvasStateGuard guard_window(window);
  if (field && g.draw_lines) {
    for (Canvas* c : {&window, backing}) {
      if (c == nullptr) continue;
      CanvasStateGuard guard(*c);
      c->SetPen({true, 2, 0, color});
      for (int j = 0; j <= count_v; ++j) {
        double a[3], b[3];
        plane_to_world(r.ul, r.vl + j * sv, a);
        plane_to_world(r.uh, r.vl + j * sv, b);
        StrokeWorldSegment(*c, t, a, b);
      }
      for (int i = 0; i <= count_u; ++i) {
        double a[3], b[3];
        plane_to_world(r.ul + i * su, r.vl, a);
        plane_to_world(r.ul + i * su, r.vh, b);
        StrokeWorldSegment(*c, t, a, b);
      }
    }
  } else if (field) {
    for (int j = 0; j <= count_v; ++j) {
      for (int i = 0; i <= count_u; ++i) {
        double w[3], x, y;
        plane_to_world(r.ul + i * su, r.vl + j * sv, w);
        if (!VisiblePoint(t, w[0], w[1], w[2], &x, &y)) continue;
        int px, py;
        t.WorldToScreen(x, y, &px, &py, 0);
        SetDot(window, px, py, color);
        if (backing) SetDot(*backing, px, py, color);
      }
    }
  }
  // The plane's two axes, with arrow heads at their visible far ends.
  window.SetPen({true, 0, 0, color});
  // Converts the head's size from pixels to view units, so it looks the same at every zoom.
  const double head = kGridArrowPixels * t.m_UnitsPerPixelX;
  // The axes run through u = 0 and v = 0 across the full range, each from its low end to its high
  // end, so the heads point towards growing u and v.
  struct Axis {
    double a[2], b[2];
  } axes[2] = {{{r.ul, 0}, {r.uh, 0}}, {{0, r.vl}, {0, r.vh}}};
  for (const Axis& axis : axes) {
    double a[3], b[3];
    plane_to_world(axis.a[0], axis.a[1], a);
    plane_to_world(axis.b[0], axis.b[1], b);
    if (!StrokeWorldSegment(window, t, a, b)) continue;
    double x, y;
    // A stroked axis may still have its far end outside the window; it then gets no head, as a
    // head at the clipped end would mark a false end.
    if (!VisiblePoint(t, b[0], b[1], b[2], &x, &y)) continue;
    DrawAxisArrowHead(window, t, head, x, y, b[0] - a[0], b[1] - a[1], b[2] - a[2]);
  }
}

// ---------------------------------------------------------------------------
// Arrow heads, point marks and the axis icon.

void DrawAxisArrowHead(Canvas& c, const ViewTransform& t, double length, double x, double y,
                       double dx, double dy, double dz) {
  if (t.m_nProjection == kPerspective) return;
  // The direction is in world space, while (x, y) is the tip in the view frame. A zero or
  // non-finite direction draws nothing.
  double d[3] = {dx, dy, dz};
  if (!Normalise(d) || !Finite(length) || !Finite(x) || !Finite(y)) return;
  const double sight[3] = {t.m_TargetX - t.m_EyeX, t.m_TargetY - t.m_EyeY,
                           t.m_TargetZ - t.m_EyeZ};
  double e[3] = {sight[0], sight[1], sight[2]};
  // The plane of the head holds the axis and, as near as it can, the line
  // of sight: the sight turned about d x e onto the axis' side.
  if (Normalise(e)) {
    double n[3] = {d[1] * e[2] - d[2] * e[1], d[2] * e[0] - d[0] * e[2],
                   d[0] * e[1] - d[1] * e[0]};
    const double nlen = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Along the line of sight the cross product vanishes and gives no axis to turn about, so e
    // stays the sight direction.
    if (nlen > 1e-12) {
      const double angle =
          std::atan2(nlen, d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) * 180.0 / kPi;
      Normalise(n);
      TurnAbout(e, n, angle);
    }
  }
  // For an axis square to the sight, the turn above carries e by 90 degrees onto -d, whose product
  // with the sight is 0. The sight is then put back, and the barbs open at full width to the
  // viewer.
  if (std::fabs(e[0] * sight[0] + e[1] * sight[1] + e[2] * sight[2]) < 0.1) {
    e[0] = sight[0];
    e[1] = sight[1];
    e[2] = sight[2];
  }
  // The sight may just have been copied in at its full length, and TurnAbout needs a unit axis. If
  // eye and target coincide, this fails and no head is drawn.
  if (!Normalise(e)) return;
  int px, py;
  t.WorldToScreen(x, y, &px, &py, 0);
  for (double turn : {30.0, -30.0}) {
    // Each barb starts as a vector back along the axis and is turned 30 degrees to one side. For d
    // = (1,0,0), e = (0,0,1) and length 10 the barbs are about (-8.66, -5, 0) and (-8.66, 5, 0).
    double h[3] = {-length * d[0], -length * d[1], -length * d[2]};
    TurnAbout(h, e, turn);
    double u, v, depth, u0, v0, d0;
    t.ProjectToView(h[0], h[1], h[2], &u, &v, &depth);
    // Subtracting the projected origin leaves the barb as a pure offset, free of any shift in the
    // projection, which can be added to the tip.
    t.ProjectToView(0, 0, 0, &u0, &v0, &d0);
    int qx, qy;
    t.WorldToScreen(x + (u - u0), y + (v - v0), &qx, &qy, 0);
    c.MoveTo(px, py);
    c.LineTo(qx, qy);
  }
}

void DrawPointMark(Canvas& c, const ViewTransform& t, double x, double y, double z,
                   ColorValue ring, ColorValue cross, int rop) {
  double u, v;
  if (!VisiblePoint(t, x, y, z, &u, &v)) return;
  int px, py;
  t.WorldToScreen(u, v, &px, &py, 0);
  // Made only after the visibility test and before the first change; the raster operation, brush
  // and pen set below are all undone on return.
  CanvasStateGuard guard(c);
  c.SetRop(rop);
  c.SetBrush({});
  c.SetPen({true, 0, 1, ring});
  c.Ellipse(px - 8, py - 8, px + 9, py + 9);
  c.Ellipse(px - 6, py - 6, px + 7, py + 7);
  c.SetPen({true, 0, 1, cross});
  c.MoveTo(px - 8, py - 8);
  c.LineTo(px + 9, py + 9);
  c.MoveTo(px - 8, py + 8);
  c.LineTo(px + 9, py - 9);
}

void DrawAxisIcon(Canvas& c, const ViewTransform& t, ColorValue cursor_color) {
  const int kind = t.m_nProjection;
  if (kind == kPlan2D || kind == kPerspective) return;
  const double L = kAxisIconPixels * t.m_UnitsPerPixelX;
  // The centre lies 0.75 L in from the window's lower left corner and each half axis is L/2 long,
  // so a half running straight to the edge still ends 0.25 L inside.
  const double cx = t.m_WinXMin + 0.75 * L, cy = t.m_WinYMin + 0.75 * L;
  const PenDescription main_pen{true, 0, 0, cursor_color};
  const PenDescription near_pen{true, 0, 0, Rgb(255, 0, 0)};
  const PenDescription far_pen{true, 0, 0, cursor_color};
  CanvasFont font;  // the system's default GUI font
  font.face = kDefaultGuiFontFace;
  font.height = -12;
  CanvasStateGuard guard(c);
  static const char* const kLetters[3] = {"X", "Y", "Z"};
  // Leaves out the axis that lies along the line of sight, which would shrink to a point.
  const bool shown[3] = {kind != kEast && kind != kWest, kind != kSouth && kind != kNorth,
                         kind != kPlanCamera};
  int cpx, cpy;
  t.WorldToScreen(cx, cy, &cpx, &cpy, 0);
  for (int axis = 0; axis < 3; ++axis) {
    if (!shown[axis]) continue;
    double ends[2][3] = {{0, 0, 0}, {0, 0, 0}};
    ends[0][axis] = -L / 2;
    ends[1][axis] = L / 2;
    double u[2], v[2], depth[2];
    int px[2], py[2];
    for (int k = 0; k < 2; ++k) {
      ToViewFrame(t, ends[k][0], ends[k][1], ends[k][2], &u[k], &v[k], &depth[k]);
      t.WorldToScreen(cx + u[k], cy + v[k], &px[k], &py[k], 0);
    }
    PenDescription pens[2];  // negative half, positive half
    // Equal depths mean the axis lies across the view, with no nearer half. Otherwise the half
    // with the smaller depth is drawn in red.
    if (depth[0] == depth[1]) {
      pens[0] = pens[1] = main_pen;
    } else {
      const int nearer = depth[0] < depth[1] ? 0 : 1;
      pens[nearer] = near_pen;
      pens[1 - nearer] = far_pen;
    }
    for (int k = 0; k < 2; ++k) {
      c.SetPen(pens[k]);
      c.MoveTo(cpx, cpy);
      c.LineTo(px[k], py[k]);
    }
    // The second half was stroked last, but setting its pen again ties the head's colour to the
    // positive half, like the letter's.
    c.SetPen(pens[1]);
    const double dir[3] = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
    DrawAxisArrowHead(c, t, L / 8, cx + u[1], cy + v[1], dir[0], dir[1], dir[2]);
    // Bottom-centre alignment: the cell stands on the end point.
    c.DrawText(px[1], py[1] + font.height, font, kLetters[axis], pens[1].color, true);
  }
}

// ---------------------------------------------------------------------------
// Paper frame.

PaperFrame MakePaperFrame(const document::COrvaneDoc& doc, const fileio::DrawingSettings& s) {
  PaperFrame frame;
  const auto& records = doc.page_settings().paper_frame;
  // The pointer is borrowed from the document's page settings, so the frame must not outlive them
  // or be used after their records change.
  frame.records = records.data();
  frame.record_count = static_cast<int>(records.size());
  frame.document_color = static_cast<ColorValue>(s.frame_color);
  frame.line_style = s.frame_line_style;
  frame.line_width = s.frame_line_width;
  frame.print_range_set = s.print_range_on != 0;
  for (int i = 0; i < 4; ++i) frame.range[i] = s.print_range[i];
  return frame;
}

ColorValue PaperFrameColor(const PaintSettings& s, const PaperFrame& frame, bool erase) {
  if (erase) return s.BackColor;
  // Only the value 1 selects the document's colour; any other value falls back to the view
  // setting.
  return s.bUseDocWakuColor == 1 ? frame.document_color : s.WakuColor;
}

void DrawPaperFrame(Canvas& c, PrimitivePainter& painter, const PaperFrame& frame, bool erase) {
  const PaintSettings& s = painter.settings();
  const ViewTransform& t = painter.transform();
  const ColorValue color = PaperFrameColor(s, frame, erase);
  if (frame.print_range_set) {
    const double x1 = frame.range[0], y1 = frame.range[1], x2 = frame.range[2],
                 y2 = frame.range[3];
    // The first corner is repeated at the end, so that four passes of the loop close the
    // rectangle. An edge that is not finite or is clipped away is skipped without losing the
    // others.
    const double xs[5] = {x1, x2, x2, x1, x1}, ys[5] = {y1, y1, y2, y2, y1};
    for (int i = 0; i < 4; ++i) {
      double a[3], b[3];
      ToViewFrame(t, xs[i], ys[i], 0, &a[0], &a[1], &a[2]);
      ToViewFrame(t, xs[i + 1], ys[i + 1], 0, &b[0], &b[1], &b[2]);
      if (!Finite(a[0]) || !Finite(a[1]) || !Finite(b[0]) || !Finite(b[1])) continue;
      if (t.m_nProjection == kPerspective &&
          !t.ClipPerspectiveSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]))
        continue;
      DrawXorSegment(c, t, s.BackColor, a[0], a[1], b[0], b[1], color, 0, kRopCopy);
    }
  }
  if (frame.records == nullptr) return;
  // The list-priority display paints the drawing's faces itself and has the
  // painter leave 3D primitives alone; the frame is no part of that tree
  // and is drawn as lines under it.
  struct HiddenLineOff {
    // Restores the painter's setting from its destructor, so it comes back however the drawing of
    // the records ends.
    PrimitivePainter& p;
    int saved;
    explicit HiddenLineOff(PrimitivePainter& painter) : p(painter), saved(painter.hidden_line) {
      p.hidden_line = 0;
    }
    ~HiddenLineOff() { p.hidden_line = saved; }
  } hidden_line_off(painter);
  DrawArgs args;
  args.ltype_source = 3;
  args.width_source = 3;
  args.mode = kModeRgb;
  // Erasing takes precedence over the print range, and the print range over the frame's own style.
  // The width is the same for drawing and erasing.
  args.ltype_arg = erase ? 0 : frame.print_range_set ? 2 : frame.line_style;
  args.width_arg = frame.line_width;
  args.color_arg = color;
  for (int i = 0; i < frame.record_count;) {
    const geometry::PrimitiveRecord& r = frame.records[i];
    if (r.type() == geometry::EMARK) break;
    // A record can span several entries. The step is cut to what remains, so a record at index 8
    // of 10 that claims 5 entries is handed over as 2 and the painter is not told to read past the
    // end.
    const int step = std::min(geometry::RecordStep(r), frame.record_count - i);
    // Types from 64 up are not painted, but their entries are still stepped over so that the walk
    // stays aligned with the next record.
    if (r.type() < 64) painter.DrawPrimitive(c, &r, step, args);
    i += step;
  }
}

}  // namespace view
