/*
 * Scales the selected records about a picked centre, by typed factors or by factors measured from
 * reference points or two picked lines. The option dialog fills the settings, then AfterOptions
 * asks for a selection if there is none, and BeginStep and OnPoint pass control back and forth
 * through the numbered step: 0 centre, 1 and 2 reference points, 3 and 4 lines. Measured factors
 * are written into the same settings as typed ones, so ApplyScale serves every mode. While the
 * second reference point is placed, UpdateRubberBand rescales a private copy of the selection.
 * Centre, points and records must be in the same drafter frame whenever factors are measured or
 * applied.
 */
#include "commands/model3d/scale3d_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_app.h"
#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/scale3d_primitive.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::model3d {

using geometry::PrimitiveRecord;
using D = CScale3DDlg;

namespace {

constexpr char kSection[] = "Scale3D";

// Negative factors pass, since they mirror and can be undone by scaling; 0, infinities and NaN do
// not.
bool Usable(double factor) { return std::isfinite(factor) && factor != 0; }
bool Same(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
double Length(Point3d a, Point3d b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

const draw::GroupRowIds kGroupRow{D::kGroupChange, D::kGroupNo, D::kGroupFree, D::kGroupPick,
                                  D::kGroupCont};

// The rows of the three factors: axis check, "=", "1", "+-", field, "A"
// and the pick button, which is never shown.
struct FactorRow {
  int check, copy, copy_from, one, sign, field, eval, pick;
  const char* caption;
  const char* role;
};
constexpr FactorRow kRows[3] = {
    {D::kXCheck, D::kXCopy, D::kScaleY, D::kXOne, D::kXSign, D::kScaleX, D::kXEval, D::kXPick,
     "&X", "factor in X"},
    {D::kYCheck, D::kYCopy, D::kScaleX, D::kYOne, D::kYSign, D::kScaleY, D::kYEval, D::kYPick,
     "&Y", "factor in Y"},
    {D::kZCheck, D::kZCopy, D::kScaleX, D::kZOne, D::kZSign, D::kScaleZ, D::kZEval, D::kZPick,
     "&Z", "factor in Z"},
};

}  // namespace

std::vector<draw::SettingBinding> Scale3DSettings::Bindings() {
  return {
      {"Scale", &Scale, 0},
      {"Line", &Line, 0},
      {"ScaleX", &ScaleX, 1.0},
      {"ScaleY", &ScaleY, 1.0},
      {"ScaleZ", &ScaleZ, 1.0},
      {"XCheck", &XCheck, 1},
      {"YCheck", &YCheck, 1},
      {"ZCheck", &ZCheck, 1},
      {"IncrementX", &IncrementX, 1.0},
      {"IncrementY", &IncrementY, 1.0},
      {"IncrementZ", &IncrementZ, 1.0},
      {"Drag", &Drag, 1},
      {"bIndependent", &bIndependent, 0},
      {"Keep", &Keep, 0},
      {"GroupNo", &GroupNo, 1},
      {"GroupChange", &GroupChange, 0},
      {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},
      {"IncrementGroup", &IncrementGroup, 1},
  };
}

// A factor of exactly 0 is left standing here, so that ZeroFactor can report it to the user
// instead of it silently turning into 1.
void Scale3DSettings::Clamp() {
  for (double* f : {&ScaleX, &ScaleY, &ScaleZ})
    if (!std::isfinite(*f)) *f = 1.0;
  for (double* step : {&IncrementX, &IncrementY, &IncrementZ})
    if (!std::isfinite(*step) || *step <= 0) *step = 1.0;
  GroupNo = std::clamp(GroupNo, 0, draw::kMaxGroup);
}

// Only typed factors are judged, because the reference modes overwrite them later. All three
// count, whether their axis is ticked or not.
bool Scale3DSettings::ZeroFactor() const {
  return Scale && (!Usable(ScaleX) || !Usable(ScaleY) || !Usable(ScaleZ));
}

// Independent: centre (0,0,0), p1 (2,1,0) and p2 (4,3,5) give 2, 3 and 1; Z stays 1 because p1 has
// no offset there to divide by. Otherwise one ratio of distances serves all axes: p1 (3,4,0) and
// p2 (6,8,0) give 10 / 5 = 2. Independent factors can be negative, when p2 lies across the centre
// from p1, while the common ratio cannot. The common ratio needs p1 away from the centre, which
// OnPoint ensures at step 1.
void ReferenceFactors(Point3d c, Point3d p1, Point3d p2, bool independent, double f[3]) {
  const double d1[3] = {p1.x - c.x, p1.y - c.y, p1.z - c.z};
  const double d2[3] = {p2.x - c.x, p2.y - c.y, p2.z - c.z};
  if (independent) {
    for (int k = 0; k < 3; ++k) f[k] = std::fabs(d1[k]) > 1e-9 ? d2[k] / d1[k] : 1.0;
    return;
  }
  const double ratio = std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]) /
                       std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
  f[0] = f[1] = f[2] = ratio;
}

// ----- Dialog 30838

const ui::DialogTemplate& CScale3DDlg::Template() {
  // Built once on first use and shared by all later dialogs. The X row continues the line of the
  // typed-factor check box, while Y and Z start lines of their own.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "拡大・縮小(3D)";
    t.controls.push_back({ControlKind::CheckBox, kScale, "拡大率(&B)"});
    bool first = true;
    for (const FactorRow& r : kRows) {
      const ui::ControlDecl row[] = {
          {ControlKind::CheckBox, r.check, r.caption, "", first ? kRow : 0u},
          {ControlKind::Button, r.copy, "=", "", kRow | kOwner},
          {ControlKind::Button, r.one, "1", "", kRow},
          {ControlKind::Button, r.sign, "+-", "", kRow | kOwner},
          {ControlKind::SpinEdit, r.field, "", r.role, kRow},
          {ControlKind::Button, r.eval, "A", "evaluate the expression", kRow},
          {ControlKind::Button, r.pick, "図面", "", kRow | kOwner},
      };
      t.controls.insert(t.controls.end(), std::begin(row), std::end(row));
      first = false;
    }
    t.controls.push_back({ControlKind::CheckBox, kLine, "ラインを参照(&L)"});
    t.controls.push_back({ControlKind::CheckBox, kIndependent, "縦横高さ 倍率独立(&I)"});
    edit::AddTransformRows(&t.controls, kKeep);
    return t;
  }();
  return kTemplate;
}

CScale3DDlg::CScale3DDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CScale3DDlg::OnInitDialog() {
  group_pick = false;
  const draw::RealField factors[] = {{kScaleX, values.IncrementX, draw::kRateTemplates},
                                     {kScaleY, values.IncrementY, draw::kRateTemplates},
                                     {kScaleZ, values.IncrementZ, draw::kRateTemplates}};
  // The fields get their type and step width before UpdateData at the end writes the values into
  // them.
  draw::SetUpRealFields(*this, factors);
  for (const FactorRow& r : kRows) SetVisible(r.pick, false);
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementGroup;
  SetEnabled(kGroupFree, doc != nullptr);
  UpdateData(false);
}

// When saving, a field out of range stops the exchange with false, and the members before it have
// then already been written. The step widths travel only on save, as OnInitDialog sets them on the
// controls itself.
bool CScale3DDlg::ExchangeData(bool save) {
  Scale3DSettings& v = values;
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupChange, &v.GroupChange);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  if (!ExchangeIntRange(save, kGroupNo, &v.GroupNo, 0, draw::kMaxGroup)) return false;
  if (!ExchangeDouble(save, kScaleX, &v.ScaleX)) return false;
  if (!ExchangeDouble(save, kScaleY, &v.ScaleY)) return false;
  if (!ExchangeDouble(save, kScaleZ, &v.ScaleZ)) return false;
  ExchangeCheck(save, kLine, &v.Line);
  ExchangeCheck(save, kScale, &v.Scale);
  ExchangeCheck(save, kDrag, &v.Drag);
  ExchangeCheck(save, kXCheck, &v.XCheck);
  ExchangeCheck(save, kYCheck, &v.YCheck);
  ExchangeCheck(save, kZCheck, &v.ZCheck);
  ExchangeCheck(save, kIndependent, &v.bIndependent);
  ExchangeCheck(save, kKeep, &v.Keep);
  if (save) {
    v.IncrementX = Spin(kScaleX).real_step;
    v.IncrementY = Spin(kScaleY).real_step;
    v.IncrementZ = Spin(kScaleZ).real_step;
    v.IncrementGroup = Spin(kGroupNo).int_step;
  }
  return true;
}

void CScale3DDlg::OnCommand(int id) {
  // The "=" button of X copies from Y, those of Y and Z copy from X. The "1" buttons are not in
  // this table; the loop below serves them.
  static const draw::FieldButtons kButtons[] = {
      {kScaleX, kXCopy, kScaleY, 0, kXSign, kXEval},
      {kScaleY, kYCopy, kScaleX, 0, kYSign, kYEval},
      {kScaleZ, kZCopy, kScaleX, 0, kZSign, kZEval}};
  if (draw::PressFieldButton(*this, id, kButtons)) return;
  for (const FactorRow& r : kRows)
    // The text is set whatever "bEditCheck" says; the change ticks the row.
    if (id == r.one) return UserSetText(r.field, "1");
  if (id == kGroupFree) return draw::TakeFreeGroup(*this, doc, kGroupRow, true);
  if (id == kGroupPick) {
    // Must be set before the press of OK, because OptionDialogClosed reads it to tell a group pick
    // from a plain OK. If the dialog is still open afterwards, the values were not accepted and
    // the flag is taken back, or the next OK would start a pick.
    group_pick = true;
    PressButton(1);
    if (is_open()) group_pick = false;
  }
}

void CScale3DDlg::OnControlChanged(int id) {
  // Typed factors, reference lines and independent reference factors
  // exclude each other.
  if (id == kScale || id == kLine || id == kIndependent) {
    // Only ticking clears the other two. Unticking the last one leaves none set, which is a mode
    // too: reference points with one common ratio.
    if (Checked(id))
      for (int other : {kScale, kLine, kIndependent})
        if (other != id) SetChecked(other, false);
    return;
  }
  if (!draw::EditCheckOn()) return;
  for (const FactorRow& r : kRows) {
    if (id != r.field && id != r.check) continue;
    // Typing a Y factor, for example, ticks Y and the typed mode and clears the two reference
    // modes, so the number entered is the one used.
    if (id == r.field) SetChecked(r.check, true);
    SetChecked(kScale, true);
    SetChecked(kLine, false);
    SetChecked(kIndependent, false);
  }
  if (id == kGroupNo || id == kGroupCont || id == kGroupEach) SetChecked(kGroupChange, true);
}

// ----- The command

CScale3D::CScale3D() : dialog_(std::make_unique<CScale3DDlg>()) {}
CScale3D::~CScale3D() = default;

// Without a dialog the stored settings are used as they are. A zero factor then ends the command,
// as there is no place to correct it; OptionDialogClosed reopens the dialog instead.
int CScale3D::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  s_.Clamp();
  view_ = view;
  doc_ = document;
  step_ = 0;
  group_pick_ = false;
  if (!no_dialog()) {
    RequestOptionDialog();
    return 1;
  }
  if (s_.ZeroFactor()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    End();
    return 1;
  }
  AfterOptions();
  return 1;
}

// Entry to the picking steps, used after the options and again after a selection. A selection that
// already exists is taken without asking.
void CScale3D::AfterOptions() {
  step_ = 0;
  if (doc_ && doc_->selected_count() > 0)
    BeginStep();
  else
    RequestSelection();
}

// The preview and selection are released while doc_ is still set; the pointers are cleared last,
// so nothing of this run reaches into the next.
int CScale3D::End() {
  FreePreview();
  edit::ReleaseSelectionAtEnd(doc_);
  step_ = 0;
  group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

int CScale3D::ShowOptionDialog() {
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CScale3D::OptionDialogClosed(int result) {
  // Reset at each close of the dialog; ApplyScale hands it by address to the selection edit, so
  // its state can carry over between scalings made under the same options.
  group_pending_ = 1;
  // The step widths are taken over before the result is looked at, so they are kept in the
  // settings even on cancel, while the other values are dropped.
  s_.IncrementX = dialog_->values.IncrementX;
  s_.IncrementY = dialog_->values.IncrementY;
  s_.IncrementZ = dialog_->values.IncrementZ;
  s_.IncrementGroup = dialog_->values.IncrementGroup;
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  s_.Clamp();
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, kSection, bindings);
  }
  // Comes before the zero check, so a group can be picked while a factor is still 0; the dialog
  // returns after the pick and the check is made on the next OK.
  if (dialog_->group_pick) {
    group_pick_ = true;
    draw::RequestMeasure(*this, draw::Measure::kFigure);
    return 1;
  }
  if (s_.ZeroFactor()) {
    platform::ShowMessage(kMessageZero, platform::kMbOk);
    RequestOptionDialog();
    return 1;
  }
  AfterOptions();
  return 1;
}

// Ends a group pick. While TakePickedGroup returns false the pick stays pending; otherwise, also
// when it was given up, the dialog opens again, showing the group now in the settings.
void CScale3D::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && group_pick_ &&
      !edit::TakePickedGroup(*this, view, &s_.GroupNo, &s_.GroupChange))
    return;
  group_pick_ = false;
  RequestOptionDialog();
}

// An empty selection either goes back, on result 2, or is asked for again, so the steps never
// start with nothing to scale.
int CScale3D::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (doc && doc->selected_count() > 0) {
    if (view) view_ = view;
    doc_ = doc;
    AfterOptions();
    return 1;
  }
  if (result == 2)
    draw::BackFromFirstStep(*this, true);
  else
    RequestSelection();
  return 1;
}

void CScale3D::BeginStep() {
  // Guards the prompt table, which has one entry for each step from 0 to 4.
  if (step_ > 4) return;
  static constexpr int kPrompts[5] = {kPromptCentre, kPromptFirst, kPromptSecond, kPromptLine1,
                                      kPromptLine2};
  const bool plan = !view_ || view_->IsPlan();
  draw::StepRow row;
  row.only_this_document = true;
  row.prompt = kPrompts[step_];
  row.input_kind = command::kKindPoint3D;
  if (step_ == 1) ref1_ = centre_;
  if (step_ >= 3) {
    // Lines are picked where they are seen.
    row.input_kind = plan ? command::kKindSelect : 14;
    row.snap = 0;
  }
  if (step_ == 1 || step_ == 2 || step_ == 4) {
    // The rubber line starts at the centre, except at step 4, where ref1_ holds the middle of the
    // first picked line.
    const Point3d from = step_ == 4 ? ref1_ : centre_;
    row.shape = command::kShapeLine3D;
    row.anchor = {from.x, from.y};
    row.anchor3d = from;
  }
  if (step_ == 2) {
    // The fresh copy is unscaled, which corresponds to a cursor at the first reference point. Both
    // must be reset together, since UpdateRubberBand scales from preview_point_ onward.
    preview_point_ = ref1_;
    FreePreview();
    if (s_.Drag) BuildPreview();
    if (preview_count_ > 0) {
      row.preview = preview_.data();
      row.preview_count = preview_count_;
    }
  }
  draw::PostStep(*this, &request_, row, doc_);
}

void CScale3D::FreePreview() {
  preview_.Release();
  preview_count_ = 0;
}

// Copies the selection into a buffer of its own, so dragging leaves the drawing's records
// untouched. On failure the count stays 0, which BeginStep and UpdateRubberBand take as no
// preview.
void CScale3D::BuildPreview() {
  if (!doc_) return;
  const int n = doc_->CountSelectedRecords();
  // Without memory for it the scale goes on without a preview.
  if (!edit::AllocRecordBuffer(&preview_, n + kPreviewSpare)) return;
  preview_count_ = doc_->CopySelectedRecords(preview_.data(), n + kPreviewSpare - 2);
  preview_.set_count(preview_count_);
}

Point3d CScale3D::ToFrame(Point3d p) const {
  return view_ && view_->DrafterOn() ? view_->RotateToView(p) : p;
}

// Turns records about the origin by the drafter angle, into the frame or back out. Scaling between
// the two calls acts along the drafter's axes; each turn in needs its turn out, or the records
// stay rotated.
void CScale3D::TurnFrame(PrimitiveRecord* run, int count, bool to_frame) const {
  if (!view_ || !view_->DrafterOn() || count <= 0) return;
  const double a = to_frame ? -view_->DrafterAngle() : view_->DrafterAngle();
  edit::TurnRun(run, count, {}, a);
}

// Scales the preview by the change since the last cursor position, not from the original. With the
// centre at 0 and the reference at 2, moving to 6 scales by 3, then moving to 3 scales by 0.5:
// together 1.5, which is 3 / 2.
void CScale3D::UpdateRubberBand() {
  if (step_ != 2 || preview_count_ == 0) return;
  const Point3d cursor = request_.world;
  const Point3d c = ToFrame(centre_), r1 = ToFrame(ref1_), prev = ToFrame(preview_point_),
                cur = ToFrame(cursor);
  const double d1[3] = {r1.x - c.x, r1.y - c.y, r1.z - c.z};
  const double dp[3] = {prev.x - c.x, prev.y - c.y, prev.z - c.z};
  const double dc[3] = {cur.x - c.x, cur.y - c.y, cur.z - c.z};
  double f[3] = {1, 1, 1};
  if (s_.bIndependent) {
    // An axis on which the first reference point has no offset keeps factor 1, as in
    // ReferenceFactors, so the preview agrees with the result there.
    for (int k = 0; k < 3; ++k)
      if (std::fabs(d1[k]) > 1e-9 && std::fabs(dp[k]) > 1e-9) f[k] = dc[k] / dp[k];
  } else {
    const double lp = std::sqrt(dp[0] * dp[0] + dp[1] * dp[1] + dp[2] * dp[2]);
    const double lc = std::sqrt(dc[0] * dc[0] + dc[1] * dc[1] + dc[2] * dc[2]);
    f[0] = f[1] = f[2] = lc / lp;
  }
  // A factor of 0 would flatten the copy for good.
  for (double v : f)
    if (!Usable(v)) return;
  PrimitiveRecord* run = preview_.data();
  TurnFrame(run, preview_count_, true);
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(run, preview_count_))
    ScalePrimitive3D(run + p.index, p.count, c, f[0], f[1], f[2]);
  TurnFrame(run, preview_count_, false);
  // Moved only after the copy was really scaled. On the early return above both stay as they were,
  // and the next usable cursor position is measured from the right place.
  preview_point_ = cursor;
}

// Posts the same step again after a message, or after a beep for message 0. At step 2 this also
// builds a fresh preview.
void CScale3D::Refuse(int message) {
  if (message)
    platform::ShowMessage(message, platform::kMbOk);
  else
    platform::ErrorBeep();
  BeginStep();
}

void CScale3D::OnPoint(command::CommandView* view) {
  // The drawing and view stay those of the selection, as ROTATE and MIRROR
  // keep theirs: a point clicked in another drawing's window is taken where
  // it lies, and the factor it gives scales this selection, not that
  // drawing's.
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (step_ == 2) FreePreview();
    if (edit::StepBackInTransform(*this, doc_, &step_, nullptr)) BeginStep();
    return;
  }
  if (r.button != 1) {
    // Any other button leaves the step unchanged and asks for the point again.
    BeginStep();
    return;
  }
  if (!doc_ || doc_->selected_count() <= 0) {
    // Nothing left to scale (an undo took the selection away).
    FreePreview();
    step_ = 0;
    draw::DialogOrEnd(*this);
    return;
  }
  const Point3d p = r.world;
  switch (step_) {
    case 0:
      centre_ = p;
      // Typed factors need nothing but the centre, so the command is done with one click.
      if (s_.Scale) return ApplyAndFinish();
      step_ = s_.Line ? 3 : 1;
      break;
    case 1:
      if (Same(p, centre_)) return Refuse(kMessageSamePoint);
      ref1_ = preview_point_ = p;
      step_ = 2;
      break;
    case 2: {
      // The copy goes before the edit; if the point is refused, BeginStep makes a new one.
      FreePreview();
      if (Same(p, centre_)) return Refuse(kMessageSamePoint);
      double f[3];
      // Measured in the drafter frame, where ApplyScale applies the factors; otherwise independent
      // factors would belong to other axes.
      ReferenceFactors(ToFrame(centre_), ToFrame(ref1_), ToFrame(p), s_.bIndependent != 0, f);
      if (!Usable(f[0]) || !Usable(f[1]) || !Usable(f[2])) return Refuse(kMessageZero);
      s_.ScaleX = f[0], s_.ScaleY = f[1], s_.ScaleZ = f[2];
      return ApplyAndFinish();
    }
    case 3:
    case 4: {
      ReferenceLine3D line;
      // The line is looked up in the view that was clicked, even when it is not the view of the
      // selection.
      command::CommandView* v = view ? view : view_;
      if (!PickReferenceLine3D(v, edit::PlanOrViewPoint(v, r), &line)) return Refuse(0);
      const double length = Length(line.a, line.b);
      if (step_ == 3) {
        // A line without length gives no ratio.
        if (!(length > 0) || !std::isfinite(length)) return Refuse(0);
        ref1_ = line.mid();
        length1_ = length;
        step_ = 4;
        break;
      }
      // Lines of length 4 and then 6 give 1.5. The first length was checked to be above 0 at step
      // 3; a second line without length gives 0 and is refused.
      const double f = length / length1_;
      if (!Usable(f)) return Refuse(kMessageZero);
      s_.ScaleX = s_.ScaleY = s_.ScaleZ = f;
      return ApplyAndFinish();
    }
    default: break;
  }
  BeginStep();
}

// The step returns to 0 before the next round, so a further selection starts with its own centre.
void CScale3D::ApplyAndFinish() {
  if (!ApplyScale()) {
    EndWithMessage(kMessageMemory);
    return;
  }
  step_ = 0;
  if (edit::KeepOrNextSelection(*this, doc_)) End();
}

bool CScale3D::ApplyScale() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return false;
  const Point3d base = ToFrame(centre_);
  double f[3] = {s_.ScaleX, s_.ScaleY, s_.ScaleZ};
  // The axis ticks hold only for typed factors. Measured ones apply on all three axes, even if a
  // row is unticked.
  if (s_.Scale) {
    if (!s_.XCheck) f[0] = 1.0;
    if (!s_.YCheck) f[1] = 1.0;
    if (!s_.ZCheck) f[2] = 1.0;
  }
  // Tested before the edit begins, so a bad factor leaves the drawing unchanged.
  for (double v : f)
    if (!std::isfinite(v)) return false;
  edit::SelectionEditOptions options{s_.Keep != 0, s_.group()};
  const int first = edit::BeginSelectionEdit(doc, &options, &group_pending_);
  // The edit may change the group number, and the settings take it back for the next scaling and
  // the next showing of the dialog.
  s_.GroupNo = options.group.number;
  if (first < 0) {
    edit::RedrawSelection(doc, true);
    return false;
  }
  // Fetched only after the edit has begun, since a pointer taken earlier would go stale if the
  // edit made the record store grow.
  PrimitiveRecord* rec = doc->records();
  bool blocks = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(rec, doc->used_count(), first)) {
    PrimitiveRecord* r = rec + p.index;
    // The walk runs from the first edited record to the end of the store, and unselected records
    // may lie in between.
    if (!(r->flag() & geometry::kFlagSelected)) continue;
    blocks = blocks || r->type() == geometry::OBJ_BLOCK;
    TurnFrame(r, p.count, true);
    ScalePrimitive3D(r, p.count, base, f[0], f[1], f[2]);
    TurnFrame(r, p.count, false);
  }
  doc->NoteRecordsChanged();
  doc->SetModifiedFlag(true);
  if (blocks) {
    // Scaled block references get their packages built anew.
    doc->RegenerateBlockReferences(first);
    doc->Compact();
    doc->CountSelected();
  }
  return true;
}

}  // namespace commands::model3d
