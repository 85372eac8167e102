/*
 * Runs a loop of dialog, pick and selection that writes an elevation and a thickness into the
 * selected records. Start opens the option dialog, or without one goes straight to the present
 * selection or a request for one. A confirmed dialog stores the settings and then leads to a pick,
 * to applying the values or to a selection request. pick_ remembers which dialog button waits for
 * a figure until OnInputDone has the answer and reopens the dialog.
 */
#include "commands/model3d/height_command.h"

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/selection_edit.h"
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::model3d {

namespace {

// Types walked as whole primitives; every other record is stepped over one
// by one, which leaves top-level ellipses and elliptic arcs as they are.
bool WalkedAsPrimitive(std::uint8_t type) {
  return (type >= geometry::OBJ_POINT && type <= geometry::OBJ_BLOCK) ||
         type == geometry::OBJ_POLYLINE ||
         (type >= geometry::OBJ_3DPOLY && type <= geometry::OBJ_NUMTEXT) ||
         type == geometry::OBJ_RECTITEM || type == geometry::OBJ_PACKAGE;
}

}  // namespace

void SetSelectionHeightAndThickness(document::COrvaneDoc* doc, int on_h, int on_t, double h,
                                    double t) {
  const int end = doc->used_count();
  for (int i = 0; i < end;) {
    geometry::PrimitiveRecord* r = doc->RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (!WalkedAsPrimitive(r->type())) {
      ++i;
      continue;
    }
    // The callee gets the count of records from here to the end, so it can reach the members
    // behind the head without running past the drawing.
    if ((r->flag() & geometry::kFlagSelected) && geometry::IsLive(*r))
      geometry::SetRecordHeightAndThickness(r, end - i, on_h, on_t, h, t);
    // Steps over the whole primitive: a head at 10 with a step of 5 leads to 15, so its members
    // are never tested for selection on their own.
    i += geometry::RecordStep(*r);
  }
}

const ui::DialogTemplate& CHeight::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "高さと厚み";
    HeightThickness::AddRows(&t.controls, true);
    t.controls.push_back({ui::ControlKind::Button, 1, "OK", "", ui::kControlDefault});
    t.controls.push_back({ui::ControlKind::Button, 2, "ｷｬﾝｾﾙ"});
    return t;
  }();
  return kTemplate;
}

CHeight::CHeight() : dialog_(std::make_unique<SolidDialog>(Template())) {
  // The dialog keeps pointers into `values`, which is declared before dialog_ and so is destroyed
  // after it. The flag must match the one given to AddRows in Template.
  values.BindTo(dialog_.get(), true);
}

CHeight::~CHeight() = default;

int CHeight::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> table = values.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, table)) return 0;
  pick_ = 0;
  if (!no_dialog()) {
    RequestOptionDialog();
  } else if (document->selected_count() > 0) {
    ApplyAndContinue();
  } else {
    RequestSelection();
  }
  return 0;
}

int CHeight::End() {
  pick_ = 0;
  if (!edit::KeepSelOn() && document()) document()->SelectAll(0, 0, 1);
  return command::CCommand::End();
}

int CHeight::ShowOptionDialog() {
  dialog_->doc = document();
  draw::ShowCommandDialog(*this, *dialog_);
  return 0;
}

int CHeight::OptionDialogClosed(int result) {
  const int pick = dialog_->pick;
  // Cleared before the result is tested, so a cancelled dialog leaves no old pick behind for its
  // next opening.
  dialog_->pick = 0;
  if (!draw::DialogConfirmed(*this, result)) return 0;
  draw::SaveSettings(kSection, values.Bindings());
  pick_ = pick;
  if (pick_ != 0) {
    draw::RequestMeasure(*this, draw::Measure::kFigure);
  } else if (document() && document()->selected_count() > 0) {
    ApplyAndContinue();
  } else {
    RequestSelection();
  }
  return 0;
}

void CHeight::OnInputDone(int result, command::CommandView* view) {
  if (values.AnswerPick(*this, &pick_, result, view)) return;
  RequestOptionDialog();
}

int CHeight::OnSelectionDone(int result, command::CommandView* view) {
  if (edit::TakeSelectionAnswer(*this, result, view, true) == nullptr) return 1;
  ApplyAndContinue();
  return 1;
}

void CHeight::ApplyAndContinue() {
  ApplyToSelection();
  if (edit::KeepSelOn()) {
    End();
    return;
  }
  RequestSelection();
}

void CHeight::ApplyToSelection() {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  doc->BeginUndoStep();
  // Must come before the values are written: SetSelectionHeightAndThickness edits records in place
  // and reads the record count afresh, so its walk takes in what this call adds.
  edit::ReplaceSelectionByCopies(doc);
  // Typed values become drawing lengths here: a height of 2.5 with a ratio of 1000 is written as
  // 2500.
  const double factor = draw::UnitRatio(doc);
  SetSelectionHeightAndThickness(doc, values.height_flag, values.thickness_flag,
                                 values.height * factor, values.thickness * factor);
  if (edit::KeepSelOn()) {
    doc->DrawSelection(edit::HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  } else {
    doc->DrawSelection(0, 1, 0, document::kR2CopyPen);
    doc->SelectAll(0, 0, 1);
  }
  doc->SetModifiedFlag(true);
}

}  // namespace commands::model3d
