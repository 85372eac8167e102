/*
 * Maps between world coordinates and screen pixels and keeps every value derived from the window
 * in step. SetScreenRect stores the client area, then SetWorldWindow fits a window to its aspect
 * and derives scale, units per pixel, clip box and pick radius; the conversions and ClipSegment
 * read those fields. World y grows upward and screen y downward, so y is flipped on the way. The
 * drafter's rotation is applied on top when the caller asks for it and DrafterRotates() agrees.
 */
#include "view/view_transform.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "geometry/angles.h"

namespace view {

namespace {

// Each bit names a side of the clip box the point lies beyond: 1 left, 2 right, 4 below, 8 above.
// Points exactly on an edge count as inside, which lets a clipped end reach code 0.
int OutCode(const ViewTransform& t, double x, double y) {
  int code = 0;
  if (x < t.m_ClipXMin) code |= 1;
  else if (x > t.m_ClipXMax) code |= 2;
  if (y < t.m_ClipYMin) code |= 4;
  else if (y > t.m_ClipYMax) code |= 8;
  return code;
}

}  // namespace

// Halves go away from zero: 2.5 gives 3 and -1.5 gives -2, where plain floor(v + 0.5) would give
// -1.
double RoundHalfAway(double v) { return v > 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5); }

ViewTransform ViewTransform::Initial(double paper_width, double paper_height,
                                     double plot_scale) {
  ViewTransform t;
  const double w = paper_width / plot_scale, h = paper_height / plot_scale;
  // A zero plot scale yields infinity or NaN, and then the default view is returned unchanged.
  if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0) {
    t.m_WinCenterX = w / 2;
    t.m_WinCenterY = h / 2;
    t.m_WinWidth = w;
    t.m_WinHeight = h;
    t.m_WinXMin = 0;
    t.m_WinXMax = w;
    t.m_WinYMax = h;
    t.m_WinYMin = 0;
    // Assumes a view 640 pixels wide until a real window is set: a sheet 59400 units wide gives
    // about 0.0108 pixels per unit. Both axes share the scale, so nothing is distorted.
    t.m_ScaleX = t.m_ScaleY = 640 / w;
    t.m_UnitsPerPixelX = t.m_UnitsPerPixelY = w / 640;
    t.m_ClipXMin = 0;
    t.m_ClipXMax = w;
    t.m_ClipYMin = 0;
    t.m_ClipYMax = h;
  }
  return t;
}

// Updates the screen fields only. Scale and window keep their old values until SetWorldWindow is
// called.
void ViewTransform::SetScreenRect(int left, int top, int right, int bottom) {
  m_ScrLeft = left;
  m_ScrTop = top;
  m_ScrRight = right;
  m_ScrBottom = bottom;
  // Adding and subtracting as doubles avoids int overflow for extreme edges.
  m_ScrCenterX = (static_cast<double>(left) + right) / 2;
  m_ScrCenterY = (static_cast<double>(top) + bottom) / 2;
  m_ScrWidth = static_cast<double>(right) - left;
  m_ScrHeight = static_cast<double>(bottom) - top;
}

// Takes two opposite corners in any order. Unusable input leaves the window, scale and clip box as
// they were; only the pick radius is recomputed.
void ViewTransform::SetWorldWindow(double x1, double y1, double x2, double y2, int enlarge) {
  const double w = std::fabs(x1 - x2), h = std::fabs(y1 - y2);
  const bool finite = std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) &&
                      std::isfinite(y2);
  // Only a window with both sides zero is refused here. One zero side passes: 10 x 0 on a square
  // screen becomes 10 x 10.
  if (finite && !(w <= 0 && !(h > 0)) && m_ScrWidth > 0 && m_ScrHeight > 0) {
    const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    double width = w, height = h;
    const double a = m_ScrWidth / m_ScrHeight;
    // The window grows in one direction and is not cropped: on an 800 x 400 screen, 100 x 100
    // becomes 200 x 100. Perspective takes the width from the height in every case, so there a
    // wide window loses its sides and one without height fails the scale test below.
    if (m_nProjection != kPerspective && w > h * a)
      height = w / a;
    else
      width = h * a;
    if (enlarge == 1) {
      width *= 1.1;
      height *= 1.1;
    }
    // Scales and their inverses are computed into locals first, so the fields change together or
    // not at all.
    const double sx = m_ScrWidth / width, sy = m_ScrHeight / height;
    const double ux = width / m_ScrWidth, uy = height / m_ScrHeight;
    // A window so small or so large that the scale is no usable number
    // would break every later conversion: keep the old one.
    if (std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0 && std::isfinite(ux) &&
        std::isfinite(uy) && ux > 0 && uy > 0) {
      m_WinCenterX = cx;
      m_WinCenterY = cy;
      m_WinWidth = width;
      m_WinHeight = height;
      m_WinXMin = cx - width / 2;
      m_WinXMax = cx + width / 2;
      m_WinYMin = cy - height / 2;
      m_WinYMax = cy + height / 2;
      // Any narrower clip box set earlier is replaced by the whole window.
      m_ClipXMin = m_WinXMin;
      m_ClipXMax = m_WinXMax;
      m_ClipYMin = m_WinYMin;
      m_ClipYMax = m_WinYMax;
      m_ScaleX = sx;
      m_ScaleY = sy;
      m_UnitsPerPixelX = ux;
      m_UnitsPerPixelY = uy;
    }
  }
  // Stands outside the test so that a changed search_dot takes effect even when the window is
  // refused; it then uses the old units per pixel.
  m_PickTolerance = search_dot * m_UnitsPerPixelX;
}

void ViewTransform::WorldToScreenF(double x, double y, double* px, double* py,
                                   int apply_drafter) const {
  // x and y are this function's own copies, so they can be overwritten with the turned point.
  if (apply_drafter && DrafterRotates()) RotateToView(x, y, &x, &y);
  *px = (x - m_WinXMin) * m_ScaleX + m_ScrLeft;
  *py = (m_WinYMax - y) * m_ScaleY + m_ScrTop;
}

void ViewTransform::ScreenToWorldF(double px, double py, double* x, double* y,
                                   int apply_drafter) const {
  double wx = (px - m_ScrLeft) * m_UnitsPerPixelX + m_WinXMin;
  // Measured up from the bottom edge, which matches the forward mapping from the top because the
  // window height spans exactly the screen height.
  double wy = (m_ScrBottom - py) * m_UnitsPerPixelY + m_WinYMin;
  if (apply_drafter && DrafterRotates()) {
    // Both results need the unturned wx and wy, so they go through temporaries. This is the same
    // turn as in RotateToWorld.
    const double rx = m_DraftCos * wx - m_DraftSin * wy;
    const double ry = m_DraftSin * wx + m_DraftCos * wy;
    wx = rx;
    wy = ry;
  }
  *x = wx;
  *y = wy;
}

void ViewTransform::ScreenToWorld(int px, int py, double* x, double* y, int apply_drafter) const {
  ScreenToWorldF(px, py, x, y, apply_drafter);
}

// Turns clockwise by the draft angle, so (0, 10) at 90 degrees becomes (10, 0). It looks at the
// flag alone and not at the draft mode; callers that must respect the mode test DrafterRotates()
// first.
void ViewTransform::RotateToView(double x, double y, double* ox, double* oy) const {
  if (!m_bDrafter) {
    *ox = x;
    *oy = y;
    return;
  }
  *ox = x * m_DraftCos + y * m_DraftSin;
  *oy = y * m_DraftCos - x * m_DraftSin;
}

// The inverse turn, counterclockwise, under the same flag.
void ViewTransform::RotateToWorld(double x, double y, double* ox, double* oy) const {
  if (!m_bDrafter) {
    *ox = x;
    *oy = y;
    return;
  }
  *ox = x * m_DraftCos - y * m_DraftSin;
  *oy = x * m_DraftSin + y * m_DraftCos;
}

// Cohen-Sutherland clipping against the clip box. Returns 1 if the segment was inside, -1 if an
// end was moved and 0 if nothing is visible; after a 0 the ends may already have been changed.
int ViewTransform::ClipSegment(double* x1, double* y1, double* x2, double* y2) const {
  int c1 = OutCode(*this, *x1, *y1), c2 = OutCode(*this, *x2, *y2);
  bool moved = false;
  // NaN coordinates give code 0 but can never be drawn sensibly.
  if (std::isnan(*x1) || std::isnan(*y1) || std::isnan(*x2) || std::isnan(*y2)) return 0;
  while (c1 | c2) {
    // A shared bit means both ends lie beyond the same side, so no part can be visible.
    if (c1 & c2) return 0;
    const int code = c1 ? c1 : c2;
    double x, y;
    // The division is sound because equal x values would have given both ends the same left or
    // right bit and been rejected above. For (-5, 5) to (15, 5) in a box from 0 to 10, the first
    // pass moves x1 to 0 and the second x2 to 10.
    if (code & 3) {
      x = (code & 1) ? m_ClipXMin : m_ClipXMax;
      y = *y1 + (x - *x1) / (*x2 - *x1) * (*y2 - *y1);
    } else {
      y = (code & 4) ? m_ClipYMin : m_ClipYMax;
      x = *x1 + (y - *y1) / (*y2 - *y1) * (*x2 - *x1);
    }
    moved = true;
    if (code == c1) {
      *x1 = x;
      *y1 = y;
      // The moved end may still be beyond another side, so its code is taken again.
      c1 = OutCode(*this, x, y);
    } else {
      *x2 = x;
      *y2 = y;
      c2 = OutCode(*this, x, y);
    }
  }
  return moved ? -1 : 1;
}

// The conversions read only the cosine and sine, so the angle has to be changed through here to
// stay in step with them.
void ViewTransform::SetDraftAngle(double degrees) {
  m_DraftAngle = degrees;
  geometry::CosSinOfTurn(degrees, &m_DraftCos, &m_DraftSin);
}

namespace {
// The number of a variable name, or -1 for a name that is none.
int VariableNumber(std::string_view name) {
  if (name.size() < 2 || name[0] != '@') return -1;
  // The copy supplies the terminator atoi needs, which a string_view need not have. Text without
  // leading digits gives 0, which matches no variable.
  return std::atoi(std::string(name.substr(1)).c_str());
}
}  // namespace

// Returns 0 on success and 1 for an unknown name, in which case `value` is not written.
int ViewTransform::GetVariable(std::string_view name, double* value) const {
  switch (VariableNumber(name)) {
    case 2001: *value = m_bDrafter; return 0;
    case 2002: *value = m_DraftAngle; return 0;
    case 2003: *value = m_nDraftMode; return 0;
    case 2011: *value = grid.spacing_x; return 0;
    case 2012: *value = grid.spacing_y; return 0;
    case 2013: *value = grid.spacing_z; return 0;
    case 2101: *value = m_nProjection; return 0;
    default: return 1;
  }
}

int ViewTransform::SetVariable(std::string_view name, double value) {
  const int number = VariableNumber(name);
  if (number < 1 || number > 29999 || !std::isfinite(value)) return 1;
  auto rounded = [&](int* field) {
    const double r = RoundHalfAway(value);
    // Converting a double outside the int range is undefined, so the test precedes the cast. A
    // value such as 3e9 returns 1 and the field keeps its value.
    if (r < -2147483648.0 || r > 2147483647.0) return 1;
    *field = static_cast<int>(r);
    return 0;
  };
  switch (number) {
    case 2001: return rounded(&m_bDrafter);
    case 2002: SetDraftAngle(value); return 0;
    case 2003: return rounded(&m_nDraftMode);
    // Grid snapping divides by the spacings: only positive ones are taken.
    case 2011: if (!(value > 0)) return 1; grid.spacing_x = value; return 0;
    case 2012: if (!(value > 0)) return 1; grid.spacing_y = value; return 0;
    case 2013: if (!(value > 0)) return 1; grid.spacing_z = value; return 0;
    case 2101: return rounded(&m_nProjection);
    default: return 1;
  }
}

// Gives the displacement from the first point to the second, without the part along the axis the
// projection does not show.
int ViewTransform::MeasureInWorkPlane(double x1, double y1, double z1, double x2, double y2,
                                      double z2, int world_only, double* dx, double* dy,
                                      double* dz) const {
  *dx = x2 - x1;
  *dy = y2 - y1;
  *dz = z2 - z1;
  if (world_only) return 1;
  switch (m_nProjection) {
    case 0: case 1: *dz = 0; break;
    case 2: case 4: *dx = 0; break;
    case 3: case 5: *dy = 0; break;
    case 8: {
      double u1, v1, w1, u2, v2, w2, a[3], b[3];
      // Both points are taken to plane coordinates and back with the third one set to 0, which
      // drops their distance from the plane. The result is still in world axes, so a tilted plane
      // can give all three components.
      WorldToWorkPlane(x1, y1, z1, &u1, &v1, &w1, 0);
      WorldToWorkPlane(x2, y2, z2, &u2, &v2, &w2, 0);
      WorkPlaneToWorld(u1, v1, 0, &a[0], &a[1], &a[2], 0);
      WorkPlaneToWorld(u2, v2, 0, &b[0], &b[1], &b[2], 0);
      *dx = b[0] - a[0];
      *dy = b[1] - a[1];
      *dz = b[2] - a[2];
      break;
    }
    // The remaining kinds, such as 6 and 7, keep the full spatial displacement.
    default: break;
  }
  return 1;
}

}  // namespace view
