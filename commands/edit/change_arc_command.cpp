/*
 * Reshapes one picked figure in two steps: step 0 picks a line, arc, circle or polyline member,
 * and step 1 lets the arc follow the cursor until a click places it. The figure stays in the
 * drawing and is only hidden, while work_ holds an edited copy that the rubber band shows and
 * Replace commits in its place. A circle with a given radius, or a radius of 0, is finished by the
 * first click. The dialog edits its own copy of the settings, which s_ takes over when it closes.
 */
#include "commands/edit/change_arc_command.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"
#include "command/pick_types.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;

constexpr char kSection[] = "ChangeArc";

}  // namespace

std::vector<draw::SettingBinding> ChangeArcSettings::Bindings() {
  return {{"RadiusFlag", &RadiusFlag, 0}, {"Radius", &Radius, 1000}, {"IncrementR", &IncrementR, 1}};
}

// ----- Dialog 30884

const ui::DialogTemplate& CChangeArcDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "線分の円弧化";
    t.controls = {
        {ControlKind::CheckBox, kRadiusFlag, "半径(&R)"},
        {ControlKind::Button, kZero, "0", "", kRow | kOwner},
        {ControlKind::SpinEdit, kRadius, "", "radius", kRow},
        {ControlKind::Button, kEval, "A", "", kRow},
        {ControlKind::Button, kPick, "図面", "measure the radius in the drawing", kRow | kOwner},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CChangeArcDlg::CChangeArcDlg() : ui::CCommandDialog(Template()) {}

void CChangeArcDlg::OnInitDialog() {
  pick = false;
  draw::SetUpRealFields(*this, std::vector<draw::RealField>{
                                   {kRadius, values.IncrementR, draw::kLengthTemplates}});
  UpdateData(false);
}

// Text that does not parse leaves values.Radius as it was and still returns true; refusing bad
// input is left to OnOK.
bool CChangeArcDlg::ExchangeData(bool save) {
  ExchangeCheck(save, kRadiusFlag, &values.RadiusFlag);
  if (!save) return ExchangeDouble(false, kRadius, &values.Radius);
  double radius = 0;
  if (platform::ParseDoubleExact(Text(kRadius), &radius)) values.Radius = radius;
  return true;
}

void CChangeArcDlg::OnCommand(int id) {
  if (id == kZero) {
    UserSetText(kRadius, "0");
  } else if (id == kEval) {
    draw::EvaluateField(*this, kRadius);
  } else if (id == kPick) {
    // Set before OnOK, which then skips the range check but still saves the fields.
    // OptionDialogClosed reads the flag to start the measurement.
    pick = true;
    OnOK();  // closes without checks
  }
}

void CChangeArcDlg::OnControlChanged(int id) {
  if (id == kRadius && draw::EditCheckOn()) SetChecked(kRadiusFlag, true);
}

void CChangeArcDlg::OnOK() {
  UpdateData(true);
  if (!pick) {
    const std::string text = Text(kRadius);
    double radius = 0;
    // Zero passes, as it asks OnPoint for a straight chord. The form !(radius >= 0) also refuses a
    // NaN, which radius < 0 would let through.
    if (!text.empty() && (!platform::ParseDoubleExact(text, &radius) || !(radius >= 0) ||
                          radius > kLargestRadius)) {
      SetText(kRadius, "0");
      platform::ErrorBeep();
      platform::ShowMessage(kMessageRadius, platform::kMbOk);
      RequestFocus(kRadius);
      return;
    }
  }
  values.IncrementR = Spin(kRadius).real_step;
  ui::CCommandDialog::OnOK();
}

// ----- The command

CChangeArc::CChangeArc() : dialog_(std::make_unique<CChangeArcDlg>()) {}
CChangeArc::~CChangeArc() = default;

BendOptions CChangeArc::Options(bool ctrl) const {
  BendOptions o;
  o.given_radius = s_.RadiusFlag != 0;
  o.radius = s_.Radius;
  // The radius stays in entered units and the drawing's ratio goes along as factor. For a circle
  // OnPoint multiplies the two itself: 50 at a ratio of 2 becomes 100.
  o.factor = draw::UnitRatio(document());
  o.ctrl = ctrl;
  return o;
}

int CChangeArc::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  step_ = 0;
  cycler_.Reset();
  work_.clear();
  draw::DialogOrBegin(*this, [this] { BeginStep(); });
  return 0;
}

int CChangeArc::End() {
  work_.clear();
  // Above 0 a figure is hidden and not yet replaced, so it has to be drawn again before step_ is
  // cleared.
  if (step_ > 0) ShowHeld(true);
  step_ = 0;
  dialog_->pick = false;
  return command::CCommand::End();
}

int CChangeArc::ShowOptionDialog() {
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CChangeArc::OptionDialogClosed(int result) {
  if (!draw::TakeDialogValues(*this, result, dialog_->values, &s_, kSection)) return 0;
  cycler_.Reset();
  if (dialog_->pick) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  step_ = 0;
  BeginStep();
  return 1;
}

void CChangeArc::OnInputDone(int result, command::CommandView* view) {
  if (dialog_->pick) {
    dialog_->pick = false;
    draw::TakeMeasuredValue(*this, result, draw::Measure::kDistance, view, &s_.Radius);
    return;
  }
  RequestOptionDialog();
}

int CChangeArc::OnUndo(int) {
  // Step 1 relies on picked_ as an index into the drawing, so an undo that would take that figure
  // away is refused.
  return RefuseUndoWhileHeld(step_ == 1 && UndoTakesAway(held_.document(), picked_, false));
}

int CChangeArc::OnRedo(int) {
  return RefuseUndoWhileHeld(step_ == 1 && UndoTakesAway(held_.document(), picked_, true));
}

void CChangeArc::BeginStep() {
  draw::StepRow row;
  if (step_ == 0) {
    picked_ = -1;
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
    draw::PostStep(*this, &request_, row, document());
    return;
  }
  // A given radius needs only the cursor's side, so a select input will do; a free arc must pass
  // through the point and asks for a 2D point.
  const bool given = s_.RadiusFlag != 0;
  SetInputKind(*this, &request_, given ? command::kKindSelect : command::kKindPoint2D, given ? 0 : 1);
  SetRubberBand(view(), &request_, ends_.ref);
  request_.document = document();
  // The request points straight into work_, so the vector must keep its buffer while the rubber
  // band is in use. UpdateRubberBand rewrites the records in place.
  request_.rubber_records = work_.empty() ? nullptr : work_.data();
  request_.rubber_count = static_cast<int>(work_.size());
  request_.prompt = command::PromptText(kPromptPlace);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

void CChangeArc::UpdateRubberBand() {
  if (step_ != 1 || work_.empty()) return;
  // OnPoint chooses its point the same way; if the two differed, the preview would not match the
  // placed arc.
  const command::Point2d p = s_.RadiusFlag ? request_.view_point
                                           : command::Point2d{request_.world.x, request_.world.y};
  ComputeArc(work_.data(), member_, ends_, p, Options(draw::CtrlHeld(request_)), false, view());
}

// Returns the type of the picked figure, or 0 when nothing usable was hit. picked_ and member_
// change only on success.
int CChangeArc::PickFigure(command::CommandView* view, command::Point2d p) {
  using namespace view::pick;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, kPickLine | kPickCircle | kPickArc | kPickPolyline,
                                          cycler_, &member);
  if (index < 0) return 0;
  const PrimitiveRecord* r = view->Document()->RecordAt(index);
  switch (r->type()) {
    case geometry::OBJ_LINE:
      // Both differences must be tiny to refuse the line: from (0,0) to (0,5) x does not change,
      // but the 5 in y keeps it usable.
      if (std::fabs(Get(r, line::x2) - Get(r, line::x1)) < 1e-6 &&
          std::fabs(Get(r, line::y2) - Get(r, line::y1)) < 1e-6)
        return 0;
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      if (!(Get(r, circle::r) >= 1e-6)) return 0;
      break;
    case geometry::OBJ_POLYLINE:
      if (Get(r, geometry::fields::polyline::polyid) != 0) return 0;
      break;
    default:
      return 0;
  }
  picked_ = index;
  // A polyline's members follow its head, so picked_ + member_ is the member's record; with 0 the
  // same sum gives a single figure itself.
  member_ = r->type() == geometry::OBJ_POLYLINE ? member : 0;
  return r->type();
}

void CChangeArc::ShowHeld(bool on) {
  document::COrvaneDoc* doc = held_.document();
  if (doc && picked_ >= 0 && picked_ < doc->used_count()) doc->DrawPrimitive(picked_, on ? 1 : 0);
}

// Commits work_ over the picked primitive. On false the command has been ended with a message, so
// callers return without posting another step.
bool CChangeArc::Replace() {
  document::COrvaneDoc* doc = document();
  if (work_.empty()) return true;  // no work copy: nothing to replace
  if (work_[0].type() == geometry::OBJ_POLYLINE) RemoveDegenerateSegments(work_.data());
  // Counted after degenerate segments are removed, since that can shorten the run.
  const int count = geometry::RecordStep(work_[0]);
  // The flag and the old length are read before the commit, which replaces the record they come
  // from.
  const bool selected = doc->RecordAt(picked_)->flag() & geometry::kFlagSelected;
  const int removed = geometry::RecordStep(*doc->RecordAt(picked_));
  if (!draw::MakeRoomForRun(doc, count) ||
      !draw::CommitRunWhole(doc, work_.data(), count, kMessageFull, false, picked_)) {
    work_.clear();
    EndWithMessage(kMessageFull);
    return false;
  }
  doc->set_live_count(std::max(0, doc->live_count() - removed));
  if (selected) doc->CountSelected();
  doc->SetModifiedFlag(true);
  work_.clear();
  return true;
}

void CChangeArc::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // The picked figure is its drawing's: an answer from another drawing's
  // window binds the command back there and places no arc.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
      return;
    }
    work_.clear();
    ShowHeld(true);
    step_ = 0;
    BeginStep();
    return;
  }
  if (r.button != 1 || !from_held) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (!doc) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    SetView(view);
    SetDocument(doc);
    held_.Hold(*this);
    picked_type_ = PickFigure(view, {r.world.x, r.world.y});
    if (picked_type_ == 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    const PrimitiveRecord* member = doc->RecordAt(picked_ + member_);
    ends_ = GetSegmentEnds(member);
    const bool given = s_.RadiusFlag != 0;
    // Radius 0 means straighten, which a full circle cannot do and a line does not need. Testing
    // the member's type also covers a line inside a polyline.
    if (given && s_.Radius == 0 &&
        (picked_type_ == geometry::OBJ_CIRCLE || member->type() == geometry::OBJ_LINE)) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    const PrimitiveRecord* head = doc->RecordAt(picked_);
    // The copy takes the whole run, other polyline members included, because Replace swaps the
    // primitive as a whole.
    work_ = MakeBendCopy(head, geometry::RecordStep(*head), member_);
    if (given && (s_.Radius == 0 || picked_type_ == geometry::OBJ_CIRCLE)) {
      ShowHeld(false);
      if (s_.Radius == 0)
        MakeChordLine(work_.data() + member_, ends_);
      else
        Set(work_.data(), circle::r, s_.Radius * draw::UnitRatio(doc));
      if (!Replace()) return;
      cycler_.Reset();
      BeginStep();
      return;
    }
    ShowHeld(false);
    view->SetLastPoint(ends_.ref);
    step_ = 1;
    BeginStep();
    return;
  }
  document::COrvaneDoc* doc = document();
  // The drawing may have changed between the two clicks, so index, type and live state are tested
  // before the record is used.
  if (picked_ < 0 || picked_ >= doc->used_count() || doc->RecordAt(picked_)->type() != picked_type_ ||
      !geometry::IsLive(*doc->RecordAt(picked_))) {
    work_.clear();
    step_ = 0;
    cycler_.Reset();
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  const bool given = s_.RadiusFlag != 0;
  const command::Point2d p = given ? r.view_point : command::Point2d{r.world.x, r.world.y};
  const int member_type = doc->RecordAt(picked_ + member_)->type();
  if (!work_.empty() && IsValidArcPoint(member_type, ends_, p, given)) {
    ComputeArc(work_.data(), member_, ends_, p, Options(draw::CtrlHeld(r)), true, view);
    if (!Replace()) return;
  } else {
    // An unusable point drops the copy, shows the figure again and goes back to picking instead of
    // waiting for a better point.
    work_.clear();
    ShowHeld(true);
  }
  step_ = 0;
  cycler_.Reset();
  BeginStep();
}

}  // namespace commands::edit
