/*
 * Two interactive commands share one loop here: one stamps plan outlines at clicked points, the
 * other raises a box from two corners and a height. Start reads the settings and leads to the
 * option dialog or the first step; BeginStep posts a request with a prompt and preview,
 * UpdateRubberBand rebuilds the preview at the cursor, and OnPoint takes the click and posts what
 * follows. A dialog button that needs points leaves a pending pick, whose answer comes through
 * OnInputDone before the dialog returns. The preview records belong to the command while the
 * request holds bare pointers to them, so End clears both together.
 */
#include "commands/arch/column_command.h"

#include <cmath>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/arch/solid_faces.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::arch {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;

bool Finite(Point3d p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

// ----- The solid dialogs

namespace {

// The value of a height, inset or group pick goes into the settings; false
// when a group pick found nothing and is asked again.
bool TakeSolidPick(command::CCommand& command, SolidPick pick, int result,
                   command::CommandView* view, const document::COrvaneDoc* doc,
                   SolidSettings* settings) {
  // A group pick has a retry path: false here keeps the caller's pick pending, so the next answer
  // is still read as a group.
  if (pick == SolidPick::kGroup) {
    int ticked = 0;
    if (!draw::TakePickedGroup(command, result, view, &settings->Group, &ticked)) return false;
    // A picked group also switches on the group change, just as a typed value ticks its box; a
    // result other than 1 leaves the switch as it was.
    if (result == 1) settings->bGroupChange = 1;
    return true;
  }
  double value = 0;
  // An abandoned measurement still counts as answered: the settings stay as they were and the
  // dialog comes back.
  if (!draw::TakeMeasurement(result, draw::Measure::kDistance3D, doc, &value)) return true;
  if (pick == SolidPick::kHeight) draw::PutMeasuredValue(value, &settings->Height, &settings->bHeightCheck);
  if (pick == SolidPick::kInset) draw::PutMeasuredValue(value, &settings->Inter, &settings->bInterCheck);
  return true;
}

}  // namespace

// The dialog works on a copy of the settings, so edits reach the command through CloseSolidDialog.
// The pick is cleared before showing, or a button pressed in an earlier round would count again.
void ShowSolidDialog(command::CCommand& command, CSolidDlg& dialog, const SolidSettings& settings,
                     document::COrvaneDoc* doc) {
  dialog.values = settings;
  dialog.pick = SolidPick::kNone;
  dialog.doc = doc;
  draw::ShowCommandDialog(command, dialog);
}

// Returns true just for OK without a pending pick, when the caller may begin its step. False
// covers both a cancel and a measurement that has been requested.
bool CloseSolidDialog(command::CCommand& command, CSolidDlg& dialog, int result,
                      std::string_view section, bool with_inset, SolidSettings* settings,
                      SolidPick* pick) {
  // KeepSteps has to come before the three increments are read out of the dialog's values. They
  // are saved ahead of the OK test, so a cancel keeps the spin steps but drops the edited values.
  dialog.KeepSteps();
  settings->HeightInc = dialog.values.HeightInc;
  settings->InterInc = dialog.values.InterInc;
  settings->GroupInc = dialog.values.GroupInc;
  draw::SaveSettings(section, settings->StepBindings(with_inset));
  if (!draw::DialogConfirmed(command, result)) return false;
  *settings = dialog.values;
  draw::SaveSettings(section, settings->Bindings(with_inset));
  *pick = dialog.pick;
  // The pick now lives with the command; the dialog's own copy is cleared so that it is not acted
  // on twice.
  dialog.pick = SolidPick::kNone;
  if (*pick == SolidPick::kNone) return true;
  draw::RequestMeasure(command, *pick == SolidPick::kGroup ? draw::Measure::kFigure
                                                           : draw::Measure::kDistance3D);
  return false;
}

// Reopens the dialog once the pick is settled. The reopened dialog is filled from the settings, so
// the measured value must be stored first.
void AnswerSolidPick(command::CCommand& command, SolidPick* pick, int result,
                     command::CommandView* view, const document::COrvaneDoc* doc,
                     SolidSettings* settings) {
  if (!TakeSolidPick(command, *pick, result, view, doc, settings)) return;
  *pick = SolidPick::kNone;
  command.RequestOptionDialog();
}

// ----- 2D column

CColumn::CColumn() : dialog_(std::make_unique<draw::CBoxFigureDlg>()) {
  // End markers from the first record on make an unused buffer read as an empty run.
  for (PrimitiveRecord& r : buffer_) r = geometry::EndMarkerRecord();
}
CColumn::~CColumn() = default;

int CColumn::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // ReadBindings also covers the group number keys, which the dialog shows but which Bindings
  // leaves out when saving.
  const std::vector<draw::SettingBinding> bindings = settings_.ReadBindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  view_ = view;
  doc_ = document;
  pick_ = draw::BoxPick::kNone;
  // The dialog always comes first, whatever the no-dialog flag says.
  RequestOptionDialog();
  return 0;
}

int CColumn::End() {
  // The request may still point into the buffer, so the records are emptied and the pointer
  // dropped before the base class ends the command.
  for (PrimitiveRecord& r : buffer_) r = geometry::EndMarkerRecord();
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  pick_ = draw::BoxPick::kNone;
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CColumn::ShowOptionDialog() {
  const ColumnSettings& s = settings_;
  draw::BoxValues v;
  v.figure = s.Figure;
  v.polyline = s.PolyLineChk;
  v.rotate_on = s.RotateChk;
  v.offset_x_on = s.OffsetXChk;
  v.offset_y_on = s.OffsetYChk;
  v.rotate = s.Rotate;
  v.offset_x = s.OffsetX;
  v.offset_y = s.OffsetY;
  v.size_x = s.SizeX;
  v.size_y = s.SizeY;
  // The settings count origins in rows of three, the picker in rows of four: origin 5 (right
  // column, middle row) becomes 2 + 4 = 6.
  v.origin = ColumnOriginToPicker(s.Origin);
  v.group_on = s.GroupChk;
  v.group_no = s.GroupNo;
  v.group_cont = s.GroupContinue;
  v.group_step = s.IncrementGroup;
  draw::CBoxFigureDlg& d = *dialog_;
  d.values = v;
  d.pick = draw::BoxPick::kNone;
  // No drawing, no partner and no group number: the box's own buttons
  // (the switch, "*", the group pick) stay inert.
  d.doc = nullptr;
  d.on_switch = nullptr;
  d.group_number_used = false;
  draw::ShowCommandDialog(*this, d);
  return 0;
}

// Copies the confirmed values back and saves them before looking at the pick, so typed values
// survive a trip to the drawing. The group number, its continuation and its step are shown but not
// copied back.
int CColumn::OptionDialogClosed(int result) {
  if (!draw::DialogConfirmed(*this, result)) return 0;
  const draw::BoxValues& v = dialog_->values;
  ColumnSettings& s = settings_;
  s.PolyLineChk = v.polyline;
  s.Figure = v.figure;
  s.GroupChk = v.group_on;
  s.RotateChk = v.rotate_on;
  s.OffsetXChk = v.offset_x_on;
  s.OffsetYChk = v.offset_y_on;
  s.Rotate = v.rotate;
  s.OffsetX = v.offset_x;
  s.OffsetY = v.offset_y;
  s.SizeX = v.size_x;
  s.SizeY = v.size_y;
  s.Origin = PickerToColumnOrigin(v.origin);
  draw::SaveSettings(kSection, s.Bindings());
  pick_ = dialog_->pick;
  dialog_->pick = draw::BoxPick::kNone;
  switch (pick_) {
    // With no pick pending the command goes on to placing; otherwise BeginStep waits until the
    // dialog has been shown and confirmed again.
    case draw::BoxPick::kNone: BeginStep(); return 0;
    case draw::BoxPick::kRotate: draw::RequestMeasure(*this, draw::Measure::kDirectionAngle); return 0;
    default: draw::RequestMeasure(*this, draw::Measure::kDistance); return 0;
  }
}

void CColumn::OnInputDone(int result, command::CommandView*) {
  command::CommandApp* app = command::TheCommandApp();
  if (result == 1 && app) {
    const Point3d p0 = app->entered_point(0), p1 = app->entered_point(1);
    // Sizes drop the sign and offsets keep it. From (10, 0) to (4, 3) a width pick gives 6, while
    // an X offset pick gives -6.
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    // The value goes in as measured, its check box untouched.
    switch (pick_) {
      case draw::BoxPick::kSizeX: settings_.SizeX = std::fabs(dx); break;
      case draw::BoxPick::kSizeY: settings_.SizeY = std::fabs(dy); break;
      case draw::BoxPick::kOffsetX: settings_.OffsetX = dx; break;
      case draw::BoxPick::kOffsetY: settings_.OffsetY = dy; break;
      case draw::BoxPick::kRotate: settings_.Rotate = FoldedAngle(p0, p1); break;
      default: break;
    }
  }
  // Cleared whatever the result was, so an abandoned measurement brings the dialog back with its
  // former values.
  pick_ = draw::BoxPick::kNone;
  RequestOptionDialog();
}

int CColumn::BuildAt(Point2d p) {
  double extra = 0;
  // The drafter's angle is added to the outline's own rotation in drafter modes 0 and 1; in other
  // modes, or without a view, the extra turn is 0.
  if (view_ && view_->DrafterOn() && (view_->DrafterMode() == 0 || view_->DrafterMode() == 1))
    extra = view_->DrafterAngle();
  const int n = BuildOutline(settings_, p.x, p.y, extra, buffer_);
  if (doc_) {
    for (int i = 0; i < n; ++i) {
      if (buffer_[i].type() == geometry::CMARK) continue;
      // The flag written by BuildOutline is held across the attribute call and put back, so the
      // drawing's current attributes cannot replace it. Mark records are passed over altogether.
      const std::uint8_t flag = buffer_[i].flag();
      doc_->GetCurrentAttributes(&buffer_[i]);
      buffer_[i].set_flag(flag);
    }
  }
  return n;
}

void CColumn::BeginStep() {
  // The preview starts at the last placed point until the cursor moves.
  BuildAt(last_);
  draw::StepRow row;
  row.prompt = kPrompt;
  row.preview = buffer_;
  row.preview_count = OutlinePreviewCount(settings_);
  draw::PostStep(*this, &request_, row, doc_);
}

void CColumn::UpdateRubberBand() {
  if (!request_.rubber_records) return;
  // Rewrites the buffer in place. BeginStep named the same buffer as the preview, so neither
  // pointer nor count has to change.
  BuildAt({request_.world.x, request_.world.y});
}

void CColumn::OnPoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    RequestOptionDialog();
    return;
  }
  const Point2d p{request_.world.x, request_.world.y};
  // A click that cannot be used posts the same step again instead of ending the command.
  if (!view || request_.button != 1 || !view->Document() || !std::isfinite(p.x) ||
      !std::isfinite(p.y)) {
    BeginStep();
    return;
  }
  // The clicked view and its drawing become the command's own, so successive outlines may go into
  // different drawings.
  last_ = p;
  view_ = view;
  doc_ = view->Document();
  SetView(view);
  SetDocument(doc_);
  {
    // Each outline its own group: the lowest number no live primitive uses.
    int group = 0;
    // Building and adding both happen while the scope lives; the braces end it before the next
    // step is posted.
    draw::GroupScope scope(doc_, settings_.GroupChk == 1, &group, true);
    if (!AddOutline(BuildAt(p))) return;
  }
  BeginStep();
}

bool CColumn::AddOutline(int count) {
  // No records, as for values that are not finite, counts as success: nothing is added and the
  // command goes on.
  if (count <= 0) return true;
  // Room for the whole outline first, so that it goes in whole or not at all.
  if (!draw::MakeRoomForRun(doc_, count)) {
    EndWithMessage(kMessageFull);
    return false;
  }
  bool step_open = false;
  for (const geometry::PrimitiveSpan span : geometry::WalkPrimitives(buffer_, count)) {
    const int index = doc_->AddPrimitive(span.count, buffer_ + span.index);
    if (index < 0) {
      if (step_open) doc_->SetModifiedFlag(true);
      EndWithMessage(kMessageFull);
      return false;
    }
    // The undo step opens after the first primitive has gone in, so a failure on that first one
    // leaves no empty step behind. A later failure still marks the drawing as modified, since part
    // of the outline is in it.
    if (!step_open) {
      doc_->BeginUndoStep();
      step_open = true;
    }
    doc_->MarkPrimitiveCreated(index);
    doc_->DrawPrimitive(index, 1);
  }
  if (step_open) doc_->SetModifiedFlag(true);
  return true;
}

// ----- 3D column

CColumn3D::CColumn3D() : dialog_(std::make_unique<CColumn3DDlg>()) {}
CColumn3D::~CColumn3D() = default;

int CColumn3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = settings_.Bindings(true);
  // The spin steps are bound separately because they are also saved on a cancel; at the start both
  // sets are read together.
  for (const draw::SettingBinding& b : settings_.StepBindings(true)) bindings.push_back(b);
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  first_ = second_ = third_ = {};
  pick_ = SolidPick::kNone;
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CColumn3D::End() {
  preview_.clear();
  request_.rubber_records = nullptr;
  request_.rubber_count = 0;
  step_ = 0;
  pick_ = SolidPick::kNone;
  view_ = nullptr;
  doc_ = nullptr;
  return CCommand::End();
}

int CColumn3D::ShowOptionDialog() {
  ShowSolidDialog(*this, *dialog_, settings_, doc_);
  return 0;
}

int CColumn3D::OptionDialogClosed(int result) {
  if (!CloseSolidDialog(*this, *dialog_, result, kSection, true, &settings_, &pick_)) return 0;
  // New settings may change the inset or height, so corners taken earlier are given up and the box
  // starts again.
  step_ = 0;
  BeginStep();
  return 0;
}

void CColumn3D::OnInputDone(int result, command::CommandView* view) {
  AnswerSolidPick(*this, &pick_, result, view, doc_, &settings_);
}

// Converts the settings by the drawing's unit ratio. With `fixed` set but the height box unticked
// the height is 0, which gives the flat rectangle shown while the second corner is dragged;
// without `fixed` the height follows `top`.
bool CColumn3D::CornersFor(Point3d second, Point3d top, bool fixed, ColumnBox* box) const {
  const double unit = draw::UnitRatio(doc_);
  const double height = fixed && settings_.bHeightCheck == 1 ? unit * settings_.Height : 0.0;
  return ColumnCorners(view_, first_, second, top, fixed, height, settings_.bInterCheck == 1,
                       unit * settings_.Inter, box);
}

void CColumn3D::BuildPreview() {
  preview_.clear();
  ColumnBox box;
  if (doc_ && CornersFor(second_, third_, step_ == 1, &box)) {
    for (int i = 0; i < 4; ++i) preview_.push_back(Edge3D(*doc_, box.b[i], box.b[(i + 1) % 4]));
    // Seen along the work-plane normal the top would cover the bottom, so 4 edges are enough; in
    // other views a box with height gets 12.
    if (box.h != 0 && !LooksAlongWorkPlaneNormal(view_)) {
      for (int i = 0; i < 4; ++i) preview_.push_back(Edge3D(*doc_, box.t[i], box.t[(i + 1) % 4]));
      for (int i = 0; i < 4; ++i) preview_.push_back(Edge3D(*doc_, box.b[i], box.t[i]));
    }
  }
  // The count is taken before the end marker goes in, and the pointer after it, because adding a
  // record may move the vector's storage.
  const int count = static_cast<int>(preview_.size());
  preview_.push_back(geometry::EndMarkerRecord());
  request_.rubber_records = count > 0 ? preview_.data() : nullptr;
  request_.rubber_count = count;
}

void CColumn3D::BeginStep() {
  draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.prompt = step_ == 0 ? kPromptFirst : step_ == 1 ? kPromptSecond : kPromptTop;
  row.only_this_document = step_ > 0;
  preview_.clear();
  if (step_ > 0) {
    BuildPreview();
    row.preview = request_.rubber_records;
    row.preview_count = request_.rubber_count;
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CColumn3D::UpdateRubberBand() {
  if (step_ == 0) return;
  const Point3d cursor = request_.world;
  if (!Finite(cursor)) return;
  // The second corner follows the cursor in step 1 and then stays put, while the height point
  // keeps moving in step 2.
  if (step_ == 1) second_ = cursor;
  third_ = cursor;
  BuildPreview();
}

void CColumn3D::OnPoint(command::CommandView* view) {
  if (draw::StepsBack(request_)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    preview_.clear();
    --step_;
    BeginStep();
    return;
  }
  const Point3d p = request_.world;
  // Once the first corner is set, a click in another drawing is refused and the step posted again.
  if (!view || request_.button != 1 || !view->Document() || !Finite(p) ||
      (step_ > 0 && view->Document() != doc_)) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    // The other two points start on the first corner, so the preview has no stale extent from the
    // previous column.
    first_ = second_ = third_ = p;
    view_ = view;
    doc_ = view->Document();
    SetView(view);
    SetDocument(doc_);
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 1) {
    second_ = third_ = p;
    // A fixed height needs no third point; the column is then built straight from the second
    // click.
    if (settings_.bHeightCheck != 1) {
      step_ = 2;
      BeginStep();
      return;
    }
  } else {
    third_ = p;
  }
  if (!BuildColumn()) return;
  step_ = 0;
  BeginStep();
}

bool CColumn3D::BuildColumn() {
  ColumnBox box;
  // A refused box returns true: the user hears a beep and starts over at the first corner. False
  // is kept for a drawing that could not take the records, when the command has ended.
  if (!CornersFor(second_, third_, settings_.bHeightCheck == 1, &box)) {
    // The inset leaves nothing of the box.
    platform::ErrorBeep();
    return true;
  }
  // The scope works on a local copy, so the group number in the settings stays as the dialog left
  // it.
  int group = settings_.Group;
  draw::GroupScope scope(doc_, settings_.bGroupChange == 1, &group, settings_.bGroupCont == 1);
  const std::vector<PrimitiveRecord> records =
      SolidRecords(*doc_, ColumnFaces(box.b, box.t, box.h == 0));
  if (AddSolid(doc_, records) < 0) {
    EndWithMessage(kMessageMemory);
    return false;
  }
  return true;
}

}  // namespace commands::arch
