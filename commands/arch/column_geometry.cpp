/*
 * Turns column settings and clicked points into shapes: a plan outline written to a caller's
 * record buffer, and the eight corners of a box computed on the work plane and returned in world
 * points. The functions keep no state, so preview and final build agree when given the same input.
 */
#include "commands/arch/column_geometry.h"

#include <cmath>
#include <utility>

#include "commands/arch/solid_faces.h"
#include "commands/draw/box_command.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"

namespace commands::arch {

namespace {

using command::Point3d;

constexpr double kDegree = 0.017453292519943295;

// An origin outside 0-8, perhaps from stored settings, falls back to the lower left.
int SanitizeOrigin(int origin) { return origin < 0 || origin > 8 ? 0 : origin; }

}  // namespace

std::vector<draw::SettingBinding> ColumnSettings::Bindings() {
  return {{"PolyLineChk", &PolyLineChk, 0}, {"Figure", &Figure, 0},
          {"RotateChk", &RotateChk, 0},     {"OffsetXChk", &OffsetXChk, 0},
          {"OffsetYChk", &OffsetYChk, 0},   {"Rotate", &Rotate, 0},
          {"OffsetX", &OffsetX, 0},         {"OffsetY", &OffsetY, 0},
          {"SizeX", &SizeX, 0},             {"SizeY", &SizeY, 0},
          {"Origin", &Origin, 0},           {"GroupChk", &GroupChk, 0}};
}

std::vector<draw::SettingBinding> ColumnSettings::ReadBindings() {
  std::vector<draw::SettingBinding> all = Bindings();
  all.push_back({"GroupNo", &GroupNo, 1});
  all.push_back({"GroupContinue", &GroupContinue, 0});
  all.push_back({"IncrementGroup", &IncrementGroup, 1});
  return all;
}

int BuildOutline(const ColumnSettings& s, double x, double y, double extra_angle,
                 geometry::PrimitiveRecord* out) {
  // The whole buffer is reset first, so a shorter outline, or none, leaves no records of the
  // previous one.
  for (int i = 0; i < kColumnOutlineRecords; ++i) out[i] = geometry::EndMarkerRecord();
  const double q = s.SizeX, r = s.SizeY;
  const double ox = s.OffsetXChk == 1 ? s.OffsetX : 0, oy = s.OffsetYChk == 1 ? s.OffsetY : 0;
  const int origin = SanitizeOrigin(s.Origin);
  // The origin splits into a column and a row, each worth half a side. For a 600 x 400 outline,
  // origin 5 is column 2, row 1, so the corner lies 600 left of and 200 below the offset point.
  const double u = x + ox - (origin % 3) * q / 2, w = y + oy - (origin / 3) * r / 2;
  const double angle = (s.RotateChk == 1 ? s.Rotate : 0) + extra_angle;
  if (!std::isfinite(u) || !std::isfinite(w) || !std::isfinite(u + q) || !std::isfinite(w + r) ||
      !std::isfinite(angle))
    return 0;
  draw::BoxShape shape;
  shape.figure = s.Figure;
  shape.polyline = s.PolyLineChk == 1;
  const int n = draw::WriteBoxRecords(shape, {u, w}, {u + q, w + r}, false, out);
  // Turned about the clicked point, not about the offset reference point.
  if (angle != 0)
    geometry::RotatePrimitives(out, n, x, y, 0.0, angle, std::cos(angle * kDegree),
                               std::sin(angle * kDegree));
  return n;
}

int OutlinePreviewCount(const ColumnSettings& s) {
  return 4 + draw::CBox::FigurePreviewRecords(s.Figure) + (s.PolyLineChk == 1 ? 1 : 0);
}

int ColumnOriginToPicker(int origin) {
  origin = SanitizeOrigin(origin);
  // Origin 7 is column 1 of row 2 and gives 1 + 4 x 2 = 9; PickerToColumnOrigin takes 9 back to 1
  // + 3 x 2 = 7.
  return origin % 3 + 4 * (origin / 3);
}

int PickerToColumnOrigin(int code) {
  code = draw::SanitizeBoxOrigin(code);
  return code % 4 + 3 * (code / 4);
}

double FoldedAngle(Point3d p0, Point3d p1) {
  // Dropping both signs folds the direction: a run of -10 and a rise of 10 give 45 degrees, not
  // 135.
  return geometry::CalcAngleDeg(std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y));
}

bool ColumnCorners(const command::CommandView* view, Point3d p1, Point3d p2, Point3d p3,
                   bool use_fixed, double fixed_height, bool inset_on, double inset,
                   ColumnBox* box) {
  Point3d a = ToWorkPlane(view, p1), c = ToWorkPlane(view, p2);
  const Point3d top = ToWorkPlane(view, p3);
  // Only x and y are put in order, so a.z stays the level of the first point whichever way the
  // rectangle was drawn.
  if (c.x < a.x) std::swap(a.x, c.x);
  if (c.y < a.y) std::swap(a.y, c.y);
  if (inset_on) {
    a.x += inset;
    a.y += inset;
    c.x -= inset;
    c.y -= inset;
    // An inset of half the side or more would turn the box inside out.
    if (!(c.x - a.x > 0) || !(c.y - a.y > 0)) return false;
  }
  const double h = use_fixed ? fixed_height : top.z - a.z;
  const double xs[4] = {a.x, c.x, c.x, a.x}, ys[4] = {a.y, a.y, c.y, c.y};
  for (int i = 0; i < 4; ++i) {
    box->b[i] = FromWorkPlane(view, {xs[i], ys[i], a.z});
    box->t[i] = FromWorkPlane(view, {xs[i], ys[i], a.z + h});
  }
  if (h < 0) {
    // Exchanging corners 1 and 3 reverses the direction round the base, which offsets the downward
    // height.
    std::swap(box->b[1], box->b[3]);
    std::swap(box->t[1], box->t[3]);
  }
  box->h = h;
  return true;
}

}  // namespace commands::arch
