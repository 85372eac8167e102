/*
 * Turns circles, arcs, ellipses, elliptic arcs and the arc members of polylines into straight
 * segments. In element mode a click picks one figure; otherwise the command works on the
 * selection, either one that already exists or one it asks for. Both ways meet in step 1, where
 * BeginStep has BuildResult fill result_ with the new records and replaced_ with the indices they
 * stand for, and shows them as a preview. A confirming click lets Replace commit result_ and
 * remove the old figures. held_ ties step 1 to the drawing in which it began.
 */
#include "commands/edit/change_line_command.h"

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
namespace ellipse = geometry::fields::ellipse;

constexpr char kSection[] = "ChangeLine";

// Closed curves have no end points, so with one or two segments they would collapse to a point or
// a flat line. Convertible and OnPoint set extra limits for them.
bool IsWholeCurve(int type) { return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE; }

}  // namespace

std::vector<draw::SettingBinding> ChangeLineSettings::Bindings() {
  return {{"Type", &Type, 0},           {"Angle", &Angle, 30},
          {"Length", &Length, 1000},    {"SideNum", &SideNum, 1},
          {"IncrementAN", &IncrementAN, 1}, {"IncrementLE", &IncrementLE, 1},
          {"IncrementSI", &IncrementSI, 1}, {"Simple", &Simple, 0},
          {"Polyline", &Polyline, 0}};
}

// ----- Dialog 311

const ui::DialogTemplate& CChangeLineDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "円・円弧線分化";
    t.controls = {
        {ControlKind::GroupBegin, -1, "作図方法"},
        {ControlKind::Radio, kByAngle, "角度(&A)"},
        {ControlKind::SpinEdit, kAngle, "", "largest angle of one segment", kRow},
        {ControlKind::Button, kAngleEval, "A", "", kRow},
        {ControlKind::Button, kAnglePick, "図面", "measure the angle in the drawing", kRow | kOwner},
        {ControlKind::Radio, kByLength, "長さ(&L)"},
        {ControlKind::SpinEdit, kLength, "", "segment length", kRow},
        {ControlKind::Button, kLengthEval, "A", "", kRow},
        {ControlKind::Button, kLengthPick, "図面", "measure the length in the drawing",
         kRow | kOwner},
        {ControlKind::Radio, kBySides, "辺数(&N)"},
        {ControlKind::SpinEdit, kSides, "", "number of segments", kRow},
        {ControlKind::Button, kSidesEval, "A", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::CheckBox, kSimple, "要素線分指定(&E)"},
        {ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CChangeLineDlg::CChangeLineDlg() : ui::CCommandDialog(Template()) {}

void CChangeLineDlg::OnInitDialog() {
  pick_angle = pick_length = false;
  draw::SetUpRealFields(*this, std::vector<draw::RealField>{
                                   {kAngle, values.IncrementAN, draw::kAngleTemplates},
                                   {kLength, values.IncrementLE, draw::kLengthTemplates}});
  // The number of sides is an integer field, so it is set up by hand instead of through
  // SetUpRealFields.
  ui::SpinEditState& sides = Spin(kSides);
  sides.SetValueType(ui::kSpinInteger);
  sides.int_step = values.IncrementSI;
  sides.template_kind = draw::kCountTemplates;
  UpdateData(false);
  static constexpr int kFields[3] = {kAngle, kLength, kSides};
  // The fields stand in the order of Type. ExchangeData stores -1 when no method is checked, and
  // then no field gets the focus.
  if (values.Type >= 0 && values.Type <= 2) RequestFocus(kFields[values.Type]);
}

bool CChangeLineDlg::ExchangeData(bool save) {
  ChangeLineSettings& v = values;
  ExchangeCheck(save, kSimple, &v.Simple);
  ExchangeCheck(save, kPolyline, &v.Polyline);
  if (!save) {
    SetChecked(kByAngle, v.Type == 0);
    SetChecked(kByLength, v.Type == 1);
    SetChecked(kBySides, v.Type == 2);
    ExchangeDouble(false, kAngle, &v.Angle);
    ExchangeDouble(false, kLength, &v.Length);
    ExchangeInt(false, kSides, &v.SideNum);
    return true;
  }
  // With no radio checked Type becomes -1; OnOK then keeps the dialog open unless a measurement
  // was asked for.
  v.Type = Checked(kByAngle) ? 0 : Checked(kByLength) ? 1 : Checked(kBySides) ? 2 : -1;
  double number = 0;
  if (platform::ParseDoubleExact(Text(kAngle), &number)) v.Angle = number;
  if (platform::ParseDoubleExact(Text(kLength), &number)) v.Length = number;
  long count = 0;
  // The range is tested before the cast to int. An entry of 0 or one above kMaxSegments leaves the
  // previous SideNum in place.
  if (platform::ParseLongExact(Text(kSides), &count) && count >= 1 && count <= kMaxSegments)
    v.SideNum = static_cast<int>(count);
  return true;
}

void CChangeLineDlg::OnCommand(int id) {
  switch (id) {
    case kAngleEval: draw::EvaluateField(*this, kAngle); break;
    case kLengthEval: draw::EvaluateField(*this, kLength); break;
    case kSidesEval: draw::EvaluateField(*this, kSides, true); break;
    case kAnglePick:
    case kLengthPick:
      (id == kAnglePick ? pick_angle : pick_length) = true;
      OnOK();  // closes without checks
      break;
    default: break;
  }
}

void CChangeLineDlg::OnControlChanged(int id) {
  // One method at a time.
  for (int radio : {kByAngle, kByLength, kBySides})
    if (id != radio && (id == kByAngle || id == kByLength || id == kBySides) && Checked(id))
      SetChecked(radio, false);
}

void CChangeLineDlg::OnOK() {
  if (!pick_angle && !pick_length) {
    // Resets the field, reports the error and leaves the dialog open. The 0 put into the angle or
    // length field is itself out of range, so OK goes on refusing until a value is entered, while
    // the 1 for the sides can be accepted.
    auto refuse = [&](int field, const char* reset, int message) {
      SetText(field, reset);
      platform::ErrorBeep();
      platform::ShowMessage(message, platform::kMbOk);
      RequestFocus(field);
    };
    double number = 0;
    long count = 0;
    if (Checked(kByAngle)) {
      // Only the field of the checked method is tested. Both ends are excluded, so 360 is refused
      // and 359.5 passes, and the negated form also refuses a NaN.
      if (!platform::ParseDoubleExact(Text(kAngle), &number) || !(number > 0 && number < 360))
        return refuse(kAngle, "0", kMessageAngle);
    } else if (Checked(kByLength)) {
      if (!platform::ParseDoubleExact(Text(kLength), &number) || !(number > 0) ||
          !std::isfinite(number))
        return refuse(kLength, "0", kMessageLength);
    } else if (Checked(kBySides)) {
      if (!platform::ParseLongExact(Text(kSides), &count) || count < 1 || count > kMaxSegments)
        return refuse(kSides, "1", kMessageSides);
    } else {
      return;
    }
  }
  // The spin steps are not part of ExchangeData and are taken over here, once the checks have
  // passed.
  values.IncrementAN = Spin(kAngle).real_step;
  values.IncrementLE = Spin(kLength).real_step;
  values.IncrementSI = Spin(kSides).int_step;
  ui::CCommandDialog::OnOK();
}

// ----- The command

CChangeLine::CChangeLine() : dialog_(std::make_unique<CChangeLineDlg>()) {}
CChangeLine::~CChangeLine() = default;

SegmentDivision CChangeLine::Division() const {
  SegmentDivision d;
  d.type = s_.Type;
  d.angle = s_.Angle;
  // Only the length depends on the drawing's units: 1000 at a ratio of 0.5 gives segments of 500,
  // while the angle and the number of sides are used as entered.
  d.length = s_.Length * draw::UnitRatio(document());
  d.sides = s_.SideNum;
  d.polyline = s_.Polyline != 0;
  return d;
}

int CChangeLine::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  // The bindings hold pointers to the members of s_, so the settings are read and written in
  // place.
  std::vector<draw::SettingBinding> bindings = s_.Bindings();
  if (!draw::StartWithSettings(*this, view, document, mode, kSection, bindings)) return 0;
  step_ = 0;
  cycler_.Reset();
  result_.clear();
  draw::DialogOrBegin(*this, [this] { AfterOptions(); });
  return 0;
}

int CChangeLine::End() {
  // The question held in another drawing's window ends in its own drawing.
  if (step_ > 0) held_.Rebind(*this, nullptr);
  // Read after the rebind, so that the highlight or the selection is released in the drawing that
  // holds it.
  document::COrvaneDoc* doc = document();
  if (doc && ElementMode() && step_ > 0) Restore();
  if (doc && !ElementMode()) ReleaseSelectionAtEnd(doc);
  result_.clear();
  replaced_.clear();
  step_ = 0;
  dialog_->pick_angle = dialog_->pick_length = false;
  // Undoes the Switch of RequestSelection in case the command ends while the selection is still
  // being asked for.
  confirmation_.Restore();
  return command::CCommand::End();
}

int CChangeLine::ShowOptionDialog() {
  dialog_->values = s_;
  return draw::ShowCommandDialog(*this, *dialog_) ? 1 : 0;
}

int CChangeLine::OptionDialogClosed(int result) {
  if (!draw::TakeDialogValues(*this, result, dialog_->values, &s_, kSection)) return 0;
  cycler_.Reset();
  if (dialog_->pick_angle) {
    draw::RequestMeasure(*this, draw::Measure::kSweepAngle);
    return 1;
  }
  if (dialog_->pick_length) {
    draw::RequestMeasure(*this, draw::Measure::kDistance);
    return 1;
  }
  AfterOptions();
  return 1;
}

void CChangeLine::OnInputDone(int result, command::CommandView* view) {
  const bool angle = dialog_->pick_angle, length = dialog_->pick_length;
  // Both flags are copied and cleared first, so that a later end of input is not taken for another
  // measurement.
  dialog_->pick_angle = dialog_->pick_length = false;
  if (angle)
    draw::TakeMeasuredValue(*this, result, draw::Measure::kSweepAngle, view, &s_.Angle);
  else if (length)
    draw::TakeMeasuredValue(*this, result, draw::Measure::kDistance, view, &s_.Length);
  else
    RequestOptionDialog();
}

void CChangeLine::AfterOptions() {
  step_ = 0;
  if (ElementMode()) {
    BeginStep();
    return;
  }
  document::COrvaneDoc* doc = document();
  if (doc && doc->selected_count() > 0) {
    // A selection made beforehand is kept as it is, figures that cannot be converted included;
    // BuildResult passes over those. If nothing in it can be converted, it is dropped and a new
    // one is asked for.
    if (CheckSelection(false)) {
      step_ = 1;
      held_.Hold(*this);
      BeginStep();
      return;
    }
    DropSelection(doc);
    if (too_many_) RefuseCount();
  }
  RequestSelection();
}

void CChangeLine::RequestSelection() {
  confirmation_.Switch();
  command::CCommand::RequestSelection();
}

int CChangeLine::OnSelectionDone(int result, command::CommandView* view) {
  confirmation_.Restore();
  document::COrvaneDoc* doc = view && view->Document() ? view->Document() : document();
  // Selected figures count whatever the result says. Only with an empty selection does a result of
  // 2 step back, and other results ask again.
  if (doc && doc->selected_count() > 0) {
    SetView(view);
    SetDocument(doc);
    // Here the figures that cannot be converted are deselected, so what stays highlighted is what
    // will be replaced.
    if (CheckSelection(true)) {
      step_ = 1;
      held_.Hold(*this);
      BeginStep();
      return 1;
    }
    DropSelection(doc);
    if (too_many_) RefuseCount();
    RequestSelection();
    return 1;
  }
  if (result == 2)
    draw::BackFromFirstStep(*this, true);
  else
    RequestSelection();
  return 1;
}

void CChangeLine::RefuseCount() {
  static constexpr int kMessages[3] = {CChangeLineDlg::kMessageAngle,
                                       CChangeLineDlg::kMessageLength,
                                       CChangeLineDlg::kMessageSides};
  // Type can be -1, which would index before the array; the clamp turns it into the angle message.
  draw::RefuseWithMessage(kMessages[std::clamp(s_.Type, 0, 2)]);
}

// Tells whether the figure can be divided with the current settings. It sets too_many_ when the
// segment limit is the reason for a refusal, so that callers can show a message for that case.
bool CChangeLine::Convertible(int index) {
  const PrimitiveRecord* r = document()->RecordAt(index);
  const SegmentDivision d = Division();
  const int type = r->type();
  if (type == geometry::OBJ_POLYLINE) {
    if (!HasArcMember(r)) return false;
    const int count = geometry::RecordStep(*r);
    for (int i = 1; i < count; ++i) {
      double step = 0;
      // One arc with too many segments refuses the whole polyline, as it is replaced as one
      // primitive.
      if (r[i].type() == geometry::OBJ_ARC && SegmentCount(r + i, d, &step) > kMaxSegments) {
        too_many_ = true;
        return false;
      }
    }
    return true;
  }
  if (type != geometry::OBJ_CIRCLE && type != geometry::OBJ_ARC && type != geometry::OBJ_ELLIPSE &&
      type != geometry::OBJ_EARC)
    return false;
  if (IsWholeCurve(type)) {
    const double extent = type == geometry::OBJ_CIRCLE
                              ? 2 * Get(r, circle::r)
                              : 2 * std::max(Get(r, ellipse::xr), Get(r, ellipse::yr));
    // Each test keeps a closed curve at three segments or more, or its segments shorter than its
    // widest extent. An angle of 180 would give two segments, and a circle of radius 50 has an
    // extent of 100, so a length of 100 is refused and 99 passes.
    if ((d.type == 0 && !(d.angle < 180)) || (d.type == 1 && !(d.length < extent)) ||
        (d.type == 2 && d.sides < 3))
      return false;
  }
  double step = 0;
  if (SegmentCount(r, d, &step) > kMaxSegments) {
    too_many_ = true;
    return false;
  }
  return true;
}

bool CChangeLine::CheckSelection(bool deselect) {
  document::COrvaneDoc* doc = document();
  // Cleared for each check, since Convertible only ever sets it.
  too_many_ = false;
  bool any = false;
  // The walk goes from primitive to primitive, so the member records of a polyline are not tested
  // on their own.
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    if (!(doc->records()[p.index].flag() & geometry::kFlagSelected)) continue;
    if (Convertible(p.index)) {
      any = true;
    } else if (deselect) {
      doc->SetPrimitiveFlags(p.index, geometry::kFlagSelected, 0);
      doc->DrawPrimitive(p.index, 1);
    }
  }
  if (deselect) doc->CountSelected();
  return any;
}

// Appends the converted form of one primitive to result_. With only_member above 0 just that arc
// of a polyline is divided; 0 divides all its arcs. last_vertex is handed on from arc to arc
// within the polyline.
void CChangeLine::AppendResult(int index, int only_member, command::Point2d* last_vertex) {
  const PrimitiveRecord* head = document()->RecordAt(index);
  const SegmentDivision d = Division();
  const int count = geometry::RecordStep(*head);
  if (head->type() != geometry::OBJ_POLYLINE) {
    double step = 0;
    const int n = SegmentCount(head, d, &step);
    const SegmentSource source{head, 0, ElementMode()};
    const std::vector<command::Point2d> v = SegmentVertices(source, n, step, d, nullptr);
    std::size_t at = result_.size();
    // The number of segments written is not known yet, so an empty record keeps the place of the
    // head and is overwritten below. It is reached by index because appending can move the
    // vector's storage.
    if (d.polyline) result_.push_back(PrimitiveRecord{});
    const int written = AppendSegments(source, v, d, &result_);
    if (d.polyline) result_[at] = MakePolylineHead(head, written);
    return;
  }
  const std::size_t at = result_.size();
  result_.push_back(head[0]);
  for (int i = 1; i < count;) {
    const PrimitiveRecord& member = head[i];
    const bool convert = member.type() == geometry::OBJ_ARC && (only_member <= 0 || only_member == i);
    if (!convert) {
      // An arc member takes two records, which have to be copied together. The test against count
      // stops the copy at the end of the run.
      const int step = member.type() == geometry::OBJ_ARC ? 2 : 1;
      for (int k = 0; k < step && i + k < count; ++k) result_.push_back(head[i + k]);
      i += step;
      continue;
    }
    double step = 0;
    const int n = SegmentCount(&member, d, &step);
    const SegmentSource source{head, i, ElementMode()};
    AppendSegments(source, SegmentVertices(source, n, step, d, last_vertex), d, &result_);
    i += 2;
  }
  // The length counts the head itself. A head, one line and one arc make 4 records; if the arc
  // becomes 6 segment records, the new length is 1 + 1 + 6 = 8.
  result_[at].set_nrec(static_cast<std::uint16_t>(result_.size() - at));
}

void CChangeLine::BuildResult() {
  result_.clear();
  replaced_.clear();
  document::COrvaneDoc* doc = document();
  if (ElementMode()) {
    replaced_.push_back(picked_);
    AppendResult(picked_, member_, nullptr);
  } else {
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
      // Convertible is asked again because a selection made beforehand may still contain figures
      // that cannot be divided.
      if (!(doc->records()[p.index].flag() & geometry::kFlagSelected) || !Convertible(p.index))
        continue;
      replaced_.push_back(p.index);
      // A fresh point for each primitive, so that no vertex carries over from one figure to the
      // next.
      command::Point2d last;
      AppendResult(p.index, 0, &last);
    }
  }
  // The end marker closes the run for the preview and is not committed; Replace takes it off the
  // count, so 13 entries give 12 records.
  result_.push_back(geometry::EndMarkerRecord());
}

void CChangeLine::BeginStep() {
  draw::StepRow row;
  if (step_ == 0) {
    // Without element mode there is no picking step, as figures come from RequestSelection.
    if (!ElementMode()) return;
    picked_ = -1;
    row.prompt = kPromptPick;
    row.snap = 0;
    row.input_kind = command::kKindSelect;
  } else {
    // Rebuilt each time the question is posted, so result_ and replaced_ follow the drawing's
    // present records. The request then points into result_, which must stay unchanged while the
    // preview is shown.
    BuildResult();
    row.prompt = kPromptConfirm;
    row.snap = 0;
    row.input_kind = command::kKindButtonOnly;
    row.only_this_document = true;
    row.preview = result_.data();
    row.preview_count = static_cast<int>(result_.size());
    if (ElementMode()) {
      document()->HighlightPrimitive(picked_, 1, document::kR2CopyPen);
    } else {
      document()->DrawSelection(HighLightOn() ? 1 : 0, 1, 0, document::kR2CopyPen);
    }
  }
  draw::PostStep(*this, &request_, row, document());
}

int CChangeLine::PickFigure(command::CommandView* view, command::Point2d p) {
  using namespace view::pick;
  const std::uint32_t mask =
      kPickCircle | kPickArc | kPickEllipse | kPickEllipticArc | kPickPolyline;
  int member = 0;
  const int index = PickFigureWithCycling(view, p, mask, cycler_, &member);
  if (index < 0) return 0;
  const PrimitiveRecord* r = view->Document()->RecordAt(index);
  switch (r->type()) {
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      if (!(Get(r, circle::r) >= 1e-6)) return 0;
      break;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (!(Get(r, ellipse::xr) >= 1e-6) || !(Get(r, ellipse::yr) >= 1e-6)) return 0;
      break;
    case geometry::OBJ_POLYLINE:
      // The clicked member itself has to be an arc; a hit on a straight member is refused even if
      // the polyline has arcs elsewhere.
      if (Get(r, geometry::fields::polyline::polyid) != 0 || r[member].type() != geometry::OBJ_ARC)
        return 0;
      break;
    default:
      return 0;
  }
  picked_ = index;
  member_ = r->type() == geometry::OBJ_POLYLINE ? member : 0;
  return r->type();
}

void CChangeLine::Restore() {
  document::COrvaneDoc* doc = document();
  if (picked_ >= 0 && picked_ < doc->used_count()) {
    doc->HighlightPrimitive(picked_, 0, document::kR2CopyPen);
    doc->DrawPrimitive(picked_, 1);
  }
}

bool CChangeLine::Replace() {
  document::COrvaneDoc* doc = document();
  const int count = static_cast<int>(result_.size()) - 1;
  if (replaced_.empty() || count <= 0) return true;
  // Room is made before anything is deleted, so a full drawing ends the command with the old
  // figures still in place.
  if (!draw::MakeRoomForRun(doc, count)) {
    EndWithMessage(kMessageFull);
    return false;
  }
  int removed = 0;
  // The old lengths are added up before the commit and the deletions change those records. A
  // circle of 1 record and a polyline of 4 give 5.
  for (int index : replaced_) removed += geometry::RecordStep(doc->records()[index]);
  if (!draw::CommitRunWhole(doc, result_.data(), count, kMessageFull, false, replaced_[0])) {
    EndWithMessage(kMessageFull);
    return false;
  }
  // Starts at 1 because the first index was handed to CommitRunWhole as the figure to replace.
  for (std::size_t i = 1; i < replaced_.size(); ++i) {
    doc->DrawPrimitive(replaced_[i], 0);
    doc->DeletePrimitive(replaced_[i], 1);
  }
  doc->set_live_count(std::max(0, doc->live_count() - removed));
  doc->CountSelected();
  doc->SetModifiedFlag(true);
  result_.clear();
  replaced_.clear();
  return true;
}

void CChangeLine::OnPoint(command::CommandView* view) {
  const command::InputRequest& r = request_;
  // The question is on the figures of one drawing: an answer from another
  // drawing's window binds the command back there and converts nothing.
  const bool from_held = step_ == 0 || held_.Rebind(*this, view);
  // Stepping back from the question depends on how the figures were chosen: element mode returns
  // to the pick, a kept selection stays and the command steps back from its first step, and
  // otherwise the selection is dropped and asked for again.
  if (draw::StepsBack(r)) {
    if (step_ == 0) {
      draw::BackFromFirstStep(*this, true);
    } else if (ElementMode()) {
      Restore();
      result_.clear();
      step_ = 0;
      BeginStep();
    } else if (KeepSelOn()) {
      step_ = 0;
      draw::BackFromFirstStep(*this, true);
    } else {
      DropSelection(document());
      result_.clear();
      step_ = 0;
      RequestSelection();
    }
    return;
  }
  if (r.button != 1 || !from_held) {
    if (step_ > 0 || ElementMode())
      BeginStep();
    else
      RequestSelection();
    return;
  }
  if (ElementMode() && step_ == 0) {
    document::COrvaneDoc* doc = view ? view->Document() : nullptr;
    if (!doc) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    SetView(view);
    SetDocument(doc);
    held_.Hold(*this);
    // Compacting can move records, so it has to come before PickFigure stores an index.
    doc->Compact();
    picked_type_ = PickFigure(view, {r.world.x, r.world.y});
    if (picked_type_ == 0) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    double step = 0;
    const int count = SegmentCount(doc->RecordAt(picked_ + member_), Division(), &step);
    if (count > kMaxSegments) {
      RefuseCount();
      BeginStep();
      return;
    }
    // PickFigure checks only the figure's own size, so the limit for closed curves is applied
    // here. A circle divided by 180 degrees gives 2 segments and is refused.
    if (IsWholeCurve(picked_type_) && count <= 2) {
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    step_ = 1;
    BeginStep();
    return;
  }
  if (step_ == 0) return;
  document::COrvaneDoc* doc = document();
  if (ElementMode()) {
    // The figure may have changed since it was picked, so index, type and live state are checked
    // before it is replaced.
    if (picked_ < 0 || picked_ >= doc->used_count() ||
        doc->RecordAt(picked_)->type() != picked_type_ || !geometry::IsLive(*doc->RecordAt(picked_))) {
      result_.clear();
      step_ = 0;
      cycler_.Reset();
      platform::ErrorBeep();
      BeginStep();
      return;
    }
    // The highlight is taken off while picked_ still refers to the old figure; after Replace the
    // index no longer does.
    doc->HighlightPrimitive(picked_, 0, document::kR2CopyPen);
    if (!Replace()) return;
    step_ = 0;
    cycler_.Reset();
    BeginStep();
    return;
  }
  RedrawSelection(doc, false);
  if (!Replace()) return;
  step_ = 0;
  if (KeepOrNextSelection(*this, doc)) End();
}

}  // namespace commands::edit
