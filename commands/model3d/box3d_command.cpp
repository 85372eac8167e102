/*
 * Asks for two points and places the rectangle between them as a closed face, again and again
 * until the user steps back out. step_ tells which point is awaited: BeginStep posts its prompt,
 * UpdateRubberBand lets the second corner follow the pointer, and OnPoint takes the answer.
 * Preview and face both come from Corners(), so what is shown is what is placed.
 */
#include "commands/model3d/box3d_command.h"

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/model3d/solid_geometry.h"
#include "document/orvane_doc.h"

namespace commands::model3d {

ui::DialogTemplate CBox3D::RectangleTemplate(int id) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  ui::DialogTemplate t;
  t.id = id;
  t.caption = "3D矩形";
  t.controls = {
      {ControlKind::CheckBox, kInsetCheck, "入込寸法(&O)"},
      {ControlKind::SpinEdit, kInset, "", "inset on every side", kRow},
      {ControlKind::Button, kInsetZero, "0", "", kRow},
      {ControlKind::Button, kInsetSign, "+-", "", kRow},
      {ControlKind::Button, kInsetEval, "A", "", kRow},
      {ControlKind::Button, kInsetPick, "図面", "measure the inset", kRow | ui::kControlOwnerDrawn},
  };
  AddGroupRowAndButtons(&t.controls);
  return t;
}

const ui::DialogTemplate& CBox3D::Template() {
  // Built on the first call and kept for the rest of the program, as the returned reference needs.
  static const ui::DialogTemplate kTemplate = RectangleTemplate(kTemplateId);
  return kTemplate;
}

const ui::DialogTemplate& CRect3D::Template() {
  static const ui::DialogTemplate kTemplate = RectangleTemplate(kTemplateId);
  return kTemplate;
}

CBox3D::CBox3D() : CBox3D(kSection, Template(), kPromptFirst, kPromptSecond) {}

// The names here are CRect3D's own, which hide those of CBox3D; the behaviour is all inherited.
CRect3D::CRect3D() : CBox3D(kSection, Template(), kPromptFirst, kPromptSecond) {}

CBox3D::CBox3D(std::string_view section, const ui::DialogTemplate& dialog_template,
               int prompt_first, int prompt_second)
    : SolidCommand(section, dialog_template),
      prompt_first_(prompt_first),
      prompt_second_(prompt_second) {
  SolidDialog& d = dialog();
  // The dialog gets the addresses of these members, so the command must stay where it is while the
  // dialog uses them.
  d.reals = {{kInset, &inset, &inset_step}};
  d.checks = {{kInsetCheck, &inset_on}};
  d.picks = {{kInsetPick, kPickLength}, {kGroupRow.pick, kPickGroup}};
  d.buttons = {{kInset, 0, 0, kInsetZero, kInsetSign, kInsetEval}};
  d.ticks = {{kInset, kInsetCheck}};
}

std::vector<draw::SettingBinding> CBox3D::Values() {
  std::vector<draw::SettingBinding> t = {{"Inter", &inset, 1000.0}, {"bInterCheck", &inset_on, 0}};
  group_.AddBindings(&t);
  return t;
}

std::vector<draw::SettingBinding> CBox3D::Steps() {
  return {{"InterInc", &inset_step, 1.0}, {"GroupInc", &group_.step, 1}};
}

void CBox3D::PutMeasured(int, double value) { draw::PutMeasuredValue(value, &inset, &inset_on); }

std::array<Point3d, 4> CBox3D::Corners() const {
  const PlaneMap plane = Plane(true);
  // In plane coordinates the sides run along x and y. The height is taken from the first point
  // alone: with points at z 5 and z 9, all four corners lie at z 5.
  const Point3d a = plane.ToPlane(p1_), b = plane.ToPlane(p2_);
  const double d = inset_on ? inset * LengthFactor() : 0.0;
  const auto c = RectangleCorners({a.x, a.y}, {b.x, b.y}, d);
  std::array<Point3d, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = plane.ToWorld({c[i].x, c[i].y, a.z});
  return out;
}

bool CBox3D::BuildFace() {
  const auto c = Corners();
  // The first corner is given again to close the loop.
  return PlaceFace(document(), group_, {c[0], c[1], c[2], c[3], c[0]});
}

void CBox3D::BuildPreview() {
  preview_.Clear();
  const auto c = Corners();
  preview_.AddLoop(document(), {c[0], c[1], c[2], c[3], c[0]});
}

void CBox3D::BeginStep() {
  if (step_ == 0) {
    preview_.Clear();
    Post(prompt_first_, false);
    return;
  }
  BuildPreview();
  Post(prompt_second_, true);
}

void CBox3D::UpdateRubberBand() {
  if (step_ != 1) return;
  p2_ = request_.world;
  BuildPreview();
  RefreshPreview();
}

void CBox3D::OnPoint(command::CommandView* view) {
  // Stepping back from the second point asks for the first again; at the first point it leaves the
  // command.
  if (StepBackAnswer(request_)) {
    preview_.Clear();
    if (step_ == 0) {
      LeaveFirstStep(*this);
      return;
    }
    step_ = 0;
    BeginStep();
    return;
  }
  // Any other answer asks for the same point again.
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    // Both corners start at the same point, because BeginStep draws the preview before the pointer
    // has moved; an old p2_ would show a wrong rectangle.
    p1_ = p2_ = request_.world;
    TakeOver(view);
    step_ = 1;
    BeginStep();
    return;
  }
  preview_.Clear();
  // Must be set before BuildFace, which reads it through Corners().
  p2_ = request_.world;
  if (!BuildFace()) {
    EndForMemory(*this);
    return;
  }
  step_ = 0;
  BeginStep();
}

}  // namespace commands::model3d
