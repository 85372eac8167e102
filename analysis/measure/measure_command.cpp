/*
 * Takes points, a reference figure or existing primitives from the user and turns them into lines
 * of text giving coordinates, lengths, angles or areas, gathered in list_. Start reads the
 * settings and opens the dialog or begins at once; the closed dialog either hands its text to the
 * text command or leads to BeginMeasurement. From there a loop runs: BeginStep posts an input
 * request that fits kind_ and state, and OnPoint passes the answer to the handler of that kind,
 * which moves state on and calls BeginStep again. The Format methods fill result_line_ and add to
 * total_ in displayed units, and AppendResultLine must follow to move the line into list_.
 * Selected or picked primitives go through the List methods instead, which share the same
 * formatters and so the same a_, scale_ and total_.
 */
#include "analysis/measure/measure_command.h"

#include <cmath>

#include "analysis/measure/measure_format.h"
#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "app/text_style.h"
#include "command/command_view.h"
#include "document/document_view.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "command/command_picks.h"
#include "commands/text/text_tally.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/numeric/degree_elliptic_arc.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace analysis::measure {

namespace {

namespace f = geometry::fields;

// The sub-record flag of the records of a measured path.
constexpr std::uint8_t kSubRecordFlag = 0x08;
// The trailing space belongs to each key. The order matches styles_, and reading and writing both
// index this array, so a changed entry loses the style stored under the old key.
constexpr const char* kStyleKeys[3] = {"NumStyle ", "NumStyleArea ", "NumStyleVolume "};

// Null when there is no application object; ReadSettings and WriteSettings then do nothing and the
// members keep their values.
platform::Profile* Settings() {
  command::CommandApp* app = command::TheCommandApp();
  return app ? &app->CommandProfile() : nullptr;
}

// A zeroed record of type EMARK. One always stands just past the last counted record of segments_
// once AddSegment has run, and one closes preview_.
geometry::PrimitiveRecord EndMarker() {
  geometry::PrimitiveRecord r{};
  r.set_type(geometry::EMARK);
  return r;
}

}  // namespace

CMeasure::CMeasure() : dialog_(std::make_unique<CMeasureDlg>()) {
  SetName("DIST");
  for (document::TextStyle& s : styles_) {
    // The default is set first so that a style still has defined values when there is no
    // application to ask.
    s = MakeDefaultTextStyle();
    if (command::CommandApp* app = command::TheCommandApp()) app->GetDefaultTextStyle(&s);
  }
}

CMeasure::~CMeasure() = default;

// Without a view the command counts as being in plan, so heights are dropped and 2D records are
// built.
bool CMeasure::InPlan() const { return !view() || view()->IsPlan(); }

// The handlers call this for an answer because the click may come from another view than the one
// before, with its own drawing, scale and origin. It also switches document() to that view's
// drawing, which is why handlers in the middle of a measurement call SetDocument(measured_)
// straight after.
bool CMeasure::BindView(command::CommandView* view) {
  if (!view) return false;
  SetView(view);
  SetDocument(view->Document());
  scale_ = view->DrawingScale();
  // The scale divides the results, so zero, negative and infinite values are replaced by 1. The
  // comparison is written negated so that a NaN, for which every comparison is false, is caught
  // too.
  if (!(scale_ > 0.0) || !std::isfinite(scale_)) scale_ = 1.0;
  const command::Point3d o = view->DrawingOrigin();
  origin_ = {o.x, o.y, o.z};
  return true;
}

// An answered step whose view cannot be bound goes back to the dialog.
bool CMeasure::BindOrDialog(command::CommandView* view) {
  if (BindView(view)) return true;
  platform::ErrorBeep();
  RequestOptionDialog();
  return false;
}

// ----- Settings

void CMeasure::ReadSettings() {
  platform::Profile* p = Settings();
  if (!p) return;
  // Each read passes the member's present value as the fallback, so a key that is absent from the
  // store leaves the member as it is.
  kind_ = p->GetInt(kSection, "MeasureType", kind_);
  primitive_ = p->GetInt(kSection, "PrimitiveFlag", primitive_);
  reference_ = p->GetInt(kSection, "Length3Flag", reference_);
  detail_ = p->GetInt(kSection, "DetailFlag", detail_);
  for (int i = 0; i < 3; ++i) ReadTextStyleProfile(*p, &styles_[i], kSection, kStyleKeys[i]);
  operate_area_sign_ = p->GetInt(kSection, "OperateAreaSign", operate_area_sign_);
  separate_line_ = p->GetInt(kSection, "SeparateLine", separate_line_);
  auto_clear_ = p->GetInt(kSection, "AutoClear", auto_clear_);
}

void CMeasure::WriteSettings() {
  platform::Profile* p = Settings();
  if (!p) return;
  p->WriteInt(kSection, "MeasureType", kind_);
  p->WriteInt(kSection, "PrimitiveFlag", primitive_);
  p->WriteInt(kSection, "Length3Flag", reference_);
  p->WriteInt(kSection, "DetailFlag", detail_);
  for (int i = 0; i < 3; ++i) WriteTextStyleProfile(*p, styles_[i], kSection, kStyleKeys[i]);
  p->WriteInt(kSection, "OperateAreaSign", operate_area_sign_);
  p->WriteInt(kSection, "SeparateLine", separate_line_);
  p->WriteInt(kSection, "AutoClear", auto_clear_);
  // This setting has no member: ApplyMenuChoice reads it straight from the store. Writing back
  // what was read keeps a user's value and creates the key with 0 when it is absent.
  p->WriteInt(kSection, "NoTotalArea", p->GetInt(kSection, "NoTotalArea", 0));
}

// ----- Life cycle

int CMeasure::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  state = 0;
  if (!view) {
    platform::ErrorBeep();
    return 0;
  }
  BindView(view);
  // BindView has just taken the view's own drawing; the drawing given by the caller replaces it.
  SetDocument(document);
  ReadSettings();
  // Must come after ReadSettings, which loads auto_clear_. When it is off, the lines of the
  // previous run stay and new ones are added below them.
  if (auto_clear_) list_.clear();
  if (no_dialog()) {
    BeginMeasurement();
  } else {
    RequestOptionDialog();
  }
  return 0;
}

int CMeasure::End() {
  // Highlights are taken off through document() and from the records held here, so both calls come
  // before the base class ends the command.
  ClearSegments();
  DropReference();
  if (document()) document()->SelectAll(false, false, true);
  if (view()) view()->InvalidateView();
  WriteSettings();
  return CCommand::End();
}

// Picks the command up again after another one, such as the text command started from the dialog,
// has run. A half-taken measurement is not continued: state returns to 0 and the dialog opens
// again.
int CMeasure::Resume(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Resume(view, document, mode);
  state = 0;
  DialogOrEnd();
  return 0;
}

// Backing out of a first step leads to the dialog, or ends the command when it runs without one,
// since there is then nothing to go back to.
void CMeasure::DialogOrEnd() {
  if (no_dialog()) {
    End();
  } else {
    RequestOptionDialog();
  }
}

// Copies the members into the dialog. OptionDialogClosed copies them back, so a new option has to
// be added in both places or the user's change to it is lost.
int CMeasure::ShowOptionDialog() {
  CMeasureDlg& d = *dialog_;
  d.kind = kind_;
  d.primitive = primitive_;
  d.reference = reference_;
  d.detail = detail_;
  for (int i = 0; i < 3; ++i) d.styles[i] = styles_[i];
  d.list = list_;
  if (!d.Create(this)) return 0;
  d.ShowWindow(true);
  return 0;
}

int CMeasure::OptionDialogClosed(int result) {
  // Any result but 1 ends the command before the dialog's values are copied, so edits made in it
  // are dropped.
  if (result != 1) {
    End();
    return 0;
  }
  CMeasureDlg& d = *dialog_;
  // A negative kind, no choice made, becomes 0 so that kind_ holds a value the switches can be run
  // on.
  kind_ = d.kind < 0 ? 0 : d.kind;
  primitive_ = d.primitive;
  reference_ = d.reference;
  detail_ = d.detail;
  for (int i = 0; i < 3; ++i) styles_[i] = d.styles[i];
  list_ = d.list;
  exit_button_ = d.exit_button;
  text_to_write_ = d.text_to_write;
  if (exit_button_ == CMeasureDlg::kWrite) {
    // The text command writes the list (or its selected part) and resumes
    // this command when it ends; records hold CP932.
    if (!commands::text::HandTextToTextCommand(*this, platform::Utf8ToCp932(text_to_write_))) {
      platform::ErrorBeep();
      RequestOptionDialog();
    }
    // Returns whether or not the hand-over worked: writing text never goes on to a new
    // measurement.
    return 0;
  }
  BeginMeasurement();
  return 0;
}

// Clears the results of the last measurement and chooses the way in: a single pick in state 5 for
// all values of one primitive, a selection for the other primitive listings, or points from state
// 0, with state -1 in front when a reference figure is wanted.
void CMeasure::BeginMeasurement() {
  result_line_.clear();
  result_value_ = 0.0;
  // Goes in before anything is measured, so the separator stays in the list even if the user then
  // backs out.
  if (separate_line_) list_ += "---\r\n";
  total_ = 0.0;
  measured_ = nullptr;
  if (primitive_) {
    if (kind_ == kAll) {
      state = 5;
      BeginStep();
    } else {
      RequestSelection();
    }
    return;
  }
  // These two kinds have no point-by-point form, so the user is sent back to choose again.
  if (kind_ == kVolume || kind_ == kAll) {
    RequestOptionDialog();
    return;
  }
  if (kind_ == kCoordinates) {
    sums_ = {};
    point_count_ = 0;
  }
  // Only a distance can run along a reference. The member itself is cleared, so the dialog and the
  // stored settings show it as off afterwards.
  if (kind_ != kDistance) reference_ = 0;
  state = reference_ ? -1 : 0;
  BeginStep();
}

// ----- Steps

void CMeasure::SetStepPrompt(int message) {
  // The last result line is passed along with the instruction, so the user can read a result while
  // being asked for the next point. BeginMeasurement empties it for the first step.
  request_.prompt = StepPrompt(result_line_, platform::MessageText(message));
}

// band: 0 none, 1 a line from A, 2 the closing band from A and the first
// point.
void CMeasure::PostPoint(int message, int band) {
  InitInputRequest(&request_);
  request_.point_input = 1;
  const bool plan = InPlan();
  request_.input_kind = plan ? command::kKindPoint2D : command::kKindPoint3D;
  if (band == 1) {
    request_.shape = plan ? command::kShapeLine2D : command::kShapeLine3D;
  } else if (band == 2) {
    request_.shape = plan ? command::kShapeTwoLines2D : 12;
  }
  if (band) {
    // Both anchor pairs are filled whatever the band, in 2D and 3D form; the shape chosen above
    // decides which of them matter. They must be current before StartInput.
    request_.anchor2d = {a_.x, a_.y};
    request_.anchor3d = {a_.x, a_.y, a_.z};
    request_.second_anchor2d = {first_.x, first_.y};
    request_.second_anchor3d = {first_.x, first_.y, first_.z};
    // Ties the band to the drawing in which the first point was taken, not to the view that gave
    // the latest click.
    request_.document = measured_;
  }
  SetStepPrompt(message);
  ShowPrompt(request_.prompt);
  StartInput(&request_);
}

// Asks for whatever kind_ and state call for next and returns; the answer arrives later in
// OnPoint. Handlers therefore set state, a_ and the segments first and call this last. Calling it
// without changing state repeats the question.
void CMeasure::BeginStep() {
  if (state == -1 || state == 5) {
    InitInputRequest(&request_);
    request_.input_kind = command::kKindSelect;
    request_.prompt = platform::MessageText(state == 5 ? kPromptPrimitive : kPromptReference);
    reference_index_ = -1;
    ShowPrompt(request_.prompt);
    StartInput(&request_);
    return;
  }
  if (kind_ == kDistance && state == 1 && reference_ && ReferenceIsRound()) {
    // The preview arc runs along the reference, outside it.
    PostPoint(kPromptEnd, 1);
    // Filled after PostPoint, because that call initialises request_ anew; rubber fields set
    // earlier would not outlast it.
    geometry::PrimitiveRecord* arc = preview_;
    arc[0] = arc[1] = geometry::PrimitiveRecord{};
    if (const document::COrvaneDoc* doc = document()) doc->GetCurrentAttributes(&arc[0]);
    arc[0].set_type(geometry::OBJ_ARC);
    arc[0].set_nrec(2);
    arc[1].set_type(geometry::CMARK);
    geometry::Set(arc, f::circle::x, geometry::Get(reference_copy_, f::circle::x));
    geometry::Set(arc, f::circle::y, geometry::Get(reference_copy_, f::circle::y));
    // Five percent larger than the reference so the two do not cover each other: a radius of 100
    // is previewed at 105.
    geometry::Set(arc, f::circle::r, geometry::Get(reference_copy_, f::circle::r) * 1.05);
    // Start and end are equal, so the preview begins as an empty arc; UpdateRubberBand opens it as
    // the cursor moves. With sweep_ at 0 no direction has been taken yet.
    geometry::Set(arc, f::circle::sdeg, start_angle_);
    geometry::Set(arc, f::circle::edeg, start_angle_);
    preview_[2] = EndMarker();
    last_angle_ = start_angle_;
    sweep_ = 0;
    request_.rubber_records = preview_;
    // The arc takes two records; the end marker in preview_[2] is not counted.
    request_.rubber_count = 2;
    return;
  }
  switch (kind_) {
    case kCoordinates: PostPoint(kPromptPoint, 0); return;
    case kDistance: PostPoint(state == 0 ? kPromptStart : kPromptEnd, state == 0 ? 0 : 1); return;
    case kAngle:
      // Before the second ray is asked for, the view's last point is put back to the centre, so
      // that it is not left at the point that fixed the first ray.
      if (state == 2 && view()) view()->SetLastPoint({a_.x, a_.y, InPlan() ? 0.0 : a_.z});
      PostPoint(state == 0 ? kPromptCentre : state == 1 ? kPromptStartAngle : kPromptEndAngle,
                state == 0 ? 0 : 1);
      return;
    case kArea:
      if (state == 0) {
        PostPoint(kPromptFirst, 0);
      } else {
        // segment_count_ includes the polyline head. Two points give head and one segment, count
        // 2, and a single band; a third point makes it 3, and from then on a second band shows the
        // edge back to the first point.
        PostPoint(kPromptNext, segment_count_ < 3 ? 1 : 2);
      }
      return;
    default: RequestOptionDialog(); return;
  }
}

// In plan the height is forced to 0, so later differences and point comparisons do not depend on
// it.
CMeasure::P3 CMeasure::Entered() const {
  return {request_.world.x, request_.world.y, InPlan() ? 0.0 : request_.world.z};
}

void CMeasure::OnPoint(command::CommandView* view) {
  // State 5 is tested before the kind because that pick has its own handler. The reference pick,
  // state -1, belongs to the distance kind and is told apart inside OnDistance.
  if (state == 5) {
    OnAllPick(view);
    return;
  }
  switch (kind_) {
    case kCoordinates: OnCoordinates(view); break;
    case kDistance: OnDistance(view); break;
    case kAngle: OnAngle(view); break;
    case kArea: OnArea(view); break;
    default:
      platform::ErrorBeep();
      RequestOptionDialog();
      break;
  }
}

namespace {

// The answers that mean one step back. OnArea does not use this test, since there the right button
// opens a menu once a point has been taken.
bool IsBack(const command::InputRequest& r) {
  return r.button == 2 || r.key == command::kKeyEscape;
}

}  // namespace

void CMeasure::OnCoordinates(command::CommandView* view) {
  if (!BindOrDialog(view)) return;
  if (IsBack(request_)) {
    DialogOrEnd();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  // Counted before the mean is formed, so the divisor below is at least 1.
  ++point_count_;
  a_ = Entered();
  sums_.x += a_.x;
  sums_.y += a_.y;
  sums_.z += a_.z;
  detail_label_.clear();
  if (detail_) {
    const MeasureNumbers n(styles_[0], styles_[1]);
    const double count = point_count_;
    // The plain mean of the points so far, not the centroid of the area they enclose: x values 0,
    // 10 and 50 give cx=20 at origin 0 and scale 1. The sums stay in drawing coordinates; origin
    // and scale are applied for display alone.
    detail_label_ = " cx=" + n.Length((sums_.x / count - origin_.x) / scale_) +
                    " , cy=" + n.Length((sums_.y / count - origin_.y) / scale_);
    if (!InPlan()) detail_label_ += " , cz=" + n.Length((sums_.z / count - origin_.z) / scale_);
  }
  FormatCoordinates();
  AppendResultLine();
  MarkPoint(view, a_);
  BeginStep();
}

// A cross of 5 pixels each way at the point, highlighted in every view of
// the drawing and never stored; End's full repaint takes it away.
void CMeasure::MarkPoint(command::CommandView* view, const P3& p) {
  document::COrvaneDoc* doc = document();
  if (!doc || !view) return;
  const command::Point2d o = view->ScreenToWorld(0, 0), e = view->ScreenToWorld(1, 0);
  // One screen pixel expressed in drawing units, times 5, which keeps the cross the same size on
  // screen at any zoom. A pixel mapping to (0.3, 0.4) has length 0.5 and gives d = 2.5.
  const double d = std::hypot(e.x - o.x, e.y - o.y) * 5.0;
  if (!(d > 0.0) || !std::isfinite(d)) return;
  std::vector<std::pair<P3, P3>> strokes = {{{p.x - d, p.y - d, p.z}, {p.x + d, p.y + d, p.z}},
                                            {{p.x - d, p.y + d, p.z}, {p.x + d, p.y - d, p.z}}};
  // Outside the plan view a third stroke along z makes the cross visible from the side as well.
  if (!InPlan()) strokes.push_back({{p.x, p.y, p.z - d}, {p.x, p.y, p.z + d}});
  for (const auto& [from, to] : strokes) {
    geometry::PrimitiveRecord r = SegmentRecord(from, to);
    // SegmentRecord marks its result as part of a path; these strokes stand alone, so the mark is
    // removed.
    r.set_flag(static_cast<std::uint8_t>(r.flag() & ~kSubRecordFlag));
    doc->HighlightRecord(&r, 1, document::kR2CopyPen);
  }
}

void CMeasure::OnDistance(command::CommandView* view) {
  if (state == -1) {
    OnReferencePick(view);
    return;
  }
  if (!BindOrDialog(view)) return;
  if (IsBack(request_)) {
    if (state == 1) {
      // BindView may have switched to another drawing. The highlights to be removed lie in the one
      // where the path began, so it is restored before ClearSegments.
      SetDocument(measured_);
      ClearSegments();
      state = 0;
      BeginStep();
      return;
    }
    // Backing out before a start point undoes the choice made before it: the reference pick if
    // there was one, otherwise the dialog.
    measured_ = nullptr;
    if (reference_) {
      DropReference();
      state = -1;
      BeginStep();
      return;
    }
    DialogOrEnd();
    return;
  }
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  // Both tests are needed: a reference may be asked for while the picked figure yielded no usable
  // records, and then plain distances are measured.
  const bool along = reference_ && reference_count_ > 0;
  if (state == 0) {
    measured_ = document();
    a_ = Entered();
    // The start is moved onto the reference at once, so the band and the length both begin on the
    // figure. For a curve, start_angle_ receives its direction from the centre.
    if (along) a_ = ProjectOntoReference(a_, &start_angle_);
    state = 1;
    BeginStep();
    return;
  }
  SetDocument(measured_);
  b_ = Entered();
  if (along) {
    b_ = ProjectOntoReference(b_, &end_angle_);
    const int reference_type = reference_copy_[0].type();
    // The straight distance is the answer for a plan line. The branches below replace it where
    // height counts or where the way follows a curve.
    double length = std::hypot(b_.x - a_.x, b_.y - a_.y);
    if (reference_type == geometry::OBJ_3DLINE) {
      length = std::sqrt((b_.x - a_.x) * (b_.x - a_.x) + (b_.y - a_.y) * (b_.y - a_.y) +
                         (b_.z - a_.z) * (b_.z - a_.z));
    } else if (reference_type == geometry::OBJ_ELLIPSE || reference_type == geometry::OBJ_EARC) {
      length = LengthAlongEllipse(a_, b_);
    } else if (ReferenceIsRound()) {
      const double centre_x = geometry::Get(reference_copy_, f::circle::x);
      const double centre_y = geometry::Get(reference_copy_, f::circle::y);
      const double a = geometry::CalcAngleDeg(a_.x - centre_x, a_.y - centre_y);
      // Compares the new angle with last_angle_, so last_angle_ may be updated only afterwards.
      sweep_ = UpdateSweepDirection(sweep_, a, end_angle_, last_angle_);
      last_angle_ = end_angle_;
      length = SweepLength(start_angle_, end_angle_, geometry::Get(reference_copy_, f::circle::r),
                           sweep_);
      detail_label_.clear();
      if (detail_) {
        const MeasureNumbers n(styles_[0], styles_[1]);
        detail_label_ = " ds=" + n.Angle(start_angle_) + " , de=" + n.Angle(end_angle_);
      }
    }
    FormatLength(length);
  } else {
    // The highlight comes off while the records are as they were drawn and goes on again after the
    // change, because AddSegment grows and may move the array. No head is asked for, so each
    // stretch stays a separate line record.
    HighlightSegments(false);
    AddSegment(SegmentRecord(a_, b_), false);
    HighlightSegments(true);
    const P3 d = MeasuredVector(view, a_, b_);
    FormatDistance(d.x, d.y, d.z);
  }
  AppendResultLine();
  // The end becomes the next start, so further clicks extend the path and total_ grows with it.
  // The start angle has to move along for the next arc.
  a_ = b_;
  start_angle_ = end_angle_;
  BeginStep();
}

// The reference figure: the nearest line, circle, arc, ellipse, elliptic
// arc, 3D line or segment of a polyline or 3D polyline of either state on
// unlocked layers.
void CMeasure::OnReferencePick(command::CommandView* view) {
  if (!TakePick(view)) return;
  document::COrvaneDoc* doc = document();
  command::CommandPicks* picks = view->Picks();
  const command::Point2d p{request_.world.x, request_.world.y};
  int index = picks && doc ? picks->FindNearestEntity(0x601CE, p, 3, 1) : -1;
  // Nothing found, or an index outside the used records: the pick is simply asked for again.
  if (index < 0 || index >= doc->used_count()) {
    BeginStep();
    return;
  }
  // For a polyline the pick gives its head. A second test finds the segment under the cursor as an
  // offset from that head; an offset of 0 would mean the head itself, which has no geometry to
  // measure along.
  if (doc->RecordAt(index)->type() == geometry::OBJ_POLYLINE ||
      doc->RecordAt(index)->type() == geometry::OBJ_3DPOLY) {
    double distance = 0;
    int offset = 0;
    if (!picks->PickPolylineSegment(doc->RecordAt(index), p.x, p.y, &distance, &offset) ||
        offset <= 0 || index + offset >= doc->used_count()) {
      BeginStep();
      return;
    }
    index += offset;
  }
  const geometry::PrimitiveRecord* r = doc->RecordAt(index);
  // Lines need one record, curves two, because part of their values lies in the second. Anything
  // else leaves the count at 0, which the later steps read as having no reference.
  reference_count_ = 0;
  if (r->type() == geometry::OBJ_LINE || r->type() == geometry::OBJ_3DLINE) {
    reference_count_ = 1;
  } else if ((r->type() == geometry::OBJ_CIRCLE || r->type() == geometry::OBJ_ARC ||
              r->type() == geometry::OBJ_ELLIPSE || r->type() == geometry::OBJ_EARC) &&
             index + 1 < doc->used_count()) {
    reference_count_ = 2;
  }
  // A copy is kept, so projecting later points does not depend on the record staying at the same
  // place in the drawing.
  for (int i = 0; i < reference_count_; ++i) reference_copy_[i] = r[i];
  if (reference_count_ > 0) {
    reference_index_ = index;
    doc->HighlightRecord(reference_copy_, 1, document::kR2CopyPen);
  }
  state = 0;
  BeginStep();
}

// Takes the highlight off with the kept copy, then forgets the figure. Since the count falls to 0,
// a repeated call changes nothing more.
void CMeasure::DropReference() {
  if (reference_count_ > 0) {
    if (document::COrvaneDoc* doc = document()) {
      doc->HighlightRecord(reference_copy_, 0, document::kR2CopyPen);
    }
  }
  reference_count_ = 0;
  reference_index_ = -1;
}

// The length along an ellipse or elliptic arc reference between two of its
// points, by the numeric library: along an elliptic arc the part of the
// arc between them, along a whole ellipse the shorter way round.
double CMeasure::LengthAlongEllipse(const P3& a, const P3& b) const {
  const geometry::PrimitiveRecord* r = reference_copy_;
  const double xr = geometry::Get(r, f::ellipse::xr), yr = geometry::Get(r, f::ellipse::yr);
  const double rotation = geometry::Get(r, f::ellipse::rotate);
  const double cx = geometry::Get(r, f::ellipse::x), cy = geometry::Get(r, f::ellipse::y);
  // The library integrates over the ellipse's own parameter, which differs from the direction seen
  // from the centre unless both radii are equal, so the points' directions are converted first.
  auto parameter = [&](const P3& p) {
    return geometry::ConvertEllipseAngleRotated(
        xr, yr, rotation, geometry::CalcAngleDeg(p.x - cx, p.y - cy), 0, 0);
  };
  double ta = parameter(a), tb = parameter(b);
  // Equal ends are answered here, so the integral is not asked for an interval whose two ends
  // coincide.
  if (ta == tb) return 0.0;
  auto along = [&](double from, double to) {
    return geometry::numeric::CalcEllipticArcLength(xr, yr, rotation, cx, cy, from, to, 128, 3);
  };
  if (r->type() == geometry::OBJ_EARC) {
    // Counter-clockwise from the one nearer the arc's start.
    const double start = geometry::Get(r, f::ellipse::sdeg);
    // Offsets from the arc's start, brought into one turn, give an order that holds across 0
    // degrees. With the start at 350, parameters 10 and 355 have offsets 20 and 5, so they are
    // swapped and the piece runs from 355 to 10.
    auto from_start = [start](double t) {
      double d = t - start;
      geometry::NormalizeAngleDeg(&d);
      return d;
    };
    if (from_start(tb) < from_start(ta)) std::swap(ta, tb);
    return along(ta, tb);
  }
  // The two calls cover the two ways round between the points, and together the whole ellipse.
  return std::min(along(ta, tb), along(tb, ta));
}

bool CMeasure::ReferenceIsRound() const {
  // The count is checked as well as the type, since radius and angles are read over both records.
  return reference_count_ == 2 && (reference_copy_[0].type() == geometry::OBJ_CIRCLE ||
                                   reference_copy_[0].type() == geometry::OBJ_ARC);
}

// Moves a point onto the picked figure. The angle is written just for curves, as the direction
// from the centre in degrees; for a straight reference the caller's variable is left alone.
CMeasure::P3 CMeasure::ProjectOntoReference(const P3& p, double* angle) const {
  if (reference_count_ == 0) return p;
  const geometry::PrimitiveRecord* r = reference_copy_;
  if (r->type() == geometry::OBJ_3DLINE) {
    P3 foot = p;
    geometry::CalcPerpendicularFoot3D(
        p.x, p.y, p.z, geometry::Get(r, f::line3d::x1), geometry::Get(r, f::line3d::y1),
        geometry::Get(r, f::line3d::z1), geometry::Get(r, f::line3d::x2),
        geometry::Get(r, f::line3d::y2), geometry::Get(r, f::line3d::z2), &foot.x, &foot.y,
        &foot.z);
    return foot;
  }
  if (r->type() == geometry::OBJ_ELLIPSE || r->type() == geometry::OBJ_EARC) {
    // The nearest foot of the normals from the point; none leaves the
    // point where it is.
    const double cx = geometry::Get(r, f::ellipse::x), cy = geometry::Get(r, f::ellipse::y);
    double xs[4] = {}, ys[4] = {};
    const int n =
        r->type() == geometry::OBJ_ELLIPSE
            ? geometry::CalcEllipseNormalFeet(p.x, p.y, cx, cy, geometry::Get(r, f::ellipse::xr),
                                              geometry::Get(r, f::ellipse::yr),
                                              geometry::Get(r, f::ellipse::rotate), xs, ys)
            : geometry::CalcEllipticArcNormalFeet(
                  p.x, p.y, cx, cy, geometry::Get(r, f::ellipse::xr),
                  geometry::Get(r, f::ellipse::yr), geometry::Get(r, f::ellipse::rotate),
                  geometry::Get(r, f::ellipse::sdeg), geometry::Get(r, f::ellipse::edeg), xs, ys);
    P3 foot{p.x, p.y, 0.0};
    if (n > 0) {
      // The helper compares exactly four candidates. Unused slots repeat the first foot; left at
      // zero they would put the drawing's origin into the contest, and it could win when it lies
      // near the point.
      for (int i = n; i < 4; ++i) xs[i] = xs[0], ys[i] = ys[0];
      geometry::FindNearestOf4Points(p.x, p.y, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2], xs[3],
                                     ys[3], &foot.x, &foot.y);
    }
    if (angle) *angle = geometry::CalcAngleDeg(foot.x - cx, foot.y - cy);
    return foot;
  }
  if (r->type() == geometry::OBJ_LINE) {
    P3 foot = p;
    geometry::CalcPerpendicularFoot(p.x, p.y, geometry::Get(r, f::line::x1),
                                    geometry::Get(r, f::line::y1), geometry::Get(r, f::line::x2),
                                    geometry::Get(r, f::line::y2), &foot.x, &foot.y);
    return foot;
  }
  // Left over are circles and arcs. The point goes to the full circle along its direction from the
  // centre, with no limiting to the arc's own range: with centre (0, 0) and radius 10, the point
  // (0, 3) becomes (0, 10) at 90 degrees.
  const double cx = geometry::Get(r, f::circle::x), cy = geometry::Get(r, f::circle::y);
  const double radius = geometry::Get(r, f::circle::r);
  const double a = geometry::CalcAngleDeg(p.x - cx, p.y - cy);
  if (angle) *angle = a;
  const double rad = a * 0.017453292519943295;
  return {cx + radius * std::cos(rad), cy + radius * std::sin(rad), 0.0};
}

// The preview arc follows the cursor around the circle, in the direction
// the cursor took past the start (Ctrl shows the other way).
void CMeasure::UpdateRubberBand() {
  // The last test makes sure that the pending request really shows preview_. During other steps
  // there is no arc to move.
  if (kind_ != kDistance || state != 1 || !reference_ || !ReferenceIsRound() ||
      request_.rubber_records != preview_)
    return;
  const double cx = geometry::Get(reference_copy_, f::circle::x);
  const double cy = geometry::Get(reference_copy_, f::circle::y);
  const double a = geometry::CalcAngleDeg(a_.x - cx, a_.y - cy);
  const double b = geometry::CalcAngleDeg(request_.world.x - cx, request_.world.y - cy);
  // Runs on each cursor movement, so the direction builds up from small steps. It is kept in
  // sweep_, which OnDistance goes on using when the end is clicked.
  sweep_ = UpdateSweepDirection(sweep_, a, b, last_angle_);
  last_angle_ = b;
  const bool forward = sweep_ == 1 || (request_.flags & command::kFlagCtrl);
  // Swapping the ends picks the other part of the circle: with the start at 10 and the cursor at
  // 80, forward shows 10 to 80, otherwise 80 to 10.
  geometry::Set(preview_, f::circle::sdeg, forward ? a : b);
  geometry::Set(preview_, f::circle::edeg, forward ? b : a);
}

// Three points make an angle: the centre in state 0, a point on the first ray in state 1 and one
// on the second in state 2. After a result state returns to 0 for a new centre, while total_ keeps
// adding up.
void CMeasure::OnAngle(command::CommandView* view) {
  if (!BindOrDialog(view)) return;
  if (IsBack(request_)) {
    if (state == 0) {
      measured_ = nullptr;
      DialogOrEnd();
      return;
    }
    SetDocument(measured_);
    // One point back at a time. The earlier points are still in a_ and b_, so just the state has
    // to change.
    --state;
    BeginStep();
    return;
  }
  const P3 p = Entered();
  const bool plan = InPlan();
  // An exact comparison, meant for a point snapped or typed twice, not for points that are merely
  // close. Height counts only outside the plan view.
  auto same = [plan](const P3& u, const P3& v) {
    return u.x == v.x && u.y == v.y && (plan || u.z == v.z);
  };
  if (state == 0) {
    measured_ = document();
    a_ = p;
    state = 1;
  } else if (state == 1) {
    SetDocument(measured_);
    // A ray that starts and ends at the centre has no direction. State stays as it is, so
    // BeginStep at the end asks for the same point again.
    if (same(p, a_)) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageCentreOnCircle, platform::kMbOk);
    } else {
      b_ = p;
      state = 2;
    }
  } else {
    SetDocument(measured_);
    if (same(p, a_)) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageCentreOnCircle, platform::kMbOk);
    } else if (same(p, b_)) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageSameEnds, platform::kMbOk);
    } else {
      c_ = p;
      // Both rays are taken from the centre and through the same conversion, so they lie in the
      // same work plane when compared.
      FormatAngleBetween(MeasuredVector(view, a_, b_), MeasuredVector(view, a_, c_));
      AppendResultLine();
      state = 0;
    }
  }
  BeginStep();
}

void CMeasure::OnArea(command::CommandView* view) {
  BindView(view);
  // An answer with neither button nor key while menu_choice is set comes from the popup menu. If
  // ApplyMenuChoice returns false, the dialog or the end of the command is already under way and
  // the request must not be started again.
  if (request_.button == 0 && request_.key == 0 && menu_choice >= 0) {
    // The answer that brings the choice has used up the pending step.
    if (ApplyMenuChoice()) StartInput(&request_);
    return;
  }
  if (request_.button == 1) {
    if (state == 0) {
      measured_ = document();
      // first_ keeps the polygon's first point for the closing band and the closing segment, while
      // a_ moves on with each click.
      a_ = first_ = Entered();
      state = 1;
    } else {
      SetDocument(measured_);
      b_ = Entered();
      HighlightSegments(false);
      // With head set, the segments become members of one polyline, which is what the area
      // functions are given later.
      AddSegment(SegmentRecord(a_, b_), true);
      HighlightSegments(true);
      a_ = b_;
    }
    BeginStep();
    return;
  }
  if (request_.button == 2) {
    if (state == 0) {
      measured_ = nullptr;
      ClearSegments();
      DialogOrEnd();
      return;
    }
    SetDocument(measured_);
    // With points already taken, the right button offers the menu instead of leaving. The step is
    // posted again meanwhile, and the choice arrives as an answer of its own.
    ShowListMenu(request_.cursor, platform::MessageText(kAreaMenu));
    BeginStep();
    return;
  }
  if (request_.button == 0 && request_.key == command::kKeyEscape) BeginStep();
  else if (request_.button != 0) BeginStep();
}

// The choice of the area's popup menu, applied to the step already
// pending: 1 one point back, 3 close the polygon and measure it.
bool CMeasure::ApplyMenuChoice() {
  const int choice = menu_choice;
  // The choice is used up before it is acted on, so that FinishInput or a later answer cannot
  // apply it a second time.
  menu_choice = -1;
  if (measured_) SetDocument(measured_);
  if (choice == 1) {
    RemoveLastPoint();
    return true;
  }
  if (choice != 3) return true;
  // A count above 2 means the head and at least two segments, that is three points, the least that
  // can enclose an area.
  if (segment_count_ > 2) {
    measured_ = nullptr;
    ClosePolygon();
    double area = 0.0;
    // Must follow ClosePolygon, which can raise segment_count_. The extra record in the count is
    // the end marker. With signed areas the total can also shrink: 100 followed by -30 leaves 70.
    if (operate_area_sign_) {
      document::GetRecordSignedArea(segments_.data(), segment_count_ + 1, &area);
    } else {
      document::GetRecordArea(segments_.data(), segment_count_ + 1, &area);
    }
    const platform::Profile* p = Settings();
    // Without a settings store the total is shown.
    FormatArea(area, p && p->GetInt(kSection, "NoTotalArea", 0) != 0);
    AppendResultLine();
    ClearSegments();
    state = 0;
    // The pending request is reused by the caller, so the band of the finished polygon is removed
    // by hand; otherwise it would still hang on the old points.
    request_.shape = command::kShapeNone;
    request_.rubber_records = nullptr;
    request_.rubber_count = 0;
    request_.document = nullptr;
    SetStepPrompt(kPromptNext);
    ShowPrompt(request_.prompt);
    return true;
  }
  // Too few points: the attempt is dropped and the command steps back to the dialog or ends.
  platform::ErrorBeep();
  measured_ = nullptr;
  ClearSegments();
  state = 0;
  DialogOrEnd();
  return false;
}

int CMeasure::FinishInput(int flag) {
  // Catches a choice that no answer has picked up by the time the input finishes. It is cleared
  // afterwards whatever the kind, so it cannot leak into a later step.
  if (menu_choice >= 0 && kind_ == kArea) ApplyMenuChoice();
  menu_choice = -1;
  return 0;
}

int CMeasure::OnUndo(int flag) {
  // Primitive listings and a measurement without a first point have nothing to take back here. An
  // area in progress gives up its last point.
  if (primitive_ || state == 0) return 0;
  if (kind_ == kArea) {
    RemoveLastPoint();
    return 1;
  }
  return kind_ == kDistance ? 1 : 0;
}

int CMeasure::OnRedo(int flag) {
  if (primitive_ || state == 0 || (kind_ != kArea && kind_ != kDistance)) return 0;
  // Removed points are not kept, so there is nothing to bring back. The beep tells the user, and 1
  // is returned while an area or distance is in progress.
  platform::ErrorBeep();
  return 1;
}

void CMeasure::DrawOver(void* dc, command::CommandView* view) {
  // The path is drawn just in views of the drawing it was taken in; in another drawing its
  // coordinates would mean nothing.
  if (!view || segment_count_ == 0 || view->Document() != document()) return;
  view->DrawRecordsSelected(dc, segments_.data(), segment_count_);
}

// ----- The measured path

geometry::PrimitiveRecord CMeasure::SegmentRecord(const P3& a, const P3& b) const {
  geometry::PrimitiveRecord r{};
  // The drawing's attributes are loaded first and the type, flag and record count set over them,
  // so the order matters. The path flag is added to the flags already there rather than replacing
  // them.
  if (const document::COrvaneDoc* doc = document()) doc->GetCurrentAttributes(&r);
  r.set_flag(static_cast<std::uint8_t>(r.flag() | kSubRecordFlag));
  r.set_nrec(1);
  if (InPlan()) {
    r.set_type(geometry::OBJ_LINE);
    geometry::Set(&r, f::line::x1, a.x);
    geometry::Set(&r, f::line::y1, a.y);
    geometry::Set(&r, f::line::x2, b.x);
    geometry::Set(&r, f::line::y2, b.y);
  } else {
    r.set_type(geometry::OBJ_3DLINE);
    geometry::Set(&r, f::line3d::x1, a.x);
    geometry::Set(&r, f::line3d::y1, a.y);
    geometry::Set(&r, f::line3d::z1, a.z);
    geometry::Set(&r, f::line3d::x2, b.x);
    geometry::Set(&r, f::line3d::y2, b.y);
    geometry::Set(&r, f::line3d::z2, b.z);
  }
  return r;
}

// Keeps the layout: optional head, segments, end marker, with segment_count_ counting all but the
// marker. The first call with a head turns an empty array into [head, marker], then [head,
// segment, marker], count 2. The segment is written over the old marker and a new one is pushed.
void CMeasure::AddSegment(const geometry::PrimitiveRecord& segment, bool head) {
  if (segments_.empty()) segments_.assign(1, EndMarker());
  if (head && segment_count_ == 0) {
    geometry::PrimitiveRecord h{};
    if (const document::COrvaneDoc* doc = document()) doc->GetCurrentAttributes(&h);
    h.set_type(InPlan() ? geometry::OBJ_POLYLINE : geometry::OBJ_3DPOLY);
    h.set_nrec(1);
    geometry::Set(&h, f::polyline::polyid, std::uint8_t{0});
    geometry::Set(&h, f::polyline::polyflag, f::polyline::kClosed);
    segments_[0] = h;
    segments_.push_back(EndMarker());
    segment_count_ = 1;
  }
  segments_[segment_count_] = segment;
  ++segment_count_;
  segments_.resize(segment_count_);
  segments_.push_back(EndMarker());
  // The head's record count covers itself and its segments, so it equals segment_count_.
  // RemoveLastPoint lowers it in the same way.
  if (head) segments_[0].set_nrec(static_cast<std::uint16_t>(segments_[0].nrec() + 1));
}

void CMeasure::HighlightSegments(bool on) {
  document::COrvaneDoc* doc = document();
  if (!doc || segment_count_ == 0) return;
  int i = 0;
  // A polygon's head stands for all its segments; a path's segments are
  // primitives of their own.
  while (i < segment_count_) {
    // At least one record per turn, since a record count of 0 would otherwise keep the loop in
    // place for ever.
    const int n = std::max<int>(1, segments_[i].nrec());
    doc->HighlightRecord(&segments_[i], on ? 1 : 0, document::kR2CopyPen);
    i += n;
  }
}

void CMeasure::ClearSegments() {
  // The highlight can be taken off only while the records exist and document() is the drawing they
  // were shown in, so callers restore measured_ first where the view may have changed.
  HighlightSegments(false);
  segments_.clear();
  segments_.shrink_to_fit();
  segment_count_ = 0;
}

void CMeasure::RemoveLastPoint() {
  // No segment is left, so what goes is the first point and the measurement starts over. The
  // request is rebuilt here but not posted; after a menu choice OnArea posts it.
  if (segment_count_ <= 1) {
    ClearSegments();
    state = 0;
    InitInputRequest(&request_);
    request_.point_input = 1;
    request_.input_kind = InPlan() ? command::kKindPoint2D : command::kKindPoint3D;
    request_.prompt = platform::MessageText(kPromptPolylineStart);
    ShowPrompt(request_.prompt);
    return;
  }
  HighlightSegments(false);
  const geometry::PrimitiveRecord last = segments_[segment_count_ - 1];
  --segment_count_;
  segments_.resize(segment_count_);
  segments_.push_back(EndMarker());
  segments_[0].set_nrec(static_cast<std::uint16_t>(segments_[0].nrec() - 1));
  HighlightSegments(true);
  // The start of the removed segment becomes the current point again: after A, B, C, dropping the
  // segment B to C puts a_ back at B.
  if (last.type() == geometry::OBJ_LINE) {
    a_ = {geometry::Get(&last, f::line::x1), geometry::Get(&last, f::line::y1), 0.0};
  } else {
    a_ = {geometry::Get(&last, f::line3d::x1), geometry::Get(&last, f::line3d::y1),
          geometry::Get(&last, f::line3d::z1)};
  }
  // With the head alone left, just the first point remains, and it is taken from where it was
  // stored as entered.
  if (segment_count_ == 1) a_ = first_;
  // The step is already pending, so its band is moved to the new current point directly instead of
  // by a new request.
  request_.anchor2d = {a_.x, a_.y};
  request_.anchor3d = {a_.x, a_.y, a_.z};
  if (view()) view()->SetLastPoint({a_.x, a_.y, InPlan() ? 0.0 : a_.z});
}

void CMeasure::ClosePolygon() {
  HighlightSegments(false);
  const bool plan = InPlan();
  // The closing segment is left out when the user has clicked exactly on the first point, as it
  // would have no length. Three distinct points go from count 3 to 4 here.
  if (!(a_.x == first_.x && a_.y == first_.y && (plan || a_.z == first_.z)))
    AddSegment(SegmentRecord(a_, first_), true);
  HighlightSegments(true);
}

// ----- Result lines

void CMeasure::AppendResultLine() {
  list_ += ListLine(result_line_, detail_label_, detail_ != 0);
  // FormatCoordinates, FormatLength and FormatArea do not clear the label, so one left here would
  // turn up again on the next line. result_line_ is kept for the prompt.
  detail_label_.clear();
}

// Reads the point from a_, so callers set it first. Values are relative to the view's drawing
// origin and divided by the scale: x = 150 with origin 50 and scale 2 shows 50. No total is
// involved.
void CMeasure::FormatCoordinates() {
  const MeasureNumbers n(styles_[0], styles_[1]);
  result_line_ = n.Length((a_.x - origin_.x) / scale_) + " , " + n.Length((a_.y - origin_.y) / scale_);
  if (!InPlan()) result_line_ += " , " + n.Length((a_.z - origin_.z) / scale_);
}

// Takes a length in drawing units. The total is summed after dividing, so it stays right even when
// later lengths come from a view with another scale.
void CMeasure::FormatLength(double length) {
  const MeasureNumbers n(styles_[0], styles_[1]);
  const double v = length / scale_;
  result_value_ = v;
  total_ += v;
  result_line_ = WithTotal(n.Length(v), n.Length(total_));
}

void CMeasure::FormatDistance(double dx, double dy, double dz) {
  const MeasureNumbers n(styles_[0], styles_[1]);
  const bool plan = InPlan();
  const double cx = dx / scale_, cy = dy / scale_, cz = plan ? 0.0 : dz / scale_;
  detail_label_.clear();
  if (detail_) {
    detail_label_ = " dx=" + n.Length(cx) + " , dy=" + n.Length(cy);
    if (!plan) detail_label_ += " , dz=" + n.Length(cz);
  }
  // Formed from the scaled components, so the details and the length agree: dx = 3 and dy = 4 at
  // scale 2 show 1.5 and 2, with a length of 2.5.
  const double v = std::sqrt(cx * cx + cy * cy + cz * cz);
  result_value_ = v;
  total_ += v;
  result_line_ = WithTotal(n.Length(v), n.Length(total_));
}

void CMeasure::FormatAngleBetween(const P3& v1, const P3& v2) {
  const MeasureNumbers n(styles_[0], styles_[1]);
  double angle = 0.0;
  detail_label_.clear();
  if (InPlan()) {
    const double d1 = geometry::CalcAngleDeg(v1.x, v1.y);
    const double d2 = geometry::CalcAngleDeg(v2.x, v2.y);
    if (detail_) detail_label_ = " d2=" + n.Angle(d2) + " - d1=" + n.Angle(d1);
    // The raw difference may be negative: directions of 350 and 10 degrees give -340. AngleLine
    // turns it into the displayed text and hands back in a the value that goes into the total.
    angle = d2 - d1;
  } else {
    using geometry::CalcAngleDeg;
    // The details are turns about the three axes, each taken from the vectors' shadows on the yz,
    // zx and xy planes. The main result below does not use them.
    const double ax = CalcAngleDeg(v2.y, v2.z) - CalcAngleDeg(v1.y, v1.z);
    const double ay = CalcAngleDeg(v2.z, v2.x) - CalcAngleDeg(v1.z, v1.x);
    const double az = CalcAngleDeg(v2.x, v2.y) - CalcAngleDeg(v1.x, v1.y);
    if (detail_)
      detail_label_ = "dx=" + n.Angle(ax) + " , " + "dy=" + n.Angle(ay) + " , " + "dz=" + n.Angle(az);
    P3 u = v1, w = v2;
    geometry::NormalizeVector3(&u.x, &u.y, &u.z);
    geometry::NormalizeVector3(&w.x, &w.y, &w.z);
    // Rounding can push the product of two unit vectors slightly past 1, and acos of such a value
    // is NaN, which would then spoil the total. The result lies between 0 and 180 degrees, so
    // unlike in plan it has no direction.
    const double dot = std::clamp(u.x * w.x + u.y * w.y + u.z * w.z, -1.0, 1.0);
    angle = std::acos(dot) * 57.29577951308232;
  }
  double a = 0.0;
  const std::string line = AngleLine(n, angle, &a);
  result_value_ = a;
  total_ += a;
  result_line_ = WithTotal(line, n.Angle(total_));
}

// For an angle that is already known as a number, such as a full circle or a text's rotation.
void CMeasure::FormatAngle(double angle) {
  const MeasureNumbers n(styles_[0], styles_[1]);
  double a = 0.0;
  const std::string line = AngleLine(n, angle, &a);
  result_value_ = a;
  total_ += a;
  result_line_ = WithTotal(line, n.Angle(total_));
}

CMeasure::P3 CMeasure::MeasuredVector(command::CommandView* view, const P3& a,
                                      const P3& b) const {
  // Without a view there is no work plane, and the plain difference is used. Otherwise the view
  // measures in its own plane, and the last argument tells it whether the answer came with a key.
  if (!view) return {b.x - a.x, b.y - a.y, b.z - a.z};
  const command::Point3d d =
      view->MeasureInWorkPlane({a.x, a.y, a.z}, {b.x, b.y, b.z}, request_.key != 0 ? 1 : 0);
  return {d.x, d.y, d.z};
}

void CMeasure::FormatArea(double area, bool no_total) {
  const MeasureNumbers n(styles_[0], styles_[1]);
  // An area shrinks with the square of the scale: 400 at scale 2 shows 100. The total is added to
  // even when it is not shown, so it is right if a later line does show it.
  const double v = area / (scale_ * scale_);
  result_value_ = v;
  total_ += v;
  result_line_ = n.Area(v);
  if (!no_total) result_line_ = WithTotal(result_line_, n.Area(total_));
}

int CMeasure::OnSelectionDone(int result, command::CommandView* view) {
  document::COrvaneDoc* doc = view ? view->Document() : document();
  if (doc && doc->CountSelected() > 0) {
    command::CommandApp* app = command::TheCommandApp();
    // With this setting on, result 1 means that more may be added to the selection, so the request
    // is repeated instead of measuring at once.
    if (app && TheAppSettings()->MSelectInCmd && result == 1) {
      RequestSelection();
      return 0;
    }
    if (!BindView(view)) {
      platform::ErrorBeep();
    } else {
      MeasureSelection();
      // Deselects after the listing, as MeasureSelection finds its primitives by their selected
      // flag.
      doc->SelectAll(0, 1, 1);
    }
    RequestOptionDialog();
    return 0;
  }
  // Nothing is selected: result 2 goes back to the dialog or ends, anything else asks again.
  if (result == 2) {
    DialogOrEnd();
  } else {
    RequestSelection();
  }
  return 0;
}

// The selected primitives in the order of the array, where they are: the
// listing reads the drawing and never reorders it.
void CMeasure::MeasureSelection() {
  document::COrvaneDoc* doc = document();
  if (!doc) return;
  // The total starts at zero for each selection and then runs across its primitives, so the last
  // line shows the sum of the whole selection.
  result_value_ = 0.0;
  total_ = 0.0;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc->records(), doc->used_count())) {
    const geometry::PrimitiveRecord* head = doc->records() + p.index;
    if (!(head->flag() & geometry::kFlagSelected)) continue;
    ListPrimitive(head, p.count);
  }
}

namespace {

using geometry::PrimitiveRecord;
using P3 = CMeasure::P3;
constexpr double kRad = 0.017453292519943295;
// The insertion point of a block reference, in its second record.
constexpr geometry::fields::f64 kBlockX{1, 16}, kBlockY{1, 24}, kBlockZ{1, 32};
// A polyline's arc segment with this flag bit runs from its end angle to
// its start angle.
constexpr std::uint8_t kReversedArc = 0x10;

// Null marks a type that the listings do not handle; callers test for it before using the name.
const char* TypeName(int type) {
  switch (type) {
    case geometry::OBJ_POINT: return "POINT";
    case geometry::OBJ_LINE: return "LINE";
    case geometry::OBJ_CIRCLE: return "CIRCLE";
    case geometry::OBJ_ARC: return "ARC";
    case geometry::OBJ_TEXT: return "TEXT";
    case geometry::OBJ_NUMTEXT: return "NUMTEXT";
    case geometry::OBJ_BLOCK: return "BLOCK";
    case geometry::OBJ_ELLIPSE: return "ELLIPSE";
    case geometry::OBJ_EARC: return "EARC";
    case geometry::OBJ_3DLINE: return "3DLINE";
    case geometry::OBJ_POLYLINE: return "POLYLINE";
    case geometry::OBJ_3DPOLY: return "3DPOLY";
    case geometry::OBJ_3DHOLE: return "3DHOLE";
    case geometry::OBJ_RECTITEM: return "RECTITEM";
    case geometry::OBJ_PACKAGE: return "PACKAGE";
    default: return nullptr;
  }
}

bool IsCompound(int type) {
  return type == geometry::OBJ_POLYLINE || type == geometry::OBJ_3DPOLY ||
         type == geometry::OBJ_3DHOLE || type == geometry::OBJ_PACKAGE;
}

// The records a type's values are read from: circles, arcs, ellipses and
// block references keep some in their second record, texts their rotation
// in the third.
int RecordsRead(int type) {
  switch (type) {
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
    case geometry::OBJ_BLOCK: return 2;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: return 3;
    default: return 1;
  }
}

// Plain polylines (kind 0) and those made from a curve (1); the others are
// control polygons.
bool IsPlainPolyline(const PrimitiveRecord* head) {
  return geometry::Get(head, f::polyline::polyid) <= 1;
}

P3 OnCircle(const PrimitiveRecord* r, double degrees) {
  const double radius = geometry::Get(r, f::circle::r);
  // Angles are stored in degrees. The height is the circle's own, so ends of arcs lie in the plane
  // of the figure.
  return {geometry::Get(r, f::circle::x) + radius * std::cos(degrees * kRad),
          geometry::Get(r, f::circle::y) + radius * std::sin(degrees * kRad),
          geometry::Get(r, f::circle::h)};
}

P3 OnEllipse(const PrimitiveRecord* r, double degrees) {
  P3 p{0, 0, geometry::Get(r, f::ellipse::h)};
  geometry::CalcPointOnEllipse(geometry::Get(r, f::ellipse::x), geometry::Get(r, f::ellipse::y),
                               geometry::Get(r, f::ellipse::xr), geometry::Get(r, f::ellipse::yr),
                               geometry::Get(r, f::ellipse::rotate), degrees, &p.x, &p.y);
  return p;
}

// Also used for ellipses and elliptic arcs, so it relies on their centre and height being stored
// in the same places as a circle's.
P3 Centre(const PrimitiveRecord* r) {
  return {geometry::Get(r, f::circle::x), geometry::Get(r, f::circle::y),
          geometry::Get(r, f::circle::h)};
}

// A measure that answered and gave a number.
bool Measured(int (*measure)(const PrimitiveRecord*, int, double*), const PrimitiveRecord* r,
              int count, double* out) {
  // The value is looked at only after the measure reports 0. Infinite and NaN results count as
  // failures, because adding one to total_ would ruin every later total.
  return measure(r, count, out) == 0 && std::isfinite(*out);
}

std::string Word(int id) { return std::string(platform::MessageText(id)); }

}  // namespace

void CMeasure::ListPrimitive(const PrimitiveRecord* head, int count) {
  switch (kind_) {
    case kCoordinates: ListCoordinates(head, count); break;
    case kDistance: ListLength(head, count); break;
    case kAngle: ListAngle(head, count); break;
    case kArea: ListArea(head, count); break;
    default: break;  // the volume kind lists nothing
  }
}

// A compound primitive: its name with "--->", its parts, "<---".
void CMeasure::ListParts(const PrimitiveRecord* head, int count, const char* name) {
  list_ += std::string(name) + "--->\r\n";
  // Member positions count from the head, so each part is passed on as a primitive of its own.
  // ListPrimitive may come back here for a part that is itself compound, giving nested brackets.
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
    ListPrimitive(head + m.index, m.count);
  list_ += "<---\r\n";
}

// The opening of the coordinate, length and angle listings: true when the
// primitive needs no more, having no name or too few records, or being a
// compound whose parts are now listed.
bool CMeasure::ListedAsParts(const PrimitiveRecord* head, int count) {
  const char* name = TypeName(head->type());
  // The record count is checked before any value is read, so a primitive cut short is skipped
  // rather than read past its end.
  if (!name || count < RecordsRead(head->type())) return true;
  if (!IsCompound(head->type())) return false;
  ListParts(head, count, name);
  return true;
}

void CMeasure::ListCoordinates(const PrimitiveRecord* head, int count) {
  if (ListedAsParts(head, count)) return;
  const int type = head->type();
  const char* name = TypeName(type);
  list_ += std::string(name) + "\r\n";
  auto put = [this](const char* prefix, const P3& p) {
    // FormatCoordinates works on a_, so each listed point passes through it. The prefix goes into
    // the list before the line is appended behind it.
    a_ = p;
    FormatCoordinates();
    list_ += prefix;
    AppendResultLine();
  };
  using geometry::Get;
  switch (type) {
    case geometry::OBJ_POINT:
      put("  ", {Get(head, f::point::x), Get(head, f::point::y), Get(head, f::point::h)});
      break;
    case geometry::OBJ_LINE:
      put("S:", {Get(head, f::line::x1), Get(head, f::line::y1), Get(head, f::line::h)});
      put("E:", {Get(head, f::line::x2), Get(head, f::line::y2), Get(head, f::line::h)});
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ELLIPSE: put("C:", Centre(head)); break;
    case geometry::OBJ_ARC:
      put("C:", Centre(head));
      put("S:", OnCircle(head, Get(head, f::circle::sdeg)));
      put("E:", OnCircle(head, Get(head, f::circle::edeg)));
      break;
    case geometry::OBJ_EARC:
      put("C:", Centre(head));
      put("S:", OnEllipse(head, Get(head, f::ellipse::sdeg)));
      put("E:", OnEllipse(head, Get(head, f::ellipse::edeg)));
      break;
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      put("  ", {Get(head, f::text::x), Get(head, f::text::y), Get(head, f::text::h)});
      break;
    case geometry::OBJ_BLOCK:
      put("  ", {Get(head, kBlockX), Get(head, kBlockY), Get(head, kBlockZ)});
      break;
    case geometry::OBJ_3DLINE:
      put("S:", {Get(head, f::line3d::x1), Get(head, f::line3d::y1), Get(head, f::line3d::z1)});
      put("E:", {Get(head, f::line3d::x2), Get(head, f::line3d::y2), Get(head, f::line3d::z2)});
      break;
    case geometry::OBJ_RECTITEM:
      // The first corner of the item's rectangle.
      put("  ", {Get(head, f::rectitem::x1), Get(head, f::rectitem::y1), 0.0});
      break;
    default: break;
  }
}

// Lengths: in the plan view the primitive's own, in a 3D view the edges of
// the solid its height sweeps.
void CMeasure::ListLength(const PrimitiveRecord* head, int count) {
  if (ListedAsParts(head, count)) return;
  const int type = head->type();
  const char* name = TypeName(type);
  if (type != geometry::OBJ_LINE && type != geometry::OBJ_CIRCLE && type != geometry::OBJ_ARC &&
      type != geometry::OBJ_ELLIPSE && type != geometry::OBJ_EARC && type != geometry::OBJ_3DLINE)
    return;
  double length = 0.0;
  if (!Measured(InPlan() ? document::GetRecordLength : document::GetRecordEdgeLength, head, count,
                &length))
    return;
  // The name is added after the measurement has succeeded, so a primitive without a length leaves
  // no empty heading.
  list_ += std::string(name) + "\r\n";
  FormatLength(length);
  list_ += "  ";
  AppendResultLine();
}

void CMeasure::ListAngle(const PrimitiveRecord* head, int count) {
  if (ListedAsParts(head, count)) return;
  const int type = head->type();
  const char* name = TypeName(type);
  using geometry::Get;
  // Measuring from the x axis turns the angle between two vectors into the direction of a line:
  // (0, 0) to (0, 5) gives 90 degrees in plan.
  const P3 x_axis{1, 0, 0};
  switch (type) {
    case geometry::OBJ_LINE:
      list_ += std::string(name) + "\r\n";
      FormatAngleBetween(x_axis, {Get(head, f::line::x2) - Get(head, f::line::x1),
                                  Get(head, f::line::y2) - Get(head, f::line::y1), 0.0});
      break;
    case geometry::OBJ_3DLINE:
      list_ += std::string(name) + "\r\n";
      FormatAngleBetween(x_axis, {Get(head, f::line3d::x2) - Get(head, f::line3d::x1),
                                  Get(head, f::line3d::y2) - Get(head, f::line3d::y1),
                                  Get(head, f::line3d::z2) - Get(head, f::line3d::z1)});
      break;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ELLIPSE:
      list_ += std::string(name) + "\r\n";
      FormatAngle(360.0);
      break;
    case geometry::OBJ_ARC:
    case geometry::OBJ_EARC: {
      const bool arc = type == geometry::OBJ_ARC;
      const double s = Get(head, arc ? f::circle::sdeg : f::ellipse::sdeg);
      const double e = Get(head, arc ? f::circle::edeg : f::ellipse::edeg);
      const P3 c = Centre(head);
      const P3 ps = arc ? OnCircle(head, s) : OnEllipse(head, s);
      const P3 pe = arc ? OnCircle(head, e) : OnEllipse(head, e);
      list_ += std::string(name) + "\r\n";
      // Built from the end points relative to the centre and not from the stored angles, so both
      // kinds of arc are measured by direction. An arc from 30 to 120 degrees gives 90 in plan.
      FormatAngleBetween({ps.x - c.x, ps.y - c.y, 0.0}, {pe.x - c.x, pe.y - c.y, 0.0});
      break;
    }
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT:
      list_ += std::string(name) + "\r\n";
      FormatAngle(Get(head, f::text::kaiten));
      break;
    // Other types leave before anything is added, neither a name nor a line.
    default: return;
  }
  AppendResultLine();
}

// Areas: in the plan view the plane area, in a 3D view the surface of the
// solid the height sweeps. A package lists its parts.
void CMeasure::ListArea(const PrimitiveRecord* head, int count) {
  // ListedAsParts is not used here: a polyline or a face has an area as a whole, so just a package
  // is taken apart.
  const int type = head->type();
  const bool plan = InPlan();
  if (type == geometry::OBJ_PACKAGE) {
    ListParts(head, count, "PACKAGE");
    return;
  }
  switch (type) {
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_3DPOLY:
    case geometry::OBJ_3DHOLE: break;
    case geometry::OBJ_POLYLINE:
      if (!IsPlainPolyline(head)) return;
      break;
    case geometry::OBJ_LINE:
    case geometry::OBJ_EARC:
      // A line or elliptic arc encloses nothing in plan, but swept by its height it has a surface.
      if (plan) return;
      break;
    default: return;
  }
  double area = 0.0;
  if (!Measured(plan ? document::GetRecordArea : document::GetRecordSurfaceArea, head, count,
                &area))
    return;
  list_ += std::string(plan && type == geometry::OBJ_ARC ? "ARC<Pai>" : TypeName(type)) + "\r\n";
  // The sign reflects the direction of drawing, so it is removed; otherwise figures drawn in
  // opposite directions would cancel in the total.
  FormatArea(std::fabs(area), false);
  list_ += "  ";
  AppendResultLine();
}

// ----- The kind all

// The answer to a pick step (the reference figure, or the primitive of the
// kind all): true for a left click in a view that could be bound. Otherwise
// the next step is under way: the dialog after the right button or Escape,
// the same pick after anything else.
bool CMeasure::TakePick(command::CommandView* view) {
  if (IsBack(request_)) {
    // The pick states -1 and 5 must not outlast the pick, or the next answer would be taken for
    // one.
    state = 0;
    RequestOptionDialog();
    return false;
  }
  if (request_.button != 1) {
    BeginStep();
    return false;
  }
  return BindOrDialog(view);
}

void CMeasure::OnAllPick(command::CommandView* view) {
  if (!TakePick(view)) return;
  document::COrvaneDoc* doc = document();
  command::CommandPicks* picks = view->Picks();
  if (!doc || !picks) {
    platform::ErrorBeep();
    RequestOptionDialog();
    return;
  }
  command::CommandPicks::Filter filter;
  filter.x = request_.view_point.x;
  filter.y = request_.view_point.y;
  filter.stateFilter = 3;
  filter.lockFilter = 1;
  filter.checkTolerance = 1;
  const int index = picks->PickEntityEx(filter);
  if (index < 0 || index >= doc->used_count()) {
    BeginStep();
    return;
  }
  const PrimitiveRecord* head = doc->RecordAt(index);
  // The record step is limited to what is left in the used part of the drawing, so a head that
  // claims more records cannot lead past the end.
  const int count = std::min(geometry::RecordStep(*head), doc->used_count() - index);
  command::Point2d p = request_.view_point;
  // The pick above used the view's own coordinates, while the hit test works on the records. With
  // the drafter on in this mode the two differ by a rotation, which is undone here.
  if (InPlan() && view->DrafterOn() && view->DrafterMode() == 0) {
    const command::Point3d w = view->RotateToWorld({p.x, p.y, 0.0});
    p = {w.x, w.y};
  }
  double distance = 0.0;
  int member = -1;
  picks->HitTestPrimitive(head, count, p, &distance, &member);
  // Members have offsets above 0, so passing 0 means that no segment gets the mark.
  ListAllValues(head, count, member > 0 ? member : 0);
  state = 0;
  RequestOptionDialog();
}

void CMeasure::AppendLabelled(const std::string& label) {
  list_ += label;
  AppendResultLine();
}

// Lists all that can be said about one primitive under translated labels. Values of different
// sorts follow each other here, so total_ is reset between them; otherwise an angle would be added
// to a length.
void CMeasure::ListAllValues(const PrimitiveRecord* head, int count, int picked) {
  const int type = head->type();
  const char* name = TypeName(type);
  if (!name || count < RecordsRead(type)) return;
  using geometry::Get;
  const std::string coordinates = Word(kWordCoordinates), length_word = Word(kWordLength),
                    angle_word = Word(kWordAngle), area_word = Word(kWordArea),
                    centre = Word(kWordCentre) + " : ", radius = Word(kWordRadius) + " : ";
  auto coords = [this](const std::string& label, const P3& p) {
    a_ = p;
    FormatCoordinates();
    AppendLabelled(label);
  };
  auto reset = [this] { total_ = 0.0; };
  switch (type) {
    case geometry::OBJ_POLYLINE:
      if (IsPlainPolyline(head)) ListAllChain(head, count, picked);
      return;
    case geometry::OBJ_3DPOLY: ListAllChain(head, count, picked); return;
    case geometry::OBJ_3DHOLE: ListAllFace(head, count); return;
    case geometry::OBJ_PACKAGE:
      list_ += "PACKAGE--->\r\n";
      for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count))
        ListAllValues(head + m.index, m.count, picked);
      list_ += "<---\r\n";
      return;
    default: break;
  }
  list_ += std::string(name) + "\r\n";
  // One value line, then a reset of the running total where asked.
  auto length_line = [&](const std::string& label, double v, bool then_reset) {
    // Without the reset, lines that follow share a running total, as the two radii of an ellipse
    // do; the caller resets after them.
    FormatLength(v);
    AppendLabelled(label);
    if (then_reset) reset();
  };
  auto angle_line = [&](const std::string& label, double degrees) {
    FormatAngle(degrees);
    AppendLabelled(label);
    reset();
  };
  // A line or 3D line: its ends, its length and its direction against the
  // x axis.
  auto straight = [&](const P3& s, const P3& e, const P3& direction, const std::string& label) {
    coords(coordinates + "(S) : ", s);
    coords(coordinates + "(E) : ", e);
    double v = 0.0;
    // A length that cannot be measured just drops its line, and the direction still follows.
    if (Measured(document::GetRecordLength, head, count, &v)) length_line(length_word + " : ", v, true);
    FormatAngleBetween({1, 0, 0}, direction);
    AppendLabelled(label);
    reset();
  };
  const bool arc = type == geometry::OBJ_ARC;
  switch (type) {
    case geometry::OBJ_POINT:
      coords(coordinates + " : ",
             {Get(head, f::point::x), Get(head, f::point::y), Get(head, f::point::h)});
      break;
    case geometry::OBJ_LINE: {
      // A plan line has one height for both ends, which shows up in the coordinates outside the
      // plan view.
      const double h = Get(head, f::line::h);
      const P3 s{Get(head, f::line::x1), Get(head, f::line::y1), h};
      const P3 e{Get(head, f::line::x2), Get(head, f::line::y2), h};
      straight(s, e, {e.x - s.x, e.y - s.y, 0.0}, angle_word + " : ");
      break;
    }
    case geometry::OBJ_3DLINE: {
      const P3 s{Get(head, f::line3d::x1), Get(head, f::line3d::y1), Get(head, f::line3d::z1)};
      const P3 e{Get(head, f::line3d::x2), Get(head, f::line3d::y2), Get(head, f::line3d::z2)};
      straight(s, e, {e.x - s.x, e.y - s.y, e.z - s.z}, "K: ");
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC: {
      // Chooses between the circle and the ellipse fields for everything read below, while open
      // decides whether there are end points and angles to list.
      const bool round = arc || type == geometry::OBJ_CIRCLE;
      coords(centre, Centre(head));
      const bool open = arc || type == geometry::OBJ_EARC;
      const double s = Get(head, round ? f::circle::sdeg : f::ellipse::sdeg);
      const double e = Get(head, round ? f::circle::edeg : f::ellipse::edeg);
      if (open) {
        coords(coordinates + "(S) : ", arc ? OnCircle(head, s) : OnEllipse(head, s));
        coords(coordinates + "(E) : ", arc ? OnCircle(head, e) : OnEllipse(head, e));
      }
      if (round) {
        length_line(radius, Get(head, f::circle::r), false);
      } else {
        length_line(radius, Get(head, f::ellipse::xr), false);
        length_line(radius, Get(head, f::ellipse::yr), false);
      }
      reset();
      if (open) {
        angle_line(angle_word + "(S) : ", s);
        angle_line(angle_word + "(E) : ", e);
      }
      double v = 0.0;
      if (Measured(document::GetRecordLength, head, count, &v)) length_line(length_word + " : ", v, true);
      if (Measured(document::GetRecordArea, head, count, &v)) {
        FormatArea(std::fabs(v), false);
        AppendLabelled(area_word + " : ");
        reset();
      }
      break;
    }
    case geometry::OBJ_TEXT:
    case geometry::OBJ_NUMTEXT: {
      coords(coordinates + "(O) : ",
             {Get(head, f::text::x), Get(head, f::text::y), Get(head, f::text::h)});
      // Text sizes are shown as stored, not through the writing scale.
      const double scale = scale_;
      // length_line divides by scale_, so at scale 2 a text height of 5 would show as 2.5. The old
      // value must be put back before the range width below, which does go through the scale.
      scale_ = 1.0;
      length_line(Word(kWordTextHeight) + " : ", Get(head, f::text::takasa), true);
      length_line(Word(kWordTextWidth) + " : ", Get(head, f::text::haba), true);
      length_line(Word(kWordTextSpacing) + " : ", Get(head, f::text::kankaku), true);
      scale_ = scale;
      angle_line(angle_word + " : ", Get(head, f::text::kaiten));
      if (Get(head, f::text::rectflag))
        length_line(Word(kWordRangeWidth) + " : ", Get(head, f::text::x1), true);
      break;
    }
    case geometry::OBJ_BLOCK:
      coords(coordinates + "(O) : ",
             {Get(head, kBlockX), Get(head, kBlockY), Get(head, kBlockZ)});
      break;
    default: break;
  }
}

// A plain polyline or a 3D polyline: its vertices, its segments' lengths
// with the length so far, and its area when closed. The picked segment's
// lines carry "*".
void CMeasure::ListAllChain(const PrimitiveRecord* head, int count, int picked) {
  using geometry::Get;
  const bool plane = head->type() == geometry::OBJ_POLYLINE;
  list_ += plane ? "POLYLINE\r\n" : "3DPOLY\r\n";
  const std::string coordinates = Word(kWordCoordinates), length_word = Word(kWordLength);
  auto marker = [picked](int offset) { return std::string(offset == picked ? "*" : " "); };
  auto is_segment = [plane](const PrimitiveRecord* r) {
    return plane ? r->type() == geometry::OBJ_LINE || r->type() == geometry::OBJ_ARC
                 : r->type() == geometry::OBJ_3DLINE;
  };
  // Each segment prints its start and leaves its end here. The last end is printed once after the
  // loop, so three segments give four vertex lines and shared vertices are not listed twice.
  P3 pending;
  bool any = false;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    const PrimitiveRecord* r = head + m.index;
    P3 start;
    if (r->type() == geometry::OBJ_3DLINE) {
      start = {Get(r, f::line3d::x1), Get(r, f::line3d::y1), Get(r, f::line3d::z1)};
      pending = {Get(r, f::line3d::x2), Get(r, f::line3d::y2), Get(r, f::line3d::z2)};
    } else if (r->type() == geometry::OBJ_LINE) {
      const double h = Get(r, f::line::h);
      start = {Get(r, f::line::x1), Get(r, f::line::y1), h};
      pending = {Get(r, f::line::x2), Get(r, f::line::y2), h};
    } else if (r->type() == geometry::OBJ_ARC && m.count >= 2) {
      double s = Get(r, f::circle::sdeg), e = Get(r, f::circle::edeg);
      // With the ends swapped, start and end follow the direction of travel along the polyline, so
      // the arc's start meets the previous segment's end.
      if (r->flag() & kReversedArc) std::swap(s, e);
      start = OnCircle(r, s);
      pending = OnCircle(r, e);
    }
    // An arc with a single record has no angles to read, so it is passed over and leaves pending
    // as it was.
    if (!is_segment(r) || (r->type() == geometry::OBJ_ARC && m.count < 2)) continue;
    any = true;
    a_ = start;
    FormatCoordinates();
    AppendLabelled(coordinates + marker(m.index) + ": ");
  }
  if (any) {
    a_ = pending;
    FormatCoordinates();
    AppendLabelled(coordinates + " : ");
  }
  // A polyline's lengths start afresh; a 3D polyline's carry the total on.
  if (plane) total_ = 0.0;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    const PrimitiveRecord* r = head + m.index;
    double v = 0.0;
    if (!is_segment(r) || !Measured(document::GetRecordLength, r, m.count, &v)) continue;
    // Lengths of 3 and 4 in a plain polyline bring the total to 3 and then 7, so the last line
    // gives the whole length.
    FormatLength(v);
    if (plane) {
      AppendLabelled(length_word + (r->type() == geometry::OBJ_LINE ? "(L)" : "(A)") +
                     marker(m.index) + " : ");
    } else {
      AppendLabelled(length_word + marker(m.index) + ": ");
    }
  }
  // The lengths must not run into the total shown beside the area.
  total_ = 0.0;
  double area = 0.0;
  if (Measured(document::GetRecordArea, head, count, &area)) {
    FormatArea(std::fabs(area), false);
    AppendLabelled(Word(kWordArea) + " : ");
    total_ = 0.0;
  }
}

// A face with holes: the outer boundary's area, each hole's area negative
// (their total running over the holes), then the face's own area.
void CMeasure::ListAllFace(const PrimitiveRecord* head, int count) {
  list_ += "3DHOLE\r\n";
  const std::string area_word = Word(kWordArea);
  bool outer = true;
  for (geometry::PrimitiveSpan m : geometry::WalkMembers(head, 0, count)) {
    const PrimitiveRecord* r = head + m.index;
    if (r->type() != geometry::OBJ_3DPOLY) continue;
    double v = 0.0;
    const bool measured = Measured(document::GetRecordArea, r, m.count, &v);
    if (outer) {
      // Cleared even if the boundary could not be measured, so that the first hole is not taken
      // for the outer boundary.
      outer = false;
      if (measured) {
        FormatArea(std::fabs(v), false);
        AppendLabelled(area_word + "(O) : ");
        total_ = 0.0;
      }
    } else if (measured) {
      // Holes of 10 and 5 show totals of -10 and -15. The outer area is not part of that sum, as
      // the total was reset after it.
      FormatArea(-std::fabs(v), false);
      AppendLabelled(area_word + "(H) : ");
    }
  }
  total_ = 0.0;
  double area = 0.0;
  // Measured from the whole face, not worked out from the lines above, so it is listed even when
  // one of the parts could not be measured.
  if (Measured(document::GetRecordArea, head, count, &area)) {
    FormatArea(std::fabs(area), false);
    AppendLabelled(area_word + " : ");
    total_ = 0.0;
  }
}

}  // namespace analysis::measure
