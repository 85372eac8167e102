/*
 * Approximates a sphere or hemisphere by flat faces on a grid of meridians and parallels, computed
 * in the frame of the work plane and mapped to world coordinates afterwards. Step 0 takes the
 * centre; with a typed radius that one click places the solid, otherwise step 1 takes a through
 * point whose distance from the centre gives the radius. The wire preview and the solid are built
 * on the same grid. After a click that completes a solid the command returns to step 0.
 */
#include "commands/model3d/sphere_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::model3d {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// The points P(i, j) of the sphere's grid: meridian i, parallel j.
class SphereGrid {
 public:
  SphereGrid(Point3d centre, double radius, int n, bool hemisphere)
      : c_(centre), r_(radius), n_(n), hemisphere_(hemisphere) {
    // Integer division: 8 meridians give a sphere 4 rows and a hemisphere 2, both of 45 degrees; 6
    // meridians give a hemisphere a single row of 90.
    rows = hemisphere ? n / 4 : n / 2;
    if (rows < 1) rows = 1;
  }
  Point3d P(int i, int j) const {
    const double phi = (hemisphere_ ? 0.0 : -90.0) + j * (hemisphere_ ? 90.0 : 180.0) / rows;
    // The modulo gives meridian n the very same numbers as meridian 0, so the last sector joins
    // the first without a gap.
    const double lambda = (i % n_) * 360.0 / n_;
    // The poles exactly on the axis, so that the faces meeting there share
    // one point.
    const bool pole = std::fabs(std::fabs(phi) - 90.0) < 1e-9;
    const double cp = pole ? 0.0 : std::cos(phi * kDegToRad);
    const double sp = pole ? (phi > 0 ? 1.0 : -1.0) : std::sin(phi * kDegToRad);
    return {c_.x + r_ * cp * std::cos(lambda * kDegToRad),
            c_.y + r_ * cp * std::sin(lambda * kDegToRad), c_.z + r_ * sp};
  }
  int rows = 1;

 private:
  Point3d c_;
  double r_;
  int n_;
  bool hemisphere_;
};

}  // namespace

std::vector<Loop> SphereFaces(Point3d centre, double radius, int n, bool hemisphere) {
  const SphereGrid g(centre, radius, n, hemisphere);
  const int rows = g.rows;
  std::vector<Loop> faces;
  // With n = 8 a sphere sector has a bottom triangle, quadrilaterals for j = 2 and 3, and a top
  // triangle: 4 faces, 32 in total. With n = 4 there are 2 rows, the j loop is empty and 8
  // triangles remain. The loops repeat their first point at the end.
  for (int i = 0; i < n; ++i) {
    if (!hemisphere) {
      const Point3d a = g.P(i, 1);
      faces.push_back({a, g.P(i, 0), g.P(i + 1, 1), a});
    }
    for (int j = (hemisphere ? 0 : 1) + 1; j <= rows - 1; ++j) {
      const Point3d a = g.P(i, j);
      faces.push_back({a, g.P(i, j - 1), g.P(i + 1, j - 1), g.P(i + 1, j), a});
    }
    const Point3d top = g.P(i, rows);
    faces.push_back({top, g.P(i, rows - 1), g.P(i + 1, rows - 1), top});
  }
  if (hemisphere) {
    // The base runs against the longitude: it faces down, out of the body.
    Loop base;
    // For n = 8 this adds P(8, 0) down to P(1, 0); repeating P(8, 0) afterwards closes the loop
    // with 9 points.
    for (int i = n; i >= 1; --i) base.push_back(g.P(i, 0));
    base.push_back(g.P(n, 0));
    faces.push_back(base);
  }
  return faces;
}

std::vector<std::array<Point3d, 2>> SphereWire(Point3d centre, double radius, int n,
                                               bool hemisphere) {
  const SphereGrid g(centre, radius, n, hemisphere);
  std::vector<std::array<Point3d, 2>> lines;
  for (int i = 0; i < n; ++i) {
    for (int j = 1; j <= g.rows; ++j) {
      lines.push_back({g.P(i, j - 1), g.P(i, j)});
      lines.push_back({g.P(i + 1, j), g.P(i, j)});
    }
  }
  return lines;
}

const ui::DialogTemplate& CSphere::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "球(3D)";
    t.controls = {
        {ControlKind::Label, -1, "分割数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of meridians", kRow},
        {ControlKind::Button, kSidesEval, "A", "", kRow},
        {ControlKind::CheckBox, kRadiusCheck, "半径(&D)"},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, kRadiusEval, "A", "", kRow},
        {ControlKind::Button, kRadiusPick, "図面", "measure the radius",
         kRow | ui::kControlOwnerDrawn},
    };
    AddGroupRowAndButtons(&t.controls);
    return t;
  }();
  return kTemplate;
}

CSphere::CSphere() : SolidCommand(kSection, Template()) {
  SolidDialog& d = dialog();
  d.reals = {{kRadius, &radius, &radius_step}};
  d.ints = {{kSides, &sides, &sides_step}};
  d.checks = {{kRadiusCheck, &radius_on}};
  d.picks = {{kRadiusPick, kPickLength}, {kGroupRow.pick, kPickGroup}};
  d.buttons = {{kSides, 0, 0, 0, 0, kSidesEval}, {kRadius, 0, 0, 0, 0, kRadiusEval}};
  d.ticks = {{kRadius, kRadiusCheck}};
}

std::vector<draw::SettingBinding> CSphere::Values() {
  std::vector<draw::SettingBinding> t = {
      {"SideNum", &sides, 8}, {"Radius", &radius, 1000.0}, {"bRadiusCheck", &radius_on, 1}};
  group_.AddBindings(&t);
  return t;
}

std::vector<draw::SettingBinding> CSphere::Steps() {
  return {{"SideNumInc", &sides_step, 1}, {"RadiusInc", &radius_step, 1.0},
          {"GroupInc", &group_.step, 1}};
}

bool CSphere::CheckValues() {
  // Written as a negated test so that a NaN radius is refused along with zero and negative ones.
  if (!(radius > 0)) {
    draw::RefuseWithMessage(kMessageRadius);
    return false;
  }
  if (sides < kFewestSides || sides > kMostSides) {
    ShowFormattedMessage(kMessageSides, kFewestSides, kMostSides);
    return false;
  }
  return true;
}

void CSphere::PutMeasured(int tag, double value) {
  if (tag == kPickLength) draw::PutMeasuredValue(value, &radius, &radius_on);
}

int CSphere::ShowOptionDialog() {
  // Set at each showing because the template is one shared static, while the caption depends on
  // the mode.
  dialog().caption_override = std::string(
      platform::MessageText(hemisphere() ? kCaptionHemisphere : kCaptionSphere));
  return SolidCommand::ShowOptionDialog();
}

// A typed radius is scaled by LengthFactor(); a picked one is the plain distance, for example 5
// from (0, 0, 0) to (3, 4, 0).
double CSphere::CurrentRadius() const {
  if (radius_on) return radius * LengthFactor();
  const double dx = through.x - centre.x, dy = through.y - centre.y, dz = through.z - centre.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool CSphere::BuildSphere() {
  const double r = CurrentRadius();
  // A zero, NaN or infinite radius places nothing yet returns true, since OnPoint() answers false
  // by ending the command through EndForMemory().
  if (!(r > 0) || !std::isfinite(r)) return true;
  // The stored work plane, whatever plane the view shows.
  const PlaneMap plane = Plane(false);
  std::vector<Loop> faces = SphereFaces(plane.ToPlane(centre), r, sides, hemisphere());
  for (Loop& f : faces) f = plane.ToWorld(f);
  return PlaceSolid(document(), group_, faces);
}

void CSphere::BuildPreview() {
  // Cleared first, so the early return below leaves no stale wire. At step 0 without a typed
  // radius r stays 0 and nothing is shown.
  preview_.Clear();
  double r = 0;
  if (step_ == 0 && radius_on) r = radius * LengthFactor();
  if (step_ == 1) r = CurrentRadius();
  if (!(r > 0) || !std::isfinite(r)) return;
  const PlaneMap plane = Plane(false);
  for (const auto& l : SphereWire(plane.ToPlane(centre), r, sides, hemisphere()))
    preview_.Add(document(), plane.ToWorld(l[0]), plane.ToWorld(l[1]));
}

void CSphere::BeginStep() {
  BuildPreview();
  Post(step_ == 0 ? kPromptCentre : kPromptThrough, true);
}

void CSphere::UpdateRubberBand() {
  // At step 0 the cursor is the centre, so a sphere of typed radius moves with it; at step 1 the
  // centre stays put.
  if (step_ == 0) centre = request_.world;
  else through = request_.world;
  BuildPreview();
  RefreshPreview();
}

void CSphere::OnPoint(command::CommandView* view) {
  preview_.Clear();
  if (StepBackAnswer(request_)) {
    if (step_ == 0) {
      LeaveFirstStep(*this);
      return;
    }
    step_ = 0;
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  TakeOver(view);
  if (step_ == 0) {
    // The through point starts equal to the centre, so the radius is 0 and no wire shows until the
    // cursor moves.
    centre = through = request_.world;
    if (!radius_on) {
      step_ = 1;
      BeginStep();
      return;
    }
  } else {
    through = request_.world;
  }
  if (!BuildSphere()) {
    EndForMemory(*this);
    return;
  }
  step_ = 0;
  BeginStep();
}

}  // namespace commands::model3d
