/*
 * Turns camera settings into view state and back, as calculations on a view transform handed in by
 * the caller. One group serves the perspective command: a starting camera, marker lines for the
 * drawing, then the chosen camera written into the view. The other serves the 3D display sheet,
 * whose camera is read from the view, stepped or typed, and written back. Whichever way a camera
 * is written, the fields and projection kind are set before SetupProjection runs, since it works
 * on the transform as it then stands. CameraSetting holds bank in degrees, while the view and
 * SheetCamera hold radians.
 */
#include "display3d/camera_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/settings_store.h"
#include "view/camera_pivot.h"

namespace display3d {

namespace {
constexpr double kPi = 3.14159265358979323846;

bool Finite(const Point3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}
}  // namespace

// Infinity fails the finite test as well, so the result is a positive, finite number that
// CameraMarker can divide by.
double UsableLens(double lens) { return std::isfinite(lens) && lens > 0 ? lens : 35; }

// The box holds its minimum corner in e[0..2] and its maximum in e[3..5]. For a box from (0, 0, 0)
// to (8000, 4000, 3000), hx is 4000 and hz 1500, so the eye is (4000, 2000 − 12000, 1500) = (4000,
// −10000, 1500) and the target (4000, 2000, 1500).
CameraSetting StartCamera(const view::ViewTransform& v, const view::Box3& e) {
  CameraSetting c;
  if (v.m_nProjection != view::kPlan2D) {
    c.eye = {v.m_EyeX, v.m_EyeY, v.m_EyeZ};
    c.target = {v.m_TargetX, v.m_TargetY, v.m_TargetZ};
  } else {
    const double cx = (e[0] + e[3]) / 2, cy = (e[1] + e[4]) / 2, cz = (e[2] + e[5]) / 2;
    const double hx = (e[3] - e[0]) / 2, hz = (e[5] - e[2]) / 2;
    c.eye = {cx, cy - 3 * std::max(hx, hz), 1500};
    c.target = {cx, cy, cz};
  }
  c.lens = UsableLens(v.m_FocalLength);
  c.bank_deg = v.m_CameraExtra[2] * 180 / kPi;
  return c;
}

// The marker is first laid out with the eye at the origin, looking along +x, in millimetres of
// film. `place` then scales, turns and moves each end point into the drawing.
std::vector<geometry::PrimitiveRecord> CameraMarker(int projection, const CameraSetting& c,
                                                    const geometry::PrimitiveRecord& a) {
  const double L = UsableLens(c.lens);
  using Line = std::array<Point3, 2>;
  std::vector<Line> local;
  const double dx = c.target[0] - c.eye[0], dy = c.target[1] - c.eye[1],
               dz = c.target[2] - c.eye[2];
  const bool plan = projection == view::kPlanCamera;
  if (plan) {
    // With the eye straight above or below the target there is no direction to draw in plan; the
    // list stays empty and so does the result.
    if (dx != 0 || dy != 0)
      local = {{{{L, -18, 0}, {L, 18, 0}}}, {{{0, 0, 0}, {L, -18, 0}}}, {{{0, 0, 0}, {L, 18, 0}}}};
  } else {
    const Point3 corners[4] = {{L, -18, -12}, {L, 18, -12}, {L, 18, 12}, {L, -18, 12}};
    // The modulo closes the frame: edge 3 runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i) local.push_back({corners[i], corners[(i + 1) % 4]});
    for (const Point3& p : corners) local.push_back({Point3{0, 0, 0}, p});
  }
  const double h = std::sqrt(dx * dx + dy * dy);
  const double A = std::atan2(dy, dx), B = std::atan2(dz, h);
  // This factor carries x = L to the target's distance. Eye (0, 0, 0), target (3000, 4000, 0) and
  // lens 50 give 5000 / 50 = 100, so the 36 × 24 frame becomes 3600 × 2400 at 5000 from the eye.
  const double k = std::sqrt(dx * dx + dy * dy + dz * dz) / L;
  const double b = (std::isfinite(c.bank_deg) ? c.bank_deg : 0) * kPi / 180;
  auto place = [&](Point3 p) {
    for (double& q : p) q *= k;
    if (!plan) {
      // Bank about the viewing axis, then the elevation tilting +x upwards.
      const double y = p[1] * std::cos(b) - p[2] * std::sin(b);
      const double z = p[1] * std::sin(b) + p[2] * std::cos(b);
      p = {p[0] * std::cos(B) - z * std::sin(B), y, p[0] * std::sin(B) + z * std::cos(B)};
    }
    // Azimuth comes last, about the vertical axis; turning before the tilt would tilt the frame
    // about the wrong axis.
    const Point3 r{p[0] * std::cos(A) - p[1] * std::sin(A), p[0] * std::sin(A) + p[1] * std::cos(A),
                   p[2]};
    return Point3{r[0] + c.eye[0], r[1] + c.eye[1], r[2] + c.eye[2]};
  };
  std::vector<geometry::PrimitiveRecord> out;
  for (const Line& l : local) {
    geometry::PrimitiveRecord r{};
    r.set_type(geometry::OBJ_3DLINE);
    r.set_attr(a.attr());
    r.set_color(a.color());
    r.set_ltype(a.ltype());
    r.set_width(a.width());
    r.set_material(a.material());
    r.set_group(a.group());
    r.set_nrec(1);
    const Point3 p = place(l[0]), q = place(l[1]);
    namespace f = geometry::fields::line3d;
    geometry::Set(&r, f::x1, p[0]);
    geometry::Set(&r, f::y1, p[1]);
    geometry::Set(&r, f::z1, p[2]);
    geometry::Set(&r, f::x2, q[0]);
    geometry::Set(&r, f::y2, q[1]);
    geometry::Set(&r, f::z2, q[2]);
    out.push_back(r);
  }
  return out;
}

Point3 PickedCameraPoint(int projection, const Point3& old, const Point3& picked, bool sheet_rule) {
  Point3 p = picked;
  if (projection == view::kPlanCamera) p[2] = old[2];
  if (sheet_rule && (projection == view::kEast || projection == view::kWest)) p[0] = old[0];
  if (sheet_rule && (projection == view::kSouth || projection == view::kNorth)) p[1] = old[1];
  return p;
}

// Head and pitch are reset to 0 and a bank that is not finite counts as 0. The zoom follows
// SetupProjection because it needs the new projection.
void ApplyPerspectiveCamera(view::ViewTransform* v, const CameraSetting& c,
                            const view::Box3& extents) {
  v->m_EyeX = c.eye[0];
  v->m_EyeY = c.eye[1];
  v->m_EyeZ = c.eye[2];
  v->m_TargetX = c.target[0];
  v->m_TargetY = c.target[1];
  v->m_TargetZ = c.target[2];
  v->m_FocalLength = UsableLens(c.lens);
  v->m_CameraExtra = {0, 0, (std::isfinite(c.bank_deg) ? c.bank_deg : 0) * kPi / 180};
  v->m_nProjection = view::kPerspective;
  v->SetupProjection(extents);
  v->ZoomExtents3D(extents);
}

SheetSettings LoadSheetSettings(const platform::Profile& p) {
  SheetSettings s;
  s.page = p.GetInt("General", "View3DDialogPage", s.page);
  s.move_step = p.GetInt("General", "View3DNaviDefMove", s.move_step);
  s.rotate_step = p.GetInt("General", "View3DNaviDefRotate", s.rotate_step);
  s.focus_step = p.GetInt("General", "View3DNaviDefFocus", s.focus_step);
  return s;
}

void SaveSheetSettings(platform::Profile& p, const SheetSettings& s) {
  p.WriteInt("General", "View3DDialogPage", s.page);
  p.WriteInt("General", "View3DNaviDefMove", s.move_step);
  p.WriteInt("General", "View3DNaviDefRotate", s.rotate_step);
  p.WriteInt("General", "View3DNaviDefFocus", s.focus_step);
}

// Only the limit in the direction of travel applies: 995 + 10 stops at 1000 and 12 − 10 at 5,
// while 1200 narrowed by 10 gives 1190.
double ZoomLens(double lens, int focus_step, bool tele) {
  return tele ? std::min(lens + focus_step, 1000.0) : std::max(lens - focus_step, 5.0);
}

bool TurnCamera(view::ViewTransform* v, const view::Box3& extents, TurnButton button,
                int rotate_step, bool ctrl) {
  double head = 0, pitch = 0;
  switch (button) {
    // The integer halving drops the remainder: a step of 15 pitches by 7, and a step of 1 by
    // nothing.
    case TurnButton::kUp: pitch = rotate_step / 2; break;
    case TurnButton::kDown: pitch = -(rotate_step / 2); break;
    case TurnButton::kLeft: head = -rotate_step; break;
    case TurnButton::kRight: head = rotate_step; break;
  }
  const int mode = v->m_nProjection == view::kPerspective && ctrl ? 1 : 0;
  if (mode == 1) head = -head;
  return view::MoveCameraAboutPivot(
      v, extents, [&](view::ViewTransform& t) { t.RotateCamera(mode, head, pitch); });
}

SheetCamera SheetCameraOf(const view::ViewTransform& v) {
  SheetCamera c;
  c.lens = v.m_FocalLength;
  c.head = v.m_CameraExtra[0];
  c.pitch = v.m_CameraExtra[1];
  c.bank = v.m_CameraExtra[2];
  c.eye = {v.m_EyeX, v.m_EyeY, v.m_EyeZ};
  c.target = {v.m_TargetX, v.m_TargetY, v.m_TargetZ};
  return c;
}

// All values are checked before the first write, so a refusal leaves both the view and `c` as they
// were.
bool ApplySheetCamera(view::ViewTransform* v, SheetCamera* c, const view::Box3& extents) {
  if (!Finite(c->eye) || !Finite(c->target) || !std::isfinite(c->lens) ||
      !std::isfinite(c->head) || !std::isfinite(c->pitch) || !std::isfinite(c->bank))
    return false;
  if (c->lens <= 0) c->lens = 60;
  const double d = std::hypot(c->target[0] - c->eye[0], c->target[1] - c->eye[1],
                              c->target[2] - c->eye[2]);
  if (d < 1e-7) {
    for (int k = 0; k < 3; ++k) c->eye[k] = c->target[k] + 1000;
    const double dx = c->target[0] - c->eye[0], dy = c->target[1] - c->eye[1],
                 dz = c->target[2] - c->eye[2];
    // Head is measured from +y towards +x, hence atan2(dx, dy). From the moved eye all three
    // differences are −1000, giving a head of about −2.356 and a pitch of about −0.615. When the
    // points are apart, the caller's angles are used unchanged.
    c->head = std::atan2(dx, dy);
    c->pitch = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
    c->bank = 0;
  }
  v->m_FocalLength = c->lens;
  v->m_EyeX = c->eye[0];
  v->m_EyeY = c->eye[1];
  v->m_EyeZ = c->eye[2];
  v->m_TargetX = c->target[0];
  v->m_TargetY = c->target[1];
  v->m_TargetZ = c->target[2];
  v->m_CameraExtra = {c->head, c->pitch, c->bank};
  const bool same_x = c->eye[0] == c->target[0], same_y = c->eye[1] == c->target[1],
             same_z = c->eye[2] == c->target[2];
  // A reference into the transform, so the assignment below changes the view. A straight-on kind
  // survives only if both coordinates across its viewing axis are exactly equal; the work plane
  // kind always becomes axonometric, and perspective stays.
  int& kind = v->m_nProjection;
  if ((kind == view::kPlanCamera && !(same_x && same_y)) ||
      ((kind == view::kEast || kind == view::kWest) && !(same_y && same_z)) ||
      ((kind == view::kSouth || kind == view::kNorth) && !(same_x && same_z)) ||
      kind == view::kWorkPlaneNormal)
    kind = view::kAxonometric;
  v->SetupProjection(extents);
  return true;
}

}  // namespace display3d
