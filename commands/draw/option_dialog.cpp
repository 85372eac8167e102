/*
 * Moves values between option dialogs, the drawing and the commands. A measurement has two halves:
 * RequestMeasure asks for the points, and TakeMeasurement later reads them back from the
 * application, so both need the same Measure. The row builders and the button handlers work from
 * the same id structs, in which 0 stands for a control the dialog does not have. EditCheckOn is
 * consulted wherever a new value may also tick the check box that switches it on.
 */
#include "commands/draw/option_dialog.h"

#include "command/picked_record.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/command_dispatch.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "document/orvane_doc.h"
#include "document/paper.h"
#include "geometry/angles.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/controls.h"
#include "ui/dialog_template.h"
#include "ui/spin.h"

namespace commands::draw {

namespace {

// Message numbers of the reference prompts.
constexpr int kFirstReference = 51421, kSecondReference = 51422;
constexpr int kAngleCentre = 51427, kAngleFirst = 51428, kAngleSecond = 51429;
constexpr int kRatioBase = 51430, kRatioFirst = 51431, kRatioSecond = 51432;

// Point kinds of a point request.
constexpr int kSnappedPoints = 1, kRawPick = 0;

command::Point3d Entered(int i) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->entered_point(i) : command::Point3d{};
}

double Distance(command::Point3d a, command::Point3d b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

double UnitRatio(const document::COrvaneDoc* doc) {
  return doc ? document::CoordinateDivisor(*doc) : 1.0;
}

bool ShowCommandDialog(command::CCommand& command, ui::CCommandDialog& dialog) {
  if (!dialog.Create(&command)) return false;
  dialog.ShowWindow(true);
  return true;
}

void DialogOrBegin(command::CCommand& command, const std::function<void()>& begin) {
  if (command.no_dialog()) {
    begin();
  } else {
    command.RequestOptionDialog();
  }
}

void DialogOrEnd(command::CCommand& command) {
  if (command.no_dialog()) {
    command.End();
  } else {
    command.RequestOptionDialog();
  }
}

bool DialogConfirmed(command::CCommand& command, int result) {
  if (result == 1) return true;
  command.End();
  return false;
}

// kNone falls through to an empty result, whose count of 0 makes RequestMeasure return before it
// touches the prompts or asks for points.
MeasurePrompts PromptsOf(Measure what) {
  switch (what) {
    case Measure::kDistance:
    case Measure::kDistance3D: return {{kFirstReference, kSecondReference, 0}, 2};
    case Measure::kSweepAngle: return {{kAngleCentre, kAngleFirst, kAngleSecond}, 3};
    case Measure::kDirectionAngle: return {{kAngleFirst, kAngleSecond, 0}, 2};
    case Measure::kRatio: return {{kRatioBase, kRatioFirst, kRatioSecond}, 3};
    case Measure::kFigure: return {{0, 0, 0}, 1};
    case Measure::kNone: break;
  }
  return {};
}

void RequestMeasure(command::CCommand& command, Measure what) {
  const MeasurePrompts m = PromptsOf(what);
  if (m.count == 0) return;
  if (command::CommandApp* app = command::TheCommandApp())
    app->SetReferencePrompts(m.prompts[0], m.prompts[1], m.prompts[2]);
  command.RequestPoints(m.count, what == Measure::kFigure ? kRawPick : kSnappedPoints);
}

bool TakeMeasurement(int result, Measure what, const document::COrvaneDoc* doc, double* value) {
  if (result != 1) return false;
  // All three points are read whatever the measure; only the sweep angle and the ratio use p2.
  const command::Point3d p0 = Entered(0), p1 = Entered(1), p2 = Entered(2);
  double v = 0;
  switch (what) {
    case Measure::kDistance:
      // Dividing by the ratio turns drawing coordinates into entered units: with a ratio of 0.5,
      // points 50 apart measure as 100.
      v = Distance(p0, p1) / UnitRatio(doc);
      break;
    case Measure::kDistance3D:
      v = std::sqrt((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y) +
                    (p1.z - p0.z) * (p1.z - p0.z)) /
          UnitRatio(doc);
      break;
    case Measure::kSweepAngle: {
      // The order of the two points does not matter. Directions 350 then 10 give -340, normalised
      // to 20; directions 10 then 350 give 340, which the fold below turns into 360 - 340 = 20.
      v = geometry::CalcAngleDeg(p2.x - p0.x, p2.y - p0.y) -
          geometry::CalcAngleDeg(p1.x - p0.x, p1.y - p0.y);
      geometry::NormalizeAngleDeg(&v);
      if (v > 180) v = 360 - v;
      break;
    }
    case Measure::kDirectionAngle:
      v = geometry::CalcAngleDeg(p1.x - p0.x, p1.y - p0.y);
      break;
    case Measure::kRatio:
      // With the first point 4 from the base and the second 10 from it, the ratio is 2.5. No unit
      // ratio is needed, since it would cancel out.
      v = Distance(p0, p2) / Distance(p0, p1);
      break;
    case Measure::kFigure:
    case Measure::kNone:
      return false;
  }
  // A first point lying on the base makes the ratio infinite, or NaN when the second point lies
  // there too. Either is refused here, before *value is written.
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool PickedGroupNumber(command::CommandView* view, int* group) {
  const int picked = command::PickedPrimitiveAtCursor(view);
  if (picked < 0) return false;
  *group = view->Document()->RecordAt(picked)->group();
  return true;
}

void TakeMeasuredAngle(int result, command::CommandView* view, const document::COrvaneDoc* doc,
                       double* angle, int* angle_switch) {
  double value = 0;
  if (!TakeMeasurement(result, Measure::kDirectionAngle, doc, &value)) return;
  // The angle is stored relative to the drafter: a direction of 30 with the drafter at 45 gives
  // -15, which normalises to 345.
  if (view && view->DrafterOn()) value -= view->DrafterAngle();
  geometry::NormalizeAngleDeg(&value);
  if (value == 360.0) value = 0.0;
  PutMeasuredValue(value, angle, angle_switch);
}

// True means the pick is over, including a cancelled one, which changes nothing. False means
// another pick has already been requested, so the caller has to wait for that answer. Unlike in
// PutMeasuredValue, group_switch may not be null.
bool TakePickedGroup(command::CCommand& command, int result, command::CommandView* view,
                     int* group, int* group_switch) {
  if (result != 1) return true;
  int picked = 0;
  if (!PickedGroupNumber(view, &picked)) {
    platform::ErrorBeep();
    RequestMeasure(command, Measure::kFigure);
    return false;
  }
  *group = picked;
  if (EditCheckOn()) *group_switch = 1;
  return true;
}

// Without a command application the check counts as on.
bool EditCheckOn() {
  command::CommandApp* app = command::TheCommandApp();
  return app ? TheAppSettings()->bEditCheck != 0 : true;
}

void PutMeasuredValue(double value, double* member, int* switch_member) {
  *member = value;
  if (switch_member && EditCheckOn()) *switch_member = 1;
}

bool CtrlHeld(const command::InputRequest& request) {
  return (request.flags & command::kFlagCtrl) != 0;
}

// Escape counts only when no button came with the answer, so a left click is never read as a step
// back, whatever the key field holds.
bool StepsBack(const command::InputRequest& request) {
  return request.button == 2 || (request.button == 0 && request.key == command::kKeyEscape);
}

double TurnByCtrl(double angle, bool clockwise) {
  const command::CommandApp* app = command::TheCommandApp();
  // The step is 45 degrees when there is no application to ask. Turning 350 counter-clockwise by
  // 45 gives 395, which normalises to 35.
  const double step = app ? app->CtrlRAngle() : 45.0;
  double turned = clockwise ? angle - step : angle + step;
  return geometry::NormalizeAngleDeg(&turned);
}

void TakeMeasuredValue(command::CCommand& command, int result, Measure what,
                       command::CommandView* view, double* member) {
  // The drawing in which the points were taken supplies the unit ratio; the command's own drawing
  // is used only when the view is null or has no document.
  const document::COrvaneDoc* doc =
      view && view->Document() ? view->Document() : command.document();
  double value = 0;
  if (TakeMeasurement(result, what, doc, &value)) *member = value;
  command.RequestOptionDialog();
}

// The command can still end with with_dialog true, because DialogOrEnd checks the no-dialog flag
// itself.
void BackFromFirstStep(command::CCommand& command, bool with_dialog) {
  if (with_dialog) {
    DialogOrEnd(command);
  } else {
    command.End();
  }
}

// On true, *step is still 1 and the second point has not been stored; reading it from the request
// and resetting the step are left to the caller. On false the answer has been dealt with
// completely, either by calling again() or by leaving the first step.
bool TakeTwoClickAnswer(command::CCommand& command, const command::InputRequest& request,
                        command::CommandView* view, const TwoClicks& clicks,
                        const std::function<void()>& again) {
  if (StepsBack(request)) {
    if (*clicks.step == 1) {
      *clicks.step = 0;
      again();
    } else {
      BackFromFirstStep(command, true);
    }
    return false;
  }
  if (request.button != 1 || !view) {
    again();
    return false;
  }
  if (*clicks.step != 0) {
    // A refused second point keeps *step at 1 and the first point as it was, so only the second
    // click is repeated.
    if (!RefusedFromOtherDrawing(view, *clicks.doc)) return true;
    again();
    return false;
  }
  *clicks.first = {request.world.x, request.world.y};
  *clicks.view = view;
  if (view->Document()) *clicks.doc = view->Document();
  *clicks.step = 1;
  // Called after the step and the first point are stored, so that a callback that reads them asks
  // for the second click.
  again();
  return false;
}

void EvaluateField(ui::DialogModel& dialog, int id, bool integer) {
  std::string value;
  if (ui::EvaluateFieldText(dialog.Text(id), true, integer ? ui::kSpinInteger : ui::kSpinReal,
                            &value))
    dialog.SetText(id, value);
}

bool PressFieldButton(ui::DialogModel& dialog, int id, std::span<const FieldButtons> rows) {
  for (const FieldButtons& row : rows) {
    // Rows use 0 for a button they do not have, so without this test an id of 0 would match the
    // first missing button and change that row's field.
    if (id == 0) break;
    if (id == row.copy) {
      dialog.UserSetText(row.field, dialog.Text(row.copy_from));
    } else if (id == row.zero) {
      dialog.UserSetText(row.field, "0");
    } else if (id == row.sign) {
      dialog.UserSetText(row.field, ui::ToggleSign(dialog.Text(row.field)));
    } else if (id == row.eval) {
      EvaluateField(dialog, row.field);
    } else {
      continue;
    }
    return true;
  }
  return false;
}

}  // namespace commands::draw

namespace commands::draw {

void SetUpRealFields(ui::DialogModel& dialog, std::span<const RealField> fields) {
  for (const RealField& f : fields) {
    ui::SpinEditState& s = dialog.Spin(f.id);
    s.SetValueType(ui::kSpinReal);
    s.real_step = f.step;
    s.template_kind = f.templates;
  }
}

// Only the check box lacks the same-row flag, so it starts the row and the other controls follow
// it in the listed order.
void AddOffsetRow(std::vector<ui::ControlDecl>* controls, const OffsetRowIds& ids,
                  const char* caption, const char* field_role, const char* pick_role) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  constexpr unsigned kOwner = ui::kControlOwnerDrawn;
  const ui::ControlDecl decls[] = {
      {ControlKind::CheckBox, ids.check, caption},
      {ControlKind::Button, ids.copy, "=", "", kRow | kOwner},
      {ControlKind::Button, ids.zero, "0", "", kRow | kOwner},
      {ControlKind::Button, ids.sign, "+-", "", kRow | kOwner},
      {ControlKind::SpinEdit, ids.field, "", field_role, kRow},
      {ControlKind::Button, ids.eval, "A", "", kRow},
      {ControlKind::Button, ids.pick, "図面", pick_role, kRow | kOwner},
  };
  // A row without one of the small buttons gives it id 0.
  for (const ui::ControlDecl& d : decls)
    if (d.id != 0) controls->push_back(d);
}

void AddOffsetRows(std::vector<ui::ControlDecl>* controls, const OffsetRowIds& x,
                   const OffsetRowIds& y) {
  AddOffsetRow(controls, x, "&X", "X offset", "measure the X offset in the drawing");
  AddOffsetRow(controls, y, "&Y", "Y offset", "measure the Y offset in the drawing");
}

std::vector<FieldButtons> OffsetFieldButtons(const OffsetRowIds& x, const OffsetRowIds& y) {
  // Each row copies from the other row's field, so "=" beside X takes the Y value and the reverse.
  // The values are positional and must keep the member order of FieldButtons: field, copy,
  // copy_from, zero, sign, eval.
  return {{x.field, x.copy, y.field, x.zero, x.sign, x.eval},
          {y.field, y.copy, x.field, y.zero, y.sign, y.eval}};
}

void AddGroupRow(std::vector<ui::ControlDecl>* controls, const GroupRowIds& ids) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  controls->push_back({ControlKind::CheckBox, ids.check, "グループ変更(&G)"});
  controls->push_back({ControlKind::SpinEdit, ids.number, "", "group number", kRow});
  controls->push_back({ControlKind::Button, ids.free, "*", "the first free group number", kRow});
  // The pick button is the only optional control of this row; the other ids are added without a
  // test for 0.
  if (ids.pick != 0) {
    controls->push_back({ControlKind::Button, ids.pick, "図面", "the group number of a figure",
                         kRow | ui::kControlOwnerDrawn});
  }
  controls->push_back({ControlKind::CheckBox, ids.cont, "連続(&R)", "", kRow});
}

void TickGroupOnEdit(ui::DialogModel& dialog, const GroupRowIds& ids, int id) {
  // Any change of the number ticks the switch, but the continue box does so only when it becomes
  // ticked; clearing it leaves the switch alone.
  if ((id == ids.number || (id == ids.cont && dialog.Checked(ids.cont))) && EditCheckOn())
    dialog.SetChecked(ids.check, true);
}

bool GroupNumberOutOfRange(const ui::DialogModel& dialog, const GroupRowIds& ids) {
  // While the switch is off the number is not checked at all, so leftover text cannot block OK.
  // With it on, "65535" passes, while "65536", "-1" and "abc" are refused.
  if (!dialog.Checked(ids.check)) return false;
  long g = -1;
  return !platform::ParseLongExact(dialog.Text(ids.number), &g) || g < 0 || g > kMaxGroup;
}

void TakeFreeGroup(ui::DialogModel& dialog, const document::COrvaneDoc* doc,
                   const GroupRowIds& ids, bool tick) {
  if (!doc) return;
  long start = 0;
  if (!platform::ParseLongExact(dialog.Text(ids.number), &start) || start < 0) start = 0;
  // The start is limited to kMaxGroup while still a long, so a huge typed number cannot overflow
  // the int: 70000 searches from 65535. A result of 0 or less leaves the text and the switch
  // unchanged.
  const int free = doc->GetFreeGroup(static_cast<int>(std::min<long>(start, kMaxGroup)));
  if (free <= 0) return;
  dialog.UserSetText(ids.number, platform::FormatC("%d", free));
  if (tick && EditCheckOn()) dialog.SetChecked(ids.check, true);
}

// strtol stops at the first character that is not part of the number, so "12:name" gives 12. When
// nothing was read, end equals s, which tells a missing number from a real 0. The clamp keeps the
// value within int: a number too long for a long saturates in strtol and comes out as 1048576.
int LayerItemNumber(const std::string& text) {
  const char* s = text.c_str();
  char* end = nullptr;
  const long v = std::strtol(s, &end, 10);
  if (end == s) return -1;
  return static_cast<int>(std::clamp<long>(v, -1, 1 << 20));
}

void TakeFreeLayer(ui::DialogModel& dialog, document::COrvaneDoc* doc, int layer, int check,
                   const std::array<std::string, 256>& layer_names) {
  if (!doc) return;
  constexpr int kMaxLayer = 255;
  // Text without a number gives -1 and is raised to 1, so the search then starts at layer 1. Layer
  // 0 is never a starting point.
  const int from = std::clamp(LayerItemNumber(dialog.Text(layer)), 1, kMaxLayer);
  const int free = doc->GetFreeLayer(from);
  if (free <= 0 || free > kMaxLayer) return;
  // The list begins with layer 1 at index 0, so layer 12 is item 11. layer_names, in contrast, is
  // indexed by the layer number itself.
  dialog.SetSelection(layer, free - 1);
  // The text keeps the "number:name" form that LayerItemNumber reads back.
  dialog.UserSetText(layer, std::to_string(free) + ":" + layer_names[static_cast<std::size_t>(free)]);
  if (EditCheckOn()) dialog.SetChecked(check, true);
}

void FigureOrigin::Choose(int code) {
  if (!dialog_.is_open() || !dialog_.Enabled(id_)) return;
  logic_.SetCode(code);
  // The picker is already known to be enabled, so this call is made only for the redraw that shows
  // the new code.
  dialog_.SetEnabled(id_, true);  // drawn again
}

}  // namespace commands::draw
