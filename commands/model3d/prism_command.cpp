/*
 * Lets the user place regular prisms and pyramids by clicking points; the two commands share all
 * the logic and differ in the apex flag and their texts. OnPoint stores up to three world points
 * and advances step_, and a radius or height fixed in the dialog shortens that sequence. BeginStep
 * redraws the preview and posts the prompt for the current step. Both the preview and the final
 * build map the points into the work plane, take radius and height from RadiusAndHeight, divide
 * the base circle there and map the result back to world coordinates.
 */
#include "commands/model3d/prism_command.h"

#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {
// These tags follow on from kPickLength and must stay distinct from each other and from the other
// pick tags in the dialog's table, because PutMeasured tells the measured value's target by tag
// alone.
constexpr int kPickDivLength = kPickLength, kPickRadius = kPickLength + 1,
              kPickHeight = kPickLength + 2;
}  // namespace

const ui::DialogTemplate& CPolygonalSolid::Template() {
  // Built on the first call and then kept for the whole run, so the returned reference stays
  // valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "多角柱(3D)";
    t.controls = {
        {ControlKind::GroupBegin, -1, "分割方法"},
        {ControlKind::Radio, kRadioAngle, "角度(&A)"},
        {ControlKind::SpinEdit, kAngle, "", "angle step", kRow},
        {ControlKind::Button, 1265, "A", "", kRow},
        {ControlKind::Button, 115, "図面", "measure the angle", kRow | kOwner},
        {ControlKind::Radio, kRadioLength, "長さ(&L)"},
        {ControlKind::SpinEdit, kLength, "", "side length", kRow},
        {ControlKind::Button, 1266, "A", "", kRow},
        {ControlKind::Button, 116, "図面", "measure the side length", kRow | kOwner},
        {ControlKind::Radio, kRadioSides, "辺数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of sides", kRow},
        {ControlKind::Button, 1256, "A", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
    };
    AddHeightRow(&t.controls, "高さ(&H)");
    const ui::ControlDecl radius[] = {
        {ControlKind::CheckBox, kRadiusCheck, "半径(&D)"},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, 1600, "A", "", kRow},
        {ControlKind::Button, 1035, "図面", "measure the radius", kRow | kOwner},
    };
    t.controls.insert(t.controls.end(), std::begin(radius), std::end(radius));
    AddGroupRowAndButtons(&t.controls);
    return t;
  }();
  return kTemplate;
}

CPolygonalSolid::CPolygonalSolid(std::string_view section, bool apex,
                                 const PolygonalSolidTexts& texts)
    : SolidCommand(section, Template()), apex_(apex), texts_(texts) {
  // The tables hold the addresses of this object's fields, so the dialog works directly on the
  // values that CheckValues and the build read.
  SolidDialog& d = dialog();
  using H = HeightRowIds;
  d.reals = {{kAngle, &angle, &angle_step, draw::kAngleTemplates},
             {kLength, &length, &length_step},
             {H::kField, &height, &height_step},
             {kRadius, &radius, &radius_step}};
  d.ints = {{kSides, &sides, &sides_step}};
  d.checks = {{H::kCheck, &height_on}, {kRadiusCheck, &radius_on}};
  // The position of a radio button is the value of div_type: 0 angle, 1 side length, 2 number of
  // sides. CheckValues and PutMeasured rely on this order.
  d.radios = {{{kRadioAngle, kRadioLength, kRadioSides}, &div_type}};
  d.picks = {{115, kPickAngle},
             {116, kPickDivLength},
             {1035, kPickRadius},
             {H::kPick, kPickHeight},
             {kGroupRow.pick, kPickGroup}};
  d.buttons = {{kAngle, 0, 0, 0, 0, 1265},
               {kLength, 0, 0, 0, 0, 1266},
               {kSides, 0, 0, 0, 0, 1256},
               {H::kField, 0, 0, H::kZero, H::kSign, H::kEval},
               {kRadius, 0, 0, 0, 0, 1600}};
  d.ticks = {{kAngle, kRadioAngle},
             {kLength, kRadioLength},
             {kSides, kRadioSides},
             {H::kField, H::kCheck},
             {kRadius, kRadiusCheck}};
  // A caption of 0 keeps the template's own title, as the cylinder does; the cone passes a message
  // number instead.
  if (texts.caption) d.caption_override = std::string(platform::MessageText(texts.caption));
}

CCylinder::CCylinder()
    : CPolygonalSolid(kSection, false, {43560, 43561, 43562, 43563, 43564, 43565, 43566, 0}) {}

CCone::CCone()
    : CPolygonalSolid(kSection, true, {43581, 43582, 43583, 43584, 43585, 43586, 43587, 43580}) {}

// Each row gives a settings key, its field and a default; the defaults repeat the initial values
// in the class, so change both together.
std::vector<draw::SettingBinding> CPolygonalSolid::Values() {
  std::vector<draw::SettingBinding> t = {
      {"DivType", &div_type, 0},    {"Angle", &angle, 30.0},         {"Length", &length, 1000.0},
      {"SideNum", &sides, 8},       {"Radius", &radius, 1000.0},     {"bRadiusCheck", &radius_on, 1},
      {"Height", &height, 1000.0},  {"bHeightCheck", &height_on, 1}};
  group_.AddBindings(&t);
  return t;
}

std::vector<draw::SettingBinding> CPolygonalSolid::Steps() {
  return {{"AngleInc", &angle_step, 1.0},   {"LengthInc", &length_step, 1.0},
          {"SideNumInc", &sides_step, 1},   {"RadiusInc", &radius_step, 1.0},
          {"HeightInc", &height_step, 1.0}, {"GroupInc", &group_.step, 1}};
}

// The caller passes r already multiplied by LengthFactor(); the side length gets the same factor
// here so that the two can be compared.
Division CPolygonalSolid::CurrentDivision(double r) const {
  return CalcPolygonDivision({div_type, angle, length * LengthFactor(), sides}, r);
}

// The limit depends on apex_, so a side count accepted for one of the two commands need not be
// accepted for the other.
bool CPolygonalSolid::CountableDivision(const Division& d) {
  if (d.n <= LargestSideCount(apex_)) return true;
  ShowFormattedMessage(texts_.message_sides, 3, LargestSideCount(apex_));
  return false;
}

// Repairs an unknown div_type first, since the later tests branch on it. Only the value of the
// chosen division is tested, but the radius must be positive even when it will be picked.
bool CPolygonalSolid::CheckValues() {
  if (div_type < 0 || div_type > 2) div_type = 0;
  // Written as a negation so that a value that is not a number is refused too; the tests below do
  // the same.
  if (!(radius > 0)) {
    draw::RefuseWithMessage(texts_.message_radius);
    return false;
  }
  if (div_type == 0 && !(angle > 0 && angle < 180)) {
    draw::RefuseWithMessage(texts_.message_angle);
    return false;
  }
  if (div_type == 1 && !(length > 0)) {
    draw::RefuseWithMessage(texts_.message_length);
    return false;
  }
  if (div_type == 2 && !(sides >= 3 && sides <= kLargestSides)) {
    ShowFormattedMessage(texts_.message_sides, 3, kLargestSides);
    return false;
  }
  // The side count the values give, where it does not depend on a picked
  // radius: a side as long as the diameter leaves none, and a head counts
  // only so many records.
  if (div_type != 1 || radius_on) {
    const Division d = CurrentDivision(radius * LengthFactor());
    if (d.n == 0) {
      platform::ErrorBeep();
      return false;
    }
    if (!CountableDivision(d)) return false;
  }
  return true;
}

void CPolygonalSolid::PutMeasured(int tag, double value) {
  switch (tag) {
    case kPickAngle: draw::PutMeasuredValue(value, &angle, nullptr); break;
    case kPickDivLength: draw::PutMeasuredValue(value, &length, nullptr); break;
    case kPickRadius: draw::PutMeasuredValue(value, &radius, &radius_on); break;
    case kPickHeight: draw::PutMeasuredValue(value, &height, &height_on); break;
    default: return;
  }
  // A measured angle or side length also selects its own kind of division, but only while
  // EditCheckOn() holds.
  if ((tag == kPickAngle || tag == kPickDivLength) && draw::EditCheckOn())
    div_type = tag == kPickAngle ? 0 : 1;
}

// Distances are taken in plane coordinates: with p1 at (0, 0, 0) and p2 at (300, 400, 0) the
// picked radius is 500. A picked height is a difference in z and may be negative.
bool CPolygonalSolid::RadiusAndHeight(bool for_preview, double* r, double* h) const {
  const PlaneMap plane = Plane(false);
  const Point3d a1 = plane.ToPlane(p1), a2 = plane.ToPlane(p2), a3 = plane.ToPlane(p3);
  const double f = LengthFactor();
  const double passing = std::hypot(a2.x - a1.x, a2.y - a1.y);
  if (for_preview && step_ == 0) {
    if (!radius_on) return false;
    *r = radius * f;
    *h = height_on ? height * f : 0;
    return true;
  }
  // Step 2 is reached only when neither radius nor height is fixed, so both come from the points.
  if (for_preview && step_ == 2) {
    *r = passing;
    *h = a3.z - a1.z;
    return true;
  }
  *r = radius_on ? radius * f : passing;
  // With a fixed radius the second click is already the top, so the height comes from a2. The
  // preview of step 1 also uses a2, because p3 does not follow the pointer until step 2.
  if (height_on) *h = height * f;
  else *h = (radius_on || (for_preview && step_ == 1)) ? a2.z - a1.z : a3.z - a1.z;
  return true;
}

CPolygonalSolid::Build CPolygonalSolid::BuildSolid() {
  double r = 0, h = 0;
  RadiusAndHeight(false, &r, &h);
  // Clicking the centre again as the passing point draws nothing but counts as placed, so the
  // command returns to its first step.
  if (r == 0) return Build::kPlaced;
  const Division d = CurrentDivision(r);
  // Still needed after CheckValues, which skips this test when a side length is combined with a
  // picked radius.
  if (d.n == 0) {
    platform::ErrorBeep();
    return Build::kRefused;
  }
  if (!CountableDivision(d)) return Build::kRefused;
  const PlaneMap plane = Plane(false);
  const Point3d centre = plane.ToPlane(p1);
  std::vector<Loop> faces = PolygonalSolidFaces(centre, r, h, d, apex_);
  for (Loop& f : faces) f = plane.ToWorld(f);
  // Without height there is no solid: only the first face is placed, as a flat polygon.
  const bool placed = h != 0 ? PlaceSolid(document(), group_, faces)
                             : PlaceFace(document(), group_, faces.front());
  return placed ? Build::kPlaced : Build::kFull;
}

// Applies the limits of BuildSolid silently, leaving the preview empty instead of beeping or
// showing a message while the pointer moves.
void CPolygonalSolid::BuildPreview() {
  preview_.Clear();
  double r = 0, h = 0;
  if (!RadiusAndHeight(true, &r, &h) || !(r > 0)) return;
  const Division d = CurrentDivision(r);
  if (d.n == 0 || d.n > LargestSideCount(apex_)) return;
  const PlaneMap plane = Plane(false);
  const Point3d c = plane.ToPlane(p1);
  const std::vector<Point3d> base = BaseRing(c, r, d, h < 0);
  const int n = d.n;
  auto world = [&plane](Point3d p) { return plane.ToWorld(p); };
  auto up = [h](Point3d p) { return Point3d{p.x, p.y, p.z + h}; };
  // The modulo joins the last corner to the first. With 8 sides a flat base takes 8 lines, a
  // pyramid 16 and a prism 24.
  for (int i = 0; i < n; ++i) preview_.Add(document(), world(base[i]), world(base[(i + 1) % n]));
  if (h == 0) return;
  if (apex_) {
    const Point3d tip = world(up(c));
    for (int i = 0; i < n; ++i) preview_.Add(document(), tip, world(base[i]));
    return;
  }
  for (int i = 0; i < n; ++i)
    preview_.Add(document(), world(up(base[i])), world(up(base[(i + 1) % n])));
  for (int i = 0; i < n; ++i) preview_.Add(document(), world(base[i]), world(up(base[i])));
}

void CPolygonalSolid::BeginStep() {
  BuildPreview();
  int prompt = texts_.prompt_centre;
  // A fixed radius needs no passing point, so the second click is asked for as the top.
  if (step_ == 1) prompt = radius_on ? texts_.prompt_top : texts_.prompt_passing;
  if (step_ == 2) prompt = texts_.prompt_top;
  Post(prompt, true);
}

void CPolygonalSolid::UpdateRubberBand() {
  Point3d* p = step_ == 0 ? &p1 : step_ == 1 ? &p2 : &p3;
  *p = request_.world;
  BuildPreview();
  RefreshPreview();
}

void CPolygonalSolid::Placed() {
  step_ = 0;
  BeginStep();
}

void CPolygonalSolid::OnPoint(command::CommandView* view) {
  preview_.Clear();
  if (StepBackAnswer(request_)) {
    if (step_ == 0) {
      LeaveFirstStep(*this);
      return;
    }
    --step_;
    BeginStep();
    return;
  }
  // Any other button, or a point without a view, asks for the same step again.
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  bool build = false;
  if (step_ == 0) {
    // All three points start at the centre, so the next step's preview begins without leftovers
    // from an earlier solid.
    p1 = p2 = p3 = p;
    // Two fixed values need one click, one fixed value needs two, and none needs three.
    build = height_on && radius_on;
  } else if (step_ == 1) {
    p2 = p3 = p;
    build = height_on || radius_on;
  } else {
    p3 = p;
    build = true;
  }
  TakeOver(view);
  if (!build) {
    // The height is measured from the centre, so the last point is put back there before the top
    // is asked for.
    if (step_ == 1) this->view()->SetLastPoint(p1);
    ++step_;
    BeginStep();
    return;
  }
  switch (BuildSolid()) {
    case Build::kFull: EndForMemory(*this); return;
    case Build::kRefused: BeginStep(); return;  // the same click asked again
    case Build::kPlaced: Placed(); return;
  }
}

}  // namespace commands::model3d
