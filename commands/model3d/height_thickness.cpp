/*
 * Ties one set of height and thickness values to settings keys, dialog rows and figures picked in
 * the drawing. AddRows declares the controls, and BindTo then links the same control ids to the
 * members, so both must be given the same `thickness_sign`. When a pick button closes the dialog,
 * the command asks for a figure and passes the answer to AnswerPick, which stores the value
 * through TakePicked.
 */
#include "commands/model3d/height_thickness.h"

#include "command/command_view.h"
#include "command/picked_record.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "platform/user_services.h"

namespace commands::model3d {

using H = HeightThicknessRowIds;

// The table holds pointers into this object, so it may be used only while the object lives and
// stays where it is.
std::vector<draw::SettingBinding> HeightThickness::Bindings() {
  return {{"HeightFlag", &height_flag, 0},       {"Height", &height, 0.0},
          {"ThicknessFlag", &thickness_flag, 0}, {"Thickness", &thickness, 0.0},
          {"IncrementHeight", &height_step, 1.0}, {"IncrementThickness", &thickness_step, 1.0}};
}

void HeightThickness::AddRows(std::vector<ui::ControlDecl>* controls, bool thickness_sign) {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  controls->push_back({ControlKind::CheckBox, H::kHeightCheck, "高さ(&H)"});
  controls->push_back({ControlKind::SpinEdit, H::kHeight, "", "z level", kRow});
  controls->push_back({ControlKind::Button, H::kHeightZero, "0", "", kRow});
  controls->push_back({ControlKind::Button, H::kHeightSign, "+-", "", kRow});
  controls->push_back({ControlKind::Button, H::kHeightEval, "A", "", kRow});
  controls->push_back({ControlKind::Button, H::kHeightPick, "図面", "take the height from a figure",
                       kRow | ui::kControlOwnerDrawn});
  controls->push_back({ControlKind::CheckBox, H::kThicknessCheck, "厚み(&A)"});
  controls->push_back({ControlKind::SpinEdit, H::kThickness, "", "thickness", kRow});
  controls->push_back({ControlKind::Button, H::kThicknessZero, "0", "", kRow});
  if (thickness_sign) controls->push_back({ControlKind::Button, H::kThicknessSign, "+-", "", kRow});
  controls->push_back({ControlKind::Button, H::kThicknessEval, "A", "", kRow});
  controls->push_back({ControlKind::Button, H::kThicknessPick, "図面",
                       "take the thickness from a figure", kRow | ui::kControlOwnerDrawn});
}

// The dialog writes through these pointers, so this object has to outlive it and must not move.
// Binding twice would add each row twice, as the lists are only appended to.
void HeightThickness::BindTo(SolidDialog* d, bool thickness_sign) {
  d->reals.push_back({H::kHeight, &height, &height_step});
  d->reals.push_back({H::kThickness, &thickness, &thickness_step});
  d->checks.push_back({H::kHeightCheck, &height_flag});
  d->checks.push_back({H::kThicknessCheck, &thickness_flag});
  d->picks.push_back({H::kHeightPick, kPickHeight});
  d->picks.push_back({H::kThicknessPick, kPickThickness});
  // An id of 0 stands for a button the row lacks, as with the thickness sign button below.
  d->buttons.push_back({H::kHeight, 0, 0, H::kHeightZero, H::kHeightSign, H::kHeightEval});
  d->buttons.push_back({H::kThickness, 0, 0, H::kThicknessZero,
                        thickness_sign ? H::kThicknessSign : 0, H::kThicknessEval});
  d->ticks.push_back({H::kHeight, H::kHeightCheck});
  d->ticks.push_back({H::kThickness, H::kThicknessCheck});
}

bool HeightThickness::TakePicked(int pick, command::CommandView* view) {
  const int picked = command::PickedRecordAtCursor(view);
  if (picked < 0) return false;
  document::COrvaneDoc* doc = view->Document();
  double h = 0, t = 0;
  // Both values are read, but only the one belonging to `pick` is stored; the other keeps what was
  // typed.
  geometry::GetRecordHeightAndThickness(doc->RecordAt(picked), doc->used_count() - picked, &h, &t);
  const double factor = draw::UnitRatio(doc);
  if (pick == kPickHeight) {
    // The reverse of the scaling used when records are written: 2500 in the record with a factor
    // of 1000 shows as 2.5.
    height = h / factor;
    if (draw::EditCheckOn()) height_flag = 1;
  } else if (pick == kPickThickness) {
    thickness = t / factor;
    if (draw::EditCheckOn()) thickness_flag = 1;
  }
  return true;
}

bool HeightThickness::AnswerPick(command::CCommand& command, int* pick, int result,
                                 command::CommandView* view) {
  // The order of the tests matters, because TakePicked changes the values: it runs only for a
  // pending pick that was answered with result 1. Any other result drops the pick and keeps the
  // old values.
  if (*pick != 0 && result == 1 && !TakePicked(*pick, view)) {
    platform::ErrorBeep();
    draw::RequestMeasure(command, draw::Measure::kFigure);
    return true;
  }
  *pick = 0;
  return false;
}

}  // namespace commands::model3d
