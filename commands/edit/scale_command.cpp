/*
 * Carries the scale command from its option dialog through selection and point input to the edit
 * of the drawing's records. The dialog works on a copy of the settings; once it is confirmed,
 * AfterOptions either asks for a selection or starts the point steps, and BeginStep posts the
 * prompt for step_. OnPoint stores the points and turns them into ScaleX and ScaleY, unless these
 * were typed, then hands over to ApplyAndFinish, which tests the result before ApplyScale edits
 * the records. Points are kept in world coordinates and pass through ToFrame before factors are
 * measured, so X and Y mean the drafter's axes. The drag preview is scaled step by step and has to
 * be rebuilt whenever step 2 starts again.
 */
#include "commands/edit/scale_command.h"

#include <cmath>

#include "command/command_app.h"
#include "command/command_picks.h"
#include "command/command_view.h"
#include "command/drawing_pixel.h"
#include "commands/draw/option_dialog.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;
using D = CScaleOptionDlg;

const draw::GroupRowIds kGroupRow{D::kGroupChange, D::kGroupNo, D::kGroupFree, D::kGroupPick,
                                  D::kGroupCont};
// The position in this array is the value stored in Dim: 0 none, 1 value, 2 place. The control ids
// are not in that order (1014, 1016, 1015), so Dim cannot be computed from an id.
constexpr int kDimButtons[3] = {D::kDimNone, D::kDimValue, D::kDimPlace};

// Negative factors pass, since they mirror; zero, infinity and NaN do not.
bool Usable(double factor) { return std::isfinite(factor) && factor != 0; }

}  // namespace

// The bindings hold addresses of this object's members, so the list must not outlive the settings
// it came from. Start and OptionDialogClosed both use it, which keeps the names the same for
// loading and saving.
std::vector<draw::SettingBinding> ScaleSettings::Bindings() {
  return {
      {"Scale", &Scale, 0},
      {"Line", &Line, 0},
      {"ScaleX", &ScaleX, 1.0},
      {"ScaleY", &ScaleY, 1.0},
      {"XCheck", &XCheck, 1},
      {"YCheck", &YCheck, 1},
      {"IncrementX", &IncrementX, 1.0},
      {"IncrementY", &IncrementY, 1.0},
      {"Drag", &Drag, 1},
      {"Dim", &Dim, 0},
      {"Type", &Type, 0},
      {"bIndependent", &bIndependent, 0},
      {"Keep", &Keep, 0},
      {"bCircle2Ellipse", &bCircle2Ellipse, 0},
      {"GroupNo", &GroupNo, 1},
      {"GroupChange", &GroupChange, 0},
      {"GroupContinue", &GroupContinue, 0},
      {"GroupEach", &GroupEach, 0},
      {"IncrementGroup", &IncrementGroup, 1},
  };
}

// An unticked axis counts too: ScaleX = 0 with XCheck off is still refused, although ApplyScale
// would put 1 in its place. With Scale off the stored factors do not matter here, because the
// reference steps overwrite them.
bool ScaleSettings::ZeroFactor() const { return Scale && (!Usable(ScaleX) || !Usable(ScaleY)); }

// ----- Dialog 135

const ui::DialogTemplate& CScaleOptionDlg::Template() {
  // Built on the first call and shared by later dialogs, so nothing that depends on one dialog's
  // state belongs in it.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "拡大・縮小";
    t.controls = {
        {ControlKind::CheckBox, kScale, "拡大率(&B)"},
        {ControlKind::CheckBox, kXCheck, "&X"},
        {ControlKind::Button, kXCopy, "=", "the Y factor", kRow},
        {ControlKind::Button, kXOne, "1", "", kRow},
        {ControlKind::Button, kXSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kScaleX, "", "factor in X", kRow},
        {ControlKind::Button, kXEval, "A", "evaluate the expression", kRow},
        {ControlKind::CheckBox, kYCheck, "&Y"},
        {ControlKind::Button, kYCopy, "=", "the X factor", kRow},
        {ControlKind::Button, kYOne, "1", "", kRow},
        {ControlKind::Button, kYSign, "+-", "", kRow},
        {ControlKind::SpinEdit, kScaleY, "", "factor in Y", kRow},
        {ControlKind::Button, kYEval, "A", "evaluate the expression", kRow},
        {ControlKind::CheckBox, kLine, "ラインを参照(&R)"},
        {ControlKind::CheckBox, kIndependent, "縦横倍率独立(&I)"},
        {ControlKind::CheckBox, kCircle2Ellipse, "XY異縮尺で円を楕円に変換(&E)"},
        {ControlKind::CheckBox, kSizeOnly, "円半径、文字サイズのみ変更 (拡大率指定が必要）(&C)"},
        {ControlKind::GroupBegin, -1, "寸法属性"},
        {ControlKind::Radio, kDimNone, "考慮しない(&N)"},
        {ControlKind::Radio, kDimValue, "数値のみ考慮(&S)", "", kRow},
        {ControlKind::Radio, kDimPlace, "位置と数値を考慮(&L)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
    };
    // The keep id is passed in because it differs between the commands: it is 106 here, while 105,
    // the keep id of the rotate dialog, is the size-only check in this one.
    AddTransformRows(&t.controls, kKeep);
    return t;
  }();
  return kTemplate;
}

CScaleOptionDlg::CScaleOptionDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CScaleOptionDlg::OnInitDialog() {
  // The dialog object is used again for later showings; a flag left over from a group pick would
  // send OptionDialogClosed into another pick.
  group_pick = false;
  const draw::RealField factors[] = {{kScaleX, values.IncrementX, draw::kRateTemplates},
                                     {kScaleY, values.IncrementY, draw::kRateTemplates}};
  draw::SetUpRealFields(*this, factors);
  ui::SpinEditState& g = Spin(kGroupNo);
  g.SetValueType(ui::kSpinInteger);
  g.int_step = values.IncrementGroup;
  SetEnabled(kGroupFree, doc != nullptr);
  // Comes last, so that the values are written into fields whose types and steps are already set.
  UpdateData(false);
}

bool CScaleOptionDlg::ExchangeData(bool save) {
  ScaleSettings& v = values;
  ExchangeCheck(save, kScale, &v.Scale);
  ExchangeCheck(save, kXCheck, &v.XCheck);
  ExchangeCheck(save, kYCheck, &v.YCheck);
  ExchangeCheck(save, kLine, &v.Line);
  ExchangeCheck(save, kIndependent, &v.bIndependent);
  ExchangeCheck(save, kCircle2Ellipse, &v.bCircle2Ellipse);
  ExchangeCheck(save, kSizeOnly, &v.Type);
  ExchangeCheck(save, kGroupChange, &v.GroupChange);
  ExchangeCheck(save, kGroupCont, &v.GroupContinue);
  ExchangeCheck(save, kGroupEach, &v.GroupEach);
  ExchangeCheck(save, kKeep, &v.Keep);
  ExchangeCheck(save, kDrag, &v.Drag);
  // On saving, Dim keeps its old value if no button is checked. On loading, a stored value outside
  // 0..2 leaves all three buttons clear.
  if (save) {
    for (int k = 0; k < 3; ++k)
      if (Checked(kDimButtons[k])) v.Dim = k;
  } else {
    for (int k = 0; k < 3; ++k) SetChecked(kDimButtons[k], v.Dim == k);
  }
  // A number that cannot be read stops the exchange here. The checks above have been stored by
  // then, but the steps below have not.
  if (!ExchangeDouble(save, kScaleX, &v.ScaleX)) return false;
  if (!ExchangeDouble(save, kScaleY, &v.ScaleY)) return false;
  if (!ExchangeIntRange(save, kGroupNo, &v.GroupNo, 0, draw::kMaxGroup)) return false;
  if (save) {
    v.IncrementX = Spin(kScaleX).real_step;
    v.IncrementY = Spin(kScaleY).real_step;
    v.IncrementGroup = Spin(kGroupNo).int_step;
  }
  return true;
}

void CScaleOptionDlg::TickScale() {
  SetChecked(kScale, true);
  SetChecked(kLine, false);
  SetChecked(kIndependent, false);
}

void CScaleOptionDlg::OnCommand(int id) {
  static const draw::FieldButtons kFactorButtons[] = {
      {kScaleX, kXCopy, kScaleY, 0, kXSign, kXEval},
      {kScaleY, kYCopy, kScaleX, 0, kYSign, kYEval}};
  // Handles the copy, sign and evaluate buttons of both factors; the two "1" buttons are not in
  // the table and follow on their own.
  if (draw::PressFieldButton(*this, id, kFactorButtons)) return;
  if (id == kXOne || id == kYOne) return UserSetText(id == kXOne ? kScaleX : kScaleY, "1");
  if (id == kGroupFree) return draw::TakeFreeGroup(*this, doc, kGroupRow, true);
  if (id == kGroupPick) {
    // The flag is set before the dialog is confirmed, because OptionDialogClosed reads it to tell
    // a pick from a plain OK. If the dialog stays open, for instance because a number was refused,
    // the flag is taken back so that a later OK is not mistaken for a pick.
    group_pick = true;
    PressButton(1);
    if (is_open()) group_pick = false;
  }
}

void CScaleOptionDlg::OnControlChanged(int id) {
  // The ways of giving the factor exclude each other.
  switch (id) {
    case kScale:
      if (Checked(kScale)) {
        SetChecked(kLine, false);
        SetChecked(kIndependent, false);
      } else {
        // Size-only works with a typed factor, so it cannot stay on without Scale. With Scale,
        // Line and Independent all off, the command measures one ratio from two points.
        SetChecked(kSizeOnly, false);
      }
      return;
    case kLine:
    case kIndependent:
      if (Checked(id)) {
        SetChecked(kScale, false);
        SetChecked(kSizeOnly, false);
        SetChecked(id == kLine ? kIndependent : kLine, false);
      }
      return;
    case kSizeOnly:
      if (Checked(kSizeOnly)) TickScale();
      return;
    case kDimNone:
    case kDimValue:
    case kDimPlace:
      if (Checked(id))
        for (int other : kDimButtons) SetChecked(other, other == id);
      return;
    default:
      break;
  }
  // Past this point an edit ticks the checks it implies, which is done only while that option is
  // on.
  if (!draw::EditCheckOn()) return;
  // A click on the X or Y check selects the typed factors even when it clears the check; typing a
  // factor also ticks its own axis, as the number would otherwise be replaced by 1.
  if (id == kXCheck || id == kYCheck || id == kScaleX || id == kScaleY) {
    TickScale();
    if (id == kScaleX) SetChecked(kXCheck, true);
    if (id == kScaleY) SetChecked(kYCheck, true);
  }
  if (id == kGroupNo || id == kGroupCont || id == kGroupEach) SetChecked(kGroupChange, true);
}

// ----- The command

CScale::CScale() : dialog_(std::make_unique<CScaleOptionDlg>()) {}
CScale::~CScale() = default;

int CScale::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  const std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, "Scale", bindings)) return 0;
  view_ = view;
  doc_ = document;
  step_ = 0;
  group_pick_ = false;
  // With the dialog, the command goes on in OptionDialogClosed. Without it, the stored settings
  // are used directly, so the zero test made there has to be made here as well.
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

// Common way on from Start, OptionDialogClosed and OnSelectionDone. An empty selection leads to a
// request whose answer comes back here through OnSelectionDone.
void CScale::AfterOptions() {
  if (!doc_ || doc_->selected_count() == 0) {
    RequestSelection();
    return;
  }
  // Size-only mode asks for no base point and skips all the steps.
  if (s_.Type) return ApplyAndFinish();
  step_ = 0;
  BeginStep();
}

// The selection is released while doc_ is still set; the pointers are cleared last.
int CScale::End() {
  drag_.Free();
  ReleaseSelectionAtEnd(doc_);
  step_ = 0;
  group_pick_ = false;
  const int result = command::CCommand::End();
  view_ = nullptr;
  doc_ = nullptr;
  return result;
}

int CScale::ShowOptionDialog() {
  dialog_->values = s_;
  dialog_->doc = doc_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CScale::OptionDialogClosed(int result) {
  // Tells the next BeginSelectionEdit, which receives this flag by address, that it is the first
  // group change since the dialog.
  first_group_change_ = 1;
  // The spin steps are taken over even when the dialog was cancelled; the other values need a
  // result of 1.
  s_.IncrementX = dialog_->values.IncrementX;
  s_.IncrementY = dialog_->values.IncrementY;
  s_.IncrementGroup = dialog_->values.IncrementGroup;
  if (result != 1) {
    End();
    return 0;
  }
  s_ = dialog_->values;
  if (command::CommandApp* app = command::TheCommandApp()) {
    std::vector<draw::SettingBinding> bindings = s_.Bindings();
    draw::SaveSettings(*app, "Scale", bindings);
  }
  // The figure picked arrives in OnInputDone, which then opens the dialog again with the new group
  // number in s_.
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

void CScale::OnInputDone(int result, command::CommandView* view) {
  if (result == 1 && group_pick_) {
    // When the pick is not taken, group_pick_ stays set, so the next input still counts as the
    // group pick.
    if (!TakePickedGroup(*this, view, &s_.GroupNo, &s_.GroupChange)) return;
  }
  group_pick_ = false;
  RequestOptionDialog();
}

int CScale::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (!doc || doc->selected_count() == 0) {
    // Result 2 steps back out of the selection; any other result with nothing selected asks again.
    if (result != 2)
      RequestSelection();
    else
      draw::BackFromFirstStep(*this, true);
    return 1;
  }
  if (view) view_ = view;
  doc_ = doc;
  AfterOptions();
  return 1;
}

// Posts the prompt for step_: 0 base point, 1 and 2 the reference points, 3 and 4 the reference
// lines. It is also called to ask a step again after a refused point, so it must be able to run
// repeatedly for the same step.
void CScale::BeginStep() {
  static constexpr int kPrompts[5] = {kPromptBase, kPromptFirst, kPromptSecond, kPromptLine1,
                                      kPromptLine2};
  if (step_ == 1) ref1_ = base_;
  if (step_ == 2) {
    // ref2_ is the cursor position the preview currently matches. A fresh preview has factor 1,
    // which belongs to the first reference point, so this reset and the build below go together.
    ref2_ = ref1_;
    if (s_.Drag && doc_) drag_.Build(*doc_, nullptr, base_, 1.0);
  }
  const draw::StepRow row = TransformStepRow(step_, kPrompts, base_, ref1_, &drag_);
  draw::PostStep(*this, &request_, row, doc_);
}

// Without a drafter the point is returned unchanged. Differences between two converted points lie
// along the drafter's axes, which is what separate X and Y factors need.
command::Point2d CScale::ToFrame(command::Point2d p) const {
  if (!view_ || !view_->DrafterOn()) return p;
  const command::Point3d v = view_->RotateToView({p.x, p.y, 0});
  return {v.x, v.y};
}

void CScale::UpdateRubberBand() {
  if (drag_.empty() || step_ != 2) return;
  const command::Point2d cur_world{request_.world.x, request_.world.y};
  const command::Point2d b = ToFrame(base_), r = ToFrame(ref1_), prev = ToFrame(ref2_),
                         cur = ToFrame(cur_world);
  // The preview already carries the scaling up to prev, so the factor is measured from there and
  // not from the first reference point. With the base at 0 and the reference at 10, moving to 20
  // and then 30 gives 2 and then 1.5, together 3 = 30 / 10.
  double fx = 1, fy = 1;
  if (s_.bIndependent) {
    if (std::fabs(r.x - b.x) > 1e-9 && std::fabs(prev.x - b.x) > 1e-9)
      fx = (cur.x - b.x) / (prev.x - b.x);
    if (std::fabs(r.y - b.y) > 1e-9 && std::fabs(prev.y - b.y) > 1e-9)
      fy = (cur.y - b.y) / (prev.y - b.y);
  } else {
    fx = fy = std::hypot(cur.x - b.x, cur.y - b.y) / std::hypot(prev.x - b.x, prev.y - b.y);
  }
  // A factor of 0 would flatten the copy for good.
  if (!Usable(fx) || !Usable(fy)) return;
  const bool turn = view_ && view_->DrafterOn();
  // ScalePrimitives works along the coordinate axes, so the copy is turned into the drafter's
  // frame, where b already lies, and turned back afterwards.
  if (turn) TurnRun(drag_.data(), drag_.count(), {}, -view_->DrafterAngle());
  geometry::ScalePrimitives(drag_.data(), drag_.count(), b.x, b.y, 0, fx, fy, 1, 0);
  if (turn) TurnRun(drag_.data(), drag_.count(), {}, view_->DrafterAngle());
  // Moved on only after the copy was scaled; on the early return above, the next factor is still
  // measured from the last position drawn.
  ref2_ = cur_world;
}

bool CScale::PickReferenceLine(command::CommandView* view, command::Point2d p,
                               command::Point2d* mid, double* length) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : doc_;
  if (!picks || !doc) return false;
  command::CommandPicks::Filter filter;
  filter.typeMask = view::pick::kPickLine | view::pick::kPick3DLine;
  const command::Point2d shown = command::ShownPointOfDrawing(*view, p);
  filter.x = shown.x;
  filter.y = shown.y;
  // Lets a member of a compound figure be picked as a line of its own; the type test below then
  // accepts lines and 3D lines.
  filter.expandMask = view::pick::kExpandPackage | view::pick::kExpandPolyline |
                      view::pick::kExpand3DPoly | view::pick::kExpandFace;
  const int index = picks->PickEntityEx(filter);
  if (index < 0 || index >= doc->used_count()) return false;
  const PrimitiveRecord* r = doc->records() + index;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (r->type() == geometry::OBJ_LINE) {
    x1 = Get(r, f::line::x1), y1 = Get(r, f::line::y1), x2 = Get(r, f::line::x2),
    y2 = Get(r, f::line::y2);
  } else if (r->type() == geometry::OBJ_3DLINE) {
    // Z is left out: a 3D line from (0,0,0) to (3,4,12) counts as 5 long, and an upright one has
    // length 0 and is refused.
    x1 = Get(r, f::line3d::x1), y1 = Get(r, f::line3d::y1), x2 = Get(r, f::line3d::x2),
    y2 = Get(r, f::line3d::y2);
  } else {
    return false;
  }
  *mid = {(x1 + x2) / 2, (y1 + y2) / 2};
  *length = std::hypot(x2 - x1, y2 - y1);
  // A line without length gives no ratio.
  return *length > 0 && std::isfinite(*length);
}

void CScale::OnPoint(command::CommandView* view) {
  // The drawing and view stay those of the selection, as ROTATE and MIRROR
  // keep theirs: a point clicked in another drawing's window is taken where
  // it lies, and the factor it gives scales this selection, not that
  // drawing's.
  const command::InputRequest& r = request_;
  if (draw::StepsBack(r)) {
    if (StepBackInTransform(*this, doc_, &step_, &drag_)) BeginStep();
    return;
  }
  // Any button but the first leaves the step as it is and posts it again.
  if (r.button != 1) {
    BeginStep();
    return;
  }
  const command::Point2d p{r.world.x, r.world.y};
  switch (step_) {
    case 0:
      base_ = p;
      // Typed factors need nothing beyond the base point.
      if (s_.Scale) return ApplyAndFinish();
      step_ = s_.Line ? 3 : 1;
      BeginStep();
      return;
    case 1:
      // The distance from the base to this point becomes the divisor in step 2, so it must not be
      // zero.
      if (p.x == base_.x && p.y == base_.y) {
        draw::RefuseWithMessage(kMessageSamePoint);
        BeginStep();
        return;
      }
      ref1_ = p;
      step_ = 2;
      BeginStep();
      ref2_ = p;
      return;
    case 2: {
      // The preview goes before the point is judged; the refusals below call BeginStep, which
      // builds it anew from the unscaled selection.
      drag_.Free();
      if (p.x == base_.x && p.y == base_.y) {
        draw::RefuseWithMessage(kMessageSamePoint);
        BeginStep();
        return;
      }
      ref2_ = p;
      const command::Point2d b = ToFrame(base_), r1 = ToFrame(ref1_), r2 = ToFrame(ref2_);
      const double dx1 = r1.x - b.x, dy1 = r1.y - b.y, dx2 = r2.x - b.x, dy2 = r2.y - b.y;
      double fx = 1, fy = 1;
      // With the base at (0,0), the first point at (10,5) and the second at (20,-5), independent
      // factors are 2 and -1, so the figures are mirrored in Y. The single ratio would be 20.62 /
      // 11.18, about 1.84, and is never negative. An axis on which the first point is level with
      // the base keeps 1.
      if (s_.bIndependent) {
        if (std::fabs(dx1) > 1e-9) fx = dx2 / dx1;
        if (std::fabs(dy1) > 1e-9) fy = dy2 / dy1;
      } else {
        fx = fy = std::hypot(dx2, dy2) / std::hypot(dx1, dy1);
      }
      // Stricter than Usable: factors under 1e-9 are refused too, such as when the second point is
      // level with the base on an independent axis.
      if (!std::isfinite(fx) || !std::isfinite(fy) || std::fabs(fx) < 1e-9 ||
          std::fabs(fy) < 1e-9) {
        platform::ShowMessage(kMessageZero, platform::kMbOk);
        BeginStep();
        return;
      }
      // Scale is off on this path, so the X and Y checks do not replace these measured factors
      // later.
      s_.ScaleX = fx;
      s_.ScaleY = fy;
      return ApplyAndFinish();
    }
    case 3:
    case 4: {
      command::Point2d mid;
      double length = 0;
      if (!PickReferenceLine(view, p, &mid, &length)) {
        platform::ErrorBeep();
        BeginStep();
        return;
      }
      if (step_ == 3) {
        ref1_ = mid;
        first_length_ = length;
        step_ = 4;
        BeginStep();
        return;
      }
      // The second line over the first: 50 followed by 100 doubles the figures. PickReferenceLine
      // has refused lines without length, so the divisor is above zero.
      const double ratio = length / first_length_;
      if (!Usable(ratio)) {
        platform::ShowMessage(kMessageZero, platform::kMbOk);
        BeginStep();
        return;
      }
      s_.ScaleX = s_.ScaleY = ratio;
      return ApplyAndFinish();
    }
    default:
      BeginStep();
      return;
  }
}

void CScale::ApplyAndFinish() {
  // About a base so far off, or by a factor so large, that a figure would
  // lose itself (a short line's ends rounding into one point, a coordinate
  // past the largest number), which the save would drop: nothing is
  // scaled, and the step that gave the base or the factor is asked again
  // (both reference lines again).
  if (!s_.Type && doc_ && !SelectionKeepsItsFiguresScaled()) {
    platform::ErrorBeep();
    drag_.Free();
    if (step_ == 4) step_ = 3;
    BeginStep();
    return;
  }
  if (!ApplyScale()) {
    EndWithMessage(kMessageMemory);
    return;
  }
  // Without a kept selection the command stays active and asks for the next figures, using the
  // same settings.
  step_ = 0;
  if (KeepSelOn())
    End();
  else
    RequestSelection();
}

// Tries the same turn, scaling and turn back as ApplyScale before the edit begins. The rules for
// the factors and the frame must be changed in both places together. It needs a document, which
// the caller checks.
bool CScale::SelectionKeepsItsFiguresScaled() const {
  const command::Point2d base = ToFrame(base_);
  double sx = s_.ScaleX, sy = s_.ScaleY;
  if (s_.Scale) {
    if (!s_.XCheck) sx = 1;
    if (!s_.YCheck) sy = 1;
  }
  const double angle = view_ && view_->DrafterOn() ? view_->DrafterAngle() : 0.0;
  return SelectionKeepsItsFigures(*doc_, [&](PrimitiveRecord* run, int count) {
    if (angle != 0) TurnRun(run, count, {}, -angle);
    geometry::ScalePrimitives(run, count, base.x, base.y, 0, sx, sy, 1, 0);
    if (angle != 0) TurnRun(run, count, {}, angle);
  });
}

bool CScale::ApplyScale() {
  document::COrvaneDoc* doc = doc_;
  if (!doc) return false;
  const command::Point2d base = ToFrame(base_);
  double sx = s_.ScaleX, sy = s_.ScaleY;
  if (s_.Scale) {
    if (!s_.XCheck) sx = 1;
    if (!s_.YCheck) sy = 1;
  }
  SelectionEditOptions edit{s_.Keep != 0, s_.group()};
  const int first = BeginSelectionEdit(doc, &edit, &first_group_change_);
  // BeginSelectionEdit may have changed the number, so it is taken back for the next scale and the
  // next dialog, even when the edit could not begin.
  s_.GroupNo = edit.group.number;
  if (first < 0) {
    RedrawSelection(doc, true);
    return false;
  }
  ScaleRuleOptions rules;
  rules.size_only = s_.Type;
  rules.dim = s_.Dim;
  rules.circle_to_ellipse = s_.bCircle2Ellipse;
  rules.text_sx = sx;
  rules.text_sy = sy;
  PrimitiveScaler scaler(doc, view_, rules, base, sx, sy);
  const bool turn = view_ && view_->DrafterOn();
  const double angle = turn ? view_->DrafterAngle() : 0.0;
  // The drawing may grow while texts are replaced: indices stay, addresses not.
  for (int i = 0; i < doc->used_count();) {
    PrimitiveRecord* r = doc->records() + i;
    if (r->type() == geometry::EMARK) break;
    // Read before scaling, as r may no longer be valid afterwards. It carries the loop over the
    // whole run belonging to this record.
    const int step = geometry::RecordStep(*r);
    if (geometry::IsLive(*r) && (r->flag() & geometry::kFlagSelected)) {
      // Keeps a run at the end of the drawing from reaching past the records in use.
      const int count = std::min(step, doc->used_count() - i);
      if (turn) TurnRun(r, count, {}, -angle);
      const bool scaled = scaler.ScaleRecord(i);
      // The address is fetched again because scaling may have moved the records. The turn back
      // comes before the failure test, so that a record that failed is not left in the drafter's
      // frame.
      if (turn) TurnRun(doc->records() + i, count, {}, angle);
      if (!scaled) {
        doc->NoteRecordsChanged();
        return false;
      }
    }
    i += step;
  }
  doc->NoteRecordsChanged();
  doc->CountSelected();
  doc->SetModifiedFlag(true);
  // Regeneration takes a start index and works on the selection gathered at the end of the
  // drawing. The records are moved only when a dimension or leader changed, as this alters their
  // order.
  if (scaler.dimensions_changed() || scaler.leaders_changed()) {
    int moved = 0, count = 0;
    if (doc->MoveSelectionToEnd(&moved, &count) == 1) {
      if (scaler.dimensions_changed()) doc->RegenerateDimensions(moved);
      if (scaler.leaders_changed()) doc->RegenerateLeaders(moved);
      doc->CountSelected();
    }
  }
  if (KeepSelOn())
    doc->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
  else
    DropSelection(doc);
  return true;
}

}  // namespace commands::edit
