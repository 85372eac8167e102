// The option-dialog half of the drawing-command kit: showing a command's
// modeless option dialog and taking its answer, measuring a value of the
// dialog in the drawing, the Ctrl turn of a figure placed by one point, and
// what the right button does at a command's first step.
//
// The road of an option dialog: the command fills the dialog and shows it
// (ShowOptionDialog); the dialog checks its values on OK itself and stays
// open on a refused one; OptionDialogClosed takes the values, writes the
// command's section and then either measures (a "図面" button closed the
// dialog) or begins input; Cancel ends the command. A measurement ends in
// OnInputDone, which puts the value in and shows the dialog again, also
// after a cancelled measurement.
#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "commands/draw/draw_kit.h"
#include "ui/controls.h"
#include "ui/dialog_model.h"

namespace document {
class COrvaneDoc;
}
namespace ui {
class CCommandDialog;
struct ControlDecl;
}

namespace commands::draw {

// ----- Lengths
// The factor from entered lengths to drawing coordinates (the drawing's
// unit ratio; 1 without a drawing or for a ratio that is not positive).
double UnitRatio(const document::COrvaneDoc* doc);

// ----- The option dialog
// Shows the filled dialog modeless as the command's option dialog.
bool ShowCommandDialog(command::CCommand& command, ui::CCommandDialog& dialog);
// The start of a command with a dialog: with the no-dialog flag input
// begins at once (`begin`), otherwise the option dialog is asked for.
void DialogOrBegin(command::CCommand& command, const std::function<void()>& begin);
// Back to the option dialog for the next run, or the end of a command that
// runs without its dialog.
void DialogOrEnd(command::CCommand& command);
// OptionDialogClosed's first question: OK (1) gives true; anything else
// ends the command and gives false.
bool DialogConfirmed(command::CCommand& command, int result);

// OptionDialogClosed with OK: the dialog's values become the command's
// settings (`Settings` lists its keys by Bindings()) and are written to
// `section`. False after Cancel, when the command has ended.
template <typename Settings>
bool TakeDialogValues(command::CCommand& command, int result, const Settings& values,
                      Settings* settings, std::string_view section) {
  if (!DialogConfirmed(command, result)) return false;
  *settings = values;
  std::vector<SettingBinding> bindings = settings->Bindings();
  SaveSettings(section, bindings);
  return true;
}

// ----- Measuring a value in the drawing
enum class Measure {
  kNone,
  kDistance,        // two points: their distance in entered units
  kDistance3D,      // two points: their distance in space, in entered units
  kSweepAngle,      // centre and two points: the angle between, 0..180
  kDirectionAngle,  // two points: the direction from the first to the second
  kRatio,           // base and two points: |second - base| / |first - base|
  kFigure,          // one pick of a primitive (the command reads it)
};

// The message numbers of the reference prompts of a measure (0 where the
// default prompt stays) and the number of points it asks.
struct MeasurePrompts {
  int prompts[3] = {0, 0, 0};
  int count = 0;
};
MeasurePrompts PromptsOf(Measure what);

// Sets the application's reference prompts of the measure and asks for its
// points (snapped points; a figure is one raw pick). The application puts
// the prompts back to the default when the points are in or cancelled.
void RequestMeasure(command::CCommand& command, Measure what);

// The value of a finished measurement from the application's entered
// points; false when the input was cancelled (result 2), the measure has no
// value, or the value is not finite (a ratio from a zero base distance).
bool TakeMeasurement(int result, Measure what, const document::COrvaneDoc* doc, double* value);

// OnInputDone of a measurement for the dialog: the value goes into
// `member` (unchanged after a cancelled one) and the dialog comes back.
void TakeMeasuredValue(command::CCommand& command, int result, Measure what,
                       command::CommandView* view, double* member);

// After a one-point pick of a figure (Measure::kFigure): the group number
// of the primitive under the cursor of the view that took the point; false
// when no primitive is in reach.
bool PickedGroupNumber(command::CommandView* view, int* group);

// OnInputDone of a direction measured for an angle of the dialog: in the
// drafter's frame while the drafter is on, brought into 0..360 with 360
// stored as 0, put in by PutMeasuredValue; nothing after a cancelled one.
void TakeMeasuredAngle(int result, command::CommandView* view, const document::COrvaneDoc* doc,
                       double* angle, int* angle_switch);
// OnInputDone of a group number picked on a figure: the number goes into
// `group` (and the switch with General "bEditCheck"). False when no figure
// was in reach: the error beep sounds and the pick is asked again.
bool TakePickedGroup(command::CCommand& command, int result, command::CommandView* view,
                     int* group, int* group_switch);

// The measured or typed value goes into `member`; with General "bEditCheck"
// on, the check box that switches the value on (`switch_member`, may be
// null) is ticked as well.
void PutMeasuredValue(double value, double* member, int* switch_member);
// General "bEditCheck": typing or measuring a value ticks its switch.
bool EditCheckOn();

// The "A" button beside a spin field: the field's expression is evaluated
// and its value put back in (a failed evaluation leaves the text).
void EvaluateField(ui::DialogModel& dialog, int id, bool integer = false);

// The small buttons beside a value field: "=" copies another field in, "0"
// clears it, "+-" toggles its sign, "A" evaluates it. Id 0: no such button.
struct FieldButtons {
  int field = 0;
  int copy = 0, copy_from = 0;
  int zero = 0, sign = 0, eval = 0;
};
// Acts on a pressed button of one of the rows, as the user's own typing;
// true when the id was one of them.
bool PressFieldButton(ui::DialogModel& dialog, int id, std::span<const FieldButtons> rows);

// A "図面" button: the dialog closes with OK to have `what` measured in the
// drawing; when OK is refused the dialog stays and nothing is measured.
template <typename Pick>
void CloseToMeasure(ui::DialogModel& dialog, Pick* pick, Pick what);

// ----- Building the option dialogs
// Value-template kinds of the spin fields.
inline constexpr int kLengthTemplates = 1, kAngleTemplates = 2, kRateTemplates = 4,
                     kCountTemplates = 5;

// A real spin field: its spin step and the kind of value templates it offers.
struct RealField {
  int id = 0;
  double step = 1.0;
  int templates = kLengthTemplates;
};
void SetUpRealFields(ui::DialogModel& dialog, std::span<const RealField> fields);

// One offset row of a dialog that places a figure by one of its points: the
// check box, "=" (copies the other offset), "0", "+-", the field, "A" and
// "図面".
struct OffsetRowIds {
  int check, copy, zero, sign, field, eval, pick;
};
// One such row: its check box `caption`, the field's and the pick's roles.
// A small button whose id is 0 is left out.
void AddOffsetRow(std::vector<ui::ControlDecl>* controls, const OffsetRowIds& ids,
                  const char* caption, const char* field_role, const char* pick_role);
// The rows "&X" and "&Y".
void AddOffsetRows(std::vector<ui::ControlDecl>* controls, const OffsetRowIds& x,
                   const OffsetRowIds& y);
// The "=", "0", "+-" and "A" buttons of the two rows, for PressFieldButton.
std::vector<FieldButtons> OffsetFieldButtons(const OffsetRowIds& x, const OffsetRowIds& y);

// The group row: "グループ変更(&G)", the number, "*", "図面" (left out when
// `pick` is 0) and "連続(&R)".
struct GroupRowIds {
  int check, number, free, pick, cont;
};
void AddGroupRow(std::vector<ui::ControlDecl>* controls, const GroupRowIds& ids);
// Typing the group number, or ticking "連続(&R)", ticks the group switch
// while General "bEditCheck" is on (`id` is the control that changed).
void TickGroupOnEdit(ui::DialogModel& dialog, const GroupRowIds& ids, int id);
// OK's check of the group number: true when the group switch is ticked and
// the number is outside 0..65535 or does not read (OK then focuses the
// field with the error beep and the dialog stays open).
bool GroupNumberOutOfRange(const ui::DialogModel& dialog, const GroupRowIds& ids);
// "*": the number becomes the first group number at or above the typed one
// (a text that does not read counts as 0) that no live primitive of `doc`
// uses, as if typed; with `tick` and General "bEditCheck" the group switch
// is ticked. Without a drawing nothing happens.
void TakeFreeGroup(ui::DialogModel& dialog, const document::COrvaneDoc* doc,
                   const GroupRowIds& ids, bool tick);

// Layer lists show "12:name"; the number in front (-1 when there is none).
int LayerItemNumber(const std::string& text);
// "空" beside a layer list (`layer` ids the list, `check` its change
// switch): the list shows the first layer at or above the chosen one that no
// live primitive of `doc` uses, as if the user picked it; with General
// "bEditCheck" the switch is ticked. Without a drawing nothing happens.
void TakeFreeLayer(ui::DialogModel& dialog, document::COrvaneDoc* doc, int layer, int check,
                   const std::array<std::string, 256>& layer_names);

// The 3 x 3 base-point picker (control `id`) of a dialog that places a
// figure by one of its points; it keeps the chosen code.
class FigureOrigin {
 public:
  FigureOrigin(ui::DialogModel& dialog, int id) : dialog_(dialog), id_(id) {}
  int code() const { return logic_.code(); }
  void SetCode(int code) { logic_.SetCode(code); }
  // A click on a cell: taken while the dialog is open and the picker
  // enabled; the picker is drawn again.
  void Choose(int code);

 private:
  ui::DialogModel& dialog_;
  int id_;
  ui::OriginControlLogic logic_;
};

// ----- Mouse and keys
// Ctrl held with the answer (mouse flag 8).
bool CtrlHeld(const command::InputRequest& request);
// The right button or Escape: the command steps back.
bool StepsBack(const command::InputRequest& request);
// The extra turn of a figure after a Ctrl click: General "CtrlRAngle"
// degrees, counter-clockwise for the left button and clockwise for the
// right, brought into 0..360.
double TurnByCtrl(double angle, bool clockwise);

// The answer to a step of a figure placed by two clicks (`*step` 0 before
// the first click, 1 before the second): the right button or Escape goes
// back from the second click to the first, or out of the first step as
// BackFromFirstStep with the dialog; any other answer than a left click in
// a view asks again (`again`); the first click is kept in `*first` with the
// view and its drawing (a view without one keeps the drawing held) and the
// second is asked; a second point from a view of another drawing is
// refused (RefusedFromOtherDrawing). True when the answer is the second
// click, which the caller takes from the request.
struct TwoClicks {
  int* step;
  command::Point2d* first;
  command::CommandView** view;
  document::COrvaneDoc** doc;
};
bool TakeTwoClickAnswer(command::CCommand& command, const command::InputRequest& request,
                        command::CommandView* view, const TwoClicks& clicks,
                        const std::function<void()>& again);

// The right button at a command's first step: the command ends when it runs
// without its dialog (`with_dialog` false or the no-dialog flag), otherwise
// its option dialog comes back.
void BackFromFirstStep(command::CCommand& command, bool with_dialog);

template <typename Pick>
void CloseToMeasure(ui::DialogModel& dialog, Pick* pick, Pick what) {
  *pick = what;
  dialog.PressButton(1);
  if (dialog.is_open()) *pick = Pick::kNone;
}

}  // namespace commands::draw
